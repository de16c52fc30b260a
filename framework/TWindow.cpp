// Windows: opening through a host of their own, showing, closing and freeing, modal posing and the stack of
// modal windows whose hosts are disabled below the top one.
#include "framework/TWindow.h"

#include <algorithm>

#include "platform/McWindow.h"
#include "platform/PrivateMessages.h"

const os::RuntimeClass TWindow::kRuntimeClass = os::DeclareClass<TWindow, TView>("TWindow");
const os::RuntimeClass TFloatWindow::kRuntimeClass = os::DeclareClass<TFloatWindow, TWindow>("TFloatWindow");
static const os::ClassRegistrar sRegisterTWindow(TWindow::kRuntimeClass);
static const os::ClassRegistrar sRegisterTFloatWindow(TFloatWindow::kRuntimeClass);

std::vector<TWindow*> gWindowList;
std::vector<TWindow*> gModalWindows;

namespace {

constexpr int32_t kEscapeKeyCode = 27;

bool IsLive(const TWindow* window)
{
    return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
}

void EnableTopModalHost()
{
    if (!gModalWindows.empty() && gModalWindows.front()->fHostWindow)
        gModalWindows.front()->fHostWindow->EnableWindow(true);
}

} // namespace

TWindow::TWindow()
{
    fFocusView = this;
    fDialogBehavior.Init(true, kNoIdentifier, kNoIdentifier);
    fDialogBehavior.SetOwner(this);
    gWindowList.insert(gWindowList.begin(), this);
}

TWindow::~TWindow()
{
    LeaveWindowLists();
}

void TWindow::LeaveWindowLists()
{
    std::erase(gWindowList, this);
    auto it = std::find(gModalWindows.begin(), gModalWindows.end(), this);
    if (it != gModalWindows.end()) {
        gModalWindows.erase(it);
        EnableTopModalHost();
        // A window freed while its modal loop runs ends that loop; PoseModally notices the window is gone.
        if (!fDialogBehavior.fDismissed && os::ModalDepth() > 0)
            os::EndModalLoop(static_cast<int>(kNoIdentifier));
    }
}

void TWindow::SetDefaultAndCancel(FourCC defaultButton, FourCC cancelButton)
{
    fDialogBehavior.fDefaultButton = defaultButton;
    fDialogBehavior.fCancelButton = cancelButton;
}

bool TWindow::IsVisible()
{
    return fOpen && gDrawingEnabled && fHostWindow && fShown;
}

void TWindow::Open()
{
    if (!fHostWindow) SetHostWindow(new CMcWindow(this));
    fHostWindow->Send(kMsgMcWindow, kMcWindowOpened, static_cast<intptr_t>(fIdentifier));
    if (!IsVisible()) {
        fOpen = 1;
        if (fFocusView) fFocusView->ActivateInWindow(false);
        Show(true, true);
    }
    const HeldSubviews subs(*this);
    for (TView* sub : subs.Views())
        if (subs.Stays(sub)) sub->Open();
}

void TWindow::Close()
{
    fOpen = 0;
    if (fHostWindow && fHostWindow->HasHandle())
        fHostWindow->Send(kMsgMcWindow, kMcWindowClosed, static_cast<intptr_t>(fIdentifier));
    const HeldSubviews subs(*this);
    for (TView* sub : subs.Views())
        if (subs.Stays(sub)) sub->Close();
    Show(false, true);
}

void TWindow::Show(bool show, bool redraw)
{
    if (fHostWindow && fHostWindow->HasHandle())
        fHostWindow->Send(kMsgMcWindow, show ? kMcWindowShow : kMcWindowHide,
                          static_cast<intptr_t>(fIdentifier));
    const bool changed = (fShown != 0) != show;
    fShown = show ? 1 : 0;
    if (changed) PointerMayTellOtherwise();
    if (changed && redraw) ForceRedraw();
}

void TWindow::CloseAndFree()
{
    // Closing may free the window already (a view's own Close): then it is not freed twice.
    const HandlerHold hold(this);
    Close();
    Free();
}

void TWindow::Free()
{
    if (fFreed) return; // freed already while held
    if (CHostWindow* host = fHostWindow) {
        if (host->HasHandle()) {
            host->Send(kMsgIncludeRoot, 0, static_cast<intptr_t>(fIdentifier));
            // A framework window's host deletes itself here.
            host->Send(kMsgMcWindow, kMcWindowDestroy, static_cast<intptr_t>(fIdentifier));
        } else if (auto* own = dynamic_cast<CMcWindow*>(host)) {
            own->Detach();
            delete own;
        }
        // Only a host of this window's own is deleted; the game view outlives the trees it shows.
        SetHostWindow(nullptr);
    }
    FreeTree();
    ReleaseHandlerState();
    // Gone from the lists at once, held or not: IsLiveWindow answers false from here on.
    LeaveWindowLists();
    DeleteUnlessHeld();
}

