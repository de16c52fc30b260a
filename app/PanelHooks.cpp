// The game panels' link to the world.
#include "app/PanelHooks.h"

#include <algorithm>

#include "app/GameManagers.h"
#include "framework/UArmyInfo.h"
#include "framework/UArtWorlds.h"
#include "framework/UCombatReport.h"
#include "military/UArmyMgr.h"
#include "platform/ViewHost.h"
#include "screens/map/UMapUberPicture.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// The screens' visits that the turn engine records, one per department.
struct DepartmentScreen {
    // The bit this row adds to the word DepartmentsAskingForOrders returns.
    uint32_t fDepartment;
    // The turn flag tested on gSimMgr; once it is set, the department no longer asks this turn.
    uint32_t fVisitFlag;
};
constexpr DepartmentScreen kDepartmentScreens[] = {
    {kDeptDiplomacy, 0x1}, {kDeptIndustry, 0x10}, {kDeptTrade, 0x100}, {kDeptTransport, 0x1000}};

// Kind 3, for example, is looked up as picture 403.
constexpr int16_t kCivilianImagePicture = 400; // plus the kind

// Checks the range before indexing, so the -1 of CurrentPower or the number of a lesser country
// gives null instead of a read outside the table. The table's own entry may be null too, so
// callers test the result either way.
TGreatPower* PowerAt(int32_t power)
{
    return power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
}

// Null means either no such power or a power without a city; callers need only the one test.
TCity* CityOf(int32_t power)
{
    TGreatPower* gp = PowerAt(power);
    return gp ? gp->fCity : nullptr;
}

// Without a turn manager the answer is -1, which PowerAt turns into null.
int32_t CurrentPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

} // namespace

// The pointer form of any_cast gives null instead of throwing when the value is empty or holds
// another type. The type must match exactly: a unit stored as a base class pointer or a const
// pointer counts as none. In those cases, and for a null unit, the default facts come back.
CivilianFacts CivilianFactsOf(const std::any& unit)
{
    CivilianFacts facts;
    TCivUnit* const* civilian = std::any_cast<TCivUnit*>(&unit);
    if (!civilian || !*civilian) return facts;
    const TCivUnit& u = **civilian;
    // A borrowed pointer beside copied values: the other facts are a snapshot and do not follow
    // later changes to the unit.
    facts.fUnit = *civilian;
    facts.fKind = u.fKind;
    facts.fTile = u.fLocation;
    facts.fOrder = u.fOrder;
    facts.fTurnsLeft = u.fJobTurns;
    facts.fOwner = u.fOwner;
    // Without an allocated map there is nothing to search, so the unit counts as having work; only
    // HasCivilianWork on an allocated map can make this false.
    facts.fHasWork = !gMapMgr || !gMapMgr->IsAllocated() || gMapMgr->HasCivilianWork(u);
    return facts;
}

// Starts from an empty word and adds the bit of each department whose visit flag is not set. With
// flags 0x1 and 0x100 set, the result is kDeptIndustry | kDeptTransport. Without a turn manager
// nobody asks.
uint32_t DepartmentsAskingForOrders()
{
    if (!gSimMgr) return 0;
    uint32_t word = 0;
    for (const DepartmentScreen& d : kDepartmentScreens)
        if (!gSimMgr->IsTurnFlagSet(d.fVisitFlag)) word |= d.fDepartment;
    return word;
}

