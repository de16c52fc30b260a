// The pattern name styles (5, 6, 7 and 9 to 17): a drawn pattern such as "Kvkvl" whose letters each stand for
// a piece drawn from that letter's table (or a constant).
#pragma once

#include <span>
#include <string>

#include "worldgen/NameTables.h"

// One letter of a style's patterns: a table to draw from, or a constant piece.
struct PatternLetter {
    char fLetter;
    WeightedTable<WeightedText> fTable; // empty for a constant
    const char* fConstant;              // the piece when there is no table
    bool fConstantDraws;                // the constant still takes one step of the generator (style 10's u)
};

struct PatternStyle {
    WeightedTable<WeightedText> fPatterns;
    std::span<const PatternLetter> fLetters;
};

// True when every letter of every pattern has a table or a constant.
consteval bool IsComplete(const PatternStyle& style)
{
    for (const WeightedText& pattern : style.fPatterns.fEntries) {
        for (const char* p = pattern.fText; *p; ++p) {
            bool found = false;
            for (const PatternLetter& letter : style.fLetters) found = found || letter.fLetter == *p;
            if (!found) return false;
        }
    }
    return true;
}

// Builds a name of `style` in `out` from `rng`: one draw for the pattern, then one per table letter (and one
// per drawing constant), left to right.
void BuildPatternName(std::string& out, const PatternStyle& style, SeededRandom& rng);

// The style's tables; null for a style number that is not a pattern style.
const PatternStyle* FindPatternStyle(int style);
