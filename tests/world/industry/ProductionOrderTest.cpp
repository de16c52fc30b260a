// Production orders, family by family: the maximum and what bound it, what setting a quantity
// commits, what production delivers, renewal of standing orders, and the requirement records.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "tests/world/industry/FakeCityOwner.h"

namespace {

using Stocks = std::initializer_list<std::pair<int16_t, int16_t>>;

// Assigns the listed stocks and leaves commodities outside the list as they were, so a case relies
// on a newly built city for the rest. A listed 0 still overwrites.
void SetStocks(TCity& city, Stocks stocks)
{
    for (auto [c, v] : stocks) city.Stock(c) = v;
}

// ---------------------------------------------------------------------------------------------
// Goods

struct GoodsMaxCase {
    const char* name;
    int slot;
    // Holds the stocks that matter to the case; commodities not named here keep what the new city
    // starts with.
    Stocks stocks;
    // Free labour is shared by the whole population, while spare is written to the one building
    // the order works in.
    int16_t freeLabour, spare;
    int32_t max;
    // The bound expected in fLimit. It separates cases that reach the same maximum for different
    // reasons, such as 3 by iron and 3 by labour.
    int16_t limit;
};

// The maximum is the smallest of materials, labour and spare capacity, each divided by its cost
// per unit and truncated. One unit takes two labour, so 7 labour allows 3 steel. With 10 labour
// and 5 spare both allow 5, and capacity is reported. Furniture has lumber for 8 / 2 = 4 but
// labour for 6 / 2 = 3. The two fibres are added before dividing: (1 + 5) / 2 = 3.
const GoodsMaxCase kGoodsMax[] = {
    {"steel bound by iron", 11, {{kIron, 3}, {kCoal, 10}}, 20, 5, 3, kLimitMaterials},
    {"steel bound by the mill", 11, {{kIron, 10}, {kCoal, 10}}, 20, 5, 5, kLimitCapacity},
    {"steel bound by labour", 11, {{kIron, 10}, {kCoal, 10}}, 7, 5, 3, kLimitLabour},
    {"a tie goes to capacity", 11, {{kIron, 10}, {kCoal, 10}}, 10, 5, 5, kLimitCapacity},
    {"lumber takes two timber", 9, {{kTimber, 9}}, 20, 10, 4, kLimitMaterials},
    {"paper takes two timber", 10, {{kTimber, 1}}, 20, 10, 0, kLimitMaterials},
    {"fuel from oil", 12, {{kOil, 30}}, 40, 6, 6, kLimitCapacity},
    {"clothing from fabric", 13, {{kFabric, 7}}, 20, 10, 3, kLimitMaterials},
    {"furniture from lumber", 14, {{kLumber, 8}}, 6, 10, 3, kLimitLabour},
    {"hardware from steel", 15, {{kSteel, 20}}, 20, 2, 2, kLimitCapacity},
    {"arms from steel", 16, {{kSteel, 5}}, 20, 10, 2, kLimitMaterials},
    {"fabric from either fibre", 8, {{kWool, 1}, {kCotton, 5}}, 20, 10, 3, kLimitMaterials},
    {"fabric from wool alone", 8, {{kWool, 7}}, 20, 10, 3, kLimitMaterials},
    {"transport capacity", 51, {{kLumber, 4}, {kSteel, 9}}, 20, 10, 4, kLimitMaterials},
    {"transport capacity by railroad", 51, {{kLumber, 40}, {kSteel, 40}}, 20, 3, 3, kLimitCapacity},
};

TEST(ProductionOrderTest, GoodsMaxima)
{
    for (const GoodsMaxCase& c : kGoodsMax) {
        SCOPED_TRACE(c.name);
        TestCity t;
        SetStocks(*t.city, c.stocks);
        t.pop().fFreeLabour = c.freeLabour;
        // The fabric slot is reached here as TItemOrder and below as TOrItemOrder. Its
        // either-fibre maximum must therefore also answer through this reference, or 1 wool and 5
        // cotton would not give 3.
        auto& order = t.order<TItemOrder>(c.slot);
        // The order names its own building, so it has to be fetched before the spare capacity can
        // be set.
        t.city->fSpareCapacity[order.fBuilding] = c.spare;
        EXPECT_EQ(order.GetMaxQuantity(), c.max);
        // Read after GetMaxQuantity, since the limit belongs to the maximum just worked out.
        EXPECT_EQ(order.fLimit, c.limit);
        // One above the maximum is refused outright rather than cut down to it, and the quantity
        // stays at 0.
        EXPECT_FALSE(order.SetQuantity(static_cast<int16_t>(c.max + 1)));
        EXPECT_EQ(order.fQuantity, 0);
    }
}

// Follows one steel order through placing, lowering, raising and production. One steel takes 1
// iron, 1 coal, 2 labour and 1 mill capacity, all withdrawn when the quantity is set and not when
// it is produced.
TEST(ProductionOrderTest, GoodsCommitAndDeliver)
{
    TestCity t;
    SetStocks(*t.city, {{kIron, 10}, {kCoal, 10}});
    t.pop().fFreeLabour = 20;
    t.city->ChangeCapacity(kSteelMill, 5);
    auto& steel = t.order<TItemOrder>(11);

    ASSERT_TRUE(steel.SetQuantity(3));
    EXPECT_EQ(t.city->Stock(kIron), 7);
    EXPECT_EQ(t.city->Stock(kCoal), 7);
    // What leaves the stock is recorded in the order itself; lowering the order and working out
    // its maximum both depend on this record.
    EXPECT_EQ(steel.fReserved[kIron], 3);
    EXPECT_EQ(steel.fReserved[kCoal], 3);
    EXPECT_EQ(t.pop().fFreeLabour, 14);
    EXPECT_EQ(steel.fLabourUsed, 6);
    EXPECT_EQ(t.city->fSpareCapacity[kSteelMill], 2);
    EXPECT_EQ(steel.fWanted, 3);
    // A lower bound, so that setting a quantity may refresh the owner more than once.
    EXPECT_GE(t.owner.fRefreshes, 1);

    // The reserved inputs count toward the maximum, so the order can be raised to its full figure.
    EXPECT_EQ(steel.GetMaxQuantity(), 5);
    // Going from 3 to 1 gives back two units' worth: iron 7 + 2 = 9, labour 14 + 4 = 18 and spare
    // capacity 2 + 2 = 4.
    ASSERT_TRUE(steel.SetQuantity(1));   // lowering returns the difference
    EXPECT_EQ(t.city->Stock(kIron), 9);
    EXPECT_EQ(steel.fReserved[kIron], 1);
    EXPECT_EQ(t.pop().fFreeLabour, 18);
    EXPECT_EQ(t.city->fSpareCapacity[kSteelMill], 4);

    ASSERT_TRUE(steel.SetQuantity(4));
    // Zeroed so that the index read after Produce is this order's contribution alone, which is 4
    // for 4 steel.
    t.city->fOutputIndex = 0;
    steel.Produce();
    EXPECT_EQ(t.city->Stock(kSteel), 4);
    // Production hands the mill's capacity back, so spare returns from 1 to the full 5. The
    // reserved iron and coal are used up and do not return to stock.
    EXPECT_EQ(t.city->fSpareCapacity[kSteelMill], 5);
    EXPECT_EQ(steel.fReserved[kIron], 0);
    EXPECT_EQ(steel.fReserved[kCoal], 0);
    EXPECT_EQ(steel.fLabourUsed, 0);
    EXPECT_EQ(steel.fTotalProduced, 4);
    EXPECT_EQ(t.city->fOutputIndex, 4);
    EXPECT_EQ(steel.fQuantity, 4);   // a standing order keeps its quantity
}

TEST(ProductionOrderTest, FabricTakesEitherFibre)
{
    struct Case {
        int16_t wool, cotton, q;
        int16_t woolLeft, cottonLeft;
    };
    // A fabric takes two fibres of either kind, drawn evenly until one kind runs out. With 4 and
    // 4, three fabric take 3 of each and leave 1 and 1; with 9 wool and no cotton, two fabric take
    // 4 wool and leave 5.
    const Case kCases[] = {
        {1, 5, 3, 0, 0},   // all the wool, the rest cotton
        {5, 1, 3, 0, 0},   // all the cotton, the rest wool
        {4, 4, 3, 1, 1},   // one of each
        {9, 0, 2, 5, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.wool << " wool, " << c.cotton << " cotton, " << c.q);
        TestCity t;
        SetStocks(*t.city, {{kWool, c.wool}, {kCotton, c.cotton}});
        t.pop().fFreeLabour = 20;
        t.city->ChangeCapacity(kTextileMill, 10);
        auto& fabric = t.order<TOrItemOrder>(8);
        ASSERT_TRUE(fabric.SetQuantity(c.q));
        EXPECT_EQ(t.city->Stock(kWool), c.woolLeft);
        EXPECT_EQ(t.city->Stock(kCotton), c.cottonLeft);
        // The total is fixed at two fibres per fabric whatever the mix, and the next check ties
        // the wool share to what left the stock.
        EXPECT_EQ(fabric.fReserved[kWool] + fabric.fReserved[kCotton], 2 * c.q);
        EXPECT_EQ(fabric.fReserved[kWool], c.wool - c.woolLeft);
    }

    // Lowering returns the fibres the same way: one of each while both last.
    TestCity t;
    SetStocks(*t.city, {{kWool, 1}, {kCotton, 5}});
    t.pop().fFreeLabour = 20;
    t.city->ChangeCapacity(kTextileMill, 10);
    auto& fabric = t.order<TOrItemOrder>(8);
    ASSERT_TRUE(fabric.SetQuantity(3));
    // Three fabric hold 1 wool and 5 cotton. Dropping two returns four fibres: the single wool,
    // then 3 cotton. That leaves 2 cotton reserved for the remaining fabric.
    ASSERT_TRUE(fabric.SetQuantity(1));
    EXPECT_EQ(t.city->Stock(kWool), 1);
    EXPECT_EQ(t.city->Stock(kCotton), 3);
    EXPECT_EQ(fabric.fReserved[kWool], 0);
    EXPECT_EQ(fabric.fReserved[kCotton], 2);
}

// A produced order keeps its quantity but no longer holds inputs, and Renew tries to place fWanted
// again from the current stocks and labour. The wish survives a shortage, so a later turn can
// return to it.
TEST(ProductionOrderTest, GoodsRenewal)
{
    // Short of labour: the wish can no longer be placed and the order falls to 0.
    {
        TestCity t;
        SetStocks(*t.city, {{kTimber, 20}});
        t.pop().fFreeLabour = 20;
        t.city->ChangeCapacity(kLumberMill, 10);
        auto& lumber = t.order<TItemOrder>(9);
        ASSERT_TRUE(lumber.SetQuantity(5));
        lumber.Produce();
        // Four labour would be enough for 2 lumber, but the order drops to 0 instead of 2. The
        // timber stays at the 10 left after the first 5 lumber.
        t.pop().fFreeLabour = 4;
        lumber.Renew();
        EXPECT_EQ(lumber.fQuantity, 0);
        EXPECT_EQ(lumber.fWanted, 5);
        EXPECT_EQ(t.city->Stock(kTimber), 10);
    }
    // Short of materials: it falls to what the materials allow and keeps the wish.
    {
        TestCity t;
        SetStocks(*t.city, {{kTimber, 20}});
        t.pop().fFreeLabour = 40;
        t.city->ChangeCapacity(kLumberMill, 10);
        auto& lumber = t.order<TItemOrder>(9);
        ASSERT_TRUE(lumber.SetQuantity(5));
        lumber.Produce();
        // Six timber allow 6 / 2 = 3 lumber. Labour is reset to 40 as well, so that materials are
        // the bound; the renewed order uses 6 of it and leaves 34.
        t.city->Stock(kTimber) = 6;
        t.pop().fFreeLabour = 40;
        lumber.Renew();
        EXPECT_EQ(lumber.fQuantity, 3);
        EXPECT_EQ(lumber.fWanted, 5);
        EXPECT_EQ(t.city->Stock(kTimber), 0);
        EXPECT_EQ(t.pop().fFreeLabour, 34);
    }
    // Enough of everything: the wish is placed again.
    {
        TestCity t;
        SetStocks(*t.city, {{kTimber, 30}});
        t.pop().fFreeLabour = 40;
        t.city->ChangeCapacity(kLumberMill, 10);
        auto& lumber = t.order<TItemOrder>(9);
        ASSERT_TRUE(lumber.SetQuantity(5));
        lumber.Produce();
        t.pop().fFreeLabour = 40;
        lumber.Renew();
        EXPECT_EQ(lumber.fQuantity, 5);
        // Two rounds of 5 lumber at two timber each take 20 of the 30. The 5 lumber in stock come
        // from the first round, as the renewed order has not produced yet.
        EXPECT_EQ(t.city->Stock(kTimber), 10);
        EXPECT_EQ(t.city->Stock(kLumber), 5);
    }
}

// ---------------------------------------------------------------------------------------------
// Training

struct TrainingMaxCase {
    const char* name;
    int slot;
    // Untrained workers feed slot 23 and trained workers slot 24. Both also add to free labour,
    // one for an untrained worker and two for a trained one.
    int16_t untrained, trained;
    int16_t paper;
    // Whole money units for the treasury but hundredths for the credit, so 150000 credit is worth
    // 1500.
    int32_t treasury, credit;
    bool human;
    int32_t max;
    int16_t limit;
};

// Slot 23 takes 1 paper and 100 money a head, slot 24 takes 2 paper and 1000. Money 350 pays for
// 3. A treasury of -1000 with 1500 credit leaves 500, which pays for 5, while -5000 without credit
// gives 0 and not a negative figure. A shortage of workers is reported as kLimitLabour, and so is
// the cap of 99.
const TrainingMaxCase kTrainingMax[] = {
    {"workers", 23, 10, 0, 100, 100000, 0, true, 10, kLimitLabour},
    {"paper", 23, 10, 0, 4, 100000, 0, true, 4, kLimitMaterials},
    {"money", 23, 10, 0, 100, 350, 0, true, 3, kLimitMoney},
    {"money of a computer power is not asked", 23, 10, 0, 100, 350, 0, false, 10, kLimitLabour},
    {"credit in hundredths", 23, 10, 0, 100, -1000, 150000, true, 5, kLimitMoney},
    {"debt beyond credit", 23, 10, 0, 100, -5000, 0, true, 0, kLimitMoney},
    {"trained workers, two paper each", 24, 0, 6, 8, 100000, 0, true, 4, kLimitMaterials},
    {"trained workers, half the labour", 24, 2, 10, 100, 100000, 0, true, 10, kLimitLabour},
    {"experts cost 1000", 24, 0, 6, 100, 2500, 0, true, 2, kLimitMoney},
    {"never above 99", 23, 500, 0, 1000, 1000000, 0, true, 99, kLimitLabour},
};

TEST(ProductionOrderTest, TrainingMaxima)
{
    for (const TrainingMaxCase& c : kTrainingMax) {
        SCOPED_TRACE(c.name);
        TestCity t;
        t.owner.fHuman = c.human;
        t.owner.fTreasury = c.treasury;
        t.owner.fCreditLimit = c.credit;
        t.pop().SetWorkers(c.untrained, c.trained, 0);
        t.city->Stock(kPaper) = c.paper;
        auto& order = t.order<TTrainingOrder>(c.slot);
        EXPECT_EQ(order.GetMaxQuantity(), c.max);
        EXPECT_EQ(order.fLimit, c.limit);
    }
}

// The cap covers the whole queue, including what is already placed: with 50 queued the maximum is
// 99, not 149. A refused 110 leaves the 50 standing.
TEST(ProductionOrderTest, TrainingQueueIsCappedAt99)
{
    TestCity t;
    t.pop().SetWorkers(200, 0, 0);
    t.city->Stock(kPaper) = 1000;
    t.owner.fTreasury = 1000000;
    auto& order = t.order<TTrainingOrder>(23);
    ASSERT_TRUE(order.SetQuantity(50));
    EXPECT_EQ(order.GetMaxQuantity(), 99);
    EXPECT_FALSE(order.SetQuantity(110));
    EXPECT_EQ(order.fQuantity, 50);
    EXPECT_TRUE(order.SetQuantity(99));
}

// Trainees leave the available pool when the order is set and reach their new grade in Produce.
// Both orders draw on the same paper, treasury and labour, so the second set of figures continues
// from the first.
TEST(ProductionOrderTest, TrainingCommitsAndTrains)
{
    TestCity t;
    t.pop().SetWorkers(10, 5, 0);
    t.city->Stock(kPaper) = 20;
    t.owner.fTreasury = 10000;
    auto& toTrained = t.order<TTrainingOrder>(23);
    auto& toExpert = t.order<TTrainingOrder>(24);

    ASSERT_TRUE(toTrained.SetQuantity(3));
    EXPECT_EQ(t.city->Stock(kPaper), 17);
    EXPECT_EQ(t.owner.fTreasury, 9700);
    EXPECT_EQ(t.pop().fAvailable.fUntrained, 7);
    // The 20 is 10 untrained workers at one labour plus 5 trained at two. A trainee takes his own
    // labour with him: 3 here, then 2 x 2 = 4 for the trained ones.
    EXPECT_EQ(t.pop().fFreeLabour, 20 - 3);

    ASSERT_TRUE(toExpert.SetQuantity(2));
    EXPECT_EQ(t.city->Stock(kPaper), 13);
    EXPECT_EQ(t.owner.fTreasury, 7700);
    EXPECT_EQ(t.pop().fAvailable.fTrained, 3);
    EXPECT_EQ(t.pop().fFreeLabour, 17 - 4);

    toTrained.Produce();
    toExpert.Produce();
    EXPECT_EQ(t.pop().fAll.fUntrained, 7);
    // Started at 5, gained 3 from the lower order and lost 2 to the higher one. The head count
    // stays at 15 because training moves people between grades.
    EXPECT_EQ(t.pop().fAll.fTrained, 6);
    EXPECT_EQ(t.pop().fAll.fExpert, 2);
    EXPECT_EQ(t.pop().fHeadCount, 15);
    // A training order is used up by production, unlike a goods order, which keeps its quantity.
    EXPECT_EQ(toTrained.fQuantity, 0);
    EXPECT_EQ(toExpert.fQuantity, 0);
}

// The notice depends on the number of experts after the training and on the state already stored
// for notice 7.
TEST(ProductionOrderTest, ExpertsRaiseTheUniversityNotice)
{
    struct Case {
        int16_t experts, q, state;
        int16_t alert;   // 0: none
    };
    // 8 + 2 reaches 10 and raises argument 2, while 8 + 1 stops at 9 and raises nothing. With 30
    // experts the state decides: 50 or 51 gives 3, 52 gives nothing, and 0 still gives 2, so the
    // first step is not skipped.
    const Case kCases[] = {
        {8, 2, 0, 2}, {8, 1, 0, 0}, {28, 2, 51, 3}, {28, 2, 52, 0}, {28, 2, 0, 2}, {28, 2, 50, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.experts << " + " << c.q << " at state " << c.state);
        TestCity t;
        t.pop().SetWorkers(0, 10, c.experts);
        t.owner.fNotices[7] = c.state;
        auto& order = t.order<TTrainingOrder>(24);
        // Written directly, so no workers, paper or money are committed beforehand. Produce works
        // from the quantity alone.
        order.fQuantity = c.q;
        order.Produce();
        if (c.alert) {
            // An ASSERT, because the lines below index the first alert and would read past an
            // empty list.
            ASSERT_EQ(t.owner.fAlerts.size(), 1u);
            EXPECT_EQ(t.owner.fAlerts[0].kind, 7);
            EXPECT_EQ(t.owner.fAlerts[0].argument, c.alert);
        } else {
            EXPECT_TRUE(t.owner.fAlerts.empty());
        }
        EXPECT_EQ(t.pop().fAll.fExpert, c.experts + c.q);
    }
}

// ---------------------------------------------------------------------------------------------
// Units

struct UnitMaxCase {
    const char* name;
    int slot;
    // The three grades are kept apart because a unit accepts recruits of one grade only: 50
    // untrained workers do not help slot 27, which has 2 trained ones.
    int16_t untrained, trained, expert;
    Stocks stocks;
    int32_t treasury;
    // Money bounds a human owner only. The same 500 gives 2 infantry for a human and 10 for a
    // computer power.
    bool human;
    int32_t max;
    int16_t limit;
};

// The maximum is the smallest of inputs, recruits of the right grade and, for a human, money.
// Infantry cost 200, so 500 pays for 2. Slot 30 takes two arms, so 9 arms give 4. The special unit
// has arms and experts for 3, but 12000 / 5000 gives 2. Seven paper at two each give 3 civilians.
const UnitMaxCase kUnitMax[] = {
    {"infantry bound by arms", 25, 10, 0, 0, {{kArms, 3}}, 1000000, true, 3, kLimitMaterials},
    {"infantry bound by recruits", 25, 4, 0, 0, {{kArms, 30}}, 1000000, true, 4, kLimitLabour},
    {"infantry bound by money", 25, 10, 0, 0, {{kArms, 30}}, 500, true, 2, kLimitMoney},
    {"a computer power is not asked for money", 25, 10, 0, 0, {{kArms, 30}}, 500, false, 10, kLimitLabour},
    {"cavalry bound by horses", 28, 10, 0, 0, {{kArms, 10}, {kHorses, 2}}, 1000000, true, 2, kLimitMaterials},
    {"two arms each", 30, 0, 10, 0, {{kArms, 9}, {kHorses, 9}}, 1000000, true, 4, kLimitMaterials},
    {"trained workers", 27, 50, 2, 0, {{kArms, 9}}, 1000000, true, 2, kLimitLabour},
    {"the special unit needs experts", 32, 0, 0, 3, {{kArms, 10}}, 1000000, true, 3, kLimitLabour},
    {"the special unit costs 5000", 32, 0, 0, 3, {{kArms, 10}}, 12000, true, 2, kLimitMoney},
    {"civilians need two paper", 34, 0, 0, 5, {{kPaper, 7}}, 1000000, true, 3, kLimitMaterials},
    {"civilians need experts", 42, 0, 0, 1, {{kPaper, 70}}, 1000000, true, 1, kLimitLabour},
};

TEST(ProductionOrderTest, UnitMaxima)
{
    for (const UnitMaxCase& c : kUnitMax) {
        SCOPED_TRACE(c.name);
        TestCity t;
        t.owner.fHuman = c.human;
        t.owner.fTreasury = c.treasury;
        t.pop().SetWorkers(c.untrained, c.trained, c.expert);
        SetStocks(*t.city, c.stocks);
        auto& order = t.order<TUnitOrder>(c.slot);
        EXPECT_EQ(order.GetMaxQuantity(), c.max);
        EXPECT_EQ(order.fLimit, c.limit);
    }
}

TEST(ProductionOrderTest, UnitOrderTableOfTheIndustry)
{
    struct Row {
        int slot;
        // Kind is numbered separately for military units and civilians, so 4 appears in both.
        // Level 1 takes an untrained worker, 2 a trained one and 4 an expert. The arms and horses
        // columns are not read for civilian rows.
        int16_t kind, arms, horses, cost, level;
        bool military;
    };
    const Row kRows[] = {
        {25, 1, 1, 0, 200, 1, true},  {26, 2, 1, 0, 500, 1, true},  {27, 3, 1, 0, 1000, 2, true},
        {28, 4, 1, 1, 100, 1, true},  {29, 5, 1, 1, 500, 2, true},  {30, 6, 2, 1, 1000, 2, true},
        {31, 7, 2, 0, 1000, 2, true}, {32, 24, 2, 0, 5000, 4, true}, {34, 0, 0, 0, 1500, 4, false},
        {38, 4, 0, 0, 2000, 4, false}, {42, 8, 0, 0, 5000, 4, false},
    };
    TestCity t;
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.slot);
        auto& o = t.order<TUnitOrder>(r.slot);
        EXPECT_EQ(o.fKind, r.kind);
        EXPECT_EQ(o.fCost, r.cost);
        EXPECT_EQ(o.fLabourLevel, r.level);
        EXPECT_EQ(o.fMilitary != 0, r.military);
        if (r.military) {
            EXPECT_EQ(o.fInput1, kArms);
            EXPECT_EQ(o.fInput1Amount, r.arms);
            // An input of -1 means there is no second material. The horses column serves here as a
            // yes or no; its amount is not compared.
            EXPECT_EQ(o.fInput2, r.horses ? kHorses : -1);
        } else {
            EXPECT_EQ(o.fInput1, kPaper);
            EXPECT_EQ(o.fInput1Amount, 2);
        }
    }
    // Slot 33 is a gap inside the range of unit slots. Empty slots give a null pointer, so code
    // that walks the slots has to test for it.
    EXPECT_EQ(t.city->GetOrder(33), nullptr);
    for (int slot : {0, 6, 17, 22}) EXPECT_EQ(t.city->GetOrder(slot), nullptr);
}

