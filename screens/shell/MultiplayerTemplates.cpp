// The network screens' template tables.
#include "screens/shell/MultiplayerTemplates.h"

#include "framework/PaneBuilder.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ProviderPickDialog.h"

namespace {

using templates::Id;
using templates::Pane;

// Describes the panes of four network screens as tables and builds a screen from them by template
// number. Each table runs from the window or base view through the dialog's picture to the
// controls on it, with positions, pictures and four-character identifiers. Panes that repeat for
// each slot are added in loops that number their identifiers. The tables are made once and kept,
// and the view classes they name are registered before the first build.
constexpr int kSlots = 7;

// Adds to the last character of the code, so the base must end in 0: "rad0" with 3 gives "rad3".
// It holds for digits up to 9, which the seven slots stay within.
FourCC Numbered(const char (&base)[5], int digit)
{
    return MakeFourCC(base) + FourCC(digit);
}

// The session list starts empty and without a selection, and is filled through
// TJoinSelectorDialog::AddGame. It ends at 97 + 181 = 278, just above the buttons at 287.
ViewTemplate JoinDialog()
{
    return ViewTemplate{
        1507,
        {
            Pane(0, "TWindow", "wind", "WIND", 160, 110, 307, 324, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true),
            Pane(1, "TJoinSelectorDialog", "pict", "DLOG", 0, 0, 307, 324, true, false).Picture(4640).Event(10),
            Pane(2, "TStaticText", "stat", "tnam", 18, 18, 270, 18, true, false).Event(13).Text("", 3, 1, 12, 1),
            Pane(2, "TEditText", "edit", "name", 18, 39, 270, 21, true, true)
                .Flags(1, 0)
                .Event(6, Rect{3, 3, 3, 3})
                .Text("", 0, 0, 0, 0)
                .MaxChars(30),
            Pane(2, "TStaticText", "stat", "tgam", 18, 76, 270, 18, true, false).Event(13).Text("", 0, 0, 0, 0),
            Pane(2, "TRadioTextCluster", "clus", "game", 18, 97, 270, 181, true, false).Event(5).NoSelection(),
            Pane(2, "TUpDownPictureButton", "pict", "okay", 210, 287, 61, 24, true, true).Picture(9410).Event(34),
            Pane(2, "TUpDownPictureButton", "pict", "canc", 36, 287, 61, 24, true, true).Picture(9412).Event(34),
        }};
}

// The provider pick: a caption over the list of providers, OK and Cancel beside it.
ViewTemplate ProviderPickDialog()
{
    // The list ends at 12 + 241 = 253, which leaves 20 pixels before the button column at 273.
    return ViewTemplate{
        260,
        {
            Pane(0, "TWindow", "wind", "WIND", 147, 115, 346, 250, true, true)
                .Window(8, 2, 0, 1, 1, 0, 0, 1)
                .Dialog(true, true, MakeFourCC("okay"), MakeFourCC("canc")),
            Pane(1, "TProviderPickDialog", "pict", "DLOG", 0, 0, 346, 250, true, false).Picture(4641).Event(10),
            Pane(2, "TStaticText", "stat", "capt", 12, 8, 322, 18, true, false).Event(13).Text("", 0, 0, 0, 0),
            Pane(2, "TRadioTextCluster", "clus", "prov", 12, 34, 241, 204, true, false).Event(5).NoSelection(),
            Pane(2, "TUpDownPictureButton", "pict", "okay", 273, 34, 61, 24, true, true).Picture(9410).Event(34),
            Pane(2, "TUpDownPictureButton", "pict", "canc", 273, 64, 61, 24, true, true).Picture(9412).Event(34),
        }};
}

ViewTemplate Lounge()
{
    // The start button begins with both flags off, until TLoungeDialog::ShowStartWhenItMay offers
    // it. The message line is listed after it because it lies inside the button's rectangle, which
    // spans 323 to 536 across and 415 to 451 down.
    std::vector<PaneSpec> panes = {
        Pane(0, "TView", "view", "base", 0, 0, 640, 480, true, false),
        Pane(1, "TLoungeDialog", "pict", "main", 0, 0, 640, 480, true, false)
            .Picture(4600)
            .Event(10)
            .Colors(0, 16777215),
        Pane(2, "TTextPictureButton", "pict", "okay", 323, 415, 213, 36, false, false).Picture(4604).Event(34),
        Pane(2, "TStaticText", "stat", "mess", 333, 425, 192, 19, true, false).Event(13).Text("", 0, 0, 0, 1),
    };
    // The right column takes the pictures in reverse, so slot 4 has the same one as slot 3, and
    // slot 6 has 4607.
    static constexpr int16_t kFirstLights[kSlots] = {4606, 4607, 4608, 4609, 4609, 4608, 4607};
    for (int i = 0; i < kSlots; ++i) {
        const bool left = i < 4;
        // Slots 0 to 3 fill the left column and 4 to 6 the right: slot 5 is row 1 there, at 511,
        // 298 + 39 = 337.
        const int row = left ? i : i - 4;
        panes.push_back(Pane(2, "TNoHilitePicture", "pict", Numbered("rad0", i), left ? 289 : 511, 298 + 39 * row,
                             25, 36, true, true)
                            .Picture(kFirstLights[i])
                            .Event(34));
    }
    // The rows are 38, 39 and 38 pixels apart, so a fixed step would not hit them all. The right
    // column uses only the first three.
    static constexpr int32_t kPickTops[4] = {307, 345, 384, 422};
    for (int i = 0; i < kSlots; ++i) {
        const bool left = i < 4;
        panes.push_back(Pane(2, "TNoHilitePicture", "pict", Numbered("pik0", i), left ? 108 : 329,
                             kPickTops[left ? i : i - 4], 26, 20, true, true)
                            .Picture(4611 + i)
                            .Event(10));
    }
    struct Place {
        int32_t left, top, width, height;
    };
    // Tops and sizes differ by a pixel or more between slots, so each name has its own entry, in
    // slot order.
    static constexpr Place kNames[kSlots] = {{136, 310, 142, 18}, {136, 349, 142, 19}, {136, 388, 144, 18},
                                             {136, 427, 145, 19}, {358, 309, 147, 20}, {358, 348, 146, 19},
                                             {358, 387, 146, 19}};
    for (int i = 0; i < kSlots; ++i)
        panes.push_back(Pane(2, "TDropShadowText", "stat", Numbered("nam0", i), kNames[i].left, kNames[i].top,
                             kNames[i].width, kNames[i].height, true, true)
                            .Event(13)
                            .Text("", 0, 0, 0, 0));
    panes.push_back(Pane(2, "TDropShadowText", "stat", "tnam", 304, 202, 319, 17, true, false)
                        .Event(13)
                        .Text("", 0, 0, 0, 1));
    // The size must match kPreviewWidth by kPreviewHeight, since the view makes its image this
    // large: a smaller pane would cut the map off, a larger one would be padded with sea.
    panes.push_back(Pane(2, "TMapPreviewView", "view", "map ", 302, 14, 324, 180, true, false));
    panes.push_back(Pane(2, "TControl", "cntl", "send", 230, 204, 55, 60, false, true).Event(20));
    // Starts with both flags off, as the local player may hold no slot yet;
    // TLoungeDialog::MarkLocalSlot deals with it from then on.
    panes.push_back(Pane(2, "TPicture", "pict", "coat", 223, 69, 63, 94, false, false).Picture(4618).Event(10));
    panes.push_back(Pane(2, "TControl", "cntl", "cncl", 40, 55, 152, 225, false, true).Event(20));
    // A separate pane from "cncl" above, despite the similar identifier, so code that looks one up
    // must spell it exactly.
    panes.push_back(Pane(2, "TControl", "cntl", "canc", 40, 278, 55, 86, false, true).Event(20));
    panes.push_back(Pane(2, "TControl", "cntl", "jedi", 0, 396, 76, 47, false, false).Event(20));
    panes.push_back(Pane(2, "TInfoBarText", "tevw", "labl", 33, 26, 234, 18, true, false).Flags(1, 0));
    return ViewTemplate{1508, std::move(panes)};
}

// The cancel button is "cncl" here, while the join and provider dialogs call theirs "canc".
ViewTemplate MessageWindow()
{
    std::vector<PaneSpec> panes = {
        Pane(0, "TFloatWindow", "fwnd", "WIND", 125, 169, 336, 123, true, true)
            .Window(128, 8000, 1, 1, 1, 0, 0, 1)
            .Dialog(true, false),
        Pane(1, "TMultiMessagePicture", "pict", "DLOG", 0, 0, 336, 123, true, false).Picture(4650).Event(10),
        Pane(2, "TUpDownPictureButton", "pict", "okay", 249, 89, 61, 24, true, true).Picture(9410).Event(34),
        Pane(2, "TUpDownPictureButton", "pict", "cncl", 26, 90, 61, 24, true, true).Picture(9412).Event(34),
        Pane(2, "TEditText", "edit", "mesg", 7, 8, 322, 50, true, true)
            .Flags(1, 0)
            .Event(6, Rect{3, 3, 3, 3})
            .Text("", 0, 0, 0, 0)
            .MaxChars(255)
            .Colors(0, 8252392),
    };
    // Each box needs five pictures of its own for TMadnessButton, hence the step of 5: box 0 uses
    // 4651 to 4655, box 1 starts at 4656 and box 6 ends at 4685. At 41 pixels apart, the last box
    // spans 275 to 304 and stays inside the 336-pixel window.
    for (int k = 0; k < kSlots; ++k)
        panes.push_back(Pane(2, "TMadnessButton", "pict", Numbered("box0", k), 29 + 41 * k, 62, 29, 22, true, true)
                            .Picture(4651 + 5 * k)
                            .Event(4));
    return ViewTemplate{1511, std::move(panes)};
}

} // namespace

const TemplateFamily& MultiplayerTemplates()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TemplateFamily family({ProviderPickDialog(), JoinDialog(), Lounge(), MessageWindow()});
    return family;
}

TView* BuildMultiplayerTemplates(CHostWindow* host, int32_t number)
{
    // The static's initialiser runs once, on the first build, and comes before Build because the
    // tables refer to these classes by name. A new template with classes of its own needs their
    // registration added here.
    static const bool registered = [] {
        RegisterMapPreviewClasses();
        RegisterLoungeClasses();
        RegisterProviderPickClasses();
        return true;
    }();
    (void)registered;
    return MultiplayerTemplates().Build(host, number);
}
