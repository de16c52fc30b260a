// A random world and a new game's countries as the game makes them: the map set-up drawing on from the
// map maker's generator stage after stage, river and coast pieces through the piece-art choice, sea
// zones named when the ocean is made and again once the provinces have names, a generated name for an
// empty seed text, historical names that stay, and a network game's seas named alike on every machine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RandomWorldFixture.h"
#include "world/countries/UCountry.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/PlaceNames.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace {

using worldtest::FixedClock;

using RandomWorldSequenceTest = worldtest::RandomWorldFixture;

// The map set-up follows the map maker on one generator: resources from where the maker left it, then
// the provinces' capitals, the coal and iron, and (the ocean step drawing nothing from it) the tile art.
// Done here stage by stage on a second copy of the maker's world, the tiles come out the same.
TEST_F(RandomWorldSequenceTest, TheSetUpDrawsOnFromTheMakersGeneratorStageByStage)
{
    for (const char* seed : {"Talvorensia", "Sequence @^>R"}) {
        Make(seed);
        TMapMgr copy;
        copy.Reset();
        copy.fMapName = seed;
        TMapMaker maker;
        ASSERT_TRUE(maker.GenerateMap(copy, seed));
        SeededRandom draws(gMapSeed.GetState());
        // Before any draw: the first land tile in index order takes its resource from the first draws.
        int first = 0;
        while (copy.fTiles[size_t(first)].fTerrain == kSeaTerrain) ++first;
        for (int i = 0; i < kNumTiles; ++i) {
            PlaceResources(copy, i, draws);
            copy.fTiles[size_t(i)].fFirstOwner = copy.fTiles[size_t(i)].fOwner;
        }
        if (copy.fTiles[size_t(first)].fTerrain == 1) {
            EXPECT_EQ(fMap.fTiles[size_t(first)].fResource[0], 2) << seed; // timber, no draw
        }
        BuildProvinceRecords(copy, draws);
        EnsureCoalAndIron(copy, draws);
        for (int i = 0; i < kNumTiles; ++i) {
            ChooseTileArt(copy, i, draws);
            ComputeEdgeMasks(copy, i, 0);
        }
        for (int i = 0; i < kNumTiles; ++i) {
            const TileRec& a = fMap.fTiles[size_t(i)];
            const TileRec& b = copy.fTiles[size_t(i)];
            ASSERT_EQ(a.fTerrain, b.fTerrain) << seed << " tile " << i;
            ASSERT_EQ(int(a.fResource[0]), int(b.fResource[0]))
                << seed << " tile " << i << " terrain " << int(a.fTerrain);
            ASSERT_EQ(int(a.fResource[1]), int(b.fResource[1])) << seed << " tile " << i;
            ASSERT_EQ(a.fFlags, b.fFlags) << seed << " tile " << i;
            ASSERT_EQ(a.fPiece, b.fPiece) << seed << " tile " << i;
            ASSERT_EQ(a.fArtVariant, b.fArtVariant) << seed << " tile " << i;
            ASSERT_EQ(a.fReliefMask, b.fReliefMask) << seed << " tile " << i;
            ASSERT_EQ(a.fSameClassLinks, b.fSameClassLinks) << seed << " tile " << i;
        }
        for (int p = 0; p < kNumProvinces; ++p)
            ASSERT_EQ(fMap.fProvinces[size_t(p)].fCapitalTile, copy.fProvinces[size_t(p)].fCapitalTile) << p;
        EXPECT_EQ(fMap.fSpecialSeaTile, copy.fSpecialSeaTile);
    }
}

// River and coast pieces go through the piece-art choice: springs 43-50 on land, mouths 51-58 at sea,
// joining pieces 11-26, with the alternate pictures the coins pick.
TEST_F(RandomWorldSequenceTest, RiverPiecesAreTheArtChoicesPictures)
{
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        Make("Rivers " + std::to_string(i) + " @^>R");
        for (const TileRec& t : fMap.fTiles) {
            if (t.fPiece == 0) continue;
            seen.insert(t.fPiece);
            if (t.fTerrain == kSeaTerrain) {
                EXPECT_GE(t.fPiece, 51);
                EXPECT_LE(t.fPiece, 58);
            } else {
                EXPECT_TRUE((t.fPiece >= 11 && t.fPiece <= 26) || (t.fPiece >= 43 && t.fPiece <= 50))
                    << int(t.fPiece);
            }
        }
    }
    // Pieces with two pictures show both: the second of each pair is only ever drawn by a coin.
    for (int alternate : {14, 16, 24, 45, 49, 57, 53}) EXPECT_TRUE(seen.count(alternate)) << alternate;
}

