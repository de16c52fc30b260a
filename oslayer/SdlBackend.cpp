// The SDL2 window back end: one resizable window showing the 8-bit frame through the palette, scaled with its
// aspect kept; SDL's mouse and key events become the window's messages.
#include "oslayer/MessageBox.h"
#include "oslayer/WindowBackend.h"

#if TV_HAVE_SDL

#include "oslayer/QuitSignalsEndBox.h"
#include "oslayer/WindowGeometry.h"
#include "oslayer/WindowKeys.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace os {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_LEAK_CHECKED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TV_LEAK_CHECKED_BUILD 1
#endif

// In the sanitizer build, the graphics driver that the renderer loaded (Mesa's *_dri.so; under Xvfb the
// software one) stays in memory to the end of the process. SDL unloads it as it quits, and the memory the
// driver keeps for its life, referenced only from the driver's own data, would then be reported by the leak
// check at exit as unreachable, as ours. Kept loaded, it stays referenced. Other builds unload it as SDL does.
void KeepGraphicsDriverLoaded()
{
#if defined(TV_LEAK_CHECKED_BUILD)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) -> int {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() > 7 && name.compare(name.size() - 7, 7, "_dri.so") == 0)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    // Opened again outside the walk (which holds the loader's lock), never closed: no longer unloadable.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

namespace {

int TranslateKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) return VK_A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
        return VK_LSHIFT;
    case SDLK_RSHIFT:
        return VK_RSHIFT;
    case SDLK_LCTRL:
        return VK_LCONTROL;
    case SDLK_RCTRL:
        return VK_RCONTROL;
    case SDLK_LALT:
        return VK_LMENU;
    case SDLK_RALT:
        return VK_RMENU;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0;
    }
}

// The SDL key that stands for a virtual key (for injected input), 0 when none does.
SDL_Keycode KeyForVirtualKey(int vk)
{
    static const SDL_Keycode kCandidates[] = {
        SDLK_BACKSPACE, SDLK_TAB,    SDLK_RETURN,   SDLK_LSHIFT, SDLK_RSHIFT,   SDLK_LCTRL,     SDLK_RCTRL,
        SDLK_LALT,      SDLK_RALT,   SDLK_LGUI,     SDLK_RGUI,   SDLK_PAUSE,    SDLK_CAPSLOCK,  SDLK_ESCAPE,
        SDLK_SPACE,     SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_END,    SDLK_HOME,     SDLK_LEFT,      SDLK_UP,
        SDLK_RIGHT,     SDLK_DOWN,   SDLK_INSERT,   SDLK_DELETE, SDLK_KP_0,     SDLK_SEMICOLON, SDLK_EQUALS,
        SDLK_COMMA,     SDLK_MINUS,  SDLK_PERIOD,   SDLK_SLASH,  SDLK_BACKQUOTE};
    if (vk >= VK_A && vk <= VK_A + 25) return SDLK_a + (vk - VK_A);
    if (vk >= VK_0 && vk <= VK_0 + 9) return SDLK_0 + (vk - VK_0);
    if (vk >= VK_F1 && vk <= VK_F12) return SDLK_F1 + (vk - VK_F1);
    // The numeric pad's digits, which the map's keys share their codes with (numeric pad 1 is 97, 'a').
    if (vk >= VK_NUMPAD0 + 1 && vk <= VK_NUMPAD0 + 9) return SDLK_KP_1 + (vk - VK_NUMPAD0 - 1);
    // The generic modifiers stand for the left keys.
    if (vk == VK_SHIFT) return SDLK_LSHIFT;
    if (vk == VK_CONTROL) return SDLK_LCTRL;
    if (vk == VK_MENU) return SDLK_LALT;
    for (const SDL_Keycode key : kCandidates)
        if (TranslateKey(key) == vk) return key;
    return 0;
}

