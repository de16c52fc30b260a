// The capital-site view, the place-city dialog's figures and the map editor on small fixture maps: the site
// view's scroll limits follow the power's land, its clicks refuse foreign and unfit tiles with their
// messages and found the capital on a confirmed site; the food the site sustains; the editor's province
// reassignment and its keys.
#include "screens/map/UCitySiteView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/DisplayMgr.h"
#include "framework/USmallViews.h"
#include "screens/map/CitySiteChoice.h"
#include "framework/UIconBar.h"
#include "oslayer/WindowKeys.h"
#include "screens/map/UMapEditView.h"
#include "screens/map/UPlaceCityDialog.h"
#include "screens/shell/SetupTemplates.h"
#include "tests/support/TemplateTree.h"
#include "tests/support/GameFixture.h"
#include "world/hooks/WorldHooks.h"
#include "world/map/TTown.h"

namespace {

// Counts the calls of gPostNextPhase. It lies outside the fixture, so the hook needs no capture,
// and SetUp sets it back to zero for each test.
int sPosts = 0;

class StartSiteTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TCitySiteView* fView = nullptr;
    GWorldPtr fScreenWorld = nullptr;
    std::vector<SiteRefusal> fMessages;
    int fBeeps = 0;
    // Each choice put to the confirm hook is kept here, and fAnswer is the reply the hook gives.
    std::vector<CitySiteChoice> fAsked;
    bool fAnswer = true;
    // These initialisers run when the fixture is constructed, before SetUp puts its own hooks in,
    // so they hold the values TearDown must put back.
    decltype(gPostNextPhase) fSavedPost = gPostNextPhase;
    decltype(TCitySiteView::sBeep) fSavedBeep = TCitySiteView::sBeep;
    decltype(TCitySiteView::sShowMessage) fSavedMessage = TCitySiteView::sShowMessage;
    decltype(TCitySiteView::sConfirmSite) fSavedConfirm = TCitySiteView::sConfirmSite;

    void SetUp() override
    {
        NewGWorld(&fScreenWorld, 8, Rect{-64, -64, 640, 544});
        gScreenWorld = fScreenWorld;
        sPosts = 0;
        gPostNextPhase = [] { ++sPosts; };
        TCitySiteView::sBeep = [this] { ++fBeeps; };
        TCitySiteView::sShowMessage = [this](SiteRefusal refusal) { fMessages.push_back(refusal); };
        TCitySiteView::sConfirmSite = [this](const CitySiteChoice& choice) {
            fAsked.push_back(choice);
            return fAnswer;
        };
        // The screen moves the turn on only in the site selection phase, so the phase is set
        // before any test calls SetUpDialog or clicks.
        gSimMgr->fCurrentPower = 0;
        gSimMgr->fRunningPhase = kPhCitySiteSelection;
        fView = new TCitySiteView();
        fView->fSize = Point{kMapViewWidth, kMapViewHeight};
        fView->PostCreate(0);
    }
    void TearDown() override
    {
        // The view goes first, while the screen world still exists; the global pointer is then
        // cleared before the world it points to is disposed of.
        fView->Free();
        gScreenWorld = nullptr;
        DisposeGWorld(fScreenWorld);
        // The beep, message and confirm hooks capture this fixture, so leaving them in place would
        // let a later call reach a destroyed object.
        gPostNextPhase = fSavedPost;
        TCitySiteView::sBeep = fSavedBeep;
        TCitySiteView::sShowMessage = fSavedMessage;
        TCitySiteView::sConfirmSite = fSavedConfirm;
    }
    static TileRec& Tile(int column, int row) { return gMapMgr->fTiles[size_t(MakeTileIndex(column, row))]; }
};

