// Task forces: the ship list in category order, the flagship, missions and order setters, selection of
// ships, map markers, texts and the saved record.
#include <algorithm>
#include <vector>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Keeps a group of ships of one owner in one zone together and carries its orders from being given
// to being carried out, saved and loaded. Ships enter through AddShip and leave through EraseNode,
// except where the whole list is emptied, so the list stays sorted by category and the counts and
// each ship's back pointer agree with it. An order sets a mission and target, drops the ships not
// selected and, for most missions, goes through CommitOrders, which lists the force with the navy
// manager or frees it when it is empty. CarryOutMission later acts on the mission, and fDone keeps
// it from acting twice. Write and Read store ships, zones and provinces as numbers, because
// pointers do not survive a save.
const os::RuntimeClass TTaskForce::kRuntimeClass = os::DeclareClass<TTaskForce, TObject>("TTaskForce");

namespace {

// Entries are counted from 1 here but from 0 in GetListString, so entry 17 asks for index 16.
// Without a game manager, or for an entry below 1, the text is empty.
std::string Entry(int list, int entry)
{
    std::string out;
    if (gSimMgr && entry >= 1) gSimMgr->GetListString(list, entry - 1, out);
    return out;
}

int LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// The category is clamped so that it can index fCategoryCounts. AddShip and EraseNode both go
// through here; a ship's category must not change while it is listed, or the wrong count would be
// lowered.
int CategorySlot(const TShip* ship)
{
    return std::clamp(ship->GetCategory(), 0, kNumShipCategories - 1);
}

// Order markers of the missions (tile marker kinds); 0 none.
int MarkerKind(int mission)
{
    switch (mission) {
    case kMissionSail:
        return 4;
    case kMissionPatrol:
        return 5;
    case kMissionInvade:
        return 6;
    case kMissionBlockade:
        return 2;
    default:
        return 0;
    }
}

} // namespace

TTaskForce::TTaskForce(TZone* zone, int owner) : fZone(zone), fOwner(int16_t(owner)) {}

// Free has emptied the list before it deletes, so the loop matters only when the object is deleted
// directly. A ship that already points to another task force keeps that pointer.
TTaskForce::~TTaskForce()
{
    for (ShipNode& node : fShips)
        if (node.fShip && node.fShip->fTaskForce == this) node.fShip->fTaskForce = nullptr;
    if (gNavyMgr) gNavyMgr->Unlink(this);
}

void (*gTaskForceFreed)(TTaskForce* taskForce) = nullptr;

// The hook runs first, while the ships and the flagship are still in place. The object deletes
// itself at the end, so it must live on the heap and no caller may touch it afterwards.
void TTaskForce::Free()
{
    if (gTaskForceFreed) gTaskForceFreed(this);
    for (ShipNode& node : fShips)
        if (node.fShip) node.fShip->fTaskForce = nullptr;
    fShips.clear();
    fFlagship = nullptr;
    fCategoryCounts.fill(0);
    if (gNavyMgr) gNavyMgr->Unlink(this);
    if (gOcean) gOcean->ReleaseTaskForce(this);
    delete this;
}

void TTaskForce::Dissolve()
{
    // Everything needed after Free is copied first, because Free deletes this object. The invasion
    // is checked only once the ships have been released.
    const bool invading = fMission == kMissionInvade;
    const int province = GetTargetProvinceIndex();
    const int owner = fOwner;
    TZone* zone = fZone;
    Free();
    // Troops embarked for the invasion stay only while other transport carries them.
    if (invading && province >= 0) CancelUnsupportedInvasion(owner, province);
    // The map shows the zone again, its ships now free to be chosen.
    if (owner == LocalPower() && zone && gNavyScreenHooks.fSelectSeaZone) gNavyScreenHooks.fSelectSeaZone(zone);
}

ShipNode* TTaskForce::FindNode(const TShip* ship)
{
    for (ShipNode& node : fShips)
        if (node.fShip == ship) return &node;
    return nullptr;
}

