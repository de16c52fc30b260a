// The selection masks of the strategic map (where each civilian specialist may work, where an order can
// be carried out) and the picture numbers the map screen draws a tile with.
#include <algorithm>
#include <array>

#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/units/CivWorkRefusal.h"
#include "world/units/EngineerWorks.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// A tile the player may pick has fHighlight 0 and one that is shut off has 1, the reverse of what
// the field's name suggests.
constexpr uint8_t kSelectable = 0;
constexpr uint8_t kMasked = 1;

int ResourceCap(int power, int commodity)
{
    return gTechMgr ? gTechMgr->GetResourceLevelCap(power, commodity) : 0;
}

bool Owns(int power, int tech)
{
    return gTechMgr && gTechMgr->Owns(power, tech);
}

// A minor nation in which the power keeps an embassy (level 2).
bool HasEmbassyIn(int power, int country)
{
    return IsMinorId(country) && gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(power, country) == 2;
}

bool AtWar(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b);
}

// fProspected holds one bit per great power: power 3 tests 1 << 3, that is 8. The id check comes
// first so that a minor nation's number or -1 is never used as a shift count.
bool HasProspected(const TileRec& t, int power)
{
    return IsGreatPowerId(power) && (t.fProspected & (1u << power)) != 0;
}

bool IsOwnOrBought(const TileRec& t, int power)
{
    return t.fOwner == power || t.fLandBuyer == power;
}

// Cotton, wool and timber may be worked on land bought from a minor nation; the rest only at home.
bool IsWorkableOnBoughtLand(int commodity)
{
    return commodity == kCotton || commodity == kWool || commodity == kTimber;
}

bool IsDiggable(int commodity)
{
    return commodity == kCoal || commodity == kIron || commodity == kGems || commodity == kGold;
}

} // namespace

// --- Selection masks ------------------------------------------------------------------------------

void TMapMgr::FillMask(uint8_t value)
{
    for (TileRec& t : fTiles) t.fHighlight = value;
    fMaskActive = 1;
}

void TMapMgr::ClearSelectionMask()
{
    for (TileRec& t : fTiles) t.fHighlight = kSelectable;
    fMaskActive = 0;
}

void TMapMgr::MaskOtherCountries(int country)
{
    // The cast turns an owner of -1 into 255, so an unowned tile does not match a real country
    // number.
    for (TileRec& t : fTiles) t.fHighlight = uint8_t(t.fOwner) == country ? kSelectable : kMasked;
    fMaskActive = 1;
}

void TMapMgr::MaskDepotSite(int)
{
    fMaskActive = 1;
    const TCivUnit* unit = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
    if (!unit) return;
    for (int i = 0; i < int(fTiles.size()); ++i) {
        TileRec& t = fTiles[size_t(i)];
        t.fHighlight = (i == unit->fLocation && !(t.fFlags & kTileDepot)) ? kSelectable : kMasked;
    }
}

bool TMapMgr::IsCapitalSite(int tile, int country) const
{
    const TileRec* t = GetTile(tile);
    return t && uint8_t(t->fOwner) == country && t->fTerrain != 2 && t->fTerrain != 3 && t->fTerrain != 4 &&
           CanHaveOwnWatersPort(tile);
}

void TMapMgr::MaskPortSites(int country)
{
    for (int i = 0; i < int(fTiles.size()); ++i)
        fTiles[size_t(i)].fHighlight = IsCapitalSite(i, country) ? kSelectable : kMasked;
    fMaskActive = 1;
}

// Opens the country the unit stands in. For kinds 1 and 7 on a qualifying tile it then adds the
// capitals of minor nations not at war with the owner, and the owner's port towns. Those later
// loops only open tiles and never mask one, so the country mask has to be written first.
void TMapMgr::MaskCivilianTransport(const TCivUnit& unit)
{
    const TileRec* here = GetTile(unit.fLocation);
    const int c = here ? uint8_t(here->fOwner) : -1;
    for (TileRec& t : fTiles) t.fHighlight = uint8_t(t.fOwner) == c ? kSelectable : kMasked;
    fMaskActive = 1;
    if (!here || (unit.fKind != 1 && unit.fKind != 7)) return;
    bool qualifies =
        ((here->fFlags & (kTileNationalCapital | kTileProvinceCapital)) && here->fTerrainClass != 0) ||
        (here->fFlags & kTilePort);
    // On the unit's own soil the flags tested above no longer count: the tile must hold a town
    // with a port. Abroad a port flag is enough, or a capital flag on a terrain class other than
    // 0.
    if (c == unit.fOwner) {
        const TTown* town = FindTownOnTile(unit.fLocation);
        qualifies = town && town->fHasPort;
    }
    if (!qualifies) return;
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        const TCountry* minor = gCountries[m];
        if (!minor || AtWar(m, unit.fOwner)) continue;
        if (TileRec* capital = GetTile(minor->fCapitalTile)) capital->fHighlight = kSelectable;
    }
    if (const TGreatPower* owner = IsGreatPowerId(unit.fOwner) ? gGreatPowers[unit.fOwner] : nullptr)
        for (const TTown* town : owner->fTowns)
            if (TileRec* t = town->fHasPort ? GetTile(town->fTile) : nullptr) t->fHighlight = kSelectable;
}

