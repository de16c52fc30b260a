// The long-lived managers the game application makes at start-up, included from here for the shell's sake:
// the language, asset, view, display, map view, help and multiplayer managers and the sound player.
#pragma once

#include <cstdint>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UArtWorlds.h"
#include "framework/USoundPlayer.h"
#include "net/TMultiplayerMgr.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/text/TLanguageMgr.h"

// Waits for the turn engine's new-game entry (kind 0: default settings): counts the requests.
void StartGame(int32_t kind);
int32_t StartGameRequests();
