// Fuzz target: the head of a file in Save/ as the load screen reads it, from arbitrary bytes. A slot
// offered for loading is one of this game's saved games of a readable version, and its title and country
// name keep within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "oslayer/MessageBox.h"
#include "screens/shell/SlotFiles.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    const SlotHead head = ParseSlotHead(std::span<const uint8_t>(data, size));
    if (head.fState == SlotState::kMissing) std::abort(); // bytes are read from a file that is there
    if (head.fState == SlotState::kUsable) {
        if (size < size_t(kSavedGameHeaderSize) || head.fHeader.fTag != kSavedGameTag) std::abort();
        if (head.fHeader.fVersion < kOldestReadableVersion || head.fHeader.fVersion > kSavedGameVersion)
            std::abort();
    }
    if (head.Title().size() > size_t(kSaveTitleSize - 1)) std::abort();
    if (head.CountryName().size() > size_t(kHeaderNameSize)) std::abort();
    if (head.Title().find('\0') != std::string::npos || head.CountryName().find('\0') != std::string::npos)
        std::abort();
    return 0;
}
