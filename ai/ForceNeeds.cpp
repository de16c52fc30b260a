// The computer power's force needs, the choice of the missions that may act, the handing out of its
// ships and units, its purchases, and the prices the purchases rest on.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "ai/ArmyMissions.h"
#include "ai/DefenseMinister.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/NavyMissions.h"
#include "ai/ForeignMinister.h"
#include "ai/RunFacts.h"
#include "ai/StrengthEvaluation.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

int32_t TAutoGreatPower::sArmyPurchases = 0;
int32_t TAutoGreatPower::sShipPurchases = 0;
int16_t TAutoGreatPower::sFirstPurchaseTurn = -1;

namespace {

constexpr int kArmyBit = 1;
constexpr int kMaxPurchaseRounds = 99;
constexpr float kActingMargin = 1.1f;

// Labour prices shared by every power: untrained, trained, expert, and the turn they belong to.
struct LabourPrices {
    std::array<float, 3> fPrice{};
    int fTurn = -1;
};
LabourPrices sLabour;

float Price(int commodity)
{
    return gTradeMgr ? float(gTradeMgr->GetPrice(commodity)) : 0.0f;
}

// Value per requirement; a mission without requirements has none.
float RatioOf(const TMission& m)
{
    const float total = m.GetRequirementTotal();
    return total > 0 ? m.fValue / total : 0.0f;
}

int ForceMask(const TMission& m)
{
    return m.fForceGroups == kForceGroupsUnset ? 0 : m.fForceGroups & 3;
}

// (1 - g) x v when under-covered, else (1 - g) / v (0 for a mission without value).
float Urgency(const TMission& m)
{
    const float open = 1.0f - m.GetCoverage();
    if (open >= 0) return open * m.fValue;
    return m.fValue != 0 ? open / m.fValue : 0.0f;
}

// A candidate for a hand-out and its urgency, kept until the mission takes a force.
struct UrgentMission {
    TMission* fMission = nullptr;
    float fUrgency = 0;
};

// The pick among the candidates, in list order, by urgency and priority.
UrgentMission* Neediest(std::vector<UrgentMission>& candidates)
{
    UrgentMission* pick = nullptr;
    for (UrgentMission& c : candidates) {
        if (!pick) {
            pick = &c;
            continue;
        }
        const float uc = c.fUrgency;
        const float up = pick->fUrgency;
        if (uc > 0 && c.fMission->fPriority < pick->fMission->fPriority) pick = &c;
        else if ((up <= 0 || pick->fMission->fPriority >= c.fMission->fPriority) && uc > up) pick = &c;
    }
    return pick;
}

// Need entries as weights summing to 1; a total of 0 leaves every weight at 0.
std::array<float, 9> Weights(const ForceNeeds& needs, float total)
{
    std::array<float, 9> w{};
    if (total == 0) return w;
    for (size_t i = 0; i < w.size(); ++i) w[i] = float(needs[i]) / total;
    return w;
}

} // namespace

void ResetComputerPlayerCaches()
{
    sLabour = LabourPrices{};
    ResetRunFacts();
    TAutoGreatPower::sArmyPurchases = 0;
    TAutoGreatPower::sShipPurchases = 0;
    TAutoGreatPower::sFirstPurchaseTurn = -1;
    ResetForeignMinisterCounters();
}

float GetShipClassCost(int shipClass)
{
    float cost = 0;
    for (int i = 0; i < int(TShipOrder::kShipMaterials.size()); ++i)
        cost += Price(TShipOrder::kShipMaterials[size_t(i)]) * float(TShipOrder::GetNeed(int16_t(shipClass), i));
    return cost;
}

float TAutoGreatPower::GetLabourCost(int workerType)
{
    const int turn = gSimMgr ? gSimMgr->fTurn : 0;
    if (sLabour.fTurn != turn) {
        const float untrained = Price(kClothing) + Price(kFurniture) + Price(kCannedFood);
        sLabour.fPrice = {untrained, untrained + Price(kPaper) + 100, untrained + 3 * Price(kPaper) + 1100};
        sLabour.fTurn = turn;
    }
    if (workerType == 1) return sLabour.fPrice[0];
    if (workerType == 2) return sLabour.fPrice[1];
    return sLabour.fPrice[2];
}

