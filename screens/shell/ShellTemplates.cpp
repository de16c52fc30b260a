// The shell's template tables and the notice template.
#include "screens/shell/ShellTemplates.h"

#include "screens/domestic/UStatusPicture.h"

#include "screens/shell/DeveloperDialogs.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/MapPreview.h"

namespace {

constexpr COLORREF kWhite = 16777215;

// Writes one pane row: the place and flags first, then the attributes the row gives.
class Pane {
public:
    Pane(uint8_t depth, const char* cls, FourCC tag, FourCC id, int32_t left, int32_t top, int32_t width,
         int32_t height, bool shown, bool enabled)
    {
        fSpec.fDepth = depth;
        fSpec.fClass = cls;
        fSpec.fTag = tag;
        fSpec.fIdentifier = id;
        fSpec.fLeft = left;
        fSpec.fTop = top;
        fSpec.fWidth = width;
        fSpec.fHeight = height;
        fSpec.fShown = shown;
        fSpec.fEnabled = enabled;
    }
    Pane& Picture(int32_t n)
    {
        fSpec.fPicture = n;
        return *this;
    }
    Pane& Event(int32_t n, Rect inset = Rect{})
    {
        fSpec.fValues = PaneValues{n, inset};
        return *this;
    }
    Pane& Text(const std::string& text, int16_t font, int16_t face, int16_t size, COLORREF color,
               int16_t justify)
    {
        fSpec.fText = PaneText{text, font, face, size, color, justify};
        return *this;
    }
    Pane& Tag(FourCC tag)
    {
        fSpec.fClusterTag = tag;
        return *this;
    }
    Pane& MaxChars(int16_t n)
    {
        fSpec.fMaxChars = n;
        return *this;
    }
    Pane& Flags(uint8_t a, uint8_t b)
    {
        fSpec.fFlags = PaneFlags{a, b};
        return *this;
    }
    Pane& Colors(COLORREF text, COLORREF second)
    {
        fSpec.fColors = PaneColors{text, second};
        return *this;
    }
    // The window's kind, first value and style bytes as the tables list them (c d e f g h).
    Pane& Window(int16_t kind, int16_t first, uint8_t c, uint8_t d, uint8_t e, uint8_t f, uint8_t g,
                 uint8_t h)
    {
        fSpec.fWindow = PaneWindowAttributes{first, kind, c, d, e, f, g, h};
        return *this;
    }
    Pane& Dialog(bool enabled, bool modal, FourCC defaultButton = kNoIdentifier,
                 FourCC cancelButton = kNoIdentifier)
    {
        fSpec.fDialog = PaneDialogBehavior{enabled, modal, defaultButton, cancelButton};
        return *this;
    }
    operator PaneSpec() const { return fSpec; }

private:
    PaneSpec fSpec;
};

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
                            Pane(0, "TGameWindow", kWind, kWIND, left, top, width, height, true, false)
                                .Window(kind, 8, 0, 1, 1, 0, 0, 1)
                                .Colors(0, kWhite),
                        }};
}

