// The screens' set-ups in the running game: what they read of the great powers, the turn engine and the map,
// and the map-view manager's operations they ask for.
#pragma once

#include "framework/UScreenSetups.h"

// Registers every screen's set-up with the view manager and points their hooks at the game.
void InstallGameScreenSetups();
void RemoveGameScreenSetups();
