// The framework's core: event handlers and their chain, idlers, events and commands, behaviours, the
// dialog behaviour every window carries, and the framework application with its target and idler list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "oslayer/App.h"
#include "oslayer/Bytes.h"
#include "platform/TObject.h"
#include "platform/ViewHost.h"

class TBehavior;
class TCommand;
class TEvent;
class TWindow;

// Four-character identifiers ('okay'), as the stand-in layer makes them.
using os::FourCC;
using os::MakeFourCC;
constexpr FourCC kNoIdentifier = 0x20202020; // '    '

// The framework's event numbers.
enum FrameworkEvent : int32_t {
    kEvtControlDefault = 1,
    kEvtCheckBox = 4,
    kEvtClusterDefault = 5,
    kEvtEditTextDefault = 6,
    kEvtPictureDefault = 10,
    kEvtRadioSelect = 12,
    kEvtStaticTextDefault = 13,
    kEvtNoCancelButton = 21,
    kEvtNoDefaultButton = 22,
    kEvtFocusLost = 25,
    kEvtSelf26 = 26,
    kEvtSelf27 = 27,
    kEvtHiliteOn = 31,
    kEvtHiliteOff = 32,
    kEvtHiliteToggle = 33,
    kEvtDismiss = 34
};

constexpr int32_t kIdleNever = 0x7fffffff; // an idle frequency that never comes due

class TEventHandler : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fEnabled = 0;                  // 1 after Init
    uint8_t fShown = 0;                    // 1 after Init; used by views
    TEventHandler* fNextHandler = nullptr; // where unhandled events climb
    int32_t fIdleFrequency = kIdleNever;   // ticks of 16 ms between idle calls
    uint32_t fLastIdleTick = 0;            // TickCount of the last idle call that finished its work
    TBehavior* fBehavior = nullptr;        // owned
    FourCC fIdentifier = 0;                // '    ' after Init

    TEventHandler() = default;
    TEventHandler(const TEventHandler&) = default;
    ~TEventHandler() override = default;

    void Init(TEventHandler* nextHandler);

    virtual bool IsEnabled() const { return fEnabled != 0; }
    virtual void SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }
    virtual TEventHandler* GetNextHandler() const { return fNextHandler; }
    virtual void PostEvent(TEvent* event);
    virtual void PostCommand(TCommand* command);
    virtual int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event);
    virtual int32_t HandleEvent(int32_t number, TEventHandler* source, TEvent* event);
    virtual int32_t DoCommand(int32_t number);
    virtual int32_t DoKeyEvent(KeyEventRec& key);
    virtual bool DoIdle(int32_t phase);
    virtual int32_t GetIdleFrequency() const { return fIdleFrequency; }
    virtual void SetIdleFrequency(int32_t ticks) { fIdleFrequency = ticks; }
    virtual TWindow* GetWindow() { return nullptr; }
    virtual bool UnusedHook() { return false; }
    virtual int32_t WillingToResignTarget() { return 0; }
    virtual void ResigningTarget() {}
    virtual void HandleResignFailure(int32_t code) { (void)code; }
    virtual void FocusGained() {}
    virtual void FocusLost();
    virtual void SendEvent26();
    virtual void SendEvent27();
    virtual bool BecomeTarget();
    virtual bool ResignTarget();
    virtual void ActivateInWindow(bool redraw) { (void)redraw; }
    virtual bool IsTarget();
    virtual TBehavior* RemoveBehavior(TBehavior* behavior);
    virtual void AddBehavior(TBehavior* behavior);

    // Called by the application's Idle: see the definition for the rules of the frequency.
    void HandleIdle(int32_t phase);

    // The holds of the walks and handlers now running over the handler (HandlerHold). What a handler runs (a
    // window posed, a screen changed, a step of the turn engine run meanwhile) may free the very views the
    // walk or the handlers above it still stand in: a view freed while held leaves its tree at once and is
    // marked freed, but its memory stays until the last hold lets go (TView). Other handlers take no holds:
    // TakeHold answers whether the handler took it, and only a hold taken is let go.
    virtual bool TakeHold() { return false; }
    virtual void LetGoHold() {}
    // Freed while held: out of its tree and of every list, to be passed over and touched no more.
    virtual bool IsFreed() const { return false; }

    void Free() override;
    TObject* Clone() const override;

protected:
    // What Free does before deleting: the target passes on and the behaviour is freed.
    void ReleaseHandlerState();
};

