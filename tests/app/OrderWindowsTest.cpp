// The armory, university, shipyard and warehouse windows in the running program on a game a few turns in
// whose power 1 a person plays: a click on the building opens its window; the minus and plus buttons change
// the row's production order, which commits or returns its materials and money, and are refused at the
// order's maximum and at 0; figures not covered are drawn in the warning colour; rows not yet unlocked have
// no button; the shipyard lists a class's costs; the warehouse takes its oil layout once oil is in the world.
#include "DialogParts.h"
#include "IndustryGame.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowSurface.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/domestic/UUnitWindows.h"
#include "screens/map/UMacViewMgr.h"
#include "tests/support/FramePin.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr uint64_t kShipyardFrameHash = 0x47f7088469ecdba3ull;
constexpr uint64_t kUniversityFrameHash = 0xce8d2a8dd319cd25ull;

FourCC IdOf(const std::string& id)
{
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

class OrderWindowsTest : public IndustryGameTest {
protected:
    bool Start()
    {
        if (!StartGame("Industry", kLocalPower)) return false;
        fPower = gGreatPowers[kLocalPower];
        fCity = fPower ? fPower->fCity : nullptr;
        FreeGameAnimator();
        return fCity != nullptr;
    }
    // The building's window, opened by a click on the building as a person opens it.
    template <class View> View* OpenByClick(TCityProductionView* screen, int16_t b)
    {
        const Point at = PointOf(*screen, b);
        EXPECT_GE(at.h, 0) << "building " << b << " is not on the screen";
        if (at.h < 0) return nullptr;
        Click(screen, at);
        return dynamic_cast<View*>(screen->fBuildingWindows[size_t(b)]);
    }
    static TView* In(TView* view, const std::string& cell, const char* id)
    {
        TView* c = view ? view->FindSubView(IdOf(cell)) : nullptr;
        return c ? c->FindSubView(IdOf(id)) : nullptr;
    }
    static bool Warned(TView* view, const char* id)
    {
        auto* text = dynamic_cast<TStaticText*>(view->FindSubView(IdOf(id)));
        return text && text->fTextStyle.fColor == MakeTextStyle(0, 10, kWarningTextColor).fColor;
    }
    // The pixels of the frame in the pane's box, with everything waiting painted.
    std::vector<uint8_t> FigurePixels(TView* view, const char* id)
    {
        Run(60);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        TView* pane = view->FindSubView(IdOf(id));
        std::vector<uint8_t> pixels;
        if (!pane) return pixels;
        const Rect r = dialogparts::FrameRectOf(pane);
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                pixels.push_back(frame[size_t(y) * os::kFrameWidth + size_t(x)]);
        return pixels;
    }
    static std::string Text(TView* view, const char* id)
    {
        auto* text = dynamic_cast<TStaticText*>(view->FindSubView(IdOf(id)));
        return text ? text->GetText() : "(none)";
    }

    TGreatPower* fPower = nullptr;
    TCity* fCity = nullptr;
};

TEST_F(OrderWindowsTest, ArmoryPlusAndMinusChangeTheOrderAndItsMaterials)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(MakeTextStyle(0, 10, kWarningTextColor).fColor, MakeTextStyle(0, 10, kNormalTextColor).fColor);
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    auto* armory = OpenByClick<TArmoryView>(screen, kArmory);
    ASSERT_NE(armory, nullptr);
    EXPECT_EQ(Text(armory, "titl"), "Armory");
    EXPECT_EQ(armory->fSelectedRow, 0);

    // Row 1: a foot soldier, arms only. Enough for exactly one, and one untrained worker.
    auto* order = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kArmoryFirstOrder + 1));
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->fQuantity, 0);
    fPower->fTreasury = 100000;
    fCity->fStocks[order->fInput1] = int16_t(order->fInput1Amount);
    if (order->fInput2 >= 0) fCity->fStocks[order->fInput2] = int16_t(order->fInput2Amount);
    fCity->fPopulation->fAvailable.fUntrained = 5;
    fCity->fPopulation->fAvailable.fTrained = 5;
    fCity->fPopulation->fFreeLabour = 20;
    const int32_t treasury = fPower->fTreasury;

    Click(In(armory, "clu1", "plus"), Point{10, 10});
    EXPECT_EQ(armory->fSelectedRow, 1) << "a press in another row first selects that row";
    EXPECT_EQ(order->fQuantity, 1);
    EXPECT_EQ(fCity->fStocks[order->fInput1], 0) << "the materials are committed at once";
    EXPECT_LT(fPower->fTreasury, treasury);
    EXPECT_EQ(dynamic_cast<TNumberText*>(In(armory, "num1", "numb"))->fValue, 1);
    EXPECT_TRUE(Warned(armory, "ava1")) << "the first material is no longer covered";
    EXPECT_EQ(Text(armory, "unit"), ListEntry(10007, order->fKind + 1));

    // At its maximum the order refuses more and nothing changes.
    Click(In(armory, "clu1", "plus"), Point{10, 10});
    EXPECT_EQ(order->fQuantity, 1);
    EXPECT_EQ(dynamic_cast<TNumberText*>(In(armory, "num1", "numb"))->fValue, 1);

    // Lowering returns what was committed.
    Click(In(armory, "clu1", "minu"), Point{10, 10});
    EXPECT_EQ(order->fQuantity, 0);
    EXPECT_EQ(fCity->fStocks[order->fInput1], order->fInput1Amount);
    EXPECT_EQ(fPower->fTreasury, treasury);
    EXPECT_FALSE(Warned(armory, "ava1"));
    // And at 0 it is refused.
    Click(In(armory, "clu1", "minu"), Point{10, 10});
    EXPECT_EQ(order->fQuantity, 0);
    EXPECT_EQ(fCity->fStocks[order->fInput1], order->fInput1Amount);
}

