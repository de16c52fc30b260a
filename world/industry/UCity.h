// A great power's national industry and warehouse: stocks, buildings, the production orders, the
// workforce and the production turn that the city phase runs once a turn for each power.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/TPtrList.h"
#include "platform/TObject.h"
#include "world/industry/UCityTasks.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"

class TCityOwner;
class TTown;

// Saved games older than this hold 15 building entries and 60 orders.
constexpr int32_t kVersionRecruitmentAllowance = 19;
// Saved games older than this hold no output index.
constexpr int32_t kVersionOutputIndex = 40;

constexpr int kNumOrderSlots = 61;
constexpr int kNumStatistics = 30;
constexpr int16_t kMaxStock = 9999;       // stocks after a production turn
constexpr int16_t kMaxGoodsAllotment = 2; // Clothing or Furniture a computer power sets aside for its workers
constexpr int16_t kPowerPlantCapacity = 999;
constexpr int32_t kPowerPlantPrice = 5000;

// Order slots of the industry (empty slots stay null).
enum OrderSlot : int16_t {
    kSlotFoodProcessing = 7,
    kSlotFirstGoods = 8, // 8-16: fabric .. arms
    kSlotLastGoods = 16,
    kSlotTrainUntrained = 23,
    kSlotTrainTrained = 24,
    kSlotFirstMilitary = 25, // 25-31 kinds 1-7, 32 kind 24
    kSlotSpecialUnit = 32,
    kSlotFirstCivilian = 34, // 34-42 civilian kinds 0-8
    kSlotLastCivilian = 42,
    kSlotFirstShip = 43, // 43-50
    kSlotLastShip = 50,
    kSlotTransportCapacity = 51,
    kSlotPowerPlant = 52,
    kSlotFirstExpansion = 53, // 53-59 buildings 0-6
    kSlotPopGrowth = 60,
};

// A record other subsystems keep per building.
struct BuildingRec {
    uint8_t fByte = 0;
    int16_t fA = 0;
    int16_t fB = 0;
};

// The industry's pairs of 16-bit values {a, b}, in a record list of element size 4. Records read
// from a stream keep the order they were written in, so the list saves and loads to the same bytes.
class TCityPairList : public TPtrList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr int32_t kPairSize = 4;
    TCityPairList() : TPtrList(kPairSize) {}
    int16_t Compare(const void* a, const void* b) override { return 1; }
};

class TCity : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    struct FreeObject {
        void operator()(TObject* o) const { TObject::Free(o); }
    };

    TCity() = default;
    TCity(const TCity&) = delete;
    TCity& operator=(const TCity&) = delete;

    uint8_t fPowerPlantBought = 0; // paid for; opens at the next production turn
    int16_t fFoodIdled = 0;        // workers kept from work by substitute food this turn
    int16_t fStarved = 0;          // workers who starved this turn
    int16_t fKind0Deliveries = 0;  // production turns that delivered civilians of kind 0
    int16_t fProductionTurns = 0;
    std::array<int16_t, kNumStatistics> fStatistics{};
    std::array<int16_t, kNumCivilianKinds> fCiviliansBuilt{};
    std::array<int16_t, kNumShipClasses> fShipCounts{};
    int32_t fOutputIndex = 0; // decayed industrial output
    uint8_t fMillsIdle = 0;   // two of the textile, steel and lumber mills have spare capacity
    uint8_t fLabourLeft = 0;  // more than 1 labour still free
    std::array<int16_t, kNumCommodities> fStockSupplement{}; // added to a computer power's stocks
    TCityOwner* fOwner = nullptr;                            // not owned
    TTown* fCapitalTown = nullptr;                           // not owned
    int16_t fPowerLabour = 0;                                // labour of the power plant this turn
    std::array<int16_t, kNumCommodities> fStocks{};          // 0..9999 after a production turn
    std::array<std::unique_ptr<TProductionOrder, FreeObject>, kNumOrderSlots> fOrders;
    std::unique_ptr<TPopulationMgr, FreeObject> fPopulation;
    std::array<int16_t, kNumBuildings> fCapacity{};
    std::array<int16_t, kNumBuildings> fSpareCapacity{}; // still free this turn
    std::array<BuildingRec, kNumBuildings> fBuildingRecords{};
    int16_t fGrowthBonus = 0; // raises population growth; not saved
    std::unique_ptr<TTaskList, FreeObject> fTasks;
    std::unique_ptr<TCityPairList, FreeObject> fPairs;
    std::array<int16_t, kNumCommodities> fComputerCounts{}; // raised by the computer player
    std::array<int16_t, kNumCommodities> fArrivals{};       // into stock at the next production turn
    // Clothing and Furniture (0-2 each) a computer power's interior minister set aside for its workers; they
    // live on them at the next production turn.
    std::array<int16_t, 2> fGoodsAllotment{};

    void Init(TCityOwner* owner);

    // The turn.
    virtual void RunProductionTurn();
    virtual void UpdateIdleFlags();
    virtual void DeliverUnitsAndShips();
    virtual void AddTradedGoods(const int16_t* amounts); // 17 amounts, commodities 0-16
    virtual void AddOwnerSupply();
    virtual void AddAllGoods(const int16_t* amounts); // 23 amounts
    virtual void RefreshTerritoryProduction();
    virtual void SetCapitalTown(TTown* town) { fCapitalTown = town; }
    virtual void AddPair(int16_t a, int16_t b);
    virtual int16_t MoveRawMaterials(int16_t commodity, int16_t amount);
    virtual void ClearPairs();
    // Display figures of the industry screen.
    virtual int16_t GetBuildingWorkplaces(int16_t building) const;
    virtual int16_t GetBuildingSize(int16_t building) const;
    virtual int16_t GetBuildingStage(int16_t building) const;
    virtual void BuyPowerPlant(bool buy);
    virtual void SetBuildingRecord(int16_t building, uint8_t byte, int16_t a, int16_t b);
    virtual uint8_t GetBuildingRecord(int16_t building, int16_t& a, int16_t& b) const;
    virtual int16_t GetTransportCapacity() const;
    virtual void SetTransportCapacity(int16_t value);
    virtual std::array<int16_t, kNumCommodities> GetNetDemand();
    virtual bool IsProductionBuilding(int16_t building) const;
    virtual void CheckStocks();

    int16_t GetBuildingCapacity(int16_t building) const;
    int16_t GetRecruitmentAllowance() const;
    int32_t GetFleetSpeedRating() const;
    int32_t GetFleetCargoRating() const;
    int32_t LoseMerchantShips(int32_t cargo, int16_t* lost); // lost: 14 counters, raised

    // Helpers for the orders and the workforce.
    TProductionOrder* GetOrder(int slot) const;
    int16_t& Stock(int c) { return fStocks[static_cast<size_t>(c)]; }
    void AddToStock(int c, int32_t delta); // saturates at the 16-bit range
    void ChangeCapacity(int16_t building, int32_t delta);
    int16_t GetCapitalTile() const; // tile 1 without a capital town

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

private:
    void MakeOrders();
    void ProduceSlots(int first, int last);
};
