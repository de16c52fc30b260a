// The computer player's production tasks: their tries, the queue's pass, the sub-tasks a task queues for
// the inputs it lacks (once), raw materials hauled, the ship-building task filling the shipyard's order,
// and the saved form of the queue.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/world/industry/FakeCityOwner.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityTasks.h"
#include "world/industry/UProductionOrders.h"
#include "world/turn/TSimMgr.h"

namespace {

TCityTask* AddTask(TCity& city, int16_t kind, int16_t amount)
{
    auto* task = new TCityTask;
    task->Init(kind, &city, amount);
    city.fTasks->AddTask(task);
    return task;
}

std::vector<int16_t> Kinds(const TTaskList& list)
{
    std::vector<int16_t> kinds;
    for (int32_t i = 1; i <= list.GetCount(); ++i) kinds.push_back(list.TaskAt(i)->fKind);
    return kinds;
}

TEST(CityTaskTest, TasksStartWithTheirTriesAndTheQueueKnowsItsKinds)
{
    TestCity t;
    const struct {
        bool ship;
        int16_t kind;
        int16_t tries;
    } kCases[] = {{false, 5, 3}, {false, 9, 4}, {false, 0, 4}, {true, 43, 6}, {true, 5, 5}};
    for (const auto& c : kCases) {
        TCityTask* task = c.ship ? new TShipBuildingTask : new TCityTask;
        task->Init(c.kind, t.city, 7);
        EXPECT_EQ(task->fTriesLeft, c.tries) << c.kind;
        EXPECT_EQ(task->fClassTag, c.ship ? kShipBuildingTaskTag : kCityTaskTag);
        if (c.ship) {
            EXPECT_EQ(static_cast<TShipBuildingTask*>(task)->fShipClass, 7);
            EXPECT_EQ(task->fAmount, 1);
        }
        TObject::Free(task);
    }
    EXPECT_FALSE(t.city->fTasks->HasTaskOfKind(9));
    AddTask(*t.city, 9, 2);
    EXPECT_TRUE(t.city->fTasks->HasTaskOfKind(9));
    EXPECT_FALSE(t.city->fTasks->HasTaskOfKind(10));
}

TEST(CityTaskTest, ARawMaterialIsHauledUntilTheAmountIsInOrTheTriesRunOut)
{
    TestCity t;
    t.owner.fSupply[2] = 3; // timber
    TCityTask* task = AddTask(*t.city, 2, 5);
    const int16_t before = t.city->Stock(2);
    t.city->fTasks->RunTasks();
    EXPECT_EQ(t.city->Stock(2), before + 3);
    EXPECT_EQ(task->fAmount, 2);
    EXPECT_EQ(task->fTriesLeft, 3);
    EXPECT_EQ(t.city->fTasks->GetCount(), 1);
    t.owner.fSupply[2] = 10;
    t.city->fTasks->RunTasks();
    EXPECT_EQ(t.city->Stock(2), before + 5);
    EXPECT_EQ(t.city->fTasks->GetCount(), 0); // finished and freed

    // Nothing to haul: gone once its tries are spent.
    AddTask(*t.city, 4, 5);
    t.owner.fSupply[4] = 0;
    for (int pass = 0; pass < 3; ++pass) t.city->fTasks->RunTasks();
    EXPECT_EQ(t.city->fTasks->GetCount(), 1);
    t.city->fTasks->RunTasks();
    EXPECT_EQ(t.city->fTasks->GetCount(), 0);
}

// A building lacking both Lumber and Steel queues one task for each, once; later passes queue none.
TEST(CityTaskTest, ABuildingShortOfLumberAndSteelQueuesTwoSubtasksOnce)
{
    TestCity t;
    t.city->Stock(kLumber) = 1;
    t.city->Stock(kSteel) = 0;
    TCityTask* building = AddTask(*t.city, 53, 3);
    t.city->fTasks->RunTasks();
    const std::vector<int16_t> queued = {53, kLumber, kSteel};
    ASSERT_EQ(Kinds(*t.city->fTasks), queued);
    EXPECT_EQ(building->fSubtasksQueued, 1);
    EXPECT_EQ(static_cast<TCityTask*>(t.city->fTasks->TaskAt(2))->fAmount, 2); // the amount less the stock
    EXPECT_EQ(static_cast<TCityTask*>(t.city->fTasks->TaskAt(3))->fAmount, 3);
    // The helper gives a try back, so the pass cost none.
    EXPECT_EQ(building->fTriesLeft, 4);
    t.city->fTasks->RunTasks();
    EXPECT_EQ(t.city->fTasks->GetCount(), 3);
    EXPECT_EQ(Kinds(*t.city->fTasks), queued);
}

// Short of its materials, a training order queues Paper (once the amount for trained workers, twice for
// experts) with a single try, on every pass; a unit order queues the inputs it lacks and a finished good
// twice the amount of its first input, once only, as the building does.
TEST(CityTaskTest, TrainingUnitAndFinishedGoodOrdersQueueTheInputsTheyLackOnce)
{
    struct Queued {
        int16_t kind, amount, tries;
    };
    struct Case {
        int16_t kind, amount;
        std::vector<Queued> queued;
    };
    const Case cases[] = {
        {23, 3, {{kPaper, 3, 1}}},
        {24, 3, {{kPaper, 6, 1}}},
        {28, 2, {{kArms, 1, 4}, {kHorses, 2, 3}}}, // one Arms of the two at hand
        {34, 2, {{kPaper, 4, 4}}},
        {13, 2, {{kFabric, 4, 4}}},
        {16, 1, {{kSteel, 2, 4}}},
    };
    for (const Case& c : cases) {
        TestCity t;
        t.city->fStocks.fill(0);
        t.city->Stock(kArms) = 1;
        // Workers and room enough: the materials are what the order lacks.
        t.pop().SetWorkers(40, 40, 40);
        t.city->fSpareCapacity.fill(10);
        TCityTask* task = AddTask(*t.city, c.kind, c.amount);
        EXPECT_FALSE(task->Advance(*t.city->fTasks)) << c.kind;
        ASSERT_EQ(t.city->fTasks->GetCount(), int32_t(1 + c.queued.size())) << c.kind;
        for (size_t i = 0; i < c.queued.size(); ++i) {
            const auto* sub = static_cast<const TCityTask*>(t.city->fTasks->TaskAt(int32_t(i + 2)));
            EXPECT_EQ(sub->fKind, c.queued[i].kind) << c.kind;
            EXPECT_EQ(sub->fAmount, c.queued[i].amount) << c.kind;
            EXPECT_EQ(sub->fTriesLeft, c.queued[i].tries) << c.kind;
        }
        EXPECT_EQ(task->fSubtasksQueued, 1);
        EXPECT_FALSE(task->Advance(*t.city->fTasks));
        const bool training = c.kind == 23 || c.kind == 24;
        EXPECT_EQ(t.city->fTasks->GetCount(), int32_t(1 + (training ? 2 : 1) * c.queued.size())) << c.kind;
    }
}

TEST(CityTaskTest, AnOrderThatCanMakeTheAmountTakesItAndTheTaskEnds)
{
    TestCity t;
    t.city->Stock(kLumber) = 5;
    t.city->Stock(kSteel) = 5;
    TExpansionOrder& order = t.order<TExpansionOrder>(53);
    const int16_t before = order.fQuantity;
    AddTask(*t.city, 53, 2);
    AddTask(*t.city, 2, 0); // a raw material already in: done at once
    t.city->fTasks->RunTasks();
    EXPECT_EQ(order.fQuantity, before + 2);
    EXPECT_EQ(t.city->fTasks->GetCount(), 0);
}

// Finished tasks leave the queue and the next moves up into their place; tasks queued during a pass are
// reached in it.
TEST(CityTaskTest, APassAdvancesEveryTaskOnceAndDropsTheFinished)
{
    TestCity t;
    auto* plain = new TTask;
    plain->InitTask(60);
    plain->fTriesLeft = 1;
    t.city->fTasks->AddTask(plain);
    TCityTask* second = AddTask(*t.city, 4, 5); // nothing to haul: loses a try
    t.city->Stock(kLumber) = 0;
    t.city->Stock(kSteel) = 0;
    AddTask(*t.city, 54, 1); // queues Lumber and Steel, which advance in the same pass
    t.city->fTasks->RunTasks();
    EXPECT_EQ(Kinds(*t.city->fTasks), (std::vector<int16_t>{4, 54, kLumber, kSteel}));
    EXPECT_EQ(second->fTriesLeft, 3);
    EXPECT_LT(static_cast<TCityTask*>(t.city->fTasks->TaskAt(3))->fTriesLeft, 4);
}

TEST(ShipBuildingTaskTest, TheShipyardOrderIsFilledFromTheStockAndTheRestQueuedOnce)
{
    TestCity t;
    TShipOrder& yard = t.order<TShipOrder>(43);
    yard.fKind = 3; // lumber 5, fabric 2, arms 2
    yard.fReserved.fill(0);
    t.city->Stock(kLumber) = 2;
    t.city->Stock(kFabric) = 5;
    t.city->Stock(kArms) = 0;
    auto* task = new TShipBuildingTask;
    task->Init(43, t.city, 3);
    t.city->fTasks->AddTask(task);
    EXPECT_FALSE(task->Advance(*t.city->fTasks));
    EXPECT_EQ(yard.fReserved[kLumber], 2);
    EXPECT_EQ(yard.fReserved[kFabric], 2);
    EXPECT_EQ(t.city->Stock(kLumber), 0);
    EXPECT_EQ(t.city->Stock(kFabric), 3);
    EXPECT_EQ(Kinds(*t.city->fTasks), (std::vector<int16_t>{43, kLumber, kArms})); // commodity order
    EXPECT_EQ(static_cast<TCityTask*>(t.city->fTasks->TaskAt(2))->fAmount, 3);
    EXPECT_EQ(static_cast<TCityTask*>(t.city->fTasks->TaskAt(3))->fAmount, 2);
    EXPECT_EQ(task->fTriesLeft, 7);
    EXPECT_EQ(task->fStarted, 0);
    // Still short: nothing more is queued.
    EXPECT_FALSE(task->Advance(*t.city->fTasks));
    EXPECT_EQ(t.city->fTasks->GetCount(), 3);
    // The materials come: the rest goes in, and on the next pass the ship is started.
    t.city->Stock(kLumber) = 10;
    t.city->Stock(kArms) = 10;
    EXPECT_FALSE(task->Advance(*t.city->fTasks));
    EXPECT_EQ(yard.fReserved[kLumber], 5);
    EXPECT_EQ(yard.fReserved[kArms], 2);
    EXPECT_EQ(t.city->Stock(kLumber), 7);
    task->fTriesLeft = -3;
    EXPECT_FALSE(task->Advance(*t.city->fTasks));
    EXPECT_EQ(task->fStarted, 1);
    EXPECT_EQ(task->fTriesLeft, 2); // a negative count became 1 and grew by one
    // Started: it waits while the yard builds its class, and ends once the yard moves on.
    EXPECT_FALSE(task->Advance(*t.city->fTasks));
    yard.fKind = 4;
    EXPECT_TRUE(task->Advance(*t.city->fTasks));
}

// The queue's saved form: the count, then each task as it writes itself, numbers low byte first.
TEST(CityTaskTest, TheQueueIsSavedAsItsCountAndEachTasksOwnRecord)
{
    TestCity empty;
    TestCity t;
    TCityTask* city = AddTask(*t.city, 0x0109, 0x0203);
    city->fSubtasksQueued = 1;
    auto* ship = new TShipBuildingTask;
    ship->Init(43, t.city, 11);
    ship->fStarted = 1;
    t.city->fTasks->AddTask(ship);
    EXPECT_EQ(SaveBytes(*city), (std::vector<uint8_t>{1, 0x09, 0x01, 4, 0, 0x03, 0x02, 1, 0}));
    EXPECT_EQ(SaveBytes(*ship), (std::vector<uint8_t>{2, 43, 0, 6, 0, 1, 0, 0, 0, 11, 0, 1, 0}));
    const std::vector<uint8_t> withTasks = SaveBytes(*t.city);
    EXPECT_EQ(withTasks.size(), SaveBytes(*empty.city).size() + 9 + 13);

    TestCity copy;
    ASSERT_TRUE(LoadBytes(*copy.city, withTasks));
    ASSERT_EQ(copy.city->fTasks->GetCount(), 2);
    const auto* first = dynamic_cast<const TCityTask*>(copy.city->fTasks->TaskAt(1));
    const auto* second = dynamic_cast<const TShipBuildingTask*>(copy.city->fTasks->TaskAt(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetRuntimeClass(), &TCityTask::kRuntimeClass);
    EXPECT_EQ(first->fKind, 0x0109);
    EXPECT_EQ(first->fAmount, 0x0203);
    EXPECT_EQ(first->fSubtasksQueued, 1);
    EXPECT_EQ(first->fCity, copy.city);
    EXPECT_EQ(second->fShipClass, 11);
    EXPECT_EQ(second->fStarted, 1);
    EXPECT_EQ(second->fTriesLeft, 6);
    EXPECT_EQ(SaveBytes(*copy.city), withTasks);
}

// The city phase works off the queues of the computer's powers, once a turn, and leaves a person's alone.
TEST(CityTaskPhaseTest, TheCityPhaseAdvancesTheComputerPowersQueues)
{
    gametest::TGame game;
    for (int p : {0, 1}) {
        auto* task = new TTask;
        task->InitTask(60);
        task->fTriesLeft = 2;
        game.Power(p).fCity->fTasks->AddTask(task);
    }
    ASSERT_TRUE(game.Power(0).fHuman);
    ASSERT_FALSE(game.Power(1).fHuman);
    gSimMgr->DoCityPhase();
    EXPECT_EQ(game.Power(0).fCity->fTasks->TaskAt(1)->fTriesLeft, 2);
    EXPECT_EQ(game.Power(1).fCity->fTasks->TaskAt(1)->fTriesLeft, 1);
    gSimMgr->DoCityPhase();
    EXPECT_EQ(game.Power(0).fCity->fTasks->GetCount(), 1);
    EXPECT_EQ(game.Power(1).fCity->fTasks->GetCount(), 0);
}

} // namespace
