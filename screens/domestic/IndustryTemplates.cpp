// The industry screen's template, the building windows and the construction and expansion dialogs.
#include "screens/domestic/IndustryTemplates.h"

#include <string>
#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/domestic/DomesticClasses.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes the industry screen, its building windows and two dialogs as flat lists of panes. The
// first number of a pane is its depth: a pane belongs to the nearest earlier one that is a level
// higher, so the order of the pushes decides the tree. Small helpers make the recurring panes, the
// window functions string them together, and two static families keep the finished templates. The
// builders at the end register the view classes first, because the panes name their views by text,
// and then have the family build the number asked for.
constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 16777215;
// A COLORREF keeps red in its low byte, then green, then blue, so this is red 184, green 31, blue
// 23.
constexpr COLORREF kWarningRed = 184 | (31 << 8) | (23 << 16);

// ---- 2011, the industry screen ----

Pane Placard(const char (&id)[5], int32_t left, int32_t top, int32_t height, int32_t picture)
{
    // The id parameter is a reference to five characters, so only a literal of exactly four
    // letters and its terminator compiles. Shorter ids are padded with spaces, as "end " and "oil
    // " are. All placards share the width 39: those at 595 end at 634, inside the 640-pixel
    // screen.
    return Pane(2, "TPlacard", "pict", Id(id), left, top, 39, height, true, false).Event(10).Picture(picture);
}

// Places count from the parent's corner, not the screen's: "tran" at 3, 3 inside the cluster at
// 267, 5 appears at 270, 8. Moving a cluster therefore moves its buttons with it, and the depth-3
// panes must stay directly behind the depth-2 cluster they belong to.
ViewTemplate IndustryScreen()
{
    return ViewTemplate{
        2011,
        {
            Pane(0, "TView", "view", Id("base"), 0, 0, 2000, 2000, true, false),
            Pane(1, kCityProductionViewClass, "pict", Id("main"), 0, 0, 640, 480, true, true)
                .Colors(kBlack, kWhite)
                .Event(10)
                .Picture(6000),
            Placard("labP", 6, 110, 35, 6013),
            Placard("untr", 6, 149, 35, 6001),
            Placard("trai", 6, 189, 35, 6002),
            Placard("prof", 6, 229, 35, 6003),
            Placard("powe", 6, 269, 35, 6007),
            Placard("sick", 6, 349, 35, 6008),
            Placard("dead", 6, 389, 35, 6009),
            Placard("prod", 595, 149, 35, 6011),
            Placard("grai", 595, 110, 35, 6010),
            Placard("meat", 595, 189, 80, 6012),
            Placard("clot", 595, 318, 35, 6005),
            Placard("hard", 595, 395, 35, 6004),
            Placard("furn", 595, 357, 35, 6006),
            Pane(2, "TToolBarCluster", "clus", Id("tool"), 7, 6, 228, 67, true, false)
                .Event(5)
                .Selected(kNoIdentifier),
            Pane(3, "TPictureButton", "pict", Id("end "), 5, 27, 27, 37, false, true).Event(10).Picture(6021),
            Pane(3, "TDropShadowText", "stat", Id("seas"), 44, 4, 94, 17, true, false)
                .Event(13)
                .Text("Winter, 1888", 3, 0, 9, 1),
            Pane(3, "TDropShadowText", "stat", Id("trea"), 141, 4, 75, 17, true, false)
                .Event(13)
                .Text("$55,555", 3, 0, 9, 1),
            Pane(2, "TToolBarCluster", "clus", Id("topB"), 267, 5, 105, 26, true, false)
                .Event(5)
                .Selected(kNoIdentifier),
            Pane(3, "TUpDownPictureButton", "pict", Id("tran"), 3, 3, 14, 18, true, true)
                .Event(10)
                .Picture(9455),
            Pane(3, "TUpDownPictureButton", "pict", Id("city"), 31, 3, 14, 18, true, true)
                .Event(10)
                .Picture(9453),
            Pane(3, "TUpDownPictureButton", "pict", Id("trad"), 59, 3, 14, 18, true, true)
                .Event(10)
                .Picture(9451),
            Pane(3, "TUpDownPictureButton", "pict", Id("dipl"), 88, 3, 14, 18, true, true)
                .Event(10)
                .Picture(9449),
            Pane(2, "TToolBarCluster", "clus", Id("tbr2"), 600, 31, 30, 44, true, false)
                .Event(5)
                .Selected(kNoIdentifier),
            Pane(3, "TPictureButton", "pict", Id("quer"), 0, 2, 27, 37, false, true).Event(10).Picture(6020),
            Pane(2, "TInfoBarText", "stat", Id("curs"), 386, 5, 201, 30, true, false).Flags(1, 0),
        }};
}

