// A military unit's upgrade to the next kind of its line, and the cost table of the unit kinds.
#include <algorithm>

#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/units/TMilitaryUnit.h"

// The row index equals the kind in column 0. Columns 1-2 and 3-4 are pairs of commodity and
// amount, with -1 for no commodity, and column 5 is money. CostOf reads columns 2 to 5, so a new
// column must not shift them.
const int16_t kUnitOrderCosts[kNumUnitKinds][7] = {
    {0, -1, 0, -1, 0, 0, 1},
    {1, kArms, 1, -1, 0, 200, 1},
    {2, kArms, 1, -1, 0, 500, 1},
    {3, kArms, 1, -1, 0, 1000, 2},
    {4, kArms, 1, kHorses, 1, 100, 1},
    {5, kArms, 1, kHorses, 1, 500, 2},
    {6, kArms, 2, kHorses, 1, 1000, 2},
    {7, kArms, 2, -1, 0, 1000, 2},
    {8, -1, 0, -1, 0, 0, 1},
    {9, kArms, 2, -1, 0, 3000, 1},
    {10, kArms, 2, -1, 0, 3000, 1},
    {11, kArms, 2, -1, 0, 4000, 2},
    {12, kArms, 2, kHorses, 1, 2000, 1},
    {13, kArms, 2, kHorses, 1, 3500, 2},
    {14, kArms, 4, kHorses, 1, 5000, 2},
    {15, kArms, 4, -1, 0, 5000, 2},
    {16, -1, 0, -1, 0, 0, 1},
    {17, kArms, 4, -1, 0, 5000, 2},
    {18, kArms, 4, -1, 0, 5000, 2},
    {19, kArms, 4, -1, 0, 7000, 2},
    {20, kArms, 4, kFuel, 4, 5000, 2},
    {21, kArms, 10, kFuel, 4, 9000, 2},
    {22, kArms, 6, kFuel, 4, 5000, 2},
    {23, kArms, 8, -1, 0, 9000, 2},
    {24, kArms, 2, -1, 0, 5000, 4},
    {25, kArms, 2, -1, 0, 7000, 4},
    {26, kArms, 3, -1, 0, 9000, 4},
    {27, -1, 0, -1, 0, 0, 4},
    {28, -1, 0, -1, 0, 0, 4},
    {29, -1, 0, -1, 0, 0, 4},
};

namespace {

// The kind one step along the unit's line: one era later for kinds 0-15, the next engineer or
// commander; -1 for the last of each line.
int16_t NextKindOf(int kind)
{
    // Kind 3 leads to 11, 11 to 19, and 19 ends the line with -1.
    if (kind >= 0 && kind < 16) return int16_t(kind + 8);
    if (kind == 24 || kind == 25 || kind == 27 || kind == 28) return int16_t(kind + 1);
    return -1;
}

struct UpgradeCost {
    int16_t fArms = 0;
    int16_t fFuel = 0;
    int16_t fMoney = 0;
};

// Arms, fuel and money make up the price. Horses in the second pair are left out: kind 14 costs 4
// arms and 5000 money, while kind 20 also costs 4 fuel.
UpgradeCost CostOf(int kind)
{
    UpgradeCost cost;
    // GetUpgradeCosts passes -1 when there is no upgrade and relies on the zeros returned here.
    if (kind < 0 || kind >= kNumUnitKinds) return cost;
    const int16_t* row = kUnitOrderCosts[kind];
    cost.fArms = row[2];
    cost.fFuel = row[3] == kFuel ? row[4] : int16_t(0);
    cost.fMoney = row[5];
    return cost;
}

TCountry* OwnerOf(int owner)
{
    return owner >= 0 && owner < kNumCountries ? gCountries[owner] : nullptr;
}

} // namespace

int16_t TMilitaryUnit::GetUpgradeKind() const
{
    const int16_t next = NextKindOf(fKind);
    if (next < 0) return -1;
    const bool nextAvailable = gTechMgr && gTechMgr->IsUnitKindAvailable(fOwner, next);
    const bool ownAvailable = gTechMgr && gTechMgr->IsUnitKindAvailable(fOwner, fKind);
    if (nextAvailable) return next;
    // With the next kind unavailable, the unit stays as it is if its own kind is available; if
    // neither is, the next kind is still returned.
    return ownAvailable ? int16_t(-1) : next;
}

// The checks all come before the first change, so a false result leaves the unit, the stocks and
// the treasury as they were.
bool TMilitaryUnit::Upgrade()
{
    const int16_t next = GetUpgradeKind();
    if (next < 0) return false;
    const UpgradeCost cost = CostOf(next);
    TCountry* owner = OwnerOf(fOwner);
    if (!owner) return false;
    if (owner->GetStock(kArms) < cost.fArms || owner->GetStock(kFuel) < cost.fFuel) return false;
    auto* power = owner->IsGreatPower() ? static_cast<TGreatPower*>(owner) : nullptr;
    if (power && power->fHuman) {
        // A hundredth of the credit limit counts as money: treasury 500 and limit 200000 give room
        // for 2500. The floor of 0 lets a free upgrade through for a power deep in debt.
        const int32_t room = std::max<int32_t>(power->fTreasury + power->fCreditLimit / 100, 0);
        if (cost.fMoney > room) return false;
    }
    // Stocks are taken from great powers; the money below is charged to whichever country owns the
    // unit.
    if (power) {
        if (cost.fArms != 0) power->SetStock(kArms, power->GetStock(kArms) - cost.fArms);
        if (cost.fFuel != 0) power->SetStock(kFuel, power->GetStock(kFuel) - cost.fFuel);
    }
    owner->AdjustTreasury(-cost.fMoney);
    fKind = next;
    return true;
}

void TMilitaryUnit::GetUpgradeCosts(int16_t& kind, int16_t& arms, int16_t& money, int16_t& fuel) const
{
    kind = GetUpgradeKind();
    const UpgradeCost cost = CostOf(kind);
    arms = cost.fArms;
    money = cost.fMoney;
    fuel = cost.fFuel;
}
