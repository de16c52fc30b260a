// The ocean and its zones: distances (an unreachable zone reads as unreachable), zone centres and
// markers, tiles to zones, port zones, river walks, name patterns and naming, reach marks, the
// saved form and damaged saved forms.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tests/world/MapTestSupport.h"
#include "world/map/HexStep.h"
#include "world/map/TOcean.h"
#include "world/map/UOcean.h"

namespace {

using maptest::ReadBytes;
using maptest::TestWorld;
using maptest::WriteBytes;

// A flat map of four seas side by side: zone 0 in columns 0-19, zone 1 in 20-39, zone 2 in 40-59,
// land in 60-69 (country 0 in 60-64 as province 0, country 1 in 65-69 as province 1) and zone 3 in
// 70-107, which the land cuts off from the others.
class OceanTest : public testing::Test {
protected:
    TestWorld fWorld;
    std::unique_ptr<TOcean> fOcean;

    void SetUp() override
    {
        fWorld.fMap.fFlat = 1;
        for (int i = 0; i < kNumTiles; ++i) {
            TileRec& t = fWorld.fMap.fTiles[size_t(i)];
            const int column = i % kMapColumns;
            if (column >= 60 && column < 70) {
                const int province = column < 65 ? 0 : 1;
                t.fTerrain = 0;
                t.fOwner = int8_t(province);
                t.fFirstOwner = t.fOwner;
                t.fProvince = int16_t(province);
                ProvinceRec& p = fWorld.fMap.fProvinces[size_t(province)];
                p.fOwner = int8_t(province);
                if (p.fTileCount < kMaxProvinceTiles) p.fTiles[size_t(p.fTileCount++)] = int16_t(i);
                continue;
            }
            t.fTerrain = kSeaTerrain;
            const int zone = column < 20 ? 0 : column < 40 ? 1 : column < 60 ? 2 : 3;
            t.fOwner = int8_t(zone + kFirstZoneCode);
            t.fFirstOwner = t.fOwner;
        }
        fWorld.fMap.SetProvinceName(0, "Westmark");
        fWorld.fMap.SetProvinceName(1, "Eastmark");
        ResetZoneNumbering();
        fOcean = std::make_unique<TOcean>();
        gOcean = fOcean.get();
        RunTimeSrand(7);
        fOcean->BuildZones(4);
        RebuildZoneLinks();
    }
    void TearDown() override
    {
        fOcean.reset();
        gOcean = nullptr;
        gNavalHooks = TNavalHooks{};
        gSeaNamingHooks = TSeaNamingHooks{};
    }
    TZone* Zone(int i) { return fOcean->GetZone(i); }
    TileRec& Tile(int row, int column) { return fWorld.fMap.fTiles[size_t(row * kMapColumns + column)]; }
};

TEST_F(OceanTest, ZoneDistanceCountsStepsAndUnreachableReadsAsUnreachable)
{
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(0)), 0);
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(1)), 1);
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(2)), 2);
    EXPECT_EQ(ZoneDistance(Zone(2), Zone(0)), 2);   // from the cache, filled both ways
    // Zone 3 lies beyond the land: no caller may read it as near, however it compares.
    const int16_t far = ZoneDistance(Zone(0), Zone(3));
    EXPECT_EQ(far, kZoneUnreachable);
    EXPECT_FALSE(IsZoneReachable(far));
    EXPECT_FALSE(far <= 5);
    EXPECT_GT(far, ZoneDistance(Zone(0), Zone(2)));
    EXPECT_EQ(ZoneDistance(Zone(3), Zone(1)), kZoneUnreachable);
    EXPECT_EQ(ZoneDistance(nullptr, Zone(1)), kZoneUnreachable);
    // The unreachable answer is never kept: once a way exists it is found.
    Zone(2)->AddNeighbourZone(Zone(3));
    Zone(3)->AddNeighbourZone(Zone(2));
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(3)), 3);
}

TEST_F(OceanTest, DistanceCacheIsRebuiltWhenAZoneIsMade)
{
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(2)), 2);
    // Cutting a link alone leaves the cached answer standing...
    Zone(0)->fNeighbours.clear();
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(2)), 2);
    // ... until a zone is made, which discards the cache.
    auto* extra = new TZone;
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(2)), kZoneUnreachable);
    EXPECT_EQ(ZoneDistance(Zone(1), Zone(2)), 1);
    extra->Free();
}

// Zones are found by number through an index: it must follow zones made, freed and renumbered.
TEST_F(OceanTest, ZonesAreFoundByNumberAfterTheyAreMadeFreedOrRenumbered)
{
    for (int z = 0; z < 4; ++z) EXPECT_EQ(FindZoneByNumber(Zone(z)->fNumber), Zone(z));
    EXPECT_EQ(FindZoneByNumber(-1), nullptr);
    auto* extra = new TZone;
    const int number = extra->fNumber;
    EXPECT_EQ(FindZoneByNumber(number), extra);
    extra->Free();
    EXPECT_EQ(FindZoneByNumber(number), nullptr) << "a freed zone is no longer found";
    const int old = Zone(1)->fNumber;
    Zone(1)->fNumber = 5000; // beyond the index
    EXPECT_EQ(FindZoneByNumber(old), nullptr);
    EXPECT_EQ(FindZoneByNumber(5000), Zone(1));
    Zone(1)->fNumber = int16_t(old);
    EXPECT_EQ(FindZoneByNumber(old), Zone(1));
}

