// The tactical sea battle: the field of rows of 6 and its distance, sailing costs by the wind, the chance
// and the damage of sea fire by aiming mode, sinking, deployment, and whole seeded battles of fixture
// fleets fought by the computer to their end, with the damage written back to the ships.
#include <gtest/gtest.h>

#include <memory>
#include <queue>
#include <vector>

#include "military/UNavyTacBattle.h"
#include "tests/military/NavyTestSupport.h"

namespace {

using namespace navytest;

constexpr int kIronclad = 8;

int SeaHex(int row, int column)
{
    return row * kSeaRowLength + column;
}

// A sea battle of two task forces, its sides made as the battle's set-up makes them.
class SeaBattle {
public:
    std::unique_ptr<TNavyBattle> fBattle = std::make_unique<TNavyBattle>();
    TNavyPlayer* fAttacker = nullptr;
    TNavyPlayer* fDefender = nullptr;

    SeaBattle(TTaskForce* attacker, TTaskForce* defender)
    {
        gPostNextMoveCommand = nullptr; // the posted moves run one after another here
        fAttacker = new TNavyAutoPlayer;
        fAttacker->Init(attacker, true, false, attacker ? attacker->fOwner : kA);
        fDefender = new TNavyAutoPlayer;
        fDefender->Init(defender, false, false, defender ? defender->fOwner : kB);
        fBattle->SetUp(fAttacker, fDefender);
    }
    TNavyTacUnit* Unit(int side, size_t i) const
    {
        return AsNavyTacUnit((side == 0 ? fAttacker : fDefender)->fUnits.at(i));
    }
    // Puts the unit on the hex without deployment.
    void Place(TTacticalUnit* unit, int hex) { fBattle->DeployUnit(unit, hex, false); }
};

// The distance on the sea field is the number of steps between neighbours, for every pair of hexes.
TEST(NavyTacBattleTest, SeaDistanceIsTheStepCountOverNeighboursForEveryPair)
{
    TNavyBattle battle;
    battle.SetUp(nullptr, nullptr);
    ASSERT_EQ(battle.fHexCount, kSeaHexCount);
    ASSERT_EQ(battle.fRowLength, kSeaRowLength);
    std::array<int, 6> n{};
    for (int from = 0; from < kSeaHexCount; ++from) {
        std::vector<int> steps(size_t(kSeaHexCount), -1);
        std::queue<int> queue;
        steps[size_t(from)] = 0;
        queue.push(from);
        while (!queue.empty()) {
            const int h = queue.front();
            queue.pop();
            battle.GetNeighbours(h, n);
            for (int to : n)
                if (to >= 0 && steps[size_t(to)] < 0) {
                    steps[size_t(to)] = steps[size_t(h)] + 1;
                    queue.push(to);
                }
        }
        for (int to = 0; to < kSeaHexCount; ++to)
            ASSERT_EQ(SeaHexDistance(from, to), steps[size_t(to)]) << from << " to " << to;
    }
}

TEST(NavyTacBattleTest, TheWindSetsTheSailingCostOfEachDirection)
{
    TNavyBattle battle;
    battle.SetUp(nullptr, nullptr);
    EXPECT_GE(battle.fWind, 0);
    EXPECT_LT(battle.fWind, 6);
    struct Case {
        int wind;
        std::array<int32_t, 6> costs;
    };
    for (const Case& c : {Case{0, {15, 10, 20, 40, 20, 10}}, Case{1, {10, 15, 10, 20, 40, 20}},
                          Case{3, {40, 20, 10, 15, 10, 20}}, Case{5, {10, 20, 40, 20, 10, 15}}}) {
        battle.SetWind(c.wind);
        EXPECT_EQ(battle.fSailingCost, c.costs) << "wind " << c.wind;
    }
}

// The cheapest costs the bucket walk finds are those of passes of relaxation over the whole field, for
// sailing ships under every wind and for a steamer; occupied hexes and rows beyond the field are closed.
TEST(NavyTacBattleTest, SailingCostsByWindGiveTheMoveRange)
{
    NavyWorld w;
    TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Swift");
    TShip* ironclad = NavyWorld::Ship(kIronclad, w.fSea[0], kA, "Anvil");
    TShip* blocker = NavyWorld::Ship(kFrigate, w.fSea[1], kB, "Rock");
    SeaBattle s(NavyWorld::Force({frigate, ironclad}, kMissionPatrol),
                NavyWorld::Force({blocker}, kMissionPatrol));
    TNavyBattle& b = *s.fBattle;
    ASSERT_EQ(b.fFieldWidth, 11 + GetShipClassGunnery(kIronclad)); // the longest range, 8, plus 11
    TNavyTacUnit* sail = s.Unit(0, 0);
    TNavyTacUnit* steam = s.Unit(0, 1);
    ASSERT_TRUE(sail->IsSailingShip());
    ASSERT_FALSE(steam->IsSailingShip());
    const int start = SeaHex(9, 2);
    s.Place(s.Unit(1, 0), SeaHex(9, 3)); // the neighbour in direction 1 is taken

    std::array<int, 6> n{};
    for (int wind = 0; wind < 6; ++wind) {
        b.SetWind(wind);
        for (TNavyTacUnit* unit : {sail, steam}) {
            s.Place(unit, start);
            unit->fMovesLeft = 40;
            b.ComputeMoveRange(unit);
            // Passes with thresholds of 10 up to the moves left.
            std::vector<int> cost(size_t(kSeaHexCount), -1);
            cost[size_t(start)] = 0;
            for (int threshold = 10; threshold <= unit->fMovesLeft; threshold += 10)
                for (int h = 0; h < kSeaHexCount; ++h) {
                    if (cost[size_t(h)] < 0) continue;
                    b.GetNeighbours(h, n);
                    for (int d = 0; d < 6; ++d) {
                        const int to = n[size_t(d)];
                        if (to < 0 || b.fHexes[size_t(to)].fUnit || to / kSeaRowLength >= b.fFieldWidth)
                            continue;
                        const int c = cost[size_t(h)] + b.StepCost(unit, d);
                        if (c <= unit->fMovesLeft && (cost[size_t(to)] < 0 || c < cost[size_t(to)]))
                            cost[size_t(to)] = c;
                    }
                }
            for (int h = 0; h < kSeaHexCount; ++h)
                ASSERT_EQ(b.fMoveCost[size_t(h)], cost[size_t(h)]) << "wind " << wind << " hex " << h;
            b.TakeUnitOffField(start);
        }
    }
    // Exact figures under wind 0: downwind (direction 0) 15, against the wind (3) 40, a steamer 10.
    b.SetWind(0);
    s.Place(sail, start);
    sail->fMovesLeft = 40;
    b.ComputeMoveRange(sail);
    b.GetNeighbours(start, n);
    EXPECT_EQ(b.fMoveCost[size_t(n[0])], 15);
    EXPECT_EQ(b.fMoveCost[size_t(n[1])], -1) << "an occupied hex";
    EXPECT_EQ(b.fMoveCost[size_t(n[2])], 20);
    EXPECT_EQ(b.fMoveCost[size_t(n[3])], 40);
    EXPECT_EQ(b.fMoveCost[size_t(n[5])], 10);
    b.TakeUnitOffField(start);
    s.Place(steam, start);
    steam->fMovesLeft = 20;
    b.ComputeMoveRange(steam);
    for (int d : {0, 2, 3, 4, 5}) EXPECT_EQ(b.fMoveCost[size_t(n[size_t(d)])], 10);
    EXPECT_EQ(b.fMoveCost[size_t(SeaHex(11, 2))], 20);
    EXPECT_EQ(b.fMoveCost[size_t(SeaHex(13, 2))], -1) << "beyond the moves left";
    b.TakeUnitOffField(start);
    s.Place(steam, SeaHex(b.fFieldWidth - 1, 0));
    b.ComputeMoveRange(steam);
    EXPECT_EQ(b.fMoveCost[size_t(SeaHex(b.fFieldWidth, 0))], -1) << "the rows beyond the field width";
}

TEST(NavyTacBattleTest, ABattleUnitTakesItsShipsFiguresAndMovesAfterItsSail)
{
    NavyWorld w;
    TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Swift");
    frigate->fExperience = 399;
    frigate->fCondition = 700;
    TNavyTacUnit unit;
    unit.Init(frigate);
    EXPECT_EQ(unit.fKind, 0);
    EXPECT_EQ(unit.fStrength, 700);
    EXPECT_EQ(unit.fHull, 700);
    EXPECT_EQ(unit.fSail, 10 * GetShipClassTacticalSpeed(kFrigate));
    EXPECT_EQ(unit.fMovesLeft, unit.fSail) << "the moves are taken after the sail is known";
    EXPECT_EQ(unit.fExperienceLevel, 3);
    EXPECT_EQ(unit.GetRange(), GetShipClassGunnery(kFrigate));
    EXPECT_EQ(unit.GetHullMaximum(), GetShipClassHull(kFrigate));
    EXPECT_EQ(unit.fHex, kTacNotDeployed);

    struct Case {
        int shipClass;
        int type;
        float firepower;
        float vulnerability;
    };
    for (const Case& c : {Case{3, 0, 3.0f, 0.045f}, Case{4, 1, 3.5f, 0.04f}, Case{7, 2, 4.0f, 0.04f},
                          Case{8, 3, 4.0f, 0.022f}, Case{9, 4, 8.0f, 0.02f}, Case{11, 5, 8.0f, 0.025f},
                          Case{12, 6, 15.0f, 0.015f}, Case{13, 7, 15.0f, 0.022f}}) {
        TShip* ship = NavyWorld::Ship(c.shipClass, w.fSea[0], kA, "S" + std::to_string(c.shipClass));
        TNavyTacUnit u;
        u.Init(ship);
        EXPECT_EQ(u.fKind, c.type);
        EXPECT_FLOAT_EQ(u.GetFirepower(), c.firepower);
        EXPECT_FLOAT_EQ(u.GetVulnerability(), c.vulnerability);
        EXPECT_EQ(u.IsSailingShip(), c.type < 2);
    }
    for (int other : {-1, 0, 1, 2, 5, 6, 10, 14, 200}) EXPECT_EQ(SeaTypeOfShipClass(other), -1) << other;
    // A ship whose class does not fight at sea (read from a damaged file, say) stays out of the battle.
    TShip* odd = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Odd");
    TTaskForce* force = NavyWorld::Force({frigate, odd}, kMissionPatrol);
    odd->fClass = 1;
    TNavyPlayer side;
    side.Init(force, false, false, kA);
    ASSERT_EQ(side.fUnits.size(), 1u);
    EXPECT_EQ(AsNavyTacUnit(side.fUnits[0])->GetShip(), frigate);
    EXPECT_EQ(side.fUnits[0]->fMayFire, 1) << "the defender's ships start ready to fire";
    odd->fClass = kFrigate;
}

// Damage by aiming mode: hull, crew or sails; at 0 the ship sinks with both figures 0.
TEST(NavyTacBattleTest, DamageFallsOnHullCrewOrSailsByTheAimingMode)
{
    struct Case {
        int mode;
        float amount;
        int hull, strength, sail;
        int status;
    };
    const Case cases[] = {
        {kAimHull, 100.9f, 900 - 100, 900 - 25, 40, kTacGoodOrder},
        {kAimCrew, 100.9f, 900 - 25, 900 - 75, 40, kTacGoodOrder},
        {kAimSails, 100.9f, 900 - 25, 900, 30, kTacGoodOrder}, // an amount of 10 or more always hits a sail
        {kAimSails, 0.0f, 900, 900, 40, kTacGoodOrder},        // none never does
        {kAimHull, 900.0f, 0, 0, 40, kTacDestroyed},
        {kAimCrew, 1200.0f, 0, 0, 40, kTacDestroyed}, // the crew goes first: both end at 0
        {kAimSails, 3600.0f, 0, 0, 30, kTacDestroyed},
        {7, 100.9f, 900 - 100, 900 - 25, 40, kTacGoodOrder}, // an unknown mode aims at the hull
    };
    for (const Case& c : cases) {
        TNavyTacUnit u;
        u.fHull = u.fStrength = 900;
        u.fSail = 40;
        u.TakeDamage(c.amount, c.mode);
        EXPECT_EQ(u.fHull, c.hull) << c.mode << " " << c.amount;
        EXPECT_EQ(u.fStrength, c.strength) << c.mode << " " << c.amount;
        EXPECT_EQ(u.fSail, c.sail) << c.mode << " " << c.amount;
        EXPECT_EQ(u.fStatus, c.status) << c.mode << " " << c.amount;
    }
    TNavyTacUnit bare;
    bare.fHull = bare.fStrength = 900;
    bare.fSail = 0;
    bare.TakeDamage(50.0f, kAimSails);
    EXPECT_EQ(bare.fSail, 0) << "no sail left to lose";
}

TEST(NavyTacBattleTest, TheHitChanceFallsWithTheDistanceOverHalfTheRange)
{
    NavyWorld w;
    TShip* dread = NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "Dread");
    TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[1], kB, "Swift");
    SeaBattle s(NavyWorld::Force({dread}, kMissionPatrol), NavyWorld::Force({frigate}, kMissionPatrol));
    TNavyTacUnit* shooter = s.Unit(0, 0);
    ASSERT_EQ(shooter->GetRange(), 13);
    s.Place(shooter, SeaHex(4, 2));
    struct Case {
        int experienceLevel;
        int hex;
        float chance;
    };
    // q = distance / 6.5; chance = 5 x level + 80 / (q^3 + 1).
    const Case cases[] = {
        {0, SeaHex(4, 3), 79.7098f},  // distance 1
        {4, SeaHex(4, 3), 99.7098f},  // a sure hit
        {0, SeaHex(17, 2), 8.8889f},  // distance 13, the whole range: q = 2
        {2, SeaHex(17, 2), 18.8889f}, //
        {0, SeaHex(10, 3), 44.7796f}, // distance 6
        {0, SeaHex(29, 0),
         1.38179f}, // distance 25, beyond the range still has its chance; the range is checked apart
    };
    for (const Case& c : cases) {
        shooter->fExperienceLevel = c.experienceLevel;
        EXPECT_NEAR(s.fBattle->HitChance(shooter, c.hex), c.chance, 0.001f) << c.hex;
    }
    EXPECT_TRUE(s.fBattle->InGunRange(shooter, SeaHex(17, 2)));
    EXPECT_FALSE(s.fBattle->InGunRange(shooter, SeaHex(18, 2)));
}

