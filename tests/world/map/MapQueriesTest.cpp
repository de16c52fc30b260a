// What the game asks of the map on small hand-built worlds: ownership passing with tiles, lists,
// towns and capitals; rulers, borders and second rings; battlefields; move arrows; rings of tiles at
// the edges and the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/world/MapTestSupport.h"
#include "world/industry/UCity.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/TTown.h"
#include "world/savedgame/ReadVersion.h"
#include "world/units/TMilitaryUnit.h"

using maptest::TestWorld;

namespace {

constexpr int T(int column, int row)
{
    return MakeTileIndex(column, row);
}

TGreatPower* MakePower(int id, int playerKind = 0)
{
    auto* p = new TGreatPower;
    p->Init(id, playerKind);
    gCountries[id] = p;
    gGreatPowers[id] = p;
    return p;
}

TCountry* MakeNation(int id)
{
    auto* c = new TCountry;
    c->Init(id);
    gCountries[id] = c;
    return c;
}

void AddTile(TMapMgr& map, int province, int tile, int owner)
{
    ProvinceRec& p = map.fProvinces[size_t(province)];
    p.fTiles[size_t(p.fTileCount++)] = int16_t(tile);
    TileRec& t = map.fTiles[size_t(tile)];
    t.fTerrain = 0;
    t.fOwner = int8_t(owner);
    t.fProvince = int16_t(province);
}

void Link(TMapMgr& map, int a, int b, int entry = -1)
{
    ProvinceRec& p = map.fProvinces[size_t(a)];
    p.fNeighbours[size_t(p.fNeighbourCount)] = int16_t(b);
    p.fBorderTiles[size_t(p.fNeighbourCount)] = int16_t(entry);
    ++p.fNeighbourCount;
}

// --- Ownership ------------------------------------------------------------------------------------

TEST(MapOwnership, AProvinceChangesHandsWithItsTilesListsAndTowns)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    // Province 3 of power 1: a city at (20, 20), a depot at (21, 20); power 1 also holds (22, 20).
    world.MakeProvince(3, 1, T(20, 20), kTileProvinceCapital);
    AddTile(map, 3, T(21, 20), 1);
    map.fTiles[size_t(T(21, 20))].fFlags = kTileDepot;
    AddTile(map, 4, T(22, 20), 1);
    map.fProvinces[4].fOwner = 1;
    TGreatPower* loser = MakePower(1);
    TGreatPower* gainer = MakePower(2, 1); // played by a person: it keeps its notices
    auto* depot = new TTown;
    depot->Init("Depot", T(21, 20), false, 1);
    loser->fTowns.push_back(depot);
    ASSERT_EQ(loser->fProvinces, (std::vector<int32_t>{3, 4}));

    map.SetProvinceOwner(3, 2);
    EXPECT_EQ(map.fProvinces[3].fOwner, 2);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fOwner, 2);
    EXPECT_EQ(map.fTiles[size_t(T(21, 20))].fOwner, 2);
    EXPECT_EQ(loser->fProvinces, std::vector<int32_t>{4});
    EXPECT_EQ(gainer->fProvinces, std::vector<int32_t>{3});
    // The depot's town went with the land.
    EXPECT_TRUE(std::find(loser->fTowns.begin(), loser->fTowns.end(), depot) == loser->fTowns.end());
    ASSERT_FALSE(gainer->fTowns.empty());
    EXPECT_EQ(gainer->fTowns.back(), depot);
    EXPECT_EQ(depot->fOwner, 2);
    // The new border runs between (21, 20) and (22, 20), on both sides.
    EXPECT_TRUE(map.fTiles[size_t(T(21, 20))].fCountryEdges & DirectionBit(kDirEast));
    EXPECT_TRUE(map.fTiles[size_t(T(22, 20))].fCountryEdges & DirectionBit(kDirWest));
    EXPECT_FALSE(map.fTiles[size_t(T(20, 20))].fCountryEdges & DirectionBit(kDirEast));
    // The gainer was told whom the province was taken from.
    ASSERT_FALSE(gainer->fNotices.empty());
    EXPECT_EQ(gainer->fNotices.back().fCode, 309);
    EXPECT_EQ(gainer->fNotices.back().fCountry, 1);

    // Land passing to a minor nation takes no town with it: only great powers keep towns.
    MakeNation(12);
    map.fTiles[size_t(T(22, 20))].fFlags = kTilePort;
    auto* port = new TTown;
    port->Init("Port", T(22, 20), true, 1);
    loser->fTowns.push_back(port);
    map.SetProvinceOwner(4, 12);
    EXPECT_TRUE(loser->fProvinces.empty());
    EXPECT_TRUE(std::find(loser->fTowns.begin(), loser->fTowns.end(), port) == loser->fTowns.end());
    EXPECT_EQ(gCountries[12]->fProvinces, std::vector<int32_t>{4});
}

