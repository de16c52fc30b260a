// What a window back end implements, and the input translation both back ends share. Only oslayer sees this.
#pragma once

#include "oslayer/App.h"
#include "oslayer/Gfx.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/FrameOverlay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace os {

class WindowBackend : public EventSource {
public:
    virtual BackendKind Kind() const = 0;
    virtual bool OpenWindow(std::string_view title) = 0;
    virtual void CloseWindow() = 0;
    virtual bool WindowOpen() const = 0;
    virtual void Present(std::span<const uint8_t> pixels, const FramePalette& palette) = 0;
    // The frame overlay changed (CurrentFrameOverlay): the window shows it over the frame.
    virtual void OverlayChanged() {}
    virtual int ShowBox(std::string_view title, std::string_view text, BoxKind kind, int buttons) = 0;
    virtual void Beep() = 0;
    // Delivers one input now through the back end's own input path (SDL: as a window event at the window
    // position that maps to the frame point).
    virtual void Inject(const headless::ScriptedInput& input) = 0;
    // Whether the window is the one in front, taking the keyboard (another program's window is not).
    virtual bool InFront() const = 0;
    // Where the pointer is while it has left the window, in frame pixels with the frame's scale carried on
    // past its edges (so it may lie outside 0..639, 0..479); nothing while it is over the window, where its
    // moves say where it is, or when the back end cannot tell.
    virtual std::optional<IntPoint> PointerBeyondWindow() const = 0;
    // The window's title and whether it fills the screen (the frame scaled with its aspect kept either way).
    virtual void SetTitle(std::string_view title) { (void)title; }
    virtual void SetFullScreen(bool on) { (void)on; }
    // Shows a cursor picture (0xAARRGGBB, top row first), or the arrow for an empty picture.
    virtual void ShowCursorImage(std::span<const uint32_t> argb, int width, int height, int hotX, int hotY)
    {
        (void)argb, (void)width, (void)height, (void)hotX, (void)hotY;
    }
    // What the real window shows, as 0xAARRGGBB pixels; false when there is no real window.
    virtual bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height)
    {
        (void)argb;
        (void)width;
        (void)height;
        return false;
    }
};

// Posts the input as the window's message(s): the headless back end's delivery, shared.
void DeliverInput(const headless::ScriptedInput& input);

WindowBackend* ActiveWindowBackend(); // nullptr when none runs
std::unique_ptr<WindowBackend> MakeHeadlessBackend();
std::unique_ptr<WindowBackend> MakeSdlBackend(); // nullptr when SDL2 is not built in or finds no display

// Input as the back ends report it, turned into the window's messages to kMainWindowId.
void PostKeyInput(int vk, bool down); // WM_KEYDOWN/UP (WM_SYSKEY* while Alt is held), key state kept
void PostCharInput(uint32_t code);    // WM_CHAR with a character code 1..255
// Typed UTF-8 text: each character the game's code page holds becomes one WM_CHAR of its byte (the game's
// texts are single bytes), so a typed e acute or euro sign arrives as the byte the fonts draw as that letter;
// controls and characters the code page lacks are dropped.
void PostTextInput(std::string_view utf8);
void PostMouseMove(int x, int y);     // frame coordinates
void PostMouseButton(int button, bool down, int x, int y); // button 0 left, 1 right, 2 middle
void PostCloseRequest();                                   // WM_CLOSE
void ResetKeyState();
// The MK_* flags for mouse messages from the held buttons and modifiers.
uintptr_t MouseKeyFlags();

// Headless message boxes: recorded, answered from the queued answers (default: the first button).
int RecordMessageBox(std::string_view title, std::string_view text, BoxKind kind, int buttons);

} // namespace os
