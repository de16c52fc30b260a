// Placards, the army placards, the numbered arrows, the civilian buttons and the headquarters button.
#include "framework/UPlacards.h"

#include <string>

#include "framework/TWindow.h"
#include "framework/UArtWorlds.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/UWidgetEvents.h"

// Runs the panel controls that show a number or a unit over a picture. Counts and states arrive
// through the setters, which pick the picture, visibility or enabling, and the Draw methods then
// lay figures or unit images on top. Game facts come through the panel hooks, and each hook is
// tested before it is called, so the panel also works where none is installed. Input travels the
// other way: a numbered arrow turns a mouse release into a step event for its superview, and an
// army placard turns an event from its plus or minus view into a hook call and a new count.
const os::RuntimeClass TPlacard::kRuntimeClass = os::DeclareClass<TPlacard, TPicture>("TPlacard");
const os::RuntimeClass TArmyPlacard::kRuntimeClass = os::DeclareClass<TArmyPlacard, TPicture>("TArmyPlacard");
const os::RuntimeClass TNumberedArrowButton::kRuntimeClass =
    os::DeclareClass<TNumberedArrowButton, TControl>("TNumberedArrowButton");
const os::RuntimeClass TCivilianButton::kRuntimeClass =
    os::DeclareClass<TCivilianButton, TRadioPictureButton>("TCivilianButton");
const os::RuntimeClass THQButton::kRuntimeClass = os::DeclareClass<THQButton, TPicture>("THQButton");

void RegisterPlacardClasses()
{
    for (const os::RuntimeClass* cls :
         {&TPlacard::kRuntimeClass, &TArmyPlacard::kRuntimeClass, &TNumberedArrowButton::kRuntimeClass,
          &TCivilianButton::kRuntimeClass, &THQButton::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kBadgeSize = 10;
// One cell of the arrow strip, which is also the size at which each arrow is drawn.
constexpr int32_t kArrowWidth = 11;
constexpr int32_t kArrowHeight = 16;
constexpr int32_t kLowerArrowTop = 25;
constexpr int32_t kNumberBaseline = 24; // the gap between the arrows' plates runs from 14 to 24
constexpr int16_t kArrowCursor = 256;
const COLORREF kNumberPlate = os::MakeRGB(44, 28, 16); // the dark brown of the panel's ink
// A placard's count plate round the figures: from the baseline up and down, and beside them.
constexpr int32_t kBadgePlateRise = 11, kBadgePlateDrop = 2, kBadgePlateMargin = 2;

// Shadow first, one pixel right and down, so that the text lands on top. The fore colour is black
// again on return.
void DrawShadowed(const std::string& text, int32_t x, int32_t y)
{
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoShadow);
    MoveTo(int16_t(x + 1), int16_t(y + 1));
    DrawString(text);
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoText);
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
    SetForeColor(os::MakeRGB(0, 0, 0));
}

} // namespace

// A placard's count, light on a dark plate of its own as the numbered arrows' numbers: an offset shadow
// closed the strokes of its figures (a 3 read as an 8) over the placard's picture.
void DrawBadgeNumber(int32_t value, int32_t x, int32_t y)
{
    const std::string text = std::to_string(value);
    // The style has to be set before StringWidth, which measures in the port's current one. It is
    // set again after the plate, because painting the plate changed the fore colour.
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoText);
    const int32_t w = StringWidth(text);
    SetForeColor(kNumberPlate);
    // The y passed in is the baseline. At x 24, y 38 and a text 12 wide the plate is 22 to 38
    // across and 27 to 40 down.
    PaintRect(Rect{x - kBadgePlateMargin, y - kBadgePlateRise, x + w + kBadgePlateMargin, y + kBadgePlateDrop});
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoText);
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
    SetForeColor(os::MakeRGB(0, 0, 0));
}

// ---- TPlacard ----

int32_t TPlacard::BadgeX(int32_t width, int32_t count)
{
    // Estimates a centred start from the number of digits, without measuring. On a placard 60
    // wide, 5 starts at 28, 42 at 24 and 120 at 20.
    if (count <= 9) return width / 2 - 2;
    return width / 2 - 10 + (count < 100 ? 4 : 0);
}

void TPlacard::SetCount(int16_t count, bool redraw)
{
    if (count == fCount) return;
    // Visibility changes just when the count reaches or leaves zero; between two other counts the
    // badge alone is repainted.
    if (count == 0)
        SetShown(false, redraw);
    else if (fCount == 0)
        SetShown(true, redraw);
    fCount = count;
    if (redraw) {
        // The badge with its plate, for the widest count (the plate drops below the baseline at fSize.v - 2).
        const Rect badge{fSize.h / 2 - 14, fSize.v - 2 - kBadgePlateRise, fSize.h / 2 + 14, fSize.v};
        InvalidateRect(&badge);
    }
}

