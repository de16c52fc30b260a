// Fuzz target: a country or great power record read from arbitrary bytes as a saved game of some
// version; whatever is accepted writes back and reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

namespace {

struct World {
    TSimMgr fSim;
    TMapMgr fMap;
    TDiplomacyMgr fDiplomacy;
    TTechMgr fTech;
    World()
    {
        gSimMgr = &fSim;
        gMapMgr = &fMap;
        gDiplomacyMgr = &fDiplomacy;
        gTechMgr = &fTech;
        fMap.Reset();
    }
};

std::vector<uint8_t> Written(const TCountry& country)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1024);
    country.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadInto(TCountry& country, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    country.Read(s);
    return !s.Failed();
}

TCountry* Make(bool greatPower)
{
    if (!greatPower) {
        auto* c = new TCountry;
        c->Init(9);
        return c;
    }
    auto* p = new TGreatPower;
    p->Init(2, 1);
    return p;
}

} // namespace

// First byte: bit 0 chooses a great power, the rest a version near the gates; then the record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    static World world;
    if (size < 1) return 0;
    const bool greatPower = (data[0] & 1) != 0;
    const int32_t version = 30 + (data[0] >> 1) % 36;
    std::vector<uint8_t> bytes(data + 1, data + size);
    TCountry* country = Make(greatPower);
    if (ReadInto(*country, bytes, version) && IsReadableVersion(version)) {
        const std::vector<uint8_t> again = Written(*country);
        TCountry* copy = Make(greatPower);
        if (!ReadInto(*copy, again, -1) || Written(*copy) != again) std::abort();
        copy->Free();
    }
    country->Free();
    for (auto& head : world.fMap.fProvinceUnits) head = nullptr;   // freed units left their chains
    return 0;
}
