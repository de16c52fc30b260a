// Ships, admirals, task forces and the navy turn on a small ocean: creation and names, flagships,
// ratings without norms, the port pass, engagements (blockades, escapes, fleets that shun each other),
// the end of the military phase, reach and sail orders, invasions, sea battles and their reports, the
// saved navy, and the sighting estimate.
#include <gtest/gtest.h>

#include <set>

#include "platform/McAppStream.h"
#include "tests/military/NavyTestSupport.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/ReadVersion.h"

namespace {

using namespace navytest;

// A null name makes CreateShip choose one itself. The test then checks that merchant classes are
// refused, that chosen names differ, and that list positions count from the head.
TEST(NavyShipTest, ShipsClassesNamesAndListPositions)
{
    NavyWorld w;
    for (int merchant : {0, 1, 2, 5, 6, 10}) EXPECT_EQ(CreateShip(merchant, w.fSea[0], kA, nullptr), nullptr);
    // A refused class must also leave nothing behind in the ship list, so a null result alone is
    // not enough.
    EXPECT_EQ(gFirstShip, nullptr);

    std::set<std::string> names;
    for (int i = 0; i < 12; ++i) {
        TShip* s = CreateShip(kFrigate, w.fSea[0], kA, nullptr);
        ASSERT_NE(s, nullptr);
        // insert reports false in second when the name is already in the set, so a repeat among
        // the twelve ships fails here and prints the name.
        EXPECT_TRUE(names.insert(s->fName).second) << s->fName;
        EXPECT_EQ(s->fCondition, GetShipClassHull(kFrigate));
    }
    EXPECT_EQ(GetShipIndex(gFirstShip), 0);
    // Positions start at 0, so twelve ships fill 0 to 11 and 12 is the first position past the
    // end.
    EXPECT_EQ(GetShipAt(12), nullptr);
    TShip* oldHead = gFirstShip;
    TShip* newest = CreateShip(kFrigate, w.fSea[0], kA, nullptr); // a new ship goes to the head
    EXPECT_EQ(GetShipIndex(newest), 0);
    EXPECT_EQ(GetShipIndex(oldHead), 1);
    // Twelve ships from the loop and one more make 13. The result is one past the last valid
    // position, so it can't be mistaken for a real ship.
    EXPECT_EQ(GetShipIndex(nullptr), 13);   // a ship not in the list: the list length
    // The presence mark is a bit per power: kA is 0, so its bit is the lowest one.
    EXPECT_EQ(w.fSea[0]->fPresence & 1, 1); // the owner's presence is marked
}

TEST(NavyShipTest, ExperienceCapRatingsWithoutNormsAndFlagshipTies)
{
    NavyWorld w;
    TShip* a = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Alpha");
    TShip* b = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Beta");
    // The two awards add up to 550, which passes the cap, so the second one must be cut short
    // rather than added whole.
    a->AddExperience(450);
    a->AddExperience(100);
    EXPECT_EQ(a->fExperience, kMaxShipExperience);
    EXPECT_EQ(a->GetEffectiveAttack(), GetShipClassAttack(kFrigate)); // experience below 500 never counts
    // With every norm at zero there is nothing to scale a rating against. Both rating functions
    // must answer 0 for all four kinds instead of dividing by the norm.
    gShipRatingNorms = {};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a->GetRating(k), 0);
        EXPECT_EQ(GetShipClassRating(k, kDreadnought), 0);
    }
    gShipRatingNorms = {100, 100, 100, 100};
    // The norms are now usable, so the zero below comes from the ship's lack of hull and not from
    // the norms.
    a->fCondition = 0;
    EXPECT_EQ(a->GetRating(3), 0);
    // Kinds run from 0 to 3. Kind 4 is out of range and gives 0 even though the norms are set.
    EXPECT_EQ(GetShipClassRating(4, kDreadnought), 0);
    // Clearing the norms and levelling experience leaves condition as the one difference between
    // the two frigates. At 500 against 500 the second argument wins the tie, and a single point
    // more, 501, turns the choice to a.
    gShipRatingNorms = {};
    a->fExperience = b->fExperience = 0;
    a->fCondition = b->fCondition = 500;
    EXPECT_EQ(BetterFlagship(a, b, false), b);
    a->fCondition = 501;
    EXPECT_EQ(BetterFlagship(a, b, false), a);
    TAdmiral* admiral = NewAdmiral(kA);
    admiral->SetFlagship(b);
    // Ship a still has the better condition, 501 to 500, yet b is chosen: an admiral aboard
    // outweighs condition when the last argument is false.
    EXPECT_EQ(BetterFlagship(a, b, false), b);
    EXPECT_EQ(BetterFlagship(b, a, true), a); // the ship with an admiral is passed over
}