TEST_F(StartSiteTest, TheViewScrollsOnlyOverThePowersLand)
{
    // Power 0's land spans columns 10-20 and rows 5-15 (and nothing else).
    for (TileRec& t : gMapMgr->fTiles)
        if (t.fOwner == 0) t.fOwner = 1;
    // With the power's other tiles handed to power 1, these three alone set the limits: (10, 5)
    // and (20, 15) are the corners and (15, 9) lies inside, where it must not matter.
    Tile(10, 5).fOwner = 0;
    Tile(20, 15).fOwner = 0;
    Tile(15, 9).fOwner = 0;
    fView->ComputeScrollLimits(0);
    // The lower limits leave one tile of margin before the land: column 10 gives 9 and row 5 gives
    // 4. The upper ones stop six columns and five rows short of its far corner: 20 gives 14 and 15
    // gives 10.
    EXPECT_EQ(fView->fMinLeftColumn, 9);
    EXPECT_EQ(fView->fMaxLeftColumn, 14);
    EXPECT_EQ(fView->fMinTopRow, 4);
    EXPECT_EQ(fView->fMaxTopRow, 10);

    struct Case {
        int32_t column, row, left, top;
    };
    // The cases are below both limits, above both, inside them, and exactly on the left limit.
    // Only the first two are pulled in. The origin is in pixels, 64 to a tile, hence the division.
    for (const Case c : {Case{0, 0, 9, 4}, Case{50, 50, 14, 10}, Case{12, 7, 12, 7}, Case{9, 10, 9, 10}}) {
        fView->ScrollTo(c.column, c.row, 0);
        EXPECT_EQ(fView->fOriginX / 64, c.left) << c.column << "," << c.row;
        EXPECT_EQ(fView->fOriginY / 64, c.top) << c.column << "," << c.row;
    }
    // ScrollToTile obeys the same limits: a tile far to the lower right ends at the greatest
    // column and row.
    fView->ScrollToTile(MakeTileIndex(100, 40));
    EXPECT_EQ(fView->fOriginX / 64, 14);
    EXPECT_EQ(fView->fOriginY / 64, 10);
}

TEST_F(StartSiteTest, UnfitTilesBeepAndSayWhy)
{
    // Power 0's province: (20-22, 2) with its own sea at (19, 2); power 1's at (20-22, 4).
    Tile(21, 2).fTerrain = 3; // hills: no capital
    // Foreign land on the far side of the sea tile (19, 2) is what turns (20, 2) into a refused
    // site. The tests that leave this tile alone found a capital on that same site.
    TileRec& foreignShore = Tile(18, 2);
    foreignShore.fTerrain = 0;
    foreignShore.fOwner = 1;
    struct Case {
        int32_t column, row;
        SiteRefusal refusal;
    };
    for (const Case c : {Case{19, 4, SiteRefusal::kForeignSea}, Case{20, 4, SiteRefusal::kForeignLand},
                         Case{21, 2, SiteRefusal::kNoSeaAccess}, Case{20, 2, SiteRefusal::kForeignWaters}}) {
        // Messages and beeps are cleared per case, so each click must give exactly one of each.
        fMessages.clear();
        fBeeps = 0;
        fView->HandleMapClick(MakeTileIndex(c.column, c.row), kQuadrantUpperLeft);
        EXPECT_EQ(fBeeps, 1) << c.column << "," << c.row;
        // This has to stop the test on failure, because the next line reads the first message.
        ASSERT_EQ(fMessages.size(), 1u) << c.column << "," << c.row;
        EXPECT_EQ(fMessages[0], c.refusal) << c.column << "," << c.row;
    }
    // A refusal comes before the confirm question, so nothing was asked and the turn did not move.
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(sPosts, 0);
}

