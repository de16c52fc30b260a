// Fuzz target: the diplomacy manager's saved form read from arbitrary bytes as a saved game of some
// version (first byte), and its network copy applied from the same bytes. Whatever is accepted
// writes back and reads again to the same bytes; a refused read leaves the tables as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/savedgame/ReadVersion.h"

namespace {

std::vector<uint8_t> Written(const TDiplomacyMgr& manager)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 8192);
    manager.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

bool ReadInto(TDiplomacyMgr& manager, std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream s;
    s.Init(&bytes, 1);
    TReadVersionScope scope(version);
    manager.Read(s);
    return !s.Failed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    if (size < 1) return 0;
    const int32_t version = 30 + data[0] % 36;   // some refused, most readable
    const std::vector<uint8_t> bytes(data + 1, data + size);

    TDiplomacyMgr manager;
    const std::vector<uint8_t> before = Written(manager);
    if (ReadInto(manager, bytes, version)) {
        const std::vector<uint8_t> once = Written(manager);
        TDiplomacyMgr again;
        if (!ReadInto(again, once, kSavedGameVersion) || Written(again) != once) std::abort();
    } else if (Written(manager) != before) {
        std::abort();
    }

    TDiplomacyMgr client;
    const std::vector<uint8_t> tables = Written(client);
    if (!client.ApplySyncMessage(bytes) && Written(client) != tables) std::abort();
    return 0;
}
