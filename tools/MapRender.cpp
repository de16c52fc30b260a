// Rendering a region of a world from the map pictures of a game folder; see MapRender.h.
#include "tools/MapRender.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "screens/map/MapArtCells.h"
#include "world/map/UMap.h"

namespace tools {

namespace {

constexpr int kTile = 64;

bool Bit(int mask, int b)
{
    return (mask >> b) & 1;
}

// The flag column of a country in the small-flag strip: the great powers', then the minor nations' one.
int FlagColumn(int country)
{
    return country < 7 ? country * 9 : 63;
}

// The first column of a resource's levelled icons in the resource icon strip, by commodity (-1: none).
constexpr int kResourceColumn[23] = {0,  798, 114, 228, 342, -1, 684, -1, -1,  -1,  -1, -1,
                                     -1, -1,  -1,  -1,  -1,  0,  0,   -1, 798, 570, 456};
constexpr int kResourceCell = 38;

HexRegion EdgeRegion(int direction)
{
    static constexpr HexRegion kEdges[6] = {HexRegion::kNorthEastEdge, HexRegion::kEastEdge,
                                            HexRegion::kSouthEastEdge, HexRegion::kSouthWestEdge,
                                            HexRegion::kWestEdge,      HexRegion::kNorthWestEdge};
    return kEdges[direction];
}

HexRegion CornerRegion(int corner)
{
    static constexpr HexRegion kCorners[6] = {HexRegion::kTopCorner,        HexRegion::kUpperRightCorner,
                                              HexRegion::kLowerRightCorner, HexRegion::kBottomCorner,
                                              HexRegion::kLowerLeftCorner,  HexRegion::kUpperLeftCorner};
    return kCorners[corner - 1];
}

} // namespace

bool MapRenderer::Load(const std::string& pictureModule, std::string* error)
{
    std::vector<int> ids(std::begin(kTerrainPictures), std::end(kTerrainPictures));
    for (int i = 0; i < 16; ++i) ids.push_back(10048 + i);
    for (int i = 0; i < 8; ++i) ids.push_back(10086 + i);
    for (int i = 0; i < 6; ++i) ids.push_back(10042 + i), ids.push_back(10080 + i);
    for (int i = 400; i <= 426; ++i) ids.push_back(i);
    for (int i : {550, 551, 552, 553, 554, 555, 556, 557, 560, 561, 562,   570,
                  571, 572, 573, 574, 575, 576, 577, 578, 579, 580, 10104, 10105})
        ids.push_back(i);
    for (int i = 1380; i < 1401; ++i) ids.push_back(i);
    for (int i : {751, 801, 806}) ids.push_back(i);
    if (!fModule.Load(pictureModule, ids, error)) return false;
    if (!fModule.Find(10000)) {
        if (error) *error = pictureModule + ": no map pictures in it";
        return false;
    }
    return true;
}

void MapRenderer::Copy(Canvas& out, int id, HexRegion region, int ox, int oy) const
{
    const ModulePicture* p = fModule.Find(id);
    if (!p || p->fWidth < kTile || p->fHeight < kTile) return;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (HexRegionHolds(region, x, y))
                out.Set(ox + x, oy + y, p->fPixels[size_t(y) * size_t(p->fWidth) + size_t(x)]);
}

void MapRenderer::CopyTransparent(Canvas& out, int id, int sx, int sy, int w, int h, int ox, int oy) const
{
    fModule.Copy(out, id, sx, sy, w, h, ox, oy, true);
}

void MapRenderer::Decorate(TMapMgr& map)
{
    fCivilians.clear();
    fArmies.clear();
    fFleets.clear();
    int16_t n[kNumDirections];
    // A national capital for every country that has none yet: its province capital with the most land
    // of its own around it (the game founds capitals when it makes the countries).
    for (int c = 0; c < 23; ++c) {
        int best = -1, bestScore = -1;
        bool has = false;
        for (int tile = 0; tile < kNumTiles && !has; ++tile) {
            const TileRec& t = map.fTiles[size_t(tile)];
            if (t.fOwner != c || t.fTerrain == kSeaTerrain) continue;
            if (t.fFlags & kTileNationalCapital) has = true;
            if (!(t.fFlags & kTileProvinceCapital)) continue;
            map.GetTileNeighbors(tile, n);
            int score = 0;
            for (int d = 0; d < kNumDirections; ++d)
                if (n[d] >= 0 && map.fTiles[size_t(n[d])].fOwner == c) ++score;
            if (score > bestScore) best = tile, bestScore = score;
        }
        if (!has && best >= 0) map.fTiles[size_t(best)].fFlags |= kTileNationalCapital | kTileSettlementDrawn;
    }
    // Ports on a great power's coast, one in three with a depot; a depot inland.
    for (int tile = 0, count = 0; tile < kNumTiles; ++tile) {
        TileRec& t = map.fTiles[size_t(tile)];
        if (t.fOwner < 0 || t.fOwner >= 7 || t.fTerrain == kSeaTerrain || t.fFlags != 0 || t.fPiece != 0)
            continue;
        if (t.fCoastSides != 0 && tile % 7 == 0)
            t.fFlags = uint16_t(kTilePort | (++count % 3 == 0 ? kTileDepot : 0));
        else if (t.fCoastSides == 0 && tile % 23 == 0)
            t.fFlags = kTileDepot;
    }
    int civilian = 0;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        TileRec& t = map.fTiles[size_t(tile)];
        if (!(t.fFlags & kTileNationalCapital) || t.fOwner < 0 || t.fOwner >= 7) continue;
        const int power = t.fOwner;
        fArmies[tile] = (power % 4) * 2;
        // Railways from the capital to its land neighbours of the same power, one more step beyond.
        map.GetTileNeighbors(tile, n);
        for (int d = 0; d < kNumDirections; ++d) {
            if (n[d] < 0) continue;
            TileRec& o = map.fTiles[size_t(n[d])];
            if (o.fTerrain == kSeaTerrain || o.fOwner != power) continue;
            const bool building = d == 5;
            (building ? t.fRailsBuilding : t.fRails) |= DirectionBit(d);
            (building ? o.fRailsBuilding : o.fRails) |= DirectionBit(OppositeDirection(d));
            // Civilians at work a little way off, and fleets off the coast.
            int16_t m[kNumDirections];
            map.GetTileNeighbors(n[d], m);
            if (m[d] >= 0 && map.fTiles[size_t(m[d])].fTerrain != kSeaTerrain &&
                map.fTiles[size_t(m[d])].fFlags == 0 && !fCivilians.count(m[d]) && d % 2 == 0) {
                static constexpr int kCells[8] = {0, 1, 2, 3, 4, 6, 7, 8};
                fCivilians[m[d]] = kCells[civilian++ % 8];
            }
        }
    }
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = map.fTiles[size_t(tile)];
        if (!(t.fFlags & kTilePort) || t.fOwner < 0 || t.fOwner >= 7) continue;
        map.GetTileNeighbors(tile, n);
        for (int d = 0; d < kNumDirections; ++d)
            if (n[d] >= 0 && map.fTiles[size_t(n[d])].fTerrain == kSeaTerrain && !fFleets.count(n[d])) {
                fFleets[n[d]] = {t.fOwner, (tile % 9) * 2};
                break;
            }
    }
    // Resources at work and minerals found on the great powers' land, and the sea markers of a fleet
    // of the first power: its escorts beside it, as the fleet map places them.
    for (int tile = 0; tile < kNumTiles; ++tile) {
        TileRec& t = map.fTiles[size_t(tile)];
        if (t.fOwner < 0 || t.fOwner >= 7 || t.fTerrain == kSeaTerrain || t.fResource[0] < 0) continue;
        const int level = 1 + tile % 3;
        const bool mineral = t.fResource[0] == 3 || t.fResource[0] == 4 || t.fResource[0] == 6 ||
                             t.fResource[0] == 21 || t.fResource[0] == 22;
        if (tile % 2 == 0) t.fResourceLevels = uint8_t(mineral ? level << 4 : level);
        if (mineral) t.fProspected = 1;
    }
    // The armies' marks beside the first power's capital: a march in from the west, an attack from the east.
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = map.fTiles[size_t(tile)];
        if (!(t.fFlags & kTileNationalCapital) || t.fOwner != 0) continue;
        map.GetTileNeighbors(tile, n);
        if (n[kDirWest] >= 0 && map.fTiles[size_t(n[kDirWest])].fTerrain != kSeaTerrain)
            map.fTiles[size_t(n[kDirWest])].fMoveArrow = uint8_t(1 + kDirEast);
        if (n[kDirEast] >= 0 && map.fTiles[size_t(n[kDirEast])].fTerrain != kSeaTerrain)
            map.fTiles[size_t(n[kDirEast])].fMoveArrow = uint8_t(7 + kDirWest);
        break;
    }
    for (const auto& [tile, fleet] : fFleets) {
        if (fleet.first != 0) continue;
        map.GetTileNeighbors(tile, n);
        int16_t m[kNumDirections];
        if (n[2] < 0 || map.fTiles[size_t(n[2])].fTerrain != kSeaTerrain) continue;
        map.GetTileNeighbors(n[2], m);
        if (m[2] < 0 || map.fTiles[size_t(m[2])].fTerrain != kSeaTerrain) continue;
        const int centre = m[2];
        map.GetTileNeighbors(centre, m);
        if (m[0] < 0 || m[5] < 0) continue;
        map.fTiles[size_t(centre)].fZoneMarker = 16;
        map.fTiles[size_t(m[5])].fZoneMarker = 18;
        map.fTiles[size_t(m[0])].fZoneMarker = 20;
        break;
    }
}

