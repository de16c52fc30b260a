// The army manager in the running program: the game's combat phase, reports and saved record, and what it
// asks of the screens (the map picture, messages, sounds, the army report, the garrison) with the army half
// of the map views' clicks, cursors and selection.
#pragma once

void InstallArmyHooks();
void RemoveArmyHooks();