// The hooks capture nothing and look up the global managers at each call, so they may be installed
// before a game exists and stay usable when a manager is replaced. That is why the lookups test
// for null and fall back to a neutral answer such as 0, -1 or an empty list.
PanelGameHooks MakePanelGameHooks()
{
    PanelGameHooks hooks;
    hooks.fCurrentPower = CurrentPower;
    // Takes any country, not just a great power, hence the wider range and the other table.
    hooks.fTreasury = [](int32_t country) {
        return country >= 0 && country < kNumCountries && gCountries[country] ? gCountries[country]->fTreasury
                                                                              : 0;
    };
    hooks.fCountryName = [](int32_t country) {
        std::string name;
        if (country >= 0 && country < kNumCountries) TCountry::GetDisplayName(gCountries[country], name);
        return name;
    };

    hooks.fLabourPool = [](int32_t power) {
        LabourCounts counts;
        TCity* city = CityOf(power);
        if (city && city->fPopulation) {
            const TLaborPool& pool = city->fPopulation->fAll;
            counts = {pool.fUntrained, pool.fTrained, pool.fExpert};
        }
        return counts;
    };
    hooks.fLabourValue = [](int32_t power) {
        TGreatPower* gp = PowerAt(power);
        return gp ? int32_t(gp->GetLaborValue()) : 0;
    };
    hooks.fBuildingCapacity = [](int32_t power, int32_t building) {
        TCity* city = CityOf(power);
        return city && building >= 0 && building < kNumBuildings
                   ? int32_t(city->GetBuildingCapacity(int16_t(building)))
                   : 0;
    };
    // The scale is the head count of the same pool that fLabourPool splits by skill.
    hooks.fShipyardScale = [](int32_t power) {
        TCity* city = CityOf(power);
        return city && city->fPopulation ? city->fPopulation->fAll.GetCount() : 0;
    };
    hooks.fStock = [](int32_t power, int32_t commodity) {
        TCity* city = CityOf(power);
        return city && IsCommodity(commodity) ? int32_t(city->Stock(commodity)) : 0;
    };

    hooks.fMerchantCapacity = [](int32_t power) {
        TGreatPower* gp = PowerAt(power);
        return gp ? int32_t(gp->fMerchantCapacity) : 0;
    };
    hooks.fTradeBid = [](int32_t power, int32_t commodity) {
        TGreatPower* gp = PowerAt(power);
        return gp && IsCommodity(commodity) ? int32_t(gp->GetTradeBid(commodity)) : 0;
    };
    hooks.fPrice = [](int32_t commodity) {
        return gTradeMgr && IsCommodity(commodity) ? int32_t(gTradeMgr->GetPrice(commodity)) : 0;
    };

    hooks.fTransport = [](int32_t power) {
        TransportFacts facts;
        TGreatPower* gp = PowerAt(power);
        if (!gp) return facts;
        facts.fCapacity = gp->fTransportCapacity;
        facts.fUsed = gp->fTransportUsed;
        // The panel's array sets the bound, so the power's transport and supply arrays must be at
        // least as long.
        for (size_t c = 0; c < facts.fTransport.size(); ++c) {
            facts.fTransport[c] = gp->fTransport[c];
            facts.fSupply[c] = gp->fSupply[c];
        }
        return facts;
    };
    hooks.fSetTransport = [](int32_t power, int32_t commodity, int32_t value) {
        if (TGreatPower* gp = PowerAt(power)) gp->SetTransport(commodity, value);
    };

    hooks.fUnitModel = [](int32_t power, int32_t unitClass) {
        const int32_t kind = gTechMgr ? gTechMgr->GetNewestUnitKind(power, unitClass) : -1;
        // A negative answer, or no technology manager, becomes kind 0, so the caller cannot tell
        // "no model" from the first kind.
        return std::max(kind, 0);
    };
    hooks.fSelectedProvince = [] { return gArmyMgr ? int32_t(gArmyMgr->fSelectedProvince) : -1; };
    hooks.fProvinceUnits = [](int32_t province) {
        std::vector<ProvinceUnitFacts> units;
        if (!gMapMgr || !IsValidProvince(province)) return units;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
            units.push_back({unit->GetUnitClass(), unit->fOrder, unit->CanUpgrade()});
        return units;
    };
    hooks.fReleaseUnitOfClass = [](int32_t unitClass, int32_t province) {
        return ReleaseUnitOfClass(unitClass, province);
    };
    hooks.fHoldBackUnitOfClass = [](int32_t unitClass, int32_t province) {
        return HoldBackUnitOfClass(unitClass, province);
    };
    hooks.fSetProvinceOrders = [](int32_t order) {
        if (gArmyMgr) gArmyMgr->SetProvinceOrders(order);
    };
    // The strategic map goes on to the next unit that needs orders.
    hooks.fSelectNextUnit = [] {
        // The cast gives null when no map picture exists or it is of another class; the request is
        // then dropped.
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->SelectNextUnit();
    };
    hooks.fProvinceName = [](int32_t province) {
        std::string name;
        if (gMapMgr && IsValidProvince(province)) gMapMgr->GetProvinceName(province, name);
        return name;
    };
    hooks.fProvinceOwner = [](int32_t province) {
        const ProvinceRec* p = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
        return p ? int32_t(p->fOwner) : -1;
    };

    hooks.fCivilian = CivilianFactsOf;
    // The cast from void* is unchecked: the pointer must have started as a TCivUnit*, as fUnit in
    // CivilianFactsOf does.
    hooks.fSelectCivilian = [](void* unit) {
        if (gCivMgr && unit) gCivMgr->SelectUnit(static_cast<TCivUnit*>(unit), false);
    };
    hooks.fSetCivilianOrder = [](int32_t order) {
        if (gCivMgr) gCivMgr->SetCurrentUnitOrder(order);
    };
    hooks.fDisbandCivilian = [] {
        if (gCivMgr) gCivMgr->DisbandCurrentUnit();
    };
    hooks.fUnitImageColumn = [](const CivilianFacts& unit) {
        const int32_t cell = UnitImageCellOfPicture(int16_t(kCivilianImagePicture + unit.fKind));
        // A picture without a cell (negative) falls back to column 0; cell 3 starts at 3 *
        // kUnitImageSize.
        return std::max(cell, 0) * kUnitImageSize;
    };
    hooks.fTileOwner = [](int32_t tile) {
        const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        return t ? int32_t(t->fOwner) : -1;
    };
    // Goes from the country through its provinces to their tiles, so the list is grouped by
    // province in the order the country holds them.
    hooks.fCountryTiles = [](int32_t country) {
        std::vector<CountryTileFacts> tiles;
        if (!gMapMgr || country < 0 || country >= kNumCountries || !gCountries[country]) return tiles;
        for (int32_t province : gCountries[country]->fProvinces) {
            const ProvinceRec* p = gMapMgr->GetProvince(province);
            if (!p) continue;
            for (int16_t tile : p->fTiles) {
                const TileRec* t = gMapMgr->GetTile(tile);
                // A negative entry ends this province's list, not the country's: {12, 40, -1, -1}
                // gives two tiles, then the next province follows.
                if (tile < 0 || !t) break;
                tiles.push_back({tile, gMapMgr->ComputeTerrainClass(tile), t->fHighlight != 0});
            }
        }
        return tiles;
    };
    hooks.fTileResources = [](int32_t tile) {
        TileResourceFacts facts;
        const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        if (!t) return facts;
        facts.fResource = {t->fResource[0], t->fResource[1]};
        facts.fUpperLevel = gMapMgr->GetResourceLevel(tile, true);
        return facts;
    };
    hooks.fTileProvince = [](int32_t tile) {
        const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        return t ? int32_t(t->fProvince) : -1;
    };
    hooks.fOwnsTechnology = [](int32_t power, int32_t tech) {
        return gTechMgr && gTechMgr->Owns(power, tech);
    };
    hooks.fDevelopmentLevel = [](int32_t power, int32_t commodity) {
        return gTechMgr ? int32_t(gTechMgr->GetResourceLevelCap(power, commodity)) : 0;
    };
    // The strategic map centres the tile.
    hooks.fCentreOnTile = [](int32_t tile) {
        if (auto* frame = gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr)
            frame->CenterOnTile(tile);
    };

    hooks.fDepartmentsWord = DepartmentsAskingForOrders;
    return hooks;
}

// Fills two separate hook tables, the panels' and the army screen's; RemovePanelHooks must clear
// both.
void InstallPanelHooks()
{
    InstallPanelGameHooks(MakePanelGameHooks());
    // The army manager's selection is shown by the screen's army toolbar.
    gArmyScreenHooks.fShowProvince = [](int province) {
        // The toolbar is looked up at each call, since it may not be on the screen when a province
        // is selected.
        if (TArmyToolbar* toolbar = FindArmyToolbar()) toolbar->ShowProvince(province);
        return 0;
    };
}

void RemovePanelHooks()
{
    // The empty braces build a default hook set that replaces the whole installed one.
    InstallPanelGameHooks({});
    gArmyScreenHooks.fShowProvince = nullptr;
}
