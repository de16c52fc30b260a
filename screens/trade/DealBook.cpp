// The deal book, its ledger lines and its statement of money.
#include "screens/trade/DealBook.h"

#include <algorithm>
#include <string>

#include "framework/TextFit.h"
#include "framework/UPictureView.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/QuickDraw.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/TradeBook.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Turns one great power's trade records into a paged two-sided ledger and swaps it with the market
// pages of a single commodity. SetUp finds the subviews and calls ShowPage, which has BuildPages
// fill both ledger pages whenever the shown power changes. The deal lines hold only indices and
// read the power's records when their text is needed. DoEvent turns the tabs, the page corners and
// the bookmark into calls of ShowPage and ToggleMarket. fLeftPage and fRightPage point at the pair
// now on view, and fLastPage bounds the turning of its pages.
const os::RuntimeClass TCommodityLine::kRuntimeClass =
    os::DeclareClass<TCommodityLine, TLineData>("TCommodityLine");
const os::RuntimeClass TLedgerSlate::kRuntimeClass = os::DeclareClass<TLedgerSlate, TView>("TLedgerSlate");
const os::RuntimeClass TSlateTextLine::kRuntimeClass =
    os::DeclareClass<TSlateTextLine, TTextLine>("TSlateTextLine");
const os::RuntimeClass TDealLine::kRuntimeClass = os::DeclareClass<TDealLine, TLineData>("TDealLine");
const os::RuntimeClass TTradeTotalsLine::kRuntimeClass =
    os::DeclareClass<TTradeTotalsLine, TLineData>("TTradeTotalsLine");
const os::RuntimeClass TTradeTotalsView::kRuntimeClass =
    os::DeclareClass<TTradeTotalsView, TView>("TTradeTotalsView");
const os::RuntimeClass TDealBookPicture::kRuntimeClass =
    os::DeclareClass<TDealBookPicture, TPicture>("TDealBookPicture");