TEST(NavyShipTest, AnAdmiralWithoutAFreeShipGoesAndNamesAreNeverShared)
{
    NavyWorld w;
    TShip* s = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Alpha");
    TAdmiral* first = NewAdmiral(kA);
    first->ChooseFlagship();
    EXPECT_EQ(s->fAdmiral, first);
    TAdmiral* second = NewAdmiral(kA);
    // The names are compared before second looks for a ship, because that search takes it out of
    // the game.
    EXPECT_NE(first->fName, second->fName);
    // The only ship belongs to first, so second finds none and leaves the admiral list. Don't use
    // the pointer after this call.
    second->ChooseFlagship(); // every ship already carries one
    EXPECT_EQ(gFirstAdmiral, first);
    EXPECT_EQ(first->fNext, nullptr);
    // Sinking takes both the ship and its admiral off their lists, so the checks that follow look
    // only at the list heads and not at s or first.
    s->Sink(); // the admiral goes down with the ship
    EXPECT_EQ(gFirstAdmiral, nullptr);
    EXPECT_EQ(gFirstShip, nullptr);
}

TEST(NavyTaskForceTest, ShipsKeepCategoryOrderAndCounts)
{
    NavyWorld w;
    TShip* frigate = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "F");    // category 1
    TShip* line = NavyWorld::Ship(kShipOfTheLine, w.fSea[0], kA, "L"); // category 0
    TShip* dread = NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "D");  // category 3
    // This force lives on the stack and isn't given to the manager. Being declared after w, it is
    // destroyed before the world takes the navy down.
    TTaskForce t(w.fSea[0], kA);
    // The ships join in the order 1, 3, 0 by category, so the sorted result below can't come from
    // the order of joining.
    t.AddShip(frigate);
    t.AddShip(dread);
    t.AddShip(line);
    ASSERT_EQ(t.fShips.size(), 3u);
    EXPECT_EQ(t.fShips[0].fShip, line);
    EXPECT_EQ(t.fShips[1].fShip, frigate);
    EXPECT_EQ(t.fShips[2].fShip, dread);
    EXPECT_EQ(t.fFlagship, dread);
    EXPECT_EQ(t.fCategoryCounts, (std::array<int16_t, 4>{1, 1, 0, 1}));
    dread->fCondition = 0;
    // The result is false here, with two ships still in the force. Removing the dreadnought must
    // also lower its category count and pass the flag on, since the old flagship is the ship that
    // sank.
    EXPECT_FALSE(t.RemoveSunkShips());
    EXPECT_EQ(t.fCategoryCounts, (std::array<int16_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(t.fFlagship, line);
    // A repair restores a quarter of the hull a turn and never more than the hull.
    line->fCondition = 100;
    line->RepairQuarter();
    EXPECT_EQ(line->fCondition, 100 + GetShipClassHull(kShipOfTheLine) / 4);
    // One point short of a full hull, a whole quarter would overshoot, so this shows the repair
    // stopping at the hull.
    line->fCondition = GetShipClassHull(kShipOfTheLine) - 1;
    line->RepairQuarter();
    EXPECT_EQ(line->fCondition, GetShipClassHull(kShipOfTheLine));
}

TEST(NavyTaskForceTest, AnUnreachableZoneIsNeverInReachAndSailOrdersStepCloser)
{
    NavyWorld w;
    TShip* fast = NavyWorld::Ship(13, w.fSea[0], kA, "Fast"); // battle cruiser: 6 zones a turn
    TTaskForce* t = new TTaskForce(w.fSea[0], kA);
    t->AddShip(fast);
    EXPECT_TRUE(t->CanReach(w.fSea[2]));
    EXPECT_FALSE(t->CanReach(w.fSea[3])); // no border path: never in reach
    t->fShips[0].fSelected = false;
    // S1 borders S0 and the ship could sail there easily. It is out of reach only because reach is
    // worked out from the selected ships.
    EXPECT_FALSE(t->CanReach(w.fSea[1])); // nothing selected
    t->fShips[0].fSelected = true;

    // The second ship brings the force down from 6 zones a turn to 2, exactly the distance to the
    // port, so the order below succeeds with nothing to spare.
    TShip* slow = NavyWorld::Ship(kShipOfTheLine, w.fSea[0], kA, "Slow"); // 2 zones a turn
    t->AddShip(slow);
    t->SailTo(w.fPort); // two steps of the slowest ship: S0 -> S1 -> port
    EXPECT_EQ(t->fTargetZone, w.fPort);
    EXPECT_EQ(t->fMission, kMissionSail);
    EXPECT_EQ(fast->fZone, w.fSea[0]); // the move waits for the navy turn
    t->SailTo(w.fSea[3]);              // unreachable: the task force stays where it is
    // The target falls back to the force's own zone instead of keeping the port from the earlier
    // order.
    EXPECT_EQ(t->fTargetZone, w.fSea[0]);
}

TEST(NavyTaskForceTest, AnOrderWithNothingSelectedFreesAnUnlistedTaskForce)
{
    NavyWorld w;
    TShip* s = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "F");
    auto* t = new TTaskForce(w.fSea[0], kA);
    t->AddShip(s);
    t->fShips[0].fSelected = false;
    // With no ship selected there is nobody to carry out the order, so the force dissolves. The
    // checks go through the manager and the ship, as t must not be used after this.
    t->Patrol(false);
    EXPECT_EQ(gNavyMgr->fFirstTaskForce, nullptr);
    EXPECT_EQ(s->fTaskForce, nullptr);
    EXPECT_EQ(s->fZone, w.fSea[0]);
}

