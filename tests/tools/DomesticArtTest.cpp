// The domestic screens' pictures painted to their templates: panes placed in the picture's coordinates
// through nested clusters, and every picture the lists paint from a template found with its panes
// inside it; the technologies' pictures in the lists for every technology.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "framework/PaneBuilder.h"
#include "screens/domestic/IndustryTemplates.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/DomesticArt.h"
#include "tools/MapArt.h"
#include "tools/PaletteMaker.h"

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

TEST(DomesticArtTest, AWindowsPictureHasASocketUnderEachButtonAndItsProductInItsCluster)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tv_domestic_art_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // An unpacked freecol: light paper and wood, and every goods or figure picture a solid green square.
    const fs::path root = folder / "freecol";
    fs::create_directories(root / "DEBIAN");
    std::ofstream(root / "DEBIAN/control") << "Package: freecol\nVersion: 1.0-1\n";
    const std::string images = "usr/share/games/freecol/default/resources/images/";
    const std::string ui = "usr/share/games/freecol/base/resources/images/ui/";
    const tools::Rgba kGreen{20, 200, 40, 255};
    for (const auto& [file, colour] : std::vector<std::pair<std::string, tools::Rgba>>{
             {ui + "bg_paper.png", {236, 226, 200, 255}},
             {ui + "bg_brown.png", {150, 100, 60, 255}},
             {images + "goods/cloth.png", kGreen},
             {images + "goods/cotton.png", kGreen},
             {images + "goods/lumber.png", kGreen},
             {images + "goods/silver.png", kGreen},
             {images + "misc/coin.png", kGreen},
             {images + "units/wagon/wagonTrain.png", kGreen},
             {images + "units/civilian/indenturedServant.png", kGreen},
             {images + "units/civilian/masterBlacksmith.png", kGreen},
             {images + "units/civilian/freeColonist.png", kGreen}}) {
        fs::create_directories((root / file).parent_path());
        std::string error;
        ASSERT_TRUE(tools::SavePng((root / file).string(), tools::RgbaImage(16, 16, colour), &error)) << error;
    }
    tools::ArtSources sources;
    sources.Discover({root.string()}, (folder / "no-status").string(), "/nonexistent");
    LogPalette palette;
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/palette.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(tools::ParsePalette(text.str(), palette, &error)) << error;
    const tools::PaletteMapper mapper(palette);
    tools::ArtBook book(sources, mapper);
    const auto picture = book.Make("painted 9200", 270, 120, &error);
    ASSERT_TRUE(picture) << error;
    auto dark = [&](int x, int y) {
        const tools::Rgba p = picture->At(x, y);
        return p.r + p.g + p.b < 200;
    };
    auto green = [&](int x, int y) { return picture->At(x, y) == kGreen; };
    int32_t shownAs = 0;
    const ViewTemplate* t = tools::DomesticTemplateOf(9200, &shownAs);
    ASSERT_NE(t, nullptr);
    int sockets = 0, clusters = 0;
    for (const tools::PaneBox& b : tools::PanesOverPicture(*t, shownAs)) {
        const std::string cls = b.fPane->fClass;
        if (cls.find("Button") != std::string::npos || cls.find("Arrow") != std::string::npos) {
            // The rim one pixel outside the button is the socket's dark edge, all round.
            ++sockets;
            for (int x = b.fLeft - 1; x <= b.fLeft + b.fWidth; ++x) {
                EXPECT_TRUE(dark(x, b.fTop - 1)) << cls << " at " << x;
                EXPECT_TRUE(dark(x, b.fTop + b.fHeight)) << cls << " at " << x;
            }
        }
        if (cls == "TIndustryCluster") {
            // The goods it makes stand at its left, before its arrows.
            ++clusters;
            int seen = 0;
            for (int y = b.fTop; y < std::min(b.fTop + b.fHeight, picture->fHeight); ++y)
                for (int x = b.fLeft; x < b.fLeft + 49; ++x) seen += green(x, y) ? 1 : 0;
            EXPECT_GT(seen, 100);
        }
    }
    EXPECT_EQ(sockets, 3) << "the expand button and the cluster's two arrows";
    EXPECT_EQ(clusters, 1);
    EXPECT_FALSE(dark(100, 40)) << "the paper between the panes stays light";

    // The railway's and the trade school's windows: what each slider makes stands at its left, and a
    // marker's place is the plain paper while it is hidden (no box to tick there). The lumber mill's second
    // goods stand after its "-or-".
    struct Window {
        int32_t fPicture, fHeight;
        int fSliders;
    };
    for (const Window& w : {Window{9214, 128, 1}, Window{9209, 270, 2}, Window{9204, 160, 2}}) {
        const bool greenGoods = w.fPicture != 9204; // its lumber and paper are not the fixture's squares
        SCOPED_TRACE(w.fPicture);
        const auto painted = book.Make("painted " + std::to_string(w.fPicture), 270, w.fHeight, &error);
        ASSERT_TRUE(painted) << error;
        const ViewTemplate* window = tools::DomesticTemplateOf(w.fPicture, &shownAs);
        ASSERT_NE(window, nullptr);
        const tools::Rgba plainPaper = painted->At(262, 6);
        int sliders = 0;
        for (const tools::PaneBox& b : tools::PanesOverPicture(*window, shownAs)) {
            const std::string cls = b.fPane->fClass;
            if (cls == "TIndustryCluster" || cls == "TRailCluster") {
                ++sliders;
                int seen = 0;
                for (int y = b.fTop; y < std::min(b.fTop + b.fHeight, painted->fHeight); ++y)
                    for (int x = b.fLeft; x < b.fLeft + 49; ++x) seen += painted->At(x, y) == kGreen ? 1 : 0;
                if (greenGoods) EXPECT_GT(seen, 100) << cls;
            }
            if (b.fPane->fIdentifier == templates::Id("or  ") && w.fPicture == 9204) {
                int drawn = 0;
                for (int y = b.fTop - 6; y < b.fTop + 20; ++y)
                    for (int x = b.fLeft + b.fWidth + 3; x < b.fLeft + b.fWidth + 31; ++x)
                        drawn += painted->At(x, y) != plainPaper ? 1 : 0;
                EXPECT_GT(drawn, 100) << "the paper after the -or-";
            }
            if (cls == "TStaticText" && !b.fPane->fShown && b.fWidth == 14 && b.fHeight == 14) {
                // Lit toward pale paper (so the red marker reads) and fading out with no edge: the paper
                // along a row through the light, below the signs, changes by small steps only, back to the
                // plain paper a dozen pixels away.
                const int y = b.fTop + 10;
                auto sum = [&](int x) {
                    const tools::Rgba p = painted->At(x, y);
                    return p.r + p.g + p.b;
                };
                const int plain = plainPaper.r + plainPaper.g + plainPaper.b;
                EXPECT_GT(sum(b.fLeft + 6), plain + 30) << "a hidden marker's place is lit";
                EXPECT_EQ(sum(b.fLeft + 19), plain) << "the light fades out";
                for (int x = b.fLeft + 6; x < b.fLeft + 19; ++x) EXPECT_LT(std::abs(sum(x) - sum(x + 1)), 40) << x;
            }
        }
        EXPECT_EQ(sliders, w.fSliders);
    }
    fs::remove_all(folder);
}

} // namespace
