// Small pictures that carry a number or a unit: a placard with a count badge, the army toolbar's placard of
// one unit class (whose count holds units back or releases them), a two-arrow counter with its number between
// the arrows, a radio button that shows a civilian unit, and the four-picture headquarters button.
#pragma once

#include <cstdint>

#include "framework/UPanelHooks.h"
#include "framework/UPictureButton.h"

constexpr int16_t kArmyPlacardPicture = 1220; // plus the class's unit model
constexpr int16_t kGreyPlacardOffset = 30;

class TPlacard : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCount = 0;

    // A count of 0 hides the placard, any other shows it.
    virtual void SetCount(int16_t count, bool redraw);
    // Where the badge's text starts for a count.
    static int32_t BadgeX(int32_t width, int32_t count);

    void DoPostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TPlacard(*this); }
};

class TArmyPlacard : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCount = -1; // nothing shown yet

    // The class's picture for the power at the controls (greyed for no units) and the count.
    virtual void SetCount(int16_t count, bool redraw);
    int32_t UnitClass() const; // the id's digit: 'pic0' .. 'pic9'

    // 'plus' releases a held-back unit of the class, 'minu' holds an idle one back; nothing else passes.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TArmyPlacard(*this); }
};

class TNumberedArrowButton : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fNumber = 0;
    int16_t fPressed = 0; // 0 none, 1 the lower arrow, 2 the upper arrow

    virtual void SetNumber(int16_t number, bool redraw);
    // The half under a point: 2 upper, 1 lower, 0 neither.
    int16_t HalfAt(Point where) const;

    void Draw(const Rect& rect) override;
    // Released over a half: 100 for the upper, 101 for the lower, to the superview.
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    TObject* Clone() const override { return new TNumberedArrowButton(*this); }
};

class TCivilianButton : public TRadioPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    CivilianFacts fUnit;      // none when fUnit.fUnit is null
    int16_t fImageOffset = 0; // in the unit-image strip

    // None hides the button.
    virtual void SetUnit(const CivilianFacts* unit);

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TCivilianButton(*this); }
};

class THQButton : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fNormalPicture = -1;
    int16_t fPressedPicture = -1;
    int16_t fState1Picture = -1;
    int16_t fState2Picture = -1;
    int16_t fState = 0; // 0, 1 or 2 (disabled)

    virtual void SetPressedIfEnabled(bool on, bool redraw);
    virtual void SetState(int16_t state);

    void SetHilite(bool on, bool redraw) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new THQButton(*this); }

private:
    int16_t StatePicture() const;
};

// Draws a decimal number as the panels' badges do: in the shadow colour one pixel right and down, then in
// the badge colour (10 points).
void DrawBadgeNumber(int32_t value, int32_t x, int32_t y);

void RegisterPlacardClasses();
