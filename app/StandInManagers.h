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

    // What the screens' set-ups ask of it. The board of trade's and the ledger's rows and the map's worlds
    // wait for those screens: the rows are left as their templates made them and there are no map worlds to
    // rebuild. The city screen's view is remembered until the screen is left; a map dialog is redrawn.
    void SetupTradeRow(TView* row, int32_t commodity, int32_t power)
    {
        (void)row, (void)commodity, (void)power;
    }
    void CommitTradeRow(TView* row, int32_t commodity, int32_t power)
    {
        (void)row, (void)commodity, (void)power;
    }
    void SetupTransportRow(int32_t row, int32_t power, TView* main) { (void)row, (void)power, (void)main; }
    void RememberCityView(TView* view) { fCityView = view; }
    void ReleaseCityView() { fCityView = nullptr; }
    void RedrawMapView();
    void ClearMapMarker(int32_t n) { (void)n; }
    void RebuildMapWorlds() {}
    void RebuildMiniMap() {}
    void RebuildProvinceRegions() {}
    void RefreshMapDialog();

    TView* fCityView = nullptr; // not owned: the city screen's 'main' while that screen is shown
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
