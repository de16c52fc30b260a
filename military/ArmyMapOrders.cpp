// Army orders on the strategic map: the selection, the toolbar's and placards' orders, moves, attacks
// and their cancelling, the click codes and their cursors, and the intelligence estimate.
#include <algorithm>

#include "military/UArmyMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

// The screen's hooks may be unset, so the code here tests each one before calling it. An unset
// fHasMapPicture counts as no picture, and an unset fMapBusy as not busy.
ArmyScreenHooks gArmyScreenHooks;
// While this is null, ClassifyOrderClick offers no attack on a province that doesn't border the
// selection.
bool (*gInvasionCarriedOut)(int power, int province) = nullptr;
bool (*gBestShipOffProvince)(int power, int province, ShipSighting& sighting) = nullptr;

// Indexed by the code from ClassifyArmyClick, which returns 0, 2, 6 or 8, so the other entries are
// filler. A new code has to stay below 12 or both tables must grow.
const std::array<int16_t, 12> kArmyCursorTable = {0, 0, 1000, 0, 0, 0, 1011, 1011, 1010, 0, 0, 0};
// Indexed by the code from ClassifyOrderClick, 0 to 8. Where both tables have a cursor for a code
// (2, 6 and 8) they agree, so the cursor doesn't change with the selection.
const std::array<int16_t, 12> kArmyOrderCursorTable = {0,    1008, 1000, 1005, 1006, 1007,
                                                       1011, 1011, 1010, 0,    0,    0};

namespace {

constexpr int kListOrderMessages = 10053;
constexpr int kListIntelligence = 10052;
constexpr int kListUnitClassNames = 10022;
constexpr int kSoundMarch = 15015;

// One row for each level of knowledge, 0 to 5. The first three weights choose whether a unit is
// seen as 0, 1 or 2 units; the last three choose its true class, class 10 or a random class. Each
// group of three adds up to 100, to match the rolls of 0 to 99.
constexpr int16_t kArmySightingOdds[6][6] = {
    {50, 20, 30, 40, 30, 30}, {50, 20, 30, 50, 30, 20}, {40, 35, 25, 55, 30, 15},
    {30, 50, 20, 65, 20, 15}, {20, 65, 15, 70, 20, 10}, {10, 80, 10, 80, 10, 10},
};

std::string ListText(int list, int index)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, index, text);
    return text;
}

int CurrentPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// Gives null for an id outside the table, so -1 from CurrentPower can be passed straight in.
TCountry* CountryAt(int id)
{
    return id >= 0 && id < kNumCountries ? gCountries[id] : nullptr;
}

// An invalid province gives an empty list, which makes the loops over the selection do nothing
// when there is none. The list is the caller's own, so changing the units' orders doesn't disturb
// the loop.
std::vector<TMilitaryUnit*> UnitsOf(int province)
{
    if (!gMapMgr || !IsValidProvince(province)) return {};
    return gMapMgr->ListProvinceUnits(province);
}

// Units of class 0 don't count as mobile: they neither march nor add to the transport need.
bool IsIdleMobile(const TMilitaryUnit* unit)
{
    return unit->fOrder == kOrderIdle && unit->GetUnitClass() != 0;
}

bool InEmpireOf(int country, int power)
{
    const TCountry* c = CountryAt(country);
    return c && c->IsInEmpireOf(power);
}

void ShowMessage(const std::string& text, int picture)
{
    if (gArmyScreenHooks.fShowMessage)
        gArmyScreenHooks.fShowMessage(text, picture);
    else
        WorldPromptHooks().ShowMessageBox(text, picture);
}

// The template takes three arguments, so the list is padded with empty strings; numbers past the
// third would be dropped.
void ShowOrderMessage(int entry, std::initializer_list<int> numbers, int picture)
{
    std::vector<std::string> texts;
    for (int n : numbers) texts.push_back(std::to_string(n));
    texts.resize(3);
    std::string text;
    FormatText(text, ListText(kListOrderMessages, entry), {texts[0], texts[1], texts[2]});
    ShowMessage(text, picture);
}

