// A signal to quit while a system message box waits: it ends the program by the signal's own action, also
// when it comes just as the box closes (the watch's own thread never takes one); after the box the handlers
// from before are back; an ignored signal stays ignored. Each case runs in a forked child, which is what the signal ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "oslayer/QuitSignalsEndBox.h"
#include "tests/support/ChildExit.h"
#include "tests/support/Patience.h"

namespace {

volatile std::sig_atomic_t gHandled = 0;

void NoteSignal(int sig)
{
    gHandled = sig;
}

// The handler a program had before the box (a display library's, which makes a quit event of the signal).
void InstallNoting(int sig)
{
    struct sigaction noting {};
    noting.sa_handler = &NoteSignal;
    sigemptyset(&noting.sa_mask);
    ::sigaction(sig, &noting, nullptr);
}

// How a child running `body` ended (its wait status); a child still there after the tests' patience is
// killed and reported as such (SIGKILL).
int StatusOfChild(const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        gHandled = 0;
        body();
        childexit::ExitChild(gHandled == 0 ? 0 : 100 + int(gHandled));
    }
    if (child < 0) return -1;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + testpatience::kPatience;
    while (::waitpid(child, &status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

bool EndedBy(int status, int sig)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

bool ExitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

struct SignalCase {
    const char* what;
    int signal;
};

const SignalCase kSignals[] = {
    {"a logout's SIGTERM", SIGTERM},
    {"Ctrl+C's SIGINT", SIGINT},
    {"a closed terminal's SIGHUP", SIGHUP},
};

TEST(QuitSignalsEndBoxTest, ASignalWhileTheBoxWaitsEndsTheProgramByIt)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.what);
        const int status = StatusOfChild([&c] {
            InstallNoting(c.signal);
            const os::QuitSignalsEndBox box;
            ::kill(::getpid(), c.signal);
            for (;;) ::pause(); // the box waits for an answer that never comes
        });
        EXPECT_TRUE(EndedBy(status, c.signal)) << status;
    }
}

// The box is answered just as the signal comes: the program ends by the signal all the same, neither by the
// handler from before (which would let it go on) nor by an exit of its own.
TEST(QuitSignalsEndBoxTest, ASignalAsTheBoxClosesEndsTheProgramByIt)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.what);
        for (int run = 0; run < 10; ++run) {
            const int status = StatusOfChild([&c] {
                InstallNoting(c.signal);
                {
                    const os::QuitSignalsEndBox box;
                    ::kill(::getpid(), c.signal);
                }
                for (;;) ::pause(); // the program after the box: only the signal ends it
            });
            ASSERT_TRUE(EndedBy(status, c.signal)) << "run " << run << ": " << status;
        }
    }
}

// The signals the thread `task` of this process holds back, from /proc (SigBlk: bit n - 1 is signal n).
uint64_t BlockedSignalsOf(const std::string& task)
{
    std::ifstream status("/proc/self/task/" + task + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

// The watch's own thread never takes a quit signal: one the program sends itself while the box lives is taken
// by the program's thread before the box can close, never by the watch after the box's end has begun.
TEST(QuitSignalsEndBoxTest, TheWatchsThreadHoldsTheQuitSignalsBack)
{
    const int status = StatusOfChild([] {
        const std::string self = std::to_string(::gettid());
        const uint64_t before = BlockedSignalsOf(self);
        const os::QuitSignalsEndBox box;
        int others = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            const std::string name = task.path().filename().string();
            if (name == self) continue;
            ++others; // the child has no thread but its own and the watch's
            const uint64_t blocked = BlockedSignalsOf(name);
            for (const SignalCase& c : kSignals)
                if ((blocked >> (c.signal - 1) & 1) == 0) childexit::ExitChild(c.signal);
        }
        if (BlockedSignalsOf(self) != before) childexit::ExitChild(99);
        childexit::ExitChild(others == 1 ? 0 : 98);
    });
    EXPECT_TRUE(ExitedWith(status, 0))
        << "exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
        << " (a signal's number: the watch's thread takes it; 98: no watch; 99: the program's thread's mask changed)";
}

TEST(QuitSignalsEndBoxTest, AfterTheBoxTheHandlersFromBeforeTakeTheSignals)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.what);
        const int status = StatusOfChild([&c] {
            InstallNoting(c.signal);
            { const os::QuitSignalsEndBox box; }
            ::raise(c.signal);
        });
        EXPECT_TRUE(ExitedWith(status, 100 + c.signal)) << status;
    }
}

TEST(QuitSignalsEndBoxTest, ASignalIgnoredBeforeTheBoxStaysIgnored)
{
    const int status = StatusOfChild([] {
        ::signal(SIGINT, SIG_IGN);
        {
            const os::QuitSignalsEndBox box;
            ::raise(SIGINT);
        }
        ::raise(SIGINT);
    });
    EXPECT_TRUE(ExitedWith(status, 0)) << status;
}

} // namespace
