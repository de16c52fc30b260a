// The world market's commodity records: the starting prices, the tallies of the countries' orders, the
// price rule (market prices, their floors and ceiling, the prices derived from other goods), and the
// saved form with its older layout and the damage it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"

namespace {

using gametest::TGame;

// Indexed by commodity code and written out as numbers, so a change to a base price in the market
// must be made here too.
constexpr int16_t kTableBase[kNumTradedCommodities] = {100, 100, 100, 100, 100, 300, 100, 100, 300,
                                                       300, 300, 300, 300, 900, 900, 900, 900};

std::vector<uint8_t> WriteBytes(const TTradeMgr& market)
{
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 0);
    market.Write(out);
    // Cuts the buffer to the stream's position, so that its size and any comparison cover exactly
    // what the market wrote.
    bytes.resize(size_t(out.GetPosition()));
    return bytes;
}

// Reads the bytes as a file of the version; false when the stream failed or bytes were left over.
bool ReadBytes(TTradeMgr& market, std::vector<uint8_t> bytes, int32_t version)
{
    // The version holds for the life of the scope, so it must be in place before Read, which takes
    // its layout from it.
    TReadVersionScope scope(version);
    const size_t size = bytes.size();
    // The size is taken first, then one stray byte is added. A read that runs one byte too far
    // finds that byte instead of the stream's end, and the position check in the last line catches
    // it.
    bytes.resize(size + 1, 0xEE);
    THandleStream in;
    in.Init(&bytes, 0);
    market.Read(in);
    return !in.Failed() && in.GetPosition() == int32_t(size);
}

// A market with something in every field: moved prices, tallies, orders and deals.
void FillMarket(TTradeMgr& market)
{
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        CommodityMarketRec& r = market.fMarket[size_t(c)];
        // The two prices move by different steps, so swapping them in the saved form would show.
        // For commodity 16, with a base of 900, the previous price is 916 and the price 948.
        r.fPreviousPrice = int16_t(r.fBasePrice + c);
        r.fPrice = int16_t(r.fBasePrice + 3 * c);
        // Both counts stay under the number of countries, which the reader demands. Commodity 7
        // gets 2 bidders and 1 offerer.
        r.fBidderCount = int16_t(c % 5);
        r.fOffererCount = int16_t(c % 3);
        r.fSupplyWeight = 1.1 * c;
        r.fTotalOffered = int16_t(7 * c);
        for (int country = 0; country < kNumCountries; ++country) {
            // Orders run from -11 for country 0 to 11 for country 22, so the saved arrays carry
            // both signs.
            r.fOrders[size_t(country)] = int16_t(country - 11);
            // Values above 255 need both bytes, so reading the arrays in the wrong byte order
            // gives other numbers.
            r.fOfferedThisRound[size_t(country)] = int16_t(300 + country);
            r.fLargestOffer[size_t(country)] = int16_t(-1000 - country);
        }
        // Amount and relation both rise with the buyer, so no two deals have equal terms. The list
        // puts buyer 2's deal first, which the damage cases further down rely on.
        for (int k = 0; k < 3; ++k) {
            DealRec deal;
            deal.fBuyer = int16_t(k);
            deal.fSeller = int16_t(kFirstMinor + k);
            deal.fAmountOffered = int16_t(5 + k);
            deal.fRelation = int16_t(100 + 10 * k);
            deal.fPrice = 40000 + c; // a subsidy can take a price past 16 bits
            deal.fCommodity = int16_t(c);
            market.fDeals[size_t(c)]->Insert(deal);
        }
    }
}

// --- The starting state ------------------------------------------------------------------------------------

