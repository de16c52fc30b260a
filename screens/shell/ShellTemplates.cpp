// The shell's template tables and the notice template.
#include "screens/shell/ShellTemplates.h"

#include "screens/domestic/UStatusPicture.h"

#include "framework/PaneBuilder.h"
#include "screens/shell/DeveloperDialogs.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ShellScreens.h"

namespace {

using templates::Id;
using templates::Pane;

// The shell's rows carry no tracking flags unless they give them.
Pane Row(uint8_t depth, const char* cls, FourCC tag, FourCC id, int32_t left, int32_t top, int32_t width,
         int32_t height, bool shown, bool enabled)
{
    Pane row(depth, cls, tag, id, left, top, width, height, shown, enabled);
    // Cleared before the row is handed back, so a Flags call that a table chains on afterwards
    // still counts.
    row.NoFlags();
    return row;
}

constexpr COLORREF kWhite = 16777215;

// Case matters in these codes: 'wind' fills a row's tag column, while 'WIND' is the id of the
// window itself and 'DLOG' that of the picture filling it.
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
    // The template is the bare window with no panes in it. ShellTemplates makes two of it: 2001 at
    // 600 x 400 with kind 2, and 2002 at 640 x 480 with kind 4.
    return ViewTemplate{number,
                        {
                            Row(0, "TGameWindow", kWind, kWIND, left, top, width, height, true, false)
                                .Window(8, kind, 0, 1, 1, 0, 0, 1)
                                .Colors(0, kWhite),
                        }};
}