// The host tells every machine of a hand-over, except one its scenario's start script makes: every machine
// plays the script itself, and the message could reach a machine that has not made its countries yet.
TEST(MapOwnership, TheHostSendsAHandOverUnlessTheStartScriptMakesIt)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(3, 1, T(20, 20));
    MakePower(1);
    MakePower(2);
    static std::vector<std::pair<int, int>> sent;
    sent.clear();
    gSendProvinceOwner = [](int province, int owner) { sent.emplace_back(province, owner); };
    struct Case {
        int16_t role;
        int32_t reading;
        bool sends;
    };
    const Case cases[] = {{1, -1, true}, {1, kReadingStartScript, false}, {2, -1, false}, {0, -1, false}};
    int owner = 1;
    for (const Case& c : cases) {
        world.fSim.fNetworkRole = c.role;
        gReadVersion = c.reading;
        sent.clear();
        owner = 3 - owner;
        map.SetProvinceOwner(3, owner);
        EXPECT_EQ(map.fProvinces[3].fOwner, owner);
        const std::vector<std::pair<int, int>> expected =
            c.sends ? std::vector<std::pair<int, int>>{{3, owner}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(sent, expected) << c.role << " " << c.reading;
    }
    gReadVersion = -1;
    world.fSim.fNetworkRole = 0;
    gSendProvinceOwner = nullptr;
}

TEST(MapOwnership, ATileOfItsOwnCountryChangesNothing)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(3, 1, T(20, 20));
    int16_t around[kNumDirections];
    map.GetTileNeighbors(T(20, 20), around);
    for (int16_t n : around) AddTile(map, 3, n, 1);
    map.fTiles[size_t(T(20, 20))].fCountryEdges = 0x15;
    map.SetTileCountry(T(20, 20), 1);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fCountryEdges, 0x15);
    map.SetTileCountry(T(20, 20), 2);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fOwner, 2);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fCountryEdges, 0x3F); // every neighbour is another's
}

TEST(MapOwnership, RulersAreOverlordsOfEmpireMembers)
{
    TestWorld world;
    world.MakeProvince(3, 9, T(20, 20));
    world.MakeProvince(4, 2, T(30, 20));
    TCountry* nation = MakeNation(9);
    EXPECT_EQ(world.fMap.GetProvinceRuler(3), 9);
    nation->fStatus = 204;
    EXPECT_EQ(world.fMap.GetProvinceRuler(3), 4);
    EXPECT_EQ(world.fMap.GetProvinceRuler(4), 2);  // no country object: the owner as it stands
    EXPECT_EQ(world.fMap.GetProvinceRuler(5), -1); // unowned
    EXPECT_EQ(world.fMap.GetProvinceRuler(-1), -1);
}

TEST(MapOwnership, BoughtLandIsReleasedOnlyInMinorNations)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(3, 9, T(20, 20));
    world.MakeProvince(4, 1, T(30, 20));
    map.fTiles[size_t(T(20, 20))].fLandBuyer = 2;
    map.fTiles[size_t(T(30, 20))].fLandBuyer = 2;
    world.MakeProvince(5, 10, T(40, 20));
    map.fTiles[size_t(T(40, 20))].fLandBuyer = 3;
    map.ReleaseBoughtLand(2);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fLandBuyer, -1);
    EXPECT_EQ(map.fTiles[size_t(T(30, 20))].fLandBuyer, 2);
    EXPECT_EQ(map.fTiles[size_t(T(40, 20))].fLandBuyer, 3);
}

// --- Capitals and cities --------------------------------------------------------------------------

TEST(MapCapitals, TheProvinceCityMovesAndLeavesGrainLand)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(3, 1, T(20, 20), kTileProvinceCapital | kTileSettlementDrawn);
    AddTile(map, 3, T(21, 20), 1);
    map.fTiles[size_t(T(20, 20))].fResource[0] = 0; // cotton
    map.SetProvinceCapital(3, T(21, 20));
    EXPECT_EQ(map.fProvinces[3].fCapitalTile, T(21, 20));
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fFlags, 0);
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fResource[0], 17);
    EXPECT_TRUE(map.fTiles[size_t(T(21, 20))].fFlags & kTileProvinceCapital);
    EXPECT_EQ(map.fTiles[size_t(T(21, 20))].fTerrainClass, 14);
    // The present city made the city again: its first resource becomes grain and it stays a city.
    map.fTiles[size_t(T(21, 20))].fResource[0] = 20;
    map.SetProvinceCapital(3, T(21, 20));
    EXPECT_EQ(map.fTiles[size_t(T(21, 20))].fResource[0], 17);
    EXPECT_TRUE(map.fTiles[size_t(T(21, 20))].fFlags & kTileProvinceCapital);
    EXPECT_EQ(map.fProvinces[3].fCapitalTile, T(21, 20));
}