// Takes out the list entry and its count only. The caller still has to clear the ship's back
// pointer and choose a new flagship. The ship must be alive, since its category is read here.
void TTaskForce::EraseNode(size_t index)
{
    if (index >= fShips.size()) return;
    TShip* ship = fShips[index].fShip;
    fShips.erase(fShips.begin() + std::ptrdiff_t(index));
    if (ship) --fCategoryCounts[size_t(CategorySlot(ship))];
}

void TTaskForce::AddShip(TShip* ship)
{
    if (!ship || FindNode(ship)) return;
    if (ship->fTaskForce && ship->fTaskForce != this) ship->LeaveTaskForce();
    const int category = ship->GetCategory();
    // The ship goes in front of the first one of the same or a higher category, which keeps the
    // list ascending without a sort. With categories 0, 2, 2, 3 a new ship of category 2 lands at
    // index 1.
    auto at = std::find_if(fShips.begin(), fShips.end(),
                           [&](const ShipNode& n) { return n.fShip->GetCategory() >= category; });
    fShips.insert(at, ShipNode{ship, true});
    fFlagship = BetterFlagship(ship, fFlagship, false);
    ++fCategoryCounts[size_t(CategorySlot(ship))];
    ship->SetTaskForce(this);
}

// A ship that is null or not in the list changes nothing. The flagship is chosen again only when
// it was the one that left.
void TTaskForce::RemoveShip(TShip* ship)
{
    for (size_t i = 0; ship && i < fShips.size(); ++i)
        if (fShips[i].fShip == ship) {
            EraseNode(i);
            if (ship->fTaskForce == this) ship->fTaskForce = nullptr;
            if (fFlagship == ship) RecomputeFlagship();
            return;
        }
}

void TTaskForce::RecomputeFlagship()
{
    fFlagship = nullptr;
    for (ShipNode& node : fShips) fFlagship = BetterFlagship(node.fShip, fFlagship, false);
}

void TTaskForce::DropUnselected()
{
    // The loop runs from the end because RemoveShip erases the entry: the indices still to be
    // visited lie below it and do not shift.
    for (size_t i = fShips.size(); i-- > 0;)
        if (!fShips[i].fSelected) RemoveShip(fShips[i].fShip);
    RecomputeFlagship();
}

bool TTaskForce::RemoveSunkShips()
{
    for (size_t i = fShips.size(); i-- > 0;)
        if (fShips[i].fShip->fCondition <= 0) {
            TShip* ship = fShips[i].fShip;
            // The entry goes before the ship is freed, since EraseNode reads the ship's category.
            // The back pointer is cleared so that the dying ship no longer refers to this force.
            EraseNode(i);
            ship->fTaskForce = nullptr;
            ship->Free();
        }
    RecomputeFlagship();
    if (fShips.empty()) {
        // An emptied force is marked done, so CarryOutMission passes over it. It is not freed
        // here; the result tells the caller that no ship is left.
        fDone = 1;
        return true;
    }
    return false;
}

// The ships are released, not taken along: the force starts empty under the new owner and zone.
// Mission, targets and map marker stay as they were.
void TTaskForce::MoveToZone(int owner, TZone* zone)
{
    for (ShipNode& node : fShips) node.fShip->fTaskForce = nullptr;
    fShips.clear();
    fCategoryCounts.fill(0);
    fFlagship = nullptr;
    fOwner = int16_t(owner);
    fZone = zone;
}

// A force that is not yet listed and has no ship left is deleted here, so an order setter must
// call this last and its caller must not assume the object still exists. A force already listed
// stays listed even when empty.
void TTaskForce::CommitOrders()
{
    DropUnselected();
    if (gNavyMgr && !gNavyMgr->IsListed(this)) {
        if (fShips.empty()) {
            Free();
            return;
        }
        gNavyMgr->AddTaskForce(this);
    }
    if (gOcean) gOcean->DeselectTaskForce(this);
}

void TTaskForce::ClearOrders()
{
    fMission = kMissionIdle;
    CommitOrders();
}

void TTaskForce::Patrol(bool variant)
{
    fMission = variant ? kMissionStay : kMissionPatrol;
    CommitOrders();
}

