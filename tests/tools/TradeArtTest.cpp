// The trade screens' pictures: each transport ledger line drawn for the place and the commodity the
// ledger's template gives its picture; a line's stepper arrows and gauge groove where the line view puts
// its steppers and paints its gauge (they move with the column), none on the total line; the commodity tab
// strips with a tab for each commodity of the tab control's order, the selected look apart from the plain
// one on every tab, and no tab where the strip has no commodity.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "ScreenArtFixture.h"
#include "framework/UAmountBars.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/TradeTemplates.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/PaletteMaker.h"
#include "tools/Pictures.h"

namespace {

using tools::RgbaImage;

struct ListedArt {
    int fWidth = 0, fHeight = 0;
    std::vector<std::string> fWords; // the recipe's
};

// The art recipes of a picture list by picture number.
std::map<int, ListedArt> Listed(const std::string& list)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/pictures/" + list);
    std::map<int, ListedArt> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int id = 0;
        ListedArt art;
        std::string kind;
        if (!(words >> id >> art.fWidth >> art.fHeight >> kind) || kind != "art") continue;
        for (std::string w; words >> w;) art.fWords.push_back(w);
        out[id] = art;
    }
    return out;
}

bool Same(const RgbaImage& a, const RgbaImage& b, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!(a.At(x, y) == b.At(x, y))) return false;
    return true;
}

TEST(TradeArtTest, EveryLedgerLineIsDrawnForThePlaceAndCommodityOfItsPane)
{
    const std::map<int, ListedArt> listed = Listed("PictEngl.txt");
    const ViewTemplate* ledger = TransportLedgerTemplates().Find(kTransportLedgerTemplate);
    ASSERT_NE(ledger, nullptr);
    int lines = 0;
    for (const PaneSpec& pane : ledger->fPanes) {
        if (std::string(pane.fClass) != "TTransportPicture" || !pane.fPicture) continue;
        ++lines;
        const auto it = listed.find(*pane.fPicture);
        ASSERT_NE(it, listed.end()) << *pane.fPicture << " is not drawn";
        const std::vector<std::string>& w = it->second.fWords;
        ASSERT_GE(w.size(), 5u) << *pane.fPicture;
        EXPECT_EQ(w[0], "ledgerline") << *pane.fPicture;
        EXPECT_EQ(std::make_pair(it->second.fWidth, it->second.fHeight), std::make_pair(pane.fWidth, pane.fHeight));
        EXPECT_EQ(std::stoi(w[2]), pane.fLeft) << *pane.fPicture;
        EXPECT_EQ(std::stoi(w[3]), pane.fTop) << *pane.fPicture;
        const int commodity = pane.fIdentifier == MakeFourCC("tota") ? -1 : CommodityOfTag(pane.fIdentifier);
        EXPECT_EQ(std::stoi(w[1]), commodity) << *pane.fPicture;
    }
    EXPECT_EQ(lines, 19) << "eighteen commodity lines and the total";
}

using TradeArtDrawingTest = screenart::DrawingTest;

TEST_F(TradeArtDrawingTest, TheStepperArrowsAndTheGaugeGrooveFollowTheLinesColumn)
{
    // The left column's steppers stand at 85 and 211, the right column's at 81 and 207 (11 x 12 from row
    // 8); the gauge starts at 97 or 93 and the groove's sunk edge is the row above it.
    const RgbaImage left = Make("ledgerline 3 70 304 Coal", 224, 30);
    const RgbaImage right = Make("ledgerline 3 325 304 Coal", 224, 30);
    const RgbaImage total = Make("ledgerline -1 325 397 Total", 224, 30);
    struct Place {
        const RgbaImage& fLine;
        int fLeftArrow, fRightArrow, fGauge;
    };
    for (const Place& p : {Place{left, 85, 211, 97}, Place{right, 81, 207, 93}}) {
        for (int x : {p.fLeftArrow, p.fRightArrow}) {
            EXPECT_FALSE(Same(p.fLine, total, x, 8, x + 11, 20)) << "a stepper at " << x;
            EXPECT_EQ(p.fLine.At(x, 14).r, 40) << "the stepper's outline at " << x;
        }
        EXPECT_LT(p.fLine.At(p.fGauge + 50, 12).r, 100) << "the groove's sunk edge";
    }
    EXPECT_FALSE(Same(right, total, 81, 8, 92, 20)) << "the total line has no steppers";
    EXPECT_LT(total.At(150, 12).r, 100) << "but its gauge groove";
}

TEST_F(TradeArtDrawingTest, TheTabStripsHoldATabForEachCommodityOfTheControlsOrder)
{
    constexpr int kTab = 25;
    for (const bool oil : {false, true}) {
        const std::string kind = oil ? " oil " : " nooil ";
        const RgbaImage selected = Make("dealtabs" + kind + "selected", 31, 423);
        const RgbaImage plain = Make("dealtabs" + kind + "plain", 31, 423);
        const int count = oil ? kDealTabCount : kDealTabCountWithoutOil;
        for (int tab = 0; tab < kDealTabCount; ++tab) {
            // (The tab above casts its shadow on the first rows.)
            const int top = tab * kTab + 3, bottom = std::min(423, tab * kTab + kTab - 1);
            if (tab < count && DealTabCommodity(tab, oil) >= 0)
                EXPECT_FALSE(Same(selected, plain, 0, top, 31, bottom)) << "tab " << tab << (oil ? " with oil" : "");
            else
                EXPECT_TRUE(Same(selected, plain, 0, top, 31, bottom)) << "no tab " << tab;
        }
    }
}

} // namespace
