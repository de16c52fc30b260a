// A notice queued for the start of a great power's next turn. The kinds of event and how each is
// shown are added by the turn-start events work; the power only keeps, saves and frees them.
#pragma once

#include "platform/TObject.h"

class TTurnStartEvent : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