TEST_F(OrderWindowsTest, ArmoryShowsTheSecondMaterialOnlyWhereThereIsOneAndWarnsOfShortages)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    auto* armory = OpenByClick<TArmoryView>(screen, kArmory);
    ASSERT_NE(armory, nullptr);
    int withHorses = -1, without = -1;
    for (int row = 0; row < kArmoryRows; ++row) {
        auto* order = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kArmoryFirstOrder + row));
        ASSERT_NE(order, nullptr);
        (order->fInput2 >= 0 ? withHorses : without) = row;
    }
    ASSERT_GE(withHorses, 0);
    ASSERT_GE(without, 0);

    Click(armory->FindSubView(IdOf("civ" + std::to_string(without))), Point{20, 20});
    EXPECT_EQ(armory->fSelectedRow, without);
    EXPECT_FALSE(armory->FindSubView(IdOf("cos2"))->fShown);
    EXPECT_FALSE(armory->FindSubView(IdOf("ava2"))->fShown);

    // The second material short by one, the first plentiful: only 'ava2' warns.
    auto* order = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kArmoryFirstOrder + withHorses));
    fCity->fStocks[order->fInput1] = 500;
    fCity->fStocks[order->fInput2] = int16_t(order->fInput2Amount - 1);
    fPower->fTreasury = 0;
    fCity->fPopulation->fFreeLabour = 0;
    Click(armory->FindSubView(IdOf("civ" + std::to_string(withHorses))), Point{20, 20});
    EXPECT_EQ(armory->fSelectedRow, withHorses);
    EXPECT_TRUE(armory->FindSubView(IdOf("cos2"))->fShown);
    EXPECT_TRUE(armory->FindSubView(IdOf("ava2"))->fShown);
    EXPECT_TRUE(Warned(armory, "ava2"));
    EXPECT_FALSE(Warned(armory, "ava1"));
    EXPECT_TRUE(Warned(armory, "ava0")) << "no labour: no worker";
    EXPECT_TRUE(Warned(armory, "ava3")) << "an empty treasury";
    const ArmoryFigures figures = ArmoryFiguresOf(order->fKind);
    EXPECT_EQ(dynamic_cast<TNumberText*>(armory->FindSubView(IdOf("sta0")))->fValue, figures.fFirst);
    EXPECT_EQ(Text(armory, "sta3"), ListEntry(10012, 33 + figures.fFlag));
    EXPECT_EQ(dynamic_cast<TPicture*>(armory->FindSubView(IdOf("plaq")))->fPictureId, 7580 + order->fKind);

    // Picking the row shown again keeps the plaque as it is.
    TProductionOrder* current = armory->fCurrentOrder;
    armory->ShowRow(withHorses);
    EXPECT_EQ(armory->fCurrentOrder, current);
}