// ---- The building windows ----

// The window and its content view; the content view's subviews follow at depth 2.
std::vector<PaneSpec> BuildingWindow(int32_t left, int32_t top, int32_t width, int32_t height,
                                     const char* content, bool contentEnabled, int32_t picture,
                                     int32_t userValue = 0)
{
    // The content view starts at 0, 0 with the window's own size, so places given to the depth-2
    // panes are also places in the window. Callers append to this list; these two panes have to
    // stay in front. The content is enabled for the trade school and the warehouse and disabled
    // for the production windows.
    return {
        Pane(0, "TFloatWindow", "fwnd", Id("WIND"), left, top, width, height, true, true)
            .User(userValue)
            .Window(128, 8000, 1, 1, 1, 1, 0, 1)
            .Dialog(true, false),
        Pane(1, content, "pict", Id("DLOG"), 0, 0, width, height, true, contentEnabled)
            .Event(10)
            .Picture(picture),
    };
}

// The default strip runs from 49 down to 81. Windows whose markers sit at other heights pass their
// own place or size.
Pane Equa(int32_t left = 16, int32_t top = 49, int32_t width = 235, int32_t height = 32)
{
    return Pane(2, "TView", "view", Id("equa"), left, top, width, height, true, false);
}

// Of the two flags the first shows the pane and the second enables it; a marker starts with
// neither and with no text. The template fixes just its id and its 14 by 14 place.
Pane Marker(FourCC id, int32_t left, int32_t top)
{
    return Pane(2, "TStaticText", "stat", id, left, top, 14, 14, false, false)
        .Event(13)
        .Text("", 0, 0, 12, 0);
}

// Place, height, look and first value of the figure in a production cluster. The width is not
// here, because Cluster gives every figure 21 pixels.
struct MoveText {
    // Measured from the cluster's corner, not the window's.
    int32_t fLeft, fTop, fHeight;
    const char* fText;
    int16_t fFont, fFace, fSize, fJustification;
    // The same value as fText but as a number; the two are set separately, so change them together
    // and stay within the 0 to 999 that Cluster allows.
    int32_t fInitial;
};

// A production cluster with its arrows, number and bar.
void Cluster(std::vector<PaneSpec>& panes, FourCC id, bool rail, int32_t left, int32_t top, int32_t arrowTop,
             const MoveText& move, int32_t barTop, int32_t rightLeft = 212)
{
    // The flag picks the class of the cluster here and that of its bar below; both have to come
    // from the same pair. The four depth-3 panes that follow become this cluster's children, so
    // nothing of depth 2 may be pushed between them.
    panes.push_back(
        Pane(2, rail ? "TRailCluster" : "TIndustryCluster", "clus", id, left, top, 239, 36, true, false)
            .Event(5)
            .Selected(kNoIdentifier));
    // The left arrow covers 49 to 62 and the bar starts at 62, so they touch without a gap.
    panes.push_back(Pane(3, "TSidewaysArrow", "pict", Id("left"), 49, arrowTop, 13, 13, true, true)
                        .Event(10)
                        .Picture(9240));
    // The default 212 is where the bar ends: 62 + 150.
    panes.push_back(Pane(3, "TSidewaysArrow", "pict", Id("rght"), rightLeft, arrowTop, 13, 13, true, true)
                        .Event(10)
                        .Picture(9242));
    // Three characters and a top value of 999 go together; a wider range would need more than the
    // 21 pixels as well.
    panes.push_back(
        Pane(3, "TNumberText", "nmbr", Id("move"), move.fLeft, move.fTop, 21, move.fHeight, true, false)
            .Flags(1, 0)
            .Event(6)
            .Text(move.fText, move.fFont, move.fFace, move.fSize, move.fJustification)
            .MaxChars(3)
            .Number(move.fInitial, 0, 999));
    // The bar is 6 pixels high beside arrows of 13, so its top is normally given 4 below theirs to
    // centre it: arrows from 4 to 17, bar from 8 to 14.
    panes.push_back(Pane(3, rail ? "TRailAmtBar" : "TIndustryAmtBar", "view", Id("bar "), 62, barTop, 150, 6,
                         true, true));
}

