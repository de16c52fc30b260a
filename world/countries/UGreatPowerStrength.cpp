// Great powers: army and navy strength, the ratios the computer players and the standings compare,
// the threat ratio, the ministers' leanings, rankings and the score.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "world/countries/ForcesFigureScope.h"
#include "world/countries/Ministers.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/ShipClasses.h"
#include "world/units/TMilitaryUnit.h"

// Turns army sizes, ships, stock and buildings into strength figures, and those into ratios,
// rankings and a score. Ships come in through gListShipsOf and gCountFleetTroopsOf, which start
// null; with neither set a power counts as having no ships. GetArmyStrength and GetNavyStrength
// feed the ratio methods, which read other powers through ArmyOf and NavyOf, so an absent power
// weighs 0. Alliances, wars and relations come from the diplomacy manager and drop out when there
// is none. Scoring is separate: ComputeScore fills the parts, then TotalScore sums and multiplies
// them.
void (*gListShipsOf)(int power, std::vector<ShipFigureRec>& out) = nullptr;
int (*gCountFleetTroopsOf)(int power) = nullptr;
int (*gProvinceThreatStrength)(int province, int power) = nullptr;
int (*gProvinceThreatStrengthFrom)(int province, int enemy) = nullptr;
int (*gProvinceArmyStrength)(int province, int power) = nullptr;
int (*gHostileNavyStrengthInZone)(int zone, int power) = nullptr;
int (*gOwnNavyStrengthInZone)(int zone, int power) = nullptr;

