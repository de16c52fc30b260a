// Picture buttons: how each member's state maps to a picture or to visibility, and the events it sends.
#include "framework/UPictureButton.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UUtilities.h"
#include "platform/CDib.h"

// Turns presses and events into a button's look and reports them onward. The look is carried in
// different ways: by visibility, by a picture id shifted a fixed distance, by a swap with an id
// kept in fUserValue, or by an offset into a strip of images. SetHilite is the common entry, and
// it returns early when the state is unchanged, because the shifts are relative and a repeat would
// move them twice. Toggles treat visibility itself as their state, ask their cluster before
// turning on by a click, and tell their superview afterwards.
const os::RuntimeClass TPictureButton::kRuntimeClass =
    os::DeclareClass<TPictureButton, TPicture>("TPictureButton");
const os::RuntimeClass TAlwaysPictureButton::kRuntimeClass =
    os::DeclareClass<TAlwaysPictureButton, TPictureButton>("TAlwaysPictureButton");
const os::RuntimeClass T2PictureButton::kRuntimeClass =
    os::DeclareClass<T2PictureButton, TPictureButton>("T2PictureButton");
const os::RuntimeClass TToggleButton::kRuntimeClass =
    os::DeclareClass<TToggleButton, TPicture>("TToggleButton");
const os::RuntimeClass TPictureRadioButton::kRuntimeClass =
    os::DeclareClass<TPictureRadioButton, TToggleButton>("TPictureRadioButton");
const os::RuntimeClass TUberCluster::kRuntimeClass = os::DeclareClass<TUberCluster, TCluster>("TUberCluster");
const os::RuntimeClass TUpDownPictureButton::kRuntimeClass =
    os::DeclareClass<TUpDownPictureButton, TPicture>("TUpDownPictureButton");
const os::RuntimeClass TRadioPictureButton::kRuntimeClass =
    os::DeclareClass<TRadioPictureButton, TUpDownPictureButton>("TRadioPictureButton");
const os::RuntimeClass TOnOffRadioButton::kRuntimeClass =
    os::DeclareClass<TOnOffRadioButton, TPictureButton>("TOnOffRadioButton");
const os::RuntimeClass TCzechBox::kRuntimeClass =
    os::DeclareClass<TCzechBox, TUpDownPictureButton>("TCzechBox");
const os::RuntimeClass TColorKeyButton::kRuntimeClass =
    os::DeclareClass<TColorKeyButton, TColorKeyPicture>("TColorKeyButton");
const os::RuntimeClass TGWorldButton::kRuntimeClass =
    os::DeclareClass<TGWorldButton, TControl>("TGWorldButton");
const os::RuntimeClass TClickZone::kRuntimeClass = os::DeclareClass<TClickZone, TControl>("TClickZone");
const os::RuntimeClass TTextPictureButton::kRuntimeClass =
    os::DeclareClass<TTextPictureButton, TUpDownPictureButton>("TTextPictureButton");

void RegisterPictureButtonClasses()
{
    for (const os::RuntimeClass* cls :
         {&TPictureButton::kRuntimeClass, &TAlwaysPictureButton::kRuntimeClass,
          &T2PictureButton::kRuntimeClass, &TToggleButton::kRuntimeClass, &TPictureRadioButton::kRuntimeClass,
          &TUberCluster::kRuntimeClass, &TUpDownPictureButton::kRuntimeClass,
          &TRadioPictureButton::kRuntimeClass, &TOnOffRadioButton::kRuntimeClass, &TCzechBox::kRuntimeClass,
          &TColorKeyButton::kRuntimeClass, &TGWorldButton::kRuntimeClass, &TClickZone::kRuntimeClass,
          &TTextPictureButton::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// The pressed look of a button that is always shown lies this far below its picture id.
constexpr int16_t kAlwaysPressedOffset = 100;

// Toggles whose switch-off by event 32 is first reported to their superview.
constexpr const char* kReportingToggles[] = {"alli", "empi", "fGP0", "fGP1", "fGP2", "fGP3", "fGP4",
                                             "fGP5", "fGP6", "nonA", "rela", "tpol", "war "};
// Toggles of the unit toolbar cluster that hide when switched off.
constexpr const char* kUnitToolbarToggles[] = {"dfnd", "done", "latr", "move", "opt1",
                                               "opt2", "opt3", "opt4", "opt5"};

// Reads exactly four characters, so a shorter name has to be padded with a blank, as "war " is.
FourCC Id(const char* text)
{
    const char name[5] = {text[0], text[1], text[2], text[3], 0};
    return MakeFourCC(name);
}

template <size_t N> bool IsOneOf(FourCC identifier, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [identifier](const char* n) { return Id(n) == identifier; });
}

bool ClusterMayTurnOn(TView* member)
{
    // A member whose superview is not a TUberCluster has nobody to ask and may turn on.
    auto* cluster = dynamic_cast<TUberCluster*>(member->fSuperView);
    return !cluster || cluster->MayTurnOn(member);
}

} // namespace

// ---- TPictureButton ----

void TPictureButton::RedrawNow()
{
    // Nothing is painted while drawing is disabled or the host window has no handle; the changed
    // state stays and shows at a later paint.
    if (!gDrawingEnabled || !fHostWindow || !fHostWindow->HasHandle()) return;
    InvalidateRect(nullptr);
    fHostWindow->UpdateNow();
}

// The picture is the pressed look only: it is visible while lit and hidden otherwise.
void TPictureButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    SetShown(on, true);
    if (redraw) RedrawNow();
}