// Covers 196 to 257 in a window 270 wide, which leaves 6 pixels between it and the flag picture
// ending at 190.
Pane Expa()
{
    return Pane(2, "TUpDownPictureButton", "pict", Id("expa"), 196, 9, 61, 24, true, true)
        .Event(10)
        .Picture(9244);
}
// Starts hidden, unlike the button beside it.
Pane Flag()
{
    return Pane(2, "TPicture", "pict", Id("flag"), 137, 6, 53, 29, false, false).Event(10).Picture(9246);
}
Pane Or(int32_t left, int32_t top)
{
    return Pane(2, "TStaticText", "stat", Id("or  "), left, top, 30, 15, true, false)
        .Event(13)
        .Text("-or-", 0, 0, 12, 0);
}
// The text starts empty. The default width ends the label at 19 + 117 = 136, one pixel short of
// the flag picture at 137; a wider label would run under it.
Pane Label(const char (&id)[5], int32_t left, int32_t top, int32_t width = 117)
{
    return Pane(2, "TStaticText", "stat", Id(id), left, top, width, 16, true, false)
        .Event(13)
        .Text("", 0, 0, 12, 0);
}
Pane Name(int32_t top = 7)
{
    return Label("name", 19, top);
}
Pane CapT(int32_t top = 21)
{
    return Label("capT", 19, top);
}

// A figure in the 12-point face is as tall as the face's line (15 pixels), or its digits are cut.
const MoveText kSmallFigure{63, 14, 11, "123", 3, 0, 9, -2, 123};
// Same place as the small figure but 15 pixels high, as the 12-point face needs.
const MoveText kPlainFigure{63, 14, 15, "1", 0, 0, 12, -2, 1};
// Sits lower because the windows with two clusters put their arrows at 8 instead of 4.
const MoveText kLowFigure{59, 18, 15, "1", 0, 0, 12, -2, 1};
const MoveText kRailFigure{63, 15, 15, "1", 0, 0, 12, -2, 1};
// The windows whose cluster stands at the bottom are tall enough for it (it is 36 pixels high) and the
// frame below it.
constexpr int32_t kShortWindow = 128;