namespace {

constexpr int32_t kListSeasons = 10000;
constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListButtons = 10032;
constexpr int32_t kListDesk = 10048;
constexpr int32_t kListDealBook = 10049;
constexpr int32_t kHeaderColorId = 11111;
constexpr int32_t kLineColorId = 11114;
constexpr int32_t kTitleColorId = 11115;
constexpr int32_t kTitleShadowId = 11116;
// Added to the commodity's number to get its picture: commodity 5 shows picture 705.
constexpr int16_t kCommodityIcon = 700;
// The left title is set at 18 and may shrink to 9 when a long commodity name would not fit.
constexpr int16_t kTitleSize = 18;
constexpr int16_t kSmallestTitleSize = 9;
constexpr int16_t kTabPicture = 8806;
constexpr int32_t kBookOpenSound = 5102;
constexpr int32_t kTabSound = 5104;
constexpr int32_t kEvtButton = 10;
constexpr int32_t kLossColorCode = 51;
constexpr int32_t kRecordPurchase = 1;
// A record with quantity 0 keeps one of these marks in its price field instead of a price, so the
// field must not be formatted as money before the quantity has been checked.
constexpr int32_t kLostToRaiders = -123456;
constexpr int32_t kTurnedBackSeller = -123457;
constexpr int32_t kTurnedBackOther = -123458;
constexpr int32_t kTurnedBackBuyer = -123459;
constexpr int32_t kNotAskedPrice = 0; // an offer not put to the buyer: no price was asked
constexpr Point kLineSize{200, 30};
constexpr int32_t kLineTextLeft = 40; // a line's text stands right of the commodity icon's column
constexpr int32_t kLineGap = 2;       // pixels between a record's last line and the next record
// A heading's slate: from just left of its text to the line's end, as high as the heading's type.
constexpr int32_t kSlateLeft = 36;
constexpr int32_t kSlateHeight = 21;
constexpr int16_t kStatementSize = 12;
constexpr int32_t kFirstRowBaseline = 34; // below the title's drop shadow
constexpr Point kPageShownLeft{65, 89};
constexpr Point kPageShownRight{314, 89};
// The pair of pages not in use is moved here, away from the two shown places, rather than removed;
// ToggleMarket brings it back.
constexpr Point kPageParked{1000, 1000};

// A partner's name comes stored, with its grammar class: each text puts it in the form its place needs.
std::string F(const std::string& templ, std::initializer_list<std::string_view> args)
{
    // Every text with a partner's name passes through here, so that the word forms of the current
    // language are applied; joining the stored name to a sentence by hand would skip them.
    std::string out;
    FormatText(out, templ, args, LanguageWordForms());
    return out;
}

std::string Desk(int32_t n)
{
    return ListItemText(kListDesk, n);
}

std::string Money(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

std::string CountryName(int32_t country)
{
    std::string name;
    // The name stays empty when there is no simulation manager or the number is out of range.
    if (gSimMgr && country >= 0 && country < kNumCountries) gSimMgr->GetCountryName(name, country);
    return name;
}

TGreatPower* PowerAt(int32_t country)
{
    // Null both for a number outside the great powers and for an empty place in the table, so each
    // caller tests the result before using it.
    return country >= 0 && country < kNumGreatPowers ? gGreatPowers[size_t(country)] : nullptr;
}

int32_t MarketPrice(int32_t commodity)
{
    return gTradeMgr ? gTradeMgr->GetPrice(commodity) : 0;
}

std::string SeasonAndYear()
{
    const int32_t turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    // Four turns make a year and turn 0 falls in 1815: turn 7 gives season 3 (7 % 4) of 1816 (7 /
    // 4 + 1815).
    return ListItemText(kListSeasons, turn % 4) + " " + std::to_string(turn / 4 + 1815);
}

// A disabled text view of a page line: 40 pixels right of the line's origin.
TStaticText* AddLineText(TPageView* page, Point topLeft, int32_t width, int32_t height, const std::string& text,
                         const TextStyleRec& style)
{
    auto* view = new TStaticText();
    view->Init(page, Point{topLeft.h + kLineTextLeft, topLeft.v}, Point{width - kLineTextLeft, height}, 0, 0, -1,
               0);
    view->SetEnabledRedraw(false, false);
    view->SetTextStyle(style, false);
    view->SetJustification(-2, false);
    view->SetText(text, true);
    return view;
}

void AddSlate(TPageView* page, Point topLeft, int32_t left, int32_t width)
{
    // At the back of the page's views, as its texts are: behind the heading made before it.
    auto* slate = new TLedgerSlate();
    slate->Init(0, page, Point{topLeft.h + left, topLeft.v}, Point{width, kSlateHeight}, 0, 0, false);
    slate->SetEnabledRedraw(false, false);
}

void DrawAmount(int32_t amount, int32_t y, int32_t leftForNegative = 124, int32_t left = 128)
{
    // A negative amount starts 4 pixels further left by default, which leaves room for its sign
    // and keeps the digits near the column of the positive ones.
    MoveTo(int16_t(amount < 0 ? leftForNegative : left), int16_t(y));
    DrawString(Money(amount));
}

} // namespace

// ---- The lines ----

void TCommodityLine::Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t commodity)
{
    TLineData::Init(sectionHeader, reserve, size);
    fCommodity = commodity;
}

std::string TCommodityLine::Text() const
{
    // The price is read at each call and not stored in the line, so the heading shows the market
    // price of the moment its views are made.
    return ListItemText(kListCommodities, fCommodity) + " " + Money(MarketPrice(fCommodity));
}

void TLedgerSlate::Draw(const Rect& rect)
{
    (void)rect;
    // The whole slate is painted in the view's own coordinates, whatever part was asked for.
    PaintSlate(Rect{0, 0, fSize.h, fSize.v});
}

void TSlateTextLine::MakeViews(TPageView* page, Point topLeft)
{
    // The text is made before its slate, since the slate goes behind the views already on the
    // page.
    TTextLine::MakeViews(page, topLeft);
    AddSlate(page, topLeft, 0, fWidth);
}

