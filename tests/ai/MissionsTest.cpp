// The missions on a small hand-built world: the factory's type table, the list order, coverage, the naval
// cycle and its orders, the army missions' requirements and orders, the fitness thresholds and the saved
// records of every mission class.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "tests/ai/MissionTestSupport.h"
#include "world/savedgame/ReadVersion.h"

namespace {

using namespace missiontest;

class MissionsTest : public ::testing::Test {
protected:
    MissionWorld fWorld;
};

// --- The factory, the list order and coverage ------------------------------------------------------

TEST_F(MissionsTest, TheFactoryMakesTheMissionOfEachTypeAndArguments)
{
    const int home = MissionWorld::Number(fWorld.fPort); // B's home port
    const int sea = MissionWorld::Number(fWorld.fSea[2]);
    struct Case {
        int owner, type, province, zone, target;
        const os::RuntimeClass* made;
    };
    const Case cases[] = {
        {kA, 0, -1, sea, -1, &TControlSeaZoneMission::kRuntimeClass},
        {kA, 0, 2, -1, -1, &TAttackProvinceMission::kRuntimeClass},
        {kA, 1, 2, -1, 3, &TAttackProvinceMission::kRuntimeClass},
        {kA, 2, -1, sea, -1, &TControlSeaZoneMission::kRuntimeClass},
        {kA, 2, -1, sea, 4, &TInvadeMission::kRuntimeClass},
        {kA, 3, 1, -1, -1, &TDefendProvinceMission::kRuntimeClass},
        {kB, 3, -1, home, -1, &TEscortMission::kRuntimeClass},
        {kA, 3, -1, home, -1, &TControlSeaZoneMission::kRuntimeClass}, // not A's home port
        {kA, 3, -1, sea, -1, &TControlSeaZoneMission::kRuntimeClass},
        {kA, 4, -1, home, -1, &TBlockadePortMission::kRuntimeClass},
        {kA, 5, -1, -1, -1, &TScatteredShipsMission::kRuntimeClass},
    };
    for (const Case& c : cases) {
        TMission* m = MakeMission(c.owner, c.type, c.province, c.zone, c.target);
        ASSERT_NE(m, nullptr) << c.type;
        EXPECT_EQ(m->GetRuntimeClass(), c.made) << "type " << c.type << " zone " << c.zone;
        EXPECT_EQ(m->fOwner, c.owner);
        EXPECT_NE(m->fForceGroups, kForceGroupsUnset) << "started";
        TObject::Free(m);
    }
    EXPECT_EQ(MakeMission(kA, 6, -1, -1, -1), nullptr);

    // The follow-on target, the invasion's beachhead and the blockade's sea-side zone.
    auto* attack = static_cast<TAttackProvinceMission*>(MakeMission(kA, 1, 2, -1, 3));
    EXPECT_EQ(attack->fTargetProvince, 2);
    EXPECT_EQ(attack->fFollowOn, 3);
    EXPECT_EQ(attack->fOpponent, kB);
    EXPECT_EQ(attack->fForceGroups, 1);
    TObject::Free(attack);
    auto* invasion = static_cast<TInvadeMission*>(MakeMission(kA, 2, -1, sea, 4));
    ASSERT_NE(invasion->fBeachhead, nullptr);
    EXPECT_EQ(invasion->fBeachhead->fInvasion, invasion);
    EXPECT_EQ(invasion->fForceGroups, 3);
    EXPECT_EQ(invasion->fOpponent, kC);
    EXPECT_TRUE(invasion->Matches(kMissionTypeInvade, 4, sea));
    EXPECT_EQ(invasion->AsNavyMission(), invasion->fBeachhead);
    EXPECT_EQ(invasion->fBeachhead->AsArmyMission(), invasion);
    TObject::Free(invasion);
    auto* blockade = static_cast<TBlockadePortMission*>(MakeMission(kA, 4, -1, home, -1));
    EXPECT_EQ(blockade->fTargetZone, MissionWorld::Number(fWorld.fSea[1]));
    TObject::Free(blockade);
}

TEST_F(MissionsTest, TheKindQuestionsOfEveryClass)
{
    const int sea = MissionWorld::Number(fWorld.fSea[2]);
    struct Case {
        TMission* m;
        bool army, navy, defensive, reserve, weak;
    };
    const Case cases[] = {
        {MakeMission(kA, 0, -1, sea, -1), false, true, true, false, false},
        {MakeMission(kB, 3, -1, MissionWorld::Number(fWorld.fPort), -1), false, true, true, false, false},
        {MakeMission(kA, 5, -1, -1, -1), false, true, true, true, true},
        {MakeMission(kA, 4, -1, MissionWorld::Number(fWorld.fPort), -1), false, true, false, false, false},
        {MakeMission(kA, 3, 1, -1, -1), true, false, true, false, true},
        {MakeMission(kA, 0, 2, -1, -1), true, false, false, false, false},
        {MakeMission(kA, 2, -1, sea, 4), true, true, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m->UsesArmy(), c.army) << c.m->GetRuntimeClass()->fClassName;
        EXPECT_EQ(c.m->UsesNavy(), c.navy) << c.m->GetRuntimeClass()->fClassName;
        EXPECT_EQ(c.m->IsDefensive(), c.defensive) << c.m->GetRuntimeClass()->fClassName;
        EXPECT_EQ(c.m->IsShipReserve(), c.reserve) << c.m->GetRuntimeClass()->fClassName;
        EXPECT_EQ(c.m->AcceptsWeakForces(), c.weak) << c.m->GetRuntimeClass()->fClassName;
        TObject::Free(c.m);
    }
}

TEST_F(MissionsTest, TheComparisonSortsByPriorityThenByRatioDescending)
{
    auto make = [](int priority, float value, float requirement) {
        auto* m = new TDefendProvinceMission;
        m->fPriority = int8_t(priority);
        m->fValue = value;
        m->fRequirements = {requirement, 0, 0, 0, 0};
        return std::unique_ptr<TMission, void (*)(TMission*)>(m, [](TMission* x) { TObject::Free(x); });
    };
    auto half = make(2, 1, 2);    // ratio 0.5
    auto most = make(2, 4, 5);    // ratio 0.8
    auto low = make(3, 9, 1);     // priority 3
    auto urgent = make(1, 0, 1);  // priority 1
    auto none = make(2, 5, 0);    // no requirements
    auto none2 = make(2, 0, 0);
    struct Case {
        const TMission* a;
        const TMission* b;
        int descending, ascending;
    };
    const Case cases[] = {
        {half.get(), most.get(), 1, -1},  {most.get(), half.get(), -1, 1}, {low.get(), urgent.get(), 1, -1},
        {urgent.get(), low.get(), -1, 1}, {half.get(), half.get(), 0, 0},  {none.get(), half.get(), 1, -1},
        {half.get(), none.get(), -1, 1},  {none.get(), none2.get(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareMissions(*c.a, *c.b, true), c.descending);
        EXPECT_EQ(CompareMissions(*c.a, *c.b, false), c.ascending);
    }
    std::vector<TMission*> list = {none.get(), half.get(), low.get(), most.get(), urgent.get()};
    SortMissions(list);
    const std::vector<TMission*> sorted = {urgent.get(), most.get(), half.get(), none.get(), low.get()};
    EXPECT_EQ(list, sorted);
}

TEST_F(MissionsTest, CoverageIsOneWhenMetAndDampsExcessToAQuarter)
{
    const float r[4] = {40, 40, 20, 0};
    struct Case {
        std::array<float, 4> h;
        bool damp;
        float expected;
    };
    const Case cases[] = {
        {{40, 40, 20, 0}, false, 1.0f},
        {{40, 40, 20, 0}, true, 1.0f},
        {{160, 160, 80, 50}, false, 2.0f},                                // sqrt(4) on every component
        {{160, 160, 80, 50}, true, std::sqrt(1.75f)},                     // r + 3r/4
        {{0, 0, 0, 0}, true, 0.0f},
        {{10, 40, 20, 0}, false, (std::sqrt(400.0f) + 40 + 20) / 100.0f}, // one component short
    };
    for (const Case& c : cases) EXPECT_NEAR(Coverage(r, c.h.data(), 4, c.damp), c.expected, 1e-5f);
    const float none[4] = {0, 0, 0, 0};
    EXPECT_EQ(Coverage(none, cases[0].h.data(), 4, true), 1.0f) << "nothing required counts as met";
}

// --- Naval missions --------------------------------------------------------------------------------

TEST_F(MissionsTest, ASeaControlMissionWithoutEnemiesWantsTheBaseMix)
{
    TMission* m = MakeMission(kA, 0, -1, MissionWorld::Number(fWorld.fSea[0]), -1);
    m->RunTurn();
    const NavyVector want = {40, 40, 20, 0};
    EXPECT_EQ(m->AsNavyMission()->fRequirements, want);
    EXPECT_FLOAT_EQ(m->GetRequirementTotal(), 100);
    TObject::Free(m);
}

// While nothing moves (a TProvinceStrengthScope) a mission keeps its present strength: a unit or ship that
// joins or leaves, or a staging province moved, gives the strength afresh, the same as outside any scope.
TEST_F(MissionsTest, AKeptPresentStrengthFollowsTheForcesThatJoinAndLeave)
{
    auto* army = static_cast<TArmyMission*>(MakeMission(kA, 3, 1, -1, -1));
    TMilitaryUnit* home = fWorld.Place(kA, kInfantry, 1);
    TMilitaryUnit* away = fWorld.Place(kA, kMilitia, 0);
    FixedNavyMission navy;
    navy.fOwner = kA;
    navy.fTargetZone = int16_t(MissionWorld::Number(fWorld.fSea[2]));
    navy.fAssemblyZone = int16_t(MissionWorld::Number(fWorld.fSea[3]));
    TShip* there = navytest::NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[2], kA, "There");
    TShip* near = navytest::NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[0], kA, "Near");
    std::vector<std::pair<ArmyVector, NavyVector>> outside, inside;
    auto steps = [&](std::vector<std::pair<ArmyVector, NavyVector>>& out, bool scoped) {
        std::optional<TProvinceStrengthScope> scope;
        if (scoped) scope.emplace();
        auto look = [&] {
            out.emplace_back(army->PresentStrength(), navy.PresentStrength());
            out.emplace_back(army->PresentStrength(), navy.PresentStrength()); // asked again: the kept one
        };
        look();
        army->AddUnit(home, false);
        navy.AddShip(there, false);
        look();
        army->AddUnit(away, false);
        navy.AddShip(near, false);
        look();
        army->fProvince = 0; // staged elsewhere: the other unit is the one at home
        look();
        army->fProvince = 1;
        army->RemoveUnit(home, false);
        navy.RemoveShip(there, false);
        look();
        army->ReleaseForces(); // the militia, a garrison, stays
        navy.ReleaseForces();
        look();
        army->RemoveUnit(away, false); // as it began, for the next run
    };
    steps(outside, false);
    steps(inside, true);
    ASSERT_EQ(outside.size(), inside.size());
    for (size_t i = 0; i < outside.size(); ++i) {
        EXPECT_EQ(inside[i].first, outside[i].first) << "step " << i;
        EXPECT_EQ(inside[i].second, outside[i].second) << "step " << i;
    }
    EXPECT_NE(outside[2].first, outside[0].first) << "the units count";
    EXPECT_NE(outside[2].second, outside[0].second) << "the ships count";
    EXPECT_NE(outside[6].first, outside[4].first) << "the staging province counts";
    TObject::Free(army);
}

