// The armory, university, shipyard and warehouse windows.
#include "screens/domestic/UUnitWindows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/TextFit.h"
#include "framework/UCivToolbar.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "platform/CDib.h"
#include "platform/QuickDraw.h"
#include "platform/WAssetMgr.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/map/UMacViewMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/units/ShipClasses.h"

// Shows a city's figures and lets the player change its unit and ship orders one step at a time.
// In the order windows Setup styles the panes and shows row 0; after that DoEvent turns a click
// into a row number, makes that row current through PickRow and lets StepRow ask the order for one
// more or one less. A successful step ends in UpdateBuilding, which rereads stocks, workers and
// money or has them drawn again, and refreshes the owner view's panels. The warehouse holds no
// orders: its Setup finds and places the panes, and its UpdateBuilding copies the stocks into
// them. The free functions ahead of the classes hold the tables and rules the windows share.
const os::RuntimeClass TOrderWindowView::kRuntimeClass =
    os::DeclareClass<TOrderWindowView, TBuildingView>("TOrderWindowView");
const os::RuntimeClass TArmoryView::kRuntimeClass =
    os::DeclareClass<TArmoryView, TOrderWindowView>("TArmoryView");
const os::RuntimeClass TUniversityView::kRuntimeClass =
    os::DeclareClass<TUniversityView, TOrderWindowView>("TUniversityView");
const os::RuntimeClass TShipyardView::kRuntimeClass =
    os::DeclareClass<TShipyardView, TOrderWindowView>("TShipyardView");
const os::RuntimeClass TOverlayRadioButton::kRuntimeClass =
    os::DeclareClass<TOverlayRadioButton, TRadioPictureButton>("TOverlayRadioButton");
const os::RuntimeClass TWarehouseView::kRuntimeClass =
    os::DeclareClass<TWarehouseView, TBuildingView>("TWarehouseView");

