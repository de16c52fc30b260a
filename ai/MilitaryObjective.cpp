// The computer power's war targets, its choice of the next military objective, and its answers to the
// questions of alliance, protection and joining an ally's war.
#include <algorithm>
#include <array>
#include <vector>

#include "ai/DefenseMinister.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/TAutoGreatPower.h"
#include "world/ShortList.h"
#include "world/countries/ForcesFigureScope.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

namespace {

// Score thresholds an objective must beat, by defence personality and objective mode.
constexpr float kObjectiveThresholds[5][6] = {
    {1.5f, 1.5f, 2.5f, 0.0f, 2.25f, 2.0f},  {1.75f, 1.75f, 2.5f, 0.0f, 2.25f, 2.25f},
    {2.0f, 2.0f, 2.0f, 0.0f, 1.5f, 1.5f},   {2.0f, 2.0f, 3.0f, 0.0f, 2.0f, 2.0f},
    {1.5f, 1.5f, 2.5f, 0.0f, 1.75f, 1.75f},
};
// The chosen mode picks the column of kObjectiveThresholds, and for a chosen sea zone it is also
// passed to AddMission as the mission type. Renumbering a mode therefore means changing the
// table's columns and the mission types with it.
constexpr int kModeLand = 0;
constexpr int kModeVia = 1;
constexpr int kModeSea = 2;
constexpr int kModeBlockade = 4;
// Strategic resources whose shortage makes provinces that hold them candidates.
constexpr int kStrategicResources[4] = {kTimber, kCoal, kIron, kOil};
constexpr int kShortageForConquest = 5;

// Doubles as the range check for the loops below: a number out of range or a country out of play
// gives null, so callers test the pointer before they read a strength.
TGreatPower* ActivePower(int p)
{
    if (p < 0 || p >= kNumGreatPowers || !IsCountryInPlay(p)) return nullptr;
    return gGreatPowers[p];
}

bool AtWar(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b);
}

// Without a diplomacy manager the answer is 0, which ObjectiveFactor raises to 1 before it divides
// by it.
int Relation(int a, int b)
{
    return gDiplomacyMgr ? gDiplomacyMgr->GetRelation(a, b) : 0;
}

int OwnerOf(int province)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    return p ? p->fOwner : -1;
}

// The ruler of a country: the great power that conquered it or holds it in its empire, else itself.
int RulerOf(int country)
{
    const TCountry* c = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
    if (!c) return country;
    // The status holds the ruler as an offset, so kStatusEmpireBase + 2 means country 2. The
    // empire range is tested first because its values also pass the conquered test, which would
    // subtract the wrong base.
    if (c->fStatus >= kStatusEmpireBase) return c->fStatus - kStatusEmpireBase;
    if (c->fStatus >= kStatusConqueredBase) return c->fStatus - kStatusConqueredBase;
    return country;
}

// The allies' summed land and sea strengths (treaty state alliance).
void AllyStrengths(int power, float& land, float& sea)
{
    land = sea = 0;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower* ally = ActivePower(p);
        if (!ally || p == power || !gDiplomacyMgr || gDiplomacyMgr->GetTreatyState(power, p) != kTreatyAlliance)
            continue;
        land += ally->GetArmyStrength();
        sea += ally->GetNavyStrength();
    }
}

// The zone each province borders first in the zone list (FindZoneOfProvince's answer), taken once for one
// objective choice: no zone is made, freed or given coast while the power weighs its candidates, and the
// candidates ask for it tens of times a choice, each a search of every zone's coast.
using ZoneOfProvince = std::array<const TZone*, kNumProvinces>;
const ZoneOfProvince* sZoneOf = nullptr;

// Zones are walked in list order and an entry is filled only while it is still null, so the first
// zone that lists a province keeps it. This is what makes the table agree with FindZoneOfProvince.
void TakeZonesOfProvinces(ZoneOfProvince& table)
{
    table.fill(nullptr);
    for (const TZone* z = gZoneList; z; z = z->fNext)
        for (const int16_t p : z->fCoastalProvinces)
            if (IsValidProvince(p) && !table[size_t(p)]) table[size_t(p)] = z;
}

