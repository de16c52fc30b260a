// The computer power's foreign minister: trade in the trade round (imports, offers, answers to sellers,
// supply requests), the courting of minor nations, aid, embargoes, treaty proposals, war targets and the
// answers to diplomatic offers. The six personalities (ai/ForeignPersonalities.h) derive from it and
// replace what they import, what they offer, how they answer unneeded goods and their opening diplomacy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/ShortList.h"
#include "world/WorldHelpers.h"
#include "world/countries/Ministers.h"

class TGreatPower;

class TPersonalityForeignMinister : public TForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The sum of the country's relations with every other country in play / (countries in play - 1).
    int16_t GetCountryScore(int country) const override;

    // The trade round, in the order the great power calls the steps.
    void BeginTradeTurn();
    void PlanImports() override;
    virtual void ChooseImports();
    bool HasGoodsForFullCargo() const;
    void OfferRawMaterials() override;
    void RequestSupplies();
    // The great power asks while the trade manager tallies the round.
    void AnnounceSuppliers() override { RequestSupplies(); }
    bool AnswerTradeOffer(TGreatPower& power, int seller, int quantity, int price, int commodity) override;
    void EndTradeRound() override;

    // The diplomacy turn and its steps.
    void RunDiplomacyTurn() override;
    virtual void FirstTurnDiplomacy() {}
    virtual void SecondTurnDiplomacy() {}
    void CourtMinorNations();
    void ProposeTreaties();
    void SetEmbargoes();
    void GrantAid();
    bool WantsWarWith(int power) const;
    void ChooseWarTargets();
    void AnswerProposal(int position) override;

protected:
    // The personality's own offers of the round, after the buy bids for its imports.
    virtual void OfferGoods() = 0;
    // An offer of a commodity the power has no need of: each personality answers it its own way.
    virtual bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) = 0;
    TGreatPower* Power() const { return GetOwner(); }
    // The base answer to a seller's offer (urgent import or a needed commodity).
    bool AnswerNeededOffer(int seller, int quantity, int price, int commodity);
    // A deal with the seller; a partial one leaves the buy bid standing.
    void Deal(int seller, int amount, int price, int commodity, bool partial) const;
    // Stocks, prices and capacities of the owner.
    int Stock(int commodity) const;
    static int Price(int commodity);
    int Capacity() const;
    int FreeCargo() const;
    int CargoSpace(int commodity) const;
    int32_t Treasury() const;
    bool HasOil() const;
    bool AtWarWithNobody() const;
    void Bid(int commodity, int quantity) const;
    // Of two commodities the one with the lower stock (the second on equal stocks).
    int LowerStock(int a, int b) const;
    // The import choices and a buy bid for each.
    void SetImports(int a, int b, int c, int d);
    void BidForImports() const;
    // The armaments offer of the personalities: above the price threshold and at peace, stock / 10 when
    // that is above 2, else 2 when the stock is at least 7.
    void OfferArmsByTenths(int priceAbove) const;
    void OfferArmsPair(int priceAbove) const;
    // Round robin over the finished goods from the dearest down until the bids reach the target.
    void OfferGoodsRoundRobin(int target) const;
    // The minor nations 7-22 drawn at random that get an embassy request (at most `count`).
    void RequestRandomEmbassies(int count, bool outsideOwnRegions);
};

// The finished goods clothing, furniture and hardware from the dearest down.
ShortList<int, 3> GoodsByPriceDescending();

// A small list of {commodity, key} kept in ascending order of the key; a record whose key equals an
// existing one goes before it. Positions count from 1.
class TSortByPriceList {
public:
    struct Rec {
        int16_t fCommodity;
        int16_t fKey;
    };
    std::array<Rec, kNumCommodities> fRecords{}; // held in place: the lists are made many times a turn
    int fCount = 0;
    void InsertSorted(int commodity, int key);
    int GetCount() const { return fCount; }
    int CommodityAt(int position) const;
};

// The foreign minister of the personality kind 0-5; null for another kind.
TPersonalityForeignMinister* MakeForeignMinister(int kind);
// Counters kept since the game started (the arms minister's first allowance) start afresh.
void ResetForeignMinisterCounters();
// The allowances the arms ministers have set since the game started (only whether there was one counts): the
// computer powers' records carry it, so that a loaded game's next allowance is the one the game would set.
int32_t ArmsAllowancesSet();
void SetArmsAllowancesSet(int32_t count);
