// The civilian-unit manager: clicks into orders, costs, ranges, job completion and land sales.
#include "world/units/TCivMgr.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

const os::RuntimeClass TCivMgr::kRuntimeClass = os::DeclareClass<TCivMgr, TObject>("TCivMgr");
static const os::ClassRegistrar sRegisterTCivMgr(TCivMgr::kRuntimeClass);

TCivMgr* gCivMgr = nullptr;

// Without an installed screen, sounds and message boxes still go through the general prompt hooks.
void TCivScreenHooks::PlaySound(int sound)
{
    WorldPromptHooks().PlaySound(sound);
}
void TCivScreenHooks::ShowMessageBox(const std::string& text, int pictureIndex)
{
    WorldPromptHooks().ShowMessageBox(text, pictureIndex);
}

namespace {

// Serves whenever no screen is installed, so CivScreenHooks can hand out a reference without a
// null case.
TCivScreenHooks sDefaultScreens;
TCivScreenHooks* sScreens = nullptr;

// The answers RunEngineerDialog may give; Construct compares them and treats any other value as no
// order.
constexpr uint32_t kBuildDepot = os::MakeFourCC("rail");
constexpr uint32_t kBuildPort = os::MakeFourCC("port");
constexpr uint32_t kBuildFort = os::MakeFourCC("fort");
constexpr int kStoryLandBuyerDisbanded = 0; // the newspaper's story of a land buyer sent home

constexpr int kListCivilianKinds = 10008;
// Items of the click texts (list 10093): refusal r is item r - 1, then these.
constexpr int kItemMove = 12;
constexpr int kItemSelect = 13;
constexpr int kItemBuildHere = 14;
constexpr int kItemRail = 15;
constexpr int kItemProspect = 16;
constexpr int kItemDevelop = 17;
constexpr int kItemBusy = 18;
constexpr int kItemBuyLand = 19;
constexpr int kItemRefusedMove = 20;
constexpr int kItemFound = 21;
constexpr int kItemFoundNothing = 22;
constexpr int kItemBoth = 23;
constexpr int kMessageInformation = 3;
constexpr int kInteriorMinister = 2; // the adviser's picture of a message

// Indexed by the click code, 0 to 11, so the order here must follow the codes that ClassifyClick
// returns.
constexpr int kCursorOfClick[12] = {0, 1008, 0, 1004, 1003, 1002, 1018, 1019, 1001, 1003, 1011, 1025};
constexpr int kCursorFreeUnit = 1017;
constexpr int kCursorBusyUnit = 1011;

// The -1 without a simulation manager is harmless to pass on: PowerOf turns it into a null power.
int LocalPowerId()
{
    return gSimMgr ? gSimMgr->fCurrentPower : -1;
}

// The result can be null for a valid id too, when that slot holds no power, so callers must check
// it.
TGreatPower* PowerOf(int id)
{
    return (id >= 0 && id < kNumGreatPowers) ? gGreatPowers[id] : nullptr;
}

std::string ListItem(int list, int index)
{
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
    return out;
}

std::string Money(int amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

// "[0]" in a message stands for the amount.
std::string WithAmount(std::string text, const std::string& amount)
{
    // The search goes on behind the inserted amount, so text that was just put in is not searched
    // again and the loop ends.
    for (size_t at = text.find("[0]"); at != std::string::npos; at = text.find("[0]", at + amount.size()))
        text.replace(at, 3, amount);
    return text;
}

// Item of the click texts with "[1]" and "[2]" filled.
std::string ClickItem(int item, std::string_view first = {}, std::string_view second = {})
{
    std::string out;
    FormatText(out, ListItem(kListCivClickTexts, item), {first, second}, LanguageWordForms());
    return out;
}

std::string ProvinceNameOfTile(int tile)
{
    std::string name;
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t) return name;
    // A province's name carries no class letter: it shows as it is stored, as on the map.
    gMapMgr->GetProvinceName(t->fProvince, name);
    return name;
}

// Whether the unit still stands in some great power's list; compares addresses only, so a unit freed
// since it was picked is never read.
bool IsOwnUnit(const TCivUnit* unit)
{
    for (const TGreatPower* power : gGreatPowers)
        if (power)
            for (const TCivUnit* u : power->fCivilians)
                if (u == unit) return true;
    return false;
}

// The local power's first civilian on the tile other than `besides`.
TCivUnit* OtherLocalUnitOnTile(int tile, const TCivUnit* besides)
{
    const TGreatPower* power = PowerOf(LocalPowerId());
    if (!power) return nullptr;
    for (TCivUnit* unit : power->fCivilians)
        if (unit->fLocation == tile && unit != besides) return unit;
    return nullptr;
}

TCivUnit* FindUnitOnTile(int tile, int country)
{
    return gMapMgr ? gMapMgr->FindUnitOnTile(tile, country) : nullptr;
}

// The first great power's civilian on the tile (the tile's first object), or none.
TCivUnit* FirstUnitOnTile(int tile)
{
    // Powers are asked in order of their ids, so with civilians of powers 1 and 4 on the tile,
    // power 1's is returned.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TCivUnit* unit = FindUnitOnTile(tile, p)) return unit;
    return nullptr;
}

bool AreNeighbours(int tile, int other)
{
    if (!gMapMgr || !IsValidTile(tile)) return false;
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(tile, around);
    // A negative tile is no neighbour, even if the list of neighbours holds such an entry at the
    // edge of the map.
    return std::find(std::begin(around), std::end(around), other) != std::end(around) && other >= 0;
}

void SendTile(int tile)
{
    // Does nothing without a network hook or for a tile off the map, so callers can pass a list of
    // neighbours unfiltered.
    if (gSendTileRecord && IsValidTile(tile)) gSendTileRecord(tile);
}

void SendProvince(int province)
{
    if (gSendProvinceRecord && IsValidProvince(province)) gSendProvinceRecord(province);
}

} // namespace

