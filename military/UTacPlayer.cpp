/*
 * Keeps one side's units in a battle, in play or in reserve, and deletes both lists with itself.
 * Deployment steps a cursor through the units until none is left to place; PrepareForBattle then
 * moves the unplaced ones to the reserve and out of the battle's turn order. ReleaseUnit and
 * AdoptUnit together carry a unit from one side to the other.
 */
#include "military/UTacPlayer.h"

#include <algorithm>

#include "military/UTacBattle.h"
#include "military/UTacUnit.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TTacticalPlayer::kRuntimeClass =
    os::DeclareClass<TTacticalPlayer, TObject>("TTacticalPlayer");
static const os::ClassRegistrar sRegisterTTacticalPlayer(TTacticalPlayer::kRuntimeClass);

TTacticalPlayer::~TTacticalPlayer()
{
    for (TTacticalUnit* unit : fUnits) delete unit;
    for (TTacticalUnit* unit : fReserve) delete unit;
}

void TTacticalPlayer::Init(bool attacker, bool person, int country)
{
    fAttacker = attacker ? 1 : 0;
    fPerson = person ? 1 : 0;
    fAutomatic = person ? 0 : 1;
    fCountry = country;
    fCursor = 0;
    fRetreat = 0;
    fSkip = 0;
    fDeploymentDone = 0;
}

// The unit is not deleted: ownership passes to the caller. A unit not in the list is ignored.
void TTacticalPlayer::ReleaseUnit(TTacticalUnit* unit)
{
    const auto at = std::find(fUnits.begin(), fUnits.end(), unit);
    if (at != fUnits.end()) fUnits.erase(at);
}

void TTacticalPlayer::AdoptUnit(TTacticalUnit* unit)
{
    fUnits.insert(fUnits.begin(), unit);
    unit->ToggleSide();
}

bool TTacticalPlayer::InOwnMove() const
{
    // The attacker's units have an even fSide, the defender's an odd one.
    return fBattle && fBattle->fCurrentUnit && (fBattle->fCurrentUnit->fSide & 1) == (fAttacker ? 0 : 1) &&
           !fBattle->fMovePosted;
}

TTacticalUnit* TTacticalPlayer::NextUndeployedUnit()
{
    const int count = int(fUnits.size());
    if (count == 0) {
        fDeploymentDone = 1;
        return nullptr;
    }
    if (fCursor < 1 || fCursor > count) fCursor = count; // the first step lands on position 1
    const int start = fCursor;
    do {
        // The cursor counts from 1 and wraps: with three units and a cursor of 0, it starts at 3
        // and tries 1, 2, 3.
        fCursor = fCursor >= count ? 1 : fCursor + 1;
        if (fUnits[size_t(fCursor - 1)]->fHex == kTacNotDeployed) break;
    } while (fCursor != start);
    TTacticalUnit* unit = fUnits[size_t(fCursor - 1)];
    // After a fruitless full circle the unit returned is an already deployed one, not null.
    if (unit->fHex != kTacNotDeployed) fDeploymentDone = 1;
    return unit;
}

bool TTacticalPlayer::IsLocal() const
{
    return gSimMgr && fCountry >= 0 && gSimMgr->GetCurrentPower() == fCountry;
}

void TTacticalPlayer::Skip()
{
    if (!fBattle) return;
    const TTacticalUnit* current = fBattle->fCurrentUnit;
    if (current && current->GetUnitClass() == kTacEngineerClass) return;
    fSkip = 1;
    fBattle->PostNextMove();
}

void TTacticalPlayer::PrepareForBattle()
{
    // Going backward, an erase shifts no index still to visit, and front insertion keeps the
    // order: unplaced A and C of A, B, C enter the reserve as A, C.
    for (size_t i = fUnits.size(); i-- > 0;) {
        TTacticalUnit* unit = fUnits[i];
        if (unit->fHex != kTacNotDeployed) continue;
        fUnits.erase(fUnits.begin() + ptrdiff_t(i));
        fReserve.insert(fReserve.begin(), unit);
    }
    // Every unit left in the unit list stands on the field: the side's deployment is over.
    fDeploymentDone = 1;
    if (!fBattle) return;
    for (TTacticalUnit* unit : fReserve) fBattle->RemoveFromTurnOrder(unit);
}

void TTacticalPlayer::Free()
{
    delete this;
}
