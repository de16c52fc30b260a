// The least of the main frame that the view framework needs until the application shell's frame takes
// its place: the frame's receiver performs posted commands and notes the class library's commands.
#pragma once

#include <cstdint>
#include <vector>

// Handles os::kMainWindowId: kMsgPostedEvent performs the posted event; WM_COMMAND numbers are noted;
// everything else gets the default handling (WM_CLOSE quits).
void InstallMainFrameStandIn();
void RemoveMainFrameStandIn();
// The WM_COMMAND numbers the frame received, oldest first.
const std::vector<uint32_t>& MainFrameCommands();
