// The strategic map screen's pane tree: the map frame with the map and fleet views, the right-hand toolbar
// with the three unit toolbars, the season and treasury bar, the info bar and the network message button.
#include "screens/map/MapTemplates.h"

#include <string>

#include "framework/PaneBuilder.h"
#include "screens/map/UMapEditView.h"
#include "screens/map/UMapUberPicture.h"

namespace {

using templates::Id;
using templates::Pane;

constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 16777215;
constexpr int16_t kMapFramePicture = 1031;
constexpr int16_t kMapEditorFramePicture = 1019; // the map's frame without the zoom and the query

Pane Cluster(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
             int32_t height)
{
    return Pane(depth, cls, "clus", id, left, top, width, height, true, false).Event(5).NoSelection();
}

Pane Button(uint8_t depth, const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width,
            int32_t height, int32_t picture, bool shown = true)
{
    return Pane(depth, cls, "pict", id, left, top, width, height, shown, true).Event(10).Picture(picture);
}

Pane UnitButton(const char (&id)[5], int32_t left, int32_t top, int32_t user, int32_t picture)
{
    return Button(4, "TUpDownPictureButton", id, left, top, 25, 25, picture).User(user);
}

Pane Arrow(uint8_t depth, const char (&id)[5], int32_t left, int32_t top)
{
    return Pane(depth, "TNumberedArrowButton", "cntl", id, left, top, 11, 41, true, true).Event(20);
}

void AddShipCluster(std::vector<PaneSpec>& p, const char (&id)[5], int32_t top)
{
    p.push_back(Cluster(4, "TShipFractionCluster", id, 4, top, 113, 57));
    p.push_back(Pane(5, "TShipPlacard", "pict", "ship", 0, 0, 100, 57, true, false)
                    .User(1061)
                    .Event(4)
                    .Picture(1513));
    p.push_back(Arrow(5, "arro", 100, 0));
}

// The root, the map frame and its map view, which every map screen starts with.
ViewTemplate MapFrameRoot(int16_t number, const char* mapViewClass, int16_t picture = kMapFramePicture)
{
    ViewTemplate t{number, {}};
    t.fPanes.push_back(Pane(0, "TView", "view", "base", 0, 0, 2000, 2000, true, false));
    t.fPanes.push_back(Pane(1, "TMapUberPicture", "pict", "main", 0, 0, 640, 480, true, false)
                           .Colors(kBlack, kWhite)
                           .Event(10)
                           .Picture(picture));
    t.fPanes.push_back(Pane(2, mapViewClass, "view", "DLOG", 5, 27, 512, 448, true, true));
    return t;
}

ViewTemplate MainMapScreen()
{
    ViewTemplate t = MapFrameRoot(kMainMapTemplate, "TMapDialog");
    auto& p = t.fPanes;
    p.push_back(Pane(2, "TOceanDialog", "view", "DOOG", 1001, 27, 512, 448, true, true));
    p.push_back(Cluster(2, "TToolBarCluster", "tool", 517, 0, 123, 480));
    p.push_back(Button(3, "TPictureButton", "Flag", 62, 8, 25, 35, 1300, false));
    p.push_back(Button(3, "TUpDownPictureButton", "mmap", 33, 8, 25, 35, 1049));
    p.push_back(Button(3, "TPictureButton", "quer", 91, 8, 25, 35, 1307, false));
    p.push_back(Button(3, "TUpDownPictureButton", "trad", 62, 119, 25, 25, 1109));
    p.push_back(Button(3, "TUpDownPictureButton", "tran", 4, 119, 25, 25, 1111));
    p.push_back(Button(3, "TUpDownPictureButton", "city", 33, 119, 25, 25, 1110));
    p.push_back(Button(3, "TUpDownPictureButton", "dipl", 91, 119, 25, 25, 1108));

    // The navy toolbar.
    p.push_back(Cluster(3, "TNavyToolbarCluster", "unav", 128, 144, 123, 308));
    p.push_back(
        Pane(4, "TNoHilitePicture", "pict", "back", 4, 34, 112, 269, true, false).Event(10).Picture(1534));
    p.push_back(UnitButton("dfnd", 91, 9, 1053, 1201));
    p.push_back(UnitButton("done", 62, 9, 1055, 1203));
    p.push_back(UnitButton("bomb", 4, 9, 1055, 1205));
    p.push_back(UnitButton("next", 33, 9, 1057, 1199));
    AddShipCluster(p, "cls0", 72);
    AddShipCluster(p, "cls1", 129);
    AddShipCluster(p, "cls2", 187);
    AddShipCluster(p, "cls3", 244);
    p.push_back(
        Pane(4, "TRadioPictureButton", "pict", "agr0", 4, 43, 35, 25, true, true).Event(12).Picture(1550));
    p.push_back(
        Pane(4, "TRadioPictureButton", "pict", "agr1", 43, 43, 34, 25, true, true).Event(12).Picture(1552));
    p.push_back(
        Pane(4, "TRadioPictureButton", "pict", "agr2", 81, 43, 35, 25, true, true).Event(12).Picture(1554));

    // The army toolbar: ten placards, an arrow at each one's right edge.
    p.push_back(Cluster(3, "TArmyToolbar", "uarm", 128, 146, 120, 307));
    p.push_back(Arrow(4, "arr0", 46, 36));
    p.push_back(Arrow(4, "arr1", 46, 89));
    p.push_back(Arrow(4, "arr2", 46, 142));
    p.push_back(Arrow(4, "arr3", 46, 195));
    p.push_back(Arrow(4, "arr4", 104, 36));
    p.push_back(Arrow(4, "arr5", 104, 89));
    p.push_back(Arrow(4, "arr6", 104, 142));
    p.push_back(Arrow(4, "arr7", 104, 195));
    p.push_back(Arrow(4, "arr8", 46, 248));
    p.push_back(Arrow(4, "arr9", 104, 248));
    p.push_back(UnitButton("dfnd", 91, 7, 1053, 1201));
    p.push_back(UnitButton("done", 62, 7, 1055, 1203));
    p.push_back(UnitButton("garr", 4, 7, 1055, 1205));
    p.push_back(UnitButton("latr", 33, 7, 1057, 1199));
    auto placard = [&](const char(&id)[5], int32_t left, int32_t top, int32_t width, int32_t picture) {
        p.push_back(Pane(4, "TArmyPlacard", "pict", id, left, top, width, 53, true, false)
                        .Event(10)
                        .Picture(picture));
    };
    placard("pic0", 4, 36, 42, 1220);
    placard("pic1", 4, 89, 42, 1221);
    placard("pic2", 4, 142, 42, 1222);
    placard("pic3", 4, 195, 42, 1223);
    placard("pic4", 57, 36, 47, 1224);
    placard("pic5", 57, 89, 47, 1225);
    placard("pic6", 57, 142, 47, 1226);
    placard("pic7", 57, 195, 47, 1227);
    placard("pic8", 4, 248, 42, 1244);
    placard("pic9", 57, 248, 47, 1247);

    // The end-turn bar: the toolbar's art has only an empty plate under it, so the bar is drawn all the time
    // (its pressed picture while pressed), also when a warning at the turn's end keeps the map up.
    p.push_back(Button(3, "TUpDownPictureButton", "DONE", 4, 453, 112, 19, 1011, false));

    // The civilian toolbar.
    p.push_back(Cluster(3, "TCivToolbar", "uciv", 128, 143, 126, 306));
    // The portrait in front of the description, whose pane reaches under it: the pointer on the portrait
    // finds the portrait and its help.
    p.push_back(Pane(4, "TCivDescription", "view", "back", 0, 39, 123, 260, true, false));
    p.push_back(
        Pane(4, "TNoHilitePicture", "pict", "unit", 33, 39, 54, 68, false, false).Event(10).Picture(1080));
    p.push_back(UnitButton("dfnd", 91, 10, 1053, 1211));
    p.push_back(UnitButton("done", 62, 10, 1055, 1203));
    p.push_back(UnitButton("garr", 4, 10, 1055, 1209));
    p.push_back(UnitButton("latr", 33, 10, 1057, 1199));

    p.push_back(Cluster(3, "TCluster", "ocea", 1, 5, 29, 40));
    p.push_back(Button(4, "TPictureButton", "ZmOt", 3, 3, 25, 35, 1113, false));

    // The season and treasury bar, the info bar and the network message button.
    p.push_back(Cluster(2, "TToolBarCluster", "tbr1", 3, 6, 179, 19));
    p.push_back(Pane(3, "TDropShadowText", "stat", "seas", 2, 1, 94, 17, true, false)
                    .Event(13)
                    .Text("Winter, 1888", 3, 0, 9, 1));
    p.push_back(Pane(3, "TDropShadowText", "stat", "trea", 99, 1, 75, 17, true, false)
                    .Event(13)
                    .Text("$55,555", 3, 0, 9, 1));
    p.push_back(Pane(2, "TInfoBarText", "tevw", "curs", 240, 4, 275, 22, true, false).Flags(1, 0));
    p.push_back(Button(2, "TUpDownPictureButton", "send", 220, 10, 19, 11, 9457, false));
    p.back().fEnabled = false;
    return t;
}

// The developer's map editor: the map frame with the editing view, the toolbar that holds the overview map
// and the number of the country the next province goes to, and the info bar.
ViewTemplate MapEditorScreen()
{
    ViewTemplate t = MapFrameRoot(kMapEditorTemplate, "TMapEditView", kMapEditorFramePicture);
    auto& p = t.fPanes;
    p.push_back(Cluster(2, "TToolBarCluster", "tool", 517, 0, 123, 480));
    p.push_back(Button(3, "TPictureButton", "Flag", 62, 8, 25, 35, 1300, false));
    p.push_back(Pane(2, "TNumberText", "edit", "prnu", 540, 440, 60, 20, true, true)
                    .Colors(kBlack, kWhite)
                    .Event(6, Rect{3, 3, 3, 3})
                    .Text("0", 0, 0, 12, 1)
                    .MaxChars(3));
    p.push_back(Pane(2, "TInfoBarText", "tevw", "curs", 240, 4, 275, 22, true, false).Flags(1, 0));
    return t;
}

} // namespace

const TemplateFamily& MapScreenTemplates()
{
    static const TemplateFamily family([] {
        std::vector<ViewTemplate> all{MainMapScreen(), MapEditorScreen()};
        for (ViewTemplate& t : MilitaryReportTemplates()) all.push_back(std::move(t));
        return all;
    }());
    return family;
}

TView* MapMilitaryTemplateBuilder(CHostWindow* host, int32_t number)
{
    RegisterMapScreenClasses();
    return MapScreenTemplates().Build(host, number);
}
