// The headless window back end as tests see it: scripted input at virtual times, the frame and palette as
// bytes, the frame written as a BMP for a person to look at.
#pragma once

#include "oslayer/Window.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os::headless {

enum class InputKind { kMouseMove, kMouseDown, kMouseUp, kKeyDown, kKeyUp, kChar, kClose };

// One scripted input. It is delivered once the virtual clock reaches fAtMs; while the app loop waits, the
// clock jumps to the next input (or timer) instead of sleeping.
struct ScriptedInput {
    uint32_t fAtMs; // virtual milliseconds
    InputKind fKind;
    int fX = 0; // frame coordinates, for mouse input
    int fY = 0;
    int fButton = 0; // 0 left, 1 right
    int fKey = 0;    // VK_* for keys, the character code for kChar
};

// Inputs are kept in time order; inputs for the same time keep the order they were queued in.
void QueueInput(const ScriptedInput& input);
void QueueMouseMove(uint32_t atMs, int x, int y);
void QueueClick(uint32_t atMs, int x, int y, int button = 0); // down and up at the same time
void QueueKey(uint32_t atMs, int vk);                         // down and up
void QueueChar(uint32_t atMs, uint32_t code);
void QueueClose(uint32_t atMs); // the user closes the window
void QueueMouseDown(uint32_t atMs, int x, int y, int button = 0);
void QueueMouseUp(uint32_t atMs, int x, int y, int button = 0);
void QueueKeyDown(uint32_t atMs, int vk);
void QueueKeyUp(uint32_t atMs, int vk);
// Typed text: one character input per byte (the game's single-byte code page), all at the same time.
void QueueText(uint32_t atMs, std::string_view text);
size_t PendingInputCount();
// Delivers one input at once through the running back end (headless: as its script would; SDL: as an SDL
// event, so the real translation and scaling are used). For traces that must run under both.
void InjectInputNow(const ScriptedInput& input);
void ClearInput();

// The last frame presented (kFrameWidth x kFrameHeight bytes, rows top-down; empty before the first) and
// its palette.
const std::vector<uint8_t>& PresentedFrame();
const FramePalette& PresentedPalette();
int PresentCount();
int BeepCount();
// Stands for another program's window coming in front (false) and the game's coming back (true); a new
// back end starts in front.
void SetWindowInFront(bool inFront);
// Whether the back ends started from now on run with no script at all (the program's own headless run, with
// nobody at it and nothing that times it): they keep the real clock instead of a virtual one, so that a wait
// sleeps as a window's does instead of spinning through virtual time, and they have no pointer, which
// nothing then follows (the map's edge scrolling took the frame's corner for a resting pointer). Off by
// default.
void SetRunsUnscripted(bool unscripted);

// An 8-bit BMP file: bottom-up rows padded to 4 bytes, the 256-entry colour table.
std::vector<uint8_t> EncodeBmp8(std::span<const uint8_t> topDownPixels, int width, int height,
                                const FramePalette& palette);
bool WriteFrameBmp(std::string_view path, std::string* error = nullptr);

} // namespace os::headless
