// A save holds the game, not what a screen looked at: in the running program, a game saved on the map before
// each of the screens a person opens from it is opened and left, and saved again after, holds one world as
// `--compare-saves` compares them (what a machine keeps for itself set aside, nothing else).
#include "RunningGame.h"
#include "app/SavedWorldParts.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"

#include <string>
#include <vector>

namespace {

constexpr int16_t kLocalPower = 2;
constexpr os::TargetId kBoxWatcher = 0x7FFF7A39;

class ScreensLeaveTheSaveTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kBoxWatcher, {});
        RunningGameTest::TearDown();
    }
    template <typename Test> bool RunUntil(Test done, int32_t steps = 100)
    {
        for (int32_t i = 0; i < steps; ++i) {
            Run(40);
            if (done()) return true;
        }
        return false;
    }
    static bool OnTheMap() { return gViewMgr && gViewMgr->fCurrentScreen == kScreenMainMap; }
    // Everything the screen shows drawn, as a person sees it (a drawing may ask the world for a figure).
    void Draw()
    {
        Run(100);
        os::ComposeAndPresent();
    }
};

// Each screen the map's buttons, its '?' menu and the game menu open, opened as they open it and left with
// Escape; a box a screen puts up is answered with its default button.
TEST_F(ScreensLeaveTheSaveTest, AGameSavedBeforeAndAfterAScreenIsOpenedAndLeftHoldsOneWorld)
{
    ASSERT_TRUE(StartGame("Looking Glass", kLocalPower, 4));
    os::SetMessageHandler(kBoxWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER && !gModalWindows.empty()) {
            TWindow* box = gModalWindows.front();
            box->Dismiss(box->fDialogBehavior.fDefaultButton ? box->fDialogBehavior.fDefaultButton
                                                              : MakeFourCC("okay"),
                         true);
        }
        return 0;
    });
    os::SetTimer(kBoxWatcher, 1, 20);
    gSimMgr->fPhase = kPhMap;
    TSimMgr::PostStep();
    ASSERT_TRUE(RunUntil(&OnTheMap)) << "the map is shown";
    Draw();
    // A screen opened and left once first: the turn then holds the phase it was left at, as after any screen.
    gSimMgr->RequestScreen(kOptPhGameOptions);
    ASSERT_TRUE(RunUntil([] { return !OnTheMap(); }, 25));
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    ASSERT_TRUE(RunUntil(&OnTheMap, 50));

    struct Look {
        const char* fScreen;
        int32_t fPhase;
        std::vector<uint8_t> fBefore;
        std::vector<uint8_t> fAfter;
        bool fShown = false;
    };
    std::vector<Look> looks = {
        {"the deal book", kOptPhDealBook, {}, {}},       {"the battle report", kOptPhStratBatReport, {}, {}},
        {"the newspaper", kOptPhNewspaper, {}, {}},      {"the Board of Trade", kOptPhTrade, {}, {}},
        {"diplomacy", kOptPhDiplomacy, {}, {}},          {"the transport ledger", kOptPhTransport, {}, {}},
        {"the industry", kOptPhCity, {}, {}},            {"the preferences", kOptPhGameOptions, {}, {}},
        {"the technology store", kOptPhTechStore, {}, {}}, {"the powers' status", kOptPhGameStatus, {}, {}},
        {"the save screen", kOptPhSaveGame, {}, {}},     {"the load screen", kOptPhLoadGame, {}, {}},
    };
    for (Look& look : looks) {
        look.fBefore = MakeSavedGameBytes();
        gSimMgr->RequestScreen(look.fPhase);
        look.fShown = RunUntil([] { return !OnTheMap(); }, 25);
        Draw();
        if (look.fShown) os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
        if (!RunUntil(&OnTheMap, 50)) {
            ADD_FAILURE() << look.fScreen << ": Escape did not lead back to the map";
            gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
            RunUntil(&OnTheMap);
        }
        Draw();
        look.fAfter = MakeSavedGameBytes();
    }
    for (const char* screen : {"diplomacy", "the powers' status", "the transport ledger", "the industry",
                               "the Board of Trade", "the technology store", "the newspaper"})
        for (const Look& look : looks)
            if (std::string(look.fScreen) == screen) EXPECT_TRUE(look.fShown) << screen << " was not shown";

    // Each pair loaded and compared as `--compare-saves` compares two saves.
    for (const Look& look : looks) {
        ASSERT_EQ(LoadGameFromBytes(look.fBefore), LoadResult::kLoaded) << look.fScreen;
        const std::vector<SavedWorldPart> before = SharedWorldPartsOfLoadedGame();
        ASSERT_EQ(LoadGameFromBytes(look.fAfter), LoadResult::kLoaded) << look.fScreen;
        const std::vector<SavedWorldPart> after = SharedWorldPartsOfLoadedGame();
        std::string differs;
        for (const SavedWorldDifference& d : CompareSavedWorldParts(before, after))
            differs += " " + d.fPart + " (byte " + std::to_string(d.fFirstByte) + ")";
        EXPECT_EQ(differs, "") << "opening and leaving " << look.fScreen << " changed the saved world";
    }
}

} // namespace
