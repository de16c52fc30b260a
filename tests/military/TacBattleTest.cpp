// The battle field's geometry, the move range, the threat map and fire with its table of cases.
#include <gtest/gtest.h>

#include <queue>
#include <utility>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tests/military/TacticalTestSupport.h"

using namespace tactical_test;

namespace {

// The distance of every hex from one hex by stepping over neighbours.
std::vector<int> StepDistances(const TTacticalBattle& b, int from)
{
    std::vector<int> d(size_t(b.fHexCount), -1);
    std::queue<int> q;
    d[size_t(from)] = 0;
    q.push(from);
    std::array<int, 6> n{};
    while (!q.empty()) {
        const int h = q.front();
        q.pop();
        b.GetNeighbours(h, n);
        for (int to : n)
            if (to >= 0 && d[size_t(to)] < 0) d[size_t(to)] = d[size_t(h)] + 1, q.push(to);
    }
    return d;
}

// The move range by relaxing the field pass after pass, threshold by threshold, as the rule states it.
std::vector<int16_t> RelaxedMoveRange(const TTacticalBattle& b, const TTacticalUnit& unit)
{
    std::vector<int16_t> cost(size_t(b.fHexCount), -1);
    const int W = b.fFieldWidth;
    const int barred = unit.fSide == 0 ? W - 1 : 0;
    cost[size_t(unit.fHex)] = 0;
    const int budget = unit.fMovesLeft;
    std::array<int, 6> n{};
    auto enemy = [&](int h) {
        return h >= 0 && b.fHexes[size_t(h)].fUnit && b.fHexes[size_t(h)].fUnit->fSide != unit.fSide;
    };
    for (int t = 0; t <= budget; t += 10) {
        for (int h = b.fRowLength; h < b.fHexCount; ++h) {
            const int column = h % b.fRowLength;
            if (column >= W || column == barred || cost[size_t(h)] < t) continue;
            b.GetNeighbours(h, n);
            for (int d = 0; d < 6; ++d) {
                const int to = n[size_t(d)];
                if (to < 0 || b.fHexes[size_t(to)].fUnit || to < b.fRowLength) continue;
                if (b.IsStandingWall(to) && !(unit.fSide == 1 && b.IsGateHex(to))) continue;
                const int nc =
                    kTacMoveCost[size_t(unit.GetUnitClass())][size_t(b.fHexes[size_t(to)].fTerrain)] +
                    cost[size_t(h)];
                if (nc > budget) continue;
                if (cost[size_t(to)] != -1 && cost[size_t(to)] <= nc) continue;
                if (enemy(n[size_t((d + 5) % 6)]) || enemy(n[size_t((d + 1) % 6)])) continue;
                if (to % b.fRowLength != barred) cost[size_t(to)] = int16_t(nc);
            }
        }
    }
    return cost;
}

} // namespace

TEST(TacGeometry, NeighboursStopAtTheEdgesOfTheField)
{
    HandField f;
    f.Add(0, 0, -2);
    TFieldBattle& b = f.Begin();
    std::array<int, 6> n{};
    b.GetNeighbours(Hex(3, 28), n); // last column, odd row
    EXPECT_EQ(n[0], -1);
    EXPECT_EQ(n[1], -1);
    EXPECT_EQ(n[2], -1);
    EXPECT_EQ(n[3], Hex(4, 28));
    EXPECT_EQ(n[4], Hex(3, 27));
    EXPECT_EQ(n[5], Hex(2, 28));
    b.GetNeighbours(Hex(4, 0), n); // first column, even row
    EXPECT_EQ(n[3], -1);
    EXPECT_EQ(n[4], -1);
    EXPECT_EQ(n[5], -1);
    EXPECT_EQ(n[0], Hex(3, 0));
    EXPECT_EQ(n[2], Hex(5, 0));
    b.GetNeighbours(Hex(0, 10), n);
    EXPECT_EQ(n[0], -1);
    EXPECT_EQ(n[5], -1);
    b.GetNeighbours(Hex(14, 10), n);
    EXPECT_EQ(n[2], -1);
    EXPECT_EQ(n[3], -1);
    // Every neighbour relation runs both ways, in the opposite direction.
    for (int h = 0; h < b.fHexCount; ++h) {
        b.GetNeighbours(h, n);
        for (int d = 0; d < 6; ++d)
            if (n[size_t(d)] >= 0) {
                EXPECT_EQ(b.DirectionTo(n[size_t(d)], h), (d + 3) % 6) << h << " " << d;
            }
    }
}

