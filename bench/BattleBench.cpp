// A whole land battle of two large armies: fought by the battle engine with plain sides (deployment, every
// unit's turn through the posted next-move commands, fire, routs and the end of the battle), and as the
// game fights it, with the land sides' automatic play.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/TacticalFixture.h"

namespace {

using namespace tactical_test;

struct BattleRun {
    int rounds = 0;
    int turns = 0;
};

BattleRun FightOnce(uint32_t seed, int perSide, int fortLevel)
{
    RunTimeSrand(seed);
    TUnitMaker maker;
    auto* attacker = new TPlainSide;
    auto* defender = new TPlainSide;
    attacker->Init(true, false, 0);
    defender->Init(false, false, 1);
    const int attackerKinds[] = {0, 4, 6, 2, 3, 5, 7, 24, 27, 1, 16, 20, 22};
    const int defenderKinds[] = {8, 12, 14, 10, 11, 13, 15, 25, 28, 9, 17, 21, 23};
    for (int i = 0; i < perSide; ++i)
        attacker->fUnits.push_back(maker.Make(attackerKinds[i % 13], 500, 100 * (i % 3)));
    for (int i = 0; i < perSide; ++i)
        defender->fUnits.push_back(maker.Make(defenderKinds[i % 13], 500, 100 * (i % 2), 2));
    TFieldBattle battle;
    battle.SetPlayers(attacker, defender);
    if (fortLevel) battle.BuildWall(fortLevel, 750);
    battle.Start();
    return {battle.fRound, attacker->fTurns + defender->fTurns};
}

// Two armies of 40 units each (the deployment zones hold 42 a side), in the open and against a fort.
void BM_WholeLandBattle(benchmark::State& state)
{
    const int fort = int(state.range(0));
    int64_t turns = 0;
    uint32_t seed = 1;
    int rounds = 0;
    for (auto _ : state) {
        const BattleRun run = FightOnce(seed++, 40, fort);
        turns += run.turns;
        rounds = run.rounds;
    }
    state.counters["unit turns/s"] = benchmark::Counter(double(turns), benchmark::Counter::kIsRate);
    state.counters["rounds"] = rounds;
}
BENCHMARK(BM_WholeLandBattle)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

// The same armies as land battles of the game: two stacks, their sides played by the computer (deployment,
// posture, every unit's scoring of the field, fire, rallies, engineering), on open ground and before a fort.
namespace {

struct LandRun {
    int rounds = 0;
};

LandRun FightLandBattle(uint32_t seed, int perSide, int fortLevel)
{
    RunTimeSrand(seed);
    std::vector<std::unique_ptr<TMilitaryUnit>> mapUnits;
    auto stackOf = [&](int owner, const int* kinds, int experienceStep) {
        auto* stack = new TArmyStack;
        stack->Init(owner, 0, 0);
        for (int i = 0; i < perSide; ++i) {
            auto unit = std::make_unique<TMilitaryUnit>();
            unit->fKind = int16_t(kinds[i % 13]);
            unit->fStrength = 500;
            unit->fExperience = int16_t(100 * (i % experienceStep));
            unit->fOwner = int16_t(owner);
            stack->AddUnit(unit.get());
            mapUnits.push_back(std::move(unit));
        }
        return stack;
    };
    const int attackerKinds[] = {0, 4, 6, 2, 3, 5, 7, 24, 27, 1, 16, 20, 22};
    const int defenderKinds[] = {8, 12, 14, 10, 11, 13, 15, 25, 28, 9, 17, 21, 23};
    TArmyStack* attacker = stackOf(0, attackerKinds, 3);
    TArmyStack* defender = stackOf(1, defenderKinds, 2);
    auto* battle = new TArmyBattle;
    battle->Init();
    battle->Setup(attacker, defender, 0, fortLevel, -1);
    battle->Start();
    const LandRun run{battle->fRound + 1};
    battle->Free();
    attacker->Free();
    defender->Free();
    return run;
}

// 40 units a side (the zones hold 42); the time per round is the figure to watch.
void BM_WholeArmyBattle(benchmark::State& state)
{
    const int fort = int(state.range(0));
    int64_t rounds = 0;
    uint32_t seed = 1;
    for (auto _ : state) rounds += FightLandBattle(seed++, 40, fort).rounds;
    state.counters["rounds"] = benchmark::Counter(double(rounds) / double(state.iterations()));
    state.counters["rounds/s"] = benchmark::Counter(double(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeArmyBattle)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
