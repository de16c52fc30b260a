// Great powers' trade orders: the round's orders from the standing bids, merchant capacity, the
// record of deals, the capacity kept for the foreign minister's purchases, offers and suppliers.
#include <gtest/gtest.h>

#include "platform/RunTimeRandom.h"
#include "tests/world/DiplomacyTestSupport.h"
#include "world/countries/Ministers.h"

using diptest::DipWorld;

namespace {

TEST(TradeOrders, TheRoundStartsFromTheStandingBids)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fStocks.fill(0);
    p->SetStock(kCoal, 12);
    p->SetStock(kIron, 40);
    p->fStandingBid[kCoal] = 30; // more than the stock
    p->fStandingBid[kIron] = 25;
    p->fStandingBid[kSteel] = -1; // a buy bid
    p->fStandingBid[kFabric] = -1;
    p->fSalesTotal = 77;
    p->fPurchasesTotal = -5;
    p->fMinorTrade[3][4] = 9;
    p->StartTradeRound();
    EXPECT_EQ(p->fTradeBid[kCoal], 12);
    EXPECT_EQ(p->fTradeBid[kIron], 25);
    EXPECT_EQ(p->fTradeBid[kSteel], -1);
    EXPECT_EQ(p->fBuyBidCount, 2);
    EXPECT_EQ(p->fSalesTotal, 0);
    EXPECT_EQ(p->fPurchasesTotal, 0);
    EXPECT_EQ(p->fMinorTrade[3][4], 0);
}

// Refreshing the orders in the middle of a round starts the minor-nation figures afresh but keeps
// the capacity and the round's totals.
TEST(TradeOrders, RefreshingTheBidsClearsTheMinorTradeOnly)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fStocks.fill(0);
    p->SetStock(kCoal, 5);
    p->fStandingBid[kCoal] = 9;
    p->fMerchantCapacity = 33;
    p->fFreeMerchantCapacity = 20;
    p->fSalesTotal = 77;
    p->fPurchasesTotal = -5;
    p->fMinorTrade[3][4] = 9;
    p->fMinorTrade[15][22] = -40;
    p->RefreshTradeBids();
    EXPECT_EQ(p->fTradeBid[kCoal], 5);
    EXPECT_EQ(p->GetMinorTradeSum(), 0);
    EXPECT_EQ(p->fSalesTotal, 77);
    EXPECT_EQ(p->fPurchasesTotal, -5);
    EXPECT_EQ(p->fMerchantCapacity, 33);
    EXPECT_EQ(p->fFreeMerchantCapacity, 20);
}

TEST(TradeOrders, MerchantCapacityIsTheFleetsCargo)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    // Merchant classes carry 2, 4, 8, 4 and 16; warships nothing.
    const std::pair<int, int> fleet[] = {{1, 3}, {2, 2}, {5, 1}, {6, 4}, {10, 2}, {4, 7}, {9, 5}};
    p->fCity->fShipCounts.fill(0);
    for (const auto& [shipClass, count] : fleet) p->fCity->fShipCounts[size_t(shipClass)] = int16_t(count);
    p->ComputeMerchantCapacity();
    EXPECT_EQ(p->fMerchantCapacity, 3 * 2 + 2 * 4 + 1 * 8 + 4 * 4 + 2 * 16);
    EXPECT_EQ(p->fFreeMerchantCapacity, p->fMerchantCapacity);
}

TEST(TradeOrders, ABidIsCappedByTheMerchantCapacity)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fMerchantCapacity = 40;
    p->SetTradeBid(kCoal, 500);
    EXPECT_EQ(p->fTradeBid[kCoal], 40);
    p->SetTradeBid(kIron, -1);
    EXPECT_EQ(p->fTradeBid[kIron], -1);
    p->SetTradeBid(-10, 5); // no commodity: nothing changes
    p->KeepTradeBids();
    EXPECT_EQ(p->fStandingBid[kCoal], 40);
    p->ClearTradeBid(kCoal);
    EXPECT_EQ(p->fTradeBid[kCoal], 0);
    p->ClearTradeBids();
    EXPECT_EQ(p->fTradeBid[kIron], 0);
    EXPECT_EQ(p->fStandingBid[kIron], -1);
}