TEST_F(MissionsTest, TheNavalCycleAssemblesGetsReadyActsAndFallsBack)
{
    using navytest::NavyWorld;
    FixedNavyMission m;
    m.fOwner = kA;
    m.fTargetZone = int16_t(MissionWorld::Number(fWorld.fSea[2]));
    m.fAssemblyZone = int16_t(MissionWorld::Number(fWorld.fSea[3]));
    // Two ships of the line (speed 2): one at the target, one a turn away in S0.
    TShip* there = NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[2], kA, "There");
    TShip* near = NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[0], kA, "Near");
    m.AddShip(there, false);
    m.AddShip(near, false);
    EXPECT_EQ(there->fMission, &m);
    NavyVector both{};
    AddShipStrength(*there, both, 1);
    AddShipStrength(*near, both, 1);
    ASSERT_GT(both[0], 0);
    m.fRequirements = both; // met within one turn, only in part within none

    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalReady);
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAct);
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAct);

    // Half the force gone: the coverage within a turn is 1 / sqrt 2 < 0.8; back to assembling somewhere new.
    m.fAssemblyZone = -1;
    m.RemoveShip(near, false);
    EXPECT_EQ(near->fMission, nullptr);
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAssemble);
    EXPECT_EQ(m.fAssemblyZone, m.ChooseAssemblyZone());
    EXPECT_GE(m.fAssemblyZone, 0);

    // All ready at once: state 0 goes straight to 2; without ships the mission assembles.
    m.AddShip(near, false);
    m.fRequirements = both;
    near->SetZone(fWorld.fSea[2]);
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAct);
    m.RemoveShip(near, false);
    m.RemoveShip(there, false);
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAssemble);

    // Nothing required: the cycle counts it as met.
    m.AddShip(near, false);
    m.fRequirements = {};
    m.RunTurn();
    EXPECT_EQ(m.fState, kNavalAct);
    m.RemoveShip(near, false);
}

