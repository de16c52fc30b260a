// The amount bars and their clusters.
#include "framework/UAmountBars.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>
#include <cmath>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UIconBar.h"
#include "framework/UPanelHooks.h"
#include "framework/UUtilities.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "framework/UWidgetEvents.h"

// Amount bars show a quantity as a coloured line and turn a click into a new quantity, which goes
// to SetAmount of the cluster around the bar. The cluster finds its number, arrows and bar by
// four-character identifiers and asks the game through hooks for limits and results. Industry and
// rail clusters send a request, read the facts again and draw what was accepted. Trade rows keep
// their state in the views themselves, in the 'Sell' number and the cards' pictures, and share the
// count of open bids held by gViewMgr. Bars take their scale in DoPostCreate, so that must run
// before a click can be measured.
const os::RuntimeClass TAmtBar::kRuntimeClass = os::DeclareClass<TAmtBar, TView>("TAmtBar");
const os::RuntimeClass TTraderAmtBar::kRuntimeClass =
    os::DeclareClass<TTraderAmtBar, TAmtBar>("TTraderAmtBar");
const os::RuntimeClass TIndustryAmtBar::kRuntimeClass =
    os::DeclareClass<TIndustryAmtBar, TAmtBar>("TIndustryAmtBar");
const os::RuntimeClass TRailAmtBar::kRuntimeClass =
    os::DeclareClass<TRailAmtBar, TIndustryAmtBar>("TRailAmtBar");
const os::RuntimeClass TShipAmtBar::kRuntimeClass = os::DeclareClass<TShipAmtBar, TAmtBar>("TShipAmtBar");
const os::RuntimeClass TAmtBarCluster::kRuntimeClass =
    os::DeclareClass<TAmtBarCluster, TUberCluster>("TAmtBarCluster");
const os::RuntimeClass TTradeCluster::kRuntimeClass =
    os::DeclareClass<TTradeCluster, TAmtBarCluster>("TTradeCluster");
const os::RuntimeClass TIndustryCluster::kRuntimeClass =
    os::DeclareClass<TIndustryCluster, TAmtBarCluster>("TIndustryCluster");
const os::RuntimeClass TRailCluster::kRuntimeClass =
    os::DeclareClass<TRailCluster, TIndustryCluster>("TRailCluster");
const os::RuntimeClass TShipyardCluster::kRuntimeClass =
    os::DeclareClass<TShipyardCluster, TAmtBarCluster>("TShipyardCluster");
const os::RuntimeClass TTradeOrderPicture::kRuntimeClass =
    os::DeclareClass<TTradeOrderPicture, TPicture>("TTradeOrderPicture");

