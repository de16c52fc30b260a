// The --battle developer switch: see DeveloperBattle.h.
#include "app/DeveloperBattle.h"

#include <array>
#include <vector>

#include "military/UArmyMgr.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int kOptionBattlesOnScreen = 0;
// The army the person leads when the border holds too few units: foot, horse and guns of the first era,
// so the field shows each kind of sprite.
constexpr std::array<int, 3> kRaisedAttackers = {2, 4, 7}; // Regulars, Hussars, Field Artillery
constexpr std::array<int, 2> kRaisedDefenders = {0, 2};    // Militia, Regulars

enum class Stage { kOff, kOpening, kFirstTurn, kMilitary };

Stage sStage = Stage::kOff;
DeveloperBattlePlan sPlan;

bool Active(int country)
{
    return gSimMgr && country >= 0 && country < kNumCountries && gCountries[country] &&
           gSimMgr->IsCountryActive(country);
}

// Units of the owner in the province that can be ordered to march (garrison and commander classes stay).
std::vector<TMilitaryUnit*> MarchingUnits(int province, int owner)
{
    std::vector<TMilitaryUnit*> units;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) {
        const int unitClass = unit->GetUnitClass();
        if (unit->fOwner == owner && unitClass >= 1 && unitClass <= 7) units.push_back(unit);
    }
    return units;
}

int DefendersIn(int province)
{
    return int(gMapMgr->ListProvinceUnits(province).size());
}

// The first great power with a province that borders a province of another country; 0 when none does.
int PowerWithBorder()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return 0;
    for (int power = 0; power < kNumGreatPowers; ++power)
        for (int p = 0; p < kNumProvinces; ++p) {
            if (gMapMgr->GetProvinceRuler(p) != power) continue;
            const ProvinceRec* record = gMapMgr->GetProvince(p);
            for (int i = 0; record && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i) {
                const int n = record->fNeighbours[size_t(i)];
                const int ruler = IsValidProvince(n) ? gMapMgr->GetProvinceRuler(n) : -1;
                if (ruler >= 0 && ruler != power) return power;
            }
        }
    return 0;
}

// The person's border province and the neighbour to attack: a great power's province with defenders is
// preferred, then any defended province, then any province of another country in play.
bool ChooseFront(int power, DeveloperBattlePlan& plan)
{
    int best = -1;
    for (int p = 0; p < kNumProvinces; ++p) {
        if (gMapMgr->GetProvinceRuler(p) != power) continue;
        const ProvinceRec* record = gMapMgr->GetProvince(p);
        for (int i = 0; record && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i) {
            const int n = record->fNeighbours[size_t(i)];
            if (!IsValidProvince(n)) continue;
            const int ruler = gMapMgr->GetProvinceRuler(n);
            if (ruler == power || !Active(ruler)) continue;
            const int score = (ruler < kNumGreatPowers ? 2 : 0) + (DefendersIn(n) > 0 ? 1 : 0);
            if (score > best) {
                best = score;
                plan.fEnemy = ruler;
                plan.fFromProvince = p;
                plan.fTargetProvince = n;
            }
        }
    }
    return best >= 0;
}

void DeclareTheWar()
{
    if (!gMapMgr || !gDiplomacyMgr || !ChooseFront(sPlan.fPower, sPlan)) {
        sStage = Stage::kOff;
        return;
    }
    // Declared before the first turn starts, the war counts in that turn's combat.
    gDiplomacyMgr->SetTreatyStateFully(sPlan.fPower, sPlan.fEnemy, kTreatyWar);
}

void MarchOnTheEnemy()
{
    if (!gMapMgr || !Active(sPlan.fPower) || !Active(sPlan.fEnemy)) return;
    std::vector<TMilitaryUnit*> army = MarchingUnits(sPlan.fFromProvince, sPlan.fPower);
    for (size_t i = army.size(); i < kRaisedAttackers.size(); ++i) {
        auto* unit = new TMilitaryUnit;
        unit->Init(kRaisedAttackers[i], sPlan.fFromProvince, gCountries[sPlan.fPower], 0);
        army.push_back(unit);
    }
    if (DefendersIn(sPlan.fTargetProvince) == 0)
        for (const int kind : kRaisedDefenders) {
            auto* unit = new TMilitaryUnit;
            unit->Init(kind, sPlan.fTargetProvince, gCountries[sPlan.fEnemy], 0);
        }
    for (TMilitaryUnit* unit : army) unit->SetOrder(kOrderMove, sPlan.fTargetProvince);
    // Raised units are named as every new unit is: the battle's report lists them by name.
    for (const int country : {sPlan.fPower, sPlan.fEnemy})
        if (TCountry* owner = gCountries[size_t(country)]) owner->NameNewUnits();
}

} // namespace

bool StartDeveloperBattle(const std::string& seedText, std::string* error)
{
    TSimMgr* sim = gSimMgr;
    if (!sim || sim->fPhase != kPhInitializeGame) {
        if (error) *error = "--battle starts a new game: no saved game may be opened with it";
        return false;
    }
    // What the random-map set-up does on a fresh start, without its screen.
    sim->CreateWorldManagers(true);
    FixSeedClockForSeedText(seedText);
    if (!sim->CreateRandomWorld(true, seedText, false)) {
        if (error) *error = "no world could be made from the seed text \"" + seedText + "\"";
        return false;
    }
    sPlan = DeveloperBattlePlan{};
    sPlan.fPower = PowerWithBorder();
    sim->SetDifficulty(1); // no start-site choice, no briefings over the field
    sim->fOptions[kOptionBattlesOnScreen] = 1;
    sim->SetCurrentPower(int16_t(sPlan.fPower));
    for (int16_t& kind : sim->fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim->fStartBlock.fPlayerKind[size_t(sPlan.fPower)] = kPlayerPerson;
    gSkipOpeningMovie = 1;
    // The opening's first step, posted by the start-up, makes the countries.
    sim->fPhase = kPhCitySiteSelection;
    sStage = Stage::kOpening;
    return true;
}

void DeveloperBattleAfterStep(int32_t phaseRun)
{
    if (sStage == Stage::kOff || !gSimMgr) return;
    switch (sStage) {
    case Stage::kOpening:
        if (phaseRun != kPhKickOff) return;
        DeclareTheWar();
        if (sStage != Stage::kOff) sStage = Stage::kFirstTurn;
        return;
    case Stage::kFirstTurn:
        if (phaseRun != kPhStartTurn) return;
        // The step just run has posted the next one: it runs the military phase.
        gSimMgr->fPhase = kPhEverybodyDoMilitary;
        sStage = Stage::kMilitary;
        return;
    case Stage::kMilitary:
        if (phaseRun != kPhEverybodyDoMilitary) return;
        MarchOnTheEnemy();
        sStage = Stage::kOff;
        return;
    case Stage::kOff:
        return;
    }
}

bool DeveloperBattleArmed()
{
    return sStage != Stage::kOff;
}

const DeveloperBattlePlan& DeveloperBattlePlanNow()
{
    return sPlan;
}

void ResetDeveloperBattle()
{
    sStage = Stage::kOff;
    sPlan = DeveloperBattlePlan{};
}