TEST_F(OceanTest, HighZoneNumbersAreAnsweredWithoutTheCache)
{
    // A saved game may carry zone numbers up to 32766; the distances still come, uncached.
    Zone(2)->fNumber = 30000;
    gZoneCounter = 30001;
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(2)), 2);
    EXPECT_EQ(ZoneDistance(Zone(2), Zone(1)), 1);
    EXPECT_EQ(ZoneDistance(Zone(0), Zone(3)), kZoneUnreachable);
}

TEST_F(OceanTest, CentresSitInTheDeepestWaterWithHiddenMarkers)
{
    for (int z = 0; z < 4; ++z) {
        const TZone* zone = Zone(z);
        ASSERT_GE(zone->fLabelOrigin, 0);
        EXPECT_EQ(zone->fCode, z + kFirstZoneCode);
        EXPECT_EQ(uint8_t(fWorld.fMap.fTiles[size_t(zone->fLabelOrigin)].fOwner), z + kFirstZoneCode);
        EXPECT_LT(zone->fLabelOrigin, 58 * kMapColumns);
        EXPECT_EQ(fWorld.fMap.fTiles[size_t(zone->fLabelOrigin)].fZoneMarker, -kMarkerOpenSea);
        const int nw = HexNeighbourTile(zone->fLabelOrigin, kHexNorthWest, true);
        const int ne = HexNeighbourTile(zone->fLabelOrigin, kHexNorthEast, true);
        EXPECT_EQ(fWorld.fMap.fTiles[size_t(nw)].fZoneMarker, -(kMarkerOpenSea + 2));
        EXPECT_EQ(fWorld.fMap.fTiles[size_t(ne)].fZoneMarker, -(kMarkerOpenSea + 4));
    }
    // Zone 1 is a band of 20 columns: its centre lies in its middle columns, far from the others.
    const int column = Zone(1)->fLabelOrigin % kMapColumns;
    EXPECT_GE(column, 27);
    EXPECT_LE(column, 32);
    EXPECT_GE(Zone(1)->fLabelOrigin / kMapColumns, 9);
}

