// The sea battle screen's geometry: the rows of the sea field side by side across the view, the hex under
// the pointer, the scroll that brings a hex into view and the last scroll that shows the last row whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"

namespace {

constexpr int kViewWidth = 575;

int SeaHex(int row, int column)
{
    return row * kSeaRowLength + column;
}

} // namespace

TEST(TacSeaViewGeometry, ThePointerMapsToTheHexUnderItAndOutsidePointsToTheNearest)
{
    struct Case {
        Point point;
        int scroll;
        int width; // rows in play
        int hex;
    };
    const Case cases[] = {
        {{0, kSeaFieldTop}, 0, 19, SeaHex(0, 0)},
        {{49, kSeaFieldTop + 63}, 0, 19, SeaHex(0, 0)},
        {{50, kSeaFieldTop + 63}, 0, 19, SeaHex(1, 0)}, // an odd row stands half a hex lower
        {{50, kSeaFieldTop + 32}, 0, 19, SeaHex(1, 0)},
        {{99, kSeaFieldTop + 96}, 0, 19, SeaHex(1, 1)},
        {{10, kSeaFieldTop + 64}, 100, 19, SeaHex(2, 1)}, // scrolled two rows
        {{20, kSeaFieldTop + 5 * 64 + 63}, 0, 19, SeaHex(0, 5)},
        // Beyond the last row in play, above and below the field: the nearest hex.
        {{2000, 100}, 0, 19, SeaHex(18, 1)},
        {{-30, -30}, 0, 19, SeaHex(0, 0)},
        {{60, 10000}, 0, 19, SeaHex(1, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TacSeaPointToHex(c.point, c.scroll, c.width), c.hex) << c.point.h << "," << c.point.v;
    // Every hex's rectangle holds the points that map to it, corner to corner.
    for (int scroll : {0, 150}) {
        for (int hex = 0; hex < kSeaHexCount; ++hex) {
            const Rect r = TacSeaHexRect(hex, scroll);
            ASSERT_EQ(r.right - r.left, kSeaRowStep);
            ASSERT_EQ(r.bottom - r.top, kSeaHexHeight);
            for (const Point p :
                 {Point{r.left, r.top}, Point{r.right - 1, r.bottom - 1}, Point{r.left + 25, r.top + 32}})
                ASSERT_EQ(TacSeaPointToHex(p, scroll, kSeaRows), hex) << hex << " scroll " << scroll;
        }
    }
}

TEST(TacSeaViewGeometry, ScrollingToAHexStaysWithinTheFieldOnWholeRows)
{
    for (int width : {11, 19, 29}) {
        const int fieldPixels = kSeaRowStep * width + kSeaRowStep / 2;
        const int last = TacLastScroll(kViewWidth, fieldPixels);
        // The last scroll shows the last row whole, and the field's end no further than the view's edge.
        const Rect lastRow = TacSeaHexRect(SeaHex(width - 1, 0), last);
        EXPECT_LE(lastRow.right, kViewWidth) << width;
        EXPECT_GE(lastRow.left, 0) << width;
        for (int row = 0; row < width; ++row)
            for (int scroll : {0, std::min(300, last), last}) {
                const int s = TacSeaScrollForHex(SeaHex(row, 3), scroll, kViewWidth, fieldPixels);
                EXPECT_GE(s, 0);
                EXPECT_LE(s, last);
                EXPECT_EQ(s % kSeaRowStep, 0) << "scroll " << s;
                const Rect r = TacSeaHexRect(SeaHex(row, 3), s);
                EXPECT_GE(r.left, 0) << width << " row " << row;
                EXPECT_LE(r.right, kViewWidth) << width << " row " << row;
            }
    }
    // The view scrolls no further than brings the row two rows inside its edge: on a field of 19 rows, the
    // attacker's rows (13 and 14) come into view with the defender's (5 and 6) still in it.
    EXPECT_EQ(TacSeaScrollForHex(SeaHex(13, 3), 0, kViewWidth, 975), 250);
    EXPECT_EQ(TacSeaScrollForHex(SeaHex(5, 3), 400, kViewWidth, 975), 150);
    // A row well inside the view leaves the scroll as it is.
    EXPECT_EQ(TacSeaScrollForHex(SeaHex(5, 2), 0, kViewWidth, 975), 0);
    EXPECT_EQ(TacSeaScrollForHex(SeaHex(12, 2), 300, kViewWidth, 975), 300);
}
