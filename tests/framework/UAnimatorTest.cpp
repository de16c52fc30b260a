// Animations and the animator: the game's animator runs as an idler of the application on the (virtual) game
// clock and its animations' frames reach the window; each animation's own rhythm, run-once, restart and
// holding rules; the focus animations that draw at once; the animator's list, blink and saved record.
#include "tests/framework/WidgetFixture.h"

#include "framework/DisplayMgr.h"
#include "framework/UAnimator.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"

namespace {

using wtest::Plain;

// Differs from 16 and from the picture indices 110 to 112, 120 to 123 and 130 to 132, so one pixel
// tells whether background or animation is showing.
constexpr uint8_t kViewFill = 30;
constexpr Rect kViewFrame{100, 100, 200, 200};
// Its 20 x 20 size matches one frame picture, and one cell of the strip 8100.
constexpr Rect kAnimRect{10, 10, 30, 30}; // in the view
constexpr AnimationKey kKey = 42;

// A frame picture: its index everywhere but a transparent 5 x 5 corner.
wtest::TestPicture FramePicture(int16_t id, uint8_t index)
{
    // A transparent draw lets the view's fill show in this corner and a plain copy puts 16 there,
    // so the corner pixel tells the two apart.
    return wtest::TestPicture{id, 20, 20,
                              [index](int32_t x, int32_t y) { return uint8_t(x < 5 && y < 5 ? 16 : index); }};
}

// A view that draws its background and then, as screens do, the animation it finds by key.
class TAnimatedView : public TView {
public:
    // A test sets this to 0 when the view must paint nothing but its background.
    AnimationKey fKey = kKey;
    int32_t fDraws = 0;
    void Draw(const Rect& rect) override
    {
        (void)rect;
        // Counting the calls lets a test prove that a step drew the view before it returned, not
        // in a later repaint.
        ++fDraws;
        ForeColorIndex(kViewFill);
        PaintRect(GetExtent());
        // Looked up anew at each draw, so the view holds no pointer to an animation the animator
        // has freed. It comes after the fill because the fill would cover it.
        if (TAnimation* animation = FindAnimationFor(gAnimator, fKey)) animation->Draw(Point{0, 0});
    }
};

// A view that counts the council's vote.
class TCountingCouncil : public TView, public TVoteCounter {
public:
    int32_t fCounted = 0;
    void AdvanceVoteCount() override { ++fCounted; }
};

// A map that blinks its selection while it has one.
class TBlinkingMap : public TBlinkTarget {
public:
    bool fSelected = true;
    // Each phase handed over, in order, so both the number of blinks and their alternation can be
    // checked.
    std::vector<bool> fPhases;
    bool HasSelection() override { return fSelected; }
    void SetBlinkPhase(bool phase) override { fPhases.push_back(phase); }
};

// An animation that counts the animator's steps.
class TStepProbe : public TAnimation {
public:
    // Points to a counter in the test, which can still be read once the animator has freed the
    // probe. Set it before the first step, since Step() does not check for null.
    int32_t* fSteps = nullptr;
    void Step() override { ++*fSteps; }
};

// Gives each test a fresh animator and a 100 x 100 view under the root window. Tests either let
// the loop drive the animator or call Steps(), which takes it out of the loop for exact counts.
class AnimatorTest : public wtest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ReplaceGameAnimator();
        // A global that outlives the animator. The blink test relies on this starting value for
        // its sequence of phases.
        gBlinkPhase = false;
        fAnimated = new TAnimatedView();
        fAnimated->Init(0, fRoot, Point{kViewFrame.left, kViewFrame.top}, Point{100, 100});
    }
    void TearDown() override
    {
        // The animations go first, before the base fixture is torn down, because they were set up
        // with a pointer to the view.
        FreeGameAnimator();
        WidgetTest::TearDown();
    }
    std::vector<wtest::TestPicture> Pictures() const override
    {
        return {FramePicture(8000, 110), FramePicture(8001, 111), FramePicture(8002, 112),
                Plain(14011, 20, 20, 120), Plain(14012, 20, 20, 121), Plain(14026, 20, 20, 122),
                Plain(14027, 20, 20, 123),
                // Three cells side by side, each with its transparent corner.
                wtest::TestPicture{8100, 60, 20, [](int32_t x, int32_t y) {
                                       // x / 20 picks the cell and x % 20 the place in it: (45,
                                       // 10) gives 130 + 2 = 132, while (42, 3) lies in the third
                                       // cell's corner and gives 16.
                                       return uint8_t(x % 20 < 5 && y < 5 ? 16 : 130 + x / 20);
                                   }}};
    }
    // The animator's own steps, one idle call of phase 1 each as the loop makes them; from the first, the
    // loop no longer steps it on its own.
    void Steps(int32_t n)
    {
        fApp->InstallIdler(gAnimator, false);
        // DoIdle is called directly, without the clock, so n calls are exactly n steps; HandleIdle
        // would wait for two ticks to pass.
        for (int32_t i = 0; i < n; ++i) gAnimator->DoIdle(1);
    }
    uint8_t At(const std::vector<uint8_t>& frame, int32_t x, int32_t y)
    {
        // Takes view coordinates: (20, 20) is row 120, column 120 of the frame.
        return frame[size_t(kViewFrame.top + y) * os::kFrameWidth + size_t(kViewFrame.left + x)];
    }
    // The frame pixel in the middle of the animation and in its transparent corner.
    uint8_t Middle() { return Pixel(kViewFrame.left + 20, kViewFrame.top + 20); }
    // View point (11, 11) is (1, 1) in the animation, well inside the 5 x 5 corner.
    uint8_t Corner() { return Pixel(kViewFrame.left + 11, kViewFrame.top + 11); }

    TAnimatedView* fAnimated = nullptr;
};

