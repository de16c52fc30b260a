// The game's one window: it shows a 640 x 480 8-bit frame through a 256-colour palette, turns mouse and keys
// into window messages for the app queue, and knows which keys are held. SDL2 or headless behind it.
#pragma once

#include "oslayer/App.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr TargetId kMainWindowId = 1; // receiver of the window's input messages and of WM_CLOSE

// One colour of the frame's palette. (The drawing layer has its own palette type; the display converts.)
struct FrameColour {
    uint8_t fRed;
    uint8_t fGreen;
    uint8_t fBlue;
};
using FramePalette = std::array<FrameColour, 256>;

enum class BackendKind {
    kNone, // nothing started yet
    kAuto, // SDL2 when built in and a display is there, headless otherwise
    kSdl,
    kHeadless
};

// Starts the back end (stopping one already running) and makes it the app's input source; returns the one
// started. The headless back end runs on a virtual clock: the one installed, or its own until it stops.
BackendKind StartBackend(BackendKind wanted);
void StopBackend();
BackendKind CurrentBackend();
bool IsHeadless(); // true unless the SDL back end runs

bool OpenMainWindow(std::string_view title);
void CloseMainWindow();
bool MainWindowOpen();
// The title bar's text, and full screen (on) or a window (off); the frame fills either, scaled with its
// aspect kept. Both are remembered headless, where nothing is shown.
void SetMainWindowTitle(std::string_view title);
const std::string& MainWindowTitle();
void SetMainWindowFullScreen(bool on);
bool MainWindowFullScreen();
// True while the game's window is in front with the keyboard, false while another program is (or no
// window is open). Headless, the window is in front unless a test says otherwise.
bool MainWindowInFront();

// Shows `pixels` (kFrameWidth x kFrameHeight bytes, rows top-down) through `palette`. The window keeps a
// copy, so it can repaint by itself.
void PresentFrame(std::span<const uint8_t> pixels, const FramePalette& palette);

// True while the key (VK_*; VK_SHIFT, VK_CONTROL and VK_MENU for either side) or mouse button
// (VK_LBUTTON, VK_RBUTTON) is held, as of the input message being handled now: later input still in the
// queue does not count yet. The left and right modifier codes (VK_LSHIFT ...) answer as IsKeyDownNow.
bool IsKeyDown(int vk);
// The same as of the latest input that arrived, handled or not.
bool IsKeyDownNow(int vk);

// What the real window shows now (SDL: read back from the renderer, the frame scaled into the window), as
// 0xAARRGGBB pixels top row first; false headless.
bool ReadWindowPixels(std::vector<uint32_t>& argb, int& width, int& height);

// The host's default beep.
void Beep();

// Mouse cursors made from pictures: 0xAARRGGBB pixels, top row first, with the hot spot. 0 is the host's
// arrow. The real window shows the current cursor; headless it is only remembered.
using CursorHandle = uint32_t;
CursorHandle CreateColorCursor(std::span<const uint32_t> argb, int width, int height, int hotX, int hotY);
void SetWindowCursor(CursorHandle cursor); // an unknown handle shows the arrow
CursorHandle CurrentWindowCursor();

} // namespace os
