// The computer power's interior minister: each city phase it feeds the population and brings raw
// materials in, lets the industry produce, and sets every production order anew (military orders,
// labour, expansions, goods targets, goods orders, spare transport); it passes its raw-material wants
// and one urgent import to the foreign minister. In the civilian phase it tallies the land's resources,
// chooses towns to found and connect, sends its engineer and sets its developers to work.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/FuzzySet.h"
#include "world/countries/Ministers.h"

class TCity;
class TCivUnit;
class TGreatPower;
class TProductionOrder;

constexpr int kNumWants = 61; // one per order number 0-60
constexpr int kNumPlanBuildings = 16;

// The number of units of a material kept back in stock, by money band.
constexpr std::array<int16_t, 4> kReserveByBand = {0, 2, 6, 12};
// The money band chosen for a treasury as the reserve table's index: a value outside every band
// (Choose's -1) counts as the nearest band.
int ReserveBandOf(int32_t treasury, int chosen);

class TPlanningInteriorMinister : public TCityInteriorMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The base record.
    int16_t fPlanning1 = 0;
    int16_t fPlanning2 = 0;
    int16_t fMerchantWish = 1;
    int16_t fTransportWish = 1;
    std::array<int16_t, 7> fCounters{};
    // The planning record.
    std::vector<int32_t> fPlanA;
    std::vector<int32_t> fPlanB;
    int16_t fCyclePosition = 1;
    int16_t fShipClassWanted = 0;
    int16_t fCivilianWork = 0;
    int16_t fCivilianKindToBuild = -1;
    int16_t fUnitKindToBuild = -1;
    int16_t fRunCap = 50;
    int16_t fTownTarget = -1;
    int16_t fReserved = 0;
    std::array<int16_t, kNumWants> fWant{};
    // What the orders the city phase left make, by building: the next turn's purchases size themselves by it
    // before that turn's city phase computes it again.
    std::array<int16_t, kNumPlanBuildings> fProduction{};
    int16_t fLabourShortfall = 0;
    std::array<int16_t, kNumPlanBuildings> fExpansionDemand{};
    std::array<int16_t, 23> fResourceWeight{};
    std::array<int16_t, 23> fSupplyWeight{};
    std::array<int16_t, 23> fResourceShortage{};
    int16_t fArmsHeldBack = 0;
    TFuzzySet fMoneyBands; // not saved
    std::vector<int32_t> fPurchases;
    size_t fWaitingPurchases = 0; // the first entries of the list, waiting from an earlier turn; not saved
    std::array<int16_t, 23> fCivilianWants{};
    int16_t fLumberHeldBack = 0; // not saved

    void Init(int power);
    virtual void SetPlanLists();
    void SetPlanningMode(int a, int b)
    {
        fPlanning2 = int16_t(a);
        fPlanning1 = int16_t(b);
    }

    // TMinister / TCityInteriorMinister.
    void ApplyStartingBonus(TCity& city) override;
    void CapitalFounded() override;
    void RunTurn() override;
    void RunCivilians() override;
    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Requests.
    void RequestShipping(int shipClass);
    // The purchase list: unit kinds and 30 + ship classes, carried out in the city phase, or kept while the
    // treasury lies below the money floor (and before turn 16). An order already waiting from an earlier turn
    // is not put on it again: the list would grow by every turn's staffing and all of it be carried out at
    // once when the treasury recovers. A staffing marks the entries waiting before it orders; the orders
    // answer whether the entry was put on the list.
    void MarkPurchasesWaiting() { fWaitingPurchases = fPurchases.size(); }
    bool OrderShip(int shipClass) { return Order(kShipPurchaseBase + shipClass); }
    bool OrderUnit(int kind) { return Order(kind); }
    static constexpr int32_t kShipPurchaseBase = 30;
    void SetUnitRequest(int civilianKind) { fCivilianKindToBuild = int16_t(civilianKind); }
    int16_t GetSupplyWeight(int c) const { return IsIndex(c) ? fSupplyWeight[size_t(c)] : 0; }
    int16_t GetResourceShortage(int c) const { return IsIndex(c) ? fResourceShortage[size_t(c)] : 0; }
    void ClearResourceShortage(int c)
    {
        if (IsIndex(c)) fResourceShortage[size_t(c)] = 0;
    }

    // The city phase, step by step.
    void FeedAndSupply(TCity& city);
    void PlaceMilitaryOrders();
    int16_t PlanLabour();
    void PlanExpansions();
    void SetGoodsTargets();
    void PlaceGoodsOrders();
    void ExecuteOrder(int n);
    int16_t SecureLabour(int need);
    void UseSpareTransport();
    // Flags: 1 record missing transport as a transport want, 2 record the uncovered rest as a want,
    // 8 ignore the stock. Returns what is available of the amount.
    int16_t BringSupply(int c, int amount, int flags);
    bool TryUpgradeTo(int kind);
    // Whether the power's shipyard builds the class and it can gather the class's materials: each of
    // lumber, fabric, steel, coal and fuel at most what it holds, brings in and makes of it in a turn, the
    // steel mill's making counted only as far as the iron ore and the coal within reach (the arms are held
    // back from turn to turn until the order has them, so they wait on nothing but time). Arms are held for
    // no other class.
    bool CanBuildShipClass(int shipClass) const;
    // The shipyard's order (43-50) that meets the wish for a merchant ship of the class: the last order that
    // builds the class; when none does (the class has gone out of use: the freighter's technology puts the
    // paddle steamer and the clipper in the places of the trader and the indiaman), the merchant order of the
    // most cargo the power can build, or of the most cargo when it can build none. -1 when the yard builds no
    // merchant ship.
    int MerchantOrderFor(int shipClass) const;
    // What the ship orders still wanted this turn (a merchant ship wished and cut short: its want stands from
    // turn to turn until it is built) need of the commodity, when their classes can be gathered; the goods
    // targets keep it in stock. Turned into furniture and clothing that no ship could carry, the lumber and
    // fabric never gathered for the merchant ship, and the power never traded again.
    int32_t ShipMaterialsKept(int c) const;
    int16_t GetIndustryScale() const;
    void ReportNeeds(TCity& city);
    void ComputeProductionPerBuilding();

    // The civilian phase.
    void TallyResources(const std::vector<int>& tiles, const std::vector<uint8_t>& railMap);
    void ChooseTownToConnect(const std::vector<uint8_t>& railMap, const std::vector<uint8_t>& portMap);
    // A place a town could be founded on this phase, with what it would gather there once tallied.
    struct TownSite {
        int fTile = -1;
        bool fPort = false;
        bool fTallied = false;
        SiteTally fTally{};
    };
    // The sites are found once a phase; each raw material tried then looks only at them, and a site is
    // tallied (once) only when its area holds that material at all.
    void FindTownSites(const std::vector<int>& tiles, const std::vector<uint8_t>& railMap,
                       const std::vector<uint8_t>& portMap, std::vector<TownSite>& sites);
    void ChooseTownSiteFor(int c, std::vector<TownSite>& sites);
    int32_t RateTownSite(int tile, const std::array<int16_t, 23>& tally, bool port);
    void SendEngineer(TCivUnit& engineer, const std::vector<uint8_t>& railMap,
                      const std::vector<uint8_t>& portMap);
    void FortifyWithIdleEngineer();
    void DevelopMinesNearTowns();
    // The tiles the power has bought abroad, and those of the minor nations, in map order (gathered with
    // the power's own tiles in one walk over the map).
    void AssignCivilianJobs(const std::vector<int>& boughtTiles);
    void RequestMissingCivilians();
    void WorkMinorLands(const std::vector<int>& minorTiles);
    // Distances (1 on a seed, 0 out of reach) over the power's land into `out`.
    void MakeRailDistanceMap(const std::vector<int>& tiles, std::vector<uint8_t>& out);
    void MakePortDistanceMap(const std::vector<int>& tiles, std::vector<uint8_t>& out);

    TGreatPower* Power() const { return GetOwner(); }
    TCity* City() const;

