// The technology manager as the countries read it: which unit kinds each great power has
// unlocked. The technology work replaces this with the full manager.
#pragma once

#include <array>
#include <cstddef>

class TTechMgr {
public:
    std::array<std::array<bool, 30>, 7> fUnitKindUnlocked{};   // per great power and unit kind

    bool IsUnitKindUnlocked(int power, int kind) const
    {
        return power >= 0 && power < 7 && kind >= 0 && kind < 30 && fUnitKindUnlocked[size_t(power)][size_t(kind)];
    }
};

extern TTechMgr* gTechMgr;
