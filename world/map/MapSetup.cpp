// A new world's map set-up: political map, resources, province records, land groups, edge masks.
#include "world/map/MapSetup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "oslayer/Fs.h"
#include "platform/RunTimeRandom.h"
#include "platform/SeededRandom.h"
#include "platform/TObject.h"
#include "platform/WAssetMgr.h"
#include "world/WorldHelpers.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/NameCheck.h"
#include "world/text/PlaceNames.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

// Turns a bare grid of tiles into a playable world from a table of owner bytes, a random map maker
// or a scenario. Tiles get their owners and terrain first; they are then gathered into province
// records with neighbours, a capital and sites, on which land groups and missing ores are worked
// out. The two paths through MakeMap also choose art and edge masks in ascending tile order.
// Resources, capitals and art draw from one seeded generator passed by reference, so adding,
// dropping or reordering a draw changes what comes after it. A last part loads the built-in table
// and writes a report on the result.
SeededRandom gMapSeed;

namespace {

constexpr int8_t kCotton = 0, kWool = 1, kTimber = 2, kCoal = 3, kIron = 4, kHorses = 5, kOil = 6;
constexpr int8_t kGrain = 17, kProduce = 18, kFish = 19, kLivestock = 20, kGems = 21, kGold = 22;
constexpr uint16_t kCapitalSettlement = kTileProvinceCapital | kTileSettlementDrawn; // 34

// Spends one draw per call, with results up to 99, so a test such as `> 9` passes for 90 of the
// 100 values and two calls in one condition are two separate draws.
int Percent(SeededRandom& r)
{
    return r.Next() % 100;
}

// fTerrainClass is a stored result, so after a change of terrain or resources it is stale until
// this runs again.
void Recompute(TMapMgr& map, int tile)
{
    map.fTiles[size_t(tile)].fTerrainClass = int8_t(map.ComputeTerrainClass(tile));
}

// Here -1 has two meanings: an empty slot in the record, and as the result, that both slots are
// taken. PlaceResources checks for the latter before it indexes.
int FreeSlot(const TileRec& t)
{
    return t.fResource[0] == -1 ? 0 : (t.fResource[1] == -1 ? 1 : -1);
}

} // namespace

bool ImportPoliticalMap(TMapMgr& map, const std::vector<uint8_t>& bytes, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!map.IsAllocated()) return fail("the map is not made");
    if (bytes.size() != size_t(kPoliticalMapSize)) return fail("the political map is not 6480 bytes");
    // A tile's owner byte is a signed 8-bit number: a byte above 127 would make a negative owner, which is
    // neither a country nor a sea zone. Checked whole before any tile changes.
    for (int i = 0; i < kNumTiles; ++i)
        if (bytes[size_t(i)] > kLastPoliticalCode)
            return fail("the political map's tile " + std::to_string(i) + " holds " +
                        std::to_string(bytes[size_t(i)]) + ", no country or sea zone");
    for (int i = 0; i < kNumTiles; ++i) {
        TileRec& t = map.fTiles[size_t(i)];
        const uint8_t b = bytes[size_t(i)];
        if (b < kFirstZoneCode) {
            t.fTerrain = 0;
            t.fFirstOwner = t.fOwner = int8_t(b);
            // The table names a country but no province, so each country becomes one province, the
            // first number of its block. Great powers have blocks of 32 and the others blocks of
            // 8: owner 6 gives 192, owner 7 gives 224 and owner 22 gives 344. The two formulas
            // meet without overlap at 224.
            t.fProvince = int16_t(b < 7 ? b * 32 : b * 8 + 168);
            Recompute(map, i);
        } else {
            t.fTerrain = kSeaTerrain;
            t.fFirstOwner = t.fOwner = int8_t(b);
            // Province -1 marks sea: BuildProvinceRecords does not count it as a neighbour, and
            // MakeMapReport complains about any other value on a sea tile.
            t.fProvince = -1;
        }
    }
    return true;
}

void PlaceResources(TMapMgr& map, int tile, SeededRandom& r)
{
    TileRec& t = map.fTiles[size_t(tile)];
    switch (t.fTerrain) {
    case 0:
        if (Percent(r) > 9) {
            // The draw stands before IsMinorId, so it is spent for every owner. A minor's tile
            // gets no horses here; a great power's gets them in 90% x 5% = 4.5% of cases.
            if (Percent(r) > 4 || IsMinorId(t.fOwner))
                t.fResource[0] = Percent(r) > 35 ? kGrain : kLivestock;
            else
                t.fResource[0] = kHorses;
        } else {
            t.fResource[0] = kCotton;
        }
        break;
    case 1:
        t.fResource[0] = kTimber;
        break;
    case 2:
        if (Percent(r) > 11) {
            // The second draw happens only if the first one succeeds. Ore therefore lands on 88% x
            // 20% = 17.6% of these tiles, split evenly between iron and coal.
            if (Percent(r) < 20) t.fResource[0] = Percent(r) >= 50 ? kIron : kCoal;
        } else {
            t.fResource[0] = kWool;
        }
        break;
    case 3: {
        if (Percent(r) < 20) t.fResource[0] = Percent(r) >= 50 ? kIron : kCoal;
        // Looked up after the ore draw, so gold or gems can share the tile with ore by taking the
        // second slot.
        const int slot = FreeSlot(t);
        // Drawn before the slot is checked, so this draw is spent even when both slots are full.
        const int d = Percent(r);
        if (slot >= 0) {
            if (!IsMinorId(t.fOwner)) {
                if (d < 15) t.fResource[slot] = kGold;
            } else if (d <= 9) {
                // For a minor's tile with a free slot, values 0 to 9 give gems, and the rest get a
                // fresh draw for gold: 10% gems and 90% x 15% = 13.5% gold. A great power's tile
                // has a plain 15% chance of gold and none of gems.
                t.fResource[slot] = kGems;
            } else if (Percent(r) < 15) {
                t.fResource[slot] = kGold;
            }
        }
        break;
    }
    case 5: {
        int16_t n[kNumDirections];
        map.GetTileNeighbors(tile, n);
        // One land neighbour is enough for fish, so the search stops there. Open sea stays empty,
        // and no draw is spent on either.
        for (int16_t x : n)
            if (x >= 0 && IsLandTile(map.fTiles[size_t(x)])) {
                t.fResource[0] = kFish;
                break;
            }
        break;
    }
    case 7:
        t.fResource[0] = Percent(r) > 54 ? kProduce : kGrain;
        break;
    case 4:
    case 6:
        if (Percent(r) < 15) t.fResource[0] = kOil;
        break;
    default:
        break;
    }
    Recompute(map, tile);
}

