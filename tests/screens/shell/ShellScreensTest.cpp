// The shell screens' own rules: the volume sliders' levels and values, the high-score file as the screen
// reads it, the final score's multiplier row, the five-picture check box; and the pane trees of the
// load/save, game menu, query, preferences, credits, high-score and final score templates.
#include "screens/shell/CreditsPicture.h"
#include "screens/shell/GameMenu.h"
#include "screens/shell/GameScorePicture.h"
#include "screens/shell/HighScoresPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/MadnessButton.h"
#include "screens/shell/PreferencesPicture.h"
#include "screens/shell/QueryFloater.h"
#include "screens/shell/SetupTemplates.h"
#include "screens/shell/ShellTemplates.h"
#include "screens/shell/TwoPicSlider.h"

#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "oslayer/Bytes.h"
#include "screens/shell/MapPreview.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace templatetest;
using namespace templatetest::panes;

// Tests the shell screens in two halves. The first calls the rules directly: slider arithmetic and
// dragging, high-score records built as bytes by ScoreRecord, multiplier texts and the check box's
// choice of picture. The second builds templates by number and walks their trees, with Find for a
// pane, PictureOf for its picture id and ExpectPanes for rows of id, class, place, size, shown and
// enabled. The high scores and the final score come from BuildSetupTemplates, the other trees from
// BuildShellTemplates.
TEST(TwoPicSliderTest, LevelsAndValuesOfANinetyOnePixelSlider)
{
    struct Case {
        int32_t value, maximum, level;
    };
    // Level = value x 79 / maximum, then 12 higher unless 0.
    const Case kToLevel[] = {{255, 255, 91}, {0, 255, 0},  {50, 100, 51},  {1, 100, 0},
                             {100, 100, 91}, {2, 100, 13}, {300, 255, 91}, {-5, 100, 0}};
    // The division cuts: 50 x 79 / 100 = 39, plus 12 is 51, while 1 x 79 / 100 = 0 stays 0 instead
    // of becoming 12. Of a maximum of 100, 2 is the lowest value that shows, at 13. Values outside
    // the range are held to its ends, so 300 of 255 gives 91.
    for (const Case& c : kToLevel) EXPECT_EQ(SliderLevel(c.value, 91, c.maximum), c.level) << c.value;
    // Value = (level - 12) x maximum / 79; below 12 the slider is off.
    const Case kToValue[] = {{0, 100, 11},   {0, 100, 0},    {0, 100, 12}, {49, 100, 51},
                             {100, 100, 91}, {255, 255, 91}, {3, 255, 13}};
    // Here the level goes in and the value is expected. Level 13 of 255 gives 1 x 255 / 79 = 3.
    for (const Case& c : kToValue) EXPECT_EQ(SliderValue(c.level, 91, c.maximum), c.value) << c.level;
    // A volume of 50 shown and stored again without a touch comes back as 49.
    EXPECT_EQ(SliderValue(SliderLevel(50, 91, 100), 91, 100), 49);
}

TEST(TwoPicSliderTest, ADragPastEitherEndStopsAtFullOrEmpty)
{
    TTwoPicSlider slider;
    slider.fSize = Point{102, 91};
    slider.fKind = SliderKind::kSound;
    TMouseTracker tracker;
    // The first argument is the phase: 1 moves the level, 0 does not. The level is the height less
    // the mouse's v, held between 0 and 91: -40 would give 131 and stops at 91, 500 stops at 0,
    // and 80 gives 11.
    slider.TrackMouse(1, tracker, Point{}, Point{10, -40}, true);
    EXPECT_EQ(slider.fLevel, 91);
    EXPECT_EQ(slider.Value(), 100);
    slider.TrackMouse(1, tracker, Point{}, Point{10, 500}, true);
    EXPECT_EQ(slider.fLevel, 0);
    EXPECT_EQ(slider.Value(), 0);
    slider.TrackMouse(1, tracker, Point{}, Point{10, 80}, true); // level 11: still off
    EXPECT_EQ(slider.Value(), 0);
    // At v 0 a drag would give 91; the level keeps the 11 of the drag before, so this check
    // depends on that call.
    slider.TrackMouse(0, tracker, Point{}, Point{10, 0}, true); // the press itself moves nothing
    EXPECT_EQ(slider.fLevel, 11);
}

