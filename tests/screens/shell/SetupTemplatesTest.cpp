// The set-up templates build the pane trees of their tables: the panes in creation order under each
// superview, their classes, places, pictures and states; other numbers build nothing.
#include "screens/shell/SetupTemplates.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/ScenarioChooser.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace templatetest;
using namespace templatetest::panes;

// Builds each template by its number and checks the resulting tree from the root down. A test
// finds a pane by its four-character id and casts it to the class it needs, compares the ids of
// direct subviews in order, then hands rows to ExpectPanes, each giving id, class, place, size,
// shown and enabled. Find also reaches panes nested deeper and gives null for an absent id. Its
// parameter takes only literals of four characters, so short ids are padded with blanks, as in
// "map ".
TView* Find(TView* root, const char (&id)[5])
{
    return root->FindSubView(MakeFourCC(id));
}

TEST(SetupTemplatesTest, TheStartMenuIsOnePictureWithItsInvisibleZones)
{
    Tree root(BuildSetupTemplates(nullptr, 1500));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fSize, (Point{2000, 2000}));
    auto* main = dynamic_cast<TGameSetupPicture*>(Find(root.get(), "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, 4500);
    EXPECT_EQ(main->fSize, (Point{640, 480}));
    EXPECT_EQ(SubviewIds(main), "load|rand|mult|high|scen|curs|quit|pref|engr");
    // The zones pair shown false with enabled true: nothing of them is seen, yet they can be
    // clicked. curs and engr are the reverse.
    ExpectPanes(main, {{"load", "TControl", {61, 111}, {137, 84}, false, true},
                       {"rand", "TControl", {14, 209}, {138, 171}, false, true},
                       {"mult", "TControl", {458, 258}, {143, 140}, false, true},
                       {"high", "TControl", {448, 113}, {164, 78}, false, true},
                       {"scen", "TControl", {1, 397}, {156, 72}, false, true},
                       {"curs", "TInfoBarText", {180, 424}, {274, 52}, true, false},
                       {"quit", "TControl", {221, 102}, {195, 195}, false, true},
                       {"pref", "TControl", {540, 399}, {100, 73}, false, true},
                       {"engr", "TView", {250, 310}, {140, 90}, true, false}});
    EXPECT_EQ(dynamic_cast<TControl*>(Find(main, "quit"))->fEventNumber, kEvtHotZone);
}

TEST(SetupTemplatesTest, TheRandomMapSetupHoldsItsControlsInTheMovableCluster)
{
    Tree root(BuildSetupTemplates(nullptr, 1501));
    ASSERT_NE(root, nullptr);
    auto* main = dynamic_cast<TSetupRandomMapPicture*>(Find(root.get(), "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, kSetupBackground);
    // SubviewIds lists one level only, so stuf, diff and name each get a check of their own. A
    // pane moved to another superview fails here even if its class and size stay the same.
    EXPECT_EQ(SubviewIds(main), "hot!|stuf|key |auto|canc|cncl|coat|glob");
    EXPECT_EQ(SubviewIds(Find(main, "stuf")), "map |tcou|flag|coun|okay|diff|dift|tnam|name");
    EXPECT_EQ(SubviewIds(Find(main, "diff")), "dif0|dif1|dif2|dif3|dif4");
    EXPECT_EQ(SubviewIds(Find(main, "name")), "hist|rand");
    // Places are relative to the superview: stuf at (288, 4) plus "map " at (14, 10) puts the
    // preview at (302, 14), where template 1503 has its pmap. Moving stuf therefore moves
    // everything in it. "key " is hidden but enabled, auto hidden and disabled.
    ExpectPanes(main, {{"stuf", "TCluster", {288, 4}, {345, 466}, true, false},
                       {"map ", "TMapPreviewView", {14, 10}, {kPreviewWidth, kPreviewHeight}, true, false},
                       {"flag", "TGWorldPartView", {25, 225}, {32, 24}, true, false},
                       {"coun", "TEditText", {23, 249}, {306, 22}, true, true},
                       {"okay", "TUpDownPictureButton", {128, 418}, {96, 30}, true, true},
                       {"dif4", "TRadioText", {2, 66}, {298, 16}, true, true},
                       {"rand", "TRadioText", {118, 2}, {115, 16}, true, true},
                       {"key ", "TControl", {265, 281}, {14, 14}, false, true},
                       {"auto", "TStaticText", {217, 66}, {65, 41}, false, false},
                       {"coat", "TPicture", {173, 333}, {70, 94}, true, false},
                       {"glob", "TNoHilitePicture", {147, 134}, {128, 128}, true, true}});
    EXPECT_EQ(dynamic_cast<TEditText*>(Find(main, "coun"))->fMaxChars, 30);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(main, "dif4"))->fText, "Nigh-On Impossible");
    EXPECT_EQ(dynamic_cast<TPicture*>(Find(main, "coat"))->fPictureId, kSetupCoatBuilding);
    EXPECT_EQ(dynamic_cast<TPicture*>(Find(main, "glob"))->fPictureId, kGlobeFirstFrame);
}

TEST(SetupTemplatesTest, TheScenarioChooserKeepsItsDescriptionsHiddenUntilAChoice)
{
    Tree root(BuildSetupTemplates(nullptr, 1503));
    ASSERT_NE(root, nullptr);
    auto* main = dynamic_cast<TScenarioChooser*>(Find(root.get(), "main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->fPictureId, kScenarioChooserPicture);
    EXPECT_EQ(SubviewIds(main), "pmap|star|cdes|sdes|list|exit|curs|more");
    // The four panes that wait for a choice are both hidden and disabled, so star cannot be
    // pressed early; list and exit are enabled from the start. star at (416, 422) falls where
    // template 1501 has okay: 288 + 128 and 4 + 418.
    ExpectPanes(main, {{"pmap", "TMapPreviewView", {302, 14}, {kPreviewWidth, kPreviewHeight}, false, false},
                       {"star", "TUpDownPictureButton", {416, 422}, {96, 30}, false, false},
                       {"cdes", "TDeluxeText", {309, 230}, {310, 185}, false, false},
                       {"sdes", "TDeluxeText", {48, 230}, {228, 222}, false, false},
                       {"list", "TTextList", {39, 61}, {244, 110}, true, true},
                       {"exit", "TClickZone", {0, 62}, {37, 240}, true, true},
                       {"more", "TDropShadowText", {40, 176}, {242, 20}, true, false}});
    EXPECT_EQ(dynamic_cast<TTextList*>(Find(main, "list"))->RowsPerPage(), 6);
}

TEST(SetupTemplatesTest, TheNameClassQuestionAndTheTextPage)
{
    Tree question(BuildSetupTemplates(nullptr, 966));
    ASSERT_NE(question, nullptr);
    // The root itself is the window here, so its place is read from question and not from a pane
    // below it.
    EXPECT_NE(dynamic_cast<TWindow*>(question.get()), nullptr);
    EXPECT_EQ(question->fLocation, (Point{160, 138}));
    TView* dialog = Find(question.get(), "DLOG");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SubviewIds(dialog), "ques|form|okay");
    EXPECT_EQ(dynamic_cast<TPicture*>(dialog)->fPictureId, 4541);

    // The text page has a builder of its own; BuildSetupTemplates gives null for 2200.
    Tree page(BuildTextPageTemplate(nullptr, 2200));
    ASSERT_NE(page, nullptr);
    TView* main = Find(page.get(), "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(SubviewIds(main), "text|tool|curs|patc");
    EXPECT_EQ(SubviewIds(Find(main, "tool")), "end |seas|trea");
    // The pane is built with the page but starts hidden.
    EXPECT_FALSE(Find(main, "end ")->fShown);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find(main, "seas"))->fText, "Winter, 1888");
}

TEST(SetupTemplatesTest, TheCapitalSiteScreenAndItsDialogBuildTheirTrees)
{
    Tree site(BuildSetupTemplates(nullptr, 952));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(IdText(site->fIdentifier), "base");
    TView* main = Find(site.get(), "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(SubviewIds(main), "tool|DLOG|send|curs");
    EXPECT_EQ(SubviewIds(Find(main, "tool")), "quer|canc");
    // The rows are looked up from the root so that main itself can be one of them. The parts
    // adjoin: DLOG spans 5 to 517, where tool begins, and tool's width of 123 reaches the right
    // edge at 640. send ends at 239, one pixel before curs.
    ExpectPanes(site.get(), {{"main", "TMapUberPicture", {0, 0}, {640, 480}, true, false},
                             {"tool", "TToolBarCluster", {517, 0}, {123, 480}, true, false},
                             {"quer", "TPictureButton", {91, 8}, {26, 36}, false, true},
                             {"canc", "TPictureButton", {4, 8}, {83, 36}, false, true},
                             {"DLOG", "TCitySiteView", {5, 27}, {512, 448}, true, true},
                             {"send", "TUpDownPictureButton", {220, 10}, {19, 11}, false, false},
                             {"curs", "TInfoBarText", {240, 4}, {275, 22}, true, false}});
    EXPECT_EQ(dynamic_cast<TPicture*>(main)->fPictureId, 1016);

    Tree place(BuildSetupTemplates(nullptr, 953));
    ASSERT_NE(place, nullptr);
    auto* window = dynamic_cast<TWindow*>(place.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fSize, (Point{328, 175}));
    TView* dialog = Find(place.get(), "DLOG");
    ASSERT_NE(dialog, nullptr);
    // Four blanks are an id like any other, here that of a static text, so the blank entry in this
    // string is a pane and not a gap.
    EXPECT_EQ(SubviewIds(dialog), "titl|okay|cncl|    |sust");
    // The dialog fills its window exactly, 328 by 175 from (0, 0). The two buttons differ by a
    // pixel in height, 24 and 23.
    ExpectPanes(place.get(), {{"DLOG", "TPlaceCityDialog", {0, 0}, {328, 175}, true, false},
                              {"titl", "TStaticText", {46, 17}, {238, 26}, true, false},
                              {"okay", "TUpDownPictureButton", {255, 142}, {61, 24}, true, true},
                              {"cncl", "TUpDownPictureButton", {13, 142}, {61, 23}, true, true},
                              {"    ", "TStaticText", {17, 92}, {168, 14}, true, false},
                              {"sust", "TStaticText", {14, 59}, {299, 29}, true, false}});
    EXPECT_EQ(dynamic_cast<TPicture*>(dialog)->fPictureId, 9420);
}

TEST(SetupTemplatesTest, OtherNumbersBuildNothing)
{
    // Null means the number is not this builder's: 1502 is built by BuildShellTemplates and 2200
    // by BuildTextPageTemplate, so a number added here must not be one of theirs.
    for (int32_t number : {1502, 1505, 1507, 1508, 2200, 9480, 0})
        EXPECT_EQ(BuildSetupTemplates(nullptr, number), nullptr) << number;
    // The reverse check: 1500 and 966 are templates of BuildSetupTemplates.
    for (int32_t number : {1500, 2201, 966})
        EXPECT_EQ(BuildTextPageTemplate(nullptr, number), nullptr) << number;
}

} // namespace
