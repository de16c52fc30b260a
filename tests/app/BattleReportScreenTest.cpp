// The battle report screen in the running program, on the reports of a real game at war whose power 1 a
// person plays: every report gets its marker where the placement rules put it, with the cell and result
// line of its outcome for the person; the previous, next and marker clicks choose reports; the info button
// opens the detail book, which pages through the battle's units; okay lets the turn go on; the screen draws
// a stable frame.
#include "FixedCountryNames.h"
#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/TextFit.h"
#include "framework/UAnimator.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "military/AutoPlayWars.h"
#include "military/UArmyMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/QuickDraw.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/trade/BattleReportView.h"
#include "tests/support/FramePin.h"
#include "tests/support/SdlDisplayRun.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr os::TargetId kWatcher = 0x7FFF1351;
constexpr uint32_t kClockSeconds = 1700000000;

class BattleReportScreenTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        RestoreSeedClock(fSeedClock);
        GameFolderTest::TearDown();
    }
    // A game at war run until a turn's reports include battles of the person's power and of others.
    bool Start()
    {
        // A person's look at the screen with the art data set: its Data folder laid over the test's.
        if (!frametest::LayArtData(fGame + "/Data")) return false;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        Run(1000);
        // A repeatable game: the countries' first names, and the capitals named after them, follow the seed text,
        // not the calendar second the test runs in (a capital's long name set the place line a point smaller).
        FixSeedClock(kClockSeconds);
        {
            THeadlessGame game;
            std::string error;
            if (!game.NewGame("Battle reports", 2, &error, kLocalPower)) return false;
            // The reports carry the countries' names: fixed before the first battle, for stable frames.
            GiveCountriesFixedNames();
            AutoPlayOptions options;
            options.fAfterStep = [declared = false](int32_t phase) mutable {
                if (!declared) DeclareWarsOnEveryCountry();
                declared = true;
                if (phase == kPhEverybodyDoMilitary) MarchOnEnemyProvinces();
                return true;
            };
            for (int32_t turn = 0; turn < 8 && !HasMixedReports(); ++turn) {
                AutoPlayResult result;
                game.RunTurns(1, result, options);
            }
        }
        if (!HasMixedReports()) return false;
        gSimMgr->SetCurrentPower(kLocalPower);
        // Every 20 ms the front modal window gets the test's next step; with none left it closes.
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            if (fModalSteps.empty()) {
                gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
                return 0;
            }
            auto step = std::move(fModalSteps.front());
            fModalSteps.pop_front();
            step(gModalWindows.front());
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
        return true;
    }
    // Every great power at war with every other country, minor nations too: their land borders give the
    // reports of several sides within a few turns.
    static void DeclareWarsOnEveryCountry()
    {
        for (int a = 0; a < kNumGreatPowers; ++a) {
            if (!gGreatPowers[a] || !gSimMgr->IsCountryActive(a)) continue;
            for (int b = 0; b < kNumCountries; ++b) {
                if (b == a || !gCountries[b] || !gSimMgr->IsCountryActive(b)) continue;
                gDiplomacyMgr->SetTreatyStateFully(a, b, kTreatyWar);
                gGreatPowers[a]->AddWarTarget(b);
            }
        }
    }
    static bool HasMixedReports()
    {
        if (!gArmyMgr) return false;
        bool mine = false, others = false;
        for (const BattleReportRec& r : gArmyMgr->fReports) {
            const bool involved = r.fSideCountry[0] == kLocalPower || r.fSideCountry[1] == kLocalPower;
            (involved ? mine : others) = true;
        }
        return mine && others;
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }
    TBattleReportView* ShowReports()
    {
        gViewMgr->ShowScreen(kScreenBattleReport, kLocalPower);
        Run(50);
        return dynamic_cast<TBattleReportView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    }
    static std::string Text(TView* root, const char (&id)[5])
    {
        auto* text = dynamic_cast<TStaticText*>(root ? root->FindSubView(MakeFourCC(id)) : nullptr);
        return text ? text->fText : std::string("<none>");
    }
    static bool Shown(TView* root, const char (&id)[5])
    {
        TView* view = root->FindSubView(MakeFourCC(id));
        return view && view->fShown && view->IsEnabled();
    }
    std::vector<uint8_t> DrawScreen();

    std::unique_ptr<CGameApp> fApp;
    std::deque<std::function<void(TWindow*)>> fModalSteps;
    SeedClockState fSeedClock = CurrentSeedClock();
};

