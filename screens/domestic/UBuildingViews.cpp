// The building windows' content views.
#include "screens/domestic/UBuildingViews.h"

#include <algorithm>

#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/UUtilities.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/UBuildingDialogs.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/map/UMacViewMgr.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"

// Fills the building windows and keeps their figures and shortage markers current. Init stores the
// city, the building and the opener, then runs Setup for texts and help and UpdateBuilding for
// amounts and markers; Setup comes first because it finds the product that UpdateBuilding tests.
// The markers are "X" texts dressed once and then shown or hidden from the city's stocks, labour
// and money. The city is borrowed and may be null, in which case the amounts read as zero. The
// expansion picture runs a nested dialog, during which the window itself may disappear.
const os::RuntimeClass TBuildingView::kRuntimeClass =
    os::DeclareClass<TBuildingView, TNoHilitePicture>("TBuildingView");
const os::RuntimeClass TIndustryView::kRuntimeClass =
    os::DeclareClass<TIndustryView, TBuildingView>("TIndustryView");
const os::RuntimeClass TTradeSchoolView::kRuntimeClass =
    os::DeclareClass<TTradeSchoolView, TIndustryView>("TTradeSchoolView");

namespace {

constexpr const char* kSource = "UBuildingViews";
constexpr int32_t kListWindows = 10040;
constexpr int32_t kTitleColor = 11111;
constexpr int32_t kMarkerColor = 11113;
constexpr int32_t kBuildingWindowValue = 101;
constexpr int32_t kEventPicture = 10;

// The population building's food marker therefore follows the stock of canned food, not of grain,
// produce or fish.
constexpr int kFood = kCannedFood;

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}
// Does for a plain pointer what Id does for a literal, since ids kept in tables have lost their
// array length. The first character lands in the top byte, and the uint8_t casts stop a character
// above 127 from spreading its sign bit over the others. The string must hold at least four
// characters, because no length is checked.
FourCC IdOf(const char* id)
{
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

// An amount cluster shows its order's quantity and limit again.
void UpdateCluster(TView* view, const TCity* city)
{
    auto* cluster = dynamic_cast<TIndustryCluster*>(view);
    if (!cluster || cluster->fOrder < 0) return;
    const TProductionOrder* order = city ? city->GetOrder(cluster->fOrder) : nullptr;
    // The limit is worked out again before the quantity is set, so that the quantity is shown
    // against the city's present limit and not that of the last refresh.
    cluster->UpdateLimit();
    cluster->SetAmountEx(order ? order->fQuantity : 0, true);
}

// A null city reads as an empty stock. The index is not checked here, so callers must pass a
// commodity from 0 to kNumCommodities - 1.
int32_t Stock(const TCity* city, int c)
{
    return city ? city->fStocks[size_t(c)] : 0;
}

int32_t OrderQuantity(const TCity* city, int32_t slot)
{
    const TProductionOrder* order = city ? city->GetOrder(slot) : nullptr;
    return order ? order->fQuantity : 0;
}

int32_t LabourPoints(const TCity* city)
{
    return city && city->fPopulation ? city->fPopulation->fFreeLabour : 0;
}

// The help of each order's bar and its arrows (the number under the bar is the bar's): what a click or a
// drag does to the turn's order.
constexpr int32_t kOrderLessHelp = 33, kOrderMoreHelp = 34, kOrderBarHelp = 35;
// Looks at the window's direct subviews alone and skips those that are not bar clusters, as well
// as parts a cluster lacks. The number shares the bar's help.
void SetOrderHelp(TView* window)
{
    for (TView* sub : window->fSubViews) {
        if (!dynamic_cast<TAmtBarCluster*>(sub)) continue;
        if (TView* less = sub->FindSubView(Id("left"))) SetHelpString(kListWindows, kOrderLessHelp, less);
        if (TView* more = sub->FindSubView(Id("rght"))) SetHelpString(kListWindows, kOrderMoreHelp, more);
        if (TView* bar = sub->FindSubView(Id("bar "))) SetHelpString(kListWindows, kOrderBarHelp, bar);
        if (TView* number = sub->FindSubView(Id("move"))) SetHelpString(kListWindows, kOrderBarHelp, number);
    }
}

// A view's shown state, changed only when it differs.
void ShowIf(TView* view, bool shown)
{
    if (view && (view->fShown != 0) != shown) view->SetShown(shown, true);
}

// The inputs of each producing building's order (-1 none).
struct Inputs {
    int fFirst, fSecond;
};
// A second input of -1 marks a building fed by one commodity, and UpdateBuilding then asks for two
// units of the first instead of one of each.
Inputs InputsOf(int32_t building)
{
    switch (building) {
    case 0:
        return {kCotton, kWool};
    case 1:
        return {kFabric, -1};
    case 2:
        return {kCoal, kIron};
    case 3:
        return {kSteel, -1};
    case 4:
        return {kTimber, -1};
    case 5:
        return {kLumber, -1};
    case 6:
        return {kOil, -1};
    case 14:
        return {kLumber, kSteel};
    default:
        return {-1, -1};
    }
}

} // namespace

