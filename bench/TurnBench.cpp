// Turns per second of a computer-only headless game already under way (the whole century on six seeds is
// in CenturyBench.cpp).
#include <benchmark/benchmark.h>

#include "ai/TAutoGreatPower.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr const char* kBenchSeed = "Talvorensia";

// Turns of a game already made: one turn per iteration.
void BM_ComputerOnlyTurn(benchmark::State& state)
{
    InstallGameMapMaker(true);
    InstallComputerPlayers();
    THeadlessGame game;
    std::string error;
    if (!game.NewGame(kBenchSeed, 2, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    AutoPlayOptions options;
    for (auto _ : state) {
        AutoPlayResult result;
        game.RunTurns(1, result, options);
        if (result.fGameOver) {
            state.PauseTiming();
            game.NewGame(kBenchSeed, 2, &error);
            state.ResumeTiming();
        }
    }
    state.counters["turns/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    FreeRunningGame();
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    InstallComputerPlayers(false);
}
BENCHMARK(BM_ComputerOnlyTurn)->Unit(benchmark::kMicrosecond);

} // namespace
