// The screens' set-ups in the running game.
#include "app/ScreenSetupHooks.h"

#include "app/GameManagers.h"
#include "framework/UAmountBars.h"
#include "framework/ViewTemplates.h"
#include "screens/map/TradeTransportRows.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

#include <algorithm>

namespace {

// Answers what the screens' set-ups ask of the running game and passes on what they want done to
// the great powers, the turn engine, the map and the view managers. The one hooks object keeps no
// state: its methods look up the globals when called, so a manager made anew is picked up at the
// next call, and a missing one gives false, an empty answer or no action. Installing hands over
// this object, registers the set-ups and then the movie screen's own; removing clears the set-ups
// and detaches the object.
TGreatPower* PowerOf(int32_t power)
{
    return power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
}

class TGameScreenSetupHooks : public TScreenSetupHooks {
public:
    void SetTurnFlag(uint32_t bits) override
    {
        if (gSimMgr) gSimMgr->SetTurnFlag(bits);
    }
    bool IsTurnFlagSet(uint32_t bits) override { return gSimMgr && gSimMgr->IsTurnFlagSet(bits); }
    bool IsOilUsable() override { return gTechMgr && gTechMgr->ExistsInWorld(kTechOil); }

    void RefreshTradeBids(int32_t power) override
    {
        if (TGreatPower* gp = PowerOf(power)) gp->RefreshTradeBids();
    }
    void KeepTradeBids(int32_t power) override
    {
        if (TGreatPower* gp = PowerOf(power)) gp->KeepTradeBids();
    }
    // Filled in stages: without a power the facts keep their defaults, and without a city they
    // hold only the merchant capacity, bids and transport. A reader must check fHasCity before
    // taking the stock, demand or building figures as real.
    TradeScreenFacts GetTradeFacts(int32_t power) override
    {
        TradeScreenFacts facts;
        TGreatPower* gp = PowerOf(power);
        if (!gp) return facts;
        facts.fMerchantCapacity = gp->fMerchantCapacity;
        for (int c = 0; c < kTradeRowCount; ++c) facts.fTradeBid[size_t(c)] = gp->GetTradeBid(c);
        for (int c = 0; c < kSetupCommodities; ++c) facts.fTransport[size_t(c)] = gp->fTransport[size_t(c)];
        TCity* city = gp->fCity;
        if (!city) return facts;
        facts.fHasCity = true;
        const auto demand = city->GetNetDemand();
        for (int c = 0; c < kSetupCommodities; ++c) {
            facts.fStock[size_t(c)] = city->Stock(c);
            facts.fNetDemand[size_t(c)] = demand[size_t(c)];
        }
        for (int b = 0; b < kSetupBuildings; ++b)
            facts.fBuildingCapacity[size_t(b)] = city->GetBuildingCapacity(int16_t(b));
        return facts;
    }
    std::vector<HistoryEntry> GetHistory(int32_t power) override
    {
        // The entries are copies, so the caller's list stays good while the power's own history
        // changes.
        std::vector<HistoryEntry> history;
        if (const TGreatPower* gp = PowerOf(power))
            for (const HistoryRec& r : gp->fHistory)
                history.push_back({r.fTurn, r.fKind, r.fValue, r.fArgument});
        return history;
    }

    // The city travels as a std::any holding a TCity pointer, and only a cast to exactly that type
    // gets it out. With no city the any is empty instead of holding a null pointer, so has_value
    // tells the two apart.
    std::any GetCity(int32_t power) override
    {
        const TGreatPower* gp = PowerOf(power);
        return gp && gp->fCity ? std::any(gp->fCity) : std::any{};
    }
    std::any GetCapitalTown(int32_t power) override
    {
        const TGreatPower* gp = PowerOf(power);
        return gp && gp->fCity && gp->fCity->fCapitalTown ? std::any(gp->fCity->fCapitalTown) : std::any{};
    }
    void HighlightCitySites(int32_t power) override
    {
        if (gMapMgr) gMapMgr->MaskPortSites(power);
    }
    bool StraddlesSeam(int32_t power) override { return gMapMgr && gMapMgr->StraddlesSeam(power); }

