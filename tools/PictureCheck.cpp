// The missing-picture check: the catalogue, the templates' pictures, the data set's sizes and the list.
#include "tools/PictureCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>

#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/USmallViews.h"
#include "oslayer/ResMod.h"
#include "platform/CDib.h"
#include "tools/DataSet.h"
#include "tools/Pictures.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// A run of pictures first..last of one size (0 x 0: any size).
struct CatalogueRun {
    int32_t fFirst, fLast, fWidth, fHeight;
};

constexpr CatalogueRun kCatalogue[] = {
    // The full screens.
    {950, 950, 640, 480}, {1016, 1016, 640, 480}, {1021, 1021, 640, 480}, {1031, 1031, 640, 480},
    {2101, 2102, 640, 480}, {2300, 2300, 640, 480}, {4100, 4100, 640, 480},
    {4139, 4139, 640, 480}, {4149, 4149, 640, 480}, {4200, 4201, 640, 480}, {4300, 4300, 640, 480},
    {4500, 4500, 640, 480}, {4503, 4503, 640, 480}, {4520, 4520, 640, 480}, {4540, 4540, 640, 480},
    {4590, 4590, 640, 480}, {4592, 4592, 640, 480}, {4595, 4595, 640, 480}, {4599, 4600, 640, 480},
    {5000, 5000, 640, 480}, {6000, 6000, 640, 480}, {8452, 8452, 640, 480}, {8530, 8530, 640, 480},
    {8800, 8800, 640, 480},
    // Dialog backgrounds and the dialogs' OK and Cancel buttons (released, pressed).
    {9421, 9421, 390, 282}, {9423, 9423, 390, 282}, {9425, 9425, 390, 282}, {9427, 9427, 390, 282}, {9514, 9516, 390, 282},
    {3000, 3002, 390, 315}, {3005, 3005, 390, 300}, {1330, 1330, 250, 375}, {4122, 4122, 250, 375},
    {3500, 3500, 480, 400}, {9478, 9478, 480, 400}, {4071, 4071, 480, 431}, {1541, 1542, 350, 250},
    {9420, 9420, 328, 175}, {4541, 4541, 330, 175}, {4535, 4536, 252, 177}, {4640, 4640, 307, 324},
    {4650, 4650, 336, 123}, {4521, 4521, 350, 255}, {9410, 9413, 0, 0},
    // The page corners (back, next) and the close button of the reports' books.
    {3505, 3506, 41, 36}, {3507, 3507, 29, 29},
    // Notices, coats of arms, portraits, tabs, the globe's frames.
    {9480, 9498, 266, 140}, {9500, 9506, 84, 125}, {4357, 4363, 56, 84}, {4618, 4624, 63, 94},
    {4557, 4557, 70, 94}, {4311, 4317, 35, 52}, {4301, 4310, 60, 56}, {4560, 4583, 128, 128},
    // The cursors.
    {kCursorKey + 1000, kCursorKey + 1053, 32, 32},
    // The battle screen.
    // The wall sheets: without a fort or at fort level 1 (3815), at fort levels 2-4 (3816-3818); the trench
    // sheet.
    {3850, 3853, 1500, 450}, {3854, 3854, 286, 450}, {3810, 3810, 1500, 100}, {3815, 3819, 0, 0},
    {3870, 3929, 50, 50}, {3750, 3772, 52, 72}, {3790, 3797, 0, 0},
    {3821, 3827, 235, 350}, {3835, 3841, 235, 350}, {3828, 3834, 235, 350}, {3856, 3862, 235, 350},
    // The sea battle: the water, the ship sheet, the wind by direction, and sea fire (a broadside by sea type,
    // a ship sinking, a shot falling short).
    {3855, 3855, 1500, 450}, {3811, 3811, 400, 100}, {3842, 3847, 50, 50}, {3930, 3949, 50, 64},
    {3970, 3975, 50, 64},
    // Rosters, placards, portraits.
    {3512, 3512, 0, 0}, {3514, 3515, 0, 0}, {9807, 9807, 1120, 45}, {9834, 9847, 86, 45},
    {1510, 1523, 100, 57}, {1220, 1247, 0, 0}, {1080, 1088, 54, 68}, {3502, 3502, 0, 0},
    // The industry screen: buildings of levels 0-3, hit masks, expansions of levels 1-3, extras,
    // placards, the first animation frame; technology; building windows; the engineer.
    {7000, 7014, 0, 0}, {7016, 7030, 0, 0}, {7032, 7046, 0, 0}, {7048, 7062, 0, 0},
    {7100, 7114, 0, 0}, {7116, 7130, 0, 0}, {7132, 7146, 0, 0}, {7148, 7162, 0, 0},
    {7316, 7321, 0, 0}, {7332, 7337, 0, 0}, {7348, 7353, 0, 0}, {7070, 7071, 0, 0},
    {6001, 6011, 39, 35}, {6012, 6012, 39, 80}, {6013, 6013, 39, 35}, {15000, 15000, 0, 0},
    {2303, 2360, 0, 0}, {2372, 2400, 60, 60},
    // The text page's picture of each technology (2199 + the technology's offset): the whole screen.
    {2199, 2227, 640, 480},
    // The armory: the row buttons of unit cells 0-24 (released, selected) and the plaque of each unit kind.
    {7520, 7569, 60, 56}, {7580, 7606, 179, 183},
    // The construction dialog of buildings 0-6 and the power plant (11), 9250 + 5 building, and the
    // expansion dialog to picture levels 1-4, 9250 + 5 building + level.
    {9250, 9284, 0, 0}, {9305, 9309, 0, 0},
    // The engineer's dialog: its fort, depot and port buttons (released, pressed) and its three strips.
    {7210, 7215, 38, 32}, {7216, 7216, 328, 56}, {7217, 7218, 328, 14},
};

