// The game-state manager's texts: list items read from the language's string module (item n is entry n + 1)
// and the ordinal through the templates of list 10079.
#include <gtest/gtest.h>

#include <filesystem>

#include "oslayer/ResMod.h"
#include "platform/ResourceMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

namespace fs = std::filesystem;

class SimMgrTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tv_simtext_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(fFolder);
        os::ResModWriter w;
        // The ordinal templates: a language may put the number anywhere in its template.
        w.SetString(kListOrdinals * 100 + 1, "[1]st");
        w.SetString(kListOrdinals * 100 + 2, "[1]nd");
        w.SetString(kListOrdinals * 100 + 3, "[1]rd");
        w.SetString(kListOrdinals * 100 + 4, "No. [1]");
        w.SetString(kListUnitKinds * 100 + 1, "Militia");
        w.SetString(kListUnitKinds * 100 + 0, "not an item");
        const std::string path = (fFolder / "strings.gob").string();
        ASSERT_TRUE(w.WriteFile(path));
        ASSERT_TRUE(fResources.OpenStringModule(path));
        fSavedResources = gResourceMgr;
        gResourceMgr = &fResources;
    }
    void TearDown() override
    {
        gResourceMgr = fSavedResources;
        fs::remove_all(fFolder);
    }

    fs::path fFolder;
    CResourceMgr fResources;
    CResourceMgr* fSavedResources = nullptr;
    TSimMgr fSim;
};

TEST_F(SimMgrTextTest, ListItemsComeFromTheStringModule)
{
    std::string out = "stale";
    fSim.GetListString(kListUnitKinds, 0, out);
    EXPECT_EQ(out, "Militia"); // item 0 is entry 1
    fSim.GetListString(kListUnitKinds, 1, out);
    EXPECT_EQ(out, "");
    fSim.GetListString(kListUnitKinds, -1, out);
    EXPECT_EQ(out, "");
    fSim.GetListString(kListUnitKinds, 99, out); // entry 100 belongs to the next list
    EXPECT_EQ(out, "");
    // A list handed to the manager answers instead of the module.
    fSim.fStringLists[kListUnitKinds] = {"Guards"};
    fSim.GetListString(kListUnitKinds, 0, out);
    EXPECT_EQ(out, "Guards");
}

TEST_F(SimMgrTextTest, OrdinalsUseTheListTemplates)
{
    struct Case {
        int n;
        const char* expected;
    };
    const Case kCases[] = {
        {1, "1st"},       {11, "No. 11"}, {12, "No. 12"}, {13, "No. 13"}, {22, "22nd"},
        {111, "111st"},   {112, "112nd"}, {113, "113rd"}, {0, "No. 0"},   {-1, "No. -1"},
        {-22, "No. -22"}, {101, "101st"}, {14, "No. 14"},
    };
    for (const Case& c : kCases) {
        std::string out;
        fSim.FormatOrdinal(c.n, out);
        EXPECT_EQ(out, c.expected) << c.n;
    }
}

} // namespace