TEST_F(OceanTest, LinksAndCoastsAfterRebuilding)
{
    EXPECT_EQ(Zone(0)->fNeighbours, std::vector<TZone*>{Zone(1)});
    EXPECT_EQ(Zone(1)->fNeighbours.size(), 2u);
    EXPECT_TRUE(Zone(3)->fNeighbours.empty());
    EXPECT_TRUE(Zone(2)->HasAdjacentProvince(0));
    EXPECT_TRUE(Zone(3)->HasAdjacentProvince(1));
    EXPECT_FALSE(Zone(1)->HasAdjacentProvince(0));
    EXPECT_EQ(FindZoneOfProvince(0), Zone(2));
    EXPECT_EQ(FindZoneOfProvince(7), nullptr);
    int index = -1;
    EXPECT_TRUE(Zone(3)->FindAdjacentProvinceOf(1, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(Zone(0)->FindAdjacentProvinceOf(1, index));
    EXPECT_TRUE(Zone(2)->IsVisibleTo(0));
    EXPECT_FALSE(Zone(0)->IsVisibleTo(0));
}

TEST_F(OceanTest, PortZoneOnACapital)
{
    const int capital = 30 * kMapColumns + 60;   // westmost land column, next to zone 2
    fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    CreatePortZone(capital);
    TPortZone* port = FindPortZoneByTile(capital);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(FirstPortZone(), port);
    EXPECT_EQ(NextPortZone(port), nullptr);
    EXPECT_TRUE(port->IsPortZone());
    EXPECT_EQ(port->GetOwner(), 0);
    EXPECT_TRUE(port->IsOwnedBy(0));
    EXPECT_FALSE(port->IsOwnedBy(1));
    EXPECT_GE(port->fNamePattern, 20);
    EXPECT_LE(port->fNamePattern, 23);
    EXPECT_EQ(port->fName, "Westmark");
    ASSERT_EQ(port->fNeighbours, std::vector<TZone*>{Zone(2)});
    EXPECT_NE(std::find(Zone(2)->fNeighbours.begin(), Zone(2)->fNeighbours.end(), port), Zone(2)->fNeighbours.end());
    // The harbour carries marker 3 and belongs to the port zone, not to the open sea coded there.
    const int harbour = port->fLabelOrigin;
    EXPECT_EQ(fWorld.fMap.fTiles[size_t(harbour)].fZoneMarker, kMarkerHarbour);
    EXPECT_EQ(GetZoneOfTile(harbour), port);
    EXPECT_EQ(GetZoneOfTile(harbour - 1), Zone(2));
    EXPECT_EQ(GetZoneOfTile(capital + 1), nullptr);
    EXPECT_GE(port->fMarkerTile, 0);
    EXPECT_EQ(GetZoneOfTile(port->fMarkerTile), Zone(2));
    // A second call finds the port there; the port's zone is one step from the sea it opens onto.
    CreatePortZone(capital);
    EXPECT_EQ(NextPortZone(FirstPortZone()), nullptr);
    EXPECT_EQ(ZoneDistance(port, Zone(0)), 3);
    EXPECT_EQ(FindPortZoneByOwnerTile(0), port);
    // No hidden port marker is left on the land once the port has its own marker tile.
    for (int i = 0; i < kNumTiles; ++i) {
        if (fWorld.fMap.fTiles[size_t(i)].fTerrain != kSeaTerrain) {
            EXPECT_EQ(fWorld.fMap.fTiles[size_t(i)].fZoneMarker, kMarkerNone) << i;
        }
    }
    const int markerTile = port->fMarkerTile;
    FreePortZoneAt(capital);
    EXPECT_EQ(FindPortZoneByTile(capital), nullptr);
    EXPECT_EQ(fWorld.fMap.fTiles[size_t(harbour)].fZoneMarker, kMarkerNone);
    EXPECT_EQ(fWorld.fMap.fTiles[size_t(markerTile)].fZoneMarker, kMarkerNone);
    FreePortZoneAt(capital);   // nothing there any more: nothing happens
}

TEST_F(OceanTest, NoPortZoneWithoutACapital)
{
    CreatePortZone(30 * kMapColumns + 60);
    EXPECT_EQ(FirstPortZone(), nullptr);
}

// The draw that picks a capital port's name pattern: the game's port draw, which is given the capital's tile, when
// one is installed (a network game's draws its own from the tile), and the running name draw only without one.
int sRunningDraws = 0;
TEST_F(OceanTest, APortsNamePatternComesFromThePortDrawOfItsTile)
{
    gSeaNamingHooks.fNameDraw = [] {
        ++sRunningDraws;
        return 3;
    };
    const int west = 30 * kMapColumns + 60, east = 20 * kMapColumns + 60;
    for (int capital : {west, east}) fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    sRunningDraws = 0;
    gSeaNamingHooks.fPortNameDraw = [](int tile) { return tile == 30 * kMapColumns + 60 ? 1 : 6; };
    CreatePortZone(west);
    CreatePortZone(east);
    EXPECT_EQ(FindPortZoneByTile(west)->fNamePattern, 20 + 1);
    EXPECT_EQ(FindPortZoneByTile(east)->fNamePattern, 20 + 2);
    EXPECT_EQ(sRunningDraws, 0) << "the running draw is left alone";
    FreePortZoneAt(west);
    FreePortZoneAt(east);
    gSeaNamingHooks.fPortNameDraw = nullptr;
    CreatePortZone(west);
    EXPECT_EQ(FindPortZoneByTile(west)->fNamePattern, 20 + 3);
    EXPECT_EQ(sRunningDraws, 1);
}

// A joining machine founds the capitals in its own order and takes the host's numbers for their ports: ordered by
// number, its zones run as the host's did (the list from the highest number, the ports among a sea's neighbours
// from the lowest, in the places the ports held), and the zone counter passes them. Zones made in their numbers'
// order, as the host's are, stay as they were.
TEST_F(OceanTest, ZonesTakeTheOrderOfTheirNumbers)
{
    const int west = 30 * kMapColumns + 60, north = 20 * kMapColumns + 60;
    for (int capital : {west, north}) fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    CreatePortZone(west);
    CreatePortZone(north);
    TPortZone* first = FindPortZoneByTile(west);
    TPortZone* second = FindPortZoneByTile(north);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_LT(first->fNumber, second->fNumber);
    const auto listed = [] {
        std::vector<const TZone*> zones;
        for (const TZone* z = gZoneList; z; z = z->fNext) zones.push_back(z);
        return zones;
    };
    // The sea both ports open onto: the open sea it borders first, then the ports as they were made.
    TZone* sea = Zone(2);
    ASSERT_EQ(sea->fNeighbours, (std::vector<TZone*>{Zone(1), first, second}));
    const std::vector<const TZone*> made = listed();
    ASSERT_EQ(made.front(), second);

    OrderZonesByNumber();
    EXPECT_EQ(listed(), made);
    EXPECT_EQ(sea->fNeighbours, (std::vector<TZone*>{Zone(1), first, second}));

    // The other machine's numbers: the port made first here is the host's newer one.
    std::swap(first->fNumber, second->fNumber);
    sea->fNeighbours = {first, Zone(1), second};
    gZoneCounter = 0;
    OrderZonesByNumber();
    std::vector<const TZone*> ordered = listed();
    ASSERT_EQ(ordered.size(), made.size());
    EXPECT_EQ(ordered[0], first);
    EXPECT_EQ(ordered[1], second);
    for (size_t i = 1; i < ordered.size(); ++i) EXPECT_GT(ordered[i - 1]->fNumber, ordered[i]->fNumber) << i;
    for (size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_EQ(ordered[i]->fPrevious, i == 0 ? nullptr : ordered[i - 1]) << i;
    }
    EXPECT_EQ(gZoneList, first);
    EXPECT_EQ(sea->fNeighbours, (std::vector<TZone*>{second, Zone(1), first}));
    EXPECT_EQ(gZoneCounter, first->fNumber + 1);
    // The distances, which the numbers index, are found anew.
    EXPECT_EQ(ZoneDistance(first, Zone(0)), 3);
    EXPECT_EQ(FindZoneByNumber(first->fNumber), first);
}

// River pieces as the map keeps them: joining pieces 11-26 (27-42 the same), end pieces 43-58.
struct RiverCase {
    const char* what;
    std::vector<std::pair<int, int>> pieces;   // (column, picture code) along row 20
    int start;                                  // column of the tile asked about
    int mouthColumn;                            // -1 when no mouth is found
    uint8_t blocked;
};

TEST_F(OceanTest, RiverWalks)
{
    // Code 17 joins sides 1 and 4 (east and west); 43 is an end piece.
    const RiverCase kCases[] = {
        {"west through own land to the sea", {{60, 17}, {61, 17}, {62, 17}}, 62, 59, 0},
        {"second picture set reads the same", {{60, 33}, {61, 33}, {62, 33}}, 62, 59, 0},
        {"a gap ends the walk", {{61, 17}, {62, 17}}, 62, -1, 0xFF},
        {"walk by side 0 crosses foreign land to the sea", {{64, 17}, {65, 17}, {66, 17}, {67, 17}, {68, 17}, {69, 17}},
         64, 70, 1},
        {"side 0 ends inland, side 1 reaches the sea in own land", {{60, 17}, {61, 17}, {62, 17}, {63, 43}}, 62, 59, 0},
        {"an end piece is no route", {{62, 43}}, 62, -1, 0xFF},
        {"no river", {}, 62, -1, 0xFF},
    };
    for (const RiverCase& c : kCases) {
        for (int column = 60; column < 70; ++column) Tile(20, column).fPiece = 0;
        for (auto [column, code] : c.pieces) Tile(20, column).fPiece = uint8_t(code);
        const int tile = 20 * kMapColumns + c.start;
        EXPECT_EQ(RiverMouth(tile), c.mouthColumn < 0 ? -1 : 20 * kMapColumns + c.mouthColumn) << c.what;
        EXPECT_EQ(IsRiverRouteBlocked(tile), c.blocked) << c.what;
    }
}

TEST_F(OceanTest, NamePatternsByShape)
{
    gSeaNamingHooks.fNameDraw = [] { return 2; };
    for (int z = 0; z < 4; ++z) Zone(z)->fCoastalProvinces = {0};
    // Zone 1 has two neighbours that do not touch: shape 2; zone 0 one neighbour: shape 1; zone 3
    // no neighbour but a coast: shape 0.
    Zone(0)->ChooseNamePattern();
    Zone(1)->ChooseNamePattern();
    Zone(3)->ChooseNamePattern();
    EXPECT_EQ(Zone(0)->fNamePattern, 4 + 2);
    EXPECT_EQ(Zone(1)->fNamePattern, 8 + 2);
    EXPECT_EQ(Zone(3)->fNamePattern, 0 + 2);
    // Two neighbours that border each other read as one: shape 1. No coast: open ocean, shape 4.
    TZone* z = Zone(2);
    z->fNamePattern = -1;
    z->fNeighbours = {Zone(0), Zone(1)};
    z->ChooseNamePattern();
    EXPECT_EQ(z->fNamePattern, 4 + 2);
    Zone(0)->fNamePattern = -1;
    Zone(0)->fCoastalProvinces.clear();
    Zone(0)->ChooseNamePattern();
    EXPECT_EQ(Zone(0)->fNamePattern, 16 + 2);
    // Chosen once: a second call keeps it.
    gSeaNamingHooks.fNameDraw = [] { return 1; };
    Zone(0)->ChooseNamePattern();
    EXPECT_EQ(Zone(0)->fNamePattern, 18);
}

// Named with the patterns drawn again (a network game's countries being made): the open-sea zones draw theirs anew,
// each shape counting its open-sea neighbours alone, as when the world was made before any capital had its port;
// a port keeps its pattern. Named as a game alone names them, every pattern is kept.
TEST_F(OceanTest, PatternsDrawnAgainCountTheOpenSeaAloneAndPortsKeepTheirs)
{
    gSeaNamingHooks.fNameDraw = [] { return 2; };
    for (int z = 0; z < 4; ++z) Zone(z)->fCoastalProvinces = {0};
    const int capital = 30 * kMapColumns + 60;
    fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    gSeaNamingHooks.fPortNameDraw = [](int) { return 1; };
    CreatePortZone(capital);
    TPortZone* port = FindPortZoneByTile(capital);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(Zone(2)->fNeighbours.size(), 2u); // the open sea it borders, and the port
    for (int z = 0; z < 4; ++z) Zone(z)->fNamePattern = 0;
    NameAllZones();
    for (int z = 0; z < 4; ++z) EXPECT_EQ(Zone(z)->fNamePattern, 0) << z;
    NameAllZones(true);
    // Zone 2: one open-sea neighbour (shape 1), though the port makes two; zone 1 two apart (shape 2).
    EXPECT_EQ(Zone(2)->fNamePattern, 4 + 2);
    EXPECT_EQ(Zone(1)->fNamePattern, 8 + 2);
    EXPECT_EQ(port->fNamePattern, 20 + 1);
    // Counted with the port, as a zone chosen for the first time counts: two neighbours apart.
    Zone(2)->fNamePattern = -1;
    Zone(2)->ChooseNamePattern();
    EXPECT_EQ(Zone(2)->fNamePattern, 8 + 2);
}

TEST_F(OceanTest, NamingNeverUsesAProvinceTwice)
{
    fWorld.fSim.fStringLists[kListZoneNamePatterns] = std::vector<std::string>(24, "Sea of [1]");
    gSeaNamingHooks.fMakeNameForLanguage = [](std::string& out) { out = "Open"; };
    // Every zone touches province 0 only: one zone gets its name, the others a generated one.
    for (int z = 0; z < 4; ++z) Zone(z)->fCoastalProvinces = {0};
    NameAllZones();
    int named = 0;
    for (int z = 0; z < 4; ++z) {
        named += Zone(z)->fName == "Sea of Westmark";
        EXPECT_TRUE(Zone(z)->fName == "Sea of Westmark" || Zone(z)->fName == "Sea of Open") << Zone(z)->fName;
        EXPECT_GE(Zone(z)->fNamePattern, 0);
    }
    EXPECT_EQ(named, 1);
}

// A zone's name inside a sentence takes the article its pattern's in-text form gives it ("the Sea of Azov",
// "Lake Riga"); a name its pattern did not make, or a zone without pattern, reads as it is but for a leading
// "The".
TEST_F(OceanTest, AZonesNameInASentenceTakesItsPatternsArticle)
{
    std::vector<std::string> patterns(24, "Sea of [1]");
    patterns[0] = "Lake [1]";
    patterns[12] = "[1] Sea";
    std::vector<std::string> inText(24, "the Sea of [1]");
    inText[0] = "Lake [1]";
    inText[12] = "the [1] Sea";
    patterns.insert(patterns.end(), inText.begin(), inText.end());
    fWorld.fSim.fStringLists[kListZoneNamePatterns] = patterns;
    struct Case {
        int16_t fPattern;
        const char* fName;
        const char* fInText;
    };
    const Case kCases[] = {
        {0, "Lake Riga", "Lake Riga"},
        {2, "Sea of Azov", "the Sea of Azov"},
        {12, "Java Sea", "the Java Sea"},
        {2, "Mare Nostrum", "Mare Nostrum"},
        {-1, "Sea of Azov", "Sea of Azov"},
        {2, "Sea of ", "Sea of "},
        // A name given whole with its article (a scenario's) takes it in lower case inside a sentence.
        {-1, "The Northern Reach", "the Northern Reach"},
        {2, "The Narrows", "the Narrows"},
        {-1, "Theban Sea", "Theban Sea"},
    };
    for (const Case& c : kCases) {
        Zone(0)->fNamePattern = c.fPattern;
        Zone(0)->fName = c.fName;
        std::string out;
        Zone(0)->GetNameInText(out);
        EXPECT_EQ(out, c.fInText) << c.fName;
        Zone(0)->GetName(out);
        EXPECT_EQ(out, c.fName) << "the name itself is left alone";
    }
}

TEST_F(OceanTest, HistoricalNamesGoRoundTheListOnce)
{
    std::vector<std::string> names;
    for (int i = 0; i < kHistoricalSeaNameCount; ++i) names.push_back("H" + std::to_string(i));
    fWorld.fSim.fStringLists[kListHistoricalSeaNames] = names;
    gSeaNamingHooks.fUseHistoricalNames = [] { return true; };
    for (int z = 0; z < 4; ++z) Zone(z)->fCoastalProvinces.clear();
    // The first 37 names are all different: the step is prime to the list's length.
    std::set<std::string> seen;
    NameAllZones();   // starts the walk through the list
    for (int z = 0; z < 4; ++z) seen.insert(Zone(z)->fName);
    for (int k = 4; k < kHistoricalSeaNameCount; ++k) {
        Zone(0)->NameZone(nullptr, nullptr);
        EXPECT_TRUE(seen.insert(Zone(0)->fName).second) << Zone(0)->fName;
    }
    EXPECT_EQ(seen.size(), size_t(kHistoricalSeaNameCount));
}

TEST_F(OceanTest, ReachMarks)
{
    Zone(0)->MarkReachable(0, true);
    EXPECT_EQ(Zone(0)->fReach, 1);
    EXPECT_EQ(Zone(1)->fReach, 0);
    EXPECT_EQ(fWorld.fMap.fProvinces[0].fReachable, 0);
    ClearZoneMarks();
    Zone(2)->MarkReachable(1, true);
    EXPECT_EQ(Zone(2)->fReach, 2);
    EXPECT_EQ(Zone(1)->fReach, 1);
    EXPECT_EQ(Zone(0)->fReach, 0);
    EXPECT_EQ(fWorld.fMap.fProvinces[0].fReachable, 1);
    EXPECT_TRUE(Zone(1)->CanEnter(nullptr));
    EXPECT_FALSE(Zone(0)->CanEnter(nullptr));
    ClearZoneMarks();
    EXPECT_EQ(Zone(2)->fReach, 0);
    EXPECT_EQ(fWorld.fMap.fProvinces[0].fReachable, 0);
}

TEST_F(OceanTest, BestNeighbourIsNeverSomeoneElsesPort)
{
    const int capital = 30 * kMapColumns + 69;   // eastmost land column, country 1, next to zone 3
    fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    CreatePortZone(capital);
    TPortZone* port = FindPortZoneByTile(capital);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(Zone(3)->fNeighbours, std::vector<TZone*>{port});
    EXPECT_EQ(Zone(3)->FindBestNeighbour(0), nullptr);
    EXPECT_EQ(Zone(3)->FindBestNeighbour(1), port);
    EXPECT_EQ(Zone(1)->FindBestNeighbour(0), Zone(0));
}

TEST_F(OceanTest, SavedFormRoundTrips)
{
    fWorld.fSim.fStringLists[kListZoneNamePatterns] = std::vector<std::string>(24, "Gulf of [1]");
    for (int capital : {30 * kMapColumns + 60, 10 * kMapColumns + 69}) {
        fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
        CreatePortZone(capital);
    }
    NameAllZones();
    fOcean->SetSegmentCount(2);
    fOcean->fSegments[0] = ZoneSegment{40, 0, 41, 60};
    fOcean->fSegments[1] = ZoneSegment{80, 3, 82, 9};
    const std::vector<uint8_t> bytes = WriteBytes(*fOcean);
    std::vector<int> portsBefore;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p)) portsBefore.push_back(p->fPortTile);

    // Reading replaces every zone of the ocean, the port zones included.
    TOcean& read = *fOcean;
    bool all = false;
    ASSERT_TRUE(ReadBytes(read, bytes, 62, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(WriteBytes(read), bytes);
    std::vector<int> portsAfter;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p)) portsAfter.push_back(p->fPortTile);
    EXPECT_EQ(portsAfter, portsBefore);
    EXPECT_EQ(read.GetZoneCount(), 4);
    EXPECT_EQ(read.fSegments[1], (ZoneSegment{80, 3, 82, 9}));
    // Neighbours and coasts are rebuilt, and the counter passes every number read.
    EXPECT_EQ(read.GetZone(0)->fNeighbours, std::vector<TZone*>{read.GetZone(1)});
    EXPECT_TRUE(read.GetZone(2)->HasAdjacentProvince(0));
    EXPECT_EQ(FirstPortZone()->fNeighbours.size(), 1u);
    int largest = 0;
    for (TZone* z = gZoneList; z; z = z->fNext) largest = std::max<int>(largest, z->fNumber);
    EXPECT_GT(gZoneCounter, largest);
    EXPECT_EQ(ZoneDistance(read.GetZone(0), read.GetZone(2)), 2);
}

