// The computer power's war targets, its objective choice and its answers to alliances.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "tests/ai/MissionTestSupport.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/units/TMilitaryUnit.h"

using missiontest::kA;
using missiontest::kB;
using missiontest::kC;
using missiontest::MissionWorld;

namespace {

TEST(MilitaryObjective, WarTargetsArePrunedWhenTheyAreGone)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    EXPECT_FALSE(power.HasWarTargets());
    power.AddWarTarget(kB);
    EXPECT_TRUE(power.HasWarTargets());
    EXPECT_EQ(power.fAIFlags[kB], 1);
    // A second target drops the first one the power is not at war with (C), but keeps B (at war).
    power.fAIFlags[kC] = 1;
    power.AddWarTarget(kB);
    EXPECT_EQ(power.fAIFlags[kC], 0);
    EXPECT_EQ(power.fAIFlags[kB], 1);
    power.DropWarTarget(kB);
    EXPECT_FALSE(power.HasWarTargets());
}

// The worse the relation, the more a target weighs: a relation of 0 (reached only at war) weighs as much as
// a relation of 1, never less than a friendlier owner's, in the factor and in the scores built on it.
TEST(MilitaryObjective, TheEnemyHatedMostIsTheMostAttractiveTarget)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    struct Case {
        int fRelation;
        float fFactor;
    };
    for (const Case& c :
         {Case{0, 100.0f}, Case{1, 100.0f}, Case{2, 50.0f}, Case{50, 2.0f}, Case{100, 1.0f}}) {
        world.fWorld.fDiplomacy.fRelation[kA][kC] = world.fWorld.fDiplomacy.fRelation[kC][kA] =
            int16_t(c.fRelation);
        EXPECT_EQ(power.ObjectiveFactor(5, 4, -1, kC), c.fFactor) << "relation " << c.fRelation;
    }
    auto scoreAt = [&](int relation) {
        world.fWorld.fDiplomacy.fRelation[kA][kC] = world.fWorld.fDiplomacy.fRelation[kC][kA] =
            int16_t(relation);
        return std::array<float, 3>{power.ScoreProvince(4, 0, -1), power.ScoreProvince(4, 1, 4),
                                    power.ScoreProvince(4, 2, -1)};
    };
    const auto hated = scoreAt(0), disliked = scoreAt(1), neutral = scoreAt(50);
    for (size_t route = 0; route < 3; ++route) {
        EXPECT_GE(hated[route], disliked[route]) << "route " << route;
        EXPECT_GT(disliked[route], neutral[route]) << "route " << route;
    }
    // The zone's rival is rated the same way (B's home port zone, worth B's capital).
    power.AddWarTarget(kB);
    const int zone = MissionWorld::Number(world.fPort);
    world.fWorld.fDiplomacy.fRelation[kA][kB] = world.fWorld.fDiplomacy.fRelation[kB][kA] = 0;
    const float hatedZone = power.ScoreSeaZone(zone);
    world.fWorld.fDiplomacy.fRelation[kA][kB] = world.fWorld.fDiplomacy.fRelation[kB][kA] = 50;
    EXPECT_GT(hatedZone, power.ScoreSeaZone(zone));
}

TEST(MilitaryObjective, AnEmptyMeanOfProvinceValuesIsNeutral)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    world.fWorld.fMap.fEvaluationTotal = 0;
    EXPECT_EQ(power.ObjectiveFactor(6, 4, -1, kC), 1.0f);
    world.fWorld.fMap.fEvaluationTotal = 500;
    EXPECT_EQ(power.ObjectiveFactor(6, 4, -1, kC), 2.0f);
}

TEST(MilitaryObjective, AnAllianceIsTakenWhenThereIsNoStrengthToWeigh)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    world.Peace(kA, kB);
    // A power without industry or forces has no strength of its own or its allies': the balance is
    // unbounded and the alliance is accepted.
    EXPECT_TRUE(power.WantsAllianceWith(kC));
    // But never one that would draw it into a war it is not in.
    world.War(kC, kB);
    EXPECT_FALSE(power.WantsAllianceWith(kC));
}

TEST(MilitaryObjective, WithoutACandidateNothingIsAttacked)
{
    MissionWorld world;
    TAutoGreatPower& power = *world.fPower;
    const size_t before = power.fMissions.size();
    power.ChooseMilitaryObjective(); // no industry: nothing at all
    EXPECT_EQ(power.fMissions.size(), before);
    power.MarkCandidateProvinces();
    for (int p = 0; p < 7; ++p) EXPECT_NE(power.fProvinceMarks[size_t(p)], 1) << p;
    // B as a war target makes its provinces candidates.
    power.AddWarTarget(kB);
    power.MarkCandidateProvinces();
    EXPECT_EQ(power.fProvinceMarks[2], 1);
    EXPECT_EQ(power.fProvinceMarks[3], 1);
    EXPECT_EQ(power.fProvinceMarks[4], 0);
}