TEST(NavyTurnTest, ThePortPassRepairsDamagedShipsAndEscortsTheRest)
{
    NavyWorld w;
    for (int i = 0; i < 5; ++i) {
        TShip* s = NavyWorld::Ship(kFrigate, w.fPort, kB, "P" + std::to_string(i));
        // The first two frigates are damaged and the other three keep a full hull, which is what
        // splits the port's ships between repair and escort.
        if (i < 2) s->fCondition = 100;
    }
    NavyWorld::Ship(kFrigate, w.fSea[2], kB, "Out");
    gNavyMgr->DoPortPass();
    int repair = 0, escort = 0, stay = 0, forces = 0;
    // A second force with the same mission would overwrite the count of the first. Checking that
    // there are exactly three forces rules that out, and 2 + 3 + 1 accounts for all six ships.
    for (TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext, ++forces) {
        if (t->fMission == kMissionRepair) repair = t->GetShipCount();
        if (t->fMission == kMissionEscort) escort = t->GetShipCount();
        if (t->fMission == kMissionStay) stay = t->GetShipCount();
    }
    EXPECT_EQ(forces, 3);
    EXPECT_EQ(repair, 2);
    EXPECT_EQ(escort, 3);
    EXPECT_EQ(stay, 1);
    for (TShip* s = gFirstShip; s; s = s->fNext) EXPECT_NE(s->fTaskForce, nullptr) << s->fName;
}

