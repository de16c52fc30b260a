// Routs, rallies, engineering, the clicks and their cursors, the toolbar, the turn order and the end of a
// battle, and whole battles fought by the engine with plain sides.
#include <gtest/gtest.h>

#include <functional>

#include "platform/RunTimeRandom.h"
#include "tests/military/TacticalTestSupport.h"

using namespace tactical_test;

// TakeFire takes its first argument off strength and its second off morale, and then settles the
// status from what is left. Morale starts equal to strength, so a loss of 100 morale breaks a unit
// of 100 even though 90 of its strength remains.
TEST(TacUnits, TakeFireRoutsThenDestroys)
{
    TUnitMaker maker;
    std::unique_ptr<TArmyTacUnit> a(maker.Make(0, 100));
    a->TakeFire(10, 100);
    EXPECT_EQ(a->fStatus, kTacRouted);
    EXPECT_EQ(a->fStrength, 90);
    std::unique_ptr<TArmyTacUnit> b(maker.Make(0, 100));
    b->TakeFire(100, 100);
    EXPECT_EQ(b->fStatus, kTacDestroyed) << "both at 0 from one shot: destroyed, not routed";
    // A hundred points of experience make one level, rounded down: 399 / 100 gives 3.
    std::unique_ptr<TArmyTacUnit> c(maker.Make(0, 100, 399));
    EXPECT_EQ(c->fExperienceLevel, 3);
}

// Kind 23 stands on both sides here, so the one hex between the ranges comes from the side alone.
// The hex -2 keeps a unit off the field; Begin still counts it when it sets the width, which is
// how other tests widen the field without placing guns on it.
TEST(TacUnits, DefendingGunsReachOneHexFurtherAndWidenTheField)
{
    HandField f;
    TArmyTacUnit* attacking = f.Add(0, 23, -2);
    TArmyTacUnit* defending = f.Add(1, 23, -2);
    TFieldBattle& b = f.Begin();
    EXPECT_EQ(attacking->GetRange(), 17);
    EXPECT_EQ(defending->GetRange(), 18);
    EXPECT_EQ(b.fFieldWidth, 29);
    HandField g;
    g.Add(0, 27, -2);
    g.Add(1, 28, -2);
    EXPECT_EQ(g.Begin().fFieldWidth, 11) << "commanders only";
}

// The result is -1 when the first unit goes first and 1 when the second does. The pairs are built
// so that one key after another ties: speed by kind, then experience level, then initiative.
TEST(TacUnits, TurnOrderComparison)
{
    TUnitMaker maker;
    std::unique_ptr<TArmyTacUnit> fast(maker.Make(4)), slow(maker.Make(7));
    EXPECT_EQ(CompareTacticalUnits(fast.get(), slow.get()), -1);
    EXPECT_EQ(CompareTacticalUnits(slow.get(), fast.get()), 1);
    std::unique_ptr<TArmyTacUnit> a(maker.Make(0, 500, 100)), b(maker.Make(0, 500, 0));
    EXPECT_EQ(CompareTacticalUnits(a.get(), b.get()), -1) << "the higher experience level";
    // Experience 100 made the first unit level 1. Raising the other to level 1 by hand ties that
    // key, so that the initiatives 5 and 9 decide.
    b->fExperienceLevel = 1;
    a->fInitiative = 5;
    b->fInitiative = 9;
    EXPECT_EQ(CompareTacticalUnits(a.get(), b.get()), 1) << "the higher initiative";
    // With each key tied the answer is 1 whichever unit is named first, so two equal units never
    // compare as 0. The order of tied units therefore depends on how the sort happens to pair
    // them, which the next test pins down.
    b->fInitiative = 5;
    EXPECT_EQ(CompareTacticalUnits(a.get(), b.get()), 1) << "on a full tie the second comes first";
    EXPECT_EQ(CompareTacticalUnits(b.get(), a.get()), 1);
    EXPECT_EQ(CompareTacticalUnits(a.get(), a.get()), 0);
}

