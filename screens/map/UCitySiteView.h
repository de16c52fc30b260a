// The capital-site view: the strategic map in the frame's start-site mode, on which the person chooses where
// the capital stands. It scrolls only over the power's own land, frames the tiles the site mask allows, and
// a click on an allowed coastal tile asks for confirmation (the place-city dialog) and founds the capital.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "framework/UViewMgr.h"
#include "screens/map/CitySiteChoice.h"
#include "screens/map/UMapDialog.h"

class TTown;

// The answers a site click may give: the list 10043 items.
enum class SiteRefusal : int32_t {
    kForeignLand = 0,
    kNoSeaAccess = 1,
    kForeignWaters = 2,
    kForeignSea = 3,
};

class TCitySiteView : public TMapDialog, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    CitySiteChoice fChoice;   // the local power's choice; its tile is 0 until a site is confirmed
    TTown* fTown = nullptr;   // the power's capital town, moved to the site; not owned
    int32_t fMinLeftColumn = 0;
    int32_t fMaxLeftColumn = kMapColumns - 1;
    int32_t fMinTopRow = 0;
    int32_t fMaxTopRow = kLastTopRow;

    // The person's answers, replaceable by tests: the beep, the refusal's message (its list 10043 item), the
    // place-city dialog.
    static std::function<void()> sBeep;
    static std::function<void(SiteRefusal refusal)> sShowMessage;
    static std::function<bool(const CitySiteChoice& choice)> sConfirmSite;

    // The scroll limits from the local power's land: one column and row before its first, the greatest
    // column less 6 and row less 5 as the last view corner.
    void ComputeScrollLimits(int32_t power);
    // The site the view opens on: the power's allowed site nearest the middle of its land (any of its
    // tiles when none is allowed), -1 for a power without land.
    int32_t SiteNearestTheMiddle(int32_t power) const;
    // The info bar's text for the tile under the pointer: the province of an allowed site, why another
    // tile of the power cannot hold the capital, nothing elsewhere.
    std::string HoverText(int32_t tile) const;

    // The view manager hands the power's capital town (a TTown pointer).
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void PostCreate(int32_t context) override;
    void UpdateHoverFeedback() override;
    void HandleMapClick(int32_t tile, int32_t quadrant) override;
    void ScrollToTile(int32_t tile) override;
    void ScrollToColumnRow(int32_t column, int32_t row) override;
    void ScrollTo(int32_t column, int32_t row, int32_t flag) override;
    TObject* Clone() const override { return new TCitySiteView(*this); }

private:
    void Refuse(SiteRefusal refusal);
    void FoundCapital(int32_t tile);
};

// Terrain kinds a capital may stand on (list of the site rules): 0, 1, 6 and 7.
bool IsCapitalTerrain(int32_t terrain);
