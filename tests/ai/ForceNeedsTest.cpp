// The computer power's force needs, the choice of the missions that act, the handing out of its forces
// and the prices its purchases rest on.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ai/ArmyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "tests/ai/MissionTestSupport.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"
#include "world/units/UnitTables.h"

using missiontest::MissionWorld;

namespace {

TEST(ForceNeedsPrices, LabourIsPricedOncePerTurnForEveryPower)
{
    gametest::TGame game;
    ResetComputerPlayerCaches();
    gSimMgr->fTurn = 3;
    gTradeMgr->SetPrice(kClothing, 100);
    gTradeMgr->SetPrice(kFurniture, 200);
    gTradeMgr->SetPrice(kCannedFood, 50);
    gTradeMgr->SetPrice(kPaper, 30);
    EXPECT_FLOAT_EQ(TAutoGreatPower::GetLabourCost(1), 350);
    EXPECT_FLOAT_EQ(TAutoGreatPower::GetLabourCost(2), 480);
    EXPECT_FLOAT_EQ(TAutoGreatPower::GetLabourCost(4), 1540);
    // A price change within the turn is not seen until the next turn.
    gTradeMgr->SetPrice(kClothing, 1100);
    EXPECT_FLOAT_EQ(TAutoGreatPower::GetLabourCost(1), 350);
    gSimMgr->fTurn = 4;
    EXPECT_FLOAT_EQ(TAutoGreatPower::GetLabourCost(1), 1350);
}

TEST(ForceNeedsPrices, OwnHorsesCostNothingInAUnitsPrice)
{
    gametest::TGame game;
    ResetComputerPlayerCaches();
    TAutoGreatPower* power = gametest::PutComputerPowerAt(2, 0, 0, 0);
    // A kind that needs horses.
    int kind = -1, horses = 0;
    for (int k = 0; k < kNumUnitKinds && kind < 0; ++k)
        for (int col : {kCostFirstCommodity, kCostSecondCommodity})
            if (kUnitOrderCosts[k][col] == kHorses) {
                kind = k;
                horses = kUnitOrderCosts[k][col + 1];
            }
    ASSERT_GE(kind, 0);
    gTradeMgr->SetPrice(kHorses, 400);
    power->fSupply[kHorses] = int16_t(horses - 1);
    const float bought = power->GetUnitKindCost(kind, true);
    power->fSupply[kHorses] = int16_t(horses);
    const float own = power->GetUnitKindCost(kind, true);
    EXPECT_FLOAT_EQ(bought - own, 400.0f * float(horses));
    // Labour is added unless left out.
    EXPECT_GT(power->GetUnitKindCost(kind, false), own);
}

TEST(ForceNeedsPrices, AShipIsPricedByItsMaterials)
{
    gametest::TGame game;
    for (int c = 0; c < kNumTradedCommodities; ++c) gTradeMgr->SetPrice(c, 1);
    // Class 0 needs nothing; class 1 four lumber and two fabric.
    EXPECT_FLOAT_EQ(GetShipClassCost(0), 0);
    EXPECT_FLOAT_EQ(GetShipClassCost(1), 6);
    gTradeMgr->SetPrice(kLumber, 10);
    EXPECT_FLOAT_EQ(GetShipClassCost(1), 42);
}

TEST(ForceNeedsMissions, OfTwoMissionsOfOneKindTheEarlierActsOnlyByAMargin)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    power.fMissions.clear();
    world.Peace(missiontest::kA, missiontest::kB);
    // Two attacks (army missions): the sorted order puts the better value per requirement first.
    for (int target : {2, 3}) {
        power.fProvinceMarks[size_t(target)] = 1;
        power.AddMission(kMissionTypeAttackOrSea, target, -1, -1);
    }
    ASSERT_EQ(power.fMissions.size(), 2u);
    for (TMission* m : power.fMissions) {
        m->Start();
        m->UpdateRequirements();
    }
    TMission* first = power.fMissions[0];
    TMission* second = power.fMissions[1];
    const float r1 = first->GetRequirementTotal();
    const float r2 = second->GetRequirementTotal();
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, 0);
    first->fPriority = second->fPriority = kPriorityDefault;
    // Within the margin: the last one acts, the earlier one waits.
    first->fValue = 1.05f * r1;
    second->fValue = 1.0f * r2;
    power.SelectActiveMissions();
    EXPECT_TRUE(first->fSuspended);
    EXPECT_FALSE(second->fSuspended);
    // Beyond it: the earlier one acts, and the later one finds the army taken.
    first->fValue = 1.2f * r1;
    power.SelectActiveMissions();
    EXPECT_FALSE(first->fSuspended);
    EXPECT_TRUE(second->fSuspended);
}

