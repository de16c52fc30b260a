// The fixed tables of the units: the class of each military kind, the seven attributes of a kind
// and their scales, what a kind costs to train (also what an upgrade to it costs), and how many
// turns each civilian job takes.
#pragma once

#include <cstdint>

constexpr int kNumUnitKinds = 30;        // military kinds 0-29
constexpr int kNumCivilianUnitKinds = 9; // civilian kinds 0-8
constexpr int kNumUnitAttributes = 7;
constexpr int kNumScaledAttributes = 6; // attribute 6 has no scale
constexpr int kNumCivilianOrders = 14;  // civilian orders 0-13

// Unit classes: 0-7 the line classes of every era, 8 engineers, 9 commanders.
constexpr int kUnitClassEngineers = 8;
constexpr int kUnitClassCommanders = 9;
constexpr int kFirstCommanderKind = 27;

// The class of each military kind.
extern const int16_t kUnitClassByKind[kNumUnitKinds];
// Seven attributes per kind, and the scale maxima of attributes 0-5.
extern const int16_t kUnitAttributes[kNumUnitKinds][kNumUnitAttributes];
extern const int16_t kUnitAttributeScale[kNumScaledAttributes];

// The cost row of a kind: the kind itself, first commodity, its amount, second commodity, its
// amount, money, labour; -1 where no commodity is named.
enum UnitCostColumn : int {
    kCostKind = 0,
    kCostFirstCommodity = 1,
    kCostFirstAmount = 2,
    kCostSecondCommodity = 3,
    kCostSecondAmount = 4,
    kCostMoney = 5,
    kCostLabour = 6,
};
extern const int16_t kUnitOrderCosts[kNumUnitKinds][7];

// Turns each civilian order 0-13 takes; 0 for an order that is no timed job.
extern const int16_t kCivilianJobTurns[kNumCivilianOrders];

// The class of a kind; -1 for a kind outside 0-29. (Inline: the strength measures ask for every unit's
// class and Arms many times a turn.)
inline int GetKindUnitClass(int kind)
{
    return kind >= 0 && kind < kNumUnitKinds ? kUnitClassByKind[kind] : -1;
}
// The Arms a kind costs (its first amount when the first commodity is Arms); 0 otherwise.
inline int GetKindArmsCost(int kind)
{
    constexpr int16_t kArmsCommodity = 16; // kArms of the commodity list (checked where the tables are)
    if (kind < 0 || kind >= kNumUnitKinds) return 0;
    return kUnitOrderCosts[kind][kCostFirstCommodity] == kArmsCommodity
               ? kUnitOrderCosts[kind][kCostFirstAmount]
               : 0;
}
// kUnitAttributes[kind][attribute] x 100 / the attribute's scale, for attributes 0-5; 0 outside. (Inline: the
// computer powers' purchases and missions ask for it many times a turn.)
inline int32_t GetKindAttributePercent(int kind, int attribute)
{
    if (kind < 0 || kind >= kNumUnitKinds || attribute < 0 || attribute >= kNumScaledAttributes) return 0;
    return int32_t(kUnitAttributes[kind][attribute]) * 100 / kUnitAttributeScale[attribute];
}
// The turns a civilian order takes; 0 for orders outside 0-13.
int GetCivilianJobTurns(int order);
