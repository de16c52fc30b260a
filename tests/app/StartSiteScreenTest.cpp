// The capital-site choice in the running program: on a random world of a fixed seed text, at the normal
// level, the person's power chooses its capital's site. The screen draws a stable frame (pinned); a click on
// an allowed tile brings the place-city dialog (pinned); Cancel leaves the choice open and OK founds the
// capital there and the game goes on to the first turn. The engineer's dialog comes up over the map with its
// options for the engineer's tile (pinned).
#include "RunningGame.h"
#include "RandomGameStart.h"
#include "TurnReports.h"
#include "app/GameApp.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/MainFrm.h"
#include "screens/map/CitySiteChoice.h"
#include "screens/map/UCitySiteView.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "tests/support/FramePin.h"
#include "world/countries/UGreatPower.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int16_t kPower = 3;
constexpr const char* kSeed = "Capitalsite";
constexpr uint64_t kSiteFrameHash = 0xc7addcb0ef7656e6ull;
constexpr uint64_t kPlaceCityFrameHash = 0xb8b7884aebec4598ull;
constexpr uint64_t kEngineerFrameHash = 0x34e2cf69117f3945ull;
constexpr os::TargetId kDialogWatcher = 0x7FFF7A41;
constexpr uint32_t kClockSeconds = 1700000000;

class StartSiteScreenTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        SetSeedClock(nullptr);
        RunningGameTest::TearDown();
    }

    // Every box that comes up is answered by the current answer (OK unless a test says otherwise); the
    // dialog's frame is kept first.
    void WatchDialogs()
    {
        os::SetMessageHandler(kDialogWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER) return 0;
            if (gModalWindows.empty()) {
                fKeyed = nullptr;
                return 0;
            }
            TWindow* window = gModalWindows.front();
            if (fAnswerKey != 0 && window == fKeyed) {
                // The key did not close it: closed here, so the test goes on and says so.
                if (++fKeyedTicks > 25) {
                    fKeyIgnored = true;
                    window->Dismiss(MakeFourCC("cncl"), true);
                }
                return 0;
            }
            os::ComposeAndPresent();
            fDialogFrames.push_back(os::ComposedFrame());
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            fDialogs.push_back(dialog ? dialog->GetRuntimeClass()->fClassName : "");
            fDialogButtons.push_back(dialog && dialog->FindSubView(fAnswer));
            auto* food = dialog ? dynamic_cast<TStaticText*>(dialog->FindSubView(MakeFourCC("sust"))) : nullptr;
            fDialogFoodLines.push_back(food ? food->GetText() : "");
            if (fAnswerKey != 0) {
                fKeyed = window;
                fKeyedTicks = 0;
                os::headless::QueueKey(os::NowMs() + 1, fAnswerKey);
                return 0;
            }
            window->Dismiss(fAnswer, true);
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
    }

    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        Run(3000);
        FixSeedClock(kClockSeconds);
        WatchDialogs();
        if (!StartFromSetupScreen()) return false;
        for (int i = 0; i < 200; ++i) {
            Run(50);
            if (gViewMgr->fCurrentScreen == kScreenCitySite && SiteView() && gModalWindows.empty()) break;
        }
        os::headless::QueueMouseMove(os::NowMs() + 1, 580, 300);
        Run(50);
        return SiteView() != nullptr;
    }
    // The start menu's random world at the normal level: the person chooses the capital's site.
    bool StartFromSetupScreen()
    {
        return gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, kSeed, kPower, "dif2");
    }
    static TCitySiteView* SiteView()
    {
        TView* main = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("main"));
        return main ? dynamic_cast<TCitySiteView*>(main->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    }
    // The first tile of the power where the capital may stand.
    static int32_t AllowedSite()
    {
        for (int32_t tile = 0; tile < kNumTiles; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if (t.fOwner == kPower && t.fHighlight == 0 && IsCapitalTerrain(t.fTerrain) &&
                gMapMgr->CanHaveOwnWatersPort(tile))
                return tile;
        }
        return -1;
    }
    // The site brought to the view's middle; where to click it (h below 0 when it is not in view).
    Point SiteInView(TCitySiteView* view, int32_t site)
    {
        view->CenterOnTile(site);
        Run(50);
        return PointOfTile(view, site);
    }
    void Click(Point global)
    {
        os::headless::QueueMouseDown(os::NowMs() + 1, global.h, global.v);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, global.h, global.v);
        Run(200);
    }
    static Point PointOfTile(TMapDialog* map, int32_t tile)
    {
        int32_t x = 0;
        int32_t y = 0;
        map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        if (x + 32 < 0 || y + 32 < 0 || x + 32 >= kMapViewWidth || y + 32 >= kMapViewHeight) return Point{-1, -1};
        return Point{map->fGlobalOrigin.h + x + 32, map->fGlobalOrigin.v + y + 40};
    }
    std::vector<uint8_t> StillFrame()
    {
        gDisplayMgr->GetMainView()->ForceRedraw();
        Run(50);
        os::ComposeAndPresent();
        return os::ComposedFrame();
    }

    FourCC fAnswer = MakeFourCC("okay");
    int fAnswerKey = 0;         // a key that answers the dialogs instead of `fAnswer`, pressed once each
    TWindow* fKeyed = nullptr;  // the dialog the key went to
    int fKeyedTicks = 0;
    bool fKeyIgnored = false;   // a dialog the key left open
    std::vector<std::vector<uint8_t>> fDialogFrames;
    std::vector<std::string> fDialogFoodLines; // the place-city dialog's line of the food the site feeds
    std::vector<std::string> fDialogs; // the classes of the dialogs' views
    std::vector<bool> fDialogButtons;  // whether each held the button that answered it
};

