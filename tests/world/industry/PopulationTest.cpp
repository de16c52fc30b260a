// The workforce: feeding and starvation, consumer goods, growth, removal of workers, saved form.
#include <gtest/gtest.h>

#include "tests/world/industry/FakeCityOwner.h"

namespace {

struct MealCase {
    const char* name;
    int16_t untrained, trained, expert;
    int16_t grain, produce, fish, livestock, canned;
    // expected afterwards
    int16_t grainLeft, produceLeft, fishLeft, livestockLeft, cannedLeft;
    int16_t idled, starved;
    int16_t untrainedLeft, trainedLeft, expertLeft;
};

const MealCase kMeals[] = {
    // needs 5 grain, 3 produce, 2 meat: all covered; the one meat left goes to livestock
    {"all covered", 10, 0, 0, 5, 3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 0, 0},
    // shortfall 4 + 2 + 2 = 8; canned food covers 3, the other 5 starve, untrained first
    {"canned only", 5, 2, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 5, 0, 2, 1},
    // canned food beyond the shortfall stays
    {"canned left over", 8, 0, 0, 4, 2, 0, 0, 9, 0, 0, 0, 0, 7, 0, 0, 8, 0, 0},
    // 4 workers: needs 2, 1, 1; grain left over feeds the 2 short, who are kept from work
    {"substitutes idle", 4, 0, 0, 10, 0, 0, 0, 0, 6, 0, 0, 0, 0, 2, 0, 4, 0, 0},
    // 2 meat short: the grain left feeds one (idled), no produce is left, one starves
    {"leftover order", 8, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 7, 0, 0},
    // meat left 5 splits 3 to livestock, 2 to fish; livestock had only 1, the excess goes to fish
    {"meat to fish", 4, 0, 0, 2, 1, 5, 1, 0, 0, 0, 4, 1, 0, 0, 0, 4, 0, 0},
    // meat left 4 splits 2 and 2; fish had 0, so its share goes to livestock
    {"meat to livestock", 4, 0, 0, 2, 1, 0, 5, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0},
    // nobody to feed: the meat is split again all the same, within what each had
    {"no workers", 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0},
};

TEST(PopulationTest, FeedingFollowsTheMealRule)
{
    for (const MealCase& c : kMeals) {
        SCOPED_TRACE(c.name);
        TestCity t;
        t.pop().SetWorkers(c.untrained, c.trained, c.expert);
        t.city->Stock(kGrain) = c.grain;
        t.city->Stock(kProduce) = c.produce;
        t.city->Stock(kFish) = c.fish;
        t.city->Stock(kLivestock) = c.livestock;
        t.city->Stock(kCannedFood) = c.canned;
        t.pop().TurnUpdate();
        EXPECT_EQ(t.city->Stock(kGrain), c.grainLeft);
        EXPECT_EQ(t.city->Stock(kProduce), c.produceLeft);
        EXPECT_EQ(t.city->Stock(kFish), c.fishLeft);
        EXPECT_EQ(t.city->Stock(kLivestock), c.livestockLeft);
        EXPECT_EQ(t.city->Stock(kCannedFood), c.cannedLeft);
        EXPECT_EQ(t.city->fFoodIdled, c.idled);
        EXPECT_EQ(t.city->fStarved, c.starved);
        EXPECT_EQ(t.pop().fAll.fUntrained, c.untrainedLeft);
        EXPECT_EQ(t.pop().fAll.fTrained, c.trainedLeft);
        EXPECT_EQ(t.pop().fAll.fExpert, c.expertLeft);
        const int16_t alive = static_cast<int16_t>(c.untrainedLeft + c.trainedLeft + c.expertLeft);
        EXPECT_EQ(t.pop().fHeadCount, alive);
        EXPECT_FLOAT_EQ(t.pop().fHeadCountReal, alive);
        // The idled are the cheapest of the living; the rest supply this turn's labour.
        EXPECT_EQ(t.pop().fIdle.GetCount(), c.idled);
        EXPECT_EQ(t.pop().fAvailable.GetCount(), alive - c.idled);
        EXPECT_EQ(t.pop().fFreeLabour, t.pop().fAvailable.GetLabourValue());
    }
}

TEST(PopulationTest, EightWorkersWithThreeCannedFoodLoseFive)
{
    TestCity t;
    t.pop().SetWorkers(8, 0, 0);
    t.city->Stock(kCannedFood) = 3;
    t.pop().FeedPopulation();
    EXPECT_EQ(t.city->fStarved, 5);
    EXPECT_EQ(t.city->fFoodIdled, 0);
    EXPECT_EQ(t.pop().fHeadCount, 3);
    EXPECT_EQ(t.pop().fAll.fUntrained, 3);
    EXPECT_EQ(t.city->Stock(kCannedFood), 0);
}

TEST(PopulationTest, PreviewFoodUsesProjectedFiguresAndChangesNothing)
{
    TestCity t;
    t.pop().SetWorkers(8, 0, 0);
    t.city->Stock(kCannedFood) = 3;
    t.city->Stock(kGrain) = 50;   // the preview reads the owner's projection instead
    t.owner.fProjected[kGrain] = 10;
    int32_t idled = -1, starving = -1;
    EXPECT_EQ(t.pop().PreviewFood(idled, starving), 0);
    // needs 4 grain, 2 produce, 2 meat: 4 short, 3 canned, 1 fed by the 6 grain left
    EXPECT_EQ(idled, 1);
    EXPECT_EQ(starving, 0);
    EXPECT_EQ(t.city->Stock(kGrain), 50);
    EXPECT_EQ(t.city->Stock(kCannedFood), 3);
    EXPECT_EQ(t.pop().fHeadCount, 8);

    t.owner.fProjected[kGrain] = 0;
    EXPECT_EQ(t.pop().PreviewFood(idled, starving), 5);
    EXPECT_EQ(starving, 5);
}

TEST(PopulationTest, ConsumerGoodsRotate)
{
    struct Case {
        int16_t skilled, turn;
        int16_t hardware, clothing, furniture;   // stocks of 10 each before
        int16_t endTurn;
        bool shortage;
    };
    const Case kCases[] = {
        {20, 3, 9, 10, 10, 1, false},   // two units: nothing, then hardware
        {10, 0, 9, 10, 10, 1, false},
        {45, 1, 9, 9, 9, 1, false},     // four units from clothing: clothing, furniture, nothing, hardware
        {9, 2, 10, 10, 10, 2, false},   // fewer than ten skilled workers consume nothing
        {139, 0, 6, 7, 7, 1, false},    // 13 units: three whole rounds, then hardware once more
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.skilled << " skilled from turn " << c.turn);
        TestCity t;
        t.pop().SetWorkers(0, c.skilled, 0);
        t.pop().fConsumerTurn = c.turn;
        for (int16_t g : {kHardware, kClothing, kFurniture}) t.city->Stock(g) = 10;
        EXPECT_EQ(t.pop().ConsumeGoods(), c.shortage);
        EXPECT_EQ(t.city->Stock(kHardware), c.hardware);
        EXPECT_EQ(t.city->Stock(kClothing), c.clothing);
        EXPECT_EQ(t.city->Stock(kFurniture), c.furniture);
        EXPECT_EQ(t.pop().fConsumerTurn, c.endTurn);
    }
}

