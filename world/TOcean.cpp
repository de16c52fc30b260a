// Sea-zone lookups and the ship-making hook.
#include "world/TOcean.h"

#include <cstddef>

// Answers sea-zone questions from the tables of the current ocean. Without an ocean, or with an
// index outside the table, the answer is -1, just as when there is no zone.
TOcean* gOcean = nullptr;
void (*gCreateShip)(int shipClass, int zone, int owner) = nullptr;

namespace {
int Lookup(const std::vector<int>& table, int index)
{
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : -1;
}
} // namespace

int FindZoneOfProvince(int province) { return gOcean ? Lookup(gOcean->fProvinceZone, province) : -1; }
int FindCapitalPortZone(int country) { return gOcean ? Lookup(gOcean->fCapitalPortZone, country) : -1; }
int GetFirstNeighbourZone(int zone) { return gOcean ? Lookup(gOcean->fFirstNeighbourZone, zone) : -1; }
