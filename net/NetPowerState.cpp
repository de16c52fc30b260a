// The city and country states of the great powers, built from and applied to the power's industry.
#include "net/NetPowerState.h"

#include <bit>

#include "net/NetBuilders.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/ULaborPool.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"

namespace {

constexpr int kCarriedOrders = 23;

TGreatPower* PowerAt(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[size_t(p)] : nullptr; }

// The three labour pools in the order the message carries them.
template <typename Population> auto Pools(Population& pop) { return std::array{&pop.fAll, &pop.fAvailable, &pop.fIdle}; }

// Banks 2 to 6 of the per-commodity tables, in the order the great-power record carries them.
template <typename Power> auto Banks(Power& p)
{
    return std::array{&p.fSupply, &p.fTransport, &p.fReserved, &p.fTraded, &p.fTradeBid};
}

} // namespace

bool SendGreatPowerRecord(int power, int32_t code)
{
    const TGreatPower* p = PowerAt(power);
    if (!p) return false;
    NetMessage m = MakeNetMessage(kMsgGreatPowerRecord);
    m.Set(netf::kGpPower, power);
    m.Set(netf::kGpTreasury, p->fTreasury);
    m.Set(netf::kGpFigure, p->fCommittedGrants);
    const auto banks = Banks(*p);
    for (size_t b = 0; b < banks.size(); ++b)
        for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kGpBanks, (*banks[b])[c], b * kNumCountries + c);
    for (size_t minor = 0; minor < kNumMinors; ++minor)
        for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kGpTable, p->fMinorTrade[minor][c], minor * kNumCountries + c);
    m.Set(netf::kGpSales, p->fSalesTotal);
    m.Set(netf::kGpPurchases, p->fPurchasesTotal);
    m.Set(netf::kGpCreditLimit, p->fCreditLimit);
    m.Set(netf::kGpInterestRate, uint8_t(p->fInterestRate));
    m.Set(netf::kGpInterest, p->fInterestPaid);
    m.Set(netf::kGpDebtCounter, uint8_t(p->fDebtTurns));
    return SendNetMessage(m, code, false);
}

void ApplyGreatPowerRecord(const NetMessage& m, int localPower)
{
    const int p = m.Get(netf::kGpPower);
    TGreatPower* power = PowerAt(p);
    // A machine's own power is its own: its player's spending since the host last heard of it is only here.
    if (!power || p == localPower) return;
    power->fTreasury = m.Get(netf::kGpTreasury);
    power->fCommittedGrants = m.Get(netf::kGpFigure);
    const auto banks = Banks(*power);
    for (size_t b = 0; b < banks.size(); ++b)
        for (size_t c = 0; c < kNumCountries; ++c)
            (*banks[b])[c] = int16_t(m.Get(netf::kGpBanks, b * kNumCountries + c));
    for (size_t minor = 0; minor < kNumMinors; ++minor)
        for (size_t c = 0; c < kNumCountries; ++c)
            power->fMinorTrade[minor][c] = m.Get(netf::kGpTable, minor * kNumCountries + c);
    power->fSalesTotal = m.Get(netf::kGpSales);
    power->fPurchasesTotal = m.Get(netf::kGpPurchases);
    power->fCreditLimit = m.Get(netf::kGpCreditLimit);
    power->fInterestRate = int8_t(m.Get(netf::kGpInterestRate));
    power->fInterestPaid = m.Get(netf::kGpInterest);
    power->fDebtTurns = int8_t(m.Get(netf::kGpDebtCounter));
}

bool SendCityState(int power, int32_t code)
{
    const TGreatPower* p = PowerAt(power);
    if (!p || !p->fCity) return false;
    NetMessage m = MakeNetMessage(kMsgCityState);
    m.Set(netf::kCityPower, power);
    m.Set(netf::kCityTradeFigure, p->fFreeMerchantCapacity);
    for (size_t i = 0; i < kNumShipClasses; ++i) m.Set(netf::kCityShips, p->fCity->fShipCounts[i], i);
    for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kCityStock, p->fCity->fStocks[c], c);
    for (size_t c = 0; c < kNumTradedCommodities; ++c) m.Set(netf::kCityBids, p->fTradeBid[c], c);
    for (size_t c = 0; c < kNumCountries; ++c) {
        m.Set(netf::kCityBank0, p->fDiplomaticAction[c], c);
        m.Set(netf::kCityBank1, p->fGrant[c], c);
        m.Set(netf::kCityWar, p->fTradePolicy[c], c);
    }
    return SendNetMessage(m, code, code == kDestAllAndLocal);
}

void ApplyCityState(const NetMessage& m, int localPower)
{
    const int p = m.Get(netf::kCityPower);
    TGreatPower* power = PowerAt(p);
    if (!power || p == localPower) return;
    if (power->fCity)
        for (size_t i = 0; i < kNumShipClasses; ++i) power->fCity->fShipCounts[i] = int16_t(m.Get(netf::kCityShips, i));
    power->ComputeMerchantCapacity();
    for (int c = 0; c < kNumCommodities; ++c) power->SetStock(c, m.Get(netf::kCityStock, size_t(c)));
    power->StartTradeRound();
    for (int c = 0; c < kNumTradedCommodities; ++c) power->SetTradeBid(c, m.Get(netf::kCityBids, size_t(c)));
    // The bids stand: the trade round starts from them, as from a person's own Board of Trade.
    power->KeepTradeBids();
    power->fFreeMerchantCapacity = int16_t(m.Get(netf::kCityTradeFigure));
    for (size_t c = 0; c < kNumCountries; ++c) {
        power->fDiplomaticAction[c] = int16_t(m.Get(netf::kCityBank0, c));
        power->fGrant[c] = int16_t(m.Get(netf::kCityBank1, c));
        power->SetTradePolicy(int(c), m.Get(netf::kCityWar, c));
    }
}

