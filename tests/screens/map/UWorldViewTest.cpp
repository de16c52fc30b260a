// The world view inside a map frame: the order in which a click is offered by map mode, what a click with
// keys held does, the cursor's recomputation, the start-site cursor and the keys with their numeric-pad
// twins.
#include "screens/map/UWorldView.h"
#include "screens/map/UMapDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/DisplayMgr.h"
#include "platform/ViewHost.h"
#include "tests/screens/map/StubMapFrame.h"
#include "world/map/UMap.h"

namespace {

// A map frame of the test's own: the least the world view asks of one.
class TestFrame : public TView, public TStubMapFrame {
public:
    int32_t fMode = kMapModeCivilians;
    int32_t fNextUnits = 0;
    int32_t fZoomIns = 0;
    int32_t fZoomOuts = 0;
    int32_t fCentreCommands = 0;
    bool fDetailed = true;
    int32_t GetMapMode() const override { return fMode; }
    void SetMapMode(int32_t mode) override { fMode = mode; }
    void SelectNextUnit() override { ++fNextUnits; }
    bool ShowsDetailedMap() const override { return fDetailed; }
    void ZoomIn() override { ++fZoomIns; }
    void ZoomOut() override { ++fZoomOuts; }
    int32_t DoCommand(int32_t number) override
    {
        if (number == kCommandCenterOnSelection) ++fCentreCommands;
        return 1;
    }
};

class WorldViewTest : public ::testing::Test {
protected:
    TMapMgr fMap;
    TestFrame* fFrame = nullptr;
    TMapDialog* fView = nullptr;
    std::vector<std::string> fCalls;
    std::vector<std::string> fAnswerTrue; // the offers that act
    bool fCtrl = false;
    bool fShift = false;
    int32_t fCursorAsks = 0;

    void SetUp() override
    {
        fMap.Reset();
        for (TileRec& t : fMap.fTiles) t.fTerrain = 0;
        gMapMgr = &fMap;
        fFrame = new TestFrame();
        fFrame->fSize = Point{640, 480};
        fView = new TMapDialog();
        fView->Init(0, fFrame, Point{0, 0}, Point{kMapViewWidth, kMapViewHeight});
        fView->PostCreate(0);
        TWorldView::sModifierHeld = [this](int32_t modifier) {
            return modifier == kModCtrl ? fCtrl : fShift;
        };
        MilitaryMapHooks hooks;
        auto offer = [this](const char* name) {
            return [this, name](int32_t, int32_t) {
                fCalls.push_back(name);
                for (const std::string& a : fAnswerTrue)
                    if (a == name) return true;
                return false;
            };
        };
        hooks.fArmyClickNoSelection = offer("armyNoSelection");
        hooks.fArmyClickWithSelection = offer("armyWithSelection");
        hooks.fNavyMapClick = offer("navyClick");
        hooks.fNavyOrderSelected = offer("navyOrder");
        hooks.fArmyCursor = [this](int32_t, int32_t) {
            ++fCursorAsks;
            return 0;
        };
        hooks.fClearStandingOrders = [this](int32_t) { fCalls.push_back("clearStandingOrders"); };
        hooks.fDissolveTaskForces = [this](int32_t) { fCalls.push_back("dissolve"); };
        InstallMilitaryMapHooks(std::move(hooks));
    }
    void TearDown() override
    {
        InstallMilitaryMapHooks({});
        TWorldView::sModifierHeld = [](int32_t) { return false; };
        fFrame->Free(); // frees the view with it
        gMapMgr = nullptr;
    }
    void Click(Point where, int32_t button = 0)
    {
        MouseEventRec event;
        event.fWhere = where;
        event.fButton = button;
        fView->HandleMouseDown(where, &event, 0, 0);
    }
    void Key(int32_t code)
    {
        KeyEventRec key;
        key.fCode = code;
        fView->DoKeyEvent(key);
    }
};

struct ClickCase {
    int32_t mode;
    std::vector<std::string> acting;
    std::vector<std::string> offered;
    int32_t nextUnits;
};

TEST_F(WorldViewTest, AClickIsOfferedInTheOrderOfTheMapMode)
{
    // With no civilian manager the civilian offers never act; they are not among the calls recorded.
    const ClickCase kCases[] = {
        {kMapModeCivilians, {}, {"armyNoSelection", "navyClick"}, 0},
        {kMapModeCivilians, {"armyNoSelection"}, {"armyNoSelection"}, 0},
        {kMapModeCivilians, {"navyClick"}, {"armyNoSelection", "navyClick"}, 0},
        {kMapModeArmies, {}, {"armyNoSelection", "navyClick", "armyWithSelection"}, 0},
        {kMapModeArmies, {"armyWithSelection"}, {"armyNoSelection", "navyClick", "armyWithSelection"}, 1},
        {kMapModeArmies, {"navyClick", "armyWithSelection"}, {"armyNoSelection", "navyClick"}, 0},
        {kMapModeNavies, {}, {"armyNoSelection", "navyOrder"}, 0},
        {kMapModeNavies, {"navyOrder"}, {"armyNoSelection", "navyOrder"}, 1},
        {kMapModeNone, {}, {"armyNoSelection", "navyClick"}, 0},
        {kMapModeNone, {"navyClick"}, {"armyNoSelection", "navyClick"}, 0},
        {kMapModeStartSite, {"armyNoSelection"}, {}, 0},
        {kMapModeEditor, {"armyNoSelection"}, {}, 0},
    };
    for (const ClickCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " acting " << c.acting.size());
        fFrame->fMode = c.mode;
        fFrame->fNextUnits = 0;
        fAnswerTrue = c.acting;
        fCalls.clear();
        Click(Point{100, 100});
        EXPECT_EQ(fCalls, c.offered);
        EXPECT_EQ(fFrame->fNextUnits, c.nextUnits);
    }
}