void TPictureButton::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    PlayWidgetSound(fClickSound);
    TControl::DoMouseDown(where, event, b, c);
}

void TAlwaysPictureButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    // Picture 1200 becomes 1100 when lit and 1200 again when put out. Without the test above, a
    // second call with the same state would go on to 1000.
    SetPicture(int16_t(on ? fPictureId - kAlwaysPressedOffset : fPictureId + kAlwaysPressedOffset), true);
    if (redraw) RedrawNow();
}

void TAlwaysPictureButton::SetState(bool shown, bool redraw)
{
    SetShown(shown, redraw);
}

void T2PictureButton::SetState(bool active, bool redraw)
{
    const int32_t shown = fPictureId;
    const int32_t kept = fUserValue;
    // The lower of the two ids is the active picture. With 510 shown and 500 kept, activating
    // swaps them; a second activation finds 510 kept and 500 shown and does nothing. With equal
    // ids the call never has an effect, not even on the enabled state.
    if (!((active && kept < shown) || (!active && shown < kept))) return;
    SetPicture(int16_t(kept), false);
    fUserValue = shown;
    SetEnabledRedraw(active, false);
    // The active button is hidden, as it then shows only while lit; the inactive one stays
    // visible. Only this last step passes on the redraw, so the earlier ones cause no painting in
    // between.
    SetShown(!active, redraw);
}

// ---- Toggles ----

bool TToggleButton::IsOn()
{
    // There is no separate flag, so showing or hiding a toggle by any other route also switches
    // it.
    return IsVisible();
}

void TToggleButton::SetOn(bool on, bool redraw)
{
    SetShown(on, redraw);
    // Only turning on changes the cluster's selection; turning off leaves the cluster's selection
    // as it was.
    if (on)
        if (auto* cluster = dynamic_cast<TCluster*>(fSuperView)) cluster->SetSelection(fIdentifier);
    SetDrawingOrigin();
    Redraw(nullptr);
}

bool TToggleButton::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)where, (void)event, (void)b, (void)c;
    if (!IsEnabled()) return false;
    // The state is read before SetOn, because the event sent below must tell which way the toggle
    // went and IsOn has changed by then.
    const bool on = IsOn();
    // A refusal by the cluster still counts as a handled click, while a disabled toggle answers
    // false.
    if (!on && !ClusterMayTurnOn(this)) return true;
    SetOn(!on, true);
    if (fSuperView) fSuperView->HandleEvent(on ? kEvtToggleOff : kEvtToggleOn, this, nullptr);
    return true;
}

int32_t TToggleButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtHiliteOn) return 0;
    if (number != kEvtHiliteOff) return TControl::DoEvent(number, source, event);
    // This must come before SetOn(false): only a toggle that is still on reports, and the
    // superview hears of it while the toggle is visible.
    if (IsOn() && IsOneOf(fIdentifier, kReportingToggles) && fSuperView)
        fSuperView->HandleEvent(kEvtHiliteOff, this, event);
    SetOn(false, true);
    // Hides the toggle whatever SetOn did; TPictureRadioButton's SetOn, for one, does nothing
    // while the button is disabled.
    if (fSuperView && fSuperView->fIdentifier == MakeFourCC("uClu") &&
        IsOneOf(fIdentifier, kUnitToolbarToggles))
        SetShown(false, true);
    return 0;
}

void TPictureRadioButton::SetOn(bool on, bool redraw)
{
    if (!IsEnabled()) return;
    TToggleButton::SetOn(on, redraw);
}

bool TPictureRadioButton::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)where, (void)event, (void)b, (void)c;
    // A click cannot turn a radio button off; on one that is already on it goes unhandled and
    // sends no event.
    if (IsOn() || !IsEnabled()) return false;
    if (!ClusterMayTurnOn(this)) return true;
    SetOn(true, true);
    if (fSuperView) fSuperView->HandleEvent(kEvtToggleOn, this, nullptr);
    return true;
}