const TZone* ZoneOf(int province)
{
    if (sZoneOf) return IsValidProvince(province) ? (*sZoneOf)[size_t(province)] : nullptr;
    return FindZoneOfProvince(province);
}

// Each great power's navy value in a zone, asked for by the sea candidates of one objective choice again
// and again (each answer a walk over the world's ships), kept while the choice is made: no ship moves.
struct NavyValues {
    // A value counts only while its stamp equals sChoiceStamp, so a new choice makes the whole
    // table stale just by taking a new number, with nothing to clear.
    std::array<std::array<uint32_t, kNumZoneMarks>, kNumGreatPowers> fStamp{};
    std::array<std::array<int32_t, kNumZoneMarks>, kNumGreatPowers> fValue{};
};
NavyValues sNavyValues;

// Each country's total garrison value, asked for by every candidate of the country in one objective choice
// (each answer a walk over the country's provinces and their units), kept while the choice is made.
std::array<uint32_t, kNumCountries> sGarrisonStamp{};
std::array<int, kNumCountries> sGarrisonValue{};
uint32_t sChoiceStamp = 0; // the objective choice in force, 0 outside every choice
uint32_t sLastChoiceStamp = 0;

// Every choice gets a number no earlier stamp carries. After 4294967295 the counter wraps to 0,
// which is reserved for "no choice in force", so the stamps are wiped and counting starts again at
// 1.
void BeginChoice()
{
    if (++sLastChoiceStamp == 0) { // the stamps wrapped: the old ones must not count again
        sNavyValues = NavyValues{};
        sGarrisonStamp.fill(0);
        sLastChoiceStamp = 1;
    }
    sChoiceStamp = sLastChoiceStamp;
}

int NavyValueInZone(const TGreatPower& power, int zone)
{
    const int p = power.fID;
    // Outside a choice ships may have moved since the last answer, so the power is asked directly.
    // Numbers that don't fit the table take the same way out.
    if (sChoiceStamp == 0 || p < 0 || p >= kNumGreatPowers || zone < 0 || zone >= kNumZoneMarks)
        return power.GetNavyValueInZone(zone);
    auto& stamps = sNavyValues.fStamp[size_t(p)];
    auto& values = sNavyValues.fValue[size_t(p)];
    if (stamps[size_t(zone)] != sChoiceStamp) {
        // The first question of the choice about this power takes every zone in one walk over the ships.
        values.fill(0);
        power.AddNavyValuesByZone(values.data(), kNumZoneMarks);
        stamps.fill(sChoiceStamp);
    }
    return values[size_t(zone)];
}

// Unlike the navy values, which are taken for a whole row of zones at once, each country's total
// is taken separately, when the first candidate of that country asks for it.
int TotalGarrisonValue(const TCountry& country)
{
    const int c = country.fID;
    if (sChoiceStamp == 0 || c < 0 || c >= kNumCountries) return country.GetTotalGarrisonValue();
    if (sGarrisonStamp[size_t(c)] != sChoiceStamp) {
        sGarrisonValue[size_t(c)] = country.GetTotalGarrisonValue();
        sGarrisonStamp[size_t(c)] = sChoiceStamp;
    }
    return sGarrisonValue[size_t(c)];
}

bool HasCoast(int province)
{
    return ZoneOf(province) != nullptr;
}

// The great powers' land and sea strengths, taken once for one objective choice: nothing changes them
// while the power scores its candidates.
struct StrengthTable {
    std::array<float, kNumGreatPowers> fLand{};
    std::array<float, kNumGreatPowers> fSea{};
    std::array<bool, kNumGreatPowers> fActive{};
    float fLandSum = 0;
    float fSeaSum = 0;
    int fAverageZoneValue = 0; // the ocean's, taken with the table for an objective choice
};
// Points at a local variable of ChooseMilitaryObjective while candidates are scored, so it must be
// null again before that function returns. When it is null, ObjectiveFactor works out the figures
// afresh.
const StrengthTable* sStrengths = nullptr;

