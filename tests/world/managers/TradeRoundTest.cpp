// The trade round: who may sell to whom and at what price, the order of the deal lists, the offers put to
// the buyers in deal order, a person's answer that pauses the round and the command that goes on with it,
// and what one deal moves between seller and buyer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/hooks/NetworkHooks.h"

namespace {

using gametest::TGame;

int sPosted = 0;
void CountPost()
{
    ++sPosted;
}

struct ExecutedDeal {
    int buyer, seller, amount;
    int32_t price;
    int commodity;
    bool operator==(const ExecutedDeal&) const = default;
};
std::vector<ExecutedDeal> sExecuted;
void KeepDeal(int buyer, int seller, int amount, int32_t price, int commodity)
{
    sExecuted.push_back({buyer, seller, amount, price, commodity});
}

// Offers put to the person: kept; the round waits for the answer when `fAsk` is set.
struct PutOffer {
    int power, seller, quantity, price, commodity;
    bool operator==(const PutOffer&) const = default;
};
class TOfferDesk : public gametest::TKeptPrompts {
public:
    std::vector<PutOffer> fOffers;
    bool fAsk = true;
    // Answers at once from inside the offer: buys this many and posts the command itself.
    int fBuyAtOnce = 0;
    bool PutTradeOffer(int power, int seller, int quantity, int price, int commodity) override
    {
        fOffers.push_back({power, seller, quantity, price, commodity});
        if (fAsk && fBuyAtOnce > 0) {
            gTradeMgr->ExecuteDeal(power, seller, fBuyAtOnce, price, commodity, false, false);
            TNextTradeCommand::InitAndPost();
        }
        return fAsk;
    }
};

class TradeRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sPosted = 0;
        sExecuted.clear();
        fSavedPost = gPostNextPhase;
        gPostNextPhase = &CountPost;
        gTradeDealExecuted = &KeepDeal;
        InstallWorldPromptHooks(&fDesk);
        // Every country at peace with every other, relation 100, no embassies.
        for (int a = 0; a < kNumCountries; ++a)
            for (int b = 0; b < kNumCountries; ++b) {
                if (a == b) continue;
                gDiplomacyMgr->fTreatyState[size_t(a)][size_t(b)] = kTreatyNormal;
                gDiplomacyMgr->fRelation[size_t(a)][size_t(b)] = 100;
                gDiplomacyMgr->fEmbassy[size_t(a)][size_t(b)] = 0;
                gCountries[a]->fTradePolicy[size_t(b)] = kTradePolicyNormal;
            }
        for (int p = 0; p < kNumGreatPowers; ++p) {
            TGreatPower& power = fGame.Power(p);
            power.fTradeBid.fill(0);
            power.fTraded.fill(0);
            power.fMerchantCapacity = power.fFreeMerchantCapacity = 40;
        }
        for (int m = kFirstMinor; m < kNumCountries; ++m) {
            fGame.Minor(m).fOrders.fill(0);
            fGame.Minor(m).fStock.fill(0);
            fGame.Minor(m).fSold.fill(0);
        }
    }
    void TearDown() override
    {
        gPostNextPhase = fSavedPost;
        gTradeDealExecuted = nullptr;
    }

    // The orders tallied and paired as the round does, at the prices as they stand.
    void CollectOrders()
    {
        gTradeMgr->ResetRound();
        gTradeMgr->TallyMinors();
        gTradeMgr->TallyGreatPowers();
        gTradeMgr->CollectBids();
    }
    void NationOffers(int nation, int commodity, int16_t units)
    {
        fGame.Minor(nation).fOrders[size_t(commodity)] = units;
        fGame.Minor(nation).fStock[size_t(commodity)] = units;
    }
    std::vector<DealRec> Deals(int commodity) const
    {
        std::vector<DealRec> deals;
        const TDealList* list = gTradeMgr->GetDealList(commodity);
        for (int32_t i = 1; i <= list->GetCount(); ++i) deals.push_back(list->Get(i));
        return deals;
    }

    TGame fGame;
    TOfferDesk fDesk;
    decltype(gPostNextPhase) fSavedPost = nullptr;
};

// --- Who may trade, and at what price
// ------------------------------------------------------------------------

struct PairPriceCase {
    int buyer, seller;
    int16_t sellerPolicy; // the seller's policy toward the buyer
    int16_t buyerPolicy;  // the buyer's policy toward the seller
    int price;
    int32_t expected;
    const char* why;
};