void TTaskForce::SetSailTarget(TZone* zone)
{
    fTargetZone = zone;
    fMission = kMissionSail;
    CommitOrders();
}

void TTaskForce::Blockade(TZone* port)
{
    fTargetZone = port;
    fMission = kMissionBlockade;
    CommitOrders();
}

void TTaskForce::Invade(ProvinceRec* province)
{
    fTargetProvince = province;
    fMission = kMissionInvade;
    CommitOrders();
}

void TTaskForce::SetMission(int kind, TZone* zone, ProvinceRec* province)
{
    switch (kind) {
    case kMissionSail:
    case kMissionBlockade:
        fTargetZone = zone;
        fMission = kind;
        break;
    case kMissionPatrol:
        fMission = kMissionPatrol;
        break;
    case kMissionInvade:
        fTargetProvince = province;
        fMission = kMissionInvade;
        break;
    // These two missions drop the unselected ships but skip CommitOrders, so the force is neither
    // listed, freed nor deselected here.
    case kMissionEscort:
    case kMissionRepair:
        fMission = kind;
        DropUnselected();
        return;
    case kMissionIdle:
        fMission = kMissionIdle;
        break;
    default:
        return;
    }
    CommitOrders();
}

// Aims the force at the zone it can get to this time on the way to the destination. The distance
// marks spread from the destination, and each step of speed moves to the first neighbour with a
// lower mark. If the marks fall by one a zone, a force of speed 3 that is 5 zones away ends 2
// zones short. At the destination no neighbour is lower and the walk stays there.
void TTaskForce::SailTo(TZone* destination)
{
    if (destination) destination->SpreadDistance(-1); // -1: every mark reset first
    const int steps = GetSelectedSpeed();
    TZone* target = fZone;
    for (int i = 0; i < steps && target; ++i)
        for (TZone* n : target->fNeighbours)
            if (n && n->fReach < target->fReach) {
                target = n;
                // The break must follow the move at once: the loop still runs over the old zone's
                // neighbours, while the comparison would already use the new one's mark.
                break;
            }
    fTargetZone = target;
    fMission = kMissionSail;
    DropUnselected();
    if (gNavyMgr && gNavyMgr->AddTaskForce(this) && gOcean) gOcean->DeselectTaskForce(this);
}

void TTaskForce::CarryOutMission()
{
    if (fDone) return;
    switch (fMission) {
    case kMissionSail:
        for (ShipNode& node : fShips) node.fShip->SetZone(fTargetZone);
        // Sailing returns before fDone is set, unlike the other missions.
        return;
    case kMissionInvade: {
        const int province = GetTargetProvinceIndex();
        // Each province has a mask of eight bits, one for each owner, hence the limit of 8. Owner
        // 3 sets 0x08, and a second force of the same owner changes nothing more.
        if (gNavyMgr && province >= 0 && province < kNumProvinceSlots && fOwner >= 0 && fOwner < 8)
            gNavyMgr->fInvasionMask[size_t(province)] |= uint8_t(1u << fOwner);
        // The host tells the other machines of the province.
        if (gSimMgr && gSimMgr->fNetworkRole == 1 && gSendProvinceRecord && province >= 0)
            gSendProvinceRecord(province);
        break;
    }
    case kMissionRepair:
        for (ShipNode& node : fShips) node.fShip->RepairQuarter();
        break;
    default:
        break;
    }
    fDone = 1;
}

int TTaskForce::UpdatePosture()
{
    const int n = int(fShips.size());
    int sum = 0;
    for (const ShipNode& node : fShips) sum += node.fShip->fPosture;
    // The mean posture rounded to the nearest, halves upward: postures 1 and 2 give (3 + 1) / 2 =
    // 2, and 0, 0, 1 give (1 + 1) / 3 = 0. An empty force gets 0.
    fPosture = n ? (sum + n / 2) / n : 0;
    return fPosture;
}

