// The game's own linear generator (x = 22695477 x + 1, 15-bit output): maps, names and the draws the
// game seeds itself. Seedable, with its state saved where the game saves it.
#pragma once

#include <cstdint>

class TStream;

class SeededRandom {
public:
    uint32_t fState = 0;  // the whole state: the last x

    SeededRandom() = default;
    explicit SeededRandom(uint32_t seed) : fState(seed) {}

    // Advances x and returns (x >> 12) & 0x7FFF, 0..32767.
    int32_t Next()
    {
        fState = 22695477u * fState + 1u;
        return static_cast<int32_t>((fState >> 12) & 0x7FFF);
    }
    // Next() mod n, 0..n-1; 0 for n <= 0 (and the generator still advances).
    int32_t Below(int32_t n)
    {
        const int32_t r = Next();
        return n > 0 ? r % n : 0;
    }

    uint32_t GetState() const { return fState; }
    void SetState(uint32_t state) { fState = state; }

    // The state as one 32-bit value.
    void Write(TStream& s) const;
    void Read(TStream& s);
};
