// Fleet orders on the strategic map: what the tile under the pointer is, its cursor, and what a click
// does (select a sea zone, open a fleet report, or order the selected task force to sail, patrol,
// blockade or invade).
#include "framework/UTextWidgets.h"
#include "military/UNavy.h"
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
};

std::string ZoneName(const TZone* zone)
{
    std::string name;
    if (zone) zone->GetName(name);
    return name;
}

std::string ProvinceName(int province)
{
    std::string name;
    if (gMapMgr && province >= 0) gMapMgr->GetProvinceName(province, name);
    return name;
}

// The information bar tells the person what the order did, or why it was refused.
void Say(int item, std::string_view first = {}, std::string_view second = {})
{
    if (!gInfoBar || !gSimMgr) return;
    std::string templ;
    gSimMgr->GetListString(kListFleetOrders, item - 1, templ);
    std::string text;
    FormatText(text, templ, {first, second});
    gInfoBar->ShowText(text);
}

// Why the selected task force cannot be ordered to the tile (its order code there is 1).
void SayRefusal(const TTaskForce* t, int tile)
{
    const TileRec* rec = Tile(tile);
    if (!rec) return;
    if (t->HasNoSelectedShip()) return Say(kRefusedNoShip);
    if (IsSeaTile(rec)) {
        TZone* zone = GetZoneOfTile(tile);
        if (!zone) return;
        if (!t->CanReach(zone)) return Say(kRefusedReach, ZoneName(zone), std::to_string(t->GetSelectedSpeed()));
        if (zone == t->fZone) return Say(kRefusedInPort);
        if (zone->IsPortZone() && zone->IsHostileTo(LocalPower()))
            return Say(kRefusedPortMouth, ZoneName(zone->fNeighbours.empty() ? nullptr : zone->fNeighbours.front()));
        if (zone->IsPortZone()) return Say(kRefusedPortAtPeace, ZoneName(zone));
        return;
    }
    const int province = GetTileProvince(tile);
    if (province < 0) return;
    if (!t->CanInvade(province)) return Say(kRefusedCoastReach, ProvinceName(province));
    Say(kRefusedNotAtWar, ProvinceName(province));
}

// A sea tile of a zone where the local power has ships: with no fleet chosen, a click there chooses that
// zone's fleet, as a click on its marker does.
bool IsOwnFleetWaters(int tile)
{
    const TileRec* rec = Tile(tile);
    if (!IsSeaTile(rec) || SelectedTaskForce()) return false;
    const TZone* zone = GetZoneOfTile(tile);
    const int local = LocalPower();
    for (const TShip* s = zone ? GetFirstShip() : nullptr; s; s = s->fNext)
        if (s->fZone == zone && s->fOwner == local) return true;
    return false;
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
    if (m < 0) return IsOwnFleetWaters(tile) ? 9 : 0;
    if (m == 2 || m == 4 || m == 5 || m == 6) return 11;
    if (m >= kMarkerFirstFleet && m < kMarkerFirstFleet + kNumGreatPowers) {
        gClickedTaskForce = FindTaskForceByOrdinal(rec->fZonePresence, m - kMarkerFirstFleet);
        return m - 5;
    }
    if (m >= kMarkerPortZone && m <= kMarkerPortZone + 7) {
        TZone* zone = GetZoneOfTile(tile);
        const TTaskForce* selected = SelectedTaskForce();
        const bool navyMode = !gNavyScreenHooks.fNavyMode || gNavyScreenHooks.fNavyMode();
        return navyMode && zone && selected && selected->fZone == zone ? 10 : 9;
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
        TZone* zone = GetZoneOfTile(tile);
        if (gNavyScreenHooks.fSelectSeaZone) {
            gNavyScreenHooks.fSelectSeaZone(zone);
        } else if (gOcean) {
            gOcean->SelectZone(zone);
        }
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
        if (IsSeaTile(Tile(tile))) Say(kRefusedNoFleet);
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

void SayFleetsDissolved()
{
    Say(kSaidDissolved);
}
