// render-industry: lays out the industry screen's pictures of a game folder as the screen composes them,
// into an 8-bit BMP, so the town and its buildings can be looked at before the screen exists.
//   render-industry --game-dir DIR --out FILE.bmp [--levels L0,L1,...,L15] [--expanding B,...] [--extras]
//                   [--masks] [--frame N]
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/IndustryRender.h"

namespace {

int Usage()
{
    std::fprintf(
        stderr,
        "usage: render-industry --game-dir DIR --out FILE.bmp [--levels L0,...,L15] [--expanding B,...]\n"
        "                       [--extras] [--masks] [--frame N]\n"
        "  Composes picture 6000 and the buildings of DIR/Data/PictUniv.gob at their sites, in the\n"
        "  screen's order: building b at level Lb (0-3, -1 not shown; all 1 by default), the buildings\n"
        "  named by --expanding with an expansion going up, the two extra pictures with --extras, the\n"
        "  outlines of the hit masks with --masks, frame N of the working buildings' smoke with --frame.\n");
    return 2;
}

// Splits the text at commas and appends each whole number to out. An empty text gives true and no
// numbers, "1,,2" is refused, and "1,2," gives just 1 and 2 because nothing is read after the last
// comma. On false, the numbers before the bad item remain in out, so callers must drop it.
bool Numbers(const std::string& text, std::vector<int>& out)
{
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "3x" leaves end at the x. An empty
        // item leaves end on the terminator and needs its own test.
        if (item.empty() || *end != '\0') return false;
        out.push_back(int(v));
    }
    return true;
}

} // namespace

// Fills the scene from the options, then loads, composes and writes. Bad use gives 2; a failed
// load, absent pictures or a failed write give 1.
int main(int argc, char** argv)
{
    std::string gameDir, out;
    tools::IndustryScene scene{};
    // The braces above set the levels to 0, which is itself a valid level, so the default of 1 has
    // to be written out.
    for (int b = 0; b < tools::kIndustryBuildings; ++b) scene.fLevel[b] = 1, scene.fExpanding[b] = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following word and moves i past it, or gives an empty string at the end. An
        // empty --out is then caught after the loop, and an empty --levels by its count.
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        std::vector<int> v;
        if (a == "--game-dir")
            gameDir = next();
        else if (a == "--out")
            out = next();
        else if (a == "--levels") {
            // One level per building is required, so a short list cannot shift or leave out
            // buildings unnoticed.
            if (!Numbers(next(), v) || v.size() != size_t(tools::kIndustryBuildings)) return Usage();
            for (int b = 0; b < tools::kIndustryBuildings; ++b) {
                if (v[size_t(b)] < -1 || v[size_t(b)] > 3) return Usage();
                scene.fLevel[b] = v[size_t(b)];
            }
        } else if (a == "--expanding") {
            if (!Numbers(next(), v)) return Usage();
            for (int b : v) {
                // The number becomes an array index, so it is checked first. Buildings add up over
                // repeated --expanding options.
                if (b < 0 || b >= tools::kIndustryBuildings) return Usage();
                scene.fExpanding[b] = true;
            }
        } else if (a == "--extras")
            scene.fExtras[0] = scene.fExtras[1] = true;
        else if (a == "--masks")
            scene.fMaskOutlines = true;
        else if (a == "--frame") {
            if (!Numbers(next(), v) || v.size() != 1 || v[0] < 0) return Usage();
            scene.fAnimationFrame = v[0];
        } else
            return Usage();
    }
    if (gameDir.empty() || out.empty()) return Usage();
    tools::PictureModule pictures;
    std::string error;
    if (!pictures.Load(gameDir + "/Data/PictUniv.gob", tools::IndustryPictureIds(), &error)) {
        std::fprintf(stderr, "render-industry: %s\n", error.c_str());
        return 1;
    }
    // Asked separately from the load, so that a file without the base picture gives a clear
    // message.
    if (!pictures.Find(6000)) {
        std::fprintf(stderr, "render-industry: %s/Data/PictUniv.gob has no industry pictures\n",
                     gameDir.c_str());
        return 1;
    }
    if (!tools::WriteBmp(out, tools::RenderIndustry(pictures, scene), pictures.Palette(), &error)) {
        std::fprintf(stderr, "render-industry: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
