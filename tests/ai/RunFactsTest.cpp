// What a run reports of the computer players: the mobile units of defence missions standing neither in the
// mission's province nor next to it once the forces are handed out, and the longest run of turns one unit
// stood so.
#include <gtest/gtest.h>

#include "ai/RunFacts.h"
#include "tests/ai/MissionTestSupport.h"

namespace {

using missiontest::MissionWorld;

TEST(RunFacts, DefenceUnitsSentFarAndTheirLongestRunAreCounted)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    power.fProvinceMarks[0] = 1;
    power.AddMission(kMissionTypeDefend, 0, -1, -1);
    TMission& defence = *power.fMissions.back();
    // Province 1 borders the capital's province 0; province 6 is far from it.
    TMilitaryUnit* home = world.Place(missiontest::kA, missiontest::kInfantry, 0);
    TMilitaryUnit* next = world.Place(missiontest::kA, missiontest::kInfantry, 1);
    TMilitaryUnit* far = world.Place(missiontest::kA, missiontest::kInfantry, 6);
    TMilitaryUnit* garrison =
        world.Place(missiontest::kA, missiontest::kMilitia, 6); // never moves: not counted
    for (TMilitaryUnit* u : {home, next, far, garrison}) defence.AddUnit(u, false);
    ResetRunFacts();
    struct Step {
        int farAt; // where the far unit stands this turn
        int64_t far;
        int32_t longest;
    };
    const Step steps[] = {{6, 1, 1}, {6, 2, 2}, {0, 2, 2}, {6, 3, 2}, {6, 4, 2}, {6, 5, 3}};
    int turn = 40;
    for (const Step& s : steps) {
        world.fWorld.fSim.fTurn = int16_t(++turn);
        far->fLocation = int16_t(s.farAt);
        NoteMilitaryFacts(power);
        EXPECT_EQ(RunFacts().fDefenceUnitTurnsFar, s.far) << "turn " << turn;
        EXPECT_EQ(RunFacts().fLongestFarRun, s.longest) << "turn " << turn;
    }
    EXPECT_EQ(RunFacts().fDefenceUnitTurns, 3 * int64_t(std::size(steps)));
    ResetRunFacts();
}

} // namespace