// The sums cover every active power, the asking one included. The average zone value stays 0 here,
// and the caller that wants it fills it in.
StrengthTable MakeStrengthTable()
{
    // A power's land and sea strengths each ask for its army size: it is counted once.
    const TForcesFigureScope sameForces;
    StrengthTable t;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (const TGreatPower* gp = ActivePower(p)) {
            t.fActive[size_t(p)] = true;
            t.fLand[size_t(p)] = gp->GetArmyStrength();
            t.fSea[size_t(p)] = gp->GetNavyStrength();
            t.fLandSum += t.fLand[size_t(p)];
            t.fSeaSum += t.fSea[size_t(p)];
        }
    return t;
}

} // namespace

// --- War targets ---------------------------------------------------------------------------------

bool TAutoGreatPower::HasWarTargets() const
{
    // The question has side effects despite the const: pruning can clear flags and end a war with
    // a nation that has no provinces left.
    return const_cast<TAutoGreatPower*>(this)->PruneWarTargets();
}

bool TAutoGreatPower::PruneWarTargets()
{
    bool any = false;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        // A great power's flag goes only when the power no longer exists, whereas a minor nation's
        // flag, below, goes as soon as it holds no province.
        if (!gGreatPowers[p]) fAIFlags[size_t(p)] = 0;
        if (fAIFlags[size_t(p)]) any = true;
    }
    for (int m = kNumGreatPowers; m < kNumCountries; ++m) {
        if (!fAIFlags[size_t(m)]) continue;
        if (gCountries[m] && !gCountries[m]->fProvinces.empty()) {
            any = true;
            continue;
        }
        fAIFlags[size_t(m)] = 0;
        if (AtWar(fID, m) && gDiplomacyMgr) gDiplomacyMgr->SetTreatyState(fID, m, kTreatyNormal, 1);
    }
    return any;
}

void TAutoGreatPower::AddWarTarget(int country)
{
    if (country < 0 || country >= kNumCountries) return;
    // If targets remain after pruning, those the power is not at war with are dropped first. The
    // new target is flagged only after this sweep, because DeclareWar calls here before the war
    // exists and the sweep would otherwise remove it at once.
    if (PruneWarTargets())
        for (int c = 0; c < kNumCountries; ++c)
            if (c != fID && gCountries[c] && !AtWar(fID, c)) DropWarTarget(c);
    fAIFlags[size_t(country)] = 1;
    const TCountry* target = gCountries[country];
    // Mark 1 on the target's port zone makes it a candidate for the zone loop of
    // ChooseMilitaryObjective. DropWarTarget sets the mark back to 0.
    if (target && !target->fProvinces.empty() && !IsConqueredStatus(target->fStatus))
        if (const TPortZone* port = FindPortZoneByOwnerTile(country)) SetZoneMark(GetZoneNumber(port), 1);
}

void TAutoGreatPower::DropWarTarget(int country)
{
    if (country < 0 || country >= kNumCountries) return;
    fAIFlags[size_t(country)] = 0;
    const TCountry* target = gCountries[country];
    if (target && !target->fProvinces.empty())
        if (const TPortZone* port = FindPortZoneByOwnerTile(country)) SetZoneMark(GetZoneNumber(port), 0);
}

void TAutoGreatPower::DeclareWar(int enemy, int reason, int nation)
{
    AddWarTarget(enemy);
    TGreatPower::DeclareWar(enemy, reason, nation);
}

void TAutoGreatPower::ReceiveDiplomaticNotice(int from, int code)
{
    // Being attacked makes the attacker a target just as declaring war does, so both ways into a
    // war fill the same flags.
    if (code == kActWar) AddWarTarget(from);
    TGreatPower::ReceiveDiplomaticNotice(from, code);
}

// --- Answers -------------------------------------------------------------------------------------

