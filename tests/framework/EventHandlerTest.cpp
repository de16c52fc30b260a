// Event handlers: the chain, idlers and their frequencies (also across the wrap of the tick count), posted
// commands, the application's command numbers, the target, behaviours and the dialog behaviour's keys.
#include "tests/support/FrameworkFixture.h"

#include "oslayer/WindowKeys.h"
#include "platform/PrivateMessages.h"
#include "platform/Toolbox.h"

namespace {

using fwtest::FrameworkTest;

// An idler that counts its calls and answers what it is told.
class TCountingIdler : public TEventHandler {
public:
    // Slot 0 counts phase-0 calls and slot 1 calls of every other phase. Only phase-1 calls leave
    // their tick in fTicks, so the gaps between ticks are never mixed with phase-0 calls.
    int fCalls[2] = {0, 0};
    bool fAnswer = false;
    std::vector<uint32_t> fTicks;
    bool DoIdle(int32_t phase) override
    {
        ++fCalls[phase == 0 ? 0 : 1];
        if (phase == 1) fTicks.push_back(TickCount());
        return fAnswer;
    }
};

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override { fApp = std::make_unique<TApplication>(); }
    // Runs phase-1 idle passes once every `stepMs` for `passes` passes.
    void Passes(int passes, uint32_t stepMs)
    {
        for (int i = 0; i < passes; ++i) {
            fApp->Idle(1);
            fClock.Advance(stepMs);
        }
    }
    // Declared before fApp, so the virtual clock is in place before the application is made and is
    // removed only after the application is destroyed.
    os::ScopedVirtualClock fClock{16 * 1000};
    std::unique_ptr<TApplication> fApp;
};

struct IdleCase {
    const char* fName;
    uint32_t fStartMs;  // virtual clock at the start
    int32_t fFrequency; // ticks
    bool fAnswer;       // what DoIdle returns
    bool fEnabled;
    int fPasses;   // one pass per tick
    int fExpected; // phase-1 calls
};

TEST_F(IdleTest, FrequenciesInPhaseOne)
{
    // The margin is 560 ms: 35 steps of 16 ms bring the 32-bit count to 0xFFFFFFFF exactly and the
    // next step passes it, so a run of 100 passes has calls on both sides.
    const uint32_t nearWrap = 0xFFFFFFFFu - 16 * 35; // the tick count wraps 35 ticks from here
    // An idler that is due at once with frequency 10 runs on passes 0, 10, and so on up to 90,
    // which makes 10 calls in 100 passes. Answering true keeps it due, so it runs on each of the
    // 100.
    const IdleCase cases[] = {
        {"every 10 ticks", 16 * 1000, 10, false, true, 100, 10},
        {"answering again: every pass once due", 16 * 1000, 10, true, true, 100, 100},
        {"disabled: never", 16 * 1000, 10, false, false, 100, 0},
        {"never frequency", 16 * 1000, kIdleNever, false, true, 100, 0},
        {"across the wrap of the tick count", nearWrap, 10, false, true, 100, 10},
        {"every tick across the wrap", nearWrap, 1, false, true, 100, 100},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.fName);
        // The clock must be set before fLastIdleTick is worked out below, since that value is
        // relative to the current tick.
        fClock.Get().SetNowMs(c.fStartMs);
        TCountingIdler idler;
        idler.Init(nullptr);
        idler.SetEnabled(c.fEnabled);
        idler.SetIdleFrequency(c.fFrequency);
        idler.fAnswer = c.fAnswer;
        idler.fLastIdleTick = TickCount() - 100; // long ago: due at once
        fApp->InstallIdler(&idler, true);
        Passes(c.fPasses, 16);
        EXPECT_EQ(idler.fCalls[1], c.fExpected);
        // Frequencies hold between the calls, wrap or not.
        for (size_t i = 1; i < idler.fTicks.size(); ++i)
            EXPECT_GE(os::TicksBetween(idler.fTicks[i - 1], idler.fTicks[i]), c.fAnswer ? 1 : c.fFrequency);
        // The idler lives on the stack of this loop round, so it has to leave the application's
        // list before the round ends.
        fApp->InstallIdler(&idler, false);
    }
}