void TCommodityLine::MakeViews(TPageView* page, Point topLeft)
{
    // The icons have a clear background: composed over the book's page, not drawn plain.
    auto* icon = new TColorKeyPicture();
    icon->Init(page, topLeft, Point{32, 24}, 0, 0, int16_t(kCommodityIcon + fCommodity));
    AddLineText(page, topLeft, fWidth, fHeight, Text(), MakeTextStyle(0, 14, kHeaderColorId));
    // Behind the name; the icon stands beside it on the page.
    AddSlate(page, topLeft, kSlateLeft, fWidth - kSlateLeft);
}

void TDealLine::Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t commodity, int16_t power,
                     int16_t entry)
{
    // Only the indices are kept, not the record. Text looks the record up again each time, so the
    // line's height, measured in BuildPages, fits its text only while the power's records stay as
    // they were.
    TLineData::Init(sectionHeader, reserve, size);
    fCommodity = commodity;
    fPower = power;
    fEntry = entry;
}

std::string TDealLine::Text() const
{
    const TGreatPower* power = PowerAt(fPower);
    int16_t kind = 0, quantity = 0, partner = 0;
    int32_t price = 0;
    // A missing power or record gives an empty text, which HeightFor still turns into a line of
    // the least height.
    if (!power || !power->GetCommodityOffer(fCommodity, fEntry, kind, quantity, partner, price)) return {};
    const std::string partnerName = StoredCountryName(partner);
    const std::string commodity = ListItemText(kListCommodityNamesInText, fCommodity);
    const std::string amount = std::to_string(quantity);
    const bool purchase = kind == kRecordPurchase;
    // A quantity means the deal took place. The price is named only when it differs from the
    // present market price; otherwise the shorter sentence is used, as the commodity's heading
    // already shows that price.
    if (quantity != 0) {
        if (price != MarketPrice(fCommodity))
            return F(Desk(purchase ? 18 : 19), {amount, commodity, partnerName, Money(price)});
        return F(Desk(purchase ? 20 : 21), {amount, commodity, partnerName});
    }
    // With no quantity nothing changed hands, and the price field tells why. A price that is not
    // one of the marks falls to the default, the plain refusal of an offer made at that price.
    switch (price) {
    case kLostToRaiders:
        return F(Desk(31), {partnerName}) + " " + Desk(33);
    case kTurnedBackSeller:
        return F(Desk(31), {partnerName}) + " " + Desk(32);
    case kTurnedBackOther:
    case kTurnedBackBuyer:
        return F(Desk(31), {partnerName}) + " " + Desk(35);
    case kNotAskedPrice:
        // An offer made while no cargo space was left for it: the person never saw it, so never refused it.
        return F(Desk(36), {partnerName, commodity});
    // The other offers the person never saw, each with why.
    case kDealMarkNoMoreWanted:
        return F(Desk(41), {partnerName, commodity});
    case kDealMarkPersonAway:
        return F(Desk(42), {partnerName, commodity});
    case kDealMarkNotPut:
        return F(Desk(43), {partnerName, commodity});
    case kDealMarkSoldOut:
        return F(Desk(44), {partnerName, commodity});
    case kDealMarkNoCargo:
        // The power's own offer, which its fleet had no cargo space left to ship to the nation.
        return F(Desk(40), {partnerName, commodity});
    default:
        return F(Desk(22), {partnerName, commodity});
    }
}

int32_t TDealLine::HeightFor(const std::string& text)
{
    const os::Font& font = GetFontForStyle(MakeTextStyle(0, kBodyTextSize, kLineColorId));
    // Wrapped at 160 pixels, the width AddLineText gives the text. A text 16 high keeps the line
    // at 30, the ledger's least height; one 40 high makes it 42 with the gap.
    const int32_t lines = os::MeasureTextBox(font, kLineSize.h - kLineTextLeft, text, os::kTextWordBreak).y;
    return std::max<int32_t>(kLineSize.v, lines + kLineGap);
}

void TDealLine::MakeViews(TPageView* page, Point topLeft)
{
    // The line is as high as its record needs (BuildPages): the record is set whole in the body type.
    TStaticText* text =
        AddLineText(page, topLeft, fWidth, fHeight, Text(), MakeTextStyle(0, kBodyTextSize, kLineColorId));
    text->ForceRedraw();
    // Puts the drawing colour back to black after the text was drawn in its own.
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void TTradeTotalsLine::Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t power)
{
    TLineData::Init(sectionHeader, reserve, size);
    fPower = power;
}

void TTradeTotalsLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* view = new TTradeTotalsView();
    view->Init(page, topLeft, Point{fWidth, fHeight}, fPower);
}

// ---- The statement ----

void TTradeTotalsView::Init(TView* superView, Point location, Point size, int16_t power)
{
    TView::Init(0, superView, location, size);
    fPower = power;
}

std::vector<TradeTotalsRow> TTradeTotalsView::Rows(int16_t power)
{
    std::vector<TradeTotalsRow> rows;
    const TGreatPower* p = PowerAt(power);
    // Without a power there are no rows, and BuildPages must cope with the empty list when it
    // sizes the statement.
    if (!p) return rows;
    // Draw picks out the sales and the minor nations' money by their places 0 and 3, so these four
    // rows must stay first and in this order; the rows that may be missing come after them.
    rows.push_back({Desk(24), p->fSalesTotal, 0});
    rows.push_back({Desk(25), p->fPurchasesTotal, 0});
    // The upkeep, like the grants and the interest below, has its sign turned here to stand as a
    // cost; the sales, the purchases and the minor nations' money keep the sign they come with.
    rows.push_back({Desk(29), -p->fUpkeep, 0});
    rows.push_back({Desk(26), p->GetMinorTradeSum(), 0});
    // The turn's grants and missions left the treasury as surely as the upkeep: without them the statement
    // read -$100 while the treasury fell $1,100.
    if (const int32_t diplomacy = p->GetDiplomacyPaid(); diplomacy != 0)
        rows.push_back({Desk(45), -diplomacy, 0});
    if (p->fDebtTurns > 0)
        rows.push_back({F(Desk(28), {std::to_string(p->fInterestRate)}), -p->fInterestPaid, 0});
    // The baselines are set last, when the number of rows is known. With a pitch of 15 the rows
    // stand at 34, 49, 64 and 79, and a fifth row at 94.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].fY = kFirstRowBaseline + int32_t(i) * RowPitch();
    return rows;
}

int32_t TTradeTotalsView::RowPitch()
{
    // Both Rows and Draw space their lines by this, so a change of the statement's type moves the
    // rows, the rule and the result together.
    return FontHeightForStyle(MakeTextStyle(0, kStatementSize, kLineColorId)) + 1;
}

void TTradeTotalsView::Draw(const Rect& rect)
{
    (void)rect;
    const TGreatPower* power = PowerAt(fPower);
    if (!power) return;
    const std::string title = Desk(23);
    SetPortTextStyle(0, 14, kTitleColorId);
    // The title is drawn twice, the shadow first and one pixel right and down, then the text at
    // (9, 17) over it. The other order would lay the shadow on the text.
    SetForeColor(ColorIdToColorRef(kTitleShadowId));
    MoveTo(10, 18);
    DrawString(title);
    SetForeColor(ColorIdToColorRef(kTitleColorId));
    MoveTo(9, 17);
    DrawString(title);

    SetPortTextStyle(0, kStatementSize, kLineColorId);
    const std::vector<TradeTotalsRow> rows = Rows(fPower);
    int32_t b = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TradeTotalsRow& row = rows[i];
        MoveTo(8, int16_t(row.fY));
        DrawString(row.fLabel);
        // The sales and the minor nations' money start at 128 whatever their sign.
        if (i == 0 || i == 3)
            DrawAmount(row.fAmount, row.fY, 128, 128);
        else
            DrawAmount(row.fAmount, row.fY);
        // Keeps the last row's baseline, from which the rule and the two lines below it are
        // placed, however many rows there are.
        b = row.fY;
    }
    // The rule under the last row's descenders; the result and the credit a line apart below it.
    const int32_t pitch = RowPitch();
    // With four rows at a pitch of 15 the last baseline is 79, the rule stands at 83, the result
    // at 96 and the credit at 111.
    const int32_t rule = b + 4;
    MoveTo(8, int16_t(rule));
    LineTo(int16_t(fSize.h - 8), int16_t(rule));
    // The result comes from the power and is not the sum of the rows drawn above, so a row added
    // to Rows does not change it by itself.
    const int32_t result = power->GetNetIncome();
    if (result < 0 && gViewMgr) gViewMgr->SetForeColorCode(kLossColorCode);
    DrawAmount(result, rule + pitch - 2);
    // Sets the statement's style again, so that the colour of a loss does not run on into the
    // credit line.
    SetPortTextStyle(0, kStatementSize, kLineColorId);
    MoveTo(8, int16_t(rule + 2 * pitch - 2));
    DrawString(F(Desk(27), {""}));
    MoveTo(128, int16_t(rule + 2 * pitch - 2));
    DrawString(Money(power->fCreditLimit / 100));
    SetForeColor(os::MakeRGB(0, 0, 0));
}

