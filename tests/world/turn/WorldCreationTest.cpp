// The making of a game's countries and what the turn asks of the map: the personalities the map
// chooses for the computer powers, the last steps of a new game's creation (relations, invention
// turns, province names, the news of a new world), the proxy power's relation, province values and
// the phases that recompute them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ResMod.h"
#include "platform/McAppStream.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "tests/support/GameFixture.h"
#include "world/map/ProvinceValues.h"
#include "world/text/PlaceNames.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"

namespace {

// Continents of the small map: powers 0 and 1 share one, power 2 shares one with minor 7 only,
// powers 3-6 are alone, and the other minors share one of their own.
int ContinentOf(int country)
{
    if (country <= 1) return 0;
    if (country == 2 || country == 7) return 1;
    if (country <= 6) return country;
    return 9;
}

void SetContinents(TMapMgr& map)
{
    for (int c = 0; c < kNumCountries; ++c) map.fProvinces[size_t(c)].fLandGroup = int8_t(ContinentOf(c));
}

class TContinentsMaker : public gametest::TSmallWorldMaker {
public:
    bool GenerateMap(TMapMgr& map, const std::string& name, std::string* error) override
    {
        TSmallWorldMaker::GenerateMap(map, name, error);
        SetContinents(map);
        return true;
    }
};

std::unique_ptr<TWorldMapMaker> MakeContinentsMaker()
{
    return std::make_unique<TContinentsMaker>();
}

uint32_t FixedClock()
{
    return 0x1815;
}

TEST(PersonalityRowsTest, TheMapHandsOutTheColumnsByIsolation)
{
    TMapMgr map;
    gametest::BuildSmallMap(map);
    SetContinents(map);
    // Isolation: powers 0 and 1 share a continent (0), 2 has only a minor beside it (1), 3-6 are alone (2).
    const struct {
        std::array<int16_t, 7> kinds;
        std::array<int16_t, 7> rows;
    } kCases[] = {
        // Columns 1, 5, 4, 6, 2, 3, 3 in turn: 1 prefers the lonely, 5 and 4 a minor's company, the rest
        // company.
        {{2, 2, 2, 2, 2, 2, 2}, {6, 2, 5, 1, 4, 3, 3}},
        {{1, 2, 2, 2, 2, 2, 2}, {3, 6, 5, 1, 4, 2, 3}},
        // Three computer powers get only 1, 5 and 4; people's powers (kinds 1, 3, 4) always 3.
        {{1, 3, 4, 1, 2, 2, 2}, {3, 3, 3, 3, 1, 5, 4}},
        {{2, 2, 1, 1, 1, 1, 1}, {1, 5, 3, 3, 3, 3, 3}},
    };
    for (const auto& c : kCases) EXPECT_EQ(ChoosePersonalityRows(map, c.kinds), c.rows);
}

// A new game on the small map, made as phase 3 makes it, with a fixed clock for the seeds.
class WorldCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSeedClock(&FixedClock);
        gTurnEngineHooks.fMakeRandomMap = &MakeContinentsMaker;
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->CreateWorldManagers(true);
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        SetSeedClock(nullptr);
        InstallPlaceNameHooks(TPlaceNameHooks{});
        gLoadingSavedGame = 0;
    }
    void MakeWorld()
    {
        ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, "small", false));
        gSimMgr->CreateCountries(true);
    }
};

TEST_F(WorldCreationTest, EachPowerTakesThePersonalitiesOfTheColumnTheMapChose)
{
    MakeWorld();
    const StartBlockRec defaults = DefaultStartBlock();
    const std::array<int16_t, 7> rows = {3, 6, 5, 1, 4, 2, 3}; // the default block: a person plays power 0
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const size_t row = size_t(rows[size_t(p)]);
        EXPECT_EQ(gSimMgr->fStartBlock.fInterior[size_t(p)], defaults.fInterior[row]) << p;
        EXPECT_EQ(gSimMgr->fStartBlock.fForeign[size_t(p)], defaults.fForeign[row]) << p;
        EXPECT_EQ(gSimMgr->fStartBlock.fDefence[size_t(p)], defaults.fDefence[row]) << p;
    }
    EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind, defaults.fPlayerKind);
}

