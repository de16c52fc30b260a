// Great powers: the strength figures and advisor notices that the economy and diplomacy ask for,
// as small stand-ins. The strength estimates and the event notices have their own work, which
// replaces this file: until then the navy adds nothing, the power feels no threat, and a notice is
// only marked pending with its argument.
#include "world/UGreatPower.h"

#include <cstddef>

#include "world/Ministers.h"
#include "world/TDiplomacyMgr.h"
#include "world/TMilitaryUnit.h"
#include "world/WorldServices.h"

namespace {

// Military value of each unit kind 0-29.
constexpr int kUnitValue[kNumUnitKinds] = {70,  137, 135, 164, 165, 211, 193, 300, 95,  243, 230, 265, 230, 275, 323,
                                           549, 170, 450, 471, 495, 493, 1010, 715, 913, 193, 260, 360, 200, 200, 200};
// The fifth leaning: foreign-minister weights 0-6 and defence-minister weights 0-4.
constexpr float kLeaning5Foreign[7] = {0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f, 0.4f};
constexpr float kLeaning5Defence[5] = {0.9f, 0.8f, 1.1f, 0.5f, 0.9f};

} // namespace

int TGreatPower::GetFleetFigure() const { return gGetFleetFigure ? gGetFleetFigure(fID) : 0; }

int TGreatPower::GetMilitaryValue() const
{
    int value = 0;
    for (const TMilitaryUnit* unit : fUnits)
        if (unit->GetUnitClass() > 0 && unit->fKind >= 0 && unit->fKind < kNumUnitKinds)
            value += kUnitValue[unit->fKind] * (unit->fExperience / 100 + 10) / 10;
    if (gGetShipMilitaryValue) value += gGetShipMilitaryValue(fID);
    return value;
}

int TGreatPower::GetMeanRelation() const
{
    if (!gDiplomacyMgr) return 0;
    int sum = 0;
    int count = 0;
    for (int c = 0; c < kNumCountries; ++c)
        if (c != fID && gCountries[c]) {
            sum += gDiplomacyMgr->GetRelation(fID, c);
            ++count;
        }
    return count ? sum / count : 0;
}

float TGreatPower::GetLeaning5() const
{
    float leaning = 0;
    if (fForeignMinister && fForeignMinister->fPersonality >= 0 && fForeignMinister->fPersonality < 7)
        leaning += kLeaning5Foreign[fForeignMinister->fPersonality];
    if (fDefenceMinister && fDefenceMinister->fPersonality >= 0 && fDefenceMinister->fPersonality < 5)
        leaning += kLeaning5Defence[fDefenceMinister->fPersonality];
    return leaning;
}

float TGreatPower::GetThreatRatio(int) const { return 0.0f; }

bool TGreatPower::CheckThreat(int) const { return false; }

// The notice is left pending with its argument; the advisors show it in their own time.
void TGreatPower::SetAlert(int kind, int argument)
{
    if (kind < 0 || kind >= kNumNoticeKinds) return;
    fNoticeArg[size_t(kind)] = int16_t(argument);
    if (fNoticeState[size_t(kind)] == 0) fNoticeState[size_t(kind)] = 50;
}

int TGreatPower::GetNoticeState(int kind) const
{
    return kind >= 0 && kind < kNumNoticeKinds ? fNoticeState[size_t(kind)] : 0;
}
