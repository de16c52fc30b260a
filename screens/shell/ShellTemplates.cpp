// The shell's template tables and the notice template.
#include "screens/shell/ShellTemplates.h"

#include "screens/domestic/UStatusPicture.h"

#include "framework/PaneBuilder.h"
#include "screens/shell/DeveloperDialogs.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/MapPreview.h"

namespace {

using templates::Id;
using templates::Pane;

// The shell's rows carry no tracking flags unless they give them.
Pane Row(uint8_t depth, const char* cls, FourCC tag, FourCC id, int32_t left, int32_t top, int32_t width,
         int32_t height, bool shown, bool enabled)
{
    Pane row(depth, cls, tag, id, left, top, width, height, shown, enabled);
    row.NoFlags();
    return row;
}

constexpr COLORREF kWhite = 16777215;

const FourCC kWIND = MakeFourCC("WIND");
const FourCC kDLOG = MakeFourCC("DLOG");
const FourCC kWind = MakeFourCC("wind");
const FourCC kPict = MakeFourCC("pict");
const FourCC kStat = MakeFourCC("stat");
const FourCC kTevw = MakeFourCC("tevw");
const FourCC kEdit = MakeFourCC("edit");
const FourCC kClus = MakeFourCC("clus");

ViewTemplate MainGameWindow(int16_t number, int32_t left, int32_t top, int32_t width, int32_t height,
                            int16_t kind)
{
    return ViewTemplate{number,
                        {
                            Row(0, "TGameWindow", kWind, kWIND, left, top, width, height, true, false)
                                .Window(8, kind, 0, 1, 1, 0, 0, 1)
                                .Colors(0, kWhite),
                        }};
}

ViewTemplate TextEntryDialog()
{
    return ViewTemplate{
        954,
        {
            Row(0, "TWindow", kWind, kWIND, 160, 138, 252, 177, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Row(1, "TPicture", kPict, kDLOG, 0, 0, 252, 177, true, false).Picture(4535).Event(10),
            Row(2, "TRadioTextCluster", kClus, MakeFourCC("1or2"), 39, 110, 175, 20, false, false)
                .Event(5)
                .Selected(kNoIdentifier),
            Row(3, "TRadioText", kStat, MakeFourCC("one1"), 2, 2, 85, 16, true, true)
                .Event(13)
                .Text("", 0, 0, 0, 1, 0),
            Row(3, "TRadioText", kStat, MakeFourCC("two2"), 88, 2, 85, 16, true, true)
                .Event(13)
                .Text("", 0, 0, 0, 1, 0),
            Row(2, "TStaticText", kStat, MakeFourCC("inst"), 37, 22, 182, 55, true, false)
                .Event(13)
                .Text("Pick a planet", 3, 1, 12, 0, 0),
            Row(2, "TEditText", kEdit, MakeFourCC("plan"), 40, 79, 175, 23, true, true)
                .Event(6, Rect{3, 3, 3, 3})
                .Text("Vendor", 3, 0, 0, 1, 0)
                .MaxChars(32)
                .Flags(1, 0),
            Row(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 158, 138, 61, 24, true, true)
                .Picture(9410)
                .Event(34),
            Row(2, "TUpDownPictureButton", kPict, MakeFourCC("canc"), 33, 138, 61, 24, false, false)
                .Picture(9412)
                .Event(34),
        }};
}

ViewTemplate MessageBox()
{
    return ViewTemplate{
        2020,
        {
            Row(0, "TWindow", kWind, kWIND, 100, 80, 390, 282, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Row(1, "TPicture", kPict, kDLOG, 0, 0, 390, 282, true, false).Picture(9421).Event(10),
            Row(2, "TStaticText", kStat, MakeFourCC("titl"), 111, 33, 170, 95, true, false)
                .Event(13)
                .Text("", 3, 1, 14, 1, 0),
            Row(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 310, 248, 61, 24, true, true)
                .Picture(9410)
                .Event(34),
            Row(2, "TUpDownPictureButton", kPict, MakeFourCC("cncl"), 17, 248, 61, 24, false, false)
                .Picture(9412)
                .Event(34),
            Row(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Row(2, "TDeluxeText", kTevw, MakeFourCC("info"), 17, 160, 354, 84, true, false).Flags(1, 0),
        }};
}

ViewTemplate MovieScreen()
{
    return ViewTemplate{
        4600,
        {
            Row(0, "TView", MakeFourCC("view"), MakeFourCC("base"), 0, 0, 2000, 2000, true, false),
            Row(1, "TPicture", kPict, MakeFourCC("main"), 0, 0, 640, 480, true, true)
                .Picture(4599)
                .Event(10)
                .Colors(0, kWhite),
            Row(2, "TMovieView", kPict, MakeFourCC("movi"), 200, 100, 284, 232, true, false)
                .Picture(4599)
                .Event(10),
        }};
}

// The help and briefing window: not modal; the topic and navigation texts start hidden with placeholder
// texts.
ViewTemplate HelpWindow()
{
    const FourCC kFwnd = MakeFourCC("fwnd");
    const FourCC kView = MakeFourCC("view");
    auto link = [](uint8_t depth, FourCC id, int32_t left, int32_t top, int32_t width, const char* text,
                   COLORREF color, int16_t justify) {
        return Row(depth, "TNoHiliteText", kStat, id, left, top, width, 15, false, false)
            .Event(13)
            .Text(text, 3, 4, 9, justify, color);
    };
    return ViewTemplate{
        3000,
        {
            Row(0, "THelpWindow", kFwnd, kWIND, 100, 100, 390, 315, true, true)
                .Window(128, 8000, 1, 1, 1, 1, 0, 1)
                .Dialog(true, false),
            Row(1, "THelpPicture", kPict, kDLOG, 0, 0, 390, 315, true, false).Picture(3000).Event(10),
            Row(2, "TScrollView", kView, MakeFourCC("swin"), 21, 146, 363, 163, true, false),
            link(2, MakeFourCC("nam1"), 15, 187, 244, "About Civilians", 9714716, 0),
            link(2, MakeFourCC("nam2"), 15, 204, 244, "Giving Orders", 9387545, 0),
            link(2, MakeFourCC("nam3"), 15, 221, 244, "Displayed Information", 1182696, 0),
            link(2, MakeFourCC("nam4"), 15, 238, 361, "Tip 1: Using the toolbar to control units", 8468503,
                 -2),
            link(2, MakeFourCC("nam5"), 15, 255, 361, "Tip 2: Having a nice day with long text", 9715228, -2),
            link(2, MakeFourCC("prev"), 265, 187, 110, "Previous Briefing", 8469784, -1),
            link(2, MakeFourCC("next"), 265, 204, 110, "Next Briefing", 8929306, -1),
            link(2, MakeFourCC("more"), 265, 221, 110, "Help Bookcase", 9783329, -1),
            Row(2, "TStaticText", kStat, MakeFourCC("titl"), 105, 14, 181, 62, true, false)
                .Event(13)
                .Text("", 0, 0, 0, 0, 0),
            link(2, MakeFourCC("togl"), 104, 123, 182, "Show Topics", 9714716, -1),
            Row(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Row(2, "TStaticText", kStat, MakeFourCC("subj"), 105, 81, 181, 31, true, false)
                .Event(13)
                .Text("", 0, 0, 0, 0, 0),
        }};
}

// The terrain help window: not modal; two columns of six hidden fact texts, the tile twice and three texts.
ViewTemplate TerrainHelpWindow()
{
    const FourCC kFwnd = MakeFourCC("fwnd");
    const FourCC kView = MakeFourCC("view");
    struct Placeholder {
        const char* fText;
        COLORREF fColor;
        int16_t fJustify;
    };
    static const Placeholder kPlaceholders[6] = {
        {"About Civilians", 9714716, 0},
        {"Giving Orders", 9387545, 0},
        {"Displayed Information", 1182696, 0},
        {"Tip 1: Using the toolbar to control units", 8468503, -2},
        {"Tip 2: Having a nice day with long text", 9715228, -2},
        {"topic 6", 9715228, -2},
    };
    std::vector<PaneSpec> panes{
        Row(0, "TTerrainHelpWindow", kFwnd, kWIND, 100, 100, 390, 300, true, true)
            .Window(128, 8000, 1, 1, 1, 1, 0, 1)
            .Dialog(true, false),
        Row(1, "TTerrainHelpPicture", kPict, kDLOG, 0, 0, 390, 300, true, false).Picture(3005).Event(10),
        Row(2, "TDeluxeText", kTevw, MakeFourCC("info"), 9, 91, 373, 57, true, false).Flags(1, 0),
        Row(2, "TStaticText", kStat, MakeFourCC("titl"), 85, 11, 219, 45, true, false)
            .Event(13)
            .Text("", 0, 0, 0, 0, 0),
    };
    for (int k = 0; k < 12; ++k) {
        const Placeholder& p = kPlaceholders[k % 6];
        panes.push_back(Row(2, "TNoHiliteText", kStat, MakeFourCC("i00a") + FourCC(k), k < 6 ? 14 : 198,
                            178 + 17 * (k % 6), 180, 15, false, false)
                            .Event(13)
                            .Text(p.fText, 3, 4, 9, p.fJustify, p.fColor));
    }
    panes.push_back(Row(2, "TLonelyTileView", kView, MakeFourCC("tile"), 11, 12, 64, 64, true, false));
    panes.push_back(Row(2, "TLonelyTileView", kView, MakeFourCC("til2"), 315, 12, 64, 64, true, false));
    panes.push_back(Row(2, "TStaticText", kStat, MakeFourCC("item"), 85, 57, 219, 20, true, false)
                        .Event(13)
                        .Text("", 0, 0, 0, 0, 0));
    return ViewTemplate{3005, std::move(panes)};
}

// The great-power status screen: the status picture with ten tabs (only the first shown), the toolbar with
// 'end ' and the help button 'quer'.
ViewTemplate StatusScreen()
{
    const FourCC kView = MakeFourCC("view");
    std::vector<PaneSpec> panes{
        Row(0, "TView", kView, MakeFourCC("base"), 0, 0, 2000, 2000, true, false),
        Row(1, "TStatusPicture", kPict, MakeFourCC("main"), 0, 0, 640, 480, true, false)
            .Picture(4300)
            .Event(10),
        Row(2, "TToolBarCluster", kClus, MakeFourCC("tool"), 3, 6, 64, 91, true, false)
            .Event(5)
            .Selected(kNoIdentifier),
        Row(3, "TPictureButton", kPict, MakeFourCC("end "), 5, 32, 31, 51, false, true)
            .Picture(4325)
            .Event(10),
        Row(2, "TInfoBarText", kStat, MakeFourCC("curs"), 386, 5, 201, 30, true, false).Flags(1, 0),
    };
    constexpr int32_t kTabTops[5] = {134, 190, 245, 300, 356};
    for (int32_t n = 0; n < 10; ++n)
        panes.push_back(Row(2, "TNoHilitePicture", kPict, MakeFourCC("tab0") + FourCC(n), n < 5 ? 13 : 567,
                            kTabTops[n % 5], 60, 56, n == 0, true)
                            .Picture(4301 + n)
                            .Event(10));
    panes.push_back(Row(2, "TToolBarCluster", kClus, MakeFourCC("tbr2"), 602, 36, 40, 46, true, false)
                        .Event(5)
                        .Selected(kNoIdentifier));
    panes.push_back(Row(3, "TPictureButton", kPict, MakeFourCC("quer"), 6, 3, 22, 38, false, true)
                        .Picture(4145)
                        .Event(10));
    return ViewTemplate{4300, std::move(panes)};
}

// The event notice: the message box's frame with the notice's own picture where the title would be.
ViewTemplate EventNotice()
{
    return ViewTemplate{
        9480,
        {
            Row(0, "TWindow", kWind, kWIND, 100, 80, 390, 282, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Row(1, "TPicture", kPict, kDLOG, 0, 0, 390, 282, true, false).Picture(9514).Event(10),
            Row(2, "TPicture", kPict, MakeFourCC("rewa"), 17, 12, 266, 140, true, false)
                .Picture(9480)
                .Event(10),
            Row(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Row(2, "TDeluxeText", kTevw, MakeFourCC("info"), 17, 160, 354, 84, true, false).Flags(1, 0),
            Row(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 310, 248, 61, 24, true, true)
                .Picture(9410)
                .Event(34),
        }};
}

} // namespace

const TemplateFamily& ShellTemplates()
{
    static const TemplateFamily family({
        MainGameWindow(2001, 5, 50, 600, 400, 2),
        MainGameWindow(2002, 0, 40, 640, 480, 4),
        TextEntryDialog(),
        MessageBox(),
        MovieScreen(),
        HelpWindow(),
        TerrainHelpWindow(),
        StatusScreen(),
    });
    return family;
}

const TemplateFamily& NoticeTemplates()
{
    static const TemplateFamily family({EventNotice()});
    return family;
}

TView* BuildShellTemplates(CHostWindow* host, int32_t number)
{
    static const bool registered = [] {
        RegisterMapPreviewClasses();
        RegisterHelpWindowClasses();
        RegisterStatusScreenClasses();
        return true;
    }();
    (void)registered;
    if (TView* view = ShellTemplates().Build(host, number)) return view;
    return DeveloperTemplates().Build(host, number);
}

TView* BuildNoticeTemplate(CHostWindow* host, int32_t number)
{
    return NoticeTemplates().Build(host, number);
}