void EnsureCoalAndIron(TMapMgr& map, SeededRandom& r)
{
    for (int power = 0; power < 7; ++power) {
        std::vector<int> tiles;
        // A power's tiles are found through the province records, so BuildProvinceRecords must
        // have run first.
        for (const ProvinceRec& p : map.fProvinces)
            if (p.fOwner == power)
                for (int i = 0; i < p.fTileCount; ++i) tiles.push_back(p.fTiles[size_t(i)]);
        if (tiles.empty()) continue;
        for (int8_t wanted : {kCoal, kIron}) {
            bool has = false;
            for (int tile : tiles)
                for (int8_t c : map.fTiles[size_t(tile)].fResource) has = has || c == wanted;
            if (has) continue;
            int chosen = -1;
            for (int tile : tiles) {
                const TileRec& t = map.fTiles[size_t(tile)];
                // The first tile of class 8 or 9 with an empty first slot is taken without a draw.
                // The generator is used only when there is no such tile.
                if ((t.fTerrainClass == 8 || t.fTerrainClass == 9) && t.fResource[0] == -1) {
                    chosen = tile;
                    break;
                }
            }
            if (chosen < 0) {
                const bool any = std::any_of(tiles.begin(), tiles.end(), [&](int tile) {
                    const int c = map.fTiles[size_t(tile)].fTerrainClass;
                    return c != 8 && c != 9;
                });
                // Drawn until one fits; with no such tile at all nothing is placed (and nothing loops).
                while (any) {
                    const int tile = tiles[size_t(r.Next() % int(tiles.size()))];
                    const int c = map.fTiles[size_t(tile)].fTerrainClass;
                    if (c != 8 && c != 9) {
                        chosen = tile;
                        break;
                    }
                }
            }
            if (chosen < 0) continue;
            TileRec& t = map.fTiles[size_t(chosen)];
            // A tile drawn at random may already hold something. The ore replaces the first slot
            // and the second is emptied, so the tile ends up with the wanted ore alone.
            t.fResource[0] = wanted;
            t.fResource[1] = -1;
            Recompute(map, chosen);
        }
    }
}

void PrepareCapitalTile(TMapMgr& map, int tile)
{
    TileRec& t = map.fTiles[size_t(tile)];
    // A tile already of class 1 keeps its terrain and resources. Any other becomes terrain 0 with
    // grain, whatever it held before.
    if (t.fTerrainClass == 1) return;
    t.fTerrain = 0;
    t.fResource[0] = kGrain;
    t.fResource[1] = -1;
    Recompute(map, tile);
    int16_t n[kNumDirections];
    map.GetTileNeighbors(tile, n);
    // The tile has changed, so each neighbour drops the link bit that points back at it: the
    // neighbour to the east loses its west bit.
    for (int d = 0; d < kNumDirections; ++d)
        if (n[d] >= 0)
            map.fTiles[size_t(n[d])].fSameClassLinks &= uint8_t(~DirectionBit(OppositeDirection(d)));
}

void ChooseProvinceSites(TMapMgr& map, int province)
{
    ProvinceRec& p = map.fProvinces[size_t(province)];
    // Cleared before the capital is checked, so a province without a valid capital ends with -1
    // for both sites.
    p.fFirstSite = p.fSecondSite = -1;
    if (!IsValidTile(p.fCapitalTile)) return;
    int16_t n[kNumDirections];
    map.GetTileNeighbors(p.fCapitalTile, n);
    auto priority = [&](int tile) {
        const int terrain = map.fTiles[size_t(tile)].fTerrain;
        return terrain < 8 ? kSitePriority[terrain] : 0;
    };
    // Starting at 1 means that a first site needs a priority above 1 and a place in the province;
    // otherwise it stays -1. On equal priority the earlier direction wins.
    int best = 1;
    for (int16_t x : n)
        if (x >= 0 && map.fTiles[size_t(x)].fProvince == province && priority(x) > best) {
            best = priority(x);
            p.fFirstSite = x;
        }
    int bestScore = -1;
    for (int16_t x : n) {
        if (x < 0 || x == p.fFirstSite) continue;
        // The second site may lie outside the province, but 20 points favour its own tiles: an own
        // tile of priority 2 scores 22 and beats a foreign one of priority 5.
        const int score = priority(x) + (map.fTiles[size_t(x)].fProvince == province ? 20 : 0);
        if (score > bestScore) {
            bestScore = score;
            p.fSecondSite = x;
        }
    }
}

