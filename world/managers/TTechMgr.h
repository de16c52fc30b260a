// The technology manager as the countries read it: which unit kinds each great power has
// unlocked, and the turn in which each technology comes into the world. The technology work
// replaces this with the full manager.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TStream;

constexpr int kNumTechnologies = 29;

class TTechMgr {
public:
    // Turn (4 a year from 1815) in which each technology is invented; 0 for the three known at the start.
    std::array<int16_t, kNumTechnologies> fInventionTurn{};
    std::array<std::array<bool, 30>, 7> fUnitKindUnlocked{};   // per great power and unit kind
    std::array<bool, 29> fTechInWorld{};     // per technology: it exists somewhere in the world
    int32_t fUpkeepRate = 0;                 // upkeep per unit of army size and fleet figure
    std::array<std::array<uint8_t, 29>, 7> fTechStatus{};   // per great power: 1 granted soon, 2 owned
    std::array<bool, 14> fShipClassInWorld{};               // per ship class: available in the world
    std::array<int16_t, 7> fNewestGarrisonKind{};           // per great power: newest kind of class 0
    int16_t fCurrentShipClass = 3;           // the war ship class new ships are built as

    bool TechExistsInWorld(int tech) const { return tech >= 0 && tech < 29 && fTechInWorld[size_t(tech)]; }
    bool OwnsTech(int power, int tech) const
    {
        return power >= 0 && power < 7 && tech >= 0 && tech < 29 && fTechStatus[size_t(power)][size_t(tech)] == 2;
    }
    bool IsShipClassInWorld(int shipClass) const
    {
        return shipClass >= 0 && shipClass < 14 && fShipClassInWorld[size_t(shipClass)];
    }
    // Draws the invention turns of technologies 3-28 from `seed` (a state of its own, stepped as the map
    // generator is): each within its span of years and different from those drawn before it.
    void RandomizeInventionYears(uint32_t seed);
    // The years (since 1815) within which technology `tech` 3-28 is invented.
    static void GetInventionSpan(int tech, int& firstYear, int& lastYear);

    // The saved form: the invention turns (16-bit, high byte first), then the fields above in
    // declaration order.
    void Write(TStream& s) const;
    void Read(TStream& s);
    bool IsUnitKindUnlocked(int power, int kind) const
    {
        return power >= 0 && power < 7 && kind >= 0 && kind < 30 && fUnitKindUnlocked[size_t(power)][size_t(kind)];
    }
};

extern TTechMgr* gTechMgr;
