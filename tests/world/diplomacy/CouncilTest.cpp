// The diplomacy phase (pending actions, grants, the queue of new wars) and the council of nations.
#include <gtest/gtest.h>

#include "platform/RunTimeRandom.h"
#include "tests/world/DiplomacyTestSupport.h"
#include "world/diplomacy/TDiplomacyMgr.h"

using diptest::DipWorld;
using diptest::TTestNation;

namespace {

// --- The council's verdict ----------------------------------------------------------------------

struct VerdictCase {
    int mode;
    // The three counts are added up to give the total handed to DecideCouncilWinner.
    int votes1, votes2, abstentions;
    int winner;   // 0 candidate 1, 1 candidate 2, -1 nobody
};

TEST(Council, TheVerdictOnACount)
{
    // In an ordinary vote the winner needs two thirds of the whole total, rounded down, and
    // reaching it exactly is enough: with 50 votes, 30 fails while 33 and 34 pass. The final vote
    // drops that bar, so 30 wins, and so does 11 against 10. In the row of zeros two thirds of
    // nothing is also 0, and the expected answer is still nobody.
    const VerdictCase cases[] = {
        {kCouncilOrdinary, 30, 14, 6, -1},   // two thirds of 50 is 33
        {kCouncilFinal, 30, 14, 6, 0},
        {kCouncilOrdinary, 33, 14, 3, 0},
        {kCouncilOrdinary, 14, 34, 2, 1},
        {kCouncilOrdinary, 20, 20, 10, -1},  // a tie elects nobody
        {kCouncilFinal, 20, 20, 10, 0},      // ... except in the final vote: candidate 1
        {kCouncilFinal, 10, 11, 0, 1},
        {kCouncilOrdinary, 0, 0, 0, -1},
    };
    for (const VerdictCase& c : cases) {
        // Abstentions count towards the total and so raise the bar. Without the 6 abstentions, 30
        // votes out of 44 would pass, as two thirds of 44 is 29.
        const int total = c.votes1 + c.votes2 + c.abstentions;
        // The function returns the winning power's number, not its place as candidate. The numbers
        // 4 and 2 differ from the places 0 and 1, so a mix-up of the two would show.
        const int expected = c.winner == -1 ? -1 : (c.winner == 0 ? 4 : 2);
        EXPECT_EQ(TDiplomacyMgr::DecideCouncilWinner(c.mode, 4, 2, c.votes1, c.votes2, total), expected)
            << c.mode << " " << c.votes1 << "/" << c.votes2 << "/" << c.abstentions;
    }
}

// A world of 50 provinces: 30 held by power 0 (the stronger), 14 by power 1 and 6 by minor nation 7,
// which favours neither.
class CouncilWorld {
public:
    DipWorld world;
    TGreatPower* strong;
    TGreatPower* weak;
    TTestNation* nation;

