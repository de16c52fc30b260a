// A vertical scroller for long content (help pages, message boxes, the technology history): the scroll view
// clips its taller content view ('scro') and moves it; its bar at the right edge has two arrow buttons, a
// thumb that can be dragged and page areas above and below the thumb. Positions passed between bar and view
// are fractions in 1/1024.
#pragma once

#include <cstdint>

#include "framework/UPictureButton.h"

class TScrollBarView;

class TScrollView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fContent = nullptr;            // the subview 'scro'
    TScrollBarView* fScrollBar = nullptr; // a subview

    TScrollView() = default;
    TScrollView(const TScrollView& other) : TView(other) {}

    void Init(TView* superView, Point location, Point size);
    // The content's height less the view's; 0 or less when everything shows.
    int32_t Range() const;
    virtual void ScrollBy(int32_t dx, int32_t dy);
    // 0 one line towards the top, 1 towards the bottom, 2 and 3 sideways; others nothing.
    virtual void ScrollLines(int32_t part);
    // 0 one page towards the top, 1 towards the bottom, 2 and 3 sideways; others nothing.
    virtual void ScrollPages(int32_t part);
    virtual void ScrollToFraction(int32_t fraction);
    // After the content was replaced or resized: back to the top, the bar shown only when there is a range.
    virtual void UpdateScrollBar();
    // Takes `content` as the content view (keeping its identifier), inside this view at (0, 0), and makes the
    // bar when there is none yet.
    void AdoptContent(TView* content);

    void DoPostCreate(int32_t context) override;
    void DrawAll(const Rect& rect, DrawContext* dc) override;
    TObject* Clone() const override { return new TScrollView(*this); }
};

class TScrollBarView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr int32_t kArrowHeight = 18;
    static constexpr int32_t kThumbHeight = 18;

    TScrollView* fOwner = nullptr;
    int16_t fThumbMinimum = 0;
    int16_t fThumbMaximum = 0;
    int16_t fThumb = 0;
    GWorldPtr fWorld = nullptr; // owned: the bar is composed here and copied out in one piece

    TScrollBarView() = default;
    TScrollBarView(const TScrollBarView& other) : TControl(other) { fWorld = nullptr; }
    ~TScrollBarView() override;

    // From code: the limits, the world and the two arrow buttons 'scup' and 'scdn'.
    void Init(TView* superView, Point location, Point size);
    virtual void DrawNow();
    virtual void SetThumbFraction(int32_t fraction, bool redraw);
    // The thumb's place for a content position y (0 down to -range).
    void PlaceThumbFor(int32_t y, int32_t range);

    void DoPostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Free() override;
    TObject* Clone() const override { return new TScrollBarView(*this); }

private:
    void SetLimits();
};

// A picture button that does not track the mouse: the press plays its click sound and nothing more.
class TScrollerButton : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved) override
    {
        (void)phase, (void)tracker, (void)previous, (void)current, (void)moved;
    }
    TObject* Clone() const override { return new TScrollerButton(*this); }
};

void RegisterScrollViewClasses();
