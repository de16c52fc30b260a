// The great power as its national industry sees it.
#include "world/countries/GreatPowerCityOwner.h"

#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TOcean.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/ShipClasses.h"
#include "world/units/TMilitaryUnit.h"

namespace {
// Answers the industry's questions and carries out its orders on one great power, by reading or
// changing the power's fields or by passing the call on to it. Lookups by commodity, notice kind
// or ship class check the index first and answer 0 when it is out of range. Figures that could
// outgrow 16 bits are worked out in 32 bits and clamped. The transport calls share two records on
// the power, the amount moved per commodity and the total capacity used, which AddMoved changes
// together. The calls that make units and ships report success as a bool.
constexpr int16_t kVeteranExperience = 100; // units raised once the veterans' notice was shown
bool IsCommodityIndex(int16_t c) { return c >= 0 && c < kNumCommodities; }
bool IsShipClass(int16_t c)
{
    return c >= 0 && c < kNumShipClasses;
}
} // namespace

bool TGreatPowerCityOwner::IsHuman() const { return fPower->fHuman != 0; }
bool TGreatPowerCityOwner::IsPlayedByPerson() const { return fPower->PlayedByPerson(); }
int32_t TGreatPowerCityOwner::GetTreasury() const { return fPower->fTreasury; }
void TGreatPowerCityOwner::AdjustTreasury(int32_t delta) { fPower->AdjustTreasury(delta); }
int32_t TGreatPowerCityOwner::GetCreditLimit() const { return fPower->fCreditLimit; }
int16_t TGreatPowerCityOwner::GetProvinceCount() const { return Clamp16(int32_t(fPower->fProvinces.size())); }

int16_t TGreatPowerCityOwner::GetNoticeState(int16_t kind) const
{
    return kind >= 0 && kind < kNumNoticeKinds ? fPower->fNoticeState[size_t(kind)] : 0;
}

void TGreatPowerCityOwner::SetAlert(int16_t kind, int16_t argument) { fPower->SetAlert(kind, argument); }

void TGreatPowerCityOwner::RecordHistory(int16_t kind, int16_t value, int16_t count)
{
    // Without a turn manager the entry is dated turn 0.
    const int16_t turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    fPower->fHistory.push_back({turn, kind, value, count});
}

int32_t TGreatPowerCityOwner::GetArmySize() const { return fPower->GetArmySize(); }
int16_t TGreatPowerCityOwner::GetTransportCapacity() const { return fPower->fTransportCapacity; }
// Leaves fTransportUsed alone, so a capacity set below what is in use makes the free capacity
// negative: 10 with 14 used gives -4.
void TGreatPowerCityOwner::SetTransportCapacity(int16_t value) { fPower->fTransportCapacity = value; }

int16_t TGreatPowerCityOwner::GetFreeTransportCapacity() const
{
    return Clamp16(int32_t(fPower->fTransportCapacity) - fPower->fTransportUsed);
}

int16_t TGreatPowerCityOwner::GetUnmovedSupply(int16_t c) const
{
    // What the territory yields less what is already moved: a supply of 12 with 5 moved leaves 7.
    return IsCommodityIndex(c) ? Clamp16(int32_t(fPower->fSupply[size_t(c)]) - fPower->fTransport[size_t(c)]) : 0;
}

void TGreatPowerCityOwner::AddMoved(int16_t c, int16_t amount)
{
    if (!IsCommodityIndex(c)) return;
    // Both figures must change by the same amount, or the free capacity would no longer match what
    // is moved. Neither supply nor free capacity is checked here, so the caller has to bound the
    // amount first.
    fPower->fTransport[size_t(c)] = Clamp16(int32_t(fPower->fTransport[size_t(c)]) + amount);
    fPower->fTransportUsed = Clamp16(int32_t(fPower->fTransportUsed) + amount);
}

int16_t TGreatPowerCityOwner::GetDeliveredSupply(int16_t c) const
{
    return IsCommodityIndex(c) ? fPower->fTransport[size_t(c)] : 0;
}

int16_t TGreatPowerCityOwner::GetProjectedFood(int16_t c) const
{
    return IsCommodityIndex(c) ? fPower->fTransport[size_t(c)] : 0;
}

void TGreatPowerCityOwner::CollectTerritoryProduction() { fPower->CollectTerritoryProduction(); }
void TGreatPowerCityOwner::TradeHook(const int16_t* stocks) { fPower->TradeHook(stocks); }
int32_t TGreatPowerCityOwner::GetNavalFigure() const { return fPower->GetFleetFigure(); }

int16_t TGreatPowerCityOwner::GetDifficulty() const
{
    return int16_t(GameDifficulty());
}

bool TGreatPowerCityOwner::LocalPowerOwnsTechnology(int16_t tech) const
{
    // Asks about the simulation's current power, which need not be fPower; false while either
    // manager is absent.
    return gSimMgr && gTechMgr && gTechMgr->Owns(gSimMgr->GetCurrentPower(), tech);
}

void TGreatPowerCityOwner::RefreshViews()
{
    if (gTurnEngineHooks.fRedrawCityScreen) gTurnEngineHooks.fRedrawCityScreen();
}

int16_t TGreatPowerCityOwner::GetTownTile(const TTown* town) const { return town ? town->fTile : -1; }

bool TGreatPowerCityOwner::CreateMilitaryUnit(int16_t kind, int16_t tile, bool veteran)
{
    // Without a map or a record for the tile, the unit is still made, with province -1.
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // Tested before the allocation, so a refused kind leaves no half-made unit behind.
    if (kind < 0 || kind >= kNumUnitKinds) return false;
    auto* unit = new TMilitaryUnit;
    unit->Init(kind, rec ? rec->fProvince : -1, fPower, 0);
    // Set after Init, so that no starting value written there can replace it.
    if (veteran) unit->fExperience = kVeteranExperience;
    return true;
}

bool TGreatPowerCityOwner::CreateCivilianUnit(int16_t kind, int16_t tile)
{
    auto* unit = new TCivUnit;
    unit->Init(kind, tile, fPower);
    return true;
}

bool TGreatPowerCityOwner::CreateShip(int16_t shipClass, const TTown*)
{
    // The port zone is found from the power's id, and the town argument is not used. A negative
    // zone or an unset gCreateShip hook means no ship and the answer false.
    const int zone = FindCapitalPortZone(fPower->fID);
    if (zone < 0 || !gCreateShip) return false;
    gCreateShip(shipClass, zone, fPower->fID);
    return true;
}

int16_t TGreatPowerCityOwner::GetShipClassAttack(int16_t c) const { return IsShipClass(c) ? kShipClassTable[size_t(c)].fAttack : 0; }
int16_t TGreatPowerCityOwner::GetShipClassSpeed(int16_t c) const { return IsShipClass(c) ? kShipClassTable[size_t(c)].fSpeed : 0; }
int16_t TGreatPowerCityOwner::GetShipClassCargo(int16_t c) const { return IsShipClass(c) ? kShipClassTable[size_t(c)].fCargo : 0; }