// The clothing and furniture shares come out of the allotment; the rest of it goes back to the stocks.
TEST(PopulationTest, TheAllotmentCoversTheClothingAndFurnitureShares)
{
    struct Case {
        int16_t skilled, turn;
        std::array<int16_t, 2> allotment;
        int16_t clothing, furniture; // stocks of 10 each before
        int16_t endTurn;
        bool shortage;
    };
    const Case kCases[] = {
        {20, 0, {2, 2}, 11, 12, 2, false}, // hardware, clothing: one clothing used
        {20, 1, {2, 2}, 11, 11, 3, false}, // clothing and furniture
        {45, 1, {1, 1}, 10, 10, 1, false}, // four units: clothing, furniture, nothing, hardware
        {80, 0, {2, 1}, 10, 10, 0, true},  // two of each wanted: the furniture falls short
        {9, 2, {2, 2}, 12, 12, 2, false},  // fewer than ten skilled workers use nothing
        {20, 1, {0, 0}, 10, 10, 3, true},  // nothing set aside: the stocks are not touched
        {10, 1, {-3, 0}, 10, 10, 2, true}, // a negative figure gives nothing and takes nothing
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.skilled << " skilled from turn " << c.turn);
        TestCity t;
        t.pop().SetWorkers(0, c.skilled, 0);
        t.pop().fConsumerTurn = c.turn;
        for (int16_t g : {kHardware, kClothing, kFurniture}) t.city->Stock(g) = 10;
        std::array<int16_t, 2> allotment = c.allotment;
        EXPECT_EQ(t.pop().UseGoodsAllotment(allotment), c.shortage);
        EXPECT_EQ(allotment, (std::array<int16_t, 2>{0, 0}));
        EXPECT_EQ(t.city->Stock(kHardware), 10);
        EXPECT_EQ(t.city->Stock(kClothing), c.clothing);
        EXPECT_EQ(t.city->Stock(kFurniture), c.furniture);
        EXPECT_EQ(t.pop().fConsumerTurn, c.endTurn);
    }
}

