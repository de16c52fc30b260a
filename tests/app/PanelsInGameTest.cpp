// The game panels in the running program on a computer-only game a few turns in: the army toolbar shows the
// selected province's units and holds one back in the game, a transport row ships one more unit of the
// power's coal and the total follows, the workforce bars show the power's labour pool, the warning panel
// offers the departments whose screens were not opened this turn and asks the turn engine for one; and the
// frame they draw is pinned. The panels no screen of the game holds, made by a template all the same, work
// on the game too: the ship order's bar spans the power's population, a civilian's unit button shows its
// image and makes it the current civilian, the battle summary names the game's province and countries, and
// the disappearing button goes while pressed.
#include "GameFolderFixture.h"
#include "app/GameApp.h"
#include "app/PanelHooks.h"
#include "app/TKelvoApplication.h"
#include "framework/UAmountBars.h"
#include "framework/UArmyInfo.h"
#include "framework/UArtWorlds.h"
#include "framework/UArrows.h"
#include "framework/UCityBars.h"
#include "framework/UCivToolbar.h"
#include "framework/UCombatReport.h"
#include "framework/UPlacards.h"
#include "framework/UToolBar.h"
#include "framework/ViewTemplates.h"
#include "military/UArmyMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/Headless.h"
#include "platform/CDib.h"
#include "screens/map/UOceanViews.h"
#include "tests/support/FramePin.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int16_t kPanelScreen = 9991; // a screen number no builder of the game knows
constexpr int16_t kUnplacedScreen = 9992;
constexpr int16_t kLocalPower = 1;
constexpr uint64_t kExpectedFrameHash = 0x53099c8a6693e4a2ull;
// The frame is pinned where the data set has the system's fonts (without them text falls back to boxes).

PaneSpec Pane(uint8_t depth, const char* cls, const char (&tag)[5], FourCC id, int32_t l, int32_t t,
              int32_t w, int32_t h, int32_t picture = -1, int32_t event = -1)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = MakeFourCC(tag);
    p.fIdentifier = id;
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    if (picture != -1) p.fPicture = picture;
    if (event != -1) p.fValues = PaneValues{event, Rect{}};
    return p;
}

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

FourCC Digit(const char (&prefix)[5], int32_t digit)
{
    return (MakeFourCC(prefix) & 0xFFFFFF00u) | FourCC('0' + digit);
}

// The panels on one screen, as a template of the game lays them out.
const TemplateFamily& PanelScreen()
{
    static const TemplateFamily family([] {
        ViewTemplate t{kPanelScreen, {}};
        t.fPanes.push_back(Pane(0, "TView", "view", Id("scrn"), 0, 0, 640, 480));
        t.fPanes.push_back(Pane(1, "TBackgroundPicture", "pict", Id("main"), 0, 0, 640, 480, 4599));
        t.fPanes.push_back(Pane(2, "TArmyToolbar", "clus", Id("uarm"), 0, 0, 640, 64));
        for (int32_t c = 0; c < 10; ++c) {
            t.fPanes.push_back(
                Pane(3, "TArmyPlacard", "pict", Digit("pic0", c), 4 + 60 * c, 4, 42, 53, 1220));
            t.fPanes.push_back(
                Pane(3, "TNumberedArrowButton", "cntl", Digit("arr0", c), 48 + 60 * c, 4, 12, 42));
        }
        t.fPanes.push_back(Pane(3, "TPicture", "pict", Id("garr"), 610, 70, 20, 20, 1205));
        t.fPanes.push_back(Pane(2, "TTransportPicture", "pict", Id("coal"), 10, 100, 240, 24));
        t.fPanes.push_back(Pane(3, "TStaticText", "stat", Id("text"), 4, 2, 90, 14));
        t.fPanes.push_back(Pane(3, "TArrowsControl", "pict", Id("arro"), 220, 0, 16, 24));
        t.fPanes.push_back(Pane(2, "TTransportPicture", "pict", Id("tota"), 10, 130, 240, 24));
        t.fPanes.push_back(Pane(3, "TStaticText", "stat", Id("text"), 4, 2, 90, 14));
        t.fPanes.push_back(Pane(2, "TCityBarCluster", "clus", Id("bars"), 10, 170, 240, 24));
        t.fPanes.push_back(Pane(3, "TNumberText", "nmbr", Id("untr"), 0, 0, 60, 20));
        t.fPanes.push_back(Pane(3, "TNumberText", "nmbr", Id("trai"), 70, 0, 60, 20));
        t.fPanes.push_back(Pane(3, "TNumberText", "nmbr", Id("prof"), 140, 0, 60, 20));
        t.fPanes.push_back(Pane(2, "TWarningView", "pict", Id("warn"), 320, 100, 300, 220));
        t.fPanes.push_back(Pane(3, "TStaticText", "stat", Id("titl"), 10, 4, 280, 20));
        for (int32_t i = 1; i <= 5; ++i) {
            // Hidden until the panel shows the departments that ask for orders.
            t.fPanes.push_back(Pane(3, "TStaticText", "stat", Digit("msg0", i), 80, 4 + 34 * i, 200, 20));
            t.fPanes.back().fShown = false;
            t.fPanes.push_back(
                Pane(3, "TUpDownPictureButton", "pict", Digit("pic0", i), 10, 34 * i, 61, 24, 9410, 34));
            t.fPanes.back().fShown = false;
        }
        return std::vector<ViewTemplate>{t};
    }());
    return family;
}