// Appends to the tile lists, so they must be empty when it is called; MakeMap and MakeScenarioMap
// clear those that a maker or file has filled. Tiles join in index order, which makes fTiles[0]
// the lowest-numbered tile of the province.
void BuildProvinceRecords(TMapMgr& map, SeededRandom& r)
{
    for (int i = 0; i < kNumTiles; ++i) {
        const TileRec& t = map.fTiles[size_t(i)];
        if (!IsLandTile(t)) continue;
        ProvinceRec* p = map.GetProvince(t.fProvince);
        // A full province takes no more tiles; the map sources keep within the bound.
        if (p && p->fTileCount < kMaxProvinceTiles) p->fTiles[size_t(p->fTileCount++)] = int16_t(i);
    }
    for (int id = 0; id < kNumProvinces; ++id) {
        ProvinceRec& p = map.fProvinces[size_t(id)];
        if (p.fTiles[0] == -1) continue;
        // The first tile speaks for the whole province, so this relies on all its tiles having the
        // same owner.
        p.fOwner = p.fFirstOwner = map.fTiles[size_t(p.fTiles[0])].fOwner;
        std::vector<int> interior;
        for (int k = 0; k < p.fTileCount; ++k) {
            const int tile = p.fTiles[size_t(k)];
            int16_t n[kNumDirections];
            map.GetTileNeighbors(tile, n);
            bool border = false;
            for (int16_t x : n) {
                if (x < 0) continue;
                const int other = map.fTiles[size_t(x)].fProvince;
                // Sea and the province's own tiles make no border, so a coastal tile can still
                // count as interior.
                if (other == -1 || other == id) continue;
                border = true;
                bool listed = false;
                int freeEntry = -1;
                for (int e = 0; e < kMaxProvinceNeighbours; ++e) {
                    if (p.fNeighbours[size_t(e)] == other) listed = true;
                    if (p.fNeighbours[size_t(e)] == -1 && freeEntry < 0) freeEntry = e;
                }
                // The two arrays run in parallel: an entry names the neighbouring province and, at
                // the same index, the first tile of it found touching this one. When the list is
                // full further neighbours are left out, though the tile still counts as border.
                if (!listed && freeEntry >= 0) {
                    p.fNeighbours[size_t(freeEntry)] = int16_t(other);
                    p.fBorderTiles[size_t(freeEntry)] = x;
                }
            }
            if (!border) interior.push_back(tile);
            // One bit for each commodity from 0 to 7: timber (2) and coal (3) give 4 + 8 = 12.
            // Higher numbers such as grain have no bit and are passed over.
            for (int8_t c : map.fTiles[size_t(tile)].fResource)
                if (c >= 0 && c <= 7) p.fResourceKinds |= uint8_t(1u << c);
        }
        // A capital that is already set stays as it is and costs no draw.
        if (p.fCapitalTile == -1) {
            int capital;
            if (interior.empty()) {
                capital = p.fTiles[size_t(r.Next() % p.fTileCount)];
            } else {
                // Preference runs from interior tiles on terrain 0 or 7 to any interior tile, and
                // to any tile of the province when it has no interior. Whichever list is used, one
                // draw picks from it.
                std::vector<int> open;
                for (int tile : interior)
                    if (map.fTiles[size_t(tile)].fTerrain == 0 || map.fTiles[size_t(tile)].fTerrain == 7)
                        open.push_back(tile);
                const std::vector<int>& pool = open.empty() ? interior : open;
                capital = pool[size_t(r.Next() % int(pool.size()))];
            }
            PrepareCapitalTile(map, capital);
            p.fCapitalTile = int16_t(capital);
            // The flags are replaced rather than joined, so whatever the tile carried before is
            // gone.
            map.fTiles[size_t(capital)].fFlags = kCapitalSettlement;
        }
        // Has to follow the choice of capital, since the sites are picked among the capital's
        // neighbours.
        ChooseProvinceSites(map, id);
        // New entries take the first free place, so the list has no gaps and the first -1 marks
        // its end.
        int count = 0;
        while (count < kMaxProvinceNeighbours && p.fNeighbours[size_t(count)] != -1) ++count;
        p.fNeighbourCount = int8_t(count);
    }
}

void SpreadProvinceGroup(TMapMgr& map, int province, int group)
{
    // An explicit stack: a chain of provinces cannot run the call stack out.
    std::vector<int> stack{province};
    while (!stack.empty()) {
        const int id = stack.back();
        stack.pop_back();
        ProvinceRec* p = map.GetProvince(id);
        // Marking a province before its neighbours are pushed is what ends the walk, because
        // neighbours list each other. With A and B adjacent, A pushes B, B pushes A, and A is then
        // skipped. A province with a different group number is taken over.
        if (!p || p->fLandGroup == group) continue;
        p->fLandGroup = int8_t(group);
        for (int e = 0; e < p->fNeighbourCount; ++e) stack.push_back(p->fNeighbours[size_t(e)]);
    }
}

