#include "message_framing.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace zel::lsp {

namespace {

constexpr std::string_view kLengthHeader = "content-length:";
constexpr std::string_view kResyncMark = "Content-Length:";
// Bytes taken from the descriptor by one read.
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Header blocks hold two lines in practice; more than this is no client.
constexpr int kMaxHeaderLines = 32;
// The buffer keeps this much room between messages; what a larger message
// took is given back once it has been read.
constexpr std::size_t kKeptBufferBytes = 4 * kReadChunkBytes;

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

Frame Problem(FrameStatus status, std::string problem) { return Frame{status, {}, std::move(problem)}; }

// How a "Content-Length: N" header line begins `text`.
enum class HeaderStart {
    None,  // it does not
    Cut,   // `text` ends inside such a line
    Whole, // the line with its number and line end
};

HeaderStart LengthHeaderStartOf(std::string_view text) {
    const std::size_t compared = std::min(text.size(), kResyncMark.size());
    if (text.substr(0, compared) != kResyncMark.substr(0, compared)) {
        return HeaderStart::None;
    }
    std::size_t at = compared;
    auto skip = [&](auto belongs) {
        const std::size_t from = at;
        while (at < text.size() && belongs(text[at])) {
            ++at;
        }
        return at - from;
    };
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    skip(blank);
    const std::size_t digits = skip([](char c) { return c >= '0' && c <= '9'; });
    skip(blank);
    if (at == text.size() || (text[at] == '\r' && at + 1 == text.size())) {
        return HeaderStart::Cut;
    }
    const bool lineEnd = text[at] == '\n' || (text[at] == '\r' && text[at + 1] == '\n');
    return lineEnd && digits > 0 ? HeaderStart::Whole : HeaderStart::None;
}

} // namespace

std::size_t SwallowedHeaderAt(std::string_view body) {
    for (std::size_t at = body.find(kResyncMark.front()); at != std::string_view::npos;
         at = body.find(kResyncMark.front(), at + 1)) {
        if (LengthHeaderStartOf(body.substr(at)) != HeaderStart::None) {
            return at;
        }
    }
    return std::string_view::npos;
}