void RegisterAmountBarClasses()
{
    for (const os::RuntimeClass* cls :
         {&TAmtBar::kRuntimeClass, &TTraderAmtBar::kRuntimeClass, &TIndustryAmtBar::kRuntimeClass,
          &TRailAmtBar::kRuntimeClass, &TShipAmtBar::kRuntimeClass, &TAmtBarCluster::kRuntimeClass,
          &TTradeCluster::kRuntimeClass, &TIndustryCluster::kRuntimeClass, &TRailCluster::kRuntimeClass,
          &TShipyardCluster::kRuntimeClass, &TTradeOrderPicture::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// The position in this table is the commodity number, so 'cott' is 0, 'fabr' is 8 and 'clot' is
// 13. The constants below for fabric, paper, fuel and the finished goods count in the same order,
// and moving an entry would part them from it. Short names are padded with a space because Tag
// reads four characters.
constexpr std::array<const char*, 23> kCommodityTagNames = {
    "cott", "wool", "timb", "coal", "iron", "hors", "oil ", "food", "fabr", "lumb", "pape", "stee",
    "fuel", "clot", "furn", "hard", "arma", "grai", "prod", "fish", "live", "gems", "gold"};
// The rows follow the commodity numbers: 'rs0 ' is 0, 'ma0 ' is 7 and 'gd0 ' is 13, where the
// finished goods begin. TradeRowId and TradeRowCommodity rest on that match.
constexpr std::array<const char*, kTradeRows> kTradeRowNames = {
    "rs0 ", "rs1 ", "rs2 ", "rs3 ", "rs4 ", "rs5 ", "rs6 ", "ma0 ", "ma1 ",
    "ma2 ", "ma3 ", "ma4 ", "ma5 ", "gd0 ", "gd1 ", "gd2 ", "gd3 "};

// The line colours of the bars.
constexpr int16_t kColorFull = 52;        // an order at its building's capacity
constexpr int16_t kColorOrder = 58;       // any other order
constexpr int16_t kColorTrade = 55;       // a trade row
constexpr int32_t kUnguardedScale = 9999; // the pixels a unit stands for when the full scale is 0

// The cards of a trade row; the row of finished goods 'gd0 ' has cards of its own.
constexpr int16_t kBidOpen = 2111, kBidIdle = 2112, kOfferOpen = 2113, kOfferIdle = 2114;
constexpr int16_t kGoodsBidOpen = 2125, kGoodsBidIdle = 2126, kGoodsOfferOpen = 2127, kGoodsOfferIdle = 2128;
constexpr int16_t kCardSound = 17001;
constexpr int16_t kCardWidth = 65, kIdleCardWidth = 17, kCardHeight = 20;
// When this many bids are open the idle bid cards vanish from the other rows; they return when the
// count falls to one less.
constexpr int32_t kMaxOpenBids = 4;
// The cards' help texts (string list 10033): what a click on the card does to the row's commodity.
constexpr int32_t kListBoardOfTrade = 10033;
constexpr int32_t kListCommodityNamesInText = 10011;
constexpr int32_t kHelpBidIdle = 29, kHelpBidOpen = 30, kHelpOfferIdle = 31, kHelpOfferOpen = 32;
// The quantity arrows of an open offer: one unit less, one unit more.
constexpr int32_t kHelpOfferLess = 34, kHelpOfferMore = 35;
// An open offer's quantity: the cargo space it takes, and what is left for purchases.
constexpr int32_t kHelpOfferCargo = 36;
// Who buys a commodity offered for sale, told with the offer cards: the great powers short of it (the raw
// materials the computer's mills want, and its canned food, lumber and steel), nobody but a person's power
// (fabric, paper, fuel), or the minor nations as well (the finished goods).
constexpr int32_t kHelpBuyersShort = 37, kHelpBuyersPeople = 38, kHelpBuyersMinors = 39;
constexpr int32_t kFirstFinishedGood = 13, kLastFinishedGood = 16;
constexpr int32_t kFabric = 8, kPaper = 10, kFuel = 12;

int32_t BuyersHelpItem(int32_t commodity)
{
    if (commodity >= kFirstFinishedGood && commodity <= kLastFinishedGood) return kHelpBuyersMinors;
    if (commodity == kFabric || commodity == kPaper || commodity == kFuel) return kHelpBuyersPeople;
    return kHelpBuyersShort;
}

// Why an order takes no more (string list 10040): the building at its capacity, labour, money, an input
// named, the materials.
constexpr int32_t kListWindows = 10040;
constexpr int32_t kHelpAtCapacity = 41, kHelpNoLabour = 42, kHelpNoInput = 43, kHelpNoMoney = 44,
                  kHelpNoMaterials = 45;

// A refused order's reason in the info bar, where it stays until the pointer moves on.
void TellRefusal(const std::string& text)
{
    if (gInfoBar && !text.empty()) gInfoBar->ShowText(text);
}

// The labour and construction orders of the industry by the rail cluster's id.
constexpr int32_t kOrderFood = 7, kOrderTrainUntrained = 23, kOrderTrainTrained = 24, kOrderRail = 51,
                  kOrderPower = 52, kOrderPopulation = 60;
constexpr int32_t kPopulationBuilding = 15;
constexpr int16_t kPowerScale = 999;

const std::array<RailOrderSpec, 6>& RailOrders()
{
    // The values are the view identifier, the order number and the step used by the arrows and the
    // rounding, so power moves by 6 and food by 2. The table is static, which keeps the pointers
    // handed out by FindRailOrder valid.
    static const std::array<RailOrderSpec, 6> orders = {{
        {MakeFourCC("food"), kOrderFood, 2},
        {MakeFourCC("popu"), kOrderPopulation, 1},
        {MakeFourCC("powe"), kOrderPower, 6},
        {MakeFourCC("prof"), kOrderTrainTrained, 1},
        {MakeFourCC("rail"), kOrderRail, 1},
        {MakeFourCC("trai"), kOrderTrainUntrained, 1},
    }};
    return orders;
}

// A four-character code of a table's name.
FourCC Tag(const char* s)
{
    // The first character lands in the highest byte, so "bar " becomes 0x62617220. The casts to
    // uint8_t keep a character above 127 from spreading its sign over the other bytes. The string
    // must hold at least four characters.
    return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
           FourCC(uint8_t(s[3]));
}

int16_t Clamp16(double value)
{
    // The value is clamped before the cast, since converting a double outside the range of int16_t
    // is undefined. 40000 becomes 32767, and a fraction is cut toward zero, so 12.9 becomes 12.
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

int32_t ValueOfView(TView* view)
{
    // A number view gives its stored value, and any other static text is parsed. A null view fails
    // both casts and reads as 0, so the result of Required can be passed in untested.
    if (auto* number = dynamic_cast<TNumberText*>(view)) return number->GetValue();
    if (auto* text = dynamic_cast<TStaticText*>(view)) return ParseDecimal(text->GetText());
    return 0;
}

void SetValueOfView(TView* view, int32_t value, bool redraw)
{
    // Mirrors ValueOfView: a null view, or one that is neither a number nor a text, is left alone
    // without a report.
    if (auto* number = dynamic_cast<TNumberText*>(view))
        number->SetValue(value, redraw);
    else if (auto* text = dynamic_cast<TStaticText*>(view))
        text->SetText(std::to_string(value), redraw);
}

TView* Required(TView* in, const char (&id)[5])
{
    // A missing view is reported but null is still returned, so callers have to test the result
    // before using it. The array parameter of five characters admits just the four-letter
    // literals.
    TView* view = in ? in->FindSubView(Tag(id)) : nullptr;
    if (!view) ReportNilPointer("UAmountBars");
    return view;
}

OrderFacts FactsOf(int32_t order)
{
    const OrderViewHooks& hooks = GetOrderViewHooks();
    // An order of -1, which the lookups give for an unknown identifier, and a missing hook both
    // yield default facts, so callers need no test of their own.
    return hooks.fFacts && order >= 0 ? hooks.fFacts(panel::CurrentPower(), order) : OrderFacts{};
}

void AskQuantity(int32_t order, int32_t quantity)
{
    const OrderViewHooks& hooks = GetOrderViewHooks();
    // This is a request and returns nothing. Callers read FactsOf again afterwards to learn which
    // quantity the order really has.
    if (hooks.fSetQuantity && order >= 0) hooks.fSetQuantity(panel::CurrentPower(), order, quantity);
}

int32_t HalfLabourValue()
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // Integer halving drops the odd unit, so a labour value of 7 gives 3.
    return hooks.fLabourValue ? hooks.fLabourValue(panel::CurrentPower()) / 2 : 0;
}

void SetForeCode(int32_t code)
{
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(code)));
}

void SetBlack()
{
    SetForeColor(os::MakeRGB(0, 0, 0));
}

// Shows or hides a view and enables or disables it, without redraw.
void ShowEnabled(TView* view, bool on)
{
    if (!view) return;
    view->SetShown(on, true);
    view->SetEnabledRedraw(on, false);
}

int32_t Counter()
{
    // The number of open bids is not stored in a row but in the view manager, where the rows share
    // it. Without a view manager it counts as 0, so no row is held back.
    return gViewMgr ? gViewMgr->GetCounter() : 0;
}

// A cluster's bar: 'bar ' in the screens' templates, ' bar' in the older panels.
TView* FindBarView(TView* cluster)
{
    if (TView* bar = cluster->FindSubView(MakeFourCC("bar "))) return bar;
    return cluster->FindSubView(MakeFourCC(" bar"));
}

} // namespace

