// The diplomacy manager's relations and treaties, the great powers' actions, grants, offers, war,
// empire and conquest, and the saved and network forms of the diplomacy records.
#include <gtest/gtest.h>

#include "tests/world/DiplomacyTestSupport.h"
#include "world/diplomacy/DeltaMessage.h"
#include "world/diplomacy/TDiplomacyMgr.h"

using diptest::DipWorld;
using diptest::TTestNation;
using maptest::ReadBytes;
using maptest::WriteBytes;

namespace {

// --- Relations ----------------------------------------------------------------------------------

struct RelationCase {
    // The treaty state written before the relation is set; it decides which lower bound applies.
    int state;
    int value;
    // What both halves of the relation table must hold after the call.
    int stored;
};

// SetRelation holds a value to 0..255 and, outside war, lifts anything below 50 to 50. So 30 is
// stored as 50 in a normal state but stays 30 at war, -5 at war becomes 0, and 300 becomes 255.
// The bound itself, 50, is kept as it is.
TEST(Relations, KeptWithinRangeAndAtLeast50OutsideWar)
{
    const RelationCase cases[] = {
        {kTreatyNormal, 30, 50}, {kTreatyWar, 30, 30},  {kTreatyWar, -5, 0},    {kTreatyNormal, 300, 255},
        {kTreatyAlliance, 49, 50}, {kTreatyNormal, 50, 50}, {kTreatyNormal, 180, 180},
    };
    for (const RelationCase& c : cases) {
        DipWorld world;
        world.MakeNation(8);
        world.MakeNation(9);
        // The state goes straight into both halves of the table, so none of the consequences of a
        // declaration of war run and the bounds of SetRelation are tested alone.
        world.fDiplomacy.fTreatyState[8][9] = world.fDiplomacy.fTreatyState[9][8] = int16_t(c.state);
        world.fDiplomacy.SetRelation(8, 9, c.value);
        EXPECT_EQ(world.fDiplomacy.fRelation[8][9], c.stored) << c.state << " " << c.value;
        // One call must write both directions, or the two countries would hold different views of
        // the same relation.
        EXPECT_EQ(world.fDiplomacy.fRelation[9][8], c.stored);
    }
}

// One conflict between powers 0 and 1: with war true the war is declared, otherwise a war already
// running is ended.
struct ConflictCase {
    bool war;
    int before;
    int after;
};

// The war cases fit a drop of 50 capped at 49, the highest value that lies below the peacetime
// floor: 80 becomes 30, while 120 would become 70 and is held at 49. Peace pulls 150 down to 105
// but leaves 70 and 90 alone.
TEST(Relations, WarAndPeaceBetweenTheParties)
{
    const ConflictCase cases[] = {
        {true, 120, 49}, {true, 80, 30}, {false, 150, 105}, {false, 70, 70}, {false, 90, 90},
    };
    for (const ConflictCase& c : cases) {
        DipWorld world;
        world.MakePower(0);
        world.MakePower(1);
        // The war must be in place before the relation is set, so that MakePeace starts from
        // exactly the figure of the case and not from one the declaration may have moved.
        if (!c.war) world.fDiplomacy.SetTreatyState(0, 1, kTreatyWar, 0);
        world.fDiplomacy.SetRelation(0, 1, c.before);
        if (c.war) world.fDiplomacy.SetTreatyStateFully(0, 1, kTreatyWar);
        else world.fDiplomacy.MakePeace(0, 1, 1);
        EXPECT_EQ(world.fDiplomacy.GetRelation(0, 1), c.after) << c.war << " " << c.before;
        EXPECT_EQ(world.fDiplomacy.GetRelation(1, 0), c.after);
    }
}

// A third party warms to the attacker when its relation with the attacked power is under 90 and
// cools when it is over, in proportion to the relation the two parties had. Power 2 goes from 100
// to 118. Power 3 would go from 55 to -11 and stops at 50, since it is not itself at war with the
// attacker.
TEST(Relations, AWarMovesThirdPartiesButNeverAcross50)
{
    DipWorld world;
    for (int id : {0, 1, 2, 3}) world.MakePower(id);
    TDiplomacyMgr& d = world.fDiplomacy;
    d.SetRelation(0, 1, 120);
    d.SetRelation(1, 2, 60);    // delta (90 - 60) x 120 / (50 x 4) = 18
    d.SetRelation(0, 2, 100);
    d.SetRelation(1, 3, 200);   // delta (90 - 200) x 120 / 200 = -66
    d.SetRelation(0, 3, 55);
    // The deltas use the relation of 0 and 1 as it was before the war, 120. Taken after the drop
    // to 49, the first would be 30 x 49 / 200 = 7 and power 2 would end at 107, so the third
    // parties must be worked out from the old figure.
    d.SetTreatyStateFully(0, 1, kTreatyWar);
    EXPECT_EQ(d.GetRelation(0, 2), 118);
    EXPECT_EQ(d.GetRelation(0, 3), 50);
    EXPECT_EQ(d.GetRelation(0, 1), 49);
}

// The samples are the first and last value of each band, so a limit moved by one shows up: 20 is
// still band 0 and 21 is band 1, 240 is band 7 and 241 is band 8.
TEST(Relations, Bands)
{
    const int relations[] = {0, 20, 21, 49, 50, 79, 80, 100, 101, 135, 136, 170, 171, 205, 206, 240, 241, 255};
    const int bands[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    DipWorld world;
    world.MakeNation(8);
    world.MakeNation(9);
    // The pair is at war because outside war SetRelation would raise 0, 20, 21 and 49 to 50, and
    // bands 0 and 1 could not be reached.
    world.fDiplomacy.fTreatyState[8][9] = world.fDiplomacy.fTreatyState[9][8] = kTreatyWar;
    for (size_t i = 0; i < std::size(relations); ++i) {
        world.fDiplomacy.SetRelation(8, 9, relations[i]);
        EXPECT_EQ(world.fDiplomacy.GetRelationBand(8, 9), bands[i]) << relations[i];
    }
}

TEST(Relations, AnEmpireSharesItsOverlordsRelations)
{
    DipWorld world;
    world.MakePower(0);
    world.MakePower(1);
    TTestNation* nation = world.MakeNation(10);
    nation->Surrender(0, 1);
    EXPECT_TRUE(nation->IsInEmpireOf(0));
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(10, 0), kTreatyEmpire);
    // The relation is changed between the two powers, after the nation has joined the empire. The
    // nation's own relation is not touched here, yet it has to read 170 from both sides.
    world.fDiplomacy.SetRelation(0, 1, 170);
    EXPECT_EQ(world.fDiplomacy.GetRelation(10, 1), 170);
    EXPECT_EQ(world.fDiplomacy.GetRelation(1, 10), 170);
    // A country's relation with itself stays 255; the overlord's figures do not replace it.
    EXPECT_EQ(world.fDiplomacy.GetRelation(10, 10), 255);
}

// --- Treaties -----------------------------------------------------------------------------------

TEST(Treaties, PeaceBetweenGreatPowersRestoresEmbassiesAndTrade)
{
    DipWorld world;
    TGreatPower* a = world.MakePower(0);
    TGreatPower* b = world.MakePower(1);
    // War alone brings the embargo on both sides and takes the embassies away, so the checks after
    // MakePeace show a real restoration and not values left from the start.
    world.fDiplomacy.SetTreatyState(0, 1, kTreatyWar, 0);
    EXPECT_EQ(a->fTradePolicy[1], kTradePolicyEmbargo);
    EXPECT_EQ(b->fTradePolicy[0], kTradePolicyEmbargo);
    EXPECT_EQ(world.fDiplomacy.GetEmbassyLevel(0, 1), 0);
    EXPECT_TRUE(world.HasEvent(25, 0, 1));
    world.fDiplomacy.MakePeace(0, 1, 1);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(1, 0), kTreatyNormal);
    EXPECT_EQ(world.fDiplomacy.GetEmbassyLevel(0, 1), 2);
    EXPECT_EQ(world.fDiplomacy.GetEmbassyLevel(1, 0), 2);
    EXPECT_EQ(a->fTradePolicy[1], kTradePolicyNormal);
    EXPECT_EQ(b->fTradePolicy[0], kTradePolicyNormal);
    // Leaving war brings back the floor of 50, so whatever the war did to the relation it cannot
    // end lower.
    EXPECT_GE(world.fDiplomacy.GetRelation(0, 1), 50);
    EXPECT_TRUE(world.HasEvent(24, 1, 0));
    ASSERT_FALSE(b->fNotices.empty());
    // The notice goes to power 1 and names power 0, the other party to the peace.
    EXPECT_EQ(b->fNotices.back(), (DiplomaticNoticeRec{kNoticePeaceMade, 0}));
}