TEST(TradeOrders, DealsAreRecordedAndPaid)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fTreasury = 1000;
    p->fFreeMerchantCapacity = 10;
    p->fTradeBid[kClothing] = 5;
    p->RecordTrade(kClothing, -5, 300); // a sale of finished goods
    EXPECT_EQ(p->fSalesTotal, 1500);
    EXPECT_EQ(p->fTreasury, 2500);
    EXPECT_EQ(p->fFinishedGoodsSold, 5);
    EXPECT_EQ(p->fTraded[kClothing], -5);
    EXPECT_EQ(p->GetOfferedRemaining(kClothing), 0);
    EXPECT_TRUE(p->AreFinishedGoodsSold());
    p->RecordTrade(kCoal, 3, 100); // a purchase uses cargo
    EXPECT_EQ(p->fPurchasesTotal, -300);
    EXPECT_EQ(p->fTreasury, 2200);
    EXPECT_EQ(p->fFreeMerchantCapacity, 7);
    p->RecordTrade(kFabric, -2, 50); // not a finished good
    EXPECT_EQ(p->fFinishedGoodsSold, 5);
    EXPECT_EQ(p->GetNetIncome(), 1600 - 300);
}

TEST(TradeOrders, FinishedGoodsSoldOnlyWhenEveryOrderIsCovered)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    EXPECT_TRUE(p->AreFinishedGoodsSold()); // nothing offered
    p->fTradeBid[kHardware] = 4;
    p->fTraded[kHardware] = -3;
    EXPECT_FALSE(p->AreFinishedGoodsSold());
    p->fTraded[kHardware] = -4;
    EXPECT_TRUE(p->AreFinishedGoodsSold());
}

struct CapacityCase {
    bool coal, iron, horses;
    int offered; // commodity on offer in the market, -1 none
    int commodity;
    int expected;
};

TEST(TradeOrders, CapacityKeptForTheMinistersPurchases)
{
    const CapacityCase cases[] = {
        {false, true, false, kIron, kClothing, 8}, // dealt before iron
        {false, true, false, kIron, kIron, 10},
        {false, true, false, kIron, kOil, 10},   // dealt after iron
        {false, true, false, -1, kClothing, 10}, // iron not on offer
        {false, false, true, kHorses, kSteel, 8},
        {false, false, true, kHorses, kHorses, 10},
        {true, false, false, kCoal, kCannedFood, 8},
        {true, false, false, kCoal, kCoal, 10},
        {true, true, false, kCoal, kCoal, 9}, // iron wanted but not on offer
        {true, false, false, kCoal, kIron, 10},
        {false, false, false, kCoal, kClothing, 10},
    };
    for (const CapacityCase& c : cases) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        ASSERT_NE(p->fForeignMinister, nullptr);
        p->fForeignMinister->fBuyCoal = c.coal;
        p->fForeignMinister->fBuyIron = c.iron;
        p->fForeignMinister->fBuyHorses = c.horses;
        if (c.offered >= 0) world.fTrade.fMarket[size_t(c.offered)].fTotalOffered = 5;
        p->fFreeMerchantCapacity = 10;
        EXPECT_EQ(p->GetFreeCapacityFor(c.commodity), c.expected) << c.offered << " " << c.commodity;
    }
}

TEST(TradeOrders, TheCapacityKeptNeverGoesBelowZero)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fForeignMinister->fBuyIron = 1;
    world.fTrade.fMarket[kIron].fTotalOffered = 1;
    p->fFreeMerchantCapacity = 1;
    EXPECT_EQ(p->GetFreeCapacityFor(kClothing), 0);
}

