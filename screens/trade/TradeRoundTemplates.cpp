// The newspaper page's, the offer desk's and the deal book's templates.
#include "screens/trade/TradeRoundTemplates.h"

#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/NewspaperView.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeBook.h"
#include "screens/trade/TradeScreenClasses.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes three screens as flat lists of panes and builds them on request. A pane's depth places
// it under the nearest earlier pane one level up, and its position counts from that parent, so the
// order of the push_back calls is part of the layout. The small helpers fix the settings shared by
// each kind of pane. BuildTradeRoundTemplates registers the view classes and then lets the shared
// family build the screen with the wanted number. The four-letter identifiers are what the
// screens' code uses to find its subviews, so the two must change together.
constexpr COLORREF kFieldBackground = 0x0099CCFF; // RGB (255, 204, 153)

// The identifier's type accepts only a literal of four characters and its closing zero, so a
// shorter one is padded with a space, as in "end ".
Pane Toolbar(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Pane(depth, "TToolBarCluster", "clus", Id(id), left, top, width, height, true, false)
        .Event(5)
        .NoSelection();
}

// Unlike Picture, this passes false for the shown setting, so a button starts hidden whether or
// not it is enabled.
Pane Button(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
            int32_t picture, bool enabled = true, const char* cls = "TPictureButton")
{
    return Pane(depth, cls, "pict", Id(id), left, top, width, height, false, enabled).Event(10).Picture(picture);
}

// Disabled unless asked otherwise; the page corners pass true because they have to take clicks.
Pane Picture(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
             int32_t height, int32_t picture, bool enabled = false)
{
    return Pane(depth, cls, "pict", Id(id), left, top, width, height, true, enabled).Event(10).Picture(picture);
}

Pane Text(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
          int32_t height, const char* text, int16_t font, int16_t face, int16_t size, int16_t justify,
          bool shown = true)
{
    return Pane(depth, cls, "stat", Id(id), left, top, width, height, shown, false)
        .Event(13)
        .Text(text, font, face, size, justify);
}

Pane View(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
          int32_t height)
{
    return Pane(depth, cls, "view", Id(id), left, top, width, height, true, false);
}

// Shared by the offer desk and the deal book, so the tabs keep the same place on both screens. The
// depth of 2 presumes that the caller's main picture is at depth 1.
Pane Tabs()
{
    return Pane(2, kDealTabControlClass, "cntl", Id("tabs"), 558, 45, 31, 423, true, true).Event(20);
}

// The toolbar's season and treasury readouts.
void AddReadouts(std::vector<PaneSpec>& p)
{
    // At depth 3 the readouts belong to the toolbar pushed just before, so AddReadouts must be
    // called before another pane of depth 2 is added.
    p.push_back(Text(3, "TDropShadowText", "seas", 44, 1, 94, 17, "Winter, 1888", 3, 0, 9, 1));
    p.push_back(Text(3, "TDropShadowText", "trea", 141, 1, 75, 17, "$55,555", 3, 0, 9, 1));
}

// ---- 8500, the offer desk ----

