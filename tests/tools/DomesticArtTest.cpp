// The domestic screens' pictures painted to their templates: panes placed in the picture's coordinates
// through nested clusters, and every picture the lists paint from a template found with its panes
// inside it; the technologies' pictures in the lists for every technology.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "framework/PaneBuilder.h"
#include "tools/DomesticArt.h"

namespace {

using templates::Id;
using templates::Pane;

struct Listed {
    int fWidth, fHeight;
    std::string fRecipe;
};

// The art recipes of the universal picture list by picture number.
std::map<int, Listed> ListedArt()
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/pictures/PictUniv.txt");
    std::map<int, Listed> listed;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int id = 0, w = 0, h = 0;
        std::string kind;
        if (!(words >> id >> w >> h >> kind) || kind != "art") continue;
        std::string recipe;
        std::getline(words >> std::ws, recipe);
        listed[id] = {w, h, recipe};
    }
    return listed;
}

TEST(DomesticArtTest, PanesArePlacedInThePicturesCoordinatesThroughTheirClusters)
{
    // A window on the screen at (300, 200); its picture's pane at (0, 1) in it; a cluster at (19, 87)
    // holding an arrow at (49, 4); then a pane of the window's own after the picture's subtree.
    const ViewTemplate t{9999,
                         {
                             Pane(0, "TWindow", "wind", "WIND", 300, 200, 270, 120, true, true),
                             Pane(1, "TView", "pict", "DLOG", 0, 1, 270, 120, true, false).Picture(9999),
                             Pane(2, "TIndustryCluster", "clus", "fabr", 19, 87, 239, 36, true, false),
                             Pane(3, "TSidewaysArrow", "pict", "left", 49, 4, 13, 13, true, true),
                             Pane(2, "TStaticText", "stat", "name", 19, 7, 117, 16, true, false),
                             Pane(1, "TStaticText", "stat", "late", 5, 5, 10, 10, true, false),
                         }};
    const std::vector<tools::PaneBox> boxes = tools::PanesOverPicture(t, 9999);
    ASSERT_EQ(boxes.size(), 3u) << "the pane after the picture's subtree is not over it";
    EXPECT_EQ(boxes[0].fPane->fIdentifier, Id("fabr"));
    EXPECT_EQ(std::make_pair(boxes[0].fLeft, boxes[0].fTop), std::make_pair(19, 87));
    EXPECT_EQ(boxes[0].fParent, -1);
    EXPECT_EQ(std::make_pair(boxes[1].fLeft, boxes[1].fTop), std::make_pair(68, 91));
    EXPECT_EQ(boxes[1].fDepth, 2);
    EXPECT_EQ(boxes[1].fParent, 0);
    EXPECT_EQ(std::make_pair(boxes[2].fLeft, boxes[2].fTop), std::make_pair(19, 7));
    EXPECT_TRUE(tools::PanesOverPicture(t, 1234).empty()) << "no pane shows that picture";
}

TEST(DomesticArtTest, EveryPicturePaintedToATemplateHoldsItsPanes)
{
    int painted = 0;
    for (const auto& [id, listed] : ListedArt()) {
        if (listed.fRecipe.rfind("painted ", 0) != 0) continue;
        ++painted;
        EXPECT_EQ(listed.fRecipe, "painted " + std::to_string(id)) << "a picture paints its own template";
        int32_t shownAs = 0;
        const ViewTemplate* t = tools::DomesticTemplateOf(id, &shownAs);
        ASSERT_NE(t, nullptr) << "picture " << id;
        const std::vector<tools::PaneBox> boxes = tools::PanesOverPicture(*t, shownAs);
        EXPECT_FALSE(boxes.empty()) << "picture " << id;
        std::vector<bool> holds(boxes.size(), false); // a cluster's box may run past; what it holds may not
        for (const tools::PaneBox& b : boxes)
            if (b.fParent >= 0) holds[size_t(b.fParent)] = true;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const tools::PaneBox& b = boxes[i];
            if (holds[i]) continue;
            EXPECT_GE(b.fLeft, 0) << "picture " << id;
            EXPECT_GE(b.fTop, 0) << "picture " << id;
            EXPECT_LE(b.fLeft + b.fWidth, listed.fWidth) << "picture " << id << " pane at " << b.fLeft;
            EXPECT_LE(b.fTop + b.fHeight, listed.fHeight) << "picture " << id << " pane at " << b.fTop;
        }
    }
    EXPECT_GT(painted, 0);
    // Every building's construction dialog and expansion dialogs are painted from the dialogs' templates.
    int32_t shownAs = 0;
    EXPECT_NE(tools::DomesticTemplateOf(9280, &shownAs), nullptr);
    EXPECT_EQ(shownAs, 9270);
    EXPECT_NE(tools::DomesticTemplateOf(9257, &shownAs), nullptr);
    EXPECT_EQ(shownAs, 9251);
    EXPECT_EQ(tools::DomesticTemplateOf(1234, &shownAs), nullptr);
}

TEST(DomesticArtTest, EveryTechnologyHasItsButtonsPlateAndPage)
{
    const std::map<int, Listed> listed = ListedArt();
    auto recipe = [&](int id) { return listed.count(id) ? listed.at(id).fRecipe : std::string("(none)"); };
    for (int t = 0; t < tools::kTechnologies; ++t) {
        const std::string n = std::to_string(t);
        EXPECT_EQ(recipe(2372 + t), "techplate " + n);
        EXPECT_EQ(recipe(2199 + t), "techpage " + n);
        if (t == 0) continue; // known from the start: never sold, no store button
        EXPECT_EQ(recipe(2303 + 2 * t), "techbutton " + n);
        EXPECT_EQ(recipe(2304 + 2 * t), "techbutton " + n + " pressed");
    }
}

} // namespace
