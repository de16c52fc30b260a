// The land battle screen in the running program: a person's side of a land battle is commanded on screen
// 3800, with the start picture when its deployment begins and the retreat question.
#pragma once

void InstallBattleScreenHooks();
void RemoveBattleScreenHooks();
