// Countries: set-up, trade policy, garrisons, unit names, surrender and the saved form.
#include <gtest/gtest.h>

#include "oslayer/Bytes.h"
#include "tests/world/MapTestSupport.h"
#include "world/text/PlaceNames.h"
#include "world/text/TLanguageMgr.h"
#include "world/units/TMilitaryUnit.h"

using maptest::ReadBytes;
using maptest::TestWorld;
using maptest::WriteBytes;

namespace {

TCountry* MakeCountry(int id)
{
    auto* c = new TCountry;
    c->Init(id);
    gCountries[id] = c;
    return c;
}

TEST(Country, InitTakesItsProvincesAndAName)
{
    TestWorld world;
    world.fSim.fStringLists[kListCountryNames] = {"aFirstland", "", "bThirdia"};
    world.MakeProvince(40, 1, 400);
    world.MakeProvince(12, 1, 120);
    world.MakeProvince(13, 2, 130);
    TCountry* c = MakeCountry(1);
    EXPECT_EQ(c->fProvinces, (std::vector<int32_t>{12, 40}));
    EXPECT_EQ(c->fStatus, -1);
    EXPECT_EQ(c->fTreasury, 5000);
    EXPECT_EQ(c->fCapitalTile, -1);
    EXPECT_EQ(c->fNextUnitSerial, 1);
    for (int16_t policy : c->fTradePolicy) EXPECT_EQ(policy, 100);
    // An empty historical name gets a generated one, and the turn engine's table shows it.
    // It carries a class (a blank one without a grammar table) in front of the name.
    ASSERT_FALSE(c->fName.empty());
    EXPECT_EQ(c->fName[0], ' ');
    EXPECT_LE(DisplayFormOfName(c->fName).size(), size_t(kMaxGeneratedCountryName));
    EXPECT_EQ(world.fSim.fCountryNames[1], c->fName);
    EXPECT_EQ(c->fOriginalName, c->fName);

    TCountry* d = MakeCountry(2);
    std::string shown;
    EXPECT_EQ(TCountry::GetDisplayName(d, shown), "Thirdia");
    EXPECT_EQ(TCountry::GetStoredName(d, shown), "bThirdia");
    EXPECT_EQ(TCountry::GetDisplayName(nullptr, shown), "");
    d->SetName("cOther");
    EXPECT_EQ(world.fSim.fCountryNames[2], "cOther");
}

// Names are shown as the language's grammar table gives them: a table drops a letter of its classes (the
// letter its word forms read; a character of no class is part of the name), and without a table only a
// blank class stands in front of the name.
TEST(Country, DisplayNamesTakeTheLanguagesDisplayForm)
{
    TestWorld world;
    world.fSim.fStringLists[kListCountryNames] = {"", "", "", "mFrance", "4Prussia", " Savoy"};
    for (int id : {3, 4, 5}) MakeCountry(id);
    struct Case {
        const char* table;
        int country;
        const char* shown;
    };
    const Case cases[] = {
        {"", 3, "mFrance"},
        {"", 4, "4Prussia"},
        {"", 5, "Savoy"},
        {"%[a b m n\n.m\tle *\tdu *\n", 3, "France"},
        {"%[a b m n\n.m\tle *\tdu *\n", 4, "4Prussia"},
        {"%[a b m n\n.m\tle *\tdu *\n", 5, "Savoy"},
    };
    for (const Case& c : cases) {
        TLanguageMgr language;
        language.LoadFromText(c.table);
        gLanguageMgr = &language;
        std::string shown;
        EXPECT_EQ(TCountry::GetDisplayName(gCountries[c.country], shown), c.shown) << c.table << c.country;
        EXPECT_EQ(world.fSim.GetCountryName(shown, c.country), c.shown) << c.table << c.country;
        gLanguageMgr = nullptr;
    }
}

// One answer to "is this country in play", whoever asks: a conquered great power is out; a minor
// nation stays in play whether conquered or in an empire.
TEST(Country, InPlayByStatus)
{
    TestWorld world;
    struct Case {
        int id;
        int16_t status;
        bool inPlay;
    };
    const Case cases[] = {
        {0, kStatusIndependent, true},
        {3, kStatusConqueredBase + 4, false},
        {6, 199, false},
        {2, kStatusEmpireBase + 1, true},
        {9, kStatusConqueredBase + 2, true},
        {12, kStatusEmpireBase + 5, true},
        {22, kStatusIndependent, true},
    };
    for (const Case& c : cases) {
        TCountry* country = MakeCountry(c.id);
        country->fStatus = c.status;
        EXPECT_EQ(IsCountryInPlay(c.id), c.inPlay) << c.id << " " << c.status;
        EXPECT_EQ(world.fSim.IsCountryActive(c.id), c.inPlay) << c.id << " " << c.status;
    }
    for (int id : {-1, 1, 23}) EXPECT_FALSE(IsCountryInPlay(id)) << id;
    EXPECT_TRUE(IsConqueredStatus(kStatusConqueredBase) && IsConqueredStatus(199));
    EXPECT_FALSE(IsConqueredStatus(kStatusEmpireBase) || IsConqueredStatus(kStatusIndependent));
    EXPECT_TRUE(IsEmpireStatus(kStatusEmpireBase) && IsEmpireStatus(kStatusEmpireBase + 6));
    EXPECT_FALSE(IsEmpireStatus(kStatusEmpireBase + 7) || IsEmpireStatus(kStatusConqueredBase + 6));
}

TEST(Country, TradePolicy)
{
    TestWorld world;
    TCountry* c = MakeCountry(8);
    c->SetTradePolicy(8, 300);
    EXPECT_EQ(c->fTradePolicy[8], 100); // never toward itself
    c->SetTradePolicy(3, 300);
    c->SetTradePolicy(23, 300); // no such country: nothing
    EXPECT_EQ(c->fTradePolicy[3], 300);

    TCountry* member = MakeCountry(12);
    member->fStatus = 203; // in power 3's empire
    c->ResetTradePolicyToward(12, 200);
    EXPECT_EQ(c->fTradePolicy[12], 300); // takes the policy toward the overlord
    TCountry* free = MakeCountry(13);
    c->fTradePolicy[13] = 75;
    c->ResetTradePolicyToward(13, 200);
    EXPECT_EQ(c->fTradePolicy[13], 75); // independent: unchanged
    c->ResetTradePolicyToward(13, 100);
    EXPECT_EQ(c->fTradePolicy[13], 100);
    (void)free;
}

struct ReinforceCase {
    int turn;
    bool adds;
};

const ReinforceCase kReinforceCases[] = {
    {6, true},  {14, true}, {22, true}, {30, true}, {10, false},
    {2, false}, {7, false}, {5, false}, {0, false},
};

TEST(Country, ReinforcementsComeInOddYearsInTheThirdSeason)
{
    for (const ReinforceCase& rc : kReinforceCases) {
        TestWorld world;
        world.MakeProvince(5, 9, 500);
        TCountry* minor = MakeCountry(9);
        world.fSim.fTurn = int16_t(rc.turn);
        minor->ReinforceGarrisons();
        EXPECT_EQ(minor->fUnits.size(), rc.adds ? 1u : 0u) << "turn " << rc.turn;
    }
}

TEST(Country, GreatPowersKeepFourGarrisonsAndMinorsThree)
{
    TestWorld world;
    world.fSim.fTurn = 6;
    world.MakeProvince(5, 9, 500);
    world.MakeProvince(6, 2, 600);
    TCountry* minor = MakeCountry(9);
    TCountry* power = MakeCountry(2);
    for (int i = 0; i < 3; ++i) {
        minor->AddGarrisonUnit(5);
        power->AddGarrisonUnit(6);
    }
    auto* cavalry = new TMilitaryUnit; // not of the garrison class
    cavalry->Init(3, 6, power, 0);
    minor->ReinforceGarrisons();
    power->ReinforceGarrisons();
    EXPECT_EQ(minor->fUnits.size(), 3u);
    EXPECT_EQ(power->fUnits.size(), 5u);
    EXPECT_EQ(world.fMap.ListProvinceUnits(6).size(), 5u);
    EXPECT_EQ(GetProvinceArmyValue(6), 70 * 4 + 164);
    EXPECT_EQ(power->GetTotalGarrisonValue(), 70 * 4 + 164);
}

TEST(Country, GarrisonKindFollowsTheUnlockedKinds)
{
    TestWorld world;
    world.MakeProvince(5, 1, 500);
    world.MakeProvince(6, 11, 600);
    TCountry* power = MakeCountry(1);
    TCountry* minor = MakeCountry(11);
    world.fTech.fUnitKindAvail[1][8] = 1;
    power->AddGarrisonUnit(5);
    world.fTech.fUnitKindAvail[1][16] = 1;
    power->AddGarrisonUnit(5);
    minor->AddGarrisonUnit(6);
    ASSERT_EQ(power->fUnits.size(), 2u);
    EXPECT_EQ(power->fUnits[0]->fKind, 8);
    EXPECT_EQ(power->fUnits[1]->fKind, 16);
    EXPECT_EQ(power->fUnits[1]->fOrder, 2);
    EXPECT_EQ(minor->fUnits[0]->fKind, 0);
}

TEST(Country, NamesNewUnitsWithOrdinalsAndSerials)
{
    TestWorld world;
    world.fSim.fStringLists[kListUnitKinds][2] = "Regulars";
    world.MakeProvince(5, 1, 500);
    TCountry* c = MakeCountry(1);
    for (int kind : {2, 2, 0}) {
        auto* u = new TMilitaryUnit;
        u->Init(kind, 5, c, 0);
    }
    c->fUnitOrdinals[2] = 11;
    c->NameNewUnits();
    EXPECT_EQ(c->fUnits[0]->fName, "11th Regulars");
    EXPECT_EQ(c->fUnits[1]->fName, "12th Regulars");
    EXPECT_EQ(c->fUnits[2]->fName, "1st Infantry");
    EXPECT_EQ(c->fNextUnitSerial, 4);
    // Naming leaves the serial the unit got when it was placed.
    EXPECT_EQ(c->fUnits[2]->fSerial, world.fSim.fUnitSerial);
    EXPECT_EQ(c->fUnitOrdinals[2], 13);
    c->NameNewUnits(); // named units keep their names
    EXPECT_EQ(c->fNextUnitSerial, 4);
}

// Kinds above 26 take a prefix and a place name within 15 characters, even when the prefix
// leaves no room at all.
TEST(Country, PrefixedUnitNamesAlwaysEnd)
{
    const std::string prefixes[] = {"Fleet", "Expeditionary Co", "Garde", std::string(15, 'P')};
    for (const std::string& prefix : prefixes) {
        TestWorld world;
        SeedPlainPlaceNames(99);
        world.fSim.fStringLists[kListUnitNamePrefix] = {prefix};
        world.MakeProvince(5, 1, 500);
        TCountry* c = MakeCountry(1);
        auto* u = new TMilitaryUnit;
        u->Init(28, 5, c, 0);
        EXPECT_FALSE(u->fName.empty()); // a commander is named after a place when placed
        u->fName.clear();               // one that has lost its name takes the prefixed form
        c->NameNewUnits();
        const std::string& name = u->fName;
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        const size_t room = prefix.size() >= 15 ? 0 : 15 - prefix.size();
        const size_t place = name.size() == prefix.size() ? 0 : name.size() - prefix.size() - 1;
        EXPECT_LE(place, room) << name;
        EXPECT_EQ(u->fSerial, world.fSim.fUnitSerial);
    }
}

TEST(Country, SurrenderModes)
{
    TestWorld world;
    TCountry* power = MakeCountry(2);
    TCountry* winner = MakeCountry(4);
    TCountry* bystander = MakeCountry(10);
    bystander->fTradePolicy[2] = 300;
    bystander->fTradePolicy[4] = 50;
    power->Surrender(4, 0);
    EXPECT_EQ(power->fStatus, 104);
    EXPECT_EQ(world.fSim.fActiveGreatPowers, 6);
    EXPECT_EQ(bystander->fTradePolicy[2], 100);
    EXPECT_FALSE(world.fSim.IsCountryActive(2));

    TCountry* minor = MakeCountry(15);
    bystander->fTradePolicy[15] = 300;
    winner->fTradePolicy[15] = 300;
    minor->fTradePolicy[4] = 300;
    minor->Surrender(4, 1);
    EXPECT_EQ(minor->fStatus, 204);
    EXPECT_TRUE(minor->IsInEmpireOf(4));
    EXPECT_EQ(minor->fTradePolicy[4], 100);
    EXPECT_EQ(bystander->fTradePolicy[15], 50); // its policy toward the new overlord
    EXPECT_EQ(winner->fTradePolicy[15], 300);   // the overlord's own entry is left
    EXPECT_EQ(world.fDiplomacy.fTreatyState[15][4], 5);
    EXPECT_EQ(world.fDiplomacy.fTreatyState[4][15], 5);
    EXPECT_EQ(world.fSim.fActiveGreatPowers, 6); // a minor is not counted

    minor->SetName("xChanged");
    minor->Surrender(4, 2);
    EXPECT_EQ(minor->fName, minor->fOriginalName);
}

TEST(Country, StartingForcesOfARandomWorld)
{
    struct Case {
        int id, difficulty;
        const char* mapName;
        size_t units;
        int ordered; // units with order 2
    };
    const Case cases[] = {
        {9, 2, "", 3 + 3, 6}, // capital: 2, 2, 7 without orders at difficulty 2; 3 garrisons
        {9, 1, "", 3 + 3, 6},
        {9, 3, "", 3 + 4 + 1, 7},      // a fourth garrison and a unit of kind 7 for a minor
        {9, 2, "+Seed", 3 + 3 + 1, 7}, // the "+" seed adds a unit of kind 2
        {2, 3, "", 3 + 4, 7},
    };
    for (const Case& c : cases) {
        TestWorld world;
        world.fSim.fDifficulty = int16_t(c.difficulty);
        world.fMap.fMapName = c.mapName;
        world.MakeProvince(30, c.id, 3000, kTileNationalCapital);
        TCountry* country = MakeCountry(c.id);
        country->CreateStartingForces();
        EXPECT_EQ(country->fUnits.size(), c.units) << c.id << " " << c.difficulty << " " << c.mapName;
        int ordered = 0;
        for (const TMilitaryUnit* u : country->fUnits) {
            ordered += u->fOrder == 2;
            EXPECT_NE(u->fSerial, 0);
        }
        const int capitalUnitsOrdered = c.difficulty < 2 ? 3 : 0;
        EXPECT_EQ(ordered, c.ordered - 3 + capitalUnitsOrdered) << c.id << " " << c.difficulty;
        EXPECT_EQ(world.fMap.fProvinces[30].fFortLevel, 1);
    }
}

TEST(Country, StartingForcesOfAScenarioAreAFortOnly)
{
    TestWorld world;
    world.fSim.fScenario = true;
    world.MakeProvince(30, 9, 3000, kTileNationalCapital);
    TCountry* c = MakeCountry(9);
    c->fCapitalTile = 3000;
    c->CreateStartingForces();
    EXPECT_TRUE(c->fUnits.empty());
    EXPECT_EQ(world.fMap.fProvinces[30].fFortLevel, 1);
    EXPECT_TRUE(world.fMap.fTiles[3000].fFlags & kTileFort);
    EXPECT_EQ(c->GetCapitalProvince(), 30);
}

TEST(Country, ArmySizeCountsArms)
{
    TestWorld world;
    TCountry* c = MakeCountry(3);
    for (int kind : {2, 2, 7, 0, 21}) { // Arms 1, 1, 2, none, 10
        auto* u = new TMilitaryUnit;
        u->Init(kind, -1, c, 0);
    }
    EXPECT_EQ(c->GetArmySize(), 14);
}

// --- Saved form ---------------------------------------------------------------------------------

TCountry* MakeSavedCountry(TestWorld& world)
{
    for (int p : {3, 9, 1, 200, 383}) world.MakeProvince(p, 14, p + 1000);
    TCountry* c = MakeCountry(14);
    c->SetName("aRuritania");
    c->fStatus = 202;
    c->fTreasury = -12345;
    c->fCapitalTile = 1003;
    c->fCentreTile = 2000;
    c->fTradePolicy[0] = 300;
    c->fTradePolicy[22] = 0x1234;
    c->fUnitOrdinals[29] = 0x0102;
    for (int kind : {7, 0}) {
        auto* u = new TMilitaryUnit;
        u->Init(kind, 9, c, 0);
    }
    c->NameNewUnits();
    c->RemoveProvince(9);
    c->AddProvince(9);
    return c;
}

TEST(CountrySavedForm, WriteReadWriteGivesTheSameBytes)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    const std::vector<uint8_t> bytes = WriteBytes(*c);
    // Arrays of 16-bit numbers are high byte first: the unit ordinals follow name, name, id, status.
    const size_t ordinals = 2 + c->fName.size() + 2 + c->fOriginalName.size() + 4;
    EXPECT_EQ(bytes[ordinals + 2 * 29], 0x01);
    EXPECT_EQ(bytes[ordinals + 2 * 29 + 1], 0x02);
    const size_t treasury = ordinals + 60 + 2;
    EXPECT_EQ(os::LoadI32LE(bytes.data() + treasury), -12345); // single numbers little-endian
    EXPECT_EQ(bytes[treasury + 12 + 44], 0x12);