TEST(Treaties, StatesRecordTheirTurnAndConsequences)
{
    DipWorld world;
    world.MakePower(0);
    world.MakePower(1);
    // The turn is set first because each treaty state is stamped with the turn in which it was
    // made.
    world.fSim.fTurn = 12;
    TDiplomacyMgr& d = world.fDiplomacy;
    d.SetRelation(0, 1, 100);
    d.SetTreatyStateFully(0, 1, kTreatyNonAggression);
    EXPECT_EQ(d.GetRelation(0, 1), 110);
    // Read in the opposite direction from the call: the turn is recorded both ways, like the
    // state.
    EXPECT_EQ(d.fTreatyTurn[1][0], 12);
    d.SetTreatyStateFully(0, 1, kTreatyAlliance);
    EXPECT_TRUE(world.HasEvent(26, 0, 1));
    EXPECT_EQ(d.CountTreatyPartners(0), 1);
    EXPECT_EQ(d.GetTreatyPartner(0, 0), 1);
    // The first argument is the place in the list and the second the power: power 0 has one
    // partner, so place 1 is past the end. The answer there is 6, which is not a partner, so a
    // caller has to stay below CountTreatyPartners.
    EXPECT_EQ(d.GetTreatyPartner(1, 0), 6);
    d.SetTreatyStateFully(0, 1, kTreatyWar);
    EXPECT_TRUE(d.AreAtWar(0, 1));
    // A war declared in turn 12 does not count as older than turn 12. Once the turn is 13 the same
    // stamp does, without any further call.
    EXPECT_FALSE(d.AtWarBeforeThisTurn(0, 1));
    world.fSim.fTurn = 13;
    EXPECT_TRUE(d.AtWarBeforeThisTurn(0, 1));
    EXPECT_TRUE(d.AtWarBeforeThisTurnWithAnyone(1));
    EXPECT_FALSE(d.HasWarNotSharedBy(2, 0));
    EXPECT_TRUE(d.IsEmbargoed(0, 1));
    EXPECT_FALSE(d.AreAtWar(0, 5));   // a country that does not exist is at war with nobody
}

// One call of CheckAction by power 0, with the embassy level, treaty state, age of the state and
// treasury that the check may look at.
struct CheckCase {
    int check;
    int embassy;
    int state;
    // Chooses the turn stamped on the treaty state: 3 when true, or the current turn 20 when
    // false.
    bool warBeforeThisTurn;
    int32_t treasury;
    int target;     // 1 a great power, 8 a minor nation
    int reason;     // 0 allowed
};

// Most rows come in groups that differ in one condition. Check 5 refuses a war begun this turn
// (stamp 20) and allows one begun in turn 3. Check 14 refuses a treasury of 499 and allows 500.
// Check 15 wants exactly embassy level 1: level 0 gives reason 10 and level 2 reason 11.
TEST(Treaties, ActionChecksAndTheirReasons)
{
    const CheckCase cases[] = {
        {2, 2, kTreatyNormal, false, 0, 8, 0},     {2, 1, kTreatyNormal, false, 0, 8, 1},
        {2, 2, kTreatyWar, false, 0, 8, 2},        {2, 2, kTreatyNormal, false, 0, 1, 18},
        {3, 2, kTreatyNormal, false, 0, 8, 3},     {3, 2, kTreatyAlliance, false, 0, 1, 17},
        {3, 0, kTreatyNormal, false, 0, 1, 1},     {3, 2, kTreatyNormal, false, 0, 1, 0},
        {4, 2, kTreatyNonAggression, false, 0, 8, 16},
        {4, 2, kTreatyNormal, false, 0, 1, 15},    {4, 2, kTreatyNormal, false, 0, 8, 0},
        {5, 0, kTreatyWar, false, 0, 1, 5},        {5, 0, kTreatyWar, true, 0, 1, 0},
        {5, 0, kTreatyNormal, false, 0, 1, 5},     {6, 0, kTreatyWar, true, 0, 8, 6},
        {6, 2, kTreatyNormal, false, 0, 8, 0},     {7, 1, kTreatyNormal, false, 0, 8, 1},
        {8, 2, kTreatyNormal, false, 0, 8, 0},     {9, 0, kTreatyNormal, false, 0, 8, 7},
        {10, 1, kTreatyNormal, false, 0, 8, 0},    {11, 2, kTreatyAlliance, false, 0, 1, 8},
        {12, 0, kTreatyWar, true, 0, 8, 0},        {14, 1, kTreatyNormal, false, 900, 8, 9},
        {14, 0, kTreatyNormal, false, 499, 8, 22}, {14, 0, kTreatyNormal, false, 500, 8, 0},
        {15, 0, kTreatyNormal, false, 9000, 8, 10}, {15, 2, kTreatyNormal, false, 9000, 8, 11},
        {15, 1, kTreatyNormal, false, 4999, 8, 21}, {15, 1, kTreatyNormal, false, 5000, 8, 0},
    };
    for (const CheckCase& c : cases) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakePower(1);
        world.MakeNation(8);
        TDiplomacyMgr& d = world.fDiplomacy;
        world.fSim.fTurn = 20;
        // Embassy, state and turn are written directly in both directions, so a row can hold a
        // combination that the normal calls would not leave, such as an embassy kept in wartime.
        d.fEmbassy[0][size_t(c.target)] = d.fEmbassy[size_t(c.target)][0] = int16_t(c.embassy);
        d.fTreatyState[0][size_t(c.target)] = d.fTreatyState[size_t(c.target)][0] = int16_t(c.state);
        d.fTreatyTurn[0][size_t(c.target)] = d.fTreatyTurn[size_t(c.target)][0] = int16_t(c.warBeforeThisTurn ? 3 : 20);
        p->fTreasury = c.treasury;
        p->fCreditLimit = 0;
        // 99 is not among the expected reasons. It must still be there after an allowed check,
        // which shows that fRefusal is written on refusal and left alone otherwise; it means
        // something only when CheckAction has returned false.
        d.fRefusal = 99;
        EXPECT_EQ(d.CheckAction(0, c.target, c.check), c.reason == 0) << "check " << c.check << " case reason " << c.reason;
        EXPECT_EQ(d.fRefusal, c.reason == 0 ? 99 : c.reason) << "check " << c.check;
    }
}

// A mission is allowed as the power's own order takes it: with the treasury and credit less the grants in
// force. The check asked the treasury alone, and a consulate it allowed was refused by the order without a
// word; when the grants are what leaves too little, the reason says so.
TEST(Treaties, AMissionIsAllowedAsTheOrderTakesItWithTheGrantsInForceAndTheCredit)
{
    // What can be spent is the treasury plus a hundredth of the credit limit less the grants in
    // force. For a consulate, 1400 - 1000 = 400 is short of 500, but 1400 alone would do, so the
    // reason is 24. With 300 + 100 - 1000 the sum is short even without the grants, so it is 22.
    // The embassy pair is 25 and 21: 5999 - 1000 = 4999 against 5000.
    const struct {
        int check;
        int embassy;
        int32_t treasury;
        int32_t creditLimit; // in hundredths
        int32_t grants;      // in force
        int reason;          // 0 allowed
    } cases[] = {
        {14, 0, 1400, 0, 1000, 24},    {14, 0, 1500, 0, 1000, 0},  {14, 0, 499, 0, 0, 22},
        {14, 0, 300, 150000, 1000, 0}, {14, 0, 300, 20000, 0, 0},  {14, 0, 300, 10000, 1000, 22},
        {15, 1, 5999, 0, 1000, 25},    {15, 1, 6000, 0, 1000, 0},  {15, 1, 4999, 0, 0, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("check " + std::to_string(c.check) + " treasury " + std::to_string(c.treasury) +
                     " grants " + std::to_string(c.grants));
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakeNation(8);
        TDiplomacyMgr& d = world.fDiplomacy;
        d.fEmbassy[0][8] = d.fEmbassy[8][0] = int16_t(c.embassy);
        p->fTreasury = c.treasury;
        p->fCreditLimit = c.creditLimit;
        // The grants are set as a bare figure, without SetGrant, so the treasury keeps the amount
        // of the row and the check has to take the grants off by itself.
        p->fCommittedGrants = c.grants;
        d.fRefusal = 99;
        const bool allowed = d.CheckAction(0, 8, c.check);
        EXPECT_EQ(allowed, c.reason == 0);
        EXPECT_EQ(d.fRefusal, c.reason == 0 ? 99 : c.reason);
        // What the check allows, the order takes; what it refuses, the order refuses.
        const int32_t before = p->fTreasury;
        // The order runs on the same state the check has just seen, which is how the two rules are
        // held together: if either one counts money differently, one of the rows breaks.
        EXPECT_EQ(p->SetDiplomaticAction(8, c.check == 14 ? kActConsulate : kActEmbassy), allowed);
        // An allowed mission is paid at once, when it is ordered; a refused one costs nothing.
        EXPECT_EQ(p->fTreasury, before - (allowed ? (c.check == 14 ? kConsulateCost : kEmbassyCost) : 0));
    }
}

// These refusals depend on who the target is and each has its own reason: 14 for the actor itself,
// 13 for a conquered nation, 12 for a member of an empire.
TEST(Treaties, ChecksRefuseTheActorItselfAndNationsNotIndependent)
{
    DipWorld world;
    world.MakePower(0);
    TTestNation* conquered = world.MakeNation(8);
    TTestNation* inEmpire = world.MakeNation(9);
    // The status number carries the owner, as in 101 for a country conquered by power 1. Power 3
    // does not exist in this world, so the check has to work from the status alone.
    conquered->fStatus = 103;
    inEmpire->fStatus = 203;
    TDiplomacyMgr& d = world.fDiplomacy;
    EXPECT_FALSE(d.CheckAction(0, 0, 13));
    EXPECT_EQ(d.fRefusal, 14);
    EXPECT_FALSE(d.CheckAction(0, 8, 12));
    EXPECT_EQ(d.fRefusal, 13);
    EXPECT_FALSE(d.CheckAction(0, 9, 12));
    EXPECT_EQ(d.fRefusal, 12);
}

// --- A great power's actions and grants ---------------------------------------------------------

TEST(PowerDiplomacy, AConsulateCostsWhatTheTreasuryCanPay)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.MakeNation(8);
    // Without credit the treasury is the only limit, so 300 is too little for a consulate of 500.
    p->fCreditLimit = 0;
    p->fTreasury = 300;
    EXPECT_FALSE(p->SetDiplomaticAction(8, kActConsulate));
    EXPECT_EQ(p->fTreasury, 300);
    // -1 stands for no action. The refused order must leave the slot empty as well as the treasury
    // whole.
    EXPECT_EQ(p->fDiplomaticAction[8], -1);
    p->fTreasury = 600;
    EXPECT_TRUE(p->SetDiplomaticAction(8, kActConsulate));
    EXPECT_EQ(p->fTreasury, 100);
    EXPECT_EQ(p->fDiplomaticAction[8], kActConsulate);
    // Ordering -1 withdraws the action and gives its price back: 600 - 500 = 100, then 100 + 500 =
    // 600.
    EXPECT_TRUE(p->SetDiplomaticAction(8, -1));
    EXPECT_EQ(p->fTreasury, 600);
    EXPECT_EQ(p->fDiplomaticAction[8], -1);
}

