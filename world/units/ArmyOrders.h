// The army selection of the strategic map and the orders the army toolbar gives the units of a province:
// holding units back, releasing them, and giving every unit without orders the same order. The least the
// toolbar needs of the army manager, which keeps them once it exists.
#pragma once

#include <cstdint>

// The selected province, -1 none.
extern int16_t gSelectedArmyProvince;
// Tells the map's toolbar of the current mode that the selection changed; nothing when not installed.
extern void (*gShowArmySelection)(int province);

// Stores the selection; for a real province every unit of a mobile class with order 3 or 4 becomes idle.
void SelectArmyProvince(int province);
// The first idle unit of the class in the province is held back (order 4); the idle units of the class
// that remain.
int HoldBackUnitOfClass(int unitClass, int province);
// The first unit of the class in the province with order 2, 3 or 4 becomes idle; the idle units of the
// class there.
int ReleaseUnitOfClass(int unitClass, int province);
// Every unit of the selected province without an order gets the order (2, 3 or 4).
void SetProvinceOrders(int order);
