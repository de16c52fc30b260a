// Fuzz target: arbitrary bytes as a sound effect's wave (a "WAVE" resource or a "<number>.wav" file), read
// and converted to the voices' format as the sound buffers take it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "oslayer/Audio.h"
#include "platform/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    if (WaveLoadMemory(std::span<const uint8_t>(data, size), wave) != kWaveOk) return 0;
    std::vector<int16_t> samples;
    if (ConvertToVoiceFormat(wave, samples) && samples.size() > size_t(os::audio::kVoiceSamples))
        __builtin_trap();
    return 0;
}
