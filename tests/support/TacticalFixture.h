// A field for the battle engine made in code: a battle with the land deployment rule, sides that place
// their units in order and play a plain game (fire at the nearest enemy in range, else close in), and
// battle units made from map units that the fixture keeps.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "military/UTacBattle.h"
#include "military/UTacPlayer.h"
#include "military/UTacUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace tactical_test {

// The land deployment rule: an empty hex of the side's zone; the next unit becomes current; when the
// side has placed every unit the other side deploys or fighting begins.
class TFieldBattle : public TTacticalBattle {
public:
    void DeployAt(TTacticalUnit* unit, int hex) override
    {
        if (!IsDeployHex(hex)) return;
        DeployUnit(unit, hex, false);
        TTacticalPlayer* side = fSides[size_t(fSideToMove)];
        SetCurrentUnit(side->NextUndeployedUnit());
        std::fill(fMoveCost.begin(), fMoveCost.end(), int16_t(-1));
        if (side->fDeploymentDone) SwitchDeployingSide();
    }
};

// A side that deploys at the first free hexes of its zone (spread over the rows) and plays a plain game.
class TPlainSide : public TTacticalPlayer {
public:
    bool fPassive = false; // passes every turn
    int fTurns = 0;
    int fFinished = -1; // 1 won, 0 lost, -1 not told

    void FinishBattle(bool won) override { fFinished = won ? 1 : 0; }

    void BeginTurn() override
    {
        TTacticalBattle* b = fBattle;
        while (!fDeploymentDone && b->fSideToMove == (fAttacker ? 0 : 1) && !b->fFighting) {
            int chosen = -1;
            for (int pass = 0; pass < 2 && chosen < 0; ++pass)
                for (int h = 0; h < b->fHexCount && chosen < 0; ++h)
                    if (b->IsDeployHex(h) && (pass == 1 || (b->RowOf(h) % 2) == 1)) chosen = h;
            if (chosen < 0) {
                b->SwitchDeployingSide();
                return;
            }
            b->DeployAt(b->fCurrentUnit, chosen);
        }
    }

    void TakeTurn() override
    {
        ++fTurns;
        TTacticalBattle* b = fBattle;
        TTacticalUnit* u = b->fCurrentUnit;
        for (int step = 0; step < 6 && b->fBusy && b->fCurrentUnit == u && b->fOutcome == kTacUndecided;
             ++step) {
            if (fPassive || !b->IsHex(u->fHex)) break;
            const TTacticalPlayer* enemies = b->fSides[size_t(1 - u->fSide)];
            const int unitClass = u->GetUnitClass();
            TTacticalUnit* target = nullptr;
            if (u->fMayFire && unitClass < kTacEngineerClass) {
                int best = 1000;
                for (TTacticalUnit* e : enemies->fUnits) {
                    if (!b->IsHex(e->fHex) || !b->CanFireAt(u, e->fHex)) continue;
                    const int d = HexDistance(u->fHex, e->fHex);
                    if (d < best) best = d, target = e;
                }
            }
            if (target) {
                b->Attack(u, target->fHex);
                continue;
            }
            auto nearest = [&](int hex) {
                int best = 1000;
                for (const TTacticalUnit* e : enemies->fUnits)
                    if (b->IsHex(e->fHex)) best = std::min(best, HexDistance(hex, e->fHex));
                return best;
            };
            const int now = nearest(u->fHex);
            int chosen = -1, chosenDistance = now;
            for (int h = 0; h < b->fHexCount; ++h) {
                if (b->fMoveCost[size_t(h)] <= 0 || b->fHexes[size_t(h)].fUnit) continue;
                const int d = nearest(h);
                if (d < chosenDistance) chosenDistance = d, chosen = h;
            }
            if (chosen < 0) break;
            b->OrderMove(u, chosen);
        }
        if (b->fBusy && b->fCurrentUnit == u) b->PostNextMove();
    }
};

// Map units kept for the battle units made from them.
class TUnitMaker {
public:
    TArmyTacUnit* Make(int kind, int strength = 500, int experience = 0, int order = 0)
    {
        auto map = std::make_unique<TMilitaryUnit>();
        map->fKind = int16_t(kind);
        map->fStrength = int16_t(strength);
        map->fExperience = int16_t(experience);
        map->fOrder = order;
        auto* unit = new TArmyTacUnit;
        unit->Init(map.get());
        fMapUnits.push_back(std::move(map));
        return unit;
    }

private:
    std::vector<std::unique_ptr<TMilitaryUnit>> fMapUnits;
};

} // namespace tactical_test
