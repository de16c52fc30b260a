// The animations and the animator that steps them from the application's idle time.
#include "framework/UAnimator.h"

#include <algorithm>
#include <array>

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"

// Steps picture animations from idle time: in idle phase 1 the animator goes through the
// animations it owns, and each counts ticks and moves to its next frame when its period is up. The
// plain and civilian kinds then leave the drawing to a later paint, while the one-time and focus
// kinds draw at once. Frames are put together in one off-screen surface belonging to the game's
// animator, so a frame must be copied out before another is rendered. The same idle pass drives
// the blinking of a selection. A saved rate is staged on reading and takes effect on commit.
const os::RuntimeClass TAnimation::kRuntimeClass = os::DeclareClass<TAnimation, TObject>("TAnimation");
const os::RuntimeClass TCivAnimation::kRuntimeClass =
    os::DeclareClass<TCivAnimation, TAnimation>("TCivAnimation");
const os::RuntimeClass TCivAnimation2::kRuntimeClass =
    os::DeclareClass<TCivAnimation2, TAnimation>("TCivAnimation2");
const os::RuntimeClass TOneTimeAnimation::kRuntimeClass =
    os::DeclareClass<TOneTimeAnimation, TAnimation>("TOneTimeAnimation");
const os::RuntimeClass TCouncilTickerAnimation::kRuntimeClass =
    os::DeclareClass<TCouncilTickerAnimation, TAnimation>("TCouncilTickerAnimation");
const os::RuntimeClass TFocusAnimation::kRuntimeClass =
    os::DeclareClass<TFocusAnimation, TAnimation>("TFocusAnimation");
const os::RuntimeClass TTransFocusAnimation::kRuntimeClass =
    os::DeclareClass<TTransFocusAnimation, TFocusAnimation>("TTransFocusAnimation");
const os::RuntimeClass TAnimator::kRuntimeClass = os::DeclareClass<TAnimator, TEventHandler>("TAnimator");