void TMapMgr::MaskGroupMove(TMilitaryUnit* const units[kNumDirections], int step)
{
    const TMilitaryUnit* lead = nullptr;
    // The last filled slot becomes the lead, and its location, trail and owner stand for the whole
    // group. A group with no unit returns before FillMask, leaving the current mask as it was.
    for (int i = 0; i < kNumDirections; ++i)
        if (units[i]) lead = units[i];
    if (!lead) return;
    FillMask(kMasked);
    // The unit's location (a province) names the tile of the same number, as the order screen has it.
    if (TileRec* at = GetTile(lead->fLocation)) at->fHighlight = kSelectable;
    // Step 0 starts from the lead's location and step n from trail entry n - 1, so step 3 reads
    // fTrail[2]. A step outside the trail gives -1, and then only the tile opened above remains
    // selectable.
    const int origin =
        step == 0 ? lead->fLocation
                  : (step >= 1 && step <= int(lead->fTrail.size()) ? lead->fTrail[size_t(step - 1)] : -1);
    if (!GetTile(origin)) return;
    for (int d = 0; d < kNumDirections; ++d) {
        TileRec* t = GetTile(GetNeighborTile(origin, d));
        if (t && (t->fOwner == lead->fOwner || AtWar(t->fOwner, lead->fOwner))) t->fHighlight = kSelectable;
    }
}