ViewTemplate OfferDesk()
{
    ViewTemplate t{kOfferDeskTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(View(0, "TView", "base", 0, 0, 640, 480));
    p.push_back(Picture(1, kOfferDeskPictureClass, "main", 0, 0, 640, 480, kOfferDeskPicture));
    p.push_back(Toolbar(2, "tool", 3, 6, 237, 40));
    AddReadouts(p);
    p.push_back(Tabs());
    // Stands at the position of kDeskSheetShown; the panes of depth 3 that follow move with it
    // when the sheet is parked.
    p.push_back(Pane(2, "TCluster", "clus", Id("shee"), 45, 128, 510, 313, true, false).Event(5).NoSelection());
    // The text and the first figure of Number both say 100; keep them in step. This pane is
    // disabled, so it only displays, while 'purc' below is enabled for typing.
    p.push_back(Pane(3, "TDropShadowNumberText", "nmbr", Id("mCap"), 411, 284, 37, 15, true, false)
                    .Flags(1, 0)
                    .Event(6)
                    .Text("100", 21, 1, 12, 1)
                    .MaxChars(255)
                    .Number(100, 0, 3000));
    p.push_back(Pane(3, "TNumberText", "nmbr", Id("purc"), 119, 201, 33, 19, true, true)
                    .Flags(1, 0)
                    .Colors(0, kFieldBackground)
                    .Event(6, Rect{3, 3, 3, 3})
                    .Text("0", 21, 33, 14, -1)
                    .MaxChars(255)
                    .Number(0, 0, 9999));
    p.push_back(Pane(3, "TUberCluster", "clus", Id("clus"), 30, 221, 33, 17, true, true).Event(5).NoSelection());
    // Nested one level deeper, so the offsets add up: on the screen it stands at x 45 + 30 + 9 =
    // 84 and y 128 + 221 + 4 = 353.
    p.push_back(Button(4, "nomo", 9, 4, 18, 11, 8501, true, "TToggleButton"));
    // 'reje' and 'acce' are the identifiers AnswerOffer tells apart, so renaming either button
    // breaks the answer.
    p.push_back(Button(3, "reje", 23, 246, 57, 57, 8533));
    p.push_back(Button(3, "acce", 152, 246, 57, 57, 8532));
    p.push_back(Text(3, "TMyStaticText", "offe", 21, 126, 181, 69, "", 21, 0, 18, 1));
    p.push_back(Text(3, "TMyStaticText", "purT", 12, 200, 100, 19, "", 21, 0, 18, -1));
    p.push_back(Text(3, "TMyStaticText", "noof", 63, 224, 145, 14, "", 21, 0, 12, -2));
    p.push_back(Text(3, "TMyStaticText", "unit", 157, 200, 58, 20, "", 21, 0, 18, -2));
    p.push_back(Picture(3, "TColorKeyPicture", "icon", 97, 68, 32, 24, 700));
    p.push_back(View(3, "TView", "mPic", 398, 253, 59, 30));
    p.push_back(Text(3, "TDropShadowText", "info", 349, 4, 153, 249, "", 0, 0, 0, 0));
    // Starts parked to the right of the 640 wide screen, 2000 beyond the x of kDeskWaitShown, with
    // its y already right.
    p.push_back(Picture(2, "TPicture", "wait", 2045, 165, 225, 276, 8535));
    p.push_back(Text(3, "TMyStaticText", "text", 40, 102, 145, 92, "", 0, 0, 0, 1));
    p.push_back(Picture(3, "TColorKeyPicture", "icow", 97, 62, 32, 24, 700));
    // Also starts off the screen; kDeskBookShown has the same y, so showing the book is only a
    // move along x.
    p.push_back(View(2, kTradeBookViewClass, "book", 2000, 45, 499, 426));
    p.push_back(Text(3, "TDropShadowText", "titL", 43, 9, 157, 21, "Deal Book", 0, 0, 18, 1));
    // Hidden at first, because TTradeBookView::DoPostCreate writes the season and year and then
    // shows it.
    p.push_back(Text(3, "TDropShadowText", "rtil", 271, 9, 199, 20, "Winter 1820", 0, 0, 18, 1, false));
    p.push_back(Pane(3, "TClickZone", "cntl", Id("done"), 5, 5, 37, 28, true, true).Event(20));
    // TTradeBookView compares an event's source with 'lcor' and 'rcor' to turn its pages, so both
    // must stay inside the book.
    p.push_back(Picture(3, "TColorKeyPicture", "lcor", -1, 392, 38, 34, 8801, true));
    p.push_back(Picture(3, "TColorKeyPicture", "rcor", 462, 390, 41, 36, 8802, true));
    // The bidders' page is the right-hand one and the sellers' the left. Each is 240 wide, which
    // leaves 16 beside the lines of 224.
    p.push_back(View(3, kTradePageBuyViewClass, "tbou", 256, 44, 240, 340));
    p.push_back(View(3, kTradePageSellViewClass, "tsol", 7, 44, 240, 340));
    p.push_back(View(3, "TView", "list", 438, 31, 46, 357));
    p.push_back(Pane(2, "TInfoBarText", "tevw", Id("curs"), 273, 7, 318, 25, true, false).Flags(1, 0));
    p.push_back(Toolbar(2, "tbr2", 608, 39, 30, 40));
    p.push_back(Button(3, "quer", 0, 0, 23, 39, 8404));
    // Reaches down to y 48 + 116 = 164, so the waiting sheet, shown at y 165, just clears it,
    // while the offer sheet at y 128 shares 36 rows with it.
    p.push_back(Button(2, "ForM", 225, 48, 87, 116, 8825));
    return t;
}

// ---- 8800, the deal book ----

ViewTemplate DealBook()
{
    ViewTemplate t{kDealBookTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(View(0, "TView", "base", 0, 0, 2000, 2000));
    p.push_back(Picture(1, kDealBookPictureClass, "main", 0, 0, 640, 480, kDealBookPicture));
    p.push_back(Toolbar(2, "tool", 3, 6, 237, 90));
    p.push_back(Button(3, "end ", 5, 32, 30, 51, 8814));
    AddReadouts(p);
    // The corners belong directly to the main picture here, not to a book view as on the offer
    // desk.
    p.push_back(Picture(2, "TColorKeyPicture", "rcor", 520, 435, 41, 36, 8802, true));
    p.push_back(Picture(2, "TColorKeyPicture", "lcor", 57, 437, 38, 34, 8801, true));
    p.push_back(View(2, "TPageView", "sold", 65, 89, 240, 340));
    p.push_back(View(2, "TPageView", "boug", 314, 89, 240, 340));
    p.push_back(Text(2, "TDropShadowText", "titL", 101, 54, 157, 22, "Deal Book", 0, 0, 18, 1));
    p.push_back(Tabs());
    // Both market pages start at x 1000, outside the 640 wide picture. They have the size of
    // 'sold' and 'boug', so they fit the same places.
    p.push_back(View(2, kTradePageSellViewClass, "tsol", 1000, 90, 240, 340));
    p.push_back(View(2, kTradePageBuyViewClass, "tbou", 1000, 90, 240, 340));
    p.push_back(Text(2, "TDropShadowText", "rtil", 329, 54, 199, 22, "Winter 1820", 0, 0, 18, 1, false));
    p.push_back(Button(2, "mark", 8, 136, 40, 53, 8812, false));
    p.push_back(Toolbar(2, "tbr2", 608, 40, 22, 37));
    p.push_back(Button(3, "quer", 0, 0, 22, 37, 8816));
    // At depth 1 this pane is a child of 'base', whereas the offer desk keeps its own under the
    // main picture.
    p.push_back(Pane(1, "TInfoBarText", "tevw", Id("curs"), 245, 6, 365, 22, true, false).Flags(1, 0));
    return t;
}

// ---- 8451, the newspaper page ----

ViewTemplate Newspaper()
{
    ViewTemplate t{kNewspaperTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(View(0, "TView", "base", 0, 0, 2000, 2000));
    p.push_back(Picture(1, kNewspaperViewClass, "main", 0, 0, 640, 480, kNewspaperPicture));
    p.push_back(Toolbar(2, "tool", 0, 0, 47, 49));
    p.push_back(Button(3, "end ", 23, 15, 22, 33, 8454));
    p.push_back(Toolbar(2, "tbr2", 592, 15, 73, 36));
    p.push_back(Button(3, "quer", 0, 0, 22, 33, 8456));
    p.push_back(Text(2, "TStaticText", "date", 500, 54, 116, 16, "Winter, 1994", 0, 0, 0, -1));
    // The identifier and width are named constants instead of literals, so a change to either
    // reaches this pane too.
    p.push_back(Text(2, "TStaticText", kNewsSeasonLine, 20, 54, kNewsSeasonLineWidth, 16, "Winter, 1994", 0, 0, 0, -2));
    // A strip along the bottom edge, from y 475 to 480. It is a sibling of the main picture, not
    // its child.
    p.push_back(Picture(1, "TPicture", "over", 0, 475, 640, 5, 8453));
    return t;
}

} // namespace

// The family is built at the first call and kept, so later calls return the same object and the
// reference stays valid.
const TemplateFamily& TradeRoundTemplates()
{
    static const TemplateFamily family({Newspaper(), OfferDesk(), DealBook()});
    return family;
}

void RegisterTradeRoundClasses()
{
    // The static's initialiser runs once, so repeated calls do not register the classes again.
    static const bool registered = [] {
        RegisterTradeScreenClasses();
        for (const os::RuntimeClass* cls :
             {&TDealTabControl::kRuntimeClass, &TOfferDeskPicture::kRuntimeClass, &TDealBookPicture::kRuntimeClass,
              &TCommodityLine::kRuntimeClass, &TDealLine::kRuntimeClass, &TTradeTotalsLine::kRuntimeClass,
              &TTradeTotalsView::kRuntimeClass, &TNewspaperView::kRuntimeClass, &TLedgerSlate::kRuntimeClass,
              &TSlateTextLine::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}

TView* BuildTradeRoundTemplates(CHostWindow* host, int32_t number)
{
    // Must come before Build, because the panes name their classes by string and those names have
    // to be known by then.
    RegisterTradeRoundClasses();
    return TradeRoundTemplates().Build(host, number);
}