TEST_F(OrderWindowsTest, ARefusedPlusSaysWhatTheNextUnitLacks)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    auto* armory = OpenByClick<TArmoryView>(screen, kArmory);
    ASSERT_NE(armory, nullptr);
    int row = -1;
    for (int r = 0; r < kArmoryRows && row < 0; ++r)
        if (auto* o = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kArmoryFirstOrder + r)); o && o->fInput2 >= 0) row = r;
    ASSERT_GE(row, 0);
    auto* order = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kArmoryFirstOrder + row));
    const std::string cell = "clu" + std::to_string(row);
    struct Lack {
        const char* fName;
        bool fWorkers, fFirst, fSecond, fMoney;
        std::string fSaid;
    };
    const std::vector<Lack> cases = {
        {"no worker", false, true, true, true, ListEntry(10012, 35)},
        {"no arms", true, false, true, true, FillText(ListEntry(10012, 36), {CommodityNameInText(order->fInput1)})},
        {"no horses", true, true, false, true, FillText(ListEntry(10012, 36), {CommodityNameInText(order->fInput2)})},
        {"no money", true, true, true, false, ListEntry(10012, 37)},
    };
    for (const Lack& c : cases) {
        SCOPED_TRACE(c.fName);
        fCity->fPopulation->fAvailable.fUntrained = fCity->fPopulation->fAvailable.fTrained = c.fWorkers ? 5 : 0;
        fCity->fPopulation->fFreeLabour = c.fWorkers ? 20 : 0;
        fCity->fStocks[order->fInput1] = int16_t(c.fFirst ? 50 : 0);
        fCity->fStocks[order->fInput2] = int16_t(c.fSecond ? 50 : 0);
        fPower->fTreasury = c.fMoney ? 100000 : 0;
        fPower->fCreditLimit = 0; // no borrowing: the treasury alone pays
        ASSERT_EQ(order->fQuantity, 0);
        EXPECT_EQ(RefusedOrderText(fCity, order), c.fSaid);
        ASSERT_NE(gInfoBar, nullptr);
        // The bar tells the button's own help, as the pointer over it has it tell: the refusal replaces it.
        gInfoBar->ShowTextFor("(the button's help)", In(armory, cell, "plus")->GetGlobalFrame());
        Click(In(armory, cell, "plus"), Point{10, 10});
        EXPECT_EQ(order->fQuantity, 0) << "refused";
        EXPECT_EQ(gInfoBar->GetText(), c.fSaid) << "the information bar says why";
    }
}

TEST_F(OrderWindowsTest, UniversityRowsNotYetUnlockedHaveNoButton)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    // The driller (row 8) is locked, the farmer (row 2) open.
    gTechMgr->fCivilianKindAvail[kLocalPower][8] = 0;
    gTechMgr->fCivilianKindAvail[kLocalPower][2] = 1;
    auto* university = OpenByClick<TUniversityView>(screen, kUniversity);
    ASSERT_NE(university, nullptr);
    EXPECT_EQ(Text(university, "titl"), "University");
    EXPECT_FALSE(university->FindSubView(IdOf("civ8"))->fShown);
    EXPECT_FALSE(university->FindSubView(IdOf("clu8"))->fShown);
    EXPECT_FALSE(In(university, "clu8", "plus")->IsEnabled());
    EXPECT_TRUE(university->FindSubView(IdOf("civ2"))->fShown);

    // A click where the locked row's plus would be changes nothing.
    TProductionOrder* driller = fCity->GetOrder(kUniversityFirstOrder + 8);
    fCity->fStocks[kPaper] = 50;
    fPower->fTreasury = 100000;
    fCity->fPopulation->fAvailable.fExpert = 5;
    fCity->fPopulation->fFreeLabour = 40;
    Click(In(university, "clu8", "plus"), Point{10, 10});
    EXPECT_EQ(driller->fQuantity, 0);

    // An open row trains: paper and money are committed and come back.
    TProductionOrder* farmer = fCity->GetOrder(kUniversityFirstOrder + 2);
    const int16_t paper = fCity->fStocks[kPaper];
    Click(In(university, "clu2", "plus"), Point{10, 10});
    EXPECT_EQ(farmer->fQuantity, 1);
    EXPECT_LT(fCity->fStocks[kPaper], paper);
    EXPECT_EQ(university->fSelectedRow, 2);
    EXPECT_EQ(Text(university, "unit"), ListEntry(10008, 3));
    Click(In(university, "clu2", "minu"), Point{10, 10});
    EXPECT_EQ(farmer->fQuantity, 0);
    EXPECT_EQ(fCity->fStocks[kPaper], paper);

    // No experts: the available experts warn.
    fCity->fPopulation->fAvailable.fExpert = 0;
    university->UpdateBuilding();
    EXPECT_TRUE(Warned(university, "aexp"));
}

