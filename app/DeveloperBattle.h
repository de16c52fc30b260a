// The --battle and --sea-battle developer switches: a new game on the random world of a seed text in which a
// person plays a great power at war with another country, and whose first turn opens the person's battle.
// With --battle the army marches on a neighbour in the first turn, so the person's land battle opens in the
// combat phase. With --sea-battle a fleet of the person's meets a fleet of another great power off the
// person's coast once the first turn's fleets have moved, and the person commands it on the sea battle
// screen; the turn waits until the battle is over (the game itself fights every sea battle at once). The
// turn's phases between the opening and the military phase (technology, newspaper, the map, diplomacy,
// trade, civilians) are passed over for that first turn only; from the battle on the game goes on as any
// game does. A developer's tool, not a way to play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TNavyBattle;
class TZone;

enum class DeveloperBattleKind { kLand, kSea };

// What the switch set up, for the developer's messages and the tests.
struct DeveloperBattlePlan {
    DeveloperBattleKind fKind = DeveloperBattleKind::kLand;
    int fPower = -1;          // the person's great power
    int fEnemy = -1;          // the country it fights
    int fFromProvince = -1;   // land: the person's border province the army marches from
    int fTargetProvince = -1; // land: the enemy's province it attacks
    int fSeaZone = -1;        // sea: the number of the open sea off the person's coast, where the fleets meet
};

// The new game of a developer switch, made after the application's start-up and before its message loop:
// the world of the seed text, the person at the controls of the great power choosePower names (asked once the
// world is made; the first without it), every other power the computer's, the difficulty that asks for no
// start site. The opening's first step, already posted, then makes the countries. The person's power, or -1
// with the reason (a saved game is already open, or the seed text gives no world).
int StartDeveloperGame(const std::string& seedText, const std::string& switchName, std::string* error,
                       const std::function<int()>& choosePower = {});

// Makes the new game (after the application's start-up, before its message loop): the world of the seed
// text, battles fought on screen, the person at the controls of the first great power that borders another
// country. The opening's first step, already posted, then makes the countries. False, with the reason, when
// no game could be made (a saved game is already open, or the seed text gives no world).
bool StartDeveloperBattle(const std::string& seedText, std::string* error = nullptr,
                          DeveloperBattleKind kind = DeveloperBattleKind::kLand);

// Called by the application after each step of the turn engine with the phase the step ran: after the
// opening the war is declared, the first turn goes from its start straight to the military phase, and after
// that the army is given its march (raised first where the border holds too few units to fight), or the
// fleets of both sides are raised off the person's coast and the sea battle opens.
void DeveloperBattleAfterStep(int32_t phaseRun);

// The sea battle while it is fought and until the step after its end; null otherwise.
TNavyBattle* DeveloperSeaBattle();
// A sea battle in the zone between new fleets of the power (a person's, the attacker) and of the enemy, shown
// on the sea battle screen (the computer commands both fleets when it cannot be shown); Start begins it.
// Null without a navy.
TNavyBattle* SetUpSeaBattle(int power, int enemy, TZone* zone);
// The plan as it stands (the enemy and provinces are known once the opening has run).
const DeveloperBattlePlan& DeveloperBattlePlanNow();
// Forgets the switch (the application's shut-down, the tests).
void ResetDeveloperBattle();