TEST(MapCapitals, ANationalCapitalIsPlainLandWithTheCapitalFlags)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(3, 9, T(20, 20), kTileProvinceCapital);
    AddTile(map, 3, T(21, 20), 9);
    TileRec& hills = map.fTiles[size_t(T(21, 20))];
    hills.fTerrain = 2;
    hills.fResource[0] = 1;
    hills.fResource[1] = 3;
    hills.fFlags = kTilePort | kTileDepot;
    map.fTiles[size_t(T(22, 20))].fSameClassLinks = 0x3F;
    map.MakeNationalCapital(T(21, 20));
    EXPECT_EQ(hills.fFlags, kTileNationalCapital | kTileSettlementDrawn);
    EXPECT_EQ(hills.fTerrain, 0);
    EXPECT_EQ(hills.fResource[0], 17);
    EXPECT_EQ(hills.fResource[1], -1);
    EXPECT_EQ(map.fProvinces[3].fCapitalTile, T(21, 20));
    EXPECT_EQ(map.fTiles[size_t(T(20, 20))].fFlags, 0);
    // The eastern neighbour's link back to the tile (its western side) is cut.
    EXPECT_EQ(map.fTiles[size_t(T(22, 20))].fSameClassLinks, 0x3F & ~DirectionBit(kDirWest));
    // A forest kept as forest class stays as it is.
    TileRec& forest = map.fTiles[size_t(T(40, 40))];
    forest.fTerrain = 1;
    forest.fTerrainClass = 1;
    map.ClearTileTerrain(T(40, 40));
    EXPECT_EQ(forest.fTerrain, 1);
}

TEST(MapCapitals, CitySizes)
{
    TestWorld world;
    world.MakeProvince(3, 2, T(20, 20));
    world.MakeProvince(4, 9, T(30, 20));
    MakePower(2)->fCapitalTile = T(20, 20);
    MakeNation(9)->fCapitalTile = T(30, 20);
    world.fMap.SetCapitalCitySize(2, 0);
    world.fMap.SetCapitalCitySize(9, 0);
    EXPECT_EQ(world.fMap.fProvinces[3].fStatus, 2);
    EXPECT_EQ(world.fMap.fProvinces[4].fStatus, 0);
    world.fMap.SetProvinceCitySize(4, 1);
    EXPECT_EQ(world.fMap.fProvinces[4].fStatus, 1);
}

TEST(MapCapitals, PortsTakeAndGiveBackTheirFlags)
{
    TestWorld world;
    world.fMap.SetTileFlags(T(30, 30), kTileNationalCapital);
    EXPECT_EQ(world.fMap.fTiles[size_t(T(30, 30))].fFlags, kTileNationalCapital | kTileSettlementDrawn);
    world.fMap.SetTileFlags(T(30, 30), kTilePort);
    EXPECT_EQ(world.fMap.fTiles[size_t(T(30, 30))].fFlags, kTilePort);
}

// --- Provinces and countries ------------------------------------------------------------------

// Provinces 10-15: 10 touches 11 and 12; 11 touches 13 (country 4) and 14 (country 4); 12 touches
// 15 (country 9, in power 4's empire) and 10; 12 is country 4's own.
class TRingWorld : public TestWorld {
public:
    TRingWorld()
    {
        Link(fMap, 10, 11, 500);
        Link(fMap, 10, 12, 501);
        Link(fMap, 11, 13);
        Link(fMap, 11, 14);
        Link(fMap, 12, 15);
        Link(fMap, 12, 10);
        fMap.fProvinces[12].fOwner = 4;
        fMap.fProvinces[13].fOwner = 4;
        fMap.fProvinces[14].fOwner = 4;
        fMap.fProvinces[15].fOwner = 9;
        fMap.fProvinces[10].fOwner = 3;
    }
};