// A sure hit with the firing side's aiming mode; the sunk target leaves its hex and the battle ends.
TEST(NavyTacBattleTest, FireDamagesByTheSidesAimingModeAndASunkShipLeavesTheField)
{
    NavyWorld w;
    TShip* dread = NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "Dread");
    TShip* battleship = NavyWorld::Ship(kBattleship, w.fSea[1], kB, "Bulwark");
    TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[1], kB, "Swift");
    SeaBattle s(NavyWorld::Force({dread}, kMissionPatrol),
                NavyWorld::Force({battleship, frigate}, kMissionPatrol));
    TNavyBattle& b = *s.fBattle;
    TNavyTacUnit* shooter = s.Unit(0, 0);
    TNavyTacUnit* big = s.Unit(1, 0);
    TNavyTacUnit* small = s.Unit(1, 1);
    shooter->fExperienceLevel = 4;
    s.Place(shooter, SeaHex(8, 2));
    s.Place(big, SeaHex(8, 3));
    s.Place(small, SeaHex(8, 1));

    // 0.02 x 15 x 2800 in single precision: 839.99994.
    b.fSideToMove = 0;
    b.SetTargetingMode(kAimCrew);
    b.SetTargetingMode(3); // refused
    b.SetTargetingMode(-1);
    EXPECT_EQ(s.fAttacker->fAimingMode, kAimCrew);
    shooter->fMayFire = 1;
    b.ResolveFire(shooter, SeaHex(8, 3));
    EXPECT_EQ(big->fHull, 1800 - 209);
    EXPECT_EQ(big->fStrength, 1800 - 629);
    EXPECT_EQ(shooter->fMayFire, 0);
    EXPECT_EQ(b.fOutcome, kTacUndecided);
    b.SetTargetingMode(kAimHull);
    b.ResolveFire(shooter, SeaHex(8, 3));
    EXPECT_EQ(big->fHull, 1800 - 209 - 839);
    EXPECT_EQ(big->fStrength, 1800 - 629 - 209);

    b.ResolveFire(shooter, SeaHex(8, 2)); // its own hex: no target of the other side
    EXPECT_EQ(shooter->fStrength, 2800);
    b.ResolveFire(shooter, SeaHex(8, 1)); // 0.045 x 15 x 2800 = 1890 sinks the frigate at once
    EXPECT_EQ(small->fStatus, kTacDestroyed);
    EXPECT_EQ(small->fHex, kTacOffField);
    EXPECT_EQ(b.fHexes[size_t(SeaHex(8, 1))].fUnit, nullptr);
    EXPECT_EQ(b.fOutcome, kTacUndecided) << "the battleship still fights";
    big->fHull = 100;
    b.ResolveFire(shooter, SeaHex(8, 3));
    EXPECT_EQ(big->fStatus, kTacDestroyed);
    EXPECT_EQ(b.fOutcome, kTacAttackerWon) << "the defender has no ship left";
}

