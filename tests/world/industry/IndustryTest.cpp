// The national industry: labour pools, set-up, the production turn, display figures, fleet
// figures, the big-endian arrays and the saved form of a great power's industry.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/RunTimeRandom.h"
#include "tests/world/industry/FakeCityOwner.h"
#include "world/savedgame/ReadVersion.h"

namespace {

// Each row starts from a fresh pool of 2 untrained, 1 trained and 1 expert and checks both sides
// of the transfer, what stays and what was taken. The return value says whether the whole request
// was met.
TEST(IndustryTest, LabourPoolsTakeWorkers)
{
    struct Case {
        bool cheapest;
        int32_t n;
        bool complete;
        int16_t leftU, leftT, leftE;
        int16_t gotU, gotT, gotE;
    };
    // Cheapest first drains untrained, then trained, then experts; skilled first goes the other
    // way. Asking for 5 when only 4 exist moves those 4 and returns false, while asking for 0
    // moves nobody and still counts as complete.
    const Case kCases[] = {
        {true, 5, false, 0, 0, 0, 2, 1, 1},   // runs out: all four move
        {true, 3, true, 0, 0, 1, 2, 1, 0},
        {false, 1, true, 2, 1, 0, 0, 0, 1},
        {false, 3, true, 1, 0, 0, 1, 1, 1},
        {false, 0, true, 2, 1, 1, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.cheapest ? "cheapest " : "skilled ") << c.n);
        TLaborPool pool, taken;
        pool.fUntrained = 2;
        pool.fTrained = 1;
        pool.fExpert = 1;
        EXPECT_EQ(c.cheapest ? pool.TakeCheapestFirst(taken, c.n) : pool.TakeSkilledFirst(taken, c.n), c.complete);
        EXPECT_EQ(pool.fUntrained, c.leftU);
        EXPECT_EQ(pool.fTrained, c.leftT);
        EXPECT_EQ(pool.fExpert, c.leftE);
        EXPECT_EQ(taken.fUntrained, c.gotU);
        EXPECT_EQ(taken.fTrained, c.gotT);
        EXPECT_EQ(taken.fExpert, c.gotE);
    }
    TLaborPool pool;
    pool.fUntrained = 3;
    pool.fTrained = 2;
    pool.fExpert = 1;
    // The levels weigh 1, 2 and 4 labour: 3 untrained give 3, 2 trained give 4 and 1 expert gives
    // 4, so 11 in all.
    EXPECT_EQ(pool.GetLabourValue(), 3 + 4 + 4);
    // A pool is saved as three shorts, low byte first, in the order untrained, trained, expert.
    EXPECT_EQ(SaveBytes(pool), (std::vector<uint8_t>{3, 0, 2, 0, 1, 0}));
}

TEST(IndustryTest, RecruitmentAllowance)
{
    struct Case {
        int16_t provinces, notice9;
        int16_t allowance;
    };
    // The rows fit one recruit per 4 provinces, or per 3 once notice 9 is above 50, rounded down
    // and never below 1. Nine provinces give 9 / 4 = 2 at notice 50 but 9 / 3 = 3 at notice 51.
    const Case kCases[] = {
        {0, 0, 1}, {5, 0, 1}, {7, 0, 1}, {8, 0, 2}, {9, 0, 2}, {12, 0, 3},
        {9, 51, 3}, {9, 50, 2}, {6, 51, 2}, {5, 51, 1}, {40, 52, 13},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.provinces << " provinces, notice " << c.notice9);
        TestCity t;
        t.owner.fProvinces = c.provinces;
        t.owner.fNotices[9] = c.notice9;
        EXPECT_EQ(t.city->GetRecruitmentAllowance(), c.allowance);
        // For recruitment the capacity query answers with the allowance, so it follows the
        // province count and the notice rather than a stored building size.
        EXPECT_EQ(t.city->GetBuildingCapacity(kRecruitment), c.allowance);
    }
}

TEST(IndustryTest, InitialCapacitiesByDifficulty)
{
    struct Case {
        int16_t difficulty;
        bool human;
        bool smallBuildings;
    };
    // Starting buildings go only to a person at difficulty 0 or 1. A computer power at difficulty
    // 0 starts with none, so both conditions matter.
    const Case kCases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {4, true, false}, {0, false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.human ? " person" : " computer"));
        // The owner is set up by hand because Init reads the difficulty and the human flag;
        // setting them afterwards would come too late for the starting capacities.
        FakeCityOwner owner;
        owner.fDifficulty = c.difficulty;
        owner.fHuman = c.human;
        TCity* city = new TCity;
        city->Init(&owner);
        for (int16_t b : {kTextileMill, kSteelMill, kLumberMill}) {
            EXPECT_EQ(city->fCapacity[b], c.smallBuildings ? 2 : 0);
            EXPECT_EQ(city->fSpareCapacity[b], city->fCapacity[b]);
        }
        for (int16_t b : {kClothingFactory, kFactory, kFurnitureFactory})
            EXPECT_EQ(city->fCapacity[b], c.smallBuildings ? 1 : 0);
        // The recruitment spare does not depend on difficulty: 8 / 4 = 2 in every row, even where
        // the mills start at 0.
        EXPECT_EQ(city->fSpareCapacity[kRecruitment], 2);   // 8 provinces
        EXPECT_EQ(city->fCapacity[kShipyard], 0);
        TObject::Free(city);
    }
}

