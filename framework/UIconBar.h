// Views that show quantities as rows of small icons: a bar repeating one commodity or unit icon a number of
// times, a slider on such a bar that sets a production quantity, the order panel of the industry screen that
// ties a slider and its bars to one production order, and icons carrying a number. The icons are cells of
// the shared unit-icon world (framework/UArtWorlds.h).
#pragma once

#include <cstdint>
#include <functional>

#include "framework/UPictureView.h"

class TMyNumberText;

constexpr int32_t kEvtIconSliderChanged = 108;

class TIconBar : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fIconIndex = 0; // picture id - 700
    int16_t fCount = 0;
    int16_t fSpacing = 0; // computed when drawn

    void InitWithCount(TView* superView, Point location, Point size, int32_t a, int32_t b, int16_t pictureId,
                       int16_t count);
    virtual void SetCountRedraw(int16_t count, bool redraw);
    virtual void SetCount(int16_t count);
    // The distance between icons for the bar's width and count: the width over count + 1, at most 32; the
    // smallest, 0, for a bar that has no room or a count below 0.
    int16_t ComputeSpacing() const;

    void SetPicture(int16_t pictureId, bool redraw) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TIconBar(*this); }
};

class TIconSlider : public TIconBar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fStep = 0;
    PicHandle fThumbPicture = nullptr; // picture 1003, kept for the slider's life
    Rect fThumbRect;                   // the thumb at the bar's left
    int16_t fMinimumX = 0;
    int16_t fMaximumX = 0;
    int16_t fThumbHeight = 0;
    int16_t fThumbWidth = 0;

    TIconSlider() = default;
    TIconSlider(const TIconSlider& other) : TIconBar(other) { fThumbPicture = nullptr; }
    ~TIconSlider() override;

    virtual void SetMaxSteps(int16_t steps);
    virtual bool HitThumb(Point where);
    virtual void DrawThumb();
    virtual Rect GetThumbRect();

    void DoPostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    void Free() override;
    TObject* Clone() const override { return new TIconSlider(*this); }

private:
    // The step for a point x of the bar: x over the spacing, 0 without spacing.
    int16_t StepAt(int32_t x);
    Rect fDragBase;  // the thumb where the drag began
    Rect fDragThumb; // the thumb while it is dragged
    bool fDragging = false;
};

// What the order panel reads of a great power's industry and production order, and the change it asks for.
struct OrderFacts {
    bool fExists = false;
    int16_t fCapacity = 0; // of the order's building
    int16_t fInput1 = -1;  // commodities, -1 none
    int16_t fInput2 = -1;
    int16_t fStock1 = 0; // the industry's stocks of them
    int16_t fStock2 = 0;
    int16_t fLabour = 0; // the workforce's available labour value
    int16_t fNeed1 = 0;  // what the order's quantity needs of each input
    int16_t fNeed2 = 0;
    int16_t fQuantity = 0;
    int16_t fMaxQuantity = 0;
    int16_t fLimit = -1; // what bounds the maximum: one of kOrderLimit*, -1 not known
};
// What bounds an order's maximum, as the order tells it.
constexpr int16_t kOrderLimitMaterials = 0, kOrderLimitLabour = 1, kOrderLimitCapacity = 2,
                  kOrderLimitMoney = 3;
struct OrderViewHooks {
    std::function<OrderFacts(int32_t power, int32_t order)> fFacts;
    // The order's own quantity setter: false (nothing changed) for a value below 0 or above its maximum.
    std::function<bool(int32_t power, int32_t order, int32_t quantity)> fSetQuantity;
};
void InstallOrderViewHooks(OrderViewHooks hooks);
OrderViewHooks& GetOrderViewHooks();

class TOrderView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fPower = -1; // the industry is this great power's
    int32_t fOrder = -1; // the production order shown, -1 none

    virtual void Setup(int32_t power, int32_t order);
    virtual void Refresh();
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TOrderView(*this); }

private:
    TIconBar* Bar(const char (&id)[5]);
    void SetCounts(const OrderFacts& facts, bool redraw);
};

class TNumberedIcon : public TMegaPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMyNumberText* fNumberText = nullptr; // a subview

    TNumberedIcon() = default;
    TNumberedIcon(const TNumberedIcon& other) : TMegaPicture(other) { fNumberText = nullptr; }

    void InitWithCount(TView* superView, Point location, Point size, int32_t a, int32_t b, int16_t pictureId,
                       int16_t count);
    virtual void SetCount(int32_t count, bool redraw);
    virtual void MakeNumberText();

    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TNumberedIcon(*this); }

private:
    void PlaceNumberText();
};

class TNumberedItem : public TMegaPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fIconIndex = 0;
    int16_t fCount = 0;

    void Init(TView* superView, Point location, Point size, int16_t iconIndex, int16_t count);
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TNumberedItem(*this); }
};

void RegisterIconBarClasses();
