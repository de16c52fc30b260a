// Great powers: the economic and diplomatic state of the seven powers, their set-up at the start
// of a game and their saved form. The turn's economy, trade, diplomacy, strengths and notices
// build on these fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/countries/GreatPowerCityOwner.h"
#include "world/countries/UCountry.h"
#include "world/industry/UCommodity.h"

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
constexpr int kScorePartSpeed = 8; // the speed of victory: 1000 less 10 a year played
constexpr int kMaxListRecords = 32767; // the record-list loops of the saved form count in 16 bits
// The value of a sale record of no quantity: the power's offer could not be shipped to that nation, no cargo
// space being left in its merchant fleet (the raids' marks on shipments run from -123456 down to -123459).
constexpr int32_t kDealMarkNoCargo = -123460;
// The value of an offer record of no quantity that the buyer was never asked about, by why (an offer that found
// the buyer's cargo space gone keeps the value 0, the price of an offer not asked, as before):
constexpr int32_t kDealMarkNoMoreWanted = -123461; // the power had asked for no more of the commodity this round
constexpr int32_t kDealMarkPersonAway = -123462;   // turns were run off: the person was not there to be asked
constexpr int32_t kDealMarkNotPut = -123463;       // the offer desk could not put it to the person
constexpr int32_t kDealMarkSoldOut = -123464;      // the seller had sold all it offered before the offer came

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

// The land threat to a power's capital: the strength of the enemy forces that could strike it and of the
// forces in it, the enemy great powers that bring a part of it (a bit each) and the one that brings most.
struct CapitalThreatRec {
    int32_t fStrength = 0;
    int32_t fDefence = 0;
    uint32_t fEnemies = 0;
    int16_t fLeader = -1; // -1 when the measures name no enemy
};

// A line of the production and event history (not saved).
struct HistoryRec {
    int16_t fTurn;
    int16_t fKind;
    int16_t fValue;
    int16_t fArgument;
};

using CommodityBank = std::array<int16_t, kNumCountries>; // 23 entries, by commodity or country

class TGreatPower : public TCountry {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TForeignMinister* fForeignMinister = nullptr;       // owned, may be null
    TCityInteriorMinister* fInteriorMinister = nullptr; // owned, may be null
    TDefenseMinister* fDefenceMinister = nullptr;       // owned, may be null
    uint8_t fHuman = 0;                                 // 1: a person plays the power on this machine
    int16_t fFreeMerchantCapacity = 0;                  // cargo still free this trade round
    int16_t fMerchantCapacity = 0;                      // cargo of all merchant ships
    int16_t fTransportCapacity = 0;                     // raw-material transport; 15 after Init
    int16_t fTransportUsed = 0;                         // sum of fTransport
    int32_t fCommittedGrants = 0;                       // sum of the grants in force
    int16_t fBuyBidCount = 0;                           // commodities with a standing buy bid
    CommodityBank fDiplomaticAction;                    // per country: -1 none, 301-308
    CommodityBank fGrant;         // per country: -1 none; low 14 bits amount, 16384 renewed
    CommodityBank fSupply{};      // per commodity: raw materials reachable this turn
    CommodityBank fTransport{};   // per commodity: transport allotted (<= fSupply)
    CommodityBank fReserved{};    // saved, read by nothing here
    CommodityBank fTraded{};      // per commodity: net traded this round (+ bought)
    CommodityBank fTradeBid{};    // per commodity: > 0 offered, -1 buy bid, 0 nothing
    CommodityBank fIdleTurns{};   // per commodity: turns without any order
    CommodityBank fDelivery{};    // per commodity: bought, waiting for the stock
    CommodityBank fStandingBid{}; // per commodity: -1 buy, 0 none, > 0 sell
    std::array<std::array<int32_t, kNumCountries>, kNumMinors> fMinorTrade{}; // money per minor, commodity
    int32_t fSalesTotal = 0;                                                  // money from sales this round
    int32_t fPurchasesTotal = 0;                      // money paid this round (negative)
    std::vector<DiplomaticNoticeRec> fNotices;        // received this turn
    std::vector<DiplomaticNoticeRec> fIncomingOffers; // answered in the diplomacy phase
    std::array<std::vector<CommodityOfferRec>, kNumTradedCommodities> fCommodityOffers;
    TCity* fCity = nullptr;                              // owned; null after conquest
    std::vector<TTown*> fTowns;                          // owned; the first is the capital town
    std::vector<TCivUnit*> fCivilians;                   // owned
    std::array<uint8_t, kNumCountries> fAIFlags{};       // kept for the computer player
    std::array<uint8_t, kNumNoticeKinds> fNoticeState{}; // advisor notice kinds 0-12
    std::array<int16_t, kNumNoticeKinds> fNoticeArg;     // -1 after construction
    int32_t fCreditLimit = 0;                            // money lenders' credit line, in hundredths
    int8_t fInterestRate = 0;
    int32_t fInterestPaid = 0; // this turn
    int8_t fDebtTurns = 0;
    int32_t fMilitaryTransport = 0;                 // military transport left this turn; 15 after Init
    uint8_t fReady = 0;                             // ready flag of the phase machine
    std::vector<HistoryRec> fHistory;               // not saved
    std::vector<TTurnStartEvent*> fTurnStartEvents; // owned
    int32_t fFinishedGoodsSold = 0;                 // units of commodities 13-16 sold, accumulated
    int32_t fMinorTradeTotal = 0;                   // money in trade with minor nations, accumulated
    std::array<uint8_t, kNumCountries> fEmbargo{};  // own embargo flag toward each country
    std::array<int32_t, kNumScoreParts> fScoreParts{};
    int32_t fScoreSum = 0;
    int32_t fScoreMultiplier = 0;
    int32_t fScore = 0;
    int32_t fUpkeep = 0; // military upkeep paid this turn
    // What the turn's grants and missions took from the treasury (refunds taken off), for the deal book's
    // statement; not saved: the turn it counts is kept beside it, and another turn's sum reads 0.
    int32_t fDiplomacyPaid = 0;
    int32_t fDiplomacyPaidTurn = -1;