TEST(ForceNeedsMissions, APowerWithoutIndustryDoesNothingAtTheTurnsEnd)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    power.fProvinceMarks[1] = 1;
    power.AddMission(kMissionTypeDefend, 1, -1, -1);
    // The power's industry is taken away for the step (a conquered power has none).
    TCity* city = nullptr;
    std::swap(city, power.fCity);
    const size_t missions = power.fMissions.size();
    power.FinishMilitaryTurn();
    EXPECT_EQ(power.fMissions.size(), missions);
    EXPECT_EQ(power.fMissions.back()->fSuspended, 0);
    std::swap(city, power.fCity);
}

TEST(ForceNeedsMissions, WithNoOtherPowerInPlayNoArmyIsNeededForExposedProvinces)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    for (int p : {missiontest::kB, missiontest::kC}) gCountries[p]->fStatus = int16_t(kStatusConqueredBase + missiontest::kA);
    gNationalStrengths = NationalStrengths{};
    power.ComputeForceNeeds();
    EXPECT_EQ(power.fExposedArmyNeed, 0.0f);
    EXPECT_EQ(power.fNavyReserveNeed, 0.0f);
    for (int p : {missiontest::kB, missiontest::kC}) gCountries[p]->fStatus = kStatusIndependent;
}

// An attack the power set aside and that holds nothing ends, and its target rests: it is no candidate for
// the next objective choices (nothing can be made for it), while the enemy's other province stays one.
TEST(ForceNeedsMissions, AnOffensiveGivenUpIsNotChosenAgainAtOnce)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    power.AddWarTarget(missiontest::kB);
    power.MarkCandidateProvinces();
    ASSERT_EQ(power.fProvinceMarks[2], 1);
    power.AddMission(kMissionTypeAttackOrSea, 2, -1, -1);
    ASSERT_EQ(power.fMissions.size(), 1u);
    power.fMissions.back()->RunTurn();
    power.fMissions.back()->SetSuspended(true);
    power.ReplaceFinishedMissions();
    EXPECT_TRUE(power.fMissions.empty()) << "the idle attack ends";
    for (int choice = 1; choice <= kGivenUpRest; ++choice) {
        power.MarkCandidateProvinces();
        EXPECT_NE(power.fProvinceMarks[2], 1) << "choice " << choice;
        EXPECT_EQ(power.fProvinceMarks[3], 1) << "choice " << choice;
        power.AddMission(kMissionTypeAttackOrSea, 2, -1, -1);
        EXPECT_TRUE(power.fMissions.empty()) << "choice " << choice;
    }
    power.MarkCandidateProvinces();
    EXPECT_EQ(power.fProvinceMarks[2], 1) << "rested, the target is a candidate again";
    // An attack that ends otherwise (peace with its enemy) leaves no rest behind.
    power.AddMission(kMissionTypeAttackOrSea, 2, -1, -1);
    power.fMissions.back()->RunTurn();
    power.MadePeaceWith(missiontest::kB);
    EXPECT_EQ(power.fProvinceMarks[2], 0);
}

