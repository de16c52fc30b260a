// The map maker's sea zones: seeds on a jittered grid flooded over the sea, the corners where zone
// borders end, the straight border segments between them, the merging of small zones, and the
// hand-over of it all to the ocean.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "worldgen/SeedText.h"
#include "worldgen/UMapper.h"

namespace {

constexpr int kLatticeWidth = 2 * kHexColumns; // 216 half tiles
constexpr int kFloodMark = 1024;
constexpr int kSmallZoneTiles = 32; // a zone below this merges into a neighbour
constexpr int kTinyZoneTiles = 6;   // ... found on the map when no border names it
constexpr int16_t kGridLand = -2;
constexpr int16_t kGridSea = -1;

void ShowProgress()
{
    if (gMapMakerProgress) gMapMakerProgress();
}

int LatticeX(int tile)
{
    const int row = tile / kHexColumns;
    return 2 * (tile % kHexColumns) + (row % 2);
}

int NorthWestCorner(int tile)
{
    return LatticeX(tile) + kLatticeWidth * (tile / kHexColumns);
}

int SouthEastCorner(int tile)
{
    return (LatticeX(tile) + 2) % kLatticeWidth + kLatticeWidth * (tile / kHexColumns + 1);
}

} // namespace

int TMapMaker::ZoneOfTile(int tile) const
{
    if (tile < 0) return -1;
    const TileRec& t = TileAt(tile);
    const int code = uint8_t(t.fOwner);
    if (t.fTerrain != kSeaTerrain || code < kFirstZoneCode || code >= kNoZoneCode) return -1;
    return code - kFirstZoneCode;
}

void TMapMaker::BuildSeaZones(bool loadedMap)
{
    if (!loadedMap) {
        SeedSeaZones();
    } else {
        RenumberSeaZones();
    }
    ShowProgress();
    FindZoneCorners();
    ShowProgress();
    JoinZoneCorners();
    ShowProgress();
    MergeSmallZones();
    ShowProgress();
}

void TMapMaker::SeedSeaZones()
{
    std::vector<int16_t> grid(kHexTiles);
    for (int i = 0; i < kHexTiles; ++i)
        grid[size_t(i)] = TileAt(i).fTerrain == kSeaTerrain ? kGridSea : kGridLand;
    fZoneCount = 0;
    const int columns = std::max(1, fOptions.fZoneColumns);
    const int rows = std::max(1, fOptions.fZoneRows);
    const bool flat = fMap->fFlat != 0;
    for (int gx = 0; gx < columns; ++gx) {
        for (int gy = 0; gy < rows; ++gy) {
            int column = gx * kHexColumns / columns + 2 + gMapSeed.Below(5);
            // Rows are spread with the width's factor: grid points below the map make no zone.
            int row = gy * kHexColumns / rows + 2 + gMapSeed.Below(5);
            if (gy % 2 == 1) column = (column + columns / 2) % kHexColumns;
            bool found = false;
            for (int radius = 1; radius <= 2 && !found; ++radius) {
                StepHexRowCol(row, column, kHexWest, flat);
                for (int side = 0; side < kHexDirections && !found; ++side) {
                    for (int k = 0; k < radius && !found; ++k) {
                        StepHexRowCol(row, column, side, flat);
                        if (row < 0 || row >= kHexRows || column < 0 || column >= kHexColumns) continue;
                        int16_t& cell = grid[size_t(row * kHexColumns + column)];
                        if (cell != kGridSea) continue;
                        cell = int16_t(fZoneCount++);
                        found = true;
                    }
                }
            }
        }
    }
    // Flood one ring per pass; a tile reached from two zones in one pass joins the last in direction order.
    std::vector<int> neighbours(size_t(kHexTiles) * kHexDirections);
    for (int i = 0; i < kHexTiles; ++i)
        for (int d = 0; d < kHexDirections; ++d)
            neighbours[size_t(i) * kHexDirections + size_t(d)] = Neighbour(i, d);
    for (bool assigned = true; assigned;) {
        assigned = false;
        for (int i = 0; i < kHexTiles; ++i) {
            if (grid[size_t(i)] != kGridSea) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                const int n = neighbours[size_t(i) * kHexDirections + size_t(d)];
                if (n < 0) continue;
                const int value = grid[size_t(n)];
                if (value >= 0 && value < kFloodMark) {
                    grid[size_t(i)] = int16_t(value + kFloodMark);
                    assigned = true;
                }
            }
        }
        for (int16_t& cell : grid)
            if (cell >= kFloodMark) cell = int16_t(cell - kFloodMark);
    }
    for (int i = 0; i < kHexTiles; ++i)
        if (grid[size_t(i)] >= 0) TileAt(i).fOwner = int8_t(grid[size_t(i)] + kFirstZoneCode);
}

