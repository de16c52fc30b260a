// What the strength estimates and the advisors' warnings ask of the armies and navies: each power's
// ships with their class, experience, zone and value, and the land and sea strengths around a
// province or zone. The military work installs the ships, the computer players' strength measures the
// strengths; without them a power has no ships and feels no threat.
#pragma once

#include <cstdint>
#include <vector>

struct ShipFigureRec {
    int16_t fClass = 0;      // ship class 0-13
    int16_t fExperience = 0; // as the ship's experience figure
    int16_t fZone = -1;      // zone number, -1 none
    int32_t fValue = 0;      // the ship's own value figure
};

// The power's ships; the list is cleared first.
extern void (*gListShipsOf)(int power, std::vector<ShipFigureRec>& out);
// The troops the power's ships can carry, counted in one walk without listing them (the fleet figure is
// asked for many times a turn); without it the count goes through gListShipsOf.
extern int (*gCountFleetTroopsOf)(int power);

// Land: the strength threatening the power's province and the power's army strength in it.
extern int (*gProvinceThreatStrength)(int province, int power);
// The part of that threat one enemy great power brings.
extern int (*gProvinceThreatStrengthFrom)(int province, int enemy);
extern int (*gProvinceArmyStrength)(int province, int power);
// Sea: hostile and own navy strength in a zone (by zone number).
extern int (*gHostileNavyStrengthInZone)(int zone, int power);
extern int (*gOwnNavyStrengthInZone)(int zone, int power);

// Troops a ship of the class can carry in an invasion; cargo of a merchant ship of the class.
int GetShipClassTroopCapacity(int shipClass);
int GetShipClassCargo(int shipClass);
