// The --council developer switch: see DeveloperCouncil.h.
#include "app/DeveloperCouncil.h"

#include <algorithm>

#include "app/DeveloperBattle.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int kCouncilDecade = 1;     // the first decade whose first turn the council may meet in
constexpr int kRaisedKind = 7;        // Field Artillery, the first era's most valued unit
constexpr int kMostUnitsRaised = 400; // a bound on the raising, whatever the others' armies hold
constexpr int kHighestRelation = 255;

enum class Stage { kOff, kOpening, kFirstTurn, kMilitary, kDealBook };

Stage sStage = Stage::kOff;
DeveloperCouncilPlan sPlan;

bool Active(int country)
{
    return gSimMgr && country >= 0 && country < kNumCountries && gCountries[country] &&
           gSimMgr->IsCountryActive(country);
}

// The council meets in the first turn of a decade whose entry in the decade table is not 0. The first turn
// is made the second decade's first, and that decade's vote the final one, which always elects a candidate.
void SetTheDecade()
{
    gSimMgr->fTurn = int16_t(kCouncilDecade * kTurnsPerDecade - 1); // the turn's start counts one on
    gSimMgr->fDecadeVotes[size_t(kCouncilDecade)] = uint8_t(kCouncilFinal);
}

// The vote goes by the standings: a province of a nation votes by that nation's relations with the candidates
// and their diplomatic standing, a great power's province by the candidates' military and industrial
// standing (no order has produced anything in the first turn, so that part is alike for all). With every
// country's relation with the person at its highest and the person's army the strongest, every province but
// the other candidate's own votes for the person.
void RaiseThePersonsStanding()
{
    const int power = sPlan.fPower;
    TGreatPower* person = Active(power) ? gGreatPowers[size_t(power)] : nullptr;
    if (!person || !gDiplomacyMgr || !gMapMgr || !gMapMgr->IsAllocated()) {
        sStage = Stage::kOff;
        return;
    }
    for (int c = 0; c < kNumCountries; ++c)
        if (c != power && gCountries[c]) gDiplomacyMgr->SetRelation(power, c, kHighestRelation);
    int strongest = 0;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != power && Active(p) && gGreatPowers[p])
            strongest = std::max(strongest, gGreatPowers[p]->GetMilitaryValue());
    const TileRec* capital = gMapMgr->GetTile(gCountries[size_t(power)]->fCapitalTile);
    const int province = capital ? capital->fProvince : -1;
    if (!IsValidProvince(province)) return;
    // Half again the strongest other army, so the margin shows in the standings too.
    const int wanted = strongest + strongest / 2 + 1;
    while (person->GetMilitaryValue() < wanted && sPlan.fUnitsRaised < kMostUnitsRaised) {
        auto* unit = new TMilitaryUnit;
        unit->Init(kRaisedKind, province, gCountries[size_t(power)], 0);
        ++sPlan.fUnitsRaised;
    }
    person->NameNewUnits();
}

} // namespace

bool StartDeveloperCouncil(const std::string& seedText, std::string* error)
{
    const int power = StartDeveloperGame(seedText, "--council", error);
    if (power < 0) return false;
    sPlan = DeveloperCouncilPlan{};
    sPlan.fPower = power;
    sStage = Stage::kOpening;
    return true;
}

void DeveloperCouncilAfterStep(int32_t phaseRun)
{
    if (sStage == Stage::kOff || !gSimMgr) return;
    switch (sStage) {
    case Stage::kOpening:
        if (phaseRun != kPhKickOff) return;
        SetTheDecade();
        sStage = Stage::kFirstTurn;
        return;
    case Stage::kFirstTurn:
        if (phaseRun != kPhStartTurn) return;
        // The step just run has posted the next one: it runs the military phase.
        gSimMgr->fPhase = kPhEverybodyDoMilitary;
        sStage = Stage::kMilitary;
        return;
    case Stage::kMilitary:
        if (phaseRun != kPhEverybodyDoMilitary) return;
        // The vote is held once the combat phase is over.
        RaiseThePersonsStanding();
        if (sStage != Stage::kOff) sStage = Stage::kDealBook;
        return;
    case Stage::kDealBook:
        if (phaseRun != kPhMoneyLenders) return;
        // The posted step shows the council's count instead of the deal book.
        if (gSimMgr->fPhase == kPhDealBook) gSimMgr->fPhase = kPhCouncilVoting;
        sStage = Stage::kOff;
        return;
    case Stage::kOff:
        return;
    }
}

const DeveloperCouncilPlan& DeveloperCouncilPlanNow()
{
    return sPlan;
}

void ResetDeveloperCouncil()
{
    sStage = Stage::kOff;
    sPlan = DeveloperCouncilPlan{};
}
