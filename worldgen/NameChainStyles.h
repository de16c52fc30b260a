// The part-chain name styles (0 to 4 and 8): a name of alternating consonant and vowel groups, with style 0's
// hyphenated double names and style 8's "San "/"Santa " prefix.
#pragma once

#include <string>

#include "worldgen/NameTables.h"

enum class ChainTail {
    kNone,             // styles 1 to 4
    kHyphenatedDouble, // style 0: a short name may get "-" and a second name
    kSaintPrefix,      // style 8: a short name ending in "o" or "a" may become "San ..." or "Santa ..."
};

struct ChainStyle {
    int32_t fStartTotal;      // modulus of the start draw
    int32_t fConsonantStarts; // a start draw below this starts with a consonant group
    WeightedTable<WeightedCount> fConsonantPartCounts; // total fConsonantStarts
    WeightedTable<WeightedCount> fVowelPartCounts;     // total fStartTotal - fConsonantStarts
    WeightedTable<WeightedText> fInitialConsonants;    // capitalised
    WeightedTable<WeightedText> fInitialVowels;        // capitalised
    WeightedTable<WeightedText> fMiddleVowels;
    WeightedTable<WeightedText> fMiddleConsonants;
    WeightedTable<WeightedText> fFinalVowels;
    WeightedTable<WeightedText> fFinalConsonants; // empty in styles 1 and 8: a name ending on a vowel stops
    ChainTail fTail;
};

// The chain itself (no tail rule): start draw, part count, first part, middle parts, final part.
void BuildChainName(std::string& out, const ChainStyle& style, SeededRandom& rng);
// The chain followed by the style's tail rule: the generator of a part-chain style.
void BuildChainStyleName(std::string& out, const ChainStyle& style, SeededRandom& rng);
// Style 0's base name by value; its hyphen rule uses it for the second name.
std::string MakeStyle0BaseName(SeededRandom& rng);

// The style's tables; null for a style number that is not a part-chain style.
const ChainStyle* FindChainStyle(int style);
