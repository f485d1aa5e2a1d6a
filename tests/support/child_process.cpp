/*
 * Forks and execs a program, either capturing its output through two pipes or with its standard
 * streams on /dev/null. Both ways use ExecInChild for the child's side and WaitForChild to turn
 * the wait status into one number. When capturing, the parent drains both pipes to end of file
 * before it waits, since a child blocked on a full pipe would never exit.
 */
#include "child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zel::test {
namespace {

void CloseBoth(int pipe[2]) {
    close(pipe[0]);
    close(pipe[1]);
}

[[noreturn]] void ExecInChild(const std::filesystem::path &program,
                              const std::vector<std::string> &arguments,
                              const std::filesystem::path &directory, int outPipe[2],
                              int errPipe[2], const ChildSetup &setup,
                              unsigned timeLimitSeconds) {
    if (outPipe != nullptr) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        CloseBoth(outPipe);
        CloseBoth(errPipe);
    }
    int nothing = open("/dev/null", outPipe != nullptr ? O_RDONLY : O_RDWR);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        if (outPipe == nullptr) {
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
        }
        close(nothing);
    }
    // Runs after the redirection, so what setup prints is captured too, and before chdir, so its
    // relative paths still start from the parent's directory.
    if (setup) {
        setup();
    }
    // A relative program path is resolved by execv after this, hence from the new directory. _exit
    // skips the exit handlers and stdio buffers inherited from the parent; 126 tells this failure
    // from a failed exec, 127.
    if (chdir(directory.c_str()) != 0) {
        _exit(126);
    }
    std::vector<char *> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // execv wants writable char pointers, so argv points into these copies, which must not be
    // resized once the pointers are taken.
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The alarm outlives the exec.
    alarm(timeLimitSeconds);
    execv(name.c_str(), argv.data());
    _exit(127);
}

// Reads both pipes until both are closed, so that a child that fills one of
// them never blocks.
void DrainPipes(int outFd, int errFd, ChildResult &result) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *targets[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // End of file or a real read error retires this pipe: poll ignores a negative
                // descriptor. After EINTR the pipe stays open for the next round.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ChildResult RunChild(const std::filesystem::path &program,
                     const std::vector<std::string> &arguments,
                     const std::filesystem::path &directory, const ChildSetup &setup,
                     unsigned timeLimitSeconds) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (pipe(errPipe) != 0) {
        CloseBoth(outPipe);
        throw std::runtime_error("pipe failed");
    }
    // Without this the child would inherit unwritten stdio text, which a flush in setup would send
    // into the pipe.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        CloseBoth(outPipe);
        CloseBoth(errPipe);
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ExecInChild(program, arguments, directory, outPipe, errPipe, setup, timeLimitSeconds);
    }
    // While the parent holds a write end, read never reports end of file and DrainPipes would not
    // return.
    close(outPipe[1]);
    close(errPipe[1]);
    ChildResult result;
    DrainPipes(outPipe[0], errPipe[0], result);
    result.exitCode = WaitForChild(child);
    return result;
}

pid_t StartQuietChild(const std::filesystem::path &program,
                      const std::vector<std::string> &arguments,
                      const std::filesystem::path &directory) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ExecInChild(program, arguments, directory, nullptr, nullptr, {}, kChildTimeLimitSeconds);
    }
    return child;
}

int WaitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        // A child ended by SIGKILL (9) gives 137, the same as one that exits with 137 itself.
        return 128 + WTERMSIG(status);
    }
    return -1;
}

} // namespace zel::test
