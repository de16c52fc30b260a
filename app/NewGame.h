// The new-game entry of the shell: the game menu's and the lounge's new game, the end of a lost game and the
// map frame's cancel of the set-up all come here.
#pragma once

#include <cstdint>

// Kind 0 starts again from the start menu with the default settings; kind 1501 (the new-game set-up) keeps
// the settings and shows the set-up screen. A network game leaves its session first.
void StartGame(int32_t kind);
// How many new games were started since the program began (the screens' tests read it).
int32_t StartGameRequests();
