// The trade book's pages, lines and book view.
#include "screens/trade/TradeBook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/TextFit.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UWidgetEvents.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Lists a commodity's sellers and bidders on two facing pages and turns those pages together.
// TTradeBookView::ShowCommodity hands the commodity to each page's Fill, which asks gTradeMgr
// about the nations one by one and adds a line object for each match; a line's MakeViews then
// makes the view that draws it. Lines and views carry only the commodity and country numbers, so
// quantities, buyers and cargo space are looked up at drawing time. DoPostCreate has to find the
// pages and corners first, because ShowCommodity and ShowPage skip those that are null.
const os::RuntimeClass TTradePageSellView::kRuntimeClass =
    os::DeclareClass<TTradePageSellView, TPageView>("TTradePageSellView");
const os::RuntimeClass TTradePageBuyView::kRuntimeClass =
    os::DeclareClass<TTradePageBuyView, TPageView>("TTradePageBuyView");
const os::RuntimeClass TTradeOfferNationView::kRuntimeClass =
    os::DeclareClass<TTradeOfferNationView, TView>("TTradeOfferNationView");
const os::RuntimeClass TTradeBidNationView::kRuntimeClass =
    os::DeclareClass<TTradeBidNationView, TView>("TTradeBidNationView");
const os::RuntimeClass TTradeOfferNationLine::kRuntimeClass =
    os::DeclareClass<TTradeOfferNationLine, TLineData>("TTradeOfferNationLine");
const os::RuntimeClass TTradeBidNationLine::kRuntimeClass =
    os::DeclareClass<TTradeBidNationLine, TLineData>("TTradeBidNationLine");
const os::RuntimeClass TTradeBookView::kRuntimeClass =
    os::DeclareClass<TTradeBookView, TView>("TTradeBookView");

