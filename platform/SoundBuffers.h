// The sound-effect buffers: six voices of the audio device used in turn, each filled with one sound read from
// "<number>.wav" in the game folder or else from the "WAVE" resource of that number in the language's sound
// module; and the music tracks, files of the game folder played one at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "oslayer/ResMod.h"

constexpr int32_t kSoundBufferCount = 6;

class CSoundBuffers {
public:
    // The sound module the language module names; read when the buffers open.
    void SetSoundModulePath(const std::string& path) { fSoundModulePath = path; }

    // True at once when open; otherwise loads the sound module when not loaded (a missing module leaves only
    // the sound files) and opens the audio with its six voices.
    bool Open();
    // Releases the voices and the audio and frees the sound module.
    void Close();
    bool IsOpen() const { return fOpen; }

    // Reads the sound into buffer i: the file first, then the module's resource. True when the buffer was
    // filled. A wave that is not in the voices' format is converted, or refused when it cannot be.
    bool LoadSound(int32_t id, int32_t i);
    // The samples at the start of buffer i, the rest silent.
    bool FillBuffer(std::span<const int16_t> samples, int32_t i);
    // Plays buffer i once from its start.
    bool PlayBuffer(int32_t i);
    void StopBuffer(int32_t i);
    // The volume of all six buffers (hundredths of a decibel), in order, stopping at the first failure.
    bool SetVolumeAll(int32_t volume);

    int32_t fLastResult = 0; // the last WAVE reader result

private:
    bool fOpen = false;
    std::string fSoundModulePath;
    os::ResModule fModule;
};

extern CSoundBuffers gSoundBuffers;

// The music's track files: track n is "Music/Track<nn>.ogg" of the game folder (nn two digits). A missing
// file plays nothing and counts as not playing.
class CMusicTracks {
public:
    static std::string TrackPath(int32_t track);
    // Opens the audio device when it is closed (the voices' audio); true when open.
    bool Open();
    void Close();
    bool IsOpen() const { return fOpen; }
    // Starts the track; false when its file is missing or cannot be decoded.
    bool PlayTrack(int32_t track);
    void Stop();
    bool IsPlaying();
    // 0 silent to 65535 full.
    void SetVolume(uint16_t volume);

private:
    bool fOpen = false;
};

extern CMusicTracks gMusicTracks;