TEST(Market, AFreshMarketStandsAtItsBasePrices)
{
    const TTradeMgr market;
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(market.GetPrice(c), kTableBase[c]);
        EXPECT_EQ(market.GetBasePrice(c), kTableBase[c]);
        EXPECT_EQ(market.fMarket[size_t(c)].fPreviousPrice, kTableBase[c]);
        EXPECT_EQ(MarketBasePrice(c), kTableBase[c]);
        EXPECT_EQ(market.GetDealList(c)->GetCount(), 0);
        EXPECT_EQ(market.GetDealList(c)->GetElementSize(), kDealRecSize);
    }
    EXPECT_EQ(market.AveragePriceChange(), 0);
    // Gems and gold have fixed prices whatever the records hold; other codes have none.
    EXPECT_EQ(market.GetPrice(kGems), 500);
    EXPECT_EQ(market.GetPrice(kGold), 200);
    EXPECT_EQ(market.GetPrice(kGrain), 0);
    EXPECT_EQ(market.GetPrice(-1), 0);
    EXPECT_TRUE(IsFinishedGood(kClothing) && IsFinishedGood(kArms));
    EXPECT_FALSE(IsFinishedGood(kFuel) || IsFinishedGood(kGrain));
}

// Checks the market that the game itself builds through the simulation manager, rather than one
// constructed by the test.
TEST(Market, AGameStartsWithAMarketAtItsBasePrices)
{
    gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
    gSimMgr = new TSimMgr;
    gSimMgr->ResetGameFields();
    gSimMgr->CreateWorldManagers(true);
    ASSERT_NE(gTradeMgr, nullptr);
    for (int c = 0; c < kNumTradedCommodities; ++c) EXPECT_EQ(gTradeMgr->GetPrice(c), kTableBase[c]) << c;
    gSimMgr->DestroyWorld();
    // The hook is a global and outlives the test, so it is cleared to keep the small map maker out
    // of later tests.
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// --- The price rule
// ------------------------------------------------------------------------------------------

struct PriceCase {
    int commodity;
    int16_t price;
    // Bidders and weight are put straight into the record, so these cases test the price step
    // apart from the tallies that normally fill them.
    int16_t bidders;
    double weight;
    int16_t expected;
    const char* why;
};

TEST(Market, PricesFollowBidsAndSupplyWithinTheirFloorAndCeiling)
{
    // The expected prices fit a move of one percent for each point of bidders minus weight.
    // Clothing at 900 with one bidder gains 9 and reaches 909; cotton at 300 with weight 6 loses
    // 18 and reaches 282; wool at 120 with 3 - 1 = 2 gains 2.4, kept as 2, and reaches 122. The
    // floor is a tenth of the base price, not of the current one.
    const PriceCase cases[] = {
        {kCotton, 100, 0, 0.0, 100, "no bids and no offers keep the price"},
        {kCotton, 100, 1, 0.0, 101, "one bidder, no supply"},
        {kClothing, 900, 1, 0.0, 909, "one bidder moves a dear good by the percent"},
        {kCotton, 100, 0, 6.0, 94, "three powers offering ten units each"},
        {kCotton, 300, 0, 6.0, 282, "the larger fall of the two"},
        {kWool, 120, 3, 1.0, 122, "more bidders than supply"},
        {kCotton, 100, 0, 500.0, 10, "heavy supply stops at a tenth of the base price"},
        {kHorses, 300, 0, 500.0, 30, "horses stop at 30"},
        {kClothing, 900, 0, 500.0, 90, "clothing stops at 90"},
        {kFurniture, 31990, 23, 0.0, 32000, "no price passes 32000"},
        {kCannedFood, 100, 0, 1.0, 99, "food follows the market"},
    };
    for (const PriceCase& c : cases) {
        // A new market per case, so no price or tally carries over from the case before.
        TTradeMgr market;
        CommodityMarketRec& r = market.fMarket[size_t(c.commodity)];
        r.fPrice = c.price;
        r.fBidderCount = c.bidders;
        r.fSupplyWeight = c.weight;
        market.UpdatePrice(c.commodity);
        EXPECT_EQ(market.GetPrice(c.commodity), c.expected) << c.why;
        // The update must save the old price before overwriting it, since the average change is
        // measured from it.
        EXPECT_EQ(r.fPreviousPrice, c.price) << c.why;
    }
}

TEST(Market, GoodsMadeFromOthersTakeTheirPriceFromTheirInputs)
{
    // Commodities left unset here stand at their base price. That matters for steel, which starts
    // at 300 and feeds the price of arms.
    TTradeMgr market;
    market.SetPrice(kCotton, 100);
    market.SetPrice(kWool, 200);
    market.SetPrice(kTimber, 100);
    market.SetPrice(kCoal, 80);
    market.SetPrice(kIron, 120);
    market.SetPrice(kOil, 70);
    market.SetPrice(kClothing, 900);
    market.SetPrice(kFurniture, 900);
    market.SetPrice(kHardware, 600);
    // Bids and offers for the made goods change nothing of their prices.
    for (int c : {kFabric, kLumber, kPaper, kSteel, kFuel, kArms}) {
        // Left in force, 23 bidders against a weight of 3 would push these prices up by a fifth.
        market.fMarket[size_t(c)].fBidderCount = 23;
        market.fMarket[size_t(c)].fSupplyWeight = 3.0;
    }
    // One bidder for clothing: its new price (909) comes after fabric's, which takes the old one.
    market.fMarket[kClothing].fBidderCount = 1;
    market.UpdateAllPrices();
    EXPECT_EQ(market.GetPrice(kClothing), 909);
    // Gives (450 + 300) / 2 = 375. Had clothing been updated first, 909 / 3 = 303 would make it
    // 376, so the assertion pins the order of the updates.
    EXPECT_EQ(market.GetPrice(kFabric), (3 * 150 + 900 / 3) / 2);
    EXPECT_EQ(market.GetPrice(kLumber), (3 * 100 + 900 / 3) / 2);
    EXPECT_EQ(market.GetPrice(kPaper), 300);
    EXPECT_EQ(market.GetPrice(kSteel), (3 * 100 + 600 / 3) / 2);
    EXPECT_EQ(market.GetPrice(kFuel), 210);
    // Gives (600 + 750) / 2 = 675. With steel's old price of 300 it would be 750, so steel has to
    // be updated before arms.
    EXPECT_EQ(market.GetPrice(kArms), (600 + 3 * 250) / 2); // the new steel price
    // Changes count from the price before the update, not from the base price, and the goods that
    // stood still count in the divisor. The sum is 9 + 75 - 50 - 90 - 225 = -281, and integer
    // division by 17 drops the fraction towards zero, giving -16.
    EXPECT_EQ(market.AveragePriceChange(),
              (9 + (375 - 300) + (300 - 300) + (300 - 300) + (250 - 300) + (210 - 300) + (675 - 900)) / 17);
    // Paper is three times timber up to the ceiling, and a made good has no floor.
    market.SetPrice(kTimber, 20000);
    market.UpdatePrice(kPaper);
    EXPECT_EQ(market.GetPrice(kPaper), 32000);
    // Fuel's base price is 300, so a floor of a tenth would have stopped it at 30 instead of 3.
    market.SetPrice(kOil, 1);
    market.UpdatePrice(kFuel);
    EXPECT_EQ(market.GetPrice(kFuel), 3);
}

TEST(Market, RaisingToAPowerMultipliesOneByXNTimes)
{
    // With an exponent of zero or less nothing is multiplied, so the result is exactly one and can
    // be compared without a tolerance.
    EXPECT_EQ(TTradeMgr::RaiseToPower(1.1, 0), 1.0);
    EXPECT_EQ(TTradeMgr::RaiseToPower(1.1, -3), 1.0);
    EXPECT_DOUBLE_EQ(TTradeMgr::RaiseToPower(1.09, 4), 1.09 * 1.09 * 1.09 * 1.09);
}

// --- The tallies
// ---------------------------------------------------------------------------------------------

struct PowerOfferCase {
    int16_t units;
    double weight;
};

TEST(MarketTally, APowersOfferWeighsByItsSizeUpToTwo)
{
    // The weight is the factor raised to units minus one, held at 2.0. At 1.1, five units give
    // 1.1^4 = 1.4641, while ten would give 1.1^9, about 2.36, and are cut to 2. The cap limits the
    // weight alone: the total offered still counts all 300 units.
    const PowerOfferCase cases[] = {{1, 1.0},  {2, 1.1},  {5, 1.1 * 1.1 * 1.1 * 1.1},
                                    {10, 2.0}, {24, 2.0}, {300, 2.0}};
    for (const PowerOfferCase& c : cases) {
        TGame game;
        // A positive entry is an offer of that many units; a negative one is a bid.
        game.Power(3).fTradeBid[kCoal] = c.units;
        gTradeMgr->TallyGreatPowers();
        const CommodityMarketRec& r = gTradeMgr->fMarket[kCoal];
        EXPECT_NEAR(r.fSupplyWeight, c.weight, 1e-12) << c.units;
        EXPECT_EQ(r.fOffererCount, 1);
        EXPECT_EQ(r.fTotalOffered, c.units);
        EXPECT_TRUE(gTradeMgr->IsOfferer(kCoal, 3));
    }
}

TEST(MarketTally, ThreePowersOfferingTenUnitsBringCottonDownToNinetyFour)
{
    TGame game;
    // Ten units reach the cap of 2.0, so three powers make the weight of 6 that the price cases
    // above use directly.
    for (int p : {1, 2, 3}) game.Power(p).fTradeBid[kCotton] = 10;
    game.Power(5).fTradeBid[kSteel] = -1;
    gTradeMgr->TallyGreatPowers();
    EXPECT_DOUBLE_EQ(gTradeMgr->GetSupplyWeight(kCotton), 6.0);
    EXPECT_EQ(gTradeMgr->GetOffererCount(kCotton), 3);
    EXPECT_EQ(gTradeMgr->GetTotalOffered(kCotton), 30);
    EXPECT_EQ(gTradeMgr->GetBidderCount(kSteel), 1);
    EXPECT_TRUE(gTradeMgr->IsBidder(kSteel, 5));
    EXPECT_FALSE(gTradeMgr->IsBidder(kSteel, 4));
    // The tally must come first, because the price update reads the counts and weights it leaves
    // in the records.
    gTradeMgr->UpdateAllPrices();
    EXPECT_EQ(gTradeMgr->GetPrice(kCotton), 94);
}

TEST(MarketTally, LaterDecadesWeighLargeOffersLess)
{
    TGame game;
    // Four turns make a year, so turn 180 is year 45.
    gSimMgr->fTurn = 4 * 45; // 1860: the powers' factor is 1.03
    game.Power(2).fTradeBid[kWool] = 5;
    TMinor& nation = game.Minor(9);
    nation.fOrders[kCannedFood] = 5;
    gTradeMgr->TallyGreatPowers();
    // The nations' tally adds to the powers' one without clearing it: the wool weight checked
    // below is still there afterwards.
    gTradeMgr->TallyMinors();
    // Five units raise the factor to the fourth power: about 1.126 for the power and 1.262 for the
    // nation, whose factor is higher in the same year.
    EXPECT_NEAR(gTradeMgr->GetSupplyWeight(kWool), std::pow(1.03, 4), 1e-12);
    EXPECT_NEAR(gTradeMgr->GetSupplyWeight(kCannedFood), std::pow(1.06, 4), 1e-12);
}

TEST(MarketTally, ANationsFoodWeighsWhateverThePriceAndItsStock)
{
    TGame game;
    gSimMgr->fTurn = 60; // year 15: the nations' factor is 1.09
    TMinor& nation = game.Minor(9);
    nation.fOrders[kCannedFood] = 5;
    // With no stock and a price of 10, a raw material would be cut to nothing offered and nothing
    // weighed. Food skips both limits, so all 5 units count.
    nation.fStock[kCannedFood] = 0;
    gTradeMgr->SetPrice(kCannedFood, 10);
    gTradeMgr->TallyMinors();
    // This is 1.09^4, from five units in year 15.
    EXPECT_NEAR(gTradeMgr->GetSupplyWeight(kCannedFood), 1.41158161, 1e-8);
    EXPECT_EQ(gTradeMgr->GetTotalOffered(kCannedFood), 5);
    EXPECT_EQ(gTradeMgr->fMarket[kCannedFood].fOrders[9], 5);
}

TEST(MarketTally, ANationSellingBelowItsPriceCountsButWeighsNothing)
{
    struct Case {
        int16_t price;
        double weight;
    };
    // Nation 7 asks 195 for its resources.
    for (const Case c : {Case{200, std::pow(1.1, 19)}, Case{195, std::pow(1.1, 19)}, Case{194, 0.0}}) {
        TGame game;
        TMinor& nation = game.Minor(7);
        nation.fOrders[kIron] = 20;
        // Stock equals the order, so the stock limit does not interfere and price alone decides
        // the outcome.
        nation.fStock[kIron] = 20;
        gTradeMgr->SetPrice(kIron, c.price);
        gTradeMgr->TallyMinors();
        EXPECT_NEAR(gTradeMgr->GetSupplyWeight(kIron), c.weight, 1e-9) << c.price;
        EXPECT_EQ(gTradeMgr->GetOffererCount(kIron), 1);
        EXPECT_EQ(gTradeMgr->GetTotalOffered(kIron), 20);
    }
}

TEST(MarketTally, ANationsOfferIsCountedUpToItsStockAndItsBidsForFinishedGoods)
{
    TGame game;
    TMinor& nation = game.Minor(12);
    nation.fOrders[kTimber] = 30;
    nation.fStock[kTimber] = 12;
    nation.fOrders[kSteel] = 8; // nations sell only raw materials and food: not tallied
    nation.fOrders[kHardware] = -1;
    // A second nation's bid shows that bidders are counted by country.
    game.Minor(13).fOrders[kHardware] = -1;
    gTradeMgr->TallyMinors();
    EXPECT_EQ(gTradeMgr->fMarket[kTimber].fOrders[12], 30); // the order as placed
    // The smaller of order and stock is what counts: 12 of the 30 units.
    EXPECT_EQ(gTradeMgr->GetTotalOffered(kTimber), 12);
    EXPECT_EQ(gTradeMgr->GetOffererCount(kSteel), 0);
    EXPECT_EQ(gTradeMgr->fMarket[kSteel].fOrders[12], 0);
    EXPECT_EQ(gTradeMgr->GetBidderCount(kHardware), 2);
}

TEST(MarketTally, ANewRoundClearsTheTalliesButKeepsPricesAndLargestOffers)
{
    TTradeMgr market;
    FillMarket(market);
    std::array<int16_t, kNumTradedCommodities> prices{};
    // Prices are copied before the reset, because the filled market's prices are no longer the
    // base prices.
    for (int c = 0; c < kNumTradedCommodities; ++c) prices[size_t(c)] = market.GetPrice(c);
    market.ResetRound();
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        SCOPED_TRACE(c);
        const CommodityMarketRec& r = market.fMarket[size_t(c)];
        EXPECT_EQ(r.fPrice, prices[size_t(c)]);
        EXPECT_EQ(r.fBidderCount + r.fOffererCount + r.fTotalOffered, 0);
        EXPECT_EQ(r.fSupplyWeight, 0.0);
        EXPECT_EQ(r.fOrders, decltype(r.fOrders){});
        EXPECT_EQ(r.fOfferedThisRound, decltype(r.fOfferedThisRound){});
        // Country 3 was filled with -1000 - 3. This array outlasts the round, unlike the two
        // beside it.
        EXPECT_EQ(r.fLargestOffer[3], -1003);
        EXPECT_EQ(market.GetDealList(c)->GetCount(), 0);
    }
}

