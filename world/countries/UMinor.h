// Minor nations (country ids 7-22): the raw-material trade of their land, the finished goods they
// buy, payments to great powers that bought their land, their answers to offers, and how they join
// an empire or are conquered.
#pragma once

#include <array>
#include <cstdint>

#include "world/countries/UCountry.h"
#include "world/industry/UCommodity.h"

class TStream;

constexpr int kNumMinorNations = 16;
constexpr int kMinorNone = -10;                // no wanted good
constexpr int kVersionMinorResourceSlots = 58; // files from this version hold the resource slots

using MinorCommodityRow = std::array<int16_t, kNumCommodities>; // by commodity

class TMinor : public TCountry {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    MinorCommodityRow fStock{};   // goods on hand
    MinorCommodityRow fOrders{};  // this round: > 0 offered, -1 a wanted good
    MinorCommodityRow fSold{};    // net traded this round (negative for sales)
    int16_t fMaxGoodPrice = 0;    // highest price it pays for its chosen finished good
    int16_t fSecondGoodPrice = 0; // below this any other finished good is wanted second
    int16_t fResourcePrice = 0;   // above this it offers its commodities 0-7
    int16_t fFarmPrice = 0;       // above this it offers the drawn farm good
    int16_t fCoalPrice = 0;
    int16_t fIronPrice = 0;
    int16_t fOilPrice = 0;
    int16_t fWantedGood = kMinorNone; // 13-16 or -10
    int16_t fSecondWantedGood = kMinorNone;
    int16_t fWantedBought = 0;
    int16_t fSecondBought = 0;
    std::array<int16_t, 4> fPartners{}; // its trading group, itself included
    MinorCommodityRow fResourceSlots{}; // resource slots on its own, unsold land
    MinorCommodityRow fLandOutput{};    // output of land great powers bought (not saved)
    std::array<std::array<int16_t, 7>, kNumCountries> fLandOutputByPower{}; // [commodity][power]

    void Init(int id);
    // The nation's capital on a tile of its land: the map's national capital there, and its own port
    // zone when the tile has waters of its own (the machine that places it, and every machine told so).
    void PlaceCapital(int tile);

    // Overrides of the country.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void SetTradePolicy(int country, int value) override;
    void BeConquered(int conqueror) override;
    void JoinEmpire(int power) override;
    void RestoreIndependence() override;
    void RemoveProvince(int province) override;
    void AddProvince(int province) override;
    int16_t GetOfferedRemaining(int commodity) const override;
    int16_t GetStock(int commodity) const override;
    int16_t GetTradeBid(int commodity) const override;
    void RecordTrade(int commodity, int quantity, int price) override;
    bool WantsOffersFor(int commodity) const override;
    bool HandleTradeOffer(int seller, int quantity, int price, int commodity) override;
    void AddIncomingOffer(int country, int code) override;
    bool IsTradePartner(int country) const override;
    void ReceiveDiplomaticNotice(int from, int code) override;

    // The nation's own operations.
    virtual void PrepareTradeTurn();
    // The same for every nation of gMinors in turn, with one pass over the map for all of them.
    static void PrepareTradeTurns();
    virtual void PlanTrade();
    virtual bool ConsidersJoining(int power, int code) const;
    virtual void GiveCapitalTown(int power);
    virtual void AdoptOverlordPolicies(int power);
    virtual void ClearLandPurchases(int province);
    virtual void ConfiscateLand();
    virtual void ExpelHostileCivilians(int province);
    virtual void SendForeignCiviliansHome(int province, bool all);
    virtual void TakeBackUnits(int formerOverlord);
    virtual void HandUnitsTo(int power);

private:
    // Every tile of the nation's provinces, in province then tile order.
    template <class Visit> void ForEachTile(int province, Visit visit) const;
    int Overlord() const;
    // The round's start over the nation's land tiles, in tile order.
    void PrepareTradeTurnOn(const std::vector<int16_t>& tiles);
};

// The minor nations by id - 7; null for an absent nation.
extern TMinor* gMinors[kNumMinorNations];

// The generator the nations draw from: the game's run-time generator unless a test installs another.
extern int (*gMinorRandom)();

// Moves a province to a new owner: the province and tile records and both countries' lists. The map
// manager's own transfer replaces it when it exists.
extern void (*gTransferProvince)(int province, int newOwner);
void TransferProvinceDefault(int province, int newOwner);
