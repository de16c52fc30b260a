// The README's trade loop ("How the first turns pay") played as it is written, by clicks, on a new world at
// Normal started from the start menu: the four mills and factories built on their signposts in the first
// turn, the sales and bids set by the Board of Trade's cards and arrows, each mill's and factory's bar raised
// in its window while it stands below the loop's figure and the materials allow, and on the offer desk every
// turn the amount the loop says typed over the offer. The treasury after each turn is written to the test's
// output (the README gives the figures of its world), and the loop must leave it higher than it started.
#include "EndToEndOrders.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Seed texts of random worlds: the README's game was played on the first; the other two were taken as they
// came to mind before the loop was played on them.
const char* const kWorlds[] = {"Harrowgate", "Tamsworth", "Kirrinvale"};

class EndToEndOrdersTradeLoopTest : public EndToEndOrdersTest,
                                    public ::testing::WithParamInterface<const char*> {
protected:
    // The industry screen (key 2), the building's signpost clicked and the construction dialog's OK: the
    // capacity ordered then.
    int32_t BuildOnItsSignpost(TCity& city, int16_t b)
    {
        if (gViewMgr->fCurrentScreen != kScreenCity) PressKey('2', 300);
        TCityProductionView* screen = CurrentCityView();
        if (!screen) return Fail("key 2 did not show the industry screen"), -1;
        const Point at = BuildingPoint(*screen, b);
        if (at.h < 0) return Fail("the signpost is not on the screen"), -1;
        fAnswers.push_back(Press("okay"));
        ClickPoint(at);
        RunUntil([] { return gModalWindows.empty(); }, 40);
        TProductionOrder* order = city.GetOrder(kSlotFirstExpansion + b);
        return order ? order->fQuantity : -1;
    }
    // The building's window on the industry screen, the bar of the cluster moved by its arrows toward
    // `target` as far as it goes, the window closed by Escape: the order's quantity then.
    int32_t SetBar(TCity& city, int16_t b, const char (&cluster)[5], int32_t slot, int32_t target)
    {
        TProductionOrder* order = city.GetOrder(slot);
        if (!order) return Fail("no such order"), -1;
        if (gViewMgr->fCurrentScreen != kScreenCity) PressKey('2', 300);
        TCityProductionView* screen = CurrentCityView();
        if (!screen) return Fail("key 2 did not show the industry screen"), -1;
        if (!screen->fBuildingWindows[size_t(b)]) {
            const Point at = BuildingPoint(*screen, b);
            if (at.h < 0) return Fail("the building is not on the screen"), -1;
            ClickPoint(at);
        }
        TView* window = screen->fBuildingWindows[size_t(b)];
        if (!window) return Fail("the building's window did not open"), -1;
        TView* line = window->FindSubView(MakeFourCC(cluster));
        for (int32_t i = 0; i < 10 && line && order->fQuantity != target; ++i) {
            TView* arrow = line->FindSubView(MakeFourCC(order->fQuantity < target ? "rght" : "left"));
            if (!arrow) return Fail("the window has no arrow on the bar"), -1;
            const int16_t before = order->fQuantity;
            ClickPoint(Centre(arrow));
            if (order->fQuantity == before) break;
        }
        PressKey(os::VK_ESCAPE);
        return order->fQuantity;
    }
    // The Board of Trade (key 3): the sale card of the row opened when it is not, and the amount set by the
    // arrows of its bar; the sale then.
    int32_t SetSale(const char (&id)[5], int32_t amount)
    {
        if (gViewMgr->fCurrentScreen != kScreenTrade && gViewMgr->fCurrentScreen != kScreenTrade2)
            PressKey('3', 300);
        auto* row = dynamic_cast<TTradeCluster*>(Main() ? Main()->FindSubView(MakeFourCC(id)) : nullptr);
        if (!row) return Fail("no row on the board of trade"), -1;
        if (!row->IsOfferOpen()) {
            TView* card = row->FindSubView(MakeFourCC("offr"));
            if (!card || !Shown(card)) return Fail("no sale card on the row"), -1;
            ClickPoint(Centre(card));
        }
        for (int32_t i = 0; i < 20 && row->IsOfferOpen() && row->GetSellAmount() != amount; ++i) {
            TView* arrow = row->FindSubView(MakeFourCC(row->GetSellAmount() > amount ? "left" : "rght"));
            if (!arrow) break;
            const int32_t before = row->GetSellAmount();
            ClickPoint(Centre(arrow));
            if (row->GetSellAmount() == before) break;
        }
        return row->IsOfferOpen() ? row->GetSellAmount() : 0;
    }
};