TEST(IndustryTest, OrdersAreMadeInSlotOrder)
{
    TestCity t;
    // A slot without an order yields an empty string, so the loop can compare every slot the same
    // way, empty ones included.
    auto className = [&](int slot) -> std::string {
        TProductionOrder* o = t.city->GetOrder(slot);
        return o ? o->GetRuntimeClass()->fClassName : "";
    };
    for (int slot = 0; slot < kNumOrderSlots; ++slot) {
        SCOPED_TRACE(slot);
        // Stays empty for slots outside the ranges below, such as 0 to 6, 17 to 22 and 33, which
        // must hold no order. The saved form depends on this layout, because orders of different
        // classes take different numbers of bytes.
        std::string expected;
        if (slot == 7) expected = "TFoodProcessingOrder";
        else if (slot == 8) expected = "TOrItemOrder";
        else if (slot >= 9 && slot <= 16) expected = "TItemOrder";
        else if (slot == 23 || slot == 24) expected = "TTrainingOrder";
        else if ((slot >= 25 && slot <= 32) || (slot >= 34 && slot <= 42)) expected = "TUnitOrder";
        else if (slot >= 43 && slot <= 50) expected = "TShipOrder";
        else if (slot == 51) expected = "TCapacityOrder";
        else if (slot == 52) expected = "TPowerPlantOrder";
        else if (slot >= 53 && slot <= 59) expected = "TExpansionOrder";
        else if (slot == 60) expected = "TPopGrowthOrder";
        EXPECT_EQ(className(slot), expected);
        // Orders work through these two back pointers, so each must point at the city that made it
        // and at that city's own workforce.
        if (TProductionOrder* o = t.city->GetOrder(slot)) {
            EXPECT_EQ(o->fCity, t.city);
            EXPECT_EQ(o->fPopulation, t.city->fPopulation.get());
        }
    }
    // Slots of the same class differ only in the values they were set up with, so a few are
    // sampled to catch a table shifted by one.
    EXPECT_EQ(t.order<TItemOrder>(9).fInput1, kTimber);
    EXPECT_EQ(t.order<TItemOrder>(11).fBuilding, kSteelMill);
    EXPECT_EQ(t.order<TItemOrder>(16).fKind, kArms);
    EXPECT_EQ(t.order<TShipOrder>(47).fKind, 3);
    EXPECT_EQ(t.order<TExpansionOrder>(59).fBuilding, kOilRefinery);
    EXPECT_EQ(t.order<TCapacityOrder>(51).fBuilding, kRailroad);
}

TEST(IndustryTest, PowerPlantIsBoughtOnceAndOpensNextTurn)
{
    TestCity t;
    t.owner.fTreasury = 20000;
    // Buying works as a switch that costs 5000: a second purchase in the same turn is not charged,
    // and a cancellation refunds the 5000 only if a purchase is pending.
    t.city->BuyPowerPlant(true);
    t.city->BuyPowerPlant(true);
    EXPECT_EQ(t.owner.fTreasury, 15000);
    t.city->BuyPowerPlant(false);
    EXPECT_EQ(t.owner.fTreasury, 20000);
    t.city->BuyPowerPlant(false);
    EXPECT_EQ(t.owner.fTreasury, 20000);
    t.city->BuyPowerPlant(true);
    // The money is gone at once, but the capacity stays 0 until the production turn turns the
    // pending purchase into 999 and clears the flag.
    EXPECT_EQ(t.city->fCapacity[kPowerPlant], 0);
    t.city->RunProductionTurn();
    EXPECT_EQ(t.city->fCapacity[kPowerPlant], 999);
    EXPECT_EQ(t.city->fSpareCapacity[kPowerPlant], 999);
    EXPECT_EQ(t.city->fPowerPlantBought, 0);
    EXPECT_EQ(t.owner.fTreasury, 15000);
}

TEST(IndustryTest, ProductionTurnBookkeeping)
{
    TestCity t;
    t.owner.fHuman = false;
    // Twenty workers eat 10 grain, 5 produce and 5 meat, so 20 of each food leaves nobody idle or
    // starved and the later free labour figure is exactly 20.
    t.pop().SetWorkers(20, 0, 0);
    t.city->Stock(kGrain) = 20;
    t.city->Stock(kProduce) = 20;
    t.city->Stock(kLivestock) = 20;
    t.city->Stock(kCoal) = 12000;
    t.city->Stock(kIron) = -4;                 // a failed check: repaired, not carried
    t.city->fStockSupplement[kWool] = 3;       // a computer power gets its supplement
    t.city->fArrivals[kCotton] = 7;
    // Arrivals are added before the cap applies: 10 + 9995 = 10005, which the turn cuts to 9999.
    t.city->fArrivals[kOil] = 9995;
    t.city->Stock(kOil) = 10;
    t.city->fOutputIndex = 1000;
    // The spare figure must be refilled from capacity, not added to, so a negative leftover ends
    // at 4 and not at 1.
    t.city->fSpareCapacity[kRailroad] = -3;
    t.city->fCapacity[kRailroad] = 4;
    // Recruitment has its spare refilled from the allowance, 8 / 4 = 2, rather than from a stored
    // capacity.
    t.city->fSpareCapacity[kRecruitment] = 0;

    t.city->RunProductionTurn();
    EXPECT_EQ(t.city->fProductionTurns, 1);
    EXPECT_EQ(t.city->Stock(kCoal), 9999);
    EXPECT_EQ(t.city->Stock(kOil), 9999);
    EXPECT_EQ(t.city->Stock(kIron), 0);
    EXPECT_EQ(t.city->Stock(kWool), 3);
    EXPECT_EQ(t.city->Stock(kCotton), 7);
    EXPECT_EQ(t.city->fArrivals[kCotton], 0);
    EXPECT_EQ(t.city->fOutputIndex, 900);      // 1000 x 9 / 10 + nothing made
    EXPECT_EQ(t.city->fSpareCapacity[kRailroad], 4);
    EXPECT_EQ(t.city->fSpareCapacity[kRecruitment], 2);
    EXPECT_EQ(t.pop().fFreeLabour, 20);
    // Only a lower bound is checked, so the turn may refresh the owner more than once.
    EXPECT_GE(t.owner.fRefreshes, 1);

    // A person's power gets no supplement.
    TestCity person;
    // The same supplement of 3 wool was credited to the computer power above; here the owner is
    // left as a person.
    person.city->fStockSupplement[kWool] = 3;
    person.city->RunProductionTurn();
    EXPECT_EQ(person.city->Stock(kWool), 0);
}

