// Random worlds: making a whole world from a seed text, and the ocean's zone distances on one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "worldgen/SeedText.h"
#include "worldgen/URandomWorld.h"

namespace {

uint32_t BenchClock() { return 77; }

// A whole world as a new game makes it: map maker, tile set-up, province names, ocean and zone names.
void BM_MakeRandomWorld(benchmark::State& state)
{
    SetSeedClock(&BenchClock);
    TMapMgr map;
    int n = 0;
    for (auto _ : state) {
        const std::string seed = "Bench world " + std::to_string(n++ % 64);
        std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, seed);
        benchmark::DoNotOptimize(ocean.get());
        ocean.reset();
        gOcean = nullptr;
    }
    gMapMgr = nullptr;
    SetSeedClock(nullptr);
}
BENCHMARK(BM_MakeRandomWorld)->Unit(benchmark::kMillisecond);

// One world, then every pair of zones: cold fills the cache row by row, warm reads it.
class ZoneDistanceFixture {
public:
    TMapMgr fMap;
    std::unique_ptr<TOcean> fOcean;
    std::vector<TZone*> fZones;

    ZoneDistanceFixture()
    {
        SetSeedClock(&BenchClock);
        fOcean = MakeRandomWorld(fMap, "Distances");
        for (int z = 0; z < fOcean->GetZoneCount(); ++z) fZones.push_back(fOcean->GetZone(z));
    }
    ~ZoneDistanceFixture()
    {
        fOcean.reset();
        gOcean = nullptr;
        gMapMgr = nullptr;
        SetSeedClock(nullptr);
    }
    int AllPairs()
    {
        int sum = 0;
        for (TZone* a : fZones)
            for (TZone* b : fZones) sum += ZoneDistance(a, b);
        return sum;
    }
};

void BM_ZoneDistanceCold(benchmark::State& state)
{
    ZoneDistanceFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        // Drop the cache but keep the zone numbers.
        const int16_t counter = gZoneCounter;
        ResetZoneNumbering();
        gZoneCounter = counter;
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.AllPairs());
    }
    state.counters["zones"] = double(f.fZones.size());
}
BENCHMARK(BM_ZoneDistanceCold)->Unit(benchmark::kMicrosecond);

void BM_ZoneDistanceWarm(benchmark::State& state)
{
    ZoneDistanceFixture f;
    f.AllPairs();
    for (auto _ : state) benchmark::DoNotOptimize(f.AllPairs());
    state.counters["pairs"] = double(f.fZones.size() * f.fZones.size());
}
BENCHMARK(BM_ZoneDistanceWarm)->Unit(benchmark::kMicrosecond);

} // namespace
