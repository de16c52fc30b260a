// The second half of the battle engine: routed units, rallies, engineering, the clicks on the field with
// their cursors, the toolbar commands, the end of a battle and the transfer of a unit between the sides.
#include <algorithm>
#include <string>

#include "military/UArmyMgr.h"
#include "military/UTacBattle.h"
#include "military/UTacPlayer.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const std::array<int16_t, kTacClickActionCount> kTacClickCursor = {0,    1026, 1008, 1004, 1005, 1020, 1008,
                                                                   1023, 1053, 1022, 1021, 1027, 1052};

// --- Routed units ---

void TTacticalBattle::FleeTurn(TTacticalUnit* unit)
{
    ComputeEdgeDistance(unit->fSide == 0);
    int best = 999;
    int chosen = -1;
    for (int h = 0; h < fHexCount; ++h) {
        if (fMoveCost[size_t(h)] == -1 || fEdgeDistance[size_t(h)] == -1) continue;
        if (fEdgeDistance[size_t(h)] < best) {
            best = fEdgeDistance[size_t(h)];
            chosen = h;
        } else if (fEdgeDistance[size_t(h)] == best && (RunTimeRand() & 1) == 1) {
            chosen = h;
        }
    }
    const int startHex = unit->fHex;
    if (chosen >= 0 && chosen != unit->fHex) MoveAlongPath(unit, chosen);
    const bool moved = unit->fHex != startHex;
    if (unit->fStatus == kTacRouted && IsHex(unit->fHex)) {
        const float own = unit->GetFirepower();
        int pressure = 0;
        if (const TTacticalPlayer* enemies = fSides[size_t(1 - (unit->fSide & 1))]) {
            for (const TTacticalUnit* enemy : enemies->fUnits) {
                if (enemy->fStatus != kTacGoodOrder || !IsHex(enemy->fHex)) continue;
                if (HexDistance(enemy->fHex, unit->fHex) >= 3) continue;
                pressure = int(float(pressure) + enemy->GetFirepower() * float(enemy->fStrength));
            }
        }
        pressure = std::min(pressure, int(own * 3.0f * float(unit->fStrength)));
        bool escapes = false;
        if (moved) escapes = pressure <= 0 || own * float(unit->fStrength) >= float(RunTimeRand() % pressure);
        if (!escapes) {
            const int hex = unit->fHex;
            if (fView) fView->PlayHexAnimation(hex, kTacAnimTaken, 10);
            unit->TakeFire(unit->fStrength, 0);
            if (fHexes[size_t(hex)].fUnit == unit) fHexes[size_t(hex)].fUnit = nullptr;
            unit->fHex = kTacOffField;
            if (fView) fView->InvalidateHex(hex);
            CheckBattleEnd();
        }
    }
    PostNextMove();
}

// --- Rally ---

namespace {

BattleDeedsRec sDeeds; // since the last TakeBattleDeeds

} // namespace

BattleDeedsRec TakeBattleDeeds()
{
    const BattleDeedsRec taken = sDeeds;
    sDeeds = {};
    return taken;
}

void TTacticalBattle::Rally(TTacticalUnit* rallier, TTacticalUnit* unit)
{
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army || !rallier) {
        PostNextMove();
        return;
    }
    ++sDeeds.fRallies;
    int morale = army->fMorale;
    int status = army->fStatus;
    if (army->fStatus == kTacGoodOrder) {
        morale += (army->fStrength / 10) * (rallier->fExperienceLevel + 3);
    } else if (army->fStatus == kTacRouted) {
        if (RunTimeRand() % 100 < 10 * rallier->fExperienceLevel + 50) {
            status = kTacGoodOrder;
            morale = army->fStrength / 10 + 20;
        }
    }
    ApplyRally(unit, morale, status, false);
    PostNextMove();
}

void TTacticalBattle::ApplyRally(TTacticalUnit* unit, int morale, int status, bool fromNetwork)
{
    (void)fromNetwork;
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army) return;
    army->fStatus = status;
    army->fMorale = std::min(morale, army->fStrength);
    if (fView) {
        fView->InvalidateUnit(unit);
        fView->PlaySound(kTacSoundRally);
    }
}

// --- Engineering ---

