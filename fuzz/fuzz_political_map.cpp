// Fuzz target: the political map table and the map set-up over it. An input of 6480 bytes or more is the
// table itself (its first 6480 bytes); a shorter one edits an all-sea table: its first two bytes choose a
// tile, the third whether the map is flat, and the rest are written over the table from that tile on.
// Whatever the set-up accepts holds only countries and sea zones, with provinces in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/SeededRandom.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"

namespace {

constexpr uint8_t kFirstSeaCode = 23;

TMapMgr& Map()
{
    static TMapMgr* map = [] {
        auto* m = new TMapMgr; // lives for the whole run
        m->InitNew();
        return m;
    }();
    return *map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    std::vector<uint8_t> table(kPoliticalMapSize, kFirstSeaCode);
    bool flat = false;
    if (size >= size_t(kPoliticalMapSize)) {
        table.assign(data, data + kPoliticalMapSize);
    } else if (size >= 3) {
        const size_t at = (size_t(data[0]) | size_t(data[1]) << 8) % size_t(kPoliticalMapSize);
        flat = (data[2] & 1) != 0;
        for (size_t i = 3; i < size && at + i - 3 < table.size(); ++i) table[at + i - 3] = data[i];
    }
    TMapMgr& map = Map();
    map.fFlat = flat ? 1 : 0;
    SeededRandom draws(1815);
    std::string error;
    const bool made = MakeMap(map, MapSource::kPoliticalMap, "", table, draws, &error);
    bool outOfRange = false;
    for (uint8_t b : table) outOfRange = outOfRange || b > kLastPoliticalCode;
    if (made == outOfRange) std::abort(); // refused exactly when a byte is out of range
    if (!made) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (int i = 0; i < kNumTiles; ++i) {
        const TileRec& t = map.fTiles[size_t(i)];
        if (t.fOwner < 0) std::abort();
        if (t.fTerrain == kSeaTerrain) {
            if (t.fOwner < kFirstSeaCode || t.fProvince != -1) std::abort();
        } else if (t.fOwner >= kFirstSeaCode || t.fProvince < 0 || t.fProvince >= kNumProvinces) {
            std::abort();
        }
    }
    for (const ProvinceRec& p : map.fProvinces)
        if (p.fTileCount < 0 || p.fTileCount > kMaxProvinceTiles) std::abort();
    return 0;
}
