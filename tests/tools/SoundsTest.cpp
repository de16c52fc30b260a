// The data set's synthesised sound effects: one for every sound number the game plays, each a wave the
// voices take as it stands, short, not silent, and the same bytes on every build.
#include "tools/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "oslayer/Audio.h"
#include "platform/WaveFile.h"

namespace {

TEST(SoundsTest, EverySoundTheGamePlaysIsThereInTheVoicesFormat)
{
    const std::vector<tools::SynthesisedSound> sounds = tools::SynthesiseSounds();
    std::set<uint32_t> numbers;
    for (const tools::SynthesisedSound& s : sounds) {
        SCOPED_TRACE(s.fNumber);
        EXPECT_TRUE(numbers.insert(s.fNumber).second) << "made twice";
        WaveData wave;
        ASSERT_EQ(WaveLoadMemory(s.fWave, wave), kWaveOk);
        EXPECT_EQ(wave.fFormat.fFormatTag, kWaveFormatPcm);
        EXPECT_EQ(wave.fFormat.fChannels, os::audio::kChannels);
        EXPECT_EQ(wave.fFormat.fSamplesPerSecond, uint32_t(os::audio::kSampleRate));
        EXPECT_EQ(wave.fFormat.fBitsPerSample, os::audio::kBitsPerSample);
        std::vector<int16_t> samples;
        ASSERT_TRUE(ConvertToVoiceFormat(wave, samples));
        EXPECT_EQ(samples.size() * 2, wave.fSamples.size()) << "kept as it stands";
        EXPECT_LT(samples.size(), size_t(os::audio::kSampleRate)) << "under a second";
        const int16_t loudest = *std::max_element(samples.begin(), samples.end(),
                                                  [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(loudest), 3000);
        EXPECT_LT(std::abs(samples.back()), 200) << "ends without a click";
    }
    // The numbers the game's code and screens play.
    for (uint32_t n : {3000u, 3005u, 3014u, 3035u, 3010u, 3015u, 3019u, 3020u, 3021u, 3022u, 3023u, 3024u, 3026u,
                       3027u, 3029u, 3030u, 3031u, 3033u, 4000u, 5000u, 5102u, 5103u, 5104u, 5106u, 5300u, 7000u,
                       7002u, 7003u, 7004u, 7005u, 7006u, 8001u, 8002u, 8003u, 8004u, 9000u, 9001u, 9002u, 9003u,
                       9004u, 9006u, 9007u, 9013u, 9016u, 9017u, 15000u, 15001u, 15002u, 15003u, 15004u, 15005u,
                       15014u, 15015u, 15022u, 17001u})
        EXPECT_TRUE(numbers.count(n)) << n;
    // The same bytes every time.
    const std::vector<tools::SynthesisedSound> again = tools::SynthesiseSounds();
    ASSERT_EQ(again.size(), sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(again[i].fWave, sounds[i].fWave) << sounds[i].fNumber;
}

} // namespace
