// The land battle screen in the running program.
#include "app/BattleScreenHooks.h"

#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "military/UArmyBattle.h"
#include "military/UArmyPlayer.h"
#include "military/UTacViews.h"
#include "platform/RunTimeRandom.h"
#include "screens/map/TacBattleTemplates.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/MapPreview.h"

namespace {

constexpr int16_t kFirstBattleTrack = 6; // tracks 6-8

TTacBattleView* OpenBattleScreen(TArmyBattle& battle)
{
    if (!gViewMgr) return nullptr;
    if (gSoundPlayer) gSoundPlayer->PlayOnlyTrack(int16_t(kFirstBattleTrack + RunTimeRand() % 3), false);
    gViewMgr->ShowScreen(kBattleScreenTemplate, 0);
    auto* view = dynamic_cast<TTacArmyView*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")));
    if (!view) return nullptr;
    view->Setup(battle.fBattlefield, &battle);
    return view;
}

void ShowProvinceOnPreview(TView* view, int province)
{
    auto* preview = dynamic_cast<TMapPreviewView*>(view);
    if (!preview) return;
    preview->fMarkedProvince = province;
    preview->RenderMap(nullptr);
}

} // namespace

void InstallBattleScreenHooks()
{
    gLandBattleScreenHooks.fOpenBattleScreen = &OpenBattleScreen;
    gArmyPlayerScreenHooks.fShowStartPicture = &PoseBattleStartPicture;
    gArmyPlayerScreenHooks.fAskYesNo = [](const std::string& text) {
        return !gViewMgr || gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 1, true);
    };
    gTacScreenHooks.fShowProvinceOnPreview = &ShowProvinceOnPreview;
    gTacScreenHooks.fShowScreenHelp = [] {
        if (gHelpMgr) gHelpMgr->ShowScreenHelp();
    };
}

void RemoveBattleScreenHooks()
{
    gLandBattleScreenHooks = {};
    gArmyPlayerScreenHooks = {};
    gTacScreenHooks = {};
}