// Bits are only added here, so the masks must start at 0 for a fresh result. Mode 0 also marks
// borders between sea zones, and mode 2 leaves out the province edges.
void ComputeEdgeMasks(TMapMgr& map, int tile, int mode)
{
    TileRec& t = map.fTiles[size_t(tile)];
    int16_t n[kNumDirections];
    map.GetTileNeighbors(tile, n);
    const bool land = IsLandTile(t);
    for (int i = 0; i < kNumDirections; ++i) {
        if (n[i] < 0) {
            // A side off the map is drawn as a country edge, for land and sea alike.
            t.fCountryEdges |= DirectionBit(i);
            continue;
        }
        const TileRec& o = map.fTiles[size_t(n[i])];
        if (land && !IsLandTile(o)) {
            t.fCoastSides |= DirectionBit(i);
        } else if (land) {
            if (o.fOwner != t.fOwner) t.fCountryEdges |= DirectionBit(i);
            if (mode != 2 && o.fProvince != t.fProvince) t.fProvinceEdges |= DirectionBit(i);
        } else if (mode == 0 && !IsLandTile(o) && o.fOwner != t.fOwner) {
            t.fCountryEdges |= DirectionBit(i);
        }
    }
    if (!land)
        for (int i = 0; i < kNumDirections; ++i) {
            // On a sea tile, bit i stands for the corner between sides i and i + 1, where a border
            // between two land neighbours runs out into the water. The modulo pairs side 5 with
            // side 0.
            const int j = (i + 1) % kNumDirections;
            if (n[i] < 0 || n[j] < 0) continue;
            const TileRec& a = map.fTiles[size_t(n[i])];
            const TileRec& b = map.fTiles[size_t(n[j])];
            if (!IsLandTile(a) || !IsLandTile(b)) continue;
            if (a.fOwner != b.fOwner) t.fCountryEdges |= DirectionBit(i);
            if (mode != 2 && a.fProvince != b.fProvince) t.fProvinceEdges |= DirectionBit(i);
        }
    // Bits 64 and 128 lie above the six direction bits and mark two corners: north-east with east,
    // and east with south-east. A corner is set when both its sides are edges and the two
    // neighbours also differ from each other, as where three countries meet.
    auto refine = [&](uint8_t& mask, auto differ) {
        const int ne = kDirNorthEast, e = kDirEast, se = kDirSouthEast;
        if ((mask & DirectionBit(ne)) && (mask & DirectionBit(e)) && n[ne] >= 0 && n[e] >= 0 &&
            differ(n[ne], n[e]))
            mask |= 64;
        if ((mask & DirectionBit(e)) && (mask & DirectionBit(se)) && n[e] >= 0 && n[se] >= 0 &&
            differ(n[e], n[se]))
            mask |= 128;
    };
    if (mode != 2)
        refine(t.fProvinceEdges, [&](int a, int b) {
            return map.fTiles[size_t(a)].fProvince != map.fTiles[size_t(b)].fProvince;
        });
    refine(t.fCountryEdges,
           [&](int a, int b) { return map.fTiles[size_t(a)].fOwner != map.fTiles[size_t(b)].fOwner; });
}

