// The battle screen commanded by clicks at the frame's own coordinates: a battle reached through the
// screens (war on the minor nation beside the person's power, its army marched in with battles fought on
// screen, the turn ended); the cursor and the hover frame over the hex under the pointer; each unit
// deployed by a click on its zone, moved and made to fire by clicks until the battle is won or lost; the
// end picture and the battle report naming the battle alike.
#include "EndToEndOrders.h"

#include "military/UArmyMgr.h"
#include "world/diplomacy/TDiplomacyMgr.h"

#include <map>

namespace {

// A world whose front gives the person's army a battle it can fight to a decision.
constexpr const char* kSeed = "Meadow";
constexpr uint8_t kInkBlack = 255;

// True when the view draws the hover frame's upper corners on the hex (its lower ones may lie under the
// sprites of the row below).
bool FramedAt(TTacArmyView* view, int32_t hex)
{
    view->Compose();
    const Rect r = view->GetHexRect(hex);
    const os::Image& shown = view->fBuffer;
    return shown.Line(r.top)[r.left + 3] == kInkBlack && shown.Line(r.top + 3)[r.left] == kInkBlack &&
           shown.Line(r.top)[r.right - 4] == kInkBlack && shown.Line(r.top + 3)[r.right - 1] == kInkBlack;
}

TEST_F(EndToEndOrdersTest, ABattleReachedThroughTheScreensIsDeployedMovedAndFoughtByClicks)
{
    const int16_t power = StartAtNormal(kSeed);
    ASSERT_GE(power, 0);
    ASSERT_TRUE(FightBattlesOnScreen());
    const Front front = ChooseFront(power);
    ASSERT_GE(front.fEnemy, 0);
    ASSERT_TRUE(ProposeOnDiplomacyMap(power, "scr4", front.fEnemy));
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gDiplomacyMgr->AreAtWar(power, front.fEnemy));
    const Front now = ChooseFront(power);
    ASSERT_TRUE(MarchArmy(now.fFrom, now.fTo));

    // The turn ended: the start picture's Cancel leaves the battle to the person, whose side deploys second.
    fAnswers.push_back(CommandTheBattle());
    ASSERT_TRUE(ClickPane("DONE"));
    ASSERT_TRUE(RunUntil(
        [] {
            const TTacticalBattle* battle = gTacticalBattle;
            return BattleView() && PersonsSide() && battle->fCurrentUnit && !battle->fFighting &&
                   battle->fSides[size_t(battle->fSideToMove & 1)] == PersonsSide();
        },
        1200));
    EXPECT_EQ(fBattleSeen.fStartPictures, 1);
    TTacArmyView* view = BattleView();
    TTacticalBattle* battle = gTacticalBattle;
    EXPECT_EQ(battle->fProvince, now.fTo);
    Keep("battle-deploy");

    // The pointer over a hex of the zone, at its middle and at its corners: that hex is framed, the cursor
    // offers the deployment and a click there places the unit.
    const std::vector<int32_t> zone = HexesWhere(kTacClickDeploy);
    ASSERT_GE(zone.size(), 6u);
    for (const int32_t hex : {zone[1], zone[4]}) {
        ASSERT_TRUE(PointAtHex(hex));
        EXPECT_EQ(view->fHoveredHex, hex);
        EXPECT_TRUE(FramedAt(view, hex)) << "the hover frame stands over the hex under the pointer";
        EXPECT_EQ(os::CurrentWindowCursor(), CursorOfAction(kTacClickDeploy));
    }
    // Outside the zone the cursor says no deployment.
    const std::vector<int32_t> outside = HexesWhere(kTacClickNoDeploy);
    ASSERT_FALSE(outside.empty());
    ASSERT_TRUE(PointAtHex(outside.front()));
    EXPECT_EQ(view->fHoveredHex, outside.front());
    EXPECT_EQ(os::CurrentWindowCursor(), CursorOfAction(kTacClickNoDeploy));

    const size_t units = PersonsSide()->fUnits.size();
    EXPECT_EQ(DeployByClicks(), int32_t(units)) << "every unit placed by a click on the zone";
    ASSERT_TRUE(RunUntil([] { return gTacticalBattle && gTacticalBattle->fFighting; }));
    Keep("battle-deployed");

    // Fighting: the person's units moved, firing and ending their turns by clicks until the battle ends.
    std::map<int32_t, int32_t> orders;
    bool hoverChecked = false;
    for (int32_t i = 0; i < 400 && gTacticalBattle && gTacticalBattle->fOutcome == kTacUndecided; ++i) {
        if (!PersonsTurn()) {
            Run(100);
            continue;
        }
        TTacticalUnit* unit = battle->fCurrentUnit;
        if (!hoverChecked) {
            // Over the current unit: framed, shown as the toolbar's second unit, a click ends its turn.
            hoverChecked = true;
            ASSERT_TRUE(PointAtHex(unit->fHex));
            EXPECT_TRUE(FramedAt(view, unit->fHex));
            EXPECT_EQ(view->fToolbar->fSecondUnit, unit);
            EXPECT_EQ(os::CurrentWindowCursor(), CursorOfAction(kTacClickEndTurn));
            const std::vector<int32_t> moves = HexesWhere(kTacClickMove);
            ASSERT_FALSE(moves.empty());
            ASSERT_TRUE(PointAtHex(moves.back()));
            EXPECT_TRUE(FramedAt(view, moves.back()));
            EXPECT_EQ(view->fToolbar->fSecondUnit, nullptr);
            EXPECT_EQ(os::CurrentWindowCursor(), CursorOfAction(kTacClickMove));
        }
        const int32_t before = unit->fHex;
        const BattleOrder order = OrderCurrentUnit();
        ASSERT_NE(order.fAction, kTacClickNothing) << "the person's unit had no order to take";
        ++orders[order.fAction];
        if (order.fAction == kTacClickMove) {
            EXPECT_NE(unit->fHex, before) << "the unit moved by the click";
            if (orders[order.fAction] == 1) Keep("battle-moved");
        } else if (order.fAction == kTacClickFire || order.fAction == kTacClickFireAdjacent) {
            EXPECT_TRUE(unit->fMayFire == 0 || unit != gTacticalBattle->fCurrentUnit) << "the unit fired";
        }
    }
    EXPECT_GT(orders[kTacClickMove], 0) << "units moved by clicks";
    EXPECT_GT(orders[kTacClickFire] + orders[kTacClickFireAdjacent], 0) << "units fired by clicks";

    // The end picture, then the battle reports: both name the battle after the province and its owner
    // when it was fought.
    ASSERT_TRUE(RunUntil([this] { return fBattleSeen.fEndPictures > 0; }, 400));
    EXPECT_FALSE(fBattleSeen.fEndTitle.empty());
    std::string province;
    gMapMgr->GetProvinceName(now.fTo, province);
    EXPECT_NE(fBattleSeen.fEndPlace.find(province), std::string::npos) << fBattleSeen.fEndPlace;
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenBattleReport; }, 400));
    Run(200);
    Keep("battle-report");
    auto* place = dynamic_cast<TStaticText*>(Find("loca"));
    ASSERT_NE(place, nullptr);
    std::string reported = place->fText;
    while (!reported.empty() && reported.back() == ' ') reported.pop_back();
    EXPECT_EQ(reported, fBattleSeen.fEndPlace) << "the report names the battle as the end picture did";
    EXPECT_TRUE(PlayOnToMap());
}

} // namespace
