// The protocol's framing: each message is a header block ("Content-Length:
// N", a blank line) followed by N bytes of JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel::lsp {

// Longer header lines than this are no header the protocol defines; the
// longest, Content-Type with its charset, takes about 50 bytes.
inline constexpr std::size_t kMaxHeaderLineBytes = 1024;
// A message body is a whole document at most, and ZEL sources are read in
// lines of a few kilobytes; 64 MiB leaves room for any source the compiler's
// tables can hold (300000 pseudocode words) many times over.
inline constexpr std::size_t kMaxMessageBytes = 64u << 20;

enum class FrameStatus {
    Message,    // `body` holds one message
    EndOfInput, // the client closed the stream
    Malformed,  // a frame the protocol does not allow; skipped
    TooLarge,   // a Content-Length over kMaxMessageBytes; the body is skipped
};

struct Frame {
    FrameStatus status = FrameStatus::EndOfInput;
    // For Message, the message; for Malformed, what there is of its body
    // (empty when the header was at fault), where a request's id may be
    // found for the error answer.
    std::string body;
    // For Malformed and TooLarge: what was wrong, for the error answer.
    std::string problem;
};

// Reads framed messages from a file descriptor. A frame it cannot take
// costs only itself: after it the reader looks for the next
// "Content-Length:" header, from just past the start of the refused frame,
// so that a header that followed too long a body is still found; it never
// reads a body it refuses.
class MessageReader {
public:
    explicit MessageReader(int descriptor) : descriptor_(descriptor) {}

    // Blocks until a whole message, a problem or the end of input.
    Frame Next();

    // Whether a message may be read without waiting: bytes are buffered or
    // waiting on the descriptor.
    bool InputWaiting();

private:
    // Appends what one read gives; false at the end of input or on an error.
    // Drops the bytes before the frame being read.
    bool Fill();
    // One header line without its line end, or false at the end of input.
    enum class LineStatus { Line, EndOfInput, TooLong };
    LineStatus ReadHeaderLine(std::string &line);
    bool Resynchronise();
    bool ReadBody(std::size_t length, std::string &body);
    Frame Refused(FrameStatus status, std::string problem);

    int descriptor_;
    std::string buffer_;
    std::size_t position_ = 0;
    // Where the frame being read begins in buffer_: the search for the next
    // header after a refused frame starts just past it.
    std::size_t frameStart_ = 0;
    bool endOfInput_ = false;
    // After a refused frame: skip to the next "Content-Length:" first.
    bool resynchronising_ = false;
};

// Where a body that was given too large a Content-Length takes in the next
// message's header: the position of "Content-Length:" followed by a number
// and a line end, or of the start of such a header at the body's end. No
// JSON text holds either (outside a string the letters are no JSON, inside
// one a raw line end is not allowed, and no JSON text ends in a letter of
// the header or a number after it). npos when there is none.
std::size_t SwallowedHeaderAt(std::string_view body);

// Writes one message with its header. False when the client has gone.
bool WriteMessage(int descriptor, const std::string &body);

} // namespace zel::lsp