TCivScreenHooks& CivScreenHooks()
{
    return sScreens ? *sScreens : sDefaultScreens;
}
void InstallCivScreenHooks(TCivScreenHooks* screens)
{
    // The pointer is kept as given and used from then on, so the object must live until another is
    // installed. Null goes back to the default screens.
    sScreens = screens;
}

TCivMgr::TCivMgr()
{
    gCivMgr = this;
}

TCivMgr::~TCivMgr()
{
    // Another manager may have been created since and taken over the global pointer; that one must
    // stay reachable.
    if (gCivMgr == this) gCivMgr = nullptr;
}

// --- Money and costs -------------------------------------------------------------------------------

int32_t TCivMgr::MoneyAvailable()
{
    const TGreatPower* power = PowerOf(LocalPowerId());
    if (!power) return 0;
    // Added in 64 bits so that two large figures cannot overflow. Treasury -500 with a credit
    // limit of 200000 gives 1500; a sum of zero or less gives 0, and a very large one is capped.
    const int64_t sum = int64_t(power->fTreasury) + power->fCreditLimit / 100;
    return sum <= 0 ? 0 : int32_t(std::min<int64_t>(sum, INT32_MAX));
}

// The same 0 stands for a code outside the table and for a click without a cursor of its own.
int TCivMgr::CursorOfClick(int code)
{
    return (code >= 0 && code < 12) ? kCursorOfClick[code] : 0;
}

int TCivMgr::RailCost(int tile)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // The terrain indexes the price table, which is read for terrains below 8. A negative result
    // means no railway can be laid, and callers must test for it before charging.
    return (t && t->fTerrain < 8) ? kRailCost[t->fTerrain] : -1;
}

int TCivMgr::FortCost(int tile)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    const ProvinceRec* p = t ? gMapMgr->GetProvince(t->fProvince) : nullptr;
    // The present level picks the price of the next one: level 0 reads entry 0, level 2 reads
    // entry 2, and at level 3 the answer is -1.
    return (p && p->fFortLevel < 3) ? kFortCost[p->fFortLevel] : -1;
}

int TCivMgr::DevelopCost(int tile, bool mineral)
{
    if (!gMapMgr || !gMapMgr->GetTile(tile)) return -1;
    const int level = gMapMgr->GetResourceLevel(tile, mineral);
    // Also priced by the present level of the chosen kind of resource, mineral or not; -1 means
    // there is no further level to pay for.
    return level < 3 ? kDevelopCost[level] : -1;
}

// Zero means the kind has no sound of its own. Develop plays the result at once and also keeps it
// as the unit's pending sound.
int TCivMgr::OrderSound(int kind)
{
    switch (kind) {
    case 0:
        return 9005;
    case 1:
        return 9006;
    case 2:
        return 9010;
    case 3:
        return 9009;
    case 5:
        return 9011;
    case 7:
        return 9013;
    case 8:
        return 9017;
    default:
        return 0;
    }
}

// Tells the player when the money is short, so a caller just returns. It takes nothing: the caller
// charges the treasury itself afterwards. A cost of 0 passes even in debt, since MoneyAvailable is
// never below 0.
bool TCivMgr::HasMoney(int cost)
{
    if (cost <= MoneyAvailable()) return true;
    CivScreenHooks().ShowMessageBox(WithAmount(ListItem(kListCivMessages, 8), Money(cost)), 2);
    return false;
}

int TCivMgr::JobCost(const TCivUnit& unit, int tile)
{
    switch (unit.fKind) {
    case kCivProspector:
        return 0;
    case kCivEngineer:
        // On its own tile the engineer has yet to choose a building, so the price is 0 here and
        // Construct finds the real one after the dialog.
        return tile == unit.fLocation ? 0 : RailCost(tile);
    case kCivLandBuyer:
        return gMapMgr ? gMapMgr->GetTileResourceValue(tile) : -1;
    default:
        return DevelopCost(tile, DevelopsMineralLevel(unit.fKind));
    }
}

int TCivMgr::JobRefusal(const TCivUnit& unit, int tile)
{
    if (!gMapMgr || !gMapMgr->GetTile(tile)) return kRefusedTerrain;
    // The map's reason comes first; money is looked at once the map allows the work, so a tile
    // that is both closed and too dear reports the map's reason.
    if (const int refusal = gMapMgr->CivilianWorkRefusal(unit, tile); refusal != kCivWorkAllowed)
        return refusal;
    const int cost = JobCost(unit, tile);
    // The cost functions answer -1 where nothing is left to pay for. Tested before the money,
    // because -1 would pass as affordable.
    if (cost < 0) return kRefusedComplete;
    return cost > MoneyAvailable() ? kRefusedMoney : kCivWorkAllowed;
}

