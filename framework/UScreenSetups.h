// The screens' set-up operations: after the view manager has built a screen from its template (and each time
// it shows the same screen again) the screen's set-up hands the great power shown to the screen's views,
// marks the screen visited for this turn, gives the standard controls their help texts and prepares the
// screen's own views. The operations themselves are the view manager's (`TViewMgr::SetupMapScreen` ...), in
// UScreenSetups.cpp; this header holds what they read of the game and what they hand the screens' views.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <vector>

#include "framework/UViewMgr.h"

// The turn engine's per-turn visit flags: each screen's set-up sets its own, the map's buttons read them.
constexpr uint32_t kVisitedDiplomacy = 0x1;
constexpr uint32_t kVisitedCity = 0x10;
constexpr uint32_t kVisitedTechnology = 0x40;
constexpr uint32_t kVisitedTrade = 0x100;
constexpr uint32_t kVisitedTransport = 0x1000;
constexpr uint32_t kVisitedAll = 0xFFFFFFFFu;

constexpr int32_t kTradeRowCount = 17; // the traded commodities 0-16, one board-of-trade row each
constexpr int32_t kSetupCommodities = 23;
constexpr int32_t kSetupBuildings = 16;
constexpr int32_t kTransportRowCount = 23; // the ledger's rows 0-22, after its total row -1

// What the board of trade's set-up reads of a great power and its city.
struct TradeScreenFacts {
    bool fHasCity = false;
    int32_t fMerchantCapacity = 0;
    std::array<int32_t, kTradeRowCount> fTradeBid{}; // by commodity: -1 an open buy bid
    std::array<int32_t, kSetupCommodities> fStock{};
    std::array<int32_t, kSetupCommodities> fTransport{}; // this turn's transport
    std::array<int32_t, kSetupCommodities> fNetDemand{};
    std::array<int32_t, kSetupBuildings> fBuildingCapacity{};
};

// One entry of a great power's event history.
struct HistoryEntry {
    int32_t fTurn = 0;
    int32_t fKind = 0; // 0 and 1 ships, 2 civilians, 3 military units, above 3 no word
    int32_t fValue = 0;
    int32_t fCount = 0;
};

// What the set-ups ask of the game and of the map-view manager. With nothing installed every answer is the
// one of a game that has nothing: no flags, no city, no history, nothing filled.
class TScreenSetupHooks {
public:
    virtual ~TScreenSetupHooks() = default;

    // The turn engine.
    virtual void SetTurnFlag(uint32_t bits) { (void)bits; }
    virtual bool IsTurnFlagSet(uint32_t bits) { return (void)bits, false; }
    virtual bool IsOilUsable() { return false; } // the world's oil technology flag

    // The great power's trade and history.
    virtual void RefreshTradeBids(int32_t power) { (void)power; }
    virtual void KeepTradeBids(int32_t power) { (void)power; }
    virtual TradeScreenFacts GetTradeFacts(int32_t power) { return (void)power, TradeScreenFacts{}; }
    virtual std::vector<HistoryEntry> GetHistory(int32_t power)
    {
        return (void)power, std::vector<HistoryEntry>{};
    }

    // The records the screens' views take, as the game's own types (empty when there is none): the power's
    // city and its capital town.
    virtual std::any GetCity(int32_t power) { return (void)power, std::any{}; }
    virtual std::any GetCapitalTown(int32_t power) { return (void)power, std::any{}; }
    // The map manager: the power's possible capital sites highlighted, and whether its land lies on both
    // sides of the east-west seam.
    virtual void HighlightCitySites(int32_t power) { (void)power; }
    virtual bool StraddlesSeam(int32_t power) { return (void)power, false; }

    // The map-view manager.
    virtual void SetupTradeRow(TView* row, int32_t commodity, int32_t power)
    {
        (void)row, (void)commodity, (void)power;
    }
    virtual void CommitTradeRow(TView* row, int32_t commodity, int32_t power)
    {
        (void)row, (void)commodity, (void)power;
    }
    virtual void SetupTransportRow(int32_t row, int32_t power, TView* main)
    {
        (void)row, (void)power, (void)main;
    }
    virtual void RememberCityView(TView* view) { (void)view; }
    virtual void ReleaseCityView() {}
    virtual void RedrawCityView() {}
    virtual void ClearCityViewEntry(int32_t index) { (void)index; }
    virtual void RedrawMapView() {}
    virtual void ClearMapMarker(int32_t n) { (void)n; }
    virtual void RebuildMapWorlds() {}
    virtual void RebuildMiniMap() {}
    virtual void RebuildProvinceRegions() {}
    virtual void RefreshMapDialog() {}
};

// The hooks in force: the installed ones, or the defaults above.
TScreenSetupHooks& ScreenSetupHooks();
// Installs the game's hooks (not owned); null puts the defaults back.
void InstallScreenSetupHooks(TScreenSetupHooks* hooks);

// What the set-ups and forwarders hand the screens' own views: a screen's view answers what its screen is
// asked and leaves the rest to these defaults, which do nothing and answer no.
class TScreenContent {
public:
    virtual ~TScreenContent() = default;
    // The diplomacy maps (screens 1351 and 2008): the country shown; an offer of `country` (code) put to the
    // power's player, and a question of kind about two countries, both TRUE when accepted.
    virtual void SetShownCountry(int16_t country) { (void)country; }
    virtual bool ShowOffer(int32_t power, int32_t country, int32_t code)
    {
        return (void)power, (void)country, (void)code, false;
    }
    virtual bool AskOffer(int32_t from, int32_t to, int32_t kind, int32_t subject)
    {
        return (void)from, (void)to, (void)kind, (void)subject, false;
    }
    // The council's vote display (screen 2016).
    virtual void StartVoteCount() {}
    // The deal book (8800) for the power; the newspaper's page (8451); the technology store page (2300).
    virtual void SetUpForPower(int32_t power) { (void)power; }
    virtual void SetUpPage(int16_t page) { (void)page; }
    virtual void FillItems(int32_t power) { (void)power; }
    // The city screen's 'main' view (2011): the power's city (empty when it has none) and the main window.
    virtual void TakeCity(const std::any& city, TWindow* mainWindow) { (void)city, (void)mainWindow; }
    // The map picture (2013, 952): its panels, and on to the next unit that needs orders.
    virtual void BuildPanels() {}
    virtual void SelectNextUnit() {}
    // The offer desk's messages (8500).
    virtual void TakeMessage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
    {
        (void)a, (void)b, (void)c, (void)d, (void)e;
    }
    // The battle screens (3800, 3900): the clip region of the screen's 'DLOG' frame, for its superview.
    virtual void TakeClipRegion(const Rect& frame) { (void)frame; }
};

// Registers the set-up of every screen that has one with the view manager (`SetScreenSetup`).
void InstallScreenSetups();

// The technology text page's picture: 2199 + the technology's offset (technologies 0-28), or -1.
int32_t TechnologyPicture(int32_t technology);