TGreatPower* CurrentGreatPower()
{
    const int power = CurrentPower();
    return power >= 0 && power < kNumGreatPowers ? dynamic_cast<TGreatPower*>(gCountries[power]) : nullptr;
}

int ProvinceOfTile(int tile)
{
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return record ? record->fProvince : -1;
}

// Goes by the tile's settlement flag, not by the province's fCapitalTile.
bool IsCapitalTile(int tile)
{
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return record && (record->fFlags & kTileSettlementDrawn) != 0;
}

// Takes each weight off the roll until nothing is left. With weights 50, 20, 30 a roll of 50 gives
// 0, 51 to 70 gives 1, and 71 to 99 gives 2.
int PickFromDistribution(const int16_t* weights, int roll)
{
    for (int i = 0; i < 3; ++i) {
        roll -= weights[i];
        if (roll <= 0) return i;
    }
    // Reached when the roll exceeds the sum of the weights.
    return 2;
}

} // namespace

// --- Selection -----------------------------------------------------------------------------------------

int TArmyMgr::SelectProvince(int province)
{
    // The selection is set before the screen hook runs, so a hook that reads it finds the new
    // province. Units put off or held back are made idle again, as the order methods act on idle
    // units only; class 0 keeps its orders.
    fSelectedProvince = int16_t(province);
    if (province != -1)
        for (TMilitaryUnit* unit : UnitsOf(province))
            if (unit->GetUnitClass() != 0 && (unit->fOrder == kOrderLater || unit->fOrder == kOrderDone))
                unit->SetOrder(kOrderIdle, -1);
    return gArmyScreenHooks.fShowProvince ? gArmyScreenHooks.fShowProvince(province) : 0;
}

// Wakes the units put off until later in the power's whole army, not just in the selected
// province. Units marked done stay so until their province is selected again. An invalid power
// still drops the selection.
void TArmyMgr::ClearSelection(int greatPower)
{
    if (TCountry* power = CountryAt(greatPower))
        for (TMilitaryUnit* unit : power->fUnits)
            if (unit->fOrder == kOrderLater) unit->SetOrder(kOrderIdle, -1);
    fSelectedProvince = -1;
}

int TArmyMgr::FindNextProvinceWithIdleUnits(int country) const
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return -1;
    // The search starts at the selected province itself and doesn't wrap round: with province 30
    // selected, 0 to 29 are not looked at. Without a selection, -1 is raised to 0.
    for (int p = std::max<int>(fSelectedProvince, 0); p < kNumProvinces; ++p) {
        const int owner = gMapMgr->GetProvince(p)->fOwner;
        if ((owner == country || InEmpireOf(owner, country)) && ProvinceHasIdleMobileUnit(p)) return p;
    }
    return -1;
}

bool TArmyMgr::ProvinceHasIdleMobileUnit(int province) const
{
    const auto units = UnitsOf(province);
    return std::any_of(units.begin(), units.end(), IsIdleMobile);
}

// Counts the same units that MoveSelectionTo will order, so the need must be taken before the
// move: afterwards they are no longer idle and the sum would be 0.
int TArmyMgr::GetSelectedTransportNeed() const
{
    int need = 0;
    for (const TMilitaryUnit* unit : UnitsOf(fSelectedProvince))
        if (IsIdleMobile(unit)) need += unit->GetArmsCost();
    return need;
}

// Marks one idle unit of the class as done and returns how many are still idle. With three idle,
// one is held back and the result is 2; with none, nothing changes and it is 0.
int HoldBackUnitOfClass(int unitClass, int province)
{
    bool held = false;
    int idle = 0;
    for (TMilitaryUnit* unit : UnitsOf(province)) {
        if (unit->GetUnitClass() != unitClass || unit->fOrder != kOrderIdle) continue;
        if (!held) {
            unit->SetOrder(kOrderDone, unit->fTarget);
            held = true;
        } else {
            ++idle;
        }
    }
    return idle;
}

