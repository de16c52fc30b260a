// The capital of a random world: what a port town on a site would gather, how a site is rated and
// chosen, the founding of the capital city on the map (province city, served tiles, opened farms), the
// free tiles new civilians take, and the first transport of the territory.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/MapTestSupport.h"
#include "world/countries/Ministers.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr int kOwn = 2;
constexpr int kForeign = 3;
constexpr int kRow = 30;

class KeptMessages : public TWorldPromptHooks {
public:
    std::vector<std::string> fMessages;
    void ShowMessageBox(const std::string& text, int) override { fMessages.push_back(text); }
};

class CapitalSiteTest : public ::testing::Test {
public:
    CapitalSiteTest() { InstallWorldPromptHooks(&fPrompts); }
    ~CapitalSiteTest() override { InstallWorldPromptHooks(nullptr); }

    TileRec& Land(int tile, int owner, int terrain, int8_t resource = -1, int8_t second = -1)
    {
        TileRec& t = fWorld.fMap.fTiles[size_t(tile)];
        t.fTerrain = uint8_t(terrain);
        t.fOwner = t.fFirstOwner = int8_t(owner);
        t.fProvince = int16_t(owner);
        t.fResource[0] = resource;
        t.fResource[1] = second;
        t.fTerrainClass = int8_t(fWorld.fMap.ComputeTerrainClass(tile));
        return t;
    }
    TileRec& Sea(int tile, int8_t resource = -1)
    {
        TileRec& t = fWorld.fMap.fTiles[size_t(tile)];
        t.fTerrain = kSeaTerrain;
        t.fOwner = t.fFirstOwner = int8_t(kFirstSeaZoneOwner);
        t.fTerrainClass = 0;
        t.fResource[0] = resource;
        return t;
    }
    // A coastal site: own land with its own sea to the south-east.
    TileRec& Site(int column, int terrain, int8_t resource)
    {
        const int tile = MakeTileIndex(column, kRow);
        Sea(GetNeighborTile(tile, kDirSouthEast));
        return Land(tile, kOwn, terrain, resource);
    }

    maptest::TestWorld fWorld;
    KeptMessages fPrompts;
};

// --- What a port town would gather ---------------------------------------------------------------

TEST_F(CapitalSiteTest, ATallyCountsWhatTheSiteCouldGatherWithItsMinesOpen)
{
    const int site = MakeTileIndex(40, kRow);
    auto at = [&](int d) { return GetNeighborTile(site, d); };
    Land(site, kOwn, 0, kGrain);
    Land(at(kDirNorthEast), kOwn, 0, kGrain, kCoal);            // both slots count; the mine is not open
    Sea(at(kDirEast), kFish);                                   // the sea counts for nothing
    Land(at(kDirSouthEast), kForeign, 0, kCotton);              // another country's land: nothing
    Land(at(kDirSouthWest), kOwn, 0, kWool).fServedBy = 5;      // served by another town: nothing
    Land(at(kDirWest), kOwn, 0, kProduce, kIron).fPiece = 3;    // a river adds nothing
    Land(at(kDirNorthWest), kOwn, 1, kTimber, kTimber);         // each slot counts
    fWorld.fMap.SetResourceLevel(at(kDirWest), true, 2, false); // an open mine counts at its level
    ProvinceRec& city = fWorld.fMap.fProvinces[7];
    city.fCapitalTile = int16_t(at(kDirNorthWest));
    fWorld.fMap.fTiles[size_t(at(kDirNorthWest))].fProvince = 7;
    city.fDevelopment[kFabric - kCannedFood] = 2; // a province city adds its works

    const SiteTally tally = TallySitePotential(site, kOwn);
    // The farms yield their output at level 0, the closed mine at the first level, the open one at its own.
    EXPECT_EQ(tally[kGrain], 2);
    EXPECT_EQ(tally[kCoal], ResourceOutputAtLevel(kCoal, 1));
    EXPECT_EQ(tally[kIron], ResourceOutputAtLevel(kIron, 2));
    EXPECT_EQ(tally[kProduce], 1);
    EXPECT_EQ(tally[kTimber], 2);
    EXPECT_EQ(tally[kFabric], 2);
    EXPECT_EQ(tally[kFish], 0);
    EXPECT_EQ(tally[kCotton], 0);
    EXPECT_EQ(tally[kWool], 0);
    EXPECT_EQ(fWorld.fMap.GetResourceLevel(at(kDirNorthEast), true), 0) << "the closed mine stays closed";
}

