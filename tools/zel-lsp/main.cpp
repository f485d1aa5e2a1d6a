// zel-lsp: the language server of ZEL, spoken to over standard input and
// output. Usage: zel-lsp [--zel PATH] [--time-limit SECONDS]
#include "language_server.h"
#include "message_framing.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

using namespace zel::lsp;

// A compilation of a buffer takes milliseconds; one that is still running
// after this long is stuck, and the editor must not wait for it.
constexpr int kDefaultTimeLimitSeconds = 30;
constexpr int kLongestTimeLimitSeconds = 3600;

constexpr const char kUsage[] =
    "Usage: zel-lsp [--zel PATH] [--time-limit SECONDS]\n"
    "The ZEL language server. It speaks the Language Server Protocol on standard\n"
    "input and output and compiles each open document with the zel host, found\n"
    "beside zel-lsp or on PATH unless --zel names it.\n";

std::filesystem::path OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Fills `settings` from the command line; false (after saying why) when it
// cannot be read.
bool ReadArguments(int argc, char **argv, ServerSettings &settings) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (argument == "--version") {
            std::puts("zel-lsp 0.1.0");
            std::exit(0);
        }
        if ((argument == "--zel" || argument == "--time-limit") && index + 1 < argc) {
            const std::string_view value = argv[++index];
            if (argument == "--zel") {
                settings.compiler = std::filesystem::path(value);
                continue;
            }
            int seconds = 0;
            const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (problem != std::errc() || end != value.data() + value.size() || seconds < 1 ||
                seconds > kLongestTimeLimitSeconds) {
                std::fprintf(stderr, "zel-lsp: --time-limit takes 1 to %d seconds\n", kLongestTimeLimitSeconds);
                return false;
            }
            settings.timeLimit = std::chrono::seconds(seconds);
            continue;
        }
        if (argument == "--stdio") {
            continue; // what editors pass to ask for the only transport there is
        }
        std::fprintf(stderr, "zel-lsp: unknown argument %s\n%s", argv[index], kUsage);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    ServerSettings settings;
    settings.ownFolder = OwnFolder();
    settings.timeLimit = std::chrono::seconds(kDefaultTimeLimitSeconds);
    if (!ReadArguments(argc, argv, settings)) {
        return 2;
    }
    // A client that goes away ends the writes with an error, not the process
    // with a signal, so that the scratch folder is still removed.
    signal(SIGPIPE, SIG_IGN);

    // Set by whichever thread's write finds the client gone.
    std::atomic<bool> clientGone = false;
    LanguageServer server(settings, [&clientGone](const Json &message) {
        if (!clientGone && !WriteMessage(STDOUT_FILENO, SerialisedMessage(message))) {
            clientGone = true;
        }
    });
    MessageReader reader(STDIN_FILENO);
    while (!server.ExitRequested() && !clientGone) {
        // Changes that arrive in a burst are compiled once, after the last;
        // the compilation runs while the next messages are read.
        if (server.AnyDocumentChanged() && !reader.InputWaiting()) {
            server.CompileChangedDocuments();
            continue;
        }
        Frame frame = reader.Next();
        if (frame.status == FrameStatus::EndOfInput) {
            break;
        }
        if (frame.status == FrameStatus::Message) {
            server.HandleMessage(frame.body);
        } else {
            server.HandleFramingProblem(frame.problem, frame.body);
        }
    }
    return server.ExitRequested() ? server.ExitCode() : (clientGone ? 1 : server.ExitCode());
}
