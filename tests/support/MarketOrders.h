// Standing trade orders for the great powers of a running game, as the Board of Trade leaves them, so
// that a computer-only game trades: each power in play gets a merchant fleet, stock and a standing sale
// of one finished good and one intermediate good, and standing bids for cotton and coal.
#pragma once

#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/turn/TSimMgr.h"

namespace markettest {

constexpr int16_t kStandingSale = 15;

inline void GiveThePowersStandingOrders()
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = gGreatPowers[p];
        if (!power || !power->fCity || !gSimMgr->IsCountryActive(p)) continue;
        power->fCity->fShipCounts[2] = int16_t(power->fCity->fShipCounts[2] + 10); // 40 more of cargo
        const int finished = kClothing + p % 4;
        const int made = kFabric + p % 5;
        for (int c : {finished, made}) {
            power->fCity->fStocks[size_t(c)] = int16_t(power->fCity->fStocks[size_t(c)] + 2 * kStandingSale);
            power->fStandingBid[size_t(c)] = kStandingSale;
        }
        power->fStandingBid[kCotton] = -1;
        power->fStandingBid[kCoal] = -1;
    }
}

} // namespace markettest
