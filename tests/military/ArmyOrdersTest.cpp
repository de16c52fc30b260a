// Army orders on the strategic map: every click code that does not go by sea (one table), the selection and
// the toolbar's and placards' orders, transport, cancelling the moves along an arrow, and the intelligence
// estimate.
#include <gtest/gtest.h>

#include <functional>

#include "tests/military/ArmyTestSupport.h"
#include "world/units/TCivUnit.h"

using namespace armytest;

namespace {

// Sets up small armies of power A in a test world and checks what the army manager makes of clicks
// and orders: the click code, the cursor, the units' orders, the arrows, the transport spent and
// the words shown. Most of it is tables, where each row changes a fresh ArmyWorld, clicks or
// orders, and states what must come out. Provinces 0, 1 and 6 are A's, with 1 beside 0 and 6 far
// off; 2 is B's and borders 0, and 4 is C's and does not. The screens are reached through global
// hooks, which tests fill with recording lambdas and must empty again.
int CapitalTile(int province)
{
    // Capitals lie three tiles apart: province 0 has tile 100, 1 has 103, 6 has 118. This has to
    // agree with the map ArmyWorld builds.
    return 100 + province * 3;
}
// A tile of the province that is not its capital tile.
int PlainTile(ArmyWorld& w, int province)
{
    // The tile after the capital, 104 for province 1; with capitals three apart it is never
    // another capital. Calling this twice gives the same tile and leaves its arrow alone, so a
    // set-up can mark the arrow through one call and return the tile through a second.
    const int tile = CapitalTile(province) + 1;
    TileRec& t = w.fWorld.fMap.fTiles[size_t(tile)];
    t.fProvince = int16_t(province);
    t.fOwner = w.fWorld.fMap.fProvinces[size_t(province)].fOwner;
    t.fTerrain = 0;
    return tile;
}

// One click: what is selected, how the world is changed, and the code expected. The cursor needs
// no column of its own, as the code is also the index into the cursor tables.
struct ClickCase {
    const char* what;
    int selected;                         // -1 none
    std::function<int(ArmyWorld&)> setUp; // returns the tile clicked
    int flags;
    int code;
};

// The codes, as the tables here use them: 0 nothing, 1 not possible, 2 select, 3 march, 4 go by
// transport, 5 attack, 6 an arrow, 7 the selected province's own capital, 8 a foreign capital.
TEST(ArmyClicks, EveryLandClickCodeAndItsCursor)
{
    const ClickCase cases[] = {
        {"nothing selected: a tile without a province capital", -1,
         [](ArmyWorld& w) { return PlainTile(w, 0); }, 0, 0},
        {"nothing selected: an own province's capital", -1, [](ArmyWorld&) { return CapitalTile(0); }, 0, 2},
        {"nothing selected: a foreign capital", -1, [](ArmyWorld&) { return CapitalTile(2); }, 0, 8},
        {"nothing selected: an arrow", -1,
         [](ArmyWorld& w) {
             // A friendly arrow, below 7; the row with a selection uses 9, a hostile one. Both
             // give code 6.
             w.fWorld.fMap.fTiles[size_t(PlainTile(w, 1))].fMoveArrow = 3;
             return PlainTile(w, 1);
         },
         0, 6},
        {"nothing selected: civilians on the capital", -1,
         [](ArmyWorld& w) {
             // A civilian on the tile takes the click away from the army, so the own capital gives
             // 0 where it otherwise gives 2.
             auto* civ = new TCivUnit;
             civ->Init(0, CapitalTile(0), static_cast<TGreatPower*>(gCountries[kA]));
             return CapitalTile(0);
         },
         0, 0},
        {"nothing selected: civilians, but flags 2", -1,
         [](ArmyWorld& w) {
             // The same civilian, but flags 2 makes the army's answer stand, so the code is 2
             // again.
             auto* civ = new TCivUnit;
             civ->Init(0, CapitalTile(0), static_cast<TGreatPower*>(gCountries[kA]));
             return CapitalTile(0);
         },
         2, 2},
        {"nothing selected: the power at the controls out of play", -1,
         [](ArmyWorld& w) {
             // Once A is conquered, its former capital is no longer its own to select and is
             // classed like a foreign one.
             w.fWorld.fSim.fActiveCountries[kA] = 0;
             gCountries[kA]->fStatus = kStatusConqueredBase + kB;
             return CapitalTile(0);
         },
         0, 8},
        {"selected: a sea tile", 0,
         [](ArmyWorld& w) {
             // Province -1 is what makes a tile sea. With no invasion to carry out, a selected
             // army cannot go there.
             w.fWorld.fMap.fTiles[50].fProvince = -1;
             return 50;
         },
         0, 1},
        {"selected: its own capital tile", 0, [](ArmyWorld&) { return CapitalTile(0); }, 0, 7},
        {"selected: elsewhere in itself", 0, [](ArmyWorld& w) { return PlainTile(w, 0); }, 0, 0},
        {"selected: an arrow", 0,
         [](ArmyWorld& w) {
             w.fWorld.fMap.fTiles[size_t(PlainTile(w, 1))].fMoveArrow = 9;
             return PlainTile(w, 1);
         },
         0, 6},
        {"selected: another own province's capital", 0, [](ArmyWorld&) { return CapitalTile(1); }, 0, 2},
        {"selected: an allied empire's capital", 0,
         [](ArmyWorld&) {
             // The minor's status places it in A's empire, so its capital in province 5 can be
             // selected like A's own; without this it would be foreign.
             gCountries[kMinor]->fStatus = kStatusEmpireBase + kA;
             return CapitalTile(5);
         },
         0, 2},
        {"selected: a neighbouring own province", 0, [](ArmyWorld& w) { return PlainTile(w, 1); }, 0, 3},
        {"selected: a distant own province", 0, [](ArmyWorld& w) { return PlainTile(w, 6); }, 0, 4},
        {"selected: a foreign capital, even with units", 0, [](ArmyWorld&) { return CapitalTile(2); }, 0, 8},
        {"selected: a neighbour at war", 0,
         [](ArmyWorld& w) {
             // War alone turns this click from 1 into 5, as the row at peace below shows for the
             // same tile.
             w.War(kA, kB);
             return PlainTile(w, 2);
         },
         0, 5},
        {"selected: a neighbour at peace", 0, [](ArmyWorld& w) { return PlainTile(w, 2); }, 0, 1},
        {"selected: an enemy beyond reach", 0,
         [](ArmyWorld& w) {
             w.War(kA, kC);
             return PlainTile(w, 4);
         },
         0, 1},
        {"selected, but no idle mobile unit: a neighbouring own province", 0,
         [](ArmyWorld& w) {
             // With its units on garrison the selected province has nobody idle to send, so the
             // march that would be code 3 becomes 1.
             for (TMilitaryUnit* u : w.fWorld.fMap.ListProvinceUnits(0)) u->SetOrder(kOrderGarrison, -1);
             return PlainTile(w, 1);
         },
         0, 1},
    };
    // Each row gets its own world, because the set-ups change tiles, wars and units that would
    // otherwise carry over into the next row.
    for (const ClickCase& c : cases) {
        ArmyWorld w;
        w.fWorld.fSim.SetCurrentPower(kA);
        // Placed before the set-up runs, so that a set-up can still change this unit's order.
        w.Place(kA, kInfantry, 0);
        const int tile = c.setUp(w);
        // Set after the set-up, so the selection is the row's own whatever the set-up did.
        w.fManager->fSelectedProvince = int16_t(c.selected);
        const int code = w.fManager->ClassifyOrderClick(tile, c.flags);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(w.fManager->GetOrderCursor(tile, c.flags), kArmyOrderCursorTable[size_t(c.code)]) << c.what;
        // Without a selection the free functions must give the same code as the manager; their
        // cursors come from a table of their own.
        if (c.selected == -1) {
            EXPECT_EQ(ClassifyArmyClick(tile, c.flags), c.code) << c.what;
            EXPECT_EQ(GetArmyCursor(tile, c.flags), kArmyCursorTable[size_t(c.code)]) << c.what;
        }
    }
}

// Follows clicks through to their effects: the same click on an own capital with and without a map
// picture, then an attack that moves the infantry and leaves the militia.
TEST(ArmyClicks, ClicksGiveOrdersSelectAndMarkArrows)
{
    ArmyWorld w;
    w.fWorld.fSim.SetCurrentPower(kA);
    w.War(kA, kB);
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* militia = w.Place(kA, kMilitia, 0);
    // Without a map picture a click on an own capital selects nothing.
    EXPECT_FALSE(w.fManager->HandleClickNoSelection(CapitalTile(0), 0));
    // Static, so that the lambda can write to it without a capture. -2 is neither a province nor
    // the -1 of no selection, so a hook that did not run can be told apart.
    static int shown = -2;
    gArmyScreenHooks.fHasMapPicture = [] { return true; };
    gArmyScreenHooks.fShowProvince = [](int p) {
        shown = p;
        return 0;
    };
    EXPECT_TRUE(w.fManager->HandleClickNoSelection(CapitalTile(0), 0));
    EXPECT_EQ(w.fManager->fSelectedProvince, 0);
    EXPECT_EQ(shown, 0);
    // An attack on the neighbour at war.
    EXPECT_TRUE(w.fManager->HandleClickWithSelection(PlainTile(w, 2), 0));
    EXPECT_EQ(a->fOrder, kOrderMove);
    EXPECT_EQ(a->fTarget, 2);
    EXPECT_EQ(militia->fOrder, kOrderIdle) << "class 0 never marches";
    bool arrow = false;
    // Searches the whole map, so the test does not depend on which tile the arrow is drawn on.
    // Values from 7 up are hostile arrows.
    for (const TileRec& t : w.fWorld.fMap.fTiles) arrow = arrow || t.fMoveArrow >= 7;
    EXPECT_TRUE(arrow) << "a hostile arrow";
    // The hooks are global and would still be installed for the next test.
    gArmyScreenHooks = {};
}

TEST(ArmyOrders, SelectionHoldingBackAndReleasing)
{
    ArmyWorld w;
    w.fWorld.fSim.SetCurrentPower(kA);
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* b = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* c = w.Place(kA, kCavalry, 0);
    // The result is the number of units of the class still idle in the province: of the two
    // infantry one is left after the first call and none after the second.
    EXPECT_EQ(HoldBackUnitOfClass(2, 0), 1);
    EXPECT_EQ(HoldBackUnitOfClass(2, 0), 0);
    EXPECT_EQ(a->fOrder + b->fOrder, 2 * kOrderDone);
    // Selecting makes held-back units idle again.
    w.fManager->SelectProvince(0);
    EXPECT_EQ(a->fOrder, kOrderIdle);
    EXPECT_EQ(b->fOrder, kOrderIdle);
    HoldBackUnitOfClass(2, 0);
    // A move leaves held-back units in place; the selection order then releases them.
    w.fManager->IssueSelectionOrder(1, 1);
    EXPECT_EQ(c->fTarget, 1);
    // Which of the two infantry was held back is left open, so the test counts: one moves and one
    // stays.
    const int moved = (a->fOrder == kOrderMove) + (b->fOrder == kOrderMove);
    EXPECT_EQ(moved, 1);
    // The one that stayed is idle, no longer done: issuing the order released it after the others
    // had left.
    EXPECT_EQ((a->fOrder == kOrderIdle) + (b->fOrder == kOrderIdle), 1);
    // Release counts the idle units of the class afterwards.
    a->SetOrder(kOrderGarrison, -1);
    b->SetOrder(kOrderLater, -1);
    // Neither infantry unit was idle before, so a result of 1 means this call freed exactly one of
    // them.
    EXPECT_EQ(ReleaseUnitOfClass(2, 0), 1);
    // The toolbar's buttons give every idle unit the order.
    w.fManager->SetProvinceOrders(kOrderGarrison);
    EXPECT_EQ(a->fOrder == kOrderGarrison || b->fOrder == kOrderGarrison, true);
    // Leaving army mode clears order 3 and the selection.
    b->SetOrder(kOrderLater, -1);
    w.fManager->ClearSelection(kA);
    EXPECT_EQ(b->fOrder, kOrderIdle);
    EXPECT_EQ(w.fManager->fSelectedProvince, -1);
}

// The search runs upward from the selected province and includes it: with units in 1 and 6, a
// selection of 1 finds 1, 2 finds 6, and 7 finds nothing. No selection starts from the beginning.
TEST(ArmyOrders, TheNextProvinceWithIdleUnitsStartsAtTheSelection)
{
    ArmyWorld w;
    w.Place(kA, kInfantry, 1);
    w.Place(kA, kInfantry, 6);
    EXPECT_EQ(w.fManager->FindNextProvinceWithIdleUnits(kA), 1);
    w.fManager->fSelectedProvince = 1;
    EXPECT_EQ(w.fManager->FindNextProvinceWithIdleUnits(kA), 1);
    w.fManager->fSelectedProvince = 2;
    EXPECT_EQ(w.fManager->FindNextProvinceWithIdleUnits(kA), 6);
    w.fManager->fSelectedProvince = 7;
    EXPECT_EQ(w.fManager->FindNextProvinceWithIdleUnits(kA), -1) << "no wrap";
}

TEST(ArmyOrders, TransportIsSpentExactlyAndGivenBackOnlyForSeaMoves)
{
    ArmyWorld w;
    w.fWorld.fSim.SetCurrentPower(kA);
    auto* power = static_cast<TGreatPower*>(gCountries[kA]);
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    TMilitaryUnit* b = w.Place(kA, kInfantry, 0);
    // Moving the selection costs the sum over its units, so the tries below with need - 1 and need
    // stand on either side of the limit.
    const int need = a->GetArmsCost() + b->GetArmsCost();
    // With a cost of zero the two tries would no longer differ in what they test.
    ASSERT_GT(need, 0);
    w.fManager->fSelectedProvince = 0;
    power->fMilitaryTransport = need - 1;
    EXPECT_FALSE(w.fManager->MoveSelectionByTransport(6)) << "one transport point short";
    // The move is made as a whole or not at all: one point short, the first unit has not set out
    // either.
    EXPECT_EQ(a->fOrder, kOrderIdle);
    power->fMilitaryTransport = need;
    EXPECT_TRUE(w.fManager->MoveSelectionByTransport(6));
    EXPECT_EQ(power->fMilitaryTransport, 0);
    EXPECT_EQ(a->fTarget, 6);

    // A neighbour's march toward 6 too (1 and 6 are not linked, so also by sea); then one from a linked one.
    w.Link(1, 6);
    // The link has made 1 a neighbour of 6, so this unit marches by land and spends no transport,
    // while the two from 0 went by transport.
    TMilitaryUnit* land = w.Place(kA, kInfantry, 1);
    land->SetOrder(kOrderMove, 6);
    // The unit above was given its order directly, and the arrow is set by hand here so that there
    // is a tile to cancel at.
    w.fWorld.fMap.SetMoveArrow(0, 6, false);
    int arrowTile = -1;
    for (int t = 0; t < kNumTiles; ++t)
        if (w.fWorld.fMap.fTiles[size_t(t)].fMoveArrow != 0) arrowTile = t;
    ASSERT_NE(arrowTile, -1);
    w.fManager->CancelMovesAlongArrow(arrowTile);
    EXPECT_EQ(a->fOrder, kOrderIdle);
    EXPECT_EQ(land->fOrder, kOrderIdle);
    // All three moves toward 6 are cancelled, but the balance goes from 0 back to need. Giving
    // back the land march as well would make it higher by that unit's cost.
    EXPECT_EQ(power->fMilitaryTransport, need) << "only the sea moves give transport back";
}

TEST(ArmyIntelligence, TheSameTurnGivesTheSameEstimateAndNoSourceGivesNone)
{
    ArmyWorld w;
    w.fWorld.fSim.SetCurrentPower(kA);
    // Item 1 opens the source text, which is why the first nine letters are compared with it
    // below; the blank items just give the list its length.
    w.fWorld.fSim.fStringLists[10052] = std::vector<std::string>(12, "");
    w.fWorld.fSim.fStringLists[10052][1] = "Scouts in";
    w.fWorld.fSim.fStringLists[10052][9] = "none";
    w.fWorld.fSim.fStringLists[10022] = std::vector<std::string>(22, "units");
    for (int i = 0; i < 6; ++i) w.Place(kB, kInfantry, 2);
    std::string source;
    std::string first;
    ASSERT_TRUE(BuildProvinceIntelligence(2, source, first));
    EXPECT_EQ(source.substr(0, 9), "Scouts in");
    std::string again;
    // Asked twice in the same turn the estimate must read the same, so a player cannot narrow it
    // down by asking again.
    ASSERT_TRUE(BuildProvinceIntelligence(2, source, again));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.back(), '.');
    // Province 4 has no neighbour of A: no source.
    EXPECT_FALSE(BuildProvinceIntelligence(4, source, again));
}

} // namespace