// Recruits leave fAll and the head count as soon as the order is set, whereas trainees stay in the
// population. Five trained workers give 10 labour, and two recruits take 4 of it.
TEST(ProductionOrderTest, MilitaryUnitsCommitAndDeliver)
{
    TestCity t;
    t.pop().SetWorkers(0, 5, 0);
    t.city->Stock(kArms) = 10;
    t.owner.fTreasury = 10000;
    auto& order = t.order<TUnitOrder>(27);   // kind 3: one arms, 1000, a trained worker

    ASSERT_TRUE(order.SetQuantity(2));
    EXPECT_EQ(t.city->Stock(kArms), 8);
    EXPECT_EQ(t.owner.fTreasury, 8000);
    EXPECT_EQ(t.pop().fAll.fTrained, 3);   // the workers leave for good
    EXPECT_EQ(t.pop().fAvailable.fTrained, 3);
    EXPECT_EQ(t.pop().fHeadCount, 3);
    EXPECT_EQ(t.pop().fFreeLabour, 6);

    // The order is reversible until production: one arms, 1000 money and one trained worker come
    // back.
    ASSERT_TRUE(order.SetQuantity(1));   // lowering gives them back
    EXPECT_EQ(t.city->Stock(kArms), 9);
    EXPECT_EQ(t.owner.fTreasury, 9000);
    EXPECT_EQ(t.pop().fAll.fTrained, 4);
    ASSERT_TRUE(order.SetQuantity(2));

    // Set after the order is placed and before Produce, so the veteran mark must come from the
    // state at delivery.
    t.owner.fNotices[6] = 51;   // veterans
    order.Produce();
    ASSERT_EQ(t.owner.fMilitary.size(), 2u);
    EXPECT_EQ(t.owner.fMilitary[0].kind, 3);
    EXPECT_EQ(t.owner.fMilitary[0].tile, 1);   // no capital town: tile 1
    EXPECT_TRUE(t.owner.fMilitary[0].veteran);
    // Two units are delivered but a single history entry is written, with the number in its count.
    ASSERT_EQ(t.owner.fHistory.size(), 1u);
    EXPECT_EQ(t.owner.fHistory[0].kind, 3);
    EXPECT_EQ(t.owner.fHistory[0].value, 3);
    EXPECT_EQ(t.owner.fHistory[0].count, 2);
    EXPECT_EQ(order.fQuantity, 0);
    EXPECT_EQ(t.city->fKind0Deliveries, 0);

    order.Produce();   // nothing ordered: nothing happens
    EXPECT_EQ(t.owner.fHistory.size(), 1u);
}