TEST(TacGeometry, HexDistanceIsTheStepDistanceForEveryPair)
{
    HandField f;
    f.Add(0, 0, -2);
    TFieldBattle& b = f.Begin();
    for (int a = 0; a < b.fHexCount; ++a) {
        const std::vector<int> steps = StepDistances(b, a);
        for (int c = 0; c < b.fHexCount; ++c) ASSERT_EQ(HexDistance(a, c), steps[size_t(c)]) << a << " " << c;
    }
}

TEST(TacMoveRange, EqualsTheFieldRelaxationOnRandomFields)
{
    RunTimeRandom random;
    random.Seed(77);
    for (int trial = 0; trial < 60; ++trial) {
        HandField f;
        const int kinds[] = {0, 4, 6, 7, 1, 24, 27, 21, 5, 14};
        std::vector<int> used;
        auto freeHex = [&]() {
            for (;;) {
                const int h = Hex(1 + random.Next() % 14, random.Next() % 29);
                if (std::find(used.begin(), used.end(), h) == used.end()) {
                    used.push_back(h);
                    return h;
                }
            }
        };
        TArmyTacUnit* mover = f.Add(trial % 2, kinds[trial % 10], freeHex());
        for (int i = 0; i < 8; ++i) f.Add(i % 2, kinds[random.Next() % 10], freeHex());
        f.Add(1, 23, -2); // a wide field
        TFieldBattle& b = f.Begin(trial % 3 == 0 ? 2 : 0, 500);
        for (BattleHexRec& rec : b.fHexes) rec.fTerrain = random.Next() % 10 < 8 ? random.Next() % 4 : 4;
        if (trial % 6 == 0) b.fWallStrength[size_t(random.Next() % 8)] = 0;
        mover->fMovesLeft = mover->GetMoveAllowance();
        b.ComputeMoveRange(mover);
        EXPECT_EQ(b.fMoveCost, RelaxedMoveRange(b, *mover)) << "trial " << trial;
    }
}

TEST(TacMoveRange, EnemiesBesideAStepBlockIt)
{
    // East of (6,5) lies (6,6); the hexes touching both are (5,5) and (7,5).
    {
        HandField f;
        TArmyTacUnit* mover = f.Add(0, 0, Hex(6, 5));
        f.Add(1, 0, Hex(5, 5));
        TFieldBattle& b = f.Begin();
        mover->fMovesLeft = 40;
        b.ComputeMoveRange(mover);
        EXPECT_EQ(b.fMoveCost[size_t(Hex(6, 6))], 20) << "the straight step is barred; the way round is open";
        EXPECT_EQ(b.fMoveCost[size_t(Hex(7, 5))], 10);
        EXPECT_EQ(b.fMoveCost[size_t(Hex(5, 4))], 20) << "barred beside the enemy, open by way of (6,4)";
    }
    {
        HandField f;
        TArmyTacUnit* mover = f.Add(0, 0, Hex(6, 5));
        f.Add(1, 0, Hex(5, 5));
        f.Add(1, 0, Hex(7, 5));
        TFieldBattle& b = f.Begin();
        mover->fMovesLeft = 40;
        b.ComputeMoveRange(mover);
        EXPECT_EQ(b.fMoveCost[size_t(Hex(6, 6))], -1) << "both hexes beside the step hold enemies";
        EXPECT_EQ(b.fMoveCost[size_t(Hex(6, 4))], 10);
    }
}