namespace {

// These are finished art numbers, not the piece codes that ChoosePieceArt switches on. Sets A and
// B are matched against the tile to the west, C and D against the tile at the other end of the
// row.
constexpr int kSetA[] = {15, 17, 19, 21, 31, 33, 35, 37, 44, 52};
constexpr int kSetB[] = {16, 18, 20, 22, 32, 34, 36, 38, 45, 53};
constexpr int kSetC[] = {13, 17, 18, 23, 29, 33, 34, 39, 48, 56};
constexpr int kSetD[] = {14, 19, 20, 24, 30, 35, 36, 40, 49, 57};

template <size_t N> bool InSet(const int (&set)[N], int code)
{
    return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

} // namespace

int ChoosePieceArt(TMapMgr& map, int tile, SeededRandom& r)
{
    const int piece = map.fTiles[size_t(tile)].fPiece;
    // Tiles have to be converted in ascending order, because the sets expect the previous tile to
    // hold its finished art number by now.
    const int west = tile > 0 ? map.fTiles[size_t(tile - 1)].fPiece : 0;
    const bool lastColumn = tile % kMapColumns == kMapColumns - 1;
    // From the last column this reaches the first tile of the same row: with 108 columns, tile 215
    // looks at 215 - 107 = 108. The value is used in the last column only.
    const int wrap = tile >= kMapColumns - 1 ? map.fTiles[size_t(tile - (kMapColumns - 1))].fPiece : 0;
    auto coin = [&] { return (r.Next() & 1) != 0; };
    // Seam-matched pieces: a coin inside the map; in the last column the piece across the seam decides.
    auto bySeam = [&](int first, int second) {
        if (!lastColumn) return coin() ? first : second;
        if (InSet(kSetC, wrap)) return first;
        if (InSet(kSetD, wrap)) return second;
        return coin() ? first : second;
    };
    switch (piece) {
    case 1:
        return 11;
    case 2:
        return 12;
    case 3:
        return InSet(kSetA, west) ? 13 : InSet(kSetB, west) ? 14 : (coin() ? 14 : 13);
    case 4:
        if (!lastColumn) return coin() ? 15 : 16;
        if (InSet(kSetC, wrap)) return 15;
        if (InSet(kSetD, wrap)) return 16;
        // The coin reads the other way round than inside the map, where true gives 15. Keep both
        // orders, or the same seed will give different art.
        return coin() ? 16 : 15;
    case 5: {
        // The western piece picks the pair, 17/18 or 19/20. A coin then picks within it, or in the
        // last column the piece across the seam, which costs no draw.
        const int lower = InSet(kSetA, west) ? 17 : 19;
        if (!lastColumn) return coin() ? lower : lower + 1;
        return InSet(kSetC, wrap) ? lower : lower + 1;
    }
    case 6:
        if (!lastColumn) return coin() ? 21 : 22;
        if (InSet(kSetC, wrap)) return 21;
        if (InSet(kSetD, wrap)) return 22;
        return coin() ? 22 : 21;
    case 7:
        return InSet(kSetA, west) ? 23 : InSet(kSetB, west) ? 24 : 23 + (coin() ? 1 : 0);
    case 8:
        return 25;
    case 9:
        return 26;
    case 10:
        return 43;
    case 11:
        return lastColumn ? (InSet(kSetC, wrap)   ? 44
                             : InSet(kSetD, wrap) ? 45
                                                  : 44 + (coin() ? 1 : 0))
                          : bySeam(44, 45);
    case 12:
        return 46;
    case 13:
        return 47;
    case 14:
        return InSet(kSetA, west) ? 48 : InSet(kSetB, west) ? 49 : 48 + (coin() ? 1 : 0);
    case 15:
        return 50;
    case 16:
        return 55;
    case 17:
        return InSet(kSetA, west) ? 56 : InSet(kSetB, west) ? 57 : 56 + (coin() ? 1 : 0);
    case 18:
        return 58;
    case 19:
        return 51;
    case 20:
        return lastColumn ? (InSet(kSetC, wrap)   ? 52
                             : InSet(kSetD, wrap) ? 53
                                                  : 52 + (coin() ? 1 : 0))
                          : bySeam(52, 53);
    case 21:
        return 54;
    default:
        return 0;
    }
}

void ChooseTileArt(TMapMgr& map, int tile, SeededRandom& r)
{
    TileRec& t = map.fTiles[size_t(tile)];
    int16_t n[kNumDirections];
    map.GetTileNeighbors(tile, n);
    auto convertPiece = [&] {
        if (t.fPiece == 0) return;
        // The high bit marks a piece that is already a finished art number: it is only stripped,
        // so 0x8B becomes 11, and no draw is spent. A piece of 0 means that there is nothing to
        // convert.
        if (t.fPiece & 0x80)
            t.fPiece &= 0x7F;
        else
            t.fPiece = uint8_t(ChoosePieceArt(map, tile, r));
    };
    if (!IsLandTile(t)) {
        for (int d = 0; d < kNumDirections; ++d)
            if (n[d] >= 0 && IsLandTile(map.fTiles[size_t(n[d])])) {
                t.fReliefMask |= DirectionBit(d);
                // On a coastal sea tile fArtVariant is a mask of direction bits, with one draw for
                // each land side. On open sea it is a number from 1 to 4.
                if (r.Next() & 1) t.fArtVariant |= DirectionBit(d);
            }
        if (t.fReliefMask != 0) {
            convertPiece();
            return;
        }
        const int west = n[kDirWest];
        // A variant on the western tile blocks one here, so open-sea variants do not stand side by
        // side along a row.
        if (west < 0 || map.fTiles[size_t(west)].fArtVariant != 0) return;
        const int p = Percent(r);
        const int nw = n[kDirNorthWest] >= 0 ? map.fTiles[size_t(n[kDirNorthWest])].fArtVariant : 0;
        const int ne = n[kDirNorthEast] >= 0 ? map.fTiles[size_t(n[kDirNorthEast])].fArtVariant : 0;
        if (nw != 0 || ne != 0) {
            if (p <= 7) {
                // The row above is already finished, and its variant is carried on one step
                // further: 3 leads to 4, and 4 starts again at 1. The bound also catches the
                // larger mask values of coastal tiles.
                int v = (nw != 0 ? nw : ne) + 1;
                if (v == 0 || v >= 5) v = 1;
                t.fArtVariant = uint8_t(v);
            }
        } else if (p < 4) {
            // With no variant above, 4 of 100 values start a new one from 1 to 4. The first tile
            // to do so is remembered as the map's special sea tile.
            t.fArtVariant = uint8_t((r.Next() & 3) + 1);
            if (map.fSpecialSeaTile == -1) map.fSpecialSeaTile = int16_t(tile);
        }
        return;
    }
    for (int d = 0; d < kNumDirections; ++d) {
        if (n[d] < 0) continue;
        const TileRec& o = map.fTiles[size_t(n[d])];
        if (o.fTerrainClass == t.fTerrainClass) t.fSameClassLinks |= DirectionBit(d);
        if (t.fTerrain == 2 && o.fTerrain == 3) t.fReliefMask |= DirectionBit(d);
        // Two tiles of terrain 2 are linked even if their terrain classes differ, which the class
        // test above would miss.
        if (t.fTerrain == 2 && o.fTerrain == 2) t.fSameClassLinks |= DirectionBit(d);
        if (t.fTerrain == 3 && o.fTerrain == 2) t.fReliefMask |= DirectionBit(d);
    }
    if (t.fTerrain == 3 && (r.Next() & 1)) t.fArtVariant = 1;
    if (t.fTerrainClass == 11) {
        auto isDesert = [&](int d) {
            // Adding the count first keeps the index positive: side -1 becomes 5, and side 6
            // becomes 0.
            const int x = n[(d + kNumDirections) % kNumDirections];
            return x >= 0 && map.fTiles[size_t(x)].fTerrainClass == 11;
        };
        for (int d = 0; d < kNumDirections; ++d) {
            if (!isDesert(d)) continue;
            const bool before = isDesert(d - 1), after = isDesert(d + 1);
            // Each matching side overwrites the result, so the last one decides. With matches on
            // sides 1 and 2, side 1 gives 3 (a match after it), then side 2 gives 2 (a match
            // before it), and 2 stays.
            t.fArtVariant = uint8_t(!before && !after ? 0 : before && after ? 1 : before ? 2 : 3);
        }
    }
    convertPiece();
    // ChoosePieceArt returns nothing from 27 to 42, so this affects pieces that came in with the
    // high bit. They move down to 11 to 26, the numbers GetRiverPieceCode gives for its land
    // masks.
    if (t.fPiece >= 27 && t.fPiece <= 42) t.fPiece = uint8_t(t.fPiece - 16);
}

// Translates a mask of sides into a piece number: 0 for an empty mask, -1 for one that has no
// piece. Sea accepts single bits only, so mask 1 gives 51 + 7 = 58. Land accepts single bits and
// the sixteen listed pairs: mask 36 stands at index 4 and gives 15, and mask 2 gives 43 + 0 = 43.
int GetRiverPieceCode(int mask, bool isSea)
{
    static constexpr int kBitOrder[8] = {7, 0, 1, 2, 3, 4, 6, 5};
    static constexpr int kLandMasks[16] = {18, 34, 130, 66, 36, 40, 132, 136, 68, 72, 5, 9, 144, 80, 17, 33};
    if (mask == 0) return 0;
    // Clearing the lowest set bit leaves 0 only when there was just one. The limit of 256 keeps
    // the bit index inside the eight entries of kBitOrder.
    const bool single = (mask & (mask - 1)) == 0 && mask < 256;
    int bit = 0;
    while (single && !(mask & (1 << bit))) ++bit;
    if (isSea) return single ? 51 + kBitOrder[bit] : -1;
    for (int i = 0; i < 16; ++i)
        if (mask == kLandMasks[i]) return 11 + i;
    return single ? 43 + kBitOrder[bit] : -1;
}

SeededRandom& MapSetupDraws()
{
    return gMapSeed;
}

void NameAllProvinces(TMapMgr& map)
{
    // Names are drawn after seeding from the map's name and in order of province number, so that
    // order is part of the result. Provinces without tiles are skipped and ask for no name.
    SeedPlaceNamesFromMapName(map.fMapName);
    std::string name;
    MakeProvinceNameFor(name, -1);
    for (int id = 0; id < kNumProvinces; ++id) {
        const ProvinceRec& p = map.fProvinces[size_t(id)];
        if (p.fTiles[0] == -1) continue;
        MakeProvinceNameFor(name, p.fOwner);
        map.SetProvinceName(id, name);
    }
    SeedPlaceNamesFromClock();
}

std::array<int16_t, 7> ChoosePersonalityRows(const TMapMgr& map, const std::array<int16_t, 7>& playerKinds)
{
    constexpr int kComputer = 2;
    constexpr int kPeopleRow = 3;
    // Rows are dealt from the front, one for each computer player: with three of them, rows 1, 5
    // and 4 are given out.
    constexpr int16_t kRowSequence[7] = {1, 5, 4, 6, 2, 3, 3};
    // A country's continent is that of the last province it owns; a country owning none takes no part.
    std::array<int, 23> continent{};
    std::array<bool, 23> owns{};
    for (const ProvinceRec& p : map.fProvinces)
        if (p.fOwner >= 0 && p.fOwner < 23) {
            continent[size_t(p.fOwner)] = p.fLandGroup;
            owns[size_t(p.fOwner)] = true;
        }
    std::array<int, 7> isolation;
    for (int g = 0; g < 7; ++g) {
        // 2 means that no other country shares the continent, 1 that only minor nations do, and 0
        // that another great power does. A power that owns nothing keeps 2.
        isolation[size_t(g)] = 2;
        if (!owns[size_t(g)]) continue;
        for (int c = 0; c < 23; ++c) {
            if (c == g || !owns[size_t(c)] || continent[size_t(c)] != continent[size_t(g)]) continue;
            if (c < 7)
                isolation[size_t(g)] = 0;
            else if (isolation[size_t(g)] == 2)
                isolation[size_t(g)] = 1;
        }
    }
    std::array<int16_t, 7> out;
    out.fill(-1);
    const int computers = int(std::count(playerKinds.begin(), playerKinds.end(), int16_t(kComputer)));
    for (int k = 0; k < computers; ++k) {
        const int row = kRowSequence[k];
        static constexpr int kPreferLonely[3] = {2, 1, 0};
        static constexpr int kPreferMinors[3] = {1, 2, 0};
        static constexpr int kPreferCrowded[3] = {0, 1, 2};
        const int* preference = row == 1                 ? kPreferLonely
                                : (row == 4 || row == 5) ? kPreferMinors
                                                         : kPreferCrowded;
        bool given = false;
        // Each preference list names all three values, so every row finds a taker, and ties go to
        // the lowest country number. With computers at 0 and 4 whose values are 0 and 2, row 1
        // goes to 4, and row 5, after trying 1 and 2, goes to 0.
        for (int i = 0; i < 3 && !given; ++i)
            for (int g = 0; g < 7 && !given; ++g)
                if (playerKinds[size_t(g)] == kComputer && out[size_t(g)] == -1 &&
                    isolation[size_t(g)] == preference[i]) {
                    out[size_t(g)] = int16_t(row);
                    given = true;
                }
    }
    for (int g = 0; g < 7; ++g)
        if (playerKinds[size_t(g)] != kComputer) out[size_t(g)] = kPeopleRow;
    return out;
}

bool MakeMap(TMapMgr& map, MapSource source, const std::string& seedText,
             const std::vector<uint8_t>& political, SeededRandom& draws, std::string* error,
             TWorldMapMaker* maker)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (source == MapSource::kPoliticalMap) {
        map.Reset();
        std::string why;
        if (!ImportPoliticalMap(map, political, &why)) return fail(why);
        map.fMapName = "political";
        BuildProvinceRecords(map, draws);
        // Groups are numbered from 0 in order of their lowest province. This needs the neighbour
        // lists that BuildProvinceRecords has just filled.
        int group = 0;
        for (int id = 0; id < kNumProvinces; ++id) {
            const ProvinceRec& p = map.fProvinces[size_t(id)];
            if (p.fTileCount > 0 && p.fLandGroup == -1) SpreadProvinceGroup(map, id, group++);
        }
        // The political map's art is chosen before its sea zones are made.
        for (int i = 0; i < kNumTiles; ++i) {
            ChooseTileArt(map, i, draws);
            ComputeEdgeMasks(map, i, 0);
        }
        map.fMapMade = 1;
        return true;
    }

