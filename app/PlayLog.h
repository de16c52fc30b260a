// --play-log FILE (a developer's switch): a windowed game writes what a person at its window sees and where
// its network game stands, for a script that plays it by real mouse clicks and for comparing machines.
//
// Lines, each ended by a new line and flushed at once:
//   turn T digest D            at each turn's end of a network game (" differs" follows on a joining machine
//                              whose digest the host's did not match), as --host and --join print them;
//   state turn T phase P screen S map M hold H modal CLASS
//                              whenever what is shown changes (while turns are run off, at each screen a turn
//                              passes through): the game's turn and phase, the screen's number,
//                              M 1 while the map waits for the person's orders, H 1 while a proposal waits for
//                              the person's key, CLASS the class of the front modal window's dialog ("-" for
//                              none, "window" for one without a dialog view);
//   pane ID X Y W H            after each state line, every enabled pane (its superviews shown) with an
//                              identifier of the front modal window (or, without one, of the screen): its
//                              identifier in four characters with spaces as '_', its top left corner and size
//                              in the 640 x 480 frame;
//   civilian KIND X Y MX MY    with the map waiting: the civilian the map offers orders to (its kind), a
//                              point of a tile where a click gives it work (a building on its own tile only when
//                              nothing else is offered; -1 -1 when none is in view), and a point of the farthest
//                              tile in view where a click sends it (-1 -1 when none);
//   site X Y                   on the capital's site choice: a point of a highlighted place for the capital;
//   end                        closes each state's block.
#pragma once

#include <cstdint>
#include <string>

// Opens (truncates) the log and starts watching; false, with the system's reason, when the file cannot be
// written.
bool StartPlayLog(const std::string& path, std::string* error);
// Stops watching and closes the log (nothing happens when none is open).
void StopPlayLog();
// True while a log is open.
bool PlayLogOpen();
// Writes one turn's digest line (the multiplayer manager's turn-checked hook while a log is open).
void LogTurnDigest(int32_t turn, const std::string& digest, bool agrees);
// Writes the block of what is shown now, when it changed (nothing when no log is open). The log's timer
// writes it while the game waits; turns run off never wait, and the step that changes the screen calls this.
void LogWhatIsShown();