// Lays out one 36-byte record: a little-endian score in bytes 0 to 3, then 32 bytes of name filled
// up with zeros. A longer name is cut, and one of exactly 32 characters leaves no terminator. The
// cast keeps the bits of a negative score, so -5 can be stored.
std::vector<uint8_t> ScoreRecord(int32_t score, const std::string& name)
{
    std::vector<uint8_t> record(36, 0);
    os::StoreU32LE(record.data(), uint32_t(score));
    std::memcpy(record.data() + 4, name.data(), std::min<size_t>(name.size(), 32));
    return record;
}

TEST(HighScoresTest, TheScreenShowsMissingCutAndOddFilesRowByRow)
{
    // No file: no rows.
    EXPECT_EQ(ShownHighScores(ParseHighScores({}, "")), 0);

    // Three whole records and a cut fourth: three rows; the fourth's score is there but its name is cut.
    std::vector<uint8_t> bytes;
    for (const auto& [score, name] : {std::pair{900, "Osterlund"}, {700, "Kaldoria"}, {650, "Varn"}}) {
        const std::vector<uint8_t> r = ScoreRecord(score, name);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    const std::vector<uint8_t> fourth = ScoreRecord(600, "Brenmark");
    std::vector<uint8_t> cut = bytes;
    // Only two of the fourth record's four score bytes are kept. 600 would fit in those two, yet
    // the row's score is 0: a score that is not whole is not read in part, and the row does not
    // count as shown.
    cut.insert(cut.end(), fourth.begin(), fourth.begin() + 2);
    HighScoreTable rows = ParseHighScores(cut, "");
    EXPECT_EQ(ShownHighScores(rows), 3);
    EXPECT_EQ(rows[1].fName, "Kaldoria");
    EXPECT_EQ(rows[3].fScore, 0);

    // A record of 0 or below ends the list even when better ones follow.
    std::vector<uint8_t> odd = bytes;
    const std::vector<uint8_t> zero = ScoreRecord(-5, "Nobody");
    // Offset 36 is one whole record, so the -5 becomes row 1 and Kaldoria moves to row 2. The
    // parser keeps the rows as they stand; it is ShownHighScores that stops counting at the first
    // score not above 0.
    odd.insert(odd.begin() + 36, zero.begin(), zero.end());
    rows = ParseHighScores(odd, "");
    EXPECT_EQ(ShownHighScores(rows), 1);
    EXPECT_EQ(rows[2].fScore, 700);

    // A name of 32 characters without its terminator shows all 32.
    rows = ParseHighScores(ScoreRecord(10, std::string(32, 'N')), "");
    EXPECT_EQ(ShownHighScores(rows), 1);
    EXPECT_EQ(rows[0].fName, std::string(32, 'N'));

    // Bytes past the tenth record are not read.
    std::vector<uint8_t> many;
    // The twelve scores run from 1000 down to 989, all fit to show, so the count of 10 can come
    // only from the table's limit.
    for (int i = 0; i < 12; ++i) {
        const std::vector<uint8_t> r = ScoreRecord(1000 - i, "P" + std::to_string(i));
        many.insert(many.end(), r.begin(), r.end());
    }
    rows = ParseHighScores(many, "");
    EXPECT_EQ(ShownHighScores(rows), 10);
    EXPECT_EQ(rows[9].fName, "P9");
}

TEST(GameScoreTest, TheMultiplierRowFollowsTheDifficulty)
{
    // The number is the multiplier in tenths; the fraction is written only when it is not zero, 15
    // as x1.5 but 20 as x2.
    const std::pair<int32_t, const char*> kCases[] = {
        {10, "x1"}, {15, "x1.5"}, {20, "x2"}, {25, "x2.5"}, {30, "x3"}};
    for (const auto& [tenths, text] : kCases) EXPECT_EQ(MultiplierText(tenths), text) << tenths;
}

TEST(MadnessButtonTest, FivePicturesFromItsBase)
{
    TMadnessButton box;
    // DoPostCreate takes the base from fPictureId, so the picture must be set before that call.
    box.fPictureId = 4158;
    box.fEnabled = 1;
    // Made from its template: the template's picture is the base, the box checked and toggled by a click.
    box.DoPostCreate(0);
    EXPECT_EQ(box.fBasePicture, 4158);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.fEventNumber, kEvtCheckBox);
    struct Case {
        bool checked, pressed;
        int16_t picture;
    };
    // Unchecked adds 2 to the base and pressed adds 1: 4158 + 2 + 1 = 4161.
    for (const Case c : {Case{true, false, 4158}, Case{true, true, 4159}, Case{false, false, 4160},
                         Case{false, true, 4161}}) {
        box.fChecked = c.checked;
        box.fHilite = c.pressed;
        EXPECT_EQ(box.PictureForState(), c.picture) << c.checked << c.pressed;
    }
    // The box is still unchecked and pressed from the last case, yet it gets base + 4: disabled
    // outranks both.
    box.fEnabled = 0;
    EXPECT_EQ(box.PictureForState(), 4162);
}