Canvas MapRenderer::Render(const TMapMgr& map, int left, int top, int columns, int rows) const
{
    // One column more on each side, so the half tiles of the shifted rows fill the picture's edges.
    Canvas out(columns * kTile, rows * kTile, 255);
    int16_t n[kNumDirections];
    for (int r = 0; r < rows; ++r) {
        const int row = top + r;
        if (row < 0 || row >= kMapRows) continue;
        for (int c = -1; c <= columns; ++c) {
            const int col = ((left + c) % kMapColumns + kMapColumns) % kMapColumns;
            const int tile = row * kMapColumns + col;
            const TileRec& t = map.fTiles[size_t(tile)];
            const int ox = c * kTile + (row % 2 ? kTile / 2 : 0) - kTile / 4, oy = r * kTile;
            const bool sea = t.fTerrain == kSeaTerrain;
            map.GetTileNeighbors(tile, n);
            // Base, then the edges toward neighbours of the same class (or of the relief next door).
            Copy(out,
                 kTerrainPictures[sea ? SeaTerrainCell(t.fReliefMask, t.fArtVariant)
                                      : LandTerrainCell(t.fTerrainClass, t.fArtVariant)],
                 HexRegion::kFullTile, ox, oy);
            if (!sea) {
                for (int d = 0; d < kNumDirections; ++d) {
                    int cell = -1;
                    if (Bit(t.fSameClassLinks, d))
                        cell = FirstTransitionCell(t.fTerrainClass, t.fArtVariant);
                    else if (Bit(t.fReliefMask, d) && t.fTerrain != 6)
                        cell = SecondTransitionCell(t.fTerrainClass, t.fArtVariant);
                    if (cell >= 0) Copy(out, kTerrainPictures[cell], EdgeRegion(d), ox, oy);
                }
            } else if (t.fReliefMask != 0) {
                // Coast corners; where a river meets the sea the corner it comes through has its mouth.
                for (int k = 1; k <= 6; ++k) {
                    if (!Bit(t.fReliefMask, k - 1) && !Bit(t.fReliefMask, k == 1 ? 5 : k - 2)) continue;
                    const int cell = MouthUsesCorner(t.fPiece, k)
                                         ? RiverMouthCornerCell(t.fReliefMask, k, t.fPiece)
                                         : CoastCornerCell(t.fReliefMask, k, Bit(t.fArtVariant, k - 1));
                    if (cell >= 0) Copy(out, kTerrainPictures[cell], CornerRegion(k), ox, oy);
                }
            }
            // Rivers.
            if (!sea && t.fPiece != 0) {
                int p = t.fPiece > 26 ? t.fPiece - 16 : t.fPiece;
                if (p >= 11 && p <= 34)
                    CopyTransparent(out, p <= 26 ? 10048 + p - 11 : 10086 + p - 27, 0, 0, kTile, kTile, ox,
                                    oy);
            }
            // Country borders: a line in each country's colour along the sides it shares with another.
            if (!sea && t.fOwner >= 0 && t.fOwner < 23) {
                static constexpr int kSideEnds[6][4] = {{32, 1, 62, 1},  {62, 1, 62, 62}, {32, 62, 62, 62},
                                                        {1, 62, 31, 62}, {1, 1, 1, 62},   {1, 1, 31, 1}};
                const uint8_t colour = uint8_t(
                    t.fOwner < 7 ? std::array<int, 7>{22, 42, 34, 28, 43, 30, 46}[size_t(t.fOwner)] : 10);
                for (int d = 0; d < kNumDirections; ++d) {
                    if (n[d] < 0) continue;
                    const TileRec& o = map.fTiles[size_t(n[d])];
                    if (o.fTerrain == kSeaTerrain || o.fOwner == t.fOwner) continue;
                    const int* e = kSideEnds[d];
                    for (int s = 0; s <= 60; ++s) {
                        const int x = e[0] + (e[2] - e[0]) * s / 60, y = e[1] + (e[3] - e[1]) * s / 60;
                        if ((s / 3) % 3 == 2) continue; // a dashed frontier
                        out.FillRect(ox + x - (d == 1 ? 1 : 0), oy + y - (d == 2 || d == 3 ? 1 : 0),
                                     ox + x + 1 + (d == 4 ? 1 : 0), oy + y + 1 + (d == 0 || d == 5 ? 1 : 0),
                                     colour);
                    }
                }
            }
            // Railways.
            for (int d = 0; d < kNumDirections; ++d) {
                if (Bit(t.fRails, d))
                    CopyTransparent(out, 10042 + d, 0, 0, kTile, kTile, ox, oy);
                else if (Bit(t.fRailsBuilding, d))
                    CopyTransparent(out, 10080 + d, 0, 0, kTile, kTile, ox, oy);
            }
            // Towns: capitals and province cities, then ports and depots.
            const bool capital =
                (t.fFlags & (kTileNationalCapital | kTileProvinceCapital)) && t.fTerrainClass != 0;
            if (capital) {
                int id = 0;
                if (t.fFirstOwner >= 7)
                    id = (t.fFlags & kTileNationalCapital) ? 10105 : 10104;
                else
                    id = (t.fFlags & kTileNationalCapital) ? 550 : 551 + std::max<int>(t.fProvince, 0) % 3;
                CopyTransparent(out, id, 0, 0, kTile, kTile, ox, oy);
            } else if (t.fFlags & (kTilePort | kTileDepot)) {
                const bool port = t.fFlags & kTilePort, depot = t.fFlags & kTileDepot;
                CopyTransparent(out, port && depot ? 556 : port ? 557 : 554, 0, 0, kTile, kTile, ox, oy);
            }
            // Resources, on tiles that are not capitals: worked ones with their level, minerals the first
            // power knows of, and the mark of a prospected tile for a prospector.
            if (!capital) {
                auto levelled = [&](int kind, int level, int x, int y) {
                    if (kind < 0 || kind > 22 || level <= 0 || kResourceColumn[kind] < 0) return;
                    CopyTransparent(out, 751,
                                    kResourceColumn[kind] + (std::min(level, 3) - 1) * kResourceCell, 0,
                                    kResourceCell, 26, ox + x, oy + y);
                };
                auto plain = [&](int kind, int x, int y) {
                    CopyTransparent(out, 751, 1026 + kind * kResourceCell, 0, kResourceCell, 26, ox + x,
                                    oy + y);
                };
                const int level0 = t.fResourceLevels & 15, level1 = t.fResourceLevels >> 4;
                const int k1 = t.fResource[0], k2 = t.fResource[1];
                const bool known = (t.fProspected & 1) != 0;
                if (k1 == 3 || k1 == 4 || k1 == 6 || k1 == 21 || k1 == 22) {
                    if (level1 > 0)
                        levelled(k1, level1, 2, 2);
                    else if (known)
                        plain(k1, 0, 0);
                } else {
                    levelled(k1, level0, 27, 2);
                    if (known) CopyTransparent(out, 806, 400, 0, 20, 20, ox + 5, oy + 12);
                }
                if (k2 == 3 || k2 == 4 || k2 == 21 || k2 == 22) {
                    if (level1 > 0)
                        levelled(k2, level1, 2, 28);
                    else if (known)
                        plain(k2, 0, 28);
                }
                if (k2 == 20 && (k1 == 3 || k1 == 4) && level0 > 0) levelled(20, level0, 27, 28);
            }
            if (capital) {
                if (auto a = fArmies.find(tile); a != fArmies.end()) {
                    CopyTransparent(out, 570 + a->second, 0, 0, 18, 38, ox, oy);
                    CopyTransparent(out, 580, FlagColumn(t.fOwner), 0, 9, 6, ox + 7, oy + 2);
                }
                if (t.fProvince >= 0 && map.fProvinces[size_t(t.fProvince)].fFortLevel > 0)
                    CopyTransparent(out,
                                    559 + std::min<int>(map.fProvinces[size_t(t.fProvince)].fFortLevel, 3), 0,
                                    0, kTile, kTile, ox, oy);
            }
            // The armies' mark m (a march or an attack) shows cell m - 1 of their strip; a fleet's sea
            // marker m (0-17) the fleet picture m of the first power's strip, as the map screen draws it.
            if (t.fMoveArrow > 0)
                CopyTransparent(out, 801, (t.fMoveArrow - 1) * kTile, 0, kTile, kTile, ox, oy);
            if (t.fTerrain == kSeaTerrain && t.fZoneMarker >= 0 && t.fZoneMarker <= 17)
                CopyTransparent(out, 1380, t.fZoneMarker * kTile, 0, kTile, kTile, ox, oy);
            // Units: a civilian on land, a fleet at sea.
            if (auto cv = fCivilians.find(tile); cv != fCivilians.end()) {
                CopyTransparent(out, 400 + cv->second, 0, 0, kTile, kTile, ox, oy);
                out.FrameRect(ox + 27, oy + 55, ox + 38, oy + 63, 1, 19);
                CopyTransparent(out, 580, FlagColumn(t.fOwner), 0, 9, 6, ox + 28, oy + 56);
            }
            if (auto f = fFleets.find(tile); f != fFleets.end())
                CopyTransparent(out, 1380 + f->second.first, f->second.second * kTile, 0, kTile, kTile, ox,
                                oy);
        }
    }
    return out;
}

} // namespace tools
