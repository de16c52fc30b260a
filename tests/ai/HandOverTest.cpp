// The hand-over of a person's great power to the computer: the new computer power takes over the whole
// state of the old one (its industry, towns, civilians, units and figures), draws its personalities from
// the run-time generator, makes its first missions, counts its enemies, and plays on; the game saves and
// loads it as a computer power.
#include <gtest/gtest.h>

#include <vector>

#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/TAutoGreatPower.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/Ministers.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr const char* kSeed = "Talvorensia";
constexpr int kPerson = 2;
constexpr int kEnemy = 5;

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallComputerPlayers();
    }
    void TearDown() override
    {
        FreeRunningGame();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

TEST_F(HandOverTest, APersonsPowerPassesToTheComputerWithItsWholeState)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(kSeed, 2, &error, kPerson)) << error;
    AutoPlayResult result;
    game.RunTurns(4, result, {});
    TGreatPower* person = gGreatPowers[kPerson];
    ASSERT_NE(person, nullptr);
    ASSERT_EQ(person->fHuman, 1);
    ASSERT_EQ(dynamic_cast<TAutoGreatPower*>(person), nullptr);
    TDiplomacyMgr& d = *gDiplomacyMgr;
    d.fTreatyState[kPerson][kEnemy] = d.fTreatyState[kEnemy][kPerson] = kTreatyWar;
    ASSERT_TRUE(d.AreAtWar(kPerson, kEnemy));

    const std::string name = person->fName;
    const std::string stored = gSimMgr->fCountryNames[kPerson];
    const int32_t treasury = person->fTreasury;
    const int32_t capital = person->fCapitalTile;
    const std::vector<int32_t> provinces = person->fProvinces;
    const std::vector<TMilitaryUnit*> units = person->fUnits;
    const std::vector<TCivUnit*> civilians = person->fCivilians;
    const std::vector<TTown*> towns = person->fTowns;
    TCity* city = person->fCity;
    const auto stocks = city->fStocks;
    const int32_t creditLimit = person->fCreditLimit;
    auto flags = person->fAIFlags;
    ASSERT_FALSE(units.empty());
    ASSERT_FALSE(civilians.empty());
    ASSERT_GE(towns.size(), 1u);

    // The personalities are the next three draws of the run-time generator: defence, foreign, interior.
    const uint32_t state = GetRunTimeRandState();
    const int defence = RunTimeRand() % 5;
    const int foreign = RunTimeRand() % 6;
    const int interior = RunTimeRand() % 4;
    SetRunTimeRandState(state);

    TAutoGreatPower* computer = HandPowerToComputer(kPerson);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(gGreatPowers[kPerson], computer);
    EXPECT_EQ(gCountries[kPerson], computer);
    EXPECT_EQ(computer->fHuman, 0);
    EXPECT_EQ(computer->fID, kPerson);
    EXPECT_EQ(computer->fName, name);
    EXPECT_EQ(gSimMgr->fCountryNames[kPerson], stored);
    EXPECT_EQ(computer->fTreasury, treasury);
    EXPECT_EQ(computer->fCapitalTile, capital);
    EXPECT_EQ(computer->fProvinces, provinces);
    EXPECT_EQ(computer->fUnits, units);
    EXPECT_EQ(computer->fCivilians, civilians);
    EXPECT_EQ(computer->fTowns, towns);
    EXPECT_EQ(computer->fCreditLimit, creditLimit);
    ASSERT_EQ(computer->fCity, city);
    EXPECT_EQ(city->fOwner, &computer->fCityOwner) << "the industry is told its new owner";
    EXPECT_FALSE(city->fOwner->IsHuman());
    EXPECT_EQ(city->fStocks, stocks);

    const StartBlockRec& block = gSimMgr->fStartBlock;
    EXPECT_EQ(block.fPlayerKind[kPerson], kPlayerComputer);
    EXPECT_EQ(block.fDefence[kPerson], defence);
    EXPECT_EQ(block.fForeign[kPerson], foreign);
    EXPECT_EQ(block.fInterior[kPerson], interior);
    ASSERT_NE(computer->fForeignMinister, nullptr);
    EXPECT_EQ(computer->fForeignMinister->fPersonality, foreign);
    ASSERT_NE(computer->Interior(), nullptr);
    EXPECT_EQ(computer->fInteriorMinister->fPersonality, interior);
    ASSERT_NE(computer->fDefenceMinister, nullptr);
    EXPECT_EQ(computer->fDefenceMinister->fPersonality, defence);

    // Its first missions, and its enemies marked in its per-country flags.
    ASSERT_FALSE(computer->fMissions.empty());
    EXPECT_TRUE(computer->fMissions.back()->IsShipReserve());
    for (int c = 0; c < kNumCountries; ++c)
        if (c != kPerson && d.AreAtWar(kPerson, c)) flags[size_t(c)] = 1;
    EXPECT_EQ(flags[kEnemy], 1);
    EXPECT_EQ(computer->fAIFlags, flags);

    // The units and civilians answer to the new power: one that is freed leaves its list.
    TCivUnit* last = computer->fCivilians.back();
    last->Free();
    EXPECT_EQ(computer->fCivilians.size(), civilians.size() - 1);

    // Nothing more to hand over.
    EXPECT_EQ(HandPowerToComputer(kPerson), nullptr);
    EXPECT_EQ(HandPowerToComputer(0), nullptr) << "a computer power already";
    for (int bad : {-1, kNumGreatPowers, 200}) EXPECT_EQ(HandPowerToComputer(bad), nullptr) << bad;

    // The computer plays the power on: its ministers give its civilians their jobs and choose towns to
    // found or connect, turn after turn; and the game saves and loads it as a computer power.
    bool civiliansSent = false, townTargeted = false;
    for (int turn = 0; turn < 12; ++turn) {
        game.RunTurns(1, result, {});
        ASSERT_FALSE(result.fGameOver);
        auto& played = static_cast<TAutoGreatPower&>(*gGreatPowers[kPerson]);
        for (int c = 0; c < kNumCommodities; ++c) ASSERT_GE(played.fCity->fStocks[size_t(c)], 0) << c;
        for (const TCivUnit* unit : played.fCivilians) civiliansSent |= unit->fOrder != 0;
        townTargeted |= played.Interior()->fTownTarget != -1;
    }
    EXPECT_TRUE(civiliansSent);
    EXPECT_TRUE(townTargeted);
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    EXPECT_EQ(MakeSavedGameBytes(), saved);
    auto* loaded = dynamic_cast<TAutoGreatPower*>(gGreatPowers[kPerson]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->fHuman, 0);
    EXPECT_EQ(loaded->fDefenceMinister->fPersonality, defence);
}

} // namespace