    // How the national industry reaches this power (see GreatPowerCityOwner.h).
    TGreatPowerCityOwner fCityOwner{this};

    TGreatPower();
    TGreatPower(const TGreatPower&) = delete; // owns its city, towns and units
    TGreatPower& operator=(const TGreatPower&) = delete;

    // Set-up.
    void Init(int id, int playerKind);
    // Whether a person plays the power: on this machine, or (on a network game's host) on another one. The
    // level's gifts to a person's power (its starting stocks, mills, civilians, ships and forces) follow
    // this, so that every machine sets up a person's power alike wherever that person sits.
    bool PlayedByPerson() const { return fHuman != 0 || IsNetworkProxy(); }
    virtual void SetInitialStocks(TCity& city);
    virtual void MakePlaceholderCapital(TCity& city);
    virtual void PlaceCapitalTown(TCity& city);
    void FoundCapital(int tile, const char* name);
    // A network game's joining machine, of a power played elsewhere on a random world: the capital town at the
    // capital the host founded, as the host and the power's own machine made it (a conquest of the capital
    // hands the town over on every machine alike). Nothing when the power has a town there.
    void TakeCapitalTownAt(int tile);
    // A capital town that stands on no tile of the power's own (a placeholder nobody moved).
    bool IsCapitalUnplaced() const;

