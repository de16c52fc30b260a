// The industry screen in the running program on a game a few turns in whose power 1 a person plays (the
// computer players run the others): the screen built from the data set's template draws the power's industry
// (the frame is pinned), clicks on overlapping buildings go to the building in front, a click on an empty
// site and the answer of the construction dialog place or withdraw the construction order with its materials
// and money, and the building windows reopen where they were.
#include "DialogParts.h"
#include "IndustryGame.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/UAnimator.h"
#include "framework/UPlacards.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/CDib.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/UBuildingDialogs.h"
#include "screens/domestic/UBuildingViews.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/map/UMacViewMgr.h"
#include "tests/support/FramePin.h"
#include "tests/support/SdlDisplayRun.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr uint64_t kExpectedFrameHash = 0x281a7a470290fdc0ull;
constexpr os::TargetId kDialogWatcher = 0x7FFF7A37;

class IndustryScreenTest : public IndustryGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!StartGame("Industry", kLocalPower)) return false;
        fPower = gGreatPowers[kLocalPower];
        fCity = fPower ? fPower->fCity : nullptr;
        // A modal dialog that comes up is answered with the button the test chose.
        os::SetMessageHandler(kDialogWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* dialog = gModalWindows.front();
            // A walk over the dialog's parts ends with its key; a dialog the key left standing is noted and
            // closed with Cancel.
            if (fWalk) {
                if (fDialogs.empty() || fDialogs.back() != dialog) fDialogs.push_back(dialog);
                if (fWalk->Tick(dialog) && fWalk->fTicksSinceKey > 5) {
                    fKeyLeftDialog = true;
                    dialog->Dismiss(MakeFourCC("cncl"), true);
                }
                return 0;
            }
            fDialogs.push_back(dialog);
            if (auto* view =
                    dynamic_cast<TBuildingConstructionView*>(dialog->FindSubView(MakeFourCC("DLOG"))))
                fOkayShown.push_back(view->FindSubView(MakeFourCC("okay"))->fShown != 0);
            if (auto* buck = dynamic_cast<TStaticText*>(dialog->FindSubView(MakeFourCC("buck"))))
                fCosts.push_back(buck->fShown ? buck->GetText() : std::string());
            dialog->Dismiss(fAnswer, true);
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        return fCity != nullptr;
    }
    std::vector<uint8_t> DrawScreen();
    int32_t Quantity(int32_t slot) const
    {
        return fCity->GetOrder(slot) ? fCity->GetOrder(slot)->fQuantity : -1;
    }

    TGreatPower* fPower = nullptr;
    TCity* fCity = nullptr;
    FourCC fAnswer = MakeFourCC("okay");
    dialogparts::Walk* fWalk = nullptr; // when set, the dialog is walked over and closed by its key
    bool fKeyLeftDialog = false;
    std::vector<TWindow*> fDialogs;
    std::vector<bool> fOkayShown;
    std::vector<std::string> fCosts; // what each dialog showed below "Cost:"
};

// The industry screen of the power at the controls as the running program draws it, with the clock at 10:40.
std::vector<uint8_t> IndustryScreenTest::DrawScreen()
{
    if (!Start()) return {};
    // The smoke moves with the time: the pinned frame is drawn without it.
    FreeGameAnimator();
    TCityProductionView* view = ShowIndustry(kLocalPower);
    if (!view) return {};
    view->fClockHour = 11;
    view->fClockStep = 8;
    view->RedrawPicture();
    Run(50);
    // The pointer rests at the frame's corner in both back ends: a real window's pointer rests where the
    // display put it, and the screen tells of what lies under it (a building it frames, its help).
    os::headless::InjectInputNow({os::NowMs(), os::headless::InputKind::kMouseMove, 0, 479});
    Run(50);
    os::ComposeAndPresent();
    std::vector<uint8_t> frame = os::ComposedFrame();
    if (os::CurrentBackend() == os::BackendKind::kSdl) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        os::ReadWindowPixels(pixels, width, height);
        if (width <= 0 || pixels.empty()) return {};
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/industry-sdl.bmp");
    }
    return frame;
}