    auto* copy = new TCountry;
    copy->fID = 14;
    gCountries[20] = copy; // freed with the world
    bool consumedAll = false;
    ASSERT_TRUE(ReadBytes(*copy, bytes, kSavedGameVersion, &consumedAll));
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(WriteBytes(*copy), bytes);
    EXPECT_EQ(copy->fProvinces, (std::vector<int32_t>{1, 3, 200, 383, 9}));
    ASSERT_EQ(copy->fUnits.size(), 2u);
    EXPECT_EQ(copy->fUnits[0]->fKind, 7);
    EXPECT_EQ(copy->fUnits[1]->fName, c->fUnits[1]->fName);
    EXPECT_EQ(copy->fNextUnitSerial, 3);
    EXPECT_EQ(world.fSim.fCountryNames[14], "aRuritania");
    // The units read stand in their province again.
    EXPECT_EQ(world.fMap.ListProvinceUnits(9).size(), 4u);
}

// The centre is a drawing cache a screen fills: the saved form is the same with it worked out or not, and
// an older file's (a screen's cache when it was saved) is not taken.
TEST(CountrySavedForm, TheCentreTileIsTheMachinesCacheNotTheSavedWorlds)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    const std::vector<uint8_t> filled = WriteBytes(*c);
    c->SetCenterTile(kNoCentreTile);
    const std::vector<uint8_t> empty = WriteBytes(*c);
    EXPECT_EQ(filled, empty);
    const size_t centreAt = 2 + c->fName.size() + 2 + c->fOriginalName.size() + 4 + 60 + 2 + 4 + 4;
    EXPECT_EQ(os::LoadI32LE(empty.data() + centreAt), kNoCentreTile);

    std::vector<uint8_t> older = empty;
    os::StoreU32LE(older.data() + centreAt, 2000);
    auto* copy = new TCountry;
    copy->fID = 14;
    gCountries[20] = copy; // freed with the world
    copy->SetCenterTile(1500);
    ASSERT_TRUE(ReadBytes(*copy, older, kSavedGameVersion));
    EXPECT_EQ(copy->fCentreTile, kNoCentreTile);
    EXPECT_EQ(WriteBytes(*copy), empty);
}

