// The main frame: the one top-level window's receiver, the phase pump (one turn-engine step per posted
// kCmdNextPhase), the deferred command and screen-switch messages, and the frame's background.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "oslayer/App.h"
#include "platform/QuickDraw.h"

class CGamePalette;
class CDib;

constexpr uint32_t kCmdNextPhase = 100;                // WM_COMMAND: one step of the turn engine
constexpr uint32_t kCmdStartNextPhase = 32771;         // the developer menu's "Start Next Phase"
constexpr uint32_t kCmdRunOffTurns = 32790;            // the developer menu's "Run Off Turns..."
constexpr uint32_t kCmdEditCopy = 57634;               // the class library's copy; nothing handles it
// The developer menu's commands that a key reaches (app/DeveloperCommands.cpp runs them).
constexpr uint32_t kCmdDevConductDiplomacy = 32787; // Ctrl+C
constexpr uint32_t kCmdDevWarpToScreen = 32780;     // Ctrl+W
constexpr uint32_t kCmdDevSwitchPowers = 32789;     // Ctrl+G
constexpr uint32_t kCmdDevBequeathGoodies = 32791;  // Ctrl+B
constexpr uint32_t kCmdDevTestSomething = 32788;    // Ctrl+!
constexpr uint32_t kCmdDevDumpViews = 32785;        // Ctrl+D
constexpr uint32_t kCmdDevRefresh = 32786;          // Ctrl+R
constexpr uint32_t kCmdDevPeekAtPicture = 32792;    // Ctrl+Alt+Shift+P
constexpr uint32_t kCmdDevMissionSnooper = 32797;   // Ctrl+Alt+Shift+M
constexpr uint32_t kCmdDevMapEditor = 32798;        // Ctrl+Alt+Shift+E
constexpr COLORREF kFrameTiledBackground = 0x0100005F; // palette index 95: tile the background picture

class CMainFrame {
public:
    CGamePalette* fPalette = nullptr; // the game palette; the resource manager owns it
    COLORREF fBackgroundColor = kFrameTiledBackground;
    CDib* fBackgroundPicture = nullptr; // the tiled background; none in this build
    std::vector<uint32_t> fCommands;    // WM_COMMAND numbers the frame did not handle, oldest first
    bool fGameMode = false;             // EnterGameMode ran: the splash is gone and the game is shown

    CMainFrame();  // becomes gMainFrame
    ~CMainFrame(); // stops receiving the window's messages
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Becomes the receiver of os::kMainWindowId and takes the game palette from the resource manager.
    void Create();
    intptr_t WindowProc(const os::Message& message);

    // Runs one step of the turn engine under the wait cursor, the busy-step marker set. A kCmdNextPhase
    // that arrives while a step runs (a modal loop inside the step delivers it) is not run inside that
    // step: it is kept and runs once the running step has returned. A step asked for before the game was
    // replaced (`ticket` at most the last one forgotten, ForgetPostedSteps) is dropped.
    // A step that arrives while no step runs and the person has a window posed (a modal loop runs) waits,
    // when the game holds its steps then (SetStepHoldHook), until the last such window is gone: no turn
    // passes under the game menu or a box.
    void OnNextPhase(uintptr_t ticket = 0);
    // The steps kept while one ran, and those held under a window, are the game's that is being replaced
    // (ForgetPostedSteps).
    void ForgetDeferredSteps()
    {
        fDeferredSteps = 0;
        fHeldSteps.clear();
    }
    // The last modal loop has ended: the steps held under it are posted again, in the order they came, unless
    // an order given in the window asked for the turn's next step itself meanwhile (the game menu's Save asks
    // for its screen; the turn goes back to the step held once the screen is done): they are dropped then,
    // as running them too would skip a step of the turn; the window's own, if it was held too, is posted.
    void ReleaseHeldSteps();
    // Kept, held or running: the turn engine is under way, and waits for no answer of the person's.
    bool StepsUnderWay() const { return fDeferredSteps > 0 || !fHeldSteps.empty(); }
    COLORREF SetBackgroundColor(COLORREF colour); // returns the previous colour
    // The splash has ended and the game takes the window, as the display mode chosen has it: filling the
    // screen, or a window (the display-mode choice set it at start-up and the preferences change it). The
    // frame keeps its 640 x 480 client area, scaled with its aspect either way.
    void EnterGameMode(int32_t width, int32_t height);

private:
    int32_t fDeferredSteps = 0;        // steps asked for while one ran
    std::vector<uintptr_t> fHeldSteps; // tickets of the steps held under the person's window, oldest first
    uintptr_t fStepsPostedAtHold = 0;  // how many steps had been asked for when the first one was held
};

extern CMainFrame* gMainFrame;

// What the frame calls above this layer: the turn engine's step, the view manager's screen switch and the
// application's close. Installed by the application shell; empty ones do nothing.
struct MainFrameHooks {
    std::function<void()> fStep;                     // one TSimMgr step
    std::function<void(int32_t screen)> fShowScreen; // the view manager's ShowScreen for the current power
    std::function<void(uint32_t command)> fCommand;  // other WM_COMMAND numbers (the developer menu)
    // Whether the game takes a command of the keys now (every WM_COMMAND but the engine's own step,
    // kCmdNextPhase): one it does not take is dropped, neither run nor noted. Empty: every one is taken.
    std::function<bool(uint32_t command)> fTakesCommand;
};
void SetMainFrameHooks(MainFrameHooks hooks);
MainFrameHooks& GetMainFrameHooks();

// The busy-step marker: non-null exactly while OnNextPhase runs a step.
const void* BusyStepMarker();
// Whether steps that arrive under a window the person has posed are held until it is gone (see OnNextPhase);
// installed by the application shell. Empty: none is held.
void SetStepHoldHook(std::function<bool()> holds);
// Whether a step of the turn engine is asked for and has not yet run (posted, kept or held), or runs now:
// the turn is under way, and an order to play on would make a step more.
bool StepUnderWay();
// The wait cursor: shown while a step runs and again after a modal run inside it; how many times it was
// shown, for tests (the host's cursor itself is not changed in this build).
bool WaitCursorShown();
int32_t WaitCursorShowCount();
void RestoreWaitCursorIfStepBusy();
// Holds the wait cursor for as long as something apart from a step needs it (the splash window, saving, loading): shown
// from the first Begin until the matching End, whatever steps start and end meanwhile.
void BeginWaitCursor();
void EndWaitCursor();

// The frame's keyboard shortcuts: Ctrl+Alt+Shift+T (run off turns), Ctrl+Insert (copy) and, as the way to
// reach the developer menu without a menu bar, the keys it shows beside its commands (Ctrl+P "Start Next
// Phase" and the ones above) and Ctrl+Alt+Shift+P and +M for the two it gives none. A key with its modifiers
// (kModCtrl, kModShift, kModAlt) that is one of them posts its command to the main window; true then.
bool TranslateFrameAccelerator(int32_t key, int32_t modifiers);

// Posted to the main window, run later from the message loop in the order posted.
void PostNextPhase();
// The game is replaced by another (a new one started): the steps the old one asked for and that have not run
// yet are dropped, so that none of them runs the new game's first phases (the new game asks for its own).
void ForgetPostedSteps();
void PostShowScreen(int32_t screen); // 16 bits, sign-extended on arrival
void PostCloseMainWindow();