// ---- The animator on the game clock ----

TEST_F(AnimatorTest, TheGamesAnimatorIsAnIdlerSteppingEveryTwoTicks)
{
    ASSERT_NE(gAnimator, nullptr);
    EXPECT_EQ(gAnimator->GetIdleFrequency(), kAnimatorFrequency);
    EXPECT_NE(std::find(fApp->fIdlers.begin(), fApp->fIdlers.end(), gAnimator), fApp->fIdlers.end());
    int32_t steps = 0;
    auto* probe = new TStepProbe();
    probe->fSteps = &steps;
    gAnimator->AddAnimation(probe);
    // At one step per 32 ms this is about 50 steps; the bounds leave room for where the first and
    // last ones fall.
    Run(32 * 50);
    EXPECT_GE(steps, 48);
    EXPECT_LE(steps, 51);
    // A new game's animator takes the old one's place, and only it idles.
    // The old one's address may be reused by the new one, so a fresh animator shows by its empty target.
    TBlinkingMap map;
    // The target is a local of this test. Replacing the animator below also drops this pointer
    // before the map goes out of scope.
    gAnimator->fBlinkTarget = &map;
    ReplaceGameAnimator();
    EXPECT_EQ(gAnimator->fBlinkTarget, nullptr) << "a fresh animator";
    EXPECT_EQ(std::count(fApp->fIdlers.begin(), fApp->fIdlers.end(), gAnimator), 1);
    // Together with the count above this rules out an idler left over from the old animator.
    EXPECT_EQ(fApp->fIdlers.size(), 1u);
    const int32_t before = steps;
    Run(320);
    EXPECT_EQ(steps, before) << "the old animator's animations went with it";
}