TEST_F(TradeRoundTest, APairsPriceFollowsThePoliciesOfTheSellingPowerOrTheBuyingPower)
{
    const PairPriceCase cases[] = {
        {2, 1, 100, 100, 400, 400, "both at the normal policy"},
        {2, 1, 90, 100, 400, 360, "a power's subsidy lowers what it asks"},
        {2, 1, 50, 75, 401, 200, "only the seller's policy counts when a power sells"},
        {2, 1, 300, 100, 400, -1, "an embargo"},
        {2, 8, 100, 100, 400, 400, "a nation sells at the market price"},
        {2, 8, 100, 90, 400, 440, "a power subsidising its buyers pays the nation more"},
        {2, 8, 100, 50, 32000, 48000, "the pair's price may pass 16 bits"},
        {2, 8, 100, 300, 400, -1, "a power's embargo on the nation"},
        {2, 8, 100, 250, 400, 0, "a policy past 200 never makes a nation pay the buyer"},
    };
    for (const PairPriceCase& c : cases) {
        gCountries[c.seller]->fTradePolicy[size_t(c.buyer)] = c.sellerPolicy;
        gCountries[c.buyer]->fTradePolicy[size_t(c.seller)] = c.buyerPolicy;
        EXPECT_EQ(gTradeMgr->PriceForPair(c.buyer, c.seller, c.price, 300), c.expected) << c.why;
    }
    gDiplomacyMgr->fTreatyState[2][1] = gDiplomacyMgr->fTreatyState[1][2] = kTreatyWar;
    EXPECT_EQ(gTradeMgr->PriceForPair(2, 1, 400, 300), -1);
    EXPECT_EQ(gTradeMgr->PriceForPair(2, 40, 400, 300), -1);
}

TEST_F(TradeRoundTest, AnEmpiresNationSellsToItsOverlordCheapAndBuysFromItDear)
{
    gCountries[11]->fStatus = kStatusEmpireBase + 3;
    EXPECT_EQ(gTradeMgr->PriceForPair(3, 11, 150, 100), 100);
    EXPECT_EQ(gTradeMgr->PriceForPair(3, 11, 80, 100), 80);
    EXPECT_EQ(gTradeMgr->PriceForPair(11, 3, 80, 900), 900);
    EXPECT_EQ(gTradeMgr->PriceForPair(11, 3, 1000, 900), 1000);
    // A conquered nation's conqueror rules it the same way.
    gCountries[12]->fStatus = kStatusConqueredBase + 4;
    EXPECT_EQ(gTradeMgr->PriceForPair(4, 12, 150, 100), 100);
    // Another power trades with the empire's nation at the market.
    EXPECT_EQ(gTradeMgr->PriceForPair(5, 11, 150, 100), 150);
}

