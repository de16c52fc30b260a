// Helpers for tests that fork processes which talk over the loop-back: a line through a pipe, bounded
// waits, and the index of the TCP provider among the transport's providers.
#pragma once

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "net/TNetMgr.h"
#include "support/ChildExit.h"

namespace childprocess {

inline int ProviderIndex(const os::SessionGuid& guid)
{
    for (size_t i = 0; i < gNetProviders.size(); ++i)
        if (gNetProviders[i].fGuid == guid) return int(i);
    return -1;
}

inline void WriteLine(int fd, const std::string& text)
{
    const std::string line = text + "\n";
    [[maybe_unused]] const ssize_t put = write(fd, line.data(), line.size());
}

// A line from the pipe, or empty when none comes within the time. A line once begun is read to its end
// (its writer puts it in one write), so the time running out never loses the part already taken.
inline std::string ReadLine(int fd, int timeoutMs)
{
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = [&] { return std::chrono::milliseconds(text.empty() ? timeoutMs : timeoutMs + 10000); };
    while (std::chrono::steady_clock::now() - start < limit()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return text;
        text += c;
    }
    return {};
}

// Waits for a child for at most the time given, then kills it; its exit code, or -1.
inline int Reap(pid_t pid, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Two client processes forked from the test, each with a pipe that brings it the host's address and one that
// takes back its result line.
struct TwoClients {
    int fAddress[2][2] = {{-1, -1}, {-1, -1}};
    int fResult[2][2] = {{-1, -1}, {-1, -1}};
    pid_t fPid[2] = {-1, -1};
    int fAddressWriters[2] = {-1, -1}; // the host's ends of the address pipes
};

// Makes the pipes and forks the two clients; each child runs `run`(client index 0 or 1, the address pipe's
// read end, the result pipe's write end) and exits with its answer. False when a pipe or a fork failed.
template <typename Run>
bool StartTwoClients(TwoClients& c, Run run)
{
    for (int i = 0; i < 2; ++i) {
        if (pipe(c.fAddress[i]) != 0 || pipe(c.fResult[i]) != 0) return false;
        c.fAddressWriters[i] = c.fAddress[i][1];
    }
    for (int i = 0; i < 2; ++i) {
        c.fPid[i] = fork();
        if (c.fPid[i] < 0) return false;
        if (c.fPid[i] == 0) childexit::ExitChild(run(i, c.fAddress[i][0], c.fResult[i][1]));
    }
    return true;
}

} // namespace childprocess