TEST(TradeOrders, SettlingReturnsUnsoldGoodsAndCountsIdleTurns)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fStocks.fill(0);
    p->fTradeBid[kCoal] = 6;     // offered, unsold
    p->fStandingBid[kIron] = -1; // a standing bid keeps the commodity busy
    p->fTradeBid[kIron] = -1;
    p->fIdleTurns[kCoal] = 3;
    p->fIdleTurns[kIron] = 3;
    p->fIdleTurns[kFuel] = 3;
    p->SettleTradeBids();
    EXPECT_EQ(p->GetStock(kCoal), 6);
    EXPECT_EQ(p->fIdleTurns[kCoal], 0);
    EXPECT_EQ(p->fIdleTurns[kIron], 0);
    EXPECT_EQ(p->fIdleTurns[kFuel], 4);
    EXPECT_EQ(p->fTradeBid[kCoal], 0);
    EXPECT_EQ(p->GetStock(kIron), 0); // a buy bid of -1 cannot take a stock below zero
}

// The round's deals move their goods when the bids are settled, after the raids: the buyer gets what
// reached it, the seller loses what it sold, and the next round counts its sales afresh.
TEST(TradeOrders, SettlingMovesTheGoodsOfTheRoundsDeals)
{
    DipWorld world;
    TGreatPower* seller = world.MakePower(0);
    TGreatPower* buyer = world.MakePower(1);
    seller->fCity->fStocks.fill(0);
    buyer->fCity->fStocks.fill(0);
    seller->SetStock(kSteel, 10);
    seller->fTradeBid[kSteel] = 10;
    seller->RecordTrade(kSteel, -4, 100);
    buyer->RecordTrade(kSteel, 4, 100);
    EXPECT_EQ(seller->GetOfferedRemaining(kSteel), 6);
    buyer->AddTradeQuantity(kSteel, -1); // a raider took one unit of the cargo
    seller->ClearTradeBids();            // the round's end
    buyer->ClearTradeBids();
    seller->SettleTradeBids();
    buyer->SettleTradeBids();
    EXPECT_EQ(seller->GetStock(kSteel), 6);
    EXPECT_EQ(buyer->GetStock(kSteel), 3);
    EXPECT_EQ(seller->fTraded[kSteel], 0);
    EXPECT_EQ(buyer->fTraded[kSteel], 0);
    seller->fTradeBid[kSteel] = 6;
    EXPECT_EQ(seller->GetOfferedRemaining(kSteel), 6) << "last round's sales are not counted again";
}

TEST(TradeOrders, MinorTradeIsPaidAndSummed)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fTreasury = 0;
    p->RecordMinorTrade(300, kCoal, 7);
    p->RecordMinorTrade(200, kCoal, 22);
    p->RecordMinorTrade(50, kIron, 8);
    p->RecordMinorTrade(999, kIron, 3); // not a minor nation: refused
    EXPECT_EQ(p->fTreasury, 550);
    EXPECT_EQ(p->GetMinorTradeFor(kCoal), 500);
    EXPECT_EQ(p->GetMinorTradeSum(), 550);
    EXPECT_EQ(p->fMinorTradeTotal, 550);
}