TEST_F(TradeRoundTest, SellersArePairedOnlyWithTheBuyersTheirGoodsMayGoTo)
{
    // Nations sell raw materials and food, and buy finished goods; they never sell steel.
    NationOffers(8, kCoal, 6);
    NationOffers(9, kCannedFood, 4);
    NationOffers(10, kSteel, 5);
    fGame.Minor(11).fOrders[kClothing] = -1;
    fGame.Minor(12).fOrders[kCoal] = -1; // a nation does not buy coal
    fGame.Power(1).fTradeBid[kClothing] = 7;
    fGame.Power(2).fTradeBid[kClothing] = 3;
    for (int c : {kCoal, kCannedFood, kSteel}) fGame.Power(4).fTradeBid[size_t(c)] = -1;
    fGame.Power(5).fTradeBid[kClothing] = -1;
    CollectOrders();

    auto pairs = [this](int c) {
        std::vector<std::pair<int, int>> out;
        for (const DealRec& d : Deals(c)) out.push_back({d.fSeller, d.fBuyer});
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(pairs(kCoal), (std::vector<std::pair<int, int>>{{8, 4}}));
    EXPECT_EQ(pairs(kCannedFood), (std::vector<std::pair<int, int>>{{9, 4}}));
    EXPECT_TRUE(pairs(kSteel).empty());
    EXPECT_EQ(pairs(kClothing), (std::vector<std::pair<int, int>>{{1, 5}, {1, 11}, {2, 5}, {2, 11}}));
    // Each seller's offer is credited once, whatever its buyers.
    EXPECT_EQ(gTradeMgr->fMarket[kClothing].fOfferedThisRound[1], 7);
    EXPECT_EQ(gTradeMgr->fMarket[kSteel].fOfferedThisRound[10], 0);
    EXPECT_EQ(gTradeMgr->ListDealsOf(kClothing, 1).size(), 2u);
    EXPECT_TRUE(gTradeMgr->ListDealsOf(kClothing, 4).empty());
}

TEST_F(TradeRoundTest, CountriesAtWarOrUnderEmbargoAreNotPaired)
{
    fGame.Power(1).fTradeBid[kIron] = 5;
    for (int p : {2, 3, 4}) fGame.Power(p).fTradeBid[kIron] = -1;
    gDiplomacyMgr->fTreatyState[2][1] = gDiplomacyMgr->fTreatyState[1][2] = kTreatyWar;
    gCountries[3]->fTradePolicy[1] = kTradePolicyEmbargo; // the buyer's embargo on the seller
    CollectOrders();
    ASSERT_EQ(Deals(kIron).size(), 1u);
    EXPECT_EQ(Deals(kIron)[0].fBuyer, 4);
}

TEST_F(TradeRoundTest, DealListsPutTheBestTermsFirst)
{
    // Coal at one price: the seller the buyer likes more comes first.
    NationOffers(8, kCoal, 5);
    NationOffers(9, kCoal, 5);
    fGame.Power(0).fTradeBid[kCoal] = -1;
    gDiplomacyMgr->fRelation[0][8] = 100;
    gDiplomacyMgr->fRelation[0][9] = 200;
    // Arms: the better relation first; at equal relation the lower price.
    for (int p : {1, 2, 3}) fGame.Power(p).fTradeBid[kArms] = 4;
    fGame.Power(5).fTradeBid[kArms] = -1;
    gDiplomacyMgr->fRelation[5][1] = 150;
    gDiplomacyMgr->fRelation[5][2] = 150;
    gDiplomacyMgr->fRelation[5][3] = 200;
    gCountries[2]->fTradePolicy[5] = 90; // power 2 sells to 5 for less
    CollectOrders();
    ASSERT_EQ(Deals(kCoal).size(), 2u);
    EXPECT_EQ(Deals(kCoal)[0].fSeller, 9);
    std::vector<int> armsSellers;
    for (const DealRec& d : Deals(kArms)) armsSellers.push_back(d.fSeller);
    EXPECT_EQ(armsSellers, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Deals(kArms)[1].fRelation, 150);
}

TEST_F(TradeRoundTest, EqualTermsAreToldApartByTheMixOfThePairsNumbers)
{
    DealRec a;
    a.fBuyer = 1;
    a.fSeller = 9;
    a.fAmountOffered = 3;
    a.fRelation = 100;
    a.fPrice = 100;
    a.fCommodity = kCoal;
    DealRec b = a;
    b.fSeller = 10; // the same key: mix (100 + 900 + 3 + 3) % 7 = 5 against (100 + 1000 + 3 + 3) % 7 = 0
    EXPECT_EQ(TDealList::CompareDeals(a, b), 1);
    EXPECT_EQ(TDealList::CompareDeals(b, a), -1);
    EXPECT_EQ(TDealList::CompareDeals(a, a), -1); // never 0
    TDealList list;
    list.Insert(a);
    list.Insert(b);
    EXPECT_EQ(list.Get(1).fSeller, 10);
    // Equal in every number: the later one goes first.
    DealRec c = a;
    c.fUnused = 7;
    list.Insert(c);
    EXPECT_EQ(list.Get(2).fUnused, 7);
    EXPECT_EQ(list.Get(3).fUnused, 0);
}

TEST_F(TradeRoundTest, TheDealOrderIsFinishedGoodsThenIntermediateGoodsThenRawMaterials)
{
    EXPECT_EQ(TTradeMgr::EarlierInDealOrder(2, 14), 14);
    EXPECT_EQ(TTradeMgr::EarlierInDealOrder(7, 3), 7);
    EXPECT_EQ(TTradeMgr::EarlierInDealOrder(13, 16), 13);
    EXPECT_EQ(TTradeMgr::EarlierInDealOrder(30, 40), 30);
    EXPECT_EQ(TTradeMgr::EarlierInDealOrder(30, 5), 5);

    // The person wants cotton, fabric and clothing: the offers come clothing first, cotton last.
    fDesk.fAsk = false;
    NationOffers(8, kCotton, 5);
    fGame.Power(1).fTradeBid[kFabric] = 5;
    fGame.Power(1).fTradeBid[kClothing] = 5;
    for (int c : {kCotton, kFabric, kClothing}) fGame.Power(0).fTradeBid[size_t(c)] = -1;
    CollectOrders();
    gTradeMgr->StartDeals();
    std::vector<int> offered;
    for (const PutOffer& o : fDesk.fOffers) offered.push_back(o.commodity);
    EXPECT_EQ(offered, (std::vector<int>{kClothing, kFabric, kCotton}));
    EXPECT_EQ(sPosted, 1); // nobody could be asked: the round ran to its end
}

// --- The deals
// ---------------------------------------------------------------------------------------------------

TEST_F(TradeRoundTest, WithNoOrdersTheRoundEndsAtOnce)
{
    CollectOrders();
    gTradeMgr->StartDeals();
    EXPECT_EQ(gTradeMgr->fCommodityCursor, kDealsDone);
    EXPECT_FALSE(gTradeMgr->IsRoundOpen());
    EXPECT_EQ(sPosted, 1);
    // A command that comes after the round's end does not end the phase a second time.
    TNextTradeCommand::InitAndPost();
    EXPECT_EQ(sPosted, 1);
}

TEST_F(TradeRoundTest, ADealMovesGoodsAndMoneyFromSellerToBuyer)
{
    TGreatPower& seller = fGame.Power(1);
    TGreatPower& buyer = fGame.Power(2);
    const int32_t sellerMoney = seller.fTreasury;
    const int32_t buyerMoney = buyer.fTreasury;
    gDiplomacyMgr->fEmbassy[2][1] = 1;
    gTradeMgr->ExecuteDeal(2, 1, 6, 250, kSteel, false, false);
    EXPECT_EQ(seller.fTreasury - sellerMoney, 1500);
    EXPECT_EQ(buyer.fTreasury - buyerMoney, -1500);
    EXPECT_EQ(seller.fTraded[kSteel], -6);
    EXPECT_EQ(buyer.fTraded[kSteel], 6);
    EXPECT_EQ(seller.fSalesTotal, 1500);
    EXPECT_EQ(buyer.fPurchasesTotal, -1500);
    EXPECT_EQ(buyer.fFreeMerchantCapacity, 34); // the buyer ships it home
    EXPECT_EQ(seller.fFreeMerchantCapacity, 40);
    EXPECT_EQ(gDiplomacyMgr->GetRelation(2, 1), 101); // the consulate warms the buyer
    // Both deal books hold it: a sale for the seller, a purchase for the buyer.
    ASSERT_EQ(seller.fCommodityOffers[kSteel].size(), 1u);
    EXPECT_EQ(seller.fCommodityOffers[kSteel][0].fKind, 0);
    EXPECT_EQ(seller.fCommodityOffers[kSteel][0].fCountry, 2);
    ASSERT_EQ(buyer.fCommodityOffers[kSteel].size(), 1u);
    EXPECT_EQ(buyer.fCommodityOffers[kSteel][0].fKind, 1);
    EXPECT_EQ(buyer.fCommodityOffers[kSteel][0].fQuantity, 6);
    EXPECT_EQ(buyer.fCommodityOffers[kSteel][0].fValue, 250);
    EXPECT_EQ(sExecuted, (std::vector<ExecutedDeal>{{2, 1, 6, 250, kSteel}}));

    // An answer of 0 moves nothing and notes the offer in the buyer's book; with the flag set the buyer
    // asks for no more of it this round.
    buyer.fTradeBid[kSteel] = -1;
    gTradeMgr->ExecuteDeal(2, 1, 0, 250, kSteel, true, false);
    EXPECT_EQ(seller.fTreasury - sellerMoney, 1500);
    EXPECT_EQ(buyer.fTraded[kSteel], 6);
    EXPECT_EQ(buyer.fCommodityOffers[kSteel].size(), 2u);
    EXPECT_EQ(buyer.fCommodityOffers[kSteel][1].fQuantity, 0);
    EXPECT_EQ(buyer.fTradeBid[kSteel], 0);
    EXPECT_EQ(sExecuted.size(), 1u);
}

TEST_F(TradeRoundTest, APowerShipsToANationInItsOwnShipsAndOnlyAsMuchAsTheyCarry)
{
    TGreatPower& seller = fGame.Power(3);
    seller.fTradeBid[kHardware] = 30;
    seller.fTradeBid[kFurniture] = 30;
    seller.fFreeMerchantCapacity = 8;
    fGame.Minor(14).fOrders[kHardware] = -1;
    fGame.Minor(14).fWantedGood = kHardware;
    fGame.Power(0).fTradeBid[kFurniture] = -1; // the person
    fDesk.fAsk = false;
    CollectOrders();
    const int32_t money = seller.fTreasury;
    const int16_t price = gTradeMgr->GetPrice(kHardware);
    gTradeMgr->StartDeals();
    // The nation took what the ships carry, at once, and asks no more of it.
    EXPECT_EQ(sExecuted.front(), (ExecutedDeal{14, 3, 8, price, kHardware}));
    EXPECT_EQ(fGame.Minor(14).fWantedBought, 8);
    EXPECT_EQ(seller.fTreasury - money, 8 * price);
    EXPECT_EQ(seller.fFreeMerchantCapacity, 0);
    // A power buying from a power is offered the whole order, its own ships carrying it.
    ASSERT_EQ(fDesk.fOffers.size(), 1u);
    EXPECT_EQ(fDesk.fOffers[0], (PutOffer{0, 3, 30, gTradeMgr->GetPrice(kFurniture), kFurniture}));
}

// An offer's cargo space runs out before every nation that bids for it is offered it: the power's deal book
// records, for each nation it could no longer ship to, that the offer found no cargo space; a nation served
// leaves no such record.
TEST_F(TradeRoundTest, AnOfferThatFindsNoCargoSpaceLeftIsRecordedForTheNationsItMissed)
{
    TGreatPower& seller = fGame.Power(3);
    seller.fTradeBid[kHardware] = 30;
    seller.fFreeMerchantCapacity = 8;
    for (const int nation : {14, 15}) {
        fGame.Minor(nation).fOrders[kHardware] = -1;
        fGame.Minor(nation).fWantedGood = kHardware;
    }
    fDesk.fAsk = false;
    CollectOrders();
    seller.ClearCommodityOffers();
    gTradeMgr->StartDeals();
    ASSERT_EQ(sExecuted.size(), 1u) << "one nation took what the ships carry";
    const int served = sExecuted.front().buyer;
    const int missed = served == 14 ? 15 : 14;
    std::vector<CommodityOfferRec> noCargo;
    for (const CommodityOfferRec& r : seller.fCommodityOffers[kHardware])
        if (r.fValue == kDealMarkNoCargo) noCargo.push_back(r);
    ASSERT_EQ(noCargo.size(), 1u);
    EXPECT_EQ(noCargo[0].fKind, 0) << "a sale's record";
    EXPECT_EQ(noCargo[0].fCountry, missed);
    EXPECT_EQ(noCargo[0].fQuantity, 0);
}

// An offer the buyers before the person bought up never comes to the person: the person's deal book records
// that the seller had sold it to others, as for every other offer never put; a computer power's book is left as
// it was.
TEST_F(TradeRoundTest, AnOfferSoldOutBeforeItCameToThePersonIsRecordedForThePerson)
{
    NationOffers(8, kWool, 6);
    fGame.Power(0).fTradeBid[kWool] = -1; // the person
    fGame.Power(2).fTradeBid[kWool] = -1; // another person, offered first
    fGame.Power(2).fHuman = 1;
    fGame.Power(3).fTradeBid[kWool] = -1; // a computer power, offered last
    fGame.Power(3).fHuman = 0;
    gDiplomacyMgr->fRelation[2][8] = 200;
    gDiplomacyMgr->fRelation[3][8] = 0;
    CollectOrders();
    for (const int p : {0, 2, 3}) fGame.Power(p).ClearCommodityOffers();
    gTradeMgr->StartDeals();
    ASSERT_EQ(fDesk.fOffers.size(), 1u);
    ASSERT_EQ(fDesk.fOffers[0].power, 2);
    gTradeMgr->ExecuteDeal(2, 8, 6, gTradeMgr->GetPrice(kWool), kWool, false, false);
    TNextTradeCommand::InitAndPost();
    EXPECT_EQ(fDesk.fOffers.size(), 1u) << "nothing left to put to the person";
    const std::vector<CommodityOfferRec>& records = fGame.Power(0).fCommodityOffers[kWool];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fKind, 1) << "an offer received";
    EXPECT_EQ(records[0].fCountry, 8);
    EXPECT_EQ(records[0].fQuantity, 0);
    EXPECT_EQ(records[0].fValue, kDealMarkSoldOut);
    EXPECT_TRUE(fGame.Power(3).fCommodityOffers[kWool].empty());
}