TEST_F(WorldCreationTest, ANewWorldGetsInventionTurnsProvinceNamesAndItsNews)
{
    MakeWorld();
    // The invention turns come from the clock (no network game): the same clock, the same turns.
    TTechMgr expected;
    expected.RandomizeInventionYearsFrom(FixedClock());
    EXPECT_EQ(gTechMgr->fInventionTurn, expected.fInventionTurn);
    EXPECT_NE(gTechMgr->fInventionTurn, TTechMgr{}.fInventionTurn);
    // Every province with land has been named (the maker's names replaced).
    for (int c = 0; c < kNumCountries; ++c) {
        EXPECT_FALSE(gMapMgr->fProvinces[size_t(c)].fName.empty()) << c;
        EXPECT_NE(gMapMgr->fProvinces[size_t(c)].fName, "Province " + std::to_string(c));
    }
    // Stories 1 and 2 for everybody.
    const std::vector<NewsEventRec>& events = gNewsMgr->fEvents;
    for (int16_t story : {1, 2}) {
        const NewsEventRec wanted{kNewsStoryEvent, kNewsForEverybody, story};
        EXPECT_NE(std::find(events.begin(), events.end(), wanted), events.end()) << story;
    }
}

// What the province naming asks of the name generator, in order.
std::vector<std::string> sNaming;

TEST_F(WorldCreationTest, ProvincesAreNamedInOrderBetweenTheTwoSeedings)
{
    TPlaceNameHooks generator;
    generator.fSeedFromMapName = [](const std::string& name) { sNaming.push_back("seed " + name); };
    generator.fSeedFromClock = [] { sNaming.push_back("clock"); };
    generator.fMakeProvinceName = [](std::string& out, int country) {
        sNaming.push_back("province " + std::to_string(country));
        out = "Named " + std::to_string(country);
    };
    InstallPlaceNameHooks(generator);
    sNaming.clear();
    TMapMgr map;
    gametest::BuildSmallMap(map);
    map.fMapName = "Talvo";
    map.fProvinces[3].fOwner = 5; // named in its owner's style
    NameAllProvinces(map);
    std::vector<std::string> expected = {"seed Talvo", "province -1"};
    for (int c = 0; c < kNumCountries; ++c) expected.push_back("province " + std::to_string(c == 3 ? 5 : c));
    expected.push_back("clock");
    EXPECT_EQ(sNaming, expected);
    EXPECT_EQ(map.fProvinces[3].fName, "Named 5");
    EXPECT_EQ(map.fProvinces[30].fName, ""); // no tiles, no name
}

TEST_F(WorldCreationTest, AProxyPowerIsAtOneWithItselfUnlessTheGameIsBeingOpened)
{
    MakeWorld();
    // Powers played on the host for another person are remade outside a load without a fresh start.
    gSimMgr->fStartBlock.fPlayerKind[2] = kPlayerProxy;
    gSimMgr->CreateGreatPower(2, false);
    EXPECT_EQ(gDiplomacyMgr->fRelation[2][2], 256);
    gDiplomacyMgr->fRelation[2][2] = 255;
    gLoadingSavedGame = 1;
    gSimMgr->CreateGreatPower(2, false);
    EXPECT_EQ(gDiplomacyMgr->fRelation[2][2], 255);
}

