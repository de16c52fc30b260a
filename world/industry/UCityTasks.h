// The computer player's queue of production tasks kept in a great power's industry: make so many
// units of a good or a unit, or build a ship of a class. Each task pursues its goal against the
// industry's production orders and queues sub-tasks for the inputs it lacks; the queue is saved with
// the industry.
#pragma once

#include "framework/TList.h"
#include "platform/TObject.h"
#include <cstdint>

class TCity;
class TTaskList;

// Class tags that lead each task's saved record.
constexpr uint8_t kCityTaskTag = 1;
constexpr uint8_t kShipBuildingTaskTag = 2;

// A task: the production-order slot it serves and the tries it has left.
class TTask : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0; // the production-order slot the task serves (0-6 raw materials, hauled)
    int16_t fTriesLeft = 0;

    void InitTask(int16_t kind);
    // One pass of the queue; true when the task is finished (the list then frees it). The plain task
    // only spends a try.
    virtual bool Advance(TTaskList& list);

    void Write(TStream& s) const override; // kind and tries
    void Read(TStream& s) override;
};

class TCityTask : public TTask {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCity* fCity = nullptr;      // not saved
    int16_t fAmount = 0;         // units still wanted
    int16_t fSubtasksQueued = 0; // 0 or 1: sub-tasks for missing inputs were queued once
    uint8_t fClassTag = kCityTaskTag;

    virtual void Init(int16_t kind, TCity* city, int16_t amount);
    bool Advance(TTaskList& list) override;

    // The helpers Advance calls when the order cannot make the whole amount (each asks the order for its
    // possible quantity first, which refreshes its limit).
    virtual void QueuePaper(TTaskList& list);             // worker training
    virtual void RequestInputs(TTaskList& list);          // intermediate goods
    virtual void QueueBuildingMaterials(TTaskList& list); // buildings
    virtual void QueueUnitInputs(TTaskList& list);        // units
    virtual void QueueFinishedGoodInput(TTaskList& list); // finished goods

    void Write(TStream& s) const override; // begins with the class tag
    void Read(TStream& s) override;        // the fields after the tag

protected:
    // A new task for the commodity and quantity at the end of the list.
    TCityTask* QueueSubtask(TTaskList& list, int16_t commodity, int32_t quantity);
};

class TShipBuildingTask : public TCityTask {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fShipClass = 0;
    int16_t fStarted = 0; // 0 or 1

    void Init(int16_t kind, TCity* city, int16_t shipClass) override;
    // Fills the industry's first ship order with the class's materials from the stock (queuing what is
    // missing once); finished once the order has moved on to another class.
    bool Advance(TTaskList& list) override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// The queue; it owns its tasks. Its own saved part is empty (the industry saves the tasks).
class TTaskList : public TList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Setup() {}
    void AddTask(TTask* task) { AddTail(task); }
    virtual bool HasTaskOfKind(int16_t kind) const;
    TTask* TaskAt(int32_t position) const { return static_cast<TTask*>(At(position)); }
    // One pass over the queue from its head: each task advances once; a finished task is removed and
    // freed and the next moves up into its place; tasks added during the pass are reached in it.
    void RunTasks();
    // Frees the tasks with the list.
    void Free() override
    {
        FreeAll();
        TObject::Free();
    }
};
