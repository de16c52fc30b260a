// The order of the units standing together in a province or on a tile, as the saved game keeps it after the
// countries (the units read link themselves into their chains in another order).
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// A unit's owner and its place in the owner's list of units of its class; false for a unit no list holds.
bool UnitPlace(const TUnit* unit, bool civilian, int16_t& owner, int16_t& index)
{
    if (!unit || unit->fOwner < 0 || unit->fOwner >= kNumCountries) return false;
    owner = unit->fOwner;
    if (civilian) {
        const TGreatPower* power = owner < kNumGreatPowers ? gGreatPowers[owner] : nullptr;
        if (!power) return false;
        const auto at = std::find(power->fCivilians.begin(), power->fCivilians.end(), unit);
        if (at == power->fCivilians.end()) return false;
        index = int16_t(at - power->fCivilians.begin());
        return true;
    }
    const TCountry* country = gCountries[owner];
    if (!country) return false;
    const auto at = std::find(country->fUnits.begin(), country->fUnits.end(), unit);
    if (at == country->fUnits.end()) return false;
    index = int16_t(at - country->fUnits.begin());
    return true;
}

TUnit* UnitAt(int owner, int index, bool civilian)
{
    if (owner < 0 || owner >= kNumCountries || index < 0) return nullptr;
    if (civilian) {
        const TGreatPower* power = owner < kNumGreatPowers ? gGreatPowers[owner] : nullptr;
        return power && index < int(power->fCivilians.size()) ? power->fCivilians[size_t(index)] : nullptr;
    }
    const TCountry* country = gCountries[owner];
    return country && index < int(country->fUnits.size()) ? country->fUnits[size_t(index)] : nullptr;
}

// The chains of two units or more: a count, then each chain's place, its length and its units.
void WriteChains(TStream& s, const std::vector<TUnit*>& heads, bool civilian)
{
    std::vector<std::pair<int, std::vector<const TUnit*>>> chains;
    for (size_t place = 0; place < heads.size(); ++place) {
        if (!heads[place] || !heads[place]->fNext) continue;
        std::vector<const TUnit*> units;
        bool listed = true;
        for (const TUnit* u = heads[place]; u && listed; u = u->fNext) {
            int16_t owner = -1, index = -1;
            listed = UnitPlace(u, civilian, owner, index);
            units.push_back(u);
        }
        // A chain holding a unit no list holds is left out (it is read back in the order the units link
        // themselves), never written so that the file could not be read.
        if (listed) chains.emplace_back(int(place), std::move(units));
    }
    s.WriteShort(int16_t(chains.size()));
    for (const auto& [place, units] : chains) {
        s.WriteShort(int16_t(place));
        s.WriteShort(int16_t(units.size()));
        for (const TUnit* u : units) {
            int16_t owner = -1, index = -1;
            UnitPlace(u, civilian, owner, index);
            s.WriteShort(owner);
            s.WriteShort(index);
        }
    }
}

// Links each recorded chain again in the recorded order; the chain must hold exactly the units named.
void ReadChains(TStream& s, std::vector<TUnit*>& heads, bool civilian)
{
    const int16_t count = s.ReadShort();
    if (s.Failed() || count < 0 || count > int(heads.size())) {
        s.SetFailed();
        return;
    }
    std::vector<TUnit*> units;
    for (int c = 0; c < count && !s.Failed(); ++c) {
        const int16_t place = s.ReadShort();
        const int16_t length = s.ReadShort();
        if (s.Failed() || place < 0 || place >= int(heads.size()) || length < 2) {
            s.SetFailed();
            return;
        }
        units.clear();
        for (int i = 0; i < length && !s.Failed(); ++i) {
            const int16_t owner = s.ReadShort();
            const int16_t index = s.ReadShort();
            TUnit* unit = s.Failed() ? nullptr : UnitAt(owner, index, civilian);
            if (!unit || unit->fLocation != place || std::find(units.begin(), units.end(), unit) != units.end()) {
                s.SetFailed();
                return;
            }
            units.push_back(unit);
        }
        int standing = 0;
        for (const TUnit* u = heads[size_t(place)]; u; u = u->fNext) ++standing;
        if (standing != length) {
            s.SetFailed();
            return;
        }
        for (size_t i = 0; i < units.size(); ++i) {
            units[i]->fPrevious = i > 0 ? units[i - 1] : nullptr;
            units[i]->fNext = i + 1 < units.size() ? units[i + 1] : nullptr;
        }
        heads[size_t(place)] = units.front();
    }
}

} // namespace

void TMapMgr::WriteChainOrder(TStream& s) const
{
    WriteChains(s, fProvinceUnits, false);
    WriteChains(s, fTileCivilians, true);
}

void TMapMgr::ReadChainOrder(TStream& s)
{
    ReadChains(s, fProvinceUnits, false);
    if (!s.Failed()) ReadChains(s, fTileCivilians, true);
}