TEST_F(WorldViewTest, KeysHeldAndTheRightButtonDecideWhatAClickDoes)
{
    fFrame->fMode = kMapModeArmies;
    // A right click asks for the tile's information whatever keys are held, and gives no order.
    fCtrl = fShift = true;
    fView->fPendingInfoTile = -1;
    Click(Point{100, 100}, 1);
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(fView->fPendingInfoTile, MakeTileIndex(1, 1));

    // Ctrl and Shift held: Ctrl is tested first, so the map centres on the tile.
    fView->ScrollTo(20, 20, 0);
    Click(Point{100, 100});
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(fView->fOriginX / 64, 21 - 4);
    EXPECT_EQ(fView->fOriginY / 64, 21 - 3);

    // Shift alone: the tile's information.
    fCtrl = false;
    fView->fPendingInfoTile = -1;
    Click(Point{10, 10});
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(fView->fPendingInfoTile, MakeTileIndex(17, 18));

    // No key: the click is offered.
    fShift = false;
    Click(Point{10, 10});
    EXPECT_FALSE(fCalls.empty());
}

TEST_F(WorldViewTest, TheCursorIsRecomputedOnlyWhenTileOrQuadrantChangesOrAfterAClick)
{
    fFrame->fMode = kMapModeNone;
    fView->AdjustCursor(Point{10, 10}, nullptr);
    EXPECT_EQ(fCursorAsks, 1);
    fView->AdjustCursor(Point{20, 20}, nullptr); // the same quadrant of the same tile
    EXPECT_EQ(fCursorAsks, 1);
    fView->AdjustCursor(Point{40, 20}, nullptr); // another quadrant
    EXPECT_EQ(fCursorAsks, 2);
    Click(Point{40, 20});
    fView->AdjustCursor(Point{40, 20}, nullptr);
    EXPECT_EQ(fCursorAsks, 3);

    // Choosing a start site: no manager is asked; a tile that may be chosen shows cursor 1003.
    fFrame->fMode = kMapModeStartSite;
    fMap.fTiles[size_t(MakeTileIndex(2, 0))].fHighlight = 0;
    fMap.fTiles[size_t(MakeTileIndex(3, 0))].fHighlight = 1;
    fView->AdjustCursor(Point{140, 10}, nullptr);
    EXPECT_EQ(fView->fCursorId, kCursorStartSite);
    fView->AdjustCursor(Point{200, 10}, nullptr);
    EXPECT_EQ(fView->fCursorId, -1);
    EXPECT_EQ(fCursorAsks, 3);
}

// The framework hands the pointer down in the view's own coordinates: with the view placed inside the window,
// as on the map screen, the tile chosen is the one under the pointer.
TEST_F(WorldViewTest, TheCursorIsTheTilesUnderThePointerWhereverTheViewStands)
{
    fFrame->fMode = kMapModeNone;
    fView->fLocation = Point{5, 27};
    fView->fGlobalOrigin = Point{5, 27};
    struct Case {
        Point inView;
        int32_t column, row, quadrant;
    };
    const Case cases[] = {
        {{10, 10}, 0, 0, kQuadrantUpperLeft},
        {{40, 40}, 0, 0, kQuadrantLowerRight},
        {{70, 5}, 1, 0, kQuadrantUpperLeft},
        {{40, 70}, 0, 1, kQuadrantUpperLeft}, // odd rows stand half a tile right
    };
    for (const Case& c : cases) {
        fView->AdjustCursor(c.inView, nullptr);
        EXPECT_EQ(fView->fHoverTile, MakeTileIndex(c.column, c.row)) << c.inView.h << "," << c.inView.v;
        EXPECT_EQ(fView->fHoverQuadrant, c.quadrant) << c.inView.h << "," << c.inView.v;
    }
}

TEST_F(WorldViewTest, LetterKeysAndTheirNumericPadTwinsActAlike)
{
    struct KeyCase {
        int32_t code;
        const char* call;
    };
    const KeyCase kCases[] = {
        {'A', "clearStandingOrders"}, {97, "clearStandingOrders"}, {'N', "dissolve"}, {110, "dissolve"}};
    for (const KeyCase& c : kCases) {
        fCalls.clear();
        Key(c.code);
        ASSERT_EQ(fCalls.size(), 1u) << c.code;
        EXPECT_EQ(fCalls[0], c.call) << c.code;
    }
    Key('C');
    Key(99);
    EXPECT_EQ(fFrame->fCentreCommands, 2);
    Key('Z');
    Key(122);
    EXPECT_EQ(fFrame->fZoomOuts, 2);
    fFrame->fDetailed = false;
    Key('Z');
    EXPECT_EQ(fFrame->fZoomIns, 1);
    fCalls.clear();
    Key('Q'); // not a map key
    EXPECT_TRUE(fCalls.empty());
}

} // namespace
