// The intelligence estimate's window.
#include "screens/map/IntelligenceReport.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "platform/TObject.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMilitaryPageView.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

namespace {

// Items of the list (counted from 0): the title, the labels above the country and the province, the label
// above the source.
constexpr int32_t kItemTitle = 5;
constexpr int32_t kItemCountryLabel = 6;
constexpr int32_t kItemProvinceLabel = 7;
constexpr int32_t kItemSourceLabel = 4;

constexpr int32_t kReportInk = 11111;

// Without a simulation manager the text stays empty, so the window still opens with a blank pane
// in that place.
std::string Item(int32_t item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kListIntelligenceReport, item, text);
    return text;
}

// The id must be a literal of exactly four characters, since the array of five includes the
// terminator. A pane that is absent or is no TStaticText is reported and comes back null, so
// callers test the result.
TStaticText* TextPane(TWindow* window, const char (&id)[5])
{
    auto* view = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC(id)));
    if (!view) ReportNilPointer("IntelligenceReport");
    return view;
}

// Title 14 points, the country's and the province's names 12, the rest 10.
void SetText(TWindow* window, const char (&id)[5], const std::string& text, int16_t size)
{
    TStaticText* view = TextPane(window, id);
    if (!view) return;
    const int16_t face = size >= 14 ? 1 : (size >= 12 ? 0 : 3);
    view->SetTextStyle(MakeTextStyle(face, size, kReportInk), false);
    view->SetText(text, false);
}

} // namespace

void ShowIntelligenceReport(int province, const std::string& source, const std::string& estimate)
{
    auto* window = gAssetMgr ? dynamic_cast<TWindow*>(gAssetMgr->MakeView(kIntelligenceReportTemplate)) : nullptr;
    if (!window) {
        ReportNilPointer("IntelligenceReport");
        return;
    }
    std::string owner;
    std::string name;
    if (gMapMgr && IsValidProvince(province)) {
        const int o = gMapMgr->GetProvince(province)->fOwner;
        // An owner outside the country table leaves the string empty, and so does an invalid
        // province; the report is shown all the same.
        if (o >= 0 && o < kNumCountries) TCountry::GetDisplayName(gCountries[o], owner);
        gMapMgr->GetProvinceName(province, name);
    }
    SetText(window, "titl", Item(kItemTitle), 14);
    SetText(window, "lab1", Item(kItemCountryLabel), 10);
    SetText(window, "gpee", owner, 12);
    SetText(window, "lab2", Item(kItemProvinceLabel), 10);
    SetText(window, "zone", name, 12);
    SetText(window, "ship", "\"" + estimate + "\"", 10);
    SetText(window, "lab4", Item(kItemSourceLabel), 10);
    SetText(window, "adam", source, 10);
    // No text is set for lab3 here, so the pane is hidden rather than left showing what the
    // template holds.
    if (TStaticText* unused = TextPane(window, "lab3")) unused->SetShown(false, false);
    PoseAtDialogPosition(window);
    // The window may already be gone when the pose returns. Only a window that is still live is
    // closed and then freed; otherwise the pointer must not be touched again.
    if (!IsLiveWindow(window)) return;
    window->Close();
    window->Free();
}
