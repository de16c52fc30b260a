// The computer players' measures of military strength.
#include "ai/StrengthEvaluation.h"

#include <algorithm>
#include <cmath>

#include "ai/InteriorMinister.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UArmyPlayer.h"
#include "military/UNavy.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

// One slot for each great power, filled by ComputeNationalStrengths. A power that is absent or out
// of play is skipped there, so its slot keeps whatever figures it last held.
NationalStrengths gNationalStrengths;

namespace {

constexpr float kThreatShare = 0.8f;
// Divides each score in ChooseProvinceToFortify alike, so it sets the size of the scores but not
// which province wins.
constexpr float kValueScale = 5000.0f;
constexpr float kFullStrength = 500.0f;
// Kinds from 30 upward are not looked at by the purchase code. The number must stay equal to the
// length of the existingByKind arrays, which are indexed by the same loop.
constexpr int kNumUnitKindsBuilt = 30;
static_assert(kNumUnitKindsBuilt <= kNumUnitKinds, "a purchase menu holds two items a kind");
// Units of this class count in a province's own army and in the total army, but are left out of
// threats, mobile strength and purchases.
constexpr int kGarrisonClass = 0;
constexpr int kUnbuiltClass = 9;

bool IsGreatPower(int country)
{
    return country >= 0 && country < kNumGreatPowers;
}

// Whether the country rules the province's owner: the owner itself or a nation of its empire.
bool RuledBy(int owner, int country)
{
    if (owner == country) return true;
    return owner >= 0 && owner < kNumCountries && gCountries[owner] &&
           gCountries[owner]->IsInEmpireOf(country);
}

// Without a diplomacy manager nobody is at war, and a country is not at war with itself.
bool AtWar(int a, int b)
{
    return gDiplomacyMgr && a != b && gDiplomacyMgr->AreAtWar(a, b);
}

// Adds up the ships of one zone: with `hostile` those of every owner at war with the country,
// otherwise the country's own. It walks the whole ship list, which is why
// HostileNavyStrengthInZone keeps its answers.
float NavyStrengthInZone(int country, const TZone* zone, bool hostile)
{
    NavyVector v{};
    if (!zone) return 0;
    for (const TShip* s = gFirstShip; s; s = s->fNext) {
        if (s->fZone != zone) continue;
        if (hostile ? AtWar(s->fOwner, country) : s->fOwner == country) AddShipStrength(*s, v, 1.0f);
    }
    return BalancedNavyStrength(v, 0);
}

TMilitaryUnit* FirstUnitIn(int province)
{
    if (!gMapMgr || province < 0 || province >= int(gMapMgr->fProvinceUnits.size())) return nullptr;
    return static_cast<TMilitaryUnit*>(gMapMgr->fProvinceUnits[size_t(province)]);
}

// The answers kept while a TProvinceStrengthScope lives: an entry counts when its stamp is the scope's.
struct ProvinceAnswers {
    std::array<uint32_t, kNumProvinceSlots> fThreatStamp{};
    std::array<float, kNumProvinceSlots> fThreat{};
    std::array<uint32_t, kNumProvinceSlots> fExposedStamp{};
    std::array<bool, kNumProvinceSlots> fExposed{};
};
// Stamps begin at 0 and no scope is given the stamp 0, so an entry not yet worked out cannot pass
// for a kept answer.
ProvinceAnswers sAnswers;
uint32_t sAnswersStamp = 0; // the stamp of the scope in force, 0 outside every scope
// The last stamp handed out. It goes on rising from scope to scope, so opening a new scope makes
// the old answers stale without clearing the arrays.
uint32_t sLastAnswersStamp = 0;
// How many scopes are open inside one another; the outermost one alone starts and ends the keeping
// of answers.
int sAnswersDepth = 0;
uint64_t sScopeNumber = 0; // ProvinceStrengthScopeNumber's answer
uint64_t sLastScopeNumber = 0;

float WorkOutThreatStrength(int province, int from = -1);
bool WorkOutExposed(int province);

// The hooks share one signature with two int arguments, so the second goes unused here. The
// strength is cut to a whole number: 12.9 is reported as 12.
int HookThreat(int province, int)
{
    return int(ProvinceThreatStrength(province));
}

int HookThreatFrom(int province, int enemy)
{
    return int(ProvinceThreatStrengthFrom(province, enemy));
}

int HookArmy(int province, int)
{
    return int(ProvinceArmyStrength(province));
}

// Callers of the hook know zones by number. A negative number, or one for which no zone is found,
// answers 0.
int HookHostileNavy(int zone, int power)
{
    const TZone* z = zone >= 0 ? FindZoneByNumber(zone) : nullptr;
    return z ? int(HostileNavyStrengthInZone(power, z)) : 0;
}

int HookOwnNavy(int zone, int power)
{
    const TZone* z = zone >= 0 ? FindZoneByNumber(zone) : nullptr;
    return z ? int(OwnNavyStrengthInZone(power, z)) : 0;
}

} // namespace