void TTaskForce::GatherShipsInZone(bool selectAll)
{
    for (TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fZone == fZone && s->fOwner == fOwner && !s->fTaskForce) AddShip(s);
    // AddShip marks a newcomer as selected, but this pass sets every flag anew, so a held ship
    // ends up unselected unless selectAll is set.
    for (ShipNode& node : fShips) node.fSelected = selectAll || node.fShip->fHoldState == 0;
}

void TTaskForce::SetSelectedFlags(bool thisTurnOnly)
{
    // Hold state 1 lasts for this turn, 2 for longer. The ships marked here were the selected
    // ones, and the gathering below then deselects them because they are held.
    for (ShipNode& node : fShips)
        if (node.fSelected) node.fShip->fHoldState = thisTurnOnly ? 1 : 2;
    GatherShipsInZone(false); // the zone's free ships join; the ships not held stay chosen
}

// Changes the first ship of the category whose flag differs and returns its entry, or null when
// there is none left to change. Selecting a ship also ends its hold; deselecting does not start
// one.
ShipNode* TTaskForce::SelectOneOfCategory(int category, bool selected)
{
    for (ShipNode& node : fShips)
        if (node.fShip->GetCategory() == category && node.fSelected != selected) {
            node.fSelected = selected;
            if (selected) node.fShip->fHoldState = 0;
            return &node;
        }
    return nullptr;
}

void TTaskForce::SelectShip(TShip* ship, bool selected)
{
    if (ShipNode* node = FindNode(ship)) {
        node->fSelected = selected;
        if (selected) ship->fHoldState = 0;
    }
}

int TTaskForce::CountSelectedOfCategory(int category) const
{
    int n = 0;
    for (const ShipNode& node : fShips) n += node.fSelected && node.fShip->GetCategory() == category;
    return n;
}

int TTaskForce::CountSelected() const
{
    int n = 0;
    for (const ShipNode& node : fShips) n += node.fSelected;
    return n;
}

bool TTaskForce::HasNoShips() const
{
    // Reads the counts rather than the list, so it is right only while every change of the list
    // keeps the counts in step.
    return std::all_of(fCategoryCounts.begin(), fCategoryCounts.end(), [](int16_t c) { return c == 0; });
}

bool TTaskForce::AllShipsHeld() const
{
    return std::all_of(fShips.begin(), fShips.end(),
                       [](const ShipNode& n) { return n.fShip->fHoldState != 0; });
}

// The slowest selected ship sets the pace: speeds 5, 3 and 4 give 3. The flag any is needed
// because the starting 0 would otherwise win every minimum. With nothing selected the result is 0.
int TTaskForce::GetSelectedSpeed() const
{
    int speed = 0;
    bool any = false;
    for (const ShipNode& node : fShips)
        if (node.fSelected) {
            speed = any ? std::min(speed, node.fShip->GetSpeed()) : node.fShip->GetSpeed();
            any = true;
        }
    return speed;
}

int TTaskForce::GetAverageSpeed10() const
{
    int sum = 0;
    int n = 0;
    for (const ShipNode& node : fShips)
        if (node.fSelected) sum += node.fShip->GetSpeed(), ++n;
    // Speed in tenths, rounded down. Multiplying first keeps the decimal: speeds 3, 4 and 4 give
    // 110 / 3 = 36, that is 3.6.
    return n ? 10 * sum / n : 0;
}

int64_t TTaskForce::GetTotalValue() const
{
    int64_t sum = 0;
    for (const ShipNode& node : fShips) sum += node.fShip->GetValue();
    return sum;
}

int TTaskForce::GetTroopCapacity() const
{
    int sum = 0;
    for (const ShipNode& node : fShips) sum += node.fShip->GetTroopCapacity();
    return sum;
}

bool TTaskForce::CanReach(TZone* zone) const
{
    // A force with no ship selected has speed 0, which would otherwise be enough for a zone at
    // distance 0.
    if (!zone || HasNoSelectedShip()) return false;
    const int16_t d = ZoneDistance(fZone, zone);
    // An unreachable zone is never within reach, however fast the ships.
    return IsZoneReachable(d) && GetSelectedSpeed() >= d;
}

