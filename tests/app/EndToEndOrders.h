// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "framework/UTextWidgets.h"
#include "military/UTacPlayer.h"
#include "military/UTacViews.h"

#include <cstdint>
#include <string>

class EndToEndOrdersTest : public EndToEndScript {
protected:
    // A world of the seed text at Normal (level 2), the power beside a minor nation taken, the capital
    // placed by a click, the first turn's map waiting for orders: the power played, or -1.
    int16_t StartAtNormal(const std::string& seed = "Harrowgate")
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(seed, power, 2)) return -1;
        if (PlaceCapital(power) < 0 || !PlayOnToMap()) return -1;
        return power;
    }

    // The text the information bar shows now ("" when there is no bar).
    static std::string InfoBarText() { return gInfoBar ? gInfoBar->GetText() : std::string(); }

    // ---- Armies ----

    // ---- Fleets ----

    // ---- Civilians ----

    // ---- The turn's end ----

    // ---- The battle screen ----

    // The person's land battle: the start picture answered with Cancel (the person commands the battle),
    // the end picture's texts read and closed with OK, every other window as a person answers it. The
    // answer stays first among the script's answers until the end picture was closed.
    struct BattleSeen {
        int32_t fStartPictures = 0;
        int32_t fEndPictures = 0;
        std::string fEndTitle;
        std::string fEndPlace;
    };
    ModalAnswer CommandTheBattle()
    {
        return [this](TWindow* window) {
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            if (dynamic_cast<TTacticalHolaPicture*>(dialog)) {
                ++fBattleSeen.fStartPictures;
                fAnswers.push_front(CommandTheBattle());
                return ClickButtonOf(window, "cncl");
            }
            if (dynamic_cast<TTacticalAdiosPicture*>(dialog)) {
                ++fBattleSeen.fEndPictures;
                if (auto* title = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl"))))
                    fBattleSeen.fEndTitle = title->fText;
                if (auto* place = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("loca"))))
                    fBattleSeen.fEndPlace = place->fText;
                return ClickButtonOf(window, "okay");
            }
            fAnswers.push_front(CommandTheBattle());
            return AnswerAsAPerson(window);
        };
    }
    // The preference for battles fought on screen, switched on by its box on the game menu's preferences.
    bool FightBattlesOnScreen()
    {
        fAnswers.push_back(Press("pref"));
        if (!ClickPane("Flag")) return Fail("the toolbar has no flag");
        if (!RunUntil([] { return Main() && Main()->FindSubView(MakeFourCC("opte")); }))
            return Fail("no preferences screen");
        Run(100);
        if (gSimMgr->fOptions[0] == 0 && !ClickPane("opte")) return Fail("no box for battles on screen");
        if (!ClickPane("okay")) return Fail("no OK on the preferences");
        if (!PlayOnToMap()) return false;
        return gSimMgr->fOptions[0] != 0 || Fail("battles on screen did not stay on");
    }
    static TTacArmyView* BattleView()
    {
        return gViewMgr->fCurrentScreen == kScreenBattle
                   ? dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")))
                   : nullptr;
    }
    // The point at the middle of the hex as the field shows it now (window coordinates), or (-1, -1) when
    // the hex is not wholly in view.
    static Point PointOfHex(int32_t hex)
    {
        TTacArmyView* view = BattleView();
        if (!view) return Point{-1, -1};
        const Rect r = view->GetHexRect(hex);
        if (r.left < 0 || r.top < 0 || r.right > view->fSize.h || r.bottom > view->fSize.v) return Point{-1, -1};
        const Rect g = view->GetGlobalFrame();
        return Point{g.left + (r.left + r.right) / 2, g.top + (r.top + r.bottom) / 2};
    }
    // The pointer moved over the hex (true when it is in view).
    bool PointAtHex(int32_t hex)
    {
        const Point at = PointOfHex(hex);
        if (at.h < 0) return false;
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(60);
        return true;
    }
    bool ClickHex(int32_t hex)
    {
        const Point at = PointOfHex(hex);
        if (at.h < 0) return false;
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(30);
        ClickPoint(at);
        return true;
    }
    // The hexes in view where a click of the person does `action` now.
    static std::vector<int32_t> HexesWhere(int32_t action)
    {
        std::vector<int32_t> hexes;
        const TTacticalBattle* battle = gTacticalBattle;
        for (int32_t hex = 0; battle && hex < battle->fHexCount; ++hex)
            if (PointOfHex(hex).h >= 0 && battle->GetClickAction(hex) == action) hexes.push_back(hex);
        return hexes;
    }
    // The person's side of the battle (null when the person fights none).
    static TTacticalPlayer* PersonsSide()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        for (TTacticalPlayer* side : battle ? battle->fSides : std::array<TTacticalPlayer*, 2>{})
            if (side && side->fPerson && side->IsLocal()) return side;
        return nullptr;
    }
    // True while the battle waits for the person's order to the current unit.
    static bool PersonsTurn()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        const TTacticalPlayer* person = PersonsSide();
        TTacArmyView* view = BattleView();
        return battle && person && view && view->fInputEnabled && battle->fOutcome == kTacUndecided &&
               battle->fFighting && !person->fAutomatic && battle->fCurrentUnit &&
               battle->fSides[size_t(battle->fCurrentUnit->fSide & 1)] == person;
    }
    // Each unit of the person's side deployed by a click on a free hex of its zone; the units placed.
    int32_t DeployByClicks()
    {
        int32_t placed = 0;
        for (int32_t i = 0; i < 40 && gTacticalBattle && !gTacticalBattle->fFighting; ++i) {
            TTacticalUnit* unit = gTacticalBattle->fCurrentUnit;
            const std::vector<int32_t> free = HexesWhere(kTacClickDeploy);
            if (!unit || free.empty()) {
                Run(100);
                continue;
            }
            // Spread over the zone: every third free hex from the top.
            const int32_t hex = free[size_t(placed * 3) % free.size()];
            ClickHex(hex);
            if (unit->fHex == hex) ++placed;
        }
        return placed;
    }
    // One order of the person to the current unit: fire at an enemy in range, else move toward the nearest
    // enemy, else end the unit's turn by a click on the unit itself. The click action given and its hex.
    struct BattleOrder {
        int32_t fAction = kTacClickNothing;
        int32_t fHex = -1;
    };
    BattleOrder OrderCurrentUnit()
    {
        const TTacticalBattle* battle = gTacticalBattle;
        const TTacticalUnit* c = battle->fCurrentUnit;
        for (int32_t action : {int32_t(kTacClickFireAdjacent), int32_t(kTacClickFire)}) {
            const std::vector<int32_t> targets = HexesWhere(action);
            if (!targets.empty() && ClickHex(targets.front())) return {action, targets.front()};
        }
        auto nearestEnemy = [&](int32_t hex) {
            int32_t best = 1000;
            for (const TTacticalUnit* e : battle->fUnits)
                if (e->fSide != c->fSide && e->OnField() && battle->IsHex(e->fHex))
                    best = std::min(best, int32_t(HexDistance(hex, e->fHex)));
            return best;
        };
        int32_t to = -1;
        int32_t closest = nearestEnemy(c->fHex);
        for (int32_t hex : HexesWhere(kTacClickMove))
            if (nearestEnemy(hex) < closest) closest = nearestEnemy(hex), to = hex;
        if (to >= 0 && ClickHex(to)) return {kTacClickMove, to};
        const int32_t own = c->fHex;
        if (ClickHex(own)) return {kTacClickEndTurn, own};
        return {};
    }
    // The cursor the window shows for a click action of the field (the battle's cursor ids count from 995).
    static os::CursorHandle CursorOfAction(int32_t action)
    {
        return gViewMgr->GetCursor(kTacClickCursor[size_t(action)] - 995 + kFirstCursorId);
    }

    BattleSeen fBattleSeen;

    // ---- Diplomacy ----
};
