// Saving and loading a mid-game: the saved-game bytes of a computer-only game 100 turns in, written and
// read back in memory.
#include <benchmark/benchmark.h>

#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr const char* kBenchSeed = "Talvorensia";
constexpr int32_t kMidGameTurns = 100;

// Returns false once the benchmark is already marked as skipped, so the caller only has to return.
// The turns are played before the timed loop and add nothing to the measured time.
bool StartMidGame(THeadlessGame& game, benchmark::State& state)
{
    InstallGameMapMaker(true);
    std::string error;
    if (!game.NewGame(kBenchSeed, 2, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    AutoPlayResult result;
    game.RunTurns(kMidGameTurns, result, AutoPlayOptions{});
    return true;
}

// Frees the running game first, then clears the map-making hook so that it does not carry over
// into the next benchmark.
void EndMidGame()
{
    FreeRunningGame();
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

void BM_SaveMidGame(benchmark::State& state)
{
    THeadlessGame game;
    if (!StartMidGame(game, state)) return;
    size_t bytes = 0;
    for (auto _ : state) {
        // The buffer is built and released in every iteration, so its allocation is part of the
        // measured time.
        std::vector<uint8_t> saved = MakeSavedGameBytes();
        bytes = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.counters["bytes"] = double(bytes);
    EndMidGame();
}
BENCHMARK(BM_SaveMidGame)->Unit(benchmark::kMillisecond);

void BM_LoadMidGame(benchmark::State& state)
{
    THeadlessGame game;
    if (!StartMidGame(game, state)) return;
    // Saved once, so every iteration loads identical bytes.
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    for (auto _ : state) {
        if (LoadGameFromBytes(saved) != LoadResult::kLoaded) {
            state.SkipWithError("the mid-game did not load");
            // Leaves the loop rather than the function, so the clean-up below still runs.
            break;
        }
    }
    state.counters["bytes"] = double(saved.size());
    EndMidGame();
}
BENCHMARK(BM_LoadMidGame)->Unit(benchmark::kMillisecond);

} // namespace