// --- The saved form
// ------------------------------------------------------------------------------------------

TEST(MarketSaved, SavesAndLoadsToTheSameBytes)
{
    TTradeMgr market;
    FillMarket(market);
    const std::vector<uint8_t> bytes = WriteBytes(market);
    // 158 bytes a commodity, then 17 lists of 3 deals (2 + 4 bytes of head each).
    ASSERT_EQ(bytes.size(), size_t(17 * kMarketRecordSize + 17 * (6 + 3 * kDealRecSize)));
    // Single numbers little-endian, the supply weight as the double's bytes, the arrays high byte first.
    EXPECT_EQ(os::LoadU16LE(bytes.data() + 2), uint16_t(100));
    double weight = 0;
    uint64_t bits = 0;
    // Reads the second record, whose weight was filled as 1.1 * 1. The weight starts at byte 8,
    // after four 16-bit numbers, and the bytes are joined lowest first so the check does not
    // depend on the host's byte order.
    for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes[size_t(kMarketRecordSize + 8 + i)]) << (8 * i);
    std::memcpy(&weight, &bits, sizeof weight);
    EXPECT_EQ(weight, 1.1);
    // The arrays start at byte 20: four shorts, the 8-byte weight, then the total offered and the
    // base price.
    EXPECT_EQ(os::LoadU16BE(bytes.data() + 20), uint16_t(int16_t(-11))); // orders[0]
    // The first deal list: element size 16, three records, the first one as it lies.
    const uint8_t* lists = bytes.data() + 17 * kMarketRecordSize;
    EXPECT_EQ(os::LoadU16LE(lists), uint16_t(kDealRecSize));
    EXPECT_EQ(os::LoadU32LE(lists + 2), 3u);
    const DealRec first = DealRec::Unpack(lists + 6);
    EXPECT_EQ(first.fPrice, 40000);
    EXPECT_EQ(first.fCommodity, 0);

    TTradeMgr read;
    ASSERT_TRUE(ReadBytes(read, bytes, kSavedGameVersion));
    EXPECT_EQ(read.fMarket, market.fMarket);
    // Comparing the records leaves out the deal lists; writing the market again covers them as
    // well.
    EXPECT_EQ(WriteBytes(read), bytes);
    // This read goes into a market that is already full, so it also proves that loading replaces
    // the deals instead of adding to them.
    ASSERT_TRUE(ReadBytes(read, bytes, -1)); // the network's copy reads the newest form
    EXPECT_EQ(WriteBytes(read), bytes);
}

