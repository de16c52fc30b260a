// Views: rectangles nested in views, drawn back to front, taking mouse presses front to back, with cursor
// and help tracking; the scroller and include-view classes, the subview iterator and the drawing switch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/McAppUI.h"

class TInfoBarText;

// The information bar as a click began: the bar of the screen then and how many texts the bars had been
// given (gInfoBarTextsGiven).
struct InfoBarMark {
    TInfoBarText* fBar = nullptr;
    uint32_t fTextsGiven = 0;
};
InfoBarMark MarkInfoBar();
// A pass of the pointer over the views while it lives (a movement of the pointer, or a view asking again what
// the pointer rests on): texts the information bar is given meanwhile tell what the pointer rests on; a text
// given it outside every pass is words of their own (what a click did), TInfoBarText::fOwnWords.
class PointerPass {
public:
    PointerPass();
    ~PointerPass();
    PointerPass(const PointerPass&) = delete;
    PointerPass& operator=(const PointerPass&) = delete;

private:
    bool fOuterActive;          // the pass this one runs inside, if any
    uint32_t fOuterTextsGiven;
};
bool PointerPassRunning();

// Whether a click acts on the view while it is hidden (TView::ActsWhileHidden): such a view, a zone over a
// screen's picture or a button drawn only while pressed, gives the information bar its help hidden too, as a
// person clicks there on what the picture shows; every other hidden view tells nothing of what is not shown.
class TView;
bool TakesClicksWhileHidden(const TView* view);

// The two colours of a view that has them; a text view draws in the text colour.
struct ColorPair {
    COLORREF fSecond = 0;
    COLORREF fText = 0;
};