TEST(TacMoveRange, DefendersPassTheWallOnlyAtGatesWhileItStands)
{
    HandField f;
    f.Add(1, 23, -2); // W = 29, wall column 23
    TArmyTacUnit* defender = f.Add(1, 0, Hex(4, 24));
    TArmyTacUnit* attacker = f.Add(0, 0, Hex(4, 22));
    TFieldBattle& b = f.Begin(3, 750);
    ASSERT_EQ(b.WallColumn(), 23);
    defender->fMovesLeft = 40;
    b.ComputeMoveRange(defender);
    EXPECT_EQ(b.fMoveCost[size_t(Hex(4, 23))], -1);
    EXPECT_EQ(b.fMoveCost[size_t(Hex(5, 23))], 10) << "the gate of row 5";
    attacker->fMovesLeft = 40;
    b.ComputeMoveRange(attacker);
    EXPECT_EQ(b.fMoveCost[size_t(Hex(5, 23))], -1) << "an attacker never passes a standing gate";
    b.DamageWall(Hex(4, 23), 750); // segment 2: rows 4 and 5
    b.ComputeMoveRange(attacker);
    EXPECT_EQ(b.fMoveCost[size_t(Hex(4, 23))], 10) << "a fallen segment is open ground";
    EXPECT_EQ(b.fMoveCost[size_t(Hex(6, 23))], -1) << "the next segment still stands";
}

TEST(TacThreat, IsTheLargestReachLeftOverEveryEnemyInGoodOrder)
{
    HandField f;
    TArmyTacUnit* mover = f.Add(0, 0, Hex(7, 3));
    f.Add(1, 6, Hex(3, 12));  // range 9 + 1 (defending guns)
    f.Add(1, 0, Hex(10, 14)); // range 5
    TArmyTacUnit* routed = f.Add(1, 7, Hex(12, 5));
    TFieldBattle& b = f.Begin();
    routed->fStatus = kTacRouted;
    b.ComputeThreatMap(mover);
    for (int h = 0; h < b.fHexCount; ++h) {
        const int expected = std::max({0, 11 - HexDistance(h, Hex(3, 12)), 6 - HexDistance(h, Hex(10, 14))});
        ASSERT_EQ(b.fThreat[size_t(h)], expected) << h;
    }
}

// A side's threat map is kept and given again while the enemy stands still: it must follow every move,
// break and fall of the enemy, and each side's map must stay its own.
TEST(TacThreat, FollowsTheEnemyAsItMovesAndBreaks)
{
    HandField f;
    TArmyTacUnit* mover = f.Add(0, 0, Hex(7, 3));
    TArmyTacUnit* guns = f.Add(1, 6, Hex(3, 12));      // range 9 + 1 (defending guns)
    TArmyTacUnit* infantry = f.Add(1, 0, Hex(10, 14)); // range 5
    TFieldBattle& b = f.Begin();
    auto expectThreat = [&](const std::vector<std::pair<int, int>>& reaches, const char* when) {
        for (int h = 0; h < b.fHexCount; ++h) {
            int expected = 0;
            for (const auto& [hex, reach] : reaches)
                expected = std::max(expected, reach - HexDistance(h, hex));
            ASSERT_EQ(b.fThreat[size_t(h)], expected) << when << ", hex " << h;
        }
    };
    b.ComputeThreatMap(mover);
    expectThreat({{Hex(3, 12), 11}, {Hex(10, 14), 6}}, "at the start");
    b.ComputeThreatMap(guns); // the other side's map between two of this side's
    expectThreat({{Hex(7, 3), 6}}, "the other side");
    b.ComputeThreatMap(mover);
    expectThreat({{Hex(3, 12), 11}, {Hex(10, 14), 6}}, "asked again");
    b.MoveUnit(infantry, Hex(10, 14), Hex(9, 10), false);
    b.ComputeThreatMap(mover);
    expectThreat({{Hex(3, 12), 11}, {Hex(9, 10), 6}}, "after a move");
    guns->fStatus = kTacRouted;
    b.ComputeThreatMap(mover);
    expectThreat({{Hex(9, 10), 6}}, "after the guns broke");
}

