// The ocean as the countries and the map ask it by zone number: the port zone of a capital, the sea
// zone it opens onto, and the hook that makes ships at game start. The seas themselves are in UOcean.h.
#pragma once

#include "world/map/UOcean.h"

// The number of the port zone at the country's capital, -1 none.
int FindCapitalPortZone(int country);
// The number of the first zone bordering the zone with that number, -1 none.
int GetFirstNeighbourZone(int zone);

// Makes a war ship of a class in a zone (by number) for an owner; the navy installs it, nothing is
// made before.
extern void (*gCreateShip)(int shipClass, int zone, int owner);
// The same ship, commanded by a new admiral of the owner.
extern void (*gCreateFlagship)(int shipClass, int zone, int owner);
