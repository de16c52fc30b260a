// The default answers of the hooks the economy and the diplomacy manager call.
#include "world/hooks/WorldHooks.h"

#include <array>
#include <cstddef>

#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/units/TCivUnit.h"

namespace {

int MapResourceOutput(int tile, int slot)
{
    // Before a map manager exists every tile yields 0, so callers need no check of their own.
    return gMapMgr ? gMapMgr->GetResourceOutput(tile, slot) : 0;
}

bool MapOpenSeaAccess(int tile)
{
    return gMapMgr && gMapMgr->HasOpenSeaAccess(tile);
}

int DefaultGetMarker(int province)
{
    return gMapMgr ? gMapMgr->GetDevelopmentMarker(province) : 0;
}

void DefaultSetMarker(int province, int level)
{
    if (gMapMgr) gMapMgr->SetDevelopmentMarker(province, level);
}

// A nation drawn into its overlord's war answers as to a declaration of war on itself: it expels the enemy's
// civilians and takes back the land the enemy bought.
void NationWarSetup(TCountry& nation, int enemy)
{
    nation.ReceiveDiplomaticNotice(enemy, kActWar);
}

} // namespace

void (*gComputeNationalStrengths)() = nullptr;
void (*gAfterGameLoaded)() = nullptr;
int (*gGetResourceOutput)(int tile, int slot) = MapResourceOutput;
bool (*gHasOpenSeaAccess)(int tile) = MapOpenSeaAccess;
int (*gGetDevelopmentMarker)(int province) = DefaultGetMarker;
void (*gSetDevelopmentMarker)(int province, int level) = DefaultSetMarker;
void (*gForgetCountry)(int country) = nullptr;
void (*gRemoveNavyOf)(int country) = nullptr;
TGreatPower* (*gMakeComputerPower)(int power, int interiorKind, int foreignKind, int defenceKind) = nullptr;
int (*gCountBattleReports)() = nullptr;
BattleDeedsRec (*gTakeBattleDeeds)() = nullptr;
bool (*gGetBattleReport)(int index, NewsBattleRec& out) = nullptr;
void (*gPostNextPhase)() = nullptr;
void (*gMinorWarSetup)(TCountry& nation, int enemy) = NationWarSetup;
int16_t gAutoPlayTurns = 0;
int16_t gAutoPlayStopped = 0;

// The hook can be set to null as well as replaced; the answer is then 0, not the map's own rule.
int GetResourceOutput(int tile, int slot)
{
    return gGetResourceOutput ? gGetResourceOutput(tile, slot) : 0;
}
// Unlike the other wrappers, a null hook here falls back to the map's rule, which is false without
// a map manager.
bool HasOpenSeaAccess(int tile)
{
    return gHasOpenSeaAccess ? gHasOpenSeaAccess(tile) : MapOpenSeaAccess(tile);
}
int GetDevelopmentMarker(int province)
{
    return gGetDevelopmentMarker ? gGetDevelopmentMarker(province) : 0;
}

void SetDevelopmentMarker(int province, int level)
{
    if (gSetDevelopmentMarker) gSetDevelopmentMarker(province, level);
}

// Goes straight to the map manager's table and not through gSetDevelopmentMarker, so markers that
// an installed hook keeps elsewhere are left as they are.
void ClearDevelopmentMarkers()
{
    if (gMapMgr) gMapMgr->fDevelopmentMarkers.assign(kNumProvinces, 0);
}

// Asking has a side effect. Once no turns are left, a count of 0 or below is put to 0 and
// gAutoPlayStopped becomes 1, even if no automated play was ever started.
bool IsAutoPlayRunning()
{
    if (gAutoPlayTurns > 0) return true;
    gAutoPlayTurns = 0;
    gAutoPlayStopped = 1;
    return false;
}
