// The land battle: set-up from two stacks, the battlefield and its files, the land deployment rule, the
// automatic sides' postures, plans, targets and deployment, engineers that always end their turns, the
// battle record, and whole battles of the combat phase fought to ApplyBattleResult.
#include <gtest/gtest.h>

#include <algorithm>

#include "oslayer/Fs.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "platform/WAssetMgr.h"
#include "tests/military/ArmyTestSupport.h"
#include "tests/military/LandBattleTestSupport.h"
#include "world/hooks/MessageHooks.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <stdlib.h>

using namespace landtest;

namespace {

// Kinds by role (category, class).
constexpr int kMilitia = 0;    // foot, class 0
constexpr int kLightFoot = 1;  // foot, class 1
constexpr int kLine = 2;       // foot, class 2
constexpr int kHussars = 4;    // mounted, class 4
constexpr int kFieldGuns = 6;  // guns, class 6
constexpr int kSiegeGuns = 7;  // guns, class 7
constexpr int kEngineers = 24; // class 8
constexpr int kCommander = 27; // class 9

int Hex(int row, int column)
{
    return row * kTacLandRowLength + column;
}

// A battle of two stacks set up on open ground, not started.
struct Field {
    StackMaker fMaker;
    PostedMoves fPosted;
    TArmyBattle* fBattle = new TArmyBattle;
    TArmyStack* fAttacker = nullptr;
    TArmyStack* fDefender = nullptr;

