// Two bases that exist for the classes derived from them and carry no behaviour of their own: a decoration
// object (the display manager's colour fill derives from it) and the plain view the developer panels' dialogs
// derive from.
#pragma once

#include <cstdint>

#include "framework/TView.h"

class TAdorner : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fWordA = 0; // never set or read
    int32_t fWordB = 0;

    TAdorner(); // reports a check: no adorner is meant to be made as such
    TAdorner(const TAdorner&) = default;

    // The hooks a decoration may fill in; each does nothing here.
    virtual void Hook1(int32_t a) { (void)a; }
    virtual void Hook2(int32_t a) { (void)a; }
    virtual void Hook3(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void Hook4(int32_t a, int32_t b, int32_t c, int32_t d) { (void)a, (void)b, (void)c, (void)d; }
    virtual void Hook5(int32_t a) { (void)a; }
    virtual void Hook6(int32_t a, int32_t b, int32_t c, int32_t d) { (void)a, (void)b, (void)c, (void)d; }
    virtual bool Hook7(int32_t a)
    {
        (void)a;
        return false;
    }

    void Write(TStream& s) const override { (void)s; }
    void Read(TStream& s) override { (void)s; }
};

// The display manager's colour fill: registered, never made.
class TColorFill : public TAdorner {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// A plain view that never makes a colour pair of its own, so a text a subclass draws takes its style's
// colour.
class TDialogView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TDialogView(); // reports a check, as the adorner's
    TDialogView(const TDialogView& other) : TView(other) {}

    void EnsureColors() override {}
};

void RegisterAdornerClasses();
