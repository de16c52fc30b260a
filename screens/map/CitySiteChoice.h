// The person's choice of the capital's site at the start of a game: which power chooses, the tile chosen
// (0 while none is) and the site's name, and the figures the place-city dialog shows for a candidate site.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/industry/UCommodity.h"

// What a site offers: the amount of each commodity within reach (the site and its six neighbours), and
// the four food pools the population would eat from, in the order the sustaining count draws on them.
struct SiteFigures {
    std::array<int16_t, kNumCommodities> fAmounts{};
    int16_t fGrain = 0;     // A: drawn on twice in every four portions
    int16_t fLivestock = 0; // B: once in four
    int16_t fProduce = 0;   // C and D together: once in four
    int16_t fFish = 0;
};

struct CitySiteChoice {
    int16_t fPower = -1;
    int32_t fChosenTile = 0; // 0: nothing chosen yet
    std::string fName;

    // The figures of the chosen tile for the choosing power: each own land tile among the site and its
    // neighbours adds its resources' outputs; each water tile among them adds one fish.
    SiteFigures ComputeFigures() const;
};

// How many portions of the food the site sustains and how many there are in all: portions are drawn in
// turn, two from the grain, one from the livestock, one from produce and fish together; a portion from an
// empty pool counts nothing.
struct SustainedFood {
    int32_t fSustained = 0;
    int32_t fTotal = 0;
};
SustainedFood CountSustainedFood(const SiteFigures& figures);
