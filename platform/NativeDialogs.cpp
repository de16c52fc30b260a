// The staged dialogs over the host's message boxes, the input blocker and the splash window.
#include "platform/NativeDialogs.h"

#include "oslayer/App.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/CDib.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"

#include <memory>

int32_t gShowSplash = 1;

namespace {

constexpr int32_t kSetupStrings = 10083;
constexpr int32_t kMessageStrings = 10076;

std::string ListEntry(int32_t list, int32_t entry, const std::string& fallback)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text.empty() ? fallback : text;
}

} // namespace

// ---- Staged dialogs ----

CStagedDialog::~CStagedDialog()
{
    if (fDone) FinishModal();
}

bool CStagedDialog::BeginModal()
{
    // The host's box needs no template; it can always be made while a back end runs.
    if (os::CurrentBackend() == os::BackendKind::kNone) return false;
    fBegun = 1;
    fCreated = 1;
    return true;
}

int32_t CStagedDialog::DoModal()
{
    if (!fBegun && !BeginModal()) {
        fDone = 1;
        return -1;
    }
    const int32_t result = Run();
    fDone = 1;
    return result;
}

void CStagedDialog::FinishModal()
{
    if (!fBegun) return;
    fBegun = fCreated = fDone = 0;
}

void CSetupDialog::OnInitDialog()
{
    fText = ListEntry(kSetupStrings, 17, fText);
    fCaption = ListEntry(kSetupStrings, 19, fCaption);
}

void CSetupDialog::FillBox()
{
    if (fValue != 0 && fValue != 1 && fValue != 2) fValue = 0;
}

int32_t CSetupDialog::Run()
{
    OnInitDialog();
    FillBox();
    const int answer = os::ShowMessageBox(fCaption, fText + "?", os::BoxKind::kQuestion, os::kBoxYesNoCancel);
    if (answer == os::kAnswerYes || answer == os::kAnswerNo) {
        fValue = answer == os::kAnswerYes ? 1 : 0;
        return 1; // OK: the box's state is read back
    }
    return 2;
}

void CMessageDialog::OnInitDialog()
{
    fCaption = ListEntry(kMessageStrings, 1, fCaption);
}

int32_t CMessageDialog::Run()
{
    OnInitDialog();
    return os::ShowMessageBox(fCaption, fText, os::BoxKind::kWarning, os::kBoxOkCancel) == os::kAnswerOk ? 1
                                                                                                         : 2;
}

// ---- The input blocker ----

namespace {

// Covers the screen and paints nothing of its own (it shows what the screen showed); a key or button press
// ends its modal loop.
class CInputBlocker : public CHostWindow {
public:
    HostedView* HostedTree() const override { return nullptr; }
    void Create()
    {
        CreateSurface(Rect{0, 0, os::kFrameWidth, os::kFrameHeight});
        CopyScreenToSurface(Surface(), Rect{0, 0, os::kFrameWidth, os::kFrameHeight});
        ShowWindow(true);
        os::SetFocusSurface(Surface());
    }

protected:
    intptr_t WindowProc(const os::Message& m) override
    {
        switch (m.fMessage) {
        case os::WM_PAINT:
            os::BeginSurfacePaint(Surface());
            return 0;
        case os::WM_KEYDOWN:
        case os::WM_CHAR:
        case os::WM_LBUTTONDOWN:
        case os::WM_RBUTTONDOWN:
            os::EndModalLoop(0);
            return 0;
        default:
            return os::DefaultMessageHandling(m);
        }
    }
};

} // namespace

void InstallInputBlocker()
{
    SetWaitForClickOrKeyHandler([] {
        const os::CursorHandle cursor = os::CurrentWindowCursor();
        // A cursor of one transparent pixel: no pointer while the blocker waits.
        static const uint32_t kNothing[1] = {0};
        static const os::CursorHandle sHidden = os::CreateColorCursor(kNothing, 1, 1, 0, 0);
        os::SetWindowCursor(sHidden);
        {
            CInputBlocker blocker;
            blocker.Create();
            os::RunModalLoop();
        }
        if (gIncludeView && gIncludeView->HasHandle()) os::SetFocusSurface(gIncludeView->Surface());
        os::SetWindowCursor(cursor);
        RestoreWaitCursorIfStepBusy();
    });
}

// ---- The splash window ----

namespace {

class CSplashWindow : public CHostWindow {
public:
    CDib* fPicture = nullptr; // held from the resource manager
    CMainFrame* fFrame = nullptr;

    HostedView* HostedTree() const override { return nullptr; }

