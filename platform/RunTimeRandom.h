// The stand-in for the run-time library's generator (values 0..32767): one instance the whole game
// draws from (quicksort pivots, council votes, starting consulates, merchant-ship losses). Nothing in
// the game calls the C library's rand or srand.
#pragma once

#include <cstdint>

class TStream;

class RunTimeRandom {
public:
    static constexpr uint32_t kDefaultSeed = 1;  // the run-time library's state before any seeding
    uint32_t fState = kDefaultSeed;

    // x = 214013 x + 2531011; returns (x >> 16) & 0x7FFF.
    int32_t Next()
    {
        fState = fState * 214013u + 2531011u;
        return static_cast<int32_t>((fState >> 16) & 0x7FFF);
    }
    void Seed(uint32_t seed) { fState = seed; }
    uint32_t GetState() const { return fState; }
    void SetState(uint32_t state) { fState = state; }

    // The state as one 32-bit value.
    void Write(TStream& s) const;
    void Read(TStream& s);
};

// The one generator of the whole game.
RunTimeRandom& GlobalRunTimeRandom();

int RunTimeRand();
void RunTimeSrand(uint32_t seed);
uint32_t GetRunTimeRandState();
void SetRunTimeRandState(uint32_t state);
void WriteRunTimeRandState(TStream& s);
void ReadRunTimeRandState(TStream& s);