// Turns outside the table take its nearest end: a negative count gets the first weight, a count
// past the end the last one.
float DistanceWeight(int turns)
{
    return kDistanceWeights[size_t(std::clamp(turns, 0, int(kDistanceWeights.size()) - 1))];
}

// Sums the values and takes off for a mix that strays from the ideal shares. With values 30 and 10
// and an ideal of 50 and 50, the sum is 40, the shares are 0.75 and 0.25, the deviation is 0.5,
// and the answer is 40 * (1 - 0.25) = 30.
float BalancedStrength(const float* values, const int16_t* idealPercent, int count)
{
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    // An empty force ends here, since the shares below divide by the sum.
    if (sum == 0) return 0;
    float deviation = 0;
    for (int i = 0; i < count; ++i) deviation += std::fabs(values[i] / sum - float(idealPercent[i]) / 100.0f);
    // When the ideal shares add up to 100, what one arm has too much of the others lack, so each
    // misplaced share is counted twice; the half undoes that. A wholly wrong mix has a deviation
    // of 2 and is worth 0.
    return sum * (1.0f - 0.5f * deviation);
}

float BalancedNavyStrength(const NavyVector& v, int row)
{
    return BalancedStrength(v.data(), kNavyMixTable[size_t(std::clamp(row, 0, 4))].data(), 4);
}

// The row picks the ideal mix to measure against. In this code row 0 serves for standing armies,
// row 1 for forces in the field and row 2 for an attack on a fortified province.
float BalancedArmyStrength(const ArmyVector& v, int row)
{
    return BalancedStrength(v.data(), kArmyMixTable[size_t(std::clamp(row, 0, kArmyMixRows - 1))].data(), 5);
}

const std::array<std::array<float, kNumScaledAttributes>, kNumUnitKinds + 1> kUnitStrengthPercent = [] {
    std::array<std::array<float, kNumScaledAttributes>, kNumUnitKinds + 1> table{};
    for (int kind = 0; kind < kNumUnitKinds; ++kind)
        for (int a = 0; a < kNumScaledAttributes; ++a)
            table[size_t(kind)][size_t(a)] = float(GetKindAttributePercent(kind, a));
    return table; // the last row, all 0, stands for a kind outside the table
}();

float HostileNavyStrengthInZone(int country, const TZone* zone)
{
    // While nothing moves and no war begins (a TProvinceStrengthScope) each power's answer for a zone is
    // worked out once: the naval missions ask for it in their turn and at every ship handed to them.
    constexpr int kZonesKept = 128;
    const int number = zone ? zone->fNumber : -1;
    // Outside a scope, or for a country or zone number that has no place in the table, the
    // strength is worked out afresh at every call.
    if (sScopeNumber == 0 || country < 0 || country >= kNumGreatPowers || number < 0 || number >= kZonesKept)
        return NavyStrengthInZone(country, zone, true);
    struct Kept {
        uint64_t fScope = 0;
        const TZone* fZone = nullptr;
        float fValue = 0;
    };
    // The table outlives the scopes. Its entries start with scope 0, which the test above has
    // already turned away, so an unused entry cannot match.
    static std::array<std::array<Kept, kZonesKept>, kNumGreatPowers> sKept{};
    Kept& kept = sKept[size_t(country)][size_t(number)];
    // The zone's address is compared as well as the scope, so another zone object bearing the same
    // number does not get this one's answer.
    if (kept.fScope != sScopeNumber || kept.fZone != zone)
        kept = {sScopeNumber, zone, NavyStrengthInZone(country, zone, true)};
    return kept.fValue;
}

