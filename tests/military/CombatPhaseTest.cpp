// The land-combat phase on a small world: stacks resolve fastest first, undefended provinces are taken,
// a war declared this turn turns the army back, retreats follow their rules, a taken capital surrenders,
// strength recovers, the phase posts its next step once, and a network client resolves nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/military/ArmyTestSupport.h"
#include "world/turn/TSimMgr.h"

using namespace armytest;

namespace {

TEST(CombatPhase, FastestStackFirstTakesTheUndefendedProvinceAndTheSlowerEnemyFightsIt)
{
    ArmyWorld w;
    w.War(kA, kB);
    w.War(kC, kB);
    w.War(kA, kC);
    // C's infantry (slow) and A's cavalry (fast) both march on B's empty province 3.
    TMilitaryUnit* infantry = w.Order(w.Place(kC, kInfantry, 4), 3);
    TMilitaryUnit* cavalry = w.Order(w.Place(kA, kCavalry, 1), 3);
    w.fManager->RunCombatPhase();

    const auto& reports = w.fManager->fReports;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].fKind, kReportTakenUnopposed);
    EXPECT_EQ(reports[0].fSideCountry[0], kA);
    EXPECT_EQ(reports[0].fSideCountry[1], kB);
    EXPECT_EQ(reports[0].fPlace, 3);
    EXPECT_EQ(reports[0].fWinner, 0);
    // The later enemy stack fights the units that took the province.
    EXPECT_EQ(reports[1].fKind, kReportLandBattle);
    EXPECT_EQ(reports[1].fSideCountry[0], kC);
    EXPECT_EQ(reports[1].fSideCountry[1], kA);
    ASSERT_EQ(reports[1].fLines[1].size(), 1u);
    EXPECT_EQ(reports[1].fLines[1][0].fKind, kCavalry);
    EXPECT_TRUE(w.fManager->HasBattleReports());
    (void)infantry;
    (void)cavalry;
    // The phase posts its next step once, after the last stack.
    EXPECT_EQ(w.fPosts, 1);
}

TEST(CombatPhase, OwnArmiesMarchInAndSeveralProvincesFormOneStack)
{
    ArmyWorld w;
    w.War(kA, kB);
    TMilitaryUnit* first = w.Order(w.Place(kA, kInfantry, 0), 2);
    TMilitaryUnit* second = w.Order(w.Place(kA, kCavalry, 1), 2);
    TMilitaryUnit* home = w.Order(w.Place(kA, kInfantry, 0), 1);
    w.Place(kB, kInfantry, 2);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(w.fManager->fReports[0].fLines[0].size(), 2u) << "one battle for both attacking units";
    EXPECT_EQ(home->fLocation, 1);
    EXPECT_EQ(home->fOrder, kOrderIdle);
    (void)first;
    (void)second;
}

// Moves to provinces that do not border the unit's own: by the army's transport into its own side's land,
// only with an invasion carried out by its fleet onto anyone else's. Province 6 is A's and borders none.
struct CrossingCase {
    const char* what;
    int from;
    int to;
    bool minorInAsEmpire; // the minor nation (province 5) has joined A's empire
    bool arrives;
};

TEST(CombatPhase, MovesAcrossTheSeaGoByTransportIntoOwnLandAndNeedTheFleetOnOthers)
{
    const CrossingCase cases[] = {
        {"by transport to a distant own province", 0, 6, false, true},
        {"by transport back from the distant province", 6, 1, false, true},
        {"by transport into a province of a minor of A's empire", 6, 5, true, true},
        {"a landing on an enemy's land without the fleet's invasion", 6, 3, false, false},
        {"a landing on an empty enemy province without the fleet's invasion", 6, 4, false, false},
        {"a landing on an independent minor's land without the fleet's invasion", 6, 5, false, false},
    };
    for (const CrossingCase& c : cases) {
        ArmyWorld w;
        w.War(kA, kB);
        w.War(kA, kC);
        w.War(kA, kMinor);
        if (c.minorInAsEmpire) gCountries[kMinor]->fStatus = int16_t(kStatusEmpireBase + kA);
        w.Place(kB, kInfantry, 3);
        TMilitaryUnit* first = w.Order(w.Place(kA, kInfantry, c.from), c.to);
        TMilitaryUnit* second = w.Order(w.Place(kA, kCavalry, c.from), c.to);
        const int ownerBefore = w.Owner(c.to);
        w.fManager->RunCombatPhase();
        const int expected = c.arrives ? c.to : c.from;
        for (const TMilitaryUnit* unit : {first, second}) {
            EXPECT_EQ(unit->fLocation, expected) << c.what;
            EXPECT_EQ(unit->fOrder, kOrderIdle) << c.what;
            EXPECT_EQ(unit->fTarget, -1) << c.what;
        }
        EXPECT_EQ(w.Owner(c.to), ownerBefore) << c.what << ": nothing changed hands";
        EXPECT_TRUE(w.fManager->fReports.empty()) << c.what << ": no battle, no landing";
        EXPECT_EQ(w.fPosts, 1) << c.what;
    }
}

