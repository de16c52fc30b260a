// The Board of Trade's rows and the transport ledger's lines as the map view manager prepares them.
#include "screens/map/TradeTransportRows.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/UAmountBars.h"
#include "framework/UArmyInfo.h"
#include "framework/UArrows.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "platform/TObject.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/text/TextFormat.h"

namespace {

constexpr const char* kSource = "UMacViewMgr";
constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListTransport = 10037;
constexpr int32_t kListBoardOfTrade = 10033;
constexpr int32_t kHelpSaleCut = 40; // a standing sale above the stock or the cargo space, cut to it
// Items of the ledger's list.
constexpr int32_t kTotalHelp = 0, kTotalTextHelp = 1, kCottonAndWool = 2, kFishAndLivestock = 3,
                  kLessHelp = 11, kMoreHelp = 12, kLineTextHelp = 4, kStockAndUse = 7, kStockOnly = 8, kValueEach = 9, kHorsesStock = 10;
constexpr int32_t kLedgerTextColor = 11114; // dark ink on the ledger's paper
constexpr int16_t kFigureFont = 1;          // the heading face's sans

TGreatPower* PowerAt(int32_t power)
{
    return power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
}

bool OilKnown()
{
    return gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
}

TView* Need(TView* in, const char (&id)[5])
{
    TView* view = in ? in->FindSubView(MakeFourCC(id)) : nullptr;
    if (!view) ReportNilPointer(kSource);
    return view;
}

std::string Text(std::string_view templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args);
    return out;
}

std::string Money(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

// A figure of the ledger (the amount carried of the most, a value) at the place given, in the heading face's
// sans at 10 points (a 12-pixel cell, figures 8 pixels high: the book face's small figures read a 4 as an
// l), replacing one of the same id from an earlier set-up of the screen.
// The number of the row's 'Sell' view, hidden with redraw.
void HideSellNumber(TView* sell)
{
    if (!sell) return;
    if (auto* number = dynamic_cast<TNumberText*>(sell)) number->SetValue(0, false);
    sell->SetShown(false, true);
}

TStaticText* AddLedgerText(TView* line, const char (&id)[5], Point location, Point size,
                           int16_t justification)
{
    if (TView* earlier = line->FindSubView(MakeFourCC(id))) earlier->Free();
    auto* text = new TMyStaticText();
    text->InitWithStyle(line, location, size, 0, 0, Rect{},
                        MakeTextStyleEx(0, 10, kLedgerTextColor, kFigureFont), justification);
    text->fIdentifier = MakeFourCC(id);
    // In front of the line's steppers.
    line->RemoveSubView(text);
    line->AddSubView(text, true);
    return text;
}

// The placeholder arrow of the id gives way to an invisible stepper with its frame, behind the line's other
// views. A stepper left by an earlier set-up stays.
void PutStepper(TView* line, const char (&id)[5])
{
    TView* placeholder = Need(line, id);
    if (!placeholder || dynamic_cast<TRightLeftView*>(placeholder)) return;
    const Point location = placeholder->fLocation;
    const Point size = placeholder->fSize;
    placeholder->Free();
    auto* stepper = new TRightLeftView();
    stepper->Init(0, line, location, size, 0, 0, false);
    stepper->fIdentifier = MakeFourCC(id);
    // Each arrow says which way it moves the amount carried.
    SetViewHelpText(ListItemText(kListTransport, id[0] == 'l' ? kLessHelp : kMoreHelp), stepper);
}

} // namespace

// ---- The Board of Trade ----

