/*
 * Holds the constant figures of the ship classes and looks them up by number. The three arrays run
 * in parallel with the class number as index, so a class must keep the same place in each of them.
 * GetShipClassField turns a class and a column number into one figure from the main table, and
 * answers 0 when either number is out of range.
 */
#include "world/units/ShipClasses.h"

namespace {
// Packs the letters with the first in the highest byte, so "trad" becomes 0x74726164. The array
// size counts the closing null, so a shorter name needs padding, as in "sol ".
consteval uint32_t Tag(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}
} // namespace

const std::array<ShipClassRec, kNumShipClasses> kShipClassTable = {{
    {0, 0, 0, 0, 0, 0, -1, 0, 0},        // none
    {0, 0, 100, 600, 0, 2, -1, 1, 0},    // trader
    {0, 0, 95, 1000, 0, 4, -1, 1, 0},    // indiaman
    {300, 5, 90, 900, 4, 0, 1, 3, 1},    // frigate
    {600, 6, 80, 1700, 3, 0, 0, 2, 1},   // ship of the line
    {0, 0, 95, 900, 0, 8, -1, 1, 0},     // paddle steamer
    {0, 0, 100, 600, 0, 4, -1, 1, 0},    // clipper
    {300, 7, 80, 700, 7, 0, 2, 5, 2},    // raider
    {500, 8, 45, 1200, 5, 0, 3, 3, 2},   // ironclad
    {1000, 10, 40, 1800, 6, 0, 0, 4, 3}, // battleship
    {0, 0, 75, 1200, 0, 16, -1, 1, 0},   // freighter
    {600, 9, 50, 1000, 8, 0, 1, 6, 3},   // cruiser
    {2000, 13, 30, 2800, 7, 0, 3, 5, 4}, // dreadnought
    {1800, 13, 45, 2200, 9, 0, 2, 6, 4}, // battle cruiser
}};

const std::array<int16_t, kNumShipClasses> kShipTroopCapacity = {0, 0, 0, 2, 5, 0, 0, 3, 6, 15, 0, 8, 24, 18};

const std::array<uint32_t, kNumShipClasses> kShipClassTags = {
    Tag("none"), Tag("trad"), Tag("indi"), Tag("frig"), Tag("sol "), Tag("padd"), Tag("clip"),
    Tag("raid"), Tag("ircl"), Tag("bshi"), Tag("frei"), Tag("crui"), Tag("drea"), Tag("bcru"),
};

int GetShipClassField(int shipClass, int column)
{
    // Checked before the index is converted to size_t, where a negative class would become huge.
    if (!IsShipClassNumber(shipClass)) return 0;
    const ShipClassRec& r = kShipClassTable[size_t(shipClass)];
    switch (column) {
    case 0:
        return r.fAttack;
    case 1:
        return r.fGunnery;
    case 2:
        return r.fDamagePercent;
    case 3:
        return r.fHull;
    case 4:
        return r.fTacticalSpeed;
    case 5:
        return r.fCargo;
    case 6:
        return r.fCategory;
    case 7:
        return r.fSpeed;
    case 8:
        return r.fRange;
    default:
        return 0;
    }
}
