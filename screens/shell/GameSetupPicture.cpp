// The start menu's zones.
#include "screens/shell/GameSetupPicture.h"

#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/UUtilities.h"
#include "framework/ViewTemplates.h"
#include "platform/MainFrm.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TGameSetupPicture::kRuntimeClass =
    os::DeclareClass<TGameSetupPicture, TNoHilitePicture>("TGameSetupPicture");

void RegisterGameSetupClasses()
{
    os::detail::RegisterClass(&TGameSetupPicture::kRuntimeClass);
}

namespace {

constexpr int32_t kLoadMode = -2; // gReadVersion: the load/save screen opens to load

} // namespace

bool SetupScreenExists(int32_t screen)
{
    TView* view = gViewFactory ? gViewFactory->MakeView(screen, 0) : nullptr;
    if (view) view->Free();
    return view != nullptr;
}

int32_t TGameSetupPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const bool click = IsSetupClick(number);
    const FourCC id = source ? source->fIdentifier : 0;
    if (click) {
        if (id == MakeFourCC("rand")) {
            PlayWidgetSound(kSetupClickSound);
            if (gSimMgr) gSimMgr->SetWorldPictureSet(0);
            PostShowScreen(kScreenNewGameSetup);
        } else if (id == MakeFourCC("scen")) {
            PlayWidgetSound(kSetupClickSound);
            PostShowScreen(kScreenScenario);
        } else if (id == MakeFourCC("load")) {
            PlayWidgetSound(kSetupClickSound);
            if (SetupScreenExists(kScreenLoadSave)) {
                gReadVersion = kLoadMode;
                PostShowScreen(kScreenLoadSave);
            }
        } else if (id == MakeFourCC("mult")) {
            // Network play comes with the multiplayer manager; until its set-up screen exists the zone
            // only clicks.
            PlayWidgetSound(kSetupClickSound);
            if (SetupScreenExists(kScreenMultiplayerSetup)) PostShowScreen(kScreenMultiplayerSetup);
        } else if (id == MakeFourCC("high")) {
            PlayWidgetSound(kSetupClickSound);
            if (SetupScreenExists(kScreenHighScores)) PostShowScreen(kScreenHighScores);
        } else if (id == MakeFourCC("pref")) {
            if (SetupScreenExists(kScreenGameOptions)) PostShowScreen(kScreenGameOptions);
        } else if (id == MakeFourCC("quit")) {
            PostCloseMainWindow();
        } else if (id == MakeFourCC("cncl")) {
            PostShowScreen(kScreenStartMenu);
        }
    }
    return TNoHilitePicture::DoEvent(number, source, event);
}
