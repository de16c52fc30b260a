// What a whole game takes in memory: a computer-only century played to its end headless; the process's peak
// resident size (the goal: under 64 MB).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "tests/support/ComputerWorldHooks.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

void BM_WholeGameMemory(benchmark::State& state)
{
    const gametest::ComputerWorldHooks hooks; // taken out again when the benchmark ends
    for (auto _ : state) {
        THeadlessGame game;
        std::string error;
        if (!game.NewGame("Talvorensia", 2, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        AutoPlayResult result;
        AutoPlayOptions options;
        options.fTurns = 400;
        game.RunTurns(400, result, options);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) * 1024.0 / kMegabyte;
}
BENCHMARK(BM_WholeGameMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