TEST_F(StartSiteTest, AConfirmedSiteFoundsTheCapitalAndACancelledOneLeavesIt)
{
    TGreatPower& power = fGame.Power(0);
    TTown* town = power.fTowns.front();
    const int site = MakeTileIndex(20, 2);
    // Tile 0 is a known starting place that differs from the site, so a cancelled choice can be
    // seen to leave the town where it was.
    town->SetTile(0);
    fView->SetUpDialog(std::any(town), 0, 0);

    // On a refusal from the confirm hook, the choice it was given names the clicked tile, yet the
    // view's own choice and the town both stay at 0. The same site can then be clicked again.
    fAnswer = false;
    fView->HandleMapClick(site, kQuadrantUpperLeft);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].fChosenTile, site);
    EXPECT_EQ(fAsked[0].fName, "Province 0");
    EXPECT_EQ(fView->fChoice.fChosenTile, 0);
    EXPECT_EQ(town->fTile, 0);
    EXPECT_EQ(sPosts, 0);

    // One accepted click has to keep several records in step: the view's choice, the town, the
    // power's capital tile, the tile's flag and the province's capital. It also moves the turn on
    // once.
    fAnswer = true;
    fView->HandleMapClick(site, kQuadrantUpperLeft);
    EXPECT_EQ(fView->fChoice.fChosenTile, site);
    EXPECT_EQ(town->fTile, site);
    EXPECT_EQ(power.fCapitalTile, site);
    EXPECT_TRUE(gMapMgr->GetTile(site)->fFlags & kTileNationalCapital);
    EXPECT_EQ(gMapMgr->GetProvince(0)->fCapitalTile, site);
    EXPECT_FALSE(power.IsCapitalUnplaced());
    EXPECT_EQ(sPosts, 1);
    EXPECT_TRUE(fMessages.empty());
}

TEST_F(StartSiteTest, APlacedCapitalLeavesNothingToChoose)
{
    // The computer placed this power's capital: the screen moves the turn on at once.
    TTown* town = fGame.Power(0).fTowns.front();
    const int site = MakeTileIndex(20, 2);
    // Both calls are needed for the fixture: one moves the town, the other records the capital on
    // the map. The assertion below confirms that the power then counts as placed before the screen
    // opens.
    town->SetTile(site);
    gMapMgr->PlaceCapitalCity(site, 0);
    ASSERT_FALSE(fGame.Power(0).IsCapitalUnplaced());
    fView->SetUpDialog(std::any(town), 0, 0);
    EXPECT_EQ(sPosts, 1);
    // Shown at any other time, the screen never moves the turn.
    gSimMgr->fRunningPhase = kPhWaitingToEndTurn;
    // An empty record is accepted here, and although the capital is placed, the count stays at 1
    // because the phase is another one.
    fView->SetUpDialog(std::any(), 0, 0);
    // The click still asks, and fAnswer is true by default, so it is even confirmed. The phase
    // holds back only the move to the next turn, not the question.
    fView->HandleMapClick(site, kQuadrantUpperLeft);
    EXPECT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(sPosts, 1);
}

// The expected figures fit a draw where every four portions of the total want two grain, one
// livestock, and one produce or fish. A food that falls short is not made up from another.
TEST(SiteFiguresTest, TheSustainedFoodDrawsTwoGrainPortionsInFour)
{
    struct Case {
        int16_t grain, livestock, produce, fish;
        int32_t sustained, total;
    };
    // For grain 1, livestock 5 and fish 2 the total is 8, so the draw wants four grain, two
    // livestock and two of produce or fish. It finds 1 + 2 + 2 = 5. Eight grain alone fill just
    // the four grain portions.
    for (const Case c : {Case{8, 0, 0, 0, 4, 8}, Case{4, 4, 0, 0, 6, 8}, Case{0, 0, 3, 1, 1, 4},
                         Case{2, 1, 1, 0, 4, 4}, Case{0, 0, 0, 0, 0, 0}, Case{1, 5, 0, 2, 5, 8}}) {
        SiteFigures figures;
        figures.fGrain = c.grain;
        figures.fLivestock = c.livestock;
        figures.fProduce = c.produce;
        figures.fFish = c.fish;
        const SustainedFood food = CountSustainedFood(figures);
        EXPECT_EQ(food.fSustained, c.sustained) << c.grain << " " << c.livestock << " " << c.produce;
        EXPECT_EQ(food.fTotal, c.total) << c.grain << " " << c.livestock << " " << c.produce;
    }
}

