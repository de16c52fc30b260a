// Land battles made in code: army stacks of map units kept by the fixture, a TArmyBattle set up from
// them on open ground (no asset manager: the battlefield file is missing), and a runner that takes the
// engine's posted next moves one at a time and checks the battle between them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "military/UArmyPlayer.h"
#include "military/UTacUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace landtest {

// Posted next moves wait here until the test runs them.
class PostedMoves {
public:
    static inline std::deque<TNextMoveCommand*> sQueue;
    void (*fSaved)(TNextMoveCommand*) = nullptr;

    PostedMoves()
    {
        fSaved = gPostNextMoveCommand;
        gPostNextMoveCommand = [](TNextMoveCommand* command) { sQueue.push_back(command); };
    }
    ~PostedMoves()
    {
        Drop();
        gPostNextMoveCommand = fSaved;
    }
    static void Drop()
    {
        for (TNextMoveCommand* c : sQueue) c->Free();
        sQueue.clear();
    }
    // Runs one posted move; false when none waits.
    static bool RunOne()
    {
        if (sQueue.empty()) return false;
        TNextMoveCommand* c = sQueue.front();
        sQueue.pop_front();
        c->DoIt();
        c->Free();
        return true;
    }
};

// The rules a battle keeps between two unit turns: one unit per hex and every unit on the field on
// its hex, statuses that only change the legal ways, the round below the limit.
class BattleChecker {
public:
    void Check(const TTacticalBattle& battle)
    {
        ASSERT_LT(battle.fRound, kTacRoundLimit);
        std::set<int> hexes;
        for (const TTacticalUnit* unit : battle.fUnits) {
            if (unit->OnField()) {
                ASSERT_TRUE(battle.IsHex(unit->fHex)) << "a unit on the field stands on a hex";
                ASSERT_TRUE(hexes.insert(unit->fHex).second) << "two units on hex " << unit->fHex;
                ASSERT_EQ(battle.fHexes[size_t(unit->fHex)].fUnit, unit);
            }
            const auto it = fLast.find(unit);
            if (it != fLast.end() && it->second != unit->fStatus) {
                const int from = it->second, to = unit->fStatus;
                // Destroyed and left are for good; a rally brings a routed unit back.
                ASSERT_TRUE(from == kTacGoodOrder || from == kTacRouted)
                    << "status " << from << " became " << to;
                (void)to;
            }
            fLast[unit] = unit->fStatus;
        }
        for (int h = 0; h < battle.fHexCount; ++h) {
            const TTacticalUnit* there = battle.fHexes[size_t(h)].fUnit;
            if (there) {
                ASSERT_EQ(there->fHex, h) << "the hex's unit stands elsewhere";
            }
        }
    }

private:
    std::map<const TTacticalUnit*, int> fLast;
};

// Map units kept for the stacks made of them.
class StackMaker {
public:
    TMilitaryUnit* Unit(int kind, int strength = 500, int experience = 0, int owner = 0)
    {
        auto unit = std::make_unique<TMilitaryUnit>();
        unit->fKind = int16_t(kind);
        unit->fStrength = int16_t(strength);
        unit->fExperience = int16_t(experience);
        unit->fOwner = int16_t(owner);
        fUnits.push_back(std::move(unit));
        return fUnits.back().get();
    }
    // A stack of the owner with units of the kinds, the first kind at the front.
    TArmyStack* Stack(int owner, const std::vector<int>& kinds, int strength = 500)
    {
        auto* stack = new TArmyStack;
        stack->Init(owner, 0, 0);
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it)
            stack->AddUnit(Unit(*it, strength, 0, owner));
        fStacks.emplace_back(stack);
        return stack;
    }
    ~StackMaker()
    {
        for (TArmyStack* s : fStacks) s->Free();
    }

private:
    std::vector<std::unique_ptr<TMilitaryUnit>> fUnits;
    std::vector<TArmyStack*> fStacks;
};

} // namespace landtest