TEST(CombatPhase, AWarDeclaredThisTurnTurnsTheArmyBackWithAKind3Report)
{
    ArmyWorld w;
    w.War(kA, kB, true);
    TMilitaryUnit* unit = w.Order(w.Place(kA, kInfantry, 1), 3);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(w.fManager->fReports[0].fKind, kReportNotAtWar);
    EXPECT_EQ(unit->fLocation, 1);
    EXPECT_EQ(unit->fOrder, kOrderIdle);
    EXPECT_EQ(w.Owner(3), kB);
}

TEST(CombatPhase, ATakenCapitalMakesItsCountrySurrender)
{
    ArmyWorld w;
    w.War(kA, kB);
    w.Order(w.Place(kA, kCavalry, 1), 2);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(w.fManager->fReports[0].fKind, kReportTakenUnopposed);
    EXPECT_EQ(w.Owner(2), kA);
    EXPECT_EQ(gCountries[kB]->fStatus, kStatusConqueredBase + kA);
}

// A battle's stacks whose outcome is fixed: overwhelming attackers against one unit.
struct RetreatCase {
    const char* what;
    bool defenderHasNeighbour;
    int defenderKind;
    bool unitSurvives;
};

TEST(CombatPhase, RetreatsFollowTheirRules)
{
    const RetreatCase cases[] = {
        {"a line unit falls back to a neighbour of its owner", true, kInfantry, true},
        {"class 0 is lost in every retreat", true, kMilitia, false},
        {"with no neighbour of its owner the whole stack is lost", false, kInfantry, false},
    };
    for (const RetreatCase& c : cases) {
        ArmyWorld w;
        FixedBattles attackerWins(true);
        w.War(kA, kC);
        gCountries[kC]->fCapitalTile = -1; // no surrender in the way
        // C's province 4 borders 3 (B's) and 5 (the minor nation's, or C's own).
        if (c.defenderHasNeighbour) w.fWorld.fMap.fProvinces[5].fOwner = kC;
        for (int i = 0; i < 12; ++i) w.Order(w.Place(kA, 23, 3), 4);
        TMilitaryUnit* defender = w.Place(kC, c.defenderKind, 4);
        defender->fStrength = 500;
        w.fManager->RunCombatPhase();
        ASSERT_EQ(w.fManager->fReports.size(), 1u) << c.what;
        ASSERT_EQ(w.fManager->fReports[0].fWinner, 0) << c.what;
        const auto& units = gCountries[kC]->fUnits;
        const bool survives = std::find(units.begin(), units.end(), defender) != units.end();
        EXPECT_EQ(survives, c.unitSurvives) << c.what;
        if (survives) {
            EXPECT_EQ(defender->fLocation, 5) << c.what;
        }
    }
}

TEST(CombatPhase, AUnitThatRetreatedNoLongerMarchesWithItsStack)
{
    ArmyWorld w;
    FixedBattles attackerWins(true);
    w.War(kA, kC);
    w.War(kC, kB);
    // C's unit in 4 is ordered to B's 3, but A's overwhelming (and faster) army takes 4 first.
    TMilitaryUnit* mover = w.Order(w.Place(kC, kInfantry, 4), 3);
    gCountries[kC]->fCapitalTile = -1;
    w.fWorld.fMap.fProvinces[5].fOwner = kC;
    for (int i = 0; i < 12; ++i) w.Order(w.Place(kA, 20, 3), 4); // kind 20: fast
    w.fManager->RunCombatPhase();
    // It fell back to 5 and did not then march on 3.
    EXPECT_EQ(mover->fLocation, 5);
    for (const BattleReportRec& report : w.fManager->fReports) EXPECT_NE(report.fPlace, 3);
}

TEST(CombatPhase, IdleUnitsRecoverAndComputerUnitsStandGuard)
{
    ArmyWorld w;
    TMilitaryUnit* tired = w.Place(kA, kInfantry, 0);
    tired->fStrength = 200;
    TMilitaryUnit* nearly = w.Place(kA, kInfantry, 0);
    nearly->fStrength = 450;
    w.fManager->RunCombatPhase();
    EXPECT_EQ(tired->fStrength, 300);
    EXPECT_EQ(nearly->fStrength, 500);
    // A's power has no person: its idle units garrison (kept by the end of the phase).
    EXPECT_EQ(tired->fOrder, kOrderGarrison);
}