// The round waits for the person's answer; the answer and one command go on with the next deal.
TEST_F(TradeRoundTest, APersonsOfferPausesTheRoundUntilTheAnswerComes)
{
    NationOffers(8, kWool, 6);
    NationOffers(9, kWool, 4);
    NationOffers(10, kTimber, 5);
    gDiplomacyMgr->fRelation[0][8] = 200; // nation 8's wool comes first
    fGame.Power(0).fTradeBid[kWool] = -1;
    fGame.Power(0).fTradeBid[kTimber] = -1;
    CollectOrders();
    gTradeMgr->StartDeals();
    ASSERT_EQ(fDesk.fOffers.size(), 1u);
    EXPECT_EQ(fDesk.fOffers[0], (PutOffer{0, 8, 6, gTradeMgr->GetPrice(kWool), kWool}));
    EXPECT_TRUE(gTradeMgr->IsWaitingForAnswer());
    EXPECT_EQ(gTradeMgr->WaitingOffer().fSeller, 8);
    EXPECT_EQ(sPosted, 0);

    // The person buys 4 of the 6 and the command goes on: the next deal is the other nation's wool.
    const int32_t money = fGame.Power(0).fTreasury;
    gTradeMgr->ExecuteDeal(0, 8, 4, gTradeMgr->GetPrice(kWool), kWool, false, false);
    EXPECT_EQ(fGame.Power(0).fTreasury - money, -4 * gTradeMgr->GetPrice(kWool));
    EXPECT_EQ(fGame.Minor(8).fSold[kWool], -4);
    TNextTradeCommand::InitAndPost();
    ASSERT_EQ(fDesk.fOffers.size(), 2u);
    EXPECT_EQ(fDesk.fOffers[1].seller, 9);
    EXPECT_EQ(sPosted, 0);

    // Refused; then timber, and the round's end once that one is answered.
    gTradeMgr->ExecuteDeal(0, 9, 0, gTradeMgr->GetPrice(kWool), kWool, false, false);
    TNextTradeCommand::InitAndPost();
    ASSERT_EQ(fDesk.fOffers.size(), 3u);
    EXPECT_EQ(fDesk.fOffers[2].commodity, kTimber);
    EXPECT_EQ(gTradeMgr->fCommodityCursor, kDealsDone); // the last deal was asked already
    EXPECT_EQ(sPosted, 0);
    TNextTradeCommand::InitAndPost();
    EXPECT_EQ(sPosted, 1);
    EXPECT_FALSE(gTradeMgr->IsWaitingForAnswer());
    EXPECT_EQ(fGame.Power(0).fTradeBid[kTimber], 0); // the round's end clears the bids
    EXPECT_EQ(gTradeMgr->fMarket[kWool].fLargestOffer[8], 6);
}

