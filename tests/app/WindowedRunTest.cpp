// The game program itself run in a window on the test's display (an Xvfb of its own where there is none):
// it starts, is closed by a scripted input (--quit-after) and ends with 0; a signal to quit (a logout's
// SIGTERM, Ctrl+C's SIGINT) ends it while a message box waits for an answer. In the sanitizer build that
// means the leak check, run as the process ends, found nothing of ours: the system's message-bus library,
// which the window library loads, keeps memory to the end on purpose, and the program carries the
// suppression for it (tools/lsan-suppressions.txt), so the run needs no LSAN_OPTIONS.
#include "tests/app/GameFolderFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Patience.h"

namespace {

// In a forked child about to run the game: the game's settings kept in its own folder, no sound device, and
// everything it prints written to `log`.
void SettleGameChild(const std::string& game, const std::string& log)
{
    ::setenv("XDG_CONFIG_HOME", (game + "/config").c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    }
}

// The game program of this build: build/<preset>/app/talvorensia beside this program's build/<preset>/tests.
std::string GameProgram()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string path(self, size_t(n));
    for (int up = 0; up < 2; ++up) path.erase(path.rfind('/'));
    return path + "/app/talvorensia";
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowedRunTest : public GameFolderTest {};

TEST_F(WindowedRunTest, TheGameInAWindowQuitsAndEndsWithZero)
{
    const std::string program = GameProgram();
    ASSERT_TRUE(os::FileExists(program)) << program;
    const sdltest::TestDisplay display;
    if (!display.Ready()) {
        if (sdltest::InCi()) FAIL() << "no display and no Xvfb (tools/debian-packages.txt installs it)";
        GTEST_SKIP() << "no display and no Xvfb";
    }
    const std::string log = fGame + "/run.log";
    const std::string shot = fGame + "/shot.bmp";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only what the program carries: no suppressions from the test's environment.
        ::unsetenv("LSAN_OPTIONS");
        SettleGameChild(fGame, log);
        // /S: the display mode is not asked for at this first start.
        ::execl(program.c_str(), "talvorensia", "--game-dir", fGame.c_str(), "--quit-after", "4000", "--frame-bmp",
                shot.c_str(), "/S", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << FileText(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << FileText(log);
    EXPECT_TRUE(os::FileExists(shot)) << "the window's frame was drawn and written at the end";
}

// The processes whose parent is `parent`, from /proc (a system message box that SDL shows runs in one).
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string stat = FileText(std::string("/proc/") + entry->d_name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = -1;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent)
            children.push_back(pid_t(std::atol(entry->d_name)));
    }
    ::closedir(proc);
    return children;
}

// The program a process runs (the name /proc/PID/stat gives it), empty when it is gone.
std::string CommandOf(pid_t pid)
{
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t open = stat.find('('), close = stat.rfind(')');
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                     : stat.substr(open + 1, close - open - 1);
}

// The children of the game that are copies of the game itself and still there a moment after they were first
// seen: the process a system message box is shown by. A child on its way to running another program carries the
// game's name only until it does, or until it fails to and ends.
std::vector<pid_t> BoxProcessesOf(pid_t game)
{
    const std::string name = CommandOf(game);
    std::vector<pid_t> first;
    for (pid_t p : ChildrenOf(game))
        if (CommandOf(p) == name) first.push_back(p);
    if (first.empty() || name.empty()) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<pid_t> stayed;
    for (pid_t p : ChildrenOf(game))
        if (std::find(first.begin(), first.end(), p) != first.end() && CommandOf(p) == name) stayed.push_back(p);
    return stayed;
}

// Gone, or only waiting to be reaped by whoever took it over.
bool ProcessGone(pid_t pid)
{
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.find(" Z ", close) == close + 1;
}

// Waits for `done` with the tests' patience (what it waits for comes at once; only a failing test waits it
// out).
bool WithPatience(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + testpatience::kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct QuitSignalCase {
    const char* what;
    int signal;
    bool systemBox; // the display-mode question of a first start (a system box); else the game's own message
};

const QuitSignalCase kQuitSignalCases[] = {
    {"a logout's SIGTERM over the first start's display-mode question", SIGTERM, true},
    {"Ctrl+C's SIGINT over the same question", SIGINT, true},
    {"a logout's SIGTERM over the game's message that a saved game was refused", SIGTERM, false},
    // Killed outright, the game can do nothing: the box's process goes with it all the same.
    {"a kill -9 over the first start's display-mode question", SIGKILL, true},
};

// A person logs out while a box waits for an answer: the game ends (the system box, shown by a process of its
// own, with it) instead of waiting for a kill -9. The bound is a hang check, not a measure of speed.
TEST_F(WindowedRunTest, ASignalToQuitEndsTheGameWhileABoxWaitsForAnAnswer)
{
    const std::string program = GameProgram();
    ASSERT_TRUE(os::FileExists(program)) << program;
    const sdltest::TestDisplay display;
    if (!display.Ready()) {
        if (sdltest::InCi()) FAIL() << "no display and no Xvfb (tools/debian-packages.txt installs it)";
        GTEST_SKIP() << "no display and no Xvfb";
    }
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/refused.tlv", std::vector<uint8_t>(4000, 'x')));
    for (const QuitSignalCase& c : kQuitSignalCases) {
        SCOPED_TRACE(c.what);
        const std::string log = fGame + "/run.log", playLog = fGame + "/play.log";
        std::remove(playLog.c_str());
        std::system(("rm -rf '" + fGame + "/config'").c_str()); // a first start: the question is asked
        const pid_t game = ::fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            ::unsetenv("LSAN_OPTIONS");
            // No session bus to start: without one the message-bus library runs its launcher in a child of the
            // game as the window library starts, a child that is not the box.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            // The game meets the signal as a person's session gives it: caught or not by the game alone. A test run
            // in the background of a shell (nohup, '&') would hand on Ctrl+C's signal ignored, and a game leaves an
            // ignored signal alone.
            ::signal(c.signal, SIG_DFL);
            SettleGameChild(fGame, log);
            if (c.systemBox)
                ::execl(program.c_str(), "talvorensia", "--game-dir", fGame.c_str(),
                        static_cast<char*>(nullptr));
            else
                ::execl(program.c_str(), "talvorensia", "--game-dir", fGame.c_str(), "--play-log",
                        playLog.c_str(), "/S", "Save/refused.tlv", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The box is up: the system box's process is there, or the play log's last state names the game's modal
        // window. The box's process is a copy of the game itself that stays; a child the game starts meanwhile to
        // run another program (the message bus's launcher, looked for as the window library starts) is not it,
        // and a signal sent then would come before the box's watch is in place. An earlier state of the log may
        // show no modal window yet.
        std::vector<pid_t> box;
        const bool up = WithPatience([&] {
            if (c.systemBox) return !(box = BoxProcessesOf(game)).empty();
            const std::string logged = FileText(playLog);
            const size_t last = logged.rfind("state ");
            if (last == std::string::npos) return false;
            const std::string state = logged.substr(last, logged.find('\n', last) - last);
            return state.find(" modal ") != std::string::npos && state.find(" modal -") == std::string::npos;
        });
        EXPECT_TRUE(up) << FileText(log);
        ASSERT_EQ(::kill(game, c.signal), 0);
        int status = 0;
        const bool ended = WithPatience([&] { return ::waitpid(game, &status, WNOHANG) == game; });
        if (!ended) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
        }
        // Killed as the game ended, the box's process may still be on its way out (a sanitizer process takes a
        // while to give back its memory on a busy machine): one that stays is what fails.
        for (pid_t p : box)
            if (!WithPatience([p] { return ProcessGone(p); })) {
                ADD_FAILURE() << "the box's process " << p << " outlived the game";
                ::kill(p, SIGKILL);
            }
        ASSERT_TRUE(ended) << "the game waited with its box open: " << FileText(log);
        if (c.systemBox) {
            // Nothing after the unanswered question ran: the program ends as the signal ends one.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status << FileText(log);
        } else {
            // The game's own window reads the quit the signal makes and ends as a closed window does.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << FileText(log);
        }
    }
}

// Asked for a window where no display can be opened, the game says so and ends instead of running a start
// menu nobody sees; asked only to delete the settings, it needs no display and does so.
TEST_F(WindowedRunTest, WithoutADisplayAWindowedStartSaysSoAndEnds)
{
    const std::string program = GameProgram();
    ASSERT_TRUE(os::FileExists(program)) << program;
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        int code;
        const char* printed;
    };
    const Case kCases[] = {
        {"a plain start", {}, 1, "no display"},
        {"a saved game to open", {"Save/slot0.tlv"}, 1, "no display"},
        {"the settings deleted", {"/C"}, 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string log = fGame + "/run.log";
        const pid_t game = ::fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            ::unsetenv("LSAN_OPTIONS");
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            // The display library's own choice: on a console it might open the screen itself.
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            SettleGameChild(fGame, log);
            std::vector<std::string> words = {"talvorensia", "--game-dir", fGame};
            words.insert(words.end(), c.switches.begin(), c.switches.end());
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        const bool ended = WithPatience([&] { return ::waitpid(game, &status, WNOHANG) == game; });
        if (!ended) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
        }
        ASSERT_TRUE(ended) << "the game ran on with no display: " << FileText(log);
        ASSERT_TRUE(WIFEXITED(status)) << status << FileText(log);
        EXPECT_EQ(WEXITSTATUS(status), c.code) << FileText(log);
        EXPECT_NE(FileText(log).find(c.printed), std::string::npos) << FileText(log);
    }
}

// The suppressions hide the message-bus library's memory and nothing else: every rule names it.
TEST(LeakSuppressionsTest, OnlyTheMessageBusLibraryIsSuppressed)
{
    std::istringstream lines(FileText(std::string(TV_SOURCE_DIR) + "/tools/lsan-suppressions.txt"));
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++rules;
        EXPECT_EQ(line, "leak:libdbus-1.so");
    }
    EXPECT_EQ(rules, 1);
}

} // namespace
