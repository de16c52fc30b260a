// The --battle developer switch: a new game on the random world of a seed text in which a person plays a
// great power that is at war with a neighbour, and whose army marches on that neighbour in the first turn,
// so the person's land battle opens at once. The turn's phases between the opening and the military phase
// (technology, newspaper, the map, diplomacy, trade, civilians) are passed over for that first turn only;
// from the battle on the game goes on as any game does. A developer's tool, not a way to play.
#pragma once

#include <cstdint>
#include <string>

// What the switch set up, for the developer's messages and the tests.
struct DeveloperBattlePlan {
    int fPower = -1;          // the person's great power
    int fEnemy = -1;          // the country it fights
    int fFromProvince = -1;   // the person's border province the army marches from
    int fTargetProvince = -1; // the enemy's province it attacks
};

// Makes the new game (after the application's start-up, before its message loop): the world of the seed
// text, the person at the controls of the first great power that borders another country, battles fought
// on screen. The opening's first step, already posted, then makes the countries. False, with the reason,
// when no game could be made (a saved game is already open, or the seed text gives no world).
bool StartDeveloperBattle(const std::string& seedText, std::string* error = nullptr);

// Called by the application after each step of the turn engine with the phase the step ran: after the
// opening the war is declared, the first turn goes from its start straight to the military phase, and after
// that the army is given its march (raised first where the border holds too few units to fight).
void DeveloperBattleAfterStep(int32_t phaseRun);

// True from StartDeveloperBattle until the army has been ordered to march.
bool DeveloperBattleArmed();
// The plan as it stands (the enemy and provinces are known once the opening has run).
const DeveloperBattlePlan& DeveloperBattlePlanNow();
// Forgets the switch (the application's shut-down, the tests).
void ResetDeveloperBattle();
