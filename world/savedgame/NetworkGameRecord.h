// The multiplayer manager's record inside a saved network game: who held each of the seven slots, their
// names, the local player's name, the game's name and identifier, and the seats' secrets (the host's file
// holds every seat's, a player's own copy only its own seat's). The simulation manager's record carries
// it right after the network role, only when the writer's role was not single play.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/savedgame/ReadVersion.h"

class TStream;

constexpr int kNetworkRecordSlots = 7;
constexpr int32_t kNetworkRecordNameLength = 32; // longer names make the record damaged

struct NetworkGameRecord {
    std::array<uint32_t, kNetworkRecordSlots> fPlayerIds{}; // 0 nobody; any other value a player
    std::array<std::string, kNetworkRecordSlots> fSlotNames;
    std::array<std::string, kNetworkRecordSlots> fSlotDisplayNames;
    std::string fPlayerName;
    std::string fGameName; // kept in the file; the running session keeps its own name
    uint32_t fGameId = 0;
    uint8_t fSpareByte = 0;
    // The secret the host gave each seat's player; only its holder can take the seat back. 0 none.
    std::array<uint32_t, kNetworkRecordSlots> fSeatSecrets{};

    void Write(TStream& s) const;
    // False, with the stream failed, for a record cut short or holding a name that is too long. A file
    // older than the seats' secrets holds none.
    bool Read(TStream& s, int32_t version = kSavedGameVersion);
};

// Installed by the multiplayer manager: the record of the running session, for a network game's save.
extern NetworkGameRecord (*gMakeNetworkGameRecord)();
// Installed by the multiplayer manager: after a saved network game was read whole and taken into use, its
// record re-attaches this machine to the session (never for a refused or damaged file).
extern void (*gRestoreNetworkGame)(const NetworkGameRecord& record);
// Whether a machine that plays alone takes a saved network game as its own. Its powers are the network's
// stand-ins, which do their work on other machines: a game in a window would not play whole, and refuses such a
// file (LoadResult::kRefusedNetwork); the tools that only read a file take it. True unless the window clears it.
extern bool gSingleGameTakesNetworkSaves;
// Set by the reader when it refused a network save for that reason.
extern bool gNetworkSaveRefused;
