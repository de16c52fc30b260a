// The battle's templates: the land battle screen (3800), the sea battle screen (3900), the end (3821) and the
// start (3865) dialogs.
#include "screens/map/TacBattleTemplates.h"

#include <vector>

#include "framework/PaneBuilder.h"
#include "screens/map/UTacMapUberPicture.h"
#include "screens/shell/MapPreview.h"

namespace {

using templates::Id;
using templates::Pane;

// Lays out the battle's screens and dialogs as ordered lists of panes and builds a requested one
// for a host window. One function fills the list of each template, and both battle screens start
// from the same shared panes. The first number of a Pane is its level in the tree, so a pane
// belongs under the nearest earlier pane one level up and the order of the push_back calls
// matters. The finished lists go into one family, from which a template is picked by its number.
constexpr COLORREF kWhite = 0xffffff;

// Level 3 puts the button in the toolbar, so left and top count from the toolbar's corner. The id
// has to be four characters and the closing zero; an array of any other length does not compile.
Pane ToolButton(const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
                bool shown, int32_t picture)
{
    return Pane(3, cls, "pict", Id(id), left, top, width, height, shown, true).Event(10).Picture(picture);
}

Pane ToolPicture(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height, bool shown,
                 int32_t picture)
{
    return Pane(3, "TPicture", "pict", Id(id), left, top, width, height, shown, false).Event(10).Picture(picture);
}

// The dialog window both dialogs share: modal, no default and no cancel button of its own.
Pane DialogWindow(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Pane(0, "TWindow", "wind", Id("WIND"), left, top, width, height, true, true)
        .Window(8, 2, 0, 1, 1, 0, 0, 1)
        .Dialog(true, true);
}

// The line is 19 high, so the dialogs' second line at 182 starts exactly where the first one, at
// 163, ends.
Pane EmptyText(const char (&id)[5], int32_t left, int32_t top)
{
    return Pane(2, "TMyStaticText", "stat", Id(id), left, top, 221, 19, true, false).Event(13).Text("", 0, 0, 0, 0, 0);
}

Pane DialogButton(const char (&id)[5], int32_t left, int32_t top, int32_t picture)
{
    return Pane(2, "TUpDownPictureButton", "pict", Id(id), left, top, 61, 24, true, true).Event(34).Picture(picture);
}

// The panes both battle screens share: the root, the frame with its picture, the information bar, the field
// view of the class, the toolbar of the class with its help, next-target, done and retreat buttons and the
// coat of arms.
void AddBattleScreenPanes(std::vector<PaneSpec>& p, int32_t frame, const char* fieldClass,
                          const char* toolbarClass)
{
    p.push_back(Pane(0, "TView", "view", Id("base"), 0, 0, 2000, 2000, true, false));
    p.push_back(Pane(1, "TTacMapUberPicture", "pict", Id("main"), 0, 0, 640, 480, true, false)
                    .Event(10)
                    .Picture(frame)
                    .Colors(0, kWhite));
    p.push_back(Pane(2, "TInfoBarText", "tevw", Id("curs"), 221, 3, 360, 22, true, false).Flags(1, 0));
    p.push_back(Pane(2, fieldClass, "view", Id("DLOG"), 5, 25, 575, 450, true, true));
    // The toolbar is the last level 2 pane, because the level 3 panes that follow, here and in the
    // calling functions, become its children. A level 2 pane pushed after it would take them over.
    p.push_back(Pane(2, toolbarClass, "clus", Id("tool"), 583, 0, 55, 479, true, false).Event(5).NoSelection());
    p.push_back(ToolButton("TUpDownPictureButton", "help", 9, 8, 35, 44, true, 3786));
    // This button and the next two are 34 high at steps of 35, which leaves one pixel between
    // them: 151 to 185, 186 to 220, 221 to 255.
    p.push_back(ToolButton("TUpDownPictureButton", "targ", 9, 151, 35, 34, true, 3788));
    p.push_back(ToolButton("TUpDownPictureButton", "done", 9, 186, 35, 34, true, 3790));
    p.push_back(ToolButton("TUpDownPictureButton", "retr", 9, 221, 35, 34, true, 3792));
    p.push_back(ToolPicture("coat", 0, 63, 52, 72, true, 3750));
}

ViewTemplate BattleScreen()
{
    ViewTemplate t{kBattleScreenTemplate, {}};
    auto& p = t.fPanes;
    AddBattleScreenPanes(p, 3800, "TTacArmyView", "TTacticalToolbar");
    // Both unit pictures and the auto button start hidden; they keep their places in the toolbar
    // until they are shown.
    p.push_back(ToolPicture("curr", 2, 291, 50, 50, false, 3870));
    p.push_back(ToolButton("TPictureButton", "auto", 2, 412, 50, 62, false, 3798));
    p.push_back(ToolPicture("tpic", 2, 356, 50, 50, false, 3870));
    return t;
}

// The sea battle screen: the land screen's frame, info bar and buttons around the sea field; in the toolbar
// the wind and the three aiming items take the place of the unit pictures.
ViewTemplate SeaBattleScreen()
{
    ViewTemplate t{kSeaBattleScreenTemplate, {}};
    auto& p = t.fPanes;
    AddBattleScreenPanes(p, kSeaBattleFramePicture, "TTacNavyView", "TTacNavyToolbar");
    p.push_back(ToolPicture("wind", 2, 264, 50, 50, true, 3842));
    // The items are 26 high at steps of 28, so the three fill 322 to 404 and end above the auto
    // button at 412.
    const auto aim = [&p](const char (&id)[5], int32_t top, int32_t picture) {
        p.push_back(Pane(3, "TRadioPictureButton", "pict", Id(id), 2, top, 50, 26, true, true)
                        .Event(12)
                        .Picture(picture));
    };
    aim("crew", 322, 3780);
    aim("hull", 350, 3782);
    aim("sail", 378, 3784);
    p.push_back(ToolButton("TPictureButton", "auto", 2, 412, 50, 62, false, 3798));
    return t;
}

ViewTemplate EndDialog()
{
    ViewTemplate t{kBattleEndTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(DialogWindow(100, 80, 235, 350));
    p.push_back(Pane(1, "TTacticalAdiosPicture", "pict", Id("DLOG"), 0, 0, 235, 350, true, false)
                    .Event(10)
                    .Picture(3821));
    // Centred in the dialog: (235 - 61) / 2 is 87.
    p.push_back(DialogButton("okay", 87, 314, 9410));
    p.push_back(
        Pane(2, "TDeluxeText", "tevw", Id("info"), 13, 201, 210, 112, true, false).Flags(1, 0).Colors(0, 0));
    p.push_back(EmptyText("titl", 7, 163));
    p.push_back(EmptyText("loca", 7, 182));
    return t;
}

ViewTemplate StartDialog()
{
    ViewTemplate t{kBattleStartTemplate, {}};
    auto& p = t.fPanes;
    p.push_back(DialogWindow(80, 80, 442, 297));
    p.push_back(Pane(1, "TTacticalHolaPicture", "pict", Id("DLOG"), 0, 0, 442, 297, true, false)
                    .Event(10)
                    .Picture(3865));
    p.push_back(Pane(2, "TMapPreviewView", "view", Id("pmap"), 59, 5, 324, 180, true, false));
    p.push_back(DialogButton("okay", 369, 261, 9410));
    p.push_back(
        Pane(2, "TDeluxeText", "tevw", Id("info"), 12, 197, 417, 59, true, false).Flags(1, 0).Colors(0, 0));
    p.push_back(EmptyText("titl", 7, 163));
    p.push_back(EmptyText("loca", 7, 182));
    // Mirrors the okay button: this one starts 12 from the left edge, and okay ends at 369 + 61 =
    // 430, 12 short of the width of 442.
    p.push_back(DialogButton("cncl", 12, 261, 9412));
    p.push_back(Pane(2, "TPicture", "pict", Id("acoa"), 3, 18, 52, 72, true, false).Event(10).Picture(3757));
    p.push_back(Pane(2, "TPicture", "pict", Id("dcoa"), 385, 18, 52, 72, true, false).Event(10).Picture(3772));
    return t;
}

} // namespace

const TemplateFamily& BattleTemplates()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls do not build the tables again.
    static const TemplateFamily family({BattleScreen(), SeaBattleScreen(), EndDialog(), StartDialog()});
    return family;
}

TView* BuildBattleTemplates(CHostWindow* host, int32_t number)
{
    // The panes name their view classes by string, so the classes are registered before anything
    // is built from the tables.
    RegisterTacScreenClasses();
    RegisterMapPreviewClasses();
    return BattleTemplates().Build(host, number);
}