private:
    static bool IsIndex(int c) { return c >= 0 && c < 23; }
    int16_t& Want(int n) { return fWant[size_t(n)]; }
    void MakeDistanceMap(const std::vector<int>& seeds, const std::array<bool, 8>& passable,
                         std::vector<uint8_t>& out);
    bool Order(int32_t entry);

    // Working lists of the civilian phase, kept so that a turn reuses their room (not saved).
    std::vector<int> fOwnTiles;
    std::vector<int> fBoughtTiles;
    std::vector<int> fMinorTiles;
    std::vector<int> fFrontier;
    std::vector<int> fSeeds;
    std::vector<uint8_t> fRailMap;
    std::vector<uint8_t> fPortMap;
    std::vector<TownSite> fTownSites;
    std::vector<int> fJobTiles;
    std::vector<TCivUnit*> fIdleCivilians;
};

// The four personalities: each fills the plan lists its own way.
class TSteelCityMinister : public TPlanningInteriorMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TSteelCityMinister() { fPersonality = 0; }
    void SetPlanLists() override;
};
class TRailCityMinister : public TPlanningInteriorMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TRailCityMinister() { fPersonality = 1; }
    void SetPlanLists() override;
};
class TShipBuilderCityMinister : public TPlanningInteriorMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TShipBuilderCityMinister() { fPersonality = 2; }
    void SetPlanLists() override;
};
class TEvenCityMinister : public TPlanningInteriorMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TEvenCityMinister() { fPersonality = 3; }
    void SetPlanLists() override;
};

// The interior minister of a personality kind 0-3; null for any other kind.
TPlanningInteriorMinister* MakeInteriorMinister(int kind);

// Moves from the tile toward the seeds of the distance map: the first seed reached (distance 1), and the
// tile visited just before it (the tile itself when it is a seed).
int StepTowardNetwork(int tile, const std::vector<uint8_t>& map, int& previous);
// Keeps the best n scores in descending order; equal scores are passed with probability one half each.
void InsertTopN(float score, int id, std::vector<float>& scores, std::vector<int>& ids, int n);