TEST(SiteFiguresTest, TheSiteCountsItsOwnLandAndTheWaterAround)
{
    gametest::TGame game;
    TileRec& site = gMapMgr->fTiles[size_t(MakeTileIndex(20, 2))];
    site.fResource[0] = 17; // grain
    // -1 marks an empty resource slot, so grain is the only resource on the site tile.
    site.fResource[1] = -1;
    CitySiteChoice choice;
    choice.fPower = 0;
    choice.fChosenTile = MakeTileIndex(20, 2);
    const SiteFigures figures = choice.ComputeFigures();
    // The expected value is asked of the map, so this checks that the site's own tile is counted,
    // whatever the map's output rules give.
    EXPECT_EQ(figures.fGrain, gMapMgr->GetResourceOutput(choice.fChosenTile, 0));
    EXPECT_EQ(figures.fFish, 1); // the one sea tile beside it
    // Another power counts nothing of this land.
    choice.fPower = 1;
    // The figures are worked out anew at each call from fPower and fChosenTile, so changing the
    // power is enough.
    EXPECT_EQ(choice.ComputeFigures().fGrain, 0);
}

TEST(PlaceCityDialogTest, TheDialogGrowsToHoldARowOfIconsPerSixCommodities)
{
    gametest::TGame game;
    // Seven commodities around the site: its own grain and six resources on its own land beside it.
    const int site = MakeTileIndex(20, 2);
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(site, around);
    int commodity = 0;
    // The loop runs one step past the directions, and that last step handles the site itself.
    for (int d = 0; d <= kNumDirections; ++d) {
        const int at = d < kNumDirections ? around[d] : site;
        TileRec& t = gMapMgr->fTiles[size_t(at)];
        // Sea tiles stay as they are, so the site keeps its water.
        if (t.fTerrain == kSeaTerrain) continue;
        t.fTerrain = 0;
        t.fOwner = 0;
        // The counter rises before the next line reads it: the first land neighbour gets resources
        // 0 and 9, the second 1 and 10. No two neighbours share one, and the site takes 17 alone.
        t.fResource[0] = int8_t(d == kNumDirections ? 17 : commodity++);
        t.fResource[1] = int8_t(d == kNumDirections ? -1 : 8 + commodity);
        t.fResourceLevels = 0x11;
    }
    CitySiteChoice choice;
    choice.fPower = 0;
    choice.fChosenTile = site;
    const SiteFigures figures = choice.ComputeFigures();
    int n = 0;
    for (int16_t amount : figures.fAmounts) n += amount != 0;
    // More than six is needed for a second row of icons, and it also keeps the read of icons[6]
    // below within range.
    ASSERT_GT(n, 6);

    templatetest::Tree root(BuildSetupTemplates(nullptr, 953));
    ASSERT_NE(root, nullptr);
    auto* dialog = dynamic_cast<TPlaceCityDialog*>(root->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(dialog, nullptr);
    // std::any matches types exactly, so the pointer is made const before it is stored. Only the
    // pointer is held, so choice must live as long as the dialog may read it.
    dialog->SetUpDialog(std::any(static_cast<const CitySiteChoice*>(&choice)), 0, 0);
    std::vector<Point> icons;
    for (TView* sub : dialog->fSubViews)
        if (dynamic_cast<TNumberedItem*>(sub)) icons.push_back(sub->fLocation);
    ASSERT_EQ(int(icons.size()), n);
    // Sorting by row and then by column puts the icons in reading order, so the checks do not
    // depend on the order of the subviews.
    std::sort(icons.begin(), icons.end(), [](Point a, Point b) { return a.v != b.v ? a.v < b.v : a.h < b.h; });
    // The first icon starts inside the view at the left margin; six fit in a row.
    EXPECT_EQ(icons[0], (Point{16, 112}));
    EXPECT_EQ(icons[5], (Point{16 + 5 * 44, 112}));
    EXPECT_EQ(icons[6], (Point{16, 144}));
    // The division rounds up to whole rows of 32: seven commodities give 12 / 6 = 2 rows, so dy is
    // 64, the window is 239 high and both buttons sit at 206.
    const int32_t dy = 32 * ((n + 5) / 6);
    EXPECT_EQ(root->fSize.v, 175 + dy);
    EXPECT_EQ(dialog->fSize.v, 175 + dy);
    EXPECT_EQ(root->FindSubView(MakeFourCC("okay"))->fLocation, (Point{255, 142 + dy}));
    EXPECT_EQ(root->FindSubView(MakeFourCC("cncl"))->fLocation, (Point{13, 142 + dy}));

    // A record of another kind shows an empty site.
    templatetest::Tree other(BuildSetupTemplates(nullptr, 953));
    auto* empty = dynamic_cast<TPlaceCityDialog*>(other->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(empty, nullptr);
    // An int is not a site choice. The dialog must accept it and still keep the height of one row,
    // 175 + 32 = 207.
    empty->SetUpDialog(std::any(42), 0, 0);
    EXPECT_EQ(other->fSize.v, 175 + 32);
}

// ---- The map editor ----

class MapEditorTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TView* fFrame = nullptr;
    TMapEditView* fView = nullptr;
    TNumberText* fNumber = nullptr;
    GWorldPtr fScreenWorld = nullptr;
    int fBeeps = 0;
    decltype(TMapEditView::sBeep) fSavedBeep = TMapEditView::sBeep;

    void SetUp() override
    {
        NewGWorld(&fScreenWorld, 8, Rect{-64, -64, 640, 544});
        gScreenWorld = fScreenWorld;
        TMapEditView::sBeep = [this] { ++fBeeps; };
        // The frame is the parent of the map view and the number field, and TearDown frees only
        // the frame.
        fFrame = new TView();
        fFrame->Init(0, nullptr, Point{0, 0}, Point{640, 480});
        fView = new TMapEditView();
        fView->Init(0, fFrame, Point{5, 27}, Point{kMapViewWidth, kMapViewHeight});
        fNumber = new TNumberText();
        // The qualified name calls the base class's Init with the plain view arguments, not one
        // declared by TNumberText.
        fNumber->TView::Init(0, fFrame, Point{540, 440}, Point{60, 20});
        // The field must carry this identifier and be in the frame before PostCreate runs, which
        // gives it its maximum of 383.
        fNumber->fIdentifier = MakeFourCC("prnu");
        fView->PostCreate(0);
    }
    void TearDown() override
    {
        fFrame->Free();
        // Opening the editor switches this static flag on, and it would otherwise stay on for
        // later tests.
        TMapDialog::sShowSurfaceResources = false;
        TMapEditView::sBeep = fSavedBeep;
        gScreenWorld = nullptr;
        DisposeGWorld(fScreenWorld);
    }
    static TileRec& Tile(int column, int row) { return gMapMgr->fTiles[size_t(MakeTileIndex(column, row))]; }
};

// The test acts on nothing itself: it checks what PostCreate did in SetUp. Each land tile now
// holds its terrain class's default in the first slot and -1 in the second, while sea tiles are
// passed over.
TEST_F(MapEditorTest, OpeningTheEditorShowsEveryResourceAndGivesDefaults)
{
    EXPECT_TRUE(TMapDialog::sShowSurfaceResources);
    EXPECT_EQ(gMapMgr->fEditor, 1);
    EXPECT_EQ(fNumber->fMaximum, 383);
    for (int32_t at = 0; at < kNumTiles; ++at) {
        const TileRec& t = gMapMgr->fTiles[size_t(at)];
        if (t.fTerrain == kSeaTerrain) continue;
        EXPECT_EQ(t.fResource[0], DefaultResourceOfClass(t.fTerrainClass)) << at;
        EXPECT_EQ(t.fResource[1], -1) << at;
    }
    EXPECT_EQ(DefaultResourceOfClass(3), 20);
    EXPECT_EQ(DefaultResourceOfClass(13), 2);
    // A class with no default gives -1, the same value as an empty slot.
    EXPECT_EQ(DefaultResourceOfClass(15), -1);
}

TEST_F(MapEditorTest, AProvinceGoesToTheNumberedCountryAndItsBordersFollow)
{
    // Country 0's province is (20-22, 2); country 1's (20-22, 4) lies two rows below.
    const int west = MakeTileIndex(20, 2);
    // The field itself takes values up to 383, but 24 is no country the editor accepts: it beeps
    // and the owner stays. The count of 1 must then hold through both accepted changes below.
    fNumber->SetValue(24, false);
    fView->RequestTileInfo(west, kQuadrantUpperLeft);
    EXPECT_EQ(fBeeps, 1);
    EXPECT_EQ(Tile(20, 2).fOwner, 0);

    // Row 3 between them joins country 1, so province 0 borders it from below.
    for (int c = 19; c <= 23; ++c) {
        // The tiles are written directly, so their border bits are not brought up to date until
        // the editor's next reassignment.
        Tile(c, 3).fTerrain = 0;
        Tile(c, 3).fOwner = 1;
    }
    fNumber->SetValue(1, false);
    fView->RequestTileInfo(west, kQuadrantUpperLeft);
    EXPECT_EQ(fBeeps, 1);
    // The click named only the west tile, yet all three tiles of the province change, their first
    // owner included.
    for (int c = 20; c <= 22; ++c) {
        EXPECT_EQ(Tile(c, 2).fOwner, 1) << c;
        EXPECT_EQ(Tile(c, 2).fFirstOwner, 1) << c;
        // No border runs down to the row below, which is country 1's too.
        EXPECT_EQ(Tile(c, 2).fCountryEdges & (DirectionBit(kDirSouthEast) | DirectionBit(kDirSouthWest)), 0) << c;
    }
    // Now the province differs from row 3 again, so borders must return on both sides: downward
    // from (21, 2), and on (21, 3), which was not itself reassigned.
    fNumber->SetValue(3, false);
    fView->RequestTileInfo(MakeTileIndex(21, 2), kQuadrantUpperLeft);
    EXPECT_EQ(Tile(21, 2).fOwner, 3);
    EXPECT_NE(Tile(21, 2).fCountryEdges & (DirectionBit(kDirSouthEast) | DirectionBit(kDirSouthWest)), 0);
    EXPECT_NE(Tile(21, 3).fCountryEdges, 0);
    EXPECT_EQ(fBeeps, 1);
}

TEST_F(MapEditorTest, TheKeysStepTheCountryNumber)
{
    fNumber->SetValue(5, false);
    struct Case {
        int32_t code, after;
    };
    // The keyboard's keys: the full stop's raises, the comma's lowers (with Shift they type ">" and "<"); the
    // characters' own codes are other keys here (46 is Delete, 44 Print Screen) and do nothing.
    for (const Case c : {Case{os::VK_OEM_PERIOD, 6}, Case{os::VK_OEM_PERIOD, 7}, Case{os::VK_OEM_COMMA, 6},
                         Case{os::VK_OEM_COMMA, 5}, Case{'A', 5}, Case{46, 5}, Case{44, 5}, Case{60, 5}, Case{62, 5}}) {
        KeyEventRec key;
        key.fCode = c.code;
        fView->DoKeyEvent(key);
        EXPECT_EQ(fNumber->GetValue(), c.after) << c.code;
    }
}

TEST_F(MapEditorTest, RebuildingDerivedDataFillsZonelessSeaFromItsNeighbours)
{
    Tile(30, 10).fTerrain = kSeaTerrain;
    Tile(30, 10).fOwner = 5; // no zone
    Tile(31, 10).fTerrain = kSeaTerrain;
    // This neighbour has a proper sea owner, 27, which is the value the zoneless tile beside it
    // should take.
    Tile(31, 10).fOwner = 23 + 4;
    // A leftover marker ten columns away shows that the rebuild covers more than the clicked tile.
    Tile(40, 10).fZoneMarker = 3;
    // On this view, selecting a sea tile is what starts the rebuild.
    fView->SelectSeaTile(MakeTileIndex(30, 10), kQuadrantUpperLeft);
    EXPECT_EQ(Tile(30, 10).fOwner, 27);
    EXPECT_EQ(Tile(40, 10).fZoneMarker, -1);
    // The rebuild also empties province 0's lists: the tile count goes to 0, and the first tile
    // and first neighbour become -1.
    EXPECT_EQ(gMapMgr->GetProvince(0)->fTileCount, 0);
    EXPECT_EQ(gMapMgr->GetProvince(0)->fTiles[0], -1);
    EXPECT_EQ(gMapMgr->GetProvince(0)->fNeighbours[0], -1);
    // A plain click changes nothing.
    fView->HandleMapClick(MakeTileIndex(20, 2), kQuadrantUpperLeft);
    EXPECT_EQ(Tile(20, 2).fOwner, 0);
}

} // namespace