    Field(const std::vector<int>& attacker, const std::vector<int>& defender, int fortLevel = 0,
          int strength = 500)
    {
        RunTimeSrand(11);
        fAttacker = fMaker.Stack(0, attacker, strength);
        fDefender = fMaker.Stack(1, defender, strength);
        fBattle->Init();
        fBattle->Setup(fAttacker, fDefender, 0, fortLevel, -1);
    }
    ~Field()
    {
        PostedMoves::Drop();
        fBattle->Free();
    }
    TArmyPlayer& Side(int side) { return *AsArmyPlayer(fBattle->fSides[size_t(side)]); }
    TArmyTacUnit* Unit(int side, int i) { return AsArmyTacUnit(Side(side).fUnits[size_t(i)]); }
    // Places units by hand and begins fighting (no deployment).
    void Place(int side, int i, int hex) { fBattle->DeployUnit(Side(side).fUnits[size_t(i)], hex, false); }
    void Fight()
    {
        for (TTacticalPlayer* side : fBattle->fSides) side->fDeploymentDone = 1;
        fBattle->fFighting = 1;
    }
    // Makes the unit the current one of a fighting battle, as its turn begins.
    void Select(TTacticalUnit* unit)
    {
        fBattle->SelectUnit(unit, false);
        fBattle->fBusy = 1;
    }
};

// --- Set-up and the field ---------------------------------------------------------------------------

TEST(LandBattleSetup, SidesAreBuiltFromTheStacksInOrderAndTheDefendersMayFireAtOnce)
{
    Field f({kLine, kHussars, kFieldGuns}, {kMilitia, kCommander});
    TArmyPlayer& a = f.Side(0);
    TArmyPlayer& d = f.Side(1);
    ASSERT_EQ(a.fUnits.size(), 3u);
    ASSERT_EQ(d.fUnits.size(), 2u);
    EXPECT_EQ(a.fStack, f.fAttacker);
    EXPECT_EQ(d.fStack, f.fDefender);
    EXPECT_EQ(f.Unit(0, 0)->fKind, kLine);
    EXPECT_EQ(f.Unit(0, 2)->fKind, kFieldGuns);
    EXPECT_EQ(f.Unit(0, 0)->fMapUnit, f.fAttacker->Units()[0]);
    for (TTacticalUnit* u : a.fUnits) EXPECT_EQ(u->fMayFire, 0);
    for (TTacticalUnit* u : d.fUnits) EXPECT_EQ(u->fMayFire, 1);
    EXPECT_TRUE(a.fAutomatic && d.fAutomatic) << "without a battle screen the computer fights both sides";
    EXPECT_FALSE(a.fPerson || d.fPerson);
    EXPECT_EQ(a.fPosture, -1);
    EXPECT_EQ(a.fWallTarget, -1);
    EXPECT_EQ(f.fBattle->fHexCount, kTacLandHexCount);
    EXPECT_EQ(f.fBattle->fFieldWidth, 9 + 11) << "the longest range (the attacker's field guns, 9) + 11";
}

TEST(LandBattleSetup, ThePersonFlagNeedsTheOptionASinglePlayGameAndAScreen)
{
    armytest::ArmyWorld w;
    gGreatPowers[armytest::kA]->fHuman = 1;
    StackMaker maker;
    PostedMoves posted;
    static int sScreens = 0;
    sScreens = 0;
    struct Case {
        int16_t option;
        int16_t network;
        bool screen;
        bool person;
    };
    for (const Case c : {Case{0, 0, true, false}, Case{1, 1, true, false}, Case{1, 0, false, false},
                         Case{1, 0, true, true}}) {
        w.fWorld.fSim.fOptions[0] = c.option;
        w.fWorld.fSim.fNetworkRole = c.network;
        gLandBattleScreenHooks.fOpenBattleScreen = c.screen ? +[](TArmyBattle&) -> TTacBattleView* {
            ++sScreens;
            static TTacBattleView view;
            return &view;
        }
        : nullptr;
        auto* battle = new TArmyBattle;
        battle->Init();
        battle->Setup(maker.Stack(armytest::kA, {kLine}), maker.Stack(armytest::kMinor, {kLine}), 0, 0, 2);
        EXPECT_EQ(battle->fSides[0]->fPerson != 0, c.person) << c.option << c.network << c.screen;
        EXPECT_EQ(battle->fSides[0]->fAutomatic != 0, !c.person);
        EXPECT_EQ(battle->fSides[1]->fPerson, 0) << "a minor nation is never commanded by a person";
        EXPECT_EQ(battle->fView != nullptr, c.person);
        battle->Free();
    }
    gLandBattleScreenHooks = {};
    EXPECT_EQ(sScreens, 1);
}

TEST(Battlefield, TheReaderRefusesAWrongLengthAndEveryTerrainOutOfRange)
{
    std::vector<uint8_t> good(kBattlefieldFileSize, 0);
    good[size_t(3 * kBattlefieldFileRowSize + 7)] = 4;
    good[size_t(29)] = 0xEE; // a separator is never looked at
    BattlefieldTerrain terrain{};
    std::string error;
    ASSERT_TRUE(ParseBattlefieldFile(good, terrain, error)) << error;
    EXPECT_EQ(terrain[size_t(3 * 29 + 7)], 4);

    struct Case {
        size_t length;
        int at;
        uint8_t value;
    };
    for (const Case c : {Case{449, -1, 0}, Case{451, -1, 0}, Case{0, -1, 0}, Case{450, 0, 5},
                         Case{450, 14 * 30 + 28, 0xFF}, Case{450, 100, 0x80}}) {
        std::vector<uint8_t> bytes(c.length, 1);
        if (c.at >= 0) bytes[size_t(c.at)] = c.value;
        error.clear();
        EXPECT_FALSE(ParseBattlefieldFile(bytes, terrain, error)) << c.length << " " << c.at;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(std::all_of(terrain.begin(), terrain.end(), [](int8_t t) { return t == 0; }))
            << "a refused file leaves open ground";
    }
    EXPECT_EQ(BattlefieldFileName(0), "data/001.tab");
    EXPECT_EQ(BattlefieldFileName(3), "data/004.tab");
}

TEST(Battlefield, TheRightmostColumnsAreUsedAndAFortOpensItsInside)
{
    BattlefieldTerrain terrain{};
    for (int row = 0; row < kTacLandRows; ++row)
        for (int c = 0; c < kTacLandRowLength; ++c) terrain[size_t(row * 29 + c)] = int8_t(c % 4);
    // Only commanders: field width 11, file columns 18-28.
    Field narrow({kCommander}, {kCommander});
    ASSERT_EQ(narrow.fBattle->fFieldWidth, 11);
    narrow.fBattle->LayTerrain(terrain, 0);
    EXPECT_EQ(narrow.fBattle->fHexes[size_t(Hex(2, 0))].fTerrain, 18 % 4);
    EXPECT_EQ(narrow.fBattle->fHexes[size_t(Hex(2, 10))].fTerrain, 28 % 4);
    EXPECT_EQ(narrow.fBattle->fHexes[size_t(Hex(2, 11))].fTerrain, 0) << "beyond the field";
    EXPECT_TRUE(narrow.fBattle->IsWallBreached()) << "no fort level, no wall";

    // A defending gun of kind 23 (range 17 + 1): every file column; a fort of level 3.
    Field wide({kLine}, {23}, 3);
    ASSERT_EQ(wide.fBattle->fFieldWidth, 29);
    wide.fBattle->LayTerrain(terrain, 3);
    EXPECT_EQ(wide.fBattle->fHexes[size_t(Hex(5, 23))].fTerrain, 23 % 4);
    for (int c = 24; c <= 28; ++c) EXPECT_EQ(wide.fBattle->fHexes[size_t(Hex(5, c))].fTerrain, 0) << c;
    for (int row = 0; row < kTacLandRows; ++row)
        EXPECT_EQ(wide.fBattle->fHexes[size_t(Hex(row, 23))].fFort, 3);
    for (int32_t s : wide.fBattle->fWallStrength) EXPECT_EQ(s, 750);
    EXPECT_FALSE(wide.fBattle->IsWallBreached());
}

TEST(LandDeployment, OnlyAFreeHexOfTheSideToMovesZoneBelowRowZeroTakesAUnit)
{
    Field f({kLine, kLine}, {kLine, kLine});
    TArmyBattle& b = *f.fBattle;
    const int w = b.fFieldWidth;
    b.fHexes[size_t(Hex(4, w - 4))].fTerrain = kTacImpassable;
    TTacticalUnit* first = f.Side(1).fUnits[0];
    ASSERT_EQ(b.fSideToMove, 1);
    for (int hex : {Hex(0, w - 4), Hex(4, w - 4), Hex(4, w - 6), Hex(4, w - 2), Hex(4, 4)}) {
        b.DeployAt(first, hex);
        EXPECT_EQ(first->fHex, kTacNotDeployed) << hex;
    }
    b.DeployAt(first, Hex(3, w - 5));
    EXPECT_EQ(first->fHex, Hex(3, w - 5));
    EXPECT_EQ(b.fCurrentUnit, f.Side(1).fUnits[1]) << "the next unplaced unit is current";
    TTacticalUnit* second = f.Side(1).fUnits[1];
    b.DeployAt(second, Hex(3, w - 5));
    EXPECT_EQ(second->fHex, kTacNotDeployed) << "an occupied hex";
    // A garrison's foot unit makes a fort hex on a field without a fort.
    f.Unit(1, 1)->fFortFlag = 1;
    // Placing the side's last unit hands the deployment to the attacker (whose automatic side places
    // its units at once, and fighting begins).
    b.DeployAt(second, Hex(5, w - 3));
    EXPECT_EQ(b.fHexes[size_t(Hex(5, w - 3))].fFort, 1);
    EXPECT_TRUE(f.Side(0).fDeploymentDone);
    EXPECT_EQ(b.fFighting, 1);
    for (TTacticalUnit* u : f.Side(0).fUnits) {
        const int c = b.ColumnOf(u->fHex);
        EXPECT_TRUE(c >= 3 && c <= 5) << "the attacker's zone";
    }
}

// --- Automatic deployment ----------------------------------------------------------------------------

TEST(AutoDeployment, AttackersPutGunsFirstOnTheirBestColumnsAndDefendersDrawUpAroundTheirGuns)
{
    Field f({kLine, kHussars, kFieldGuns}, {kLine, kFieldGuns, kCommander});
    TArmyBattle& b = *f.fBattle;
    b.Start();
    ASSERT_EQ(b.fFighting, 1) << "both automatic sides deployed";
    const int w = b.fFieldWidth;
    // The defender's gun: column W - 5 on an odd row scores 60 + the row weight (7 at row 7).
    TTacticalUnit* gun = f.Side(1).fUnits[0];
    ASSERT_EQ(gun->fKind, kFieldGuns) << "guns first";
    EXPECT_EQ(gun->fHex, Hex(7, w - 5));
    // Foot next to the gun (+100), the commander at the first best hex of the zone.
    TTacticalUnit* foot = f.Side(1).fUnits[1];
    EXPECT_TRUE(b.IsNeighbour(foot->fHex, gun->fHex));
    // The attacker's gun: column 5 odd row (60) + row weight 7.
    TTacticalUnit* attackerGun = f.Side(0).fUnits[0];
    ASSERT_EQ(attackerGun->fKind, kFieldGuns);
    EXPECT_EQ(attackerGun->fHex, Hex(7, 5));
    // Cavalry: column 3 even row (60) + the row weight 7 of row 8 (15 - 8).
    TTacticalUnit* cavalry = f.Side(0).fUnits[2];
    ASSERT_EQ(cavalry->fKind, kHussars);
    EXPECT_EQ(cavalry->fHex, Hex(8, 3));
}

TEST(AutoDeployment, AFullFieldTakesTheCommanderAndTheBestBalancedOthersAndKeepsTheRestBack)
{
    std::vector<int> kinds(50, kLine);
    kinds[30] = kCommander;
    kinds[10] = kSiegeGuns;
    Field f(kinds, {kLine});
    TArmyPlayer& a = f.Side(0);
    const size_t room = 14 * 3; // rows 1-14 of columns 3-5
    f.fBattle->Start();
    ASSERT_EQ(a.fUnits.size(), room);
    EXPECT_EQ(a.fReserve.size(), 50 - room);
    EXPECT_TRUE(std::any_of(a.fUnits.begin(), a.fUnits.end(),
                            [](const TTacticalUnit* u) { return u->fKind == kCommander; }));
    for (const TTacticalUnit* u : a.fReserve) {
        EXPECT_EQ(u->fHex, kTacNotDeployed);
        EXPECT_EQ(std::count(f.fBattle->fUnits.begin(), f.fBattle->fUnits.end(), u), 0)
            << "kept back: out of the turn order";
    }
    // The reserve is written back unchanged when the battle is decided.
    for (TTacticalUnit* u : a.fReserve) AsArmyTacUnit(u)->fMapUnit->fStrength = 1;
    a.FinishBattle(true);
    for (const TTacticalUnit* u : a.fReserve) EXPECT_EQ(AsArmyTacUnit(u)->fMapUnit->fStrength, 500);
}

// The units that fled the field in rout carry the mark of it back to the map, where the battle's report reads
// it, and so do the units that withdrew in good order, each with its own mark; a unit that stood carries
// neither, and a mark left from an earlier battle goes.
TEST(AutoDeployment, TheUnitsThatFledInRoutOrWithdrewAreMarkedSoOnTheMap)
{
    Field f({kLine, kLine, kLine}, {kLine});
    TArmyPlayer& a = f.Side(0);
    f.Place(0, 0, Hex(7, 3));
    f.Place(0, 1, Hex(8, 3));
    f.Place(0, 2, Hex(9, 3));
    TArmyTacUnit* fled = f.Unit(0, 0);
    TArmyTacUnit* withdrew = f.Unit(0, 1);
    TArmyTacUnit* stood = f.Unit(0, 2);
    fled->fStatus = kTacLeftField;
    fled->fRoutedOff = 1;
    withdrew->fStatus = kTacLeftField;
    stood->fMapUnit->fBattleFlags = kBattleFlagRouted | kBattleFlagWithdrew; // an earlier battle's
    a.FinishBattle(false);
    constexpr int16_t kLeft = kBattleFlagRouted | kBattleFlagWithdrew;
    EXPECT_EQ(fled->fMapUnit->fBattleFlags & kLeft, kBattleFlagRouted);
    EXPECT_EQ(withdrew->fMapUnit->fBattleFlags & kLeft, kBattleFlagWithdrew);
    EXPECT_EQ(stood->fMapUnit->fBattleFlags & kLeft, 0);
}

TEST(AutoDeployment, BalancedStrengthDiscountsAMixUnlikeTheRow)
{
    EXPECT_FLOAT_EQ(BalancedStrength({0, 0, 0, 0, 0}, 0), 0.0f);
    EXPECT_FLOAT_EQ(BalancedStrength({40, 27, 0, 17, 16}, 0), 100.0f);
    // All in one figure: deviation 0.6 + 0.27 + 0 + 0.17 + 0.16 = 1.2 -> 100 x 0.4.
    EXPECT_NEAR(BalancedStrength({100, 0, 0, 0, 0}, 0), 40.0f, 1e-3);
    EXPECT_NEAR(BalancedStrength({0, 0, 100, 0, 0}, 2),
                100.0f * (1.0f - 0.5f * (0.26f + 0.31f + 0.8f + 0.23f)), 1e-3);
}

// --- Posture and plans -------------------------------------------------------------------------------

struct PostureCase {
    const char* name;
    std::vector<int> attacker;
    std::vector<int> defender;
    int fortLevel;
    int side;
    int posture;
    int strengthAttacker = 500;
};

class PostureTable : public ::testing::TestWithParam<PostureCase> {};

TEST_P(PostureTable, TheSideTakesThePostureOfItsBalance)
{
    const PostureCase& c = GetParam();
    StackMaker maker;
    PostedMoves posted;
    RunTimeSrand(3);
    auto* battle = new TArmyBattle;
    battle->Init();
    TArmyStack* attacker = maker.Stack(0, c.attacker, c.strengthAttacker);
    TArmyStack* defender = maker.Stack(1, c.defender);
    battle->Setup(attacker, defender, 0, c.fortLevel, -1);
    TArmyPlayer* side = AsArmyPlayer(battle->fSides[size_t(c.side)]);
    side->ChoosePosture();
    EXPECT_EQ(side->fPosture, c.posture) << c.name;
    EXPECT_EQ(side->fAllOut, c.posture == 1 ? 1 : 0) << c.name;
    battle->Free();
}

INSTANTIATE_TEST_SUITE_P(
    LandBattle, PostureTable,
    ::testing::Values(
        PostureCase{"defender behind a standing wall, no enemy guns or engineers",
                    {kLine, kHussars},
                    {kLine, kLine},
                    3,
                    1,
                    7},
        PostureCase{
            "attacker before a standing wall with an engineer", {kLine, kEngineers}, {kLine}, 3, 0, 3},
        PostureCase{
            "attacker before a standing wall without guns or engineers", {kLine, kLine}, {kLine}, 3, 0, 1},
        PostureCase{
            "attacker far stronger in the open", {kLine, kLine, kLine, kLine, kLine}, {kMilitia}, 0, 0, 4},
        PostureCase{"attacker somewhat stronger in the open", {kLine, kLine}, {kLine}, 0, 0, 5},
        PostureCase{"attacker far weaker in the open", {kMilitia}, {kLine, kLine, kLine}, 0, 0, 1, 100},
        PostureCase{
            "defender far stronger in the open", {kMilitia}, {kLine, kLine, kLine, kLine, kLine}, 0, 1, 2},
        PostureCase{"defender outranged in the open", {kFieldGuns, kLine}, {kLine, kLine}, 0, 1, 2},
        PostureCase{"defender far weaker in the open",
                    {kLine, kLine, kLine, kLine, kLine, kFieldGuns},
                    {kMilitia},
                    0,
                    1,
                    1}));

TEST(Posture, NoEnemyInGoodOrderMeansAllOutAndRetreatHoldsPostureOne)
{
    Field f({kLine, kHussars}, {kLine});
    TArmyPlayer& a = f.Side(0);
    f.Unit(1, 0)->fStatus = kTacRouted;
    a.ChoosePosture();
    EXPECT_EQ(a.fPosture, 6);
    EXPECT_EQ(a.fAllOut, 1);
    EXPECT_EQ(a.fUnits[0]->fWorkValue, 7) << "foot in posture 6";
    EXPECT_EQ(a.fUnits[1]->fWorkValue, 5) << "mounted in posture 6";
    f.Unit(1, 0)->fStatus = kTacGoodOrder;
    a.fRetreat = 1;
    a.ChoosePosture();
    EXPECT_EQ(a.fPosture, 1);
    EXPECT_EQ(a.fAllOut, 1);
    EXPECT_EQ(a.fUnits[0]->fWorkValue, 12) << "class 2 in posture 1";
}

TEST(Posture, PlansFollowThePostureByRole)
{
    Field f({kMilitia, kLightFoot, kFieldGuns, kSiegeGuns, kEngineers, kCommander, kHussars, 21}, {kLine});
    TArmyPlayer& a = f.Side(0);
    a.SumStrengthFigures();
    f.Side(1).SumStrengthFigures();
    struct Row {
        int posture;
        std::array<int, 8> plans;
    };
    // The enemy (line infantry, range 5, no gun): light foot (range 5) has ER >= its range.
    for (const Row& r : {Row{0, {0, 0, 9, 9, 12, 11, 14, 14}}, Row{1, {7, 12, 12, 12, 12, 12, 12, 12}},
                         Row{2, {7, 7, 8, 8, 12, 11, 5, 5}}, Row{3, {1, 10, 17, 8, 12, 11, 14, 14}},
                         Row{4, {7, 10, 17, 8, 12, 11, 5, 5}}, Row{5, {7, 10, 17, 8, 12, 11, 2, 2}},
                         Row{6, {7, 7, 8, 8, 12, 11, 5, 5}}, Row{7, {19, 19, 19, 19, 19, 19, 19, 19}}})
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(a.PlanFor(a.fUnits[i], r.posture), r.plans[i])
                << "posture " << r.posture << " unit " << i;
}

// --- Targets ---------------------------------------------------------------------------------------------

TEST(FireTarget, ClassBaseAndStrengthChooseAndNeighboursInAFortOrBeforeCavalryCountDouble)
{
    Field f({kHussars, kLine}, {kLine, kFieldGuns, kEngineers});
    TArmyBattle& b = *f.fBattle;
    f.Place(0, 0, Hex(7, 10));
    f.Place(0, 1, Hex(3, 10));
    f.Place(1, 0, Hex(7, 11)); // next to the hussars
    f.Place(1, 1, Hex(7, 15));
    f.Place(1, 2, Hex(9, 15));
    f.Fight();
    TArmyPlayer& a = f.Side(0);
    TTacticalUnit* hussars = a.fUnits[0];
    TTacticalUnit* line = a.fUnits[1];
    // Guns: 800 + 500 beat foot 500 + 500 (from the infantry, not adjacent).
    EXPECT_EQ(a.ChooseFireTarget(line, false), Hex(7, 15));
    // For the hussars the adjacent foot counts double (mounted): 2000 beats 1300.
    EXPECT_EQ(a.ChooseFireTarget(hussars, false), Hex(7, 11));
    // In range only: the hussars (range 3) reach the neighbour alone.
    f.Unit(1, 0)->fStatus = kTacRouted;
    EXPECT_EQ(a.ChooseFireTarget(hussars, true), -1) << "routed targets only all-out";
    a.fAllOut = 1;
    f.Unit(1, 0)->fMorale = 0;
    EXPECT_EQ(a.ChooseFireTarget(hussars, true), Hex(7, 11)) << "all-out: routed units are targets";
    // All-out scores by 500 - morale: the gun at full morale scores 800 + 0.
    f.Unit(1, 1)->fMorale = 500;
    EXPECT_EQ(a.ChooseFireTarget(line, false), Hex(7, 11)) << "500 + 500 beats 800 + 0";
    // A fort hex next to the shooter doubles too.
    a.fAllOut = 0;
    f.Unit(1, 0)->fStatus = kTacGoodOrder;
    b.fHexes[size_t(Hex(7, 11))].fFort = 1;
    f.Unit(1, 0)->fStrength = 200;
    EXPECT_EQ(a.ChooseFireTarget(hussars, false), Hex(7, 11)) << "(500 + 200) x 4";
}

TEST(FireTarget, TheWallTargetIsDrawnOnceFromTheWallRowsThatAreNoGates)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Field f({kSiegeGuns, kLine}, {kLine}, 4);
        f.Place(0, 0, Hex(7, 4));
        f.Place(0, 1, Hex(8, 4));
        f.Fight();
        f.Unit(1, 0)->fStatus = kTacDestroyed;
        RunTimeSrand(seed);
        TArmyPlayer& a = f.Side(0);
        const int wall = a.ChooseFireTarget(a.fUnits[0], false);
        ASSERT_NE(wall, -1);
        const int row = f.fBattle->RowOf(wall);
        EXPECT_EQ(f.fBattle->ColumnOf(wall), f.fBattle->WallColumn());
        EXPECT_TRUE(row >= 1 && row <= 13 && row != 5 && row != 7 && row != 9) << row;
        EXPECT_EQ(a.ChooseFireTarget(a.fUnits[0], false), wall) << "kept for the battle";
        EXPECT_EQ(a.ChooseFireTarget(a.fUnits[1], false), -1) << "foot needs a clear line: no wall target";
    }
}

