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
    // A pipe holds a limited number of bytes, so writing from this thread would block on the large
    // bodies below before the reader had started.
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = write(ends[1], bytes.data() + written, bytes.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        // The reader sees the end of input once the writing end is closed; without this the loop
        // below would not end.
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
    // The writer uses `bytes` and `ends` by reference, and closing the reading end under it could
    // raise SIGPIPE, so it must be done first.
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
    // The fourth frame comes from Framed(""): a length of 0 is a message with an empty body, not a
    // missing one.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].body, "{\"a\":1}");
    EXPECT_EQ(frames[1].body, "{}");
    EXPECT_EQ(frames[2].body, "[1]");
    EXPECT_EQ(frames[3].body, "");
    for (const Frame &frame : frames) {
        EXPECT_EQ(frame.status, FrameStatus::Message);
    }
}

TEST(MessageFramingTest, ABadHeaderCostsOnlyItsOwnMessage) {
    struct Case {
        std::string bad;
        std::string problem;
    };
    // A body behind a bad header, such as {"lost":1}, must be passed over without a frame of its
    // own. The padded length would read as 2, so just the size of its line makes it bad. The 3000
    // letters have no line end, which puts the next header on the same line; it must be found all
    // the same.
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
        ASSERT_EQ(frames.size(), 2u) << each.problem;
        EXPECT_EQ(frames[0].status, FrameStatus::Malformed);
        EXPECT_EQ(frames[0].problem, each.problem);
        EXPECT_EQ(frames[1].status, FrameStatus::Message) << each.problem;
        EXPECT_EQ(frames[1].body, "{\"next\":2}");
    }
}

TEST(MessageFramingTest, AMessageOverTheLimitIsSkippedToTheNextHeader) {
    // Its body is never read: the reader looks for the next header from
    // where the body begins, whether the body came or not.
    const std::size_t length = kMaxMessageBytes + 1;
    struct Case {
        std::string bytes;
        std::string problem;
    };
    // The first case sends a whole body one byte over the limit, the second names a length beyond
    // 32 bits and sends eight bytes. The limit is spelled out in the texts, so they must change
    // along with kMaxMessageBytes.
    const Case cases[] = {
        {"Content-Length: " + std::to_string(length) + "\r\n\r\n" + std::string(length, 'x'),
         "message of 67108865 bytes is larger than the limit of 67108864 bytes"},
        {"Content-Length: 100000000000\r\n\r\n{\"id\":1}",
         "message of 100000000000 bytes is larger than the limit of 67108864 bytes"},
    };
    for (const Case &each : cases) {
        const std::vector<Frame> frames = FramesOf(each.bytes + Framed("{}"));
        ASSERT_EQ(frames.size(), 2u) << each.problem;
        EXPECT_EQ(frames[0].status, FrameStatus::TooLarge);
        EXPECT_EQ(frames[0].problem, each.problem);
        EXPECT_EQ(frames[1].status, FrameStatus::Message);
        EXPECT_EQ(frames[1].body, "{}");
    }
}

TEST(MessageFramingTest, ABodyOfAnotherLengthThanItsHeaderCostsNoOtherMessage) {
    const std::string next = Framed("{\"next\":2}");
    struct Case {
        const char *what;
        std::string bytes;
        std::vector<std::pair<FrameStatus, std::string>> frames; // status and body before `next`
    };
    // `next` is 32 bytes, 22 of header and 10 of body, and {"id":1} is 8. A length of 40 thus
    // swallows all of `next`, 15 takes in "Content" and 23 "Content-Length:". In the longer case
    // the first 10 bytes pass as a message, and the remaining four become the malformed frame with
    // an empty body.
    const Case cases[] = {
        // The rest of the body stands before the next header.
        {"longer", "Content-Length: 10\r\n\r\n{\"id\":1,\"b\":2}",
         {{FrameStatus::Message, "{\"id\":1,\"b"}, {FrameStatus::Malformed, ""}}},
        // The body takes in the next header whole, or a part of it.
        {"shorter by a header", "Content-Length: 40\r\n\r\n{\"id\":1}", {{FrameStatus::Malformed, "{\"id\":1}"}}},
        {"shorter by a part of a header", "Content-Length: 15\r\n\r\n{\"id\":1}", {{FrameStatus::Malformed, "{\"id\":1}"}}},
        {"shorter by a header's name", "Content-Length: 23\r\n\r\n{\"id\":1}", {{FrameStatus::Malformed, "{\"id\":1}"}}},
    };
    for (const Case &each : cases) {
        const std::vector<Frame> frames = FramesOf(each.bytes + next);
        // One more than listed, for `next` itself, which must come through unharmed in each case.
        ASSERT_EQ(frames.size(), each.frames.size() + 1) << each.what;
        for (std::size_t index = 0; index < each.frames.size(); ++index) {
            EXPECT_EQ(frames[index].status, each.frames[index].first) << each.what;
            EXPECT_EQ(frames[index].body, each.frames[index].second) << each.what;
        }
        EXPECT_EQ(frames.back().status, FrameStatus::Message) << each.what;
        EXPECT_EQ(frames.back().body, "{\"next\":2}") << each.what;
    }
    EXPECT_EQ(FramesOf("Content-Length: 40\r\n\r\n{\"id\":1}" + next)[0].problem,
              "Content-Length 40 is longer than the body; the next header follows after 8 bytes");
}

TEST(MessageFramingTest, OnlyAHeaderInABodyIsTakenForOne) {
    // No JSON text holds a header line or ends in the start of one.
    struct Case {
        std::string body;
        // The offset at which the swallowed header begins, or npos when the body holds none.
        std::size_t at;
    };
    // Inside JSON the name is followed by a quote, not by a number and a line end, so it does not
    // count. At the very end of a body a beginning is enough: "C" may be a header cut short and
    // gives 2, while "Cx" cannot become one.
    const Case cases[] = {
        {"{\"text\":\"Content-Length: 5\"}", std::string::npos},
        {"{\"Content-Length:\":12}", std::string::npos},
        {"{\"a\":true}", std::string::npos},
        {"{}Content-Length: 5\r\n", 2},
        {"{}Content-Length:5\n", 2},
        {"{}Content-Length: x\r\n", std::string::npos},
        {"{}C", 2},
        {"{}Content-Length: 12\r", 2},
        {"{}Cx", std::string::npos},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(SwallowedHeaderAt(each.body), each.at) << each.body;
    }
}

TEST(MessageFramingTest, InputThatEndsInsideAMessageIsTheEnd) {
    // Four of the ten announced bytes came. FramesOf leaves out just the EndOfInput frame, so an
    // empty result means that the cut message was reported neither as a message nor as malformed.
    EXPECT_TRUE(FramesOf("Content-Length: 10\r\n\r\n{\"a\"").empty());
    EXPECT_TRUE(FramesOf("Content-Length: 10\r\n").empty());
    EXPECT_TRUE(FramesOf("").empty());
}

} // namespace
} // namespace zel::lsp