void TTacticalBattle::DigInAction(TTacticalUnit* unit, int hex)
{
    const int movesLeft = unit->fMovesLeft;
    ++sDeeds.fEngineerWorks;
    DigIn(unit, hex, false);
    MoveAlongPath(unit, hex);
    unit->fMovesLeft = movesLeft - unit->GetMoveAllowance() / 2;
    ComputeMoveRange(unit);
    if (fView) fView->RefreshMarks();
    if (unit->fMovesLeft == 0) PostNextMove();
}

void TTacticalBattle::DigIn(TTacticalUnit* unit, int towardHex, bool fromNetwork)
{
    (void)fromNetwork;
    if (!unit || !IsHex(unit->fHex)) return;
    const int i = DirectionTo(unit->fHex, towardHex);
    uint8_t& own = fHexes[size_t(unit->fHex)].fTrench;
    own = own == 0 ? kTrenchFresh : uint8_t((own & ~kTrenchFresh) | kTrenchWorks);
    own = uint8_t(own | (1u << i)); // i = 6 (no neighbour) marks the works
    if (!IsHex(towardHex)) return;
    uint8_t& toward = fHexes[size_t(towardHex)].fTrench;
    if (toward != 0) toward = uint8_t((toward & ~kTrenchFresh) | kTrenchWorks);
    toward = uint8_t(toward | (1u << ((i + 3) % 6)));
}

void TTacticalBattle::MineBlast(TTacticalUnit* unit, int hex)
{
    ++sDeeds.fEngineerWorks;
    const int amount = RunTimeRand() % 400 + 250 * unit->fKind - 5600;
    DamageWall(hex, amount);
    if (fView) {
        fView->PlaySound(kTacSoundWallBlast);
        fView->PlayHexAnimation(hex, kTacAnimWallHit, 6);
    }
    PostNextMove();
}

void TTacticalBattle::ApplyMine(int hex, int amount, bool fromNetwork)
{
    (void)fromNetwork;
    DamageWall(hex, amount);
    if (fView) {
        fView->PlaySound(kTacSoundWallBlast);
        fView->PlayHexAnimation(hex, kTacAnimWallHit, 6);
    }
}

void TTacticalBattle::DamageWall(int hex, int amount)
{
    if (!IsHex(hex)) return;
    const int segment = hex / (2 * fRowLength);
    if (segment >= kTacWallSegments) return;
    int32_t& strength = fWallStrength[size_t(segment)];
    strength -= amount;
    if (strength > 0) return;
    strength = 0;
    if (!fView) return;
    const int wall = WallColumn();
    const int top = 2 * segment * fRowLength;
    fView->InvalidateHex(top + wall);
    fView->InvalidateHex(top + wall + 1);
    if (top + fRowLength + wall < fHexCount) fView->InvalidateHex(top + fRowLength + wall);
}

void TTacticalBattle::StartMine(TTacticalUnit* unit, int wallHex)
{
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army || !IsHex(unit->fHex)) return;
    fHexes[size_t(unit->fHex)].fMinePath = 2;
    army->fMineTarget = wallHex;
    if (fView) fView->InvalidateHex(unit->fHex);
    if (unit->fMovesLeft > 0)
        unit->fMovesLeft = 0;
    else
        PostNextMove();
}

void TTacticalBattle::ContinueMine(TTacticalUnit* unit)
{
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army || !IsHex(unit->fHex)) return;
    const int target = army->fMineTarget;
    if (!IsHex(target) || fHexes[size_t(target)].fFort <= 1) {
        army->fMineTarget = -1;
        return;
    }
    int h = unit->fHex;
    while (h != target && h - fRowLength >= 0 && fHexes[size_t(h)].fMinePath != -1) h -= fRowLength;
    if (h == target) {
        if (fView) fView->PlayHexAnimation(target, kTacAnimHeavyBlast, 6);
        fHexes[size_t(target)].fFort = 0;
        if (fView) fView->InvalidateHex(target);
        army->fMineTarget = -1;
    } else if (fHexes[size_t(h)].fMinePath == -1) {
        fHexes[size_t(h)].fMinePath = (RowOf(h) & 1) == 0 ? 1 : 0;
        if (fView) fView->InvalidateHex(h);
    }
    if (unit->fMovesLeft > 0)
        unit->fMovesLeft = 0;
    else
        PostNextMove();
}

void TTacticalBattle::ClearMinePath(int hex)
{
    for (int h = hex; IsHex(h) && fHexes[size_t(h)].fMinePath != -1; h -= fRowLength) {
        fHexes[size_t(h)].fMinePath = -1;
        if (fView) fView->InvalidateHex(h);
        if (RowOf(h) == 0) break;
    }
}