ViewTemplate TextEntryDialog()
{
    return ViewTemplate{
        954,
        {
            Pane(0, "TWindow", kWind, kWIND, 160, 138, 252, 177, true, true)
                .Window(2, 8, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TPicture", kPict, kDLOG, 0, 0, 252, 177, true, false).Picture(4535).Event(10),
            Pane(2, "TRadioTextCluster", kClus, MakeFourCC("1or2"), 39, 110, 175, 20, false, false)
                .Event(5)
                .Tag(kNoIdentifier),
            Pane(3, "TRadioText", kStat, MakeFourCC("one1"), 2, 2, 85, 16, true, true)
                .Event(13)
                .Text("", 0, 0, 0, 0, 1),
            Pane(3, "TRadioText", kStat, MakeFourCC("two2"), 88, 2, 85, 16, true, true)
                .Event(13)
                .Text("", 0, 0, 0, 0, 1),
            Pane(2, "TStaticText", kStat, MakeFourCC("inst"), 37, 22, 182, 55, true, false)
                .Event(13)
                .Text("Pick a planet", 3, 1, 12, 0, 0),
            Pane(2, "TEditText", kEdit, MakeFourCC("plan"), 40, 79, 175, 23, true, true)
                .Event(6, Rect{3, 3, 3, 3})
                .Text("Vendor", 3, 0, 0, 0, 1)
                .MaxChars(32)
                .Flags(1, 0),
            Pane(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 158, 138, 61, 24, true, true)
                .Picture(9410)
                .Event(34),
            Pane(2, "TUpDownPictureButton", kPict, MakeFourCC("canc"), 33, 138, 61, 24, false, false)
                .Picture(9412)
                .Event(34),
        }};
}

ViewTemplate MessageBox()
{
    return ViewTemplate{
        2020,
        {
            Pane(0, "TWindow", kWind, kWIND, 100, 80, 390, 282, true, true)
                .Window(2, 8, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TPicture", kPict, kDLOG, 0, 0, 390, 282, true, false).Picture(9421).Event(10),
            Pane(2, "TStaticText", kStat, MakeFourCC("titl"), 111, 33, 170, 95, true, false)
                .Event(13)
                .Text("", 3, 1, 14, 0, 1),
            Pane(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 310, 248, 61, 24, true, true)
                .Picture(9410)
                .Event(34),
            Pane(2, "TUpDownPictureButton", kPict, MakeFourCC("cncl"), 17, 248, 61, 24, false, false)
                .Picture(9412)
                .Event(34),
            Pane(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Pane(2, "TDeluxeText", kTevw, MakeFourCC("info"), 17, 160, 354, 84, true, false).Flags(1, 0),
        }};
}

ViewTemplate MovieScreen()
{
    return ViewTemplate{
        4600,
        {
            Pane(0, "TView", MakeFourCC("view"), MakeFourCC("base"), 0, 0, 2000, 2000, true, false),
            Pane(1, "TPicture", kPict, MakeFourCC("main"), 0, 0, 640, 480, true, true)
                .Picture(4599)
                .Event(10)
                .Colors(0, kWhite),
            Pane(2, "TMovieView", kPict, MakeFourCC("movi"), 200, 100, 284, 232, true, false)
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
        return Pane(depth, "TNoHiliteText", kStat, id, left, top, width, 15, false, false)
            .Event(13)
            .Text(text, 3, 4, 9, color, justify);
    };
    return ViewTemplate{
        3000,
        {
            Pane(0, "THelpWindow", kFwnd, kWIND, 100, 100, 390, 315, true, true)
                .Window(8000, 128, 1, 1, 1, 1, 0, 1)
                .Dialog(true, false),
            Pane(1, "THelpPicture", kPict, kDLOG, 0, 0, 390, 315, true, false).Picture(3000).Event(10),
            Pane(2, "TScrollView", kView, MakeFourCC("swin"), 21, 146, 363, 163, true, false),
            link(2, MakeFourCC("nam1"), 15, 187, 244, "About Civilians", 9714716, 0),
            link(2, MakeFourCC("nam2"), 15, 204, 244, "Giving Orders", 9387545, 0),
            link(2, MakeFourCC("nam3"), 15, 221, 244, "Displayed Information", 1182696, 0),
            link(2, MakeFourCC("nam4"), 15, 238, 361, "Tip 1: Using the toolbar to control units", 8468503,
                 -2),
            link(2, MakeFourCC("nam5"), 15, 255, 361, "Tip 2: Having a nice day with long text", 9715228, -2),
            link(2, MakeFourCC("prev"), 265, 187, 110, "Previous Briefing", 8469784, -1),
            link(2, MakeFourCC("next"), 265, 204, 110, "Next Briefing", 8929306, -1),
            link(2, MakeFourCC("more"), 265, 221, 110, "Help Bookcase", 9783329, -1),
            Pane(2, "TStaticText", kStat, MakeFourCC("titl"), 105, 14, 181, 62, true, false)
                .Event(13)
                .Text("", 0, 0, 0, 0, 0),
            link(2, MakeFourCC("togl"), 104, 123, 182, "Show Topics", 9714716, -1),
            Pane(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Pane(2, "TStaticText", kStat, MakeFourCC("subj"), 105, 81, 181, 31, true, false)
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
        Pane(0, "TTerrainHelpWindow", kFwnd, kWIND, 100, 100, 390, 300, true, true)
            .Window(8000, 128, 1, 1, 1, 1, 0, 1)
            .Dialog(true, false),
        Pane(1, "TTerrainHelpPicture", kPict, kDLOG, 0, 0, 390, 300, true, false).Picture(3005).Event(10),
        Pane(2, "TDeluxeText", kTevw, MakeFourCC("info"), 9, 91, 373, 57, true, false).Flags(1, 0),
        Pane(2, "TStaticText", kStat, MakeFourCC("titl"), 85, 11, 219, 45, true, false)
            .Event(13)
            .Text("", 0, 0, 0, 0, 0),
    };
    for (int k = 0; k < 12; ++k) {
        const Placeholder& p = kPlaceholders[k % 6];
        panes.push_back(Pane(2, "TNoHiliteText", kStat, MakeFourCC("i00a") + FourCC(k), k < 6 ? 14 : 198,
                             178 + 17 * (k % 6), 180, 15, false, false)
                            .Event(13)
                            .Text(p.fText, 3, 4, 9, p.fColor, p.fJustify));
    }
    panes.push_back(Pane(2, "TLonelyTileView", kView, MakeFourCC("tile"), 11, 12, 64, 64, true, false));
    panes.push_back(Pane(2, "TLonelyTileView", kView, MakeFourCC("til2"), 315, 12, 64, 64, true, false));
    panes.push_back(Pane(2, "TStaticText", kStat, MakeFourCC("item"), 85, 57, 219, 20, true, false)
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
        Pane(0, "TView", kView, MakeFourCC("base"), 0, 0, 2000, 2000, true, false),
        Pane(1, "TStatusPicture", kPict, MakeFourCC("main"), 0, 0, 640, 480, true, false)
            .Picture(4300)
            .Event(10),
        Pane(2, "TToolBarCluster", kClus, MakeFourCC("tool"), 3, 6, 64, 91, true, false)
            .Event(5)
            .Tag(kNoIdentifier),
        Pane(3, "TPictureButton", kPict, MakeFourCC("end "), 5, 32, 31, 51, false, true)
            .Picture(4325)
            .Event(10),
        Pane(2, "TInfoBarText", kStat, MakeFourCC("curs"), 386, 5, 201, 30, true, false).Flags(1, 0),
    };
    constexpr int32_t kTabTops[5] = {134, 190, 245, 300, 356};
    for (int32_t n = 0; n < 10; ++n)
        panes.push_back(Pane(2, "TNoHilitePicture", kPict, MakeFourCC("tab0") + FourCC(n), n < 5 ? 13 : 567,
                             kTabTops[n % 5], 60, 56, n == 0, true)
                            .Picture(4301 + n)
                            .Event(10));
    panes.push_back(Pane(2, "TToolBarCluster", kClus, MakeFourCC("tbr2"), 602, 36, 40, 46, true, false)
                        .Event(5)
                        .Tag(kNoIdentifier));
    panes.push_back(Pane(3, "TPictureButton", kPict, MakeFourCC("quer"), 6, 3, 22, 38, false, true)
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
            Pane(0, "TWindow", kWind, kWIND, 100, 80, 390, 282, true, true)
                .Window(2, 8, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TPicture", kPict, kDLOG, 0, 0, 390, 282, true, false).Picture(9514).Event(10),
            Pane(2, "TPicture", kPict, MakeFourCC("rewa"), 17, 12, 266, 140, true, false)
                .Picture(9480)
                .Event(10),
            Pane(2, "TPicture", kPict, MakeFourCC("coat"), 295, 12, 84, 125, true, false)
                .Picture(9500)
                .Event(10),
            Pane(2, "TDeluxeText", kTevw, MakeFourCC("info"), 17, 160, 354, 84, true, false).Flags(1, 0),
            Pane(2, "TUpDownPictureButton", kPict, MakeFourCC("okay"), 310, 248, 61, 24, true, true)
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