// The panels no template of the game holds, on one screen: the ship order with its bar, number and arrows
// (and the screen's 'turn' label), the civilian toolbar with a unit button, the battle summary and a
// disappearing button.
const TemplateFamily& UnplacedPanelScreen()
{
    static const TemplateFamily family([] {
        ViewTemplate t{kUnplacedScreen, {}};
        t.fPanes.push_back(Pane(0, "TView", "view", Id("scrn"), 0, 0, 640, 480));
        t.fPanes.push_back(Pane(1, "TBackgroundPicture", "pict", Id("main"), 0, 0, 640, 480, 4599));
        t.fPanes.push_back(Pane(2, "TStaticText", "stat", Id("turn"), 300, 10, 40, 16));
        t.fPanes.push_back(Pane(2, "TShipyardCluster", "clus", Id("ship"), 10, 10, 239, 36));
        t.fPanes.push_back(Pane(3, "TPicture", "pict", Id("left"), 49, 0, 13, 13, 1205, 10));
        t.fPanes.push_back(Pane(3, "TPicture", "pict", Id("rght"), 212, 0, 13, 13, 1205, 10));
        t.fPanes.push_back(Pane(3, "TStaticText", "stat", Id("move"), 62, 20, 21, 14));
        t.fPanes.push_back(Pane(3, "TShipAmtBar", "view", Id("bar "), 62, 14, 150, 6));
        t.fPanes.push_back(Pane(2, "TCivToolbar", "clus", Id("uciv"), 10, 60, 240, 80));
        t.fPanes.push_back(Pane(3, "TCivilianButton", "pict", Id("sel0"), 4, 4, 64, 68, 9920, 12));
        t.fPanes.push_back(Pane(2, "TStratReportView", "view", Id("sumr"), 300, 60, 300, 300));
        t.fPanes.push_back(Pane(2, "TDisappearingButton", "pict", Id("bomb"), 10, 400, 20, 20, 1205, 10));
        return std::vector<ViewTemplate>{t};
    }());
    return family;
}

class PanelsInGameTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        if (!fApp->InitInstance()) return false;
        gViewFactory->AddBuilder(
            [](CHostWindow* host, int32_t number) { return PanelScreen().Build(host, number); });
        gViewFactory->AddBuilder(
            [](CHostWindow* host, int32_t number) { return UnplacedPanelScreen().Build(host, number); });
        os::RunLoopFor(1000, FrameworkIdleFunc());
        return true;
    }
    // A computer-only game a few turns in, with a power at the controls on this machine.
    static void MakeGame()
    {
        {
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame("Panels", 2, &error)) << error;
            AutoPlayResult result;
            game.RunTurns(3, result, AutoPlayOptions{});
            ASSERT_GE(result.fTurnsPlayed, 3);
        }
        gSimMgr->SetCurrentPower(kLocalPower);
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms, FrameworkIdleFunc()); }
    void Click(TView* view, int32_t x, int32_t y)
    {
        ASSERT_NE(view, nullptr);
        const Rect at = view->GetGlobalFrame();
        os::headless::QueueMouseDown(os::NowMs() + 1, at.left + x, at.top + y);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, at.left + x, at.top + y);
        Run(30);
    }
    template <class View> static View* Find(const char (&id)[5])
    {
        return dynamic_cast<View*>(TViewMgr::FindMainSubview(MakeFourCC(id)));
    }

    std::unique_ptr<CGameApp> fApp;
};

