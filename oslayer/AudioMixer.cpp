// The mixer, the rate converter and the Ogg Vorbis music stream (libvorbisfile).
#include "oslayer/AudioMixer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace os::audio {

// The volume counts hundredths of a decibel, so 2000 units are a factor of ten in amplitude: 0
// gives a gain of 1.0, and -2000 gives 10^-1 = 0.1. Values above 0 are clamped, so a gain never
// amplifies.
double GainOfVolume(int32_t volume)
{
    volume = std::clamp(volume, kSilentVolume, 0);
    return std::pow(10.0, double(volume) / 2000.0);
}

// ---- Rate conversion ----

RateConverter::RateConverter(int fromRate, int channels)
    : fFromRate(std::max(1, fromRate)), fChannels(std::max(1, channels))
{
}

void RateConverter::Convert(std::span<const int16_t> interleaved, std::vector<int16_t>& out)
{
    // Samples past the last whole frame are dropped, not kept for the next call, so callers should
    // pass whole frames.
    const size_t frames = interleaved.size() / size_t(fChannels);
    for (size_t f = 0; f < frames; ++f) {
        int32_t sum = 0;
        for (int c = 0; c < fChannels; ++c) sum += interleaved[f * size_t(fChannels) + size_t(c)];
        const int32_t next = sum / fChannels;
        // The very first frame only becomes the left end of the first step. Output starts with the
        // second frame, so a stream of a single frame gives nothing.
        if (!fHaveLast) {
            fLast = next;
            fHaveLast = true;
            continue;
        }
        // Output sample times fall every fFromRate / kSampleRate input frames; fPosition is the next one's
        // distance past the last input frame, in 1/kSampleRate of a frame.
        while (fPosition < uint64_t(kSampleRate)) {
            // fPosition is below kSampleRate here, so the value lies between the two frames and
            // fits 16 bits. Input at half of kSampleRate gives two samples a frame, at fractions 0
            // and 1/2; input at twice kSampleRate gives one sample for every second frame.
            const int64_t value = fLast + (int64_t(next) - fLast) * int64_t(fPosition) / kSampleRate;
            out.push_back(int16_t(value));
            fPosition += uint64_t(fFromRate);
        }
        // What is left carries into the next frame or the next call, so pieces join without a jump
        // in timing.
        fPosition -= uint64_t(kSampleRate);
        fLast = next;
    }
}

// ---- Ogg Vorbis ----

namespace {

// Decodes through libvorbisfile into fPending by way of fConverter, and Read hands the samples on
// from there. One of the open calls must succeed before Read is used.
class OggMusic final : public MusicStream {
public:
    ~OggMusic() override
    {
        if (fOpen) ov_clear(&fFile);
    }

    bool Open(const std::string& path, std::string* error)
    {
        return Opened(ov_fopen(path.c_str(), &fFile), error);
    }

