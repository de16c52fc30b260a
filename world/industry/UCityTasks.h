// The computer player's queue of production tasks kept in a great power's industry: the task
// records and their saved form. How a task pursues its goal belongs to the computer player.
#pragma once

#include "framework/TList.h"
#include "platform/TObject.h"
#include <cstdint>

class TCity;

// Class tags that lead each task's saved record.
constexpr uint8_t kCityTaskTag = 1;
constexpr uint8_t kShipBuildingTaskTag = 2;

class TCityTask : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;             // the production-order slot the task serves
    int16_t fTriesLeft = 0;
    TCity* fCity = nullptr;        // not saved
    int16_t fAmount = 0;           // units still wanted
    int16_t fSubtasksQueued = 0;   // 0 or 1
    uint8_t fClassTag = kCityTaskTag;

    virtual void Init(int16_t kind, TCity* city, int16_t amount);

    void Write(TStream& s) const override;   // begins with the class tag
    void Read(TStream& s) override;          // the fields after the tag
};

class TShipBuildingTask : public TCityTask {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fShipClass = 0;
    int16_t fStarted = 0;          // 0 or 1

    void Init(int16_t kind, TCity* city, int16_t shipClass) override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// The queue; it owns its tasks. Its own saved part is empty (the industry saves the tasks).
class TTaskList : public TList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Setup() {}
    void AddTask(TCityTask* task) { AddTail(task); }
    virtual bool HasTaskOfKind(int16_t kind) const;
    TCityTask* TaskAt(int32_t position) const { return static_cast<TCityTask*>(At(position)); }
    // Frees the tasks with the list.
    void Free() override
    {
        FreeAll();
        TObject::Free();
    }
};
