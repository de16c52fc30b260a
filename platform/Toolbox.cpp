// Ticks, Delay and SysBeep on top of the stand-in layer's clock.
#include "platform/Toolbox.h"

#include "oslayer/Clock.h"
#include "oslayer/Window.h"

uint32_t TickCount()
{
    return os::NowTicks();
}

void Delay(int32_t ticks, uint32_t* finalTicks)
{
    // Longer waits than half the tick range cannot be told from waits into the past.
    constexpr int32_t kLongestDelay = (1 << (os::kTickBits - 1)) - 1;
    const uint32_t start = TickCount();
    // The final count is the start plus the count asked for, a negative one included (a time already
    // past, so nothing is waited for), in the tick range.
    if (finalTicks) *finalTicks = (start + static_cast<uint32_t>(ticks)) & os::kTickMask;
    if (ticks <= 0) return;
    if (ticks > kLongestDelay) ticks = kLongestDelay;
    // Counted as elapsed ticks modulo the tick range, so a wait across the wrap of the count still ends;
    // a plain "now < final" test would wait until the count came round again.
    while (os::TicksBetween(start, TickCount()) < ticks) {
        // A short sleep in place of spinning: nothing else runs meanwhile either way, and on the virtual
        // clock it is what moves time on.
        os::SleepMs(1);
    }
}

void SysBeep(int16_t)
{
    os::Beep();
}