TEST_F(MissionsTest, TheLeadShipRule)
{
    using navytest::NavyWorld;
    const int target = MissionWorld::Number(fWorld.fSea[2]);
    auto sailsTo = [](const TShip* s) { return s->fTaskForce ? s->fTaskForce->fMission : -1; };

    // The lead ship needs fewer turns than the best candidate: both go.
    {
        FixedNavyMission m;
        m.fOwner = kA;
        m.fTargetZone = int16_t(target);
        TShip* lead = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "Lead");
        TShip* best = NavyWorld::Ship(navytest::kDreadnought, fWorld.fSea[0], kA, "Best");
        TShip* other = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[0], kA, "Other");
        for (TShip* s : {lead, best, other}) m.AddShip(s, false);
        ASSERT_GT(best->GetMissionValue(3), lead->GetMissionValue(3));
        m.fLeadShip = lead;
        lead->SetZone(fWorld.fSea[2]); // no turn to go; the best candidate needs one
        ASSERT_LT(lead->TurnsToReach(fWorld.fSea[2]), best->TurnsToReach(fWorld.fSea[2]));
        m.SendLeadShip(target);
        EXPECT_EQ(m.fLeadShip, lead);
        EXPECT_EQ(sailsTo(best), kMissionSail);
        EXPECT_EQ(sailsTo(lead), kMissionIdle) << "already there: orders cleared";
        EXPECT_EQ(sailsTo(other), -1) << "the others wait for the cycle's orders";
        m.ReleaseForces();
        for (TShip* s : {lead, best, other}) s->Sink();
    }
    // No lead ship yet, or one that is slower: the candidate becomes the lead ship and goes alone.
    {
        FixedNavyMission m;
        m.fOwner = kA;
        m.fTargetZone = int16_t(target);
        TShip* slow = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[0], kA, "Slow");
        TShip* best = NavyWorld::Ship(navytest::kDreadnought, fWorld.fSea[1], kA, "Best");
        for (TShip* s : {slow, best}) m.AddShip(s, false);
        m.SendLeadShip(target);
        EXPECT_EQ(m.fLeadShip, best);
        EXPECT_EQ(sailsTo(best), kMissionSail);
        EXPECT_EQ(sailsTo(slow), -1);
        m.SendLeadShip(target);
        EXPECT_EQ(m.fLeadShip, best) << "the lead ship again";
        m.RemoveShip(best, false);
        EXPECT_EQ(m.fLeadShip, nullptr) << "a lead ship the mission no longer holds is forgotten";
        m.ReleaseForces();
    }
}

