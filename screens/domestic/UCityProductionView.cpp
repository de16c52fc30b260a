// The industry screen's 'main' view.
#include "screens/domestic/UCityProductionView.h"
#include "screens/domestic/UBuildingViews.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/CDib.h"
#include "platform/ResourceMgr.h"
#include "screens/domestic/DomesticText.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"

// Runs the industry screen: it paints the town, finds the building under the pointer, opens
// building windows and keeps the side panels and animations in step with the city. Setup takes the
// city, builds the hit regions and animations, refreshes, and reopens the windows the city
// recorded as open. Sites, regions and drawing order are shared, so what is clicked matches what
// is painted. A press on an unbuilt site is remembered and becomes a construction event on
// release; other presses open a window at once. The window table holds plain pointers that must be
// cleared when a window closes.
const os::RuntimeClass TCityProductionView::kRuntimeClass =
    os::DeclareClass<TCityProductionView, TNoHilitePicture>("TCityProductionView");

namespace {

constexpr const char* kSource = "UCityProductionView";
constexpr int32_t kPictureLevels = 16;
constexpr int16_t kTransparentIndex = 16;
constexpr int16_t kPowerPlantSitePicture = 7011;
constexpr int16_t kPowerPlantPicture = 7027;
constexpr int16_t kParkPicture = 7070;
constexpr int16_t kBandstandPicture = 7071;
constexpr Point kParkAt{60, 166};
constexpr Point kBandstandAt{323, 109};
constexpr int16_t kParkAlert = 10;
constexpr int16_t kBandstandAlert = 11;
constexpr int16_t kAlertShown = 51;
constexpr int32_t kPopulationOpenSound = 3035;
constexpr Rect kHitArea{51, 36, 590, 483}; // the part of the view the buildings answer in
constexpr Point kClockCentre{531, 107};
constexpr Point kClockCentreLevel2{508, 127};
constexpr int32_t kPowerPlantOrder = 52;

// Lists of the screen's texts.
constexpr int32_t kListScreen = 10036;

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

int32_t OrderQuantity(const TCity* city, int32_t slot)
{
    const TProductionOrder* order = city ? city->GetOrder(slot) : nullptr;
    return order ? order->fQuantity : 0;
}

// A pane of the screen, reported when missing.
TView* Pane(TView* root, FourCC id)
{
    TView* view = root ? root->FindSubView(id) : nullptr;
    if (!view) ReportNilPointer(kSource);
    return view;
}

} // namespace

// Top left corner of each building in the view's own coordinates. DrawTown places the picture here
// and BuildRegions moves the mask outline here, so a changed site moves both.
const std::array<Point, kIndustryBuildingCount> kBuildingSites = {{
    {200, 235},
    {340, 300},
    {281, 184},
    {340, 266},
    {87, 286},
    {230, 310},
    {340, 139},
    {240, 35},
    {50, 220},
    {50, 107},
    {50, 35},
    {340, 139},
    {82, 35},
    {300, 35},
    {340, 44},
    {150, 95},
}};
// Painting order from back to front, with each building once. DrawTown goes forwards and
// HitBuilding backwards, so where two buildings overlap the one painted last gets the click.
const std::array<int16_t, kIndustryBuildingCount> kBuildingHitOrder = {12, 13, 7, 10, 14, 15, 9, 6,
                                                                       11, 2,  3, 8,  0,  1,  4, 5};
// Added to 3000 to get the sound: building 0 plays 3002. DoMouseDown handles the population
// building separately.
const std::array<int16_t, kIndustryBuildingCount> kBuildingOpenSounds = {2,  3,  4,  5, 0, 1, 6,  10,
                                                                         11, 12, 13, 7, 8, 9, 14, 35};

// The info bar is given one of these rectangles with each text. Entry 16, the empty one, goes with
// the blank text shown when no building is under the pointer. The table is built on first use.
const std::array<Rect, kIndustryBuildingCount + 1>& BuildingHelpRects()
{
    static const std::array<Rect, kIndustryBuildingCount + 1> rects = [] {
        std::array<Rect, kIndustryBuildingCount + 1> r{};
        for (int32_t b = 0; b < 10; ++b) {
            // The first ten are 10 by 10 squares at the building's site: building 0 at (200, 235)
            // gives 200, 235, 210, 245.
            const Point site = kBuildingSites[size_t(b)];
            r[size_t(b)] = Rect{site.h, site.v, site.h + 10, site.v + 10};
        }
        r[10] = Rect{50, 35, 350, 149};
        r[11] = Rect{82, 35, 310, 45};
        r[12] = Rect{300, 35, 310, 45};
        r[13] = Rect{340, 44, 350, 54};
        r[14] = Rect{150, 95, 160, 105};
        r[15] = Rect{1, 0, 11, 10};
        r[16] = Rect{0, 0, 0, 0};
        return r;
    }();
    return rects;
}