TEST_P(EndToEndOrdersTradeLoopTest, TheReadmesTradeLoopLeavesTheTreasuryHigherThanItStarted)
{
    const int16_t power = StartAtNormal(GetParam());
    ASSERT_GE(power, 0);
    TGreatPower& self = *gGreatPowers[size_t(power)];
    ASSERT_NE(self.fCity, nullptr);
    TCity& city = *self.fCity;
    const int32_t start = self.fTreasury;

    // Turn 1, the industry screen: the lumber and textile mills, the furniture and clothing factories.
    for (int16_t b : {kLumberMill, kTextileMill, kFurnitureFactory, kClothingFactory})
        ASSERT_GT(BuildOnItsSignpost(city, b), 0) << "building " << b << " ordered";
    ASSERT_TRUE(BackToMap());
    // The Board of Trade: one clothing and one furniture on sale, bids for canned food, cotton, wool, timber.
    EXPECT_EQ(SetSale("gd0 ", 1), 1);
    EXPECT_EQ(SetSale("gd1 ", 1), 1);
    EXPECT_EQ(BidOnTheBoard({"ma0 ", "rs0 ", "rs1 ", "rs2 "}), 4);
    ASSERT_TRUE(BackToMap());

    // The offer desk: canned food 1 a turn; timber, cotton and wool as far as the mills work them (4 each:
    // 2 a unit of their capacity 2), less what the warehouse holds and the round bought; nothing else.
    fOfferAmount = [&](const DealRec& offer) -> int32_t {
        const auto stock = [&](int c) {
            return int32_t(city.Stock(c)) + std::max<int32_t>(0, self.fTraded[size_t(c)]);
        };
        switch (offer.fCommodity) {
        case kTimber:
            return 4 - stock(kTimber);
        case kCotton:
        case kWool:
            return 4 - stock(kCotton) - stock(kWool);
        case kCannedFood:
            return 1 - std::max<int32_t>(0, self.fTraded[kCannedFood]);
        default:
            return 0;
        }
    };

    // Each bar of the loop, and what the warehouse keeps back from it: the frigate's 6 lumber and 2 fabric.
    struct Bar {
        int16_t fBuilding;
        char fCluster[5];
        int32_t fSlot;
        int32_t fTarget;
        int32_t fInput;
        int32_t fKeptBack;
    };
    const Bar bars[] = {{kLumberMill, "lumb", kLumber, 2, kTimber, 0},
                        {kTextileMill, "fabr", kFabric, 2, kCotton, 0},
                        {kFurnitureFactory, "furn", kFurniture, 1, kLumber, 6},
                        {kClothingFactory, "clot", kClothing, 1, kFabric, 2}};
    std::vector<int32_t> treasury;
    constexpr int32_t kTurns = 30;
    for (int32_t t = 0; t < kTurns; ++t) {
        // A bar below the loop's figure is raised as far as the materials and the labour allow; a factory's
        // bar goes back to 0 once what it would leave is below the frigate's share.
        bool opened = false;
        for (const Bar& bar : bars) {
            TProductionOrder* order = city.GetOrder(bar.fSlot);
            if (city.GetBuildingCapacity(bar.fBuilding) <= 0 || !order) continue;
            int32_t target = bar.fTarget;
            if (bar.fKeptBack > 0 &&
                city.Stock(bar.fInput) + order->fReserved[size_t(bar.fInput)] < bar.fKeptBack + 2)
                target = 0;
            if (order->fQuantity == target ||
                (order->fQuantity < target && order->GetMaxQuantity() <= order->fQuantity))
                continue;
            SetBar(city, bar.fBuilding, bar.fCluster, bar.fSlot, target);
            opened = true;
        }
        if (opened) ASSERT_TRUE(BackToMap());
        ASSERT_TRUE(EndTurn()) << "turn " << t + 1;
        treasury.push_back(self.fTreasury);
        // The figures the README gives, and what the warehouse held.
        std::cout << "turn " << (t + 1) << " treasury " << self.fTreasury << " timber " << city.Stock(kTimber)
                  << " fibres " << city.Stock(kCotton) + city.Stock(kWool) << " lumber "
                  << city.Stock(kLumber) << " fabric " << city.Stock(kFabric) << " clothing "
                  << city.Stock(kClothing) << " furniture " << city.Stock(kFurniture) << " food "
                  << city.Stock(kCannedFood) << " labour " << city.fPopulation->fFreeLabour << std::endl;
    }
    // The mills and factories worked (a bar set while the materials were not yet in never took).
    EXPECT_GT(city.GetOrder(kFabric)->fTotalProduced, 0) << "the textile mill worked";
    EXPECT_GT(city.GetOrder(kClothing)->fTotalProduced, 0) << "the clothing factory worked";
    EXPECT_GT(city.GetOrder(kFurniture)->fTotalProduced, 0) << "the furniture factory worked";
    EXPECT_GE(city.Stock(kLumber) + city.GetOrder(kFurniture)->fReserved[kLumber], 6)
        << "the frigate's lumber kept";
    EXPECT_GT(treasury.back(), start) << "the loop pays";
}

INSTANTIATE_TEST_SUITE_P(Worlds, EndToEndOrdersTradeLoopTest, ::testing::ValuesIn(kWorlds),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
