// The computer players' measures of military strength used by the interior minister.
#include "ai/StrengthEvaluation.h"

#include "ai/TAutoGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"

namespace {

constexpr float kThreatShare = 0.8f;
constexpr float kValueScale = 5000.0f;

bool IsGreatPower(int country)
{
    return country >= 0 && country < kNumGreatPowers;
}

// Whether the country rules the province's owner: the owner itself or a nation of its empire.
bool RuledBy(int owner, int country)
{
    if (owner == country) return true;
    return owner >= 0 && owner < kNumCountries && gCountries[owner] &&
           gCountries[owner]->IsInEmpireOf(country);
}

} // namespace

bool IsProvinceExposed(int province)
{
    const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!p || p->fOwner < 0) return false;
    const int owner = p->fOwner;
    if (owner < kNumCountries && gCountries[owner] && gCountries[owner]->GetCapitalProvince() == province)
        return true;
    for (int i = 0; i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
        const ProvinceRec* n = gMapMgr->GetProvince(p->fNeighbours[size_t(i)]);
        if (!n) continue;
        if (n->fOwner < 0 || (IsGreatPower(n->fOwner) && n->fOwner != owner)) return true;
    }
    if (gOcean)
        for (const auto& zone : gOcean->fZones) {
            if (!zone || !zone->HasAdjacentProvince(province)) continue;
            for (int gp = 0; gp < kNumGreatPowers; ++gp)
                if (gp != owner && (zone->fPresence & (1u << gp))) return true;
        }
    return false;
}

int ChooseProvinceToFortify(int country)
{
    if (!IsGreatPower(country) || !gMapMgr) return -1;
    const auto* power = dynamic_cast<const TAutoGreatPower*>(gGreatPowers[country]);
    if (!power || power->fHuman) return -1;
    const float a = power->fGarrisonFigure > 0 ? power->fGarrisonFigure : 1.0f;
    const int allowed = gTechMgr ? gTechMgr->GetTechStage(country) : 1;
    const bool atWar = gDiplomacyMgr && gDiplomacyMgr->AtWarWithAnyone(country);
    int best = -1;
    float bestScore = 0;
    for (int32_t province : power->fProvinces) {
        const ProvinceRec* p = gMapMgr->GetProvince(province);
        if (!p || p->fFortLevel >= allowed) continue;
        float c = IsProvinceExposed(province) ? power->fExposedArmyNeed + a : a;
        if (atWar && gProvinceThreatStrength)
            c += kThreatShare * float(gProvinceThreatStrength(province, country));
        float value = float(p->fEvaluation);
        int neighbours = 0;
        int ruled = 0;
        for (int i = 0; i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i) {
            const ProvinceRec* n = gMapMgr->GetProvince(p->fNeighbours[size_t(i)]);
            if (!n) continue;
            ++neighbours;
            if (RuledBy(n->fOwner, country)) ++ruled;
        }
        if (neighbours > 0) value *= 1.0f + float(ruled) / float(neighbours);
        const float score = c * value / kValueScale;
        if (best < 0 || score > bestScore) {
            best = province;
            bestScore = score;
        }
    }
    return best;
}
