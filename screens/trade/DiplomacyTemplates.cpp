// The diplomacy, council and battle-report templates.
#include "screens/trade/DiplomacyTemplates.h"

#include <string>
#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/trade/CouncilView.h"
#include "screens/trade/DiplomacyPanels.h"
#include "world/turn/TSimMgr.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes four screens as tables of panes and builds the one whose number is asked for. The
// small helpers at the top fix the class, kind and event number that panes of one sort share, so
// that the tables hold little more than identifiers, places and pictures. Each table lists a
// parent before its children, with the depth as the first number and places counted from the
// parent's corner. The tables name their classes as text, which is why the builder registers the
// classes before it turns to the templates. Both the registration and the set of templates are
// made on first use and kept.
constexpr COLORREF kWhiteColour = 16777215;

// A side panel, always 518 by 122 at left 57 and depth 2, so its own controls start at depth 3.
// The top decides whether the player sees it: 354 agrees with kPanelShownAt, and 800 agrees with
// kPanelHiddenAt, below the 480 lines of the main picture. A panel at 800 is still marked as
// shown; it is out of sight by its place alone.
Pane Panel(const char* cls, const char (&id)[5], int32_t top)
{
    return Pane(2, cls, "view", Id(id), 57, top, 518, 122, true, false);
}

// The identifier is taken as an array of five characters, so a literal must have exactly four
// letters and its terminator or the call does not compile. Shorter names are filled up with a
// space, as in "end ".
Pane Cluster(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
             int32_t height)
{
    // NoSelection is set for each group made here, so a table that needs a group with a choice
    // already made has to add that itself.
    return Pane(depth, cls, "clus", Id(id), left, top, width, height, true, false).Event(5).NoSelection();
}

// The depth is fixed at 4, so a radio button has to follow a cluster of depth 3 in the table. Left
// and top count from that cluster: "ovr4" at 6, 44 in the cluster at 238, 4 of the panel at 57,
// 354 stands at 301, 402 on the screen.
Pane Radio(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height, int32_t picture)
{
    return Pane(4, "TRadioPictureButton", "pict", Id(id), left, top, width, height, true, true)
        .Event(12)
        .Picture(picture);
}

// A click area laid over a part of the tab pictures, which carry the artwork. The three right-hand
// zones join without a gap: 359 + 37 = 396 and 396 + 37 = 433, so moving one means moving its
// neighbours.
Pane Zone(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Unlike the other helpers this one passes false for the shown flag and true for the one after
    // it, since the zone has no picture of its own.
    return Pane(2, "TClickZone", "cntl", Id(id), left, top, width, height, false, true).Event(20);
}

// The class is a parameter because plain, shadowed and battle-report captions differ in nothing
// else but their place, text, size and justification.
Pane Static(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
            int32_t height, bool shown, const std::string& text, int16_t size, int16_t justify)
{
    // The two zeros before the size are fixed here. A caption that needs another value there, such
    // as the season and treasury lines with their 3, is written out as a full Pane instead.
    return Pane(depth, cls, "stat", Id(id), left, top, width, height, shown, false)
        .Event(13)
        .Text(text, 0, 0, size, justify);
}

