// The terrain strip's cells of a tile's layers, which the map view and the map renderer tool both draw from.
#include "screens/map/MapArtCells.h"

#include <gtest/gtest.h>

TEST(MapArtCells, CoastCornersByTheirSidesAndVariant)
{
    // The corner's kind (1 both sides on the coast, 2 or 3 one side by the corner's parity, 0 none) shows
    // as cell kind + 21, or kind + 32 for the alternate picture.
    struct Case {
        int32_t code, corner, kind;
    };
    const Case kCases[] = {{3, 2, 1},  {1, 1, 2}, {1, 2, 2}, {2, 2, 3}, {2, 3, 3},
                           {32, 1, 3}, {5, 2, 0}, {0, 4, 0}, {63, 6, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.code << "," << c.corner);
        EXPECT_EQ(CoastCornerCell(c.code, c.corner, false), c.kind == 0 ? -1 : c.kind + 21);
        EXPECT_EQ(CoastCornerCell(c.code, c.corner, true), c.kind == 0 ? -1 : c.kind + 32);
    }
}

TEST(MapArtCells, RiverMouthsTerrainAndEdges)
{
    EXPECT_EQ(RiverMouthCornerCell(3, 2, 51), 45);
    EXPECT_EQ(RiverMouthCornerCell(3, 2, 52), 42);
    EXPECT_EQ(RiverMouthCornerCell(2, 3, 52), 44);
    EXPECT_TRUE(MouthUsesCorner(54, 3) && MouthUsesCorner(54, 4));
    EXPECT_FALSE(MouthUsesCorner(54, 5) || MouthUsesCorner(50, 2));
    EXPECT_EQ(LandTerrainCell(9, 1), 11);
    EXPECT_EQ(LandTerrainCell(14, 0), 0);
    EXPECT_EQ(SeaTerrainCell(0, 3), 40);
    EXPECT_EQ(SeaTerrainCell(4, 3), 5) << "a sea tile by land shows the plain sea";
    EXPECT_EQ(FirstTransitionCell(11, 3), 14);
    EXPECT_EQ(FirstTransitionCell(1, 0), -1);
    EXPECT_EQ(SecondTransitionCell(9, 1), 31);
}