    CouncilWorld()
    {
        strong = world.MakePower(0);
        weak = world.MakePower(1);
        nation = world.MakeNation(7);
        for (int p = 0; p < 50; ++p) {
            // Provinces 0 to 29 go to power 0, 30 to 43 to power 1 and 44 to 49 to nation 7. The
            // tests below rely on these ranges.
            const int owner = p < 30 ? 0 : (p < 44 ? 1 : 7);
            world.MakeProvince(p, owner, MakeTileIndex(p, 20));
            // The first owner sets the range a province's threshold is rolled from: 14 to 29 for
            // the powers here, 8 to 17 for nation 7.
            world.fMap.fProvinces[size_t(p)].fFirstOwner = int8_t(owner);
            gCountries[owner]->fProvinces.push_back(p);
        }
        // Equal relations leave the nation with no margin for either candidate, so its provinces
        // abstain in an ordinary vote unless a test tips the balance.
        world.fDiplomacy.SetRelation(0, 7, 120);
        world.fDiplomacy.SetRelation(1, 7, 120);
    }
};

TEST(Council, AnOrdinaryVoteOf30To14With6AbstainingElectsNobody)
{
    CouncilWorld c;
    RunTimeSrand(99);
    c.world.fDiplomacy.HoldCouncilVote(kCouncilOrdinary);
    const TDiplomacyMgr& d = c.world.fDiplomacy;
    EXPECT_EQ(d.fCandidate1, 0);
    EXPECT_EQ(d.fCandidate2, 1);
    EXPECT_EQ(d.fVotes1, 30);
    EXPECT_EQ(d.fVotes2, 14);
    EXPECT_EQ(d.fAbstentions, 6);
    // 30 votes fall short of the 33 that two thirds of 50 asks for.
    EXPECT_EQ(d.fWinner, -1);
    // The leader is told how close it came.
    EXPECT_EQ(c.strong->fNoticeState[11], 50);
    EXPECT_EQ(c.weak->fNoticeState[11], 0);
    // The nation's margin is 0 and its lowest possible threshold is 8, so these abstentions don't
    // depend on the seed. A figure of -1 goes with an abstention.
    for (int p = 44; p < 50; ++p) {
        EXPECT_EQ(d.fProvinceVote[size_t(p)], kAbstained) << p;
        EXPECT_EQ(d.fProvinceVoteFigure[size_t(p)], -1) << p;
        EXPECT_GE(d.fProvinceThreshold[size_t(p)], 8);
        EXPECT_LE(d.fProvinceThreshold[size_t(p)], 17);
    }
    // A candidate's own provinces vote for it although their figure, at most 15, can lie below
    // their threshold, so that threshold doesn't hold them back.
    for (int p = 0; p < 30; ++p) {
        EXPECT_EQ(d.fProvinceVote[size_t(p)], 0);
        EXPECT_GE(d.fProvinceVoteFigure[size_t(p)], 1);
        EXPECT_LE(d.fProvinceVoteFigure[size_t(p)], 15);
        EXPECT_GE(d.fProvinceThreshold[size_t(p)], 14);
        EXPECT_LE(d.fProvinceThreshold[size_t(p)], 29);
    }
    // Province 60 was never made. It is marked as abstaining but isn't counted, since fAbstentions
    // above is 6, the nation's provinces alone.
    EXPECT_EQ(d.fProvinceVote[60], kAbstained);   // no owner: no vote
}

TEST(Council, TheFinalVoteGivesEveryUnboundProvinceToTheStrongerOrToCandidate1)
{
    CouncilWorld c;
    c.world.fDiplomacy.HoldCouncilVote(kCouncilFinal);
    const TDiplomacyMgr& d = c.world.fDiplomacy;
    // The 30 provinces of power 0 plus the nation's 6.
    EXPECT_EQ(d.fVotes1, 36);   // equal strength among the nation's provinces goes to candidate 1
    EXPECT_EQ(d.fVotes2, 14);
    EXPECT_EQ(d.fAbstentions, 0);
    EXPECT_EQ(d.fWinner, 0);
    // No margin is asked for in the final vote, where an ordinary one would leave 14 to 29 here.
    EXPECT_EQ(d.fProvinceThreshold[0], 0);
}

TEST(Council, LandBoughtByACandidateSwaysANationsProvince)
{
    CouncilWorld c;
    TDiplomacyMgr& d = c.world.fDiplomacy;
    d.fProvinceThreshold.fill(1);   // already rolled: each province needs a margin of 1
    // Province 44 of the nation gets land bought by candidate 2.
    c.world.fMap.fTiles[size_t(MakeTileIndex(44, 20))].fLandBuyer = 1;
    // Provinces 44 and 45 have the same owner, relations and threshold, so the bought land is all
    // that can make their votes differ.
    d.HoldCouncilVote(kCouncilOrdinary);
    EXPECT_EQ(d.fProvinceVote[44], 1);
    EXPECT_EQ(d.fProvinceVote[45], kAbstained);
    // The 14 provinces of power 1 and province 44.
    EXPECT_EQ(d.fVotes2, 15);
}

// A nation's support for a candidate is the mean of the candidate's relation with it (as a
// percentage of 255) and the candidate's standing in relations; its provinces vote for the
// candidate it supports by at least the province's threshold.
TEST(Council, ANationsSupportMixesRelationAndTheCandidatesStanding)
{
    CouncilWorld c;
    TDiplomacyMgr& d = c.world.fDiplomacy;
    d.SetRelation(0, 7, 200);
    d.SetRelation(1, 7, 60);
    // The standings follow from the relations, so they have to be computed after both relations
    // are set and before the expected supports are read.
    d.ComputeStandings();
    // The divisions are whole-number ones and must be done in this order to match the vote
    // exactly: 200 * 100 / 255 gives 78, and 60 * 100 / 255 gives 23. The standing is added before
    // halving.
    const int support1 = (200 * 100 / 255 + d.fStandings[0][1]) / 2;
    const int support2 = (60 * 100 / 255 + d.fStandings[1][1]) / 2;
    // The margin must exceed 1, or province 44 would be tested with the same threshold as province
    // 46, or with one of 0.
    ASSERT_GT(support1 - support2, 1);
    // Thresholds that are already set are kept by the vote, which is what lets the test choose the
    // exact limit for each province.
    d.fProvinceThreshold.fill(1);
    d.fProvinceThreshold[44] = int16_t(support1 - support2);     // just enough
    d.fProvinceThreshold[45] = int16_t(support1 - support2 + 1); // one short
    d.HoldCouncilVote(kCouncilOrdinary);
    ASSERT_EQ(d.fCandidate1, 0);
    EXPECT_EQ(d.fProvinceVote[44], 0);
    EXPECT_EQ(d.fProvinceVote[45], kAbstained);
    EXPECT_EQ(d.fProvinceVote[46], 0);
    // Swapped relations turn the nation's provinces to the other power, whichever place it takes.
    d.SetRelation(0, 7, 60);
    d.SetRelation(1, 7, 200);
    d.ComputeStandings();
    // The margin is now taken from the side of power 1. It has to be worked out afresh, because
    // the new relations change the standings too.
    const int swapped =
        (200 * 100 / 255 + d.fStandings[1][1]) / 2 - (60 * 100 / 255 + d.fStandings[0][1]) / 2;
    ASSERT_GT(swapped, 1);
    d.fProvinceThreshold[44] = int16_t(swapped);
    d.fProvinceThreshold[45] = int16_t(swapped + 1);
    d.HoldCouncilVote(kCouncilOrdinary);
    EXPECT_EQ(d.fProvinceVote[44], 1);
    EXPECT_EQ(d.fProvinceVote[45], kAbstained);
}

TEST(Council, AVoteReplaysFromTheSameSeed)
{
    std::vector<int16_t> figures[2];
    for (int run = 0; run < 2; ++run) {
        // Each run needs a new world: thresholds rolled by the first vote would be kept by a
        // second one, which would then draw different random numbers.
        CouncilWorld c;
        // Seeding comes after the world is built, so that any numbers drawn while building it
        // can't shift the sequence the vote sees.
        RunTimeSrand(4242);
        c.world.fDiplomacy.HoldCouncilVote(kCouncilOrdinary);
        figures[run].assign(c.world.fDiplomacy.fProvinceVoteFigure.begin(), c.world.fDiplomacy.fProvinceVoteFigure.end());
        // Figures and thresholds are joined in one list, so a single comparison covers both kinds
        // of roll.
        figures[run].insert(figures[run].end(), c.world.fDiplomacy.fProvinceThreshold.begin(),
                            c.world.fDiplomacy.fProvinceThreshold.end());
    }
    EXPECT_EQ(figures[0], figures[1]);
}

TEST(Council, ThresholdsAreRolledOnlyForProvincesWithAFirstOwner)
{
    DipWorld world;
    // First owner 2 gives the range for a power, and 12 the range for a minor nation.
    world.fMap.fProvinces[3].fFirstOwner = 2;
    world.fMap.fProvinces[4].fFirstOwner = 12;
    // Province 5 gets no first owner. The odd value 77 lies outside both ranges, so a roll that
    // touched it would be noticed.
    world.fDiplomacy.fProvinceThreshold[5] = 77;
    // One roll could land in range by chance, so the limits are checked over several.
    for (int round = 0; round < 20; ++round) {
        world.fDiplomacy.RollProvinceThresholds();
        EXPECT_GE(world.fDiplomacy.fProvinceThreshold[3], 14);
        EXPECT_LE(world.fDiplomacy.fProvinceThreshold[3], 29);
        EXPECT_GE(world.fDiplomacy.fProvinceThreshold[4], 8);
        EXPECT_LE(world.fDiplomacy.fProvinceThreshold[4], 17);
        EXPECT_EQ(world.fDiplomacy.fProvinceThreshold[5], 77);
    }
}

// --- The diplomacy phase ------------------------------------------------------------------------

TEST(DiplomacyPhase, ActionsAndGrantsAreCarriedOut)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    TGreatPower* other = world.MakePower(1);
    TTestNation* consulateNation = world.MakeNation(8);
    world.MakeNation(9);
    TTestNation* offered = world.MakeNation(10);
    TDiplomacyMgr& d = world.fDiplomacy;
    p->fTreasury = 20000;
    ASSERT_TRUE(p->SetDiplomaticAction(8, kActConsulate));
    EXPECT_EQ(d.GetEmbassyLevel(0, 8), 0);            // only when the phase resolves it
    // The level comes first, then the two countries. Each action here starts from the level below
    // it: an embassy from level 1, and the empire offer from level 2.
    d.SetEmbassyLevel(1, 0, 9);
    ASSERT_TRUE(p->SetDiplomaticAction(9, kActEmbassy));
    d.SetEmbassyLevel(2, 0, 10);
    ASSERT_TRUE(p->SetDiplomaticAction(10, kActEmpire));
    ASSERT_TRUE(p->SetGrant(1, 3000));
    // kGrantRenewed is a mark added to the amount. The nation is paid 1000, without the mark.
    ASSERT_TRUE(p->SetGrant(8, 1000 + kGrantRenewed));
    // Both treasuries are read just before the phase, so the differences below are due to it
    // alone.
    const int32_t nationTreasury = consulateNation->fTreasury;
    const int32_t otherTreasury = other->fTreasury;
    d.ResolveDiplomacyPhase();
    EXPECT_EQ(d.GetEmbassyLevel(0, 8), 1);
    EXPECT_EQ(d.GetEmbassyLevel(8, 0), 1);
    EXPECT_TRUE(world.HasEvent(18, 0, 8));
    EXPECT_EQ(d.GetEmbassyLevel(0, 9), 2);
    EXPECT_TRUE(world.HasEvent(20, 0, 9));
    // Joining the empire isn't settled in this step: the nation receives an offer that names the
    // action and the asking power, 0.
    ASSERT_EQ(offered->fOffers.size(), 1u);
    EXPECT_EQ(offered->fOffers[0], (DiplomaticNoticeRec{kActEmpire, 0}));
    EXPECT_EQ(other->fTreasury, otherTreasury + 3000);
    EXPECT_EQ(consulateNation->fTreasury, nationTreasury + 1000);
    ASSERT_FALSE(other->fNotices.empty());
    EXPECT_EQ(other->fNotices[0], (DiplomaticNoticeRec{3000, 0}));   // a power is told of its grant
    // Once paid, the grants no longer count as committed.
    EXPECT_EQ(p->fCommittedGrants, 0);
}

