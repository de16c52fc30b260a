// A civilian unit as the great powers keep it: kind, tile, order and owner. Its work on the map
// (jobs, completion, movement) is added by the civilian-unit work.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

class TGreatPower;
class TStream;

class TCivUnit : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;           // civilian kind 0-8 (names: string list 10008)
    int16_t fLocation = -1;      // tile, -1 none
    int16_t fOrder = 0;
    int16_t fTarget = -1;
    int16_t fOwner = -1;         // great power
    int16_t fJobTurns = 0;
    int16_t fPendingSound = -1;  // -1 none

    // Joins the owner's civilians.
    void Init(int kind, int tile, TGreatPower* owner);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};
