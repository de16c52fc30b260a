// The strength measures' edge cases: the balanced-strength rule, what a ship and a unit contribute, the
// deployable share of an army and the threat to a quiet province.
#include <gtest/gtest.h>

#include "tests/ai/MissionTestSupport.h"
#include "world/hooks/StrengthHooks.h"

namespace {

using namespace missiontest;

TEST(StrengthEvaluation, BalancedStrengthRewardsTheIdealMix)
{
    const int16_t navyRow0[4] = {40, 40, 20, 0};
    const int16_t even[2] = {50, 50};
    struct Case {
        std::vector<float> values;
        const int16_t* ideal;
        float expected;
    };
    const Case cases[] = {
        {{10, 10, 0, 0}, navyRow0, 16.0f}, // S 20, D 0.1 + 0.1 + 0.2
        {{0, 0, 0, 0}, navyRow0, 0.0f},
        {{40, 40, 20, 0}, navyRow0, 100.0f}, // exactly the mix keeps its sum
        {{30, 0}, even, 15.0f},              // all in one of two halves keeps half
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BalancedStrength(c.values.data(), c.ideal, int(c.values.size())), c.expected);
    EXPECT_FLOAT_EQ(BalancedNavyStrength({10, 10, 0, 0}, 0), 16.0f);
    EXPECT_FLOAT_EQ(DistanceWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(DistanceWeight(2), 0.64f);
    EXPECT_FLOAT_EQ(DistanceWeight(9), 0.32768f);
    EXPECT_FLOAT_EQ(DistanceWeight(666), 0.32768f);
}

class StrengthWorldTest : public ::testing::Test {
protected:
    MissionWorld fWorld;
};

TEST_F(StrengthWorldTest, AShipAtPartHullAddsOnlyItsTroopCapacity)
{
    TShip* ship = navytest::NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[0], kA, "Hull");
    const int hull = GetShipHull(ship);
    struct Case {
        int condition;
        bool ratings;
    };
    const Case cases[] = {{hull, true}, {hull / 2, false}, {hull - 1, false}, {0, false}};
    for (const Case& c : cases) {
        ship->fCondition = int16_t(c.condition);
        NavyVector v{};
        AddShipStrength(*ship, v, 1.0f);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(v[size_t(k)], c.ratings ? float(ship->GetRating(k)) : 0.0f) << c.condition << " " << k;
        EXPECT_FLOAT_EQ(v[3], float(ship->GetRating(3))) << c.condition;
    }
    ship->fCondition = int16_t(hull);
    NavyVector weighted{};
    AddShipStrength(*ship, weighted, 0.5f);
    EXPECT_FLOAT_EQ(weighted[0], 0.5f * float(ship->GetRating(0)));
}

TEST_F(StrengthWorldTest, AUnitsContributionByStrengthAndExperience)
{
    TMilitaryUnit* unit = fWorld.Place(kA, kInfantry, 1);
    struct Case {
        int strength, experience;
        float g; // (s / 500) x (1 + 0.1 x (e / 100))
    };
    const Case cases[] = {{500, 250, 1.2f}, {500, 99, 1.0f}, {250, 0, 0.5f}, {0, 300, 0.0f}};
    for (const Case& c : cases) {
        unit->fStrength = int16_t(c.strength);
        unit->fExperience = int16_t(c.experience);
        ArmyVector v{};
        AddUnitStrength(*unit, v, 1.0f, 33.0f);
        const float s = float(c.strength) / 500.0f;
        const float t = 1.0f + 0.0001f * float(unit->GetAttributePercent(5)) * 33.0f;
        EXPECT_NEAR(v[0], float(unit->GetAttributePercent(0)) * s * c.g * t, 1e-3f) << c.strength;
        EXPECT_NEAR(v[1], float(unit->GetAttributePercent(1)) * c.g * t, 1e-3f) << c.strength;
        EXPECT_NEAR(v[3], float(unit->GetAttributePercent(3)) * c.g, 1e-3f) << c.strength;
    }
}

TEST_F(StrengthWorldTest, NationalTablesAndTheDeployableShare)
{
    // An army four times the size of the troop lift deploys a quarter of its strength.
    for (int i = 0; i < 10; ++i) fWorld.Place(kB, kInfantry, 3);
    TGreatPower* b = gGreatPowers[kB];
    gNationalStrengths = NationalStrengths{};
    b->fStatus = int16_t(kStatusConqueredBase + kA);
    ComputeNationalStrengths();
    EXPECT_FLOAT_EQ(gNationalStrengths.fMobileArmy2[kB], 0.0f) << "a conquered power is left alone";
    b->fStatus = kStatusIndependent;
    b->fMilitaryTransport = b->GetArmySize() / 4;
    ASSERT_GT(b->GetArmySize(), 0);
    ComputeNationalStrengths();
    EXPECT_GT(gNationalStrengths.fMobileArmy2[kB], 0.0f);
    EXPECT_NEAR(gNationalStrengths.fDeployableArmy[kB],
                gNationalStrengths.fMobileArmy2[kB] * float(b->GetArmySize() / 4) / float(b->GetArmySize()), 1e-3f);
    EXPECT_FLOAT_EQ(gNationalStrengths.fMobileArmy[kB], gNationalStrengths.fTotalArmy[kB]) << "no garrison units";
}

TEST_F(StrengthWorldTest, ThreatAndExposure)
{
    // Province 6 borders nobody and has no port: no threat, not exposed.
    EXPECT_FLOAT_EQ(ProvinceThreatStrength(6), 0.0f);
    EXPECT_FALSE(IsProvinceExposed(6));
    // B's infantry next door to A's province 1, at war: a threat; at peace: none.
    fWorld.Place(kB, kInfantry, 3);
    fWorld.Place(kB, kMilitia, 3); // garrison units threaten nobody
    EXPECT_GT(ProvinceThreatStrength(1), 0.0f);
    fWorld.Peace(kA, kB);
    EXPECT_FLOAT_EQ(ProvinceThreatStrength(1), 0.0f);
    EXPECT_TRUE(IsProvinceExposed(1)) << "a neighbour of another great power";
    EXPECT_TRUE(IsProvinceExposed(0)) << "the capital";
    EXPECT_FLOAT_EQ(ProvinceThreatStrength(-1), 0.0f);
    EXPECT_FLOAT_EQ(ProvinceArmyStrength(384), 0.0f);
    EXPECT_GT(ProvinceArmyStrength(3), 0.0f);
}

// The threat to a province told by the enemy that brings it: B's province 3 borders A's province 1 and C's
// province 4. Each enemy's part counts its own units only; a power at peace brings none. The military
// adviser's warning names the enemies and the one that brings most (here with B's capital moved to 3).
TEST_F(StrengthWorldTest, TheThreatIsToldByTheEnemyThatBringsIt)
{
    fWorld.War(kA, kB);
    fWorld.War(kC, kB);
    for (int i = 0; i < 3; ++i) fWorld.Place(kA, kInfantry, 1);
    fWorld.Place(kC, kInfantry, 4);
    const float fromA = ProvinceThreatStrengthFrom(3, kA);
    const float fromC = ProvinceThreatStrengthFrom(3, kC);
    EXPECT_GT(fromC, 0.0f);
    EXPECT_GT(fromA, fromC) << "three regiments against one";
    EXPECT_GT(ProvinceThreatStrength(3), fromA) << "the whole threat holds both parts";
    EXPECT_FLOAT_EQ(ProvinceThreatStrengthFrom(3, kB), 0.0f) << "the owner threatens itself with nothing";
    EXPECT_FLOAT_EQ(ProvinceThreatStrengthFrom(3, -1), 0.0f);

    InstallStrengthMeasures();
    TGreatPower* b = gGreatPowers[kB];
    b->fCapitalTile = int16_t(1000 + 3 * 3);
    CapitalThreatRec threat = b->GetCapitalThreat();
    EXPECT_EQ(threat.fLeader, kA);
    EXPECT_EQ(threat.fEnemies, (1u << kA) | (1u << kC));
    EXPECT_EQ(threat.fStrength, int(ProvinceThreatStrength(3)));
    EXPECT_EQ(threat.fDefence, int(ProvinceArmyStrength(3)));
    fWorld.Peace(kC, kB);
    threat = b->GetCapitalThreat();
    EXPECT_EQ(threat.fEnemies, 1u << kA) << "a power at peace brings no part";
    InstallStrengthMeasures(false);
}

// A power's sea threat (the military adviser's warning, the diplomacy's question whether a power is
// threatened) compares the hostile and the own fleets' strengths in the first zone off its home port, as the
// computer players measure them: B's port opens onto S1.
TEST_F(StrengthWorldTest, TheSeaThreatComparesTheFleetsOffTheHomePort)
{
    InstallStrengthMeasures();
    TGreatPower* b = gGreatPowers[kB];
    EXPECT_FALSE(b->CheckThreat(1)) << "empty waters";
    TShip* raider = navytest::NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "Raider");
    EXPECT_TRUE(b->CheckThreat(1)) << "an enemy frigate off the port";
    EXPECT_FALSE(gGreatPowers[kA]->CheckThreat(1)) << "A has no home port";
    TShip* guard = navytest::NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[1], kB, "Guard");
    EXPECT_FALSE(b->CheckThreat(1)) << "a stronger own ship there";
    guard->SetZone(fWorld.fSea[0]);
    EXPECT_TRUE(b->CheckThreat(1)) << "the own ship one zone away counts for nothing";
    fWorld.Peace(kA, kB);
    EXPECT_FALSE(b->CheckThreat(1)) << "at peace the frigate is no threat";
    EXPECT_EQ(gOwnNavyStrengthInZone(MissionWorld::Number(fWorld.fSea[0]), kB),
              int(OwnNavyStrengthInZone(kB, fWorld.fSea[0])));
    EXPECT_EQ(gHostileNavyStrengthInZone(-1, kB), 0);
    raider->Sink();
    guard->Sink();
    InstallStrengthMeasures(false);
}