// The builders of the four building windows another helper owns.
bool FromWindowsBuilder(const std::string& where)
{
    for (const char* name : {"BuildArmoryTemplate", "BuildShipyardTemplate", "BuildUniversityTemplate",
                             "BuildWarehouseTemplate"})
        if (where.rfind(name, 0) == 0) return true;
    return false;
}

bool In(int32_t n, int32_t first, int32_t last) { return n >= first && n <= last; }

void Collect(const TView* view, const std::string& where, std::vector<WantedPicture>& out)
{
    if (const auto* picture = dynamic_cast<const TPicture*>(view)) {
        const std::string paneWhere = where + " '" + [&] {
            std::string s(4, ' ');
            for (int i = 0; i < 4; ++i) s[size_t(i)] = char((view->fIdentifier >> (24 - 8 * i)) & 0xFF);
            return s;
        }() + "'";
        const bool button = dynamic_cast<const TPictureButton*>(view) != nullptr ||
                            dynamic_cast<const TUpDownPictureButton*>(view) != nullptr;
        const int32_t w = button ? view->fSize.h : 0, h = button ? view->fSize.v : 0;
        if (picture->fPictureId > 0) {
            out.push_back({picture->fPictureId, w, h, paneWhere, button});
            // An up-down button shows the next picture while pressed; a two-picture button its second.
            if (dynamic_cast<const TUpDownPictureButton*>(view))
                out.push_back({picture->fPictureId + 1, w, h, paneWhere + " pressed", button, true});
        }
        if (dynamic_cast<const T2PictureButton*>(view) && view->fUserValue > 0 && view->fUserValue < 32768)
            out.push_back({view->fUserValue, w, h, paneWhere + " second", button, true});
    }
    for (const TView* sub : view->fSubViews) Collect(sub, where, out);
}

} // namespace

const std::vector<WantedPicture>& CataloguePictures()
{
    static const std::vector<WantedPicture> pictures = [] {
        std::vector<WantedPicture> out;
        for (const CatalogueRun& run : kCatalogue)
            for (int32_t n = run.fFirst; n <= run.fLast; ++n) out.push_back({n, run.fWidth, run.fHeight, "catalogue"});
        return out;
    }();
    return pictures;
}