// One shot of the fire rule: where the units stand and what the target takes.
struct FireCase {
    const char* name;
    int attackerKind, attackerHex, attackerExperience, attackerTerrain;
    int targetKind, targetHex, targetTerrain;
    int fortLevel;    // a wall of that level at column 23 (segments of 1000)
    bool fortHex;     // the target's hex is a garrison's fort hex
    int commanderExp; // -1 none; else a commander of the target's side with that experience
    int strengthLoss, moraleLoss, wallLoss;
};

const FireCase kFireCases[] = {
    // 500 x 50 = 25000; casualties 0.0025 x 25000 = 62.5; shock 2 x 62.5.
    {"musketry in the open", 0, Hex(7, 10), 0, 0, 0, Hex(7, 14), 0, 0, false, -1, 62, 125, 0},
    // experience level 2: (1 + 0.2) x 50.
    {"veterans fire harder", 0, Hex(7, 10), 200, 0, 0, Hex(7, 14), 0, 0, false, -1, 75, 150, 0},
    // a shooter in rough ground fires at 0.75.
    {"shooter in rough ground", 0, Hex(7, 10), 0, 2, 0, Hex(7, 14), 0, 0, false, -1, 46, 93, 0},
    // mounted targets in rough ground take 0.8.
    {"mounted target in rough ground", 0, Hex(7, 10), 0, 0, 1, Hex(7, 14), 1, 0, false, -1, 30, 60, 0},
    // cavalry next to its target: 75 x 1.3; 500 x 97.5 = 48750 x 0.0025 = 121.875.
    {"cavalry charge", 4, Hex(7, 13), 0, 0, 0, Hex(7, 14), 0, 0, false, -1, 121, 243, 0},
    // guns next to their target: 100 x 0.2 = 20; 10000 x 0.0025 = 25.
    {"guns at point blank", 6, Hex(7, 13), 0, 0, 0, Hex(7, 14), 0, 0, false, -1, 25, 50, 0},
    // a fort hex covers at range: 62.5 x 0.8 = 50.
    {"fort hex at range", 0, Hex(7, 10), 0, 0, 0, Hex(7, 14), 0, 0, true, -1, 50, 100, 0},
    // a fort hex gives no cover to a neighbour's fire.
    {"fort hex next door", 0, Hex(7, 13), 0, 0, 0, Hex(7, 14), 0, 0, true, -1, 62, 125, 0},
    // a commander of level 2 lowers the shock factor to 1.4.
    {"commander steadies", 0, Hex(7, 10), 0, 0, 0, Hex(7, 14), 0, 0, false, 200, 62, 87, 0},
    // behind a standing wall of level 3: 62.5 x 0.6.
    {"musketry across the wall", 0, Hex(7, 20), 0, 0, 0, Hex(7, 24), 0, 3, false, -1, 37, 75, 0},
    // guns across the wall: 50000 x 0.0025 x 0.6 = 75, and the wall loses 0.001 x 50000.
    {"guns across the wall", 6, Hex(7, 14), 0, 0, 0, Hex(7, 24), 0, 3, false, -1, 75, 150, 50},
    // guns next to the wall's far side: not adjacent through a standing wall, so no 0.2.
    {"guns through the wall next door", 6, Hex(7, 22), 0, 0, 0, Hex(7, 23), 0, 4, false, -1, 62, 125, 50},
};

