// The construction and expansion dialogs.
#include "screens/domestic/UBuildingDialogs.h"

#include "framework/UPictureButton.h"
#include "framework/UUtilities.h"
#include "platform/QuickDraw.h"
#include "platform/TObject.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/UBuildingViews.h"
#include "screens/domestic/UCityProductionView.h"
#include "world/industry/UCity.h"
#include "world/industry/UProductionOrders.h"

// Runs the two dialogs that order a new building or enlarge an existing one. SetUpDialog unpacks
// what the dialog was handed and calls Setup, which fills in the texts, the cost and either the OK
// button or a warning. The closing button then reaches Conclude, which sets or clears the city's
// order and redraws the industry screen that opened the dialog. Both views share the helpers for
// cost, affordability and orders, and the power plant takes its own path through them because it
// is paid for in money and has no production order.
const os::RuntimeClass TBuildingConstructionView::kRuntimeClass =
    os::DeclareClass<TBuildingConstructionView, TPicture>("TBuildingConstructionView");
const os::RuntimeClass TBuildingExpansionView::kRuntimeClass =
    os::DeclareClass<TBuildingExpansionView, TPicture>("TBuildingExpansionView");

namespace {

constexpr const char* kSource = "UBuildingDialogs";
constexpr int32_t kListWindows = 10040;
constexpr int32_t kTextColor = 11111;
constexpr int32_t kWarningColor = 11113;
constexpr int32_t kOkaySound = 3015;
// The pale slip under the warning and its dark edge (red letters on it read 5:1).
constexpr COLORREF kSlipColor = 240 | (232 << 8) | (208 << 16);
constexpr COLORREF kSlipEdgeColor = 96 | (72 << 8) | (48 << 16);
// Indexed by building number. The zeros are fillers that are not read, since Setup uses the table
// for 0, 3 and 4 alone.
constexpr int32_t kOrMoves[7] = {152, 0, 0, 205, 208, 0, 0}; // the "-or-" text's left for buildings 0, 3, 4
// The help of the dialogs' parts, entries of the windows' list.
constexpr int32_t kOkayHelp = 36;
constexpr int32_t kCancelHelp = 37;
constexpr int32_t kEitherWayHelp = 38; // a text of a building that makes one of two things
constexpr int32_t kMakesHelp = 39;     // the first text of a building that makes one thing
constexpr int32_t kPaidHelp = 40;      // its second text: how it is paid for
constexpr int32_t kCostHelp = 41;

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// Reports a missing part, or a null parent, and still returns null, so callers have to test the
// result.
TView* Need(TView* in, const char (&id)[5])
{
    TView* view = in ? in->FindSubView(Id(id)) : nullptr;
    if (!view) ReportNilPointer(kSource);
    return view;
}

void Text(TView* in, const char (&id)[5], int16_t size, int16_t justification, const std::string& text,
          int32_t color = kTextColor)
{
    if (TView* view = Need(in, id)) SetupTextView(view, 0, size, color, justification, text.c_str());
}

// The warning shown and okay hidden and disabled, or the warning hidden and okay sounding when pressed.
void ShowAffordability(TView* in, bool affordable, int32_t warningItem)
{
    TView* warn = Need(in, "warn");
    TView* okay = Need(in, "okay");
    if (affordable) {
        // Okay is not shown or enabled here, so it has to come from the template already visible
        // and usable.
        if (warn) warn->SetShown(false, false);
        if (auto* button = dynamic_cast<TUpDownPictureButton*>(okay)) button->fClickSound = kOkaySound;
        return;
    }
    if (warn) {
        SetupTextView(warn, 0, 12, kWarningColor, 1, ListEntry(kListWindows, warningItem).c_str());
        warn->SetShown(true, false);
    }
    if (okay) {
        okay->SetShown(false, false);
        okay->SetEnabledRedraw(false, false);
    }
}

// The warning's pale slip, drawn only while the warning shows: the picture paints none, so that the OK,
// which stands in its place when the work can be paid, sits in its own socket on the dialog's paper.
void DrawWarningSlip(TView* in)
{
    // Looks the warning up without reporting, because this runs at every draw and a dialog without
    // one simply gets no slip.
    TView* warn = in ? in->FindSubView(Id("warn")) : nullptr;
    if (!warn || !warn->fShown) return;
    // Turns place and size into left, top, right and bottom: a warning at 20, 100 sized 80 by 24
    // gives 20, 100, 100, 124.
    const Rect slip{warn->fLocation.h, warn->fLocation.v, warn->fLocation.h + warn->fSize.h,
                    warn->fLocation.v + warn->fSize.v};
    SetForeColor(kSlipColor);
    PaintRect(slip);
    SetForeColor(kSlipEdgeColor);
    FrameRect(slip);
    // Puts the drawing colour back to black so that later drawing doesn't inherit the slip's edge
    // colour.
    SetForeColor(kBlack);
}

// The cost under "Cost:": the money of the power plant, else the lumber and steel the work takes (one of
// each for every workplace added).
void ShowCost(TView* in, const TCity* city, int16_t building)
{
    TView* buck = Need(in, "buck");
    if (!buck) return;
    // One number serves for both materials: 4 workplaces against a capacity of 2 fills in "2".
    const std::string text =
        building == kPowerPlantBuilding
            ? MoneyText(kPowerPlantConstructionCost)
            : FillText(ListEntry(kListWindows, 30), {std::to_string(CapacityToAdd(city, building))});
    SetupTextView(buck, 0, 12, kTextColor, 1, text.c_str());
    buck->SetShown(true, false);
}

// OK, Cancel and the cost say in the information bar what they do and mean.
void SetButtonsAndCostHelp(TView* in)
{
    for (const auto& [id, entry] : {std::pair{Id("okay"), kOkayHelp}, std::pair{Id("cncl"), kCancelHelp},
                                    std::pair{Id("cost"), kCostHelp}, std::pair{Id("buck"), kCostHelp}})
        if (TView* view = in->FindSubView(id)) SetViewHelpText(ListEntry(kListWindows, entry), view);
}

// A null owner is allowed: the dialog may have been set up without an industry screen.
void RedrawOwner(TCityProductionView* owner)
{
    if (!owner) return;
    owner->RedrawPicture();
    owner->Refresh();
    owner->ForceRedraw();
}

} // namespace

