// What the national industry needs of the great power that owns it and of the world around it:
// money, advisor notices, transport, history, and the making of units and ships.
#pragma once

#include <cstdint>

class TTown;

// The great power implements this (directly or through a small adapter); the industry, its
// production orders and its population manager reach the rest of the game only through it.
class TCityOwner {
public:
    virtual ~TCityOwner() = default;

    // The power.
    virtual bool IsHuman() const = 0;                           // played by a person on this machine
    // Played by a person on this machine or on another of a network game (the level's gifts follow it).
    virtual bool IsPlayedByPerson() const { return IsHuman(); }
    virtual int32_t GetTreasury() const = 0;
    virtual void AdjustTreasury(int32_t delta) = 0;
    virtual int32_t GetCreditLimit() const = 0;                 // money lenders' credit, in hundredths
    virtual int16_t GetProvinceCount() const = 0;
    virtual int16_t GetNoticeState(int16_t kind) const = 0;     // 0, 50 pending, 51 shown, above
    virtual void SetAlert(int16_t kind, int16_t argument) = 0;
    virtual void RecordHistory(int16_t kind, int16_t value, int16_t count) = 0;
    virtual int32_t GetArmySize() const = 0;
    virtual int32_t GetNavalFigure() const = 0;

    // Transport of raw materials from the territory.
    virtual int16_t GetTransportCapacity() const = 0;
    virtual void SetTransportCapacity(int16_t value) = 0;
    virtual int16_t GetFreeTransportCapacity() const = 0;      // capacity not yet allotted
    virtual int16_t GetUnmovedSupply(int16_t commodity) const = 0;
    virtual void AddMoved(int16_t commodity, int16_t amount) = 0;
    virtual int16_t GetDeliveredSupply(int16_t commodity) const = 0;
    virtual int16_t GetProjectedFood(int16_t commodity) const = 0;  // grain, produce, fish, livestock
    virtual void CollectTerritoryProduction() = 0;
    virtual void TradeHook(const int16_t* stocks) = 0;          // the 23 stocks

    // The game around the power.
    virtual int16_t GetDifficulty() const = 0;                  // 0 easiest .. 4
    virtual bool LocalPowerOwnsTechnology(int16_t tech) const = 0;
    virtual int16_t GetTownTile(const TTown* town) const = 0;
    virtual void RefreshViews() = 0;

    // New units and ships; false when the unit could not be made (it is skipped).
    virtual bool CreateMilitaryUnit(int16_t kind, int16_t tile, bool veteran) = 0;
    virtual int16_t FindPlacementTile(int16_t tile, int16_t mode) = 0;     // -1 none
    virtual bool CreateCivilianUnit(int16_t kind, int16_t tile) = 0;
    virtual bool CreateShip(int16_t shipClass, const TTown* capitalTown) = 0;
    virtual int16_t GetShipClassAttack(int16_t shipClass) const = 0;       // 0 merchant
    virtual int16_t GetShipClassSpeed(int16_t shipClass) const = 0;
    virtual int16_t GetShipClassCargo(int16_t shipClass) const = 0;
};
