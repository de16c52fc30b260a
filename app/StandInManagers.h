// Stand-ins for the long-lived managers the game application makes at start-up, each the least start-up and
// shut-down need of it: they are replaced by the real map-view, help and multiplayer managers and the music
// player as those are written (each then drops out of this file). The language, asset, view and display
// managers are the real ones, included from here for the shell's sake.
#pragma once

#include <cstdint>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "world/text/TLanguageMgr.h"

class TView;

// Waits for the map-view manager: no pictures to load yet.
class TMacViewMgr {
public:
    void LoadAllPictures() {}
    // The local power's pictures that depend on its flag and technology.
    void LoadCountryPictures() {}
    void Free() { delete this; }
};

// Waits for the help manager: no topics yet.
class THelpMgr {
public:
    void Init() {}
    void Free() { delete this; }
};

// Waits for the multiplayer manager: with no session there is nothing to poll, so it does not idle.
class TMultiplayerMgr : public TEventHandler {
public:
    int32_t fGameIdentifier = 0;
    void Init(int32_t idleFrequency);
    void Free() override;
};

// Waits for the music player: idles at its frequency and plays nothing; it keeps the last sound effect
// asked for.
class TSoundPlayer : public TEventHandler {
public:
    int32_t fIdleCalls = 0;
    bool fEffectsOn = true; // sound effects: off while a movie plays
    int32_t fLastSound = 0; // 0 none yet
    void Init(int32_t idleFrequency);
    void SoundOn() { fEffectsOn = true; }
    void SoundOff() { fEffectsOn = false; }
    // A sound effect at the default volume and voice (the buttons' click).
    void PlaySoundDefault(int32_t sound, int32_t a, int32_t b)
    {
        (void)a, (void)b;
        if (fEffectsOn) fLastSound = sound;
    }
    bool DoIdle(int32_t phase) override;
    void Free() override;
};

// Waits for the turn engine's new-game entry (kind 0: default settings): counts the requests.
void StartGame(int32_t kind);
int32_t StartGameRequests();

extern TMacViewMgr* gMacViewMgr;
extern THelpMgr* gHelpMgr;
extern TMultiplayerMgr* gMultiplayerMgr;
extern TSoundPlayer* gSoundPlayer;