TEST(CapitalSiteRating, FoodComesFirst)
{
    struct Case {
        std::vector<std::pair<Commodity, int16_t>> tally;
        int32_t value;
    };
    const Case kCases[] = {
        {{{kGrain, 6}, {kProduce, 2}}, 8000}, // six grain and two produce are worth 8000
        {{{kGrain, 9}}, 6003},                // more grain counts little, and at most 3
        {{{kGrain, 20}}, 6003},
        {{{kProduce, 3}}, 2002},
        {{{kProduce, 9}}, 2004},
        {{{kCotton, 1}, {kWool, 1}, {kGold, 1}}, 9},
        {{{kCoal, 2}, {kIron, 3}}, 5},
        {{{kFish, 1}, {kLivestock, 2}}, 4}, // meat counts at most 4
        {{{kTimber, 7}}, 12},               // timber at most 12
        {{}, 0},
    };
    for (const Case& c : kCases) {
        SiteTally tally{};
        for (const auto& [commodity, n] : c.tally) tally[size_t(commodity)] = n;
        EXPECT_EQ(RateCapitalSite(tally), c.value) << c.value;
    }
}

// --- Choosing the site ---------------------------------------------------------------------------

TEST_F(CapitalSiteTest, TheBestCoastalSiteOfTheCountryIsChosen)
{
    struct Case {
        const char* what;
        std::function<void(CapitalSiteTest&)> spoilFirst; // applied to the first site (grain)
        bool firstCotton;                                 // the first site yields cotton instead
        bool markSecond;                                  // the second site carries the capital mark
        int chosen;                                       // 0 the first site, 1 the second
    };
    constexpr int first = MakeTileIndex(40, kRow);
    const Case kCases[] = {
        {"grain beats cotton", nullptr, false, false, 0},
        {"equal values: the first", nullptr, true, false, 0},
        {"the mark beats every value", nullptr, false, true, 1},
        {"hills take no capital", [](CapitalSiteTest& t) { t.Land(first, kOwn, 2, kGrain); }, false,
         false, 1},
        {"sea that touches foreign land",
         [](CapitalSiteTest& t) {
             t.Land(GetNeighborTile(GetNeighborTile(first, kDirSouthEast), kDirEast), kForeign, 0);
         },
         false, false, 1},
        {"sea with a marker",
         [](CapitalSiteTest& t) {
             t.fWorld.fMap.fTiles[size_t(GetNeighborTile(first, kDirSouthEast))].fZoneMarker = 3;
         },
         false, false, 1},
        {"another country's land", [](CapitalSiteTest& t) { t.Land(first, kForeign, 0, kGrain); }, false,
         false, 1},
    };
    for (const Case& c : kCases) {
        fWorld.fMap.Reset();
        Site(40, 0, c.firstCotton ? kCotton : kGrain);
        TileRec& second = Site(50, 0, kCotton);
        if (c.markSecond) second.fFlags = kTileNationalCapital;
        if (c.spoilFirst) c.spoilFirst(*this);
        const int expected = c.chosen == 0 ? first : MakeTileIndex(50, kRow);
        EXPECT_EQ(ChooseCapitalSite(kOwn), expected) << c.what;
    }
    EXPECT_TRUE(fPrompts.fMessages.empty());
}

TEST_F(CapitalSiteTest, EqualSitesGiveTheFirstAndNoSiteGivesTheMessage)
{
    Site(50, 7, kGrain);
    Site(40, 7, kGrain);
    EXPECT_EQ(ChooseCapitalSite(kOwn), MakeTileIndex(40, kRow));
    fWorld.fSim.fStringLists[kListCapitalSiteMessages] = std::vector<std::string>(60, "");
    fWorld.fSim.fStringLists[kListCapitalSiteMessages][kNoCapitalSiteItem] = "no site";
    EXPECT_EQ(ChooseCapitalSite(kForeign), -1);
    EXPECT_EQ(fPrompts.fMessages, std::vector<std::string>{"no site"});
}

TEST_F(CapitalSiteTest, AnUnopenedMineMakesTheBetterSite)
{
    Site(40, 7, kGrain);
    const int second = MakeTileIndex(50, kRow);
    Site(50, 7, kGrain);
    Land(GetNeighborTile(second, kDirNorthWest), kOwn, 3, kIron); // a deposit nobody has opened
    EXPECT_EQ(ChooseCapitalSite(kOwn), second);
}

// --- Founding the capital city -------------------------------------------------------------------

