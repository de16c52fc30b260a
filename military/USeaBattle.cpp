// Sea battles fought out at once: in each bout the fleets manoeuvre for a range band that suits their
// guns and fire at the current range; the battle ends when a fleet is destroyed or the fleets separate.
// The winner gains experience and its admiral skill; the battle is written up as a battle report.
#include <algorithm>
#include <limits>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/Bytes.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"

// While this handler is null the battle is still fought and its results stand; only the report is
// dropped.
void (*gAddNavalReport)(BattleReportRec& report) = nullptr;

namespace {

constexpr uint32_t kTagNavy = os::MakeFourCC("navy");
constexpr double kInfinite = std::numeric_limits<double>::infinity();

double AdmiralFactor(const TTaskForce* t)
{
    const TAdmiral* admiral = t->GetFlagshipAdmiral();
    return admiral ? 1.0 + 0.1 * (admiral->fSkill / 100) : 1.0;
}

int AdmiralSkill(const TTaskForce* t)
{
    const TAdmiral* admiral = t->GetFlagshipAdmiral();
    return admiral ? admiral->fSkill : 0;
}

// A ship of class range 3 adds its attack at bands 1, 2 and 3 and nothing beyond, so the longer
// bands are left to the long guns.
double Firepower(const TTaskForce* t, int band, double factor)
{
    double sum = 0;
    for (const ShipNode& node : t->fShips)
        if (GetShipClassRange(node.fShip->fClass) >= band) sum += node.fShip->GetEffectiveAttack();
    return sum * factor;
}

// The lowest firepower ratio a fleet accepts before it counts as outclassed. At 100 against 105,
// about 0.952, a fleet of posture 0 is outclassed while one of posture 1 is not.
double Threshold(int posture)
{
    return posture == 0 ? 1.1 : posture == 1 ? 0.95 : 0.8;
}

// The ratio of own firepower to the other's: infinite against none, none when neither fires.
bool Improves(double own, double other, double best, double& ratio)
{
    if (own <= 0 && other <= 0) return false;
    ratio = other <= 0 ? kInfinite : own / other;
    return ratio > best;
}

// Frees the sunk ships of a side; true when none is left.
bool SinkShips(TTaskForce* t)
{
    return t->RemoveSunkShips();
}

// 0 keep, -1 shorten, +1 lengthen.
int Wish(int preferred, int range, bool outclassed)
{
    // Tested first, so an outclassed fleet still closes in while its best band is shorter than the
    // range, and opens the distance only once it is at that band or inside it.
    if (preferred < range) return -1;
    if (outclassed || preferred > range) return 1;
    return 0;
}

} // namespace

int CountShipsInRange(const TTaskForce* t, int band)
{
    int n = 0;
    for (const ShipNode& node : t->fShips) n += GetShipClassRange(node.fShip->fClass) >= band;
    return n;
}

int CountShips(const TTaskForce* t)
{
    return t ? t->GetShipCount() : 0;
}

// Spreads the shots over the fleet at random: with 2 shots and 8 targets a ship is struck with a
// chance of 2 in 8, and the list is gone through again until both shots are placed. One ship can
// therefore be struck more than once.
void ApplyHits(TTaskForce* t, int shots, int targets, double shotValue)
{
    if (shots <= 0 || targets <= 0 || t->fShips.empty()) return;
    int placed = 0;
    while (placed < shots)
        for (ShipNode& node : t->fShips) {
            if (placed >= shots) break;
            if (RunTimeRand() % targets >= shots) continue;
            // Two rolls added to 100 give 100 to 298, mostly near 200. With x at 200, a damage
            // percent of 100 and a shot value of 40, the damage is 40.
            const int x = RunTimeRand() % 100 + RunTimeRand() % 100 + 100;
            const int damage = int(0.5 + x * 0.005 * node.fShip->GetDamagePercent() * shotValue * 0.01);
            node.fShip->TakeDamage(damage);
            ++placed;
        }
}