// A power another machine decides, as a joining machine holds it.
class TPowerElsewhere : public TGreatPower {
public:
    bool IsRemote() const override { return true; }
};

// A joining machine resolves nothing (the host does): it ends the turn's diplomacy of the powers others decide; its
// own power's ends with its answers to the offers, once.
TEST(DiplomacyPhase, ANetworkClientOnlyEndsTheTurnsDiplomacy)
{
    DipWorld world;
    world.fSim.fNetworkRole = 2;
    TGreatPower* own = world.MakePower(0);
    auto* elsewhere = new TPowerElsewhere;
    elsewhere->Init(1, 0);
    // MakePower would create an ordinary local power, so this one is entered by hand, with the
    // same pointer in both tables.
    gCountries[1] = gGreatPowers[1] = elsewhere;
    world.MakeNation(8);
    own->fDiplomaticAction[8] = kActConsulate;
    elsewhere->fDiplomaticAction[8] = kActConsulate;
    world.fDiplomacy.ResolveDiplomacyPhase();
    EXPECT_EQ(world.fDiplomacy.GetEmbassyLevel(0, 8), 0);
    EXPECT_EQ(world.fDiplomacy.GetEmbassyLevel(1, 8), 0);
    // An action of -1 means none is pending.
    EXPECT_EQ(elsewhere->fDiplomaticAction[8], -1);
    EXPECT_EQ(own->fDiplomaticAction[8], kActConsulate);
    own->AnswerIncomingOffers();
    EXPECT_EQ(own->fDiplomaticAction[8], -1);
}