// The size counted includes the unit just delivered, so 14 before makes 15 and raises the first
// notice, while 13 makes 14 and does not.
TEST(ProductionOrderTest, ArmySizeRaisesTheArmyNotice)
{
    struct Case {
        int32_t armyBefore;   // the new unit adds one
        int16_t state;
        int16_t alert;        // 0: none
    };
    // From state 0 the notice follows the size directly: 40 gives 2 and 101 gives 3 without the
    // earlier steps. A state beyond the step silences it, as 53 does at 40. Sizes between steps
    // also give nothing, as 181 and 321 show.
    const Case kCases[] = {
        {14, 0, 1}, {13, 0, 0}, {20, 51, 1}, {20, 50, 0}, {39, 0, 2}, {39, 52, 2}, {39, 53, 0},
        {100, 0, 3}, {150, 54, 4}, {180, 0, 0}, {230, 55, 5}, {300, 56, 6}, {300, 57, 0}, {320, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "army " << c.armyBefore << " state " << c.state);
        TestCity t;
        t.owner.fArmySize = c.armyBefore;
        t.owner.fNotices[1] = c.state;
        auto& order = t.order<TUnitOrder>(25);
        // Set directly, so the case needs no arms, money or recruits.
        order.fQuantity = 1;
        order.Produce();
        if (c.alert) {
            ASSERT_EQ(t.owner.fAlerts.size(), 1u);
            EXPECT_EQ(t.owner.fAlerts[0].kind, 1);
            EXPECT_EQ(t.owner.fAlerts[0].argument, c.alert);
        } else {
            EXPECT_TRUE(t.owner.fAlerts.empty());
        }
    }
}

