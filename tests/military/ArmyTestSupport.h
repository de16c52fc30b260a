// A small world for the army manager's tests: great powers A (0), B (1) and C (2), a minor nation (7),
// and a handful of linked provinces, each with a capital tile of its own.
#pragma once

#include <gtest/gtest.h>

#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "platform/RunTimeRandom.h"
#include "tests/world/MapTestSupport.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/units/TMilitaryUnit.h"

namespace armytest {

constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kC = 2;
constexpr int kMinor = 7;

// Kinds: 2 line infantry (class 2, speed 1), 4 light cavalry (class 4, speed 3), 0 militia (class 0).
constexpr int kInfantry = 2;
constexpr int kCavalry = 4;
constexpr int kMilitia = 0;

// A battle decided in advance, without losses: the attacker wins when `sAttackerWins`.
class FixedBattle : public TArmyBattle {
public:
    static inline bool sAttackerWins = true;
    TArmyStack* fAttacker = nullptr;
    TArmyStack* fDefender = nullptr;
    void Setup(TArmyStack* attacker, TArmyStack* defender, int, int, int province) override
    {
        fAttacker = attacker;
        fDefender = defender;
        fProvince = province;
    }
    void Start() override { gArmyMgr->ApplyBattleResult(fAttacker, fDefender, sAttackerWins, fProvince); }
};

// Battles decided in advance for the life of the object.
class FixedBattles {
public:
    explicit FixedBattles(bool attackerWins)
    {
        FixedBattle::sAttackerWins = attackerWins;
        fSaved = gMakeArmyBattle;
        gMakeArmyBattle = []() -> TArmyBattle* { return new FixedBattle; };
    }
    ~FixedBattles() { gMakeArmyBattle = fSaved; }

private:
    TArmyBattle* (*fSaved)() = nullptr;
};

class ArmyWorld {
public:
    maptest::TestWorld fWorld;
    TArmyMgr* fManager = nullptr;
    int fPosts = 0;
    void (*fSavedPost)() = nullptr;
    static inline ArmyWorld* sCurrent = nullptr;

    ArmyWorld()
    {
        sCurrent = this;
        fWorld.fSim.fTurn = 5;
        for (int p : {kA, kB, kC}) MakePower(p);
        auto* minor = new TCountry;
        minor->Init(kMinor);
        gCountries[kMinor] = minor;
        fWorld.fSim.fActiveCountries.fill(0);
        for (int c : {kA, kB, kC, kMinor}) fWorld.fSim.fActiveCountries[size_t(c)] = 1;
        fWorld.fSim.fStringLists[10045] = std::vector<std::string>(20, "");
        fWorld.fSim.fStringLists[10045][11] = "lost";
        fWorld.fSim.fStringLists[10045][16] = "[1] attacks";
        fWorld.fSim.fStringLists[10045][17] = "[1] defends";
        std::vector<std::string> kinds(30);
        for (int k = 0; k < 30; ++k) kinds[size_t(k)] = "Kind" + std::to_string(k);
        fWorld.fSim.fStringLists[kListUnitKinds] = kinds;
        // Provinces 0-1 of A, 2 (capital) and 3 of B, 4 of C, 5 of the minor nation; 6 of A far away.
        const int owners[7] = {kA, kA, kB, kB, kC, kMinor, kA};
        for (int p = 0; p < 7; ++p) {
            fWorld.MakeProvince(p, owners[p], 100 + p * 3, kTileSettlementDrawn);
            gCountries[owners[p]]->fProvinces.push_back(p);
        }
        Link(0, 1);
        Link(0, 2);
        Link(1, 2);
        Link(2, 3);
        Link(1, 3);
        Link(3, 4);
        Link(4, 5);
        gCountries[kB]->fCapitalTile = 100 + 2 * 3;
        gCountries[kC]->fCapitalTile = 100 + 4 * 3;
        gCountries[kMinor]->fCapitalTile = 100 + 5 * 3;
        gCountries[kA]->fCapitalTile = 100;
        fManager = new TArmyMgr;
        fManager->Init();
        gArmyMgr = fManager;
        fSavedPost = gPostNextPhase;
        gPostNextPhase = [] { ++sCurrent->fPosts; };
        RunTimeSrand(7);
    }
    ~ArmyWorld()
    {
        gPostNextPhase = fSavedPost;
        if (gArmyMgr) gArmyMgr->Free();
        gArmyMgr = nullptr;
        sCurrent = nullptr;
    }

    static TGreatPower* MakePower(int id)
    {
        auto* p = new TGreatPower;
        p->Init(id, 0);
        gCountries[id] = p;
        gGreatPowers[id] = p;
        return p;
    }

    void Link(int a, int b)
    {
        ProvinceRec& ra = fWorld.fMap.fProvinces[size_t(a)];
        ProvinceRec& rb = fWorld.fMap.fProvinces[size_t(b)];
        ra.fNeighbours[size_t(ra.fNeighbourCount++)] = int16_t(b);
        rb.fNeighbours[size_t(rb.fNeighbourCount++)] = int16_t(a);
    }

    // War from the turn before the current one (or this turn when `thisTurn`).
    void War(int a, int b, bool thisTurn = false)
    {
        const int16_t turn = fWorld.fSim.fTurn;
        fWorld.fSim.fTurn = int16_t(thisTurn ? turn : turn - 1);
        fWorld.fDiplomacy.SetTreatyStateFully(a, b, 6);
        fWorld.fSim.fTurn = turn;
    }

    TMilitaryUnit* Place(int owner, int kind, int province)
    {
        auto* unit = new TMilitaryUnit;
        unit->Init(kind, province, gCountries[owner], 0);
        unit->fName = "Unit" + std::to_string(unit->fSerial);
        return unit;
    }

    TMilitaryUnit* Order(TMilitaryUnit* unit, int target)
    {
        unit->SetOrder(kOrderMove, target);
        return unit;
    }

    int Owner(int province) const { return fWorld.fMap.fProvinces[size_t(province)].fOwner; }
};

} // namespace armytest