// Each case first makes the window and then appends its panes. The number is the template's number
// and, apart from 9215, also the picture's. A new window needs a case here and an entry in
// BuildingTemplates.
ViewTemplate ProductionWindow(int16_t number)
{
    ViewTemplate t{number, {}};
    // An alias of the template's own list, so what is pushed through it is already in the result.
    auto& p = t.fPanes;
    auto window = [&](int32_t left, int32_t top, int32_t height, int32_t picture) {
        // Replaces the whole list, so a case must call this before its first push; panes pushed
        // earlier would be lost.
        p = BuildingWindow(left, top, 270, height, kIndustryViewClass, false, picture);
    };
    switch (number) {
    case 9200:
        window(98, 166, kShortWindow, 9200);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 64, 71));
        // The cluster ends at 87 + 36 = 123, which leaves 5 of the window's 128 pixels for the
        // frame.
        Cluster(p, Id("fabr"), false, 19, 87, 4, kSmallFigure, 8);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Or(126, 59));
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("cott"), 119, 71));
        p.push_back(Marker(Id("wool"), 196, 71));
        break;
    case 9201:
        window(297, 250, kShortWindow, 9201);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 88, 71));
        Cluster(p, Id("clot"), false, 19, 87, 3, kPlainFigure, 8);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("fabr"), 155, 71));
        break;
    case 9202:
        window(206, 98, kShortWindow, 9202);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 75, 76));
        Cluster(p, Id("stee"), false, 19, 87, 4, kPlainFigure, 8);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("coal"), 126, 76));
        p.push_back(Marker(Id("iron"), 170, 76));
        break;
    case 9203:
        window(280, 153, 160, 9203);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 64, 71));
        // The two clusters start 30 pixels apart though each is 36 high, so their boxes overlap by
        // 6. Their contents do not: this figure ends at 92 + 18 + 11 = 121 and the arrows of the
        // next cluster begin at 122 + 8 = 130.
        Cluster(p, Id("hard"), false, 19, 92, 8, MoveText{59, 18, 11, "1", 3, 0, 9, 1, 1}, 12);
        Cluster(p, Id("arma"), false, 19, 122, 8, MoveText{59, 17, 15, "1", 0, 0, 12, 1, 1}, 12);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Or(188, 59));
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("stee"), 124, 71));
        break;
    case 9204:
        window(75, 164, 160, 9204);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 63, 71));
        // With the taller figure the upper contents end at 92 + 18 + 15 = 125, still above the
        // lower arrows at 130.
        Cluster(p, Id("lumb"), false, 19, 92, 8, kLowFigure, 12);
        Cluster(p, Id("pape"), false, 19, 122, 8, kLowFigure, 12);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Or(190, 54));
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("timb"), 121, 71));
        break;
    case 9205:
        window(245, 271, kShortWindow, 9205);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 85, 71));
        Cluster(p, Id("furn"), false, 19, 87, 4, kPlainFigure, 8);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("lumb"), 150, 71));
        break;
    case 9206:
        window(198, 66, kShortWindow, 9206);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 86, 71));
        Cluster(p, Id("fuel"), false, 19, 87, 4, kPlainFigure, 8);
        p.push_back(Expa());
        p.push_back(Flag());
        p.push_back(Name());
        p.push_back(CapT());
        p.push_back(Marker(Id("oil "), 153, 71));
        break;
    case 9211:
        window(254, 98, 120, 9211);
        p.push_back(Equa(16, 44, 235, 32));
        // The window is only 120 high, so the cluster stands at 81 and ends at 117. This window
        // has no button to expand, no flag picture and no capacity label.
        Cluster(p, Id("powe"), true, 19, 81, 10, MoveText{63, 20, 11, "123", 3, 0, 9, -2, 123}, 14);
        p.push_back(Name());
        p.push_back(Marker(Id("fuel"), 45, 66));
        break;
    case 9212:
        window(136, 101, 160, 9212);
        // The markers stand at two heights here, 85 and 103. The strip reaches 49 + 60 = 109 and
        // so takes in the start of both; the default height would end it at 81, above them.
        p.push_back(Equa(16, 49, 235, 60));
        p.push_back(Marker(Id("labV"), 55, 85));
        Cluster(p, Id("food"), true, 20, 121, 10, MoveText{63, 20, 15, "1", 0, 0, 12, -2, 1}, 14);
        p.push_back(Or(172, 69));
        p.push_back(Name());
        p.push_back(Marker(Id("prod"), 147, 85));
        p.push_back(Marker(Id("grai"), 100, 85));
        p.push_back(Marker(Id("fish"), 196, 103));
        break;
    case 9214:
        window(210, 90, kShortWindow, 9214);
        p.push_back(Equa());
        p.push_back(Marker(Id("labV"), 72, 68));
        Cluster(p, Id("rail"), true, 19, 87, 4, kRailFigure, 8, 211);
        p.push_back(Name());
        p.push_back(Marker(Id("stee"), 124, 68));
        p.push_back(Marker(Id("lumb"), 174, 68));
        break;
    case 9215:
        // The one window whose picture number differs from its own: template 9215 shows picture
        // 9216.
        window(63, 236, kShortWindow, 9216);
        p.push_back(CapT(20));
        p.push_back(Equa(17, 48, 235, 32));
        p.push_back(Marker(Id("food"), 73, 71));
        Cluster(p, Id("popu"), true, 25, 85, 4, kRailFigure, 8);
        p.push_back(Name(6));
        p.push_back(Marker(Id("clot"), 124, 71));
        p.push_back(Marker(Id("furn"), 165, 71));
        // Fills the room that the flag picture and the expand button take in other windows. It
        // begins at 136, where the label to its left ends, and runs to 260 of 270.
        p.push_back(Label("prov", 136, 20, 124));
        break;
    default:
        break;
    }
    // A number without a case comes back as a template that has the number but no panes.
    return t;
}