std::string TCivMgr::RefusalText(int refusal, const TCivUnit& unit, int tile)
{
    if (refusal <= kCivWorkAllowed || refusal >= kNumCivWorkRefusals) return std::string();
    // The price is filled in for whatever refusal it is, floored at 0 so that the -1 of an
    // impossible job is not shown as an amount.
    return ClickItem(refusal - 1, Money(std::max(JobCost(unit, tile), 0)));
}

// Returns false so that an order method can explain and give up in one statement.
bool TCivMgr::Refuse(int refusal, const TCivUnit& unit, int tile)
{
    CivScreenHooks().ShowMessageBox(RefusalText(refusal, unit, tile), 2);
    return false;
}

// --- Selection -------------------------------------------------------------------------------------

TCivUnit* TCivMgr::CurrentUnit()
{
    // A unit disbanded or lost since it was picked is no longer current.
    if (fCurrent && !IsOwnUnit(fCurrent)) fCurrent = nullptr;
    return fCurrent;
}

void TCivMgr::ShowRange(TCivUnit* unit)
{
    if (gMapMgr && gMapMgr->IsAllocated()) gMapMgr->MaskForCivilian(unit);
}

void TCivMgr::ShowUnit(TCivUnit* unit, bool showInfo)
{
    // Set before the null check, so passing null clears the selection and still hands the null
    // unit to the map's mask.
    fCurrent = unit;
    ShowRange(unit);
    if (!unit) return;
    unit->SetLocation(unit->fLocation);
    CivScreenHooks().ShowTile(unit->fLocation);
    if (showInfo) CivScreenHooks().ShowUnitInfo(unit);
}

void TCivMgr::SelectUnit(TCivUnit* unit, bool showInfo)
{
    ShowUnit(unit, showInfo);
}

TCivUnit* TCivMgr::SelectNextIdleUnit(TGreatPower* power)
{
    // Cleared first, so that a power without idle civilians ends with nothing selected.
    fCurrent = nullptr;
    if (!power) return nullptr;
    for (TCivUnit* unit : power->fCivilians) {
        if (unit->fOrder != kCivIdle) continue;
        fCurrent = unit;
        ShowRange(unit);
        const int sound = unit->fPendingSound;
        // Taken off the unit before it is played, so the result of a finished job is announced
        // once and not again when the unit is next selected.
        unit->fPendingSound = -1;
        if (sound > 0) {
            CivScreenHooks().PlaySound(sound);
            if (gSimMgr && gSimMgr->fDifficulty == 0) CivScreenHooks().ShowCivilianTip(unit->fKind, sound);
            // CompleteJob left one of these two sounds as the outcome of the search, so the sound
            // itself tells whether minerals were found.
            if (unit->fKind == kCivProspector && (sound == kSoundMineralFound || sound == kSoundProspect))
                ReportProspecting(*unit, sound == kSoundMineralFound);
        }
        return unit;
    }
    return nullptr;
}

void TCivMgr::ReportProspecting(const TCivUnit& unit, bool found)
{
    const std::string province = ProvinceNameOfTile(unit.fLocation);
    std::string text;
    // The tile is looked up just for a successful search. A null tile, whether from a failed
    // search or a missing map, leads to the text for finding nothing.
    if (const TileRec* t = found && gMapMgr ? gMapMgr->GetTile(unit.fLocation) : nullptr) {
        std::vector<std::string> minerals;
        for (int8_t r : t->fResource)
            if (IsMineralResource(r)) minerals.push_back(ListItem(kListCommodityNamesInText, r));
        std::string named = minerals.empty() ? std::string() : minerals.front();
        // A tile can hold two minerals: one is named alone, while two are joined by their own text
        // item before going into the sentence.
        if (minerals.size() > 1) named = ClickItem(kItemBoth, minerals[0], minerals[1]);
        text = ClickItem(kItemFound, named, province);
    } else {
        text = ClickItem(kItemFoundNothing, std::string(), province);
    }
    CivScreenHooks().ShowMessageOfKind(kMessageInformation, ListItem(kListCivilianKinds, unit.fKind), text,
                                       kInteriorMinister, false);
}

void TCivMgr::ClearLaterOrders(TGreatPower* power)
{
    if (!power) return;
    for (TCivUnit* unit : power->fCivilians)
        if (unit->fOrder == kCivLater) unit->SetOrder(kCivIdle, -1);
}

void TCivMgr::WakeAllUnits(TGreatPower* power)
{
    if (!power) return;
    for (TCivUnit* unit : power->fCivilians)
        if (unit->fOrder == kCivStandBy || unit->fOrder == kCivLater || unit->fOrder == kCivDoneForTurn)
            unit->SetOrder(kCivIdle, 0);
    // An existing selection is left alone, so waking the units does not pull the player away from
    // the one in hand.
    if (!CivScreenHooks().MapHasSelection()) CivScreenHooks().SelectNextUnit();
}

