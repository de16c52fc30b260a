// The army manager's hooks in the running program.
#include "app/ArmyHooks.h"

#include "app/BattleScreenHooks.h"

#include <string>

#include "framework/UArmyInfo.h"
#include "framework/USoundPlayer.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "screens/map/FleetReports.h"
#include "screens/map/IntelligenceReport.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UWorldView.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

namespace {

// Looked up afresh on each call, so no hook holds on to a picture that has since been replaced.
TMapFrame* MapFrame()
{
    // The cast gives null both when no picture is set and when the picture is of another type, so
    // callers need only the one test.
    return gViewMgr ? dynamic_cast<TMapFrame*>(gViewMgr->fMapPicture) : nullptr;
}

} // namespace

// The lambdas capture nothing and read the global managers when they are called, not when they are
// installed. A manager that is absent at that moment makes the hook do nothing or give a neutral
// answer such as false, 0, -1 or an empty text.
void InstallArmyHooks()
{
    InstallArmyManager();
    InstallNavy();
    InstallBattleScreenHooks();
    // True for a picture of any type, so it does not promise that MapFrame() finds a frame.
    gArmyScreenHooks.fHasMapPicture = [] { return gViewMgr && gViewMgr->fMapPicture; };
    gArmyScreenHooks.fSetArmyMode = [] {
        if (TMapFrame* frame = MapFrame()) frame->SetMapMode(1);
    };
    gArmyScreenHooks.fSelectNextUnit = [] {
        if (TMapFrame* frame = MapFrame()) frame->SelectNextUnit();
    };
    // A march ordered on the map brings the target province's capital into view.
    gArmyScreenHooks.fShowTile = [](int tile) {
        // Needs a TMapUberPicture, which the TMapFrame pointer from MapFrame() does not promise,
        // hence a cast of its own.
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->BringTileIntoView(tile);
    };
    gArmyScreenHooks.fPlaySound = [](int sound) {
        if (gSoundPlayer) gSoundPlayer->PlaySoundDefault(sound, 0, 1);
    };
    gArmyScreenHooks.fShowArmyReport = [](int province, const std::array<int, 11>& counts) {
        // With no view manager the answer is true, and no report is built.
        if (!gViewMgr) return true;
        ArmyReportRec record;
        record.fProvince = int16_t(province);
        // Bounded by both arrays, so a difference in their lengths can neither read nor write past
        // an end.
        for (size_t c = 0; c < record.fCounts.size() && c < counts.size(); ++c) record.fCounts[c] = counts[c];
        // The std::any holds a copy of the record, so the local one may go out of scope; the
        // receiver has to ask for exactly ArmyReportRec.
        return gViewMgr->ShowArmyReport(province, std::any(record));
    };
    gArmyScreenHooks.fShowGarrison = [](int province) {
        if (gViewMgr) gViewMgr->ShowGarrison(province);
    };
    gArmyScreenHooks.fShowIntelligence = &ShowIntelligenceReport;

    // Why a click was refused, on the information bar.
    gArmyScreenHooks.fShowInfo = [](const std::string& text) {
        if (gInfoBar) gInfoBar->ShowText(text);
    };

    // The toolbar's readout of the army selection: the transport its idle units need.
    ToolbarGameHooks& toolbar = GetToolbarGameHooks();
    // A selected province of -1 stands for no selection.
    toolbar.fHasArmySelection = [] { return gArmyMgr && gArmyMgr->fSelectedProvince != -1; };
    toolbar.fTransportNeed = [] { return gArmyMgr ? int32_t(gArmyMgr->GetSelectedTransportNeed()) : 0; };

    // Works on a copy: members not assigned below keep their present values, and the map sees none
    // of the changes until InstallMilitaryMapHooks is called. The toolbar's hooks above are a
    // reference and change at once.
    MilitaryMapHooks map = GetMilitaryMapHooks();
    map.fArmyClickNoSelection = [](int32_t tile, int32_t flags) {
        return gArmyMgr && gArmyMgr->HandleClickNoSelection(tile, flags);
    };
    map.fArmyClickWithSelection = [](int32_t tile, int32_t flags) {
        return gArmyMgr && gArmyMgr->HandleClickWithSelection(tile, flags);
    };
    map.fArmyCursor = [](int32_t tile, int32_t flags) { return int32_t(GetArmyCursor(tile, flags)); };
    map.fArmyOrderCursor = [](int32_t tile, int32_t flags) {
        return gArmyMgr ? int32_t(gArmyMgr->GetOrderCursor(tile, flags)) : 0;
    };
    // Without an army manager this gives the same -1 that the manager uses for no selection, so
    // callers need not tell the two apart.
    map.fSelectedArmyProvince = [] { return gArmyMgr ? int32_t(gArmyMgr->fSelectedProvince) : -1; };
    map.fArmyClickText = [](int32_t tile, int32_t flags) {
        return gArmyMgr ? gArmyMgr->DescribeClick(tile, flags).fText : std::string();
    };
    map.fClearStandingOrders = [](int32_t power) { ClearStandingOrders(power); };
    // The navy half: fleet clicks, their cursors and key N (every task force of the power dissolved).
    map.fNavyMapClick = [](int32_t tile, int32_t flags) {
        return gNavyMgr && gNavyMgr->HandleMapClick(tile, flags);
    };
    map.fNavyOrderSelected = [](int32_t tile, int32_t flags) {
        return gNavyMgr && gNavyMgr->OrderSelectedTaskForce(tile, flags);
    };
    map.fNavyCursor = [](int32_t tile, int32_t flags) { return int32_t(GetNavyCursor(tile, flags)); };
    map.fTaskForceOrderCursor = [](int32_t tile, int32_t flags) {
        return int32_t(GetTaskForceOrderCursor(tile, flags));
    };
    map.fNavyClickText = [](int32_t tile, int32_t flags) { return NavyClickText(tile, flags); };
    map.fNoFleetChosenText = [](int32_t tile) { return NoFleetChosenText(tile); };
    map.fDissolveTaskForces = [](int32_t power) {
        if (gNavyMgr) gNavyMgr->DissolveTaskForces(power);
    };
    InstallMilitaryMapHooks(std::move(map));
    gNavyScreenHooks.fNavyMode = [] {
        const TMapFrame* frame = MapFrame();
        return frame && frame->GetMapMode() == kMapModeNavies;
    };
    // Without a map frame to select through, the zone is selected on the ocean directly; with one,
    // the choice is left to the frame.
    gNavyScreenHooks.fSelectSeaZone = [](TZone* zone) {
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->SelectSeaZone(zone);
        else if (gOcean)
            gOcean->SelectZone(zone);
    };
    gNavyScreenHooks.fShowFleetRoster = [](TTaskForce* taskForce) {
        // The std::any carries the pointer, not a copy of the task force, so the force must
        // outlive its use by the page.
        if (gViewMgr && taskForce) gViewMgr->ShowFleetRosterPage(std::any(taskForce));
    };
    gNavyScreenHooks.fShowForeignFleetReport = &ShowForeignFleetReport;
    gNavyScreenHooks.fShowTaskForceReport = [](TTaskForce* taskForce) {
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->ShowTaskForceReport(taskForce);
    };
}