// Follows one full turn: placed orders deliver, the workers eat, then the goods orders are placed
// again and draw on stock and labour for the next turn. The expected figures therefore include
// both the old turn's use and the new one's.
TEST(IndustryTest, ProductionTurnMakesGoodsFeedsAndRenews)
{
    TestCity t;
    t.pop().SetWorkers(30, 0, 0);   // 30 labour
    t.city->ChangeCapacity(kLumberMill, 6);
    t.city->ChangeCapacity(kSteelMill, 4);
    // Enough timber for two rounds at 8 each, since the renewal draws inputs too. Iron and coal
    // are set to exactly two rounds of 3.
    t.city->Stock(kTimber) = 20;
    t.city->Stock(kIron) = 6;
    t.city->Stock(kCoal) = 6;
    t.city->Stock(kGrain) = 30;
    t.city->Stock(kProduce) = 30;
    t.city->Stock(kFish) = 30;
    // Two fuel, one for each round of the power plant order, so the last one is spent by the
    // renewal.
    t.city->Stock(kFuel) = 2;
    ASSERT_TRUE(t.order<TItemOrder>(9).SetQuantity(4));          // lumber: 8 timber, 8 labour
    ASSERT_TRUE(t.order<TItemOrder>(11).SetQuantity(3));         // steel: 3 iron, 3 coal, 6 labour
    ASSERT_TRUE(t.order<TPowerPlantOrder>(52).SetQuantity(6));   // 6 labour for 1 fuel
    ASSERT_TRUE(t.order<TFoodProcessingOrder>(7).SetQuantity(2));
    t.city->fOutputIndex = 100;

    t.city->RunProductionTurn();
    EXPECT_EQ(t.city->Stock(kLumber), 4);
    EXPECT_EQ(t.city->Stock(kSteel), 3);
    EXPECT_EQ(t.city->Stock(kCannedFood), 2);
    // The index keeps nine tenths and gains 10 for each unit made: 90 for the old value plus 70
    // for 4 lumber and 3 steel. The 2 canned food do not count.
    EXPECT_EQ(t.city->fOutputIndex, 100 * 9 / 10 + 7 * 10);
    // Fed: 15 grain, 8 produce and 7 meat of the 30 workers (after the cans took 2, 1 and 1).
    EXPECT_EQ(t.city->Stock(kGrain), 30 - 2 - 15);
    EXPECT_EQ(t.city->fStarved, 0);
    // Renewed: the goods orders are placed again for the new turn.
    EXPECT_EQ(t.order<TItemOrder>(9).fQuantity, 4);
    // Placing an order takes its inputs at once, so 8 timber went when the test set the order and
    // 8 more at the renewal, leaving 4.
    EXPECT_EQ(t.city->Stock(kTimber), 20 - 8 - 8);
    EXPECT_EQ(t.order<TItemOrder>(11).fQuantity, 3);
    EXPECT_EQ(t.city->Stock(kIron), 0);
    // The power plant had 1 fuel left for 6 labour.
    EXPECT_EQ(t.order<TPowerPlantOrder>(52).fQuantity, 6);
    EXPECT_EQ(t.city->Stock(kFuel), 0);
    EXPECT_EQ(t.city->fPowerLabour, 6);
    // Thirty workers plus 6 from the power plant, less 8 for lumber and 6 for steel on the renewed
    // orders, leaves 22 free.
    EXPECT_EQ(t.pop().fFreeLabour, 30 + 6 - 8 - 6);
    // Food processing is not renewed; it drops back to 0 and must be ordered afresh each turn.
    EXPECT_EQ(t.order<TFoodProcessingOrder>(7).fQuantity, 0);
}

TEST(IndustryTest, DisplayFigures)
{
    struct Case {
        int16_t building, capacity;
        int16_t notice, state;   // notice -1: none
        bool tech15;
        int16_t workplaces, size, stage;
    };
    // Workplaces show what the next step up would give. Mills go from 0 to 2, 4 and 8, then up by
    // 8; factories go from 0 to 1, 2, 4 and 8, then up by 4. A capacity between steps takes the
    // large increment: a mill at 3 shows 3 + 8 = 11. Plain buildings show capacity plus 1, and
    // recruitment shows the allowance plus 1.
    const Case kCases[] = {
        {0, 0, -1, 0, false, 2, 1, 0},    {0, 1, -1, 0, false, 9, 2, 1},    {0, 2, -1, 0, false, 4, 1, 1},
        {0, 4, -1, 0, false, 8, 2, 1},    {2, 8, -1, 0, false, 16, 3, 1},   {4, 16, -1, 0, false, 24, 3, 2},
        {4, 24, -1, 0, false, 32, 4, 2},  {2, 32, -1, 0, false, 40, 4, 3},
        {1, 0, -1, 0, false, 1, 1, 0},    {1, 1, -1, 0, false, 2, 1, 1},    {3, 2, -1, 0, false, 4, 2, 1},
        {3, 3, -1, 0, false, 7, 2, 1},    {5, 4, -1, 0, false, 8, 3, 1},    {5, 8, -1, 0, false, 12, 3, 2},
        {1, 12, -1, 0, false, 16, 4, 2},  {1, 16, -1, 0, false, 20, 4, 3},
        {6, 0, -1, 0, false, 2, 1, 0},    {6, 3, -1, 0, false, 11, 2, 1},
        {7, 3, -1, 0, false, 4, 1, 1},    {7, 3, -1, 0, true, 4, 1, 2},
        {8, 0, -1, 0, false, 1, 1, 1},    {8, 0, 6, 51, false, 1, 1, 2},    {8, 0, 12, 51, false, 1, 1, 3},
        {8, 0, 6, 52, false, 1, 1, 1},
        {9, 7, -1, 0, false, 8, 2, 0},    {12, 0, -1, 0, false, 1, 1, 0},   {13, 20, -1, 0, false, 21, 3, 0},
        {10, 0, -1, 0, false, 1, 1, 1},   {10, 0, 7, 51, false, 1, 1, 2},   {10, 0, 7, 52, false, 1, 1, 3},
        {11, 0, -1, 0, false, 1, 1, 0},   {11, 999, -1, 0, false, 1000, 4, 1},
        {14, 0, -1, 0, false, 1, 1, 1},   {14, 0, 8, 51, false, 1, 1, 2},   {14, 0, 8, 50, false, 1, 1, 1},
        {15, 0, -1, 0, false, 3, 1, 1},   {15, 0, 9, 51, false, 3, 1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "building " << c.building << " capacity " << c.capacity);
        TestCity t;   // 8 provinces
        t.city->fCapacity[c.building] = c.capacity;
        // The stage of some buildings hangs on the exact state of a notice. For building 8, notice
        // 6 raises it at 51 but not at 52, while building 10 reaches a further stage when notice 7
        // is at 52.
        if (c.notice >= 0) t.owner.fNotices[c.notice] = c.state;
        t.owner.fTech15 = c.tech15;
        EXPECT_EQ(t.city->GetBuildingWorkplaces(c.building), c.workplaces);
        EXPECT_EQ(t.city->GetBuildingSize(c.building), c.size);
        EXPECT_EQ(t.city->GetBuildingStage(c.building), c.stage);
    }
}

