// The province values of the computer players.
#include "world/map/ProvinceValues.h"

#include <algorithm>
#include <array>

#include "world/countries/UCountry.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"

namespace {

constexpr int kCommodities = 23;
constexpr int kTechOilDrilling = 19;
constexpr int32_t kProvinceBase = 200;
constexpr int32_t kCityStep = 1000;
constexpr int32_t kGreatPowerCapital = 10000;
constexpr int32_t kMinorCapital = 8000;
// Each neighbour passes on a fifth of its base value, so a great power's capital bonus of 10000
// adds about 2000 to every province listing it as a neighbour.
constexpr float kNeighbourShare = 0.2f;

} // namespace

// Works in two passes: base values for all provinces first, then the neighbours' shares, written
// to the records with their mean. An unallocated map is left untouched.
void ComputeProvinceValues(TMapMgr& map)
{
    if (!map.IsAllocated()) return;
    // Goods given no price below stay at 0 and add nothing.
    std::array<int32_t, kCommodities> price{};
    for (int c = 0; c < 17; ++c) price[size_t(c)] = MarketBasePrice(c);
    price[kGems] = kGemsPrice;
    price[kGold] = kGoldPrice;
    // Without a tech manager, oil counts for nothing.
    const bool oilCounts = gTechMgr && gTechMgr->ExistsInWorld(kTechOilDrilling);

    std::array<int32_t, kNumProvinces> base{};
    for (int id = 0; id < kNumProvinces; ++id) {
        const ProvinceRec& p = map.fProvinces[size_t(id)];
        int32_t value = kProvinceBase;
        for (int k = 0; k < p.fTileCount && k < kMaxProvinceTiles; ++k) {
            const TileRec* t = map.GetTile(p.fTiles[size_t(k)]);
            if (!t) continue;
            for (int slot = 0; slot < 2; ++slot) {
                const int r = t->fResource[size_t(slot)];
                if (r < 0 || r >= kCommodities || (r == kOil && !oilCounts)) continue;
                value += GetResourceOutput(p.fTiles[size_t(k)], slot) * price[size_t(r)];
            }
        }
        // Byte 2 of the record is the size of the province's city (0-2).
        value += (int32_t(p.fStatus) + 3) * kCityStep;
        base[size_t(id)] = value;
    }
    // Capital bonuses must be in before the neighbour pass, which spreads them.
    for (int c = 0; c < kNumCountries; ++c) {
        if (!gCountries[c]) continue;
        const int capital = gCountries[c]->GetCapitalProvince();
        if (IsValidProvince(capital))
            base[size_t(capital)] += c < kNumGreatPowers ? kGreatPowerCapital : kMinorCapital;
    }
    int64_t sum = 0;
    for (int id = 0; id < kNumProvinces; ++id) {
        ProvinceRec& p = map.fProvinces[size_t(id)];
        int32_t value = base[size_t(id)];
        const int count = std::min<int>(p.fNeighbourCount, kMaxProvinceNeighbours);
        for (int e = count - 1; e >= 0; --e) {
            const int n = p.fNeighbours[size_t(e)];
            if (!IsValidProvince(n)) continue;
            // Reads the neighbour's base, not its finished value, so shares don't travel further
            // and province order doesn't matter. The fraction is dropped after each neighbour.
            value = int32_t(float(base[size_t(n)]) * kNeighbourShare + float(value));
        }
        p.fEvaluation = value;
        sum += value;
    }
    // Holds the mean over all province slots, not the sum.
    map.fEvaluationTotal = int32_t(sum / kNumProvinces);
}