// A world named "." and a digit takes its art from that picture module when the game folder has it.
TEST_F(WorldCreationTest, AWorldNamedDotDigitOpensItsPictureModule)
{
    char pattern[] = "/tmp/tv_worldpictures_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder(folder);
    os::MakeDirectories(folder + "/Data");
    os::ResModWriter module;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    module.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Id(1), std::span<const uint8_t>(bytes, 4));
    ASSERT_TRUE(module.WriteFile(folder + "/Data/PictWv3.gob"));
    CResourceMgr resources;
    TAssetMgr assets;
    gResourceMgr = &resources;
    gAssetMgr = &assets;
    os::ClearShownMessageBoxes();
    const struct {
        const char* name;
        int32_t module; // the wave module open afterwards
        int16_t set;    // the picture set the game keeps
    } kCases[] = {{".3", 3, 3}, {".5 no such file", -1, 0}, {"3", -1, 0}, {".x", -1, 0}};
    for (const auto& c : kCases) {
        assets.fWaveModule = -1;
        gSimMgr->fWorldPictureSet = 0;
        gSimMgr->CreateWorldManagers(true);
        ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, c.name, false));
        gSimMgr->CreateCountries(true);
        EXPECT_EQ(assets.fWaveModule, c.module) << c.name;
        EXPECT_EQ(gSimMgr->fWorldPictureSet, c.set) << c.name;
    }
    EXPECT_TRUE(os::ShownMessageBoxes().empty()); // a missing module is simply not opened
    gAssetMgr = nullptr;
    gResourceMgr = nullptr;
    os::SetGameFolder(oldFolder);
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(InventionTurnsTest, EachWithinItsSpanAndNoTwoAlike)
{
    for (uint32_t seed : {0u, 1u, 0x1815u, 0xFFFFFFFFu}) {
        TTechMgr tech;
        tech.RandomizeInventionYearsFrom(seed);
        std::set<int16_t> seen;
        for (int t = 0; t < kNumTechnologies; ++t) {
            const int16_t turn = tech.fInventionTurn[size_t(t)];
            if (t < 3) {
                EXPECT_EQ(turn, 0);
                continue;
            }
            int first = 0, last = 0;
            TTechMgr::GetInventionSpan(t, first, last);
            EXPECT_GE(turn, 4 * first) << t;
            EXPECT_LE(turn, 4 * last) << t;
            EXPECT_TRUE(seen.insert(turn).second) << t;
        }
        // Technology 3 comes within turns 4 to 20: its turn is the first draw of the seed.
        SeededRandom draw(seed);
        EXPECT_EQ(tech.fInventionTurn[3], 4 + draw.Next() % 17);
    }
}

