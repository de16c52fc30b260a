// The choice of window back end, the key state and the translation of input into window messages.
#include "oslayer/Window.h"
#include "oslayer/FrameOverlay.h"

#include <algorithm>

#include "oslayer/CodePage.h"
#include "oslayer/WindowBackend.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurfaceState.h"

#include <array>
#include <optional>

namespace os {

namespace {

// Owns the one active window back end and the state around it: overlay, title, full-screen wish,
// cursors and keys. Back ends report input through the Post functions, which update the live key
// state and queue window messages. As the loop takes those messages, ObserveInput updates a second
// key state, so IsKeyDown agrees with the messages handled so far while IsKeyDownNow tells the
// latest input. StartBackend connects the event source, observer and surface routing, and
// StopBackend undoes this. Most calls do nothing or return false when no back end runs.
std::unique_ptr<WindowBackend> gBackend;
std::optional<FrameOverlay> gOverlay;
int gOverlayCount = 0;
std::array<bool, kVirtualKeyCount> gKeyDown{};    // as input arrives
std::array<bool, kVirtualKeyCount> gKeyHandled{}; // as of the input message taken off the queue last

bool ValidKey(int vk)
{
    // Guards each index into the key arrays; code 0 is refused as well as those past the end.
    return vk > 0 && vk < kVirtualKeyCount;
}

void SetKey(int vk, bool down)
{
    if (ValidKey(vk)) gKeyDown[vk] = down;
}

// Either side of a modifier counts as the modifier itself.
void UpdateModifiers()
{
    // The generic entries are worked out anew from the two sides, so releasing one Shift while the
    // other is held leaves VK_SHIFT down.
    gKeyDown[VK_SHIFT] = gKeyDown[VK_LSHIFT] || gKeyDown[VK_RSHIFT];
    gKeyDown[VK_CONTROL] = gKeyDown[VK_LCONTROL] || gKeyDown[VK_RCONTROL];
    gKeyDown[VK_MENU] = gKeyDown[VK_LMENU] || gKeyDown[VK_RMENU];
}

// Follows the input messages of the window as the loop takes them.
void ObserveInput(const Message& m)
{
    if (m.fTarget != kMainWindowId) return;
    switch (m.fMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (ValidKey(int(m.fWParam)))
            gKeyHandled[m.fWParam] = m.fMessage == WM_KEYDOWN || m.fMessage == WM_SYSKEYDOWN;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Mouse messages carry the buttons, Shift and Control as they were when posted, so the
        // handled state is set from them. This is also how the middle button gets here, as it has
        // no message of its own.
        gKeyHandled[VK_LBUTTON] = (m.fWParam & MK_LBUTTON) != 0;
        gKeyHandled[VK_RBUTTON] = (m.fWParam & MK_RBUTTON) != 0;
        gKeyHandled[VK_MBUTTON] = (m.fWParam & MK_MBUTTON) != 0;
        gKeyHandled[VK_SHIFT] = (m.fWParam & MK_SHIFT) != 0;
        gKeyHandled[VK_CONTROL] = (m.fWParam & MK_CONTROL) != 0;
        break;
    default:
        break;
    }
}

// The control characters the host's key translation makes from keys that give no text.
uint32_t ControlCharFor(int vk, bool ctrl)
{
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    // Ctrl with a letter gives its place in the alphabet: Ctrl+A is 1, Ctrl+C is 3 and Ctrl+Z is
    // 26.
    if (ctrl && vk >= VK_A && vk <= VK_A + 25) return static_cast<uint32_t>(vk - VK_A + 1);
    return 0;
}

} // namespace

WindowBackend* ActiveWindowBackend()
{
    return gBackend.get();
}

BackendKind StartBackend(BackendKind wanted)
{
    // The running back end is taken down first, so two never exist together and its hooks are gone
    // before new ones are set.
    StopBackend();
    if (wanted == BackendKind::kSdl || wanted == BackendKind::kAuto) gBackend = MakeSdlBackend();
    // Serves both a request for no window and the case where SDL could not be started. The caller
    // must look at the returned kind to learn which one it got.
    if (!gBackend) gBackend = MakeHeadlessBackend();
    ResetKeyState();
    gOverlay.reset();
    gOverlayCount = 0;
    SetEventSource(gBackend.get());
    SetMessageObserver(ObserveInput);
    InstallSurfaceRouting();
    return gBackend->Kind();
}

void StopBackend()
{
    if (!gBackend) return;
    // The event source is a plain pointer to the back end, so it is withdrawn before the object is
    // destroyed.
    SetEventSource(nullptr);
    SetMessageObserver({});
    RemoveSurfaceRouting();
    gBackend.reset();
    // Keys held at this moment will send no release any more and would otherwise stay down.
    ResetKeyState();
}

BackendKind CurrentBackend()
{
    return gBackend ? gBackend->Kind() : BackendKind::kNone;
}

bool IsHeadless()
{
    // Also true when no back end has been started.
    return CurrentBackend() != BackendKind::kSdl;
}

namespace {
std::string gMainWindowTitle;
bool gMainWindowFullScreen = false;
} // namespace

bool OpenMainWindow(std::string_view title)
{
    // Kept even when opening fails or no back end runs, so MainWindowTitle gives the last title
    // asked for.
    gMainWindowTitle.assign(title);
    if (!gBackend || !gBackend->OpenWindow(title)) return false;
    // Full screen may have been asked for before there was a window; the stored wish is carried
    // out here.
    if (gMainWindowFullScreen) gBackend->SetFullScreen(true);
    return true;
}

void SetMainWindowTitle(std::string_view title)
{
    gMainWindowTitle.assign(title);
    if (gBackend) gBackend->SetTitle(title);
}

const std::string& MainWindowTitle()
{
    return gMainWindowTitle;
}

void SetMainWindowFullScreen(bool on)
{
    gMainWindowFullScreen = on;
    if (gBackend && gBackend->WindowOpen()) gBackend->SetFullScreen(on);
}

bool MainWindowFullScreen()
{
    return gMainWindowFullScreen;
}

bool MainWindowInFront()
{
    return gBackend && gBackend->InFront();
}

void CloseMainWindow()
{
    if (gBackend) gBackend->CloseWindow();
}

bool MainWindowOpen()
{
    return gBackend && gBackend->WindowOpen();
}

void PresentFrame(std::span<const uint8_t> pixels, const FramePalette& palette)
{
    // A buffer shorter than one frame is dropped, as the back end would read past its end; a
    // longer one is cut to exactly one frame.
    if (!gBackend || pixels.size() < size_t(kFrameWidth) * kFrameHeight) return;
    gBackend->Present(pixels.first(size_t(kFrameWidth) * kFrameHeight), palette);
}

bool ShowFrameOverlay(FrameOverlay overlay)
{
    // The pixel count must match the picture size exactly. The sides are checked to be positive
    // first, so the casts to size_t cannot turn a negative one into a huge number.
    if (overlay.fWidth <= 0 || overlay.fHeight <= 0 || overlay.fPictureWidth <= 0 ||
        overlay.fPictureHeight <= 0 ||
        overlay.fArgb.size() != size_t(overlay.fPictureWidth) * size_t(overlay.fPictureHeight))
        return false;
    gOverlay = std::move(overlay);
    // Counts accepted overlays since the last StartBackend; clearing one does not lower it.
    ++gOverlayCount;
    if (gBackend) gBackend->OverlayChanged();
    return true;
}

void ClearFrameOverlay()
{
    if (!gOverlay) return;
    gOverlay.reset();
    if (gBackend) gBackend->OverlayChanged();
}

const FrameOverlay* CurrentFrameOverlay()
{
    // The pointer holds only while this overlay is shown: clearing it or starting a back end ends
    // its life, and showing another changes what it points to.
    return gOverlay ? &*gOverlay : nullptr;
}

int FrameOverlayCount()
{
    return gOverlayCount;
}

bool IsKeyDown(int vk)
{
    if (!ValidKey(vk)) return false;
    // ObserveInput never sets the left and right codes, so the handled state would always call
    // them up; the live state is used instead.
    if (vk >= VK_LSHIFT && vk <= VK_RMENU) return gKeyDown[vk]; // the messages name only the generic key
    return gKeyHandled[vk];
}

bool IsKeyDownNow(int vk)
{
    return ValidKey(vk) && gKeyDown[vk];
}

bool ReadWindowPixels(std::vector<uint32_t>& argb, int& width, int& height)
{
    return gBackend && gBackend->ReadPixels(argb, width, height);
}

void Beep()
{
    if (gBackend) gBackend->Beep();
}

namespace {
struct CursorImage {
    std::vector<uint32_t> fPixels;
    int fWidth = 0, fHeight = 0, fHotX = 0, fHotY = 0;
};
std::vector<CursorImage> gCursors; // handle n is entry n - 1
CursorHandle gCurrentCursor = 0;
constexpr int kMaxCursorSide = 256;
} // namespace

CursorHandle CreateColorCursor(std::span<const uint32_t> argb, int width, int height, int hotX, int hotY)
{
    // The limit on the sides also keeps their product small. Too few pixels give handle 0, which
    // stands for no image; extra ones are ignored.
    if (width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide ||
        argb.size() < size_t(width) * size_t(height))
        return 0;
    CursorImage image;
    image.fPixels.assign(argb.begin(), argb.begin() + ptrdiff_t(width) * height);
    image.fWidth = width;
    image.fHeight = height;
    // The hot spot is kept inside the image: with a width of 32, a hotX of 40 becomes 31.
    image.fHotX = std::clamp(hotX, 0, width - 1);
    image.fHotY = std::clamp(hotY, 0, height - 1);
    gCursors.push_back(std::move(image));
    // The handle is the new count, so the first cursor is 1. Cursors are never removed, which
    // keeps earlier handles valid.
    return CursorHandle(gCursors.size());
}

void SetWindowCursor(CursorHandle cursor)
{
    // An unknown handle is treated as 0, so the index below stays within the list.
    if (cursor > gCursors.size()) cursor = 0;
    gCurrentCursor = cursor;
    if (!gBackend) return;
    if (cursor == 0) {
        gBackend->ShowCursorImage({}, 0, 0, 0, 0);
        return;
    }
    const CursorImage& c = gCursors[cursor - 1];
    gBackend->ShowCursorImage(c.fPixels, c.fWidth, c.fHeight, c.fHotX, c.fHotY);
}

CursorHandle CurrentWindowCursor()
{
    return gCurrentCursor;
}

void ResetKeyState()
{
    gKeyDown.fill(false);
    gKeyHandled.fill(false);
}

uintptr_t MouseKeyFlags()
{
    // Built from the live state, because a message must carry the keys as they are when it is
    // posted.
    uintptr_t flags = 0;
    if (gKeyDown[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (gKeyDown[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (gKeyDown[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (gKeyDown[VK_SHIFT]) flags |= MK_SHIFT;
    if (gKeyDown[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

void PostKeyInput(int vk, bool down)
{
    if (!ValidKey(vk)) return;
    // Read before the state changes; afterwards a first press could not be told from a repeat.
    const bool wasDown = gKeyDown[vk];
    // The generic modifier codes stand for the left key when a back end reports them bare.
    if (vk == VK_SHIFT)
        SetKey(VK_LSHIFT, down);
    else if (vk == VK_CONTROL)
        SetKey(VK_LCONTROL, down);
    else if (vk == VK_MENU)
        SetKey(VK_LMENU, down);
    // For a bare VK_SHIFT the left key was set just above. Without that, UpdateModifiers would
    // find neither side down and clear the generic entry again.
    SetKey(vk, down);
    UpdateModifiers();
    // The window is told the generic modifier, as the host tells it.
    int reported = vk;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) reported = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) reported = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) reported = VK_MENU;
    // When Alt itself is released its state is already up, so the second test is what still makes
    // the message WM_SYSKEYUP.
    const bool alt = gKeyDown[VK_MENU] || reported == VK_MENU;
    uint32_t message = down ? WM_KEYDOWN : WM_KEYUP;
    if (alt || reported == VK_F10) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP; // Alt and F10
    const intptr_t lParam = !down ? kKeyUpLParam : wasDown ? kKeyRepeatLParam : kKeyDownLParam;
    PostMessage(kMainWindowId, message, static_cast<uintptr_t>(reported), lParam);
    // The host's key translation: keys that type a control character post it after the key, in every
    // back end alike (text keys come as text input instead).
    if (down && !gKeyDown[VK_MENU]) {
        // Posted after the key message, so the window sees WM_KEYDOWN and then WM_CHAR. A held key
        // posts the character again at each repeat.
        if (const uint32_t c = ControlCharFor(reported, gKeyDown[VK_CONTROL])) PostCharInput(c);
    }
}

void PostCharInput(uint32_t code)
{
    if (code == 0 || code > 0xFF) return;
    PostMessage(kMainWindowId, WM_CHAR, code, kKeyDownLParam);
}

void PostTextInput(std::string_view utf8)
{
    for (size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        at += Utf8CharacterAt(utf8, at, code);
        const int32_t byte = Cp1252ByteOf(code);
        // Control characters are left out, since PostKeyInput already posts them from the keys and
        // Enter would otherwise arrive twice. What has no place in code page 1252 is dropped; the
        // euro sign U+20AC goes through as 0x80.
        if (byte >= 0x20 && byte != 0x7F && IsCp1252Assigned(uint8_t(byte))) PostCharInput(uint32_t(byte));
    }
}

void PostMouseMove(int x, int y)
{
    PostMessage(kMainWindowId, WM_MOUSEMOVE, MouseKeyFlags(), MakeMouseLParam(x, y));
}

void PostMouseButton(int button, bool down, int x, int y)
{
    static constexpr int kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    if (button < 0 || button > 1) {
        // Its state is still kept, so the next mouse message carries MK_MBUTTON.
        if (button == 2) SetKey(VK_MBUTTON, down); // the game has no use for the middle button
        return;
    }
    // Must come before MouseKeyFlags below: a press then carries its own button flag and a release
    // does not, which ObserveInput relies on.
    SetKey(kButtonKeys[button], down);
    const uint32_t message =
        button == 0 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    PostMessage(kMainWindowId, message, MouseKeyFlags(), MakeMouseLParam(x, y));
}

void PostCloseRequest()
{
    PostMessage(kMainWindowId, WM_CLOSE);
}

} // namespace os
