// The string check: the default data set holds every text the game asks for, every string list the code
// names is in the register, and the check reports what a module lacks.
#include "tools/StringCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/StringLists.h"
#include "tools/DataSet.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder under the system's temporary directory, made before the
// body runs and removed after it, so the tests can write modules and sources without touching the
// source tree.
class StringCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so two tests of this fixture running at
        // once don't clear each other's files.
        fFolder =
            fs::temp_directory_path() /
            ("tv_strcheck_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // A run that was cut off before TearDown can leave files behind, and an old module would
        // be picked up with the new ones.
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    fs::path fFolder;
};

// Builds the data set from the source tree's data folder and checks every string module in it on
// its own, so a text missing from one module fails even if another has it.
TEST_F(StringCheckTest, TheDefaultDataSetLacksNoString)
{
    tools::BuildOptions o;
    o.fSources = std::string(TV_SOURCE_DIR) + "/data";
    o.fOut = (fFolder / "game").string();
    o.fCopyFonts = false;
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(o, nullptr, &error)) << error;
    std::vector<std::string> modules;
    ASSERT_TRUE(tools::FindStringModules(o.fOut, modules, &error)) << error;
    // With no modules the loop below would check nothing and the test would pass.
    ASSERT_FALSE(modules.empty());
    for (const std::string& path : modules) {
        os::ResModule strings;
        ASSERT_TRUE(strings.LoadFile(path, &error)) << error;
        for (const tools::MissingString& m : tools::FindMissingStrings(strings))
            ADD_FAILURE() << path << ": list " << m.fList << " entry " << m.fEntry << " missing (" << m.fWhat
                          << ")";
    }
}

TEST_F(StringCheckTest, EveryListTheCodeNamesIsRegistered)
{
    const std::vector<tools::CodeListUse> uses = tools::FindListNumbersInCode(TV_SOURCE_DIR);
    // The scan finds the lists it must: a constant, a number handed to a text routine, a list of the
    // platform layer.
    auto found = [&](int32_t list, const std::string& file) {
        // rfind from position 0 is a starts-with test: "world/" accepts any file in that folder,
        // and a file's full path accepts any line in it.
        return std::any_of(uses.begin(), uses.end(), [&](const tools::CodeListUse& u) {
            return u.fList == list && u.fWhere.rfind(file, 0) == 0;
        });
    };
    // These keep the loop below from passing merely because the scan found nothing.
    EXPECT_TRUE(found(10079, "world/"));
    EXPECT_TRUE(found(10057, "framework/UViewMgr.cpp"));
    EXPECT_TRUE(found(10083, "platform/NativeDialogs.cpp"));
    EXPECT_TRUE(found(8000, "worldgen/"));
    for (const tools::CodeListUse& use : tools::UnregisteredLists(uses))
        ADD_FAILURE() << use.fWhere << ": string list " << use.fList << " is not in the register";
}

TEST_F(StringCheckTest, ReportsMissingAndEmptyEntries)
{
    // Every registered entry present but two: entry 4 of list 10079 absent, entry 2 of list 10057 empty.
    const std::string path = (fFolder / "strings.gob").string();
    os::ResModWriter without;
    // Both ends of a use's range are included. A string's number is list * 100 + entry, so the
    // entry left out here is 1007904.
    for (const StringListUse& use : StringListUses())
        for (int32_t e = use.fFirstEntry; e <= use.fLastEntry; ++e)
            if (!(use.fList == 10079 && e == 4))
                without.SetString(uint32_t(use.fList) * 100 + uint32_t(e),
                                  use.fList == 10057 && e == 2 ? "" : "text");
    ASSERT_TRUE(without.WriteFile(path));
    os::ResModule strings;
    std::string error;
    ASSERT_TRUE(strings.LoadFile(path, &error)) << error;
    const std::vector<tools::MissingString> missing = tools::FindMissingStrings(strings);
    // Stops the test before the indexing below can run past the end.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].fList, 10057);
    EXPECT_EQ(missing[0].fEntry, 2);
    EXPECT_EQ(missing[1].fList, 10079);
    EXPECT_EQ(missing[1].fEntry, 4);
}

// Of the five lines in A.cpp three count as lists; the picture and cost constants don't, though
// their numbers lie close by. Nor does B.cpp's kListTest, as it is under tests.
TEST_F(StringCheckTest, FindsListNumbersInSources)
{
    fs::create_directories(fFolder / "world");
    fs::create_directories(fFolder / "tests");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(fFolder / "world" / "A.cpp") << "constexpr int kListThings = 10098;\n"
                                                  "    ListString(10089, kind);\n"
                                                  "    gResourceMgr->GetIndString(text, 10096, 3);\n"
                                                  "constexpr int kTerrainPictures = 10041;\n"
                                                  "constexpr int kFortCost = 10000;\n";
    std::ofstream(fFolder / "tests" / "B.cpp") << "constexpr int kListTest = 10095;\n";
    const std::vector<tools::CodeListUse> uses = tools::FindListNumbersInCode(fFolder.string());
    std::vector<int32_t> lists;
    for (const tools::CodeListUse& u : uses) lists.push_back(u.fList);
    EXPECT_EQ(lists, (std::vector<int32_t>{10098, 10089, 10096}));
    EXPECT_EQ(uses.front().fWhere, "world/A.cpp:1");
    // None of the three numbers may be added to the register, or this count drops.
    EXPECT_EQ(tools::UnregisteredLists(uses).size(), 3u);
}

} // namespace
