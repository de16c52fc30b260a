// The armory, shipyard and university windows: a floating window, the window's order view and one cell a
// row, each cell a radio button that picks the row and a cluster with the minus and plus buttons and the
// row's number.
#include "screens/domestic/UnitWindowTemplates.h"

#include <string>
#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/domestic/DomesticClasses.h"

namespace {

using templates::Id;
using templates::Pane;

// Builds three order windows as flat pane tables and turns them into live views on request. A
// table is a list in which each pane carries its depth, so a pane belongs to the nearest one above
// it that is a level shallower, and the order of the entries is part of the layout. The small
// helpers in front make the recurring panes, a cell function strings them together for one row,
// and a window function adds the headings and figures. Each family is built once and kept, and the
// builders at the end register the view classes before they use it.
constexpr COLORREF kBlack = 0;
// A COLORREF holds red in the lowest byte, then green, then blue, so this is red 192, green 201,
// blue 106.
constexpr COLORREF kCounterGreen = 192 | (201 << 8) | (106 << 16);

// Packs three letters and the row's digit into one identifier, first letter highest: "clu" and 4
// give 'clu4'. The prefix needs at least three characters, and k must stay in 0-9, because 10
// would give the character after '9'.
FourCC CellId(const char* prefix, int k)
{
    return (FourCC(uint8_t(prefix[0])) << 24) | (FourCC(uint8_t(prefix[1])) << 16) |
           (FourCC(uint8_t(prefix[2])) << 8) | FourCC(uint8_t('0' + k));
}

std::vector<PaneSpec> OrderWindow(int32_t left, int32_t top, const char* content, int32_t picture)
{
    // Depth 0 is the window and depth 1 the order view that fills it; callers append their panes
    // from depth 2 on. Both carry the same 370 x 410 size, so a change to one has to be made to
    // the other.
    return {
        Pane(0, "TFloatWindow", "fwnd", Id("WIND"), left, top, 370, 410, true, true)
            .Window(128, 8000, 1, 1, 1, 1, 0, 1)
            .Dialog(true, false),
        Pane(1, content, "pict", Id("DLOG"), 0, 0, 370, 410, true, false).Event(10).Picture(picture),
    };
}

// A number text of the windows: no subview tracking, an inset of 3 and at most 255 characters.
Pane Number(uint8_t depth, FourCC id, int32_t left, int32_t top, int32_t width, int32_t height,
            const char* text, int16_t font, int16_t size, int16_t justification, int32_t value,
            int32_t maximum)
{
    // The starting text and the starting value arrive separately and callers keep them equal, as
    // with "999" and 999 for 'sta0'. The lower limit is 0 for every number.
    return Pane(depth, "TNumberText", "nmbr", id, left, top, width, height, true, false)
        .Flags(1, 0)
        .Event(6, Rect{3, 3, 3, 3})
        .Text(text, font, 0, size, justification)
        .MaxChars(255)
        .Number(value, 0, maximum);
}

Pane Static(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
            const char* text, int16_t font, int16_t face, int16_t size, int16_t justification)
{
    // The parameter type char[5] admits only a four-letter literal with its terminator, so an
    // identifier of the wrong length does not compile.
    return Pane(depth, "TStaticText", "stat", Id(id), left, top, width, height, true, false)
        .Event(13)
        .Text(text, font, face, size, justification);
}

Pane Cluster(uint8_t depth, FourCC id, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Pane(depth, "TCluster", "clus", id, left, top, width, height, true, false).Event(5).NoSelection();
}

Pane StepButton(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t picture)
{
    // The identifiers 'minu' and 'plus' repeat in each row, as 'numb' does, so they can only be
    // told apart by searching from the row's own cluster.
    return Pane(depth, "TUpDownPictureButton", "pict", Id(id), left, top, 20, 20, true, true)
        .Event(10)
        .Picture(picture);
}

// ---- 9208, the armory ----

void ArmoryCell(std::vector<PaneSpec>& p, int k, int32_t x, int32_t y, int32_t buttonTop)
{
    // The cluster comes first and its children follow at depths 4 and 5; an entry of depth 3 put
    // between them would take over the rest. The number sits inside the 'num' picture, not
    // directly in the cluster.
    p.push_back(Cluster(3, CellId("clu", k), x, y, 64, 76));
    p.push_back(
        Pane(4, "TPicture", "pict", CellId("num", k), 24, 56, 18, 20, true, false).Event(10).Picture(7501));
    PaneSpec number = Number(5, Id("numb"), -1, 0, 19, 17, "0", 3, 9, 1, 0, 255);
    // Only row 4 gets colours in the table; the other rows keep the defaults of the spec.
    if (k == 4) number.fColors = PaneColors{kBlack, kCounterGreen};
    p.push_back(number);
    p.push_back(StepButton(4, "minu", 3, 56, 7503));
    p.push_back(StepButton(4, "plus", 42, 56, 7505));
    // Back at depth 3, the radio button is the cluster's neighbour, not its child. It is 60 wide
    // in a cell of 64 and 56 high, so it ends where the step buttons begin.
    p.push_back(Pane(3, "TRadioPictureButton", "pict", CellId("civ", k), x + 3, buttonTop, 60, 56, true, true)
                    .Event(12)
                    .Picture(7522));
}

ViewTemplate ArmoryWindow()
{
    ViewTemplate t{9208, OrderWindow(60, 62, kArmoryViewClass, 7500)};
    auto& p = t.fPanes;
    p.push_back(Static(2, "unit", 28, 60, 150, 19, "", 3, 1, 9, 1));
    // The cells must follow this cluster directly to become its children, and their positions
    // count from its corner: a cell at 91, 8 lies at 291, 58 in the order view.
    p.push_back(Cluster(2, Id("sele"), 200, 50, 165, 346));
    // Rows 0, 1, 2 and 7 run down the left column and 3, 4, 5 and 6 down the right, 84 pixels
    // apart. The button's top is a value of its own because it does not always equal the
    // cluster's.
    struct Cell {
        int k;
        int32_t x, y, buttonTop;
    };
    // The cells in their creation order; kind 3's button lies a pixel below its cluster.
    for (const Cell& c :
         {Cell{4, 91, 92, 92}, Cell{6, 91, 260, 260}, Cell{3, 91, 8, 9}, Cell{5, 91, 176, 176},
          Cell{2, 12, 176, 176}, Cell{7, 12, 260, 260}, Cell{1, 12, 92, 92}, Cell{0, 12, 8, 8}})
        ArmoryCell(p, c.k, c.x, c.y, c.buttonTop);
    // The plaque is the parent of all the depth 3 figures after it, up to 'desc', so moving it
    // moves them together.
    p.push_back(
        Pane(2, "TPicture", "pict", Id("plaq"), 14, 80, 179, 183, true, false).Event(10).Picture(7584));
    // Costs and available amounts share their three column positions, with the second row 51
    // pixels below the first. The money figures 'cos3' and 'ava3' keep the same distance, 96 to
    // 147.
    p.push_back(Number(3, Id("cos0"), -3, 113, 43, 18, "0", 3, 12, -1, 0, 2000));
    p.push_back(Number(3, Id("cos1"), 48, 113, 43, 18, "0", 3, 12, -1, 0, 255));
    p.push_back(Number(3, Id("cos2"), 92, 113, 43, 18, "0", 3, 12, -1, 0, 255));
    p.push_back(Number(3, Id("ava0"), -3, 164, 43, 18, "0", 3, 12, -1, 0, 255));
    p.push_back(Number(3, Id("ava1"), 48, 164, 43, 18, "0", 3, 12, -1, 0, 255));
    p.push_back(Number(3, Id("ava2"), 92, 164, 43, 18, "0", 3, 12, -1, 0, 255));
    p.push_back(Static(3, "cost", 3, 84, 73, 16, "", 0, 0, 0, 0));
    p.push_back(Static(3, "avai", 3, 133, 73, 16, "", 0, 0, 0, 0));
    PaneSpec sta0 = Number(3, Id("sta0"), 75, 5, 36, 18, "999", 3, 12, -1, 999, 999);
    p.push_back(sta0);
    p.push_back(Static(3, "cos3", 127, 96, 51, 16, "$10,000", 3, 0, 9, 0));
    p.push_back(Static(3, "ava3", 126, 147, 51, 16, "$10,000", 3, 0, 9, 0));
    // This figure is a static text among numbers because it shows a word.
    p.push_back(Static(3, "sta3", 75, 62, 36, 18, "Yes", 3, 0, 12, -1));
    p.push_back(Number(3, Id("sta1"), 75, 24, 36, 18, "0", 3, 12, -1, 0, 999));
    p.push_back(Number(3, Id("sta2"), 75, 43, 36, 18, "0", 3, 12, -1, 0, 999));
    p.push_back(Static(3, "lab0", 3, 5, 71, 18, "Static Text", 0, 0, 0, 0));
    p.push_back(Static(3, "lab1", 3, 24, 71, 18, "Static Text", 0, 0, 0, 0));
    p.push_back(Static(3, "lab2", 3, 43, 71, 18, "Static Text", 0, 0, 0, 0));
    p.push_back(Static(3, "lab3", 3, 62, 71, 18, "Static Text", 0, 0, 0, 0));
    p.push_back(Static(2, "desc", 17, 273, 170, 106, "", 0, 0, 0, 0));
    p.push_back(Static(2, "titl", 102, 9, 158, 33, "Armory", 0, 0, 24, 1));
    return t;
}

// ---- 9207, the shipyard ----

ViewTemplate ShipyardWindow()
{
    ViewTemplate t{9207, OrderWindow(125, 62, kShipyardViewClass, 9800)};
    auto& p = t.fPanes;
    p.push_back(Cluster(2, Id("sele"), 0, 230, 370, 180));
    struct Cell {
        int32_t x, y, clusterX, clusterWidth;
    };
    // Four columns 89 apart and two rows 78 apart, which is the size of a button, so the buttons
    // touch without overlapping. The clusters have their own left edges and widths.
    constexpr Cell kCells[8] = {{8, 12, 12, 83}, {97, 12, 101, 80}, {186, 12, 189, 80}, {275, 12, 276, 80},
                                {8, 90, 12, 80}, {97, 90, 101, 80}, {186, 90, 189, 80}, {275, 90, 276, 80}};
    for (int k = 0; k < 8; ++k) {
        const Cell& c = kCells[k];
        // Picture numbers go up by two a row, from 9808 for row 0 to 9822 for row 7.
        p.push_back(Pane(3, "TOverlayRadioButton", "pict", CellId("but", k), c.x, c.y, 89, 78, true, true)
                        .Event(12)
                        .Picture(9808 + 2 * k));
        // The cluster starts 58 pixels down a button 78 high, so it covers the lowest 20 pixels
        // and reaches 2 below.
        p.push_back(Cluster(3, CellId("clu", k), c.clusterX, c.y + 58, c.clusterWidth, 22));
        // Here the number is a direct child of the cluster, without the 'num' picture of the other
        // two windows, so a search by way of 'num0' finds nothing in this one.
        p.push_back(Number(4, Id("numb"), 30, 1, 20, 18, "0", 3, 9, 1, 0, 255));
        p.push_back(StepButton(4, "minu", 0, 0, 9802));
        p.push_back(StepButton(4, "plus", 60, 0, 9804));
    }
    p.push_back(Static(2, "snam", 105, 55, 165, 19, "", 3, 1, 9, 1));
    p.push_back(Static(2, "fix0", 25, 132, 44, 14, "Cost:", 3, 1, 12, -2));
    p.push_back(Static(2, "fix1", 23, 183, 80, 17, "Available:", 3, 1, 12, -2));
    p.push_back(Static(2, "desc", 207, 125, 135, 104, "", 3, 0, 10, -2));
    p.push_back(Static(2, "titl", 84, 11, 200, 30, "Shipyard", 3, 1, 24, 1));
    p.push_back(
        Pane(2, "TPicture", "pict", Id("spic"), 231, 74, 86, 45, true, false).Event(10).Picture(9835));
    return t;
}

// ---- 9210, the university ----

void UniversityCluster(std::vector<PaneSpec>& p, int k, int32_t x, int32_t y)
{
    // Everything in a cell is placed from one corner: the button is 60 high and the cluster begins
    // at y + 60, directly under it.
    p.push_back(Cluster(3, CellId("clu", k), x + 2, y + 60, 61, 25));
    p.push_back(
        Pane(4, "TPicture", "pict", CellId("num", k), 21, 0, 18, 20, true, false).Event(10).Picture(9906));
    PaneSpec number = Number(5, Id("numb"), -1, 0, 19, 17, "0", 3, 9, 1, 0, 255);
    number.fColors = PaneColors{kBlack, kCounterGreen};
    p.push_back(number);
    p.push_back(StepButton(4, "minu", 0, 0, 9901));
    p.push_back(StepButton(4, "plus", 40, 0, 9903));
}

void UniversityButton(std::vector<PaneSpec>& p, int k, int32_t x, int32_t y)
{
    // The row number also selects the picture, so row 8 takes 9936 although rows 6 and 7 have no
    // cell.
    p.push_back(Pane(3, "TRadioPictureButton", "pict", CellId("civ", k), x, y, 64, 60, true, true)
                    .Event(12)
                    .Picture(9920 + 2 * k));
}

ViewTemplate UniversityWindow()
{
    ViewTemplate t{9210, OrderWindow(51, 61, kUniversityViewClass, 9900)};
    auto& p = t.fPanes;
    p.push_back(Number(2, Id("apap"), 96, 229, 23, 21, "0", 3, 9, 0, 0, 255));
    p.push_back(Number(2, Id("cpap"), 96, 186, 23, 21, "0", 3, 9, 0, 0, 255));
    p.push_back(Static(2, "fix1", 16, 206, 73, 14, "Available:", 3, 0, 9, -2));
    p.push_back(Static(2, "fix0", 16, 162, 73, 14, "Cost:", 3, 0, 9, -2));
    // The levels' headings are one line, and as wide as "Level 1" (the first row of yields stands close below).
    p.push_back(Static(2, "fix2", 61, 254, 40, 26, "Level\n1", 3, 0, 9, -2));
    p.push_back(Static(2, "cash", 123, 182, 62, 13, "$1,000", 3, 0, 9, -1));
    p.push_back(Static(2, "desc", 15, 82, 110, 77, "", 3, 0, 9, -2));
    p.push_back(Static(2, "trea", 120, 224, 64, 14, "$1,000", 3, 0, 9, -1));
    p.push_back(Static(2, "titl", 105, 12, 161, 30, "University", 3, 0, 24, 1));
    p.push_back(Static(2, "unit", 28, 60, 153, 16, "", 3, 1, 9, 1));
    p.push_back(Cluster(2, Id("sele"), 204, 49, 162, 355));
    // The cells in their creation order: for some the cluster comes first, for others the button.
    UniversityCluster(p, 0, 9, 7);
    UniversityButton(p, 0, 9, 7);
    UniversityButton(p, 1, 88, 7);
    UniversityCluster(p, 1, 88, 7);
    UniversityButton(p, 2, 9, 91);
    UniversityCluster(p, 2, 9, 91);
    UniversityButton(p, 3, 88, 91);
    UniversityCluster(p, 3, 88, 91);
    UniversityCluster(p, 4, 9, 175);
    UniversityButton(p, 4, 9, 175);
    // Row 8 stands in the fourth line of the right column, 84 pixels below row 5. Code that walks
    // the rows has to expect no 'civ6', 'clu6', 'civ7' or 'clu7'.
    UniversityButton(p, 8, 88, 259);
    UniversityCluster(p, 8, 88, 259);
    UniversityCluster(p, 5, 88, 175);
    UniversityButton(p, 5, 88, 175);
    p.push_back(Number(2, Id("cexp"), 37, 186, 23, 21, "1", 3, 9, 0, 1, 255));
    p.push_back(Number(2, Id("aexp"), 37, 229, 23, 21, "1", 3, 9, 0, 1, 255));
    p.push_back(Static(2, "fix3", 99, 254, 40, 26, "Level\n1", 3, 0, 9, -2));
    p.push_back(Static(2, "fix4", 139, 254, 40, 26, "Level\n1", 3, 0, 9, -2));
    return t;
}

} // namespace

const TemplateFamily& ArmoryTemplates()
{
    // The table is made at the first call and lives until the program ends, so the reference stays
    // valid for callers.
    static const TemplateFamily family({ArmoryWindow()});
    return family;
}

const TemplateFamily& ShipyardTemplates()
{
    static const TemplateFamily family({ShipyardWindow()});
    return family;
}

const TemplateFamily& UniversityTemplates()
{
    static const TemplateFamily family({UniversityWindow()});
    return family;
}

TView* BuildArmoryTemplate(CHostWindow* host, int32_t number)
{
    // The panes name their classes as text, so the classes have to be registered before Build
    // looks for them.
    RegisterDomesticClasses();
    return ArmoryTemplates().Build(host, number);
}

TView* BuildShipyardTemplate(CHostWindow* host, int32_t number)
{
    RegisterDomesticClasses();
    return ShipyardTemplates().Build(host, number);
}

TView* BuildUniversityTemplate(CHostWindow* host, int32_t number)
{
    RegisterDomesticClasses();
    return UniversityTemplates().Build(host, number);
}
