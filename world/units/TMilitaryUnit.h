// A military unit of any country: it stands in a province, in the province's chain of units kept in
// order of unit class, and belongs to its country's unit list. Kinds, classes, attributes and costs
// come from the units' tables; upgrades lead a unit to the same class one era later.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/units/TUnit.h"
#include "world/units/UnitTables.h"

class TCountry;
class TStream;

constexpr int kUnitTrailLength = 6;
constexpr int kMaxUnitNameLength = 32;
constexpr int16_t kNewUnitStrength = 500;
// The unit's battle flags: dug in (a quick resolution's defender that digs in), routed (broken in its last
// battle: a quick resolution's, or a fought battle's unit that fled the field in rout), withdrew (a fought
// battle's unit that left the field in good order).
constexpr int16_t kBattleFlagDugIn = 1;
constexpr int16_t kBattleFlagRouted = 2;
constexpr int16_t kBattleFlagWithdrew = 4;

class TMilitaryUnit : public TUnit {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fName;                            // commanders' place names; the others' given names
    std::array<int16_t, kUnitTrailLength> fTrail; // the last locations
    int16_t fStrength = kNewUnitStrength;
    int16_t fEra = 0;                 // kind / 8 when placed; upgrades keep it
    int16_t fExperience = 0;          // 0-400
    int16_t fBattleFlags = 0;         // bit 1 dug in, bit 2 routed, bit 4 withdrew
    int16_t fBattleStartStrength = 0; // not saved
    TObject* fMission = nullptr;      // the computer power's mission holding the unit (run time)

    TMilitaryUnit();
    ~TMilitaryUnit() override;
    TMilitaryUnit(const TMilitaryUnit&) = delete;
    TMilitaryUnit& operator=(const TMilitaryUnit&) = delete;

    // Places the unit in the province for the owner; a commander is named after a place of its
    // country; the trail starts at the province.
    void Init(int kind, int province, TCountry* owner, int creationValue);

    // The next unit in the province's chain.
    TMilitaryUnit* NextInProvince() const { return static_cast<TMilitaryUnit*>(fNext); }

    // Moves the unit into the province's chain in class order, in front of the units of its own
    // class (-1: off the map). A move order's target is lost.
    void SetLocation(int province) override;
    void Detach() override;
    // The six trail entries become the location.
    virtual void ResetTrail();

    int GetUnitClass() const { return GetKindUnitClass(fKind); }
    // The Arms the unit weighs when carried by sea: 1 for a commander.
    int GetArmsCost() const;
    int32_t GetAttributePercent(int attribute) const { return GetKindAttributePercent(fKind, attribute); }
    // The kind the unit would become, -1 none; CanUpgrade when there is one.
    int GetUpgradeKind() const;
    bool CanUpgrade() const { return GetUpgradeKind() != -1; }
    // Pays for the next kind out of the owner's stocks and treasury and becomes it; false when there
    // is none or the owner cannot pay.
    bool Upgrade();
    void GetUpgradeCosts(int& kind, int& arms, int& money, int& fuel) const;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

protected:
    bool AddToOwnerList(TCountry& owner) override;
    void RemoveFromOwnerList() override;
    bool IsSoundKind(int kind) const override;
    bool IsSoundLocation(int location) const override;
};

// Told when a unit or ship that a mission holds goes out of the game, so the mission forgets it; set by
// the computer players.
extern void (*gForceLeavesMission)(TObject* mission, const TObject* force);

// The first unit with the serial in the unit lists of the countries in country order; null for 0
// or when none has it.
TMilitaryUnit* FindMilitaryUnitBySerial(int32_t serial);

// The military value of the units standing in a province (summed per-kind values).
int GetProvinceArmyValue(int province);

// The end of the land-combat phase for every unit: the map's move arrows go, a unit with strength
// and a location ticks its order, any other unit is taken off the map and freed.
void SettleUnitsAfterCombat();