    // Territory, transport and the turn's economy (UGreatPowerEconomy.cpp).
    virtual void RunIndustryTurn();
    virtual void MakeIndustryReport();
    virtual void RunInteriorMinister() {}
    virtual void DeliverPurchases();
    virtual void DeliverTransportedGoods();
    virtual void SetSupply(int commodity, int value);
    virtual void SetTransport(int commodity, int value);
    virtual bool IsFullyTransported(int commodity) const;
    virtual int16_t GetTransport(int commodity) const;
    virtual bool RaiseTransport(int commodity);
    virtual bool IsTransportShort() const;
    virtual bool BuildTransportCapacity();
    virtual bool BuildMerchantCapacity();
    virtual void TickCivilians();
    virtual int16_t CollectTerritoryProduction();
    virtual void DevelopProvinces();
    virtual void SortCivilians();
    virtual void RunCivilianTurn();
    virtual void RunMilitaryTurn();
    virtual void SetStock(int commodity, int value);
    virtual void AddStock(int commodity, int delta);
    virtual int16_t GetConsumptionCapacity(int commodity) const;
    int16_t GetStock(int commodity) const override;
    virtual int GetBuildingCapacity(int building) const;
    virtual int GetOrderSum() const;
    virtual void PrepareMilitaryTurn() {}
    virtual void FinishMilitaryTurn() {}
    virtual bool PayMoneyLenders();
    // The money lenders' new credit limit from the turn's income: the trade with the minor nations, the
    // sales, and `goldAndGems`, the worth of the gold and gems brought in.
    void RaiseCreditLimit(int64_t goldAndGems);
    // Marks the towns linked to the capital; with `out` the marked tiles are handed back (6480 bytes).
    void MarkConnectedTowns(std::vector<uint8_t>* out);
    // For each town of the list, whether it is linked to the capital, marking nothing: a town with a depot on
    // the capital's rail network, or with an open port once that network reaches one. `marks` gets the tiles
    // the rails were followed over; `linkedByPort` whether the network reaches an open port.
    std::vector<uint8_t> FindLinkedTowns(std::vector<uint8_t>& marks, bool* linkedByPort) const;
    virtual void FloodRailNetwork(std::vector<uint8_t>& marks, int tile) const;
    // Per tile: 0 not covered, 1 covered by a connected inland town, 2 by a connected port town. The map
    // is kept between calls (valid until the next).
    const std::vector<uint8_t>& MakeTownCoverageMap();
    // The same coverage for the towns `linked` names (one flag per town of the list).
    void CoverTowns(const std::vector<uint8_t>& linked, std::vector<uint8_t>& coverage) const;
    // What the covered tiles yield in a production turn: each resource of a covered land tile, a fish for
    // each sea tile and river tile a port town covers, the province cities' goods on their capital tiles.
    static std::array<int32_t, kNumCommodities> SupplyOfCoverage(const std::vector<uint8_t>& coverage);
    // What the power's towns linked to the capital bring in a production turn (the supply the city phase
    // collects), reckoned without marking the towns.
    std::array<int32_t, kNumCommodities> TerritorySupply() const;
    void SellStocksToLenders();
    int32_t PayUpkeep();
    int16_t GetLaborValue() const;

    // Trade orders, merchant capacity and offers (UGreatPowerTrade.cpp).
    void UseMerchantCapacity(int amount) override;
    int16_t GetOfferedRemaining(int commodity) const override;
    int16_t GetFreeMerchantCapacity() const override { return fFreeMerchantCapacity; }
    int16_t GetTradeBid(int commodity) const override;
    void RecordTrade(int commodity, int quantity, int price) override;
    bool WantsOffersFor(int commodity) const override;
    // Why an offer of the commodity goes unasked when the power does not want offers of it: 0 when no cargo
    // space is left, kDealMarkNoMoreWanted when the power's bid is withdrawn.
    int32_t UnwantedOfferMark(int commodity) const;
    // A seller's offer in the trade round. A person is asked on the offer desk (true: the round waits for
    // the answer); a computer power's foreign minister answers at once; an offer not wanted or not taken
    // up is noted in the deal book.
    bool HandleTradeOffer(int seller, int quantity, int price, int commodity) override;
    virtual void TradeHook(const int16_t* stocks) {}
    virtual int16_t GetFreeCapacityFor(int commodity) const;
    virtual void SettleTradeBids();
    virtual void ComputeMerchantCapacity();
    virtual void StartTradeRound();
    virtual void RefreshTradeBids();
    virtual void ClearCommodityOffers();
    virtual void RecordMinorTrade(int amount, int commodity, int minor);
    virtual int GetMinorTradeFor(int commodity) const;
    virtual int GetMinorTradeSum() const;
    virtual int GetNetIncome() const;
    // The money the turn's grants and missions took from the treasury (fDiplomacyPaid of this turn).
    int32_t GetDiplomacyPaid() const;
    virtual void PlaceTradeOrders();
    virtual void AnnounceSuppliers();
    virtual void UseCargoForPurchase(int amount);
    // Another power that lacks the commodity asks this one for it: the news names the supplier.
    virtual void PostSupplyRequest(int commodity, int asker);
    virtual bool AreFinishedGoodsSold() const;
    virtual void SetTradeBid(int commodity, int quantity);
    // Whether the power wants to buy the commodity this round (a buy bid).
    bool IsBidding(int commodity) const;
    virtual void KeepTradeBids();
    virtual void ClearTradeBid(int commodity);
    // A trade record of the round (kind 0 a sale, 1 a purchase or an offer received); the deal book tells it.
    // A record of no quantity carries in its value why nothing changed hands (kDealMarkNoCargo and the raids'
    // marks), or the price asked.
    virtual void AddCommodityOffer(int kind, int country, int quantity, int commodity, int32_t value);
    virtual int GetCommodityOfferCount(int commodity) const;
    virtual bool HasUnansweredOffer(int commodity) const;
    // Position counts from 1; false (outputs untouched) for a position outside the list.
    virtual bool GetCommodityOffer(int commodity, int position, int16_t& kind, int16_t& quantity,
                                   int16_t& country, int32_t& value) const;
    virtual void AnswerCommodityOffer(int commodity, int country, int32_t value);
    virtual void ClearTradeBids();
    void AddTradeQuantity(int commodity, int delta);