TEST_F(OceanTest, DamagedSavedFormsAreRefused)
{
    const std::vector<uint8_t> good = WriteBytes(*fOcean);
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"negative zone count", {0xFF, 0xFF}});
    cases.push_back({"zone count past the codes", {0x00, 0x10}});
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))});
    auto badPorts = good;
    badPorts[badPorts.size() - 4] = 0xFF;   // port count (segment count follows as 0)
    badPorts[badPorts.size() - 3] = 0x7F;
    cases.push_back({"port count past the limit", badPorts});
    cases.push_back({"empty", {}});
    for (const Damage& d : cases) {
        TOcean& read = *fOcean;
        EXPECT_FALSE(ReadBytes(read, d.bytes, 62)) << d.what;
        EXPECT_EQ(read.GetZoneCount(), 0) << d.what;
        EXPECT_EQ(gZoneList, nullptr) << d.what;
    }
}

// A zone of a file from version 12 or before carried two lists, rebuilt on reading, and no number: the lists
// are passed over whole and the zone is numbered as it is read; a list of a damaged length is refused.
TEST_F(OceanTest, AnOlderFilesZonePassesOverTheListsItCarried)
{
    auto olderZone = [](int16_t firstListLength) {
        std::vector<uint8_t> block;
        THandleStream s;
        s.Init(&block, 64);
        s.WriteString("Old Sea");
        s.WriteShort(3);        // name pattern
        s.WriteLong(1234);      // label origin
        s.WriteShort(kFirstZoneCode + 5);
        s.WriteShort(-1);       // marker tile
        s.WriteShort(firstListLength);
        for (int i = 0; i < std::max<int>(firstListLength, 0); ++i) s.WriteLong(70000 + i);
        s.WriteShort(1);
        s.WriteLong(9);
        block.resize(size_t(s.GetPosition()));
        return block;
    };
    TZone zone;
    const int32_t counter = gZoneCounter; // the next number, which the zone read takes
    bool all = false;
    ASSERT_TRUE(ReadBytes(zone, olderZone(2), 12, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(zone.fName, "Old Sea");
    EXPECT_EQ(zone.fLabelOrigin, 1234);
    EXPECT_EQ(zone.fCode, kFirstZoneCode + 5);
    EXPECT_EQ(zone.fNumber, counter);
    for (int16_t damaged : {int16_t(-1), int16_t(1025)}) {
        TZone broken;
        EXPECT_FALSE(ReadBytes(broken, olderZone(damaged), 12)) << damaged;
    }
}

// The navy's ships as the zones see them.
std::vector<ZoneShipView> sShips;
void ForEachFakeShip(void (*visit)(const ZoneShipView&, void*), void* context)
{
    for (const ZoneShipView& ship : sShips) visit(ship, context);
}

TEST_F(OceanTest, NavalMarkersFollowTheShips)
{
    gNavalHooks.fForEachShip = &ForEachFakeShip;
    gMapPictureShown = true;
    fWorld.fSim.fCurrentPower = 0;
    static int fakeTaskForce = 0;
    const auto* taskForce = reinterpret_cast<const TTaskForce*>(&fakeTaskForce);
    sShips = {
        {0, Zone(2), nullptr, 0, false, 0},         // a free ship of the local power
        {1, Zone(2), taskForce, 0, false, 3},       // a blockading task force of power 1
        {1, Zone(0), nullptr, 1, false, 0},         // a held ship of power 1 out at sea
    };
    UpdateNavalMarkers();
    EXPECT_EQ(Zone(2)->fPresence, 0b11);
    EXPECT_EQ(Zone(0)->fPresence, 0b10);
    EXPECT_TRUE(Zone(2)->HasFreeShipsOf(0, false));
    EXPECT_TRUE(Zone(2)->HasFreeShipsOf(-1, false));   // -1: the local power
    EXPECT_FALSE(Zone(2)->HasFreeShipsOf(1, true));    // its ship sails in a task force
    EXPECT_FALSE(Zone(0)->HasFreeShipsOf(1, false));   // held
    EXPECT_TRUE(Zone(0)->HasFreeShipsOf(1, true));
    // The local power sees zone 2 (its own coast): its fleet marker shows, power 1's fleet is marked.
    EXPECT_EQ(Tile(Zone(2)->fMarkerTile / kMapColumns, Zone(2)->fMarkerTile % kMapColumns).fZoneMarker,
              kMarkerOpenSea);
    const int near = Zone(2)->GetNearLabelTile();
    ASSERT_GE(near, 0);
    int foreignMarkers = 0;
    for (const TileRec& t : fWorld.fMap.fTiles) foreignMarkers += t.fZoneMarker == kMarkerFirstFleet + 1;
    EXPECT_EQ(foreignMarkers, 1);
    // Zone 0 is out of sight of power 0: no marker for power 1's ship there.
    EXPECT_LT(Tile(Zone(0)->fMarkerTile / kMapColumns, Zone(0)->fMarkerTile % kMapColumns).fZoneMarker, 0);
    // A blockade holds against others only when its owner is at war with them.
    EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 1));
    EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 0));
    // The ships leave: the markers go with the next rebuild.
    sShips.clear();
    UpdateNavalMarkers();
    EXPECT_EQ(Zone(2)->fPresence, 0);
    foreignMarkers = 0;
    for (const TileRec& t : fWorld.fMap.fTiles) foreignMarkers += t.fZoneMarker == kMarkerFirstFleet + 1;
    EXPECT_EQ(foreignMarkers, 0);
    EXPECT_LT(Tile(Zone(2)->fMarkerTile / kMapColumns, Zone(2)->fMarkerTile % kMapColumns).fZoneMarker, 0);
    gMapPictureShown = false;
}