// --- Unit turns ----------------------------------------------------------------------------------------

TEST(UnitTurn, AnEngineerWithNothingToDigOrBlastEndsItsTurn)
{
    Field f({kEngineers, kLine}, {kLine});
    f.Place(0, 0, Hex(7, 4));
    f.Place(0, 1, Hex(7, 5)); // blocks the hex the engineer would dig toward
    f.Place(1, 0, Hex(7, 18));
    f.Fight();
    TArmyPlayer& a = f.Side(0);
    TTacticalUnit* engineer = a.fUnits[0];
    engineer->fWorkValue = 12; // plan 12: stays by its weights
    f.fBattle->fHexes[size_t(Hex(7, 4))].fTrench = kTrenchFresh;
    f.Select(engineer);
    PostedMoves::Drop();
    a.PlayUnitTurn();
    EXPECT_EQ(f.fBattle->fBusy, 0) << "the turn was passed on";
    EXPECT_EQ(PostedMoves::sQueue.size(), 1u) << "one next move, not a stall";
}

TEST(UnitTurn, AnEngineerBeforeTheWallBlastsItOneInTheOpenDigsTowardItAndAnUndugOneSaps)
{
    Field f({kEngineers, kEngineers, kEngineers}, {kLine}, 3);
    TArmyBattle& b = *f.fBattle;
    const int wall = b.WallColumn();
    f.Place(0, 0, Hex(3, wall - 1));
    f.Place(0, 1, Hex(11, 4));
    f.Place(0, 2, Hex(13, 3));
    f.Place(1, 0, Hex(7, wall + 3));
    f.Fight();
    TArmyPlayer& a = f.Side(0);
    // Posture 3 (a wall and an engineer) is already taken, so the plans stay: plan 13, to sap. (Posture 3
    // itself gives engineers plan 12, by which they make for their own edge.)
    a.fPosture = 3;
    for (TTacticalUnit* u : a.fUnits) u->fWorkValue = 13;
    f.Select(a.fUnits[0]);
    b.fHexes[size_t(Hex(3, wall - 1))].fTrench = kTrenchFresh; // no sap: stays and works
    a.PlayUnitTurn();
    EXPECT_LT(b.fWallStrength[1], 750) << "the blast lowers its segment";
    EXPECT_EQ(b.fBusy, 0);

    f.Select(a.fUnits[1]);
    b.fHexes[size_t(Hex(11, 4))].fTrench = kTrenchFresh;
    a.PlayUnitTurn();
    EXPECT_EQ(a.fUnits[1]->fHex, Hex(11, 6)) << "two digs of half the allowance each, toward the wall";
    EXPECT_NE(b.fHexes[size_t(Hex(11, 5))].fTrench, 0);
    EXPECT_EQ(b.fBusy, 0);

    // On open ground, unthreatened and not dug in, it saps: it makes for the hex nearest the wall that no
    // enemy covers, along a row with no impassable hex before the wall.
    TTacticalUnit* sapper = a.fUnits[2];
    f.Select(sapper);
    a.PlayUnitTurn();
    EXPECT_GT(b.ColumnOf(sapper->fHex), 3) << "it moved toward the wall";
    EXPECT_LT(b.ColumnOf(sapper->fHex), wall);
    EXPECT_EQ(b.fThreat[size_t(sapper->fHex)], 0) << "onto a hex no enemy covers";
}