float OwnNavyStrengthInZone(int country, const TZone* zone)
{
    return NavyStrengthInZone(country, zone, false);
}

// Every unit standing in the province counts, garrisons too, unlike in the threat measure. The
// province's weight is applied to each unit as it is added.
float ProvinceArmyStrength(int province)
{
    if (!gMapMgr || province < 0 || province >= kNumProvinceSlots) return 0;
    ArmyVector v{};
    const float q = gMapMgr->GetProvinceWeight(province);
    for (const TMilitaryUnit* u = FirstUnitIn(province); u; u = u->NextInProvince()) AddUnitStrength(*u, v, 1, q);
    return BalancedArmyStrength(v, 0);
}

// While a scope lives, threat, exposure and hostile navy answers are worked out once and repeated.
// Nothing they rest on may change meanwhile: units, ships, wars, owners, forts or invasion plans.
// A scope opened inside another shares the outer one's answers and does not refresh them.
TProvinceStrengthScope::TProvinceStrengthScope()
{
    if (sAnswersDepth++ > 0) return;
    sScopeNumber = ++sLastScopeNumber;
    if (++sLastAnswersStamp == 0) { // the stamps wrapped: the old ones must not count again
        sAnswers = ProvinceAnswers{};
        sLastAnswersStamp = 1;
    }
    sAnswersStamp = sLastAnswersStamp;
}

TProvinceStrengthScope::~TProvinceStrengthScope()
{
    // Only the end of the outermost scope clears the stamps; from then on each question is worked
    // out anew.
    if (--sAnswersDepth == 0) {
        sAnswersStamp = 0;
        sScopeNumber = 0;
    }
}

// Lets other code tie answers of its own to the scope in force. The number differs for every
// outermost scope, and 0 means that nothing may be kept.
uint64_t ProvinceStrengthScopeNumber()
{
    return sScopeNumber;
}

float ProvinceThreatStrength(int province)
{
    if (sAnswersStamp == 0 || province < 0 || province >= kNumProvinceSlots)
        return WorkOutThreatStrength(province);
    const size_t i = size_t(province);
    // The stamp, not the value, tells whether the answer is current, so a kept strength of 0 is as
    // good as any other.
    if (sAnswers.fThreatStamp[i] != sAnswersStamp) {
        sAnswers.fThreat[i] = WorkOutThreatStrength(province);
        sAnswers.fThreatStamp[i] = sAnswersStamp;
    }
    return sAnswers.fThreat[i];
}

float ProvinceThreatStrengthFrom(int province, int enemy)
{
    // A negative enemy must be stopped here, because passed on it would mean every enemy. These
    // answers are not kept: the table has one threat for each province, that of all enemies
    // together.
    return enemy >= 0 ? WorkOutThreatStrength(province, enemy) : 0;
}

bool IsProvinceExposed(int province)
{
    if (sAnswersStamp == 0 || province < 0 || province >= kNumProvinceSlots) return WorkOutExposed(province);
    const size_t i = size_t(province);
    if (sAnswers.fExposedStamp[i] != sAnswersStamp) {
        sAnswers.fExposed[i] = WorkOutExposed(province);
        sAnswers.fExposedStamp[i] = sAnswersStamp;
    }
    return sAnswers.fExposed[i];
}