TEST_F(BattleReportScreenTest, TheGamesReportsGetTheirMarkersAndResultLines)
{
    ASSERT_TRUE(Start());
    TBattleReportView* view = ShowReports();
    ASSERT_NE(view, nullptr);
    std::vector<BattleReportRec>& reports = gArmyMgr->fReports;
    ASSERT_GE(reports.size(), 2u);

    // The places, cells and numbers are those of the placement rules on the same list, off the map's names.
    std::vector<BattleReportRec> expected = reports;
    PlaceBattleMarkers(expected, kLocalPower, BattleTileOf,
                       [&](const Rect& marker) { return CoversLabel(marker, view->fLabels); });
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].fNumber, int16_t(i + 1));
        EXPECT_TRUE(reports[i].fMarkerPlaced);
        EXPECT_EQ(reports[i].fMarkerLeft, expected[i].fMarkerLeft);
        EXPECT_EQ(reports[i].fMarkerTop, expected[i].fMarkerTop);
        EXPECT_EQ(reports[i].fMarkerCell, MarkerCellFor(reports[i], kLocalPower));
        for (size_t j = i + 1; j < reports.size(); ++j) {
            // No two markers share a place (the area is far from full).
            EXPECT_FALSE(reports[i].fMarkerLeft == reports[j].fMarkerLeft && reports[i].fMarkerTop == reports[j].fMarkerTop)
                << i << " " << j;
        }
    }

    // Every report in turn through the next button: its result line and flags, and the buttons it allows.
    EXPECT_EQ(view->fSelectedNumber, 1);
    EXPECT_FALSE(Shown(view, "prev"));
    TView* next = view->FindSubView(MakeFourCC("next"));
    for (int32_t n = 1; n <= int32_t(reports.size()); ++n) {
        SCOPED_TRACE(n);
        const BattleReportRec& report = reports[size_t(n) - 1];
        EXPECT_EQ(view->fSelectedNumber, n);
        const auto [list, item] = ResultLineFor(report, kLocalPower, [](int32_t country) {
            return gCountries[country] ? gCountries[country]->GetCapitalProvince() : -1;
        });
        EXPECT_EQ(Text(view, "resu"), ListItemText(list, item));
        EXPECT_FALSE(Text(view, "resu").empty());
        EXPECT_EQ(Text(view, "fadm"), FieldText(report.fTitle[0]));
        EXPECT_EQ(Text(view, "eshp"), FieldText(report.fSummary[1]));
        EXPECT_FALSE(Text(view, "loca").empty());
        auto* flag = dynamic_cast<TPicture*>(view->FindSubView(MakeFourCC("eflg")));
        EXPECT_EQ(flag->fPictureId, 4400 + report.fSideCountry[1]);
        const bool involved = report.fSideCountry[0] == kLocalPower || report.fSideCountry[1] == kLocalPower;
        EXPECT_EQ(Shown(view, "info"), involved);
        EXPECT_EQ(Shown(view, "prev"), n > 1);
        EXPECT_EQ(Shown(view, "next"), n < int32_t(reports.size()));
        view->DoEvent(10, next, nullptr);
    }
    // Past the last report "next" does nothing; "prev" steps back.
    EXPECT_EQ(view->fSelectedNumber, int32_t(reports.size()));
    view->DoEvent(10, view->FindSubView(MakeFourCC("prev")), nullptr);
    EXPECT_EQ(view->fSelectedNumber, int32_t(reports.size()) - 1);

    // A click on a marker selects its report; where markers overlap the lower number wins; elsewhere nothing.
    const BattleReportRec& first = reports[0];
    view->DoMouseDown(Point{first.fMarkerLeft + 17, first.fMarkerTop + 17}, nullptr, 0, 0);
    EXPECT_EQ(view->fSelectedNumber, 1);
    view->DoMouseDown(Point{2, 2}, nullptr, 0, 0);
    EXPECT_EQ(view->fSelectedNumber, 1);
    BattleReportRec& last = reports.back();
    const int32_t keptLeft = last.fMarkerLeft, keptTop = last.fMarkerTop;
    last.fMarkerLeft = first.fMarkerLeft + 5, last.fMarkerTop = first.fMarkerTop + 5;
    view->DoMouseDown(Point{first.fMarkerLeft + 10, first.fMarkerTop + 10}, nullptr, 0, 0);
    EXPECT_EQ(view->fSelectedNumber, 1);
    view->DoMouseDown(Point{first.fMarkerLeft + 20, first.fMarkerTop + 20}, nullptr, 0, 0);
    EXPECT_EQ(view->fSelectedNumber, int32_t(reports.size()));
    last.fMarkerLeft = keptLeft, last.fMarkerTop = keptTop;

    // The pointer over a country tells no diplomatic order while the reports are up.
    Point over{-1, -1};
    std::string order;
    const Rect frame = view->GetGlobalFrame();
    for (int32_t v = frame.top + 8; v < frame.bottom && order.empty(); v += 16)
        for (int32_t h = frame.left + 8; h < frame.right && order.empty(); h += 16)
            if (order = view->OrderTextAt(Point{h, v}); !order.empty()) over = Point{h, v};
    ASSERT_FALSE(order.empty()) << "a country the diplomacy screen would offer an order on";
    os::headless::QueueMouseMove(os::NowMs() + 1, over.h, over.v);
    Run(50);
    ASSERT_NE(gInfoBar, nullptr);
    EXPECT_NE(gInfoBar->GetText(), order);

    // The selected marker blinks from the animator: the view keeps its idle animation until it goes.
    ASSERT_NE(view->fIdleKey, 0);
    EXPECT_NE(FindAnimationFor(gAnimator, view->fIdleKey), nullptr);
    const AnimationKey key = view->fIdleKey;
    const bool litBefore = gBattleMarkerBlink.fLit;
    // The blink reaches the window: the marker's pixels in the composed frame change with it.
    const BattleReportRec& selected = reports[size_t(view->fSelectedNumber - 1)];
    const Rect marker{frame.left + selected.fMarkerLeft, frame.top + selected.fMarkerTop,
                      frame.left + selected.fMarkerLeft + kBattleMarkerSize,
                      frame.top + selected.fMarkerTop + kBattleMarkerSize};
    const auto pixels = [&marker] {
        os::ComposeAndPresent();
        const std::vector<uint8_t>& composed = os::ComposedFrame();
        std::vector<uint8_t> out;
        for (int32_t y = std::max<int32_t>(marker.top, 0); y < std::min<int32_t>(marker.bottom, os::kFrameHeight); ++y)
            for (int32_t x = std::max<int32_t>(marker.left, 0); x < std::min<int32_t>(marker.right, os::kFrameWidth); ++x)
                out.push_back(composed[size_t(y) * os::kFrameWidth + size_t(x)]);
        return out;
    };
    // The lit and plain cells of the marker sheet in colours of their own (the test's art draws them alike).
    GWorldPtr sheet = gMacViewMgr ? gMacViewMgr->fDetailWorlds[3] : nullptr; // picture 803, the markers
    ASSERT_TRUE(sheet && sheet->fImage);
    for (int32_t y = 0; y < kBattleMarkerSize; ++y)
        for (int32_t x = 0; x < kBattleMarkerSize; ++x) {
            sheet->fImage->SetPixel(kBattleMarkerSize * selected.fMarkerCell + x, y, 35);
            sheet->fImage->SetPixel(kBattleMarkerSize * (selected.fMarkerCell + 1) + x, y, 215);
        }
    view->ForceRedraw();
    Run(50);
    const std::vector<uint8_t> before = pixels();
    ASSERT_FALSE(before.empty());
    for (int32_t i = 0; i < kMarkerBlinkSteps; ++i) view->DoIdle(1);
    EXPECT_NE(gBattleMarkerBlink.fLit, litBefore);
    const std::vector<uint8_t> once = pixels();
    for (int32_t i = 0; i < kMarkerBlinkSteps; ++i) view->DoIdle(1);
    EXPECT_TRUE(once != before || pixels() != before) << "the blink is seen in the window";

    // Okay lets the turn go on, and the screen's end takes its animation away.
    const int32_t stepsBefore = fApp->fStepsRun;
    view->DoEvent(10, view->FindSubView(MakeFourCC("okay")), nullptr);
    gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
    Run(100);
    EXPECT_GT(fApp->fStepsRun, stepsBefore);
    EXPECT_EQ(FindAnimationFor(gAnimator, key), nullptr);
}

