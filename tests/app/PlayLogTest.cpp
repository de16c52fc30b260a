// The play log of a windowed game (--play-log): what the window shows, with the places of its panes, and the
// digest of each network turn from whichever multiplayer manager the session runs.
#include "ScreenSession.h"
#include "app/PlayLog.h"
#include "net/TMultiplayerMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the program headless, lets it write a play log into the test's game folder, and reads the
// file back after each step. The log is written while the program runs its loop, so every check of
// the window's state follows a Run long enough for the screen to settle. The test goes from the
// start menu to the network set-up, reports turns through the session manager's own callback, and
// then stops the log.
class PlayLogTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        // The log is stopped while the session still stands, even when an ASSERT has ended the
        // test early. After a full run this is a second stop, since the test stops the log itself.
        StopPlayLog();
        ScreenSessionTest::TearDown();
    }
    std::vector<std::string> Lines() const
    {
        // The file is opened anew for each call while the program may still be writing it, so only
        // lines already flushed are seen; a missing file gives an empty list.
        std::ifstream in(fGame + "/play.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The last state block written: its lines from "state" to "end".
    std::vector<std::string> LastBlock() const
    {
        const std::vector<std::string> lines = Lines();
        std::vector<std::string> block;
        for (const std::string& line : lines) {
            if (line.rfind("state ", 0) == 0) block.clear();
            block.push_back(line);
        }
        return block;
    }
    // The array reference takes only a four-letter id with its closing zero. Sizes are worked out
    // from the edges: a frame from 10,20 to 110,50 gives "pane mult 10 20 100 30".
    static std::string PaneLine(const char (&id)[5], TView* view)
    {
        const Rect at = view->GetGlobalFrame();
        std::ostringstream line;
        line << "pane " << id << ' ' << at.left << ' ' << at.top << ' ' << (at.right - at.left) << ' '
             << (at.bottom - at.top);
        return line.str();
    }
};

TEST_F(PlayLogTest, TheLogSaysWhatTheWindowShowsAndTheNetworkTurnsDigests)
{
    ASSERT_TRUE(Start());
    std::string error;
    ASSERT_TRUE(StartPlayLog(fGame + "/play.log", &error)) << error;
    Run(500);
    std::vector<std::string> block = LastBlock();
    // Three lines are the least a block with anything in it can have: the state line, one pane and
    // the end.
    ASSERT_GE(block.size(), 3u);
    EXPECT_EQ(block.front().rfind("state turn ", 0), 0u) << block.front();
    EXPECT_NE(block.front().find(" screen 1500 map 0 hold 0 modal -"), std::string::npos) << block.front();
    EXPECT_EQ(block.back(), "end");
    TView* network = Find("mult");
    ASSERT_NE(network, nullptr);
    EXPECT_NE(std::find(block.begin(), block.end(), PaneLine("mult", network)), block.end())
        << "the start menu's Network Game button where it lies";
    const size_t written = Lines().size();
    Run(500);
    EXPECT_EQ(Lines().size(), written) << "nothing new while nothing changes";

    // The network set-up: a new block, and the session's manager reports its turns into the log.
    ClickView(network);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == 1509; }));
    Run(300);
    block = LastBlock();
    ASSERT_FALSE(block.empty());
    EXPECT_NE(block.front().find(" screen 1509 "), std::string::npos) << block.front();
    ASSERT_NE(gMultiplayerMgr, nullptr);
    ASSERT_TRUE(gMultiplayerMgr->fTurnChecked);
    // Calling the callback directly stands in for a played turn, so no second machine is needed.
    // Its last argument tells whether the digests agreed: true leaves the line plain, false adds
    // "differs".
    gMultiplayerMgr->fTurnChecked(7, "0123abcd", true);
    gMultiplayerMgr->fTurnChecked(8, "4567ef01", false);
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "turn 7 digest 0123abcd"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "turn 8 digest 4567ef01 differs"), lines.end());

    StopPlayLog();
    EXPECT_FALSE(PlayLogOpen());
    EXPECT_FALSE(gMultiplayerMgr->fTurnChecked) << "the manager no longer writes to a closed log";
    // The folder is not there, so the log's file cannot be opened, and the error carries the
    // system's own text for that.
    EXPECT_FALSE(StartPlayLog(fGame + "/no such folder/play.log", &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

} // namespace