int32_t ConstructionOrder(int32_t building)
{
    return building >= 0 && building <= 6 ? kSlotFirstExpansion + building : -1;
}

// Offset from the clock's centre to the tip of the hand, with v growing downwards, so hour 0
// points up at (0, -2).
Point ClockHourHand(int32_t hour)
{
    static constexpr int16_t dx[12] = {0, 1, 2, 2, 2, 1, 0, -2, -2, -2, -2, -1};
    static constexpr int16_t dy[12] = {-2, -2, -1, 1, 2, 2, 2, 2, 0, -1, -2, -2};
    // The second remainder brings negative values into range: -1 gives -1, then 11, then index 11.
    // A plain remainder would index before the table.
    const size_t i = size_t(((hour % 12) + 12) % 12);
    return Point{dx[i], dy[i]};
}

// A step is five minutes, so step 3, a quarter past, points right at (3, 2).
Point ClockMinuteHand(int32_t step)
{
    static constexpr int16_t dx[12] = {0, 2, 3, 3, 2, 2, 0, -2, -3, -3, -2, -1};
    static constexpr int16_t dy[12] = {-3, -2, 0, 2, 3, 4, 3, 3, 0, -1, -3, -3};
    const size_t i = size_t(((step % 12) + 12) % 12);
    return Point{dx[i], dy[i]};
}

// The hour hand moves on to the next hour once the minute hand is past the half. 14:30 gives step
// 6 and hour 2; 14:40 gives step 8 and hour 15, which wraps to 3; 23:50 gives step 10 and hour 24,
// which wraps to 0.
void ClockHands(int32_t hour, int32_t minute, int16_t& shownHour, int16_t& step)
{
    step = int16_t(minute / 5);
    int32_t h = hour + (step > 6 ? 1 : 0);
    while (h > 11) h -= 12;
    shownHour = int16_t(h);
}

// Three rows for each of eight groups, one row per level, and up to three animations in a row.
// Each slot holds a rectangle and a frame count. Unused slots are zero, and BuildAnimations knows
// them by a right edge below 1.
const std::array<std::array<IndustryAnimSlot, 3>, kIndustryAnimationCount>& IndustryAnimRects()
{
    using Row = std::array<IndustryAnimSlot, 3>;
    static const std::array<Row, kIndustryAnimationCount> rows = {{
        Row{{{{272, 252, 287, 266}, 12}}},
        Row{{{{272, 252, 287, 266}, 12}, {{211, 209, 228, 224}, 14}}},
        Row{{{{211, 212, 273, 271}, 11}}},
        Row{{{{436, 346, 451, 361}, 12}}},
        Row{{{{425, 332, 451, 361}, 12}, {{363, 278, 391, 305}, 12}}},
        Row{{{{425, 332, 451, 361}, 12}, {{371, 291, 409, 331}, 12}}},
        Row{{{{364, 183, 402, 235}, 24}, {{389, 237, 462, 269}, 24}}},
        Row{{{{341, 182, 402, 247}, 24}, {{367, 237, 461, 283}, 24}}},
        Row{{{{344, 161, 358, 188}, 9}, {{369, 263, 377, 271}, 21}, {{302, 239, 319, 250}, 11}}},
        Row{{{{472, 282, 499, 334}, 25}, {{442, 317, 464, 326}, 9}}},
        Row{{{{479, 292, 498, 334}, 12}, {{454, 250, 483, 277}, 24}}},
        Row{{{{474, 213, 538, 275}, 12}, {{443, 289, 520, 332}, 26}}},
        Row{{{{179, 324, 195, 342}, 12}, {{180, 350, 210, 371}, 23}}},
        Row{{{{141, 292, 169, 321}, 24}, {{194, 343, 218, 361}, 25}, {{121, 325, 160, 338}, 25}}},
        Row{{{{185, 345, 224, 381}, 19}, {{94, 326, 146, 368}, 19}}},
        Row{{{{284, 374, 299, 388}, 12}, {{273, 402, 322, 439}, 11}}},
        Row{{{{303, 328, 327, 351}, 13}}},
        Row{{{{273, 327, 294, 348}, 12}, {{304, 324, 328, 347}, 13}, {{340, 362, 360, 381}, 11}}},
        Row{{{{441, 152, 463, 170}, 7}}},
        Row{},
        Row{},
        Row{{{{464, 130, 488, 153}, 13}}},
        Row{},
        Row{},
    }};
    return rows;
}