namespace {

// The refusal of an unfinished development: the slot at `level` can go no higher than `cap`.
int LevelRefusal(int level, int cap)
{
    // At or above the cap, the top level means the work is finished, while a lower level means the
    // owner lacks the technology. Without a technology manager the cap is 0, so even level 0 is
    // refused.
    if (level < cap) return kCivWorkAllowed;
    return level >= kTopDevelopmentLevel ? kRefusedComplete : kRefusedTechnology;
}

// The order of the tests decides which refusal is reported: foreign land without an embassy
// answers kRefusedNotOurs before its terrain class is looked at. Classes 8 and 9 need no
// technology, while 10 to 12 need kTechOil.
int ProspectingRefusal(TMapMgr&, const TCivUnit& unit, int, const TileRec& t)
{
    const int p = unit.fOwner;
    if (!IsLandTile(t)) return kRefusedTerrain;
    if (!IsGreatPowerId(p) || (t.fOwner != p && !HasEmbassyIn(p, t.fOwner))) return kRefusedNotOurs;
    const int c = t.fTerrainClass;
    const bool oilLand = c >= 10 && c <= 12;
    if (c != 8 && c != 9 && !oilLand) return kRefusedTerrain;
    if (oilLand && !Owns(p, kTechOil)) return kRefusedTechnology;
    return HasProspected(t, p) ? kRefusedProspected : kCivWorkAllowed;
}

// Only land of a minor nation passes HasEmbassyIn, so a power cannot buy its own tiles. A buyer
// other than -1 blocks the sale, even when it is the same power.
int LandPurchaseRefusal(TMapMgr&, const TCivUnit& unit, int, const TileRec& t)
{
    const int p = unit.fOwner;
    if (!IsLandTile(t)) return kRefusedTerrain;
    if (!HasEmbassyIn(p, t.fOwner)) return kRefusedNotOurs;
    if (t.fLandBuyer != -1) return kRefusedSold;
    if (!IsDevelopableTerrainClass(t.fTerrainClass)) return kRefusedNoResource;
    const bool oil = Owns(p, kTechOil);
    // One qualifying resource is enough. Coal, iron, gems, gold and oil count only once this power
    // has prospected the tile, so unprospected land holding nothing but iron answers
    // kRefusedNoResource.
    for (int8_t r : t.fResource)
        if (IsWorkableOnBoughtLand(r) || (HasProspected(t, p) && (IsDiggable(r) || (oil && r == kOil))))
            return kCivWorkAllowed;
    return kRefusedNoResource;
}

int MiningRefusal(TMapMgr& map, const TCivUnit& unit, int tile, const TileRec& t)
{
    const int p = unit.fOwner;
    if (!IsLandTile(t)) return kRefusedTerrain;
    if (!IsOwnOrBought(t, p)) return kRefusedNotOurs;
    if (t.fProspected == 0) return kRefusedUnexplored;
    // This rule serves two kinds: kind 0 works the four diggable resources, and kind 8, the other
    // one RuleOfKind sends here, works only oil.
    auto worked = [&unit](int r) { return unit.fKind == 0 ? IsDiggable(r) : r == kOil; };
    bool any = false;
    int cap = 0;
    // With two matching resources the higher cap decides, since both are measured against the same
    // tile level: caps 1 and 3 at level 2 still allow the work.
    for (int8_t r : t.fResource)
        if (worked(r)) any = true, cap = std::max(cap, ResourceCap(p, r));
    return any ? LevelRefusal(map.GetResourceLevel(tile, true), cap) : kRefusedNoResource;
}

int FarmingRefusal(TMapMgr& map, const TCivUnit& unit, int tile, const TileRec& t)
{
    const int p = unit.fOwner;
    if (!IsOwnOrBought(t, p)) return IsLandTile(t) ? kRefusedNotOurs : kRefusedTerrain;
    if (!IsDevelopableTerrainClass(t.fTerrainClass)) return kRefusedTerrain;
    bool any = false, boughtOnly = false;
    int cap = 0;
    for (int8_t r : t.fResource) {
        if (r < 0 || ResourceWorker(r) != unit.fKind) continue;
        // A matching resource that is workable only at home is remembered but not counted. If
        // nothing else matches, the answer is kRefusedNotOurs, because the resource is there but
        // the land is not the power's own.
        if (!IsWorkableOnBoughtLand(r) && t.fOwner != p) {
            boughtOnly = true;
            continue;
        }
        any = true;
        cap = std::max(cap, ResourceCap(p, r));
    }
    if (!any) return boughtOnly ? kRefusedNotOurs : kRefusedNoResource;
    return LevelRefusal(map.GetResourceLevel(tile, false), cap);
}

// Fishing depends on a port rather than on who owns the water: the power needs a port town on one
// of the tiles around this one.
int FishingRefusal(TMapMgr& map, const TCivUnit& unit, int tile, const TileRec& t)
{
    if (!IsSeaTile(t)) return kRefusedTerrain;
    const TGreatPower* owner = IsGreatPowerId(unit.fOwner) ? gGreatPowers[unit.fOwner] : nullptr;
    if (!owner) return kRefusedNotOurs;
    int16_t around[kNumDirections];
    map.GetTileNeighbors(tile, around);
    // Waters carry no service number of their own: a port's fishermen work the unnumbered waters beside
    // it, and those a map numbered for it.
    const int32_t number = map.GetServiceNumber(tile);
    for (const TTown* town : owner->fTowns) {
        if (!town->fHasPort || !map.GetTile(town->fTile)) continue;
        if (std::find(std::begin(around), std::end(around), town->fTile) == std::end(around)) continue;
        // Number -1 suits any neighbouring port, and a numbered sea tile only the port with the
        // same number. Waters numbered 4 between ports numbered 3 and 4 skip the first and take
        // the second.
        if (number != -1 && number != map.GetServiceNumber(town->fTile)) continue;
        return LevelRefusal(int8_t(t.fResourceLevels), ResourceCap(unit.fOwner, kFish));
    }
    return kRefusedNotOurs;
}

// Terrain an engineer cannot work: shut until a technology opens it, or for good.
int TerrainRefusal(int terrain)
{
    return IsRailTerrainWithTechnology(terrain) ? kRefusedTechnology : kRefusedTerrain;
}

// A railway from the engineer's tile to a tile beside it.
int RailRefusal(TMapMgr& map, const TCivUnit& unit, int tile, const TileRec& t)
{
    const TileRec* from = map.GetTile(unit.fLocation);
    if (!from) return kRefusedNotAdjacent;
    int16_t around[kNumDirections];
    map.GetTileNeighbors(unit.fLocation, around);
    // The position in around doubles as the direction of the new rail, so GetTileNeighbors must
    // list neighbours in the order DirectionBit counts directions: a match at index 2 tests the
    // rail bit of direction 2 below.
    const auto* at = std::find(std::begin(around), std::end(around), int16_t(tile));
    if (at == std::end(around)) return kRefusedNotAdjacent;
    if (!IsLandTile(t)) return kRefusedTerrain;
    if (t.fOwner != unit.fOwner) return kRefusedNotOurs;
    for (const TileRec* end : {from, &t})
        if (!IsRailTerrain(end->fTerrain, unit.fOwner)) return TerrainRefusal(end->fTerrain);
    if (from->fRails & DirectionBit(int(at - std::begin(around)))) return kRefusedRailExists;
    return kCivWorkAllowed;
}

// The engineer's own tile while the engineer dialog offers something there, and railways to its neighbours.
int EngineeringRefusal(TMapMgr& map, const TCivUnit& unit, int tile, const TileRec& t)
{
    if (tile != unit.fLocation) return RailRefusal(map, unit, tile, t);
    if (!IsRailTerrain(t.fTerrain, unit.fOwner)) return TerrainRefusal(t.fTerrain);
    return ComputeEngineerOptions(tile, unit.fOwner).Any() ? kCivWorkAllowed : kRefusedNothingToBuild;
}

using RefusalRule = int (*)(TMapMgr&, const TCivUnit&, int, const TileRec&);
using Rule = TMapMgr::CivWorkRule;

RefusalRule RefusalOf(Rule rule)
{
    switch (rule) {
    case Rule::kProspecting:
        return ProspectingRefusal;
    case Rule::kLandPurchase:
        return LandPurchaseRefusal;
    case Rule::kMining:
        return MiningRefusal;
    case Rule::kFarming:
        return FarmingRefusal;
    case Rule::kFishing:
        return FishingRefusal;
    // A rule added without its own case lands here and is judged as engineering.
    default:
        return EngineeringRefusal;
    }
}

// The rule of a civilian kind's work; false for a kind without one.
bool RuleOfKind(int kind, Rule& rule)
{
    switch (kind) {
    case 0:
    case 8:
        rule = Rule::kMining;
        return true;
    case 1:
        rule = Rule::kProspecting;
        return true;
    case 2:
    case 3:
    case 5:
        rule = Rule::kFarming;
        return true;
    case 4:
        rule = Rule::kEngineering;
        return true;
    case 6:
        rule = Rule::kFishing;
        return true;
    case 7:
        rule = Rule::kLandPurchase;
        return true;
    default:
        return false;
    }
}

} // namespace

