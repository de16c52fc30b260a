// Fuzz target: a great power's national industry read from arbitrary bytes as a saved game of the
// version the first byte picks; whatever is accepted writes back and reads again to the same bytes,
// and plays a production turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "world/industry/UCity.h"
#include "world/savedgame/ReadVersion.h"

namespace {

std::vector<uint8_t> Written(const TCity& city)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1024);
    city.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadInto(TCity& city, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    city.Read(s);
    return !s.Failed();
}

TCity* Make()
{
    auto* city = new TCity;
    city->Init(nullptr);   // no owner: the industry alone
    return city;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    if (size < 1) return 0;
    const int32_t version = (data[0] & 1) ? 18 : kSavedGameVersion;
    std::vector<uint8_t> bytes(data + 1, data + size);

    TCity* city = Make();
    if (ReadInto(*city, bytes, version)) {
        const std::vector<uint8_t> once = Written(*city);
        TCity* again = Make();
        if (!ReadInto(*again, once, kSavedGameVersion)) std::abort();
        // Records read into a list are added to those there, so compare a fresh copy's bytes.
        if (Written(*again) != once) std::abort();
        again->RunProductionTurn();
        again->DeliverUnitsAndShips();
        TObject::Free(again);
    }
    TObject::Free(city);
    return 0;
}
