// A great power stand-in for the industry tests: plain fields for what the industry reads and a
// log of what it asks the world to do.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"

// Backs the owner interface with plain fields, so a test can set what the industry sees and later
// inspect what it asked for. Queries answer from those fields or from small fixed rules, while
// requests adjust the fields, bump a counter or append to a log. TestCity joins one such owner to
// a real city and keeps both alive together. SaveBytes and LoadBytes pass an object through a
// stream over a byte vector, so tests can compare saved forms and check that a read uses up its
// input exactly.
struct FakeCityOwner : TCityOwner {
    bool fHuman = true;
    int32_t fTreasury = 100000;
    int32_t fCreditLimit = 0;
    int16_t fProvinces = 8;
    std::array<int16_t, 13> fNotices{};
    int16_t fTransportCapacity = 15;
    int16_t fTransportUsed = 0;
    std::array<int16_t, kNumCommodities> fSupply{};
    std::array<int16_t, kNumCommodities> fMoved{};
    std::array<int16_t, kNumCommodities> fDelivered{};
    std::array<int16_t, kNumCommodities> fProjected{};
    int16_t fDifficulty = 2;
    bool fTech15 = false;
    int32_t fArmySize = 0;
    int32_t fNavalFigure = 0;
    int16_t fTownTile = 500;
    int16_t fPlacementTile = 501;   // -1: no tile is found

    struct Alert { int16_t kind, argument; };
    struct History { int16_t kind, value, count; };
    struct Unit { int16_t kind, tile; bool veteran; };
    std::vector<Alert> fAlerts;
    std::vector<History> fHistory;
    std::vector<Unit> fMilitary;
    std::vector<Unit> fCivilians;
    std::vector<int16_t> fShips;
    std::vector<int16_t> fPlacementModes;
    int32_t fRefreshes = 0;
    int32_t fTradeHooks = 0;
    int32_t fCollections = 0;

