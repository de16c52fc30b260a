// The application's message loop: one thread, a FIFO queue of posted messages, sent messages delivered at
// once, timers by id delivered as WM_TIMER, idle calls while no message waits, nested modal loops and quit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace os {

using TargetId = uint32_t; // who a message is for: a window or another receiver of the game
constexpr TargetId kNoTarget = 0;

struct Message {
    TargetId fTarget;  // receiver; its handler gets the message
    uint32_t fMessage; // WM_* or a private number of the game
    uintptr_t fWParam;
    intptr_t fLParam;
};

// A receiver's handler; what it returns is what SendMessage returns. Handlers pass what they do not handle
// to DefaultMessageHandling, as window procedures pass on to the host's default.
using MessageHandler = std::function<intptr_t(const Message&)>;

// Called while no message waits. Returns kIdleAgain to be called again at once, kIdleWait when it has nothing
// more to do until a message arrives, or a number of milliseconds after which it wants to run again.
using IdleFunc = std::function<int32_t()>;
constexpr int32_t kIdleAgain = 0;
constexpr int32_t kIdleWait = -1;

// What a modal loop answers when nothing can end it any more (headless, with no input and no timer left).
constexpr int kModalAbandoned = -1;

// Where input comes from: the window back end. Poll posts what has arrived; Wait blocks for at most
// timeoutMs (kWaitForever: without limit) and posts what arrived, returning false when nothing can ever
// arrive (a headless run whose script is spent), so the loop does not wait forever.
constexpr int32_t kWaitForever = -1;
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void Poll() = 0;
    virtual bool Wait(int32_t timeoutMs) = 0;
};
// Installs the input source (not owned); nullptr leaves a queue fed only by the program itself, whose waits
// let time pass on the current clock.
void SetEventSource(EventSource* source);

// Sees every message as it is taken off the queue, before it is dispatched; the window keeps its key state
// this way, as of the message being handled. One observer; an empty function removes it.
void SetMessageObserver(std::function<void(const Message&)> observer);

// Sees every input message as it is taken off the queue, after the observer, and may readdress it: the
// window sends mouse input to the child surface under the pointer (or holding the capture) and keys to the
// one with the focus, as the host decides at the time the message is taken. One router; empty removes it.
void SetMessageRouter(std::function<void(Message&)> router);

// Asked when no posted message waits, before timers: may answer a WM_PAINT for a surface that needs
// painting (true), and otherwise does what it needs to before the loop idles (the window composes and
// presents its surfaces). One source; an empty function removes it.
void SetPaintHook(std::function<bool(Message&)> source);

// Handlers by receiver; an empty handler removes the receiver's.
void SetMessageHandler(TargetId target, MessageHandler handler);
// The host's default: WM_CLOSE ends the program (PostQuit(0)); everything else answers 0.
intptr_t DefaultMessageHandling(const Message& message);

void PostMessage(TargetId target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
intptr_t SendMessage(TargetId target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
intptr_t DispatchMessage(const Message& message);
// Takes the oldest posted message, or when none is posted a WM_TIMER of a due timer. False when neither.
bool TakeMessage(Message& out);
size_t PostedMessageCount();
// Whether a message posted and not yet taken answers `match`.
bool AnyPosted(const std::function<bool(const Message&)>& match);
// How many messages TakeMessage has handed out so far (an idle function tells a fresh idle period by it).
uint64_t TakenMessageCount();

// Starts or restarts timer `id` of `target`: a WM_TIMER (wparam = id) every `ms` milliseconds. Like the
// host's timers it is delivered only when no posted message waits, missed periods are not made up, and
// periods below 10 ms count as 10.
void SetTimer(TargetId target, uint32_t id, uint32_t ms);
bool KillTimer(TargetId target, uint32_t id); // false when there was no such timer
bool HasTimer(TargetId target, uint32_t id);
size_t TimerCount();

// Runs the main loop until PostQuit; returns the quit code. Headless, it also ends (with 0) once nothing
// can happen any more: no message, no timer, no input left.
int RunLoop(const IdleFunc& idle = {});
// Runs a nested loop until EndModalLoop ends it (or the program quits, or nothing can happen any more);
// messages keep flowing to every receiver meanwhile. Returns the EndModalLoop result, or kModalAbandoned.
int RunModalLoop(const IdleFunc& idle = {});
// Idles (as the loops do) until a message can be taken, then handles that one message.
enum class PumpResult { kHandled, kQuit, kNothingLeft };
PumpResult PumpOne(const IdleFunc& idle = {});
void EndModalLoop(int result); // ends the innermost modal loop; ignored when none runs
// Runs the loop for `ms` milliseconds of the current clock (headless: virtual time passes at once), as a
// modal loop that ends by itself; EndModalLoop of an outer loop is not taken by it. For traces and tests.
void RunLoopFor(uint32_t ms, const IdleFunc& idle = {});
int ModalDepth();
// Called each time the outermost modal loop has returned (ModalDepth() is 0 again). One observer; an empty
// function removes it.
void SetModalLoopsEndedObserver(std::function<void()> observer);

void PostQuit(int code);
bool QuitRequested();
int QuitCode();

// Empties the queue, drops timers, handlers and a pending quit; the input source and observer stay. For
// start-up and tests.
void ResetApp();

} // namespace os