TEST_F(IndustryScreenTest, TheScreenDrawsThePowersIndustryAndIsPinned)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr) << "the industry screen's main view is the city view";
    EXPECT_EQ(view->fCity, fCity);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCity);
    // The placards show the power's workers.
    auto* untrained = dynamic_cast<TPlacard*>(TViewMgr::FindMainSubview(MakeFourCC("untr")));
    ASSERT_NE(untrained, nullptr);
    EXPECT_EQ(untrained->fCount, fCity->fPopulation->fAll.fUntrained);
    // The trade school, the cannery and the warehouse stand from the start, at their one picture.
    for (const int16_t b : {int16_t(9), int16_t(12), int16_t(13)}) {
        EXPECT_EQ(fCity->GetBuildingStage(b), 0) << b;
        EXPECT_TRUE(view->IsBuildingShown(b)) << b;
        EXPECT_EQ(view->BuildingPicture(b), kBuildingPictureBase + b);
    }
    // Every built building is drawn at its level's picture.
    for (int16_t b = 0; b < kIndustryBuildingCount; ++b)
        if (fCity->GetBuildingStage(b) > 0 && b != kPowerPlantBuilding) {
            EXPECT_TRUE(view->IsBuildingShown(b)) << b;
            EXPECT_EQ((view->BuildingPicture(b) - kBuildingPictureBase) % 16, b);
        }
    // The clock at 10:40: the hour hand points to 11, the minute hand to step 8.
    int16_t hour = 0, step = 0;
    ClockHands(10, 40, hour, step);
    EXPECT_EQ(hour, 11);
    EXPECT_EQ(step, 8);
    fApp->ExitInstance(0);
    fApp.reset();

    const std::vector<uint8_t> frame = DrawScreen();
    frametest::ExpectFramePinned(frame, kExpectedFrameHash, "IndustryScreen");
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

TEST_F(IndustryScreenTest, AClickOnOverlappingBuildingsGoesToTheOneInFront)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    // Wherever two hit areas overlap, the building drawn later (in front) answers.
    int32_t overlaps = 0;
    for (int32_t y = 36; y < 480; y += 2)
        for (int32_t x = 51; x < 590; x += 2) {
            int16_t front = -1;
            int32_t count = 0;
            for (const int16_t b : kBuildingHitOrder)
                if (view->fRegions[size_t(b)] && PtInRgn(Point{x, y}, view->fRegions[size_t(b)])) {
                    front = b;
                    ++count;
                }
            if (count > 1) ++overlaps;
            ASSERT_EQ(view->HitBuilding(Point{x, y}), front) << x << ", " << y;
        }
    EXPECT_GT(overlaps, 0) << "some hit areas overlap";
    // The oil refinery and the power plant share a site: the power plant is hit first.
    const Point site = kBuildingSites[6];
    bool shared = false;
    for (int32_t dy = 0; dy < 80 && !shared; ++dy)
        for (int32_t dx = 0; dx < 240 && !shared; ++dx) {
            const Point p{site.h + dx, site.v + dy};
            if (PtInRgn(p, view->fRegions[6]) && PtInRgn(p, view->fRegions[11])) {
                shared = true;
                EXPECT_EQ(view->HitBuilding(p), kPowerPlantBuilding);
            }
        }
    EXPECT_TRUE(shared);
}

