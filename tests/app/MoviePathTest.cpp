// The movie path of the running program: the opening's screen holds a movie view, which turns the effects
// off; asked to play a movie, the asset manager finds that it cannot open (this build has no video
// decoder, even with the file there) and the view manager gives the sound back and moves on.
#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/McAppUI.h"
#include "framework/UMovieView.h"
#include "framework/USoundPlayer.h"
#include "framework/UUtilities.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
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
    std::ofstream(fGame + "/Movies/open.avi") << "RIFF....AVI LIST";
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
    ASSERT_TRUE(fApp->InitInstance());
    // The opening's movie cannot open: it ends at once on the start menu and gives the sound back.
    os::RunLoopFor(1000, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    EXPECT_EQ(FindMainSubview(MakeFourCC("movi")), nullptr);
    EXPECT_EQ(gViewMgr->fMoviePlaying, 0);
    EXPECT_EQ(gViewMgr->fMovieView, nullptr);
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 1);
}

} // namespace