// The tests share this counter, so one that reads it must first set it to 0.
int sNextPhasePosts = 0;
void CountNextPhase() { ++sNextPhasePosts; }

TEST(DiplomacyPhase, WarsWithoutQuestionsFollowEachOtherAtOnce)
{
    DipWorld world;
    sNextPhasePosts = 0;
    gPostNextPhase = CountNextPhase;
    TGreatPower* p = world.MakePower(0);
    TTestNation* first = world.MakeNation(8);
    TTestNation* second = world.MakeNation(9);
    world.fSim.fRunningPhase = kPhEverybodyDoDiplomacy;
    p->SetDiplomaticAction(8, kActWar);
    p->SetDiplomaticAction(9, kActWar);
    ASSERT_EQ(world.fDiplomacy.fPendingWars.size(), 2u);
    // This single post works through the whole queue, because no war in it has to wait for an
    // answer.
    TNextDiplomationCommand::InitAndPost();
    EXPECT_TRUE(world.fDiplomacy.fPendingWars.empty());
    // The next phase is posted once, when the queue is empty, and not once per war.
    EXPECT_EQ(sNextPhasePosts, 1);
    EXPECT_TRUE(world.HasEvent(1, 8, 0));
    EXPECT_TRUE(world.HasEvent(0, 0, 8));
    EXPECT_TRUE(world.HasEvent(1, 9, 0));
    ASSERT_FALSE(first->fNoticesReceived.empty());
    EXPECT_EQ(first->fNoticesReceived.back(), (DiplomaticNoticeRec{kActWar, 0}));
    EXPECT_FALSE(second->fNoticesReceived.empty());
    EXPECT_TRUE(world.fPrompts.fOffers.empty());   // nobody held an embassy: nobody was asked
}

