// A civilian unit of a great power: a specialist that stands on a tile and carries out timed jobs.
// Its chain is the tile's chain of civilians; its owner's list is the great power's civilian list.
#pragma once

#include <cstdint>

#include "world/units/TUnit.h"

class TGreatPower;
class TStream;

class TCivUnit : public TUnit {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fJobTurns = 0;      // turns left of the current job
    int16_t fPendingSound = -1; // played when the unit is next picked; -1 none (not saved)

    TCivUnit() = default;
    TCivUnit(const TCivUnit&) = delete;
    TCivUnit& operator=(const TCivUnit&) = delete;

    // Places the unit on the tile for the owner: no job, no sound.
    void Init(int kind, int tile, TGreatPower* owner);

    // Free to receive a new order: idle, standing by or waiting until later.
    bool IsAvailable() const { return fOrder == 0 || fOrder == 2 || fOrder == 3; }
    // The next civilian in the tile's chain.
    TCivUnit* NextOnTile() const { return static_cast<TCivUnit*>(fNext); }

    // The unit becomes the first of the tile's chain (-1: off the map). Order and target stay.
    void SetLocation(int tile) override;
    // Order 2 stays; a timed job counts down and completes when its turns run out; every other
    // order becomes 0.
    void TickOrder() override;
    void Detach() override { SetLocation(-1); }
    // Also sets the turns the job takes.
    void SetOrder(int order, int target) override;
    // Detaches the unit; a worker of any kind but the developer returns to the owner's workforce
    // as an expert; then the unit is freed.
    virtual void Disband();

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Turns a job takes, 0 for an order that is no job.

protected:
    bool AddToOwnerList(TCountry& owner) override;
    void RemoveFromOwnerList() override;
    bool IsSoundKind(int kind) const override;
    bool IsSoundLocation(int location) const override;
};