// A kind without a rule gets kCivWorkAllowed here, while HasCivilianWork answers false for it, so
// an allowed answer alone does not prove that the unit has work to do.
int TMapMgr::CivilianWorkRefusal(const TCivUnit& unit, int tile)
{
    TileRec* t = GetTile(tile);
    Rule rule{};
    if (!t) return kRefusedTerrain;
    return RuleOfKind(unit.fKind, rule) ? RefusalOf(rule)(*this, unit, tile, *t) : kCivWorkAllowed;
}

bool TMapMgr::HasCivilianWork(const TCivUnit& unit)
{
    Rule rule{};
    if (!RuleOfKind(unit.fKind, rule)) return false;
    const RefusalRule refusal = RefusalOf(rule);
    // Runs the same refusal as MaskByRule, so the answer is true just when that mask would open at
    // least one tile.
    for (int i = 0; i < int(fTiles.size()); ++i)
        if (refusal(*this, unit, i, fTiles[size_t(i)]) == kCivWorkAllowed) return true;
    return false;
}

void TMapMgr::MaskByRule(const TCivUnit& unit, CivWorkRule rule)
{
    if (rule != Rule::kFishing) fMaskActive = 1;
    const RefusalRule refusal = RefusalOf(rule);
    for (int i = 0; i < int(fTiles.size()); ++i) {
        TileRec& t = fTiles[size_t(i)];
        t.fHighlight = refusal(*this, unit, i, t) == kCivWorkAllowed ? kSelectable : kMasked;
    }
}

void TMapMgr::MaskRailBuilding(const TCivUnit& unit)
{
    FillMask(kMasked);
    int16_t around[kNumDirections];
    GetTileNeighbors(unit.fLocation, around);
    for (int16_t n : around)
        if (TileRec* t = GetTile(n); t && RailRefusal(*this, unit, n, *t) == kCivWorkAllowed)
            t->fHighlight = kSelectable;
}

