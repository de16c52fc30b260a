// A session search on the loop-back: how long one search takes to find a session that answers at once (it
// ends as soon as every address answered, long before its time-out).
#include <benchmark/benchmark.h>

#include "oslayer/Session.h"

#include <memory>
#include <vector>

namespace {

const os::SessionGuid kBenchApp = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

void BM_SessionSearchOnTheLoopBack(benchmark::State& state)
{
    std::unique_ptr<os::Session> host, searcher;
    if (os::Session::Open(os::kSessProviderTcp, host) != os::kSessOk ||
        os::Session::Open(os::kSessProviderTcp, searcher) != os::kSessOk) {
        state.SkipWithError("no TCP provider");
        return;
    }
    os::SessionDesc desc;
    desc.application = kBenchApp;
    desc.name = "Bench Game";
    desc.address = "127.0.0.1:0";
    os::SessionPlayerId hostId = 0;
    if (host->Create(desc) != os::kSessOk || host->CreatePlayer("Host", hostId) != os::kSessOk) {
        state.SkipWithError("the session could not be made");
        return;
    }
    os::SessionDesc query;
    query.application = kBenchApp;
    std::vector<os::SessionDesc> found;
    for (auto _ : state) {
        searcher->EnumSessions(query, desc.address, 1000, found);
        if (found.size() != 1) {
            state.SkipWithError("the search did not find the session");
            break;
        }
    }
}
BENCHMARK(BM_SessionSearchOnTheLoopBack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