// Identifiers are not unique in this table: "trad" names a panel, a radio button in that panel and
// a button of the top bar, and "clus" names a group in two panels. A search by identifier
// therefore has to start from the right parent. The order of the rows matters as well, because a
// row moved past another parent of the same depth would belong to that parent.
ViewTemplate DiplomacyScreen()
{
    // The information panel starts on view and the other five start at 800. In the offers panel
    // the clusters "shee" and "wait" cover the same rectangle, 8, 7 by 502, 108, and their texts
    // share one place too, so the two are alternatives and must not be on view together. The
    // overlay buttons are stacked edge to edge: -1 + 45 = 44, 44 + 25 = 69 and 69 + 25 = 94. In
    // the grants row the even buttons use picture 5031 and the odd ones 5033, in pairs two pixels
    // apart.
    return ViewTemplate{
        2008,
        {
            Pane(0, "TView", "view", Id("base"), 0, 0, 2000, 2000, true, false),
            Pane(1, "TDiplomacyMapView", "pict", Id("main"), 0, 0, 640, 480, true, true)
                .Colors(0, kWhiteColour)
                .Event(10)
                .Picture(kDiplomacyBackground),
            Panel("TInfoPanelView", "info", 354),
            Pane(3, "TMapKey", "pict", Id("mkey"), 268, 3, 241, 117, true, false).Event(10).Picture(5011),
            Cluster(3, "TCluster", "clus", 238, 4, 36, 117),
            Radio("ovr2", 6, 94, 25, 25, 5106),
            Radio("ovr0", 6, -1, 25, 45, 5100),
            Radio("ovr4", 6, 44, 25, 25, 5102),
            Radio("ovr1", 6, 69, 25, 25, 5104),
            Panel("TGrantsView", "gran", 800),
            // The legend of the grant signs stands right of the caption "Grants to other nations", and the
            // grant buttons leave room under them for their amounts.
            Pane(3, "TPicture", "pict", kNoIdentifier, 330, 3, 135, 15, true, false).Event(10).Picture(5030),
            Cluster(3, "TCluster", "docs", 6, 39, 510, 60),
            Radio("doc7", 462, 8, 42, 55, 5033),
            Radio("doc6", 418, 8, 42, 55, 5031),
            Radio("doc5", 326, 8, 42, 55, 5033),
            Radio("doc4", 282, 8, 42, 55, 5031),
            Radio("doc3", 189, 8, 42, 55, 5033),
            Radio("doc2", 145, 8, 42, 55, 5031),
            Radio("doc1", 52, 8, 42, 55, 5033),
            Radio("doc0", 8, 8, 42, 55, 5031),
            Panel("TTreatiesView", "trty", 800),
            Cluster(3, "TCluster", "scro", 14, 14, 484, 99),
            Radio("scr6", 341, 2, 75, 36, 5022),
            Radio("scr5", 222, 2, 75, 36, 5020),
            Radio("scr3", 26, 5, 75, 36, 5016),
            Radio("scr4", 26, 57, 75, 36, 5018),
            Radio("scr2", 171, 57, 75, 36, 5024),
            Radio("scr1", 280, 57, 75, 36, 5026),
            Radio("scr0", 385, 57, 75, 36, 5028),
            Panel("TTradePanelView", "trad", 800),
            Cluster(3, "TCluster", "clus", 6, 8, 506, 110),
            Radio("traa", 5, 18, 43, 50, 5035),
            Radio("trab", 56, 29, 43, 60, 5037),
            Radio("trac", 107, 18, 43, 50, 5039),
            Radio("trad", 158, 29, 43, 60, 5041),
            Radio("trae", 209, 18, 43, 50, 5043),
            Radio("traf", 260, 29, 43, 60, 5045),
            // The two embargoes stand far enough apart for their captions to fit side by side.
            Radio("trag", 321, 33, 43, 44, 5047),
            Radio("link", 421, 33, 52, 44, 5049),
            Panel("TOffersPanelView", "offr", 800),
            Cluster(3, "TCluster", "shee", 8, 7, 502, 108),
            Pane(4, "TDeluxeText", "tevw", Id("prop"), 113, 12, 291, 92, true, false).Flags(1, 0),
            Pane(4, "TUpDownPictureButton", "pict", Id("reje"), 12, 26, 75, 70, true, true)
                .Event(10)
                .Picture(8408),
            Pane(4, "TUpDownPictureButton", "pict", Id("acce"), 423, 26, 75, 70, true, true)
                .Event(10)
                .Picture(8406),
            Cluster(3, "TCluster", "wait", 8, 7, 502, 108),
            Pane(4, "TDeluxeText", "tevw", Id("text"), 113, 12, 291, 92, true, false).Flags(1, 0),
            Cluster(2, "TToolBarCluster", "too2", 608, 39, 23, 39),
            Pane(3, "TPictureButton", "pict", Id("quer"), 0, 0, 23, 39, false, true).Event(10).Picture(5052),
            Pane(2, "TPicture", "pict", Id("ltab"), 17, 355, 40, 120, true, false).Event(10).Picture(5001),
            Pane(2, "TPicture", "pict", Id("rtab"), 578, 355, 40, 120, false, false).Event(10).Picture(5003),
            Zone("inft", 16, 372, 39, 42),
            Zone("cout", 15, 416, 39, 42),
            Zone("trtt", 589, 359, 28, 37),
            Zone("grat", 589, 396, 28, 37),
            Zone("trat", 589, 433, 28, 37),
            Panel("TCouncilPanelView", "coun", 800),
            Cluster(2, "TToolBarCluster", "too3", 3, 32, 37, 62),
            Pane(3, "TPictureButton", "pict", Id("end "), 5, 6, 30, 52, false, true).Event(10).Picture(5051),
            Cluster(2, "TToolBarCluster", "topB", 267, 5, 105, 26),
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
            Pane(2, "TInfoBarText", "stat", Id("curs"), 396, 5, 201, 30, true, false).Flags(1, 0),
            Cluster(2, "TToolBarCluster", "tool", 3, 6, 218, 29),
            Pane(3, "TDropShadowText", "stat", Id("seas"), 44, 4, 94, 17, true, false)
                .Event(13)
                .Text("Winter, 1888", 3, 0, 9, 1),
            Pane(3, "TDropShadowText", "stat", Id("trea"), 141, 4, 75, 17, true, false)
                .Event(13)
                .Text("$55,555", 3, 0, 9, 1),
        },
    };
}