// The transport estimate chooses from a table of prices made once: run to exhaustion, it makes the same
// choices, in the same order, as the full choice does on a shortfall without naval entries.
TEST_F(StrengthWorldTest, TheArmyBuildTableChoosesAsTheFullChoiceDoes)
{
    for (int kind = 0; kind < kNumUnitKinds; ++kind) fWorld.fWorld.fTech.fUnitKindAvail[size_t(kA)][size_t(kind)] = 1;
    ArmyBuildTable table;
    MakeArmyBuildTable(kA, table);
    ASSERT_GT(table.fCount, 1);
    const ForceNeeds shortfalls[] = {
        {400, 300, 50, 20, 10, 0, 0, 0, 0},
        {0, 0, 900, 0, 0, 0, 0, 0, 0},
        {1200, -50, 0, 300, 75, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 0, 0, 0, 0},
        {-5, -5, -5, -5, -5, 0, 0, 0, 0}, // nothing wanted: no choice at all
    };
    for (const ForceNeeds& start : shortfalls) {
        ForceNeeds viaTable = start;
        ForceNeeds viaChoice = start;
        for (int step = 0; step < 200; ++step) {
            BuildChoice fromTable, full;
            const bool a = ChooseArmyUnitToBuild(table, viaTable, fromTable);
            const bool b = ChooseUnitToBuild(kA, viaChoice, nullptr, full);
            ASSERT_EQ(a, b) << start[0] << " step " << step;
            if (!a) break;
            EXPECT_FALSE(full.fIsShip);
            EXPECT_EQ(fromTable.fKind, full.fKind) << start[0] << " step " << step;
            EXPECT_FLOAT_EQ(fromTable.fValue, full.fValue);
            EXPECT_EQ(viaTable, viaChoice);
        }
    }
}

