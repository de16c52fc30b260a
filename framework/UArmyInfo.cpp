// The army report's texts, the transport rows and the warning panel.
#include "framework/UArmyInfo.h"

#include <algorithm>
#include <cstdio>

#include "framework/TWindow.h"
#include "framework/UToolBar.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UWidgetEvents.h"

// Fills three kinds of panel with game facts reached through the panel hooks. For the army report,
// SetUpDialog unwraps what it is handed and ShowArmy writes the texts. A transport row keeps
// little of its own: an arrow event reads the figures, sets new ones through the hooks and asks
// for a redraw, and drawing reads them again and passes the used capacity on to the total row. The
// warning panel shows a button for each department bit that is set and turns a pressed button back
// into a screen request. A hook that is not installed leaves zeros, defaults or no action.
const os::RuntimeClass TArmyInfoView::kRuntimeClass =
    os::DeclareClass<TArmyInfoView, TPicture>("TArmyInfoView");
const os::RuntimeClass TTransportPicture::kRuntimeClass =
    os::DeclareClass<TTransportPicture, TPicture>("TTransportPicture");
const os::RuntimeClass TWarningView::kRuntimeClass = os::DeclareClass<TWarningView, TPicture>("TWarningView");

void RegisterArmyInfoClasses()
{
    for (const os::RuntimeClass* cls :
         {&TArmyInfoView::kRuntimeClass, &TTransportPicture::kRuntimeClass, &TWarningView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kListArmyTexts = 10052;
constexpr int32_t kListUnitClasses = 10022;
constexpr int32_t kItemOwnOrders = 10;
// Heads three consecutive items: ShowArmy reads the next two as kItemTitle + 1 and + 2, so
// changing this number moves all three texts.
constexpr int32_t kItemTitle = 11;
constexpr int32_t kItemOtherOrders = 14;

// Why a ledger line's arrow was refused (string list 10037): all the territory delivers is carried, the
// railways are full, nothing is carried.
constexpr int32_t kListTransport = 10037;
constexpr int32_t kItemAllCarried = 13, kItemRailsFull = 14, kItemNoneCarried = 15;

constexpr int32_t kGaugeLength = 113;
constexpr int16_t kColorEmpty = 59;
constexpr int16_t kColorFull = 52;
constexpr int16_t kColorShort = 51;
constexpr int16_t kShipSound = 7000;
constexpr int32_t kGemsValue = 500;
constexpr int32_t kGoldValue = 200;
// Cotton and fish also stand for the commodity numbered right after them, which ReadFigures and
// Ship reach by adding 1.
constexpr int32_t kCotton = 0, kWool = 1, kFish = 19, kGems = 21, kGold = 22;

// The phases the warning panel asks for.
constexpr int32_t kPhWaitingToEndTurn = 5;
constexpr int32_t kOptPhTrade = 103;
constexpr int32_t kOptPhDiplomacy = 104;
constexpr int32_t kOptPhTransport = 105;
constexpr int32_t kOptPhCity = 106;

// The view's own subviews win over those elsewhere in its window. A part found in neither place is
// reported and null is returned, so callers must cope with null.
TView* FindInWindow(TView* view, const char (&id)[5], const char* source)
{
    TView* found = view->FindSubView(MakeFourCC(id));
    if (!found)
        if (TWindow* window = view->GetOwningWindow()) found = window->FindSubView(MakeFourCC(id));
    if (!found) ReportNilPointer(source);
    return found;
}

void StyledText(TView* view, const TextStyleRec& style, const std::string& text)
{
    // The cast gives null both for a missing part and for a view that is not static text, so
    // either is passed over.
    auto* textView = dynamic_cast<TStaticText*>(view);
    if (!textView) return;
    textView->SetTextStyle(style, false);
    textView->SetText(text, true);
}

void PaintIn(const Rect& r, int32_t code)
{
    // Gauge parts of no width are normal: a full gauge has no empty part and an empty one no
    // filled part.
    if (r.right <= r.left || r.bottom <= r.top) return;
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(code)));
    PaintRect(r);
}

void SetTextIfChanged(TView* view, const std::string& text)
{
    // Drawing calls this, so a text that already matches is left alone and a plain repaint sets
    // nothing again.
    if (auto* textView = dynamic_cast<TStaticText*>(view); textView && textView->GetText() != text)
        textView->SetText(text, true);
}

} // namespace

