// The map manager: empty records, record layouts, grid geometry on wrapped and flat maps, and the
// saved form with its version gates and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "oslayer/Bytes.h"
#include "tests/world/MapTestSupport.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using maptest::ReadBytes;
using maptest::WriteBytes;

namespace {

// Column comes first and row second, and the index runs along the rows of 108 tiles: T(107, 1) is
// 1 * 108 + 107 = 215. The tables below mix this form with plain indices, so 215 and T(107, 1)
// name the same tile.
constexpr int T(int column, int row)
{
    return MakeTileIndex(column, row);
}

// --- Empty state --------------------------------------------------------------------------------

TEST(MapMgr, ResetEmptiesEveryRecord)
{
    // A new manager holds no records until Reset allocates them, so the range loops below would
    // pass over nothing without the ASSERT on IsAllocated in between.
    TMapMgr map;
    EXPECT_FALSE(map.IsAllocated());
    map.Reset();
    ASSERT_TRUE(map.IsAllocated());
    for (const TileRec& t : map.fTiles) {
        ASSERT_EQ(t.fTerrain, 255);
        ASSERT_EQ(t.fProvince, -1);
        ASSERT_EQ(t.fFlags, 0);
        ASSERT_EQ(t.fOwner, -1);
        ASSERT_EQ(t.fResource[0], -1);
        ASSERT_EQ(t.fZonePresence, -1);
    }
    for (const ProvinceRec& r : map.fProvinces) {
        ASSERT_EQ(r.fOwner, -1);
        ASSERT_EQ(r.fCapitalTile, -1);
        // The empty value here is 999 and not -1. The province layout test meets the same 999 in a
        // record whose fTurnReached it has not set, so a default record and a reset one agree.
        ASSERT_EQ(r.fTurnReached, 999);
        ASSERT_EQ(r.fTiles[0], -1);
        ASSERT_EQ(r.fNeighbours[11], -1);
        ASSERT_EQ(r.fLandGroup, -1);
        ASSERT_TRUE(r.fName.empty());
    }
    EXPECT_EQ(map.fSpecialSeaTile, -1);
    EXPECT_EQ(map.fMaskActive, 1);
    // A new world forgets the last one's development markers.
    map.SetDevelopmentMarker(7, 2);
    EXPECT_EQ(map.GetDevelopmentMarker(7), 2);
    map.Reset();
    EXPECT_EQ(map.GetDevelopmentMarker(7), 0);
    // The marker is 0 after the second Reset, so reading 0 again shows that 3 was neither kept nor
    // cut down to 2. The accepted stages are 0, 1 and 2.
    map.SetDevelopmentMarker(7, 3);
    EXPECT_EQ(map.GetDevelopmentMarker(7), 0) << "only the three stages";
    map.InitNew();
    EXPECT_EQ(map.fViewOrigin, 1);
}

// --- Record layouts -----------------------------------------------------------------------------

TEST(MapRecords, TileFieldsLandAtTheirOffsets)
{
    // Fields not set here keep the defaults of an empty record, which is why some bytes below are
    // expected to be 0xFF although nothing assigned them: a signed byte of -1 packs as 0xFF.
    TileRec t;
    t.fTerrain = 3;
    t.fOwner = 22;
    t.fMoveArrow = 9;
    t.fResource[1] = 21;
    t.fProvince = 0x0123;
    t.fLandBuyer = 6;
    t.fZonePresence = -1;
    t.fFlags = 0x0021;
    t.fPad25 = 0xAB;
    uint8_t bytes[kTileRecSize];
    // The buffer starts as 0xEE so that a byte PackTile forgets to write shows up. The pointer
    // slot at offset 32, for instance, has to be written as zero and would otherwise read
    // 0xEEEEEEEE.
    std::fill(std::begin(bytes), std::end(bytes), 0xEE);
    PackTile(t, bytes);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 22);
    EXPECT_EQ(bytes[5], 0xFF); // unmarked connection stamp
    EXPECT_EQ(bytes[15], 9);
    EXPECT_EQ(bytes[16], 0xFF);
    EXPECT_EQ(bytes[18], 21);
    EXPECT_EQ(bytes[20], 0x23); // province, little-endian
    EXPECT_EQ(bytes[21], 0x01);
    EXPECT_EQ(bytes[24], 6);
    EXPECT_EQ(bytes[25], 0xAB); // padding kept
    EXPECT_EQ(os::LoadI16LE(bytes + 26), -1);
    EXPECT_EQ(os::LoadU16LE(bytes + 28), 0x21);
    EXPECT_EQ(os::LoadU32LE(bytes + 32), 0u); // the pointer slot is zero
    // Unpacking has to restore the whole record, padding byte included. Otherwise a file that is
    // loaded and saved again would not come out with the same bytes.
    EXPECT_EQ(UnpackTile(bytes), t);
}

