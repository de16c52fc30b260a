// A great power's treasury, industry and trade state between the machines of a network game: the city state
// (kMsgCityState: ships, stocks, trade bids and the policy banks) and the country state (kMsgCountryState:
// the industry's figures, stocks, buildings, orders, population and labour); the host also sends each
// power's great-power record (kMsgGreatPowerRecord) to everybody at the end of a turn. The machine that decides a
// power sends them; every other machine takes them, never about its own power.
#pragma once

#include <cstdint>

#include "net/NetMsg.h"

// Sends the great-power record of g (treasury, trade tables, money lenders' terms) to the destination code.
bool SendGreatPowerRecord(int power, int32_t code);
// Sends the city state of great power g to the destination code (local copy with -3).
bool SendCityState(int power, int32_t code);
// Sends the country state of great power g to the destination code (local copy with -3).
bool SendCountryState(int power, int32_t code);

// Apply a received message; nothing happens for the local power or a power that does not exist.
void ApplyGreatPowerRecord(const NetMessage& m, int localPower);
void ApplyCityState(const NetMessage& m, int localPower);
void ApplyCountryState(const NetMessage& m, int localPower);