int32_t CommodityOfTag(FourCC tag)
{
    for (size_t i = 0; i < kCommodityTagNames.size(); ++i)
        if (Tag(kCommodityTagNames[i]) == tag) return int32_t(i);
    // The -1 is passed on as an order number on purpose: FactsOf and AskQuantity treat a negative
    // order as none.
    return -1;
}

FourCC TradeRowId(int32_t commodity)
{
    // The range test comes before the table access, so a commodity without a trade row, such as
    // 17, gives kNoIdentifier instead of reading past the names.
    return commodity >= 0 && commodity < kTradeRows ? Tag(kTradeRowNames[size_t(commodity)]) : kNoIdentifier;
}

int32_t TradeRowCommodity(FourCC id)
{
    for (int32_t i = 0; i < kTradeRows; ++i)
        if (TradeRowId(i) == id) return i;
    return -1;
}

const RailOrderSpec* FindRailOrder(FourCC id)
{
    for (const RailOrderSpec& railOrder : RailOrders())
        if (railOrder.fId == id) return &railOrder;
    return nullptr;
}

// ---- TAmtBar ----

void TAmtBar::SetBar(int16_t fill, int16_t limit)
{
    // Both values are pixels along the bar, already scaled by the caller, not units of goods.
    fFill = fill;
    fLimit = limit;
    ForceRedraw();
    Update();
}

TView* TAmtBar::AmountLabel()
{
    // Industry and rail clusters call their number 'move', trade rows call it 'Sell'; 'move' is
    // taken first. The result is null when the bar has no parent or neither view is there, and
    // callers must allow for that.
    if (!fSuperView) return nullptr;
    if (TView* move = fSuperView->FindSubView(MakeFourCC("move"))) return move;
    return fSuperView->FindSubView(MakeFourCC("Sell"));
}

void TAmtBar::DrawLine(int32_t penHeight, int32_t fromY, int32_t toX)
{
    // The pen is one pixel wide and penHeight high and hangs down from its point, so a line with
    // height 7 from y 1 covers the pixel rows 1 to 7. PenNormal at the end puts the size back,
    // otherwise the thin black lines drawn next would be just as thick.
    PenSize(1, penHeight);
    SetForeCode(fColorCode);
    MoveTo(0, int16_t(fromY));
    LineTo(int16_t(toX), int16_t(fromY));
    PenNormal();
}

void TAmtBar::DrawBar()
{
    if (!IsVisible()) return;
    const Rect extent = GetExtent();
    // The background is copied back first, because a line that got shorter would otherwise leave
    // its old end standing. The source rectangle is in window coordinates, the target in the bar's
    // own.
    if (gDisplayMgr)
        if (GWorldPtr screen = gDisplayMgr->GetScreenWorld())
            CopyWorldToPort(screen, LocalToWindowRect(extent), extent, false);
    // The coloured line never passes the limit mark: with fFill 60 and fLimit 40 it ends at pixel
    // 39. The thin black line begins one pixel after fFill, or at the left edge when nothing is
    // set.
    if (fFill > 0) DrawLine(7, 1, std::min(fFill, fLimit) - 1);
    SetBlack();
    MoveTo(int16_t(fFill == 0 ? 0 : fFill + 1), 4);
    LineTo(int16_t(fSize.h), 4);
    MoveTo(fLimit, 0);
    LineTo(int16_t(fLimit - 1), int16_t(fSize.v));
}

void TAmtBar::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    const int32_t w = fSize.h;
    const int32_t x = where.h;
    // A bar without width stands for no quantity at all.
    if (w <= 0) return;
    int32_t amount = 0;
    // Half a unit at the left end stands for 0, and beyond it a click gives the unit it falls in.
    // With a width of 100 and a scale of 10, x 4 gives 0, x 5 gives 1, x 10 gives 2 and x 100
    // gives 11, one more than the scale, which the cluster has to cut. With a scale of 0 the
    // formula gives 1.
    if (fFullScale > 0 && x < w / (2 * fFullScale))
        amount = 0;
    else
        amount = int32_t(double(x) * fFullScale / w + 1);
    amount = ClampAmount(Clamp16(amount), x);
    // Near the left end a click sets 0 when something is set and 1 when nothing is.
    if (amount == 0 && x != 0)
        if (TView* label = AmountLabel(); label && ValueOfView(label) == 0) amount = 1;
    // The bar does not touch its own fill here. The cluster decides what the amount becomes and
    // hands the result back through SetBar; under a parent of another class the click has no
    // effect.
    if (auto* cluster = dynamic_cast<TAmtBarCluster*>(fSuperView)) cluster->SetAmount(amount);
}

// ---- TTraderAmtBar ----

int16_t TTraderAmtBar::ClampAmount(int16_t amount, int32_t x)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t capacity = hooks.fMerchantCapacity ? hooks.fMerchantCapacity(panel::CurrentPower()) : 0;
    // Without merchant capacity no unit has a width: the amount stands.
    if (capacity <= 0) return amount;
    // Within the first unit's width a click means one unit, even in the half that the general rule
    // reads as 0. With a width of 100 and a capacity of 10 this covers x 1 to 9, while x 0 keeps
    // its amount. When the capacity exceeds the width in pixels the division gives 0 and the rule
    // does not apply.
    if (x > 0 && x < fSize.h / capacity && fSuperView && fSuperView->FindSubView(MakeFourCC("Sell")))
        return 1;
    return amount;
}