// The arrays are probed at their first or last slot, which pins both start and length. Neighbours
// begin at 10 and take 12 * 2 bytes, so border tiles begin at 34; tiles begin at 66 and take 32 *
// 2, so development begins at 130. The counts 12 and 32, province 383 and tile 6479 are the
// largest values a reader accepts.
TEST(MapRecords, ProvinceFieldsLandAtTheirOffsets)
{
    ProvinceRec r;
    r.fOwner = 7;
    r.fFortLevel = 2;
    r.fCapitalTile = 6479;
    r.fNeighbourCount = 12;
    r.fNeighbours[0] = 383;
    r.fBorderTiles[11] = 100;
    r.fTileCount = 32;
    r.fTiles[31] = 6000;
    r.fDevelopment[9] = 5;
    r.fEvaluation = -123456;
    r.fLandGroup = 4;
    uint8_t bytes[kProvinceBlockSize];
    PackProvinceBlock(r, bytes);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(os::LoadI16LE(bytes + 4), 6479);
    EXPECT_EQ(os::LoadI16LE(bytes + 6), 999);
    EXPECT_EQ(bytes[8], 12);
    EXPECT_EQ(os::LoadI16LE(bytes + 10), 383);
    EXPECT_EQ(os::LoadI16LE(bytes + 34 + 22), 100);
    EXPECT_EQ(bytes[58], 32);
    EXPECT_EQ(os::LoadI16LE(bytes + 66 + 62), 6000);
    EXPECT_EQ(os::LoadI16LE(bytes + 130 + 18), 5);
    EXPECT_EQ(os::LoadU32LE(bytes + 152), 0u);
    EXPECT_EQ(os::LoadI32LE(bytes + 156), -123456);
    EXPECT_EQ(bytes[163], 4);
    // The name is empty in this record and has no place in the block. The saved form stores it
    // apart, as a two-byte length and the characters, so a named province would not compare equal
    // after this round trip.
    EXPECT_EQ(UnpackProvinceBlock(bytes), r);
}

// --- Geometry -----------------------------------------------------------------------------------

struct NeighbourCase {
    int tile;
    bool flat;
    int16_t expected[6]; // north-east, east, south-east, south-west, west, north-west
};

// Odd rows lie half a tile further east than even ones. From T(20, 10) the north-east tile keeps
// column 20 and the north-west one is in column 19; from T(20, 11) they are in columns 21 and 20.
// An expected -1 means there is no tile on that side.
const NeighbourCase kNeighbourCases[] = {
    // interior, even and odd rows
    {T(20, 10), false, {T(20, 9), T(21, 10), T(20, 11), T(19, 11), T(19, 10), T(19, 9)}},
    {T(20, 11), false, {T(21, 10), T(21, 11), T(21, 12), T(20, 12), T(19, 11), T(20, 10)}},
    // column 0, row 0 (even): the seam on the west, nothing to the north
    {T(0, 0), false, {-1, 1, 108, 215, 107, -1}},
    {T(0, 0), true, {-1, 1, 108, -1, -1, -1}},
    // column 107, row 0
    {T(107, 0), false, {-1, 0, 215, 214, 106, -1}},
    {T(107, 0), true, {-1, -1, 215, 214, 106, -1}},
    // column 0, odd row: the rows above and below start at column 0 as well
    {T(0, 1), false, {1, 109, 217, 216, 215, 0}},
    {T(0, 1), true, {1, 109, 217, 216, -1, 0}},
    // column 107, odd row: north-east and south-east cross the seam
    {T(107, 1), false, {0, 108, 216, 323, 214, 107}},
    {T(107, 1), true, {-1, -1, -1, 323, 214, 107}},
    // column 0, even row: north-west and south-west cross the seam
    {T(0, 2), false, {108, 217, 324, 431, 323, 215}},
    {T(0, 2), true, {108, 217, 324, -1, -1, -1}},
    // column 107, even row
    {T(107, 2), false, {215, 216, 431, 430, 322, 214}},
    {T(107, 2), true, {215, -1, 431, 430, 322, 214}},
    // row 59 (odd), nothing to the south
    {T(0, 59), false, {T(1, 58), T(1, 59), -1, -1, T(107, 59), T(0, 58)}},
    {T(0, 59), true, {T(1, 58), T(1, 59), -1, -1, -1, T(0, 58)}},
    {T(107, 59), false, {T(0, 58), T(0, 59), -1, -1, T(106, 59), T(107, 58)}},
    {T(107, 59), true, {-1, -1, -1, -1, T(106, 59), T(107, 58)}},
    // outside the map
    {-1, false, {-1, -1, -1, -1, -1, -1}},
    {kNumTiles, true, {-1, -1, -1, -1, -1, -1}},
};

TEST(MapGeometry, NeighboursAtEdgesAndSeam)
{
    for (const NeighbourCase& c : kNeighbourCases) {
        int16_t out[6];
        GetTileNeighbors(c.tile, out, c.flat);
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(out[d], c.expected[d])
                << "tile " << c.tile << (c.flat ? " flat" : " wrapped") << " dir " << d;
    }
}