// The university's figures follow an order at once: a farmer ordered takes its paper and money, and the
// window's available paper and treasury show what is left, as the warehouse and the Board of Trade do; a
// farmer given back returns them. The figures are drawn so that a person reads them: the paper's 8 and the 6
// left after a farmer's 2 differ in at least a third of the pixels either inks (in the book face at that
// size the two differed in barely a quarter, and a person read the 6 as the 8 unchanged).
TEST_F(OrderWindowsTest, TheUniversitysAvailablePaperAndMoneyFollowTheOrders)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    gTechMgr->fCivilianKindAvail[kLocalPower][2] = 1;
    fCity->fStocks[kPaper] = 8;
    fPower->fTreasury = 100000;
    fCity->fPopulation->fAvailable.fExpert = 5;
    fCity->fPopulation->fFreeLabour = 40;
    auto* university = OpenByClick<TUniversityView>(screen, kUniversity);
    ASSERT_NE(university, nullptr);
    EXPECT_EQ(Text(university, "apap"), "8");
    const std::vector<uint8_t> eight = FigurePixels(university, "apap");
    auto* farmer = dynamic_cast<TUnitOrder*>(fCity->GetOrder(kUniversityFirstOrder + 2));
    ASSERT_NE(farmer, nullptr);
    ASSERT_GT(farmer->fInput1Amount, 0);
    struct Step {
        const char* fButton;
        int16_t fQuantity;
    };
    for (const Step& step : {Step{"plus", 1}, Step{"plus", 2}, Step{"minu", 1}, Step{"minu", 0}}) {
        SCOPED_TRACE(std::string(step.fButton) + " to " + std::to_string(step.fQuantity));
        Click(In(university, "clu2", step.fButton), Point{10, 10});
        ASSERT_EQ(farmer->fQuantity, step.fQuantity);
        const int32_t left = 8 - step.fQuantity * farmer->fInput1Amount;
        ASSERT_EQ(fCity->fStocks[kPaper], left);
        EXPECT_EQ(Text(university, "apap"), std::to_string(left)) << "the paper the window shows";
        EXPECT_EQ(Text(university, "trea"), MoneyText(fPower->fTreasury)) << "the money it shows";
        // What the window shows of the two figures is what it draws afresh: the new figures, drawn.
        for (const char* id : {"apap", "trea"}) {
            SCOPED_TRACE(id);
            const std::vector<uint8_t> shown = FigurePixels(university, id);
            university->GetWindow()->ForceRedraw();
            EXPECT_EQ(FigurePixels(university, id), shown) << "the window showed an old figure";
        }
        if (step.fQuantity != 1) continue;
        const std::vector<uint8_t> six = FigurePixels(university, "apap");
        auto* paper = dynamic_cast<TStaticText*>(university->FindSubView(IdOf("apap")));
        ASSERT_NE(paper, nullptr);
        paper->SetText(std::string(), true);
        const std::vector<uint8_t> blank = FigurePixels(university, "apap");
        university->UpdateBuilding();
        ASSERT_EQ(six.size(), eight.size());
        ASSERT_EQ(blank.size(), eight.size());
        int32_t differ = 0, inked = 0;
        for (size_t i = 0; i < six.size(); ++i) {
            differ += six[i] != eight[i];
            inked += six[i] != blank[i] || eight[i] != blank[i];
        }
        ASSERT_GT(inked, 0);
        EXPECT_GE(differ * 3, inked) << "6 and 8 differ in " << differ << " of the " << inked
                                     << " pixels inked";
    }
}

