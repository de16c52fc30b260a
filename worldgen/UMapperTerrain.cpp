// The map maker's natural look: roughened block edges and cleaned borders, mountains, hills, the
// polar and desert bands, forests, swamps, the second kind of open land, rivers, and the seam turned
// into open sea.
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "worldgen/SeedText.h"
#include "worldgen/UMapper.h"

namespace {

// Gives the map its natural look once the blocks have been written out as tiles. Block edges are
// roughened by copying whole tiles across them, terrain is laid down in stages, and at the end the
// columns are rotated so that the map's edge falls in the sea. The terrain stages before the
// rivers claim only tiles that are still kLandTerrain, so each works with what the earlier ones
// left. The steps here draw from gMapSeed in turn, so adding, dropping or reordering a draw
// changes everything placed after it.
constexpr int kClimateBudget = 250;
// Marks the spring tile, which no river enters; it lies outside the sides 0 to 5.
constexpr int kNoSide = -1;

bool IsOpenLand(const TileRec& t) { return t.fTerrain == kLandTerrain; }

// The river piece of two sides: 1-9 by side pair, 0 when the sides touch or are the same.
int PieceOfSides(int a, int b)
{
    // The table is filled only where a is less than b, so the pair is put in order first. Sides 4
    // and 1 are looked up as 1 and 4 and give piece 5; sides 0 and 5 touch across the wrap and
    // give 0.
    if (a > b) std::swap(a, b);
    static constexpr int kPiece[6][6] = {
        {0, 0, 1, 2, 3, 0}, {0, 0, 0, 4, 5, 6}, {0, 0, 0, 0, 7, 8},
        {0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
    };
    return kPiece[a][b];
}

} // namespace

// --- Borders -----------------------------------------------------------------------------------------

void TMapMaker::RoughenBorders()
{
    // Each block handles only its east, south-west and south-east edges, so a shared edge is
    // treated once. The bottom row is left out because the roughening reaches into the tile row
    // beneath the block.
    for (int block = 0; block < (kBlockRows - 1) * kBlockColumns; ++block) {
        auto owner = [&](int b) { return b >= 0 ? int(fBlocks[size_t(b)]) : int(kBlockSea); };
        RoughenBlockEdges(block, owner(block), owner(BlockNeighbour(block, kHexEast)),
                          owner(BlockNeighbour(block, kHexSouthWest)), owner(BlockNeighbour(block, kHexSouthEast)));
    }
    CleanUpBorders();
}

// Offsets count from the block's top left tile: column 4 is the first column of the eastern block,
// and row 4 the first row of the blocks below. A copy takes the whole record, so owner, province
// and terrain move together.
void TMapMaker::RoughenBlockEdges(int block, int owner, int eastOwner, int southWestOwner, int southEastOwner)
{
    const int origin = BlockOrigin(block);
    const int originRow = origin / kHexColumns;
    const int originColumn = origin % kHexColumns;
    auto at = [&](int row, int column) {
        return (originRow + row) * kHexColumns + (originColumn + column) % kHexColumns;
    };
    auto copy = [&](int from, int to) { fMap->fTiles[size_t(to)] = fMap->fTiles[size_t(from)]; };
    if (eastOwner != owner) {
        for (int row = 1; row <= 2; ++row) {
            // Of five values, 1 pulls the eastern tile in, 2 pushes this block's tile out, and the
            // other three leave the edge straight.
            const int draw = gMapSeed.Below(5);
            if (draw == 1) copy(at(row, 4), at(row, 3));
            if (draw == 2) copy(at(row, 3), at(row, 4));
        }
    }
    auto roughenBelow = [&](int firstColumn) {
        // Because of the half block shift, columns 0 and 1 lie above the south-western block and
        // columns 2 and 3 above the south-eastern one. One column of the pair is picked.
        const int column = (gMapSeed.Next() & 1) ? firstColumn + 1 : firstColumn;
        const int draw = gMapSeed.Below(7);
        // A copy is always made here: in four cases of seven the lower tile moves up, otherwise
        // the upper one moves down.
        if (draw == 0 || draw == 1 || draw == 3 || draw == 5) {
            copy(at(4, column), at(3, column));
        } else {
            copy(at(3, column), at(4, column));
        }
    };
    if (southWestOwner != owner) roughenBelow(0);
    if (southEastOwner != owner) roughenBelow(2);
}

// The first pass hands weakly held tiles to a neighbouring country, the second removes tiles left
// with no neighbour of their own. Both change the map in place, so later tiles see the earlier
// changes.
void TMapMaker::CleanUpBorders()
{
    const int first = kHexColumns;
    const int last = (kHexRows - 1) * kHexColumns;   // rows 1 to 58
    for (int i = first; i < last; ++i) {
        const int own = uint8_t(TileAt(i).fOwner);
        int same = 0;
        int remembered = -1;
        for (int d = 0; d < kHexDirections; ++d) {
            const int n = Neighbour(i, d);
            if (n < 0) continue;
            const int other = uint8_t(TileAt(n).fOwner);
            if (other == own) {
                ++same;
            } else if (other != 255) {
                remembered = n;
            }
        }
        // Land never turns into sea here: only another country's tile is copied in.
        if (remembered < 0 || same >= 3) continue;
        // The fewer neighbours of its own a tile has, the easier it goes: with none always, with
        // one or two on the draw of a single bit. Sea tiles are tested too, so a narrow inlet may
        // fill with land.
        bool take = same == 0;
        if (same == 1) take = (gMapSeed.Next() & 1) != 0;
        if (same == 2) take = (gMapSeed.Next() & 4) == 0;
        if (take) fMap->fTiles[size_t(i)] = fMap->fTiles[size_t(remembered)];
    }
    for (int i = first; i < last; ++i) {
        const int own = uint8_t(TileAt(i).fOwner);
        bool alone = true;
        for (int d = 0; d < kHexDirections && alone; ++d) {
            const int n = Neighbour(i, d);
            alone = n < 0 || uint8_t(TileAt(n).fOwner) != own;
        }
        if (!alone) continue;
        // Unlike the first pass this may copy sea, and so a single tile of land surrounded by
        // water can vanish.
        const int n = Neighbour(i, gMapSeed.Below(6));
        if (n >= 0) fMap->fTiles[size_t(i)] = fMap->fTiles[size_t(n)];
    }
}

// --- Terrain -----------------------------------------------------------------------------------------

void TMapMaker::PlaceTerrain()
{
    int mountains = fOptions.fMountains;
    int hills = fOptions.fHills;
    int forest = fOptions.fForest;
    int swamp = fOptions.fSwamp;

    // The cap on rounds ends the loop when little open land is left. A range has 3 to 14 tiles and
    // is not cut to the budget, so the total may go up to 13 over.
    for (int round = 0; mountains > 0 && round < kMaxBudgetRounds; ++round) {
        const int length = 3 + gMapSeed.Below(12);
        const int tile = DrawTileOfTerrain(kLandTerrain);
        if (tile < 0) break;
        const int direction = gMapSeed.Below(6);
        mountains -= GrowMountainRange(tile, length, direction);
    }
    for (int i = 0; i < kHexTiles; ++i) {
        if (TileAt(i).fTerrain != kMountains) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const int n = Neighbour(i, d);
            if (n < 0 || !IsOpenLand(TileAt(n))) continue;
            // Drawn once for each mountain that touches the tile, so open land between two
            // mountains becomes hills with a chance of 64 in 100. The hill budget may drop below
            // zero here, and the loop below then does nothing.
            if (gMapSeed.Below(100) < 40) {
                TileAt(n).fTerrain = kHills;
                --hills;
            }
        }
    }
    for (int round = 0; hills > 0 && round < kMaxBudgetRounds; ++round) {
        TileRec& t = TileAt(gMapSeed.Below(kHexTiles));
        if (IsOpenLand(t)) {
            t.fTerrain = kHills;
            --hills;
        }
    }
    PlaceClimateBands();
    const int forestBudget = forest;
    int kind = 0;
    for (int round = 0; forest > 0 && round < kMaxBudgetRounds; ++round) {
        forest -= GrowForest(gMapSeed.Below(kHexTiles), 7, kind);
        // With a budget of 500 the limit is 333: once fewer tiles than that remain to be placed,
        // new forests are of the second kind.
        if (forest < 2 * forestBudget / 3) kind = 1;
    }
    for (int round = 0; swamp > 0 && round < kMaxBudgetRounds; ++round) {
        const int tile = gMapSeed.Below(kHexTiles);
        // Polar tiles carry kDesert as well, so swamps keep away from the ice just as from the hot
        // desert.
        if (IsOpenLand(TileAt(tile)) && !HasNeighbourTerrain(tile, kDesert)) {
            TileAt(tile).fTerrain = kSwamp;
            --swamp;
        }
    }
    // Comes after the forests and swamps, which need kLandTerrain and would find these tiles
    // already taken.
    for (TileRec& t : fMap->fTiles)
        if (IsOpenLand(t) && gMapSeed.Below(100) < 45) t.fTerrain = kSecondLand;
    PlaceRivers();
}

