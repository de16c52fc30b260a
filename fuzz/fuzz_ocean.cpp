// Fuzz target: the ocean's saved form (open-sea zones, port zones, border segments) read from arbitrary
// bytes as a saved game of some version (first byte), over a small map of four seas so the zone links
// are rebuilt. Whatever is accepted writes back and reads again to the same bytes; a refused read leaves
// no zone behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"

namespace {

std::vector<uint8_t> Written(const TOcean& ocean)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    ocean.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadAs(TOcean& ocean, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    ocean.Read(s);
    return !s.Failed();
}

TMapMgr& FourSeas()
{
    static TMapMgr map;
    if (!map.IsAllocated()) {
        map.Reset();
        for (int i = 0; i < kNumTiles; ++i) {
            TileRec& t = map.fTiles[size_t(i)];
            const int column = i % kMapColumns;
            if (column >= 60 && column < 64) {
                t.fTerrain = 0;
                t.fOwner = 0;
                t.fProvince = 0;
                continue;
            }
            t.fTerrain = kSeaTerrain;
            t.fOwner = int8_t(kFirstZoneCode + column / 27);
        }
        // A harbour and a port-zone marker, so the read port zones find their tiles.
        map.fTiles[size_t(30 * kMapColumns + 59)].fZoneMarker = kMarkerHarbour;
        map.fTiles[size_t(20 * kMapColumns + 10)].fZoneMarker = kMarkerPortZone;
    }
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    if (size < 1) return 0;
    gMapMgr = &FourSeas();
    // Versions 35 to 62 are the readable ones; other bytes read the current form.
    const int32_t version = data[0] >= 35 && data[0] <= 62 ? data[0] : -1;
    std::vector<uint8_t> bytes(data + 1, data + size);
    ResetZoneNumbering();
    {
        TOcean ocean;
        gOcean = &ocean;
        if (ReadAs(ocean, bytes, version)) {
            const std::vector<uint8_t> once = Written(ocean);
            ResetZoneNumbering();
            if (!ReadAs(ocean, once, -1) || Written(ocean) != once) std::abort();
            // The rebuilt links are usable: every distance is a step count or the unreachable answer.
            for (TZone* a = gZoneList; a; a = a->fNext)
                for (TZone* b = gZoneList; b; b = b->fNext) {
                    const int16_t d = ZoneDistance(a, b);
                    if (d < 0 || (d > 1000 && d != kZoneUnreachable)) std::abort();
                }
        } else if (gZoneList != nullptr || ocean.GetZoneCount() != 0) {
            std::abort();
        }
        gOcean = nullptr;
    }
    if (gZoneList != nullptr) std::abort();
    gMapMgr = nullptr;
    return 0;
}
