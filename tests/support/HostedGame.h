// A running network game as its host holds it, for the tests of what the host takes from the joining
// machines: the host's seat and the players' ids, and a joining machine's city or country state as it sends
// it.
#pragma once

#include <array>
#include <cstdint>

#include "net/NetBuilders.h"
#include "net/NetPowerState.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/turn/TSimMgr.h"

namespace gametest {

// This machine hosts the running game at turn 3 and plays power 0; the seats are the players' ids (the host's
// own first). A proceed posts a step that does nothing.
inline void BeNetworkHost(const std::array<uint32_t, kNumSlots>& players)
{
    gSimMgr->fPhase = kPhMapEdit;
    gSimMgr->fTurn = 3;
    gSimMgr->fNetworkRole = kRoleHost;
    gSimMgr->fCurrentPower = 0;
    gDirectPlay.fOwnPlayerId = players[0];
    gDirectPlay.fHostPlayerId = players[0];
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds = players;
    mp.fSessionState = kSessionGoing;
    gGreatPowers[0]->fHuman = 1;
}

// A power's city state (send SendCityState) or country state (SendCountryState) as the machine `from` sends
// it in the wait of `phase`: every field as this machine holds the power.
inline NetMessage StateFromMachine(bool (*send)(int, int32_t), int power, uint32_t from, int32_t phase)
{
    gNetLoopback.clear();
    send(power, kDestAllAndLocal);
    NetMessage m(gNetLoopback.back());
    gNetLoopback.clear();
    m.Stamp(power);
    m.SetFrom(from);
    m.StampPhase(int16_t(phase));
    return m;
}

} // namespace gametest
