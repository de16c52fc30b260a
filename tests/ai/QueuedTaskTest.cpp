// A computer power's production task that a saved game brings (the queue is saved with the industry): the
// city phase works it off, so a miner's order waiting in the queue holds the interior minister's request
// for a miner back only until the task has ordered the miner or used its tries.
#include <gtest/gtest.h>

#include "ai/InteriorMinister.h"
#include "ai/TAutoGreatPower.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityTasks.h"
#include "world/industry/UProductionOrders.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr int kId = 2;
constexpr int16_t kMinerOrder = 34; // the civilians' orders start at 34; the miner is the first

TEST(QueuedTaskTest, TheCityPhaseWorksOffAQueuedMinerTaskThatHoldsTheMinersRequestBack)
{
    gametest::TGame game;
    TAutoGreatPower* power = gametest::PutComputerPowerAt(kId, 0, 0, 0);
    SetRunTimeRandState(99);
    TPlanningInteriorMinister* minister = power->Interior();
    ASSERT_NE(minister, nullptr);
    TCity& city = *power->fCity;
    for (TCivUnit* unit : std::vector<TCivUnit*>(power->fCivilians)) unit->Free();
    city.GetOrder(kMinerOrder)->fQuantity = 0;

    auto* task = new TCityTask;
    task->Init(kMinerOrder, &city, 1);
    city.fTasks->AddTask(task);
    minister->SetUnitRequest(-1);
    minister->DevelopMinesNearTowns();
    EXPECT_EQ(minister->fCivilianKindToBuild, -1) << "a miner's order waits in the queue";

    // Four tries at most: the phases of a few turns leave no miner task in the queue.
    for (int turn = 0; turn < 6 && city.fTasks->HasTaskOfKind(kMinerOrder); ++turn) gSimMgr->DoCityPhase();
    EXPECT_FALSE(city.fTasks->HasTaskOfKind(kMinerOrder));
    // Then the minister asks for a miner, unless the task (or the minister's own turn) has ordered one.
    for (TCivUnit* unit : std::vector<TCivUnit*>(power->fCivilians)) unit->Free();
    minister->SetUnitRequest(-1);
    minister->DevelopMinesNearTowns();
    const bool ordered = city.GetOrder(kMinerOrder)->fQuantity != 0;
    EXPECT_EQ(minister->fCivilianKindToBuild, ordered ? -1 : 0) << "miner ordered: " << ordered;
}

} // namespace