TEST_F(TradeRoundTest, AnAnswerGivenWhileTheOfferIsPutGoesOnWithoutASecondRound)
{
    NationOffers(8, kWool, 6);
    NationOffers(9, kWool, 4);
    fGame.Power(0).fTradeBid[kWool] = -1;
    fDesk.fBuyAtOnce = 2;
    CollectOrders();
    gTradeMgr->StartDeals();
    EXPECT_EQ(fDesk.fOffers.size(), 2u); // each deal offered once
    EXPECT_EQ(sExecuted.size(), 2u);
    EXPECT_EQ(sPosted, 1);
    EXPECT_FALSE(gTradeMgr->IsRoundOpen());
}

TEST_F(TradeRoundTest, RunningAllDealsAsksNobodyToWait)
{
    NationOffers(8, kWool, 6);
    fGame.Power(0).fTradeBid[kWool] = -1;
    fGame.Power(2).fTradeBid[kWool] = -1;
    CollectOrders();
    gTradeMgr->RunAllDeals();
    EXPECT_EQ(fDesk.fOffers.size(), 1u); // put to the person, not waited for
    EXPECT_EQ(sPosted, 0);               // and the phase is not ended
    EXPECT_EQ(fGame.Power(0).fTradeBid[kWool], 0);
    EXPECT_EQ(gTradeMgr->fMarket[kWool].fLargestOffer[8], 6);
    // A computer power without trade decisions of its own takes nothing and notes the offer.
    EXPECT_EQ(fGame.Power(2).fCommodityOffers[kWool].size(), 1u);
    EXPECT_EQ(fGame.Power(2).fCommodityOffers[kWool][0].fQuantity, 0);
}