TEST_F(AnimatorTest, DrivenByTheClockAnAnimationShowsItsFramesInTurnInTheWindow)
{
    int32_t steps = 0;
    auto* probe = new TStepProbe();
    probe->fSteps = &steps;
    // The probe is stepped along with the animation, so its count gives the expected frame however
    // the steps fall among the turns.
    gAnimator->AddAnimation(probe);
    auto* animation = new TAnimation();
    animation->Init(fAnimated, kAnimRect, 3, 8000, 4, kKey);
    gAnimator->AddAnimation(animation);
    Repaint();
    // From here the test moves the clock on and gives the animator its idle call, as the loop does (which
    // steps it once two ticks have passed); every frame painted is compared with the frame the steps so far
    // call for.
    fApp->InstallIdler(gAnimator, false);
    std::vector<uint8_t> shown;
    for (int32_t tick = 0; tick < 60; ++tick) {
        fClock->Advance(15);
        gAnimator->HandleIdle(1);
        Run(1);
        const std::vector<uint8_t> frame = Frame();
        // With 4 steps per frame and 3 frames, steps 0 to 3 give 110, steps 4 to 7 give 111, and
        // step 12 is back at 110.
        EXPECT_EQ(At(frame, 20, 20), 110 + (steps / 4) % 3) << "tick " << tick;
        EXPECT_EQ(At(frame, 11, 11), kViewFill) << "palette index 16 is transparent";
        // Runs of the same picture are kept once, which leaves just the order of the changes.
        if (shown.empty() || shown.back() != At(frame, 20, 20)) shown.push_back(At(frame, 20, 20));
    }
    // Four entries mean that the animation has wrapped: 110, 111, 112 and 110 again.
    ASSERT_GE(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], 110 + i % 3) << "the frames in turn";
    EXPECT_EQ(Pixel(kViewFrame.left + 50, kViewFrame.top + 50), kViewFill);
}

// ---- Each animation's rhythm ----