void TCivMgr::SetCurrentUnitOrder(int order)
{
    // The next unit is chosen even when there was no current one to take the order.
    if (TCivUnit* unit = CurrentUnit()) unit->SetOrder(order, 0);
    CivScreenHooks().SelectNextUnit();
}

void TCivMgr::DisbandCurrentUnit()
{
    TCivUnit* unit = CurrentUnit();
    if (!unit) return;
    const bool buyer = unit->fKind == kCivLandBuyer;
    // The player is asked first; a refusal leaves the unit, the news and the selection untouched.
    // A land buyer gets a question of its own.
    if (!CivScreenHooks().ShowMessageOfKind(4, ListItem(kListLandMessages, 3),
                                            ListItem(kListLandMessages, buyer ? 5 : 4), 2, true))
        return;
    // A land buyer sent home makes a story on its power's page.
    if (buyer && gNewsMgr) gNewsMgr->PostStory(LocalPowerId(), kStoryLandBuyerDisbanded);
    // The tile is read and the selection dropped while the unit still exists, since neither may
    // rely on it after Disband.
    const int tile = unit->fLocation;
    fCurrent = nullptr;
    unit->Disband();
    CivScreenHooks().RedrawTile(tile);
    CivScreenHooks().SelectNextUnit();
}

void TCivMgr::MoveUnitTo(int tile, TCivUnit* unit)
{
    if (!unit) return;
    // Remembered before the move, because both tiles need redrawing afterwards: the old one loses
    // the unit and the new one shows it. A unit that stood nowhere has -1 and just one tile to
    // redraw.
    const int old = unit->fLocation;
    unit->SetLocation(tile);
    if (old != -1) CivScreenHooks().RedrawTile(old);
    CivScreenHooks().RedrawTile(unit->fLocation);
}

// --- Clicks ----------------------------------------------------------------------------------------

bool CivilianCanMoveTo(const TCivUnit& unit, int tile)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // Staying in place is no move, and water is closed to civilians.
    if (!t || tile == unit.fLocation || t->fTerrainClass == 0) return false;
    const bool engineer = unit.fKind == kCivEngineer;
    // A national capital admits engineers alone, and even they must pass the ownership rules
    // below.
    if ((t->fFlags & kTileNationalCapital) && !engineer) return false;
    const int c = t->fOwner;
    // Land of a great power settles the matter here: its own civilians may enter and those of
    // others may not.
    if (c >= 0 && c < kNumGreatPowers) return c == unit.fOwner;
    // The other countries are closed to engineers, who thus move on their own power's land alone.
    if (c < 0 || c >= kNumCountries || !gCountries[c] || engineer) return false;
    // An independent country admits civilians of a power with embassy level 2 there; any other
    // status requires it to belong to that power's empire.
    if (gCountries[c]->fStatus == kStatusIndependent)
        return gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(unit.fOwner, c) == 2;
    return gCountries[c]->IsInEmpireOf(unit.fOwner);
}

bool TCivMgr::CanMoveTo(int tile)
{
    const TCivUnit* unit = CurrentUnit();
    return unit && CivilianCanMoveTo(*unit, tile);
}

// The tests run by priority, and the first that fits decides: map edge, no selection, another own
// civilian, the move key, a shaded tile, and last the work of the selected kind. Moving a test
// changes what a click does.
int TCivMgr::ClassifyClick(int tile, int mode)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t) return kClickNothing;
    const int column = tile % kMapColumns;
    // On a flat map the outermost column on either side takes no orders.
    if (gMapMgr->fFlat && (column == 0 || column == kMapColumns - 1)) return kClickImpossible;

    TCivUnit* unit = CurrentUnit();
    if (!unit) {
        const TCivUnit* here = FindUnitOnTile(tile, LocalPowerId());
        if (!here) return kClickNothing;
        if (!here->IsAvailable()) return kClickBusyUnit;
        // Outside mode 2 a drawn settlement covers the civilian, so the click is not taken as
        // choosing it.
        if (mode != 2 && (t->fFlags & kTileSettlementDrawn)) return kClickNothing;
        return kClickSelect;
    }
    // A second own civilian on the tile wins over moving or working there, so units that share a
    // tile can be reached.
    if (const TCivUnit* other = OtherLocalUnitOnTile(tile, unit))
        return other->fOrder != kCivIdle ? kClickBusyUnit : kClickSelect;
    // Holding the key asks for a move, even onto a tile where the unit could work.
    if (CivScreenHooks().IsMoveKeyDown()) return CanMoveTo(tile) ? kClickMove : kClickImpossible;
    // The mark comes from the mask ShowRange requested for the selected unit. A marked tile is
    // closed to its work, which leaves selecting a civilian or moving there.
    if (t->fHighlight != 0) {
        // This may be the selected unit itself, since the test above skipped it; a click on its
        // own shaded tile therefore selects it again.
        const TCivUnit* first = FirstUnitOnTile(tile);
        if (first && first->fOwner == LocalPowerId())
            return first->IsAvailable() ? kClickSelect : kClickBusyUnit;
        return CanMoveTo(tile) ? kClickMove : kClickImpossible;
    }
    switch (unit->fKind) {
    case kCivProspector:
        return kClickProspect;
    case kCivLandBuyer:
        return kClickBuyLand;
    case kCivEngineer: {
        if (tile == unit->fLocation) return kClickConstructHere;
        const int d = GetDirectionToward(unit->fLocation, tile);
        // A railway runs both ways, so opposite directions share a code. The directions not named
        // here fall to the south-east code. Whether the tile is really adjacent is checked later,
        // in Construct.
        if (d == kDirEast || d == kDirWest) return kClickRailEastWest;
        if (d == kDirNorthEast || d == kDirSouthWest) return kClickRailNorthEast;
        return kClickRailSouthEast;
    }
    default:
        return kClickDevelop;
    }
}

