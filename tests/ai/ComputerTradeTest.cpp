// The computer power's side of the trade round: its start, its orders and answers through the foreign
// minister, the supply other powers ask of it (reserved supply beyond the stock for a person's power), the
// withdrawal of what of it went unsold, and the same hooks reached from the world market's round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/countries/Ministers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TTradeMgr.h"

using gametest::TGame;

namespace {

// A foreign minister that notes which of its trade-round steps ran and answers every offer.
class TNotingForeignMinister : public TForeignMinister {
public:
    std::vector<std::string>* fLog = nullptr;
    void PlanImports() override { fLog->push_back("imports"); }
    void OfferRawMaterials() override { fLog->push_back("raw"); }
    void EndTradeRound() override { fLog->push_back("end"); }
    bool AnswerTradeOffer(TGreatPower&, int seller, int quantity, int, int commodity) override
    {
        fLog->push_back("answer " + std::to_string(seller) + " " + std::to_string(quantity) + " " +
                        std::to_string(commodity));
        return true;
    }
};

class ComputerTradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPower = gametest::PutComputerPowerAt(kId, 0, 0, 0);
        auto* minister = new TNotingForeignMinister;
        minister->Init(kId);
        minister->fLog = &fLog;
        TObject::Free(fPower->fForeignMinister);
        fPower->fForeignMinister = minister;
        fPower->fMerchantCapacity = 30;
    }
    int Reserved(int c) const { return fPower->GetReservedSupply(c); }
    // The run-time generator set so that its next draw is at least the value.
    static void NextDrawAtLeast(int value)
    {
        for (uint32_t seed = 1;; ++seed) {
            SetRunTimeRandState(seed);
            if (RunTimeRand() >= value) {
                SetRunTimeRandState(seed);
                return;
            }
        }
    }

    static constexpr int kId = 3;
    static constexpr int kPerson = 0; // the fixture's power played by a person
    static constexpr int kOtherComputer = 5;
    TGame fGame;
    TAutoGreatPower* fPower = nullptr;
    std::vector<std::string> fLog;
};

TEST_F(ComputerTradeTest, TheRoundStartsFromNothingAndTheMinisterPlacesTheOrders)
{
    fPower->fCity->fShipCounts.fill(2);
    int cargo = 0;
    for (int shipClass = 0; shipClass < 14; ++shipClass) cargo += 2 * GetShipClassCargo(shipClass);
    fPower->fTradeBid[kSteel] = 7;
    fPower->fStandingBid[kSteel] = 5; // never used by a computer power
    fPower->fBuyBidCount = 4;
    fPower->fPurchasesTotal = -100;
    fPower->fSalesTotal = 100;
    fPower->fMinorTrade[2][kCoal] = 50;
    fPower->StartTradeRound();
    EXPECT_GT(cargo, 0);
    EXPECT_EQ(fPower->fMerchantCapacity, cargo);
    EXPECT_EQ(fPower->fFreeMerchantCapacity, fPower->fMerchantCapacity);
    EXPECT_EQ(fPower->fTradeBid[kSteel], 0);
    EXPECT_EQ(fPower->fBuyBidCount, 0);
    EXPECT_EQ(fPower->fPurchasesTotal, 0);
    EXPECT_EQ(fPower->fSalesTotal, 0);
    EXPECT_EQ(fPower->fMinorTrade[2][kCoal], 0);
    fPower->PlaceTradeOrders();
    EXPECT_EQ(fLog, (std::vector<std::string>{"imports", "raw"}));
    // The bids are never kept for the next round.
    fPower->fTradeBid[kFabric] = 3;
    fPower->KeepTradeBids();
    EXPECT_EQ(fPower->fStandingBid[kFabric], 0);
}