float TAutoGreatPower::GetUnitKindCost(int kind, bool withoutLabour) const
{
    if (kind < 0 || kind >= kNumUnitKinds) return 0;
    const int16_t* row = kUnitOrderCosts[kind];
    float cost = float(row[kCostMoney]);
    const int goods[2][2] = {{row[kCostFirstCommodity], row[kCostFirstAmount]},
                             {row[kCostSecondCommodity], row[kCostSecondAmount]}};
    for (const auto& good : goods) {
        if (good[0] < 0) continue;
        if (good[0] == kHorses && fSupply[size_t(kHorses)] >= good[1]) continue; // own horses cost nothing
        cost += Price(good[0]) * float(good[1]);
    }
    if (!withoutLabour) cost += GetLabourCost(row[kCostLabour]);
    return cost;
}

void TAutoGreatPower::ComputeForceNeeds()
{
    if (!gMapMgr) return;
    const size_t u = size_t(fID);
    int provinces = 0, exposed = 0;
    auto count = [&](const TCountry& c) {
        for (int32_t p : c.fProvinces) {
            ++provinces;
            if (IsProvinceExposed(p)) ++exposed;
        }
    };
    count(*this);
    for (int m = kNumGreatPowers; m < kNumCountries; ++m)
        if (gCountries[m] && gCountries[m]->IsInEmpireOf(fID)) count(*gCountries[m]);
    int reserves = 0;
    for (const TMission* m : fMissions)
        if (m->IsShipReserve()) ++reserves;

    const NationalStrengths& n = gNationalStrengths;
    const float garrison = n.fTotalArmy[u] - n.fMobileArmy[u];
    // A power without provinces has no garrison to divide.
    fGarrisonFigure = provinces > 0 ? garrison / float(provinces) : 0.0f;

    float minG = -1, maxS = 0, maxT = 0, maxN = 0;
    for (int i = 0; i < kNumGreatPowers; ++i) {
        if (i == fID || !gGreatPowers[i] || !IsCountryInPlay(i)) continue;
        const size_t k = size_t(i);
        if (minG == -1 || n.fTotalArmy[k] < minG) minG = n.fTotalArmy[k];
        float s = gMapMgr->DoCountriesBorder(i, fID) ? n.fMobileArmy2[k] : n.fDeployableArmy[k];
        maxS = std::max(maxS, s);
        float navy = n.fNavy2[k];
        if (gDiplomacyMgr && gDiplomacyMgr->GetRelation(fID, i) >= 100 && fDefenceMinister) {
            s *= fDefenceMinister->GetAllyThreatFactor(true);
            navy *= fDefenceMinister->GetAllyThreatFactor(false);
        }
        maxT = std::max(maxT, s);
        maxN = std::max(maxN, navy);
    }
    const float own = n.fMobileArmy[u] + fGarrisonFigure;
    const float r = own > 0 ? std::min(1.0f, maxS / own) : 1.0f;
    maxT = std::max(maxT, (r + 1) * 0.5f * 1.1f * minG);
    fExposedArmyNeed = std::max(0.0f, maxT - garrison);
    if (exposed != 0) fExposedArmyNeed /= float(exposed);
    fNavyReserveNeed = reserves > 0 ? maxN / float(reserves) : maxN;
}

void TAutoGreatPower::RunMissions()
{
    RemakeLegacyMissions();
    // Garrison units in no mission and not on the march (idle or on garrison duty) join the defence of the
    // province they stand in.
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->GetUnitClass() != 0 || unit->fOrder == kOrderMove || unit->fMission) continue;
        if (TMission* defence = FindMission(fMissions, kMissionTypeDefend, unit->fLocation, -1))
            defence->AddUnit(unit, false);
    }
    // A mission's turn may change the list: the walk goes over a copy (kept between turns) and skips the
    // ones gone.
    static std::vector<TMission*> missions;
    missions.assign(fMissions.begin(), fMissions.end());
    for (TMission* mission : missions) {
        if (std::find(fMissions.begin(), fMissions.end(), mission) == fMissions.end()) continue;
        mission->ResolveReadForces();
        mission->RunTurn();
    }
}

