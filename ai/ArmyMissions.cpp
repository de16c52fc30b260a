// The army missions: their strength measures, their requirements and the move orders they give.
#include "ai/ArmyMissions.h"

#include <algorithm>
#include <cmath>

#include "ai/NavyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UArmyPlayer.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

// Turns the state of provinces into land missions' requirements and then into move orders. A
// mission sets five requirements from threat, garrison figure or defenders, and weighs the units
// it holds in the same five parts. The resulting coverage tells what one more unit is worth, when
// an attack may march and whether its forces are kept. An attack gathers in a staging province
// before it moves on its target, and an invasion shares its work with a beachhead it owns. Units
// read from a stream are only list positions until ResolveReadForces finds them, so the order
// methods call it first.
#define TV_MISSION_CLASS(Name, Base)                                                                         \
    const os::RuntimeClass Name::kRuntimeClass = os::DeclareClass<Name, Base>(#Name);                        \
    static const os::ClassRegistrar sRegister##Name(Name::kRuntimeClass);
// Each use defines the class record and then a static registrar that takes it; objects in one
// source file are initialised in that order, so the record is ready when it is registered.
TV_MISSION_CLASS(TArmyMission, TMission)
TV_MISSION_CLASS(TDefendProvinceMission, TArmyMission)
TV_MISSION_CLASS(TAttackProvinceMission, TArmyMission)
TV_MISSION_CLASS(TInvadeMission, TAttackProvinceMission)
#undef TV_MISSION_CLASS

// clang-format off
const std::array<std::array<float, 4>, 5> kAttackMarginTable = {{
    {1.9f, 2.3f, 2.5f, 2.7f},
    {1.9f, 2.3f, 2.5f, 2.7f},
    {2.0f, 2.3f, 2.5f, 2.7f},
    {2.1f, 2.3f, 2.5f, 2.7f},
    {2.3f, 2.5f, 2.7f, 2.9f},
}};
// clang-format on

namespace {

constexpr float kFullStrength = 500.0f;
constexpr float kAwayWeight = 0.8f;
constexpr float kAwayPenalty = 0.01f;
constexpr float kValueScale = 5000.0f;
constexpr float kThreatShare = 0.8f;
constexpr float kSuitabilityRefused = -1000.0f;
constexpr int kGarrisonClass = 0;
constexpr int kDeclareWar = 305;
constexpr int kBestGarrisonKind = 16;
constexpr int kEarlyGarrisonKind = 8;
constexpr int kFirstGarrisonKind = 0;
constexpr int kMinSiegeAttribute = 10;
constexpr int kMaxUnitsChosen = 1000; // bounds the transport estimate's purchases

// A missing manager, a negative country (OwnerOf gives -1 when there is no record) and a country
// paired with itself all read as not at war.
bool AtWar(int a, int b)
{
    return gDiplomacyMgr && a != b && a >= 0 && b >= 0 && gDiplomacyMgr->AreAtWar(a, b);
}

// Asks about the state before this turn, so IssueAttackOrders can tell a standing war from one
// that began this turn.
bool AtWarBefore(int a, int b)
{
    return gDiplomacyMgr && a != b && a >= 0 && b >= 0 && gDiplomacyMgr->AtWarBeforeThisTurn(a, b);
}

int Ruler(int province)
{
    return gMapMgr && province >= 0 && province < kNumProvinceSlots ? gMapMgr->GetProvinceRuler(province) : -1;
}

// Reads the owner in the province record, where Ruler asks the map manager. Opponents are
// identified with this one, while staging provinces and landed troops are tested with Ruler.
int OwnerOf(int province)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    return p && province < kNumProvinceSlots ? p->fOwner : -1;
}

// Gives 0 for a negative province, which is what an attack has while it has no staging province.
float Weight(int province)
{
    return gMapMgr && province >= 0 ? float(gMapMgr->GetProvinceWeight(province)) : 0.0f;
}

void WriteFloatBE(TStream& s, float v)
{
    uint8_t b[4];
    os::StoreU32BE(b, std::bit_cast<uint32_t>(v));
    s.WriteBytes(b, 4);
}

// A value that is not finite becomes 0, because a NaN among the requirements would spread through
// every sum and comparison made with them.
float ReadFloatBE(TStream& s)
{
    uint8_t b[4] = {};
    s.ReadBytes(b, 4);
    const float v = std::bit_cast<float>(os::LoadU32BE(b));
    return std::isfinite(v) ? v : 0.0f;
}

// Gives -1 when the country or the unit is not found. ResolveReadForces skips negative positions,
// so such a unit is simply absent after reading.
int UnitPosition(const TMilitaryUnit* unit, int owner)
{
    const TCountry* c = owner >= 0 && owner < kNumCountries ? gCountries[owner] : nullptr;
    if (!c) return -1;
    const auto it = std::find(c->fUnits.begin(), c->fUnits.end(), unit);
    return it == c->fUnits.end() ? -1 : int(it - c->fUnits.begin());
}

} // namespace