bool TAutoGreatPower::WantsAllianceWith(int power) const
{
    if (IsWarOneSided(power, fID)) return false;
    float allyLand = 0, allySea = 0;
    AllyStrengths(fID, allyLand, allySea);
    const int own = std::max(int(GetArmyStrength()), int(GetNavyStrength()));
    // Allies count for a quarter of their strength, and only the stronger arm counts on either
    // side: own 40 with allies at 80 gives 40 + 20 = 60.
    const int allies = std::max(int(allyLand), int(allySea)) / 4;
    const int sum = own + allies;
    // With no strength of its own or its allies', the balance is unbounded: any alliance is welcome.
    if (sum == 0) return true;
    float best = 0;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (const TGreatPower* gp = ActivePower(p)) best = std::max({best, gp->GetArmyStrength(), gp->GetNavyStrength()});
    // One year is four turns, so turn 100 gives 25. The cap of 60 stops the passing years from
    // shrinking the relation's share below any further.
    const int years = std::min(gSimMgr ? gSimMgr->fTurn / 4 : 0, 60);
    // The first term grows as the strongest power outgrows this one and its allies, the second
    // with good relations. With best 90, sum 60, own 40, relation 60 and 25 years, it is 0.5 *
    // (90/60 + 100/185), about 1.02, and a leaning up to that accepts.
    const float t = 0.5f * (best / float(sum) + float(Relation(fID, power) + own) / float(years + sum + 100));
    return GetLeaning3() <= t;
}

uint8_t TAutoGreatPower::AskPlayerOnNationAttacked(int nation, int attacker)
{
    if (nation < 0 || nation >= kNumCountries || !gCountries[nation]) return 1;
    // Powers are only collected in the first loop and war is declared afterwards, so a refusal
    // inside the loop leaves no war declared.
    std::vector<int> marked;
    const bool borders = gMapMgr && gMapMgr->DoCountriesBorder(nation, fID);
    for (int i = 0; i < kNumGreatPowers; ++i) {
        if (i == fID || !ActivePower(i) || AtWar(i, fID) || !AtWar(i, nation)) continue;
        const float x = borders ? ArmyRatioForNation(attacker, nation) + ArmyRatioForNationWithRelations(attacker, nation)
                                : NavyRatioForNation(attacker, nation) + NavyRatioForNationWithRelations(attacker, nation);
        if (GetLeaning1() > x) return 1;
        marked.push_back(i);
    }
    for (int i : marked) DeclareWar(i, 1, nation);
    if (RulerOf(nation) != fID && gCountries[nation] && !gCountries[nation]->IsInEmpireOf(fID))
        gCountries[nation]->Surrender(fID, 1);
    return 1;
}

uint8_t TAutoGreatPower::AskPlayerToJoinWar(int a, int b, int side)
{
    // Side 0 means joining a against b, any other side joining b against a.
    const int enemy = side == 0 ? b : a;
    const int ally = side == 0 ? a : b;
    if (AtWar(fID, enemy)) return 1;
    const bool borders = gMapMgr && gMapMgr->DoCountriesBorder(b, fID);
    const float x = borders ? CoalitionArmyRatio(b, a, side) + CoalitionArmyRatioWithRelations(b, a, side)
                            : CoalitionNavyRatio(b, a, side) + CoalitionNavyRatioWithRelations(b, a, side);
    if (GetLeaning1() > x) {
        // Declining the war is not neutral: when the leaning exceeds the ratio, the power makes
        // peace involving the ally instead of fighting the enemy.
        if (gDiplomacyMgr) gDiplomacyMgr->MakePeace(fID, ally, side == 0 ? 1 : 0);
    } else {
        DeclareWar(enemy, 2, ally);
    }
    return 1;
}

// --- The objective -------------------------------------------------------------------------------

