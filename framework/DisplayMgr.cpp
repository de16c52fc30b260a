// The display manager, the main game window's shortcuts, the dialog window and the world peeker.
#include "framework/DisplayMgr.h"

#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/WindowKeys.h"
#include "platform/IncludeView.h"
#include "platform/TObject.h"

#include <algorithm>

// Chooses a main view template by the size of the main device, keeps one off-screen world shared
// through gScreenWorld, and turns keys and presses in the game window into calls on installed
// hooks. Init needs gViewFactory to be set beforehand; it builds the view and then the world,
// which CopyMainWindowToWorld later fills from the view's 'main' subview. A peeker copies
// whichever world it is given to the screen port. The hooks are tested before use, so a shortcut
// with no hook behind it does nothing in the game.
const os::RuntimeClass TDisplayMgr::kRuntimeClass = os::DeclareClass<TDisplayMgr, TObject>("TDisplayMgr");
const os::RuntimeClass TGameWindow::kRuntimeClass = os::DeclareClass<TGameWindow, TWindow>("TGameWindow");
const os::RuntimeClass TDlgWindow::kRuntimeClass = os::DeclareClass<TDlgWindow, TWindow>("TDlgWindow");
const os::RuntimeClass TGWorldPeeker::kRuntimeClass = os::DeclareClass<TGWorldPeeker, TView>("TGWorldPeeker");
static const os::ClassRegistrar sRegisterTDisplayMgr(TDisplayMgr::kRuntimeClass);
static const os::ClassRegistrar sRegisterTGameWindow(TGameWindow::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDlgWindow(TDlgWindow::kRuntimeClass);
static const os::ClassRegistrar sRegisterTGWorldPeeker(TGWorldPeeker::kRuntimeClass);

TDisplayMgr* gDisplayMgr = nullptr;
GWorldPtr gScreenWorld = nullptr;

namespace {

// Built on first use, so hooks can be installed at any point of start-up, whatever the order of
// static initialisers.
GameWindowHooks& GameHooks()
{
    static GameWindowHooks hooks;
    return hooks;
}

Rect MainDeviceBounds()
{
    GDeviceHandle device = GetMainDevice();
    if (device && *device) return (*device)->fBounds;
    return Rect{0, 0, 640, 480};
}

int32_t CurrentScreen()
{
    return gViewMgr ? gViewMgr->fCurrentScreen : 0;
}

void ClickSound()
{
    if (GameHooks().fPlaySound) GameHooks().fPlaySound(7000);
}

} // namespace

// Replaces the whole set: a hook left empty here ends up empty, even if the previous set had it.
void InstallGameWindowHooks(GameWindowHooks hooks)
{
    GameHooks() = std::move(hooks);
}

// ---- The display manager ----

TDisplayMgr::~TDisplayMgr()
{
    DisposeWorld(&gScreenWorld);
    if (fMainView) {
        TView* main = fMainView;
        // Cleared before Free, so TGameWindow::Free finds no match and nothing it runs can reach a
        // dying view through the manager.
        fMainView = nullptr;
        main->Free();
    }
    if (gDisplayMgr == this) gDisplayMgr = nullptr;
}

void TDisplayMgr::Init()
{
    fModeFlag = 0;
    const Rect bounds = MainDeviceBounds();
    // One side over the limit is enough: 800 x 480 takes the large template, exactly 640 x 480 the
    // small one.
    fMainViewTemplate = (bounds.right - bounds.left > 640 || bounds.bottom - bounds.top > 480)
                            ? kMainViewTemplateLarge
                            : kMainViewTemplateSmall;
    fMainView = gViewFactory ? gViewFactory->MakeView(fMainViewTemplate, 0) : nullptr;
    if (!fMainView) ReportNilPointer("UDisplayMgr");
    // Must come before GetScreenWorld, because NewWorld hands fDevice to NewGWorld.
    fDevice = FindGDevice(128);
    GetScreenWorld();
}

int16_t TDisplayMgr::NewWorld(GWorldPtr* world, int16_t depth, const Rect& bounds)
{
    NewGWorld(world, depth, bounds, fDevice);
    return 0;
}

GWorldPtr TDisplayMgr::GetScreenWorld()
{
    // Made only while there is none, so repeated calls share one world. It spans 704 by 608, as
    // 640 + 64 and 544 + 64, with the point (0, 0) lying 64 in from its corner.
    if (!gScreenWorld) NewWorld(&gScreenWorld, 8, Rect{-64, -64, 640, 544});
    return gScreenWorld;
}

void TDisplayMgr::DisposeWorld(GWorldPtr* world)
{
    if (!world || !*world) return;
    DisposeGWorld(*world);
    *world = nullptr;
}

// The screen number only labels the copy; what gets drawn is whatever 'main' holds now, so call
// this while that screen is up.
void TDisplayMgr::CopyMainWindowToWorld(int16_t screen)
{
    if (!gScreenWorld) return;
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    // SetGWorld redirects all later drawing, so the current port and device are kept here and put
    // back on both paths below.
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(gScreenWorld, nullptr);
    PixMapHandle pixels = GetGWorldPixMap(gScreenWorld);
    LockPixels(pixels);
    TView* picture = fMainView ? fMainView->FindSubView(MakeFourCC("main")) : nullptr;
    if (!picture) {
        ReportNilPointer("UDisplayMgr");
    } else {
        picture->SetDrawingOrigin();
        picture->Draw(picture->GetExtent());
    }
    UnlockPixels(pixels);
    SetGWorld(keptWorld, keptDevice);
    fCopiedScreen = screen;
}

void TDisplayMgr::ShowMessage(const std::string& text, int32_t option)
{
    (void)option;
    if (gViewMgr) gViewMgr->ShowMessage(text, MessagePictureSpec{});
}

std::array<uint8_t, 3> TDisplayMgr::SetColorTriple(uint8_t a, uint8_t b, uint8_t c)
{
    fColorTriple = {a, b, c};
    SetColorTripleNoOp(a, b, c);
    return fColorTriple;
}

void TDisplayMgr::CloseFloatingWindows()
{
    // Newest first, over a snapshot: closing frees windows.
    const std::vector<TWindow*> windows = gWindowList;
    for (TWindow* window : windows) {
        // Closing one window may have freed others in the snapshot, so the address is looked up in
        // the live list before it is dereferenced.
        if (std::find(gWindowList.begin(), gWindowList.end(), window) == gWindowList.end()) continue;
        if (!window->IsVisible() || window->fUserValue != 99) continue;
        // A window in the modal list may still have its loop running, so it is dismissed as if by
        // 'okok' instead of being freed under that loop.
        if (std::find(gModalWindows.begin(), gModalWindows.end(), window) != gModalWindows.end())
            window->Dismiss(MakeFourCC("okok"), true);
        else
            window->CloseAndFree();
    }
}

// ---- The main game window ----

void TGameWindow::Free()
{
    // Done before the base call, which ends this object; otherwise the manager's destructor would
    // free the window a second time.
    if (gDisplayMgr && gDisplayMgr->fMainView == this) gDisplayMgr->fMainView = nullptr;
    TWindow::Free();
}

void TGameWindow::FitToScreen()
{
    if (!gDisplayMgr || gDisplayMgr->fMainViewTemplate != kMainViewTemplateSmall) return;
    SetFrame(MainDeviceBounds(), true);
}

void TGameWindow::Open()
{
    if (!IsVisible()) FitToScreen();
    TWindow::Open();
}

bool TGameWindow::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // As a key: the click ends the run and orders nothing. The screen under the pointer is whichever one the
    // turn passed through at that instant, and the turn still plays on to where it next waits for the
    // person; a button acted on now (the flag's menu, its Save) would act on a turn half played.
    const GameWindowHooks& hooks = GameHooks();
    // Asking the hook is what ends the run, so it is not asked while input is suspended. The flag
    // is set anew on each press, so one left over from a press whose release never arrived cannot
    // swallow a later release.
    fPressEndedRunOff = !IsGameInputSuspended() && hooks.fEndRunOff && hooks.fEndRunOff();
    if (fPressEndedRunOff) return true;
    return TWindow::HandleMouseDown(where, event, b, c);
}