// The range test guards the table: building 2 gives order 11, while building 7 or a negative
// number gives -1.
int32_t ProductOrderOf(int32_t building)
{
    static constexpr int16_t kProducts[7] = {8, 13, 11, 15, 9, 14, 12};
    return building >= 0 && building < 7 ? kProducts[building] : -1;
}

// With a treasury of -300 and a credit limit of 50000 the result is -300 + 500 = 200; with a
// treasury of -800 the sum is -300, so the result is 0. The division drops any remainder.
int32_t SpendableMoney(const TCity* city)
{
    if (!city || !city->fOwner) return 0;
    return std::max<int32_t>(0, city->fOwner->GetTreasury() + city->fOwner->GetCreditLimit() / 100);
}

// ---- TBuildingView ----

void TBuildingView::Init(TCity* city, bool openedByOwner, TCityProductionView* owner, int16_t building)
{
    // The fields must be set before Setup and UpdateBuilding run, as both read the city and the
    // building from them.
    fCity = city;
    fOpenedByOwner = openedByOwner ? 1 : 0;
    fOwner = owner;
    fBuilding = building;
    if (TWindow* window = GetOwningWindow()) window->fUserValue = kBuildingWindowValue;
    Setup();
    UpdateBuilding();
}

// The record carries just the building; the city comes from the industry screen now shown, or is
// null without one. A record of another type makes any_cast return null, and building 0 is used.
// No owner is passed, so Close will report to the view manager.
void TBuildingView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    const auto* args = std::any_cast<BuildingDialogArgs>(&record);
    TCityProductionView* city = CurrentCityView();
    Init(city ? city->fCity : nullptr, false, nullptr, int16_t(args ? args->fBuilding : 0));
}

// A pane that is not a number text keeps its content but is still redrawn.
void TBuildingView::SetPaneValue(TView* pane, int32_t value, int32_t argument)
{
    (void)argument;
    if (!pane) return;
    if (auto* text = dynamic_cast<TNumberText*>(pane)) text->SetValue(value, false);
    pane->ForceRedraw();
}

void TBuildingView::SetPaneText(TView* pane, const std::string& text)
{
    if (auto* stat = dynamic_cast<TStaticText*>(pane)) {
        stat->SetText(text, false);
        stat->ForceRedraw();
    }
}

// The holder of the window table forgets this view before the base class closes it; otherwise the
// table would keep a pointer to a closed view and treat the window as still open.
void TBuildingView::Close()
{
    if (fOpenedByOwner && fOwner)
        fOwner->ClearBuildingWindowEntry(fBuilding);
    else if (gViewMgr)
        gViewMgr->ClearBuildingWindowEntry(fBuilding);
    TNoHilitePicture::Close();
}

// ---- TIndustryView ----

