// The commodity tabs at the right edge of the deal book and the offer desk: a strip of 15 tabs (17 once oil
// is known), drawn from two pictures (all tabs plain, all tabs selected); a click on a tab sends the
// superview event 11000 + the tab's index.
#pragma once

#include <array>
#include <cstdint>

#include "framework/TControl.h"
#include "platform/QuickDraw.h"

inline constexpr const char* kDealTabControlClass = "TDealTabControl";

constexpr int32_t kEvtDealTab = 11000; // + the tab's index
constexpr int16_t kDealTabCount = 17;
constexpr int16_t kDealTabCountWithoutOil = 15;

// The commodity of each tab, by the oil flag (0 before oil is known, 1 after): finished goods first, then
// materials, then resources; -1 a tab without commodity.
inline constexpr std::array<std::array<int16_t, kDealTabCount>, 2> kDealTabCommodities = {{
    {13, 14, 15, 16, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, -1, -1},
    {13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6},
}};

// The commodity of tab `tab` (0-16) with or without oil; -1 for a tab without commodity or outside the strip.
int16_t DealTabCommodity(int32_t tab, bool oilKnown);
// Whether oil is known in the world (the technology manager's flag).
bool DealTabsOilKnown();

class TDealTabControl : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fSelectedTab = -1;
    int16_t fTabHeight = 16;
    int16_t fTabCount = kDealTabCount;
    GWorldPtr fSelectedStrip = nullptr; // owned; none until SetUp
    GWorldPtr fNormalStrip = nullptr;   // owned

    TDealTabControl() { fEventNumber = 20; }
    // A copy owns no strips of its own.
    TDealTabControl(const TDealTabControl& other);
    ~TDealTabControl() override;

    // The strips from pictureId (+ 1 with oil) and that picture + 4; 15 tabs without oil.
    virtual void SetUp(int16_t pictureId, bool oilKnown);
    virtual void SetSelectedTab(int16_t tab, bool redraw);
    // The tab under a point of the control's own coordinates; -1 outside the tabs.
    int16_t TabAt(Point where) const;

    void Draw(const Rect& rect) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current, bool moved) override;
    void Free() override;
    TObject* Clone() const override { return new TDealTabControl(*this); }

private:
    void DisposeStrips();
};
