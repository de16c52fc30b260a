// The widget set in the running program: a screen's toolbar shows the treasury, season and year of the power
// at the controls through the application's own links and the data set's texts, the screen's info bar shows
// the help of the view under the pointer, buttons click through the sound player, and every game has its
// animator running as an idler, kept in the saved game.
#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "app/TKelvoApplication.h"
#include "framework/UAnimator.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Audio.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kToolbarScreen = 9990; // a screen number no builder of the game knows

PaneSpec Pane(uint8_t depth, const char* cls, const char (&tag)[5], const char (&id)[5], int32_t l, int32_t t,
              int32_t w, int32_t h, int32_t picture = -1, bool enabled = true)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = MakeFourCC(tag);
    p.fIdentifier = MakeFourCC(id);
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    p.fEnabled = enabled;
    if (picture != -1) p.fPicture = picture;
    return p;
}

// A screen with the game toolbar, an OK button and the info bar.
const TemplateFamily& ToolbarScreen()
{
    static const TemplateFamily family(
        {ViewTemplate{kToolbarScreen,
                      {Pane(0, "TView", "view", "scrn", 0, 0, 640, 480),
                       Pane(1, "TBackgroundPicture", "pict", "main", 0, 0, 640, 480, 4599),
                       Pane(2, "TToolBarCluster", "clus", "tool", 0, 0, 640, 48),
                       Pane(3, "TUpDownPictureButton", "pict", "trad", 10, 10, 61, 24, 9410),
                       Pane(3, "TDropShadowText", "stat", "seas", 200, 12, 160, 24, -1, false),
                       Pane(3, "TDropShadowText", "stat", "trea", 400, 12, 120, 24, -1, false),
                       Pane(2, "TUpDownPictureButton", "pict", "okay", 300, 300, 61, 24, 9410),
                       Pane(2, "TInfoBarText", "tevw", "curs", 0, 446, 640, 30)}}});
    return family;
}

class WidgetLinksTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        gViewFactory->AddBuilder(
            [](CHostWindow* host, int32_t number) { return ToolbarScreen().Build(host, number); });
        // The start's own screens first (the opening movie and what follows it) and the splash window gone
        // (it holds the mouse while it is up), before a test shows its screen.
        os::RunLoopFor(1000, FrameworkIdleFunc());
        return true;
    }
    static void MakeGame(const std::string& seed, int16_t localPower)
    {
        {
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame(seed, 2, &error)) << error;
        }
        gSimMgr->SetCurrentPower(localPower);
    }
    static std::string TextOf(const char (&id)[5])
    {
        auto* text = dynamic_cast<TStaticText*>(TViewMgr::FindMainSubview(MakeFourCC(id)));
        return text ? text->GetText() : std::string("(none)");
    }

    std::unique_ptr<CGameApp> fApp;
};

TEST_F(WidgetLinksTest, TheToolbarShowsTheTreasurySeasonAndYearOfThePowerAtTheControls)
{
    ASSERT_TRUE(Start());
    MakeGame("Readouts", 1);
    gSimMgr->fTurn = 4 * (1888 - 1815) + 3; // the winter of 1888
    gGreatPowers[1]->fTreasury = 55555;
    gViewMgr->ShowScreen(kToolbarScreen, 1);
    EXPECT_EQ(TextOf("trea"), "$55,555");
    EXPECT_EQ(TextOf("seas"), "Winter, 1888");
    // The readouts change when the view manager asks, not before.
    gGreatPowers[1]->fTreasury = -1250;
    EXPECT_EQ(TextOf("trea"), "$55,555");
    gViewMgr->RefreshToolbar();
    EXPECT_EQ(TextOf("trea"), "-$1,250");
    // A power out of play shows no treasury.
    gSimMgr->SetCurrentPower(-1);
    gViewMgr->RefreshToolbar();
    EXPECT_EQ(TextOf("trea"), "");
}

