// The small modal windows of the military screens as pane tables: the combat, civilian and army reports,
// the garrison and roster book, the rename dialog, the engineer's options, the special-tile notice, the
// task-force and foreign-fleet reports, the fleet roster book and the new town's name.
#include "screens/map/MapTemplates.h"

#include "framework/PaneBuilder.h"

namespace {

using templates::Id;
using templates::Pane;

// A COLORREF keeps red in its lowest byte, so the hex digits read blue, green, red: 0x12286F
// splits into 0x12 = 18 blue, 0x28 = 40 green and 0x6F = 111 red. Writing it in RGB order would
// swap red and blue.
constexpr COLORREF kRenameInk = 0x12286F;   // RGB (111, 40, 18)
constexpr COLORREF kRenamePaper = 0xA7F2FF; // RGB (255, 242, 167)

// The plain dialog window every one of these has: kind 2, modal, no default or cancel button, so only a
// click closes it.
Pane DialogWindow(const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Depth 0 makes this pane the root of its template, so it has to come first in a pane list.
    // The id parameter is a reference to five chars, four letters plus the terminator, so an id of
    // any other length does not compile; shorter ones are padded with blanks, as in "end ".
    return Pane(0, "TWindow", "wind", Id(id), left, top, width, height, true, true)
        .Window(8, 2, 0, 1, 1, 0, 0, 1)
        .Dialog(true, true);
}

Pane Background(const char* cls, int32_t top, int32_t width, int32_t height, int32_t picture)
{
    // Depth 1 puts the picture directly under the window, and the depth 2 panes listed after it
    // become its children. Their positions are therefore laid out on the picture, which fills the
    // window from its left edge.
    return Pane(1, cls, "pict", Id("DLOG"), 0, top, width, height, true, false).Event(10).Picture(picture);
}

Pane Text(uint8_t depth, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
          int16_t font, int16_t face, int16_t size, int16_t justification, const std::string& text = "")
{
    // Without a text argument the pane starts out empty; "orde" in the combat report is the only
    // caller here that passes fixed words.
    return Pane(depth, "TStaticText", "stat", Id(id), left, top, width, height, true, false)
        .Event(13)
        .Text(text, font, face, size, justification);
}

Pane Dismiss(const char* cls, const char (&id)[5], int32_t left, int32_t top, int32_t width, int32_t height,
             int32_t picture, bool shown = true)
{
    // Event number 34 is what sets these panes apart from the corners below, which are otherwise
    // built alike but carry 10. Passing false for shown creates the button hidden, as both books
    // do.
    return Pane(2, cls, "pict", Id(id), left, top, width, height, shown, true).Event(34).Picture(picture);
}

Pane Corner(const char* cls, const char (&id)[5], int32_t left, int32_t picture)
{
    // The fixed top of 356 is where the page of a book ends (46 + 310), so the corners sit just
    // below it and reach down to 392 of the window's 400 rows.
    return Pane(2, cls, "pict", Id(id), left, 356, 41, 36, true, true).Event(10).Picture(picture);
}

ViewTemplate CombatReport()
{
    ViewTemplate t{1350, {}};
    // "pgup" starts hidden and "pgdn" shown, which suits a report opened at its first page. The
    // text rows are packed tightly: "repo" ends at 253, "loss" runs from 254 to 296, "orde" from
    // 298 to 312, and "page" begins at 313. Making one taller means moving those below it.
    t.fPanes = {
        DialogWindow("WIND", 23, 42, 230, 360),
        Background("TCombatReportView", 0, 230, 360, 3506),
        Dismiss("TUpDownPictureButton", "next", 157, 335, 69, 19, 3506),
        Dismiss("TUpDownPictureButton", "end ", 3, 336, 69, 19, 3506),
        Pane(2, "TPicture", "pict", Id("port"), 4, 4, 222, 151, true, false).Event(10).Picture(3506),
        Pane(2, "TColorKeyPicture", "pict", Id("pgup"), 4, 310, 24, 20, false, true).Event(10).Picture(3506),
        Pane(2, "TColorKeyPicture", "pict", Id("pgdn"), 202, 310, 23, 20, true, true).Event(10).Picture(3506),
        Text(2, "page", 68, 313, 90, 16, 3, 0, 0, 1),
        Text(2, "titl", 6, 164, 217, 23, 3, 4, 12, 1),
        Text(2, "repo", 7, 191, 214, 62, 3, 1, 12, 1),
        Text(2, "orde", 26, 298, 173, 14, 3, 0, 9, 1, "Order of Battle follows"),
        Text(2, "loss", 57, 254, 112, 42, 3, 0, 10, 1),
    };
    return t;
}

ViewTemplate CivilianReport()
{
    // The root is written out here because DialogWindow always adds the dialog behaviour. Captions
    // and buttons share their centres: "ttl1" spans 10 to 141 and "canc" 46 to 107, both centred
    // near 76, so move them in pairs.
    ViewTemplate t{3012, {}};
    // The root has no dialog behaviour of its own (the report gives it its keys). Its two buttons stand over
    // their captions: Cancel stops the work, OK lets it go on.
    t.fPanes = {
        Pane(0, "TWindow", "wind", Id("main"), 171, 135, 300, 200, true, true).Window(8, 2, 0, 1, 1, 0, 1, 1),
        Background("TCivReport", 0, 300, 200, 3012),
        Text(2, "ttl0", 13, 12, 278, 19, 3, 1, 14, 1),
        Dismiss("TUpDownPictureButton", "okay", 198, 136, 61, 24, 9410),
        Dismiss("TUpDownPictureButton", "canc", 46, 136, 61, 24, 9412),
        Pane(2, "TDeluxeText", "tevw", Id("info"), 7, 44, 287, 91, true, false).Flags(1, 0),
        Text(2, "ttl1", 10, 173, 131, 17, 0, 0, 0, 1),
        Text(2, "ttl2", 164, 173, 130, 17, 0, 0, 0, 1),
    };
    return t;
}

// The army report and the task-force report share their frame and lower half.
ViewTemplate ArmyReport()
{
    ViewTemplate t{3100, {}};
    // Apart from the title, which sits lower here, the panes common to both reports must be kept
    // in step with TaskForceReport by hand, as each has its own list.
    t.fPanes = {
        DialogWindow("WIND", 160, 138, 350, 250),
        Background("TArmyInfoView", 0, 350, 250, 1541),
        Text(2, "titl", 12, 27, 326, 23, 3, 1, 18, 1),
        Text(2, "whom", 16, 107, 150, 87, 3, 0, 12, -2),
        Text(2, "lab3", 184, 84, 146, 18, 3, 5, 12, 1),
        Text(2, "ords", 197, 108, 133, 69, 3, 0, 12, 0),
        Dismiss("TUpDownPictureButton", "canc", 187, 213, 61, 23, 9412),
        Dismiss("TUpDownPictureButton", "okay", 268, 213, 61, 24, 9410),
        Text(2, "lab2", 17, 84, 146, 18, 3, 5, 12, 1),
        Text(2, "gene", 15, 201, 151, 27, 3, 0, 10, -2),
    };
    // The panes of this report carry no class tag.
    for (PaneSpec& pane : t.fPanes) pane.fTag = 0;
    // The tags are cleared in a pass after the list is built because the helpers always write one.
    // The four-letter ids stay, so panes can still be told apart by id.
    return t;
}

ViewTemplate GarrisonBook()
{
    // The page covers 13 to 471 across and 46 to 356 down, and the two corners start at its lower
    // edge. "okay" is created hidden.
    ViewTemplate t{3500, {}};
    t.fPanes = {
        DialogWindow("WIND", 17, 51, 480, 400),
        Background("TBook", 0, 480, 400, 3500),
        Pane(2, "TGarrisonView", "view", Id("page"), 13, 46, 458, 310, true, false),
        Corner("TPageCorner", "lcor", 12, 3506),
        Corner("TPageCorner", "rcor", 431, 3505),
        Dismiss("TPictureButton", "okay", 28, 11, 29, 29, 3507, false),
    };
    return t;
}

ViewTemplate RenameDialog()
{
    ViewTemplate t{3508, {}};
    // The cancel button's id is "cncl" here, not "canc" as in the reports, so code that looks it
    // up must use this spelling. The name field takes at most 16 characters.
    t.fPanes = {
        DialogWindow("WIND", 160, 138, 260, 100),
        Background("TPicture", 0, 260, 100, 3508),
        Dismiss("TUpDownPictureButton", "cncl", 16, 68, 61, 23, 9412),
        Dismiss("TUpDownPictureButton", "okay", 185, 67, 61, 24, 9410),
        Pane(2, "TEditText", "edit", Id("name"), 25, 35, 204, 25, true, true)
            .Flags(1, 0)
            .Colors(kRenameInk, kRenamePaper)
            .Event(6, Rect{3, 3, 3, 3})
            .Text("", 0, 0, 0, 0)
            .MaxChars(16),
        Text(2, "titl", 28, 12, 201, 15, 0, 0, 0, 1),
    };
    return t;
}

// The new town's name: a proposal in an edit field, closed with OK.
ViewTemplate TownNameDialog()
{
    ViewTemplate t{7250, {}};
    // Field and OK button match the rename dialog's positions, but the limit is 15 characters
    // instead of 16, and there is no cancel button.
    t.fPanes = {
        DialogWindow("WIND", 160, 138, 260, 100),
        Background("TTownNameDialog", 0, 260, 100, 7250),
        Pane(2, "TEditText", "edit", Id("name"), 25, 35, 204, 25, true, true)
            .Flags(1, 0)
            .Colors(kRenameInk, kRenamePaper)
            .Event(6, Rect{3, 3, 3, 3})
            .Text("", 0, 0, 0, 0)
            .MaxChars(15),
        Dismiss("TUpDownPictureButton", "okay", 185, 67, 61, 24, 9410),
    };
    return t;
}

ViewTemplate EngineerOptions()
{
    ViewTemplate t{7200, {}};
    // The depth 1 pane is built directly because Background would give it a picture and an event
    // number. It keeps the id "DLOG", like the backgrounds of the other windows.
    t.fPanes = {
        DialogWindow("WIND", 94, 99, 328, 70),
        Pane(1, "TEngineerDialog", "view", Id("DLOG"), 0, 1, 328, 70, true, false),
        Text(2, "titl", 40, 4, 240, 16, 3, 1, 14, 1),
    };
    return t;
}

ViewTemplate SpecialTileNotice()
{
    ViewTemplate t{9465, {}};
    // The button's id is four blanks, which still satisfies the five-char parameter but gives it
    // no telling name.
    t.fPanes = {
        DialogWindow("WIND", 62, 37, 280, 259),
        Background("TPicture", 0, 280, 259, 9465),
        Dismiss("TUpDownPictureButton", "    ", 198, 221, 61, 24, 9410),
    };
    return t;
}

ViewTemplate TaskForceReport()
{
    ViewTemplate t{9474, {}};
    // The title sits at 10 rather than the army report's 27 to make room for "lab1" (35 to 49) and
    // "zone" (50 to 67) above the columns at 84. "ords" is cut to 50 rows, ending at 158, because
    // "agro" starts at 167; the army report's 69 rows would run into it.
    t.fPanes = {
        DialogWindow("WIND", 160, 138, 350, 250),
        Background("TPicture", 0, 350, 250, 1541),
        Text(2, "titl", 12, 10, 326, 23, 3, 1, 18, 1),
        Text(2, "lab1", 20, 35, 307, 14, 3, 0, 10, 1),
        Text(2, "whom", 16, 107, 150, 87, 3, 0, 12, -2),
        Text(2, "lab3", 184, 84, 146, 18, 3, 5, 12, 1),
        Text(2, "ords", 197, 108, 135, 50, 3, 0, 12, 0),
        Text(2, "agro", 198, 167, 131, 30, 3, 2, 10, 0),
        Dismiss("TUpDownPictureButton", "canc", 187, 213, 61, 23, 9412),
        Dismiss("TUpDownPictureButton", "okay", 268, 213, 61, 24, 9410),
        Text(2, "lab2", 17, 84, 146, 18, 3, 5, 12, 1),
        Text(2, "adam", 15, 201, 151, 27, 3, 0, 10, -2),
        Text(2, "zone", 11, 50, 328, 17, 3, 1, 12, 1),
    };
    return t;
}

ViewTemplate ForeignFleetReport()
{
    ViewTemplate t{9475, {}};
    // List order is not reading order: by their tops the lines run "titl", "lab1", "gpee", "lab2",
    // "zone". The two depth 1 texts stay last, since a depth 2 pane listed after them would no
    // longer belong to the background.
    t.fPanes = {
        DialogWindow("WIND", 160, 138, 350, 250),
        Background("TPicture", 0, 350, 250, 1542),
        Text(2, "titl", 5, 10, 340, 25, 3, 1, 18, 1),
        Text(2, "gpee", 5, 48, 340, 16, 3, 1, 14, 1),
        Text(2, "lab1", 5, 34, 340, 15, 3, 0, 10, 1),
        Dismiss("TUpDownPictureButton", "okay", 275, 216, 61, 24, 9410),
        Text(2, "ship", 15, 133, 320, 67, 3, 0, 12, 0),
        Text(2, "zone", 5, 79, 340, 19, 3, 1, 14, 1),
        Text(2, "lab2", 5, 66, 340, 13, 3, 0, 10, 1),
        Text(2, "adam", 18, 225, 265, 13, 3, 2, 10, 0),
        // In front of the background picture: subviews of the window itself.
        Text(1, "lab3", 5, 112, 340, 18, 3, 5, 12, 1),
        Text(1, "lab4", 23, 210, 244, 13, 3, 2, 10, -2),
    };
    return t;
}

ViewTemplate FleetRosterBook()
{
    ViewTemplate t{9478, {}};
    // Same frame, picture and page area as the garrison book, but the page is a TNavyRoster and
    // the corners are TColorKeyPicture, not TPageCorner.
    t.fPanes = {
        DialogWindow("WIND", 17, 51, 480, 400),
        Background("TBook", 0, 480, 400, 3500),
        Dismiss("TPictureButton", "okay", 26, 11, 29, 29, 3507, false),
        Pane(2, "TNavyRoster", "view", Id("page"), 13, 46, 458, 310, true, false),
        Corner("TColorKeyPicture", "lcor", 12, 3506),
        Corner("TColorKeyPicture", "rcor", 432, 3505),
    };
    return t;
}

} // namespace

// The builders are local to this source, so a new window can be reached only once its builder is
// added to this list. Each call builds all eleven templates afresh and returns them by value;
// their numbers are distinct and must stay so.
std::vector<ViewTemplate> MilitaryReportTemplates()
{
    return {CombatReport(),     CivilianReport(),  ArmyReport(),      GarrisonBook(),       RenameDialog(),
            EngineerOptions(),  SpecialTileNotice(), TaskForceReport(), ForeignFleetReport(), FleetRosterBook(),
            TownNameDialog()};
}
