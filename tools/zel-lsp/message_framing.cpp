/*
 * Turns the bytes of a descriptor into whole messages and writes messages out in the same framing.
 * Fill() appends to buffer_, and position_ marks the first byte not yet consumed; the steps that
 * read a line, take or skip a body and search for a header move it forward. Next() collects header
 * lines up to a blank one, then takes as many body bytes as they announced. A malformed header
 * sets resynchronising_, so the following call first searches for the next length header. Input
 * that ends inside a message yields EndOfInput, and the partial message is dropped.
 */
#include "message_framing.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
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

} // namespace

bool MessageReader::Fill() {
    if (endOfInput_) {
        return false;
    }
    // Dropping the consumed bytes here keeps the buffer from growing over the session. It also
    // shifts what remains, so an offset into buffer_ taken before a call to Fill() is void after
    // it.
    if (position_ > 0) {
        buffer_.erase(0, position_);
        position_ = 0;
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
        // A read error ends the stream just as a real end does, and the flag keeps later calls
        // from reading again.
        endOfInput_ = true;
        return false;
    }
}

MessageReader::LineStatus MessageReader::ReadHeaderLine(std::string &line) {
    for (;;) {
        const std::size_t end = buffer_.find('\n', position_);
        if (end != std::string::npos) {
            // The limit counts a trailing '\r' too. A line that is too long is left unconsumed,
            // and Next() steps past its start.
            if (end - position_ > kMaxHeaderLineBytes) {
                return LineStatus::TooLong;
            }
            line.assign(buffer_, position_, end - position_);
            position_ = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return LineStatus::Line;
        }
        // Without this check a client that sends no line end would make the buffer grow without
        // bound.
        if (buffer_.size() - position_ > kMaxHeaderLineBytes) {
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

// Consumes the body piece by piece, so that Fill() discards each piece before reading more and an
// oversized body is never held whole.
bool MessageReader::SkipBody(std::size_t length) {
    while (length > 0) {
        const std::size_t available = buffer_.size() - position_;
        const std::size_t taken = std::min(available, length);
        position_ += taken;
        length -= taken;
        if (length > 0 && !Fill()) {
            return false;
        }
    }
    return true;
}

Frame MessageReader::Next() {
    if (resynchronising_) {
        resynchronising_ = false;
        if (!Resynchronise()) {
            return Problem(FrameStatus::EndOfInput, {});
        }
    }
    std::string line;
    std::optional<std::size_t> length;
    std::string problem;
    for (int lines = 0;; ++lines) {
        const LineStatus status = ReadHeaderLine(line);
        if (status == LineStatus::EndOfInput) {
            return Problem(FrameStatus::EndOfInput, {});
        }
        if (status == LineStatus::TooLong) {
            problem = "header line longer than " + std::to_string(kMaxHeaderLineBytes) + " bytes";
            ++position_; // the search for the next header must not find this one
            break;
        }
        // The blank line that ends the block counts as well: indexes 0 to 31 are accepted, and a
        // 33rd line is refused whatever it holds.
        if (lines == kMaxHeaderLines) {
            problem = "more than " + std::to_string(kMaxHeaderLines) + " header lines";
            break;
        }
        if (line.empty()) {
            if (lines == 0) {
                continue; // a blank line between messages is harmless
            }
            if (!length) {
                problem = "header without Content-Length";
                break;
            }
            // Checked before any of the body is buffered. Skipping exactly the announced bytes
            // leaves position_ at the next header, so this case needs no resynchronising.
            if (*length > kMaxMessageBytes) {
                if (!SkipBody(*length)) {
                    return Problem(FrameStatus::EndOfInput, {});
                }
                return Problem(FrameStatus::TooLarge, "message of " + std::to_string(*length) +
                                                          " bytes is larger than the limit of " +
                                                          std::to_string(kMaxMessageBytes) + " bytes");
            }
            Frame frame{FrameStatus::Message, {}, {}};
            if (!ReadBody(*length, frame.body)) {
                return Problem(FrameStatus::EndOfInput, {});
            }
            return frame;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            problem = "header line without a colon";
            break;
        }
        if (Lowered(std::string_view(line).substr(0, colon + 1)) == kLengthHeader) {
            const std::string_view digits = Trimmed(std::string_view(line).substr(colon + 1));
            std::size_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // from_chars skips no spaces, hence the trimming, and reports a minus sign or an
            // overflow as an error. Comparing the end refuses "12x", which would otherwise read as
            // 12.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                problem = "Content-Length is not a number of bytes";
                break;
            }
            // If the header is repeated, the last value counts.
            length = value;
        }
    }
    // The problem is answered now; the search for the next message waits
    // for the next call, which may have to wait for the client.
    resynchronising_ = true;
    return Problem(FrameStatus::Malformed, problem);
}

bool MessageReader::InputWaiting() {
    // While resynchronising, the buffered bytes may hold no further header, so they do not count
    // as input; Next() could block on them while changed documents wait to be compiled.
    if (position_ < buffer_.size() && !resynchronising_) {
        return true;
    }
    if (endOfInput_) {
        return true; // Next() answers at once
    }
    pollfd waiting{descriptor_, POLLIN, 0};
    // The zero timeout makes this a check without waiting. A hang-up also gives a positive result,
    // which lets Next() find the end of input.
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