// ---- TArmyInfoView ----

TView* TArmyInfoView::Part(const char (&id)[5])
{
    return FindInWindow(this, id, "UArmyInfo");
}

std::string TArmyInfoView::UnitsText(const ArmyReportRec& record)
{
    std::string text;
    for (int32_t c = 0; c < kPanelUnitClasses; ++c) {
        // The class index is also the item number in the name list, so both must keep the same
        // order. Counts of 3, 0 and 1 give two entries joined by one comma; all zeros give an
        // empty string.
        const int32_t count = record.fCounts[size_t(c)];
        if (count == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + ListItemText(kListUnitClasses, c);
    }
    return text;
}

void TArmyInfoView::ShowArmy(const ArmyReportRec& record)
{
    const TextStyleRec small = MakeTextStyleEx(0, 10, kFirstTextColorId, 3);
    StyledText(Part("titl"), MakeTextStyleEx(0, 14, kFirstTextColorId, 1),
               ListItemText(kListArmyTexts, kItemTitle));
    StyledText(Part("lab2"), MakeTextStyle(0, 12, kFirstTextColorId),
               ListItemText(kListArmyTexts, kItemTitle + 1));
    StyledText(Part("lab3"), MakeTextStyle(0, 12, kFirstTextColorId),
               ListItemText(kListArmyTexts, kItemTitle + 2));
    StyledText(Part("whom"), small, UnitsText(record));
    StyledText(Part("gene"), small, std::string());
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const int32_t owner = hooks.fProvinceOwner ? hooks.fProvinceOwner(record.fProvince) : -1;
    // The test against -1 keeps a province without a known owner from counting as the player's
    // own, should the current power be -1 too.
    const int32_t item = owner == panel::CurrentPower() && owner != -1 ? kItemOwnOrders : kItemOtherOrders;
    StyledText(
        Part("ords"), MakeTextStyle(0, 10, kFirstTextColorId),
        panel::FormatText(ListItemText(kListArmyTexts, item), {panel::ProvinceName(record.fProvince)}));
}

void TArmyInfoView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)b;
    // The pointer form of any_cast gives null when the type differs instead of throwing, so a
    // record of neither type leaves the texts as they were. The types must match exactly.
    if (const auto* report = std::any_cast<ArmyReportRec>(&record)) {
        ShowArmy(*report);
    } else if (const auto* counts = std::any_cast<std::array<int32_t, kPanelUnitClasses>>(&record)) {
        ArmyReportRec report;
        report.fProvince = int16_t(a);
        report.fCounts = *counts;
        ShowArmy(report);
    }
}

// ---- TTransportPicture ----

int32_t TTransportPicture::FilledEnd(int32_t x0, int32_t amount, int32_t maximum)
{
    // A row that can ship nothing shows an empty gauge.
    if (maximum <= 0) return x0;
    // With x0 97, amount 5 and maximum 10 the length is 5 * 113 / 10 = 56.5, cut to 56, so the
    // fill ends at 153. The clamp stops an amount above the maximum at the gauge's right end, 210.
    const double length = double(amount) * kGaugeLength / maximum;
    return x0 + int32_t(std::clamp(length, 0.0, double(kGaugeLength)));
}

void TTransportPicture::ReadFigures(int32_t& amount, int32_t& supply)
{
    // These values stand when the function returns early: the total row, a missing hook or a
    // commodity out of range keeps the stored amount with a supply of 0.
    amount = fAmount;
    supply = 0;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    if (IsTotalRow() || !hooks.fTransport || fCommodity < 0 || fCommodity >= kPanelCommodities) return;
    const TransportFacts facts = hooks.fTransport(panel::CurrentPower());
    amount = facts.fTransport[size_t(fCommodity)];
    supply = facts.fSupply[size_t(fCommodity)];
    // A paired row shows the sum of both commodities; row 19 adds the figures of 20.
    if (fCommodity == kCotton || fCommodity == kFish) {
        amount += facts.fTransport[size_t(fCommodity + 1)];
        supply += facts.fSupply[size_t(fCommodity + 1)];
    }
}