TEST(ProductionOrderTest, CiviliansAreDeliveredNextToTheCapital)
{
    TestCity t;
    // The pointer is not a real town and must never be dereferenced. It serves as a non-null value
    // that the city passes on to the owner.
    TTown* capital = reinterpret_cast<TTown*>(&t);   // only its tile is asked, through the owner
    t.city->SetCapitalTown(capital);
    auto& engineers = t.order<TUnitOrder>(34);   // kind 0
    engineers.fQuantity = 2;
    engineers.Produce();
    // Counted by civilian kind, so index 0 belongs to the engineers and index 4 to the order
    // below.
    EXPECT_EQ(t.city->fCiviliansBuilt[0], 2);
    ASSERT_EQ(t.owner.fCivilians.size(), 2u);
    EXPECT_EQ(t.owner.fCivilians[0].tile, 501);
    EXPECT_EQ(t.owner.fPlacementModes[0], 0);
    // Goes up once for a delivery, not once for a unit: two engineers make it 1.
    EXPECT_EQ(t.city->fKind0Deliveries, 1);
    ASSERT_EQ(t.owner.fHistory.size(), 1u);
    EXPECT_EQ(t.owner.fHistory[0].kind, 2);

    // Kind 4 searches in its own way; without a free tile the unit is not made but still counted.
    t.owner.fPlacementTile = -1;
    auto& kind4 = t.order<TUnitOrder>(38);
    kind4.fQuantity = 1;
    kind4.Produce();
    // The built count rises before or regardless of placement, so it can exceed the number of
    // civilians that exist.
    EXPECT_EQ(t.city->fCiviliansBuilt[4], 1);
    EXPECT_EQ(t.owner.fCivilians.size(), 2u);
    EXPECT_EQ(t.owner.fPlacementModes.back(), 1);
    EXPECT_EQ(t.city->fKind0Deliveries, 1);
}