int TMapMaker::GrowMountainRange(int tile, int length, int direction)
{
    // Ranges grow as a loop; each step is one tile of the range as the recursive rule has it.
    int placed = 0;
    while (true) {
        // A range ends at the first tile that is not open land or that touches the sea, so
        // mountains never stand directly on a coast.
        if (tile < 0 || !IsOpenLand(TileAt(tile)) || HasNeighbourTerrain(tile, kSeaTerrain)) return placed;
        TileAt(tile).fTerrain = kMountains;
        ++placed;
        const int p = gMapSeed.Below(100);
        const bool eastWest = direction == kHexEast || direction == kHexWest;
        // Ranges running east or west keep their heading in 40 cases of 100 and turn to either
        // side in 30; other headings keep it in 60 and turn in 20 each. This draws ranges away
        // from the horizontal.
        const int keep = eastWest ? 40 : 60;
        const int anticlockwise = eastWest ? 70 : 80;
        if (p >= keep) direction = p < anticlockwise ? (direction + 5) % 6 : (direction + 1) % 6;
        const int next = Neighbour(tile, direction);
        if (length == 1 || next < 0) return placed;
        tile = next;
        --length;
    }
}

// Polar and desert bands share one budget and the polar rows are served first, so a world with
// much land near the poles gets less desert. The budget is checked only before each pair of rows
// and can be overrun.
void TMapMaker::PlaceClimateBands()
{
    int budget = kClimateBudget;
    for (int i = 0; i <= 5 && budget > 0; ++i) {
        // The chance falls from 120 to 95. At 100 or more each open tile of the row freezes, which
        // holds for the five outermost rows at either end.
        budget -= FreezeRow(i, 120 - 5 * i);
        budget -= FreezeRow(kHexRows - 1 - i, 120 - 5 * i);
    }
    for (int j = 5; budget > 0 && 30 - j > 4; j += 2) {
        // Works outward from rows 25 and 35 in steps of two. The chance is 70 at j = 5, lowest
        // with 60 at j = 7, and from j = 15 on it is at least 100.
        const int percent = 5 * (std::abs(j - 7) + 12);
        budget -= DryRow(30 - j, percent);
        budget -= DryRow(30 + j, percent);
    }
}