// The bound itself passes: 250 / 500 is 0.5 and is accepted, 249 / 500 is 0.498 and is not.
bool PassesStrengthTest(const TMilitaryUnit& unit)
{
    return float(unit.fStrength) / kFullStrength >= kUnitStrengthThreshold;
}

namespace {

// An evaluation of 1000 with one of four neighbours ruled gives 1000 x 1.25 / 5000 = 0.25, and
// with all four ruled 0.4. Neighbour entries without a province record count on neither side, so
// they do not lower the share.
float WorkOutProvinceValue(int province, int country)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!p) return 0;
    int neighbours = 0;
    int ruled = 0;
    for (int i = 0; i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
        const int n = p->fNeighbours[size_t(i)];
        if (!gMapMgr->GetProvince(n)) continue;
        ++neighbours;
        if (gMapMgr->GetProvinceRuler(n) == country) ++ruled;
    }
    const float value = float(p->fEvaluation);
    // Without neighbours the share below would be 0 / 0.
    if (neighbours == 0) return value / kValueScale;
    return value * (1.0f + float(ruled) / float(neighbours)) / kValueScale;
}

} // namespace

float ProvinceValueFor(int province, int country)
{
    // While nothing moves (a TProvinceStrengthScope: no province changes hands either) a province's value
    // for a country is worked out once: each defence mission asks for it in its turn and at every hand-out.
    const uint64_t scope = ProvinceStrengthScopeNumber();
    // Outside a scope nothing promises that the map stands still, and a province outside the slots
    // has no place in the table, so both are worked out afresh.
    if (scope == 0 || province < 0 || province >= kNumProvinceSlots)
        return WorkOutProvinceValue(province, country);
    // One entry for each province, holding the last country that asked. Another country's question
    // replaces it, and scope 0 marks an entry not yet filled, since a live scope is never 0 here.
    struct Kept {
        uint64_t fScope = 0;
        int fCountry = -1;
        float fValue = 0;
    };
    static std::array<Kept, kNumProvinceSlots> sKept{};
    Kept& kept = sKept[size_t(province)];
    if (kept.fScope != scope || kept.fCountry != country)
        kept = {scope, country, WorkOutProvinceValue(province, country)};
    return kept.fValue;
}

// --- TArmyMission --------------------------------------------------------------------------------

bool TArmyMission::Holds(const TMilitaryUnit* unit) const
{
    return std::find(fUnits.begin(), fUnits.end(), unit) != fUnits.end();
}

// Sums the units held, and can answer what the sum would be with one unit left out or one added.
// MarginalUnitValue compares those answers with the plain one.
ArmyVector TArmyMission::PresentStrength(const TMilitaryUnit* without, const TMilitaryUnit* with) const
{
    // A what-if question takes scope 0, so it neither reads the kept answer nor overwrites it.
    const uint64_t scope = !without && !with ? ProvinceStrengthScopeNumber() : 0;
    if (scope != 0 && fPresentScope == scope && fPresentProvince == fProvince) return fPresent;
    ArmyVector v{};
    const float q = Weight(fProvince);
    auto add = [&](const TMilitaryUnit& u) { AddUnitStrength(u, v, u.IsAwayFrom(fProvince) ? kAwayWeight : 1, q); };
    for (const TMilitaryUnit* u : fUnits)
        if (u != without) add(*u);
    // A unit already held was counted in the loop, and adding it again would double its strength.
    if (with && !Holds(with)) add(*with);
    if (scope != 0) {
        fPresentScope = scope;
        fPresentProvince = fProvince;
        fPresent = v;
    }
    return v;
}

// Units standing elsewhere add nothing here, while PresentStrength counts them at a reduced
// weight. The decision to march therefore rests on what has actually gathered.
ArmyVector TArmyMission::StrengthAt(int province) const
{
    ArmyVector v{};
    const float q = Weight(fProvince);
    for (const TMilitaryUnit* u : fUnits)
        if (!u->IsAwayFrom(province)) AddUnitStrength(*u, v, 1, q);
    return v;
}

// The value measures ask for the damped figure; the decisions to march or to keep an attack's
// forces compare the undamped one with 1.
float TArmyMission::CoverageOf(const ArmyVector& supply, bool damp) const
{
    return Coverage(fRequirements.data(), supply.data(), 5, damp);
}

float TArmyMission::GetCoverage() const
{
    return CoverageOf(PresentStrength(), true);
}