// Return, Space and Escape answer the screen as okay does: the turn goes on, once however often the key is
// pressed before the next screen comes; another key asks for nothing. (The screen's way out is its okay
// button, which the window's own key handling did not know.)
TEST_F(BattleReportScreenTest, ReturnSpaceOrEscapeLetTheTurnGoOnOnceAsOkayDoes)
{
    ASSERT_TRUE(Start());
    static int sPosts = 0;
    const auto post = gPostNextPhase;
    gPostNextPhase = [] { ++sPosts; };
    for (const int key : {os::VK_RETURN, os::VK_SPACE, os::VK_ESCAPE, int('N')}) {
        SCOPED_TRACE(key);
        TBattleReportView* view = ShowReports();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->ReportCount(), 0);
        sPosts = 0;
        os::headless::QueueKey(os::NowMs() + 1, key);
        os::headless::QueueKey(os::NowMs() + 2, key);
        Run(100);
        EXPECT_EQ(sPosts, key == int('N') ? 0 : 1);
        EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenBattleReport);
    }
    gPostNextPhase = post;
}

TEST_F(BattleReportScreenTest, TheDetailBookPagesThroughTheBattlesUnits)
{
    ASSERT_TRUE(Start());
    TBattleReportView* view = ShowReports();
    ASSERT_NE(view, nullptr);
    // The person's report with the most entries.
    std::vector<BattleReportRec>& reports = gArmyMgr->fReports;
    int32_t chosen = 0;
    size_t most = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const BattleReportRec& r = reports[i];
        const size_t entries = std::max(r.fLines[0].size(), r.fLines[1].size());
        if ((r.fSideCountry[0] == kLocalPower || r.fSideCountry[1] == kLocalPower) && entries >= most)
            chosen = int32_t(i) + 1, most = entries;
    }
    ASSERT_GT(chosen, 0);
    view->ShowReport(reports[size_t(chosen) - 1]);
    EXPECT_EQ(view->fSelectedNumber, chosen);
    BattleReportRec& report = reports[size_t(chosen) - 1];
    // A long side and a short one: the first side's entries repeated to 14, three pages of six lines; the
    // other side cut to its first four, one page.
    auto& longSide = report.fLines[0];
    ASSERT_FALSE(longSide.empty());
    for (size_t i = 0; longSide.size() < 14; ++i) longSide.push_back(longSide[i]);
    if (report.fLines[1].size() > 4) report.fLines[1].resize(4);

    struct Seen {
        int32_t pages[2] = {0, 0};
        std::vector<int32_t> linesOnPage[2];
        std::string names[2];
        int16_t flags[2] = {0, 0};
        int32_t lastPage = 0;
    } seen;
    std::vector<uint8_t> bookFrame;
    const auto pageOf = [](TWindow* w, int32_t side) {
        return dynamic_cast<TBattleUnitsView*>(w->FindSubView(MakeFourCC(side == 0 ? "page" : "pagf")));
    };
    const auto countLines = [](TBattleUnitsView* page) {
        int32_t n = 0;
        for (TView* sub : page->fSubViews)
            if (dynamic_cast<TBattleEntryView*>(sub)) ++n;
        return n;
    };
    const auto record = [&](TWindow* w) {
        for (int32_t side = 0; side < 2; ++side) {
            TBattleUnitsView* page = pageOf(w, side);
            ASSERT_NE(page, nullptr);
            seen.pages[side] = page->fPageCount;
            seen.linesOnPage[side].push_back(countLines(page));
        }
    };
    fModalSteps.push_back([&](TWindow* w) {
        record(w);
        for (int32_t side = 0; side < 2; ++side) {
            seen.names[side] = dynamic_cast<TStaticText*>(w->FindSubView(MakeFourCC(side == 0 ? "natL" : "natR")))->fText;
            seen.flags[side] = dynamic_cast<TPicture*>(w->FindSubView(MakeFourCC(side == 0 ? "flgL" : "flgR")))->fPictureId;
        }
        w->ForceRedraw();
    });
    // The book's first pages as drawn meanwhile.
    fModalSteps.push_back([&](TWindow*) {
        os::ComposeAndPresent();
        bookFrame = os::ComposedFrame();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/battle-detail.bmp");
    });
    // Turn every page with the right corner, recording each.
    for (int32_t turn = 0; turn < 6; ++turn)
        fModalSteps.push_back([&](TWindow* w) {
            auto* book = dynamic_cast<TBattleDetailBook*>(w->FindSubView(MakeFourCC("DLOG")));
            ASSERT_NE(book, nullptr);
            if (!book->fRightCorner || !book->fRightCorner->fShown) return;
            book->DoEvent(kEvtPictureDefault, book->fRightCorner, nullptr);
            record(w);
            seen.lastPage = pageOf(w, 0)->fCurrentPage;
        });
    fModalSteps.push_back([](TWindow* w) {
        TView* okay = w->FindSubView(MakeFourCC("okay"));
        w->FindSubView(MakeFourCC("DLOG"))->DoEvent(10, okay, nullptr);
    });
    view->DoEvent(10, view->FindSubView(MakeFourCC("info")), nullptr);

    // Both pages count as many pages as the longer side needs, and together show every entry.
    EXPECT_EQ(seen.pages[0], seen.pages[1]);
    for (int32_t side = 0; side < 2; ++side) {
        int32_t total = 0;
        for (int32_t n : seen.linesOnPage[side]) total += n;
        EXPECT_EQ(total, int32_t(report.fLines[size_t(side)].size())) << side;
        EXPECT_EQ(seen.names[side], FieldText(report.fTitle[size_t(side)])) << side;
        EXPECT_EQ(seen.flags[side], DetailFlagPicture(side, report.fSideCountry[size_t(side)])) << side;
    }
    EXPECT_EQ(seen.pages[0], 3);
    EXPECT_EQ(seen.lastPage, 3);
    EXPECT_EQ(int32_t(seen.linesOnPage[0].size()), seen.pages[0]);
    EXPECT_EQ(seen.linesOnPage[1].back(), 0); // the short side's last page is empty
    EXPECT_TRUE(gModalWindows.empty());
    if (!frametest::ArtDataFolder())
        frametest::ExpectFramePinned(bookFrame, 0x228b5a36399ba2f7ull, "BattleDetailBook");
}

