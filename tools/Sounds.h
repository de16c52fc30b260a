// The sound effects of the default data set, made by the builder itself: short waves in the voices' format
// (PCM, one channel, 22050 samples a second, 16 bits) for every sound number the game plays, the same bytes
// on every build.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

struct SynthesisedSound {
    uint32_t fNumber = 0;
    std::vector<uint8_t> fWave; // a whole RIFF WAVE file
};

// Every sound number the game plays, in rising order, each with its wave.
std::vector<SynthesisedSound> SynthesiseSounds();

// A RIFF WAVE file of the samples in the voices' format.
std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& samples);

} // namespace tools
