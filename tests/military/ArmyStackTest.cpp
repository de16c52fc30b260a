// Army stacks: their unit order, removal, the iteration's end, the stack list's order, and the stream form
// (serials kept whole, units no longer in the owner's list skipped).
#include <gtest/gtest.h>

#include <vector>

#include "tests/military/ArmyTestSupport.h"

using armytest::ArmyWorld;
using namespace armytest;

namespace {

std::vector<TMilitaryUnit*> Walk(TArmyStack& stack)
{
    std::vector<TMilitaryUnit*> units;
    for (TMilitaryUnit* u = stack.FirstUnit(); u; u = stack.NextUnit()) units.push_back(u);
    return units;
}

TEST(ArmyStack, UnitsComeBackLastAddedFirstAndRemovalKeepsTheRest)
{
    ArmyWorld w;
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* b = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* c = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* stranger = w.Place(kA, kInfantry, 0);
    TArmyStack stack;
    stack.Init(kA, 1, 0);
    for (TMilitaryUnit* u : {a, b, c}) stack.AddUnit(u);
    EXPECT_EQ(Walk(stack), (std::vector<TMilitaryUnit*>{c, b, a}));
    EXPECT_EQ(stack.fCount, 3);

    stack.RemoveUnit(stranger);
    EXPECT_EQ(Walk(stack), (std::vector<TMilitaryUnit*>{c, b, a}));
    stack.RemoveUnit(c);
    EXPECT_EQ(Walk(stack), (std::vector<TMilitaryUnit*>{b, a}));
    EXPECT_EQ(stack.fCount, 2);

    // After the last unit the iteration keeps answering none.
    stack.FirstUnit();
    stack.NextUnit();
    EXPECT_EQ(stack.NextUnit(), nullptr);
    EXPECT_EQ(stack.NextUnit(), nullptr);
}

TEST(ArmyStack, TheListSortsHighestKeyFirst)
{
    TArmyStackList list;
    for (int16_t key : {1300, 257, 1290}) {
        auto* stack = new TArmyStack;
        stack->Init(kA, 0, 0);
        stack->fKey = key;
        list.AddFront(stack);
    }
    list.SortByKey();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(1)->fKey, 1300);
    EXPECT_EQ(list.At(2)->fKey, 1290);
    EXPECT_EQ(list.At(3)->fKey, 257);
}

TEST(ArmyStack, ReadBackFindsUnitsBySerialReversedAndSkipsTheMissing)
{
    ArmyWorld w;
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* b = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* c = w.Place(kA, kInfantry, 0);
    // A serial beyond 16 bits must come back whole, not as another unit's number.
    b->fSerial = 70000 + a->fSerial;
    TArmyStack stack;
    stack.Init(kA, 3, 1);
    stack.fPriority = 4;
    stack.fKey = 1100;
    for (TMilitaryUnit* u : {a, b, c}) stack.AddUnit(u);
    const std::vector<uint8_t> bytes = maptest::WriteBytes(stack);
    EXPECT_EQ(bytes.size(), 13u + 3 * 4);

    TArmyStack full;
    ASSERT_TRUE(maptest::ReadBytes(full, bytes));
    EXPECT_EQ(Walk(full), (std::vector<TMilitaryUnit*>{a, b, c}));
    EXPECT_EQ(full.fKey, 1100);
    EXPECT_EQ(full.fTarget, 3);
    EXPECT_EQ(full.fOrigin, 1);

    c->Detach();
    c->Free();
    TArmyStack shorter;
    ASSERT_TRUE(maptest::ReadBytes(shorter, bytes));
    EXPECT_EQ(Walk(shorter), (std::vector<TMilitaryUnit*>{a, b}));
    EXPECT_EQ(shorter.fCount, 2);

    // A negative count is damage.
    std::vector<uint8_t> damaged = bytes;
    damaged[6] = 0xFF;
    damaged[7] = 0xFF;
    TArmyStack refused;
    EXPECT_FALSE(maptest::ReadBytes(refused, damaged));
}

} // namespace