namespace {

// What the screens were asked to show while an order ran.
struct Shown {
    // -2 means the hook was not called; it differs from each province and from the -1 of no
    // selection. The counters below start at 0 for the same purpose.
    int province = -2;
    int garrison = -2;
    int intelligence = -2;
    int sounds = 0;
    int armyReports = 0;
    int nextUnit = 0;
};
Shown gShown;

// Clears the record as well as the hooks, so a row may call it halfway to count just what follows.
void InstallRecordingScreens(bool keepMoves)
{
    gShown = {};
    gArmyScreenHooks = {};
    // Without a map picture a click on an own capital would select nothing.
    gArmyScreenHooks.fHasMapPicture = [] { return true; };
    gArmyScreenHooks.fShowProvince = [](int p) {
        gShown.province = p;
        return 0;
    };
    gArmyScreenHooks.fShowGarrison = [](int p) { gShown.garrison = p; };
    gArmyScreenHooks.fShowIntelligence = [](int p, const std::string&, const std::string&) {
        gShown.intelligence = p;
    };
    gArmyScreenHooks.fPlaySound = [](int) { ++gShown.sounds; };
    gArmyScreenHooks.fSelectNextUnit = [] { ++gShown.nextUnit; };
    static bool keep = false;
    // Assigned on each call, because the initialiser of a static runs just once and would keep the
    // first row's choice.
    keep = keepMoves;
    gArmyScreenHooks.fShowArmyReport = [](int, const std::array<int, 11>&) {
        // The report's answer decides about the moves along the arrow: true keeps them, false lets
        // them be cancelled.
        ++gShown.armyReports;
        return keep;
    };
}

// One army order or click on the land: the set-up (units of A in province 0, A at war with B since last turn,
// 0 selected), the order, and what it must leave.
struct OrderCase {
    const char* what;
    // With a selection, a click returns true when it gives an order; selecting, showing the
    // garrison or the estimate, and keeping an arrow return false. Without a selection, the clicks
    // in the table return true once they are dealt with.
    std::function<bool(ArmyWorld&, TMilitaryUnit* unit)> order; // its result
    bool result;
    std::function<void(ArmyWorld&, TMilitaryUnit* unit)> check;
};

// Gives the first tile with an arrow, whatever its direction, or -1 when there is none. Rows that
// use the result as an index need an order that has drawn an arrow.
int ArrowTileToward(ArmyWorld& w)
{
    for (int t = 0; t < kNumTiles; ++t)
        if (w.fWorld.fMap.fTiles[size_t(t)].fMoveArrow != 0) return t;
    return -1;
}

TEST(ArmyOrders, EveryLandOrderAndClickIsARow)
{
    const OrderCase cases[] = {
        {"click, no selection, own capital: army mode and the province selected",
         [](ArmyWorld& w, TMilitaryUnit*) {
             // The loop selects province 0 for each row, so rows about clicks without a selection
             // take it away first.
             w.fManager->fSelectedProvince = -1;
             return w.fManager->HandleClickNoSelection(CapitalTile(1), 0);
         },
         true, [](ArmyWorld& w, TMilitaryUnit*) { EXPECT_EQ(gShown.province, 1); }},
        {"click, no selection, foreign capital: the estimate",
         [](ArmyWorld& w, TMilitaryUnit*) {
             w.fManager->fSelectedProvince = -1;
             return w.fManager->HandleClickNoSelection(CapitalTile(2), 0);
         },
         true, [](ArmyWorld&, TMilitaryUnit*) { EXPECT_EQ(gShown.intelligence, 2); }},
        {"click, no selection, an arrow: the moves cancelled",
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             // The move has to be ordered while 0 is still selected, for there to be an arrow to
             // click. The recording report answers false, so the click then cancels the move.
             w.fManager->MoveSelectionTo(1);
             w.fManager->fSelectedProvince = -1;
             return w.fManager->HandleClickNoSelection(ArrowTileToward(w), 0);
         },
         true,
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             EXPECT_EQ(unit->fOrder, kOrderIdle);
             EXPECT_EQ(ArrowTileToward(w), -1);
         }},
        {"click, own capital: selected",
         [](ArmyWorld& w, TMilitaryUnit*) { return w.fManager->HandleClickWithSelection(CapitalTile(1), 0); },
         false, [](ArmyWorld& w, TMilitaryUnit*) { EXPECT_EQ(w.fManager->fSelectedProvince, 1); }},
        {"click, neighbouring own province: march",
         [](ArmyWorld& w, TMilitaryUnit*) {
             return w.fManager->HandleClickWithSelection(PlainTile(w, 1), 0);
         },
         true,
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             EXPECT_EQ(unit->fTarget, 1);
             EXPECT_EQ(gShown.sounds, 1);
             // Friendly arrows lie below 7 and hostile ones from 7 up; the attack row checks the
             // other side of the same limit.
             EXPECT_LT(w.fWorld.fMap.fTiles[size_t(ArrowTileToward(w))].fMoveArrow, 7) << "a friendly arrow";
         }},
        {"click, distant own province: by transport",
         [](ArmyWorld& w, TMilitaryUnit*) {
             return w.fManager->HandleClickWithSelection(PlainTile(w, 6), 0);
         },
         true,
         [](ArmyWorld&, TMilitaryUnit* unit) {
             EXPECT_EQ(unit->fTarget, 6);
             // Each row starts with 100 transport points, so the rest shows that exactly the
             // unit's cost was spent.
             EXPECT_EQ(static_cast<TGreatPower*>(gCountries[kA])->fMilitaryTransport,
                       100 - unit->GetArmsCost());
         }},
        {"click, neighbour at war: attack",
         [](ArmyWorld& w, TMilitaryUnit*) {
             return w.fManager->HandleClickWithSelection(PlainTile(w, 2), 0);
         },
         true,
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             EXPECT_EQ(unit->fTarget, 2);
             EXPECT_GE(w.fWorld.fMap.fTiles[size_t(ArrowTileToward(w))].fMoveArrow, 7) << "a hostile arrow";
         }},
        {"click, an arrow kept by the report's OK",
         [](ArmyWorld& w, TMilitaryUnit*) {
             w.fManager->MoveSelectionTo(1);
             // Installed again so that the report answers true this time; the counts start from
             // zero too, so the one report belongs to the click.
             InstallRecordingScreens(true);
             return w.fManager->HandleClickWithSelection(ArrowTileToward(w), 0);
         },
         false,
         [](ArmyWorld&, TMilitaryUnit* unit) {
             EXPECT_EQ(gShown.armyReports, 1);
             EXPECT_EQ(unit->fTarget, 1);
         }},
        {"click, its own capital: the garrison",
         [](ArmyWorld& w, TMilitaryUnit*) { return w.fManager->HandleClickWithSelection(CapitalTile(0), 0); },
         false, [](ArmyWorld&, TMilitaryUnit*) { EXPECT_EQ(gShown.garrison, 0); }},
        {"click, foreign capital with a selection: the estimate",
         [](ArmyWorld& w, TMilitaryUnit*) { return w.fManager->HandleClickWithSelection(CapitalTile(2), 0); },
         false, [](ArmyWorld&, TMilitaryUnit*) { EXPECT_EQ(gShown.intelligence, 2); }},
        {"click, not possible: nothing",
         [](ArmyWorld& w, TMilitaryUnit*) {
             return w.fManager->HandleClickWithSelection(PlainTile(w, 4), 0);
         },
         false, [](ArmyWorld&, TMilitaryUnit* unit) { EXPECT_EQ(unit->fOrder, kOrderIdle); }},
        {"toolbar 'dfnd', 'latr', 'done'",
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             w.fManager->SetProvinceOrders(kOrderGarrison);
             EXPECT_EQ(unit->fOrder, kOrderGarrison);
             // Back to idle between the orders, because SetProvinceOrders reaches idle units and
             // would pass over one already on garrison.
             unit->SetOrder(kOrderIdle, -1);
             w.fManager->SetProvinceOrders(kOrderLater);
             EXPECT_EQ(unit->fOrder, kOrderLater);
             unit->SetOrder(kOrderIdle, -1);
             w.fManager->SetProvinceOrders(kOrderDone);
             return unit->fOrder == kOrderDone;
         },
         true, [](ArmyWorld&, TMilitaryUnit*) {}},
        {"selection order by transport (kind 7)",
         [](ArmyWorld& w, TMilitaryUnit*) {
             // The second argument picks the way to go: 7 goes by transport to the distant
             // province, where the earlier test uses 1 to march next door.
             w.fManager->IssueSelectionOrder(6, 7);
             return true;
         },
         true, [](ArmyWorld&, TMilitaryUnit* unit) { EXPECT_EQ(unit->fTarget, 6); }},
        {"standing orders cleared: garrisons idle, marches kept, the next unit",
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             unit->SetOrder(kOrderGarrison, -1);
             // A second unit on the march, to show that clearing standing orders does not stop a
             // move under way.
             TMilitaryUnit* marching = w.Order(w.Place(kA, kCavalry, 1), 2);
             ClearStandingOrders(kA);
             EXPECT_EQ(marching->fOrder, kOrderMove);
             return unit->fOrder == kOrderIdle;
         },
         true, [](ArmyWorld&, TMilitaryUnit*) { EXPECT_EQ(gShown.nextUnit, 1); }},
        {"an invasion the fleet cannot carry is called off",
         [](ArmyWorld& w, TMilitaryUnit* unit) {
             // Province 4 does not border 0 and the row provides no fleet, so the order cannot be
             // carried out and the unit goes back to idle.
             unit->SetOrder(kOrderMove, 4);
             CancelUnsupportedInvasion(kA, 4);
             return unit->fOrder == kOrderIdle;
         },
         true, [](ArmyWorld&, TMilitaryUnit*) {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArmyWorld w;
        w.fWorld.fSim.SetCurrentPower(kA);
        w.War(kA, kB);
        static_cast<TGreatPower*>(gCountries[kA])->fMilitaryTransport = 100;
        InstallRecordingScreens(false);
        TMilitaryUnit* unit = w.Place(kA, kInfantry, 0);
        w.Place(kA, kInfantry, 1);
        w.fManager->fSelectedProvince = 0;
        // The order runs in the row's own world with 0 selected, and the check then looks at that
        // same world and at what the hooks recorded.
        EXPECT_EQ(c.order(w, unit), c.result) << c.what;
        c.check(w, unit);
    }
    gArmyScreenHooks = {};
}

} // namespace

