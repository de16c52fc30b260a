// The RIFF WAVE reader and the conversion to the voices' format.
#include "platform/WaveFile.h"

#include "oslayer/Audio.h"
#include "oslayer/Fs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

uint16_t Get16(std::span<const uint8_t> b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

uint32_t Get32(std::span<const uint8_t> b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool TagIs(std::span<const uint8_t> b, size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// A chunk inside the RIFF data: where its bytes start and how many the file really has of them.
struct Chunk {
    size_t fStart = 0;
    uint32_t fSize = 0;  // as its header says
    size_t fPresent = 0; // as many as lie before the end of the RIFF data
};

// Finds the first chunk of that tag in [begin, end); chunk sizes that run past the end stop the search there.
bool FindChunk(std::span<const uint8_t> b, size_t begin, size_t end, const char* tag, Chunk& out)
{
    size_t at = begin;
    while (at <= end && end - at >= 8) {
        const uint32_t size = Get32(b, at + 4);
        const size_t start = at + 8;
        const size_t present = std::min<uint64_t>(size, end - start);
        if (TagIs(b, at, tag)) {
            out = Chunk{start, size, present};
            return true;
        }
        // The next chunk begins after this one's bytes and a pad byte that keeps it at an even place.
        const uint64_t next = uint64_t(start) + size + (size & 1u);
        if (next >= end) return false;
        at = size_t(next);
    }
    return false;
}

} // namespace

int32_t WaveLoadMemory(std::span<const uint8_t> b, WaveData& out)
{
    out = WaveData{};
    if (b.size() < 12 || !TagIs(b, 0, "RIFF") || !TagIs(b, 8, "WAVE")) return kWaveNotWave;
    // The RIFF size is held to the bytes there are.
    const size_t end = size_t(std::min<uint64_t>(uint64_t(Get32(b, 4)) + 8, b.size()));
    if (end < 12) return kWaveNotWave; // a RIFF size too small to hold even its form type

    Chunk fmt;
    if (!FindChunk(b, 12, end, "fmt ", fmt) || fmt.fSize < 16 || fmt.fPresent < 16) return kWaveNotWave;
    WaveData wave;
    WaveFormat& f = wave.fFormat;
    f.fFormatTag = Get16(b, fmt.fStart);
    f.fChannels = Get16(b, fmt.fStart + 2);
    f.fSamplesPerSecond = Get32(b, fmt.fStart + 4);
    f.fAverageBytesPerSecond = Get32(b, fmt.fStart + 8);
    f.fBlockAlign = Get16(b, fmt.fStart + 12);
    f.fBitsPerSample = Get16(b, fmt.fStart + 14);
    if (f.fFormatTag != kWaveFormatPcm) {
        if (fmt.fPresent < 18) return kWaveFormatFailed;
        const uint16_t extra = Get16(b, fmt.fStart + 16);
        if (fmt.fPresent - 18 < extra) return kWaveFormatFailed;
        f.fExtra.assign(b.begin() + ptrdiff_t(fmt.fStart + 18),
                        b.begin() + ptrdiff_t(fmt.fStart + 18 + extra));
    }

    Chunk data;
    if (!FindChunk(b, 12, end, "data", data)) return kWaveDataEnded;
    if (data.fPresent < data.fSize) return kWaveDataEnded;
    try {
        wave.fSamples.assign(b.begin() + ptrdiff_t(data.fStart),
                             b.begin() + ptrdiff_t(data.fStart + data.fSize));
    } catch (const std::bad_alloc&) {
        return kWaveNoMemory;
    }
    out = std::move(wave);
    return kWaveOk;
}

int32_t WaveLoadFile(const std::string& path, WaveData& out)
{
    out = WaveData{};
    std::vector<uint8_t> bytes;
    if (!os::ReadWholeFile(os::ResolvePath(path), bytes, nullptr, kWaveFileLimit)) return kWaveCannotOpen;
    return WaveLoadMemory(bytes, out);
}

bool ConvertToVoiceFormat(const WaveData& wave, std::vector<int16_t>& out, std::string* why)
{
    out.clear();
    const WaveFormat& f = wave.fFormat;
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (f.fFormatTag != kWaveFormatPcm) return refuse("not plain PCM");
    if (f.fBitsPerSample != 8 && f.fBitsPerSample != 16) return refuse("neither 8 nor 16 bits a sample");
    if (f.fChannels < 1 || f.fChannels > 8) return refuse("no channel or more than eight");
    if (f.fSamplesPerSecond < 1000 || f.fSamplesPerSecond > 192000) return refuse("a rate out of range");
    const size_t bytesPerSample = f.fBitsPerSample / 8u;
    const size_t frameBytes = bytesPerSample * f.fChannels;
    const size_t frames = wave.fSamples.size() / frameBytes;

    // Each frame to one 16-bit sample (the channels averaged), then to the voices' rate.
    auto sampleAt = [&](size_t frame) {
        int32_t sum = 0;
        for (size_t c = 0; c < f.fChannels; ++c) {
            const size_t at = frame * frameBytes + c * bytesPerSample;
            if (bytesPerSample == 1)
                sum += (int32_t(wave.fSamples[at]) - 128) * 256; // 8-bit samples are unsigned
            else
                sum += int16_t(uint16_t(wave.fSamples[at] | wave.fSamples[at + 1] << 8));
        }
        return sum / int32_t(f.fChannels);
    };
    const uint32_t rate = f.fSamplesPerSecond;
    // The voices hold at most kVoiceSamples: nothing past that is made.
    const uint64_t wanted =
        std::min<uint64_t>(uint64_t(frames) * os::audio::kSampleRate / rate, os::audio::kVoiceSamples);
    out.reserve(size_t(wanted));
    for (uint64_t k = 0; k < wanted; ++k) {
        // Output sample k lies at input frame k * rate / kSampleRate.
        const uint64_t place = k * rate;
        const size_t i = size_t(place / os::audio::kSampleRate);
        const int64_t part = int64_t(place % os::audio::kSampleRate);
        const int32_t a = sampleAt(i);
        const int32_t b = i + 1 < frames ? sampleAt(i + 1) : a;
        out.push_back(int16_t(a + (int64_t(b) - a) * part / os::audio::kSampleRate));
    }
    if (why) why->clear();
    return true;
}