bool TTaskForce::IsSailingThrough(const TZone* zone) const
{
    return fMission == kMissionSail && (zone == fZone || zone == fTargetZone);
}

int TTaskForce::GetTargetProvinceIndex() const
{
    return fTargetProvince && gMapMgr ? gMapMgr->GetProvinceIndex(fTargetProvince) : -1;
}

void TTaskForce::GetCompositionText(std::string& out) const
{
    out.clear();
    std::array<int, kNumShipClasses> counts{};
    for (const ShipNode& node : fShips)
        if (IsShipClassNumber(node.fShip->fClass)) ++counts[size_t(node.fShip->fClass)];
    // The classes are listed in number order whatever the order of the ships, and a class without
    // ships leaves neither text nor comma.
    for (int c = 0; c < kNumShipClasses; ++c) {
        if (!counts[size_t(c)]) continue;
        if (!out.empty()) out += ", ";
        std::string part;
        FormatShipCount(part, c, counts[size_t(c)]);
        out += part;
    }
}

void TTaskForce::GetReportText(std::string& out) const
{
    std::string owner;
    TCountry::GetDisplayName(fOwner >= 0 && fOwner < kNumCountries ? gCountries[fOwner] : nullptr, owner);
    std::string zone;
    if (fZone) fZone->GetNameInText(zone);
    // Entry 17 is used for exactly one ship and 18 for any other number, 0 included. The mission's
    // phrase is found by adding the mission number to 19, so the order of those entries must
    // follow the mission numbers.
    FormatText(out, Entry(kListAdmiralReport, fShips.size() == 1 ? 17 : 18),
               {owner, zone, std::to_string(fShips.size()), Entry(kListAdmiralReport, 19 + fMission)});
}

void FormatTaskForceTitle(const TTaskForce* taskForce, std::string& out)
{
    const TShip* flagship = taskForce ? taskForce->fFlagship : nullptr;
    if (!flagship) {
        out = Entry(kListAdmiralReport, 13);
    } else if (flagship->fAdmiral) {
        FormatText(out, Entry(kListAdmiralReport, 14),
                   {"Adm. " + flagship->fAdmiral->fName, flagship->fName});
    } else {
        FormatText(out, Entry(kListAdmiralReport, 15), {flagship->fName});
    }
}

void TTaskForce::UpdateMapMarker()
{
    // The old marker goes first, so the force never leaves one behind when its order changes, and
    // a mission without a marker kind simply ends with none.
    ClearMapMarker();
    const int kind = MarkerKind(fMission);
    if (!kind || !gMapMgr) return;
    int tile = -1;
    if (fMission == kMissionInvade) {
        if (fZone) tile = fZone->FindCoastTileFacing(GetTargetProvinceIndex());
    } else if (fMission == kMissionPatrol) {
        if (fZone) tile = fZone->GetLabelTile();
    } else if (fTargetZone) {
        tile = fTargetZone->GetLabelTile();
    }
    if (tile < 0 || tile >= kNumTiles) return;
    fMarkerTile = int16_t(tile);
    gMapMgr->SetTileMarker(tile, kind);
}

void TTaskForce::ClearMapMarker()
{
    if (fMarkerTile >= 0 && gMapMgr) gMapMgr->SetTileMarker(fMarkerTile, -1);
    fMarkerTile = -1;
}

// Counts the forces of the same owner that stand earlier in the manager's list. With owners 0, 1,
// 0 the third force has ordinal 1. The number holds only while the list keeps its order, and
// FindTaskForceByOrdinal turns it back.
int GetTaskForceOrdinal(const TTaskForce* taskForce)
{
    if (!taskForce || !gNavyMgr) return -1;
    int n = 0;
    for (const TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext) {
        if (t == taskForce) return n;
        if (t->fOwner == taskForce->fOwner) ++n;
    }
    return -1;
}

TTaskForce* FindTaskForceByOrdinal(int ordinal, int owner)
{
    if (!gNavyMgr || ordinal < 0) return nullptr;
    int n = 0;
    for (TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext)
        if (t->fOwner == owner && n++ == ordinal) return t;
    return nullptr;
}