void TTraderAmtBar::DoPostCreate(int32_t context)
{
    (void)context;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t power = panel::CurrentPower();
    const int32_t commodity = fSuperView ? TradeRowCommodity(fSuperView->fIdentifier) : -1;
    const int32_t capacity = hooks.fMerchantCapacity ? hooks.fMerchantCapacity(power) : 0;
    const int32_t stock = hooks.fStock && commodity >= 0 ? hooks.fStock(power, commodity) : 0;
    const int32_t bid = hooks.fTradeBid && commodity >= 0 ? hooks.fTradeBid(power, commodity) : 0;
    const int32_t w = fSize.h;
    // The full width stands for the merchant capacity. With a width of 100 and a capacity of 20, a
    // stock of 5 puts fLimit at 25 and a bid of 3 puts fFill at 15. An unknown row counts as no
    // stock and no bid, and a capacity of 0 avoids the division.
    fLimit = capacity > 0 ? Clamp16(double(stock) * w / capacity) : 0;
    fFill = capacity > 0 ? Clamp16(double(bid) * w / capacity) : 0;
    fFullScale = Clamp16(capacity);
    fColorCode = kColorTrade;
}

void TTraderAmtBar::DrawBar()
{
    if (!IsVisible()) return;
    // A trade row draws the coloured line alone, five pixels high from the top edge, without the
    // limit mark or the thin black line of the base bar.
    if (fFill > 0) DrawLine(5, 0, fFill - 1);
}

// ---- TIndustryAmtBar, TRailAmtBar, TShipAmtBar ----

void TIndustryAmtBar::SetLimit(int16_t limit)
{
    fLimit = limit;
    // The fill is left as it is. The redraw is requested by invalidating the view, without the
    // Update call that SetBar makes.
    InvalidateRect(nullptr);
}

void TIndustryAmtBar::DoPostCreate(int32_t context)
{
    (void)context;
    fOrder = fSuperView ? CommodityOfTag(fSuperView->fIdentifier) : -1;
    const OrderFacts facts = FactsOf(fOrder);
    const int32_t w = fSize.h;
    // An order whose building has no capacity shows an empty bar.
    fFullScale = facts.fCapacity;
    // With a width of 120, a capacity of 8, a maximum of 6 and a quantity of 4, the mark stands at
    // 90 and the fill at 60.
    fLimit = facts.fCapacity > 0 ? Clamp16(w * facts.fMaxQuantity / facts.fCapacity) : 0;
    fFill = facts.fCapacity > 0 ? Clamp16(w * facts.fQuantity / facts.fCapacity) : 0;
    fColorCode = kColorOrder;
}

void TIndustryAmtBar::DrawBar()
{
    if (!IsVisible()) return;
    if (fFill > 0) DrawLine(4, 1, fFill - 1);
    SetBlack();
    MoveTo(fLimit, 0);
    LineTo(fLimit, int16_t(fSize.v - 2));
}

void TRailAmtBar::DoPostCreate(int32_t context)
{
    (void)context;
    const RailOrderSpec* railOrder = fSuperView ? FindRailOrder(fSuperView->fIdentifier) : nullptr;
    fOrder = railOrder ? railOrder->fOrder : -1;
    const OrderFacts facts = FactsOf(fOrder);
    // Food and rail are measured against half the labour value, the others against their own
    // maximum, which puts their mark at the right edge to begin with. With a width of 100, half
    // the labour value 20, a maximum of 15 and a quantity of 5, a rail bar has its mark at 75 and
    // its fill at 25.
    const bool halfLabour = railOrder && (railOrder->fOrder == kOrderFood || railOrder->fOrder == kOrderRail);
    const int32_t fullScale = halfLabour ? HalfLabourValue() : facts.fMaxQuantity;
    const int32_t w = fSize.h;
    fFullScale = Clamp16(fullScale);
    fLimit = fullScale > 0 ? Clamp16(double(facts.fMaxQuantity) * w / fullScale) : 0;
    fFill = fullScale > 0 ? Clamp16(double(w) * facts.fQuantity / fullScale) : 0;
    fColorCode = kColorOrder;
}

void TShipAmtBar::DoPostCreate(int32_t context)
{
    (void)context;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // The limit is simply the full width here; the hook supplies the scale by which DoMouseDown
    // turns a click into an amount.
    fLimit = Clamp16(fSize.h);
    fFullScale = Clamp16(hooks.fShipyardScale ? hooks.fShipyardScale(panel::CurrentPower()) : 0);
    fFill = 0;
    fColorCode = kColorOrder;
}

void TShipAmtBar::DrawBar()
{
    if (!IsVisible()) return;
    if (fFill > 0) DrawLine(4, 1, fFill);
}

// ---- TAmtBarCluster ----

TAmtBar* TAmtBarCluster::Bar()
{
    auto* bar = dynamic_cast<TAmtBar*>(FindBarView(this));
    if (!bar) ReportNilPointer("UAmountBars");
    return bar;
}

int32_t TAmtBarCluster::ValueOf(const char (&id)[5])
{
    // A view that is missing is reported and then reads as 0.
    return ValueOfView(Required(this, id));
}

void TAmtBarCluster::DoPostCreate(int32_t context)
{
    if (auto* move = dynamic_cast<TControl*>(FindSubView(MakeFourCC("move")))) {
        move->SetTextStyle(MakeTextStyle(0, 10, kFirstTextColorId), false);
        if (auto* text = dynamic_cast<TStaticText*>(move)) text->SetJustification(-2, false);
    }
    TUberCluster::DoPostCreate(context);
}

int32_t TAmtBarCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The displayed 'move' number is the current amount, kept between 0 and the 'avai' number. The
    // event still goes on to the cluster base after a step, unlike in the derived clusters, which
    // answer a step themselves and return.
    if (number == kEvtStepUp) {
        const int32_t move = ValueOf("move");
        if (move < ValueOf("avai")) SetAmount(move + 1);
    } else if (number == kEvtStepDown) {
        const int32_t move = ValueOf("move");
        if (move != 0) SetAmount(move - 1);
    }
    return TCluster::DoEvent(number, source, event);
}

// ---- TTradeCluster ----

TAmtBar* TTradeCluster::TradeBar()
{
    auto* bar = dynamic_cast<TAmtBar*>(FindBarView(this));
    if (!bar) ReportNilPointer("UAmountBars");
    return bar;
}

