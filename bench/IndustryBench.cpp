// One great power's whole industry turn on a mid-game state: goods made and renewed, units and
// ships delivered, the workforce fed.
#include <benchmark/benchmark.h>

#include <array>

#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"

namespace {

// A great power with a mid-game treasury and territory; the world around it makes nothing.
struct BenchOwner : TCityOwner {
    // This and the transport capacity are the only figures that calls from the city can change.
    // The other getters answer from constants or their arguments, so the world around the city
    // stays the same from turn to turn.
    int32_t fTreasury = 200000;
    int16_t fTransportCapacity = 60;
    bool IsHuman() const override { return true; }
    int32_t GetTreasury() const override { return fTreasury; }
    void AdjustTreasury(int32_t delta) override { fTreasury += delta; }
    int32_t GetCreditLimit() const override { return 20000; }
    int16_t GetProvinceCount() const override { return 24; }
    int16_t GetNoticeState(int16_t) const override { return 51; }
    void SetAlert(int16_t, int16_t) override {}
    void RecordHistory(int16_t, int16_t, int16_t) override {}
    int32_t GetArmySize() const override { return 60; }
    int32_t GetNavalFigure() const override { return 80; }
    int16_t GetTransportCapacity() const override { return fTransportCapacity; }
    void SetTransportCapacity(int16_t value) override { fTransportCapacity = value; }
    int16_t GetFreeTransportCapacity() const override { return 10; }
    int16_t GetUnmovedSupply(int16_t) const override { return 5; }
    void AddMoved(int16_t, int16_t) override {}
    int16_t GetDeliveredSupply(int16_t) const override { return 4; }
    int16_t GetProjectedFood(int16_t) const override { return 40; }
    void CollectTerritoryProduction() override {}
    void TradeHook(const int16_t*) override {}
    int16_t GetDifficulty() const override { return 2; }
    bool LocalPowerOwnsTechnology(int16_t) const override { return false; }
    int16_t GetTownTile(const TTown*) const override { return 1200; }
    void RefreshViews() override {}
    bool CreateMilitaryUnit(int16_t, int16_t, bool) override { return true; }
    // Accepts whatever tile it is offered, and the create calls around it report success, so a
    // delivery is never turned down here.
    int16_t FindPlacementTile(int16_t tile, int16_t) override { return tile; }
    bool CreateCivilianUnit(int16_t, int16_t) override { return true; }
    bool CreateShip(int16_t, const TTown*) override { return true; }
    int16_t GetShipClassAttack(int16_t cls) const override { return cls == 1 || cls == 2 ? 0 : 3; }
    int16_t GetShipClassSpeed(int16_t) const override { return 3; }
    // Classes 1 and 2 carry 2 and 4 and have no attack; any other class, say 5, carries 0 and
    // attacks with 3.
    int16_t GetShipClassCargo(int16_t cls) const override { return cls == 1 ? 2 : cls == 2 ? 4 : 0; }
};

// One stock per commodity, in commodity order. A shorter list would still compile and leave the
// last stocks at zero.
constexpr std::array<int16_t, kNumCommodities> kMidGameStocks = {
    60, 50, 80, 70, 60, 20, 30, 12, 20, 25, 15, 20, 10, 8, 8, 8, 12, 90, 60, 30, 30, 0, 0,
};

// The standing orders a player keeps in the middle of the game.
void PlaceOrders(TCity& city)
{
    // Both end slots are included, and each gets an order of 2.
    for (int slot = kSlotFirstGoods; slot <= kSlotLastGoods; ++slot) city.GetOrder(slot)->SetQuantity(2);
    city.GetOrder(kSlotPowerPlant)->SetQuantity(12);
    city.GetOrder(kSlotFoodProcessing)->SetQuantity(4);
    city.GetOrder(kSlotTrainUntrained)->SetQuantity(2);
    city.GetOrder(kSlotTrainTrained)->SetQuantity(1);
    city.GetOrder(kSlotFirstMilitary)->SetQuantity(1);
    city.GetOrder(kSlotFirstCivilian)->SetQuantity(1);
    city.GetOrder(kSlotFirstShip)->SetQuantity(1);
    city.GetOrder(kSlotTransportCapacity)->SetQuantity(1);
    city.GetOrder(kSlotFirstExpansion)->SetQuantity(1);
    city.GetOrder(kSlotPopGrowth)->SetQuantity(1);
}

void BM_IndustryTurn(benchmark::State& state)
{
    // Declared before the city, which is given its address, and still alive when the city is freed
    // at the end.
    BenchOwner owner;
    TCity* city = new TCity;
    city->Init(&owner);
    for (int16_t b = 0; b < kNumBuildings; ++b) city->ChangeCapacity(b, 8);
    int64_t starved = 0;
    for (auto _ : state) {
        // A turn uses up stocks, workers and orders, so all three are set again before each one;
        // otherwise later iterations would measure a poorer city. The workforce goes back to 90 +
        // 35 + 15 = 140. This refill is inside the timed loop and counts towards the result.
        city->fStocks = kMidGameStocks;
        city->fPopulation->SetWorkers(90, 35, 15);
        PlaceOrders(*city);
        // Delivery runs before production, and the idle flags are worked out last, on the state
        // the turn leaves behind.
        city->DeliverUnitsAndShips();
        city->RunProductionTurn();
        city->UpdateIdleFlags();
        starved += city->fStarved;
        benchmark::DoNotOptimize(city->fStocks.data());
    }
    // Using the sum keeps the compiler from dropping the reads of the starved count.
    benchmark::DoNotOptimize(starved);
    TObject::Free(city);
}
BENCHMARK(BM_IndustryTurn);

} // namespace