TEST(TradeOrders, OffersAreKeptAnsweredAndCleared)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fFreeMerchantCapacity = 5;
    p->fTradeBid[kSteel] = -1;
    // No player can be asked headless: the offer is recorded as not asked.
    EXPECT_FALSE(p->HandleTradeOffer(3, 4, 120, kSteel));
    p->AddCommodityOffer(0, 9, 4, kSteel, 480);
    EXPECT_EQ(p->GetCommodityOfferCount(kSteel), 2);
    int16_t kind = 0, quantity = 0, country = 0;
    int32_t value = 0;
    ASSERT_TRUE(p->GetCommodityOffer(kSteel, 1, kind, quantity, country, value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(country, 3);
    EXPECT_EQ(p->fCommodityOffers[kSteel][0].fFlag, 1);
    EXPECT_EQ(p->fCommodityOffers[kSteel][1].fFlag, 1); // from a minor nation
    EXPECT_FALSE(p->GetCommodityOffer(kSteel, 3, kind, quantity, country, value));
    EXPECT_FALSE(p->GetCommodityOffer(kSteel, 0, kind, quantity, country, value));
    EXPECT_TRUE(p->HasUnansweredOffer(kSteel)); // the not-asked record has quantity 0
    p->AnswerCommodityOffer(kSteel, 9, 77);
    EXPECT_EQ(p->fCommodityOffers[kSteel][1].fValue, 77);
    EXPECT_EQ(p->fCommodityOffers[kSteel][1].fQuantity, 0);
    p->ClearCommodityOffers();
    EXPECT_EQ(p->GetCommodityOfferCount(kSteel), 0);
    EXPECT_EQ(p->GetCommodityOfferCount(99), 0);
}

class AskingPrompts : public diptest::TScriptedPrompts {
public:
    int fPut = 0;
    bool PutTradeOffer(int, int, int, int, int) override { return ++fPut > 0; }
};

TEST(TradeOrders, AnOfferIsPutToThePlayerOnlyForABuyBidWithCargoLeft)
{
    DipWorld world;
    AskingPrompts prompts;
    InstallWorldPromptHooks(&prompts);
    TGreatPower* p = world.MakePower(0);
    p->fFreeMerchantCapacity = 5;
    p->fTradeBid[kSteel] = -1;
    EXPECT_TRUE(p->HandleTradeOffer(3, 4, 120, kSteel));
    EXPECT_FALSE(p->HandleTradeOffer(3, 4, 120, kCoal)); // no bid
    p->fFreeMerchantCapacity = 0;
    EXPECT_FALSE(p->HandleTradeOffer(3, 4, 120, kSteel));
    EXPECT_EQ(prompts.fPut, 1);
    EXPECT_EQ(p->GetCommodityOfferCount(kSteel), 1);
    EXPECT_EQ(p->GetCommodityOfferCount(kCoal), 1);
    InstallWorldPromptHooks(&world.fPrompts);
}

// A computer power's foreign minister answers an offer at once, buying through the market; without
// trade decisions of its own it takes nothing and the offer is noted.
class BuyingMinister : public TForeignMinister {
public:
    bool AnswerTradeOffer(TGreatPower& power, int seller, int quantity, int price, int commodity) override
    {
        gTradeMgr->ExecuteDeal(power.fID, seller, quantity / 2, price, commodity, true, false);
        return true;
    }
};

TEST(TradeOrders, AComputerPowersMinisterAnswersAtOnce)
{
    DipWorld world;
    AskingPrompts prompts;
    InstallWorldPromptHooks(&prompts);
    TGreatPower* seller = world.MakePower(3, false);
    TGreatPower* p = world.MakePower(1, false);
    for (TGreatPower* power : {seller, p}) power->fFreeMerchantCapacity = 20;
    p->fTradeBid[kSteel] = -1;
    // The plain minister has no trade decisions of its own: nothing taken, the offer noted.
    EXPECT_FALSE(p->HandleTradeOffer(3, 4, 120, kSteel));
    ASSERT_EQ(p->GetCommodityOfferCount(kSteel), 1);
    EXPECT_EQ(p->fCommodityOffers[kSteel][0].fQuantity, 0);
    TObject::Free(p->fForeignMinister);
    p->fForeignMinister = new BuyingMinister;
    const int32_t money = p->fTreasury;
    EXPECT_FALSE(p->HandleTradeOffer(3, 4, 120, kSteel)); // answered: the round goes on
    EXPECT_EQ(p->fTreasury - money, -240);
    EXPECT_EQ(p->fTraded[kSteel], 2);
    EXPECT_EQ(p->fTradeBid[kSteel], 0); // it asks for no more this round
    EXPECT_EQ(p->GetCommodityOfferCount(kSteel), 2);
    EXPECT_EQ(prompts.fPut, 0); // nobody was asked
    InstallWorldPromptHooks(&world.fPrompts);
}

TEST(TradeOrders, EasiestGamesStartWithBuyBidsForFoodAndFibres)
{
    DipWorld world;
    world.fSim.fDifficulty = 0;
    TGreatPower* p = world.MakePower(0);
    p->fMerchantCapacity = 10;
    world.fSim.fRunningPhase = 5;
    p->PlaceTradeOrders();
    EXPECT_EQ(p->fStandingBid[kCannedFood], 0);
    world.fSim.fRunningPhase = kPhKickOff;
    p->PlaceTradeOrders();
    for (int c : {int(kCannedFood), int(kCotton), int(kWool), int(kTimber)}) {
        EXPECT_EQ(p->fTradeBid[size_t(c)], -1) << c;
        EXPECT_EQ(p->fStandingBid[size_t(c)], -1) << c;
    }
}

// The trade wishes the newspaper was told of (other events of the tests' diplomacy also reach it).
std::vector<NewsEventRec> TradeWishes(const DipWorld& world)
{
    std::vector<NewsEventRec> wishes;
    for (const NewsEventRec& e : world.fNews.fEvents)
        if (e.fKind == kNewsTradeWish) wishes.push_back(e);
    return wishes;
}

TEST(Suppliers, BuyBidsNameTheBestRelatedComputerPower)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0, true);
    world.MakePower(1, false);
    world.MakePower(2, false);
    world.MakePower(3, true);
    world.fDiplomacy.SetRelation(0, 1, 120);
    world.fDiplomacy.SetRelation(0, 2, 140);
    world.fDiplomacy.SetRelation(0, 3, 200); // played by a person: never named
    p->fTradeBid[kSteel] = -1;
    p->fTradeBid[kFabric] = -1;
    p->AnnounceSuppliers();
    ASSERT_EQ(TradeWishes(world).size(), 2u);
    EXPECT_EQ(TradeWishes(world)[0], (NewsEventRec{kNewsTradeWish, 2, 1 << 0, kFabric}));
    EXPECT_EQ(TradeWishes(world)[1], (NewsEventRec{kNewsTradeWish, 2, 1 << 0, kSteel}));
}