void TTransportPicture::Ship(int32_t amount)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    if (!hooks.fSetTransport || !hooks.fTransport) return;
    const int32_t power = panel::CurrentPower();
    if (fCommodity != kCotton && fCommodity != kFish) {
        hooks.fSetTransport(power, fCommodity, amount);
        return;
    }
    // A pair: the first takes what its own supply allows, the other the rest. Fish goes before livestock;
    // of cotton and wool the dearer one first (wool at equal prices).
    int32_t first = fCommodity;
    int32_t second = fCommodity + 1;
    if (fCommodity == kCotton) {
        const int32_t cotton = hooks.fPrice ? hooks.fPrice(kCotton) : 0;
        const int32_t wool = hooks.fPrice ? hooks.fPrice(kWool) : 0;
        // The swap happens at equal prices too, and also without a price hook, since both prices
        // are then 0.
        if (cotton <= wool) std::swap(first, second);
    }
    const TransportFacts facts = hooks.fTransport(power);
    // With 7 to ship and a supply of 5 for the first, the first gets 5 and the second 2. DoEvent
    // steps up only below the pair's joint supply, so after such a step the rest fits the second's
    // supply.
    const int32_t firstAmount = std::min(amount, facts.fSupply[size_t(first)]);
    // The lower one first, so that the used total never passes the capacity on the way.
    hooks.fSetTransport(power, second, 0);
    hooks.fSetTransport(power, first, firstAmount);
    hooks.fSetTransport(power, second, amount - firstAmount);
}

int32_t TTransportPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if ((number == kEvtStepUp || number == kEvtStepDown) && !IsTotalRow()) {
        int32_t amount = 0;
        int32_t supply = 0;
        ReadFigures(amount, supply);
        const PanelGameHooks& hooks = GetPanelGameHooks();
        const TransportFacts facts =
            hooks.fTransport ? hooks.fTransport(panel::CurrentPower()) : TransportFacts{};
        const bool up = number == kEvtStepUp;
        // A step up needs both unshipped supply and spare capacity, a step down at least one unit
        // shipped. Without the transport hook the supply is 0, so a step up is refused.
        const bool allowed = up ? amount < supply && facts.fUsed != facts.fCapacity : amount >= 1;
        if (allowed) {
            PlayWidgetSound(kShipSound);
            Ship(up ? amount + 1 : amount - 1);
            ForceRedraw();
        } else if (gInfoBar) {
            // A refused arrow says why in the info bar, where it stays until the pointer moves on.
            const int32_t reason =
                !up ? kItemNoneCarried : amount >= supply ? kItemAllCarried : kItemRailsFull;
            gInfoBar->ShowText(ListItemText(kListTransport, reason));
        }
    }
    return TControl::DoEvent(number, source, event);
}

void TTransportPicture::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    DrawGauge();
}

