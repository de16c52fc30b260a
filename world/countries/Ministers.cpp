// The ministers' class records and the interior minister's capital rules: the site of a random
// world's capital and the first transport of the territory it serves.
#include "world/countries/Ministers.h"

#include <algorithm>
#include <string>

#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TMinister::kRuntimeClass = os::DeclareClass<TMinister, TObject>("TMinister");
const os::RuntimeClass TForeignMinister::kRuntimeClass =
    os::DeclareClass<TForeignMinister, TMinister>("TForeignMinister");
const os::RuntimeClass TCityInteriorMinister::kRuntimeClass =
    os::DeclareClass<TCityInteriorMinister, TMinister>("TCityInteriorMinister");
const os::RuntimeClass TDefenseMinister::kRuntimeClass =
    os::DeclareClass<TDefenseMinister, TMinister>("TDefenseMinister");
static const os::ClassRegistrar sRegisterTForeignMinister(TForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCityInteriorMinister(TCityInteriorMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDefenseMinister(TDefenseMinister::kRuntimeClass);

namespace {

constexpr int kMarkedCapitalSiteValue = 32000;
constexpr uint16_t kCapitalSiteMark = 1; // bit 0 of the flag byte
constexpr int kMessagePicture = 0;

// The terrains a capital may stand on: plain, forest, desert and farmland.
constexpr bool IsCapitalTerrain(int terrain)
{
    return terrain == 0 || terrain == 1 || terrain == 6 || terrain == 7;
}

// The order in which the first transport is handed out.
constexpr Commodity kInitialTransportOrder[] = {kGrain, kProduce, kLivestock, kFish, kTimber,
                                                kCoal,  kIron,    kCotton,    kWool, kHorses};

} // namespace

SiteTally TallySiteOutput(int tile, int owner, bool port)
{
    // A temporary town on the site tallies what it would gather.
    TTown town;
    town.Init("", tile, port, owner);
    town.TallyOutput();
    SiteTally tally{};
    std::copy(town.fTallies.begin(), town.fTallies.end(), tally.begin());
    return tally;
}

int32_t RateCapitalSite(const SiteTally& t)
{
    const int32_t grain = t[kGrain];
    const int32_t produce = t[kProduce];
    return 3 * (t[kCotton] + t[kWool] + t[kGold]) + t[kCoal] + t[kIron] + 1000 * std::clamp(grain, 0, 6) +
           1000 * std::clamp(produce, 0, 2) + std::clamp(grain - 6, 0, 3) +
           std::clamp(2 * produce - 4, 0, 4) + std::clamp(2 * (t[kFish] + t[kLivestock]), 0, 4) +
           std::clamp(2 * int32_t(t[kTimber]), 0, 12);
}

int ChooseCapitalSite(int power)
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return -1;
    int best = -1;
    int32_t bestValue = 0;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fOwner != power || !IsCapitalTerrain(t.fTerrain) || !gMapMgr->CanHaveOwnWatersPort(tile))
            continue;
        const int32_t value = (t.fFlags & kCapitalSiteMark)
                                  ? kMarkedCapitalSiteValue
                                  : RateCapitalSite(TallySiteOutput(tile, power, true));
        if (best < 0 || value > bestValue) {
            best = tile;
            bestValue = value;
        }
    }
    if (best < 0) {
        std::string text;
        if (gSimMgr) gSimMgr->GetListString(kListCapitalSiteMessages, kNoCapitalSiteItem, text);
        WorldPromptHooks().ShowMessageBox(text, kMessagePicture);
    }
    return best;
}

void AllocateInitialTransport(TGreatPower& power)
{
    for (const Commodity c : kInitialTransportOrder) {
        const int free = power.fTransportCapacity - power.fTransportUsed;
        if (free <= 0) return;
        power.SetTransport(c, std::min<int>(free, power.fSupply[size_t(c)]));
    }
}

int TCityInteriorMinister::ChooseCapitalTile(TCity&)
{
    return ChooseCapitalSite(fPower);
}

void TCityInteriorMinister::CapitalFounded()
{
    if (fPower >= 0 && fPower < kNumGreatPowers && gGreatPowers[fPower])
        AllocateInitialTransport(*gGreatPowers[fPower]);
}