TEST(UnitTurn, APosturSevenDefenderKeepsBehindTheWall)
{
    Field f({kLine, kLine}, {kLine, kHussars}, 3);
    TArmyBattle& b = *f.fBattle;
    const int w = b.fFieldWidth;
    f.Place(0, 0, Hex(4, 3));
    f.Place(0, 1, Hex(6, 3));
    f.Place(1, 0, Hex(7, w - 7));
    f.Place(1, 1, Hex(9, w - 7));
    f.Fight();
    b.fRound = 3;
    TArmyPlayer& d = f.Side(1);
    for (TTacticalUnit* u : d.fUnits) {
        f.Select(u);
        d.PlayUnitTurn();
        EXPECT_EQ(d.fPosture, 7);
        EXPECT_GT(b.ColumnOf(u->fHex), w - 5) << "criterion 14 takes it inside";
    }
}

// Light foot outranged by nothing (the enemy's line reaches as far) takes plan 10: it makes for the covering
// ground in its reach, out of the enemy's fire.
TEST(UnitTurn, LightFootOfPlanTenMakesForCover)
{
    Field f({kLightFoot, kLightFoot}, {kLine});
    TArmyBattle& b = *f.fBattle;
    f.Place(0, 0, Hex(7, 3));
    f.Place(0, 1, Hex(11, 3));
    f.Place(1, 0, Hex(7, b.fFieldWidth - 3));
    f.Fight();
    b.fRound = 3;
    const int cover = Hex(6, 4);
    b.fHexes[size_t(cover)].fTerrain = 1;
    TArmyPlayer& a = f.Side(0);
    TTacticalUnit* u = a.fUnits[0];
    f.Select(u);
    a.PlayUnitTurn();
    EXPECT_EQ(u->fWorkValue, 10);
    EXPECT_EQ(u->fHex, cover);
}

