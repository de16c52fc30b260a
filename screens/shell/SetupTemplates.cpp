// The set-up screens' template tables.
#include "screens/shell/SetupTemplates.h"

#include "framework/PaneBuilder.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/shell/GameScorePicture.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/HighScoresPicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/ScenarioChooser.h"
#include "screens/shell/ShellScreens.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes the set-up, score, city-site and text-page screens as tables of panes and makes views
// from them on request. Each table is a flat list in which a pane belongs to the nearest pane
// before it with a smaller depth, so the order of the rows is part of the layout. The tables are
// gathered into two families, filled on first use and kept from then on. A request names a
// template number; the set-up builder first registers the view classes, because the panes name
// their classes as strings.
constexpr COLORREF kWhite = 0xFFFFFF;

// A full-screen screen's root and its 640 x 480 picture.
std::vector<PaneSpec> ScreenRoot(const char* cls, int32_t picture, bool enabled = false)
{
    // The base is larger than the 640 x 480 picture, so it still covers a window bigger than the
    // picture. Callers append their panes from depth 2 on, which puts them inside 'main' with
    // places counted from the picture's corner.
    return {
        Pane(0, "TView", "view", "base", 0, 0, 2000, 2000, true, false),
        Pane(1, cls, "pict", "main", 0, 0, 640, 480, true, enabled).Colors(0, kWhite).Event(10).Picture(picture),
    };
}

// An invisible click zone over the screen's picture.
Pane Zone(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Not shown but enabled: the pane draws nothing yet takes clicks. Event 20 is kEvtClickZone in
    // ShellScreens.h; the zones of a screen share it and are told apart by id.
    return Pane(depth, "TControl", "cntl", Id(id), left, top, width, height, false, true).Event(20);
}

// The array reference takes exactly four characters and the closing NUL, so an id literal of
// another length does not compile; short names are padded with a blank, as in 'map ' and 'key '.
Pane ShadowText(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                const char* text, int16_t justify)
{
    return Pane(depth, "TDropShadowText", "stat", Id(id), left, top, width, height, true, false)
        .Event(13)
        .Text(text, 0, 0, 0, justify);
}

// Depth is fixed at 4, so a row made here has to follow a cluster of depth 3, with nothing
// shallower in between, to become one of its choices.
Pane RadioText(const char (&id)[5], int32_t left, int32_t top, int32_t width, const char* text)
{
    return Pane(4, "TRadioText", "stat", Id(id), left, top, width, 16, true, true).Event(13).Text(text, 0, 0, 0, 1);
}

ViewTemplate StartMenu()
{
    std::vector<PaneSpec> panes = ScreenRoot("TGameSetupPicture", 4500);
    panes.push_back(Zone(2, "load", 61, 111, 137, 84));
    panes.push_back(Zone(2, "rand", 14, 209, 138, 171));
    panes.push_back(Zone(2, "mult", 458, 258, 143, 140));
    panes.push_back(Zone(2, "high", 448, 113, 164, 78));
    panes.push_back(Zone(2, "scen", 1, 397, 156, 72));
    panes.push_back(Pane(2, "TInfoBarText", "tevw", "curs", 180, 424, 274, 52, true, false).Flags(1, 0));
    panes.push_back(Zone(2, "quit", 221, 102, 195, 195));
    panes.push_back(Zone(2, "pref", 540, 399, 100, 73));
    // The engraving the picture frames under the seal: a pane that only says what it is.
    panes.push_back(Pane(2, "TView", "view", "engr", 250, 310, 140, 90, true, false));
    return ViewTemplate{1500, std::move(panes)};
}