TCityProductionView* CurrentCityView()
{
    return gMacViewMgr ? dynamic_cast<TCityProductionView*>(gMacViewMgr->fCityView) : nullptr;
}

// ---- TCityProductionView ----

TCityProductionView::~TCityProductionView()
{
    // Windows still open when the screen goes without being left (the program ends) go with it.
    for (TView*& dialog : fBuildingWindows) {
        // The entry is cleared before its window goes, so the table does not point at a view that
        // is being freed.
        TWindow* window = dialog ? dialog->GetOwningWindow() : nullptr;
        dialog = nullptr;
        if (window) window->CloseAndFree();
    }
    FreeAnimations();
    for (RgnHandle& region : fRegions) region = DisposeRgn(region);
}

// Releases the same things as the destructor. Entries, keys and handles are overwritten as they
// are released, so the destructor does not close the same windows or remove the same animations
// again.
void TCityProductionView::Free()
{
    for (TView*& dialog : fBuildingWindows) {
        TWindow* window = dialog ? dialog->GetOwningWindow() : nullptr;
        dialog = nullptr;
        if (window) window->CloseAndFree();
    }
    FreeAnimations();
    for (RgnHandle& region : fRegions) region = DisposeRgn(region);
    TNoHilitePicture::Free();
}

// Returns the animation only if the animator still holds this very one under its key. The stored
// pointer is compared, not followed, so one the animator has since dropped yields null. A key of 0
// means an empty slot.
TTransFocusAnimation* TCityProductionView::Animation(int32_t i) const
{
    const intptr_t key = fAnimationKeys[size_t(i)];
    if (key == 0 || !gAnimator || gAnimator->FindAnimationFor(key) != fAnimations[size_t(i)]) return nullptr;
    return fAnimations[size_t(i)];
}

void TCityProductionView::FreeAnimations()
{
    for (int32_t i = 0; i < kIndustryAnimationCount; ++i) {
        // A non-null result from Animation also proves that gAnimator exists, so it needs no test
        // of its own.
        if (Animation(i)) gAnimator->RemoveAnimationFor(fAnimationKeys[size_t(i)]);
        fAnimations[size_t(i)] = nullptr;
        fAnimationKeys[size_t(i)] = 0;
    }
}

// Starts from an empty set, since the city or its building levels may have changed. Groups 0 to 6
// are the buildings of the same number; group 7 is the power plant.
void TCityProductionView::BuildAnimations()
{
    FreeAnimations();
    if (!fCity || !gAnimator) return;
    for (int32_t g = 0; g < 8; ++g) {
        const int16_t building = int16_t(g < 7 ? g : kPowerPlantBuilding);
        const int16_t level = fCity->GetBuildingStage(building);
        // The table covers levels 1 to 3, so an unbuilt site gets no animation.
        if (level < 1 || level > 3) continue;
        // Group 2 at level 3 uses row 3 * 2 + 3 - 1 = 8.
        const int32_t row = 3 * g + level - 1;
        for (int32_t slot = 0; slot < 3; ++slot) {
            const IndustryAnimSlot& animSlot = IndustryAnimRects()[size_t(row)][size_t(slot)];
            if (animSlot.fRect.right < 1) continue;
            // Ten numbers are set aside per group and at most nine are used (3 * 2 + 2 = 8 is the
            // highest offset), so groups cannot collide. Group 2, level 3, slot 1 is the base plus
            // 20 + 6 + 1 = 27. The same number serves as the animator's key and must therefore be
            // unique.
            const auto picture = int16_t(kIndustryAnimPicture + 10 * g + 3 * (level - 1) + slot);
            const Rect rect{
                animSlot.fRect.left + kIndustryAnimOffset.h, animSlot.fRect.top + kIndustryAnimOffset.v,
                animSlot.fRect.right + kIndustryAnimOffset.h, animSlot.fRect.bottom + kIndustryAnimOffset.v};
            auto* animation = new TTransFocusAnimation();
            animation->Init(this, rect, animSlot.fFrames, picture, g == 7 ? 5 : 7, picture);
            gAnimator->AddAnimation(animation);
            // Stored by group and slot, not by the level's row, so that Refresh can get the group
            // back as i / 3.
            fAnimations[size_t(3 * g + slot)] = animation;
            fAnimationKeys[size_t(3 * g + slot)] = picture;
        }
    }
    fFullRedraw = 1;
}