// --- Clicks and cursors ---

int TTacticalBattle::GetClickAction(int hex) const
{
    const TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (!side || !side->IsLocal()) return kTacClickNotLocal;
    // The turn has been handed on (its next move is posted) or the battle is over: nothing is the
    // person's to do until the next unit's turn.
    if (fFighting && (fMovePosted || fOutcome != kTacUndecided)) return kTacClickNotLocal;
    // A routed unit runs for its edge on its own: the person gives it no order, and the bar offers none.
    if (fFighting && fCurrentUnit && fCurrentUnit->fStatus == kTacRouted) return kTacClickNotLocal;
    if (!IsHex(hex)) return kTacClickNothing;
    const BattleHexRec& rec = fHexes[size_t(hex)];
    if (!fFighting) {
        if (rec.fUnit && rec.fUnit->fSide == fSideToMove) return kTacClickPickUp;
        if (IsDeployHex(hex)) return kTacClickDeploy;
        return kTacClickNoDeploy;
    }
    const TTacticalUnit* c = fCurrentUnit;
    if (!c || !IsHex(c->fHex)) return kTacClickNothing;
    const int unitClass = c->GetUnitClass();
    const bool neighbour = IsNeighbour(c->fHex, hex);
    if (unitClass == kTacEngineerClass && neighbour) {
        if (IsStandingWall(hex)) return kTacClickBlastWall;
        const uint8_t own = fHexes[size_t(c->fHex)].fTrench;
        if (2 * c->fMovesLeft >= c->GetMoveAllowance() && !(rec.fTrench & kTrenchWorks) &&
            !(own & kTrenchWorks) && !(rec.fTrench & kTrenchFresh) && !rec.fUnit &&
            rec.fTerrain != kTacImpassable)
            return kTacClickDig;
    }
    if (unitClass == kTacCommanderClass && neighbour && rec.fUnit && rec.fUnit->fSide == c->fSide)
        return kTacClickRally;
    const bool emptyAndReachable = fMoveCost[size_t(hex)] > 0 && !rec.fUnit;
    if (IsStandingWall(hex)) {
        if (TacLineOfFireFlag(c) == 0 && c->fMayFire && CanHit(c, hex)) return kTacClickFire;
        if (emptyAndReachable) return kTacClickMove;
        return kTacClickNothing;
    }
    if (emptyAndReachable) return kTacClickMove;
    if (rec.fUnit && rec.fUnit->fSide != c->fSide) {
        if (unitClass != kTacEngineerClass && c->fMayFire && CanHit(c, hex))
            return neighbour ? kTacClickFireAdjacent : kTacClickFire;
        return kTacClickNothing;
    }
    if (c->fHex == hex) return kTacClickEndTurn;
    return kTacClickNothing;
}

int TTacticalBattle::GetCursorForHex(int hex) const
{
    const TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (side && side->fAutomatic) return kTacCursorAutomatic;
    const int action = GetClickAction(hex);
    if (action != kTacClickNothing) return kTacClickCursor[size_t(action)];
    const TTacticalUnit* c = fCurrentUnit;
    if (!c || !IsHex(hex)) return 0;
    const TTacticalUnit* there = fHexes[size_t(hex)].fUnit;
    const bool wallCase = IsStandingWall(hex) && TacLineOfFireFlag(c) == 0 && c->fSide == 0;
    if ((there && there->fSide != c->fSide) || wallCase)
        return CanHit(c, hex) ? kTacCursorTarget : kTacCursorOutOfRange;
    return 0;
}