// Takes the screens' hooks away before the managers behind them, which go in the reverse of the
// order InstallArmyHooks set them up.
void RemoveArmyHooks()
{
    GetToolbarGameHooks().fHasArmySelection = nullptr;
    GetToolbarGameHooks().fTransportNeed = nullptr;
    // Members are emptied by name on a copy, so whatever else the struct holds is put back as it
    // was.
    MilitaryMapHooks map = GetMilitaryMapHooks();
    map.fArmyClickNoSelection = nullptr;
    map.fArmyClickWithSelection = nullptr;
    map.fArmyCursor = nullptr;
    map.fArmyOrderCursor = nullptr;
    map.fSelectedArmyProvince = nullptr;
    map.fArmyClickText = nullptr;
    map.fClearStandingOrders = nullptr;
    map.fNavyMapClick = nullptr;
    map.fNavyOrderSelected = nullptr;
    map.fNavyCursor = nullptr;
    map.fTaskForceOrderCursor = nullptr;
    map.fNavyClickText = nullptr;
    map.fDissolveTaskForces = nullptr;
    InstallMilitaryMapHooks(std::move(map));
    gNavyScreenHooks = {};
    // InstallArmyHooks does not set this hook, so it is copied out before the reset below wipes
    // the whole struct, then put back.
    const auto showProvince = gArmyScreenHooks.fShowProvince;
    gArmyScreenHooks = {};
    gArmyScreenHooks.fShowProvince = showProvince;
    RemoveBattleScreenHooks();
    RemoveNavy();
    RemoveArmyManager();
}