// The reverse of HoldBackUnitOfClass: frees at most one unit and returns the idle count with that
// unit included. Two idle and one held back give 3.
int ReleaseUnitOfClass(int unitClass, int province)
{
    bool released = false;
    int idle = 0;
    for (TMilitaryUnit* unit : UnitsOf(province)) {
        if (unit->GetUnitClass() != unitClass) continue;
        // The range test relies on the numeric order of the order constants; a constant inserted
        // between these two would be released as well.
        if (!released && unit->fOrder >= kOrderGarrison && unit->fOrder <= kOrderDone) {
            unit->SetOrder(kOrderIdle, -1);
            released = true;
        }
        if (unit->fOrder == kOrderIdle) ++idle;
    }
    return idle;
}

// Unlike the moves, this reaches idle units of class 0 too.
void TArmyMgr::SetProvinceOrders(int order)
{
    for (TMilitaryUnit* unit : UnitsOf(fSelectedProvince))
        if (unit->fOrder == kOrderIdle) unit->SetOrder(order, -1);
}

void TArmyMgr::IssueSelectionOrder(int province, int kind)
{
    if (kind == 1 || kind == 4)
        MoveSelectionTo(province);
    else if (kind == 7)
        MoveSelectionByTransport(province);
    // Units held back are marked done and so stayed behind during the move above. They become idle
    // again here, whether or not the move went through, so this must come last.
    for (TMilitaryUnit* unit : UnitsOf(fSelectedProvince))
        if (unit->fOrder == kOrderDone) unit->SetOrder(kOrderIdle, -1);
}

void ClearStandingOrders(int greatPower)
{
    TCountry* power = CountryAt(greatPower);
    if (!power) return;
    // Goes through the provinces the power holds, so its units standing elsewhere keep their
    // orders. Units on the move and class 0 are left alone as well.
    for (int province : power->fProvinces)
        for (TMilitaryUnit* unit : UnitsOf(province))
            if (unit->GetUnitClass() != 0 && unit->fOrder != kOrderMove) unit->SetOrder(kOrderIdle, -1);
    const bool picture = gArmyScreenHooks.fHasMapPicture && gArmyScreenHooks.fHasMapPicture();
    const bool busy = gArmyScreenHooks.fMapBusy && gArmyScreenHooks.fMapBusy();
    if (picture && !busy && gArmyScreenHooks.fSelectNextUnit) gArmyScreenHooks.fSelectNextUnit();
}

// --- Orders ----------------------------------------------------------------------------------------------

bool TArmyMgr::MoveSelectionTo(int province)
{
    // Checks neither adjacency nor transport; the caller has to choose the right kind of move
    // first. The sound and the arrow come only if at least one unit was ordered.
    bool any = false;
    for (TMilitaryUnit* unit : UnitsOf(fSelectedProvince))
        if (IsIdleMobile(unit)) {
            unit->SetOrder(kOrderMove, province);
            any = true;
        }
    if (any) {
        if (gArmyScreenHooks.fPlaySound) gArmyScreenHooks.fPlaySound(kSoundMarch);
        gMapMgr->SetMoveArrow(fSelectedProvince, province, false);
    }
    return any;
}

// Ships the whole selection or none of it. With capacity 5 and a need of 3 the units go and 2 is
// left; with a need of 6 nothing moves and a message gives both numbers. A need of 0 returns false
// without a message.
bool TArmyMgr::MoveSelectionByTransport(int province)
{
    const int need = GetSelectedTransportNeed();
    if (need == 0) return false;
    TGreatPower* power = CurrentGreatPower();
    const int capacity = power ? power->fMilitaryTransport : 0;
    if (need <= capacity) {
        MoveSelectionTo(province);
        // The power can't be null here: without one the capacity is 0, and a need above 0 has
        // failed the test.
        power->fMilitaryTransport = capacity - need;
        return true;
    }
    ShowOrderMessage(0, {capacity, need}, 2);
    return false;
}

