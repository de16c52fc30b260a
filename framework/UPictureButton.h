// The game's buttons are pictures: the screen's background already shows every button in its normal look,
// and a button view over it shows another picture (or none) for the pressed, checked, selected or disabled
// look, plays its click sound on the press and sends its event numbers like any control. The members differ
// in how their state maps to a picture id or to visibility and in the events they send.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UPictureView.h"
#include "framework/UWidgetEvents.h"

constexpr int16_t kDefaultClickSound = 7000;

// Hidden while released (the background shows the button); shown while pressed.
class TPictureButton : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fClickSound = kDefaultClickSound;

    // Paints the button's area at once through its host window.
    virtual void RedrawNow();
    void SetHilite(bool on, bool redraw) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TPictureButton(*this); }
};

// Always shown: the picture 100 below its own while pressed.
class TAlwaysPictureButton : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void SetState(bool shown, bool redraw);
    void SetHilite(bool on, bool redraw) override;
    TObject* Clone() const override { return new TAlwaysPictureButton(*this); }
};

// Two pictures, the second kept in the user value: active shows the lower id (hidden, as a picture button),
// inactive shows the higher one, disabled.
class T2PictureButton : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void SetState(bool active, bool redraw);
    TObject* Clone() const override { return new T2PictureButton(*this); }
};

// A toggle whose on-state is its visibility; tells its superview 104 or 103 on the press.
class TToggleButton : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual bool IsOn();
    virtual void SetOn(bool on, bool redraw);

    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TToggleButton(*this); }
};

// A toggle that a click only turns on; disabled, it shows its second picture (the user value).
class TPictureRadioButton : public TToggleButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TPictureRadioButton() { fEventNumber = kEvtRadioSelect; }

    void SetOn(bool on, bool redraw) override;
    virtual void SetEnabledWithPicture(bool enable, bool redraw);
    virtual void FitToPicture();
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TPictureRadioButton(*this); }
};

// A cluster whose members ask it before they turn on; this one always lets them.
class TUberCluster : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual bool MayTurnOn(TView* member);
    TObject* Clone() const override { return new TUberCluster(*this); }
};

// Shows its picture; the next picture (id + 1) while pressed.
class TUpDownPictureButton : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fClickSound = kDefaultClickSound;

    // Has the owning window paint what waits, at once.
    virtual void UpdateNow();
    void SetHilite(bool on, bool redraw) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TUpDownPictureButton(*this); }
};

// A radio member: on shows the next picture.
class TRadioPictureButton : public TUpDownPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fUnusedByte = 0;

    TRadioPictureButton() { fEventNumber = kEvtRadioSelect; }
    virtual void SetOn(bool on, bool redraw);
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TRadioPictureButton(*this); }
};

// A radio member with the picture-button look: on shows the picture.
class TOnOffRadioButton : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fUnusedByte = 0;

    TOnOffRadioButton() { fEventNumber = kEvtRadioSelect; }
    virtual void SetOn(bool on, bool redraw);
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TOnOffRadioButton(*this); }
};

// A check box: an even picture unchecked, the odd one (id + 1) checked or pressed.
class TCzechBox : public TUpDownPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fChecked = 0;

    virtual bool IsChecked() const { return fChecked != 0; }
    virtual void SetChecked(bool checked, bool redraw);
    virtual void UpdatePicture(bool redraw);
    virtual void Toggle(bool redraw);
    // Turns the box over when it is in that state.
    virtual void ToggleIfState(bool state, bool redraw);

    void SetHilite(bool on, bool redraw) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TCzechBox(*this); }
};

// A colour-keyed picture that shows the next picture while pressed.
class TColorKeyButton : public TColorKeyPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void UpdateNow();
    void SetHilite(bool on, bool redraw) override;
    TObject* Clone() const override { return new TColorKeyButton(*this); }
};

// A button drawn from a strip of two cells, released then pressed, kept in a world of its own.
class TGWorldButton : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fStripOffset = 0;
    GWorldPtr fWorld = nullptr; // owned from Init on

    TGWorldButton() = default;
    TGWorldButton(const TGWorldButton& other) : TControl(other), fStripOffset(other.fStripOffset) {}
    ~TGWorldButton() override;

    void Init(TView* superView, Point location, Point size, int16_t pictureId);
    void SetHilite(bool on, bool redraw) override;
    void Draw(const Rect& rect) override;
    void Free() override;
    TObject* Clone() const override { return new TGWorldButton(*this); }
};

// An invisible area that clicks: its sound and the control tracking.
class TClickZone : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fClickSound = kDefaultClickSound;

    virtual void EmptyHook() {}
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TClickZone(*this); }
};

// An up-down button with a caption drawn over its picture in a text colour over a shadow.
class TTextPictureButton : public TUpDownPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fCaption;
    int16_t fTextSize = 0;
    int16_t fTextColorId = 0;
    int16_t fShadowColorId = 0;

    void Init(TView* superView, Point location, Point size, int16_t pictureId, const std::string& caption,
              int16_t textSize, int16_t textColorId, int16_t shadowColorId);
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTextPictureButton(*this); }
};

void RegisterPictureButtonClasses();
