// The protocol's framing, fed through a pipe as the server's input is.
#include "message_framing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace zel::lsp {
namespace {

// The frames a reader makes of `bytes`, up to the end of input.
std::vector<Frame> FramesOf(const std::string &bytes) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // Writing needs its own thread because a pipe holds a limited amount: a large input would
    // block the writer before anything reads it.
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = write(ends[1], bytes.data() + written, bytes.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        // Closing the write end is what lets the reader report EndOfInput; otherwise the loop
        // below would wait forever.
        close(ends[1]);
    });
    MessageReader reader(ends[0]);
    std::vector<Frame> frames;
    for (;;) {
        Frame frame = reader.Next();
        if (frame.status == FrameStatus::EndOfInput) {
            break;
        }
        frames.push_back(std::move(frame));
    }
    // The thread uses bytes and ends by reference, so it must be finished before this function
    // returns.
    writer.join();
    close(ends[0]);
    return frames;
}

std::string Framed(const std::string &body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

TEST(MessageFramingTest, MessagesAreCutByTheirLength) {
    // Back to back, with a Content-Type, a header name in another case and
    // bare line ends: each is one message.
    const std::string bytes = Framed("{\"a\":1}") +
                              "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}" +
                              "content-length:  3\n\n[1]" + Framed("");
    const std::vector<Frame> frames = FramesOf(bytes);
    // The empty body counts as a message of its own, not as the end of input.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].body, "{\"a\":1}");
    EXPECT_EQ(frames[1].body, "{}");
    EXPECT_EQ(frames[2].body, "[1]");
    EXPECT_EQ(frames[3].body, "");
    for (const Frame &frame : frames) {
        EXPECT_EQ(frame.status, FrameStatus::Message);
    }
}

// Except after the garbage line, the leftovers of the bad message run straight into the next
// header without a line break, so the reader has to pick up that header in the middle of a line.
TEST(MessageFramingTest, ABadHeaderCostsOnlyItsOwnMessage) {
    struct Case {
        std::string bad;
        std::string problem;
    };
    const Case cases[] = {
        {"Content-Type: x\r\n\r\n{\"lost\":1}", "header without Content-Length"},
        {"Content-Length: many\r\n\r\n{}", "Content-Length is not a number of bytes"},
        {"Content-Length: -1\r\n\r\n{}", "Content-Length is not a number of bytes"},
        {"garbage\r\n\r\n", "header line without a colon"},
        {"Content-Length: 2" + std::string(2000, ' ') + "\r\n\r\n{}", "header line longer than 1024 bytes"},
        {std::string(3000, 'x'), "header line longer than 1024 bytes"},
    };
    for (const Case &each : cases) {
        const std::vector<Frame> frames = FramesOf(each.bad + Framed("{\"next\":2}"));
        // Exactly two frames: the bad part yields a single report however long it is, and the good
        // message behind it survives.
        ASSERT_EQ(frames.size(), 2u) << each.problem;
        EXPECT_EQ(frames[0].status, FrameStatus::Malformed);
        EXPECT_EQ(frames[0].problem, each.problem);
        EXPECT_EQ(frames[1].status, FrameStatus::Message) << each.problem;
        EXPECT_EQ(frames[1].body, "{\"next\":2}");
    }
}

// The body is one byte over the limit of 64 MiB, 64 * 1024 * 1024 = 67108864. It still has to be
// consumed to its full length, or its bytes would be taken for the header of the message that
// follows.
TEST(MessageFramingTest, AMessageOverTheLimitIsReadAndDropped) {
    const std::size_t length = kMaxMessageBytes + 1;
    const std::vector<Frame> frames = FramesOf("Content-Length: " + std::to_string(length) + "\r\n\r\n" +
                                               std::string(length, 'x') + Framed("{}"));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].status, FrameStatus::TooLarge);
    EXPECT_EQ(frames[0].problem, "message of 67108865 bytes is larger than the limit of 67108864 bytes");
    EXPECT_EQ(frames[1].body, "{}");
}

// Ten bytes are announced and four arrive. The cut message is neither delivered nor reported as
// malformed, so the list stays empty.
TEST(MessageFramingTest, InputThatEndsInsideAMessageIsTheEnd) {
    EXPECT_TRUE(FramesOf("Content-Length: 10\r\n\r\n{\"a\"").empty());
    EXPECT_TRUE(FramesOf("Content-Length: 10\r\n").empty());
    EXPECT_TRUE(FramesOf("").empty());
}

} // namespace
} // namespace zel::lsp
