// How a great power's national industry reaches the power: money, transport, notices, history
// and new units, answered from the power's own fields and the ship-class table. Parts the power
// does not hold yet (naval figures) answer as a power without them.
#pragma once

#include <cstdint>

#include "world/industry/UCityOwner.h"
#include "world/industry/UProductionOrders.h"

// Lets industry code written against TCityOwner work on a great power without knowing that type.
// Each object is bound to one power when built and keeps no figures of its own, so its answers
// follow the power's present state. Orders such as AddMoved or AdjustTreasury change the power
// itself, and a later question sees the result.
class TGreatPower;

class TGreatPowerCityOwner final : public TCityOwner {
public:
    // The pointer is stored without a null test, so the caller must pass an existing power.
    explicit TGreatPowerCityOwner(TGreatPower* power) : fPower(power) {}
    TGreatPowerCityOwner(const TGreatPowerCityOwner&) = delete;
    TGreatPowerCityOwner& operator=(const TGreatPowerCityOwner&) = delete;

    bool IsHuman() const override;
    bool IsPlayedByPerson() const override;
    int32_t GetTreasury() const override;
    void AdjustTreasury(int32_t delta) override;
    int32_t GetCreditLimit() const override;
    int16_t GetProvinceCount() const override;
    int16_t GetNoticeState(int16_t kind) const override;
    void SetAlert(int16_t kind, int16_t argument) override;
    void RecordHistory(int16_t kind, int16_t value, int16_t count) override;
    int32_t GetArmySize() const override;
    int32_t GetNavalFigure() const override;

    int16_t GetTransportCapacity() const override;
    void SetTransportCapacity(int16_t value) override;
    int16_t GetFreeTransportCapacity() const override;
    int16_t GetUnmovedSupply(int16_t commodity) const override;
    void AddMoved(int16_t commodity, int16_t amount) override;
    int16_t GetDeliveredSupply(int16_t commodity) const override;
    int16_t GetProjectedFood(int16_t commodity) const override;
    void CollectTerritoryProduction() override;
    void TradeHook(const int16_t* stocks) override;

    int16_t GetDifficulty() const override;
    bool LocalPowerOwnsTechnology(int16_t tech) const override;
    int16_t GetTownTile(const TTown* town) const override;
    void RefreshViews() override;

    bool CreateMilitaryUnit(int16_t kind, int16_t tile, bool veteran) override;
    // Gives back the tile it was asked about and ignores the mode, so no search for another place
    // happens here.
    int16_t FindPlacementTile(int16_t tile, int16_t mode) override { return tile; }
    bool CreateCivilianUnit(int16_t kind, int16_t tile) override;
    // The implementation does not read capitalTown; the power's id decides the port zone.
    bool CreateShip(int16_t shipClass, const TTown* capitalTown) override;
    int16_t GetShipClassAttack(int16_t shipClass) const override;
    int16_t GetShipClassSpeed(int16_t shipClass) const override;
    int16_t GetShipClassCargo(int16_t shipClass) const override;

private:
    // Not owned: nothing here deletes it, and the power must outlive this object, as the methods
    // use it without a null test.
    TGreatPower* fPower;
};
