// render-map: draws a region of a random world with the map pictures of a game folder, into an 8-bit
// BMP, so the map art can be looked at before the map screen exists.
//   render-map --game-dir DIR --out FILE.bmp [--left COL] [--top ROW] [--columns N] [--rows N] SEED-TEXT
#include <cstdio>
#include <cstring>
#include <string>

#include "oslayer/Fs.h"
#include <algorithm>
#include <vector>

#include "tools/MapRender.h"
#include "tools/Pictures.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace {

// Keeps the clock out of the result, so one seed text draws the same world on every run.
uint32_t FixedClock()
{
    return 1;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: render-map --game-dir DIR --out FILE.bmp [--left COL] [--top ROW] [--columns N]\n"
                 "                  [--rows N] [--plain] SEED-TEXT\n"
                 "  Draws columns COL.. and rows ROW.. (default: around the first great power's capital)\n"
                 "  of the random world of SEED-TEXT with the pictures of DIR/Data/PictUniv.gob.\n"
                 "  Railways, civilians, armies and fleets of a game under way are added unless --plain.\n");
    return 2;
}

} // namespace

// Loads the pictures, makes the world, chooses the region and draws it. Bad use gives 2, and a
// failure in loading, world making or writing gives 1.
int main(int argc, char** argv)
{
    std::string gameDir, out, seed;
    // For left and top, -1 means not given; each is then worked out from the capital.
    int left = -1, top = -1, columns = 14, rows = 10;
    bool plain = false;
    // A word without "--" is the seed text and the last one wins, so a seed with spaces must be
    // quoted.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--game-dir")
            gameDir = next();
        else if (a == "--out")
            out = next();
        else if (a == "--left")
            left = std::atoi(next().c_str());
        else if (a == "--top")
            top = std::atoi(next().c_str());
        else if (a == "--columns")
            columns = std::atoi(next().c_str());
        else if (a == "--rows")
            rows = std::atoi(next().c_str());
        else if (a == "--plain")
            plain = true;
        else if (a.rfind("--", 0) == 0)
            return Usage();
        else
            seed = a;
    }
    // The limit on rows also matters to the clamp below, which needs kMapRows - rows to be no less
    // than 0.
    if (gameDir.empty() || out.empty() || seed.empty() || columns <= 0 || rows <= 0 || columns > 108 ||
        rows > 60)
        return Usage();
    tools::MapRenderer renderer;
    std::string error;
    if (!renderer.Load(gameDir + "/Data/PictUniv.gob", &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    // The clock and the empty word list are set before the world is made, so nothing from the game
    // folder affects its names.
    SetSeedClock(&FixedClock);
    SetOffensiveWords({});
    TMapMgr map;
    RandomWorldReport report;
    std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, seed, &report);
    if (!ocean) {
        std::fprintf(stderr, "render-map: the world \"%s\" cannot be made: %s\n", seed.c_str(),
                     report.fError.c_str());
        return 1;
    }
    if (!plain) renderer.Decorate(map);
    // Only a side that is still negative is filled in, so --left can be combined with a centred
    // top. If no tile matches, the region starts at 0.
    if (left < 0 || top < 0) {
        for (int tile = 0; tile < kNumTiles; ++tile)
            if ((map.fTiles[size_t(tile)].fFlags & kTileNationalCapital) &&
                map.fTiles[size_t(tile)].fOwner == 0) {
                // A tile number is row times kMapColumns plus column. With 14 columns and 10 rows,
                // a capital at column 20, row 30 gives left 13 and top 25. Column 3 gives -4,
                // which is raised to 0 after the loop.
                if (left < 0) left = tile % kMapColumns - columns / 2;
                if (top < 0) top = std::clamp(tile / kMapColumns - rows / 2, 0, kMapRows - rows);
                break;
            }
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    const tools::Canvas picture = renderer.Render(map, left, top, columns, rows);
    if (!tools::WriteBmp(out, picture, renderer.Palette(), &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    // The ocean goes before the map it was made with, and the globals are cleared before both are
    // gone.
    ocean.reset();
    gOcean = nullptr;
    gMapMgr = nullptr;
    return 0;
}