void RegisterAnimationClasses()
{
    for (const os::RuntimeClass* cls :
         {&TAnimation::kRuntimeClass, &TCivAnimation::kRuntimeClass, &TCivAnimation2::kRuntimeClass,
          &TOneTimeAnimation::kRuntimeClass, &TCouncilTickerAnimation::kRuntimeClass,
          &TFocusAnimation::kRuntimeClass, &TTransFocusAnimation::kRuntimeClass, &TAnimator::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

// Holds the value the next blink will hand out, not the one last given: DoIdle passes it on first
// and flips it afterwards.
bool gBlinkPhase = false;
TAnimator* gAnimator = nullptr;

namespace {

// The civilians' work by kind 0-8: first picture, ticks per frame, and the picture offset of each step of
// the cycle (the cycle is as long as its list).
struct CivilianWork {
    int16_t fFirstPicture;
    int16_t fTicksPerFrame;
    // Shorter lists are filled up with zeros that the cycle length keeps out of reach. In kind 0
    // the last four zeros do count: the length is 9, so after offset 4 the first picture stays for
    // five periods, four at the end and one at the next start.
    std::array<int8_t, 9> fOffsets;
    int16_t fCycleLength;
};
constexpr std::array<CivilianWork, 9> kCivilianWork = {{
    {14000, 5, {0, 1, 2, 3, 4, 0, 0, 0, 0}, 9},
    {14005, 15, {0, 1, 2, 3, 1, 1, 1}, 7},
    {14011, 10, {0, 1}, 2},
    {14015, 7, {0, 1, 2, 3, 0}, 5},
    {14021, 15, {0, 1, 2, 1, 1, 1}, 6},
    {14026, 15, {0, 1}, 2},
    {14030, 7, {0, 1, 2, 1, 0}, 5},
    {14035, 10, {0, 0, 0, 1, 0, 0, 1, 2, 0}, 9},
    {14040, 10, {0, 1, 0, 1, 0}, 5},
}};
// Kind 5 holds its first picture for a random number of periods: half the time it stays.
constexpr int16_t kHoldingKind = 5;
// Compared with a draw modulo 100. At about even odds the first picture lasts two periods on
// average, which is 30 ticks at this kind's 15 ticks per frame.
constexpr int32_t kHoldPercent = 50;
// Keeps the low four bits of a draw, 0 to 15, so a restart chance of 4 means 4 in 16, and a chance
// of 0 never restarts.
constexpr int32_t kRestartChanceMask = 15;

// The animations' chances come from a run-time generator of their own: they run with the idle time, so
// drawing from the game's one would make the game's later draws depend on how long the player looked at the
// screen.
RunTimeRandom& AnimationRandom()
{
    static RunTimeRandom random;
    return random;
}

// Guards the table lookups: Init, Step and Draw of TCivAnimation2 ask here before using a kind as
// an index.
bool ValidKind(int16_t kind)
{
    return kind >= 0 && kind < int16_t(kCivilianWork.size());
}

Rect Moved(const Rect& r, Point by)
{
    return Rect{r.left + by.h, r.top + by.v, r.right + by.h, r.bottom + by.v};
}

// Sharing an edge does not count, and an empty rectangle meets nothing, because both comparisons
// are strict.
bool Meets(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A view drawn at once through its host (outside a paint): the view is focused, drawn for the rectangle and
// its pixels handed to the host's surface.
void DrawViewNow(TView* view, const Rect& rect)
{
    if (!view || !view->IsVisible()) return;
    view->SetDrawingOrigin();
    // Unfocus is called only after a Focus that succeeded, so a refusal leaves at once.
    if (!view->Focus(nullptr)) return;
    view->Draw(rect);
    view->Unfocus(nullptr);
}

GWorldPtr AnimatorWorld()
{
    return gAnimator ? gAnimator->fWorld : nullptr;
}

// Staging of a saved game's animator record until the whole game has been read.
struct StagedAnimator {
    // Set only when the record was read without failure; CommitAnimatorRecord does nothing while
    // it is false.
    bool fRead = false;
    int32_t fFrequency = kAnimatorFrequency;
};
StagedAnimator gStaged;

} // namespace

// ---- TAnimation ----

void TAnimation::Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture,
                      int32_t ticksPerFrame, AnimationKey key)
{
    fView = view;
    fRect = rect;
    fFrameCount = frameCount;
    fFirstPicture = firstPicture;
    fTicksPerFrame = ticksPerFrame;
    fKey = key;
    fCurrentFrame = 0;
    fTickCounter = 0;
}

// Counts one step and tells whether the period is up: with 3 ticks per frame the third call
// answers true. The test is for equality and the counter is not reset here, so the caller must
// zero it after a true answer, or the count runs past the period and the animation stalls. A
// period of 0 does not come due, as the count is raised before the test.
bool TAnimation::CountTick()
{
    ++fTickCounter;
    return fTickCounter == fTicksPerFrame;
}

void TAnimation::Step()
{
    if (!CountTick()) return;
    // Only marks the place for repainting; the frame number set below is what the next Draw shows.
    if (fView) fView->InvalidateRect(&fRect);
    ++fCurrentFrame;
    // Without frames the counter stays at the first.
    if (fCurrentFrame >= fFrameCount) fCurrentFrame = 0;
    fTickCounter = 0;
}

void TAnimation::RenderFrame()
{
    GWorldPtr world = AnimatorWorld();
    const int16_t id = int16_t(fFirstPicture + fCurrentFrame);
    if (!world || !PictureExists(id)) return;
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    // The port in use is the one the caller draws to. It has to be put back at the end, or the
    // copy that follows would go into the animator's surface instead of the view.
    GetGWorld(&keptWorld, &keptDevice);
    PicHandle picture = GetPicture(id);
    SetGWorld(world, nullptr);
    PenNormal();
    // The picture is drawn at its own frame without scaling, while the callers copy from the
    // surface's corner at 0, 0, so its frame is expected to start there.
    if (picture && *picture) DrawPicture(picture, (*picture)->fFrame);
    DisposePicture(picture);
    SetGWorld(keptWorld, keptDevice);
}

// The offset shifts only where the frame lands; fRect itself stays as it is, so the next
// invalidation still uses the view's coordinates.
void TAnimation::Draw(Point offset)
{
    RenderFrame();
    const int32_t width = fRect.right - fRect.left;
    const int32_t height = fRect.bottom - fRect.top;
    CopyWorldToPort(AnimatorWorld(), Rect{0, 0, width, height}, Moved(fRect, offset), true);
}

// ---- The civilians' animations ----

void TCivAnimation::Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture,
                         int32_t ticksPerFrame, AnimationKey key, int16_t restartFrame, int16_t restartChance)
{
    TAnimation::Init(view, rect, frameCount, firstPicture, ticksPerFrame, key);
    fRestartFrame = restartFrame;
    fRestartChance = restartChance;
}

// Runs like the base cycle, but may cut it short on reaching the restart frame. With 6 frames,
// restart frame 3 and chance 4, the step after frame 2 goes back to 0 in 4 of 16 cases and
// otherwise on through 3, 4 and 5.
void TCivAnimation::Step()
{
    if (!CountTick()) return;
    if (fView) fView->InvalidateRect(&fRect);
    ++fCurrentFrame;
    if (fCurrentFrame >= fFrameCount)
        fCurrentFrame = 0;
    else if (fCurrentFrame == fRestartFrame &&
             (AnimationRandom().Next() & kRestartChanceMask) < fRestartChance)
        fCurrentFrame = 0;
    fTickCounter = 0;
}

void TCivAnimation2::Init(TView* view, const Rect& rect, int16_t kind, AnimationKey key)
{
    const bool valid = ValidKind(kind);
    // The frame count is 0 because this class's own Step wraps at the table's cycle length. An
    // unknown kind gets zeros here and is then passed over by Step and Draw.
    TAnimation::Init(view, rect, 0, valid ? kCivilianWork[size_t(kind)].fFirstPicture : 0,
                     valid ? kCivilianWork[size_t(kind)].fTicksPerFrame : 0, key);
    fKind = kind;
}

// Here fCurrentFrame is a position in the cycle, not a picture offset. Kind 1 runs through
// positions 0 to 6 and shows 14005, 14006, 14007, 14008 and then 14006 three times, 15 ticks each.
void TCivAnimation2::Step()
{
    if (!ValidKind(fKind) || !CountTick()) return;
    if (fView) fView->InvalidateRect(&fRect);
    const int16_t previous = fCurrentFrame;
    ++fCurrentFrame;
    if (fCurrentFrame >= kCivilianWork[size_t(fKind)].fCycleLength) fCurrentFrame = 0;
    // The hold is decided just as the cycle leaves its first position, by sending it back there;
    // the next period then draws again.
    if (fKind == kHoldingKind && previous == 0 && fCurrentFrame == 1 &&
        AnimationRandom().Next() % 100 < kHoldPercent)
        fCurrentFrame = 0;
    fTickCounter = 0;
}

void TCivAnimation2::Draw(Point offset)
{
    if (!ValidKind(fKind)) return;
    const CivilianWork& work = kCivilianWork[size_t(fKind)];
    const int16_t step = fCurrentFrame;
    // RenderFrame adds fCurrentFrame to the first picture, so the cycle position is swapped for
    // its offset during the drawing: kind 3 at position 4 gives offset 0 and picture 14015. The
    // position must be restored afterwards, or Step would go on from the offset.
    fCurrentFrame = work.fOffsets[size_t(std::clamp<int16_t>(step, 0, int16_t(work.fOffsets.size() - 1)))];
    TAnimation::Draw(offset);
    fCurrentFrame = step;
}

// ---- TOneTimeAnimation ----

void TOneTimeAnimation::Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture,
                             int32_t ticksPerFrame, AnimationKey key)
{
    TAnimation::Init(view, rect, frameCount, firstPicture, ticksPerFrame, key);
    fDone = 0;
}

// Draws the current frame and then advances, so frame 0 appears after one full period. With 3
// frames the third drawing shows frame 2 and sets fDone. The frame number then stays at the last
// one, and the finished animation stays in the animator's list until it is removed.
void TOneTimeAnimation::Step()
{
    if (fDone || !CountTick()) return;
    if (fView) {
        fView->InvalidateRect(&fRect);
        DrawViewNow(fView, fRect);
    }
    fTickCounter = 0;
    if (fCurrentFrame < fFrameCount - 1)
        ++fCurrentFrame;
    else
        fDone = 1;
}

// ---- TCouncilTickerAnimation ----

void TCouncilTickerAnimation::Init(TView* view, int32_t ticksPerFrame)
{
    // The ticker has no picture or rectangle of its own, only a period and a view to notify. Its
    // key is 0, so a search for key 0 can find it.
    TAnimation::Init(view, Rect{}, 0, 0, ticksPerFrame, 0);
}

void TCouncilTickerAnimation::Step()
{
    if (!CountTick()) return;
    fTickCounter = 0;
    // The count's last step frees every animation, this one too: nothing of it is touched after the call.
    if (auto* counter = dynamic_cast<TVoteCounter*>(fView)) counter->AdvanceVoteCount();
}

// ---- Focus animations ----

void TFocusAnimation::Step()
{
    if (!CountTick()) return;
    DrawNow();
    ++fCurrentFrame;
    if (fCurrentFrame >= fFrameCount) fCurrentFrame = 0;
    fTickCounter = 0;
}

void TFocusAnimation::DrawNow()
{
    if (!fShown || !fView || !fView->IsVisible()) return;
    fView->SetDrawingOrigin();
    if (!fView->Focus(nullptr)) return;
    Draw(Point{0, 0});
    fView->Unfocus(nullptr);
}

void TFocusAnimation::Draw(Point offset)
{
    (void)offset;
    RenderFrame();
    CopyToScreen();
}

void TFocusAnimation::CopyToScreen()
{
    // The port adds the view's drawing origin: the rectangle stays in the view's coordinates.
    const int32_t width = fRect.right - fRect.left;
    const int32_t height = fRect.bottom - fRect.top;
    SetBackColor(kWhite);
    CopyWorldToPort(AnimatorWorld(), Rect{0, 0, width, height}, fRect, false);
}

TTransFocusAnimation::~TTransFocusAnimation()
{
    TDisplayMgr::DisposeWorld(&fBackground);
    TDisplayMgr::DisposeWorld(&fStrip);
}

void TTransFocusAnimation::Init(TView* view, const Rect& rect, int16_t frameCount, int16_t pictureId,
                                int32_t ticksPerFrame, AnimationKey key)
{
    TAnimation::Init(view, rect, frameCount, pictureId, ticksPerFrame, key);
    // A second Init on the same object replaces the surfaces, so the earlier ones are disposed of
    // first.
    TDisplayMgr::DisposeWorld(&fBackground);
    TDisplayMgr::DisposeWorld(&fStrip);
    fBackground = NewWidgetWorld(Rect{0, 0, rect.right - rect.left, rect.bottom - rect.top});
    // One picture holds the frames side by side, unlike the base class, where each frame is a
    // picture with its own number.
    fStrip = MakeGWorldFromPicture(pictureId);
}

// Takes what the screen world shows under the rectangle, to be laid beneath each frame. Call it
// after Init and while the focus is not drawn: Draw writes its image back to the screen world, so
// a later save would take the focus in as background.
void TTransFocusAnimation::SaveBackground()
{
    if (!fBackground || !gScreenWorld || !fView) return;
    const int32_t width = fRect.right - fRect.left;
    const int32_t height = fRect.bottom - fRect.top;
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(fBackground, nullptr);
    PenNormal();
    BackColorIndex(19);
    ForeColorIndex(0);
    CopyWorldToPort(gScreenWorld, fView->LocalToWindowRect(fRect), Rect{0, 0, width, height}, false);
    SetGWorld(keptWorld, keptDevice);
}

// Does not ask for fShown, unlike the base method: a hidden focus must still be drawn, because
// Draw then puts back the bare background and so erases it.
void TTransFocusAnimation::DrawNow()
{
    if (!fView || !fView->IsVisible()) return;
    fView->SetDrawingOrigin();
    if (!fView->Focus(nullptr)) return;
    Draw(Point{0, 0});
    fView->Unfocus(nullptr);
}

void TTransFocusAnimation::Draw(Point offset)
{
    (void)offset;
    GWorldPtr world = AnimatorWorld();
    if (!world) return;
    const int32_t width = fRect.right - fRect.left;
    const int32_t height = fRect.bottom - fRect.top;
    const Rect cell{0, 0, width, height};
    PenNormal();
    SetBackColor(kWhite);
    SetForeColor(kBlack);
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(world, nullptr);
    // Background and frame are joined off screen and reach the view in a single copy, so the bare
    // background does not flash between frames.
    CopyWorldToPort(fBackground, cell, cell, false);
    if (fShown) {
        // Frame n starts n widths into the strip: at a width of 40, frame 2 is taken from 80 to
        // 120.
        const int32_t left = fCurrentFrame * width;
        CopyWorldToPort(fStrip, Rect{left, 0, left + width, height}, cell, true);
    }
    SetGWorld(keptWorld, keptDevice);
    CopyToScreen();
    // The shared screen world keeps the image the window shows.
    if (gScreenWorld && fView) {
        SetGWorld(gScreenWorld, nullptr);
        CopyWorldToPort(world, cell, fView->LocalToWindowRect(fRect), false);
        SetGWorld(keptWorld, keptDevice);
    }
}

void TTransFocusAnimation::Free()
{
    TDisplayMgr::DisposeWorld(&fBackground);
    TDisplayMgr::DisposeWorld(&fStrip);
    TFocusAnimation::Free();
}

// ---- TAnimator ----

TAnimator::~TAnimator()
{
    for (TAnimation* a : fAnimations) TObject::Free(a);
    fAnimations.clear();
    TDisplayMgr::DisposeWorld(&fWorld);
    if (gApplication) gApplication->InstallIdler(this, false);
    // The test matters for the staging animator in ReadAnimatorRecord, whose end must not clear
    // the pointer to the game's animator.
    if (gAnimator == this) gAnimator = nullptr;
}

void TAnimator::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    fIdleFrequency = idleFrequency;
    TDisplayMgr::DisposeWorld(&fWorld);
    // Animations render at this surface's corner, so their width and height must fit within
    // kAnimatorWorldSize.
    fWorld = NewWidgetWorld(Rect{0, 0, kAnimatorWorldSize, kAnimatorWorldSize});
    FreeAllAnimations();
    fBlinkCounter = 0;
}