// Phase 1 respects the frequency, so idlers that have just run stay silent. Phase 0 ignores the
// frequency but still skips a disabled idler. Installed as 1, 3, 2, with 3 disabled, they run as
// 2, 1.
TEST_F(IdleTest, PhaseZeroCallsEveryEnabledIdlerAndOrderIsNewestFirst)
{
    std::vector<int> order;
    struct TOrdered : TEventHandler {
        std::vector<int>* fOrder;
        int fId;
        bool DoIdle(int32_t) override
        {
            fOrder->push_back(fId);
            return false;
        }
    };
    TOrdered a, b, off;
    for (TOrdered* h : {&a, &b, &off}) {
        h->Init(nullptr);
        h->fOrder = &order;
        h->SetIdleFrequency(1000);
        h->fLastIdleTick = TickCount(); // not due in phase 1
    }
    a.fId = 1;
    b.fId = 2;
    off.fId = 3;
    off.SetEnabled(false);
    fApp->InstallIdler(&a, true);
    fApp->InstallIdler(&off, true);
    fApp->InstallIdler(&b, true);
    fApp->Idle(1);
    EXPECT_TRUE(order.empty());
    fApp->Idle(0);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_TRUE(fApp->InstallIdler(&a, false));
    // InstallIdler with false reports whether the idler was in the list, so a second removal
    // answers false.
    EXPECT_FALSE(fApp->InstallIdler(&a, false));
    fApp->InstallIdler(&b, false);
    fApp->InstallIdler(&off, false);
}