TEST(Suppliers, TheSearchForAHorseSupplierEndsWhenNoPowerCanSupply)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0, true);
    world.MakePower(4, false);
    world.fDiplomacy.SetTreatyState(0, 4, kTreatyWar, 0); // the only other power is an enemy
    p->fTradeBid[kHorses] = -1;
    p->AnnounceSuppliers();
    EXPECT_TRUE(TradeWishes(world).empty());
    world.fDiplomacy.SetTreatyState(0, 4, kTreatyNormal, 0);
    p->AnnounceSuppliers();
    ASSERT_EQ(TradeWishes(world).size(), 1u);
    EXPECT_EQ(TradeWishes(world)[0], (NewsEventRec{kNewsTradeWish, 4, 1 << 0, kHorses}));
}

TEST(Suppliers, AHorseSupplierIsDrawnFromTheRunTimeGenerator)
{
    // The same seed names the same supplier.
    int named[2] = {-1, -1};
    for (int run = 0; run < 2; ++run) {
        DipWorld world;
        RunTimeSrand(1234);
        TGreatPower* p = world.MakePower(0, true);
        for (int id = 1; id < 7; ++id) world.MakePower(id, false);
        p->fTradeBid[kHorses] = -1;
        p->AnnounceSuppliers();
        ASSERT_EQ(TradeWishes(world).size(), 1u);
        named[run] = TradeWishes(world)[0].fCountry;
    }
    EXPECT_EQ(named[0], named[1]);
    EXPECT_NE(named[0], 0);
}

} // namespace
