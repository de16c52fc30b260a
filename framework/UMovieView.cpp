// The movie view.
#include "framework/UMovieView.h"

#include "framework/USoundPlayer.h"
#include "platform/MainFrm.h"
#include "platform/PrivateMessages.h"
#include "platform/ViewHost.h"
#include "oslayer/Fs.h"
#include "oslayer/WindowSurface.h"

// Plays a movie in a view's rectangle and keeps the game quiet around it. Constructing the view
// stops sound and music and changes the frame's background; destroying it closes the movie window
// and restores the background and the effects, though not the music. In between, Open must succeed
// before Play has a movie to show.
const os::RuntimeClass TMovieView::kRuntimeClass = os::DeclareClass<TMovieView, TPicture>("TMovieView");

namespace {
constexpr COLORREF kMovieBackground = 0x01000000;           // palette index 0
constexpr COLORREF kGameBackground = kFrameTiledBackground; // palette index 95
} // namespace

MovieWindow::MovieWindow(os::TargetId parent, const os::IntRect& area)
    : fPlayer(parent, kMsgMovieNotify), fArea(area)
{
}

bool MovieWindow::Open(const std::string& path)
{
    return fPlayer.Open(path, fArea);
}

bool MovieWindow::Play()
{
    return fPlayer.Play();
}

bool MovieWindow::Stop()
{
    return fPlayer.Stop();
}

void MovieWindow::Close()
{
    fPlayer.Close();
}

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
    // The movie window is closed and deleted before the background and the effects come back.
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
    MakeMovieWindow();
}

// The movie window needs the host window, which a view being built may not know yet: made at the latest
// when a movie is opened.
void TMovieView::MakeMovieWindow()
{
    CHostWindow* host = GetHostWindow();
    // An existing movie window is kept, so Open may call this again; without a host handle nothing
    // is made and a later call retries.
    if (fMovieWindow || !host || !host->HasHandle()) return;
    const Rect local = LocalToWindowRect(GetExtent());
    const os::IntPoint origin = os::SurfaceFrameOrigin(host->Surface());
    // Window coordinates become surface frame coordinates: a left edge of 10 with an origin of 100
    // gives 110. The size is unchanged.
    const os::IntRect area{local.left + origin.x, local.top + origin.y, local.right + origin.x,
                           local.bottom + origin.y};
    fMovieWindow = new MovieWindow(host->Surface(), area);
}

bool TMovieView::Open(const std::string& path)
{
    MakeMovieWindow();
    return fMovieWindow && fMovieWindow->Open(os::ResolvePath(path));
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
    // Any click on the view ends the movie before the normal mouse handling.
    Stop();
    return TView::HandleMouseDown(where, event, b, c);
}
