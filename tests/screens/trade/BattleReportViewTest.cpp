// The battle report screen's rules without a screen: where the markers go (a province reported twice, a
// crowded area, the last report nearest its battle), which marker cell and result line a report gets for
// the power at the controls (won, lost, not involved, a sea battle without a winner), and the detail book's
// figures (bars, sheet cells, flags, goods icons).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "military/UArmyMgr.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/trade/BattleReportView.h"
#include "world/map/HexStep.h"
#include "world/map/UMap.h"

namespace {

constexpr int32_t kMe = 2;

BattleReportRec Report(int32_t kind, int8_t side0, int8_t side1, int8_t winner, int32_t place = 10)
{
    BattleReportRec report;
    report.fKind = kind;
    report.fSideCountry = {side0, side1};
    report.fWinner = winner;
    report.fPlace = place;
    return report;
}

int32_t TileAt(int32_t row, int32_t column)
{
    return row * kMapColumns + column;
}

// The tile whose point on the 5-pixel map the marker is centred on.
int32_t MarkerTile(const BattleReportRec& report)
{
    for (int32_t tile = 0; tile < kNumTiles; ++tile) {
        int32_t x2 = 0, row = 0;
        TileToHexCoords(tile, x2, row);
        if (5 * x2 / 2 + 49 - 9 == report.fMarkerLeft && 5 * row + 45 - 9 == report.fMarkerTop) return tile;
    }
    return -1;
}

// Hex steps between two tiles, counted up to `most` (most + 1 when further).
int32_t HexDistance(int32_t from, int32_t to, int32_t most = 12)
{
    if (from == to) return 0;
    int startRow = from / kMapColumns, startColumn = from % kMapColumns;
    for (int32_t r = 1; r <= most; ++r) {
        StepHexRowCol(startRow, startColumn, 4, false);
        int row = startRow, column = startColumn;
        for (int d = 0; d < 6; ++d)
            for (int32_t s = 0; s < r; ++s) {
                StepHexRowCol(row, column, d, false);
                if (row >= 0 && row < kMapRows && TileAt(row, column) == to) return r;
            }
    }
    return most + 1;
}

std::vector<BattleReportRec> Placed(std::vector<int32_t> tiles)
{
    std::vector<BattleReportRec> reports;
    for (int32_t tile : tiles) {
        reports.push_back(Report(kReportLandBattle, 1, 3, 0, tile));
    }
    PlaceBattleMarkers(reports, kMe, [](const BattleReportRec& r) { return r.fPlace; });
    return reports;
}

TEST(BattleReportViewTest, AProvinceReportedTwiceGetsTwoMarkersThreeHexesApart)
{
    const int32_t battle = TileAt(30, 50);
    const std::vector<BattleReportRec> reports = Placed({battle, battle});
    // The last report is placed first: on ring 1, the first free place around the battle.
    ASSERT_TRUE(reports[1].fMarkerPlaced);
    EXPECT_EQ(HexDistance(battle, MarkerTile(reports[1])), 1);
    EXPECT_EQ(reports[1].fNumber, 2);
    EXPECT_EQ(reports[0].fNumber, 1);
    // The first report's marker keeps away from the second's two rings.
    EXPECT_GE(HexDistance(MarkerTile(reports[0]), MarkerTile(reports[1])), 3);
    EXPECT_LE(HexDistance(battle, MarkerTile(reports[0])), kMarkerSearchRings);
    EXPECT_NE(battle, MarkerTile(reports[0]));
    // The marker is centred on its tile's point of the 5-pixel map.
    int32_t x2 = 0, row = 0;
    TileToHexCoords(MarkerTile(reports[1]), x2, row);
    EXPECT_EQ(reports[1].fMarkerLeft, 5 * x2 / 2 + 49 - 9);
    EXPECT_EQ(reports[1].fMarkerTop, 5 * row + 45 - 9);
}

TEST(BattleReportViewTest, AMarkerKeepsOffTheNamesOnTheMap)
{
    // A name just left of the battle and over its row: ring 1's places whose marker would reach it are
    // passed over for the first one clear of it.
    const int32_t battle = TileAt(30, 50);
    int32_t x2 = 0, row = 0;
    TileToHexCoords(battle, x2, row);
    const int32_t cx = 5 * x2 / 2 + 49, cy = 5 * row + 45;
    const Rect name{cx - 40, cy - 6, cx + 2, cy + 6};
    const auto covers = [&](const Rect& marker) {
        return marker.left < name.right && name.left < marker.right && marker.top < name.bottom && name.top < marker.bottom;
    };
    std::vector<BattleReportRec> reports = {Report(kReportLandBattle, 1, 3, 0, battle)};
    PlaceBattleMarkers(reports, kMe, [](const BattleReportRec& r) { return r.fPlace; }, covers);
    ASSERT_TRUE(reports[0].fMarkerPlaced);
    const Rect marker{reports[0].fMarkerLeft, reports[0].fMarkerTop, reports[0].fMarkerLeft + kBattleMarkerSize,
                      reports[0].fMarkerTop + kBattleMarkerSize};
    EXPECT_FALSE(covers(marker));
    EXPECT_LE(HexDistance(battle, MarkerTile(reports[0])), kMarkerSearchRings);
    // Without the name the marker takes ring 1's first place, which the name would cover.
    std::vector<BattleReportRec> free = {Report(kReportLandBattle, 1, 3, 0, battle)};
    PlaceBattleMarkers(free, kMe, [](const BattleReportRec& r) { return r.fPlace; });
    EXPECT_TRUE(covers(Rect{free[0].fMarkerLeft, free[0].fMarkerTop, free[0].fMarkerLeft + kBattleMarkerSize,
                            free[0].fMarkerTop + kBattleMarkerSize}));
}

TEST(BattleReportViewTest, ACrowdedAreaEndsWithMarkersOnTheBattleTileItself)
{
    // So many battles in one province that rings 1-9 fill up: the later (first-numbered) reports fall back
    // on the battle tile, and no two markers off it are within two hexes of each other.
    const int32_t battle = TileAt(30, 50);
    const std::vector<BattleReportRec> reports = Placed(std::vector<int32_t>(120, battle));
    int32_t onBattleTile = 0;
    std::vector<int32_t> spread;
    for (const BattleReportRec& r : reports) {
        ASSERT_TRUE(r.fMarkerPlaced);
        const int32_t tile = MarkerTile(r);
        if (tile == battle)
            ++onBattleTile;
        else
            spread.push_back(tile);
    }
    EXPECT_GT(onBattleTile, 0);
    EXPECT_TRUE(MarkerTile(reports[0]) == battle);
    for (size_t i = 0; i < spread.size(); ++i)
        for (size_t j = i + 1; j < spread.size(); ++j) EXPECT_GE(HexDistance(spread[i], spread[j], 2), 3);
    // At the map's top edge the rings off the map are skipped; the columns wrap.
    const std::vector<BattleReportRec> edge = Placed({TileAt(0, 0), TileAt(0, 0)});
    for (const BattleReportRec& r : edge) {
        const int32_t tile = MarkerTile(r);
        EXPECT_TRUE(IsValidTile(tile));
        EXPECT_GE(r.fMarkerTop, 45 - 9);
    }
}

TEST(BattleReportViewTest, AReportWithoutAPlaceIsListedWithoutAMarker)
{
    std::vector<BattleReportRec> reports = {Report(kReportNaval, 1, 3, -1, -1), Report(kReportLandBattle, 1, 3, 0)};
    PlaceBattleMarkers(reports, kMe, [](const BattleReportRec& r) { return r.fPlace; });
    EXPECT_FALSE(reports[0].fMarkerPlaced);
    EXPECT_EQ(reports[0].fNumber, 1);
    EXPECT_TRUE(reports[1].fMarkerPlaced);
}

TEST(BattleReportViewTest, MarkerCellsAndResultLinesFollowTheOutcomeForThePowerAtTheControls)
{
    const auto noCapitals = [](int32_t) { return -1; };
    const struct {
        const char* name;
        BattleReportRec report;
        int32_t cell;
        int32_t list;
        int32_t item;
    } kCases[] = {
        {"land, we attacked and won", Report(kReportLandBattle, kMe, 4, 0), 0, 10045, 3},
        {"land, we defended and held", Report(kReportLandBattle, 4, kMe, 1), 0, 10045, 6},
        {"land, we attacked and lost", Report(kReportLandBattle, kMe, 4, 1), 4, 10045, 1},
        {"land, we were driven off", Report(kReportLandBattle, 4, kMe, 0), 4, 10045, 4},
        {"land of others, attackers won", Report(kReportLandBattle, 4, 5, 0), 8, 10045, 2},
        {"land of others, defenders held", Report(kReportLandBattle, 4, 5, 1), 8, 10045, 5},
        {"fleet battle won", Report(kReportNaval, kMe, 4, 0), 0, 10044, 9},
        {"fleet battle lost", Report(kReportNaval, kMe, 4, 1), 4, 10044, 7},
        {"fleet battle of others", Report(kReportNaval, 4, 5, 0), 8, 10044, 8},
        {"fleet battle without a winner", Report(kReportNaval, kMe, 4, -1), 8, 10044, 8},
        {"raid by us", Report(kReportRaid, kMe, 4, 0), 2, 10044, 6},
        {"raid on us", Report(kReportRaid, 4, kMe, 0), 6, 10044, 4},
        {"raid of others", Report(kReportRaid, 4, 5, 1), 10, 10044, 5},
        {"frontier clash won", Report(kReportNotAtWar, kMe, 4, 0), 0, 10045, 41},
        {"frontier clash of others", Report(kReportNotAtWar, 4, 5, 0), 8, 10045, 40},
        {"frontier clash lost", Report(kReportNotAtWar, kMe, 4, 1), 4, 10045, 39},
        {"undefended, taken by us", Report(kReportTakenUnopposed, kMe, 4, 0), 0, 10045, 44},
        {"undefended, taken from us", Report(kReportTakenUnopposed, 4, kMe, 0), 4, 10045, 42},
        {"undefended, of others", Report(kReportTakenUnopposed, 4, 5, 0), 8, 10045, 43},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(MarkerCellFor(c.report, kMe), c.cell) << c.name;
        const auto [list, item] = ResultLineFor(c.report, kMe, noCapitals);
        EXPECT_EQ(list, c.list) << c.name;
        EXPECT_EQ(item, c.item) << c.name;
    }
    // Without a power at the controls every report is somebody else's.
    EXPECT_EQ(MarkerCellFor(Report(kReportLandBattle, kMe, 4, 0), -1), 8);
}

TEST(BattleReportViewTest, BattlesForACapitalHaveTheirOwnResultLines)
{
    constexpr int32_t kMyCapital = 20, kTheirCapital = 30;
    const auto capitals = [](int32_t country) { return country == kMe ? kMyCapital : country == 4 ? kTheirCapital : -1; };
    const struct {
        const char* name;
        BattleReportRec report;
        int32_t item;
    } kCases[] = {
        {"we attack our own capital, and lose", Report(kReportLandBattle, kMe, 4, 1, kMyCapital), 47},
        {"our capital falls", Report(kReportLandBattle, 4, kMe, 0, kMyCapital), 48},
        {"our capital holds", Report(kReportLandBattle, 4, kMe, 1, kMyCapital), 6},
        {"we take their capital", Report(kReportLandBattle, kMe, 4, 0, kTheirCapital), 47},
        {"their capital holds", Report(kReportLandBattle, kMe, 4, 1, kTheirCapital), 1},
    };
    for (const auto& c : kCases) EXPECT_EQ(ResultLineFor(c.report, kMe, capitals).second, c.item) << c.name;
}

TEST(BattleReportViewTest, TheDetailBooksFigures)
{
    // Strength bars: 25 a segment from 1, at most 20; the colour row by the length.
    const struct {
        int32_t strength, segments;
    } kBars[] = {{24, 1}, {100, 5}, {350, 15}, {1000, 20}};
    for (const auto& b : kBars) EXPECT_EQ(StrengthSegments(b.strength), b.segments) << b.strength;
    // Merchant sheet cells by class; other classes take the first cell.
    EXPECT_EQ(MerchantSheetX(10), 320);
    EXPECT_EQ(MerchantSheetX(3), 0);
    // Goods icons: 12 in a 236-pixel line step by 14, 3 by 32, none for 0 or less.
    const std::vector<int32_t> twelve = GoodsIconPositions(12, 236);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve[1] - twelve[0], 14);
    EXPECT_EQ(twelve[0], 58);
    const std::vector<int32_t> three = GoodsIconPositions(3, 236);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2], 58 + 64);
    EXPECT_TRUE(GoodsIconPositions(0, 236).empty());
    EXPECT_TRUE(GoodsIconPositions(-5, 236).empty());
    EXPECT_EQ(GoodsIconPositions(500, 236).size(), 1u);
    // Flags: a power's face each side; a minor nation's is one picture; no country, no picture. No number
    // stands for two flags.
    EXPECT_EQ(DetailFlagPicture(0, 0), 4423);
    EXPECT_EQ(DetailFlagPicture(1, 6), 4436);
    EXPECT_EQ(DetailFlagPicture(0, 7), 4437);
    EXPECT_EQ(DetailFlagPicture(1, 7), 4437);
    EXPECT_EQ(DetailFlagPicture(1, 22), 4452);
    EXPECT_EQ(DetailFlagPicture(0, -1), -1);
    std::vector<int16_t> seen;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t c = 0; c < 23; ++c) {
            const int16_t picture = DetailFlagPicture(side, c);
            for (int32_t other = 0; other < 23; ++other)
                if (other != c) {
                    EXPECT_NE(picture, DetailFlagPicture(0, other)) << side << " " << c;
                    EXPECT_NE(picture, DetailFlagPicture(1, other)) << side << " " << c;
                }
            seen.push_back(picture);
        }
}

} // namespace