void TAutoGreatPower::FinishMilitaryTurn()
{
    if (!fCity) return;
    {
        // From the missions' turn to the last hand-out no unit or ship moves, no task force is formed and
        // no war begins: each province's threat and exposure, which every defence mission asks for in its
        // turn and again when it takes a unit, are worked out once.
        const TProvinceStrengthScope sameProvinces;
        RunMissions();
        ReplaceFinishedMissions();
        SelectActiveMissions();
        AssignForces();
    }
    NoteMilitaryFacts(*this);
    CheckStaffing();
    BuyUnits();
}

void TAutoGreatPower::CheckStaffing() const
{
    ++RunFacts().fMissionsStaffed;
    auto defences = [&](int province) {
        return std::count_if(fMissions.begin(), fMissions.end(),
                             [province](const TMission* m) { return m->Matches(kMissionTypeDefend, province, -1); });
    };
    for (int32_t p : fProvinces)
        if (defences(p) != 1) ++RunFacts().fProvincesWithoutOneDefence;
    bool armyWanted = false, navyWanted = false;
    for (TMission* m : fMissions) {
        if (m->fSuspended) continue;
        ForceNeeds needs{};
        m->AddForceNeeds(needs, true);
        const bool wants = std::any_of(needs.begin(), needs.end(), [](int32_t n) { return n > 0; });
        if (wants && m->AsArmyMission()) armyWanted = true;
        if (wants && m->AsNavyMission()) navyWanted = true;
    }
    if (armyWanted)
        for (const TMilitaryUnit* unit : fUnits)
            if (!unit->fMission) ++RunFacts().fFreeForcesWanted;
    if (navyWanted)
        for (const TShip* s = gFirstShip; s; s = s->fNext)
            if (s->fOwner == fID && !s->fMission) ++RunFacts().fFreeForcesWanted;
}

void TAutoGreatPower::ReplaceFinishedMissions()
{
    bool replaced = true;
    while (replaced) {
        replaced = false;
        for (auto it = fMissions.begin(); it != fMissions.end(); ++it) {
            TMission* mission = *it;
            const bool givenUp = mission->IsIdle();
            TMission* next = mission->NextMission();
            if (next == mission) continue;
            fMissions.erase(it);
            ClearMissionMarks(*mission, givenUp);
            TObject::Free(mission);
            if (next) fMissions.push_back(next);
            replaced = true;
            break;
        }
    }
}

void TAutoGreatPower::SelectActiveMissions()
{
    SortMissions(fMissions);
    std::array<TMission*, 4> last{};
    for (TMission* m : fMissions) {
        const int k = ForceMask(*m);
        if (k != 0 && !m->fSuspended) last[size_t(k)] = m;
    }
    int free = 3;
    for (TMission* m : fMissions) {
        const int k = ForceMask(*m);
        if (last[size_t(k)] == m) last[size_t(k)] = nullptr;
        bool acts = k == 0 || (k & free) == k || m->fPriority == 0;
        if ((k & kArmyBit) && !m->UsesArmy()) acts = false;
        if (acts && k != 0) {
            const TMission* rival = last[size_t(k)];
            if (!rival || RatioOf(*m) >= kActingMargin * RatioOf(*rival)) free &= ~k;
            else acts = false;
        }
        m->SetSuspended(!acts);
    }
}

