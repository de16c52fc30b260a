// A saved game loaded back as a person loads it, one way a row: from the start menu of a fresh start of the
// program, from the game menu during a game, and after a scenario game. Each load ends one turn and finds the
// map drawn in the saved game's picture set (its module open, its terrain on the screen) and the newspaper
// with its articles.
#include "EndToEndScript.h"
#include "oslayer/WindowSurface.h"
#include "platform/WAssetMgr.h"
#include "world/managers/TNewsMgr.h"
#include "world/turn/AutoPlay.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

constexpr uint8_t kCivilianShadeIndex = 255;

constexpr const char* kSeed = "Harrowgate";

enum class LoadWay { kFreshStartMenu, kGameMenu, kAfterScenario };

class EndToEndLoadTest : public EndToEndScript, public ::testing::WithParamInterface<LoadWay> {
protected:
    // The start menu's random world, the power picked, the capital placed, the first turn's map.
    int16_t StartAGame()
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(kSeed, power)) return -1;
        if (PlaceCapital(power) < 0 || !PlayOnToMap()) return -1;
        return power;
    }
    // The program ended and started again as a person starts it anew: nothing of the first run is left.
    bool StartAfresh()
    {
        os::SetMessageHandler(kWatcher, {});
        fApp->ExitInstance(0);
        fApp.reset();
        os::ResetApp();
        os::StartBackend(os::BackendKind::kHeadless);
        return StartWatched();
    }
    // The start menu's load button, the slot, OK.
    bool LoadFromStartMenu(const char (&slot)[5])
    {
        if (!ClickPane("load")) return Fail("the start menu has no load button");
        if (!RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; })) return Fail("no load screen");
        Run(100);
        if (!ClickPane(slot)) return Fail("no slot on the load screen");
        if (!ClickPane("okay")) return Fail("no OK on the load screen");
        return PlayOnToMap();
    }
    // The game menu's new game (confirmed), the start menu's scenarios, the first scenario, a power that may be
    // played picked on its map, start; the scenario's first map.
    bool PlayAScenario()
    {
        fAnswers.push_back(Press("newg"));
        if (!ClickPane("Flag")) return Fail("the toolbar has no flag");
        if (!RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; })) return Fail("no start menu");
        Run(300);
        return PlayTheFirstScenario() >= 0;
    }

    // The map's picture module is the saved game's set, its strips are made, and the map on the screen is
    // drawn: no colour covers most of the map's area (a map without its terrain is one colour under the
    // units, labels and borders).
    void ExpectTheMapDrawnInItsSet(int16_t set)
    {
        EXPECT_EQ(gSimMgr->fWorldPictureSet, set);
        EXPECT_EQ(gAssetMgr->fWaveModule, set) << "the saved game's picture module is open";
        EXPECT_NE(gMacViewMgr->fTerrainStrip, nullptr) << "the map's terrain strip is made";
        TMapUberPicture* frame = MapFrame();
        ASSERT_NE(frame, nullptr);
        Run(200);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& pixels = os::ComposedFrame();
        ASSERT_EQ(pixels.size(), size_t(os::kFrameWidth) * os::kFrameHeight);
        const Rect area = frame->fMapView->GetGlobalFrame();
        std::map<uint8_t, int64_t> counts;
        int64_t total = 0;
        for (int32_t y = std::max(0, area.top); y < std::min(int32_t(os::kFrameHeight), area.bottom); ++y)
            for (int32_t x = std::max(0, area.left); x < std::min(int32_t(os::kFrameWidth), area.right); ++x) {
                // The shade laid over the tiles outside the current civilian's range (palette index 255 on
                // every other pixel) is left out: the map's own pictures are what must vary.
                const uint8_t pixel = pixels[size_t(y) * os::kFrameWidth + size_t(x)];
                if (pixel == kCivilianShadeIndex) continue;
                ++counts[pixel];
                ++total;
            }
        ASSERT_GT(total, 0);
        int64_t most = 0;
        for (const auto& [colour, n] : counts) most = std::max(most, n);
        EXPECT_LT(most * 2, total) << "one colour covers " << most << " of the map's " << total << " pixels";
    }
    // One turn ended: its newspaper was read, and the page of the person's power has its articles.
    void ExpectATurnWithItsNewspaper(int16_t power)
    {
        const int32_t read = fSeen.fNewspapersRead;
        ASSERT_TRUE(EndTurn());
        EXPECT_GT(fSeen.fNewspapersRead, read) << "the newspaper was shown";
        ASSERT_NE(gNewsMgr, nullptr);
        const NewsPage& page = gNewsMgr->fPages[size_t(power)];
        const auto articles = std::count_if(page.begin(), page.end(), [](const NewsSlotRec& s) { return !s.IsEmpty(); });
        EXPECT_EQ(articles, kNewsPageSlots) << "the newspaper has its articles";
    }
};

TEST_P(EndToEndLoadTest, ASavedGameLoadsWithItsMapAndItsNewspaper)
{
    const int16_t power = StartAGame();
    ASSERT_GE(power, 0);
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(SaveIntoSlot("slt2", "Second Spring"));
    const uint64_t saved = HashGameState();
    const int16_t set = gSimMgr->fWorldPictureSet;

    switch (GetParam()) {
    case LoadWay::kFreshStartMenu:
        ASSERT_TRUE(StartAfresh());
        EXPECT_EQ(gNewsMgr, nullptr) << "a fresh start has no game";
        ASSERT_TRUE(LoadFromStartMenu("slt2"));
        break;
    case LoadWay::kGameMenu:
        ASSERT_TRUE(EndTurn());
        ASSERT_TRUE(LoadSlot("slt2"));
        break;
    case LoadWay::kAfterScenario:
        ASSERT_TRUE(PlayAScenario());
        ASSERT_TRUE(LoadSlot("slt2"));
        break;
    }
    EXPECT_EQ(HashGameState(), saved) << "the loaded game is the one saved";
    EXPECT_EQ(gSimMgr->GetCurrentPower(), power);
    ExpectTheMapDrawnInItsSet(set);
    ExpectATurnWithItsNewspaper(power);
    ExpectTheMapDrawnInItsSet(set);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndToEndLoadTest,
                         ::testing::Values(LoadWay::kFreshStartMenu, LoadWay::kGameMenu, LoadWay::kAfterScenario),
                         [](const ::testing::TestParamInfo<LoadWay>& info) {
                             switch (info.param) {
                             case LoadWay::kFreshStartMenu: return std::string("FromTheStartMenuOfAFreshStart");
                             case LoadWay::kGameMenu: return std::string("FromTheGameMenuDuringAGame");
                             case LoadWay::kAfterScenario: return std::string("AfterAScenarioGame");
                             }
                             return std::string("Unknown");
                         });

} // namespace