TEST(CountrySavedForm, ReadingReplacesUnitsAndProvinces)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    const std::vector<uint8_t> bytes = WriteBytes(*c);
    ASSERT_TRUE(ReadBytes(*c, bytes, kSavedGameVersion));
    EXPECT_EQ(c->fUnits.size(), 2u);
    EXPECT_EQ(c->fProvinces.size(), 5u);
    EXPECT_EQ(world.fMap.ListProvinceUnits(9).size(), 2u);
    EXPECT_EQ(WriteBytes(*c), bytes);
}

TEST(CountrySavedForm, EveryTruncationIsRefused)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    maptest::ExpectEveryCutRefused(WriteBytes(*c), [] {
        auto* target = new TCountry;
        target->fID = 14;
        return target;
    });
}

TEST(CountrySavedForm, DamagedCountsAreRefused)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    const std::vector<uint8_t> good = WriteBytes(*c);
    const size_t idAt = 2 + c->fName.size() + 2 + c->fOriginalName.size();
    const size_t unitCountAt = idAt + 4 + 60 + 2 + 12 + 46;
    const size_t provinceCountAt = good.size() - 4 - 5 * 4;
    maptest::ExpectDamageRefused(good,
                                 {
                                     {"country id 23", idAt, 23, false},
                                     {"country id -1", idAt, -1, false},
                                     {"negative unit count", unitCountAt, -1, true},
                                     {"huge unit count", unitCountAt, 0x7FFFFFFF, true},
                                     {"385 provinces", provinceCountAt, 385, true},
                                     {"province 384", provinceCountAt + 4, 384, true},
                                     {"capital tile 6480", idAt + 4 + 60 + 2 + 4, 6480, true},
                                     {"centre tile 6480", idAt + 4 + 60 + 2 + 4 + 4, 6480, true},
                                 },
                                 [] { return new TCountry; });
}

