// The movie view: while it exists the effects are off, the music has faded and the frame's background is
// palette index 0; afterwards index 95 and the effects on. A press stops the movie and is handled as on any
// picture view. A movie that is not there does not open.
#include "tests/support/FrameworkFixture.h"

#include "framework/UMovieView.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "oslayer/Audio.h"
#include "platform/MainFrm.h"

namespace {

class TPressNotes : public TView {
public:
    std::vector<std::pair<int32_t, TEventHandler*>> fEvents;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        fEvents.push_back({number, source});
        return TView::DoEvent(number, source, event);
    }
};

class MovieViewTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        GetViewMgrGameHooks().fOptionWord = [](int32_t word) { return word == 3 ? 255 : 100; };
        gSoundPlayer = new TSoundPlayer();
        gSoundPlayer->Init(15);
    }
    void TearDown() override
    {
        if (gSoundPlayer) gSoundPlayer->Free();
        GetViewMgrGameHooks().fOptionWord = nullptr;
        os::audio::CloseAudio();
        FrameworkTest::TearDown();
    }
};

TEST_F(MovieViewTest, WhileAMovieViewExistsTheEffectsAreOffAndTheMusicFadesOut)
{
    gSoundPlayer->PlayTrack(2, false);
    ASSERT_EQ(gSoundPlayer->fCurrentTrack, 2);
    ASSERT_EQ(gMainFrame->fBackgroundColor, kFrameTiledBackground);
    auto* notes = new TPressNotes();
    notes->Init(0, fRoot, Point{0, 0}, Point{640, 480});
    auto* movie = new TMovieView();
    movie->Init(notes, Point{200, 100}, Point{284, 232}, 0, 0, -1);
    movie->DoPostCreate(0);
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 0);
    EXPECT_NE(gSoundPlayer->fFadeStart, 0u);
    EXPECT_EQ(gSoundPlayer->fStopAfterFade, 1);
    EXPECT_EQ(gMainFrame->fBackgroundColor, COLORREF(0x01000000));
    ASSERT_NE(movie->fMovieWindow, nullptr);
    EXPECT_FALSE(movie->Open("Movies/open.ogv"));
    // A press on the view stops the movie and goes on as a press on a picture view: it tracks the mouse and
    // sends its event at the release.
    Run(20);
    os::headless::QueueClick(os::NowMs() + 1, 300, 200);
    Run(20);
    EXPECT_EQ(notes->fEvents, (std::vector<std::pair<int32_t, TEventHandler*>>{{kEvtPictureDefault, movie}}));
    movie->Free();
    EXPECT_EQ(gSoundPlayer->fEffectsEnabled, 1);
    EXPECT_EQ(gMainFrame->fBackgroundColor, kFrameTiledBackground);
    // The music is not restarted here.
    EXPECT_EQ(gSoundPlayer->fPendingTrack, 0);
}

} // namespace