std::vector<WantedPicture> TemplatePictures(const std::vector<NamedBuilder>& builders)
{
    std::vector<WantedPicture> out;
    for (const NamedBuilder& builder : builders) {
        if (!builder.fBuilder) continue;
        for (int32_t number = 1; number <= 32767; ++number) {
            TView* root = builder.fBuilder(nullptr, number);
            if (!root) continue;
            Collect(root, std::string(builder.fName) + " " + std::to_string(number), out);
            if (auto* window = dynamic_cast<TWindow*>(root))
                window->CloseAndFree();
            else
                root->Free();
        }
    }
    return out;
}

bool ReadDataSetPictures(const std::string& gameFolder, PictureSizes& out, std::string* error)
{
    const fs::path data = fs::path(gameFolder) / "Data";
    std::error_code ec;
    std::vector<fs::path> modules;
    for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        const bool picture = name.rfind("Pict", 0) == 0 && entry.path().extension() == ".gob";
        if (picture || name == "Cursors.gob") modules.push_back(entry.path());
    }
    if (ec) {
        if (error) *error = data.string() + ": " + ec.message();
        return false;
    }
    std::sort(modules.begin(), modules.end());
    for (const fs::path& path : modules) {
        os::ResModule module;
        if (!module.LoadFile(path.string(), error)) return false;
        for (const os::ResEntry& entry : module.Entries()) {
            if (!entry.fName.fIsName) continue;
            std::string name = entry.fName.fName;
            const bool cursor = name.rfind("~C", 0) == 0;
            if (cursor) name.erase(0, 2);
            const size_t dot = name.find('.');
            if (dot != std::string::npos) name.erase(dot);
            if (name.empty() || name.size() > 6 ||
                !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::span<uint8_t> bytes = module.Data(entry);
            if (bytes.size() < BitmapInfoHeader::kSize) continue;
            const BitmapInfoHeader header = BitmapInfoHeader::Load(bytes.data());
            out[std::stoi(name) + (cursor ? kCursorKey : 0)] = {header.fWidth, std::abs(header.fHeight), path.filename().string()};
        }
    }
    return true;
}

bool ReadListedPictures(const std::string& sourcesFolder, PictureSizes& out, std::string* error)
{
    const fs::path folder = fs::path(sourcesFolder) / "pictures";
    std::error_code ec;
    std::vector<fs::path> lists;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") lists.push_back(entry.path());
    if (ec) {
        if (error) *error = folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(lists.begin(), lists.end());
    for (const fs::path& path : lists) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<PictureLine> lines;
        if (!in || !ParsePictureList(text.str(), path.string(), lines, error)) {
            if (error && error->empty()) *error = path.string() + ": cannot be read";
            return false;
        }
        for (const PictureLine& line : lines)
            out[line.fId] = {line.fWidth, line.fHeight, path.stem().string() + ".gob"};
    }
    LogPalette palette; // the cursors' sizes do not depend on their colours
    palette.fEntries.assign(256, PaletteEntry{});
    for (int32_t n = kFirstCursor; n < kFirstCursor + kCursorCount; ++n) {
        const Canvas cursor = DrawCursor(n, palette);
        out[kCursorKey + n] = {cursor.fWidth, cursor.fHeight, "Cursors.gob"};
    }
    return true;
}