// The detail book marks the units that fled the battle in rout and those that withdrew, as the battle's end
// picture names them, where their strength bar would stand, as it marks a destroyed unit.
TEST_F(BattleReportScreenTest, TheDetailBookMarksTheUnitsThatFledInRoutOrWithdrew)
{
    ASSERT_TRUE(Start());
    TBattleReportView* view = ShowReports();
    ASSERT_NE(view, nullptr);
    BattleReportRec* report = nullptr;
    for (BattleReportRec& r : gArmyMgr->fReports)
        if (!report && r.fKind == kReportLandBattle &&
            (r.fSideCountry[0] == kLocalPower || r.fSideCountry[1] == kLocalPower) && !r.fLines[0].empty())
            report = &r;
    ASSERT_NE(report, nullptr);
    view->ShowReport(*report);
    auto& lines = report->fLines[0];
    while (lines.size() < 4) lines.push_back(lines.front());
    lines.resize(4);
    for (BattleUnitLineRec& line : lines) line.fTag = MakeFourCC("army");
    lines[0].fStrength = 300;
    lines[0].fLeftField = kLineFled;
    lines[1].fStrength = 0; // destroyed
    lines[2].fStrength = 400;
    lines[2].fLeftField = kLineStood;
    lines[3].fStrength = 450;
    lines[3].fLeftField = kLineWithdrew;
    static std::vector<std::string> sDrawn;
    sDrawn.clear();
    fModalSteps.push_back([](TWindow* w) { w->ForceRedraw(); });
    fModalSteps.push_back([](TWindow* w) {
        const os::TextDrawObserver before =
            os::SetTextDrawObserver([](const os::TextDrawn& text) { sDrawn.emplace_back(text.fText); });
        w->ForceRedraw();
        w->Update();
        os::ComposeAndPresent();
        os::SetTextDrawObserver(before);
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/battle-detail-left.bmp");
    });
    fModalSteps.push_back([](TWindow* w) {
        TView* okay = w->FindSubView(MakeFourCC("okay"));
        w->FindSubView(MakeFourCC("DLOG"))->DoEvent(10, okay, nullptr);
    });
    view->DoEvent(10, view->FindSubView(MakeFourCC("info")), nullptr);
    const std::string fled = ListItemText(10044, kUnitFledItem);
    const std::string lost = ListItemText(10044, kUnitLostItem);
    const std::string withdrew = ListItemText(10044, kUnitWithdrewItem);
    ASSERT_FALSE(fled.empty());
    ASSERT_FALSE(withdrew.empty());
    EXPECT_EQ(std::count(sDrawn.begin(), sDrawn.end(), fled), 1) << "the unit that fled";
    EXPECT_EQ(std::count(sDrawn.begin(), sDrawn.end(), lost), 1) << "the unit destroyed";
    EXPECT_EQ(std::count(sDrawn.begin(), sDrawn.end(), withdrew), 1) << "the unit that withdrew";
}

