// The map view manager in the running program on a built data set: its pictures at start-up, the regions and
// overview picture of a new world and of a loaded game, the country pictures of the local power's era and
// the host's region message.
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/UUtilities.h"
#include "framework/ViewTemplates.h"
#include "platform/ResourceMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "tests/app/GameFolderFixture.h"
#include "world/countries/UCountry.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "tests/support/BmpFile.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The centre of a tile's square on the political map (five pixels a tile, from (49, 45)).
Point RegionTileCentre(int32_t tile)
{
    int32_t x = 0;
    int32_t y = 0;
    TileToCellOrigin(tile, 16, 0, 0, x, y);
    const int32_t x0 = 49 - int32_t(-0.3125f * float(x));
    const int32_t y0 = 45 - int32_t(-0.3125f * float(y));
    return Point{x0 + 2, y0 + 2};
}

int gControlsSent = 0;
uint32_t gLastControl = 0;
void CountControl(unsigned int kind, int value, int receiver)
{
    (void)value;
    EXPECT_EQ(receiver, -3);
    gLastControl = kind;
    ++gControlsSent;
}

class MapViewMgrGameTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        gSendGameControl = nullptr;
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        return fApp->InitInstance();
    }
    static void MakeGame(const std::string& seed, int16_t localPower)
    {
        {
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame(seed, 2, &error)) << error;
        }
        gSimMgr->SetCurrentPower(localPower);
    }
    // Every province in use holds the centres of its tiles, and its owner's country region holds them too.
    static void ExpectRegionsHoldTheirTiles()
    {
        int checked = 0;
        for (int p = 0; p < kNumProvinces; ++p) {
            const ProvinceRec& province = gMapMgr->fProvinces[size_t(p)];
            if (province.fOwner == -1) continue;
            for (int i = 0; i < province.fTileCount; ++i) {
                const int tile = province.fTiles[size_t(i)];
                const Point centre = RegionTileCentre(tile);
                EXPECT_TRUE(gMacViewMgr->PointInRegion(centre, kProvinceRegionBase + p))
                    << "province " << p << " tile " << tile;
                EXPECT_TRUE(gMacViewMgr->PointInRegion(centre, province.fOwner))
                    << "country " << int(province.fOwner) << " tile " << tile;
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000);
    }

    std::unique_ptr<CGameApp> fApp;
};

TEST_F(MapViewMgrGameTest, StartUpLoadsThePicturesOfTheDataSet)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gMacViewMgr, nullptr);
    ASSERT_NE(gMacViewMgr->fCommodityIconStrip, nullptr);
    EXPECT_EQ(gMacViewMgr->fCommodityIconStrip->fImage->Width(), 736);
    // Cell i of the commodity strip is picture 700 + i, row for row.
    GWorldPtr icon = MakeGWorldFromPicture(703);
    ASSERT_NE(icon, nullptr);
    const os::Image& strip = *gMacViewMgr->fCommodityIconStrip->fImage;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(strip.GetPixel(96 + x, y), icon->fImage->GetPixel(x, y)) << x << "," << y;
    TDisplayMgr::DisposeWorld(&icon);
    EXPECT_NE(gMacViewMgr->fSmallIconStrip, nullptr);
    EXPECT_NE(gMacViewMgr->fResourceIconStrip, nullptr);
    EXPECT_NE(gMacViewMgr->fWorldIconStrip, nullptr);
    EXPECT_NE(gMacViewMgr->fBannerStrip, nullptr);
    for (int i = 0; i < kDetailWorldCount; ++i)
        EXPECT_NE(gMacViewMgr->fDetailWorlds[size_t(i)], nullptr) << i;
    // No power at the controls yet: no country pictures.
    EXPECT_EQ(gMacViewMgr->fCountryPictureA, nullptr);
}

TEST_F(MapViewMgrGameTest, ANewWorldAndALoadedGameGetTheirRegionsAndOverview)
{
    ASSERT_TRUE(Start());
    MakeGame("Histories", 0);
    ASSERT_NE(gMapMgr, nullptr);
    // The new map made the map strips, and world creation the regions and the overview picture.
    EXPECT_NE(gMacViewMgr->fTerrainStrip, nullptr);
    EXPECT_EQ(gMapMgr->fMinimapReady, 1);
    ExpectRegionsHoldTheirTiles();
    ASSERT_NE(gMacViewMgr->fOverviewMap, nullptr);
    const os::Image& overview = *gMacViewMgr->fOverviewMap->fImage;
    EXPECT_EQ(overview.Width(), 215);
    EXPECT_EQ(overview.Height(), 120);
    if (const char* path = std::getenv("TV_OVERVIEW_BMP")) bmpfile::Write(overview, path);
    const uint64_t hash = overview.Hash();
    // The overview of this fixed world (written as a BMP where TV_OVERVIEW_BMP names a file).
    EXPECT_EQ(hash, 0xc85e72704583ce6fULL) << std::hex << hash;

    // Reading the game rebuilds them from the loaded map, reading no bytes of its own.
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    for (RgnHandle& region : gMacViewMgr->fRegions) region = DisposeRgn(region);
    gMacViewMgr->fOverviewMap->fImage->Fill(0);
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    ExpectRegionsHoldTheirTiles();
    EXPECT_EQ(gMacViewMgr->fOverviewMap->fImage->Hash(), hash);
    EXPECT_EQ(MakeSavedGameBytes(), saved);
}