    bool IsHuman() const override { return fHuman; }
    int32_t GetTreasury() const override { return fTreasury; }
    // No limit is applied here: the balance may go below zero, and fCreditLimit is only reported.
    void AdjustTreasury(int32_t delta) override { fTreasury += delta; }
    int32_t GetCreditLimit() const override { return fCreditLimit; }
    int16_t GetProvinceCount() const override { return fProvinces; }
    int16_t GetNoticeState(int16_t kind) const override { return fNotices[kind]; }
    void SetAlert(int16_t kind, int16_t argument) override
    {
        // Later GetNoticeState calls for this kind return 50, while fAlerts keeps every call in
        // order, repeats included. The kind indexes a 13-entry array unchecked, so it must be 0 to
        // 12.
        fNotices[kind] = 50;
        fAlerts.push_back({kind, argument});
    }
    void RecordHistory(int16_t kind, int16_t value, int16_t count) override
    {
        fHistory.push_back({kind, value, count});
    }
    int32_t GetArmySize() const override { return fArmySize; }
    int32_t GetNavalFigure() const override { return fNavalFigure; }
    int16_t GetTransportCapacity() const override { return fTransportCapacity; }
    void SetTransportCapacity(int16_t value) override { fTransportCapacity = value; }
    int16_t GetFreeTransportCapacity() const override
    {
        return static_cast<int16_t>(fTransportCapacity - fTransportUsed);
    }
    // fMoved is not reset here, so raising fSupply in mid-test adds to what is left: a supply of
    // 10 with 3 already moved leaves 7.
    int16_t GetUnmovedSupply(int16_t c) const override { return static_cast<int16_t>(fSupply[c] - fMoved[c]); }
    void AddMoved(int16_t c, int16_t amount) override
    {
        // The amount counts against its own commodity and against the capacity all commodities
        // share: moving 3 of one leaves 12 of the default 15 for the rest. Neither limit is
        // checked, so the caller must keep within both.
        fMoved[c] = static_cast<int16_t>(fMoved[c] + amount);
        fTransportUsed = static_cast<int16_t>(fTransportUsed + amount);
    }
    int16_t GetDeliveredSupply(int16_t c) const override { return fDelivered[c]; }
    int16_t GetProjectedFood(int16_t c) const override { return fProjected[c]; }
    void CollectTerritoryProduction() override { ++fCollections; }
    void TradeHook(const int16_t*) override { ++fTradeHooks; }
    int16_t GetDifficulty() const override { return fDifficulty; }
    bool LocalPowerOwnsTechnology(int16_t tech) const override { return tech == 15 && fTech15; }
    int16_t GetTownTile(const TTown*) const override { return fTownTile; }
    void RefreshViews() override { ++fRefreshes; }
    bool CreateMilitaryUnit(int16_t kind, int16_t tile, bool veteran) override
    {
        fMilitary.push_back({kind, tile, veteran});
        // GetArmySize therefore reflects units raised during the test, on top of any starting size
        // the test set.
        ++fArmySize;
        return true;
    }
    int16_t FindPlacementTile(int16_t tile, int16_t mode) override
    {
        // The mode is logged even when the answer is -1, so a test can see which searches were
        // tried.
        fPlacementModes.push_back(mode);
        return fPlacementTile;
    }
    bool CreateCivilianUnit(int16_t kind, int16_t tile) override
    {
        fCivilians.push_back({kind, tile, false});
        return true;
    }
    bool CreateShip(int16_t shipClass, const TTown*) override
    {
        fShips.push_back(shipClass);
        return true;
    }
    // Merchant classes 1, 2, 5, 6 and 10 carry 2, 4, 8, 4 and 16; every class moves 2 + class / 4.
    int16_t GetShipClassAttack(int16_t cls) const override
    {
        // Class 0 is unarmed too, yet GetShipClassCargo gives it no cargo.
        return (cls == 0 || cls == 1 || cls == 2 || cls == 5 || cls == 6 || cls == 10) ? 0 : 3;
    }
    // The division drops the remainder: classes 0 to 3 move 2, class 4 moves 3.
    int16_t GetShipClassSpeed(int16_t cls) const override { return static_cast<int16_t>(2 + cls / 4); }
    int16_t GetShipClassCargo(int16_t cls) const override
    {
        switch (cls) {
        case 1: return 2;
        case 2: return 4;
        case 5: return 8;
        case 6: return 4;
        case 10: return 16;
        default: return 0;
        }
    }
};

// An industry of a fake power; Init has made its orders and workforce.
struct TestCity {
    FakeCityOwner owner;
    TCity* city = nullptr;

    TestCity() : TestCity(nullptr) {}
    explicit TestCity(void (*setup)(FakeCityOwner&))
    {
        // Setup runs before Init, so Init already sees the values a test chose.
        if (setup) setup(owner);
        city = new TCity;
        city->Init(&owner);
    }
    // The body runs before members are destroyed, so the owner outlives the city that was given
    // its address.
    ~TestCity() { TObject::Free(city); }
    TestCity(const TestCity&) = delete;
    TestCity& operator=(const TestCity&) = delete;

    TPopulationMgr& pop() { return *city->fPopulation; }
    template <class T>
    T& order(int slot)
    {
        // The cast is unchecked: T must be the real type of the order in that slot.
        return *static_cast<T*>(city->GetOrder(slot));
    }
};

#include "platform/McAppStream.h"

// The bytes an object writes.
inline std::vector<uint8_t> SaveBytes(const TObject& object)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1024);
    object.Write(s);
    // Cuts the block to the bytes written, so whole vectors can be compared.
    block.resize(static_cast<size_t>(s.GetPosition()));
    return block;
}

// Reads the object from the bytes; true when the read neither failed nor left bytes over.
inline bool LoadBytes(TObject& object, std::vector<uint8_t> block)
{
    THandleStream s;
    s.Init(&block, 1024);
    object.Read(s);
    return !s.Failed() && s.GetPosition() == static_cast<int32_t>(block.size());
}