class TView : public TEventHandler, public HostedView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fSuperView = nullptr;        // none for a root
    Point fLocation;                    // in the superview
    Point fGlobalOrigin;                // sum of the locations from the root down
    Point fSize;                        // h width, v height
    int32_t fUserValue = 0;             // the template's value for the pane, kept only
    int32_t fContext = 0;               // the first argument of Init
    std::vector<TView*> fSubViews;      // back to front: the last is the front-most
    std::unique_ptr<ColorPair> fColors; // none until EnsureColors
    uint8_t fCursorFlag = 1;            // takes part in cursor and help tracking while enabled
    uint8_t fSubviewCursorFlag = 1;     // cursor tracking looks into the subviews
    int16_t fCursorId = -1;             // -1: the arrow
    CHostWindow* fHostWindow = nullptr; // the window that displays the tree
    int16_t fAttribute = 1;
    std::string fHelpText;
    uint8_t fHelpFlag = 0;
    uint32_t fHolds = 0; // walks and handlers now running over the view (HandlerHold)
    bool fFreed = false; // freed while held: out of its tree, its memory kept until the last hold lets go

    TView() = default;
    TView(const TView& other); // the fields Clone copies; no tree, colours, behaviour or help
    TView& operator=(const TView&) = delete;
    ~TView() override;

    // Links the view into its superview (front-most when atEnd) and takes its host.
    void Init(int32_t context, TView* superView, Point location, Point size, int32_t a = 0, int32_t b = 0,
              bool atEnd = true);
    void SetHostWindow(CHostWindow* host);
    CHostWindow* GetHostWindow() const { return fHostWindow; }
    // Invalidates the local rectangle (null: the whole view) in the host, without erasing.
    void InvalidateRect(const Rect* rect);
    void SetHelpText(const std::string& text);

    // Tree.
    virtual TView* FindSubView(FourCC identifier);
    virtual void BringToFront(TView* subView);
    virtual void Open();
    virtual void Close();
    virtual void SetShown(bool shown, bool redraw);
    virtual void SetEnabledRedraw(bool enabled, bool redraw);
    void SetEnabled(bool enabled) override;
    virtual int16_t GetCursorId() { return fCursorId; }
    virtual bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn);
    virtual void GetGlobalFrameRgn(RgnHandle rgn);
    virtual int32_t GetEventNumber() { return 0; }
    virtual void InvalidateRgn(RgnHandle rgn);
    virtual void ForwardToSuperview(int32_t value);
    virtual void ValidateRect(const Rect& rect);
    virtual bool WantsCursor();
    virtual bool TracksSubviews();
    virtual bool AdjustCursor(Point where, RgnHandle cursorRgn);
    // The view's cursor and information bar text for the pointer resting at the local point, as a pointer
    // movement onto it gives them.
    void ShowPointerText(Point where);
    // After a click at the local point is handled the pointer still rests there, and a person reads the bar
    // as what the next click does: ShowPointerText, unless the click gave the bar words of its own (what it
    // did, or why it was refused; they stay until the pointer moves) or another screen's bar came up.
    void ShowPointerTextAfterClick(Point where, InfoBarMark before);
    virtual void DoPostCreate(int32_t context);
    virtual void PostCreate(int32_t context) { (void)context; }
    virtual void FinishCreate() {}
    virtual void ForceRedraw();
    virtual TWindow* GetOwningWindow();
    TWindow* GetWindow() override;
    virtual bool IsVisible();
    virtual void SetLocation(Point location, bool redraw);
    virtual void SetSize(Point size, bool redraw);
    virtual bool SetDrawingOrigin();
    virtual bool Focus(DrawContext* dc);
    virtual void Unfocus(DrawContext* dc);
    virtual void EnsureColors();
    virtual void DrawAll(const Rect& rect, DrawContext* dc);
    virtual void Draw(const Rect& rect) { (void)rect; }
    virtual void Redraw(DrawContext* dc);
    virtual bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c);
    virtual void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c);
    virtual bool HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c);
    virtual void DoMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c);

    // Geometry and conversions.
    virtual Rect GetExtent() const;
    virtual Rect GetFrame() const;
    virtual Rect LocalToWindowRect(const Rect& rect);
    virtual Point LocalToWindowPoint(Point p);
    virtual Point LocalToWindowPoint2(Point p);
    virtual void Update();
    virtual Rect LocalToSuperRect(const Rect& rect);
    virtual Point SuperToLocal(Point p);
    virtual Point LocalToGlobal(int32_t h, int32_t v);
    virtual Rect LocalToGlobalRect(const Rect& rect);
    virtual Point GetGlobalOrigin() const { return fGlobalOrigin; }
    virtual Rect GetGlobalFrame() const;
    void GetGlobalRect(Rect& out) const { out = GetGlobalFrame(); }
    virtual void UpdateGlobalOrigin();
    virtual void SetFrame(const Rect& frame, bool redraw);
    virtual bool ContainsPoint(Point p);
    // Whether a click acts on the view while it is hidden: none does on a plain view (see TControl).
    virtual bool ActsWhileHidden() const { return false; }
    virtual void AddSubView(TView* view, bool atEnd);
    virtual void RemoveSubView(TView* view);
    virtual int16_t GetAttribute() const { return fAttribute; }
    virtual int32_t HitTest(Point p);
    virtual void DebugFrameRect(const Rect& rect);
    virtual Rect DebugGlobalFrame();
    virtual Point WindowToLocalPoint(Point p);

    void Free() override;
    TObject* Clone() const override;
    // A view freed while a walk or a handler holds it (one running in it or in a view under it, a window posed
    // from there, a walk over its superview's views) leaves its tree at once, has no host and no next handler
    // any more, and answers IsFreed; its memory is deleted when the last hold lets go. The walks pass over
    // such views, and a handler that may have been freed by what it ran asks IsFreed before it goes on.
    bool TakeHold() override;
    void LetGoHold() override;
    bool IsFreed() const override { return fFreed; }
    // The copy shares this view's superview and subview list (the very same views), as a copy of the
    // object's bytes would; that is why Clone makes its own tree instead.
    TObject* ShallowClone() const override;

    // HostedView.
    void HostDrawAll(const Rect& clip, DrawContext* dc) override { DrawAll(clip, dc); }
    bool HostMouseDown(Point where, const MouseEventRec* event) override
    {
        return HandleMouseDown(where, event, 0, 0);
    }
    bool HostMouseUp(Point where) override { return HandleMouseUp(where, nullptr, 0, 0); }
    // One pass of the pointer over the views (AdjustCursor from this root).
    bool HostAdjustCursor(Point where) override;
    void HostRefreshPointerText(Point where) override;
    void HostKeyEvent(KeyEventRec& key) override { PassKey(this, key); }
    void HostDialogKeyEvent(KeyEventRec& key) override;
    void HostSetHostWindow(CHostWindow* host) override { SetHostWindow(host); }
    void HostFindMain() override { FindSubView(MakeFourCC("main")); }
    void HostForceRedraw() override { ForceRedraw(); }
    void HostUpdate() override { Update(); }
    void HostCloseAndFree() override;
    void HostForgetHost() override;
    COLORREF HostTextColor() override;
    int32_t HostWindowKind() override { return 0; }
    bool HostTitleBarFlag() override { return false; }
    bool HostStayOnTopFlag() override { return false; }
    Rect HostFrame() override { return GetFrame(); }
    void HostMoved(Point location) override { SetLocation(location, false); }
    uint32_t HostIdentifier() override { return fIdentifier; }

