// Language manager: the grammar table's forms of stored names, its directives, and damaged tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PipeRescuer.h"
#include "world/text/TLanguageMgr.h"

namespace {

// Forms a to b, classes m to n; class m says "le *" and "du *".
const std::string kFixture = "%[a b m n\n.m\tle *\tdu *\n.n_\tla *\tde la *\n";

struct FormCase {
    const char* table;
    const char* name;
    char form;
    const char* expected;
};

class LanguageMgrForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(LanguageMgrForms, GivesTheForm)
{
    const FormCase& c = GetParam();
    TLanguageMgr mgr;
    mgr.LoadFromText(c.table);
    EXPECT_EQ(mgr.GetWordForm(c.name, c.form), c.expected) << c.name << " form " << int(c.form);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageMgrForms,
    ::testing::Values(FormCase{kFixture.c_str(), "mParis", 'a', "le Paris"},
                      FormCase{kFixture.c_str(), "mParis", 'b', "du Paris"},
                      FormCase{kFixture.c_str(), "nFrance", 'b', "de la France"},
                      FormCase{kFixture.c_str(), "mParis", 'c', "mParis"}, // outside the forms
                      FormCase{kFixture.c_str(), "mParis", 0, "mParis"},
                      FormCase{kFixture.c_str(), " Lyon", 'a', "Lyon"},
                      FormCase{kFixture.c_str(), " Lyon", 'b', "Lyon"},
                      FormCase{kFixture.c_str(), "xParis", 'a', "xParis"}, // class outside the table
                      FormCase{"", " Lyon", 'a', "Lyon"},                  // no table
                      FormCase{"", "mParis", 'a', "mParis"}, FormCase{kFixture.c_str(), "", 'a', ""},
                      // A row with fewer patterns than forms leaves the rest without one.
                      FormCase{"%[a c m m\n.m\tle *\n", "mRhin", 'a', "le Rhin"},
                      FormCase{"%[a c m m\n.m\tle *\n", "mRhin", 'b', "mRhin"},
                      // Range 2 rows follow range 1 rows.
                      FormCase{"%[a a m m,p r\n.q\tzu *\n", "qBonn", 'a', "zu Bonn"},
                      // A row before the layout, or of a class outside both ranges, is not read.
                      FormCase{".m\tle *\n%[a a m m\n", "mX", 'a', "mX"},
                      FormCase{"%[a a m m\n.z\tle *\n.m\t**\n", "mX", 'a', "XX"},
                      // ">" is skipped at the start of a line.
                      FormCase{">%[a a m m\n>.m\tun *\n", "mX", 'a', "un X"},
                      // A "#" line ends the table.
                      FormCase{"%[a a m m\n#\n.m\tun *\n", "mX", 'a', "mX"},
                      // The last line is used only when its line break came before the end of the file.
                      FormCase{"%[a a m m\n.m\tun *", "mX", 'a', "mX"},
                      // Carriage returns end patterns.
                      FormCase{"%[a b m m\r\n.m\tun *\tdes *\r\n", "mX", 'b', "des X"},
                      // A layout running backwards, or cut short, makes no table.
                      FormCase{"%[b a m m\n.m\tun *\tx\n", "mX", 'a', "mX"},
                      FormCase{"%[a\n.m\tun *\n", "mX", 'a', "mX"},
                      FormCase{"%[a a m m,p\n.m\tun *\n", "mX", 'a', "mX"}));

TEST(LanguageMgr, DisplayForms)
{
    TLanguageMgr bare;
    EXPECT_EQ(bare.GetDisplayForm("mParis"), "mParis");
    EXPECT_EQ(bare.GetDisplayForm(" Lyon"), "Lyon");
    TLanguageMgr mgr;
    mgr.LoadFromText(kFixture);
    EXPECT_EQ(mgr.GetDisplayForm("mParis"), "Paris");
    EXPECT_EQ(mgr.GetDisplayForm(" Lyon"), "Lyon");
    EXPECT_EQ(mgr.GetDisplayForm("Paris"), "Paris");
    EXPECT_EQ(mgr.GetDisplayForm("(none)"), "(none)");
    EXPECT_EQ(mgr.GetDisplayForm(""), "");
}

// A name is spelt alike wherever it shows: the screens' display form drops exactly the class letter the
// texts' word forms read, so a name that opens with a sign or with a letter of no class keeps it.
TEST(LanguageMgr, TheDisplayFormAgreesWithTheWordForms)
{
    struct Case {
        const char* what;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"an apostrophe, no class letter (an older game's name)", "'Ul Hijafrah", "'Ul Hijafrah"},
        {"an apostrophe behind its class letter", "m'Ul Hijafrah", "'Ul Hijafrah"},
        {"a lower-case name behind its class letter", "mlngnapuik", "lngnapuik"},
        {"a lower-case letter of no class", "xParis", "xParis"},
        {"a capital", "Paris", "Paris"},
        {"the blank class", " Lyon", "Lyon"},
    };
    TLanguageMgr mgr;
    mgr.LoadFromText("%[a b m n\n.m\t*\tof *\n.n_\tthe *\tof the *\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mgr.GetDisplayForm(c.stored), c.shown);
        EXPECT_EQ(mgr.GetWordForm(c.stored, 'a'), c.shown);
    }
}