namespace {

// Bounds kShipValue and every lookup by ship class below, so kShipTroopCapacity and
// kShipClassTable need at least this many entries.
constexpr int kNumShipClassesHere = 14;
// Indexed by a unit's fKind; the value is at zero experience, and GetMilitaryValue scales it up.
constexpr int kUnitValue[kNumUnitKinds] = {70,  137, 135, 164, 165, 211, 193, 300, 95,  243, 230, 265, 230, 275, 323,
                                           549, 170, 450, 471, 495, 493, 1010, 715, 913, 193, 260, 360, 200, 200, 200};
constexpr int kShipValue[kNumShipClassesHere] = {0, 0, 0, 150, 300, 0, 0, 200, 400, 650, 0, 450, 1500, 1200};
// In tenths, by difficulty 0-4: 15 multiplies the sum by 1.5.
constexpr int kScoreMultiplier[5] = {10, 15, 20, 25, 30};

// Leanings 1-5: foreign-minister weights by personality 0-6, defence-minister weights by 0-4.
constexpr float kLeaningForeign[5][7] = {
    {0.7f, 1.1f, 1.2f, 1.5f, 1.0f, 0.9f, 0.7f}, {0.6f, 0.7f, 0.7f, 0.7f, 0.8f, 0.6f, 0.6f},
    {0.5f, 0.6f, 0.6f, 0.6f, 0.7f, 0.5f, 0.5f}, {0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f, 0.4f},
    {0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f, 0.4f},
};
constexpr float kLeaningDefence[5][5] = {
    {1.0f, 1.0f, 1.3f, 1.3f, 1.3f}, {0.7f, 1.1f, 1.3f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.2f, 0.8f, 0.9f},
    {1.1f, 1.0f, 1.3f, 0.7f, 1.1f}, {0.9f, 0.8f, 1.1f, 0.5f, 0.9f},
};

constexpr int kShipClassCruiser = 11;
constexpr int kShipClassIronclad = 8;

// The power's ships, in a list kept between calls (the figures are asked for many times a turn); valid
// until the next call.
const std::vector<ShipFigureRec>& ShipsOf(int power)
{
    static std::vector<ShipFigureRec> ships;
    // Cleared before the hook is tested, so an unset hook gives an empty list and not the ships of
    // the power asked for before.
    ships.clear();
    if (gListShipsOf) gListShipsOf(power, ships);
    return ships;
}

// The troops the power's ships can carry, worked out afresh.
int CountFleetFigure(int power)
{
    // When set, this hook replaces the sum over the ship list altogether.
    if (gCountFleetTroopsOf) return gCountFleetTroopsOf(power);
    int troops = 0;
    for (const ShipFigureRec& ship : ShipsOf(power)) troops += GetShipClassTroopCapacity(ship.fClass);
    return troops;
}

// Null for an id out of range as well as for an empty slot, so callers need only the one test.
const TGreatPower* Power(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr; }

bool Active(int c) { return IsCountryInPlay(c); }

float ArmyOf(int p)
{
    const TGreatPower* power = Power(p);
    return power ? power->GetArmyStrength() : 0.0f;
}

float NavyOf(int p)
{
    const TGreatPower* power = Power(p);
    return power ? power->GetNavyStrength() : 0.0f;
}

int Relation(int a, int b) { return gDiplomacyMgr ? gDiplomacyMgr->GetRelation(a, b) : 0; }

// The sum of a strength over the great powers allied to p (treaty state 2), in id order.
float AlliesSum(int p, float (*strength)(int))
{
    float sum = 0;
    if (!gDiplomacyMgr) return sum;
    const int count = gDiplomacyMgr->CountTreatyPartners(p);
    for (int n = 0; n < count; ++n) {
        const int ally = gDiplomacyMgr->GetTreatyPartner(n, p);
        // Partners that are not great powers are passed over, as ArmyOf and NavyOf know only great
        // powers.
        if (ally >= 0 && ally < kNumGreatPowers) sum += strength(ally);
    }
    return sum;
}

// A zero denominator returns the numerator itself: strength 60 against nothing gives 60, and 0
// against 0 gives 0.
float Quotient(float numerator, float denominator) { return denominator == 0.0f ? numerator : numerator / denominator; }

int ArmySizeOf(int country)
{
    return country >= 0 && country < kNumCountries && gCountries[country] ? gCountries[country]->GetArmySize() : 0;
}

// A(p) when p borders the nation, else N(p).
float FacingStrength(int p, int nation)
{
    const TGreatPower* power = Power(p);
    if (!power) return 0.0f;
    return power->Borders(nation) ? power->GetArmyStrength() : power->GetNavyStrength();
}

// Adds one weight from each minister; leaning is the table row, 0-4, and is not checked. Foreign
// personality 3 and defence personality 2 in row 0 give 1.5 + 1.3 = 2.8. A missing minister, or a
// personality outside the table, adds nothing.
float Leaning(const TGreatPower& power, int leaning)
{
    float value = 0;
    if (power.fForeignMinister && power.fForeignMinister->fPersonality >= 0 && power.fForeignMinister->fPersonality < 7)
        value += kLeaningForeign[leaning][power.fForeignMinister->fPersonality];
    if (power.fDefenceMinister && power.fDefenceMinister->fPersonality >= 0 && power.fDefenceMinister->fPersonality < 5)
        value += kLeaningDefence[leaning][power.fDefenceMinister->fPersonality];
    return value;
}

// Where v lies among the figures of the powers: 0-4 by the sample standard deviation, 2 with fewer
// than two powers.
int RankAmong(float own, const std::vector<float>& figures)
{
    const float n = float(figures.size());
    if (figures.size() < 2) return 2;
    float sum = 0, sumSq = 0;
    for (float v : figures) sum += v, sumSq += v * v;
    const float m = sum / n;
    // The expanded form of the squared deviations over n - 1, which is why fewer than two figures
    // return early. Figures 10, 20 and 30 give m = 20, (1400 + 1200 - 2400) / 2 = 100 and s = 10.
    const float variance = (sumSq + n * m * m - 2 * sum * m) / (n - 1);
    // Rounding can leave a tiny negative variance when the figures are nearly equal; the floor at
    // 0 keeps the root from being NaN.
    const float s = std::sqrt(std::max(0.0f, variance));
    // The bounds are strict and the outer one is tested first: with m = 20 and s = 10, 41 ranks 4,
    // 40 ranks 3 and 30 ranks 2. If own is itself among the figures, ranks 0 and 4 need at least
    // six of them, since one of five values lies at most about 1.79 deviations from the mean.
    if (own > m + 2 * s) return 4;
    if (own > m + s) return 3;
    if (own < m - 2 * s) return 0;
    if (own < m - s) return 1;
    return 2;
}

float IndustryFigure(const TGreatPower& power)
{
    float v = 4;
    for (int b = 0; b <= 6; ++b) v += float(power.GetBuildingCapacity(b));
    return v;
}

// The constant 4 shifts every power's figure alike, so it does not affect the rank.
float ForcesFigure(const TGreatPower& power) { return float(power.GetArmySize() + power.GetFleetFigure() + 4); }

} // namespace