TEST_F(IndustryScreenTest, AnsweringTheConstructionDialogPlacesOrWithdrawsTheOrder)
{
    ASSERT_TRUE(Start());
    // An empty site of a producing building, with the materials and money to build it.
    int16_t b = -1;
    for (int16_t c = 0; c <= 5 && b < 0; ++c)
        if (fCity->GetBuildingCapacity(c) == 0) b = c;
    if (b < 0) {
        b = 5;
        fCity->fCapacity[5] = 0;
    }
    for (int c = 0; c < kNumCommodities; ++c) fCity->fStocks[size_t(c)] = 500;
    fPower->fTreasury = 50000;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    const Point at = PointOf(*view, b);
    ASSERT_GE(at.h, 0) << "the site answers clicks";
    const int32_t slot = kSlotFirstExpansion + b;
    ASSERT_EQ(Quantity(slot), 0);
    const std::array<int16_t, kNumCommodities> stocksBefore = fCity->fStocks;
    const int32_t treasuryBefore = fPower->fTreasury;

    fAnswer = MakeFourCC("okay");
    Click(view, at);
    ASSERT_EQ(fDialogs.size(), 1u) << "the construction dialog came up";
    EXPECT_EQ(fOkayShown, std::vector<bool>{true});
    EXPECT_EQ(Quantity(slot), fCity->GetBuildingWorkplaces(b)) << "the new capacity is ordered";
    // The cost stands below "Cost:": a lumber and a steel for each workplace.
    const std::string n = std::to_string(fCity->GetBuildingWorkplaces(b));
    EXPECT_EQ(fCosts, std::vector<std::string>{n + " lumber\n" + n + " steel"});
    EXPECT_TRUE(fCity->fStocks != stocksBefore || fPower->fTreasury != treasuryBefore)
        << "the order took its materials and money";
    EXPECT_TRUE(view->IsBuildingShown(b)) << "the site shows the work under way";
    EXPECT_EQ(view->BuildingInfoText(b).empty(), false);
    EXPECT_EQ(gModalWindows.size(), 0u);

    // Opening the dialog again and pressing Cancel withdraws the order and gives everything back.
    fAnswer = MakeFourCC("cncl");
    Click(view, at);
    ASSERT_EQ(fDialogs.size(), 2u);
    EXPECT_EQ(Quantity(slot), 0);
    EXPECT_EQ(fCity->fStocks, stocksBefore);
    EXPECT_EQ(fPower->fTreasury, treasuryBefore);
    EXPECT_FALSE(view->IsBuildingShown(b));
}

// The construction dialog as a person meets it: OK, Cancel, the texts of what the building makes and the
// cost each say in the screen's information bar what they do or mean (a mill that makes one of two things,
// and a factory that makes one); Escape closes it as Cancel does and Return as OK does, as in every other
// dialog of the game.
TEST_F(IndustryScreenTest, TheConstructionDialogSaysWhatEachPartDoesAndAnswersEscapeAndReturn)
{
    ASSERT_TRUE(Start());
    for (int c = 0; c < kNumCommodities; ++c) fCity->fStocks[size_t(c)] = 500;
    fPower->fTreasury = 50000;
    constexpr int16_t kTextileMill = 0, kClothingFactory = 1;
    for (const int16_t b : {kTextileMill, kClothingFactory}) fCity->fCapacity[size_t(b)] = 0;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    const auto entry = [](int32_t n) { return ListEntry(10040, n); };
    struct PartCase {
        int16_t fBuilding;
        FourCC fPart;
        std::string fSaid;
    };
    const std::vector<PartCase> cases = {
        {kTextileMill, MakeFourCC("okay"),
         "Order the work: its cost is set aside now, and the work is done at the end of the turn."},
        {kTextileMill, MakeFourCC("cncl"),
         "Close without ordering; an order already placed here is taken back, and its cost returned."},
        {kTextileMill, MakeFourCC("tex1"), entry(38)},
        {kTextileMill, MakeFourCC("tex2"), entry(38)},
        {kTextileMill, MakeFourCC("buck"), "What the work costs: set aside when you order it."},
        {kClothingFactory, MakeFourCC("tex1"), "What this building makes, and what it needs."},
        {kClothingFactory, MakeFourCC("tex2"), "How the building is paid for, and when it stands."},
        {kClothingFactory, MakeFourCC("okay"), entry(36)},
    };
    EXPECT_EQ(cases[0].fSaid, entry(36)) << "the data set's own text";
    for (const int16_t b : {kTextileMill, kClothingFactory}) {
        SCOPED_TRACE(b == kTextileMill ? "the textile mill" : "the clothing factory");
        const Point at = PointOf(*view, b);
        ASSERT_GE(at.h, 0) << "the site answers clicks";
        const int32_t slot = kSlotFirstExpansion + b;
        ASSERT_EQ(Quantity(slot), 0);
        std::vector<FourCC> parts;
        std::vector<std::string> expected;
        for (const PartCase& c : cases)
            if (c.fBuilding == b) parts.push_back(c.fPart), expected.push_back(c.fSaid);
        // The parts, then Escape: the dialog closes and nothing is ordered.
        dialogparts::Walk escape(parts, os::VK_ESCAPE);
        fWalk = &escape;
        fKeyLeftDialog = false;
        Click(view, at);
        for (int i = 0; i < 100 && !gModalWindows.empty(); ++i) Run(20);
        ASSERT_TRUE(gModalWindows.empty());
        EXPECT_FALSE(fKeyLeftDialog) << "Escape closes the dialog";
        EXPECT_EQ(Quantity(slot), 0) << "Escape orders nothing";
        ASSERT_EQ(escape.fSaid.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const FourCC id = parts[i];
            EXPECT_EQ(escape.fSaid[i], expected[i])
                << std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
        }
        // Return orders the work as OK does; Escape, opened again, takes the order back as Cancel does.
        for (const auto& [key, ordered] : {std::pair{os::VK_RETURN, true}, std::pair{os::VK_ESCAPE, false}}) {
            dialogparts::Walk press({}, key);
            fWalk = &press;
            fKeyLeftDialog = false;
            Click(view, at);
            for (int i = 0; i < 100 && !gModalWindows.empty(); ++i) Run(20);
            ASSERT_TRUE(gModalWindows.empty());
            EXPECT_FALSE(fKeyLeftDialog) << (ordered ? "Return" : "Escape") << " closes the dialog";
            EXPECT_EQ(Quantity(slot), ordered ? fCity->GetBuildingWorkplaces(b) : 0);
        }
        fWalk = nullptr;
    }
}