// A nation attacked asks its protector, the great power of the best relation that keeps an embassy there. A
// computer protector that borders the nation weighs its own army and the nation's against what the attacker
// can bring (its navy, as it does not border the nation, and its allies' armies): a strong one goes to war
// with the attacker, one without an army stays out.
TEST(MilitaryObjective, AProtectorBorderingTheAttackedNationWeighsTheArmies)
{
    constexpr int kProtector = 6;
    constexpr int kNation = kFirstMinor;
    constexpr int kAttacker = 4;
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong ? "a strong protector" : "a protector without an army");
        gametest::TGame game;
        TAutoGreatPower* protector = gametest::PutComputerPowerAt(kProtector, 0, 1, 0);
        ASSERT_TRUE(gMapMgr->DoCountriesBorder(kNation, kProtector));
        gDiplomacyMgr->SetEmbassyLevel(2, kNation, kProtector);
        gDiplomacyMgr->SetRelation(kNation, kProtector, 0); // the armies alone weigh
        if (strong)
            for (int i = 0; i < 40; ++i) (new TMilitaryUnit)->Init(1, kProtector, protector, 0);
        gDiplomacyMgr->DeclareWar(kAttacker, kNation);
        gDiplomacyMgr->ResolvePendingWar();
        ASSERT_TRUE(gDiplomacyMgr->AreAtWar(kAttacker, kNation));
        EXPECT_EQ(gDiplomacyMgr->AreAtWar(kProtector, kAttacker), strong);
    }
}

// A protector across the sea from the nation weighs fleets, not armies: the army that takes a bordering
// protector to war with the attacker (above) keeps one across the sea out of it.
TEST(MilitaryObjective, AProtectorAcrossTheSeaWeighsTheFleetsNotTheArmies)
{
    constexpr int kNation = kFirstMinor;
    constexpr int kAttacker = 4;
    gametest::TGame game;
    int protectorId = -1;
    for (int p = 0; p < kNumGreatPowers && protectorId < 0; ++p)
        if (p != kAttacker && !gMapMgr->DoCountriesBorder(kNation, p)) protectorId = p;
    ASSERT_NE(protectorId, -1) << "a power the nation does not border";
    TAutoGreatPower* protector = gametest::PutComputerPowerAt(protectorId, 0, 1, 0);
    ASSERT_FALSE(protector->Borders(kNation));
    gDiplomacyMgr->SetEmbassyLevel(2, kNation, protectorId);
    gDiplomacyMgr->SetRelation(kNation, protectorId, 0);
    for (int i = 0; i < 40; ++i) (new TMilitaryUnit)->Init(1, protectorId, protector, 0);
    gDiplomacyMgr->DeclareWar(kAttacker, kNation);
    gDiplomacyMgr->ResolvePendingWar();
    ASSERT_TRUE(gDiplomacyMgr->AreAtWar(kAttacker, kNation));
    EXPECT_FALSE(gDiplomacyMgr->AreAtWar(protectorId, kAttacker));
}

// When no objective scores above its threshold, a power at war still attacks the best province on its border,
// unless one of its missions already needs its land forces (bit 0 of the force mask; a mission whose forces
// are not chosen yet needs none).
TEST(MilitaryObjective, AtWarBelowEveryThresholdThePowerAttacksOnItsBorderUnlessItsArmyIsBusy)
{
    struct Case {
        const char* fWhat;
        std::vector<uint8_t> fMissionForces; // the force masks of the missions the power holds
        bool fAttacks;
    };
    const Case cases[] = {
        {"no mission", {}, true},
        {"missions of the navy alone", {0, 2}, true},
        {"a mission whose forces are not chosen yet", {kForceGroupsUnset}, true},
        {"a mission of the army", {0, 1}, false},
        {"a mission of the army and the navy", {3}, false},
    };
    constexpr int kPower = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        gametest::TGame game;
        TAutoGreatPower* power = gametest::PutComputerPowerAt(kPower, 0, 0, 0);
        int enemy = -1;
        for (int p = 0; p < kNumGreatPowers && enemy < 0; ++p)
            if (p != kPower && gMapMgr->DoCountriesBorder(kPower, p)) enemy = p;
        ASSERT_NE(enemy, -1) << "a great power on the border";
        gDiplomacyMgr->SetTreatyStateFully(kPower, enemy, kTreatyWar);
        power->AddWarTarget(enemy);
        // Every province is worth next to nothing: no objective scores above its threshold, yet the border
        // provinces score above 0.
        for (int i = 0; i < kNumProvinceSlots; ++i)
            if (ProvinceRec* province = gMapMgr->GetProvince(i)) province->fEvaluation = 1;
        gMapMgr->fEvaluationTotal = 1000000;
        power->FreeAllMissions();
        for (const uint8_t forces : c.fMissionForces) {
            power->fMissions.push_back(new TMission);
            power->fMissions.back()->fForceGroups = forces;
        }
        power->ChooseMilitaryObjective();
        std::vector<int> attacked;
        for (const TMission* m : power->fMissions)
            if (const auto* attack = dynamic_cast<const TAttackProvinceMission*>(m)) attacked.push_back(attack->fTargetProvince);
        if (!c.fAttacks) {
            EXPECT_TRUE(attacked.empty());
            continue;
        }
        ASSERT_EQ(attacked.size(), 1u);
        EXPECT_EQ(gMapMgr->GetProvince(attacked[0])->fOwner, enemy);
        EXPECT_TRUE(gMapMgr->ProvinceBordersCountry(attacked[0], kPower, true));
    }
}

} // namespace