void TPlacard::DoPostCreate(int32_t context)
{
    TPicture::DoPostCreate(context);
    // The first SetCount with an unchanged count returns early, so the visibility that goes with
    // the initial count is settled here.
    SetShown(fCount != 0, false);
}

void TPlacard::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    DrawBadgeNumber(fCount, BadgeX(fSize.h, fCount), fSize.v - 2);
}

// ---- TArmyPlacard ----

int32_t TArmyPlacard::UnitClass() const
{
    // The class is the digit in the identifier's low byte: '3' is 51, less 48 gives 3. Anything
    // that is not a digit below kPanelUnitClasses counts as class 0.
    const int32_t digit = int32_t(fIdentifier & 0xFF) - '0';
    return digit >= 0 && digit < kPanelUnitClasses ? digit : 0;
}

void TArmyPlacard::SetCount(int16_t count, bool redraw)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t model = hooks.fUnitModel ? hooks.fUnitModel(panel::CurrentPower(), UnitClass()) : 0;
    // Model 2 with a count of 0 gives the base id plus 2 plus the grey offset; with a count of 1
    // the grey offset drops out.
    const int16_t picture = int16_t(kArmyPlacardPicture + model + (count <= 0 ? kGreyPlacardOffset : 0));
    if (count != fCount) {
        SetPicture(picture, true);
        if (redraw) ForceRedraw();
    }
    fCount = count;
}

int32_t TArmyPlacard::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    (void)number, (void)event;
    auto* from = dynamic_cast<TView*>(source);
    if (!from) return 0;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t province = hooks.fSelectedProvince ? hooks.fSelectedProvince() : -1;
    // The source's identifier decides what happens, not the event number. The hook does the work
    // and returns the count to show, so the placard does no arithmetic of its own. The province is
    // -1 when no hook supplies one.
    if (from->fIdentifier == MakeFourCC("plus") && hooks.fReleaseUnitOfClass)
        SetCount(int16_t(hooks.fReleaseUnitOfClass(UnitClass(), province)), true);
    else if (from->fIdentifier == MakeFourCC("minu") && hooks.fHoldBackUnitOfClass)
        SetCount(int16_t(hooks.fHoldBackUnitOfClass(UnitClass(), province)), true);
    return 0;
}

void TArmyPlacard::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    if (fCount <= 0) return;
    const std::string text = std::to_string(fCount);
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoShadow);
    const int32_t w = StringWidth(text);
    // Right-aligned with one pixel kept for the shadow: on a placard 40 wide, a text 12 wide
    // starts at 27 and its shadow ends at 40.
    DrawShadowed(text, fSize.h - w - 1, fSize.v - 3);
}

// ---- TNumberedArrowButton ----

void TNumberedArrowButton::SetNumber(int16_t number, bool redraw)
{
    fNumber = number;
    if (redraw) ForceRedraw();
}

// Returns 2 for the upper half, 1 for the lower and 0 for neither; fPressed holds the same values.
// Both edges and the middle row belong to neither: at a height of 41, rows 1 to 19 give 2, rows 21
// to 40 give 1 and row 20 gives 0. The horizontal position is not looked at.
int16_t TNumberedArrowButton::HalfAt(Point where) const
{
    const Rect inset = GetInsetExtent();
    const int32_t d = where.v - inset.top;
    const int32_t h = inset.bottom - inset.top;
    if (d > 0 && d < h / 2) return 2;
    if (d > h / 2 && d < h) return 1;
    return 0;
}

