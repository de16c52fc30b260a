// The SDL2 audio back end: one device opened in the voices' format (SDL converts to what the host plays);
// its callback mixes the voices and the music.
#include "oslayer/AudioBackend.h"

#include "oslayer/Window.h"

#if TV_HAVE_SDL

#include <SDL.h>

#include <span>

namespace os::audio {

namespace {

class SdlAudio final : public AudioBackend {
public:
    ~SdlAudio() override
    {
        if (fDevice != 0) SDL_CloseAudioDevice(fDevice);
        if (!fInitialised) return;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    bool Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        fInitialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = uint8_t(kChannels);
        wanted.samples = 1024;
        wanted.callback = &SdlAudio::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No change allowed: SDL converts the voices' format to the device's.
        fDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (fDevice == 0) return false;
        SDL_PauseAudioDevice(fDevice, 0);
        return true;
    }

    AudioKind Kind() const override { return AudioKind::kSdl; }
    void Lock() override { SDL_LockAudioDevice(fDevice); }
    void Unlock() override { SDL_UnlockAudioDevice(fDevice); }

private:
    static void Callback(void* userdata, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlAudio*>(userdata);
        self->fMixer.Mix(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), size_t(length) / 2));
    }

    bool fInitialised = false;
    SDL_AudioDeviceID fDevice = 0;
};

} // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio()
{
    if (CurrentBackend() != BackendKind::kSdl) return nullptr;
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->Open()) return nullptr;
    return audio;
}

} // namespace os::audio

#else

namespace os::audio {

std::unique_ptr<AudioBackend> MakeSdlAudio()
{
    return nullptr;
}

} // namespace os::audio

#endif