TEST(TacFire, TableOfCases)
{
    for (const FireCase& c : kFireCases) {
        SCOPED_TRACE(c.name);
        HandField f;
        f.Add(1, 23, -2); // W = 29: the wall column is 23
        TArmyTacUnit* attacker = f.Add(0, c.attackerKind, c.attackerHex, 500, c.attackerExperience);
        TArmyTacUnit* target = f.Add(1, c.targetKind, c.targetHex, 500);
        if (c.commanderExp >= 0) f.Add(1, 27, Hex(13, 27), 100, c.commanderExp);
        TFieldBattle& b = f.Begin(c.fortLevel, 1000);
        b.fHexes[size_t(c.attackerHex)].fTerrain = c.attackerTerrain;
        b.fHexes[size_t(c.targetHex)].fTerrain = c.targetTerrain;
        if (c.fortHex) b.fHexes[size_t(c.targetHex)].fFort = 1;
        const int wallSegment = c.targetHex / 58;
        b.ResolveFire(attacker, c.targetHex);
        EXPECT_EQ(500 - target->fStrength, c.strengthLoss);
        EXPECT_EQ(500 - target->fMorale, c.moraleLoss);
        if (c.fortLevel) {
            EXPECT_EQ(1000 - b.fWallStrength[size_t(wallSegment)], c.wallLoss);
        }
        EXPECT_EQ(attacker->fMayFire, 0);
    }
}

TEST(TacFire, AShotAtAnEmptyStandingWallLowersItAndNothingElse)
{
    HandField f;
    f.Add(1, 23, -2);
    TArmyTacUnit* guns = f.Add(0, 6, Hex(7, 14));
    TFieldBattle& b = f.Begin(2, 500);
    guns->fMayFire = 1;
    b.ResolveFire(guns, Hex(7, 23));
    EXPECT_EQ(b.fWallStrength[3], 450); // 0.001 x 500 x 100
    EXPECT_EQ(guns->fMayFire, 1) << "a wall shot keeps the fire flag";
    for (int s = 0; s < 8; ++s)
        if (s != 3) {
            EXPECT_EQ(b.fWallStrength[size_t(s)], 500);
        }
}

TEST(TacFire, AWallShotWithNoCrossingChangesNoSegment)
{
    HandField f;
    f.Add(1, 23, -2);
    // A gun inside the wall line on the gate of row 7 fires at the wall hex of row 3 in its own column.
    TArmyTacUnit* guns = f.Add(1, 6, Hex(7, 23));
    TFieldBattle& b = f.Begin(2, 500);
    ASSERT_EQ(b.FindWallCrossing(Hex(3, 23), Hex(7, 23)), 0);
    b.ResolveFire(guns, Hex(3, 23));
    for (int s = 0; s < 8; ++s) EXPECT_EQ(b.fWallStrength[size_t(s)], 500) << s;
}

TEST(TacFire, RangeAcrossWallsAndTrenches)
{
    HandField f;
    f.Add(1, 23, -2);
    TArmyTacUnit* engineer = f.Add(1, 24, Hex(7, 15));
    TFieldBattle& b = f.Begin(2, 500);
    // A clear line is needed past a standing wall unless the target stands at or before column W - 5.
    EXPECT_FALSE(b.InRange(Hex(7, 20), Hex(7, 25), 1, 5));
    EXPECT_TRUE(b.InRange(Hex(7, 20), Hex(7, 25), 0, 5));
    EXPECT_TRUE(b.InRange(Hex(7, 25), Hex(7, 24), 1, 5)) << "inside the wall line";
    EXPECT_TRUE(b.InRange(Hex(7, 24), Hex(7, 20), 1, 5)) << "from column W - 5 over the wall";
    b.DamageWall(Hex(7, 23), 500);
    EXPECT_TRUE(b.InRange(Hex(7, 20), Hex(7, 25), 1, 5)) << "the segment is down";
    // An engineer in a trench is fired at only from a neighbouring hex.
    b.fHexes[size_t(engineer->fHex)].fTrench = kTrenchFresh | 1;
    EXPECT_FALSE(b.InRange(Hex(7, 12), Hex(7, 15), 1, 5));
    EXPECT_TRUE(b.InRange(Hex(7, 14), Hex(7, 15), 1, 5));
}
