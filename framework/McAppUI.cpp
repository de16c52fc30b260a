// Event handlers, idlers, commands, behaviours, the dialog behaviour and the framework application.
#include "framework/McAppUI.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/TControl.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "oslayer/Clock.h"
#include "oslayer/Window.h"
#include "platform/IncludeView.h"
#include "platform/PrivateMessages.h"
#include "platform/Toolbox.h"

const os::RuntimeClass TEventHandler::kRuntimeClass =
    os::DeclareClass<TEventHandler, TObject>("TEventHandler");
const os::RuntimeClass TEvent::kRuntimeClass = os::DeclareClass<TEvent, TObject>("TEvent");
const os::RuntimeClass TCommand::kRuntimeClass = os::DeclareClass<TCommand, TEvent>("TCommand");
const os::RuntimeClass TCommandHandler::kRuntimeClass =
    os::DeclareClass<TCommandHandler, TEventHandler>("TCommandHandler");
const os::RuntimeClass TApplication::kRuntimeClass =
    os::DeclareClass<TApplication, TCommandHandler>("TApplication");
const os::RuntimeClass TBehavior::kRuntimeClass = os::DeclareClass<TBehavior, TObject>("TBehavior");
const os::RuntimeClass TDialogBehavior::kRuntimeClass =
    os::DeclareClass<TDialogBehavior, TBehavior>("TDialogBehavior");
