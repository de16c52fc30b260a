// Sound out of the host: six voices of short effects, mixed in one format (22050 samples a second, one
// channel, 16 bits), and one music stream decoded from an Ogg Vorbis file. Behind it the SDL2 audio device,
// or a silent headless back end that keeps a log of what would play (tests read it).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace os::audio {

constexpr int kVoiceCount = 6;
constexpr int kSampleRate = 22050;
constexpr int kChannels = 1;
constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSecond = kSampleRate * kChannels * kBitsPerSample / 8; // 44100
constexpr int kVoiceBytes = 220700;                                           // about 5 seconds
constexpr int kVoiceSamples = kVoiceBytes / 2;
// A voice's volume in hundredths of a decibel: 0 full, kSilentVolume (-100 dB) silent.
constexpr int32_t kSilentVolume = -10000;

enum class AudioKind {
    kNone,    // closed
    kSdl,     // the host's audio device through SDL2
    kHeadless // silent: what would play goes to the log
};

// Opens the audio: SDL2's device when the SDL window back end runs and a device opens (SDL_AUDIODRIVER
// chooses the driver; "dummy" plays into nothing), else the headless back end. Opening what is open keeps it.
AudioKind OpenAudio();
void CloseAudio();
AudioKind CurrentAudio();

// ---- Voices ----

// Copies the samples to the start of the voice (at most kVoiceSamples) and fills the rest with silence; a
// playing voice stops first. False when the audio is closed or the voice is out of range.
bool FillVoice(int voice, std::span<const int16_t> samples);
// Plays the voice once from its start.
bool PlayVoice(int voice);
void StopVoice(int voice);
// Volume in hundredths of a decibel, kept within kSilentVolume..0.
bool SetVoiceVolume(int voice, int32_t volume);
int32_t VoiceVolume(int voice); // kSilentVolume when closed or out of range
bool VoicePlaying(int voice);

// The linear gain of a voice volume: 10 ^ (volume / 2000).
double GainOfVolume(int32_t volume);

// ---- Music ----

// Starts the music file (Ogg Vorbis; its rate and channels are converted to the voices' format), replacing
// the stream that plays. False, and nothing plays, when the file is missing or cannot be decoded.
bool PlayMusic(const std::string& path);
void StopMusic();
// True while a stream plays and has not reached its end.
bool MusicPlaying();
// The music's loudness, 0 silent to 65535 full (linear).
void SetMusicVolume(uint16_t volume);
uint16_t MusicVolume();

// ---- The headless log ----

// One line for each thing that would be heard or that changes what is heard, oldest first:
// "fill V N" (voice V filled with N samples), "play V", "stop V", "volume V X", "music PATH SECONDS",
// "music refused PATH", "music stop", "music volume X".
const std::vector<std::string>& AudioLog();
void ClearAudioLog();

} // namespace os::audio
