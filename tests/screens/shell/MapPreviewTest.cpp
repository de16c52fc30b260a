// The world in miniature drawn pixel for pixel from an owner table, its highlighted borders and its clicks;
// the text radio lists' items and selection.
#include "screens/shell/MapPreview.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "framework/UViewMgr.h"
#include "world/WorldHelpers.h"
#include "world/map/UMap.h"

namespace {

constexpr int8_t kSea = kFirstSeaZoneOwner; // sea zone 0
constexpr uint8_t S = kPreviewSea;
constexpr uint8_t B = kPreviewBorder;

std::array<int8_t, kNumTiles> AllSea()
{
    std::array<int8_t, kNumTiles> owners{};
    owners.fill(kSea);
    return owners;
}

uint8_t Colour(int owner)
{
    return uint8_t(TViewMgr::GetPaletteIndex(owner >= kNumGreatPowers ? 11 : owner));
}

// The 3 x 3 block of a tile, row after row.
std::array<uint8_t, 9> Block(const PreviewPixels& pixels, int column, int row)
{
    const int px = 3 * column + (row % 2), py = 3 * row;
    std::array<uint8_t, 9> out{};
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            const int x = px + dx;
            out[size_t(3 * dy + dx)] =
                x < kPreviewWidth ? pixels[size_t((py + dy) * kPreviewWidth + x)] : 0xEE;
        }
    return out;
}

TEST(MapPreviewTest, TheGreatPowersHaveTheirColoursAndTheMinorsOne)
{
    const uint8_t expected[] = {22, 42, 34, 28, 43, 30, 46};
    for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_EQ(Colour(p), expected[p]) << p;
    for (int m = kNumGreatPowers; m < kNumCountries; ++m) EXPECT_EQ(Colour(m), 222) << m;
}

TEST(MapPreviewTest, ATileBlockFollowsItsNeighboursOnEvenAndOddRows)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int8_t>> land; // tile, owner
        int column, row;                          // the block looked at
        std::array<uint8_t, 9> block;
    };
    const uint8_t P = Colour(2), M = Colour(7);
    const Case kCases[] = {
        // Alone in the sea: the top-left corner is sea where the three neighbours agree on sea.
        {"lone land, even row", {{MakeTileIndex(5, 4), 2}}, 5, 4, {S, B, B, B, P, P, B, P, P}},
        {"lone land, odd row", {{MakeTileIndex(5, 5), 2}}, 5, 5, {S, B, B, B, P, P, B, P, P}},
        // A neighbour of the same owner to the west joins the left column.
        {"same owner to the west",
         {{MakeTileIndex(5, 4), 2}, {MakeTileIndex(6, 4), 2}},
         6,
         4,
         {B, B, B, P, P, P, P, P, P}},
        // Two minor nations: a border where the owners differ, although both share one colour.
        {"two minors side by side",
         {{MakeTileIndex(5, 4), 7}, {MakeTileIndex(6, 4), 8}},
         6,
         4,
         {B, B, B, B, M, M, B, M, M}},
        {"one minor over two tiles",
         {{MakeTileIndex(5, 4), 7}, {MakeTileIndex(6, 4), 7}},
         6,
         4,
         {B, B, B, M, M, M, M, M, M}},
        // Even row: the tile above-left and above-right are the north-west and north-east neighbours.
        {"north-east and north-west of an even row",
         {{MakeTileIndex(5, 4), 2}, {MakeTileIndex(4, 3), 2}, {MakeTileIndex(5, 3), 2}},
         5,
         4,
         {P, P, P, B, P, P, B, P, P}},
        // Odd row: north-west is straight above; the top-right pixel needs the north-east neighbour, or both
        // the east and the north-west.
        {"north-west and east of an odd row",
         {{MakeTileIndex(5, 5), 2}, {MakeTileIndex(5, 4), 2}, {MakeTileIndex(6, 5), 2}},
         5,
         5,
         {P, P, P, B, P, P, B, P, P}},
        // At the map's edges the missing neighbours count as no owner.
        {"the top-left corner", {{MakeTileIndex(0, 0), 2}}, 0, 0, {S, B, B, B, P, P, B, P, P}},
        {"the last column of an odd row",
         {{MakeTileIndex(107, 59), 2}},
         107,
         59,
         {S, B, 0xEE, B, P, 0xEE, B, P, 0xEE}},
        {"sea stays transparent", {}, 10, 10, {S, S, S, S, S, S, S, S, S}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto owners = AllSea();
        for (auto [tile, owner] : c.land) owners[size_t(tile)] = owner;
        PreviewPixels pixels{};
        RenderPreviewPixels(owners.data(), pixels);
        EXPECT_EQ(Block(pixels, c.column, c.row), c.block);
    }
}