int32_t TTradeCluster::Stock()
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    return hooks.fStock ? hooks.fStock(panel::CurrentPower(), fCommodity) : 0;
}

int32_t TTradeCluster::MerchantCapacity()
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    return hooks.fMerchantCapacity ? hooks.fMerchantCapacity(panel::CurrentPower()) : 0;
}

int32_t TTradeCluster::GetSellAmount()
{
    return ValueOf("Sell");
}

bool TTradeCluster::IsBidOpen()
{
    // No flag records an open bid: the card's picture is the state. The fShown test matters
    // because ShowBidIdle may hide a card without changing its picture, and such a card must not
    // count as open.
    auto* card = dynamic_cast<TPicture*>(Required(this, "card"));
    return card && (card->fPictureId == kBidOpen || card->fPictureId == kGoodsBidOpen) && card->fShown;
}

bool TTradeCluster::IsOfferOpen()
{
    auto* card = dynamic_cast<TPicture*>(Required(this, "offr"));
    return card && (card->fPictureId == kOfferOpen || card->fPictureId == kGoodsOfferOpen) && card->fShown;
}

void TTradeCluster::SetCardHelp(TView* card, int32_t item)
{
    SetViewHelpText(panel::FormatText(ListItemText(kListBoardOfTrade, item),
                                      {ListItemText(kListCommodityNamesInText, fCommodity),
                                       ListItemText(kListBoardOfTrade, BuyersHelpItem(fCommodity))}),
                    card);
}

void TTradeCluster::ShowBidIdle()
{
    auto* card = dynamic_cast<TPicture*>(Required(this, "card"));
    if (!card) return;
    card->SetSize(Point{kIdleCardWidth, kCardHeight}, true);
    // With four bids open an idle card is hidden, not drawn, and returns before its picture is
    // set. The counter must therefore be right before this runs, or be corrected by a CountBid
    // that calls it again.
    if (Counter() > kMaxOpenBids - 1) {
        card->SetShown(false, true);
        return;
    }
    card->SetShown(true, false);
    card->SetPicture(IsGoodsRow() ? kGoodsBidIdle : kBidIdle, false);
    SetCardHelp(card, kHelpBidIdle);
    card->ForceRedraw();
}

void TTradeCluster::OpenBid()
{
    auto* card = dynamic_cast<TPicture*>(Required(this, "card"));
    if (!card) return;
    // The card has to be shown again explicitly: when this bid is the fourth, CountBid has just
    // hidden it along with the other cards that were not yet open.
    card->SetShown(true, false);
    card->SetPicture(IsGoodsRow() ? kGoodsBidOpen : kBidOpen, false);
    card->SetSize(Point{kCardWidth, kCardHeight}, false);
    SetCardHelp(card, kHelpBidOpen);
    for (const char* id : {"gree", "left", "rght"}) ShowEnabled(FindSubView(Tag(id)), false);
    card->ForceRedraw();
}

void TTradeCluster::OpenOffer()
{
    auto* card = dynamic_cast<TPicture*>(Required(this, "offr"));
    if (!card) return;
    card->SetShown(true, false);
    card->SetPicture(IsGoodsRow() ? kGoodsOfferOpen : kOfferOpen, false);
    card->SetSize(Point{kCardWidth, kCardHeight}, false);
    // The open card is 65 wide at 115 and the idle one 17 wide at 163, so both end at 180 and the
    // card grows to the left.
    card->SetLocation(Point{115, 0}, false);
    SetCardHelp(card, kHelpOfferOpen);
    for (const char* id : {"gree", "left", "rght"}) ShowEnabled(FindSubView(Tag(id)), true);
    if (TView* less = FindSubView(Tag("left"))) SetCardHelp(less, kHelpOfferLess);
    if (TView* more = FindSubView(Tag("rght"))) SetCardHelp(more, kHelpOfferMore);
    ForceRedraw();
}

void TTradeCluster::ShowOfferIdle()
{
    auto* card = dynamic_cast<TPicture*>(Required(this, "offr"));
    if (!card) return;
    card->SetSize(Point{kIdleCardWidth, kCardHeight}, false);
    // Without stock or without cargo space there is nothing to offer, so the card is hidden
    // instead of shown idle.
    if (Stock() > 0 && MerchantCapacity() > 0) {
        card->SetPicture(IsGoodsRow() ? kGoodsOfferIdle : kOfferIdle, false);
        card->SetLocation(Point{163, 0}, false);
        card->SetShown(true, false);
        SetCardHelp(card, kHelpOfferIdle);
    } else {
        card->SetShown(false, false);
    }
    for (const char* id : {"gree", "left", "rght"}) ShowEnabled(FindSubView(Tag(id)), false);
    ForceRedraw();
}

bool TTradeCluster::MayTurnOn(TView* member)
{
    (void)member;
    // A bid is refused when four are open already, and also while the row offers something for
    // sale, since a row either buys or sells.
    if (Counter() > kMaxOpenBids - 1) return false;
    return GetSellAmount() < 1;
}

void TTradeCluster::SetAmount(int32_t amount)
{
    // Never more than the stock nor more than the merchant fleet can carry (a click at the bar's right end
    // asks one more than its scale).
    const int32_t c = std::max(0, std::min({Stock(), MerchantCapacity(), amount}));
    // The number is written before ShowCargoShares runs, because that method adds up the offers
    // from the 'Sell' views. With a stock of 7, a capacity of 10 and a click asking 11, the row
    // offers 7; on a bar 100 pixels wide with scale 10 the fill is then 70.
    SetValueOfView(Required(this, "Sell"), c, true);
    TAmtBar* bar = TradeBar();
    if (!bar) return;
    const int32_t w = bar->fSize.h;
    if (c != 0) {
        const double perUnit = bar->fFullScale != 0 ? double(w) / bar->fFullScale : kUnguardedScale;
        bar->SetBar(Clamp16(std::trunc(c * perUnit)), Clamp16(w));
    } else {
        bar->SetBar(0, Clamp16(w));
        if (TView* green = Required(this, "gree")) green->SetShown(false, true);
    }
    // What the offers take of the cargo space: the window's cargo box and the quantities' help say it.
    ShowCargoShares();
}