TEST_F(PanelsInGameTest, ThePanelsShowAndChangeTheGameOfThePowerAtTheControls)
{
    ASSERT_TRUE(Start());
    MakeGame();
    TGreatPower* gp = gGreatPowers[kLocalPower];
    ASSERT_NE(gp, nullptr);
    ASSERT_NE(gp->fCity, nullptr);
    // The trade screen was opened this turn: the other three departments still ask for orders.
    gSimMgr->SetTurnFlag(0x100);
    EXPECT_EQ(DepartmentsAskingForOrders(), kDeptDiplomacy | kDeptIndustry | kDeptTransport);
    gViewMgr->ShowScreen(kPanelScreen, kLocalPower);
    Run(50);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kPanelScreen);

    // The warning panel.
    auto* warning = Find<TWarningView>("warn");
    ASSERT_NE(warning, nullptr);
    for (const auto& [id, shown] : {std::pair{"msg1", true}, {"msg2", false}, {"msg3", true}, {"msg4", true}})
        EXPECT_EQ(warning->FindSubView(MakeFourCC(*reinterpret_cast<const char(*)[5]>(id)))->fShown, shown)
            << id << " (the trade screen was seen this turn)";

    // The workforce bars.
    auto* bars = Find<TCityBarCluster>("bars");
    ASSERT_NE(bars, nullptr);
    bars->ShowCity(kLocalPower);
    EXPECT_EQ(Find<TNumberText>("untr")->GetValue(), gp->fCity->fPopulation->fAll.fUntrained);
    EXPECT_EQ(Find<TNumberText>("prof")->GetValue(), gp->fCity->fPopulation->fAll.fExpert);

    // The army toolbar: the power's first army province with a unit of a mobile class.
    int32_t province = -1;
    int32_t unitClass = -1;
    for (TMilitaryUnit* unit : gp->fUnits)
        if (unit->fLocation >= 0 && unit->GetUnitClass() > 0) {
            province = unit->fLocation;
            unitClass = unit->GetUnitClass();
            break;
        }
    ASSERT_NE(province, -1) << "the power has an army";
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) unit->fOrder = 0;
    ASSERT_NE(gArmyMgr, nullptr) << "the game has its army manager";
    gArmyMgr->SelectProvince(province);
    auto* toolbar = Find<TArmyToolbar>("uarm");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->fProvince, province);
    const char arrowId[5] = {'a', 'r', 'r', char('0' + unitClass), 0};
    auto* arrow = dynamic_cast<TNumberedArrowButton*>(toolbar->FindSubView(MakeFourCC(arrowId)));
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->fShown);
    const int16_t idleBefore = arrow->fNumber;
    ASSERT_GT(idleBefore, 0);
    Click(arrow, 5, 30); // the lower half holds one back
    EXPECT_EQ(arrow->fNumber, idleBefore - 1);
    int32_t heldBack = 0;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        heldBack += unit->GetUnitClass() == unitClass && unit->fOrder == 4;
    EXPECT_EQ(heldBack, 1) << "the game's unit was held back";

    // A transport row ships one more coal.
    auto* coal = Find<TTransportPicture>("coal");
    auto* total = Find<TTransportPicture>("tota");
    ASSERT_NE(coal, nullptr);
    ASSERT_NE(total, nullptr);
    gp->fSupply[3] = int16_t(gp->fTransport[3] + 2);
    gp->fTransportCapacity = int16_t(gp->fTransportUsed + 5);
    coal->fCommodity = 3;
    coal->fMaximum = gp->fSupply[3];
    total->fMaximum = gp->fTransportCapacity;
    const int16_t shippedBefore = gp->fTransport[3];
    const int16_t usedBefore = gp->fTransportUsed;
    Click(coal->FindSubView(MakeFourCC("arro")), 8, 4);
    EXPECT_EQ(gp->fTransport[3], shippedBefore + 1);
    EXPECT_EQ(gp->fTransportUsed, usedBefore + 1);
    Run(50);
    EXPECT_EQ(total->fAmount, gp->fTransportUsed) << "the total row follows";

    // The frame: what the panels drew.
    os::ComposeAndPresent();
    frametest::ExpectFramePinned(os::ComposedFrame(), kExpectedFrameHash, "PanelsInGame");

    // The upper half of the arrow releases the unit held back, in the game.
    Click(arrow, 5, 10);
    EXPECT_EQ(arrow->fNumber, idleBefore);
    heldBack = 0;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        heldBack += unit->GetUnitClass() == unitClass && unit->fOrder == 4;
    EXPECT_EQ(heldBack, 0) << "the game's unit was released";

    // The cotton row ships cotton and wool together: one more goes to the dearer of the two at the market.
    coal->fCommodity = kCotton;
    const int32_t fibreBefore = gp->fTransport[kCotton] + gp->fTransport[kWool];
    gp->fTransport[kCotton] = gp->fTransport[kWool] = 0;
    gp->fTransport[kCotton] = int16_t(fibreBefore);
    gp->fSupply[kCotton] = gp->fSupply[kWool] = int16_t(fibreBefore + 1);
    gp->fTransportCapacity = int16_t(gp->fTransportUsed + 5);
    const bool cottonDearer = gTradeMgr->GetPrice(kCotton) > gTradeMgr->GetPrice(kWool);
    Click(coal->FindSubView(MakeFourCC("arro")), 8, 4);
    EXPECT_EQ(gp->fTransport[cottonDearer ? kCotton : kWool], fibreBefore + 1);
    EXPECT_EQ(gp->fTransport[cottonDearer ? kWool : kCotton], 0);

    // The warning panel's Diplomacy button asks the turn engine for the diplomacy screen, through the link
    // the game installed.
    std::vector<int32_t> requested;
    ToolbarGameHooks& hooks = GetToolbarGameHooks();
    const auto installed = hooks.fRequestScreen;
    ASSERT_TRUE(installed);
    hooks.fRequestScreen = [&requested, installed](int32_t phase) {
        requested.push_back(phase);
        installed(phase);
    };
    EXPECT_FALSE(warning->FindSubView(MakeFourCC("pic2"))->fShown);
    Click(warning->FindSubView(MakeFourCC("pic1")), 10, 10);
    EXPECT_EQ(requested, (std::vector<int32_t>{104}));
}