TEST(UnitTurn, ACommanderRalliesTheFirstShakenNeighbour)
{
    Field f({kCommander, kLine, kLine}, {kLine});
    f.Place(0, 0, Hex(7, 4));
    f.Place(0, 1, Hex(7, 5));
    f.Place(0, 2, Hex(6, 4));
    f.Place(1, 0, Hex(7, 19));
    f.Fight();
    TArmyPlayer& a = f.Side(0);
    a.fUnits[0]->fWorkValue = 9; // plan 9: stay
    f.Unit(0, 1)->fMorale = 100;
    f.Unit(0, 2)->fMorale = 100;
    f.Select(a.fUnits[0]);
    // Hex (7, 4) sits on an odd row: direction 0 is (6, 5), 1 is (7, 5), 5 is (6, 4).
    a.PlayUnitTurn();
    EXPECT_GT(f.Unit(0, 1)->fMorale, 100);
    EXPECT_EQ(f.Unit(0, 2)->fMorale, 100);
    EXPECT_EQ(f.fBattle->fBusy, 0);
}

TEST(UnitTurn, ClassFourWaitsInTheFirstRoundFiresAndPullsBack)
{
    Field f({kHussars, kLine}, {kLine});
    TArmyBattle& b = *f.fBattle;
    f.Place(0, 0, Hex(7, 10));
    f.Place(1, 0, Hex(7, 12));
    f.Fight();
    b.fRound = 1;
    TArmyPlayer& a = f.Side(0);
    TTacticalUnit* hussars = a.fUnits[0];
    f.Select(hussars);
    a.PlayUnitTurn();
    ASSERT_TRUE(hussars->fWorkValue == 2 || hussars->fWorkValue == 5) << hussars->fWorkValue;
    EXPECT_LT(f.Unit(1, 0)->fStrength, 500) << "it fires from where it stands";
    // Class 4 keeps its turn after firing: with plan 2 or 5 it pulls back by row 3 or 6.
    EXPECT_NE(hussars->fHex, Hex(7, 10));
    EXPECT_GE(HexDistance(hussars->fHex, Hex(7, 12)), 2);
    EXPECT_EQ(b.fBusy, 0);

    // From round 2 on it moves by its plan before firing; in round 1 a plan-2 foot unit stays put.
    f.Place(0, 1, Hex(3, 4));
    TTacticalUnit* foot = a.fUnits[1];
    foot->fWorkValue = 2;
    a.fPosture = hussars->fWorkValue == 2 ? 5 : 4;
    f.Select(foot);
    a.PlayUnitTurn();
    EXPECT_EQ(foot->fWorkValue, 2);
    EXPECT_EQ(foot->fHex, Hex(3, 4)) << "plan 2 waits in round 1";
}