TEST_F(MissionsTest, ScatteredShipsGoToTheCoastalZonesMetFromTheTurnsStart)
{
    using navytest::NavyWorld;
    for (TZone* z : fWorld.fSea) z->AddCoastalProvince(1); // four open seas on A's coast
    // The zone list runs newest first: port, S3, S2, S1, S0.
    ASSERT_EQ(gZoneList, fWorld.fPort);
    struct Case {
        int16_t turn;
        std::array<int, 3> zoneOfShip; // sea index each ship sails for, -1 stays
    };
    const Case cases[] = {
        {0, {3, 2, 1}}, // from the port: S3, S2, S1
        {50, {3, 2, 1}},
        {2, {2, 1, -1}}, // from S2: S2, S1, then S0 where the ships lie
        {4, {-1, 3, 2}}, // from S0
    };
    for (const Case& c : cases) {
        fWorld.fWorld.fSim.fTurn = c.turn;
        TMission* m = MakeMission(kA, kMissionTypeScattered, -1, -1, -1);
        std::array<TShip*, 3> ships{};
        for (size_t i = 0; i < ships.size(); ++i) {
            ships[i] = NavyWorld::Ship(navytest::kBattleship, fWorld.fSea[0], kA, "S" + std::to_string(i));
            m->AddShip(ships[i], false);
        }
        m->IssueOrders();
        for (size_t i = 0; i < ships.size(); ++i) {
            const int want = c.zoneOfShip[i];
            if (want < 0) {
                EXPECT_EQ(ships[i]->fTaskForce, nullptr) << "turn " << c.turn << " ship " << i;
            } else {
                ASSERT_NE(ships[i]->fTaskForce, nullptr) << "turn " << c.turn << " ship " << i;
                EXPECT_EQ(ships[i]->fTaskForce->fTargetZone, fWorld.fSea[size_t(want)])
                    << "turn " << c.turn << " ship " << i;
            }
        }
        TObject::Free(m);
        for (TShip* s : ships) s->Sink();
    }
}

TEST_F(MissionsTest, TheShipHullThresholdPassesOnlyFullHulls)
{
    using navytest::NavyWorld;
    TMission* control = MakeMission(kA, 0, -1, MissionWorld::Number(fWorld.fSea[1]), -1);
    TMission* reserve = MakeMission(kA, 5, -1, -1, -1);
    TShip* ship = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "F");
    const float mix[4] = {0.4f, 0.4f, 0.2f, 0.0f};
    const int hull = GetShipHull(ship);
    ship->fCondition = int16_t(hull);
    EXPECT_GT(control->ShipSuitability(*ship, mix), -1.0f) << "full hull passes";
    ship->fCondition = int16_t(hull - 1);
    EXPECT_EQ(control->ShipSuitability(*ship, mix), -1000.0f) << "one point short fails";
    EXPECT_GT(reserve->ShipSuitability(*ship, mix), -1000.0f) << "the reserve takes weak ships";
    TObject::Free(control);
    TObject::Free(reserve);
}

TEST_F(MissionsTest, ANavalMissionHoldingNoShipsWritesOnlyTheEndMark)
{
    TMission* m = MakeMission(kA, 0, -1, MissionWorld::Number(fWorld.fSea[1]), -1);
    const std::vector<uint8_t> record = MissionWorld::Record(*m);
    // 11 common bytes, two zones, 16 bytes of requirements, the end mark, the state, then no lead ship and no
    // task force (-1 each).
    ASSERT_EQ(record.size(), 11u + 4 + 16 + 2 + 4 + 4);
    EXPECT_EQ(record[11 + 4 + 16], 0xFF);
    EXPECT_EQ(record[11 + 4 + 16 + 1], 0xFF);
    for (size_t i = 11 + 4 + 16 + 2 + 4; i < record.size(); ++i) EXPECT_EQ(record[i], 0xFF) << i;
    TObject::Free(m);
}

