// The trade round of a whole computer-only game: every deal moves goods and money from seller to buyer
// and the books of every country balance over the round; the market and its deal lists save and load
// to the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "tests/support/MarketOrders.h"
#include "tests/world/savedgame/SavedGameRoundTrip.h"
#include "world/countries/UMinor.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/AutoPlay.h"
#include "worldgen/GameMapMaker.h"

namespace {

struct Deal {
    int buyer, seller, amount;
    int32_t price;
    int commodity;
};
std::vector<Deal> sDeals;
void KeepDeal(int buyer, int seller, int amount, int32_t price, int commodity)
{
    sDeals.push_back({buyer, seller, amount, price, commodity});
}

class TradeRoundGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        sDeals.clear();
        gTradeDealExecuted = &KeepDeal; // the driver counts the deals and passes them on here
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTradeDealExecuted = nullptr;
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

// What a country's books say, before and after the round.
struct Books {
    int64_t treasury = 0;
    std::array<int16_t, kNumCommodities> traded{}; // a power's traded quantities
};

TEST_F(TradeRoundGameTest, AWholeRoundOfAComputerOnlyGameBalancesEveryCountrysBooks)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
    AutoPlayResult result;
    game.RunTurns(3, result, AutoPlayOptions{});
    ASSERT_EQ(result.fTurnsPlayed, 3);
    // On to the trade phase of the next turn, with the powers' standing orders in place.
    AutoPlayOptions toTrade;
    toTrade.fAfterStep = [](int32_t) { return gSimMgr->fPhase != kPhEverybodyDoTrade; };
    game.RunTurns(1, result, toTrade);
    ASSERT_EQ(gSimMgr->fPhase, kPhEverybodyDoTrade);
    markettest::GiveThePowersStandingOrders();
    std::array<Books, kNumCountries> before;
    for (int c = 0; c < kNumCountries; ++c)
        if (TCountry* country = gCountries[c]) before[size_t(c)].treasury = country->fTreasury;
    std::array<std::array<int16_t, kNumTradedCommodities>, kNumGreatPowers> stocks{};
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (gGreatPowers[p]) {
            before[size_t(p)].traded = gGreatPowers[p]->fTraded;
            for (int c = 0; c < kNumTradedCommodities; ++c)
                stocks[size_t(p)][size_t(c)] = gGreatPowers[p]->GetStock(c);
        }

    const int pending = game.PendingSteps();
    gSimMgr->Step();
    EXPECT_EQ(game.PendingSteps(), pending + 1); // nobody had to be asked: the round ran to its end
    ASSERT_FALSE(sDeals.empty());
    EXPECT_EQ(game.Totals().fDeals, int64_t(sDeals.size()));

    // Per country and commodity: what it sold and bought, and the money it paid and received.
    std::map<std::pair<int, int>, int> sold, bought;
    std::array<int64_t, kNumCountries> received{}, paid{};
    for (const Deal& d : sDeals) {
        ASSERT_GT(d.amount, 0);
        ASSERT_GE(d.price, 0);
        sold[{d.seller, d.commodity}] += d.amount;
        bought[{d.buyer, d.commodity}] += d.amount;
        received[size_t(d.seller)] += int64_t(d.amount) * d.price;
        paid[size_t(d.buyer)] += int64_t(d.amount) * d.price;
    }
    auto net = [&](int country, int c) { return bought[{country, c}] - sold[{country, c}]; };
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower* power = gGreatPowers[p];
        if (!power) continue;
        SCOPED_TRACE(p);
        // Money: what it received less what it paid, besides what the nations paid it for its land.
        EXPECT_EQ(power->fTreasury - before[size_t(p)].treasury,
                  received[size_t(p)] - paid[size_t(p)] + power->GetMinorTradeSum());
        EXPECT_EQ(power->fSalesTotal, received[size_t(p)]);
        EXPECT_EQ(power->fPurchasesTotal, -paid[size_t(p)]);
        // Goods: every unit it sold left its books and every unit it bought came into them.
        for (int c = 0; c < kNumTradedCommodities; ++c)
            EXPECT_EQ(power->fTraded[size_t(c)] - before[size_t(p)].traded[size_t(c)], net(p, c)) << c;
    }
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        const TMinor* nation = gMinors[m - kFirstMinor];
        if (!nation) continue;
        SCOPED_TRACE(m);
        // A nation keeps no money for its trade; its goods are counted as the round's sales and purchases.
        EXPECT_EQ(nation->fTreasury, before[size_t(m)].treasury);
        for (int c = 0; c <= kCannedFood; ++c) EXPECT_EQ(nation->fSold[size_t(c)], net(m, c)) << c;
        int finished = 0;
        for (int c = kClothing; c <= kArms; ++c) finished += bought[{m, c}];
        EXPECT_EQ(nation->fWantedBought + nation->fSecondBought, finished);
    }
    // Nothing is made or lost: what the sellers gave is what the buyers got, commodity by commodity.
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        int out = 0, in = 0;
        for (int country = 0; country < kNumCountries; ++country) {
            out += sold[{country, c}];
            in += bought[{country, c}];
        }
        EXPECT_EQ(out, in) << c;
    }
    // The deal lists stand until the next round, and the market with them saves and loads to the same bytes.
    int listed = 0;
    for (int c = 0; c < kNumTradedCommodities; ++c) listed += gTradeMgr->GetDealList(c)->GetCount();
    EXPECT_GT(listed, 0);
    savedtest::ExpectRoundTrip("after a round with deals");
    int listedAfterLoad = 0;
    for (int c = 0; c < kNumTradedCommodities; ++c) listedAfterLoad += gTradeMgr->GetDealList(c)->GetCount();
    EXPECT_EQ(listedAfterLoad, listed);

    // When the bids are settled the goods themselves move: each power's stock changes by what it bought less
    // what it sold.
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = gGreatPowers[p];
        if (!power) continue;
        SCOPED_TRACE(p);
        power->SettleTradeBids();
        for (int c = 0; c < kNumTradedCommodities; ++c)
            EXPECT_EQ(power->GetStock(c), stocks[size_t(p)][size_t(c)] + net(p, c)) << c;
    }
}

} // namespace