bool TArmyMgr::OrderAttack(int t)
{
    const int need = GetSelectedTransportNeed();
    if (need == 0) return false;
    const int s = fSelectedProvince;
    // A bordering province is attacked by land and skips the port and fleet checks.
    if (!gMapMgr->AreProvincesAdjacent(s, t)) {
        if (!gMapMgr->ProvinceHasPort(s)) {
            WorldPromptHooks().ShowMessageOfKind(5, ListText(kListOrderMessages, 4),
                                                 ListText(kListOrderMessages, 5));
            return false;
        }
        if (!gMapMgr->ProvinceHasOpenPort(s)) {
            WorldPromptHooks().ShowMessageOfKind(5, ListText(kListOrderMessages, 6),
                                                 ListText(kListOrderMessages, 7));
            return false;
        }
        // Units already bound by sea for the target share the same fleet capacity. The selection
        // isn't counted twice, since its units are still idle.
        int committed = 0;
        if (TCountry* power = CountryAt(CurrentPower()))
            for (const TMilitaryUnit* unit : power->fUnits)
                if (unit->fOrder == kOrderMove && unit->fTarget == t &&
                    !gMapMgr->AreProvincesAdjacent(unit->fLocation, t))
                    committed += unit->GetArmsCost();
        const int capacity = gGetInvasionCapacity ? gGetInvasionCapacity(CurrentPower(), t) : 0;
        // With capacity 6, 4 committed and a need of 3, the total of 7 is refused. Nothing is
        // deducted on success: the next attack counts the commitments afresh.
        if (need + committed > capacity) {
            if (committed == 0)
                ShowOrderMessage(1, {capacity, need}, 2);
            else
                ShowOrderMessage(2, {capacity, committed, need}, 2);
            return false;
        }
    }
    for (TMilitaryUnit* unit : UnitsOf(s))
        if (IsIdleMobile(unit)) unit->SetOrder(kOrderMove, t);
    gMapMgr->SetMoveArrow(s, t, true);
    if (gArmyScreenHooks.fHasMapPicture && gArmyScreenHooks.fHasMapPicture()) {
        if (gArmyScreenHooks.fPlaySound) gArmyScreenHooks.fPlaySound(kSoundMarch);
        if (gArmyScreenHooks.fShowTile) gArmyScreenHooks.fShowTile(gMapMgr->GetProvince(t)->fCapitalTile);
    }
    return true;
}

// Takes back the orders of all the current power's units aimed at the province the arrow points
// to, from whichever province they set out.
void TArmyMgr::CancelMovesAlongArrow(int tile)
{
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record || record->fMoveArrow == 0) return;
    // Arrow values start at 1, with 0 for none, and repeat every six: 2 and 8 both point in
    // direction 1.
    const int t = ProvinceOfTile(GetNeighborTile(tile, (record->fMoveArrow - 1) % 6));
    const int current = CurrentPower();
    TCountry* power = CountryAt(current);
    std::array<int, 11> counts{};
    std::vector<TMilitaryUnit*> units;
    if (power)
        for (TMilitaryUnit* unit : power->fUnits)
            if (unit->fTarget == t && t != -1) {
                ++counts[size_t(std::clamp(unit->GetUnitClass(), 0, 10))];
                units.push_back(unit);
            }
    // The report gets the first say: if its hook returns true, no order is cancelled here.
    if (gArmyScreenHooks.fShowArmyReport && gArmyScreenHooks.fShowArmyReport(t, counts)) return;
    auto* great = CurrentGreatPower();
    const bool ownTarget = t != -1 && gMapMgr->GetProvince(t)->fOwner == current;
    for (TMilitaryUnit* unit : units) {
        unit->SetOrder(kOrderIdle, -1);
        // Gives back what MoveSelectionByTransport deducted. Attacks by sea are left out by the
        // ownership test, as OrderAttack deducts nothing.
        if (great && ownTarget && !gMapMgr->AreProvincesAdjacent(unit->fLocation, t))
            great->fMilitaryTransport += unit->GetArmsCost();
    }
    int16_t neighbours[kNumDirections];
    gMapMgr->GetTileNeighbors(tile, neighbours);
    // Clears the neighbours' arrows that point at this tile. Opposite directions differ by 3, so
    // the neighbour in direction 1 is cleared if its arrow points in direction 4, that is, holds 5
    // or 11.
    for (int i = 0; i < kNumDirections; ++i) {
        TileRec* n = gMapMgr->GetTile(neighbours[i]);
        if (n && n->fMoveArrow != 0 && (n->fMoveArrow - 1) % 6 == (i + 3) % 6) n->fMoveArrow = 0;
    }
    gMapMgr->RebuildMoveArrows();
    // Selecting the province again wakes its held units and calls the screen hook with the orders
    // as they now stand.
    if (fSelectedProvince != -1) SelectProvince(fSelectedProvince);
}

