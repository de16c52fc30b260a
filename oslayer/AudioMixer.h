// The mixer behind the audio device: six voices and one music stream summed into the voices' format, each
// voice at its own volume and the music at its own. The SDL back end calls Mix from its audio thread under
// the device's lock; tests call it directly.
#pragma once

#include "oslayer/Audio.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace os::audio {

// A music file decoded on demand, converted to the voices' rate and one channel.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    // Writes up to out.size() samples; fewer (0 at the end) when the stream ends.
    virtual size_t Read(std::span<int16_t> out) = 0;
    // The length in seconds, 0 when it is not known.
    virtual double Seconds() const = 0;
};

// Opens an Ogg Vorbis file; none, with the reason, when it is missing or cannot be decoded.
std::unique_ptr<MusicStream> OpenOggMusic(const std::string& path, std::string* error = nullptr);
// The same from bytes in memory (the fuzz target reads this way).
std::unique_ptr<MusicStream> OpenOggMusicBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);

// Samples already in the voices' format, played once (a movie's sound track).
class SampleStream final : public MusicStream {
public:
    explicit SampleStream(std::vector<int16_t> samples) : fSamples(std::move(samples)) {}
    size_t Read(std::span<int16_t> out) override;
    double Seconds() const override { return double(fSamples.size()) / kSampleRate; }

private:
    std::vector<int16_t> fSamples;
    size_t fAt = 0;
};

// Linear conversion of interleaved 16-bit frames of any rate and channel count to the voices' format (the
// channels averaged). Keeps its position between calls, so a stream converts in pieces.
class RateConverter {
public:
    RateConverter(int fromRate, int channels);
    // Takes the input frames and appends what they give to `out`.
    void Convert(std::span<const int16_t> interleaved, std::vector<int16_t>& out);

private:
    int fFromRate;
    int fChannels;
    uint64_t fPosition = 0; // the next output sample's place in input frames, in 1/kSampleRate units
    int32_t fLast = 0;      // the last input frame (mono), for the step across calls
    bool fHaveLast = false;
};

class AudioMixer {
public:
    AudioMixer();

    void Fill(int voice, std::span<const int16_t> samples);
    void Play(int voice);
    void Stop(int voice);
    void SetVolume(int voice, int32_t volume);
    int32_t Volume(int voice) const { return fVoices[size_t(voice)].fVolume; }
    bool Playing(int voice) const { return fVoices[size_t(voice)].fPlaying; }

    void StartMusic(std::unique_ptr<MusicStream> stream);
    void StopMusic();
    bool MusicPlaying() const { return fMusic != nullptr; }
    void SetMusicVolume(uint16_t volume) { fMusicVolume = volume; }
    uint16_t MusicVolume() const { return fMusicVolume; }

    // A movie's sound, apart from the music (which fades out while a movie plays), at full loudness.
    void StartMovieSound(std::unique_ptr<MusicStream> stream) { fMovieSound = std::move(stream); }
    void StopMovieSound() { fMovieSound.reset(); }
    bool MovieSoundPlaying() const { return fMovieSound != nullptr; }

    // Sums what plays into `out` (silence where nothing does), moving every voice and the music on.
    void Mix(std::span<int16_t> out);

private:
    struct Voice {
        std::vector<int16_t> fSamples = std::vector<int16_t>(kVoiceSamples, 0);
        size_t fPosition = 0;
        bool fPlaying = false;
        int32_t fVolume = 0;
        double fGain = 1.0;
    };
    std::array<Voice, kVoiceCount> fVoices;
    std::unique_ptr<MusicStream> fMusic;
    std::unique_ptr<MusicStream> fMovieSound;
    uint16_t fMusicVolume = 65535;
    std::vector<int16_t> fMusicScratch;
    std::vector<int32_t> fSum;
};

} // namespace os::audio