void TAutoGreatPower::AssignForces()
{
    for (TMission* m : fMissions) m->ReleaseForces();
    // A damaged unit rests where it stands: below full strength it joins the defence of the province it
    // stands in, as the garrison units do, and is not handed out. A unit recovers only in a turn it does not
    // march, and a damaged unit's mix of strengths, its own among the free units, suited the needs of one far
    // province after another: sent on every turn, it never recovered (one marched 47 turns at 37% strength).
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->fMission || unit->GetUnitClass() == 0 || unit->fStrength >= kNewUnitStrength) continue;
        if (TMission* defence = FindMission(fMissions, kMissionTypeDefend, unit->fLocation, -1))
            defence->AddUnit(unit, false);
    }
    // A hand-out changes only the mission that takes the force, so every other candidate's urgency is
    // kept from the round before; the candidates and their urgencies live in buffers kept between turns.
    static std::vector<UrgentMission> candidates;
    // Ships: the neediest naval mission takes the free ship that suits it best, until none is left.
    candidates.clear();
    for (TMission* m : fMissions)
        if (m->AsNavyMission() && !m->fSuspended) candidates.push_back({m, Urgency(*m)});
    // The power's free ships in list order, gathered once (the world's ship list is long); a hand-out
    // takes its ship off the list.
    static std::vector<TShip*> freeShips;
    freeShips.clear();
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == fID && !s->fMission) freeShips.push_back(s);
    for (;;) {
        UrgentMission* pick = Neediest(candidates);
        if (!pick) break;
        TMission* mission = pick->fMission;
        ForceNeeds needs{};
        const int total = mission->AddForceNeeds(needs, false);
        const std::array<float, 9> weights = Weights(needs, float(total));
        size_t best = freeShips.size();
        float bestValue = 0;
        for (size_t i = 0; i < freeShips.size(); ++i) {
            if (freeShips[i]->fMission) continue;
            const float value = mission->ShipSuitability(*freeShips[i], weights.data());
            if (best == freeShips.size() || value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        if (best == freeShips.size()) break;
        TShip* ship = freeShips[best];
        freeShips.erase(freeShips.begin() + std::ptrdiff_t(best));
        mission->AddShip(ship, true);
        if (!ship->fMission) break; // the mission would not take it: nothing more to hand out
        pick->fUrgency = Urgency(*mission);
    }
    // An invasion with no ship to carry it would hold its troops at home for as long as it lasts: it gives
    // them back and is set aside (it ends at the turn's end, its target resting for a while).
    for (TMission* m : fMissions)
        if (!m->fSuspended && m->WaitsForShips()) {
            m->SetSuspended(true);
            m->ReleaseForces();
        }
    // Units, the same way; an army mission with open needs may take the place of one that needs no army.
    // While they are handed out no unit moves and no war begins: each province's threat and exposure,
    // which the defence missions' requirements ask for after each hand-out, are worked out once.
    const TProvinceStrengthScope sameProvinces;
    candidates.clear();
    for (TMission* m : fMissions)
        if (m->AsArmyMission() && !m->fSuspended) candidates.push_back({m, Urgency(*m)});
    // A suitability looks only at the unit's kind, strength, experience in hundreds and whether it stands
    // in the mission's province; of units alike in all four the first is taken on a tie, so only the first
    // of each such group is weighed. The free units, in list order, each with the number of its group of
    // kind, strength and experience, are gathered once; a hand-out takes its unit off the list. The
    // buffers are kept between turns.
    struct FreeUnit {
        TMilitaryUnit* fUnit = nullptr;
        int32_t fGroup = 0;
    };
    static std::vector<FreeUnit> freeUnits;
    static std::vector<uint64_t> groups;
    freeUnits.clear();
    groups.clear();
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->fMission) continue;
        const uint64_t alike = uint64_t(uint16_t(unit->fKind)) | uint64_t(uint16_t(unit->fStrength)) << 16 |
                               uint64_t(uint16_t(unit->fExperience / 100)) << 32;
        const auto group = int32_t(std::find(groups.begin(), groups.end(), alike) - groups.begin());
        if (size_t(group) == groups.size()) groups.push_back(alike);
        freeUnits.push_back({unit, group});
    }
    // The hand-out in which each group, at home (even entries) and away (odd), was last weighed.
    static std::vector<uint32_t> weighedIn;
    weighedIn.assign(2 * groups.size(), 0);
    uint32_t handOut = 0;
    for (;;) {
        UrgentMission* pick = Neediest(candidates);
        if (!pick) break;
        const TMission* first = nullptr;
        for (const UrgentMission& c : candidates)
            if (c.fUrgency > 0 && (ForceMask(*c.fMission) & kArmyBit)) {
                first = c.fMission;
                break;
            }
        if (first && pick->fMission->fPriority >= first->fPriority && !(ForceMask(*pick->fMission) & kArmyBit) &&
            RatioOf(*pick->fMission) < RatioOf(*first))
            pick = &*std::find_if(candidates.begin(), candidates.end(),
                                  [first](const UrgentMission& c) { return c.fMission == first; });
        TMission* mission = pick->fMission;
        ForceNeeds needs{};
        mission->AddForceNeeds(needs, false);
        float total = 0;
        for (int32_t& n : needs) {
            n = std::max(0, n);
            total += float(n);
        }
        if (total == 0) total = 1;
        const std::array<float, 9> weights = Weights(needs, total);
        const TArmyMission* army = mission->AsArmyMission();
        const int home = army ? army->fProvince : -1;
        ++handOut;
        size_t best = freeUnits.size();
        float bestValue = 0;
        for (size_t i = 0; i < freeUnits.size(); ++i) {
            TMilitaryUnit* unit = freeUnits[i].fUnit;
            if (unit->fMission) continue;
            uint32_t& weighed = weighedIn[2 * size_t(freeUnits[i].fGroup) + (unit->IsAwayFrom(home) ? 1 : 0)];
            if (weighed == handOut) continue;
            weighed = handOut;
            const float value = mission->UnitSuitability(*unit, weights.data());
            if (best == freeUnits.size() || value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        if (best == freeUnits.size()) break;
        TMilitaryUnit* unit = freeUnits[best].fUnit;
        freeUnits.erase(freeUnits.begin() + std::ptrdiff_t(best));
        mission->AddUnit(unit, true);
        if (!unit->fMission) break; // the mission would not take it: nothing more to hand out
        pick->fUrgency = Urgency(*mission);
    }
}

void TAutoGreatPower::BuyUnits()
{
    if (!fCity) return;
    std::array<const TMilitaryUnit*, 30> upgradable{};
    for (const TMilitaryUnit* unit : fUnits) {
        if (!unit->CanUpgrade() || unit->fKind < 0 || unit->fKind >= 30) continue;
        const TMilitaryUnit*& kept = upgradable[size_t(unit->fKind)];
        if (!kept || unit->fExperience / 100 > kept->fExperience / 100) kept = unit;
    }
    ForceNeeds needs{};
    for (TMission* m : fMissions)
        if (!m->fSuspended) m->AddForceNeeds(needs, true);
    TPlanningInteriorMinister* interior = Interior();
    const int scale = interior ? interior->GetIndustryScale() : 0;
    const int armyLimit = scale + 2;
    const int shipLimit = scale / 2 + 1;
    int armies = 0, ships = 0;
    if (interior) interior->MarkPurchasesWaiting();
    // Ordering changes no price, technology, unit or shipyard: what can be bought is gathered once.
    TPurchaseMenu menu(fID, &upgradable);
    for (int round = 0; round < kMaxPurchaseRounds; ++round) {
        BuildChoice choice;
        if (!menu.Choose(needs, choice)) break;
        if (choice.fIsShip) {
            if (ships++ < shipLimit && interior) {
                // One still waiting from an earlier turn is not put on the list again, yet counts as ordered.
                interior->OrderShip(choice.fKind);
                ++RunFacts().fShipsOrdered;
                if (!interior->CanBuildShipClass(choice.fKind) && AnyShipClassBuildable(fID))
                    ++RunFacts().fShipsOrderedUnbuildable;
                ++sShipPurchases;
                CountPurchase();
                if (sFirstPurchaseTurn < 0 && gSimMgr) sFirstPurchaseTurn = gSimMgr->fTurn;
            }
            for (int k = 0; k < 4; ++k) needs[size_t(kNavyNeedBase + k)] -= GetShipClassRating(k, choice.fKind);
        } else {
            if (armies++ < armyLimit && interior) {
                interior->OrderUnit(choice.fKind);
                ++sArmyPurchases;
                CountPurchase();
                if (sFirstPurchaseTurn < 0 && gSimMgr) sFirstPurchaseTurn = gSimMgr->fTurn;
            }
            for (int k = 0; k < 5; ++k) needs[size_t(k)] -= GetKindAttributePercent(choice.fKind, k);
        }
        if (armies > armyLimit && ships > shipLimit) break;
    }
}
