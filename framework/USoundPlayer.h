// The game's one sound and music player: sound effects through six buffers used in turn, at the effects
// volume of the game options; music from the pool of tracks, each played once in random order before any
// repeats, faded out before a change or a stop, at the music volume of the game options. It idles to keep
// the music going.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/McAppUI.h"

// The effects volume of the game options (0-100) as the buffers take it, in hundredths of a decibel:
// -(e ^ (0.092 x (100 - volume))), truncated toward zero and kept within -9999..0.
int32_t EffectsVolumeToBufferVolume(int32_t volume);

class TSoundPlayer : public TEventHandler {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fSoundAvailable = 0; // the buffers opened at Init
    uint8_t fEffectsEnabled = 0;
    std::vector<int16_t> fPool;     // the track pool
    std::vector<int16_t> fUnplayed; // the pool's tracks not played since it was last refilled
    int16_t fCurrentTrack = 0;      // 0 none
    int16_t fPendingTrack = 0;      // the track to start when a fade-out ends, 0 none
    uint8_t fMusicPlaying = 0;      // the player started a track and has not stopped it
    uint8_t fUnusedA = 0;
    uint8_t fUnusedB = 0;
    uint32_t fFadeStart = 0; // tick count the fade began at, 0 no fade
    uint8_t fStopAfterFade = 0;

    virtual void Init(int32_t idleFrequency);
    virtual bool AnswerTrue() { return true; }
    virtual bool AnswerFalse(int32_t a, int32_t b)
    {
        (void)a, (void)b;
        return false;
    }
    virtual void SoundOn();
    virtual void SoundOff();
    virtual void StopAllSounds();
    virtual void SetSoundVolume(int32_t volume);
    virtual void DoNothing(int32_t a, int32_t b) { (void)a, (void)b; }
    // Reads the sound anew into the next buffer of the rotation and plays it; nothing while the effects
    // volume of the game options is 0. The further arguments are not used.
    virtual void PlaySound(int32_t id, int32_t a, int32_t b, int32_t c);
    virtual void PlaySoundDefault(int32_t id, int32_t a, int32_t b);

    void Free() override;
    bool DoIdle(int32_t phase) override;

    void ClearPlaylist();
    void AddTrack(int16_t track);
    void PlayRandomTrack();
    void PlayTrack(int16_t track, bool fade);
    void PlayOnlyTrack(int16_t track, bool fade);
    void StopMusic(bool fade);
    // One step of a running fade (the fade timer's callback): false when the fade has ended.
    bool FadeStep();

private:
    void StartTrack(int16_t track);
    void StartFade();
    // The music part of an idle call; with testVolume the music volume 0 stops a playing track.
    void MusicStep(bool testVolume);
};

extern TSoundPlayer* gSoundPlayer;

// The buffer the next sound effect goes into (0-5): one counter for the whole program.
// The music's own draws (0..32767): which track plays is the listener's, not the game's, so the choice
// leaves the game's generator, part of the saved game, alone.
int32_t MusicRand();
void ResetMusicRand(); // the music's generator back to its first state, as at start-up
int32_t NextSoundBuffer();
void ResetSoundBufferCounter();
// The music's loudness from the music volume of the game options (0-255), at once.
void SetMusicVolume(int32_t volume);
// The fade timer's callback: false when there is no player or no fade, or the fade has ended.
bool MusicFadeTimerProc();
