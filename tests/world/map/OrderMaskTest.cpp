// Order masks and tile pictures: every rule of where an order may be given and why a tile is refused, in one
// table of cases on a small patch of map, and every rule of which picture a tile is drawn with, in another.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// Power 0 works from its tile U; T is the tile looked at, U's eastern neighbour; the land of minor nation
// 9 and of power 2 lies further east.
const int kU = MakeTileIndex(60, 31);
// Tile T differs from U by one column on the same row, so T is U's neighbour in direction
// kDirEast. The engineer and port cases rely on that.
const int kT = MakeTileIndex(61, 31);
constexpr int kMinor = 9;

// One world per test. The fixture is declared first, so it is built before the civilian manager
// and destroyed after it. The helpers write straight into the global managers, and the tile
// references they return point into the live map.
struct MaskWorld {
    gametest::TGame game;
    TCivMgr civMgr;
    TCivUnit* unit = nullptr;

    TileRec& Tile(int tile) { return gMapMgr->fTiles[size_t(tile)]; }
    // Overwrites only terrain, class, owner and province. Resources, prospecting, levels, buyer
    // and flags keep what they had, so a second call on the same tile does not clear them.
    // fTerrain goes back to 0 whatever class is asked for, so a case that needs another terrain
    // must set it after this call.
    TileRec& Land(int tile, int owner, int terrainClass = 2)
    {
        TileRec& t = Tile(tile);
        t.fTerrain = 0;
        t.fTerrainClass = int8_t(terrainClass);
        t.fOwner = int8_t(owner);
        t.fProvince = 30;
        return t;
    }
    // A sea tile belongs to a sea zone instead of a country and has no province, hence the owner
    // from kFirstSeaZoneOwner and the -1.
    TileRec& Sea(int tile)
    {
        TileRec& t = Tile(tile);
        t.fTerrain = kSeaTerrain;
        t.fTerrainClass = 0;
        t.fOwner = int8_t(kFirstSeaZoneOwner);
        t.fProvince = -1;
        return t;
    }
    // Grants a technology to power 0 alone, the power every civilian in these cases works for.
    void Own(int tech) { gTechMgr->fStatus[0][tech] = kTechOwned; }
    // Own land with coal our prospectors found, at the levels given.
    TileRec& ProspectedCoal(uint8_t levels)
    {
        TileRec& t = Land(kT, 0);
        t.fResource[0] = kCoal;
        // The value 1 counts as found by power 0. The cases use 4 and 8 for land that other powers
        // have prospected.
        t.fProspected = 1;
        // One byte holds two levels: the high four bits for minerals, the low four for surface
        // goods. 0x10 is mineral level 1, 0x30 is mineral level 3 and 0x01 is surface level 1.
        t.fResourceLevels = levels;
        return t;
    }
    // In these cases level 1 is a consulate and level 2 an embassy. Only the second opens the
    // nation's land to prospectors and developers.
    void Embassy(int level) { gDiplomacyMgr->fEmbassy[0][kMinor] = int16_t(level); }
};

struct MaskCase {
    const char* name;
    // Kinds by number, as the rows use them: 0 miner, 1 prospector, 2 farmer, 3 forester, 4
    // engineer, 5 rancher, 6 fisherman, 7 developer, 8 driller.
    int kind;
    // Runs after the test has made U and T own land and set the default level caps, so a row
    // states only what differs from that.
    std::function<void(MaskWorld&)> setUp;
    int refusal; // why tile T is shaded afterwards, kCivWorkAllowed when it is selectable
};

// Puts a new civilian of the given kind on U, makes it the current unit and paints its mask. The
// unit stays in w.unit because the test asks for the refusal of that same unit afterwards.
bool ShowsT(MaskWorld& w, int kind)
{
    w.unit = new TCivUnit;
    w.unit->Init(kind, kU, gGreatPowers[0]);
    w.civMgr.fCurrent = w.unit;
    gMapMgr->MaskForCivilian(w.unit);
    // Highlight 0 means selectable and anything else shaded, so the comparison reads the opposite
    // way from the field's name.
    return gMapMgr->fTiles[size_t(kT)].fHighlight == 0;
}