// A group moves when some of its capacity is in use and no expansion is ordered: capacity 4 with 3
// spare works, 4 with 4 spare stands still. The power plant moves when it has an order and was not
// just bought.
bool TCityProductionView::IsGroupWorking(int32_t g) const
{
    if (!fCity) return false;
    if (g == 7) return fCity->fPowerPlantBought == 0 && OrderQuantity(fCity, kPowerPlantOrder) > 0;
    return OrderQuantity(fCity, ConstructionOrder(g)) <= 0 &&
           fCity->fSpareCapacity[size_t(g)] < fCity->GetBuildingCapacity(int16_t(g));
}

// Climbs to the topmost view, because the panels that UpdatePanels and SetHelpTexts fill are
// looked up from there. A value that holds no city pointer leads to a Setup with null.
void TCityProductionView::TakeCity(const std::any& city, TWindow* mainWindow)
{
    (void)mainWindow;
    const auto* c = std::any_cast<TCity*>(&city);
    TView* host = this;
    while (host->fSuperView) host = host->fSuperView;
    Setup(c ? *c : nullptr, host);
}

// The animations must exist before Refresh, which decides whether each is shown. Help texts come
// last, since some depend on whether a pane is shown.
void TCityProductionView::Setup(TCity* city, TView* host)
{
    fCity = city;
    fHost = host;
    BuildRegions();
    BuildAnimations();
    Refresh();
    if (fCity && gMacViewMgr)
        for (int16_t b = 0; b < kIndustryBuildingCount; ++b) {
            int16_t left = 0, top = 0;
            // CloseBuildingWindows wrote these records when the screen was last left; 0 means the
            // window was closed. An open one comes back at its saved position.
            if (fCity->GetBuildingRecord(b, left, top) == 0 || !HasBuildingWindow(b)) continue;
            fBuildingWindows[size_t(b)] = gMacViewMgr->OpenBuildingDialogAt(b, 0, false, 0, 0, left, top);
        }
    SetHelpTexts();
}

// Turns each building's mask picture into a region at its site. Without a city, a mask or an
// outline the new region stays empty, so the building cannot be hit.
void TCityProductionView::BuildRegions()
{
    for (int16_t b = 0; b < kIndustryBuildingCount; ++b) {
        RgnHandle& region = fRegions[size_t(b)];
        region = DisposeRgn(region);
        region = NewRgn();
        if (!fCity || !gResourceMgr) continue;
        const int16_t level = fCity->GetBuildingStage(b);
        // A level takes 16 numbers, one per building: building 3 at level 2 is the base plus 32 +
        // 3.
        const auto id = int16_t(kBuildingMaskBase + kPictureLevels * level + b);
        CDib* mask = gResourceMgr->GetDib(id);
        if (!mask) continue;
        const std::vector<Point> outline = mask->MakeOutline(-1);
        gResourceMgr->ReleaseDib(mask);
        if (outline.empty()) continue;
        PolygonRgn(region, outline);
        const Point site = kBuildingSites[size_t(b)];
        // The outline is measured from the mask's own corner, so it has to be moved to the
        // building's site before clicks can be tested against it.
        OffsetRgn(region, site.h, site.v);
    }
    fFullRedraw = 1;
}

// Searches from the front building to the back one and returns the first that contains the point,
// or -1.
int16_t TCityProductionView::HitBuilding(Point where) const
{
    for (auto it = kBuildingHitOrder.rbegin(); it != kBuildingHitOrder.rend(); ++it) {
        const RgnHandle region = fRegions[size_t(*it)];
        if (region && PtInRgn(where, region)) return *it;
    }
    return -1;
}

bool TCityProductionView::IsBuildingShown(int16_t b) const
{
    if (!fCity) return false;
    if (fCity->GetBuildingStage(b) > 0) return true;
    // The trade school, the cannery and the warehouse stand from the start and never grow: their one
    // picture is that of level 0.
    if (IsAlwaysStanding(b)) return true;
    // A first construction already ordered shows the site at level 0, before the building has any
    // level.
    if (b >= 0 && b <= 6 && OrderQuantity(fCity, ConstructionOrder(b)) > 0) return true;
    return b == kPowerPlantBuilding && fCity->fPowerPlantBought != 0;
}