TEST_F(WidgetLinksTest, TheScreensInfoBarShowsTheHelpOfTheButtonUnderThePointer)
{
    ASSERT_TRUE(Start());
    MakeGame("Help", 2);
    gViewMgr->ShowScreen(kToolbarScreen, 2);
    os::RunLoopFor(50, FrameworkIdleFunc());
    ASSERT_EQ(gViewMgr->fCurrentScreen, kToolbarScreen);
    ASSERT_NE(gInfoBar, nullptr) << "the screen's 'curs' became the info bar";
    EXPECT_EQ(gInfoBar, TViewMgr::FindMainSubview(MakeFourCC("curs")));
    TView* trade = TViewMgr::FindMainSubview(MakeFourCC("trad"));
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->fHelpText, "Board of Trade: the nation's trade offers and bids.")
        << "from the data set";
    const Rect at = trade->GetGlobalFrame();
    os::headless::QueueMouseMove(os::NowMs() + 5, at.left + 5, at.top + 5);
    os::RunLoopFor(50, FrameworkIdleFunc());
    EXPECT_EQ(gInfoBar->GetText(), trade->fHelpText);
    // Leaving the screen takes its info bar with it.
    gViewMgr->ShowScreen(kScreenNone, 0);
    gViewMgr->ShowScreen(kToolbarScreen, 2);
    EXPECT_EQ(gInfoBar, TViewMgr::FindMainSubview(MakeFourCC("curs")));
}

TEST_F(WidgetLinksTest, AButtonsClickSoundGoesToTheSoundPlayer)
{
    ASSERT_TRUE(Start());
    MakeGame("Click", 0);
    gViewMgr->ShowScreen(kToolbarScreen, 0);
    os::RunLoopFor(50, FrameworkIdleFunc());
    TView* okay = TViewMgr::FindMainSubview(MakeFourCC("okay"));
    ASSERT_NE(okay, nullptr);
    const Rect at = okay->GetGlobalFrame();
    os::audio::ClearAudioLog();
    os::headless::QueueClick(os::NowMs() + 5, at.left + 5, at.top + 5);
    os::RunLoopFor(50, FrameworkIdleFunc());
    // The click sound of the data set went into the first buffer of the rotation and played.
    const std::vector<std::string>& log = os::audio::AudioLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("fill ", 0), 0u) << log[0];
    EXPECT_EQ(log[1].substr(0, 5), "play ") << log[1];
}

TEST_F(WidgetLinksTest, EveryGameHasItsAnimatorIdlingAndTheSavedGameKeepsItsRate)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(gAnimator, nullptr) << "no game yet";
    MakeGame("Animator", 0);
    ASSERT_NE(gAnimator, nullptr);
    EXPECT_EQ(gAnimator->GetIdleFrequency(), kAnimatorFrequency);
    const auto& idlers = gKelvoApplication->fIdlers;
    EXPECT_EQ(std::count(idlers.begin(), idlers.end(), gAnimator), 1);
    // The allocator may give the new animator the old one's address, so each is known by its rate.
    gAnimator->SetIdleFrequency(5);
    const size_t idlerCount = idlers.size();
    MakeGame("Another", 0);
    EXPECT_EQ(gAnimator->GetIdleFrequency(), kAnimatorFrequency) << "a fresh animator";
    EXPECT_EQ(std::count(idlers.begin(), idlers.end(), gAnimator), 1);
    EXPECT_EQ(idlers.size(), idlerCount) << "the last game's went with it";

    gAnimator->SetIdleFrequency(7);
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    gAnimator->SetIdleFrequency(kAnimatorFrequency);
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    EXPECT_EQ(gAnimator->GetIdleFrequency(), 7) << "the loaded game has an animator of its own";
    EXPECT_EQ(std::count(idlers.begin(), idlers.end(), gAnimator), 1);
    EXPECT_EQ(MakeSavedGameBytes(), saved) << "the record reads back to the same bytes";

    fApp->ExitInstance(0);
    fApp.reset();
    EXPECT_EQ(gAnimator, nullptr) << "freed with the game";
}

} // namespace