TEST_F(OrderWindowsTest, ShipyardListsAClassCostsAndOrdersShips)
{
    // The ironclad fills the list: lumber, arms, steel, coal.
    const ShipCostList ironclad = ShipCostsOf(8);
    EXPECT_EQ(ironclad.fCommodity, (std::array<int16_t, 4>{kLumber, kArms, kSteel, kCoal}));
    EXPECT_EQ(ironclad.fAmount, (std::array<int16_t, 4>{4, 6, 4, 10}));
    EXPECT_EQ(ShipCostsOf(0).fCommodity, (std::array<int16_t, 4>{-1, -1, -1, -1}));

    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    TProductionOrder* first = fCity->GetOrder(kShipyardFirstOrder);
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->fKind, 0) << "the first row builds a class from the start";
    // The second row builds ironclads, as once the power knows how.
    TProductionOrder* second = fCity->GetOrder(kShipyardFirstOrder + 1);
    ASSERT_NE(second, nullptr);
    second->fKind = 8;
    auto* shipyard = OpenByClick<TShipyardView>(screen, kShipyard);
    ASSERT_NE(shipyard, nullptr);
    EXPECT_EQ(Text(shipyard, "titl"), "Shipyard");
    EXPECT_NE(shipyard->fSpriteWorld, nullptr);
    for (int row = 0; row < kShipyardRows; ++row) {
        TProductionOrder* order = fCity->GetOrder(kShipyardFirstOrder + row);
        const bool used = order && order->fKind > 0;
        EXPECT_EQ(shipyard->FindSubView(IdOf("but" + std::to_string(row)))->fShown != 0, used) << row;
        EXPECT_EQ(shipyard->FindSubView(IdOf("clu" + std::to_string(row)))->fShown != 0, used) << row;
    }
    EXPECT_EQ(shipyard->fCosts.fCommodity, ShipCostsOf(first->fKind).fCommodity);
    EXPECT_EQ(dynamic_cast<TPicture*>(shipyard->FindSubView(IdOf("spic")))->fPictureId, 9834 + first->fKind);
    EXPECT_EQ(Text(shipyard, "snam"), ListEntry(10006, first->fKind + 1));

    // Minus at 0 is refused; plus with the materials commits them; minus returns them.
    for (int16_t& stock : fCity->fStocks) stock = 200;
    Click(In(shipyard, "clu0", "minu"), Point{10, 10});
    EXPECT_EQ(first->fQuantity, 0);
    const auto before = fCity->fStocks;
    Click(In(shipyard, "clu0", "plus"), Point{10, 10});
    EXPECT_EQ(first->fQuantity, 1);
    const ShipCostList costs = ShipCostsOf(first->fKind);
    for (size_t i = 0; i < 4; ++i) {
        if (costs.fCommodity[i] < 0) continue;
        const auto c = size_t(costs.fCommodity[i]);
        EXPECT_EQ(fCity->fStocks[c], before[c] - costs.fAmount[i]);
    }
    EXPECT_EQ(dynamic_cast<TNumberText*>(In(shipyard, "clu0", "numb"))->fValue, 1);
    Click(In(shipyard, "clu0", "minu"), Point{10, 10});
    EXPECT_EQ(first->fQuantity, 0);
    EXPECT_EQ(fCity->fStocks, before);

    // The stocks under the costs: a stock below its cost is drawn in the warning colour (palette index 203).
    auto warningPixels = [&] {
        shipyard->ForceRedraw();
        Run(100);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        const Rect at = shipyard->GetGlobalFrame();
        int count = 0;
        for (int32_t y = at.top + 200; y < at.top + 240; ++y)
            for (int32_t x = at.left + 22; x < at.left + 230; ++x)
                if (frame[size_t(y) * os::kFrameWidth + size_t(x)] == 203) ++count;
        return count;
    };
    EXPECT_EQ(warningPixels(), 0) << "every stock covers its cost";
    fCity->fStocks[size_t(costs.fCommodity[0])] = int16_t(costs.fAmount[0] - 1);
    EXPECT_GT(warningPixels(), 0) << "one stock short of its cost";

    // A click on the second row's ship shows its class: the ironclad's picture, name and costs replace the
    // first row's, and the row's order is the one the window works on.
    Click(shipyard->FindSubView(IdOf("but1")), Point{20, 20});
    EXPECT_EQ(shipyard->fSelectedRow, 1);
    EXPECT_EQ(shipyard->fCurrentOrder, second);
    EXPECT_EQ(shipyard->fCosts.fCommodity, ironclad.fCommodity);
    EXPECT_EQ(dynamic_cast<TPicture*>(shipyard->FindSubView(IdOf("spic")))->fPictureId, 9834 + 8);
    EXPECT_EQ(Text(shipyard, "snam"), ListEntry(10006, 8 + 1));
}