TEST_F(IndustryScreenTest, WhatTheNationCannotPayCannotBeOrdered)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    fPower->fCreditLimit = 0;
    fCity->fPowerPlantBought = 0;
    struct Case {
        int32_t fTreasury;
        int32_t fCredit;
        bool fAffordable;
    };
    for (const Case& c : {Case{5000, 0, true}, Case{4999, 0, false}, Case{4900, 10000, true},
                          Case{4900, 9999, false}, Case{-100, 510000, true}}) {
        SCOPED_TRACE(std::to_string(c.fTreasury) + " + " + std::to_string(c.fCredit) + " / 100");
        fPower->fTreasury = c.fTreasury;
        fPower->fCreditLimit = c.fCredit;
        EXPECT_EQ(CanAffordNextCapacity(fCity, kPowerPlantBuilding), c.fAffordable);
        auto* window = dynamic_cast<TWindow*>(gViewFactory->MakeView(9220, 0));
        ASSERT_NE(window, nullptr);
        auto* dialog = dynamic_cast<TBuildingConstructionView*>(window->FindSubView(MakeFourCC("DLOG")));
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(kPowerPlantBuilding, fCity, view);
        EXPECT_EQ(dialog->FindSubView(MakeFourCC("okay"))->fShown != 0, c.fAffordable);
        EXPECT_EQ(dialog->FindSubView(MakeFourCC("warn"))->fShown != 0, !c.fAffordable);
        EXPECT_TRUE(dialog->FindSubView(MakeFourCC("buck"))->fShown);
        dialog->Conclude(MakeFourCC("okay"));
        EXPECT_EQ(fCity->fPowerPlantBought != 0, true) << "okay orders it";
        window->CloseAndFree();
        fCity->BuyPowerPlant(false);
    }
    // Ordering the power plant again while it is ordered keeps it ordered and charges once.
    fPower->fTreasury = 20000;
    fPower->fCreditLimit = 0;
    ConcludeConstruction(fCity, kPowerPlantBuilding, MakeFourCC("okay"));
    EXPECT_EQ(fPower->fTreasury, 15000);
    auto* window = dynamic_cast<TWindow*>(gViewFactory->MakeView(9220, 0));
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<TBuildingConstructionView*>(window->FindSubView(MakeFourCC("DLOG")));
    dialog->Setup(kPowerPlantBuilding, fCity, view);
    EXPECT_EQ(fPower->fTreasury, 20000) << "the pending order is withdrawn while the dialog is up";
    dialog->Conclude(MakeFourCC("okay"));
    EXPECT_EQ(fPower->fTreasury, 15000);
    EXPECT_NE(fCity->fPowerPlantBought, 0);
    window->CloseAndFree();
}