    // Diplomacy, grants, war and empire (UGreatPowerDiplomacy.cpp).
    void SetTradePolicy(int country, int value) override;
    void Surrender(int to, int mode) override;
    void BeConquered(int conqueror) override;
    void RemoveProvince(int province) override;
    void AddProvince(int province) override;
    void ResetTradePolicyToward(int country, int how) override;
    void AddIncomingOffer(int country, int code) override;
    void ReceiveDiplomaticNotice(int from, int code) override;
    virtual void SetEmbargo(int country, bool flag);
    virtual void RunForeignPolicy() {}
    virtual void EndDiplomacyTurn();
    virtual bool SetDiplomaticAction(int country, int code);
    virtual bool SetGrant(int country, int grant);
    virtual void PayGrant(int country);
    virtual bool CanAffordGrant(int country, int grant) const;
    virtual void NotifyForeignMinister();
    virtual void RaiseSubsidy(int country);
    virtual bool CanAfford(int32_t amount) const;
    // Whether the treasury and credit hold the amount, the grants in force left aside.
    bool CanAffordBeforeGrants(int64_t amount) const;
    // Notes money a grant or mission took from the treasury this turn (a refund negative).
    void NoteDiplomacyPayment(int32_t amount);
    virtual void AcceptIncomingOffer(int position);
    virtual void RefuseIncomingOffer(int position);
    virtual bool IsOfferPossible(int code, int country) const;
    virtual void ClearIncomingOffers() { fIncomingOffers.clear(); }
    virtual void ClearNotices() { fNotices.clear(); }
    virtual void ShowNewspaperFor();
    virtual void AnswerIncomingOffers();
    virtual bool HasWarTargets() const { return false; }
    virtual void AddWarTarget(int country) {}
    virtual void DropWarTarget(int country) {}
    // Peace ended the power's war with the country. Default nothing.
    virtual void MadePeaceWith(int country) {}
    virtual bool WantsAllianceWith(int power) const { return false; }
    virtual bool ConsiderPeaceWith(int power);
    virtual uint8_t AskPlayerOnNationAttacked(int nation, int attacker);
    virtual uint8_t AskPlayerToJoinWar(int a, int b, int side);
    virtual void DeclareWar(int enemy, int reason, int nation);
    virtual void PlanMilitaryObjective() {}
    virtual void UpdateMissions() {}
    virtual void FreeCivilians();
    virtual void ReleaseProvince(int province);
    virtual void AdmitToEmpire(int nation);
    virtual void BringEmpireIntoWar(int enemy);
    virtual void BringEmpireToPeace(int country);
    virtual void SetEmpireTreatyState(int country, int state);
    int GetTotalGrants() const;

    // Strength estimates, rankings and the score (UGreatPowerStrength.cpp). Computed on demand.
    virtual int RankIndustry() const;
    virtual int GetFleetFigure() const;
    virtual int CountZonesPresent() const;
    virtual float GetLeaning1() const;
    virtual float GetLeaning2() const;
    virtual float GetLeaning3() const;
    virtual float GetLeaning4() const;
    virtual float GetLeaning5() const;
    virtual int GetArmyReserve() const;
    virtual float GetArmyStrength() const;
    virtual float GetNavyStrength() const;
    virtual float ArmyRatio(int p) const;
    virtual float ArmyRatioWithRelations(int p) const;
    virtual float NavyRatio(int p) const;
    virtual float NavyRatioWithRelations(int p) const;
    virtual float ArmyRatioForNation(int p, int nation) const;
    virtual float ArmyRatioForNationWithRelations(int p, int nation) const;
    virtual float NavyRatioForNation(int p, int nation) const;
    virtual float NavyRatioForNationWithRelations(int p, int nation) const;
    virtual float CoalitionArmyRatio(int a, int b, int flag) const;
    virtual float CoalitionArmyRatioWithRelations(int a, int b, int flag) const;
    virtual float CoalitionNavyRatio(int a, int b, int flag) const;
    virtual float CoalitionNavyRatioWithRelations(int a, int b, int flag) const;
    virtual float GetThreatRatio(int power) const;
    int RankArmedForces() const;
    bool ComputeScore();
    // The score of a game the power lost: the score as it stands, less the speed of victory, which a lost
    // game does not earn (its part is 0).
    void ComputeLostGameScore();
    int GetMilitaryValue() const;      // its army units and ships
    int GetShipsMilitaryValue() const; // its ships alone
    int GetMeanRelation() const;
    int GetNavyValueInZone(int zone) const;
    // Adds each ship's value to values[its zone number], for the zone numbers 0 to count - 1, in one walk
    // over the ships: every zone's GetNavyValueInZone at once, summed in the same order.
    void AddNavyValuesByZone(int32_t* values, int count) const;
    int GetNavyValue() const;
    // True when one of the power's provinces has a neighbouring province owned by the country.
    bool Borders(int country) const;