int32_t CapacityToAdd(const TCity* city, int16_t building)
{
    if (!city) return 0;
    // The workplaces are the size aimed at and the capacity is what stands now, so 4 against 2
    // gives 2 to add.
    return city->GetBuildingWorkplaces(building) - city->GetBuildingCapacity(building);
}

bool CanAffordNextCapacity(TCity* city, int16_t building)
{
    // A whole sum of exactly 5000 is enough; 4999 is not.
    if (building == kPowerPlantBuilding) return SpendableMoney(city) > kPowerPlantConstructionCost - 1;
    TProductionOrder* order = city ? city->GetOrder(ConstructionOrder(building)) : nullptr;
    if (!order) {
        ReportNilPointer(kSource);
        return false;
    }
    // The answer comes from trying the order at full size and noting whether it was accepted. The
    // old quantity goes back at once, so an order already placed survives the test; this is also
    // why the city can't be const.
    const int16_t kept = order->fQuantity;
    const bool affordable = order->SetQuantity(int16_t(CapacityToAdd(city, building)));
    order->SetQuantity(kept);
    return affordable;
}

void ConcludeConstruction(TCity* city, int16_t building, FourCC button)
{
    if (!city) return;
    const bool okay = button == Id("okay");
    if (building == kPowerPlantBuilding) {
        // Any other button needs no work here, because Setup has already taken back an earlier
        // purchase.
        if (okay) city->BuyPowerPlant(true);
        return;
    }
    TProductionOrder* order = city->GetOrder(ConstructionOrder(building));
    if (!order) {
        ReportNilPointer(kSource);
        return;
    }
    // Okay sets the full amount, not an addition to what was ordered. Any other button clears an
    // order placed earlier, so reopening the dialog and cancelling withdraws the work.
    if (okay)
        order->SetQuantity(int16_t(CapacityToAdd(city, building)));
    else if (order->fQuantity > 0)
        order->SetQuantity(0);
}

// ---- TBuildingConstructionView ----

void TBuildingConstructionView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    // The pointer form of any_cast yields null on a wrong type instead of throwing; the building
    // then falls back to 0.
    const auto* args = std::any_cast<BuildingDialogArgs>(&record);
    TCityProductionView* view = CurrentCityView();
    Setup(int16_t(args ? args->fA : 0), view ? view->fCity : nullptr, view);
}

