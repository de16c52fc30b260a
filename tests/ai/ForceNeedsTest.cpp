// The computer power's force needs, the choice of the missions that act, the handing out of its forces
// and the prices its purchases rest on.
#include <gtest/gtest.h>

#include <utility>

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

} // namespace