float TArmyMission::GetRequirementTotal() const
{
    float total = 0;
    for (float r : fRequirements) total += r;
    return total;
}

// The result is the total of the table as it stands afterwards, including what was in it before
// the call, and not this mission's share alone.
int TArmyMission::AddForceNeeds(ForceNeeds& needs, bool onlyDeficits)
{
    const ArmyVector present = PresentStrength();
    int sum = 0;
    for (int k = 0; k < 5; ++k) {
        // Truncation drops fractions toward zero: a shortfall of 3.7 counts as 3 and a surplus of
        // 2.4 as -2. The surplus is added only when onlyDeficits is off, and then offsets needs
        // already in the table.
        const int32_t shortfall = int32_t(std::trunc(fRequirements[size_t(k)] - present[size_t(k)]));
        if (!onlyDeficits || shortfall > 0) needs[size_t(k)] += shortfall;
        sum += needs[size_t(k)];
    }
    return sum;
}

// For a unit held this is the coverage lost by its leaving, for another the coverage gained by its
// joining, so the two can be compared. A suspended mission values both at 0.
float TArmyMission::MarginalUnitValue(const TMilitaryUnit& unit) const
{
    if (fSuspended) return 0;
    if (Holds(&unit)) return GetCoverage() - CoverageOf(PresentStrength(&unit), true);
    return CoverageOf(PresentStrength(nullptr, &unit), true) - GetCoverage();
}

// The hand-out of units (AssignForces) counts on this looking only at the unit's kind, strength, experience
// in hundreds and whether it stands in fProvince: a change here must change that grouping too.
float TArmyMission::UnitSuitability(const TMilitaryUnit& unit, const float* mix) const
{
    if (!AcceptsWeakForces() && !PassesStrengthTest(unit)) return kSuitabilityRefused;
    ArmyVector p{};
    AddUnitStrength(unit, p, 1, Weight(fProvince));
    float total = 0;
    for (float c : p) total += c;
    // A unit with no strength has no mix to compare, and the shares below would divide by zero.
    if (total == 0) return kSuitabilityRefused;
    float d = 0;
    // Sums the squared differences between the unit's shares and the wanted mix. A unit with all
    // its strength in the first part, against a mix of 0.5 and 0.5, gets 0.25 + 0.25 = 0.5, which
    // scores -0.5 in the province and -0.51 away from it.
    for (int k = 0; k < 5; ++k) d += (p[size_t(k)] / total - mix[k]) * (p[size_t(k)] / total - mix[k]);
    return -(d + (unit.IsAwayFrom(fProvince) ? kAwayPenalty : 0.0f));
}

void TArmyMission::AddUnit(TMilitaryUnit* unit, bool runNow)
{
    if (!unit) return;
    // The old mission is reached through the unit's link, so it must let go before the link is
    // overwritten; otherwise the unit would stand in two lists.
    if (unit->fMission && unit->fMission != this) static_cast<TMission*>(unit->fMission)->RemoveUnit(unit, false);
    if (!Holds(unit)) fUnits.insert(fUnits.begin(), unit);
    // The list may have changed, so the strength kept for this scope no longer holds; 0 matches no
    // live scope.
    fPresentScope = 0;
    unit->fMission = this;
    if (runNow) RunTurn();
}

void TArmyMission::RemoveUnit(TMilitaryUnit* unit, bool)
{
    const auto it = std::find(fUnits.begin(), fUnits.end(), unit);
    if (it == fUnits.end()) return;
    fUnits.erase(it);
    fPresentScope = 0;
    // The link is cleared only while it still names this mission, so a unit already claimed by
    // another keeps its new link.
    if (unit->fMission == this) unit->fMission = nullptr;
}

void TArmyMission::ReleaseMobileUnits()
{
    // From the back, so a removal leaves the units still to look at where they are.
    for (size_t i = fUnits.size(); i-- > 0;)
        if (fUnits[i]->GetUnitClass() != kGarrisonClass) RemoveUnit(fUnits[i], false);
}

// The result says whether the mobile units were let go. Units of the garrison class stay with the
// mission.
bool TArmyMission::ReleaseForces()
{
    ReleaseMobileUnits();
    return true;
}

// A mission goes on by returning itself and ends by returning null, here once the owner no longer
// rules the province.
TMission* TArmyMission::NextMission()
{
    return Ruler(fProvince) == fOwner ? this : nullptr;
}

