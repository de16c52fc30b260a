// The Board of Trade's templates (2009, 2010) and the transport ledger's template (2014).
#include "screens/trade/TradeTemplates.h"

#include <array>
#include <string>
#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/trade/TradeScreenClasses.h"

namespace {

using templates::Id;
using templates::Pane;

constexpr COLORREF kBlack = 0;
// All three colour channels are full, so the value reads the same in either byte order.
constexpr COLORREF kWhite = 16777215;

// The pane lists are flat: a pane belongs to the nearest pane before it that is one depth less, so
// a toolbar's buttons have to be pushed straight after it, one deeper. Their positions count from
// the toolbar's corner. The id's type takes a literal of exactly four characters, so a shorter id
// is padded with blanks, as in "oil ", or it does not compile.
Pane Toolbar(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width,
                       int32_t height)
{
    return Pane(depth, "TToolBarCluster", "clus", Id(id), left, top, width, height, true, false)
        .Event(5)
        .NoSelection();
}

// The depth is fixed at 3, so it fits only straight after a pane of depth 2 or among that pane's
// children.
Pane PictureButton(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                   int32_t picture)
{
    return Pane(3, "TPictureButton", "pict", Id(id), left, top, width, height, false, true)
        .Event(10)
        .Picture(picture);
}

Pane ShadowText(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                const char* text, int16_t font, int16_t size, int16_t justify)
{
    return Pane(depth, "TDropShadowText", "stat", Id(id), left, top, width, height, true, false)
        .Event(13)
        .Text(text, font, 0, size, justify);
}

Pane PlainPicture(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t picture, const char* cls = "TPicture")
{
    return Pane(2, cls, "pict", Id(id), left, top, width, height, true, false).Event(10).Picture(picture);
}

// The turn toolbar (left, top, width, height): the end-of-turn button, the season and the treasury.
void AddTurnToolbar(std::vector<PaneSpec>& p, Rect frame, Rect endButton, int32_t endPicture)
{
    // Both rectangles hold a width and a height in right and bottom, not edges: Rect{7, 6, 228,
    // 67} is a bar that ends at x 235 and y 73. Code that takes real rectangles would misread
    // them.
    p.push_back(Toolbar(2, "tool", frame.left, frame.top, frame.right, frame.bottom));
    p.push_back(
        PictureButton("end ", endButton.left, endButton.top, endButton.right, endButton.bottom, endPicture));
    // The two texts stand at the same places in all three templates; only the frame, the button
    // and its picture vary.
    p.push_back(ShadowText(3, "seas", 44, 4, 94, 17, "Winter, 1888", 3, 9, 1));
    p.push_back(ShadowText(3, "trea", 141, 4, 75, 17, "$55,555", 3, 9, 1));
}

// The screen-switch toolbar with its four buttons, at depth.
void AddScreenButtons(std::vector<PaneSpec>& p, uint8_t depth)
{
    // The caller picks the parent: depth 2 hangs the bar on 'main', depth 1 on the root beside it.
    // Since 'main' stands at 0, 0, the same coordinates serve both.
    p.push_back(Toolbar(depth, "topB", 267, 5, 105, 26));
    const struct {
        const char (&fId)[5];
        int32_t fLeft;
        int32_t fPicture;
    } buttons[] = {{"tran", 3, 9455}, {"city", 31, 9453}, {"trad", 59, 9451}, {"dipl", 88, 9449}};
    // The buttons go one level below the bar; the sum is an int, hence the cast back.
    for (const auto& b : buttons)
        p.push_back(Pane(uint8_t(depth + 1), "TUpDownPictureButton", "pict", Id(b.fId), b.fLeft, 3, 14, 18,
                         true, true)
                        .Event(10)
                        .Picture(b.fPicture));
}

Pane InfoBar(uint8_t depth, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Pane(depth, "TInfoBarText", "tevw", Id("curs"), left, top, width, height, true, false).Flags(1, 0);
}

// ---- 2009 and 2010, the Board of Trade ----

// The order in which a row's seven children are made.
enum class ChildOrder { Standard, Clothing, Goods };

// What sets one commodity row apart from the others. Anything the rows share, such as the arrows,
// the slider and the bar, is written out in AddTradeRow instead.
struct TradeRowSpec {
    const char (&fId)[5];
    // A slot counted from the top of the board, not an index into the table. 2009 puts 'rs6 ' and
    // 'ma5 ' in the two lowest slots, 15 and 16, so the other fifteen rows stand without a gap
    // when those two are absent. 2010 moves 'ma5 ' up to slot 9 and each 'rs' row down by one.
    // Within a template each slot from 0 to 16 is used once.
    int32_t fRowWithoutOil; // r in 2009
    int32_t fRowWithOil;    // r in 2010
    ChildOrder fOrder;
    // Left and width add up to 375 in each row (342 + 33, 334 + 41), so the figures share a right
    // edge; change one and the other must follow.
    int32_t fSellLeft, fSellWidth;
    int32_t fCardWidth, fCardHeight, fCardPicture;
    int32_t fOfferWidth, fOfferHeight, fOfferPicture;
};

constexpr int32_t kStandardSell = 334, kStandardSellWidth = 41;

// In the order 2009 makes them; 2010 makes the same rows in its own order.
const TradeRowSpec kTradeRowSpecs[] = {
    {"gd0 ", 0, 0, ChildOrder::Clothing, 342, 33, 17, 20, 2126, 17, 20, 2128},
    {"gd1 ", 1, 1, ChildOrder::Goods, 343, 32, 17, 20, 2112, 17, 20, 2114},
    {"gd2 ", 2, 2, ChildOrder::Goods, 344, 31, 16, 18, 2112, 14, 19, 2114},
    {"gd3 ", 3, 3, ChildOrder::Goods, 343, 32, 16, 18, 2112, 14, 19, 2114},
    {"ma2 ", 6, 6, ChildOrder::Standard, 344, 31, 16, 18, 2112, 14, 19, 2114},
    {"ma3 ", 7, 7, ChildOrder::Standard, 343, 32, 16, 18, 2112, 14, 19, 2114},
    {"ma1 ", 5, 5, ChildOrder::Standard, 343, 32, 16, 18, 2112, 14, 19, 2114},
    {"ma0 ", 4, 4, ChildOrder::Standard, 343, 32, 16, 18, 2112, 14, 19, 2114},
    {"rs5 ", 14, 15, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs6 ", 15, 16, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs4 ", 13, 14, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs3 ", 12, 13, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs2 ", 11, 12, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs1 ", 10, 11, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"rs0 ", 9, 10, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"ma4 ", 8, 8, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
    {"ma5 ", 16, 9, ChildOrder::Standard, kStandardSell, kStandardSellWidth, 16, 18, 2112, 14, 19, 2113},
};

// Finds a row by its id and returns a reference into the table, good for the whole run. An id the
// table lacks gets the first row, 'gd0 ', so an id added to a creation order needs its entry in
// the table too.
const TradeRowSpec& TradeRow(FourCC id)
{
    for (const TradeRowSpec& row : kTradeRowSpecs)
        if (Id(row.fId) == id) return row;
    return kTradeRowSpecs[0];
}

// The creation orders of the two templates.
const std::array<FourCC, 17> kRowsWithoutOil = {Id("gd0 "), Id("gd1 "), Id("gd2 "), Id("gd3 "), Id("ma2 "),
                                                Id("ma3 "), Id("ma1 "), Id("ma0 "), Id("rs5 "), Id("rs6 "),
                                                Id("rs4 "), Id("rs3 "), Id("rs2 "), Id("rs1 "), Id("rs0 "),
                                                Id("ma4 "), Id("ma5 ")};
// Against 2009, 'rs4 ' comes before 'rs5 ', 'ma5 ' before 'ma4 ', and 'rs6 ' is last. This sets
// only the order of making; the place on the board comes from the row's slot.
const std::array<FourCC, 17> kRowsWithOil = {Id("gd0 "), Id("gd1 "), Id("gd2 "), Id("gd3 "), Id("ma2 "),
                                             Id("ma3 "), Id("ma1 "), Id("ma0 "), Id("rs4 "), Id("rs5 "),
                                             Id("rs3 "), Id("rs2 "), Id("rs1 "), Id("rs0 "), Id("ma5 "),
                                             Id("ma4 "), Id("rs6 ")};

// Appends a row's cluster and then its seven children. The children's ids are the same in all the
// rows, so 'Sell' or 'card' tells a pane apart only within its own row.
void AddTradeRow(std::vector<PaneSpec>& p, const TradeRowSpec& row, bool withOil)
{
    const int32_t r = withOil ? row.fRowWithOil : row.fRowWithoutOil;
    // The pitch equals the row height, so rows touch but don't overlap. Slot 16 has its top at 98
    // + 320 = 418 and its bottom at 438, the figure TTradeScreenPicture::Draw keeps as
    // kLastRowBottomWithOil; a new pitch or first top has to be carried over there.
    p.push_back(Pane(2, "TTradeCluster", "clus", Id(row.fId), 51, 98 + 20 * r, 519, 20, true, false)
                    .Colors(kBlack, kWhite)
                    .Event(5)
                    .NoSelection());
    // The text and the number both start at zero and are set separately; the number's range is 0
    // to 999.
    const PaneSpec sell =
        Pane(3, "TMyNumberText", "nmbr", Id("Sell"), row.fSellLeft, 3, row.fSellWidth, 15, false, false)
            .Flags(1, 0)
            .Colors(kWhite, kWhite)
            .Event(6)
            .Text("0", 21, 1, 14, -1)
            .MaxChars(255)
            .Number(0, 0, 999);
    const PaneSpec card = Pane(3, "TTradeOrderPicture", "pict", Id("card"), 82, 0, row.fCardWidth,
                               row.fCardHeight, false, false)
                              .Event(10)
                              .Picture(row.fCardPicture);
    // The widest offer picture is 17 pixels, so it ends at 180, just where
    // TTradeScreenPicture::Draw starts the box of the price.
    const PaneSpec offer = Pane(3, "TTradeOrderPicture", "pict", Id("offr"), 163, 0, row.fOfferWidth,
                                row.fOfferHeight, false, false)
                               .Event(10)
                               .Picture(row.fOfferPicture);
    // The arrow ends at 383 + 16 = 399, where the slider begins. The slider ends at 499, one pixel
    // into the right arrow, which starts at 498.
    const PaneSpec left =
        Pane(3, "TSidewaysArrow", "pict", Id("left"), 383, 5, 16, 10, true, true).Event(10).Picture(2121);
    const PaneSpec slider =
        Pane(3, "TSliderPicture", "pict", Id("gree"), 399, 6, 100, 7, true, false).Event(10).Picture(2120);
    const PaneSpec right =
        Pane(3, "TSidewaysArrow", "pict", Id("rght"), 498, 5, 15, 11, true, true).Event(10).Picture(2123);
    // It has the slider's left and size, one pixel lower, and is the last child in all three
    // orders.
    const PaneSpec bar = Pane(3, "TTraderAmtBar", "view", Id("bar "), 399, 7, 100, 7, true, true);
    // Only the two arrows and the slider change places. A new order needs a case here, or its rows
    // get a cluster with no children.
    switch (row.fOrder) {
    case ChildOrder::Standard:
        p.insert(p.end(), {sell, card, offer, left, slider, right, bar});
        break;
    case ChildOrder::Clothing:
        p.insert(p.end(), {sell, card, offer, left, right, slider, bar});
        break;
    case ChildOrder::Goods:
        p.insert(p.end(), {sell, card, offer, slider, left, right, bar});
        break;
    }
}

void AddTradeRows(std::vector<PaneSpec>& p, bool withOil)
{
    // Both lists must keep the same length, since the choice between them needs one array type.
    for (const FourCC id : withOil ? kRowsWithOil : kRowsWithoutOil) AddTradeRow(p, TradeRow(id), withOil);
}

void AddColumnHeads(std::vector<PaneSpec>& p)
{
    // The column heads start at 73 and are at most 23 high, so they end by 96, two pixels above
    // the first row.
    p.push_back(ShadowText(2, "topT", 54, 37, 533, 20, "Board of Trade", 0, 0, 1));
    p.push_back(ShadowText(2, "comT", 48, 73, 90, 23, "Commodity", 0, 0, 1));
    p.push_back(ShadowText(2, "ordT", 138, 73, 90, 23, "Orders", 0, 0, 1));
    const struct {
        const char (&fId)[5];
        int32_t fLeft, fWidth, fHeight;
        const char* fText;
    } plain[] = {{"priT", 240, 67, 23, "Price"},
                 {"avaT", 310, 72, 21, "Available"},
                 {"qtyT", 386, 181, 21, "Quantity to Offer"}};
    for (const auto& h : plain)
        p.push_back(Pane(2, "TStaticText", "stat", Id(h.fId), h.fLeft, 73, h.fWidth, h.fHeight, true, false)
                        .Event(13)
                        .Text(h.fText, 0, 0, 0, 1));
}

// The shortage warnings, left and right of the rows.
struct WarningSpec {
    const char (&fId)[5];
    int32_t fLeft, fTop, fPicture;
};
// Kept apart from the other seven because 2009 makes the rows, heads and toolbars between the two
// groups, while 2010 makes the groups one after the other.
const WarningSpec kFirstWarnings[] = {
    {"cott", 5, 149, 1318}, {"wool", 5, 191, 1319}, {"food", 593, 189, 1324}};
const WarningSpec kOtherWarnings[] = {
    {"timb", 5, 231, 1320},   {"coal", 5, 272, 1321},   {"iron", 5, 316, 1322},  {"oil ", 5, 356, 1323},
    {"fabr", 593, 230, 1325}, {"lumb", 593, 274, 1326}, {"stee", 593, 312, 1327}};

Pane Warning(const WarningSpec& w)
{
    return PlainPicture(w.fId, w.fLeft, w.fTop, 42, 24, w.fPicture);
}

Pane CapacityArea()
{
    return Pane(2, "TView", "view", Id("mPic"), 596, 106, 35, 26, true, false);
}

constexpr int32_t kCapacityHeight = 17;

// A sibling of 'mPic', not its child, so its position counts from the board: the area ends at y
// 132 and the figure runs from 136 to 153. The text "185" and the number 185 are set separately
// and have to agree.
Pane Capacity()
{
    // Three pixels higher than the screen's first plan: the figure's type is a size larger, to be read.
    return Pane(2, "TDropShadowNumberText", "nmbr", Id("mCap"), 594, 136, 40, kCapacityHeight, true, false)
        .Flags(1, 0)
        .Event(6, Rect{3, 0, 0, 0})
        .Text("185", 21, 1, 12, 1)
        .MaxChars(255)
        .Number(185, 0, 9999);
}

Pane BoardRoot()
{
    return Pane(0, "TView", "view", Id("base"), 0, 0, 2000, 2000, true, false);
}

// The class is named by the constant that goes with TTradeScreenPicture, which must be registered
// before the pane is built. The picture number also steers its Draw: with 2102 the bid note keeps
// below y 438 even if the lowest row is gone.
Pane BoardPicture(int32_t picture)
{
    return Pane(1, kTradeScreenPictureClass, "pict", Id("main"), 0, 0, 640, 480, true, false)
        .Event(10)
        .Colors(kBlack, kWhite)
        .Picture(picture);
}

ViewTemplate BoardOfTrade()
{
    ViewTemplate t{kBoardOfTradeTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(BoardRoot());
    p.push_back(BoardPicture(2101));
    p.push_back(Toolbar(2, "tbr2", 600, 31, 30, 44));
    p.push_back(PictureButton("quer", 0, 2, 27, 37, 6020));
    for (const WarningSpec& w : kFirstWarnings) p.push_back(Warning(w));
    p.push_back(CapacityArea());
    AddTurnToolbar(p, Rect{7, 6, 228, 67}, Rect{5, 27, 27, 37}, 6021);
    p.push_back(Capacity());
    AddTradeRows(p, false);
    AddColumnHeads(p);
    AddScreenButtons(p, 2);
    p.push_back(InfoBar(2, 386, 5, 201, 30));
    for (const WarningSpec& w : kOtherWarnings) p.push_back(Warning(w));
    return t;
}

ViewTemplate BoardOfTradeWithOil()
{
    ViewTemplate t{kBoardOfTradeOilTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(BoardRoot());
    p.push_back(BoardPicture(2102));
    p.push_back(Toolbar(2, "tbr2", 600, 31, 30, 43));
    p.push_back(PictureButton("quer", 0, 2, 27, 37, 6020));
    AddTradeRows(p, true);
    AddColumnHeads(p);
    AddTurnToolbar(p, Rect{7, 6, 228, 67}, Rect{5, 27, 27, 37}, 6021);
    p.push_back(CapacityArea());
    p.push_back(Capacity());
    for (const WarningSpec& w : kFirstWarnings) p.push_back(Warning(w));
    for (const WarningSpec& w : kOtherWarnings) p.push_back(Warning(w));
    // From here the panes hang on the root, not on 'main'. A pane of depth 2 pushed after this
    // would fall under the toolbar or the info bar, so whatever belongs to the board picture has
    // to come before.
    AddScreenButtons(p, 1);
    p.push_back(InfoBar(1, 386, 5, 201, 30));
    return t;
}

// ---- 2014, the transport ledger ----

struct LedgerRowSpec {
    const char (&fId)[5];
    bool fRightColumn;
    // 'stee' at 367 is 30 high and so ends exactly at 397, where 'hard' begins; one more pixel
    // would make them overlap.
    int32_t fTop;
    int32_t fPicture;
};

// In creation order; the rows stand 31 pixels apart from 118, but for 'stee' one pixel lower.
const LedgerRowSpec kLedgerRows[] = {
    {"fish", false, 118, 4001}, {"prod", false, 149, 4002}, {"grai", false, 180, 4003},
    {"timb", false, 211, 4004}, {"lumb", false, 242, 4005}, {"furn", false, 273, 4006},
    {"coal", false, 304, 4007}, {"iron", false, 335, 4008}, {"stee", false, 367, 4009},
    {"hard", false, 397, 4010}, {"cott", true, 118, 4011},  {"fabr", true, 149, 4012},
    {"clot", true, 180, 4013},  {"oil ", true, 211, 4014},  {"fuel", true, 242, 4015},
    {"hors", true, 273, 4016},  {"gold", true, 304, 4017},  {"gems", true, 335, 4018},
};

Pane LedgerLine(const char (&id)[5], int32_t left, int32_t top, int32_t picture)
{
    return Pane(2, "TTransportPicture", "pict", Id(id), left, top, 224, 30, true, false)
        .Event(10)
        .Picture(picture);
}

// The position counts from the ledger line: 85 in a left line at 70 is x 155 on the screen, 81 in
// a right line at 325 is x 406.
Pane LedgerArrow(const char (&id)[5], int32_t left, int32_t picture)
{
    return Pane(3, "TSidewaysArrow", "pict", Id(id), left, 8, 11, 12, true, true).Event(10).Picture(picture);
}

ViewTemplate TransportLedger()
{
    ViewTemplate t{kTransportLedgerTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(BoardRoot());
    p.push_back(Pane(1, "TPicture", "pict", Id("main"), 0, 0, 640, 480, true, false).Event(10).Picture(1021));
    AddScreenButtons(p, 2);
    p.push_back(Toolbar(2, "tbr2", 599, 36, 40, 46));
    p.push_back(
        Pane(3, "TPictureButton", "pict", Id("quer"), 6, 3, 25, 38, false, true).Event(10).Picture(4025));
    AddTurnToolbar(p, Rect{3, 6, 218, 88}, Rect{5, 32, 31, 51}, 4024);
    // The total has no arrows; it stands in the right column level with 'hard', the last line of
    // the left one.
    p.push_back(LedgerLine("tota", 325, 397, 4019));
    for (const LedgerRowSpec& row : kLedgerRows) {
        // Each line is followed at once by its own two arrows, which makes them its children; both
        // columns use the ids 'left' and 'rght' again in every line.
        p.push_back(LedgerLine(row.fId, row.fRightColumn ? 325 : 70, row.fTop, row.fPicture));
        p.push_back(LedgerArrow("left", row.fRightColumn ? 81 : 85, row.fRightColumn ? 4022 : 4020));
        p.push_back(LedgerArrow("rght", row.fRightColumn ? 207 : 211, row.fRightColumn ? 4023 : 4021));
    }
    p.push_back(ShadowText(2, "titL", 163, 81, 136, 20, "Transport", 15478, 18, -2));
    p.push_back(ShadowText(2, "titR", 325, 81, 151, 21, "Ledger", 15478, 18, -1));
    p.push_back(InfoBar(2, 401, 4, 219, 30));
    return t;
}

} // namespace

const TemplateFamily& BoardOfTradeTemplates()
{
    // Both templates are put together on the first call and kept until the program ends, so
    // callers may hold on to the reference.
    static const TemplateFamily family({BoardOfTrade(), BoardOfTradeWithOil()});
    return family;
}

const TemplateFamily& TransportLedgerTemplates()
{
    static const TemplateFamily family({TransportLedger()});
    return family;
}

TView* BuildTradeTemplates(CHostWindow* host, int32_t number)
{
    // Registration comes first because the tables name their classes by text, and a pane can be
    // made only from a class the registry knows. It does its work once, so repeating it on each
    // call costs next to nothing.
    RegisterTradeScreenClasses();
    return BoardOfTradeTemplates().Build(host, number);
}

TView* BuildTransportTemplate(CHostWindow* host, int32_t number)
{
    // The same registration as for the Board of Trade, so either screen may be the first one
    // opened.
    RegisterTradeScreenClasses();
    return TransportLedgerTemplates().Build(host, number);
}