int TCivMgr::GetClickCursor(int tile, int mode)
{
    return CursorOfClick(ClassifyClick(tile, mode));
}

// Looks at the civilian under the pointer alone, whatever unit is selected, unlike GetClickCursor.
int TCivMgr::GetHoverCursor(int tile, int mode)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t || (mode != 2 && (t->fFlags & kTileSettlementDrawn))) return 0;
    const TCivUnit* unit = FindUnitOnTile(tile, LocalPowerId());
    if (!unit) return 0;
    return unit->IsAvailable() ? kCursorFreeUnit : kCursorBusyUnit;
}

// Follows the same classification as the click itself, so the text describes what HandleMapClick
// would do.
std::string TCivMgr::ClickText(int tile, int mode)
{
    const int code = ClassifyClick(tile, mode);
    TCivUnit* unit = CurrentUnit();
    if (!unit)
        return code == kClickSelect     ? ClickItem(kItemSelect)
               : code == kClickBusyUnit ? ClickItem(kItemBusy)
                                        : "";
    const int refusal = JobRefusal(*unit, tile);
    const std::string why = RefusalText(refusal, *unit, tile);
    const std::string cost = Money(std::max(JobCost(*unit, tile), 0));
    switch (code) {
    case kClickImpossible:
        return why;
    case kClickSelect:
        // A click on the civilian's own tile where its work cannot go picks it again: say why.
        if (tile == unit->fLocation && !OtherLocalUnitOnTile(tile, unit) && !why.empty()) return why;
        return ClickItem(kItemSelect);
    case kClickMove:
        // When the unit may move there but not work, the text gives the reason along with the
        // move.
        return why.empty() ? ClickItem(kItemMove) : ClickItem(kItemRefusedMove, why);
    case kClickBusyUnit:
        return ClickItem(kItemBusy);
    case kClickNothing:
        return std::string();
    default:
        break;
    }
    // From here the click means work. Lack of money is shown in place of the offer, because the
    // order would be turned down.
    if (refusal == kRefusedMoney) return why;
    switch (code) {
    case kClickConstructHere:
        return ClickItem(kItemBuildHere);
    case kClickProspect:
        return ClickItem(kItemProspect);
    case kClickDevelop:
        return ClickItem(kItemDevelop, cost);
    case kClickBuyLand:
        return ClickItem(kItemBuyLand, cost);
    default:
        // The codes left over are the three railway directions, which share one text and show the
        // price of the track.
        return ClickItem(kItemRail, cost);
    }
}

// True means the click was used up, by choosing a free civilian or by opening the job of a busy
// one.
bool TCivMgr::SelectUnitOnTile(int tile, int mode)
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    TCivUnit* unit = t ? FindUnitOnTile(tile, LocalPowerId()) : nullptr;
    if (!unit) return false;
    if (!unit->IsAvailable()) {
        ReviewJob(unit);
        return true;
    }
    if (mode != 2 && (t->fFlags & kTileSettlementDrawn)) return false;
    fCurrent = unit;
    // Without a map picture the unit just becomes current; its range, information and sound are
    // left out.
    if (CivScreenHooks().HasMapPicture()) {
        CivScreenHooks().SetMapMode(0);
        ShowUnit(unit, true);
        CivScreenHooks().PlaySound(kSoundSelect);
    }
    return true;
}

