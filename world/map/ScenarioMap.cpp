// The scenario map file: reading and checking it, writing it, and loading it into the map.
#include "world/map/ScenarioMap.h"

#include <algorithm>
#include <cstring>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCommodity.h"

namespace {

// Turns a scenario's map file into tile and province records, and records back into file bytes.
// Both directions use the packed layouts of the map code, which are low byte first, and swap bytes
// in place to meet the file's high-byte-first numbers. Parsing checks every record in vectors of
// its own and hands them over only at the end. Loading chains path, bytes and parsed records, and
// resets the map only when all of that has succeeded.
constexpr int kTileProvinceAt = 20;
constexpr int kTileZonePresenceAt = 26;
constexpr int kTileFlagsAt = 28;
constexpr int kTileCiviliansAt = 32;

constexpr int kProvinceUnitsAt = 152;
constexpr int kProvinceValueAt = 156;
// The 16-bit runs of a province record: {offset, count}.
constexpr int kProvinceShortRuns[][2] = {
    {4, 1},  {6, 1},  {10, kMaxProvinceNeighbours}, {34, kMaxProvinceNeighbours},
    {62, 1}, {64, 1}, {66, kMaxProvinceTiles},      {130, 10},
};

void Swap16(uint8_t* p)
{
    std::swap(p[0], p[1]);
}

bool Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

// The highest terrain ComputeTerrainClass has a case for.
constexpr int kMaxTerrain = 7;

bool IsResourceOrNone(int8_t r)
{
    return r == -1 || (r >= 0 && r < kNumCommodities);
}

std::string TileText(int tile)
{
    return "the scenario map's tile " + std::to_string(tile);
}

std::string ProvinceText(int province)
{
    return "the scenario map's province " + std::to_string(province);
}

} // namespace

// Works in place on whole records; a tail shorter than 36 bytes is left as it is. A second call
// restores the swapped fields, but not the four bytes set to zero.
void ByteSwapTiles(std::span<uint8_t> tiles)
{
    for (size_t at = 0; at + kScenarioTileRecSize <= tiles.size(); at += kScenarioTileRecSize) {
        uint8_t* r = tiles.data() + at;
        Swap16(r + kTileProvinceAt);
        Swap16(r + kTileZonePresenceAt);
        Swap16(r + kTileFlagsAt);
        std::memset(r + kTileCiviliansAt, 0, 4);
    }
}

void ByteSwapProvinces(std::span<uint8_t> provinces)
{
    for (size_t at = 0; at + kProvinceBlockSize <= provinces.size(); at += kProvinceBlockSize) {
        uint8_t* r = provinces.data() + at;
        // Offsets are in bytes and counts in 16-bit fields: {10, 12} covers bytes 10-33 and {34,
        // 12} bytes 34-57. The single bytes between the runs, such as the tile count at 58, have
        // no order to turn.
        for (const auto& run : kProvinceShortRuns)
            for (int i = 0; i < run[1]; ++i) Swap16(r + run[0] + 2 * i);
        // The value is one 32-bit number, so all four bytes turn round together; two 16-bit swaps
        // would leave its halves in the wrong order.
        std::reverse(r + kProvinceValueAt, r + kProvinceValueAt + 4);
        std::memset(r + kProvinceUnitsAt, 0, 4);
    }
}

bool ParseScenarioMap(std::span<const uint8_t> bytes, std::vector<TileRec>& tiles,
                      std::vector<ProvinceRec>& provinces, std::string* error)
{
    // This one test keeps the fixed offsets of both loops below inside the file.
    if (bytes.size() < size_t(kScenarioMapSize))
        return Fail(error, "the scenario map holds " + std::to_string(bytes.size()) + " bytes, not " +
                               std::to_string(kScenarioMapSize));
    // Each tile record is swapped in a copy of its own, not the whole block at once.
    std::vector<TileRec> readTiles;
    readTiles.reserve(kNumTiles);
    for (int i = 0; i < kNumTiles; ++i) {
        uint8_t record[kScenarioTileRecSize];
        std::memcpy(record, bytes.data() + size_t(i) * kScenarioTileRecSize, kScenarioTileRecSize);
        ByteSwapTiles(record);
        TileRec t = UnpackTile(record);
        // A tile of no province, -1, passes.
        if (!IsTileSound(t))
            return Fail(error,
                        TileText(i) + " names province " + std::to_string(t.fProvince) + ", outside 0-383");
        if (t.fTerrain > kMaxTerrain)
            return Fail(error, TileText(i) + " has terrain " + std::to_string(t.fTerrain) + ", outside 0-7");
        if (!IsResourceOrNone(t.fResource[0]) || !IsResourceOrNone(t.fResource[1]))
            return Fail(error, TileText(i) + " holds a resource that is no commodity");
        readTiles.push_back(t);
    }
    std::vector<ProvinceRec> readProvinces;
    readProvinces.reserve(kNumProvinces);
    // The province entries follow the last tile directly: 164 bytes of record, 2 bytes skipped,
    // then 32 bytes of name.
    const uint8_t* entry = bytes.data() + kScenarioTilesSize;
    for (int p = 0; p < kNumProvinces; ++p, entry += kScenarioProvinceEntrySize) {
        uint8_t block[kProvinceBlockSize];
        std::memcpy(block, entry, kProvinceBlockSize);
        ByteSwapProvinces(block);
        ProvinceRec r = UnpackProvinceBlock(block);
        // IsProvinceSound refuses bad counts too; testing them here first gives a reason that
        // states the count.
        if (r.fNeighbourCount < 0 || r.fNeighbourCount > kMaxProvinceNeighbours)
            return Fail(error, ProvinceText(p) + " counts " + std::to_string(r.fNeighbourCount) +
                                   " neighbours, outside 0-12");
        if (r.fTileCount < 0 || r.fTileCount > kMaxProvinceTiles)
            return Fail(error,
                        ProvinceText(p) + " counts " + std::to_string(r.fTileCount) + " tiles, outside 0-32");
        if (!IsProvinceSound(r))
            return Fail(error, ProvinceText(p) + " names a tile outside 0-6479 or a province outside 0-383");
        if (r.fOwner < -1 || r.fOwner >= kNumCountries)
            return Fail(error, ProvinceText(p) + " has owner " + std::to_string(r.fOwner) + ", no country");
        // The name is read from the file bytes, as the block copied above ends before it. The
        // length is capped at 31, so a name without a NUL cannot run on into the next entry.
        const char* name = reinterpret_cast<const char*>(entry + kProvinceBlockSize + 2);
        r.fName.assign(name, strnlen(name, kScenarioProvinceNameSize - 1));
        readProvinces.push_back(std::move(r));
    }
    // Reached only when every record has passed, so a refused file leaves the caller's vectors as
    // they were.
    tiles = std::move(readTiles);
    provinces = std::move(readProvinces);
    return true;
}

