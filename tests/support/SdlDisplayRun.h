// The SDL half of a test that compares the headless back end with the real window: a display (the
// environment's, or an Xvfb started for the test and stopped with it) and a child process that runs the SDL
// side and reports through a pipe. Where neither a display nor Xvfb nor the SDL back end can be had the test
// is skipped, except in CI (CI set), where it fails.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildExit.h"

namespace sdltest {

// The display the SDL run draws on: the environment's, or an Xvfb started for the test and stopped with it.
class TestDisplay {
public:
    TestDisplay()
    {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            fReady = true;
            return;
        }
        StartXvfb();
    }
    ~TestDisplay()
    {
        if (fServer <= 0) return;
        kill(fServer, SIGTERM);
        waitpid(fServer, nullptr, 0);
        unsetenv("DISPLAY");
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool Ready() const { return fReady; }

private:
    // Xvfb picks a free display itself and writes its number to the pipe once it takes connections.
    void StartXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        fServer = fork();
        if (fServer < 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (fServer == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0 &&
               read(fds[0], &c, 1) == 1)
            number += c;
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        fReady = true;
    }

    pid_t fServer = -1;
    bool fReady = false;
};

// Where the SDL half cannot run: skipped on a developer's machine, a failure in CI.
inline bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

// Runs `sdlReport` in a child process on the test's display and returns what it reported ("skip" when the
// child found no SDL back end). The child runs SDL because the system libraries behind it keep allocations
// to the end of the process (the message bus library), which the leak checker of a sanitizer build would
// report as ours; the child leaves without that check. Empty when the child did not end normally.
inline std::string ReportFromChild(const std::function<std::string()>& sdlReport)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        const std::string report = sdlReport();
        const ssize_t written = write(fds[1], report.data(), report.size());
        (void)written;
        close(fds[1]);
        childexit::ExitChild(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return report;
}

} // namespace sdltest

// The SDL half of the calling test: a display, the child's report, and "same" expected of it. Skips or
// fails (in CI) where the SDL side cannot run.
#define TV_EXPECT_SAME_UNDER_SDL(...)                                                                        \
    do {                                                                                                     \
        const sdltest::TestDisplay display_;                                                                 \
        if (!display_.Ready()) {                                                                             \
            if (sdltest::InCi()) FAIL() << "no display and no Xvfb (tools/debian-packages.txt installs it)"; \
            GTEST_SKIP() << "no display and no Xvfb";                                                        \
        }                                                                                                    \
        const std::string report_ = sdltest::ReportFromChild(__VA_ARGS__);                                   \
        ASSERT_FALSE(report_.empty()) << "the SDL run did not end normally";                                 \
        if (report_ == "skip") {                                                                             \
            if (sdltest::InCi())                                                                             \
                FAIL() << "no SDL back end (tools/debian-packages.txt installs libsdl2-dev)";                \
            GTEST_SKIP() << "no SDL back end";                                                               \
        }                                                                                                    \
        EXPECT_EQ(report_, "same");                                                                          \
    } while (false)
