// Weighted tables of the place-name styles and the one way a name style draws from them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/SeededRandom.h"

// A piece of a name (Windows-1252 bytes) and its weight.
struct WeightedText {
    const char* fText;
    int32_t fWeight; // > 0
};

// A number of parts (3 to 9) and its weight.
struct WeightedCount {
    int32_t fCount;
    int32_t fWeight; // > 0
};

template <class Entry, size_t N> consteval int32_t SumWeights(const Entry (&entries)[N])
{
    int32_t total = 0;
    for (const Entry& e : entries) total += e.fWeight;
    return total;
}

// Entries in their table order; the order is part of the table, since a draw r picks the first entry whose
// running sum of weights exceeds r.
template <class Entry> struct WeightedTable {
    std::span<const Entry> fEntries;
    int32_t fTotal = 0; // the modulus of the table's draw

    constexpr WeightedTable() = default;
    template <size_t N>
    consteval WeightedTable(const Entry (&entries)[N]) : fEntries(entries), fTotal(SumWeights(entries))
    {
    }
    constexpr bool IsEmpty() const { return fEntries.empty(); }
};

// One draw, Below(total), and the entry it selects.
template <class Entry> const Entry& DrawWeighted(const WeightedTable<Entry>& table, SeededRandom& rng)
{
    const int32_t r = rng.Below(table.fTotal);
    int32_t running = 0;
    for (const Entry& e : table.fEntries) {
        running += e.fWeight;
        if (running > r) return e;
    }
    return table.fEntries.back(); // unreachable: r < total
}