float TAutoGreatPower::ObjectiveFactor(int mode, int province, int zone, int country) const
{
    const TMapMgr* map = gMapMgr;
    switch (mode) {
    case 1:
    case 2: {
        // These mode numbers are the factor's own and are unrelated to the kMode constants. Mode 1
        // compares armies and mode 2 navies. During a choice the shared table is used, otherwise
        // one is built for this call.
        const StrengthTable made = sStrengths ? StrengthTable{} : MakeStrengthTable();
        const StrengthTable& t = sStrengths ? *sStrengths : made;
        const float sum = mode == 1 ? t.fLandSum : t.fSeaSum;
        float own = 0;
        if (country >= 0 && country < kNumGreatPowers && t.fActive[size_t(country)])
            own = mode == 1 ? t.fLand[size_t(country)] : t.fSea[size_t(country)];
        if (own == 0) own = 1;
        const float n = float(gSimMgr ? gSimMgr->GetGreatPowerCount() : 0);
        // A rival of average strength scores 1 and a weaker one more. With 4 powers and a sum of
        // 94, a rival at 10 gives 100/46, about 2.2, and one at 40 gives 100/166, about 0.6. Minor
        // nations have no entry and count as strength 1.
        return (sum + 6) / (n * own + 6);
    }
    case 3: {
        const TCountry* c = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
        if (!c) return 1;
        // Compares the province's garrison with the country's average. With a total of 400 over 4
        // provinces, a garrison of 50 gives 500/300, about 1.7, one of 100 gives 1, and one of 200
        // gives 500/900, about 0.6. The 100 keeps an empty garrison from dividing by zero.
        const float held = float(GetProvinceGarrisonValue(province)) * float(c->fProvinces.size()) + 100;
        return float(TotalGarrisonValue(*c) + 100) / held;
    }
    case 4: {
        const TGreatPower* c = country >= 0 && country < kNumGreatPowers ? gGreatPowers[country] : nullptr;
        if (!c) return 0;
        // Does for fleets what mode 3 does for garrisons. With a navy of 24 present in 3 zones, a
        // zone value of 8 gives 30/30 = 1, while a zone without its ships gives 30/6 = 5.
        const float spread = float(NavyValueInZone(*c, zone)) * float(c->CountZonesPresent()) + 6;
        const bool taken = sStrengths && sStrengths->fActive[size_t(country)];
        return ((taken ? sStrengths->fSea[size_t(country)] : c->GetNavyStrength()) + 6) / spread;
    }
    case 5: {
        // The lower the relation, the more attractive the target. A relation of 0 (only reached at war)
        // would divide by zero: it weighs as much as a relation of 1, the most any finite relation gives.
        const int relation = std::max(Relation(fID, country), 1);
        // A relation of 50 gives 2 and one of 25 gives 4, so halving the relation doubles the
        // appeal.
        return 100.0f / float(relation);
    }
    case 6: {
        const ProvinceRec* p = map ? map->GetProvince(province) : nullptr;
        if (!p || map->fEvaluationTotal == 0) return 1;
        float value = float(p->fEvaluation) / float(map->fEvaluationTotal);
        // A province this power was the first to own, now held by an enemy it is at war with,
        // weighs half as much again, which favours winning back lost land.
        if (p->fFirstOwner == fID && p->fOwner != fID && AtWar(fID, p->fOwner)) value *= 1.5f;
        return value;
    }
    case 7: {
        const TZone* z = FindZoneByNumber(zone);
        const int average = sStrengths ? sStrengths->fAverageZoneValue
                            : gOcean   ? gOcean->GetAverageZoneValue()
                                       : 0;
        if (!z || average == 0) return 1;
        return float(z->GetStrategicValue()) / float(average);
    }
    default: return 1;
    }
}