    std::unique_ptr<TWorldMapMaker> made;
    // The maker is settled before the map is reset, so without one the call fails and leaves the
    // map as it was. A maker passed in stays the caller's; one made here lives until the function
    // returns.
    if (!maker) {
        if (gTurnEngineHooks.fMakeRandomMap) made = gTurnEngineHooks.fMakeRandomMap();
        if (!made) return fail("no map maker is installed");
        maker = made.get();
    }
    map.Reset();
    // One name makes the world, the name the world keeps: a joining machine hears it from the host and a saved
    // game holds it, so a longer seed text makes the world of its first letters that a name holds, without
    // the blanks the cut leaves at its end (the game's text is one byte a letter: no letter is split).
    std::string name = CutName(seedText, kMaxMapNameLength);
    if (name.empty()) {
        maker->MakeName(name);
        name = CutName(name, kMaxMapNameLength);
    }
    map.fMapName = name;
    std::string why;
    if (!maker->GenerateMap(map, name, &why))
        return fail(why.empty() ? std::string("the map maker gave up on the seed text") : why);
    // The records are built from the tiles here, whatever the maker listed.
    for (ProvinceRec& p : map.fProvinces) {
        p.fTileCount = 0;
        p.fTiles.fill(-1);
    }
    // Resources go first, because BuildProvinceRecords collects their kinds and may turn a tile
    // into a capital with grain. EnsureCoalAndIron comes after both, as it needs the placed
    // resources and the finished tile lists.
    for (int i = 0; i < kNumTiles; ++i) {
        PlaceResources(map, i, draws);
        map.fTiles[size_t(i)].fFirstOwner = map.fTiles[size_t(i)].fOwner;
    }
    BuildProvinceRecords(map, draws);
    EnsureCoalAndIron(map, draws);
    if (gOcean) maker->BuildOceanZones();
    SeedPlaceNamesFromClock();
    for (int i = 0; i < kNumTiles; ++i) {
        ChooseTileArt(map, i, draws);
        ComputeEdgeMasks(map, i, 0);
    }
    // Raised at the end, after the steps that can fail. LoadBuiltInMap takes this flag as the sign
    // that there is nothing left to build.
    map.fMapMade = 1;
    return true;
}

