// Hex-grid geometry of the map: tile indices, doubled coordinates, neighbours, rings and wraps.
#include "world/map/UMap.h"

#include <array>

namespace {

constexpr int kDX2[kNumDirections] = {1, 2, 1, -1, -2, -1};
constexpr int kDY[kNumDirections] = {-1, 0, 1, 1, 0, -1};

int NormalDirection(int direction)
{
    direction %= kNumDirections;
    return direction < 0 ? direction + kNumDirections : direction;
}

// The game's doubled-x wrap: past the east edge subtract 217, before the west edge add 216. With
// division toward zero both land on the right column (x2 -1 is column 0).
int WrapX2(int x2)
{
    if (x2 > kDoubledWidth - 1) return x2 - (kDoubledWidth + 1);
    if (x2 < 0) return x2 + kDoubledWidth;
    return x2;
}

int ClampRow(int row) { return row < 0 ? 0 : (row > kMapRows - 1 ? kMapRows - 1 : row); }

} // namespace

void SplitTileIndex(int tile, int& row, int& column)
{
    row = tile / kMapColumns;
    column = tile % kMapColumns;
}

void TileToHexCoords(int tile, int& x2, int& row)
{
    int column = 0;
    SplitTileIndex(tile, row, column);
    x2 = 2 * column + (row & 1);
}

int DirectionDX2(int direction) { return kDX2[NormalDirection(direction)]; }
int DirectionDY(int direction) { return kDY[NormalDirection(direction)]; }

// On a flat map only the sides that really leave the map are cut. (On odd rows column 0 still
// touches column 0 of the rows above and below, and on even rows column 107 does the same; those
// stay neighbours, so the relation stays symmetric.)
static void WorkOutTileNeighbors(int tile, int16_t out[kNumDirections], bool flat)
{
    for (int d = 0; d < kNumDirections; ++d) out[d] = -1;
    if (!IsValidTile(tile)) return;
    int row = 0;
    int column = 0;
    SplitTileIndex(tile, row, column);
    const bool odd = (row & 1) != 0;
    if (!odd) {
        out[kDirNorthEast] = int16_t(tile - 108);
        out[kDirSouthEast] = int16_t(tile + 108);
        out[kDirSouthWest] = int16_t(tile + 107);
        out[kDirNorthWest] = int16_t(tile - 109);
    } else {
        out[kDirNorthEast] = int16_t(tile - 107);
        out[kDirSouthEast] = int16_t(tile + 109);
        out[kDirSouthWest] = int16_t(tile + 108);
        out[kDirNorthWest] = int16_t(tile - 108);
    }
    out[kDirEast] = int16_t(tile + 1);
    out[kDirWest] = int16_t(tile - 1);

    if (column == 0) {
        if (flat) {
            out[kDirWest] = -1;
            if (!odd) {
                out[kDirSouthWest] = -1;
                out[kDirNorthWest] = -1;
            }
        } else {
            out[kDirWest] = int16_t(tile + 107);
            if (!odd) {
                out[kDirNorthWest] = int16_t(tile - 1);
                out[kDirSouthWest] = int16_t(tile + 215);
            }
        }
    }
    if (column == kMapColumns - 1) {
        if (flat) {
            out[kDirEast] = -1;
            if (odd) {
                out[kDirNorthEast] = -1;
                out[kDirSouthEast] = -1;
            }
        } else {
            out[kDirEast] = int16_t(tile - 107);
            if (odd) {
                out[kDirSouthEast] = int16_t(tile + 1);
                out[kDirNorthEast] = int16_t(tile - 215);
            }
        }
    }
    if (row == 0) {
        out[kDirNorthEast] = -1;
        out[kDirNorthWest] = -1;
    }
    if (row == kMapRows - 1) {
        out[kDirSouthEast] = -1;
        out[kDirSouthWest] = -1;
    }
}

namespace {

int WorkOutNeighborTile(int tile, int direction)
{
    int x2 = 0;
    int row = 0;
    TileToHexCoords(tile, x2, row);
    x2 = WrapX2(x2 + DirectionDX2(direction));
    row = ClampRow(row + DirectionDY(direction));
    const int result = HexCoordsToTile(x2, row);
    return IsValidTile(result) ? result : -1;
}

} // namespace

TileNeighbourTables::TileNeighbourTables()
{
    for (int t = 0; t < kNumTiles; ++t) {
        WorkOutTileNeighbors(t, fWrapped[size_t(t)].data(), false);
        WorkOutTileNeighbors(t, fFlat[size_t(t)].data(), true);
        for (int d = 0; d < kNumDirections; ++d)
            fStep[size_t(t)][size_t(d)] = int16_t(WorkOutNeighborTile(t, d));
    }
}

int GetDirectionToward(int from, int to)
{
    int fromX2 = 0;
    int fromRow = 0;
    int toX2 = 0;
    int toRow = 0;
    TileToHexCoords(from, fromX2, fromRow);
    TileToHexCoords(to, toX2, toRow);
    const int dx = toX2 - fromX2;
    if (dx > 0 && dx < kDoubledWidth - 1) {
        if (toRow > fromRow) return kDirSouthEast;
        if (toRow == fromRow) return kDirEast;
        return kDirNorthEast;
    }
    if (dx != 0) {
        if (toRow > fromRow) return kDirSouthWest;
        if (toRow == fromRow) return kDirWest;
        return kDirNorthWest;
    }
    return toRow > fromRow ? kDirSouthWest : kDirNorthWest;
}

// The ring is walked in doubled coordinates, which may leave the map: each position is kept only
// when it lies on the map (its column wrapped across the seam unless the map is flat), and -1
// stands in its place otherwise, so that position i of ring 1 stays direction i.
std::vector<int> GetHexRing(int tile, int radius, bool flat)
{
    std::vector<int> ring;
    if (radius <= 0 || !IsValidTile(tile)) return ring;
    ring.reserve(static_cast<size_t>(6 * radius));
    int x2 = 0;
    int row = 0;
    TileToHexCoords(tile, x2, row);
    auto tileAt = [flat](int atX2, int atRow) {
        if (atRow < 0 || atRow >= kMapRows) return -1;
        int column = (atX2 - (atRow & 1)) / 2; // exact: x2 and the row keep the same parity
        if (column < 0 || column >= kMapColumns) {
            if (flat) return -1;
            column = ((column % kMapColumns) + kMapColumns) % kMapColumns;
        }
        return MakeTileIndex(column, atRow);
    };
    for (int i = 0; i < kNumDirections; ++i) {
        int cx = x2 + radius * kDX2[i];
        int cy = row + radius * kDY[i];
        const int side = (i + 2) % kNumDirections;
        for (int step = 0; step < radius; ++step) {
            ring.push_back(tileAt(cx, cy));
            cx += kDX2[side];
            cy += kDY[side];
        }
    }
    return ring;
}

void WrapColumnClampRow(int& column, int& row)
{
    column = ((column % kMapColumns) + kMapColumns) % kMapColumns;
    row = ClampRow(row);
}

void WrapX2ClampRow(int& x2, int& row)
{
    x2 = WrapX2(x2);
    row = ClampRow(row);
}
