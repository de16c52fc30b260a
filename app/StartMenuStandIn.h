// STAND-IN for the start menu (screen 1500) and the turn's screens that are not built yet. The opening
// movie leads straight into a new random game in which the person plays one of the great powers, on the
// strategic map; while that game runs, a screen of the turn that no builder makes yet (the newspaper, the
// trade round, the diplomacy screen, a technology page ...) is answered at once as an absent player would
// answer it, so the person's turns run from map to map. Both go when the start menu and those screens exist.
#pragma once

#include <cstdint>
#include <string>

// Makes a new random world from the seed text (a drawn one when empty) with the person playing `power` (a
// drawn great power when -1) and every other power played by the computer, and posts the turn engine's next
// step, which runs the opening up to the person's first turn on the strategic map. False when no world was
// made.
bool StartStandInGame(const std::string& seedText = std::string(), int32_t power = -1);
// Whether the stand-in game runs (from StartStandInGame until the stand-in is removed).
bool StandInGameRunning();

// The turn engine's screens go through the stand-in: while the stand-in game runs, a screen that no builder
// makes is not shown but answered from the message loop as an absent player answers it. Installed after the
// turn engine's screen hooks, removed before them.
void InstallStartMenuStandIn();
void RemoveStartMenuStandIn();