// The warning of a work the nation cannot pay stands on a pale slip the dialog draws while it shows; where
// the work can be paid the OK stands in its place on the dialog's paper, with no slip around it (the
// picture painted the slip under both, so an OK sat on an off-white box reaching over the border).
TEST_F(IndustryScreenTest, TheWarningsSlipShowsOnlyWithTheWarning)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    fPower->fCreditLimit = 0;
    fCity->fPowerPlantBought = 0;
    const uint8_t slip = os::ColorToIndex(240 | (232 << 8) | (208 << 16), GetGamePalette());
    for (const int32_t number : {9220, 9221})
        for (const bool affordable : {true, false}) {
            SCOPED_TRACE(std::to_string(number) + (affordable ? " affordable" : " not affordable"));
            fPower->fTreasury = affordable ? 1000000 : 0;
            auto* window = dynamic_cast<TWindow*>(gViewFactory->MakeView(number, 0));
            ASSERT_NE(window, nullptr);
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            if (auto* build = dynamic_cast<TBuildingConstructionView*>(dialog))
                build->Setup(kPowerPlantBuilding, fCity, view);
            else if (auto* expand = dynamic_cast<TBuildingExpansionView*>(dialog))
                expand->Setup(kPowerPlantBuilding, fCity, view);
            else
                FAIL() << "no dialog view";
            window->Open();
            window->ForceRedraw();
            Run(50);
            os::ComposeAndPresent();
            const std::vector<uint8_t>& frame = os::ComposedFrame();
            // The warning's box, less the OK's and its socket's.
            const Rect warn = dialog->FindSubView(MakeFourCC("warn"))->GetGlobalFrame();
            const Rect okay = dialog->FindSubView(MakeFourCC("okay"))->GetGlobalFrame();
            int32_t around = 0, pale = 0;
            for (int32_t y = warn.top; y < warn.bottom; ++y)
                for (int32_t x = warn.left; x < warn.right; ++x) {
                    if (x >= okay.left - 1 && x < okay.right + 1 && y >= okay.top - 1 && y < okay.bottom + 1) continue;
                    ++around;
                    if (frame[size_t(y) * os::kFrameWidth + size_t(x)] == slip) ++pale;
                }
            ASSERT_GT(around, 0);
            if (affordable)
                EXPECT_EQ(pale, 0);
            else
                EXPECT_GT(pale, around / 2);
            window->CloseAndFree();
            fCity->BuyPowerPlant(false);
        }
}

TEST_F(IndustryScreenTest, BuildingWindowsReopenWhereTheyWere)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    // Building 15 (population growth) always has a window.
    const Point at = PointOf(*view, kPopulationBuilding);
    ASSERT_GE(at.h, 0);
    Click(view, at);
    TView* dialog = view->fBuildingWindows[kPopulationBuilding];
    ASSERT_NE(dialog, nullptr) << "the click opened the window";
    EXPECT_NE(dynamic_cast<TIndustryView*>(dialog), nullptr);
    EXPECT_EQ(dynamic_cast<TIndustryView*>(dialog)->fCity, fCity);
    // A second click opens no second window.
    Click(view, at);
    EXPECT_EQ(view->fBuildingWindows[kPopulationBuilding], dialog);
    dialog->GetOwningWindow()->SetLocation(Point{120, 130}, false);

    gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
    Run(50);
    int16_t left = 0, top = 0;
    EXPECT_EQ(fCity->GetBuildingRecord(kPopulationBuilding, left, top), 1);
    EXPECT_EQ(left, 120);
    EXPECT_EQ(top, 130);

    view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    dialog = view->fBuildingWindows[kPopulationBuilding];
    ASSERT_NE(dialog, nullptr) << "the window reopened";
    EXPECT_EQ(dialog->GetOwningWindow()->fLocation, (Point{120, 130}));

    // Closing the window clears the screen's record: a later click opens a fresh one.
    dialog->GetOwningWindow()->CloseAndFree();
    EXPECT_EQ(view->fBuildingWindows[kPopulationBuilding], nullptr);
    Click(view, at);
    EXPECT_NE(view->fBuildingWindows[kPopulationBuilding], nullptr);
}