float TAutoGreatPower::ScoreProvince(int province, int route, int via) const
{
    const int c = OwnerOf(province);
    if (c < 0) return 0;
    const float a = ObjectiveFactor(1, province, -1, c);
    const float b = ObjectiveFactor(3, province, -1, c);
    const float cf = ObjectiveFactor(5, province, -1, c);
    const float d = ObjectiveFactor(6, province, -1, c);
    const bool great = c < kNumGreatPowers;
    if (route == 1) {
        // The way leads through the via province, so it must belong to the same owner as the goal.
        // Its garrison factor then joins the product, since it has to be taken first.
        if (OwnerOf(via) != c) return 0;
        const float e = ObjectiveFactor(3, via, -1, c);
        const float s = a * b * cf * d * e;
        return great ? s * s : s;
    }
    if (route == 2) {
        const TZone* zone = ZoneOf(province);
        const int z = zone ? GetZoneNumber(zone) : -1;
        const float i = ObjectiveFactor(7, province, z, c);
        if (!great) return a * b * cf * d * i;
        // Landing against a great power also has to reckon with its navy, so its overall sea
        // strength and its ships in the zone are multiplied in. A minor nation is spared both
        // factors, as mode 4 would return 0 for it and wipe out the score.
        return a * ObjectiveFactor(2, province, -1, c) * b * ObjectiveFactor(4, province, z, c) * cf * d * i;
    }
    if (!great) return b * cf * d;
    // The army factor counts twice and the result is then squared, so differences between great
    // powers are stretched. With a = 2, b = 1.5 and the rest 1, s is 6 and the score 36, while
    // below 1 squaring pushes the score further down.
    const float s = a * a * b * cf * d;
    return s * s;
}

float TAutoGreatPower::ScoreSeaZone(int zone) const
{
    int rival = -1;
    ShortList<int, kNumCountries> targets;
    for (int p = 0; p < kNumCountries; ++p)
        if (fAIFlags[size_t(p)]) targets.push_back(p);
    // Without war targets the rival comes from the relationship list, and a single target is taken
    // as it is. With several, the great power with the most navy value in this zone is chosen, the
    // lower number winning a tie.
    if (targets.empty()) {
        if (gDiplomacyMgr) {
            TSortedByRelationshipList list;
            gDiplomacyMgr->CollectByRelation(fID, true, list);
            if (list.GetCount() > 0) rival = list.Get(1).fCountry;
        }
    } else if (targets.size() == 1) {
        rival = targets[0];
    } else {
        int most = 0;
        for (int t : targets) {
            const TGreatPower* gp = t < kNumGreatPowers ? gGreatPowers[t] : nullptr;
            const int value = gp ? NavyValueInZone(*gp, zone) : 0;
            if (value > most) {
                most = value;
                rival = t;
            }
        }
        // Several targets but none with ships here: the zone gets a neutral 1 rather than the 0
        // that means no rival at all.
        if (rival < 0) return 1.0f;
    }
    if (rival < 0) return 0;
    return ObjectiveFactor(2, -1, zone, rival) * ObjectiveFactor(4, -1, zone, rival) *
           ObjectiveFactor(5, -1, zone, rival) * ObjectiveFactor(7, -1, zone, rival);
}