    // Event notices, advisor warnings, history and reports (UGreatPowerNotices.cpp).
    virtual void AfterIndustryTurn() {}
    virtual void SettleTechnologyNotice();
    virtual void MarkNoticesShown();
    virtual void ShowPendingNotices();
    virtual void SetAlert(int kind, int argument);
    virtual void QueueTurnStartEvent(TTurnStartEvent* event);
    virtual void ShowTurnStartEvents();
    virtual void NoticesHook() {}
    virtual void GrantNoticeRewards();
    virtual bool HasCivilianKind7() const;
    virtual void ShowHomeReport(const std::string& text);
    virtual void ShowMilitaryReport(const std::string& text);
    virtual void ShowForeignReport(const std::string& text);
    virtual bool IsTransportIdle() const;
    virtual bool CanRaiseProduction() const;
    virtual int GetEconomyAdvice() const;
    virtual bool CheckThreat(int sea) const;
    // What CheckThreat (0) weighs, with the enemies that bring it.
    CapitalThreatRec GetCapitalThreat() const;
    virtual bool ListHostileZones(std::string& text) const;
    virtual bool ListCutOffPorts(std::string& text) const;
    virtual void ShowGameOver();
    virtual void RecordHistory(int kind, int value, int count);
    virtual void ShowLastTurnReport();
    int GetNoticeState(int kind) const;

    // Persistence.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void WriteSyncState(TStream& s) const override;
    void ReadSyncState(TStream& s) override;
    void Free() override;
    // Takes over the whole state of another power object of the same country, leaving it empty: names,
    // figures and tables, the units, provinces, offers, towns, civilians and turn-start events, and the
    // national industry, which is told its new owner. This power's own ministers and human flag stay.
    void TakeOverFrom(TGreatPower& old);

private:
    void TotalScore(); // the sum of the parts, the multiplier and the score
    void FreeMinisters();
    void FreeTowns();
    void FreeTurnStartEvents();
    bool ReadMinistersAndCity(TStream& s, int32_t version);
};

// Grant entries: -1 none; the low 14 bits are the amount, bit 14 renews the grant every turn.
constexpr int kGrantAmountMask = 16383;
constexpr int kGrantRenewed = 16384;
// The amounts a person may grant (the diplomacy screen's four grant tools).
constexpr std::array<int32_t, 4> kGrantAmountsOnOffer = {1000, 3000, 5000, 10000};
// What a diplomatic mission costs when it is ordered (returned when the order is withdrawn).
constexpr int32_t kConsulateCost = 500;
constexpr int32_t kEmbassyCost = 5000;
// What a unit of gold or of gems brought in from the power's land is worth to its treasury.
constexpr int32_t kGoldValue = 200;
constexpr int32_t kGemValue = 500;

// Money-lender tables by difficulty 0-4.
constexpr int8_t kRateDecrease[5] = {2, 2, 1, 1, 1};
constexpr int8_t kMinimumRate[5] = {2, 3, 4, 6, 10};
constexpr int8_t kRateIncrease[5] = {1, 1, 1, 2, 3};
constexpr int8_t kMaximumRate[5] = {20, 35, 50, 75, 100};
constexpr int8_t kDebtTurnsBeforeSale[5] = {5, 5, 5, 5, 5};
constexpr int8_t kDebtTurnsBeforeRuin[5] = {6, 6, 6, 6, 6};
// The order in which the money lenders take stocks: the dearest goods first. They pay a quarter of the market
// price.
constexpr int kLenderSaleOrder[] = {15, 14, 13, 16, 12, 8, 10, 9, 11, 6, 3, 4, 5, 0, 1, 2, 7};
constexpr int kLenderPriceDivisor = 4;

constexpr int kListMoneyLenders = 10059;
constexpr int kListAdvisors = 10067;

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
