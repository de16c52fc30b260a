// Which cell of the terrain strip shows a tile's base, its edges toward neighbours and its coast corners: a
// cell is 64 pixels wide, so its byte offset in the strip is 64 x cell.
#pragma once

#include <cstdint>

// The base picture of a land tile by its terrain class and picture variant.
int32_t LandTerrainCell(int32_t terrainClass, int32_t variant);
// The sea's picture: plain by a coast, else one of the wave pictures by variant.
int32_t SeaTerrainCell(int32_t coastMask, int32_t variant);
// The edge toward a neighbour of the same class, and the second edge (relief next door); -1 none.
int32_t FirstTransitionCell(int32_t terrainClass, int32_t variant);
int32_t SecondTransitionCell(int32_t terrainClass, int32_t variant);
// A coast corner 1-6 of a sea tile by its coast mask and the corner's variant bit; -1 none.
int32_t CoastCornerCell(int32_t coastMask, int32_t corner, bool alternate);
// The corner where a river meets the sea; -1 none.
int32_t RiverMouthCornerCell(int32_t coastMask, int32_t corner, int32_t piece);
// Whether a river-mouth piece comes through the corner (pieces 51-58).
bool MouthUsesCorner(int32_t piece, int32_t corner);