// On a network game's host: the stand-in of a power a person plays at another machine.
class TPersonElsewhere : public TGreatPower {
public:
    bool IsNetworkProxy() const override { return true; }
    bool IsRemote() const override { return true; }
};

// Only the computer's idle units are set to stand guard: a person's keep the orders the person gave, whether
// the person plays at this machine or at another one.
TEST(CombatPhase, APersonsIdleUnitsStayIdleWhereverThePersonPlays)
{
    struct Case {
        const char* who;
        bool here;      // a person at this machine
        bool elsewhere; // a person at another machine
        int16_t order;
    };
    const Case cases[] = {
        {"the computer", false, false, kOrderGarrison},
        {"a person at this machine", true, false, kOrderIdle},
        {"a person at another machine", false, true, kOrderIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ArmyWorld w;
        if (c.elsewhere) {
            TGreatPower* old = gGreatPowers[kA];
            auto* power = new TPersonElsewhere;
            power->Init(kA, 0);
            power->fProvinces = old->fProvinces;
            power->fCapitalTile = old->fCapitalTile;
            old->Free();
            gCountries[kA] = power;
            gGreatPowers[kA] = power;
        }
        gGreatPowers[kA]->fHuman = c.here ? 1 : 0;
        TMilitaryUnit* unit = w.Place(kA, kInfantry, 0);
        w.fManager->RunCombatPhase();
        EXPECT_EQ(unit->fOrder, c.order);
    }
}

TEST(CombatPhase, ANetworkClientOnlyRemovesTheDead)
{
    ArmyWorld w;
    w.War(kA, kB);
    w.fWorld.fSim.fNetworkRole = 2;
    TMilitaryUnit* mover = w.Order(w.Place(kA, kInfantry, 1), 3);
    TMilitaryUnit* dead = w.Place(kA, kInfantry, 1);
    dead->fStrength = 0;
    w.fManager->RunCombatPhase();
    EXPECT_TRUE(w.fManager->fReports.empty());
    EXPECT_EQ(mover->fLocation, 1);
    EXPECT_EQ(gCountries[kA]->fUnits.size(), 1u);
    EXPECT_EQ(w.fPosts, 1);
}

TEST(CombatPhase, TheEndedBattleLivesUntilTheNextStepAndExperienceFollowsTheResult)
{
    ArmyWorld w;
    FixedBattles attackerWins(true);
    w.War(kA, kB);
    std::vector<TMilitaryUnit*> attackers;
    for (int i = 0; i < 10; ++i) attackers.push_back(w.Order(w.Place(kA, 23, 1), 3));
    attackers[0]->fExperience = 390;
    TMilitaryUnit* defender = w.Place(kB, kInfantry, 3);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(w.fManager->fReports[0].fWinner, 0);
    EXPECT_EQ(w.fManager->fEndedBattles.size(), 1u) << "kept until the next step";
    EXPECT_EQ(attackers[0]->fExperience, 400) << "capped";
    EXPECT_EQ(attackers[1]->fExperience, 35);
    EXPECT_EQ(defender->fLocation, 2);
    EXPECT_EQ(w.Owner(3), kA);
    // The step after combat frees it.
    gArmyHooks.fAfterCombat = [] { gArmyMgr->FreeEndedBattles(); };
    gArmyHooks.fAfterCombat();
    gArmyHooks = {};
    EXPECT_TRUE(w.fManager->fEndedBattles.empty());
}

TEST(CombatPhase, ExperienceGoesOnlyToUnitsWithStrength)
{
    ArmyWorld w;
    TMilitaryUnit* alive = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* beaten = w.Place(kA, kInfantry, 0);
    beaten->fStrength = 0;
    TArmyStack stack;
    stack.Init(kA, 0, 0);
    stack.AddUnit(alive);
    stack.AddUnit(beaten);
    stack.AddExperience(false);
    EXPECT_EQ(alive->fExperience, 20);
    EXPECT_EQ(beaten->fExperience, 0);
}

TEST(CombatPhase, TheQuickResolutionEndsWhenNeitherSideCanHurtTheOther)
{
    ArmyWorld w;
    // Engineers (kind 24) and commanders have no firepower: without a round limit this never ends.
    TMilitaryUnit* a = w.Place(kA, 27, 0);
    TMilitaryUnit* b = w.Place(kB, 28, 2);
    TArmyStack sa;
    sa.Init(kA, 2, 0);
    sa.AddUnit(a);
    TArmyStack sb;
    sb.Init(kB, 2, 2);
    sb.AddUnit(b);
    EXPECT_FALSE(w.fManager->AutoResolveBattle(&sa, &sb)) << "the defender holds";
    EXPECT_EQ(a->fExperience, 20);
    EXPECT_EQ(b->fExperience, 35);
}

} // namespace