// Fighting begins with the unit list sorted by the framework's list sort: a quicksort whose pivots are
// drawn from the run-time generator, so units that tie everywhere come in the order the draws give, and
// the draws after the sort follow it.
TEST(TacUnits, FightingBeginsWithTheListSortAndItsDraws)
{
    struct Unit {
        int kind, experience, initiative;
    };
    // Each case fixes the seed, because the order of tied units and the number of pivots drawn
    // both follow from it. A change to the sort or to its use of the generator shows up in one of
    // the two.
    struct Case {
        const char* what;
        uint32_t seed;
        std::vector<Unit> units;    // appended in this order (the first two attack)
        std::vector<size_t> order;  // the units' turn order, by their place above
        int draws;                  // pivots drawn from the run-time generator
    };
    // In the second case the middle unit is level 1 and leads in spite of its initiative of 1. The
    // other two tie on level, so initiative 20 comes before 9, giving the order 1, 2, 0.
    const Case cases[] = {
        {"a faster unit first, one pivot", 1, {{7, 0, 5}, {4, 0, 5}}, {1, 0}, 1},
        {"then the higher experience, then the higher initiative", 1,
         {{0, 0, 9}, {0, 100, 1}, {0, 0, 20}}, {1, 2, 0}, 2},
        {"two units alike change places", 1, {{0, 0, 5}, {0, 0, 5}}, {1, 0}, 1},
        // The first pivot (41 % 2 = 1) is the second unit; Hoare's partition and the second pivot give
        // first, third, second.
        {"three alike", 1, {{0, 0, 5}, {0, 0, 5}, {0, 0, 5}}, {0, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandField f;
        std::vector<TArmyTacUnit*> units;
        for (size_t i = 0; i < c.units.size(); ++i)
            units.push_back(f.Add(i < 2 ? 0 : 1, c.units[i].kind, Hex(2 + int(i), i < 2 ? 1 : 8), 500,
                                  c.units[i].experience));
        // The battle is set up step by step here because the initiatives have to be written after
        // deployment and before BeginFighting, which sorts by them.
        f.fBattle->SetPlayers(f.fSides[0], f.fSides[1]);
        for (size_t i = 0; i < units.size(); ++i) {
            f.fBattle->DeployUnit(units[i], f.fPlaces[i].second, false);
            units[i]->fInitiative = int16_t(c.units[i].initiative);
        }
        // Seeding comes directly before BeginFighting, so that the draws counted below are those
        // made from there on and none from the set-up.
        RunTimeSrand(c.seed);
        f.fBattle->BeginFighting();
        std::vector<TTacticalUnit*> expected;
        for (size_t i : c.order) expected.push_back(units[i]);
        EXPECT_EQ(f.fBattle->fUnits, expected);
        // A second generator with the same seed is moved on by the expected number of draws. Equal
        // states mean the sort took exactly that many; one pivot more or fewer would shift each
        // random result that follows in a battle.
        RunTimeRandom draws;
        draws.Seed(c.seed);
        for (int d = 0; d < c.draws; ++d) draws.Next();
        EXPECT_EQ(GetRunTimeRandState(), draws.GetState());
    }
}

TEST(TacEnd, ASideWithNoUnitLeftEndsTheBattleAtOnce)
{
    HandField f;
    TArmyTacUnit* guns = f.Add(0, 23, Hex(7, 5), 500);
    TArmyTacUnit* last = f.Add(1, 0, Hex(7, 8), 5);
    TFieldBattle& b = f.Begin();
    // Round 3 is well short of round 35, so the end of the day cannot be what settles this battle.
    b.fRound = 3;
    b.ResolveFire(guns, last->fHex);
    EXPECT_EQ(last->fStatus, kTacDestroyed);
    // The unit's hex and the hex's unit pointer refer to each other and have to be cleared
    // together. The battle is decided inside ResolveFire; the test makes no call of its own to
    // check for the end.
    EXPECT_EQ(last->fHex, kTacOffField);
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 8))].fUnit, nullptr);
    EXPECT_EQ(b.fOutcome, kTacAttackerWon);
}

// The rule is tested twice: through a whole battle of passive sides, which shows how many rounds
// are played, and through one direct check at round 35, which shows the winner.
TEST(TacEnd, ABattleStillGoingAtRound35IsWonByTheDefender)
{
    RunTimeSrand(5);
    HandField f(true);
    for (int i = 0; i < 3; ++i) f.Add(0, 0, -2);
    for (int i = 0; i < 3; ++i) f.Add(1, 0, -2);
    f.fSides[0]->fPassive = f.fSides[1]->fPassive = true;
    f.fBattle->SetPlayers(f.fSides[0], f.fSides[1]);
    f.fBattle->Start(); // both sides deploy and every turn is passed
    // After a whole battle has run, this field holds the same mark whoever won, so the winner
    // cannot be read from it. The second half reads it straight after CheckBattleEnd, where it
    // still names the defender.
    EXPECT_EQ(f.fBattle->fOutcome, kTacAttackerWon) << "the ended battle's own mark";
    EXPECT_EQ(f.fBattle->fRound, 35);
    // Three units a side over 34 rounds make 102 turns. Round 35 is reached but ends the battle
    // before a unit acts in it.
    EXPECT_EQ(f.fSides[0]->fTurns, 34 * 3) << "rounds 1 to 34 are played in full";
    HandField g;
    g.Add(0, 0, Hex(3, 3));
    g.Add(1, 0, Hex(3, 10));
    TFieldBattle& b = g.Begin();
    b.fRound = 35;
    b.CheckBattleEnd();
    EXPECT_EQ(b.fOutcome, kTacDefenderWon);
}

TEST(TacEnd, TheEndDialogTellsTheLocalSideAndTheLosses)
{
    HandField f;
    TArmyTacUnit* guns = f.Add(0, 23, Hex(7, 5));
    TArmyTacUnit* last = f.Add(1, 0, Hex(7, 8), 5);
    TFieldBattle& b = f.Begin();
    // The same defeat would read as a victory for power 0: fWon is told from the local side's
    // point of view, so the local power must be set before the shot.
    f.SetLocalPower(1); // the defender is at this machine
    ViewRecorder view;
    // The view has to be attached before the shot, because the end dialog is raised from within
    // ResolveFire.
    b.fView = &view;
    b.ResolveFire(guns, last->fHex);
    ASSERT_EQ(view.fEndDialogs, 1);
    EXPECT_FALSE(view.fLastDialog.fWon);
    EXPECT_EQ(view.fLastDialog.fMusicTrack, 10);
    EXPECT_EQ(view.fLastDialog.fPicture, 3835 + 1);
}