int GetShipClassTroopCapacity(int shipClass)
{
    return shipClass >= 0 && shipClass < kNumShipClassesHere ? kShipTroopCapacity[size_t(shipClass)] : 0;
}

int GetShipClassCargo(int shipClass)
{
    return shipClass >= 0 && shipClass < kNumShipClassesHere ? kShipClassTable[size_t(shipClass)].fCargo : 0;
}

// Scans the neighbours of each owned province and stops at the first one owned by the country.
// Provinces without a record are skipped, and the neighbour count is capped at the array's size.
bool TGreatPower::Borders(int country) const
{
    if (!gMapMgr || country < 0 || country >= kNumCountries) return false;
    for (int32_t province : fProvinces) {
        const ProvinceRec* record = gMapMgr->GetProvince(province);
        if (!record) continue;
        for (int i = 0; i < record->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
            const ProvinceRec* other = gMapMgr->GetProvince(record->fNeighbours[size_t(i)]);
            if (other && other->fOwner == country) return true;
        }
    }
    return false;
}

int TGreatPower::RankIndustry() const
{
    // Without a city the rank is 0, not the middle rank 2; other powers without one are left out
    // of the comparison too.
    if (!fCity) return 0;
    std::vector<float> figures;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (const TGreatPower* power = Power(p); power && Active(p) && power->fCity) figures.push_back(IndustryFigure(*power));
    return RankAmong(IndustryFigure(*this), figures);
}

int TGreatPower::RankArmedForces() const
{
    std::vector<float> figures;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (const TGreatPower* power = Power(p); power && Active(p)) figures.push_back(ForcesFigure(*power));
    return RankAmong(ForcesFigure(*this), figures);
}

int TGreatPower::GetFleetFigure() const
{
    // A non-zero stamp marks a span in which each power's figure is worked out once and then
    // reused, so a change to the ships goes unseen until the stamp changes. With stamp 0 it is
    // counted afresh on each call.
    if (const uint32_t stamp = TForcesFigureScope::Stamp(); stamp != 0 && fID >= 0 && fID < kNumCountries) {
        ForcesFigureMemo& memo = ForcesFigures();
        const size_t i = size_t(fID);
        if (memo.fFleetStamp[i] != stamp) {
            memo.fFleet[i] = CountFleetFigure(fID);
            memo.fFleetStamp[i] = stamp;
        }
        return memo.fFleet[i];
    }
    return CountFleetFigure(fID);
}

int TGreatPower::CountZonesPresent() const
{
    int count = 0;
    if (gOcean)
        for (const auto& zone : gOcean->fZones)
            if (zone && (zone->fPresence & (1u << fID))) ++count;
    return count;
}

float TGreatPower::GetLeaning1() const { return Leaning(*this, 0); }
float TGreatPower::GetLeaning2() const { return Leaning(*this, 1); }
float TGreatPower::GetLeaning3() const { return Leaning(*this, 2); }
float TGreatPower::GetLeaning4() const { return Leaning(*this, 3); }
float TGreatPower::GetLeaning5() const { return Leaning(*this, 4); }