void TIndustryView::Setup()
{
    fProduct = int16_t(ProductOrderOf(fBuilding));
    const int16_t capacity = fCity ? fCity->GetBuildingCapacity(fBuilding) : 0;
    const int32_t provinces = fCity && fCity->fOwner ? fCity->fOwner->GetProvinceCount() : 0;
    auto text = [&](const char(&id)[5], const std::string& s, int16_t justification) {
        if (TView* view = FindSubView(Id(id)))
            SetupTextView(view, 0, 12, kTitleColor, justification, s.c_str());
    };
    text("name", BuildingName(fBuilding), -2);
    text("capT", FillText(ListEntry(kListWindows, 16), {std::to_string(capacity)}), -2);
    text("prov", FillText(ListEntry(kListWindows, 29), {std::to_string(provinces)}), -2);
    text("or  ", ListEntry(kListWindows, 17), 1);
    SetViewHelpText("", this);
    if (TView* expa = FindSubView(Id("expa"))) SetHelpString(kListWindows, 18, expa);
    // The flag has help only while it is shown. UpdateBuilding sets it again, because the
    // expansion order can change while the window is open.
    if (TView* flag = FindSubView(Id("flag")))
        SetViewHelpText(flag->fShown ? ListEntry(kListWindows, 19) : std::string(), flag);
    // The building's number doubles as the entry number of its help text in the list.
    if (TView* equa = FindSubView(Id("equa"))) SetHelpString(kListWindows, fBuilding, equa);
    SetOrderHelp(this);
    for (TView* sub : fSubViews) {
        // Commodity tags are used both for markers and for amount clusters. A cluster has subviews
        // and a marker has none, so this test keeps the "X" off the clusters.
        const bool marker = sub->fIdentifier == Id("labV") ||
                            (CommodityOfTag(sub->fIdentifier) >= 0 && sub->fSubViews.empty());
        if (marker) SetupTextView(sub, 0, 9, kMarkerColor, 0, "X");
    }
}

// Works out which inputs are short, then walks the subviews once: clusters get their quantity and
// limit again, childless commodity views are shown or hidden as markers. Views with other tags are
// passed over.
void TIndustryView::UpdateBuilding()
{
    // The input markers wanted.
    int wanted1 = -1, wanted2 = -1;
    const Inputs inputs = InputsOf(fBuilding);
    if (fProduct >= 0 && inputs.fFirst >= 0) {
        if (inputs.fSecond >= 0) {
            // With two inputs, one unit of each is enough, and each has its own marker: cotton 0
            // and wool 3 marks cotton alone.
            if (Stock(fCity, inputs.fFirst) < 1) wanted1 = inputs.fFirst;
            if (Stock(fCity, inputs.fSecond) < 1) wanted2 = inputs.fSecond;
        } else if (Stock(fCity, inputs.fFirst) < 2) {
            // A single input must supply two units, so a stock of 1 still shows the marker and a
            // stock of 2 hides it.
            wanted1 = inputs.fFirst;
        }
    } else if (fBuilding == kRailwayBuilding) {
        if (Stock(fCity, kLumber) < 1) wanted1 = kLumber;
        if (Stock(fCity, kSteel) < 1) wanted2 = kSteel;
    }
    for (TView* sub : fSubViews) {
        const int32_t c = CommodityOfTag(sub->fIdentifier);
        if (c < 0 || c >= kNumCommodities) continue;
        if (!sub->fSubViews.empty()) {
            UpdateCluster(sub, fCity);
            continue;
        }
        bool shown = c == wanted1 || c == wanted2;
        // This building has its own thresholds: grain is marked below 2 and produce below 1. Fish
        // and livestock replace each other, so 0 fish with 1 livestock leaves the fish marker
        // hidden.
        if (fBuilding == 12) {
            if (c == kGrain) shown = Stock(fCity, kGrain) <= 1;
            if (c == kProduce) shown = Stock(fCity, kProduce) <= 0;
            if (c == kFish) shown = Stock(fCity, kFish) + Stock(fCity, kLivestock) <= 0;
        }
        if (fBuilding == kPopulationBuilding && (c == kFood || c == kFurniture || c == kClothing))
            shown = Stock(fCity, c) <= 0;
        ShowIf(sub, shown);
    }
    TView* flag = FindSubView(Id("flag"));
    // ConstructionOrder gives -1 for buildings above 6, so their flag stays hidden.
    ShowIf(flag,
           ConstructionOrder(fBuilding) >= 0 && OrderQuantity(fCity, ConstructionOrder(fBuilding)) != 0);
    ShowIf(FindSubView(Id("labV")), LabourPoints(fCity) <= 1);
    // This must follow the ShowIf on the flag, since the help depends on the state just set.
    if (flag) SetViewHelpText(flag->fShown ? ListEntry(kListWindows, 19) : std::string(), flag);
}

