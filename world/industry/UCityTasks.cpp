// The computer player's production tasks: how each pursues its goal, the queue, and their saved form.
#include "world/industry/UCityTasks.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/countries/Ministers.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UProductionOrders.h"

// Works off the computer power's production goals as a queue of tasks. Each pass of the list
// advances the tasks in turn, and a task that reports true is removed and freed. A city task
// raises the production order whose slot number equals its kind. When the order cannot take the
// whole amount, it queues further tasks for the inputs or asks for purchases, then tries again on
// a later pass until its tries run out. A ship task instead gathers materials into the ship
// order's reserve and waits there. The city link is not saved, so it must be set again after
// loading.
const os::RuntimeClass TTask::kRuntimeClass = os::DeclareClass<TTask, TObject>("TTask");
static const os::ClassRegistrar sRegisterTTask(TTask::kRuntimeClass);
const os::RuntimeClass TCityTask::kRuntimeClass = os::DeclareClass<TCityTask, TTask>("TCityTask");
static const os::ClassRegistrar sRegisterTCityTask(TCityTask::kRuntimeClass);
const os::RuntimeClass TShipBuildingTask::kRuntimeClass =
    os::DeclareClass<TShipBuildingTask, TCityTask>("TShipBuildingTask");
static const os::ClassRegistrar sRegisterTShipBuildingTask(TShipBuildingTask::kRuntimeClass);
const os::RuntimeClass TTaskList::kRuntimeClass = os::DeclareClass<TTaskList, TList>("TTaskList");
static const os::ClassRegistrar sRegisterTTaskList(TTaskList::kRuntimeClass);

namespace {

constexpr int16_t kHorsesKind = 5; // horses take one try fewer
constexpr int16_t kLastRawMaterial = 6;
constexpr int16_t kFirstShipOrder = 43;

bool IsIntermediateGood(int kind)
{
    return kind >= 8 && kind <= 12;
}
bool IsFinishedGood(int kind)
{
    return kind >= 13 && kind <= 16;
}
// Slot 51 is transport capacity and 53-59 are the building expansions. The power plant at 52 lies
// outside, so a task for it never queues lumber or steel.
bool IsBuilding(int kind)
{
    return kind == 51 || (kind >= 53 && kind <= 59);
}
// Covers only part of the military and civilian slots. Kinds 29-32 and 39-42 fall through every
// test in Advance and simply try again without queuing inputs.
bool IsUnit(int kind)
{
    return (kind >= 25 && kind <= 28) || (kind >= 34 && kind <= 38);
}
bool IsTraining(int kind)
{
    return kind == 23 || kind == 24;
}

// The foreign minister of the power that owns the industry, when it has one.
TForeignMinister* ForeignMinisterOf(const TCity* city)
{
    for (const TGreatPower* power : gGreatPowers)
        if (power && city && power->fCity == city) return power->fForeignMinister;
    return nullptr;
}

// Ship materials in the order their needs are worked off (commodity order).
constexpr int16_t kShipMaterialsByCommodity[] = {kCoal, kFabric, kLumber, kSteel, kFuel, kArms};

// Converts a commodity number to its position in kShipMaterials, which is how GetNeed is indexed.
// The order's fReserved is indexed by commodity instead, so the two must not be mixed.
int ShipMaterialIndex(int16_t commodity)
{
    for (size_t i = 0; i < TShipOrder::kShipMaterials.size(); ++i)
        if (TShipOrder::kShipMaterials[i] == commodity) return int(i);
    return -1;
}

} // namespace

// --- TTask ---------------------------------------------------------------------------------------

void TTask::InitTask(int16_t kind)
{
    fKind = kind;
    fTriesLeft = 4;
}

bool TTask::Advance(TTaskList&)
{
    // Counts down before testing, so a task set up with 4 tries ends on its fourth call.
    return --fTriesLeft == 0;
}

void TTask::Write(TStream& s) const
{
    s.WriteShort(fKind);
    s.WriteShort(fTriesLeft);
}

void TTask::Read(TStream& s)
{
    fKind = s.ReadShort();
    fTriesLeft = s.ReadShort();
}

// --- TCityTask -----------------------------------------------------------------------------------

void TCityTask::Init(int16_t kind, TCity* city, int16_t amount)
{
    InitTask(kind);
    fCity = city;
    fAmount = amount;
    // Replaces the count InitTask has just set, so it must come after that call.
    fTriesLeft = kind == kHorsesKind ? 3 : 4;
    fSubtasksQueued = 0;
    fClassTag = kCityTaskTag;
}

TCityTask* TCityTask::QueueSubtask(TTaskList& list, int16_t commodity, int32_t quantity)
{
    auto* task = new TCityTask;
    task->Init(commodity, fCity, Clamp16(quantity));
    list.AddTask(task);
    return task;
}

