// A screen left while one of its own handlers runs, as a hand can make it happen on the map: a button that
// asks for another screen (the diplomacy screen, or the turn's end) pressed at the same moment as a click on a
// foreign capital or the province search key. The click or key poses its window (the province's intelligence
// report, the search field) and the turn engine's step asked for by the button runs while the window stands:
// the map's screen gives way to the next one and its views are freed with it. When the window is answered
// the handler that posed it goes on in a view that is no longer on screen: it must not touch a freed view
// (the sanitizers of the debug build stop the run at once when it does), nor act on the map that has gone.
#include "RunningGame.h"
#include "RandomGameStart.h"
#include "TurnReports.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "world/map/UMap.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kPower = 2;
constexpr const char* kSeed = "Leftinclick";
constexpr os::TargetId kWatcher = 0x7FFF3822;
constexpr uint32_t kClockSeconds = 1700000000;
constexpr int kReturn = 13;

// What the hand does on the map at the moment it presses the button.
enum class Hand {
    kClickForeignCapital, // the province's intelligence report is posed
    kSearchKey,           // the province search field is posed; a province's name is typed into it
};

struct LeftCase {
    const char* fName;
    FourCC fButton; // the map toolbar's button pressed at the same moment
    Hand fHand;
};

class ScreenLeftInItsOwnEventTest : public RunningGameTest, public ::testing::WithParamInterface<LeftCase> {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        SetSeedClock(nullptr);
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!LayArtData()) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        Run(3000);
        FixSeedClock(kClockSeconds);
        if (!gamestart::StartFromSetupScreen([this](uint32_t ms) { Run(ms); }, kSeed, kPower, "dif1")) return false;
        TurnReportReader reader;
        for (int i = 0; i < 400; ++i) {
            Run(50);
            if (gViewMgr->fCurrentScreen == kScreenMainMap && gSimMgr->fPhase == kPhWaitingToEndTurn && Frame()) {
                // The pointer rests over the toolbar, away from the edges that scroll the map.
                os::headless::QueueMouseMove(os::NowMs() + 1, 580, 300);
                Run(50);
                return true;
            }
            reader.CloseWhenShown();
        }
        return false;
    }
    static TMapUberPicture* Frame() { return dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture); }
    static Point Centre(const TView* view)
    {
        const Rect r = view->GetGlobalFrame();
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point of the map view on the capital's tile of a foreign province the power has news of (its report
    // tells who saw what), no civilian standing on it; the map is centred on it first. (-1, -1) when there is
    // none.
    Point ForeignCapitalPoint(TMapDialog* map)
    {
        for (int32_t p = 0; p < kNumProvinces; ++p) {
            const ProvinceRec* province = gMapMgr->GetProvince(p);
            if (!province || province->fOwner < 0 || province->fOwner == kPower) continue;
            const int32_t tile = province->fCapitalTile;
            std::string source;
            std::string estimate;
            if (!IsValidTile(tile) || gMapMgr->GetFirstCivilian(tile) || gMapMgr->GetTile(tile)->fMoveArrow != 0 ||
                !BuildProvinceIntelligence(p, source, estimate))
                continue;
            map->CenterOnTile(tile);
            Run(300);
            int32_t x = 0;
            int32_t y = 0;
            map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
            if (x + 32 < 0 || y + 32 < 0 || x + 32 >= kMapViewWidth || y + 32 >= kMapViewHeight) continue;
            const Point at{x + 32, y + 32};
            int32_t column = 0;
            int32_t row = 0;
            int32_t quadrant = 0;
            map->PointToTile(at, column, row, quadrant);
            WrapColumnClampRow(column, row);
            if (MakeTileIndex(column, row) != tile) continue;
            fCapitalProvince = p;
            return Point{map->fGlobalOrigin.h + at.h, map->fGlobalOrigin.v + at.v};
        }
        return Point{-1, -1};
    }
    // The window posed by the hand is answered once the map has given way, by its OK clicked (the search field
    // first given a province's name); every other window a person would go on from.
    void Watch()
    {
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            // The first window posed after the hand's moment is the hand's; the boxes the step poses come
            // over it.
            if (!fHandWindow) fHandWindow = gModalWindows.back();
            if (window != fHandWindow) {
                window->Dismiss(MakeFourCC("okay"), true);
                return 0;
            }
            if (fAnswered) return 0;
            fAnswered = true;
            fScreenWhenAnswered = gViewMgr->fCurrentScreen;
            if (auto* field = dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("plan")))) {
                std::string name;
                gMapMgr->GetProvinceName(fCapitalProvince, name);
                field->SetText(name, false);
                os::headless::QueueKey(os::NowMs() + 10, kReturn);
            } else if (TView* okay = window->FindSubView(MakeFourCC("okay"))) {
                const Point at = Centre(okay);
                os::headless::QueueClick(os::NowMs() + 10, at.h, at.v);
            }
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
    }

    TWindow* fHandWindow = nullptr;
    bool fAnswered = false;
    int32_t fScreenWhenAnswered = kScreenNone;
    int32_t fCapitalProvince = -1;
};

TEST_P(ScreenLeftInItsOwnEventTest, TheHandlerThatPosedAWindowDoesNotTouchTheScreenThatWentMeanwhile)
{
    const LeftCase& c = GetParam();
    ASSERT_TRUE(Start());
    TMapUberPicture* frame = Frame();
    TMapDialog* map = frame->fMapView;
    ASSERT_NE(map, nullptr);
    const Point capital = ForeignCapitalPoint(map);
    ASSERT_GE(capital.h, 0) << "a foreign capital to click";
    Run(100);
    TView* button = TViewMgr::FindMainSubview(c.fButton);
    ASSERT_NE(button, nullptr) << c.fName;
    Watch();
    const int32_t turn = gSimMgr->GetTurn();
    // The button and the hand at the same moment: the button's request is taken first and posts the turn
    // engine's step, which the window posed by the hand then runs under it.
    const Point at = Centre(button);
    const uint32_t now = os::NowMs() + 5;
    os::headless::QueueClick(now, at.h, at.v);
    if (c.fHand == Hand::kClickForeignCapital) {
        os::headless::QueueClick(now, capital.h, capital.v);
    } else {
        os::headless::QueueMouseMove(now, capital.h, capital.v);
        os::headless::QueueKey(now, 'P');
    }
    for (int i = 0; i < 200 && !fAnswered; ++i) Run(50);
    ASSERT_TRUE(fAnswered) << "the hand's window was posed";
    // The button's step waits for the window to go (no step runs under a window the person has posed): the
    // map stands while the window is answered, and gives way after.
    EXPECT_EQ(fScreenWhenAnswered, kScreenMainMap);
    for (int i = 0; i < 40 && !gModalWindows.empty(); ++i) Run(50);
    Run(500);
    EXPECT_TRUE(gModalWindows.empty()) << "the hand's window closed";
    EXPECT_TRUE(gViewMgr->fCurrentScreen != kScreenMainMap || gSimMgr->GetTurn() != turn)
        << "the map gave way to the screen the button asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ScreenLeftInItsOwnEventTest,
    ::testing::Values(LeftCase{"DiplomacyWithAClickOnACapital", MakeFourCC("dipl"), Hand::kClickForeignCapital},
                      LeftCase{"TurnsEndWithAClickOnACapital", MakeFourCC("DONE"), Hand::kClickForeignCapital},
                      LeftCase{"DiplomacyWithTheSearchKey", MakeFourCC("dipl"), Hand::kSearchKey}),
    [](const ::testing::TestParamInfo<LeftCase>& info) { return std::string(info.param.fName); });

} // namespace
