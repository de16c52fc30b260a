// A game folder built by the data-set builder in a temporary folder, with the settings key beside it, and
// the headless back end running; each test gets a fresh copy it may damage.
#pragma once

#include "app/ScreenSetupHooks.h"
#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Settings.h"
#include "oslayer/Window.h"
#include "support/ChildExit.h"
#include "tools/DataSet.h"
#include "world/turn/TSimMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class GameFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // CTest builds one game folder for the whole run (tests/tools/TestGameFolder.cmake) and names it
        // here; each test copies it, so none can damage it. Run directly, a suite builds its own.
        if (const char* shared = std::getenv("TV_TEST_GAME_FOLDER"); shared && os::DirectoryExists(shared)) {
            sMaster = shared;
            sOwnMaster = false;
            return;
        }
        char pattern[] = "/tmp/tv_app_data_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        sMaster = pattern;
        sOwnMaster = true;
        // In a child process, as the data-set builder runs for a player: the builder makes worlds of its
        // own, and the game under test must start from a process that has made none.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            tools::BuildOptions options;
            options.fSources = std::string(TV_SOURCE_DIR) + "/data";
            options.fOut = sMaster;
            // Without the system's fonts the game still starts (text falls back to box glyphs).
            options.fCopyFonts = os::DirectoryExists(options.fFontFolder + "/dejavu");
            std::string error;
            const bool built = tools::BuildDataSet(options, nullptr, &error);
            if (!built) std::fprintf(stderr, "the data set was not built: %s\n", error.c_str());
            std::fflush(stderr);
            childexit::ExitChild(built ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the data-set builder failed";
    }
    static void TearDownTestSuite()
    {
        if (sOwnMaster) std::system(("rm -rf '" + sMaster + "'").c_str());
    }

    void SetUp() override
    {
        char pattern[] = "/tmp/tv_app_game_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fGame = pattern;
        ASSERT_EQ(std::system(("cp -r '" + sMaster + "/.' '" + fGame + "/'").c_str()), 0);
        fOldFolder = os::GameFolder();
        os::SetGameFolder(fGame);
        os::SetSettingsRoot(fGame + "/config");
        // The display mode was chosen (a window) at an earlier start, so start-up asks nothing unless a test
        // clears the choice or passes /L.
        os::SettingsKey("Orvane", "Talvorensia").SetInt("AutoRes", 0);
        os::ResetApp();
        os::StartBackend(os::BackendKind::kHeadless);
        os::ClearShownMessageBoxes();
        // Each test starts the game as a first start does: with the opening movie's screen.
        gSkipOpeningMovie = 0;
    }
    void TearDown() override
    {
        os::CloseMainWindow();
        os::StopBackend();
        os::ResetApp();
        os::SetMainWindowFullScreen(false);
        os::SetSettingsRoot("");
        os::SetGameFolder(fOldFolder);
        std::system(("rm -rf '" + fGame + "'").c_str());
    }

    std::string Data(const std::string& name) const { return fGame + "/Data/" + name; }
    os::SettingsKey Settings() const { return os::SettingsKey("Orvane", "Talvorensia"); }

    static inline std::string sMaster;
    static inline bool sOwnMaster = false;
    std::string fGame;
    std::string fOldFolder;
};