bool MessageReader::Fill() {
    if (endOfInput_) {
        return false;
    }
    if (frameStart_ > 0) {
        buffer_.erase(0, frameStart_);
        position_ -= frameStart_;
        frameStart_ = 0;
        // After a large message, the memory it took goes back.
        if (buffer_.capacity() > kKeptBufferBytes && buffer_.size() <= kKeptBufferBytes) {
            buffer_.shrink_to_fit();
        }
    }
    char chunk[kReadChunkBytes];
    for (;;) {
        const ssize_t count = read(descriptor_, chunk, sizeof chunk);
        if (count > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        endOfInput_ = true;
        return false;
    }
}

MessageReader::LineStatus MessageReader::ReadHeaderLine(std::string &line) {
    for (;;) {
        // A line end is looked for only as far as a header line may reach,
        // so that a stream without one costs no search of all it holds.
        const std::size_t available = buffer_.size() - position_;
        const void *found =
            std::memchr(buffer_.data() + position_, '\n', std::min(available, kMaxHeaderLineBytes + 1));
        if (found != nullptr) {
            const std::size_t end = static_cast<std::size_t>(static_cast<const char *>(found) - buffer_.data());
            line.assign(buffer_, position_, end - position_);
            position_ = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return LineStatus::Line;
        }
        if (available > kMaxHeaderLineBytes) {
            return LineStatus::TooLong;
        }
        if (!Fill()) {
            return LineStatus::EndOfInput;
        }
    }
}

bool MessageReader::Resynchronise() {
    for (;;) {
        const std::size_t mark = buffer_.find(kResyncMark, position_);
        if (mark != std::string::npos) {
            position_ = mark;
            return true;
        }
        // Keep the bytes that may be the start of a mark cut by the read.
        position_ = std::max(position_, buffer_.size() - std::min(buffer_.size(), kResyncMark.size() - 1));
        frameStart_ = position_;
        if (!Fill()) {
            return false;
        }
    }
}

bool MessageReader::ReadBody(std::size_t length, std::string &body) {
    while (buffer_.size() - position_ < length) {
        if (!Fill()) {
            return false;
        }
    }
    body.assign(buffer_, position_, length);
    position_ += length;
    return true;
}

Frame MessageReader::Refused(FrameStatus status, std::string problem) {
    // The problem is answered now; the search for the next message waits
    // for the next call, which may have to wait for the client.
    position_ = std::min(frameStart_ + 1, buffer_.size());
    resynchronising_ = true;
    return Problem(status, std::move(problem));
}

Frame MessageReader::Next() {
    if (resynchronising_) {
        resynchronising_ = false;
        if (!Resynchronise()) {
            return Problem(FrameStatus::EndOfInput, {});
        }
    }
    frameStart_ = position_;
    std::string line;
    std::optional<std::size_t> length;
    for (int lines = 0;; ++lines) {
        const LineStatus status = ReadHeaderLine(line);
        if (status == LineStatus::EndOfInput) {
            return Problem(FrameStatus::EndOfInput, {});
        }
        if (status == LineStatus::TooLong) {
            return Refused(FrameStatus::Malformed,
                           "header line longer than " + std::to_string(kMaxHeaderLineBytes) + " bytes");
        }
        if (lines == kMaxHeaderLines) {
            return Refused(FrameStatus::Malformed, "more than " + std::to_string(kMaxHeaderLines) + " header lines");
        }
        if (line.empty()) {
            if (lines == 0) {
                frameStart_ = position_;
                lines = -1;
                continue; // a blank line between messages is harmless
            }
            if (!length) {
                return Refused(FrameStatus::Malformed, "header without Content-Length");
            }
            if (*length > kMaxMessageBytes) {
                // Its body is not read: the next header is looked for from
                // where the body begins.
                frameStart_ = position_ - 1;
                return Refused(FrameStatus::TooLarge, "message of " + std::to_string(*length) +
                                                          " bytes is larger than the limit of " +
                                                          std::to_string(kMaxMessageBytes) + " bytes");
            }
            Frame frame{FrameStatus::Message, {}, {}};
            if (!ReadBody(*length, frame.body)) {
                return Problem(FrameStatus::EndOfInput, {});
            }
            const std::size_t swallowed = SwallowedHeaderAt(frame.body);
            if (swallowed != std::string::npos) {
                // The next message is read from its header on.
                position_ -= frame.body.size() - swallowed;
                frame.body.resize(swallowed);
                frame.status = FrameStatus::Malformed;
                frame.problem = "Content-Length " + std::to_string(*length) +
                                " is longer than the body; the next header follows after " +
                                std::to_string(swallowed) + " bytes";
            }
            return frame;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            return Refused(FrameStatus::Malformed, "header line without a colon");
        }
        if (Lowered(std::string_view(line).substr(0, colon + 1)) == kLengthHeader) {
            const std::string_view digits = Trimmed(std::string_view(line).substr(colon + 1));
            std::size_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                return Refused(FrameStatus::Malformed, "Content-Length is not a number of bytes");
            }
            length = value;
        }
    }
}

bool MessageReader::InputWaiting() {
    if (position_ < buffer_.size() &&
        (!resynchronising_ || buffer_.find(kResyncMark, position_) != std::string::npos)) {
        return true;
    }
    if (endOfInput_) {
        return true; // Next() answers at once
    }
    pollfd waiting{descriptor_, POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
}

bool WriteMessage(int descriptor, const std::string &body) {
    const std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::size_t written = 0;
    while (written < message.size()) {
        // One write may take only part of the message, for instance when a pipe is nearly full, so
        // the loop goes on from the first unsent byte.
        const ssize_t count = write(descriptor, message.data() + written, message.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // As main ignores SIGPIPE, a closed pipe shows up here as -1. Part of the message may
        // already have been sent by then.
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace zel::lsp