// ---- The templates ----

TView* Find(TView* root, const char (&id)[5])
{
    return root->FindSubView(MakeFourCC(id));
}

// Gives the picture id of the pane found, or -1 when it is absent or no TPicture, so a wrong tree
// fails a comparison instead of dereferencing null.
int32_t PictureOf(TView* root, const char (&id)[5])
{
    auto* picture = dynamic_cast<TPicture*>(Find(root, id));
    return picture ? picture->fPictureId : -1;
}

TEST(ShellScreenTemplatesTest, TheLoadSaveScreenHasItsSlotsAndAHiddenPreview)
{
    Tree root(BuildShellTemplates(nullptr, 1502));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fSize, (Point{640, 480}));
    auto* main = dynamic_cast<TLoadSavePicture*>(Find(root.get(), "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, kLoadSaveBackground);
    // The slots are not created in numerical order: slt3 comes before slt2, and slt7 down to slt4
    // follow. Find a slot by its id, not by its position among the subviews.
    EXPECT_EQ(SubviewIds(main), "slt0|slt1|slt3|slt2|slt7|slt6|slt5|slt4|cncl|plat|otto|curs");
    EXPECT_EQ(SubviewIds(Find(main, "plat")), "okay|map |info");
    // The hidden flag is plat's own: okay, "map " and info inside it keep shown true. The
    // preview's 324 by 180 is three pixels a tile for 108 columns and 60 rows.
    ExpectPanes(main, {{"slt0", "TNoHiliteText", {72, 290}, {225, 21}, true, true},
                       {"slt2", "TNoHiliteText", {73, 360}, {225, 21}, true, true},
                       {"slt7", "TNoHiliteText", {346, 394}, {225, 21}, true, true},
                       {"slt4", "TNoHiliteText", {345, 290}, {225, 21}, true, true},
                       {"cncl", "TClickZone", {2, 221}, {67, 252}, false, true},
                       {"plat", "TPicture", {290, 1}, {350, 255}, false, false},
                       {"okay", "TUpDownPictureButton", {233, 205}, {96, 30}, true, true},
                       {"map ", "TMapPreviewView", {12, 13}, {324, 180}, true, false},
                       {"info", "TStaticText", {20, 197}, {205, 43}, true, false},
                       {"otto", "TControl", {71, 80}, {188, 49}, false, true},
                       {"curs", "TInfoBarText", {49, 19}, {201, 30}, true, false}});
    EXPECT_EQ(PictureOf(main, "plat"), kLoadSavePanel);
    EXPECT_EQ(PictureOf(main, "okay"), kLoadSaveOkay);
    EXPECT_EQ(dynamic_cast<TControl*>(Find(main, "otto"))->fEventNumber, 20);
    EXPECT_EQ(dynamic_cast<TControl*>(Find(main, "slt5"))->fEventNumber, 13);
}

TEST(ShellScreenTemplatesTest, TheGameMenuAndTheQueryWindowAreModalWindowsOfHiddenButtons)
{
    Tree menu(BuildShellTemplates(nullptr, 4140));
    ASSERT_NE(menu, nullptr);
    auto* window = dynamic_cast<TWindow*>(menu.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fLocation, (Point{102, 51}));
    EXPECT_TRUE(window->fDialogBehavior.fModal);
    auto* dialog = dynamic_cast<TFlagOptionsPicture*>(Find(menu.get(), "DLOG"));
    ASSERT_NE(dialog, nullptr);
    // Picture ids and template numbers are separate: template 4140 shows picture 1330, while the
    // query window below has 4122 for both.
    EXPECT_EQ(dialog->fPictureId, 1330);
    EXPECT_EQ(SubviewIds(dialog),
              "txt0|txt1|txt2|txt3|txt4|txt5|txt6|save|newg|load|pref|cred|quit|cncl|txt7");
    ExpectPanes(dialog, {{"txt0", "TDropShadowText", {98, 22}, {129, 15}, true, false},
                         {"save", "TPictureButton", {112, 65}, {97, 37}, false, true},
                         {"quit", "TPictureButton", {10, 297}, {65, 27}, false, true},
                         {"cncl", "TPictureButton", {11, 335}, {65, 27}, false, true},
                         {"txt7", "TDropShadowText", {84, 340}, {126, 18}, true, false}});
    EXPECT_EQ(PictureOf(dialog, "cred"), 1335);
    EXPECT_EQ(dynamic_cast<TControl*>(Find(dialog, "cncl"))->fEventNumber, 34);
    EXPECT_EQ(dynamic_cast<TControl*>(Find(dialog, "load"))->fEventNumber, 10);

    Tree query(BuildShellTemplates(nullptr, 4122));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->fLocation, (Point{180, 63}));
    auto* floater = dynamic_cast<TQueryFloater*>(Find(query.get(), "DLOG"));
    ASSERT_NE(floater, nullptr);
    EXPECT_EQ(floater->fPictureId, 4122);
    EXPECT_EQ(SubviewIds(floater),
              "advi|oref|news|deal|batt|char|cncl|titl|tex0|tex1|tex2|tex3|tex4|tex5|tex6");
    ExpectPanes(floater, {{"advi", "TPictureButton", {113, 65}, {97, 37}, false, true},
                          {"oref", "T2PictureButton", {11, 150}, {65, 27}, false, true},
                          {"char", "T2PictureButton", {12, 298}, {65, 27}, false, true},
                          {"tex6", "TStaticText", {89, 115}, {144, 15}, true, false}});
    EXPECT_EQ(Find(floater, "batt")->fUserValue, 4133);
    EXPECT_EQ(PictureOf(floater, "batt"), 4127);
}

