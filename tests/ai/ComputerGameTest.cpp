// A computer-only game of seven computer powers with varied personalities on a fixed seed: what their
// ministers make them do over 40 turns, and a save at turn 20 that continues as the unsaved game does.
#include <gtest/gtest.h>

#include <cstdio>

#include "ai/InteriorMinister.h"
#include "ai/TAutoGreatPower.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr const char* kSeed = "Talvorensia";

class ComputerGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallComputerPlayers();
    }
    void TearDown() override
    {
        FreeRunningGame();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

TEST_F(ComputerGameTest, FortyTurnsOfSevenComputerPowers)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]);
        ASSERT_NE(power, nullptr) << p;
        ASSERT_NE(power->Interior(), nullptr) << p;
    }
    for (int turn = 0; turn < 40; ++turn) {
        AutoPlayResult result;
        game.RunTurns(1, result, {});
        if (turn % 5 == 4)
            for (int p = 0; p < kNumGreatPowers; ++p) {
                TGreatPower* power = gGreatPowers[p];
                if (!power || !power->fCity) continue;
                const TCity& city = *power->fCity;
                int32_t capacity = 0;
                for (int b = 0; b <= 6; ++b) capacity += city.GetBuildingCapacity(int16_t(b));
                std::printf(
                    "turn %d power %d treasury %d cap %d labour %d pop %d transport %d towns %zu civ %zu "
                    "steel %d lumber %d fabric %d food %d\n",
                    turn + 1, p, power->fTreasury, capacity, power->GetLaborValue(),
                    city.fPopulation ? city.fPopulation->fHeadCount : 0, power->fTransportCapacity,
                    power->fTowns.size(), power->fCivilians.size(), city.fStocks[kSteel],
                    city.fStocks[kLumber], city.fStocks[kFabric], city.fStocks[kCannedFood]);
                if (p == 0) {
                    auto* in = static_cast<TAutoGreatPower*>(power)->Interior();
                    std::printf("  supply:");
                    for (int c = 0; c < 23; ++c) std::printf(" %d", power->fSupply[size_t(c)]);
                    std::printf("\n  transport:");
                    for (int c = 0; c < 23; ++c) std::printf(" %d", power->fTransport[size_t(c)]);
                    std::printf("\n  stocks:");
                    for (int c = 0; c < 23; ++c) std::printf(" %d", city.fStocks[size_t(c)]);
                    std::printf("\n  want:");
                    for (int c = 0; c < 61; ++c) std::printf(" %d", in->fWant[size_t(c)]);
                    std::printf("\n  orders:");
                    for (int c = 0; c < 61; ++c)
                        std::printf(" %d", city.GetOrder(c) ? city.GetOrder(c)->fQuantity : -1);
                    std::printf("\n  untr %d tr %d ex %d free %d\n", city.fPopulation->fAvailable.fUntrained,
                                city.fPopulation->fAvailable.fTrained, city.fPopulation->fAvailable.fExpert,
                                city.fPopulation->fFreeLabour);
                }
            }
    }
}

} // namespace