TEST(LanguageMgr, DirectivesSetFilesStyleAndDefaultClass)
{
    TLanguageMgr mgr;
    mgr.LoadFromText("%NX stories.txt\r\n%NB stories.tab\n%NQ other\n%R12\n%[a a m n\n.n_\t*\n.m\t*\n");
    EXPECT_EQ(mgr.fStoryTextFile, "stories.txt");
    EXPECT_EQ(mgr.fStoryTableFile, "stories.tab");
    EXPECT_EQ(mgr.fPlaceNameStyle, 12);
    EXPECT_EQ(mgr.fDefaultClass, 'n');
    EXPECT_EQ(mgr.fAllowedClasses, 2u);
    // No ask form: the default class without a dialog.
    int asked = 0;
    gNameClassPromptHook = [&](const std::string&, const std::vector<NameClassChoice>&) {
        return ++asked, 0;
    };
    EXPECT_EQ(mgr.AskNameClass("Rome"), 'n');
    EXPECT_EQ(asked, 0);
    gNameClassPromptHook = {};
}

TEST(LanguageMgr, MalformedDirectivesKeepTheDefaults)
{
    TLanguageMgr mgr;
    mgr.LoadFromText("%R\n%Rabc\n%R99999999999\n%N\n%NX\n%G\n%Z whatever\n%\n.\n");
    EXPECT_EQ(mgr.fPlaceNameStyle, 6);
    EXPECT_EQ(mgr.fStoryTextFile, "news.tex");
    EXPECT_EQ(mgr.fStoryTableFile, "news.tab");
    EXPECT_EQ(mgr.fAskForm, 0);
    EXPECT_FALSE(mgr.fHasTable);
}

TEST(LanguageMgr, AskingOffersTheAllowedClassesInTheAskForm)
{
    TLanguageMgr mgr;
    mgr.LoadFromText("%Gb\n%[a b m m,p r\n.m\t*\t*\n.p\tx *\ty *\n.q_\tu *\tv *\n.r_\tw *\tz *\n");
    std::vector<NameClassChoice> seen;
    gNameClassPromptHook = [&](const std::string&, const std::vector<NameClassChoice>& choices) {
        seen = choices;
        return choices[1].fRow;
    };
    EXPECT_EQ(mgr.AskNameClass("Oslo"), 'r');
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].fSample, "v Oslo");
    EXPECT_EQ(seen[1].fSample, "z Oslo");
    // An answer that was not offered takes the first offered class.
    gNameClassPromptHook = [](const std::string&, const std::vector<NameClassChoice>&) { return 7; };
    EXPECT_EQ(mgr.AskNameClass("Oslo"), 'q');
    gNameClassPromptHook = {};
    EXPECT_EQ(mgr.AskNameClass("Oslo"), 'q');
}

TEST(LanguageMgr, OverlongLinesArePassedOver)
{
    TLanguageMgr mgr;
    const std::string longRow = ".m\t" + std::string(300, 'y') + "*\n";
    mgr.LoadFromText("%[a a m n\n" + longRow + ".n\tle *\n");
    EXPECT_EQ(mgr.GetWordForm("mX", 'a'), "mX");
    EXPECT_EQ(mgr.GetWordForm("nX", 'a'), "le X");
}