int TTacticalBattle::GetClickHelpItem(int hex) const
{
    const TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (side && side->fAutomatic && side->fPerson && side->IsLocal()) return kTacHelpComputer;
    const TTacticalUnit* there = IsHex(hex) ? fHexes[size_t(hex)].fUnit : nullptr;
    switch (GetClickAction(hex)) {
    case kTacClickNoDeploy:
        return fCurrentUnit ? kTacHelpNotHere : kTacHelpNone;
    case kTacClickDeploy:
        return kTacHelpPlace;
    case kTacClickPickUp:
        return kTacHelpPickUp;
    case kTacClickMove:
        return kTacHelpMove;
    case kTacClickFire:
    case kTacClickFireAdjacent:
        return there ? kTacHelpFire : kTacHelpFireAtWall;
    case kTacClickEndTurn:
        return kTacHelpEndTurn;
    case kTacClickDig:
        return kTacHelpDig;
    case kTacClickRally:
        return kTacHelpRally;
    case kTacClickBlastWall:
        return kTacHelpBlast;
    case kTacClickNothing:
        // Over an enemy: out of the current unit's reach, or in reach of a unit that cannot fire now; over
        // any other hex a click leaves alone, that the current unit does not go there.
        if (!fCurrentUnit || IsStandingWall(hex)) return kTacHelpNone;
        if (!there || there->fSide == fCurrentUnit->fSide) return kTacHelpOutOfReach;
        return GetCursorForHex(hex) == kTacCursorOutOfRange ? kTacHelpOutOfRange : kTacHelpCannotFire;
    default:
        return kTacHelpNone;
    }
}

void TTacticalBattle::HandleFieldClick(int hex)
{
    fLastAction = GetClickAction(hex);
    TTacticalUnit* c = fCurrentUnit;
    switch (fLastAction) {
    case kTacClickDeploy:
        if (c) DeployAt(c, hex);
        break;
    case kTacClickMove:
        OrderMove(c, hex);
        break;
    case kTacClickFire:
    case kTacClickFireAdjacent:
        Attack(c, hex);
        break;
    case kTacClickEndTurn:
        PostNextMove();
        break;
    case kTacClickDig:
        DigInAction(c, hex);
        break;
    case kTacClickRally:
        Rally(c, fHexes[size_t(hex)].fUnit);
        break;
    case kTacClickBlastWall:
        MineBlast(c, hex);
        break;
    case kTacClickPickUp:
        TakeUnitOffField(hex);
        break;
    default:
        break;
    }
}

void TTacticalBattle::HandleToolbarCommand(FourCC command)
{
    // The gear hands the person's side to the computer at any time of the fight: in the side's own move the
    // computer plays it at once; while the other side moves, or once the move is handed on, from the side's
    // next move (the click is kept in the side's command, and no second chain of moves starts).
    if (command == MakeFourCC("auto") && fFighting && fOutcome == kTacUndecided) {
        TTacticalPlayer* person = fSides[size_t(PersonSide() & 1)];
        if (person && person->fPerson && person->IsLocal()) person->PlayAutomatically();
        return;
    }
    TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (!side || !side->fPerson || !side->IsLocal()) return;
    // A turn already handed on, or the end, takes no second command: two would start two chains of moves.
    if (fFighting && (fMovePosted || fOutcome != kTacUndecided)) return;
    if (command == MakeFourCC("auto")) {
        side->PlayAutomatically();
    } else if (command == MakeFourCC("done")) {
        if (fFighting) {
            PostNextMove();
        } else {
            fCurrentUnit = side->NextUndeployedUnit();
            if (fView) fView->SetToolbarUnit(fCurrentUnit);
        }
    } else if (command == MakeFourCC("retr")) {
        if (!fFighting) {
            // The side's deployment ends; units the person left unplaced take the places the computer's
            // deployment gives them (which then hands over to the other side), so none stays off the field.
            const bool unplaced = std::any_of(side->fUnits.begin(), side->fUnits.end(),
                                              [](const TTacticalUnit* u) { return u->fHex == kTacNotDeployed; });
            if (unplaced)
                side->PlayAutomatically();
            if (!fFighting && fSides[size_t(fSideToMove & 1)] == side) SwitchDeployingSide();
        } else if (!fView || fView->ConfirmRetreat()) {
            side->fRetreat = 1;
            side->PlayAutomatically();
        }
    } else if (command == MakeFourCC("skip")) {
        side->Skip();
    } else if (command == MakeFourCC("targ")) {
        CycleTarget();
    }
}