// The expansion picture needs a building of 0 to 5 that already has a level and has an order.
// Building 6 keeps its ordinary picture while it expands, and a site at level 0 uses the ordinary
// series too.
int16_t TCityProductionView::BuildingPicture(int16_t b) const
{
    const int16_t level = fCity ? fCity->GetBuildingStage(b) : 0;
    if (b == kPowerPlantBuilding) return level > 0 ? kPowerPlantPicture : kPowerPlantSitePicture;
    if (level > 0 && b >= 0 && b <= 5 && OrderQuantity(fCity, ConstructionOrder(b)) > 0 &&
        fCity->IsProductionBuilding(b))
        return int16_t(kExpansionPictureBase + kPictureLevels * level + b);
    return int16_t(kBuildingPictureBase + kPictureLevels * level + b);
}

// Returns an empty text for building 6 and the power plant until the local power owns the oil
// technology, so their sites stay unnamed. Buildings that produce nothing show their name alone;
// at level 0 the text tells whether construction is under way.
std::string TCityProductionView::BuildingInfoText(int16_t b) const
{
    if (!fCity || b < 0 || b >= kIndustryBuildingCount) return {};
    const bool oilOwned = fCity->fOwner && fCity->fOwner->LocalPowerOwnsTechnology(kOilTechnology);
    if ((b == 6 || b == kPowerPlantBuilding) && !oilOwned) return {};
    const std::string name = BuildingName(b);
    if (!fCity->IsProductionBuilding(b)) return name;
    const int16_t level = fCity->GetBuildingStage(b);
    if (level == 0) {
        const bool underWay = b == kPowerPlantBuilding ? fCity->fPowerPlantBought != 0
                                                       : OrderQuantity(fCity, ConstructionOrder(b)) > 0;
        return FillText(ListEntry(kListScreen, underWay ? 25 : 26), {name});
    }
    if (b <= 6) {
        const int32_t capacity = fCity->GetBuildingCapacity(b);
        // The city stores what is spare, so use is the difference: capacity 8 with 3 spare shows 5
        // of 8.
        const int32_t inUse = capacity - fCity->fSpareCapacity[size_t(b)];
        const bool expanding = OrderQuantity(fCity, ConstructionOrder(b)) > 0;
        return FillText(ListEntry(kListScreen, expanding ? 28 : 27),
                        {name, std::to_string(inUse), std::to_string(capacity)});
    }
    return FillText(ListEntry(kListScreen, 29),
                    {name, std::to_string(OrderQuantity(fCity, kPowerPlantOrder))});
}

// The toolbar is refreshed even without a city; the panels need both the city and the host.
// Without a population the demand and people counts are 0.
void TCityProductionView::UpdatePanels()
{
    if (gViewMgr) gViewMgr->RefreshToolbar();
    if (!fCity || !fHost) return;
    const TPopulationMgr* people = fCity->fPopulation.get();
    std::array<int16_t, kNumCommodities> demand{};
    if (people) demand = fCity->fPopulation->GetDemand();
    auto set = [&](const char(&id)[5], int32_t value) {
        // The placard takes 16 bits, so larger values are held at the limit: 40000 shows as 32767
        // instead of wrapping to a negative number.
        if (auto* placard = dynamic_cast<TPlacard*>(Pane(fHost, Id(id))))
            placard->SetCount(int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)), true);
    };
    set("untr", people ? people->fAll.fUntrained : 0);
    set("trai", people ? people->fAll.fTrained : 0);
    set("prof", people ? people->fAll.fExpert : 0);
    set("powe", OrderQuantity(fCity, kPowerPlantOrder));
    set("grai", demand[17]);
    set("prod", demand[18]);
    set("meat", demand[20]);
    set("hard", demand[15]);
    set("clot", demand[13]);
    set("furn", demand[14]);
    set("labP", people ? people->fFreeLabour : 0);
}

void TCityProductionView::Refresh()
{
    // A call that arrives while a refresh is running returns at once, so an update that leads back
    // here cannot recurse. The flag must be reset at the end, or no later refresh would run.
    if (fRefreshing) return;
    fRefreshing = true;
    UpdatePanels();
    for (TView* window : fBuildingWindows)
        if (auto* building = dynamic_cast<TBuildingView*>(window)) building->UpdateBuilding();
    // Three slots belong to each group, so slots 6 to 8 all follow group 2.
    for (int32_t i = 0; i < kIndustryAnimationCount; ++i)
        if (TTransFocusAnimation* animation = Animation(i)) animation->fShown = IsGroupWorking(i / 3) ? 1 : 0;
    fRefreshing = false;
}

