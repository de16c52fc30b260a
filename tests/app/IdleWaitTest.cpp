// Waiting for the player costs next to nothing: the program on its start menu, in a real window, blocks in
// the message loop instead of polling (a child process on the test's display, as the SDL tests run SDL).
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/ScreenNumbers.h"
#include "oslayer/App.h"
#include "oslayer/Window.h"
#include "platform/MainFrm.h"
#include "tests/app/GameFolderFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <ctime>
#include <memory>

namespace {

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class IdleWaitTest : public GameFolderTest {};

TEST_F(IdleWaitTest, TheStartMenuWaitsWithoutBurningACore)
{
    const auto sdlReport = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        os::StopBackend();
        if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) return std::string("skip");
        auto app = std::make_unique<CGameApp>(std::vector<std::string>{"/S"});
        if (!app->InitInstance()) return std::string("the game did not start");
        os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening: the movie that cannot open, then the start menu
        std::string report;
        if (!gViewMgr || gViewMgr->fCurrentScreen != kScreenStartMenu) report += "not on the start menu; ";
        constexpr uint32_t kWaitMs = 3000;
        const double before = ProcessCpuSeconds();
        os::RunLoopFor(kWaitMs, FrameworkIdleFunc());
        const double share = (ProcessCpuSeconds() - before) / (kWaitMs / 1000.0);
        // The goal is under 1% of a core; a loaded machine may add a little of its own.
        if (share >= 0.02) report += "the waiting program used " + std::to_string(share * 100) + "% of a core; ";
        app->ExitInstance(0);
        app.reset();
        return report.empty() ? std::string("same") : report;
    };
    TV_EXPECT_SAME_UNDER_SDL(sdlReport);
}

} // namespace