void TMapMgr::MaskForCivilian(const TCivUnit* unit)
{
    // Counted up on each call, also when the mask is only cleared, so a changed number means a new
    // request and not necessarily a different mask.
    ++fMaskGeneration;
    // The mask the civilian manager asks for, by the civilian's kind.
    switch (unit ? unit->fKind : -1) {
    case 0:
    case 8: MaskMining(*unit); break;
    case 1: MaskProspecting(*unit); break;
    case 2:
    case 3:
    case 5: MaskFarming(*unit); break;
    case 4: MaskEngineering(*unit); break;
    case 6: MaskFishing(*unit); break;
    case 7: MaskLandPurchase(*unit); break;
    default: ClearSelectionMask(); break;
    }
}

// --- Tile pictures -------------------------------------------------------------------------------

namespace {

constexpr int kNumClasses = 16;
constexpr int kNumVariants = 5;

// The edge pictures by terrain class and picture variant; 0 where none is drawn.
constexpr int16_t kEdgePictures[kNumClasses][kNumVariants] = {
    {320, 320, 0, 0, 0},   {0, 0, 0, 0, 0},       {640, 640, 0, 0, 0},   {832, 832, 0, 0, 0},
    {768, 768, 0, 0, 0},   {1664, 1664, 0, 0, 0}, {2368, 2368, 0, 0, 0}, {1856, 1856, 0, 0, 0},
    {1088, 1088, 0, 0, 0}, {1216, 1920, 0, 0, 0}, {1344, 1344, 0, 0, 0}, {1600, 1728, 2304, 896, 3008},
    {3008, 0, 0, 0, 1024}, {1024, 0, 0, 0, 0},    {0, 0, 0, 0, 3136},    {3136, 0, 0, 0, 0},
};
constexpr int16_t kTerrainPictures[kNumClasses] = {320, 0,   512, 576, 768,  448, 960, 1792,
                                                   128, 192, 256, 384, 2944, 64,  0,   3072};
constexpr int16_t kAlternatePictures[kNumVariants] = {320, 2432, 2496, 2560, 2624};
constexpr int kUnitPictureColumn[9] = {2, 3, 1, 6, 0, 7, 5, 4, 8};
constexpr int kCitySizePictures[3] = {1792, 1856, 1920};

int ClassOf(const TileRec& t)
{
    return t.fTerrainClass >= 0 && t.fTerrainClass < kNumClasses ? t.fTerrainClass : -1;
}

} // namespace

int16_t TMapMgr::GetTerrainPicture(int tile) const
{
    const TileRec* t = GetTile(tile);
    const int c = t ? ClassOf(*t) : -1;
    if (c < 0) return 0;
    if (c == 9) return t->fArtVariant == 1 ? 704 : (t->fArtVariant == 0 ? 192 : 0);
    return kTerrainPictures[c];
}

int16_t TMapMgr::GetAlternateTerrainPicture(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    if (t->fReliefMask != 0) return 320;
    return t->fArtVariant < kNumVariants ? kAlternatePictures[t->fArtVariant] : 0;
}

int16_t TMapMgr::GetEdgePicture(int tile) const
{
    const TileRec* t = GetTile(tile);
    const int c = t ? ClassOf(*t) : -1;
    // The test of c has to come first: c is -1 when t is null, so t is then not read. Class 11
    // with variant 3, for example, gives 896.
    if (c < 0 || t->fArtVariant >= kNumVariants) return 0;
    return kEdgePictures[c][t->fArtVariant];
}

int16_t TMapMgr::GetSecondEdgePicture(int tile) const
{
    const TileRec* t = GetTile(tile);
    const int c = t ? ClassOf(*t) : -1;
    switch (c) {
    case 7:
        return 2048;
    case 8:
        return 1152;
    case 9:
        return t->fArtVariant == 1 ? 1984 : (t->fArtVariant == 0 ? 1280 : 0);
    default:
        return 0;
    }
}

// Turns a six-bit code into the piece for one corner. Corner 0 returns the code itself; corners 1
// to 6 look at bit corner - 1 and the bit before it, with corner 1 pairing bits 0 and 5. Both set
// give 1, neither gives 0, and a lone bit gives 2 when its number is even and 3 when odd. Code 6
// has bits 1 and 2: corner 2 gives 3, corner 3 gives 1 and corner 4 gives 2.
int16_t TMapMgr::GetCornerPiece(int code, int corner)
{
    if (corner == 0) return int16_t(code);
    if (corner < 1 || corner > 6 || (code == 5 && corner == 2)) return 0;
    const int bitA = corner - 1;
    const int bitB = corner == 1 ? 5 : corner - 2;
    const bool a = (code >> bitA) & 1;
    const bool b = (code >> bitB) & 1;
    if (a && b) return 1;
    if (!a && !b) return 0;
    const int set = a ? bitA : bitB;
    return set % 2 == 0 ? 2 : 3;
}