TEST_F(AnimatorTest, FramesAdvanceEveryTicksPerFrameStepsAndWrap)
{
    struct Case {
        const char* fName;
        int16_t fFrames;
        int32_t fTicksPerFrame;
        int32_t fSteps;
        int16_t fFrame;
    };
    const Case kCases[] = {
        {"not yet", 3, 4, 3, 0},
        {"one frame", 3, 4, 4, 1},
        {"wrapped", 3, 4, 12, 0},
        {"ticks per frame 0 never changes", 3, 0, 100, 0},
        {"no frames stays at the first", 0, 1, 5, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        // Otherwise the previous case's animation would stay in the list under the same key.
        gAnimator->FreeAllAnimations();
        auto* animation = new TAnimation();
        animation->Init(fAnimated, kAnimRect, c.fFrames, 8000, c.fTicksPerFrame, kKey);
        gAnimator->AddAnimation(animation);
        // For the wrapped case, 12 steps at 4 per frame are three changes: 0 to 1, 1 to 2 and 2 to
        // 0.
        Steps(c.fSteps);
        EXPECT_EQ(animation->fCurrentFrame, c.fFrame);
    }
}

TEST_F(AnimatorTest, ACivilianAnimationRestartsAtItsFrameByChance)
{
    struct Case {
        const char* fName;
        int16_t fChance;
        std::vector<int16_t> fFrames; // after each period
    };
    const Case kCases[] = {{"always", 16, {1, 0, 1, 0}}, {"never", 0, {1, 2, 3, 0}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        gAnimator->FreeAllAnimations();
        auto* animation = new TCivAnimation();
        // Frames change every 2 steps, and the 2 after the key is the frame where the restart is
        // decided. With chance 16 the animation goes from 1 back to 0 instead of on to 2; with
        // chance 0 it runs 1, 2, 3, 0.
        animation->Init(fAnimated, kAnimRect, 4, 8000, 2, kKey, 2, c.fChance);
        gAnimator->AddAnimation(animation);
        std::vector<int16_t> frames;
        for (size_t i = 0; i < c.fFrames.size(); ++i) {
            Steps(2);
            frames.push_back(animation->fCurrentFrame);
        }
        EXPECT_EQ(frames, c.fFrames);
    }
}

TEST_F(AnimatorTest, ACivilianAtWorkShowsTheKindsPicturesInItsCycle)
{
    auto* work = new TCivAnimation2();
    work->Init(fAnimated, kAnimRect, 2, kKey);
    EXPECT_EQ(work->fFirstPicture, 14011);
    EXPECT_EQ(work->fTicksPerFrame, 10);
    gAnimator->AddAnimation(work);
    Repaint();
    std::vector<uint8_t> seen;
    for (int32_t period = 0; period < 4; ++period) {
        // Read before the steps, so the first entry is the picture shown before any change.
        seen.push_back(Middle());
        Steps(10);
        // Lets the window repaint. The animator is no longer stepped by the loop, so this adds no
        // steps.
        Run(10);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{120, 121, 120, 121}));
}

TEST_F(AnimatorTest, TheHoldingKindStaysOnItsFirstPictureForSomePeriods)
{
    // Remembered to show that the random holding below does not draw from the generator the game
    // itself uses.
    const uint32_t gameRandom = GetRunTimeRandState();
    auto* work = new TCivAnimation2();
    work->Init(fAnimated, kAnimRect, 5, kKey);
    gAnimator->AddAnimation(work);
    int32_t held = 0;
    int32_t moved = 0;
    // Whether a period holds is random, so the test asks only that both outcomes occur within 60
    // periods, not how often.
    for (int32_t period = 0; period < 60; ++period) {
        const int16_t before = work->fCurrentFrame;
        Steps(15);
        // From the first picture a period of 15 steps either stays or moves on; the conditional
        // picks which counter goes up.
        if (before == 0) (work->fCurrentFrame == 0 ? held : moved)++;
        if (before == 1) {
            EXPECT_EQ(work->fCurrentFrame, 0) << "from the second picture it always goes back";
        }
    }
    EXPECT_GT(held, 0);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(GetRunTimeRandState(), gameRandom) << "the animations leave the game's generator alone";
}

TEST_F(AnimatorTest, ARunOnceAnimationDrawsEachFrameAtOnceAndKeepsTheLast)
{
    auto* once = new TOneTimeAnimation();
    once->Init(fAnimated, kAnimRect, 3, 8000, 2, kKey);
    gAnimator->AddAnimation(once);
    Repaint();
    std::vector<uint8_t> drawnAtOnce;
    for (int32_t period = 0; period < 3; ++period) {
        const int32_t draws = fAnimated->fDraws;
        Steps(2);
        EXPECT_EQ(fAnimated->fDraws, draws + 1) << "drawn before the step returned";
        // Composes without running the loop, because a repaint from the loop could hide a missing
        // immediate draw.
        os::ComposeAndPresent();
        drawnAtOnce.push_back(
            os::ComposedFrame()[size_t(kViewFrame.top + 20) * os::kFrameWidth + kViewFrame.left + 20]);
    }
    // The first period shows 110, so the current frame is drawn before the animation advances.
    EXPECT_EQ(drawnAtOnce, (std::vector<uint8_t>{110, 111, 112}));
    EXPECT_TRUE(once->fDone);
    const int32_t draws = fAnimated->fDraws;
    // Enough for ten more periods, had the animation not finished.
    Steps(20);
    EXPECT_EQ(once->fCurrentFrame, 2);
    EXPECT_EQ(fAnimated->fDraws, draws) << "done: further steps do nothing";
}

TEST_F(AnimatorTest, TheCouncilTickerCountsTheVoteAndDrawsNothing)
{
    auto* council = new TCountingCouncil();
    council->Init(0, fRoot, Point{0, 0}, Point{50, 50});
    auto* ticker = new TCouncilTickerAnimation();
    ticker->Init(council, 3);
    gAnimator->AddAnimation(ticker);
    // Gets the painting caused by the new view out of the way before the paint count is taken.
    Run(20);
    const int32_t paints = fView->PaintCount();
    Steps(10);
    // One count every 3 steps: at steps 3, 6 and 9. The tenth begins the next period.
    EXPECT_EQ(council->fCounted, 3);
    Run(20);
    EXPECT_EQ(fView->PaintCount(), paints) << "nothing invalidated";
}

TEST_F(AnimatorTest, AFocusAnimationDrawsStraightToTheWindowWhileShown)
{
    auto* focus = new TFocusAnimation();
    focus->Init(fAnimated, kAnimRect, 3, 8000, 2, kKey);
    gAnimator->AddAnimation(focus);
    fAnimated->fKey = 0; // the view draws only its background: what shows of the animation is its own drawing
    Repaint();
    EXPECT_EQ(Middle(), kViewFill);
    Steps(2);
    EXPECT_EQ(Middle(), 110) << "frame 0 copied at once";
    EXPECT_EQ(Corner(), 16) << "a plain copy: index 16 is copied too";
    focus->fShown = 0;
    Steps(2);
    // Hiding stops the drawing but not the rhythm: the frame went to 1 in the shown period and to
    // 2 in the hidden one.
    EXPECT_EQ(focus->fCurrentFrame, 2);
    EXPECT_EQ(Middle(), 110) << "not shown: nothing drawn, the last frame stays";
}

TEST_F(AnimatorTest, ATransparentFocusAnimationRunsOverItsSavedBackgroundAndTheScreenWorldFollows)
{
    NewGWorld(&gScreenWorld, 8, Rect{-64, -64, 640, 544});
    fAnimated->fKey = 0;
    Repaint();
    // The shared world holds what the window shows under the animation.
    const Rect window = fAnimated->LocalToWindowRect(kAnimRect);
    // Must be filled before SaveBackground(), so that the world and the window agree on what lies
    // under the animation.
    for (int32_t y = window.top; y < window.bottom; ++y)
        for (int32_t x = window.left; x < window.right; ++x) gScreenWorld->fImage->SetPixel(x, y, kViewFill);
    auto* trans = new TTransFocusAnimation();
    // Here all three frames come from the single picture 8100, not from three pictures with
    // consecutive numbers.
    trans->Init(fAnimated, kAnimRect, 3, 8100, 2, kKey);
    ASSERT_NE(trans->fStrip, nullptr);
    trans->SaveBackground();
    gAnimator->AddAnimation(trans);
    std::vector<std::pair<uint8_t, uint8_t>> seen; // middle, corner
    for (int32_t period = 0; period < 3; ++period) {
        Steps(2);
        seen.emplace_back(Middle(), Corner());
        // This is the same point that Middle() reads in the window, so the world must have
        // received the same frame.
        EXPECT_EQ(gScreenWorld->fImage->GetPixel(window.left + 10, window.top + 10), Middle());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<uint8_t, uint8_t>>{
                        {130, kViewFill}, {131, kViewFill}, {132, kViewFill}}));
    // Unlike the plain focus animation, which leaves its last frame standing, this one puts the
    // background back when hidden.
    trans->fShown = 0;
    Steps(2);
    EXPECT_EQ(Middle(), kViewFill) << "the plain background again";
    EXPECT_EQ(gScreenWorld->fImage->GetPixel(window.left + 10, window.top + 10), kViewFill);
    DisposeGWorld(gScreenWorld);
    gScreenWorld = nullptr;
}