// A routed unit that flees off its own edge counts as neither present nor lost: the end dialog names it
// under its side's losses, so that a battle whose last units ran off is not told as one nobody lost.
TEST(TacEnd, TheEndDialogNamesTheUnitsThatFledTheFieldInRout)
{
    HandField f;
    TArmyTacUnit* runner = f.Add(0, 0, Hex(7, 1));
    TArmyTacUnit* stayed = f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = f.Begin();
    f.SetLocalPower(0);
    // The dialog's text is put together from this string list, where [1] and [2] are filled in
    // with names. The test sizes the list itself so that the entries it sets, 38 and 91, exist.
    std::vector<std::string>& list = f.fSim->fStringLists[kTacBattleStrings];
    list.assign(100, "");
    list[38] = "[1] lost no units.";
    list[91] = "[1]'s units that fled the field in rout: [2].";
    runner->fMapUnit->fName = "2nd Hussars";
    stayed->fMapUnit->fName = "1st Foot";
    // Status and morale are set together to give the state a real rout leaves: TakeFire routs a
    // unit when its morale reaches 0.
    runner->fStatus = kTacRouted;
    runner->fMorale = 0;
    ViewRecorder view;
    b.fView = &view;
    b.SelectUnit(runner, false);
    b.FleeTurn(runner);
    // The runner was its side's one unit, so its leaving also ends the battle and brings up the
    // dialog within FleeTurn. Its status is that of a unit that left the field, not of a destroyed
    // one.
    ASSERT_EQ(runner->fStatus, kTacLeftField);
    ASSERT_EQ(view.fEndDialogs, 1);
    const std::string& info = view.fLastDialog.fInfo;
    EXPECT_NE(info.find("units that fled the field in rout: 2nd Hussars."), std::string::npos) << info;
    EXPECT_EQ(info.find("1st Foot"), std::string::npos) << "a unit still on the field is not named: " << info;
}

// The end dialog says first why the battle ended: the day ran out with the defender still in the field, or
// the side gone fled in rout, withdrew, was destroyed, or lost its units in more than one of these ways. A
// lost attack with no unit lost says why all the same.
TEST(TacEnd, TheEndDialogSaysWhyTheBattleEnded)
{
    enum Fate { kStays, kFled, kWithdrew, kLost };
    struct Case {
        const char* fName;
        std::vector<Fate> fAttackers, fDefenders;
        int fRound;
        const char* fWhy; // the reason's marker, first in the dialog's text
    };
    const std::vector<Case> cases = {
        {"the day ran out", {kStays}, {kStays}, 35, "night"},
        {"the attackers fled", {kFled, kFled}, {kStays}, 3, "fled"},
        {"the attackers withdrew", {kWithdrew}, {kStays}, 3, "withdrew"},
        {"the attackers were destroyed", {kLost}, {kStays}, 3, "destroyed"},
        {"the attackers went more ways than one", {kLost, kFled}, {kStays}, 3, "gone"},
        {"the defenders were destroyed", {kStays}, {kLost, kLost}, 3, "destroyed"},
        {"the defenders fled", {kStays}, {kFled}, 3, "fled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        HandField f;
        std::vector<std::pair<TArmyTacUnit*, Fate>> fates;
        // The row counter runs on from the attackers to the defenders, so no two units share a
        // hex.
        int row = 2;
        for (const Fate fate : c.fAttackers) fates.emplace_back(f.Add(0, 0, Hex(row++, 3)), fate);
        for (const Fate fate : c.fDefenders) fates.emplace_back(f.Add(1, 0, Hex(row++, 20)), fate);
        TFieldBattle& b = f.Begin();
        f.SetLocalPower(0);
        std::vector<std::string>& list = f.fSim->fStringLists[kTacBattleStrings];
        list.assign(100, "");
        list[38] = "[1] lost no units.";
        // Entries 93 to 97 hold the five reasons. Each is given a different first word, so the
        // start of the dialog's text shows which entry was chosen.
        list[93] = "night [1]";
        list[94] = "fled [1]";
        list[95] = "withdrew [1]";
        list[96] = "destroyed [1]";
        list[97] = "gone [1]";
        for (auto& [unit, fate] : fates) {
            if (fate == kStays) continue;
            // The hex is cleared while the unit still knows where it stands; once fHex is
            // overwritten below, there is no way back from the unit to its hex.
            b.fHexes[size_t(unit->fHex)].fUnit = nullptr;
            // A unit that fled and one that withdrew end with the same hex and status, and
            // fRoutedOff alone tells them apart. A destroyed unit differs in both hex and status.
            unit->fHex = fate == kLost ? kTacOffField : kTacNotDeployed;
            unit->fStatus = fate == kLost ? kTacDestroyed : kTacLeftField;
            unit->fRoutedOff = fate == kFled ? 1 : 0;
        }
        // Round 35 stands for nightfall. In the cases at round 3 both causes cannot be confused,
        // since only a side with no unit left can end the battle.
        b.fRound = c.fRound;
        ViewRecorder view;
        b.fView = &view;
        b.CheckBattleEnd();
        ASSERT_EQ(view.fEndDialogs, 1);
        const std::string& info = view.fLastDialog.fInfo;
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the text begins with the reason.
        EXPECT_EQ(info.rfind(c.fWhy, 0), 0u) << info;
        // The first and the last place of the marker are the same when it occurs once. The line
        // above has already made sure that the reason is there.
        EXPECT_EQ(info.find(std::string(c.fWhy) + " "), info.rfind(std::string(c.fWhy) + " ")) << "said once";
    }
}

TEST(TacRouts, ARoutedUnitThatCannotMoveIsTaken)
{
    HandField f;
    TArmyTacUnit* routed = f.Add(0, 0, Hex(7, 10));
    f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = f.Begin();
    std::array<int, 6> n{};
    b.GetNeighbours(routed->fHex, n);
    // Row 7, column 10 is inside the field, so each of the six neighbours exists. Nearer an edge
    // some would be -1 and could not be used as an index.
    for (int h : n) b.fHexes[size_t(h)].fTerrain = kTacImpassable;
    routed->fStatus = kTacRouted;
    routed->fMorale = 0;
    b.SelectUnit(routed, false);
    b.FleeTurn(routed);
    // With no hex to run to, the routed unit is lost rather than left standing. It was the
    // attacker's only unit, so the defender wins in the same call.
    EXPECT_EQ(routed->fStatus, kTacDestroyed);
    EXPECT_EQ(routed->fHex, kTacOffField);
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 10))].fUnit, nullptr);
    EXPECT_EQ(b.fOutcome, kTacDefenderWon);
}