// A naval mission writes its task force's place in the navy's list while the task force counts (listed, and
// only the mission's ships sail in it); one that a ship of no mission of its own has joined is written as
// none, as the mission read back drops it at once and the one never saved drops it the next time it looks.
TEST_F(MissionsTest, ANavalMissionWritesItsTaskForceOnlyWhileItCounts)
{
    using navytest::NavyWorld;
    TMission* control = MakeMission(kA, 0, -1, MissionWorld::Number(fWorld.fSea[2]), -1);
    TShip* own = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[2], kA, "Own");
    TTaskForce* fleet = NavyWorld::Force({own}, kMissionPatrol, fWorld.fSea[2]);
    control->AddShip(own, false);
    control->AsNavyMission()->fTaskForce = fleet;
    auto taskForceWritten = [&] {
        const std::vector<uint8_t> record = MissionWorld::Record(*control);
        return int16_t(record[record.size() - 2] | record[record.size() - 1] << 8);
    };
    ASSERT_TRUE(gNavyMgr->IsListed(fleet));
    EXPECT_EQ(taskForceWritten(), gNavyMgr->GetTaskForceIndex(fleet));
    NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[2], kA, "Stray")->MoveToTaskForce(fleet);
    EXPECT_EQ(taskForceWritten(), -1);
    TObject::Free(control);
}

// --- Army missions ---------------------------------------------------------------------------------