TEST_F(CapitalSiteTest, FoundingMakesTheCityServesItsTilesAndOpensItsFarms)
{
    TMapMgr& map = fWorld.fMap;
    fWorld.fSim.fTurn = 3;
    const int oldCity = MakeTileIndex(44, kRow);
    const int site = MakeTileIndex(40, kRow);
    auto at = [&](int d) { return GetNeighborTile(site, d); };
    Land(oldCity, kOwn, 0, kCotton).fFlags = kTileProvinceCapital | kTileSettlementDrawn;
    Land(site, kOwn, 0, kGrain);
    Land(at(kDirNorthEast), kOwn, 7, kGrain);               // farmland: opened
    Land(at(kDirEast), kOwn, 0, kProduce);                  // produce on plain land is not developed
    Land(at(kDirSouthEast), kOwn, 7, kGrain).fServedBy = 9; // served already: kept
    Land(at(kDirSouthWest), kForeign, 7, kGrain);           // foreign: neither served nor opened
    Sea(at(kDirWest));
    Land(at(kDirNorthWest), kOwn, 0, kCotton);
    ProvinceRec& province = map.fProvinces[kOwn];
    province.fOwner = kOwn;
    province.fCapitalTile = int16_t(oldCity);
    province.fTiles[0] = int16_t(oldCity);
    province.fTiles[1] = int16_t(site);
    province.fTileCount = 2;

    map.PlaceCapitalCity(site, kOwn);
    const TileRec& city = map.fTiles[size_t(site)];
    EXPECT_EQ(city.fFlags, 0x37);
    EXPECT_EQ(province.fCapitalTile, site);
    EXPECT_EQ(province.fTurnReached, 3);
    EXPECT_EQ(map.fTiles[size_t(oldCity)].fFlags, 0);
    EXPECT_EQ(map.fTiles[size_t(oldCity)].fResource[0], kGrain);

    struct Served {
        int tile;
        int8_t stamp;
        int level;
    };
    const Served kServed[] = {
        {site, 1, 0}, // a province city's land is not developed
        {at(kDirNorthEast), 1, 1},
        {at(kDirEast), 1, 0},
        {at(kDirSouthEast), 9, 0},
        {at(kDirSouthWest), -1, 0},
        {at(kDirWest), -1, 0},
        {at(kDirNorthWest), 1, 0},
    };
    for (const Served& s : kServed) {
        EXPECT_EQ(map.fTiles[size_t(s.tile)].fServedBy, s.stamp) << s.tile;
        EXPECT_EQ(map.fTiles[size_t(s.tile)].fResourceLevels & 0x0F, s.level) << s.tile;
    }
    // The next town serves with the next number.
    EXPECT_EQ(map.fNextServiceNumber, 2);
    map.MarkServedTiles(oldCity, kOwn);
    EXPECT_EQ(map.fTiles[size_t(oldCity)].fServedBy, 2);
}

TEST_F(CapitalSiteTest, ALoadedMapServesAfterTheStampsInUse)
{
    TMapMgr& map = fWorld.fMap;
    map.fTiles[10].fServedBy = 3;
    map.fTiles[20].fServedBy = 7;
    map.fNextServiceNumber = 8;
    TMapMgr loaded;
    ASSERT_TRUE(maptest::ReadBytes(loaded, maptest::WriteBytes(map)));
    EXPECT_EQ(loaded.fNextServiceNumber, 8);
    TMapMgr empty;
    empty.Reset();
    TMapMgr loadedEmpty;
    ASSERT_TRUE(maptest::ReadBytes(loadedEmpty, maptest::WriteBytes(empty)));
    EXPECT_EQ(loadedEmpty.fNextServiceNumber, 1);
}

TEST_F(CapitalSiteTest, NewCiviliansTakeTheFirstFreeTileNearTheCapital)
{
    auto* power = new TGreatPower;
    gCountries[kOwn] = power;
    gGreatPowers[kOwn] = power;
    power->Init(kOwn, 0);
    const int capital = MakeTileIndex(40, kRow);
    auto at = [&](int d) { return GetNeighborTile(capital, d); };
    Land(capital, kOwn, 0, kGrain).fFlags = kTileProvinceCapital;
    Land(at(kDirNorthEast), kForeign, 0);
    Land(at(kDirEast), kOwn, 0);
    Land(at(kDirSouthEast), kOwn, 0);
    TMapMgr& map = fWorld.fMap;

    EXPECT_EQ(map.FindFreeTileNear(capital, true), capital);       // the engineer may stand on it
    EXPECT_EQ(map.FindFreeTileNear(capital, false), at(kDirEast)); // others go next to it
    auto* prospector = new TCivUnit;
    prospector->Init(1, at(kDirEast), power);
    EXPECT_EQ(map.FindFreeTileNear(capital, false), at(kDirSouthEast));
    auto* engineer = new TCivUnit;
    engineer->Init(4, capital, power);
    EXPECT_EQ(map.FindFreeTileNear(capital, true), at(kDirSouthEast));
    auto* farmer = new TCivUnit;
    farmer->Init(2, at(kDirSouthEast), power);
    // Depth first: past the taken tiles to their own free neighbours.
    const int beyond = MakeTileIndex(42, kRow);
    Land(beyond, kOwn, 0);
    EXPECT_EQ(map.FindFreeTileNear(capital, false), beyond);
    Land(beyond, kForeign, 0);
    EXPECT_EQ(map.FindFreeTileNear(capital, false), -1);
}