TEST_F(BattleReportScreenTest, ARaidsBookShowsTheRaidersShipsAndTheLostShipsAndGoods)
{
    ASSERT_TRUE(Start());
    // A raid by the person's power on merchant shipping of power 4, with an entry of no known kind.
    BattleReportRec raid;
    raid.fKind = kReportRaid;
    raid.fSideCountry = {int8_t(kLocalPower), 4};
    raid.fWinner = 0;
    raid.fPlace = -1; // no zone: listed without a marker
    const auto line = [](int16_t kind, int16_t amount, int16_t level, const char (&tag)[5]) {
        BattleUnitLineRec entry;
        entry.fKind = kind, entry.fStrength = amount, entry.fLevel = level, entry.fTag = MakeFourCC(tag);
        CopyToField(entry.fName, "Dauntless");
        return entry;
    };
    raid.fLines[0] = {line(4, 500, 2, "navy"), line(0, 0, 0, "navy")};
    raid.fLines[1] = {line(3, 12, 4, "rupt"), line(5, 1, 0, "merc"), line(2, 0, 0, "merc"), line(7, 3, 0, "item"),
                      line(7, 3, 0, "junk")};
    gArmyMgr->fReports.push_back(raid);
    TBattleReportView* view = ShowReports();
    ASSERT_NE(view, nullptr);
    BattleReportRec& shown = gArmyMgr->fReports.back();
    EXPECT_FALSE(shown.fMarkerPlaced);
    view->ShowReport(shown);
    EXPECT_EQ(Text(view, "resu"), ListItemText(10044, 6));
    ASSERT_TRUE(Shown(view, "info"));

    std::vector<std::string> kinds[2];
    std::vector<std::pair<int32_t, bool>> boxes[2];
    std::vector<uint8_t> frame;
    fModalSteps.push_back([&](TWindow* w) {
        for (int32_t side = 0; side < 2; ++side) {
            auto* page = dynamic_cast<TBattleUnitsView*>(w->FindSubView(MakeFourCC(side == 0 ? "page" : "pagf")));
            ASSERT_NE(page, nullptr);
            for (TView* sub : page->fSubViews) {
                if (!dynamic_cast<TBattleEntryView*>(sub)) continue;
                kinds[side].push_back(sub->GetRuntimeClass()->fClassName);
                for (TView* inner : sub->fSubViews)
                    if (auto* box = dynamic_cast<TArmyCheckBox*>(inner)) {
                        boxes[side].push_back({box->fColumn, box->IsChecked()});
                        EXPECT_FALSE(box->IsEnabled());
                        EXPECT_EQ(box->fSource, side == 0 ? page->fSecondWorld : page->fBackground);
                    }
            }
        }
        w->ForceRedraw();
    });
    fModalSteps.push_back([&](TWindow*) {
        os::ComposeAndPresent();
        frame = os::ComposedFrame();
    });
    view->DoEvent(10, view->FindSubView(MakeFourCC("info")), nullptr);

    EXPECT_EQ(kinds[0], (std::vector<std::string>{"TNavyBoyView", "TNavyBoyView"}));
    EXPECT_EQ(kinds[1], (std::vector<std::string>{"TInterruptusView", "TMerchantBoyView", "TMerchantBoyView",
                                                  "TItemBoyView"}));
    // Warships checked: the cell right of their class's column of the warship sheet; merchant ships unchecked
    // in their class's column.
    EXPECT_EQ(boxes[0], (std::vector<std::pair<int32_t, bool>>{{160 + 80, true}, {0 + 80, true}}));
    EXPECT_EQ(boxes[1], (std::vector<std::pair<int32_t, bool>>{{160, false}, {80, false}}));
    EXPECT_FALSE(frame.empty());
}