// ---------------------------------------------------------------------------------------------
// Power plant

TEST(ProductionOrderTest, PowerPlantTurnsFuelIntoLabour)
{
    TestCity t;
    t.pop().SetWorkers(10, 0, 0);
    t.city->Stock(kFuel) = 5;
    auto& power = t.order<TPowerPlantOrder>(kSlotPowerPlant);
    EXPECT_EQ(power.GetMaxQuantity(), 30);
    EXPECT_FALSE(power.SetQuantity(31));

    ASSERT_TRUE(power.SetQuantity(12));
    // 12 / 6 = 2 fuel are taken from 5.
    EXPECT_EQ(t.city->Stock(kFuel), 3);
    EXPECT_EQ(t.city->fPowerLabour, 12);
    EXPECT_EQ(t.pop().fPowerLabour, 12);
    EXPECT_EQ(t.pop().fFreeLabour, 22);
    EXPECT_EQ(power.fWanted, 12);

    // Fuel is charged on the change and not on the total: 5 / 6 truncates to 0, though the labour
    // still rises by 5.
    ASSERT_TRUE(power.SetQuantity(17));   // five more cost no fuel: the quotient truncates
    EXPECT_EQ(t.city->Stock(kFuel), 3);
    EXPECT_EQ(t.pop().fFreeLabour, 27);

    // Power already spent cannot be withdrawn.
    t.pop().fFreeLabour = 3;
    // Going from 17 to 11 would take back 6 labour with 3 free, so it is refused and nothing
    // changes. Going to 14 takes back exactly 3 and leaves none.
    EXPECT_FALSE(power.SetQuantity(11));
    EXPECT_EQ(power.fQuantity, 17);
    EXPECT_EQ(t.pop().fPowerLabour, 17);
    EXPECT_TRUE(power.SetQuantity(14));
    EXPECT_EQ(t.pop().fFreeLabour, 0);
}

