// Behaviours that add a reaction to a view without subclassing it: a hotspot that makes the view a click
// target posting event 107, a help text shown in the screen's info bar, and a drop shadow drawn over a text
// view's text. The screens make them by class and attach them with AddBehavior.
#pragma once

#include <cstdint>
#include <string>

#include "framework/TView.h"

class THotspotBehavior : public TBehavior {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Event 107 with the owner as source, to the owner when it is a screen's 'DLOG' or 'main' view, else to
    // its superview. FALSE.
    virtual bool Activate();
};

class TInfoBarBehavior : public TBehavior {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fHelpText;
    Rect fOwnerFrame;

    // Attaches itself to the view with the help text; a view the cursor code would pass over gets a hidden,
    // disabled subview 'dumy' so that it is looked at.
    virtual void Attach(const std::string& text, TView* view);
    // The help text in the info bar; an empty cursor region becomes the whole screen. FALSE.
    virtual bool ShowHelp(int32_t unused, RgnHandle cursorRegion);
};

class TDropShadowTextBehavior : public TBehavior {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    COLORREF fColor = 0;

    virtual void SetColor(COLORREF color);
    // The owner's text again, one pixel up and left, in the second colour.
    void DrawHook(const Rect& rect) override;
};

void RegisterBehaviorClasses();