// The report screen on its first report, as the running program draws it (the blink stopped).
std::vector<uint8_t> BattleReportScreenTest::DrawScreen()
{
    if (!Start()) return {};
    TBattleReportView* view = ShowReports();
    if (!view) return {};
    RemoveAnimationFor(gAnimator, view->fIdleKey);
    view->fIdleKey = 0;
    view->ForceRedraw();
    Run(50);
    os::ComposeAndPresent();
    std::vector<uint8_t> frame = os::ComposedFrame();
    const char* keep = std::getenv("TV_KEEP_FRAMES");
    if (os::CurrentBackend() == os::BackendKind::kSdl) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        os::ReadWindowPixels(pixels, width, height);
        if (width <= 0 || pixels.empty()) return {};
        // The X display's own picture of the window.
        if (keep && std::system(("import -window root '" + std::string(keep) + "/battle-report-x.png'").c_str()) != 0)
            return {};
    } else if (keep) {
        os::headless::WriteFrameBmp(std::string(keep) + "/battle-report.bmp");
    }
    return frame;
}

// A land battle's place stands whole on its one line, clear of its box's edge, in a legible face: with a
// short province and owner as the battle's name, with the longest names a world's name styles make (and the
// longest country names) as the province and its owner alone, with a wider name still as the province.
TEST_F(BattleReportScreenTest, TheBattlesPlaceFitsItsLineWithTheLongestNames)
{
    ASSERT_TRUE(Start());
    TBattleReportView* view = ShowReports();
    ASSERT_NE(view, nullptr);
    BattleReportRec* land = nullptr;
    for (BattleReportRec& r : gArmyMgr->fReports)
        if (!land && (r.fKind == kReportLandBattle || r.fKind == kReportNotAtWar || r.fKind == kReportTakenUnopposed))
            land = &r;
    ASSERT_NE(land, nullptr);
    auto* place = dynamic_cast<TStaticText*>(view->FindSubView(MakeFourCC("loca")));
    ASSERT_NE(place, nullptr);
    const int32_t owner = ReportPlaceOwner(*land);
    ASSERT_TRUE(owner >= 0 && owner < kNumCountries);
    struct Case {
        const char* province;
        const char* country;
        int whole; // the battle's whole name, "The battle of ...": 1 yes, 0 no, -1 as the face's widths allow
        int owner; // the owner named, likewise
    };
    // (The widths of the test's faces; the art data set's faces are narrower and hold more.)
    const Case cases[] = {
        {"Udirse", "Aldora", 1, 1},
        {"Reiraune-Loinnautucaurc", "Switzerland", -1, 1},
        {"Ni'vaaniuntsy Tingaanty", "Kwyanchoungs", -1, 1},
        // An owner's name as wide as twelve letters make it: the province alone, where the face is wide.
        {"Ni'vaaniuntsy Tingaanty", "Mmmmmmmmmmmm", frametest::ArtDataFolder() ? -1 : 0,
         frametest::ArtDataFolder() ? -1 : 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province);
        gMapMgr->SetProvinceName(land->fPlace, c.province);
        gSimMgr->fCountryNames[size_t(owner)] = c.country;
        if (gCountries[owner]) gCountries[owner]->fName = c.country;
        view->fSelectedNumber = 0;
        view->ShowReport(*land);
        if (c.whole >= 0) EXPECT_EQ(place->fText.rfind("The battle of ", 0) == 0, c.whole == 1) << place->fText;
        EXPECT_NE(place->fText.find(c.province), std::string::npos) << place->fText;
        if (c.owner >= 0) EXPECT_EQ(place->fText.find(c.country) != std::string::npos, c.owner == 1) << place->fText;
        EXPECT_LE(place->GetTextHeight(), place->fSize.v) << place->fText;
        const int32_t room = place->fSize.h - place->fInset.left - place->fInset.right;
        // The line as it stands: the space the place ends in is not set at a line's end.
        const std::string line = place->fText.substr(0, place->fText.find_last_not_of(' ') + 1);
        EXPECT_LE(GetFontForStyle(place->fTextStyle).MeasureWidth(line), room) << place->fText;
        EXPECT_GT(place->fInset.right, 0) << "the place stops short of its box's edge";
        EXPECT_GE(place->fTextStyle.fSize, kBodyTextSize) << place->fText;
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            Run(50);
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/battle-place-" + std::to_string(&c - cases) + ".bmp");
        }
    }
}

TEST_F(BattleReportScreenTest, TheScreenDrawsAStableFrame)
{
    const std::vector<uint8_t> frame = DrawScreen();
    if (!frametest::ArtDataFolder())
        frametest::ExpectFramePinned(frame, 0x50873d1f3266f415ull, "BattleReportScreen");
    fApp->ExitInstance(0);
    fApp.reset();

    // The same frame in a real window.
    TV_EXPECT_SAME_UNDER_SDL([this, &frame] {
        os::StopBackend();
        os::ResetApp();
        if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) return std::string("skip");
        const std::vector<uint8_t> sdl = DrawScreen();
        if (sdl.empty()) return std::string("no frame under SDL");
        return sdl == frame ? std::string("same") : std::string("the frame differs under SDL");
    });
}

} // namespace
