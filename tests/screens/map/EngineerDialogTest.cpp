// The engineer's construction dialog on the small fixture map: which of fort, depot and port it offers for a
// tile, the resources a depot would gain, and the dialog laid out from its template with a row per gain.
#include "screens/map/UEngineerDialog.h"

#include <gtest/gtest.h>

#include "framework/TWindow.h"
#include "framework/UIconBar.h"
#include "screens/map/MapTemplates.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TemplateTree.h"
#include "world/map/TTown.h"

namespace {

using templatetest::Tree;

TileRec& Tile(int column, int row)
{
    return gMapMgr->fTiles[size_t(MakeTileIndex(column, row))];
}

// Power 0's province is (20-22, 2), its capital the west tile on its own sea at (19, 2).
class EngineerDialogTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    const int fEast = MakeTileIndex(22, 2);
    const int fCapital = MakeTileIndex(20, 2);

    void SetUp() override
    {
        // Land of a land class (class 0 is water), with the capital's town on its site.
        for (TileRec& t : gMapMgr->fTiles)
            if (t.fTerrain != kSeaTerrain && t.fOwner >= 0 && t.fOwner < kFirstMinor) t.fTerrainClass = 1;
        fGame.Power(0).fTowns.front()->SetTile(fCapital);
        // The middle tile holds nothing, so the east tile's own resource is the only one around it.
        Tile(21, 2).fResource[0] = Tile(21, 2).fResource[1] = -1;
        Tile(22, 2).fResource[1] = -1;
    }
};

TEST_F(EngineerDialogTest, ADepotGainsTheUncoveredResourcesAround)
{
    const EngineerOptions options = ComputeEngineerOptions(fEast, 0);
    EXPECT_TRUE(options.fDepot);
    EXPECT_FALSE(options.fPort); // no sea beside it
    EXPECT_FALSE(options.fFort); // not the province's capital
    // Its own timber; nothing else around it is the power's with a resource.
    const int timber = Tile(22, 2).fResource[0];
    ASSERT_GE(timber, 0);
    int gains = 0;
    for (int16_t g : options.fDepotGains) gains += g;
    EXPECT_EQ(options.fDepotGains[size_t(timber)], gMapMgr->GetResourceOutput(fEast, 0));
    EXPECT_EQ(gains, options.fDepotGains[size_t(timber)]);
}

TEST_F(EngineerDialogTest, BuiltWorksAndNeighbouringWorksRuleOptionsOut)
{
    Tile(22, 2).fFlags |= kTileDepot;
    EXPECT_FALSE(ComputeEngineerOptions(fEast, 0).fDepot);
    Tile(22, 2).fFlags &= uint16_t(~kTileDepot);

    // A port next door rules out both a depot and a port.
    Tile(23, 2).fFlags |= kTilePort;
    const EngineerOptions beside = ComputeEngineerOptions(fEast, 0);
    EXPECT_FALSE(beside.fDepot);
    EXPECT_FALSE(beside.fPort);
    for (int16_t g : beside.fDepotGains) EXPECT_EQ(g, 0);
}

TEST_F(EngineerDialogTest, AFortIsOfferedWhileTheProvincesFortsLagTheTechnology)
{
    ProvinceRec& province = *gMapMgr->GetProvince(0);
    const int16_t stage = gTechMgr->GetTechStage(0);
    province.fFortLevel = uint8_t(stage - 1);
    const EngineerOptions lagging = ComputeEngineerOptions(fCapital, 0);
    EXPECT_TRUE(lagging.fFort);
    EXPECT_EQ(lagging.fFortLevel, stage - 1);
    province.fFortLevel = uint8_t(stage);
    EXPECT_FALSE(ComputeEngineerOptions(fCapital, 0).fFort);
    EXPECT_FALSE(ComputeEngineerOptions(-5, 0).fDepot);
}

TEST_F(EngineerDialogTest, TheDialogLaysOutAButtonPerOptionAndARowPerGain)
{
    Tree root(MapMilitaryTemplateBuilder(nullptr, 7200));
    ASSERT_NE(root, nullptr);
    auto* dialog = dynamic_cast<TEngineerDialog*>(root->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(dialog, nullptr);
    dialog->SetUpDialog(std::any(int32_t(fEast)), fEast, 0);
    EXPECT_EQ(root->FindSubView(MakeFourCC("fort")), nullptr);
    EXPECT_EQ(root->FindSubView(MakeFourCC("port")), nullptr);
    TView* rail = root->FindSubView(MakeFourCC("rail"));
    TView* cancel = root->FindSubView(MakeFourCC("cncl"));
    ASSERT_NE(rail, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(rail->fLocation, (Point{17, 41}));
    int rows = 0;
    for (TView* sub : dialog->fSubViews)
        if (dynamic_cast<TIconBar*>(sub)) ++rows;
    EXPECT_EQ(rows, 1);
    // y: 40, the depot's 42, one row of 28; the cancel button 2 above, the window 30 below.
    EXPECT_EQ(cancel->fLocation, (Point{17, 108}));
    EXPECT_EQ(root->fSize.v, 140);
    EXPECT_EQ(dialog->fSize.v, 140);
    EXPECT_EQ(dynamic_cast<TWindow*>(root.get())->fDialogBehavior.fCancelButton, MakeFourCC("cncl"));
}

} // namespace