// Takes a shown flag because the screen opens with the two "can" captions visible while the row
// titles and figures wait hidden.
Pane CouncilText(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height, bool shown,
                 const std::string& text, int16_t justify)
{
    return Static(2, "TStaticText", id, left, top, width, height, shown, text, 0, justify);
}

// The figures are numbered down the left column and then down the right one, so n and n + 4 share
// a row: "num1" at 192, 400 and "num5" at 408, 400 stand either side of "ttl1". The rows of the
// table list the right column from "num7" up to "num4", so take the place from the coordinates and
// not from the order.
ViewTemplate CouncilScreen()
{
    // The totals mirror each other around the middle. "coa0" ends at 64 + 56 = 120 and "sco0"
    // begins at 125; "sco1" ends at 451 + 54 = 505 and "coa1" begins at 511. Their justification
    // differs too, 0 on the left and -1 on the right.
    return ViewTemplate{
        2016,
        {
            Pane(0, "TView", "view", Id("base"), 0, 0, 2000, 2000, true, false),
            Pane(1, "TCouncilView", "pict", Id("main"), 0, 0, 640, 480, true, true)
                .Colors(0, kWhiteColour)
                .Event(10)
                .Picture(kCouncilBackground),
            Cluster(2, "TToolBarCluster", "tool", 3, 6, 38, 88),
            Pane(3, "TPictureButton", "pict", Id("end "), 5, 32, 31, 51, false, true).Event(10).Picture(4140),
            Cluster(2, "TToolBarCluster", "tbr2", 608, 39, 23, 39),
            Pane(3, "TPictureButton", "pict", Id("quer"), 0, 0, 23, 39, false, true).Event(10).Picture(4141),
            CouncilText("ttl0", 239, 372, 162, 16, false, "Static Text", 0),
            CouncilText("ttl1", 239, 400, 162, 16, false, "Static Text", 0),
            CouncilText("ttl2", 239, 425, 162, 16, false, "Static Text", 0),
            CouncilText("ttl3", 239, 450, 162, 16, false, "Other Great Power", 0),
            CouncilText("can0", 22, 366, 139, 18, true, "Static Text", 1),
            CouncilText("can1", 470, 366, 139, 18, true, "Static Text", 1),
            CouncilText("num0", 192, 372, 38, 16, false, "0", 0),
            CouncilText("num1", 192, 400, 38, 16, false, "0", 0),
            CouncilText("num2", 192, 425, 38, 16, false, "0", 0),
            CouncilText("num3", 192, 450, 38, 16, false, "0", 0),
            // The totals keep a few pixels clear of the coats of arms beside them.
            Static(2, "TDropShadowText", "sco0", 125, 402, 54, 39, false, "888", 24, 0),
            CouncilText("num7", 408, 450, 38, 16, false, "0", 0),
            CouncilText("num6", 408, 425, 38, 16, false, "0", 0),
            CouncilText("num5", 408, 400, 38, 16, false, "0", 0),
            CouncilText("num4", 408, 372, 38, 16, false, "0", 0),
            Pane(2, "TNoHilitePicture", "pict", Id("coa0"), 64, 385, 56, 84, true, false)
                .Event(10)
                .Picture(4357),
            Pane(2, "TNoHilitePicture", "pict", Id("coa1"), 511, 385, 56, 84, true, false)
                .Event(10)
                .Picture(4357),
            Static(2, "TDropShadowText", "titl", 48, 6, 338, 30, true, "", 0, 0),
            Pane(2, "TInfoBarText", "stat", Id("curs"), 396, 5, 201, 30, true, false).Flags(1, 0),
            Static(2, "TDropShadowText", "sco1", 451, 402, 54, 39, false, "888", 24, -1),
        },
    };
}

