// The asset manager: data tables read only from the table module or from files, scenario paths, the version
// text, the ten timers and the deletion of network save copies.
#include "platform/WAssetMgr.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test its own temporary game folder, so paths such as "Data/..." resolve there and no
// file of one test reaches the next.
class AssetMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/tv_assets_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = pattern;
        // Read before the folder is changed, because TearDown puts this value back.
        fOldFolder = os::GameFolder();
        os::SetGameFolder(fFolder);
        os::MakeDirectories(fFolder + "/Data");
        os::MakeDirectories(fFolder + "/save");
        os::ClearShownMessageBoxes();
    }
    void TearDown() override
    {
        // Hooks can hold references to a test's local variables, so they must not stay installed
        // after it.
        InstallAssetMgrHooks({});
        os::SetGameFolder(fOldFolder);
        // Write permission is restored first, since rm cannot empty a folder it may not write to.
        std::system(("chmod -R u+w '" + fFolder + "' 2>/dev/null; rm -rf '" + fFolder + "'").c_str());
        os::ClearShownMessageBoxes();
    }
    // Takes a path relative to the temporary folder. A failed ASSERT_TRUE leaves only this helper:
    // the failure is recorded, but the calling test runs on.
    void Write(const std::string& path, const std::string& bytes)
    {
        ASSERT_TRUE(os::WriteWholeFile(
            fFolder + "/" + path,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    }
    std::string fFolder;
    std::string fOldFolder;
};

TEST_F(AssetMgrTest, DataTablesComeFromTheTableModuleOrAreFilesOpenedForReadingOnly)
{
    os::ResModWriter module;
    const std::string text = "0123456789";
    module.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("GRAMMAR"),
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(module.WriteFile(fFolder + "/Data/TablEngl.gob"));
    AssetMgrHooks hooks;
    // The path is relative, so it finds the module written above only because SetUp made the
    // temporary folder the game folder.
    hooks.fTableModulePath = [] { return std::string("Data/TablEngl.gob"); };
    InstallAssetMgrHooks(hooks);
    TAssetMgr assets;

    auto table = assets.OpenDataTable("grammar"); // names match without regard to case
    ASSERT_TRUE(table->IsOpen());
    EXPECT_TRUE(table->fInMemory);
    EXPECT_EQ(assets.GetDataTableLength(table.get()), 10);
    char buffer[8] = {};
    // The length goes in as the bytes wanted and comes back as the bytes read, so it must be set
    // again before every read.
    int32_t length = 4;
    EXPECT_EQ(assets.ReadDataTable(table.get(), buffer, length), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    assets.SeekDataTable(table.get(), 8);
    length = 8;
    assets.ReadDataTable(table.get(), buffer, length);
    EXPECT_EQ(length, 2); // only what is left
    // A position past the end of the ten bytes is not an error by itself; the next read just
    // delivers nothing.
    assets.SeekDataTable(table.get(), 500);
    length = 8;
    assets.ReadDataTable(table.get(), buffer, length);
    EXPECT_EQ(length, 0);
    assets.CloseDataTable(table);
    EXPECT_EQ(table, nullptr);

    // Not in the module: the file of that name, read only even where the folder could be written.
    Write("Scenario.dat", "abcdef");
    ::chmod((fFolder + "/Scenario.dat").c_str(), 0444);
    // The table module is still installed but holds only GRAMMAR, so this lookup falls through to
    // the file.
    auto file = assets.OpenDataTable("Scenario.dat");
    ASSERT_TRUE(file->IsOpen());
    EXPECT_FALSE(file->fInMemory);
    EXPECT_EQ(assets.GetDataTableLength(file.get()), 6);
    length = 3;
    assets.ReadDataTable(file.get(), buffer, length);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_LT(file->fFile.Write("x", 1), 0); // the handle cannot write
}

TEST_F(AssetMgrTest, AMissingTableReportsAndReadsNothing)
{
    TAssetMgr assets;
    // Other tests raise the same counter, so only the increase is compared.
    const int32_t before = ReportedAssertionCount();
    // Even a failed open returns an object, which the calls below use without a null check.
    auto table = assets.OpenDataTable("nothing.tbl");
    EXPECT_FALSE(table->IsOpen());
    EXPECT_GT(ReportedAssertionCount(), before);
    char buffer[4];
    int32_t length = 4;
    EXPECT_EQ(assets.ReadDataTable(table.get(), buffer, length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(assets.GetDataTableLength(table.get()), 0);
    // The read above left 0 here; without a fresh value the check on the null table would pass by
    // itself.
    length = 4;
    assets.ReadDataTable(nullptr, buffer, length);
    EXPECT_EQ(length, 0);
}

TEST(AssetMgrPathsTest, ScenarioPathsScoresAndVersionTexts)
{
    struct Case {
        int32_t number, kind;
        const char* path;
    };
    // Kinds 0, 1 and 2 choose the extension; 7 stands for an unknown kind, which gets none.
    const Case kCases[] = {{12, 0, "Scenario/s12.inf"},
                           {12, 1, "Scenario/s12.map"},
                           {3, 2, "Scenario/s3.scn"},
                           {12, 7, "Scenario/s12"}};
    for (const Case& c : kCases) {
        std::string out;
        TAssetMgr::BuildScenarioPath(out, c.number, c.kind);
        EXPECT_EQ(out, c.path);
    }
    std::string scores;
    TAssetMgr::GetScoresPath(scores);
    EXPECT_EQ(scores, "Data/scores.dat");
    struct Version {
        uint16_t parts[4];
        const char* text;
    };
    const Version kVersions[] = {
        {{1, 1, 0, 0}, "(v. 1.1)"}, {{1, 1, 0, 6}, "(v. 1.1.0.6)"}, {{1, 1, 2, 0}, "(v. 1.1.2)"}};
    for (const Version& v : kVersions) EXPECT_EQ(TAssetMgr::FormatVersionText(v.parts), v.text);
}

TEST_F(AssetMgrTest, ClientSavesAreDeletedOnceEachAndAnUndeletableOneIsSkipped)
{
    TAssetMgr assets;
    EXPECT_FALSE(assets.ClientSavesExist());
    EXPECT_EQ(assets.DeleteClientSaves(), 0);
    Write("Save/cli_1.tlv", "a");
    // Upper case on purpose: this name must count as a client save too, while game1.tlv must not.
    Write("Save/CLI_2.TLV", "b");
    Write("Save/cli_3.tlv", "c");
    Write("Save/game1.tlv", "d");
    EXPECT_TRUE(assets.ClientSavesExist());
    int32_t attempts = 0;
    // The replacement sees each path as the manager builds it, relative to the game folder and
    // with the file's own letter case.
    assets.fRemoveFile = [&](const std::string& path) {
        ++attempts;
        if (path == "Save/CLI_2.TLV") return false; // held by another program
        return os::RemoveFile(path);
    };
    EXPECT_EQ(assets.DeleteClientSaves(), 2);
    // Three files, three attempts: the refused one is not tried again. A loop running until no
    // client save remained would never end here.
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(os::FileExists(fFolder + "/Save/CLI_2.TLV"));
    EXPECT_FALSE(os::FileExists(fFolder + "/Save/cli_1.tlv"));
    EXPECT_TRUE(os::FileExists(fFolder + "/Save/game1.tlv"));
}

TEST_F(AssetMgrTest, DocumentsGoThroughTheHooksUnderDummyNames)
{
    std::vector<std::string> saved;
    AssetMgrHooks hooks;
    hooks.fSaveDocument = [&](const std::string& path) {
        saved.push_back(path);
        return true;
    };
    hooks.fOpenDocument = [](const std::string& path) { return path == "Save/good.sav"; };
    InstallAssetMgrHooks(hooks);
    TAssetMgr assets;
    EXPECT_TRUE(assets.SaveGameDocument("Save/game1.sav"));
    EXPECT_EQ(saved, std::vector<std::string>{"Save/game1.sav"});
    EXPECT_EQ(assets.fDocumentPath, "__saved");
    // The refused document comes first, so the name checked below can only stem from the
    // successful open.
    EXPECT_FALSE(assets.OpenGameDocument("Save/bad.sav"));
    EXPECT_TRUE(assets.OpenGameDocument("Save/good.sav"));
    EXPECT_EQ(assets.fDocumentPath, "__loaded");
    // A missing wave-picture module is reported and the game goes on.
    EXPECT_FALSE(assets.OpenPictWvModule(4));
    // Must stop the test on failure, because the next line reads element 0. SetUp emptied the
    // list, so the one box belongs to this call.
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText,
              "A file required by the program, 'Data/PictWv4.gob', is missing.");
}

TEST(AssetMgrTimerTest, ACallbackAnsweringFalseRunsOnceAndAnUnknownTimerIsReported)
{
    os::ResetApp();
    os::ScopedVirtualClock clock(1000);
    os::StartBackend(os::BackendKind::kHeadless);
    {
        // The inner block destroys the manager and its timers before the backend is stopped.
        TAssetMgr assets;
        int once = 0, kept = 0;
        // The comma expression counts the call and then answers false, which ends the timer. Slots
        // 0 and 9 are the first and last of the ten.
        assets.SetAppTimer([&] { return ++once, false; }, 20, 0);
        assets.SetAppTimer([&] { return ++kept, true; }, 20, 9);
        os::RunLoopFor(200);
        EXPECT_EQ(once, 1);
        // At an interval of 20, a run of 200 has room for about ten calls; asking for five leaves
        // slack.
        EXPECT_GE(kept, 5);
        EXPECT_FALSE(bool(assets.fTimers[0].fCallback));
        const int32_t before = ReportedAssertionCount();
        assets.DispatchAppTimer(40960); // its slot is empty now
        assets.DispatchAppTimer(12);
        assets.SetAppTimer([] { return true; }, 20, 10); // no such slot
        // Each of the three calls above must report exactly once.
        EXPECT_EQ(ReportedAssertionCount(), before + 3);
    }
    os::StopBackend();
    os::ResetApp();
}

} // namespace