TEST(PersonsSide, SkipPassesTheTurnsOfAllButEngineersAndAutoHandsTheSideToTheComputer)
{
    Field f({kLine, kEngineers}, {kLine});
    f.Place(0, 0, Hex(7, 4));
    f.Place(0, 1, Hex(9, 4));
    f.Place(1, 0, Hex(7, 18));
    f.Fight();
    TArmyPlayer& a = f.Side(0);
    a.fPerson = 1;
    a.fAutomatic = 0;
    TTacticalUnit* foot = a.fUnits[0];
    TTacticalUnit* engineer = a.fUnits[1];

    // The person's own turn: nothing happens until a click.
    f.Select(foot);
    PostedMoves::Drop();
    a.TakeTurn();
    EXPECT_EQ(f.fBattle->fBusy, 1);
    EXPECT_TRUE(PostedMoves::sQueue.empty());
    // Skipping: the foot's turn passes, the engineer's comes to the person and ends the skip.
    a.fSkip = 1;
    a.TakeTurn();
    EXPECT_EQ(PostedMoves::sQueue.size(), 1u);
    EXPECT_EQ(a.fSkip, 1);
    f.Select(engineer);
    PostedMoves::Drop();
    a.TakeTurn();
    EXPECT_TRUE(PostedMoves::sQueue.empty());
    EXPECT_EQ(a.fSkip, 0);
    // Without an engineer in good order the skip ends at once and the person commands the unit.
    engineer->fStatus = kTacRouted;
    a.fSkip = 1;
    f.Select(foot);
    a.TakeTurn();
    EXPECT_EQ(a.fSkip, 0);
    EXPECT_TRUE(PostedMoves::sQueue.empty());
    // 'auto': the computer takes the side over and the current unit acts at once.
    a.PlayAutomatically();
    EXPECT_EQ(a.fAutomatic, 1);
    EXPECT_NE(a.fPosture, -1);
    EXPECT_EQ(f.fBattle->fBusy, 0) << "the unit's turn was played and passed on";
    EXPECT_EQ(PostedMoves::sQueue.size(), 1u);
}

// A person's side at this machine that commands its battle (the start picture answered Cancel).
class PersonAtThisMachine {
public:
    PersonAtThisMachine()
    {
        fSavedSim = gSimMgr;
        gSimMgr = &fSim;
        fSim.fCurrentPower = 0;
        fSavedHooks = gArmyPlayerScreenHooks;
        gArmyPlayerScreenHooks.fShowStartPicture = [](TArmyPlayer&) { return false; };
    }
    ~PersonAtThisMachine()
    {
        gArmyPlayerScreenHooks = fSavedHooks;
        gSimMgr = fSavedSim;
    }

private:
    TSimMgr fSim;
    TSimMgr* fSavedSim = nullptr;
    ArmyPlayerScreenHooks fSavedHooks;
};

// Runs the posted moves until the battle waits for the person (no move is posted while it waits).
void RunUntilThePersonWaits(TArmyBattle& b)
{
    for (int i = 0; i < 1000 && PostedMoves::RunOne(); ++i) {
    }
    ASSERT_EQ(b.fOutcome, kTacUndecided);
    ASSERT_NE(b.fCurrentUnit, nullptr);
    ASSERT_EQ(b.fCurrentUnit->fSide, 0) << "the person's unit is to act";
}

// The attacker's side (0) commanded by the person, and the battle started: the computer's defender deploys first.
TArmyPlayer& StartWithThePersonAttacking(Field& f)
{
    TArmyPlayer& person = f.Side(0);
    person.fPerson = 1;
    person.fAutomatic = 0;
    f.fBattle->Start();
    return person;
}

TEST(PersonsSide, EndingTheDeploymentPlacesEveryUnitLeftAndTheComputerButtonThenPlaysAtOnce)
{
    PersonAtThisMachine here;
    Field f({kLine, kLine, kFieldGuns}, {kLine, kMilitia});
    TArmyBattle& b = *f.fBattle;
    TArmyPlayer& person = StartWithThePersonAttacking(f);
    ASSERT_EQ(b.fSideToMove, 0) << "the defender has deployed; the person's side deploys";
    ASSERT_FALSE(person.fAutomatic);
    TTacticalUnit* placed = b.fCurrentUnit;
    b.HandleFieldClick(Hex(3, 4));
    EXPECT_EQ(placed->fHex, Hex(3, 4));
    // 'done' offers the next unit to place; 'retr' ends the deployment with the two left unplaced.
    TTacticalUnit* offered = b.fCurrentUnit;
    b.HandleToolbarCommand(MakeFourCC("done"));
    EXPECT_NE(b.fCurrentUnit, offered);
    EXPECT_EQ(b.fCurrentUnit->fHex, kTacNotDeployed);
    b.HandleToolbarCommand(MakeFourCC("retr"));
    ASSERT_EQ(b.fFighting, 1);
    EXPECT_EQ(person.fUnits.size(), 3u);
    EXPECT_TRUE(person.fReserve.empty());
    for (const TTacticalUnit* u : person.fUnits) {
        ASSERT_TRUE(b.IsHex(u->fHex)) << "every unit stands on the field";
        EXPECT_TRUE(b.ColumnOf(u->fHex) >= 3 && b.ColumnOf(u->fHex) <= 5) << "in the side's zone";
    }
    EXPECT_EQ(placed->fHex, Hex(3, 4)) << "the unit the person placed stays";
    EXPECT_FALSE(person.fAutomatic) << "the person still commands the fighting";

    // The computer button at the person's turn: the unit acts at once and passes the turn on.
    RunUntilThePersonWaits(b);
    PostedMoves::Drop();
    b.HandleToolbarCommand(MakeFourCC("auto"));
    EXPECT_TRUE(person.fAutomatic);
    EXPECT_EQ(b.fBusy, 0) << "the unit's turn was played";
    EXPECT_EQ(PostedMoves::sQueue.size(), 1u) << "and the next move posted";
}