TEST(CountrySavedForm, TooOldAndTooNewFilesAreRefused)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    // Units carry a version gate of their own (their serial); this test is the country's.
    for (TMilitaryUnit* u : std::vector<TMilitaryUnit*>(c->fUnits)) {
        u->Detach();
        u->Free();
    }
    const std::vector<uint8_t> bytes = WriteBytes(*c);
    for (int32_t version : {34, 9, kSavedGameVersion + 1}) {
        auto* target = new TCountry;
        EXPECT_FALSE(ReadBytes(*target, bytes, version)) << version;
        EXPECT_TRUE(target->fName.empty());
        target->Free();
    }
    auto* target = new TCountry;
    EXPECT_TRUE(ReadBytes(*target, bytes, 35));
    target->Free();
}

TEST(CountrySavedForm, SyncState)
{
    TestWorld world;
    TCountry* c = MakeSavedCountry(world);
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    c->WriteSyncState(s);
    EXPECT_EQ(s.GetPosition(), 14);
    block.resize(14);
    TCountry* other = MakeCountry(5);
    THandleStream in;
    in.Init(&block, 1);
    other->ReadSyncState(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(other->fStatus, 202);
    EXPECT_EQ(other->fTreasury, -12345);
    // The centre is each machine's own cache: sent as not worked out, and the other works its own out again.
    EXPECT_EQ(os::LoadI32LE(block.data() + 10), kNoCentreTile);
    EXPECT_EQ(other->fCentreTile, kNoCentreTile);
}

TEST(ProvinceDesirability, HigherDesirabilityComesLater)
{
    // The comparison answers 1 while the record being inserted is the more desirable, so the
    // list rises in desirability; equal records are placed by a coin.
    TProvinceDesirabilityList list;
    list.Init();
    for (int16_t d : {5, 9, 1, 7}) list.InsertSorted({int16_t(d * 10), d});
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.fRecords[0].fDesirability, 1);
    EXPECT_EQ(list.fRecords[3].fDesirability, 9);
    EXPECT_EQ(TProvinceDesirabilityList::Compare({0, 5}, {0, 3}), 1);
    EXPECT_EQ(TProvinceDesirabilityList::Compare({0, 3}, {0, 5}), -1);
    const int tie = TProvinceDesirabilityList::Compare({0, 4}, {1, 4});
    EXPECT_TRUE(tie == 1 || tie == -1);
}

} // namespace
