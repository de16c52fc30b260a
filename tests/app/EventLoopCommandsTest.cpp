// The running game's chained commands and map links: what game state asks of the loop and the map views.
#include "RunningGame.h"
#include "app/EventLoopCommands.h"
#include "app/NewGame.h"
#include "app/TKelvoApplication.h"
#include "military/UTacBattle.h"
#include "net/TMultiplayerMgr.h"
#include "oslayer/App.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"
#include "framework/ScreenNumbers.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

namespace {

class EventLoopCommandsTest : public RunningGameTest {};

// The game installs every poster, the map's forgetting and its scrolling; a power that leaves the game
// keeps no region on the map once it is forgotten.
TEST_F(EventLoopCommandsTest, APowerThatLeftTheGameLosesItsRegionOnTheMap)
{
    constexpr int16_t kPower = 2;
    ASSERT_TRUE(StartGame("Forget", kPower, 1));
    EXPECT_NE(gPostTradeCommand, nullptr);
    EXPECT_NE(gPostDiplomacyCommand, nullptr);
    EXPECT_NE(gPostNextMoveCommand, nullptr);
    EXPECT_NE(gScrollTileIntoView, nullptr);
    ASSERT_NE(gForgetCountry, nullptr);
    ASSERT_NE(gMacViewMgr, nullptr);
    constexpr int kGone = 4;
    ASSERT_FALSE(EmptyRgn(gMacViewMgr->GetRegion(kGone)));
    // Its provinces go to another power, as a surrender hands them over, and the map is told.
    for (int p = 0; p < kNumProvinces; ++p)
        if (gMapMgr->GetProvince(p)->fOwner == kGone) gMapMgr->GetProvince(p)->fOwner = kPower;
    gForgetCountry(kGone);
    EXPECT_TRUE(EmptyRgn(gMacViewMgr->GetRegion(kGone)));
    EXPECT_FALSE(EmptyRgn(gMacViewMgr->GetRegion(kPower)));
}

// A diplomacy command posted while the phase's work runs waits for the message loop.
TEST_F(EventLoopCommandsTest, APostedCommandRunsFromTheLoopNotInsideItsPoster)
{
    ASSERT_TRUE(StartGame("Posted", 1, 1));
    int ran = 0;
    static int* sRan = nullptr;
    sRan = &ran;
    // The diplomacy manager's pending wars stand empty: the command's run only counts through the step it posts.
    const auto post = gPostNextPhase;
    static void (*sPost)() = nullptr;
    sPost = post;
    gPostNextPhase = [] {
        ++*sRan;
        if (sPost) sPost();
    };
    TNextDiplomationCommand::InitAndPost();
    const int atOnce = ran;
    Run(100);
    gPostNextPhase = post;
    EXPECT_EQ(atOnce, 0) << "the command ran inside its poster";
    EXPECT_GE(ran, 1) << "the loop never ran it"; // the step it posted may post more
}

// The game ends (a quit, a signal) with commands still posted and not yet run, as a battle's next move
// mostly is while the battle fights on: they are freed, none run. (Left, they were reported as leaks.)
TEST_F(EventLoopCommandsTest, CommandsStillPostedWhenTheGameEndsAreFreedNotRun)
{
    ASSERT_TRUE(StartGame("Leftover", 1, 1));
    static int sRan = 0;
    static int sFreed = 0;
    sRan = 0;
    sFreed = 0;
    class TCounted : public TCommand {
    public:
        ~TCounted() override { ++sFreed; }
        void DoIt() override { ++sRan; }
    };
    for (int i = 0; i < 3; ++i) {
        auto* command = new TCounted;
        command->Init(1, gApplication);
        gApplication->PostCommand(command);
    }
    ASSERT_GE(os::PostedMessageCount(), 3u);
    FreeUnrunPostedCommands();
    EXPECT_EQ(sFreed, 3);
    EXPECT_EQ(sRan, 0);
    EXPECT_EQ(os::PostedMessageCount(), 0u);
}

// The toolbar's end of the turn in the technology phase grants what the power bought and shows its page.
TEST_F(EventLoopCommandsTest, TheToolbarGrantsABoughtTechnologyAndShowsItsPage)
{
    constexpr int16_t kPower = 3;
    ASSERT_TRUE(StartGame("Granted", kPower, 1));
    ToolbarGameHooks& toolbar = GetToolbarGameHooks();
    ASSERT_TRUE(toolbar.fGrantNextTech && toolbar.fShowTechPage);
    int bought = -1;
    for (int t = 0; t < kNumTechnologies && bought < 0; ++t)
        if (gTechMgr->fStatus[size_t(kPower)][size_t(t)] == 0) bought = t;
    ASSERT_GE(bought, 0);
    gTechMgr->fStatus[size_t(kPower)][size_t(bought)] = kTechBought;
    EXPECT_EQ(toolbar.fGrantNextTech(kPower), bought);
    EXPECT_EQ(toolbar.fGrantNextTech(kPower), -1) << "granted once";
    toolbar.fShowTechPage(bought);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTextPage);
}

// The game menu's new game leaves the game on the map for the start menu of a fresh one.
TEST_F(EventLoopCommandsTest, ANewGameFromTheMapStartsAgainOnTheStartMenu)
{
    ASSERT_TRUE(StartGame("Again", 0, 2));
    gViewMgr->ShowScreen(kScreenMainMap, 0);
    Run(200);
    const int32_t before = StartGameRequests();
    PostNewGameCommand();
    Run(1500);
    EXPECT_EQ(StartGameRequests(), before + 1);
    EXPECT_EQ(gSimMgr->fTurn, 0);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
}

// A network game's end leaves a fresh multiplayer manager, as ready for the next session as the one the
// program started with.
TEST_F(EventLoopCommandsTest, ANewGameAfterANetworkGameRenewsTheMultiplayerManagerWithItsHooks)
{
    ASSERT_TRUE(StartGame("Session", 0, 2));
    ASSERT_NE(gMultiplayerMgr, nullptr);
    gMultiplayerMgr->fPlayerIds[3] = 12345; // a mark of the ended session's manager
    gSimMgr->fNetworkRole = 1;
    ::StartGame(0);
    ASSERT_NE(gMultiplayerMgr, nullptr);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[3], 0u);
    EXPECT_TRUE(gMultiplayerMgr->fPostCancelGameOptions);
    EXPECT_TRUE(gMultiplayerMgr->fPostNewGame);
    EXPECT_TRUE(gMultiplayerMgr->fLeaveLostGame);
    EXPECT_TRUE(gMultiplayerMgr->fSaveClientCopy);
}

} // namespace