bool TCityProductionView::HasBuildingWindow(int16_t b)
{
    return b >= 0 && b < kIndustryBuildingCount;
}

// Saves which windows are open and where, then closes them; Setup reads these records when the
// screen is shown again. The position has to be read before the window is freed.
void TCityProductionView::CloseBuildingWindows(int32_t a)
{
    (void)a;
    for (int16_t b = 0; b < kIndustryBuildingCount; ++b) {
        TView* dialog = fBuildingWindows[size_t(b)];
        TWindow* window = dialog ? dialog->GetOwningWindow() : nullptr;
        if (!window) {
            if (fCity) fCity->SetBuildingRecord(b, 0, 0, 0);
            continue;
        }
        if (fCity) fCity->SetBuildingRecord(b, 1, int16_t(window->fLocation.h), int16_t(window->fLocation.v));
        fBuildingWindows[size_t(b)] = nullptr;
        window->CloseAndFree();
        fBuildingWindows[size_t(b)] = nullptr;
    }
}

// Only forgets the pointer. It is called by a window that is closing itself, so nothing is closed
// here, and numbers outside the table are ignored.
void TCityProductionView::ClearBuildingWindowEntry(int32_t index)
{
    if (index >= 0 && index < kIndustryBuildingCount) fBuildingWindows[size_t(index)] = nullptr;
}

void TCityProductionView::RedrawPicture()
{
    fFullRedraw = 1;
    ForceRedraw();
}

void TCityProductionView::SetHelpTexts()
{
    if (!fCity || !fHost) return;
    const TCityOwner* owner = fCity->fOwner;
    std::array<int16_t, kNumCommodities> demand{};
    if (fCity->fPopulation) demand = fCity->fPopulation->GetDemand();
    // Demand that the stock cannot meet: demand 5 with stock 3 gives 2, and a surplus gives 0.
    auto uncovered = [&](int c) {
        return std::max<int32_t>(0, demand[size_t(c)] - fCity->fStocks[size_t(c)]);
    };
    auto transported = [&](int c) { return owner ? int32_t(owner->GetDeliveredSupply(int16_t(c))) : 0; };
    auto help = [&](const char(&id)[5], const std::string& text) {
        if (TView* view = Pane(fHost, Id(id))) SetViewHelpText(text, view);
    };
    // The deliveries of commodities 19 and 20 are added together for this pane.
    help("meat",
         FillText(ListEntry(kListScreen, 30), {ListEntry(kListScreen, 31), std::to_string(uncovered(20)),
                                               std::to_string(transported(20) + transported(19))}));
    help("prod", FillText(ListEntry(kListScreen, 30), {CommodityName(18), std::to_string(uncovered(18)),
                                                       std::to_string(transported(18))}));
    help("grai", FillText(ListEntry(kListScreen, 30), {CommodityName(17), std::to_string(uncovered(17)),
                                                       std::to_string(transported(17))}));
    // Picks the text by the pane's state at this moment, so the help must be set again after a
    // pane is shown or hidden.
    auto shownHelp = [&](const char(&id)[5], int32_t shown, int32_t hidden) {
        if (TView* view = Pane(fHost, Id(id)))
            SetHelpString(kListScreen, view->fShown ? shown : hidden, view);
    };
    shownHelp("untr", 13, 14);
    shownHelp("trai", 15, 16);
    shownHelp("prof", 17, 18);
    shownHelp("powe", 19, 20);
    // Sets the count as well as the help, because UpdatePanels does not touch these two panes.
    auto loss = [&](const char(&id)[5], int32_t value, int32_t some, int32_t none) {
        TView* view = Pane(fHost, Id(id));
        if (!view) return;
        if (auto* placard = dynamic_cast<TPlacard*>(view)) placard->SetCount(int16_t(value), true);
        SetHelpString(kListScreen, value != 0 ? some : none, view);
    };
    loss("sick", fCity->fFoodIdled, 1, 2);
    loss("dead", fCity->fStarved, 3, 4);
    if (TView* view = Pane(fHost, Id("labP"))) SetHelpString(kListScreen, 11, view);
}