// True means an order was given; selecting, reviewing a job or being refused gives false. The work
// codes come from ClassifyClick just when a unit is selected, which is why the cases use the unit
// without a null check.
bool TCivMgr::HandleMapClick(int tile, int mode)
{
    const int code = ClassifyClick(tile, mode);
    TCivUnit* unit = CurrentUnit();
    switch (code) {
    case kClickSelect: {
        // Another civilian on the tile is preferred to the selected one, so repeated clicks on a
        // shared tile switch between two units.
        TCivUnit* other = OtherLocalUnitOnTile(tile, unit);
        if (!other) other = FindUnitOnTile(tile, LocalPowerId());
        // The civilian's own tile, where its work cannot go: it stays picked, and the person is told why.
        if (unit && other == unit) CivScreenHooks().ShowHint(ClickText(tile, mode));
        ShowUnit(other, true);
        CivScreenHooks().PlaySound(kSoundSelect);
        return false;
    }
    case kClickMove:
        if (!CanMoveTo(tile)) return false;
        // The tile it leaves is passed as the target before the move changes fLocation. ReviewJob
        // uses it to put the unit back.
        unit->SetOrder(kCivMoved, unit->fLocation);
        CivScreenHooks().PlaySound(kSoundMove);
        MoveUnitTo(tile, unit);
        return true;
    case kClickConstructHere:
    case kClickRailEastWest:
    case kClickRailNorthEast:
    case kClickRailSouthEast: {
        const bool ordered = Construct(code, tile);
        CivScreenHooks().RefreshToolbar();
        return ordered;
    }
    case kClickProspect:
        // Prospecting is free, so there is no price to check. The starting tile goes into the
        // order before the move, as for the other jobs.
        unit->SetOrder(kCivProspect, unit->fLocation);
        MoveUnitTo(tile, unit);
        CivScreenHooks().PlaySound(kSoundProspect);
        CivScreenHooks().Pause(kPauseTicks);
        return true;
    case kClickDevelop:
        return Develop(tile);
    case kClickBusyUnit: {
        // Looks first for a civilian other than the selected one, then for any own civilian on the
        // tile.
        TCivUnit* other = OtherLocalUnitOnTile(tile, unit);
        if (!other) other = FindUnitOnTile(tile, LocalPowerId());
        if (other) ReviewJob(other);
        return false;
    }
    case kClickBuyLand:
        return BuyLand(tile);
    case kClickImpossible:
        CivScreenHooks().ShowHint(ClickText(tile, mode));
        return false;
    default:
        return false;
    }
}

bool TCivMgr::Construct(int code, int tile)
{
    TCivUnit* unit = CurrentUnit();
    TGreatPower* owner = unit ? PowerOf(unit->fOwner) : nullptr;
    if (!owner) return false;
    if (code == kClickConstructHere) {
        // Nothing has been paid or ordered at this point, so closing the dialog without a choice
        // costs nothing.
        const uint32_t building = CivScreenHooks().RunEngineerDialog(tile);
        if (building == kBuildDepot || building == kBuildPort) {
            const bool depot = building == kBuildDepot;
            const int cost = depot ? kDepotCost : kPortCost;
            if (!HasMoney(cost)) return false;
            // The whole price is paid when the order is given. CompleteJob charges nothing, and
            // ReviewJob gives the money back if the job is called off.
            owner->AdjustTreasury(-cost);
            unit->SetOrder(depot ? kCivBuildDepot : kCivBuildPort, tile);
            CivScreenHooks().ShowTile(tile);
            CivScreenHooks().PlaySound(depot ? kSoundDepot : kSoundPort);
            return true;
        }
        if (building == kBuildFort) {
            // The price depends on the province's present fort level, so it is worked out here and
            // not taken from a constant like a depot's.
            const int cost = FortCost(tile);
            if (cost < 0) return Refuse(kRefusedComplete, *unit, tile); // the province's forts are complete
            if (!HasMoney(cost)) return false;
            owner->AdjustTreasury(-cost);
            unit->SetOrder(kCivBuildFort, tile);
            CivScreenHooks().PlaySound(kSoundFort);
            MoveUnitTo(tile, unit);
            CivScreenHooks().Pause(kPauseTicks);
            return true;
        }
        return false;
    }
    // The terrain of the tile the track leads to sets the price. The unit ends up there, so
    // ReviewJob finds the same price from its location.
    const int cost = RailCost(tile);
    // The click code carries a direction but not a distance, so adjacency has to be checked here.
    if (!AreNeighbours(unit->fLocation, tile)) return Refuse(kRefusedNotAdjacent, *unit, tile);
    if (cost < 0) return Refuse(kRefusedTerrain, *unit, tile);
    if (!HasMoney(cost)) return false;
    owner->AdjustTreasury(-cost);
    // Recorded while the unit still stands at the starting end; after MoveUnitTo both ends would
    // be the same tile.
    gMapMgr->AddRailUnderConstruction(unit->fLocation, tile);
    unit->SetOrder(kCivBuildRail, unit->fLocation);
    CivScreenHooks().PlaySound(kSoundRail);
    MoveUnitTo(tile, unit);
    CivScreenHooks().Pause(kPauseTicks);
    return true;
}

bool TCivMgr::Develop(int tile)
{
    TCivUnit* unit = CurrentUnit();
    TGreatPower* owner = unit ? PowerOf(unit->fOwner) : nullptr;
    if (!owner) return false;
    // Minerals and other resources have separate levels, and the kind of civilian decides which
    // one is priced. CompleteJob makes the same choice when it raises the level.
    const int cost = DevelopCost(tile, DevelopsMineralLevel(unit->fKind));
    if (cost < 0) return Refuse(kRefusedComplete, *unit, tile);
    if (!HasMoney(cost)) return false;
    // Stores the starting tile as the target, so it must come before the move.
    unit->SetOrder(kCivDevelop, unit->fLocation);
    MoveUnitTo(tile, unit);
    const int sound = OrderSound(unit->fKind);
    if (sound) CivScreenHooks().PlaySound(sound);
    CivScreenHooks().Pause(kPauseTicks);
    // Kept for the turn the unit comes back for orders, when SelectNextIdleUnit plays it.
    unit->fPendingSound = int16_t(sound);
    owner->AdjustTreasury(-cost);
    CivScreenHooks().RefreshToolbar();
    return true;
}

