// The main frame: its messages, the phase pump and the background colour.
#include "platform/MainFrm.h"

#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/PrivateMessages.h"
#include "platform/ResourceMgr.h"
#include "platform/ViewHost.h"

CMainFrame* gMainFrame = nullptr;

namespace {

MainFrameHooks gHooks;
std::function<bool()> gHoldsSteps;
const void* gBusyStep = nullptr;
bool gWaitCursor = false;
int32_t gWaitCursorShows = 0;
int32_t gWaitCursorHolds = 0; // BeginWaitCursor calls not yet ended

void ShowWaitCursor()
{
    gWaitCursor = true;
    ++gWaitCursorShows;
}

} // namespace

void SetMainFrameHooks(MainFrameHooks hooks)
{
    gHooks = std::move(hooks);
}

MainFrameHooks& GetMainFrameHooks()
{
    return gHooks;
}

const void* BusyStepMarker()
{
    return gBusyStep;
}

void SetStepHoldHook(std::function<bool()> holds)
{
    gHoldsSteps = std::move(holds);
}

bool WaitCursorShown()
{
    return gWaitCursor || gWaitCursorHolds > 0;
}

void BeginWaitCursor()
{
    ++gWaitCursorHolds;
    ++gWaitCursorShows;
}

void EndWaitCursor()
{
    if (gWaitCursorHolds > 0) --gWaitCursorHolds;
}

int32_t WaitCursorShowCount()
{
    return gWaitCursorShows;
}

void RestoreWaitCursorIfStepBusy()
{
    if (gBusyStep) ShowWaitCursor();
}

bool TranslateFrameAccelerator(int32_t key, int32_t modifiers)
{
    struct Accelerator {
        int32_t fKey;
        int32_t fModifiers;
        uint32_t fCommand;
    };
    // The accelerator table's two, then the keys the developer menu shows beside its commands (the menu
    // itself is never shown), and two of our own for the commands the menu gives no key.
    static constexpr Accelerator kAccelerators[] = {
        {'T', kModCtrl | kModAlt | kModShift, kCmdRunOffTurns},
        {os::VK_INSERT, kModCtrl, kCmdEditCopy},
        {'P', kModCtrl, kCmdStartNextPhase},
        {'C', kModCtrl, kCmdDevConductDiplomacy},
        {'W', kModCtrl, kCmdDevWarpToScreen},
        {'G', kModCtrl, kCmdDevSwitchPowers},
        {'B', kModCtrl, kCmdDevBequeathGoodies},
        {'1', kModCtrl | kModShift, kCmdDevTestSomething},
        {'D', kModCtrl, kCmdDevDumpViews},
        {'R', kModCtrl, kCmdDevRefresh},
        {'P', kModCtrl | kModAlt | kModShift, kCmdDevPeekAtPicture},
        {'M', kModCtrl | kModAlt | kModShift, kCmdDevMissionSnooper},
        {'E', kModCtrl | kModAlt | kModShift, kCmdDevMapEditor},
    };
    const int32_t held = modifiers & (kModCtrl | kModAlt | kModShift);
    for (const Accelerator& a : kAccelerators) {
        if (a.fKey != key || a.fModifiers != held) continue;
        os::PostMessage(os::kMainWindowId, os::WM_COMMAND, a.fCommand);
        return true;
    }
    return false;
}

CMainFrame::CMainFrame()
{
    gMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    os::SetMessageHandler(os::kMainWindowId, {});
    os::SetModalLoopsEndedObserver({});
    if (gMainFrame == this) gMainFrame = nullptr;
}

void CMainFrame::Create()
{
    os::SetMessageHandler(os::kMainWindowId, [this](const os::Message& m) { return WindowProc(m); });
    os::SetModalLoopsEndedObserver([this] { ReleaseHeldSteps(); });
    // The frame realises the game palette as it is created; the drawing layer shows every frame through it.
    if (gResourceMgr) fPalette = gResourceMgr->GetPalette();
}

