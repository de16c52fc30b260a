// The query window, a modal window the toolbar's question button opens: help on the screen, the general
// reference, this turn's newspaper, the deal book, the battle reports and the status screen. A button whose
// screen has nothing to show says so and leaves the window open.
#pragma once

#include "framework/USmallViews.h"

// Whether this turn's newspaper has a page for the great power.
bool NewspaperPageExists(int32_t power);

class TQueryFloater : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TQueryFloater(*this); }
};