void TArmyMission::ResolveReadForces()
{
    // A unit that passed to another country is no longer the mission's.
    for (size_t i = fUnits.size(); i-- > 0;)
        if (fUnits[i]->fOwner != fOwner) RemoveUnit(fUnits[i], false);
    if (fPendingUnits.empty()) return;
    // The positions are taken out of the member before use, so a later call cannot apply them
    // again to a unit list that has changed. They are dropped when the owner has no country.
    std::vector<int16_t> pending;
    pending.swap(fPendingUnits);
    const TCountry* c = fOwner >= 0 && fOwner < kNumCountries ? gCountries[fOwner] : nullptr;
    if (!c) return;
    // Read positions name the units newest first; adding each at the head keeps that order.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (*it >= 0 && size_t(*it) < c->fUnits.size()) AddUnit(c->fUnits[size_t(*it)], false);
}

// The mission does not own its units: they live on, so links that still point here are cleared
// instead of freeing them.
void TArmyMission::Free()
{
    for (TMilitaryUnit* u : fUnits)
        if (u->fMission == this) u->fMission = nullptr;
    fUnits.clear();
    fPresentScope = 0;
    TMission::Free();
}

void TArmyMission::Write(TStream& s) const
{
    TMission::Write(s);
    s.WriteShort(fProvince);
    for (float r : fRequirements) WriteFloatBE(s, r);
    // Positions not yet resolved are counted and written after the units, so a mission saved
    // before its first turn loses none of them.
    s.WriteShort(int32_t(fUnits.size() + fPendingUnits.size()));
    for (const TMilitaryUnit* u : fUnits) s.WriteShort(UnitPosition(u, fOwner));
    for (int16_t position : fPendingUnits) s.WriteShort(position);
}

void TArmyMission::Read(TStream& s)
{
    TMission::Read(s);
    if (s.Failed() || fLegacy.fPresent) return;
    fProvince = s.ReadShort();
    for (float& r : fRequirements) r = ReadFloatBE(s);
    const int16_t count = s.ReadShort();
    // The count is checked before the loop, so a damaged record fails the stream instead of
    // driving a long run of reads.
    if (s.Failed() || count < 0 || count > kMaxMissionForces) {
        s.SetFailed();
        return;
    }
    // Only positions are stored, because turning them into units needs the owner's unit list,
    // which ResolveReadForces looks up later.
    fPendingUnits.clear();
    for (int i = 0; i < count && !s.Failed(); ++i) fPendingUnits.push_back(s.ReadShort());
}

// --- Defence -------------------------------------------------------------------------------------

void TDefendProvinceMission::Start()
{
    fForceGroups = 0;
}

void TDefendProvinceMission::UpdatePriority()
{
    const TCountry* c = fOwner >= 0 ? gCountries[fOwner] : nullptr;
    fPriority = c && c->GetCapitalProvince() == fProvince ? kPriorityUrgent : kPriorityDefault;
}

void TDefendProvinceMission::UpdateValue()
{
    fValue = ProvinceValueFor(fProvince, fOwner);
}

// An exposed province asks for an army sized by need and threat, any other for the strength of a
// garrison. In both cases one total is worked out first and then split over the five requirements.
void TDefendProvinceMission::UpdateRequirements()
{
    const TAutoGreatPower* power = Power();
    // Without a positive garrison figure 1 is used, so the total does not fall to zero.
    const float c = power && power->fGarrisonFigure > 0 ? power->fGarrisonFigure : 1.0f;
    if (IsProvinceExposed(fProvince)) {
        // With an exposed need of 40 and a garrison figure of 10 the total is 50. In wartime a
        // threat of 100 raises it to 80, and a mix entry of 25 then asks for 20.
        float f = (power ? power->fExposedArmyNeed : 0.0f) + c;
        if (gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(fOwner))
            f = std::max(f, kThreatShare * ProvinceThreatStrength(fProvince));
        const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(fProvince) : nullptr;
        const auto& mix = kArmyMixTable[p && p->fFortLevel > 0 ? 3 : 0];
        for (int k = 0; k < 5; ++k) fRequirements[size_t(k)] = f * float(mix[size_t(k)]) / 100.0f;
        return;
    }
    // The kinds are tried from the highest down, and the lowest is taken without asking whether it
    // is available, so there is always one to measure.
    int kind = kFirstGarrisonKind;
    if (gTechMgr && gTechMgr->IsUnitKindAvailable(fOwner, kBestGarrisonKind))
        kind = kBestGarrisonKind;
    else if (gTechMgr && gTechMgr->IsUnitKindAvailable(fOwner, kEarlyGarrisonKind))
        kind = kEarlyGarrisonKind;
    // The requirements take the shape of the chosen kind and add up to the garrison figure:
    // percentages of 20 and 60 with a figure of 10 become 2.5 and 7.5. A kind with no percentages
    // gives zeros instead of a division by zero.
    float sum = 0;
    for (int k = 0; k < 5; ++k) sum += float(GetKindAttributePercent(kind, k));
    for (int k = 0; k < 5; ++k)
        fRequirements[size_t(k)] = sum > 0 ? float(GetKindAttributePercent(kind, k)) * c / sum : 0.0f;
}