class SdlBackend final : public WindowBackend {
public:
    ~SdlBackend() override
    {
        if (fCursor) SDL_FreeCursor(fCursor);
        CloseWindow();
        if (!fInitialised) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last part of SDL in use lets SDL go entirely, so its system connections are closed too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    BackendKind Kind() const override { return BackendKind::kSdl; }

    bool OpenWindow(std::string_view title) override
    {
        if (fWindow) return true;
        // The largest whole multiple of the frame that fits the desktop comfortably.
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while ((scale + 1) * kFrameWidth <= usable.w * 9 / 10 &&
                   (scale + 1) * kFrameHeight <= usable.h * 9 / 10)
                ++scale;
        }
        const std::string name(title);
        fWindow = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kFrameWidth * scale, kFrameHeight * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!fWindow) return Fail("SDL_CreateWindow");
        SDL_SetWindowMinimumSize(fWindow, kFrameWidth / 2, kFrameHeight / 2);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // nearest: the frame's pixels stay sharp
        fRenderer = SDL_CreateRenderer(fWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!fRenderer) fRenderer = SDL_CreateRenderer(fWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!fRenderer) return Fail("SDL_CreateRenderer");
        KeepGraphicsDriverLoaded();
        SDL_StartTextInput();
        fPointerInside = true; // until SDL says it has left
        Repaint();
        return true;
    }

    void CloseWindow() override
    {
        if (fTexture) SDL_DestroyTexture(fTexture);
        if (fRenderer) SDL_DestroyRenderer(fRenderer);
        if (fWindow) SDL_DestroyWindow(fWindow);
        fFullScreen = false;
        fTexture = nullptr;
        fTextureW = fTextureH = 0;
        fRenderer = nullptr;
        fWindow = nullptr;
    }

    bool WindowOpen() const override { return fWindow != nullptr; }
    bool InFront() const override
    {
        return fWindow != nullptr && (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    std::optional<IntPoint> PointerBeyondWindow() const override
    {
        if (!fWindow || fPointerInside) return std::nullopt;
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0, w = 0, h = 0, outW = 0, outH = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(fWindow, &windowX, &windowY);
        SDL_GetWindowSize(fWindow, &w, &h);
        if (fRenderer) SDL_GetRendererOutputSize(fRenderer, &outW, &outH);
        if (w <= 0 || h <= 0) return std::nullopt;
        if (outW <= 0 || outH <= 0) {
            outW = w;
            outH = h;
        }
        // Window points to renderer pixels, then to the frame's pixels at the frame's scale.
        const int64_t x = int64_t(globalX - windowX) * outW / w, y = int64_t(globalY - windowY) * outH / h;
        const FramePoint p = WindowToFrameBeyond(FitFrame(outW, outH), int(x), int(y));
        return IntPoint{p.fX, p.fY};
    }

    void SetTitle(std::string_view title) override
    {
        if (!fWindow) return;
        const std::string name(title);
        SDL_SetWindowTitle(fWindow, name.c_str());
    }

    // A borderless window over the whole display, as the game's own full-screen frame was: the display
    // mode is never switched, the frame is scaled into it. (This also works where no window manager would
    // honour a full-screen request.)
    void SetFullScreen(bool on) override
    {
        if (!fWindow || on == fFullScreen) return;
        if (on) {
            SDL_Rect bounds;
            const int display = SDL_GetWindowDisplayIndex(fWindow);
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
            SDL_GetWindowPosition(fWindow, &fWindowedRect.x, &fWindowedRect.y);
            SDL_GetWindowSize(fWindow, &fWindowedRect.w, &fWindowedRect.h);
            SDL_SetWindowBordered(fWindow, SDL_FALSE);
            SDL_SetWindowPosition(fWindow, bounds.x, bounds.y);
            SDL_SetWindowSize(fWindow, bounds.w, bounds.h);
        } else {
            SDL_SetWindowBordered(fWindow, SDL_TRUE);
            SDL_SetWindowSize(fWindow, fWindowedRect.w, fWindowedRect.h);
            SDL_SetWindowPosition(fWindow, fWindowedRect.x, fWindowedRect.y);
        }
        fFullScreen = on;
        Repaint();
    }

    void Present(std::span<const uint8_t> pixels, const FramePalette& palette) override
    {
        fFrame.assign(pixels.begin(), pixels.end());
        fPalette = palette;
        Repaint();
    }

    void OverlayChanged() override { Repaint(); }

    int ShowBox(std::string_view title, std::string_view text, BoxKind kind, int buttons) override
    {
        struct Choice {
            int fAnswer;
            const char* fText;
        };
        std::vector<Choice> choices;
        switch (buttons) {
        case kBoxOkCancel:
            choices = {{kAnswerOk, "OK"}, {kAnswerCancel, "Cancel"}};
            break;
        case kBoxAbortRetryIgnore:
            choices = {{kAnswerAbort, "Abort"}, {kAnswerRetry, "Retry"}, {kAnswerIgnore, "Ignore"}};
            break;
        case kBoxYesNoCancel:
            choices = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}, {kAnswerCancel, "Cancel"}};
            break;
        case kBoxYesNo:
            choices = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}};
            break;
        case kBoxRetryCancel:
            choices = {{kAnswerRetry, "Retry"}, {kAnswerCancel, "Cancel"}};
            break;
        default:
            choices = {{kAnswerOk, "OK"}};
            break;
        }
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < choices.size(); ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (choices[i].fAnswer == kAnswerCancel || choices.size() == 1)
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back(SDL_MessageBoxButtonData{flags, choices[i].fAnswer, choices[i].fText});
        }
        const Uint32 flags = kind == BoxKind::kError     ? SDL_MESSAGEBOX_ERROR
                             : kind == BoxKind::kWarning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
        const std::string titleText(title), bodyText = WrapBoxText(text);
        const SDL_MessageBoxData box{
            flags,       fWindow, titleText.c_str(), bodyText.c_str(), static_cast<int>(data.size()),
            data.data(), nullptr};
        // Answered as Escape would: no box could be shown, it was closed, or the program is ending (a quit is
        // queued: a signal to quit came, or the window was closed).
        const auto escape = [&choices]() -> int {
            for (const Choice& c : choices)
                if (c.fAnswer == kAnswerCancel) return kAnswerCancel;
            return choices.back().fAnswer;
        };
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT)) return escape();
        int pressed = -1;
        int shown = -1;
        {
            // Nothing reads events while the box waits: a signal to quit ends the box and the program.
            const QuitSignalsEndBox endsOnQuitSignal;
            shown = SDL_ShowMessageBox(&box, &pressed);
        }
        if (shown != 0 || pressed < 0) return escape();
        return pressed;
    }

    void Beep() override
    {
        // SDL has no system beep; the terminal bell is the nearest the host offers.
        std::fputc('\a', stderr);
    }

    void Poll() override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

    bool Wait(int32_t timeoutMs) override
    {
        SDL_Event event;
        const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        if (got) Handle(event);
        Poll();
        return true;
    }

    void Inject(const headless::ScriptedInput& input) override
    {
        using headless::InputKind;
        if (!fWindow) {
            DeliverInput(input);
            return;
        }
        SDL_Event event{};
        const Uint32 windowId = SDL_GetWindowID(fWindow);
        switch (input.fKind) {
        case InputKind::kMouseMove:
        case InputKind::kMouseDown:
        case InputKind::kMouseUp: {
            const SDL_Point at = FromFrame(input.fX, input.fY);
            if (input.fKind == InputKind::kMouseMove) {
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = windowId;
                event.motion.x = at.x;
                event.motion.y = at.y;
            } else {
                event.type = input.fKind == InputKind::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.windowID = windowId;
                event.button.button = input.fButton == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
                event.button.state = input.fKind == InputKind::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = at.x;
                event.button.y = at.y;
            }
            break;
        }
        case InputKind::kKeyDown:
        case InputKind::kKeyUp: {
            const SDL_Keycode key = KeyForVirtualKey(input.fKey);
            if (key == 0) return;
            event.type = input.fKind == InputKind::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = windowId;
            event.key.state = input.fKind == InputKind::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            break;
        }
        case InputKind::kChar: {
            const uint32_t code = static_cast<uint32_t>(input.fKey);
            if (code < 0x20 || code > 0xFF || code == 0x7F) {
                DeliverInput(input); // control characters have no text event
                return;
            }
            event.type = SDL_TEXTINPUT;
            event.text.windowID = windowId;
            if (code < 0x80) {
                event.text.text[0] = char(code);
            } else {
                event.text.text[0] = char(0xC0 | (code >> 6));
                event.text.text[1] = char(0x80 | (code & 0x3F));
            }
            break;
        }
        case InputKind::kClose:
            event.type = SDL_QUIT;
            break;
        }
        SDL_PushEvent(&event);
        Poll();
    }

    bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) override
    {
        if (!fRenderer) return false;
        Repaint(false);
        SDL_GetRendererOutputSize(fRenderer, &width, &height);
        argb.assign(size_t(width) * size_t(height), 0);
        return SDL_RenderReadPixels(fRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) ==
               0;
    }

    void ShowCursorImage(std::span<const uint32_t> argb, int width, int height, int hotX, int hotY) override
    {
        if (!fInitialised) return;
        if (fCursor) SDL_FreeCursor(fCursor);
        fCursor = nullptr;
        if (argb.empty() || width <= 0 || height <= 0) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            return;
        }
        // SDL copies the pixels into the cursor, so the surface may go at once.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        fCursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        SDL_SetCursor(fCursor ? fCursor : SDL_GetDefaultCursor());
    }

    bool Initialised() const { return fInitialised; }

    SdlBackend()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        const char* driver = SDL_GetCurrentVideoDriver();
        // These drivers show nothing to anyone: treat them as no display.
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return;
        }
        fInitialised = true;
    }