TEST(NavyTacBattleTest, EachSideDeploysInItsOwnRows)
{
    NavyWorld w;
    std::vector<TShip*> many;
    for (int i = 0; i < 13; ++i)
        many.push_back(NavyWorld::Ship(kIronclad, w.fSea[0], kA, "I" + std::to_string(i)));
    TShip* lone = NavyWorld::Ship(kFrigate, w.fSea[1], kB, "Swift");
    TTaskForce* big = new TTaskForce(w.fSea[0], kA);
    for (TShip* ship : many) big->AddShip(ship);
    gNavyMgr->AddTaskForce(big);
    // Deployment alone: the defender is a side that only places where it is told.
    gPostNextMoveCommand = [](TNextMoveCommand* command) { command->Free(); };
    auto battle = std::make_unique<TNavyBattle>();
    auto* attacker = new TNavyAutoPlayer;
    attacker->Init(big, true, false, kA);
    auto* defender = new TNavyHumanPlayer;
    defender->Init(NavyWorld::Force({lone}, kMissionPatrol), false, true, kB);
    battle->SetUp(attacker, defender);
    const int width = battle->fFieldWidth;
    ASSERT_EQ(width, 19);
    TTacticalUnit* ship = defender->fUnits[0];
    for (int refused : {SeaHex(4, 0), SeaHex(7, 5), SeaHex(width - 6, 0), -1, kSeaHexCount}) {
        defender->DeployNextShipAt(refused);
        EXPECT_EQ(ship->fHex, kTacNotDeployed) << refused;
    }
    EXPECT_FALSE(battle->IsSeaDeployHex(SeaHex(5, 0), 0));
    EXPECT_TRUE(battle->IsSeaDeployHex(SeaHex(width - 5, 0), 0));
    defender->DeployNextShipAt(SeaHex(6, 4));
    EXPECT_EQ(ship->fHex, SeaHex(6, 4));
    EXPECT_EQ(defender->fDeploymentDone, 1);
    // The attacker deployed at once: twelve ships in rows W - 6 and W - 5, the thirteenth kept back.
    EXPECT_EQ(attacker->fDeploymentDone, 1);
    EXPECT_EQ(battle->fFighting, 1);
    EXPECT_EQ(attacker->fUnits.size(), 12u);
    ASSERT_EQ(attacker->fReserve.size(), 1u);
    for (const TTacticalUnit* u : attacker->fUnits) {
        EXPECT_GE(u->fHex / kSeaRowLength, width - 6);
        EXPECT_LE(u->fHex / kSeaRowLength, width - 5);
    }
    EXPECT_EQ(battle->fUnits.size(), 13u);
    gPostNextMoveCommand = nullptr;
}