bool TCityTask::Advance(TTaskList& list)
{
    // A task without a city counts as finished, so the list drops it.
    if (!fCity) return true;
    bool done = true;
    if (fKind >= 0 && fKind <= kLastRawMaterial) {
        const int16_t got = fCity->MoveRawMaterials(fKind, fAmount);
        // Only the part not yet hauled stays open: with 8 wanted and 5 moved, 3 remain for the
        // next pass.
        fAmount = Clamp16(fAmount - got);
        done = fAmount <= 0;
        if (--fTriesLeft == 0) done = true;
    }
    TProductionOrder* order = fCity->GetOrder(fKind);
    // For kinds above the raw materials done is still true here, so a task whose slot is empty
    // ends at once.
    if (!order) return done;

    // Room left above what is already ordered, not the order's full maximum.
    int32_t have = order->GetMaxQuantity() - order->fQuantity;
    if (have < fAmount && order->fLimit == kLimitMaterials) {
        // The raw materials the amount needs are hauled from the territory first.
        RequirementRec need{};
        order->GetRequirements(need, fAmount);
        for (int c = 0; c < kNumCommodities; ++c)
            if (need[size_t(c)] != 0) fCity->MoveRawMaterials(int16_t(c), need[size_t(c)]);
        // Measured again because the hauled materials may have raised the maximum.
        have = order->GetMaxQuantity() - order->fQuantity;
    }
    if (have < fAmount) {
        order->SetQuantity(Clamp16(order->GetMaxQuantity()));
        // With a maximum of 10, 6 already ordered and 7 wanted, the order goes to 10 and 3 stay
        // open. A negative have takes nothing off, so the open amount never grows.
        fAmount = Clamp16(fAmount - std::max<int32_t>(have, 0));
        done = false;
        if (IsIntermediateGood(fKind))
            RequestInputs(list);
        else if (IsFinishedGood(fKind))
            QueueFinishedGoodInput(list);
        else if (IsBuilding(fKind))
            QueueBuildingMaterials(list);
        else if (IsUnit(fKind))
            QueueUnitInputs(list);
        else if (IsTraining(fKind))
            QueuePaper(list);
    } else {
        order->SetQuantity(Clamp16(order->fQuantity + fAmount));
        done = true;
    }
    if (!done && --fTriesLeft == 0) done = true;
    return done;
}

void TCityTask::QueuePaper(TTaskList& list)
{
    TProductionOrder* order = fCity->GetOrder(fKind);
    if (!order) return;
    order->GetMaxQuantity();
    if (order->fLimit == kLimitMaterials) {
        // Slot 23 takes one paper per worker and slot 24 two, so 3 workers there ask for 6. The
        // paper task gets a single try, and a new one is queued on each pass that is still short
        // of materials.
        TCityTask* paper = QueueSubtask(list, kPaper, fKind == 23 ? fAmount : 2 * int32_t(fAmount));
        paper->fTriesLeft = 1;
        fSubtasksQueued = 1;
    } else if (order->fLimit == kLimitMoney) {
        if (TForeignMinister* minister = ForeignMinisterOf(fCity)) minister->NoteTrainingShortage();
    }
}

// Queues no task: the inputs for the amount still open are added to the foreign minister's
// purchase quotas and to the city's pair list. This repeats on every pass that falls short.
void TCityTask::RequestInputs(TTaskList&)
{
    TProductionOrder* order = fCity->GetOrder(fKind);
    if (!order) return;
    order->GetMaxQuantity();
    RequirementRec need{};
    order->GetRequirements(need, fAmount);
    TForeignMinister* minister = ForeignMinisterOf(fCity);
    for (int c = 0; c < kNumCommodities; ++c) {
        if (need[size_t(c)] == 0) continue;
        if (minister) minister->AddPurchaseQuota(c, need[size_t(c)]);
        fCity->AddPair(int16_t(c), need[size_t(c)]);
    }
}

void TCityTask::QueueBuildingMaterials(TTaskList& list)
{
    TProductionOrder* order = fCity->GetOrder(fKind);
    if (!order) return;
    order->GetMaxQuantity();
    if (order->fLimit == kLimitMaterials && !fSubtasksQueued) {
        bool queued = false;
        for (int16_t material : {int16_t(kLumber), int16_t(kSteel)}) {
            // Each unit is counted as one lumber and one steel: for 5 units with 2 lumber in
            // stock, 3 lumber are queued.
            const int32_t shortBy = int32_t(fAmount) - fCity->Stock(material);
            if (shortBy > 0) {
                QueueSubtask(list, material, shortBy);
                queued = true;
            }
        }
        if (queued) fSubtasksQueued = 1;
    }
    // Cancels the try that Advance takes off afterwards, so a building task waits for its
    // materials without running out.
    ++fTriesLeft;
}

void TCityTask::QueueUnitInputs(TTaskList& list)
{
    auto* order = dynamic_cast<TUnitOrder*>(fCity->GetOrder(fKind));
    if (!order) return;
    order->GetMaxQuantity();
    if (order->fLimit != kLimitMaterials || fSubtasksQueued) return;
    bool queued = false;
    const int16_t inputs[2][2] = {{order->fInput1, order->fInput1Amount},
                                  {order->fInput2, order->fInput2Amount}};
    for (const auto& input : inputs) {
        if (input[0] < 0 || input[0] >= kNumCommodities) continue;
        // Stock on hand counts against the need: 2 per unit for 3 units with 4 in stock queues 2.
        const int32_t shortBy = int32_t(input[1]) * fAmount - fCity->Stock(input[0]);
        if (shortBy > 0) {
            QueueSubtask(list, input[0], shortBy);
            queued = true;
        }
    }
    if (queued) fSubtasksQueued = 1;
}

