// The fourteen ship classes: one constant table that the economy (merchant cargo, the shipyard, the
// strength figures) and the navy read alike. Classes 1, 2, 5, 6 and 10 are merchant classes, which
// cities count by class and which never sail as warships.
#pragma once

#include <array>
#include <cstdint>

#include "world/industry/UProductionOrders.h"

struct ShipClassRec {
    int32_t fAttack;        // firepower of the guns; 0 without guns
    int32_t fGunnery;       // quality of the guns
    int32_t fDamagePercent; // share of incoming damage taken; 100 unprotected
    int32_t fHull;          // hull points of a new ship
    int32_t fTacticalSpeed; // speed in battle
    int32_t fCargo;         // merchant cargo; 0 for warships
    int32_t fCategory;      // warship category 0-3; -1 not a warship
    int32_t fSpeed;         // sea zones a turn
    int32_t fRange;         // gun range band 1-4; 0 without guns
};

extern const std::array<ShipClassRec, kNumShipClasses> kShipClassTable;
// Army units a ship of the class carries in an invasion.
extern const std::array<int16_t, kNumShipClasses> kShipTroopCapacity;
// Four-character tags, one per class.
extern const std::array<uint32_t, kNumShipClasses> kShipClassTags;

inline bool IsShipClassNumber(int shipClass)
{
    return shipClass >= 0 && shipClass < kNumShipClasses;
}
// One column (0 attack .. 8 range) of a class; 0 outside the table.
int GetShipClassField(int shipClass, int column);