void SetupCommodityBidView(TTradeCluster& row, int32_t commodity, int32_t power)
{
    // The row was made ready when the screen was built; a second post-create would move its number again.
    row.fCommodity = int16_t(commodity);
    if (!OilKnown() && (commodity == kOil || commodity == kFuel)) row.SetShown(false, false);
    TGreatPower* gp = PowerAt(power);
    if (!gp) return;
    int32_t bid = gp->GetTradeBid(commodity);
    if (bid > 0 && gp->fMerchantCapacity == 0) {
        gp->SetTradeBid(commodity, 0);
        bid = 0;
    }
    TView* sell = Need(&row, "Sell");
    if (bid < 0) {
        row.OpenBid();
        HideSellNumber(sell);
    } else {
        row.ShowBidIdle();
    }
    if (bid > 0) {
        row.OpenOffer();
        row.SetAmount(bid);
        if (TView* bar = row.FindSubView(MakeFourCC("bar "))) bar->SetEnabledRedraw(true, false);
        if (sell) sell->SetShown(true, true);
    } else {
        if (gp->fMerchantCapacity != 0) row.ShowOfferIdle();
        HideSellNumber(sell);
    }
    // A sale that stood above the stock (or the cargo space) is shown cut to it, and leaving the Board keeps
    // the cut figure for the turns to come: the row and its sale card say so while the person can still set
    // it.
    const int32_t standing = gp->fStandingBid[size_t(commodity)];
    const int32_t shown = row.IsOfferOpen() ? row.GetSellAmount() : 0;
    if (standing > 0 && shown < standing) {
        const std::string told = Text(
            ListItemText(kListBoardOfTrade, kHelpSaleCut),
            {ListItemText(kListCommodities, commodity), std::to_string(standing), std::to_string(shown)});
        SetViewHelpText(told, &row);
        if (TView* card = row.FindSubView(MakeFourCC("offr")); card && card->fShown)
            SetViewHelpText(told, card);
    }
}

void CommitCommodityBid(TTradeCluster& row, int32_t commodity, int32_t power)
{
    TGreatPower* gp = PowerAt(power);
    if (!gp) return;
    gp->SetTradeBid(commodity, row.IsBidOpen() ? -1 : row.GetSellAmount());
}

// ---- The transport ledger ----

bool HasTransportRow(int32_t commodity)
{
    switch (commodity) {
    case kWool:
    case kCannedFood:
    case kPaper:
    case kArms:
    case kLivestock:
        return false;
    default:
        return IsCommodity(commodity);
    }
}

TransportRowFigures ComputeTransportRow(const TGreatPower& power, int32_t c)
{
    TransportRowFigures row;
    const auto S = [&](int32_t k) { return int32_t(power.fSupply[size_t(k)]); };
    const auto T = [&](int32_t k) { return int32_t(power.fTransport[size_t(k)]); };
    const auto K = [&](int32_t k) { return int32_t(power.GetStock(k)); };
    const auto cap = [&](int32_t b) { return power.GetBuildingCapacity(b); };
    std::array<int16_t, kNumCommodities> need{};
    if (power.fCity) need = power.fCity->GetNetDemand();

    std::string label = ListItemText(kListCommodities, c);
    row.fMaximum = S(c);
    row.fCurrent = T(c);
    // A line fed by a building: the building can work twice its capacity (once for the steel mill's coal
    // and iron); a building without capacity sets no limit.
    const auto fedBy = [&](int32_t building, int32_t factor, int32_t stock) {
        const int32_t usable = factor * cap(building);
        row.fText = Text(ListItemText(kListTransport, kStockAndUse),
                         {label, std::to_string(stock), std::to_string(usable)});
        row.fFreeCapacity = cap(building) == 0 ? -1 : std::max(usable - stock, 0);
    };
    const auto eaten = [&](int32_t needed, int32_t stock) {
        row.fText = Text(ListItemText(kListTransport, kStockAndUse),
                         {label, std::to_string(stock), std::to_string(needed)});
        row.fFreeCapacity = std::max(needed - stock, 0);
    };
    const auto plain = [&](int32_t item, std::string_view second) {
        row.fText = Text(ListItemText(kListTransport, item), {label, second});
        row.fFreeCapacity = -1;
    };
    switch (c) {
    case kCotton:
        label = ListItemText(kListTransport, kCottonAndWool);
        row.fMaximum = S(kCotton) + S(kWool);
        row.fCurrent = T(kCotton) + T(kWool);
        fedBy(kTextileMill, 2, K(kCotton) + K(kWool));
        break;
    case kTimber:
        fedBy(kLumberMill, 2, K(c));
        break;
    case kCoal:
    case kIron:
        fedBy(kSteelMill, 1, K(c));
        break;
    case kHorses:
        plain(kHorsesStock, std::to_string(K(c)));
        break;
    case kOil:
        fedBy(kOilRefinery, 2, K(c));
        break;
    case kFabric:
        fedBy(kClothingFactory, 2, K(c));
        break;
    case kLumber:
        fedBy(kFurnitureFactory, 2, K(c));
        break;
    case kSteel:
        fedBy(kFactory, 2, K(c));
        break;
    case kFuel:
        fedBy(kPowerPlant, 2, K(c));
        break;
    case kClothing:
    case kFurniture:
    case kHardware:
        plain(kStockOnly, std::to_string(K(c)));
        break;
    case kGrain:
    case kProduce:
        eaten(need[size_t(c)], K(c));
        break;
    case kFish:
        label = ListItemText(kListTransport, kFishAndLivestock);
        row.fMaximum = S(kFish) + S(kLivestock);
        row.fCurrent = T(kFish) + T(kLivestock);
        eaten(need[kLivestock], K(kFish) + K(kLivestock));
        break;
    case kGems:
        plain(kValueEach, Money(kGemValue));
        break;
    case kGold:
        plain(kValueEach, Money(kGoldValue));
        break;
    default:
        break;
    }
    return row;
}