TEST(ProductionOrderTest, PowerPlantRenewal)
{
    // Fuel enough: the wish is placed again.
    {
        TestCity t;
        t.city->Stock(kFuel) = 5;
        auto& power = t.order<TPowerPlantOrder>(kSlotPowerPlant);
        ASSERT_TRUE(power.SetQuantity(12));
        // Has to run before Renew. The final free labour is 12, one turn's power, and not 24 with
        // last turn's still in it.
        t.pop().TurnUpdate();
        power.Renew();
        EXPECT_EQ(power.fQuantity, 12);
        EXPECT_EQ(t.city->Stock(kFuel), 1);
        // This city was given no workers, so the 12 labour come from the plant alone.
        EXPECT_EQ(t.pop().fFreeLabour, 12);
    }
    // Fuel short: the maximum still counts last turn's quantity, so the lower figure is refused
    // too and the plant stands idle until the player sets it again; the wish is kept.
    {
        TestCity t;
        t.city->Stock(kFuel) = 5;
        auto& power = t.order<TPowerPlantOrder>(kSlotPowerPlant);
        ASSERT_TRUE(power.SetQuantity(30));
        // Two fuel would cover 12 labour against a wish of 30, but the order ends at 0 and not at
        // 12.
        t.city->Stock(kFuel) = 2;
        t.pop().TurnUpdate();
        power.Renew();
        EXPECT_EQ(power.fQuantity, 0);
        EXPECT_EQ(power.fWanted, 30);
    }
}

// ---------------------------------------------------------------------------------------------
// Canned food and growth

TEST(ProductionOrderTest, FoodProcessingWorksInPairs)
{
    TestCity t;
    t.pop().fFreeLabour = 10;
    SetStocks(*t.city, {{kGrain, 10}, {kProduce, 3}, {kFish, 1}, {kLivestock, 1}});
    auto& food = t.order<TFoodProcessingOrder>(kSlotFoodProcessing);
    // Grain and labour allow five pairs and produce three, but one fish and one livestock allow
    // only two, hence 4.
    EXPECT_EQ(food.GetMaxQuantity(), 4);   // meat for two pairs

    ASSERT_TRUE(food.SetQuantity(3));      // rounded up to 4
    EXPECT_EQ(food.fQuantity, 4);
    EXPECT_EQ(t.city->Stock(kGrain), 6);
    EXPECT_EQ(t.city->Stock(kProduce), 1);
    EXPECT_EQ(t.city->Stock(kLivestock), 0);   // livestock first
    EXPECT_EQ(t.city->Stock(kFish), 0);
    EXPECT_EQ(t.pop().fFreeLabour, 6);
    // The rounding comes before the check against the maximum, so 5 is tested as 6.
    EXPECT_FALSE(food.SetQuantity(5));     // 6 is beyond the maximum

    food.Produce();
    EXPECT_EQ(t.city->Stock(kCannedFood), 4);
    EXPECT_EQ(food.fQuantity, 0);
    EXPECT_EQ(food.fLabourUsed, 0);
}

TEST(ProductionOrderTest, FoodProcessingMaxima)
{
    struct Case {
        int16_t labour, grain, produce, fish, livestock;
        int32_t max;
    };
    // Odd amounts lose their remainder: 3 labour or 3 grain make one pair and so give 2. Produce 1
    // also gives 2, livestock 3 without fish gives 6, and no labour gives 0.
    const Case kCases[] = {
        {10, 10, 3, 1, 1, 4}, {3, 10, 10, 10, 10, 2}, {20, 3, 10, 10, 10, 2},
        {20, 10, 1, 10, 10, 2}, {20, 10, 10, 0, 3, 6}, {0, 10, 10, 10, 10, 0},
    };
    for (const Case& c : kCases) {
        TestCity t;
        t.pop().fFreeLabour = c.labour;
        SetStocks(*t.city, {{kGrain, c.grain}, {kProduce, c.produce}, {kFish, c.fish}, {kLivestock, c.livestock}});
        EXPECT_EQ(t.order<TFoodProcessingOrder>(kSlotFoodProcessing).GetMaxQuantity(), c.max);
    }
}