// Each offset the map manager gives into the overlay strip holds the picture it means: the civilians in
// their three forms, the capitals and towns, the ports and depots and the forts. The cells of the pictures
// left out stay blank and transparent, so the pictures after them keep their places (a strip that closed
// the gaps drew a minor nation's capital as a white square).
TEST_F(MapViewMgrGameTest, TheOverlayStripHoldsEachPictureWhereTheMapManagerLooksForIt)
{
    ASSERT_TRUE(Start());
    MakeGame("Histories", 0);
    ASSERT_NE(gMacViewMgr->fOverlayStrip, nullptr);
    const os::Image& strip = *gMacViewMgr->fOverlayStrip->fImage;
    struct CellCase {
        int32_t x;
        int16_t picture;
    };
    std::vector<CellCase> cases = {
        {1728, 550}, {1792, 551}, {1856, 552}, {1920, 553}, // capital, cities by size
        {2496, 10105}, {2432, 10104},                       // a minor nation's capital and city
        {1984, 554}, {2048, 555}, {2112, 556}, {2176, 557}, {2560, 578}, {2624, 579}, // depots and ports
    };
    for (int level = 1; level <= 3; ++level)
        cases.push_back({TMapMgr::GetPictureBlock(level - 1), int16_t(559 + level)});
    const int kColumns[9] = {2, 3, 1, 6, 0, 7, 5, 4, 8}; // by kind; column 5, the fisherman, has no pictures
    for (int kind = 0; kind < 9; ++kind) {
        if (kColumns[kind] == 5) continue;
        const int32_t x = TMapMgr::GetUnitPicture(kind, false, true);
        cases.push_back({x, int16_t(400 + kColumns[kind])});
        cases.push_back({x + 576, int16_t(409 + kColumns[kind])});
        cases.push_back({TMapMgr::GetUnitPicture(kind, false, false), int16_t(418 + kColumns[kind])});
    }
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.picture);
        GWorldPtr expected = MakeGWorldFromPicture(c.picture);
        ASSERT_NE(expected, nullptr);
        const os::Image& cell = *expected->fImage;
        ASSERT_EQ(cell.Width(), 64);
        bool same = true;
        for (int y = 0; y < cell.Height() && same; ++y)
            for (int x = 0; x < 64 && same; ++x)
                same = strip.GetPixel(c.x + x, y) == cell.GetPixel(x, y);
        EXPECT_TRUE(same) << "at x " << c.x;
        TDisplayMgr::DisposeWorld(&expected);
    }
    for (const int32_t blank : {5, 14, 23}) // the three pictures left out
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(strip.GetPixel(64 * blank + x, y), 16) << blank << ": " << x << "," << y;
}

TEST_F(MapViewMgrGameTest, TheLocalPowersCountryPicturesFollowItsEra)
{
    ASSERT_TRUE(Start());
    MakeGame("Histories", 2);
    struct EraCase {
        bool flag15, flag24;
        int era;
    };
    const EraCase kCases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    for (const EraCase& c : kCases) {
        SCOPED_TRACE(c.era);
        gTechMgr->fStatus[2][15] = c.flag15 ? kTechOwned : 0;
        gTechMgr->fStatus[2][24] = c.flag24 ? kTechOwned : 0;
        gMacViewMgr->LoadCountryPictures();
        for (auto [world, first] :
             {std::pair{gMacViewMgr->fCountryPictureA, 1401}, {gMacViewMgr->fCountryPictureB, 1380}}) {
            GWorldPtr expected = MakeGWorldFromPicture(int16_t(first + 7 * c.era + 2));
            ASSERT_NE(world, nullptr);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(world->fImage->Hash(), expected->fImage->Hash()) << first;
            TDisplayMgr::DisposeWorld(&expected);
        }
    }
}