void TTradeCluster::ShowCargoShares()
{
    TView* window = GetOwningWindow();
    if (!window) window = fSuperView;
    if (!window) return;
    std::vector<TTradeCluster*> rows;
    int32_t offered = 0;
    // The offers are summed from the displayed numbers of the rows found in the window, and absent
    // rows are skipped. With a capacity of 10 and offers of 7 and 6 the remainder would be -3 and
    // is shown as 0. Two passes are needed, as each row's help text names what the sum of them
    // leaves.
    for (int32_t i = 0; i < kTradeRows; ++i)
        if (auto* row = dynamic_cast<TTradeCluster*>(window->FindSubView(TradeRowId(i)))) {
            rows.push_back(row);
            offered += std::max(0, row->GetSellAmount());
        }
    // Every offer may ask for the whole space (the rule), but they share it: the cargo box reads what is
    // left of it as the offers rise.
    const int32_t spaceLeft = std::max(0, MerchantCapacity() - offered);
    if (TView* box = window->FindSubView(MakeFourCC("mCap")); box && ValueOfView(box) != spaceLeft)
        SetValueOfView(box, spaceLeft, true);
    const std::string left = std::to_string(spaceLeft);
    for (TTradeCluster* row : rows) {
        const int32_t amount = row->GetSellAmount();
        const std::string text =
            amount > 0 ? panel::FormatText(ListItemText(kListBoardOfTrade, kHelpOfferCargo),
                                           {ListItemText(kListCommodityNamesInText, row->fCommodity),
                                            std::to_string(amount), left})
                       : std::string();
        for (const char* id : {"bar ", "gree", "Sell"})
            if (TView* view = row->FindSubView(Tag(id))) SetViewHelpText(text, view);
    }
}

void TTradeCluster::CountBid(int32_t change)
{
    if (!gViewMgr) return;
    gViewMgr->AddToCounter(change);
    const int32_t n = gViewMgr->GetCounter();
    // The other rows change only when the limit is crossed, from three to four or from four to
    // three; any other count leaves their cards as they are. Rows with an open bid are passed
    // over, since ShowBidIdle would close them.
    if (!((change > 0 && n == kMaxOpenBids) || (change < 0 && n == kMaxOpenBids - 1))) return;
    TView* window = GetOwningWindow();
    if (!window) window = fSuperView;
    if (!window) return;
    for (int32_t i = 0; i < kTradeRows; ++i)
        if (auto* row = dynamic_cast<TTradeCluster*>(window->FindSubView(TradeRowId(i))))
            if (!row->IsBidOpen()) row->ShowBidIdle();
    // The screen's picture says why the buy cards went, or takes the word back.
    if (fSuperView) fSuperView->ForceRedraw();
}

int32_t TTradeCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    TView* sell = FindSubView(MakeFourCC("Sell"));
    switch (number) {
    case kEvtStepUp:
        // The right arrow works just for an open offer and stops at the smaller of stock and
        // merchant capacity. These steps are answered here, so the base handler, which reads
        // 'move' and 'avai', does not see them.
        if (IsOfferOpen()) {
            const int32_t s = GetSellAmount();
            if (s < Stock() && s < MerchantCapacity()) {
                if (sell) sell->SetShown(true, true);
                SetAmount(s + 1);
            }
        }
        return 0;
    case kEvtStepDown:
        // The left arrow stops at 1. An offer goes to 0 by closing its card, which sends
        // kEvtOfferClosed.
        if (const int32_t s = GetSellAmount(); s > 1) SetAmount(s - 1);
        return 0;
    case kEvtOfferOpened:
        if (sell) sell->SetShown(true, true);
        if (TAmtBar* bar = TradeBar()) bar->SetEnabledRedraw(true, false);
        // A newly opened offer starts at the most the row can sell: with a stock of 12 and a
        // capacity of 8 it begins at 8.
        SetAmount(std::min(Stock(), MerchantCapacity()));
        return 0;
    case kEvtOfferClosed:
        if (sell) sell->SetShown(false, true);
        if (TAmtBar* bar = TradeBar()) bar->SetEnabledRedraw(false, false);
        SetAmount(0);
        return 0;
    case kEvtToggleOn:
        CountBid(1);
        return 0;
    case kEvtToggleOff:
        CountBid(-1);
        return 0;
    default:
        return TAmtBarCluster::DoEvent(number, source, event);
    }
}

void TTradeCluster::DoPostCreate(int32_t context)
{
    // An identifier that is not a trade row leaves fCommodity at the value it had.
    if (const int32_t commodity = TradeRowCommodity(fIdentifier); commodity >= 0)
        fCommodity = int16_t(commodity);
    if (auto* sell = dynamic_cast<TControl*>(Required(this, "Sell"))) {
        sell->SetTextStyle(MakeTextStyleEx(0, 14, kFirstTextColorId + 1, 2), false);
        if (auto* text = dynamic_cast<TStaticText*>(sell)) text->SetJustification(-1, false);
        Rect frame = sell->GetFrame();
        frame.top -= 2;
        sell->SetFrame(frame, false);
    }
    // The bar and the arrows start disabled and are enabled when an offer opens: the bar by
    // kEvtOfferOpened, the arrows by OpenOffer.
    for (TView* view : {FindBarView(this), FindSubView(Tag("left")), FindSubView(Tag("rght"))})
        if (view) view->SetEnabledRedraw(false, false);
    if (MerchantCapacity() == 0)
        for (TView* view : {FindSubView(Tag("left")), FindSubView(Tag("rght")), FindBarView(this),
                            FindSubView(Tag("gree"))})
            if (view) view->SetShown(false, false);
    TAmtBarCluster::DoPostCreate(context);
}

// ---- TIndustryCluster, TRailCluster ----

