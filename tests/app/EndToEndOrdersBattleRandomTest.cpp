// A person's battles in a random world at Normal started from the start menu, commanded on the battle
// screen by clicks: the war declared on the minor nation beside the person's power, an army of two kinds
// (two Regulars and a Field Artillery besides what the province holds) marched in by clicks on the map, the
// battle's start picture answered with Cancel. Every unit of the stack is offered and placed by a click on
// the side's zone, the toolbar's done button offers the next unit to place, the information bar says what a
// click on a hex does (place, move, fire, out of range), the units move and fire by clicks, and the side
// retreats. The next turn the army marches again, and the toolbar's computer button fights that battle to
// its end at once, without another click. The same script runs on several seed texts.
#include "EndToEndOrders.h"

#include "military/UArmyMgr.h"
#include "military/UTacBattle.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/units/TMilitaryUnit.h"

#include <set>

namespace {

constexpr int kMilitia = 0;
constexpr int kRegulars = 2;
constexpr int kFieldArtillery = 7;

class EndToEndOrdersBattleRandomTest : public EndToEndOrdersTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Units of the owner and kind in the province.
    static int32_t CountOf(int32_t province, int32_t owner, int32_t kind)
    {
        int32_t n = 0;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) n += unit->fOwner == owner && unit->fKind == kind;
        return n;
    }
    // A new unit of the country in the province, named as every new unit is.
    static void Raise(int32_t kind, int32_t province, int32_t owner)
    {
        auto* unit = new TMilitaryUnit;
        unit->Init(kind, province, gCountries[size_t(owner)], 0);
        gCountries[size_t(owner)]->NameNewUnits();
    }
    // The front's army made up to two Regulars and a Field Artillery at least, before the war.
    static void RaiseTheArmy(int16_t power, const Front& front)
    {
        for (int32_t n = CountOf(front.fFrom, power, kRegulars); n < 2; ++n) Raise(kRegulars, front.fFrom, power);
        if (CountOf(front.fFrom, power, kFieldArtillery) == 0) Raise(kFieldArtillery, front.fFrom, power);
    }
    // A province the army attacks holds a defender: one is raised for its owner when it has none.
    static void Defend(int32_t province)
    {
        if (gMapMgr->ListProvinceUnits(province).empty())
            Raise(kMilitia, province, gMapMgr->GetProvinceRuler(province));
    }
    // True while the person's side of a battle waits to place its units.
    static bool PersonDeploys()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        return BattleView() && PersonsSide() && battle->fCurrentUnit && !battle->fFighting &&
               battle->fSides[size_t(battle->fSideToMove & 1)] == PersonsSide() && gModalWindows.empty();
    }
    // The turn ended by the map's next-phase button (pressed again when the advisers' warnings held it), the
    // turn's screens before the combat answered as a person does, the battles commanded on screen: true when
    // the person's side of a battle in the province waits for its deployment. A battle of the person's
    // somewhere else on the way is deployed by clicks and given to the computer.
    bool EndTurnIntoTheBattleAt(int32_t province)
    {
        const int32_t turn = gSimMgr->GetTurn();
        fAnswers.push_back(CommandTheBattle());
        int32_t atMapSince = -1;
        uint32_t closedAt = 0;
        for (int32_t i = 0, presses = 0; i < 4000; ++i) {
            if (i == 0 || (atMapSince >= 0 && i - atMapSince > 30)) {
                if (gSimMgr->GetTurn() != turn) return Fail("the turn ended without the battle");
                if (++presses > 4) return Fail("the turn did not end");
                if (!ClickPane("DONE")) return Fail("the map has no next-phase button");
                atMapSince = -1;
            }
            Run(50);
            if (PersonDeploys()) {
                if (gTacticalBattle->fProvince == province) return true;
                if (!FinishByTheComputer()) return false;
                continue;
            }
            if (!gModalWindows.empty() || TScreenHold::IsHeld()) continue;
            if (AtMap()) {
                if (atMapSince < 0) atMapSince = i;
                continue;
            }
            atMapSince = -1;
            const int32_t screen = gViewMgr->fCurrentScreen;
            if (screen == kScreenTradeRound) {
                AnswerOffer();
                continue;
            }
            if (screen == kScreenMainMap || screen == kScreenBattle || screen == kScreenBattle2) continue;
            // A report on the way: its end button, as a person goes on.
            TView* end = nullptr;
            for (const char* id : {"end ", "okay"}) {
                TView* v = gDisplayMgr->GetMainView()->FindSubView(Four(id));
                if (!end && v && v->IsEnabled() && Shown(v)) end = v;
            }
            if (end && os::NowMs() - closedAt > 2000) {
                closedAt = os::NowMs();
                ClickPoint(Centre(end));
            }
        }
        return Fail("no battle of the person's came to its deployment in the army's target");
    }
    // The person's side deployed by clicks and, at its first turn, handed to the computer by the toolbar's
    // button: true when the battle ended with no other click.
    bool FinishByTheComputer()
    {
        const int32_t placed = DeployByClicks();
        if (placed == 0) return Fail("no unit placed");
        if (!RunUntil([] { return PersonsTurn() || (gTacticalBattle && gTacticalBattle->fOutcome != kTacUndecided); }, 400))
            return Fail("the fighting did not come to the person");
        const int32_t endPictures = fBattleSeen.fEndPictures;
        if (PersonsTurn() && !ClickPane("auto")) return Fail("no computer button on the toolbar");
        return RunUntil([&] { return fBattleSeen.fEndPictures > endPictures; }, 1600) || Fail("the battle did not end");
    }
    // The information bar's text over the hex (the pointer moved there).
    std::string BarOver(int32_t hex)
    {
        if (!PointAtHex(hex)) return "(not in view)";
        return InfoBarText();
    }
    static std::string Name(const TTacticalUnit* unit) { return TacUnitName(unit); }
    static std::string HelpText(int32_t item, const TTacticalUnit* current, const TTacticalUnit* there)
    {
        return ListText(kTacBattleStrings, item, {Name(current), Name(there)});
    }
};

