// The roster pages the view manager puts into its roster windows, and the map's answer to their choice.
#include "screens/map/RosterPages.h"

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "screens/map/UArmyViews.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanViews.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

// Turns a ship into its zero-based place in the global ship list, so the third ship gives 2. A
// null or unlisted ship gives -1. The number holds only while the list keeps its order.
int32_t ShipEntry(const TShip* ship)
{
    int32_t index = 0;
    for (const TShip* s = gFirstShip; s; s = s->fNext, ++index)
        if (s == ship) return index;
    return -1;
}

TShip* ShipAtEntry(int32_t entry)
{
    // Without this test a negative entry would skip the loop and return the first ship. An entry
    // past the end yields null, because the loop stops when the list runs out.
    if (entry < 0) return nullptr;
    TShip* ship = gFirstShip;
    for (int32_t i = 0; ship && i < entry; ++i) ship = ship->fNext;
    return ship;
}

} // namespace

// A null page, or one of another class than the kind calls for, fails the cast and leaves the
// choice at its defaults.
RosterChoice ReadRosterChoice(RosterKind kind, TView* page)
{
    RosterChoice choice;
    switch (kind) {
    case RosterKind::kNavy:
        if (auto* roster = dynamic_cast<TSuperNavyRoster*>(page)) {
            choice.fItem = roster->fChosenShip ? ShipEntry(roster->fChosenShip) : -1;
            // A chosen task force takes precedence over a chosen zone; with neither, the zone
            // number is -1.
            const TZone* zone = roster->fChosenTaskForce ? roster->fChosenTaskForce->fZone : roster->fChosenZone;
            choice.fSeaZone = zone ? GetZoneNumber(zone) : -1;
        }
        break;
    case RosterKind::kArmy:
        if (auto* roster = dynamic_cast<TSuperArmyRoster*>(page)) choice.fItem = roster->fChosenProvince;
        break;
    case RosterKind::kCivilians:
        if (auto* roster = dynamic_cast<TSuperCivRoster*>(page)) choice.fItem = roster->fChosenTile;
        break;
    }
    return choice;
}

void ShowRosterChoiceOnMap(RosterKind kind, const RosterChoice& choice)
{
    TMapUberPicture* frame = CurrentMapFrame();
    if (!frame) return;
    switch (kind) {
    case RosterKind::kNavy: {
        // The chosen ship's task force, or the ship's zone, becomes the map's sea zone.
        TZone* zone = choice.fSeaZone >= 0 ? FindZoneByNumber(choice.fSeaZone) : nullptr;
        // The ship counts only when no zone was found. Entry 2 is looked up as the third ship, and
        // its task force's zone is preferred to its own.
        if (!zone)
            if (TShip* ship = ShipAtEntry(choice.fItem)) zone = ship->fTaskForce ? ship->fTaskForce->fZone : ship->fZone;
        if (zone) frame->SelectSeaZone(zone);
        break;
    }
    case RosterKind::kArmy:
        // Tested before the mode changes, so an invalid province leaves the map as it was.
        if (!IsValidProvince(choice.fItem)) return;
        frame->SetMode(kMapModeArmies);
        if (gArmyMgr) gArmyMgr->SelectProvince(choice.fItem);
        if (gMapMgr)
            if (const ProvinceRec* province = gMapMgr->GetProvince(choice.fItem))
                frame->CenterOnTile(province->fCapitalTile);
        break;
    case RosterKind::kCivilians: {
        if (!IsValidTile(choice.fItem)) return;
        frame->CenterOnTile(choice.fItem);
        const TCivUnit* unit = gMapMgr ? gMapMgr->FindUnitOnTile(choice.fItem, LocalGreatPowerId()) : nullptr;
        // The map is centred in any case; the click is passed on only for an available unit of the
        // local power.
        if (unit && unit->IsAvailable() && gCivMgr) gCivMgr->HandleMapClick(choice.fItem, 2);
        break;
    }
    }
}

void InstallRosterPages()
{
    RegisterMapScreenClasses();
    RosterHooks hooks;
    // Each call makes a new page and keeps no pointer to it, so ownership passes to the caller.
    hooks.fMakePage = [](RosterKind kind) -> TView* {
        switch (kind) {
        case RosterKind::kNavy:
            return new TSuperNavyRoster();
        case RosterKind::kArmy:
            return new TSuperArmyRoster();
        case RosterKind::kCivilians:
            return new TSuperCivRoster();
        }
        return nullptr;
    };
    hooks.fReadChoice = ReadRosterChoice;
    hooks.fShowOnMap = ShowRosterChoiceOnMap;
    InstallRosterHooks(std::move(hooks));
}
