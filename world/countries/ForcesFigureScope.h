// A scope in which each country's army size and each great power's fleet figure are worked out once.
#pragma once

#include <array>
#include <cstdint>

#include "world/WorldHelpers.h"

// While one lives, each country's army size (TCountry::GetArmySize) and each great power's fleet figure
// (TGreatPower::GetFleetFigure) are worked out once and kept: for a weighing of the powers against each
// other that asks for them again and again while no unit or ship is made, lost, changed or handed over.
// Scopes may nest; the outermost one's end lets the kept figures go.
class TForcesFigureScope {
public:
    TForcesFigureScope();
    ~TForcesFigureScope();
    TForcesFigureScope(const TForcesFigureScope&) = delete;
    TForcesFigureScope& operator=(const TForcesFigureScope&) = delete;

    // The stamp of the scope in force, 0 outside every scope.
    static uint32_t Stamp() { return sStamp; }

private:
    static inline uint32_t sStamp = 0;
    static inline uint32_t sLastStamp = 0;
    static inline int sDepth = 0;
};

// The figures kept while a TForcesFigureScope lives: an entry counts when its stamp is the scope's.
struct ForcesFigureMemo {
    std::array<uint32_t, kNumCountries> fArmyStamp{};
    std::array<int, kNumCountries> fArmy{};
    std::array<uint32_t, kNumCountries> fFleetStamp{};
    std::array<int, kNumCountries> fFleet{};
};
ForcesFigureMemo& ForcesFigures();