// The multiplayer set-up: 'name' is not used by the screen.
ViewTemplate MultiplayerSetup()
{
    std::vector<PaneSpec> panes = ScreenRoot("TGameSetupMultiplayerPicture", 4200);
    panes.push_back(Zone(2, "load", 464, 80, 147, 86));
    panes.push_back(Zone(2, "rand", 442, 218, 138, 171));
    panes.push_back(Zone(2, "mult", 12, 79, 130, 186));
    panes.push_back(Zone(2, "scen", 296, 406, 156, 72));
    panes.push_back(Pane(2, "TInfoBarText", "tevw", "curs", 34, 18, 233, 33, true, false).Flags(1, 0));
    panes.push_back(Pane(2, "TDropShadowText", "stat", "name", 245, 381, 165, 19, false, false)
                        .Event(13)
                        .Text("", 0, 0, 0, 0));
    panes.push_back(
        Pane(2, "TRadioTextCluster", "clus", "prot", 163, 88, 256, 175, true, false).Event(5).NoSelection());
    panes.push_back(Zone(2, "join", 29, 282, 160, 152));
    // Zone makes enabled panes, so this one is appended and then switched off through back(),
    // which has to follow the push directly or it would disable another pane.
    Pane spit = Zone(2, "spit", 390, 256, 33, 53);
    panes.push_back(PaneSpec(spit));
    panes.back().fEnabled = false;
    return ViewTemplate{1509, std::move(panes)};
}

ViewTemplate RandomMapSetup()
{
    std::vector<PaneSpec> panes = ScreenRoot("TSetupRandomMapPicture", 4540);
    panes.push_back(Pane(2, "TInfoBarText", "tevw", "hot!", 36, 22, 238, 27, true, false).Flags(1, 0));
    // The rows down to 'rand' sit inside this cluster and count from its corner: 'map ' at 14, 10
    // lands at 288 + 14 = 302, 4 + 10 = 14 on the picture, the place of the scenario chooser's
    // 'pmap', and 'okay' lands at 416, 422, the place of its 'star'. A depth 2 pane put in between
    // would cut the later rows off.
    panes.push_back(Pane(2, "TCluster", "clus", "stuf", 288, 4, 345, 466, true, false).Event(5).NoSelection());
    panes.push_back(Pane(3, "TMapPreviewView", "view", "map ", 14, 10, 324, 180, true, false));
    panes.push_back(ShadowText(3, "tcou", 66, 230, 144, 16, "", 0));
    panes.push_back(Pane(3, "TGWorldPartView", "view", "flag", 25, 225, 32, 24, true, false));
    panes.push_back(Pane(3, "TEditText", "edit", "coun", 23, 249, 306, 22, true, true)
                        .Flags(1, 0)
                        .Event(6, Rect{3, 3, 3, 3})
                        .Text("", 0, 0, 0, 0)
                        .MaxChars(30));
    panes.push_back(
        Pane(3, "TUpDownPictureButton", "pict", "okay", 128, 418, 96, 30, true, true).Event(10).Picture(4512));
    // The choices follow at once so that they fall inside 'diff'. Their tops step by the row
    // height of 16, and the last ends at 66 + 16 = 82, within the cluster's 84.
    panes.push_back(
        Pane(3, "TRadioTextCluster", "clus", "diff", 25, 298, 302, 84, true, false).Event(5).NoSelection());
    panes.push_back(RadioText("dif0", 2, 2, 298, "Introductory"));
    panes.push_back(RadioText("dif1", 2, 18, 298, "Easy"));
    panes.push_back(RadioText("dif2", 2, 34, 298, "Normal"));
    panes.push_back(RadioText("dif3", 2, 50, 298, "Hard"));
    panes.push_back(RadioText("dif4", 2, 66, 298, "Nigh-On Impossible"));
    panes.push_back(ShadowText(3, "dift", 26, 278, 159, 18, "Difficulty Setting", 0));
    panes.push_back(ShadowText(3, "tnam", 26, 392, 63, 16, "Names:", 0));
    panes.push_back(
        Pane(3, "TRadioTextCluster", "clus", "name", 91, 390, 235, 20, true, false).Event(5).NoSelection());
    panes.push_back(RadioText("hist", 2, 2, 115, "Historical"));
    panes.push_back(RadioText("rand", 118, 2, 115, "Random"));
    panes.push_back(Zone(2, "key ", 265, 281, 14, 14));
    panes.push_back(Pane(2, "TStaticText", "stat", "auto", 217, 66, 65, 41, false, false)
                        .Event(13)
                        .Text("All AutoGP's", 0, 0, 0, 0));
    // The two zones join into one angled area: 'canc' ends at 55 + 78 = 133, where 'cncl' begins,
    // and 'cncl' stops at 42 + 104 = 146, just left of 'glob'. Their ids differ, so a handler has
    // to answer to both.
    panes.push_back(Zone(2, "canc", 42, 55, 146, 78));
    panes.push_back(Zone(2, "cncl", 42, 133, 104, 234));
    panes.push_back(Pane(2, "TPicture", "pict", "coat", 173, 333, 70, 94, true, false).Event(10).Picture(4557));
    panes.push_back(
        Pane(2, "TNoHilitePicture", "pict", "glob", 147, 134, 128, 128, true, true).Event(10).Picture(4560));
    return ViewTemplate{1501, std::move(panes)};
}

