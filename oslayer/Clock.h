// The time base: a millisecond clock and 16 ms ticks, with a virtual clock that tests (and the headless back
// end) move by hand so timing can be checked without sleeping.
#pragma once

#include <cstdint>

namespace os {

constexpr uint32_t kMsPerTick = 16; // one tick is 16 ms, 62.5 a second
constexpr uint32_t kTickBits = 28;  // the tick count is the 32-bit ms clock shifted right by 4
constexpr uint32_t kTickMask = (1u << kTickBits) - 1;

// A source of milliseconds. The count wraps at 2^32 (about 49.7 days), as the host's multimedia clock does.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    // Lets `ms` milliseconds pass: the real clock sleeps, the virtual clock moves on at once.
    virtual void Sleep(uint32_t ms) = 0;
    virtual bool IsVirtual() const = 0;
};

// Host time, counted from the first reading of the process.
class RealClock final : public Clock {
public:
    uint32_t NowMs() override;
    void Sleep(uint32_t ms) override;
    bool IsVirtual() const override { return false; }
};

// Time that only moves when told to.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint32_t startMs = 0) : fNowMs(startMs) {}
    uint32_t NowMs() override { return fNowMs; }
    void Sleep(uint32_t ms) override { fNowMs += ms; }
    bool IsVirtual() const override { return true; }

    void Advance(uint32_t ms) { fNowMs += ms; } // wraps at 2^32 like the real count
    void SetNowMs(uint32_t ms) { fNowMs = ms; }

private:
    uint32_t fNowMs; // milliseconds, wrapping
};

// The clock everything reads. Defaults to the real clock.
Clock& CurrentClock();
// Installs `clock` (not owned; nullptr restores the real clock). Returns the one installed before, nullptr
// when that was the real clock, so handing the result back restores it.
Clock* SetCurrentClock(Clock* clock);

// Installs a virtual clock for the lifetime of the object and restores the previous clock afterwards.
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(uint32_t startMs = 0);
    ~ScopedVirtualClock();
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

    VirtualClock& Get() { return fClock; }
    void Advance(uint32_t ms) { fClock.Advance(ms); }

private:
    VirtualClock fClock;
    Clock* fPrevious;
};

inline uint32_t NowMs()
{
    return CurrentClock().NowMs();
}
inline uint32_t NowTicks()
{
    return CurrentClock().NowMs() >> 4;
}
inline void SleepMs(uint32_t ms)
{
    CurrentClock().Sleep(ms);
}

// A number that differs from one start of the program to the next, never 0: the system's random source
// mixed with the calendar time. Under a virtual clock (the tests, the headless back end) it is the tick
// count instead, so that a run repeats.
uint32_t StartSeed();

// later - earlier in milliseconds, correct across the wrap of the 32-bit count when the two lie less than
// 2^31 ms apart.
constexpr int32_t MsBetween(uint32_t earlier, uint32_t later)
{
    return static_cast<int32_t>(later - earlier);
}

// later - earlier in ticks, taken modulo the 28-bit tick range so it stays right across the wrap of the
// tick count; the result is signed (-2^27 .. 2^27-1).
constexpr int32_t TicksBetween(uint32_t earlier, uint32_t later)
{
    const uint32_t d = (later - earlier) & kTickMask;
    return d >= (1u << (kTickBits - 1)) ? static_cast<int32_t>(d) - static_cast<int32_t>(1u << kTickBits)
                                        : static_cast<int32_t>(d);
}

// True once the tick count `now` has reached `target` (both 28-bit tick counts), across the wrap.
constexpr bool TickReached(uint32_t now, uint32_t target)
{
    return TicksBetween(target, now) >= 0;
}

} // namespace os