// A power's purchases of a turn choose from a menu gathered once: run after run of choices, on army and
// navy shortfalls and with units that could be upgraded, it chooses as a fresh full choice each time does.
TEST_F(StrengthWorldTest, APurchaseMenuMadeOnceChoosesAsAFreshChoiceEachTime)
{
    for (int kind = 0; kind < kNumUnitKinds; ++kind)
        fWorld.fWorld.fTech.fUnitKindAvail[size_t(kA)][size_t(kind)] = 1;
    std::array<const TMilitaryUnit*, 30> upgradable{};
    for (int kind : {0, 3, 9}) upgradable[size_t(kind)] = fWorld.Place(kA, kind, 0);
    ASSERT_GE(upgradable[0]->GetUpgradeKind(), 0);
    const ForceNeeds shortfalls[] = {
        {400, 300, 50, 20, 10, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 300, 200, 100, 50},      // ships only
        {1200, -50, 0, 300, 75, 40, 0, 900, 10}, // both
        {-5, -5, -5, -5, -5, -5, -5, -5, -5},    // nothing wanted: no choice at all
    };
    using Upgradable = const std::array<const TMilitaryUnit*, 30>*;
    for (Upgradable existing : {Upgradable(nullptr), Upgradable(&upgradable)})
        for (const ForceNeeds& start : shortfalls) {
            TPurchaseMenu menu(kA, existing);
            ForceNeeds viaMenu = start;
            ForceNeeds viaChoice = start;
            int chosen = 0;
            for (int step = 0; step < 300; ++step) {
                BuildChoice fromMenu, full;
                const bool a = menu.Choose(viaMenu, fromMenu);
                const bool b = ChooseUnitToBuild(kA, viaChoice, existing, full);
                ASSERT_EQ(a, b) << start[0] << " step " << step;
                if (!a) break;
                ++chosen;
                EXPECT_EQ(fromMenu.fIsShip, full.fIsShip);
                EXPECT_EQ(fromMenu.fIsUpgrade, full.fIsUpgrade);
                EXPECT_EQ(fromMenu.fKind, full.fKind) << start[0] << " step " << step;
                EXPECT_EQ(fromMenu.fValue, full.fValue);
                EXPECT_EQ(viaMenu, viaChoice);
            }
            if (start[0] > 0 || start[5] > 0) EXPECT_GT(chosen, 0) << start[0];
        }
}

} // namespace
