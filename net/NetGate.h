// The gate in front of the message dispatcher. A received message passes only when its length fits what
// arrived and its type, its type may come from the sender's role (host-only types from the host, the
// client-to-host types only on the host and from a client), every slot or power field of a client's
// message names the sender's own slot as the transport knows it, and every value that later indexes a
// table or is stored lies in range. An honest peer's messages all pass.
#pragma once

#include <cstdint>

#include "net/NetMsg.h"

// Who sent a message, as this machine knows it from the transport (never from the message's stamp).
struct NetSenderView {
    int32_t role = 0;          // this machine: 1 host, 2 client
    bool senderIsHost = false; // the sender is the session's host (this machine's own copies on the host)
    int32_t senderSlot = -1;   // the slot whose player id is the sender's, -1 none
};

enum class NetGateVerdict {
    kAccept,
    kBadLength,  // the length does not fit what arrived or the type
    kWrongRole,  // a type this sender may not send to this machine
    kWrongSlot,  // a slot or power field that is not the sender's own
    kBadValue,   // a value outside the tables it indexes or the values it may hold
};

NetGateVerdict CheckIncomingMessage(const NetMessage& message, const NetSenderView& sender);

// What a machine that holds no seat may send the host: the game's information asked for, a seat claimed, a
// restored seat asked for back and the host's question about it answered ('repo', 'resp'), its slot record
// asked for and a text of no power. Everything else names a seat it does not hold.
bool SeatlessMaySend(const NetMessage& message);

// Values the gate and the dispatcher share.
bool IsTradePolicyValue(int value); // 100 none, 95, 90, 75, 50, 25, 0 and 300 embargo
bool IsSlotStatusWord(uint32_t word, bool allowUnchanged);
