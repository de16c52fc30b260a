// The computer players' measures of military strength. Force is a vector of components (four ship ratings
// or five army figures); the balanced-strength rule turns a vector into one figure that rewards a mix near
// an ideal proportion. The missions, the interior minister and the national tables use these measures.
#pragma once

#include <array>
#include <cstdint>

#include "military/UNavy.h"
#include "world/countries/UCountry.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

class TShip;
class TMilitaryUnit;
class TZone;

using NavyVector = std::array<float, 4>;
using ArmyVector = std::array<float, 5>;
// A shortfall: five army components, then four naval components.
using ForceNeeds = std::array<int32_t, 9>;
constexpr int kNavyNeedBase = 5;

// Weight of a force by the turns it needs to reach a place: 0.8 per turn, capped at five turns.
constexpr std::array<float, 6> kDistanceWeights = {1.0f, 0.8f, 0.64f, 0.512f, 0.4096f, 0.32768f};
float DistanceWeight(int turns);
// The province weight the national tables give a unit (the map's is 33 for every province).
constexpr float kNationalProvinceWeight = 0.33f;

// The national strength tables, refreshed every turn by ComputeNationalStrengths.
struct NationalStrengths {
    std::array<float, kNumGreatPowers> fNavy{};
    std::array<float, kNumGreatPowers> fNavy2{};
    std::array<float, kNumGreatPowers> fMobileArmy{};
    std::array<float, kNumGreatPowers> fMobileArmy2{};
    std::array<float, kNumGreatPowers> fTotalArmy{};
    std::array<float, kNumGreatPowers> fDeployableArmy{};
};
extern NationalStrengths gNationalStrengths;

// S x (1 - 0.5 D), S the sum of the values, D the summed distance of their shares from the ideal
// percentages; 0 when S is 0.
float BalancedStrength(const float* values, const int16_t* idealPercent, int count);
float BalancedNavyStrength(const NavyVector& v, int row);
float BalancedArmyStrength(const ArmyVector& v, int row);

// The ship's ratings 0-2 count only at full hull; its troop capacity always. (Inline, as the unit's.)
inline void AddShipStrength(const TShip& ship, NavyVector& v, float weight);
// The unit's attribute profile scaled by strength, experience, the weight and the province weight.
// Inline: the missions weigh every unit many times a turn, and the call cost a third of the work.
inline void AddUnitStrength(const TMilitaryUnit& unit, ArmyVector& v, float weight, float provinceWeight);

float HostileNavyStrengthInZone(int country, const TZone* zone);
float OwnNavyStrengthInZone(int country, const TZone* zone);
float ProvinceArmyStrength(int province);
// The land force that could strike the province: hostile neighbours' mobile units and what enemy fleets
// could carry there.
float ProvinceThreatStrength(int province);
// The part of it one enemy great power brings (its own units and what its own fleets could carry).
float ProvinceThreatStrengthFrom(int province, int enemy);

// True for the owner's capital province, a province with a neighbour unowned or held by another great
// power, and a province touching a sea zone where another great power has ships.
bool IsProvinceExposed(int province);

// While one lives, ProvinceThreatStrength and IsProvinceExposed work each province's answer out once and
// give it again when asked again: for a run of questions during which no unit or ship moves, no province
// changes hands, no war begins or ends and nothing is bought or traded (a computer power from its missions'
// turn to its last hand-out of forces). Kept the same way: a province's value for a country, a power's
// hostile navy strength in a zone and value of a zone, a country's home port, a power's table of army
// purchases and each mission's present strength (until a unit or ship joins or leaves it).
class TProvinceStrengthScope {
public:
    TProvinceStrengthScope();
    ~TProvinceStrengthScope();
    TProvinceStrengthScope(const TProvinceStrengthScope&) = delete;
    TProvinceStrengthScope& operator=(const TProvinceStrengthScope&) = delete;
};
// The number of the outermost TProvinceStrengthScope in force (never the same twice), 0 outside every
// scope: a mission keeps its present strength under it until its forces change.
uint64_t ProvinceStrengthScopeNumber();

// Fills the national strength tables for every great power in play.
void ComputeNationalStrengths();

// The province of the computer power most worth a further fortification level (-1 for a country that is
// not a computer-played great power, or with nothing left to fortify).
int ChooseProvinceToFortify(int country);

// The purchase cost of a unit kind (a computer power prices goods and labour at the market; an upgrade
// needs no labour) and of a ship class (its materials at the market); at least 1.
float UnitKindPurchaseCost(int country, int kind, bool upgrade);
float ShipClassPurchaseCost(int shipClass);

