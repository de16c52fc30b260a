// Connects the screen machinery (asset, view and display managers, the game window's shortcuts) to the game
// application and the turn engine, and puts the view manager's message boxes in front of game state's
// questions when a real window shows them. Also what the game state reaches through the application: the
// option words in the settings, the language's string lists, saving and opening the game document, the
// autosave, the high-score file, and the place-name generator with what it hears of the game.
#pragma once

class TWorldPromptHooks;

void InstallGameHooks();
void RemoveGameHooks();
// The screens' answers to game state's questions (message boxes, offers, the newspaper), as a window shows
// them; installed by InstallGameHooks unless the program runs headless.
TWorldPromptHooks& ScreenPromptHooks();
// The game the person was playing stands behind the news that its power lost: the map of its game is shown
// again first (over the lounge a network machine waits on, or the screen the turn last passed through).
void ShowGameBehindLoss(int power);