// Cancels all or nothing: with a need of 7 and a capacity of 5, every unit bound there by sea
// becomes idle, not just the excess. Attackers from bordering provinces keep their orders.
void CancelUnsupportedInvasion(int country, int province)
{
    TCountry* owner = CountryAt(country);
    if (!owner || !gMapMgr) return;
    int need = 0;
    std::vector<TMilitaryUnit*> units;
    for (TMilitaryUnit* unit : owner->fUnits)
        if (unit->fTarget == province && !gMapMgr->AreProvincesAdjacent(unit->fLocation, province)) {
            need += unit->GetArmsCost();
            units.push_back(unit);
        }
    const int capacity = gGetInvasionCapacity ? gGetInvasionCapacity(country, province) : 0;
    if (need <= capacity) return;
    ShowMessage(ListText(kListOrderMessages, 10), 1);
    for (TMilitaryUnit* unit : units) unit->SetOrder(kOrderIdle, -1);
    gMapMgr->RebuildMoveArrows();
}

// --- Clicks ------------------------------------------------------------------------------------------------

int ClassifyArmyClick(int tile, int flags)
{
    // Gives 6 for a move arrow, 2 to select a province, 8 for intelligence and 0 for nothing. The
    // arrow is tested first, so it wins over a civilian or a settlement on the same tile.
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return 0;
    if (record->fMoveArrow != 0) return 6;
    // With flags 2 a busy map or a civilian on the tile doesn't hold the click back.
    if (flags != 2) {
        if (gArmyScreenHooks.fMapBusy && gArmyScreenHooks.fMapBusy()) return 0;
        if (gMapMgr->GetFirstCivilian(tile)) return 0;
    }
    if (!IsCapitalTile(tile)) return 0;
    const int current = CurrentPower();
    if (!gSimMgr || !gSimMgr->IsCountryActive(current)) return 8;
    if (record->fOwner == current || InEmpireOf(record->fOwner, current)) return 2;
    return 8;
}

// Adds the codes that need a selection: 1 refused, 3 march, 4 transport, 5 attack and 7 garrison.
// Nothing is changed here, so the cursor, the information bar and the click itself can all ask.
int TArmyMgr::ClassifyOrderClick(int tile, int flags) const
{
    const int s = fSelectedProvince;
    if (s == -1) return ClassifyArmyClick(tile, flags);
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return 1;
    if (record->fMoveArrow != 0) return 6;
    const int t = record->fProvince;
    if (t == -1) return 1;
    const bool capital = IsCapitalTile(tile);
    if (t == s) return capital ? 7 : 0;
    const int rs = gMapMgr->GetProvinceRuler(s);
    const int rt = gMapMgr->GetProvinceRuler(t);
    const bool mobile = ProvinceHasIdleMobileUnit(s);
    const bool adjacent = gMapMgr->AreProvincesAdjacent(s, t);
    // Foreign means neither the same ruler nor part of the selected ruler's empire.
    if (rs != rt && !InEmpireOf(rt, rs)) {
        // Comes before the war test, so a foreign settlement tile gives intelligence even in
        // wartime; an attack is ordered by clicking another tile of the province.
        if (capital) return 8;
        if (!mobile) return 1;
        if (!gDiplomacyMgr || !gDiplomacyMgr->AreAtWar(rs, rt)) return 1;
        if (adjacent) return 5;
        if (gInvasionCarriedOut && gInvasionCarriedOut(rs, t)) return 5;
        return 1;
    }
    if (capital) return 2;
    if (!mobile) return 1;
    // Transport capacity isn't checked here, so a 4 can still be refused by
    // MoveSelectionByTransport.
    return adjacent ? 3 : 4;
}

