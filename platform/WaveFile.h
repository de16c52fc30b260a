// The RIFF WAVE reader of the sound effects: the format block and the sample bytes of a file or of a block of
// memory (a "WAVE" resource), every chunk size held to the bytes there are; and the conversion of what was
// read to the voices' format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Result codes; callers test only for kWaveOk.
constexpr int32_t kWaveOk = 0;
constexpr int32_t kWaveNoMemory = 0xE000;
constexpr int32_t kWaveCannotOpen = 0xE100;
constexpr int32_t kWaveNotWave = 0xE101;      // no RIFF "WAVE" form, or a format chunk short or cut off
constexpr int32_t kWaveFormatFailed = 0xE102; // the format's extra bytes cannot be read
constexpr int32_t kWaveDataEnded = 0xE103;    // no data chunk, or one that runs past the end

constexpr uint16_t kWaveFormatPcm = 1;
// A file larger than this is refused before it is read: the largest sound a voice can take, with room for
// the other chunks and for formats that convert down to it.
constexpr uint64_t kWaveFileLimit = 64u * 1024u * 1024u;

struct WaveFormat {
    uint16_t fFormatTag = 0;
    uint16_t fChannels = 0;
    uint32_t fSamplesPerSecond = 0;
    uint32_t fAverageBytesPerSecond = 0;
    uint16_t fBlockAlign = 0;
    uint16_t fBitsPerSample = 0;
    std::vector<uint8_t> fExtra; // the extra bytes of a format other than PCM
};

struct WaveData {
    WaveFormat fFormat;
    std::vector<uint8_t> fSamples;
};

// Reads the wave held in memory; on failure `out` is left empty.
int32_t WaveLoadMemory(std::span<const uint8_t> bytes, WaveData& out);
// Reads the wave file (the path as the game names it, taken from the game folder).
int32_t WaveLoadFile(const std::string& path, WaveData& out);

// The samples as the voices play them (PCM, one channel, 22050 a second, 16 bits). Formats that are plain
// PCM of 8 or 16 bits, any rate and one to eight channels are converted; anything else is refused (false,
// with the reason), never played as it stands.
bool ConvertToVoiceFormat(const WaveData& wave, std::vector<int16_t>& out, std::string* why = nullptr);
