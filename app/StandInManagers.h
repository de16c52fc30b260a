// Stand-ins for the long-lived managers the game application makes at start-up, each the least start-up and
// shut-down need of it: the multiplayer manager waits for its part (it then drops out of this file). The
// language, asset, view, display, map view and help managers and the sound player are the real ones,
// included from here for the shell's sake.
#pragma once

#include <cstdint>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UArtWorlds.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/text/TLanguageMgr.h"

class TView;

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

extern TMultiplayerMgr* gMultiplayerMgr;