TEST_F(StartSiteScreenTest, ThePersonChoosesTheCapitalsSite)
{
    ASSERT_TRUE(Start());
    TCitySiteView* view = SiteView();
    EXPECT_EQ(gSimMgr->fPhase, kPhKickOff);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), kPower);
    auto* frame = dynamic_cast<TMapUberPicture*>(view->fSuperView);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->fMode, kMapModeStartSite);
    EXPECT_TRUE(gGreatPowers[kPower]->IsCapitalUnplaced());
    // The view stays over the power's land.
    EXPECT_GE(view->fOriginX / 64, view->fMinLeftColumn);
    EXPECT_LE(view->fOriginX / 64, std::max(view->fMinLeftColumn, view->fMaxLeftColumn));

    FreeGameAnimator();
    const std::vector<uint8_t> first = StillFrame();
    EXPECT_EQ(StillFrame(), first);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) os::headless::WriteFrameBmp(std::string(keep) + "/site.bmp");
    frametest::ExpectFramePinned(first, kSiteFrameHash, "CitySiteScreen");

    const int32_t site = AllowedSite();
    ASSERT_GE(site, 0);
    const Point at = SiteInView(view, site);
    ASSERT_GE(at.h, 0);

    // A tile of another country: a beep and the reason in a message, nothing chosen.
    int32_t foreign = -1;
    for (int32_t tile = 0; tile < kNumTiles && foreign < 0; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fOwner >= 0 && t.fOwner < kNumCountries && t.fOwner != kPower && PointOfTile(view, tile).h >= 0)
            foreign = tile;
    }
    ASSERT_GE(foreign, 0) << "a neighbour's land is in view";
    fDialogs.clear();
    const int beeps = os::headless::BeepCount();
    Click(PointOfTile(view, foreign));
    EXPECT_EQ(os::headless::BeepCount(), beeps + 1);
    EXPECT_EQ(fDialogs.size(), 1u) << "the refusal's message";
    EXPECT_EQ(view->fChoice.fChosenTile, 0);

    // Cancelled: nothing is founded and the choice waits.
    fAnswer = MakeFourCC("cncl");
    fDialogs.clear();
    fDialogButtons.clear();
    fDialogFrames.clear();
    fDialogFoodLines.clear();
    Click(at);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0], "TPlaceCityDialog");
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::Image image = frametest::FrameImage(fDialogFrames[0]);
        bmpfile::Write(image, std::string(keep) + "/placecity.bmp");
    }
    frametest::ExpectFramePinned(fDialogFrames[0], kPlaceCityFrameHash, "PlaceCityDialog");
    // The food line gives the site's food and the workers it feeds as two plain figures.
    const SustainedFood food = CountSustainedFood(CitySiteChoice{kPower, site, ""}.ComputeFigures());
    ASSERT_EQ(fDialogFoodLines.size(), 1u);
    EXPECT_EQ(fDialogFoodLines[0], "Food here: " + std::to_string(food.fTotal) +
                                       ". Workers it can feed: " + std::to_string(food.fSustained) + ".");
    EXPECT_EQ(view->fChoice.fChosenTile, 0);
    EXPECT_TRUE(gGreatPowers[kPower]->IsCapitalUnplaced());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCitySite);
    EXPECT_EQ(gSimMgr->fPhase, kPhKickOff);

    // Confirmed: the capital stands on the site and the game goes on to the map.
    fAnswer = MakeFourCC("okay");
    Click(at);
    EXPECT_EQ(gGreatPowers[kPower]->fTowns.front()->fTile, site);
    TurnReportReader reader;
    for (int i = 0; i < 400 && !(gViewMgr->fCurrentScreen == kScreenMainMap && gSimMgr->fPhase == kPhWaitingToEndTurn);
         ++i) {
        Run(50);
        reader.CloseWhenShown();
    }
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
    EXPECT_EQ(gGreatPowers[kPower]->fCapitalTile, site);
    EXPECT_FALSE(gGreatPowers[kPower]->IsCapitalUnplaced());

    // The engineer's dialog over the map, for the engineer's own tile.
    const TCivUnit* engineer = nullptr;
    for (const TCivUnit* unit : gGreatPowers[kPower]->fCivilians)
        if (unit->fKind == 4) engineer = unit; // the engineer
    ASSERT_NE(engineer, nullptr);
    FreeGameAnimator();
    fAnswer = MakeFourCC("cncl");
    fDialogs.clear();
    fDialogButtons.clear();
    fDialogFrames.clear();
    EXPECT_EQ(gViewMgr->RunEngineerDialog(engineer->fLocation), MakeFourCC("cncl"));
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0], "TEngineerDialog");
    EXPECT_TRUE(fDialogButtons[0]);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::Image image = frametest::FrameImage(fDialogFrames[0]);
        bmpfile::Write(image, std::string(keep) + "/engineer.bmp");
    }
    frametest::ExpectFramePinned(fDialogFrames[0], kEngineerFrameHash, "EngineerDialog");
}