// Escape in front of a building's window closes that window and leaves the industry screen up; the next
// Escape, with no window left, is the screen's own.
TEST_F(IndustryScreenTest, EscapeClosesTheBuildingWindowInFrontAndNotTheScreen)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    Click(view, PointOf(*view, kPopulationBuilding));
    ASSERT_NE(view->fBuildingWindows[kPopulationBuilding], nullptr) << "the click opened the window";
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    Run(200);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenCity) << "the industry screen is still up";
    EXPECT_EQ(view->fBuildingWindows[kPopulationBuilding], nullptr) << "the building's window closed";
    EXPECT_EQ(FrontWindowClosingOnEscape(), nullptr);
}

TEST_F(IndustryScreenTest, PointingAtABuildingNamesItInTheInfoBar)
{
    ASSERT_TRUE(Start());
    for (int16_t b = 0; b <= 5; ++b) fCity->fCapacity[size_t(b)] = 0;
    fCity->fCapacity[2] = 8;
    fCity->fSpareCapacity[2] = 3;
    gTechMgr->fStatus[kLocalPower][19] = 0;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(gInfoBar, nullptr);
    RgnHandle cursor = NewRgn();
    auto point = [&](int16_t b) {
        gInfoBar->ShowText("");
        gInfoBar->fSourceRect = Rect{};
        view->AdjustCursor(PointOf(*view, b), cursor);
        return gInfoBar->GetText();
    };
    EXPECT_EQ(point(2), "Steel Mill: 5 of 8 in use");
    EXPECT_EQ(point(0), "Textile Mill: click the site to build");
    EXPECT_EQ(view->fHilited, 0) << "an empty site is outlined";
    EXPECT_EQ(point(9), "Trade School");
    EXPECT_EQ(view->fHilited, 0) << "a building that is not built by the player draws no outline";
    // Before the oil technology the refinery's and the power plant's site say nothing and take no click.
    EXPECT_EQ(point(kPowerPlantBuilding), "");
    Click(view, PointOf(*view, kPowerPlantBuilding));
    EXPECT_TRUE(fDialogs.empty());
    // Outside every building the info bar is emptied and the outline forgotten.
    view->AdjustCursor(Point{585, 470}, cursor);
    EXPECT_EQ(gInfoBar->GetText(), "");
    EXPECT_EQ(view->fHilited, -1);
    DisposeRgn(cursor);
}

TEST_F(IndustryScreenTest, BuildingWindowsShowWhatTheBuildingLacks)
{
    ASSERT_TRUE(Start());
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    auto open = [&](int16_t b) {
        auto* dialog = dynamic_cast<TBuildingView*>(gMacViewMgr->OpenBuildingDialog(b, 0, false, 0, 0));
        EXPECT_NE(dialog, nullptr) << b;
        return dialog;
    };
    auto shown = [](TView* dialog, const char(&id)[5]) {
        TView* view = dialog->FindSubView(MakeFourCC(id));
        return view && view->fShown;
    };
    // Steel mill with coal 0 and iron 3: only the coal marker.
    fCity->fStocks[kCoal] = 0;
    fCity->fStocks[kIron] = 3;
    TBuildingView* steel = open(2);
    ASSERT_NE(steel, nullptr);
    EXPECT_TRUE(shown(steel, "coal"));
    EXPECT_FALSE(shown(steel, "iron"));
    EXPECT_EQ(dynamic_cast<TStaticText*>(steel->FindSubView(MakeFourCC("name")))->GetText(), "Steel Mill");
    // Lumber mill with timber 1: a one-input order needs 2.
    fCity->fStocks[kTimber] = 1;
    TBuildingView* lumber = open(4);
    ASSERT_NE(lumber, nullptr);
    EXPECT_TRUE(shown(lumber, "timb"));
    // The power plant's window never shows its fuel marker.
    fCity->fStocks[kFuel] = 0;
    TBuildingView* power = open(kPowerPlantBuilding);
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(shown(power, "fuel"));
    // The markers follow the stocks when the screen refreshes the open windows.
    view->fBuildingWindows[2] = steel;
    fCity->fStocks[kCoal] = 5;
    view->Refresh();
    EXPECT_FALSE(shown(steel, "coal"));
    // The trade school with 999 to spend: the second row's money marker shows, the first's does not.
    fPower->fTreasury = 999;
    fPower->fCreditLimit = 0;
    TBuildingView* school = open(9);
    ASSERT_NE(dynamic_cast<TTradeSchoolView*>(school), nullptr);
    EXPECT_TRUE(shown(school, "mon2"));
    EXPECT_FALSE(shown(school, "mon1"));
    for (TBuildingView* dialog : {steel, lumber, power, school}) dialog->GetOwningWindow()->CloseAndFree();
}