TEST(PowerDiplomacy, TreatyOffersNeedAnEmbassy)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.MakeNation(8);
    EXPECT_FALSE(p->SetDiplomaticAction(8, kActAlliance));
    // The level comes first, then the two countries. Level 2 is the embassy; a consulate is level
    // 1.
    world.fDiplomacy.SetEmbassyLevel(2, 0, 8);
    EXPECT_TRUE(p->SetDiplomaticAction(8, kActEmpire));
    EXPECT_TRUE(p->SetDiplomaticAction(8, kActProtection));
}

TEST(PowerDiplomacy, DeclaringWarOnAnEmpireMemberTargetsItsOverlord)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TGreatPower* overlord = world.MakePower(2);
    TTestNation* nation = world.MakeNation(11);
    nation->Surrender(2, 1);
    // The grant and the committed sum are set together by hand, so there is a standing grant for
    // the declaration of war to cancel.
    p->fGrant[11] = 1000;
    p->fCommittedGrants = 1000;
    EXPECT_TRUE(p->SetDiplomaticAction(11, kActWar));
    // The target ordered was nation 11, but the action is recorded under its overlord, power 2.
    EXPECT_EQ(p->fDiplomaticAction[2], kActWar);
    EXPECT_EQ(p->fGrant[11], -1);   // a person's power cancels its grant
    EXPECT_FALSE(world.fDiplomacy.AreAtWar(0, 11));   // declared in the diplomacy phase
    // The same order has two effects depending on the phase: before the diplomacy phase it is only
    // noted, and during it the war begins at once.
    world.fSim.fRunningPhase = kPhEverybodyDoDiplomacy;
    EXPECT_TRUE(p->SetDiplomaticAction(11, kActWar));
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 11));
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 2));   // the overlord is drawn in as well
    // Two wars are queued by the one order, since the nation and its overlord both become enemies.
    ASSERT_EQ(world.fDiplomacy.fPendingWars.size(), 2u);
    EXPECT_EQ(overlord->fTradePolicy[0], kTradePolicyEmbargo);
}

TEST(PowerDiplomacy, GrantsArePaidRefundedAndRenewed)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TTestNation* nation = world.MakeNation(8);
    p->fTreasury = 5000;
    p->fCreditLimit = 0;
    // The renewal mark is added to the amount in the same number: 17384 is 16384 + 1000. An amount
    // of 16384 or more could not be told from the mark.
    const int renewed = 1000 + kGrantRenewed;   // 17384
    EXPECT_TRUE(p->SetGrant(8, renewed));
    // The giver pays when the grant is set, not when it is delivered, and the mark is not part of
    // the price: 5000 - 1000 = 4000.
    EXPECT_EQ(p->fTreasury, 4000);
    EXPECT_EQ(p->fCommittedGrants, 1000);
    EXPECT_TRUE(p->SetGrant(8, renewed));        // the same grant again changes nothing
    EXPECT_EQ(p->fTreasury, 4000);
    const int32_t nationBefore = nation->fTreasury;
    // Delivery hands the sum to the nation and releases the commitment. The giver's treasury has
    // already paid, so it must not fall a second time.
    p->PayGrant(8);
    EXPECT_EQ(nation->fTreasury, nationBefore + 1000);
    EXPECT_EQ(p->fCommittedGrants, 0);
    // The end of the diplomacy turn charges the renewed grant for the next delivery: 4000 - 1000 =
    // 3000, and the sum counts as committed again.
    p->EndDiplomacyTurn();                        // renewed: paid again
    EXPECT_EQ(p->fGrant[8], renewed);
    EXPECT_EQ(p->fTreasury, 3000);
    EXPECT_EQ(p->fCommittedGrants, 1000);
    // A one-time grant simply ends.
    EXPECT_TRUE(p->SetGrant(8, 1000));            // replaces the renewed one: refund, then pay
    // The renewed grant of 1000 is refunded before the one-time grant of 1000 is paid, so the
    // treasury ends where it was: 3000 + 1000 - 1000.
    EXPECT_EQ(p->fTreasury, 3000);
    p->PayGrant(8);
    p->EndDiplomacyTurn();
    EXPECT_EQ(p->fGrant[8], -1);
    EXPECT_EQ(p->fTreasury, 3000);
    EXPECT_EQ(p->GetTotalGrants(), 0);
    // A grant the treasury cannot cover is refused.
    EXPECT_FALSE(p->SetGrant(8, 5000));
    // The refusal leaves the slot empty; 3000 cannot cover 5000 and there is no credit.
    EXPECT_EQ(p->fGrant[8], -1);
}

// A grant given every turn that the treasury cannot pay again ends, and the person who gave it is told which
// grants ended with their amounts; grants it can pay are paid again, and a computer's power tells nobody.
TEST(PowerDiplomacy, ARenewedGrantTheTreasuryCannotPayAgainEndsAndThePersonIsTold)
{
    // Both passes must end with the same grants and money. Being a person's power changes only
    // whether anything is told.
    for (const bool human : {true, false}) {
        SCOPED_TRACE(human ? "a person's power" : "the computer's power");
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakeNation(8);
        world.MakeNation(9);
        p->fHuman = human ? 1 : 0;
        p->fTreasury = 4000;
        p->fCreditLimit = 0;
        ASSERT_TRUE(p->SetGrant(8, 3000 + kGrantRenewed));
        ASSERT_TRUE(p->SetGrant(9, 1000 + kGrantRenewed));
        // 4000 - 3000 - 1000: both grants are fully paid for this turn, so what happens below
        // concerns their renewal alone.
        ASSERT_EQ(p->fTreasury, 0);
        p->PayGrant(8);
        p->PayGrant(9);
        p->fTreasury = 1500; // the turn brought $1,500: the $1,000 grant is paid again, the $3,000 one is not
        // Entries 78 and 79 of the advisers' list are the title and the opening line of the
        // message. The test fills them with known text so that it can recognise them in the
        // prompt.
        std::vector<std::string>& advisers = world.fSim.fStringLists[kListAdvisors];
        advisers.assign(80, std::string());
        advisers[78] = "Grants Ended";
        advisers[79] = "These grants ended:";
        // Cleared here so that anything told while the grants were being set is not counted with
        // what the end of the turn tells.
        world.fPrompts.fKindTexts.clear();
        p->EndDiplomacyTurn();
        EXPECT_EQ(p->fGrant[8], -1) << "ended";
        EXPECT_EQ(p->fGrant[9], 1000 + kGrantRenewed) << "paid again";
        // The grant of 3000 is tried against 1500 and ends, and that must not stop the one after
        // it: 1500 - 1000 = 500.
        EXPECT_EQ(p->fTreasury, 500);
        EXPECT_EQ(p->fCommittedGrants, 1000);
        if (!human) {
            EXPECT_TRUE(world.fPrompts.fKindTexts.empty());
            continue;
        }
        ASSERT_EQ(world.fPrompts.fKindTexts.size(), 1u);
        const std::string& told = world.fPrompts.fKindTexts[0];
        // A position of 0 means that the message begins with the adviser's line, with the ended
        // grants listed after it.
        EXPECT_EQ(told.find("These grants ended:\n"), 0u) << told;
        EXPECT_NE(told.find("$3,000"), std::string::npos) << told;
        EXPECT_EQ(told.find("$1,000"), std::string::npos) << "the grant paid again is not named: " << told;
        EXPECT_EQ(world.fPrompts.fKindTitles.back(), "Grants Ended");
    }
}