TEST_F(MissionsTest, DefencePriorityAndRequirements)
{
    TMission* capital = MakeMission(kA, 3, 0, -1, -1);
    TMission* border = MakeMission(kA, 3, 1, -1, -1);
    TMission* far = MakeMission(kA, 3, 6, -1, -1);
    for (TMission* m : {capital, border, far}) m->RunTurn();
    EXPECT_EQ(capital->fPriority, 0);
    EXPECT_EQ(border->fPriority, 2);

    // Unexposed, garrison figure 0: the militia's attribute profile scaled to a total of 1.
    EXPECT_FALSE(IsProvinceExposed(6));
    float sum = 0;
    for (int k = 0; k < 5; ++k) sum += float(GetKindAttributePercent(kMilitia, k));
    ASSERT_GT(sum, 0);
    const ArmyVector& r = far->AsArmyMission()->fRequirements;
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(r[size_t(k)], float(GetKindAttributePercent(kMilitia, k)) / sum);
    EXPECT_NEAR(far->GetRequirementTotal(), 1.0f, 1e-5f);

    // Exposed (B next door): the exposed need plus the garrison figure in the base mix; row 3 when fortified.
    fWorld.Peace(kA, kB);
    fWorld.fPower->fExposedArmyNeed = 4;
    fWorld.fPower->fGarrisonFigure = 0;
    border->RunTurn();
    const ArmyVector want = {2.0f, 1.35f, 0.0f, 0.85f, 0.8f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(border->AsArmyMission()->fRequirements[size_t(k)], want[size_t(k)], 1e-5f);
    fWorld.fWorld.fMap.fProvinces[1].fFortLevel = 1;
    border->RunTurn();
    const ArmyVector fortified = {2.0f, 1.1f, 0.0f, 1.9f, 0.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(border->AsArmyMission()->fRequirements[size_t(k)], fortified[size_t(k)], 1e-5f);

    // A unit away from the province is ordered home; the mission ends when the province is lost.
    TMilitaryUnit* unit = fWorld.Place(kA, kInfantry, 0);
    border->AddUnit(unit, false);
    border->IssueOrders();
    EXPECT_EQ(unit->fOrder, kOrderMove);
    EXPECT_EQ(unit->fTarget, 1);
    EXPECT_EQ(border->NextMission(), border);
    fWorld.fWorld.fMap.fProvinces[1].fOwner = int8_t(kB);
    EXPECT_EQ(border->NextMission(), nullptr);
    for (TMission* m : {capital, border, far}) TObject::Free(m);
    EXPECT_EQ(unit->fMission, nullptr) << "freeing the mission clears the unit's link";
}

TEST_F(MissionsTest, AnAttackStagesAndDeclaresWarBeforeItAttacks)
{
    fWorld.Peace(kA, kB);
    fWorld.fWorld.fMap.fProvinces[1].fEvaluation = 3000; // the better staging province
    auto* attack = static_cast<TAttackProvinceMission*>(MakeMission(kA, 0, 2, -1, -1));
    attack->RunTurn();
    // Nobody defends the unfortified target: the margin of difficulty 0 over a balance of 1.
    const ArmyVector want = {1.9f * 0.27f, 1.9f * 0.36f, 0.0f, 1.9f * 0.17f, 1.9f * 0.20f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(attack->fRequirements[size_t(k)], want[size_t(k)], 1e-5f);

    TMilitaryUnit* staged = fWorld.Place(kA, kInfantry, 1);
    TMilitaryUnit* behind = fWorld.Place(kA, kInfantry, 0);
    attack->AddUnit(staged, false);
    attack->AddUnit(behind, false);
    EXPECT_EQ(attack->fUnits.front(), behind) << "newest first";

    // At peace: the units gather and the power means to declare war.
    attack->IssueOrders();
    EXPECT_EQ(attack->fProvince, 1);
    EXPECT_EQ(staged->fOrder, 0);
    EXPECT_EQ(behind->fOrder, kOrderMove);
    EXPECT_EQ(behind->fTarget, 1);
    EXPECT_EQ(fWorld.fPower->fDiplomaticAction[kB], 305);
    EXPECT_FALSE(attack->ReleaseForces()) << "ready at the staging province: it keeps its units";

    // At war since before this turn: the staged units march on the target.
    fWorld.War(kA, kB);
    attack->IssueOrders();
    EXPECT_EQ(staged->fOrder, kOrderMove);
    EXPECT_EQ(staged->fTarget, 2);

    // A war declared this turn does not count yet.
    staged->SetOrder(0, -1);
    fWorld.War(kA, kB, true);
    attack->IssueOrders();
    EXPECT_EQ(staged->fOrder, 0);
    TObject::Free(attack);
}

TEST_F(MissionsTest, ATakenTargetLeadsOnToTheFollowOnHeldByTheSameOpponent)
{
    auto* attack = static_cast<TAttackProvinceMission*>(MakeMission(kA, 1, 2, -1, 3));
    EXPECT_EQ(attack->NextMission(), attack) << "at war with B, target still B's";
    fWorld.fWorld.fMap.fProvinces[2].fOwner = int8_t(kA);
    EXPECT_EQ(attack->NextMission(), attack);
    EXPECT_EQ(attack->fTargetProvince, 3);
    EXPECT_EQ(attack->fFollowOn, -1);
    EXPECT_TRUE(attack->fProvince == 1 || attack->fProvince == 2);
    fWorld.fWorld.fMap.fProvinces[3].fOwner = int8_t(kA);
    EXPECT_EQ(attack->NextMission(), nullptr) << "taken with no follow-on: done";
    TObject::Free(attack);
}

// An invasion is kept only while its target does not border the owner's land: from its first turn, and
// as well once it has begun (staged at the capital) and the owner's land comes to border the target.
TEST_F(MissionsTest, AnInvasionWhoseTargetBordersTheOwnersLandIsDropped)
{
    struct Case {
        int target;
        int takenLater; // a province the owner takes after the invasion's first turn; -1 none
        bool keptFirst, keptLater;
    };
    const Case cases[] = {
        {2, -1, false, false}, // B's capital borders A's provinces 0 and 1
        {4, -1, true, true},   // C's province borders only B's province 3
        {4, 3, true, false},   // A takes province 3, next to the target
    };
    const int sea = MissionWorld::Number(fWorld.fSea[1]);
    fWorld.War(kA, kC);
    for (const Case& c : cases) {
        auto* invasion = static_cast<TInvadeMission*>(MakeMission(kA, 2, -1, sea, c.target));
        invasion->RunTurn();
        invasion->IssueOrders();
        TMission* next = invasion->NextMission();
        EXPECT_EQ(next == invasion, c.keptFirst) << c.target;
        if (next) {
            EXPECT_EQ(invasion->fProvince, 0) << "staged at the capital";
            if (c.takenLater >= 0) fWorld.fWorld.fMap.fProvinces[size_t(c.takenLater)].fOwner = int8_t(kA);
            invasion->RunTurn();
            invasion->IssueOrders();
            EXPECT_EQ(invasion->NextMission() == invasion, c.keptLater) << c.target << " " << c.takenLater;
        }
        if (c.takenLater >= 0) fWorld.fWorld.fMap.fProvinces[size_t(c.takenLater)].fOwner = int8_t(kB);
        TObject::Free(invasion);
    }
}

// An attack or invasion that the power set aside and that holds nothing ends; one that acts waits for its
// forces, and one set aside that still holds some goes on.
TEST_F(MissionsTest, AnOffensiveSetAsideWithoutForcesEnds)
{
    struct Case {
        bool invasion, suspended, unit, ship;
        bool kept;
    };
    const Case cases[] = {
        {false, false, false, false, true}, {false, true, false, false, false}, {false, true, true, false, true},
        {true, false, false, false, true},  {true, true, false, false, false},  {true, true, false, true, true},
        {true, true, true, false, true},
    };
    const int sea = MissionWorld::Number(fWorld.fSea[1]);
    fWorld.War(kA, kC);
    for (const Case& c : cases) {
        TMission* m = c.invasion ? MakeMission(kA, 2, -1, sea, 4) : MakeMission(kA, 0, 2, -1, -1);
        if (c.unit) m->AddUnit(fWorld.Place(kA, kMilitia, 0), false);
        if (c.ship) m->AddShip(navytest::NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "Ship"), false);
        m->RunTurn();
        m->SetSuspended(c.suspended);
        EXPECT_EQ(m->NextMission() == m, c.kept)
            << c.invasion << " suspended " << c.suspended << " unit " << c.unit << " ship " << c.ship;
        TObject::Free(m);
    }
}

TEST_F(MissionsTest, TheUnitStrengthThresholdHoldsOnBothSides)
{
    fWorld.fWorld.fMap.fProvinces[1].fEvaluation = 3000; // the attack stages in province 1
    TMission* attack = MakeMission(kA, 0, 2, -1, -1);
    TMission* defence = MakeMission(kA, 3, 1, -1, -1);
    TMilitaryUnit* unit = fWorld.Place(kA, kInfantry, 1);
    const float mix[5] = {0.27f, 0.36f, 0.0f, 0.17f, 0.20f};
    unit->fStrength = 250; // a fraction of exactly 0.5
    EXPECT_TRUE(PassesStrengthTest(*unit));
    EXPECT_GT(attack->UnitSuitability(*unit, mix), -1000.0f);
    unit->fStrength = 249;
    EXPECT_FALSE(PassesStrengthTest(*unit));
    EXPECT_EQ(attack->UnitSuitability(*unit, mix), -1000.0f);
    EXPECT_GT(defence->UnitSuitability(*unit, mix), -1000.0f) << "defence takes weak units";

    // An attack ready at its staging province keeps sound units and lets weak ones go.
    fWorld.Peace(kA, kB);
    attack->AddUnit(unit, false);
    attack->RunTurn();
    attack->IssueOrders();
    ASSERT_EQ(attack->AsArmyMission()->fProvince, 1);
    EXPECT_TRUE(attack->ReleaseForces());
    EXPECT_EQ(unit->fMission, nullptr);
    unit->fStrength = 250;
    attack->AddUnit(unit, false);
    EXPECT_FALSE(attack->ReleaseForces());
    EXPECT_EQ(unit->fMission, attack);
    TObject::Free(attack);
    TObject::Free(defence);
}

TEST_F(MissionsTest, AUnitOrShipLeavingTheGameLeavesItsMission)
{
    TMission* defence = MakeMission(kA, 3, 1, -1, -1);
    TMission* reserve = MakeMission(kA, 5, -1, -1, -1);
    TMilitaryUnit* unit = fWorld.Place(kA, kMilitia, 1);
    TShip* ship = navytest::NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "Gone");
    defence->AddUnit(unit, false);
    reserve->AddShip(ship, false);
    unit->Free();
    ship->Sink();
    EXPECT_TRUE(defence->AsArmyMission()->fUnits.empty());
    EXPECT_TRUE(reserve->AsNavyMission()->fShips.empty());
    // A force handed to another mission leaves the first.
    TMilitaryUnit* other = fWorld.Place(kA, kInfantry, 1);
    TMission* attack = MakeMission(kA, 0, 2, -1, -1);
    defence->AddUnit(other, false);
    attack->AddUnit(other, false);
    EXPECT_TRUE(defence->AsArmyMission()->fUnits.empty());
    EXPECT_EQ(other->fMission, attack);
    // A unit that changed hands is let go.
    other->fOwner = int16_t(kB);
    attack->ResolveReadForces();
    EXPECT_TRUE(attack->AsArmyMission()->fUnits.empty());
    EXPECT_EQ(other->fMission, nullptr);
    other->fOwner = int16_t(kA);
    for (TMission* m : {defence, reserve, attack}) TObject::Free(m);
}

// The navy turn ends by pruning the task forces whose orders are carried out; the missions of the computer
// power that held one forget it then, the invasion through its beachhead, so none keeps a freed fleet.
TEST_F(MissionsTest, ATaskForceTheNavyTurnPrunesIsForgottenByItsOwnersMissions)
{
    using navytest::NavyWorld;
    const int sea = MissionWorld::Number(fWorld.fSea[2]);
    TMission* control = MakeMission(kA, 0, -1, sea, -1);
    auto* invasion = static_cast<TInvadeMission*>(MakeMission(kA, 2, -1, sea, 4));
    fWorld.fPower->fMissions = {control, invasion};
    TShip* ship = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[2], kA, "Arrived");
    TTaskForce* fleet = NavyWorld::Force({ship}, kMissionSail, fWorld.fSea[2]);
    TTaskForce* kept = NavyWorld::Force({NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[0], kA, "Kept")},
                                        kMissionPatrol, fWorld.fSea[0]);
    control->AsNavyMission()->fTaskForce = fleet;
    invasion->fBeachhead->fTaskForce = kept;
    gNavyMgr->ResolveMovesAndBattles();
    EXPECT_FALSE(gNavyMgr->IsListed(fleet));
    EXPECT_EQ(ship->fTaskForce, nullptr);
    EXPECT_EQ(control->AsNavyMission()->fTaskForce, nullptr);
    ASSERT_TRUE(gNavyMgr->IsListed(kept));
    EXPECT_EQ(invasion->fBeachhead->fTaskForce, kept);
    // The invasion's fleet dissolved: the invasion passes it on to its beachhead, which forgets it.
    kept->Dissolve();
    EXPECT_EQ(invasion->fBeachhead->fTaskForce, nullptr);
    fWorld.fPower->fMissions.clear();
    for (TMission* m : {control, static_cast<TMission*>(invasion)}) TObject::Free(m);
}