TEST(PopulationTest, ConsumerShortageEmptiesTheStock)
{
    TestCity t;
    t.pop().SetWorkers(0, 0, 60);   // six units: hardware and clothing 2, furniture 1
    t.city->Stock(kHardware) = 1;
    t.city->Stock(kClothing) = 5;
    t.city->Stock(kFurniture) = 5;
    EXPECT_TRUE(t.pop().ConsumeGoods());
    EXPECT_EQ(t.city->Stock(kHardware), 0);
    EXPECT_EQ(t.city->Stock(kClothing), 3);
    EXPECT_EQ(t.city->Stock(kFurniture), 4);
    EXPECT_EQ(t.pop().fConsumerTurn, 2);
}

TEST(PopulationTest, DemandShowsTheNextConsumptionAndTheFood)
{
    TestCity t;
    t.pop().SetWorkers(10, 20, 0);   // two units from turn 3: nothing, hardware
    t.pop().fConsumerTurn = 3;
    t.pop().fDemand[kCoal] = 7;      // figures the demand does not compute stay
    auto& growth = t.order<TPopGrowthOrder>(kSlotPopGrowth);
    growth.fQuantity = 3;            // c = 33
    const auto& d = t.pop().GetDemand();
    EXPECT_EQ(d[kHardware], 1);
    EXPECT_EQ(d[kClothing], 0);
    EXPECT_EQ(d[kFurniture], 0);
    EXPECT_EQ(d[kGrain], 17);
    EXPECT_EQ(d[kProduce], 8);
    EXPECT_EQ(d[kLivestock], 8);
    EXPECT_EQ(d[kCoal], 7);
    EXPECT_EQ(t.pop().fConsumerTurn, 3);
}

TEST(PopulationTest, GrowthFactorByHeadCount)
{
    struct Case {
        int16_t headCount, bonus;
        float factor;
    };
    const Case kCases[] = {
        {0, 0, 1.2f},     {9, 0, 1.2f},     {10, 0, 1.03f},   {15, 0, 1.02f},  {20, 0, 1.015f},
        {30, 0, 1.012f},  {40, 0, 1.011f},  {60, 0, 1.01f},   {80, 0, 1.005f}, {399, 0, 1.005f},
        {399, 5, 1.005f + float(5 * 0.001)}, {100, 19, 1.005f + float(19 * 0.001)},
        {100, 20, 1.005f + 0.02f}, {100, 300, 1.005f + 0.02f},
        {400, 0, 1.0f},   {400, 10, 1.0f},  {1000, 30, 1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.headCount << " workers, bonus " << c.bonus);
        TestCity t;
        t.pop().SetHeadCount(c.headCount);
        t.city->fGrowthBonus = c.bonus;
        EXPECT_EQ(t.pop().GetGrowthFactor(), c.factor);
    }
}

TEST(PopulationTest, RemovingWorkersMovesUpTheLevels)
{
    struct Case {
        int16_t level;
        int32_t n, removed;
        int16_t untrained, trained, expert, freeLabour;
    };
    const Case kCases[] = {
        {kLabourUntrained, 3, 3, 2, 3, 2, 16},
        {kLabourUntrained, 7, 7, 0, 1, 2, 10},   // 5 untrained, then 2 trained
        {kLabourTrained, 4, 4, 5, 0, 1, 9},      // a start at trained skips the untrained
        {kLabourExpert, 5, 2, 5, 3, 0, 11},      // more than there are: all of them
        {kLabourUntrained, 20, 10, 0, 0, 0, 0},
        {kLabourTrained, -2, -2, 5, 5, 2, 23},   // a negative count adds workers back
        {3, 2, 0, 5, 3, 2, 19},                  // no such level
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " n " << c.n);
        TestCity t;
        t.pop().SetWorkers(5, 3, 2);
        EXPECT_EQ(t.pop().RemoveWorkers(c.level, c.n), c.removed);
        EXPECT_EQ(t.pop().fAll.fUntrained, c.untrained);
        EXPECT_EQ(t.pop().fAll.fTrained, c.trained);
        EXPECT_EQ(t.pop().fAll.fExpert, c.expert);
        EXPECT_EQ(t.pop().fAvailable.fExpert, c.expert);
        EXPECT_EQ(t.pop().fFreeLabour, c.freeLabour);
        EXPECT_EQ(t.pop().fHeadCount, c.untrained + c.trained + c.expert);
    }
}