// The texts the drawing layer drew, with their pen's place (left end, baseline).
struct DrawnText {
    std::string fText;
    int32_t fX;
    int32_t fBaseline;
};
std::vector<DrawnText>& DrawnTexts()
{
    static std::vector<DrawnText> texts;
    return texts;
}

TEST_F(PanelsInGameTest, ThePanelsNoScreenHoldsWorkOnTheGameWhenATemplateMakesThem)
{
    ASSERT_TRUE(Start());
    MakeGame();
    TGreatPower* gp = gGreatPowers[kLocalPower];
    ASSERT_NE(gp, nullptr);
    ASSERT_NE(gp->fCity, nullptr);
    ASSERT_NE(gp->fCity->fPopulation, nullptr);
    gViewMgr->ShowScreen(kUnplacedScreen, kLocalPower);
    Run(50);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kUnplacedScreen);

    // The ship order: the bar spans the power's population; an arrow asks for more and the order shows 0.
    auto* ships = Find<TShipyardCluster>("ship");
    auto* bar = Find<TShipAmtBar>("bar ");
    ASSERT_NE(ships, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fFullScale, std::min<int32_t>(gp->fCity->fPopulation->fAll.GetCount(), 32767));
    EXPECT_GT(bar->fFullScale, 0) << "a power some turns in has people";
    EXPECT_EQ(bar->fLimit, 150);
    EXPECT_EQ(bar->fColorCode, 58);
    Find<TStaticText>("turn")->SetText("5", false);
    Find<TStaticText>("move")->SetText("2", false);
    Click(Find<TView>("rght"), 6, 6);
    EXPECT_EQ(Find<TStaticText>("move")->GetText(), "0");
    EXPECT_EQ(Find<TStaticText>("turn")->GetText(), "0");

    // A civilian's unit button: the unit's column of the unit-image strip (the strip has no cell for the
    // pictures 405, 414 and 423), and a click makes the unit the current civilian.
    TCivUnit* civilian = gp->fCivilians.empty() ? nullptr : gp->fCivilians.front();
    ASSERT_NE(civilian, nullptr) << "the power has civilians";
    ASSERT_NE(gCivMgr, nullptr);
    auto* button = Find<TCivilianButton>("sel0");
    ASSERT_NE(button, nullptr);
    const CivilianFacts facts = GetPanelGameHooks().fCivilian(std::any(civilian));
    button->SetUnit(&facts);
    const int32_t picture = 400 + civilian->fKind;
    const int32_t cell = picture - 400 - (picture > 405) - (picture > 414) - (picture > 423);
    EXPECT_EQ(button->fImageOffset, cell * kUnitImageSize) << "kind " << civilian->fKind;
    EXPECT_TRUE(button->fShown);
    Click(button, 32, 34);
    EXPECT_EQ(gCivMgr->CurrentUnit(), civilian);

    // The battle summary of a fight in one of the power's provinces, with the game's names.
    int32_t province = -1;
    for (int32_t p = 0; p < kNumProvinces && province < 0; ++p)
        if (const ProvinceRec* rec = gMapMgr->GetProvince(p); rec && rec->fOwner == kLocalPower) province = p;
    ASSERT_NE(province, -1);
    const int32_t loser = kLocalPower == 0 ? 1 : 0;
    BattleSummaryRec record;
    record.fWinner = kLocalPower;
    record.fLoser = uint8_t(loser);
    record.fProvince = int16_t(province);
    record.fWinnerCounts[2] = 4;
    record.fLoserCounts[2] = 1;
    auto* summary = Find<TStratReportView>("sumr");
    ASSERT_NE(summary, nullptr);
    const os::TextDrawObserver kept = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        DrawnTexts().push_back(DrawnText{std::string(text.fText), text.fBox.left, text.fBox.top + text.fFont->Ascent()});
    });
    DrawnTexts().clear();
    summary->SetReport(record);
    Run(50);
    os::SetTextDrawObserver(kept);
    std::string place;
    gMapMgr->GetProvinceName(province, place);
    std::string winner;
    std::string beaten;
    TCountry::GetDisplayName(gCountries[kLocalPower], winner);
    TCountry::GetDisplayName(gCountries[loser], beaten);
    const Rect at = summary->GetGlobalFrame();
    auto drawnAt = [&at](const std::string& text) {
        for (const DrawnText& d : DrawnTexts())
            if (d.fText == text) return std::pair{d.fX - at.left, d.fBaseline - at.top};
        return std::pair{-1, -1};
    };
    EXPECT_EQ(drawnAt("Battle of " + place), (std::pair{12, 64}));
    EXPECT_EQ(drawnAt("Winner: " + winner), (std::pair{12, 80}));
    EXPECT_EQ(drawnAt("Loser: " + beaten), (std::pair{12, 128}));

    // The disappearing button is gone while it is pressed.
    auto* gone = Find<TDisappearingButton>("bomb");
    ASSERT_NE(gone, nullptr);
    const Rect bomb = gone->GetGlobalFrame();
    os::headless::QueueMouseDown(os::NowMs() + 1, bomb.left + 5, bomb.top + 5);
    Run(30);
    EXPECT_FALSE(gone->fShown);
    os::headless::QueueMouseUp(os::NowMs() + 1, bomb.left + 5, bomb.top + 5);
    Run(30);
    EXPECT_TRUE(gone->fShown);
}

} // namespace
