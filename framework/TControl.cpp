// Controls and the mouse tracker.
#include "framework/TControl.h"

#include "framework/TWindow.h"
#include "oslayer/WindowSurface.h"

// Lights a control on a press, follows the pointer while the button is down and sends the
// control's event number on a release inside. A press reaches TControl::DoMouseDown, which hands
// the control to the one gMouseTracker; the tracker calls back TrackMouse with phase 0 for the
// press, 1 for a move or timer tick and 2 for the release. The tracker keeps a bare pointer, so a
// control has to be forgotten when it is freed or deleted. InstallFrameworkHostHooks must have run
// before moves, ticks and releases can arrive through the hooks.
const os::RuntimeClass TControl::kRuntimeClass = os::DeclareClass<TControl, TView>("TControl");
const os::RuntimeClass TCtlMgr::kRuntimeClass = os::DeclareClass<TCtlMgr, TControl>("TCtlMgr");
const os::RuntimeClass TButton::kRuntimeClass = os::DeclareClass<TButton, TCtlMgr>("TButton");
const os::RuntimeClass TRadio::kRuntimeClass = os::DeclareClass<TRadio, TCtlMgr>("TRadio");
// Statics in one source file are constructed in order, so the class records above exist before the
// registrars receive them.
static const os::ClassRegistrar sRegisterTControl(TControl::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCtlMgr(TCtlMgr::kRuntimeClass);
static const os::ClassRegistrar sRegisterTButton(TButton::kRuntimeClass);
static const os::ClassRegistrar sRegisterTRadio(TRadio::kRuntimeClass);

TMouseTracker gMouseTracker;

TCtlMgr::TCtlMgr()
{
    ReportAssertion("McAppUI");
}

TButton::TButton()
{
    ReportAssertion("McAppUI");
}

TRadio::TRadio()
{
    ReportAssertion("McAppUI");
}

TControl::~TControl()
{
    // Covers a control deleted without Free; after Free the tracker no longer names it and the
    // call does nothing.
    gMouseTracker.Forget(this);
}

void TControl::Free()
{
    // Must come before TView::Free, after which the control may be gone.
    gMouseTracker.Forget(this);
    TView::Free();
}

TObject* TControl::Clone() const
{
    ReportAssertion("McAppUI");
    return nullptr;
}

bool TControl::DoHiliteEvent(int32_t number)
{
    switch (number) {
    case kEvtHiliteOn:
        SetHilite(true, true);
        return true;
    case kEvtHiliteOff:
        SetHilite(false, true);
        return true;
    case kEvtHiliteToggle:
        SetHilite(fHilite == 0, true);
        return true;
    default:
        return false;
    }
}

int32_t TControl::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Hilite events end here with 0 and never reach TView::DoEvent.
    if (DoHiliteEvent(number)) return 0;
    return TView::DoEvent(number, source, event);
}

void TControl::SetHilite(bool on, bool redraw)
{
    // Tracking sets the same state again on each tick and move; returning here spares those steps
    // a redraw.
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    if (redraw) ForceRedraw();
}

void TControl::SetTextStyle(const TextStyleRec& style, bool redraw)
{
    fTextStyle = style;
    if (redraw) Redraw(nullptr);
}

void TControl::SetTextColor(COLORREF color, bool redraw)
{
    fTextStyle.fColor = color;
    if (redraw) Redraw(nullptr);
}

Rect TControl::GetInsetExtent() const
{
    // The inset holds margins, not corners: a 100 by 40 control with margins 5, 3, 5, 3 gives the
    // rectangle 5, 3, 95, 37.
    return Rect{fInset.left, fInset.top, fSize.h - fInset.right, fSize.v - fInset.bottom};
}

bool TControl::ContainsPoint(Point p)
{
    // Right and bottom edges lie outside: a width of 100 takes 0 to 99.
    if (p.h >= 0 && p.v >= 0 && p.h < fSize.h && p.v < fSize.v) return true;
    const Rect& label = fLabelExtent;
    return label.right > label.left && p.h >= label.left && p.v >= label.top && p.h < label.right &&
           p.v < label.bottom;
}

void TControl::TakeLabel(const TView& label)
{
    // A control at 50, 20 with a 60 by 12 label at 80, 22 gets the label extent 30, 2, 90, 14.
    // This is a snapshot, so moving either view afterwards calls for another TakeLabel.
    const Point at{label.fLocation.h - fLocation.h, label.fLocation.v - fLocation.v};
    fLabelExtent = Rect{at.h, at.v, at.h + label.fSize.h, at.v + label.fSize.v};
}

void TControl::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    gMouseTracker.Begin(where, this);
}

