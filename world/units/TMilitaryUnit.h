// A military unit as the countries and the map keep it: kind, owner, province, order and name.
// The armies' own behaviour (movement, battles, upgrades, the unit's full saved form) is added by
// the military work; the fields here are those the countries name, count and garrison with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/TObject.h"

class TCountry;
class TStream;

constexpr int kNumUnitKinds = 30;

class TMilitaryUnit : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;          // unit kind 0-29 (names: string list 10007)
    int16_t fOwner = -1;        // country id
    int16_t fLocation = -1;     // province, -1 none
    int16_t fOrder = 0;         // 0 idle; 2 the order of starting garrisons
    int16_t fTarget = -1;       // order target
    int16_t fSerial = 0;        // name serial, 0 = not yet named
    int16_t fExperience = 0;
    std::string fName;

    // Joins the owner's unit list and the province's unit list (province -1: none).
    void Init(int kind, int province, TCountry* owner, int flags);
    // Unit class 0-9; class 0 is the garrison class.
    int GetUnitClass() const;
    void SetOrder(int order, int target);
    // Moves the unit between the map's province lists (-1 = off the map).
    void SetLocation(int province);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // Leaves its province's list, then deletes itself; the owner drops it from its own list.
    void Free() override;

    // Upgrades (MilitaryUnitUpgrade.cpp). The kind the unit would become: the same class one era on
    // (engineers and commanders one step on) when the owner may raise it, or when neither kind is still
    // available to the owner; -1 for the last kind of a line or while only the present kind is available.
    int16_t GetUpgradeKind() const;
    bool CanUpgrade() const { return GetUpgradeKind() != -1; }
    // Pays the new kind's Arms, Fuel and money and becomes it; false when there is no upgrade or the owner
    // lacks the goods (a person's power also the money).
    bool Upgrade();
    // The upgrade's kind (-1 none) and what it costs; all 0 without one.
    void GetUpgradeCosts(int16_t& kind, int16_t& arms, int16_t& money, int16_t& fuel) const;
};

// What a unit kind costs to raise: kind, first commodity, its amount, second commodity, its amount, money,
// labour (1 untrained, 2 trained, 4 expert); -1 for no commodity. The training orders and upgrades use it.
extern const int16_t kUnitOrderCosts[kNumUnitKinds][7];

// The cost row of a unit kind: kind, first good, its count, second good, its count, money, worker
// type. Column 2 (the Arms count) gives the army size. Filled from the game's tables; all zero
// until then, so every kind counts 0.
extern int16_t gUnitKindCosts[kNumUnitKinds][7];

// The military value of the units standing in a province (summed per-kind values).
int GetProvinceArmyValue(int province);