TEST(ShellScreenTemplatesTest, ThePreferencesScreenHasNoFirstTwoControlsAndTheCreditsTwoColumns)
{
    Tree root(BuildShellTemplates(nullptr, 4150));
    ASSERT_NE(root, nullptr);
    auto* main = dynamic_cast<TGamePreferencesPicture*>(Find(root.get(), "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, 4149);
    // The order starts at optc. The two checks that follow also search nested panes, so opta and
    // optb are nowhere under main.
    EXPECT_EQ(SubviewIds(main), "optc|optd|opte|soun|musi|tbr2|txtb|txta|txtc|txtd|txte|opca|tpca|tool|curs");
    EXPECT_EQ(Find(main, "opta"), nullptr);
    EXPECT_EQ(Find(main, "optb"), nullptr);
    // nooo, okay and quer are not direct subviews of main, so their places count from the panes
    // that hold them. opca and tpca start hidden and disabled together.
    ExpectPanes(main, {{"optc", "TCzechBox", {54, 295}, {102, 91}, true, true},
                       {"opte", "TMadnessButton", {390, 156}, {160, 160}, true, true},
                       {"soun", "TTwoPicSlider", {54, 92}, {102, 91}, true, true},
                       {"musi", "TTwoPicSlider", {194, 92}, {102, 91}, true, true},
                       {"txta", "TDeluxeText", {57, 193}, {96, 47}, true, false},
                       {"opca", "TRadioTextCluster", {370, 429}, {195, 20}, false, false},
                       {"nooo", "TRadioText", {98, 2}, {95, 16}, true, true},
                       {"tpca", "TDeluxeText", {370, 380}, {195, 47}, false, false},
                       {"okay", "TPictureButton", {5, 32}, {31, 51}, false, true},
                       {"quer", "TPictureButton", {6, 3}, {22, 38}, false, true}});
    // This is the base the box counts from, so the four pictures after it are used as well.
    EXPECT_EQ(PictureOf(main, "opte"), 4158);

    Tree credits(BuildShellTemplates(nullptr, 4175));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->fSize, (Point{2000, 2000}));
    auto* picture = dynamic_cast<TCreditsPicture*>(Find(credits.get(), "main"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->fPictureId, 4592);
    EXPECT_TRUE(picture->fEnabled);
    // The columns do not overlap: cred ends at 36 + 257 = 293 and cre2 starts at 326.
    ExpectPanes(picture, {{"cred", "TDeluxeText", {36, 19}, {257, 428}, true, false},
                          {"cre2", "TDeluxeText", {326, 19}, {290, 428}, true, false}});
}

TEST(ShellScreenTemplatesTest, TheHighScoresAndTheFinalScoreComeWithTheSetUpScreens)
{
    Tree scores(BuildSetupTemplates(nullptr, 1504));
    ASSERT_NE(scores, nullptr);
    auto* list = dynamic_cast<THighScoresPicture*>(Find(scores.get(), "main"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->fPictureId, kHighScoresPicture);
    EXPECT_EQ(SubviewIds(list), "labl");

    Tree final(BuildSetupTemplates(nullptr, 1515));
    ASSERT_NE(final, nullptr);
    auto* score = dynamic_cast<TGameScorePicture*>(Find(final.get(), "main"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->fPictureId, kGameScorePicture);
    // numi is created between numd and nume, so a pane's position in this list does not follow its
    // letter.
    EXPECT_EQ(SubviewIds(score),
              "scra|scrb|scrc|scrd|scre|scrf|scrg|scrh|scri|scrj|scrk|scrl|numa|numb|numc|numd|"
              "numi|nume|numf|numg|numh|numj|numk|numl|vict|ptfr|done");
    ExpectPanes(score, {{"scrd", "TDropShadowText", {118, 309}, {150, 48}, true, false},
                        {"numl", "TDropShadowText", {532, 440}, {73, 24}, true, false},
                        {"vict", "TDropShadowText", {130, 44}, {396, 72}, true, false},
                        {"done", "TPictureButton", {7, 38}, {61, 52}, false, true}});
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(score, "numa"))->fJustification, -1);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(score, "vict"))->fJustification, 1);
    EXPECT_EQ(PictureOf(score, "done"), 4596);
}

TEST(ShellScreenTemplatesTest, OtherNumbersBuildNothing)
{
    // 1501, 1503, 1504 and 1515 belong to BuildSetupTemplates; 4141 and 4151 sit next to real
    // templates, so matching by range instead of by exact number would fail here.
    for (int32_t number : {1501, 1503, 1504, 1515, 4141, 4151, 0})
        EXPECT_EQ(BuildShellTemplates(nullptr, number), nullptr) << number;
}

} // namespace
