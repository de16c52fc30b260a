// The game application object: the long-lived managers, the saved language code, edge scrolling.
#include "app/TKelvoApplication.h"

#include <algorithm>

#include "app/GameHooks.h"
#include "app/NetworkHooks.h"
#include "app/SessionControl.h"
#include "app/GameManagers.h"
#include "framework/TView.h"
#include "framework/TWindow.h"
#include "oslayer/Window.h"
#include "platform/IncludeView.h"
#include "platform/McAppStream.h"
#include "platform/Toolbox.h"
#include "screens/map/UMapUberPicture.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/UPlaceNames.h"

TKelvoApplication* gKelvoApplication = nullptr;

const os::RuntimeClass TKelvoApplication::kRuntimeClass =
    os::DeclareClass<TKelvoApplication, TApplication>("TKelvoApplication");
static const os::ClassRegistrar sRegisterTKelvoApplication(TKelvoApplication::kRuntimeClass);
const os::RuntimeClass TNewGameCommand::kRuntimeClass =
    os::DeclareClass<TNewGameCommand, TCommand>("TNewGameCommand");
static const os::ClassRegistrar sRegisterTNewGameCommand(TNewGameCommand::kRuntimeClass);

namespace {

uint32_t gLastEdgeScrollTick = 0;

// The screens whose map scrolls at the edges: the main map, the capital-site choice, the land battle and
// two more map screens.
constexpr int32_t kEdgeScrollScreens[] = {2013, 952, 3800, 3900, 960};

// The saved games before version 42 kept two bytes of the code; those games were all of one language.
constexpr int32_t kOldSavedLanguageCode = 's' | ('u' << 8) | ('e' << 16);
constexpr int32_t kFirstVersionWithFullLanguageCode = 42;

} // namespace

void TKelvoApplication::CreateManagers(int32_t languageCode)
{
    fScrollTarget = nullptr;
    fScrollByEdge = nullptr;
    fLanguageCode = languageCode;
    if (!gLanguageMgr) gLanguageMgr = new TLanguageMgr();
    // Without a grammar table (or with a damaged one) names keep their default forms.
    gLanguageMgr->LoadForLanguage(LanguageCodeText(languageCode));
    gPlaceNameContext.fNamingIndex = gLanguageMgr->fPlaceNameStyle;

    // The game carries the language code in its saved games.
    gGameLanguageCode = languageCode;
    // The hooks first: a new game state reads its options from the settings.
    InstallGameHooks();
    auto* sim = new TSimMgr();
    sim->ResetGameFields();
    gSimMgr = sim;

    auto* assets = new TAssetMgr();
    assets->OpenFirstPictWvModule();
    gAssetMgr = assets;

    auto* views = new TViewMgr();
    views->LoadCursors();
    gViewMgr = views;

    auto* display = new TDisplayMgr();
    display->Init();
    gDisplayMgr = display;

    auto* mapViews = new TMacViewMgr();
    mapViews->LoadAllPictures();
    gMacViewMgr = mapViews;

    if (gHelpMgr) gHelpMgr->Free();
    gHelpMgr = MakeHelpMgr();

    RenewMultiplayerMgr();

    SetEdgeScrollHook([](int32_t x, int32_t y, int32_t unused) {
        if (gKelvoApplication) gKelvoApplication->TrackEdgeScroll(x, y, unused);
    });
    if (gIncludeView) gIncludeView->SetEdgeScrollTimer(fScrollTarget && fScrollByEdge);
    // A map frame made registers itself as the view the edge scrolling moves, and leaves when it goes.
    TMapUberUberPicture::sSetMapFrameLink = [](TMapUberUberPicture* frame) {
        if (!gKelvoApplication) return;
        if (frame)
            gKelvoApplication->SetScrollTarget(frame, [](TView* target, int32_t flags) {
                if (auto* map = dynamic_cast<TMapUberUberPicture*>(target)) map->EdgeScroll(flags);
            });
        else
            gKelvoApplication->SetScrollTarget(nullptr, nullptr);
    };
}

