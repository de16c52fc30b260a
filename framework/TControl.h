// Controls: views that answer a click by tracking the mouse while the button is down, showing their hilite
// while the pointer is inside, and sending their event number up the chain on a release inside; and the one
// mouse tracker the game view and the window hosts feed.
#pragma once

#include <cstdint>

#include "framework/TView.h"

class TMouseTracker;

class TControl : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fEventNumber = kEvtControlDefault;
    uint8_t fHilite = 0;
    Rect fInset; // margins GetInsetExtent removes
    TextStyleRec fTextStyle = gDefaultTextStyle;
    uint8_t fHiliteAtPress = 0; // a check box's state when the press began
    // Where the control's label stands beside it, in the control's own coordinates (empty: no label of its
    // own): a press there is a press of the control, and the pointer resting there tells the control's help.
    Rect fLabelExtent{};

    TControl() = default;
    TControl(const TControl&) = default;
    ~TControl() override; // a tracked control is forgotten by the tracker
    // Forgotten by the tracker as it is freed, deleted or still held: a freed control tracks nothing.
    void Free() override;

    virtual void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved);
    virtual Rect GetInsetExtent() const;
    virtual void SetTextStyle(const TextStyleRec& style, bool redraw);
    virtual void SetTextColor(COLORREF color, bool redraw);
    virtual void SetHilite(bool on, bool redraw);

    TObject* Clone() const override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t GetEventNumber() override { return fEventNumber; }
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    bool ContainsPoint(Point p) override; // inside the extent or on its label, shown or not
    // Gives the control the label beside it, a view of the same superview (see fLabelExtent).
    void TakeLabel(const TView& label);
    // Hidden, a control is an unseen part over a picture that shows the thing: a click acts on it while it
    // is enabled.
    bool ActsWhileHidden() const override { return IsEnabled(); }
    void SetEventNumber(int32_t number) { fEventNumber = number; }

protected:
    // The hilite events (on, off, toggle) that every control answers itself; true when it was one.
    bool DoHiliteEvent(int32_t number);
};

// Classes kept for the templates' sake; they behave as TControl (their construction reports a check).
class TCtlMgr : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TCtlMgr();
    TCtlMgr(const TCtlMgr&) = default;
};
class TButton : public TCtlMgr {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TButton();
    TButton(const TButton&) = default;
};
class TRadio : public TCtlMgr {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TRadio();
    TRadio(const TRadio&) = default;
};

// The one record of the control being tracked; points in that control's coordinates.
class TMouseTracker {
public:
    Point fAnchor;
    Point fPrevious;
    Point fCurrent;
    TControl* fControl = nullptr;
    uint32_t fTimerId = 0;           // the running tracking timer, 0 none
    os::SurfaceId fTimerSurface = 0; // the host surface it runs on

    void Begin(Point where, TControl* control);
    void Continue(uint32_t flags, int32_t x, int32_t y); // window coordinates
    void End(uint32_t flags, int32_t x, int32_t y);
    void Cancel();
    void TimerStep();
    Point GetCurrentPoint() const { return fCurrent; }
    // A control that is being freed is forgotten (its timer stopped, the capture released).
    void Forget(TControl* control);
};
extern TMouseTracker gMouseTracker;

// Connects the game view and window hosts to the tracker, the modal stack and the idle work.
void InstallFrameworkHostHooks();
