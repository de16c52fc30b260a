// The running program's sound: headless, a button's click and the game's sounds go to the silent back end's
// log; under a real display with SDL's dummy audio driver the game starts on SDL's audio and plays its
// effects, a track of its music and a movie's sound track without error (a child process, as the SDL trace
// test runs SDL).
#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Audio.h"
#include "oslayer/MoviePlayer.h"
#include "oslayer/MovieSound.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/OggFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int16_t kPlainScreen = 7777;
constexpr os::TargetId kMovieParent = 0x7FFF7A71;
constexpr uint32_t kMovieNotify = 0x400 + 201;

// A screen of one picture, to leave the opening's movie screen for.
const TemplateFamily& PlainScreen()
{
    static const TemplateFamily family({ViewTemplate{kPlainScreen, {[] {
                                                         PaneSpec p;
                                                         p.fClass = "TPicture";
                                                         p.fTag = MakeFourCC("pict");
                                                         p.fIdentifier = MakeFourCC("main");
                                                         p.fWidth = 640;
                                                         p.fHeight = 480;
                                                         p.fPicture = 4599;
                                                         return p;
                                                     }()}}});
    return family;
}

class SoundUnderSdlTest : public GameFolderTest {
protected:
    // The music player's track 2 and a movie with a sound track, in the test's game folder.
    void SetUp() override
    {
        GameFolderTest::SetUp();
        std::filesystem::create_directories(fGame + "/Music");
        ASSERT_TRUE(testsupport::WriteOggTone(fGame + "/Music/Track02.ogg", 22050, 1, 3.0));
        fMovie = fGame + "/sound.ogv";
        // Two seconds: a loaded machine may take tenths of a second from the start to the check, and the
        // mixer lets go of a sound it has played to its end.
        ASSERT_TRUE(testsupport::WriteTestMovie(fMovie, testsupport::TestMovie{32, 32, 10, 20, 2.0}));
    }

    // Starts the game on the back end asked for, plays three of its sounds, a track of its music and the
    // movie's sound; "ok" or what went wrong.
    static std::string PlayEffects(os::BackendKind backend, os::audio::AudioKind wantedAudio, const std::string& movie)
    {
        os::StopBackend();
        if (os::StartBackend(backend) != backend) return "skip";
        auto app = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!app->InitInstance()) return "the game did not start";
        gViewFactory->AddBuilder(
            [](CHostWindow* host, int32_t number) { return PlainScreen().Build(host, number); });
        os::RunLoopFor(1000, FrameworkIdleFunc());
        std::string report;
        if (os::audio::CurrentAudio() != wantedAudio)
            report += "audio back end " + std::to_string(int(os::audio::CurrentAudio())) + "; ";
        if (!gSoundPlayer || !gSoundPlayer->fSoundAvailable) report += "no sound; ";
        // The opening's movie turns the effects off while it shows; it cannot open here, so it ends at once
        // on the start menu and gives them back.
        if (!gViewMgr || gViewMgr->fCurrentScreen != kScreenStartMenu) report += "not on the start menu; ";
        if (gSoundPlayer && !gSoundPlayer->fEffectsEnabled) report += "effects off after the movie; ";
        if (gViewMgr) gViewMgr->ShowScreen(kPlainScreen, 0);
        if (gSoundPlayer && !gSoundPlayer->fEffectsEnabled) report += "effects off; ";
        os::audio::ClearAudioLog();
        ResetSoundBufferCounter();
        for (int32_t sound : {7000, 3020, 9001}) gSoundPlayer->PlaySoundDefault(sound, 0, 1);
        if (!os::audio::VoicePlaying(2)) report += "the third sound is not playing; ";
        os::RunLoopFor(200, FrameworkIdleFunc());
        int plays = 0;
        for (const std::string& line : os::audio::AudioLog()) plays += line.rfind("play ", 0) == 0;
        if (plays != 3) report += std::to_string(plays) + " plays; ";
        gSoundPlayer->PlayTrack(2, false);
        if (!os::audio::MusicPlaying()) report += "no music; ";
        {
            os::video::MoviePlayer player(kMovieParent, kMovieNotify);
            if (!player.Open(movie, os::IntRect{0, 0, 640, 480}) || !player.Play())
                report += "the movie did not play; ";
            else if (!os::audio::MovieSoundPlaying())
                report += "the movie is silent; ";
            os::RunLoopFor(2600, FrameworkIdleFunc());
            if (player.IsPlaying()) report += "the movie did not end; ";
        }
        app->ExitInstance(0);
        app.reset();
        return report.empty() ? "ok" : report;
    }

    std::string fMovie;
};

TEST_F(SoundUnderSdlTest, HeadlessTheGamesEffectsGoToTheSilentBackEnd)
{
    EXPECT_EQ(PlayEffects(os::BackendKind::kHeadless, os::audio::AudioKind::kHeadless, fMovie), "ok");
}

TEST_F(SoundUnderSdlTest, UnderARealDisplayWithDummyAudioTheGamePlaysItsEffects)
{
    const auto sdlReport = [this] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string report = PlayEffects(os::BackendKind::kSdl, os::audio::AudioKind::kSdl, fMovie);
        return report == "ok" ? std::string("same") : report;
    };
    TV_EXPECT_SAME_UNDER_SDL(sdlReport);
}

} // namespace