// Resolving comes first, because after reading fUnits stays empty until the stored positions are
// turned into units.
void TDefendProvinceMission::IssueOrders()
{
    ResolveReadForces();
    for (TMilitaryUnit* u : fUnits)
        if (u->IsAwayFrom(fProvince)) u->SetOrder(kOrderMove, fProvince);
}

bool TDefendProvinceMission::Matches(int kind, int province, int) const
{
    return kind == kMissionTypeDefend && province == fProvince;
}

// --- Attack --------------------------------------------------------------------------------------

void TAttackProvinceMission::Start()
{
    fForceGroups = 1;
    // The owner at the start is remembered, so NextMission can tell whether the target has since
    // passed to a third country.
    fOpponent = int16_t(OwnerOf(fTargetProvince));
}

void TAttackProvinceMission::UpdateValue()
{
    fValue = ProvinceValueFor(fTargetProvince, fOwner);
}

// Measures the units now in the target, multiplies by a margin for difficulty and fortification,
// and splits the result by an attack mix. It follows the defenders as they come and go each time
// it is called.
void TAttackProvinceMission::UpdateRequirements()
{
    const ProvinceRec* target = gMapMgr ? gMapMgr->GetProvince(fTargetProvince) : nullptr;
    // The level is held to 0-3 because it picks a column of the margin table.
    const int level = target ? std::clamp(int(target->fFortLevel), 0, 3) : 0;
    ArmyVector defence{};
    if (target && fTargetProvince < int(gMapMgr->fProvinceUnits.size()))
        for (auto* u = static_cast<const TMilitaryUnit*>(gMapMgr->fProvinceUnits[size_t(fTargetProvince)]); u;
             u = u->NextInProvince())
            AddUnitStrength(*u, defence, 1, Weight(fTargetProvince));
    float balance = BalancedArmyStrength(defence, level > 0 ? 3 : 0);
    // An undefended target would otherwise ask for nothing, leaving coverage with no requirement
    // to measure against.
    if (balance == 0) balance = 1;
    const int difficulty = std::clamp(GameDifficulty(), 0, 4);
    // A balance of 100 at difficulty 2 against level 1 gives 100 x 2.3 = 230, and a mix entry of
    // 30 then asks for 69.
    const float factor = balance * kAttackMarginTable[size_t(difficulty)][size_t(level)];
    const auto& mix = kArmyMixTable[level > 0 ? 2 : 1];
    for (int k = 0; k < 5; ++k) fRequirements[size_t(k)] = factor * float(mix[size_t(k)]) / 100.0f;
}

// Picks the most valuable neighbour of the target that the owner rules. The old choice is cleared
// first, so a failed search leaves -1 and not a province that no longer serves.
bool TAttackProvinceMission::ChooseStagingProvince()
{
    fProvince = -1;
    const ProvinceRec* target = gMapMgr ? gMapMgr->GetProvince(fTargetProvince) : nullptr;
    if (!target) return false;
    float best = 0;
    for (int i = 0; i < target->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
        const int n = target->fNeighbours[size_t(i)];
        if (Ruler(n) != fOwner) continue;
        const float value = ProvinceValueFor(n, fOwner);
        // The first ruled neighbour is taken whatever its value, so one worth 0 can still serve;
        // among equals the earlier one stays.
        if (fProvince < 0 || value > best) {
            fProvince = int16_t(n);
            best = value;
        }
    }
    return fProvince >= 0;
}

// Gathers the units in the staging province and sends them on when those present cover the
// requirements by themselves.
void TAttackProvinceMission::IssueAttackOrders()
{
    if (fProvince < 0) ChooseStagingProvince();
    if (fProvince < 0) return;
    const int enemy = OwnerOf(fTargetProvince);
    if (CoverageOf(StrengthAt(fProvince), false) > 1.0f) {
        // A war from before this turn lets the gathered units march. With no war yet, one is
        // declared and nobody marches; a war that began this turn leads to neither, so the march
        // waits for a later turn.
        if (AtWarBefore(fOwner, enemy)) {
            for (TMilitaryUnit* u : fUnits)
                if (!u->IsAwayFrom(fProvince)) u->SetOrder(kOrderMove, fTargetProvince);
        } else if (!AtWar(fOwner, enemy) && enemy >= 0 && enemy < kNumCountries) {
            TGreatPower* power = Power();
            if (power && power->fDiplomaticAction[size_t(enemy)] != kDeclareWar)
                power->SetDiplomaticAction(enemy, kDeclareWar);
        }
    }
    // Units elsewhere are called in whether or not the others march, so reinforcements keep
    // coming.
    for (TMilitaryUnit* u : fUnits)
        if (u->IsAwayFrom(fProvince)) u->SetOrder(kOrderMove, fProvince);
}

