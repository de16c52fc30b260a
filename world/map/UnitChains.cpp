// The order of the units standing together in a province or on a tile, as the saved game keeps it after the
// countries (the units read link themselves into their chains in another order).
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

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

// Each unit's owner and its place in the owner's list of units of its class (civilians: a great power's
// civilians), looked up in a table made once: a walk of the owner's list for each chained unit made a save of
// many chained units take the square of their number. A unit no list holds has no place.
class TUnitPlaces {
public:
    explicit TUnitPlaces(bool civilian) : fCivilian(civilian) {}
    bool Find(const TUnit* unit, int16_t& owner, int16_t& index)
    {
        if (!fMade) Make();
        const auto at = fPlaces.find(unit);
        if (at == fPlaces.end()) return false;
        owner = at->second.first;
        index = at->second.second;
        return true;
    }

private:
    // The first place of a unit listed twice, as a walk from the front finds it; a unit whose own owner is
    // another country is no unit of this list.
    template <class Unit> void Add(int owner, const std::vector<Unit*>& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->fOwner == owner)
                fPlaces.emplace(list[i], std::make_pair(int16_t(owner), int16_t(i)));
    }
    void Make()
    {
        fMade = true;
        for (int c = 0; c < kNumCountries; ++c) {
            if (fCivilian) {
                if (c < kNumGreatPowers && gGreatPowers[c]) Add(c, gGreatPowers[c]->fCivilians);
            } else if (gCountries[c]) {
                Add(c, gCountries[c]->fUnits);
            }
        }
    }
    bool fCivilian;
    bool fMade = false;
    std::unordered_map<const TUnit*, std::pair<int16_t, int16_t>> fPlaces;
};

// The chains of two units or more: a count, then each chain's place, its length and its units.
void WriteChains(TStream& s, const std::vector<TUnit*>& heads, bool civilian)
{
    TUnitPlaces places(civilian);
    std::vector<std::pair<int, std::vector<std::pair<int16_t, int16_t>>>> chains;
    for (size_t place = 0; place < heads.size(); ++place) {
        if (!heads[place] || !heads[place]->fNext) continue;
        std::vector<std::pair<int16_t, int16_t>> units;
        bool listed = true;
        for (const TUnit* u = heads[place]; u && listed; u = u->fNext) {
            int16_t owner = -1, index = -1;
            listed = places.Find(u, owner, index);
            units.emplace_back(owner, index);
        }
        // A chain holding a unit no list holds is left out (it is read back in the order the units link
        // themselves), never written so that the file could not be read.
        if (listed) chains.emplace_back(int(place), std::move(units));
    }
    s.WriteShort(int16_t(chains.size()));
    for (const auto& [place, units] : chains) {
        s.WriteShort(int16_t(place));
        s.WriteShort(int16_t(units.size()));
        for (const auto& [owner, index] : units) {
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
