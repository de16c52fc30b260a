// The audio front: the back end in use, the headless back end and the log.
#include "oslayer/Audio.h"

#include "oslayer/AudioBackend.h"
#include "oslayer/MovieSound.h"
#include "oslayer/Clock.h"

#include <array>
#include <cstdio>

namespace os::audio {

namespace {

// Silent: the mixer keeps the voices, the clock says how long each would sound.
class HeadlessAudio final : public AudioBackend {
public:
    AudioKind Kind() const override { return AudioKind::kHeadless; }
};

constexpr size_t kLogLimit = 1024; // the oldest half goes when the log reaches it

// The one state behind every function here. The headless start times and lengths mean something
// only while their flag is set.
struct AudioState {
    std::unique_ptr<AudioBackend> fBackend;
    // Outlives the back end: closing the audio adds a line, and ClearAudioLog is what empties it.
    std::vector<std::string> fLog;
    // Headless timing: when each voice and the music began, and how long the music lasts.
    std::array<uint32_t, kVoiceCount> fVoiceStartMs{};
    uint32_t fMusicStartMs = 0;
    double fMusicSeconds = 0.0;
    bool fHeadlessMusic = false;
    uint32_t fMovieSoundStartMs = 0;
    double fMovieSoundSeconds = 0.0;
    bool fHeadlessMovieSound = false;
};

AudioState& State()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static AudioState state;
    return state;
}

void Log(const std::string& line)
{
    std::vector<std::string>& log = State().fLog;
    // At 1024 lines the first 512 are erased, and the new line makes 513. Positions a reader noted
    // in the log shift when that happens.
    if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + ptrdiff_t(kLogLimit / 2));
    log.push_back(line);
}

bool ValidVoice(int voice)
{
    // Callers dereference fBackend right after this test, so it has to cover closed audio as well
    // as the range 0 to 5.
    return State().fBackend && voice >= 0 && voice < kVoiceCount;
}

// Holds the back end's lock for a scope.
class Locked {
public:
    explicit Locked(AudioBackend& backend) : fBackend(backend) { fBackend.Lock(); }
    ~Locked() { fBackend.Unlock(); }
    // A copy would unlock the back end a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    AudioBackend& fBackend;
};

bool Headless()
{
    // False when the audio is closed, so callers test fBackend first to tell closed from SDL.
    return State().fBackend && State().fBackend->Kind() == AudioKind::kHeadless;
}

} // namespace

AudioKind OpenAudio()
{
    AudioState& s = State();
    if (s.fBackend) return s.fBackend->Kind();
    s.fBackend = MakeSdlAudio();
    // The headless back end steps in when no SDL one is made, so fBackend is set from here on.
    if (!s.fBackend) s.fBackend = std::make_unique<HeadlessAudio>();
    s.fHeadlessMusic = false;
    Log(s.fBackend->Kind() == AudioKind::kSdl ? "open sdl" : "open headless");
    return s.fBackend->Kind();
}

void CloseAudio()
{
    AudioState& s = State();
    if (!s.fBackend) return;
    s.fBackend.reset();
    // The flags live outside the back end, so they are cleared here. Otherwise music from before
    // the close could count as playing after a new open.
    s.fHeadlessMusic = false;
    s.fHeadlessMovieSound = false;
    Log("close");
}

AudioKind CurrentAudio()
{
    return State().fBackend ? State().fBackend->Kind() : AudioKind::kNone;
}

bool FillVoice(int voice, std::span<const int16_t> samples)
{
    if (!ValidVoice(voice)) return false;
    AudioBackend& b = *State().fBackend;
    {
        const Locked lock(b);
        b.fMixer.Fill(voice, samples);
    }
    // The log gets the number of samples kept, not the number offered: 200000 samples are logged
    // as 110350.
    const size_t kept = samples.size() < size_t(kVoiceSamples) ? samples.size() : size_t(kVoiceSamples);
    Log("fill " + std::to_string(voice) + " " + std::to_string(kept));
    return true;
}

bool PlayVoice(int voice)
{
    if (!ValidVoice(voice)) return false;
    AudioBackend& b = *State().fBackend;
    {
        const Locked lock(b);
        b.fMixer.Play(voice);
    }
    // Recorded for either back end, though only VoicePlaying's headless branch reads it. Playing a
    // voice again restarts its time.
    State().fVoiceStartMs[size_t(voice)] = NowMs();
    Log("play " + std::to_string(voice));
    return true;
}

void StopVoice(int voice)
{
    if (!ValidVoice(voice)) return;
    AudioBackend& b = *State().fBackend;
    {
        const Locked lock(b);
        b.fMixer.Stop(voice);
    }
    Log("stop " + std::to_string(voice));
}

bool SetVoiceVolume(int voice, int32_t volume)
{
    if (!ValidVoice(voice)) return false;
    AudioBackend& b = *State().fBackend;
    int32_t kept = 0;
    {
        const Locked lock(b);
        b.fMixer.SetVolume(voice, volume);
        // Read back under the same lock, so the log shows the volume the mixer kept rather than
        // the one requested.
        kept = b.fMixer.Volume(voice);
    }
    Log("volume " + std::to_string(voice) + " " + std::to_string(kept));
    return true;
}