// Each row runs in a fresh world, so no row depends on another. Many come in pairs that differ in
// a single fact, which ties the changed result to that one rule.
const MaskCase kMaskCases[] = {
    // Prospectors: hills and mountains; deserts and ice with technology 19; own land or a nation's with
    // an embassy; never another power's, never twice.
    {"prospector on own hills", 1, [](MaskWorld& w) { w.Land(kT, 0, 8); }, kCivWorkAllowed},
    {"prospector, desert without 19", 1, [](MaskWorld& w) { w.Land(kT, 0, 11); }, kRefusedTechnology},
    {"prospector, desert with 19", 1,
     [](MaskWorld& w) {
         // Same land as the row above. Only technology 19 is added, so the change from refused to
         // allowed can come from nothing else.
         w.Land(kT, 0, 11);
         w.Own(19);
     },
     kCivWorkAllowed},
    {"prospector, nation with embassy", 1,
     [](MaskWorld& w) {
         w.Land(kT, kMinor, 9);
         w.Embassy(2);
     },
     kCivWorkAllowed},
    {"prospector, nation with consulate", 1,
     [](MaskWorld& w) {
         w.Land(kT, kMinor, 9);
         // A consulate is refused as land that is not ours, the same reason as for another power's
         // land.
         w.Embassy(1);
     },
     kRefusedNotOurs},
    {"prospector, another power's land", 1, [](MaskWorld& w) { w.Land(kT, 2, 9); }, kRefusedNotOurs},
    {"prospector, prospected already", 1, [](MaskWorld& w) { w.Land(kT, 0, 9).fProspected = 1; },
     kRefusedProspected},
    {"prospector, prospected by another", 1, [](MaskWorld& w) { w.Land(kT, 0, 9).fProspected = 4; },
     kCivWorkAllowed},
    // Developers buy developable land of a nation with an embassy that nobody bought, for its surface
    // goods or for the minerals they have prospected.
    {"developer, cotton", 7,
     [](MaskWorld& w) {
         w.Land(kT, kMinor).fResource[0] = kCotton;
         w.Embassy(2);
     },
     kCivWorkAllowed},
    {"developer, consulate only", 7,
     [](MaskWorld& w) {
         w.Land(kT, kMinor).fResource[0] = kCotton;
         w.Embassy(1);
     },
     kRefusedNotOurs},
    {"developer, bought by another", 7,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kCotton;
         // The cotton and the embassy would allow the purchase, so the refusal comes from the
         // earlier buyer alone.
         t.fLandBuyer = 2;
         w.Embassy(2);
     },
     kRefusedSold},
    {"developer, grain only", 7,
     [](MaskWorld& w) {
         w.Land(kT, kMinor).fResource[0] = kGrain;
         w.Embassy(2);
     },
     kRefusedNoResource},
    {"developer, gold unprospected", 7,
     [](MaskWorld& w) {
         // Gold that power 0 has not found gives the same reason as land with grain only: no
         // resource, not unexplored.
         w.Land(kT, kMinor).fResource[0] = kGold;
         w.Embassy(2);
     },
     kRefusedNoResource},
    {"developer, gold prospected", 7,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kGold;
         t.fProspected = 1;
         w.Embassy(2);
     },
     kCivWorkAllowed},
    {"developer, oil prospected without 19", 7,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kOil;
         // Even found oil counts as no resource without technology 19. The reason given is not the
         // missing technology.
         t.fProspected = 1;
         w.Embassy(2);
     },
     kRefusedNoResource},
    {"developer, undevelopable land", 7,
     [](MaskWorld& w) {
         // Class 14 cannot be developed, and that outweighs the cotton that would otherwise make
         // the tile worth buying.
         w.Land(kT, kMinor, 14).fResource[0] = kCotton;
         w.Embassy(2);
     },
     kRefusedNoResource},
    // Miners and drillers: land prospected by anyone, own or bought, mineral level below the cap.
    {"miner, prospected by another power", 0,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, 0);
         t.fResource[0] = kCoal;
         // A miner accepts land found by any power, while a developer needs his own power's find.
         // The value 8 is another power's, yet the miner may work here.
         t.fProspected = 8;
     },
     kCivWorkAllowed},
    {"miner, unprospected", 0, [](MaskWorld& w) { w.Land(kT, 0).fResource[0] = kCoal; }, kRefusedUnexplored},
    {"miner, another power's land", 0,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, 2);
         t.fResource[0] = kCoal;
         t.fProspected = 8;
     },
     kRefusedNotOurs},
    {"miner, bought land", 0,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kIron;
         t.fProspected = 1;
         // Buyer 0 is power 0, not an unsold tile. It lets our miner work land the minor nation
         // still owns.
         t.fLandBuyer = 0;
     },
     kCivWorkAllowed},
    {"miner, at the cap", 0, [](MaskWorld& w) { w.ProspectedCoal(0x10); }, kRefusedTechnology},
    {"miner, developed to the top", 0,
     [](MaskWorld& w) {
         w.ProspectedCoal(0x30);
         // Level 3 with a cap of 3 is reported as complete, while level 1 with a cap of 1 is
         // reported as lacking technology. At the top level no further technology is awaited.
         gTechMgr->fResourceLevel[0][kCoal] = 3;
     },
     kRefusedComplete},
    {"miner, oil is not his", 0,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, 0);
         t.fResource[0] = kOil;
         t.fProspected = 1;
         // The cap is raised above the tile's level so that it cannot be the reason for refusal.
         // What remains is that oil is not a miner's resource; the driller's row allows the same
         // tile.
         gTechMgr->fResourceLevel[0][kOil] = 2;
     },
     kRefusedNoResource},
    {"driller, oil", 8,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, 0);
         t.fResource[0] = kOil;
         t.fProspected = 1;
         gTechMgr->fResourceLevel[0][kOil] = 2;
     },
     kCivWorkAllowed},
    // Farmers, foresters and ranchers: own or bought developable land, surface level below the cap of
    // what their kind works; on bought land only cotton, wool and timber.
    {"farmer, own grain", 2, [](MaskWorld& w) { w.Land(kT, 0).fResource[0] = kGrain; }, kCivWorkAllowed},
    {"farmer, bought cotton", 2,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kCotton;
         t.fLandBuyer = 0;
         // The test leaves cotton's cap at 0, where even undeveloped cotton would be refused.
         // Raising it to 1 leaves room for one level.
         gTechMgr->fResourceLevel[0][kCotton] = 1;
     },
     kCivWorkAllowed},
    {"farmer, bought grain", 2,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, kMinor);
         t.fResource[0] = kGrain;
         // Grain on bought land is refused as not ours, although the farmer's kind does work grain
         // and the buyer is power 0.
         t.fLandBuyer = 0;
     },
     kRefusedNotOurs},
    {"farmer, timber is the forester's", 2,
     [](MaskWorld& w) {
         w.Land(kT, 0).fResource[0] = kTimber;
         gTechMgr->fResourceLevel[0][kTimber] = 1;
     },
     kRefusedNoResource},
    {"forester, timber", 3,
     [](MaskWorld& w) {
         w.Land(kT, 0).fResource[0] = kTimber;
         gTechMgr->fResourceLevel[0][kTimber] = 1;
     },
     kCivWorkAllowed},
    {"rancher, livestock at the cap", 5,
     [](MaskWorld& w) {
         TileRec& t = w.Land(kT, 0);
         t.fResource[0] = kLivestock;
         // Surface level 1 has reached the cap of 1. A level must be below the cap, not equal to
         // it.
         t.fResourceLevels = 0x01;
         gTechMgr->fResourceLevel[0][kLivestock] = 1;
     },
     kRefusedTechnology},
    // Engineers: a rail toward own rail terrain without a rail yet; nothing from terrain they cannot lay
    // rails on.
    {"engineer, rail east", 4, [](MaskWorld& w) { w.Land(kT, 0); }, kCivWorkAllowed},
    {"engineer, rail built already", 4,
     [](MaskWorld& w) {
         w.Land(kT, 0);
         // The rail is recorded on the tile it leaves from, so the east bit is set on U and not on
         // T.
         w.Tile(kU).fRails = DirectionBit(kDirEast);
     },
     kRefusedRailExists},
    {"engineer, toward hills without 12", 4, [](MaskWorld& w) { w.Land(kT, 0).fTerrain = 2; },
     kRefusedTechnology},
    {"engineer, toward hills with 12", 4,
     [](MaskWorld& w) {
         // Set after Land, which resets fTerrain to 0. The rail rule is tested through fTerrain,
         // while the prospector rows change only the terrain class.
         w.Land(kT, 0).fTerrain = 2;
         w.Own(12);
     },
     kCivWorkAllowed},
    {"engineer, on a mountain without 23", 4,
     [](MaskWorld& w) {
         w.Land(kT, 0);
         // The mountain is under the engineer, not ahead of him. T is plain own land, yet the
         // missing technology 23 still stops the rail.
         w.Tile(kU).fTerrain = 3;
     },
     kRefusedTechnology},
    {"engineer, toward foreign land", 4, [](MaskWorld& w) { w.Land(kT, 2); }, kRefusedNotOurs},
    // Fishermen: the sea beside their ports, below the cap.
    {"fisherman, beside a port", 6,
     [](MaskWorld& w) {
         w.Sea(kT);
         gMapMgr->BuildPort(kU, 0);
     },
     kCivWorkAllowed},
    {"fisherman, beside a depot", 6,
     [](MaskWorld& w) {
         w.Sea(kT);
         // The same sea tile as in the row above, with a depot in place of the port. A depot gives
         // no right to the waters.
         gMapMgr->BuildDepot(kU, 0);
     },
     kRefusedNotOurs},
    {"fisherman, waters numbered for another port", 6,
     [](MaskWorld& w) {
         w.Sea(kT);
         gMapMgr->BuildPort(kU, 0);
         // Written after the port is built, so that this number is the one left on the tile. Lying
         // beside our own port is then not enough.
         gMapMgr->SetServiceNumber(kT, 0x0302);
     },
     kRefusedNotOurs},
    {"fisherman, at the cap", 6,
     [](MaskWorld& w) {
         w.Sea(kT).fResourceLevels = 0x01;
         gMapMgr->BuildPort(kU, 0);
     },
     kRefusedTechnology},
    // Why a tile is shaded where the cases above do not say: the sea.
    {"prospector, at sea", 1, [](MaskWorld& w) { w.Sea(kT); }, kRefusedTerrain},
    {"engineer, toward the sea", 4, [](MaskWorld& w) { w.Sea(kT); }, kRefusedTerrain},
};

