// A workforce counted by skill: untrained, trained and expert workers.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

class TLaborPool : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fUntrained = 0;
    int16_t fTrained = 0;
    int16_t fExpert = 0;

    // Labour: untrained 1, trained 2, expert 4 each.
    int32_t GetLabourValue() const { return fUntrained + 2 * fTrained + 4 * fExpert; }
    int32_t GetCount() const { return fUntrained + fTrained + fExpert; }
    // The count of the level named by its labour value (1, 2 or 4); null for any other value.
    int16_t* LevelCount(int32_t level);

    // Move n workers to the destination, untrained first / experts first. False when fewer than n
    // were there: then everything this pool had is moved and it is left empty.
    virtual bool TakeCheapestFirst(TLaborPool& destination, int32_t n);
    virtual bool TakeSkilledFirst(TLaborPool& destination, int32_t n);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};
