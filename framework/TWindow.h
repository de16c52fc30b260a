// Windows: the roots of view trees shown on their own, with the dialog behaviour that maps Return and
// Escape to buttons and runs the modal loop, the focus view, the list of windows and the modal stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/TView.h"

class TWindow : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;           // the host's style family (0-5, with bit 3; 48; 8000)
    TView* fFocusView = nullptr; // the window itself after construction
    uint8_t fStyleA = 0;         // kept only
    uint8_t fStyleB = 0;         // kinds 48 and 8000: a caption with a system menu, else a pop-up
    uint8_t fStyleC = 0;         // kept only
    uint8_t fStyleD = 0;         // kept only
    uint8_t fStyleE = 0;         // the host stays on top of other windows
    uint8_t fStyleF = 0;         // kept only
    TDialogBehavior fDialogBehavior;
    uint8_t fOpen = 0;
    int16_t fWindowAttribute = 0; // kept only
    // A floating window over a screen that Escape closes (a building's window over the industry screen):
    // while it is the front window, Escape is its own and does not leave the screen under it.
    bool fClosesOnEscape = false;

    TWindow(); // joins gWindowList
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    ~TWindow() override; // leaves gWindowList and gModalWindows

    virtual void SetModal(bool modal) { fDialogBehavior.fModal = modal ? 1 : 0; }
    virtual void SetDefaultAndCancel(FourCC defaultButton, FourCC cancelButton);
    virtual bool IsModal() const { return fDialogBehavior.fModal != 0; }
    // Runs the window's modal loop; returns the identifier of the item that dismissed it.
    virtual FourCC PoseModally();
    virtual bool IsDismissed() const { return fDialogBehavior.fDismissed != 0; }
    virtual void Dismiss(FourCC identifier, bool accept) { fDialogBehavior.Dismiss(identifier, accept); }
    virtual TDialogBehavior* GetDialogBehavior() { return &fDialogBehavior; }
    virtual void SetFocusView(TView* view);
    virtual void Center(bool horizontal, bool vertical);
    // A window in a host of its own moves its host along: the host's surface is where it is drawn and
    // where its clicks land, and its views' global frames must say the same place.
    void SetLocation(Point location, bool redraw) override;
    virtual void Show(bool show, bool redraw);
    virtual void CloseAndFree();
    virtual void SetTitle(const std::string& text);
    virtual std::string GetTitle();

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    int32_t HandleEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TWindow* GetWindow() override { return this; }
    TWindow* GetOwningWindow() override { return this; }
    void Open() override;
    void Close() override;
    bool IsVisible() override;
    Rect LocalToWindowRect(const Rect& rect) override { return rect; }
    Point LocalToWindowPoint(Point p) override { return p; }
    Point LocalToWindowPoint2(Point p) override { return p; }
    Point WindowToLocalPoint(Point p) override { return p; }
    int32_t HitTest(Point p) override
    {
        (void)p;
        return 3;
    }
    void Free() override;
    TObject* Clone() const override;

    int32_t HostWindowKind() override { return fKind; }
    bool HostTitleBarFlag() override { return fStyleB != 0; }
    bool HostStayOnTopFlag() override { return fStyleE != 0; }
private:
    // Leaves the window list and the modal stack (ending the modal loop it runs): when it is freed, held or
    // not.
    void LeaveWindowLists();
};

// True while the window stands (it is in the window list). What runs while a window is posed modally (a
// key, a posted command, the program ending) may free it, and the views of the screen under it: whoever
// posed it asks before touching it, or anything it held, again.
bool IsLiveWindow(const TWindow* window);
// Poses the window modally, then closes and frees it unless it is gone already; the answer (kNoIdentifier
// when it was freed while posed).
FourCC PoseThenCloseAndFree(TWindow* window);

class TFloatWindow : public TWindow {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual FourCC GetClassTag() const { return MakeFourCC("fwnd"); }
};

// Every live window, newest first; the windows posed modally, top first.
extern std::vector<TWindow*> gWindowList;
extern std::vector<TWindow*> gModalWindows;

void PushModalWindow(TWindow* window);
bool RemoveModalWindow(TWindow* window);
CHostWindow* GetModalHostWindow();
CHostWindow* GetFrontHostWindow();
// The front framework window when it is shown and Escape closes it, else null.
TWindow* FrontWindowClosingOnEscape();

class TWindowIterator {
public:
    void Init(bool unused = true);
    TWindow* First();
    TWindow* Next();
    bool More() const { return fCurrent != nullptr; }

private:
    std::vector<TWindow*> fWindows;
    size_t fPosition = 0;
    TWindow* fCurrent = nullptr;
};