// What the information bar says of a click: the code the map's dispatch acts on, whether it is refused, and
// which text with which names and numbers. The texts are stand-ins that show their item and arguments.
struct WordsCase {
    const char* what;
    int selected; // -1 none
    std::function<int(ArmyWorld&)> setUp;
    int code;
    // Separate from the code, since a click can be classed as an order and still be refused: a
    // transport without enough points keeps code 4.
    bool refused;
    int item; // -1: no words
    std::vector<std::string> args; // "pN" stands for province N's name, "cN" for country N's
};

TEST(ArmyClicks, EveryClickSaysWhatItDoesOrWhyItIsRefused)
{
    auto garrisonOnly = [](ArmyWorld& w) {
        for (TMilitaryUnit* u : w.fWorld.fMap.ListProvinceUnits(0)) u->SetOrder(kOrderGarrison, -1);
    };
    const WordsCase cases[] = {
        {"nothing selected: an own capital", -1, [](ArmyWorld&) { return CapitalTile(0); }, 2, false,
         kArmyTextSelect, {"p0"}},
        {"nothing selected: a foreign capital", -1, [](ArmyWorld&) { return CapitalTile(2); }, 8, false,
         kArmyTextIntelligence, {"p2"}},
        {"nothing selected: a plain tile", -1, [](ArmyWorld& w) { return PlainTile(w, 0); }, 0, false, -1, {}},
        {"selected: a neighbour's capital selects it, and says how to march there", 0,
         [](ArmyWorld&) { return CapitalTile(1); }, 2, false, kArmyTextSelectNotMarch, {"p1"}},
        {"selected: a distant own capital only selects", 0, [](ArmyWorld&) { return CapitalTile(6); }, 2, false,
         kArmyTextSelect, {"p6"}},
        {"selected: a neighbouring own province", 0, [](ArmyWorld& w) { return PlainTile(w, 1); }, 3, false,
         kArmyTextMarch, {"p0", "p1"}},
        {"selected: a distant own province within the transport", 0,
         [](ArmyWorld& w) {
             // An infantry unit costs 1, so 10 points are enough. This text takes the cost first
             // and then the points at hand; the refusal in the next row takes them the other way
             // round, "0" at hand and "1" needed.
             gGreatPowers[kA]->fMilitaryTransport = 10;
             return PlainTile(w, 6);
         },
         4, false, kArmyTextTransport, {"p0", "p6", "1", "10"}},
        {"selected: a distant own province beyond the transport", 0,
         [](ArmyWorld& w) {
             gGreatPowers[kA]->fMilitaryTransport = 0;
             return PlainTile(w, 6);
         },
         4, true, kArmyRefusedTransport, {"p0", "p6", "0", "1"}},
        {"selected: a neighbour at war", 0,
         [](ArmyWorld& w) {
             w.War(kA, kB);
             return PlainTile(w, 2);
         },
         5, false, kArmyTextAttack, {"p0", "p2"}},
        {"selected: a neighbour at war since this turn: the army would turn back", 0,
         [](ArmyWorld& w) {
             // The third argument makes the war one of this turn. The click is still an attack and
             // is not refused, but its words change and name the country.
             w.War(kA, kB, true);
             return PlainTile(w, 2);
         },
         5, false, kArmyTextAttackTurnsBack, {"p0", "p2", "c1"}},
        {"selected: a foreign capital at war: the estimate, and how to attack", 0,
         [](ArmyWorld& w) {
             w.War(kA, kB);
             return CapitalTile(2);
         },
         8, false, kArmyTextIntelligenceNotAttack, {"p2"}},
        {"selected: an arrow", 0,
         [](ArmyWorld& w) {
             // The arrow on a tile of province 1 points east, at the tile of province 0 beside it.
             const int tile = PlainTile(w, 1);
             // The neighbour is made part of province 0 so that the arrow has a known target: the
             // text names the province it points at, not the one it is drawn on.
             w.fWorld.fMap.fTiles[size_t(GetNeighborTile(tile, 1))].fProvince = 0;
             w.fWorld.fMap.fTiles[size_t(tile)].fMoveArrow = 2;
             return tile;
         },
         6, false, kArmyTextArrow, {"p0"}},
        {"selected: elsewhere in itself", 0, [](ArmyWorld& w) { return PlainTile(w, 0); }, 0, false,
         kArmyTextSelectedProvince, {"p0"}},
        {"refused: the sea", 0,
         [](ArmyWorld& w) {
             w.fWorld.fMap.fTiles[50].fProvince = -1;
             return 50;
         },
         1, true, kArmyRefusedSea, {"p0"}},
        {"refused: a neighbour at peace", 0, [](ArmyWorld& w) { return PlainTile(w, 2); }, 1, true,
         kArmyRefusedNotAtWar, {"p0", "p2", "c1"}},
        {"refused: an enemy that does not border, without an invasion fleet", 0,
         [](ArmyWorld& w) {
             w.War(kA, kC);
             return PlainTile(w, 4);
         },
         1, true, kArmyRefusedNotNeighbour, {"p0", "p4"}},
        {"refused: no mobile unit, toward an enemy", 0,
         [&](ArmyWorld& w) {
             // With the war on, peace cannot be the reason for the refusal, which leaves the
             // missing mobile unit.
             w.War(kA, kB);
             garrisonOnly(w);
             return PlainTile(w, 2);
         },
         1, true, kArmyRefusedNoMobileUnit, {"p0", "p2"}},
        {"refused: no mobile unit, toward an own province", 0,
         [&](ArmyWorld& w) {
             garrisonOnly(w);
             return PlainTile(w, 1);
         },
         1, true, kArmyRefusedNoMobileUnit, {"p0", "p1"}},
    };
    // Each text shows its own number and its four arguments, so a wrong item and swapped arguments
    // both show up in the comparison. Item 3 with p0 and p1 reads "item3:", the two names with a
    // bar between them, and two more bars.
    std::vector<std::string> texts(20);
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = "item" + std::to_string(i) + ":[1]|[2]|[3]|[4]";
    // Across the sea: our fleet off the enemy's coast carries `capacity`; another army of ours is already
    // bound there by sea and takes its share first.
    static int capacity = 0;
    const int cost = GetKindArmsCost(kInfantry);
    // Makes a set-up for a given fleet size. The capacity lives in a static variable, which the
    // hook reads when it is called, so each row's set-up decides what its own click finds.
    auto bySea = [](int carries) {
        return [carries](ArmyWorld& w) {
            w.War(kA, kC);
            capacity = carries;
            gInvasionCarriedOut = [](int, int) { return true; };
            gGetInvasionCapacity = [](int, int) { return capacity; };
            // This army is already bound for province 4 and uses up one cost of the fleet. A
            // capacity of 2 * cost just leaves room for the selected army; one less leaves cost -
            // 1, and the click is refused.
            w.Place(kA, kInfantry, 6)->SetOrder(kOrderMove, 4);
            return PlainTile(w, 4);
        };
    };
    const WordsCase seaCases[] = {
        {"selected: an enemy across the sea, the fleet carries both armies", 0, bySea(2 * cost), 5, false,
         kArmyTextInvade, {"p0", "p4"}},
        {"refused: an enemy across the sea, the fleet full with the army already bound", 0, bySea(2 * cost - 1), 5,
         true, kArmyRefusedInvasionFleet, {"p0", "p4", std::to_string(cost - 1), std::to_string(cost)}},
    };
    std::vector<WordsCase> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(seaCases), std::end(seaCases));
    for (const WordsCase& c : all) {
        ArmyWorld w;
        w.fWorld.fSim.fStringLists[kArmyClickTexts] = texts;
        w.fWorld.fSim.SetCurrentPower(kA);
        w.Place(kA, kInfantry, 0);
        const int tile = c.setUp(w);
        w.fManager->fSelectedProvince = int16_t(c.selected);
        const ArmyClickInfo info = w.fManager->DescribeClick(tile, 0);
        EXPECT_EQ(info.fCode, c.code) << c.what;
        EXPECT_EQ(info.fRefused, c.refused) << c.what;
        std::string expected;
        if (c.item >= 0) {
            std::vector<std::string> args;
            // The table cannot hold the names, as they exist only once the row's world does. "p0"
            // becomes the name of province 0 and "c1" that of country 1; "10" also has two letters
            // but starts with neither, so it stays a number.
            for (const std::string& a : c.args) {
                std::string n;
                if (a.size() == 2 && a[0] == 'p') gMapMgr->GetProvinceName(a[1] - '0', n);
                else if (a.size() == 2 && a[0] == 'c') TCountry::GetDisplayName(gCountries[a[1] - '0'], n);
                else n = a;
                args.push_back(n);
            }
            // Always four, so arguments a row does not give are compared as empty text between the
            // bars.
            args.resize(4);
            expected = "item" + std::to_string(c.item) + ":" + args[0] + "|" + args[1] + "|" + args[2] + "|" + args[3];
        }
        EXPECT_EQ(info.fText, expected) << c.what;
        // Without this the fleet of one row would still be there for the next world, and for later
        // tests.
        gInvasionCarriedOut = nullptr;
        gGetInvasionCapacity = nullptr;
    }
}

