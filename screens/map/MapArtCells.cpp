// The terrain strip's cells of a tile's layers.
#include "screens/map/MapArtCells.h"

namespace {

bool Bit(int32_t mask, int32_t b)
{
    return ((mask >> b) & 1) != 0;
}

// The corner's picture kind: 1 both sides on the coast, 2 or 3 one side by the corner's parity, 0 none.
int32_t CornerPiece(int32_t code, int32_t corner)
{
    // Mask 5 has bits 0 and 2 set. Corner 2 looks at bits 1 and 0, so without this exception it
    // would get kind 2 from bit 0 alone.
    if (code == 5 && corner == 2) return 0;
    // A corner lies between two neighbouring bits of the mask: corner 4 takes bits 3 and 2, and
    // corner 1 wraps round to take bits 0 and 5.
    const int32_t other = corner == 1 ? 5 : corner - 2;
    const bool a = Bit(code, corner - 1);
    const bool b = Bit(code, other);
    if (a && b) return 1;
    // The parity is that of the bit that is set, not of the corner: an even bit gives 2, an odd
    // one 3. Mask 2 therefore gives kind 3 at corner 2 and also at corner 3.
    if (a) return (corner - 1) % 2 == 0 ? 2 : 3;
    if (b) return other % 2 == 0 ? 2 : 3;
    return 0;
}

} // namespace

int32_t LandTerrainCell(int32_t terrainClass, int32_t variant)
{
    static constexpr int32_t kCells[16] = {5, 0, 8, 9, 12, 7, 15, 28, 2, 3, 4, 6, 46, 1, 0, 48};
    if (terrainClass < 0 || terrainClass > 15) return 0;
    // This must come before the table, which knows no variants and would give class 9 cell 3.
    if (terrainClass == 9 && variant == 1) return 11;
    return kCells[terrainClass];
}

int32_t SeaTerrainCell(int32_t coastMask, int32_t variant)
{
    static constexpr int32_t kWaves[5] = {5, 38, 39, 40, 41};
    return coastMask != 0 || variant < 0 || variant > 4 ? 5 : kWaves[variant];
}

int32_t FirstTransitionCell(int32_t terrainClass, int32_t variant)
{
    static constexpr int32_t kEdges[16][5] = {
        {5, 5, -1, -1, -1},   {-1, -1, -1, -1, -1}, {10, 10, -1, -1, -1}, {13, 13, -1, -1, -1},
        {12, 12, -1, -1, -1}, {26, 26, -1, -1, -1}, {37, 37, -1, -1, -1}, {29, 29, -1, -1, -1},
        {17, 17, -1, -1, -1}, {19, 30, -1, -1, -1}, {21, 21, -1, -1, -1}, {25, 27, 36, 14, 47},
        {47, -1, -1, -1, 16}, {16, -1, -1, -1, -1}, {-1, -1, -1, -1, 49}, {49, -1, -1, -1, -1},
    };
    // Both indices are checked before the lookup; -1 is also the table's own mark for a pair
    // without an edge picture.
    if (terrainClass < 0 || terrainClass > 15 || variant < 0 || variant > 4) return -1;
    return kEdges[terrainClass][variant];
}

int32_t SecondTransitionCell(int32_t terrainClass, int32_t variant)
{
    if (terrainClass == 7) return 32;
    if (terrainClass == 8) return 18;
    if (terrainClass == 9) return variant == 1 ? 31 : 20;
    return -1;
}

int32_t CoastCornerCell(int32_t coastMask, int32_t corner, bool alternate)
{
    const int32_t v = CornerPiece(coastMask, corner);
    // Kinds 1 to 3 become cells 22 to 24, or 33 to 35 for the alternate pictures.
    return v == 0 ? -1 : (alternate ? v + 32 : v + 21);
}

int32_t RiverMouthCornerCell(int32_t coastMask, int32_t corner, int32_t piece)
{
    const int32_t v = CornerPiece(coastMask, corner);
    if (v == 0) return -1;
    // Kinds 1 to 3 become cells 42 to 44. Kind 1 moves on to cell 45 for the four listed pieces.
    return v + 41 + ((v == 1 && (piece == 51 || piece == 54 || piece == 57 || piece == 58)) ? 3 : 0);
}

bool MouthUsesCorner(int32_t piece, int32_t corner)
{
    // Pieces 51 and 52 come through corner 2, 53 and 54 corner 3, 54 and 55 corner 4, 55 and 57 corner 5,
    // 56 and 58 corner 6.
    switch (corner) {
    case 2:
        return piece == 51 || piece == 52;
    case 3:
        return piece == 53 || piece == 54;
    case 4:
        return piece == 54 || piece == 55;
    case 5:
        return piece == 55 || piece == 57;
    case 6:
        return piece == 56 || piece == 58;
    default:
        return false;
    }
}