TEST(DiplomacyPhase, TheProtectorOfAnAttackedNationIsAsked)
{
    DipWorld world;
    sNextPhasePosts = 0;
    gPostNextPhase = CountNextPhase;
    world.MakePower(0);
    TGreatPower* attacker = world.MakePower(1);
    TGreatPower* friendOfNation = world.MakePower(2);
    TTestNation* nation = world.MakeNation(12);
    world.fDiplomacy.SetEmbassyLevel(2, 2, 12);
    world.fDiplomacy.SetEmbassyLevel(2, 0, 12);
    // Powers 0 and 2 have the same embassy level with the nation, so the relation decides, 200
    // against 150, and only power 2 is asked.
    world.fDiplomacy.SetRelation(2, 12, 200);
    world.fDiplomacy.SetRelation(0, 12, 150);
    // The answer 1 accepts: power 2 then enters the war against the attacker and takes the nation
    // into its empire.
    world.fPrompts.fOfferAnswers = {1};
    attacker->DeclareWar(12, 4, -1);
    TNextDiplomationCommand::InitAndPost();
    ASSERT_EQ(world.fPrompts.fOffers.size(), 1u);
    EXPECT_EQ(world.fPrompts.fOffers[0].power, 2);
    EXPECT_EQ(world.fPrompts.fOffers[0].kind, 10);
    EXPECT_TRUE(world.fDiplomacy.AreAtWar(2, 1));
    EXPECT_TRUE(nation->IsInEmpireOf(2));
    // The protector's own war is queued and resolved in turn; the phase then goes on.
    EXPECT_TRUE(world.fDiplomacy.fPendingWars.empty());
    EXPECT_EQ(sNextPhasePosts, 1);
    (void)friendOfNation;
}