bool TCivMgr::BuyLand(int tile)
{
    TCivUnit* unit = CurrentUnit();
    TGreatPower* owner = unit ? PowerOf(unit->fOwner) : nullptr;
    if (!owner) return false;
    const int price = gMapMgr->GetTileResourceValue(tile);
    std::string text;
    const std::string province = ProvinceNameOfTile(tile), amount = Money(price);
    const std::string title = ListItem(kListLandMessages, 0);
    // Too high a price ends in a message and no question; the text names the province and the
    // amount.
    if (price > MoneyAvailable()) {
        FormatText(text, ListItem(kListLandMessages, 2), {province, amount}, LanguageWordForms());
        CivScreenHooks().ShowMessageOfKind(3, title, text, 0, false);
        return false;
    }
    FormatText(text, ListItem(kListLandMessages, 1), {province, amount}, LanguageWordForms());
    // The order, the move and the payment all wait for the player's consent.
    if (!CivScreenHooks().ShowMessageOfKind(4, title, text, 0, true)) return false;
    unit->SetOrder(kCivBuyLand, unit->fLocation);
    MoveUnitTo(tile, unit);
    CivScreenHooks().PlaySound(kSoundBuyLand);
    // Paid now, though the land changes hands later. If several powers bid for the tile,
    // SettleLandSales returns this amount to the losers.
    owner->AdjustTreasury(-price);
    CivScreenHooks().RefreshToolbar();
    CivScreenHooks().Pause(kPauseTicks);
    return true;
}

// --- Jobs ------------------------------------------------------------------------------------------

void TCivMgr::ReviewJob(TCivUnit* unit)
{
    // When the screen shows its own report, the job stays as it is. Otherwise the code below
    // cancels it: money back, unit idle, and the unit returned to where it started.
    if (!unit || CivScreenHooks().ShowCivReport(unit)) return;
    const int tile = unit->fLocation;
    int refund = 0;
    switch (unit->fOrder) {
    case kCivBuildRail:
        refund = RailCost(tile);
        // The unit stands at the far end of the track and its target holds the start, so the two
        // name the link to remove.
        if (gMapMgr) gMapMgr->RemoveRailUnderConstruction(tile, unit->fTarget);
        break;
    case kCivBuildDepot:
        refund = kDepotCost;
        break;
    case kCivBuildPort:
        refund = kPortCost;
        break;
    case kCivDevelop:
        // Priced as when the order was given: the level rises when the job is completed, not
        // before.
        refund = DevelopCost(tile, DevelopsMineralLevel(unit->fKind));
        break;
    case kCivBuildFort:
        refund = FortCost(tile);
        break;
    case kCivBuyLand:
        refund = gMapMgr ? gMapMgr->GetTileResourceValue(tile) : 0;
        break;
    default:
        break;
    }
    // The cost functions can answer -1, which must not be charged to the owner as a negative
    // refund.
    if (TGreatPower* owner = PowerOf(unit->fOwner); owner && refund > 0) owner->AdjustTreasury(refund);
    CivScreenHooks().RemoveAnimationFor(unit);
    // The target is passed back in so that it survives the change to idle and can be used for the
    // return.
    unit->SetOrder(kCivIdle, unit->fTarget);
    // The values -1 and 0 are what orders without a tile pass as target, so they mean there is
    // nowhere to go back to. A depot's or port's target is the unit's own tile.
    if (unit->fTarget != -1 && unit->fTarget != 0) MoveUnitTo(unit->fTarget, unit);
    CivScreenHooks().SetMapMode(0);
    CivScreenHooks().RefreshToolbar();
    // Selected after the return, so the range and the view belong to the tile where it now stands.
    SelectUnit(unit, true);
    CivScreenHooks().CenterOnTile(unit->fLocation);
}

