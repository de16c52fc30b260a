// Start-up loads the language's grammar table; a missing or damaged table starts the game with names in
// their default forms.
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "oslayer/Fs.h"
#include "tests/app/GameFolderFixture.h"
#include "world/text/TLanguageMgr.h"
#include "worldgen/UPlaceNames.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// Starts the whole game on a data folder and checks which name forms the global language manager
// then gives, with the table intact, damaged or removed. A test that alters the table does so
// before Start(), because start-up reads it.
class GrammarStartTest : public GameFolderTest {
protected:
    std::unique_ptr<CGameApp> fApp;
    bool Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        return fApp->InitInstance();
    }
    void TearDown() override
    {
        // Null after the damaged-table loop, which has already shut down its last game.
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
};

TEST_F(GrammarStartTest, TheDataSetsTableIsLoaded)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gLanguageMgr, nullptr);
    EXPECT_EQ(gLanguageMgr->GetWordForm("nNetherlands", 'c'), "of the Netherlands");
    EXPECT_EQ(gLanguageMgr->GetDisplayForm("mFrance"), "France");
    EXPECT_EQ(gPlaceNameContext.fNamingIndex, gLanguageMgr->fPlaceNameStyle);
}

TEST_F(GrammarStartTest, ADamagedTableStartsWithDefaultForms)
{
    const std::string damaged[] = {std::string("%[a", 3), std::string("%[z a m n\n.m\t\xff*\n.", 17),
                                   std::string(4000, '\t') + "\n%R\n%NX\n",
                                   std::string(300, '.') + "\n.m_\tx *\n"};
    for (const std::string& bytes : damaged) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before Start() reads them.
        std::ofstream(Data("preplut.ENG"), std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(Start());
        ASSERT_NE(gLanguageMgr, nullptr);
        // A damaged table still drops the leading character; with no table, "mParis" comes back
        // whole.
        EXPECT_EQ(gLanguageMgr->GetWordForm(" Lyon", 'a'), "Lyon");
        EXPECT_EQ(gLanguageMgr->fStoryTextFile, "news.tex");
        fApp->ExitInstance(0);
        fApp.reset();
    }
}

TEST_F(GrammarStartTest, NoTableLeavesNamesWhole)
{
    // Stops here if removal fails, as the checks below hold only without the file.
    ASSERT_TRUE(os::RemoveFile(Data("preplut.ENG")));
    ASSERT_TRUE(Start());
    ASSERT_NE(gLanguageMgr, nullptr);
    EXPECT_FALSE(gLanguageMgr->fHasTable);
    EXPECT_EQ(gLanguageMgr->GetWordForm("mParis", 'a'), "mParis");
    EXPECT_EQ(gLanguageMgr->GetDisplayForm("mParis"), "mParis");
}

} // namespace