TEST(MapPreviewTest, TheSelectedPowersBordersAreHighlightedAndPutBack)
{
    auto owners = AllSea();
    owners[size_t(MakeTileIndex(5, 4))] = 2;
    owners[size_t(MakeTileIndex(20, 10))] = 3;
    PreviewPixels pixels{};
    RenderPreviewPixels(owners.data(), pixels);
    const PreviewPixels plain = pixels;
    MarkPreviewBorders(2, pixels);
    const uint8_t H = kPreviewSelectedBorder, P = Colour(2);
    EXPECT_EQ(Block(pixels, 5, 4), (std::array<uint8_t, 9>{S, H, H, H, P, P, H, P, P}));
    // The other power's borders stay plain.
    EXPECT_EQ(Block(pixels, 20, 10), Block(plain, 20, 10));
    // Another power selected, then none: every highlighted border is plain again.
    MarkPreviewBorders(3, pixels);
    EXPECT_EQ(Block(pixels, 5, 4), Block(plain, 5, 4));
    MarkPreviewBorders(2, pixels);
    MarkPreviewBorders(-1, pixels);
    EXPECT_EQ(pixels, plain);
}

// On the screen the chosen power's outline is the one light border: the plain borders are shown dark (the
// palette has white at both values), the pixels a click reads keep theirs.
TEST(MapPreviewTest, TheChosenPowersOutlineIsTheOneLightBorderShown)
{
    auto* screen = new TView;
    screen->Init(0, nullptr, Point{0, 0}, Point{640, 480});
    auto* preview = new TMapPreviewView;
    preview->Init(0, screen, Point{0, 0}, Point{kPreviewWidth, kPreviewHeight});
    preview->PostCreate(0); // its image, as a template makes it
    auto owners = AllSea();
    owners[size_t(MakeTileIndex(5, 4))] = 2;
    owners[size_t(MakeTileIndex(20, 10))] = 3;
    preview->RenderMap(owners.data());
    preview->fSelectedPower = 2;
    preview->MarkSelectedCountry();
    if (!preview->fImage || !preview->fImage->fImage) {
        screen->Free();
        FAIL() << "the preview has no image";
    }
    const os::Image& image = *preview->fImage->fImage;
    const auto shown = [&](int column, int row) {
        std::array<uint8_t, 9> block{};
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                block[size_t(3 * dy + dx)] = image.GetPixel(3 * column + (row % 2) + dx, 3 * row + dy);
        return block;
    };
    EXPECT_EQ(shown(5, 4), Block(preview->fPixels, 5, 4)); // the chosen power's outline as it is kept
    const std::array<uint8_t, 9> other = Block(preview->fPixels, 20, 10);
    std::array<uint8_t, 9> dark = other;
    for (uint8_t& p : dark) p = p == kPreviewBorder ? kPreviewShownBorder : p;
    EXPECT_NE(dark, other);
    EXPECT_EQ(shown(20, 10), dark);
    screen->Free();
}

TEST(MapPreviewTest, TheOuterPixelFrameIsNeverHighlighted)
{
    auto owners = AllSea();
    owners[size_t(MakeTileIndex(0, 0))] = 1;
    PreviewPixels pixels{};
    RenderPreviewPixels(owners.data(), pixels);
    MarkPreviewBorders(1, pixels);
    // (0, 1) is a border on the frame next to the power; (1, 0) likewise on the top line.
    EXPECT_EQ(pixels[size_t(1 * kPreviewWidth + 0)], kPreviewBorder);
    EXPECT_EQ(pixels[size_t(0 * kPreviewWidth + 1)], kPreviewBorder);
    EXPECT_EQ(pixels[size_t(1 * kPreviewWidth + 1)], Colour(1));
}

// The built-in political map, drawn whole: pinned so that any change of the drawing shows.
TEST(MapPreviewTest, TheBuiltInMapDrawsTheSameImage)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/maps/political.txt");
    ASSERT_TRUE(in);
    std::array<int8_t, kNumTiles> owners{};
    std::string line;
    int row = 0;
    while (std::getline(in, line) && row < kMapRows) {
        if (line.size() < size_t(kMapColumns)) continue;
        for (int c = 0; c < kMapColumns; ++c) {
            const char ch = line[size_t(c)];
            owners[size_t(MakeTileIndex(c, row))] = ch >= 'A' && ch <= 'W' ? int8_t(ch - 'A') : kSea;
        }
        ++row;
    }
    ASSERT_EQ(row, kMapRows);
    PreviewPixels pixels{};
    RenderPreviewPixels(owners.data(), pixels);
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t p : pixels) hash = (hash ^ p) * 1099511628211ull;
    EXPECT_EQ(hash, 0xabb30668eb64ad23ull) << std::hex << hash;
}