// --- Saved records ---------------------------------------------------------------------------------

template <class T> void ExpectSameBytes(TMission* m)
{
    const std::vector<uint8_t> first = MissionWorld::Record(*m);
    T* back = MissionWorld::ReadBack<T>(first);
    ASSERT_NE(back, nullptr) << m->GetRuntimeClass()->fClassName;
    back->ResolveReadForces();
    EXPECT_EQ(MissionWorld::Record(*back), first) << m->GetRuntimeClass()->fClassName;
    TObject::Free(back);
}

TEST_F(MissionsTest, EveryMissionClassSavesAndLoadsToTheSameBytes)
{
    using navytest::NavyWorld;
    const int sea = MissionWorld::Number(fWorld.fSea[1]);
    const int port = MissionWorld::Number(fWorld.fPort);
    fWorld.fWorld.fMap.fProvinces[1].fEvaluation = 3000;
    TShip* s1 = NavyWorld::Ship(navytest::kFrigate, fWorld.fSea[1], kA, "One");
    TShip* s2 = NavyWorld::Ship(navytest::kBattleship, fWorld.fSea[2], kA, "Two");
    TMilitaryUnit* u1 = fWorld.Place(kA, kInfantry, 1);
    TMilitaryUnit* u2 = fWorld.Place(kA, kMilitia, 0);

    TMission* control = MakeMission(kA, 0, -1, sea, -1);
    control->AddShip(s1, false);
    control->RunTurn();
    control->AsNavyMission()->fAssemblyZone = int16_t(port);
    control->fSuspended = 1;
    ExpectSameBytes<TControlSeaZoneMission>(control);
    TMission* escort = MakeMission(kB, 3, -1, port, -1);
    escort->RunTurn();
    ExpectSameBytes<TEscortMission>(escort);
    TMission* reserve = MakeMission(kA, 5, -1, -1, -1);
    reserve->AddShip(s2, false);
    reserve->RunTurn();
    ExpectSameBytes<TScatteredShipsMission>(reserve);
    TMission* blockade = MakeMission(kA, 4, -1, port, -1);
    blockade->RunTurn();
    ExpectSameBytes<TBlockadePortMission>(blockade);
    TMission* defence = MakeMission(kA, 3, 1, -1, -1);
    defence->AddUnit(u1, false);
    defence->AddUnit(u2, false);
    defence->RunTurn();
    ExpectSameBytes<TDefendProvinceMission>(defence);
    TMission* attack = MakeMission(kA, 1, 2, -1, 3);
    attack->RunTurn();
    ExpectSameBytes<TAttackProvinceMission>(attack);

    // The invasion carries its beachhead's whole record, and reading it links the beachhead back.
    auto* invasion = static_cast<TInvadeMission*>(MakeMission(kA, 2, -1, sea, 4));
    TMilitaryUnit* u3 = fWorld.Place(kA, kInfantry, 0);
    TShip* s3 = NavyWorld::Ship(navytest::kShipOfTheLine, fWorld.fSea[1], kA, "Three");
    invasion->AddUnit(u3, false);
    invasion->AddShip(s3, false);
    EXPECT_EQ(s3->fMission, invasion->fBeachhead);
    invasion->RunTurn();
    ExpectSameBytes<TInvadeMission>(invasion);
    auto* back = MissionWorld::ReadBack<TInvadeMission>(MissionWorld::Record(*invasion));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->fBeachhead, nullptr);
    EXPECT_EQ(back->fBeachhead->fInvasion, back);
    EXPECT_EQ(back->fBeachhead->fTargetZone, sea);
    TObject::Free(back);

    // A damaged record is refused: a naval state outside 0-2 (the state's last byte comes before the lead ship
    // and the task force).
    std::vector<uint8_t> bad = MissionWorld::Record(*control);
    bad[bad.size() - 5] = 7;
    EXPECT_EQ(MissionWorld::ReadBack<TControlSeaZoneMission>(bad), nullptr);
    for (TMission* m : {control, escort, reserve, blockade, defence, attack, static_cast<TMission*>(invasion)})
        TObject::Free(m);
}

} // namespace