namespace {

constexpr const char* kSource = "UUnitWindows";
constexpr int32_t kListArmory = 10012;
constexpr int32_t kListUniversity = 10019;
constexpr int32_t kListShipyard = 10038;
constexpr int32_t kListUnitNames = 10007;
constexpr int32_t kListCivilianNames = 10008;
constexpr int32_t kListShipNames = 10006;
constexpr int32_t kListUnitDescriptions = 10064;
constexpr int32_t kListCivilianDescriptions = 10065;
constexpr int32_t kListShipDescriptions = 10066;
constexpr int32_t kListWarehouseHelp = 10036;
constexpr int32_t kListWindowTexts = 10040;
constexpr int32_t kInsufficientMaterialsItem = 23;
// Why a unit order refused one more: items of the armory's list, which the university shares.
constexpr int32_t kNoWorkersItem = 35;
// The text of this item has a place for the name of the commodity that is short; RefusedOrderText
// fills it.
constexpr int32_t kNoGoodsItem = 36;
constexpr int32_t kNoMoneyItem = 37;
constexpr int32_t kTitleColor = 11111;
// Picture events come from the plus and minus buttons, radio events from the row buttons; DoEvent
// tells the two apart by these numbers before it looks at the identifier.
constexpr int32_t kEventPicture = 10;
constexpr int32_t kEventRadio = 12;
// Rows step by two pictures: kind 3 has 7520 + 2 x 3 = 7526. ArmoryRowPicture does the sum.
constexpr int16_t kUnitPictureBase = 7520;
constexpr int16_t kShipPictureBase = 9834;
// One picture with the ships side by side in cells of 80 x 45, class 1 in the leftmost cell.
constexpr int16_t kShipSheet = 9807;
constexpr int16_t kWarehouseOilPicture = 9215;
constexpr int32_t kShipCellWidth = 80;
constexpr int32_t kShipCellHeight = 45;

// 64 x 64 pixels, the same as the cell TUniversityView::Draw copies into it; change both together.
constexpr Rect kCivilianPictureArea{124, 92, 188, 156};
constexpr Rect kResourceArea{0, 255, 200, 390};
constexpr Rect kShipFiguresArea{25, 75, 196, 128};
// Only the test for whether the costs need drawing. The stock row is drawn below its bottom edge,
// down to 230, so an area invalidated for the stocks must reach above 196 to have them drawn.
constexpr Rect kShipCostStrip{22, 130, 229, 196};

// Packs the first four characters into an identifier, the first in the highest byte: "civ3" gives
// 0x63697633. The text must have at least four characters. The casts to uint8_t keep a character
// above 127 from spreading its sign over the other bytes.
FourCC IdOf(const char* id)
{
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

// The prefix must have three characters to make a whole identifier, and the row must be 0 to 9:
// row 10 would give ':' instead of a digit.
std::string CellId(const char* prefix, int row)
{
    return std::string(prefix) + char('0' + row);
}

// The row a cell identifier names by its last character ("civ3" -> 3), -1 for another identifier.
int RowOfId(FourCC id, FourCC first)
{
    // The first three characters must agree, so "clu3" is no row when the first identifier is
    // "civ0".
    if ((id & 0xFFFFFF00u) != (first & 0xFFFFFF00u)) return -1;
    const int row = int(id & 0xFF) - int(first & 0xFF);
    return row >= 0 && row <= 9 ? row : -1;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: one ending at 196
// and one starting at 196 give false.
bool Meets(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Gives 0 without a city and for a number outside the commodities, so callers may pass the -1 that
// marks an unused input.
int32_t Stock(const TCity* city, int c)
{
    return city && c >= 0 && c < kNumCommodities ? city->fStocks[size_t(c)] : 0;
}

// A city without an owner counts as having no money, so any order with a positive cost then shows
// as too dear.
int32_t Treasury(const TCity* city)
{
    return city && city->fOwner ? city->fOwner->GetTreasury() : 0;
}

// The windows' figures (counts, stocks, money, a unit's or a ship's numbers) are set in the bold sans at the
// body size: in the book face at that size a 6 reads as an 8 at 640 x 480 ($6,000 as $8,000), and a
// person took a paper stock that had gone from 8 to 6 for one that had not changed.
constexpr int16_t kFigureFamily = 1;

TextStyleRec FigureStyle(int32_t colorId)
{
    return MakeTextStyleEx(0, kBodyTextSize, colorId, kFigureFamily);
}

// A figure pane in the figures' type, in the colour given, with its justification and (when given) text.
void SetupFigureView(TView* view, int32_t colorId, int16_t justification, const char* text)
{
    auto* figure = dynamic_cast<TStaticText*>(view);
    if (!figure) {
        ReportNilPointer(kSource);
        return;
    }
    figure->SetTextStyle(FigureStyle(colorId), false);
    figure->SetJustification(justification, false);
    // Without a text the pane keeps what it shows; the Setup methods use this to set the type
    // before there is a figure.
    if (text) figure->SetText(text, false);
}

// The port's type for figures drawn straight into the window.
void SetFigurePortStyle(int32_t colorId)
{
    SetPortTextStyleEx(0, kBodyTextSize, colorId, kFigureFamily);
}

// The point is where the pen starts: the left end of the number, on its baseline, not the top left
// corner of its box.
void DrawNumberAt(int32_t x, int32_t y, int32_t value)
{
    MoveTo(int16_t(x), int16_t(y));
    DrawString(std::to_string(value));
}

// This table and the next two are indexed by the order's kind, 0 to 26, and belong together: kind
// 8 reads 75, 40 and 8. A new kind needs an entry in each, and the limit in ArmoryFiguresOf must
// move with them.
constexpr int16_t kFirstFigures[27] = {50,  50,  100, 125, 75,  150, 100, 160, 75,  100, 150, 175, 100, 200,
                                       175, 300, 100, 150, 225, 250, 225, 450, 250, 500, 0,   0,   0};
constexpr int16_t kSecondFigures[27] = {40, 60, 40, 40, 110, 90, 50,  30, 40, 60, 40, 40, 110, 90,
                                        60, 30, 50, 70, 50,  40, 110, 90, 80, 30, 40, 40, 50};
constexpr int16_t kThirdFigures[27] = {5,  5,  5,  5,  3,  3,  9,  11, 8,  8,  8, 8, 5, 5,
                                       12, 14, 10, 10, 10, 10, 10, 12, 15, 17, 5, 8, 10};

// Indexed by ship class; ShipFiguresOf returns it as the fourth figure. Entry 0 only keeps the
// numbering, as class 0 stands for no ship.
constexpr std::array<int16_t, kNumShipClasses> kShipFixedFigure = {0,  25, 40, 35, 65, 35,  25,
                                                                   30, 50, 70, 45, 40, 115, 90};
// Where the ship starts inside its row's button, in pixels from the left, one entry for each
// shipyard row.
constexpr std::array<int32_t, kShipyardRows> kOverlayLeft = {4, 4, 3, 2, 4, 4, 3, 2};

} // namespace

// ---- Tables ----

ArmoryFigures ArmoryFiguresOf(int kind)
{
    // The tables have 27 entries, so a kind outside them gets four zeros instead of a read past
    // the end.
    if (kind < 0 || kind >= 27) return {0, 0, 0, 0};
    // The flag chooses between two texts: TArmoryView::ShowRow adds it to item 33, so kind 8 shows
    // item 34 and kind 4 item 33.
    const bool flag = kind <= 3 || (kind >= 8 && kind <= 11) || (kind >= 16 && kind <= 20) || kind >= 24;
    return {kFirstFigures[kind], kSecondFigures[kind], kThirdFigures[kind], int16_t(flag ? 1 : 0)};
}

int16_t ArmoryRowPicture(int kind)
{
    // The engineers of the three eras share the cells of the eras' first kinds.
    int b = kind;
    // The tests read kind and write b, so the replacements cannot chain: 26 becomes 24 and stays
    // there, although 24 itself becomes 8. Kind 25 becomes 16 and gets picture 7520 + 32 = 7552.
    if (kind == 24) b = 8;
    if (kind == 25) b = 16;
    if (kind == 26) b = 24;
    return int16_t(kUnitPictureBase + 2 * b);
}

// Indexed by university row, which is also the civilian kind. Unused places hold -1, and callers
// must skip them; a row outside the table gets four of them, so the reference returned is valid
// for any number. Both arrays are static, so it also stays valid after the call.
const std::array<int16_t, 4>& UniversityRowResources(int row)
{
    static const std::array<std::array<int16_t, 4>, kUniversityRows> rows = {{
        {kCoal, kIron, kGems, kGold},
        {-1, -1, -1, -1},
        {kCotton, kGrain, kProduce, -1},
        {kTimber, -1, -1, -1},
        {-1, -1, -1, -1},
        {kWool, kLivestock, -1, -1},
        {kFish, -1, -1, -1},
        {-1, -1, -1, -1},
        {kOil, -1, -1, -1},
    }};
    static const std::array<int16_t, 4> none = {-1, -1, -1, -1};
    return row >= 0 && row < kUniversityRows ? rows[size_t(row)] : none;
}

// Collects the materials a ship of this class needs, in the fixed order of the loop and without
// gaps, so the window's columns fill from the left. Class 0 or a number outside the table gives a
// list with nothing added.
ShipCostList ShipCostsOf(int shipClass)
{
    ShipCostList list;
    if (shipClass <= 0 || shipClass >= kNumShipClasses) return list;
    size_t n = 0;
    for (const int16_t c : {kFabric, kLumber, kArms, kSteel, kCoal, kFuel}) {
        const auto& materials = TShipOrder::kShipMaterials;
        const auto at = std::find(materials.begin(), materials.end(), c);
        // GetNeed wants the material's position in kShipMaterials, not the commodity number, hence
        // the search above.
        const int16_t amount = TShipOrder::GetNeed(int16_t(shipClass), int(at - materials.begin()));
        // Materials that are not needed take no column. Once the list is full, further ones are
        // dropped instead of written past its end.
        if (amount == 0 || n >= list.fCommodity.size()) continue;
        list.fCommodity[n] = c;
        list.fAmount[n] = amount;
        ++n;
    }
    return list;
}

// Must match the position of fTacticalSpeed in the list ShipFiguresOf returns; the shipyard
// replaces that figure with a text for merchant ships.
constexpr int kShipSpeedFigure = 4; // the battle speed among a class's six figures

// The order is the order in which the shipyard draws its labels, items 17 to 22. The attack loses
// its remainder in the division by 100, so 250 shows as 2, and the damage percentage is turned
// round, so 30 shows as 70. An invalid class gives six zeros.
std::array<int32_t, 6> ShipFiguresOf(int shipClass)
{
    if (!IsShipClassNumber(shipClass)) return {};
    const ShipClassRec& rec = kShipClassTable[size_t(shipClass)];
    return {rec.fAttack / 100,  rec.fGunnery, 100 - rec.fDamagePercent, kShipFixedFigure[size_t(shipClass)],
            rec.fTacticalSpeed, rec.fCargo};
}

// How many units of this grade the city can still man: the people of the grade, limited by free
// labour, of which an untrained worker takes 1, a trained one 2 and an expert 4. With 7 free
// labour and 3 experts the answer is 7 / 4 = 1. A grade other than 1 or 2 is treated as expert.
int32_t AvailableWorkers(const TCity* city, int grade)
{
    const TPopulationMgr* people = city ? city->fPopulation.get() : nullptr;
    if (!people) return 0;
    const int32_t labour = people->fFreeLabour;
    if (grade == 1) return std::min<int32_t>(labour, people->fAvailable.fUntrained);
    if (grade == 2) return std::min<int32_t>(labour / 2, people->fAvailable.fTrained);
    return std::min<int32_t>(labour / 4, people->fAvailable.fExpert);
}

// Gives the message for a plus that was refused. The tests run in a fixed order and the first that
// fails decides, so a city short of both workers and money hears only about the workers.
std::string RefusedOrderText(const TCity* city, const TProductionOrder* order)
{
    // The first thing the next unit lacks: its workers, its materials in order, its money.
    const auto* unit = dynamic_cast<const TUnitOrder*>(order);
    if (!unit) return ListEntry(kListWindowTexts, kInsufficientMaterialsItem);
    // With 1 free labour a trained unit finds 1 / 2 = 0 workers and is refused here, however many
    // trained people there are.
    if (AvailableWorkers(city, unit->fLabourLevel) < 1) return ListEntry(kListArmory, kNoWorkersItem);
    for (const auto& [input, amount] : {std::pair{unit->fInput1, unit->fInput1Amount},
                                       std::pair{unit->fInput2, unit->fInput2Amount}})
        if (input >= 0 && Stock(city, input) < amount)
            return FillText(ListEntry(kListArmory, kNoGoodsItem), {CommodityNameInText(input)});
    // Reached only when workers and materials suffice. If the money does too, or the order is not
    // a unit order, the general text about materials is the answer.
    if (Treasury(city) < unit->fCost) return ListEntry(kListArmory, kNoMoneyItem);
    return ListEntry(kListWindowTexts, kInsufficientMaterialsItem);
}

// Finds the power by comparing city pointers, so the city must be the very object the power holds.
// The -1 for no match must be tested before it is used as an index, as the callers do.
int32_t PowerOfCity(const TCity* city)
{
    if (!city) return -1;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (gGreatPowers[p] && gGreatPowers[p]->fCity == city) return p;
    return -1;
}

// Asks about the world, not about this city's power: the warehouse changes for everyone once the
// technology exists. Without a technology manager the answer is no.
bool WarehouseShowsOil()
{
    return gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
}

// ---- TOrderWindowView ----

TProductionOrder* TOrderWindowView::RowOrder(int row) const
{
    // Guards the calls that follow, as an unknown row or a window without a city gives null;
    // callers test for it.
    if (!fCity || row < 0 || row >= RowCount()) return nullptr;
    // The window's rows are a run of consecutive orders in the city, starting at FirstOrder.
    return fCity->GetOrder(FirstOrder() + row);
}

// Reports a missing pane and returns null, so a template without it costs one figure, not the
// window. Callers must still test the result.
TView* TOrderWindowView::Pane(const char* id)
{
    TView* view = FindSubView(IdOf(id));
    if (!view) ReportNilPointer(kSource);
    return view;
}

TView* TOrderWindowView::CellPane(const char* prefix, int row)
{
    return Pane(CellId(prefix, row).c_str());
}

// Here the number pane 'numb' lies inside a cell named "num0", "num1" and so on. The shipyard
// keeps its numbers in the plus and minus clusters and replaces this method.
TView* TOrderWindowView::RowNumber(int row)
{
    TView* cell = FindSubView(IdOf(CellId("num", row).c_str()));
    TView* number = cell ? cell->FindSubView(MakeFourCC("numb")) : nullptr;
    if (!number) ReportNilPointer(kSource);
    return number;
}

void TOrderWindowView::SelectCell(int row)
{
    if (auto* sele = dynamic_cast<TCluster*>(Pane("sele")))
        sele->SetSelection(IdOf(CellId(ButtonPrefix(), row).c_str()));
}

// Gives the row's number its type and its starting value, 0 when the row has no order. The armory
// and university also disable the pane; the shipyard leaves it as it is.
void TOrderWindowView::SetUpRowNumber(int row, bool disable)
{
    TView* number = RowNumber(row);
    if (!number) return;
    if (disable) number->SetEnabledRedraw(false, false);
    SetupFigureView(number, kNormalTextColor, 1, nullptr);
    const TProductionOrder* order = RowOrder(row);
    SetPaneValue(number, order ? order->fQuantity : 0, 0);
}

void TOrderWindowView::StyleFigure(const char* id)
{
    // The pane's own justification is passed back in, so only type and colour change and the
    // template's alignment survives.
    if (auto* pane = dynamic_cast<TStaticText*>(Pane(id)))
        SetupFigureView(pane, kNormalTextColor, pane->fJustification, nullptr);
}

void TOrderWindowView::SetFigure(const char* id, int32_t value, bool warning)
{
    TView* pane = Pane(id);
    if (!pane) return;
    // The text carries the colour, and a number pane is then given the same value, so that what it
    // shows and what it holds agree. A plain text pane stops at the text.
    SetFigureText(id, std::to_string(value), warning);
    if (auto* number = dynamic_cast<TNumberText*>(pane)) number->SetValue(value, false);
}

void TOrderWindowView::SetFigureText(const char* id, const std::string& text, bool warning)
{
    auto* pane = dynamic_cast<TStaticText*>(FindSubView(IdOf(id)));
    if (!pane) {
        ReportNilPointer(kSource);
        return;
    }
    // Colour and text are set together, so a warning also goes away when the next value no longer
    // calls for it.
    SetupFigureView(pane, warning ? kWarningTextColor : kNormalTextColor, pane->fJustification, text.c_str());
    pane->ForceRedraw();
}

// Asks the row's order for one more or one less and returns whether it agreed. The order itself
// decides what is possible; when it refuses, no pane is touched, and the caller may explain why.
bool TOrderWindowView::StepRow(int row, bool up)
{
    TProductionOrder* order = RowOrder(row);
    if (!order) return false;
    if (!order->SetQuantity(int16_t(order->fQuantity + (up ? 1 : -1)))) return false;
    // Shows the quantity read back from the order, not the one asked for.
    if (TView* number = RowNumber(row)) SetPaneValue(number, order->fQuantity, 0);
    // The window's own follow-up comes first, then the general refresh. The shipyard uses it to
    // redraw the row's button and reload the ship's costs.
    AfterStep(row);
    UpdateBuilding();
    return true;
}

int32_t TOrderWindowView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* from = dynamic_cast<TView*>(source);
    if (from && number == kEventRadio) {
        // The row buttons carry the prefix the window names, so the identifier of its row 0 is
        // enough to recognise them all.
        const int row = RowOfId(from->fIdentifier, IdOf(CellId(ButtonPrefix(), 0).c_str()));
        if (row >= 0 && row < RowCount()) {
            fSelectedRow = int16_t(row);
            PickRow(row);
        }
    } else if (from && number == kEventPicture &&
               (from->fIdentifier == MakeFourCC("plus") || from->fIdentifier == MakeFourCC("minu"))) {
        // Each row has buttons with the same two identifiers, so only the cluster around them
        // ("clu0", "clu1" and so on) tells which row was meant.
        const int row = from->fSuperView ? RowOfId(from->fSuperView->fIdentifier, MakeFourCC("clu0")) : -1;
        if (row >= 0 && row < RowCount()) {
            // A plus or minus in another row first makes that row current. Without this the step
            // would change one order while the panel went on describing another.
            if (row != fSelectedRow) {
                fSelectedRow = int16_t(row);
                PickRow(row);
                SelectCell(row);
            }
            const bool up = from->fIdentifier == MakeFourCC("plus");
            // A refused "+" says why in the information bar, where it stays until the pointer moves on (told
            // for the button, it was the button's own help the bar kept).
            if (!StepRow(row, up) && up && gInfoBar)
                gInfoBar->ShowText(RefusedOrderText(fCity, RowOrder(row)));
        }
    }
    // Runs for events handled above as well, so the base class sees them too.
    return TBuildingView::DoEvent(number, source, event);
}

void TOrderWindowView::Free()
{
    // The template number comes from the object itself, so it is asked for before the base class's
    // Free.
    if (gAssetMgr) gAssetMgr->ReleaseTemplate(TemplateNumber());
    TBuildingView::Free();
}

// ---- TArmoryView ----

void TArmoryView::Setup()
{
    // Set before anything is shown, because ShowRow ends in UpdateBuilding, which refreshes this
    // view's panels.
    fOwner = CurrentCityView();
    for (int k = 0; k < kArmoryRows; ++k) {
        const TProductionOrder* order = RowOrder(k);
        if (auto* button = dynamic_cast<TPicture*>(CellPane("civ", k)); button && order)
            button->SetPicture(ArmoryRowPicture(order->fKind), false);
        SetUpRowNumber(k, true);
    }
    // Item 0 means style only: such a pane gets its text later, from ShowRow.
    auto text = [&](const char* id, int16_t size, int32_t item) {
        if (TView* pane = Pane(id))
            SetupTextView(pane, 0, size, kNormalTextColor, 0,
                          item > 0 ? ListEntry(kListArmory, item).c_str() : nullptr);
    };
    if (TView* titl = Pane("titl"))
        SetupTextView(titl, 0, 24, kNormalTextColor, 1, ListEntry(kListArmory, 32).c_str());
    if (TView* unit = Pane("unit")) SetupTextView(unit, 0, 12, kNormalTextColor, 1, nullptr);
    text("cost", 10, 30);
    text("avai", 10, 31);
    for (int i = 0; i < 4; ++i) {
        for (const char* prefix : {"cos", "ava", "sta"}) StyleFigure(CellId(prefix, i).c_str());
        text(CellId("lab", i).c_str(), 10, i + 1);
    }
    text("desc", 10, 0);
    // Comes after the styling, as ShowRow fills the panes prepared above.
    SelectCell(0);
    ShowRow(0);
}

// Describes the row's unit in the panel: first what belongs to the kind and does not change with
// an order, then through UpdateBuilding what the city has. A row without an order leaves the panel
// as it was.
void TArmoryView::ShowRow(int row)
{
    TProductionOrder* order = RowOrder(row);
    if (!order || order == fCurrentOrder) return;
    // Must be set before UpdateBuilding below, which reads the needs from it.
    fCurrentOrder = order;
    fSelectedRow = int16_t(row);
    const auto* unitOrder = dynamic_cast<const TUnitOrder*>(order);
    const int kind = order->fKind;
    if (auto* plaq = dynamic_cast<TPicture*>(Pane("plaq"))) {
        plaq->SetPicture(int16_t(7580 + kind), false);
        plaq->ForceRedraw();
    }
    // Names and descriptions are numbered from 1 and kinds from 0, hence the added 1.
    if (TView* unit = Pane("unit")) SetPaneText(unit, ListEntry(kListUnitNames, kind + 1));
    // A unit takes one worker, whatever his grade; AvailableWorkers accounts for the labour of
    // that grade.
    SetFigure("cos0", 1, false);
    SetFigure("cos1", unitOrder ? unitOrder->fInput1Amount : 0, false);
    // A negative second input means the unit needs one material only. Cost and stock of the second
    // are then hidden, since their panes may still hold the figures of the unit shown before.
    const bool second = unitOrder && unitOrder->fInput2 >= 0;
    for (const char* id : {"cos2", "ava2"})
        if (TView* pane = Pane(id)) pane->SetShown(second, true);
    if (second) SetFigure("cos2", unitOrder->fInput2Amount, false);
    SetFigureText("cos3", MoneyText(unitOrder ? unitOrder->fCost : 0), false);
    const ArmoryFigures figures = ArmoryFiguresOf(kind);
    SetFigure("sta0", figures.fFirst, false);
    SetFigure("sta1", figures.fSecond, false);
    SetFigure("sta2", figures.fThird, false);
    SetFigureText("sta3", ListEntry(kListArmory, 33 + figures.fFlag), false);
    if (TView* desc = Pane("desc")) SetPaneText(desc, ListEntry(kListUnitDescriptions, kind + 1));
    UpdateBuilding();
}

void TArmoryView::UpdateBuilding()
{
    const auto* order = dynamic_cast<const TUnitOrder*>(fCurrentOrder);
    if (!order) return;
    const int32_t workers = AvailableWorkers(fCity, order->fLabourLevel);
    // The warning colour means that one more unit is out of reach: no worker left, or less than
    // one unit needs. A stock equal to the need is still shown as normal.
    SetFigure("ava0", workers, workers == 0);
    const int32_t first = Stock(fCity, order->fInput1);
    SetFigure("ava1", first, first < order->fInput1Amount);
    if (order->fInput2 >= 0) {
        const int32_t second = Stock(fCity, order->fInput2);
        SetFigure("ava2", second, second < order->fInput2Amount);
    }
    const int32_t treasury = Treasury(fCity);
    SetFigureText("ava3", MoneyText(treasury), treasury < order->fCost);
    if (fOwner) fOwner->UpdatePanels();
}

// ---- TUniversityView ----

bool TUniversityView::IsRowAvailable(int row) const
{
    // The row number is passed on as the civilian kind, so the rows must keep the order of the
    // kinds. A city that belongs to none of the great powers has no rows available.
    const int32_t power = PowerOfCity(fCity);
    return gTechMgr && power >= 0 && gTechMgr->IsCivilianKindAvailable(power, row);
}

void TUniversityView::Setup()
{
    fOwner = CurrentCityView();
    for (int k = 0; k < kUniversityRows; ++k) {
        // These two rows are passed over entirely: none of their panes is looked up, so none is
        // reported as missing.
        if (k == 6 || k == 7) continue;
        const bool available = IsRowAvailable(k);
        if (TView* button = CellPane("civ", k)) {
            button->SetShown(available, false);
            button->SetEnabledRedraw(available, false);
        }
        TView* cluster = CellPane("clu", k);
        if (cluster) cluster->SetShown(available, false);
        if (available) {
            SetUpRowNumber(k, true);
        } else if (cluster) {
            // The buttons of a row not available are disabled one by one, besides hiding the
            // cluster that holds them.
            for (const char* id : {"plus", "minu"})
                if (TView* button = cluster->FindSubView(IdOf(id))) button->SetEnabledRedraw(false, false);
        }
    }
    auto text = [&](const char* id, int16_t size, int32_t item, int16_t justification) {
        if (TView* pane = Pane(id))
            SetupTextView(pane, 0, size, kNormalTextColor, justification,
                          item > 0 ? ListEntry(kListUniversity, item).c_str() : nullptr);
    };
    if (TView* titl = Pane("titl"))
        SetupTextView(titl, 0, 24, kNormalTextColor, 1, ListEntry(kListUniversity, 10).c_str());
    if (TView* unit = Pane("unit")) SetupTextView(unit, 0, 12, kNormalTextColor, 1, nullptr);
    text("fix0", 10, 11, 0);
    text("fix1", 10, 12, 0);
    text("desc", 10, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const std::string id = CellId("fix", 2 + i);
        text(id.c_str(), 10, 14 + i, 1);
        // The three level headings start hidden; ShowRow reveals those the selected civilian has a
        // use for.
        if (TView* pane = FindSubView(IdOf(id.c_str()))) pane->SetShown(false, false);
    }
    for (const char* id : {"cash", "trea", "apap", "cpap", "aexp", "cexp"}) StyleFigure(id);
    SelectCell(0);
    ShowRow(0);
}

void TUniversityView::ShowRow(int row)
{
    TProductionOrder* order = RowOrder(row);
    if (!order || order == fCurrentOrder) return;
    fCurrentOrder = order;
    fSelectedRow = int16_t(row);
    const auto* unitOrder = dynamic_cast<const TUnitOrder*>(order);
    if (TView* unit = Pane("unit")) SetPaneText(unit, ListEntry(kListCivilianNames, row + 1));
    SetFigure("cpap", unitOrder ? unitOrder->fInput1Amount : 0, false);
    SetFigureText("cash", MoneyText(unitOrder ? unitOrder->fCost : 0), false);
    if (TView* desc = Pane("desc")) SetPaneText(desc, ListEntry(kListCivilianDescriptions, row + 1));
    UpdateBuilding();
    // The civilian's picture and the yields are painted by Draw and are not panes, so they change
    // only when their areas are invalidated.
    InvalidateRect(&kCivilianPictureArea);
    const Rect resources{0, 260, 200, 390};
    InvalidateRect(&resources);
    int level = 0;
    const int32_t power = PowerOfCity(fCity);
    for (const int16_t c : UniversityRowResources(row))
        if (c >= 0 && gTechMgr && power >= 0)
            level = std::max<int>(level, gTechMgr->GetResourceLevelCap(power, c));
    // The highest level any of the row's resources allows decides the number of headings: level 2
    // shows "fix2" and "fix3" and hides "fix4". A row without resources has level 0 and shows
    // none.
    for (int i = 0; i < 3; ++i)
        if (TView* pane = CellPane("fix", 2 + i)) pane->SetShown(i + 1 <= level, true);
}

void TUniversityView::UpdateBuilding()
{
    const auto* order = dynamic_cast<const TUnitOrder*>(fCurrentOrder);
    if (!order) return;
    // The window takes the first input of its orders to be paper and compares the paper stock with
    // that amount.
    const int32_t paper = Stock(fCity, kPaper);
    SetFigure("apap", paper, paper < order->fInput1Amount);
    // Grade 3 is fixed here, so the figure counts experts: a quarter of the free labour at most.
    const int32_t experts = AvailableWorkers(fCity, 3);
    SetFigure("aexp", experts, experts == 0);
    const int32_t treasury = Treasury(fCity);
    SetFigureText("trea", MoneyText(treasury), treasury < order->fCost);
    if (fOwner) fOwner->UpdatePanels();
}

void TUniversityView::Draw(const Rect& rect)
{
    // The base class draws first, so that the picture and the figures land on top of it.
    TBuildingView::Draw(rect);
    if (fSelectedRow < 0 || !gMacViewMgr) return;
    if (Meets(rect, kCivilianPictureArea) && gMacViewMgr->fOverlayStrip) {
        // The strip holds the units side by side in cells of 64 pixels; the call gives the left
        // edge of the selected one.
        const int32_t x = TMapMgr::GetUnitPicture(fSelectedRow, false, true);
        CopyWorldToPort(gMacViewMgr->fOverlayStrip, Rect{x, 0, x + 64, 64}, kCivilianPictureArea, true);
    }
    if (!Meets(rect, kResourceArea)) return;
    SetFigurePortStyle(kNormalTextColor);
    const int32_t power = PowerOfCity(fCity);
    int level = 0;
    const auto& resources = UniversityRowResources(fSelectedRow);
    for (int i = 0; i < 4; ++i) {
        const int16_t c = resources[size_t(i)];
        if (c < 0) continue;
        // The bottom of the resource's icon, with 25 pixels from one line to the next: the third
        // resource has y = 352 and its icon runs from 324 to 352.
        const int32_t y = 302 + 25 * i;
        if (gMacViewMgr->fSmallIconStrip)
            CopyWorldToPort(gMacViewMgr->fSmallIconStrip,
                            Rect{kSmallIconWidth * c, 0, kSmallIconWidth * (c + 1), kSmallIconHeight},
                            Rect{25, y - 28, 45, y}, true);
        if (gTechMgr && power >= 0) level = std::max<int>(level, gTechMgr->GetResourceLevelCap(power, c));
        // One column for each level, 40 pixels apart: levels 1, 2 and 3 start at 79, 119 and 159,
        // on a baseline 13 pixels above the icon's bottom.
        for (int j = 1; j <= level; ++j) DrawNumberAt(40 * j + 39, 289 + 25 * i, YieldAt(c, j));
    }
}

// ---- TOverlayRadioButton ----

void TOverlayRadioButton::Draw(const Rect& rect)
{
    TRadioPictureButton::Draw(rect);
    // Painted after the button's own picture, which would otherwise cover it. A button without an
    // overlay stays a plain radio button.
    if (fOverlay) CopyWorldToPort(fOverlay, fSource, fDestination, true);
}

// ---- TShipyardView ----

TShipyardView::TShipyardView(const TShipyardView& other)
    : TOrderWindowView(other), fRowClasses(other.fRowClasses), fSpare(other.fSpare), fCosts(other.fCosts)
{
}

void TShipyardView::Setup()
{
    fOwner = CurrentCityView();
    // Loaded once and shared by the buttons, which only borrow it; the view disposes of it in
    // Free.
    if (!fSpriteWorld) fSpriteWorld = MakeGWorldFromPicture(kShipSheet);
    for (int k = 0; k < kShipyardRows; ++k) {
        TView* button = CellPane("but", k);
        TView* cluster = CellPane("clu", k);
        // Every row starts hidden and disabled, and only a row that has a ship is switched on
        // again further down. The early continue therefore leaves an empty row out of sight and
        // out of reach.
        for (TView* view : {button, cluster})
            if (view) {
                view->SetShown(false, false);
                view->SetEnabledRedraw(false, false);
            }
        TView* plus = cluster ? cluster->FindSubView(MakeFourCC("plus")) : nullptr;
        TView* minu = cluster ? cluster->FindSubView(MakeFourCC("minu")) : nullptr;
        for (TView* view : {plus, minu})
            if (view) view->SetEnabledRedraw(false, false);
        const TProductionOrder* order = RowOrder(k);
        // The class is remembered for each row, 0 for an empty one; the picture, costs and figures
        // are later looked up through it.
        fRowClasses[size_t(k)] = order ? order->fKind : 0;
        if (!order || order->fKind <= 0) continue;
        if (button) {
            button->SetShown(true, false);
            button->SetEnabledRedraw(true, false);
        }
        if (auto* overlay = dynamic_cast<TOverlayRadioButton*>(button)) {
            // Class 1 has the first cell, so class 3 starts at 80 x 3 - 80 = 160 and ends at 240.
            const int32_t x = kShipCellWidth * order->fKind - kShipCellWidth;
            const int32_t left = kOverlayLeft[size_t(k)];
            overlay->fOverlay = fSpriteWorld;
            overlay->fSource = Rect{x, 0, x + kShipCellWidth, kShipCellHeight};
            // 57 - 12 is the cell height of 45, so the ship is copied at its own size.
            overlay->fDestination = Rect{left, 12, left + kShipCellWidth, 57};
        }
        if (cluster) cluster->SetShown(true, false);
        for (TView* view : {plus, minu})
            if (view) view->SetEnabledRedraw(true, false);
        SetUpRowNumber(k, false);
    }
    if (TView* titl = Pane("titl"))
        SetupTextView(titl, 0, 24, kNormalTextColor, 1, ListEntry(kListShipyard, 14).c_str());
    if (TView* fix0 = Pane("fix0"))
        SetupTextView(fix0, 0, 10, kNormalTextColor, 0, ListEntry(kListShipyard, 15).c_str());
    if (TView* fix1 = Pane("fix1"))
        SetupTextView(fix1, 0, 10, kNormalTextColor, 0, ListEntry(kListShipyard, 16).c_str());
    if (TView* snam = Pane("snam")) SetupTextView(snam, 0, 12, kNormalTextColor, 1, nullptr);
    if (TView* desc = Pane("desc")) SetupTextView(desc, 0, 10, kNormalTextColor, 0, nullptr);
    fSelectedRow = 0;
    // Needs the classes gathered in the loop above.
    ShowShipClass(fRowClasses[0]);
    SelectCell(0);
    UpdateBuilding();
}

void TShipyardView::UpdateBuilding()
{
    if (fOwner) fOwner->UpdatePanels();
    // The stocks are painted by Draw, not held in panes. This area starts at 180, above the bottom
    // of kShipCostStrip at 196, so Draw finds that the two meet and paints the costs again.
    const Rect costs{22, 180, 292, 240};
    InvalidateRect(&costs);
}

void TShipyardView::PickRow(int row)
{
    fCurrentOrder = RowOrder(row);
    ShowShipClass(fRowClasses[size_t(row)]);
}

// Here the number lies in the row's cluster, between the same plus and minus that DoEvent traces
// back to their row.
TView* TShipyardView::RowNumber(int row)
{
    TView* cluster = FindSubView(IdOf(CellId("clu", row).c_str()));
    TView* number = cluster ? cluster->FindSubView(MakeFourCC("numb")) : nullptr;
    if (!number) ReportNilPointer(kSource);
    return number;
}

void TShipyardView::AfterStep(int row)
{
    if (TView* button = FindSubView(IdOf(CellId("but", row).c_str()))) button->ForceRedraw();
    ShowShipClass(fRowClasses[size_t(row)]);
}

// Shows the ship of this class. Class 0, an empty row, clears name and description and leaves no
// costs, so nothing of the ship shown before remains in them.
void TShipyardView::ShowShipClass(int shipClass)
{
    if (auto* spic = dynamic_cast<TPicture*>(Pane("spic"))) {
        spic->SetPicture(int16_t(kShipPictureBase + shipClass), false);
        spic->ForceRedraw();
    }
    if (TView* snam = Pane("snam"))
        SetPaneText(snam, shipClass > 0 ? ListEntry(kListShipNames, shipClass + 1) : std::string());
    if (TView* desc = Pane("desc"))
        SetPaneText(desc, shipClass > 0 ? ListEntry(kListShipDescriptions, shipClass) : std::string());
    // Must be up to date before the area below is redrawn, because Draw takes the costs from here
    // and does not work them out itself.
    fCosts = ShipCostsOf(shipClass);
    const Rect area{25, 75, 196, 230};
    // Covers both the figures and the costs, so that Draw paints the two parts for the same ship.
    InvalidateRect(&area);
}

void TShipyardView::Draw(const Rect& rect)
{
    TBuildingView::Draw(rect);
    if (Meets(rect, kShipCostStrip)) {
        GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fCommodityIconStrip : nullptr;
        for (int i = 0; i < 4; ++i) {
            const int16_t c = fCosts.fCommodity[size_t(i)];
            // An unused column is skipped.
            if (c < 0) continue;
            // The icon ends at x and the number begins there: column 2 has x = 138, its icon from
            // 106 to 138. The cost is in the upper row and the stock below it.
            const int32_t x = 58 + 40 * i;
            const Rect cell{kCommodityIconWidth * c, 0, kCommodityIconWidth * (c + 1), kCommodityIconHeight};
            if (strip) {
                CopyWorldToPort(strip, cell, Rect{x - 32, 152, x, 176}, true);
                CopyWorldToPort(strip, cell, Rect{x - 32, 204, x, 228}, true);
            }
            // Set again in each column, as the stock of the column before may have left the
            // warning colour behind.
            SetFigurePortStyle(kNormalTextColor);
            DrawNumberAt(x, 178, fCosts.fAmount[size_t(i)]);
            const int32_t stock = Stock(fCity, c);
            SetFigurePortStyle(stock < fCosts.fAmount[size_t(i)] ? kWarningTextColor : kNormalTextColor);
            DrawNumberAt(x, 230, stock);
        }
    }
    if (Meets(rect, kShipFiguresArea) && fSelectedRow >= 0) {
        static constexpr Point kLabels[6] = {{28, 86},  {28, 102},  {28, 118},
                                             {120, 86}, {120, 102}, {120, 118}};
        const auto figures = ShipFiguresOf(fRowClasses[size_t(fSelectedRow)]);
        SetPortTextStyle(0, 10, kNormalTextColor);
        // A merchant ship takes no part in a battle: its battle speed does not apply, and says so, rather
        // than a 0 that reads as a ship that cannot sail.
        const bool merchant = IsShipClassNumber(fRowClasses[size_t(fSelectedRow)]) &&
                              kShipClassTable[size_t(fRowClasses[size_t(fSelectedRow)])].fCategory < 0;
        for (int i = 0; i < 6; ++i) {
            // The figure drawn in the previous pass changed the port's type, so the labels need
            // theirs back each time.
            SetPortTextStyle(0, 10, kNormalTextColor);
            MoveTo(int16_t(kLabels[i].h), int16_t(kLabels[i].v));
            DrawString(ListEntry(kListShipyard, 17 + i));
            if (i == kShipSpeedFigure && merchant) {
                MoveTo(int16_t(kLabels[i].h + 60), int16_t(kLabels[i].v));
                DrawString(ListEntry(kListShipyard, 23));
            } else {
                SetFigurePortStyle(kNormalTextColor);
                DrawNumberAt(kLabels[i].h + 60, kLabels[i].v, figures[size_t(i)]);
            }
        }
    }
}

void TShipyardView::Free()
{
    // The buttons only borrow the ship sheet, so their pointers are cleared before it is disposed
    // of; otherwise a button drawn afterwards would read from a sheet that is gone. The loop looks
    // for buttons directly inside the window's clusters.
    for (TView* view : fSubViews)
        if (auto* sele = dynamic_cast<TCluster*>(view))
            for (TView* cell : sele->fSubViews)
                if (auto* button = dynamic_cast<TOverlayRadioButton*>(cell)) button->fOverlay = nullptr;
    if (fSpriteWorld) TDisplayMgr::DisposeWorld(&fSpriteWorld);
    TOrderWindowView::Free();
}

// ---- TWarehouseView ----

void TWarehouseView::Setup()
{
    if (TView* name = FindSubView(MakeFourCC("name")))
        SetupTextView(name, 0, 12, kTitleColor, 1, BuildingName(13).c_str());
    // Indexed by commodity number. A commodity without a pane keeps a null here, and the loops
    // below skip it.
    for (int c = 0; c < kNumCommodities; ++c)
        fCommodityPanes[size_t(c)] = FindSubView(kCommodityTags[size_t(c)]);
    fLabourPane = FindSubView(MakeFourCC("labo"));
    fPowerPane = FindSubView(MakeFourCC("powe"));
    for (TView* pane : fCommodityPanes)
        if (pane) SetupTextView(pane, 0, 10, kTitleColor, 1, nullptr);
    for (TView* pane : {fLabourPane, fPowerPane})
        if (pane) SetupTextView(pane, 0, 10, kTitleColor, 1, nullptr);
    const bool oil = WarehouseShowsOil();
    if (oil) {
        for (TView* pane : {fCommodityPanes[kOil], fCommodityPanes[kFuel], fPowerPane})
            if (pane) pane->SetShown(true, false);
        // Taken before the new size is set, as the difference tells how far the lower panes must
        // move.
        const int32_t before = fSize.v;
        SetPicture(kWarehouseOilPicture, false);
        if (fDib) {
            const DibSize size = fDib->GetSize();
            const Point newSize{size.cx, size.cy};
            // The window grows along with its view, so that the taller picture is not cut off.
            if (TWindow* window = GetOwningWindow()) window->SetSize(newSize, false);
            SetSize(newSize, false);
        }
        const int32_t gained = fSize.v - before;
        // These panes keep their distance from the bottom edge: a picture 40 pixels taller moves
        // each of them down by 40. It must happen before the hotspots are made, since those are
        // placed by the panes' positions.
        for (const char* id : {"hors", "food", "labo", "grai", "prod", "live"})
            if (TView* pane = FindSubView(IdOf(id)))
                pane->SetLocation(Point{pane->fLocation.h, pane->fLocation.v + gained}, false);
    }
    const int32_t power = PowerOfCity(fCity);
    const TGreatPower* gp = power >= 0 ? gGreatPowers[power] : nullptr;
    auto transported = [&](int c) { return gp ? int32_t(gp->fTransport[size_t(c)]) : 0; };
    const std::string item32 = ListEntry(kListWarehouseHelp, 32);
    for (int c = 0; c < kNumCommodities; ++c) {
        TView* pane = fCommodityPanes[size_t(c)];
        // A hidden pane gets no hotspot, so no help appears for a figure the player cannot see.
        if (!pane || !pane->fShown) continue;
        // These two show their name alone, without a transported amount.
        if (c == kCannedFood || c == kArms) {
            AddHotspot(pane, CommodityName(c));
        } else if (c == kLivestock) {
            // Livestock and fish share one figure and one spot: the picture draws both over it.
            AddHotspot(pane,
                       FillText(item32, {ListEntry(kListWarehouseHelp, 31),
                                         std::to_string(transported(kLivestock) + transported(kFish))}));
        } else {
            AddHotspot(pane, FillText(item32, {CommodityName(c), std::to_string(transported(c))}));
        }
    }
    if (fLabourPane) AddHotspot(fLabourPane, ListEntry(kListWarehouseHelp, 34));
    if (fPowerPane && fPowerPane->fShown) AddHotspot(fPowerPane, ListEntry(kListWarehouseHelp, 33));
}

// Puts an invisible help area over the commodity's icon, 15 pixels left of and 20 above the pane's
// own corner: a pane at (100, 60) gets a spot from (85, 40) to (117, 64). The position is copied
// once, so a pane moved later leaves its spot behind.
void TWarehouseView::AddHotspot(TView* pane, const std::string& help)
{
    auto* spot = new TView();
    spot->fLocation = Point{pane->fLocation.h - 15, pane->fLocation.v - 20};
    spot->fSize = Point{32, 24};
    spot->fShown = 1;
    AddSubView(spot, true);
    SetViewHelpText(help, spot);
}

void TWarehouseView::UpdateBuilding()
{
    auto set = [&](TView* pane, int32_t value) {
        auto* number = dynamic_cast<TNumberText*>(pane);
        // Writes only a value that has changed, which spares needless updates. A missing pane, or
        // one that is not a number, is passed over by the same test.
        if (number && number->fValue != value) SetPaneValue(number, value, 0);
    };
    for (int c = 0; c < kNumCommodities; ++c) {
        int32_t value = Stock(fCity, c);
        // Fish is added to the livestock figure, so 3 livestock and 2 fish show as 5, in agreement
        // with the help text, which adds the transported amounts of both.
        if (c == kLivestock) value += Stock(fCity, kFish);
        set(fCommodityPanes[size_t(c)], value);
    }
    set(fLabourPane, fCity && fCity->fPopulation ? fCity->fPopulation->fFreeLabour : 0);
    set(fPowerPane, fCity ? fCity->fPowerLabour : 0);
}

void TWarehouseView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // Calls TControl by name, so whatever the classes in between do with a click is passed over.
    TControl::DoMouseDown(where, event, b, c);
}