TEST_F(OrderWindowsTest, TheWarehouseTakesItsOilLayoutOnceOilIsInTheWorld)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    gTechMgr->fWorldHasTech[kTechOil] = 0;
    fCity->fStocks[kCoal] = 17;
    fCity->fStocks[kLivestock] = 3;
    fCity->fStocks[kFish] = 4;
    auto* small = OpenByClick<TWarehouseView>(screen, kWarehouse);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->fPictureId, 9213);
    EXPECT_FALSE(small->FindSubView(IdOf("oil "))->fShown);
    EXPECT_FALSE(small->FindSubView(IdOf("powe"))->fShown);
    EXPECT_EQ(dynamic_cast<TNumberText*>(small->FindSubView(IdOf("coal")))->fValue, 17);
    EXPECT_EQ(dynamic_cast<TNumberText*>(small->FindSubView(IdOf("live")))->fValue, 7);
    // Each stock has a help hotspot above and left of its figure, over its goods, that names the transport
    // allocation; livestock and fish share one.
    auto helpAt = [](TView* view, Point at) {
        for (TView* sub : view->fSubViews)
            if (sub->fLocation == at && sub->fSize == (Point{32, 24})) return sub->fHelpText;
        return std::string("(no hotspot)");
    };
    const Point coal = small->FindSubView(IdOf("coal"))->fLocation;
    EXPECT_EQ(
        helpAt(small, Point{coal.h - 15, coal.v - 20}),
        FillText(ListEntry(10036, 32), {CommodityName(kCoal), std::to_string(fPower->fTransport[kCoal])}));
    const Point live = small->FindSubView(IdOf("live"))->fLocation;
    EXPECT_EQ(helpAt(small, Point{live.h - 15, live.v - 20}),
              FillText(ListEntry(10036, 32),
                       {ListEntry(10036, 31),
                        std::to_string(fPower->fTransport[kLivestock] + fPower->fTransport[kFish])}));
    // A click on the window's own picture, off its figures and spots, leaves it open as it was.
    Click(small, Point{4, small->fSize.v - 4});
    EXPECT_EQ(screen->fBuildingWindows[size_t(kWarehouse)], small);
    EXPECT_EQ(dynamic_cast<TNumberText*>(small->FindSubView(IdOf("coal")))->fValue, 17);
    const size_t smallViews = small->fSubViews.size();
    const int32_t smallHeight = small->fSize.v;
    const int32_t horsesTop = small->FindSubView(IdOf("hors"))->fLocation.v;
    small->GetOwningWindow()->CloseAndFree();
    Run(50);

    gTechMgr->fWorldHasTech[kTechOil] = 1;
    auto* large = OpenByClick<TWarehouseView>(screen, kWarehouse);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->fPictureId, 9215);
    EXPECT_TRUE(large->FindSubView(IdOf("oil "))->fShown);
    EXPECT_TRUE(large->FindSubView(IdOf("fuel"))->fShown);
    EXPECT_TRUE(large->FindSubView(IdOf("powe"))->fShown);
    const int32_t gained = large->fSize.v - smallHeight;
    EXPECT_GT(gained, 0);
    EXPECT_EQ(large->GetOwningWindow()->fSize.v, large->fSize.v);
    EXPECT_EQ(large->FindSubView(IdOf("hors"))->fLocation.v, horsesTop + gained);
    EXPECT_EQ(large->fSubViews.size(), smallViews + 3) << "hotspots for oil, fuel and power";
}

// The windows as the running program draws them over the industry screen (placeholder pictures).
TEST_F(OrderWindowsTest, TheShipyardAndUniversityWindowsAreDrawnAndPinned)
{
    ASSERT_TRUE(Start());
    TCityProductionView* screen = ShowIndustry(kLocalPower);
    ASSERT_NE(screen, nullptr);
    screen->fClockHour = 11;
    screen->fClockStep = 8;
    struct Case {
        int16_t fBuilding;
        uint64_t fHash;
        const char* fName;
    };
    for (const Case& c : {Case{kShipyard, kShipyardFrameHash, "ShipyardWindow"},
                          Case{kUniversity, kUniversityFrameHash, "UniversityWindow"}}) {
        auto* window = OpenByClick<TBuildingView>(screen, c.fBuilding);
        ASSERT_NE(window, nullptr) << c.fName;
        screen->RedrawPicture();
        Run(100);
        os::ComposeAndPresent();
        frametest::ExpectFramePinned(os::ComposedFrame(), c.fHash, c.fName);
        window->GetOwningWindow()->CloseAndFree();
        Run(50);
    }
}

} // namespace