static const os::ClassRegistrar sRegisterTEventHandler(TEventHandler::kRuntimeClass);
static const os::ClassRegistrar sRegisterTEvent(TEvent::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCommand(TCommand::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCommandHandler(TCommandHandler::kRuntimeClass);
static const os::ClassRegistrar sRegisterTApplication(TApplication::kRuntimeClass);
static const os::ClassRegistrar sRegisterTBehavior(TBehavior::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDialogBehavior(TDialogBehavior::kRuntimeClass);

TApplication* gApplication = nullptr;

// ---- TEventHandler ----

void TEventHandler::Init(TEventHandler* nextHandler)
{
    fIdentifier = kNoIdentifier;
    fEnabled = 1;
    fShown = 1;
    fNextHandler = nextHandler;
}

void TEventHandler::PostEvent(TEvent* event)
{
    if (!event) return;
    if (event->fTarget) event->fTarget->HandleEvent(event->fNumber, event->fSource, event);
    event->Free();
}

void TEventHandler::PostCommand(TCommand* command)
{
    PostEvent(command);
}

int32_t TEventHandler::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    TEventHandler* next = GetNextHandler();
    return next ? next->HandleEvent(number, source, event) : 0;
}

int32_t TEventHandler::HandleEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Held while the event climbs from here: each handler on its way stays allocated until it returns.
    const HandlerHold hold(this);
    return DoEvent(number, source, event);
}

int32_t TEventHandler::DoCommand(int32_t number)
{
    TEventHandler* next = GetNextHandler();
    const HandlerHold hold(next);
    return next ? next->DoCommand(number) : 0;
}

int32_t TEventHandler::DoKeyEvent(KeyEventRec& key)
{
    return PassKey(GetNextHandler(), key);
}

int32_t PassKey(TEventHandler* handler, KeyEventRec& key)
{
    if (!handler) return 0;
    const HandlerHold hold(handler);
    return handler->DoKeyEvent(key);
}

bool TEventHandler::DoIdle(int32_t phase)
{
    (void)phase;
    return false;
}

void TEventHandler::FocusLost()
{
    HandleEvent(kEvtFocusLost, this, nullptr);
}

void TEventHandler::SendEvent26()
{
    HandleEvent(kEvtSelf26, this, nullptr);
}

void TEventHandler::SendEvent27()
{
    HandleEvent(kEvtSelf27, this, nullptr);
}

bool TEventHandler::IsTarget()
{
    return gApplication && gApplication->GetTarget() == this;
}

bool TEventHandler::BecomeTarget()
{
    if (IsTarget()) return true;
    if (!gApplication) return false;
    TEventHandler* current = gApplication->GetTarget();
    if (current && current->ResignTarget()) {
        gApplication->SetTarget(this);
        return true;
    }
    return false;
}

bool TEventHandler::ResignTarget()
{
    if (!gApplication) return false;
    TEventHandler* current = gApplication->GetTarget();
    if (current) {
        if (const int32_t code = current->WillingToResignTarget()) {
            current->HandleResignFailure(code);
            return false;
        }
        current->ResigningTarget();
    }
    gApplication->SetTarget(gApplication);
    return true;
}

TBehavior* TEventHandler::RemoveBehavior(TBehavior* behavior)
{
    TBehavior* held = fBehavior;
    if (behavior && behavior == fBehavior) {
        fBehavior = nullptr;
        behavior->SetOwner(nullptr);
    }
    return held;
}

void TEventHandler::AddBehavior(TBehavior* behavior)
{
    if (!behavior) return;
    fBehavior = behavior;
    behavior->SetOwner(this);
}

void TEventHandler::HandleIdle(int32_t phase)
{
    if (fIdleFrequency == kIdleNever || !IsEnabled()) return;
    const uint32_t now = TickCount();
    // The tick count wraps at 2^28: the elapsed time is measured modulo the wrap, so an idler keeps its
    // frequency across it instead of stalling for the whole range.
    if (phase == 1 && os::TicksBetween(fLastIdleTick, now) < fIdleFrequency) return;
    const bool again = DoIdle(phase);
    if (!again && phase == 1) fLastIdleTick = TickCount();
}

void TEventHandler::ReleaseHandlerState()
{
    if (gApplication && gApplication != this && gApplication->GetTarget() == this)
        gApplication->SetTarget(fNextHandler ? fNextHandler : gApplication);
    if (fBehavior) {
        TBehavior* behavior = fBehavior;
        fBehavior = nullptr;
        behavior->Free();
    }
}

void TEventHandler::Free()
{
    ReleaseHandlerState();
    delete this;
}

TObject* TEventHandler::Clone() const
{
    ReportAssertion("McAppUI");
    auto* copy = new TEventHandler();
    copy->fEnabled = fEnabled;
    copy->fShown = fShown;
    copy->fNextHandler = fNextHandler;
    copy->fIdentifier = fIdentifier;
    return copy;
}

// ---- Commands ----

void TCommand::Init(int32_t number, TEventHandler* target, int32_t a, int32_t b, int32_t c)
{
    (void)a, (void)b, (void)c;
    fValue = number;
    fNumber = number;
    fSource = nullptr;
    TEventHandler* handler = target ? target : gApplication;
    fTarget = handler;
    fPerformer = handler;
}

void TCommand::Perform()
{
    if (auto* performer = dynamic_cast<TCommandHandler*>(fPerformer)) {
        performer->PerformCommand(this);
        return;
    }
    // A command nobody performs would be lost for good: it is freed instead.
    Free();
}

void TCommandHandler::PerformCommand(TCommand* command)
{
    if (!command) return;
    command->DoIt();
    command->Free();
}

// ---- TApplication ----

TApplication::TApplication()
{
    gApplication = this;
    InstallFrameworkHostHooks();
}

TApplication::~TApplication()
{
    gMouseTracker.Cancel(); // a control still tracked at the end is let go
    if (gApplication == this) gApplication = nullptr;
    fIdlers.clear();
}

void TApplication::PostEvent(TEvent* event)
{
    if (!event) return;
    // Performed by the main frame once the message being handled now is done.
    os::PostMessage(os::kMainWindowId, kMsgPostedEvent, 0, reinterpret_cast<intptr_t>(event));
}

int32_t TApplication::DoCommand(int32_t number)
{
    uint32_t posted = 0;
    if (number == 1)
        posted = kCmdAppAbout;
    else if (number >= 10 && number <= 19)
        posted = kCmdFileNew;
    else if (number >= 20 && number <= 29 && number != 25) // 25 is passed on, as the game expects
        posted = kCmdFileOpen;
    else if (number == 30)
        posted = kCmdFileSave;
    else if (number == 31)
        posted = kCmdFileClose;
    else if (number == 32)
        posted = kCmdFileSaveAs;
    if (posted != 0) {
        os::PostMessage(os::kMainWindowId, os::WM_COMMAND, posted, 0);
        return 1;
    }
    if (number == 36) {
        os::PostMessage(os::kMainWindowId, os::WM_CLOSE);
        return 1;
    }
    return TCommandHandler::DoCommand(number);
}

bool TApplication::InstallIdler(TEventHandler* handler, bool install)
{
    if (install) {
        fIdlers.insert(fIdlers.begin(), handler);
        return true;
    }
    auto it = std::find(fIdlers.begin(), fIdlers.end(), handler);
    if (it == fIdlers.end()) return false;
    fIdlers.erase(it);
    return true;
}

void TApplication::Idle(int32_t phase)
{
    // A copy, each held for the pass: an idler may install or remove idlers while it runs, or free a view
    // that idles.
    const std::vector<TEventHandler*> idlers = fIdlers;
    std::vector<std::unique_ptr<HandlerHold>> holds;
    holds.reserve(idlers.size());
    for (TEventHandler* idler : idlers) holds.push_back(std::make_unique<HandlerHold>(idler));
    for (TEventHandler* idler : idlers)
        if (std::find(fIdlers.begin(), fIdlers.end(), idler) != fIdlers.end() && !idler->IsFreed())
            idler->HandleIdle(phase);
}

// ---- Behaviours ----

void TDialogBehavior::Init(bool modal, FourCC defaultButton, FourCC cancelButton)
{
    fIdentifier = MakeFourCC("dlog");
    fModal = modal ? 1 : 0;
    fDefaultButton = defaultButton;
    fCancelButton = cancelButton;
}

int32_t TDialogBehavior::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    (void)event;
    if (number == kEvtDismiss && source) Dismiss(source->fIdentifier, source->fIdentifier != fCancelButton);
    return 0;
}