TEST(MapProvinces, SecondRingsListEachNeighbourOnce)
{
    TRingWorld world;
    std::vector<int> out;
    // 11 has two neighbours of country 4 and is listed once; 12, country 4's own, has none.
    EXPECT_EQ(world.fMap.ListSecondRingProvinces(10, 4, &out), 1);
    EXPECT_EQ(out, std::vector<int>{11});
    // Once 15 is 4's too, 12 is listed though 4 owns it itself.
    world.fMap.fProvinces[15].fOwner = 4;
    out.clear();
    EXPECT_EQ(world.fMap.ListSecondRingProvinces(10, 4, &out), 2);
    EXPECT_EQ(out, (std::vector<int>{11, 12}));
    world.fMap.fProvinces[15].fOwner = 9;
    // Country 3 owns 10, the neighbour of 12: 12 is listed though 3 does not own it.
    out.clear();
    EXPECT_EQ(world.fMap.ListSecondRingProvinces(10, 3, &out), 1);
    EXPECT_EQ(out, std::vector<int>{12});
    EXPECT_TRUE(world.fMap.AreProvincesAdjacent(10, 12));
    EXPECT_FALSE(world.fMap.AreProvincesAdjacent(10, 13));
    EXPECT_EQ(world.fMap.GetNeighbourEntry(10, 12), 501);
    EXPECT_EQ(world.fMap.GetNeighbourEntry(10, 13), -1);
    EXPECT_EQ(world.fMap.GetProvinceWeight(10), 33);
}

TEST(MapProvinces, EmpiresCountForGreatPowersOnly)
{
    TRingWorld world;
    TCountry* nation = MakeNation(9);
    nation->fStatus = 205; // in power 5's empire
    MakePower(5);
    // Power 5 owns nothing; its empire member 9 owns 15, a neighbour of 12.
    EXPECT_FALSE(world.fMap.ProvinceBordersCountry(12, 5, false));
    EXPECT_TRUE(world.fMap.ProvinceBordersCountry(12, 5, true));
    std::vector<int> out;
    EXPECT_EQ(world.fMap.FindBorderProvincesOf(10, 5, &out, false), 0);
    EXPECT_EQ(world.fMap.FindBorderProvincesOf(10, 5, &out, true), 1);
    EXPECT_EQ(out, std::vector<int>{12});
    // A minor nation never looks at empires.
    nation->fStatus = 211;
    MakeNation(11);
    EXPECT_FALSE(world.fMap.ProvinceBordersCountry(12, 11, true));
    EXPECT_EQ(world.fMap.FindBorderProvincesOf(10, 11, nullptr, true), 0);
}

TEST(MapProvinces, CountriesBorderThroughTheirProvinceLists)
{
    TRingWorld world;
    TCountry* three = MakeNation(3); // takes province 10 into its list
    ASSERT_EQ(three->fProvinces, std::vector<int32_t>{10});
    EXPECT_TRUE(world.fMap.DoCountriesBorder(3, 4));
    EXPECT_FALSE(world.fMap.DoCountriesBorder(3, 9));
    EXPECT_FALSE(world.fMap.DoCountriesBorder(8, 4)); // no such country
}