bool SendCountryState(int power, int32_t code)
{
    const TGreatPower* p = PowerAt(power);
    if (!p || !p->fCity) return false;
    const TCity& city = *p->fCity;
    NetMessage m = MakeNetMessage(kMsgCountryState);
    m.Set(netf::kStatePower, power);
    m.Set(netf::kStateFigureA, p->fFinishedGoodsSold);
    m.Set(netf::kStateFigureB, p->fMinorTradeTotal);
    m.Set(netf::kStateTreasury, p->fTreasury);
    for (size_t i = 0; i < city.fStatistics.size(); ++i) m.Set(netf::kStateFirst30, city.fStatistics[i], i);
    for (size_t i = 0; i < city.fCiviliansBuilt.size(); ++i) m.Set(netf::kStateNext9, city.fCiviliansBuilt[i], i);
    for (size_t i = 0; i < city.fShipCounts.size(); ++i) m.Set(netf::kStateShips, city.fShipCounts[i], i);
    m.Set(netf::kStateFigure32, city.fOutputIndex);
    m.Set(netf::kStateFigure16, city.fPowerLabour);
    for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kStateStock, city.fStocks[c], c);
    for (size_t b = 0; b < kNumBuildings; ++b) {
        m.Set(netf::kStateCapacities, city.fCapacity[b], b);
        m.Set(netf::kStateBuildings2, city.fSpareCapacity[b], b);
    }
    m.Set(netf::kStateLast16, city.fProductionTurns);
    for (size_t i = 0; i < kCarriedOrders; ++i)
        m.Set(netf::kStateOrders, city.fOrders[i] ? city.fOrders[i]->fQuantity : 0, i);
    if (const TPopulationMgr* pop = city.fPopulation.get()) {
        m.Set(netf::kStatePopulation, pop->fHeadCount);
        m.Set(netf::kStatePop32, std::bit_cast<uint32_t>(pop->fHeadCountReal));
        m.Set(netf::kStatePopA, pop->fFreeLabour);
        m.Set(netf::kStatePopB, pop->fPowerLabour);
        m.Set(netf::kStatePopC, pop->fConsumerTurn);
        const auto pools = Pools(*pop);
        for (size_t i = 0; i < pools.size(); ++i) {
            m.Set(netf::kStateUntrained, pools[i]->fUntrained, i);
            m.Set(netf::kStateTrained, pools[i]->fTrained, i);
            m.Set(netf::kStateExpert, pools[i]->fExpert, i);
        }
    }
    return SendNetMessage(m, code, code == kDestAllAndLocal);
}

void ApplyCountryState(const NetMessage& m, int localPower)
{
    const int p = m.Get(netf::kStatePower);
    TGreatPower* power = PowerAt(p);
    if (!power || p == localPower || !power->fCity) return;
    TCity& city = *power->fCity;
    power->fFinishedGoodsSold = m.Get(netf::kStateFigureA);
    power->fMinorTradeTotal = m.Get(netf::kStateFigureB);
    for (size_t i = 0; i < city.fStatistics.size(); ++i) city.fStatistics[i] = int16_t(m.Get(netf::kStateFirst30, i));
    for (size_t i = 0; i < city.fCiviliansBuilt.size(); ++i)
        city.fCiviliansBuilt[i] = int16_t(m.Get(netf::kStateNext9, i));
    for (size_t i = 0; i < city.fShipCounts.size(); ++i) city.fShipCounts[i] = int16_t(m.Get(netf::kStateShips, i));
    power->ComputeMerchantCapacity();
    city.fOutputIndex = m.Get(netf::kStateFigure32);
    city.fPowerLabour = int16_t(m.Get(netf::kStateFigure16));
    for (size_t c = 0; c < kNumCommodities; ++c) city.fStocks[c] = int16_t(m.Get(netf::kStateStock, c));
    for (size_t b = 0; b < kNumBuildings; ++b) {
        city.fCapacity[b] = int16_t(m.Get(netf::kStateCapacities, b));
        city.fSpareCapacity[b] = int16_t(m.Get(netf::kStateBuildings2, b));
    }
    city.fProductionTurns = int16_t(m.Get(netf::kStateLast16));
    for (size_t i = 0; i < kCarriedOrders; ++i)
        if (city.fOrders[i]) city.fOrders[i]->fQuantity = int16_t(m.Get(netf::kStateOrders, i));
    if (TPopulationMgr* pop = city.fPopulation.get()) {
        pop->fHeadCount = int16_t(m.Get(netf::kStatePopulation));
        pop->fHeadCountReal = std::bit_cast<float>(uint32_t(m.Get(netf::kStatePop32)));
        pop->fFreeLabour = int16_t(m.Get(netf::kStatePopA));
        pop->fPowerLabour = int16_t(m.Get(netf::kStatePopB));
        pop->fConsumerTurn = int16_t(m.Get(netf::kStatePopC));
        const auto pools = Pools(*pop);
        for (size_t i = 0; i < pools.size(); ++i) {
            pools[i]->fUntrained = int16_t(m.Get(netf::kStateUntrained, i));
            pools[i]->fTrained = int16_t(m.Get(netf::kStateTrained, i));
            pools[i]->fExpert = int16_t(m.Get(netf::kStateExpert, i));
        }
    }
}
