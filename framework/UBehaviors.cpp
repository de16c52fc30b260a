// Hotspot, info-bar and drop-shadow behaviours.
#include "framework/UBehaviors.h"

#include "framework/UTextWidgets.h"
#include "framework/UWidgetEvents.h"

// Lets a behaviour attached to a view post an event, show help or redraw text on the view's
// behalf. Each reaches its view through fOwner and checks the cast before using it.
// TInfoBarBehavior copies the help text and the view's frame in Attach, which therefore has to
// come before ShowHelp.
const os::RuntimeClass THotspotBehavior::kRuntimeClass =
    os::DeclareClass<THotspotBehavior, TBehavior>("THotspotBehavior");
const os::RuntimeClass TInfoBarBehavior::kRuntimeClass =
    os::DeclareClass<TInfoBarBehavior, TBehavior>("TInfoBarBehavior");
const os::RuntimeClass TDropShadowTextBehavior::kRuntimeClass =
    os::DeclareClass<TDropShadowTextBehavior, TBehavior>("TDropShadowTextBehavior");

void RegisterBehaviorClasses()
{
    for (const os::RuntimeClass* cls : {&THotspotBehavior::kRuntimeClass, &TInfoBarBehavior::kRuntimeClass,
                                        &TDropShadowTextBehavior::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

const Rect kWholeScreen{0, 0, 640, 480};

} // namespace

bool THotspotBehavior::Activate()
{
    auto* owner = dynamic_cast<TView*>(fOwner);
    if (!owner) {
        ReportAssertion("UBehaviors");
        return false;
    }
    const bool screenView =
        owner->fIdentifier == MakeFourCC("DLOG") || owner->fIdentifier == MakeFourCC("main");
    // A screen's top view receives its own event; other views hand it to their superview, and one
    // without a superview posts nothing.
    TView* target = screenView ? owner : owner->fSuperView;
    if (!target) return false;
    auto* event = new TEvent();
    event->fValue = kEvtHotspot;
    event->fNumber = kEvtHotspot;
    event->fSource = owner;
    event->fTarget = target;
    target->PostEvent(event);
    return false;
}

void TInfoBarBehavior::Attach(const std::string& text, TView* view)
{
    if (!view) {
        ReportAssertion("UBehaviors");
        return;
    }
    fIdentifier = MakeFourCC("infB");
    // The frame is a copy taken now, so moving the view later does not change what ShowHelp passes
    // on.
    fOwnerFrame = view->GetFrame();
    fHelpText = text;
    if (!view->WantsCursor()) {
        auto* dummy = new TView();
        dummy->Init(0, view, Point{0, 0}, view->fSize);
        dummy->fIdentifier = MakeFourCC("dumy");
        dummy->SetEnabledRedraw(false, false);
        dummy->SetShown(false, false);
    }
    view->AddBehavior(this);
}

bool TInfoBarBehavior::ShowHelp(int32_t unused, RgnHandle cursorRegion)
{
    (void)unused;
    if (gInfoBar) gInfoBar->ShowTextFor(fHelpText, fOwnerFrame);
    // The info bar may have drawn in its own coordinates, so the owner's drawing origin is set
    // again.
    if (auto* owner = dynamic_cast<TView*>(fOwner)) owner->SetDrawingOrigin();
    if (cursorRegion && EmptyRgn(cursorRegion)) RectRgn(cursorRegion, kWholeScreen);
    return false;
}

void TDropShadowTextBehavior::SetColor(COLORREF color)
{
    fColor = color;
    fIdentifier = MakeFourCC("drop");
}

void TDropShadowTextBehavior::DrawHook(const Rect& rect)
{
    (void)rect;
    auto* owner = dynamic_cast<TStaticText*>(fOwner);
    if (!owner) return;
    SetForeColorIfChanged(fColor);
    // All four sides move by one, so the text box keeps its size: 10, 10, 110, 30 becomes 9, 9,
    // 109, 29.
    const Rect inset = owner->GetInsetExtent();
    owner->DrawTextAt(owner->GetText(),
                      Rect{inset.left - 1, inset.top - 1, inset.right - 1, inset.bottom - 1},
                      owner->fJustification);
}