void TAttackProvinceMission::IssueOrders()
{
    ResolveReadForces();
    IssueAttackOrders();
}

bool TAttackProvinceMission::IsIdle() const
{
    return fSuspended && fUnits.empty();
}

TMission* TAttackProvinceMission::NextMission()
{
    // Left idle, the mission would stay in the list for as long as the war: one is made for every enemy
    // province in turn and only one acts. It ends, and its target may be chosen again.
    if (IsIdle()) return nullptr;
    // The call is virtual: an invasion gets its own rule for the staging province here.
    if (fProvince < 0 && !ChooseStagingProvince()) return nullptr;
    const int holder = OwnerOf(fTargetProvince);
    bool goesOn = false;
    if (holder == fOwner) {
        // A taken target hands over to the follow-on only while the first opponent still owns it.
        // With target 12 and follow-on 15 the mission turns to 15 and the follow-on becomes -1, so
        // the step is made once.
        if (fFollowOn >= 0 && OwnerOf(fFollowOn) == fOpponent) {
            fTargetProvince = fFollowOn;
            fFollowOn = -1;
            goesOn = ChooseStagingProvince();
        }
    } else {
        // A target held by a third country ends the mission. A lost staging province does not, as
        // long as another can be found.
        goesOn = holder == fOpponent && (Ruler(fProvince) == fOwner || ChooseStagingProvince());
    }
    if (!goesOn) return nullptr;
    const int enemy = OwnerOf(fTargetProvince);
    // While the owner is at war with someone, an attack on a country it is not at war with ends.
    // In full peace it goes on, which leaves IssueAttackOrders the chance to declare war.
    if (gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(fOwner) && !AtWar(fOwner, enemy)) return nullptr;
    return this;
}

bool TAttackProvinceMission::Matches(int kind, int province, int) const
{
    return (kind == kMissionTypeAttackOrSea || kind == kMissionTypeAttackFollowOn) && province == fTargetProvince;
}

float TAttackProvinceMission::UnitSuitability(const TMilitaryUnit& unit, const float* mix) const
{
    // When the mix asks for the third attribute, a unit with 9 percent of it is refused outright
    // and one with 10 goes on to the usual measure.
    if (mix[2] > 0 && unit.GetAttributePercent(2) < kMinSiegeAttribute) return kSuitabilityRefused;
    return TArmyMission::UnitSuitability(unit, mix);
}

// Keeps the whole force when it is gathered, sufficient and fit, so an attack about to march is
// not taken apart. One unit below the strength threshold is enough for the mobile units to be let
// go.
bool TAttackProvinceMission::ReleaseForces()
{
    if (!fSuspended && fProvince >= 0 && CoverageOf(StrengthAt(fProvince), false) > 1.0f &&
        std::all_of(fUnits.begin(), fUnits.end(), [](const TMilitaryUnit* u) { return PassesStrengthTest(*u); }))
        return false;
    ReleaseMobileUnits();
    return true;
}

void TAttackProvinceMission::Write(TStream& s) const
{
    TArmyMission::Write(s);
    s.WriteShort(fTargetProvince);
    s.WriteShort(fFollowOn);
}

void TAttackProvinceMission::Read(TStream& s)
{
    TArmyMission::Read(s);
    if (s.Failed() || fLegacy.fPresent) return;
    fTargetProvince = s.ReadShort();
    fFollowOn = s.ReadShort();
}

// --- Invasion ------------------------------------------------------------------------------------

void TInvadeMission::MakeBeachhead(int zone)
{
    // The invasion owns its beachhead, so an earlier one is freed before the pointer is replaced.
    if (fBeachhead) TObject::Free(fBeachhead);
    fBeachhead = new TBeachheadMission;
    fBeachhead->fInvasion = this;
    fBeachhead->fTargetZone = int16_t(zone);
    fBeachhead->fOwner = fOwner;
    fBeachhead->fOpponent = -1;
}

void TInvadeMission::Start()
{
    if (fBeachhead) {
        // The owner is copied again before the beachhead starts, so both halves act for the same
        // country.
        fBeachhead->fOwner = fOwner;
        fBeachhead->fOpponent = -1;
        fBeachhead->Start();
    }
    fForceGroups = 3;
    fOpponent = int16_t(OwnerOf(fTargetProvince));
}

void TInvadeMission::UpdateRequirements()
{
    TAttackProvinceMission::UpdateRequirements();
    if (fBeachhead) fBeachhead->UpdateRequirements();
}

// Both halves are resolved before the beachhead's turn, so it does not find the army still as
// unread positions.
void TInvadeMission::RunTurn()
{
    ResolveReadForces();
    if (fBeachhead) fBeachhead->RunTurn();
    TMission::RunTurn();
}

