// Icon bars, the icon slider, the order panel and the numbered icons.
#include "framework/UIconBar.h"

#include "framework/UArtWorlds.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"

#include <algorithm>
#include <cstdio>

// Draws quantities as rows of icons and lets an order's quantity be set by sliding a thumb along
// such a row. TOrderView::Setup asks the installed hooks for an order's facts and fills the
// slider, the bars and the icons. When the slider reports a new step, the view passes it to
// fSetQuantity and reads the facts again for the bars. Spacing depends on the count, so the
// slider's count has to be set before its limit. TNumberedIcon and TNumberedItem show a single
// icon with its count as a number instead.
const os::RuntimeClass TIconBar::kRuntimeClass = os::DeclareClass<TIconBar, TNoHilitePicture>("TIconBar");
const os::RuntimeClass TIconSlider::kRuntimeClass = os::DeclareClass<TIconSlider, TIconBar>("TIconSlider");
const os::RuntimeClass TOrderView::kRuntimeClass = os::DeclareClass<TOrderView, TView>("TOrderView");
const os::RuntimeClass TNumberedIcon::kRuntimeClass =
    os::DeclareClass<TNumberedIcon, TMegaPicture>("TNumberedIcon");
// Its record names TView as the base; the TMegaPicture base is the one that counts.
const os::RuntimeClass TNumberedItem::kRuntimeClass = os::DeclareClass<TNumberedItem, TView>("TNumberedItem");

namespace {

constexpr int16_t kThumbPicture = 1003;
constexpr int16_t kLabourPicture = 328;
constexpr int16_t kNumberedIconFlags = 5; // transparent, the whole picture
constexpr int32_t kNumberCorner = 16;

// Built on first use, so the hooks exist whatever start-up order the callers have.
OrderViewHooks& Hooks()
{
    static OrderViewHooks hooks;
    return hooks;
}

Rect Moved(const Rect& r, int32_t dh)
{
    return Rect{r.left + dh, r.top, r.right + dh, r.bottom};
}

} // namespace