// The computer button outside the person's own move (the other side moving, or the person's move handed on)
// is kept: the computer takes the person's side from its next move, and no second chain of moves starts; the
// battle then runs to its end without waiting for the person.
TEST(PersonsSide, TheComputerButtonOutsideTheSidesMoveTakesItsNextMove)
{
    for (const bool otherSideMoving : {false, true}) {
        SCOPED_TRACE(otherSideMoving ? "the other side moves" : "the person's move handed on");
        PersonAtThisMachine here;
        Field f({kLine, kLine, kFieldGuns}, {kLine, kMilitia});
        TArmyBattle& b = *f.fBattle;
        TArmyPlayer& person = StartWithThePersonAttacking(f);
        b.HandleToolbarCommand(MakeFourCC("retr")); // every unit placed by the computer, the fight begins
        ASSERT_EQ(b.fFighting, 1);
        RunUntilThePersonWaits(b);
        b.HandleToolbarCommand(MakeFourCC("done"));
        ASSERT_EQ(PostedMoves::sQueue.size(), 1u);
        if (otherSideMoving) {
            for (int i = 0; i < 100 && b.fCurrentUnit && b.fCurrentUnit->fSide == 0; ++i)
                ASSERT_TRUE(PostedMoves::RunOne()) << "the person's units acted on, or waited";
            ASSERT_NE(b.fCurrentUnit, nullptr);
            ASSERT_EQ(b.fCurrentUnit->fSide, 1) << "the other side's unit is the current one";
            ASSERT_EQ(PostedMoves::sQueue.size(), 1u) << "its move done, the next posted";
        }
        b.HandleToolbarCommand(MakeFourCC("auto"));
        EXPECT_TRUE(person.fAutomatic) << "the click is kept";
        EXPECT_EQ(PostedMoves::sQueue.size(), 1u) << "no second chain of moves";
        for (int i = 0; i < 5000 && PostedMoves::RunOne(); ++i) {
        }
        EXPECT_NE(b.fOutcome, kTacUndecided) << "the computer fought the rest: nothing waited for the person";
    }
}

// Units held off the field (by the rule of a full zone) leave the side's deployment done when fighting
// begins: the computer button then plays the current unit, it does not run a deployment.
TEST(PersonsSide, FightingEndsTheDeploymentOfASideWithUnitsHeldBack)
{
    PersonAtThisMachine here;
    Field f({kLine, kLine}, {kLine});
    TArmyBattle& b = *f.fBattle;
    TArmyPlayer& person = StartWithThePersonAttacking(f);
    ASSERT_EQ(b.fSideToMove, 0);
    b.HandleFieldClick(Hex(5, 4));
    b.SwitchDeployingSide(); // the deployment ends as the engine ends it, one unit unplaced
    ASSERT_EQ(b.fFighting, 1);
    EXPECT_EQ(person.fReserve.size(), 1u);
    EXPECT_TRUE(person.fDeploymentDone);
    RunUntilThePersonWaits(b);
    PostedMoves::Drop();
    b.HandleToolbarCommand(MakeFourCC("auto"));
    EXPECT_TRUE(person.fAutomatic);
    EXPECT_EQ(PostedMoves::sQueue.size(), 1u) << "the unit played at once";
}

// --- The battle record -------------------------------------------------------------------------------