// Carries out what was paid for at order time: it changes the map and the unit's pending sound,
// and sends the records in a network game. The unit's order is left unchanged.
void TCivMgr::CompleteJob(TCivUnit* unit)
{
    TGreatPower* owner = unit ? PowerOf(unit->fOwner) : nullptr;
    // A null unit asks for tile -1, and the check below then ends the method.
    TileRec* t = gMapMgr ? gMapMgr->GetTile(unit ? unit->fLocation : -1) : nullptr;
    if (!owner || !t) return;
    TMapMgr& map = *gMapMgr;
    const int tile = unit->fLocation;
    const bool network = gSimMgr && gSimMgr->fNetworkRole != 0;
    const bool client = gSimMgr && gSimMgr->fNetworkRole == 2;
    // For work that reaches beyond its own tile: the neighbours go out as well, and on a capital
    // tile the province records of all of them.
    auto sendAround = [&] {
        if (!network) return;
        int16_t around[kNumDirections];
        map.GetTileNeighbors(tile, around);
        SendTile(tile);
        for (int16_t n : around) SendTile(n);
        if ((t->fFlags & (kTileNationalCapital | kTileProvinceCapital)) && t->fTerrainClass >= 0) {
            SendProvince(t->fProvince);
            for (int16_t n : around)
                if (const TileRec* r = map.GetTile(n)) SendProvince(r->fProvince);
        }
    };
    switch (unit->fOrder) {
    case kCivBuildRail:
        // The target is the tile the engineer came from and its location the one it moved to, the
        // two ends of the track.
        map.SetRailLink(unit->fTarget, tile);
        // The line is built: it is no longer under construction.
        map.RemoveRailUnderConstruction(unit->fTarget, tile);
        unit->fPendingSound = kSoundRail;
        if (network) {
            SendTile(unit->fTarget);
            SendTile(tile);
        }
        break;
    case kCivBuildDepot:
    case kCivBuildPort: {
        const bool depot = unit->fOrder == kCivBuildDepot;
        if (depot)
            map.BuildDepot(tile, owner->fID);
        else
            map.BuildPort(tile, owner->fID);
        // Comes after the building is in place, so the towns are marked with the new depot or port
        // included, and before the tiles are sent.
        owner->MarkConnectedTowns(nullptr);
        unit->fPendingSound = int16_t(depot ? kSoundDepot : kSoundPort);
        sendAround();
        break;
    }
    case kCivProspect:
        // One bit for each power: power 3 sets 0x08 and leaves the marks of the others. Eight ids
        // fit in the byte.
        if (owner->fID >= 0 && owner->fID < 8) t->fProspected |= uint8_t(1u << owner->fID);
        // A person is told what was found when the prospector comes back for orders, found or not.
        if (owner->fHuman)
            unit->fPendingSound = map.HasMineralResource(tile) ? kSoundMineralFound : kSoundProspect;
        if (network) SendTile(tile);
        break;
    case kCivDevelop: {
        // A level is raised once, by the host: a network client takes the new level from the host's tile
        // record, which may reach it before or after its own civilians' turn.
        if (client) break;
        const bool mineral = DevelopsMineralLevel(unit->fKind);
        // Reads the level now and not from the order, and raises it by one: level 1 becomes 2.
        map.SetResourceLevel(tile, mineral, map.GetResourceLevel(tile, mineral) + 1, true);
        if (network) SendTile(tile);
        break;
    }
    case kCivBuildFort:
        // As a level: the client takes the fort from the host's province record.
        if (client) break;
        map.AddFortLevel(t->fProvince);
        if (network) {
            SendProvince(t->fProvince);
            // The capital tile is sent too, since the unit's order names a tile but the fort
            // belongs to the province.
            if (const ProvinceRec* p = map.GetProvince(t->fProvince)) SendTile(p->fCapitalTile);
        }
        break;
    case kCivBuyLand:
        // The last writer wins here, so rival buyers must have been sorted out by SettleLandSales
        // beforehand.
        t->fLandBuyer = int8_t(owner->fID);
        if (network) SendTile(tile);
        break;
    default:
        break;
    }
}

// Leaves one buyer for a tile that several powers paid for. It has to run before CompleteJob
// handles these units, as losers set to idle no longer match the purchase there.
void TCivMgr::SettleLandSales()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    // The buyers on each tile in the order of the tile's list: great power by great power.
    std::map<int, std::vector<TCivUnit*>> buyers;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!gGreatPowers[p]) continue;
        for (TCivUnit* unit : gGreatPowers[p]->fCivilians)
            if (unit->fKind == kCivLandBuyer && unit->fOrder == kCivBuyLand && IsValidTile(unit->fLocation))
                buyers[unit->fLocation].push_back(unit);
    }
    for (auto& [tile, list] : buyers) {
        // A single buyer has no rival and keeps its order.
        if (list.size() < 2) continue;
        const int country = gMapMgr->fTiles[size_t(tile)].fOwner;
        auto relation = [&](const TCivUnit* u) {
            return gDiplomacyMgr ? gDiplomacyMgr->GetRelation(u->fOwner, country) : 0;
        };
        TCivUnit* best = list.front();
        int bestRelation = relation(best);
        for (size_t i = 1; i < list.size(); ++i) {
            const int r = relation(list[i]);
            // The better relation with the land's owner wins. A random number is drawn for a tie
            // alone: with relations 40, 60 and 60 the second beats the first outright, and the
            // third replaces it on an odd draw.
            if (r > bestRelation || (r == bestRelation && (RunTimeRand() & 1))) {
                best = list[i];
                bestRelation = r;
            }
        }
        // The same value BuyLand charged, so a loser gets back the price of the tile.
        const int value = gMapMgr->GetTileResourceValue(tile);
        for (TCivUnit* unit : list) {
            if (unit == best) continue;
            // The loser stays on the tile, idle and with no tile to return to.
            unit->SetOrder(kCivIdle, -1);
            TGreatPower* owner = PowerOf(unit->fOwner);
            if (!owner) continue;
            owner->AdjustTreasury(value);
            // A person hears of it at the next turn's start, on whatever machine it plays.
            if (owner->PlayedByPerson()) {
                auto* sale = new TLandSaleEvent;
                // The event names the tile and the power that won it, not the one being told.
                sale->Init(tile, best->fOwner);
                owner->QueueTurnStartEvent(sale);
            }
        }
    }
}
