// Session control as the application wires it: the network screens' hooks onto the multiplayer manager,
// the names kept in the settings, the network game's save and the way back to the multiplayer set-up.
#pragma once

#include <cstdint>

// Installs the lounge's, the multiplayer set-up's and the save screens' hooks on gMultiplayerMgr and reads
// the player's and the game's names from the settings (the application calls it once, after the manager).
void InstallLoungeHooks();
// Takes back what InstallLoungeHooks installed beyond the manager (the transport's screens, the save screen's
// network checks, the lounge's hooks): the application's end leaves none of its windows to a later start.
void RemoveLoungeHooks();
// Replaces the multiplayer manager with a fresh one (the old one's player name stored first), with the
// network and lounge hooks installed on it: at start-up and when a network game ends.
void RenewMultiplayerMgr();
// Stores the names in the settings (the application calls it before the manager goes).
void StoreLoungeSettings();
// Back to the multiplayer set-up with the slots reset, as a posted command ('cgop').
void PostCancelGameOptions();
// Saves only when every remote player's machine answers; tells the player otherwise when askUser is set.
bool TrySaveNetworkGame(int32_t slot, const char* prefix, bool askUser);
