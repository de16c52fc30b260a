// A new player's first turns at every level, by scripted clicks from the start menu: a random world of a
// seed text, a power picked on the preview, the level chosen, OK. From the normal level on the person
// founds the capital: the map opens on the power's own land with the sites that can hold a port on its own
// waters marked and the rest shaded, the pointer over a site names its province, and a click on it opens the
// place-city dialog, whose OK founds the capital there. Below the normal level the capital is founded for the
// person. Every level reaches the first turn's map with the capital on the power's own waters (its coast,
// or a river open to the sea).
#include "EndToEndScript.h"
#include "framework/UTextWidgets.h"
#include "oslayer/WindowSurface.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSeed = "Harrowgate";
constexpr int32_t kPointerFrameCode = 63; // the colour code of the map's pointer frame

struct LevelCase {
    int32_t fLevel;
    const char* fName;
    bool fPersonChoosesSite;
};

const LevelCase kLevels[] = {
    {0, "Introductory", false},
    {1, "Easy", false},
    {2, "Normal", true},
    {3, "Hard", true},
    {4, "NighOnImpossible", true},
};

class EndToEndDifficultyTest : public EndToEndScript, public ::testing::WithParamInterface<LevelCase> {
protected:
    // Whether the tile has the sea beside it.
    static bool OnTheCoast(int32_t tile)
    {
        int16_t neighbours[kNumDirections] = {-1, -1, -1, -1, -1, -1};
        gMapMgr->GetTileNeighbors(tile, neighbours);
        for (const int16_t n : neighbours)
            if (const TileRec* t = gMapMgr->GetTile(n); t && t->fTerrain == kSeaTerrain) return true;
        return false;
    }

    // The site screen as the person finds it: the sites marked, the view on the power's land. The allowed
    // site in view the pointer goes to, or -1.
    int32_t LookAtTheSites(int16_t power)
    {
        if (!RunUntil([] { return SiteView() && gModalWindows.empty(); })) return Fail("no site choice"), -1;
        Run(200);
        TCitySiteView* view = SiteView();
        int32_t allowed = 0, shaded = 0, site = -1;
        for (int32_t tile = 0; tile < kNumTiles; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if (t.fHighlight != 0) {
                ++shaded;
                continue;
            }
            ++allowed;
            EXPECT_EQ(t.fOwner, power) << "only the power's own tiles are allowed, tile " << tile;
            EXPECT_TRUE(gMapMgr->CanHaveOwnWatersPort(tile)) << "an allowed site holds a port, tile " << tile;
            // A site on the sea coast rather than by a river, where the view has one.
            if (IsCapitalTerrain(t.fTerrain) && SitePointOf(view, tile).h >= 0 &&
                (site < 0 || (!OnTheCoast(site) && OnTheCoast(tile))))
                site = tile;
        }
        EXPECT_GT(allowed, 0) << "the power has sites";
        EXPECT_GT(shaded, allowed) << "the rest of the map is shaded";
        EXPECT_EQ(gMapMgr->GetTile(view->GetCenterTile())->fOwner, power) << "the view opens on the power's land";
        if (site < 0) return Fail("no allowed site in view"), -1;
        return site;
    }
};

TEST_P(EndToEndDifficultyTest, TheFirstTurnsReachTheMapWithTheCapitalOnTheOwnCoast)
{
    const LevelCase& level = GetParam();
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power, level.fLevel));
    EXPECT_EQ(gSimMgr->fDifficulty, level.fLevel);

    int32_t chosen = -1;
    if (level.fPersonChoosesSite) {
        const int32_t site = LookAtTheSites(power);
        ASSERT_GE(site, 0);
        TCitySiteView* view = SiteView();
        const Point at = SitePointOf(view, site);

        // The pointer over the site: its frame, and the info bar names the site's province.
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(200);
        EXPECT_EQ(view->fLastHoverTile, site);
        int32_t fx = 0, fy = 0;
        view->TileToViewPoint(site, Point{view->fOriginX, view->fOriginY}, fy, fx, 1);
        const auto frameColour = uint8_t(TViewMgr::GetPaletteIndex(kPointerFrameCode));
        // In the window as shown, not only in the drawing's screen image.
        const std::vector<uint8_t>& shown = os::ComposedFrame();
        ASSERT_EQ(shown.size(), size_t(os::kFrameWidth) * os::kFrameHeight);
        int32_t framed = 0;
        for (int32_t dx = 0; dx < 64; ++dx) {
            const int32_t x = view->fGlobalOrigin.h + fx + dx, y = view->fGlobalOrigin.v + fy;
            framed += shown[size_t(y) * os::kFrameWidth + size_t(x)] == frameColour;
        }
        EXPECT_EQ(framed, 64) << "the site's square is framed";
        std::string province;
        gMapMgr->GetProvinceName(gMapMgr->GetTile(site)->fProvince, province);
        ASSERT_NE(gInfoBar, nullptr);
        EXPECT_FALSE(province.empty());
        EXPECT_EQ(gInfoBar->fText, province);

        // The click opens the place-city dialog; its OK founds the capital.
        fAnswers.push_back(Press("okay"));
        ClickPoint(at);
        Run(300);
        EXPECT_NE(std::find(fSeen.fDialogs.begin(), fSeen.fDialogs.end(), "TPlaceCityDialog"), fSeen.fDialogs.end())
            << "the place-city dialog was answered";
        chosen = site;
    }
    ASSERT_TRUE(PlayOnToMap());
    EXPECT_EQ(std::find(fSeen.fScreens.begin(), fSeen.fScreens.end(), kScreenCitySite), fSeen.fScreens.end())
        << "the site screen has gone";

    EXPECT_EQ(gSimMgr->GetCurrentPower(), power);
    const int32_t capital = gGreatPowers[power]->fCapitalTile;
    if (chosen >= 0) {
        EXPECT_EQ(capital, chosen) << "the capital stands where it was placed";
    }
    const TileRec* t = gMapMgr->GetTile(capital);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fOwner, power) << "the capital is on the power's own land";
    EXPECT_TRUE(gMapMgr->CanHavePort(capital)) << "the capital is on the coast or a navigable river";
    EXPECT_NE(t->fFlags & kTileNationalCapital, 0) << "the capital is founded";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, EndToEndDifficultyTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.fName); });

} // namespace