// Attackers flee toward column 0. One flight brings the first unit from column 8 to column 4,
// still on the field, while the second starts at column 3 and is gone after one turn.
TEST(TacRouts, ARoutedUnitWithNoEnemyNearEscapesOrLeavesByItsEdge)
{
    HandField f;
    TArmyTacUnit* routed = f.Add(0, 0, Hex(7, 8));
    TArmyTacUnit* near = f.Add(0, 0, Hex(3, 3));
    f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = f.Begin();
    routed->fStatus = kTacRouted;
    b.SelectUnit(routed, false);
    b.FleeTurn(routed);
    EXPECT_EQ(routed->fStatus, kTacRouted) << "it moved and no enemy was within 2 hexes";
    EXPECT_EQ(b.ColumnOf(routed->fHex), 4);
    near->fStatus = kTacRouted;
    b.SelectUnit(near, false);
    b.FleeTurn(near);
    EXPECT_EQ(near->fStatus, kTacLeftField) << "a routed unit on its edge leaves the field";
    EXPECT_EQ(near->fHex, kTacNotDeployed);
    // The first unit is routed but still on the field, and that is enough to keep its side in the
    // battle.
    EXPECT_EQ(b.fOutcome, kTacUndecided);
}

TEST(TacRally, GoodOrderNeverAboveStrengthRoutedByTheDraw)
{
    HandField f;
    TArmyTacUnit* commander = f.Add(0, 27, Hex(7, 4), 100, 200);
    TArmyTacUnit* shaken = f.Add(0, 0, Hex(7, 5), 400);
    TArmyTacUnit* routed = f.Add(0, 0, Hex(6, 4), 300);
    f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = f.Begin();
    shaken->fMorale = 100;
    b.Rally(commander, shaken);
    // One rally adds 40 x 5 = 200, taking morale from 100 to 300. A second would make 500, which
    // is cut back to the unit's strength of 400.
    EXPECT_EQ(shaken->fMorale, 100 + 40 * 5);
    b.Rally(commander, shaken);
    EXPECT_EQ(shaken->fMorale, 400) << "never above the strength";
    routed->fStatus = kTacRouted;
    routed->fMorale = 0;
    // The seed is set after the two rallies above and directly before the one that draws. The same
    // seed in a separate generator foretells that draw without using it up.
    RunTimeSrand(11);
    const int draw = RunTimeRandom{11}.Next() % 100;
    b.Rally(commander, routed);
    // A draw from 0 to 69 restores order with a morale of 50; from 70 to 99 the unit stays routed.
    // Both branches are written out so that the test holds for whatever the seed gives.
    if (draw < 70) {
        EXPECT_EQ(routed->fStatus, kTacGoodOrder);
        EXPECT_EQ(routed->fMorale, 50);
    } else {
        EXPECT_EQ(routed->fStatus, kTacRouted);
    }
}

TEST(TacEngineers, TrenchesAndWallBlasts)
{
    HandField f;
    f.Add(1, 23, -2);
    TArmyTacUnit* engineer = f.Add(0, 25, Hex(7, 21));
    TFieldBattle& b = f.Begin(2, 5000);
    b.SelectUnit(engineer, false);
    // A trench keeps one bit for each direction it opens to. West is direction 4, so the hex left
    // behind gets 1 << 4 and the hex entered gets the opposite direction, (4 + 3) % 6 = 1. Digging
    // also moves the engineer and costs 20 of its 40 moves.
    b.DigInAction(engineer, Hex(7, 20)); // west
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 21))].fTrench, kTrenchFresh | (1 << 4));
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 20))].fTrench, 1 << 1);
    EXPECT_EQ(engineer->fHex, Hex(7, 20));
    EXPECT_EQ(engineer->fMovesLeft, 40 - 20);
    b.DigIn(engineer, Hex(7, 19), false);
    // Digging on to the west adds bit 4 to the east bit already there, so that this hex joins the
    // trenches on both its sides.
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 20))].fTrench, kTrenchWorks | (1 << 1) | (1 << 4));
    RunTimeSrand(3);
    const int draw = RunTimeRandom{3}.Next() % 400;
    b.MineBlast(engineer, Hex(7, 23));
    // Each wall segment covers two rows, so row 7 belongs to segment 7 / 2 = 3. The loss is the
    // draw plus 6250 - 5600 = 650, at most 1049, which a wall of 5000 survives; the exact loss can
    // then be read off.
    EXPECT_EQ(b.fWallStrength[3], 5000 - (draw + 250 * 25 - 5600));
}

