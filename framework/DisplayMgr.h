// The display manager and the game windows: the main game window built from its template (the root the game
// view hosts) with the game's keyboard shortcuts, the shared off-screen world, the dialog window class and a
// view that shows an off-screen world.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/TWindow.h"
#include "platform/QuickDraw.h"

constexpr int16_t kMainViewTemplateSmall = 2001; // a main device of at most 640 x 480
constexpr int16_t kMainViewTemplateLarge = 2002;
constexpr uint16_t kKeyHandledMark = 666; // a key event's repeat count once the game window had it

class TDisplayMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fMainView = nullptr; // the game window; none until Init and after it is freed
    int16_t fDepth = 8;
    int16_t fModeFlag = 0;
    int16_t fMainViewTemplate = kMainViewTemplateSmall;
    std::array<uint8_t, 3> fColorTriple{};
    GDHandle fDevice = nullptr; // the device query gives none
    int16_t fCopiedScreen = 0;  // whose picture the shared world holds

    TDisplayMgr() = default;
    TDisplayMgr(const TDisplayMgr&) = delete;
    TDisplayMgr& operator=(const TDisplayMgr&) = delete;
    ~TDisplayMgr() override;

    virtual void Init();
    virtual int16_t NewWorld(GWorldPtr* world, int16_t depth, const Rect& bounds);
    virtual GWorldPtr GetScreenWorld();
    static void DisposeWorld(GWorldPtr* world);
    virtual void CopyMainWindowToWorld(int16_t screen);
    virtual void ShowMessage(const std::string& text, int32_t option);
    virtual std::array<uint8_t, 3> SetColorTriple(uint8_t a, uint8_t b, uint8_t c);
    virtual void CloseFloatingWindows();
    TView* GetMainView() const { return fMainView; }
    void Free() override { delete this; }
};

// The main game window: the screens live inside it; its key handling gives the game's shortcuts.
class TGameWindow : public TWindow {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fValue20 = 20; // kept only, as the four below
    int32_t fValueA = 0;
    int32_t fValueB = 0;
    int32_t fValueC = 0;
    int32_t fValueD = 0;

    void Free() override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    // A press while turns are run off ends the run and is taken by nothing else; so is its release.
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    bool HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    void Open() override;
    virtual void FitToScreen();
    virtual void EmptyHook1() {}
    virtual void EmptyHook2() {}

private:
    bool fPressEndedRunOff = false; // the press in progress ended a run: its release is dropped too
};

// A plain window class for dialog templates.
class TDlgWindow : public TWindow {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// Shows an off-screen world.
class TGWorldPeeker : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fWorld = nullptr; // not owned
    void Draw(const Rect& rect) override;
};

// What the game window's shortcuts ask of the game; each may be left empty.
struct GameWindowHooks {
    std::function<bool()> fHasGame; // the turn engine exists
    std::function<int32_t()> fRunningPhase;
    std::function<void()> fPostStep;
    std::function<void(int32_t phase)> fRequestScreen;
    std::function<int32_t()> fGrantNextTech;         // -1 when none is left
    std::function<void(int32_t tech)> fShowTechPage; // the text page of a technology gained
    std::function<void(int32_t sound)> fPlaySound;
    std::function<bool()> fHasHelp;
    std::function<void()> fShowScreenHelp;
    std::function<void()> fShowQueryFloater;
    std::function<void()> fStopMovie;
    // Ends a run of turns being run off (the count to 0); false when none is running.
    std::function<bool()> fEndRunOff;
};
void InstallGameWindowHooks(GameWindowHooks hooks);

extern TDisplayMgr* gDisplayMgr;
extern GWorldPtr gScreenWorld;