void TPictureRadioButton::SetEnabledWithPicture(bool enable, bool redraw)
{
    // fUserValue holds the picture for the other enabled state, 0 meaning there is none. With
    // picture 300 and value 310, disabling shows 310 and keeps 300, and enabling swaps them back.
    // The comparison needs the old state, so SetEnabledRedraw comes last.
    if (enable != IsEnabled() && fUserValue != 0) {
        const int16_t old = fPictureId;
        SetPicture(int16_t(fUserValue), false);
        fUserValue = old;
        FitToPicture();
        // A disabled button is made visible to show its disabled picture; an enabled one is
        // hidden, which also means off.
        SetShown(!enable, redraw);
    }
    SetEnabledRedraw(enable, redraw);
}

void TPictureRadioButton::FitToPicture()
{
    if (!fDib) return;
    const DibSize size = fDib->GetSize();
    // The top left corner stays: a location of 40, 10 and a picture of 30 by 20 give a frame from
    // 40, 10 to 70, 30. Without a loaded picture the old frame is kept.
    SetFrame(Rect{fLocation.h, fLocation.v, fLocation.h + size.cx, fLocation.v + size.cy}, true);
}

bool TUberCluster::MayTurnOn(TView* member)
{
    (void)member;
    // A false answer would make the toggles' mouse handlers consume the click without changing
    // state.
    return true;
}

// ---- Up-down buttons ----

void TUpDownPictureButton::UpdateNow()
{
    if (TWindow* window = GetWindow())
        window->Update();
    else
        Update();
}

void TUpDownPictureButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    // The lit picture is the next id, so 900 and 901 alternate; the test above keeps a repeated
    // call from reaching 902.
    SetPicture(int16_t(on ? fPictureId + 1 : fPictureId - 1), true);
    if (redraw) UpdateNow();
}

void TUpDownPictureButton::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    PlayWidgetSound(fClickSound);
    TControl::DoMouseDown(where, event, b, c);
}

void TRadioPictureButton::SetOn(bool on, bool redraw)
{
    // While disabled the button keeps its present look, lit or not.
    if (IsEnabled()) SetHilite(on, redraw);
}

int32_t TRadioPictureButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    switch (number) {
    case kEvtRadioSelect:
        // A select event lights the button first and then travels on through TControl, whereas the
        // two hilite events end here.
        if (!fHilite) SetOn(true, false);
        return TControl::DoEvent(number, source, event);
    case kEvtHiliteOn:
        SetOn(true, false);
        return 0;
    case kEvtHiliteOff:
        SetOn(false, false);
        return 0;
    default:
        return TControl::DoEvent(number, source, event);
    }
}

void TOnOffRadioButton::SetOn(bool on, bool redraw)
{
    if (IsEnabled()) SetHilite(on, redraw);
}

int32_t TOnOffRadioButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    switch (number) {
    case kEvtRadioSelect:
        // Unlike TRadioPictureButton, this asks for the redraw, so the change is painted at once.
        if (!fHilite) SetOn(true, true);
        return TControl::DoEvent(number, source, event);
    case kEvtHiliteOn:
        SetOn(true, true);
        return 0;
    case kEvtHiliteOff:
        SetOn(false, true);
        return 0;
    default:
        return TControl::DoEvent(number, source, event);
    }
}

// ---- TCzechBox ----

void TCzechBox::SetChecked(bool checked, bool redraw)
{
    if ((fChecked != 0) == checked) return;
    fChecked = checked ? 1 : 0;
    UpdatePicture(redraw);
}

void TCzechBox::UpdatePicture(bool redraw)
{
    // An odd id is the checked or pressed picture and an even one the plain picture, so the pair
    // must start on an even id. The id is set from both flags rather than shifted: a box at 901
    // that is checked and lit stays at 901 when the hilite goes out, and returns to 900 only when
    // both are off.
    const bool odd = fChecked || fHilite;
    int16_t id = fPictureId;
    if (odd && (id & 1) == 0)
        id = int16_t(id | 1);
    else if (!odd && (id & 1) != 0)
        id = int16_t(id & ~1);
    if (id != fPictureId) SetPicture(id, redraw);
    if (redraw) UpdateNow();
}

void TCzechBox::Toggle(bool redraw)
{
    SetChecked(!fChecked, redraw);
}

void TCzechBox::ToggleIfState(bool state, bool redraw)
{
    // Changes the box only if it is in the given state: true clears a checked box and leaves an
    // unchecked one alone.
    if (IsChecked() == state) SetChecked(!state, redraw);
}

void TCzechBox::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    UpdatePicture(redraw);
}

