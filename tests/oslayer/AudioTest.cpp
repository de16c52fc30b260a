// The audio of the stand-in layer: the mixer's voices and volume law, the rate conversion, the Ogg Vorbis
// music stream and the headless back end's log and timing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "oslayer/Audio.h"
#include "oslayer/AudioMixer.h"
#include "oslayer/Clock.h"
#include "oslayer/Window.h"
#include "tests/support/OggFixture.h"

namespace {

using namespace os::audio;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::StartBackend(os::BackendKind::kHeadless);
        ASSERT_EQ(OpenAudio(), AudioKind::kHeadless);
        ClearAudioLog();
        fFolder =
            std::filesystem::temp_directory_path() /
            ("tv-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override
    {
        CloseAudio();
        os::StopBackend();
        std::filesystem::remove_all(fFolder);
    }
    std::filesystem::path fFolder;
};

TEST(AudioMixerTest, TheVolumeLawIsTenToTheVolumeOverTwoThousand)
{
    struct Case {
        int32_t volume;
        double gain;
    };
    for (const Case& c : {Case{0, 1.0}, Case{-2000, 0.1}, Case{-600, 0.501187}, Case{-10000, 1e-5},
                          Case{-20000, 1e-5}, Case{500, 1.0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(GainOfVolume(c.volume), c.gain, c.gain * 1e-5);
    }
}

TEST(AudioMixerTest, AVoiceHoldsItsSamplesThenSilenceAndPlaysOnceAtItsVolume)
{
    AudioMixer mixer;
    // A 1000-byte wave: 500 samples, the rest of the voice silent.
    const std::vector<int16_t> wave(500, 10000);
    mixer.Fill(2, wave);
    mixer.SetVolume(2, -2000); // a tenth
    mixer.Play(2);
    std::vector<int16_t> out(1000);
    mixer.Mix(out);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[499], 1000);
    EXPECT_EQ(out[500], 0);
    EXPECT_TRUE(mixer.Playing(2));
    // The voice plays its whole buffer once and then stops.
    std::vector<int16_t> rest(static_cast<size_t>(kVoiceSamples));
    mixer.Mix(rest);
    EXPECT_FALSE(mixer.Playing(2));
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](int16_t s) { return s == 0; }));
}

TEST(AudioMixerTest, VoicesSumAndClipAndAWaveLongerThanAVoiceIsCut)
{
    AudioMixer mixer;
    mixer.Fill(0, std::vector<int16_t>(10, 30000));
    mixer.Fill(1, std::vector<int16_t>(10, 30000));
    mixer.Fill(3, std::vector<int16_t>(size_t(kVoiceSamples) + 100, 7));
    for (int v : {0, 1, 3}) mixer.Play(v);
    std::vector<int16_t> out(10);
    mixer.Mix(out);
    EXPECT_EQ(out[0], 32767); // 30000 + 30000 + 7, clipped
    std::vector<int16_t> all(static_cast<size_t>(kVoiceSamples));
    mixer.Mix(all);
    EXPECT_EQ(all[size_t(kVoiceSamples) - 11], 7);
    EXPECT_EQ(all[size_t(kVoiceSamples) - 10], 0); // only kVoiceSamples were kept
}

TEST(RateConverterTest, FramesOfAnyRateAndChannelsBecomeTheVoicesFormat)
{
    // 44100 a second, two channels (left 100, right 300): half as many samples, the channels averaged.
    RateConverter stereo(44100, 2);
    std::vector<int16_t> in;
    for (int i = 0; i < 1000; ++i) {
        in.push_back(100);
        in.push_back(300);
    }
    std::vector<int16_t> out;
    stereo.Convert(in, out);
    EXPECT_NEAR(double(out.size()), 500.0, 1.0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 200; }));
    // 11025 a second: each input frame gives two samples, the second between the first and the next; the
    // conversion goes on across calls.
    RateConverter slow(11025, 1);
    std::vector<int16_t> up;
    slow.Convert(std::vector<int16_t>{0, 100}, up);
    slow.Convert(std::vector<int16_t>{200}, up);
    EXPECT_EQ(up, (std::vector<int16_t>{0, 50, 100, 150}));
}

TEST_F(AudioTest, AnOggFileDecodesToTheVoicesFormat)
{
    const std::string path = (fFolder / "tone.ogg").string();
    ASSERT_TRUE(testsupport::WriteOggTone(path, 44100, 2, 1.0));
    std::string error;
    std::unique_ptr<MusicStream> music = OpenOggMusic(path, &error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_NEAR(music->Seconds(), 1.0, 0.01);
    std::vector<int16_t> samples(size_t(kSampleRate) * 2);
    const size_t got = music->Read(samples);
    EXPECT_NEAR(double(got), double(kSampleRate), kSampleRate * 0.01); // one second at 22050
    int16_t loudest = 0;
    for (size_t i = 0; i < got; ++i) loudest = std::max<int16_t>(loudest, int16_t(std::abs(samples[i])));
    EXPECT_GT(loudest, 12000); // the tone at half of full scale
    EXPECT_EQ(music->Read(samples), 0u);
}

TEST_F(AudioTest, WhatIsNotOggIsRefusedAndPlaysNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"missing", ""}, Case{"text", "not music at all"},
                          Case{"riff", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (fFolder / c.name).string();
        if (!c.bytes.empty() || std::string(c.name) != "missing") {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        EXPECT_EQ(OpenOggMusic(path), nullptr);
        EXPECT_FALSE(PlayMusic(path));
        EXPECT_FALSE(MusicPlaying());
        EXPECT_EQ(AudioLog().back(), "music refused " + path);
    }
}

TEST_F(AudioTest, TheHeadlessBackEndLogsWhatWouldPlayAndTimesItByTheClock)
{
    os::ScopedVirtualClock clock(1000);
    const std::string path = (fFolder / "track.ogg").string();
    ASSERT_TRUE(testsupport::WriteOggTone(path, 22050, 1, 2.0));
    EXPECT_TRUE(FillVoice(4, std::vector<int16_t>(1000, 1)));
    EXPECT_TRUE(PlayVoice(4));
    EXPECT_TRUE(SetVoiceVolume(4, -20000));
    EXPECT_EQ(VoiceVolume(4), kSilentVolume);
    EXPECT_FALSE(FillVoice(6, std::vector<int16_t>(1, 1)));
    EXPECT_TRUE(PlayMusic(path));
    SetMusicVolume(128 * 256);
    EXPECT_EQ(AudioLog(), (std::vector<std::string>{"fill 4 1000", "play 4", "volume 4 -10000",
                                                    "music " + path + " 2.00", "music volume 32768"}));
    // A voice sounds for its whole buffer (about 5 seconds), the music for its length.
    EXPECT_TRUE(VoicePlaying(4));
    EXPECT_TRUE(MusicPlaying());
    clock.Advance(2100);
    EXPECT_TRUE(VoicePlaying(4));
    EXPECT_FALSE(MusicPlaying());
    clock.Advance(3000);
    EXPECT_FALSE(VoicePlaying(4));
    // Closed, nothing plays and nothing is taken.
    CloseAudio();
    EXPECT_FALSE(PlayVoice(0));
    EXPECT_FALSE(PlayMusic(path));
}

} // namespace
