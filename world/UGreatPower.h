// Great powers: the economic and diplomatic state of the seven powers, their set-up at the start
// of a game and their saved form. The turn's economy, trade, diplomacy, strengths and notices
// build on these fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/GreatPowerCityOwner.h"
#include "world/UCommodity.h"
#include "world/UCountry.h"

class TCity;
class TCivUnit;
class TCityInteriorMinister;
class TDefenseMinister;
class TForeignMinister;
class TTown;
class TTurnStartEvent;

constexpr int kNumMinors = 16;
constexpr int kNumNoticeKinds = 13;
constexpr int kNumScoreParts = 9;
constexpr int kMaxListRecords = 32767;   // the record-list loops of the saved form count in 16 bits

// A diplomatic notice or incoming offer: {code, country}; 4 bytes in a record list.
struct DiplomaticNoticeRec {
    int16_t fCode;
    int16_t fCountry;
    bool operator==(const DiplomaticNoticeRec&) const = default;
};

// An offer made to the power for a traded commodity; 12 bytes in a record list.
struct CommodityOfferRec {
    int16_t fKind;
    int16_t fCountry;
    int16_t fQuantity;
    int16_t fFlag;
    int32_t fValue;
    bool operator==(const CommodityOfferRec&) const = default;
};

// A line of the production and event history (not saved).
struct HistoryRec {
    int16_t fTurn;
    int16_t fKind;
    int16_t fValue;
    int16_t fArgument;
};

using CommodityBank = std::array<int16_t, kNumCountries>;   // 23 entries, by commodity or country

class TGreatPower : public TCountry {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TForeignMinister* fForeignMinister = nullptr;       // owned, may be null
    TCityInteriorMinister* fInteriorMinister = nullptr; // owned, may be null
    TDefenseMinister* fDefenceMinister = nullptr;       // owned, may be null
    uint8_t fHuman = 0;                      // 1: a person plays the power on this machine
    int16_t fFreeMerchantCapacity = 0;       // cargo still free this trade round
    int16_t fMerchantCapacity = 0;           // cargo of all merchant ships
    int16_t fTransportCapacity = 0;          // raw-material transport; 15 after Init
    int16_t fTransportUsed = 0;              // sum of fTransport
    int32_t fCommittedGrants = 0;            // sum of the grants in force
    int16_t fBuyBidCount = 0;                // commodities with a standing buy bid
    CommodityBank fDiplomaticAction;         // per country: -1 none, 301-308
    CommodityBank fGrant;                    // per country: -1 none; low 14 bits amount, 16384 renewed
    CommodityBank fSupply{};                 // per commodity: raw materials reachable this turn
    CommodityBank fTransport{};              // per commodity: transport allotted (<= fSupply)
    CommodityBank fReserved{};               // saved, read by nothing here
    CommodityBank fTraded{};                 // per commodity: net traded this round (+ bought)
    CommodityBank fTradeBid{};               // per commodity: > 0 offered, -1 buy bid, 0 nothing
    CommodityBank fIdleTurns{};              // per commodity: turns without any order
    CommodityBank fDelivery{};               // per commodity: bought, waiting for the stock
    CommodityBank fStandingBid{};            // per commodity: -1 buy, 0 none, > 0 sell
    std::array<std::array<int32_t, kNumCountries>, kNumMinors> fMinorTrade{};   // money per minor, commodity
    int32_t fSalesTotal = 0;                 // money from sales this round
    int32_t fPurchasesTotal = 0;             // money paid this round (negative)
    std::vector<DiplomaticNoticeRec> fNotices;         // received this turn
    std::vector<DiplomaticNoticeRec> fIncomingOffers;  // answered in the diplomacy phase
    std::array<std::vector<CommodityOfferRec>, kNumTradedCommodities> fCommodityOffers;
    TCity* fCity = nullptr;                  // owned; null after conquest
    std::vector<TTown*> fTowns;              // owned; the first is the capital town
    std::vector<TCivUnit*> fCivilians;       // owned
    std::array<uint8_t, kNumCountries> fAIFlags{};           // kept for the computer player
    std::array<uint8_t, kNumNoticeKinds> fNoticeState{};     // advisor notice kinds 0-12
    std::array<int16_t, kNumNoticeKinds> fNoticeArg;         // -1 after construction
    int32_t fCreditLimit = 0;                // money lenders' credit line, in hundredths
    int8_t fInterestRate = 0;
    int32_t fInterestPaid = 0;               // this turn
    int8_t fDebtTurns = 0;
    int32_t fMilitaryTransport = 0;          // military transport left this turn; 15 after Init
    uint8_t fReady = 0;                      // ready flag of the phase machine
    std::vector<HistoryRec> fHistory;        // not saved
    std::vector<TTurnStartEvent*> fTurnStartEvents;   // owned
    int32_t fFinishedGoodsSold = 0;          // units of commodities 13-16 sold, accumulated
    int32_t fMinorTradeTotal = 0;            // money in trade with minor nations, accumulated
    std::array<uint8_t, kNumCountries> fEmbargo{};           // own embargo flag toward each country
    std::array<int32_t, kNumScoreParts> fScoreParts{};
    int32_t fScoreSum = 0;
    int32_t fScoreMultiplier = 0;
    int32_t fScore = 0;
    int32_t fUpkeep = 0;                     // military upkeep paid this turn

    // How the national industry reaches this power (see GreatPowerCityOwner.h).
    TGreatPowerCityOwner fCityOwner{this};

    TGreatPower();
    TGreatPower(const TGreatPower&) = delete;    // owns its city, towns and units
    TGreatPower& operator=(const TGreatPower&) = delete;

    // Set-up.
    void Init(int id, int playerKind);
    virtual void SetInitialStocks(TCity& city);
    virtual void MakePlaceholderCapital(TCity& city);
    virtual void PlaceCapitalTown(TCity& city);
    void FoundCapital(int tile, const char* name);
    // The territory's production after the capital is founded; the economy work overrides it.
    virtual void CollectTerritoryProduction() {}

    // Persistence.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void WriteSyncState(TStream& s) const override;
    void ReadSyncState(TStream& s) override;
    void Free() override;

private:
    void FreeMinisters();
    void FreeTowns();
    void FreeCivilians();
    void FreeTurnStartEvents();
    bool ReadMinistersAndCity(TStream& s, int32_t version);
};

// The great powers by id 0-6; null for an absent power.
extern TGreatPower* gGreatPowers[kNumGreatPowers];

// Tables by difficulty 0-4.
constexpr int32_t kStartingTreasury[5] = {50000, 10000, 10000, 5000, 5000};
constexpr int32_t kBaseCredit[5] = {1000, 500, 200, 100, 10};
constexpr int8_t kStartingInterestRate[5] = {8, 10, 12, 15, 19};

// Starting stocks by commodity 0-22, one row per difficulty row 0-4.
extern const int16_t kStartingStocks[5][kNumCommodities];

// The name a capital town carries until the player names it.
extern const char* const kPlaceholderCapitalName;