TEST_F(TradeRoundTest, OnANetworkClientTheHostCarriesOutTheDeals)
{
    static std::vector<std::pair<bool, int>> sent;
    sent.clear();
    gSendTradeDeal = [](bool toHost, int, int, int amount, int32_t, int, bool) {
        sent.push_back({toHost, amount});
    };
    const int32_t money = fGame.Power(1).fTreasury;
    gSimMgr->fNetworkRole = 2;
    gTradeMgr->ExecuteDeal(2, 1, 3, 100, kCoal, false, false);
    EXPECT_EQ(fGame.Power(1).fTreasury, money); // nothing here until the host sends it back
    gTradeMgr->ExecuteDeal(2, 1, 3, 100, kCoal, false, true);
    EXPECT_EQ(fGame.Power(1).fTreasury - money, 300);
    gSimMgr->fNetworkRole = 1;
    gTradeMgr->ExecuteDeal(2, 1, 1, 100, kCoal, false, true);
    EXPECT_EQ(sent, (std::vector<std::pair<bool, int>>{{true, 3}, {false, 1}}));
    // The host's round ends by telling every machine to go on.
    static int proceeds = 0;
    gSendProceed = [] { ++proceeds; };
    CollectOrders();
    gTradeMgr->StartDeals();
    EXPECT_EQ(proceeds, 1);
    EXPECT_EQ(sPosted, 0);
    gSendProceed = nullptr;
    gSendTradeDeal = nullptr;
    gSimMgr->fNetworkRole = 0;
}

