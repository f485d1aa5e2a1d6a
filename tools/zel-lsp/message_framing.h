// The protocol's framing: each message is a header block ("Content-Length:
// N", a blank line) followed by N bytes of JSON.
#pragma once

#include <cstddef>
#include <string>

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
    Malformed,  // a header block the protocol does not allow; skipped
    TooLarge,   // a body longer than kMaxMessageBytes; read and dropped
};

struct Frame {
    FrameStatus status = FrameStatus::EndOfInput;
    std::string body;
    // For Malformed and TooLarge: what was wrong, for the error answer.
    std::string problem;
};

// Reads framed messages from a file descriptor. After a malformed header it
// skips to the next "Content-Length:", so that one bad message costs only
// itself.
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
    bool Fill();
    // One header line without its line end, or false at the end of input.
    enum class LineStatus { Line, EndOfInput, TooLong };
    LineStatus ReadHeaderLine(std::string &line);
    bool Resynchronise();
    bool ReadBody(std::size_t length, std::string &body);
    bool SkipBody(std::size_t length);

    int descriptor_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool endOfInput_ = false;
    // After a malformed header: skip to the next "Content-Length:" first.
    bool resynchronising_ = false;
};

// Writes one message with its header. False when the client has gone.
bool WriteMessage(int descriptor, const std::string &body);

} // namespace zel::lsp