intptr_t CMainFrame::WindowProc(const os::Message& m)
{
    switch (m.fMessage) {
    case os::WM_COMMAND: {
        const uint32_t command = uint32_t(m.fWParam & 0xFFFF);
        if (command != kCmdNextPhase && gHooks.fTakesCommand && !gHooks.fTakesCommand(command)) return 0;
        if (command == kCmdNextPhase || command == kCmdStartNextPhase) {
            OnNextPhase(command == kCmdNextPhase ? uintptr_t(m.fLParam) : 0);
            return 0;
        }
        fCommands.push_back(command);
        if (gHooks.fCommand) gHooks.fCommand(command);
        return 0;
    }
    case kMsgFrameNextPhase:
        OnNextPhase();
        return 0;
    case kMsgPostedEvent:
        if (auto& perform = GetFrameworkHooks().fPerformPosted) perform(m.fLParam);
        return 0;
    case kMsgShowScreen:
        if (gHooks.fShowScreen) gHooks.fShowScreen(int32_t(int16_t(uint16_t(m.fWParam & 0xFFFF))));
        return 0;
    default:
        return os::DefaultMessageHandling(m);
    }
}

namespace {
// Every step the turn engine asks for is numbered; those up to sForgottenSteps were asked for by a game that
// has been replaced.
uintptr_t sStepsPosted = 0;
uintptr_t sForgottenSteps = 0;
void PostStepTicket(uintptr_t ticket)
{
    os::PostMessage(os::kMainWindowId, os::WM_COMMAND, kCmdNextPhase, intptr_t(ticket));
}

// A step posted and not yet taken that will run (not one of a game replaced).
bool StepPosted()
{
    return os::AnyPosted([](const os::Message& m) {
        if (m.fTarget != os::kMainWindowId) return false;
        if (m.fMessage == kMsgFrameNextPhase) return true;
        if (m.fMessage != os::WM_COMMAND) return false;
        const uint32_t command = uint32_t(m.fWParam & 0xFFFF);
        const uintptr_t ticket = uintptr_t(m.fLParam);
        return command == kCmdStartNextPhase ||
               (command == kCmdNextPhase && (ticket == 0 || ticket > sForgottenSteps));
    });
}
} // namespace

void CMainFrame::OnNextPhase(uintptr_t ticket)
{
    if (ticket != 0 && ticket <= sForgottenSteps) return;
    if (gBusyStep) {
        // A modal loop inside the running step delivered this one; running it here would start a step
        // inside a step, with the first one's state half changed. It runs when the first returns.
        ++fDeferredSteps;
        return;
    }
    if (os::ModalDepth() > 0 && gHoldsSteps && gHoldsSteps()) {
        // The loop of a window the person has posed (no step posed it) delivered this one: the turn waits
        // until the window is gone, as it waits for the person anywhere else.
        if (fHeldSteps.empty()) fStepsPostedAtHold = sStepsPosted;
        fHeldSteps.push_back(ticket);
        return;
    }
    static const int kMarker = 0;
    for (;;) {
        ShowWaitCursor();
        gBusyStep = &kMarker;
        if (gHooks.fStep) gHooks.fStep();
        gBusyStep = nullptr;
        gWaitCursor = false;
        if (fDeferredSteps == 0) break;
        --fDeferredSteps;
    }
}

COLORREF CMainFrame::SetBackgroundColor(COLORREF colour)
{
    const COLORREF previous = fBackgroundColor;
    if (colour != previous) fBackgroundColor = colour;
    return previous;
}

void CMainFrame::EnterGameMode(int32_t width, int32_t height)
{
    (void)width;
    (void)height; // the frame is always 640 x 480; the window scales it
    // The window stays as the display mode chosen at start-up made it: a person who asked for a window
    // ("No" to the full-screen question, or /S) keeps one.
    fGameMode = true;
}

void CMainFrame::ReleaseHeldSteps()
{
    if (fHeldSteps.empty() || os::ModalDepth() > 0) return;
    std::vector<uintptr_t> held;
    held.swap(fHeldSteps);
    // Asked for anew since the first was held (see the declaration): only the steps asked for since run.
    const bool askedAnew = sStepsPosted > fStepsPostedAtHold;
    for (const uintptr_t ticket : held)
        if (!askedAnew || ticket > fStepsPostedAtHold) PostStepTicket(ticket);
}

void PostNextPhase()
{
    PostStepTicket(++sStepsPosted);
}

bool StepUnderWay()
{
    return gBusyStep || StepPosted() || (gMainFrame && gMainFrame->StepsUnderWay());
}

void ForgetPostedSteps()
{
    sForgottenSteps = sStepsPosted;
    if (gMainFrame) gMainFrame->ForgetDeferredSteps();
}

void PostShowScreen(int32_t screen)
{
    os::PostMessage(os::kMainWindowId, kMsgShowScreen, uintptr_t(uint16_t(screen)));
}

void PostCloseMainWindow()
{
    os::PostMessage(os::kMainWindowId, os::WM_CLOSE);
}