TEST_F(IndustryScreenTest, TheExpandButtonOrdersTheNextCapacity)
{
    ASSERT_TRUE(Start());
    for (int c = 0; c < kNumCommodities; ++c) fCity->fStocks[size_t(c)] = 2000;
    fPower->fTreasury = 100000;
    fCity->fCapacity[0] = 8;
    fCity->fCapacity[1] = 4;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    // A textile mill at 8 orders 8 more; a clothing factory at 4, 4 more.
    for (const auto& [b, more] : {std::pair<int16_t, int32_t>{0, 8}, std::pair<int16_t, int32_t>{1, 4}}) {
        SCOPED_TRACE(b);
        Click(view, PointOf(*view, b));
        TView* window = view->fBuildingWindows[size_t(b)];
        ASSERT_NE(window, nullptr);
        fAnswer = MakeFourCC("okay");
        Click(window->FindSubView(MakeFourCC("expa")), Point{5, 5});
        EXPECT_EQ(Quantity(kSlotFirstExpansion + b), more);
        EXPECT_TRUE(window->FindSubView(MakeFourCC("flag"))->fShown) << "the window shows the work under way";
        EXPECT_EQ(view->BuildingPicture(b), kExpansionPictureBase + 16 * fCity->GetBuildingStage(b) + b);
        fAnswer = MakeFourCC("cncl");
        Click(window->FindSubView(MakeFourCC("expa")), Point{5, 5});
        EXPECT_EQ(Quantity(kSlotFirstExpansion + b), 0) << "Cancel withdraws the order";
    }
}

TEST_F(IndustryScreenTest, TheWorkingBuildingsSmoke)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gAnimator, nullptr);
    // A steel mill at level 2 that works, a textile mill at level 1 that is being expanded.
    fCity->fCapacity[2] = 16;
    fCity->fSpareCapacity[2] = 4;
    fCity->fCapacity[0] = 2;
    fCity->fSpareCapacity[0] = 0;
    ASSERT_NE(fCity->GetOrder(kSlotFirstExpansion), nullptr);
    fCity->GetOrder(kSlotFirstExpansion)->fQuantity = 2;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(fCity->GetBuildingStage(2), 2);
    // Group 2 at level 2 is row 7: two slots.
    TTransFocusAnimation* first = view->fAnimations[6];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fRect, (Rect{341 + 50, 182 + 35, 402 + 50, 247 + 35}));
    EXPECT_EQ(first->fFrameCount, 24);
    EXPECT_EQ(first->fFirstPicture, 15000 + 20 + 3);
    EXPECT_EQ(first->fTicksPerFrame, 7);
    EXPECT_NE(view->fAnimations[7], nullptr);
    EXPECT_EQ(view->fAnimations[8], nullptr);
    EXPECT_EQ(first->fShown, 1) << "the steel mill works";
    EXPECT_EQ(view->fAnimations[0]->fShown, 0) << "the textile mill is being expanded";
    EXPECT_NE(gAnimator->FindAnimationFor(first->fKey), nullptr);
    // Under its smoke the animation keeps the town as drawn, the steel mill in it: not the bare ground.
    view->ForceRedraw();
    Run(50);
    ASSERT_NE(first->fBackground, nullptr);
    ASSERT_NE(first->fBackground->fImage, nullptr);
    ASSERT_NE(view->fDib, nullptr);
    const os::Image& saved = *first->fBackground->fImage;
    const os::Image town = view->fDib->WrapImage();
    int32_t covered = 0;
    for (int32_t y = 0; y < saved.Height(); ++y)
        for (int32_t x = 0; x < saved.Width(); ++x)
            if (saved.Line(y)[x] != town.Line(first->fRect.top + y)[first->fRect.left + x]) ++covered;
    EXPECT_GT(covered, saved.Width() * saved.Height() / 10) << "the building under the smoke is kept";
    // Leaving the screen frees them.
    const AnimationKey key = first->fKey;
    gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
    Run(50);
    EXPECT_EQ(gAnimator->FindAnimationFor(key), nullptr);
}

