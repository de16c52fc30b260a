// The place-city dialog: for the site the person picked for the capital, the amount of each commodity
// within reach as numbered icons, and how much of the site's food the population could live on. OK accepts
// the site, Cancel rejects it.
#pragma once

#include <any>

#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"

struct CitySiteChoice;

class TPlaceCityDialog : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    const CitySiteChoice* fSite = nullptr; // not owned

    // Lays the icons and texts out for the site and grows the window to hold them.
    virtual void Setup(const CitySiteChoice& site);

    // The record is the site choice (a pointer to it); anything else shows an empty site.
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    // The picture unstretched: its top with the title and the food line, its goods band repeated for
    // each row the window grew by, its foot with the buttons.
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TPlaceCityDialog(*this); }
};
