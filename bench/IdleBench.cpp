// The share of a core the game uses while it waits on its start menu in a real window, with nothing
// happening (the goal: under 1%). The test (tests/app/IdleWaitTest.cpp) checks that the loop blocks; this
// measures what the blocking costs on this machine. Needs a display (DISPLAY); SDL plays into the dummy
// audio driver so no sound device is needed.
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "app/ScreenSetupHooks.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/Settings.h"
#include "oslayer/Window.h"
#include "tools/DataSet.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr uint32_t kWaitMs = 1000; // one measured wait

// A game folder of the data set's placeholders in a temporary folder, removed at the end.
struct BenchGameFolder {
    std::filesystem::path fPath = std::filesystem::temp_directory_path() /
                                  ("tv_bench_idle_" + std::to_string(std::random_device{}()));
    std::string fError;
    BenchGameFolder()
    {
        tools::BuildOptions options;
        options.fSources = std::string(TV_SOURCE_DIR) + "/data";
        options.fOut = fPath.string();
        options.fCopyFonts = os::DirectoryExists(options.fFontFolder + "/dejavu");
        if (!tools::BuildDataSet(options, nullptr, &fError)) return;
        os::SetGameFolder(fPath.string());
        os::SetSettingsRoot(fPath.string() + "/config");
        os::SettingsKey("Orvane", "Talvorensia").SetInt("AutoRes", 0); // a window, asked nothing
    }
    ~BenchGameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
};

void BM_StartMenuIdleLoad(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (set DISPLAY, e.g. to an Xvfb)");
        return;
    }
    BenchGameFolder folder;
    if (!folder.fError.empty()) {
        state.SkipWithError(("the data set could not be made: " + folder.fError).c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) {
        state.SkipWithError("no SDL back end");
        return;
    }
    gSkipOpeningMovie = 0;
    auto app = std::make_unique<CGameApp>(std::vector<std::string>{"/S"});
    if (!app->InitInstance()) {
        state.SkipWithError("the game did not start");
        return;
    }
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening, then the start menu
    if (!gViewMgr || gViewMgr->fCurrentScreen != kScreenStartMenu) {
        state.SkipWithError("the game did not reach its start menu");
        return;
    }
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t before = std::clock();
        os::RunLoopFor(kWaitMs, FrameworkIdleFunc());
        cpuSeconds += double(std::clock() - before) / CLOCKS_PER_SEC;
    }
    const double waitedSeconds = double(state.iterations()) * kWaitMs / 1000.0;
    state.counters["core_percent"] = 100.0 * cpuSeconds / waitedSeconds;
    app->ExitInstance(0);
    app.reset();
    os::StopBackend();
}
BENCHMARK(BM_StartMenuIdleLoad)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