TEST(BattleRecord, ABattleWritesItsUnitsAndReadsBackFromTheirMapUnits)
{
    armytest::ArmyWorld w;
    PostedMoves posted;
    TMilitaryUnit* a1 = w.Place(armytest::kA, kLine, 1);
    TMilitaryUnit* a2 = w.Place(armytest::kA, kHussars, 1);
    TMilitaryUnit* d1 = w.Place(armytest::kB, kLine, 3);
    auto* attacker = new TArmyStack;
    attacker->Init(armytest::kA, 3, 1);
    attacker->AddUnit(a2);
    attacker->AddUnit(a1);
    auto* defender = new TArmyStack;
    defender->Init(armytest::kB, 3, 3);
    defender->AddUnit(d1);
    auto* battle = new TArmyBattle;
    battle->Init();
    battle->Setup(attacker, defender, 1, 2, 3);
    std::vector<uint8_t> bytes;
    {
        THandleStream out;
        out.Init(&bytes, 1);
        battle->Write(out);
    }
    // 32 + 2 + 3 x 10 + 4 x 4 + 1 + 4 x 2 bytes.
    EXPECT_EQ(bytes.size(), 32u + 2 + 30 + 4 + 4 + 4 + 1 + 4 + 4);

    auto* read = new TArmyBattle;
    read->Init();
    {
        THandleStream in;
        in.Init(&bytes, 1);
        read->Read(in);
        EXPECT_FALSE(in.Failed());
    }
    ASSERT_EQ(read->fUnits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(AsArmyTacUnit(read->fUnits[i])->fMapUnit, AsArmyTacUnit(battle->fUnits[i])->fMapUnit);
        EXPECT_EQ(read->fUnits[i]->fInitiative, battle->fUnits[i]->fInitiative);
        EXPECT_EQ(read->fUnits[i]->fSide, battle->fUnits[i]->fSide);
    }
    EXPECT_EQ(read->fProvince, 3);
    EXPECT_EQ(read->fBattlefield, 1);
    EXPECT_EQ(read->fFortLevel, 2);
    EXPECT_EQ(AsArmyPlayer(read->fSides[0])->fStack->fOwner, armytest::kA);
    read->Free();

    // A unit gone since the record was made is left out, never followed.
    a2->Detach();
    a2->Free();
    auto* again = new TArmyBattle;
    again->Init();
    {
        THandleStream in;
        in.Init(&bytes, 1);
        again->Read(in);
        EXPECT_FALSE(in.Failed());
    }
    EXPECT_EQ(again->fUnits.size(), 2u);
    again->Free();

    // A record cut short or with a count past reason is refused.
    for (size_t cut : {size_t(5), size_t(40), bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        auto* damaged = new TArmyBattle;
        damaged->Init();
        THandleStream in;
        in.Init(&part, 1);
        damaged->Read(in);
        EXPECT_TRUE(in.Failed()) << cut;
        damaged->Free();
    }
    battle->Free();
    attacker->Free();
    defender->Free();
}

// --- Whole battles of the combat phase ---------------------------------------------------------------

struct BattleOutcome {
    size_t fReports = 0;
    int fWinner = -1;
    std::vector<int> fStrengths;
    int fSteps = 0;
    int fOwner3 = -1;

    bool operator==(const BattleOutcome&) const = default;
};

BattleOutcome FightInTheCombatPhase(uint32_t seed, int fortLevel)
{
    armytest::ArmyWorld w;
    w.War(armytest::kA, armytest::kB);
    w.fWorld.fMap.fProvinces[3].fFortLevel = uint8_t(fortLevel);
    RunTimeSrand(seed);
    std::vector<TMilitaryUnit*> units;
    for (int kind : {kLine, kLine, kHussars, kFieldGuns, kEngineers, kCommander, 12, 14})
        units.push_back(w.Order(w.Place(armytest::kA, kind, 1), 3));
    for (int kind : {kLine, kMilitia, kFieldGuns, kLightFoot, kCommander})
        units.push_back(w.Place(armytest::kB, kind, 3));
    PostedMoves posted;
    BattleChecker checker;
    BattleOutcome outcome;
    w.fManager->RunCombatPhase();
    EXPECT_NE(w.fManager->fPendingBattle, nullptr) << "the battle waits on its posted moves";
    while (PostedMoves::RunOne()) {
        ++outcome.fSteps;
        if (gTacticalBattle) checker.Check(*gTacticalBattle);
        if (::testing::Test::HasFatalFailure() || outcome.fSteps > 20000) break;
    }
    EXPECT_LE(outcome.fSteps, 20000) << "a battle ends within a bounded number of steps";
    EXPECT_EQ(w.fPosts, 1) << "the phase went on to its end";
    EXPECT_EQ(w.fManager->fPendingBattle, nullptr);
    outcome.fReports = w.fManager->fReports.size();
    if (!w.fManager->fReports.empty()) outcome.fWinner = w.fManager->fReports[0].fWinner;
    // The map units lost are freed by now: the report keeps their strengths.
    for (const BattleReportRec& report : w.fManager->fReports)
        for (const auto& lines : report.fLines)
            for (const BattleUnitLineRec& line : lines) outcome.fStrengths.push_back(line.fStrength);
    outcome.fOwner3 = w.fManager->fCombatOwner[3];
    return outcome;
}

TEST(WholeBattle, ACombatPhaseBattleRunsToItsResultAndTheSameSeedGivesTheSameBattle)
{
    for (int fort : {0, 3}) {
        const BattleOutcome first = FightInTheCombatPhase(5, fort);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(first.fReports, 1u);
        EXPECT_EQ(first.fOwner3, first.fWinner == 0 ? armytest::kA : armytest::kB);
        const BattleOutcome second = FightInTheCombatPhase(5, fort);
        EXPECT_EQ(first, second) << "fort " << fort;
        // Something was fought: some unit lost strength.
        EXPECT_TRUE(
            std::any_of(first.fStrengths.begin(), first.fStrengths.end(), [](int s) { return s < 500; }));
    }
}

TEST(WholeBattle, WithoutAnEventLoopTheCombatPhaseFightsItsBattlesAtOnce)
{
    armytest::ArmyWorld w;
    w.War(armytest::kA, armytest::kB);
    w.War(armytest::kC, armytest::kB);
    ASSERT_EQ(gPostNextMoveCommand, nullptr);
    w.Order(w.Place(armytest::kA, kLine, 1), 3);
    w.Order(w.Place(armytest::kA, kFieldGuns, 1), 3);
    w.Order(w.Place(armytest::kC, kLine, 4), 3);
    w.Place(armytest::kB, kLine, 3);
    w.Place(armytest::kB, kMilitia, 3);
    w.fManager->RunCombatPhase();
    EXPECT_EQ(w.fPosts, 1);
    EXPECT_GE(w.fManager->fReports.size(), 2u);
    EXPECT_EQ(w.fManager->fPendingBattle, nullptr);
    w.fManager->FreeEndedBattles();
    EXPECT_EQ(gTacticalBattle, nullptr);
}

} // namespace

// --- Battlefield files through the asset manager ------------------------------------------------------

class BattlefieldFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tv_battlefield_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = pattern;
        fOldFolder = os::GameFolder();
        os::SetGameFolder(fFolder);
        os::MakeDirectories(fFolder + "/data");
        fSavedAssets = gAssetMgr;
        gAssetMgr = &fAssets;
        sShown.clear();
        gShowMessageBox = [](const std::string& text) { sShown.push_back(text); };
        fWorld.fWorld.fSim.fStringLists[kTacBattleStrings].resize(60);
        fWorld.fWorld.fSim.fStringLists[kTacBattleStrings][59] = "[1] is damaged.";
    }
    void TearDown() override
    {
        gShowMessageBox = nullptr;
        gAssetMgr = fSavedAssets;
        os::SetGameFolder(fOldFolder);
        std::system(("rm -rf '" + fFolder + "'").c_str());
    }
    void Write(int number, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(os::WriteWholeFile(fFolder + "/data/00" + std::to_string(number) + ".tab", bytes));
    }
    static inline std::vector<std::string> sShown;
    armytest::ArmyWorld fWorld;
    TAssetMgr fAssets;
    TAssetMgr* fSavedAssets = nullptr;
    std::string fFolder, fOldFolder;
};

TEST_F(BattlefieldFiles, AWholeFileLaysItsTerrainADamagedOneIsToldOfAndGivesOpenGround)
{
    std::vector<uint8_t> bytes(kBattlefieldFileSize, 3);
    Write(2, bytes);
    bytes[17] = 9;
    Write(3, bytes);
    Write(4, std::vector<uint8_t>(100, 1));
    StackMaker maker;
    PostedMoves posted;
    struct Case {
        int battlefield;
        int terrain;
        const char* shown;
    };
    for (const Case c : {Case{1, 3, nullptr}, Case{2, 0, "data/003.tab is damaged."},
                         Case{3, 0, "data/004.tab is damaged."}, Case{0, 0, nullptr}}) {
        sShown.clear();
        auto* battle = new TArmyBattle;
        battle->Init();
        battle->Setup(maker.Stack(0, {kLine}), maker.Stack(1, {kLine}), c.battlefield, 0, -1);
        EXPECT_EQ(battle->fBattlefield, c.battlefield);
        EXPECT_EQ(battle->fHexes[size_t(Hex(7, 5))].fTerrain, c.terrain) << c.battlefield;
        if (c.shown) {
            ASSERT_EQ(sShown.size(), 1u) << c.battlefield;
            EXPECT_EQ(sShown[0], c.shown);
        } else {
            EXPECT_TRUE(sShown.empty()) << "a whole file or a missing one shows nothing";
        }
        battle->Free();
    }
}
