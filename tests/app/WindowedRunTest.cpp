// The game program itself run in a window on the test's display (an Xvfb of its own where there is none):
// it starts, is closed by a scripted input (--quit-after) and ends with 0. In the sanitizer build that
// means the leak check, run as the process ends, found nothing of ours: the system's message-bus library,
// which the window library loads, keeps memory to the end on purpose, and the program carries the
// suppression for it (tools/lsan-suppressions.txt), so the run needs no LSAN_OPTIONS.
#include "tests/app/GameFolderFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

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
        ::setenv("XDG_CONFIG_HOME", (fGame + "/config").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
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