// Deals of equal terms keep the order they were saved in, though the list's own insertion would turn it.
TEST(MarketSaved, DealsOfEqualTermsKeepTheirOrder)
{
    TTradeMgr market;
    DealRec deal;
    deal.fBuyer = 1;
    deal.fSeller = 3;
    deal.fAmountOffered = 7;
    deal.fRelation = 100;
    deal.fPrice = 100;
    deal.fCommodity = kCoal;
    market.fDeals[kCoal]->Insert(deal);
    deal.fUnused = 1; // told apart by the unused bytes only
    market.fDeals[kCoal]->Insert(deal);
    // Positions count from 1. The deal inserted last stands first, so a reader that inserted the
    // saved deals one by one would reverse the pair.
    ASSERT_EQ(market.fDeals[kCoal]->Get(1).fUnused, 1);
    TTradeMgr read;
    ASSERT_TRUE(ReadBytes(read, WriteBytes(market), kSavedGameVersion));
    EXPECT_EQ(read.fDeals[kCoal]->Get(1).fUnused, 1);
    EXPECT_EQ(read.fDeals[kCoal]->Get(2).fUnused, 0);
}

TEST(MarketSaved, OlderFilesHoldTheArraysLowByteFirstWithPadding)
{
    TTradeMgr market;
    FillMarket(market);
    // A version-38 file: the same fields, the arrays little-endian and two bytes of padding a record.
    std::vector<uint8_t> old;
    THandleStream out;
    out.Init(&old, 0);
    for (const CommodityMarketRec& r : market.fMarket) {
        for (int16_t v : {r.fPreviousPrice, r.fPrice, r.fBidderCount, r.fOffererCount}) out.WriteShort(v);
        uint64_t bits = 0;
        std::memcpy(&bits, &r.fSupplyWeight, sizeof bits);
        for (int i = 0; i < 8; ++i) out.WriteChar(int32_t(uint8_t(bits >> (8 * i))));
        out.WriteShort(r.fTotalOffered);
        out.WriteShort(r.fBasePrice);
        // WriteShort puts the low byte first, which is the old order for the arrays; the current
        // form has them high byte first.
        for (const auto* array : {&r.fOrders, &r.fOfferedThisRound, &r.fLargestOffer})
            for (int16_t v : *array) out.WriteShort(v);
        // Padding that is not zero shows up as a wrong value if the reader takes it for a field.
        out.WriteShort(0x5A5A);
    }
    ASSERT_EQ(out.GetPosition(), 17 * kOldMarketRecordSize);
    // The deal lists have the same form in both versions, so the market's own lists can write this
    // part.
    for (const auto& list : market.fDeals) list->Write(out);
    old.resize(size_t(out.GetPosition()));

    TTradeMgr read;
    ASSERT_TRUE(ReadBytes(read, old, 38));
    EXPECT_EQ(read.fMarket, market.fMarket);
    EXPECT_EQ(WriteBytes(read), WriteBytes(market));
    // The same bytes read as the newer form do not make the same market.
    TTradeMgr misread;
    // The result is not checked on purpose of the comparison below: whether the read is refused or
    // yields shifted values, the records differ from the filled ones.
    ReadBytes(misread, old, 39);
    EXPECT_NE(misread.fMarket, market.fMarket);
}