int GetArmyCursor(int tile, int flags)
{
    return kArmyCursorTable[size_t(ClassifyArmyClick(tile, flags))];
}

int TArmyMgr::GetOrderCursor(int tile, int flags) const
{
    return kArmyOrderCursorTable[size_t(ClassifyOrderClick(tile, flags))];
}

bool TArmyMgr::HandleClickNoSelection(int tile, int flags)
{
    // True means the army has used the click. Without a map picture a selection is turned down,
    // leaving the click to the caller.
    switch (ClassifyArmyClick(tile, flags)) {
    case 2:
        if (!gArmyScreenHooks.fHasMapPicture || !gArmyScreenHooks.fHasMapPicture()) return false;
        if (gArmyScreenHooks.fSetArmyMode) gArmyScreenHooks.fSetArmyMode();
        SelectProvince(ProvinceOfTile(tile));
        return true;
    case 6:
        CancelMovesAlongArrow(tile);
        return true;
    case 8:
        ShowProvinceIntelligence(ProvinceOfTile(tile));
        return true;
    default:
        return false;
    }
}

// True means that units were given an order. Selecting, cancelling an arrow and showing a garrison
// or intelligence all return false, though they have acted.
bool TArmyMgr::HandleClickWithSelection(int tile, int flags)
{
    const int t = ProvinceOfTile(tile);
    switch (ClassifyOrderClick(tile, flags)) {
    case 2:
        SelectProvince(t);
        return false;
    case 3:
    case 4: {
        const bool neighbour = gMapMgr->AreProvincesAdjacent(fSelectedProvince, t);
        const bool ordered = neighbour ? MoveSelectionTo(t) : MoveSelectionByTransport(t);
        // The moves leave fSelectedProvince as it was, so ShowOrdered can still name the province
        // the units leave.
        if (ordered) ShowOrdered(neighbour ? kArmyOrderedMarch : kArmyOrderedTransport, t);
        return ordered;
    }
    case 5: {
        const bool ordered = OrderAttack(t);
        if (ordered) ShowOrdered(kArmyOrderedAttack, t);
        return ordered;
    }
    case 6:
        CancelMovesAlongArrow(tile);
        return false;
    case 7:
        if (gArmyScreenHooks.fShowGarrison) gArmyScreenHooks.fShowGarrison(fSelectedProvince);
        return false;
    case 8:
        ShowProvinceIntelligence(t);
        return false;
    case 1:
        // Nothing is ordered: the information bar says why.
        ShowClickInfo(DescribeClick(tile, flags));
        return false;
    default:
        return false;
    }
}

// --- Intelligence
// -------------------------------------------------------------------------------------------

