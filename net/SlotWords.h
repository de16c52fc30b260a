// The words a player slot's status takes, shared by the multiplayer manager and the network screens.
#pragma once

#include <cstdint>

#include "oslayer/Bytes.h"

constexpr uint32_t kSlotBusy = os::MakeFourCC("busy");
constexpr uint32_t kSlotReady = os::MakeFourCC("redy");
constexpr uint32_t kSlotDead = os::MakeFourCC("dead");
constexpr uint32_t kSlotAwol = os::MakeFourCC("awol");
constexpr uint32_t kSlotUnassigned = os::MakeFourCC("unas");
constexpr uint32_t kSlotDeca = os::MakeFourCC("deca");

// Why the host hands a seat's power to the computer, told to every machine with 'aced' above the power
// (value = power | reason << 8): the player's own machine says why its part in the game ends.
enum HandOverReason : int32_t {
    kHandedOverByHost = 0,    // the host's player chose to, or the player's machine left the session
    kHandedOverSilent = 1,    // its machine gave no sign of life for as long as the host waits
    kHandedOverQuestion = 2,  // a question put to its player went unanswered as long
    kHandedOverOutOfStep = 3, // its machine reported a phase or turn that was not the one being waited for
    // Told to the player's machine alone, when it comes back (it lost its link and joined again) to a seat the
    // host handed to the computer meanwhile: it is not given back.
    kHandedOverWhileAway = 4,
};
constexpr int32_t kLastHandOverReason = kHandedOverWhileAway;