private:
    bool Fail(const char* what)
    {
        std::fprintf(stderr, "%s failed: %s\n", what, SDL_GetError());
        CloseWindow();
        return false;
    }

    // Draws the frame scaled into the window with its aspect kept. Every window pixel takes the frame pixel
    // that WindowToFrame names for it, so a pointer position maps back to exactly the pixel under it.
    void Repaint(bool present = true)
    {
        if (!fRenderer) return;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(fRenderer, &outW, &outH);
        if (outW <= 0 || outH <= 0) return;
        if (!fTexture || outW != fTextureW || outH != fTextureH) {
            if (fTexture) SDL_DestroyTexture(fTexture);
            fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         outW, outH);
            fTextureW = outW;
            fTextureH = outH;
            if (!fTexture) return;
        }
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(fTexture, nullptr, &texels, &pitch) == 0) {
            const FrameArea r = FitFrame(outW, outH);
            const bool haveFrame = fFrame.size() == size_t(kFrameWidth) * kFrameHeight;
            Uint32 lookup[256];
            for (int i = 0; i < 256; ++i)
                lookup[i] = 0xFF000000u | (Uint32(fPalette[i].fRed) << 16) |
                            (Uint32(fPalette[i].fGreen) << 8) | Uint32(fPalette[i].fBlue);
            std::vector<int> columns(size_t(outW), -1);
            for (int x = r.fLeft; x < r.fLeft + r.fWidth; ++x)
                columns[size_t(x)] = WindowToFrame(r, x, r.fTop).fX;
            for (int y = 0; y < outH; ++y) {
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<uint8_t*>(texels) + size_t(y) * size_t(pitch));
                const bool inside = haveFrame && y >= r.fTop && y < r.fTop + r.fHeight;
                if (!inside) {
                    std::fill(row, row + outW, 0xFF000000u);
                    continue;
                }
                const uint8_t* src = fFrame.data() + size_t(WindowToFrame(r, r.fLeft, y).fY) * kFrameWidth;
                for (int x = 0; x < outW; ++x)
                    row[x] = columns[size_t(x)] < 0 ? 0xFF000000u : lookup[src[columns[size_t(x)]]];
            }
            if (haveFrame) DrawOverlay(r, static_cast<uint8_t*>(texels), pitch, outW, outH);
            SDL_UnlockTexture(fTexture);
        }
        SDL_RenderCopy(fRenderer, fTexture, nullptr, nullptr);
        if (present) SDL_RenderPresent(fRenderer);
    }

    // The overlay (a movie's picture) scaled into its area at the window's own resolution.
    static void DrawOverlay(const FrameArea& r, uint8_t* texels, int pitch, int outW, int outH)
    {
        const FrameOverlay* o = CurrentFrameOverlay();
        if (!o || r.fWidth <= 0 || r.fHeight <= 0) return;
        const FramePoint p0 = FrameToWindow(r, o->fLeft, o->fTop);
        const FramePoint p1 = FrameToWindow(r, o->fLeft + o->fWidth, o->fTop + o->fHeight);
        const int w = p1.fX - p0.fX, h = p1.fY - p0.fY;
        if (w <= 0 || h <= 0) return;
        for (int y = std::max(0, p0.fY); y < std::min(outH, p1.fY); ++y) {
            auto* row = reinterpret_cast<Uint32*>(texels + size_t(y) * size_t(pitch));
            const uint32_t* src =
                o->fArgb.data() + size_t(int64_t(y - p0.fY) * o->fPictureHeight / h) * size_t(o->fPictureWidth);
            for (int x = std::max(0, p0.fX); x < std::min(outW, p1.fX); ++x)
                row[x] = 0xFF000000u | src[int64_t(x - p0.fX) * o->fPictureWidth / w];
        }
    }

    // The first window position (in window points) whose pixel shows the frame pixel (x, y).
    SDL_Point FromFrame(int x, int y) const
    {
        int w = 0, h = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(fWindow, &w, &h);
        if (fRenderer) SDL_GetRendererOutputSize(fRenderer, &outW, &outH);
        if (outW <= 0 || outH <= 0) {
            outW = w;
            outH = h;
        }
        const FramePoint p = FrameToWindow(FitFrame(outW, outH), x, y);
        const int px = p.fX, py = p.fY;
        return SDL_Point{int(int64_t(px) * w / outW), int(int64_t(py) * h / outH)};
    }

    FramePoint ToFrame(int x, int y) const
    {
        int w = 0, h = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(fWindow, &w, &h);
        if (fRenderer) SDL_GetRendererOutputSize(fRenderer, &outW, &outH);
        if (outW <= 0 || outH <= 0 || w <= 0 || h <= 0) return WindowToFrame(FitFrame(w, h), x, y);
        // Window points to renderer pixels (they differ on high-density displays).
        return WindowToFrame(FitFrame(outW, outH), int(int64_t(x) * outW / w), int(int64_t(y) * outH / h));
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        // Closing the only window (or an interrupt signal) arrives as SDL_QUIT; the window's own close event
        // would ask a second time.
        case SDL_QUIT:
            PostCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Repaint();
            if (event.window.event == SDL_WINDOWEVENT_ENTER) fPointerInside = true;
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) fPointerInside = false;
            break;
        case SDL_MOUSEMOTION: {
            const FramePoint p = ToFrame(event.motion.x, event.motion.y);
            PostMouseMove(p.fX, p.fY);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            if (button < 0) break;
            const FramePoint p = ToFrame(event.button.x, event.button.y);
            PostMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, p.fX, p.fY);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = TranslateKey(event.key.keysym.sym);
            if (vk == 0) break;
            const bool down = event.type == SDL_KEYDOWN;
            PostKeyInput(vk, down); // with the control character a key like Return also types
            break;
        }
        case SDL_TEXTINPUT:
            PostTextInput(event.text.text);
            break;
        default:
            break;
        }
    }

    bool fInitialised = false;
    SDL_Window* fWindow = nullptr;
    bool fFullScreen = false;           // borderless over the whole display
    bool fPointerInside = true;         // false from the pointer's leaving the window until it comes back
    SDL_Rect fWindowedRect{0, 0, 0, 0}; // where the window was before
    SDL_Renderer* fRenderer = nullptr;
    SDL_Texture* fTexture = nullptr; // the window's size: the frame is scaled on our side
    SDL_Cursor* fCursor = nullptr;   // the game cursor shown now; null: the arrow
    int fTextureW = 0;
    int fTextureH = 0;
    std::vector<uint8_t> fFrame; // the last frame presented, kept to repaint on expose and resize
    FramePalette fPalette{};
};

} // namespace

std::unique_ptr<WindowBackend> MakeSdlBackend()
{
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Initialised()) return nullptr;
    return backend;
}

} // namespace os

#else

namespace os {

std::unique_ptr<WindowBackend> MakeSdlBackend()
{
    return nullptr;
}

} // namespace os

#endif