ViewTemplate TextEntryDialog()
{
    // Opens in its plainest form: a prompt, an entry field and OK. '1or2' and 'canc' are hidden
    // and disabled until they are switched on; the two radio texts are marked shown, yet appear
    // only together with the cluster that holds them.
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
    // One box serves as notice and as question: 'cncl' is present but hidden and disabled, so OK
    // is the only button until it is switched on. Both carry event 34, kEvtUpDown in
    // ShellScreens.h, which dismisses a dialog.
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
    // 'movi' covers 200, 100 to 484, 332 inside the picture. The full-size picture is the enabled
    // pane and the movie is not, so clicks are left to the picture.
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
    // Makes a text row of one height and type that starts hidden and disabled, so a link needs
    // both states changed before the player can use it.
    auto link = [](uint8_t depth, FourCC id, int32_t left, int32_t top, int32_t width, const char* text,
                   COLORREF color, int16_t justify) {
        return Row(depth, "TNoHiliteText", kStat, id, left, top, width, 15, false, false)
            .Event(13)
            .Text(text, 3, 4, 9, justify, color);
    };
    // The scrolling text and the links claim the same ground: 'swin' covers 21, 146 to 384, 309,
    // and the links start at 156 inside it. They have to take turns, so the links begin hidden
    // while 'swin' is visible. Topic rows are 17 apart and 15 high, the fifth ending at 224 + 15 =
    // 239.
    return ViewTemplate{
        3000,
        {
            Row(0, "THelpWindow", kFwnd, kWIND, 100, 100, 390, 315, true, true)
                .Window(128, 8000, 1, 1, 1, 1, 0, 1)
                .Dialog(true, false),
            Row(1, "THelpPicture", kPict, kDLOG, 0, 0, 390, 315, true, false).Picture(3000).Event(10),
            Row(2, "TScrollView", kView, MakeFourCC("swin"), 21, 146, 363, 163, true, false),
            // The topics and the way to the other briefings stand in the well below (13, 146, 371 x 163),
            // from its top and a margin in from its sides.
            link(2, MakeFourCC("nam1"), 25, 156, 234, "About Civilians", 9714716, 0),
            link(2, MakeFourCC("nam2"), 25, 173, 234, "Giving Orders", 9387545, 0),
            link(2, MakeFourCC("nam3"), 25, 190, 234, "Displayed Information", 1182696, 0),
            link(2, MakeFourCC("nam4"), 25, 207, 351, "Tip 1: Using the toolbar to control units", 8468503,
                 -2),
            link(2, MakeFourCC("nam5"), 25, 224, 351, "Tip 2: Having a nice day with long text", 9715228, -2),
            link(2, MakeFourCC("prev"), 265, 156, 110, "Previous Briefing", 8469784, -1),
            link(2, MakeFourCC("next"), 265, 173, 110, "Next Briefing", 8929306, -1),
            link(2, MakeFourCC("more"), 265, 190, 110, "Help Bookcase", 9783329, -1),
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
    // Six fillers for twelve rows: the loop below uses the set once for each column.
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
    // k runs down the left column and then the right: k = 7 gives left 198, top 178 + 17 * 1 = 195
    // and the second filler. With the last letter in the code's lowest byte, adding k gives the
    // ids 'i00a' to 'i00l'. A column ends at 178 + 85 + 15 = 278, inside the window's 300.
    for (int k = 0; k < 12; ++k) {
        const Placeholder& p = kPlaceholders[k % 6];
        panes.push_back(Row(2, "TNoHiliteText", kStat, MakeFourCC("i00a") + FourCC(k), k < 6 ? 14 : 198,
                            178 + 17 * (k % 6), 180, 15, false, false)
                            .Event(13)
                            .Text(p.fText, 3, 4, 9, p.fJustify, p.fColor));
    }
    // The tiles flank the title, which spans 85 to 304: the first ends at 11 + 64 = 75 and the
    // second starts at 315.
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
    // The same five tops serve both columns. At a tab height of 56 the neighbours meet or overlap
    // by one pixel, as 190 + 56 = 246 against 245.
    constexpr int32_t kTabTops[5] = {134, 190, 245, 300, 356};
    // The first five tabs go on the left and the rest on the right: n = 7 makes 'tab7' at left
    // 567, top 245, with picture 4308.
    for (int32_t n = 0; n < 10; ++n)
        panes.push_back(Row(2, "TNoHilitePicture", kPict, MakeFourCC("tab0") + FourCC(n), n < 5 ? 13 : 567,
                            kTabTops[n % 5], 60, 56, n == 0, true)
                            .Picture(4301 + n)
                            .Event(10));
    // The help button has a cluster of its own, pushed directly before it, so 'quer' stands at 602
    // + 6 = 608, 36 + 3 = 39 on the picture.
    panes.push_back(Row(2, "TToolBarCluster", kClus, MakeFourCC("tbr2"), 602, 36, 40, 46, true, false)
                        .Event(5)
                        .Selected(kNoIdentifier));
    panes.push_back(Row(3, "TPictureButton", kPict, MakeFourCC("quer"), 6, 3, 22, 38, false, true)
                        .Picture(4145)
                        .Event(10));
    return ViewTemplate{4300, std::move(panes)};
}

// A modal menu window of the game (the game menu, the query window) at its place.
std::vector<PaneSpec> MenuWindow(int32_t left, int32_t top, const char* cls, int32_t picture)
{
    // Dialog names no button for Return and 'cncl' for Escape, so a menu built on this has to add
    // a button with that id, as both menus do. Their panes follow at depth 2, inside the picture.
    return {
        Row(0, "TWindow", kWind, kWIND, left, top, 250, 375, true, true)
            .Window(8, 2, 0, 1, 1, 0, 0, 1)
            .Dialog(true, true, kNoIdentifier, MakeFourCC("cncl")), // Escape goes back, as Back does
        Row(1, cls, kPict, kDLOG, 0, 0, 250, 375, true, false).Picture(picture).Event(10),
    };
}

// A text of a menu window, empty until the menu's set-up fills it.
Pane MenuText(FourCC id, int32_t left, int32_t top, int32_t width, int32_t height, COLORREF color,
              int16_t justify)
{
    return Row(2, "TDropShadowText", kStat, id, left, top, width, height, true, false)
        .Event(13)
        .Text("", 0, 0, 0, justify, color);
}

// A placeholder text, replaced at set-up.
Pane StaticText(uint8_t depth, const char* cls, FourCC id, int32_t left, int32_t top, int32_t width,
                int32_t height, bool enabled, int16_t justify = 0)
{
    // The colour is fixed at 0 and the wording is a filler. Rows passed as enabled are meant to
    // take clicks, as the load and save slots do; plain captions pass false.
    return Row(depth, cls, kStat, id, left, top, width, height, true, enabled)
        .Event(13)
        .Text("Static Text", 0, 0, 0, justify, 0);
}

Pane MenuButton(const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                int32_t picture, int32_t event = 10)
{
    // Hidden but enabled, so the button takes clicks without covering the picture. The event
    // defaults to 10; passing 34 makes the button dismiss its window.
    return Row(2, cls, kPict, Id(id), left, top, width, height, false, true).Picture(picture).Event(event);
}

// The game menu: picture buttons shown only while pressed over the menu's picture.
ViewTemplate GameMenu()
{
    std::vector<PaneSpec> panes = MenuWindow(102, 51, "TFlagOptionsPicture", 1330);
    // A COLORREF keeps red in its lowest byte, so 255 is full red and 153 a darker red, neither
    // with green or blue.
    constexpr COLORREF kRed = 255;
    constexpr COLORREF kDarkRed = 153;
    panes.push_back(MenuText(Id("txt0"), 98, 22, 129, 15, kRed, 1));
    panes.push_back(MenuText(Id("txt1"), 104, 109, 116, 18, kDarkRed, 1));
    // The texts are not numbered in the order of their rows: 'txt2' at 193 goes with 'load' at
    // 186, while 'txt3' at 154 goes with 'newg' at 149. Filling them as if they ran downward would
    // swap the two labels.
    panes.push_back(MenuText(Id("txt2"), 85, 193, 119, 18, kDarkRed, 0));
    panes.push_back(MenuText(Id("txt3"), 85, 154, 144, 19, kDarkRed, 0));
    panes.push_back(MenuText(Id("txt4"), 85, 231, 138, 17, kDarkRed, 0));
    panes.push_back(MenuText(Id("txt5"), 85, 268, 124, 15, kDarkRed, 0));
    panes.push_back(MenuText(Id("txt6"), 85, 303, 126, 18, kDarkRed, 0));
    // Pictures 1331 to 1337 follow the buttons from top to bottom. This one has its text below it,
    // not beside it: the button ends at 65 + 37 = 102 and 'txt1' starts at 109.
    panes.push_back(MenuButton("TPictureButton", "save", 112, 65, 97, 37, 1331));
    panes.push_back(MenuButton("TPictureButton", "newg", 10, 149, 65, 27, 1332));
    panes.push_back(MenuButton("TPictureButton", "load", 10, 186, 65, 27, 1333));
    panes.push_back(MenuButton("TPictureButton", "pref", 10, 223, 65, 27, 1334));
    panes.push_back(MenuButton("TPictureButton", "cred", 10, 260, 65, 27, 1335));
    panes.push_back(MenuButton("TPictureButton", "quit", 10, 297, 65, 27, 1336));
    panes.push_back(MenuButton("TPictureButton", "cncl", 11, 335, 65, 27, 1337, 34));
    panes.push_back(MenuText(Id("txt7"), 84, 340, 126, 18, kDarkRed, 0));
    return ViewTemplate{4140, std::move(panes)};
}

// The query window: as the game menu, its middle buttons two-picture buttons.
ViewTemplate QueryWindow()
{
    std::vector<PaneSpec> panes = MenuWindow(180, 63, "TQueryFloater", 4122);
    panes.push_back(MenuButton("TPictureButton", "advi", 113, 65, 97, 37, 4123));
    // The two arrays run in parallel, and their index also picks the pictures, so reordering one
    // alone would give a button the wrong place.
    constexpr char kTwoPictureIds[5][5] = {"oref", "news", "deal", "batt", "char"};
    constexpr int32_t kTwoPictureTops[5] = {150, 187, 224, 261, 298};
    // n = 2 makes 'deal' at top 224 with picture 4126 and user value 4132. The last button stands
    // one pixel further right than the others.
    for (int32_t n = 0; n < 5; ++n)
        panes.push_back(Row(2, "T2PictureButton", kPict, MakeFourCC(kTwoPictureIds[n]), n == 4 ? 12 : 11,
                            kTwoPictureTops[n], 65, 27, false, true)
                            .Picture(4124 + n)
                            .Event(10)
                            .User(4130 + n));
    // Picture 4129 lies between the five from 4124 and the five user values from 4130. The event
    // stays at 10 here, where the game menu's 'cncl' has 34.
    panes.push_back(MenuButton("TPictureButton", "cncl", 10, 335, 65, 27, 4129));
    panes.push_back(StaticText(2, "TStaticText", Id("titl"), 101, 22, 126, 16, false));
    // The first five tops go with the two-picture buttons and the sixth with 'cncl' at 335. The
    // seventh is out of order: 'tex6' at 115 belongs under 'advi', which ends at 102.
    constexpr int32_t kTextTops[7] = {156, 192, 230, 266, 304, 340, 115};
    for (int32_t n = 0; n < 7; ++n)
        panes.push_back(StaticText(2, "TStaticText", MakeFourCC("tex0") + FourCC(n), n == 6 ? 89 : 91,
                                   kTextTops[n], 144, 15, false));
    return ViewTemplate{4122, std::move(panes)};
}

// A width of 640 gives a base of 640 x 480, the size of the picture; another width gives a square,
// so the credits' 2000 makes 2000 x 2000.
std::vector<PaneSpec> ShellScreenRoot(int32_t width, const char* cls, int32_t picture, bool enabled)
{
    const FourCC kView = MakeFourCC("view");
    return {
        Row(0, "TView", kView, MakeFourCC("base"), 0, 0, width, width == 640 ? 480 : width, true, false),
        Row(1, cls, kPict, MakeFourCC("main"), 0, 0, 640, 480, true, enabled).Picture(picture).Event(10),
    };
}

// The load and save screen: the slot labels in two columns (in this creation order), the invisible cancel
// and autosave zones, the hidden preview panel with the OK button, the map and the text, and the info bar.
ViewTemplate LoadSaveScreen()
{
    std::vector<PaneSpec> panes = ShellScreenRoot(640, "TLoadSavePicture", 4520, false);
    struct Slot {
        char id[5];
        int32_t left, top;
    };
    // 'slt3' is created before 'slt2', and the right column runs from 'slt7' back to 'slt4'. On
    // the screen the slots still read 0 to 3 down the left and 4 to 7 down the right, so find a
    // slot by its id and not by its index here.
    constexpr Slot kSlots[8] = {{"slt0", 72, 290},  {"slt1", 72, 326},  {"slt3", 73, 394},  {"slt2", 73, 360},
                                {"slt7", 346, 394}, {"slt6", 346, 360}, {"slt5", 345, 326}, {"slt4", 345, 290}};
    for (const Slot& slot : kSlots)
        panes.push_back(StaticText(2, "TNoHiliteText", MakeFourCC(slot.id), slot.left, slot.top, 225, 21, true));
    panes.push_back(Row(2, "TClickZone", MakeFourCC("cntl"), Id("cncl"), 2, 221, 67, 252, false, true).Event(20));
    // 'plat' is the panel: the three depth 3 rows after it belong to it and stay out of sight
    // while it is hidden, though they are marked shown. 'okay' at 233, 205 thus appears at 290 +
    // 233 = 523, 1 + 205 = 206. A depth 2 row among them would split the panel.
    panes.push_back(Row(2, "TPicture", kPict, Id("plat"), 290, 1, 350, 255, false, false).Picture(4521).Event(10));
    panes.push_back(
        Row(3, "TUpDownPictureButton", kPict, Id("okay"), 233, 205, 96, 30, true, true).Picture(4522).Event(10));
    panes.push_back(Row(3, "TMapPreviewView", MakeFourCC("view"), Id("map "), 12, 13, 324, 180, true, false));
    panes.push_back(StaticText(3, "TStaticText", Id("info"), 20, 197, 205, 43, false));
    // Depth 2 closes the panel, so this zone is placed on the screen's picture. It carries event
    // 20, kEvtClickZone, as 'cncl' does.
    panes.push_back(Row(2, "TControl", MakeFourCC("cntl"), Id("otto"), 71, 80, 188, 49, false, true).Event(20));
    panes.push_back(Row(2, "TInfoBarText", kTevw, Id("curs"), 49, 19, 201, 30, true, false).Flags(1, 0));
    return ViewTemplate{1502, std::move(panes)};
}

// The preferences screen: the option boxes, the volume sliders, their labels, the display-mode choice with
// its hidden explanation, and the toolbars with the help and OK buttons.
ViewTemplate PreferencesScreen()
{
    std::vector<PaneSpec> panes = ShellScreenRoot(640, "TGamePreferencesPicture", 4149, false);
    // The captions get no wording here, so the screen has to supply it.
    auto deluxe = [](const char (&id)[5], int32_t left, int32_t top, int32_t width, bool shown) {
        return Row(2, "TDeluxeText", kTevw, Id(id), left, top, width, 47, shown, false).Flags(1, 0);
    };
    panes.push_back(Row(2, "TCzechBox", kPict, Id("optc"), 54, 295, 102, 91, true, true).Picture(4154).Event(10));
    panes.push_back(Row(2, "TCzechBox", kPict, Id("optd"), 194, 295, 102, 91, true, true).Picture(4156).Event(10));
    panes.push_back(
        Row(2, "TMadnessButton", kPict, Id("opte"), 390, 156, 160, 160, true, true).Picture(4158).Event(10));
    panes.push_back(Row(2, "TTwoPicSlider", MakeFourCC("cntl"), Id("soun"), 54, 92, 102, 91, true, true).Event(20));
    panes.push_back(Row(2, "TTwoPicSlider", MakeFourCC("cntl"), Id("musi"), 194, 92, 102, 91, true, true).Event(20));
    // This cluster and its button have the places, sizes and picture of the status screen's, so a
    // change to one calls for the same in the other.
    panes.push_back(Row(2, "TToolBarCluster", kClus, Id("tbr2"), 602, 36, 40, 46, true, false)
                        .Event(5)
                        .Selected(kNoIdentifier));
    panes.push_back(
        Row(3, "TPictureButton", kPict, Id("quer"), 6, 3, 22, 38, false, true).Picture(4145).Event(10));
    // A caption starts 10 below its slider or box: 92 + 91 = 183 against 193, and 295 + 91 = 386
    // against 396. The letters do not run left to right: 'txtb' is under 'musi' and 'txta' under
    // 'soun'.
    panes.push_back(deluxe("txtb", 197, 193, 96, true));
    panes.push_back(deluxe("txta", 57, 193, 96, true));
    panes.push_back(deluxe("txtc", 57, 396, 96, true));
    panes.push_back(deluxe("txtd", 197, 396, 96, true));
    panes.push_back(deluxe("txte", 423, 322, 96, true));
    // The two choices have to follow at once to fall inside this cluster, and they are hidden with
    // it. 'tpca' is a pane apart, so showing the cluster does not bring up its explanation.
    panes.push_back(Row(2, "TRadioTextCluster", kClus, Id("opca"), 370, 429, 195, 20, false, false)
                        .Event(5)
                        .Selected(kNoIdentifier));
    panes.push_back(Row(3, "TRadioText", kStat, Id("yess"), 2, 2, 95, 16, true, true)
                        .Event(13)
                        .Text("", 0, 0, 0, 1, kWhite));
    panes.push_back(Row(3, "TRadioText", kStat, Id("nooo"), 98, 2, 95, 16, true, true)
                        .Event(13)
                        .Text("", 0, 0, 0, 1, kWhite));
    panes.push_back(deluxe("tpca", 370, 380, 195, false));
    panes.push_back(Row(2, "TToolBarCluster", kClus, Id("tool"), 3, 6, 64, 91, true, false)
                        .Event(5)
                        .Selected(kNoIdentifier));
    panes.push_back(
        Row(3, "TPictureButton", kPict, Id("okay"), 5, 32, 31, 51, false, true).Picture(4146).Event(10));
    panes.push_back(Row(2, "TInfoBarText", kTevw, Id("curs"), 386, 5, 201, 30, true, false).Flags(1, 0));
    return ViewTemplate{4150, std::move(panes)};
}

// The credits: two text columns over one picture.
ViewTemplate CreditsScreen()
{
    // The picture is enabled here, while the load and save screen and the preferences leave theirs
    // disabled. The columns span 36 to 293 and 326 to 616.
    std::vector<PaneSpec> panes = ShellScreenRoot(2000, "TCreditsPicture", 4592, true);
    panes.push_back(Row(2, "TDeluxeText", kTevw, Id("cred"), 36, 19, 257, 428, true, false).Flags(1, 0));
    panes.push_back(Row(2, "TDeluxeText", kTevw, Id("cre2"), 326, 19, 290, 428, true, false).Flags(1, 0));
    return ViewTemplate{4175, std::move(panes)};
}

// The event notice: the message box's frame with the notice's own picture where the title would be.
ViewTemplate EventNotice()
{
    // There is no 'cncl' row as in the message box, so OK is the one button. 'rewa' ends at 17 +
    // 266 = 283 and 12 + 140 = 152, clear of 'coat' at 295 and the text at 160.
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
    // Filled on the first call and kept. A new template has to be called in this list to be found,
    // under a number the others do not use. It also takes precedence over a developer template
    // with the same number.
    static const TemplateFamily family({
        MainGameWindow(2001, 5, 50, 600, 400, 2),
        MainGameWindow(2002, 0, 40, 640, 480, 4),
        TextEntryDialog(),
        MessageBox(),
        MovieScreen(),
        HelpWindow(),
        TerrainHelpWindow(),
        StatusScreen(),
        GameMenu(),
        QueryWindow(),
        LoadSaveScreen(),
        PreferencesScreen(),
        CreditsScreen(),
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
    // The rows name their classes as strings, so these have to be registered before the first
    // Build. BuildSetupTemplates guards its own list separately, so when both builders are used
    // the map preview and shell classes are registered twice.
    static const bool registered = [] {
        RegisterMapPreviewClasses();
        RegisterHelpWindowClasses();
        RegisterStatusScreenClasses();
        RegisterShellScreenClasses();
        return true;
    }();
    (void)registered;
    // A null view is taken to mean that the shell has no such template; the request then goes to
    // the developer templates, whose answer is returned even if it is null.
    if (TView* view = ShellTemplates().Build(host, number)) return view;
    return DeveloperTemplates().Build(host, number);
}

TView* BuildNoticeTemplate(CHostWindow* host, int32_t number)
{
    // Nothing is registered here, so the classes the notice names have to be known beforehand.
    return NoticeTemplates().Build(host, number);
}