namespace {

// `from` -1: every enemy's forces; else only those of that great power.
float WorkOutThreatStrength(int province, int from)
{
    const ProvinceRec* target = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!target || province >= kNumProvinceSlots) return 0;
    const int owner = target->fOwner;
    // The attackers are weighed by the province they would fight in, not by the one they stand in.
    const float q = gMapMgr->GetProvinceWeight(province);
    // Only provinces of great powers at war with the owner send forces; the armies of other
    // countries are no threat in this measure.
    auto hostile = [&](const ProvinceRec* p) {
        return p && IsGreatPower(p->fOwner) && p->fOwner != owner && AtWar(p->fOwner, owner) &&
               (from < 0 || p->fOwner == from);
    };
    ArmyVector v{};
    // The neighbours' mobile units can march in.
    for (int i = 0; i < target->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
        const int other = target->fNeighbours[size_t(i)];
        if (other == province || !hostile(gMapMgr->GetProvince(other))) continue;
        for (const TMilitaryUnit* u = FirstUnitIn(other); u; u = u->NextInProvince())
            if (u->GetUnitClass() != kGarrisonClass) AddUnitStrength(*u, v, 1, q);
    }
    // Further away, what each enemy's invasion fleets aimed at the province can carry to its port.
    std::array<int, kNumGreatPowers> capacity{};
    bool carried = false;
    if (gMapMgr->ProvinceHasPort(province))
        for (int p = 0; p < kNumGreatPowers; ++p) {
            capacity[size_t(p)] = gNavyMgr ? gNavyMgr->GetInvasionCapacity(p, province, nullptr) : 0;
            // If no fleet can carry anything, the search through all the provinces below is
            // skipped.
            carried = carried || capacity[size_t(p)] > 0;
        }
    for (int other = 0; carried && other < kNumProvinceSlots; ++other) {
        const ProvinceRec* p = gMapMgr->GetProvince(other);
        // Adjacent provinces were counted above with all their mobile units, so counting them
        // again here would double them.
        if (other == province || !hostile(p) || gMapMgr->AreProvincesAdjacent(province, other)) continue;
        // A reference, so the room used up by one province's units is gone for the same power's
        // next province.
        int& left = capacity[size_t(p->fOwner)];
        for (const TMilitaryUnit* u = FirstUnitIn(other); u && left > 0; u = u->NextInProvince()) {
            // Arms cost stands for the room a unit takes. Units board in list order and one that
            // is too big is passed over, not waited for: with room for 10 and units of 4, 9 and 3,
            // the first and third board and 3 is left.
            if (u->GetUnitClass() == kGarrisonClass || u->GetArmsCost() >= left) continue;
            AddUnitStrength(*u, v, 1, q);
            left -= u->GetArmsCost();
        }
    }
    return BalancedArmyStrength(v, target->fFortLevel > 0 ? 2 : 1);
}

// Tests run from cheap to dear: the capital counts as exposed whatever surrounds it, then the
// neighbours are looked at, then the sea. A province without an owner is not exposed.
bool WorkOutExposed(int province)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!p || p->fOwner < 0) return false;
    const int owner = p->fOwner;
    if (owner < kNumCountries && gCountries[owner] && gCountries[owner]->GetCapitalProvince() == province)
        return true;
    for (int i = 0; i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
        const ProvinceRec* n = gMapMgr->GetProvince(p->fNeighbours[size_t(i)]);
        if (!n) continue;
        // Peace makes no difference here: any other great power next door exposes the province,
        // and so does unowned land. A neighbour held by a lesser country does not.
        if (n->fOwner < 0 || (IsGreatPower(n->fOwner) && n->fOwner != owner)) return true;
    }
    if (gOcean) {
        // Another great power's ships in the zone first (a bit test), then the zone's coast (a search).
        uint32_t others = (1u << kNumGreatPowers) - 1;
        // An owner that is no great power has no bit in the mask. The test also keeps a large
        // country number from shifting past the width of the word.
        if (owner < kNumGreatPowers) others &= ~(1u << owner);
        for (const auto& zone : gOcean->fZones)
            if (zone && (zone->fPresence & others) && zone->HasAdjacentProvince(province)) return true;
    }
    return false;
}

} // namespace