TEST(PopulationTest, SettingTheWorkforce)
{
    TestCity t;
    t.pop().SetWorkers(4, 3, 2);
    EXPECT_EQ(t.pop().fHeadCount, 9);
    EXPECT_EQ(t.pop().fFreeLabour, 4 + 6 + 8);
    t.pop().fIdle.fUntrained = 2;
    t.pop().fConsumerTurn = 2;
    t.pop().SetHeadCount(12);
    EXPECT_EQ(t.pop().fAll.fUntrained, 12);
    EXPECT_EQ(t.pop().fAll.fTrained, 3);   // kept as they were
    EXPECT_EQ(t.pop().fHeadCount, 12);
    EXPECT_EQ(t.pop().fFreeLabour, 12);
    EXPECT_EQ(t.pop().fIdle.GetCount(), 0);
    EXPECT_EQ(t.pop().fConsumerTurn, 0);

    t.pop().AddExperts(2);
    EXPECT_EQ(t.pop().fAll.fExpert, 4);
    EXPECT_EQ(t.pop().fAvailable.fExpert, 4);
    EXPECT_EQ(t.pop().fHeadCount, 14);
    EXPECT_EQ(t.pop().fFreeLabour, 20);

    t.pop().TakeFromAvailable(kLabourTrained, 2);
    EXPECT_EQ(t.pop().fAvailable.fTrained, 1);
    EXPECT_EQ(t.pop().fFreeLabour, 16);
    t.pop().TakeFromAvailable(3, 2);   // no such level: nothing
    EXPECT_EQ(t.pop().fFreeLabour, 16);
}

TEST(PopulationTest, TurnUpdateRestoresLabourAndDropsPower)
{
    TestCity t;
    t.pop().SetWorkers(4, 2, 1);
    t.city->Stock(kGrain) = 10;
    t.city->Stock(kProduce) = 10;
    t.city->Stock(kFish) = 10;
    t.pop().fFreeLabour = 0;
    t.pop().fPowerLabour = 6;
    t.pop().fAvailable = TLaborPool();
    t.pop().TurnUpdate();
    EXPECT_EQ(t.pop().fFreeLabour, 4 + 4 + 4);
    EXPECT_EQ(t.pop().fPowerLabour, 0);
    EXPECT_EQ(t.pop().fAvailable.GetCount(), 7);
}

TEST(PopulationTest, SavedFormRoundTrips)
{
    TestCity t;
    t.pop().SetWorkers(7, 3, 2);
    t.pop().fIdle.fUntrained = 1;
    t.pop().fConsumerTurn = 2;
    t.pop().fPowerLabour = 6;
    t.pop().fDemand[kGrain] = 300;
    t.pop().fHeadCountReal = 11.5f;
    const std::vector<uint8_t> bytes = SaveBytes(t.pop());
    // 4 shorts, 23 demand figures, the float and three pools of three shorts
    ASSERT_EQ(bytes.size(), 8u + 46u + 4u + 18u);
    EXPECT_EQ(bytes[8 + 2 * kGrain], 300 & 0xFF);   // demand figures are little-endian
    EXPECT_EQ(bytes[9 + 2 * kGrain], 300 >> 8);

    TestCity copy;
    ASSERT_TRUE(LoadBytes(copy.pop(), bytes));
    EXPECT_EQ(SaveBytes(copy.pop()), bytes);
    EXPECT_EQ(copy.pop().fHeadCountReal, 11.5f);
    EXPECT_EQ(copy.pop().fIdle.fUntrained, 1);
}

TEST(PopulationTest, DamagedRotationIsRefused)
{
    TestCity t;
    t.pop().fConsumerTurn = 2;
    std::vector<uint8_t> bytes = SaveBytes(t.pop());
    bytes[6] = 9;   // fConsumerTurn
    TestCity copy;
    EXPECT_FALSE(LoadBytes(copy.pop(), bytes));
    EXPECT_EQ(copy.pop().fConsumerTurn, 0);
    copy.pop().SetWorkers(0, 50, 0);
    copy.pop().ConsumeGoods();   // must not index outside the goods
}

} // namespace