// A handler held while a walk or a handler runs in it (TEventHandler::TakeHold): freed meanwhile, it keeps its
// memory until the hold lets go, so the code after the call meets a handler marked freed, not freed memory.
class HandlerHold {
public:
    explicit HandlerHold(TEventHandler* handler) : fHandler(handler && handler->TakeHold() ? handler : nullptr) {}
    ~HandlerHold()
    {
        if (fHandler) fHandler->LetGoHold();
    }
    HandlerHold(const HandlerHold&) = delete;
    HandlerHold& operator=(const HandlerHold&) = delete;

private:
    TEventHandler* fHandler;
};

// Hands the key to the handler, held while it takes it.
int32_t PassKey(TEventHandler* handler, KeyEventRec& key);

class TEvent : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fValue = 0;  // a command's number in TCommand
    int32_t fNumber = 0; // the event number
    TEventHandler* fSource = nullptr;
    TEventHandler* fTarget = nullptr;

    // What the main frame calls for a posted event (kMsgPostedEvent). Only commands are posted; any other
    // event is freed unperformed.
    virtual void PerformPosted() { Free(); }
};

class TCommand : public TEvent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TEventHandler* fPerformer = nullptr; // the handler whose PerformCommand runs it

    // Both numbers become the number, the target and the performer the given handler (the application
    // when none); the three further values are not used.
    void Init(int32_t number, TEventHandler* target = nullptr, int32_t a = 0, int32_t b = 0, int32_t c = 0);
    virtual void Perform();
    virtual void DoIt() {}
    void PerformPosted() override { Perform(); }
};

class TCommandHandler : public TEventHandler {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void PerformCommand(TCommand* command);
};

class TApplication : public TCommandHandler {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TEventHandler* fTarget = nullptr; // the handler that receives focus-like requests
    int16_t fCleared = 0;
    std::vector<TEventHandler*> fIdlers; // newest first

    TApplication(); // becomes gApplication
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void PostEvent(TEvent* event) override;
    int32_t DoCommand(int32_t number) override;
    virtual void SetTarget(TEventHandler* handler) { fTarget = handler; }
    virtual TEventHandler* GetTarget() const { return fTarget; }
    virtual void EmptyHook(int32_t a, int32_t b, int32_t c) { (void)a, (void)b, (void)c; }
    virtual bool InstallIdler(TEventHandler* handler, bool install);
    virtual void Idle(int32_t phase);
};

extern TApplication* gApplication;

class TBehavior : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    FourCC fIdentifier = kNoIdentifier;
    TEventHandler* fOwner = nullptr;
    uint8_t fEnabled = 1;

    virtual void SetOwner(TEventHandler* owner) { fOwner = owner; }
    virtual bool IsEnabled() const { return fEnabled != 0; }
    virtual void SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }
    virtual void DrawHook(const Rect& rect) { (void)rect; }
};

class TDialogBehavior : public TBehavior {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fModal = 0;
    FourCC fDefaultButton = kNoIdentifier;
    FourCC fCancelButton = kNoIdentifier;
    FourCC fDismisser = kNoIdentifier; // the item that dismissed the window
    uint8_t fDismissed = 1;

    void Init(bool modal, FourCC defaultButton, FourCC cancelButton);
    virtual void Dismiss(FourCC identifier, bool accept);
    virtual int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event);
    virtual void DoKeyEvent(KeyEventRec& key);
    virtual void DoCommandKey(KeyEventRec& key);
    virtual void RunModal();
    // The button Escape presses: the cancel button; in a window posed modally that names none, its only way
    // out (the one shown, enabled button that dismisses it, or its default button), or else its Cancel
    // ('cncl' or 'canc'); none otherwise.
    FourCC EscapeButton() const;

private:
    void PressButton(FourCC identifier, int32_t missingEvent);
};

// For loops that wait for the player outside the message loop: idles while nothing is queued, then
// handles one message. Returns 1, or the application's exit code once the program is quitting (0 when
// nothing can happen any more, headless).
int32_t PumpOneMessage();
// Shows the wait cursor again when a phase step of the turn engine is running; installed by the application
// shell (its busy-step marker), nothing until then. Called after a window's modal run.
void SetRestoreWaitCursorHook(std::function<void()> hook);
void RestoreWaitCursorIfBusy();
// True while a framework dialog runs its modal loop (the game view's mouse input is off).
bool IsGameInputSuspended();
// The idle function the message loops run: the application's idle work, due idlers first, without
// spinning (it asks to be woken when the next idler comes due).
os::IdleFunc FrameworkIdleFunc();
// The class-library application's idle work for a count (the stand-in until the application shell's own):
// count 0 also runs the idlers' phase 0; every count runs phase 1. Always TRUE.
bool FrameworkOnIdle(int32_t count);