// Works in two passes. The tables of all the powers are filled first, and then the computer powers
// work out their needs, so that none of them reads a rival's figures from an earlier reckoning.
void ComputeNationalStrengths()
{
    for (int power = 0; power < kNumGreatPowers; ++power) {
        const TGreatPower* gp = gGreatPowers[power];
        const size_t i = size_t(power);
        if (!gp || !IsCountryInPlay(power)) continue;
        NavyVector navy{};
        for (const TShip* s = gFirstShip; s; s = s->fNext)
            if (s->fOwner == power) AddShipStrength(*s, navy, 1);
        gNationalStrengths.fNavy[i] = gNationalStrengths.fNavy2[i] = BalancedNavyStrength(navy, 0);
        ArmyVector army{};
        // Garrisons must stay out until both mobile figures are taken. The second loop then adds
        // them to the same vector to make the total army, so the two loops cannot change places.
        for (const TMilitaryUnit* u : gp->fUnits)
            if (u->GetUnitClass() != kGarrisonClass) AddUnitStrength(*u, army, 1, kNationalProvinceWeight);
        gNationalStrengths.fMobileArmy2[i] = BalancedArmyStrength(army, 1);
        gNationalStrengths.fMobileArmy[i] = BalancedArmyStrength(army, 0);
        for (const TMilitaryUnit* u : gp->fUnits)
            if (u->GetUnitClass() == kGarrisonClass) AddUnitStrength(*u, army, 1, kNationalProvinceWeight);
        gNationalStrengths.fTotalArmy[i] = BalancedArmyStrength(army, 0);
        // The troop lift is the military transport the power has each turn.
        const int lift = gp->fMilitaryTransport;
        const int size = gp->GetArmySize();
        // The part of the army that the transport can lift: an army size of 20 with a lift of 5
        // gives 0.25. When everything fits, or there is no army, the share is 1 and nothing is
        // divided by 0.
        const float share = size > lift && size > 0 ? float(lift) / float(size) : 1.0f;
        gNationalStrengths.fDeployableArmy[i] = gNationalStrengths.fMobileArmy2[i] * share;
    }
    // Each computer power's force needs follow the tables they rest on.
    for (int power = 0; power < kNumGreatPowers; ++power)
        if (auto* gp = dynamic_cast<TAutoGreatPower*>(gGreatPowers[power]); gp && IsCountryInPlay(power))
            gp->ComputeForceNeeds();
}

// Scores the power's provinces by their need of defence times their value and returns the best, or
// -1 when the country is not played by the computer or no fort can be raised further.
int ChooseProvinceToFortify(int country)
{
    if (!IsGreatPower(country) || !gMapMgr) return -1;
    const auto* power = dynamic_cast<const TAutoGreatPower*>(gGreatPowers[country]);
    if (!power || power->fHuman) return -1;
    // A garrison figure not above 0 is replaced by 1, so that the provinces' values still decide
    // between them.
    const float a = power->fGarrisonFigure > 0 ? power->fGarrisonFigure : 1.0f;
    const int allowed = gTechMgr ? gTechMgr->GetTechStage(country) : 1;
    const bool atWar = gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(country);
    int best = -1;
    float bestScore = 0;
    for (int32_t province : power->fProvinces) {
        const ProvinceRec* p = gMapMgr->GetProvince(province);
        if (!p || p->fFortLevel >= allowed) continue;
        // Exposed provinces need the field army's share on top of the garrison figure. In war,
        // part of the threat is added too.
        float c = IsProvinceExposed(province) ? power->fExposedArmyNeed + a : a;
        if (atWar) c += kThreatShare * ProvinceThreatStrength(province);
        float value = float(p->fEvaluation);
        int neighbours = 0;
        int ruled = 0;
        for (int i = 0; i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
            const ProvinceRec* n = gMapMgr->GetProvince(p->fNeighbours[size_t(i)]);
            if (!n) continue;
            ++neighbours;
            if (RuledBy(n->fOwner, country)) ++ruled;
        }
        // Land surrounded by the power's own empire is worth up to twice as much. With 3 of 4
        // neighbours ruled, a value of 100 becomes 175; with a need of 200 the score is then 200 *
        // 175 / 5000 = 7.
        if (neighbours > 0) value *= 1.0f + float(ruled) / float(neighbours);
        const float score = c * value / kValueScale;
        // The first province that can be fortified is taken even at a score of 0; after that a tie
        // keeps the earlier one.
        if (best < 0 || score > bestScore) {
            best = province;
            bestScore = score;
        }
    }
    return best;
}

