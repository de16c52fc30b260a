// The long-lived managers the game application makes at start-up, included from here for the shell's sake:
// the language, asset, view, display, map view, help and multiplayer managers and the sound player, and the
// new-game entry.
#pragma once

#include "app/NewGame.h"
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