// What the turn's grants and missions take from the treasury, refunds taken off, is the statement's; the next
// turn starts from nothing.
TEST(PowerDiplomacy, TheTurnsGrantsAndMissionsAreCountedForTheStatement)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.MakeNation(8);
    world.MakeNation(9);
    world.fSim.fTurn = 5;
    p->fTreasury = 20000;
    p->fCreditLimit = 0;
    // Taken before any order, so that the later difference is the diplomacy alone whatever else
    // makes up the income.
    const int32_t income = p->GetNetIncome();
    ASSERT_TRUE(p->SetGrant(8, 1000 + kGrantRenewed));
    ASSERT_TRUE(p->SetDiplomaticAction(9, kActConsulate));
    // 1000 for the grant and 500 for the consulate; the renewal mark is not counted as money.
    EXPECT_EQ(p->GetDiplomacyPaid(), 1500);
    EXPECT_EQ(p->GetNetIncome(), income - 1500);
    ASSERT_TRUE(p->SetDiplomaticAction(9, -1)); // withdrawn: refunded
    ASSERT_TRUE(p->SetGrant(8, 3000));          // replaced: $1,000 back, $3,000 paid
    // 1500 less the 500 refunded for the consulate and the 1000 refunded for the old grant, plus
    // 3000 for the new one. The treasury agrees: 20000 - 3000 = 17000.
    EXPECT_EQ(p->GetDiplomacyPaid(), 3000);
    EXPECT_EQ(p->fTreasury, 17000);
    // Changing the turn number is enough to start a new count; no call is needed to reset it.
    world.fSim.fTurn = 6;
    EXPECT_EQ(p->GetDiplomacyPaid(), 0) << "a new turn";
    ASSERT_TRUE(p->SetGrant(8, 1000 + kGrantRenewed));
    // The count can go below zero: the refund belongs to the turn in which it is made, even though
    // the grant was paid for in the turn before.
    EXPECT_EQ(p->GetDiplomacyPaid(), -2000) << "the $3,000 refunded, $1,000 paid";
}

// The rise follows fixed amounts, not a rate: 1000 gives 2 and 10000 gives 10, while 2000, which
// is not one of the steps, gives nothing although it is more than 1000.
TEST(PowerDiplomacy, GrantsWarmRelationsWhereThereIsAnEmbassy)
{
    const int amounts[] = {1000, 3000, 5000, 10000, 2000};
    const int rises[] = {2, 4, 6, 10, 0};
    for (size_t i = 0; i < std::size(amounts); ++i) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakeNation(8);
        world.fDiplomacy.SetRelation(0, 8, 100);
        // The embassy is part of the setup because the warming depends on it.
        world.fDiplomacy.SetEmbassyLevel(2, 0, 8);
        p->fTreasury = 20000;
        ASSERT_TRUE(p->SetGrant(8, amounts[i]));
        p->PayGrant(8);
        EXPECT_EQ(world.fDiplomacy.GetRelation(0, 8), 100 + rises[i]) << amounts[i];
    }
}

// A great power a person plays on another machine, as this machine holds it.
class TPowerPlayedElsewhere : public TGreatPower {
public:
    bool IsRemote() const override { return true; }
};

// One grant of 1000 by power 0 to nation 8, with a computer's power 3 as the possible rival.
struct GrantWarningCase {
    const char* giver;
    bool human;
    bool remote;
    int rivalRelation; // the other great power's relation with the nation
    int warnings;
};

// The jealous rival is the person's foreign minister's advice about the person's own grant: a computer
// power's grant, or a grant of a power played on another machine (whose own machine warns its player),
// shows nothing here.
TEST(PowerDiplomacy, OnlyThePersonsOwnGrantToARivalsFavouriteWarns)
{
    // The first two rows find the limit: a rival's relation of 250 makes the nation a favourite
    // and 249 does not. The other rows keep 250 and change who gives the grant, so their silence
    // comes from the giver and not from the relation.
    const GrantWarningCase cases[] = {
        {"the person here", true, false, 250, 1},
        {"the person here, no favourite of a rival", true, false, 249, 0},
        {"the computer", false, false, 250, 0},
        {"a person elsewhere", true, true, 250, 0},
        {"a person elsewhere, held without the flag", false, true, 250, 0},
    };
    for (const GrantWarningCase& c : cases) {
        DipWorld world;
        TGreatPower* p = c.remote ? new TPowerPlayedElsewhere : new TGreatPower;
        p->Init(0, c.human ? 1 : 0);
        // A power made by hand has to be entered in both tables, or lookups by country and by
        // great power would not find the same object.
        gCountries[0] = gGreatPowers[0] = p;
        world.MakePower(3, false);
        world.MakeNation(8);
        world.fDiplomacy.SetRelation(3, 8, c.rivalRelation);
        p->fTreasury = 5000;
        // The warning is advice and does not stop the order: the grant is accepted in the rows
        // with a warning as well as in those without.
        EXPECT_TRUE(p->SetGrant(8, 1000)) << c.giver;
        EXPECT_EQ(p->fGrant[8], 1000) << c.giver;
        EXPECT_EQ(world.fPrompts.fKindMessages, c.warnings) << c.giver;
    }
}

struct OfferCase {
    int state;
    int code;
    bool possible;
};

// An offer is possible when it would still change something. Code 302 is open from a normal state
// or a non-aggression pact but not inside an alliance or during war, and 304 is open during war
// and closed in a normal state or an alliance.
TEST(PowerDiplomacy, OffersPossibleByTreatyState)
{
    const OfferCase cases[] = {
        {kTreatyAlliance, 302, false}, {kTreatyAlliance, 303, false}, {kTreatyAlliance, 304, false},
        {kTreatyAlliance, 305, true},  {kTreatyNonAggression, 303, false}, {kTreatyNonAggression, 302, true},
        {kTreatyNormal, 304, false},   {kTreatyNormal, 302, true},    {kTreatyWar, 304, true},
        {kTreatyWar, 302, false},      {kTreatyEmpire, 301, false},
    };
    for (const OfferCase& c : cases) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakePower(1);
        world.fDiplomacy.fTreatyState[0][1] = world.fDiplomacy.fTreatyState[1][0] = int16_t(c.state);
        EXPECT_EQ(p->IsOfferPossible(c.code, 1), c.possible) << c.state << " " << c.code;
    }
}

// A lower figure is a larger subsidy, so raising the subsidy steps the policy down. With a
// treasury of 5000 it stops at 75, however often it is asked.
TEST(PowerDiplomacy, SubsidiesStepDown)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fTreasury = 5000;
    const int steps[] = {95, 90, 75, 75};
    for (int expected : steps) {
        p->RaiseSubsidy(9);
        EXPECT_EQ(p->fTradePolicy[9], expected);
    }
    // With 10001 in the treasury the step below 75 opens, and the same call goes on to 50.
    p->fTreasury = 10001;
    p->RaiseSubsidy(9);
    EXPECT_EQ(p->fTradePolicy[9], 50);
    // An embargo shares the field with the subsidies but is not a step among them, so raising the
    // subsidy must leave it alone.
    p->fTradePolicy[9] = kTradePolicyEmbargo;
    p->RaiseSubsidy(9);
    EXPECT_EQ(p->fTradePolicy[9], kTradePolicyEmbargo);
}

// The trade policy of the power itself ends its grant, while SetEmbargo is what carries the ban to
// the members of its empire.
TEST(PowerDiplomacy, AnEmbargoCancelsTheGrantAndReachesTheEmpire)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TTestNation* member = world.MakeNation(12);
    world.MakeNation(13);
    member->Surrender(0, 1);
    p->fTreasury = 5000;
    p->SetGrant(13, 1000);
    p->SetTradePolicy(13, kTradePolicyEmbargo);
    EXPECT_EQ(p->fGrant[13], -1);
    // The cancelled grant is refunded: 5000 - 1000 + 1000.
    EXPECT_EQ(p->fTreasury, 5000);
    p->SetEmbargo(13, true);
    EXPECT_EQ(member->fTradePolicy[13], kTradePolicyEmbargo);
    // Lifting the embargo must reach the members too, or they would go on refusing trade that
    // their overlord allows.
    p->SetEmbargo(13, false);
    EXPECT_EQ(member->fTradePolicy[13], kTradePolicyNormal);
}

// --- Offers and notices -------------------------------------------------------------------------

TEST(PowerDiplomacy, AnAcceptedAllianceDrawsThePowerIntoItsPartnersWars)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TGreatPower* partner = world.MakePower(1);
    world.MakePower(2);
    // The partner's war has to exist before the offer is accepted, since accepting is what draws
    // power 0 into the wars its partner is fighting.
    world.fDiplomacy.SetTreatyState(1, 2, kTreatyWar, 0);
    p->AddIncomingOffer(1, kActAlliance);
    // The argument is the place in the list of offers, not the country that made it.
    p->AcceptIncomingOffer(0);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 1), kTreatyAlliance);
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 2));
    EXPECT_TRUE(world.HasEvent(4, 0, 1));
    // The partner is told, and declares war on the enemies of this power it is not yet fighting.
    ASSERT_FALSE(partner->fNotices.empty());
    EXPECT_EQ(partner->fNotices.back(), (DiplomaticNoticeRec{kActAlliance, 0}));
}

