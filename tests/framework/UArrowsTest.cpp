// Arrows and steppers held down through the window: a step on the press, the first repeat 15 ticks later,
// then one every 5 ticks while the pointer stays inside; which way each control steps.
#include "tests/framework/WidgetFixture.h"

#include "framework/UArrows.h"
#include "platform/Toolbox.h"

namespace {

using fwtest::Seen;
using wtest::Place;

// A cluster that notes each step with the tick it came at.
class TStepCounter : public TCluster {
public:
    // The tick is stored with the event number because the repeat tests measure the gaps between
    // steps, not just how many came.
    struct Step {
        int32_t fNumber;
        uint32_t fTick;
    };
    std::vector<Step> fSteps;
    std::vector<Seen> fOthers;
    // Up and down steps go to fSteps, all else to fOthers with the sender's identifier, or 0
    // without a source. TickCount() is read while the event is handled, so a step carries the tick
    // of its delivery. TCluster's own DoEvent is not called.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        if (number == kEvtStepUp || number == kEvtStepDown)
            fSteps.push_back(Step{number, TickCount()});
        else
            fOthers.push_back(Seen{number, source ? source->fIdentifier : 0});
        return 0;
    }
    std::vector<int32_t> Numbers() const
    {
        std::vector<int32_t> out;
        for (const Step& s : fSteps) out.push_back(s.fNumber);
        return out;
    }
};

constexpr Rect kArrowFrame{100, 100, 120, 140}; // 20 wide, 40 high: the middle row is v = 20

class ArrowsTest : public wtest::WidgetTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the cluster is then placed in its fRoot.
        WidgetTest::SetUp();
        fCounter = Place<TStepCounter>(fRoot, "clus", Rect{0, 0, 640, 480});
    }
    TStepCounter* fCounter = nullptr;
};

TEST_F(ArrowsTest, APressAndAnImmediateReleaseStepOnce)
{
    Place<TArrowsControl>(fCounter, "arws", kArrowFrame);
    // The frame's top is 100, so y 105 is v = 5, above the middle row, and y 135 further down is v
    // = 35, below it.
    Click(110, 105);
    EXPECT_EQ(fCounter->Numbers(), (std::vector<int32_t>{kEvtStepUp}));
    Click(110, 135);
    EXPECT_EQ(fCounter->Numbers(), (std::vector<int32_t>{kEvtStepUp, kEvtStepDown}));
    Click(110, 105);
    EXPECT_EQ(fCounter->fSteps.size(), 3u) << "a press soon after the last still steps";
}

TEST_F(ArrowsTest, HoldingRepeatsFifteenTicksAfterThePressThenEveryFiveTicks)
{
    Place<TArrowsControl>(fCounter, "arws", kArrowFrame);
    Press(110, 105);
    // With no step from the press, at(0) throws and the test fails here instead of reading past
    // the end.
    const uint32_t pressTick = fCounter->fSteps.at(0).fTick;
    Run(16 * 40);
    Release(110, 105);
    // Six steps are the press, the first repeat at tick 15 and four more at 5-tick gaps, so the
    // sixth is due at tick 35 at the earliest. The loop and the checks below index into the list,
    // hence ASSERT.
    ASSERT_GE(fCounter->fSteps.size(), 6u);
    // The tracking timer comes every 17 ms, so a step comes at most that late.
    const int32_t first = os::TicksBetween(pressTick, fCounter->fSteps[1].fTick);
    EXPECT_GE(first, 15);
    EXPECT_LE(first, 17);
    // Starts at 2 because the gap between steps 0 and 1 is the longer first delay, checked above.
    for (size_t i = 2; i < fCounter->fSteps.size(); ++i) {
        const int32_t gap = os::TicksBetween(fCounter->fSteps[i - 1].fTick, fCounter->fSteps[i].fTick);
        EXPECT_GE(gap, 5) << i;
        EXPECT_LE(gap, 7) << i;
    }
}

