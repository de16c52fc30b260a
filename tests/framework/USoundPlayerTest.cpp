// The sound and music player: the effects' buffer rotation and volume law, and the music's pool, order,
// fades and stops, with the headless audio back end's log as what would be heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "oslayer/Audio.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/Window.h"
#include "platform/RunTimeRandom.h"
#include "platform/SoundBuffers.h"
#include "tests/support/OggFixture.h"

namespace {

// A plain wave of the voices' format with n samples.
std::vector<uint8_t> Wave(uint32_t n)
{
    std::vector<uint8_t> b{'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                           't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x22, 0x56, 0,   0,
                           0x44, 0xAC, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t((n * 2) >> (8 * i)));
    b.resize(b.size() + n * 2, 0);
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(riff >> (8 * i));
    return b;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder =
            std::filesystem::temp_directory_path() /
            ("tv-player-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder / "Music");
        fKeptFolder = os::GameFolder();
        os::SetGameFolder(fFolder.string());
        os::StartBackend(os::BackendKind::kHeadless);
        ASSERT_TRUE(os::WriteWholeFile((fFolder / "7000.wav").string(), Wave(100)));
        GetViewMgrGameHooks().fOptionWord = [this](int32_t word) {
            return word == 2 ? fEffectsVolume : word == 3 ? fMusicVolume : 0;
        };
        GetViewMgrGameHooks().fAutoPlayRunning = [this] { return fRunningOff; };
        fPlayer = new TSoundPlayer();
        gSoundPlayer = fPlayer;
        fPlayer->Init(15);
        ResetSoundBufferCounter();
        ResetMusicRand();
        RunTimeSrand(1);
        os::audio::ClearAudioLog();
    }
    void TearDown() override
    {
        if (gSoundPlayer) gSoundPlayer->Free();
        GetViewMgrGameHooks().fOptionWord = nullptr;
        GetViewMgrGameHooks().fAutoPlayRunning = nullptr;
        os::audio::CloseAudio();
        os::StopBackend();
        os::SetGameFolder(fKeptFolder);
        std::filesystem::remove_all(fFolder);
    }
    void WriteTrack(int track, double seconds)
    {
        ASSERT_TRUE(
            testsupport::WriteOggTone(os::ResolvePath(CMusicTracks::TrackPath(track)), 22050, 1, seconds));
    }
    // The lines of the log that start with the prefix.
    static std::vector<std::string> Lines(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : os::audio::AudioLog())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Idle calls of the player as the framework makes them, with the clock moving 15 ticks each and the fade
    // timer's steps in between.
    void Idle(int calls)
    {
        for (int i = 0; i < calls; ++i) {
            for (int t = 0; t < 15; ++t) {
                fClock.Advance(16);
                if (fPlayer->fFadeStart != 0) MusicFadeTimerProc();
            }
            fPlayer->DoIdle(1);
        }
    }

    os::ScopedVirtualClock fClock{160000};
    std::filesystem::path fFolder;
    std::string fKeptFolder;
    TSoundPlayer* fPlayer = nullptr;
    int32_t fEffectsVolume = 100;
    int32_t fMusicVolume = 255;
    bool fRunningOff = false;
};

TEST_F(SoundPlayerTest, TheEffectsVolumeBecomesTheBuffersVolume)
{
    struct Case {
        int32_t volume;
        int32_t buffers;
    };
    for (const Case& c : {Case{100, -1}, Case{75, -9}, Case{50, -99}, Case{0, -9897}, Case{-1, -9999},
                          Case{-500, -9999}, Case{150, 0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(EffectsVolumeToBufferVolume(c.volume), c.buffers);
        os::audio::ClearAudioLog();
        fPlayer->SetSoundVolume(c.volume);
        const std::vector<std::string> set = Lines("volume ");
        ASSERT_EQ(set.size(), 6u); // all six buffers
        EXPECT_EQ(set[5], "volume 5 " + std::to_string(c.buffers));
    }
    // Only while the effects are on.
    fPlayer->SoundOff();
    os::audio::ClearAudioLog();
    fPlayer->SetSoundVolume(50);
    EXPECT_TRUE(Lines("volume ").empty());
}

TEST_F(SoundPlayerTest, SevenSoundsInARowUseBuffersZeroToFiveAndZeroAgain)
{
    for (int i = 0; i < 7; ++i) fPlayer->PlaySoundDefault(7000, 0, 1);
    EXPECT_EQ(Lines("play "), (std::vector<std::string>{"play 0", "play 1", "play 2", "play 3", "play 4",
                                                        "play 5", "play 0"}));
    // Every play reads the sound again.
    EXPECT_EQ(Lines("fill ").size(), 7u);
}

TEST_F(SoundPlayerTest, NoEffectPlaysAtVolumeZeroOrWhileTheEffectsAreOff)
{
    fEffectsVolume = 0;
    fPlayer->PlaySoundDefault(7000, 0, 1);
    fEffectsVolume = 100;
    fPlayer->SoundOff();
    fPlayer->PlaySoundDefault(7000, 0, 1);
    EXPECT_TRUE(Lines("play ").empty());
    // A sound found nowhere plays nothing either; the rotation moves on all the same.
    fPlayer->SoundOn();
    fPlayer->PlaySoundDefault(7777, 0, 1);
    fPlayer->PlaySoundDefault(7000, 0, 1);
    EXPECT_EQ(Lines("play "), std::vector<std::string>{"play 2"});
}

TEST_F(SoundPlayerTest, ATrackAskedForWithFadeWaitsForTheFadeOutThenStartsAtTheMusicVolume)
{
    WriteTrack(2, 30.0);
    WriteTrack(5, 30.0);
    fMusicVolume = 200;
    fPlayer->PlayTrack(2, true); // nothing plays: at once
    EXPECT_EQ(fPlayer->fCurrentTrack, 2);
    EXPECT_EQ(Lines("music ").front().rfind("music " + os::ResolvePath("Music/Track02.ogg"), 0), 0u);
    EXPECT_EQ(os::audio::MusicVolume(), 200 * 256);
    fPlayer->PlayTrack(2, true); // the track already playing: nothing
    EXPECT_EQ(fPlayer->fFadeStart, 0u);

    fPlayer->PlayTrack(5, true);
    EXPECT_EQ(fPlayer->fPendingTrack, 5);
    ASSERT_NE(fPlayer->fFadeStart, 0u);
    // The volume falls one step a tick.
    fClock.Advance(16 * 10);
    EXPECT_TRUE(MusicFadeTimerProc());
    EXPECT_EQ(os::audio::MusicVolume(), 190 * 256);
    fClock.Advance(16 * 200);
    EXPECT_FALSE(MusicFadeTimerProc()); // the fade has ended
    EXPECT_EQ(os::audio::MusicVolume(), 0);
    EXPECT_TRUE(os::audio::MusicPlaying()); // kept for the track that waits
    EXPECT_EQ(fPlayer->fCurrentTrack, 2);
    fPlayer->DoIdle(1);
    EXPECT_EQ(fPlayer->fCurrentTrack, 5);
    EXPECT_EQ(fPlayer->fPendingTrack, 0);
    EXPECT_EQ(os::audio::MusicVolume(), 200 * 256);
    EXPECT_EQ(Lines("music /").back().rfind("music " + os::ResolvePath("Music/Track05.ogg"), 0), 0u);
}

TEST_F(SoundPlayerTest, StopMusicAtOnceEmptiesThePoolAndNothingPlaysUntilTracksAreAdded)
{
    fPlayer->AddTrack(2);
    fPlayer->AddTrack(3);
    fPlayer->PlayRandomTrack();
    ASSERT_NE(fPlayer->fCurrentTrack, 0);
    fPlayer->StopMusic(false);
    EXPECT_EQ(fPlayer->fCurrentTrack, 0);
    EXPECT_TRUE(fPlayer->fPool.empty());
    EXPECT_EQ(fPlayer->fMusicPlaying, 0);
    fPlayer->PlayRandomTrack();
    EXPECT_EQ(fPlayer->fCurrentTrack, 0);
    // A fading stop ends the music once the fade is over, at the next idle call.
    fPlayer->AddTrack(3);
    fPlayer->PlayRandomTrack();
    fPlayer->StopMusic(true);
    EXPECT_EQ(fPlayer->fStopAfterFade, 1);
    Idle(30);
    EXPECT_EQ(fPlayer->fCurrentTrack, 0);
    EXPECT_EQ(fPlayer->fStopAfterFade, 0);
    EXPECT_EQ(fPlayer->fMusicPlaying, 0);
}

TEST_F(SoundPlayerTest, MusicVolumeZeroStartsNothingAndStopsWhatPlaysAtTheNextIdle)
{
    WriteTrack(4, 30.0);
    fPlayer->PlayTrack(4, false);
    ASSERT_TRUE(os::audio::MusicPlaying());
    fMusicVolume = 0;
    fPlayer->PlayTrack(7, false);
    EXPECT_EQ(fPlayer->fCurrentTrack, 4);
    fPlayer->DoIdle(1);
    EXPECT_FALSE(os::audio::MusicPlaying());
    EXPECT_EQ(fPlayer->fMusicPlaying, 0);
    // Nor while turns are run off.
    fMusicVolume = 255;
    fRunningOff = true;
    fPlayer->PlayTrack(7, false);
    EXPECT_EQ(fPlayer->fCurrentTrack, 4);
}

TEST_F(SoundPlayerTest, EachTrackOfThePoolPlaysOnceInRandomOrderBeforeAnyRepeats)
{
    for (int16_t track : {2, 3, 11}) {
        WriteTrack(track, 0.2);
        fPlayer->AddTrack(track);
    }
    // Each track ends soon; the idle poll goes on to the next one (after a fade of the one that ended).
    fPlayer->PlayRandomTrack();
    std::vector<int16_t> played;
    for (int i = 0; i < 400 && played.size() < 9; ++i) {
        for (const std::string& line : Lines("music /")) {
            const size_t at = line.find("/Music/Track");
            if (at != std::string::npos) played.push_back(int16_t(std::stoi(line.substr(at + 12, 2))));
        }
        os::audio::ClearAudioLog();
        Idle(1);
    }
    ASSERT_GE(played.size(), 9u);
    for (size_t round = 0; round < 3; ++round) {
        const std::set<int16_t> three(played.begin() + ptrdiff_t(3 * round),
                                      played.begin() + ptrdiff_t(3 * round + 3));
        EXPECT_EQ(three, (std::set<int16_t>{2, 3, 11})) << "round " << round;
    }
    // The order comes from the game's run-time generator: the same seed, the same order.
    EXPECT_NE(std::vector<int16_t>(played.begin(), played.begin() + 3),
              std::vector<int16_t>(played.begin() + 3, played.begin() + 6))
        << "(a repeat of the same order is possible, but not with the seed of this test)";
}

TEST_F(SoundPlayerTest, PlayOnlyTrackMakesThePoolThatOneTrack)
{
    for (int16_t track : {2, 3}) fPlayer->AddTrack(track);
    fPlayer->PlayRandomTrack();
    fPlayer->PlayOnlyTrack(4, true);
    EXPECT_EQ(fPlayer->fPool, std::vector<int16_t>{4});
    EXPECT_EQ(fPlayer->fUnplayed, std::vector<int16_t>{4});
    EXPECT_EQ(fPlayer->fPendingTrack, 4);
    Idle(30);
    EXPECT_EQ(fPlayer->fCurrentTrack, 4);
}

} // namespace