// Each kind of offer has its own news event when it is refused, and the one who offered is told
// with the negated code: refusing 302 reports event 11 and sends -302.
TEST(PowerDiplomacy, RefusalsAreToldAndReported)
{
    const int codes[] = {301, 302, 303, 304};
    const int news[] = {9, 11, 13, 7};
    for (size_t i = 0; i < 4; ++i) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        TGreatPower* other = world.MakePower(1);
        p->AddIncomingOffer(1, codes[i]);
        p->RefuseIncomingOffer(0);
        // The news names the power that made the offer first and the one that refused it second.
        EXPECT_TRUE(world.HasEvent(news[i], 1, 0)) << codes[i];
        ASSERT_FALSE(other->fNotices.empty());
        EXPECT_EQ(other->fNotices.back().fCode, -codes[i]);
    }
}

TEST(PowerDiplomacy, OffersMatchingTheOwnActionAreAcceptedWithoutAsking)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.MakePower(1);
    world.MakePower(2);
    world.fDiplomacy.SetEmbassyLevel(2, 0, 1);
    // Written directly, so the matching action stands without the checks or costs of ordering it.
    p->fDiplomaticAction[1] = kActNonAggression;
    p->AddIncomingOffer(1, kActNonAggression);
    p->AddIncomingOffer(2, kActAlliance);     // put to the player, who refuses
    // One answer is prepared because one offer should reach the player. The pact with power 1
    // matches the power's own action and is settled without a question.
    world.fPrompts.fIncomingAnswers = {false};
    p->AnswerIncomingOffers();
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 1), kTreatyNonAggression);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 2), kTreatyNormal);
    ASSERT_EQ(world.fPrompts.fIncoming.size(), 1u);
    EXPECT_EQ(world.fPrompts.fIncoming[0].kind, kActAlliance);
    EXPECT_EQ(p->fDiplomaticAction[1], -1);   // the turn's actions end
}

// A game without screens installs no prompts: an offer put to a person's power is refused, as an absent player's
// would be, and the refusal is told and reported.
TEST(PowerDiplomacy, WithoutPromptsAnOfferPutToThePersonIsRefused)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TGreatPower* other = world.MakePower(1);
    // DipWorld has its own prompts for the tests; they are taken out only after the world is made,
    // so that the offer meets a game with none installed.
    InstallWorldPromptHooks(nullptr);
    // An absent player's offers are refused as well. This makes sure that the refusal below comes
    // from the lack of prompts and not from that other path.
    ASSERT_FALSE(PersonAbsent());
    p->AddIncomingOffer(1, kActNonAggression);
    p->AnswerIncomingOffers();
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 1), kTreatyNormal);
    EXPECT_TRUE(world.fPrompts.fIncoming.empty()) << "the test's prompts were not asked";
    EXPECT_TRUE(world.HasEvent(13, 1, 0)) << "the refusal is reported";
    ASSERT_FALSE(other->fNotices.empty());
    EXPECT_EQ(other->fNotices.back().fCode, -kActNonAggression);
}

TEST(PowerDiplomacy, AcceptedProtectionGoesToWarWithTheNationsEnemies)
{
    // Both cases accept the same offer; the difference is whether the nation was already at war.
    // With an enemy the protector enters that war, and without one event 3 is reported instead.
    for (bool enemyExists : {true, false}) {
        DipWorld world;
        TGreatPower* p = world.MakePower(0);
        world.MakePower(3);
        TTestNation* nation = world.MakeNation(11);
        if (enemyExists) world.fDiplomacy.SetTreatyState(3, 11, kTreatyWar, 0);
        p->AddIncomingOffer(11, kActProtection);
        world.fPrompts.fIncomingAnswers = {true};
        p->AnswerIncomingOffers();
        EXPECT_TRUE(nation->IsInEmpireOf(0)) << enemyExists;
        EXPECT_EQ(world.fDiplomacy.AreAtWar(0, 3), enemyExists);
        EXPECT_EQ(world.HasEvent(3, 11, 0), !enemyExists);
    }
}

TEST(PowerDiplomacy, AutomatedPlayRefusesEveryOffer)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.MakePower(1);
    gAutoPlayTurns = 3;
    // The power's own action matches the offer, which in ordinary play would be accepted without
    // asking. Automated play has to refuse before that match is considered.
    p->fDiplomaticAction[1] = kActPeace;
    world.fDiplomacy.SetTreatyState(0, 1, kTreatyWar, 0);
    p->AddIncomingOffer(1, kActPeace);
    p->AnswerIncomingOffers();
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 1));
    EXPECT_TRUE(world.fPrompts.fIncoming.empty());
    EXPECT_TRUE(world.HasEvent(7, 1, 0));
}

// A notice to a person's power is kept in two places: in the power's own list and as a block of
// bytes for the newspaper.
TEST(PowerDiplomacy, NoticesOfAPersonsPowerReachTheNewspaper)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(2);
    world.MakePower(5);
    p->ReceiveDiplomaticNotice(5, 303);
    ASSERT_EQ(world.fNews.fNotices[2].size(), 1u);
    const auto& bytes = world.fNews.fNotices[2][0];
    // The code is stored low byte first: 303 is 47 + 1 x 256.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 303);
    // Countries are stored as bits, not numbers: the receiver 2 is 1 << 2 = 4 here, and the sender
    // 5 is 1 << 5 = 32 at byte 8.
    EXPECT_EQ(bytes[4], 1 << 2);
    EXPECT_EQ(bytes[8], 1 << 5);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[24], 1);
    EXPECT_EQ(bytes[28], 0);
    p->ReceiveDiplomaticNotice(5, 12);   // codes of 22 and below are stored one higher
    ASSERT_EQ(world.fNews.fNotices[2].size(), 2u);
    EXPECT_EQ(world.fNews.fNotices[2][1][0], 13);
    EXPECT_EQ(p->fNotices.size(), 2u);
}

TEST(PowerDiplomacy, AnsweringTheCallToJoinAWar)
{
    DipWorld world;
    TGreatPower* ally = world.MakePower(0);
    world.MakePower(1);
    world.MakePower(2);
    world.fDiplomacy.SetTreatyState(0, 1, kTreatyAlliance, 0);
    world.fPrompts.fOfferAnswers = {1};
    EXPECT_EQ(ally->AskPlayerToJoinWar(1, 2, 0), 1);
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 2));
    // Peace is made between the two calls so that the second starts without the war, with the
    // alliance still in force.
    world.fDiplomacy.MakePeace(0, 2, 0);
    world.fPrompts.fOfferAnswers = {0};
    EXPECT_EQ(ally->AskPlayerToJoinWar(1, 2, 0), 0);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 1), kTreatyNormal);   // the alliance ends
    // The call to join an ally's war is put as kind 20; the question about a nation under attack
    // is kind 10.
    EXPECT_EQ(world.fPrompts.fOffers.back().kind, 20);
}

TEST(PowerDiplomacy, ANationAttackedCanBeTakenUnderProtection)
{
    DipWorld world;
    TGreatPower* protector = world.MakePower(0);
    world.MakePower(1);
    TTestNation* nation = world.MakeNation(9);
    world.fPrompts.fOfferAnswers = {1};
    // A yes does two things: power 0 goes to war with the attacker, and the nation enters its
    // empire.
    EXPECT_EQ(protector->AskPlayerOnNationAttacked(9, 1), 1);
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(0, 1));
    EXPECT_TRUE(nation->IsInEmpireOf(0));
    EXPECT_EQ(world.fPrompts.fOffers.back().kind, 10);
}

// --- Empire and conquest ------------------------------------------------------------------------

TEST(Empire, MembersFollowTheirOverlordIntoWarAndPeace)
{
    DipWorld world;
    TGreatPower* overlord = world.MakePower(0);
    world.MakePower(1);
    TTestNation* member = world.MakeNation(14);
    member->Surrender(0, 1);
    world.fDiplomacy.SetTreatyStateFully(0, 1, kTreatyWar);
    // The war was declared between the two powers alone, and the member is carried along.
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(14, 1));
    world.fDiplomacy.MakePeace(0, 1, 0);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(14, 1), kTreatyNormal);
    EXPECT_EQ(member->fTradePolicy[1], kTradePolicyNormal);
    // A new member joins its overlord's wars.
    world.fDiplomacy.SetTreatyState(0, 1, kTreatyWar, 0);
    TTestNation* newcomer = world.MakeNation(15);
    // The status is set by hand so that AdmitToEmpire is the only call that can bring the newcomer
    // into the war.
    newcomer->fStatus = kStatusEmpireBase + 0;
    overlord->AdmitToEmpire(15);
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(15, 1));
}

