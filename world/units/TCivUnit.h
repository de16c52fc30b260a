// A civilian unit as the great powers keep it: kind, tile, order and owner, its job's turns and the
// sound it plays when next picked; its orders, moves and leaving the map.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

class TGreatPower;
class TStream;

class TCivUnit : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;      // civilian kind 0-8 (names: string list 10008)
    int16_t fLocation = -1; // tile, -1 none
    int16_t fOrder = 0;
    int16_t fTarget = -1;
    int16_t fOwner = -1; // great power
    int16_t fJobTurns = 0;
    int16_t fPendingSound = -1; // -1 none

    // Joins the owner's civilians.
    void Init(int kind, int tile, TGreatPower* owner);

    // Free to act: idle, or told to stand by or to wait until later.
    bool IsAvailable() const { return fOrder == 0 || fOrder == 2 || fOrder == 3; }
    // Sets order and target and, for a job, the turns it takes.
    void SetOrder(int order, int target);
    // Moves the unit in the tiles' object lists (-1: off the map).
    void SetLocation(int tile);
    // The unit leaves the map and its owner's list and is freed; a worker of any kind but the land
    // buyer's returns to the owner's workforce.
    void Disband();
    // Turns a job takes, 0 for an order that is no job.
    static int JobTurns(int order);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};
