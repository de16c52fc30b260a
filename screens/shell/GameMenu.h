// The game menu, a modal window over the map: save, load, new game, preferences, credits and quit. Each
// button closes the menu and acts, or says why it cannot and leaves the menu open.
#pragma once

#include "framework/USmallViews.h"

class TFlagOptionsPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TFlagOptionsPicture(*this); }
};

// Ends the modal window that holds the view (the game menu, the query window).
void CloseOwningWindow(TView* view);