void TKelvoApplication::Free()
{
    StoreLoungeSettings();
    SetEdgeScrollHook({});
    // The last step's tick is this run's clock: a next application in the process (whose clock may start
    // again) would take a step at the same tick for one already taken, and hold its map still.
    gLastEdgeScrollTick = 0;
    TMapUberUberPicture::sSetMapFrameLink = nullptr;
    if (gLanguageMgr) {
        gLanguageMgr->Free();
        gLanguageMgr = nullptr;
    }
    // The language's naming and code, as before any language was installed.
    gPlaceNameContext.fNamingIndex.reset();
    // The name the person gave their country is kept from game to game of this run, not into the next: a
    // world made next in the process named its power 0 so.
    gPlayerCountryName.clear();
    gGameLanguageCode = 0;
    if (gMacViewMgr) {
        gMacViewMgr->Free();
        gMacViewMgr = nullptr;
    }
    if (gHelpMgr) {
        gHelpMgr->CloseWindows();
        gHelpMgr->Free();
        gHelpMgr = nullptr;
    }
    // The simulation manager lives from start-up to exit; freeing it frees the game's managers and
    // countries with it. Its pointer is cleared here too, so nothing can reach it after it is gone.
    if (gSimMgr) gSimMgr->DestroyWorld();
    gSimMgr = nullptr;
    if (gAssetMgr) {
        gAssetMgr->Free();
        gAssetMgr = nullptr;
    }
    if (gViewMgr) {
        gViewMgr->Free();
        gViewMgr = nullptr;
    }
    if (gDisplayMgr) {
        gDisplayMgr->Free();
        gDisplayMgr = nullptr;
    }
    RemoveNetworkHooks();
    if (gMultiplayerMgr) {
        gMultiplayerMgr->Free();
        gMultiplayerMgr = nullptr;
    }
    RemoveLoungeHooks();
    RemoveGameHooks();
    if (gKelvoApplication == this) gKelvoApplication = nullptr;
    TApplication::Free();
}

void TKelvoApplication::Write(TStream& s) const
{
    s.WriteLong(fLanguageCode);
}

void TKelvoApplication::Read(TStream& s)
{
    if (gReadVersion >= kFirstVersionWithFullLanguageCode) {
        fLanguageCode = s.ReadLong();
        return;
    }
    s.ReadShort();
    fLanguageCode = kOldSavedLanguageCode;
}

int32_t TKelvoApplication::DoKeyEvent(KeyEventRec& key)
{
    if (gDisplayMgr && gDisplayMgr->GetMainView()) return PassKey(gDisplayMgr->GetMainView(), key);
    return 0;
}

void TKelvoApplication::SetScrollTarget(TView* target, ScrollByEdgeFunc scroll)
{
    fScrollTarget = target;
    fScrollByEdge = scroll;
    // The view's 17 ms timer follows the pointer only for a map frame: without one nothing scrolls, and a
    // screen waiting for the player is not woken 59 times a second for nothing.
    if (gIncludeView) gIncludeView->SetEdgeScrollTimer(target && scroll);
}

void TKelvoApplication::TrackEdgeScroll(int32_t x, int32_t y, int32_t ignored)
{
    (void)ignored;
    if (IsGameViewInputSuspended()) return;
    if (!fScrollTarget || !fScrollByEdge) return;
    if (!gViewMgr) return;
    bool mapScreen = false;
    for (const int32_t screen : kEdgeScrollScreens)
        mapScreen = mapScreen || gViewMgr->fCurrentScreen == screen;
    if (!mapScreen) return;
    TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
    if (!main) return;
    // Into the main view's coordinates; a root view sits at its location in the window.
    x -= main->fLocation.h;
    y -= main->fLocation.v;
    // The screens' root views reach far past the picture (2000 pixels): the edge is the picture's own, the
    // frame's, where the pointer stops in the window.
    const int32_t width = std::min<int32_t>(main->fSize.h, os::kFrameWidth);
    const int32_t height = std::min<int32_t>(main->fSize.v, os::kFrameHeight);
    if (x <= -200 || y <= -200 || x >= width + 200 || y >= height + 200) return;
    int32_t flags = 0;
    if (x <= 4)
        flags |= 8;
    else if (x >= width - 4)
        flags |= 4;
    if (y <= 4)
        flags |= 1;
    else if (y >= height - 4)
        flags |= 2;
    if (flags == 0) return;
    const uint32_t now = TickCount();
    if (!(gLastEdgeScrollTick > now || gLastEdgeScrollTick + 3 < now)) return;
    gLastEdgeScrollTick = now;
    fScrollByEdge(fScrollTarget, flags);
}

void TKelvoApplication::CloseWindow(TWindow* window)
{
    if (window) window->CloseAndFree();
}

void TNewGameCommand::DoIt()
{
    StartGame(0);
}

void PostNewGameCommand()
{
    if (!gKelvoApplication) return;
    auto* command = new TNewGameCommand();
    command->Init(kCmdNewGame, gKelvoApplication);
    gKelvoApplication->PostCommand(command);
}