TObject* TWindow::Clone() const
{
    ReportAssertion("McAppUI");
    return nullptr;
}

int32_t TWindow::HandleEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const HandlerHold hold(this);
    fDialogBehavior.DoEvent(number, source, event);
    if (!IsLive(this)) return 0; // dismissing freed nothing, but a handler up the chain may have
    return DoEvent(number, source, event);
}

int32_t TWindow::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtSelf26) {
        ReportAssertion("McAppUI");
        return 0;
    }
    return TEventHandler::DoEvent(number, source, event);
}

void TWindow::SetFocusView(TView* view)
{
    TView* next = view ? view : this;
    if (next == fFocusView) return;
    TView* old = fFocusView;
    fFocusView = next;
    if (old) old->FocusLost();
    next->FocusGained();
}

void TWindow::Center(bool horizontal, bool vertical)
{
    if (fHostWindow && fHostWindow->IsMcWindow()) {
        // The host is centred over the frame, the window with it.
        SetLocation(Point{(os::kFrameWidth - fSize.h) / 2, (os::kFrameHeight - fSize.v) / 2}, false);
        return;
    }
    if (fHostWindow) return; // the game view's tree stays where it is
    if (horizontal) fLocation.h = (os::kFrameWidth - fSize.h) / 2;
    if (vertical) fLocation.v = (os::kFrameHeight - fSize.v) / 2;
    UpdateGlobalOrigin();
}

void TWindow::SetLocation(Point location, bool redraw)
{
    if (auto* host = dynamic_cast<CMcWindow*>(fHostWindow)) host->MoveTo(location);
    TView::SetLocation(location, redraw);
}

void TWindow::SetTitle(const std::string& text)
{
    if (fHostWindow) fHostWindow->SetText(text);
}

std::string TWindow::GetTitle()
{
    return fHostWindow ? fHostWindow->GetText() : std::string();
}

FourCC TWindow::PoseModally()
{
    // Held while posed: freed meanwhile, it is out of the lists at once and deleted once the pose is over.
    const HandlerHold hold(this);
    const bool wasModal = IsModal();
    if (!wasModal) SetModal(true);
    if (!gModalWindows.empty() && gModalWindows.front()->fHostWindow)
        gModalWindows.front()->fHostWindow->EnableWindow(false);
    gModalWindows.insert(gModalWindows.begin(), this);
    fDialogBehavior.RunModal();
    if (!IsLive(this)) return kNoIdentifier; // freed while posed
    const FourCC result = fDialogBehavior.fDismisser;
    RemoveModalWindow(this);
    if (!wasModal) SetModal(false);
    RestoreWaitCursorIfBusy();
    return result;
}

bool IsLiveWindow(const TWindow* window)
{
    return window && IsLive(window);
}

FourCC PoseThenCloseAndFree(TWindow* window)
{
    if (!window) return kNoIdentifier;
    const FourCC answer = window->PoseModally();
    if (!IsLive(window)) return kNoIdentifier;
    window->Close();
    window->Free();
    return answer;
}

void PushModalWindow(TWindow* window)
{
    if (!gModalWindows.empty() && gModalWindows.front()->fHostWindow)
        gModalWindows.front()->fHostWindow->EnableWindow(false);
    gModalWindows.insert(gModalWindows.begin(), window);
}

bool RemoveModalWindow(TWindow* window)
{
    auto it = std::find(gModalWindows.begin(), gModalWindows.end(), window);
    if (it == gModalWindows.end()) return false;
    gModalWindows.erase(it);
    EnableTopModalHost();
    return true;
}

CHostWindow* GetModalHostWindow()
{
    return gModalWindows.empty() ? nullptr : gModalWindows.front()->fHostWindow;
}

CHostWindow* GetFrontHostWindow()
{
    return gWindowList.empty() ? nullptr : gWindowList.front()->fHostWindow;
}

TWindow* FrontWindowClosingOnEscape()
{
    TWindow* front = gWindowList.empty() ? nullptr : gWindowList.front();
    return front && front->fClosesOnEscape && front->fOpen && front->fShown ? front : nullptr;
}

int32_t TWindow::DoKeyEvent(KeyEventRec& key)
{
    if (fClosesOnEscape && key.fCode == kEscapeKeyCode && FrontWindowClosingOnEscape() == this) {
        CloseAndFree();
        return 1;
    }
    return TView::DoKeyEvent(key);
}

void TWindowIterator::Init(bool unused)
{
    (void)unused;
    fWindows = gWindowList;
    fPosition = 0;
    fCurrent = nullptr;
}

TWindow* TWindowIterator::First()
{
    fPosition = 0;
    fCurrent = fWindows.empty() ? nullptr : fWindows[0];
    return fCurrent;
}

TWindow* TWindowIterator::Next()
{
    ++fPosition;
    fCurrent = fPosition < fWindows.size() ? fWindows[fPosition] : nullptr;
    return fCurrent;
}
