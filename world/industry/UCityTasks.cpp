// Saved form of the computer player's production tasks.
#include "world/industry/UCityTasks.h"

#include "platform/McAppStream.h"

const os::RuntimeClass TCityTask::kRuntimeClass = os::DeclareClass<TCityTask, TObject>("TCityTask");
static const os::ClassRegistrar sRegisterTCityTask(TCityTask::kRuntimeClass);
const os::RuntimeClass TShipBuildingTask::kRuntimeClass =
    os::DeclareClass<TShipBuildingTask, TCityTask>("TShipBuildingTask");
static const os::ClassRegistrar sRegisterTShipBuildingTask(TShipBuildingTask::kRuntimeClass);
const os::RuntimeClass TTaskList::kRuntimeClass = os::DeclareClass<TTaskList, TList>("TTaskList");
static const os::ClassRegistrar sRegisterTTaskList(TTaskList::kRuntimeClass);

namespace {
constexpr int16_t kHorsesKind = 5;   // horses take one try fewer
}

void TCityTask::Init(int16_t kind, TCity* city, int16_t amount)
{
    fKind = kind;
    fCity = city;
    fAmount = amount;
    fTriesLeft = kind == kHorsesKind ? 3 : 4;
    fSubtasksQueued = 0;
    fClassTag = kCityTaskTag;
}

void TCityTask::Write(TStream& s) const
{
    s.WriteChar(fClassTag);
    s.WriteShort(fKind);
    s.WriteShort(fTriesLeft);
    s.WriteShort(fAmount);
    s.WriteShort(fSubtasksQueued);
}

void TCityTask::Read(TStream& s)
{
    fKind = s.ReadShort();
    fTriesLeft = s.ReadShort();
    fAmount = s.ReadShort();
    fSubtasksQueued = s.ReadShort();
}

void TShipBuildingTask::Init(int16_t kind, TCity* city, int16_t shipClass)
{
    TCityTask::Init(kind, city, 1);
    fShipClass = shipClass;
    fStarted = 0;
    fTriesLeft = static_cast<int16_t>(fTriesLeft + 2);
    fClassTag = kShipBuildingTaskTag;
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

bool TTaskList::HasTaskOfKind(int16_t kind) const
{
    for (int32_t i = 1; i <= GetCount(); ++i)
        if (TaskAt(i)->fKind == kind) return true;
    return false;
}