namespace {

// Null for a country outside the great powers, an empty slot, or a power of another class. The
// pricing below then falls back to plain table figures.
const TAutoGreatPower* ComputerPower(int country)
{
    return IsGreatPower(country) ? dynamic_cast<const TAutoGreatPower*>(gGreatPowers[country]) : nullptr;
}

// UnitKindPurchaseCost for the country whose computer power (or null) is given.
float KindPurchaseCost(const TAutoGreatPower* power, int kind, bool upgrade)
{
    // A new unit costs its goods, money and labour; an upgrade its goods and money.
    if (power) return std::max(1.0f, power->GetUnitKindCost(kind, upgrade));
    // Without a computer power, the price is the money cost alone. Prices are at least 1 because
    // the choosers divide by them.
    if (kind < 0 || kind >= kNumUnitKinds) return 1;
    return std::max(1.0f, float(kUnitOrderCosts[kind][kCostMoney]));
}

// BuildableShipClassOfCategory for the country whose computer power (or null) is given.
int BuildableClassOfCategory(const TAutoGreatPower* power, int category)
{
    const TPlanningInteriorMinister* interior = power && power->fCity ? power->Interior() : nullptr;
    if (!interior) return BestShipClassOfCategory(category);
    // Searches from the highest class number down, so the highest buildable class of the category
    // wins. The answer 0 means that there is none.
    for (int c = kNumShipClasses - 1; c >= 1; --c)
        if (GetShipClassCategory(c) == category && interior->CanBuildShipClass(c)) return c;
    return 0;
}

} // namespace

float UnitKindPurchaseCost(int country, int kind, bool upgrade)
{
    return KindPurchaseCost(ComputerPower(country), kind, upgrade);
}

float ShipClassPurchaseCost(int shipClass)
{
    return std::max(1.0f, GetShipClassCost(shipClass));
}

int BuildableShipClassOfCategory(int country, int category)
{
    return BuildableClassOfCategory(ComputerPower(country), category);
}

bool AnyShipClassBuildable(int country)
{
    for (int category = 0; category < kNumShipCategories; ++category)
        if (BuildableShipClassOfCategory(country, category) > 0) return true;
    return false;
}

// Serves a single choice, as the menu is made anew at each call. For a run of purchases, make one
// TPurchaseMenu and call Choose on it repeatedly.
bool ChooseUnitToBuild(int country, ForceNeeds& needs, const std::array<const TMilitaryUnit*, 30>* existingByKind,
                       BuildChoice& out)
{
    TPurchaseMenu menu(country, existingByKind);
    return menu.Choose(needs, out);
}

// Lists the army items and fixes their prices and availability for the life of the menu. Ships
// wait until a navy need first asks for them.
TPurchaseMenu::TPurchaseMenu(int country, const std::array<const TMilitaryUnit*, 30>* existingByKind)
    : fCountry(country)
{
    const TAutoGreatPower* power = ComputerPower(country); // asked once for the many prices
    for (int kind = 0; kind < kNumUnitKindsBuilt; ++kind) {
        const int cls = GetKindUnitClass(kind);
        if (cls == kGarrisonClass || cls == kUnbuiltClass || cls < 0) continue;
        if (!gTechMgr || !gTechMgr->IsUnitKindAvailable(country, kind)) continue;
        ArmyItem item{kind, false, KindPurchaseCost(power, kind, false), {}, {}};
        for (int k = 0; k < 5; ++k)
            item.fGain[size_t(k)] = item.fPercent[size_t(k)] = GetKindAttributePercent(kind, k);
        fArmy[size_t(fArmyCount++)] = item;
    }
    if (existingByKind)
        for (int kind = 0; kind < kNumUnitKindsBuilt; ++kind) {
            const TMilitaryUnit* unit = (*existingByKind)[size_t(kind)];
            const int cls = GetKindUnitClass(kind);
            if (!unit || cls == kGarrisonClass || cls == kUnbuiltClass) continue;
            const int upgrade = unit->GetUpgradeKind();
            if (upgrade < 0) continue;
            ArmyItem item{upgrade, true, KindPurchaseCost(power, upgrade, true), {}, {}};
            for (int k = 0; k < 5; ++k) {
                item.fPercent[size_t(k)] = GetKindAttributePercent(upgrade, k);
                // An upgrade is judged by what it adds to the unit already there: from 40 percent
                // to 65 the gain is 25. A gain can be negative where the new kind is weaker.
                item.fGain[size_t(k)] = item.fPercent[size_t(k)] - GetKindAttributePercent(kind, k);
            }
            fArmy[size_t(fArmyCount++)] = item;
        }
}