ViewTemplate ScenarioChooser()
{
    // 4503 repeats kScenarioChooserPicture, so the two have to change together. The map, the start
    // button and both descriptions begin hidden and disabled, so 'star' cannot be clicked until
    // the screen brings it up.
    std::vector<PaneSpec> panes = ScreenRoot("TScenarioChooser", 4503);
    panes.push_back(Pane(2, "TMapPreviewView", "view", "pmap", 302, 14, 324, 180, false, false));
    panes.push_back(
        Pane(2, "TUpDownPictureButton", "pict", "star", 416, 422, 96, 30, false, false).Event(10).Picture(4512));
    panes.push_back(Pane(2, "TDeluxeText", "tevw", "cdes", 309, 230, 310, 185, false, false).Flags(1, 0));
    panes.push_back(Pane(2, "TDeluxeText", "tevw", "sdes", 48, 230, 228, 222, false, false).Flags(1, 0));
    // At the list's default row height of 16 the 110 pixels hold 110 / 16 = 6 whole rows, with 14
    // pixels left over. The list ends at 61 + 110 = 171, just above 'more' at 176.
    panes.push_back(Pane(2, "TTextList", "view", "list", 39, 61, 244, 110, true, true));
    panes.push_back(Pane(2, "TClickZone", "cntl", "exit", 0, 62, 37, 240, true, true).Event(20));
    panes.push_back(Pane(2, "TInfoBarText", "tevw", "curs", 50, 17, 214, 30, true, false).Flags(1, 0));
    panes.push_back(ShadowText(2, "more", 40, 176, 242, 20, "", 1));
    return ViewTemplate{1503, std::move(panes)};
}

// The high scores: the list is drawn on the picture; 'labl' is not used by the screen.
ViewTemplate HighScores()
{
    std::vector<PaneSpec> panes = ScreenRoot("THighScoresPicture", kHighScoresPicture, true);
    panes.push_back(Pane(2, "TStaticText", "stat", "labl", 27, 68, 234, 18, true, false).Event(13).Text("", 0, 0, 0, 0));
    return ViewTemplate{1504, std::move(panes)};
}