// Every neighbour relation runs both ways, and on a wrapped map the stepping agrees with the table.
TEST(MapGeometry, NeighboursAreSymmetricAndAgreeWithStepping)
{
    for (bool flat : {false, true}) {
        for (int tile = 0; tile < kNumTiles; ++tile) {
            int16_t out[6];
            GetTileNeighbors(tile, out, flat);
            for (int d = 0; d < 6; ++d) {
                // Missing sides must be skipped before the stepping check as well. Stepping holds
                // the row at the edge and returns a real tile where the table has -1, so the two
                // agree just where a neighbour exists.
                if (out[d] == -1) continue;
                ASSERT_TRUE(IsValidTile(out[d])) << tile << " " << d;
                int16_t back[6];
                GetTileNeighbors(out[d], back, flat);
                ASSERT_EQ(back[OppositeDirection(d)], tile)
                    << "tile " << tile << " dir " << d << " flat " << flat;
                // GetNeighborTile takes no flat argument and wraps in every case, so on a flat map
                // it would return a tile across the seam where the table has none.
                if (!flat) {
                    ASSERT_EQ(GetNeighborTile(tile, d), out[d]) << tile << " " << d;
                }
            }
        }
    }
}

// Rows 0 and 59 lose two sides on each of their 108 tiles, which makes 2 * 2 * 108 = 432 on a
// wrapped map. The flat map adds (29 * 3 + 2) * 2 = 178 and 30 * 2 = 60 and so comes to 670.
TEST(MapGeometry, CountsOfMissingNeighbours)
{
    // A wrapped map loses only the northern and southern sides; a flat map also the east and west edge.
    int missingWrapped = 0;
    int missingFlat = 0;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        int16_t out[6];
        GetTileNeighbors(tile, out, false);
        missingWrapped += int(std::count(out, out + 6, int16_t(-1)));
        GetTileNeighbors(tile, out, true);
        missingFlat += int(std::count(out, out + 6, int16_t(-1)));
    }
    EXPECT_EQ(missingWrapped, 2 * 2 * kMapColumns);
    // Column 0 on even rows and column 107 on odd rows lose three more sides (two at the corner
    // rows, where one is gone already); column 0 on odd rows and column 107 on even rows one more.
    EXPECT_EQ(missingFlat, 2 * 2 * kMapColumns + (29 * 3 + 2) * 2 + 30 * 2);
}

struct StepCase {
    int tile, direction, expected;
};

// Where the row is held, the sideways half step still counts. T(5, 0) is doubled column 10;
// north-east makes it 11, which halves to column 5 again, while north-west makes it 9 and gives
// column 4. At the bottom, T(6, 59) is 13, and south-east makes it 14, column 7. A start tile
// outside the map gives -1.
const StepCase kStepCases[] = {
    {T(5, 0), kDirNorthEast, T(5, 0)}, // the row is held at the top: a tile of the same row
    {T(5, 0), kDirNorthWest, T(4, 0)},
    {T(6, 59), kDirSouthEast, T(7, 59)}, // and at the bottom
    {T(0, 4), kDirWest, T(107, 4)},      // stepping always wraps
    {T(107, 5), kDirEast, T(0, 5)},
    {T(107, 5), kDirNorthEast, T(0, 4)},
    {T(0, 4), kDirNorthWest, T(107, 3)},
    {T(10, 10), -1, T(9, 9)},  // -1 is north-west
    {T(10, 10), 7, T(11, 10)}, // 7 is east
    {-5, 0, -1},
};

TEST(MapGeometry, NeighbourStepping)
{
    for (const StepCase& c : kStepCases)
        EXPECT_EQ(GetNeighborTile(c.tile, c.direction), c.expected) << c.tile << " " << c.direction;
    // Directions are reduced modulo 6 for negative values too. -6 becomes 0, north-east, half a
    // tile east or one doubled column; 11 becomes 5, north-west, one row up. A plain C++ remainder
    // would leave a negative direction negative.
    EXPECT_EQ(DirectionDX2(-6), 1);
    EXPECT_EQ(DirectionDY(11), -1);
}

TEST(MapGeometry, HexCoordinatesRoundTrip)
{
    // The sample takes both ends of an even row (0 and 107), of an odd row (108 and 215) and of
    // the last row (6372 and 6479), where a mistake in the half-tile shift or in the row division
    // would show.
    for (int tile : {0, 107, 108, 215, 3000, 6372, 6479}) {
        int x2 = 0;
        int row = 0;
        TileToHexCoords(tile, x2, row);
        EXPECT_EQ(HexCoordsToTile(x2, row), tile);
        int r = 0;
        int c = 0;
        // SplitTileIndex hands back the row before the column, while MakeTileIndex takes the
        // column before the row. Swapping two ints compiles without complaint, so the order needs
        // watching at every call.
        SplitTileIndex(tile, r, c);
        EXPECT_EQ(MakeTileIndex(c, r), tile);
    }
}

struct TowardCase {
    int from, to, expected;
};

// There is no due north or south on this grid, so a target straight above or below has to fall to
// one side. Here both go west: T(10, 14) is south-west of T(10, 10) and T(10, 4) is north-west.
const TowardCase kTowardCases[] = {
    {T(10, 10), T(12, 10), kDirEast},      {T(10, 10), T(12, 12), kDirSouthEast},
    {T(10, 10), T(12, 8), kDirNorthEast},  {T(10, 10), T(8, 10), kDirWest},
    {T(10, 10), T(8, 12), kDirSouthWest},  {T(10, 10), T(8, 8), kDirNorthWest},
    {T(10, 10), T(10, 14), kDirSouthWest}, {T(10, 10), T(10, 4), kDirNorthWest},
    {T(0, 10), T(107, 11), kDirSouthWest}, // more than 215 doubled columns east counts as west
};

