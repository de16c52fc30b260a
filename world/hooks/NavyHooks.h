// What the turn engine asks of the navy, which lives above the game state: a new world's navy, the navy
// turn of the military phase (port pass, engagements, moves, invasions and repairs) and the end of the
// military phase. With nothing installed there are no fleets and nothing happens at sea.
#pragma once

struct NavyHooks {
    void (*fNewGame)() = nullptr;
    void (*fMilitaryPhase)() = nullptr;
    void (*fFinishMilitaryPhase)() = nullptr;
};
extern NavyHooks gNavyHooks;