// The final score: twelve rows of a label 'scr?' and a number 'num?', the headlines and the done button.
ViewTemplate GameScore()
{
    std::vector<PaneSpec> panes = ScreenRoot("TGameScorePicture", kGameScorePicture, true);
    struct Text {
        char id[5];
        int32_t left, top, width, height;
        int16_t justify;
    };
    // A tall label is centred on its number: 'scrd' spans 309 to 357 with its middle at 333, and
    // 'numd' from 325 with height 16 has its middle at 333 too. Moving one means moving the other.
    static constexpr Text kTexts[] = {
        // The labels run on under the numbers' free left part, so that the longest stays on one line.
        {"scra", 118, 165, 150, 16, 0}, {"scrb", 118, 219, 150, 16, 0}, {"scrc", 118, 273, 150, 16, 0},
        {"scrd", 118, 309, 150, 48, 0}, {"scre", 416, 165, 140, 16, 0}, {"scrf", 416, 219, 140, 16, 0},
        {"scrg", 416, 265, 140, 32, 0}, {"scrh", 416, 329, 140, 32, 0}, {"scri", 118, 383, 150, 16, 0},
        {"scrj", 344, 381, 150, 16, 0}, {"scrk", 344, 406, 150, 16, 0}, {"scrl", 346, 440, 150, 24, 0},
        {"numa", 233, 165, 73, 16, -1}, {"numb", 233, 219, 73, 16, -1}, {"numc", 233, 273, 73, 16, -1},
        {"numd", 234, 325, 73, 16, -1}, {"numi", 233, 383, 73, 16, -1}, {"nume", 531, 165, 73, 16, -1},
        {"numf", 531, 219, 73, 16, -1}, {"numg", 531, 273, 73, 16, -1}, {"numh", 531, 337, 73, 16, -1},
        {"numj", 531, 381, 73, 16, -1}, {"numk", 532, 405, 73, 16, -1}, {"numl", 532, 440, 73, 24, -1},
        {"vict", 130, 44, 396, 72, 1},  {"ptfr", 118, 127, 120, 16, 0},
    };
    // The wording is a filler, so a row that still reads 'Static Text' on the finished screen is
    // one that was not filled.
    for (const Text& t : kTexts)
        panes.push_back(Pane(2, "TDropShadowText", "stat", MakeFourCC(t.id), t.left, t.top, t.width, t.height, true,
                             false)
                            .Event(13)
                            .Text("Static Text", 0, 0, 0, t.justify));
    panes.push_back(Pane(2, "TPictureButton", "pict", "done", 7, 38, 61, 52, false, true).Event(10).Picture(4596));
    return ViewTemplate{1515, std::move(panes)};
}