int32_t TIndustryView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* from = dynamic_cast<TView*>(source);
    if (number == kEventPicture && from && from->fIdentifier == Id("expa")) {
        TWindow* window = GetOwningWindow();
        const bool enabled = window && window->IsEnabled();
        // The window is disabled while the dialog runs, and its earlier state is kept so that a
        // window that was already disabled is not enabled afterwards.
        if (window) window->SetEnabledRedraw(false, false);
        TView* main = TViewMgr::FindMainSubview(Id("main"));
        if (gViewMgr)
            gViewMgr->RunBuildingDialog(
                std::any(ExpansionDialogArgs{fBuilding, fCity, dynamic_cast<TCityProductionView*>(main)}), 0,
                0);
        // The dialog runs its own loop: the screen may have been left and the building's window closed
        // meanwhile, and then there is nothing to enable again.
        if (window && std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end())
            window->SetEnabledRedraw(enabled, false);
        return 1;
    }
    return TBuildingView::DoEvent(number, source, event);
}

// ---- TTradeSchoolView ----

void TTradeSchoolView::Setup()
{
    SetEnabledRedraw(false, false);
    if (TView* name = FindSubView(Id("name")))
        SetupTextView(name, 0, 24, kTitleColor, 1, BuildingName(9).c_str());
    SetViewHelpText("", this);
    for (const auto& [id, item] : {std::pair{"equ1", 24}, std::pair{"equ2", 25}, std::pair{"equ3", 26},
                                   std::pair{"equ4", 31}, std::pair{"equ5", 32}})
        if (TView* view = FindSubView(IdOf(id))) SetHelpString(kListWindows, item, view);
    SetOrderHelp(this);
    for (const char* id : {"pap1", "pap2", "mon1", "mon2", "untV", "traV"}) {
        TView* view = FindSubView(IdOf(id));
        if (!view) {
            ReportNilPointer(kSource);
            continue;
        }
        SetupTextView(view, 0, 9, kMarkerColor, 0, "X");
    }
    // These prices match the money thresholds of mon1 and mon2 in UpdateBuilding; change them
    // together.
    for (const auto& [id, amount] : {std::pair{"cos1", 100}, std::pair{"cos2", 1000}})
        if (TView* view = FindSubView(IdOf(id)))
            SetupTextView(view, 0, 14, kTitleColor, 0, MoneyText(amount).c_str());
}

void TTradeSchoolView::UpdateBuilding()
{
    for (TView* sub : fSubViews)
        if (!sub->fSubViews.empty()) UpdateCluster(sub, fCity);
    const int32_t paper = Stock(fCity, kPaper);
    const int32_t money = SpendableMoney(fCity);
    const int32_t labour = LabourPoints(fCity);
    const TPopulationMgr* people = fCity ? fCity->fPopulation.get() : nullptr;
    const int32_t untrained = people ? people->fAvailable.fUntrained : 0;
    const int32_t trained = people ? people->fAvailable.fTrained : 0;
    // The first course wants 1 paper and 100 money, the second 2 paper and 1000. A worker marker
    // appears when either the people or the labour is lacking. Labour is halved for trained
    // workers: 3 points with 5 trained gives min(1, 5) = 1 and hides traV, while 1 point gives 0
    // and shows it.
    const std::pair<const char*, bool> markers[] = {
        {"pap1", paper < 1},
        {"pap2", paper < 2},
        {"mon1", money < 100},
        {"mon2", money < 1000},
        {"untV", std::min(labour, untrained) == 0},
        {"traV", std::min(labour / 2, trained) == 0},
    };
    for (const auto& [id, shown] : markers) {
        TView* view = FindSubView(IdOf(id));
        if (!view) {
            ReportNilPointer(kSource);
            continue;
        }
        ShowIf(view, shown);
    }
}