int OwnerOfFakeTaskForce(const TTaskForce* taskForce)
{
    return *reinterpret_cast<const int*>(taskForce);
}

// A war declared this turn makes nobody hostile at sea yet: ports, entries and blockades wait for
// the next turn. The fleets' choice of a busy neighbour counts the new war at once.
TEST_F(OceanTest, AWarDeclaredThisTurnIsNotYetHostileAtSea)
{
    for (int c : {0, 1}) {
        gCountries[c] = new TCountry;
        gCountries[c]->Init(c);
    }
    const int capital = 30 * kMapColumns + 60; // westmost land column, country 0, next to zone 2
    fWorld.fMap.fTiles[size_t(capital)].fFlags = kTileNationalCapital;
    CreatePortZone(capital);
    TPortZone* port = FindPortZoneByTile(capital);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->GetOwner(), 0);
    port->fReach = 1;

    gNavalHooks.fForEachShip = &ForEachFakeShip;
    gNavalHooks.fTaskForceOwner = &OwnerOfFakeTaskForce;
    static int raider = 1; // a task force of power 1
    const auto* taskForce = reinterpret_cast<const TTaskForce*>(&raider);
    sShips = {{1, Zone(2), taskForce, 0, false, 3}}; // blockading zone 2
    UpdateNavalMarkers();
    ASSERT_EQ(Zone(2)->fPresence, 0b10);
    EXPECT_EQ(Zone(1)->FindBestNeighbour(0), Zone(0)); // in peace the first neighbour

    fWorld.fSim.fTurn = 12;
    TDiplomacyMgr& d = fWorld.fDiplomacy;
    d.fTreatyState[0][1] = d.fTreatyState[1][0] = kTreatyWar;
    d.fTreatyTurn[0][1] = d.fTreatyTurn[1][0] = 12;
    EXPECT_FALSE(port->IsHostileTo(1));
    EXPECT_FALSE(port->CanEnter(taskForce));
    EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 0));
    EXPECT_EQ(Zone(1)->FindBestNeighbour(0), Zone(2)); // the fleet of the new enemy draws it

    fWorld.fSim.fTurn = 13;
    EXPECT_TRUE(port->IsHostileTo(1));
    EXPECT_TRUE(port->CanEnter(taskForce));
    EXPECT_TRUE(IsZoneBlockadedAgainst(Zone(2), 0));
    EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 1)); // its own blockade
    {
        // A run of questions answered from one walk over the ships gives the same answers.
        const TBlockadeScope blockades;
        const TBlockadeScope nested;
        EXPECT_TRUE(IsZoneBlockadedAgainst(Zone(2), 0));
        EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 1));
        EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(1), 0));
    }
    sShips.clear();
    EXPECT_FALSE(IsZoneBlockadedAgainst(Zone(2), 0)) << "the ships are walked again once the scope is gone";
}

