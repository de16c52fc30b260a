// The army missions: each holds military units, measures them against five army requirements and gives
// them move orders. Defence holds a province, an attack takes a neighbouring one from a staging province,
// an invasion takes one over the sea together with its naval half.
#pragma once

#include <array>
#include <vector>

#include "ai/Missions.h"

class TBeachheadMission;

// A unit passes the fitness test of a mission that does not accept weak forces when its strength
// fraction (strength / 500) is at least this.
constexpr float kUnitStrengthThreshold = 0.5f;
bool PassesStrengthTest(const TMilitaryUnit& unit);

// The attack's margin over the defence by difficulty 0-4 and fortification level 0-3.
extern const std::array<std::array<float, 4>, 5> kAttackMarginTable;

class TArmyMission : public TMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fProvince = -1; // defended, or the staging province of an attack
    std::vector<TMilitaryUnit*> fUnits; // newest first
    ArmyVector fRequirements{};
    std::vector<int16_t> fPendingUnits; // positions in the owner's unit list read, until found again

    virtual int GetProvince() const { return fProvince; }

    int AddForceNeeds(ForceNeeds& needs, bool onlyDeficits) override;
    TMission* NextMission() override;
    bool UsesArmy() const override { return true; }
    TArmyMission* AsArmyMission() override { return this; }
    float GetCoverage() const override;
    float GetRequirementTotal() const override;
    float MarginalUnitValue(const TMilitaryUnit& unit) const override;
    float UnitSuitability(const TMilitaryUnit& unit, const float* mix) const override;
    void AddUnit(TMilitaryUnit* unit, bool runNow) override;
    void RemoveUnit(TMilitaryUnit* unit, bool flag) override;
    bool ReleaseForces() override;
    void ResolveReadForces() override;
    void Free() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Units held, weight 1 in the mission's province and 0.8 away; at a province, weight 1.
    ArmyVector PresentStrength(const TMilitaryUnit* without = nullptr, const TMilitaryUnit* with = nullptr) const;
    ArmyVector StrengthAt(int province) const;
    float CoverageOf(const ArmyVector& supply, bool damp) const;
    bool Holds(const TMilitaryUnit* unit) const;
    // Every unit of a class other than 0 leaves the mission.
    void ReleaseMobileUnits();

private:
    // PresentStrength() kept under a TProvinceStrengthScope (nothing moves) until a unit joins or leaves;
    // the scope's number (0 none) and the province it was weighed at name it.
    mutable uint64_t fPresentScope = 0;
    mutable int16_t fPresentProvince = -1;
    mutable ArmyVector fPresent{};
};

class TDefendProvinceMission : public TArmyMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool AcceptsWeakForces() const override { return true; }
    void Start() override;
    void UpdatePriority() override;
    void UpdateValue() override;
    void UpdateRequirements() override;
    void IssueOrders() override;
    bool Matches(int kind, int province, int zone) const override;
    bool IsDefensive() const override { return true; }
    int MarkedProvince() const override { return fProvince; }
};

class TAttackProvinceMission : public TArmyMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fTargetProvince = -1;
    int16_t fFollowOn = -1;

    virtual bool ChooseStagingProvince();

    void Start() override;
    void UpdatePriority() override { fPriority = kPriorityDefault; }
    void UpdateValue() override;
    void UpdateRequirements() override;
    void IssueOrders() override;
    TMission* NextMission() override;
    bool Matches(int kind, int province, int zone) const override;
    float UnitSuitability(const TMilitaryUnit& unit, const float* mix) const override;
    bool ReleaseForces() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    int MarkedProvince() const override { return fTargetProvince; }
    int FollowOnProvince() const override { return fFollowOn; }
    bool IsIdle() const override;

protected:
    // The attack's orders at and from the staging province.
    void IssueAttackOrders();
};

class TInvadeMission : public TAttackProvinceMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TBeachheadMission* fBeachhead = nullptr; // owned

    // The transport the army needs: its units', or more when the units still to be bought need more.
    int GetTransportNeed() const;

    int AddForceNeeds(ForceNeeds& needs, bool onlyDeficits) override;
    void Start() override;
    void UpdateRequirements() override;
    void RunTurn() override;
    void IssueOrders() override;
    bool Matches(int kind, int province, int zone) const override;
    bool UsesNavy() const override { return true; }
    TNavyMission* AsNavyMission() override;
    float GetRequirementTotal() const override;
    float MarginalShipValue(const TShip& ship) const override;
    void AddShip(TShip* ship, bool runNow) override;
    void RemoveShip(TShip* ship, bool flag) override;
    void ForgetTaskForce(TTaskForce* taskForce) override;
    void SetSuspended(bool flag) override;
    bool ReleaseForces() override;
    bool ChooseStagingProvince() override;
    // The staging province is chosen afresh every turn, then the attack's rule: an invasion whose
    // target has come to border the owner's land ends, and the target is attacked by land instead.
    TMission* NextMission() override;
    void ResolveReadForces() override;
    void Free() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Makes the beachhead for the zone number, linked to this invasion.
    void MakeBeachhead(int zone);
    bool IsIdle() const override;
    bool WaitsForShips() const override;
};

// V = value x (1 + n / g) / 5000: n of the g neighbours ruled by the country; value / 5000 without any.
float ProvinceValueFor(int province, int country);
