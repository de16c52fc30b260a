// The battle screens in the running program: a person's side of a land battle is commanded on screen 3800,
// with the start picture when its deployment begins and the retreat question; a sea battle a person commands
// (the developer's sea battle) on screen 3900.
#pragma once

class TNavyBattle;
class TTacBattleView;

void InstallBattleScreenHooks();
void RemoveBattleScreenHooks();
// Shows the sea battle screen for the battle and returns its view, which the battle draws on from now on;
// null when it could not be shown.
TTacBattleView* OpenSeaBattleScreen(TNavyBattle& battle);