int32_t VoiceVolume(int voice)
{
    if (!ValidVoice(voice)) return kSilentVolume;
    AudioBackend& b = *State().fBackend;
    const Locked lock(b);
    return b.fMixer.Volume(voice);
}

bool VoicePlaying(int voice)
{
    if (!ValidVoice(voice)) return false;
    AudioBackend& b = *State().fBackend;
    bool playing = false;
    {
        const Locked lock(b);
        playing = b.fMixer.Playing(voice);
    }
    // A voice the mixer reports as stopped is not playing in either back end. With SDL the mixer's
    // answer is final, and only headless goes on to the clock.
    if (!playing || !Headless()) return playing;
    // Headless, a voice sounds for its whole buffer.
    const int64_t lengthMs = int64_t(kVoiceSamples) * 1000 / kSampleRate;
    // The length is 110350 * 1000 / 22050 = 5004 ms after truncation, however few samples
    // FillVoice was given.
    return MsBetween(State().fVoiceStartMs[size_t(voice)], NowMs()) < lengthMs;
}

bool PlayMusic(const std::string& path)
{
    AudioState& s = State();
    if (!s.fBackend) return false;
    std::string error;
    std::unique_ptr<MusicStream> stream = OpenOggMusic(path, &error);
    if (!stream) {
        // A refused file also ends the music that was playing, so the log shows "music stop"
        // before "music refused".
        StopMusic();
        Log("music refused " + path);
        return false;
    }
    // Read now because the stream is moved into the mixer below and the pointer is empty
    // afterwards.
    const double seconds = stream->Seconds();
    // Headless, only the start time and the length are kept, and the stream itself is freed on
    // return.
    if (Headless()) {
        s.fHeadlessMusic = true;
        s.fMusicStartMs = NowMs();
        s.fMusicSeconds = seconds;
    } else {
        const Locked lock(*s.fBackend);
        s.fBackend->fMixer.StartMusic(std::move(stream));
    }
    char length[32];
    std::snprintf(length, sizeof length, "%.2f", seconds);
    Log("music " + path + " " + length);
    return true;
}

void StopMusic()
{
    AudioState& s = State();
    if (!s.fBackend) return;
    // Cleared for either back end. The stop is logged even when no music was playing.
    s.fHeadlessMusic = false;
    {
        const Locked lock(*s.fBackend);
        s.fBackend->fMixer.StopMusic();
    }
    Log("music stop");
}

bool MusicPlaying()
{
    AudioState& s = State();
    if (!s.fBackend) return false;
    // Headless, a stream of 1.5 seconds plays while fewer than 1500 ms have passed since its
    // start. The flag lets StopMusic end it sooner.
    if (Headless())
        return s.fHeadlessMusic && MsBetween(s.fMusicStartMs, NowMs()) < int64_t(s.fMusicSeconds * 1000.0);
    const Locked lock(*s.fBackend);
    return s.fBackend->fMixer.MusicPlaying();
}

void SetMusicVolume(uint16_t volume)
{
    AudioState& s = State();
    if (!s.fBackend) return;
    {
        const Locked lock(*s.fBackend);
        s.fBackend->fMixer.SetMusicVolume(volume);
    }
    Log("music volume " + std::to_string(volume));
}

uint16_t MusicVolume()
{
    AudioState& s = State();
    // Closed audio reads as silent, the same value as a volume set to 0.
    if (!s.fBackend) return 0;
    const Locked lock(*s.fBackend);
    return s.fBackend->fMixer.MusicVolume();
}

bool PlayMovieSound(std::vector<int16_t> samples)
{
    AudioState& s = State();
    if (!s.fBackend) return false;
    auto stream = std::make_unique<SampleStream>(std::move(samples));
    const double seconds = stream->Seconds();
    // Works as PlayMusic does but with its own flag and times, so headless music and movie sound
    // run and stop independently.
    if (Headless()) {
        s.fHeadlessMovieSound = true;
        s.fMovieSoundStartMs = NowMs();
        s.fMovieSoundSeconds = seconds;
    } else {
        const Locked lock(*s.fBackend);
        s.fBackend->fMixer.StartMovieSound(std::move(stream));
    }
    char length[32];
    std::snprintf(length, sizeof length, "%.2f", seconds);
    Log(std::string("movie sound ") + length);
    return true;
}

void StopMovieSound()
{
    AudioState& s = State();
    if (!s.fBackend) return;
    s.fHeadlessMovieSound = false;
    {
        const Locked lock(*s.fBackend);
        s.fBackend->fMixer.StopMovieSound();
    }
    Log("movie sound stop");
}

bool MovieSoundPlaying()
{
    AudioState& s = State();
    if (!s.fBackend) return false;
    if (Headless())
        return s.fHeadlessMovieSound &&
               MsBetween(s.fMovieSoundStartMs, NowMs()) < int64_t(s.fMovieSoundSeconds * 1000.0);
    const Locked lock(*s.fBackend);
    return s.fBackend->fMixer.MovieSoundPlaying();
}

const std::vector<std::string>& AudioLog()
{
    // This is the live log, not a snapshot: later calls add to it or drop its oldest half, so copy
    // it to keep a fixed state.
    return State().fLog;
}

void ClearAudioLog()
{
    // Empties the lines alone. Voices, music and their timing carry on.
    State().fLog.clear();
}

} // namespace os::audio