TEST(NavyTurnTest, ABlockadeAlwaysMeetsShipsSailingFromItsPort)
{
    NavyWorld w;
    TTaskForce* blockade =
        NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[1], kA, "A1")}, kMissionBlockade, w.fPort);
    TTaskForce* sailing =
        NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fPort, kB, "B1")}, kMissionSail, w.fSea[1]);
    // The two forces stand in different zones, S1 and the port. They meet because the blockade's
    // target is the zone the other force sails from.
    EXPECT_TRUE(TTaskForce::WillEngage(blockade, sailing));
    // Equal fleets: neither is outmatched, so a battle follows and is written up.
    gNavyMgr->ResolveMovesAndBattles();
    // ASSERT is needed because the next lines index the first report. The battle is placed in S1,
    // where the blockader lies, and not in the port, and the blockading power is side 0.
    ASSERT_GE(w.Reports(), 1);
    EXPECT_EQ(gArmyMgr->fReports[0].fKind, kReportNaval);
    EXPECT_EQ(gArmyMgr->fReports[0].fSideCountry[0], kA);
    EXPECT_EQ(gArmyMgr->fReports[0].fPlace, GetZoneNumber(w.fSea[1]));
}

TEST(NavyTurnTest, AnEscapedSailorIsDoneAndDoesNotMove)
{
    NavyWorld w;
    // Four dreadnoughts blockade with no ship selected (their speed counts 0); a raider (speed 5) sails
    // out: escape chance 10 x (5 + 5) - 0 = 100.
    TTaskForce* blockade = NavyWorld::Force({NavyWorld::Ship(kDreadnought, w.fSea[1], kA, "D1"),
                                             NavyWorld::Ship(kDreadnought, w.fSea[1], kA, "D2")},
                                            kMissionBlockade, w.fPort);
    // Deselecting the blockaders is what brings their speed to 0. With an escape chance of 100 the
    // result doesn't depend on the random seed.
    for (ShipNode& n : blockade->fShips) n.fSelected = false;
    TShip* raider = NavyWorld::Ship(kRaider, w.fPort, kB, "R");
    NavyWorld::Force({raider}, kMissionSail, w.fSea[1]);
    gNavyMgr->ResolveMovesAndBattles();
    // Slipping away uses up the raider's turn: it stays in port although its order was to sail to
    // S1. No report and an undamaged hull show that no shots were exchanged.
    EXPECT_EQ(raider->fZone, w.fPort);
    EXPECT_EQ(w.Reports(), 0);
    EXPECT_EQ(raider->fCondition, GetShipClassHull(kRaider));
}

TEST(NavyTurnTest, FleetsOutmatchedByEachOtherDoNotFight)
{
    NavyWorld w;
    TTaskForce* a = NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[0], kA, "A")}, kMissionPatrol);
    TTaskForce* b = NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[0], kB, "B")}, kMissionPatrol);
    // Two single frigates are worth the same, say v each. At posture 0 each side wants 2v and has
    // only v, so both count as outmatched.
    a->fPosture = b->fPosture = 0; // each wants twice the other's value
    EXPECT_TRUE(TTaskForce::IsOutmatchedBy(a, b));
    EXPECT_TRUE(TTaskForce::IsOutmatchedBy(b, a));
    EXPECT_FALSE(TTaskForce::CanForceBattle(a, b));
    // Neither force has used up its turn: asking whether a battle can be forced leaves both free
    // to act.
    EXPECT_FALSE(a->fDone);
    EXPECT_FALSE(b->fDone);
}

TEST(NavyTurnTest, FleetValueSumsNeverWrap)
{
    NavyWorld w;
    auto* big = new TTaskForce(w.fSea[0], kA);
    for (int i = 0; i < 200; ++i)
        big->AddShip(NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "D" + std::to_string(i)));
    auto* small = new TTaskForce(w.fSea[0], kB);
    small->AddShip(NavyWorld::Ship(kFrigate, w.fSea[0], kB, "F"));
    // This is the precondition of the test: the sum must be beyond the largest signed 16-bit
    // number. Kept in 16 bits it could wrap to a negative value and make the big fleet look like
    // the weaker one.
    ASSERT_GT(big->GetTotalValue(), 32767);
    EXPECT_FALSE(TTaskForce::IsOutmatchedBy(big, small));
    EXPECT_TRUE(TTaskForce::IsOutmatchedBy(small, big));
    // These two forces were not added to the manager's list, so the test frees them itself.
    big->Free();
    small->Free();
}

