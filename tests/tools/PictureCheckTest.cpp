// The missing-picture check: on a small game folder it lists exactly the pictures that are missing or of
// another size (with who draws them) and nothing once they are all there; templates' picture panes are
// collected with their pressed and second pictures, a button's at the pane's size.
#include "tools/PictureCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "framework/PaneBuilder.h"
#include "screens/ScreenBuilders.h"
#include "screens/shell/SetupTemplates.h"
#include "oslayer/ResMod.h"
#include "tools/Pictures.h"

namespace {

namespace fs = std::filesystem;

class PictureCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tv_picturecheck_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder / "Data");
    }
    void TearDown() override { fs::remove_all(fFolder); }

    // A picture module of the game folder holding pictures (number, width, height); cursors go by "~C".
    void WriteModule(const std::string& name, std::initializer_list<std::array<int32_t, 3>> pictures,
                     bool cursors = false)
    {
        LogPalette palette;
        palette.fEntries.assign(256, PaletteEntry{});
        os::ResModWriter module;
        for (const auto& [n, w, h] : pictures)
            module.Add(os::ResKey::Id(os::kResTypeBitmap),
                       os::ResKey::Name(cursors ? "~C" + std::to_string(n) : std::to_string(n) + ".BMP"),
                       tools::PackDib(tools::Canvas(w, h, 1), palette));
        ASSERT_TRUE(module.WriteFile((fFolder / "Data" / name).string()));
    }

    fs::path fFolder;
};

TEST_F(PictureCheckTest, ListsTheMissingAndTheMisSizedByOwnerAndNothingWhenAllIsThere)
{
    WriteModule("PictUniv.gob", {{4500, 640, 480}, {9480, 266, 141}, {3850, 1500, 450}, {7001, 10, 10}});
    WriteModule("PictEngl.gob", {{9410, 61, 24}});
    WriteModule("Cursors.gob", {{1000, 32, 32}}, true);
    WriteModule("Other.gob", {{5000, 640, 480}}); // not a picture module: its pictures do not count
    tools::PictureSizes present;
    std::string error;
    ASSERT_TRUE(tools::ReadDataSetPictures(fFolder.string(), present, &error)) << error;
    EXPECT_EQ(present.at(9410).fModule, "PictEngl.gob");
    EXPECT_EQ(present.at(tools::kCursorKey + 1000).fWidth, 32);
    EXPECT_EQ(present.count(1000), 0u); // a cursor is not picture 1000

    const std::vector<tools::WantedPicture> wanted = {
        {4500, 640, 480, "catalogue"},
        {9480, 266, 140, "catalogue"},           // one row short
        {3850, 1500, 450, "catalogue"},
        {7001, 0, 0, "catalogue"},                // any size
        {9410, 61, 24, "BuildShellTemplates 9421 'okay'", true},
        {9410, 0, 0, "BuildShellTemplates 9423 'okay'", true},
        {tools::kCursorKey + 1000, 32, 32, "catalogue"},
        {tools::kCursorKey + 1001, 32, 32, "catalogue"},   // missing cursor
        {5000, 640, 480, "catalogue"},            // missing: only in a module that is not a picture module
        {3001, 390, 315, "catalogue"},            // missing, the battle's
        {1212, 25, 25, "BuildMapScreenTemplates 1031 'gars'", true},
        {1212, 30, 30, "BuildMapScreenTemplates 1032 'gars'", true},
        {1212, 30, 30, "BuildMapScreenTemplates 1033 'gars'", true}, // most askers want 30 x 30
        {9480, 20, 20, "BuildShellTemplates 4000 'note'"},           // the catalogue's size wins
        {9310, 0, 0, "BuildShipyardTemplate 9300 'ship'"},
    };
    const std::vector<tools::PictureProblem> problems = tools::CheckPictures(wanted, present);
    struct Expected {
        int32_t number;
        const char* owner;
        const char* text;
    };
    const Expected expected[] = {
        {1212, "artbuttons", "missing (BuildMapScreenTemplates 1031 'gars' and 2 more)"},
        {3001, "battle", "missing (catalogue)"},
        {5000, "artscreens", "missing (catalogue)"},
        {9310, "windows", "missing (BuildShipyardTemplate 9300 'ship')"},
        {9480, "artscreens", "is 266 x 141, wants 266 x 140 (catalogue and 1 more)"},
        {1001, "artbuttons", "cursor missing (catalogue)"}, // the cursors follow the pictures
    };
    ASSERT_EQ(problems.size(), std::size(expected));
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].fNumber, expected[i].number);
        EXPECT_EQ(problems[i].fOwner, expected[i].owner) << expected[i].number;
        EXPECT_EQ(problems[i].fText, expected[i].text) << expected[i].number;
    }

    WriteModule("PictUniv.gob", {{4500, 640, 480}, {9480, 266, 140}, {3850, 1500, 450}, {7001, 10, 10},
                                 {5000, 640, 480}, {3001, 390, 315}, {1212, 30, 30}, {9310, 5, 5}});
    WriteModule("Cursors.gob", {{1000, 32, 32}, {1001, 32, 32}}, true);
    present.clear();
    ASSERT_TRUE(tools::ReadDataSetPictures(fFolder.string(), present, &error)) << error;
    EXPECT_TRUE(tools::CheckPictures(wanted, present).empty());
}