// Sets the standard rate over the one given to Init, so any other rate has to be set after this
// call.
void TAnimator::Start()
{
    if (gApplication) gApplication->InstallIdler(this, true);
    SetIdleFrequency(kAnimatorFrequency);
}

// Takes ownership: the animation is freed on removal or with the animator, so the same one must
// not be added twice. Keys are not checked for duplicates; finding and removing by key take the
// first match.
void TAnimator::AddAnimation(TAnimation* animation)
{
    if (animation) fAnimations.push_back(animation);
}

TAnimation* TAnimator::FindAnimationFor(AnimationKey key) const
{
    for (TAnimation* a : fAnimations)
        if (a->fKey == key) return a;
    return nullptr;
}

void TAnimator::RemoveAnimationFor(AnimationKey key)
{
    auto it =
        std::find_if(fAnimations.begin(), fAnimations.end(), [key](TAnimation* a) { return a->fKey == key; });
    if (it == fAnimations.end()) return;
    TAnimation* animation = *it;
    // Taken off the list before it is freed, so the list never holds a dead pointer; DoIdle relies
    // on this.
    fAnimations.erase(it);
    animation->Free();
}

// Moves the animations along with scrolled contents and frees those that leave the visible part.
// With 0 to 100 visible, one spanning 90 to 110 moved by 10 begins at 100, only touches the edge
// and is freed.
void TAnimator::OffsetAnimations(int32_t dh, int32_t dv, const Rect& visible)
{
    // The loop runs over a copy because erasing from the list would invalidate its iterators.
    const std::vector<TAnimation*> animations = fAnimations;
    for (TAnimation* a : animations) {
        a->fRect = Moved(a->fRect, Point{dh, dv});
        if (Meets(a->fRect, visible)) continue;
        fAnimations.erase(std::find(fAnimations.begin(), fAnimations.end(), a));
        a->Free();
    }
}