    bool Create(CMainFrame* frame)
    {
        fFrame = frame;
        fPicture = gResourceMgr ? gResourceMgr->GetDib(kPalettePicture) : nullptr;
        if (!fPicture) return false;
        const DibSize size = fPicture->GetSize();
        // Centred on the 640 x 480 screen.
        const int32_t left = (os::kFrameWidth - size.cx) / 2;
        const int32_t top = (os::kFrameHeight - size.cy) / 2;
        CreateSurface(Rect{left, top, left + size.cx, top + size.cy});
        if (!HasHandle()) return false;
        ShowWindow(true);
        os::SetFocusSurface(Surface());
        // Every press ends the splash, also one beside the picture: the splash takes the mouse while it is
        // up (the capture goes with its surface).
        os::SetSurfaceCapture(Surface());
        BeginWaitCursor(); // kept until the splash is gone
        fWaiting = true;
        SetTimer(1, kSplashTimerMs);
        InvalidateRect(nullptr);
        UpdateNow();
        return true;
    }

    ~CSplashWindow() override
    {
        if (fPicture && gResourceMgr) gResourceMgr->ReleaseDib(fPicture);
        fPicture = nullptr;
        if (fWaiting) EndWaitCursor();
    }

    bool fWaiting = false; // holds the wait cursor

protected:
    intptr_t WindowProc(const os::Message& m) override;
};

std::unique_ptr<CSplashWindow> gSplash;

void EndSplash(const os::Message* passOn)
{
    if (!gSplash) return;
    CMainFrame* frame = gSplash->fFrame;
    // A press came in the splash's client coordinates (it held the mouse); where it was on the frame.
    os::IntPoint at{};
    const bool mouse =
        passOn && (passOn->fMessage == os::WM_LBUTTONDOWN || passOn->fMessage == os::WM_RBUTTONDOWN);
    if (mouse) {
        const os::IntPoint origin = os::SurfaceFrameOrigin(gSplash->Surface());
        at = os::IntPoint{os::MouseX(passOn->fLParam) + origin.x, os::MouseY(passOn->fLParam) + origin.y};
    }
    gSplash->KillTimer(1);
    gSplash.reset(); // destroys the surface, releases picture 950 and ends the wait cursor
    if (frame) frame->EnterGameMode(os::kFrameWidth, os::kFrameHeight);
    if (gIncludeView && gIncludeView->HasHandle()) {
        os::SetFocusSurface(gIncludeView->Surface());
        gIncludeView->InvalidateRect(nullptr);
        gIncludeView->UpdateNow();
    }
    // The press that ended the splash is then handled as usual: a key by the focus, a button by the
    // surface under the pointer now that the splash is gone.
    if (!passOn) return;
    os::Message m = *passOn;
    if (mouse) {
        m.fTarget = os::SurfaceAtFramePoint(at.x, at.y);
        if (m.fTarget == 0) return; // the bare frame takes no presses
        const os::IntPoint local = os::FrameToSurface(m.fTarget, at);
        m.fLParam = os::MakeMouseLParam(local.x, local.y);
    } else {
        m.fTarget = os::GetFocusSurface();
        if (m.fTarget == 0) return;
    }
    os::DispatchMessage(m);
}

intptr_t CSplashWindow::WindowProc(const os::Message& m)
{
    switch (m.fMessage) {
    case os::WM_PAINT: {
        os::BeginSurfacePaint(Surface());
        if (os::Image* pixels = os::SurfacePixels(Surface()); pixels && fPicture) {
            fPicture->DrawAt(*pixels, Point{0, 0});
            os::MarkSurfacesChanged();
        }
        return 0;
    }
    case os::WM_TIMER:
        EndSplash(nullptr);
        return 0;
    case os::WM_KEYDOWN:
    case os::WM_SYSKEYDOWN:
    case os::WM_LBUTTONDOWN:
    case os::WM_RBUTTONDOWN: {
        const os::Message copy = m;
        EndSplash(&copy);
        return 0;
    }
    default:
        return os::DefaultMessageHandling(m);
    }
}

} // namespace

void ShowSplash(CMainFrame* frame)
{
    if (gShowSplash == 0 || gSplash) return;
    gSplash = std::make_unique<CSplashWindow>();
    if (!gSplash->Create(frame)) gSplash.reset();
}

bool SplashShown()
{
    return gSplash != nullptr;
}

void CloseSplash()
{
    EndSplash(nullptr);
}

void DiscardSplash()
{
    gSplash.reset();
}
