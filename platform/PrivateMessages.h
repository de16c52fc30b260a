// The game's private window messages and the virtual-key codes the game view hands on, by their numbers.
#pragma once

#include <cstdint>

#include "oslayer/WindowMessages.h"

constexpr uint32_t kMsgFrameNextPhase = os::WM_USER + 100; // 1124, to the main frame: one phase step
constexpr uint32_t kMsgMcWindow = os::WM_USER + 104;       // 1128, to a framework window's host
constexpr uint32_t kMsgMovieNotify = os::WM_USER + 200;    // 1224, to the game view: the movie's new mode
constexpr uint32_t kMsgIncludeRoot = os::WM_USER + 239;    // 1263, to a host: 1 adopt the tree, 0 release it
constexpr uint32_t kMsgPointerText = os::WM_USER + 240;    // 1264, to the host under the pointer: ask again
constexpr uint32_t kMsgPostedEvent = 3008;                 // to the main frame: perform a posted command
constexpr uint32_t kMsgShowScreen = 9248;                  // to the main frame: switch to a screen

// kMsgMcWindow codes (wparam low byte).
enum McWindowCode : uint32_t {
    kMcWindowOpened = 0,
    kMcWindowClosed = 1,
    kMcWindowShow = 2,
    kMcWindowHide = 3,
    kMcWindowDestroy = 4
};

constexpr int32_t kMovieStopped = 525; // the movie window's mode once it stopped

// The class library's command numbers the framework application posts as WM_COMMAND.
constexpr uint32_t kCmdAppAbout = 57664;
constexpr uint32_t kCmdFileNew = 57600;
constexpr uint32_t kCmdFileOpen = 57601;
constexpr uint32_t kCmdFileClose = 57602;
constexpr uint32_t kCmdFileSave = 57603;
constexpr uint32_t kCmdFileSaveAs = 57604;