// The smallest of half the army, the arms in stock, the free labour and the untrained people: army
// 20, arms 6, labour 9 and untrained 4 give 4. Without a population the reserve cannot exceed 0.
int TGreatPower::GetArmyReserve() const
{
    if (!fCity) return 0;
    int reserve = GetArmySize() / 2;
    reserve = std::min(reserve, int(GetStock(kArms)));
    if (const TPopulationMgr* population = fCity->fPopulation.get()) {
        reserve = std::min(reserve, int(population->fFreeLabour));
        reserve = std::min(reserve, int(population->fAvailable.fUntrained));
    } else {
        reserve = std::min(reserve, 0);
    }
    return reserve;
}

float TGreatPower::GetArmyStrength() const
{
    const int size = GetArmySize();
    // Building 3 adds at most a quarter of the army, rounded down: size 21, reserve 4 and capacity
    // 8 give 21 + 4 + 5 = 30.
    return float(size + GetArmyReserve() + std::min(GetBuildingCapacity(3), int(float(size) * 0.25f)));
}

float TGreatPower::GetNavyStrength() const
{
    const int fleet = GetFleetFigure();
    int yards;
    // The cruiser is tested first, so it decides when both classes are in the world.
    if (gTechMgr && gTechMgr->IsShipClassInWorld(kShipClassCruiser)) yards = GetBuildingCapacity(2);
    else if (gTechMgr && gTechMgr->IsShipClassInWorld(kShipClassIronclad)) yards = (GetBuildingCapacity(4) + GetBuildingCapacity(2)) / 2;
    else yards = GetBuildingCapacity(4);
    // Both additions are capped by the fleet, so buildings and troops count for nothing without
    // ships. Fleet 11, army 3 and yards 20 give 11 + 3 + 11 = 25.
    return float(fleet + std::min(int(float(fleet) * 0.5f), GetArmySize()) + std::min(yards, fleet));
}

float TGreatPower::ArmyRatio(int p) const
{
    // Allies of p count a quarter: 60 against p's 40 with allies of 80 is 60 / (40 + 20) = 1.
    return Quotient(GetArmyStrength(), ArmyOf(p) + 0.25f * AlliesSum(p, ArmyOf));
}

float TGreatPower::ArmyRatioWithRelations(int p) const
{
    // Four turns make a year, and the allowance stops growing at 60 years, turn 240.
    const float years = float(std::min(gSimMgr ? gSimMgr->fTurn / 4 : 0, 60));
    // The relation with p stands in the denominator, so a higher one lowers the ratio.
    return Quotient(GetArmyStrength() + years + 90, float(Relation(fID, p)) + ArmyOf(p) + 0.25f * AlliesSum(p, ArmyOf));
}

float TGreatPower::NavyRatio(int p) const
{
    return Quotient(GetNavyStrength(), NavyOf(p) + 0.25f * AlliesSum(p, NavyOf));
}

float TGreatPower::NavyRatioWithRelations(int p) const
{
    const float years = float(std::min(gSimMgr ? gSimMgr->fTurn / 4 : 0, 60));
    return Quotient(GetNavyStrength() + years + 90, float(Relation(fID, p)) + NavyOf(p) + 0.25f * AlliesSum(p, NavyOf));
}

float TGreatPower::ArmyRatioForNation(int p, int nation) const
{
    // Only p's own term switches between army and navy with the border; its allies count by their
    // armies either way.
    return Quotient(GetArmyStrength() + float(ArmySizeOf(nation)), FacingStrength(p, nation) + 0.25f * AlliesSum(p, ArmyOf));
}

float TGreatPower::ArmyRatioForNationWithRelations(int p, int nation) const
{
    return Quotient(GetArmyStrength() + float(Relation(fID, nation)),
                    float(Relation(fID, p)) + FacingStrength(p, nation) + 0.25f * AlliesSum(p, ArmyOf));
}