// The screen templates name their view classes by string, so a class added here needs an entry in
// this list as well as its DeclareClass.
void RegisterTradeBookClasses()
{
    for (const os::RuntimeClass* cls :
         {&TTradePageSellView::kRuntimeClass, &TTradePageBuyView::kRuntimeClass,
          &TTradeOfferNationView::kRuntimeClass, &TTradeBidNationView::kRuntimeClass,
          &TTradeOfferNationLine::kRuntimeClass, &TTradeBidNationLine::kRuntimeClass,
          &TTradeBookView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListTradeBook = 10048;
constexpr int16_t kTitleSize = 18;
constexpr int16_t kSmallestTitleSize = 9;
constexpr int32_t kListDealBook = 10049;
constexpr int32_t kPageColorId = 11114;
constexpr int32_t kTitleColorId = 11115;
constexpr int32_t kTitleShadowId = 11116;
constexpr int16_t kFlagWidth = 32;
constexpr int16_t kFlagHeight = 24;
// Seven flags of 32 fill the 224 of kSellerLineSize exactly; an eighth would run past the line's
// edge.
constexpr size_t kMostBuyerFlags = 7;
constexpr int16_t kTextBaseline = 12; // a nation's line: its text's baseline
// A flag drawn here ends at 16 + 24 = 40, inside the seller line's height of 48.
constexpr int16_t kBuyerFlagTop = 16;  // a seller's buyers' flags, under its text
constexpr int32_t kLastCountry = kNumCountries - 1;

constexpr Point kHeaderSize{224, 28};
constexpr Point kNoticeSize{224, 40}; // the notice runs to two lines
constexpr Point kSellerLineSize{224, 48};
constexpr Point kBidderLineSize{224, 36};

// Gives -1 while there is no simulation manager, so callers must accept a number that is no
// country.
int32_t LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// True when the country stands on either side of the commodity's market. It also proves gTradeMgr
// is not null, which both Fill methods rely on when they use the manager unchecked inside their
// loops.
bool Trades(int32_t commodity, int32_t country)
{
    return gTradeMgr && (gTradeMgr->IsBidder(commodity, country) || gTradeMgr->IsOfferer(commodity, country));
}

std::string CountryName(int32_t country)
{
    std::string name;
    if (gSimMgr) gSimMgr->GetCountryName(name, country);
    return name;
}

// A nation's name comes stored, with its grammar class: each text puts it in the form its place needs.
std::string Formatted(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args, LanguageWordForms());
    return out;
}

// A centred header of the page, text `index` (counted from 1) of the deal book's list.
TTextLine* HeaderLine(int32_t index, int16_t face, int16_t size, Point extent = kHeaderSize)
{
    auto* line = new TTextLine();
    line->Init(0, 0, extent, kListDealBook, index);
    line->SetJustification(1);
    line->SetTextStyle(MakeTextStyle(face, size, kPageColorId));
    return line;
}

// The strip holds the flags side by side in country order: country 3 is copied from x 96 to 128. A
// country outside 0 to kLastCountry draws nothing, as its source would lie outside that row.
void DrawFlag(int32_t country, Rect destination)
{
    if (!gMacViewMgr || !gMacViewMgr->fWorldIconStrip || country < 0 || country > kLastCountry) return;
    const Rect source{country * kFlagWidth, 0, (country + 1) * kFlagWidth, kFlagHeight};
    CopyWorldToPort(gMacViewMgr->fWorldIconStrip, source, destination, true);
}

// Starts a fresh fill of the page for the commodity; false when it lists that commodity already.
bool Restart(TPageView& page, int16_t& listed, int16_t commodity)
{
    // The page remembers what it lists, so calling Fill again for the same commodity does not pick
    // up changed bids or offers; fill it with another commodity or -1 first. A new page starts at
    // -1, so Fill(-1) on it returns here and leaves it untouched.
    if (commodity == listed) return false;
    listed = commodity;
    page.Clear();
    return true;
}

// Called once the lines are all added: they are divided into pages first, and only then can page 1
// be chosen and drawn.
void Finish(TPageView& page)
{
    page.Paginate();
    page.ShowPage(1);
    page.ForceRedraw();
}

} // namespace

// ---- The pages ----

void TTradePageSellView::Fill(int16_t commodity)
{
    if (!Restart(*this, fCommodity, commodity)) return;
    // The notice in the other branch serves two cases: a commodity the local power neither bids
    // for nor offers, and a change from a listed commodity to -1.
    if (commodity != -1 && Trades(commodity, LocalPower())) {
        AddLine(HeaderLine(2, 4, 12));
        // Runs downwards, so the great powers, which have the lowest numbers, come last; the
        // bidders' page runs the other way.
        for (int32_t country = kLastCountry; country >= 0; --country) {
            if (!gTradeMgr->IsOfferer(commodity, country)) continue;
            auto* line = new TTradeOfferNationLine();
            line->Init(commodity, int16_t(country), 0, 0, kSellerLineSize);
            AddLine(line);
        }
    } else {
        AddLine(HeaderLine(5, 0, 14, kNoticeSize));
    }
    Finish(*this);
}

void TTradePageBuyView::Fill(int16_t commodity)
{
    if (!Restart(*this, fCommodity, commodity)) return;
    // With no commodity the cleared page is only redrawn: there are no lines to paginate and no
    // notice to show.
    if (commodity == -1) {
        ForceRedraw();
        return;
    }
    // When the local power has no part in this market the page stays blank without a header, since
    // the notice stands on the sellers' page alone.
    if (Trades(commodity, LocalPower())) {
        AddLine(HeaderLine(3, 4, 12));
        for (int32_t country = 0; country <= kLastCountry; ++country) {
            if (!gTradeMgr->IsBidder(commodity, country)) continue;
            auto* line = new TTradeBidNationLine();
            line->Init(commodity, int16_t(country), 0, 0, kBidderLineSize);
            AddLine(line);
        }
    }
    Finish(*this);
}

// ---- The lines ----

void TTradeOfferNationLine::Init(int16_t commodity, int16_t country, int16_t sectionHeader, int16_t reserve,
                                 Point size)
{
    TLineData::Init(sectionHeader, reserve, size);
    fCommodity = commodity;
    fCountry = country;
}

// The view is attached to the page through Init and the line keeps no pointer to it, so the line
// can make views again from its two numbers.
void TTradeOfferNationLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* view = new TTradeOfferNationView();
    view->Init(page, topLeft, Point{fWidth, fHeight}, fCommodity, fCountry);
}

