// The --council developer switch: a new game on the random world of a seed text whose first turn ends with
// the council's final vote, won by the person's great power. The council meets only in the first turn of a
// decade, so the game starts in the turn before the second decade's (the first turn is then 1825's first,
// as a scenario may start in a later year), and that decade's vote is made the final one, in which the
// candidate with more votes is elected. Before the vote every country thinks the world of the person's
// power and its army is raised to the largest: every province but the other candidate's own then votes for
// it. The turn's phases between its start and the military phase, and the deal book, are passed over; the
// council's screen counts the votes, and its score control leads to the final score and the high scores as
// in any won game. A developer's tool, not a way to play.
#pragma once

#include <cstdint>
#include <string>

// What the switch set up, for the developer's messages and the tests.
struct DeveloperCouncilPlan {
    int fPower = -1;      // the person's great power
    int fUnitsRaised = 0; // the units raised in its capital province to lead the great powers' armies
};

// Makes the new game (after the application's start-up, before its message loop): the person at the controls
// of the first great power. False, with the reason, when no game could be made (a saved game is already
// open, or the seed text gives no world).
bool StartDeveloperCouncil(const std::string& seedText, std::string* error = nullptr);

// Called by the application after each step of the turn engine with the phase the step ran: after the
// opening the turn and the decade's vote are set, the first turn goes from its start straight to the military
// phase, after that the person's standing is raised, and after the money lenders the turn goes on to the
// vote.
void DeveloperCouncilAfterStep(int32_t phaseRun);

const DeveloperCouncilPlan& DeveloperCouncilPlanNow();
// Forgets the switch (the application's shut-down, the tests).
void ResetDeveloperCouncil();
