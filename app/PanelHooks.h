// What the game panels read of the game and ask of it, from the world's managers and countries; installed
// with the other game hooks at start-up.
#pragma once

#include <any>

#include "framework/UPanelHooks.h"

PanelGameHooks MakePanelGameHooks();
void InstallPanelHooks();
void RemovePanelHooks();
// The facts the panels show of a civilian unit given as the game's object (a TCivUnit*, or none).
CivilianFacts CivilianFactsOf(const std::any& unit);
// The departments whose ministers ask for orders: those whose screen the player has not yet opened this
// turn.
uint32_t DepartmentsAskingForOrders();
