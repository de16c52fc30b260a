// The task-force operations the fleet orders of the map run, as tables: each order setter with one ship
// chosen of two (the other stays behind free), a ship removed, a task force moved to another zone, and
// the fleets of a power dissolved.
#include "NavyTestSupport.h"

using namespace navytest;

namespace {

struct OrderCase {
    const char* fName;
    int fKind;
    int fZone;       // index of w.fSea, -1 the port zone, -2 none
    bool fProvince;  // the order takes a province
    int fMission;    // the mission that follows
    bool fListed;    // the task force is then in the navy manager's list
};

// A task force of power A in S0 holding a frigate and a ship of the class given.
TTaskForce* TwoShipForce(NavyWorld& w, TShip*& frigate, TShip*& other, int otherClass)
{
    frigate = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "Frigate");
    other = NavyWorld::Ship(otherClass, w.fSea[0], kA, "Other");
    auto* t = new TTaskForce(w.fSea[0], kA);
    t->AddShip(frigate);
    t->AddShip(other);
    return t;
}

} // namespace

TEST(TaskForceOrdersTest, EachOrderLeavesTheUnchosenShipFreeAndListsTheTaskForce)
{
    const OrderCase cases[] = {
        {"sail", kMissionSail, 1, false, kMissionSail, true},
        {"patrol", kMissionPatrol, -2, false, kMissionPatrol, true},
        {"blockade", kMissionBlockade, -1, false, kMissionBlockade, true},
        {"invade", kMissionInvade, -2, true, kMissionInvade, true},
        {"idle", kMissionIdle, -2, false, kMissionIdle, true},
        {"repair: drops the unchosen only", kMissionRepair, -2, false, kMissionRepair, false},
        {"no such order", 2, -2, false, kMissionNone, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.fName);
        NavyWorld w;
        TShip* chosen = nullptr;
        TShip* behind = nullptr;
        TTaskForce* t = TwoShipForce(w, chosen, behind, kFrigate);
        t->SelectShip(behind, false);
        TZone* zone = c.fZone == -1 ? w.fPort : c.fZone >= 0 ? w.fSea[size_t(c.fZone)] : nullptr;
        ProvinceRec* province = c.fProvince ? gMapMgr->GetProvince(0) : nullptr;
        if (c.fKind == kMissionSail)
            t->SetSailTarget(zone);
        else
            t->SetMission(c.fKind, zone, province);
        EXPECT_EQ(t->fMission, c.fMission);
        EXPECT_EQ(gNavyMgr->IsListed(t), c.fListed);
        if (c.fMission == kMissionNone) {
            EXPECT_EQ(t->GetShipCount(), 2) << "an unknown order changes nothing";
        } else {
            EXPECT_EQ(t->GetShipCount(), 1);
            EXPECT_EQ(chosen->fTaskForce, t);
            EXPECT_EQ(behind->fTaskForce, nullptr);
            EXPECT_EQ(behind->fZone, w.fSea[0]);
        }
        if (c.fKind == kMissionSail || c.fKind == kMissionBlockade) EXPECT_EQ(t->fTargetZone, zone);
        if (c.fProvince) EXPECT_EQ(t->fTargetProvince, province);
        if (!gNavyMgr->IsListed(t)) t->Free();
    }
}

TEST(TaskForceOrdersTest, RemovingShipsKeepsCountsAndFlagshipAndMovingEmptiesTheTaskForce)
{
    NavyWorld w;
    TShip* frigate = nullptr;
    TShip* battleship = nullptr;
    TTaskForce* t = TwoShipForce(w, frigate, battleship, kBattleship);
    ASSERT_EQ(t->fFlagship, battleship);
    const struct {
        TShip* fShip;
        int fCount;
        TShip* fFlagship;
    } steps[] = {
        {battleship, 1, frigate}, // the flagship leaves: the other ship takes its place
        {battleship, 1, frigate}, // a ship no longer there: nothing changes
        {frigate, 0, nullptr},
    };
    for (const auto& step : steps) {
        t->RemoveShip(step.fShip);
        EXPECT_EQ(t->GetShipCount(), step.fCount);
        EXPECT_EQ(t->fFlagship, step.fFlagship);
        EXPECT_EQ(step.fShip->fTaskForce, nullptr);
        int counted = 0;
        for (int16_t n : t->fCategoryCounts) counted += n;
        EXPECT_EQ(counted, step.fCount);
    }
    t->AddShip(frigate);
    t->MoveToZone(kA, w.fSea[1]);
    EXPECT_EQ(t->fZone, w.fSea[1]);
    EXPECT_TRUE(t->HasNoShips());
    EXPECT_EQ(frigate->fTaskForce, nullptr);
    EXPECT_EQ(frigate->fZone, w.fSea[0]) << "the ships stay where they are";
    t->Free();
}

TEST(TaskForceOrdersTest, DissolvingFreesOnlyThePowersTaskForcesAndTheirShips)
{
    NavyWorld w;
    TShip* a = NavyWorld::Ship(kFrigate, w.fSea[0], kA, "A");
    TShip* held = NavyWorld::Ship(kFrigate, w.fSea[1], kA, "Held");
    TShip* b = NavyWorld::Ship(kFrigate, w.fSea[2], kB, "B");
    for (TShip* s : {a, b}) {
        auto* t = new TTaskForce(s->fZone, s->fOwner);
        t->AddShip(s);
        t->SetMission(kMissionPatrol, nullptr, nullptr);
    }
    held->fHoldState = 2;
    gNavyMgr->DissolveTaskForces(kA);
    EXPECT_EQ(a->fTaskForce, nullptr);
    EXPECT_EQ(held->fHoldState, 0) << "held ships wait for orders again";
    ASSERT_NE(b->fTaskForce, nullptr) << "another power's fleet stays";
    EXPECT_EQ(gNavyMgr->fFirstTaskForce, b->fTaskForce);
    EXPECT_EQ(gNavyMgr->fFirstTaskForce->fNext, nullptr);
}
