// Admirals in play: the ship a power is given for its growing navy comes with a new admiral in command,
// who leads the fleet the ship sails in and gains skill from its victory at sea.
#include <gtest/gtest.h>

#include "tests/military/NavyTestSupport.h"

namespace {

using namespace navytest;

TEST(AdmiralInPlay, TheRewardShipComesWithANewAdmiralWhoLeadsItsFleetInBattle)
{
    NavyWorld w;
    gTechMgr->fNewestHeavyWarship = kShipOfTheLine;
    TGreatPower& power = *gGreatPowers[kB]; // B's capital holds the port
    const TAdmiral* before = gFirstAdmiral;
    power.SetAlert(0, 0);
    power.GrantNoticeRewards();

    TShip* ship = gFirstShip;
    while (ship && ship->fOwner != kB) ship = ship->fNext;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->fClass, kShipOfTheLine);
    EXPECT_EQ(ship->fZone, w.fPort);
    ASSERT_NE(ship->fAdmiral, nullptr) << "a new admiral commands the ship";
    TAdmiral* admiral = ship->fAdmiral;
    EXPECT_NE(admiral, before);
    EXPECT_EQ(admiral->fOwner, kB);
    EXPECT_EQ(admiral->fFlagship, ship);
    EXPECT_FALSE(admiral->fName.empty());
    EXPECT_EQ(admiral->fSkill, 0);

    // At sea the admiral leads the ship's fleet and wins skill from its victory.
    ship->SetZone(w.fSea[0]);
    TTaskForce* fleet =
        NavyWorld::Force({ship, NavyWorld::Ship(kShipOfTheLine, w.fSea[0], kB, "Second")}, kMissionPatrol);
    EXPECT_EQ(fleet->GetFlagshipAdmiral(), admiral);
    TTaskForce* enemy = NavyWorld::Force({NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Lone")}, kMissionPatrol);
    ResolveSeaBattle(enemy, fleet);
    ASSERT_EQ(w.Reports(), 1);
    if (gArmyMgr->fReports[0].fWinner == 1) EXPECT_GT(admiral->fSkill, 0);
}

} // namespace