// ---- The book ----

TDealBookPicture::TDealBookPicture(const TDealBookPicture& other) : TPicture(other), TScreenContent(other)
{
    // Only the bases are copied. The page pointers and page numbers start from their defaults, so
    // a clone needs SetUp to find its own subviews, and with no power shown its first ShowPage
    // builds the pages.
    fShownPower = kNoShownPower;
    fMarketMode = 0;
}

TView* TDealBookPicture::Sub(const char* id)
{
    // Packs the first four characters into one number, the first in the highest byte: "tabs"
    // becomes 0x74616273. The id must have at least four characters.
    const FourCC four = (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) |
                        (FourCC(uint8_t(id[2])) << 8) | FourCC(uint8_t(id[3]));
    return FindSubView(four);
}

int16_t TDealBookPicture::LargerPageCount() const
{
    const auto* left = dynamic_cast<const TPageView*>(fLeftPage);
    const auto* right = dynamic_cast<const TPageView*>(fRightPage);
    // The two sides can differ in length and the longer one decides: 3 and 1 give 3. A side that
    // is missing or is no page view counts as 0.
    return std::max<int16_t>(left ? left->fPageCount : 0, right ? right->fPageCount : 0);
}

void TDealBookPicture::SetUp(int16_t country)
{
    // The tool bar's readouts follow the current power, while the ledger is built for the country
    // passed in; the two need not be the same.
    const int16_t local = gSimMgr ? gSimMgr->GetCurrentPower() : country;
    if (auto* tool = dynamic_cast<TToolBarCluster*>(Sub("tool"))) {
        tool->SetHelpTexts();
        tool->ShowReadouts(local);
        tool->ForceRedraw();
    }
    fBoughtPage = Sub("boug");
    fSoldPage = Sub("sold");
    fMarketBuyPage = Sub("tbou");
    fMarketSellPage = Sub("tsol");
    // The page pointers must be set before ShowPage below, which builds into the bought and sold
    // pages and shows the left and right ones. Sales stand on the left, purchases on the right.
    fLeftPage = fSoldPage;
    fRightPage = fBoughtPage;
    if (TView* mark = Sub("mark")) {
        SetHelpString(kListDealBook, 6, mark);
        mark->SetEnabledRedraw(false, false);
    } else {
        ReportNilPointer("UDealBook");
    }
    SetHelpString(kListDealBook, 7, Sub("tabs"));
    fMarketMode = 0;
    ShowPage(0, country);
    PlayWidgetSound(kBookOpenSound);
    auto* left = dynamic_cast<TStaticText*>(Sub("titL"));
    auto* right = dynamic_cast<TDropShadowText*>(Sub("rtil"));
    if (left) {
        left->SetTextFromResource(kListDesk, 25, false);
        Rect frame = left->GetFrame();
        InvalidateRect(&frame);
    }
    if (right) {
        right->SetTextFromResource(kListDesk, 26, false);
        right->SetShown(true, false);
        SetDropShadowTextStyle(right, 0, 18, kTitleColorId, kTitleShadowId);
        Rect frame = right->GetFrame();
        InvalidateRect(&frame);
    }
    SetHelpString(kListButtons, 12, Sub("lcor"));
    SetHelpString(kListButtons, 11, Sub("rcor"));
}

