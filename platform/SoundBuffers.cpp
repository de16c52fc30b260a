// The sound-effect buffers and the music tracks over the stand-in layer's audio.
#include "platform/SoundBuffers.h"

#include "oslayer/Audio.h"
#include "oslayer/Fs.h"
#include "platform/WaveFile.h"

#include <cstdio>

// Fills and plays numbered sound voices, and one music file at a time, over an audio device that
// both objects share. LoadSound reads a wave, converts it and hands the samples to a voice, which
// PlayBuffer then starts. Open must succeed first; until then loading and playing only return
// false. Each Close asks the other object whether it is still open, and shuts the device only if
// it is not.
CSoundBuffers gSoundBuffers;
CMusicTracks gMusicTracks;

namespace {
const os::ResKey kWaveType = os::ResKey::Name("WAVE");
} // namespace

bool CSoundBuffers::Open()
{
    if (fOpen) return true;
    // The path must be set before this point: a path given while the buffers are open is not read
    // until they are closed and opened again.
    if (!fModule.IsLoaded() && !fSoundModulePath.empty()) fModule.LoadFile(os::ResolvePath(fSoundModulePath));
    if (os::audio::OpenAudio() == os::audio::AudioKind::kNone) return false;
    fOpen = true;
    return true;
}

void CSoundBuffers::Close()
{
    if (fOpen) {
        for (int32_t i = 0; i < kSoundBufferCount; ++i) os::audio::StopVoice(i);
        fOpen = false;
    }
    // The music shares the device: it closes when neither uses it.
    if (!gMusicTracks.IsOpen()) os::audio::CloseAudio();
    // Dropping the module makes the next Open load it afresh, from whatever path is set by then.
    fModule = os::ResModule();
}

bool CSoundBuffers::LoadSound(int32_t id, int32_t i)
{
    if (!fOpen) return false;
    char name[24];
    std::snprintf(name, sizeof name, "%d.wav", id);
    WaveData wave;
    fLastResult = WaveLoadFile(name, wave);
    if (fLastResult != kWaveOk) {
        // Any failure of the file leads here, not just a missing one: sound 12 is tried as
        // "12.wav", then as WAVE resource 12.
        const std::span<uint8_t> bytes = fModule.IsLoaded()
                                             ? fModule.FindData(kWaveType, os::ResKey::Id(uint32_t(id)))
                                             : std::span<uint8_t>();
        // With no resource either, fLastResult keeps the file's error.
        if (bytes.empty()) return false;
        fLastResult = WaveLoadMemory(bytes, wave);
        if (fLastResult != kWaveOk) return false;
    }
    std::vector<int16_t> samples;
    if (!ConvertToVoiceFormat(wave, samples)) return false;
    return FillBuffer(samples, i);
}

bool CSoundBuffers::FillBuffer(std::span<const int16_t> samples, int32_t i)
{
    return fOpen && os::audio::FillVoice(i, samples);
}

bool CSoundBuffers::PlayBuffer(int32_t i)
{
    return fOpen && os::audio::PlayVoice(i);
}

void CSoundBuffers::StopBuffer(int32_t i)
{
    if (fOpen) os::audio::StopVoice(i);
}

bool CSoundBuffers::SetVolumeAll(int32_t volume)
{
    if (!fOpen) return false;
    for (int32_t i = 0; i < kSoundBufferCount; ++i)
        if (!os::audio::SetVoiceVolume(i, volume)) return false;
    return true;
}

std::string CMusicTracks::TrackPath(int32_t track)
{
    char name[32];
    std::snprintf(name, sizeof name, "Music/Track%02d.ogg", track);
    return name;
}

bool CMusicTracks::Open()
{
    if (!fOpen) fOpen = os::audio::OpenAudio() != os::audio::AudioKind::kNone;
    return fOpen;
}

void CMusicTracks::Close()
{
    if (!fOpen) return;
    os::audio::StopMusic();
    fOpen = false;
    if (!gSoundBuffers.IsOpen()) os::audio::CloseAudio();
}

bool CMusicTracks::PlayTrack(int32_t track)
{
    if (!fOpen) return false;
    const std::string path = os::ResolvePath(TrackPath(track));
    // No track files is silence, never an error.
    if (!os::FileExists(path)) {
        // The earlier track is stopped, so it does not play on in place of the missing one.
        os::audio::StopMusic();
        return false;
    }
    return os::audio::PlayMusic(path);
}

void CMusicTracks::Stop()
{
    if (fOpen) os::audio::StopMusic();
}

bool CMusicTracks::IsPlaying()
{
    return fOpen && os::audio::MusicPlaying();
}

void CMusicTracks::SetVolume(uint16_t volume)
{
    if (fOpen) os::audio::SetMusicVolume(volume);
}