// One recruit takes one clothing, one furniture and one canned food. The allowance from the
// provinces is kept as the spare capacity of kRecruitment, so it is reported as kLimitCapacity.
TEST(ProductionOrderTest, PopulationGrowthWithinTheAllowance)
{
    struct Case {
        int16_t provinces, clothing, furniture, canned;
        int32_t max;
        int16_t limit;
    };
    // The stocks in the first two rows are equal and allow 3 through furniture. Eight provinces
    // cut that to 2, while forty leave the materials as the bound.
    const Case kCases[] = {
        {8, 5, 3, 4, 2, kLimitCapacity},     // allowance 2
        {40, 5, 3, 4, 3, kLimitMaterials},   // allowance 10
        {40, 5, 9, 1, 1, kLimitMaterials},
    };
    for (const Case& c : kCases) {
        TestCity t([](FakeCityOwner& o) {});
        t.owner.fProvinces = c.provinces;
        // The provinces are changed after the city is built, so the spare capacity has to be set
        // again from the new allowance.
        t.city->fSpareCapacity[kRecruitment] = t.city->GetRecruitmentAllowance();
        SetStocks(*t.city, {{kClothing, c.clothing}, {kFurniture, c.furniture}, {kCannedFood, c.canned}});
        auto& growth = t.order<TPopGrowthOrder>(kSlotPopGrowth);
        EXPECT_EQ(growth.GetMaxQuantity(), c.max);
        EXPECT_EQ(growth.fLimit, c.limit);
    }

    TestCity t;   // 8 provinces: allowance 2
    t.pop().SetWorkers(5, 0, 0);
    SetStocks(*t.city, {{kClothing, 5}, {kFurniture, 3}, {kCannedFood, 4}});
    auto& growth = t.order<TPopGrowthOrder>(kSlotPopGrowth);
    ASSERT_TRUE(growth.SetQuantity(2));
    EXPECT_EQ(t.city->Stock(kClothing), 3);
    EXPECT_EQ(t.city->Stock(kFurniture), 1);
    EXPECT_EQ(t.city->Stock(kCannedFood), 2);
    EXPECT_EQ(t.city->fSpareCapacity[kRecruitment], 0);
    growth.Produce();
    EXPECT_EQ(t.pop().fAll.fUntrained, 7);
    // New people join as untrained workers and are available at once, so both pools rise from 5 to
    // 7.
    EXPECT_EQ(t.pop().fAvailable.fUntrained, 7);
    EXPECT_EQ(t.pop().fHeadCount, 7);
    // Production gives the allowance back, from 0 to 2, in the same way as a mill's capacity.
    EXPECT_EQ(t.city->fSpareCapacity[kRecruitment], 2);
    EXPECT_EQ(growth.fQuantity, 0);
}

// ---------------------------------------------------------------------------------------------
// Ships, transport capacity and expansions

TEST(ProductionOrderTest, ShipMaxima)
{
    struct Case {
        int slot;
        Stocks stocks;
        int32_t max;
    };
    // The scarcest material decides, each divided by its amount per ship and truncated: 9 / 4 = 2
    // lumber for class 1, 3 / 2 = 1 arms for class 3, 49 / 5 = 9 arms for class 4. Without a class
    // there is nothing to divide, and a fixed 10000 is returned.
    const Case kCases[] = {
        {43, {{kLumber, 9}, {kFabric, 5}}, 2},                   // class 1: 4 lumber, 2 fabric
        {44, {{kLumber, 20}, {kFabric, 6}}, 2},                  // class 2: 7 lumber, 3 fabric
        {47, {{kLumber, 10}, {kFabric, 10}, {kArms, 3}}, 1},     // class 3: arms 2
        {48, {{kLumber, 80}, {kFabric, 30}, {kArms, 49}}, 9},    // class 4: arms 5
        {45, {}, 10000},                                         // no class: no materials
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        TestCity t;
        SetStocks(*t.city, c.stocks);
        EXPECT_EQ(t.order<TShipOrder>(c.slot).GetMaxQuantity(), c.max);
    }
}

TEST(ProductionOrderTest, ShipsAreBuiltFromMaterials)
{
    TestCity t;
    SetStocks(*t.city, {{kLumber, 9}, {kFabric, 5}});
    auto& traders = t.order<TShipOrder>(43);
    EXPECT_TRUE(traders.CanBuildOne());
    ASSERT_TRUE(traders.SetQuantity(2));
    EXPECT_EQ(t.city->Stock(kLumber), 1);
    EXPECT_EQ(t.city->Stock(kFabric), 1);
    // One lumber and one fabric are left after two ships, short of the 4 and 2 for another.
    EXPECT_FALSE(traders.CanBuildOne());
    // Ships are delivered through Build, where the other families use Produce.
    traders.Build();
    EXPECT_EQ(t.city->fShipCounts[1], 2);
    EXPECT_EQ(t.owner.fShips.size(), 2u);
    EXPECT_EQ(traders.fQuantity, 0);

    auto& none = t.order<TShipOrder>(45);   // no class yet: delivers nothing
    none.fQuantity = 1;
    none.Build();
    EXPECT_EQ(t.owner.fShips.size(), 2u);

    RequirementRec record{};
    // The test is whether the sum still fits a 16-bit entry: 32764 + 4 passes 32767, while 32763 +
    // 4 just reaches it. The city's stock plays no part, as it holds a single lumber when 32763
    // and 100 are accepted.
    record[kLumber] = 32764;   // one ship needs 4 lumber
    EXPECT_FALSE(traders.FitsWithRequirements(record));
    record[kLumber] = 32763;
    EXPECT_TRUE(traders.FitsWithRequirements(record));
    record[kLumber] = 100;
    EXPECT_TRUE(traders.FitsWithRequirements(record));
}

// Works like the army notice but takes the owner's figure as it stands, without adding the ship
// being built: 25 raises the first notice and 24 does not.
TEST(ProductionOrderTest, NavalFigureRaisesTheNavyNotice)
{
    struct Case {
        int32_t naval;
        int16_t state, alert;
    };
    // State 0 goes straight to the step that fits the figure, as 150 gives 3 and 450 gives 6. A
    // state of 53 silences step 2 at 60, and 500 from state 0 raises nothing.
    const Case kCases[] = {
        {25, 0, 1}, {24, 0, 0}, {49, 51, 1}, {60, 52, 2}, {60, 53, 0}, {150, 0, 3},
        {250, 54, 4}, {350, 55, 5}, {450, 0, 6}, {500, 0, 0}, {30, 50, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "naval " << c.naval << " state " << c.state);
        TestCity t;
        t.owner.fNavalFigure = c.naval;
        t.owner.fNotices[0] = c.state;
        auto& ships = t.order<TShipOrder>(47);
        ships.fQuantity = 1;
        ships.Build();
        if (c.alert) {
            ASSERT_EQ(t.owner.fAlerts.size(), 1u);
            EXPECT_EQ(t.owner.fAlerts[0].kind, 0);
            EXPECT_EQ(t.owner.fAlerts[0].argument, c.alert);
        } else {
            EXPECT_TRUE(t.owner.fAlerts.empty());
        }
    }
}

