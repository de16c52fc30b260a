// The Board of Trade's own picture and the registration of the trade screens' view classes with the class
// registry the template interpreter makes panes from.
#pragma once

#include "framework/USmallViews.h"

inline constexpr const char* kTradeScreenPictureClass = "TTradeScreenPicture";

// The Board of Trade's 'main' pane: its background picture, and in each commodity row the current price and
// what the great power at the controls holds of the commodity.
class TTradeScreenPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTradeScreenPicture(*this); }
};

// Registers the Board of Trade's picture and the trade book's classes (once).
void RegisterTradeScreenClasses();
