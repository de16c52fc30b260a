#include "military/AutoPlayWars.h"

#include "military/UArmyMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

bool InPlay(int power)
{
    return gSimMgr && power >= 0 && power < kNumGreatPowers && gGreatPowers[power] &&
           gSimMgr->IsCountryActive(power);
}

// The first neighbour of the province ruled by an enemy of the power, -1 for none.
int EnemyNeighbour(int power, int province)
{
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!record || !gDiplomacyMgr) return -1;
    for (int i = 0; i < kMaxProvinceNeighbours; ++i) {
        const int n = record->fNeighbours[size_t(i)];
        if (n < 0) break;
        if (!IsValidProvince(n)) continue;
        const int ruler = gMapMgr->GetProvinceRuler(n);
        if (ruler >= 0 && ruler != power && gDiplomacyMgr->AtWarBeforeThisTurn(power, ruler)) return n;
    }
    return -1;
}

} // namespace

void DeclareWarsAmongGreatPowers()
{
    if (!gDiplomacyMgr || !gSimMgr) return;
    for (int a = 0; a < kNumGreatPowers; ++a) {
        if (!InPlay(a)) continue;
        // The great powers only: the minor nations stay at peace (their wars come with their overlords').
        for (int b = a + 1; b < kNumGreatPowers; ++b)
            if (InPlay(b)) gDiplomacyMgr->SetTreatyStateFully(a, b, kTreatyWar);
    }
    // Each power takes its enemies as war targets, as a declaration of its own would make them.
    for (int a = 0; a < kNumGreatPowers; ++a)
        if (InPlay(a))
            for (int b = 0; b < kNumGreatPowers; ++b)
                if (b != a && InPlay(b) && gDiplomacyMgr->AreAtWar(a, b)) gGreatPowers[a]->AddWarTarget(b);
}

int MarchOnEnemyProvinces()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return 0;
    int ordered = 0;
    for (int power = 0; power < kNumGreatPowers; ++power) {
        if (!InPlay(power)) continue;
        for (int province = 0; province < kNumProvinces; ++province) {
            if (gMapMgr->GetProvinceRuler(province) != power) continue;
            const int enemy = EnemyNeighbour(power, province);
            if (enemy < 0) continue;
            bool first = true;
            for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) {
                if (unit->fOwner != power || unit->fTarget != -1) continue;
                if (first) { // one unit stays to hold the province
                    first = false;
                    continue;
                }
                unit->SetOrder(kOrderMove, enemy);
                ++ordered;
            }
        }
    }
    return ordered;
}