std::vector<uint8_t> MakeScenarioMapBytes(const TMapMgr& map)
{
    // The zero fill supplies the 2 bytes before each name and the NUL after it, and gives a map
    // that is not allocated a file of full size.
    std::vector<uint8_t> out(kScenarioMapSize, 0);
    if (!map.IsAllocated()) return out;
    for (int i = 0; i < kNumTiles; ++i)
        PackTile(map.fTiles[size_t(i)], out.data() + size_t(i) * kScenarioTileRecSize);
    ByteSwapTiles(std::span(out.data(), size_t(kScenarioTilesSize)));
    uint8_t* entry = out.data() + kScenarioTilesSize;
    for (int p = 0; p < kNumProvinces; ++p, entry += kScenarioProvinceEntrySize) {
        const ProvinceRec& r = map.fProvinces[size_t(p)];
        PackProvinceBlock(r, entry);
        ByteSwapProvinces(std::span(entry, size_t(kProvinceBlockSize)));
        const size_t length = std::min(r.fName.size(), size_t(kScenarioProvinceNameSize - 1));
        std::memcpy(entry + kProvinceBlockSize + 2, r.fName.data(), length);
    }
    return out;
}

bool ReadScenarioFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error)
{
    // Emptied first, so the caller never finds old bytes after a failure.
    bytes.clear();
    if (gAssetMgr) {
        if (!os::FileExists(path)) {
            // The table module may hold it even where the folder does not.
            std::unique_ptr<TDataTable> table = gAssetMgr->OpenDataTable(path);
            if (!table || !table->fInMemory) return Fail(error, "there is no file " + path);
            if (int64_t(table->fMemory.size()) > kMaxScenarioFileSize)
                return Fail(error, path + " is too large");
            bytes = std::move(table->fMemory);
            return true;
        }
    }
    // With an asset manager the file is already known to exist here; this test serves the case
    // without one.
    if (!os::FileExists(path)) return Fail(error, "there is no file " + path);
    std::string why;
    std::vector<uint8_t> read;
    // Read into a local, so a failed read leaves nothing half filled in the caller's vector.
    if (!os::ReadWholeFile(path, read, &why, kMaxScenarioFileSize))
        return Fail(error, path + " could not be read: " + why);
    bytes = std::move(read);
    return true;
}

bool LoadScenarioMap(TMapMgr& map, int scenario, std::string* error)
{
    std::string path;
    TAssetMgr::BuildScenarioPath(path, scenario, 1);
    std::vector<uint8_t> bytes;
    if (!ReadScenarioFile(path, bytes, error)) return false;
    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    std::string why;
    if (!ParseScenarioMap(bytes, tiles, provinces, &why)) return Fail(error, path + ": " + why);
    // Reset must come before the moves, because it fills the tiles and provinces with empty
    // records. It also empties the unit lists, the high bytes of the service numbers and the
    // development markers, none of which the file supplies.
    map.Reset();
    map.fTiles = std::move(tiles);
    map.fProvinces = std::move(provinces);
    for (int row = 0; row < kMapRows; ++row) {
        TileRec& t = map.fTiles[size_t(MakeTileIndex(0, row))];
        if (t.fTerrain != kSeaTerrain) continue;
        t.fCoastSides = 0;
        t.fReliefMask = 0;
        t.fArtVariant = 0;
    }
    // Reset put the counter at 1, but the loaded tiles can already carry service numbers, so it is
    // worked out again once they are in place.
    map.fNextServiceNumber = map.NextServiceNumberInUse();
    return true;
}
