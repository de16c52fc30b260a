// The computer's play of a land side: which units go onto the field and where, the side's posture and
// each unit's plan, and in each unit's turn the best hex by the plan's weights, the best target, a rally,
// a blast or a trench. Nothing here allocates: a turn scores the field with the battle's own maps.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "military/UArmyPlayer.h"
#include "military/UTacBattle.h"
#include "military/UTacUnit.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/units/UnitTables.h"

// clang-format off
const std::array<std::array<int16_t, 5>, kArmyMixRows> kArmyMixTable = {{
    {40, 27, 0, 17, 16},
    {27, 36, 0, 17, 20},
    {26, 31, 20, 23, 0},
    {40, 22, 0, 38, 0},
}};

// Each row is a plan and each column the criterion of the same number in Criterion; ChooseHex adds
// weight times criterion, so a negative weight turns a count of enemies into a penalty. Under row
// 7 a hex with an attack value of 97 and three enemies reaching it scores 9700 - 3 = 9697. Row
// order matters: PlayUnitTurn follows plans 2, 5 and 14 with the row right after them once a
// mounted unit has attacked.
const std::array<std::array<int32_t, kArmyCriteria>, kArmyPlanCount> kArmyPlanWeights = {{
    //c0 c1   c2   c3   c4    c5 c6 c7   c8   c9  c10 c11  c12 c13 c14
    {1,  0,   100, 0,   0,    0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 0
    {0,  1,   0,   0,   0,    0, 0, 0,   0,   10, 0,  0,   0,  0,  0}, // 1
    {0,  100, 0,   200, -1,   1, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 2
    {0,  0,   0,   0,   -10,  1, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 3
    {0,  100, 0,   0,   -1,   1, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 4
    {0,  100, 0,   200, -1,   0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 5
    {0,  0,   0,   0,   -1,   0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 6
    {0,  100, 0,   0,   -1,   0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 7
    {1,  100, 0,   0,   0,    0, 0, 0,   0,   0,  0,  0,   0,  1,  0}, // 8
    {1,  0,   0,   0,   0,    0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 9
    {0,  0,   0,   0,   1,    0, 1, 0,   0,   0,  0,  0,   0,  0,  0}, // 10
    {0,  0,   0,   0,   -1,   0, 0, 100, 0,   0,  0,  0,   0,  0,  0}, // 11
    {0,  0,   0,   0,   -1,   0, 0, 0,   100, 0,  0,  0,   0,  0,  0}, // 12
    {0,  0,   0,   0,   0,    0, 0, 0,   0,   0,  1,  0,   0,  0,  0}, // 13
    {1,  0,   0,   100, -1,   0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 14
    {0,  0,   0,   0,   -1,   0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 15
    {0,  0,   0,   0,   0,    0, 1, 0,   0,   0,  0,  200, 0,  0,  0}, // 16
    {0,  0,   0,   0,   -1,   0, 0, 0,   0,   0,  0,  0,   1,  0,  0}, // 17
    {0,  1,   0,   0,   -100, 0, 0, 0,   0,   0,  0,  0,   0,  0,  0}, // 18
    {0,  0,   0,   0,   0,    0, 0, 0,   0,   0,  0,  0,   0,  0,  1}, // 19
}};

// Indexed by the target's unit class, 0 to 9. ChooseFireTarget adds the enemy's strength, or 500
// less its morale when going all out, so the base steers the choice between classes and the
// addition settles it within one.
const std::array<int32_t, 10> kArmyTargetBase = {500, 500, 500, 500, 600, 700, 800, 900, 100, 400};

// One row for each unit category. The six entries are pairs for columns 3, 4 and 5, the even field
// row first and the odd one second: column 4 on an odd row reads entry 2 * 1 + 1 = 3.
const std::array<std::array<int32_t, 6>, 5> kArmyAttackerPlacement = {{
    {10, 10, 20, 10, 30, 10},
    {60, 50, 40, 30, 20, 10},
    {10, 20, 30, 50, 40, 60},
    {60, 50, 40, 30, 20, 10},
    {60, 50, 40, 30, 20, 10},
}};
// clang-format on

namespace {

// These four are criterion numbers and must keep step with the switch in Criterion and the columns
// of kArmyPlanWeights, since ChooseHex reads the weights through them to decide which maps to
// prepare.
constexpr int kAttackCriterion = 1;
constexpr int kExposureCriterion = 4;
constexpr int kHomeCriterion = 8;
constexpr int kGunExposureCriterion = 11;
// Bounds the loops that repeat OrderMove, so a unit that never gets to its hex cannot hold up the
// turn for good.
constexpr int kMaxMoveOrders = 200;
// This and the next two are rows of kArmyPlanWeights that PlayUnitTurn names directly, so moving a
// row means changing them too.
constexpr int kPlanRetreatEngineers = 12;
constexpr int kPlanSap = 13;
constexpr int kPlanOpeningGuns = 18;

// A kind with a negative category counts as foot, so the result can index kArmyAttackerPlacement
// without a further check.
int CategoryOf(const TTacticalUnit* unit)
{
    const int category = TacCategory(unit->fKind);
    return category < 0 ? kTacFoot : category;
}

// A unit that is no army unit gives its strength as its morale, so the test "morale below
// strength" is false for it and it is not picked for a rally.
int MoraleOf(const TTacticalUnit* unit)
{
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    return army ? army->fMorale : unit->fStrength;
}

// HexDistance of the field, from the doubled coordinates of both hexes (a scoring of the field measures
// each hex against every enemy, so the coordinates are worked out once).
// HexDistance's steps give dy + (dx - dy) / 2 where the columns differ more than the rows, else dy: the
// larger of dy and (dx + dy) / 2, worked out without a branch.
inline int DistanceFromCoords(int ra, int xa, int rb, int xb)
{
    // Coordinates in a hex share the parity of its row, so dx + dy is even and the shift loses
    // nothing. From (0, 0) to row 2, x2 6: dy = 2 and dx = 6 give max(2, 4) = 4 steps.
    const int dx = std::abs(xb - xa);
    const int dy = std::abs(rb - ra);
    return std::max(dy, (dx + dy) >> 1);
}

// Favours the middle of the field: rows 7 and 8 both give 7, rows 0 and 15 give 0. It is small
// beside the placement scores it is added to, so it mostly settles near ties.
int RowWeight(int row)
{
    return row <= 7 ? row : 15 - row;
}

// The deployment order: guns first, then foot, then all others.
int DeployRank(const TTacticalUnit* unit)
{
    const int category = CategoryOf(unit);
    return category == kTacGuns ? 2 : category == kTacFoot ? 1 : 0;
}

// A null side simply has no guns.
bool HasGunInGoodOrder(const TTacticalPlayer* side)
{
    return side && std::any_of(side->fUnits.begin(), side->fUnits.end(), [](const TTacticalUnit* u) {
               return u->InGoodOrder() && CategoryOf(u) == kTacGuns;
           });
}

} // namespace

// Takes the total of the five figures and lowers it by half the summed distance between their
// shares and the wanted mix. A total of 100 lying wholly in the first figure, against row 0 (40,
// 27, 0, 17, 16), deviates by 0.6 + 0.27 + 0.17 + 0.16 = 1.2 and so counts as 100 * (1 - 0.6) =
// 40. A perfect mix keeps its full total.
float BalancedStrength(const std::array<float, 5>& values, int row)
{
    const auto& mix = kArmyMixTable[size_t(std::clamp(row, 0, kArmyMixRows - 1))];
    float sum = 0.0f;
    for (float v : values) sum += v;
    // The shares below divide by the sum, so an empty set of figures has to leave here.
    if (sum == 0.0f) return 0.0f;
    float deviation = 0.0f;
    for (size_t i = 0; i < 5; ++i) deviation += std::fabs(values[i] / sum - float(mix[i]) / 100.0f);
    return sum * (1.0f - 0.5f * deviation);
}

// --- Deployment ----------------------------------------------------------------------------------------

void TArmyPlayer::AutoDeploy()
{
    // Trims the side to the hexes free for it, places what is left, and then hands deployment on
    // if it is still this side's.
    TTacticalBattle* battle = fBattle;
    if (!battle) return;
    // The attacker is side 0 and the defender side 1, the same numbers the two placing methods
    // compare with fSideToMove.
    const int side = fAttacker ? 0 : 1;
    const int room = battle->CountDeployHexes();
    int unplaced = 0;
    for (const TTacticalUnit* unit : fUnits) unplaced += unit->fHex == kTacNotDeployed ? 1 : 0;
    // The choice between units is made only when there are fewer hexes than units waiting;
    // otherwise the whole list is placed as it stands.
    if (room < unplaced) SelectUnitsToDeploy(room);
    if (fAttacker)
        PlaceAttackers();
    else
        PlaceDefenders();
    fDeploymentDone = 1;
    // A unit that found no hex leaves the side's deployment unfinished: it ends here all the same.
    if (!battle->fFighting && battle->fSideToMove == side) battle->SwitchDeployingSide();
}

// Sends the unplaced units to the reserve and then draws back up to count of them: one commander
// first, then one unit at a time, each the one that lifts the balanced strength of those drawn so
// far the highest. It is a greedy choice, so an early pick is not reconsidered.
void TArmyPlayer::SelectUnitsToDeploy(int count)
{
    const int row = !fAttacker ? 0 : (fBattle && fBattle->fFortLevel ? 2 : 1);
    // Units a person already placed stay where they stand; the others are chosen anew.
    for (size_t i = fUnits.size(); i-- > 0;) {
        // The walk runs from the back because erasing an entry shifts those behind it, which have
        // already been seen.
        TTacticalUnit* unit = fUnits[i];
        if (unit->fHex != kTacNotDeployed) continue;
        fUnits.erase(fUnits.begin() + ptrdiff_t(i));
        fReserve.push_back(unit);
        // The figures are brought up to date here because the picking below reads fStrengthFigures
        // without computing them.
        if (TArmyTacUnit* army = AsArmyTacUnit(unit)) army->ComputeStrengthFigures();
    }
    // Positions after the one taken shift down by one, so a caller must stop or start its scan
    // again after calling this.
    auto moveBack = [&](size_t at) {
        TTacticalUnit* unit = fReserve[at];
        fReserve.erase(fReserve.begin() + ptrdiff_t(at));
        fUnits.push_back(unit);
    };
    // The first commander in the reserve takes one of the places whatever its strength. Its
    // figures are not added to the running sums, which start at zero below.
    if (count > 0) {
        for (size_t i = 0; i < fReserve.size(); ++i) {
            if (fReserve[i]->GetUnitClass() != kTacCommanderClass) continue;
            moveBack(i);
            --count;
            break;
        }
    }
    std::array<float, 5> chosen{};
    for (int n = 0; n < count && !fReserve.empty(); ++n) {
        // The best value starts again from zero for each place, so a unit is still drawn when it
        // spoils the mix and lowers the value of the set: filling the places comes before balance.
        float best = 0.0f;
        size_t winner = 0;
        bool found = false;
        for (size_t i = 0; i < fReserve.size(); ++i) {
            const TArmyTacUnit* army = AsArmyTacUnit(fReserve[i]);
            std::array<float, 5> sums = chosen;
            if (army)
                for (size_t f = 0; f < 5; ++f) sums[f] += army->fStrengthFigures[f];
            const float value = BalancedStrength(sums, row);
            // A strict comparison leaves a tie with the unit that stands earlier in the reserve.
            if (value > best) {
                best = value;
                winner = i;
                found = true;
            }
        }
        // No candidate adds strength (all figures zero): the first in the reserve goes, so the field
        // still gets its units.
        if (!found) winner = 0;
        if (const TArmyTacUnit* army = AsArmyTacUnit(fReserve[winner]))
            for (size_t f = 0; f < 5; ++f) chosen[f] += army->fStrengthFigures[f];
        moveBack(winner);
    }
    // Units left behind must not come up for a turn in the battle, so they leave the turn order as
    // well as the list.
    if (fBattle)
        for (TTacticalUnit* unit : fReserve) fBattle->RemoveFromTurnOrder(unit);
}

// Gives each unplaced unit in turn the best free deployment hex by its category's table and the
// row weight. Units placed earlier take their hexes first, so the order of the list decides who
// gets the good ones.
void TArmyPlayer::PlaceAttackers()
{
    TTacticalBattle* battle = fBattle;
    // The sort is stable, so units of equal rank keep their order. It reorders fUnits itself, not
    // a copy.
    std::stable_sort(fUnits.begin(), fUnits.end(), [](const TTacticalUnit* a, const TTacticalUnit* b) {
        return DeployRank(a) > DeployRank(b);
    });
    for (size_t i = 0; i < fUnits.size(); ++i) {
        TTacticalUnit* unit = fUnits[i];
        // Asked again before each unit, since nothing more may be placed once the fighting has
        // begun or the turn to deploy has passed to the other side.
        if (battle->fFighting || battle->fSideToMove != 0) break;
        if (unit->fHex != kTacNotDeployed) continue;
        const auto& table = kArmyAttackerPlacement[size_t(CategoryOf(unit))];
        int best = -1;
        int bestScore = 0;
        // Only columns 3-5 are scored: their hexes are taken in the field's order, the others passed over.
        const int lastColumn = std::min(5, battle->fRowLength - 1);
        for (int rowStart = 0; rowStart < battle->fHexCount; rowStart += battle->fRowLength) {
            for (int column = 3; column <= lastColumn; ++column) {
                const int h = rowStart + column;
                if (h >= battle->fHexCount || !battle->IsDeployHex(h)) continue;
                const int row = battle->RowOf(h);
                // With the second table row, column 3 scores 60 + 7 = 67 on row 8 but 50 + 7 = 57
                // on row 7: the parity of the row weighs more than its nearness to the middle.
                const int score = table[size_t(2 * (column - 3) + (row & 1))] + RowWeight(row);
                if (score > bestScore) {
                    bestScore = score;
                    best = h;
                }
            }
        }
        // A unit for which no hex was found stays undeployed, and the loop goes on to the next.
        if (best >= 0) battle->DeployAt(unit, best);
    }
}

// Like PlaceAttackers, but it scores each deployment hex by formulas on the column counted from
// the field's width, with a bonus for company. The neighbours are read anew for each unit, so
// units already placed draw later ones to them.
void TArmyPlayer::PlaceDefenders()
{
    TTacticalBattle* battle = fBattle;
    std::stable_sort(fUnits.begin(), fUnits.end(), [](const TTacticalUnit* a, const TTacticalUnit* b) {
        return DeployRank(a) > DeployRank(b);
    });
    const int w = battle->fFieldWidth;
    std::array<int, 6> n{};
    for (size_t i = 0; i < fUnits.size(); ++i) {
        TTacticalUnit* unit = fUnits[i];
        if (battle->fFighting || battle->fSideToMove != 1) break;
        if (unit->fHex != kTacNotDeployed) continue;
        const int category = CategoryOf(unit);
        int best = -1;
        int bestScore = 0;
        for (int h = 0; h < battle->fHexCount; ++h) {
            if (!battle->IsDeployHex(h)) continue;
            const int c = battle->ColumnOf(h);
            const int r = battle->RowOf(h);
            bool gunNear = false;
            bool unitNear = false;
            battle->GetNeighbours(h, n);
            for (int to : n) {
                // A negative entry means there is no neighbour on that side of the hex.
                if (to < 0) continue;
                const TTacticalUnit* there = battle->fHexes[size_t(to)].fUnit;
                if (!there) continue;
                unitNear = true;
                if (CategoryOf(there) == kTacGuns) gunNear = true;
            }
            int score = 0;
            if (category == kTacGuns) {
                // Starts from 10 on even rows and 11 on odd ones. At column w - 5 an odd row gives
                // a = 1 and a base of 60, while an even row gives a = 0, the special case worth
                // just 10. From there towards the right edge the base falls by 10 for each step of
                // a, so the bonus of 100 for a neighbouring gun outweighs it.
                const int a = ((r & 1) | 10) + 2 * (c - w);
                const int base = a == 0 ? 10 : (7 - a) * 10;
                score = base + RowWeight(r) + (gunNear ? 100 : 0);
                battle->fWorkMap[size_t(h)] = score;
            } else if (category == kTacFoot) {
                // Foot prefers hexes further from the right edge, even rows, and above all a place
                // beside a gun. At column w - 5 on row 8 this is 100 + 7 - 30 = 77 alone, 87
                // beside another unit and 177 beside a gun.
                score = (w - c) * 20 + RowWeight(r) - 10 * (r & 1) - 30 + (gunNear ? 100 : unitNear ? 10 : 0);
            } else {
                score = (w - 5) * 20 + RowWeight(r) + (unitNear ? 10 : 0);
            }
            // Since the best starts at zero, a hex scoring zero or less is never taken. A lone gun
            // at column w - 1 on row 8 has a = 8, so a base of -10 and a score of -3, and is
            // passed over.
            if (score > bestScore) {
                bestScore = score;
                best = h;
            }
        }
        if (best >= 0) battle->DeployAt(unit, best);
    }
}

// --- Strength and posture --------------------------------------------------------------------------------

void TArmyPlayer::SumStrengthFigures()
{
    // Rebuilds the totals from the units in good order, so routed ones add neither strength nor
    // range. Afterwards entries 0 and 1 hold balanced strengths while 2 to 4 stay plain sums.
    fStrengthSums.fill(0.0f);
    fLargestRange = 0;
    fLargestRangeWithoutGuns = 0;
    fHasGunsOrEngineers = 0;
    for (TTacticalUnit* unit : fUnits) {
        if (!unit->InGoodOrder()) continue;
        if (TArmyTacUnit* army = AsArmyTacUnit(unit)) {
            army->ComputeStrengthFigures();
            for (size_t f = 0; f < 5; ++f) fStrengthSums[f] += army->fStrengthFigures[f];
        }
        const int range = unit->GetRange();
        fLargestRange = int16_t(std::max<int>(fLargestRange, range));
        if (CategoryOf(unit) != kTacGuns)
            fLargestRangeWithoutGuns = int16_t(std::max<int>(fLargestRangeWithoutGuns, range));
        if (CategoryOf(unit) == kTacGuns || unit->GetUnitClass() == kTacEngineerClass)
            fHasGunsOrEngineers = 1;
    }
    // The plain sums are copied first because both balanced values need all five of them, and
    // writing entry 1 would otherwise spoil the input for entry 0.
    const std::array<float, 5> plain = fStrengthSums;
    const bool fort = fBattle && fBattle->fFortLevel != 0;
    fStrengthSums[1] = BalancedStrength(plain, fort ? 1 : 2);
    fStrengthSums[0] = BalancedStrength(plain, 0);
}

// Picks a posture from 0 to 7 by comparing the two sides' strengths, and gives the units new plans
// when it differs from the last one. Without a battle or an enemy side the old posture and plans
// stand.
void TArmyPlayer::ChoosePosture()
{
    TTacticalBattle* battle = fBattle;
    TArmyPlayer* enemy = Enemy();
    if (!battle || !enemy) return;
    // Both sides are summed afresh, because the ratios below and the range comparisons in PlanFor
    // read the enemy's totals as well as our own.
    SumStrengthFigures();
    enemy->SumStrengthFigures();
    const bool enemyNone = std::none_of(enemy->fUnits.begin(), enemy->fUnits.end(),
                                        [](const TTacticalUnit* u) { return u->InGoodOrder(); });
    // Set anew on each call. It widens the choice of targets to routed units and makes low morale,
    // not strength, attract fire.
    fAllOut = enemyNone ? 1 : 0;
    // The country number is checked against the table's bounds before it is used, and a missing
    // country just means the province is not treated as a capital.
    const TCountry* country = fCountry >= 0 && fCountry < kNumCountries ? gCountries[fCountry] : nullptr;
    const bool capital =
        country && battle->fProvince >= 0 && country->GetCapitalProvince() == battle->fProvince;
    const std::array<float, 5>& s = fStrengthSums;
    const std::array<float, 5>& e = enemy->fStrengthSums;
    const bool breached = battle->IsWallBreached();
    int posture = 1;
    if (fAttacker) {
        const bool engineer = std::any_of(fUnits.begin(), fUnits.end(), [](const TTacticalUnit* u) {
            return u->InGoodOrder() && u->GetUnitClass() == kTacEngineerClass;
        });
        const bool guns = HasGunInGoodOrder(this);
        if (!breached) {
            // Before a breach the attacker needs an engineer, or guns that at least match the
            // enemy's fourth figure, to take posture 3; otherwise it takes posture 1.
            posture = (engineer || (guns && s[3] / e[3] >= 1.0f)) ? 3 : 1;
        } else if (enemyNone) {
            posture = 6;
        } else {
            // The order of these tests matters. A ratio of 2.7 gives posture 4, but posture 3 if
            // there are guns and the fourth figure is at least 1.8 times the enemy's; above 3.0
            // the guns are not asked about. A ratio of 1.0 gives 5, and 0.5 gives 1 unless the
            // province is the capital, which is fought for at any odds.
            const float q = s[1] / e[0];
            if (q > 3.0f)
                posture = 4;
            else if (s[3] / e[3] >= 1.8f && guns)
                posture = 3;
            else if (q >= 2.5f)
                posture = 4;
            else if (q >= 0.8f || capital)
                posture = 5;
            else
                posture = 1;
        }
    } else {
        if (enemyNone) {
            posture = 6;
        } else if (!enemy->fHasGunsOrEngineers && !breached) {
            posture = 7;
        } else {
            // A ratio of 3.5 gives posture 2 if the wall is breached and 0 if it stands; above 4.0
            // it is 2 either way. At lower ratios the defender gives up only when weaker than a
            // quarter of the attacker and not in its capital; otherwise being outranged decides
            // between 2 and 0.
            const float q = s[1] / e[1];
            if (q > 3.0f)
                posture = (breached || q > 4.0f) ? 2 : 0;
            else if (s[0] / e[1] < 0.25f && !capital)
                posture = 1;
            else
                posture = fLargestRange < enemy->fLargestRange ? 2 : 0;
        }
    }
    // A retreat overrides whatever the strengths suggested, and must come before the next line so
    // that it sets fAllOut too.
    if (fRetreat) posture = 1;
    if (posture == 1) fAllOut = 1;
    // Plans are handed out only on a change of posture, so between changes each unit keeps the
    // plan in its fWorkValue.
    if (posture == fPosture) return;
    fPosture = posture;
    // Under postures 0 and 2 a unit out of good order keeps its former plan; under the others it
    // gets a new one too.
    const bool goodOrderOnly = posture == 0 || posture == 2;
    for (TTacticalUnit* unit : fUnits)
        if (!goodOrderOnly || unit->InGoodOrder()) unit->fWorkValue = PlanFor(unit, posture);
}

// Turns the side's posture into a row of kArmyPlanWeights for one unit. The early returns are
// ranked: postures 7 and 1 bind the unit whatever its class, bar class 0 in posture 1, and
// engineers and commanders come next with a fixed plan.
int TArmyPlayer::PlanFor(const TTacticalUnit* unit, int posture) const
{
    const int unitClass = unit->GetUnitClass();
    const int category = CategoryOf(unit);
    if (posture == 7) return 19;
    if (posture == 1) return unitClass == 0 ? 7 : 12;
    if (unitClass == kTacEngineerClass) return 12;
    if (unitClass == kTacCommanderClass) return 11;
    const TArmyPlayer* enemy = Enemy();
    // The enemy's range is taken without its guns, as SumStrengthFigures last left it, so foot is
    // compared with the units it can hope to outrange.
    const int enemyRange = enemy ? enemy->fLargestRangeWithoutGuns : 0;
    const bool enemyGun =
        enemy && std::any_of(enemy->fUnits.begin(), enemy->fUnits.end(), [&](const TTacticalUnit* u) {
            return u->InGoodOrder() && CategoryOf(u) == kTacGuns && fBattle && fBattle->IsHex(u->fHex);
        });
    const int range = unit->GetRange();
    switch (posture) {
    case 0:
        return category == kTacFoot ? 0 : category == kTacGuns ? 9 : 14;
    case 2:
    case 6:
        return category == kTacFoot ? 7 : category == kTacGuns ? 8 : 5;
    case 3:
        if (category == kTacFoot) {
            // Foot that does not outrange the enemy takes plan 1, or cover if of class 1. With
            // range 4 against 3 it goes on to plan 17, which keeps its distance and fires.
            if (enemyRange >= range) return unitClass == 1 ? (enemyGun ? 16 : 10) : 1;
            return 17;
        }
        if (category == kTacGuns) return unitClass == 6 ? 17 : 8;
        return 14;
    case 4:
    case 5:
        if (category == kTacFoot) {
            if (enemyRange < range) return 17;
            return unitClass == 1 ? (enemyGun ? 16 : 10) : 7;
        }
        if (category == kTacGuns) return unitClass == 6 ? 17 : 8;
        // Both plans hold the unit in place for the opening rounds and let it move again after an
        // attack; see PlayUnitTurn.
        return posture == 4 ? 5 : 2;
    default:
        return unit->fWorkValue;
    }
}

// --- Scoring the field -----------------------------------------------------------------------------------

int TArmyPlayer::ScoredTarget(TTacticalUnit* unit)
{
    // The target is the same whichever hex is being weighed, so it is worked out once in a
    // scoring. The separate flag is needed because -1, no target, is a valid answer to remember.
    if (!fScoredTargetKnown || fScoredUnit != unit) {
        fScoredTarget = ChooseFireTarget(unit, false);
        fScoredUnit = unit;
        fScoredTargetKnown = true;
    }
    return fScoredTarget;
}

// Scores the hexes the unit can reach by the weights of one plan and returns the best, or -1 when
// there is none. It reads the reach from the battle's fMoveCost, where -1 marks a hex out of
// reach, so that map must already belong to this unit.
int TArmyPlayer::ChooseHex(TTacticalUnit* unit, int planRow)
{
    TTacticalBattle* battle = fBattle;
    if (!battle || !unit) return -1;
    const auto& weights = kArmyPlanWeights[size_t(std::clamp(planRow, 0, kArmyPlanCount - 1))];
    const bool edgeColumns = weights[kHomeCriterion] > 0;
    // Home reads the distances this fills in, so it has to run before the scoring; plans without
    // that criterion save the work.
    if (edgeColumns) battle->ComputeEdgeDistance(fAttacker != 0);
    fScoredTargetKnown = false;
    // The enemies are gathered before fScoring is set and before CoverField runs. While the flag
    // is up Criterion trusts this list instead of gathering it again for each hex.
    GatherEnemies(unit);
    fScoring = true;
    // The criteria the plan weighs, in their order (a plan weighs a few of the fifteen).
    std::array<int, kArmyCriteria> weighed{};
    int weighedCount = 0;
    for (int k = 0; k < kArmyCriteria; ++k)
        if (weights[size_t(k)] != 0) weighed[size_t(weighedCount++)] = k;
    const int w = battle->fFieldWidth;
    // The hexes weighed: those reached, but for the field's edge columns where the plan does not look home.
    fCandidates.clear();
    for (int h = 0; h < battle->fHexCount; ++h)
        if (battle->fMoveCost[size_t(h)] != -1) fCandidates.push_back(h);
    std::fill(battle->fWorkMap.begin(), battle->fWorkMap.end(), 0);
    // Counting the enemies' cover once for the field (a few thousand instructions) pays where many hexes
    // are weighed (a hundred or so each, asking every enemy).
    constexpr size_t kCoverWorthwhile = 48;
    // With fewer hexes the flags stay false, as the end of the last scoring left them, and the
    // criteria ask each enemy directly. The weight is tested first so that no map is built for a
    // criterion the plan ignores.
    if (fCandidates.size() >= kCoverWorthwhile) {
        fCoverReady[kCoverExposure] = weights[kExposureCriterion] != 0 && CoverField(kCoverExposure);
        fCoverReady[kCoverGunExposure] = weights[kGunExposureCriterion] != 0 && CoverField(kCoverGunExposure);
        fCoverReady[kCoverInRange] = weights[kAttackCriterion] != 0 && CoverField(kCoverInRange);
    }
    int best = -1;
    // Scores can lie well below zero, since plan 18 takes off 100 for each enemy that reaches the
    // hex, so the start has to lie lower still.
    int bestScore = -99999;
    for (const int h : fCandidates) {
        const int column = battle->ColumnOf(h);
        if (!edgeColumns && (column == 0 || column == w - 1)) continue;
        int score = 0;
        for (int i = 0; i < weighedCount; ++i) {
            const int k = weighed[size_t(i)];
            score += weights[size_t(k)] * Criterion(k, unit, h);
        }
        battle->fWorkMap[size_t(h)] = score;
        // Among equal scores the hex that costs less to reach wins, and if the costs are equal
        // too, the one met first.
        if (score > bestScore || (score == bestScore && best >= 0 &&
                                  battle->fMoveCost[size_t(h)] < battle->fMoveCost[size_t(best)])) {
            bestScore = score;
            best = h;
        }
    }
    // Units move and fall after this, so the remembered target and the cover maps must not outlive
    // the scoring.
    fScoredTargetKnown = false;
    fScoring = false;
    fCoverReady.fill(false);
    return best;
}

// Counts for each hex of the field how many enemies cover it, or can be reached from it, by
// marking intervals on each row instead of measuring each pair. It returns false when the shortcut
// would not agree with Reaches, and the criteria then ask enemy by enemy.
bool TArmyPlayer::CoverField(CoverKind kind)
{
    const TTacticalBattle* battle = fBattle;
    const int rowLength = battle->fRowLength;
    if (rowLength != kTacLandRowLength || battle->fHexCount <= 0 || battle->fHexCount % rowLength != 0)
        return false;
    const int rows = battle->fHexCount / rowLength;
    // These filters must match those in Exposure and AttackPotential, or the score of a hex would
    // depend on how many hexes were weighed.
    auto counted = [&](const EnemyOnField& e) {
        switch (kind) {
        case kCoverExposure:
            return true;
        case kCoverGunExposure:
            return e.fGun != 0;
        default:
            return e.fGoodOrder || fAllOut;
        }
    };
    // Every enemy counted must reach each hex within range as Reaches tells it, else each hex asks.
    for (const EnemyOnField& e : fEnemies) {
        if (!counted(e)) continue;
        // For kCoverInRange the question is whether our unit reaches the enemy, so the unit's own
        // range and line of fire count; for the two exposures it is the enemy's.
        const int lineOfFire = kind == kCoverInRange ? fScoredLineOfFire : e.fLineOfFire;
        if (e.fDugIn || (lineOfFire != 0 && battle->fFortLevel >= 2)) return false;
    }
    // A hex (r, x2) lies within range R of an enemy at (er, ex2) where dy = |r - er| <= R and
    // |x2 - ex2| <= 2R - dy (both coordinates of a hex have the parity of its row): on each row an interval.
    std::vector<int16_t>& map = fCover[size_t(kind)];
    map.resize(size_t(battle->fHexCount));
    // One entry longer than a row, so that an interval ending in the last column still has a place
    // for its closing mark.
    std::array<int16_t, kTacLandRowLength + 1> runs{};
    for (int r = 0; r < rows; ++r) {
        runs.fill(0);
        const int parity = r & 1;
        for (const EnemyOnField& e : fEnemies) {
            if (!counted(e)) continue;
            const int range = kind == kCoverInRange ? fScoredRange : e.fRange;
            const int dy = std::abs(r - e.fRow);
            if (dy > range) continue;
            const int span = 2 * range - dy;
            // For an enemy on row 4 at x2 = 10 with range 2, row 5 has dy = 1 and span 3, giving
            // columns (10 - 3 - 1) / 2 = 3 to (10 + 3 - 1) / 2 = 6. The parities make both
            // numerators even, so the division is exact even below zero.
            const int first = std::max(0, (e.fX2 - span - parity) / 2);
            const int last = std::min(rowLength - 1, (e.fX2 + span - parity) / 2);
            if (first > last) continue;
            // An interval is stored as +1 where it begins and -1 just past its end; the running
            // sum below turns these marks into the number of intervals over each column.
            ++runs[size_t(first)];
            --runs[size_t(last + 1)];
        }
        int count = 0;
        for (int c = 0; c < rowLength; ++c) {
            count += runs[size_t(c)];
            map[size_t(r * rowLength + c)] = int16_t(count);
        }
    }
    return true;
}

// Returns the hex of the enemy unit worth most as a target. With inRangeOnly false it looks over
// the whole field, which gives ScoredTarget something to move towards; with it true it names what
// can be fired on from where the unit stands.
int TArmyPlayer::ChooseFireTarget(TTacticalUnit* unit, bool inRangeOnly)
{
    TTacticalBattle* battle = fBattle;
    const TArmyPlayer* enemy = Enemy();
    if (!battle || !enemy || !unit) return -1;
    const int lineOfFire = TacLineOfFireFlag(unit);
    const int range = unit->GetRange();
    const TTacticalUnit* target = nullptr;
    int bestScore = 0;
    for (const TTacticalUnit* e : enemy->fUnits) {
        if (!(e->InGoodOrder() || (fAllOut && e->fStatus == kTacRouted))) continue;
        if (!battle->IsHex(e->fHex)) continue;
        if (inRangeOnly && !battle->InRange(unit->fHex, e->fHex, lineOfFire, range)) continue;
        const int unitClass = std::clamp(e->GetUnitClass(), 0, 9);
        // A class 4 enemy of strength 80 scores 600 + 80 = 680. Next to the unit, on a hex whose
        // fFort is 1, that becomes 1360, and 2720 if the unit is mounted.
        int score = kArmyTargetBase[size_t(unitClass)] + (fAllOut ? 500 - MoraleOf(e) : e->fStrength);
        if (battle->IsNeighbour(unit->fHex, e->fHex)) {
            if (battle->fHexes[size_t(e->fHex)].fFort == 1) score *= 2;
            if (CategoryOf(unit) == kTacMounted) score *= 2;
        }
        if (!target || score > bestScore) {
            target = e;
            bestScore = score;
        }
    }
    if (target) return target->fHex;
    if (fAttacker && lineOfFire == 0 && !battle->IsWallBreached()) {
        // With no enemy to aim at, a wall hex in rows 1 to 13 is drawn at random, drawing again
        // while it is a gate. It is kept in fWallTarget, so later calls for this side work on the
        // same stretch of wall.
        if (fWallTarget == -1) {
            int hex = 0;
            do {
                const int row = RunTimeRand() % 13 + 1;
                hex = row * battle->fRowLength + battle->WallColumn();
            } while (battle->IsGateHex(hex));
            fWallTarget = hex;
        }
        return fWallTarget;
    }
    return -1;
}

// Takes down once what the criteria need of each enemy on the field, along with the range and line
// of fire of the unit being scored. Units out of good order are listed too, with a flag, because
// the criteria differ in whether they count them.
void TArmyPlayer::GatherEnemies(const TTacticalUnit* unit)
{
    fEnemies.clear();
    fScoredRange = unit ? unit->GetRange() : 0;
    fScoredLineOfFire = TacLineOfFireFlag(unit);
    const TArmyPlayer* enemy = Enemy();
    if (!enemy || !fBattle) return;
    for (const TTacticalUnit* e : enemy->fUnits) {
        if (!fBattle->IsHex(e->fHex)) continue;
        int row = 0, x2 = 0;
        HexToDoubledCoords(e->fHex, row, x2);
        const BattleHexRec& there = fBattle->fHexes[size_t(e->fHex)];
        // An engineer in a trench is marked because distance alone does not settle whether it can
        // be reached; Reaches then asks the battle.
        const bool dugIn = there.fUnit && there.fUnit->GetUnitClass() == kTacEngineerClass && there.fTrench != 0;
        fEnemies.push_back({e->fHex, row, x2, e->GetRange(), uint8_t(TacLineOfFireFlag(e)),
                            uint8_t(e->InGoodOrder()), uint8_t(CategoryOf(e) == kTacGuns), uint8_t(dugIn)});
    }
}

// The caller must have compared the distance with the range already: this settles only what else
// may stand in the way, and answers at once where neither a dug-in engineer nor a fort of level 2
// or more is involved.
bool TArmyPlayer::Reaches(int hex, const EnemyOnField& e, int lineOfFire) const
{
    if (!e.fDugIn && (lineOfFire == 0 || fBattle->fFortLevel < 2) && fBattle->IsHex(hex)) return true;
    return fBattle->InRangeWithin(hex, e.fHex, lineOfFire);
}

int TArmyPlayer::Criterion(int k, TTacticalUnit* unit, int hex)
{
    if (!fScoring) GatherEnemies(unit); // asked outside a scoring of the field
    switch (k) {
    case 0:
        return hex == unit->fHex ? 100 : 0;
    case 1:
        return AttackPotential(unit, hex);
    case 2:
        return ColumnSix(unit, hex);
    case 3:
        return Contact(unit, hex);
    case 4:
        return Exposure(unit, hex, false);
    case 5:
        return Flank(hex);
    case 6:
        return Cover(hex);
    case 7:
        return Support(unit, hex);
    case 8:
        return Home(hex);
    case 9:
        return NearOwnGuns(hex);
    case 10:
        return Sap(hex);
    case 11:
        return Exposure(unit, hex, true);
    case 12:
        return StandOff(unit, hex);
    case 13:
        return GunInReach(unit, hex);
    case 14:
        return BehindTheWall(hex);
    default:
        return 0;
    }
}

// Gives 50 if some enemy can be fired on from the hex, plus 50 less the distance to the chosen
// target. In range with the target 3 away this is 97; out of range and 8 away, 42.
int TArmyPlayer::AttackPotential(TTacticalUnit* unit, int hex)
{
    const int lineOfFire = fScoredLineOfFire;
    const int range = fScoredRange;
    int row = 0, x2 = 0;
    HexToDoubledCoords(hex, row, x2);
    int r = 0;
    if (fScoring && fCoverReady[kCoverInRange] && size_t(hex) < fCover[kCoverInRange].size()) {
        r = fCover[kCoverInRange][size_t(hex)] > 0 ? 50 : 0;
    } else {
        for (const EnemyOnField& e : fEnemies) {
            if (!(e.fGoodOrder || fAllOut) || DistanceFromCoords(row, x2, e.fRow, e.fX2) > range) continue;
            if (Reaches(hex, e, lineOfFire)) {
                r = 50;
                break;
            }
        }
    }
    const int t = ScoredTarget(unit);
    // For guns with an enemy in range the distance is left out, so they gain nothing by moving
    // closer.
    if (t == -1 || (CategoryOf(unit) == kTacGuns && r == 50)) return r;
    return r - HexDistance(hex, t) + 50;
}

// Draws units to column 6, a fortified hex before an open one, and takes off 20 for an own unit on
// either side along the row, so the value there runs from 40 to 100.
int TArmyPlayer::ColumnSix(const TTacticalUnit* unit, int hex) const
{
    if (hex % kTacLandRowLength != 6) return 0;
    int value = fBattle->fHexes[size_t(hex)].fFort != 0 ? 100 : 80;
    for (int h : {hex + 1, hex - 1}) {
        if (!fBattle->IsHex(h)) continue;
        const TTacticalUnit* there = fBattle->fHexes[size_t(h)].fUnit;
        if (there && there->fSide == unit->fSide) value -= 20;
    }
    return value;
}

// One enemy next to the hex is enough for the full 100; more of them add nothing. Going all out,
// units out of good order count too.
int TArmyPlayer::Contact(const TTacticalUnit* unit, int hex) const
{
    std::array<int, 6> n{};
    fBattle->GetNeighbours(hex, n);
    for (int h : n) {
        if (h < 0) continue;
        const TTacticalUnit* there = fBattle->fHexes[size_t(h)].fUnit;
        if (there && there->fSide != unit->fSide && (there->InGoodOrder() || fAllOut)) return 100;
    }
    return 0;
}

// Counts the enemies that could fire on the hex with their own range, in good order or not. The
// prepared map and the loop below must give the same count.
int TArmyPlayer::Exposure(const TTacticalUnit* unit, int hex, bool gunsOnly) const
{
    (void)unit;
    const CoverKind kind = gunsOnly ? kCoverGunExposure : kCoverExposure;
    if (fScoring && fCoverReady[size_t(kind)] && size_t(hex) < fCover[size_t(kind)].size())
        return fCover[size_t(kind)][size_t(hex)];
    int row = 0, x2 = 0;
    HexToDoubledCoords(hex, row, x2);
    int count = 0;
    for (const EnemyOnField& e : fEnemies) {
        if ((gunsOnly && !e.fGun) || DistanceFromCoords(row, x2, e.fRow, e.fX2) > e.fRange) continue;
        if (Reaches(hex, e, e.fLineOfFire)) ++count;
    }
    return count;
}

// Leads towards one end of the field, row 0 if fFlankBit is set, and the two formulas mirror each
// other: row 3 with the flag gives (750 - 150) / 15 = 40, as does row 12 without it. The last rows
// jump to 100.
int TArmyPlayer::Flank(int hex) const
{
    const int row = hex / kTacLandRowLength;
    if (fFlankBit) return row <= 1 ? 100 : (750 - 50 * row) / 15;
    return row >= 13 ? 100 : 50 * row / 15;
}

int TArmyPlayer::Cover(int hex) const
{
    const int terrain = fBattle->fHexes[size_t(hex)].fTerrain;
    return terrain == 1 || terrain == 2 ? 100 : 0;
}

// Uses the same test as the rally in PlayUnitTurn, so a commander led here by plan 11 finds a unit
// to rally beside it.
int TArmyPlayer::Support(const TTacticalUnit* unit, int hex) const
{
    std::array<int, 6> n{};
    fBattle->GetNeighbours(hex, n);
    for (int h : n) {
        if (h < 0) continue;
        const TTacticalUnit* there = fBattle->fHexes[size_t(h)].fUnit;
        if (there && there->fSide == unit->fSide && MoraleOf(there) < there->fStrength) return 100;
    }
    return 0;
}

// Reads the map ComputeEdgeDistance filled for this scoring. A hex with no distance (-1) is worth
// nothing, and the others more the nearer they are to the edge.
int TArmyPlayer::Home(int hex) const
{
    const int d = fBattle->fEdgeDistance[size_t(hex)];
    return d == -1 ? 0 : 100 - d;
}

// Best at exactly three hexes from an own gun, worth 70, falling by 10 a hex; closer than three to
// one of them spoils the hex altogether. The flag lets a first value below zero, past ten hexes,
// replace the starting 0.
int TArmyPlayer::NearOwnGuns(int hex) const
{
    bool any = false;
    int best = 0;
    for (const TTacticalUnit* own : fUnits) {
        if (CategoryOf(own) != kTacGuns || !fBattle->IsHex(own->fHex)) continue;
        const int d = HexDistance(hex, own->fHex);
        if (d < 3) return 0;
        const int value = 100 - 10 * d;
        if (!any || value > best) best = value;
        any = true;
    }
    return any ? best : 0;
}

// Worth the column number, so an engineer works its way along the row towards the wall. A
// threatened hex, one past the wall, or one with impassable ground between it and the wall, itself
// included, is worth 0.
int TArmyPlayer::Sap(int hex) const
{
    const int c = hex % kTacLandRowLength;
    const int wall = fBattle->WallColumn();
    const int rowStart = hex - c;
    for (int column = c; column <= wall - 1; ++column)
        if (fBattle->fHexes[size_t(rowStart + column)].fTerrain == kTacImpassable) return 0;
    if (fBattle->fThreat[size_t(hex)] != 0 || c > wall) return 0;
    return c;
}

int TArmyPlayer::StandOff(TTacticalUnit* unit, int hex)
{
    const int lineOfFire = fScoredLineOfFire;
    const int range = fScoredRange;
    int row = 0, x2 = 0;
    HexToDoubledCoords(hex, row, x2);
    int nearest = -1;
    for (const EnemyOnField& e : fEnemies) {
        if (!e.fGoodOrder) continue;
        const int d = DistanceFromCoords(row, x2, e.fRow, e.fX2);
        if (d > range || !Reaches(hex, e, lineOfFire)) continue;
        if (nearest == -1 || d < nearest) nearest = d;
    }
    const int t = ScoredTarget(unit);
    // The further off the nearest enemy in reach, the better: 4 hexes away gives 54, or 59 if the
    // chosen target can be hit as well. With none in reach the value is 50 less the distance to
    // the target, which draws the unit closer.
    if (nearest != -1) return nearest + 50 + (t != -1 && fBattle->InRange(hex, t, lineOfFire, range) ? 5 : 0);
    return t == -1 ? 0 : 50 - HexDistance(hex, t);
}

int TArmyPlayer::GunInReach(const TTacticalUnit* unit, int hex) const
{
    (void)unit;
    const int lineOfFire = fScoredLineOfFire;
    const int range = fScoredRange;
    for (const EnemyOnField& e : fEnemies)
        if (e.fGoodOrder && e.fGun && fBattle->InRange(hex, e.fHex, lineOfFire, range)) return 100;
    return 0;
}

int TArmyPlayer::BehindTheWall(int hex) const
{
    return hex % kTacLandRowLength > fBattle->fFieldWidth - 5 ? 100 : 0;
}

// --- A unit's turn ---------------------------------------------------------------------------------------

void TArmyPlayer::PlayUnitTurn()
{
    // Plays one unit's turn in order: posture, destination, movement, then one action from the new
    // hex. Moving or attacking can end the battle or put the unit out of good order, so these are
    // asked again after each step.
    TTacticalBattle* battle = fBattle;
    if (!battle) return;
    TTacticalUnit* u = battle->fCurrentUnit;
    if (!u || !battle->IsHex(u->fHex) || !Enemy()) {
        // With no unit to play, the next move is still posted, as long as the battle is running,
        // so that play goes on.
        if (battle->fBusy) battle->PostNextMove();
        return;
    }
    const int category = CategoryOf(u);
    const int unitClass = u->GetUnitClass();
    // The attacker's guns play by the posture already chosen; the other units have it judged again
    // at the start of their turn.
    if (!(category == kTacGuns && fAttacker)) ChoosePosture();
    const int h0 = u->fHex;
    // fWorkValue is used as a row of the weights table, so it is held within its bounds.
    const int plan = std::clamp(int(u->fWorkValue), 0, kArmyPlanCount - 1);
    int t = -1;
    if (unitClass == kTacEngineerClass && plan != kPlanRetreatEngineers) {
        if (battle->IsWallBreached())
            t = ChooseHex(u, kPlanRetreatEngineers);
        else if (battle->fHexes[size_t(h0)].fTrench == 0 && battle->fThreat[size_t(h0)] == 0)
            t = ChooseHex(u, kPlanSap);
        else
            t = h0;
    } else if ((plan == 2 || plan == 5 || unitClass == 4) && battle->fRound < 2) {
        // In rounds below 2 these units stay where they are, whatever their plan would prefer.
        t = h0;
    } else if (unitClass == 6 && battle->fRound < 2) {
        // The opening plan takes off 100 for each enemy that reaches the hex, so keeping out of
        // fire outweighs nearly everything else.
        t = ChooseHex(u, kPlanOpeningGuns);
    } else {
        t = ChooseHex(u, plan);
    }
    if (t == -1) t = h0;
    // The order is repeated until the unit stands on its hex, and given up if the battle ends, the
    // unit loses its good order or the limit is reached.
    if (t != u->fHex)
        for (int i = 0; i < kMaxMoveOrders && battle->fBusy && u->InGoodOrder() && u->fHex != t; ++i)
            battle->OrderMove(u, t);
    if (battle->fBusy && u->InGoodOrder() && battle->fCurrentUnit == u) {
        if (u->fKind >= kFirstCommanderKind) {
            std::array<int, 6> n{};
            battle->GetNeighbours(u->fHex, n);
            for (int h : n) {
                if (h < 0) continue;
                TTacticalUnit* there = battle->fHexes[size_t(h)].fUnit;
                if (there && there->fSide == u->fSide && MoraleOf(there) < there->fStrength) {
                    battle->Rally(u, there);
                    break;
                }
            }
        } else if (unitClass == kTacEngineerClass) {
            EngineerWork(u, h0);
        } else if (u->fMayFire) {
            const int h = ChooseFireTarget(u, true);
            if (h != -1 && battle->IsHex(h) && battle->fHexes[size_t(h)].fUnit) {
                battle->Attack(u, h);
                // After its attack a mounted unit with moves left picks a second hex by the row
                // after its own: plan 2 goes on with 3, 5 with 6 and 14 with 15, where exposure
                // counts against a hex and the attack criterion has no weight.
                if (battle->fBusy && category == kTacMounted && u->fMovesLeft > 0 &&
                    (plan == 2 || plan == 5 || plan == 14)) {
                    const int t2 = ChooseHex(u, plan + 1);
                    if (t2 != -1 && t2 != u->fHex)
                        for (int i = 0; i < kMaxMoveOrders && battle->fBusy && battle->fCurrentUnit == u &&
                                        u->InGoodOrder() && u->fHex != t2;
                             ++i)
                            battle->OrderMove(u, t2);
                }
            }
        }
    }
    // The next move is posted once, here, for whichever action was taken; EngineerWork relies on
    // this and does not post it itself.
    if (battle->fBusy) battle->PostNextMove();
}

// Digs or blasts along the row towards higher columns, starting on the hex next to the engineer,
// and only in a turn in which it has not moved.
void TArmyPlayer::EngineerWork(TTacticalUnit* u, int startHex)
{
    TTacticalBattle* battle = fBattle;
    if (u->fHex != startHex) return;
    // Each dig spends half the allowance, so the loop ends; an engineer with nothing to dig or blast
    // ends its turn (the caller posts the next move).
    while (battle->fBusy && battle->fCurrentUnit == u && u->InGoodOrder() &&
           u->fMovesLeft >= u->GetMoveAllowance() / 2 && u->GetMoveAllowance() > 0) {
        // Read afresh on each pass, since a dig that succeeds carries the engineer on to the dug
        // hex.
        const int here = u->fHex;
        if (!battle->IsHex(here) || battle->ColumnOf(here) + 1 >= battle->fRowLength) return;
        const int next = here + 1;
        const BattleHexRec& rec = battle->fHexes[size_t(next)];
        // A fort above 1 on the next hex is blasted instead of dug, and that ends the work for
        // this turn.
        if (rec.fFort > 1) {
            battle->MineBlast(u, next);
            return;
        }
        if (rec.fUnit || rec.fTrench != 0) return;
        battle->DigInAction(u, next);
        if (u->fHex == here) return; // no path onto the dug hex: nothing more to do
    }
}
