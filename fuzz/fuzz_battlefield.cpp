// Fuzz target: a battlefield file of the land battles read from arbitrary bytes. A file is taken whole
// (450 bytes, every terrain byte 0-4) or refused with a reason and open ground; a taken one lays on a
// field of any width with or without a fort, and every hex then holds a terrain the battle knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "military/UArmyBattle.h"
#include "oslayer/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes();
    BattlefieldTerrain terrain{};
    std::string error;
    const bool taken = ParseBattlefieldFile(std::span<const uint8_t>(data, size), terrain, error);
    if (taken != (size == size_t(kBattlefieldFileSize) && error.empty())) std::abort();
    for (int8_t t : terrain)
        if (t < 0 || t > kTacImpassable || (!taken && t != 0)) std::abort();
    if (!taken) return 0;
    // The field: its width and fort level from the file's first bytes.
    TArmyBattle battle;
    battle.fFieldWidth = kTacMinFieldWidth + data[29] % (kTacMaxFieldWidth - kTacMinFieldWidth + 1);
    const int fortLevel = data[59] % 5;
    battle.LayTerrain(terrain, fortLevel);
    for (int h = 0; h < battle.fHexCount; ++h) {
        const BattleHexRec& rec = battle.fHexes[size_t(h)];
        if (rec.fTerrain < 0 || rec.fTerrain > kTacImpassable || rec.fUnit) std::abort();
        const int column = h % kTacLandRowLength;
        if (column >= battle.fFieldWidth && rec.fTerrain != 0) std::abort();
        if (fortLevel >= 2 && column > battle.fFieldWidth - 6 && column < battle.fFieldWidth &&
            rec.fTerrain != 0)
            std::abort();
    }
    return 0;
}
