// The army selection and the province orders.
#include "world/units/ArmyOrders.h"

#include "world/map/UMap.h"
#include "world/units/TMilitaryUnit.h"

int16_t gSelectedArmyProvince = -1;
void (*gShowArmySelection)(int province) = nullptr;

namespace {

constexpr int kIdle = 0;
constexpr int kHeldBack = 4;

// Includes the check for a missing map manager, so callers may use gMapMgr freely once this
// returns true.
bool IsRealProvince(int province)
{
    return gMapMgr && province >= 0 && province < kNumProvinces;
}

int IdleOfClass(int unitClass, int province)
{
    int idle = 0;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        if (unit->GetUnitClass() == unitClass && unit->fOrder == kIdle) ++idle;
    return idle;
}

} // namespace

void SelectArmyProvince(int province)
{
    // The number is stored, and announced below, even when it is no real province; the check
    // governs just the reset of orders.
    gSelectedArmyProvince = int16_t(province);
    // Units with order 2 keep it, and so do units of class 0 whatever their order.
    if (IsRealProvince(province))
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
            if (unit->GetUnitClass() != 0 && (unit->fOrder == 3 || unit->fOrder == 4)) unit->fOrder = kIdle;
    if (gShowArmySelection) gShowArmySelection(province);
}

int HoldBackUnitOfClass(int unitClass, int province)
{
    if (!IsRealProvince(province)) return 0;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        if (unit->GetUnitClass() == unitClass && unit->fOrder == kIdle) {
            // One unit changes per call: with three idle units of the class, this marks the first
            // and the count returned is 2.
            unit->fOrder = kHeldBack;
            break;
        }
    return IdleOfClass(unitClass, province);
}

int ReleaseUnitOfClass(int unitClass, int province)
{
    if (!IsRealProvince(province)) return 0;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
        if (unit->GetUnitClass() == unitClass && unit->fOrder >= 2 && unit->fOrder <= 4) {
            unit->fOrder = kIdle;
            break;
        }
    // Counted after the change, so the released unit is included.
    return IdleOfClass(unitClass, province);
}

void SetProvinceOrders(int order)
{
    // A unit that already has an order keeps it, because the loop touches idle units alone.
    if (!IsRealProvince(gSelectedArmyProvince) || order < 2 || order > 4) return;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(gSelectedArmyProvince))
        if (unit->fOrder == kIdle) unit->fOrder = order;
}