std::string PictureOwner(int32_t number, const std::string& where, bool button)
{
    if (FromWindowsBuilder(where)) return "windows";
    const int32_t n = number;
    if (In(n, 3750, 3772) || In(n, 3780, 3869) || In(n, 3870, 3949) || In(n, 3970, 3975) || n == 3001)
        return "battle";
    if (In(n, 4601, 4685) && !In(n, 4618, 4624) && n != 4640 && n != 4650) return "lounge";
    if (In(n, 6000, 6013) || In(n, 7000, 7999) || In(n, 15000, 16999) || In(n, 2199, 2400) ||
        In(n, 9200, 9284) || In(n, 9800, 9836) || In(n, 9900, 9936) || In(n, 3512, 3515) || In(n, 1510, 1523) ||
        In(n, 1220, 1279) || In(n, 1080, 1088) || n == 3502 || n == 9807 || In(n, 9834, 9847))
        return "artdomestic";
    static const std::set<int32_t> screens = {950,  1016, 1021, 1031, 2101, 2102, 2200, 4100, 4139, 4149,
                                              4200, 4201, 4300, 4500, 4503, 4520, 4540, 4590, 4592, 4595, 4599,
                                              4600, 5000, 8452, 8530, 8800, 9421, 9423, 9425, 9427, 3000, 3002,
                                              3005, 1330, 4122, 3500, 9478, 4071, 1541, 1542, 9420, 4541,
                                              4535, 4536, 4640, 4650, 4521, 4557};
    if (screens.count(n) || In(n, 9514, 9516) || In(n, 9410, 9413) || In(n, 9480, 9506) || In(n, 4357, 4363) ||
        In(n, 4618, 4624) || In(n, 4311, 4317) || In(n, 4301, 4310) || In(n, 4560, 4599))
        return "artscreens";
    if (button || n >= kCursorKey) return "artbuttons";
    return "unassigned";
}

std::vector<PictureProblem> CheckPictures(const std::vector<WantedPicture>& wanted, const PictureSizes& present)
{
    // One entry a number: the size the catalogue gives, else the size most panes naming the number give,
    // else the size most buttons give whose pressed or second picture it is (the first of equals), and
    // every asker.
    using SizeCounts = std::vector<std::pair<std::pair<int32_t, int32_t>, int>>; // in first-asked order
    struct Asked {
        std::string fWhere;
        bool fButton = false;
        int fOthers = 0;
        bool fCatalogue = false;
        SizeCounts fSizes, fCompanionSizes;
    };
    auto count = [](SizeCounts& sizes, std::pair<int32_t, int32_t> size) {
        auto found = std::find_if(sizes.begin(), sizes.end(), [&](const auto& s) { return s.first == size; });
        if (found == sizes.end())
            sizes.push_back({size, 1});
        else
            ++found->second;
    };
    std::map<int32_t, Asked> asked;
    for (const WantedPicture& w : wanted) {
        auto [it, fresh] = asked.try_emplace(w.fNumber, Asked{w.fWhere, w.fButton, 0, false, {}, {}});
        Asked& a = it->second;
        if (!fresh) ++a.fOthers;
        a.fButton = a.fButton || w.fButton;
        if (w.fWidth == 0 || a.fCatalogue) continue;
        a.fCatalogue = w.fWhere == "catalogue";
        if (a.fCatalogue) a.fSizes.clear();
        count(w.fCompanion ? a.fCompanionSizes : a.fSizes, {w.fWidth, w.fHeight});
    }
    std::vector<PictureProblem> problems;
    for (const auto& [number, a] : asked) {
        const std::string who = a.fWhere + (a.fOthers ? " and " + std::to_string(a.fOthers) + " more" : "");
        const std::string what = number >= kCursorKey ? "cursor " : "";
        const auto found = present.find(number);
        std::pair<int32_t, int32_t> size{0, 0};
        int most = 0;
        for (const auto& [s, n] : a.fSizes.empty() ? a.fCompanionSizes : a.fSizes)
            if (n > most) size = s, most = n;
        std::string text;
        if (found == present.end())
            text = what + "missing (" + who + ")";
        else if (size.first && (found->second.fWidth != size.first || found->second.fHeight != size.second))
            text = what + "is " + std::to_string(found->second.fWidth) + " x " +
                   std::to_string(found->second.fHeight) + ", wants " + std::to_string(size.first) + " x " +
                   std::to_string(size.second) + " (" + who + ")";
        else
            continue;
        const int32_t shown = number >= kCursorKey ? number - kCursorKey : number;
        problems.push_back({shown, PictureOwner(number, a.fWhere, a.fButton), text});
    }
    return problems;
}

} // namespace tools
