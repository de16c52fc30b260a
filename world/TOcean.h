// The ocean as the countries and the map ask it: the sea zone next to a province, the port zone of
// a capital and the ships made at game start. The naval work installs the real ocean and navy.
#pragma once

#include <vector>

class TOcean {
public:
    std::vector<int> fProvinceZone;       // sea zone touching each province, -1 inland
    std::vector<int> fCapitalPortZone;    // per country: port zone of its capital, -1 none
    std::vector<int> fFirstNeighbourZone; // per port zone: the sea zone it opens onto
};

extern TOcean* gOcean;

// The first sea zone whose coast holds the province; -1 for an inland province.
int FindZoneOfProvince(int province);
// The port zone at the country's capital town, -1 none.
int FindCapitalPortZone(int country);
// The sea zone a port zone opens onto, -1 none.
int GetFirstNeighbourZone(int zone);

// Makes a war ship of a class in a zone for an owner; the navy installs it, nothing is made before.
extern void (*gCreateShip)(int shipClass, int zone, int owner);