void RegisterIconBarClasses()
{
    for (const os::RuntimeClass* cls :
         {&TIconBar::kRuntimeClass, &TIconSlider::kRuntimeClass, &TOrderView::kRuntimeClass,
          &TNumberedIcon::kRuntimeClass, &TNumberedItem::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

// Replaces the whole set; a hook left empty in the new one is gone, and TOrderView tests each
// before calling it.
void InstallOrderViewHooks(OrderViewHooks hooks)
{
    Hooks() = std::move(hooks);
}

OrderViewHooks& GetOrderViewHooks()
{
    return Hooks();
}

// ---- TIconBar ----

void TIconBar::InitWithCount(TView* superView, Point location, Point size, int32_t a, int32_t b,
                             int16_t pictureId, int16_t count)
{
    TPicture::Init(superView, location, size, a, b, pictureId);
    fIconIndex = int16_t(pictureId - kFirstIconPicture);
    SetCount(count);
}

void TIconBar::SetPicture(int16_t pictureId, bool redraw)
{
    fIconIndex = int16_t(pictureId - kFirstIconPicture);
    TPicture::SetPicture(pictureId, redraw);
}

void TIconBar::SetCount(int16_t count)
{
    fCount = count;
}

void TIconBar::SetCountRedraw(int16_t count, bool redraw)
{
    SetCount(count);
    if (redraw) ForceRedraw();
}

int16_t TIconBar::ComputeSpacing() const
{
    const Rect r = GetInsetExtent();
    if (fCount < 0 || r.right <= r.left) return 0;
    // Divides by one more than the count, so the last icon keeps a step of room: in an extent of
    // 200, 9 icons stand 20 apart, or kIconWidth apart if that is less. Closer than their width,
    // they overlap.
    return int16_t(std::min<int32_t>((r.right - r.left) / (fCount + 1), kIconWidth));
}

void TIconBar::Draw(const Rect& rect)
{
    (void)rect;
    const Rect r = GetInsetExtent();
    fSpacing = ComputeSpacing();
    GWorldPtr icons = UnitIconWorld();
    if (!icons) return;
    const Rect source{kIconWidth * fIconIndex, 0, kIconWidth * fIconIndex + kIconWidth, kIconHeight};
    Rect destination{r.left, r.top, r.left + kIconWidth, r.top + kIconHeight};
    PenNormal();
    for (int32_t i = 0; i < fCount; ++i) {
        CopyWorldToPort(icons, source, destination, true);
        destination = Moved(destination, fSpacing);
    }
}

// ---- TIconSlider ----

TIconSlider::~TIconSlider()
{
    if (fThumbPicture) DisposePicture(fThumbPicture);
}

void TIconSlider::Free()
{
    // Cleared after disposal so that the destructor does not dispose of the picture a second time.
    if (fThumbPicture) {
        DisposePicture(fThumbPicture);
        fThumbPicture = nullptr;
    }
    TIconBar::Free();
}

void TIconSlider::DoPostCreate(int32_t context)
{
    TIconBar::DoPostCreate(context);
    if (!fThumbPicture) fThumbPicture = GetPicture(kThumbPicture);
    // Without the picture the frame is empty and the thumb gets no size.
    const Rect frame = fThumbPicture && *fThumbPicture ? (*fThumbPicture)->fFrame : Rect{};
    fThumbRect = Rect{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    fThumbWidth = int16_t(fThumbRect.right);
    fThumbHeight = int16_t(fThumbRect.bottom);
    fMinimumX = 0;
    // Holds until SetMaxSteps puts a limit counted in steps in its place.
    fMaximumX = int16_t(fSize.h - fThumbWidth);
}

int16_t TIconSlider::StepAt(int32_t x)
{
    fSpacing = ComputeSpacing();
    return fSpacing > 0 ? int16_t(x / fSpacing) : int16_t(0);
}

void TIconSlider::SetMaxSteps(int16_t steps)
{
    fSpacing = ComputeSpacing(); // a slider given a maximum before it was drawn has no spacing yet
    // With a spacing of 20, 6 steps allow x up to 120. The limit is not worked out again when the
    // count changes, so call this after SetCount.
    fMaximumX = int16_t(steps * fSpacing);
}

Rect TIconSlider::GetThumbRect()
{
    fSpacing = ComputeSpacing();
    // Centres the thumb in its step: spacing 20, step 3 and a thumb 12 wide give a left of 60 + 10
    // - 6 = 64, whose middle, 70, StepAt turns back into 3.
    return Moved(fThumbRect, fSpacing * fStep + fSpacing / 2 - fThumbWidth / 2);
}

bool TIconSlider::HitThumb(Point where)
{
    const Rect r = GetThumbRect();
    return where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom;
}

void TIconSlider::DrawThumb()
{
    if (fThumbPicture) DrawPicture(fThumbPicture, fDragging ? fDragThumb : GetThumbRect());
}

void TIconSlider::Draw(const Rect& rect)
{
    TIconBar::Draw(rect);
    DrawThumb();
}

bool TIconSlider::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // A press on the thumb goes to TView and leaves fStep alone here; a press elsewhere jumps
    // straight to that step, no farther than fMaximumX.
    if (HitThumb(where)) return TView::HandleMouseDown(where, event, b, c);
    fStep = StepAt(std::min<int32_t>(fMaximumX, where.h));
    ForceRedraw();
    if (fSuperView) fSuperView->HandleEvent(kEvtIconSliderChanged, this, nullptr);
    return true;
}

void TIconSlider::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved)
{
    (void)previous, (void)moved;
    // Phase 0 records where the thumb stood, 2 ends the drag, and what comes between only moves
    // fDragThumb.
    if (phase == 0) {
        fDragBase = GetThumbRect();
        fDragThumb = fDragBase;
        fDragging = true;
        return;
    }
    // The thumb follows the pointer's distance from where the press began, its left kept within the limits.
    const int32_t distance = std::clamp<int32_t>(current.h - tracker.fAnchor.h, fMinimumX - fDragBase.left,
                                                 fMaximumX - fDragBase.left);
    fDragThumb = Moved(fDragBase, distance);
    if (phase == 2) {
        // The thumb's middle picks the step. fDragging goes off before the redraw, so the thumb
        // snaps to that step, and the parent is told last, when fStep holds the new value; during
        // the drag it hears nothing.
        fStep = StepAt(fDragThumb.left + fThumbWidth / 2);
        fDragging = false;
    }
    ForceRedraw();
    if (phase == 2 && fSuperView) fSuperView->HandleEvent(kEvtIconSliderChanged, this, nullptr);
}

// ---- TOrderView ----

TIconBar* TOrderView::Bar(const char (&id)[5])
{
    return dynamic_cast<TIconBar*>(FindSubView(MakeFourCC(id)));
}

void TOrderView::SetCounts(const OrderFacts& facts, bool redraw)
{
    const auto set = [&](const char(&id)[5], int16_t pictureId, int16_t count) {
        TIconBar* bar = Bar(id);
        // A missing bar is reported and skipped; the others are still filled.
        if (!bar) {
            ReportNilPointer("UIconBar");
            return;
        }
        bar->SetPicture(pictureId, redraw);
        bar->SetCountRedraw(count, redraw);
    };
    set("sup1", int16_t(kFirstIconPicture + facts.fInput1), facts.fStock1);
    // An fInput2 of -1 means there is no second input; 'sup2' and 'use2' are then left untouched.
    if (facts.fInput2 != -1) set("sup2", int16_t(kFirstIconPicture + facts.fInput2), facts.fStock2);
    set("supl", kLabourPicture, facts.fLabour);
    set("use1", int16_t(kFirstIconPicture + facts.fInput1), facts.fNeed1);
    if (facts.fInput2 != -1) set("use2", int16_t(kFirstIconPicture + facts.fInput2), facts.fNeed2);
    set("usel", kLabourPicture, int16_t(2 * facts.fQuantity));
}

void TOrderView::Setup(int32_t power, int32_t order)
{
    // Kept even when the order turns out not to exist; Refresh and DoEvent name the order by these
    // two.
    fPower = power;
    fOrder = order;
    const OrderFacts facts = Hooks().fFacts ? Hooks().fFacts(power, order) : OrderFacts{};
    if (!facts.fExists) {
        ReportNilPointer("UIconBar");
        return;
    }
    if (auto* slider = dynamic_cast<TIconSlider*>(FindSubView(MakeFourCC("slid")))) {
        // The capacity sets the row's count and so the spacing, which SetMaxSteps multiplies; the
        // count has to come first.
        slider->SetCount(facts.fCapacity);
        slider->SetPicture(int16_t(kFirstIconPicture + order), true);
        slider->fStep = facts.fQuantity;
        slider->SetMaxSteps(facts.fMaxQuantity);
    } else {
        ReportNilPointer("UIconBar");
    }
    SetCounts(facts, true);
    // 'ico2' takes the second input's picture even for an order without one (the screen decides what
    // that shows).
    for (const auto& [id, picture] :
         {std::pair{MakeFourCC("ico1"), int16_t(kFirstIconPicture + facts.fInput1)},
          std::pair{MakeFourCC("ico2"), int16_t(kFirstIconPicture + facts.fInput2)},
          std::pair{MakeFourCC("ico3"), kLabourPicture}}) {
        if (auto* icon = dynamic_cast<TPicture*>(FindSubView(id)))
            icon->SetPicture(picture, true);
        else
            ReportNilPointer("UIconBar");
    }
}

void TOrderView::Refresh()
{
    const OrderFacts facts = Hooks().fFacts ? Hooks().fFacts(fPower, fOrder) : OrderFacts{};
    if (!facts.fExists) return;
    // Sets the values without asking for a redraw; the loop then redraws each bar once.
    SetCounts(facts, false);
    for (const FourCC id : {MakeFourCC("sup1"), MakeFourCC("sup2"), MakeFourCC("supl"), MakeFourCC("use1"),
                            MakeFourCC("use2"), MakeFourCC("usel")}) {
        if (TView* view = FindSubView(id)) view->ForceRedraw();
    }
}

int32_t TOrderView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number != kEvtIconSliderChanged) return TEventHandler::DoEvent(number, source, event);
    if (auto* slider = dynamic_cast<TIconSlider*>(source); slider && Hooks().fSetQuantity)
        Hooks().fSetQuantity(fPower, fOrder, slider->fStep); // the order refuses what it cannot take
    // The facts are read again even after a refusal, so the bars show what the hooks report, not
    // what was asked.
    Refresh();
    return 1;
}