void FillTransportRow(int32_t commodity, int32_t power, TView* main)
{
    TGreatPower* gp = PowerAt(power);
    if (commodity == -1) {
        auto* total = dynamic_cast<TTransportPicture*>(Need(main, "tota"));
        if (!total) return;
        SetViewHelpText(ListItemText(kListTransport, kTotalHelp), total);
        TStaticText* text = AddLedgerText(total, "text", Point{162, 18}, Point{60, 12}, -1);
        SetViewHelpText(ListItemText(kListTransport, kTotalTextHelp), text);
        total->fAmount = gp ? gp->fTransportUsed : 0;
        total->fMaximum = gp ? gp->fTransportCapacity : 0;
        total->fLimit = -1;
        return;
    }
    if (!HasTransportRow(commodity) || !main) return;
    TView* found = main->FindSubView(kCommodityTags[size_t(commodity)]);
    auto* line = dynamic_cast<TTransportPicture*>(found);
    if (!line) {
        ReportNilPointer(kSource);
        return;
    }
    const TransportRowFigures figures = gp ? ComputeTransportRow(*gp, commodity) : TransportRowFigures{};
    if (figures.fMaximum == 0) {
        // Its arrows go with it; a line hidden by an earlier set-up has none left to free. A hidden line
        // neither answers the pointer nor tells of goods the ledger does not show.
        const bool first = line->fShown != 0;
        line->SetShown(false, false);
        line->fHelpText.clear();
        line->fHelpFlag = 0;
        line->fCursorFlag = 0;
        line->fSubviewCursorFlag = 0;
        for (const FourCC id : {MakeFourCC("left"), MakeFourCC("rght")}) {
            TView* arrow = line->FindSubView(id);
            if (arrow)
                arrow->Free();
            else if (first)
                ReportNilPointer(kSource);
        }
        return;
    }
    SetViewHelpText(figures.fText, line);
    PutStepper(line, "left");
    PutStepper(line, "rght");
    TStaticText* text = AddLedgerText(line, "text", Point{152, 18}, Point{70, 12}, -1);
    SetViewHelpText(ListItemText(kListTransport, kLineTextHelp), text);
    if (commodity == kGems || commodity == kGold)
        AddLedgerText(line, "valu", Point{50, 18}, Point{60, 12}, -2);
    line->fCommodity = int16_t(commodity);
    line->fAmount = int16_t(figures.fCurrent);
    line->fMaximum = int16_t(figures.fMaximum);
    line->fLimit = int16_t(figures.fFreeCapacity);
}