// Putting another power at the controls loads that power's pictures.
TEST_F(MapViewMgrGameTest, ThePowerPutAtTheControlsGetsItsCountryPictures)
{
    ASSERT_TRUE(Start());
    MakeGame("Histories", 2);
    for (int16_t power : {int16_t(4), int16_t(1)}) {
        SCOPED_TRACE(power);
        gSimMgr->SetCurrentPower(power);
        ASSERT_NE(gMacViewMgr->fCountryPictureA, nullptr);
        GWorldPtr expected = MakeGWorldFromPicture(int16_t(1401 + power));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(gMacViewMgr->fCountryPictureA->fImage->Hash(), expected->fImage->Hash());
        TDisplayMgr::DisposeWorld(&expected);
    }
}

TEST_F(MapViewMgrGameTest, TheHostSendsOneRegionMessageAndOnlyAClientRebuildsOnIt)
{
    ASSERT_TRUE(Start());
    MakeGame("Histories", 0);
    gSendGameControl = &CountControl;
    gControlsSent = 0;
    gSimMgr->fNetworkRole = 1;
    gMacViewMgr->BuildCountryRegions();
    EXPECT_EQ(gControlsSent, 1);
    EXPECT_EQ(gLastControl, kRegionsControl);
    gSimMgr->fNetworkRole = 0;
    gMacViewMgr->BuildProvinceRegions();
    EXPECT_EQ(gControlsSent, 1) << "a single game sends nothing";

    // The host ignores the message; a client rebuilds.
    auto emptyCountryRegions = [] {
        TempRgn none;
        for (int c = 0; c < kCountryRegionCount; ++c) gMacViewMgr->SetRegion(none, c);
    };
    const Point centre = RegionTileCentre(gMapMgr->fProvinces[0].fTiles[0]);
    const int owner = gMapMgr->fProvinces[0].fOwner;
    ASSERT_GE(owner, 0);
    gSimMgr->fNetworkRole = 1;
    emptyCountryRegions();
    gControlsSent = 0;
    gMacViewMgr->ReceiveGameControl(kRegionsControl);
    EXPECT_FALSE(gMacViewMgr->PointInRegion(centre, owner));
    EXPECT_EQ(gControlsSent, 0);
    gSimMgr->fNetworkRole = 2;
    gMacViewMgr->ReceiveGameControl(kRegionsControl);
    EXPECT_TRUE(gMacViewMgr->PointInRegion(centre, owner));
    EXPECT_EQ(gControlsSent, 0) << "a client sends nothing";
    gSimMgr->fNetworkRole = 0;
}

TEST_F(MapViewMgrGameTest, TheStrategicMapViewComposesTheWorldFromTheMapStrips)
{
    ASSERT_TRUE(Start());
    // The capitals' names (drawn as labels) follow the clock: a fixed one makes them the seed text's.
    FixSeedClock(1700000000);
    MakeGame("Histories", 0);
    SetSeedClock(nullptr);
    ASSERT_NE(gScreenWorld, nullptr);
    ASSERT_NE(gMacViewMgr->fTerrainStrip, nullptr);
    // A frame of the test's own with the map view alone.
    ViewTemplate t;
    t.fNumber = 30000;
    PaneSpec frame;
    frame.fIdentifier = MakeFourCC("main");
    frame.fWidth = 640;
    frame.fHeight = 480;
    PaneSpec map;
    map.fDepth = 1;
    map.fClass = "TMapDialog";
    map.fIdentifier = MakeFourCC("DLOG");
    map.fLeft = 64;
    map.fTop = 16;
    map.fWidth = kMapViewWidth;
    map.fHeight = kMapViewHeight;
    t.fPanes = {frame, map};
    TView* root = BuildTemplate(nullptr, t);
    ASSERT_NE(root, nullptr);
    root->DoPostCreate(0);
    auto* view = dynamic_cast<TMapDialog*>(root->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->fTileStrip, nullptr);
    ASSERT_TRUE(IsValidTile(gCountries[0]->fCapitalTile));
    view->CenterOnTile(gCountries[0]->fCapitalTile);
    view->Draw(Rect{0, 0, kMapViewWidth, kMapViewHeight});
    EXPECT_GT(view->fRenderCount, 60);

    // The composed map: the drawing world at the view's place (+64, +64).
    os::Image composed(kMapViewWidth, kMapViewHeight);
    composed.fPalette = gScreenWorld->fImage->fPalette;
    for (int y = 0; y < kMapViewHeight; ++y)
        for (int x = 0; x < kMapViewWidth; ++x)
            composed.SetPixel(x, y, gScreenWorld->fImage->GetPixel(x + 64, y + 64));
    if (const char* path = std::getenv("TV_MAP_VIEW_BMP")) bmpfile::Write(composed, path);
    // Pinned on the data set's placeholder art (written as a BMP where TV_MAP_VIEW_BMP names a file).
    EXPECT_EQ(composed.Hash(), 0xd9da62cac166189aULL) << std::hex << composed.Hash();
    root->Free();
}

} // namespace