void TCityTask::QueueFinishedGoodInput(TTaskList& list)
{
    auto* order = dynamic_cast<TItemOrder*>(fCity->GetOrder(fKind));
    if (!order) return;
    order->GetMaxQuantity();
    if (order->fLimit != kLimitMaterials || fSubtasksQueued) return;
    // Two inputs per finished good, without subtracting stock, so 3 open goods queue 6. The flag
    // below lets this happen once per task.
    if (order->fInput1 >= 0 && order->fInput1 < kNumCommodities)
        QueueSubtask(list, order->fInput1, 2 * int32_t(fAmount));
    fSubtasksQueued = 1;
}

void TCityTask::Write(TStream& s) const
{
    s.WriteChar(fClassTag);
    TTask::Write(s);
    s.WriteShort(fAmount);
    s.WriteShort(fSubtasksQueued);
}

void TCityTask::Read(TStream& s)
{
    // The class tag that Write puts first is not read here; it must already have been taken from
    // the stream.
    TTask::Read(s);
    fAmount = s.ReadShort();
    fSubtasksQueued = s.ReadShort();
}

// --- TShipBuildingTask ---------------------------------------------------------------------------

void TShipBuildingTask::Init(int16_t kind, TCity* city, int16_t shipClass)
{
    TCityTask::Init(kind, city, 1);
    fShipClass = shipClass;
    fStarted = 0;
    fTriesLeft = Clamp16(fTriesLeft + 2);
    fClassTag = kShipBuildingTaskTag;
}

bool TShipBuildingTask::Advance(TTaskList& list)
{
    auto* order = fCity ? dynamic_cast<TShipOrder*>(fCity->GetOrder(kFirstShipOrder)) : nullptr;
    if (!order) return TTask::Advance(list);
    if (fStarted) {
        // Once started, the task ends only when the order no longer holds this ship class. Until
        // then the count of tries does not run down.
        if (order->fKind != fShipClass) return true;
        ++fTriesLeft;
        return false;
    }
    int16_t need[kNumCommodities] = {};
    bool complete = true;
    for (const int16_t c : kShipMaterialsByCommodity) {
        // Materials already reserved count as met: a need of 5 with 2 reserved leaves 3.
        need[c] =
            Clamp16(TShipOrder::GetNeed(fShipClass, ShipMaterialIndex(c)) - order->fReserved[size_t(c)]);
        if (need[c] > 0) complete = false;
    }
    if (complete) {
        if (fTriesLeft < 0) fTriesLeft = 1;
        ++fTriesLeft;
        fStarted = 1;
        return false;
    }
    for (const int16_t c : kShipMaterialsByCommodity) {
        const int16_t stock = fCity->Stock(c);
        if (need[c] <= 0 || stock <= 0) continue;
        // Moves stock into the order's reserve: needing 5 with 3 in stock reserves 3 and leaves 2
        // to queue. If this fills every need, the task is marked started only on the next pass,
        // since complete was worked out before the move.
        const int16_t moved = std::min(need[c], stock);
        fCity->Stock(c) = int16_t(stock - moved);
        order->fReserved[size_t(c)] = Clamp16(order->fReserved[size_t(c)] + moved);
        fCity->CheckStocks();
        need[c] = int16_t(need[c] - moved);
    }
    // The remaining shortfall is queued once; later passes only reserve whatever has reached the
    // stock.
    if (!fSubtasksQueued) {
        for (const int16_t c : kShipMaterialsByCommodity)
            if (need[c] > 0) QueueSubtask(list, c, need[c]);
        fSubtasksQueued = 1;
    }
    ++fTriesLeft;
    return false;
}

void TShipBuildingTask::Write(TStream& s) const
{
    TCityTask::Write(s);
    s.WriteShort(fShipClass);
    s.WriteShort(fStarted);
}

void TShipBuildingTask::Read(TStream& s)
{
    TCityTask::Read(s);
    fShipClass = s.ReadShort();
    fStarted = s.ReadShort();
}

// --- TTaskList -----------------------------------------------------------------------------------

bool TTaskList::HasTaskOfKind(int16_t kind) const
{
    for (int32_t i = 1; i <= GetCount(); ++i)
        if (TaskAt(i)->fKind == kind) return true;
    return false;
}

void TTaskList::RunTasks()
{
    // The list counts from 1, and its size is read again on each step because Advance may add
    // tasks to it.
    for (int32_t i = 1; i <= GetCount(); ++i) {
        TTask* task = TaskAt(i);
        if (!task->Advance(*this)) continue;
        RemoveAt(i);
        TObject::Free(task);
        // Steps back because removal shifts the rest down: after task 3 goes, the former task 4 is
        // at 3 and is advanced next.
        i = std::max<int32_t>(i - 1, 0);
    }
}