void TAutoGreatPower::MarkCandidateProvinces()
{
    // A target given up rests: each choice counts its rest down, and the one after the last may mark it.
    for (uint8_t& mark : fProvinceMarks) {
        // Old candidates are cleared so that they are chosen anew each time. A mark of
        // kGivenUpMark + 2 drops to + 1, then to kGivenUpMark, and on the third pass to 0, when it
        // can be marked again below.
        if (mark == 1 || mark == kGivenUpMark)
            mark = 0;
        else if (mark > kGivenUpMark)
            --mark;
    }
    // Only marks of 0 are touched, so a province that is still resting stays out even when its
    // owner is a target.
    auto markCountry = [&](int country) {
        const TCountry* c = gCountries[country];
        if (!c) return;
        for (int32_t province : c->fProvinces)
            if (province >= 0 && province < kNumProvinceSlots && fProvinceMarks[size_t(province)] == 0)
                SetProvinceCandidate(province, 1);
    };
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!fAIFlags[size_t(p)] || !gCountries[p]) continue;
        markCountry(p);
        if (ActivePower(p))
            for (int m = kNumGreatPowers; m < kNumCountries; ++m)
                if (gCountries[m] && gCountries[m]->IsInEmpireOf(p)) markCountry(m);
    }
    for (int m = kNumGreatPowers; m < kNumCountries; ++m)
        if (fAIFlags[size_t(m)]) markCountry(m);

    TPlanningInteriorMinister* interior = Interior();
    if (!interior || !gMapMgr) return;
    // Strategic shortages drive conquest only in peacetime. At war they are cleared, so they have
    // to build up again before they name new provinces.
    if (gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(fID)) {
        for (int r : kStrategicResources) interior->ClearResourceShortage(r);
        return;
    }
    for (int r : kStrategicResources) {
        if (interior->GetResourceShortage(r) < kShortageForConquest) continue;
        TProvinceDesirabilityList list;
        for (int province = 0; province < kNumProvinceSlots; ++province) {
            const ProvinceRec* p = gMapMgr->GetProvince(province);
            if (!p || p->fOwner < 0 || fProvinceMarks[size_t(province)] != 0) continue;
            if (!(p->fResourceKinds & (1u << r))) continue;
            const int owner = p->fOwner;
            // Land of a country this power rules is skipped like its own, and the next test looks
            // at the owner's ruler too, so an ally's dependants are spared as well.
            if (owner == fID || RulerOf(owner) == fID) continue;
            if (gDiplomacyMgr && (gDiplomacyMgr->GetTreatyState(fID, owner) == kTreatyAlliance ||
                                  gDiplomacyMgr->GetTreatyState(fID, RulerOf(owner)) == kTreatyAlliance))
                continue;
            // The harder the province is to reach, the more is added: nothing across a border, 20
            // through one province between, 40 by sea. An active great power as owner adds 20, so
            // relation 60 reached by sea from such an owner gives 120.
            int desirability = Relation(fID, owner);
            if (gMapMgr->ProvinceBordersCountry(province, fID, true)) desirability += 0;
            else if (gMapMgr->FindBorderProvincesOf(province, fID, nullptr, true) > 0) desirability += 20;
            else if (HasCoast(province)) desirability += 40;
            else continue;
            if (ActivePower(owner)) desirability += 20;
            list.InsertSorted({int16_t(province), int16_t(desirability)});
        }
        // At most two provinces are taken for each resource. One marked for an earlier resource is
        // skipped by the mark test above, so it doesn't use up a place again.
        for (int i = 0; i < 2 && i < list.GetCount(); ++i) SetProvinceCandidate(list.fRecords[size_t(i)].fProvince, 1);
    }
}

