/*
 * Starts the server with pipes as its standard input and output, frames JSON messages to it and
 * cuts its replies out of a byte buffer. Replies are read from the pipe into received_ and cut
 * there into whole messages; those that arrive while a request waits for its answer move to kept_,
 * which Next empties before it reads more. Waits have a deadline, so a silent server fails a test
 * instead of hanging it. Finish ends the server by closing its input, and the destructor kills one
 * that is still there. The free functions watch processes and files by asking again every few
 * milliseconds.
 */
#include "lsp_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace zel::test {

LspSession::LspSession(const std::vector<std::string> &arguments,
                       const std::optional<std::filesystem::path> &scratchParent) {
    int input[2];
    int output[2];
    // dup2 clears the close-on-exec flag on descriptors 0 and 1, so the server keeps just those
    // two. Were it to inherit the writing end of its own input, closing toServer_ would not give
    // it an end of input.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for the server");
    }
    std::vector<std::string> words{ZEL_LSP_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    // argv points into the strings of `words`, which must therefore not change or go away before
    // execv.
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string tmpdir = scratchParent ? scratchParent->string() : std::string();
    child_ = fork();
    if (child_ == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        if (!tmpdir.empty()) {
            setenv("TMPDIR", tmpdir.c_str(), 1);
        }
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and buffered output copied from
        // the test process, and Finish then returns 127.
        _exit(127);
    }
    // While this process held the writing end of the output open, a read would not see the end of
    // file after the server's death.
    close(input[0]);
    close(output[1]);
    toServer_ = input[1];
    fromServer_ = output[0];
    // A server that dies must fail the test, not end it with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
}

LspSession::~LspSession() {
    if (toServer_ >= 0) {
        close(toServer_);
    }
    if (fromServer_ >= 0) {
        close(fromServer_);
    }
    // Finish sets child_ to -1 once it has reaped the server. If its time ran out, the process is
    // still ours and is killed and reaped here.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void LspSession::SendBytes(const std::string &bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(toServer_, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // With SIGPIPE ignored, writing to a server that has gone fails with an error and ends up
        // here.
        if (count <= 0) {
            throw std::runtime_error("the server no longer reads its input");
        }
        written += static_cast<std::size_t>(count);
    }
}

void LspSession::Send(const Json &message) {
    const std::string body = message.dump();
    SendBytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

void LspSession::Notify(const std::string &method, const Json &params) {
    Send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

Json LspSession::Request(const std::string &method, const Json &params) {
    const int id = nextId_++;
    Send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<Json> others;
    for (;;) {
        std::optional<Json> message = ReadMessage(deadline);
        if (!message) {
            throw std::runtime_error("no answer to " + method);
        }
        // A request from the server carries an id too, which may equal ours; the "method" member
        // tells it from an answer.
        if (message->contains("id") && (*message)["id"] == id && !message->contains("method")) {
            // Appended behind what earlier requests kept, so Next gives the messages in the order
            // they came.
            kept_.insert(kept_.end(), others.begin(), others.end());
            return *message;
        }
        others.push_back(*message);
    }
}

bool LspSession::FillUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, so a deadline that has passed must
    // end here.
    if (left.count() <= 0) {
        return false;
    }
    pollfd waiting{fromServer_, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char chunk[65536];
    const ssize_t count = read(fromServer_, chunk, sizeof chunk);
    if (count <= 0) {
        return false;
    }
    received_.append(chunk, static_cast<std::size_t>(count));
    return true;
}

std::optional<Json> LspSession::ReadMessage(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const std::size_t headerEnd = received_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            const std::size_t lengthAt = received_.find("Content-Length: ");
            // Each message is erased whole, so the buffer must begin with a header; anything else
            // is stray output of the server.
            if (lengthAt != 0) {
                throw std::runtime_error("the server's message does not begin with Content-Length: " + received_);
            }
            // 16 is the length of "Content-Length: ". For "Content-Length: 2", a blank line and
            // "{}", headerEnd is 17, the number is "2" and the message takes 17 + 4 + 2 = 23
            // bytes.
            const std::size_t length = std::stoul(received_.substr(16, headerEnd - 16));
            if (received_.size() >= headerEnd + 4 + length) {
                Json message = Json::parse(received_.substr(headerEnd + 4, length));
                received_.erase(0, headerEnd + 4 + length);
                return message;
            }
        }
        if (!FillUntil(deadline)) {
            return std::nullopt;
        }
    }
}

std::optional<Json> LspSession::Next(std::chrono::milliseconds within) {
    if (!kept_.empty()) {
        Json first = kept_.front();
        kept_.erase(kept_.begin());
        return first;
    }
    return ReadMessage(std::chrono::steady_clock::now() + within);
}

// Messages of other methods, answers included, are dropped for good, so a test must ask for
// notifications in the order they come. The time limit starts anew with each message.
Json LspSession::NextNotification(const std::string &method) {
    for (;;) {
        std::optional<Json> message = Next();
        if (!message) {
            throw std::runtime_error("no " + method + " notification came");
        }
        if (message->value("method", "") == method) {
            return *message;
        }
    }
}

Json LspSession::Initialize(const std::filesystem::path &root, const Json &options, const Json &capabilities) {
    Json answer = Request("initialize", Json{{"processId", nullptr},
                                             {"rootUri", FileUri(root)},
                                             {"capabilities", capabilities},
                                             {"initializationOptions", options}});
    Notify("initialized", Json::object());
    return answer;
}

int LspSession::Finish(std::chrono::milliseconds within) {
    close(toServer_);
    // Keeps the destructor from closing the number again, which may by then belong to another
    // descriptor.
    toServer_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child_, &status, WNOHANG);
        if (ended == child_) {
            child_ = -1;
            // A server ended by SIGKILL, signal 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string FileUri(const std::filesystem::path &path) { return "file://" + path.string(); }

bool ProcessRunning(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    // The state follows the command's name, which is in parentheses.
    const std::size_t close = line.rfind(')');
    // In "12 (sh) S 1" the last parenthesis is at 6 and the state at 8. The search runs from the
    // end because a command's name may itself hold a parenthesis.
    const char state = close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    return state != 'Z' && state != 'X';
}

// Asks /proc instead of waitpid, so it also works for a process that is not a child of the test.
bool ProcessEnds(pid_t process, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (ProcessRunning(process)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

long NumberWrittenTo(const std::filesystem::path &file, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        // Opened anew in each round, since the file may not exist yet. A number without its line
        // end, such as "12" of "1234", sets eof and is not taken.
        std::ifstream in(file);
        std::string line;
        // A line end says that the writer is done.
        if (std::getline(in, line) && !in.eof()) {
            return std::stol(line);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Json OpenParams(const std::string &uri, const std::string &text, int version) {
    return Json{{"textDocument", {{"uri", uri}, {"languageId", "zel"}, {"version", version}, {"text", text}}}};
}

} // namespace zel::test