void TMapMaker::RenumberSeaZones()
{
    fZoneCount = 0;
    std::array<int, 256> newIndex;
    newIndex.fill(-1);
    for (int i = 0; i < kHexTiles; ++i) {
        TileRec& t = TileAt(i);
        const int code = uint8_t(t.fOwner);
        if (t.fTerrain != kSeaTerrain || code < kFirstZoneCode || code >= kNoZoneCode) continue;
        if (newIndex[size_t(code)] < 0) newIndex[size_t(code)] = fZoneCount++;
        t.fOwner = int8_t(newIndex[size_t(code)] + kFirstZoneCode);
    }
}

void TMapMaker::FindZoneCorners()
{
    fCorners.clear();
    auto add = [&](int corner, int a, int b, int edge) {
        ZoneCornerRec r;
        r.fCorner = corner;
        r.fLower = std::min(a, b);
        r.fHigher = std::max(a, b);
        r.fEdge = edge;
        fCorners.push_back(r);
    };
    // Three tiles meet at each corner; a border ends there at a third zone, at land or at the map's edge.
    auto corner = [&](int corner, int t, int u, int v, int edgeTU, int edgeTV, int edgeUV) {
        if (t >= 0 && u >= 0 && v >= 0 && t != u && t != v && u != v) {
            add(corner, t, u, edgeTU);
            add(corner, t, v, edgeTV);
            add(corner, u, v, edgeUV);
            return;
        }
        const int zones = (t >= 0) + (u >= 0) + (v >= 0);
        if (zones != 2) return;
        if (t >= 0 && u >= 0 && t != u) add(corner, t, u, edgeTU);
        if (t >= 0 && v >= 0 && t != v) add(corner, t, v, edgeTV);
        if (u >= 0 && v >= 0 && u != v) add(corner, u, v, edgeUV);
    };
    for (int c = 0; c < kHexColumns; ++c) {
        const int t = ZoneOfTile(c);
        const int w = ZoneOfTile(Neighbour(c, kHexWest));
        if (t >= 0 && w >= 0 && t != w) add(NorthWestCorner(c), t, w, 2);
    }
    // On a flat map the tiles across the seam are no neighbours, so a corner on the map's east or west
    // side, which belongs to a tile on the other side, sees no border end there. A border between two
    // zones of one side that runs into the side ends at that corner, as one does at the top or bottom.
    const bool flat = fMap->fFlat != 0;
    auto sideCorner = [&](int corner, int a, int b, int edge) {
        if (flat && a >= 0 && b >= 0 && a != b) add(corner, a, b, edge);
    };
    for (int i = kHexColumns; i < kHexTiles; ++i) {
        corner(NorthWestCorner(i), ZoneOfTile(i), ZoneOfTile(Neighbour(i, kHexWest)),
               ZoneOfTile(Neighbour(i, kHexNorthWest)), 2, 0, 4);
        // Column 0 of an even row: the east side, where the last tiles of this row and the row above meet.
        if (i % kHexColumns == 0 && (i / kHexColumns) % 2 == 0)
            sideCorner(NorthWestCorner(i), ZoneOfTile(i + kHexColumns - 1), ZoneOfTile(i - 1), 4);
    }
    for (int i = 0; i < (kHexRows - 1) * kHexColumns; ++i) {
        corner(SouthEastCorner(i), ZoneOfTile(i), ZoneOfTile(Neighbour(i, kHexEast)),
               ZoneOfTile(Neighbour(i, kHexSouthEast)), 5, 3, 1);
        // The last column of an odd row: the west side, where the first tiles of this row and the row below
        // meet.
        if (i % kHexColumns == kHexColumns - 1 && (i / kHexColumns) % 2 == 1)
            sideCorner(SouthEastCorner(i), ZoneOfTile(i - (kHexColumns - 1)), ZoneOfTile(i + 1), 1);
    }
    for (int i = (kHexRows - 1) * kHexColumns; i < kHexTiles; ++i) {
        const int t = ZoneOfTile(i);
        const int e = ZoneOfTile(Neighbour(i, kHexEast));
        if (t >= 0 && e >= 0 && t != e) add(SouthEastCorner(i), t, e, 5);
    }
}