bool MakeScenarioMap(TMapMgr& map, int scenario, SeededRandom& draws, std::string* error)
{
    if (!LoadScenarioMap(map, scenario, error)) return false;
    // The records are built from the tiles, whatever the file listed; capitals and neighbours it holds stay.
    for (ProvinceRec& p : map.fProvinces) {
        p.fTileCount = 0;
        p.fTiles.fill(-1);
    }
    BuildProvinceRecords(map, draws);
    int group = 0;
    for (int id = 0; id < kNumProvinces; ++id) {
        const ProvinceRec& p = map.fProvinces[size_t(id)];
        // New groups start above the highest number already in use, so they cannot merge with a
        // continent from the file: with groups 0 and 2 present, the next is 3.
        if (p.fLandGroup >= group) group = p.fLandGroup + 1;
    }
    for (int id = 0; id < kNumProvinces; ++id) {
        const ProvinceRec& p = map.fProvinces[size_t(id)];
        if (p.fTileCount > 0 && p.fLandGroup == -1) SpreadProvinceGroup(map, id, group++);
    }
    // The game's run-time generator starts from the seed clock before the sea zones draw from it, as a new
    // world's starts from its seed text: a headless game on a fixed clock repeats.
    // Every machine of a network game draws from the identifier they share, so their worlds agree.
    const bool shared = gSimMgr && gSimMgr->fNetworkRole != 0 && gMultiplayerGameId != 0;
    RunTimeSrand(shared ? uint32_t(gMultiplayerGameId) : SeedClockNow());
    // A hook that is not installed is no failure, and the map still counts as made. Only a hook
    // that runs and returns false stops the load.
    if (gTurnEngineHooks.fMakeSeaZones && !gTurnEngineHooks.fMakeSeaZones(map)) {
        if (error) *error = "the sea zones of the scenario map could not be made";
        return false;
    }
    map.fMapMade = 1;
    return true;
}

// --- The built-in map --------------------------------------------------------------------------

namespace {

bool Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

} // namespace

