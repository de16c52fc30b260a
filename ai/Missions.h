// The computer power's standing military tasks: hold a sea zone, escort shipping off the home port, carry
// an invasion, blockade a port, keep spare ships on station, defend, attack or invade a province. The
// power keeps them in its list, makes them through MakeMission, hands them ships and units, runs each once
// a turn and replaces or drops the ones that ended. This header holds what every mission shares; the
// naval missions are in ai/NavyMissions.h, the army missions in ai/ArmyMissions.h.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/StrengthEvaluation.h"
#include "platform/TObject.h"

class TShip;
class TMilitaryUnit;
class TTaskForce;
class TAutoGreatPower;
class TArmyMission;
class TNavyMission;

// Mission types of the factory.
constexpr int kMissionTypeAttackOrSea = 0;
constexpr int kMissionTypeAttackFollowOn = 1;
constexpr int kMissionTypeInvade = 2;
constexpr int kMissionTypeDefend = 3; // with a province; with a sea zone: sea control or escort
constexpr int kMissionTypeBlockade = 4;
constexpr int kMissionTypeScattered = 5;
constexpr int kMaxMissions = 4096; // a saved count above this is damage
constexpr int kMaxMissionForces = 4096;

constexpr int kPriorityUrgent = 0;
constexpr int kPriorityDefault = 2;
constexpr int kPriorityLowest = 3;
constexpr uint8_t kForceGroupsUnset = 255;

// Coverage of the requirements r by the supply h: sum of sqrt(r_i h_i) / sum of r_i; 1 when exactly met.
// With damping, supply above a requirement counts a quarter. A requirement total of 0 counts as met (1).
float Coverage(const float* r, const float* h, int count, bool damp);

class TMission : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fOwner = -1;
    int16_t fOpponent = -1; // attacks and invasions: the target's owner when they start
    int8_t fPriority = kPriorityDefault;
    float fValue = 0;
    uint8_t fSuspended = 0;
    uint8_t fForceGroups = kForceGroupsUnset;

    virtual bool AcceptsWeakForces() const { return false; }
    // Adds the shortfall to the need record; answers the sum of the record's entries of its own kind.
    virtual int AddForceNeeds(ForceNeeds& needs, bool onlyDeficits) { return 0; }
    virtual void Start() {}
    virtual void UpdatePriority() { fPriority = kPriorityDefault; }
    virtual void UpdateValue() { fValue = 0; }
    virtual void UpdateRequirements() {}
    virtual void RunTurn();
    virtual void IssueOrders() {}
    // This mission (it stays), another (it replaces this one) or null (it is dropped).
    virtual TMission* NextMission() { return this; }
    virtual bool Matches(int kind, int province, int zone) const { return false; }
    virtual bool UsesArmy() const { return false; }
    virtual bool UsesNavy() const { return false; }
    virtual TArmyMission* AsArmyMission() { return nullptr; }
    virtual TNavyMission* AsNavyMission() { return nullptr; }
    virtual bool IsShipReserve() const { return false; }
    virtual bool IsDefensive() const { return false; }
    virtual float GetCoverage() const { return 0; }
    virtual float GetRequirementTotal() const { return 0; }
    virtual float MarginalUnitValue(const TMilitaryUnit& unit) const { return 0; }
    virtual float MarginalShipValue(const TShip& ship) const { return 0; }
    virtual float UnitSuitability(const TMilitaryUnit& unit, const float* mix) const { return 0; }
    virtual float ShipSuitability(const TShip& ship, const float* mix) const { return 0; }
    virtual void AddUnit(TMilitaryUnit* unit, bool runNow) {}
    virtual void AddShip(TShip* ship, bool runNow) {}
    virtual void RemoveUnit(TMilitaryUnit* unit, bool flag) {}
    virtual void RemoveShip(TShip* ship, bool flag) {}
    virtual void ForgetTaskForce(TTaskForce* taskForce) {}
    virtual void SetSuspended(bool flag) { fSuspended = flag ? 1 : 0; }
    virtual bool ReleaseForces() { return false; }
    // The province whose candidate mark the power clears when the mission ends; -1 none.
    virtual int MarkedProvince() const { return -1; }
    // The province the mission marked for after its own (an attack's follow-on target); -1 none. Its mark
    // is cleared too when the mission ends, unless another mission names it.
    virtual int FollowOnProvince() const { return -1; }
    // Whether the mission has nothing left to carry on: the power's choice of the missions that act set
    // it aside and it holds no forces. Such a mission ends, and its target rests before it is chosen again.
    virtual bool IsIdle() const { return false; }
    // Whether the mission's army waits on ships it has none of (an invasion before it lands): after the
    // ships are handed out, such a mission gives its troops back and is set aside.
    virtual bool WaitsForShips() const { return false; }
    // Puts back the forces a read record names by position, once the game's lists are in place, and lets
    // go of forces that changed hands.
    virtual void ResolveReadForces() {}

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // A record of a file older than the missions' own records: the factory's arguments only.
    struct LegacyRecord {
        bool fPresent = false;
        int16_t fType = 0, fProvince = -1, fZone = -1, fTarget = -1;
    };
    LegacyRecord fLegacy;

protected:
    TAutoGreatPower* Power() const;
};

// The mission of the type for the owner (types 0-5); null when none can be made.
TMission* MakeMission(int owner, int type, int province, int zone, int target);
// The first mission of the list that matches the kind, province and zone number; null when none.
TMission* FindMission(const std::vector<TMission*>& missions, int kind, int province, int zone);
// -1, 0 or 1. With s = 1 when descending and -1 otherwise: a higher priority number gives s; on equal
// priority the smaller value-to-requirement ratio gives s. A mission without requirements ranks below
// every mission with some.
int CompareMissions(const TMission& a, const TMission& b, bool descending);
// Most urgent first, then the highest ratio: the order the power staffs its missions in.
void SortMissions(std::vector<TMission*>& missions);

// Makes ships and units that leave the game tell the mission holding them (false: nobody is told).
void InstallMissionLinks(bool install = true);
// After a game is read: every mission of every computer power takes back its ships and units.
void ResolveAllMissionForces();
