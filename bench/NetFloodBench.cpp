// A host flooded by two joined players, each in its own process, that send 1 MB stream messages as fast as
// the host takes them, while the host is inside its phase (so phase results wait): the host's peak resident
// size (the goal: under 64 MB), its held bytes at most, and how long until both flooders were dropped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/support/ComputerWorldHooks.h"
#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Session.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kFlooders = 2;
constexpr auto kLongest = std::chrono::seconds(30);

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / kMegabyte;
}

// What the host tells its flooders once it listens.
struct Rendezvous {
    os::SessionGuid instance{};
    os::SessionGuid application{};
    char address[64] = {};
};

// A flooder: joins, then sends 1 MB units streams in its slot's name until the host drops it.
[[noreturn]] void Flood(int fromParent, int slot)
{
    Rendezvous r;
    if (read(fromParent, &r, sizeof r) != ssize_t(sizeof r)) _exit(1);
    std::unique_ptr<os::Session> s;
    if (os::Session::Open(os::kSessProviderTcp, s) != os::kSessOk) _exit(1);
    os::SessionDesc desc;
    desc.instance = r.instance;
    desc.application = r.application;
    desc.address = r.address;
    os::SessionPlayerId id = 0;
    if (s->Join(desc) != os::kSessOk || s->CreatePlayer("Flood" + std::to_string(slot), id) != os::kSessOk) _exit(1);
    std::vector<uint8_t> filler(os::kSessMaxMessageBytes - 200, 0x55);
    NetMessage m = MakeStreamMessage(kMsgUnitsStream, kDestHost, [&](TStream& out) {
        out.WriteChar(char('a' + slot));
        out.WriteBytes(filler.data(), int32_t(filler.size()));
    });
    m.Stamp(slot);
    const auto start = std::chrono::steady_clock::now();
    while (s->InSession() && std::chrono::steady_clock::now() - start < kLongest) {
        if (os::SessionFailed(s->Send(id, s->CreatorId(), m.Bytes().data(), m.Length()))) break;
        s->Flush(1000);
    }
    _exit(0);
}

void BM_HostMemoryWhileFlooded(benchmark::State& state)
{
    const gametest::ComputerWorldHooks hooks; // taken out again when the benchmark ends
    for (auto _ : state) {
        THeadlessGame game;
        std::string error;
        if (!game.NewGame("Talvorensia", 2, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The flooders are made before the host listens, so they share none of its session.
        int pipes[kFlooders][2];
        pid_t children[kFlooders];
        for (int i = 0; i < kFlooders; ++i) {
            if (pipe(pipes[i]) != 0) break;
            children[i] = fork();
            if (children[i] == 0) Flood(pipes[i][0], i + 1);
        }
        const double before = PeakResidentMB();
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gDirectPlay.fListenAddress = "127.0.0.1:0";
        gNetProviders.clear();
        gNetMgr->NetFillProtocolList(nullptr);
        int tcp = -1;
        for (size_t i = 0; i < gNetProviders.size(); ++i)
            if (gNetProviders[i].fGuid == os::kSessProviderTcp) tcp = int(i);
        if (!gNetMgr->NetOpenProvider(tcp, 0, "flood") || !gNetMgr->NetHostSession("flood", "Host", "")) {
            state.SkipWithError("the host's session did not open");
            break;
        }
        gSimMgr->fNetworkRole = kRoleHost;
        Rendezvous r;
        r.instance = gDirectPlay.fSessionDesc.instance;
        r.application = gDirectPlay.fSessionDesc.application;
        std::strncpy(r.address, gDirectPlay.fSessionDesc.address.c_str(), sizeof r.address - 1);
        for (int i = 0; i < kFlooders; ++i) write(pipes[i][1], &r, sizeof r);
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fSessionState = kSessionGoing;
        mp.fPlayerIds[0] = gDirectPlay.fOwnPlayerId;
        mp.fPhaseCode = -1; // inside the phase: phase results wait
        const auto start = std::chrono::steady_clock::now();
        size_t heldMost = 0;
        int dropped = 0;
        int seatedCount = 0;
        int remaining = kFlooders;
        bool seated = false;
        while (std::chrono::steady_clock::now() - start < kLongest) {
            std::vector<os::SessionPlayer> players;
            gDirectPlay.fInterface->EnumPlayers(true, players);
            // Each flooder gets the seat it floods in (its name says which).
            for (const os::SessionPlayer& p : players) {
                if (p.id == gDirectPlay.fOwnPlayerId || p.name.rfind("Flood", 0) != 0 || p.name.size() != 6) continue;
                const int i = p.name[5] - '0';
                if (i >= 1 && i <= kFlooders && mp.fPlayerIds[size_t(i)] != p.id && !seated) {
                    mp.fPlayerIds[size_t(i)] = p.id;
                    if (++seatedCount == kFlooders) seated = true;
                }
            }
            remaining = int(players.size());
            mp.PumpMessages();
            heldMost = std::max(heldMost, mp.fHeldBytes);
            if (seated && players.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A flooder leaves only when the host closed its link (or after the longest run).
        if (seated) dropped = kFlooders - remaining;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int i = 0; i < kFlooders; ++i) {
            kill(children[i], SIGKILL);
            waitpid(children[i], nullptr, 0);
            close(pipes[i][0]);
            close(pipes[i][1]);
        }
        const int32_t refused = mp.fRefusedMessages;
        gNetMgr->NetCloseSession();
        gMultiplayerMgr->Free();
        state.counters["rss_before_MB"] = before;
        state.counters["peak_rss_MB"] = PeakResidentMB();
        state.counters["held_MB_most"] = double(heldMost) / kMegabyte;
        state.counters["flooders_seated"] = seatedCount;
        state.counters["flooders_dropped"] = dropped;
        state.counters["refused"] = refused;
        state.counters["seconds"] = seconds;
    }
}
BENCHMARK(BM_HostMemoryWhileFlooded)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