bool BuildProvinceIntelligence(int t, std::string& source, std::string& estimate)
{
    if (!gMapMgr || !IsValidProvince(t)) return false;
    const int current = CurrentPower();
    // The level of knowledge: -1 for no source, 0 for a neighbouring province or a ship's
    // lookouts, and experience / 100 + 1 for a commander, so 250 gives 3.
    int d = -1;
    const ProvinceRec* province = gMapMgr->GetProvince(t);
    for (int i = 0; i < kMaxProvinceNeighbours; ++i) {
        const int n = province->fNeighbours[size_t(i)];
        // The first negative entry ends the neighbour list.
        if (n < 0) break;
        if (!IsValidProvince(n) || gMapMgr->GetProvinceRuler(n) != current) continue;
        for (const TMilitaryUnit* unit : UnitsOf(n))
            if (unit->fKind >= kFirstCommanderKind && unit->fExperience / 100 + 1 > d) {
                source = unit->fName;
                d = unit->fExperience / 100 + 1;
            }
        // The first bordering province of ours serves as the source until a commander turns up;
        // his level is at least 1 for experience of 0 or more, so he replaces it.
        if (d < 0) {
            std::string name;
            gMapMgr->GetProvinceName(n, name);
            source = ListText(kListIntelligence, 1) + " " + name;
            d = 0;
        }
    }
    // The best own ship off the coast: its admiral when he knows more than the army, else its lookouts
    // when nobody else does.
    ShipSighting ship;
    if (gBestShipOffProvince && gBestShipOffProvince(current, t, ship)) {
        if (ship.fHasAdmiral) {
            if (ship.fAdmiralSkill / 100 + 1 > d) {
                source = ListText(kListIntelligence, 2) + " " + "Adm. " + ship.fAdmiral;
                d = ship.fAdmiralSkill / 100 + 1;
            }
        } else if (d == -1) {
            source = ListText(kListIntelligence, 3) + " " + ship.fShip;
            d = 0;
        }
    }
    if (d == -1) return false;
    // The last row of the odds table is 5, reached at an experience of 400; anything higher uses
    // it too.
    d = std::min(d, 5);
    // Built from power, province and turn, so asking again in the same turn repeats the estimate
    // as long as the units and the source's level are unchanged. Power 2, province 40 and turn 10
    // give 52.
    int32_t seed = current + t + (gSimMgr ? gSimMgr->GetTurn() : 0);
    if (seed == 0) seed = t;
    uint32_t x = uint32_t(seed);
    auto next = [&x] {
        // Relies on unsigned arithmetic wrapping at 32 bits. The result is taken from bits 12 to
        // 26, which gives 0 to 32767.
        x = 22695477u * x + 1u;
        return int((x >> 12) & 0x7FFF);
    };
    std::array<int, 11> counts{};
    for (const TMilitaryUnit* unit : UnitsOf(t)) {
        // The draws form one sequence: two for each unit and a third when the class is random.
        // Adding, dropping or reordering a draw changes the estimate for all the units after it.
        const int n = PickFromDistribution(kArmySightingOdds[d], next() % 100);
        const int k = PickFromDistribution(kArmySightingOdds[d] + 3, next() % 100);
        const int unitClass = k == 0 ? unit->GetUnitClass() : (k == 1 ? 10 : next() % 10);
        counts[size_t(std::clamp(unitClass, 0, 10))] += n;
    }
    estimate.clear();
    for (int c = 0; c <= 10; ++c) {
        if (counts[size_t(c)] == 0) continue;
        if (!estimate.empty()) estimate += ", ";
        // The list holds the singular names at 0 to 10 and the plurals 11 entries on: one unit of
        // class 3 uses entry 3, two use entry 14.
        estimate += std::to_string(counts[size_t(c)]) + " " +
                    ListText(kListUnitClassNames, counts[size_t(c)] == 1 ? c : c + 11);
    }
    // Every unit may have been drawn as 0, or the province may hold none; both give this text, and
    // the result is still true.
    if (estimate.empty()) estimate = ListText(kListIntelligence, 9);
    estimate += ".";
    return true;
}

void TArmyMgr::ShowProvinceIntelligence(int province)
{
    std::string source;
    std::string estimate;
    if (BuildProvinceIntelligence(province, source, estimate)) {
        if (gArmyScreenHooks.fShowIntelligence)
            gArmyScreenHooks.fShowIntelligence(province, source, estimate);
    } else {
        // Reached when no bordering province is ours and no ship supplies a source, or when the
        // province is invalid.
        ShowMessage(ListText(kListIntelligence, 8), 1);
    }
}
