// The engineer's choices on its own tile.
#include "world/units/EngineerWorks.h"

#include <algorithm>
#include <vector>

#include "world/countries/UGreatPower.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"

namespace {

constexpr int kFirstFoodProcessed = 7; // the province's ten figures are commodities 7-16

// Caps the upper end before narrowing: a sum of 40000 becomes 32767 instead of wrapping to a
// negative number.
int16_t Clamped(int32_t value)
{
    return int16_t(std::min<int32_t>(value, INT16_MAX));
}

} // namespace

EngineerOptions ComputeEngineerOptions(int32_t tile, int32_t power)
{
    EngineerOptions options;
    const TileRec* site = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!site) return options;
    bool depotPossible = (site->fFlags & kTileDepot) == 0;
    bool portPossible = (site->fFlags & kTilePort) == 0;

    TGreatPower* player = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
    // A power outside the great powers gets an empty map, and isCovered then answers false for any
    // tile.
    std::vector<uint8_t> covered = player ? player->MakeTownCoverageMap() : std::vector<uint8_t>{};
    auto isCovered = [&covered](int at) {
        return at >= 0 && size_t(at) < covered.size() && covered[size_t(at)];
    };

    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(tile, around);
    bool neighboursClear = true;
    // The neighbours matter just when the tile has neither building. A tile that already has a
    // depot keeps neighboursClear true, so a port may still be offered there, and the other way
    // round.
    if (depotPossible && portPossible)
        for (int16_t n : around)
            if (const TileRec* t = gMapMgr->GetTile(n); t && (t->fFlags & (kTilePort | kTileDepot)))
                neighboursClear = false;

    std::array<int32_t, kNumCommodities> depot{};
    std::array<int32_t, kNumCommodities> port{};
    // One pass more than there are directions: the last one, with d equal to kNumDirections, takes
    // the engineer's own tile.
    for (int d = 0; d <= kNumDirections; ++d) {
        const int at = d < kNumDirections ? around[d] : tile;
        const TileRec* t = gMapMgr->GetTile(at);
        // Tiles the power's towns already cover add nothing, so the figures are gains on top of
        // the present supply.
        if (!t || isCovered(at)) continue;
        const bool water = t->fTerrainClass == 0;
        const bool own = t->fOwner == power;
        if (depotPossible && neighboursClear && !water && own) {
            for (int slot = 0; slot < 2; ++slot) {
                const int commodity = t->fResource[slot];
                if (commodity >= 0 && commodity < kNumCommodities)
                    depot[size_t(commodity)] += gMapMgr->GetResourceOutput(at, slot);
            }
            // The development figures count once, at the province's capital tile. Figure 0 goes to
            // commodity 7 and figure 9 to commodity 16.
            const ProvinceRec* province = gMapMgr->GetProvince(t->fProvince);
            if (province && province->fCapitalTile == at)
                for (size_t i = 0; i < province->fDevelopment.size(); ++i)
                    depot[kFirstFoodProcessed + i] += province->fDevelopment[i];
        }
        // A port gains one fish for a water tile, or for an own land tile whose fPiece is set.
        if (portPossible && neighboursClear && (water || (own && t->fPiece != 0))) ++port[kFish];
    }
    for (size_t c = 0; c < depot.size(); ++c) {
        options.fDepotGains[c] = Clamped(depot[c]);
        options.fPortGains[c] = Clamped(port[c]);
    }

    const ProvinceRec* province = gMapMgr->GetProvince(site->fProvince);
    // Without a technology manager the stage is 1, so a fort is offered just where the level is
    // still 0.
    const int32_t stage = gTechMgr ? gTechMgr->GetTechStage(power) : 1;
    if (province && province->fCapitalTile == tile && province->fFortLevel < stage) {
        options.fFort = true;
        options.fFortLevel = province->fFortLevel;
    }
    options.fDepot = depotPossible && neighboursClear;
    options.fPort = portPossible && neighboursClear && gMapMgr->CanHavePort(tile);
    return options;
}
