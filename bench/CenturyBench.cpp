// The computer-only century on six seed texts, each reported with the turns it played, its processor time
// and its final state hash (the goal: every one under 1 s, never over 2 s); and the allocations of a
// computer-only turn once the game is under way, counted by a counting allocator and split by phase (the
// goal: none in the computer powers' own work after the first turn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <new>

#include "tests/support/ComputerWorldHooks.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

namespace {

// Every allocation of the benchmark program passes through this count.
std::atomic<int64_t> sAllocations{0};

void* CountedAllocate(std::size_t size)
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t align)
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::max(sizeof(void*), std::size_t(align));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr const char* kSeeds[] = {"Talvorensia", "Brumwald", "Corvane", "Dunmere", "Estmark", "Falhaven"};

// A new game and its century (400 turns, or fewer when the council ends it) on the seed of the argument.
void BM_Century(benchmark::State& state)
{
    const char* seed = kSeeds[state.range(0)];
    state.SetLabel(seed);
    const gametest::ComputerWorldHooks hooks;
    AutoPlayOptions options;
    options.fTurns = 400;
    AutoPlayResult result;
    for (auto _ : state) {
        result = RunComputerOnlyGame(seed, options);
        if (!result.fOk) {
            state.SkipWithError(result.fError.c_str());
            return;
        }
    }
    state.counters["turns"] = double(result.fTurnsPlayed);
    // The hash goes into the label: a counter holds a double, exact only to 53 bits.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(result.fStateHash));
    state.SetLabel(std::string(seed) + " hash " + hash);
}
BENCHMARK(BM_Century)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// One turn per iteration of a game under way (its first 20 turns played before), with the allocations of
// the turn, in all and in the phases where the computer powers do their work.
void BM_ComputerTurnAllocations(benchmark::State& state)
{
    const char* seed = kSeeds[state.range(0)];
    state.SetLabel(seed);
    const gametest::ComputerWorldHooks hooks;
    constexpr int kWarmUpTurns = 20;
    THeadlessGame game;
    std::string error;
    if (!game.NewGame(seed, 2, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::array<int64_t, 128> byPhase{};
    int64_t stepStart = 0;
    AutoPlayOptions options;
    options.fAfterStep = [&](int32_t phase) {
        const int64_t now = sAllocations.load(std::memory_order_relaxed);
        if (phase >= 0 && phase < int32_t(byPhase.size())) byPhase[size_t(phase)] += now - stepStart;
        stepStart = sAllocations.load(std::memory_order_relaxed);
        return true;
    };
    AutoPlayResult warmUp;
    game.RunTurns(kWarmUpTurns, warmUp, AutoPlayOptions{});
    int64_t total = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        AutoPlayResult result;
        const int64_t before = sAllocations.load(std::memory_order_relaxed);
        stepStart = before;
        game.RunTurns(1, result, options);
        total += sAllocations.load(std::memory_order_relaxed) - before;
        ++turns;
        if (result.fGameOver) {
            state.SkipWithError("the game ended");
            break;
        }
    }
    FreeRunningGame();
    const double n = turns > 0 ? double(turns) : 1.0;
    state.counters["allocs/turn"] = double(total) / n;
    auto phase = [&](int32_t p) { return double(byPhase[size_t(p)]) / n; };
    state.counters["civilians"] = phase(kPhEverybodyDoCivilians);
    state.counters["military"] = phase(kPhEverybodyDoMilitary);
    state.counters["finish_military"] = phase(kPhFinishMilitary);
    state.counters["city"] = phase(kPhEverybodyDoCity);
    state.counters["trade"] = phase(kPhEverybodyDoTrade);
    state.counters["diplomacy"] = phase(kPhEverybodyDoDiplomacy);
}
BENCHMARK(BM_ComputerTurnAllocations)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