TEST(IndustryTest, IdleFlags)
{
    struct Case {
        int16_t freeLabour, textile, steel, lumber;
        uint8_t labourLeft, millsIdle;
    };
    // One unit of labour or one of spare mill capacity is too little to raise a flag. Free labour
    // of 2 sets the first, and one spare each in two mills sets the second; a negative spare does
    // not count as idle.
    const Case kCases[] = {{2, 1, 1, 0, 1, 1}, {1, 1, 0, 0, 0, 0}, {0, 0, 3, 3, 0, 1}, {5, 0, 0, -1, 1, 0}};
    for (const Case& c : kCases) {
        TestCity t;
        t.pop().fFreeLabour = c.freeLabour;
        t.city->fSpareCapacity[kTextileMill] = c.textile;
        t.city->fSpareCapacity[kSteelMill] = c.steel;
        t.city->fSpareCapacity[kLumberMill] = c.lumber;
        t.city->UpdateIdleFlags();
        EXPECT_EQ(t.city->fLabourLeft, c.labourLeft);
        EXPECT_EQ(t.city->fMillsIdle, c.millsIdle);
        // Each update calls the owner's hook once, whichever flags came out set.
        EXPECT_EQ(t.owner.fTradeHooks, 1);
    }
}

TEST(IndustryTest, DeliveriesRecordShipsAndMakeUnits)
{
    TestCity t;
    // Quantities are written straight into the fields, which skips the stock, labour and capacity
    // checks of SetQuantity; only delivery is under test.
    t.order<TShipOrder>(43).fQuantity = 2;   // class 1, merchant
    t.order<TShipOrder>(47).fQuantity = 1;   // class 3, warship
    t.order<TShipOrder>(45).fQuantity = 1;   // no class: nothing to record or build
    t.order<TUnitOrder>(25).fQuantity = 1;
    t.order<TUnitOrder>(35).fQuantity = 1;
    t.city->DeliverUnitsAndShips();
    // Four records for six ordered items: two ships of one class share a record with count 2, and
    // slot 45 adds none. Ships are recorded before units, although the unit slots have lower
    // numbers.
    ASSERT_EQ(t.owner.fHistory.size(), 4u);
    EXPECT_EQ(t.owner.fHistory[0].kind, 1);
    EXPECT_EQ(t.owner.fHistory[0].value, 1);
    EXPECT_EQ(t.owner.fHistory[0].count, 2);
    EXPECT_EQ(t.owner.fHistory[1].kind, 0);
    EXPECT_EQ(t.owner.fHistory[1].value, 3);
    EXPECT_EQ(t.owner.fHistory[2].kind, 3);   // the military unit
    EXPECT_EQ(t.owner.fHistory[3].kind, 2);   // the civilian
    EXPECT_EQ(t.owner.fMilitary.size(), 1u);
    EXPECT_EQ(t.owner.fCivilians.size(), 1u);
    EXPECT_EQ(t.city->fShipCounts[1], 2);
    EXPECT_EQ(t.city->fShipCounts[3], 1);
    // The history groups ships by order, but the owner receives each ship separately, so class 1
    // appears twice.
    EXPECT_EQ(t.owner.fShips, (std::vector<int16_t>{1, 1, 3}));
}

TEST(IndustryTest, GoodsArriveInStock)
{
    TestCity t;
    int16_t traded[kNumTradedCommodities];
    // Each entry holds its index plus one, so a figure landing in the wrong stock shows up. Grain
    // lies outside the traded goods and must stay 0.
    for (int c = 0; c < kNumTradedCommodities; ++c) traded[c] = static_cast<int16_t>(c + 1);
    t.city->AddTradedGoods(traded);
    EXPECT_EQ(t.city->Stock(kArms), 17);
    EXPECT_EQ(t.city->Stock(kGrain), 0);

    t.owner.fDelivered[kGrain] = 5;
    t.owner.fDelivered[kGold] = 3;
    t.city->AddOwnerSupply();
    EXPECT_EQ(t.city->Stock(kGrain), 5);
    // Gold handed over by the owner does not stay in stock. The later call shows the same for
    // gems, where even the 4 already held are cleared.
    EXPECT_EQ(t.city->Stock(kGold), 0);

    int16_t all[kNumCommodities];
    std::fill(std::begin(all), std::end(all), int16_t(2));
    t.city->Stock(kGems) = 4;
    t.city->AddAllGoods(all);
    EXPECT_EQ(t.city->Stock(kGrain), 7);
    EXPECT_EQ(t.city->Stock(kGems), 0);
    EXPECT_EQ(t.city->Stock(kGold), 0);

    // Stocks saturate rather than wrap.
    t.city->Stock(kCoal) = 32000;
    all[kCoal] = 2000;
    t.city->AddAllGoods(all);
    // 32000 + 2000 would overflow a short and turn negative, so the sum stops at 32767. The lower
    // limit of 9999 is applied by the production turn, not here.
    EXPECT_EQ(t.city->Stock(kCoal), 32767);

    t.city->RefreshTerritoryProduction();
    EXPECT_EQ(t.owner.fCollections, 1);
}