int16_t TMapMgr::GetCornerPicture(int code, int corner, bool alternate)
{
    const int v = GetCornerPiece(code, corner);
    if (v == 0) return 0;
    // Pieces lie 64 apart from a base of 21 or 32: piece 1 gives 22 * 64 = 1408, or 33 * 64 = 2112
    // in the alternate set.
    return int16_t((v + (alternate ? 32 : 21)) * 64);
}

int16_t TMapMgr::GetCornerPictureAlt(int code, int corner, int fullCode)
{
    const int v = GetCornerPiece(code, corner);
    if (v == 0) return 0;
    // For these four full codes piece 1 takes a picture behind the usual three: 42 * 64 = 2688
    // becomes 2880, one step after piece 3 at 2816.
    const bool inner = v == 1 && (fullCode == 51 || fullCode == 54 || fullCode == 57 || fullCode == 58);
    return int16_t((v + 41) * 64 + (inner ? 192 : 0));
}

int16_t TMapMgr::GetCityPicture(int tile, int view) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    const bool capital = t->fFlags & kTileNationalCapital;
    const bool city = t->fFlags & kTileProvinceCapital;
    // Views from 7 up use one picture per rank and ignore the city size. Below that only a
    // province capital that is not the national one looks up fStatus, where 3 or more draws
    // nothing.
    if (view >= 7) return capital ? 2496 : (city ? 2432 : 0);
    if (capital) return 1728;
    if (!city) return 0;
    const ProvinceRec* p = GetProvince(t->fProvince);
    return p && p->fStatus < 3 ? int16_t(kCitySizePictures[p->fStatus]) : int16_t(0);
}

int16_t TMapMgr::GetTransportPicture(int tile, int) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    const TTown* town = FindTownOnTile(tile);
    const bool k = town ? town->fConnected != 0 : true;
    const bool port = t->fFlags & kTilePort;
    const bool depot = t->fFlags & kTileDepot;
    if (port && depot) return k ? 2112 : 2624;
    if (port) return k ? 2176 : 2560;
    if (depot) return k ? 1984 : 2048;
    return 0;
}

int16_t TMapMgr::GetFlagColumn(int country)
{
    // Great powers are nine apart, so country 2 gets 18; all other countries share 63.
    return IsGreatPowerId(country) ? int16_t(country * 9) : int16_t(63);
}

int16_t TMapMgr::GetUnitPicture(int kind, bool military, bool available)
{
    if (military) return 1728;
    if (kind < 0 || kind > 8) return 0;
    // An unavailable civilian uses the same column 1152 further on: kind 3 sits in column 6, so it
    // gives 384 when available and 1536 when not.
    return int16_t(kUnitPictureColumn[kind] * 64 + (available ? 0 : 1152));
}

int16_t TMapMgr::GetUnitPictureOf(const TUnit& unit)
{
    if (unit.fMilitary) return GetUnitPicture(unit.fKind, true, false);
    return GetUnitPicture(unit.fKind, false, static_cast<const TCivUnit&>(unit).IsAvailable());
}

int16_t TMapMgr::GetMarkerPicture(int tile) const
{
    const TileRec* t = GetTile(tile);
    if (!t) return 0;
    const int country = t->fOwner;
    const bool greatPower = IsGreatPowerId(country);
    // MakeNationalCapital sets kTileSettlementDrawn too, so the capital must be tested before the
    // settlement. Great power 2 gets 24 * 16 = 384 here, while countries that are not great powers
    // share one picture per rank.
    if (t->fFlags & kTileNationalCapital) return greatPower ? int16_t((country + 22) * 16) : int16_t(464);
    if (t->fFlags & kTileSettlementDrawn) return greatPower ? int16_t(country * 32 + 1024) : int16_t(1248);
    if (t->fFlags & kTilePort) return greatPower ? int16_t((country + 38) * 16) : int16_t(720);
    return 0;
}

void TMapMgr::ResetViewBytes()
{
    for (TileRec& t : fTiles) t.fSiteMarker = -1;
}