// TrackMouse sends the first construction event plus the building's number, and the subtraction
// here recovers the building. Other events go to the base class.
int32_t TCityProductionView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number >= kFirstConstructionEvent && number < kFirstConstructionEvent + kIndustryBuildingCount) {
        const auto building = int16_t(number - kFirstConstructionEvent);
        if (gMacViewMgr) gMacViewMgr->RunConstructionDialog(building, 0, 0);
        // The order changed what the site's help says while the pointer stayed on it.
        if (gInfoBar) gInfoBar->ShowText(BuildingInfoText(building));
        return 1;
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}

// The key is a building's number, or kIndustryBuildingCount for none; it indexes the rectangles
// unchecked.
void TCityProductionView::ShowInfo(const std::string& text, int32_t key)
{
    if (gInfoBar) gInfoBar->ShowTextFor(text, BuildingHelpRects()[size_t(key)]);
}

void TCityProductionView::FrameSite(int16_t b)
{
    RgnHandle region = fRegions[size_t(b)];
    if (!region || !Focus(nullptr)) return;
    const Rect global = GetGlobalFrame();
    // The region is kept in view coordinates but framed in global ones. It must be moved back
    // afterwards, as HitBuilding tests the same region and would otherwise miss by the frame's
    // offset.
    OffsetRgn(region, global.left, global.top);
    if (gViewMgr) gViewMgr->SetForeColorCode(0);
    FrameRgn(region);
    OffsetRgn(region, -global.left, -global.top);
    Unfocus(nullptr);
}

// Shows the help of the building under the pointer and outlines an unbuilt site. Points outside
// the hit area are left to the base class. fHilited remembers the production building last pointed
// at, so its outline can be removed later.
bool TCityProductionView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    if (where.h < kHitArea.left || where.h >= kHitArea.right || where.v < kHitArea.top ||
        where.v >= kHitArea.bottom)
        return TNoHilitePicture::AdjustCursor(where, cursorRgn);
    const int16_t b = HitBuilding(where);
    if (b < 0) {
        ShowInfo("", kIndustryBuildingCount);
        // The outline is painted straight over the town, so a redraw is what removes it.
        if (fHilited >= 0) ForceRedraw();
        fHilited = -1;
        return true;
    }
    ShowInfo(BuildingInfoText(b), b);
    const bool oilOwned = fCity && fCity->fOwner && fCity->fOwner->LocalPowerOwnsTechnology(kOilTechnology);
    if ((b == 6 || b == kPowerPlantBuilding) && !oilOwned) return true;
    if (!fCity || !fCity->IsProductionBuilding(b)) return true;
    if (b != fHilited && fHilited >= 0) ForceRedraw();
    // Comes after the redraw request for the previous building. A site that already has a building
    // gets no outline.
    if (fCity->GetBuildingStage(b) == 0) FrameSite(b);
    fHilited = b;
    return true;
}

void TCityProductionView::Draw(const Rect& rect)
{
    fFullRedraw = 0;
    DrawTown(rect);
    if (!fCity || !gResourceMgr) return;
    // The animations keep what lies under them from the shared screen world, so it must hold the town as
    // drawn now, buildings and all: the world was filled when the screen was shown, before the city came.
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    // When drawing already goes to the screen world, the first DrawTown has filled it and a second
    // pass is not needed.
    if (gScreenWorld && keptWorld != gScreenWorld) {
        SetGWorld(gScreenWorld, nullptr);
        // The whole extent is painted, not just the rectangle asked for, since an animation may
        // lie outside that rectangle. The caller's world and device are restored right after.
        DrawTown(GetExtent());
        SetGWorld(keptWorld, keptDevice);
    }
    for (int32_t i = 0; i < kIndustryAnimationCount; ++i)
        if (TTransFocusAnimation* animation = Animation(i)) animation->SaveBackground();
    // The clock comes last because DrawTown would paint over its hands.
    DrawClock();
}