class LanguageMgrFiles : public ::testing::Test {
protected:
    std::filesystem::path fDir;
    void SetUp() override
    {
        fDir = std::filesystem::temp_directory_path() /
               ("tv_lang_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override { std::filesystem::remove_all(fDir); }
    void Put(const std::string& name, const std::string& bytes)
    {
        std::ofstream(fDir / name, std::ios::binary) << bytes;
    }
    std::string Folder() const { return (fDir / "").string(); }
};

TEST_F(LanguageMgrFiles, LoadReadsTheFileAndReloadingResets)
{
    Put("preplut.ENG", "%NX x.tex\n" + kFixture);
    TLanguageMgr mgr;
    ASSERT_TRUE(mgr.Load("preplut.ENG", Folder()));
    EXPECT_EQ(mgr.GetWordForm("mParis", 'a'), "le Paris");
    EXPECT_EQ(mgr.fStoryTextFile, "x.tex");
    Put("other", "nothing here\n");
    ASSERT_TRUE(mgr.Load("other", Folder()));
    EXPECT_EQ(mgr.fStoryTextFile, "news.tex");
    EXPECT_EQ(mgr.fDefaultClass, ' ');
    EXPECT_EQ(mgr.GetWordForm("mParis", 'a'), "mParis");
    EXPECT_FALSE(mgr.Load("missing", Folder()));
    EXPECT_FALSE(mgr.fHasTable);
}

TEST_F(LanguageMgrFiles, APipeInPlaceOfTheTableIsNeverWaitedOn)
{
    testpipe::PipeRescuer pipe((fDir / "preplut.ENG").string());
    ASSERT_TRUE(pipe.Made());
    TLanguageMgr mgr;
    EXPECT_FALSE(mgr.Load("preplut.ENG", Folder()));
    EXPECT_FALSE(mgr.fHasTable);
    EXPECT_FALSE(pipe.Stop());
}

TEST_F(LanguageMgrFiles, DamagedFilesGiveDefaultFormsWithoutFault)
{
    std::string good = "%[a b m n\n.m\tle *\tdu *\n.n_\tla *\tde la *\n%NX t.tex\n";
    std::string damaged;
    for (size_t i = 0; i < good.size(); ++i) damaged += char(good[i] ^ (i % 3 == 0 ? 0x5A : 0));
    for (const std::string& bytes :
         {damaged, good.substr(0, 7), good.substr(0, 13), std::string(600, '%'),
          std::string("\0\0\n\0.\n", 6), std::string(1000, '\n'), std::string(255, '.') + "\n"}) {
        Put("preplut.ENG", bytes);
        TLanguageMgr mgr;
        ASSERT_TRUE(mgr.Load("preplut.ENG", Folder()));
        // Whatever survived, forms stay within the name and the patterns read.
        for (char form = 'a'; form <= 'c'; ++form) (void)mgr.GetWordForm("mParis", form);
        EXPECT_EQ(mgr.GetDisplayForm(" Lyon"), "Lyon");
    }
}

// A typed name (no class letter) is stored so that its display form is the text as typed: a lower-case
// first letter is never taken for a class letter.
TEST(LanguageMgr, ATypedNameIsStoredSoThatItShowsAsTyped)
{
    struct Case {
        const char* what;
        const char* table; // nullptr: no language manager
        const char* typed;
        const char* kept;
        const char* stored;
    };
    const Case cases[] = {
        {"default class", "%[a b m n\n.m_\tle *\tdu *\n.n\tla *\n", "netcheckworl", "", "mnetcheckworl"},
        {"one letter", "%[a b m n\n.m_\tle *\tdu *\n", "n", "", "mn"},
        {"a capital", "%[a b m n\n.m_\tle *\tdu *\n", "Ida", "", "mIda"},
        {"the kept name's class stays", kFixture.c_str(), "France", "nFrance", "nFrance"},
        {"another name than the kept one", kFixture.c_str(), "Gaul", "nFrance", "nGaul"},
        {"no table: the blank", "", "ida", "", " ida"},
        {"a capital class letter is none", "%[a a M N\n.M_\t*\n", "ida", "", " ida"},
        {"no language manager: the blank", nullptr, "ida", "", " ida"},
    };
    TLanguageMgr* const saved = gLanguageMgr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLanguageMgr mgr;
        mgr.LoadFromText(c.table ? c.table : "");
        gLanguageMgr = c.table ? &mgr : nullptr;
        const std::string stored = StoredFormOfTypedName(c.typed, c.kept);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(mgr.GetDisplayForm(stored), c.typed);
    }
    gLanguageMgr = saved;
}

TEST(LanguageMgr, CodeText)
{
    EXPECT_EQ(LanguageCodeText('E' | ('N' << 8) | ('G' << 16)), "ENG");
    EXPECT_EQ(LanguageCodeText(0), "");
}

TEST(LanguageMgr, TheDefaultDataSetTableLoads)
{
    const std::filesystem::path source = std::filesystem::path(TV_SOURCE_DIR) / "data" / "grammar";
    TLanguageMgr mgr;
    ASSERT_TRUE(mgr.Load("preplut.eng", (source / "").string()));
    EXPECT_EQ(mgr.GetWordForm("nNetherlands", 'd'), "in the Netherlands");
    EXPECT_EQ(mgr.GetWordForm("mFrance", 'c'), "of France");
    EXPECT_EQ(mgr.GetDisplayForm("nNetherlands"), "Netherlands");
    EXPECT_EQ(mgr.fDefaultClass, 'm');
    EXPECT_EQ(mgr.fAskForm, 'a');
    EXPECT_EQ(mgr.fStoryTableFile, "news.tab");
}

} // namespace
