// Stand-ins for the long-lived managers the game application makes at start-up, each the least start-up and
// shut-down need of it: they are replaced by the real language, asset, view, display, map-view, help and
// multiplayer managers and the music player as those are written (each then drops out of this file).
#pragma once

#include <cstdint>

#include "framework/McAppUI.h"

class TView;

// Waits for the language manager: keeps the language code the saved games carry.
class TLanguageMgr {
public:
    int32_t fLanguageCode = 0;
    void SetLanguageCode(int32_t code) { fLanguageCode = code; }
    void Free() { delete this; }
};

// Waits for the asset manager: opens the first wave-picture module when the data set has one.
class TAssetMgr {
public:
    int32_t fWaveModule = 0; // the number n of the open "Data/PictWv%d.gob", 0 none
    void OpenFirstPictWvModule();
    void Free();
};

// Waits for the view manager: remembers the screen asked for; loads no cursors.
class TViewMgr {
public:
    int32_t fCurrentScreen = 0;
    int32_t fScreenPower = -1;
    int32_t fShowCount = 0;
    void LoadCursors() {}
    void ShowScreen(int32_t screen, int32_t power);
    void Free() { delete this; }
};

// Waits for the display manager: a plain 640 x 480 main view that shows the splash picture (950), so the
// window shows the game's own art until the game window is built from its template.
class TDisplayMgr {
public:
    TView* fMainView = nullptr; // owned
    void Init();
    TView* GetMainView() const { return fMainView; }
    void Free();
};

// Waits for the map-view manager: no pictures to load yet.
class TMacViewMgr {
public:
    void LoadAllPictures() {}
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

// Waits for the music player: idles at its frequency and plays nothing.
class TSoundPlayer : public TEventHandler {
public:
    int32_t fIdleCalls = 0;
    void Init(int32_t idleFrequency);
    bool DoIdle(int32_t phase) override;
    void Free() override;
};

// Waits for the turn engine's new-game entry (kind 0: default settings): counts the requests.
void StartGame(int32_t kind);
int32_t StartGameRequests();

extern TLanguageMgr* gLanguageMgr;
extern TAssetMgr* gAssetMgr;
extern TViewMgr* gViewMgr;
extern TDisplayMgr* gDisplayMgr;
extern TMacViewMgr* gMacViewMgr;
extern THelpMgr* gHelpMgr;
extern TMultiplayerMgr* gMultiplayerMgr;
extern TSoundPlayer* gSoundPlayer;
