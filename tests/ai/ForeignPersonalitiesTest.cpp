// The foreign-minister personalities: their offers of finished goods, their answers to offers of goods
// they do not need, and their opening diplomacy.
#include <gtest/gtest.h>

#include "ai/ForeignPersonalities.h"
#include "ai/TAutoGreatPower.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

using gametest::TGame;

namespace {

class ForeignPersonalitiesTest : public ::testing::Test {
protected:
    // A computer power with the foreign personality; capacity, treasury and the finished goods' stocks
    // and prices (clothing, furniture, hardware) as given; no arms to offer.
    TPersonalityForeignMinister& Make(int kind, int capacity, int32_t treasury, std::array<int, 3> stocks,
                                      std::array<int, 3> prices)
    {
        fPower = gametest::PutComputerPowerAt(kId, 0, kind, 0);
        fPower->fMerchantCapacity = int16_t(capacity);
        fPower->fFreeMerchantCapacity = int16_t(capacity);
        fPower->fTreasury = treasury;
        const int goods[3] = {kClothing, kFurniture, kHardware};
        for (int i = 0; i < 3; ++i) {
            fPower->SetStock(goods[i], stocks[size_t(i)]);
            gTradeMgr->SetPrice(goods[i], prices[size_t(i)]);
        }
        fPower->SetStock(kArms, 0);
        fPower->fTradeBid.fill(0);
        return *static_cast<TPersonalityForeignMinister*>(fPower->fForeignMinister);
    }
    std::array<int, 3> GoodsBids() const
    {
        return {fPower->fTradeBid[kClothing], fPower->fTradeBid[kFurniture], fPower->fTradeBid[kHardware]};
    }

    static constexpr int kId = 2;
    TGame fGame;
    TAutoGreatPower* fPower = nullptr;
};

TEST_F(ForeignPersonalitiesTest, EachPersonalityOffersItsGoodsItsOwnWay)
{
    struct Case {
        int kind;
        int capacity;
        int32_t treasury;
        std::array<int, 3> stocks, prices, bids;
    };
    const Case cases[] = {
        // The trader: hardware dearest and reaching a quarter of the capacity: only hardware, all of it.
        {1, 20, 5000, {3, 3, 6}, {300, 400, 900}, {0, 0, 6}},
        // The diplomat: half the capacity, round robin from the dearest.
        {3, 10, 5000, {1, 0, 5}, {300, 400, 500}, {1, 0, 4}},
        // The arms minister: half the capacity from the dearest down.
        {0, 10, 5000, {4, 4, 4}, {300, 500, 400}, {0, 4, 1}},
        // The textile minister: clothing at the capacity goes whole.
        {2, 6, 5000, {8, 3, 3}, {300, 500, 400}, {6, 0, 0}},
        // Jorv: a small hardware offer leaves room for clothing and furniture whole.
        {5, 30, 5000, {2, 3, 10}, {300, 500, 400}, {2, 3, 10}},
    };
    for (const Case& c : cases) {
        TPersonalityForeignMinister& minister = Make(c.kind, c.capacity, c.treasury, c.stocks, c.prices);
        minister.PlanImports();
        EXPECT_EQ(GoodsBids(), c.bids) << "kind " << c.kind;
        // Every import choice carries a buy bid.
        for (int16_t import : minister.fImportChoices)
            if (import != TForeignMinister::kNoCommodity) EXPECT_EQ(fPower->fTradeBid[size_t(import)], -1);
    }
}

TEST_F(ForeignPersonalitiesTest, UnneededOffersAreAnsweredOrLeftByPersonality)
{
    // Jorv gives no answer to horses it does not need; the trader takes what fits its cargo.
    TPersonalityForeignMinister& jorv = Make(5, 10, 5000, {0, 0, 0}, {300, 300, 300});
    EXPECT_FALSE(jorv.AnswerTradeOffer(*fPower, 8, 3, 100, kHorses));
    TPersonalityForeignMinister& trader = Make(1, 10, 5000, {0, 0, 0}, {300, 300, 300});
    EXPECT_TRUE(trader.AnswerTradeOffer(*fPower, 8, 3, 100, kWool));
}

TEST_F(ForeignPersonalitiesTest, OpeningDiplomacyAsksForEmbassies)
{
    gSimMgr->fTurn = 1;
    TPersonalityForeignMinister& trader = Make(1, 10, 20000, {0, 0, 0}, {300, 300, 300});
    trader.FirstTurnDiplomacy();
    int asked = 0;
    for (int m = kFirstMinor; m < kNumCountries; ++m) asked += fPower->fDiplomaticAction[size_t(m)] == kActConsulate;
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 4);
    // The Wendo minister with no embassy on turn 2 changes no trade policy.
    TPersonalityForeignMinister& wendo = Make(4, 10, 20000, {0, 0, 0}, {300, 300, 300});
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->SetEmbassyLevel(0, kId, m);
    const auto before = fPower->fTradePolicy;
    wendo.SecondTurnDiplomacy();
    EXPECT_EQ(fPower->fTradePolicy, before);
    gDiplomacyMgr->SetEmbassyLevel(1, kId, 12);
    wendo.SecondTurnDiplomacy();
    EXPECT_EQ(fPower->fTradePolicy[12], 90);
}

} // namespace