TEST(ArmyClicks, ARefusedClickSaysWhyAndAnOrderSaysWhatWasOrdered)
{
    ArmyWorld w;
    // Each item starts as the same refusal, so the first click shows it whichever reason applies;
    // just the march has words of its own, which tells an order from a refusal.
    std::vector<std::string> texts(21, "refused [2]");
    texts[kArmyOrderedMarch] = "[1] marches into [2]";
    w.fWorld.fSim.fStringLists[kArmyClickTexts] = texts;
    w.fWorld.fSim.SetCurrentPower(kA);
    TMilitaryUnit* a = w.Place(kA, kInfantry, 0);
    w.fManager->fSelectedProvince = 0;
    static std::string shown;
    gArmyScreenHooks.fShowInfo = [](const std::string& text) { shown = text; };
    // The neighbour at peace: refused, and said so.
    EXPECT_FALSE(w.fManager->HandleClickWithSelection(PlainTile(w, 2), 0));
    std::string province;
    gMapMgr->GetProvinceName(2, province);
    EXPECT_EQ(shown, "refused " + province);
    // The refused click gave no order. The selection has to survive it as well, since the next
    // click marches from province 0 without selecting it again.
    EXPECT_EQ(a->fOrder, kOrderIdle);
    // An order that is given says what was ordered.
    EXPECT_TRUE(w.fManager->HandleClickWithSelection(PlainTile(w, 1), 0));
    std::string from, to;
    gMapMgr->GetProvinceName(0, from);
    gMapMgr->GetProvinceName(1, to);
    EXPECT_EQ(shown, from + " marches into " + to);
    gArmyScreenHooks = {};
}
