// The two-picture volume slider.
#include "screens/shell/TwoPicSlider.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/USoundPlayer.h"
#include "framework/UUtilities.h"
#include "platform/ResourceMgr.h"
#include "world/turn/TSimMgr.h"

// Draws a vertical volume slider from two pictures, the filled one showing below the current level
// and the empty one above it, and turns mouse movement into a volume. The state is a pixel height
// measured from the bottom, and SliderLevel and SliderValue convert between that height and a
// volume. Setup must run after the control has its size, since the starting level is worked out
// from the height; until both pictures exist, Draw paints nothing.
const os::RuntimeClass TTwoPicSlider::kRuntimeClass = os::DeclareClass<TTwoPicSlider, TControl>("TTwoPicSlider");

namespace {

constexpr int32_t kListOptions = 10051;
constexpr int32_t kOffTextEntry = 60;
constexpr int32_t kOffTextColor = 11116;
constexpr int32_t kOffShadowColor = 11111;
constexpr int32_t kMusicOptionWord = 3;

} // namespace

// Heights below kSliderOffLevel count as off, and the rest is scaled linearly, rounding down. With
// 100 pixels above that mark and a maximum of 7, a level 50 above it gives 350 / 100 = 3.
int32_t SliderValue(int32_t level, int32_t height, int32_t maximum)
{
    if (level < kSliderOffLevel || height <= kSliderOffLevel) return 0;
    return std::clamp((level - kSliderOffLevel) * maximum / (height - kSliderOffLevel), 0, maximum);
}

int32_t SliderLevel(int32_t value, int32_t height, int32_t maximum)
{
    if (maximum <= 0 || height <= kSliderOffLevel) return 0;
    const int32_t level = std::clamp(value, 0, maximum) * (height - kSliderOffLevel) / maximum;
    // A scaled result of 0 stays at 0, below the off mark, so Draw shows the off text.
    return level == 0 ? 0 : level + kSliderOffLevel;
}

TTwoPicSlider::~TTwoPicSlider()
{
    DisposeWorlds();
}

void TTwoPicSlider::DisposeWorlds()
{
    TDisplayMgr::DisposeWorld(&fFilledWorld);
    TDisplayMgr::DisposeWorld(&fEmptyWorld);
}

void TTwoPicSlider::Setup(int16_t filledPicture, int16_t emptyPicture, SliderKind kind, int32_t value)
{
    DisposeWorlds();
    fFilledWorld = MakeGWorldFromPicture(filledPicture);
    fEmptyWorld = MakeGWorldFromPicture(emptyPicture);
    fKind = kind;
    fLevel = int16_t(SliderLevel(value, fSize.v, Maximum()));
}

void TTwoPicSlider::Free()
{
    DisposeWorlds();
    TControl::Free();
}

void TTwoPicSlider::Draw(const Rect& rect)
{
    (void)rect;
    if (!fFilledWorld || !fEmptyWorld) return;
    const int32_t w = fSize.h;
    const int32_t h = fSize.v;
    const int32_t level = fLevel < kSliderOffLevel ? 0 : fLevel;
    // The top is 0, so a height of 100 and a level of 30 put the boundary at row 70.
    const int32_t edge = h - level;
    if (edge > 0) CopyWorldToPort(fEmptyWorld, Rect{0, 0, w, edge}, Rect{0, 0, w, edge}, false);
    if (level > 0) CopyWorldToPort(fFilledWorld, Rect{0, edge, w, h}, Rect{0, edge, w, h}, false);
    if (fLevel >= kSliderOffLevel) return;
    std::string off;
    if (gResourceMgr) gResourceMgr->GetIndString(off, kListOptions, kOffTextEntry);
    SetPortTextStyle(0, 14, kOffTextColor);
    const int32_t x = w / 2 - StringWidth(off) / 2;
    const int32_t y = h / 2 + 4;
    SetForeColor(ColorIdToColorRef(kOffShadowColor));
    // The shadow goes first, one pixel right and down, so the text lands on top of it.
    MoveTo(int16_t(x + 1), int16_t(y + 1));
    DrawString(off);
    SetForeColor(ColorIdToColorRef(kOffTextColor));
    MoveTo(int16_t(x), int16_t(y));
    DrawString(off);
}

void TTwoPicSlider::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    if (phase != 1 && phase != 2) return;
    // A drag beyond either end holds at that end.
    const int32_t v = std::clamp(current.v, 0, fSize.v);
    const int32_t level = fSize.v - v;
    if (level != fLevel) {
        fLevel = int16_t(level);
        ForceRedraw();
        Update();
        // Music follows the drag at once, while the sound volume waits for phase 2, where a click
        // plays at the new setting.
        if (fKind == SliderKind::kMusic) {
            SetMusicVolume(Value());
            if (gSimMgr) gSimMgr->fOptions[kMusicOptionWord] = int16_t(Value());
        }
    }
    if (phase == 2 && fKind == SliderKind::kSound && gSoundPlayer) {
        gSoundPlayer->SetSoundVolume(Value());
        gSoundPlayer->PlaySoundDefault(kSliderClickSound, 0, 1);
    }
}