void TAnimator::FreeAllAnimations()
{
    while (!fAnimations.empty()) {
        TAnimation* a = fAnimations.back();
        fAnimations.pop_back();
        a->Free();
    }
}

// Blinks the selection and steps the animations, in phase 1 only. The blink count advances only
// while the target has a selection, and otherwise keeps its value.
bool TAnimator::DoIdle(int32_t phase)
{
    if (phase != 1) return false;
    if (fBlinkTarget && fBlinkTarget->HasSelection()) {
        if (++fBlinkCounter >= kBlinkSteps) {
            fBlinkTarget->SetBlinkPhase(gBlinkPhase);
            gBlinkPhase = !gBlinkPhase;
            fBlinkCounter = 0;
        }
    }
    // A step may add or remove animations: each of this pass's is stepped while it still runs.
    const std::vector<TAnimation*> animations = fAnimations;
    for (TAnimation* a : animations)
        if (std::find(fAnimations.begin(), fAnimations.end(), a) != fAnimations.end()) a->Step();
    return false;
}

void TAnimator::Write(TStream& s) const
{
    s.WriteLong(fIdleFrequency);
    TObject::Write(s);
}

void TAnimator::Read(TStream& s)
{
    fBlinkTarget = nullptr;
    const int32_t frequency = s.ReadLong();
    // An animator steps at least once a tick; a file asking for less is damaged.
    if (frequency < 1) {
        // A rate of 0 or less marks the stream as failed and leaves the animator's rate unchanged.
        s.SetFailed();
        return;
    }
    SetIdleFrequency(frequency);
}

