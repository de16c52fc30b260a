// The task-force and foreign-fleet reports of the strategic map.
#include "screens/map/FleetReports.h"

#include <cstdint>
#include <string>

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "military/UNavy.h"
#include "platform/TObject.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UMilitaryPageView.h"
#include "world/countries/UCountry.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

namespace {

// Items of the fleet reports' list (counted from 0).
constexpr int32_t kItemAdmiral = 0;
constexpr int32_t kItemPatrol = 1;
constexpr int32_t kItemInvade = 2;
constexpr int32_t kItemOtherOrders = 3;
constexpr int32_t kItemFirstPosture = 4; // + posture 0-2
constexpr int32_t kItemTaskForceLabels = 7; // 'titl', 'lab1', 'lab2', 'lab3'
constexpr int32_t kItemSail = 11;
constexpr int32_t kItemBlockade = 57;
constexpr int32_t kItemLoneShipsLabels = 41; // 'titl', 'lab1'-'lab4' without a task force
constexpr int32_t kItemFleetLabels = 46;     // the same with one
constexpr int32_t kItemNoFlagship = 52;

constexpr int32_t kReportInk = 11111;

// The four text styles of the reports.
enum class Style { kTitle, kName, kSmall, kFine };

TextStyleRec StyleOf(Style style)
{
    switch (style) {
    case Style::kTitle:
        return MakeTextStyle(1, 14, kReportInk);
    case Style::kName:
        return MakeTextStyle(0, 12, kReportInk);
    case Style::kSmall:
        return MakeTextStyle(3, 10, kReportInk);
    case Style::kFine:
        break;
    }
    return MakeTextStyleEx(3, 10, kReportInk, 2);
}

std::string Item(int32_t item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kListFleetReports, item, text);
    return text;
}

std::string WithName(int32_t item, const std::string& name)
{
    std::string text;
    FormatText(text, Item(item), {name});
    return text;
}

std::string ZoneName(const TZone* zone)
{
    std::string name;
    if (zone) zone->GetName(name);
    return name;
}

// The name inside a sentence, with its article where it takes one ("Sailing to the Sea of Azov").
std::string ZoneNameInText(const TZone* zone)
{
    std::string name;
    if (zone) zone->GetNameInText(name);
    return name;
}

void SetText(TWindow* window, const char (&id)[5], const std::string& text, Style style)
{
    auto* view = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC(id)));
    if (!view) {
        ReportNilPointer("FleetReports");
        return;
    }
    view->SetTextStyle(StyleOf(style), false);
    view->SetText(text, false);
}

TWindow* MakeReport(int16_t templateId)
{
    auto* window = gAssetMgr ? dynamic_cast<TWindow*>(gAssetMgr->MakeView(templateId)) : nullptr;
    if (!window) ReportNilPointer("FleetReports");
    return window;
}

// Runs the filled window modally and answers the button that closed it.
FourCC Pose(TWindow* window)
{
    const FourCC answer = PoseAtDialogPosition(window);
    if (!IsLiveWindow(window)) return kNoIdentifier;
    window->Close();
    window->Free();
    return answer;
}

std::string OrdersText(const TTaskForce& taskForce, Style& style)
{
    style = Style::kName;
    switch (taskForce.fMission) {
    case kMissionSail:
        return WithName(kItemSail, ZoneNameInText(taskForce.fTargetZone));
    case kMissionBlockade:
        return WithName(kItemBlockade, ZoneNameInText(taskForce.fTargetZone));
    case kMissionPatrol:
        style = Style::kSmall;
        return Item(kItemPatrol);
    case kMissionInvade:
        return Item(kItemInvade);
    default:
        return Item(kItemOtherOrders);
    }
}

} // namespace

void TMapUberPicture::ShowTaskForceReport(TTaskForce* taskForce)
{
    if (!taskForce) return;
    TWindow* window = MakeReport(kTaskForceReportTemplate);
    if (!window) return;
    std::string title;
    FormatTaskForceTitle(taskForce, title);
    std::string composition;
    taskForce->GetCompositionText(composition);
    Style ordersStyle = Style::kName;
    const std::string orders = OrdersText(*taskForce, ordersStyle);
    const int32_t posture = taskForce->fPosture < 0 || taskForce->fPosture > 2 ? 1 : taskForce->fPosture;

    SetText(window, "titl", Item(kItemTaskForceLabels), Style::kTitle);
    SetText(window, "lab1", Item(kItemTaskForceLabels + 1), Style::kSmall);
    SetText(window, "zone", ZoneName(taskForce->fZone), Style::kName);
    SetText(window, "lab2", Item(kItemTaskForceLabels + 2), Style::kSmall);
    SetText(window, "whom", composition, Style::kName);
    SetText(window, "lab3", Item(kItemTaskForceLabels + 3), Style::kSmall);
    SetText(window, "ords", orders, ordersStyle);
    SetText(window, "agro", Item(kItemFirstPosture + posture), Style::kSmall);
    SetText(window, "adam", WithName(kItemAdmiral, title), Style::kFine);

    if (Pose(window) != MakeFourCC("canc")) return;
    // Cancel calls the task force's orders off: its ships wait free in its zone, which is selected with them
    // chosen, ready for a new order (the troops embarked for an invasion are checked again).
    taskForce->Dissolve();
}

void ShowForeignFleetReport(TZone* zone, int power, TTaskForce* taskForce)
{
    TWindow* window = MakeReport(kForeignFleetReportTemplate);
    if (!window) return;
    const int32_t local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    std::string owner;
    if (power >= 0 && power < kNumCountries) TCountry::GetDisplayName(gCountries[power], owner);
    std::string flagship = Item(kItemNoFlagship);
    if (taskForce && zone) zone->ReportAdmiral(flagship, power);
    // The sighting is the local admiral's in the zone; without one the ships are merely made out.
    std::string sighted;
    GetFleetText(zone ? zone->FindAdmiral(local) : nullptr, sighted, zone, power);
    const int32_t labels = taskForce ? kItemFleetLabels : kItemLoneShipsLabels;

    SetText(window, "titl", Item(labels), Style::kTitle);
    SetText(window, "lab1", Item(labels + 1), Style::kSmall);
    SetText(window, "gpee", owner, Style::kName);
    SetText(window, "lab2", Item(labels + 2), Style::kSmall);
    SetText(window, "zone", ZoneName(zone), Style::kName);
    SetText(window, "lab3", Item(labels + 3), Style::kSmall);
    SetText(window, "ship", "\"" + sighted + "\"", Style::kSmall);
    SetText(window, "lab4", Item(labels + 4), Style::kSmall);
    SetText(window, "adam", flagship, Style::kFine);
    Pose(window);
}