void TBuildingConstructionView::Setup(int16_t building, TCity* city, TCityProductionView* owner)
{
    fBuilding = building;
    fCity = city;
    fOwner = owner;
    // Pictures are five apart per building: building 3 gets 9250 + 15 = 9265.
    SetPicture(int16_t(kBuildingDialogPictureBase + 5 * building), false);
    const bool powerPlant = building == kPowerPlantBuilding;
    // An earlier purchase is undone before the money is tested below, so the plant isn't weighed
    // as a second one on top of the first. It has to be confirmed again with OK.
    if (powerPlant && city && city->fPowerPlantBought) city->BuyPowerPlant(false);
    // Feeds the capacity caption; the quantity ordered comes from CapacityToAdd instead.
    fNewCapacity = int16_t(building == 1 || building == 3 || building == 5 ? 1 : 2);
    const int32_t group = kConstructionTextGroup + building;
    Text(this, "tex1", 10, -2, ListEntry(group, 1));
    Text(this, "tex2", 10, -2, ListEntry(group, 2));
    if (powerPlant)
        if (TView* tex2 = Need(this, "tex2"))
            tex2->SetLocation(Point{tex2->fLocation.h, tex2->fLocation.v + 5}, false);
    // The shift of 5 above is relative to the present place, so a second Setup on the same view
    // would move the text again.
    Text(this, "name", 12, 1, BuildingName(building));
    Text(this, "cost", 12, 1, ListEntry(kListWindows, 20));
    Text(this, "capT", 12, 1,
         FillText(ListEntry(kListWindows, 16),
                  {powerPlant ? ListEntry(kListWindows, 21) : std::to_string(fNewCapacity)}));
    // These three numbers must match the filled entries of kOrMoves, which gives the "-or-" text
    // its left below.
    const bool eitherWay = building == 0 || building == 3 || building == 4;
    if (TView* tex1 = FindSubView(Id("tex1")))
        SetViewHelpText(ListEntry(kListWindows, eitherWay ? kEitherWayHelp : kMakesHelp), tex1);
    if (TView* tex2 = FindSubView(Id("tex2")))
        SetViewHelpText(ListEntry(kListWindows, eitherWay ? kEitherWayHelp : kPaidHelp), tex2);
    SetButtonsAndCostHelp(this);
    if (TView* orText = Need(this, "or  ")) {
        if (eitherWay) {
            SetupTextView(orText, 0, 12, kTextColor, 1, ListEntry(kListWindows, 17).c_str());
            orText->SetLocation(Point{kOrMoves[building], orText->fLocation.v}, false);
            orText->SetShown(true, false);
        } else {
            orText->SetShown(false, false);
        }
    }
    ShowCost(this, city, building);
    // Comes last, as it may hide okay. The power plant has its own warning, entry 22, and the
    // other buildings share 23.
    ShowAffordability(this, CanAffordNextCapacity(city, building), powerPlant ? 22 : 23);
}

void TBuildingConstructionView::Draw(const Rect& rect)
{
    // The picture goes first, or it would cover the slip.
    TPicture::Draw(rect);
    DrawWarningSlip(this);
}

void TBuildingConstructionView::Conclude(FourCC button)
{
    // The order is settled before the redraw, so the industry screen shows the new state.
    ConcludeConstruction(fCity, fBuilding, button);
    RedrawOwner(fOwner);
}

// ---- TBuildingExpansionView ----

void TBuildingExpansionView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    const auto* args = std::any_cast<ExpansionDialogArgs>(&record);
    // Without its arguments the view keeps its null city and owner, and Conclude then does
    // nothing.
    if (!args) {
        ReportNilPointer(kSource);
        return;
    }
    Setup(args->fBuilding, args->fCity, args->fOwner);
}

void TBuildingExpansionView::Setup(int16_t building, TCity* city, TCityProductionView* owner)
{
    fBuilding = building;
    fCity = city;
    fOwner = owner;
    const int32_t next = city ? city->GetBuildingWorkplaces(building) : 0;
    const int32_t nextLevel = city ? city->GetBuildingSize(building) : 0;
    // The level picks among a building's pictures: building 2 at level 3 gives 9250 + 10 + 3 =
    // 9263. Levels above 4 would run into the next building's numbers.
    SetPicture(int16_t(kBuildingDialogPictureBase + 5 * building + nextLevel), false);
    Text(this, "name", 12, 1, BuildingName(building));
    Text(this, "cost", 12, 1, ListEntry(kListWindows, 20));
    // Shows the total capacity after the work, while the cost below counts just the workplaces
    // added.
    Text(this, "capT", 12, 1, FillText(ListEntry(kListWindows, 16), {std::to_string(next)}));
    SetButtonsAndCostHelp(this);
    ShowCost(this, city, building);
    ShowAffordability(this, CanAffordNextCapacity(city, building), 23);
}

void TBuildingExpansionView::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    DrawWarningSlip(this);
}

void TBuildingExpansionView::Conclude(FourCC button)
{
    // Follows the same rule as a new building: okay orders the added capacity, and another button
    // clears the order.
    ConcludeConstruction(fCity, fBuilding, button);
    RedrawOwner(fOwner);
}
