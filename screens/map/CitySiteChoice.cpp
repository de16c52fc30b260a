/*
 * Adds up what a chosen tile and its neighbours yield, narrows the sums to 16-bit figures, then
 * counts how much of the four food figures a fixed drawing order can use.
 */
#include "screens/map/CitySiteChoice.h"

#include "world/map/UMap.h"

namespace {

int16_t Clamped(int32_t value)
{
    return int16_t(value > INT16_MAX ? INT16_MAX : value);
}

} // namespace

SiteFigures CitySiteChoice::ComputeFigures() const
{
    SiteFigures figures;
    if (!gMapMgr || !gMapMgr->GetTile(fChosenTile)) return figures;
    std::array<int32_t, kNumCommodities> amounts{};
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(fChosenTile, around);
    // The extra last pass, with d equal to kNumDirections, takes the chosen tile itself.
    for (int d = 0; d <= kNumDirections; ++d) {
        const int at = d < kNumDirections ? around[d] : fChosenTile;
        const TileRec* t = gMapMgr->GetTile(at);
        if (!t) continue;
        // Tested before the owner, so sea counts whoever holds it and its resource slots are not
        // read.
        if (t->fTerrain == kSeaTerrain) {
            ++amounts[kFish];
            continue;
        }
        if (t->fOwner != fPower) continue;
        for (int slot = 0; slot < 2; ++slot) {
            const int commodity = t->fResource[slot];
            if (commodity < 0 || commodity >= kNumCommodities) continue;
            amounts[size_t(commodity)] += gMapMgr->GetResourceOutput(at, slot);
        }
    }
    for (size_t c = 0; c < amounts.size(); ++c) figures.fAmounts[c] = Clamped(amounts[c]);
    figures.fGrain = figures.fAmounts[kGrain];
    figures.fLivestock = figures.fAmounts[kLivestock];
    figures.fProduce = figures.fAmounts[kProduce];
    figures.fFish = figures.fAmounts[kFish];
    return figures;
}

SustainedFood CountSustainedFood(const SiteFigures& figures)
{
    int32_t a = figures.fGrain;
    int32_t b = figures.fLivestock;
    int32_t cd = int32_t(figures.fProduce) + figures.fFish;
    SustainedFood food;
    food.fTotal = a + b + cd;
    for (int32_t i = 0; i < food.fTotal; ++i) {
        // Turns run a, b, a, cd, and a turn on an empty pool is lost, not passed on: grain 4 alone
        // gives a total of 4 but sustains 2, on turns 0 and 2.
        int32_t& pool = (i % 4 == 1) ? b : (i % 4 == 3) ? cd : a;
        if (pool > 0) {
            --pool;
            ++food.fSustained;
        }
    }
    return food;
}
