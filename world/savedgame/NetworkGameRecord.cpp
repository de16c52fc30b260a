// The multiplayer manager's record of a saved network game.
#include "world/savedgame/NetworkGameRecord.h"

#include "platform/McAppStream.h"

// Stores and restores the network session's record as a flat run of fields with no tags or counts,
// so Write and Read must keep the same order and widths.
NetworkGameRecord (*gMakeNetworkGameRecord)() = nullptr;
void (*gRestoreNetworkGame)(const NetworkGameRecord& record) = nullptr;
bool gSingleGameTakesNetworkSaves = true;
bool gNetworkSaveRefused = false;

void NetworkGameRecord::Write(TStream& s) const
{
    for (int slot = 0; slot < kNetworkRecordSlots; ++slot) {
        s.WriteLong(int32_t(fPlayerIds[size_t(slot)]));
        // Cut to 32 bytes because Read takes a longer name as damage: a 40-byte name is saved as
        // its first 32.
        s.WriteString(fSlotNames[size_t(slot)].substr(0, size_t(kNetworkRecordNameLength)));
        s.WriteString(fSlotDisplayNames[size_t(slot)].substr(0, size_t(kNetworkRecordNameLength)));
    }
    s.WriteString(fPlayerName.substr(0, size_t(kNetworkRecordNameLength)));
    s.WriteString(fGameName.substr(0, size_t(kNetworkRecordNameLength)));
    s.WriteLong(int32_t(fGameId));
    s.WriteChar(int8_t(fSpareByte));
    for (const uint32_t secret : fSeatSecrets) s.WriteLong(int32_t(secret));
}

bool NetworkGameRecord::Read(TStream& s, int32_t version)
{
    for (int slot = 0; slot < kNetworkRecordSlots; ++slot) {
        fPlayerIds[size_t(slot)] = uint32_t(s.ReadLong());
        s.ReadBoundedString(fSlotNames[size_t(slot)], kNetworkRecordNameLength);
        s.ReadBoundedString(fSlotDisplayNames[size_t(slot)], kNetworkRecordNameLength);
    }
    s.ReadBoundedString(fPlayerName, kNetworkRecordNameLength);
    s.ReadBoundedString(fGameName, kNetworkRecordNameLength);
    fGameId = uint32_t(s.ReadLong());
    fSpareByte = s.ReadChar();
    // Cleared first so that a reused record keeps no old secrets: a version 73 file has this
    // record but ends it at the spare byte.
    fSeatSecrets.fill(0);
    if (version >= kVersionSeatSecrets)
        for (uint32_t& secret : fSeatSecrets) secret = uint32_t(s.ReadLong());
    // Checked once, at the end; on false the fields may be partly overwritten.
    return !s.Failed();
}