// ---- The list ----

TEST_F(AnimatorTest, AnimationsAreFoundRemovedAndMovedByKey)
{
    for (AnimationKey key : {1, 2, 3}) {
        auto* a = new TAnimation();
        // Keys 1, 2 and 3 start at x = 100, 200 and 300, so one offset can push one out and keep
        // another.
        const auto left = static_cast<int32_t>(key * 100);
        a->Init(fAnimated, Rect{left, 0, left + 20, 20}, 1, 8000, 1, key);
        gAnimator->AddAnimation(a);
    }
    EXPECT_EQ(FindAnimationFor(gAnimator, 9), nullptr);
    RemoveAnimationFor(gAnimator, 9);
    EXPECT_EQ(gAnimator->fAnimations.size(), 3u) << "a key not in the list changes nothing";
    RemoveAnimationFor(gAnimator, 2);
    EXPECT_EQ(FindAnimationFor(gAnimator, 2), nullptr);
    ASSERT_NE(FindAnimationFor(gAnimator, 3), nullptr);
    // Key 1 moves from 100 to -50 and ends at -30, outside the rectangle; key 3 moves from 300 to
    // 150 and stays.
    OffsetAnimations(gAnimator, -150, 5, Rect{0, 0, 200, 200});
    EXPECT_EQ(FindAnimationFor(gAnimator, 1), nullptr) << "moved out of the visible rectangle: freed";
    ASSERT_NE(FindAnimationFor(gAnimator, 3), nullptr);
    EXPECT_EQ(FindAnimationFor(gAnimator, 3)->fRect, (Rect{150, 5, 170, 25}));
    FreeAllAnimations(gAnimator);
    EXPECT_TRUE(gAnimator->fAnimations.empty());
    // Without an animator nothing happens and nothing is found.
    EXPECT_EQ(FindAnimationFor(nullptr, 3), nullptr);
    RemoveAnimationFor(nullptr, 3);
    OffsetAnimations(nullptr, 1, 1, Rect{});
    FreeAllAnimations(nullptr);
}

