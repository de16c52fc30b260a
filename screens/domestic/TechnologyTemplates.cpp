// The technology store's template and the technology history window.
#include "screens/domestic/TechnologyTemplates.h"

#include <string>

#include "framework/PaneBuilder.h"
#include "screens/domestic/UTechStore.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes the technology store screen and the technology history window as lists of panes, and
// hands them out as one shared family. Small helpers fix the traits that toolbar clusters, top
// buttons and column titles have in common, so the tables state just what differs. The builder
// registers the technology classes first and then asks the family to build the wanted number.
constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 16777215;

// A cluster stands at level 2 and starts with no button selected. Buttons meant for it follow it
// in the list at level 3, with places counted from the cluster's own corner.
Pane Cluster(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Pane(2, "TToolBarCluster", "clus", id, left, top, width, height, true, false)
        .Event(5)
        .Selected(kNoIdentifier);
}

// Top and size are fixed to suit the 105 by 26 cluster "topB": the last button starts at 88 and
// ends at 102, and its foot is at 3 + 18 = 21. A new button or a wider one has to keep within
// that.
Pane TopButton(const char (&id)[5], int32_t left, int32_t picture)
{
    return Pane(3, "TUpDownPictureButton", "pict", id, left, 3, 14, 18, true, true)
        .Event(10)
        .Picture(picture);
}

// Titles end at 40 + 16 = 56, just above the page that starts at 64. The text here is a
// placeholder.
Pane ColumnTitle(const char (&id)[5], int32_t left)
{
    return Pane(2, "TDropShadowText", "stat", id, left, 40, 128, 16, true, false)
        .Event(13)
        .Text("Static Text", 0, 0, 0, 0);
}

// ---- 2300, the technology store ----

ViewTemplate StoreScreen()
{
    // Order matters in this list, because a pane's parent is told by its level and by what
    // precedes it. The page spans 38 to 600 across, where "tbr2" begins, and ends at 442, above
    // the corner pictures at 445.
    return ViewTemplate{
        2300,
        {
            Pane(0, "TView", "view", "base", 0, 0, 2000, 2000, true, false),
            Pane(1, "TBook", "pict", "main", 0, 0, 640, 480, true, false)
                .Colors(kBlack, kWhite)
                .Event(10)
                .Picture(2300),
            Cluster("tool", 7, 6, 225, 84),
            Pane(3, "TPictureButton", "pict", "end ", 1, 32, 30, 50, false, true).Event(10).Picture(2301),
            Pane(3, "TDropShadowText", "stat", "seas", 44, 4, 94, 17, true, false)
                .Event(13)
                .Text("Winter, 1888", 3, 0, 9, 1),
            Pane(3, "TDropShadowText", "stat", "trea", 141, 4, 75, 17, true, false)
                .Event(13)
                .Text("$55,555", 3, 0, 9, 1),
            Cluster("topB", 267, 5, 105, 26),
            TopButton("tran", 3, 9455),
            TopButton("city", 31, 9453),
            TopButton("trad", 59, 9451),
            TopButton("dipl", 88, 9449),
            Cluster("tbr2", 600, 31, 30, 48),
            Pane(3, "TPictureButton", "pict", "quer", 8, 9, 22, 38, false, true).Event(10).Picture(2302),
            Pane(2, "TTechStorePage", "view", "page", 38, 64, 562, 378, true, false),
            Pane(2, "TNoHilitePicture", "pict", "lcor", 17, 445, 32, 30, true, true).Event(10).Picture(2361),
            Pane(2, "TNoHilitePicture", "pict", "rcor", 590, 445, 32, 30, true, true).Event(10).Picture(2362),
            ColumnTitle("ttl1", 67),
            ColumnTitle("ttl2", 240),
            ColumnTitle("ttl3", 392),
            Pane(2, "TInfoBarText", "stat", "curs", 386, 5, 201, 30, true, false).Flags(1, 0),
        }};
}

// ---- 2370, the technology history window ----

ViewTemplate HistoryWindow()
{
    // The content view and its picture both fill the whole 360 by 295 window, so a change of size
    // has to be made in all three panes.
    return ViewTemplate{
        2370,
        {
            Pane(0, "TWindow", "wind", "WIND", 151, 128, 360, 295, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TTechHistoryView", "view", "DLOG", 0, 0, 360, 295, true, false),
            Pane(2, "TPicture", "pict", "top ", 0, 0, 360, 295, true, false).Event(10).Picture(2370),
            Pane(3, "TDropShadowText", "stat", "titl", 81, 19, 264, 32, true, false)
                .Event(13)
                .Text("Static Text", 0, 0, 0, 0),
            Pane(3, "TPicture", "pict", "pict", 10, 10, 60, 60, true, false).Event(10).Picture(2373),
            Pane(3, "TScrollView", "view", "scvw", 9, 76, 342, 175, true, false),
            Pane(3, "TUpDownPictureButton", "pict", "okay", 281, 260, 61, 24, true, true)
                .Event(34)
                .Picture(9410),
        }};
}

} // namespace

const TemplateFamily& TechnologyTemplates()
{
    // Built on the first call and kept for the rest of the run, so callers may hold the reference.
    static const TemplateFamily family({StoreScreen(), HistoryWindow()});
    return family;
}

TView* BuildTechnologyTemplates(CHostWindow* host, int32_t number)
{
    // The panes name their classes by string, so the registration comes before the build.
    RegisterTechnologyClasses();
    return TechnologyTemplates().Build(host, number);
}
