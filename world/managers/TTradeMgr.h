// The world market: for each of the 17 traded commodities its current, previous and base price and
// the tallies of one trade round (who bids, who offers, how much, how heavily supply weighs), and the
// deal lists that pair every seller with every buyer allowed to buy from it. The market's tallies and
// prices are in TTradeMgr.cpp, the round's deals in TradeRound.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/TPtrList.h"
#include "platform/TObject.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCommodity.h"

class TStream;

constexpr int kMaxMarketPrice = 32000;
constexpr int16_t kGemsPrice = 500; // the fixed prices of the two goods that are never traded
constexpr int16_t kGoldPrice = 200;
constexpr int kDealRecSize = 16;
constexpr int kMarketRecordSize = 158;    // bytes per commodity in the saved form
constexpr int kOldMarketRecordSize = 160; // the older form: arrays little-endian, 2 bytes of padding
constexpr int kDealsDone = 17;            // the commodity cursor once no deal is left

// Finished goods (13-16): the goods a power counts when it sells them.
constexpr bool IsFinishedGood(int commodity)
{
    return commodity >= kClothing && commodity <= kArms;
}
constexpr bool IsTradedCommodity(int commodity)
{
    return commodity >= 0 && commodity < kNumTradedCommodities;
}
// The base price of the market's table: 100 for raw materials (horses 300), 300 for intermediate goods
// (food 100), 900 for finished goods; 0 outside 0-16.
int16_t MarketBasePrice(int commodity);

// One commodity of the market.
struct CommodityMarketRec {
    int16_t fPreviousPrice = 0; // before the last price update
    int16_t fPrice = 0;         // current, at most 32000
    int16_t fBidderCount = 0;   // countries bidding this round
    int16_t fOffererCount = 0;  // countries offering this round
    double fSupplyWeight = 0;   // the round's supply, each offer weighed by its size
    int16_t fTotalOffered = 0;  // units offered this round
    int16_t fBasePrice = 0;
    // Per country: this round's order (> 0 offered, < 0 a bid, 0 none), what it put up for sale this
    // round (credited when the deal lists are built), and the most it put up in any round so far.
    std::array<int16_t, kNumCountries> fOrders{};
    std::array<int16_t, kNumCountries> fOfferedThisRound{};
    std::array<int16_t, kNumCountries> fLargestOffer{};

    bool operator==(const CommodityMarketRec&) const = default;
};

// One pair of buyer and seller for one commodity; 16 bytes little-endian as it lies in a deal list and
// on file (the last two bytes are unused and kept as they are).
struct DealRec {
    int16_t fBuyer = 0;
    int16_t fSeller = 0;
    int16_t fAmountOffered = 0; // the seller's order when the list was built
    int16_t fRelation = 0;      // buyer toward seller when the list was built (0-256)
    int32_t fPrice = 0;         // unit price for this pair, whole: a subsidy can take it past 16 bits
    int16_t fCommodity = 0;
    int16_t fUnused = 0;

    void Pack(uint8_t out[kDealRecSize]) const;
    static DealRec Unpack(const uint8_t in[kDealRecSize]);
};

// The deal list of one commodity, kept in the order of its terms: for finished goods the best relation
// and the lowest price first, for the other goods the largest price x relation first.
class TDealList : public TSortedPtrList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TDealList() : TSortedPtrList(kDealRecSize) {}
    void Init() { SetElementSize(kDealRecSize); }

    // 1 when a sorts after b, else -1 (never 0): a new record goes before an equal one.
    int16_t Compare(const void* a, const void* b) override;
    static int16_t CompareDeals(const DealRec& a, const DealRec& b);
    void Insert(const DealRec& deal);
    // 1-based; a zero record past the end.
    DealRec Get(int32_t index) const;

    // The records read keep the order they were written in, so a list saves and loads to the same bytes.
    // The list is emptied first; a record whose countries or commodity cannot be fails the stream.
    void Read(TStream& s) override;
    // The commodity the list belongs to, for the check of the records read; -1 accepts any.
    int16_t fCommodity = -1;
};

class TTradeMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodityCursor = 0; // position in the deal order of the commodity whose deals run
    int16_t fDealIndex = 1;       // 1-based position in that commodity's deal list
    std::array<CommodityMarketRec, kNumTradedCommodities> fMarket{};
    std::array<std::unique_ptr<TDealList>, kNumTradedCommodities> fDeals;

    // A new manager is in its starting state (Init).
    TTradeMgr();
    ~TTradeMgr() override;
    TTradeMgr(const TTradeMgr&) = delete;
    TTradeMgr& operator=(const TTradeMgr&) = delete;
    void Free() override { delete this; }

    // --- Set-up ---
    // Every price at its base price, the tallies and per-country figures zero, every deal list empty.
    void Init();

    // --- The market of a round (TTradeMgr.cpp) ---
    // Clears the tallies and this round's orders (not the prices nor the largest offers) and empties the
    // deal lists.
    void ResetRound();
    void TallyMinors();
    void TallyGreatPowers();
    void UpdateAllPrices();
    void UpdatePrice(int commodity);
    double GetSupplyWeight(int commodity) const;
    int16_t GetTotalOffered(int commodity) const;
    int16_t GetOffererCount(int commodity) const;
    int16_t GetBidderCount(int commodity) const;
    // 0-16 the market price; 500 for gems (21), 200 for gold (22); 0 for any other code.
    int16_t GetPrice(int code) const;
    int16_t GetBasePrice(int commodity) const;
    // The start-state script's price of a commodity, limited to 1-32000.
    void SetPrice(int commodity, int price);
    bool IsBidder(int commodity, int country) const;
    bool IsOfferer(int commodity, int country) const;
    // x multiplied into 1.0 n times; 1.0 for n of 0 or less.
    static double RaiseToPower(double x, int16_t n);
    // The mean move of the 17 prices at their last update, truncated toward zero.
    int AveragePriceChange() const;

    // --- The round's deals (TradeRound.cpp) ---
    // Every power in play starts its round, every nation prepares its own, every power places its
    // orders; the cursor goes to the first deal.
    void BeginRound();
    // The nations place their orders, then their tally.
    void MinorsOffer();
    // Pairs every seller with every buyer it may trade with, in each commodity's deal list.
    void CollectBids();
    // The unit price between the two (never below 0), -1 when they may not trade.
    int32_t PriceForPair(int buyer, int seller, int price, int basePrice) const;
    void StartDeals();
    // Offers the deals from the cursor on until a person must answer or none is left; then the round
    // finishes. A call made while the deals run (a person who answered at once) makes the running
    // call go on past the answered deal instead of starting a second one.
    void NextDeal();
    void FinishRound();
    // Carries out one deal (goods and money from seller to buyer, the deal books, the embassy's warmth)
    // or, for an amount of 0 or less, notes the refused offer.
    void ExecuteDeal(int buyer, int seller, int amount, int32_t price, int commodity, bool clearBid,
                     bool fromNetwork);
    // Offers every deal of the commodity in order without waiting for an answer.
    void RunCommodityDeals(int commodity);
    // Every commodity's deals in deal order, then the bids cleared and the largest offers raised.
    void RunAllDeals();
    // The buyer of each deal of the commodity whose seller is the country, in list order.
    std::vector<int16_t> ListDealsOf(int commodity, int seller) const;
    // Whichever of the two is dealt first (finished goods, intermediate goods, raw materials); a when
    // neither is traded.
    static int EarlierInDealOrder(int a, int b);
    // The commodity at a position 0-16 of the deal order.
    static int DealOrderAt(int position);
    const TDealList* GetDealList(int commodity) const;
    // The round waits for a person's answer to this offer (its amount is what the seller can still sell).
    bool IsWaitingForAnswer() const { return fWaiting; }
    const DealRec& WaitingOffer() const { return fWaitingOffer; }
    // The round waits for a person's answer to the offer (an answer through ExecuteDeal ends the wait).
    void AwaitAnswer(const DealRec& offer)
    {
        fWaitingOffer = offer;
        fWaiting = true;
    }
    // The deals of a round are running or waiting: from StartDeals to FinishRound.
    bool IsRoundOpen() const { return fRoundOpen; }
    // A deal's goods and money are moving (inside ExecuteDeal). Every machine of a network game carries out
    // each deal itself, so what a deal pays or charges a power is reckoned there, not sent to it.
    bool IsExecutingDeal() const { return fExecutingDeal; }

    // --- Persistence ---
    // Per commodity 158 bytes (single numbers little-endian, the three country arrays high byte first),
    // then the 17 deal lists.
    void Write(TStream& s) const override;
    // By the version of the file (35-38 hold the older 160-byte records). A price outside 1-32000, a
    // count outside 0-23, a supply weight that is not a number or a damaged deal list fails the stream.
    void Read(TStream& s) override;

private:
    const CommodityMarketRec* Record(int commodity) const;
    void RaiseLargestOffers();
    // The round's run-time state (not saved: a loaded game never resumes a round).
    bool fRoundOpen = false;    // StartDeals ran and FinishRound has not
    bool fDealsRunning = false; // NextDeal is offering deals
    int fResumesWaiting = 0;    // answers that came in while it was
    bool fWaiting = false;      // a person was asked and the round waits
    bool fExecutingDeal = false;
    DealRec fWaitingOffer;
};

// The command that runs the next deal of the trade round after a person has answered an offer.
class TNextTradeCommand : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr uint32_t kCommandNumber = 9003; // kCmdNextTrade
    uint32_t fNumber = 0;

    // Makes the command and posts it: through the installed poster, which runs it from the message
    // loop and frees it; without one it runs at once.
    static void InitAndPost();
    void Execute();
};

// Posts a command to the application; the screens' event loop installs it and owns the command.
extern void (*gPostTradeCommand)(TNextTradeCommand* command);
// Told of every deal that moved goods (amount above 0), after it was carried out. The headless game
// counts deals through it; the running game installs none.
extern void (*gTradeDealExecuted)(int buyer, int seller, int amount, int32_t price, int commodity);
// The network messages of the round: a deal to the host or to every other machine, and the whole
// market to every other machine. The multiplayer work installs them.
extern void (*gSendTradeDeal)(bool toHost, int buyer, int seller, int amount, int32_t price, int commodity,
                              bool clearBid);
extern void (*gSendTradeManagerState)();

extern TTradeMgr* gTradeMgr;
