// Stepping across the hex world map.
#include "world/map/HexStep.h"

namespace {

struct HexDelta {
    int fRow;     // row change
    int fColEven; // column change when leaving an even row
    int fColOdd;  // column change when leaving an odd row
};

// Odd rows are shifted half a tile east, so the diagonal steps reach one column further east from them.
constexpr HexDelta kHexDeltas[kHexDirections] = {
    {-1, 0, +1}, // north-east
    {0, +1, +1}, // east
    {+1, 0, +1}, // south-east
    {+1, -1, 0}, // south-west
    {0, -1, -1}, // west
    {-1, -1, 0}, // north-west
};

constexpr bool IsOddRow(int row)
{
    return (row & 1) != 0;
} // two's complement: -1 is odd

} // namespace

bool StepHexRowCol(int& row, int& column, int direction, bool flat)
{
    if (direction < 0 || direction >= kHexDirections) return false;
    const HexDelta& d = kHexDeltas[direction];

    column += IsOddRow(row) ? d.fColOdd : d.fColEven;
    if (column < 0 || column >= kHexColumns) {
        if (flat) return false;
        column = ((column % kHexColumns) + kHexColumns) % kHexColumns;
    }

    row += d.fRow;
    return row >= 0 && row < kHexRows;
}

int HexNeighbourTile(int tile, int direction, bool flat)
{
    if (tile < 0 || tile >= kHexTiles) return -1;
    int row = tile / kHexColumns;
    int column = tile % kHexColumns;
    if (!StepHexRowCol(row, column, direction, flat)) return -1;
    return row * kHexColumns + column;
}
