// The single-threaded message queue, timers and the (nested) message loops.
#include "oslayer/App.h"

#include "oslayer/Clock.h"
#include "oslayer/WindowMessages.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace os {

namespace {

constexpr uint32_t kMinTimerMs = 10; // the host's shortest timer period

struct Timer {
    uint32_t fIntervalMs;
    uint32_t fDueMs; // on the current clock, wrapping
    uint64_t fOrder; // setting order, to break ties between timers due together
};

struct ModalState {
    bool fEnded = false;
    int fResult = kModalAbandoned;
};

struct AppState {
    std::deque<Message> fQueue;
    std::map<TargetId, MessageHandler> fHandlers;
    std::map<std::pair<TargetId, uint32_t>, Timer> fTimers;
    std::vector<ModalState*> fModalStack; // innermost last
    EventSource* fSource = nullptr;
    std::function<void(const Message&)> fObserver;
    std::function<void(Message&)> fRouter;
    std::function<bool(Message&)> fPaintHook;
    std::function<void()> fModalLoopsEnded;
    uint64_t fTimerOrder = 0;
    uint64_t fTaken = 0;
    bool fQuit = false;
    int fQuitCode = 0;
};

AppState& State()
{
    static AppState state;
    return state;
}

// The timer due first, or end() when none; "first" is measured from now, so the wrap of the clock is
// harmless.
std::map<std::pair<TargetId, uint32_t>, Timer>::iterator EarliestTimer(uint32_t now)
{
    auto& timers = State().fTimers;
    auto best = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (best == timers.end()) {
            best = it;
            continue;
        }
        const int32_t a = MsBetween(now, it->second.fDueMs), b = MsBetween(now, best->second.fDueMs);
        if (a < b || (a == b && it->second.fOrder < best->second.fOrder)) best = it;
    }
    return best;
}

// Milliseconds until the next timer is due (0 when one is due), or kWaitForever when none runs.
int32_t MsUntilNextTimer()
{
    const uint32_t now = NowMs();
    auto it = EarliestTimer(now);
    if (it == State().fTimers.end()) return kWaitForever;
    const int32_t wait = MsBetween(now, it->second.fDueMs);
    return wait < 0 ? 0 : wait;
}

int32_t ShorterWait(int32_t a, int32_t b)
{
    if (a < 0) return b;
    if (b < 0) return a;
    return a < b ? a : b;
}

bool LoopShouldEnd(const ModalState* modal)
{
    return State().fQuit || (modal && modal->fEnded);
}

// The loop shared by the main and the modal loops. Returns false when it stopped because nothing can
// happen any more.
bool RunLoopUntilEnded(const IdleFunc& idle, const ModalState* modal, bool once = false)
{
    AppState& s = State();
    bool idleWanted = true; // a message arrived since idle last said it had nothing to do
    int32_t idleWakeMs = kWaitForever;
    uint32_t idleAskedAt = 0; // when idle asked to be woken after idleWakeMs
    while (!LoopShouldEnd(modal)) {
        if (s.fSource) s.fSource->Poll();
        Message message;
        if (TakeMessage(message)) {
            DispatchMessage(message);
            if (once) return true;
            idleWanted = true;
            continue;
        }
        if (idle && idleWakeMs >= 0 && MsBetween(idleAskedAt, NowMs()) >= idleWakeMs) idleWanted = true;
        if (idle && idleWanted) {
            const int32_t answer = idle();
            idleWanted = answer == kIdleAgain;
            idleWakeMs = answer > 0 ? answer : kWaitForever;
            idleAskedAt = NowMs();
            continue;
        }
        // Nothing to do: block until the next timer, the time idle asked for, or input.
        int32_t wait = MsUntilNextTimer();
        if (idle && idleWakeMs >= 0) {
            const int32_t left = idleWakeMs - MsBetween(idleAskedAt, NowMs());
            wait = ShorterWait(wait, left < 0 ? 0 : left);
        }
        if (LoopShouldEnd(modal)) break;
        if (s.fSource) {
            if (!s.fSource->Wait(wait)) return false;
        } else {
            if (wait < 0) return false;
            SleepMs(static_cast<uint32_t>(wait));
        }
    }
    return true;
}

} // namespace

void SetEventSource(EventSource* source)
{
    State().fSource = source;
}

void SetMessageObserver(std::function<void(const Message&)> observer)
{
    State().fObserver = std::move(observer);
}

void SetMessageRouter(std::function<void(Message&)> router)
{
    State().fRouter = std::move(router);
}

void SetPaintHook(std::function<bool(Message&)> source)
{
    State().fPaintHook = std::move(source);
}

void SetMessageHandler(TargetId target, MessageHandler handler)
{
    if (handler)
        State().fHandlers[target] = std::move(handler);
    else
        State().fHandlers.erase(target);
}

intptr_t DefaultMessageHandling(const Message& message)
{
    if (message.fMessage == WM_CLOSE) PostQuit(0);
    return 0;
}