TEST(NavyTurnTest, WhatSurvivesTheEndOfTheMilitaryPhase)
{
    NavyWorld w;
    int n = 0;
    // Makes a listed force of one frigate in S2. The counter n gives each ship its own name.
    auto force = [&](int owner, int mission) {
        TTaskForce* t = NavyWorld::Force(
            {NavyWorld::Ship(kFrigate, w.fSea[2], owner, "S" + std::to_string(n++))}, mission);
        return t;
    };
    // These five missions end with the phase, so their forces must be gone afterwards. Patrol,
    // blockade and idle below carry over to the next turn.
    force(kC, kMissionSail);
    force(kC, kMissionStay);
    force(kC, kMissionEscort);
    force(kC, kMissionRepair);
    force(kC, kMissionNone);
    TTaskForce* patrol = force(kC, kMissionPatrol);
    TTaskForce* blockade = force(kC, kMissionBlockade);
    TTaskForce* idle = force(kC, kMissionIdle);
    // Province 3 goes to B, which is at war with A, and province 4 to C, which is at peace with A.
    // The two invasions differ only in this, so it decides which one is kept.
    w.fWorld.fMap.fProvinces[3].fOwner = int8_t(kB);
    w.fWorld.fMap.fProvinces[4].fOwner = int8_t(kC);
    TTaskForce* invadeAtWar = force(kA, kMissionInvade);
    invadeAtWar->fTargetProvince = w.fWorld.fMap.GetProvince(3);
    TTaskForce* invadeAtPeace = force(kA, kMissionInvade);
    invadeAtPeace->fTargetProvince = w.fWorld.fMap.GetProvince(4);
    gNavyMgr->FinishMilitaryPhase();
    std::set<TTaskForce*> left;
    for (TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext) left.insert(t);
    // The set compares addresses only, so the forces that were dropped are not read through their
    // old pointers.
    EXPECT_EQ(left, (std::set<TTaskForce*>{patrol, blockade, idle, invadeAtWar}));
    (void)invadeAtPeace;
    // The kept invasion still offers its landing room: one frigate's troop capacity for province
    // 3.
    EXPECT_EQ(gNavyMgr->GetInvasionCapacity(kA, 3, nullptr), kShipTroopCapacity[kFrigate]);
}

TEST(NavyTurnTest, AnInvasionIsCarriedOutAndMarkedForTheArmy)
{
    NavyWorld w;
    w.fWorld.fMap.fProvinces[3].fOwner = int8_t(kB);
    TTaskForce* t = NavyWorld::Force({NavyWorld::Ship(kBattleship, w.fSea[1], kA, "Inv")}, kMissionInvade);
    t->fTargetProvince = w.fWorld.fMap.GetProvince(3);
    // The hook is called on the next line, so the test has to stop here if the navy has not
    // installed it.
    ASSERT_NE(gGetInvasionCapacity, nullptr);
    EXPECT_EQ(gGetInvasionCapacity(kA, 3), 15);
    // An order alone doesn't count as a landing. The mark appears once the moves are resolved, and
    // for the invading power only.
    EXPECT_FALSE(gInvasionCarriedOut(kA, 3));
    gNavyMgr->ResolveMovesAndBattles();
    EXPECT_TRUE(gInvasionCarriedOut(kA, 3));
    EXPECT_FALSE(gInvasionCarriedOut(kB, 3));
    gNavyMgr->BeginMilitaryPhase(1); // next turn's phase clears the mark
    EXPECT_FALSE(gInvasionCarriedOut(kA, 3));
}

