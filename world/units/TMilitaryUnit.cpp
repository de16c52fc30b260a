// A military unit: its place in the province chain, its trail, upgrades and its saved form; the
// search by serial and the end-of-combat settling of every country's units.
#include "world/units/TMilitaryUnit.h"

#include <algorithm>
#include <vector>

#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"

// Keeps a land unit in two structures at once: the linked chain of its province, sorted by unit
// class, and the fUnits list of its country. Init runs the base placement, which sets the kind and
// then calls back into SetLocation and AddToOwnerList here. Read enters the chain through
// SetLocation too, and its field order must match Write. After combat the survivors tick their
// order, while the others leave the chain first and are then freed, which takes them off the
// country's list.
const os::RuntimeClass TMilitaryUnit::kRuntimeClass = os::DeclareClass<TMilitaryUnit, TUnit>("TMilitaryUnit");
static const os::ClassRegistrar sRegisterTMilitaryUnit(TMilitaryUnit::kRuntimeClass);

namespace {

constexpr int kUnitValues[kNumUnitKinds] = {70,  137, 135, 164, 165, 211, 193, 300, 95,  243,
                                            230, 265, 230, 275, 323, 549, 170, 450, 471, 495,
                                            493, 1010, 715, 913, 193, 260, 360, 200, 200, 200};

TUnit** ProvinceHead(int province)
{
    return gMapMgr ? gMapMgr->ProvinceUnitHead(province) : nullptr;
}

int ClassOf(const TUnit* unit)
{
    return static_cast<const TMilitaryUnit*>(unit)->GetUnitClass();
}

// The upgrade's costs from the row of the kind it leads to.
void UpgradeCostsOf(int kind, int& arms, int& money, int& fuel)
{
    // Kind 20 gives 4 Arms, 4 Fuel and 5000 money; kind 12 names Horses second, so its upgrade
    // takes 2 Arms, 2000 money and no fuel.
    const int16_t* row = kUnitOrderCosts[kind];
    arms = row[kCostFirstAmount];
    fuel = row[kCostSecondCommodity] == kFuel ? row[kCostSecondAmount] : 0;
    money = row[kCostMoney];
}

bool IsUnitKindAvailable(int owner, int kind)
{
    return gTechMgr && gTechMgr->IsUnitKindAvailable(owner, kind);
}

// Lowers a stock of the owner: a great power's industry, or a minor nation's own stock.
void LowerStock(TCountry& owner, int commodity, int amount)
{
    if (amount == 0) return;
    if (auto* power = dynamic_cast<TGreatPower*>(&owner))
        power->SetStock(commodity, power->GetStock(commodity) - amount);
    else if (auto* minor = dynamic_cast<TMinor*>(&owner))
        minor->fStock[size_t(commodity)] = int16_t(minor->fStock[size_t(commodity)] - amount);
}

} // namespace

void (*gForceLeavesMission)(TObject* mission, const TObject* force) = nullptr;

TMilitaryUnit::TMilitaryUnit()
{
    fMilitary = 1;
    fTrail.fill(-1);
}

TMilitaryUnit::~TMilitaryUnit()
{
    // The hook is null until the computer players set it, and a unit without a mission has nobody
    // to tell.
    if (fMission && gForceLeavesMission) gForceLeavesMission(fMission, this);
}

void TMilitaryUnit::Init(int kind, int province, TCountry* owner, int creationValue)
{
    fMilitary = 1;
    fLocation = -1;
    TUnit::Init(kind, province, owner, creationValue);
    // Kind 19 gives era 2; engineers and commanders, kinds 24 to 29, give 3.
    fEra = int16_t(kind / 8);
    if (kind >= kFirstCommanderKind && owner) owner->MakePlaceName(fName);
    // Must follow the base Init, because the trail copies fLocation, which is -1 until then.
    ResetTrail();
}

void TMilitaryUnit::SetLocation(int province)
{
    // A unit alone in its chain has no links, so fLocation counts as well; the old location is
    // needed to find the head that may point at this unit.
    if (fLocation != -1 || fPrevious || fNext) LeaveChain(ProvinceHead(fLocation));
    fLocation = -1;
    if (TUnit** head = IsValidProvince(province) ? ProvinceHead(province) : nullptr) {
        const int unitClass = GetUnitClass();
        // Equal classes go behind the newcomer. With classes 1, 3, 3, 5 in the chain, a new 3
        // stops at the 1 and is linked in before the first 3.
        if (!*head || ClassOf(*head) >= unitClass) {
            fPrevious = nullptr;
            fNext = *head;
            if (fNext) fNext->fPrevious = this;
            *head = this;
        } else {
            TUnit* after = *head;
            while (after->fNext && ClassOf(after->fNext) < unitClass) after = after->fNext;
            fPrevious = after;
            fNext = after->fNext;
            if (fNext) fNext->fPrevious = this;
            after->fNext = this;
        }
    }
    fLocation = int16_t(IsValidProvince(province) ? province : -1);
    // A caller that wants to keep the target must put it back afterwards, as TUnit::Read does.
    fTarget = -1;
}

void TMilitaryUnit::Detach()
{
    SetLocation(-1);
    ResetTrail();
}

void TMilitaryUnit::ResetTrail()
{
    fTrail.fill(fLocation);
}

int TMilitaryUnit::GetArmsCost() const
{
    if (fKind >= kFirstCommanderKind && fKind < kNumUnitKinds) return 1;
    return GetKindArmsCost(fKind);
}