TEST_F(PictureCheckTest, AnUnreadableModuleOrFolderIsAnErrorNotAnEmptyList)
{
    tools::PictureSizes present;
    std::string error;
    EXPECT_FALSE(tools::ReadDataSetPictures((fFolder / "nowhere").string(), present, &error));
    EXPECT_FALSE(error.empty());
    std::ofstream(fFolder / "Data" / "PictUniv.gob") << "not a module";
    error.clear();
    EXPECT_FALSE(tools::ReadDataSetPictures(fFolder.string(), present, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PictureCheckTemplatesTest, CollectsEachPicturePaneWithItsPressedAndSecondPictures)
{
    using templates::Pane;
    static const TemplateFamily family({ViewTemplate{
        4700,
        {Pane(0, "TView", "view", "root", 0, 0, 640, 480, true, true),
         Pane(1, "TPicture", "pict", "back", 0, 0, 640, 480, true, true).Picture(4701),
         Pane(1, "TPictureButton", "pict", "okay", 10, 10, 61, 24, true, true).Picture(9410),
         Pane(1, "TUpDownPictureButton", "pict", "updn", 10, 40, 25, 25, true, true).Picture(4720),
         Pane(1, "T2PictureButton", "pict", "two ", 10, 70, 20, 20, true, true).Picture(4730).User(4731),
         Pane(1, "TPicture", "pict", "none", 10, 90, 20, 20, true, true)}}});
    const std::vector<tools::WantedPicture> found = tools::TemplatePictures(
        {{"Family", [](CHostWindow* host, int32_t n) { return family.Build(host, n); }}, {"Nothing", nullptr}});
    struct Expected {
        int32_t number, width, height;
        const char* where;
        bool button, companion;
    };
    const Expected expected[] = {
        {4701, 0, 0, "Family 4700 'back'", false, false},
        {9410, 61, 24, "Family 4700 'okay'", true, false},
        {4720, 25, 25, "Family 4700 'updn'", true, false},
        {4721, 25, 25, "Family 4700 'updn' pressed", true, true},
        {4730, 20, 20, "Family 4700 'two '", true, false},
        {4731, 20, 20, "Family 4700 'two ' second", true, true},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].fNumber, expected[i].number);
        EXPECT_EQ(found[i].fWidth, expected[i].width) << expected[i].number;
        EXPECT_EQ(found[i].fHeight, expected[i].height) << expected[i].number;
        EXPECT_EQ(found[i].fWhere, expected[i].where);
        EXPECT_EQ(found[i].fButton, expected[i].button) << expected[i].number;
        EXPECT_EQ(found[i].fCompanion, expected[i].companion) << expected[i].number;
    }
}