// The order and width of the fields must match Read. The mission is written before the target
// because it decides whether that number means a province or a zone.
void TTaskForce::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteLong(fPosture);
    s.WriteLong(fMission);
    if (fMission == kMissionInvade) {
        const int province = GetTargetProvinceIndex();
        // A missing province is written as kNumProvinceSlots, one past the last valid number,
        // which Read turns back into null.
        s.WriteShort(province >= 0 ? province : kNumProvinceSlots);
    } else {
        s.WriteShort(fTargetZone ? GetZoneNumber(fTargetZone) : -1);
    }
    s.WriteShort(fZone ? GetZoneNumber(fZone) : -1);
    s.WriteShort(fOwner);
    s.WriteChar(fDone);
    s.WriteShort(fMarkerTile);
    s.WriteShort(int16_t(fShips.size()));
    for (const ShipNode& node : fShips) {
        s.WriteShort(GetShipIndex(node.fShip));
        s.WriteShort(node.fSelected ? 1 : 0);
    }
}

void TTaskForce::Read(TStream& s)
{
    TObject::Read(s);
    fPosture = s.ReadLong();
    fMission = s.ReadLong();
    const int16_t target = s.ReadShort();
    if (fMission == kMissionInvade) {
        fTargetProvince =
            target >= 0 && target < kNumProvinceSlots && gMapMgr ? gMapMgr->GetProvince(target) : nullptr;
    } else {
        fTargetZone = target >= 0 ? FindZoneByNumber(target) : nullptr;
    }
    const int16_t zone = s.ReadShort();
    fZone = zone >= 0 ? FindZoneByNumber(zone) : nullptr;
    fOwner = s.ReadShort();
    fDone = s.ReadChar();
    fMarkerTile = s.ReadShort();
    const int16_t count = s.ReadShort();
    // Checked before any ship is attached, so a bad record fails the stream without pulling ships
    // out of their task forces.
    if (s.Failed() || count < 0 || fPosture < 0 || fPosture > 2 || fMission < 0 || fMission > kMissionIdle ||
        fOwner < 0 || fOwner >= kNumGreatPowers) {
        s.SetFailed();
        return;
    }
    const bool current = EffectiveReadVersion() >= 17;
    std::vector<ShipNode> saved;
    for (int i = 0; i < count && !s.Failed(); ++i) {
        // Ships are found by their index, so the ship list must already be loaded in the order it
        // had when saved.
        TShip* ship = GetShipAt(s.ReadShort());
        const bool selected = s.ReadShort() != 0;
        // Both numbers of the entry have been read by now, so skipping it keeps the stream in
        // step. In records before version 17 a ship that already has a task force stays there.
        if (!ship || (!current && ship->fTaskForce)) continue;
        saved.push_back(ShipNode{ship, selected});
    }
    // A ship joins in front of the ships of its category, so the saved list (by category, then as the
    // ships joined) is joined from its last ship: the order holds from a save to a load.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        TShip* ship = it->fShip;
        // The ship keeps the posture it was saved with: joining takes the task force's, which a posture
        // order may have changed after the ship joined.
        const int32_t posture = ship->fPosture;
        const int32_t hold = ship->fHoldState;
        // For two saved ships A and B of one category, B joins first and A then goes in front of
        // it, giving A, B again.
        AddShip(ship);
        ship->fPosture = posture;
        // Joining clears the hold state for some missions: the ship keeps the one it was saved with.
        ship->fHoldState = hold;
        if (ShipNode* node = FindNode(ship)) node->fSelected = it->fSelected;
        if (it->fSelected) ship->fHoldState = 0;
    }
    if (fOwner == LocalPower() && gMapMgr) {
        const TileRec* tile = fMarkerTile >= 0 ? gMapMgr->GetTile(fMarkerTile) : nullptr;
        // Only the local player's forces show a marker. The saved tile is kept when it still
        // carries one; otherwise the marker is worked out again from the mission.
        if (fMarkerTile == -1 || !tile || tile->fZoneMarker < 0) UpdateMapMarker();
    } else {
        fMarkerTile = -1;
    }
}