// The unit kind, upgrade or ship class that best meets the shortfall per unit of cost; its components
// are taken off the need record. existingByKind[k] is one unit of the country of kind k, or null.
struct BuildChoice {
    bool fIsShip = false;
    bool fIsUpgrade = false;
    int fKind = -1; // unit kind, upgrade kind or ship class
    float fValue = 0;
};
// Of the ship classes, each category offers its newest class in the world; but while the country's
// industry can build a class of some category, each category offers the newest class of it the country
// can build, or nothing: a class it can never build would be ordered for ever, and no ship come of it.
bool ChooseUnitToBuild(int country, ForceNeeds& needs, const std::array<const TMilitaryUnit*, 30>* existingByKind,
                       BuildChoice& out);
// What ChooseUnitToBuild chooses from (the kinds, upgrades and ship classes with their prices and
// profiles), gathered once for a run of choices in which prices, technology, the industry and the units
// stay as they are: a power's purchases of one turn. Choose makes the choice ChooseUnitToBuild makes.
class TPurchaseMenu {
public:
    TPurchaseMenu(int country, const std::array<const TMilitaryUnit*, 30>* existingByKind);
    bool Choose(ForceNeeds& needs, BuildChoice& out);

private:
    struct ArmyItem {
        int fKind = -1;
        bool fUpgrade = false;
        float fCost = 1;
        std::array<int32_t, 5> fGain{};    // the profile gained (an upgrade's over the unit's own)
        std::array<int32_t, 5> fPercent{}; // the kind's own profile, taken off the shortfall
    };
    struct ShipItem {
        int fClass = 0;
        float fCost = 1;
        std::array<int32_t, 4> fRating{};
    };
    void GatherShips();

    // Held in place, as a computer power's turn allocates nothing: each kind new, then each kind upgraded
    // (from the 30 kinds of existingByKind); a class of each ship category.
    int fCountry = -1;
    std::array<ArmyItem, 2 * kNumUnitKinds> fArmy{};
    int fArmyCount = 0;
    std::array<ShipItem, kNumShipCategories> fShips{};
    int fShipCount = 0;
    bool fShipsGathered = false; // the ship classes are gathered at the first choice that wants ships
};
// The newest class of the category the country can build (a computer power's shipyard builds it and the
// materials are within its reach), 0 when none; for a country without a computer's industry, the newest
// class of the category in the world.
int BuildableShipClassOfCategory(int country, int category);
bool AnyShipClassBuildable(int country);

// The new army units a country can buy, with their prices, gathered once for a run of choices in which
// prices and technology stay as they are.
struct ArmyBuildTable {
    struct Entry {
        int fKind = -1;
        float fCost = 1;
        std::array<int32_t, 5> fPercent{};
        std::array<float, 5> fWeight{}; // fPercent as floats
    };
    std::array<Entry, 30> fEntries{};
    int fCount = 0;
};
void MakeArmyBuildTable(int country, ArmyBuildTable& out);
// ChooseUnitToBuild without upgrades, for a need record whose naval entries are all 0 or below: the same
// choice, from the table.
bool ChooseArmyUnitToBuild(const ArmyBuildTable& table, ForceNeeds& needs, BuildChoice& out);

// Installs the strength measures where the rest of the game asks for them (the advisers' threat
// warnings); false removes them.
void InstallStrengthMeasures(bool install = true);

// --- Inline ---------------------------------------------------------------------------------------

// The kinds' attribute percentages (GetKindAttributePercent) as floats, one row a kind and a last row
// of 0 for a kind outside the table; made once, before main.
extern const std::array<std::array<float, kNumScaledAttributes>, kNumUnitKinds + 1> kUnitStrengthPercent;

inline void AddShipStrength(const TShip& ship, NavyVector& v, float weight)
{
    const int hull = GetShipHull(&ship);
    // The whole-number quotient: 1 at full hull, 0 for a damaged ship (no hull at all counts as damaged).
    const int whole = hull > 0 ? ship.fCondition / hull : 0;
    const std::array<int32_t, 4>& rating = ship.GetRatings();
    for (int k = 0; k < 3; ++k) v[size_t(k)] += float(rating[size_t(k)]) * float(whole) * weight;
    v[3] += float(rating[3]) * weight;
}

inline void AddUnitStrength(const TMilitaryUnit& unit, ArmyVector& v, float weight, float provinceWeight)
{
    constexpr float kFullStrength = 500.0f;
    const auto& percent =
        kUnitStrengthPercent[size_t(unit.fKind >= 0 && unit.fKind < kNumUnitKinds ? unit.fKind : kNumUnitKinds)];
    const float s = float(unit.fStrength) / kFullStrength;
    const float g = s * (1.0f + 0.1f * float(unit.fExperience / 100)) * weight;
    const float t = 1.0f + 0.0001f * percent[5] * provinceWeight;
    v[0] += percent[0] * s * g * t;
    v[1] += percent[1] * g * t;
    v[2] += percent[2] * g;
    v[3] += percent[3] * g;
    v[4] += percent[4] * g * t;
}