TEST(IndustryTest, RawMaterialsMoveWithinSupplyAndTransport)
{
    struct Case {
        int16_t supply, moved, capacity, used, amount;
        int16_t result;
    };
    // The result is the smallest of the amount asked, the supply not yet moved and the transport
    // not yet used. With supply 10 and 8 already moved, asking for 4 gives 2.
    const Case kCases[] = {
        {10, 0, 15, 0, 4, 4}, {10, 8, 15, 0, 4, 2}, {10, 0, 15, 13, 4, 2}, {10, 10, 15, 0, 4, 0},
    };
    for (const Case& c : kCases) {
        TestCity t;
        t.owner.fSupply[kCoal] = c.supply;
        t.owner.fMoved[kCoal] = c.moved;
        t.owner.fTransportCapacity = c.capacity;
        t.owner.fTransportUsed = c.used;
        EXPECT_EQ(t.city->MoveRawMaterials(kCoal, c.amount), c.result);
        EXPECT_EQ(t.city->Stock(kCoal), c.result);
        // What was moved is added to the owner's running figure, so a second call in the same turn
        // cannot draw on the same supply again.
        EXPECT_EQ(t.owner.fMoved[kCoal], c.moved + c.result);
    }
    TestCity t;
    t.city->SetTransportCapacity(40);
    EXPECT_EQ(t.city->GetTransportCapacity(), 40);
}

TEST(IndustryTest, NetDemand)
{
    TestCity t;
    // Thirty workers need 15 grain, 8 produce and 7 meat. The 10 trained ones make one consumer
    // unit, and from a fresh rotation that unit is hardware.
    t.pop().SetWorkers(20, 10, 0);   // 30 workers, one unit of goods
    t.city->fStockSupplement[kGrain] = 5;
    t.city->fStockSupplement[kProduce] = 100;
    t.city->fStockSupplement[kLivestock] = 2;
    t.city->fStockSupplement[kFish] = 3;
    // Subtracting -4 from no demand would give 4; a good nobody needs must stay at 0.
    t.city->fStockSupplement[kClothing] = -4;   // a zero demand stays 0
    const auto net = t.city->GetNetDemand();
    EXPECT_EQ(net[kGrain], 15 - 5);
    EXPECT_EQ(net[kProduce], 0);
    // Fish has no demand line of its own here: its supplement is taken off livestock, because both
    // meet the need for meat.
    EXPECT_EQ(net[kLivestock], 7 - 2 - 3);
    EXPECT_EQ(net[kHardware], 1);
    EXPECT_EQ(net[kClothing], 0);
}

TEST(IndustryTest, FleetFigures)
{
    TestCity t;
    EXPECT_EQ(t.city->GetFleetSpeedRating(), 0);
    // An empty fleet gives cargo 1 but speed 0, and neither calculation may divide by the zero
    // ship count.
    EXPECT_EQ(t.city->GetFleetCargoRating(), 1);
    t.city->fShipCounts[1] = 3;    // speed 2, cargo 2
    t.city->fShipCounts[10] = 1;   // speed 4, cargo 16
    // Ten times the average over all ships: 10 x 10 / 4 = 25.
    EXPECT_EQ(t.city->GetFleetSpeedRating(), 10 * (3 * 2 + 4) / 4);
    // Half the ship count is added before dividing, which rounds to the nearest: (2 + 220) / 4 =
    // 55 in whole numbers.
    EXPECT_EQ(t.city->GetFleetCargoRating(), (4 / 2 + 10 * (6 + 16)) / 4);
    t.city->fShipCounts[1] = -3;   // a damaged count is no ship
    // The negative count drops out of both the sum and the divisor, leaving one ship of speed 4.
    EXPECT_EQ(t.city->GetFleetSpeedRating(), 40);
}

TEST(IndustryTest, MerchantShipsAreLost)
{
    // A fixed seed makes the random choice of ships repeatable from run to run.
    RunTimeSrand(7);
    {
        TestCity t;
        t.city->fShipCounts[1] = 5;   // cargo 2 each
        t.city->fShipCounts[3] = 4;   // warships are never lost here
        int16_t lost[kNumShipClasses] = {};
        // Whole ships are lost, so covering 5 cargo at 2 each takes three ships, yet the result is
        // held to the 5 asked for.
        EXPECT_EQ(t.city->LoseMerchantShips(5, lost), 5);
        EXPECT_EQ(lost[1], 3);
        EXPECT_EQ(t.city->fShipCounts[1], 2);
        EXPECT_EQ(t.city->fShipCounts[3], 4);
    }
    {
        TestCity t;
        t.city->fShipCounts[1] = 3;
        t.city->fShipCounts[10] = 1;
        t.city->fShipCounts[9] = 2;
        int16_t lost[kNumShipClasses] = {};
        // When the request exceeds the fleet, the result is the cargo really lost, 22, and class 9
        // stays untouched because it is no merchant.
        EXPECT_EQ(t.city->LoseMerchantShips(100, lost), 3 * 2 + 16);   // all of them
        EXPECT_EQ(lost[1], 3);
        EXPECT_EQ(lost[10], 1);
        EXPECT_EQ(lost[9], 0);
        EXPECT_EQ(t.city->fShipCounts[9], 2);
    }
    {
        TestCity t;
        t.city->fShipCounts[1] = 4;
        t.city->fShipCounts[2] = 4;
        t.city->fShipCounts[10] = 4;
        int16_t lost[kNumShipClasses] = {};
        const int32_t result = t.city->LoseMerchantShips(10, lost);
        // Which classes go is left to chance, so the test checks what holds for any draw: the
        // cargo lost covers the request, and for each class the lost and remaining ships add up to
        // the original four.
        EXPECT_EQ(result, 10);
        const int32_t cargoLost = 2 * lost[1] + 4 * lost[2] + 16 * lost[10];
        EXPECT_GE(cargoLost, 10);
        EXPECT_EQ(t.city->fShipCounts[1] + lost[1], 4);
        EXPECT_EQ(t.city->fShipCounts[2] + lost[2], 4);
        EXPECT_EQ(t.city->fShipCounts[10] + lost[10], 4);
    }
    TestCity none;
    int16_t lost[kNumShipClasses] = {};
    EXPECT_EQ(none.city->LoseMerchantShips(10, lost), 0);
}