// The rewards as the rule gives them, whatever the seed decided.
void ExpectRewards(const BattleReportRec& report, TTaskForce* a, TTaskForce* b, int startA, int startB,
                   int leftA, int leftB, int skillA, int skillB)
{
    // A negative winner means the battle was undecided, and then no experience is given out.
    if (report.fWinner < 0) {
        for (const ShipNode& n : a->fShips) EXPECT_EQ(n.fShip->fExperience, 0);
        return;
    }
    TTaskForce* won = report.fWinner == 0 ? a : b;
    const int lostStart = report.fWinner == 0 ? startB : startA;
    const int left = report.fWinner == 0 ? leftB : leftA;
    // The loser's ships give 5 points each if sunk and 1 each if they got away. If b began with 4
    // and 1 is left, that is 5 x 3 + 1 = 16.
    const int points = 5 * (lostStart - left) + left;
    // Three times the points are shared among the winner's surviving ships, rounding down: 16
    // points give 48 / 3 = 16 each for three ships, or 24 each for two. With no ships left the
    // loop doesn't run, so it can't divide by zero.
    for (const ShipNode& n : won->fShips) EXPECT_EQ(n.fShip->fExperience, 3 * points / won->GetShipCount());
    if (TAdmiral* admiral = won->GetFlagshipAdmiral()) {
        // The admiral gets the points whole, not a share, and skill stops at 499. Starting from
        // 150, 16 points make 166.
        EXPECT_EQ(admiral->fSkill, std::min(499, (report.fWinner == 0 ? skillA : skillB) + points));
    }
}

TEST(NavyBattleTest, SeededBattlesWriteTheirReportsAndGiveExperience)
{
    for (uint32_t seed : {1u, 2u, 3u, 7u, 42u}) {
        NavyWorld w;
        // The world's constructor seeds the generator too, so the test's own seed has to be set
        // after it.
        RunTimeSrand(seed);
        TTaskForce* a = NavyWorld::Force({NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "D1"),
                                          NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "D2"),
                                          NavyWorld::Ship(kFrigate, w.fSea[0], kA, "F1")},
                                         kMissionPatrol);
        TAdmiral* admiral = NewAdmiral(kA);
        // Ships are kept in category order, so the last one is a dreadnought even though the
        // frigate was listed last.
        admiral->SetFlagship(a->fShips.back().fShip);
        admiral->fSkill = 150;
        TTaskForce* b = NavyWorld::Force({NavyWorld::Ship(kBattleship, w.fSea[0], kB, "B1"),
                                          NavyWorld::Ship(kFrigate, w.fSea[0], kB, "B2"),
                                          NavyWorld::Ship(kFrigate, w.fSea[0], kB, "B3"),
                                          NavyWorld::Ship(kFrigate, w.fSea[0], kB, "B4")},
                                         kMissionPatrol);
        ResolveSeaBattle(a, b);
        ASSERT_EQ(w.Reports(), 1) << seed;
        const BattleReportRec& report = gArmyMgr->fReports[0];
        EXPECT_EQ(report.fKind, kReportNaval);
        // The report lists the ships that entered the battle, 3 and 4, including those that sank.
        EXPECT_EQ(report.fLines[0].size(), 3u);
        EXPECT_EQ(report.fLines[1].size(), 4u);
        int sunkB = 0;
        for (const BattleUnitLineRec& line : report.fLines[1]) {
            EXPECT_EQ(line.fTag, uint32_t('n' << 24 | 'a' << 16 | 'v' << 8 | 'y'));
            sunkB += line.fStrength == 0;
        }
        // A line with strength 0 stands for a sunk ship, so the number of such lines must match
        // the ships missing from the force.
        EXPECT_EQ(sunkB, 4 - b->GetShipCount()) << seed;
        ExpectRewards(report, a, b, 3, 4, a->GetShipCount(), b->GetShipCount(), 150, 0);
    }
}

TEST(NavyBattleTest, AManoeuvreWithNoSelectedShipsOnEitherSideEnds)
{
    NavyWorld w;
    TTaskForce* a = NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[0], kA, "A")}, kMissionPatrol);
    TTaskForce* b = NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[0], kB, "B")}, kMissionPatrol);
    a->fShips[0].fSelected = false;
    b->fShips[0].fSelected = false;
    // With nothing selected, neither side has any speed to manoeuvre with. The point is that the
    // call returns at all, and that it still writes its one report.
    ResolveSeaBattle(a, b);
    EXPECT_EQ(w.Reports(), 1);
}