TEST_F(CapitalSiteTest, TheFirstTransportGoesToFoodFirst)
{
    auto* power = new TGreatPower;
    gCountries[kOwn] = power;
    gGreatPowers[kOwn] = power;
    power->Init(kOwn, 0);
    ASSERT_EQ(power->fTransportCapacity, 15);
    power->fSupply[kGrain] = 5;
    power->fSupply[kProduce] = 4;
    power->fSupply[kFish] = 3;
    power->fSupply[kTimber] = 6;
    power->fSupply[kCoal] = 2;
    AllocateInitialTransport(*power);
    EXPECT_EQ(power->fTransport[kGrain], 5);
    EXPECT_EQ(power->fTransport[kProduce], 4);
    EXPECT_EQ(power->fTransport[kFish], 3);
    EXPECT_EQ(power->fTransport[kTimber], 3); // what was left
    EXPECT_EQ(power->fTransport[kCoal], 0);
    EXPECT_EQ(power->fTransportUsed, 15);
}

// A computer power of a random world: its capital is placed by the rule when its stocks are set,
// founded at the start of the game with its civilians beside it and its territory transported.
TEST_F(CapitalSiteTest, AComputerPowerFoundsItsCapitalOnTheChosenSite)
{
    const int site = MakeTileIndex(40, kRow);
    Site(40, 7, kGrain);
    Land(GetNeighborTile(site, kDirEast), kOwn, 7, kGrain);
    fWorld.MakeProvince(kOwn, kOwn, MakeTileIndex(44, kRow), kTileProvinceCapital);
    ProvinceRec& province = fWorld.fMap.fProvinces[kOwn];
    province.fTiles[1] = int16_t(site);
    province.fTiles[2] = int16_t(GetNeighborTile(site, kDirEast));
    province.fTileCount = 3;
    auto* power = new TGreatPower;
    gCountries[kOwn] = power;
    gGreatPowers[kOwn] = power;
    power->Init(kOwn, 0);
    power->SetInitialStocks(*power->fCity);
    EXPECT_EQ(power->fCapitalTile, site);
    EXPECT_EQ(fWorld.fMap.fTiles[size_t(site)].fFlags, 0x37);

    power->FoundCapital(-1, nullptr);
    ASSERT_FALSE(power->fTowns.empty());
    EXPECT_EQ(power->fTowns.front()->fTile, site);
    EXPECT_EQ(power->fCapitalTile, site);
    ASSERT_EQ(power->fCivilians.size(), 2u);
    EXPECT_EQ(power->fCivilians[0]->fLocation, GetNeighborTile(site, kDirEast)); // the prospector
    EXPECT_EQ(power->fCivilians[1]->fLocation, site);                            // the engineer
    // Both grain tiles of farmland were opened to level 1: 2 + 2 grain reach the industry.
    EXPECT_EQ(power->fSupply[kGrain], 4);
    EXPECT_EQ(power->fTransport[kGrain], 4);
    EXPECT_TRUE(fPrompts.fMessages.empty());
}

// A person's capital waits for the capital-site screen; when the game starts with nothing chosen
// there, the rule places it.
TEST_F(CapitalSiteTest, AnUnplacedCapitalIsPlacedByTheRuleAtTheStart)
{
    const int site = MakeTileIndex(40, kRow);
    Site(40, 7, kGrain);
    fWorld.MakeProvince(kOwn, kOwn, site);
    fWorld.fSim.SetDifficulty(2);
    auto* power = new TGreatPower;
    gCountries[kOwn] = power;
    gGreatPowers[kOwn] = power;
    power->Init(kOwn, 1);
    power->SetInitialStocks(*power->fCity);
    ASSERT_TRUE(power->IsCapitalUnplaced());
    power->FoundCapital(-1, nullptr);
    EXPECT_FALSE(power->IsCapitalUnplaced());
    EXPECT_EQ(power->fCapitalTile, site);
    // The capital city, fortified by the starting forces.
    EXPECT_EQ(fWorld.fMap.fTiles[size_t(site)].fFlags, 0x37 | kTileFort);
}

} // namespace