// Stands for a player who hasn't decided yet. It records each offer as the scripted prompts do,
// but returns 2, which is neither a refusal (0) nor an acceptance (1).
class LaterAnswers : public diptest::TScriptedPrompts {
public:
    uint8_t ShowDiplomacyOffer(int power, int kind, int a, int b) override
    {
        fOffers.push_back({power, kind, a, b});
        return 2;
    }
};

TEST(DiplomacyPhase, AnAnswerStillToComeSuspendsTheQueue)
{
    DipWorld world;
    LaterAnswers prompts;
    InstallWorldPromptHooks(&prompts);
    sNextPhasePosts = 0;
    gPostNextPhase = CountNextPhase;
    world.MakePower(0);
    TGreatPower* attacker = world.MakePower(1);
    TGreatPower* ally = world.MakePower(2);
    world.MakeNation(9);
    world.fDiplomacy.SetTreatyState(0, 2, kTreatyAlliance, 0);
    // The order matters: the war on power 0 raises the question to its ally, and the war on nation
    // 9 has to wait behind it.
    attacker->DeclareWar(0, 4, -1);
    attacker->DeclareWar(9, 4, -1);
    TNextDiplomationCommand::InitAndPost();
    ASSERT_EQ(prompts.fOffers.size(), 1u);
    EXPECT_EQ(prompts.fOffers[0].power, 2);
    EXPECT_EQ(prompts.fOffers[0].kind, 20);
    // The war in question has already left the queue, so the one remaining is the war on nation 9.
    EXPECT_EQ(world.fDiplomacy.fPendingWars.size(), 1u);   // waits for the answer
    EXPECT_EQ(sNextPhasePosts, 0);
    (void)ally;
    // The local prompts are destroyed before world, so the hooks must point back to the world's
    // own prompts by then.
    InstallWorldPromptHooks(&world.fPrompts);
}

TEST(DiplomacyPhase, AnAllyWhoRefusesLosesTheAlliance)
{
    DipWorld world;
    gPostNextPhase = CountNextPhase;
    world.MakePower(0);
    TGreatPower* attacker = world.MakePower(1);
    world.MakePower(2);
    world.fDiplomacy.SetTreatyState(0, 2, kTreatyAlliance, 0);
    world.fPrompts.fOfferAnswers = {0};
    attacker->DeclareWar(0, 4, -1);
    TNextDiplomationCommand::InitAndPost();
    // The alliance was set as (0, 2) and is read here as (2, 0): a treaty holds for both sides,
    // and refusing returns it to normal without drawing power 2 into the war.
    EXPECT_EQ(world.fDiplomacy.GetTreatyState(2, 0), kTreatyNormal);
    EXPECT_FALSE(world.fDiplomacy.AreAtWar(2, 1));
}

} // namespace