TEST(NavySavedTest, TheNavyReadsBackWithItsOrderFlagshipsAndSelections)
{
    NavyWorld w;
    TShip* s0 = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "First");
    TShip* s1 = NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "Second");
    TShip* s2 = NavyWorld::Ship(kRaider, w.fPort, kB, "Third");
    // The experience, condition, hold state and skill set below differ from a new ship's or
    // admiral's, so a field lost in saving has a chance to show.
    s1->fExperience = 230;
    s2->fCondition = 300;
    s2->fHoldState = 2;
    TAdmiral* admiral = NewAdmiral(kA);
    admiral->SetFlagship(s0);
    admiral->fSkill = 77;
    TTaskForce* t = NavyWorld::Force({s0, s1}, kMissionSail, w.fSea[2]);
    t->fShips[1].fSelected = false;
    NavyWorld::Force({s2}, kMissionPatrol);
    // A second admiral, ashore; and a posture order to the fleet after its ships joined it.
    NewAdmiral(kB)->fSkill = 12;
    // Ordered after joining, the posture changes the force but not its ships. This gives the two
    // different values, 2 and 1, so reading one in place of the other would be caught.
    t->SetPosture(2);
    // Names are noted instead of pointers, because the lists are walked afresh after reading.
    std::vector<std::string> order;
    for (TShip* s = gFirstShip; s; s = s->fNext) order.push_back(s->fName);
    std::vector<std::string> admirals;
    for (TAdmiral* a = gFirstAdmiral; a; a = a->fNext) admirals.push_back(a->fName);

    const std::vector<uint8_t> bytes = maptest::WriteBytes(*gNavyMgr);
    // Reading goes into the manager that still holds the navy. The equal lists below show that the
    // old contents are replaced and not added to.
    ASSERT_TRUE(maptest::ReadBytes(*gNavyMgr, bytes, kSavedGameVersion));
    std::vector<std::string> readOrder;
    for (TShip* s = gFirstShip; s; s = s->fNext) readOrder.push_back(s->fName);
    EXPECT_EQ(readOrder, order);
    std::vector<std::string> readAdmirals;
    for (TAdmiral* a = gFirstAdmiral; a; a = a->fNext) readAdmirals.push_back(a->fName);
    EXPECT_EQ(readAdmirals, admirals) << "the admirals keep their order";
    ASSERT_NE(gFirstAdmiral, nullptr);
    ASSERT_NE(gFirstAdmiral->fNext, nullptr);
    // New admirals go to the head, so B's admiral without a ship comes first and A's, made
    // earlier, second.
    EXPECT_EQ(gFirstAdmiral->fSkill, 12);
    EXPECT_EQ(gFirstAdmiral->fNext->fSkill, 77);
    ASSERT_NE(gFirstAdmiral->fNext->fFlagship, nullptr);
    EXPECT_EQ(gFirstAdmiral->fNext->fFlagship->fName, "First");
    TTaskForce* first = gNavyMgr->fFirstTaskForce;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fMission, kMissionPatrol); // the list keeps its order
    ASSERT_NE(first->fNext, nullptr);
    TTaskForce* sail = first->fNext;
    // The target is compared by address: the saved zone must lead back to the same zone object of
    // the ocean.
    EXPECT_EQ(sail->fTargetZone, w.fSea[2]);
    ASSERT_EQ(sail->GetShipCount(), 2);
    EXPECT_EQ(sail->fShips[0].fShip->fName, "First"); // category 1 before category 3
    EXPECT_TRUE(sail->fShips[0].fSelected);
    EXPECT_FALSE(sail->fShips[1].fSelected);
    EXPECT_EQ(sail->fShips[1].fShip->fExperience, 230);
    EXPECT_EQ(sail->fPosture, 2);
    EXPECT_EQ(sail->fShips[0].fShip->fPosture, 1) << "each ship keeps its own posture";
    EXPECT_EQ(sail->fFlagship->fName, "First"); // the admiral's ship leads
    // A selected ship is no longer held once read; from then on the bytes hold still.
    const std::vector<uint8_t> again = maptest::WriteBytes(*gNavyMgr);
    ASSERT_TRUE(maptest::ReadBytes(*gNavyMgr, again, kSavedGameVersion));
    // The comparison is with the second writing and not the first, since the first reading may
    // change the hold state.
    EXPECT_EQ(maptest::WriteBytes(*gNavyMgr), again);

    // Damage: a cut record or a ship of a class no writer makes is refused.
    for (size_t cut = 0; cut + 1 < bytes.size(); cut += 7)
        EXPECT_FALSE(maptest::ReadBytes(
            *gNavyMgr, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), kSavedGameVersion))
            << cut;
    // Damaging a copy of a good record means that only the ship's class can cause the refusal.
    // Class 1 is among those CreateShip turns down in the first test.
    std::vector<uint8_t> bad = bytes;
    bad[2] = 1; // the first ship's class: a merchant class
    bad[3] = 0;
    EXPECT_FALSE(maptest::ReadBytes(*gNavyMgr, bad, kSavedGameVersion));
}