// These captions start empty and shown, so until a text is set they leave the background picture
// bare.
Pane ReportText(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                int16_t justify)
{
    return Static(2, "TMyStaticText", id, left, top, width, height, true, "", 0, justify);
}

// The two sides have matching panes, with identifiers that differ in the first letter: "fflg",
// "fadm" and "fshp" on the left, "eflg", "eadm" and "eshp" on the right. Keep the pairs level when
// moving one of them.
ViewTemplate BattleReportScreen()
{
    // The "info" button is as wide as the two arrows above it with their gap: "prev" starts at
    // 294, "next" ends at 325 + 22 = 347, and 294 + 53 = 347.
    return ViewTemplate{
        int16_t(kScreenBattleReport),
        {
            Pane(0, "TView", "view", Id("base"), 0, 0, 640, 480, true, false),
            Pane(1, "TBattleReportView", "pict", Id("main"), 0, 0, 640, 480, true, true)
                .Event(10)
                .Picture(4100),
            Pane(2, "TInfoBarText", "stat", Id("curs"), 434, 6, 201, 22, true, false).Flags(1, 0),
            Pane(2, "TUpDownPictureButton", "pict", Id("prev"), 294, 381, 22, 22, true, true)
                .Event(10)
                .Picture(4101),
            Pane(2, "TUpDownPictureButton", "pict", Id("next"), 325, 381, 22, 22, true, true)
                .Event(10)
                .Picture(4103),
            Pane(2, "TPictureButton", "pict", Id("okay"), 8, 38, 31, 51, false, true).Event(10).Picture(4106),
            Pane(2, "TUpDownPictureButton", "pict", Id("info"), 294, 412, 53, 57, true, true)
                .Event(10)
                .Picture(4108),
            ReportText("resu", 24, 360, 286, 20, -2),
            Pane(2, "TPicture", "pict", Id("fflg"), 28, 382, 26, 20, true, false).Event(10).Picture(4400),
            ReportText("fadm", 63, 382, 224, 22, 0),
            Pane(2, "TPicture", "pict", Id("eflg"), 358, 382, 26, 20, true, false).Event(10).Picture(4400),
            ReportText("eadm", 391, 382, 239, 23, 0),
            ReportText("loca", 331, 360, 288, 20, -1),
            ReportText("fshp", 29, 407, 257, 65, 0),
            ReportText("eshp", 357, 407, 272, 65, 0),
            Cluster(2, "TToolBarCluster", "tbr2", 602, 37, 40, 46),
            Pane(3, "TPictureButton", "pict", Id("quer"), 6, 3, 22, 37, false, true).Event(10).Picture(4107),
        },
    };
}