void AddFleetToReport(BattleReportRec& report, int side, const TTaskForce* t)
{
    const size_t s = size_t(side);
    report.fSideCountry[s] = int8_t(t->fOwner);
    std::string text;
    TCountry::GetDisplayName(t->fOwner >= 0 && t->fOwner < kNumCountries ? gCountries[t->fOwner] : nullptr,
                             text);
    CopyToField(report.fTitle[s], text);
    t->GetReportText(text);
    CopyToField(report.fSummary[s], text);
    report.fLines[s].clear();
    for (const ShipNode& node : t->fShips) {
        BattleUnitLineRec line;
        line.fKind = node.fShip->fClass;
        line.fStrength = node.fShip->fCondition;
        CopyToField(line.fName, node.fShip->fName);
        line.fLevel = int16_t(node.fShip->fExperience / 100);
        line.fTag = 0; // the ship is found again by its name, unique in the ship list
        report.fLines[s].push_back(line);
    }
}

void UpdateFleetReport(BattleReportRec& report, int side, const TTaskForce* t)
{
    // Ship names are cut to kArmyNameSize - 1 characters before they are compared, so a longer
    // name is matched by its first part.
    for (BattleUnitLineRec& line : report.fLines[size_t(side)]) {
        const TShip* ship = nullptr;
        if (t)
            for (const ShipNode& node : t->fShips)
                if (FieldText(line.fName) == node.fShip->fName.substr(0, kArmyNameSize - 1))
                    ship = node.fShip;
        if (ship) {
            line.fStrength = ship->fCondition;
            line.fLevel = int16_t(ship->fExperience / 100);
        } else {
            line.fStrength = 0;
        }
        line.fTag = kTagNavy;
    }
    if (t && t->fMission == kMissionInvade)
        LoseInvasionUnitsAtSea(t->fOwner, t->GetTargetProvinceIndex(), report);
}

