// Fleet orders on the strategic map: what the tile under the pointer is, its cursor, and what a click
// does (select a sea zone, open a fleet report, or order the selected task force to sail, patrol,
// blockade or invade).
#include "framework/UTextWidgets.h"
#include "military/UNavy.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

const std::array<int16_t, 17> kNavyCursorTable = {0,    1008, 1010, 1010, 1010, 1010, 1010, 1010, 1010,
                                                  1009, 1011, 1011, 1014, 1016, 1012, 1013, 1015};
TTaskForce* gClickedTaskForce = nullptr;
NavyScreenHooks gNavyScreenHooks;

namespace {

int LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

int CursorOf(int code)
{
    return code >= 0 && code < int(kNavyCursorTable.size()) ? kNavyCursorTable[size_t(code)] : 0;
}

TTaskForce* SelectedTaskForce()
{
    return gOcean ? gOcean->fSelectedTaskForce : nullptr;
}

const TileRec* Tile(int tile)
{
    return gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
}

bool IsSeaTile(const TileRec* t)
{
    return t && t->fTerrain == kSeaTerrain;
}

// The texts of list 10092 (what a fleet order did, why one was refused).
enum OrderText : int {
    kSaidSail = 1,
    kSaidPatrol = 2,
    kSaidBlockade = 3,
    kSaidInvade = 4,
    kRefusedReach = 5,
    kRefusedNoShip = 6,
    kRefusedInPort = 7,
    kRefusedPortAtPeace = 8,
    kRefusedPortMouth = 9,
    kRefusedNotAtWar = 10,
    kRefusedCoastReach = 11,
    kRefusedNoFleet = 12,
    kSaidDissolved = 13,
    kSaidChosen = 14,
    kOffersChoice = 15,
    kOffersRoster = 16,
    kOffersOrders = 17,
    kOffersForeignFleet = 18,
    kOffersPatrol = 19,
    kOffersPortEntry = 20,
    kOffersBlockade = 21,
    kOffersSail = 22,
    kOffersInvasion = 23,
    kRefusedOwnLand = 24,
    kOffersOrdersOfShips = 25,
    kOffersInvasionOfShips = 26,
    kRefusedNoShips = 27,
};

// A zone's name as it reads inside a sentence, with its article where its pattern takes one ("Sail to the
// Sea of Azov."); a text that opens with it starts with a capital ("The Sea of Azov is out of reach.").
std::string ZoneName(const TZone* zone)
{
    std::string name;
    if (zone) zone->GetNameInText(name);
    return name;
}

std::string ProvinceName(int province)
{
    std::string name;
    if (gMapMgr && province >= 0) gMapMgr->GetProvinceName(province, name);
    return name;
}

// Item `item` (counted from 1) of the fleet orders' texts with its places filled.
std::string Text(int item, std::string_view first = {}, std::string_view second = {})
{
    if (!gSimMgr) return {};
    std::string templ;
    gSimMgr->GetListString(kListFleetOrders, item - 1, templ);
    std::string text;
    FormatText(text, templ, {first, second});
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// The information bar tells the person what the order did, or why it was refused.
void Say(int item, std::string_view first = {}, std::string_view second = {})
{
    if (gInfoBar) gInfoBar->ShowText(Text(item, first, second));
}

// Why the selected task force cannot be ordered to the tile (its order code there is 1); empty when there
// is nothing to say.
std::string RefusalText(const TTaskForce* t, int tile)
{
    const TileRec* rec = Tile(tile);
    if (!rec) return {};
    if (t->HasNoSelectedShip()) return Text(kRefusedNoShip);
    if (IsSeaTile(rec)) {
        TZone* zone = GetZoneOfTile(tile);
        if (!zone) return {};
        if (!t->CanReach(zone))
            return Text(kRefusedReach, ZoneName(zone), std::to_string(t->GetSelectedSpeed()));
        if (zone == t->fZone) return Text(kRefusedInPort);
        if (zone->IsPortZone() && zone->IsHostileTo(LocalPower()))
            return Text(kRefusedPortMouth,
                        ZoneName(zone->fNeighbours.empty() ? nullptr : zone->fNeighbours.front()));
        if (zone->IsPortZone()) return Text(kRefusedPortAtPeace, ZoneName(zone));
        return {};
    }
    const int province = GetTileProvince(tile);
    if (province < 0) return {};
    if (!t->CanInvade(province)) return Text(kRefusedCoastReach, ProvinceName(province));
    const ProvinceRec* record = gMapMgr->GetProvince(province);
    if (record && record->fOwner == t->fOwner) return Text(kRefusedOwnLand, ProvinceName(province));
    return Text(kRefusedNotAtWar, ProvinceName(province));
}

void SayRefusal(const TTaskForce* t, int tile)
{
    const std::string text = RefusalText(t, tile);
    if (gInfoBar && !text.empty()) gInfoBar->ShowText(text);
}

bool NavyMode()
{
    return !gNavyScreenHooks.fNavyMode || gNavyScreenHooks.fNavyMode();
}

// The task force the person gives orders to: the ocean's selection while the map is in navy mode.
const TTaskForce* ChosenTaskForce()
{
    return NavyMode() ? SelectedTaskForce() : nullptr;
}

// Whether the local power has a ship in the zone (in a task force or not).
bool HasOwnShipIn(const TZone* zone)
{
    const int local = LocalPower();
    for (const TShip* s = zone ? GetFirstShip() : nullptr; s; s = s->fNext)
        if (s->fZone == zone && s->fOwner == local) return true;
    return false;
}

// Whether the local power has a ship anywhere.
bool HasAnyOwnShip()
{
    const int local = LocalPower();
    for (const TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fOwner == local) return true;
    return false;
}

// The zone whose ships a click on an unmarked sea tile or a port's harbour chooses, or null when the click
// chooses none and gives the chosen fleet its order instead. Without a fleet chosen: on the open sea, the
// tile's zone where the person has ships, else the person's port off which that sea lies where its ships
// are in harbour (a fleet in port is chosen from its own waters); on a harbour, its port where the person
// has ships there. With a fleet chosen, only its own port's harbour (the roster of the chosen fleet).
TZone* ZoneChosenAt(int tile)
{
    const TileRec* rec = Tile(tile);
    if (!IsSeaTile(rec) || (rec->fZoneMarker >= 0 && rec->fZoneMarker != kMarkerHarbour)) return nullptr;
    TZone* zone = GetZoneOfTile(tile);
    if (!zone) return nullptr;
    const TTaskForce* chosen = ChosenTaskForce();
    if (rec->fZoneMarker == kMarkerHarbour) {
        if (chosen) return chosen->fZone == zone ? zone : nullptr;
        return HasOwnShipIn(zone) ? zone : nullptr;
    }
    if (chosen) return nullptr;
    if (HasOwnShipIn(zone)) return zone;
    for (TZone* port : zone->fNeighbours)
        if (port->IsPortZone() && port->IsOwnedBy(LocalPower()) && !port->fNeighbours.empty() &&
            port->fNeighbours.front() == zone && HasOwnShipIn(port))
            return port;
    return nullptr;
}

// The local power's task force under standing orders (an invasion first) in the zone, when none of its ships
// there is free to be chosen: a click on the zone would choose nothing, so it opens that task force's report,
// whose Cancel frees the ships.
TTaskForce* TaskForceHoldingShipsIn(const TZone* zone)
{
    const int local = LocalPower();
    if (!zone || !gNavyMgr) return nullptr;
    for (const TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fZone == zone && s->fOwner == local && !s->fTaskForce) return nullptr;
    TTaskForce* found = nullptr;
    for (TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext)
        if (t->fOwner == local && t->fZone == zone && !t->fShips.empty() &&
            (!found || t->fMission == kMissionInvade))
            found = t;
    return found;
}

// The zone a click of code 9 or 10 on the tile selects.
TZone* ZoneSelectedAt(int tile)
{
    TZone* chosen = ZoneChosenAt(tile);
    return chosen ? chosen : GetZoneOfTile(tile);
}

// The selected task force's order for the tile, markers not looked at.
int OrderCode(const TTaskForce* t, int tile)
{
    const TileRec* rec = Tile(tile);
    if (!t || !rec) return 0;
    if (IsSeaTile(rec)) {
        TZone* zone = GetZoneOfTile(tile);
        return zone && t->CanReach(zone) ? t->GetOrderForZone(zone) : 1;
    }
    const int province = GetTileProvince(tile);
    return province >= 0 && t->CanInvade(province) ? t->GetOrderForProvince(province) : 1;
}

} // namespace

int TTaskForce::GetOrderForZone(TZone* zone) const
{
    if (!zone || zone == fZone) return fZone && fZone->IsPortZone() ? 1 : 12;
    const int local = LocalPower();
    if (zone->IsPortZone()) {
        if (zone->IsOwnedBy(local)) return 13;
        if (zone->IsHostileTo(local))
            return !zone->fNeighbours.empty() && zone->fNeighbours.front() == fZone ? 14 : 1;
        return 1;
    }
    return zone->CanBeCrossed() ? 15 : 1;
}

int TTaskForce::GetOrderForProvince(int province) const
{
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    return record && gDiplomacyMgr && gDiplomacyMgr->AtWarBeforeThisTurn(fOwner, record->fOwner) ? 16 : 1;
}

bool TTaskForce::CanInvade(int province) const
{
    if (HasNoSelectedShip() || !fZone || !gMapMgr) return false;
    ProvinceRec* record = gMapMgr->GetProvince(province);
    if (!record) return false;
    // The reach marks are scratch: laid again from the task force's own zone and speed.
    ClearZoneMarks();
    fZone->MarkReachable(GetSelectedSpeed(), true);
    return record->fReachable != 0;
}

int ClassifyNavyClick(int tile, int)
{
    const TileRec* rec = Tile(tile);
    if (!rec) return 0;
    const int m = rec->fZoneMarker;
    if (m < 0 || m == kMarkerHarbour) {
        const TZone* zone = ZoneChosenAt(tile);
        if (!zone) return 0;
        const TTaskForce* chosen = ChosenTaskForce();
        return chosen && chosen->fZone == zone ? 10 : 9;
    }
    if (m == 2 || m == 4 || m == 5 || m == 6) return 11;
    if (m >= kMarkerFirstFleet && m < kMarkerFirstFleet + kNumGreatPowers) {
        gClickedTaskForce = FindTaskForceByOrdinal(rec->fZonePresence, m - kMarkerFirstFleet);
        return m - 5;
    }
    if (m >= kMarkerPortZone && m <= kMarkerPortZone + 7) {
        TZone* zone = GetZoneOfTile(tile);
        const TTaskForce* selected = ChosenTaskForce();
        return zone && selected && selected->fZone == zone ? 10 : 9;
    }
    return 0;
}

int GetNavyCursor(int tile, int modifiers)
{
    return CursorOf(ClassifyNavyClick(tile, modifiers));
}

int GetTaskForceOrderCursor(int tile, int modifiers)
{
    if (const int code = ClassifyNavyClick(tile, modifiers)) return CursorOf(code);
    const TTaskForce* t = SelectedTaskForce();
    if (!t) return CursorOf(0);
    return CursorOf(OrderCode(t, tile));
}

int GetOrderCodeForTile(int tile, int)
{
    return OrderCode(SelectedTaskForce(), tile);
}

bool TNavyMgr::HandleMapClick(int tile, int modifiers)
{
    const int code = ClassifyNavyClick(tile, modifiers);
    if (code >= 2 && code <= 8) {
        if (gNavyScreenHooks.fShowForeignFleetReport)
            gNavyScreenHooks.fShowForeignFleetReport(GetZoneOfTile(tile), code - 2, gClickedTaskForce);
        return true;
    }
    if (code == 9) {
        TZone* zone = ZoneSelectedAt(tile);
        if (TTaskForce* held = TaskForceHoldingShipsIn(zone)) {
            if (gNavyScreenHooks.fShowTaskForceReport) gNavyScreenHooks.fShowTaskForceReport(held);
            return true;
        }
        if (gNavyScreenHooks.fSelectSeaZone) {
            gNavyScreenHooks.fSelectSeaZone(zone);
        } else if (gOcean) {
            gOcean->SelectZone(zone);
        }
        // What the person chose, and what a click does next.
        if (gOcean && gOcean->fSelectedTaskForce) Say(kSaidChosen, ZoneName(zone));
        return true;
    }
    if (code == 10) {
        if (gNavyScreenHooks.fShowFleetRoster) gNavyScreenHooks.fShowFleetRoster(SelectedTaskForce());
        return true;
    }
    if (code == 11) {
        for (TTaskForce* t = fFirstTaskForce; t; t = t->fNext)
            if (t->fMarkerTile == tile) {
                if (gNavyScreenHooks.fShowTaskForceReport) gNavyScreenHooks.fShowTaskForceReport(t);
                return true;
            }
        return true;
    }
    return false;
}

bool TNavyMgr::OrderSelectedTaskForce(int tile, int modifiers)
{
    if (HandleMapClick(tile, modifiers)) return false;
    TTaskForce* t = SelectedTaskForce();
    if (!t) {
        if (gInfoBar && IsSeaTile(Tile(tile))) gInfoBar->ShowText(NoFleetChosenText(tile));
        return false;
    }
    TZone* zone = GetZoneOfTile(tile);
    const int province = GetTileProvince(tile);
    // Each order ends by committing it: the ships not chosen stay behind free, the task force is listed
    // (or freed when it has no ship left) and its order marker drawn. The text is told first, as the
    // commit may free the task force.
    switch (OrderCode(t, tile)) {
    case 10:
        if (gNavyScreenHooks.fShowFleetRoster) gNavyScreenHooks.fShowFleetRoster(t);
        return true;
    case 12:
        Say(kSaidPatrol, ZoneName(t->fZone));
        t->SetMission(kMissionPatrol, nullptr, nullptr);
        return true;
    case 13:
    case 15:
        Say(kSaidSail, ZoneName(zone));
        t->SetSailTarget(zone);
        return true;
    case 14:
        Say(kSaidBlockade, ZoneName(zone));
        t->SetMission(kMissionBlockade, zone, nullptr);
        return true;
    case 16:
        Say(kSaidInvade, ProvinceName(province));
        t->SetMission(kMissionInvade, nullptr, GetTileProvinceRecord(tile));
        return true;
    default:
        SayRefusal(t, tile);
        return false;
    }
}

std::string NoFleetChosenText(int tile)
{
    if (!IsSeaTile(Tile(tile))) return {};
    return Text(HasAnyOwnShip() ? kRefusedNoFleet : kRefusedNoShips);
}

void SayFleetsDissolved()
{
    Say(kSaidDissolved);
}

std::string NavyClickText(int tile, int modifiers)
{
    const int code = ClassifyNavyClick(tile, modifiers);
    if (code >= 2 && code <= 8) {
        std::string power;
        if (code - 2 < kNumCountries && gCountries[size_t(code - 2)])
            TCountry::GetDisplayName(gCountries[size_t(code - 2)], power);
        return Text(kOffersForeignFleet, power);
    }
    if (code == 9) {
        TZone* zone = ZoneSelectedAt(tile);
        if (const TTaskForce* held = TaskForceHoldingShipsIn(zone))
            return held->fMission == kMissionInvade
                       ? Text(kOffersInvasionOfShips, ProvinceName(held->GetTargetProvinceIndex()))
                       : Text(kOffersOrdersOfShips, ZoneName(zone));
        return Text(kOffersChoice, ZoneName(zone));
    }
    if (code == 10) return Text(kOffersRoster);
    if (code == 11) return Text(kOffersOrders);
    const TTaskForce* t = ChosenTaskForce();
    if (!t) return NavyMode() ? NoFleetChosenText(tile) : std::string();
    TZone* zone = GetZoneOfTile(tile);
    switch (OrderCode(t, tile)) {
    case 12:
        return Text(kOffersPatrol, ZoneName(t->fZone));
    case 13:
        return Text(kOffersPortEntry, ZoneName(zone));
    case 14:
        return Text(kOffersBlockade, ZoneName(zone));
    case 15:
        return Text(kOffersSail, ZoneName(zone));
    case 16:
        return Text(kOffersInvasion, ProvinceName(GetTileProvince(tile)));
    case 1:
        return RefusalText(t, tile);
    default:
        return {};
    }
}