TEST(MapProvinces, BattlefieldsFollowTheTerrainMix)
{
    struct Case {
        std::vector<int> classes;
        int expected;
    };
    const Case cases[] = {
        {{1, 1, 5}, 0},        // open 4
        {{7, 7}, 1},           // rough 4 against open 0
        {{1, 1, 7}, 0},        // a tie of rough and open is open
        {{10, 1, 1, 1}, 1},    // rough 4 against open 3
        {{11, 1, 1, 1, 1}, 2}, // desert 6 against open 4
        {{11, 10, 7}, 1},      // desert 6 equal to rough 6: not desert; rough 6 against open 0
        {{0, 14, 0}, 0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        for (size_t i = 0; i < c.classes.size(); ++i) {
            AddTile(world.fMap, 7, T(10 + int(i), 10), 1);
            world.fMap.fTiles[size_t(T(10 + int(i), 10))].fTerrainClass = int8_t(c.classes[i]);
        }
        EXPECT_EQ(world.fMap.GetBattlefieldType(7), c.expected) << c.classes.size() << " " << c.classes[0];
    }
    TestWorld world;
    world.MakeProvince(7, 1, T(10, 10), kTileNationalCapital);
    world.fMap.fTiles[size_t(T(10, 10))].fTerrainClass = 11;
    EXPECT_EQ(world.fMap.GetBattlefieldType(7), 3);
}

// --- Move arrows ------------------------------------------------------------------------------

TEST(MapArrows, ArrowsPointFromTheOriginTowardTheTargetsCity)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(1, 2, T(20, 20));
    world.MakeProvince(2, 3, T(24, 20));
    map.SetMoveArrow(1, 2, false);
    // The arrow stands west of the target's city and points east (direction 1): code 2.
    EXPECT_EQ(map.fTiles[size_t(T(23, 20))].fMoveArrow, 2);
    map.SetMoveArrow(1, 2, true);
    EXPECT_EQ(map.fTiles[size_t(T(23, 20))].fMoveArrow, 8);
    map.ClearMoveArrows();
    EXPECT_EQ(map.fTiles[size_t(T(23, 20))].fMoveArrow, 0);

    // An arrow whose tile would lie above the top row is held on the top row: two provinces whose
    // cities share a tile of row 0 face north-west.
    world.MakeProvince(3, 3, T(40, 0));
    world.MakeProvince(6, 2, T(40, 0));
    map.SetMoveArrow(6, 3, false);
    EXPECT_EQ(map.fTiles[size_t(T(39, 0))].fMoveArrow, OppositeDirection(kDirNorthWest) + 1);
    int arrows = 0;
    for (const TileRec& t : map.fTiles) arrows += t.fMoveArrow != 0;
    EXPECT_EQ(arrows, 1);
    map.SetMoveArrow(-1, 3, false);  // no origin: nothing
    map.SetMoveArrow(3, 200, false); // a target without a city: nothing
    arrows = 0;
    for (const TileRec& t : map.fTiles) arrows += t.fMoveArrow != 0;
    EXPECT_EQ(arrows, 1);
}

TEST(MapArrows, TheLocalPowersOrdersAreDrawnAgain)
{
    TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(1, 2, T(20, 20));
    world.MakeProvince(2, 3, T(24, 20));
    world.MakeProvince(5, 4, T(20, 16));
    TGreatPower* power = MakePower(2);
    MakePower(3);
    world.fSim.fCurrentPower = 2;
    world.fDiplomacy.SetTreatyState(2, 3, 6, 0); // at war with 3
    auto* unit = new TMilitaryUnit;
    unit->Init(4, 1, power, 0);
    unit->SetOrder(1, 2);
    auto* other = new TMilitaryUnit;
    other->Init(4, 1, power, 0);
    other->SetOrder(1, 5);
    map.fTiles[size_t(T(50, 50))].fMoveArrow = 4;
    map.RebuildMoveArrows();
    EXPECT_EQ(map.fTiles[size_t(T(50, 50))].fMoveArrow, 0);
    EXPECT_EQ(map.fTiles[size_t(T(23, 20))].fMoveArrow, 2 + 6); // hostile
    int arrows = 0;
    for (const TileRec& t : map.fTiles) arrows += t.fMoveArrow != 0;
    EXPECT_EQ(arrows, 2);
}

// --- Rings at the edges and the seam ----------------------------------------------------------

TEST(MapRings, RingsStayOnTheMapAndWrapAcrossTheSeam)
{
    for (bool flat : {false, true})
        for (int tile :
             {T(0, 30), T(0, 31), T(107, 30), T(107, 31), T(50, 0), T(50, 59), T(0, 0), T(107, 59)})
            for (int radius : {1, 2, 3}) {
                const std::vector<int> ring = GetHexRing(tile, radius, flat);
                ASSERT_EQ(ring.size(), size_t(6 * radius));
                std::set<int> seen;
                for (int t : ring) {
                    EXPECT_TRUE(t == -1 || IsValidTile(t)) << tile << " " << radius << " " << t;
                    if (t == -1) continue;
                    EXPECT_TRUE(seen.insert(t).second) << tile << " " << radius << " " << t;
                }
                if (radius == 1) {
                    int16_t around[kNumDirections];
                    GetTileNeighbors(tile, around, flat);
                    for (int d = 0; d < kNumDirections; ++d)
                        EXPECT_EQ(ring[size_t(d)], around[d]) << tile << " " << d;
                }
            }
    // Across the seam of a wrapped map the ring is whole; on a flat one its western half is gone.
    const std::vector<int> wrapped = GetHexRing(T(0, 30), 2, false);
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), -1), 0);
    EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), T(106, 30)), wrapped.end());
    const std::vector<int> flat = GetHexRing(T(0, 30), 2, true);
    EXPECT_EQ(std::count(flat.begin(), flat.end(), -1), 5);
    EXPECT_TRUE(GetHexRing(-1, 1).empty());
    EXPECT_TRUE(GetHexRing(kNumTiles, 1).empty());
}

} // namespace
