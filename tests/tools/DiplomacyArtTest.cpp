// The diplomacy screen's pictures: the chosen panel tab joined to the panel in the panel's dark while the
// others are parted from it by a seam; the grants and trade tabs changed in the diplomacy phase; the map
// keys showing the very colours the map fills its countries with (the palette entries of the map view's
// relation and treaty codes).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ScreenArtFixture.h"
#include "framework/UViewMgr.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace {

using tools::Rgba;
using tools::RgbaImage;

constexpr Rgba kPanelDark{34, 26, 20, 255};
constexpr Rgba kSeam{40, 30, 22, 255};

class DiplomacyArtTest : public screenart::DrawingTest {
protected:
    Rgba CodeColour(int32_t code) const { return fMapper.Colour(uint8_t(TViewMgr::GetPaletteIndex(code))); }
};

TEST_F(DiplomacyArtTest, TheChosenTabJoinsThePanelAndTheOthersArePartedFromIt)
{
    // The left picture's side toward the panel is its last column, the right picture's its first; the rows
    // are the middles of the template's click zones.
    struct Case {
        const char* fRecipe;
        int fColumn;
        std::vector<std::pair<int, bool>> fRows; // a tab's middle row, and whether it is the chosen one
    };
    const Case cases[] = {
        {"diptabs left info", 39, {{38, true}, {82, false}}},
        {"diptabs left council", 39, {{38, false}, {82, true}}},
        {"diptabs right treaties", 0, {{22, true}, {59, false}, {96, false}}},
        {"diptabs right grants", 0, {{22, false}, {59, true}, {96, false}}},
        {"diptabs right trade", 0, {{22, false}, {59, false}, {96, true}}},
        {"diptabs right offers phase", 0, {{22, true}, {59, false}, {96, false}}},
        {"diptabs right none", 0, {{22, false}, {59, false}, {96, false}}},
    };
    for (const Case& c : cases) {
        const RgbaImage img = Make(c.fRecipe, 40, 120);
        for (const auto& [row, chosen] : c.fRows)
            EXPECT_EQ(img.At(c.fColumn, row), chosen ? kPanelDark : kSeam) << c.fRecipe << " row " << row;
    }
    // In the diplomacy phase the grants and trade tabs are out of use and look it; the treaties tab turns
    // into the offers' tab.
    const RgbaImage normal = Make("diptabs right none", 40, 120), phase = Make("diptabs right none phase", 40, 120);
    for (int row : {22, 59, 96}) {
        bool differs = false;
        for (int x = 4; x < 36; ++x)
            for (int y = row - 10; y < row + 10; ++y) differs = differs || !(normal.At(x, y) == phase.At(x, y));
        EXPECT_TRUE(differs) << "row " << row;
    }
}

TEST_F(DiplomacyArtTest, TheKeysShowTheColoursTheMapFillsWith)
{
    // The relation bands 0-8 left to right under "Hostile" and "Friendly" (codes 200-208), in the relations'
    // key (picture 5014).
    const RgbaImage relations = Make("mapkey 3", 241, 117);
    for (int band = 0; band < 9; ++band)
        EXPECT_EQ(relations.At(38 + 20 * band + 10, 45), CodeColour(200 + band)) << "band " << band;
    // The treaties (picture 5013): peace 67, war 68, pact 66, alliance 65, empire 64, left of their captions.
    const RgbaImage treaties = Make("mapkey 2", 241, 117);
    const struct {
        int fX, fY, fCode;
    } swatches[] = {{36, 43, 67}, {36, 62, 68}, {160, 34, 66}, {160, 51, 65}, {160, 68, 64}};
    for (const auto& s : swatches) EXPECT_EQ(treaties.At(s.fX - 27, s.fY - 5), CodeColour(s.fCode)) << s.fCode;
}

} // namespace