void TInvadeMission::IssueOrders()
{
    ResolveReadForces();
    if (fBeachhead) fBeachhead->IssueOrders();
    // The land orders wait until the hook reports the invasion as carried out; with no hook set
    // they are never given, and only the beachhead issues orders.
    if (gInvasionCarriedOut && gInvasionCarriedOut(fOwner, fTargetProvince)) IssueAttackOrders();
}

// The troops gather in the capital, since no land province borders the target. If a ruled
// neighbour turns up while the target is still to be taken, the search fails on purpose and
// NextMission ends the invasion.
bool TInvadeMission::ChooseStagingProvince()
{
    if (gMapMgr && Ruler(fTargetProvince) != fOwner) {
        const ProvinceRec* target = gMapMgr->GetProvince(fTargetProvince);
        for (int i = 0; target && i < target->fNeighbourCount && i < kMaxProvinceNeighbours; ++i)
            if (Ruler(target->fNeighbours[size_t(i)]) == fOwner) {
                fProvince = -1;
                return false;
            }
    }
    const TCountry* c = fOwner >= 0 ? gCountries[fOwner] : nullptr;
    fProvince = int16_t(c ? c->GetCapitalProvince() : -1);
    return fProvince >= 0;
}

TMission* TInvadeMission::NextMission()
{
    // The attack's rule looks for a staging province only when there is none. Without this reset
    // last turn's choice would pass and a new land border would go unnoticed.
    fProvince = -1;
    return TAttackProvinceMission::NextMission();
}

// Ships still held keep the invasion from being idle even when it has no troops.
bool TInvadeMission::IsIdle() const
{
    return TAttackProvinceMission::IsIdle() && (!fBeachhead || fBeachhead->fShips.empty());
}

// With no ships and no units the test over the units is true as well, so an empty invasion also
// counts as waiting.
bool TInvadeMission::WaitsForShips() const
{
    if (fBeachhead && !fBeachhead->fShips.empty()) return false;
    // Troops that have landed (on land their power does not rule) fight on without ships.
    return std::all_of(fUnits.begin(), fUnits.end(),
                       [this](const TMilitaryUnit* u) { return Ruler(u->fLocation) == fOwner; });
}

bool TInvadeMission::Matches(int kind, int province, int zone) const
{
    // The zone is compared by the beachhead, so an invasion without one matches nothing.
    return kind == kMissionTypeInvade && province == fTargetProvince && fBeachhead &&
           fBeachhead->Matches(kMissionTypeInvade, fTargetProvince, zone);
}

TNavyMission* TInvadeMission::AsNavyMission()
{
    return fBeachhead;
}

float TInvadeMission::GetRequirementTotal() const
{
    return TArmyMission::GetRequirementTotal() + (fBeachhead ? fBeachhead->GetRequirementTotal() : 0.0f);
}

int TInvadeMission::AddForceNeeds(ForceNeeds& needs, bool onlyDeficits)
{
    const int army = TArmyMission::AddForceNeeds(needs, onlyDeficits);
    return army + (fBeachhead ? fBeachhead->AddForceNeeds(needs, onlyDeficits) : 0);
}

float TInvadeMission::MarginalShipValue(const TShip& ship) const
{
    if (fSuspended || !fBeachhead) return 0;
    return fBeachhead->MarginalShipValue(ship);
}

void TInvadeMission::AddShip(TShip* ship, bool runNow)
{
    if (fBeachhead) fBeachhead->AddShip(ship, runNow);
}

void TInvadeMission::RemoveShip(TShip* ship, bool flag)
{
    if (fBeachhead) fBeachhead->RemoveShip(ship, flag);
}

void TInvadeMission::ForgetTaskForce(TTaskForce* taskForce)
{
    if (fBeachhead) fBeachhead->ForgetTaskForce(taskForce);
}

void TInvadeMission::SetSuspended(bool flag)
{
    TMission::SetSuspended(flag);
    if (fBeachhead) fBeachhead->SetSuspended(flag);
}

bool TInvadeMission::ReleaseForces()
{
    if (WaitsForShips()) {
        // No ship to carry them: every unit goes back, garrisons too.
        while (!fUnits.empty()) RemoveUnit(fUnits.back(), false);
        return true;
    }
    // The beachhead is asked first: if it keeps its ships, the troops stay with them and the two
    // halves are not split.
    if (fBeachhead && !fBeachhead->ReleaseForces()) return false;
    ReleaseMobileUnits();
    return true;
}