void TTradeBidNationLine::Init(int16_t commodity, int16_t country, int16_t sectionHeader, int16_t reserve,
                               Point size)
{
    TLineData::Init(sectionHeader, reserve, size);
    fCommodity = commodity;
    fCountry = country;
}

void TTradeBidNationLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* view = new TTradeBidNationView();
    view->Init(page, topLeft, Point{fWidth, fHeight}, fCommodity, fCountry);
}

// ---- The nations' views ----

void TTradeOfferNationView::Init(TPageView* page, Point location, Point size, int16_t commodity,
                                 int16_t country)
{
    TView::Init(0, page, location, size);
    fCommodity = commodity;
    fCountry = country;
    // Help text 3 of the list, counted as help texts are (the list's item 2).
    if (gTradeMgr && gTradeMgr->IsBidder(commodity, LocalPower())) SetHelpText(ListItemText(kListTradeBook, 2));
}

std::string TTradeOfferNationView::OfferText(int16_t commodity, int16_t country)
{
    // A missing manager or a commodity outside the traded range leaves this null, and the quantity
    // below then becomes 0 instead of reading outside the market table.
    const CommodityMarketRec* market = gTradeMgr && commodity >= 0 && commodity < kNumTradedCommodities
                                           ? &gTradeMgr->fMarket[size_t(commodity)]
                                           : nullptr;
    const int32_t q =
        market && country >= 0 && country <= kLastCountry ? market->fOrders[size_t(country)] : 0;
    const std::string name = StoredCountryName(country);
    // Only a quantity of exactly 1 takes the singular text; 0 goes to the other one and reads as 0
    // units.
    return q == 1 ? Formatted(ListItemText(kListTradeBook, 7), {name})
                  : Formatted(ListItemText(kListTradeBook, 8), {name, std::to_string(q)});
}

void TTradeOfferNationView::Draw(const Rect& rect)
{
    (void)rect;
    SetPortTextStyle(0, 12, kPageColorId);
    // The baseline sits a full ascent down, as the bidders' lines have it, so that no letter is cut.
    MoveTo(0, kTextBaseline);
    DrawString(OfferText(fCommodity, fCountry));
    const std::vector<int16_t> buyers =
        gTradeMgr ? gTradeMgr->ListDealsOf(fCommodity, fCountry) : std::vector<int16_t>{};
    // With nine deals only the first seven buyers get a flag, in the order ListDealsOf returns
    // them.
    const size_t shown = std::min(buyers.size(), kMostBuyerFlags);
    for (size_t i = 0; i < shown; ++i) {
        // The third buyer, i = 2, has its flag from x 64 to 96.
        const int32_t x = int32_t(i) * kFlagWidth;
        DrawFlag(buyers[i], Rect{x, kBuyerFlagTop, x + kFlagWidth, kBuyerFlagTop + kFlagHeight});
    }
    // The text style left the page colour in the port; black is put back for whatever draws next.
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void TTradeBidNationView::Init(TPageView* page, Point location, Point size, int16_t commodity,
                               int16_t country)
{
    TView::Init(0, page, location, size);
    fCommodity = commodity;
    fCountry = country;
}

void TTradeBidNationView::Draw(const Rect& rect)
{
    (void)rect;
    DrawFlag(fCountry, Rect{0, 0, kFlagWidth, kFlagHeight});
    SetPortTextStyle(0, 12, kPageColorId);
    // Leaves a gap of 8 after the flag's width of 32.
    MoveTo(40, kTextBaseline);
    DrawString(CountryName(fCountry));
    const bool roundRuns = gSimMgr && gSimMgr->fRunningPhase == kPhEverybodyDoTrade;
    // The range test has to come before the array access, because most bidders' numbers may lie
    // beyond the great powers' table.
    if (roundRuns && fCountry >= 0 && fCountry < kNumGreatPowers && gGreatPowers[size_t(fCountry)]) {
        const std::string space = std::to_string(gGreatPowers[size_t(fCountry)]->GetFreeMerchantCapacity());
        // Measured after the text style is set, so the width belongs to the type being drawn. In a
        // view 224 wide, a number 14 wide starts at 224 - 14 - 4 = 206.
        const int16_t width = TextWidth(space, 0, int16_t(space.size()));
        MoveTo(int16_t(fSize.h - width - 4), kTextBaseline);
        DrawString(space);
    }
    SetForeColor(os::MakeRGB(0, 0, 0));
}

// ---- The book ----

TObject* TTradeBookView::Clone() const
{
    auto* copy = new TTradeBookView(*this);
    // The member copy still points at the original's subviews. Clearing the pointers keeps the
    // copy from turning the original's pages; DoPostCreate finds the copy's own.
    copy->fLeftCorner = copy->fRightCorner = copy->fBuyPage = copy->fSellPage = nullptr;
    return copy;
}

void TTradeBookView::DoPostCreate(int32_t context)
{
    TView::DoPostCreate(context);
    fLeftCorner = FindSubView(MakeFourCC("lcor"));
    fRightCorner = FindSubView(MakeFourCC("rcor"));
    fBuyPage = FindSubView(MakeFourCC("tbou"));
    fSellPage = FindSubView(MakeFourCC("tsol"));
    auto* right = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("rtil")));
    auto* left = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("titL")));
    for (TDropShadowText* title : {right, left})
        if (title) SetDropShadowTextStyle(title, 0, kTitleSize, kTitleColorId, kTitleShadowId);
    if (right) {
        const int32_t turn = gSimMgr ? gSimMgr->GetTurn() : 0;
        std::string season = ListItemText(10000, turn % 4);
        // Four turns make a year, counted from 1815: turn 7 takes season item 3 and the year 7 / 4
        // + 1815 = 1816.
        right->SetText(season + " " + std::to_string(turn / 4 + 1815), false);
        // The offer desk's template creates this title hidden, so it must be shown once its text
        // is set.
        right->SetShown(true, true);
    }
}