// An attack made for a province with a follow-on beyond it marks both. However it ends before it reaches the
// follow-on (given up, or peace with the enemy), the follow-on's mark goes with it, so that the province can be
// a candidate again; only while another mission still names the follow-on does its mark stay.
TEST(ForceNeedsMissions, AnAttackThatEndsTakesItsFollowOnsMarkWithIt)
{
    enum class End { kGivenUp, kPeace, kGivenUpWhileAnotherAttacksIt };
    const struct {
        End end;
        bool targetRests;     // the attack's own target rests (given up) rather than being cleared
        uint8_t followOnMark; // the follow-on's mark once the attack has ended
    } cases[] = {
        {End::kGivenUp, true, 0},
        {End::kPeace, false, 0},
        {End::kGivenUpWhileAnotherAttacksIt, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        MissionWorld world;
        TAutoGreatPower& power = *world.fPower;
        power.AddWarTarget(missiontest::kB);
        if (c.end == End::kGivenUpWhileAnotherAttacksIt) {
            power.fProvinceMarks[3] = 1;
            power.AddMission(kMissionTypeAttackOrSea, 3, -1, -1);
        }
        power.fProvinceMarks[2] = 1;
        power.AddMission(kMissionTypeAttackFollowOn, 2, -1, 3);
        auto* attack = dynamic_cast<TAttackProvinceMission*>(power.fMissions.back());
        ASSERT_NE(attack, nullptr);
        ASSERT_EQ(attack->fFollowOn, 3);
        EXPECT_EQ(power.fProvinceMarks[2], 2);
        EXPECT_EQ(power.fProvinceMarks[3], 2);
        for (TMission* m : power.fMissions) m->RunTurn();
        if (c.end == End::kPeace) {
            power.MadePeaceWith(missiontest::kB);
        } else {
            attack->SetSuspended(true); // set aside, holding nothing: it ends
            power.ReplaceFinishedMissions();
        }
        EXPECT_EQ(FindMission(power.fMissions, kMissionTypeAttackFollowOn, 2, -1), nullptr) << "the attack ended";
        if (c.targetRests)
            EXPECT_GE(power.fProvinceMarks[2], kGivenUpMark);
        else
            EXPECT_EQ(power.fProvinceMarks[2], 0);
        EXPECT_EQ(power.fProvinceMarks[3], c.followOnMark);
        if (c.followOnMark == 0) {
            // At war again, the follow-on is an enemy province like any other: a candidate for the next objective.
            if (c.end == End::kPeace) world.War(missiontest::kA, missiontest::kB);
            power.AddWarTarget(missiontest::kB);
            power.MarkCandidateProvinces();
            EXPECT_EQ(power.fProvinceMarks[3], 1);
        } else {
            EXPECT_NE(FindMission(power.fMissions, kMissionTypeAttackOrSea, 3, -1), nullptr);
        }
    }
}

// A defence takes the free unit that suits its needs best wherever the unit stands (one standing away weighs
// only 0.01 less), so the capital's defence, the neediest, draws a unit from a far province: the rules'
// staffing. A damaged unit rests where it stands instead: it joins the defence of its own province and is
// handed nowhere else, for a unit recovers only in a turn it does not march.
TEST(ForceNeedsMissions, ADamagedUnitRestsInTheDefenceOfItsOwnProvince)
{
    for (const int strength : {500, 400}) {
        MissionWorld world;
        TAutoGreatPower& power = *world.fPower;
        for (int p : {0, 6}) {
            power.fProvinceMarks[size_t(p)] = 1;
            power.AddMission(kMissionTypeDefend, p, -1, -1);
        }
        ASSERT_EQ(power.fMissions.size(), 2u);
        const TMission* capital = power.fMissions[0];
        const TMission* far = power.fMissions[1];
        TMilitaryUnit* unit = world.Place(missiontest::kA, missiontest::kInfantry, 6);
        unit->fStrength = int16_t(strength);
        for (TMission* m : power.fMissions) m->RunTurn();
        power.SelectActiveMissions();
        power.AssignForces();
        EXPECT_EQ(unit->fMission, strength == 500 ? capital : far) << "strength " << strength;
    }
}

// An invasion with no ship to carry it gives its troops back and is set aside (so it ends at the turn's
// end); with a ship it takes the troops it wants.
TEST(ForceNeedsMissions, AnInvasionWithNoShipGivesItsTroopsBack)
{
    for (const bool ship : {false, true}) {
        MissionWorld world;
        TAutoGreatPower& power = *world.fPower;
        world.War(missiontest::kA, missiontest::kC);
        const int sea = MissionWorld::Number(world.fSea[1]);
        power.AddMission(kMissionTypeInvade, -1, sea, 4);
        ASSERT_EQ(power.fMissions.size(), 1u);
        auto* invasion = dynamic_cast<TInvadeMission*>(power.fMissions.back());
        ASSERT_NE(invasion, nullptr);
        std::vector<TMilitaryUnit*> troops;
        for (int i = 0; i < 3; ++i) troops.push_back(world.Place(missiontest::kA, missiontest::kInfantry, 0));
        // Last turn's staffing gave it troops.
        for (TMilitaryUnit* u : troops) invasion->AddUnit(u, false);
        if (ship)
            navytest::NavyWorld::Ship(navytest::kShipOfTheLine, world.fSea[0], missiontest::kA, "Transport");
        invasion->RunTurn();
        power.SelectActiveMissions();
        power.AssignForces();
        EXPECT_EQ(invasion->fSuspended != 0, !ship) << "ship " << ship;
        EXPECT_EQ(invasion->fUnits.empty(), !ship) << "ship " << ship;
        if (!ship) {
            for (const TMilitaryUnit* u : troops) EXPECT_EQ(u->fMission, nullptr);
            power.ReplaceFinishedMissions();
            EXPECT_TRUE(power.fMissions.empty()) << "set aside and holding nothing, it ends";
            EXPECT_GE(power.fProvinceMarks[4], kGivenUpMark) << "and its target rests";
        }
    }
}

} // namespace
