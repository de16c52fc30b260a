// The game's time base in ticks of 16 ms, the busy wait and the system beep.
#pragma once

#include <cstdint>

// The millisecond clock divided by 16. Wraps to 0 after 2^28 ticks (about 49.7 days), with the clock.
uint32_t TickCount();

// Waits `ticks` ticks without handling any message. `finalTicks` (may be null) receives the start plus
// `ticks` (negative counts too), in the 28-bit range of TickCount. 0 or less returns at once.
void Delay(int32_t ticks, uint32_t* finalTicks);

// The system's default beep; the argument is not used.
void SysBeep(int16_t duration);