void TPurchaseMenu::GatherShips()
{
    fShipsGathered = true;
    const TAutoGreatPower* power = ComputerPower(fCountry);
    std::array<int, kNumShipCategories> buildable{};
    bool anyBuildable = false;
    for (int category = 0; category < kNumShipCategories; ++category) {
        buildable[size_t(category)] = BuildableClassOfCategory(power, category);
        anyBuildable = anyBuildable || buildable[size_t(category)] > 0;
    }
    for (int category = 0; category < kNumShipCategories; ++category) {
        // If not one category has a buildable class, the best class of each is offered regardless.
        // As soon as one has, the others are left with the answer 0.
        const int shipClass = anyBuildable ? buildable[size_t(category)] : BestShipClassOfCategory(category);
        if (!IsShipClassNumber(shipClass)) continue;
        ShipItem item{shipClass, ShipClassPurchaseCost(shipClass), {}};
        for (int k = 0; k < 4; ++k) item.fRating[size_t(k)] = GetShipClassRating(k, shipClass);
        fShips[size_t(fShipCount++)] = item;
    }
}

// Picks the item that meets most of the shortfall for its price and takes its strength off
// `needs`, so calling it again with the same needs chooses the next purchase. It returns false
// when no need reaches 1 or nothing on the menu helps.
bool TPurchaseMenu::Choose(ForceNeeds& needs, BuildChoice& out)
{
    out = BuildChoice{};
    if (std::none_of(needs.begin(), needs.end(), [](int32_t n) { return n >= 1; })) return false;
    float bestScore = 0;
    bool found = false;
    // These point into the menu's own arrays. GatherShips writes only to the ships, so bestArmy
    // stays valid across it.
    const ArmyItem* bestArmy = nullptr;
    const ShipItem* bestShip = nullptr;
    auto consider = [&](float numerator, float cost) {
        // An item that meets nothing of the shortfall is no candidate, so repeated choices always end.
        if (numerator <= 0) return false;
        // With a need of 100, a gain of 30 at a price of 1000 scores 3, while a gain of 20 at 500
        // scores 4 and wins.
        const float score = numerator / std::max(1.0f, cost);
        // Ties keep the item seen first, and since army items are seen before ships, an equal
        // score goes to the army.
        if (found && !(score > bestScore)) return false;
        found = true;
        bestScore = score;
        return true;
    };
    for (int i = 0; i < fArmyCount; ++i) {
        const ArmyItem& item = fArmy[size_t(i)];
        float sum = 0;
        for (int k = 0; k < 5; ++k)
            if (needs[size_t(k)] > 0) sum += float(item.fGain[size_t(k)]) * float(needs[size_t(k)]);
        if (consider(sum, item.fCost)) {
            out = {false, item.fUpgrade, item.fKind, sum};
            bestArmy = &item;
        }
    }
    const bool navyWanted =
        std::any_of(needs.begin() + kNavyNeedBase, needs.end(), [](int32_t n) { return n > 0; });
    if (navyWanted && !fShipsGathered) GatherShips();
    for (int i = 0; navyWanted && i < fShipCount; ++i) {
        const ShipItem& item = fShips[size_t(i)];
        float sum = 0;
        for (int k = 0; k < 4; ++k)
            if (needs[size_t(kNavyNeedBase + k)] > 0)
                sum += float(item.fRating[size_t(k)]) * float(needs[size_t(kNavyNeedBase + k)]);
        if (consider(sum, item.fCost)) {
            out = {true, false, item.fClass, sum};
            bestShip = &item;
        }
    }
    if (!found) return false;
    // A ship may have overtaken an army item, leaving both pointers set, so the flag in `out`
    // decides which one is the winner.
    if (out.fIsShip) {
        for (int k = 0; k < 4; ++k) needs[size_t(kNavyNeedBase + k)] -= bestShip->fRating[size_t(k)];
    } else {
        for (int k = 0; k < 5; ++k) needs[size_t(k)] -= bestArmy->fPercent[size_t(k)];
    }
    return true;
}

