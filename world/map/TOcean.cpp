// Zone-number lookups for the countries, and the ship-making hook.
#include "world/map/TOcean.h"

void (*gCreateShip)(int shipClass, int zone, int owner) = nullptr;
void (*gCreateFlagship)(int shipClass, int zone, int owner) = nullptr;

int FindCapitalPortZone(int country)
{
    return GetZoneNumber(GetHomePortZone(country));
}

int GetFirstNeighbourZone(int zone)
{
    const TZone* z = FindZoneByNumber(zone);
    return z && !z->fNeighbours.empty() ? GetZoneNumber(z->fNeighbours.front()) : -1;
}
