// The movie view.
#include "framework/UMovieView.h"

#include "framework/USoundPlayer.h"
#include "platform/MainFrm.h"

const os::RuntimeClass TMovieView::kRuntimeClass = os::DeclareClass<TMovieView, TPicture>("TMovieView");

namespace {
constexpr COLORREF kMovieBackground = 0x01000000;           // palette index 0
constexpr COLORREF kGameBackground = kFrameTiledBackground; // palette index 95
} // namespace

void RegisterMovieViewClasses()
{
    os::detail::RegisterClass(&TMovieView::kRuntimeClass);
}

TMovieView::TMovieView()
{
    if (gSoundPlayer) {
        gSoundPlayer->SoundOff();
        gSoundPlayer->StopMusic(true);
    }
    if (gMainFrame) gMainFrame->SetBackgroundColor(kMovieBackground);
}

TMovieView::~TMovieView()
{
    if (fMovieWindow) {
        fMovieWindow->Close();
        delete fMovieWindow;
        fMovieWindow = nullptr;
    }
    if (gMainFrame) gMainFrame->SetBackgroundColor(kGameBackground);
    if (gSoundPlayer) gSoundPlayer->SoundOn();
}

void TMovieView::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    if (!fMovieWindow) fMovieWindow = new MovieWindow();
}

bool TMovieView::Open(const std::string& path)
{
    return fMovieWindow && fMovieWindow->Open(path);
}

void TMovieView::Play()
{
    if (fMovieWindow) fMovieWindow->Play();
}

void TMovieView::Stop()
{
    if (fMovieWindow) fMovieWindow->Stop();
}

bool TMovieView::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    Stop();
    return TView::HandleMouseDown(where, event, b, c);
}
