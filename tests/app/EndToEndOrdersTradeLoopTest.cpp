// The README's trade loop ("How the first turns pay") played as it is written, on a new world at Normal: the
// four mills and factories built in the first turn, the sales and bids set on the Board of Trade, the mills'
// outputs set once they stand, and on the offer desk every turn the amount the loop says typed over the
// offer. The treasury after each turn is written to the test's output (the README gives these figures), and
// the loop must leave the treasury higher than it started.
//
// It stands disabled until a played game's figures are in the README. Its one run (seed Harrowgate, 30 turns,
// 21 seconds): the treasury rose from $10,512 after turn 1 to $30,162 after turn 16 and fell to $28,123 by
// turn 30; the stock ran out in turn 16, the canned food in turn 10, and the lumber and textile mills worked
// nothing (timber and fibres lay at 4): the outputs as this script sets them are still to be looked into.
// Run it with
// --gtest_also_run_disabled_tests; TV_TRADE_LOOP_TURNS, TV_TRADERS (traders ordered in the first turn),
// TV_ALTERNATE (one finished good on sale a turn) and TV_FOOD (canned food taken a turn) try other loops.
#include "EndToEndOrders.h"

#include "screens/domestic/UBuildingDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The turns played: 30, as the README tells them (TV_TRADE_LOOP_TURNS gives another number).
int32_t TurnsToPlay()
{
    const char* turns = std::getenv("TV_TRADE_LOOP_TURNS");
    return turns && std::atoi(turns) > 0 ? std::atoi(turns) : 30;
}

int32_t Knob(const char* name, int32_t otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

TEST_F(EndToEndOrdersTest, DISABLED_TheReadmesTradeLoopLeavesTheTreasuryHigherThanItStarted)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    TGreatPower& self = *gGreatPowers[size_t(power)];
    ASSERT_NE(self.fCity, nullptr);
    TCity& city = *self.fCity;
    const int32_t start = self.fTreasury;

    // Turn 1, the industry screen: the lumber and textile mills, the furniture and clothing factories.
    for (int16_t b : {kLumberMill, kTextileMill, kFurnitureFactory, kClothingFactory}) {
        TProductionOrder* order = city.GetOrder(kSlotFirstExpansion + b);
        ASSERT_NE(order, nullptr);
        order->SetQuantity(int16_t(CapacityToAdd(&city, b)));
    }
    if (const int32_t traders = Knob("TV_TRADERS", 0); traders > 0)
        if (TProductionOrder* order = city.GetOrder(kSlotFirstShip)) order->SetQuantity(int16_t(traders));
    // The Board of Trade: one clothing and one furniture on sale, bids for canned food, cotton, wool, timber.
    const auto setBoard = [&] {
        self.SetTradeBid(kClothing, 1);
        self.SetTradeBid(kFurniture, 1);
        for (int c : {kCannedFood, kCotton, kWool, kTimber}) self.SetTradeBid(c, -1);
        self.KeepTradeBids();
    };
    setBoard();

    // The offer desk: what the mills work in a turn (4 each: 2 a unit of their capacity 2), less what the
    // warehouse holds and the round bought.
    constexpr int32_t kMillWorks = 4;
    fOfferAmount = [&](const DealRec& offer) -> int32_t {
        const auto stock = [&](int c) { return int32_t(city.Stock(c)) + std::max<int32_t>(0, self.fTraded[size_t(c)]); };
        switch (offer.fCommodity) {
        case kTimber:
            return kMillWorks - stock(kTimber);
        case kCotton:
        case kWool:
            return kMillWorks - stock(kCotton) - stock(kWool);
        case kCannedFood:
            return std::max<int32_t>(0, Knob("TV_FOOD", 1) - std::max<int32_t>(0, self.fTraded[kCannedFood]));
        default:
            return 0;
        }
    };

    std::vector<int32_t> treasury;
    const int32_t turns = TurnsToPlay();
    bool outputsSet = false;
    for (int32_t t = 0; t < turns; ++t) {
        // Once the mills stand: each works what it can, every turn as far as the stock and labour go.
        if (!outputsSet && city.GetBuildingCapacity(kLumberMill) > 0) {
            for (const auto& [slot, q] : {std::pair{int(kLumber), 2}, std::pair{int(kFabric), 2},
                                          std::pair{int(kFurniture), 1}, std::pair{int(kClothing), 1}})
                if (TProductionOrder* order = city.GetOrder(slot)) order->SetQuantity(int16_t(q));
            outputsSet = true;
        }
        if (Knob("TV_ALTERNATE", 0)) {
            // One finished good a turn: clothing on odd turns, furniture on even ones.
            self.SetTradeBid(kClothing, t % 2 == 0 ? 1 : 0);
            self.SetTradeBid(kFurniture, t % 2 == 0 ? 0 : 1);
            self.KeepTradeBids();
        }
        if (!EndTurn()) break;
        treasury.push_back(self.fTreasury);
        std::cout << "turn " << (t + 1) << " treasury " << self.fTreasury << " timber " << city.Stock(kTimber)
                  << " fibres " << city.Stock(kCotton) + city.Stock(kWool) << " lumber " << city.Stock(kLumber)
                  << " fabric " << city.Stock(kFabric) << " clothing " << city.Stock(kClothing) << " furniture "
                  << city.Stock(kFurniture) << " food " << city.Stock(kCannedFood) << " holds " << self.fMerchantCapacity
                  << " sold " << self.fSalesTotal << " bought " << self.fPurchasesTotal << " upkeep " << self.fUpkeep
                  << std::endl;
    }
    ASSERT_EQ(int32_t(treasury.size()), turns) << "every turn played";
    EXPECT_GT(treasury.back(), start) << "the loop pays";
}

} // namespace
