// Whole turns of a computer-only headless game: a century of 400 turns from a fixed seed text, and
// turns per second of play already under way.
#include <benchmark/benchmark.h>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr const char* kBenchSeed = "Talvorensia";

// A new game and its century: world, countries and 400 turns, with the armies, fleets and battles the
// program plays with.
void BM_ComputerOnlyCentury(benchmark::State& state)
{
    InstallGameMapMaker(true);
    InstallArmyManager();
    InstallComputerPlayers();
    InstallNavy();
    AutoPlayOptions options;
    options.fTurns = 400;
    int64_t turns = 0;
    uint64_t hash = 0;
    for (auto _ : state) {
        const AutoPlayResult result = RunComputerOnlyGame(kBenchSeed, options);
        if (!result.fOk) {
            state.SkipWithError(result.fError.c_str());
            break;
        }
        turns += result.fTurnsPlayed;
        hash = result.fStateHash;
    }
    state.counters["turns/s"] = benchmark::Counter(double(turns), benchmark::Counter::kIsRate);
    state.counters["hash_low"] = double(hash & 0xFFFFFF);
    RemoveNavy();
    RemoveArmyManager();
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    InstallComputerPlayers(false);
}
BENCHMARK(BM_ComputerOnlyCentury)->Unit(benchmark::kMillisecond)->Iterations(3);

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