TEST_F(IdleTest, EventsClimbTheChainAndEndAtTheApplication)
{
    struct TTaker : TEventHandler {
        int32_t fTakes = 0;
        std::vector<int32_t> fSeen;
        int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
        {
            fSeen.push_back(number);
            // Returning without the base call ends the climb, and 99 becomes the result of
            // HandleEvent. The base DoEvent is what hands the event on to the next handler.
            if (number == fTakes) return 99;
            return TEventHandler::DoEvent(number, source, event);
        }
    };
    TTaker top, middle;
    top.Init(fApp.get());
    top.fTakes = 5;
    middle.Init(&top);
    TEventHandler bottom;
    bottom.Init(&middle);
    // bottom has no override, so 5 passes through middle, whose fTakes is 0, and is taken by top.
    // Event 6 is recorded by both and goes on to the application.
    EXPECT_EQ(bottom.HandleEvent(5, &bottom, nullptr), 99);
    EXPECT_EQ(bottom.HandleEvent(6, &bottom, nullptr), 0); // nobody: 0 from the application
    EXPECT_EQ(middle.fSeen, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(top.fSeen, (std::vector<int32_t>{5, 6}));
    // FocusLost sends 25 to the handler itself.
    middle.FocusLost();
    EXPECT_EQ(middle.fSeen.back(), kEvtFocusLost);
}

TEST_F(IdleTest, TargetHandling)
{
    // A nonzero answer from WillingToResignTarget blocks the change of target, and the same code
    // then arrives in HandleResignFailure.
    struct TStubborn : TEventHandler {
        int32_t fRefuse = 0;
        int32_t fFailure = 0;
        int fResigned = 0;
        int32_t WillingToResignTarget() override { return fRefuse; }
        void HandleResignFailure(int32_t code) override { fFailure = code; }
        void ResigningTarget() override { ++fResigned; }
    };
    TStubborn a, b;
    a.Init(nullptr);
    b.Init(nullptr);
    EXPECT_FALSE(a.BecomeTarget()); // no current target yet
    fApp->SetTarget(fApp.get());
    EXPECT_TRUE(a.BecomeTarget());
    EXPECT_TRUE(a.IsTarget());
    EXPECT_TRUE(a.BecomeTarget()); // already
    a.fRefuse = 7;
    EXPECT_FALSE(b.BecomeTarget());
    EXPECT_EQ(a.fFailure, 7);
    EXPECT_TRUE(a.IsTarget());
    a.fRefuse = 0;
    EXPECT_TRUE(b.BecomeTarget());
    // One resignation in all: neither the repeated BecomeTarget of a nor the refused attempt of b
    // called ResigningTarget.
    EXPECT_EQ(a.fResigned, 1);
    // Freeing the target hands it to its next handler (here none: the application).
    auto* c = new TStubborn();
    c->Init(nullptr);
    fApp->SetTarget(c);
    c->Free();
    EXPECT_EQ(fApp->GetTarget(), fApp.get());
}

TEST_F(IdleTest, BehavioursAttachAndDetach)
{
    TEventHandler handler;
    handler.Init(nullptr);
    auto* behavior = new TBehavior();
    handler.AddBehavior(behavior);
    EXPECT_EQ(behavior->fOwner, &handler);
    TBehavior other;
    // The result is the behaviour the handler had before the call, not a sign of success: both
    // calls return the same pointer. Only fBehavior and fOwner show whether it was detached.
    EXPECT_EQ(handler.RemoveBehavior(&other), behavior); // not its behaviour: kept
    EXPECT_EQ(handler.fBehavior, behavior);
    EXPECT_EQ(handler.RemoveBehavior(behavior), behavior);
    EXPECT_EQ(handler.fBehavior, nullptr);
    EXPECT_EQ(behavior->fOwner, nullptr);
    // Once detached the behaviour no longer has an owner, so the test releases it itself.
    behavior->Free();
    TDialogBehavior dialog;
    dialog.Init(false, MakeFourCC("okay"), kNoIdentifier);
    EXPECT_EQ(dialog.fIdentifier, MakeFourCC("dlog"));
    EXPECT_EQ(dialog.fDismissed, 1);
}

class CommandTest : public FrameworkTest {};

TEST_F(CommandTest, PostedCommandsRunAfterTheCurrentMessageInOrder)
{
    // A member function of a local struct can't reach the test's automatic variables, so the
    // record is static. It outlives the test and is therefore cleared first.
    static std::vector<int> ran;
    ran.clear();
    struct TNoted : TCommand {
        void DoIt() override { ran.push_back(fNumber); }
    };
    auto* first = new TNoted();
    first->Init(1);
    auto* second = new TNoted();
    second->Init(2);
    // Init was given only a number, so both the target and the performer fall back to the
    // application.
    EXPECT_EQ(first->fTarget, gApplication);
    EXPECT_EQ(first->fPerformer, gApplication);
    gApplication->PostCommand(first);
    gApplication->PostCommand(second);
    EXPECT_TRUE(ran.empty()); // posted, not run
    Run(10);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // A plain handler's PostEvent dispatches at once and frees the event.
    struct TTarget : TEventHandler {
        int32_t fGot = 0;
        int32_t DoEvent(int32_t number, TEventHandler*, TEvent*) override
        {
            fGot = number;
            return 1;
        }
    } target;
    target.Init(nullptr);
    auto* event = new TEvent();
    event->fNumber = 44;
    event->fTarget = &target;
    target.PostEvent(event);
    EXPECT_EQ(target.fGot, 44);
}

// 10, 15 and 19 all mean a new file, but 20 and 29 open one while 25 between them does nothing, so
// the twenties are not handled as one range.
TEST_F(CommandTest, ApplicationCommandNumbers)
{
    struct Case {
        int32_t fNumber;
        std::vector<uint32_t> fPosted;
        bool fQuits;
    };
    const Case cases[] = {
        {1, {kCmdAppAbout}, false},
        {10, {kCmdFileNew}, false},
        {15, {kCmdFileNew}, false},
        {19, {kCmdFileNew}, false},
        {20, {kCmdFileOpen}, false},
        {29, {kCmdFileOpen}, false},
        {30, {kCmdFileSave}, false},
        {31, {kCmdFileClose}, false},
        {32, {kCmdFileSaveAs}, false},
        {25, {}, false},
        {33, {}, false},
        {36, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fNumber);
        gMainFrame->fCommands.clear();
        const int32_t result = gApplication->DoCommand(c.fNumber);
        // DoCommand only posts to the frame, so messages must run before fCommands can be
        // compared.
        Run(10);
        EXPECT_EQ(gMainFrame->fCommands, c.fPosted);
        EXPECT_EQ(os::QuitRequested(), c.fQuits);
        // The result is checked just for the numbers nobody handles, 25 and 33, which must answer
        // 0.
        if (c.fPosted.empty() && !c.fQuits) {
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(CommandTest, PumpOneMessageIdlesThenHandlesOne)
{
    TCountingIdler idler;
    idler.Init(nullptr);
    idler.SetIdleFrequency(2);
    gApplication->InstallIdler(&idler, true);
    int handled = 0;
    os::SetMessageHandler(99, [&](const os::Message&) -> intptr_t {
        ++handled;
        return 0;
    });
    // The view's own timer would otherwise give the pump messages before the 200 ms are over.
    os::KillTimer(fView->Surface(), kEdgeScrollTimerId);
    os::SetTimer(99, 1, 200); // the only thing that can happen, 200 ms away
    const uint32_t start = os::NowMs();
    // Paints of the set-up come first, then the timer.
    while (handled == 0) ASSERT_EQ(PumpOneMessage(), 1);
    EXPECT_GE(os::NowMs() - start, 200u);
    // At 16 ms to the tick, 200 ms hold 12 ticks, which is 6 calls at frequency 2. The bound of 5
    // leaves room for one fewer.
    EXPECT_GE(idler.fCalls[1], 5); // the idler ran while the pump waited
    os::KillTimer(99, 1);
    gApplication->InstallIdler(&idler, false);
    // An ordinary message makes the pump return 1, while a quit makes it return the posted code,
    // hence a value other than 1 here.
    os::PostQuit(3);
    EXPECT_EQ(PumpOneMessage(), 3);
}

TEST_F(CommandTest, ModalLoopSuspendsGameInput)
{
    EXPECT_FALSE(IsGameInputSuspended());
    bool suspendedInside = false;
    // The command is posted before PoseModally but runs inside its loop. There it notes the
    // suspended state and queues Escape for 5 ms later, which is what ends the loop; without that
    // key PoseModally would go on waiting.
    struct TCheck : TCommand {
        bool* fSeen;
        void DoIt() override
        {
            *fSeen = IsGameInputSuspended();
            os::headless::QueueKey(os::NowMs() + 5, os::VK_ESCAPE);
        }
    };
    auto* dialog = new TWindow();
    dialog->Init(0, nullptr, Point{10, 10}, Point{50, 50});
    auto* cancel = fwtest::MakeControl(dialog, MakeFourCC("cncl"), Rect{0, 0, 10, 10}, kEvtDismiss);
    (void)cancel;
    // Escape acts through the cancel control named here, so its identifier is the one PoseModally
    // returns. There is no default control.
    dialog->SetDefaultAndCancel(kNoIdentifier, MakeFourCC("cncl"));
    auto* check = new TCheck();
    check->Init(1);
    check->fSeen = &suspendedInside;
    gApplication->PostCommand(check);
    EXPECT_EQ(dialog->PoseModally(), MakeFourCC("cncl"));
    EXPECT_TRUE(suspendedInside);
    EXPECT_FALSE(IsGameInputSuspended());
    // The dialog still exists after PoseModally returns, so closing and freeing it is left to the
    // caller.
    dialog->CloseAndFree();
}

} // namespace