// ---- TNumberedIcon ----

void TNumberedIcon::InitWithCount(TView* superView, Point location, Point size, int32_t a, int32_t b,
                                  int16_t pictureId, int16_t count)
{
    (void)a, (void)b;
    InitWithFlags(superView, location, size, pictureId, kNumberedIconFlags);
    // The text must exist before SetCount, which does nothing without it.
    MakeNumberText();
    SetCount(count, true);
    PlaceNumberText();
}

void TNumberedIcon::PlaceNumberText()
{
    // In a view 40 by 30 the number gets the corner from 24, 14 to 40, 30.
    if (fNumberText)
        fNumberText->SetFrame(Rect{fSize.h - kNumberCorner, fSize.v - kNumberCorner, fSize.h, fSize.v},
                              false);
}

void TNumberedIcon::DoPostCreate(int32_t context)
{
    TMegaPicture::DoPostCreate(context);
    SetDrawFlags(kNumberedIconFlags, true);
    MakeNumberText();
    PlaceNumberText();
}

void TNumberedIcon::MakeNumberText()
{
    // InitWithCount and DoPostCreate both call this; the test keeps the first text when both run.
    if (fNumberText) return;
    fNumberText = new TMyNumberText();
    fNumberText->Init(this, Point{0, 0}, Point{1, 1}, 0, 0, 9999);
    TextStyleRec style;
    style.fFamily = 3;
    style.fFace = 0;
    style.fSize = 9;
    style.fColor = 0;
    fNumberText->SetTextStyle(style, false);
}