int TMilitaryUnit::GetUpgradeKind() const
{
    // Kind 3 leads to 11 and 11 to 19; engineers and commanders go up by one. Kinds 16 to 23, 26
    // and 29 are the last of their lines.
    int next = -1;
    if (fKind >= 0 && fKind <= 15)
        next = fKind + 8;
    else if (fKind == 24 || fKind == 25 || fKind == 27 || fKind == 28)
        next = fKind + 1;
    if (next == -1) return -1;
    // An available next kind is offered. If it is not available but the present kind is, there is
    // no upgrade; if neither is, the next kind is offered all the same.
    if (IsUnitKindAvailable(fOwner, next)) return next;
    if (IsUnitKindAvailable(fOwner, fKind)) return -1;
    return next;
}

void TMilitaryUnit::GetUpgradeCosts(int& kind, int& arms, int& money, int& fuel) const
{
    kind = GetUpgradeKind();
    arms = money = fuel = 0;
    if (kind != -1) UpgradeCostsOf(kind, arms, money, fuel);
}

bool TMilitaryUnit::Upgrade()
{
    const int next = GetUpgradeKind();
    if (next == -1 || !fOwnerCountry) return false;
    int arms = 0;
    int money = 0;
    int fuel = 0;
    UpgradeCostsOf(next, arms, money, fuel);
    TCountry& owner = *fOwnerCountry;
    // The checks come before the first payment, so a refusal leaves the owner's stocks and
    // treasury unchanged.
    if (owner.GetStock(kArms) < arms || owner.GetStock(kFuel) < fuel) return false;
    if (const auto* power = dynamic_cast<const TGreatPower*>(&owner); power && power->fHuman) {
        // With 1000 in the treasury and a credit limit of 500000 the room is 6000: a price of 5000
        // passes, 7000 is refused. Negative room counts as 0, so an upgrade without a money price
        // still goes through in debt. Other owners skip this test.
        const int64_t room = int64_t(power->fTreasury) + power->fCreditLimit / 100;
        if (money > std::max<int64_t>(room, 0)) return false;
    }
    LowerStock(owner, kArms, arms);
    LowerStock(owner, kFuel, fuel);
    owner.AdjustTreasury(-money);
    // The new kind has the same class, so the unit's place in the sorted chain stays right.
    fKind = int16_t(next);
    return true;
}

bool TMilitaryUnit::AddToOwnerList(TCountry& owner)
{
    owner.fUnits.push_back(this);
    return true;
}

void TMilitaryUnit::RemoveFromOwnerList()
{
    if (!fOwnerCountry) return;
    auto& list = fOwnerCountry->fUnits;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TMilitaryUnit::IsSoundKind(int kind) const
{
    return kind >= 0 && kind < kNumUnitKinds;
}
bool TMilitaryUnit::IsSoundLocation(int location) const
{
    return IsValidProvince(location);
}

void TMilitaryUnit::Write(TStream& s) const
{
    TUnit::Write(s);
    s.WriteString(fName);
    WriteShortsBE(s, fTrail.data(), kUnitTrailLength);
    s.WriteShort(fStrength);
    s.WriteShort(fEra);
    s.WriteShort(fExperience);
    s.WriteShort(fBattleFlags);
}

void TMilitaryUnit::Read(TStream& s)
{
    TUnit::Read(s);
    if (s.Failed()) return;
    // Read into locals first: a stream that fails part way leaves these fields as they were,
    // though the base part is already taken over.
    std::string name;
    s.ReadBoundedString(name, kMaxUnitNameLength);
    std::array<int16_t, kUnitTrailLength> trail{};
    ReadShortsBE(s, trail.data(), 3);
    ReadShortsBE(s, trail.data() + 3, 3);
    const int16_t strength = s.ReadShort();
    const int16_t era = s.ReadShort();
    const int16_t experience = s.ReadShort();
    const int16_t battleFlags = s.ReadShort();
    if (s.Failed()) return;
    fName = std::move(name);
    fTrail = trail;
    fStrength = strength;
    fEra = era;
    fExperience = experience;
    fBattleFlags = battleFlags;
}

TMilitaryUnit* FindMilitaryUnitBySerial(int32_t serial)
{
    // Units read from saves without serials carry 0, so 0 must not match.
    if (serial == 0) return nullptr;
    for (const TCountry* country : gCountries) {
        if (!country) continue;
        for (TMilitaryUnit* unit : country->fUnits)
            if (unit->fSerial == serial) return unit;
    }
    return nullptr;
}

int GetProvinceArmyValue(int province)
{
    // Kinds 0, 8 and 27 together give 70 + 95 + 200 = 365; a unit's strength does not count.
    int value = 0;
    for (const TMilitaryUnit* unit = gMapMgr ? gMapMgr->GetFirstUnit(province) : nullptr; unit;
         unit = unit->NextInProvince())
        if (unit->fKind >= 0 && unit->fKind < kNumUnitKinds) value += kUnitValues[unit->fKind];
    return value;
}

void SettleUnitsAfterCombat()
{
    if (gMapMgr) gMapMgr->ClearMoveArrows();
    for (TCountry* country : gCountries) {
        if (!country) continue;
        // A freed unit leaves its country's list: walk a copy, kept between turns.
        static std::vector<TMilitaryUnit*> units;
        units.assign(country->fUnits.begin(), country->fUnits.end());
        for (TMilitaryUnit* unit : units) {
            if (unit->fStrength > 0 && unit->fLocation != -1) {
                unit->TickOrder();
            } else {
                unit->Detach();
                unit->Free();
            }
        }
    }
}
