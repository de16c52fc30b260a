// The units' fixed tables and the lookups on them.
#include "world/units/UnitTables.h"

#include "world/industry/UCommodity.h"

// Holds the fixed numbers of the military kinds and the civilian job lengths. The tables with a
// row per kind are indexed directly by it, so their rows must stay in kind order and a new kind
// needs a row in each. For kinds 0 to 23 the class is the remainder by 8, which is why an upgrade
// that adds 8 keeps the class.
const int16_t kUnitClassByKind[kNumUnitKinds] = {
    0, 1, 2, 3, 4, 5, 6, 7, // first era
    0, 1, 2, 3, 4, 5, 6, 7, // second era
    0, 1, 2, 3, 4, 5, 6, 7, // third era
    8, 8, 8,                // engineers
    9, 9, 9,                // commanders
};

// Column 6 has no scale, so it is not turned into a percentage; the commanders' rows are all zero.
const int16_t kUnitAttributes[kNumUnitKinds][kNumUnitAttributes] = {
    {38, 20, 1, 1, 10, 0, 60},
    {50, 25, 1, 1, 35, 75, 110},
    {75, 30, 1, 1, 10, 0, 120},
    {94, 45, 1, 1, 10, 0, 154},
    {35, 40, 1, 1, 70, 50, 148},
    {40, 90, 1, 1, 60, 0, 206},
    {10, 145, 30, 50, 5, 0, 210},
    {30, 20, 60, 70, 5, 0, 260},
    {92, 48, 1, 1, 33, 0, 180},
    {130, 70, 1, 1, 110, 135, 410},
    {220, 80, 1, 1, 33, 0, 440},
    {250, 100, 1, 1, 33, 0, 520},
    {77, 100, 1, 1, 220, 110, 480},
    {125, 200, 1, 1, 185, 0, 600},
    {22, 250, 110, 240, 10, 0, 650},
    {110, 33, 185, 275, 10, 0, 840},
    {255, 130, 1, 1, 95, 0, 680},
    {350, 190, 1, 1, 320, 240, 1800},
    {600, 220, 1, 1, 100, 0, 1884},
    {675, 270, 1, 1, 100, 0, 1980},
    {350, 250, 1, 1, 700, 0, 1972},
    {700, 850, 1, 1, 550, 0, 4040},
    {100, 550, 500, 650, 150, 0, 2860},
    {600, 160, 625, 960, 40, 0, 3652},
    {13, 10, 155, 1, 10, 0, 193},
    {48, 32, 450, 1, 30, 0, 520},
    {240, 120, 1200, 1, 80, 0, 1440},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};

// Divisors for columns 0 to 5, so none may be 0. They are no upper limit: the 700 of kind 21
// against 150 gives 466 percent.
const int16_t kUnitAttributeScale[kNumScaledAttributes] = {150, 150, 65, 75, 100, 250};

namespace {
constexpr int16_t A = kArms;
constexpr int16_t H = kHorses;
constexpr int16_t F = kFuel;
} // namespace

// Kind 6 takes 2 Arms, 1 Horses, 1000 money and 2 labour; a commodity of -1 goes with an amount of
// 0.
const int16_t kUnitOrderCosts[kNumUnitKinds][7] = {
    {0, -1, 0, -1, 0, 0, 1},    {1, A, 1, -1, 0, 200, 1},   {2, A, 1, -1, 0, 500, 1},
    {3, A, 1, -1, 0, 1000, 2},  {4, A, 1, H, 1, 100, 1},    {5, A, 1, H, 1, 500, 2},
    {6, A, 2, H, 1, 1000, 2},   {7, A, 2, -1, 0, 1000, 2},  {8, -1, 0, -1, 0, 0, 1},
    {9, A, 2, -1, 0, 3000, 1},  {10, A, 2, -1, 0, 3000, 1}, {11, A, 2, -1, 0, 4000, 2},
    {12, A, 2, H, 1, 2000, 1},  {13, A, 2, H, 1, 3500, 2},  {14, A, 4, H, 1, 5000, 2},
    {15, A, 4, -1, 0, 5000, 2}, {16, -1, 0, -1, 0, 0, 1},   {17, A, 4, -1, 0, 5000, 2},
    {18, A, 4, -1, 0, 5000, 2}, {19, A, 4, -1, 0, 7000, 2}, {20, A, 4, F, 4, 5000, 2},
    {21, A, 10, F, 4, 9000, 2}, {22, A, 6, F, 4, 5000, 2},  {23, A, 8, -1, 0, 9000, 2},
    {24, A, 2, -1, 0, 5000, 4}, {25, A, 2, -1, 0, 7000, 4}, {26, A, 3, -1, 0, 9000, 4},
    {27, -1, 0, -1, 0, 0, 4},   {28, -1, 0, -1, 0, 0, 4},   {29, -1, 0, -1, 0, 0, 4},
};

// The header compares with a plain 16; a renumbered commodity list stops the build here instead of
// giving wrong Arms costs.
static_assert(kArms == 16, "GetKindArmsCost names the Arms by number");

// Orders 6, 7, 10 and 11 take 3 turns and order 12 takes 4; orders 0 to 4 and 9 are no timed jobs.
const int16_t kCivilianJobTurns[kNumCivilianOrders] = {0, 0, 0, 0, 0, 1, 3, 3, 1, 0, 3, 3, 4, 1};

int32_t GetKindAttributePercent(int kind, int attribute)
{
    if (kind < 0 || kind >= kNumUnitKinds || attribute < 0 || attribute >= kNumScaledAttributes) return 0;
    return int32_t(kUnitAttributes[kind][attribute]) * 100 / kUnitAttributeScale[attribute];
}

int GetCivilianJobTurns(int order)
{
    return order >= 0 && order < kNumCivilianOrders ? kCivilianJobTurns[order] : 0;
}