void TNumberedIcon::SetCount(int32_t count, bool redraw)
{
    if (fNumberText) fNumberText->SetValue(count, redraw);
}

// ---- TNumberedItem ----

void TNumberedItem::Init(TView* superView, Point location, Point size, int16_t iconIndex, int16_t count)
{
    TPicture::Init(superView, location, size, 0, 0, -1);
    fIconIndex = iconIndex;
    fCount = count;
}

void TNumberedItem::Draw(const Rect& rect)
{
    (void)rect;
    PenNormal();
    if (GWorldPtr icons = UnitIconWorld())
        CopyWorldToPort(icons, Rect{kIconWidth * fIconIndex, 0, kIconWidth * fIconIndex + 31, 23},
                        Rect{0, 0, 31, 23}, true);
    SetPortTextStyle(0, 9, kFirstTextColorId);
    // Eight pixels per digit from the right edge: 7 starts 8 before it, 42 starts 16 and 150
    // starts 24.
    const int32_t x = fCount <= 9 ? fSize.h - 8 : fCount >= 100 ? fSize.h - 24 : fSize.h - 16;
    MoveTo(int16_t(x), int16_t(fSize.v - 5));
    char text[16];
    std::snprintf(text, sizeof text, "%d", fCount);
    DrawString(text);
}
