// Stepping across the hex world map: the six directions and the one-tile step on rows and columns or on
// tile indices, with the east-west wrap that a flat map switches off.
#pragma once

#include <cstdint>

// The world grid: 108 columns by 60 rows, stored row by row (tile = row * 108 + column). Odd rows sit half a
// tile further east than even rows. The map wraps east-west unless it is flat; it never wraps north-south.
constexpr int kHexColumns = 108;
constexpr int kHexRows = 60;
constexpr int kHexTiles = kHexColumns * kHexRows; // 6480

// Directions keep the game's numbers, clockwise from the north-east.
enum HexDirection : int32_t {
    kHexNorthEast = 0,
    kHexEast = 1,
    kHexSouthEast = 2,
    kHexSouthWest = 3,
    kHexWest = 4,
    kHexNorthWest = 5,
};
constexpr int kHexDirections = 6;

// The direction that leads back: (d + 3) mod 6.
constexpr int OppositeHexDirection(int direction)
{
    return (direction + 3) % kHexDirections;
}

// Moves (row, column) one tile in `direction`. The column changes first, by the parity of the row being left
// (an off-map row keeps the parity of its integer: -1 counts as odd). A column leaving 0..107 wraps unless
// `flat`; on a flat map the step fails with the column left at its new value (-1, 108, ...) and the row
// untouched. Then the row changes; a row leaving 0..59 fails the step with the row left at its new value.
// Ring and spiral walks rely on those off-map values to walk on and come back. A direction outside 0..5
// fails and moves nothing.
bool StepHexRowCol(int& row, int& column, int direction, bool flat);

// The same step on tile indices: the neighbouring tile, or -1 where the step fails (or `tile` is not on the
// map, or the direction is not 0..5).
int HexNeighbourTile(int tile, int direction, bool flat);
