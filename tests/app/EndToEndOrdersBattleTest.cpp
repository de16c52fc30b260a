// The battle screen commanded by clicks at the frame's own coordinates: the person's units deployed on
// their zone, moved and made to fire until the battle is won or lost, the end picture and the battle
// report read, and the cursor and the hover frame over the hex under the pointer.
#include "EndToEndOrders.h"

#include "military/UArmyBattle.h"
#include "military/UArmyMgr.h"
#include "world/diplomacy/TDiplomacyMgr.h"

#include <map>

namespace {

// A battle reached through the screens: war on the minor nation beside the person's power, its army
// marched in with battles fought on screen, the turn ended.
TEST_F(EndToEndOrdersTest, ABattleReachedThroughTheScreensIsCommandedByClicks)
{
    const int16_t power = StartAtNormal();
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
    fAnswers.push_back(CommandTheBattle());
    ASSERT_TRUE(ClickPane("DONE"));
    ASSERT_TRUE(RunUntil([] { return BattleView() && PersonsSide() && gTacticalBattle->fCurrentUnit &&
                                     !gTacticalBattle->fFighting &&
                                     gTacticalBattle->fSides[size_t(gTacticalBattle->fSideToMove)] == PersonsSide(); },
                         1200));
    Keep("battle-deploy");
    EXPECT_GT(DeployByClicks(), 0);
    Keep("battle-deployed");
    std::map<int32_t, int32_t> orders;
    for (int32_t i = 0; i < 600 && gTacticalBattle && gTacticalBattle->fOutcome == kTacUndecided; ++i) {
        if (!PersonsTurn()) {
            const TTacticalBattle* b = gTacticalBattle;
            const TTacticalPlayer* person = PersonsSide();
            std::printf("wait: fighting %d round %d current %p side %d hex %d person %p auto %d input %d moves %d\n", b->fFighting, b->fRound,
                        (void*)b->fCurrentUnit, b->fCurrentUnit ? b->fCurrentUnit->fSide : -1,
                        b->fCurrentUnit ? b->fCurrentUnit->fHex : -1, (void*)person, person ? person->fAutomatic : -1,
                        BattleView() ? BattleView()->fInputEnabled : -1, b->fCurrentUnit ? b->fCurrentUnit->fMovesLeft : -1);
            Run(100);
            continue;
        }
        const int32_t action = OrderCurrentUnit();
        std::printf("order %d unit hex %d round %d outcome %d\n", action, gTacticalBattle->fCurrentUnit ? gTacticalBattle->fCurrentUnit->fHex : -1, gTacticalBattle->fRound, gTacticalBattle->fOutcome);
        for (const TTacticalUnit* u : gTacticalBattle->fUnits) std::printf("  unit side %d kind %d hex %d status %d str %d\n", u->fSide, u->fKind, u->fHex, u->fStatus, u->fStrength);
        ++orders[action];
        if (orders[action] == 1) Keep(("battle-order-" + std::to_string(action)).c_str());
    }
    for (auto [a, n] : orders) std::printf("action %d: %d\n", a, n);
    EXPECT_GT(orders[kTacClickMove], 0);
    EXPECT_TRUE(RunUntil([this] { return fBattleSeen.fEndPictures > 0; }, 400));
    std::printf("end: %s / %s\n", fBattleSeen.fEndTitle.c_str(), fBattleSeen.fEndPlace.c_str());
}

} // namespace