class OrderMasks : public ::testing::TestWithParam<MaskCase> {};

// Checks two answers against each other for every row: the painted mask and the refusal reason
// must agree on tile T.
TEST_P(OrderMasks, SelectWhereTheCivilianMayWork)
{
    const MaskCase& c = GetParam();
    MaskWorld w;
    w.Land(kU, 0);
    w.Land(kT, 0);
    // Clears every cap first, then gives six resources a cap of 1. The order matters: the row's
    // own set-up comes last and may raise a cap, as timber, cotton and oil need.
    gTechMgr->fResourceLevel[0].fill(0);
    gTechMgr->fResourceLevel[0][kCoal] = gTechMgr->fResourceLevel[0][kIron] = 1;
    gTechMgr->fResourceLevel[0][kGold] = gTechMgr->fResourceLevel[0][kGrain] = 1;
    gTechMgr->fResourceLevel[0][kLivestock] = gTechMgr->fResourceLevel[0][kFish] = 1;
    c.setUp(w);
    // Must come before the refusal check, since ShowsT creates the unit that the next line
    // dereferences.
    EXPECT_EQ(ShowsT(w, c.kind), c.refusal == kCivWorkAllowed);
    EXPECT_EQ(gMapMgr->CivilianWorkRefusal(*w.unit, kT), c.refusal);
    // The fishing mask does not touch the active flag, so kind 6 is left out here.
    if (c.kind != 6) {
        EXPECT_EQ(gMapMgr->fMaskActive, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, OrderMasks, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so the
                             // rest is dropped: "engineer, toward hills with 12" becomes
                             // "engineertowardhillswith12". Two rows that differ only in blanks or
                             // punctuation would end up with the same name, which googletest
                             // rejects.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// A civilian has work while its mask would make some tile of the map selectable: a prospector whose power's
// only hill is searched has none left, though it stands on its own land.
TEST(OrderMaskRules, ACivilianHasWorkWhileItsMaskLeavesATile)
{
    MaskWorld w;
    w.Land(kU, 0);
    TileRec& hill = w.Land(kT, 0, 9);
    auto* prospector = new TCivUnit;
    prospector->Init(kCivProspector, kU, gGreatPowers[0]);
    EXPECT_TRUE(gMapMgr->HasCivilianWork(*prospector));
    // The reference points into the live map, so this marks the hill as searched by power 0
    // without another lookup.
    hill.fProspected = 1;
    EXPECT_FALSE(gMapMgr->HasCivilianWork(*prospector));
    gMapMgr->MaskForCivilian(prospector);
    // Looks at the whole map, because the civilian has work if even one tile anywhere is
    // selectable.
    for (const TileRec& t : gMapMgr->fTiles) ASSERT_NE(t.fHighlight, 0) << "no tile is highlighted either";
}

// One world serves all the steps, and each starts from the flags, owners and numbers the last one
// left. Moving a step means restoring that state first.
TEST(OrderMaskRules, TheEngineersOwnTileAndTheMasksWithoutACivilian)
{
    MaskWorld w;
    TileRec& u = w.Land(kU, 0);
    auto* engineer = new TCivUnit;
    engineer->Init(4, kU, gGreatPowers[0]);
    gMapMgr->MaskEngineering(*engineer);
    EXPECT_EQ(u.fHighlight, 0) << "a tile with no depot beside it takes a depot";
    gMapMgr->SetServiceNumber(kU, 5);
    gMapMgr->fProvinces[30].fFortLevel = 3;
    gMapMgr->MaskEngineering(*engineer);
    EXPECT_EQ(u.fHighlight, 0) << "the engineer's dialog offers a depot on a served tile too";
    // Land keeps the flags, so the depot bit is added to whatever T already has. The depot is on
    // the neighbour, not under the engineer.
    w.Land(kT, 0).fFlags |= kTileDepot;
    gMapMgr->MaskEngineering(*engineer);
    EXPECT_EQ(u.fHighlight, 1) << "a depot beside it and no capital to fortify: nothing to build here";
    EXPECT_EQ(gMapMgr->CivilianWorkRefusal(*engineer, kU), kRefusedNothingToBuild);
    // The bit has to be cleared by hand because Land does not reset flags. The complement is
    // widened to int, hence the cast back to 16 bits.
    w.Land(kT, 0).fFlags &= uint16_t(~kTileDepot);
    gMapMgr->fProvinces[30].fFortLevel = 0;
    gMapMgr->MaskRailBuilding(*engineer);
    EXPECT_EQ(u.fHighlight, 1) << "the rail mask has no rule for the own tile";

    // The fishing mask leaves the flag as the mask before it left it.
    auto* fisherman = new TCivUnit;
    fisherman->Init(6, kU, gGreatPowers[0]);
    gMapMgr->ClearSelectionMask();
    gMapMgr->MaskFishing(*fisherman);
    EXPECT_EQ(gMapMgr->fMaskActive, 0);
    gMapMgr->MaskOtherCountries(0);
    gMapMgr->MaskFishing(*fisherman);
    EXPECT_EQ(gMapMgr->fMaskActive, 1);

    // Other countries, depot sites and port sites.
    w.Land(kT, 2);
    gMapMgr->MaskOtherCountries(0);
    EXPECT_EQ(u.fHighlight, 0);
    EXPECT_EQ(w.Tile(kT).fHighlight, 1);
    // The depot mask takes a country number and no unit, so the engineer is made the current
    // civilian beforehand.
    w.civMgr.fCurrent = engineer;
    gMapMgr->MaskDepotSite(0);
    EXPECT_EQ(u.fHighlight, 0);
    EXPECT_EQ(w.Tile(kT).fHighlight, 1);
    u.fFlags |= kTileDepot;
    gMapMgr->MaskDepotSite(0);
    EXPECT_EQ(u.fHighlight, 1);
    // Gives U a shore on its western side. U still carries the depot flag from the step before,
    // and that does not keep it from taking a port.
    w.Sea(MakeTileIndex(59, 31));
    gMapMgr->MaskPortSites(0);
    EXPECT_EQ(u.fHighlight, 0);
    u.fTerrain = 4; // swamps take no port
    gMapMgr->MaskPortSites(0);
    EXPECT_EQ(u.fHighlight, 1);

    // Civilian transport: the unit's country, and for a prospector or developer in a port town of its
    // own, the capitals of the nations at peace and every port town of its power.
    u.fTerrain = 0;
    u.fFlags = 0;
    auto* prospector = new TCivUnit;
    prospector->Init(1, kU, gGreatPowers[0]);
    gMapMgr->MaskCivilianTransport(*prospector);
    // Minor nations are stored from index 0, so the country number is reduced by kFirstMinor.
    const int nation = gMinors[kMinor - kFirstMinor]->fCapitalTile;
    EXPECT_EQ(w.Tile(nation).fHighlight, 1);
    // The port is the only change between the two transport masks, so it alone opens the nation's
    // capital. T stays shaded as another power's land.
    gMapMgr->BuildPort(kU, 0);
    gMapMgr->MaskCivilianTransport(*prospector);
    EXPECT_EQ(w.Tile(nation).fHighlight, 0);
    EXPECT_EQ(w.Tile(kT).fHighlight, 1);
    EXPECT_EQ(u.fHighlight, 0);

    // A group move: the lead unit (the last given) and the neighbours of its origin that are its own.
    auto* soldier = new TMilitaryUnit;
    soldier->Init(0, 30, gGreatPowers[0], 0);
    // Empty slots are allowed. The soldier in slot 1 is the last unit given and therefore the
    // lead.
    TMilitaryUnit* group[kNumDirections] = {nullptr, soldier, nullptr, nullptr, nullptr, nullptr};
    gMapMgr->MaskGroupMove(group, 0);
    // Here 30 is a tile index, not the province 30 that Land assigns.
    EXPECT_EQ(w.Tile(30).fHighlight, 0);
    EXPECT_EQ(w.Tile(GetNeighborTile(30, kDirEast)).fHighlight, 1);
    w.Tile(GetNeighborTile(30, kDirEast)).fOwner = 0;
    gMapMgr->MaskGroupMove(group, 0);
    EXPECT_EQ(w.Tile(GetNeighborTile(30, kDirEast)).fHighlight, 0);
    TMilitaryUnit* none[kNumDirections] = {};
    // 7 is neither the selectable nor the shaded value, so any write by the mask would show.
    w.Tile(30).fHighlight = 7;
    gMapMgr->MaskGroupMove(none, 0);
    EXPECT_EQ(w.Tile(30).fHighlight, 7) << "without units nothing changes";

    gMapMgr->ClearSelectionMask();
    EXPECT_EQ(gMapMgr->fMaskActive, 0);
    EXPECT_EQ(w.Tile(kT).fHighlight, 0);
}

// --- Pictures ----------------------------------------------------------------------------------------

TEST(TilePictures, FollowTheirRules)
{
    gametest::TGame game;
    TMapMgr& map = *gMapMgr;
    TileRec& t = map.fTiles[size_t(kU)];
    // Changes only the class and the variant, so the other fields of the tile carry over from case
    // to case.
    auto with = [&](int terrainClass, int variant) {
        t.fTerrainClass = int8_t(terrainClass);
        t.fArtVariant = uint8_t(variant);
    };
    struct Case {
        int terrainClass, variant;
        int terrain, edge, second;
    };
    // Every expected value is a multiple of 64: 320 is 5 * 64 and 3136 is 49 * 64. The variant can
    // change all three pictures, as class 9 shows: 192, 1216, 1280 for variant 0 and 704, 1920,
    // 1984 for variant 1.
    const Case kCases[] = {
        {0, 0, 320, 320, 0},      {1, 0, 0, 0, 0},         {2, 1, 512, 640, 0},     {3, 0, 576, 832, 0},
        {7, 0, 1792, 1856, 2048}, {8, 1, 128, 1088, 1152}, {9, 0, 192, 1216, 1280}, {9, 1, 704, 1920, 1984},
        {11, 2, 384, 2304, 0},    {11, 4, 384, 3008, 0},   {12, 4, 2944, 1024, 0},  {13, 0, 64, 1024, 0},
        {14, 4, 0, 3136, 0},      {15, 0, 3072, 3136, 0},  {6, 3, 960, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.terrainClass << "/" << c.variant);
        with(c.terrainClass, c.variant);
        EXPECT_EQ(map.GetTerrainPicture(kU), c.terrain);
        EXPECT_EQ(map.GetEdgePicture(kU), c.edge);
        EXPECT_EQ(map.GetSecondEdgePicture(kU), c.second);
    }
    t.fReliefMask = 0;
    // Variant 0 keeps the ordinary picture 320. Variants 1 to 4 follow 2432 + 64 * (v - 1), so
    // variant 3 gives 2560.
    constexpr int kAlternates[5] = {320, 2432, 2496, 2560, 2624};
    for (int v = 0; v < 5; ++v) {
        with(2, v);
        EXPECT_EQ(map.GetAlternateTerrainPicture(kU), kAlternates[v]);
    }
    // The loop left variant 4 on the tile, which gave 2624 with an empty relief mask. With a
    // relief link the alternates are dropped and 320 returns.
    t.fReliefMask = 4;
    EXPECT_EQ(map.GetAlternateTerrainPicture(kU), 320);

    struct Corner {
        int code, corner, piece;
    };
    // At corner 2, code 3 gives piece 1, code 1 gives 2 and code 2 gives 3, but code 5 gives 0
    // although it shares a bit with code 1. In the last row corner 0 hands the code back
    // unchanged.
    const Corner kCorners[] = {{3, 2, 1},  {1, 1, 2}, {1, 2, 2}, {2, 2, 3},  {2, 3, 3},
                               {32, 1, 3}, {5, 2, 0}, {0, 4, 0}, {33, 1, 1}, {17, 0, 17}};
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(testing::Message() << c.code << "," << c.corner);
        EXPECT_EQ(TMapMgr::GetCornerPiece(c.code, c.corner), c.piece);
    }
    EXPECT_EQ(TMapMgr::GetCornerPicture(3, 2, false), 22 * 64);
    EXPECT_EQ(TMapMgr::GetCornerPicture(3, 2, true), 33 * 64);
    // Piece 0 has no picture, so the result is 0 and the flag that moved the base from 22 to 33
    // adds nothing.
    EXPECT_EQ(TMapMgr::GetCornerPicture(0, 2, true), 0);
    // The base is (41 + piece) * 64, so piece 1 gives 42 * 64. A last argument of 51 adds 192 and
    // 50 does not; piece 3 gets no addition even at 51.
    EXPECT_EQ(TMapMgr::GetCornerPictureAlt(3, 2, 51), 42 * 64 + 192);
    EXPECT_EQ(TMapMgr::GetCornerPictureAlt(3, 2, 50), 42 * 64);
    EXPECT_EQ(TMapMgr::GetCornerPictureAlt(2, 2, 51), 44 * 64);
    EXPECT_EQ(TMapMgr::GetOverlayBase(), 3200);
    EXPECT_EQ(TMapMgr::GetPictureBlock(2), 37 * 64);
    EXPECT_EQ(TMapMgr::GetTileOffset(3), 108);
    EXPECT_EQ(TMapMgr::GetFlagColumn(4), 36);
    // Country 4 gives 4 * 9, but 12 gives 63, which is 7 * 9 and not 12 * 9.
    EXPECT_EQ(TMapMgr::GetFlagColumn(12), 63);
    EXPECT_EQ(TMapMgr::GetSmallPictureOffset(200), 3200);
    EXPECT_EQ(TMapMgr::GetUnitPicture(0, false, true), 128);
    EXPECT_EQ(TMapMgr::GetUnitPicture(4, false, false), 1152);
    EXPECT_EQ(TMapMgr::GetUnitPicture(8, false, true), 512);
    EXPECT_EQ(TMapMgr::GetUnitPicture(3, true, true), 1728);

    // Cities, transport and markers.
    t.fOwner = 3;
    t.fProvince = 30;
    t.fFlags = kTileProvinceCapital;
    map.fProvinces[30].fStatus = 1;
    EXPECT_EQ(map.GetCityPicture(kU, 0), 1856);
    EXPECT_EQ(map.GetCityPicture(kU, 7), 2432);
    t.fFlags = kTileNationalCapital | kTileSettlementDrawn | kTilePort;
    EXPECT_EQ(map.GetCityPicture(kU, 3), 1728);
    EXPECT_EQ(map.GetMarkerPicture(kU), (3 + 22) * 16) << "the capital's flag before the mark and the port";
    t.fFlags = kTileSettlementDrawn | kTilePort;
    // Without a capital the settlement mark wins over the port: 3 * 32 + 1024 is 1120. With the
    // port flag alone the result is (3 + 38) * 16, or 656.
    EXPECT_EQ(map.GetMarkerPicture(kU), 3 * 32 + 1024);
    t.fFlags = kTilePort;
    EXPECT_EQ(map.GetMarkerPicture(kU), (3 + 38) * 16);
    t.fOwner = kMinor;
    // The power formula would give (9 + 38) * 16 = 752 for owner 9. The expected 720 is (7 + 38) *
    // 16, so the nation is counted as 7.
    EXPECT_EQ(map.GetMarkerPicture(kU), 720);
    t.fFlags = 0;
    EXPECT_EQ(map.GetMarkerPicture(kU), 0);

    t.fOwner = 3;
    t.fFlags = kTilePort | kTileDepot;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 2112) << "no town: drawn as connected";
    // The flags were set by hand, with no town behind them. They are cleared so that the town
    // comes from the two build calls.
    t.fFlags = 0;
    map.BuildDepot(kU, 3);
    map.BuildPort(kU, 3);
    TTown* town = map.FindTownOnTile(kU);
    ASSERT_NE(town, nullptr);
    town->fConnected = 0;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 2624);
    // From here the flags are changed by hand while the town remains. The flags choose between
    // port, depot and both, and the town supplies only whether it is connected: an unconnected
    // depot is 2048, a connected one 1984.
    t.fFlags = kTilePort;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 2560);
    t.fFlags = kTileDepot;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 2048);
    town->fConnected = 1;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 1984);
    // Without flags nothing is drawn, even though the connected town is still on the tile.
    t.fFlags = 0;
    EXPECT_EQ(map.GetTransportPicture(kU, 0), 0);

    map.ResetViewBytes();
    EXPECT_EQ(t.fSiteMarker, -1);
}

} // namespace
