// The battle screens in the running program.
#include "app/BattleScreenHooks.h"

#include "framework/TWindow.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "military/UArmyBattle.h"
#include "military/UArmyPlayer.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"
#include "oslayer/WindowSurface.h"
#include "screens/map/TacBattleTemplates.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/MapPreview.h"

namespace {

constexpr int16_t kFirstBattleTrack = 6; // tracks 6-8
// The help of the sea battle screen, which only the developer's sea battle shows: the help manager's topics
// (kept in saved games) have none for it, so its topic is kept here (strings 3360, long texts 3361-3365).
HelpTopicRec sSeaBattleHelp{3360, 0, 0, kSeaBattleScreenTemplate, 0, 0, 0, 5};

// The battle's music and screen; the screen's field view, or null when it is not shown.
template <typename View> View* ShowBattleScreen(int32_t screen)
{
    if (!gViewMgr) return nullptr;
    if (gSoundPlayer) gSoundPlayer->PlayOnlyTrack(int16_t(kFirstBattleTrack + MusicRand() % 3), false);
    gViewMgr->ShowScreen(screen, 0);
    return gViewMgr->fCurrentScreen == screen
               ? dynamic_cast<View*>(TViewMgr::FindMainSubview(MakeFourCC("DLOG")))
               : nullptr;
}

TTacBattleView* OpenBattleScreen(TArmyBattle& battle)
{
    auto* view = ShowBattleScreen<TTacArmyView>(kBattleScreenTemplate);
    if (!view) return nullptr;
    view->Setup(battle.fBattlefield, &battle);
    return view;
}

// The battle screen's briefing opens with the screen, before the start picture is posed; it would stand in
// front of the modal picture, where no click reaches it. It waits hidden until the picture is answered.
bool ShowStartPictureBeforeBriefing(TArmyPlayer& side)
{
    TWindow* briefing = gHelpMgr ? gHelpMgr->fHelpWindow : nullptr;
    if (briefing && briefing->fShown) briefing->Show(false, true);
    else briefing = nullptr;
    const bool automatic = PoseBattleStartPicture(side);
    if (briefing && gHelpMgr && gHelpMgr->fHelpWindow == briefing) briefing->Show(true, true);
    return automatic;
}

void ShowProvinceOnPreview(TView* view, int province)
{
    auto* preview = dynamic_cast<TMapPreviewView*>(view);
    if (!preview) return;
    preview->fMarkedProvince = province;
    preview->RenderMap(nullptr);
}

} // namespace

TTacBattleView* OpenSeaBattleScreen(TNavyBattle& battle)
{
    auto* view = ShowBattleScreen<TTacNavyView>(kSeaBattleScreenTemplate);
    if (!view) return nullptr;
    view->Setup(&battle);
    return view;
}

void InstallBattleScreenHooks()
{
    gLandBattleScreenHooks.fOpenBattleScreen = &OpenBattleScreen;
    gArmyPlayerScreenHooks.fShowStartPicture = &ShowStartPictureBeforeBriefing;
    gArmyPlayerScreenHooks.fAskYesNo = [](const std::string& text) {
        return !gViewMgr || gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 1, true);
    };
    gTacScreenHooks.fShowProvinceOnPreview = &ShowProvinceOnPreview;
    gTacScreenHooks.fPresentFrame = &os::ComposeAndPresent;
    // The battle screen stays up for the whole battle, and the help window has no close box of its own (the
    // stand-in host draws no caption): the help button and key that open the briefing also close it.
    gTacScreenHooks.fShowScreenHelp = [] {
        if (!gHelpMgr) return;
        if (THelpWindow* open = gHelpMgr->fHelpWindow)
            open->CloseAndFree(); // its Close makes the manager forget it
        else if (gViewMgr && gViewMgr->fCurrentScreen == kSeaBattleScreenTemplate)
            gHelpMgr->ShowTopic(&sSeaBattleHelp);
        else
            gHelpMgr->ShowScreenHelp();
    };
}

void RemoveBattleScreenHooks()
{
    gLandBattleScreenHooks = {};
    gArmyPlayerScreenHooks = {};
    gTacScreenHooks = {};
}