void TNumberedArrowButton::Draw(const Rect& rect)
{
    (void)rect;
    PenNormal();
    if (GWorldPtr strip = PictureStripWorld(kArrowStripPicture)) {
        // The strip holds upper released, upper pressed, lower released and lower pressed, so the
        // cells start at 0, 11, 22 and 33.
        const int32_t upper = fPressed == 2 ? kArrowWidth : 0;
        const int32_t lower = fPressed == 1 ? 3 * kArrowWidth : 2 * kArrowWidth;
        CopyWorldToPort(strip, Rect{upper, 0, upper + kArrowWidth, kArrowHeight},
                        Rect{0, 0, kArrowWidth, kArrowHeight}, true);
        CopyWorldToPort(strip, Rect{lower, 0, lower + kArrowWidth, kArrowHeight},
                        Rect{0, kLowerArrowTop, kArrowWidth, kLowerArrowTop + kArrowHeight}, true);
    }
    // The number stands in the gap between the two arrows' plates, centred, light on a dark plate of its own:
    // at this size an offset shadow closes the strokes of a 2 or a 3 into an 8.
    const std::string text = std::to_string(fNumber);
    SetForeColor(kNumberPlate);
    // Starts two rows inside the upper arrow's cell, so it has to be painted after the arrows.
    PaintRect(Rect{0, kArrowHeight - 2, kArrowWidth, kLowerArrowTop});
    SetPortTextStyle(0, kBadgeSize, kColorIdInfoText);
    const int32_t w = StringWidth(text);
    MoveTo(int16_t((kArrowWidth - w) / 2), int16_t(kNumberBaseline - 1));
    DrawString(text);
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void TNumberedArrowButton::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                      bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    const int16_t half = HalfAt(current);
    // While the button is held, the pressed half follows the pointer, and a redraw happens just
    // when the half changes.
    if (phase == 0 || phase == 1) {
        if (half != fPressed) {
            fPressed = half;
            ForceRedraw();
        }
        return;
    }
    if (phase != 2) return;
    // The arrow is released before the event goes out, so the superview's handler finds the button
    // at rest.
    if (fPressed != 0) {
        fPressed = 0;
        ForceRedraw();
    }
    // The half under the pointer at release counts, not the one first pressed. Sliding from the
    // upper arrow to the lower one steps down, and letting go on neither half sends nothing.
    if (half != 0 && fSuperView)
        fSuperView->HandleEvent(half == 2 ? kEvtStepUp : kEvtStepDown, this, nullptr);
}

bool TNumberedArrowButton::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    if (IsVisible()) fCursorId = where.v < fSize.v / 2 ? kArrowCursor : -1;
    return TControl::AdjustCursor(where, cursorRgn);
}

// ---- TCivilianButton ----

void TCivilianButton::SetUnit(const CivilianFacts* unit)
{
    fEventNumber = kEvtRadioSelect;
    fUnit = unit ? *unit : CivilianFacts{};
    // Both a null pointer and facts without a unit empty the button and hide it.
    if (!unit || !unit->fUnit) {
        SetShown(false, true);
        return;
    }
    // Neither call here redraws, so showing a new unit on screen is left to the caller.
    SetShown(true, false);
    SetEnabledRedraw(true, false);
    const PanelGameHooks& hooks = GetPanelGameHooks();
    fImageOffset = int16_t(hooks.fUnitImageColumn ? hooks.fUnitImageColumn(*unit) : 0);
}

void TCivilianButton::Draw(const Rect& rect)
{
    // A disabled button leaves out its own picture and shows the unit image alone.
    if (IsEnabled()) TRadioPictureButton::Draw(rect);
    if (GWorldPtr strip = UnitImageWorld())
        CopyWorldToPort(strip, Rect{fImageOffset, 0, fImageOffset + kUnitImageSize, kUnitImageSize},
                        Rect{0, 2, kUnitImageSize, kUnitImageSize + 2}, true);
}

// ---- THQButton ----

void THQButton::DoPostCreate(int32_t context)
{
    // The four looks are consecutive ids counted from the picture in place at creation: 500 would
    // give 500 normal, 501 pressed, 502 and 503 for states 1 and 2. That picture has to be set
    // before this runs, since SetPicture later changes fPictureId.
    TPicture::DoPostCreate(context);
    fNormalPicture = fPictureId;
    fPressedPicture = int16_t(fPictureId + 1);
    fState1Picture = int16_t(fPictureId + 2);
    fState2Picture = int16_t(fPictureId + 3);
    fState = 0;
    fEventNumber = kEvtRadioSelect;
}

int16_t THQButton::StatePicture() const
{
    return fState == 1 ? fState1Picture : fState == 2 ? fState2Picture : fNormalPicture;
}

// Clears the highlight directly, so the state's own picture replaces a pressed one. State 2 also
// disables the button, and none of this asks for a redraw.
void THQButton::SetState(int16_t state)
{
    fState = state;
    fHilite = 0;
    SetPicture(StatePicture(), false);
    SetEnabledRedraw(state != 2, false);
}

void THQButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    // Letting go returns to the picture of the current state, which need not be the normal one.
    SetPicture(on ? fPressedPicture : StatePicture(), true);
    if (redraw)
        if (TWindow* window = GetOwningWindow()) window->Update();
}

void THQButton::SetPressedIfEnabled(bool on, bool redraw)
{
    if (IsEnabled()) SetHilite(on, redraw);
}

int32_t THQButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    switch (number) {
    case kEvtRadioSelect:
        // Selection presses the button in, then goes on to the control's handling even when the
        // button is disabled. The two highlight events below end here.
        if (!fHilite) SetPressedIfEnabled(true, true);
        return TControl::DoEvent(number, source, event);
    case kEvtHiliteOn:
        SetPressedIfEnabled(true, true);
        return 0;
    case kEvtHiliteOff:
        SetPressedIfEnabled(false, true);
        return 0;
    default:
        return TControl::DoEvent(number, source, event);
    }
}