bool TGameWindow::HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    if (fPressEndedRunOff) {
        fPressEndedRunOff = false;
        return true;
    }
    return TWindow::HandleMouseUp(where, event, b, c);
}

int32_t TGameWindow::DoKeyEvent(KeyEventRec& key)
{
    TView* main = FindSubView(MakeFourCC("main"));
    // PassKey may send the key up the handler chain and back to this window; the mark makes that
    // second visit return 0 instead of going round again.
    if (!main || key.fMark == kKeyHandledMark || IsGameInputSuspended()) return 0;
    key.fMark = kKeyHandledMark;
    const int32_t code = key.fCode;
    const int32_t screen = CurrentScreen();
    const GameWindowHooks& hooks = GameHooks();
    // A key pressed while turns are run off ends the run and does nothing else: the turn goes on to where
    // it next waits for the person, with no count of turns left behind for a later turn's end to run on.
    // A screen opened by the key would have stopped the run halfway and kept its count.
    const bool modifier =
        code == os::VK_SHIFT || code == os::VK_CONTROL || code == os::VK_MENU || code == os::VK_CAPITAL;
    // A modifier skips the hook altogether, so pressing Shift alone leaves the run going.
    if (!modifier && hooks.fEndRunOff && hooks.fEndRunOff()) return 1;
    if (code == 'h' || code == 'H') {
        const bool help = hooks.fHasHelp && hooks.fHasHelp();
        if (main->FindSubView(MakeFourCC("quer")) && help) {
            ClickSound();
            if (screen == kScreenMainMap) {
                if (hooks.fShowQueryFloater) hooks.fShowQueryFloater();
            } else if (hooks.fShowScreenHelp) {
                hooks.fShowScreenHelp();
            }
        }
        return 1;
    }
    // Escape is the front floating window's own when Escape closes it (a building's window): the screen
    // under it stays.
    if (code == 27 && FrontWindowClosingOnEscape()) return 1;
    // The first match wins: an 'end ' control off the main map, then a playing movie, then the
    // main view.
    if (code == 3 || code == 13 || code == 27 || code == 32) {
        if (screen != kScreenMainMap && main->FindSubView(MakeFourCC("end "))) {
            ClickSound();
            const int32_t phase = hooks.fRunningPhase ? hooks.fRunningPhase() : -1;
            if (phase != 17) {
                if (hooks.fPostStep) hooks.fPostStep();
            } else {
                // Each press in this phase grants one technology and shows its page. With two
                // left, two presses show pages and the third gets -1 and posts the step.
                const int32_t tech = hooks.fGrantNextTech ? hooks.fGrantNextTech() : -1;
                if (tech == -1) {
                    if (hooks.fPostStep) hooks.fPostStep();
                } else if (hooks.fShowTechPage) {
                    hooks.fShowTechPage(tech);
                }
            }
        } else if (gViewMgr && gViewMgr->fMoviePlaying) {
            if (gViewMgr->fMovieView && hooks.fStopMovie) hooks.fStopMovie();
        } else {
            PassKey(main, key);
        }
        return 1;
    }
    if (code >= '1' && code <= '5' && hooks.fHasGame && hooks.fHasGame()) {
        const int32_t phase = hooks.fRunningPhase ? hooks.fRunningPhase() : -1;
        const bool optional = phase == 103 || phase == 104 || phase == 105 || phase == 106 || phase == 109;
        if (optional || screen == kScreenMainMap) {
            struct Shortcut {
                int32_t fPhase;
                int32_t fIgnored1, fIgnored2;
            };
            // Rows are in key order and must cover '1' to '5'. Key '3' gives index 2, so it
            // requests phase 103, unless either trade screen is already up; the key is taken even
            // then.
            static const Shortcut kShortcuts[] = {{105, kScreenTransport, kScreenTransport},
                                                  {106, kScreenCity, kScreenCity},
                                                  {103, kScreenTrade, kScreenTrade2},
                                                  {104, kScreenDiplomacy, kScreenDiplomacy},
                                                  {109, kScreenTechnology, kScreenTechnology}};
            const Shortcut& s = kShortcuts[code - '1'];
            if (screen != s.fIgnored1 && screen != s.fIgnored2) {
                ClickSound();
                if (hooks.fRequestScreen) hooks.fRequestScreen(s.fPhase);
            }
            return 1;
        }
    }
    // The main view's answer is dropped: the key counts as handled either way.
    PassKey(main, key);
    return 1;
}

// ---- The world peeker ----

void TGWorldPeeker::Draw(const Rect& rect)
{
    if (!fWorld) return;
    PenNormal();
    // One rectangle serves as source and destination, so nothing is scaled and the view shows the
    // world's pixels at the same coordinates. Clear fWorld before its world is disposed, as
    // DisposeWorld nulls only the pointer it is given.
    CopyBits(fWorld->fPortBits, gScreenPort.fPortBits, rect, rect, kSrcCopyMode, nullptr);
}