struct FleetCase {
    const char* name;
    std::vector<int> attacker;
    std::vector<int> defender;
    uint32_t seed;
    int outcome; // 0: either side may win
};

struct FleetResult {
    int outcome = 0;
    int round = 0;
    std::vector<int> conditions; // of the ships still afloat, attacker's then defender's
    int afloat[2] = {0, 0};
};

FleetResult FightFleets(const FleetCase& c)
{
    NavyWorld w;
    RunTimeSrand(c.seed);
    std::vector<TShip*> a, d;
    for (size_t i = 0; i < c.attacker.size(); ++i)
        a.push_back(NavyWorld::Ship(c.attacker[i], w.fSea[0], kA, "A" + std::to_string(i)));
    for (size_t i = 0; i < c.defender.size(); ++i)
        d.push_back(NavyWorld::Ship(c.defender[i], w.fSea[1], kB, "D" + std::to_string(i)));
    auto force = [](const std::vector<TShip*>& ships, int owner, TZone* zone) -> TTaskForce* {
        if (ships.empty()) return nullptr; // no fleet at all
        auto* t = new TTaskForce(zone, owner);
        for (TShip* s : ships) t->AddShip(s);
        gNavyMgr->AddTaskForce(t);
        return t;
    };
    TTaskForce* fa = force(a, kA, w.fSea[0]);
    TTaskForce* fd = force(d, kB, w.fSea[1]);
    SeaBattle s(fa, fd);
    s.fBattle->Start();
    FleetResult r;
    EXPECT_EQ(s.fBattle->fEnded, 1) << c.name << ": the battle ran to its end";
    r.outcome = s.fBattle->fOutcome;
    r.round = s.fBattle->fRound;
    EXPECT_LE(r.round, kTacRoundLimit) << c.name;
    // The sides' units against their ships: every ship took its unit's damage, the sunk are gone.
    for (int side = 0; side < 2; ++side) {
        TNavyPlayer* player = side == 0 ? s.fAttacker : s.fDefender;
        TTaskForce* force = side == 0 ? fa : fd;
        if (!force) {
            EXPECT_TRUE(player->fUnits.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(force->fDone, 1) << c.name;
        for (TTacticalUnit* unit : player->fUnits) {
            TNavyTacUnit* ship = AsNavyTacUnit(unit);
            if (unit->fStatus == kTacDestroyed) {
                EXPECT_EQ(ship->GetShip(), nullptr) << c.name << ": a sunk ship is freed";
                continue;
            }
            ++r.afloat[side];
            if (!ship->GetShip()) {
                ADD_FAILURE() << c.name << ": a ship afloat lost its ship";
                continue;
            }
            EXPECT_EQ(ship->GetShip()->fCondition, unit->fStrength) << c.name;
            EXPECT_NE(force->FindNode(ship->GetShip()), nullptr) << c.name;
            r.conditions.push_back(unit->fStrength);
        }
        EXPECT_EQ(force->GetShipCount(), r.afloat[side]) << c.name;
    }
    if (r.outcome == kTacAttackerWon) {
        EXPECT_EQ(r.afloat[1], 0) << c.name << ": the attacker wins by sinking all";
    }
    if (r.outcome == kTacDefenderWon && r.afloat[0] > 0) {
        EXPECT_EQ(r.round, kTacRoundLimit) << c.name << ": the defender holds on to the end";
    }
    return r;
}

// Whole battles of fixture fleets, each fought twice on its seed: the same end both times.
TEST(NavyTacBattleTest, WholeSeededBattlesAreFoughtToTheirEnd)
{
    const FleetCase cases[] = {
        {"dreadnoughts against frigates",
         {kDreadnought, kDreadnought},
         {kFrigate, kFrigate, kFrigate},
         5,
         kTacAttackerWon},
        {"frigates against dreadnoughts",
         {kFrigate, kFrigate, kFrigate},
         {kDreadnought, kDreadnought},
         6,
         kTacDefenderWon},
        {"sail against sail", {kFrigate, kShipOfTheLine}, {kShipOfTheLine, kFrigate}, 7, 0},
        {"raiders against battleships", {kRaider, kRaider, kRaider}, {kBattleship}, 8, 0},
        {"mixed fleets",
         {kDreadnought, kRaider, kFrigate, kIronclad},
         {kBattleship, kShipOfTheLine, 11, 13},
         9,
         0},
        {"no defender", {kFrigate}, {}, 10, kTacAttackerWon},
    };
    for (const FleetCase& c : cases) {
        const FleetResult first = FightFleets(c);
        if (c.outcome != 0) {
            EXPECT_EQ(first.outcome, c.outcome) << c.name;
        }
        EXPECT_NE(first.outcome, kTacUndecided) << c.name;
        const FleetResult second = FightFleets(c);
        EXPECT_EQ(second.outcome, first.outcome) << c.name;
        EXPECT_EQ(second.round, first.round) << c.name;
        EXPECT_EQ(second.conditions, first.conditions) << c.name;
    }
}

// Two ironclads aiming at each other's sails cannot sink each other in 35 rounds: the defender wins.
TEST(NavyTacBattleTest, ABattleStillGoingAtTheRoundLimitIsTheDefenders)
{
    NavyWorld w;
    RunTimeSrand(3);
    TShip* a = NavyWorld::Ship(kIronclad, w.fSea[0], kA, "Anvil");
    TShip* d = NavyWorld::Ship(kIronclad, w.fSea[1], kB, "Hammer");
    SeaBattle s(NavyWorld::Force({a}, kMissionPatrol), NavyWorld::Force({d}, kMissionPatrol));
    s.fAttacker->fAimingMode = kAimSails;
    s.fDefender->fAimingMode = kAimSails;
    s.fBattle->Start();
    EXPECT_EQ(s.fBattle->fEnded, 1);
    EXPECT_EQ(s.fBattle->fRound, kTacRoundLimit);
    EXPECT_EQ(s.fBattle->fOutcome, kTacDefenderWon);
    EXPECT_LT(s.Unit(0, 0)->fHull + s.Unit(1, 0)->fHull, 2 * GetShipClassHull(kIronclad))
        << "the fleets did meet and fire";
    EXPECT_EQ(a->fCondition, GetShipClassHull(kIronclad)) << "shots at the sails cost no crew";
    EXPECT_EQ(d->fCondition, GetShipClassHull(kIronclad));
}

} // namespace

// A person's fleet waits for the person's orders: the computer plays it only once the toolbar hands it over,
// and a retreat breaks the whole fleet off at once (ships cannot sail off the field): the battle goes to the
// other side, the fleet keeps its ships and their damage, and whoever started the battle goes on from its
// end.
TEST(NavyTacBattleTest, APersonsFleetIsHandedToTheComputerOrBreaksOff)
{
    for (const bool retreat : {false, true}) {
        NavyWorld w;
        RunTimeSrand(4);
        w.fWorld.fSim.SetCurrentPower(kA); // the attacker's fleet is commanded at this machine
        TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Swift");
        TShip* line = NavyWorld::Ship(kShipOfTheLine, w.fSea[0], kA, "Oak");
        TShip* raider = NavyWorld::Ship(kRaider, w.fSea[1], kB, "Wolf");
        gPostNextMoveCommand = nullptr;
        auto battle = std::make_unique<TNavyBattle>();
        auto* person = new TNavyHumanPlayer;
        person->Init(NavyWorld::Force({frigate, line}, kMissionPatrol), true, true, kA);
        auto* computer = new TNavyAutoPlayer;
        computer->Init(NavyWorld::Force({raider}, kMissionPatrol), false, false, kB);
        battle->SetUp(person, computer);
        int ended = 0;
        battle->fAfterEnd = [&ended](TNavyBattle&) { ++ended; };
        battle->Start();
        // The computer's raider is placed; the person places both ships, then the first ship to act waits.
        ASSERT_FALSE(battle->fFighting);
        EXPECT_FALSE(person->fAutomatic);
        for (int hex : {SeaHex(battle->fFieldWidth - 5, 1), SeaHex(battle->fFieldWidth - 5, 3)})
            battle->HandleFieldClick(hex);
        ASSERT_TRUE(battle->fFighting);
        ASSERT_NE(battle->fCurrentUnit, nullptr);
        ASSERT_EQ(battle->fCurrentUnit->fSide, 0);
        EXPECT_EQ(battle->fOutcome, kTacUndecided) << "the battle waits for the person";
        EXPECT_EQ(ended, 0);

        battle->HandleToolbarCommand(MakeFourCC(retreat ? "retr" : "auto"));
        EXPECT_EQ(ended, 1) << "the battle ran to its end and told whoever started it";
        EXPECT_EQ(battle->fEnded, 1);
        EXPECT_TRUE(person->fAutomatic || retreat);
        if (retreat) {
            EXPECT_EQ(battle->fOutcome, kTacDefenderWon);
            for (TTacticalUnit* unit : person->fUnits) {
                EXPECT_EQ(unit->fStatus, kTacLeftField);
                EXPECT_EQ(unit->fHex, kTacNotDeployed);
            }
            for (const BattleHexRec& rec : battle->fHexes)
                EXPECT_TRUE(!rec.fUnit || rec.fUnit->fSide == 1)
                    << "no ship of the fleet is left on the field";
            EXPECT_EQ(person->fTaskForce->GetShipCount(), 2) << "the fleet keeps its ships";
        } else {
            EXPECT_NE(battle->fOutcome, kTacUndecided);
        }
        gPostNextMoveCommand = nullptr;
    }
}
