// Stand-ins for the long-lived managers the game application makes at start-up, each the least start-up and
// shut-down need of it: they are replaced by the real map-view, help and multiplayer managers as those are
// written (each then drops out of this file). The language, asset, view and display managers and the sound
// player are the real ones, included from here for the shell's sake.
#pragma once

#include <cstdint>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UArtWorlds.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "world/text/TLanguageMgr.h"

class TView;

// Waits for the map-view manager: it keeps the widgets' shared sprite worlds only.
class TMacViewMgr {
public:
    // The shared sprite worlds the widgets copy from (unit icons, scroll-bar art); the map's own pictures
    // wait for the map screens.
    void LoadAllPictures() { LoadSharedArtWorlds(); }
    // The local power's pictures that depend on its flag and technology.
    void LoadCountryPictures() {}
    void Free()
    {
        FreeSharedArtWorlds();
        delete this;
    }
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

// Waits for the turn engine's new-game entry (kind 0: default settings): counts the requests.
void StartGame(int32_t kind);
int32_t StartGameRequests();

extern TMacViewMgr* gMacViewMgr;
extern THelpMgr* gHelpMgr;
extern TMultiplayerMgr* gMultiplayerMgr;
