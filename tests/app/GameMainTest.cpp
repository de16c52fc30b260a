// Start-up: our own flags, and the headless run that has nothing to do and ends with 0.
#include "app/GameMain.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// argv as main gets it, from a list of words.
struct Args {
    explicit Args(std::vector<std::string> words) : fWords(std::move(words))
    {
        for (std::string& w : fWords) fPointers.push_back(w.data());
        fPointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(fWords.size()); }
    char** Values() { return fPointers.data(); }

    std::vector<std::string> fWords;
    std::vector<char*> fPointers;
};

struct ParseCase {
    std::vector<std::string> words;
    bool headless;
    std::string gameDir;
    std::vector<std::string> gameArgs;
    bool error;
};

TEST(GameMainTest, OwnFlagsAreTakenTheRestIsLeftForTheGame)
{
    const ParseCase kCases[] = {
        {{"talvorensia"}, false, "", {}, false},
        {{"talvorensia", "--headless"}, true, "", {}, false},
        {{"talvorensia", "/L!", "--game-dir", "/tmp/g", "-T", "Title", "--headless"},
         true,
         "/tmp/g",
         {"/L!", "-T", "Title"},
         false},
        {{"talvorensia", "--game-dir=/x y"}, false, "/x y", {}, false},
        {{"talvorensia", "save1.sav", "--HEADLESS"},
         false,
         "",
         {"save1.sav", "--HEADLESS"},
         false}, // ours are exact
        {{"talvorensia", "--game-dir"}, false, "", {}, true},
    };
    for (const ParseCase& c : kCases) {
        Args args(c.words);
        const StartOptions options = ParseStartOptions(args.Count(), args.Values());
        const std::string what = c.words.size() > 1 ? c.words[1] : "(none)";
        EXPECT_EQ(options.fHeadless, c.headless) << what;
        EXPECT_EQ(options.fGameDir, c.gameDir) << what;
        EXPECT_EQ(options.fGameArgs, c.gameArgs) << what;
        EXPECT_EQ(!options.fError.empty(), c.error) << what;
    }
}

TEST(GameMainTest, HeadlessWithNothingToDoEndsWithZero)
{
    Args args({"talvorensia", "--headless"});
    EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 0);
    EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone); // everything stopped again
    EXPECT_FALSE(os::CurrentClock().IsVirtual());
    // The first frame went to the window.
    EXPECT_EQ(os::headless::PresentCount(), 1);
    EXPECT_EQ(os::headless::PresentedFrame().size(), size_t(os::kFrameWidth) * os::kFrameHeight);
}

TEST(GameMainTest, HeadlessRunEndsWhenTheWindowIsClosed)
{
    // Input queued before the start is delivered by the run's own back end: a click, then a close.
    os::headless::QueueClick(1000, 10, 10);
    os::headless::QueueClose(5000);
    Args args({"talvorensia", "--headless"});
    EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 0);
    EXPECT_EQ(os::headless::PendingInputCount(), 0u);
    EXPECT_TRUE(os::QuitRequested());
    os::ResetApp();
}

TEST(GameMainTest, GameFolderIsSetOrRefused)
{
    char folder[] = "/tmp/tv_game_dir_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string oldFolder = os::GameFolder();
    {
        Args args({"talvorensia", "--headless", "--game-dir", folder});
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 0);
        EXPECT_EQ(os::GameFolder(), folder);
    }
    {
        Args args({"talvorensia", "--headless", "--game-dir", std::string(folder) + "/missing"});
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
    }
    {
        Args args({"talvorensia", "--headless", "--game-dir"});
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
    }
    os::SetGameFolder(oldFolder);
    ::rmdir(folder);
}

} // namespace