class TEventLog : public TView {
public:
    std::vector<std::pair<int32_t, TEventHandler*>> fEvents;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        fEvents.push_back({number, source});
        return TView::DoEvent(number, source, event);
    }
};

TEST(MapPreviewTest, AClickOnAPowersColourPicksIt)
{
    auto* screen = new TEventLog;
    screen->Init(0, nullptr, Point{0, 0}, Point{640, 480});
    auto* preview = new TMapPreviewView;
    preview->Init(0, screen, Point{12, 13}, Point{kPreviewWidth, kPreviewHeight});
    auto owners = AllSea();
    owners[size_t(MakeTileIndex(5, 4))] = 4;
    owners[size_t(MakeTileIndex(9, 4))] = 12;
    preview->RenderMap(owners.data());
    struct Click {
        const char* what;
        Point where;
        int32_t picked; // -1 none
    };
    const Click kClicks[] = {
        {"the power's land", Point{16, 13}, 4},
        {"a border", Point{15, 13}, -1},
        {"the sea", Point{100, 100}, -1},
        {"a minor nation", Point{28, 13}, -1},
    };
    for (const Click& c : kClicks) {
        SCOPED_TRACE(c.what);
        screen->fEvents.clear();
        preview->fPickedPower = -1;
        preview->DoMouseDown(c.where, nullptr, 0, 0);
        EXPECT_EQ(preview->fPickedPower, c.picked);
        if (c.picked < 0) {
            EXPECT_TRUE(screen->fEvents.empty());
        } else {
            ASSERT_EQ(screen->fEvents.size(), 1u);
            EXPECT_EQ(screen->fEvents[0].first, int32_t(MakeFourCC("pick")));
            EXPECT_EQ(screen->fEvents[0].second, preview);
        }
    }
    screen->Free();
}

TEST(RadioTextTest, ItemsStackBelowEachOtherAndOneIsSelected)
{
    auto* cluster = new TRadioTextCluster;
    cluster->Init(nullptr, Point{0, 0}, Point{175, 60});
    cluster->PostCreate(0);
    EXPECT_EQ(cluster->GetItemSelection(), TRadioTextCluster::kNone);
    TRadioText* first = cluster->AddItem(MakeFourCC("one1"), 1, "One", 16, -1);
    TRadioText* second = cluster->AddItem(MakeFourCC("two2"), MakeFourCC("ABCD"), "Two", 16, -1);
    // On an empty cluster at the margin (0); the next below it with the spacing of 2.
    EXPECT_EQ(first->fLocation.v, 0);
    EXPECT_EQ(second->fLocation.v, 18);
    EXPECT_EQ(second->fSize.h, 175);
    EXPECT_EQ(second->fUserValue, int32_t(MakeFourCC("ABCD")));
    EXPECT_EQ(second->GetText(), "Two");
    EXPECT_TRUE(second->IsEnabled());

    cluster->SelectItem(MakeFourCC("two2"), false);
    EXPECT_EQ(cluster->GetItemSelection(), MakeFourCC("two2"));
    EXPECT_EQ(first->fSelected, 0);
    EXPECT_EQ(second->fSelected, 1);
    // An id no item has leaves the selection; 'nada' clears every item.
    cluster->SelectItem(MakeFourCC("zzzz"), false);
    EXPECT_EQ(cluster->GetItemSelection(), MakeFourCC("two2"));
    cluster->SelectItem(TRadioTextCluster::kNone, false);
    EXPECT_EQ(cluster->GetItemSelection(), TRadioTextCluster::kNone);
    EXPECT_EQ(second->fSelected, 0);
    // A click on an item (event 13) selects it.
    cluster->DoEvent(13, first, nullptr);
    EXPECT_EQ(cluster->GetItemSelection(), MakeFourCC("one1"));
    EXPECT_EQ(first->fSelected, 1);
    cluster->Free();
}

TEST(RadioTextTest, AMarginInsetsTheItems)
{
    auto* cluster = new TRadioTextCluster;
    cluster->Init(nullptr, Point{0, 0}, Point{100, 60});
    cluster->fMargin = 3;
    TRadioText* item = cluster->AddItem(MakeFourCC("one1"), 0, "One", 16, -1);
    EXPECT_EQ(item->fLocation.h, 3);
    EXPECT_EQ(item->fLocation.v, 3);
    EXPECT_EQ(item->fSize.h, 94);
    cluster->Free();
}

} // namespace