TEST(TacEngineers, ATunnelMineWalksUpToItsWallHex)
{
    HandField f;
    f.Add(1, 23, -2);
    TArmyTacUnit* engineer = f.Add(0, 24, Hex(9, 23 - 0));
    TFieldBattle& b = f.Begin(2, 500);
    b.fHexes[size_t(Hex(9, 23))].fFort = 2;
    b.SelectUnit(engineer, false);
    b.StartMine(engineer, Hex(7, 23));
    EXPECT_EQ(engineer->fMovesLeft, 0);
    // fMinePath holds the rows still to go to the target: 2 at row 9, 1 at row 8. Reaching row 7
    // brings down the wall hex and sets the engineer's target back to -1.
    EXPECT_EQ(b.fHexes[size_t(Hex(9, 23))].fMinePath, 2);
    // Starting the mine used up the engineer's moves, so the test hands them back before each
    // further step, as a new round would.
    engineer->fMovesLeft = 40;
    b.ContinueMine(engineer);
    EXPECT_EQ(b.fHexes[size_t(Hex(8, 23))].fMinePath, 1);
    engineer->fMovesLeft = 40;
    b.ContinueMine(engineer);
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 23))].fFort, 0) << "the wall hex is gone";
    EXPECT_EQ(engineer->fMineTarget, -1);
    // Clearing from the starting hex follows the path along and resets row 8 as well; -1 means
    // that no mine passes through.
    b.ClearMinePath(Hex(9, 23));
    EXPECT_EQ(b.fHexes[size_t(Hex(9, 23))].fMinePath, -1);
    EXPECT_EQ(b.fHexes[size_t(Hex(8, 23))].fMinePath, -1);
}

TEST(TacMoves, CavalryMovesAfterFiringHeavyGunsCannotFireAfterAMove)
{
    HandField f;
    TArmyTacUnit* cavalry = f.Add(0, 4, Hex(7, 5));
    TArmyTacUnit* guns = f.Add(0, 7, Hex(3, 3));
    f.Add(1, 0, Hex(7, 7));
    TFieldBattle& b = f.Begin();
    b.fBusy = 1;
    b.SelectUnit(cavalry, false);
    // The flag is set again after the selection, so that the value checked below is what Attack
    // itself left.
    b.fBusy = 1;
    b.Attack(cavalry, Hex(7, 7));
    EXPECT_EQ(b.fBusy, 1) << "a mounted unit keeps its turn after firing";
    b.SelectUnit(guns, false);
    b.fBusy = 1;
    // A single step, from (3,3) to its neighbour (4,4), is enough to cost these guns their shot.
    b.OrderMove(guns, Hex(4, 4));
    EXPECT_EQ(guns->fMayFire, 0);
}

// --- Clicks and cursors: every action code and its cursor ---