int32_t TCzechBox::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The check turns over before the event goes on to TControl.
    if (number == kEvtHiliteToggle) Toggle(true);
    return TControl::DoEvent(number, source, event);
}

void TCzechBox::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    // Its pressed look is the hilite: lit while the pointer is in, and the release's toggle of the hilite
    // (event 33) puts it out again after the box has turned over.
    switch (phase) {
    case 0:
        SetHilite(true, true);
        break;
    case 1:
        SetHilite(ContainsPoint(current), true);
        break;
    case 2:
        // A release outside the box sends no event, so the check stays as it was.
        if (!ContainsPoint(current)) break;
        // The box's own state is settled first, by a kind of event that depends on fEventNumber;
        // the box's event follows, so whoever handles it finds the new state.
        HandleEvent(fEventNumber == kEvtCheckBox      ? kEvtHiliteToggle
                    : fEventNumber == kEvtRadioSelect ? kEvtHiliteOn
                                                      : kEvtHiliteOff,
                    this, nullptr);
        HandleEvent(fEventNumber, this, nullptr);
        break;
    default:
        break;
    }
}

void TCzechBox::DoPostCreate(int32_t context)
{
    TUpDownPictureButton::DoPostCreate(context);
    // Set after the base class's work so that this number stands; TrackMouse relies on it to
    // choose the toggle on release.
    fEventNumber = kEvtCheckBox;
}

// ---- TColorKeyButton ----

void TColorKeyButton::UpdateNow()
{
    if (TWindow* window = GetWindow())
        window->Update();
    else
        Update();
}

void TColorKeyButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    SetPicture(int16_t(on ? fPictureId + 1 : fPictureId - 1), true);
    if (redraw) UpdateNow();
}

// ---- TGWorldButton ----

TGWorldButton::~TGWorldButton()
{
    TDisplayMgr::DisposeWorld(&fWorld);
}

void TGWorldButton::Init(TView* superView, Point location, Point size, int16_t pictureId)
{
    TView::Init(0, superView, location, size, 0, 0, false);
    // A repeated Init gives up the earlier world before the pointer is overwritten.
    TDisplayMgr::DisposeWorld(&fWorld);
    fWorld = MakeGWorldFromPicture(pictureId);
}

void TGWorldButton::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    // The looks lie side by side in the world, each as wide as the view: at width 40 the offset
    // goes from 0 to 40 when lit and back to 0. The width must not change while lit, or the way
    // back would miss the start.
    fStripOffset = int16_t(on ? fStripOffset + fSize.h : fStripOffset - fSize.h);
    ForceRedraw();
    if (redraw) Update();
}

void TGWorldButton::Draw(const Rect& rect)
{
    (void)rect;
    if (!fWorld) return;
    CopyWorldToPort(fWorld, Rect{fStripOffset, 0, fStripOffset + fSize.h, fSize.v}, GetExtent(), true);
}

void TGWorldButton::Free()
{
    TDisplayMgr::DisposeWorld(&fWorld);
    TControl::Free();
}

// ---- TClickZone ----

void TClickZone::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    PlayWidgetSound(fClickSound);
    TControl::DoMouseDown(where, event, b, c);
}

// ---- TTextPictureButton ----

void TTextPictureButton::Init(TView* superView, Point location, Point size, int16_t pictureId,
                              const std::string& caption, int16_t textSize, int16_t textColorId,
                              int16_t shadowColorId)
{
    TPicture::Init(superView, location, size, 0, 0, pictureId);
    fCaption = caption;
    fTextSize = textSize;
    fTextColorId = textColorId;
    fShadowColorId = shadowColorId;
}

void TTextPictureButton::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    // The style is set before measuring, since the width and height depend on it.
    SetPortTextStyle(0, fTextSize, fShadowColorId);
    const int32_t width = StringWidth(fCaption);
    const int32_t height = GetFontForStyle(GetTextStyle()).Height();
    const int32_t down = fHilite ? 1 : 0;
    const int32_t w = fSize.h;
    const int32_t h = fSize.v;
    // The shadow is drawn first, one pixel right and down, so that the caption lies over it. In a
    // button of 100 by 30 with text 40 wide and 12 high, the caption starts at 30, 18 and the
    // shadow at 31, 19; a lit button moves both by one more pixel. A caption wider than the button
    // starts left of its edge.
    MoveTo(int16_t(w / 2 + down - width / 2 + 1), int16_t(height / 4 + h / 2 + down + 1));
    DrawString(fCaption);
    SetForeColor(ColorIdToColorRef(fTextColorId));
    MoveTo(int16_t(w / 2 + down - width / 2), int16_t(h / 2 + down + height / 4));
    DrawString(fCaption);
}