// The grammatical-class question: a modal window over the screen.
ViewTemplate NameClassQuestion()
{
    // 'ques' is empty and 'form' has no choices in the table, so both have to be filled before the
    // question can be answered. OK carries event 34, kEvtUpDown in ShellScreens.h, which dismisses
    // the dialog.
    return ViewTemplate{
        966,
        {
            Pane(0, "TWindow", "wind", "WIND", 160, 138, 328, 175, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TPicture", "pict", "DLOG", 0, 0, 330, 175, true, false).Event(10).Picture(4541),
            Pane(2, "TStaticText", "stat", "ques", 12, 14, 301, 33, true, false).Event(13).Text("", 3, 1, 12, 1),
            Pane(2, "TRadioTextCluster", "clus", "form", 18, 52, 290, 85, true, false).Event(5).NoSelection(),
            Pane(2, "TUpDownPictureButton", "pict", "okay", 255, 139, 61, 24, true, true).Event(34).Picture(9410),
        }};
}

// The capital-site screen: the map frame with the site view, the toolbar's query and cancel buttons, the
// network message button and the info bar.
ViewTemplate CitySiteScreen()
{
    // The parts meet edge to edge: the site view ends at 5 + 512 = 517, where the toolbar starts,
    // and the info bar ends at 4 + 22 = 26, just above the view's top. 'quer' and 'canc' lie
    // inside the toolbar, so 'canc' at 4 stands at 521 on the picture.
    return ViewTemplate{
        952,
        {
            Pane(0, "TView", "view", "base", 0, 0, 2000, 2000, true, false),
            Pane(1, "TMapUberPicture", "pict", "main", 0, 0, 640, 480, true, false)
                .Colors(0, kWhite)
                .Event(10)
                .Picture(1016),
            Pane(2, "TToolBarCluster", "clus", "tool", 517, 0, 123, 480, true, false).Event(5).NoSelection(),
            Pane(3, "TPictureButton", "pict", "quer", 91, 8, 26, 36, false, true).Event(10).Picture(1017),
            Pane(3, "TPictureButton", "pict", "canc", 4, 8, 83, 36, false, true).Event(10).Picture(1018),
            Pane(2, "TCitySiteView", "view", "DLOG", 5, 27, 512, 448, true, true),
            Pane(2, "TUpDownPictureButton", "pict", "send", 220, 10, 19, 11, false, false).Event(10).Picture(9457),
            Pane(2, "TInfoBarText", "tevw", "curs", 240, 4, 275, 22, true, false).Flags(1, 0),
        }};
}

// The place-city dialog: a modal window whose picture lists what the chosen site offers.
ViewTemplate PlaceCityDialog()
{
    // The ids given to Dialog have to match those of the two buttons, or the keys would have
    // nothing to press.
    return ViewTemplate{
        953,
        {
            // Return presses OK and Escape Cancel, as in every other dialog of the game.
            Pane(0, "TWindow", "wind", "WIND", 160, 138, 328, 175, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true, MakeFourCC("okay"), MakeFourCC("cncl")),
            Pane(1, "TPlaceCityDialog", "pict", "DLOG", 0, 0, 328, 175, true, false).Event(10).Picture(9420),
            Pane(2, "TStaticText", "stat", "titl", 46, 17, 238, 26, true, false).Event(13).Text("", 3, 1, 14, 1),
            Pane(2, "TUpDownPictureButton", "pict", "okay", 255, 142, 61, 24, true, true).Event(34).Picture(9410),
            Pane(2, "TUpDownPictureButton", "pict", "cncl", 13, 142, 61, 23, true, true).Event(34).Picture(9412),
            Pane(2, "TStaticText", "stat", "    ", 17, 92, 168, 14, true, false).Event(13).Text("", 3, 0, 0, -2),
            Pane(2, "TStaticText", "stat", "sust", 14, 59, 299, 29, true, false).Event(13).Text("", 3, 0, 0, 1),
        }};
}

ViewTemplate TextPage()
{
    // 'end ', 'seas' and 'trea' belong to the toolbar at 3, 6, so 'seas' at 44, 1 appears at 47, 7
    // on the picture. The wordings are samples that stay until replaced.
    return ViewTemplate{
        2200,
        {
            Pane(0, "TView", "view", "base", 0, 0, 2000, 2000, true, false),
            Pane(1, "TPicture", "pict", "main", 0, 0, 640, 480, true, false).Colors(0, kWhite).Event(10).Picture(2200),
            Pane(2, "TStaticText", "stat", "text", 305, 335, 296, 122, true, false)
                .Event(13)
                .Text("Sample Text 1\n2\n3\n4\n5\n6\n7\n8", 3, 0, 12, 1),
            Pane(2, "TToolBarCluster", "clus", "tool", 3, 6, 237, 90, true, false).Event(5).NoSelection(),
            Pane(3, "TPictureButton", "pict", "end ", 5, 32, 31, 51, false, true).Event(10).Picture(2228),
            ShadowText(3, "seas", 44, 1, 94, 17, "Winter, 1888", 1),
            ShadowText(3, "trea", 141, 1, 75, 17, "$55,555", 1),
            Pane(2, "TInfoBarText", "tevw", "curs", 247, 7, 341, 17, true, false).Flags(1, 0),
            Pane(2, "TPicture", "pict", "patc", 584, 35, 52, 72, true, false).Event(10).Picture(2230),
        }};
}

} // namespace

const TemplateFamily& SetupTemplates()
{
    // A template can be built by number only if its function is called in this list. The numbers
    // have to differ, since a request names nothing else.
    static const TemplateFamily family({StartMenu(), RandomMapSetup(), MultiplayerSetup(), ScenarioChooser(), HighScores(), GameScore(),
                                        NameClassQuestion(), CitySiteScreen(), PlaceCityDialog()});
    return family;
}

const TemplateFamily& TextPageTemplates()
{
    static const TemplateFamily family({TextPage()});
    return family;
}

TView* BuildSetupTemplates(CHostWindow* host, int32_t number)
{
    // Runs once, on the first call, whatever number is asked for. It has to come before Build,
    // which needs the classes behind the names in the panes; RegisterShellScreenClasses brings in
    // the high-score and final-score pictures.
    static const bool registered = [] {
        RegisterMapPreviewClasses();
        RegisterGameSetupClasses();
        RegisterRandomMapSetupClasses();
        RegisterScenarioChooserClasses();
        RegisterShellScreenClasses();
        RegisterMapScreenClasses();
        return true;
    }();
    (void)registered;
    return SetupTemplates().Build(host, number);
}

TView* BuildTextPageTemplate(CHostWindow* host, int32_t number)
{
    // Registers nothing, so the classes named in the text page have to be known already.
    return TextPageTemplates().Build(host, number);
}