void TDealBookPicture::ShowPage(int16_t pageIndex, int16_t power)
{
    if (power != fShownPower) {
        // Stored before BuildPages, which takes the power from this field. Turning pages for the
        // same power skips the rebuilding and uses the lines already there.
        fShownPower = power;
        BuildPages();
    }
    fPageIndex = pageIndex;
    for (TView* view : {fLeftPage, fRightPage}) {
        auto* pages = dynamic_cast<TPageView*>(view);
        if (!pages) continue;
        // The book counts its pages from 0 and the page views from 1: index 1 shows page 2.
        const int16_t page = int16_t(pageIndex + 1);
        pages->ShowPage(page);
        // The shorter side is hidden once its pages run out: with 3 pages on the left and 1 on the
        // right, index 1 shows page 2 on the left and nothing on the right.
        pages->SetShown(page <= pages->fPageCount, true);
    }
    TView* left = Sub("lcor");
    TView* right = Sub("rcor");
    if (!left || !right) ReportNilPointer("UDealBook");
    if (left) {
        const bool offered = pageIndex != 0;
        left->SetShown(offered, true);
        left->SetEnabledRedraw(offered, false);
        // The back corner says so: the previous page.
        if (offered)
            SetHelpString(kListButtons, 12, left);
        else
            SetViewHelpText(std::string(), left);
    }
    if (right) {
        // No forward corner on the last page, nor in a book of a single page.
        const bool offered = pageIndex != fLastPage && fLastPage != 0;
        right->SetShown(offered, true);
        right->SetEnabledRedraw(offered, false);
        if (offered)
            SetHelpString(kListButtons, 11, right);
        else
            SetViewHelpText(std::string(), right);
    }
}

void TDealBookPicture::BuildPages()
{
    const int16_t g = fShownPower;
    auto* bought = dynamic_cast<TPageView*>(fBoughtPage);
    auto* sold = dynamic_cast<TPageView*>(fSoldPage);
    if (!bought || !sold) {
        ReportNilPointer("UDealBook");
        return;
    }
    // Both pages are emptied first, or the lines of the power shown before would stay among the
    // new ones.
    bought->Clear();
    sold->Clear();
    const TGreatPower* power = PowerAt(g);
    // Each page numbers its own sections from 1. The counter goes up just before a header is
    // added, so the lines that follow carry the number of the header they stand under.
    int16_t boughtSection = 0;
    int16_t soldSection = 0;
    // The commodities in the order the trade round put them (finished goods, materials, then resources, as
    // the tabs stand), each's records in the order they came: the book reads as the round went.
    for (int32_t position = 0; power && position < kNumTradedCommodities; ++position) {
        const int16_t c = int16_t(TTradeMgr::DealOrderAt(position));
        const int n = power->GetCommodityOfferCount(c);
        // A commodity without records gets no heading, and the section number does not move.
        if (n <= 0) continue;
        int16_t kind = 0, quantity = 0, partner = 0;
        int32_t price = 0;
        // Records count from 1. The first one's kind chooses the page for all of the commodity's
        // records: a purchase sends them to the bought page, anything else to the sold page.
        power->GetCommodityOffer(c, 1, kind, quantity, partner, price);
        const bool toBought = kind == kRecordPurchase;
        TPageView* page = toBought ? bought : sold;
        int16_t& section = toBought ? boughtSection : soldSection;
        ++section;
        auto* header = new TCommodityLine();
        header->Init(0, 30, kLineSize, c);
        page->AddSectionHeader(header);
        for (int16_t entry = 1; entry <= n; ++entry) {
            auto* line = new TDealLine();
            line->Init(section, 0, kLineSize, c, g, entry);
            // Replaces the standard height of 30 with the one this text needs. It must be set
            // before Paginate, which divides the lines into pages.
            line->fHeight = TDealLine::HeightFor(line->Text());
            page->AddLine(line);
        }
    }
    if (power && power->GetMinorTradeSum() != 0) {
        auto* title = new TSlateTextLine();
        title->Init(0, 60, kLineSize, -1, 0);
        title->SetText(ListItemText(kListDealBook, 7));
        title->SetTextStyle(MakeTextStyle(0, 14, kHeaderColorId));
        title->SetJustification(1);
        sold->AddLine(title);
        for (int16_t d = 0; d < kNumCountries; ++d) {
            if (power->GetMinorTradeFor(d) == 0) continue;
            ++soldSection;
            auto* header = new TCommodityLine();
            header->Init(0, 30, kLineSize, d);
            sold->AddSectionHeader(header);
            for (int32_t m = kNumGreatPowers; m < kNumCountries; ++m) {
                if (!gCountries[size_t(m)]) continue;
                // The table's rows begin with the first minor nation, so the number of great
                // powers is taken off the country's number.
                const int32_t amount = power->fMinorTrade[size_t(m - kNumGreatPowers)][size_t(d)];
                if (amount == 0) continue;
                auto* line = new TTextLine();
                line->Init(soldSection, 0, kLineSize, -1, 0);
                line->SetText(CountryName(m) + ": " + Money(amount));
                line->SetTextStyle(MakeTextStyle(0, 10, kLineColorId));
                sold->AddLine(line);
            }
        }
    }
    auto* totals = new TTradeTotalsLine();
    // Taller by a row's room for each row beyond the four always there (the interest, the grants and
    // missions).
    const int32_t extraRows = int32_t(TTradeTotalsView::Rows(g).size()) - 4;
    // Four rows or fewer give a height of 120, five 150 and six, with both interest and grants,
    // 180. Without a power the list is empty and the count comes to -4, which the max turns into
    // 0.
    totals->Init(0, 0, Point{200, int16_t(120 + 30 * std::max(0, extraRows))}, g);
    // Added after all other lines, so that the statement closes the sold page.
    sold->AddLine(totals);
    // Paging comes after the last line is added, and the page counts read for fLastPage are right
    // only after it.
    bought->Paginate();
    sold->Paginate();
    fLastPage = int16_t(std::max(bought->fPageCount, sold->fPageCount) - 1);
    if (auto* tabs = dynamic_cast<TDealTabControl*>(Sub("tabs"))) tabs->SetUp(kTabPicture, DealTabsOilKnown());
}

