// The fuzzing harness of the language server's input: every input is the
// byte stream a client could send, read by the server's framing and handed
// to the server as its main loop does, after an initialize of its own.
// Built with clang's -fsanitize=fuzzer, for libFuzzer or AFL++'s driver.
//
// The server is told of a compiler that does not exist, so that a document
// gets the diagnostic that says so and no compilation is ever run; hover and
// completion read the example flowsheet's record definitions.
#include "language_server.h"
#include "message_framing.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace zel::lsp;

// The server's own initialize, before the fuzzer's bytes; a fuzzer that had
// to find it first would spend its time before any handler.
const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"rootUri":"file:///nonexistent",)"
    R"("initializationOptions":{"zelPath":"/nonexistent/zel","recordDefinitions":")" ZEL_EXAMPLES_DIR
    R"(/RECDEF.qzr"}}})";

// A descriptor that reads back `size` bytes and then the end of input, as a
// client that sent them and closed the stream.
int StreamOf(const std::uint8_t *data, std::size_t size) {
    const int descriptor = memfd_create("zel-lsp-fuzz", MFD_CLOEXEC);
    if (descriptor < 0) {
        std::abort();
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = write(descriptor, data + written, size - written);
        if (count <= 0) {
            std::abort();
        }
        written += static_cast<std::size_t>(count);
    }
    if (lseek(descriptor, 0, SEEK_SET) != 0) {
        std::abort();
    }
    return descriptor;
}

void CheckFrame(const Frame &frame) {
    // A message is never larger than the limit, and a refused frame always
    // says why.
    if (frame.body.size() > kMaxMessageBytes ||
        (frame.status != FrameStatus::Message && frame.status != FrameStatus::EndOfInput && frame.problem.empty())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const int descriptor = StreamOf(data, size);
    {
        ServerSettings settings;
        // Every message goes out as the server writes it, so that its
        // serialisation is checked too.
        LanguageServer server(settings, [](const Json &message) { (void)SerialisedMessage(message); });
        server.HandleMessage(kInitialize);
        server.HandleMessage(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
        MessageReader reader(descriptor);
        while (!server.ExitRequested()) {
            const Frame frame = reader.Next();
            CheckFrame(frame);
            if (frame.status == FrameStatus::EndOfInput) {
                break;
            }
            if (frame.status == FrameStatus::Message) {
                server.HandleMessage(frame.body);
            } else {
                server.HandleFramingProblem(frame.problem, frame.body);
            }
            if (server.AnyDocumentChanged()) {
                server.CompileChangedDocuments();
            }
        }
    }
    close(descriptor);
    return 0;
}