    // Reads from bytes in memory through the library's callbacks.
    bool OpenBytes(std::vector<uint8_t> bytes, std::string* error)
    {
        // The bytes must be in place before the open call, which already reads through the
        // callbacks. The library keeps `this` as its source, so the object must not move
        // afterwards. There is no close callback because the vector owns the data.
        fBytes = std::move(bytes);
        const ov_callbacks callbacks{&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
        return Opened(ov_open_callbacks(this, &fFile, nullptr, 0, callbacks), error);
    }

    bool Opened(int result, std::string* error)
    {
        if (result != 0) {
            if (error)
                *error = result == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : "cannot be opened or read";
            return false;
        }
        // Set before the checks below, so that the destructor clears the file even when they
        // refuse the stream. After a failed open there is nothing to clear.
        fOpen = true;
        const vorbis_info* info = ov_info(&fFile, -1);
        if (!info || info->channels < 1 || info->rate < 1) {
            if (error) *error = "no audio in the stream";
            return false;
        }
        // The library returns a negative number when the total cannot be told, as for a source
        // that cannot seek; the length is then 0.
        const ogg_int64_t frames = ov_pcm_total(&fFile, -1);
        fSeconds = frames > 0 ? double(frames) / double(info->rate) : 0.0;
        return true;
    }

    // Loops until `out` is full or the stream ends, because one decoded block rarely matches the
    // request. AudioMixer::Mix takes a short count as the end of the track, so a short count must
    // not be returned earlier.
    size_t Read(std::span<int16_t> out) override
    {
        size_t written = 0;
        while (written < out.size()) {
            if (fPendingAt < fPending.size()) {
                const size_t n = std::min(out.size() - written, fPending.size() - fPendingAt);
                std::copy_n(fPending.begin() + ptrdiff_t(fPendingAt), n, out.begin() + ptrdiff_t(written));
                written += n;
                fPendingAt += n;
                continue;
            }
            if (fEnded) break;
            fPending.clear();
            fPendingAt = 0;
            char bytes[8192];
            int section = 0;
            const long got = ov_read(&fFile, bytes, sizeof bytes, 0, 2, 1, &section);
            // OV_HOLE is negative too, so it must be tested before the check that ends the stream.
            if (got == OV_HOLE) continue; // a gap in the data: go on after it
            if (got <= 0) {
                fEnded = true;
                break;
            }
            // A chained stream may change its rate or channels at a new section.
            const vorbis_info* info = ov_info(&fFile, section);
            if (!info || info->channels < 1 || info->rate < 1) {
                fEnded = true;
                break;
            }
            if (!fConverter || info->rate != fRate || info->channels != fChannelCount) {
                fRate = int(info->rate);
                fChannelCount = info->channels;
                fConverter = std::make_unique<RateConverter>(fRate, fChannelCount);
            }
            const size_t samples = size_t(got) / 2;
            std::vector<int16_t> input(samples);
            // The bytes are joined low byte first, as ov_read was asked to write them, whatever
            // the host's order: 0x34, 0x12 becomes 0x1234.
            for (size_t i = 0; i < samples; ++i)
                input[i] =
                    int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
            fConverter->Convert(input, fPending);
        }
        return written;
    }

    double Seconds() const override { return fSeconds; }

private:
    // Follows fread: it counts whole items, so with 10 bytes left and a size of 4 it returns 2 and
    // moves on 8 bytes.
    static size_t MemoryRead(void* to, size_t size, size_t count, void* source)
    {
        auto* self = static_cast<OggMusic*>(source);
        if (size == 0) return 0;
        const size_t n = std::min(count, (self->fBytes.size() - self->fAt) / size);
        std::copy_n(self->fBytes.data() + self->fAt, n * size, static_cast<uint8_t*>(to));
        self->fAt += n * size;
        return n;
    }
    static int MemorySeek(void* source, ogg_int64_t offset, int whence)
    {
        auto* self = static_cast<OggMusic*>(source);
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(self->fAt) : int64_t(self->fBytes.size());
        const int64_t to = base + offset;
        // The end itself is a valid place. Keeping fAt within the size is what stops the
        // subtraction in MemoryRead from wrapping.
        if (to < 0 || to > int64_t(self->fBytes.size())) return -1;
        self->fAt = size_t(to);
        return 0;
    }
    static long MemoryTell(void* source) { return long(static_cast<OggMusic*>(source)->fAt); }

    std::vector<uint8_t> fBytes; // the file, when read from memory
    size_t fAt = 0;
    OggVorbis_File fFile{};
    bool fOpen = false;
    bool fEnded = false;
    double fSeconds = 0.0;
    int fRate = 0;
    int fChannelCount = 0;
    std::unique_ptr<RateConverter> fConverter;
    std::vector<int16_t> fPending;
    size_t fPendingAt = 0;
};

} // namespace

std::unique_ptr<MusicStream> OpenOggMusic(const std::string& path, std::string* error)
{
    auto music = std::make_unique<OggMusic>();
    if (!music->Open(path, error)) return nullptr;
    return music;
}

std::unique_ptr<MusicStream> OpenOggMusicBytes(std::vector<uint8_t> bytes, std::string* error)
{
    auto music = std::make_unique<OggMusic>();
    if (!music->OpenBytes(std::move(bytes), error)) return nullptr;
    return music;
}

size_t SampleStream::Read(std::span<int16_t> out)
{
    const size_t n = std::min(out.size(), fSamples.size() - fAt);
    std::copy_n(fSamples.begin() + ptrdiff_t(fAt), n, out.begin());
    fAt += n;
    return n;
}

// ---- The mixer ----

AudioMixer::AudioMixer() = default;

// Stops the voice and leaves its buffer length unchanged: longer input is cut, shorter input is
// followed by silence. Play must be called to hear it.
void AudioMixer::Fill(int voice, std::span<const int16_t> samples)
{
    Voice& v = fVoices[size_t(voice)];
    v.fPlaying = false;
    const size_t n = std::min(samples.size(), v.fSamples.size());
    std::copy_n(samples.begin(), n, v.fSamples.begin());
    std::fill(v.fSamples.begin() + ptrdiff_t(n), v.fSamples.end(), int16_t(0));
}

void AudioMixer::Play(int voice)
{
    Voice& v = fVoices[size_t(voice)];
    v.fPosition = 0;
    v.fPlaying = true;
}

// The position stays, but Play rewinds, so a stopped voice starts over rather than resuming.
void AudioMixer::Stop(int voice)
{
    fVoices[size_t(voice)].fPlaying = false;
}

void AudioMixer::SetVolume(int voice, int32_t volume)
{
    Voice& v = fVoices[size_t(voice)];
    v.fVolume = std::clamp(volume, kSilentVolume, 0);
    // Worked out once here so that Mix only multiplies per sample.
    v.fGain = GainOfVolume(v.fVolume);
}

void AudioMixer::StartMusic(std::unique_ptr<MusicStream> stream)
{
    fMusic = std::move(stream);
}

void AudioMixer::StopMusic()
{
    fMusic.reset();
}

void AudioMixer::Mix(std::span<int16_t> out)
{
    // Sums are kept in 32 bits and clamped only at the end, so loud voices can cancel: 30000 +
    // 10000 - 20000 gives 20000.
    fSum.assign(out.size(), 0);
    for (Voice& v : fVoices) {
        if (!v.fPlaying) continue;
        const size_t n = std::min(out.size(), v.fSamples.size() - v.fPosition);
        for (size_t i = 0; i < n; ++i)
            fSum[i] += int32_t(std::lround(double(v.fSamples[v.fPosition + i]) * v.fGain));
        v.fPosition += n;
        if (v.fPosition >= v.fSamples.size()) v.fPlaying = false;
    }
    if (fMusic) {
        fMusicScratch.resize(out.size());
        const size_t n = fMusic->Read(fMusicScratch);
        // A music volume of 65535 leaves samples unchanged; 32768 turns 10000 into 5000.
        for (size_t i = 0; i < n; ++i) fSum[i] += int32_t(int64_t(fMusicScratch[i]) * fMusicVolume / 65535);
        // A track that ends exactly at the buffer's end is released by the next call, which reads
        // 0 samples.
        if (n < out.size()) fMusic.reset(); // the track has ended
    }
    if (fMovieSound) {
        fMusicScratch.resize(out.size());
        const size_t n = fMovieSound->Read(fMusicScratch);
        for (size_t i = 0; i < n; ++i) fSum[i] += fMusicScratch[i];
        if (n < out.size()) fMovieSound.reset();
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(std::clamp(fSum[i], -32768, 32767));
}

} // namespace os::audio
