// The real and the virtual clock, and the choice of the current one.
#include "oslayer/Clock.h"

#include <chrono>
#include <thread>

namespace os {

namespace {

RealClock gRealClock;
Clock* gCurrentClock = &gRealClock;

} // namespace

uint32_t RealClock::NowMs()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Truncation to 32 bits is the wrap the game's tick arithmetic expects.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RealClock::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock()
{
    return *gCurrentClock;
}

Clock* SetCurrentClock(Clock* clock)
{
    Clock* previous = gCurrentClock;
    gCurrentClock = clock ? clock : &gRealClock;
    return previous == &gRealClock ? nullptr : previous;
}

ScopedVirtualClock::ScopedVirtualClock(uint32_t startMs)
    : fClock(startMs), fPrevious(SetCurrentClock(&fClock))
{
}

ScopedVirtualClock::~ScopedVirtualClock()
{
    SetCurrentClock(fPrevious);
}

} // namespace os
