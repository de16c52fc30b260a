// A small world for the missions' tests: the navy's ocean (open seas S0 - S1 - S2 - S3 in a chain and the
// port zone of power B's capital opening onto S1) and the land of three great powers: provinces 0 (A's
// capital) and 1 of computer power A, 2 (B's capital) and 3 of B, 4 of C, and 6 of A far from everyone.
// A and B are at war since before this turn in the navy's world; the tests make peace where they need it.
#pragma once

#include <gtest/gtest.h>

#include "ai/ArmyMissions.h"
#include "ai/Missions.h"
#include "ai/NavyMissions.h"
#include "ai/StrengthEvaluation.h"
#include "ai/TAutoGreatPower.h"
#include "platform/McAppStream.h"
#include "tests/military/NavyTestSupport.h"
#include "world/units/TMilitaryUnit.h"

namespace missiontest {

using navytest::kA;
using navytest::kB;
using navytest::kC;

constexpr int kMilitia = 0;  // class 0
constexpr int kInfantry = 2; // a mobile kind

class MissionWorld : public navytest::NavyWorld {
public:
    TAutoGreatPower* fPower = nullptr;

    MissionWorld()
    {
        // A is played by the computer.
        gCountries[kA]->Free();
        fPower = new TAutoGreatPower;
        fPower->TGreatPower::Init(kA, 0);
        gCountries[kA] = fPower;
        gGreatPowers[kA] = fPower;
        Link(fSea[2], fSea[3]);
        (new TZone)->Free(); // a fresh distance cache for the new link

        const int owners[7] = {kA, kA, kB, kB, kC, -1, kA};
        for (int p = 0; p < 7; ++p) {
            if (owners[p] < 0) continue;
            fWorld.MakeProvince(p, owners[p], 1000 + p * 3);
            gCountries[owners[p]]->fProvinces.push_back(p);
            fWorld.fMap.fProvinces[size_t(p)].fEvaluation = 1000;
        }
        LinkProvinces(0, 1);
        LinkProvinces(0, 2);
        LinkProvinces(1, 2);
        LinkProvinces(2, 3);
        LinkProvinces(1, 3);
        LinkProvinces(3, 4);
        gCountries[kA]->fCapitalTile = 1000;
        gCountries[kB]->fCapitalTile = 1000 + 2 * 3;
        gCountries[kC]->fCapitalTile = 1000 + 4 * 3;
        fWorld.fSim.fDifficulty = 0;
        fWorld.fTech.fWorldShipClass.fill(1);
        ComputeShipRatingNorms();
        InstallMissionLinks();
    }
    ~MissionWorld()
    {
        InstallMissionLinks(false);
        fPower->FreeAllMissions();
    }
    MissionWorld(const MissionWorld&) = delete;
    MissionWorld& operator=(const MissionWorld&) = delete;

    void LinkProvinces(int a, int b)
    {
        ProvinceRec& ra = fWorld.fMap.fProvinces[size_t(a)];
        ProvinceRec& rb = fWorld.fMap.fProvinces[size_t(b)];
        ra.fNeighbours[size_t(ra.fNeighbourCount++)] = int16_t(b);
        rb.fNeighbours[size_t(rb.fNeighbourCount++)] = int16_t(a);
    }

    void Peace(int a, int b)
    {
        fWorld.fDiplomacy.fTreatyState[a][b] = fWorld.fDiplomacy.fTreatyState[b][a] = kTreatyNormal;
    }

    // War from the turn before the current one (or this turn when `thisTurn`).
    void War(int a, int b, bool thisTurn = false)
    {
        fWorld.fDiplomacy.fTreatyState[a][b] = fWorld.fDiplomacy.fTreatyState[b][a] = kTreatyWar;
        const int16_t turn = int16_t(thisTurn ? fWorld.fSim.fTurn : fWorld.fSim.fTurn - 1);
        fWorld.fDiplomacy.fTreatyTurn[a][b] = fWorld.fDiplomacy.fTreatyTurn[b][a] = turn;
    }

    TMilitaryUnit* Place(int owner, int kind, int province)
    {
        auto* unit = new TMilitaryUnit;
        unit->Init(kind, province, gCountries[owner], 0);
        return unit;
    }

    static int Number(const TZone* zone) { return GetZoneNumber(zone); }

    // The mission's own record, as its class writes it.
    static std::vector<uint8_t> Record(const TMission& mission)
    {
        std::vector<uint8_t> block;
        auto* s = new THandleStream;
        s->Init(&block, 64);
        mission.Write(*s);
        s->Free();
        return block;
    }

    // Reads a record into a new mission of the class.
    template <class T> static T* ReadBack(std::vector<uint8_t> block)
    {
        auto* s = new THandleStream;
        s->Init(&block, 64);
        auto* m = new T;
        m->Read(*s);
        const bool failed = s->Failed();
        s->Free();
        if (failed) {
            TObject::Free(m);
            return nullptr;
        }
        return m;
    }
};

// A naval mission whose requirements the test sets and the turn leaves alone.
class FixedNavyMission : public TNavyMission {
public:
    void UpdateRequirements() override {}
};

} // namespace missiontest
