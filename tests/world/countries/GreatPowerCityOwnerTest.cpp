// The great power as its national industry sees it: money, provinces, notices and history, the
// transport figures, new units and ships, and the ship-class table behind the merchant fleet.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/countries/GreatPowerCityOwner.h"
#include "world/map/TTown.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using gametest::TGame;

namespace {

// Drives each great power through the TCityOwner reference taken from its fCityOwner and compares
// the answers with the power's own fields. Calls that change something, such as AdjustTreasury or
// AddMoved, must show up in the power, and values set on the power must be readable through the
// owner. Each test builds a fresh TGame, so changes to the treasury, transport or unit lists do
// not carry over through that fixture. The turn and difficulty come from gSimMgr instead of the
// power.
TEST(GreatPowerCityOwner, MoneyProvincesNoticesAndHistoryAreThePowers)
{
    TGame game;
    TGreatPower& power = game.Power(2);
    TCityOwner& owner = power.fCityOwner;
    EXPECT_FALSE(owner.IsHuman());
    EXPECT_TRUE(game.Power(0).fCityOwner.IsHuman());
    power.fTreasury = 700;
    owner.AdjustTreasury(-250);
    EXPECT_EQ(power.fTreasury, 450);
    EXPECT_EQ(owner.GetTreasury(), 450);
    power.fCreditLimit = 12300;
    EXPECT_EQ(owner.GetCreditLimit(), 12300);
    power.fProvinces = {2, 30, 31};
    EXPECT_EQ(owner.GetProvinceCount(), 3);
    owner.SetAlert(9, 14);
    // Raising a notice sets its state to 50, while the second argument of SetAlert is kept
    // separately in fNoticeArg.
    EXPECT_EQ(owner.GetNoticeState(9), 50);
    EXPECT_EQ(power.fNoticeArg[9], 14);
    EXPECT_EQ(owner.GetNoticeState(13), 0); // no such notice
    EXPECT_EQ(owner.GetNoticeState(-1), 0);
    // The turn must be set before RecordHistory, because the record takes its turn from gSimMgr
    // and not from an argument.
    gSimMgr->fTurn = 17;
    owner.RecordHistory(2, 5, 3);
    // A fatal check, since calling back() on an empty history would be undefined.
    ASSERT_FALSE(power.fHistory.empty());
    const HistoryRec& record = power.fHistory.back();
    EXPECT_EQ(record.fTurn, 17);
    EXPECT_EQ(record.fKind, 2);
    EXPECT_EQ(record.fValue, 5);
    EXPECT_EQ(record.fArgument, 3);
    gSimMgr->fDifficulty = 4;
    EXPECT_EQ(owner.GetDifficulty(), 4);
}

TEST(GreatPowerCityOwner, TransportFiguresComeFromTheSupplyAndWhatWasMoved)
{
    TGame game;
    TGreatPower& power = game.Power(3);
    TCityOwner& owner = power.fCityOwner;
    power.fTransportCapacity = 20;
    power.fTransportUsed = 6;
    EXPECT_EQ(owner.GetTransportCapacity(), 20);
    // Free capacity is the total less what is used: 20 - 6 = 14.
    EXPECT_EQ(owner.GetFreeTransportCapacity(), 14);
    power.fSupply[3] = 9;
    power.fTransport[3] = 4;
    EXPECT_EQ(owner.GetUnmovedSupply(3), 5);
    // One call raises both the commodity's own figure (4 + 2 = 6) and the shared total (6 + 2 =
    // 8), leaving 9 - 6 = 3 unmoved.
    owner.AddMoved(3, 2);
    EXPECT_EQ(power.fTransport[3], 6);
    EXPECT_EQ(power.fTransportUsed, 8);
    EXPECT_EQ(owner.GetDeliveredSupply(3), 6);
    EXPECT_EQ(owner.GetProjectedFood(3), 6);
    EXPECT_EQ(owner.GetUnmovedSupply(3), 3);
    owner.SetTransportCapacity(25);
    EXPECT_EQ(power.fTransportCapacity, 25);
    // Commodities outside the 23 answer nothing and change nothing.
    for (int16_t c : {int16_t(-1), int16_t(23)}) {
        EXPECT_EQ(owner.GetUnmovedSupply(c), 0);
        EXPECT_EQ(owner.GetDeliveredSupply(c), 0);
        owner.AddMoved(c, 5);
    }
    // Had either out-of-range AddMoved call counted, the total would have risen above 8.
    EXPECT_EQ(power.fTransportUsed, 8);
}

TEST(GreatPowerCityOwner, NewUnitsJoinThePowerWhereTheyAreRaised)
{
    TGame game;
    TGreatPower& power = game.Power(4);
    TCityOwner& owner = power.fCityOwner;
    const int tile = MakeTileIndex(21, 2 + 2 * 4); // in province 4
    // New units are appended, so the size beforehand is the index of the first one raised here.
    const size_t units = power.fUnits.size();
    ASSERT_TRUE(owner.CreateMilitaryUnit(5, int16_t(tile), false));
    ASSERT_TRUE(owner.CreateMilitaryUnit(6, int16_t(tile), true));
    ASSERT_EQ(power.fUnits.size(), units + 2);
    EXPECT_EQ(power.fUnits[units]->fKind, 5);
    // A military unit is located by its province, 4, although it was raised by tile; the civilian
    // below keeps the tile itself.
    EXPECT_EQ(power.fUnits[units]->fLocation, 4);
    EXPECT_EQ(power.fUnits[units]->fOwner, 4);
    EXPECT_EQ(power.fUnits[units]->fExperience, 0);
    // The third argument decides the starting experience: true gives 100, false gives 0.
    EXPECT_EQ(power.fUnits[units + 1]->fExperience, 100);
    EXPECT_FALSE(owner.CreateMilitaryUnit(30, int16_t(tile), false)); // no such kind
    EXPECT_EQ(power.fUnits.size(), units + 2);

    const size_t civilians = power.fCivilians.size();
    ASSERT_TRUE(owner.CreateCivilianUnit(7, int16_t(tile)));
    ASSERT_EQ(power.fCivilians.size(), civilians + 1);
    EXPECT_EQ(power.fCivilians.back()->fKind, 7);
    EXPECT_EQ(power.fCivilians.back()->fLocation, tile);

    // Without a port at the capital no ship is made.
    EXPECT_FALSE(owner.CreateShip(3, nullptr));
    TTown town;
    town.Init("", tile, true, 4);
    EXPECT_EQ(owner.GetTownTile(&town), tile);
    // With no town there is no tile to report, so null yields -1.
    EXPECT_EQ(owner.GetTownTile(nullptr), -1);
}

TEST(GreatPowerCityOwner, ShipClassesFromTheTable)
{
    TGame game;
    const TCityOwner& owner = game.Power(1).fCityOwner;
    struct Case {
        int16_t shipClass, attack, speed, cargo;
    };
    // Columns are class, attack, speed and cargo. Classes with cargo have no attack and the
    // reverse; 0, 14 and -1 expect zero throughout.
    const Case cases[] = {
        {0, 0, 0, 0},     {1, 0, 1, 2},     {2, 0, 1, 4},   {3, 300, 3, 0},  {4, 600, 2, 0}, {5, 0, 1, 8},
        {6, 0, 1, 4},     {7, 300, 5, 0},   {8, 500, 3, 0}, {9, 1000, 4, 0}, {10, 0, 1, 16}, {11, 600, 6, 0},
        {12, 2000, 5, 0}, {13, 1800, 6, 0}, {14, 0, 0, 0},  {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(owner.GetShipClassAttack(c.shipClass), c.attack) << c.shipClass;
        EXPECT_EQ(owner.GetShipClassSpeed(c.shipClass), c.speed) << c.shipClass;
        EXPECT_EQ(owner.GetShipClassCargo(c.shipClass), c.cargo) << c.shipClass;
    }
}

} // namespace