Pane SchoolText(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height, bool shown)
{
    // The panes of 14 by 14 passed as not shown are built just like those from Marker; the others
    // are visible labels whose text starts empty.
    return Pane(2, "TStaticText", "stat", Id(id), left, top, width, height, shown, false)
        .Event(13)
        .Text("", 0, 0, 12, 0);
}

// Two similar halves stand one above the other, each with a price, a strip, three hidden markers
// and a cluster. The lower half lies 81 or 82 pixels below the upper, so a change to one half
// usually needs the same change in the other.
ViewTemplate TradeSchoolWindow()
{
    ViewTemplate t{9209, BuildingWindow(110, 57, 270, 270, kTradeSchoolViewClass, true, 9209)};
    auto& p = t.fPanes;
    Cluster(p, Id("trai"), true, 20, 152, 4, kRailFigure, 8);
    // Ends at 233 + 36 = 269, one pixel inside the window's 270, so it cannot move further down.
    Cluster(p, Id("prof"), true, 20, 233, 4, kRailFigure, 8);
    // The prices end where the coin beside them begins; the thousand needs the wider pane. The school's
    // name, in the large type, takes the window's width.
    p.push_back(SchoolText("cos1", 147, 118, 44, 17, true));
    p.push_back(SchoolText("cos2", 134, 200, 56, 17, true));
    p.push_back(SchoolText("name", 20, 13, 230, 26, true));
    // The three strips share a row: 8 to 64, 68 to 143 and 149 to 260.
    p.push_back(Pane(2, "TView", "view", Id("equ1"), 8, 57, 56, 32, true, false));
    p.push_back(Pane(2, "TView", "view", Id("equ2"), 68, 57, 75, 32, true, false));
    p.push_back(Pane(2, "TView", "view", Id("equ3"), 149, 57, 111, 32, true, false));
    p.push_back(SchoolText("pap1", 116, 136, 14, 14, false));
    p.push_back(SchoolText("pap2", 127, 218, 14, 14, false));
    p.push_back(SchoolText("untV", 59, 136, 14, 14, false));
    p.push_back(SchoolText("traV", 59, 218, 14, 14, false));
    p.push_back(SchoolText("mon1", 189, 136, 14, 14, false));
    p.push_back(SchoolText("mon2", 189, 218, 14, 14, false));
    p.push_back(Pane(2, "TView", "view", Id("equ4"), 24, 110, 224, 32, true, false));
    p.push_back(Pane(2, "TView", "view", Id("equ5"), 24, 192, 224, 32, true, false));
    return t;
}

Pane StockFigure(const char (&id)[5], int32_t left, int32_t top, bool shown, bool first)
{
    // Four digits are the limit: the value is held to 0 to 9999, and the pane is 36 pixels wide.
    // The flag for the first figure changes only its face and size.
    return Pane(2, "TPictureNumberText", "nmbr", Id(id), left, top, 36, 17, shown, false)
        .Flags(1, 0)
        .Event(6, Rect{3, 3, 3, 3})
        .Text("2000", first ? 3 : 0, 0, first ? 9 : 0, -1)
        .MaxChars(255)
        .Number(2000, 0, 9999);
}