void TDialogBehavior::Dismiss(FourCC identifier, bool accept)
{
    (void)accept;
    if (!fOwner) return;
    fDismissed = 1;
    fDismisser = identifier;
    // The owner's host ends its modal loop; the result is read back from the behaviour. A window posed
    // below the top one has no loop of its own running: ending the innermost would end another's.
    auto* window = dynamic_cast<TWindow*>(fOwner);
    const auto posed = std::find(gModalWindows.begin(), gModalWindows.end(), window);
    if (posed != gModalWindows.end() && posed != gModalWindows.begin()) return;
    if (os::ModalDepth() > 0) os::EndModalLoop(static_cast<int>(identifier));
}

void TDialogBehavior::PressButton(FourCC identifier, int32_t missingEvent)
{
    auto* window = dynamic_cast<TWindow*>(fOwner);
    if (!window || identifier == kNoIdentifier) return;
    TView* view = window->FindSubView(identifier);
    if (!view) {
        window->HandleEvent(missingEvent, window, nullptr);
        return;
    }
    if (!view->IsEnabled()) return; // a disabled button drops the key silently
    // The button itself is the source, as when it is clicked: a dismissing button then ends the modal
    // loop with its own identifier ('cncl' for Escape), not the window's.
    view->HandleEvent(view->GetEventNumber(), view, nullptr);
}

namespace {

bool ShownUpTheTree(const TView* view)
{
    for (const TView* v = view; v; v = v->fSuperView)
        if (!v->fShown) return false;
    return true;
}

void CollectWaysOut(TView* view, FourCC defaultButton, std::vector<TView*>& out)
{
    for (TView* sub : view->fSubViews) {
        if (!sub->fShown && !TakesClicksWhileHidden(sub)) continue;
        const bool dismisses = sub->GetEventNumber() == kEvtDismiss;
        if ((dismisses || (defaultButton != kNoIdentifier && sub->fIdentifier == defaultButton)) &&
            std::find(out.begin(), out.end(), sub) == out.end())
            out.push_back(sub);
        CollectWaysOut(sub, defaultButton, out);
    }
}

} // namespace

FourCC TDialogBehavior::EscapeButton() const
{
    if (fCancelButton != kNoIdentifier) return fCancelButton;
    // A window posed modally that names no cancel button: Escape leaves it by its one way out (a box with
    // only an OK), or by its Cancel where it has one besides other buttons. Escape in a window with several
    // ways out and no Cancel does nothing, as a guess could order what the person did not ask for.
    auto* window = dynamic_cast<TWindow*>(fOwner);
    if (!window || std::find(gModalWindows.begin(), gModalWindows.end(), window) == gModalWindows.end())
        return kNoIdentifier;
    std::vector<TView*> ways;
    CollectWaysOut(window, fDefaultButton, ways);
    // A button drawn only while pressed (the picture shows it) is a way out though hidden.
    std::erase_if(ways, [](const TView* view) {
        return !view->IsEnabled() || !ShownUpTheTree(view->fSuperView) ||
               (!view->fShown && !TakesClicksWhileHidden(view));
    });
    if (ways.size() == 1) return ways.front()->fIdentifier;
    for (const TView* way : ways)
        if (way->fIdentifier == MakeFourCC("cncl") || way->fIdentifier == MakeFourCC("canc"))
            return way->fIdentifier;
    return kNoIdentifier;
}