TEST(Empire, AConqueredPowerKeepsNoDiplomacy)
{
    DipWorld world;
    TGreatPower* loser = world.MakePower(0);
    world.MakePower(1);
    world.MakePower(2, false);
    TTestNation* member = world.MakeNation(16);
    TTestNation* other = world.MakeNation(17);
    world.MakeNation(18)->Surrender(2, 1);
    member->Surrender(0, 1);
    loser->fTreasury = 9000;
    loser->SetGrant(17, 1000);
    // The field is written directly because SetTradePolicy would cancel the grant. In this way an
    // embargo and a grant both stand, and the conquest has to clear both.
    loser->fTradePolicy[17] = kTradePolicyEmbargo;
    loser->fDiplomaticAction[1] = kActPeace;
    loser->AddIncomingOffer(1, kActAlliance);
    loser->BeConquered(1);
    // 100 plus the number of the conqueror, power 1.
    EXPECT_EQ(loser->fStatus, 101);
    EXPECT_EQ(loser->fTreasury, 0);
    // A conquered power has no city, so code that walks the great powers has to expect a null
    // here.
    EXPECT_EQ(loser->fCity, nullptr);
    for (int c = 0; c < kNumCountries; ++c) {
        if (c == 0) continue;
        EXPECT_EQ(loser->fTradePolicy[size_t(c)], kTradePolicyNormal) << c;
        EXPECT_EQ(loser->fGrant[size_t(c)], -1) << c;
        EXPECT_EQ(loser->fDiplomaticAction[size_t(c)], -1) << c;
    }
    EXPECT_TRUE(loser->fIncomingOffers.empty());
    EXPECT_EQ(member->fStatus, kStatusIndependent);   // its empire is free again
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 18), kTreatyWar);   // in another empire
    // 49 is the highest relation seen after a declaration of war. Nation 18 belongs to power 2,
    // with whom the loser is now at war as well.
    EXPECT_EQ(world.fDiplomacy.GetRelation(0, 18), 49);
    EXPECT_EQ(world.fDiplomacy.GetRelation(0, 17), 110);
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(0, 2), kTreatyWar);
    EXPECT_EQ(other->fTradePolicy[0], kTradePolicyNormal);
    EXPECT_TRUE(world.HasEvent(29, 0, 7));
}

// Gives the two figures on which the decision for peace rests as plain fields, whatever country is
// asked about, so the test can choose them without building armies.
class TThreatenedPower : public TGreatPower {
public:
    float fRatio = 0;
    bool fThreat = false;
    float GetThreatRatio(int) const override { return fRatio; }
    bool CheckThreat(int) const override { return fThreat; }
};

TEST(Empire, PeaceIsConsideredWhenTheEnemyIsTooStrong)
{
    DipWorld world;
    auto* p = new TThreatenedPower;
    p->Init(0, 1);
    // Entered in both tables by hand, as MakePower would create an ordinary power and not this
    // one.
    gCountries[0] = gGreatPowers[0] = p;
    world.MakePower(1);
    world.MakePower(2);
    TDiplomacyMgr& d = world.fDiplomacy;
    d.SetTreatyState(0, 1, kTreatyWar, 0);
    d.SetTreatyState(0, 2, kTreatyAlliance, 0);
    // The ally is at war with the same enemy, and this is what costs it the alliance when power 0
    // turns toward peace.
    d.SetTreatyState(2, 1, kTreatyWar, 0);
    p->fRatio = 0.0f;   // the leaning of ministers with personality 0 (1.3) is not below it
    EXPECT_FALSE(p->ConsiderPeaceWith(1));
    p->fRatio = 5.0f;
    EXPECT_TRUE(p->ConsiderPeaceWith(1));
    EXPECT_EQ(d.GetTreatyState(0, 2), kTreatyNormal);   // the ally at war with the enemy is dropped
    EXPECT_TRUE(world.HasEvent(28, 1, 0));
    // There is no war with country 7, so even a ratio of 5 gives no reason for peace.
    EXPECT_FALSE(p->ConsiderPeaceWith(7));
}

TEST(Empire, FreedNationsAndPowersLeavingTheGame)
{
    DipWorld world;
    world.MakePower(0);
    world.MakePower(1);
    TTestNation* member = world.MakeNation(8);
    TTestNation* partner = world.MakeNation(9);
    // The partner is entered before the nation is freed, because its relation is restored to 150
    // and those with the powers to 90.
    member->fPartners = {9};
    member->Surrender(0, 1);
    TDiplomacyMgr& d = world.fDiplomacy;
    // A relation of 200 between the powers would show through the nation if it still read its
    // overlord's figures; the 90 expected toward power 1 proves that it has its own again.
    d.SetRelation(0, 1, 200);
    d.FreeEmpireOf(0);
    EXPECT_EQ(member->fStatus, kStatusIndependent);
    EXPECT_EQ(d.GetRelation(8, 0), 90);
    EXPECT_EQ(d.GetRelation(8, 1), 90);
    EXPECT_EQ(d.GetRelation(8, 9), 150);
    EXPECT_EQ(d.GetTreatyState(8, 0), kTreatyNormal);
    d.SetTreatyState(1, 0, kTreatyWar, 0);
    d.SetTreatyState(1, 9, kTreatyWar, 0);
    // The reset ends the war with nation 9 and puts that relation at 90, but the war with power 0
    // remains.
    d.ResetRelationsOf(1);
    EXPECT_TRUE(d.AreAtWar(1, 0));                       // a war stays while the power exists
    EXPECT_EQ(d.GetTreatyState(1, 9), kTreatyNormal);
    EXPECT_EQ(d.GetRelation(9, 1), 90);
    (void)partner;
}

// --- Favourites and standings -------------------------------------------------------------------

TEST(Favourites, TheBestRelatedPowerWithAPostIsFavoured)
{
    DipWorld world;
    world.MakePower(0);
    TGreatPower* former = world.MakePower(1);
    world.MakePower(2);
    world.MakeNation(8);
    TDiplomacyMgr& d = world.fDiplomacy;
    // Level 1, a consulate, is enough of a post to be considered.
    d.SetEmbassyLevel(1, 0, 8);
    d.SetEmbassyLevel(1, 1, 8);
    d.SetRelation(8, 0, 180);
    d.SetRelation(8, 1, 150);
    d.SetRelation(8, 2, 250);   // no post: takes no part
    // The favourites are indexed from the first minor nation, number 7, so nation 8 is at index 1.
    // Power 1 is entered as the old favourite so that it has something to lose.
    d.fDiplomaticFavourite[1] = 1;
    former->AddIncomingOffer(8, kActAlliance);
    d.UpdateMinorFavourites();
    EXPECT_EQ(d.fDiplomaticFavourite[1], 0);
    EXPECT_EQ(d.fTradeFavourite[1], 0);   // (200 - 100) x 180 beats 9000
    EXPECT_TRUE(d.IsDiplomaticFavourite(0, 8));
    // Losing the favour also withdraws the offer the nation had made to its former favourite, who
    // then gets a notice naming the nation.
    EXPECT_TRUE(former->fIncomingOffers.empty());
    ASSERT_FALSE(former->fNotices.empty());
    EXPECT_EQ(former->fNotices.back(), (DiplomaticNoticeRec{kNoticeLostDiplomaticFavour, 8}));
    // Without any candidate the previous favourite stays.
    d.SetRelation(8, 0, 100);
    d.SetRelation(8, 1, 100);
    d.UpdateMinorFavourites();
    EXPECT_EQ(d.fDiplomaticFavourite[1], 0);
}

TEST(Favourites, TheTradeFavouriteWeighsSubsidies)
{
    DipWorld world;
    TGreatPower* a = world.MakePower(0);
    world.MakePower(1);
    world.MakeNation(8);
    TDiplomacyMgr& d = world.fDiplomacy;
    d.SetRelation(8, 0, 100);
    d.SetRelation(8, 1, 120);
    a->fTradePolicy[8] = 50;    // (200 - 50) x 100 = 15000 against (100) x 120 = 12000
    EXPECT_EQ(d.ChooseTradeFavourite(8), 0);
    a->fTradePolicy[8] = 100;
    // Without the subsidy the products are 100 x 100 = 10000 and 100 x 120 = 12000, so the better
    // relation wins.
    EXPECT_EQ(d.ChooseTradeFavourite(8), 1);
    // 3 is the number of a great power, not of a minor nation, and gives -1 for no favourite.
    EXPECT_EQ(d.ChooseTradeFavourite(3), -1);
}

TEST(Standings, FiguresAreScaledToTheLeader)
{
    DipWorld world;
    TGreatPower* a = world.MakePower(0);
    TGreatPower* b = world.MakePower(1);
    a->fProvinces = {1, 2, 3, 4};
    b->fProvinces = {5, 6};
    a->fCity->fPopulation->SetWorkers(10, 0, 0);
    b->fCity->fPopulation->SetWorkers(20, 0, 0);
    world.fDiplomacy.ComputeStandings();
    EXPECT_EQ(world.fDiplomacy.fStandings[0][0], 100);
    // Each part is worth up to 50 and is measured against the leader in it. Power 0 leads with 4
    // provinces (50) and has 10 of 20 workers (25); power 1 has 2 of 4 provinces (25) and leads in
    // workers (50).
    EXPECT_EQ(world.fDiplomacy.fStandings[0][2], 50 + 25);
    EXPECT_EQ(world.fDiplomacy.fStandings[1][2], 25 + 50);
    EXPECT_EQ(world.fDiplomacy.fStandings[4][0], 0);
    int first = -1, second = -1;
    world.fDiplomacy.RankPowers(first, second);
    // Both totals are 75, so the test accepts either order and asks only that these two powers are
    // the ones named.
    EXPECT_TRUE((first == 0 && second == 1) || (first == 1 && second == 0));
}

