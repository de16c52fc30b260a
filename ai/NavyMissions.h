// The naval missions: each holds ships, measures them against four ship-rating requirements, runs the
// cycle assemble -> ready -> act and turns it into task-force orders.
#pragma once

#include <array>
#include <vector>

#include "ai/Missions.h"

class TZone;
class TInvadeMission;

// A ship passes the fitness test of a mission that does not accept weak forces when its whole-number hull
// quotient (condition / full hull) is at least this: only ships at full hull.
constexpr float kShipHullThreshold = 0.5f;

enum NavalState : int32_t { kNavalAssemble = 0, kNavalReady = 1, kNavalAct = 2 };

class TNavyMission : public TMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    struct ShipEntry {
        TShip* fShip = nullptr;
        bool fHandled = false;
    };

    int16_t fTargetZone = -1;   // zone numbers; -1 none
    int16_t fAssemblyZone = -1;
    TShip* fLeadShip = nullptr;
    TTaskForce* fTaskForce = nullptr; // the task force formed at the current zone (the navy lists it)
    std::vector<ShipEntry> fShips;
    int32_t fState = kNavalAssemble;
    NavyVector fRequirements{};
    std::vector<int16_t> fPendingShips; // list positions read, until the ships are found again
    int16_t fPendingLeadShip = -1;      // the lead ship's list position read, until it is found again
    int16_t fPendingTaskForce = -1;     // the task force's place in the navy's list read, likewise

    virtual void ActAtTarget(TTaskForce& taskForce) {}
    virtual int ChooseAssemblyZone();
    virtual void SendShipsTo(int zone);
    virtual void SendLeadShip(int zone);
    virtual int GetCurrentZone() const { return fState == kNavalAssemble ? fAssemblyZone : fTargetZone; }

    int AddForceNeeds(ForceNeeds& needs, bool onlyDeficits) override;
    void RunTurn() override;
    void IssueOrders() override;
    TMission* NextMission() override;
    bool UsesNavy() const override { return true; }
    TNavyMission* AsNavyMission() override { return this; }
    float GetCoverage() const override;
    float GetRequirementTotal() const override;
    float MarginalShipValue(const TShip& ship) const override;
    float ShipSuitability(const TShip& ship, const float* mix) const override;
    void AddShip(TShip* ship, bool runNow) override;
    void RemoveShip(TShip* ship, bool flag) override;
    void ForgetTaskForce(TTaskForce* taskForce) override;
    bool ReleaseForces() override;
    void ResolveReadForces() override;
    void Free() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Strength of the held ships: weighted by their turns to the current zone, and of those within t turns
    // of the target or assembly zone.
    NavyVector PresentStrength(const TShip* without = nullptr, const TShip* with = nullptr) const;
    NavyVector StrengthWithin(int turns) const;
    float CoverageOf(const NavyVector& supply, bool damp) const;
    bool Holds(const TShip* ship) const;
    // The held ships at the zone join the mission's task force, made on the first of them.
    void GatherAt(int zone);
    // The mission's task force while the navy still lists it; null otherwise.
    TTaskForce* ValidTaskForce();
    // Whether the task force held counts (listed by the navy, the owner's, only the mission's ships in it).
    bool TaskForceCounts() const;
    void ClearHandledMarks();
    float ZoneValue(int zone) const;
    float WorkOutZoneValue(int zone) const;

private:
    // PresentStrength() kept under a TProvinceStrengthScope (no ship moves) until a ship joins or leaves;
    // the scope's number (0 none) and the zone it was weighed at name it.
    mutable uint64_t fPresentScope = 0;
    mutable int fPresentZone = -1;
    mutable NavyVector fPresent{};
};

class TControlSeaZoneMission : public TNavyMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Start() override;
    void UpdatePriority() override;
    void UpdateValue() override;
    void UpdateRequirements() override;
    TMission* NextMission() override;
    bool Matches(int kind, int province, int zone) const override;
    bool IsDefensive() const override { return true; }
    void ActAtTarget(TTaskForce& taskForce) override;
    int ChooseAssemblyZone() override;
};

class TEscortMission : public TNavyMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Start() override;
    void UpdateValue() override;
    void UpdateRequirements() override;
    void IssueOrders() override;
    TMission* NextMission() override { return this; }
    bool Matches(int kind, int province, int zone) const override;
    bool IsDefensive() const override { return true; }
};

class TScatteredShipsMission : public TNavyMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool AcceptsWeakForces() const override { return true; }
    void Start() override;
    void UpdatePriority() override { fPriority = kPriorityLowest; }
    void UpdateValue() override;
    void UpdateRequirements() override;
    void RunTurn() override { TMission::RunTurn(); }
    void IssueOrders() override;
    TMission* NextMission() override { return this; }
    bool Matches(int kind, int province, int zone) const override;
    bool IsShipReserve() const override { return true; }
    bool IsDefensive() const override { return true; }
    int ChooseAssemblyZone() override { return -1; }
};

class TBeachheadMission : public TControlSeaZoneMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TInvadeMission* fInvasion = nullptr; // not owned

    void UpdateRequirements() override;
    bool Matches(int kind, int province, int zone) const override;
    TArmyMission* AsArmyMission() override;
    bool ReleaseForces() override;
    bool IsDefensive() const override { return false; }
    void ActAtTarget(TTaskForce& taskForce) override;
};

class TBlockadePortMission : public TControlSeaZoneMission {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPortZone = -1;

    void Start() override;
    void UpdatePriority() override { fPriority = kPriorityLowest; }
    void UpdateRequirements() override;
    TMission* NextMission() override;
    bool Matches(int kind, int province, int zone) const override;
    bool IsDefensive() const override { return false; }
    void ActAtTarget(TTaskForce& taskForce) override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// The zone number of the sea-side zone of a port zone (its first neighbour); -1 when none.
int SeaSideZone(int portZone);
// The number of the country's home port zone; -1 when it has none.
int HomePortZone(int country);
