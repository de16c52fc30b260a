// Connects the screen machinery (asset, view and display managers, the game window's shortcuts) to the game
// application and the turn engine, and puts the view manager's message boxes in front of game state's
// questions when a real window shows them.
#pragma once

void InstallScreenLinks();
void RemoveScreenLinks();
