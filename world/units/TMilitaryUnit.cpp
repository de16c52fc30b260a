// A military unit's country-facing state, its province bookkeeping and the army value table.
#include "world/units/TMilitaryUnit.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"

const os::RuntimeClass TMilitaryUnit::kRuntimeClass = os::DeclareClass<TMilitaryUnit, TObject>("TMilitaryUnit");
static const os::ClassRegistrar sRegisterTMilitaryUnit(TMilitaryUnit::kRuntimeClass);

int16_t gUnitKindCosts[kNumUnitKinds][7] = {};

namespace {

constexpr int kUnitValues[kNumUnitKinds] = {70,  137, 135, 164, 165, 211, 193, 300, 95,  243,
                                            230, 265, 230, 275, 323, 549, 170, 450, 471, 495,
                                            493, 1010, 715, 913, 193, 260, 360, 200, 200, 200};

std::vector<TMilitaryUnit*>* ProvinceList(int province)
{
    if (!gMapMgr || !IsValidProvince(province) || province >= int(gMapMgr->fProvinceUnits.size())) return nullptr;
    return &gMapMgr->fProvinceUnits[size_t(province)];
}

} // namespace

void TMilitaryUnit::Init(int kind, int province, TCountry* owner, int)
{
    fKind = int16_t(kind);
    fOwner = owner ? owner->fID : -1;
    if (owner) owner->fUnits.push_back(this);
    SetLocation(province);
}

// Garrison kinds (the three a country raises for its provinces) form class 0; the military work
// supplies the full class table.
int TMilitaryUnit::GetUnitClass() const { return (fKind == 0 || fKind == 8 || fKind == 16) ? 0 : 1; }

void TMilitaryUnit::SetOrder(int order, int target)
{
    fOrder = int16_t(order);
    fTarget = int16_t(target);
}

void TMilitaryUnit::SetLocation(int province)
{
    if (auto* list = ProvinceList(fLocation)) list->erase(std::remove(list->begin(), list->end(), this), list->end());
    fLocation = int16_t(IsValidProvince(province) ? province : -1);
    if (auto* list = ProvinceList(fLocation)) list->push_back(this);
}

void TMilitaryUnit::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fKind);
    s.WriteShort(fOwner);
    s.WriteShort(fLocation);
    s.WriteShort(fOrder);
    s.WriteShort(fTarget);
    s.WriteShort(fSerial);
    s.WriteShort(fExperience);
    s.WriteString(fName);
}

void TMilitaryUnit::Read(TStream& s)
{
    TObject::Read(s);
    const int16_t kind = s.ReadShort();
    const int16_t owner = s.ReadShort();
    const int16_t location = s.ReadShort();
    const int16_t order = s.ReadShort();
    const int16_t target = s.ReadShort();
    const int16_t serial = s.ReadShort();
    const int16_t experience = s.ReadShort();
    std::string name;
    s.ReadString(name);
    if (s.Failed() || kind < 0 || kind >= kNumUnitKinds || (location != -1 && !IsValidProvince(location))) {
        s.SetFailed();
        return;
    }
    fKind = kind;
    fOwner = owner;
    fOrder = order;
    fTarget = target;
    fSerial = serial;
    fExperience = experience;
    fName = std::move(name);
    SetLocation(location);
}

void TMilitaryUnit::Free()
{
    SetLocation(-1);
    TObject::Free();
}

int GetProvinceArmyValue(int province)
{
    const auto* list = ProvinceList(province);
    if (!list) return 0;
    int value = 0;
    for (const TMilitaryUnit* unit : *list)
        if (unit->fKind >= 0 && unit->fKind < kNumUnitKinds) value += kUnitValues[unit->fKind];
    return value;
}