// Paints the background and then the buildings from back to front into the current world. Draw may
// call it twice, for the view and for the screen world, so it must not change any state.
void TCityProductionView::DrawTown(const Rect& rect)
{
    TNoHilitePicture::Draw(rect);
    if (!fCity || !gResourceMgr) return;
    const Rect global = GetGlobalFrame();
    auto put = [&](int16_t id, Point at) {
        CDib* dib = gResourceMgr->GetDib(id);
        if (!dib) return;
        const os::Image image = dib->WrapImage();
        if (!image.IsEmpty()) {
            const Rect to{global.left + at.h, global.top + at.v, global.left + at.h + image.Width(),
                          global.top + at.v + image.Height()};
            DrawImageInFrame(image, to, kTransparentIndex);
        }
        // Released only after drawing, because the image wraps this picture. A missing picture is
        // skipped and leaves the rest of the town intact.
        gResourceMgr->ReleaseDib(dib);
    };
    const TCityOwner* owner = fCity->fOwner;
    for (const int16_t b : kBuildingHitOrder) {
        if (IsBuildingShown(b)) put(BuildingPicture(b), kBuildingSites[size_t(b)]);
        // The park and the bandstand are painted right after their neighbouring building, so
        // buildings later in the order can still cover them.
        if (b == kPopulationBuilding && owner && owner->GetNoticeState(kParkAlert) >= kAlertShown)
            put(kParkPicture, kParkAt);
        if (b == kRailwayBuilding && owner && owner->GetNoticeState(kBandstandAlert) >= kAlertShown)
            put(kBandstandPicture, kBandstandAt);
    }
}

void TCityProductionView::DrawClock()
{
    if (!fCity) return;
    const Point centre = fCity->GetBuildingStage(kRailwayBuilding) == 2 ? kClockCentreLevel2 : kClockCentre;
    // The time is read only while fClockHour is negative. Later draws reuse the stored hands, so a
    // repaint does not move them.
    if (fClockHour < 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        ClockHands(local.tm_hour, local.tm_min, fClockHour, fClockStep);
    }
    const Rect global = GetGlobalFrame();
    const Point c{global.left + centre.h, global.top + centre.v};
    PenNormal();
    const Point hour = ClockHourHand(fClockHour);
    if (gViewMgr) gViewMgr->SetForeColorCode(1);
    MoveTo(int16_t(c.h), int16_t(c.v));
    LineTo(int16_t(c.h + hour.h), int16_t(c.v + hour.v));
    const Point minute = ClockMinuteHand(fClockStep);
    if (gViewMgr) gViewMgr->SetForeColorCode(0);
    MoveTo(int16_t(c.h), int16_t(c.v));
    LineTo(int16_t(c.h + minute.h), int16_t(c.v + minute.v));
}

// Overwrites the table entry with whatever the manager returns, so callers check first that no
// window is open for this building.
void TCityProductionView::OpenBuildingWindow(int16_t b)
{
    if (!gMacViewMgr || !HasBuildingWindow(b)) return;
    fBuildingWindows[size_t(b)] = gMacViewMgr->OpenBuildingDialog(b, 0, false, 0, 0);
}

void TCityProductionView::DoMouseDown(Point where, const MouseEventRec* event, int32_t bb, int32_t cc)
{
    // Forgets an earlier press first, so that a release cannot act on a site from a previous
    // click.
    fPressed = -1;
    const int16_t b = HitBuilding(where);
    if (b < 0 || !fCity) return;
    // A second window for the same building would replace the first one's entry, so an open window
    // only leads to a refresh.
    if (fBuildingWindows[size_t(b)]) {
        Refresh();
        return;
    }
    if (b == kPopulationBuilding) {
        PlayWidgetSound(kPopulationOpenSound);
        OpenBuildingWindow(b);
        Refresh();
        return;
    }
    // A production building without capacity is an unbuilt site: it leads to construction instead
    // of a window, and not at all while the oil technology is lacking for building 6 and the power
    // plant.
    if (fCity->GetBuildingCapacity(b) == 0 && fCity->IsProductionBuilding(b)) {
        const bool oilOwned = fCity->fOwner && fCity->fOwner->LocalPowerOwnsTechnology(kOilTechnology);
        if ((b == 6 || b == kPowerPlantBuilding) && !oilOwned) {
            Refresh();
            return;
        }
        // The release starts the construction dialog.
        fPressed = b;
        // The base class takes over the press here; fPressed has to be set before, since
        // TrackMouse compares the release with it.
        TNoHilitePicture::DoMouseDown(where, event, bb, cc);
        return;
    }
    PlayWidgetSound(3000 + kBuildingOpenSounds[size_t(b)]);
    OpenBuildingWindow(b);
}

void TCityProductionView::TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                                     bool moved)
{
    (void)tracker, (void)previous, (void)moved;
    if (phase != 2) return;
    // The building is looked up again at the point of release, so sliding off the site before
    // letting go cancels the construction.
    const int16_t b = HitBuilding(current);
    const int16_t pressed = fPressed;
    // Cleared before the event is handled, because the event runs the construction dialog and the
    // old press must not outlive it.
    fPressed = -1;
    if (b >= 0 && b == pressed) HandleEvent(kFirstConstructionEvent + b, this, nullptr);
}