void TAutoGreatPower::ChooseMilitaryObjective()
{
    if (!fCity || !gMapMgr) return;
    static ZoneOfProvince zones; // kept between choices; valid only while sZoneOf points at it
    // The zone table and the stamp are set up before the marking, which already asks HasCoast for
    // many provinces.
    TakeZonesOfProvinces(zones);
    sZoneOf = &zones;
    BeginChoice();
    MarkCandidateProvinces();
    StrengthTable strengths = MakeStrengthTable();
    strengths.fAverageZoneValue = gOcean ? gOcean->GetAverageZoneValue() : 0;
    sStrengths = &strengths;
    // Starting from 0 with a strict comparison means a score of 0 is never chosen, and equal
    // scores keep the earlier candidate.
    float best = 0;
    int bestMode = -1, bestProvince = -1, bestVia = -1, bestZone = -1;
    // The best province across a direct border is remembered apart from the overall best, for the
    // fallback attack used when nothing passes its threshold.
    float bestBordering = 0;
    int borderingProvince = -1;
    for (int i = 0; i < kNumProvinceSlots; ++i) {
        if (fProvinceMarks[size_t(i)] != 1) continue;
        float score = 0;
        int mode = kModeLand, via = -1;
        std::vector<int> vias;
        if (gMapMgr->ProvinceBordersCountry(i, fID, true)) {
            score = ScoreProvince(i, 0, -1);
            if (score > bestBordering) {
                bestBordering = score;
                borderingProvince = i;
            }
        } else if (gMapMgr->FindBorderProvincesOf(i, fID, &vias, true) > 0) {
            // Only the first linking province is scored, even when the search finds several.
            via = vias.front();
            mode = kModeVia;
            score = ScoreProvince(i, 1, via);
        } else if (HasCoast(i)) {
            mode = kModeSea;
            score = ScoreProvince(i, 2, -1);
        } else {
            // A province that can't be reached by land, through a neighbour or by sea loses its
            // candidate mark.
            fProvinceMarks[size_t(i)] = 0;
        }
        if (score > best) {
            best = score;
            bestMode = mode;
            bestProvince = i;
            bestVia = via;
            bestZone = -1;
        }
    }
    for (const TZone* z = gZoneList; z; z = z->fNext) {
        const int number = GetZoneNumber(z);
        if (number < 0 || number >= kNumZoneMarks || fZoneMarks[size_t(number)] != 1) continue;
        const float score = ScoreSeaZone(number);
        if (score > best) {
            best = score;
            bestMode = z->IsPortZone() ? kModeBlockade : kModeSea;
            bestZone = number;
            // Clearing the province while setting the zone tells the two uses of kModeSea apart
            // later: a zone makes a sea mission, a province an invasion.
            bestProvince = -1;
        }
    }
    // All three shortcuts are closed before any mission is added, because their figures hold only
    // while nothing changes. No early return may be placed between their opening and this point.
    sStrengths = nullptr;
    sZoneOf = nullptr;
    sChoiceStamp = 0;
    const int row = fDefenceMinister && fDefenceMinister->fPersonality >= 0 && fDefenceMinister->fPersonality < 5
                        ? fDefenceMinister->fPersonality
                        : 0;
    const bool atWar = gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(fID);
    // The bar depends on the defence minister's personality and the mode. In row 0 a bordering
    // province needs more than 1.5 and a sea objective more than 2.5, so a best score of 2 leads
    // to a land attack but not to a landing.
    if (bestMode >= 0 && best > kObjectiveThresholds[row][bestMode]) {
        if (bestZone >= 0) {
            AddMission(bestMode, -1, bestZone, -1);
        } else if (bestMode == kModeSea) {
            // The zone table is already closed here, so the zone is searched for directly. If none
            // is found the province loses its mark and no mission is made.
            const TZone* zone = FindZoneOfProvince(bestProvince);
            if (zone) AddMission(kMissionTypeInvade, -1, GetZoneNumber(zone), bestProvince);
            else fProvinceMarks[size_t(bestProvince)] = 0;
        } else if (bestMode == kModeVia) {
            AddMission(kMissionTypeAttackFollowOn, bestVia, -1, bestProvince);
        } else {
            AddMission(kMissionTypeAttackOrSea, bestProvince, -1, -1);
        }
    } else if (atWar && borderingProvince >= 0 &&
               std::none_of(fMissions.begin(), fMissions.end(), [](const TMission* m) { return m->fForceGroups != kForceGroupsUnset && (m->fForceGroups & 1); })) {
        AddMission(kMissionTypeAttackOrSea, borderingProvince, -1, -1);
    }
    // Coastal defence against every enemy great power with ships off the power's coast.
    bool atWarWithPower = false;
    // Only wars with active great powers call for coastal defence. A war with minor nations alone
    // ends the function here.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != fID && ActivePower(p) && AtWar(fID, p)) atWarWithPower = true;
    if (!atWarWithPower) return;
    for (const TZone* z = gZoneList; z; z = z->fNext) {
        const int number = GetZoneNumber(z);
        if (number < 0 || number >= kNumZoneMarks || fZoneMarks[size_t(number)] == 2) continue;
        int index = 0;
        // Only zones that touch one of the power's own provinces are defended. The index is an
        // output the call requires and is not used afterwards.
        if (!z->FindAdjacentProvinceOf(fID, index)) continue;
        for (int j = 0; j < kNumGreatPowers; ++j) {
            // Presence holds one bit per great power, so power 3 is tested with the value 8. Each
            // enemy found in the zone leads to its own AddMission call.
            if (j == fID || !AtWar(fID, j) || !(z->fPresence & (1u << j))) continue;
            SetZoneMark(number, 1);
            AddMission(kMissionTypeDefend, -1, number, -1);
        }
    }
}