ViewTemplate WarehouseWindow()
{
    // The last argument is the window's user value; the other building windows leave it at 0.
    ViewTemplate t{9213, BuildingWindow(71, 61, 176, 300, kWarehouseViewClass, true, 9213, 101)};
    auto& p = t.fPanes;
    // The figures stand in three even columns, each under its goods (the help spot of a figure lies up
    // and left of it, over the goods): cotton beside the title, then a row every 40 pixels. The rows of
    // food, horses, labour, grain, produce and livestock come last, so that the oil row can stand above
    // them when the view moves them down.
    constexpr int32_t kColumn[3] = {21, 77, 133};
    // Row 0 is at 28 and row 6 at 28 + 240 = 268, where a figure 17 high ends at 285 of the
    // window's 300.
    auto row = [](int32_t r) { return 28 + 40 * r; };
    p.push_back(StockFigure("fabr", kColumn[1], row(1), true, true));
    p.push_back(StockFigure("cott", kColumn[0], row(0), true, false));
    p.push_back(StockFigure("timb", kColumn[0], row(2), true, false));
    p.push_back(StockFigure("lumb", kColumn[1], row(2), true, false));
    p.push_back(StockFigure("coal", kColumn[1], row(3), true, false));
    p.push_back(StockFigure("stee", kColumn[0], row(4), true, false));
    p.push_back(StockFigure("arma", kColumn[2], row(4), true, false));
    p.push_back(StockFigure("clot", kColumn[2], row(1), true, false));
    p.push_back(StockFigure("wool", kColumn[0], row(1), true, false));
    p.push_back(StockFigure("pape", kColumn[0], row(3), true, false));
    p.push_back(StockFigure("furn", kColumn[2], row(2), true, false));
    p.push_back(StockFigure("iron", kColumn[2], row(3), true, false));
    p.push_back(StockFigure("hard", kColumn[1], row(4), true, false));
    p.push_back(StockFigure("hors", kColumn[1], row(6), true, false));
    p.push_back(StockFigure("food", kColumn[0], row(6), true, false));
    // The hidden figures for fuel, oil and power have the same cells in row 5 (top 228) as
    // produce, grain and livestock, which start visible. Showing them without first moving those
    // down would draw one figure over another.
    p.push_back(StockFigure("fuel", kColumn[1], row(5), false, false));
    p.push_back(StockFigure("oil ", kColumn[0], row(5), false, false));
    // The title stands right of the first column, whose top figure (cotton) stands beside it.
    p.push_back(Pane(2, "TStaticText", "stat", Id("name"), 62, 8, 109, 16, true, false)
                    .Event(13)
                    .Text("", 0, 0, 0, 0));
    p.push_back(StockFigure("labo", kColumn[2], row(6), true, false));
    p.push_back(StockFigure("powe", kColumn[2], row(5), false, false));
    p.push_back(StockFigure("live", kColumn[2], row(5), true, false));
    p.push_back(StockFigure("prod", kColumn[1], row(5), true, false));
    p.push_back(StockFigure("grai", kColumn[0], row(5), true, false));
    return t;
}

// ---- The construction and expansion dialogs ----

std::vector<PaneSpec> DialogWindow(int32_t left, int32_t top, int32_t height, const char* content,
                                   int32_t picture)
{
    // The dialog names "okay" and "cncl" as its default and cancel panes, so each caller must push
    // buttons with exactly these ids. The width is 320 for both dialogs; just the height varies.
    return {
        // Return presses OK and Escape Cancel, as in every other dialog of the game.
        Pane(0, "TWindow", "wind", Id("WIND"), left, top, 320, height, true, true)
            .Window(8, 2, 0, 1, 1, 0, 0, 1)
            .Dialog(true, true, Id("okay"), Id("cncl")),
        Pane(1, content, "pict", Id("DLOG"), 0, 0, 320, height, true, false).Event(10).Picture(picture),
    };
}

Pane DialogButton(const char (&id)[5], int32_t left, int32_t top, int32_t height, int32_t picture)
{
    // The height is a parameter because the two pictures are used at different heights, 24 for OK
    // and 23 for Cancel.
    return Pane(2, "TUpDownPictureButton", "pict", Id(id), left, top, 61, height, true, true)
        .Event(34)
        .Picture(picture);
}

Pane DialogText(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height, bool shown,
                int16_t size)
{
    return Pane(2, "TStaticText", "stat", Id(id), left, top, width, height, shown, false)
        .Event(13)
        .Text("", 0, 0, size, 0);
}

// The warning stands where the OK does, on a pale slip the dialog draws under it while it shows, inside the
// window's border (the border's 6 pixels and a 2-pixel margin).
Pane Warning(int32_t left, int32_t top)
{
    // Starts hidden, since it shares its place with the OK button. The line break in the text
    // makes the two lines that fit 84 by 30.
    return Pane(2, "TStaticText", "stat", Id("warn"), left, top, 84, 30, false, false)
        .Colors(kWarningRed, kWhite)
        .Event(13)
        .Text("Insufficient\nMaterials", 0, 0, 0, 1);
}