int TMapMaker::FreezeRow(int row, int percent)
{
    const int base = row * kHexColumns;
    int firstSea = -1;
    for (int c = 0; c < kHexColumns && firstSea < 0; ++c)
        if (TileAt(base + c).fTerrain == kSeaTerrain) firstSea = c;
    if (firstSea < 0) return 0;
    int changed = 0;
    // Starts just after the first sea tile and wraps round, so land that crosses the end of the
    // row is visited in one stretch. A row without sea has no such start and is left unchanged.
    for (int k = 1; k < kHexColumns; ++k) {
        TileRec& t = TileAt(base + (firstSea + k) % kHexColumns);
        if (!IsOpenLand(t)) continue;
        if (gMapSeed.Below(100) < percent) {
            t.fTerrain = kDesert;
            t.fTerrainClass = kClassPolar;
            ++changed;
        }
    }
    return changed;
}

// Walks the row as FreezeRow does, but also spreads into the rows above and below. The count
// returned includes those tiles, so they are paid for from the budget too.
int TMapMaker::DryRow(int row, int percent)
{
    const int base = row * kHexColumns;
    int firstSea = -1;
    for (int c = 0; c < kHexColumns && firstSea < 0; ++c)
        if (TileAt(base + c).fTerrain == kSeaTerrain) firstSea = c;
    if (firstSea < 0) return 0;
    int changed = 0;
    auto dry = [&](int tile) {
        TileRec& t = TileAt(tile);
        t.fTerrain = kDesert;
        t.fTerrainClass = kClassDesert;
        ++changed;
    };
    for (int k = 1; k < kHexColumns; ++k) {
        const int tile = base + (firstSea + k) % kHexColumns;
        if (!IsOpenLand(TileAt(tile))) continue;
        if (gMapSeed.Below(100) >= percent) continue;
        dry(tile);
        // The band spreads a little to the west, above and below.
        for (int d : {kHexNorthWest, kHexSouthWest}) {
            const int n = Neighbour(tile, d);
            if (n >= 0 && IsOpenLand(TileAt(n)) && gMapSeed.Below(100) < percent) dry(n);
        }
    }
    return changed;
}

int TMapMaker::GrowForest(int tile, int budget, int kind)
{
    if (tile < 0 || !IsOpenLand(TileAt(tile)) || HasNeighbourTerrain(tile, kDesert)) return 0;
    TileAt(tile).fTerrain = kForest;
    TileAt(tile).fTerrainClass = int8_t(kind == 0 ? kClassForest : kClassSecondForest);
    int left = budget - 1;
    for (int d = 0; d < kHexDirections; ++d) {
        const int p = gMapSeed.Below(100);   // drawn also where the neighbour is missing
        const int n = Neighbour(tile, d);
        // A neighbour gets a budget of 1 and spends it on itself, so a forest is at most the
        // centre and its six neighbours. Such a neighbour still makes its own six draws.
        if (p < 70 && left > 0 && n >= 0) left -= GrowForest(n, 1, kind);
    }
    return budget - left;
}