// Lists the new units a country can build, without upgrades or ships. Prices and availability are
// those of the moment it is made, so it must be made again when either changes.
void MakeArmyBuildTable(int country, ArmyBuildTable& out)
{
    out.fCount = 0;
    for (int kind = 0; kind < kNumUnitKindsBuilt; ++kind) {
        const int cls = GetKindUnitClass(kind);
        if (cls == kGarrisonClass || cls == kUnbuiltClass || cls < 0) continue;
        if (!gTechMgr || !gTechMgr->IsUnitKindAvailable(country, kind)) continue;
        ArmyBuildTable::Entry& e = out.fEntries[size_t(out.fCount++)];
        e.fKind = kind;
        e.fCost = std::max(1.0f, UnitKindPurchaseCost(country, kind, false));
        for (int k = 0; k < 5; ++k) {
            e.fPercent[size_t(k)] = GetKindAttributePercent(kind, k);
            // The same percentage as a float, for the scoring; the whole number is kept for taking
            // off the needs exactly.
            e.fWeight[size_t(k)] = float(e.fPercent[size_t(k)]);
        }
    }
}

bool ChooseArmyUnitToBuild(const ArmyBuildTable& table, ForceNeeds& needs, BuildChoice& out)
{
    out = BuildChoice{};
    if (std::none_of(needs.begin(), needs.end(), [](int32_t n) { return n >= 1; })) return false;
    const ArmyBuildTable::Entry* best = nullptr;
    float bestScore = 0;
    float bestSum = 0;
    // An entry not wanted weighs 0: adding a product of 0 leaves every sum as skipping it did (a sum that
    // starts at +0 never becomes -0), and the wanted ones are converted once for all the kinds.
    std::array<float, 5> wanted{};
    for (int k = 0; k < 5; ++k) wanted[size_t(k)] = needs[size_t(k)] > 0 ? float(needs[size_t(k)]) : 0.0f;
    for (int i = 0; i < table.fCount; ++i) {
        const ArmyBuildTable::Entry& e = table.fEntries[size_t(i)];
        float sum = 0;
        for (int k = 0; k < 5; ++k) sum += e.fWeight[size_t(k)] * wanted[size_t(k)];
        // A kind that helps with no open need is passed over, so repeated calls come to an end
        // even when only navy needs remain.
        if (sum <= 0) continue;
        const float score = sum / e.fCost;
        if (!best || score > bestScore) {
            best = &e;
            bestScore = score;
            bestSum = sum;
        }
    }
    if (!best) return false;
    out = {false, false, best->fKind, bestSum};
    // A need may fall below 0: 50 less 80 leaves -30, which the next call weighs as 0 and does not
    // hold against any kind.
    for (int k = 0; k < 5; ++k) needs[size_t(k)] -= best->fPercent[size_t(k)];
    return true;
}

// Sets or clears all six hooks together, so their callers find either every measure in place or
// none.
void InstallStrengthMeasures(bool install)
{
    gProvinceThreatStrength = install ? &HookThreat : nullptr;
    gProvinceThreatStrengthFrom = install ? &HookThreatFrom : nullptr;
    gProvinceArmyStrength = install ? &HookArmy : nullptr;
    gHostileNavyStrengthInZone = install ? &HookHostileNavy : nullptr;
    gOwnNavyStrengthInZone = install ? &HookOwnNavy : nullptr;
    gComputeNationalStrengths = install ? &ComputeNationalStrengths : nullptr;
}
