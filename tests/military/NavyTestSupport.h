// A small ocean for the navy's tests: open seas S0 - S1 - S2 in a chain, S3 cut off from them, and the
// port zone of power B's capital opening onto S1. Great powers A (0), B (1) and C (2); A and B at war
// since before this turn, C at peace with both. The navy is installed as the game installs it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/RunTimeRandom.h"
#include "tests/world/MapTestSupport.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UOcean.h"

namespace navytest {

constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kC = 2;

constexpr int kFrigate = 3;
constexpr int kShipOfTheLine = 4;
constexpr int kRaider = 7;
constexpr int kBattleship = 9;
constexpr int kDreadnought = 12;

class NavyWorld {
public:
    maptest::TestWorld fWorld;
    std::unique_ptr<TOcean> fOcean;
    std::array<TZone*, 4> fSea{};
    TPortZone* fPort = nullptr;
    TArmyMgr* fArmy = nullptr;
    static constexpr int kPortTile = 30 * kMapColumns + 40;

    NavyWorld()
    {
        fWorld.fSim.fTurn = 5;
        for (int p : {kA, kB, kC}) {
            auto* power = new TGreatPower;
            power->Init(p, 0);
            gCountries[p] = power;
            gGreatPowers[p] = power;
        }
        fWorld.fSim.fActiveCountries.fill(0);
        for (int p : {kA, kB, kC}) fWorld.fSim.fActiveCountries[size_t(p)] = 1;
        TDiplomacyMgr& d = fWorld.fDiplomacy;
        d.fTreatyState[kA][kB] = d.fTreatyState[kB][kA] = kTreatyWar;
        d.fTreatyTurn[kA][kB] = d.fTreatyTurn[kB][kA] = 1;

        ResetZoneNumbering();
        fOcean = std::make_unique<TOcean>();
        gOcean = fOcean.get();
        for (size_t i = 0; i < fSea.size(); ++i) {
            fOcean->fZones.push_back(std::make_unique<TZone>());
            fSea[i] = fOcean->fZones.back().get();
            fSea[i]->fName = "Sea " + std::to_string(i);
            fSea[i]->fCode = int16_t(kFirstZoneCode + int(i));
            TileRec& sea = fWorld.fMap.fTiles[size_t(SeaTile(int(i)))];
            sea.fTerrain = kSeaTerrain;
            sea.fOwner = int8_t(kFirstZoneCode + int(i));
        }
        TileRec& tile = fWorld.fMap.fTiles[size_t(kPortTile)];
        tile.fTerrain = 0;
        tile.fOwner = int8_t(kB);
        tile.fFirstOwner = int8_t(kB);
        fPort = new TPortZone;
        fPort->fPortTile = int16_t(kPortTile);
        fPort->fName = "Port";
        Link(fPort, fSea[1]);
        Link(fSea[0], fSea[1]);
        Link(fSea[1], fSea[2]);
        (new TZone)->Free(); // a fresh distance cache for the links

        fArmy = new TArmyMgr;
        fArmy->Init();
        gArmyMgr = fArmy;
        InstallNavy();
        RunTimeSrand(11);
    }
    ~NavyWorld()
    {
        RemoveNavy();
        if (gArmyMgr) gArmyMgr->Free();
        gArmyMgr = nullptr;
        fOcean.reset();
        gOcean = nullptr;
        while (gZoneList) gZoneList->Free();
    }
    // A sea tile of open-sea zone i (row 10, column 10 + 10 i).
    static int SeaTile(int i) { return 10 * kMapColumns + 10 + 10 * i; }
    NavyWorld(const NavyWorld&) = delete;
    NavyWorld& operator=(const NavyWorld&) = delete;

    static void Link(TZone* a, TZone* b)
    {
        a->AddNeighbourZone(b);
        b->AddNeighbourZone(a);
    }

    static TShip* Ship(int shipClass, TZone* zone, int owner, const std::string& name)
    {
        return CreateShip(shipClass, zone, owner, &name);
    }

    // A listed task force of the ships, with the mission and target.
    static TTaskForce* Force(std::initializer_list<TShip*> ships, int mission, TZone* target = nullptr)
    {
        TShip* first = *ships.begin();
        auto* t = new TTaskForce(first->fZone, first->fOwner);
        for (TShip* s : ships) t->AddShip(s);
        t->fMission = mission;
        t->fTargetZone = target;
        gNavyMgr->AddTaskForce(t);
        return t;
    }

    int Reports() const { return gArmyMgr ? int(gArmyMgr->fReports.size()) : 0; }
};

} // namespace navytest