void TTacticalBattle::CycleTarget()
{
    TTacticalUnit* c = fCurrentUnit;
    if (!c || !fView) return;
    const TTacticalPlayer* enemies = fSides[size_t(1 - (c->fSide & 1))];
    if (!enemies) return;
    const std::vector<TTacticalUnit*>& list = enemies->fUnits;
    const int count = int(list.size());
    auto inReach = [&](const TTacticalUnit* e) {
        return e->fStatus == kTacGoodOrder && c->fMayFire && IsHex(e->fHex) && CanHit(c, e->fHex);
    };
    int p = 0;
    for (int i = 0; i < count; ++i)
        if (list[size_t(i)] == c->fRememberedTarget) p = i + 1;
    const bool hadTarget = p != 0;
    if (hadTarget && inReach(list[size_t(p - 1)])) fView->ScrollToHex(list[size_t(p - 1)]->fHex);
    TTacticalUnit* next = nullptr;
    bool remembered = hadTarget;
    if (count > 0) {
        const int s = (p == 0 || p == count) ? 1 : p;
        int position = s;
        do {
            position = position >= count ? 1 : position + 1;
            TTacticalUnit* e = list[size_t(position - 1)];
            if (!inReach(e)) continue;
            if (!remembered) {
                fView->ScrollToHex(e->fHex);
                remembered = true;
                continue;
            }
            next = e;
            break;
        } while (position != s);
    }
    c->fRememberedTarget = next;
    if (!next) fView->PlaySound(kTacSoundNoTarget);
}

// --- The end of a battle ---

bool TTacticalBattle::IsSidePresent(int side) const
{
    for (const TTacticalUnit* unit : fUnits)
        if (unit->fSide == side && unit->OnField()) return true;
    return false;
}

int TTacticalBattle::CountDestroyed(int side) const
{
    int count = 0;
    for (const TTacticalUnit* unit : fUnits)
        if (unit->fSide == side && unit->fStatus == kTacDestroyed) ++count;
    return count;
}

void TTacticalBattle::CheckBattleEnd()
{
    const bool attacker = IsSidePresent(0);
    const bool defender = IsSidePresent(1);
    if (attacker && defender && fRound < kTacRoundLimit) return;
    fOutcome = attacker && fRound < kTacRoundLimit ? kTacAttackerWon : kTacDefenderWon;
    if (fView) {
        fView->Update(); // the field as it ends (a unit gone is drawn gone) under the dialog
        ShowEndDialog();
    }
}

namespace {

// The battle strings' lines naming a side's units that fled the field in rout and those that withdrew from it
// in good order ([1] the country, [2] the names), and the same lines with the units counted ([2] the count).
constexpr int kRoutedOffItem = 91;
constexpr int kWithdrewItem = 98;
constexpr int kRoutedOffCountItem = 54;
constexpr int kWithdrewCountItem = 55;
// Why a land battle ended ([1] a side's country): the day ran out with the defender still in the field; the
// side gone fled in rout, withdrew, was destroyed, or lost its units in more than one of these ways.
constexpr int kEndNightfallItem = 93;
constexpr int kEndFledItem = 94;
constexpr int kEndWithdrewItem = 95;
constexpr int kEndDestroyedItem = 96;
constexpr int kEndGoneItem = 97;

std::string ListText(int index)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, index, text);
    return text;
}

std::string CountryName(int country)
{
    std::string name;
    if (country >= 0 && country < kNumCountries) TCountry::GetDisplayName(gCountries[country], name);
    return name;
}

} // namespace

std::string TacUnitName(const TTacticalUnit* unit)
{
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army || !army->fMapUnit) return {};
    if (!army->fMapUnit->fName.empty()) return army->fMapUnit->fName;
    std::string kind;
    if (gSimMgr) gSimMgr->GetListString(kListUnitKinds, army->fMapUnit->fKind, kind);
    return kind;
}