TEST_F(ArrowsTest, OutsideTheControlTheStepsStopAndComeBackAtTheRepeatRhythm)
{
    Place<TArrowsControl>(fCounter, "arws", kArrowFrame);
    Press(110, 105);
    // The button stays down; only the pointer leaves the frame, which ends at x 120 and y 140.
    Move(300, 300);
    // This wait is well past the first 15-tick delay, so a repeat would have shown up had the
    // pointer stayed inside.
    Run(16 * 30);
    EXPECT_EQ(fCounter->fSteps.size(), 1u) << "only the press's";
    Move(110, 105);
    const uint32_t back = TickCount();
    Run(16 * 6);
    // Exactly one step more: if coming back started the 15-tick delay again there would be none
    // yet, and a second repeat is not due so soon.
    ASSERT_EQ(fCounter->fSteps.size(), 2u);
    EXPECT_LE(os::TicksBetween(back, fCounter->fSteps[1].fTick), 6) << "within one repeat time";
    Release(110, 105);
}

TEST_F(ArrowsTest, EachControlStepsItsOwnWay)
{
    struct Case {
        const char* fName;
        std::function<TControl*(TView*)> fMake;
        int32_t fX, fY;
        int32_t fStep;
        std::vector<Seen> fOthers; // besides the steps, what the release sends up
    };
    const FourCC left = MakeFourCC("left");
    // The first two rows click one pixel apart at the boundary: y 120 is v = 20 and still steps
    // up, y 121 is v = 21 and steps down. The right-left rows click in the half that would give
    // the opposite step if the position counted, so the identifier must decide.
    const std::vector<Case> cases = {
        {"up-down view: the middle row is up",
         [](TView* c) { return Place<TUpDownView>(c, "updn", kArrowFrame); },
         110,
         120,
         kEvtStepUp,
         {}},
        {"up-down view: below the middle is down",
         [](TView* c) { return Place<TUpDownView>(c, "updn", kArrowFrame); },
         110,
         121,
         kEvtStepDown,
         {}},
        {"right-left view 'rght' steps up",
         [](TView* c) { return Place<TRightLeftView>(c, "rght", kArrowFrame); },
         110,
         130,
         kEvtStepUp,
         {}},
        {"right-left view of any other id steps down",
         [](TView* c) { return Place<TRightLeftView>(c, "abcd", kArrowFrame); },
         110,
         105,
         kEvtStepDown,
         {}},
        {"sideways arrow 'left': down, and its click on the release",
         [](TView* c) { return Place<TSidewaysArrow>(c, "left", kArrowFrame, 2000); },
         110,
         120,
         kEvtStepDown,
         {{kEvtPictureDefault, left}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        TControl* control = c.fMake(fCounter);
        // Emptied after the control is made and before the click, so that each case sees only what
        // its own click sends.
        fCounter->fSteps.clear();
        fCounter->fOthers.clear();
        Click(c.fX, c.fY);
        EXPECT_EQ(fCounter->Numbers(), (std::vector<int32_t>{c.fStep}));
        EXPECT_EQ(fCounter->fOthers, c.fOthers);
        // Each case uses the same frame, so the control has to go before the next one is placed
        // there.
        control->Free();
    }
}

TEST_F(ArrowsTest, ASidewaysArrowShowsItsPressedPictureWhileHeld)
{
    auto* arrow = Place<TSidewaysArrow>(fCounter, "rght", kArrowFrame, 2000);
    Press(110, 120);
    // The pressed picture is the base number plus one: 2000 gives 2001.
    EXPECT_EQ(arrow->fPictureId, 2001);
    // Checked before the release, so the one sound belongs to the press.
    EXPECT_EQ(fSounds, (std::vector<int32_t>{7000}));
    Release(110, 120);
    EXPECT_EQ(arrow->fPictureId, 2000);
}

} // namespace
