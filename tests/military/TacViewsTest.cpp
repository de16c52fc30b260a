// The battle screen's geometry: the hex under the pointer, the scroll that brings a hex into view, the
// fort pose of a garrison's hex and the experience strip of the toolbar.
#include <gtest/gtest.h>

#include "military/UTacViews.h"

namespace {

constexpr int kViewWidth = 575;

int Hex(int row, int column)
{
    return row * kTacLandRowLength + column;
}

} // namespace

TEST(TacViewGeometry, ThePointerMapsToTheHexUnderItAndOutsidePointsToTheNearest)
{
    struct Case {
        Point point;
        int scroll;
        int width;
        int hex;
    };
    const Case cases[] = {
        {{0, 0}, 0, 29, Hex(0, 0)},
        {{49, 29}, 0, 29, Hex(0, 0)},
        {{50, 29}, 0, 29, Hex(0, 1)},
        {{24, 30}, 0, 29, Hex(1, 0)},   // odd rows sit half a hex right: left of the first hex
        {{74, 30}, 0, 29, Hex(1, 0)},
        {{75, 30}, 0, 29, Hex(1, 1)},
        {{10, 45}, 100, 29, Hex(1, 1)}, // scrolled two hexes: x 110 - 25 = 85
        // The right half of the last column of an odd row still selects that column.
        {{20 * 50 + 25 + 40, 30 * 5 + 5}, 0, 20, Hex(5, 19)},
        {{20 * 50 + 25 + 49, 30 * 5 + 5}, 0, 20, Hex(5, 19)},
        {{2000, 5}, 0, 11, Hex(0, 10)},
        {{-30, -30}, 0, 11, Hex(0, 0)},
        {{10, 10000}, 0, 11, Hex(14, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TacPointToHex(c.point, c.scroll, c.width), c.hex) << c.point.h << "," << c.point.v;
    // The hex's rectangle holds the points that map to it.
    for (int hex : {Hex(0, 0), Hex(1, 3), Hex(7, 12), Hex(14, 28)}) {
        const Rect r = TacHexRect(hex, 150);
        EXPECT_EQ(TacPointToHex(Point{r.left + 25, r.top + 15}, 150, 29), hex);
        EXPECT_EQ(r.right - r.left, kTacHexWidth);
        EXPECT_EQ(r.bottom - r.top, kTacRowHeight);
    }
}

TEST(TacViewGeometry, ScrollingToAHexStaysWithinTheFieldOnWholeHexes)
{
    const int fieldPixels = kTacHexWidth * (29 + 1);
    for (int row : {0, 1, 8}) {
        for (int column = 0; column < 29; ++column) {
            for (int scroll : {0, 300, 900}) {
                const int s = TacScrollForHex(Hex(row, column), scroll, kViewWidth, fieldPixels);
                EXPECT_GE(s, 0);
                EXPECT_LE(s, fieldPixels - kViewWidth);
                EXPECT_EQ(s % kTacHexWidth, 0) << "scroll " << s;
                // The hex is then in view.
                const Rect r = TacHexRect(Hex(row, column), s);
                EXPECT_GE(r.right, 0);
                EXPECT_LE(r.left, kViewWidth);
            }
        }
    }
    // A hex well inside the view leaves the scroll as it is.
    EXPECT_EQ(TacScrollForHex(Hex(3, 5), 0, kViewWidth, fieldPixels), 0);
    EXPECT_EQ(TacScrollForHex(Hex(3, 12), 300, kViewWidth, fieldPixels), 300);
    // A narrow field never scrolls.
    EXPECT_EQ(TacScrollForHex(Hex(3, 10), 0, kViewWidth, kTacHexWidth * 12), 0);
}

TEST(TacViewGeometry, TheFortPoseFollowsTheNeighbouringFortHexes)
{
    TTacticalBattle battle;
    battle.fHexes.assign(size_t(kTacLandHexCount), BattleHexRec{});
    auto fort = [&](int hex) { battle.fHexes[size_t(hex)].fFort = 1; };
    // Odd row: upper-left and lower-left neighbours share the column.
    const int odd = Hex(5, 10);
    EXPECT_EQ(TacFortPose(battle, odd), 6);
    fort(Hex(4, 10));
    EXPECT_EQ(TacFortPose(battle, odd), 5);
    fort(Hex(6, 10));
    EXPECT_EQ(TacFortPose(battle, odd), 1) << "both left neighbours of an odd-row hex";
    // Even row: the upper-right and lower-right neighbours share the column; the left ones do not count.
    const int even = Hex(8, 10);
    fort(Hex(7, 9));
    fort(Hex(9, 9));
    EXPECT_EQ(TacFortPose(battle, even), 6);
    fort(Hex(9, 10));
    EXPECT_EQ(TacFortPose(battle, even), 0);
    fort(Hex(7, 10));
    EXPECT_EQ(TacFortPose(battle, even), 4);
    // The sprite offsets the art fixes; kinds that hold no fort hex stand unshifted.
    EXPECT_EQ(TacFortSpriteOffset(1, 1, 1).fDx, -9);
    EXPECT_EQ(TacFortSpriteOffset(1, 1, 1).fDy, 18);
    EXPECT_EQ(TacFortSpriteOffset(19, 0, 0).fDx, 8);
    const TacOffset gun = TacFortSpriteOffset(9, 0, 0);
    EXPECT_EQ(gun.fDx, 0);
    EXPECT_EQ(gun.fDy, 0);
}

TEST(TacViewGeometry, TheExperienceStripGrowsByLevelAndHalfLevel)
{
    struct Case {
        int experience;
        int width;
    };
    for (const Case c : {Case{0, 0}, Case{49, 0}, Case{50, 5}, Case{100, 11}, Case{150, 16}, Case{399, 38}})
        EXPECT_EQ(TacExperienceStripWidth(c.experience / 100, c.experience), c.width) << c.experience;
}
