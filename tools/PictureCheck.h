// The missing-picture check: every picture number that a screen template or the art catalogue names must
// be in the data set's picture modules, at the size the catalogue (or the button pane showing it) gives.
// `picture-check` runs it on a game folder and lists what is missing or of another size, grouped by who
// draws it; it lists nothing when all is well.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ViewTemplates.h"
#include "screens/ScreenBuilders.h"

namespace tools {

// A picture some part of the game asks for. A size of 0 x 0 accepts any size.
struct WantedPicture {
    int32_t fNumber = 0;
    int32_t fWidth = 0, fHeight = 0;
    std::string fWhere; // who asks: "catalogue" or "template 4500 pane 'load'"
    bool fButton = false; // shown by a picture button pane
    bool fCompanion = false; // the pressed or second picture of a button that names another
};

// The cursors ("~C1000" in Data/Cursors.gob) are a name space of their own: cursor n is kept as
// kCursorKey + n among the pictures, and listed as "cursor n".
constexpr int32_t kCursorKey = 1 << 20;

// A picture the data set has: its size and the module that holds it.
struct PresentPicture {
    int32_t fWidth = 0, fHeight = 0;
    std::string fModule;
};
using PictureSizes = std::map<int32_t, PresentPicture>;

struct PictureProblem {
    int32_t fNumber = 0;
    std::string fOwner; // battle, windows, lounge, artbuttons, artdomestic, artscreens or unassigned
    std::string fText;  // "missing" or "is 60 x 50, wants 50 x 50", with who asks
};

// The art catalogue: every full screen, dialog background, notice, coat, portrait, tab, battle and domestic
// picture the screens draw directly, with its size where the screens rely on one.
const std::vector<WantedPicture>& CataloguePictures();

// A screen builder as the game registers it (ScreenBuilders() lists them all).
using NamedBuilder = ScreenBuilderEntry;
// Builds every template number each builder answers (1..32767) and collects each picture pane's picture
// (a two-picture button's second, an up-down button's pressed one). A button pane wants its picture at
// the pane's size. The builder's name goes into fWhere ("BuildShellTemplates 4500 'load'").
std::vector<WantedPicture> TemplatePictures(const std::vector<NamedBuilder>& builders);

// Reads the picture sizes of a game folder's Data/Pict*.gob modules and its cursors (Data/Cursors.gob's
// "~C1000" as kCursorKey + 1000). False with the reason when a module cannot be read.
bool ReadDataSetPictures(const std::string& gameFolder, PictureSizes& out, std::string* error);

// The picture sizes the data set will have, read from its sources: every line of data/pictures/*.txt (the
// module "<name>.gob") and the cursors the data set always draws. False with the reason when a list cannot
// be read. The check on these needs no art: a picture keeps its listed size with or without it.
bool ReadListedPictures(const std::string& sourcesFolder, PictureSizes& out, std::string* error);

// Who draws a picture of this number (and of a button pane or not), for grouping the list.
std::string PictureOwner(int32_t number, const std::string& where, bool button);

// The wanted pictures that are missing or of another size, by number, one entry a number: the size checked
// is the catalogue's, else the one most panes naming the number give (several templates may show one
// button), else the one most buttons give whose pressed or second picture it is.
std::vector<PictureProblem> CheckPictures(const std::vector<WantedPicture>& wanted, const PictureSizes& present);

} // namespace tools
