// make-palette: makes the game palette source from the free art, once; its output is committed as
// data/palette.txt. The data-set build never runs it.
//   make-palette --sources data [--art-folder DIR]... > data/palette.txt
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ArtSources.h"
#include "tools/DataSet.h"
#include "tools/MapArt.h"
#include "tools/PaletteMaker.h"

namespace fs = std::filesystem;

// Solves a circular need: the art is drawn with palette colours, yet the palette is made from the
// drawn art. Art is therefore drawn once with the fixed colours only, collected as RGBA, and
// handed to MakePaletteText at the end. A recipe that cannot be made is reported on stderr and
// left out, and the exit status is still 0.
int main(int argc, char** argv)
{
    std::string sources;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sources" && i + 1 < argc)
            sources = argv[++i];
        else if (arg == "--art-folder" && i + 1 < argc)
            folders.push_back(argv[++i]);
        else
            sources.clear(), i = argc;
    }
    // An unknown option, or one without its value, empties sources and ends the loop above, so bad
    // use and a missing --sources both end up here.
    if (sources.empty()) {
        std::fprintf(stderr, "usage: make-palette --sources DATA [--art-folder DIR]... > DATA/palette.txt\n");
        return 2;
    }
    tools::ArtSources art;
    art.Discover(folders, "/var/lib/dpkg/status");
    for (const char* needed : {"wesnoth-*-data", "freeciv-data", "freecol"})
        if (!art.Has(needed)) {
            std::fprintf(stderr, "make-palette: the package %s is missing\n", needed);
            return 1;
        }
    // A palette of the fixed colours alone gives the drawn pictures their colours while they are made.
    LogPalette fixedOnly;
    // All 256 entries must exist before the loop, because fIndex is used directly as a position in
    // the vector.
    fixedOnly.fEntries.assign(256, PaletteEntry{});
    for (const tools::FixedColour& f : tools::FixedColours())
        fixedOnly.fEntries[size_t(f.fIndex)] = {f.fRed, f.fGreen, f.fBlue, 0};
    const tools::PaletteMapper mapper(fixedOnly);
    std::vector<uint8_t> political;
    {
        std::ifstream in(fs::path(sources) / "maps" / "political.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // On failure the map is emptied, so the art book gets either a complete conversion or
        // nothing.
        if (!tools::ConvertPoliticalMap(text.str(), "political.txt", political, &error)) political.clear();
    }
    tools::ArtBook book(art, mapper, political);
    std::vector<tools::RgbaImage> pictures;
    for (const auto& entry : fs::directory_iterator(fs::path(sources) / "pictures")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // A line reads "id width height kind recipe". For example "12 64 32 art  hills" gives
            // w 64, h 32 and, with its leading blanks dropped, the recipe "hills".
            std::istringstream f(line);
            int id = 0, w = 0, h = 0;
            std::string kind, recipe;
            if (line.empty() || line[0] == '#' || !(f >> id >> w >> h >> kind) || kind != "art") continue;
            std::getline(f, recipe);
            recipe.erase(0, recipe.find_first_not_of(" \t"));
            // Masks are black and white only.
            if (recipe.rfind("region", 0) == 0 || recipe.find(" mask") != std::string::npos) continue;
            std::string error;
            if (auto img = book.Make(recipe, w, h, &error))
                pictures.push_back(*img);
            else
                std::fprintf(stderr, "make-palette: %s\n", error.c_str());
        }
    }
    std::fputs(tools::MakePaletteText(pictures).c_str(), stdout);
    return 0;
}