// Takes the larger of two arms costs: that of the units held and that of the units which would be
// bought to fill the shortfall. With 12 held and 20 to buy the answer is 20, not 32.
int TInvadeMission::GetTransportNeed() const
{
    int carried = 0;
    for (const TMilitaryUnit* u : fUnits) carried += u->GetArmsCost();
    ForceNeeds needs{};
    const ArmyVector present = PresentStrength();
    // Surpluses stay negative here, so the choice of purchases sees the full balance of each
    // requirement.
    for (int k = 0; k < 5; ++k) needs[size_t(k)] = int32_t(std::trunc(fRequirements[size_t(k)] - present[size_t(k)]));
    // The prices stay as they are through the estimate: the table of what can be bought is made once. The
    // estimate is asked for again and again with the same shortfall and prices (each ship handed to the
    // beachhead): the last answers are kept, keyed by all they depend on.
    struct Estimate {
        ArmyBuildTable fTable;
        ForceNeeds fNeeds{};
        int fBought = 0;
    };
    static std::array<Estimate, 8> sEstimates{};
    static size_t sNextEstimate = 0;
    // While nothing moves (a TProvinceStrengthScope: no purchase, trade or discovery either) each power's
    // table is made once.
    static std::array<ArmyBuildTable, kNumGreatPowers> sTables{};
    static std::array<uint64_t, kNumGreatPowers> sTableScopes{};
    const uint64_t scope = ProvinceStrengthScopeNumber();
    ArmyBuildTable made;
    const bool keep = scope != 0 && fOwner >= 0 && fOwner < kNumGreatPowers;
    // A table is kept only inside a scope and for an owner that has a slot; otherwise it is made
    // for this call alone.
    if (!keep) {
        MakeArmyBuildTable(fOwner, made);
    } else if (sTableScopes[size_t(fOwner)] != scope) {
        MakeArmyBuildTable(fOwner, sTables[size_t(fOwner)]);
        sTableScopes[size_t(fOwner)] = scope;
    }
    const ArmyBuildTable& table = keep ? sTables[size_t(fOwner)] : made;
    // Tables are compared by content, not by owner or scope, so an answer stays usable after the
    // table is made again with the same entries.
    auto sameTable = [&table](const ArmyBuildTable& t) {
        if (t.fCount != table.fCount) return false;
        for (int i = 0; i < t.fCount; ++i) {
            const ArmyBuildTable::Entry& a = t.fEntries[size_t(i)];
            const ArmyBuildTable::Entry& b = table.fEntries[size_t(i)];
            if (a.fKind != b.fKind || a.fCost != b.fCost || a.fPercent != b.fPercent) return false;
        }
        return true;
    };
    // An entry with an empty table may never have been filled, so it is passed over and the
    // estimate is worked out again.
    for (const Estimate& e : sEstimates)
        if (e.fTable.fCount > 0 && e.fNeeds == needs && sameTable(e.fTable)) return std::max(carried, e.fBought);
    // The eight entries are reused in turn, so a new estimate replaces the one stored longest ago.
    // Its key is stored before the purchases below, so it names the shortfall that was asked
    // about.
    Estimate& fresh = sEstimates[sNextEstimate];
    sNextEstimate = (sNextEstimate + 1) % sEstimates.size();
    fresh.fTable = table;
    fresh.fNeeds = needs;
    int bought = 0;
    BuildChoice choice;
    for (int i = 0; i < kMaxUnitsChosen && ChooseArmyUnitToBuild(table, needs, choice); ++i)
        bought += GetKindArmsCost(choice.fKind);
    fresh.fBought = bought;
    return std::max(carried, bought);
}

void TInvadeMission::ResolveReadForces()
{
    TArmyMission::ResolveReadForces();
    if (fBeachhead) fBeachhead->ResolveReadForces();
}

void TInvadeMission::Free()
{
    if (fBeachhead) {
        // The pointer is cleared before the beachhead is freed, so a call that comes back to this
        // invasion meanwhile finds none and does nothing with it.
        TBeachheadMission* beachhead = fBeachhead;
        fBeachhead = nullptr;
        TObject::Free(beachhead);
    }
    TAttackProvinceMission::Free();
}

void TInvadeMission::Write(TStream& s) const
{
    TAttackProvinceMission::Write(s);
    if (fBeachhead) {
        fBeachhead->Write(s);
    } else {
        // An invasion always has its naval half; an empty one keeps the record readable.
        TBeachheadMission empty;
        empty.fOwner = fOwner;
        empty.Write(s);
    }
}

void TInvadeMission::Read(TStream& s)
{
    TAttackProvinceMission::Read(s);
    if (s.Failed() || fLegacy.fPresent) return;
    // The beachhead's record follows the attack's own fields, so an object must exist to read it.
    // The zone is -1 until then, and the link back to this invasion is already set.
    MakeBeachhead(-1);
    fBeachhead->Read(s);
}
