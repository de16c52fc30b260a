// Arrows and steppers: the auto-repeat of step events while the button is held.
#include "framework/UArrows.h"

#include "oslayer/Clock.h"
#include "platform/Toolbox.h"

const os::RuntimeClass TArrowsControl::kRuntimeClass =
    os::DeclareClass<TArrowsControl, TPicture>("TArrowsControl");
const os::RuntimeClass TSidewaysArrow::kRuntimeClass =
    os::DeclareClass<TSidewaysArrow, TUpDownPictureButton>("TSidewaysArrow");
const os::RuntimeClass TUpDownView::kRuntimeClass = os::DeclareClass<TUpDownView, TControl>("TUpDownView");
const os::RuntimeClass TRightLeftView::kRuntimeClass =
    os::DeclareClass<TRightLeftView, TControl>("TRightLeftView");

void RegisterArrowClasses()
{
    for (const os::RuntimeClass* cls : {&TArrowsControl::kRuntimeClass, &TSidewaysArrow::kRuntimeClass,
                                        &TUpDownView::kRuntimeClass, &TRightLeftView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// Sends the step event at the press and, while the button is held, at the repeat rhythm; only while the
// pointer is inside, though the rhythm runs on outside. Every press steps, however soon after the last.
void Repeat(TControl* control, uint32_t& nextRepeat, int32_t phase, Point current, int32_t event)
{
    if (phase == 2) return;
    const uint32_t now = TickCount();
    if (phase == 0) {
        nextRepeat = now + uint32_t(kFirstRepeatTicks - kRepeatTicks);
    } else {
        if (!os::TickReached(now, nextRepeat + uint32_t(kRepeatTicks))) return;
        nextRepeat = now;
    }
    if (control->ContainsPoint(current)) control->HandleEvent(event, control, nullptr);
}

int32_t UpOrDown(const TControl* control, Point current)
{
    return current.v <= control->fSize.v / 2 ? kEvtStepUp : kEvtStepDown;
}

int32_t RightOrLeft(const TControl* control)
{
    return control->fIdentifier == MakeFourCC("rght") ? kEvtStepUp : kEvtStepDown;
}

} // namespace

void TArrowsControl::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    Repeat(this, fNextRepeat, phase, current, UpOrDown(this, current));
}

void TSidewaysArrow::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                bool moved)
{
    TUpDownPictureButton::TrackMouse(phase, tracker, previous, current, moved);
    // The release's click may have freed the button: nothing of it is touched after.
    if (phase == 2) return;
    Repeat(this, fNextRepeat, phase, current, RightOrLeft(this));
}

void TUpDownView::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    Repeat(this, fNextRepeat, phase, current, UpOrDown(this, current));
}

void TRightLeftView::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    Repeat(this, fNextRepeat, phase, current, RightOrLeft(this));
}
