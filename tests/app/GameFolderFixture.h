// A game folder built by the data-set builder in a temporary folder, with the settings key beside it, and
// the headless back end running; each test gets a fresh copy it may damage.
#pragma once

#include "app/ScreenSetupHooks.h"
#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Settings.h"
#include "oslayer/Window.h"
#include "tools/DataSet.h"
#include "world/turn/TSimMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

class GameFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/tv_app_data_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        sMaster = pattern;
        tools::BuildOptions options;
        options.fSources = std::string(TV_SOURCE_DIR) + "/data";
        options.fOut = sMaster;
        // Without the system's fonts the game still starts (text falls back to box glyphs).
        options.fCopyFonts = os::DirectoryExists(options.fFontFolder + "/dejavu");
        std::string error;
        ASSERT_TRUE(tools::BuildDataSet(options, nullptr, &error)) << error;
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + sMaster + "'").c_str()); }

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
    std::string fGame;
    std::string fOldFolder;
};
