// The stream messages (types 46-50): navies, military units, civilian units, tagged events and the trade
// market written with the objects' own Write, and read back with bounds over exactly the bytes that
// arrived. A message that reads short, leaves bytes over, or carries a bad value is refused whole and
// changes nothing: units, civilians, the army's reports, the market and a town are read into objects of
// their own and checked before they replace the game's; the navy is put back from a copy.
#pragma once

#include "net/NetMsg.h"

class TStream;
class TTurnStartEvent;

// The content of kMsgUnitsStream: marker 'a' + country, the count of its units and each unit, then '.'.
void WriteUnitsStream(TStream& s, int country);
// The content of kMsgCiviliansStream: for each great power 0-6, its civilians when it exists and the
// argument is -1 or that power, else a count of 0.
void WriteCiviliansStream(TStream& s, int power);

// A turn-start event for the machine of a great power (kMsgTaggedEvent 'star'): its kind and, for a land
// sale, the tile and the buying country.
bool SendTurnStartEvent(const TTurnStartEvent& event, int power);

// Every great power's goods traded this round as the host holds them after the raids on the shipping
// (kMsgTaggedEvent 'trad': for each power 0-6 a byte, 1 when it exists, then its 23 quantities). The
// raids run on the host alone; every machine then moves these goods into stock.
NetMessage MakeTradedGoodsMessage(int32_t code);
bool SendTradedGoods(int32_t code);

// Applies one stream message. Filter: the sender's own great power on the host (a client's stream may
// only carry its own country's objects), -1 on a client. Types 49 and 50 come only from the host. False
// when the message was refused.
bool ReadStreamMessage(const NetMessage& message, int filter, bool fromHost);