// The one template here whose root is a window with dialog settings and not a plain view. It fits
// inside the 640 by 480 screen, ending at 27 + 480 = 507 and 35 + 431 = 466.
ViewTemplate BattleDetailWindow()
{
    // The book covers the whole window, so places on it are also places in the window. The two
    // unit lists lie on facing pages with two pixels between them: "page" ends at 14 + 227 = 241
    // and "pagf" starts at 243. The "okay" button carries event 34 where the other pictures carry
    // 10.
    return ViewTemplate{
        int16_t(kScreenBattleDetail),
        {
            Pane(0, "TWindow", "wind", Id("WIND"), 27, 35, 480, 431, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TBattleDetailBook", "pict", Id("DLOG"), 0, 0, 480, 431, true, false)
                .Event(10)
                .Picture(4071),
            Pane(2, "TPageCorner", "pict", Id("lcor"), 12, 387, 37, 35, false, true).Event(10).Picture(4068),
            Pane(2, "TPageCorner", "pict", Id("rcor"), 431, 387, 40, 35, false, true).Event(10).Picture(4069),
            Pane(2, "TPictureButton", "pict", Id("okay"), 27, 9, 33, 32, false, true).Event(34).Picture(4070),
            Pane(2, "TPicture", "pict", Id("flgR"), 408, 10, 64, 86, true, false).Event(10).Picture(4424),
            Pane(2, "TPicture", "pict", Id("flgL"), 174, 10, 64, 86, true, false).Event(10).Picture(4423),
            Static(2, "TDropShadowText", "natL", 26, 40, 158, 38, true, "", 0, 0),
            Static(2, "TDropShadowText", "natR", 257, 40, 157, 36, true, "", 0, 0),
            Pane(2, "TBattleUnitsView", "view", Id("page"), 14, 94, 227, 320, true, false),
            Pane(2, "TBattleUnitsView", "view", Id("pagf"), 243, 94, 231, 319, true, false),
        },
    };
}

} // namespace

const TemplateFamily& DiplomacyTemplates()
{
    // A local static, so the first call builds the four tables, whichever screen is wanted, and
    // later calls return the same object. The reference stays good for the rest of the program.
    static const TemplateFamily family(
        {DiplomacyScreen(), CouncilScreen(), BattleReportScreen(), BattleDetailWindow()});
    return family;
}

void RegisterDiplomacyClasses()
{
    // The initializer of a local static runs once, so repeated calls cost a check and register
    // nothing twice. The value itself has no use beyond triggering that.
    static const bool registered = [] {
        // A new view class named in the tables above has to be added to this list, unless one of
        // the two calls below registers it.
        for (const os::RuntimeClass* cls :
             {&TDiplomacyMapView::kRuntimeClass, &TCouncilView::kRuntimeClass,
              &TPanelView::kRuntimeClass, &TInfoPanelView::kRuntimeClass,
              &TTreatiesView::kRuntimeClass, &TGrantsView::kRuntimeClass, &TTradePanelView::kRuntimeClass,
              &TCouncilPanelView::kRuntimeClass, &TOffersPanelView::kRuntimeClass, &TMapKey::kRuntimeClass})
            os::detail::RegisterClass(cls);
        // The battle screens keep their own lists of classes, but their templates belong to the
        // same family, so they must be registered by the time any of the four is built.
        RegisterBattleReportClasses();
        RegisterBattleDetailClasses();
        return true;
    }();
    (void)registered;
}

TView* BuildDiplomacyTemplates(CHostWindow* host, int32_t number)
{
    // Stands before the build because the panes refer to their classes by name. It runs for an
    // unknown number as well, which does no harm since it acts once.
    RegisterDiplomacyClasses();
    return DiplomacyTemplates().Build(host, number);
}