void TMapMaker::JoinZoneCorners()
{
    fSegments.clear();
    // Records of one pair of zones, in record order; the partner search only looks among them.
    std::map<std::pair<int, int>, std::vector<int>> byPair;
    for (int i = 0; i < int(fCorners.size()); ++i)
        byPair[{fCorners[size_t(i)].fLower, fCorners[size_t(i)].fHigher}].push_back(i);
    auto squaredDistance = [](int a, int b) {
        int dx = ((a % kLatticeWidth) - (b % kLatticeWidth) + kLatticeWidth) % kLatticeWidth;
        if (dx > kHexColumns) dx = kLatticeWidth - dx;
        const int dy = a / kLatticeWidth - b / kLatticeWidth;
        // The straight-line distance orders as its square does; whole numbers keep it exact.
        return dx * dx + dy * dy;
    };
    for (int i = 0; i < int(fCorners.size()); ++i) {
        ZoneCornerRec& r = fCorners[size_t(i)];
        if (r.fCorner < 0) continue;
        const auto& same = byPair[{r.fLower, r.fHigher}];
        int primary = -1;
        int primaryDistance = 0;
        int fallback = -1;
        int fallbackDistance = 0;
        for (int j : same) {
            if (j <= i) continue;
            const ZoneCornerRec& o = fCorners[size_t(j)];
            if (o.fCorner < 0) continue;
            const int distance = squaredDistance(r.fCorner, o.fCorner);
            const int turn = ((o.fEdge - r.fEdge) % 6 + 6) % 6;
            if (turn >= 2 && turn <= 4) {
                if (primary < 0 || distance < primaryDistance) {
                    primary = j;
                    primaryDistance = distance;
                }
            } else if (primary < 0 && (fallback < 0 || distance < fallbackDistance)) {
                fallback = j;
                fallbackDistance = distance;
            }
        }
        const int partner = primary >= 0 ? primary : fallback;
        if (partner >= 0) {
            ZoneCornerRec& o = fCorners[size_t(partner)];
            ZoneSegmentRec s;
            int x1 = r.fCorner % kLatticeWidth;
            int y1 = r.fCorner / kLatticeWidth;
            int x2 = o.fCorner % kLatticeWidth;
            int y2 = o.fCorner / kLatticeWidth;
            int c1 = r.fCorner;
            int c2 = o.fCorner;
            if (y1 > y2 || (y1 == y2 && x1 > x2)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                std::swap(c1, c2);
            }
            s.fX1 = int16_t(x1);
            s.fY1 = int16_t(y1);
            s.fX2 = int16_t(x2);
            s.fY2 = int16_t(y2);
            s.fCorner1 = c1;
            s.fCorner2 = c2;
            s.fZoneA = int16_t(r.fLower);
            s.fZoneB = int16_t(r.fHigher);
            fSegments.push_back(s);
            o.fCorner = o.fLower = o.fHigher = -1;
        }
        r.fCorner = r.fLower = r.fHigher = -1;
    }
}

