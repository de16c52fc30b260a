// The land side of a tactical battle: its units made from the army stack, its deployment and turns handed
// to the person or to the automatic play, and the outcome written back to the map units.
#include "military/UArmyPlayer.h"

#include <algorithm>

#include "military/UArmyMgr.h"
#include "military/UTacBattle.h"
#include "military/UTacUnit.h"
#include "oslayer/Window.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TArmyPlayer::kRuntimeClass =
    os::DeclareClass<TArmyPlayer, TTacticalPlayer>("TArmyPlayer");
static const os::ClassRegistrar sRegisterTArmyPlayer(TArmyPlayer::kRuntimeClass);

ArmyPlayerScreenHooks gArmyPlayerScreenHooks;

namespace {

constexpr int kRightWindowsKey = 0x5C;

} // namespace

TArmyPlayer* AsArmyPlayer(TTacticalPlayer* side)
{
    return side && side->IsKindOf(&TArmyPlayer::kRuntimeClass) ? static_cast<TArmyPlayer*>(side) : nullptr;
}

void TArmyPlayer::Init(TArmyStack* stack, bool attacker, bool person, int country)
{
    TTacticalPlayer::Init(attacker, person, country);
    fUnits.reserve(stack ? stack->Units().size() : 0);
    if (stack) {
        for (TMilitaryUnit* mapUnit : stack->Units()) {
            auto* unit = new TArmyTacUnit;
            unit->Init(mapUnit);
            if (!attacker) unit->fMayFire = 1;
            fUnits.push_back(unit);
        }
    }
    fStack = stack;
    fCursor = 0;
    fAutomatic = person ? 0 : 1;
    fPosture = -1;
    fWallTarget = -1;
    fFlankBit = uint8_t(RunTimeRand() & 1);
    fHasGunsOrEngineers = 0;
}

TArmyPlayer* TArmyPlayer::Enemy() const
{
    if (!fBattle) return nullptr;
    return AsArmyPlayer(fBattle->fSides[fAttacker ? 1 : 0]);
}

void TArmyPlayer::BeginTurn()
{
    if (const TArmyPlayer* enemy = Enemy()) fEnemies.reserve(enemy->fUnits.size() + enemy->fReserve.size());
    if (fBattle) {
        fCandidates.reserve(size_t(std::max(fBattle->fHexCount, 0)));
        for (std::vector<int16_t>& map : fCover) map.reserve(size_t(std::max(fBattle->fHexCount, 0)));
    }
    if (fAutomatic) {
        ChoosePosture();
        AutoDeploy();
        return;
    }
    // Without a start picture to pose, the person's side is given to the computer as by 'okay'. 'okay'
    // hands over the whole battle, deployment and fighting, as a computer side plays it.
    const bool okay =
        !gArmyPlayerScreenHooks.fShowStartPicture || gArmyPlayerScreenHooks.fShowStartPicture(*this);
    if (!okay) return;
    fAutomatic = 1;
    ChoosePosture();
    AutoDeploy();
}

void TArmyPlayer::TakeTurn()
{
    if (!fBattle) return;
    const TTacticalUnit* current = fBattle->fCurrentUnit;
    if (fSkip) {
        const bool engineer = std::any_of(fUnits.begin(), fUnits.end(), [](const TTacticalUnit* u) {
            return u->GetUnitClass() == kTacEngineerClass && u->InGoodOrder();
        });
        if (!engineer) {
            fSkip = 0; // the person commands the current unit
            return;
        }
        if (current && current->GetUnitClass() != kTacEngineerClass) {
            fBattle->PostNextMove();
            return;
        }
        fSkip = 0;
        return;
    }
    if (!fAutomatic) return; // the engine waits for the person's clicks
    if (fPerson && os::IsKeyDownNow(kRightWindowsKey)) {
        fAutomatic = 0;
        return;
    }
    PlayUnitTurn();
}

void TArmyPlayer::PlayAutomatically()
{
    // Once fighting has begun the deployment is over, whichever units were placed.
    if (!fDeploymentDone && !(fBattle && fBattle->fFighting)) {
        AutoDeploy();
        return;
    }
    if (fAutomatic) return;
    fAutomatic = 1;
    ChoosePosture();
    // Outside the side's own move the computer takes its next one: playing now would start a second chain of
    // moves beside the one running.
    if (InOwnMove()) TakeTurn();
}

void TArmyPlayer::FinishBattle(bool won)
{
    (void)won;
    auto writeBack = [](TTacticalUnit* unit) {
        TArmyTacUnit* army = AsArmyTacUnit(unit);
        if (!army || !army->fMapUnit) return;
        army->fMapUnit->fStrength = int16_t(std::clamp(army->fStrength, 0, 32767));
        // A unit that fled the field in rout, or withdrew from it in good order, is marked so: the battle's
        // report tells it as the end picture does.
        const bool left = army->fStatus == kTacLeftField;
        const int16_t how = !left ? 0 : army->fRoutedOff ? kBattleFlagRouted : kBattleFlagWithdrew;
        army->fMapUnit->fBattleFlags =
            int16_t((army->fMapUnit->fBattleFlags & ~(kBattleFlagRouted | kBattleFlagWithdrew)) | how);
        if (army->fMapUnit->fStrength == 0) army->fMapUnit->Detach();
    };
    for (TTacticalUnit* unit : fUnits) writeBack(unit);
    for (TTacticalUnit* unit : fReserve) writeBack(unit);
}

void TArmyPlayer::ReleaseUnit(TTacticalUnit* unit)
{
    TTacticalPlayer::ReleaseUnit(unit);
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (army && army->fMapUnit && fStack) fStack->RemoveUnit(army->fMapUnit);
}

void TArmyPlayer::AdoptUnit(TTacticalUnit* unit)
{
    TTacticalPlayer::AdoptUnit(unit);
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (!army) return;
    army->fOwner = fCountry;
    if (TMilitaryUnit* map = army->fMapUnit) {
        if (fCountry >= 0 && fCountry < kNumCountries && gCountries[fCountry])
            map->PassTo(*gCountries[fCountry]);
        if (fBattle) map->SetLocation(fBattle->fProvince);
        if (fStack) fStack->AddUnit(map);
    }
    army->fMorale = army->fStrength;
}

void TArmyPlayer::DeployNextUnitAt(int hex)
{
    if (!fBattle) return;
    for (TTacticalUnit* unit : fUnits) {
        if (unit->fHex != kTacNotDeployed) continue;
        fBattle->DeployAt(unit, hex);
        return;
    }
    fDeploymentDone = 1;
}

bool TArmyPlayer::AskConfirmation()
{
    if (!fAutomatic) return true;
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, 0, text);
    return !gArmyPlayerScreenHooks.fAskYesNo || gArmyPlayerScreenHooks.fAskYesNo(text);
}
