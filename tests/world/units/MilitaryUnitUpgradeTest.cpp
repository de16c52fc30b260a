// A military unit's upgrade: the next kind of its line as its owner's technology allows, and the Arms,
// Fuel and money it costs.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/units/TMilitaryUnit.h"

namespace {

class UpgradeTest : public ::testing::Test {
protected:
    gametest::TGame fGame;

    TMilitaryUnit* AddUnit(int kind, int power)
    {
        auto* unit = new TMilitaryUnit;
        unit->Init(kind, power, gGreatPowers[power], 0);
        return unit;
    }
};

TEST(Upgrade, TheNextKindFollowsTheLineAndTheOwnersKinds)
{
    struct Case {
        int kind;
        std::vector<int> available; // beyond the starting kinds
        std::vector<int> unavailable;
        int next;
    };
    const Case kCases[] = {
        {1, {}, {}, -1},                       // only its own kind is available
        {1, {9}, {}, 9},      {1, {}, {1}, 9}, // neither kind available: the next one all the same
        {9, {9, 17}, {}, 17}, {24, {25}, {}, 25}, {25, {26}, {}, 26},
        {27, {28}, {}, 28},   {28, {29}, {}, 29}, {16, {16}, {}, -1}, // the last of each line
        {23, {23}, {}, -1},   {26, {26}, {}, -1}, {29, {29}, {}, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        gametest::TGame game;
        for (int k : c.available) gTechMgr->fUnitKindAvail[3][size_t(k)] = 1;
        for (int k : c.unavailable) gTechMgr->fUnitKindAvail[3][size_t(k)] = 0;
        auto* unit = new TMilitaryUnit;
        unit->Init(c.kind, 3, gGreatPowers[3], 0);
        EXPECT_EQ(unit->GetUpgradeKind(), c.next);
        EXPECT_EQ(unit->CanUpgrade(), c.next != -1);
    }
}

TEST_F(UpgradeTest, AnUpgradePaysTheNewKindsArmsFuelAndMoney)
{
    TGreatPower& power = fGame.Power(2);
    gTechMgr->fUnitKindAvail[2][21] = 1;
    TMilitaryUnit* unit = AddUnit(13, 2); // Lancers become Armoured Cars: 10 Arms, 4 Fuel, 9000
    int kind = 0, arms = 0, money = 0, fuel = 0;
    unit->GetUpgradeCosts(kind, arms, money, fuel);
    EXPECT_EQ(kind, 21);
    EXPECT_EQ(arms, 10);
    EXPECT_EQ(fuel, 4);
    EXPECT_EQ(money, 9000);
    power.SetStock(kArms, 10);
    power.SetStock(kFuel, 3);
    EXPECT_FALSE(unit->Upgrade());
    power.SetStock(kFuel, 5);
    // A computer power upgrades with an empty treasury; the money is taken all the same.
    power.fTreasury = 0;
    EXPECT_TRUE(unit->Upgrade());
    EXPECT_EQ(unit->fKind, 21);
    EXPECT_EQ(power.GetStock(kArms), 0);
    EXPECT_EQ(power.GetStock(kFuel), 1);
    EXPECT_EQ(power.fTreasury, -9000);
    unit->GetUpgradeCosts(kind, arms, money, fuel);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(arms + money + fuel, 0);
}

TEST_F(UpgradeTest, APersonsPowerNeedsTheMoneyWithinItsCredit)
{
    TGreatPower& power = fGame.Power(0); // played by a person
    gTechMgr->fUnitKindAvail[0][9] = 1;
    TMilitaryUnit* unit = AddUnit(1, 0); // 2 Arms, 3000
    power.SetStock(kArms, 5);
    power.fTreasury = 2000;
    power.fCreditLimit = 99900; // a hundredth: 999
    EXPECT_FALSE(unit->Upgrade());
    power.fCreditLimit = 100000;
    EXPECT_TRUE(unit->Upgrade());
    EXPECT_EQ(power.fTreasury, -1000);
    EXPECT_EQ(power.GetStock(kArms), 3);
}

} // namespace