namespace {

struct ClickRow {
    const char* name;
    // Each row builds its own field, so that no state carries over from one case to the next. The
    // units and the phase are set by the function, and the hex it returns is the one clicked.
    std::function<int(HandField&)> setup; // builds the field, returns the hex clicked
    int action;
    int cursor;
    int help; // what the info bar says of the click
};

// A fighting field: attacker guns (kind 6) current at (7,5); local power 0 unless a row changes it.
TFieldBattle& Fighting(HandField& f, TTacticalUnit* current)
{
    // The caller adds its units first, since Begin lays out the field from them. Begin is called
    // without a wall here, so the rows that need one call it themselves with a level and a
    // strength.
    TFieldBattle& b = f.Begin();
    f.SetLocalPower(0);
    b.SelectUnit(current, false);
    return b;
}

const std::vector<ClickRow>& ClickRows()
{
    static const std::vector<ClickRow> rows = {
        {"the side to move is not at this machine",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 12));
             Fighting(f, u);
             // Power 3 commands neither side, and it must be set after Fighting, which sets the
             // local power to 0.
             f.SetLocalPower(3);
             return Hex(7, 6);
         },
         kTacClickNotLocal, 1026, kTacHelpNone},
        {"deployment outside the zone",
         [](HandField& f) {
             f.Add(0, 0, -2);
             f.Add(1, 0, -2);
             // Begin leaves the battle in its fighting phase. Clearing the flag and naming the
             // side to move puts it back into deployment.
             f.Begin().fFighting = 0;
             f.fBattle->fSideToMove = 0;
             f.SetLocalPower(0);
             return Hex(7, 8);
         },
         kTacClickNoDeploy, 1008, kTacHelpNone},
        {"deployment in the zone",
         [](HandField& f) {
             f.Add(0, 0, -2);
             f.Add(1, 0, -2);
             f.Begin().fFighting = 0;
             f.fBattle->fSideToMove = 0;
             f.SetLocalPower(0);
             return Hex(7, 4);
         },
         kTacClickDeploy, 1004, kTacHelpPlace},
        {"deployment on row 0",
         [](HandField& f) {
             f.Add(0, 0, -2);
             f.Add(1, 0, -2);
             f.Begin().fFighting = 0;
             f.fBattle->fSideToMove = 0;
             f.SetLocalPower(0);
             // Column 4 is accepted on row 7 in the row above, so it is row 0 that is refused
             // here.
             return Hex(0, 4);
         },
         kTacClickNoDeploy, 1008, kTacHelpNone},
        {"picking up an own placed unit",
         [](HandField& f) {
             f.Add(0, 0, Hex(7, 4));
             f.Add(1, 0, -2);
             f.Begin().fFighting = 0;
             f.fBattle->fSideToMove = 0;
             f.SetLocalPower(0);
             return Hex(7, 4);
         },
         kTacClickPickUp, 1052, kTacHelpPickUp},
        {"a move to an empty reachable hex",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(7, 6);
         },
         kTacClickMove, 1005, kTacHelpMove},
        {"fire at an enemy in range",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 9));
             Fighting(f, u);
             return Hex(7, 9);
         },
         kTacClickFire, 1020, kTacHelpFire},
        {"a routed unit runs on its own: no fire offered",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 9));
             Fighting(f, u);
             u->fStatus = kTacRouted;
             return Hex(7, 9);
         },
         kTacClickNotLocal, 1026, kTacHelpNone},
        {"fire at a neighbouring enemy",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 6));
             Fighting(f, u);
             return Hex(7, 6);
         },
         kTacClickFireAdjacent, 1021, kTacHelpFire},
        {"an enemy out of range",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 2));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(7, 14);
         },
         kTacClickNothing, 1024, kTacHelpOutOfRange},
        {"an enemy in range after the unit has fired",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 9));
             Fighting(f, u);
             u->fMayFire = 0;
             return Hex(7, 9);
         },
         kTacClickNothing, 1027, kTacHelpCannotFire},
        {"the unit's own hex ends its turn",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(7, 5);
         },
         kTacClickEndTurn, 1008, kTacHelpEndTurn},
        {"an own unit elsewhere",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(0, 0, Hex(9, 5));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(9, 5);
         },
         kTacClickNothing, 0, kTacHelpOutOfReach},
        {"an empty hex beyond the unit's moves",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(2, 12);
         },
         kTacClickNothing, 0, kTacHelpOutOfReach},
        {"an engineer digs toward an empty neighbour",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 24, Hex(7, 5));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(7, 6);
         },
         kTacClickDig, 1023, kTacHelpDig},
        {"an engineer with too few moves left moves instead",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 24, Hex(7, 5));
             f.Add(1, 0, Hex(7, 14));
             TFieldBattle& b = Fighting(f, u);
             // Digging costs 20 moves and a step onto open ground 10, so with 10 left the same
             // click becomes a move. The range was worked out at selection with the full moves and
             // has to be computed again.
             u->fMovesLeft = 10;
             b.ComputeMoveRange(u);
             return Hex(7, 6);
         },
         kTacClickMove, 1005, kTacHelpMove},
        {"an engineer never fires",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 24, Hex(7, 5));
             f.Add(1, 0, Hex(7, 8));
             Fighting(f, u);
             return Hex(7, 8);
         },
         kTacClickNothing, 1027, kTacHelpCannotFire},
        {"an engineer blasts a standing wall next to it",
         [](HandField& f) {
             // This unit stays off the field. Its long range widens the field to 29 columns, which
             // puts the wall at column 23, next to the engineer at 22.
             f.Add(1, 23, -2);
             TArmyTacUnit* u = f.Add(0, 24, Hex(7, 22));
             TFieldBattle& b = f.Begin(2, 500);
             f.SetLocalPower(0);
             b.SelectUnit(u, false);
             return Hex(7, 23);
         },
         kTacClickBlastWall, 1022, kTacHelpBlast},
        {"a commander rallies a neighbouring unit of its side",
         [](HandField& f) {
             TArmyTacUnit* u = f.Add(0, 27, Hex(7, 5));
             f.Add(0, 0, Hex(7, 6));
             f.Add(1, 0, Hex(7, 14));
             Fighting(f, u);
             return Hex(7, 6);
         },
         kTacClickRally, 1053, kTacHelpRally},
        {"guns fire at a standing wall in range",
         [](HandField& f) {
             f.Add(1, 23, -2);
             // These guns reach 9 hexes when attacking. From column 16 the wall is 7 away and can
             // be hit; from column 3, in the next row, it is 20 away.
             TArmyTacUnit* u = f.Add(0, 6, Hex(7, 16));
             TFieldBattle& b = f.Begin(2, 500);
             f.SetLocalPower(0);
             b.SelectUnit(u, false);
             return Hex(7, 23);
         },
         kTacClickFire, 1020, kTacHelpFireAtWall},
        {"guns out of range of the wall",
         [](HandField& f) {
             f.Add(1, 23, -2);
             TArmyTacUnit* u = f.Add(0, 6, Hex(7, 3));
             TFieldBattle& b = f.Begin(2, 500);
             f.SetLocalPower(0);
             b.SelectUnit(u, false);
             return Hex(7, 23);
         },
         kTacClickNothing, 1024, kTacHelpNone},
        {"foot at a standing wall",
         [](HandField& f) {
             f.Add(1, 23, -2);
             // The wall is 3 hexes away, within this unit's range of 5, yet no shot is offered:
             // distance is not what rules it out.
             TArmyTacUnit* u = f.Add(0, 0, Hex(7, 20));
             TFieldBattle& b = f.Begin(2, 500);
             f.SetLocalPower(0);
             b.SelectUnit(u, false);
             return Hex(7, 23);
         },
         kTacClickNothing, 0, kTacHelpNone},
        {"a defender walks onto its gate",
         [](HandField& f) {
             f.Add(0, 23, -2);
             TArmyTacUnit* u = f.Add(1, 0, Hex(7, 24));
             TFieldBattle& b = f.Begin(2, 500);
             f.SetLocalPower(1);
             b.SelectUnit(u, false);
             return Hex(7, 23);
         },
         kTacClickMove, 1005, kTacHelpMove},
    };
    return rows;
}

} // namespace

