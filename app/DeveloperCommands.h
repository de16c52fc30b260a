// The developer commands: run off turns, conduct diplomacy, warp to a screen, switch great powers, bequeath
// goodies, peek at a picture, the mission snooper and the small ones, each reached by its key in the window
// (platform/MainFrm.cpp) and answered here with the game's own dialogs (screens/shell/DeveloperDialogs).
#pragma once

#include <cstdint>

// The developer menu's commands that no key reaches (those a key reaches are in platform/MainFrm.h).
constexpr uint32_t kCmdAbout = 57664;
constexpr uint32_t kCmdDealBookSetup = 32781;
constexpr uint32_t kCmdRealizePalette = 32777;
constexpr uint32_t kCmdHuman = 32793;

// Runs a command of the frame that the frame does not run itself; unknown numbers do nothing.
void RunDeveloperCommand(uint32_t command);

// Whether a turn of the game in hand may be played now: not once the person's great power is out of play
// (conquered, or gone with its last province), and not while a screen between turns is up (the movies, the
// final score, the high scores, the start menu and the shell's other screens, the lounge of a network game).
// A lost game stays lost, and its final score is the one it had when it was lost. Nor while the turn is
// under way (a step of it asked for and not yet run), nor while it waits on the person's answer to a
// question or on a battle the person commands: the turn plays on from where it waits, one step at a time.
bool ATurnMayBePlayed();
// Whether the game takes a command of the keys now: the ones that play a turn (Ctrl+P's next phase, running
// off turns, conducting diplomacy, which ends in the next phase) only while a turn may be played; the rest
// always, except while turns are run off: a shortcut then ends the run, as any key does, and is not taken.
// The frame drops a command not taken (MainFrameHooks::fTakesCommand).
bool TakesKeyCommand(uint32_t command);