// A number that one pane names and that is another button's pressed picture is checked at the naming
// pane's size, however many buttons press into it; with no pane naming it, at the pressed buttons' size.
TEST(PictureCheckSizesTest, APaneNamingTheNumberOutranksButtonsPressingIntoIt)
{
    const std::vector<tools::WantedPicture> wanted = {
        {4024, 31, 51, "T 'end '", true},
        {4024, 11, 12, "T 'rght' pressed", true, true},
        {4024, 11, 12, "U 'rght' pressed", true, true},
        {4022, 11, 12, "T 'left' pressed", true, true},
    };
    tools::PictureSizes present = {{4024, {31, 51, "PictEngl.gob"}}, {4022, {11, 12, "PictEngl.gob"}}};
    EXPECT_TRUE(tools::CheckPictures(wanted, present).empty());
    present[4024] = {11, 12, "PictEngl.gob"};
    present[4022] = {31, 51, "PictEngl.gob"};
    const std::vector<tools::PictureProblem> problems = tools::CheckPictures(wanted, present);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].fNumber, 4022);
    EXPECT_NE(problems[0].fText.find("wants 11 x 12"), std::string::npos) << problems[0].fText;
    EXPECT_EQ(problems[1].fNumber, 4024);
    EXPECT_NE(problems[1].fText.find("wants 31 x 51"), std::string::npos) << problems[1].fText;
}

// The default data set's picture lists hold every picture the game's templates and the catalogue name,
// at the size they want (the sizes are the lists', so no art is needed).
TEST(PictureCheckDataTest, TheDataListsHoldEveryNamedPictureAtItsSize)
{
    tools::PictureSizes listed;
    std::string error;
    ASSERT_TRUE(tools::ReadListedPictures(std::string(TV_SOURCE_DIR) + "/data", listed, &error)) << error;
    EXPECT_EQ(listed.at(4500).fModule, "PictEngl.gob"); // the start menu has words
    EXPECT_EQ(listed.at(3850).fWidth, 1500);
    EXPECT_EQ(listed.at(tools::kCursorKey + 1053).fWidth, 32);
    std::vector<tools::WantedPicture> wanted = tools::CataloguePictures();
    const std::vector<tools::WantedPicture> fromTemplates = tools::TemplatePictures(ScreenBuilders());
    wanted.insert(wanted.end(), fromTemplates.begin(), fromTemplates.end());
    for (const tools::PictureProblem& p : tools::CheckPictures(wanted, listed))
        ADD_FAILURE() << p.fNumber << " " << p.fText << " [" << p.fOwner << "]";
}

TEST(PictureCheckDataTest, ABadPictureListIsAnError)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_picturecheck_badlist";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "pictures");
    std::ofstream(folder / "pictures" / "PictUniv.txt") << "# fine\n4500 640 480 placeholder\n4501 640 wide\n";
    tools::PictureSizes listed;
    std::string error;
    EXPECT_FALSE(tools::ReadListedPictures(folder.string(), listed, &error));
    EXPECT_NE(error.find("PictUniv.txt:3"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(tools::ReadListedPictures((folder / "nowhere").string(), listed, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// The game's own set-up templates: the start menu's screen picture and the random-map set-up's accept
// button with its pressed picture are found with the pane naming them.
TEST(PictureCheckTemplatesTest, FindsTheSetUpScreensPictures)
{
    const std::vector<tools::WantedPicture> found = tools::TemplatePictures({{"Setup", BuildSetupTemplates}});
    auto has = [&](int32_t number, const std::string& where) {
        return std::any_of(found.begin(), found.end(),
                           [&](const tools::WantedPicture& w) { return w.fNumber == number && w.fWhere == where; });
    };
    EXPECT_TRUE(has(4500, "Setup 1500 'main'"));
    EXPECT_TRUE(has(4540, "Setup 1501 'main'"));
    EXPECT_TRUE(has(4513, "Setup 1501 'okay' pressed"));
}

} // namespace