    // The map-view manager's side: the board of trade's and the ledger's rows. A map marker waits for the
    // map's markers.
    void SetupTradeRow(TView* row, int32_t commodity, int32_t power) override
    {
        // A null row or a row of another class fails the cast and is passed over.
        if (auto* cluster = dynamic_cast<TTradeCluster*>(row))
            SetupCommodityBidView(*cluster, commodity, power);
    }
    void CommitTradeRow(TView* row, int32_t commodity, int32_t power) override
    {
        if (auto* cluster = dynamic_cast<TTradeCluster*>(row)) CommitCommodityBid(*cluster, commodity, power);
    }
    void SetupTransportRow(int32_t row, int32_t power, TView* main) override
    {
        FillTransportRow(row, power, main);
    }
    void RememberCityView(TView* view) override
    {
        if (gMacViewMgr) gMacViewMgr->fCityView = view;
    }
    void ReleaseCityView() override
    {
        if (gMacViewMgr) gMacViewMgr->ReleaseCityView(0);
    }
    void RedrawCityView() override
    {
        if (gMacViewMgr) gMacViewMgr->RedrawCityView();
    }
    void ClearCityViewEntry(int32_t index) override
    {
        if (gMacViewMgr) gMacViewMgr->ClearCityViewEntry(index);
    }
    void RedrawMapView() override
    {
        if (gViewMgr && gViewMgr->fMapPicture) gViewMgr->fMapPicture->ForceRedraw();
    }
    void RebuildMapWorlds() override
    {
        if (gMacViewMgr) gMacViewMgr->BuildMapStrips();
    }
    void RebuildMiniMap() override
    {
        if (gMacViewMgr) gMacViewMgr->BuildOverviewMap();
    }
    void RebuildProvinceRegions() override
    {
        if (gMacViewMgr) gMacViewMgr->BuildProvinceRegions();
    }
    void RefreshMapDialog() override
    {
        if (gMacViewMgr) gMacViewMgr->RefreshMapDialog();
    }
};

// Lives until the program ends, so the bare pointer handed to the set-ups holds; its address also
// tells, on removal, whose hooks are in place.
TGameScreenSetupHooks gGameScreenSetupHooks;

// Whether some builder makes the screen's template (the tree made to find out is freed again).
bool CanBuild(int32_t screen)
{
    TView* view = gViewFactory ? gViewFactory->MakeView(screen, 0) : nullptr;
    if (view) view->Free();
    return view != nullptr;
}

} // namespace

void InstallGameScreenSetups()
{
    InstallScreenSetupHooks(&gGameScreenSetupHooks);
    // The general set-ups go in first, so that the one registered below is the last word on the
    // movie screen.
    InstallScreenSetups();
    // A movie that cannot play ends at once on the start menu (or the council, or a new game); the council's
    // vote movies end on the council screen only when it can be shown.
    SetScreenSetup(kScreenMovie, [](int32_t) {
        if (!gViewMgr) return;
        const int32_t phase = gSimMgr ? gSimMgr->fRunningPhase : -1;
        const bool council =
            phase == kPhCouncilVoting || phase == kPhCouncilVictory || phase == kPhCouncilDefeat;
        // Outside the council the first test settles it and no view tree is made. In a council
        // phase the council's template must be buildable, or the movie's set-up is left out.
        if (!council || CanBuild(kScreenCouncil)) gViewMgr->SetupMovieScreen();
    });
}

void RemoveGameScreenSetups()
{
    ClearScreenSetups();
    // Hooks that other code has installed since are left in place.
    if (&ScreenSetupHooks() == &gGameScreenSetupHooks) InstallScreenSetupHooks(nullptr);
}

