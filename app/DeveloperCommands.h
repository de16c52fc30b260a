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
