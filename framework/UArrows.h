// Controls that turn a held mouse button into a stream of step events for the cluster around them: 100 one
// more (up or right), 101 one less (down or left). The first comes with the press, the next 15 ticks later
// and then one every 5 ticks while the pointer stays inside.
#pragma once

#include <cstdint>

#include "framework/UPictureButton.h"

// Ticks from the press to the first repeat, and between repeats.
constexpr int32_t kFirstRepeatTicks = 15;
constexpr int32_t kRepeatTicks = 5;

// A picture of an up and a down arrow: the upper half steps up.
class TArrowsControl : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint32_t fNextRepeat = 0; // the tick from which, plus the repeat time, the next step may come

    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    TObject* Clone() const override { return new TArrowsControl(*this); }
};

// One arrow button ('rght' steps up, any other id down) with pressed and released pictures; besides the
// steps it tracks and clicks as a button.
class TSidewaysArrow : public TUpDownPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint32_t fNextRepeat = 0;

    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    TObject* Clone() const override { return new TSidewaysArrow(*this); }
};

// The arrows without pictures of their own: invisible areas over a background picture.
class TUpDownView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint32_t fNextRepeat = 0;

    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    TObject* Clone() const override { return new TUpDownView(*this); }
};

class TRightLeftView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint32_t fNextRepeat = 0;

    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    TObject* Clone() const override { return new TRightLeftView(*this); }
};

void RegisterArrowClasses();