void ResolveSeaBattle(TTaskForce* a, TTaskForce* b)
{
    BattleReportRec report;
    report.fAttackingSide = 0;
    report.fWinner = -1;
    report.fKind = kReportNaval;
    report.fPlace = a->fZone ? GetZoneNumber(a->fZone) : -1;
    // The fleets are listed before the first bout, because sunk ships leave fShips and could not
    // be named afterwards.
    AddFleetToReport(report, 0, a);
    AddFleetToReport(report, 1, b);
    const int startA = a->GetShipCount();
    const int startB = b->GetShipCount();
    int maxRange = 1;
    for (const ShipNode& n : a->fShips) maxRange = std::max(maxRange, GetShipClassRange(n.fShip->fClass));
    for (const ShipNode& n : b->fShips) maxRange = std::max(maxRange, GetShipClassRange(n.fShip->fClass));
    // The battle opens at the longest range of either fleet, so a single step outwards from there
    // already separates them.
    int range = maxRange;
    const double thresholdA = Threshold(a->fPosture);
    const double thresholdB = Threshold(b->fPosture);
    bool destroyedA = false;
    bool destroyedB = false;
    // Declared outside the loop because the flags of the last bout decide the winner when the
    // fleets separate.
    bool outclassedA = false;
    bool outclassedB = false;
    bool separated = false;

    for (int bout = 0; !destroyedA && !destroyedB; ++bout) {
        if (bout >= kMaxSeaBattleBouts) {
            separated = true;
            break;
        }
        // Worked out anew in each bout, since the ships, and with them the flagship, may have
        // changed.
        const double factorA = AdmiralFactor(a);
        const double factorB = AdmiralFactor(b);
        double bestA = 0, bestB = 0;
        int preferA = 0, preferB = 0;
        // Each side looks for the band where its ratio is best. If A has 100 then 60 at bands 1
        // and 2, and B has 80 then 20, A's ratios are 1.25 and 3 and it prefers band 2, while B's
        // are 0.8 and 0.33 and it prefers band 1.
        for (int band = 1; band <= maxRange; ++band) {
            const double fa = Firepower(a, band, factorA);
            const double fb = Firepower(b, band, factorB);
            double ratio = 0;
            if (Improves(fa, fb, bestA, ratio)) bestA = ratio, preferA = band;
            if (Improves(fb, fa, bestB, ratio)) bestB = ratio, preferB = band;
        }
        outclassedA = bestA < thresholdA;
        outclassedB = bestB < thresholdB;
        const int wishA = Wish(preferA, range, outclassedA);
        const int wishB = Wish(preferB, range, outclassedB);
        // Skill 300 and speed 50 weigh 13 * 50 = 650; no admiral and speed 60 weigh 600. The first
        // side then gets its wish in 650 of 1250 rolls. The sides roll separately, so both wishes
        // may come true and cancel out.
        int64_t wA = int64_t(AdmiralSkill(a) / 100 + 10) * a->GetAverageSpeed10();
        int64_t wB = int64_t(AdmiralSkill(b) / 100 + 10) * b->GetAverageSpeed10();
        // Neither side has a selected ship to manoeuvre with: both wishes get even odds.
        if (wA + wB <= 0) wA = wB = 1;
        if (RunTimeRand() % (wA + wB) < wA) range += wishA;
        if (RunTimeRand() % (wA + wB) < wB) range += wishB;
        range = std::max(range, 1);
        if (range > maxRange) {
            separated = true;
            break;
        }
        const double fa = Firepower(a, range, factorA);
        const double fb = Firepower(b, range, factorB);
        // Firepower and ship counts are taken before either volley lands, so both fleets fire at
        // once and a ship sunk in this bout has still fired.
        const int nA = a->GetShipCount();
        const int nB = b->GetShipCount();
        // No more shots than targets; the whole firepower is shared among them. Ten ships in range
        // with 500 in all against 4 targets fire 4 shots of 125.
        const int shotsA = std::min(CountShipsInRange(a, range), nB);
        const int shotsB = std::min(CountShipsInRange(b, range), nA);
        if (shotsB > 0) ApplyHits(a, shotsB, nA, fb / shotsB);
        if (shotsA > 0) ApplyHits(b, shotsA, nB, fa / shotsA);
        destroyedA = SinkShips(a);
        destroyedB = SinkShips(b);
    }

    int winner = -1;
    if (destroyedA) {
        winner = destroyedB ? -1 : 1;
    } else if (destroyedB) {
        winner = 0;
    } else if (separated) {
        // After a separation the side that alone was outclassed has lost; if both or neither were,
        // nobody wins.
        if (outclassedA) {
            winner = outclassedB ? -1 : 1;
        } else {
            winner = outclassedB ? 0 : -1;
        }
    }
    report.fWinner = int8_t(winner);
    if (winner >= 0) {
        TTaskForce* won = winner == 0 ? a : b;
        TTaskForce* lost = winner == 0 ? b : a;
        const int lostStart = winner == 0 ? startB : startA;
        const int left = lost->GetShipCount();
        // Five points for a ship sunk and one for a ship left: a loser reduced from 6 ships to 2
        // yields 5 * 4 + 2 = 22. Three winning ships then gain 3 * 22 / 3 = 22 experience apiece.
        const int points = 5 * (lostStart - left) + left;
        if (TAdmiral* admiral = won->GetFlagshipAdmiral()) admiral->AddSkill(points);
        const int count = won->GetShipCount();
        if (count > 0)
            for (ShipNode& node : won->fShips) node.fShip->AddExperience(3 * points / count);
        if (!lost->fShips.empty()) lost->fDone = 1;
    }
    // A destroyed task force stays listed without ships: its lines read as sunk, and the troops it
    // carried are lost with it.
    UpdateFleetReport(report, 0, a);
    UpdateFleetReport(report, 1, b);
    if (gAddNavalReport) gAddNavalReport(report);
}
