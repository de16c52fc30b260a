// The advisers' warnings at the end of a turn.
#include "screens/shell/AdviserWarnings.h"

#include <string>

#include "framework/UViewMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/turn/TSimMgr.h"

namespace {

// Message kinds: the heading of the adviser's box.
constexpr int32_t kKindWarning = 3;
constexpr int32_t kKindAdvice = 5;
// Advisers: their picture and name in the box.
constexpr int32_t kForeignAdviser = 0;
constexpr int32_t kMilitaryAdviser = 1;
constexpr int32_t kDomesticAdviser = 2;

// Per-turn notice flags: the screens the player has visited this turn.
constexpr uint32_t kVisitedDiplomacy = 0x1;
constexpr uint32_t kVisitedIndustry = 0x10;
constexpr uint32_t kVisitedTransport = 0x1000;

int32_t sLastWarningTurn = 0;

void ShowAdvice(int32_t kind, int32_t title, int32_t text, int32_t adviser)
{
    std::string heading, body;
    gSimMgr->GetListString(kListAdviserTexts, title, heading);
    gSimMgr->GetListString(kListAdviserTexts, text, body);
    if (gViewMgr) gViewMgr->ShowMessageOfKind(kind, heading, body, MessagePictureSpec{}, adviser, false);
}

bool HasHungryWorkers(TGreatPower& power)
{
    if (!power.fCity || !power.fCity->fPopulation) return false;
    int32_t idled = 0, starving = 0;
    power.fCity->fPopulation->PreviewFood(idled, starving);
    return starving != 0;
}

} // namespace

void ResetTurnWarnings()
{
    sLastWarningTurn = 0;
}

bool ShowTurnWarnings()
{
    if (!gSimMgr || gSimMgr->fOptions[kOptionHints] == 0 || IsAutoPlayRunning()) return false;
    const int32_t turn = gSimMgr->GetTurn();
    if (turn == sLastWarningTurn || turn == 1) return false;
    const int16_t local = gSimMgr->GetCurrentPower();
    TGreatPower* power = local >= 0 && local < kNumGreatPowers ? gGreatPowers[local] : nullptr;
    if (!power) return false;

    bool shown = false;
    auto warn = [&](int32_t kind, int32_t title, int32_t adviser) {
        ShowAdvice(kind, title, title + 1, adviser);
        shown = true;
    };
    if (power->CheckThreat(0)) warn(kKindWarning, 40, kMilitaryAdviser);
    if (power->CheckThreat(1)) warn(kKindWarning, 42, kMilitaryAdviser);
    const bool threatened = shown;
    if (!threatened) {
        if (!gSimMgr->IsTurnFlagSet(kVisitedDiplomacy))
            if (const int reminder = power->GetEconomyAdvice(); reminder != 0)
                warn(kKindAdvice, reminder - 1, kForeignAdviser);
        if (!gSimMgr->IsTurnFlagSet(kVisitedIndustry) && power->CanRaiseProduction())
            warn(kKindAdvice, 70, kDomesticAdviser);
        if (!gSimMgr->IsTurnFlagSet(kVisitedTransport) && power->IsTransportIdle())
            warn(kKindAdvice, 34, kDomesticAdviser);
        if (HasHungryWorkers(*power)) warn(kKindAdvice, 32, kDomesticAdviser);
    }
    sLastWarningTurn = turn;
    return shown;
}