void TMapMaker::MergeSmallZones()
{
    std::vector<int> tiles(size_t(std::max(fZoneCount, 0)), 0);
    std::vector<bool> mergedInto(tiles.size(), false);
    for (int i = 0; i < kHexTiles; ++i) {
        const int z = ZoneOfTile(i);
        if (z >= 0 && z < fZoneCount) ++tiles[size_t(z)];
    }
    auto recode = [&](int from, int to) {
        for (int i = 0; i < kHexTiles; ++i)
            if (ZoneOfTile(i) == from) TileAt(i).fOwner = int8_t(to + kFirstZoneCode);
        for (ZoneSegmentRec& s : fSegments) {
            if (s.fZoneA == from) s.fZoneA = int16_t(to);
            if (s.fZoneB == from) s.fZoneB = int16_t(to);
        }
    };
    for (int j = fZoneCount - 1; j >= 0; --j) {
        if (tiles[size_t(j)] >= 1 && tiles[size_t(j)] < kSmallZoneTiles) {
            int partner = -1;
            int64_t bestScore = 0;
            int remembered = -1;
            for (int s = 0; s < int(fSegments.size()); ++s) {
                const ZoneSegmentRec& seg = fSegments[size_t(s)];
                int k = -1;
                if (seg.fZoneA == j) {
                    k = seg.fZoneB;
                } else if (seg.fZoneB == j) {
                    k = seg.fZoneA;
                }
                // A border whose two sides already name this zone leads nowhere.
                if (k < 0 || k == j) continue;
                const int dx = seg.fX2 - seg.fX1;
                const int dy = seg.fY2 - seg.fY1;
                double score = std::sqrt(double(dx * dx + dy * dy)) * double(tiles[size_t(k)]);
                if (tiles[size_t(k)] + tiles[size_t(j)] >= kSmallZoneTiles) score += 10000.0;
                if (!mergedInto[size_t(k)]) score += 5000.0;
                const int64_t whole = int64_t(score);
                if (partner < 0 || whole > bestScore) {
                    partner = k;
                    bestScore = whole;
                    remembered = s;
                }
            }
            if (partner < 0 && tiles[size_t(j)] <= kTinyZoneTiles) {
                for (int i = 0; i < kHexTiles && partner < 0; ++i) {
                    if (ZoneOfTile(i) != j) continue;
                    for (int d = 0; d < kHexDirections; ++d) {
                        const int other = ZoneOfTile(Neighbour(i, d));
                        if (other >= 0 && other != j) {
                            partner = other;
                            break;
                        }
                    }
                }
            }
            if (partner >= 0) {
                tiles[size_t(partner)] += tiles[size_t(j)];
                tiles[size_t(j)] = 0;
                mergedInto[size_t(partner)] = true;
                if (remembered >= 0) fSegments[size_t(remembered)] = ZoneSegmentRec{};
                recode(j, partner);
            }
        }
        if (tiles[size_t(j)] == 0) {
            // The last zone takes the freed index, so the indices stay without gaps.
            const int last = fZoneCount - 1;
            if (last != j) {
                tiles[size_t(j)] = tiles[size_t(last)];
                mergedInto[size_t(j)] = mergedInto[size_t(last)];
                recode(last, j);
            }
            tiles.pop_back();
            mergedInto.pop_back();
            --fZoneCount;
        }
    }
}

void TMapMaker::BuildOceanZones()
{
    if (!gOcean) return;
    int kept = 0;
    for (ZoneSegmentRec& s : fSegments) {
        if (s.fZoneA == s.fZoneB) s = ZoneSegmentRec{};
        if (s.fX1 != s.fX2 || s.fY1 != s.fY2) ++kept;
    }
    gOcean->SetSegmentCount(kept);
    std::vector<const ZoneSegmentRec*> links;
    int k = 0;
    for (const ZoneSegmentRec& s : fSegments) {
        if (s.fX1 == s.fX2 && s.fY1 == s.fY2) continue;
        if (k >= gOcean->GetSegmentCount()) break;
        ZoneSegment& r = gOcean->fSegments[size_t(k++)];
        r.fLeft = s.fX1;
        r.fTop = s.fY1;
        r.fRight = s.fX2;
        r.fBottom = s.fY2;
        if (s.fZoneA < 0 || s.fZoneB < 0) {
            ReportAssertion("UMapper");
            continue;
        }
        links.push_back(&s);
    }
    gOcean->BuildZones(fZoneCount);
    for (const ZoneSegmentRec* s : links) {
        TZone* a = gOcean->GetZone(s->fZoneA);
        TZone* b = gOcean->GetZone(s->fZoneB);
        if (!a || !b) continue;
        a->AddNeighbourZone(b);
        b->AddNeighbourZone(a);
    }
    AssignCoastalProvinces();
    NameAllZones();
}