float TGreatPower::NavyRatioForNation(int p, int nation) const
{
    return Quotient(GetNavyStrength() + float(ArmySizeOf(nation)), FacingStrength(p, nation) + 0.25f * AlliesSum(p, NavyOf));
}

float TGreatPower::NavyRatioForNationWithRelations(int p, int nation) const
{
    return Quotient(GetNavyStrength() + float(Relation(fID, nation)),
                    float(Relation(fID, p)) + FacingStrength(p, nation) + 0.25f * AlliesSum(p, NavyOf));
}

namespace {

struct Coalition {
    int enemy, partner;
    float k;
};

// Flag 0 makes a the enemy and b a partner at half strength; any other flag swaps the two and
// counts the partner at a quarter.
Coalition MakeCoalition(int a, int b, int flag) { return flag == 0 ? Coalition{a, b, 0.5f} : Coalition{b, a, 0.25f}; }

} // namespace

float TGreatPower::CoalitionArmyRatio(int a, int b, int flag) const
{
    const Coalition c = MakeCoalition(a, b, flag);
    return Quotient(GetArmyStrength() + c.k * ArmyOf(c.partner), ArmyOf(c.enemy) + 0.25f * AlliesSum(c.enemy, ArmyOf));
}

float TGreatPower::CoalitionArmyRatioWithRelations(int a, int b, int flag) const
{
    const Coalition c = MakeCoalition(a, b, flag);
    return Quotient(GetArmyStrength() + float(Relation(fID, c.partner)) + c.k * ArmyOf(c.partner),
                    float(Relation(fID, c.enemy)) + ArmyOf(c.enemy) + 0.25f * AlliesSum(c.enemy, ArmyOf));
}

float TGreatPower::CoalitionNavyRatio(int a, int b, int flag) const
{
    const Coalition c = MakeCoalition(a, b, flag);
    return Quotient(GetNavyStrength() + c.k * NavyOf(c.partner), NavyOf(c.enemy) + 0.25f * AlliesSum(c.enemy, NavyOf));
}

float TGreatPower::CoalitionNavyRatioWithRelations(int a, int b, int flag) const
{
    const Coalition c = MakeCoalition(a, b, flag);
    return Quotient(GetNavyStrength() + float(Relation(fID, c.partner)) + c.k * NavyOf(c.partner),
                    float(Relation(fID, c.enemy)) + NavyOf(c.enemy) + 0.25f * AlliesSum(c.enemy, NavyOf));
}

// Runs the opposite way to ArmyRatio: p's side is on top, so a higher result means more danger.
// With p at 50, our other enemies 20, own strength 40 and p's other enemies 20, it is (50 + 10) /
// (40 + 10) = 1.2.
float TGreatPower::GetThreatRatio(int p) const
{
    float armyEnemies = 0, navyEnemies = 0, armyAgainstP = 0, navyAgainstP = 0;
    for (int q = 0; q < kNumGreatPowers; ++q) {
        if (!Power(q) || !Active(q) || !gDiplomacyMgr) continue;
        // p and this power are each left out of the sum for their own side, since they already
        // count there in full. A power at war with both enters both sums.
        if (q != p && gDiplomacyMgr->AreAtWar(q, fID)) armyEnemies += ArmyOf(q), navyEnemies += NavyOf(q);
        if (q != fID && gDiplomacyMgr->AreAtWar(q, p)) armyAgainstP += ArmyOf(q), navyAgainstP += NavyOf(q);
    }
    if (Borders(p))
        return (ArmyOf(p) + 0.5f * armyEnemies) / (float(std::max(1, int(GetArmyStrength()))) + 0.5f * armyAgainstP);
    return (NavyOf(p) + 0.5f * navyEnemies) / (float(std::max(1, int(GetNavyStrength()))) + 0.5f * navyAgainstP);
}

