// What an audio back end is to the audio front (oslayer/Audio.cpp). Only oslayer sees this.
#pragma once

#include "oslayer/AudioMixer.h"

#include <memory>

namespace os::audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioKind Kind() const = 0;
    // Held while the mixer is changed or read: the device's thread mixes from it.
    virtual void Lock() {}
    virtual void Unlock() {}
    AudioMixer fMixer;
};

// The SDL2 device in the voices' format; none when SDL is not built in, its window back end does not run, or
// no device opens.
std::unique_ptr<AudioBackend> MakeSdlAudio();

} // namespace os::audio