protected:
    // Something this view shows the pointer changed (its help, whether it is shown or enabled, its subviews,
    // its frame): a pointer resting on the window is asked about again (RequestPointerTextRefresh), unless the
    // view is in no tree a host shows or the change is the pointer's own pass at work.
    void PointerMayTellOtherwise() const;
    // Frees the subviews and leaves the superview: the part of Free before the handler's own.
    void FreeTree();
    // The end of Free: deletes the view, or marks it freed while it is held.
    void DeleteUnlessHeld();
    DrawContext* fTakenDC = nullptr; // taken from the host by Focus, released by Unfocus
};

class TScroller : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Back-most, with the superview's creation context.
    void Init(TView* superView, Point location, Point size);
};

class TIncludeView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fTemplateId = -1;
    Point fPoint;
    std::string fText;
    uint8_t fFlag = 1;

    TIncludeView() { fEnabled = 0; } // disabled until Init
    // The superview's size at its corner, at the back; the template's tree is built by the view factory.
    void Init(int32_t context, TView* superView, int32_t templateId, Point point, const std::string& text,
              uint8_t flag);
    // Builds the template through the view factory (framework/ViewTemplates.cpp).
    void PostCreate(int32_t context) override;
};

// A view's subviews as a walk found them (back to front), each held until the walk ends: a handler the walk
// calls may free any of them, move it elsewhere or take the view itself down, and the walk passes over every
// one no longer among the view's subviews (Stays).
class HeldSubviews {
public:
    explicit HeldSubviews(const TView& view);
    ~HeldSubviews();
    HeldSubviews(const HeldSubviews&) = delete;
    HeldSubviews& operator=(const HeldSubviews&) = delete;

    const std::vector<TView*>& Views() const { return fViews; }
    // Whether the subview the walk found is still one of the view's.
    bool Stays(const TView* sub) const { return sub->fSuperView == &fView && !sub->fFreed; }

private:
    const TView& fView;
    std::vector<TView*> fViews;
};

// Iterates a view's subviews, back to front by default.
class TSubviewIterator {
public:
    void Init(TView* view, bool backToFront = true);
    TView* First();
    TView* Next();
    bool More() const { return fCurrent != nullptr; }

private:
    std::vector<TView*> fViews; // a snapshot: views may leave while iterating
    size_t fPosition = 0;
    TView* fCurrent = nullptr;
};

// Pointer-list helpers over view lists.
TView* FindViewById(const std::vector<TView*>& list, FourCC identifier);
void RemoveViewById(std::vector<TView*>& list, FourCC identifier);
void FreeAllInList(std::vector<TView*>& list);

// The drawing switch: while 0 no view draws, invalidates, validates or counts as visible.
int32_t SetDrawingEnabled(int32_t flag); // returns the previous value
int32_t GetDrawingEnabled();
int32_t SuspendDrawing(); // returns the value and sets 0
// Forgets the view that set the drawing origin last.
void ResetDrawingOriginView();
// The clip the focused view draws through (frame coordinates); a view may widen it while it draws (a
// drop-shadow text reaches one pixel beyond its frame).
const Rect& GetFocusClip();
void SetFocusClip(const Rect& clip);
