// The senders of the typed messages: each fills a fresh message, stamps it, sets its destination from a
// destination code and hands it to the transport, with the local copy where its type asks for one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/NetMsg.h"

class TObject;
class TStream;

// What the builders need of the multiplayer manager: its phase code, the player id of each slot (-1 the
// host, -2 gone, nullopt none) and the seat this machine's messages are stamped with. The multiplayer manager
// installs them.
struct NetBuilderHooks {
    std::function<int16_t()> fPhaseCode;
    std::function<std::optional<int64_t>(int slot)> fSlotPlayerId;
    // The sender's seat: the great power played here or, while the players gather, the seat its player holds
    // (the power at the controls may be one left from an earlier game); -1 none.
    std::function<int()> fSenderSlot;
};
NetBuilderHooks& NetBuilderContext();

// The header's to for a destination code (NetMsgHeaderRec::SetTarget): -3 and -2 every other machine,
// -1 the host, 0-6 the player of that slot. Nullopt for a slot that holds no player.
std::optional<uint32_t> NetTargetFor(int32_t code);

// A fresh message of a type: header, stamp and, for the phase-stamped types, the phase code.
NetMessage MakeNetMessage(uint32_t type);

// Hands the message to the transport (to from the code); false when nothing could be sent.
bool SendNetMessage(NetMessage& message, int32_t code, bool alsoLocal);

bool SendProceed();
// A client's report that its power has finished the phase being synchronised, naming the phase and the turn.
bool SendPhaseDone(int power);
bool SendProvinceOwner(int province, int owner);
bool SendNewsItem(int power, const uint8_t* record36);
bool SendNewsEvent(int kind, int a, int b);
bool SendNewsEvent15(int a, int b, int c);
bool SendNewsEvent17(int a, int b);
bool SendPowerNotice(int power, int seller, int quantity, int price, int commodity);
bool SendTradeDeal(bool toHost, int first, int second, int third, int fourth, int fifth, bool sixth);
bool SendGameControl(uint32_t kind, int32_t value, int32_t code);
bool SendClaimSlot(int slot, const std::string& typedName, const std::string& confirmedName);
bool SendText(const std::string& text, uint8_t recipients, int senderSlot);
bool SendTileRecord(int tile);
bool SendProvinceRecord(int province);
// On the host after the capitals are founded: every country's capital tile, the name of its capital's
// province, its name and the number of its port zone (kMsgCountryTable), to every other machine.
bool SendCountryTable();
// On the host after the capitals are founded: for every country the tile records of its capital and of the
// capital's neighbours, and the record of the capital's province, to every other machine.
void SendCapitalRecords();
// On the host: a country's surrender (its two arguments), to every other machine.
bool SendCountryEvent(int country, int a, int b);
// On the host: the diplomacy manager's council tables (the per-province thresholds, votes and figures, the
// last vote's candidates and counts, the winner and the council's turn), to every other machine.
bool SendDiplomacyTables();
// On the host: the world market as the trade round opens it, to every other machine.
bool SendTradeManagerState();
// A stream message (46-50): the header and the content, written once to learn the size and once more.
NetMessage MakeStreamMessage(uint32_t type, int32_t code, const std::function<void(TStream&)>& content);
bool SendStreamMessage(uint32_t type, int32_t code, const std::function<void(TStream&)>& content);
bool SendTaggedEvent(uint32_t tag, const TObject& object, int32_t code);