void TControl::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    const bool checkBox = fEventNumber == kEvtCheckBox;
    switch (phase) {
    case 0:
        // Saved before the next line lights the control and overwrites the state.
        fHiliteAtPress = fHilite;
        SetHilite(true, true);
        break;
    case 1:
        // A check box dragged out shows the state it had, not an unchecked look.
        SetHilite(ContainsPoint(current) || (checkBox && fHiliteAtPress), true);
        break;
    case 2:
        if (ContainsPoint(current)) {
            // The first event sets the final hilite: a check box toggles the state it had before the press
            // (the press itself lit it), a radio control stays on, every other control goes off; then the
            // control's own number climbs the chain.
            if (checkBox) fHilite = fHiliteAtPress;
            // A check box that was 1 is put back to 1 and toggled to 0; one that was 0, lit to 1
            // by the press, goes back to 0 and toggles to 1.
            const int32_t hilite = checkBox                          ? kEvtHiliteToggle
                                   : fEventNumber == kEvtRadioSelect ? kEvtHiliteOn
                                                                     : kEvtHiliteOff;
            HandleEvent(hilite, this, nullptr);
            // Handlers may free the control here; the hold taken in End keeps only its memory, so
            // nothing after this call should use the control.
            HandleEvent(fEventNumber, this, nullptr);
        } else if (checkBox) {
            SetHilite(fHiliteAtPress != 0, true); // released outside: unchanged
        }
        break;
    default:
        break;
    }
}

// ---- The mouse tracker ----

void TMouseTracker::Begin(Point where, TControl* control)
{
    if (!control) return;
    fControl = control;
    // With the capture, moves and the release still arrive when the pointer has left the window.
    if (control->fHostWindow) control->fHostWindow->SetCapture();
    fAnchor = fPrevious = fCurrent = where;
    control->TrackMouse(0, *this, fPrevious, fCurrent, true);
    // Compares pointers only, since the press may have freed the control; the lines below read its
    // members and must stay after this check.
    if (fControl != control) return; // the press itself ended the tracking
    // A timer whose host went away with its surface no longer runs: start one again.
    if (fTimerId != 0 && !os::SurfaceExists(fTimerSurface)) fTimerId = 0;
    // A timer still running from before is used again, not started twice.
    if (fTimerId == 0 && control->fHostWindow && control->fHostWindow->HasHandle()) {
        control->fHostWindow->SetTimer(kTrackingTimerId, kTrackingTimerMs);
        fTimerId = kTrackingTimerId;
        fTimerSurface = control->fHostWindow->Surface();
    }
}

void TMouseTracker::TimerStep()
{
    if (!fControl) return;
    // A tick brings no new point, so previous and current are equal and the control gets a step
    // even while the mouse rests.
    fPrevious = fCurrent;
    const HandlerHold hold(fControl);
    fControl->TrackMouse(1, *this, fPrevious, fCurrent, true);
}

void TMouseTracker::Continue(uint32_t flags, int32_t x, int32_t y)
{
    if (!fControl) return;
    const Point p = fControl->WindowToLocalPoint(Point{x, y});
    fPrevious = fCurrent;
    // With bit 0x20 set the new point is ignored, and the step reports the old one as both
    // previous and current.
    if (!(flags & 0x20)) fCurrent = p;
    const HandlerHold hold(fControl);
    fControl->TrackMouse(1, *this, fPrevious, fCurrent, true);
}

void TMouseTracker::End(uint32_t flags, int32_t x, int32_t y)
{
    (void)flags;
    if (!fControl) return;
    if (fTimerId != 0) {
        // Stopped on the recorded surface, the one it was started on, whatever host the control
        // has now.
        os::KillTimer(fTimerSurface, fTimerId);
        fTimerId = 0;
        fTimerSurface = 0;
    }
    // Given up before the event goes out, so a window the event opens does not run with the mouse
    // still captured.
    os::ReleaseSurfaceCapture();
    TControl* control = fControl;
    const Point p = control->WindowToLocalPoint(Point{x, y});
    fPrevious = fCurrent;
    fCurrent = p;
    // Forgotten before the release runs, and held while it runs: the event it sends may free the control.
    fControl = nullptr;
    const HandlerHold hold(control);
    control->TrackMouse(2, *this, fPrevious, fCurrent, true);
}

// Drops the control without a phase 2: no event is sent and the hilite stays as the last step left
// it. The timer is not stopped here; TimerStep returns at once while nothing is tracked.
void TMouseTracker::Cancel()
{
    if (!fControl) return;
    fControl = nullptr;
    os::ReleaseSurfaceCapture();
}

void TMouseTracker::Forget(TControl* control)
{
    // A control that is not the tracked one must not end another control's tracking.
    if (fControl != control || !control) return;
    if (fTimerId != 0) os::KillTimer(fTimerSurface, fTimerId);
    fTimerId = 0;
    fTimerSurface = 0;
    Cancel();
}

void InstallFrameworkHostHooks()
{
    FrameworkHooks hooks;
    hooks.fTrackerContinue = [](uint32_t flags, int32_t x, int32_t y) {
        gMouseTracker.Continue(flags, x, y);
    };
    hooks.fTrackerEnd = [](uint32_t flags, int32_t x, int32_t y) { gMouseTracker.End(flags, x, y); };
    hooks.fTrackerTimer = [] { gMouseTracker.TimerStep(); };
    hooks.fModalHost = [] { return GetModalHostWindow(); };
    hooks.fFrontHost = [] { return GetFrontHostWindow(); };
    hooks.fIdle = [](int32_t count) { return FrameworkOnIdle(count); };
    hooks.fPerformPosted = [](intptr_t event) {
        // The pointer travels as an integer, so the event must stay alive until its message is
        // handled.
        if (event != 0) reinterpret_cast<TEvent*>(event)->PerformPosted();
    };
    InstallFrameworkHooks(std::move(hooks));
}