ViewTemplate ConstructionDialog()
{
    ViewTemplate t{9220, DialogWindow(147, 64, 320, kConstructionViewClass, 9270)};
    auto& p = t.fPanes;
    p.push_back(DialogButton("okay", 246, 289, 24, 9410));
    p.push_back(DialogButton("cncl", 13, 289, 23, 9412));
    // The texts are stacked to clear the buttons: this one ends at 230, "or  " runs from 235 to
    // 250, and "tex2" from 257 to 287, just above the buttons at 289.
    p.push_back(Pane(2, "TStaticText", "stat", Id("tex1"), 20, 194, 281, 36, true, false)
                    .Event(13)
                    .Text("", 0, 0, 0, -2));
    p.push_back(Pane(2, "TStaticText", "stat", Id("tex2"), 19, 257, 282, 30, true, false)
                    .Event(13)
                    .Text("", 0, 0, 0, -2));
    // Right edge 224 + 84 = 308 and bottom 282 + 30 = 312, so the bottom keeps exactly the 8
    // pixels of border and margin in a window 320 high.
    p.push_back(Warning(224, 282));
    p.push_back(DialogText("name", 14, 6, 290, 15, true, 12));
    p.push_back(DialogText("cost", 227, 47, 86, 35, true, 12));
    p.push_back(DialogText("capT", 14, 19, 290, 15, true, 12));
    p.push_back(Pane(2, "TStaticText", "stat", Id("or  "), 205, 235, 30, 15, false, false)
                    .Event(13)
                    .Text("-or-", 0, 0, 12, 0));
    p.push_back(DialogText("buck", 227, 92, 86, 35, false, 12));
    return t;
}

ViewTemplate ExpansionDialog()
{
    // Unlike the building windows, both dialogs use a picture number unrelated to the template's:
    // 9221 shows 9251 here.
    ViewTemplate t{9221, DialogWindow(159, 137, 225, kExpansionViewClass, 9251)};
    auto& p = t.fPanes;
    p.push_back(DialogButton("okay", 243, 194, 24, 9410));
    p.push_back(DialogButton("cncl", 18, 194, 23, 9412));
    p.push_back(DialogText("name", 14, 6, 290, 15, true, 12));
    p.push_back(DialogText("capT", 14, 19, 290, 15, true, 12));
    p.push_back(DialogText("cost", 227, 47, 86, 35, true, 12));
    // Bottom 187 + 30 = 217, again 8 above the window's end at 225. A change of the window's
    // height has to move this too.
    p.push_back(Warning(222, 187));
    // The cost itself below "Cost:", as in the construction dialog.
    p.push_back(DialogText("buck", 227, 92, 86, 35, false, 12));
    return t;
}

} // namespace

const TemplateFamily& IndustryScreenTemplates()
{
    // Made on the first call and shared by all later ones, so the panes are described just once.
    static const TemplateFamily family({IndustryScreen()});
    return family;
}

const TemplateFamily& BuildingTemplates()
{
    // Every number given to ProductionWindow here must have a case in its switch, or the family
    // would hold a template without panes.
    static const TemplateFamily family({
        ProductionWindow(9200),
        ProductionWindow(9201),
        ProductionWindow(9202),
        ProductionWindow(9203),
        ProductionWindow(9204),
        ProductionWindow(9205),
        ProductionWindow(9206),
        TradeSchoolWindow(),
        ProductionWindow(9211),
        ProductionWindow(9212),
        WarehouseWindow(),
        ProductionWindow(9214),
        ProductionWindow(9215),
        ConstructionDialog(),
        ExpansionDialog(),
    });
    return family;
}

TView* BuildCityProductionTemplate(CHostWindow* host, int32_t number)
{
    // Has to come before Build, which needs the classes that the panes name. Either builder may be
    // the first one called, so both do this; after the first time it does nothing.
    RegisterDomesticClasses();
    return IndustryScreenTemplates().Build(host, number);
}

TView* BuildIndustryTemplates(CHostWindow* host, int32_t number)
{
    RegisterDomesticClasses();
    return BuildingTemplates().Build(host, number);
}
