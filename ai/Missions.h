// The computer power's military missions as its list keeps them: made through one factory, saved with the
// power as class-tagged objects, and asked for their orders in the military phase. What each type of mission
// does (defend a province, control a sea zone, escort, invade, gather scattered ships) is the missions' own
// work; until it is built a mission keeps its record and issues no orders.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

constexpr int kMissionDefendProvince = 3; // with a province; with a sea zone: sea control or escort
constexpr int kMissionEscort = 4;
constexpr int kMissionScatteredShips = 5;
constexpr int kMaxMissions = 4096; // a saved count above this is damage

class TMission : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fOwner = -1;
    int16_t fType = 0;
    int16_t fProvince = -1;
    int16_t fZone = -1; // sea-zone number, -1 none
    int16_t fTarget = -1;

    virtual void IssueOrders() {}

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// The mission of the type for the owner; null when none can be made.
TMission* MakeMission(int owner, int type, int province, int zone, int target);