int TGreatPower::GetMilitaryValue() const
{
    int value = 0;
    for (const TMilitaryUnit* unit : fUnits)
        if (unit->GetUnitClass() > 0 && unit->fKind >= 0 && unit->fKind < kNumUnitKinds)
            value += kUnitValue[unit->fKind] * (unit->fExperience / 100 + 10) / 10;
    return value + GetShipsMilitaryValue();
}

int TGreatPower::GetShipsMilitaryValue() const
{
    int value = 0;
    for (const ShipFigureRec& ship : ShipsOf(fID))
        if (ship.fClass >= 0 && ship.fClass < kNumShipClassesHere)
            value += kShipValue[ship.fClass] * (ship.fExperience / 100 + 10) / 10;
    return value;
}

int TGreatPower::GetMeanRelation() const
{
    int sum = 0;
    int count = 0;
    for (int c = 0; c < kNumCountries; ++c)
        if (c != fID && gCountries[c]) {
            sum += Relation(fID, c);
            ++count;
        }
    // Integer division drops the fraction; the mean covers every existing country but this one, in
    // play or not.
    return count ? sum / count : 0;
}

int TGreatPower::GetNavyValueInZone(int zone) const
{
    int value = 0;
    // Uses the fValue delivered with each ship, not the kShipValue table used for the military
    // value.
    for (const ShipFigureRec& ship : ShipsOf(fID))
        if (ship.fZone == zone) value += ship.fValue;
    return value;
}

// Adds to what the array already holds, so the caller must clear it first; count is its length,
// and ships in zones outside it are skipped.
void TGreatPower::AddNavyValuesByZone(int32_t* values, int count) const
{
    for (const ShipFigureRec& ship : ShipsOf(fID))
        if (ship.fZone >= 0 && ship.fZone < count) values[ship.fZone] += ship.fValue;
}

int TGreatPower::GetNavyValue() const
{
    int value = 0;
    for (const ShipFigureRec& ship : ShipsOf(fID)) value += ship.fValue;
    return value;
}

// Overwrites the parts and the total, and returns true only when the final score is negative.
bool TGreatPower::ComputeScore()
{
    int provinces = int(fProvinces.size());
    for (int m = kFirstMinor; m < kNumCountries; ++m)
        if (gCountries[m] && gCountries[m]->IsInEmpireOf(fID)) provinces += int(gCountries[m]->fProvinces.size());
    int labour = 0;
    if (fCity && fCity->fPopulation) labour = fCity->fPopulation->fAll.GetLabourValue();
    int buildings = 0;
    for (int b = 0; b <= 5; ++b) buildings += GetBuildingCapacity(b);
    const int turn = gSimMgr ? gSimMgr->fTurn : 0;
    // The order is fixed by the part indices, with speed last. Speed loses 10 a year: turn 100
    // gives 750, and it falls below 0 from turn 404.
    fScoreParts = {labour,        fTransportCapacity, buildings,         10 * provinces, GetArmySize(),
                   GetFleetFigure(), GetMeanRelation(), fMerchantCapacity, 1000 - 10 * (turn / 4)};
    static_assert(kScorePartSpeed == kNumScoreParts - 1, "the speed of victory is the last part");
    TotalScore();
    return fScore < 0;
}

void TGreatPower::ComputeLostGameScore()
{
    ComputeScore();
    fScoreParts[kScorePartSpeed] = 0;
    // ComputeScore has already counted the speed part, so the total must be taken again once that
    // part is zeroed.
    TotalScore();
}

void TGreatPower::TotalScore()
{
    fScoreSum = 0;
    for (int32_t part : fScoreParts) fScoreSum += part;
    const int difficulty = gSimMgr ? std::clamp<int>(gSimMgr->fDifficulty, 0, 4) : 2;
    fScoreMultiplier = kScoreMultiplier[difficulty];
    // The product is formed in 64 bits so that it cannot overflow before the division: sum 1234 at
    // difficulty 1 gives 15 * 1234 / 10 = 1851.
    fScore = int32_t(int64_t(fScoreMultiplier) * fScoreSum / 10);
}