void TDialogBehavior::DoKeyEvent(KeyEventRec& key)
{
    auto* window = dynamic_cast<TWindow*>(fOwner);
    if (!window || !window->IsEnabled()) return;
    if (key.fCode == 3 || key.fCode == 13)
        PressButton(fDefaultButton, kEvtNoDefaultButton);
    else if (key.fCode == 27)
        PressButton(EscapeButton(), kEvtNoCancelButton);
}

void TDialogBehavior::DoCommandKey(KeyEventRec& key)
{
    if (key.fCode == 46) PressButton(EscapeButton(), kEvtNoCancelButton);
}

void TDialogBehavior::RunModal()
{
    auto* window = dynamic_cast<TWindow*>(fOwner);
    if (!window) return;
    const uint8_t wasOn = gIncludeView ? gIncludeView->SetInputEnabled(0) : 0;
    // The bar told of the screen under the window, which takes no input now: it tells the window's controls
    // under the pointer from here on, and the screen's again once the window is gone.
    if (gInfoBar) gInfoBar->ClearText();
    window->Open();
    if (CHostWindow* host = window->GetHostWindow()) {
        host->EnableWindow(true);
        // The window that takes every input stands in front of all, floating windows that stay on top too.
        host->SetStayOnTop(true);
        host->BringToTop();
    }
    fDismissed = 0;
    fDismisser = kNoIdentifier;
    os::RunModalLoop(FrameworkIdleFunc());
    if (gIncludeView && wasOn) gIncludeView->SetInputEnabled(1);
}

// ---- The loop's idle work ----

bool FrameworkOnIdle(int32_t count)
{
    if (!gApplication) return true;
    if (count == 0) gApplication->Idle(0);
    gApplication->Idle(1);
    return true;
}

os::IdleFunc FrameworkIdleFunc()
{
    struct Period {
        uint64_t fTaken = ~uint64_t(0);
        int32_t fCount = 0;
    };
    auto period = std::make_shared<Period>();
    return [period]() -> int32_t {
        // A new idle period starts whenever messages were handled since the last call.
        const uint64_t taken = os::TakenMessageCount();
        if (taken != period->fTaken) {
            period->fTaken = taken;
            period->fCount = 0;
        }
        const bool hooked = static_cast<bool>(GetFrameworkHooks().fIdle);
        if (hooked)
            GetFrameworkHooks().fIdle(period->fCount++);
        else
            FrameworkOnIdle(period->fCount++);
        if (!gApplication) return os::kIdleWait;
        // Sleep until the next idler is due, a tick at least, instead of polling without pause.
        const uint32_t now = TickCount();
        int32_t soonest = -1;
        for (TEventHandler* idler : gApplication->fIdlers) {
            if (idler->GetIdleFrequency() == kIdleNever || !idler->IsEnabled()) continue;
            int32_t left = idler->GetIdleFrequency() - os::TicksBetween(idler->fLastIdleTick, now);
            if (left < 1) left = 1;
            if (soonest < 0 || left < soonest) soonest = left;
        }
        return soonest < 0 ? os::kIdleWait : soonest * 16;
    };
}

int32_t PumpOneMessage()
{
    switch (os::PumpOne(FrameworkIdleFunc())) {
    case os::PumpResult::kHandled:
        return 1;
    case os::PumpResult::kQuit:
        return os::QuitCode();
    case os::PumpResult::kNothingLeft:
    default:
        return 0;
    }
}

namespace {
std::function<void()> gRestoreWaitCursor;
} // namespace

void SetRestoreWaitCursorHook(std::function<void()> hook)
{
    gRestoreWaitCursor = std::move(hook);
}

void RestoreWaitCursorIfBusy()
{
    if (gRestoreWaitCursor) gRestoreWaitCursor();
}

bool IsGameInputSuspended()
{
    return IsGameViewInputSuspended();
}