TEST(IndustryTest, BigEndianShortArrays)
{
    // The first value has two different bytes, so a missed swap shows, and -2 checks that the sign
    // survives as FF FE.
    const int16_t values[3] = {0x1234, -2, 7};
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    WriteBigEndianShorts(s, values, 3);
    WriteBigEndianShorts(s, values, 0);
    // Trims the block to what was written, so spare room does not enter the comparison.
    block.resize(static_cast<size_t>(s.GetPosition()));
    EXPECT_EQ(block, (std::vector<uint8_t>{0x12, 0x34, 0xFF, 0xFE, 0x00, 0x07}));

    int16_t back[3] = {};
    THandleStream r;
    r.Init(&block, 64);
    ReadBigEndianShorts(r, back, 3);
    EXPECT_EQ(back[0], 0x1234);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(back[2], 7);
    // The stream is already at its end here, so any attempt to read would mark it as failed.
    ReadBigEndianShorts(r, back, -1);   // reads nothing
    EXPECT_FALSE(r.Failed());

    uint8_t pair[2] = {1, 2};
    SwapShortBytes(pair);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], 1);
}

// ---------------------------------------------------------------------------------------------
// The saved form

// Byte offsets of the saved industry (current version).
constexpr size_t kOffBuildingBytes = 3;
// The offsets build on each other in the order of writing, so a change to one part shifts all that
// follow. One record byte per building gives the 16.
constexpr size_t kOffShorts = kOffBuildingBytes + 16;
constexpr size_t kOffArrays = kOffShorts + 10;
// Each array entry takes two bytes. The 46 that follow the stocks are 23 commodities, and the 32
// that follow the capacities are 16 buildings.
constexpr size_t kOffStocks = kOffArrays + 60 + 18 + 28;
constexpr size_t kOffCapacity = kOffStocks + 46;
constexpr size_t kOffSpare = kOffCapacity + 32;
constexpr size_t kOffFirstValues = kOffSpare + 32 + 46 + 46;
constexpr size_t kOffSecondValues = kOffFirstValues + 32;
constexpr size_t kOffOutputIndex = kOffSecondValues + 32 + 46;
constexpr size_t kOffPopulation = kOffOutputIndex + 4;
// The workforce takes 76 bytes: 4 shorts, 23 demand figures, a 4-byte float and three pools of 6
// bytes.
constexpr size_t kOffOrders = kOffPopulation + 76;
// The terms follow slot order: food, nine goods orders, two training, seventeen unit and eight
// ship orders, then capacity, power plant, seven expansions and growth, 3085 bytes in all.
constexpr size_t kOrderBytes = 58 + 9 * 66 + 2 * 58 + 17 * 71 + 8 * 58 + 66 + 60 + 7 * 66 + 58;
constexpr size_t kGrowthOrderBytes = 58;

// A mid-game industry with something in every part of its saved form.
void FillIndustry(TestCity& t)
{
    t.pop().SetWorkers(40, 12, 5);
    t.city->fPowerPlantBought = 1;
    for (int c = 0; c < kNumCommodities; ++c) {
        t.city->Stock(c) = static_cast<int16_t>(40 + 3 * c);
        t.city->fComputerCounts[c] = static_cast<int16_t>(c);
        t.city->fStockSupplement[c] = static_cast<int16_t>(-c);
        t.city->fArrivals[c] = static_cast<int16_t>(2 * c);
    }
    for (int i = 0; i < kNumStatistics; ++i) t.city->fStatistics[i] = static_cast<int16_t>(1000 + i);
    t.city->fCiviliansBuilt[3] = 4;
    t.city->fShipCounts[2] = 6;
    t.city->fOutputIndex = 123456;
    t.city->fFoodIdled = 2;
    t.city->fStarved = 1;
    t.city->fKind0Deliveries = 3;
    t.city->fProductionTurns = 17;
    for (int16_t b = 0; b < kNumBuildings; ++b) {
        t.city->ChangeCapacity(b, 3 + b);
        t.city->SetBuildingRecord(b, static_cast<uint8_t>(b + 1), static_cast<int16_t>(-b), static_cast<int16_t>(300 + b));
    }
    // These checks need a function returning void, and a failure leaves only this helper; the
    // calling test carries on.
    ASSERT_TRUE(t.order<TItemOrder>(9).SetQuantity(3));
    ASSERT_TRUE(t.order<TOrItemOrder>(8).SetQuantity(2));
    ASSERT_TRUE(t.order<TUnitOrder>(25).SetQuantity(2));
    ASSERT_TRUE(t.order<TPowerPlantOrder>(52).SetQuantity(6));
    ASSERT_TRUE(t.order<TPopGrowthOrder>(60).SetQuantity(1));
    // Too large for 16 bits, so it shows that the running total is saved at full width.
    t.order<TItemOrder>(11).fTotalProduced = 99999;
    auto* task = new TCityTask;
    task->Init(11, t.city, 5);
    t.city->fTasks->AddTask(task);
    // A second task of a derived class with an extra field, so the saved list must record which
    // class each entry has.
    auto* ship = new TShipBuildingTask;
    ship->Init(47, t.city, 3);
    ship->fStarted = 1;
    t.city->fTasks->AddTask(ship);
    // The pairs cover a negative number and one above 255, so both bytes and the sign of each half
    // matter.
    t.city->AddPair(5, -6);
    t.city->AddPair(300, 2);
    t.city->AddPair(1, 1);
    t.city->fGoodsAllotment = {2, 1};
}