TEST(TacClicks, EveryActionAndCursor)
{
    std::array<bool, kTacClickActionCount> seen{};
    for (const ClickRow& row : ClickRows()) {
        SCOPED_TRACE(row.name);
        HandField f;
        // The setup has to run before the three questions, since it builds the battle they are put
        // to.
        const int hex = row.setup(f);
        EXPECT_EQ(f.fBattle->GetClickAction(hex), row.action);
        EXPECT_EQ(f.fBattle->GetCursorForHex(hex), row.cursor);
        EXPECT_EQ(f.fBattle->GetClickHelpItem(hex), row.help);
        seen[size_t(row.action)] = true;
    }
    // A new action code with no row in the table fails here. The out-of-range code is left out
    // because no row produces it: an enemy too far away answers kTacClickNothing with its own
    // cursor, so just its table entry is checked.
    for (int code = 0; code < kTacClickActionCount; ++code)
        if (code != kTacClickOutOfRange) {
            EXPECT_TRUE(seen[size_t(code)]) << "no row for action " << code;
        }
    EXPECT_EQ(kTacClickCursor[kTacClickOutOfRange], 1027);
}

TEST(TacClicks, TheCursorOfAnAutomaticSideIsTheWaitingOne)
{
    HandField f;
    TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
    f.Add(1, 0, Hex(7, 14));
    Fighting(f, u);
    f.fSides[0]->fAutomatic = 1;
    EXPECT_EQ(f.fBattle->GetCursorForHex(Hex(7, 6)), 1026);
    // The person's side given to the computer: the info bar says so over every hex.
    f.fSides[0]->fPerson = 1;
    EXPECT_EQ(f.fBattle->GetClickHelpItem(Hex(7, 6)), kTacHelpComputer);
    EXPECT_EQ(f.fBattle->GetClickHelpItem(Hex(7, 14)), kTacHelpComputer);
}

TEST(TacClicks, ClicksActAndPickUp)
{
    HandField f;
    TArmyTacUnit* placed = f.Add(0, 0, Hex(7, 4));
    f.Add(1, 0, -2);
    TFieldBattle& b = f.Begin();
    b.fFighting = 0;
    b.fSideToMove = 0;
    f.SetLocalPower(0);
    // In deployment a click on an own placed unit takes it off the field again, clearing the link
    // from the hex as well as the one from the unit.
    b.HandleFieldClick(Hex(7, 4));
    EXPECT_EQ(placed->fHex, kTacNotDeployed);
    EXPECT_EQ(b.fHexes[size_t(Hex(7, 4))].fUnit, nullptr);
    EXPECT_EQ(b.fLastAction, kTacClickPickUp);
}

TEST(TacToolbar, TargetCycling)
{
    HandField f;
    TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
    TArmyTacUnit* e1 = f.Add(1, 0, Hex(7, 8));
    f.Add(1, 0, Hex(7, 20)); // out of range
    TFieldBattle& b = Fighting(f, u);
    ViewRecorder view;
    b.fView = &view;
    b.CycleTarget();
    // With nothing remembered, the lone enemy in range is scrolled into view but not taken as the
    // target, and the no-target sound plays.
    EXPECT_EQ(u->fRememberedTarget, nullptr) << "one enemy in range, none remembered";
    EXPECT_EQ(view.fScrolls.back(), e1->fHex);
    EXPECT_EQ(view.fSounds.back(), kTacSoundNoTarget);
    u->fRememberedTarget = e1;
    // The sounds are emptied so that the check after the next cycle sees that cycle's sounds
    // alone.
    view.fSounds.clear();
    b.CycleTarget();
    EXPECT_EQ(u->fRememberedTarget, e1) << "the only one in reach stays remembered";
    EXPECT_TRUE(view.fSounds.empty());
    TArmyTacUnit* e3 = f.Add(1, 0, -2);
    // This enemy stands two hexes from the unit. Cycling from e1 now passes over the enemy at
    // column 20, which is out of range, and settles on the new one.
    b.DeployUnit(e3, Hex(8, 7), false);
    b.CycleTarget();
    EXPECT_EQ(u->fRememberedTarget, e3);
    b.CycleTarget();
    EXPECT_EQ(u->fRememberedTarget, e3)
        << "from the last position the search starts over at 1 and meets it again";
    u->fRememberedTarget = e1;
    b.CycleTarget();
    EXPECT_EQ(u->fRememberedTarget, e3);
    // A unit that may not fire has no targets, so cycling also drops the one it remembered.
    u->fMayFire = 0;
    view.fSounds.clear();
    b.CycleTarget();
    EXPECT_EQ(u->fRememberedTarget, nullptr);
    EXPECT_EQ(view.fSounds.back(), kTacSoundNoTarget);
}

TEST(TacToolbar, CommandsOnlyForAPersonAtThisMachine)
{
    HandField f;
    TArmyTacUnit* u = f.Add(0, 0, Hex(7, 5));
    f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = Fighting(f, u);
    ViewRecorder view;
    b.fView = &view;
    // Each attempt changes one condition. The view agrees from the start, so the first refusal can
    // come only from the lack of a person; the second has the person but not the consent; the
    // third has both.
    view.fConfirm = true;
    b.HandleToolbarCommand(MakeFourCC("retr"));
    EXPECT_EQ(f.fSides[0]->fRetreat, 0) << "no person commands the side";
    f.fSides[0]->fPerson = 1;
    view.fConfirm = false;
    b.HandleToolbarCommand(MakeFourCC("retr"));
    EXPECT_EQ(f.fSides[0]->fRetreat, 0) << "not confirmed";
    view.fConfirm = true;
    b.HandleToolbarCommand(MakeFourCC("retr"));
    EXPECT_EQ(f.fSides[0]->fRetreat, 1);
}

