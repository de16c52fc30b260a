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