bool ReadPoliticalMapTable(std::vector<uint8_t>& bytes, std::string* error)
{
    // Emptied at once and filled only after the last check, so a caller gets an empty vector on
    // failure and not a partly checked table.
    bytes.clear();
    if (!gAssetMgr) return Fail(error, "no asset manager to open the table political.map");
    std::unique_ptr<TDataTable> table = gAssetMgr->OpenDataTable(kPoliticalMapName);
    if (!table || !table->IsOpen()) return Fail(error, "the table political.map is missing");
    const int64_t length = gAssetMgr->GetDataTableLength(table.get());
    if (length != kPoliticalMapSize)
        return Fail(error, "political.map holds " + std::to_string(length) + " bytes, not " +
                               std::to_string(kPoliticalMapSize));
    std::vector<uint8_t> tableBytes(kPoliticalMapSize);
    // Goes in as the size wanted and is compared after the call, so a short read is refused. The
    // table is closed before that test, which covers both outcomes.
    int32_t got = kPoliticalMapSize;
    gAssetMgr->ReadDataTable(table.get(), tableBytes.data(), got);
    gAssetMgr->CloseDataTable(table);
    if (got != kPoliticalMapSize) return Fail(error, "political.map could not be read whole");
    for (int i = 0; i < kPoliticalMapSize; ++i) {
        const int b = tableBytes[size_t(i)];
        if (b >= kFirstZoneCode + kPoliticalMapZones)
            return Fail(error, "political.map: tile " + std::to_string(i) + " holds " + std::to_string(b) +
                                   ", neither a country nor a sea zone");
    }
    bytes = std::move(tableBytes);
    return true;
}

bool LoadBuiltInMap(TMapMgr& map, std::string* error)
{
    // A map that is already made counts as success and is left alone, so opening the map screen
    // again does not rebuild the world.
    if (map.fMapMade) return true;
    map.fFlat = 1;
    std::vector<uint8_t> bytes;
    if (!ReadPoliticalMapTable(bytes, error)) return false;
    if (!MakeMap(map, MapSource::kPoliticalMap, std::string(), bytes, MapSetupDraws(), error)) return false;
    // The map maker takes the tiles over and makes their sea zones; without it the seas stay unnamed zones.
    if (gTurnEngineHooks.fMakeSeaZones && !gTurnEngineHooks.fMakeSeaZones(map))
        return Fail(error, "the sea zones of the built-in map could not be made");
    // What the report finds does not stop the load; the result of this call is not used.
    VerifyMap(map);
    return true;
}

void OpenMapScreen(TMapMgr& map)
{
    // A map that cannot be made stays as it is; the screen shows what there is.
    LoadBuiltInMap(map);
    if (gTurnEngineHooks.fShowScreen)
        gTurnEngineHooks.fShowScreen(kScreenMainMap, gSimMgr ? gSimMgr->GetCurrentPower() : -1);
}

std::string MakeMapReport(const TMapMgr& map)
{
    std::string out = "Map verfication check\n\n";
    std::array<int, kNumProvinces> tilesOf{};
    // An unallocated map is not walked at all, and its report holds just the first and last lines.
    const int tiles = map.IsAllocated() ? kNumTiles : 0;
    for (int n = 0; n < tiles; ++n) {
        const TileRec& t = map.fTiles[size_t(n)];
        // Read as signed, so a byte above 127 shows up as negative: 200 is reported as -56.
        const int terrain = int8_t(t.fTerrain);
        const std::string tile = "Tile " + std::to_string(n);
        if (terrain < 0 || terrain > 7) out += tile + " bad terrain: " + std::to_string(terrain) + " \n";
        if (t.fTerrain == kSeaTerrain) {
            // Owners are stored signed, so a high zone number has to be read back as unsigned:
            // zone 130 is held as -126.
            const int zone = uint8_t(t.fOwner);
            if (zone < kFirstZoneCode) out += tile + " bad seazone ID: " + std::to_string(zone) + " \n";
            if (t.fProvince != -1) out += tile + " has province ID: " + std::to_string(t.fProvince) + " \n";
        } else {
            const bool badCountry = t.fOwner < 0 || t.fOwner > 22;
            const bool badProvince = t.fProvince < 0 || t.fProvince >= kNumProvinces;
            if (badCountry) out += tile + " bad country: " + std::to_string(t.fOwner) + " \n";
            if (badProvince) out += tile + " bad province: " + std::to_string(t.fProvince) + " \n";
            // Counted only when both numbers are in range, which also keeps the index inside the
            // array.
            if (!badCountry && !badProvince) ++tilesOf[size_t(t.fProvince)];
        }
    }
    // The count comes from the tiles themselves, because fTileCount stops at the bound in
    // BuildProvinceRecords and could not show an overfull province.
    for (int p = 0; p < kNumProvinces; ++p)
        if (tilesOf[size_t(p)] > kMaxProvinceTiles)
            out += "Province " + std::to_string(p) +
                   " has too many tiles: " + std::to_string(tilesOf[size_t(p)]) + "\n";
    out += "End of verification check\n";
    return out;
}

// True means that the report was written, whatever problems it lists. To learn whether the map is
// sound, read the text from MakeMapReport.
bool VerifyMap(const TMapMgr& map, const std::string& path)
{
    const std::string report = MakeMapReport(map);
    if (!os::WriteWholeFile(
            path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(report.data()), report.size()))) {
        ReportNilPointer("UMap");
        return false;
    }
    return true;
}