TEST(Relations, NewGameRelationsByDifficulty)
{
    DipWorld world;
    world.fSim.fDifficulty = 4;
    world.MakePower(0, false);
    world.MakePower(1, false);
    world.MakePower(2, true);
    TTestNation* n = world.MakeNation(7);
    // The partners are read when the first relations are made, so they are set before that.
    n->fPartners = {8};
    world.MakeNation(8);
    world.MakeNation(9);
    TDiplomacyMgr& d = world.fDiplomacy;
    d.Init();
    d.InitRelations();
    EXPECT_EQ(d.fRelation[0][1], 110);   // two computer powers
    EXPECT_EQ(d.fRelation[0][2], 105);   // a computer power toward the others
    // The opening table need not be the same both ways: 105 from the computer's power to the
    // person's and 90 back. SetRelation, by contrast, writes one value in both directions.
    EXPECT_EQ(d.fRelation[2][0], 90);
    EXPECT_EQ(d.fRelation[7][8], 150);   // trade partners
    EXPECT_EQ(d.fRelation[7][9], 110);
    EXPECT_EQ(d.fRelation[3][3], 255);
    EXPECT_EQ(d.GetEmbassyLevel(0, 2), 2);
    int consulates = 0;
    // Minor nations are numbers 7 to 22, and the comparison adds one for each consulate found.
    for (int m = 7; m < 23; ++m) consulates += d.GetEmbassyLevel(0, m) == 1;
    EXPECT_EQ(consulates, 1);
}

TEST(Relations, TheEasiestGameGivesAPersonFourConsulates)
{
    DipWorld world;
    world.fSim.fDifficulty = 0;
    world.MakePower(3, true);
    world.fDiplomacy.InitRelations();
    int first = -1, count = 0;
    for (int m = 7; m < 23; ++m)
        if (world.fDiplomacy.GetEmbassyLevel(3, m) == 1) {
            if (first < 0) first = m;
            ++count;
            EXPECT_EQ(world.fDiplomacy.GetRelation(3, m), 110);
        }
    EXPECT_EQ(count, 4);
    // The first consulate can be at 7, 11, 15 or 19, the starts of the groups of four among the
    // sixteen minor nations. A start at 12 would give 5 % 4 = 1 and fail.
    EXPECT_EQ((first - 7) % 4, 0);
}

// --- Saved and network forms --------------------------------------------------------------------

void FillManager(TDiplomacyMgr& d)
{
    for (int a = 0; a < kDipCountries; ++a)
        for (int b = 0; b < kDipCountries; ++b) {
            // The two factors differ so that a table written with rows and columns exchanged is
            // noticed: relation 0,1 is 3 and relation 1,0 is 7. All values stay inside 0..255, as
            // the reader refuses others.
            d.fRelation[size_t(a)][size_t(b)] = int16_t((a * 7 + b * 3) % 256);
            d.fTreatyState[size_t(a)][size_t(b)] = int16_t(2 + (a + b) % 5);
            // With 23 countries this gives every pair a number of its own, from -1 to 527, so a
            // shifted or swapped entry cannot pass.
            d.fTreatyTurn[size_t(a)][size_t(b)] = int16_t(a * 23 + b - 1);
            d.fEmbassy[size_t(a)][size_t(b)] = int16_t((a + 2 * b) % 3);
        }
    for (int p = 0; p < kDipProvinces; ++p) {
        d.fProvinceThreshold[size_t(p)] = int16_t(p % 30);
        // Every third province holds 255 and the rest hold 0 to 6, the numbers of the great
        // powers; a reader takes no other vote.
        d.fProvinceVote[size_t(p)] = uint8_t(p % 3 == 0 ? 255 : p % 7);
    }
    d.fCouncilTurn = 120;
    d.fCandidate1 = 3;
    d.fCandidate2 = 5;
    d.fVotes1 = 200;
    d.fVotes2 = 100;
    // 200 + 100 + 84 makes 384, the number of provinces.
    d.fAbstentions = 84;
    d.fWinner = 3;
    for (int p = 0; p < kDipGreatPowers; ++p)
        for (int k = 0; k < kNumStandings; ++k) d.fStandings[size_t(p)][size_t(k)] = 10 * p + k;
    for (int p = 0; p < kDipProvinces; ++p) d.fProvinceVoteFigure[size_t(p)] = int16_t(p % 90 - 1);
    for (int m = 0; m < kDipMinors; ++m) {
        d.fDiplomaticFavourite[size_t(m)] = int16_t(m % 8 - 1);
        // Runs the opposite way from the diplomatic favourites and differs from them for every
        // nation, so the two arrays cannot be exchanged unnoticed.
        d.fTradeFavourite[size_t(m)] = int16_t(6 - m % 8);
    }
}

TEST(DiplomacyRecords, TheManagerSavesAndLoadsToTheSameBytes)
{
    TDiplomacyMgr saved;
    FillManager(saved);
    const std::vector<uint8_t> bytes = WriteBytes(saved);
    // ... then the council's standings (7 x 4 longs), vote figures and winner.
    EXPECT_EQ(bytes.size(), size_t(4 * 529 * 2 + 384 * 2 + 384 + 2 + 2 * 2 + 3 * 2 + 16 * 2 * 2 + 7 * 4 * 4 + 384 * 2 + 2));
    EXPECT_EQ(bytes[0], 0);   // arrays high byte first: relation 0,1 = 3 is 00 00 00 03
    EXPECT_EQ(bytes[3], 3);
    TDiplomacyMgr loaded;
    bool consumed = false;
    ASSERT_TRUE(ReadBytes(loaded, bytes, kSavedGameVersion, &consumed));
    // The reader must stop exactly at the end of the bytes; anything left over would be taken for
    // the start of the next record in a save.
    EXPECT_TRUE(consumed);
    // Writing the loaded manager again compares all that the format holds at once, including
    // fields not checked by name below.
    EXPECT_EQ(WriteBytes(loaded), bytes);
    EXPECT_EQ(loaded.fTreatyTurn, saved.fTreatyTurn);
    EXPECT_EQ(loaded.fCouncilTurn, 120);
    EXPECT_EQ(loaded.fStandings, saved.fStandings);
    EXPECT_EQ(loaded.fProvinceVoteFigure, saved.fProvinceVoteFigure);
    EXPECT_EQ(loaded.fWinner, saved.fWinner);
}

struct VersionCase {
    int32_t version;
    size_t bytes;
    bool hasTreatyTurns, hasFavourites, hasTradeFavourites;
};

TEST(DiplomacyRecords, OlderFilesLackTheirNewerParts)
{
    // The size without the council's part: 4232 for the four tables by pairs, 1152 for the
    // provinces, 2 for the council turn, 10 for candidates and votes, and 64 for the favourites,
    // 5460 in all.
    const size_t full = 4 * 529 * 2 + 384 * 3 + 2 + 10 + 64;
    const size_t council = 7 * 4 * 4 + 384 * 2 + 2; // the standings, vote figures and winner of version 75
    const VersionCase cases[] = {
        {kSavedGameVersion, full + council, true, true, true},
        {74, full, true, true, true},
        {62, full, true, true, true},
        {47, full, true, true, true},
        {46, full - 529 * 2, false, true, true},
    };
    for (const VersionCase& c : cases) {
        TDiplomacyMgr saved;
        FillManager(saved);
        std::vector<uint8_t> bytes = WriteBytes(saved);
        // The council's part is at the end, so an older file is made by cutting the tail.
        if (c.version < kVersionCouncilStandings) bytes.resize(bytes.size() - council);
        // The turns are the third table by pairs, so bytes 2116 to 3174 are taken out and what
        // follows moves up, as in a file that lacked them.
        if (!c.hasTreatyTurns) bytes.erase(bytes.begin() + 2 * 529 * 2, bytes.begin() + 3 * 529 * 2);
        ASSERT_EQ(bytes.size(), c.bytes);
        TDiplomacyMgr loaded;
        // Init supplies the defaults that remain where the file has nothing to say: -1 for the
        // treaty turns and the winner, and 0 for the standings.
        loaded.Init();
        bool consumed = false;
        ASSERT_TRUE(ReadBytes(loaded, bytes, c.version, &consumed)) << c.version;
        EXPECT_TRUE(consumed) << c.version;
        EXPECT_EQ(loaded.fRelation, saved.fRelation);
        EXPECT_EQ(loaded.fTreatyTurn[2][3], c.hasTreatyTurns ? saved.fTreatyTurn[2][3] : -1) << c.version;
        EXPECT_EQ(loaded.fTradeFavourite, saved.fTradeFavourite);
        // An older file knows no standings: none until the next vote.
        EXPECT_EQ(loaded.fWinner, c.version >= kVersionCouncilStandings ? saved.fWinner : -1) << c.version;
        // 21 is the filled value for power 2 and figure 1: 10 x 2 + 1.
        EXPECT_EQ(loaded.fStandings[2][1], c.version >= kVersionCouncilStandings ? 21 : 0) << c.version;
    }
    // A version older than the program reads is refused.
    TDiplomacyMgr loaded;
    EXPECT_FALSE(ReadBytes(loaded, WriteBytes(loaded), 30));
}