void TDealBookPicture::ToggleMarket()
{
    TView* mark = Sub("mark");
    auto* tabs = dynamic_cast<TDealTabControl*>(Sub("tabs"));
    if (!mark || !tabs) ReportNilPointer("UDealBook");
    auto* left = dynamic_cast<TStaticText*>(Sub("titL"));
    auto* right = dynamic_cast<TStaticText*>(Sub("rtil"));
    const auto place = [](TView* view, Point where) {
        if (view) view->SetLocation(where, true);
    };
    // fMarketMode still holds the mode being left and is turned over only near the end, so this
    // branch opens the market and the other returns to the ledger.
    if (!fMarketMode) {
        if (mark) mark->SetEnabledRedraw(true, false);
        if (right) {
            right->SetText(SeasonAndYear(), false);
            Rect frame = right->GetFrame();
            InvalidateRect(&frame);
        }
        SetHelpString(kListDesk, 4, tabs);
        // The ledger pages are moved aside with their lines kept, so the way back needs no
        // rebuilding.
        place(fSoldPage, kPageParked);
        place(fBoughtPage, kPageParked);
        place(fMarketSellPage, kPageShownLeft);
        place(fMarketBuyPage, kPageShownRight);
        fLeftPage = fMarketSellPage;
        fRightPage = fMarketBuyPage;
        SetPicture(kDealBookMarketPicture, false);
    } else {
        // -1 stands for no commodity here, as it does for a tab without one: the market pages and
        // the tab selection are reset before the ledger returns.
        if (auto* sell = dynamic_cast<TTradePageSellView*>(fMarketSellPage)) sell->Fill(-1);
        if (auto* buy = dynamic_cast<TTradePageBuyView*>(fMarketBuyPage)) buy->Fill(-1);
        if (tabs) tabs->SetSelectedTab(-1, true);
        for (TStaticText* title : {left, right}) {
            if (!title) continue;
            title->SetTextFromResource(kListDesk, title == left ? 25 : 26, false);
            if (title == left) ShrinkTextToFit(*title, kSmallestTitleSize, kTitleSize); // a market's was smaller
            Rect frame = title->GetFrame();
            InvalidateRect(&frame);
        }
        if (mark) mark->SetEnabledRedraw(false, false);
        SetHelpString(kListDesk, 4, tabs);
        place(fMarketBuyPage, kPageParked);
        place(fMarketSellPage, kPageParked);
        place(fSoldPage, kPageShownLeft);
        place(fBoughtPage, kPageShownRight);
        fLeftPage = fSoldPage;
        fRightPage = fBoughtPage;
        SetPicture(kDealBookPicture, false);
    }
    // Counts the pair just put in fLeftPage and fRightPage, so it must follow the exchange. Held
    // at 0 for empty pages: a last page of -1 would make ShowPage offer the forward corner with
    // nothing behind it.
    fLastPage = int16_t(std::max(0, LargerPageCount() - 1));
    ForceRedraw();
    fMarketMode = fMarketMode ? 0 : 1;
    // The power is unchanged, so nothing is rebuilt; the book opens at the first page of the new
    // pair.
    ShowPage(0, fShownPower);
}