void PostMessage(TargetId target, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    State().fQueue.push_back(Message{target, message, wParam, lParam});
}

intptr_t SendMessage(TargetId target, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return DispatchMessage(Message{target, message, wParam, lParam});
}

intptr_t DispatchMessage(const Message& message)
{
    auto& handlers = State().fHandlers;
    auto it = handlers.find(message.fTarget);
    if (it == handlers.end()) return DefaultMessageHandling(message);
    // A copy, so a handler may replace or remove itself while it runs.
    const MessageHandler handler = it->second;
    return handler(message);
}

bool TakeMessage(Message& out)
{
    AppState& s = State();
    if (!s.fQueue.empty()) {
        out = s.fQueue.front();
        s.fQueue.pop_front();
        if (s.fObserver) s.fObserver(out);
        if (s.fRouter) s.fRouter(out);
        ++s.fTaken;
        return true;
    }
    if (s.fPaintHook && s.fPaintHook(out)) {
        ++s.fTaken;
        return true;
    }
    const uint32_t now = NowMs();
    auto it = EarliestTimer(now);
    if (it == s.fTimers.end() || MsBetween(now, it->second.fDueMs) > 0) return false;
    out = Message{it->first.first, WM_TIMER, it->first.second, 0};
    it->second.fDueMs = now + it->second.fIntervalMs;
    it->second.fOrder = ++s.fTimerOrder;
    ++s.fTaken;
    return true;
}

uint64_t TakenMessageCount()
{
    return State().fTaken;
}

size_t PostedMessageCount()
{
    return State().fQueue.size();
}

bool AnyPosted(const std::function<bool(const Message&)>& match)
{
    for (const Message& m : State().fQueue)
        if (match(m)) return true;
    return false;
}

void SetTimer(TargetId target, uint32_t id, uint32_t ms)
{
    AppState& s = State();
    const uint32_t interval = ms < kMinTimerMs ? kMinTimerMs : ms;
    s.fTimers[{target, id}] = Timer{interval, NowMs() + interval, ++s.fTimerOrder};
}

bool KillTimer(TargetId target, uint32_t id)
{
    return State().fTimers.erase({target, id}) > 0;
}

bool HasTimer(TargetId target, uint32_t id)
{
    return State().fTimers.count({target, id}) > 0;
}

size_t TimerCount()
{
    return State().fTimers.size();
}

int RunLoop(const IdleFunc& idle)
{
    if (!RunLoopUntilEnded(idle, nullptr)) return 0;
    return State().fQuitCode;
}

int RunModalLoop(const IdleFunc& idle)
{
    ModalState modal;
    State().fModalStack.push_back(&modal);
    RunLoopUntilEnded(idle, &modal);
    State().fModalStack.pop_back();
    if (State().fModalStack.empty() && State().fModalLoopsEnded) {
        const std::function<void()> observer = State().fModalLoopsEnded; // it may replace itself
        observer();
    }
    return modal.fEnded ? modal.fResult : kModalAbandoned;
}

void SetModalLoopsEndedObserver(std::function<void()> observer)
{
    State().fModalLoopsEnded = std::move(observer);
}

void RunLoopFor(uint32_t ms, const IdleFunc& idle)
{
    // A private receiver whose one-shot timer ends this loop; its id cannot clash with the game's.
    static TargetId nextId = 0xFFFF0000u;
    const TargetId self = nextId++;
    ModalState modal;
    SetMessageHandler(self, [&modal](const Message& m) {
        if (m.fMessage == WM_TIMER) modal.fEnded = true;
        return intptr_t(0);
    });
    SetTimer(self, 1, ms);
    // Not on the modal stack: EndModalLoop belongs to the loops the program runs itself.
    RunLoopUntilEnded(idle, &modal);
    KillTimer(self, 1);
    SetMessageHandler(self, {});
}

PumpResult PumpOne(const IdleFunc& idle)
{
    if (State().fQuit) return PumpResult::kQuit;
    ModalState never;
    const bool ok = RunLoopUntilEnded(idle, &never, true);
    if (State().fQuit) return PumpResult::kQuit;
    return ok ? PumpResult::kHandled : PumpResult::kNothingLeft;
}

void EndModalLoop(int result)
{
    auto& stack = State().fModalStack;
    if (stack.empty()) return;
    stack.back()->fEnded = true;
    stack.back()->fResult = result;
}

int ModalDepth()
{
    return static_cast<int>(State().fModalStack.size());
}

void PostQuit(int code)
{
    State().fQuit = true;
    State().fQuitCode = code;
}

bool QuitRequested()
{
    return State().fQuit;
}

int QuitCode()
{
    return State().fQuitCode;
}

void ResetApp()
{
    AppState& s = State();
    s.fQueue.clear();
    s.fHandlers.clear();
    s.fTimers.clear();
    s.fQuit = false;
    s.fQuitCode = 0;
}

} // namespace os
