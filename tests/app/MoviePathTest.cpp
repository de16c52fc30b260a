// The movie path of the running program: the opening's screen holds a movie view, which turns the effects
// off; the asset manager has it play "Movies/open.ogv" in the view's rectangle, and when the movie ends (or
// cannot open, or a click or a key stops it) the view manager gives the sound back and moves on.
#include "GameFolderFixture.h"
#include "tests/support/MovieFixture.h"
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/McAppUI.h"
#include "framework/UMovieView.h"
#include "framework/USoundPlayer.h"
#include "framework/UUtilities.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "oslayer/Audio.h"
#include "oslayer/MovieSound.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/FrameOverlay.h"
#include "oslayer/MoviePlayer.h"
#include "oslayer/WindowKeys.h"
#include "platform/MainFrm.h"
#include "platform/WAssetMgr.h"

#include <fstream>

namespace {

class MoviePathTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    std::unique_ptr<CGameApp> fApp;
};

TEST_F(MoviePathTest, AMovieThatCannotOpenEndsAtOnceAndGivesTheSoundBack)
{
    os::MakeDirectories(fGame + "/Movies");
    std::ofstream(fGame + "/Movies/open.ogv") << "RIFF....AVI LIST";
    os::video::ClearMovieLog();
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
    ASSERT_TRUE(fApp->InitInstance());
    // The opening's movie cannot open: it ends at once on the start menu and gives the sound back.
    os::RunLoopFor(1000, FrameworkIdleFunc());
    ASSERT_FALSE(os::video::MovieLog().empty());
    EXPECT_FALSE(os::video::MovieLog().front().fOpened);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    EXPECT_EQ(FindMainSubview(MakeFourCC("movi")), nullptr);
    EXPECT_EQ(gViewMgr->fMoviePlaying, 0);
    EXPECT_EQ(gViewMgr->fMovieView, nullptr);
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 1);
}

// The opening plays to its end in the movie view's rectangle, then the start menu follows; played again,
// a click on it, or a key, stops it at once.
TEST_F(MoviePathTest, TheOpeningPlaysInTheMovieViewAndAClickOrAKeyStopsIt)
{
    os::MakeDirectories(fGame + "/Movies");
    ASSERT_TRUE(testsupport::WriteTestMovie(fGame + "/Movies/open.ogv", testsupport::TestMovie{284, 232, 10, 20, 2.0}));
    os::video::ClearMovieLog();
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
    ASSERT_TRUE(fApp->InitInstance());
    os::RunLoopFor(500, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMovie);
    EXPECT_EQ(gViewMgr->fMoviePlaying, 2);
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 0);
    const os::FrameOverlay* picture = os::CurrentFrameOverlay();
    ASSERT_NE(picture, nullptr);
    // The movie view's rectangle (200, 100, 284 x 232) of the movie screen.
    EXPECT_EQ(picture->fLeft, 200);
    EXPECT_EQ(picture->fTop, 100);
    EXPECT_TRUE(os::audio::MovieSoundPlaying());
    os::RunLoopFor(2000, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 1);
    EXPECT_EQ(os::CurrentFrameOverlay(), nullptr) << "the picture left with the movie's screen";
    ASSERT_EQ(os::video::MovieLog().size(), 1u);
    EXPECT_TRUE(os::video::MovieLog().front().fOpened);
    EXPECT_EQ(os::video::MovieLog().front().fFramesShown, 20u);
    EXPECT_TRUE(os::video::MovieLog().front().fFinished);

    // Shown again, the opening stops on a click, then on a key.
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click" : "a key");
        gViewMgr->ShowScreen(kScreenMovie, 0);
        os::RunLoopFor(300, FrameworkIdleFunc());
        ASSERT_EQ(gViewMgr->fMoviePlaying, 2);
        if (click)
            os::headless::QueueClick(os::NowMs() + 1, 340, 210);
        else
            os::headless::QueueKey(os::NowMs() + 1, os::VK_SPACE);
        os::RunLoopFor(100, FrameworkIdleFunc());
        EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
        EXPECT_FALSE(os::audio::MovieSoundPlaying());
        EXPECT_FALSE(os::video::MovieLog().back().fFinished);
        EXPECT_LT(os::video::MovieLog().back().fFramesShown, 20u);
    }
}

} // namespace