// Bytes to lay over a good file at an offset. The file's length stays the same, so a refusal comes
// from the values and not from a short stream.
struct DamageCase {
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* why;
};

TEST(MarketSaved, DamageIsRefusedAndLeavesTheMarketAsItWas)
{
    TTradeMgr market;
    FillMarket(market);
    const std::vector<uint8_t> good = WriteBytes(market);
    const size_t lists = 17 * kMarketRecordSize;
    // Offsets below the lists are a record's start plus the field's place: 2 is the price, 4 the
    // bidders, 6 the offerers, 8 the weight, 18 the base price. Numbers are low byte first, so
    // 0x01, 0x7D is 32001, one past the ceiling. In the lists, 6 bytes of head come before the
    // first deal, which has its buyer at 0, its seller at 2 and its commodity at 12.
    const DamageCase cases[] = {
        {2, {0, 0}, "a price of 0"},
        {2 * kMarketRecordSize + 2, {0x01, 0x7D}, "a price above 32000"},
        {18, {0, 0}, "a base price of 0"},
        {4, {24, 0}, "more bidders than countries"},
        {6, {0xFF, 0xFF}, "a negative count of offerers"},
        {8, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, "a supply weight that is not a number"},
        {lists, {12, 0}, "a deal list of another element size"},
        {lists + 2, {0xFF, 0xFF, 0, 0}, "more deals than the stream holds"},
        {lists + 6, {40, 0}, "a buyer that is no country"},
        {lists + 6 + 2, {2, 0}, "a seller that is the buyer"}, // the first deal is power 2's
        {lists + 6 + 12, {5, 0}, "a deal of another commodity in the list"},
    };
    for (const DamageCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + std::ptrdiff_t(c.offset));
        TTradeMgr read;
        FillMarket(read);
        // Arms get a price the file does not hold. Without it the market would equal the good
        // file's contents, and a load that stopped halfway could pass unnoticed.
        read.SetPrice(kArms, 4321);
        const std::vector<uint8_t> before = WriteBytes(read);
        EXPECT_FALSE(ReadBytes(read, bytes, kSavedGameVersion)) << c.why;
        // Damage in a deal list is met after all the records have been read, so the reader must
        // not change the market until the whole file has passed.
        EXPECT_EQ(WriteBytes(read), before) << c.why;
    }
    // A stream cut anywhere is refused too.
    for (size_t cut = 0; cut < good.size(); cut += 37) {
        TTradeMgr read;
        EXPECT_FALSE(ReadBytes(read, std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)),
                               kSavedGameVersion))
            << cut;
        // The file holds a higher price for arms than the base of 900, so a partial load of the
        // records would show here.
        EXPECT_EQ(read.GetPrice(kArms), 900) << cut;
    }
}

} // namespace