TEST(ProductionOrderTest, TransportCapacityOrder)
{
    TestCity t;
    SetStocks(*t.city, {{kLumber, 3}, {kSteel, 3}});
    t.pop().fFreeLabour = 20;
    t.city->ChangeCapacity(kRailroad, 5);
    auto& capacity = t.order<TCapacityOrder>(kSlotTransportCapacity);
    // Lumber and steel allow 3, less than the 5 spare in the railroad and the 10 that labour
    // allows.
    EXPECT_EQ(capacity.GetMaxQuantity(), 3);
    ASSERT_TRUE(capacity.SetQuantity(2));
    EXPECT_EQ(t.city->Stock(kLumber), 1);
    EXPECT_EQ(t.city->Stock(kSteel), 1);
    EXPECT_EQ(t.pop().fFreeLabour, 16);
    EXPECT_EQ(t.city->fSpareCapacity[kRailroad], 3);
    capacity.Produce();
    EXPECT_EQ(t.owner.fTransportCapacity, 17);
    EXPECT_EQ(capacity.fQuantity, 0);
    // Both the quantity and the wish are cleared, so this order does not stand from turn to turn
    // as goods orders do.
    EXPECT_EQ(capacity.fWanted, 0);
    EXPECT_EQ(capacity.fReserved[kLumber], 0);
    EXPECT_EQ(t.city->fSpareCapacity[kRailroad], 3);   // the turn's end resets it
}

TEST(ProductionOrderTest, ExpansionsEnlargeBuildings)
{
    TestCity t;
    SetStocks(*t.city, {{kLumber, 4}, {kSteel, 6}});
    t.pop().fFreeLabour = 0;   // no labour needed
    // Expansion slots follow the building numbers, so adding a building's number to the first slot
    // finds its order.
    auto& steelMill = t.order<TExpansionOrder>(kSlotFirstExpansion + int(kSteelMill));
    EXPECT_EQ(steelMill.GetMaxQuantity(), 4);
    ASSERT_TRUE(steelMill.SetQuantity(3));
    EXPECT_EQ(t.city->Stock(kLumber), 1);
    EXPECT_EQ(t.city->Stock(kSteel), 3);
    EXPECT_EQ(steelMill.fReserved[kLumber], 3);
    // What is reserved counts again: lumber 1 + 3 = 4 is the bound, with steel at 3 + 3 = 6.
    EXPECT_EQ(steelMill.GetMaxQuantity(), 4);
    // Read before Produce, so the check holds whatever capacity the city starts the mill with.
    const int16_t before = t.city->fCapacity[kSteelMill];
    steelMill.Produce();
    EXPECT_EQ(t.city->fCapacity[kSteelMill], before + 3);
    // The enlargement raises the spare figure as well as the total, so the new capacity can be
    // used at once.
    EXPECT_EQ(t.city->fSpareCapacity[kSteelMill], before + 3);
    EXPECT_EQ(steelMill.fQuantity, 0);
    EXPECT_EQ(steelMill.fReserved[kSteel], 0);
}

// ---------------------------------------------------------------------------------------------
// Requirements and refusals for every family

TEST(ProductionOrderTest, Requirements)
{
    struct Case {
        int slot;
        int32_t q;
        Stocks entries;   // every other entry is 0
    };
    // Training lists both workers and labour, while units list the recruits alone. Slot 45 has no
    // ship class and so no needs, and a negative quantity gives an empty record.
    const Case kCases[] = {
        {7, 3, {{kGrain, 4}, {kProduce, 2}, {kLivestock, 2}, {kReqLabour, 4}}},
        {8, 3, {{kWool, 3}, {kCotton, 3}, {kReqLabour, 6}}},
        {9, 3, {{kTimber, 6}, {kReqLabour, 6}}},
        {11, 3, {{kIron, 3}, {kCoal, 3}, {kReqLabour, 6}}},
        {23, 4, {{kPaper, 4}, {kReqUntrained, 4}, {kReqLabour, 4}}},
        {24, 4, {{kPaper, 8}, {kReqTrained, 4}, {kReqLabour, 8}}},
        {27, 2, {{kArms, 2}, {kReqTrained, 2}}},
        {28, 2, {{kArms, 2}, {kHorses, 2}, {kReqUntrained, 2}}},
        {32, 1, {{kArms, 2}, {kReqExpert, 1}}},
        {34, 3, {{kPaper, 6}, {kReqExpert, 3}}},
        {43, 2, {{kLumber, 8}, {kFabric, 4}}},
        {47, 1, {{kLumber, 5}, {kFabric, 2}, {kArms, 2}}},
        {45, 2, {}},
        {51, 2, {{kLumber, 2}, {kSteel, 2}, {kReqLabour, 4}}},
        {52, 3, {{kFuel, 18}}},
        {53, 2, {{kLumber, 2}, {kSteel, 2}}},
        {53, -2, {}},
        {60, 2, {{kClothing, 2}, {kFurniture, 2}, {kCannedFood, 2}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " q " << c.q);
        TestCity t;
        RequirementRec record;
        // Filled with a value that no case expects, so an entry that GetRequirements fails to
        // reset shows up as a difference.
        record.fill(77);
        t.city->GetOrder(c.slot)->GetRequirements(record, c.q);
        RequirementRec expected{};
        for (auto [entry, value] : c.entries) expected[entry] = value;
        EXPECT_EQ(record, expected);
    }
}

// Runs through every existing order in one city. This works because each refusal leaves stocks,
// labour, money and quantity as they were, so the next slot starts from the same state.
TEST(ProductionOrderTest, RefusedQuantitiesChangeNothing)
{
    TestCity t;
    t.pop().SetWorkers(50, 20, 10);
    // Gives the orders something to work with, so that a wrongly accepted quantity would show up
    // in the figures compared below.
    for (int c = 0; c < kNumCommodities; ++c) t.city->Stock(c) = 5;
    for (int b = 0; b < kNumBuildings; ++b) t.city->ChangeCapacity(static_cast<int16_t>(b), 3);
    for (int slot = 0; slot < kNumOrderSlots; ++slot) {
        TProductionOrder* order = t.city->GetOrder(slot);
        if (!order) continue;
        SCOPED_TRACE(slot);
        const auto stocks = t.city->fStocks;
        const int16_t labour = t.pop().fFreeLabour;
        const int32_t treasury = t.owner.fTreasury;
        EXPECT_FALSE(order->SetQuantity(-1));
        const int32_t max = order->GetMaxQuantity();
        // Keeps max + 2 within 16 bits. Without the guard a very large maximum would wrap to a
        // negative number, and the refusal would prove nothing about the upper bound.
        if (max < INT16_MAX - 2) {
            EXPECT_FALSE(order->SetQuantity(static_cast<int16_t>(max + 2)));
        }
        EXPECT_EQ(order->fQuantity, 0);
        EXPECT_EQ(t.city->fStocks, stocks);
        EXPECT_EQ(t.pop().fFreeLabour, labour);
        EXPECT_EQ(t.owner.fTreasury, treasury);
    }
}

} // namespace