// The place-city dialog takes the keys of every other dialog: Escape cancels it and nothing is founded, Return
// founds the capital on the site. (It took neither: OK and Cancel were reached by clicks alone.)
TEST_F(StartSiteScreenTest, EscapeCancelsThePlaceCityDialogAndReturnFoundsTheCapital)
{
    ASSERT_TRUE(Start());
    TCitySiteView* view = SiteView();
    const int32_t site = AllowedSite();
    ASSERT_GE(site, 0);
    const Point at = SiteInView(view, site);
    ASSERT_GE(at.h, 0);

    fAnswerKey = os::VK_ESCAPE;
    fDialogs.clear();
    Click(at);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0], "TPlaceCityDialog");
    EXPECT_FALSE(fKeyIgnored) << "Escape left the dialog open";
    EXPECT_TRUE(gGreatPowers[kPower]->IsCapitalUnplaced());

    fAnswerKey = os::VK_RETURN;
    fKeyIgnored = false;
    fKeyed = nullptr; // the next dialog may stand where the last one stood in memory
    Click(at);
    EXPECT_FALSE(fKeyIgnored) << "Return left the dialog open";
    ASSERT_FALSE(gGreatPowers[kPower]->IsCapitalUnplaced());
    EXPECT_EQ(gGreatPowers[kPower]->fTowns.front()->fTile, site);
}

} // namespace
