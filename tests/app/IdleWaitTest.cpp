// Waiting for the player costs next to nothing: on its start menu the program blocks in the message loop
// instead of polling. The test counts the loop's passes while nothing happens, not time, so a busy machine
// cannot change its verdict; the share of a core the waiting program uses is measured by the idle benchmark
// (bench/IdleBench.cpp). The headless back end runs in the test's process, the real window in a child on the
// test's display (as the SDL tests run SDL).
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/ScreenNumbers.h"
#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Window.h"
#include "oslayer/WindowBackend.h"
#include "platform/MainFrm.h"
#include "tests/app/GameFolderFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <memory>

namespace {

constexpr uint32_t kWaitMs = 3000;

// Passes the back end's input through to the loop, counting the loop's passes (each pass polls once) and
// its waits.
class CountingSource : public os::EventSource {
public:
    explicit CountingSource(os::EventSource& inner) : fInner(inner) {}
    void Poll() override
    {
        ++fPasses;
        fInner.Poll();
    }
    bool Wait(int32_t timeoutMs) override
    {
        ++fWaits;
        return fInner.Wait(timeoutMs);
    }
    uint64_t fPasses = 0;
    uint64_t fWaits = 0;

private:
    os::EventSource& fInner;
};

// A loop that blocks wakes at most once a tick (the period of the menu's idle work, os::kMsPerTick) and then
// makes a pass for the wake, one for the idle call and one for the next wait: about three a tick, 560 in the
// wait (fewer when a loaded machine misses ticks). A loop that polls makes thousands more even with a small
// share of a loaded machine's core.
constexpr uint64_t kMostPasses = 4 * kWaitMs / os::kMsPerTick;

// Starts the game (its window titled by the command line's /T), lets the opening end on the start menu, then
// waits there without input. Returns what went wrong, or "same" when the loop blocked.
std::string WaitOnTheStartMenu(uint64_t* passesOut = nullptr)
{
    auto app = std::make_unique<CGameApp>(std::vector<std::string>{"/S", "/TIdle Test"});
    if (!app->InitInstance()) return "the game did not start";
    if (os::MainWindowTitle() != "IDLE TEST") return "the window is titled \"" + os::MainWindowTitle() + "\"";
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening: the movie that cannot open, then the start menu
    std::string report;
    if (!gViewMgr || gViewMgr->fCurrentScreen != kScreenStartMenu) report += "not on the start menu; ";
    os::WindowBackend* backend = os::ActiveWindowBackend();
    if (!backend) return report + "no back end runs";
    CountingSource counting(*backend);
    os::SetEventSource(&counting);
    os::RunLoopFor(kWaitMs, FrameworkIdleFunc());
    os::SetEventSource(backend);
    if (passesOut) *passesOut = counting.fPasses;
    if (counting.fPasses > kMostPasses)
        report += "the waiting loop made " + std::to_string(counting.fPasses) + " passes in " +
                  std::to_string(kWaitMs) + " ms; ";
    if (counting.fWaits == 0) report += "the waiting loop never waited; ";
    app->ExitInstance(0);
    app.reset();
    return report.empty() ? std::string("same") : report;
}

class IdleWaitTest : public GameFolderTest {};

TEST_F(IdleWaitTest, TheStartMenuLoopBlocksWhileNothingHappens)
{
    // Headless, time is virtual: the count is the same on every machine.
    uint64_t passes = 0;
    EXPECT_EQ(WaitOnTheStartMenu(&passes), "same");
    EXPECT_GT(passes, 0u) << "the wait ran no loop at all";
}

TEST_F(IdleWaitTest, TheStartMenuLoopBlocksInARealWindow)
{
    const auto sdlReport = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        os::StopBackend();
        if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) return std::string("skip");
        return WaitOnTheStartMenu();
    };
    TV_EXPECT_SAME_UNDER_SDL(sdlReport);
}

} // namespace
