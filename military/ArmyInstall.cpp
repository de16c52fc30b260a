// The army manager joins the game: a new world's manager, the turn engine's combat phase and battle
// reports, the newspaper's battles and the army record of the saved game.
#include "military/UArmyMgr.h"
#include "military/UTacBattle.h"
#include "platform/McAppStream.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

namespace {

// The reports read from a file, made current when the whole file has read.
std::vector<BattleReportRec>* sStagedReports = nullptr;

TArmyMgr& Manager()
{
    if (!gArmyMgr) {
        gArmyMgr = new TArmyMgr;
        gArmyMgr->Init();
    }
    return *gArmyMgr;
}

void NewGame()
{
    if (gArmyMgr) gArmyMgr->Free();
    gArmyMgr = new TArmyMgr;
    gArmyMgr->Init();
}

int CountReports()
{
    return gArmyMgr ? int(gArmyMgr->fReports.size()) : 0;
}

bool GetReport(int index, NewsBattleRec& out)
{
    if (!gArmyMgr || index < 0 || index >= int(gArmyMgr->fReports.size())) return false;
    const BattleReportRec& report = gArmyMgr->fReports[size_t(index)];
    out.fKind = int16_t(report.fKind);
    out.fPlace = int16_t(report.fPlace);
    out.fSide0 = report.fSideCountry[0];
    out.fSide1 = report.fSideCountry[1];
    out.fWinner = report.fWinner;
    return true;
}

void WritePart(TStream& s)
{
    if (gArmyMgr) {
        gArmyMgr->Write(s);
    } else {
        TArmyMgr blank;
        blank.Write(s);
    }
}

void ReadPart(TStream& s)
{
    delete sStagedReports;
    sStagedReports = new std::vector<BattleReportRec>;
    // Files before the army record was kept hold none.
    if (EffectiveReadVersion() < kVersionArmyRecord) return;
    TArmyMgr staged;
    staged.Read(s);
    if (!s.Failed()) *sStagedReports = std::move(staged.fReports);
}

void CommitPart()
{
    if (!sStagedReports) return;
    TArmyMgr& manager = Manager();
    manager.ClearBattleReports();
    for (BattleReportRec& report : *sStagedReports) manager.AddBattleReport(report);
    // A loaded game has no selection and no combat under way.
    manager.fSelectedProvince = -1;
    delete sStagedReports;
    sStagedReports = nullptr;
}

void DiscardPart()
{
    delete sStagedReports;
    sStagedReports = nullptr;
}

} // namespace

void InstallArmyManager()
{
    gArmyHooks.fNewGame = &NewGame;
    gArmyHooks.fRunCombatPhase = [] { Manager().RunCombatPhase(); };
    gArmyHooks.fClearBattleReports = [] { Manager().ClearBattleReports(); };
    gArmyHooks.fHasBattleReports = [] { return gArmyMgr && gArmyMgr->HasBattleReports(); };
    gArmyHooks.fAfterCombat = [] {
        if (gArmyMgr) gArmyMgr->FreeEndedBattles();
    };
    gCountBattleReports = &CountReports;
    gGetBattleReport = &GetReport;
    gTakeBattleDeeds = &TakeBattleDeeds;
    gSavedGameParts[kPartArmy] = {&WritePart, &ReadPart, &CommitPart, &DiscardPart};
}

void RemoveArmyManager()
{
    gArmyHooks = {};
    gCountBattleReports = nullptr;
    gGetBattleReport = nullptr;
    gTakeBattleDeeds = nullptr;
    gSavedGameParts[kPartArmy] = {};
    DiscardPart();
    if (gArmyMgr) gArmyMgr->Free();
    gArmyMgr = nullptr;
}