void TTacticalBattle::ShowEndDialog()
{
    const TTacticalPlayer* attacker = fSides[0];
    const TTacticalPlayer* defender = fSides[1];
    const bool attackerLocal = attacker && attacker->IsLocal();
    const bool defenderLocal = defender && defender->IsLocal();
    TacEndDialog dialog;
    dialog.fWon =
        (fOutcome == kTacAttackerWon && attackerLocal) || (fOutcome == kTacDefenderWon && defenderLocal);
    dialog.fMusicTrack = dialog.fWon ? 9 : 10;
    const int power = gSimMgr ? gSimMgr->GetCurrentPower() : 0;
    dialog.fPicture = (dialog.fWon ? 3821 : 3835) + power;
    if (attackerLocal)
        dialog.fTitle = ListText(dialog.fWon ? 3 : 1);
    else
        dialog.fTitle = ListText(dialog.fWon ? 6 : 4);
    dialog.fLocation = PlaceName();
    // Why it ended first, then a paragraph for each side: its losses and the units that left the field. Every
    // unit of a side is told, lost, fled in rout, withdrawn, or else still on the field. The units that left
    // count as neither present nor lost: they are named (counted, where the names do not fit the picture).
    if (const std::string why = EndReason(); !why.empty()) dialog.fInfo = why + "\n";
    dialog.fInfoCounted = dialog.fInfo;
    for (int side = 0; side < 2; ++side) {
        const TTacticalPlayer* player = fSides[size_t(side)];
        const std::string country = CountryName(player ? player->fCountry : -1);
        const int lost = CountDestroyed(side);
        std::string line;
        FormatText(line, ListText(LossesItem(lost)), {country});
        const size_t at = line.find("%d");
        if (at != std::string::npos) line.replace(at, 2, std::to_string(lost));
        dialog.fInfo += line;
        dialog.fInfoCounted += line;
        struct Left {
            bool fRouted;
            int fNamedItem, fCountedItem;
        };
        for (const Left& left : {Left{true, kRoutedOffItem, kRoutedOffCountItem},
                                 Left{false, kWithdrewItem, kWithdrewCountItem}}) {
            std::string names;
            int count = 0;
            for (const TTacticalUnit* unit : fUnits) {
                if (unit->fSide != side || unit->fStatus != kTacLeftField || (unit->fRoutedOff != 0) != left.fRouted)
                    continue;
                const std::string name = TacUnitName(unit);
                if (name.empty()) continue;
                names += (names.empty() ? "" : ", ") + name;
                ++count;
            }
            if (count == 0) continue;
            std::string named, counted;
            FormatText(named, ListText(left.fNamedItem), {country, names});
            FormatText(counted, ListText(left.fCountedItem), {country, std::to_string(count)});
            dialog.fInfo += " " + named;
            dialog.fInfoCounted += " " + counted;
        }
        if (side == 0) {
            dialog.fInfo += "\n";
            dialog.fInfoCounted += "\n";
        }
    }
    // What runs while the dialog is posed may take the screen down: the view forgets the battle when it is
    // freed, so fView says whether it still stands.
    fEndDialogUp = 1;
    fView->ShowEndDialog(dialog);
    fEndDialogUp = 0;
    if (fView) fView->Update();
}

std::string TTacticalBattle::EndReason() const
{
    // The side that held the field: the attacker when the defender is gone, the defender otherwise. When
    // both stand, the day ran out (the round limit) and the attack is over.
    const bool attacker = IsSidePresent(0);
    const bool defender = IsSidePresent(1);
    auto said = [this](int item, int side) {
        const TTacticalPlayer* player = fSides[size_t(side)];
        std::string text;
        FormatText(text, ListText(item), {CountryName(player ? player->fCountry : -1)});
        return text;
    };
    if (attacker && defender) return said(kEndNightfallItem, 1);
    const int gone = attacker ? 1 : 0;
    // How the side's units left the field: lost, fled in rout, or withdrawn in good order.
    int lost = 0, fled = 0, withdrew = 0;
    for (const TTacticalUnit* unit : fUnits) {
        if (unit->fSide != gone) continue;
        if (unit->fStatus == kTacDestroyed)
            ++lost;
        else if (unit->fStatus == kTacLeftField)
            ++(unit->fRoutedOff ? fled : withdrew);
    }
    const int ways = (lost > 0) + (fled > 0) + (withdrew > 0);
    if (ways != 1) return said(kEndGoneItem, gone);
    return said(lost > 0 ? kEndDestroyedItem : fled > 0 ? kEndFledItem : kEndWithdrewItem, gone);
}

std::string TTacticalBattle::PlaceName() const
{
    // Named as its report names it: after the province and the owner it has while it is fought.
    const ProvinceRec* place = gMapMgr ? gMapMgr->GetProvince(fProvince) : nullptr;
    return BattleName(fProvince, place ? place->fOwner : -1);
}

int TTacticalBattle::LossesItem(int lost) const
{
    return lost == 0 ? 38 : lost == 1 ? 37 : 36;
}

void TTacticalBattle::EndBattle(bool attackerWon)
{
    (void)attackerWon;
    fOutcome = kTacAttackerWon;
}

void TTacticalBattle::TransferUnit(TTacticalUnit* unit)
{
    TTacticalPlayer* own = fSides[size_t(unit->fSide & 1)];
    TTacticalPlayer* other = fSides[size_t(1 - (unit->fSide & 1))];
    if (own) own->ReleaseUnit(unit);
    if (other) other->AdoptUnit(unit);
}