// --- Rivers ------------------------------------------------------------------------------------------

void TMapMaker::PlaceRivers()
{
    fRiversMade = 0;
    const int wanted = fOptions.fRivers;
    for (int tries = 0; fRiversMade < wanted && tries < kMaxRiverTries; ++tries) {
        const int tile = gMapSeed.Below(kHexTiles);
        if (TileAt(tile).fTerrain != kMountains) continue;
        const int s = gMapSeed.Below(5);
        // Tries five directions, beginning after s: with s = 2 they are 3, 4, 5, 0 and 1. Only the
        // first neighbour that is not a mountain is used, whether or not a river comes of it.
        for (int k = 1; k <= 5; ++k) {
            const int d = (s + k) % 6;
            const int n = Neighbour(tile, d);
            if (n < 0 || TileAt(n).fTerrain == kMountains) continue;
            if (ExtendRiver(tile, d, kNoSide, 0, true)) ++fRiversMade;
            break;
        }
    }
}

// Follows the river tile by tile down to the sea and writes the pieces only on the way back, so a
// failed river leaves no trace on the map. The course stays fixed for the whole river, while
// entrySide is the direction of the last step.
bool TMapMaker::ExtendRiver(int tile, int course, int entrySide, int length, bool fromHill, int depth)
{
    if (tile < 0 || depth > kMaxRiverLength) return false;
    TileRec& t = TileAt(tile);
    // A tile holds one piece only, so a river that runs into an earlier one fails.
    if (t.fPiece != 0) return false;
    if (t.fTerrain == kMountains && length > 0) return false;
    if (t.fTerrain == kHills && !fromHill) return false;
    if (t.fTerrain == kSeaTerrain) {
        // The length counts the land tiles passed, spring included; a river that meets the sea too
        // soon is given up.
        if (length < kMinRiverLandTiles) return false;
        t.fPiece = uint8_t(kRiverFirstMouth + entrySide);
        return true;
    }
    int outlet = course;
    int back = kNoSide;
    if (entrySide != kNoSide) {
        back = (entrySide + 3) % 6;
        outlet = kNoSide;
        for (int k = 0; k < kMaxOutletDraws && outlet == kNoSide; ++k) {
            // Draws the course or one side to either hand. With course 2 and entry side 1 the back
            // side is 4: side 3 touches it and is refused, while sides 2 and 1 give pieces 7 and
            // 5. The added 6 repairs the negative remainder that course 0 can give.
            const int s = ((course + 1 - gMapSeed.Below(3)) % 6 + 6) % 6;
            if (PieceOfSides(s, back) != 0) outlet = s;
        }
        if (outlet == kNoSide) return false;
    }
    const bool hills = t.fTerrain == kHills;
    if (!ExtendRiver(Neighbour(tile, outlet), course, outlet, length + 1, hills, depth + 1)) return false;
    TileAt(tile).fPiece = uint8_t(back == kNoSide ? kRiverFirstSpring + outlet : PieceOfSides(outlet, back));
    return true;
}

// --- The seam ----------------------------------------------------------------------------------------

void TMapMaker::PlaceWrapSeam()
{
    std::array<int, kHexColumns> sea{};
    for (int i = 0; i < kHexTiles; ++i)
        if (TileAt(i).fTerrain == kSeaTerrain) ++sea[size_t(i % kHexColumns)];
    int best = -1;
    int chosen = 0;
    // Adds up the sea in the four columns ending at c and keeps the first window with the highest
    // total.
    for (int c = 0; c < kHexColumns; ++c) {
        int total = 0;
        for (int k = 0; k < 4; ++k) total += sea[size_t((c - k + kHexColumns) % kHexColumns)];
        if (total > best) {
            best = total;
            chosen = c;
        }
    }
    // New column k holds old column (chosen - 1 + k): the seam runs through the window's middle.
    std::vector<TileRec> row(kHexColumns);
    // With chosen = 10 the window is columns 7 to 10; old column 9 becomes column 0 and old column
    // 8 the last. Each row goes through a buffer, because shifting it in place would overwrite
    // tiles not yet moved.
    for (int r = 0; r < kHexRows; ++r) {
        const int base = r * kHexColumns;
        for (int k = 0; k < kHexColumns; ++k)
            row[size_t(k)] = fMap->fTiles[size_t(base + (chosen - 1 + k + kHexColumns) % kHexColumns)];
        for (int k = 0; k < kHexColumns; ++k) fMap->fTiles[size_t(base + k)] = row[size_t(k)];
    }
}