TEST(IndustryTest, SavedFormRoundTripsToTheSameBytes)
{
    TestCity t;
    FillIndustry(t);
    const std::vector<uint8_t> bytes = SaveBytes(*t.city);
    // A 4-byte task count, tasks of 9 and 13 bytes, 6 more bytes and three pairs of 4 come to 44.
    const size_t tasksAndPairs = 4 + (1 + 8) + (1 + 12) + 2 + 4 + 3 * 4;
    const size_t allotment = 4;
    ASSERT_EQ(bytes.size(), kOffOrders + kOrderBytes + tasksAndPairs + allotment);
    EXPECT_EQ(bytes[bytes.size() - 3], 2); // Clothing, high byte first
    EXPECT_EQ(bytes[bytes.size() - 1], 1); // Furniture

    // Single numbers little-endian, arrays high byte first.
    EXPECT_EQ(bytes[0], 1);                                    // power plant bought
    // FillIndustry gives building b the byte b + 1, so the last of the 16 holds 16.
    EXPECT_EQ(bytes[kOffBuildingBytes + 15], 16);              // the allowance's record byte
    EXPECT_EQ(bytes[kOffShorts + 6], 17);                      // production turns, low byte first
    EXPECT_EQ(bytes[kOffArrays], 1000 >> 8);                   // the first statistic, high byte first
    EXPECT_EQ(bytes[kOffArrays + 1], 1000 & 0xFF);
    // Coal has index 3, so its stock is 40 + 3 x 3 = 49, and none of the orders placed in
    // FillIndustry uses coal.
    EXPECT_EQ(bytes[kOffStocks + 2 * kCoal + 1], 40 + 9);
    EXPECT_EQ(bytes[kOffSecondValues + 1], 300 & 0xFF);
    EXPECT_EQ(bytes[kOffOutputIndex], 123456 & 0xFF);
    EXPECT_EQ(bytes[kOffOrders], kCannedFood);                 // the first order's kind

    TestCity copy;
    ASSERT_TRUE(LoadBytes(*copy.city, bytes));
    EXPECT_EQ(SaveBytes(*copy.city), bytes);
    EXPECT_EQ(copy.city->fTasks->GetCount(), 2);
    // Tasks are counted from 1, so 2 is the last one. Its class must survive the load, and its
    // city pointer must lead to the loading city and not the saved one.
    EXPECT_EQ(copy.city->fTasks->TaskAt(2)->GetRuntimeClass(), &TShipBuildingTask::kRuntimeClass);
    EXPECT_EQ(static_cast<TCityTask*>(copy.city->fTasks->TaskAt(2))->fCity, copy.city);
    EXPECT_EQ(copy.city->fPairs->GetCount(), 3);
    EXPECT_EQ(copy.order<TItemOrder>(9).fQuantity, 3);
    EXPECT_EQ(copy.order<TItemOrder>(11).fTotalProduced, 99999);
    EXPECT_EQ(copy.city->fStocks, t.city->fStocks);
    EXPECT_EQ(copy.pop().fAll.fUntrained, t.pop().fAll.fUntrained);
    EXPECT_EQ(copy.city->fGoodsAllotment, (std::array<int16_t, 2>{2, 1}));

    // Reading again replaces the tasks and adds the pairs to those already there.
    ASSERT_TRUE(LoadBytes(*copy.city, bytes));
    EXPECT_EQ(copy.city->fTasks->GetCount(), 2);
    EXPECT_EQ(copy.city->fPairs->GetCount(), 6);

    // The loaded industry plays on as the saved one would.
    t.city->RunProductionTurn();
    TestCity again;
    ASSERT_TRUE(LoadBytes(*again.city, bytes));
    again.city->RunProductionTurn();
    // Comparing the bytes after a turn also catches state that was lost on saving but only matters
    // once the industry runs.
    EXPECT_EQ(SaveBytes(*again.city), SaveBytes(*t.city));
}

TEST(IndustryTest, OldFilesHoldFifteenBuildingsAndSixtyOrders)
{
    TestCity t;
    FillIndustry(t);
    std::vector<uint8_t> bytes = SaveBytes(*t.city);
    // Cut the current form down to the version-18 form, from the back.
    const size_t growth = kOffOrders + kOrderBytes - kGrowthOrderBytes;
    // Each cut shifts everything behind it, so working from the back keeps the earlier offsets
    // valid for the cuts still to come.
    auto cut = [&bytes](size_t at, size_t n) { bytes.erase(bytes.begin() + at, bytes.begin() + at + n); };
    cut(bytes.size() - 4, 4); // the goods allotment
    cut(growth, kGrowthOrderBytes);
    cut(kOffOutputIndex, 4);
    // Fifteen shorts take 30 bytes, so the 16th entry starts at offset 30 of each building array.
    cut(kOffSecondValues + 30, 2);
    cut(kOffFirstValues + 30, 2);
    cut(kOffSpare + 30, 2);
    cut(kOffCapacity + 30, 2);
    cut(kOffBuildingBytes + 15, 1);

    TestCity old;
    {
        // Sets the version the readers see for this block only; without it the shortened bytes
        // would be read by the current layout.
        TReadVersionScope scope(18);
        ASSERT_TRUE(LoadBytes(*old.city, bytes));
    }
    EXPECT_EQ(old.city->fOutputIndex, 0);
    EXPECT_EQ(old.city->fStocks, t.city->fStocks);
    EXPECT_EQ(old.city->fCapacity[kRailroad], t.city->fCapacity[kRailroad]);
    // The railroad is building 14, the last one the old form holds, so 300 + 14 shows that no
    // entry slipped.
    EXPECT_EQ(old.city->fBuildingRecords[kRailroad].fB, 314);
    // The 16th entries and the 61st order keep what Init gave them.
    EXPECT_EQ(old.city->fCapacity[kRecruitment], 0);
    EXPECT_EQ(old.city->fSpareCapacity[kRecruitment], 2);
    EXPECT_EQ(old.city->fBuildingRecords[kRecruitment].fByte, 0);
    EXPECT_EQ(old.city->fBuildingRecords[kRecruitment].fB, 0);
    EXPECT_EQ(old.order<TPopGrowthOrder>(60).fQuantity, 0);
    // The order just before the growth order, so a wrong order count in the old form would show
    // here or in the tasks that follow.
    EXPECT_EQ(old.order<TPowerPlantOrder>(52).fQuantity, 6);
    EXPECT_EQ(old.city->fTasks->GetCount(), 2);
    EXPECT_EQ(old.city->fGoodsAllotment, (std::array<int16_t, 2>{0, 0}));
}

