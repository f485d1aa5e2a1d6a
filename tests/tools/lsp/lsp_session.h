// A language server run as a child process and spoken to through its
// standard input and output, as an editor does.
#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::test {

using Json = nlohmann::json;

class LspSession {
public:
    // Starts zel-lsp with `arguments`; with TMPDIR set to `scratchParent`
    // when given, so that a test sees what the server writes there.
    explicit LspSession(const std::vector<std::string> &arguments = {},
                        const std::optional<std::filesystem::path> &scratchParent = std::nullopt);
    ~LspSession();
    LspSession(const LspSession &) = delete;
    LspSession &operator=(const LspSession &) = delete;

    pid_t Pid() const { return child_; }

    void Send(const Json &message);
    // Raw bytes, for messages the framing must refuse.
    void SendBytes(const std::string &bytes);
    void Notify(const std::string &method, const Json &params);
    // Sends a request and waits for its answer; the notifications that came
    // before it are kept for Next().
    Json Request(const std::string &method, const Json &params);

    // The next message from the server, or nothing when none came within
    // the time. Notifications kept by Request come first.
    std::optional<Json> Next(std::chrono::milliseconds within = std::chrono::seconds(20));
    // The next notification of `method`, skipping others.
    Json NextNotification(const std::string &method);

    // `initialize` with `rootUri`, `initializationOptions` and the client's
    // `capabilities`, then `initialized`.
    Json Initialize(const std::filesystem::path &root, const Json &options = Json::object(),
                    const Json &capabilities = Json::object());

    // Closes the server's input and waits for it: its exit status, or 128 +
    // the signal that ended it, or -1 when it did not end within the time.
    int Finish(std::chrono::milliseconds within = std::chrono::seconds(20));

private:
    std::optional<Json> ReadMessage(std::chrono::steady_clock::time_point deadline);
    bool FillUntil(std::chrono::steady_clock::time_point deadline);

    pid_t child_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    std::string received_;
    std::vector<Json> kept_;
    int nextId_ = 1;
};

std::string FileUri(const std::filesystem::path &path);

// Whether the process runs: false once it has ended, reaped or not.
bool ProcessRunning(pid_t process);
// Whether it has ended or ends within the time: a process that was sent
// SIGKILL ends once the kernel has run it.
bool ProcessEnds(pid_t process, std::chrono::milliseconds within = std::chrono::seconds(20));

// The number a file holds once a process has written it there, such as a
// process id; -1 when none came within the time.
long NumberWrittenTo(const std::filesystem::path &file, std::chrono::milliseconds within = std::chrono::seconds(20));

// didOpen's parameters for a zel document.
Json OpenParams(const std::string &uri, const std::string &text, int version = 1);

} // namespace zel::test
