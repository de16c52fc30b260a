// Small frame animations drawn inside views (civilians at work on the map, a flashing unit on the
// battlefield, workers in the industry view, the council's vote count) and the animator that steps them: an
// idler of the application. A step that reaches the next frame invalidates the animation's rectangle; the
// view's own drawing finds the animation by key and has it draw its frame. One animator exists per game; the
// saved game keeps its step rate, never the animations, which every screen makes again when it opens.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/McAppUI.h"
#include "framework/TView.h"

class TStream;

// What identifies an animation to its owner: a unit or town, a picture id, a constant.
using AnimationKey = intptr_t;

// A view whose selection blinks while the animator runs (the strategic map).
class TBlinkTarget {
public:
    virtual ~TBlinkTarget() = default;
    virtual bool HasSelection() = 0;
    virtual void SetBlinkPhase(bool phase) = 0;
};

// A view that counts the council's votes a step at a time.
class TVoteCounter {
public:
    virtual ~TVoteCounter() = default;
    virtual void AdvanceVoteCount() = 0;
};

class TAnimation : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fView = nullptr; // not owned
    int16_t fCurrentFrame = 0;
    int16_t fFrameCount = 0;
    int16_t fFirstPicture = 0; // frame n shows picture first + n
    int32_t fTickCounter = 0;
    int32_t fTicksPerFrame = 0; // animator steps a frame lasts; 0 never advances
    AnimationKey fKey = 0;
    Rect fRect; // in the view's coordinates; the frame's size

    void Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture, int32_t ticksPerFrame,
              AnimationKey key);
    // One animator step.
    virtual void Step();
    // The current frame into the current port at the rectangle moved by the point, palette index 16 left out.
    virtual void Draw(Point offset);
    // The current frame's picture into the animator's world.
    virtual void RenderFrame();

protected:
    // Counts one step; true when the frame's time is up (the counter is not reset).
    bool CountTick();
};

// Runs its frames and, at its restart frame, starts over by chance (out of 16).
class TCivAnimation : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fRestartFrame = 0;
    int16_t fRestartChance = 0;

    void Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture, int32_t ticksPerFrame,
              AnimationKey key, int16_t restartFrame, int16_t restartChance);
    void Step() override;
};

// The work of a civilian of a kind (0-8): its pictures, timing and cycle from the kind's table.
class TCivAnimation2 : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;

    void Init(TView* view, const Rect& rect, int16_t kind, AnimationKey key);
    void Step() override;
    void Draw(Point offset) override;
};

// Runs its frames once and keeps the last; it draws each frame at once.
class TOneTimeAnimation : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fDone = 0;

    void Init(TView* view, const Rect& rect, int16_t frameCount, int16_t firstPicture, int32_t ticksPerFrame,
              AnimationKey key);
    void Step() override;
};

// Steps the council's vote count every ticks-per-frame steps; draws nothing itself.
class TCouncilTickerAnimation : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Init(TView* view, int32_t ticksPerFrame);
    void Step() override;
};

// Draws its frames straight to the screen, plain, while its shown flag is set.
class TFocusAnimation : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fShown = 1;

    void Step() override;
    void Draw(Point offset) override;
    virtual void DrawNow();
    virtual void CopyToScreen();
};

// A focus animation over a saved background: the frames of a picture strip drawn transparently over it,
// the plain background once the shown flag is cleared; the shared screen world keeps the same image.
class TTransFocusAnimation : public TFocusAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fBackground = nullptr; // owned
    GWorldPtr fStrip = nullptr;      // owned: the frames side by side, each as wide as the rectangle

    TTransFocusAnimation() = default;
    TTransFocusAnimation(const TTransFocusAnimation&) = delete;
    TTransFocusAnimation& operator=(const TTransFocusAnimation&) = delete;
    ~TTransFocusAnimation() override;

    void Init(TView* view, const Rect& rect, int16_t frameCount, int16_t pictureId, int32_t ticksPerFrame,
              AnimationKey key);
    // Keeps what the shared screen world shows under the rectangle (called while it shows no animation).
    virtual void SaveBackground();
    void DrawNow() override;
    void Draw(Point offset) override;
    void Free() override;
};

// The side of the animator world: every frame is composed there first, so a frame is at most this big.
constexpr int32_t kAnimatorWorldSize = 128;
// The step rate of a running game's animator, in ticks.
constexpr int32_t kAnimatorFrequency = 2;
// Steps between two changes of the blink phase.
constexpr int32_t kBlinkSteps = 15;

class TAnimator : public TEventHandler {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fWorld = nullptr;           // owned, kAnimatorWorldSize square
    std::vector<TAnimation*> fAnimations; // owned, stepped in this order
    int32_t fBlinkCounter = 0;
    TBlinkTarget* fBlinkTarget = nullptr; // not owned

    TAnimator() = default;
    TAnimator(const TAnimator&) = delete;
    TAnimator& operator=(const TAnimator&) = delete;
    ~TAnimator() override;

    // The world and the list; the given idle frequency (kIdleNever until Start).
    void Init(int32_t idleFrequency);
    // Installs the animator as an idler of the application at its running rate.
    void Start();
    void AddAnimation(TAnimation* animation);
    TAnimation* FindAnimationFor(AnimationKey key) const;
    void RemoveAnimationFor(AnimationKey key);
    // Moves every animation; those that leave the visible rectangle are freed.
    void OffsetAnimations(int32_t dh, int32_t dv, const Rect& visible);
    void FreeAllAnimations();

    // Phase 1: the blink, then a step of every animation. FALSE.
    bool DoIdle(int32_t phase) override;
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void Free() override;
};

// The current blink phase, shared by every animator.
extern bool gBlinkPhase;
// The game's animator, made for each new or loaded game.
extern TAnimator* gAnimator;

// The same operations on an animator that may not exist: nothing happens (and nothing is found) without one.
TAnimation* FindAnimationFor(TAnimator* animator, AnimationKey key);
void RemoveAnimationFor(TAnimator* animator, AnimationKey key);
void OffsetAnimations(TAnimator* animator, int32_t dh, int32_t dv, const Rect& visible);
void FreeAllAnimations(TAnimator* animator);

// A new game's animator in place of the last one: made, started and kept in gAnimator.
TAnimator* ReplaceGameAnimator();
// Frees the game's animator.
void FreeGameAnimator();

// The animator's record in the saved game: written from the game's animator (a fresh one's when there is
// none), read into a staging place and made the new game's animator's only when the whole game read.
void WriteAnimatorRecord(TStream& s);
void ReadAnimatorRecord(TStream& s);
void CommitAnimatorRecord();
void DiscardAnimatorRecord();

void RegisterAnimationClasses();
