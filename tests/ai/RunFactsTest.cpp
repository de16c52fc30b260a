// What a run reports of the computer players: the mobile units of defence missions standing neither in the
// mission's province nor next to it once the forces are handed out, and the longest run of turns one unit
// stood so; the powers whose industry can build no warship class; the civilians sent to work on land neither
// their power's own nor bought by it, and those standing on another great power's land.
#include <gtest/gtest.h>

#include "ai/InteriorMinister.h"
#include "ai/RunFacts.h"
#include "tests/ai/MissionTestSupport.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/industry/UCity.h"
#include "world/industry/UProductionOrders.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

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

// The count of the powers whose industry can build no warship class reads the steel mill's making only as far
// as the coal and iron ore within reach: a rich power with a large mill, 1 steel and no coal in stock or coming
// can gather no class of its late yard (it was counted able to, the mill's whole capacity taken for steel).
TEST(RunFacts, APowerThatCanGatherNoWarshipClassIsCountedAtTheHundredthTurns)
{
    gametest::TGame game;
    TAutoGreatPower& power = *gametest::PutComputerPowerAt(2, 0, 0, 0);
    TCity& city = *power.fCity;
    // The yard late in the century: merchant ships, then warships that need coal, or steel and fuel.
    const int yard[8] = {5, 6, 10, 0, 11, 9, 13, 12};
    for (int i = 0; i < 8; ++i) city.GetOrder(43 + i)->fKind = int16_t(yard[i]);
    city.fCapacity[kSteelMill] = 40;
    power.fTreasury = 3500000;
    power.fSupply.fill(0);
    struct Case {
        int coal, iron; // in stock
        int counted;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{0, 40, 1}, Case{40, 40, 0}}) {
        city.Stock(kSteel) = 1;
        city.Stock(kFuel) = 28;
        city.Stock(kLumber) = 8;
        city.Stock(kCoal) = int16_t(c.coal);
        city.Stock(kIron) = int16_t(c.iron);
        ResetRunFacts();
        gSimMgr->fTurn = 100;
        NoteMilitaryFacts(power);
        const ComputerPlayerFacts::Checkpoint& cp = RunFacts().fCheckpoints[0];
        EXPECT_EQ(cp.fPowersInPlay, 1) << c.coal << " coal, " << c.iron << " iron ore";
        EXPECT_EQ(cp.fPowersBuildingNoWarship, c.counted) << c.coal << " coal, " << c.iron << " iron ore";
    }
    ResetRunFacts();
}

TEST(RunFacts, CiviliansSentOffTheirLandAndStandingOnARivalsAreCounted)
{
    gametest::TGame game;
    constexpr int kId = 2, kRival = 4, kNation = 9;
    TAutoGreatPower& power = *gametest::PutComputerPowerAt(kId, 0, 0, 0);
    struct Tile {
        int tile, owner, buyer;
    };
    const Tile own{MakeTileIndex(40, 40), kId, -1}, bought{MakeTileIndex(42, 40), kNation, kId},
        nations{MakeTileIndex(44, 40), kNation, -1}, rivals{MakeTileIndex(46, 40), kRival, -1};
    for (const Tile& t : {own, bought, nations, rivals}) {
        gMapMgr->fTiles[size_t(t.tile)].fOwner = int8_t(t.owner);
        gMapMgr->fTiles[size_t(t.tile)].fLandBuyer = int8_t(t.buyer);
    }
    ResetRunFacts();
    struct Job {
        Tile at;
        int64_t jobs, offOwnLand, onRivalLand;
    };
    const Job jobs[] = {{own, 1, 0, 0}, {bought, 2, 0, 0}, {nations, 3, 1, 0}, {rivals, 4, 2, 1}};
    for (const Job& j : jobs) {
        NoteCivilianJob(power, j.at.tile);
        EXPECT_EQ(RunFacts().fCivilianJobs, j.jobs) << j.at.tile;
        EXPECT_EQ(RunFacts().fJobsOffOwnLand, j.offOwnLand) << j.at.tile;
        EXPECT_EQ(RunFacts().fJobsOnRivalLand, j.onRivalLand) << j.at.tile;
    }
    // A civilian standing on the rival's land at the end of the power's civilian phases; a nation's land is no
    // great power's.
    for (TCivUnit* unit : std::vector<TCivUnit*>(power.fCivilians)) unit->Free();
    auto* unit = new TCivUnit;
    unit->Init(0, own.tile, &power);
    struct Phase {
        Tile at;
        int64_t turns;
        int32_t longest;
    };
    const Phase phases[] = {{rivals, 1, 1}, {rivals, 2, 2}, {nations, 2, 2}, {rivals, 3, 2},
                            {rivals, 4, 2}, {rivals, 5, 3}, {own, 5, 3}};
    int turn = 30;
    for (const Phase& p : phases) {
        gSimMgr->fTurn = int16_t(++turn);
        unit->fLocation = int16_t(p.at.tile);
        NoteIdleCivilians(power);
        EXPECT_EQ(RunFacts().fCivilianTurnsOnRivalLand, p.turns) << "turn " << turn;
        EXPECT_EQ(RunFacts().fLongestStandOnRivalLand, p.longest) << "turn " << turn;
    }
    ResetRunFacts();
}

} // namespace