TEST(DiplomacyRecords, DamagedStreamsAreRefusedAndChangeNothing)
{
    TDiplomacyMgr saved;
    FillManager(saved);
    const std::vector<uint8_t> bytes = WriteBytes(saved);
    // Every truncation fails cleanly.
    for (size_t cut = 0; cut < bytes.size(); cut += 97) {
        TDiplomacyMgr loaded;
        // The state before the read is kept as bytes, so that the comparison afterwards covers the
        // whole manager. A read that fails halfway must not leave the part it had already taken.
        // As 97 is odd, the cuts fall both between two-byte values and inside them.
        const std::vector<uint8_t> before = WriteBytes(loaded);
        EXPECT_FALSE(ReadBytes(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), kSavedGameVersion))
            << cut;
        EXPECT_EQ(WriteBytes(loaded), before) << cut;
    }
    struct Damage {
        size_t offset;
        uint8_t value;
    };
    // Follows the order of the file: three tables by pairs, then the thresholds with two bytes
    // each, then one byte for each province's vote. This comes to 3942; the embassies follow at
    // 4328 and the candidates at 5386.
    const size_t voteOffset = 3 * 529 * 2 + 384 * 2;
    const size_t embassyOffset = voteOffset + 384 + 2;
    const size_t candidateOffset = embassyOffset + 529 * 2;
    // Numbers are high byte first, so a damage at an even offset of the relations hits the high
    // byte: 0x80 at 0 makes the first relation -32768, and 0x01 at 2 turns relation 0,1 from 3
    // into 259.
    const Damage damages[] = {
        {0, 0x80},                         // a negative relation
        {2, 0x01},                         // relation above 256
        {voteOffset + 1, 9},               // a vote for a country that is no great power
        {embassyOffset + 1, 3},            // embassy level 3
        {candidateOffset + 1, 7},          // candidate 7
        {bytes.size() - 1, 9},             // trade favourite 9
    };
    for (const Damage& dmg : damages) {
        std::vector<uint8_t> damaged = bytes;
        damaged[dmg.offset] = dmg.value;
        TDiplomacyMgr loaded;
        EXPECT_FALSE(ReadBytes(loaded, damaged, kSavedGameVersion)) << dmg.offset;
        // The undamaged stream holds 3 for this relation. Finding 0 even when the damage is at the
        // far end shows that nothing is stored until the whole stream has been checked.
        EXPECT_EQ(loaded.fRelation[0][1], 0) << dmg.offset;
    }
}

TEST(DiplomacyRecords, APowersDiplomacySavesAndLoadsToTheSameBytes)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fDiplomaticAction[8] = kActConsulate;
    p->fDiplomaticAction[2] = kActWar;
    p->fGrant[9] = 1000 + kGrantRenewed;
    p->fCommittedGrants = 1000;
    p->fEmbargo[4] = 1;
    // One notice has a negated code, the form a refusal takes, so the sign has to survive the
    // save.
    p->fNotices = {{kActPeace, 3}, {-kActAlliance, 5}};
    p->fIncomingOffers = {{kActNonAggression, 6}};
    p->AddCommodityOffer(0, 9, 4, kSteel, 480);
    p->fTradePolicy[10] = 75;
    const std::vector<uint8_t> bytes = WriteBytes(*p);
    auto* loaded = new TGreatPower;
    loaded->Init(0, 1);
    // The result is kept and tested with EXPECT, not ASSERT, so the test goes on to Free the power
    // even if the read fails.
    const bool read = ReadBytes(*loaded, bytes, kSavedGameVersion);
    EXPECT_TRUE(read);
    EXPECT_EQ(WriteBytes(*loaded), bytes);
    EXPECT_EQ(loaded->fGrant[9], 1000 + kGrantRenewed);
    EXPECT_EQ(loaded->fIncomingOffers, p->fIncomingOffers);
    EXPECT_EQ(loaded->fEmbargo, p->fEmbargo);
    loaded->Free();
}

TEST(DiplomacyRecords, NetworkCopiesTravelAsDeltas)
{
    TDiplomacyMgr host;
    FillManager(host);
    host.fStandings[3] = {100, 70, 65, 12};
    TDiplomacyMgr client;
    // The first message is whole: the header and every value of the state block.
    std::vector<uint8_t> message = host.MakeSyncMessage(21);
    // The whole form carries no indexes, just two bytes for each value in the order of the block.
    EXPECT_EQ(message.size(), kStateDeltaDataOffset + 2u * kSyncValueCount);
    EXPECT_EQ(message[0], kStateDeltaMessageType);
    EXPECT_EQ(message[24], 21);
    EXPECT_EQ(message[33], kStateDeltaWhole);
    ASSERT_TRUE(client.ApplySyncMessage(message));
    EXPECT_EQ(client.fRelation, host.fRelation);
    EXPECT_EQ(client.fTreatyTurn, host.fTreatyTurn);
    EXPECT_EQ(client.fStandings, host.fStandings);
    EXPECT_EQ(client.fTradeFavourite, host.fTradeFavourite);
    EXPECT_EQ(host.fSyncCopy.size(), size_t(kSyncValueCount));
    // Without changes the next one is a record form without records.
    EXPECT_EQ(host.MakeSyncMessage().size(), kStateDeltaDataOffset);
    // The next message carries only the change (the relation is kept both ways).
    host.SetRelation(1, 2, 200);
    message = host.MakeSyncMessage();
    // Two records of four bytes, an index and a value of two bytes each: one for relation 1,2 and
    // one for 2,1.
    EXPECT_EQ(message.size(), kStateDeltaDataOffset + 2 * 4);
    EXPECT_EQ(message[33], kStateDeltaRecords);
    ASSERT_TRUE(client.ApplySyncMessage(message));
    EXPECT_EQ(client.fRelation[2][1], 200);
    // Damaged messages are refused and change nothing.
    std::vector<uint8_t> shortMessage(message.begin(), message.end() - 1);
    std::vector<uint8_t> badIndex = message;
    // The index becomes 65535, far beyond the state block, and must be refused before it is used
    // to store anything.
    badIndex[kStateDeltaDataOffset] = 0xFF;
    badIndex[kStateDeltaDataOffset + 1] = 0xFF;
    std::vector<uint8_t> badType = message;
    badType[0] = 3;
    std::vector<uint8_t> badTarget = message;
    badTarget[32] = 1;
    std::vector<uint8_t> badEncoding = message;
    badEncoding[33] = 1;
    // The last entry is a single byte, too short to hold even the header.
    for (const auto& bad : {shortMessage, badIndex, badType, badTarget, badEncoding, std::vector<uint8_t>{1}}) {
        const PairTable before = client.fRelation;
        EXPECT_FALSE(client.ApplySyncMessage(bad));
        EXPECT_EQ(client.fRelation, before);
    }
}

// A client applies what the host tells it of the turn on its own tables (a deal between two powers raises
// their relation on every machine); when the host's own change of the same relation, made on its machine
// alone, takes the rise back, the host's value is the one it sent last, and a message of the changes carries
// nothing for it: the client's stays one higher until the host next changes it. The copy sent whole puts
// every value back.
TEST(DiplomacyRecords, AWholeCopyPutsBackWhatAClientChangedAlone)
{
    TDiplomacyMgr host;
    FillManager(host);
    constexpr int before = 98;
    host.SetRelation(1, 4, before);
    TDiplomacyMgr client;
    ASSERT_TRUE(client.ApplySyncMessage(host.MakeSyncMessage(21)));
    host.SetRelation(1, 4, before + 1);   // the deal, on the host
    client.SetRelation(1, 4, before + 1); // and on the client from the host's word
    // The host is back at the 98 it sent last, so a comparison with its copy finds no change,
    // while the client stands at 99.
    host.SetRelation(1, 4, before);       // the host's own change, of which the client hears nothing apart
    ASSERT_TRUE(client.ApplySyncMessage(host.MakeSyncMessage(21)));
    EXPECT_EQ(client.GetRelation(1, 4), before + 1); // what the changes alone leave
    // The second argument asks for the whole form even though a copy has been sent before.
    const std::vector<uint8_t> whole = host.MakeSyncMessage(21, true);
    EXPECT_EQ(whole.size(), kStateDeltaDataOffset + 2u * kSyncValueCount);
    EXPECT_EQ(whole[33], kStateDeltaWhole);
    ASSERT_TRUE(client.ApplySyncMessage(whole));
    EXPECT_EQ(client.GetRelation(1, 4), before);
    EXPECT_EQ(client.fRelation, host.fRelation);
    EXPECT_EQ(client.fEmbassy, host.fEmbassy);
    // The copy it keeps is the whole one: the next message carries only what changes after it.
    EXPECT_EQ(host.MakeSyncMessage(21).size(), kStateDeltaDataOffset);
}

} // namespace