TEST_F(ComputerTradeTest, OffersGoToTheMinisterOnlyForWhatThePowerBidsFor)
{
    fPower->fTradeBid[kCoal] = -1;
    EXPECT_FALSE(fPower->HandleTradeOffer(4, 6, 300, kCoal));
    EXPECT_EQ(fLog, (std::vector<std::string>{"answer 4 6 3"}));
    EXPECT_EQ(fPower->GetCommodityOfferCount(kCoal), 0);
    // Not bidding: the offer is noted as one the power was not asked about.
    EXPECT_FALSE(fPower->HandleTradeOffer(4, 6, 300, kIron));
    EXPECT_EQ(fLog.size(), 1u);
    ASSERT_EQ(fPower->GetCommodityOfferCount(kIron), 1);
    int16_t kind = 0, quantity = -1, country = 0;
    int32_t value = -1;
    ASSERT_TRUE(fPower->GetCommodityOffer(kIron, 1, kind, quantity, country, value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(country, 4);
    EXPECT_EQ(quantity, 0);
    EXPECT_EQ(value, 0);
}

TEST_F(ComputerTradeTest, APersonsRequestAddsReservedSupplyTheLikelierTheWorseTheRelation)
{
    // Relation 255: never, whatever the draw.
    gDiplomacyMgr->SetRelation(kId, kPerson, 255);
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SetRunTimeRandState(seed);
        fPower->PostSupplyRequest(kFabric, kPerson);
    }
    EXPECT_EQ(Reserved(kFabric), 0);
    // The lowest relation in peace: a draw above its share of 32767 reserves four more, in stock and bid.
    gDiplomacyMgr->SetRelation(kId, kPerson, 0);
    const int relation = gDiplomacyMgr->GetRelation(kId, kPerson);
    ASSERT_LT(relation, 255);
    fPower->fCity->Stock(kFabric) = 3;
    fPower->fTradeBid[kFabric] = 1;
    NextDrawAtLeast(relation * 32767 / 255 + 1);
    fPower->PostSupplyRequest(kFabric, kPerson);
    EXPECT_EQ(Reserved(kFabric), 4);
    EXPECT_EQ(fPower->GetStock(kFabric), 7);
    EXPECT_EQ(fPower->GetTradeBid(kFabric), 5);
    // The bid is capped at the merchant capacity.
    fPower->fMerchantCapacity = 6;
    fPower->AddReservedSupply(kFabric);
    EXPECT_EQ(Reserved(kFabric), 8);
    EXPECT_EQ(fPower->GetTradeBid(kFabric), 6);
    // Only Food .. Fuel carry a reserved supply.
    fPower->AddReservedSupply(kCoal);
    EXPECT_EQ(Reserved(kCoal), 0);
}

TEST_F(ComputerTradeTest, AComputerPowersRequestAndHorsesSetTheBid)
{
    struct Case {
        int commodity, asker, stock, capacity, bid, expected;
    };
    const Case cases[] = {
        {kSteel, kOtherComputer, 40, 30, 0, 10},  // at most 10
        {kSteel, kOtherComputer, 4, 30, 0, 4},    // the stock
        {kSteel, kOtherComputer, 40, 6, 0, 6},    // the merchant capacity
        {kSteel, kOtherComputer, 40, 30, -1, -1}, // an excluded commodity stays excluded
        {kCoal, kOtherComputer, 8, 30, 0, 8},     // any commodity a computer power asks for
        {kHorses, kOtherComputer, 5, 30, 0, 2},   {kHorses, kPerson, 5, 30, 0, 2},
        {kHorses, kPerson, 1, 30, 0, 1},          {kHorses, kPerson, 0, 30, 0, 0},
        {kHorses, kOtherComputer, 5, 1, 0, 1},    {kHorses, kPerson, 5, 30, -1, -1},
    };
    for (const Case& c : cases) {
        fPower->fCity->Stock(c.commodity) = int16_t(c.stock);
        fPower->fMerchantCapacity = int16_t(c.capacity);
        fPower->fTradeBid[size_t(c.commodity)] = int16_t(c.bid);
        fPower->PostSupplyRequest(c.commodity, c.asker);
        EXPECT_EQ(fPower->GetTradeBid(c.commodity), c.expected) << c.commodity << " " << c.stock;
        EXPECT_EQ(Reserved(c.commodity), 0);
    }
}

TEST_F(ComputerTradeTest, UnsoldReservedSupplyIsWithdrawnAtTheRoundsEnd)
{
    struct Case {
        int stockBefore, reserveTimes, sold, stockAfter;
    };
    const Case cases[] = {
        {10, 1, 4, 14}, // all sold: nothing withdrawn (the sale leaves the stock when it is delivered)
        {10, 1, 1, 11}, // three unsold of four
        {10, 2, 0, 10}, // none sold
        {0, 1, 0, 0},   // never below 0
    };
    for (const Case& c : cases) {
        fPower->fCity->Stock(kPaper) = int16_t(c.stockBefore);
        for (int i = 0; i < c.reserveTimes; ++i) fPower->AddReservedSupply(kPaper);
        if (c.stockBefore == 0) fPower->fCity->Stock(kPaper) = 2; // used up meanwhile
        if (c.sold > 0) fPower->RecordTrade(kPaper, -c.sold, 100);
        EXPECT_EQ(Reserved(kPaper), 4 * c.reserveTimes - c.sold);
        fLog.clear();
        fPower->ClearTradeBids();
        EXPECT_EQ(fPower->GetStock(kPaper), c.stockAfter) << c.stockBefore << " " << c.sold;
        EXPECT_EQ(Reserved(kPaper), 0);
        EXPECT_EQ(fPower->GetTradeBid(kPaper), 0);
        EXPECT_EQ(fLog, (std::vector<std::string>{"end"}));
    }
}

TEST_F(ComputerTradeTest, TheWorldMarketsRoundRunsTheComputerPowersHooks)
{
    fPower->fCity->fShipCounts.fill(2); // a merchant fleet to carry what it offers
    gTradeMgr->BeginRound();
    EXPECT_EQ(fLog, (std::vector<std::string>{"imports", "raw"}));
    // Reserved supply put on offer during the round is gone when the round's deals are done.
    fPower->fCity->Stock(kSteel) = 5;
    fPower->AddReservedSupply(kSteel);
    gTradeMgr->TallyGreatPowers();
    EXPECT_EQ(gTradeMgr->fMarket[kSteel].fOrders[kId], 4);
    fLog.clear();
    gTradeMgr->RunAllDeals();
    EXPECT_EQ(fLog.front(), "end");
    EXPECT_EQ(fPower->GetStock(kSteel), 5);
    EXPECT_EQ(Reserved(kSteel), 0);
}

TEST_F(ComputerTradeTest, APersonsPowerAsksAComputerPowerForWhatItBidsWhenTheBidsAreGathered)
{
    // The person's power bids for Steel; the computer powers are its suppliers.
    // The computer power is the only power not played by a person.
    for (int p = 1; p < kNumGreatPowers; ++p) {
        gDiplomacyMgr->SetRelation(p, kPerson, 0);
        if (p != kId) gGreatPowers[p]->fHuman = 1;
    }
    TGreatPower& person = *gGreatPowers[kPerson];
    person.fTradeBid[kSteel] = -1;
    NextDrawAtLeast(32700);
    fPower->fCity->Stock(kSteel) = 0;
    gTradeMgr->TallyGreatPowers(); // the powers' bids are gathered: the person's asks its supplier
    EXPECT_EQ(gTradeMgr->fMarket[kSteel].fOrders[kId], 4);
    EXPECT_EQ(fPower->GetStock(kSteel), 4);
    int reserved = 0;
    for (int p = 1; p < kNumGreatPowers; ++p)
        if (auto* computer = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]))
            reserved += computer->GetReservedSupply(kSteel);
    EXPECT_EQ(reserved, 4);
}

} // namespace
