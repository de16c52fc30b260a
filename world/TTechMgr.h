// The technology manager as the countries read it: which unit kinds each great power has
// unlocked. The technology work replaces this with the full manager.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TTechMgr {
public:
    std::array<std::array<bool, 30>, 7> fUnitKindUnlocked{};   // per great power and unit kind
    std::array<bool, 29> fTechInWorld{};     // per technology: it exists somewhere in the world
    int32_t fUpkeepRate = 0;                 // upkeep per unit of army size and fleet figure

    bool TechExistsInWorld(int tech) const { return tech >= 0 && tech < 29 && fTechInWorld[size_t(tech)]; }
    bool IsUnitKindUnlocked(int power, int kind) const
    {
        return power >= 0 && power < 7 && kind >= 0 && kind < 30 && fUnitKindUnlocked[size_t(power)][size_t(kind)];
    }
};

extern TTechMgr* gTechMgr;
