// An invasion across the sea from the fleet's turn to the land combat: the troops land only when an
// invading fleet of their power carried out its invasion, and only as many as its surviving ships carry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "military/UNavy.h"
#include "tests/military/ArmyTestSupport.h"
#include "world/map/UOcean.h"
#include "world/units/ShipClasses.h"

using namespace armytest;

namespace {

constexpr int kFrigate = 3;
constexpr int kShipOfTheLine = 4;
constexpr int kDreadnought = 12;
constexpr int kTarget = 3; // B's, across the sea from A's province 6
constexpr int kInvaders = 4;

// The army's small world with one open sea beside it and the navy installed.
class InvasionWorld : public ArmyWorld {
public:
    std::unique_ptr<TOcean> fOcean;
    TZone* fSea = nullptr;

    InvasionWorld()
    {
        ResetZoneNumbering();
        fOcean = std::make_unique<TOcean>();
        gOcean = fOcean.get();
        fOcean->fZones.push_back(std::make_unique<TZone>());
        fSea = fOcean->fZones.back().get();
        fSea->fName = "Narrow Sea";
        fSea->fCode = int16_t(kFirstZoneCode);
        TileRec& sea = fWorld.fMap.fTiles[size_t(10 * kMapColumns + 10)];
        sea.fTerrain = kSeaTerrain;
        sea.fOwner = int8_t(kFirstZoneCode);
        InstallNavy();
    }
    ~InvasionWorld()
    {
        RemoveNavy();
        fOcean.reset();
        gOcean = nullptr;
        while (gZoneList) gZoneList->Free();
    }
    InvasionWorld(const InvasionWorld&) = delete;
    InvasionWorld& operator=(const InvasionWorld&) = delete;

    TTaskForce* Fleet(int owner, int shipClass, int ships, int mission)
    {
        auto* t = new TTaskForce(fSea, owner);
        for (int i = 0; i < ships; ++i) {
            const std::string name = "Ship" + std::to_string(owner) + "-" + std::to_string(i);
            t->AddShip(CreateShip(shipClass, fSea, owner, &name));
        }
        t->fMission = mission;
        if (mission == kMissionInvade) t->fTargetProvince = fWorld.fMap.GetProvince(kTarget);
        gNavyMgr->AddTaskForce(t);
        return t;
    }

    int LandedOnTarget() const
    {
        int landed = 0;
        for (const TMilitaryUnit* unit : gCountries[kA]->fUnits) landed += unit->fLocation == kTarget;
        return landed;
    }
};

enum class FleetFate { kWhole, kDamagedBelowNeed, kSunk, kNeverThere };

enum class Landing { kAll, kSome, kNone };

struct InvasionCase {
    const char* fName;
    FleetFate fFate;
    Landing fLanding;
};

struct Landed {
    int fSent = 0;   // troops ordered across
    int fLanded = 0; // of them, standing in the target province after the combat
    int fRoom = 0;   // troops the fleet's surviving ships carry
};

// Plays the case on a fresh world with the run-time generator seeded `seed`: the fleet's turn, then the
// land combat. Returns the troops sent and landed, or nothing when the sea battle did not turn out as the
// case wants (another seed is tried).
std::optional<Landed> PlayInvasion(const InvasionCase& c, uint32_t seed)
{
    InvasionWorld w;
    w.War(kA, kB);
    const int cost = w.Place(kA, kInfantry, 6)->GetArmsCost(); // the first of the troops
    TTaskForce* invaders = nullptr;
    if (c.fFate == FleetFate::kDamagedBelowNeed) {
        // A dreadnought and a battered frigate (the first hit on it sinks it), carrying every unit with no
        // room to spare, meet two ships of the line: with the frigate lost some stay behind.
        invaders = w.Fleet(kA, kDreadnought, 1, kMissionInvade);
        const std::string name = "Battered";
        TShip* frigate = CreateShip(kFrigate, w.fSea, kA, &name);
        frigate->fCondition = 1;
        invaders->AddShip(frigate);
    } else if (c.fFate != FleetFate::kNeverThere) {
        invaders =
            w.Fleet(kA, kFrigate, (kInvaders * cost + 1) / kShipTroopCapacity[kFrigate], kMissionInvade);
    }
    const int troops =
        invaders && c.fFate == FleetFate::kDamagedBelowNeed ? invaders->GetTroopCapacity() / cost : kInvaders;
    for (int i = 1; i < troops; ++i) w.Place(kA, kInfantry, 6);
    for (TMilitaryUnit* unit : gCountries[kA]->fUnits) w.Order(unit, kTarget);
    const int need = troops * cost;
    int room = 0;
    RunTimeSrand(seed);
    if (invaders) {
        EXPECT_GE(invaders->GetTroopCapacity(), need);
        if (c.fFate != FleetFate::kWhole) {
            TTaskForce* enemy = c.fFate == FleetFate::kSunk ? w.Fleet(kB, kShipOfTheLine, 6, kMissionPatrol)
                                                            : w.Fleet(kB, kShipOfTheLine, 2, kMissionPatrol);
            ResolveSeaBattle(invaders, enemy);
            const int left = invaders->GetShipCount();
            const bool wanted = c.fFate == FleetFate::kSunk
                                    ? left == 0
                                    : left > 0 && invaders->GetTroopCapacity() < need && invaders->fDone == 0;
            if (!wanted) return std::nullopt;
        }
        room = invaders->GetShipCount() > 0 ? invaders->GetTroopCapacity() / cost : 0;
        // The navy's turn: a fleet that is not done carries out its invasion.
        invaders->CarryOutMission();
    }
    w.fManager->RunCombatPhase();
    const int landed = w.LandedOnTarget();
    // The troops that did not land are at home or lost at sea: none is left marching.
    for (const TMilitaryUnit* unit : gCountries[kA]->fUnits)
        EXPECT_TRUE(unit->fLocation == 6 || unit->fLocation == kTarget);
    if (landed == 0) EXPECT_EQ(w.Owner(kTarget), kB) << c.fName;
    if (landed > 0) EXPECT_EQ(w.Owner(kTarget), kA) << c.fName;
    return Landed{troops, landed, room};
}

TEST(Invasion, TroopsLandOnlyAsTheirFleetCarriesThem)
{
    const InvasionCase cases[] = {
        {"fleet whole", FleetFate::kWhole, Landing::kAll},
        {"fleet damaged below the need", FleetFate::kDamagedBelowNeed, Landing::kSome},
        {"fleet sunk", FleetFate::kSunk, Landing::kNone},
        {"no fleet there", FleetFate::kNeverThere, Landing::kNone},
    };
    for (const InvasionCase& c : cases) {
        std::optional<Landed> result;
        // The first seed with which the sea battle turns out as the case wants.
        for (uint32_t seed = 1; seed <= 300 && !result; ++seed) result = PlayInvasion(c, seed);
        ASSERT_TRUE(result) << c.fName << ": no seed gave that sea battle";
        switch (c.fLanding) {
        case Landing::kAll:
            EXPECT_EQ(result->fLanded, result->fSent) << c.fName;
            break;
        case Landing::kSome:
            EXPECT_GT(result->fLanded, 0) << c.fName;
            EXPECT_LT(result->fLanded, result->fSent) << c.fName;
            EXPECT_EQ(result->fLanded, result->fRoom) << c.fName; // the lost ship's troops drowned
            break;
        case Landing::kNone:
            EXPECT_EQ(result->fLanded, 0) << c.fName;
            break;
        }
    }
}

} // namespace