TEST_F(AnimatorTest, TheSelectionBlinksEveryFifteenStepsWhileThereIsOne)
{
    TBlinkingMap map;
    gAnimator->fBlinkTarget = &map;
    // One step short of the first blink.
    Steps(14);
    EXPECT_TRUE(map.fPhases.empty());
    Steps(1);
    Steps(30);
    // Blinks come at steps 15, 30 and 45. Each hands over the current phase and then flips it, so
    // after the final false the global is true.
    EXPECT_EQ(map.fPhases, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(gBlinkPhase);
    map.fSelected = false;
    Steps(100);
    EXPECT_EQ(map.fPhases.size(), 3u);
    EXPECT_TRUE(gBlinkPhase) << "no selection: the phase never changes";
    // The map is a local, and the animator lives on until TearDown.
    gAnimator->fBlinkTarget = nullptr;
}

// ---- The saved record ----

std::vector<uint8_t> WrittenRecord()
{
    std::vector<uint8_t> block;
    THandleStream out;
    out.Init(&block, 16);
    WriteAnimatorRecord(out);
    // Cut to what was written, so that comparisons see no spare room in the block.
    block.resize(size_t(out.GetPosition()));
    return block;
}

TEST_F(AnimatorTest, TheSavedRecordIsTheStepRateAndReadsBackToTheSameBytes)
{
    TBlinkingMap map;
    gAnimator->fBlinkTarget = &map;
    // The target and this animation are there to show that neither reaches the record, which stays
    // four bytes long.
    gAnimator->AddAnimation(new TAnimation());
    const std::vector<uint8_t> bytes = WrittenRecord();
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0, 0}));
    std::vector<uint8_t> copy = bytes;
    THandleStream in;
    in.Init(&copy, 0);
    ReadAnimatorRecord(in);
    EXPECT_FALSE(in.Failed());
    // Reading only sets the record aside; the running animator is replaced here.
    CommitAnimatorRecord();
    EXPECT_EQ(gAnimator->GetIdleFrequency(), 2);
    EXPECT_EQ(gAnimator->fBlinkTarget, nullptr) << "the loaded game has an animator of its own";
    EXPECT_TRUE(gAnimator->fAnimations.empty());
    EXPECT_EQ(WrittenRecord(), bytes);
    FreeGameAnimator();
    EXPECT_EQ(WrittenRecord(), bytes) << "no animator: a new game's record";
}

TEST_F(AnimatorTest, ARecordThatWouldStopOrSpinTheAnimatorIsDamage)
{
    struct Case {
        std::vector<uint8_t> fBytes;
        bool fFailed;
    };
    // Read as little-endian 32-bit numbers, 0 and -1 are refused and so is a record cut to two
    // bytes, while 2147483647 and 7 are accepted.
    const Case kCases[] = {{{0, 0, 0, 0}, true},
                           {{0xFF, 0xFF, 0xFF, 0xFF}, true},
                           {{2, 0}, true},
                           {{0xFF, 0xFF, 0xFF, 0x7F}, false},
                           {{7, 0, 0, 0}, false}};
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = c.fBytes;
        THandleStream in;
        in.Init(&bytes, 0);
        TAnimator* running = gAnimator;
        ReadAnimatorRecord(in);
        EXPECT_EQ(in.Failed(), c.fFailed) << int(c.fBytes[0]);
        if (c.fFailed) {
            DiscardAnimatorRecord();
            // A commit after the discard must find nothing to apply and leave the running animator
            // in place.
            CommitAnimatorRecord();
            EXPECT_EQ(gAnimator, running) << "a discarded record changes nothing";
        }
    }
}

} // namespace