void TAnimator::Free()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    FreeAllAnimations();
    TDisplayMgr::DisposeWorld(&fWorld);
    if (gAnimator == this) gAnimator = nullptr;
    TEventHandler::Free();
}

// ---- On an animator that may not exist ----

TAnimation* FindAnimationFor(TAnimator* animator, AnimationKey key)
{
    return animator ? animator->FindAnimationFor(key) : nullptr;
}

void RemoveAnimationFor(TAnimator* animator, AnimationKey key)
{
    if (animator) animator->RemoveAnimationFor(key);
}

void OffsetAnimations(TAnimator* animator, int32_t dh, int32_t dv, const Rect& visible)
{
    if (animator) animator->OffsetAnimations(dh, dv, visible);
}

void FreeAllAnimations(TAnimator* animator)
{
    if (animator) animator->FreeAllAnimations();
}

// ---- The game's animator ----

TAnimator* ReplaceGameAnimator()
{
    FreeGameAnimator();
    auto* animator = new TAnimator();
    animator->Init(kIdleNever);
    animator->Start();
    gAnimator = animator;
    return animator;
}

void FreeGameAnimator()
{
    if (gAnimator) gAnimator->Free();
    gAnimator = nullptr;
}

// Either way the record begins with the rate, which is the field TAnimator::Read expects first.
void WriteAnimatorRecord(TStream& s)
{
    if (gAnimator) {
        gAnimator->Write(s);
        return;
    }
    // A game without an animator is written as a new game's: a started one.
    s.WriteLong(kAnimatorFrequency);
}

void ReadAnimatorRecord(TStream& s)
{
    // Read into an animator of its own that never runs; the game's takes its rate on commit.
    TAnimator staging;
    // Set directly instead of through Init, as staging needs no surface; this value remains if the
    // read fails.
    staging.fIdleFrequency = kIdleNever;
    staging.Read(s);
    gStaged.fRead = !s.Failed();
    gStaged.fFrequency = staging.fIdleFrequency;
}

// Without a good read the running animator is left alone. Otherwise a new one replaces it, and the
// saved rate is set last because Start has just put in the standard one. Clearing the staged
// record makes a second commit do nothing.
void CommitAnimatorRecord()
{
    if (!gStaged.fRead) return;
    TAnimator* animator = ReplaceGameAnimator();
    animator->fBlinkTarget = nullptr;
    animator->SetIdleFrequency(gStaged.fFrequency);
    gStaged = StagedAnimator{};
}

void DiscardAnimatorRecord()
{
    gStaged = StagedAnimator{};
}