// Files written before the goods allotment was kept end with the pairs: nothing is set aside.
TEST(IndustryTest, TheGoodsAllotmentIsSavedAndAnOlderFileHasNone)
{
    TestCity t;
    FillIndustry(t);
    std::vector<uint8_t> bytes = SaveBytes(*t.city);
    bytes.resize(bytes.size() - 4);
    TestCity old;
    // Starts from a nonzero allotment to show that the load resets it, rather than leaving
    // whatever was there.
    old.city->fGoodsAllotment = {1, 1};
    {
        TReadVersionScope scope(kVersionGoodsAllotment - 1);
        ASSERT_TRUE(LoadBytes(*old.city, bytes));
    }
    EXPECT_EQ(old.city->fGoodsAllotment, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(old.city->fStocks, t.city->fStocks);

    // A figure no minister sets is damage: refused, and nothing goes into the stocks.
    const std::vector<uint8_t> good = SaveBytes(*t.city);
    // The accepted figures run from 0 to 2. The first two bad values sit just outside that range,
    // and the third is the largest a short can hold.
    for (int16_t bad : {int16_t(-1), int16_t(3), int16_t(0x7FFF)}) {
        std::vector<uint8_t> damaged = good;
        // The last two bytes are the furniture figure, high byte first, which is entry 1 of the
        // allotment.
        damaged[damaged.size() - 2] = uint8_t(uint16_t(bad) >> 8);
        damaged[damaged.size() - 1] = uint8_t(uint16_t(bad) & 0xFF);
        TestCity copy;
        EXPECT_FALSE(LoadBytes(*copy.city, damaged)) << bad;
        EXPECT_EQ(copy.city->fGoodsAllotment[1], 0) << bad;
    }
}

// A computer power's workers live on the allotment at the production turn; what they leave returns to the
// stocks. A person's power has none and its rotation stays where it is.
TEST(IndustryTest, TheProductionTurnHandsTheAllotmentToTheWorkers)
{
    TestCity computer;
    computer.owner.fHuman = false;
    // Twenty skilled workers make two units, one per ten. The untrained add to the need for food
    // but not to the need for goods.
    computer.pop().SetWorkers(10, 20, 0); // two consumer units: hardware, clothing
    computer.city->Stock(kGrain) = 50;
    computer.city->Stock(kProduce) = 50;
    computer.city->Stock(kLivestock) = 50;
    computer.city->Stock(kClothing) = 5;
    computer.city->Stock(kFurniture) = 5;
    computer.city->Stock(kHardware) = 5;
    computer.city->fGoodsAllotment = {2, 2};
    computer.city->RunProductionTurn();
    EXPECT_EQ(computer.city->Stock(kClothing), 5 + 1) << "one used of two";
    EXPECT_EQ(computer.city->Stock(kFurniture), 5 + 2) << "none used";
    EXPECT_EQ(computer.city->Stock(kHardware), 5) << "hardware is not allotted";
    EXPECT_EQ(computer.city->fGoodsAllotment, (std::array<int16_t, 2>{0, 0}));
    // The rotation moves one step per unit, from 0 to 2, even though the hardware share took
    // nothing from stock.
    EXPECT_EQ(computer.pop().fConsumerTurn, 2);

    TestCity person;
    person.pop().SetWorkers(10, 20, 0);
    person.city->Stock(kClothing) = 5;
    person.city->RunProductionTurn();
    EXPECT_EQ(person.city->Stock(kClothing), 5);
    // Without an allotment step the rotation must not move, or a person's workers would skip a
    // good the next time they consume.
    EXPECT_EQ(person.pop().fConsumerTurn, 0);
}

TEST(IndustryTest, DamagedSavesAreRefusedWithoutHarm)
{
    TestCity t;
    FillIndustry(t);
    const std::vector<uint8_t> good = SaveBytes(*t.city);

    // Every cut-short form fails cleanly.
    for (size_t n : {size_t(0), size_t(2), kOffStocks + 5, kOffOrders + 100, good.size() - 30, good.size() - 1}) {
        SCOPED_TRACE(n);
        TestCity copy;
        EXPECT_FALSE(LoadBytes(*copy.city, std::vector<uint8_t>(good.begin(), good.begin() + n)));
    }

    // An order naming a commodity outside the table is replaced by a fresh one.
    {
        std::vector<uint8_t> bad = good;
        // Skips the 58 bytes of the food order and the 66 of slot 8 to reach slot 9, the lumber
        // order.
        const size_t lumberOrder = kOffOrders + 58 + 66;   // food order, fabric order, then lumber
        bad[lumberOrder + 58 + 2] = 0x40;                  // fInput1 becomes 64
        TestCity copy;
        EXPECT_FALSE(LoadBytes(*copy.city, bad));
        EXPECT_EQ(copy.order<TItemOrder>(9).fInput1, kTimber);
        // The load reports failure but leaves a working order behind, so a production turn must
        // still run without reaching outside the stock table.
        copy.city->RunProductionTurn();
    }
    // A task count beyond reason is refused.
    {
        std::vector<uint8_t> bad = good;
        const size_t tasks = kOffOrders + kOrderBytes;
        // The task count is 4 bytes, low byte first, so this sets its top byte and with it the
        // sign. It must be refused before any task is made.
        bad[tasks + 3] = 0x80;   // negative
        TestCity copy;
        EXPECT_FALSE(LoadBytes(*copy.city, bad));
        EXPECT_EQ(copy.city->fTasks->GetCount(), 0);
    }
    // A ship order of a class that does not exist.
    {
        std::vector<uint8_t> bad = good;
        // Passes the food order, nine goods, two training and seventeen unit orders to reach slot
        // 43, the first ship order.
        const size_t shipOrder = kOffOrders + 58 + 9 * 66 + 2 * 58 + 17 * 71;
        bad[shipOrder] = 40;
        bad[shipOrder + 6] = 40;
        TestCity copy;
        EXPECT_FALSE(LoadBytes(*copy.city, bad));
        // The fresh order is back at class 1, the class slot 43 is made with.
        EXPECT_EQ(copy.order<TShipOrder>(43).fKind, 1);
        // Delivery counts ships by class, so an order still holding 40 would index far beyond the
        // table.
        copy.city->DeliverUnitsAndShips();
    }
}

} // namespace
