// Pictures the screens use as backgrounds, panels and overlays: a picture without highlight that most screen
// pictures derive from, a background, a picture composed over the window's background through a colour key,
// a picture kept in a world of its own and drawn with options, a picture that never paints over a region the
// screen keeps for itself, and a slider picture.
#pragma once

#include <cstdint>

#include "framework/USmallViews.h"

class TNoHilitePicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fUnused = 0;

    virtual void EmptyHook() {}
    TObject* Clone() const override { return new TNoHilitePicture(*this); }
};

class TBackgroundPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TBackgroundPicture(*this); }
};

class TSliderPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fValue = 0;
    TObject* Clone() const override { return new TSliderPicture(*this); }
};

// Composed in memory over the window's background picture ('main', else 'back', else 'DLOG'), palette
// index 16 showing the background, and copied to the port in one piece.
class TColorKeyPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fWorld = nullptr; // owned; no part of this class makes one

    TColorKeyPicture() = default;
    TColorKeyPicture(const TColorKeyPicture& other) : TNoHilitePicture(other) { fWorld = nullptr; }
    ~TColorKeyPicture() override;

    void SetPicture(int16_t pictureId, bool redraw) override;
    void Draw(const Rect& rect) override;
    void Free() override;
    TObject* Clone() const override { return new TColorKeyPicture(*this); }
};

// Draw flags of a mega picture.
constexpr int16_t kMegaTransparent = 1; // palette index 16 is not copied
constexpr int16_t kMegaWhole = 4;       // the whole picture at its own frame, not only the part updated

// A picture kept in a world of its own.
class TMegaPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fWorld = nullptr; // owned from SetPicture to the next SetPicture or Free
    int16_t fDrawFlags = 0;
    Rect fPictureFrame;

    TMegaPicture() = default;
    TMegaPicture(const TMegaPicture& other) : TNoHilitePicture(other) { fWorld = nullptr; }
    ~TMegaPicture() override;

    void InitWithFlags(TView* superView, Point location, Point size, int16_t pictureId, int16_t drawFlags);
    // set: the flags become flags AND bits; clear: the bits are taken out.
    virtual void ChangeDrawFlags(int16_t bits, bool set, bool redraw);
    virtual void SetDrawFlags(int16_t flags, bool redraw);

    void SetPicture(int16_t pictureId, bool redraw) override;
    void Draw(const Rect& rect) override;
    void Free() override;
    TObject* Clone() const override { return new TMegaPicture(*this); }
};

// A picture that leaves a region of the port alone (the map leaves its panels).
class TOffLimitsPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    RgnHandle fOffLimits = nullptr; // owned from DoPostCreate to Free; frame coordinates

    TOffLimitsPicture() = default;
    TOffLimitsPicture(const TOffLimitsPicture& other) : TPicture(other) { fOffLimits = nullptr; }
    ~TOffLimitsPicture() override;

    virtual void SetOffLimits(RgnHandle region);
    void DoPostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    void Free() override;
    TObject* Clone() const override { return new TOffLimitsPicture(*this); }
};

void RegisterPictureViewClasses();