void TTradeBookView::ShowCommodity(int16_t commodity)
{
    auto* buy = dynamic_cast<TTradePageBuyView*>(fBuyPage);
    auto* sell = dynamic_cast<TTradePageSellView*>(fSellPage);
    if (buy) buy->Fill(commodity);
    if (sell) sell->Fill(commodity);
    if (commodity == -1) {
        fPageCount = 0;
    } else {
        // The longer page sets the count: three pages of bidders and one of sellers give three.
        fPageCount = std::max(buy ? buy->fPageCount : 0, sell ? sell->fPageCount : 0);
        if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("titL")))) {
            title->SetText(
                Formatted(ListItemText(kListDealBook, 3), {ListItemText(kListCommodities, commodity)}),
                false);
            // A long commodity's market ("The Canned Food Market") fits the title in smaller type.
            ShrinkTextToFit(*title, kSmallestTitleSize, kTitleSize);
            // Invalidated after the shrinking, so the repaint uses the final type size.
            Rect frame = title->GetFrame();
            InvalidateRect(&frame);
        }
    }
    // Also runs for -1: with a page count of 0 it hides both corners left over from the previous
    // commodity.
    ShowPage(1);
}

// The page number is not clamped here. What keeps it in range is that a corner is offered only
// while there is a page on its side.
void TTradeBookView::ShowPage(int32_t page)
{
    fCurrentPage = page;
    const auto offer = [](TView* corner, bool offered) {
        if (!corner) return;
        corner->SetEnabledRedraw(offered, false);
        // Visibility is changed only when it differs, which spares a needless redraw.
        if (bool(corner->fShown) != offered) corner->SetShown(offered, true);
    };
    offer(fLeftCorner, page != 1);
    // Of three pages, page 2 offers both corners, while page 3 fails the test 4 <= 3 and loses the
    // right one.
    offer(fRightCorner, page + 1 <= fPageCount);
    // Both pages receive the same number, even when one of them has fewer pages than the book.
    for (TView* view : {fBuyPage, fSellPage})
        if (auto* pages = dynamic_cast<TPageView*>(view)) pages->ShowPage(int16_t(page));
}

int32_t TTradeBookView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The test on source matters: a corner that was not found is null, and a null source would
    // otherwise match it and turn the page.
    if (number == kEvtPictureDefault && source) {
        if (source == fRightCorner)
            ShowPage(fCurrentPage + 1);
        else if (source == fLeftCorner)
            ShowPage(fCurrentPage - 1);
    }
    // The event is passed on even after a corner has turned the page.
    return TEventHandler::DoEvent(number, source, event);
}