TEST(InventionTurnsTest, SavedWithTheTechnologyManager)
{
    TTechMgr tech;
    tech.RandomizeInventionYearsFrom(77);
    std::vector<uint8_t> block;
    THandleStream out;
    out.Init(&block, 4096);
    tech.Write(out);
    // High byte first, as the saved game keeps its 16-bit arrays.
    EXPECT_EQ(block[6], uint8_t(tech.fInventionTurn[3] >> 8));
    EXPECT_EQ(block[7], uint8_t(tech.fInventionTurn[3] & 0xFF));
    THandleStream in;
    in.Init(&block, 4096);
    TTechMgr read;
    read.Read(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(read.fInventionTurn, tech.fInventionTurn);
}

TEST(NewsTest, StoriesWaitWhileTheNewsIsHeldBack)
{
    TNewsMgr news;
    gSimMgr = new TSimMgr;
    gSimMgr->fNoNews = 1;
    news.PostStory(kNewsForEverybody, 1);
    EXPECT_TRUE(news.fEvents.empty());
    gSimMgr->fNoNews = 0;
    news.PostStory(3, 7);
    ASSERT_EQ(news.fEvents.size(), 1u);
    EXPECT_EQ(news.fEvents[0], (NewsEventRec{kNewsStoryEvent, 3, 7}));
    delete gSimMgr;
    gSimMgr = nullptr;
}

// --- Province values --------------------------------------------------------------------------------

// Three provinces on an otherwise empty map, worked out by hand from the resources' output table.
class ProvinceValueTest : public ::testing::Test {
protected:
    TMapMgr fMap;
    TTechMgr fTech;

    void SetUp() override
    {
        fMap.Reset();
        gMapMgr = &fMap;
        gTechMgr = &fTech;
        Place(0, MakeTileIndex(10, 10), 5, 0x01);  // horses yield 1 at any level: 1 x 300
        Place(1, MakeTileIndex(30, 10), 22, 0x20); // gold at mineral level 2: 2 x 200
        Place(2, MakeTileIndex(50, 10), 6,
              0x10);                    // oil at mineral level 1 yields 2; counts once technology 19 exists
        fMap.fProvinces[1].fStatus = 2; // a city of size 2
        ProvinceRec& p = fMap.fProvinces[0];
        p.fNeighbours[0] = 1;
        p.fNeighbours[1] = 2;
        p.fNeighbourCount = 2;
        fMap.fProvinces[1].fNeighbours[0] = 0;
        fMap.fProvinces[1].fNeighbourCount = 1;
    }
    void TearDown() override
    {
        for (TCountry*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        gMapMgr = nullptr;
        gTechMgr = nullptr;
    }
    void Place(int province, int tile, int resource, uint8_t levels)
    {
        TileRec& t = fMap.fTiles[size_t(tile)];
        t.fTerrain = 0;
        t.fProvince = int16_t(province);
        t.fResource[0] = int8_t(resource);
        t.fResourceLevels = levels;
        ProvinceRec& p = fMap.fProvinces[size_t(province)];
        p.fTiles[size_t(p.fTileCount++)] = int16_t(tile);
    }
};

TEST_F(ProvinceValueTest, TilesCitiesCapitalsAndAFifthOfEachNeighbour)
{
    // Bases: 0: 200 + 300 + 3000 = 3500; 1: 200 + 400 + 5000 = 5600; 2: 200 + 3000 = 3200 (oil not yet);
    // empty provinces 3200. Province 0 then takes a fifth of 2 and of 1 (last neighbour first).
    ComputeProvinceValues(fMap);
    EXPECT_EQ(fMap.fProvinces[0].fEvaluation, 3500 + 640 + 1120);
    EXPECT_EQ(fMap.fProvinces[1].fEvaluation, 5600 + 700);
    EXPECT_EQ(fMap.fProvinces[2].fEvaluation, 3200);
    EXPECT_EQ(fMap.fProvinces[200].fEvaluation, 3200);
    EXPECT_EQ(fMap.fEvaluationTotal, (5260 + 6300 + 3200 * 382) / 384);

    // Oil counts once the technology exists; a great power's capital adds 10000, a nation's 8000.
    fTech.fWorldHasTech[19] = 1;
    auto* power = new TGreatPower;
    power->fID = 3;
    power->fCapitalTile = int16_t(MakeTileIndex(50, 10));
    gCountries[3] = power;
    auto* nation = new TMinor;
    nation->fID = 9;
    nation->fCapitalTile = int16_t(MakeTileIndex(30, 10));
    gCountries[9] = nation;
    ComputeProvinceValues(fMap);
    EXPECT_EQ(fMap.fProvinces[2].fEvaluation, 3200 + 200 + 10000);
    EXPECT_EQ(fMap.fProvinces[1].fEvaluation, 5600 + 8000 + 700);
    EXPECT_EQ(fMap.fProvinces[0].fEvaluation, 3500 + (3400 + 10000) / 5 + (5600 + 8000) / 5);
}

// The turn of the small world's game: the military phase and phase 21 value the provinces again,
// and phase 21 has the national strengths recomputed, except on a network client.
int sStrengthRuns = 0;

class MilitaryPhaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
        ASSERT_TRUE(fGame.NewGame("small", 2, &fError)) << fError;
        gComputeNationalStrengths = [] { ++sStrengthRuns; };
        sStrengthRuns = 0;
    }
    void TearDown() override
    {
        gComputeNationalStrengths = nullptr;
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
    void Spoil()
    {
        for (ProvinceRec& p : gMapMgr->fProvinces) p.fEvaluation = -1;
        gMapMgr->fEvaluationTotal = -1;
    }
    bool Spoiled() const
    {
        return gMapMgr->fProvinces[0].fEvaluation == -1 && gMapMgr->fEvaluationTotal == -1;
    }
    int32_t ValueNow() const
    {
        ComputeProvinceValues(*gMapMgr);
        return gMapMgr->fProvinces[0].fEvaluation;
    }

    THeadlessGame fGame;
    std::string fError;
};

TEST_F(MilitaryPhaseTest, TheMilitaryPartOfTheTurnValuesTheProvinces)
{
    for (int32_t phase : {kPhEverybodyDoMilitary, kPhFinishMilitary}) {
        const int32_t value = ValueNow();
        Spoil();
        gSimMgr->fPhase = phase;
        gSimMgr->Step();
        EXPECT_FALSE(Spoiled()) << phase;
        EXPECT_EQ(gMapMgr->fProvinces[0].fEvaluation, value) << phase;
    }
    EXPECT_EQ(sStrengthRuns, 1);
    // A network client takes the host's values.
    gSimMgr->fNetworkRole = 2;
    for (int32_t phase : {kPhEverybodyDoMilitary, kPhFinishMilitary}) {
        Spoil();
        gSimMgr->fPhase = phase;
        gSimMgr->Step();
        EXPECT_TRUE(Spoiled()) << phase;
    }
    EXPECT_EQ(sStrengthRuns, 1);
    gSimMgr->fNetworkRole = 0;
}

} // namespace
