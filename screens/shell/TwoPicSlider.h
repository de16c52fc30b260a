// The volume slider of the preferences screen: a level filled from the bottom, drawn from two pictures (the
// filled one below the level, the empty one above it). Below 12 pixels the slider is off and says so.
#pragma once

#include <cstdint>

#include "framework/TControl.h"
#include "platform/QuickDraw.h"

constexpr int32_t kSliderOffLevel = 12; // levels below this are off (value 0)
constexpr int32_t kMusicMaximum = 255;
constexpr int32_t kSoundMaximum = 100;
constexpr int16_t kSliderClickSound = 7000;

enum class SliderKind : int32_t { kNeither = 0, kMusic = 1, kSound = 2 };

// The value a level stands for, 0 to `maximum`, in a slider `height` pixels high.
int32_t SliderValue(int32_t level, int32_t height, int32_t maximum);
// The level that shows a value: 0 when it would be 0, else 12 higher.
int32_t SliderLevel(int32_t value, int32_t height, int32_t maximum);

class TTwoPicSlider : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fFilledWorld = nullptr; // owned
    GWorldPtr fEmptyWorld = nullptr;  // owned
    int16_t fLevel = 0;               // pixels filled from the bottom, 0 to the height
    SliderKind fKind = SliderKind::kNeither;

    TTwoPicSlider() = default;
    TTwoPicSlider(const TTwoPicSlider& other) : TControl(other), fLevel(other.fLevel), fKind(other.fKind) {}
    ~TTwoPicSlider() override;

    // The two pictures, the kind, and the level from a value.
    void Setup(int16_t filledPicture, int16_t emptyPicture, SliderKind kind, int32_t value);
    int32_t Maximum() const { return fKind == SliderKind::kMusic ? kMusicMaximum : kSoundMaximum; }
    int32_t Value() const { return SliderValue(fLevel, fSize.v, Maximum()); }

    void Free() override;
    void Draw(const Rect& rect) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved) override;
    TObject* Clone() const override { return new TTwoPicSlider(*this); }

private:
    void DisposeWorlds();
};