TEST_P(EndToEndOrdersBattleRandomTest, AStackOfTwoKindsIsDeployedWholeAndFoughtByClicksAndTheNextBattleEndsByTheComputer)
{
    const std::string seed = GetParam();
    const int16_t power = StartAtNormal(seed);
    ASSERT_GE(power, 0);
    ASSERT_TRUE(FightBattlesOnScreen());
    const Front front = ChooseFront(power);
    ASSERT_GE(front.fEnemy, 0) << "the power borders a minor nation";
    RaiseTheArmy(power, front);
    ASSERT_TRUE(ProposeOnDiplomacyMap(power, "scr4", front.fEnemy));
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gDiplomacyMgr->AreAtWar(power, front.fEnemy));
    ASSERT_EQ(gMapMgr->GetProvinceRuler(front.fTo), front.fEnemy);
    Defend(front.fTo);

    // The whole army of the province marches by two clicks on the map.
    ASSERT_TRUE(MarchArmy(front.fFrom, front.fTo));
    const int32_t ordered = OrderedTo(front.fFrom, front.fTo);
    ASSERT_GE(ordered, 3);
    std::set<int32_t> kinds;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(front.fFrom))
        if (unit->fTarget == front.fTo) kinds.insert(unit->fKind);
    EXPECT_GE(kinds.size(), 2u) << "a stack of two kinds";

    // ---- The first battle: deployed whole by clicks ----
    ASSERT_TRUE(EndTurnIntoTheBattleAt(front.fTo));
    TTacticalBattle* battle = gTacticalBattle;
    TTacticalPlayer* person = PersonsSide();
    ASSERT_EQ(person, battle->fSides[0]) << "the person attacks";
    EXPECT_EQ(int32_t(person->fUnits.size()), ordered) << "every unit of the stack is offered";
    Keep((seed + "-deploy").c_str());

    // The toolbar's done button offers the next unit to place; the bar over the zone names the unit a click
    // places there, and outside the zone says where it goes.
    TTacticalUnit* offered = battle->fCurrentUnit;
    ASSERT_NE(offered, nullptr);
    TView* shown = Main()->FindSubView(MakeFourCC("curr"));
    ASSERT_NE(shown, nullptr);
    const std::vector<uint8_t> first = FramePixelsOf(shown);
    ASSERT_TRUE(ClickPane("done"));
    EXPECT_NE(battle->fCurrentUnit, offered) << "done offers the next unit";
    ASSERT_NE(battle->fCurrentUnit, nullptr);
    EXPECT_EQ(battle->fCurrentUnit->fHex, kTacNotDeployed);
    // Pressed until a unit of the other kind is offered: the toolbar shows its picture in place of the first.
    for (int32_t press = 0; press < ordered && battle->fCurrentUnit->fKind == offered->fKind; ++press)
        ASSERT_TRUE(ClickPane("done"));
    ASSERT_NE(battle->fCurrentUnit->fKind, offered->fKind);
    EXPECT_NE(FramePixelsOf(shown), first) << "the toolbar shows the unit offered";
    const std::vector<int32_t> zone = HexesWhere(kTacClickDeploy);
    ASSERT_FALSE(zone.empty());
    EXPECT_EQ(BarOver(zone.front()), HelpText(kTacHelpPlace, battle->fCurrentUnit, nullptr));
    const std::vector<int32_t> outside = HexesWhere(kTacClickNoDeploy);
    ASSERT_FALSE(outside.empty());
    EXPECT_EQ(BarOver(outside.front()), HelpText(kTacHelpNotHere, battle->fCurrentUnit, nullptr));

    // A click places the unit; the bar over its hex says at once, before the pointer moves, that a click
    // there takes it up again.
    TTacticalUnit* placing = battle->fCurrentUnit;
    ASSERT_TRUE(ClickHex(zone.front()));
    ASSERT_EQ(placing->fHex, zone.front());
    EXPECT_EQ(InfoBarText(), HelpText(kTacHelpPickUp, battle->fCurrentUnit, placing));
    EXPECT_EQ(DeployByClicks() + 1, ordered) << "each unit placed by a click";
    ASSERT_TRUE(RunUntil([] { return gTacticalBattle && gTacticalBattle->fFighting; }));
    for (const TTacticalUnit* unit : person->fUnits) EXPECT_TRUE(battle->IsHex(unit->fHex)) << "every unit on the field";
    EXPECT_TRUE(person->fReserve.empty()) << "no unit held back";
    int32_t enemies = 0;
    for (const TTacticalUnit* unit : battle->fSides[1]->fUnits) enemies += battle->IsHex(unit->fHex);
    EXPECT_GT(enemies, 0) << "the enemy stands on the field";
    Keep((seed + "-deployed").c_str());

    // ---- Fought by clicks: a move and a shot, the bar telling what each click does ----
    bool moved = false, fired = false, moveTold = false, fireTold = false;
    for (int32_t i = 0; i < 400 && !(moved && fired) && battle->fOutcome == kTacUndecided; ++i) {
        if (!PersonsTurn()) {
            Run(100);
            continue;
        }
        TTacticalUnit* unit = battle->fCurrentUnit;
        // An enemy in reach beyond the view: the toolbar's next-target button brings it into sight.
        if (battle->HasTarget() && HexesWhere(kTacClickFire).empty() && HexesWhere(kTacClickFireAdjacent).empty())
            ASSERT_TRUE(ClickPane("targ"));
        if (!moveTold) {
            const std::vector<int32_t> moves = HexesWhere(kTacClickMove);
            if (!moves.empty()) {
                EXPECT_EQ(BarOver(moves.back()), HelpText(kTacHelpMove, unit, nullptr)) << "over a move mark";
                moveTold = true;
            }
        }
        // Over every enemy in view the bar says whether a click fires at it, or why not.
        for (const TTacticalUnit* enemy : battle->fSides[1]->fUnits) {
            if (!battle->IsHex(enemy->fHex) || PointOfHex(enemy->fHex).h < 0) continue;
            const int32_t item = battle->GetClickHelpItem(enemy->fHex);
            EXPECT_TRUE(item == kTacHelpFire || item == kTacHelpOutOfRange || item == kTacHelpCannotFire) << item;
            EXPECT_EQ(BarOver(enemy->fHex), HelpText(item, unit, enemy)) << "over an enemy";
            fireTold = fireTold || item == kTacHelpFire;
        }
        const int32_t before = unit->fHex;
        const BattleOrder order = OrderCurrentUnit();
        ASSERT_NE(order.fAction, kTacClickNothing) << "the person's unit had no order to take";
        if (order.fAction == kTacClickMove) {
            EXPECT_NE(unit->fHex, before) << "the unit moved by the click";
            if (!moved) Keep((seed + "-moved").c_str());
            moved = true;
        } else if (order.fAction == kTacClickFire || order.fAction == kTacClickFireAdjacent) {
            EXPECT_TRUE(unit->fMayFire == 0 || unit != battle->fCurrentUnit) << "the unit fired";
            if (!fired) Keep((seed + "-fired").c_str());
            fired = true;
        }
    }
    EXPECT_TRUE(moved) << "a unit moved by a click";
    EXPECT_TRUE(fired) << "a unit fired by a click (outcome " << battle->fOutcome << ", round " << battle->fRound << ")";
    EXPECT_TRUE(moveTold);
    EXPECT_TRUE(fireTold);

    // The side retreats (asked first), led off the field by the computer; the turn goes on to the map.
    if (battle->fOutcome == kTacUndecided) {
        ASSERT_TRUE(RunUntil([] { return PersonsTurn(); }, 400));
        ASSERT_TRUE(ClickPane("retr"));
        EXPECT_TRUE(RunUntil([&] { return gTacticalBattle != battle || person->fRetreat != 0; }, 200));
    }
    ASSERT_TRUE(RunUntil([this] { return fBattleSeen.fEndPictures > 0; }, 1600));
    ASSERT_TRUE(PlayOnToMap());

    // ---- The second battle: handed to the computer, it is fought to its end at once ----
    fBattleSeen = BattleSeen{};
    const bool held = gMapMgr->GetProvinceRuler(front.fTo) == front.fEnemy;
    const int32_t from = held ? front.fFrom : front.fTo;
    int32_t to = front.fTo;
    if (!held) {
        // The province was taken: the army goes on to a province of the enemy beside it.
        to = -1;
        const ProvinceRec* record = gMapMgr->GetProvince(from);
        for (int32_t i = 0; to < 0 && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i)
            if (gMapMgr->GetProvinceRuler(record->fNeighbours[size_t(i)]) == front.fEnemy) to = record->fNeighbours[size_t(i)];
        ASSERT_GE(to, 0) << "the enemy holds no province beside the one taken";
    }
    Defend(to);
    ASSERT_TRUE(MarchArmy(from, to));
    ASSERT_TRUE(EndTurnIntoTheBattleAt(to));
    battle = gTacticalBattle;
    person = PersonsSide();
    ASSERT_GT(DeployByClicks(), 0);
    ASSERT_TRUE(RunUntil([] { return PersonsTurn(); }, 400));
    TView* gear = Main()->FindSubView(MakeFourCC("auto"));
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->fShown && gear->IsEnabled()) << "the computer button is offered while fighting";
    PointAt(Centre(gear));
    EXPECT_EQ(InfoBarText(), ListText(kTacBattleStrings, 35)) << "the button's help";
    TTacticalUnit* waiting = battle->fCurrentUnit;
    ASSERT_TRUE(ClickPane("auto"));
    // The battle may be over (and gone) by now; while it lasts, the computer commands the side, the unit that
    // waited for the person has acted, and the button is still in sight.
    if (gTacticalBattle == battle && battle->fOutcome == kTacUndecided) {
        EXPECT_TRUE(person->fAutomatic);
        EXPECT_NE(battle->fCurrentUnit, waiting) << "the computer fights at once";
        EXPECT_TRUE(gear->fShown) << "the button stays in sight";
        Keep((seed + "-computer").c_str());
    }
    ASSERT_TRUE(RunUntil([this] { return fBattleSeen.fEndPictures > 0; }, 1600)) << "the battle ended with no other click";
    EXPECT_EQ(fBattleSeen.fEndPictures, 1);
    EXPECT_TRUE(PlayOnToMap());
}

// Seed texts taken as they came, not for what their worlds hold.
INSTANTIATE_TEST_SUITE_P(Seeds, EndToEndOrdersBattleRandomTest, ::testing::Values("Harrowgate", "Brumwald", "Corvane"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