TEST(MapGeometry, DirectionToward)
{
    for (const TowardCase& c : kTowardCases)
        EXPECT_EQ(GetDirectionToward(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(MapGeometry, HexRings)
{
    const int centre = T(40, 30);
    const std::vector<int> ring1 = GetHexRing(centre, 1);
    int16_t neighbours[6];
    GetTileNeighbors(centre, neighbours, false);
    ASSERT_EQ(ring1.size(), 6u);
    // Ring 1 must come in direction order, north-east first, and not merely hold the right six
    // tiles, since it is compared slot by slot with the neighbour table.
    for (int d = 0; d < 6; ++d) EXPECT_EQ(ring1[size_t(d)], neighbours[d]);

    // Ring 2 is checked as a set, so its order is left open: twelve different tiles, none of them
    // from ring 1, and every one touching ring 1.
    const std::vector<int> ring2 = GetHexRing(centre, 2);
    ASSERT_EQ(ring2.size(), 12u);
    std::set<int> seen(ring2.begin(), ring2.end());
    EXPECT_EQ(seen.size(), 12u);
    for (int n : neighbours) EXPECT_EQ(seen.count(n), 0u);
    // Each ring-2 tile is a neighbour of some ring-1 tile.
    for (int t : ring2) {
        bool touches = false;
        for (int n : neighbours) {
            int16_t around[6];
            GetTileNeighbors(n, around, false);
            touches = touches || std::count(around, around + 6, int16_t(t)) > 0;
        }
        EXPECT_TRUE(touches) << t;
    }
    // Radius 0 gives an empty ring, not the centre itself. Code that gathers a whole disc has to
    // add the centre on its own.
    EXPECT_TRUE(GetHexRing(centre, 0).empty());
}

TEST(MapGeometry, WrapAndClamp)
{
    struct Case {
        int column, row, wantColumn, wantRow;
    };
    // Columns go round and rows stop at the edge: column 215 becomes 215 - 108 = 107 and -1
    // becomes 107, while row -3 becomes 0 and row 70 becomes 59.
    const Case cases[] = {{108, 5, 0, 5}, {215, -3, 107, 0}, {-1, 70, 107, 59}, {50, 30, 50, 30}};
    for (const Case& c : cases) {
        int column = c.column;
        int row = c.row;
        WrapColumnClampRow(column, row);
        EXPECT_EQ(column, c.wantColumn);
        EXPECT_EQ(row, c.wantRow);
    }
    // One step past the last doubled column, 215, comes back as -1 and not 0. Callers have to
    // halve the result with C++ division, which rounds toward zero; a right shift would typically
    // turn -1 into column -1.
    int x2 = 216;
    int row = 61;
    WrapX2ClampRow(x2, row);
    EXPECT_EQ(x2, -1); // the game's wrap: with division toward zero this is column 0
    EXPECT_EQ(x2 / 2, 0);
    EXPECT_EQ(row, 59);
}

// --- Saved form ---------------------------------------------------------------------------------

// A map whose every field, padding included, holds something other than its empty value.
void FillMap(TMapMgr& map)
{
    map.Reset();
    map.fViewOrigin = 1234;
    map.fMapMade = 1;
    map.fMaskActive = 0;
    map.fEvaluationTotal = -77;
    map.fMapName = "+Talvoren";
    map.fFlat = 1;
    map.fSpecialSeaTile = 4321;
    for (int i = 0; i < kNumTiles; ++i) {
        TileRec& t = map.fTiles[size_t(i)];
        t.fTerrain = uint8_t(i % 8);
        t.fArtVariant = uint8_t(i * 7);
        t.fPiece = uint8_t(i * 3);
        t.fFirstOwner = int8_t(i % 40);
        t.fOwner = int8_t(i % 30);
        // Tile 12 gets arrow 12 % 13 = 12, a value other than 0, and the version test relies on
        // that to tell a kept arrow from a cleared one.
        t.fMoveArrow = uint8_t(i % 13);
        // The remainder runs from 0 to 384, so the provinces run from -1 to 383. That is the full
        // range the reader accepts; the damage test uses the values just outside it, -2 and 384.
        t.fProvince = int16_t(i % 385 - 1);
        t.fFlags = uint16_t(i);
        t.fPad25 = uint8_t(i >> 3);
        t.fPad30[1] = uint8_t(i);
        t.fZonePresence = int16_t(i - 3000);
    }
    for (int p = 0; p < kNumProvinces; ++p) {
        ProvinceRec& r = map.fProvinces[size_t(p)];
        r.fOwner = int8_t(p % 23);
        r.fCapitalTile = int16_t(p * 16);
        // The counts cover 0 to 12 here and 0 to 32 for the tiles below, while just the first slot
        // of each list is filled. The reader therefore has to accept -1 in slots that lie within
        // the count.
        r.fNeighbourCount = int8_t(p % 13);
        r.fNeighbours[0] = int16_t((p + 1) % kNumProvinces);
        r.fTileCount = int8_t(p % 33);
        r.fTiles[0] = int16_t(p * 16);
        r.fPad9 = uint8_t(p);
        r.fPad61 = uint8_t(p + 1);
        r.fPad150[0] = uint8_t(p + 2);
        r.fEvaluation = p * 1000;
        r.fReachable = 1;
        r.fChanged = uint8_t(p & 1);
        r.fLandGroup = int8_t(p % 5);
        r.fName = "Province " + std::to_string(p);
        // Markers cycle through the three valid stages. Province 5 gets 5 % 3 = 2, which the round
        // trip and version tests look up again.
        map.fDevelopmentMarkers[size_t(p)] = uint8_t(p % 3);
    }
}

TEST(MapSavedForm, WriteReadWriteGivesTheSameBytes)
{
    TMapMgr map;
    FillMap(map);
    const std::vector<uint8_t> first = WriteBytes(map);
    size_t names = 0;
    // Names vary in length, so their share of the file is summed: two bytes of length and the
    // characters. "Province 7" takes 2 + 10 = 12 bytes.
    for (const ProvinceRec& r : map.fProvinces) names += 2 + r.fName.size();
    // The map's fields, the tiles, the provinces, the special sea tile, the service numbers' record
    // (the next number and a count of 0: every number here fits in its low byte) and the development
    // markers.
    EXPECT_EQ(first.size(), 2 + 1 + 1 + 4 + (2 + 9) + 1 + 233280u + 384u * 164u + names + 2 + 4 + 384);

    // This target has not been reset, so Read has to bring the records into being itself before
    // the comparisons below can hold.
    TMapMgr copy;
    bool consumedAll = false;
    ASSERT_TRUE(ReadBytes(copy, first, kSavedGameVersion, &consumedAll));
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(WriteBytes(copy), first);
    EXPECT_EQ(copy.fTiles, map.fTiles);
    EXPECT_EQ(copy.fProvinces, map.fProvinces);
    EXPECT_EQ(copy.fSpecialSeaTile, 4321);
    EXPECT_EQ(copy.fDevelopmentMarkers, map.fDevelopmentMarkers);
    EXPECT_EQ(copy.GetDevelopmentMarker(5), 2);
    EXPECT_EQ(copy.fMapName, "+Talvoren");
    EXPECT_EQ(copy.fMinimapReady, 0);
}

TEST(MapSavedForm, AManagerNeverResetWritesEmptyRecords)
{
    // Without Reset there are no records to write, yet the file must still hold all 6480 tiles and
    // 384 provinces. The form stores no count for either, so a shorter file could not be read
    // back.
    TMapMgr empty;
    TMapMgr reset;
    reset.Reset();
    EXPECT_EQ(WriteBytes(empty), WriteBytes(reset));
}

TEST(MapSavedForm, RunTimeListsAreEmptyAfterLoading)
{
    TMapMgr map;
    FillMap(map);
    const std::vector<uint8_t> bytes = WriteBytes(map);
    TMapMgr target;
    target.Reset();
    target.fMinimapReady = 1;
    TCivUnit civilian;
    TMilitaryUnit unit;
    // The lists hold plain pointers, here to local objects, so loading has to drop them without
    // deleting what they point to. The lists must keep their full length, since code indexes them
    // by tile and province.
    target.fTileCivilians[5] = &civilian;
    target.fProvinceUnits[7] = &unit;
    ASSERT_TRUE(ReadBytes(target, bytes, kSavedGameVersion));
    EXPECT_EQ(target.fTileCivilians[5], nullptr);
    EXPECT_EQ(target.fProvinceUnits[7], nullptr);
    EXPECT_EQ(target.fTileCivilians.size(), size_t(kNumTiles));
    EXPECT_EQ(target.fProvinceUnits.size(), size_t(kNumProvinces));
    EXPECT_EQ(target.fMinimapReady, 0);
}

struct VersionCase {
    int32_t version;
    bool accepted;
    bool hasSpecialTile; // the file holds the special sea tile
    // From version 50 on the move arrows are taken from the file; with older ones they end up as
    // 0.
    bool arrowsKept;
    bool hasServiceNumbers = true; // the file holds the service numbers' record
    bool hasMarkers = false;       // the file holds the development markers
};

// The rows sit on both sides of each gate. 35 is the oldest version read, 50 brings the arrows, 51
// the special sea tile, 63 the service numbers, and later the development markers. A version above
// the current one is refused, while -1 is read as the complete form. Rows that leave out the last
// two fields mean service numbers but no markers.
const VersionCase kVersionCases[] = {
    {kVersionDevelopmentMarkers, true, true, true, true, true}, {kVersionDevelopmentMarkers - 1, true, true, true},
    {64, true, true, true},
    {63, true, true, true},          {62, true, true, true, false},
    {51, true, true, true, false},   {50, true, false, true, false},   {49, true, false, false, false},
    {35, true, false, false, false}, {34, false, false, false, false}, {9, false, false, false, false},
    {kSavedGameVersion, true, true, true, true, true}, {kSavedGameVersion + 1, false, true, true},
    {-1, true, true, true, true, true},
};

TEST(MapSavedForm, VersionGates)
{
    TMapMgr map;
    FillMap(map);
    const std::vector<uint8_t> current = WriteBytes(map);
    for (const VersionCase& c : kVersionCases) {
        std::vector<uint8_t> bytes = current;
        // The optional parts lie at the end of the file as special sea tile, service numbers,
        // markers, so they are cut off in reverse: 384, 4 and 2 bytes. This works because no row
        // of the table has a later part without the earlier ones; a row that did would lose the
        // wrong bytes.
        if (!c.hasMarkers) bytes.resize(bytes.size() - kNumProvinces);
        // The filled map's numbers all fit in their low bytes: the record is the next number and a count of
        // 0.
        if (!c.hasServiceNumbers) bytes.resize(bytes.size() - 4);
        if (!c.hasSpecialTile) bytes.resize(bytes.size() - 2);
        TMapMgr target;
        target.Reset();
        // 55 differs from the 1234 in the file, so it shows whether a refused read wrote even the
        // first field.
        target.fViewOrigin = 55;
        bool consumedAll = false;
        const bool ok = ReadBytes(target, bytes, c.version, &consumedAll);
        EXPECT_EQ(ok, c.accepted) << "version " << c.version;
        if (!c.accepted) {
            EXPECT_EQ(target.fViewOrigin, 55) << "a refused file changes nothing";
            continue;
        }
        EXPECT_TRUE(consumedAll) << c.version;
        EXPECT_EQ(target.fSpecialSeaTile, c.hasSpecialTile ? 4321 : -1) << c.version;
        // The tile block is not shortened for old versions and the stream is still used up, so the
        // arrow byte is present in those files and is read and then discarded.
        EXPECT_EQ(target.fTiles[12].fMoveArrow, c.arrowsKept ? 12 : 0) << c.version;
        EXPECT_EQ(target.fTiles[12].fTerrain, map.fTiles[12].fTerrain);
        EXPECT_EQ(target.GetDevelopmentMarker(5), c.hasMarkers ? 2 : 0) << "older files start with none";
    }
}

TEST(MapSavedForm, TruncatedStreamIsRefusedAndChangesNothing)
{
    TMapMgr map;
    FillMap(map);
    const std::vector<uint8_t> bytes = WriteBytes(map);
    // This adds up to 20, the bytes before the first tile: view origin, two flags, evaluation
    // total, the name with its length, and the flat flag. The cuts at 5 and 9 fall inside the
    // evaluation total and between the two bytes of the name's length; the last two fall among the
    // markers.
    const size_t tileBlockStart = 2 + 1 + 1 + 4 + 11 + 1;
    const size_t cuts[] = {0,
                           1,
                           5,
                           9,
                           tileBlockStart,
                           tileBlockStart + 1000,
                           tileBlockStart + 233280,
                           tileBlockStart + 233280 + 170,
                           bytes.size() - 3,
                           bytes.size() - 1};
    for (size_t cut : cuts) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        TMapMgr target;
        target.Reset();
        EXPECT_FALSE(ReadBytes(target, part, kSavedGameVersion)) << "cut at " << cut;
        // In the file tile 100 has terrain 100 % 8 = 4. The late cuts come after the whole tile
        // block has been read, so 255 here means that Read leaves the target alone until
        // everything has arrived.
        EXPECT_EQ(target.fTiles[100].fTerrain, 255) << "cut at " << cut;
        EXPECT_EQ(target.fProvinces[0].fName, "") << "cut at " << cut;
    }
}

// A damaged record whose counts or indices would overrun is refused.
TEST(MapSavedForm, DamagedRecordsAreRefused)
{
    struct Damage {
        const char* what;
        void (*apply)(TMapMgr&);
    };
    // The damage is done to the map before writing, so the writer passes bad values through and
    // the reader has to refuse them. Province 3 has a tile count of 3 % 33 = 3, yet a bad index in
    // tile slot 5 is refused too: slots beyond the count are checked as well. Marker 3 goes
    // straight into the array because the setter would ignore it.
    const Damage damages[] = {
        {"tile province 384", [](TMapMgr& m) { m.fTiles[77].fProvince = 384; }},
        {"tile province -2", [](TMapMgr& m) { m.fTiles[77].fProvince = -2; }},
        {"13 neighbours", [](TMapMgr& m) { m.fProvinces[3].fNeighbourCount = 13; }},
        {"33 tiles", [](TMapMgr& m) { m.fProvinces[3].fTileCount = 33; }},
        {"negative tile count", [](TMapMgr& m) { m.fProvinces[3].fTileCount = -1; }},
        {"neighbour 400", [](TMapMgr& m) { m.fProvinces[3].fNeighbours[2] = 400; }},
        {"province tile 6480", [](TMapMgr& m) { m.fProvinces[3].fTiles[5] = 6480; }},
        {"capital 7000", [](TMapMgr& m) { m.fProvinces[3].fCapitalTile = 7000; }},
        {"special sea tile 6480", [](TMapMgr& m) { m.fSpecialSeaTile = 6480; }},
        {"map name of 33 characters", [](TMapMgr& m) { m.fMapName = std::string(33, 'x'); }},
        {"province name of 40 characters", [](TMapMgr& m) { m.fProvinces[9].fName = std::string(40, 'y'); }},
        {"development marker 3", [](TMapMgr& m) { m.fDevelopmentMarkers[20] = 3; }},
    };
    for (const Damage& d : damages) {
        TMapMgr map;
        FillMap(map);
        d.apply(map);
        TMapMgr target;
        target.Reset();
        EXPECT_FALSE(ReadBytes(target, WriteBytes(map), kSavedGameVersion)) << d.what;
        EXPECT_EQ(target.fTiles[100].fTerrain, 255) << d.what;
    }
}

TEST(MapSavedForm, NegativeNameLengthIsRefused)
{
    TMapMgr map;
    FillMap(map);
    std::vector<uint8_t> bytes = WriteBytes(map);
    // The length sits at offset 2 + 1 + 1 + 4 = 8 and is a signed 16-bit number, so 0xFFFF reads
    // as -1. Checking the upper limit alone would let it through.
    os::StoreU16LE(bytes.data() + 8, 0xFFFF); // the map name's length
    TMapMgr target;
    EXPECT_FALSE(ReadBytes(target, bytes, kSavedGameVersion));
}

// --- Province and country queries ---------------------------------------------------------------

TEST(MapQueries, OverlandReachFollowsLandGroupsAndEmpires)
{
    maptest::TestWorld world;
    TMapMgr& map = world.fMap;
    map.fProvinces[0].fOwner = 0;
    map.fProvinces[0].fLandGroup = 1;
    map.fProvinces[1].fOwner = 1;
    map.fProvinces[1].fLandGroup = 2;
    map.fProvinces[2].fOwner = 9;
    map.fProvinces[2].fLandGroup = 2;
    // Power 0 holds land in group 1 and power 1 in group 2, so nothing joins them. Once country 9,
    // which has land in group 2, belongs to power 0's empire, its land counts as power 0's and
    // links the two provinces in both directions.
    EXPECT_FALSE(map.CanReachOverland(0, 1));
    auto* minor = new TCountry;
    minor->Init(9);
    gCountries[9] = minor;
    minor->fStatus = 200; // in power 0's empire
    EXPECT_TRUE(map.CanReachOverland(0, 1));
    EXPECT_TRUE(map.CanReachOverland(1, 0));
    minor->fStatus = -1;
    EXPECT_FALSE(map.CanReachOverland(0, 1));
}

TEST(MapQueries, UnreachableProvinces)
{
    maptest::TestWorld world;
    TMapMgr& map = world.fMap;
    map.fProvinces[10].fNeighbourCount = 1;
    map.fProvinces[10].fNeighbours[0] = 11;
    map.fProvinces[11].fNeighbourCount = 2;
    map.fProvinces[11].fNeighbours[0] = 10;
    map.fProvinces[11].fNeighbours[1] = 12;
    map.fProvinces[11].fOwner = 3;
    map.fProvinces[12].fOwner = 4;
    // The provinces form the chain 10, 11, 12, and the second argument is an owner, not a
    // province. Owner 3 is one step from 10 and owner 4 two steps, both within reach; owner 5
    // holds neither 11 nor 12. FindBorderProvincesOf then returns the count and lists 11, the
    // province that lies between 10 and owner 4's land.
    EXPECT_FALSE(map.IsUnreachableFrom(10, 3)); // a neighbour of its own
    EXPECT_FALSE(map.IsUnreachableFrom(10, 4)); // one province between
    EXPECT_TRUE(map.IsUnreachableFrom(10, 5));
    std::vector<int> found;
    EXPECT_EQ(map.FindBorderProvincesOf(10, 4, &found, false), 1);
    EXPECT_EQ(found, std::vector<int>{11});
}

TEST(MapQueries, CentreTileAcrossTheSeam)
{
    maptest::TestWorld world;
    TMapMgr& map = world.fMap;
    for (int column : {106, 107, 0, 1}) map.fTiles[size_t(T(column, 10))].fOwner = 5;
    EXPECT_TRUE(map.StraddlesSeam(5));
    // Shifted across the seam: columns 106, 107, 108 and 109 average to 107.
    EXPECT_EQ(map.GetCountryCenterTile(5, true), T(107, 10));
    // Unshifted with as many tiles on each side, the columns stay as they are.
    EXPECT_EQ(map.GetCountryCenterTile(5, false), T(53, 10));
    // With more tiles in the east, the western ones are taken as column 107.
    map.fTiles[size_t(T(105, 10))].fOwner = 5;
    // Three tiles lie in the east and two in the west, so the average is (105 + 106 + 107 + 107 +
    // 107) / 5 = 106.4, cut to 106.
    EXPECT_EQ(map.GetCountryCenterTile(5, false), T(106, 10));
    map.fTiles[size_t(T(50, 20))].fOwner = 6;
    EXPECT_FALSE(map.StraddlesSeam(6));
    EXPECT_EQ(map.GetCountryCenterTile(6, false), T(50, 20));
    // Owner 4 has no tiles, so there is nothing to average and the answer is -1, which callers
    // must not use as an index.
    EXPECT_EQ(map.GetCountryCenterTile(4, false), -1);
}

// A country's land straddles the seam whatever land group it lies in; the centre keeps to the
// capital's land group.
TEST(MapQueries, StraddlingTheSeamCountsAllTheCountrysLand)
{
    maptest::TestWorld world;
    TMapMgr& map = world.fMap;
    world.MakeProvince(20, 7, T(5, 12));
    world.MakeProvince(21, 7, T(100, 30));
    map.fProvinces[20].fLandGroup = 1;
    map.fProvinces[21].fLandGroup = 2;
    auto* nation = new TCountry;
    nation->Init(7);
    gCountries[7] = nation;
    nation->fCapitalTile = T(5, 12);
    EXPECT_TRUE(map.StraddlesSeam(7));
    // Averaging both provinces would put the centre on row (12 + 30) / 2 = 21, far from either.
    // Just the tile in the capital's land group, 1, is counted, so the shift across the seam makes
    // no difference.
    EXPECT_EQ(map.GetCountryCenterTile(7, true), T(5, 12));
    EXPECT_EQ(map.GetCountryCenterTile(7, false), T(5, 12));
    // Before the capital is placed the answer is the same.
    nation->fCapitalTile = -1;
    EXPECT_TRUE(map.StraddlesSeam(7));
    // Changing the tile's owner is enough, with the province record left as it is: straddling is
    // judged from the owners of the tiles.
    map.fTiles[size_t(T(100, 30))].fOwner = 8;
    EXPECT_FALSE(map.StraddlesSeam(7));
}

TEST(MapQueries, FortsRaiseTheLevelAndMarkTheCapital)
{
    maptest::TestWorld world;
    world.MakeProvince(4, 2, T(30, 30));
    world.fMap.AddFortLevel(4);
    world.fMap.AddFortLevel(4);
    EXPECT_EQ(world.fMap.fProvinces[4].fFortLevel, 2);
    EXPECT_TRUE(world.fMap.fTiles[size_t(T(30, 30))].fFlags & kTileFort);
    world.fMap.AddFortLevel(-1); // no province: nothing
    // SetTileFlags replaces the flags and does not add to them, so the fort flag set above is gone
    // afterwards. Setting the province capital flag also brings kTileSettlementDrawn with it.
    world.fMap.SetTileFlags(T(30, 30), kTileProvinceCapital);
    EXPECT_EQ(world.fMap.fTiles[size_t(T(30, 30))].fFlags, kTileProvinceCapital | kTileSettlementDrawn);
}

} // namespace

namespace {

TEST(MapQueries, NoModifierHeldWithoutInput)
{
    EXPECT_FALSE(TMapMgr::IsShiftHeld());
    EXPECT_FALSE(TMapMgr::IsAltHeld());
}

} // namespace

namespace {

struct TerrainClassCase {
    uint8_t terrain;
    int8_t resource;
    // A value of -1 means no class is stored and it has to be worked out from the other fields.
    int8_t storedClass;
    uint16_t flags;
    int row;
    int expected;
};

// A stored class wins over the computed one: terrain 1 with resource 2 gives 13, but 4 when 4 is
// stored. Terrain 6 depends on the row, 11 from row 15 to row 45 and 12 beyond them on either
// side. For terrain 0 with resource 17 the flag value 2 decides between 14 and 1. Terrain 255, the
// empty tile, has no class and gives -1.
const TerrainClassCase kTerrainClassCases[] = {
    {0, 0, -1, 0, 20, 2},   {0, 20, -1, 0, 20, 3},  {0, 5, -1, 0, 20, 4},   {0, 17, -1, 2, 20, 14},
    {0, 17, -1, 0, 20, 1},  {1, 2, -1, 0, 20, 13},  {1, 2, 4, 0, 20, 4},    {2, 1, -1, 0, 20, 7},
    {2, 3, -1, 0, 20, 8},   {3, 22, -1, 0, 20, 9},  {4, 6, -1, 0, 20, 10},  {5, 19, -1, 0, 20, 0},
    {6, -1, -1, 0, 14, 12}, {6, -1, -1, 0, 15, 11}, {6, -1, -1, 0, 45, 11}, {6, -1, -1, 0, 46, 12},
    {6, -1, 3, 0, 46, 3},   {7, 17, -1, 0, 20, 5},  {7, 18, -1, 0, 20, 6},  {255, -1, -1, 0, 20, -1},
};

TEST(MapRecords, TerrainClasses)
{
    TMapMgr map;
    map.Reset();
    for (const TerrainClassCase& c : kTerrainClassCases) {
        const int tile = MakeTileIndex(7, c.row);
        // Many cases share row 20 and so the same tile, which is why all four inputs are written
        // afresh for each one; a field left out would carry over from the case before.
        TileRec& t = map.fTiles[size_t(tile)];
        t.fTerrain = c.terrain;
        t.fResource[0] = c.resource;
        t.fTerrainClass = c.storedClass;
        t.fFlags = c.flags;
        EXPECT_EQ(map.ComputeTerrainClass(tile), c.expected)
            << "terrain " << int(c.terrain) << " resource " << int(c.resource) << " row " << c.row;
    }
    EXPECT_EQ(map.ComputeTerrainClass(-1), -1);
}

} // namespace