TEST_F(IndustryScreenTest, AnOrderChangedInABuildingWindowUpdatesTheScreen)
{
    ASSERT_TRUE(Start());
    for (int c = 0; c < kNumCommodities; ++c) fCity->fStocks[size_t(c)] = 2000;
    fCity->fCapacity[0] = 8;
    fCity->fSpareCapacity[0] = 8;
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    Click(view, PointOf(*view, 0));
    TView* window = view->fBuildingWindows[0];
    ASSERT_NE(window, nullptr);
    TView* cluster = window->FindSubView(MakeFourCC("fabr"));
    ASSERT_NE(cluster, nullptr);
    auto* bar = dynamic_cast<TAmtBar*>(cluster->FindSubView(MakeFourCC("bar ")));
    ASSERT_NE(bar, nullptr);
    const int32_t before = Quantity(kSlotFirstGoods);
    const int32_t labourBefore = fCity->fPopulation->fFreeLabour;
    const int16_t fillBefore = bar->fFill;
    // The bar's change repaints its window at once; that never re-runs the building's own update.
    Click(cluster->FindSubView(MakeFourCC("rght")), Point{6, 6});
    EXPECT_EQ(Quantity(kSlotFirstGoods), before + 1) << "one more fabric is ordered";
    EXPECT_GT(bar->fFill, fillBefore) << "the bar follows the order";
    EXPECT_LT(fCity->fPopulation->fFreeLabour, labourBefore) << "the order took labour";
    auto* labour = dynamic_cast<TPlacard*>(TViewMgr::FindMainSubview(MakeFourCC("labP")));
    ASSERT_NE(labour, nullptr);
    EXPECT_EQ(labour->fCount, fCity->fPopulation->fFreeLabour) << "the placard follows";
}

} // namespace

// Each building window as a person opens it on the industry screen, one at a time: its panes on the places
// drawn for them, no empty box, no label under an icon (the frames are pinned).
TEST_F(IndustryScreenTest, EveryBuildingWindowIsPinned)
{
    struct Case {
        int16_t fBuilding;
        uint64_t fPinned;
    };
    static constexpr Case kCases[] = {
        {0, 0xd74528af7a225565ull},  {4, 0xed0050a51c51044full},  {7, 0x109f6e6f8e6d470full},
        {9, 0x0dade4d58bf6a763ull},  {12, 0x1905ab248e3f1bfbull}, {13, 0xf1aa88f2b4a65b3bull},
        {14, 0xb991b651e0c7fa40ull}, {15, 0x52afe789ebeda717ull},
    };
    ASSERT_TRUE(Start());
    // A textile mill and a lumber mill that stand (a click on an empty site asks to build).
    fCity->fCapacity[0] = 2;
    fCity->fCapacity[4] = 2;
    FreeGameAnimator();
    TCityProductionView* view = ShowIndustry(kLocalPower);
    ASSERT_NE(view, nullptr);
    view->fClockHour = 11;
    view->fClockStep = 8;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fBuilding);
        view->CloseBuildingWindows(0);
        view->RedrawPicture();
        Click(view, PointOf(*view, c.fBuilding));
        ASSERT_NE(view->fBuildingWindows[size_t(c.fBuilding)], nullptr);
        os::ComposeAndPresent();
        const std::string name = "BuildingWindow" + std::to_string(9200 + c.fBuilding);
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/" + name + ".bmp");
        frametest::ExpectFramePinned(os::ComposedFrame(), c.fPinned, name);
    }
    // Pointing at the empty site of the furniture factory: every empty site is marked on the town, the one
    // pointed at outlined, and the information bar says what a click does, whole.
    view->CloseBuildingWindows(0);
    for (int16_t b = 0; b < 6; ++b) fCity->fCapacity[size_t(b)] = 0;
    view->RedrawPicture();
    RgnHandle cursor = NewRgn();
    view->AdjustCursor(PointOf(*view, 5), cursor);
    DisposeRgn(cursor);
    Run(80);
    os::ComposeAndPresent();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/IndustryEmptySite.bmp");
    frametest::ExpectFramePinned(os::ComposedFrame(), 0x111d8f1e6e1e7bf2ull, "IndustryEmptySite");
}