void TIndustryCluster::DoPostCreate(int32_t context)
{
    fOrder = CommodityOfTag(fIdentifier);
    const OrderFacts facts = FactsOf(fOrder);
    fCapacity = facts.fCapacity;
    TAmtBarCluster::DoPostCreate(context);
    // Forced, because the quantity asked for is the one the order already has, and without force
    // SetAmountEx would return before drawing it.
    SetAmountEx(facts.fQuantity, true);
}

void TIndustryCluster::ShowOrder(int32_t quantity, int32_t maximum, int32_t fullValue)
{
    TView* move = Required(this, "move");
    TAmtBar* bar = Bar();
    if (move) SetValueOfView(move, quantity, false);
    if (!bar) return;
    // The scale comes from the bar, while fullValue serves only to choose the colour. With a bar
    // 120 wide and a scale of 8 a unit is 15 pixels, so a quantity of 4 with a maximum of 6 gives
    // a fill of 60 and a mark at 90.
    const double perUnit = bar->fFullScale != 0 ? double(bar->fSize.h) / bar->fFullScale : kUnguardedScale;
    bar->fColorCode = quantity == fullValue ? kColorFull : kColorOrder;
    bar->SetBar(Clamp16(std::trunc(perUnit * quantity)), Clamp16(std::trunc(perUnit * maximum)));
    if (move) {
        // The number follows the end of the line, but never reaches under the left arrow, which would cover
        // it when drawn again.
        move->ForceRedraw();
        // With the bar at 40 and a fill of 60 the number goes to 98; with a fill of 0 it stays at
        // 41. The redraw before and after the move covers both the old place and the new one.
        const int32_t x = std::max(bar->fLocation.h + bar->fFill - 2, bar->fLocation.h + 1);
        move->SetLocation(Point{x, bar->fLocation.v + bar->fSize.v}, false);
        move->ForceRedraw();
    }
    if (auto* notice = dynamic_cast<TOrderChangeNotice*>(fSuperView)) notice->NoteOrderChanged();
}

void TIndustryCluster::SetAmountEx(int32_t amount, bool force)
{
    const OrderFacts facts = FactsOf(fOrder);
    const int32_t before = facts.fQuantity;
    // More than the order takes (a click past the bar's mark, the right arrow at it) orders the most it
    // takes, and the info bar says what stops it there.
    const bool beyond = !force && amount > facts.fMaxQuantity && facts.fExists;
    // The order is read again after the request, so the bar shows what was accepted, not what was
    // asked. With a maximum of 6 and a click for 9, the request is 6.
    AskQuantity(fOrder, beyond ? facts.fMaxQuantity : amount);
    const OrderFacts after = FactsOf(fOrder);
    // This stands before the early return so that pressing the arrow at the maximum, which changes
    // nothing, still gives the reason.
    if (beyond) TellRefusal(LimitText(after));
    if (after.fQuantity == before && !force) return;
    ShowOrder(after.fQuantity, after.fMaxQuantity, fCapacity);
}

std::string TIndustryCluster::LimitText(const OrderFacts& facts)
{
    switch (facts.fLimit) {
    case kOrderLimitCapacity:
        return ListItemText(kListWindows, kHelpAtCapacity);
    case kOrderLimitLabour:
        return ListItemText(kListWindows, kHelpNoLabour);
    case kOrderLimitMoney:
        return ListItemText(kListWindows, kHelpNoMoney);
    default:
        break;
    }
    // The input that runs out first: of two, the one with less in stock (a unit takes one of each); of one,
    // that one (a unit takes two).
    int32_t short_ = facts.fInput1;
    // On equal stocks the first input is named. If the first is negative the second is taken, and
    // if both are, the general text about materials is used.
    if (facts.fInput1 >= 0 && facts.fInput2 >= 0 && facts.fStock2 < facts.fStock1) short_ = facts.fInput2;
    if (short_ < 0) short_ = facts.fInput2;
    if (short_ < 0) return ListItemText(kListWindows, kHelpNoMaterials);
    return panel::FormatText(ListItemText(kListWindows, kHelpNoInput),
                             {ListItemText(kListCommodityNamesInText, short_)});
}

void TIndustryCluster::UpdateLimit()
{
    TAmtBar* bar = Bar();
    auto* industryBar = dynamic_cast<TIndustryAmtBar*>(bar);
    // The scale test guards the division below. Only the mark moves; the order's quantity and its
    // number are not touched.
    if (!industryBar || bar->fFullScale == 0) return;
    industryBar->SetLimit(Clamp16(double(FactsOf(fOrder).fMaxQuantity) * bar->fSize.h / bar->fFullScale));
}

int32_t TIndustryCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtStepUp) {
        // No test against the maximum here: a step too far is cut in SetAmountEx, which also tells
        // the player why.
        SetAmount(ValueOf("move") + 1);
        return 0;
    }
    if (number == kEvtStepDown) {
        SetAmount(ValueOf("move") - 1);
        return 0;
    }
    return TAmtBarCluster::DoEvent(number, source, event);
}

void TRailCluster::DoPostCreate(int32_t context)
{
    const RailOrderSpec* railOrder = FindRailOrder(fIdentifier);
    if (!railOrder) ReportNilPointer("UAmountBars");
    fOrder = railOrder ? railOrder->fOrder : -1;
    fStep = railOrder ? railOrder->fStep : 1;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t power = panel::CurrentPower();
    const LabourCounts pool = hooks.fLabourPool ? hooks.fLabourPool(power) : LabourCounts{};
    // This value is what ShowOrder compares the quantity with to choose the full colour. It is not
    // the bar's pixel scale, which the bar works out for itself: a power order counts as full at
    // 999, while its bar is scaled by the order's maximum.
    switch (fOrder) {
    case kOrderFood:
    case kOrderRail:
        fFullScale = Clamp16(HalfLabourValue());
        break;
    case kOrderPopulation:
        fFullScale =
            Clamp16(hooks.fBuildingCapacity ? hooks.fBuildingCapacity(power, kPopulationBuilding) : 0);
        break;
    case kOrderPower:
        fFullScale = kPowerScale;
        break;
    case kOrderTrainTrained:
        fFullScale = Clamp16(pool.fTrained);
        break;
    case kOrderTrainUntrained:
        fFullScale = Clamp16(pool.fUntrained);
        break;
    default:
        fFullScale = 0;
        break;
    }
    // The call goes past TIndustryCluster::DoPostCreate, which would look the identifier up among
    // the commodity tags and turn the order of 'rail' into -1.
    TAmtBarCluster::DoPostCreate(context);
    SetAmountEx(FactsOf(fOrder).fQuantity, true);
}