void TTransportPicture::DrawGauge()
{
    int32_t amount = 0;
    int32_t supply = 0;
    ReadFigures(amount, supply);
    fAmount = int16_t(amount);
    // Rows placed beyond 200 across start their gauge four pixels further left.
    const int32_t x0 = fLocation.h > 200 ? 93 : 97;
    const int32_t e = FilledEnd(x0, fAmount, fMaximum);
    // The empty and filled parts meet at e, so together they cover the gauge's 113 pixels once,
    // without a gap.
    PaintIn(Rect{e, 13, x0 + kGaugeLength, 17}, kColorEmpty);
    // The total row shows the full colour only when the used capacity equals the maximum exactly;
    // other rows keep their own colour.
    const int32_t filledCode = IsTotalRow() ? (fAmount == fMaximum ? kColorFull : kColorShort) : fColorCode;
    PaintIn(Rect{x0, 13, e, 17}, filledCode);
    // The strip under the gauge is one pixel wider at each end and changes colour once the amount
    // reaches the limit. A negative limit draws none.
    if (fLimit >= 0)
        PaintIn(Rect{x0 - 1, 18, x0 + kGaugeLength + 1, 20}, fAmount >= fLimit ? kColorFull : kColorShort);
    // PaintIn leaves its own colour as the foreground, so black is set again before the texts.
    SetForeColor(os::MakeRGB(0, 0, 0));
    char text[48];
    std::snprintf(text, sizeof text, "%d  /  %d", int(fAmount), int(fMaximum));
    SetTextIfChanged(FindSubView(MakeFourCC("text")), text);
    if (fCommodity == kGems && !IsTotalRow())
        SetTextIfChanged(FindSubView(MakeFourCC("valu")), panel::FormatMoney(fAmount * kGemsValue));
    else if (fCommodity == kGold && !IsTotalRow())
        SetTextIfChanged(FindSubView(MakeFourCC("valu")), panel::FormatMoney(fAmount * kGoldValue));
    if (IsTotalRow() || !fSuperView) return;
    // The total follows every change.
    const PanelGameHooks& hooks = GetPanelGameHooks();
    auto* total = dynamic_cast<TTransportPicture*>(fSuperView->FindSubView(MakeFourCC("tota")));
    const int32_t used = hooks.fTransport ? hooks.fTransport(panel::CurrentPower()).fUsed : 0;
    // Redrawing the total only on a difference keeps repaints of the rows from setting off more of
    // them. The total row itself has already returned above, so it never redraws itself from here.
    if (total && total->fAmount != used) {
        total->fAmount = int16_t(used);
        total->ForceRedraw();
    }
}

// ---- TWarningView ----

TView* TWarningView::Part(const char (&id)[5])
{
    return FindInWindow(this, id, "UArmyInfo");
}

void TWarningView::DoPostCreate(int32_t context)
{
    TPicture::DoPostCreate(context);
    const TextStyleRec style = MakeTextStyle(0, 12, kFirstTextColorId);
    // Message and button are looked up separately, so one is still shown when the other is
    // missing.
    auto show = [this, &style](const char(&message)[5], const char(&button)[5], const char* text) {
        if (auto* view = dynamic_cast<TStaticText*>(Part(message))) {
            view->SetTextStyle(style, false);
            view->SetText(text, false);
            view->SetShown(true, true);
        }
        if (TView* picture = Part(button)) {
            picture->SetEnabledRedraw(true, false);
            picture->SetShown(true, true);
        }
    };
    if (auto* title = dynamic_cast<TStaticText*>(Part("titl"))) {
        title->SetTextStyle(style, false);
        title->SetJustification(1, false);
        title->SetText("Ministers request orders:", false);
        title->SetShown(true, true);
    }
    show("msg5", "pic5", "End Turn Now");
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const uint32_t word = hooks.fDepartmentsWord ? hooks.fDepartmentsWord() : 0;
    // Each digit ties a message to its button, and DoEvent maps the same button to a phase, so the
    // pairs here and the table there must change together. A pair whose bit is clear is left as it
    // was created.
    if (word & kDeptDiplomacy) show("msg1", "pic1", "Diplomacy");
    if (word & kDeptTransport) show("msg4", "pic4", "Transport");
    if (word & kDeptTrade) show("msg2", "pic2", "Trade");
    if (word & kDeptIndustry) show("msg3", "pic3", "Industry");
}

int32_t TWarningView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* from = dynamic_cast<TView*>(source);
    if (number == kEvtDismiss && from) {
        const FourCC id = from->fIdentifier;
        // 0 means that the sender is none of the five buttons; no screen is requested then, but
        // the event still goes on to the base class.
        const int32_t phase = id == MakeFourCC("pic1")   ? kOptPhDiplomacy
                              : id == MakeFourCC("pic2") ? kOptPhTrade
                              : id == MakeFourCC("pic3") ? kOptPhCity
                              : id == MakeFourCC("pic4") ? kOptPhTransport
                              : id == MakeFourCC("pic5") ? kPhWaitingToEndTurn
                                                         : 0;
        const ToolbarGameHooks& toolbar = GetToolbarGameHooks();
        if (phase != 0 && toolbar.fRequestScreen) toolbar.fRequestScreen(phase);
    }
    return TControl::DoEvent(number, source, event);
}