TEST(NavySightingTest, TheSameObserverSeesTheSameFleetAndTheGameGeneratorStays)
{
    NavyWorld w;
    for (int i = 0; i < 6; ++i) NavyWorld::Ship(kFrigate, w.fSea[1], kB, "S" + std::to_string(i));
    TAdmiral* observer = NewAdmiral(kA);
    std::array<int, 5> first{}, second{};
    // The generator's state is noted so that the last check can show the estimate draws nothing
    // from it. Otherwise looking at a fleet would change later battles.
    const uint32_t state = GetRunTimeRandState();
    const int total = ScoutFleet(observer, first, w.fSea[1], kB);
    EXPECT_EQ(ScoutFleet(observer, second, w.fSea[1], kB), total);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetRunTimeRandState(), state);
    // S2 holds no ships, so the estimate must be 0 there and not an invented figure.
    std::array<int, 5> none{};
    EXPECT_EQ(ScoutFleet(observer, none, w.fSea[2], kB), 0);
}

TEST(NavyFiguresTest, TheEconomyReadsTheRealShips)
{
    NavyWorld w;
    NavyWorld::Ship(kBattleship, w.fSea[0], kA, "B1");
    NavyWorld::Ship(kFrigate, w.fSea[1], kA, "F1");
    NavyWorld::Ship(kFrigate, w.fSea[1], kB, "F2");
    std::vector<ShipFigureRec> ships;
    gListShipsOf(kA, ships);
    EXPECT_EQ(ships.size(), 2u);
    // The battleship counts 15 and the frigate 2. B's frigate is left out although it shares S1
    // with A's.
    EXPECT_EQ(gGreatPowers[kA]->GetFleetFigure(), 15 + 2);
    gRemoveNavyOf(kA);
    // The vector still holds the two earlier entries, so finding it empty also shows that the hook
    // clears its output before filling it.
    gListShipsOf(kA, ships);
    EXPECT_TRUE(ships.empty());
}

} // namespace

namespace {

// The turn engine's military phase runs the navy turn, except on a network client.
TEST(NavyTurnTest, TheMilitaryPhaseRunsTheNavyTurnButNotOnAClient)
{
    // The same invasion is set up in a new world for both roles, and the landing mark tells
    // whether the navy turn ran: it must be set for role 0 and missing for role 2, the client.
    for (int role : {0, 2}) {
        SCOPED_TRACE(role);
        navytest::NavyWorld w;
        w.fWorld.fMap.fProvinces[3].fOwner = int8_t(navytest::kB);
        TTaskForce* t = navytest::NavyWorld::Force(
            {navytest::NavyWorld::Ship(navytest::kBattleship, w.fSea[1], navytest::kA, "Inv")},
            kMissionInvade);
        t->fTargetProvince = w.fWorld.fMap.GetProvince(3);
        w.fWorld.fSim.fNetworkRole = int16_t(role);
        w.fWorld.fSim.DoMilitaryPhase();
        EXPECT_EQ(gInvasionCarriedOut(navytest::kA, 3), role != 2);
    }
}

} // namespace