int32_t TDealBookPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* view = dynamic_cast<TView*>(source);
    // A source that is no view gets the id 0, which matches none of the branches, and its event
    // goes on to TControl.
    const FourCC id = view ? view->fIdentifier : 0;
    if (number >= kEvtDealTab && number < kEvtDealTab + kDealTabCount && id == MakeFourCC("tabs")) {
        // The event's distance from kEvtDealTab is the tab's place. The commodity behind it also
        // depends on whether oil is known, the same answer BuildPages gave the tabs in SetUp.
        const int16_t commodity = DealTabCommodity(number - kEvtDealTab, DealTabsOilKnown());
        // A tab without commodity does nothing, and its event goes no further.
        if (commodity == -1) return 0;
        // The market pages are filled before ToggleMarket, which counts their pages and shows the
        // first one.
        if (auto* sell = dynamic_cast<TTradePageSellView*>(fMarketSellPage)) sell->Fill(commodity);
        if (auto* buy = dynamic_cast<TTradePageBuyView*>(fMarketBuyPage)) buy->Fill(commodity);
        // Only the first tab opens the market; a further one changes the commodity in place, since
        // another toggle would go back to the ledger.
        if (!fMarketMode) ToggleMarket();
        if (auto* title = dynamic_cast<TStaticText*>(Sub("titL"))) {
            title->SetText(
                F(ListItemText(kListDealBook, 3), {ListItemText(kListCommodities, commodity)}), false);
            // A long commodity's market fits the title in smaller type.
            ShrinkTextToFit(*title, kSmallestTitleSize, kTitleSize);
            Rect frame = title->GetFrame();
            InvalidateRect(&frame);
        }
        if (auto* right = dynamic_cast<TDropShadowText*>(Sub("rtil")); right && !right->IsVisible()) {
            SetDropShadowTextStyle(right, 0, 18, kTitleColorId, kTitleShadowId);
            right->SetText(SeasonAndYear(), false);
            right->SetShown(true, true);
        }
        PlayWidgetSound(kTabSound);
    } else if (number == kEvtButton && id == MakeFourCC("lcor")) {
        // Turning stops at the first page here and at fLastPage below, even if a corner's event
        // still arrives there.
        if (fPageIndex > 0) ShowPage(int16_t(fPageIndex - 1), fShownPower);
    } else if (number == kEvtButton && id == MakeFourCC("rcor")) {
        if (fPageIndex < fLastPage) ShowPage(int16_t(fPageIndex + 1), fShownPower);
    } else if (number == kEvtButton && id == MakeFourCC("mark")) {
        // The bookmark only leads back: on the ledger a toggle would open the market with no
        // commodity chosen.
        if (fMarketMode) ToggleMarket();
    }
    // Events handled above are passed on as well; only a tab without a commodity returns early.
    return TControl::DoEvent(number, source, event);
}