// --- Whole battles ---

namespace {

struct BattleResult {
    // The -1 stands for a side that was never told the outcome, which keeps it apart from a real
    // answer.
    int outcome = 0, round = 0, attackerFinished = -1, defenderFinished = -1;
    std::vector<int> strengths;
};

BattleResult FightArmies(uint32_t seed, int perSide, int fortLevel)
{
    // The seed comes first, before anything can draw, because a repeat of the battle has to start
    // from the same state.
    RunTimeSrand(seed);
    HandField f(true);
    const int attackerKinds[] = {0, 4, 6, 2, 3, 5, 7, 24, 27, 1};
    const int defenderKinds[] = {8, 12, 14, 10, 11, 13, 15, 25, 28, 9};
    for (int i = 0; i < perSide; ++i) f.Add(0, attackerKinds[i % 10], -2, 400 + 10 * (i % 7), 100 * (i % 3));
    for (int i = 0; i < perSide; ++i)
        f.Add(1, defenderKinds[i % 10], -2, 400 + 10 * (i % 5), 100 * (i % 2), 2);
    f.fBattle->SetPlayers(f.fSides[0], f.fSides[1]);
    if (fortLevel) f.fBattle->BuildWall(fortLevel, 750);
    f.fBattle->Start();
    BattleResult r{
        f.fBattle->fOutcome, f.fBattle->fRound, f.fSides[0]->fFinished, f.fSides[1]->fFinished, {}};
    // The strengths are gathered in the order of the unit list, so comparing two results compares
    // the turn order along with the losses.
    for (TTacticalUnit* u : f.fBattle->fUnits) r.strengths.push_back(u->fStrength);
    return r;
}

} // namespace

TEST(TacBattle, TwoArmiesFightToAnEndThatRepeats)
{
    // Both runs start from seed 17 and must agree in round and strengths, once on an open field
    // and once against a wall of level 3. A draw taken from any source other than the seeded
    // generator would break this.
    for (int fort : {0, 3}) {
        const BattleResult a = FightArmies(17, 24, fort);
        const BattleResult b = FightArmies(17, 24, fort);
        EXPECT_EQ(a.outcome, kTacAttackerWon) << "the ended battle's mark";
        EXPECT_GE(a.round, 1);
        EXPECT_NE(a.attackerFinished, -1) << "both sides are told the outcome";
        EXPECT_EQ(a.attackerFinished + a.defenderFinished, 1) << "one side wins";
        EXPECT_EQ(a.strengths, b.strengths);
        EXPECT_EQ(a.round, b.round);
    }
}

TEST(TacBattle, ACommandLeftFromAFreedBattleDoesNothing)
{
    HandField f;
    f.Add(0, 0, Hex(7, 5));
    f.Add(1, 0, Hex(7, 14));
    TFieldBattle& b = f.Begin();
    auto* command = new TNextMoveCommand;
    // The command is tied to the first battle. That battle is kept alive here so that its fBusy
    // can still be read, but it is no longer the one in play when the command runs.
    command->Init(&b);
    {
        HandField other;
        other.Add(0, 0, Hex(7, 5));
        other.Add(1, 0, Hex(7, 14));
        other.Begin(); // another battle is in play now
        command->DoIt();
        EXPECT_EQ(b.fBusy, 0);
    }
    command->Free();
}

TEST(TacEngineers, AMineTurnEndsTheEngineersTurnAndAGoneWallLetsItAct)
{
    HandField f;
    f.Add(1, 23, -2);
    TArmyTacUnit* engineer = f.Add(0, 24, Hex(9, 23));
    f.Add(1, 0, Hex(3, 26));
    TFieldBattle& b = f.Begin(2, 500);
    f.fSides[0]->fPassive = true;
    engineer->fMineTarget = Hex(7, 23);
    b.fHexes[size_t(Hex(9, 23))].fMinePath = 2; // where the mine started
    // NextMove steps on from the current unit, so starting at the end of the list brings it round
    // to the first.
    b.fCurrentUnit = b.fUnits.back();           // the engineer is first in the list
    // The counter is shared by all HandField objects and runs on across tests, so the difference
    // is compared and not the value.
    const int posted = HandField::sPosted;
    b.fBusy = 1;
    b.NextMove();
    EXPECT_EQ(b.fCurrentUnit, engineer);
    // A passive side still counts each turn it is given. Zero here means the engineer's side was
    // not asked, because the mine was carried one row further in its place.
    EXPECT_EQ(f.fSides[0]->fTurns, 0) << "the mine work took the turn";
    EXPECT_EQ(HandField::sPosted, posted + 1);
    EXPECT_EQ(b.fHexes[size_t(Hex(8, 23))].fMinePath, 1);
    b.fHexes[size_t(Hex(7, 23))].fFort = 0; // the wall hex is gone
    b.fCurrentUnit = b.fUnits.back();
    b.fBusy = 1;
    b.NextMove();
    // With the wall hex gone the mine has no purpose: the target is dropped, and in the same call
    // the side is given the engineer's turn.
    EXPECT_EQ(engineer->fMineTarget, -1);
    EXPECT_EQ(f.fSides[0]->fTurns, 1) << "the engineer acts as any other unit";
}
