// The run-time library's generator stand-in and the game's one instance of it.
#include "platform/RunTimeRandom.h"

#include "platform/McAppStream.h"

// Saves and restores a generator's 32-bit state on a stream and forwards the free functions to one
// shared instance. The casts to and from a signed long keep the bits, so a restored state
// continues the same sequence.
void RunTimeRandom::Write(TStream& s) const { s.WriteLong(static_cast<int32_t>(fState)); }

void RunTimeRandom::Read(TStream& s) { fState = static_cast<uint32_t>(s.ReadLong()); }

RunTimeRandom& GlobalRunTimeRandom()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialization.
    static RunTimeRandom sGenerator;
    return sGenerator;
}

int RunTimeRand() { return GlobalRunTimeRandom().Next(); }

void RunTimeSrand(uint32_t seed) { GlobalRunTimeRandom().Seed(seed); }

uint32_t GetRunTimeRandState() { return GlobalRunTimeRandom().GetState(); }

void SetRunTimeRandState(uint32_t state) { GlobalRunTimeRandom().SetState(state); }

void WriteRunTimeRandState(TStream& s) { GlobalRunTimeRandom().Write(s); }

void ReadRunTimeRandState(TStream& s) { GlobalRunTimeRandom().Read(s); }