void TRailCluster::SetAmountEx(int32_t amount, bool force)
{
    const int32_t step = std::max<int32_t>(fStep, 1);
    // Rounds to the nearest whole step, halves upward. With a step of 6, 8 becomes 6 and 9 becomes
    // 12; with a step of 1 nothing changes. The step is held at 1 or more so that the division
    // cannot fail.
    const int32_t rounded = step * ((amount + step / 2) / step);
    const OrderFacts facts = FactsOf(fOrder);
    const int32_t before = facts.fQuantity;
    // As the mills' bars: more than the order takes orders the most it takes in whole steps, and says why.
    const bool beyond = !force && rounded > facts.fMaxQuantity && facts.fExists;
    // The maximum is cut down to a whole step. With a step of 6 and a maximum of 20, a wish for 21
    // rounds to 24, lies beyond the maximum and orders 18.
    AskQuantity(fOrder, beyond ? step * (facts.fMaxQuantity / step) : rounded);
    const OrderFacts after = FactsOf(fOrder);
    if (beyond) TellRefusal(LimitText(after));
    if (after.fQuantity == before && !force) return;
    ShowOrder(after.fQuantity, after.fMaxQuantity, fFullScale);
}

void TRailCluster::UpdateLimit()
{
    TIndustryCluster::UpdateLimit();
}

int32_t TRailCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtStepUp) {
        // A full step is added to the displayed number, so the rounding in SetAmountEx keeps a
        // number that is already on a step.
        SetAmount(ValueOf("move") + fStep);
        return 0;
    }
    if (number == kEvtStepDown) {
        SetAmount(ValueOf("move") - fStep);
        return 0;
    }
    return TAmtBarCluster::DoEvent(number, source, event);
}

// ---- TShipyardCluster ----

void TShipyardCluster::SetAmount(int32_t amount)
{
    (void)amount;
    TView* move = Required(this, "move");
    if (move) SetValueOfView(move, 0, true);
    if (TAmtBar* bar = Bar()) {
        bar->fColorCode = kColorOrder;
        bar->SetBar(0, 0);
        if (move) move->SetLocation(Point{bar->fLocation.h, bar->fLocation.v + bar->fSize.v}, true);
    }
    if (fSuperView) SetValueOfView(Required(fSuperView, "turn"), 0, true);
    if (auto* notice = dynamic_cast<TOrderChangeNotice*>(fSuperView)) notice->NoteOrderChanged();
}

int32_t TShipyardCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The arrows are told apart here by the identifier of the view that sent the event, 'rght' or
    // 'left'. A source that is not a view goes straight on to the base handler.
    auto* view = dynamic_cast<TView*>(source);
    if (number == kEvtPictureDefault && view) {
        if (view->fIdentifier == MakeFourCC("rght")) {
            SetAmount(ValueOf("move") + 1);
        } else if (view->fIdentifier == MakeFourCC("left")) {
            if (const int32_t move = ValueOf("move"); move != 0) SetAmount(move - 1);
        }
    }
    return TAmtBarCluster::DoEvent(number, source, event);
}

// ---- TTradeOrderPicture ----

void TTradeOrderPicture::DoPostCreate(int32_t context)
{
    TPicture::DoPostCreate(context);
    SetEnabledRedraw(true, false);
}

void TTradeOrderPicture::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)where, (void)event, (void)b, (void)c;
    auto* row = dynamic_cast<TTradeCluster*>(fSuperView);
    // A click counts only on a visible card inside a trade row, and the test stands before the
    // sound so that an ignored click stays silent.
    if (!IsVisible() || !row) return;
    PlayWidgetSound(kCardSound);
    if (fIdentifier == MakeFourCC("card")) {
        if (fPictureId == kBidOpen || fPictureId == kGoodsBidOpen) {
            // The count drops first, so when the fourth bid is closed ShowBidIdle finds three and
            // shows the idle card. The row's own card still counts as open during CountBid and is
            // passed over there.
            row->HandleEvent(kEvtToggleOff, this, nullptr);
            row->ShowBidIdle();
        } else {
            // Opening a bid closes the row's offer.
            row->HandleEvent(kEvtToggleOn, this, nullptr);
            // The bid is counted before the card opens. CountBid may hide this card as idle when
            // it reaches four, and OpenBid then brings it back in its open form.
            row->OpenBid();
            row->ShowOfferIdle();
            row->HandleEvent(kEvtOfferClosed, this, nullptr);
        }
    } else if (fIdentifier == MakeFourCC("offr")) {
        if (fPictureId == kOfferOpen || fPictureId == kGoodsOfferOpen) {
            row->HandleEvent(kEvtOfferClosed, this, nullptr);
            row->ShowOfferIdle();
        } else {
            // Opening an offer closes the row's bid.
            const bool bidWasOpen = row->IsBidOpen();
            // Whether a bid was open is read beforehand, because the card's picture is the only
            // record of it and ShowBidIdle replaces it.
            row->HandleEvent(kEvtOfferOpened, this, nullptr);
            row->OpenOffer();
            if (bidWasOpen) {
                // Here the idle card comes before the count. If four bids were open, ShowBidIdle
                // hides the card, and the kEvtToggleOff that follows brings the count to three,
                // which makes CountBid show it again along with the others.
                row->ShowBidIdle();
                row->HandleEvent(kEvtToggleOff, this, nullptr);
            }
        }
    }
}