TEST_F(OceanTest, DistancesMatchTheSpreadOfReach)
{
    // The distance search and the task forces' spread of reach mark the zones alike.
    auto* extra = new TZone;
    extra->AddNeighbourZone(Zone(3));
    Zone(3)->AddNeighbourZone(extra);
    for (int from = 0; from < 4; ++from) {
        Zone(from)->SpreadDistance(-1);
        std::vector<int16_t> spread;
        for (TZone* z = gZoneList; z; z = z->fNext) spread.push_back(z->fReach);
        (new TZone)->Free();   // drop the cache so the search runs
        (void)ZoneDistance(Zone(from), extra);
        std::vector<int16_t> searched;
        for (TZone* z = gZoneList; z; z = z->fNext) searched.push_back(z->fReach);
        EXPECT_EQ(searched, spread) << from;
    }
    extra->Free();
}

// Task forces as the fleet orders see them: one selected, freed when the selection is dropped.
int sFreedTaskForces = 0;
int sFormedTaskForces = 0;

TEST_F(OceanTest, DroppingTheSelectionFreesTheTaskForce)
{
    static int fake = 0;
    auto* taskForce = reinterpret_cast<TTaskForce*>(&fake);
    gNavalHooks.fForEachShip = &ForEachFakeShip;
    gNavalHooks.fFormTaskForce = [](TZone*, int) {
        ++sFormedTaskForces;
        return reinterpret_cast<TTaskForce*>(&fake);
    };
    gNavalHooks.fTaskForceZone = [](const TTaskForce*) { return gOcean->GetZone(2); };
    gNavalHooks.fFreeTaskForce = [](TTaskForce*) { ++sFreedTaskForces; };
    fWorld.fSim.fCurrentPower = 0;
    sShips = {{0, Zone(2), nullptr, 0, false, 0}};
    UpdateNavalMarkers();
    EXPECT_EQ(fOcean->SelectZone(Zone(2)), taskForce);
    EXPECT_EQ(sFormedTaskForces, 1);
    EXPECT_EQ(fOcean->SelectZone(nullptr), nullptr);
    EXPECT_EQ(sFreedTaskForces, 1);
    EXPECT_EQ(fOcean->fSelectedTaskForce, nullptr);
    // Without ships of the local power nothing is formed.
    sShips.clear();
    UpdateNavalMarkers();
    EXPECT_EQ(fOcean->SelectZone(Zone(2)), nullptr);
    EXPECT_EQ(sFormedTaskForces, 1);
}

TEST_F(OceanTest, ZoneNumberLookups)
{
    EXPECT_EQ(GetZoneNumber(nullptr), -1);
    EXPECT_EQ(FindZoneByNumber(-1), nullptr);
    EXPECT_EQ(FindZoneByNumber(GetZoneNumber(Zone(2))), Zone(2));
    EXPECT_EQ(FindZoneByNumber(999), nullptr);
    // The countries' lookups by number.
    EXPECT_EQ(GetFirstNeighbourZone(GetZoneNumber(Zone(0))), GetZoneNumber(Zone(1)));
    EXPECT_EQ(GetFirstNeighbourZone(GetZoneNumber(Zone(3))), -1);
    EXPECT_EQ(FindCapitalPortZone(0), -1);
}

} // namespace
