// The industry screen's 'main' view: the industrial town with every building of the power's industry at its
// site and level, the info bar's texts for the buildings, the building windows it opens and reopens, and
// the placards' figures around it.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "framework/TControl.h"
#include "framework/UPictureView.h"
#include "framework/UScreenSetups.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"

class TCity;
class TTransFocusAnimation;

constexpr int32_t kIndustryBuildingCount = 16;
constexpr int32_t kIndustryAnimationCount = 24;    // 8 groups x 3 slots
constexpr int32_t kFirstConstructionEvent = 10000; // + building
constexpr int16_t kIndustryTownPicture = 6000;
constexpr int16_t kBuildingPictureBase = 7000;  // + 16 level + building
constexpr int16_t kBuildingMaskBase = 7100;     // + 16 level + building
constexpr int16_t kExpansionPictureBase = 7300; // + 16 level + building
constexpr int16_t kPowerPlantBuilding = 11;
constexpr int16_t kRailwayBuilding = 14;
constexpr int16_t kPopulationBuilding = 15;
// The trade school (9), the cannery (12) and the warehouse (13): built from the start, never enlarged.
constexpr bool IsAlwaysStanding(int16_t building)
{
    return building == 9 || building == 12 || building == 13;
}
constexpr int16_t kOilTechnology = 19;

// The fixed tables of the screen.
extern const std::array<Point, kIndustryBuildingCount> kBuildingSites;        // h x, v y
extern const std::array<int16_t, kIndustryBuildingCount> kBuildingHitOrder;   // the draw order
extern const std::array<int16_t, kIndustryBuildingCount> kBuildingOpenSounds; // 3000 + offset
// The info bar's key rectangles: building b's, and [16] no building; pairwise distinct.
const std::array<Rect, kIndustryBuildingCount + 1>& BuildingHelpRects();
// The first production order of building b's construction or expansion (0-6), or -1.
int32_t ConstructionOrder(int32_t building);

// Offsets of the clock's hands from its centre, by hour 0-11 and by five-minute step 0-11.
Point ClockHourHand(int32_t hour);
Point ClockMinuteHand(int32_t step);
// The hour and five-minute step the clock shows for a time of day.
void ClockHands(int32_t hour, int32_t minute, int16_t& shownHour, int16_t& step);

class TCityProductionView : public TNoHilitePicture, public TCityViewContent, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCity* fCity = nullptr; // not owned
    TView* fHost = nullptr; // the screen's root view; not owned
    int16_t fHilited = -1;  // the building whose site outline is drawn
    uint8_t fFullRedraw = 0;
    int16_t fClockHour = -1; // -1 until the time has been read
    int16_t fClockStep = 0;
    std::array<TView*, kIndustryBuildingCount> fBuildingWindows{}; // 'DLOG' views of open windows; not owned
    std::array<RgnHandle, kIndustryBuildingCount> fRegions{};      // owned
    std::array<TTransFocusAnimation*, kIndustryAnimationCount> fAnimations{}; // owned by the animator
    std::array<intptr_t, kIndustryAnimationCount> fAnimationKeys{};           // 0 for an empty slot

    TCityProductionView() = default;
    TCityProductionView(const TCityProductionView&) = delete;
    TCityProductionView& operator=(const TCityProductionView&) = delete;
    ~TCityProductionView() override;

    virtual void Setup(TCity* city, TView* host);
    virtual void UpdatePanels();
    void Refresh() override;
    void CloseBuildingWindows(int32_t a) override;
    void ClearBuildingWindowEntry(int32_t index) override;
    virtual void RedrawPicture();
    virtual void ShowUnitCounts() {}

    // The building hit at a point of the view (back to front), -1 none.
    int16_t HitBuilding(Point where) const;
    // Whether building b is drawn, and the picture it is drawn with.
    bool IsBuildingShown(int16_t building) const;
    int16_t BuildingPicture(int16_t building) const;
    // The info bar's text for building b (empty before the oil technology for 6 and 11).
    std::string BuildingInfoText(int16_t building) const;
    // The hit regions of the city's buildings at their levels now, and the smoke of the working ones.
    void BuildRegions();
    // The smoke of the working buildings at their levels now (with the game's animator), and its end.
    void BuildAnimations();
    void FreeAnimations();
    // Slot i's animation while the game's animator still has it, else none.
    TTransFocusAnimation* Animation(int32_t i) const;
    // Whether the animations of group g (buildings 0-6, 7 the power plant) run now.
    bool IsGroupWorking(int32_t group) const;
    // Whether building b has a window this game builds.
    static bool HasBuildingWindow(int16_t building);

    void TakeCity(const std::any& city, TWindow* mainWindow) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    void Free() override;
    TObject* Clone() const override { return nullptr; }

private:
    void OpenBuildingWindow(int16_t building);
    void ShowInfo(const std::string& text, int32_t key);
    void SetHelpTexts();
    void DrawClock();
    // The town's picture and its buildings, into the current port.
    void DrawTown(const Rect& rect);
    void FrameSite(int16_t building);
    int16_t fPressed = -1;    // the site whose construction dialog the release starts
    bool fRefreshing = false; // an order the refresh sets again asks for a refresh: it is not run twice
};

// The smoke animations: row 3 group + level - 1, three slots of {rectangle in picture coordinates, frames};
// an empty slot has a rectangle whose right edge is below 1.
struct IndustryAnimSlot {
    Rect fRect;
    int16_t fFrames;
};
const std::array<std::array<IndustryAnimSlot, 3>, kIndustryAnimationCount>& IndustryAnimRects();
constexpr Point kIndustryAnimOffset{50, 35};
constexpr int16_t kIndustryAnimPicture = 15000; // + 10 group + 3 (level - 1) + slot

// The industry screen's view now up (the map view manager's city view), or none.
TCityProductionView* CurrentCityView();
