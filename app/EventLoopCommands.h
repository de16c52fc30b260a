// The commands that chain the game's long work through the message loop: the trade round's next deal, the
// diplomacy phase's next war and a tactical battle's next move are posted to the application and run from
// the loop, so the window stays answered between them and no answer runs inside the screen that took it.
#pragma once

void InstallEventLoopCommands();
void RemoveEventLoopCommands();
// Frees the commands still posted and never run when the loop has ended (the game quit with a battle's next
// move, a trade or diplomacy step waiting); runs none of them.
void FreeUnrunPostedCommands();