namespace {

using namespace missiontest;

TEST(MissionsOlderFiles, AnOlderFilesMissionIsMadeAgainFromItsFactoryArguments)
{
    MissionWorld world;
    const int sea = MissionWorld::Number(world.fSea[2]);
    // A version-69 record: owner, type, province, zone, target.
    std::vector<uint8_t> block;
    auto* s = new THandleStream;
    s->Init(&block, 16);
    for (int v : {kA, 3, -1, sea, -1}) s->WriteShort(v);
    s->Free();
    TMission* old = nullptr;
    {
        TReadVersionScope version(kVersionMissionRecords - 1);
        old = MissionWorld::ReadBack<TMission>(block);
    }
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->fLegacy.fPresent);
    world.fPower->fMissions.push_back(old);
    world.fPower->RemakeLegacyMissions();
    ASSERT_EQ(world.fPower->fMissions.size(), 1u);
    TMission* made = world.fPower->fMissions.front();
    EXPECT_TRUE(made->IsKindOf(&TControlSeaZoneMission::kRuntimeClass));
    EXPECT_TRUE(made->Matches(kMissionTypeDefend, -1, sea));

    // A type outside 0-5 is damage.
    block.clear();
    s = new THandleStream;
    s->Init(&block, 16);
    for (int v : {kA, 9, -1, -1, -1}) s->WriteShort(v);
    s->Free();
    TReadVersionScope version(kVersionMissionRecords - 1);
    EXPECT_EQ(MissionWorld::ReadBack<TMission>(block), nullptr);
}

} // namespace
