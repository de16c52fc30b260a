// Hex stepping: the direction table at the map's edges, the return step, and step counts that agree with
// the hex distance on wrapped and flat maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "world/map/HexStep.h"

namespace {

constexpr int Tile(int row, int column)
{
    return row * kHexColumns + column;
}

struct StepCase {
    int row, column, direction;
    bool flat;
    bool ok;
    int toRow, toColumn; // where the pair is left, also after a failed step
};

const StepCase kStepCases[] = {
    // the table itself, from an even and an odd row
    {10, 20, 0, false, true, 9, 20},
    {10, 20, 1, false, true, 10, 21},
    {10, 20, 2, false, true, 11, 20},
    {10, 20, 3, false, true, 11, 19},
    {10, 20, 4, false, true, 10, 19},
    {10, 20, 5, false, true, 9, 19},
    {11, 20, 0, false, true, 10, 21},
    {11, 20, 1, false, true, 11, 21},
    {11, 20, 2, false, true, 12, 21},
    {11, 20, 3, false, true, 12, 20},
    {11, 20, 4, false, true, 11, 19},
    {11, 20, 5, false, true, 10, 20},
    // north and south edges never wrap; the row is left off the map
    {0, 5, 0, false, false, -1, 5},
    {0, 5, 5, false, false, -1, 4},
    {59, 5, 2, false, false, 60, 6},
    {59, 5, 3, false, false, 60, 5},
    {0, 5, 1, false, true, 0, 6},
    {59, 5, 4, false, true, 59, 4},
    // east-west wrap, and its failure on a flat map (column left off the map, row untouched)
    {4, 107, 1, false, true, 4, 0},
    {4, 107, 1, true, false, 4, 108},
    {4, 0, 4, false, true, 4, 107},
    {4, 0, 4, true, false, 4, -1},
    {5, 107, 0, false, true, 4, 0}, // odd row: north-east of the last column is column 0 above
    {5, 107, 0, true, false, 5, 108},
    {4, 0, 3, false, true, 5, 107},
    {4, 0, 5, true, false, 4, -1},
    {5, 0, 5, true, true, 4, 0},
    // off-map positions walk on: row -1 counts as odd
    {-1, 10, 2, false, true, 0, 11},
    {-1, 10, 3, true, true, 0, 10},
    {3, 108, 4, true, true, 3, 107},
    // directions outside 0..5 move nothing
    {10, 20, 6, false, false, 10, 20},
    {10, 20, -1, false, false, 10, 20},
};

TEST(HexStepTest, StepTable)
{
    for (const StepCase& c : kStepCases) {
        int row = c.row, column = c.column;
        SCOPED_TRACE(testing::Message() << "from " << c.row << "," << c.column << " dir " << c.direction
                                        << (c.flat ? " flat" : " wrapped"));
        EXPECT_EQ(StepHexRowCol(row, column, c.direction, c.flat), c.ok);
        EXPECT_EQ(row, c.toRow);
        EXPECT_EQ(column, c.toColumn);
    }
}

struct NeighbourCase {
    int tile, direction;
    bool flat;
    int expected;
};

const NeighbourCase kNeighbourCases[] = {
    {Tile(0, 0), 4, false, Tile(0, 107)}, // west of column 0 wraps to column 107
    {Tile(0, 0), 4, true, -1},            // ... but not on a flat map
    {Tile(0, 0), 0, false, -1},
    {Tile(59, 107), 2, false, -1},
    {Tile(59, 106), 1, true, Tile(59, 107)},
    {Tile(1, 107), 2, false, Tile(2, 0)},
    {Tile(1, 107), 2, true, -1},
    {-1, 1, false, -1},
    {kHexTiles, 1, false, -1},
    {Tile(3, 3), 7, false, -1},
};

TEST(HexStepTest, NeighbourTiles)
{
    for (const NeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " dir " << c.direction);
        EXPECT_EQ(HexNeighbourTile(c.tile, c.direction, c.flat), c.expected);
    }
}

TEST(HexStepTest, StepAndBackReturnsWheneverBothSucceed)
{
    for (bool flat : {false, true}) {
        for (int tile = 0; tile < kHexTiles; ++tile) {
            for (int d = 0; d < kHexDirections; ++d) {
                const int there = HexNeighbourTile(tile, d, flat);
                if (there < 0) continue;
                const int back = HexNeighbourTile(there, OppositeHexDirection(d), flat);
                ASSERT_EQ(back, tile) << "tile " << tile << " dir " << d << (flat ? " flat" : "");
            }
        }
    }
}

TEST(HexStepTest, NeighboursAreDistinctAndOnTheMap)
{
    // Away from the edges every tile has six different neighbours; on a wrapped map only the rows limit.
    for (int tile = 0; tile < kHexTiles; ++tile) {
        const int row = tile / kHexColumns;
        std::vector<int> seen;
        for (int d = 0; d < kHexDirections; ++d) {
            const int n = HexNeighbourTile(tile, d, false);
            if (n < 0) continue;
            ASSERT_LT(n, kHexTiles);
            seen.push_back(n);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "tile " << tile;
        const size_t expected = (row == 0 || row == kHexRows - 1) ? 4 : 6;
        EXPECT_EQ(seen.size(), expected) << "tile " << tile;
    }
}

// The hex distance of odd-rows-shifted offset coordinates, through cube coordinates; on a wrapped map the
// shorter way round counts (108 columns is even, so a copy of the map one width away lines up).
int CubeDistance(int r1, int c1, int r2, int c2)
{
    const int x1 = c1 - (r1 - (r1 & 1)) / 2, z1 = r1;
    const int x2 = c2 - (r2 - (r2 & 1)) / 2, z2 = r2;
    const int dx = x1 - x2, dz = z1 - z2, dy = -dx - dz;
    return std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
}

int ExpectedDistance(int from, int to, bool flat)
{
    const int r1 = from / kHexColumns, c1 = from % kHexColumns;
    const int r2 = to / kHexColumns, c2 = to % kHexColumns;
    int best = CubeDistance(r1, c1, r2, c2);
    if (!flat) {
        best = std::min(best, CubeDistance(r1, c1, r2, c2 + kHexColumns));
        best = std::min(best, CubeDistance(r1, c1, r2, c2 - kHexColumns));
    }
    return best;
}

std::vector<int> BreadthFirstSteps(int start, bool flat)
{
    std::vector<int> steps(kHexTiles, -1);
    std::deque<int> queue{start};
    steps[start] = 0;
    while (!queue.empty()) {
        const int tile = queue.front();
        queue.pop_front();
        for (int d = 0; d < kHexDirections; ++d) {
            const int n = HexNeighbourTile(tile, d, flat);
            if (n >= 0 && steps[n] < 0) {
                steps[n] = steps[tile] + 1;
                queue.push_back(n);
            }
        }
    }
    return steps;
}

TEST(HexStepTest, BreadthFirstCountMatchesHexDistance)
{
    const int kStarts[] = {Tile(0, 0),  Tile(0, 107),  Tile(1, 107), Tile(30, 54),
                           Tile(59, 0), Tile(59, 107), Tile(17, 3),  Tile(42, 101)};
    for (bool flat : {false, true}) {
        for (int start : kStarts) {
            const std::vector<int> steps = BreadthFirstSteps(start, flat);
            for (int tile = 0; tile < kHexTiles; ++tile) {
                ASSERT_EQ(steps[tile], ExpectedDistance(start, tile, flat))
                    << "start " << start << " tile " << tile << (flat ? " flat" : " wrapped");
            }
        }
    }
}

} // namespace
