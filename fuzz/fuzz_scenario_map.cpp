// Fuzz target: the scenario map reader. A map file is 309,312 bytes, too large to mutate blindly, so the
// input edits a sound map made once (all sea, every province empty, one province of three land tiles):
// its first four bytes choose a position, the next byte a mode, and the rest are written over the map from
// that position (mode bit 0 set: the file ends after them). An input that begins "SMAP" is taken as a
// whole file. Whatever the reader accepts is written back and read again to the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "oslayer/Bytes.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"

namespace {

std::vector<uint8_t> MakeBase()
{
    TMapMgr map;
    map.Reset();
    for (int i = 0; i < kNumTiles; ++i) {
        TileRec& t = map.fTiles[size_t(i)];
        t.fTerrain = kSeaTerrain;
        t.fOwner = t.fFirstOwner = 23;
    }
    ProvinceRec& p = map.fProvinces[0];
    p.fOwner = p.fFirstOwner = 0;
    p.fTileCount = 3;
    for (int k = 0; k < 3; ++k) {
        const int tile = MakeTileIndex(10 + k, 10);
        p.fTiles[size_t(k)] = int16_t(tile);
        TileRec& t = map.fTiles[size_t(tile)];
        t.fTerrain = 0;
        t.fOwner = t.fFirstOwner = 0;
        t.fProvince = 0;
        t.fResource[0] = 17;
    }
    p.fCapitalTile = p.fTiles[0];
    p.fName = "Fuzzland";
    return MakeScenarioMapBytes(map);
}

const std::vector<uint8_t>& Base()
{
    static const std::vector<uint8_t> base = MakeBase();
    return base;
}

// What every input reuses: the block of the file it makes, and the map it writes back from (Reset once; the
// writer reads only its tiles and provinces, which each input sets).
struct TKept {
    std::vector<uint8_t> fFile;
    TMapMgr fMap;
    TKept() { fMap.Reset(); }
};

TKept& Kept()
{
    static TKept* kept = new TKept; // lives for the whole run
    return *kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TKept& kept = Kept();
    std::vector<uint8_t>& file = kept.fFile;
    if (size >= 4 && std::memcmp(data, "SMAP", 4) == 0) {
        file.assign(data + 4, data + size);
    } else if (size >= 5) {
        file.assign(Base().begin(), Base().end());
        const size_t at = os::LoadU32BE(data) % (file.size() + 1);
        const size_t count = std::min(size - 5, file.size() - at);
        std::memcpy(file.data() + at, data + 5, count);
        if (data[4] & 1) file.resize(at + count);
    } else {
        file.assign(data, data + size);
    }
    std::vector<TileRec> tiles;
    std::vector<ProvinceRec> provinces;
    std::string error;
    if (!ParseScenarioMap(file, tiles, provinces, &error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (tiles.size() != size_t(kNumTiles) || provinces.size() != size_t(kNumProvinces)) std::abort();
    TMapMgr& map = kept.fMap;
    map.fTiles = tiles;
    map.fProvinces = provinces;
    const std::vector<uint8_t> written = MakeScenarioMapBytes(map);
    std::vector<TileRec> tilesAgain;
    std::vector<ProvinceRec> provincesAgain;
    if (!ParseScenarioMap(written, tilesAgain, provincesAgain, &error)) std::abort();
    if (tilesAgain != tiles || provincesAgain != provinces) std::abort();
    return 0;
}