// The ocean step names the zones before the provinces have names; the making of the countries names
// them again. The second naming draws no pattern (each zone keeps the one it chose), so the first zone
// in list order takes the coastal province that the first draw of the map name's seed picks.
TEST_F(RandomWorldSequenceTest, ZonesAreNamedAgainOnceTheProvincesHaveNames)
{
    Make("Talvorensia");
    const TZone* head = gZoneList;
    ASSERT_NE(head, nullptr);
    ASSERT_FALSE(head->fCoastalProvinces.empty());
    SeededRandom names(uint32_t(HashSeedText("Talvorensia")));
    const int pick = names.Next() % int(head->fCoastalProvinces.size());
    std::string province;
    fMap.GetProvinceName(head->fCoastalProvinces[size_t(pick)], province);
    ASSERT_FALSE(province.empty());
    EXPECT_EQ(head->fName, province); // without a language's patterns the name is the base name
    for (const TZone* z = gZoneList; z; z = z->fNext) EXPECT_FALSE(z->fName.empty());
}

// --- A new game's world and countries ------------------------------------------------------------------

class NewWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        SetOffensiveWords({});
        gPlaceNameContext = PlaceNameContext{};
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->CreateWorldManagers(true);
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gPlaceNameContext = PlaceNameContext{};
        SetSeedClock(nullptr);
        // The world's naming the map maker installed goes with it: a test after this one names countries
        // without it.
        InstallPlaceNameHooks(TPlaceNameHooks{});
        gSeaNamingHooks = TSeaNamingHooks{};
    }
};

TEST_F(NewWorldTest, AnEmptySeedTextMakesTheWorldOfAGeneratedName)
{
    ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, "", false));
    const std::string name = gMapMgr->fMapName;
    EXPECT_FALSE(name.empty());
    const std::vector<TileRec> tiles = gMapMgr->fTiles;
    FreeRunningGame();
    // It is the world that name makes as a seed text.
    TMapMgr map;
    std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, name);
    ASSERT_TRUE(ocean);
    EXPECT_TRUE(map.fTiles == tiles);
    ocean.reset();
    gOcean = nullptr;
    gMapMgr = nullptr;
}

// A network game's host may make its world before its person picks historical names on the set-up screen, the
// joining machines make it under the game's choice: once the countries are made every machine holds each sea under
// one pattern and one name. A game alone keeps the patterns its world was made with. (The host's seas kept the
// patterns of the naming its world was made under: "Okhotsk Basin" there was "Sea of Okhotsk" elsewhere.)
TEST_F(NewWorldTest, ANetworkGamesSeasAreAlikeWhateverNamingItsHostMadeTheWorldUnder)
{
    const auto seas = [](int16_t role, uint8_t madeHistorical) {
        FreeRunningGame();
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->CreateWorldManagers(true);
        gSimMgr->fHistoricalNames = madeHistorical;
        EXPECT_TRUE(gSimMgr->CreateRandomWorld(true, "Quillon Reach", false));
        gSimMgr->fHistoricalNames = 1; // the game's choice
        gSimMgr->fNetworkRole = role;
        gSimMgr->CreateCountries(true);
        gSimMgr->fNetworkRole = 0;
        std::vector<std::pair<int, std::string>> named;
        for (const TZone* z = gZoneList; z; z = z->fNext)
            if (!z->IsPortZone()) named.emplace_back(z->fNamePattern, z->fName);
        return named;
    };
    const auto host = seas(1, 0);
    ASSERT_GT(host.size(), 20u);
    EXPECT_EQ(seas(2, 1), host);
    EXPECT_NE(seas(0, 0), seas(0, 1));
}

TEST_F(NewWorldTest, HistoricalNamesStayWhenTheCountriesAreMade)
{
    TSimMgr& sim = *gSimMgr;
    std::vector<std::string> countries;
    // As the data set gives them: each name after the letter of its grammatical class.
    for (int c = 0; c < kNumCountries; ++c) countries.push_back("mRealm" + std::string(1, char('A' + c)));
    sim.fStringLists[kListCountryNames] = countries;
    sim.fStringLists[kListHistoricalProvinceNames + 3] = {
        "", "Harbour", "Upland", "Marsh", "Vale", "Heath", "Ford", "Moor", "Strand", "Weald", "Fen"};
    sim.fHistoricalNames = 1;
    ASSERT_TRUE(sim.CreateRandomWorld(true, "Historical", false));
    sim.CreateCountries(true);
    for (int c = 0; c < kNumCountries; ++c) {
        std::string stored;
        sim.CopyStoredCountryName(stored, c);
        EXPECT_EQ(stored, countries[size_t(c)]) << c;
        ASSERT_NE(gCountries[c], nullptr);
        EXPECT_EQ(gCountries[c]->fName, countries[size_t(c)]) << c;
    }
    // Power 3's provinces take its historical list in province order.
    std::vector<std::string> names;
    for (int p = 0; p < kNumProvinces; ++p)
        if (gMapMgr->fProvinces[size_t(p)].fOwner == 3 && gMapMgr->fProvinces[size_t(p)].fTiles[0] != -1)
            names.push_back(gMapMgr->fProvinces[size_t(p)].fName);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Harbour");
    EXPECT_EQ(names[1], "Upland");
}

} // namespace
