// The work each great power does in the city, civilian and military phases, the trade round's start,
// and the removal of a great power that has lost its last province.
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/NavyHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/ProvinceValues.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"

namespace {

constexpr int kPeace = 500;

TGreatPower* Power(int p)
{
    return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr;
}

} // namespace

void TSimMgr::DoCityPhase()
{
    for (int p = kNumGreatPowers - 1; p >= 0; --p) {
        TGreatPower* power = Power(p);
        if (!IsCountryActive(p) || !power || power->IsRemote()) continue;
        power->RunInteriorMinister();
        // A computer power's industry works off its production tasks once a turn, after its interior
        // minister had its say and before the production turn commits the orders.
        if (!power->fHuman && !power->IsNetworkProxy() && power->fCity && power->fCity->fTasks)
            power->fCity->fTasks->RunTasks();
        power->MakeIndustryReport();
        power->GrantNoticeRewards();
        power->RunIndustryTurn();
        power->ComputeMerchantCapacity();
    }
}

void TSimMgr::DoCiviliansPhase()
{
    // The civilian units' own turn is the civilian manager's; each power then orders its civilians.
    if (gCivMgr) gCivMgr->SettleLandSales();
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (IsCountryActive(p)) Power(p)->RunCivilianTurn();
}

void TSimMgr::DoMilitaryPhase()
{
    // A network client's values come from the host.
    if (fNetworkRole != 2 && gMapMgr) ComputeProvinceValues(*gMapMgr);
    for (int c = 0; c < kNumCountries; ++c)
        if (IsCountryActive(c)) gCountries[c]->ReinforceGarrisons();
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!IsCountryActive(p)) continue;
        TGreatPower* power = Power(p);
        power->PayUpkeep();
        power->PlanMilitaryObjective();
        power->RunMilitaryTurn();
    }
    // Last turn's battle reports go before the fleets move.
    if (gArmyHooks.fClearBattleReports) gArmyHooks.fClearBattleReports();
    // The fleets move and fight (a network client has the host's results).
    if (fNetworkRole != 2 && gNavyHooks.fMilitaryPhase) gNavyHooks.fMilitaryPhase();
}

void TSimMgr::DoTradeRound()
{
    if (gTurnEngineHooks.fShowScreen) gTurnEngineHooks.fShowScreen(kScreenTradeRound, fCurrentPower);
    // The desk learns that the round begins.
    if (gTurnEngineHooks.fForwardToMainView) gTurnEngineHooks.fForwardToMainView(-1, 0, 0, 0, 22);
    for (int p = kNumGreatPowers - 1; p >= 0; --p)
        if (TGreatPower* power = Power(p)) power->ClearCommodityOffers();
    if (!gTradeMgr) {
        PostStep();
        return;
    }
    // The orders are placed and tallied and every price moves before the first deal, so every deal of
    // the round is made at the new prices.
    TTradeMgr& market = *gTradeMgr;
    market.ResetRound();
    market.BeginRound();
    market.MinorsOffer();
    market.TallyGreatPowers();
    market.UpdateAllPrices();
    market.CollectBids();
    if (fNetworkRole == 1 && gSendTradeManagerState) gSendTradeManagerState();
    // The deals run one by one; the round's end posts the next step.
    market.StartDeals();
}

void TSimMgr::EliminateGreatPower(int16_t power)
{
    if (power < 0 || power >= kNumGreatPowers) return;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != power && IsCountryActive(p)) Power(p)->ResetTradePolicyToward(power, kPeace);
    if (gCountries[power]) gCountries[power]->Free();
    gCountries[power] = nullptr;
    gGreatPowers[power] = nullptr;
    fActiveCountries[size_t(power)] = 0;
    DecrementGreatPowerCount();
    if (gDiplomacyMgr) gDiplomacyMgr->ResetRelationsOf(power);
}
