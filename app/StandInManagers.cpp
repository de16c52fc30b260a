// The stand-in managers: what start-up and shut-down need of them until the real ones exist.
#include "app/StandInManagers.h"

#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "oslayer/Fs.h"
#include "platform/ResourceMgr.h"

#include <string>

TLanguageMgr* gLanguageMgr = nullptr;
TAssetMgr* gAssetMgr = nullptr;
TViewMgr* gViewMgr = nullptr;
TDisplayMgr* gDisplayMgr = nullptr;
TMacViewMgr* gMacViewMgr = nullptr;
THelpMgr* gHelpMgr = nullptr;
TMultiplayerMgr* gMultiplayerMgr = nullptr;
TSoundPlayer* gSoundPlayer = nullptr;

namespace {
int32_t gStartGameRequests = 0;
} // namespace

void StartGame(int32_t kind)
{
    (void)kind;
    ++gStartGameRequests;
}

int32_t StartGameRequests()
{
    return gStartGameRequests;
}

void TAssetMgr::OpenFirstPictWvModule()
{
    // The wave modules are optional: the data set may have none.
    for (int32_t n = 1; n <= 9; ++n) {
        const std::string path = "Data/PictWv" + std::to_string(n) + ".gob";
        if (!os::FileExists(path)) continue;
        if (gResourceMgr && gResourceMgr->OpenPictureModule(path, kSlotWavePictures)) fWaveModule = n;
        return;
    }
}

void TAssetMgr::Free()
{
    if (fWaveModule && gResourceMgr) gResourceMgr->ClosePictureModule(kSlotWavePictures);
    delete this;
}

void TViewMgr::ShowScreen(int32_t screen, int32_t power)
{
    fCurrentScreen = screen;
    if (power != -1) fScreenPower = power;
    ++fShowCount;
}

void TDisplayMgr::Init()
{
    auto* root = new TWindow();
    root->Init(0, nullptr, Point{0, 0}, Point{640, 480});
    root->fIdentifier = MakeFourCC("main");
    root->fOpen = 1;
    auto* splash = new TPicture();
    splash->Init(root, Point{0, 0}, Point{640, 480}, 0, 0, kPalettePicture);
    fMainView = root;
}

void TDisplayMgr::Free()
{
    if (fMainView) fMainView->Free();
    delete this;
}

void TMultiplayerMgr::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    SetIdleFrequency(idleFrequency);
}

void TMultiplayerMgr::Free()
{
    TEventHandler::Free();
}

void TSoundPlayer::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    SetIdleFrequency(idleFrequency);
    if (gApplication) gApplication->InstallIdler(this, true);
}

bool TSoundPlayer::DoIdle(int32_t phase)
{
    if (phase == 1) ++fIdleCalls;
    return false;
}

void TSoundPlayer::Free()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    TEventHandler::Free();
}
