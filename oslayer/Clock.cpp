// The real and the virtual clock, and the choice of the current one.
#include "oslayer/Clock.h"

#include <chrono>
#include <exception>
#include <random>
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

uint32_t StartSeed()
{
    if (CurrentClock().IsVirtual()) return NowTicks();
    // The real clock counts from the process's first reading, so it is nearly the same at every start:
    // the seed comes from the system's random source, with the calendar time in case that source is a
    // fixed sequence.
    uint32_t seed = 0;
    try {
        std::random_device source;
        seed = source();
    } catch (const std::exception&) {
        seed = 0; // no random source: the calendar time alone
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    seed ^= static_cast<uint32_t>(micros) ^ static_cast<uint32_t>(micros >> 32);
    return seed != 0 ? seed : 1;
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