// --- The round in the trade phase
// ------------------------------------------------------------------------------

// What nations pay for land the powers bought stays in the round's figures: the powers clear theirs first.
TEST_F(TradeRoundTest, GoldFromBoughtLandCountsInTheRoundsMinorTrade)
{
    auto savedOutput = gGetResourceOutput;
    gGetResourceOutput = [](int, int) { return 4; };
    TileRec& gold = gMapMgr->fTiles[size_t(MakeTileIndex(20, 2 + 2 * 16))];
    gold.fResource[0] = kGold;
    gold.fLandBuyer = 1;
    gDiplomacyMgr->fRelation[16][1] = 255;
    gSimMgr->DoTradeRound();
    EXPECT_EQ(fGame.Power(1).GetMinorTradeFor(kGold), 800);
    EXPECT_EQ(fGame.Power(1).GetMinorTradeSum(), 800);
    EXPECT_EQ(sPosted, 1);
    gGetResourceOutput = savedOutput;
}

TEST_F(TradeRoundTest, TheTradePhaseMovesPricesBeforeAnyDeal)
{
    // Every nation wants clothing this round and power 1 sells it: the price rises before the deals.
    gMinorRandom = [] { return 10; };
    for (TMinor* nation : gMinors) nation->fWantedGood = 14;
    TGreatPower& seller = fGame.Power(1);
    seller.fCity->fShipCounts[2] = 10; // 40 of cargo
    seller.fStandingBid[kClothing] = 20;
    seller.fCity->fStocks[kClothing] = 20;
    gSimMgr->DoTradeRound();
    const int16_t price = gTradeMgr->GetPrice(kClothing);
    EXPECT_GT(price, 900);
    ASSERT_FALSE(sExecuted.empty());
    int sold = 0;
    for (const ExecutedDeal& d : sExecuted) {
        EXPECT_EQ(d.price, price);
        EXPECT_EQ(d.seller, 1);
        EXPECT_TRUE(IsMinorId(d.buyer));
        sold += d.amount;
    }
    EXPECT_EQ(sold, 20);
    EXPECT_EQ(seller.fTraded[kClothing], -20);
    EXPECT_EQ(sPosted, 1);
}

} // namespace
