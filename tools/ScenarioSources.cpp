// Building the data set's scenarios from their text sources.
#include "tools/ScenarioSources.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/DataSet.h"
#include "tools/ScenarioChecks.h"
#include "world/WorldHelpers.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"
#include "world/turn/StartScript.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"
#include "worldgen/WorldMakingScope.h"

namespace fs = std::filesystem;

namespace tools {

namespace {

// Folder numbers run from 0 to 63; BuildScenarios never looks at a folder s64.
constexpr int kMaxScenarios = 64;

// Hands back false so that a caller can store the reason and leave in one statement, `return
// Fail(...)`. A null `error` is allowed: the message is then dropped and the result is still
// false.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// A fixed clock: the same sources give the same world on every build.
uint32_t FixedClock()
{
    return 1;
}

// An empty file counts as read and leaves `out` empty; only a file that can't be opened fails
// here.
bool ReadSource(const fs::path& path, std::string& out, std::string* error)
{
    // Binary mode keeps the bytes as they are on every platform, so a Windows line end arrives as
    // "\r\n" and ParseWorld has to strip the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + path.string());
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

struct WorldSource {
    std::string fSeed;
    // Map tile of each capital, indexed by great power; -1 until a line names it.
    std::array<int, kNumGreatPowers> fCapitals;
};

// "seed TEXT" and "capital POWER TILE" for each great power 0-6.
bool ParseWorld(const std::string& text, const std::string& sourceName, WorldSource& world,
                std::string* error)
{
    world.fCapitals.fill(-1);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and '#' lines are skipped, so the number in a message is the one an
        // editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = sourceName + " line " + std::to_string(number);
        // Tested before the line is split into words, because the seed is the whole rest of the
        // line, inner spaces included.
        if (line.rfind("seed ", 0) == 0) {
            world.fSeed = line.substr(5);
            continue;
        }
        std::istringstream words(line);
        std::string key;
        int power = -1;
        int tile = -1;
        std::string extra;
        // The last read has to fail: "capital 3 1200" passes, "capital 3" lacks its tile and
        // "capital 3 1200 x" has a word too many.
        if (!(words >> key >> power >> tile) || key != "capital" || (words >> extra))
            return Fail(error,
                        where + ": \"" + line + "\" is neither \"seed TEXT\" nor \"capital POWER TILE\"");
        // Must stay ahead of the lookups below, which use `power` as an array index.
        if (power < 0 || power >= kNumGreatPowers)
            return Fail(error, where + ": no great power " + std::to_string(power));
        if (world.fCapitals[size_t(power)] != -1)
            return Fail(error, where + ": a second capital for great power " + std::to_string(power));
        world.fCapitals[size_t(power)] = tile;
    }
    // Completeness can only be judged after the last line, since seed and capitals may stand in
    // any order.
    if (world.fSeed.empty()) return Fail(error, sourceName + ": no seed text");
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (world.fCapitals[size_t(p)] == -1)
            return Fail(error, sourceName + ": no capital for great power " + std::to_string(p));
    return true;
}

// Each great power's capital is marked on a tile of its own land, where the game founds it: a site the
// capital-site screen offers, so that the capital's port opens onto the power's own waters and its ships
// can sail.
bool MarkCapitals(TMapMgr& map, const WorldSource& world, const std::string& sourceName, std::string* error)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const int tile = world.fCapitals[size_t(p)];
        TileRec* t = map.GetTile(tile);
        const std::string capital =
            sourceName + ": the capital of great power " + std::to_string(p) + ", tile " + std::to_string(tile);
        // The null test comes first because the other two read through `t`.
        if (!t || t->fTerrain == kSeaTerrain || t->fOwner != p) return Fail(error, capital + ", is not its land");
        if (!map.IsCapitalSite(tile, p))
            return Fail(error, capital + ", is no capital site: it holds no port on the power's own waters");
        // Or-ed in so that the tile's other flags survive.
        t->fFlags = uint16_t(t->fFlags | kTileNationalCapital);
    }
    return true;
}

} // namespace

// Works in two stages: the texts are parsed and converted first, then the world is made and the
// script checked against it. On failure `out` may already be partly filled, so use it only when
// the result is true.
bool BuildScenario(const std::string& worldText, const std::string& scriptText, const std::string& infoText,
                   const ScenarioSetting& setting, const std::string& sourceName, ScenarioFiles& out,
                   std::string* error)
{
    WorldSource world;
    if (!ParseWorld(worldText, sourceName + "/world.txt", world, error)) return false;
    // The script's texts are the game's (Windows-1252); the sources are UTF-8.
    std::string scriptCp1252;
    if (!Utf8ToCp1252(scriptText, scriptCp1252))
        return Fail(error, sourceName + "/script.txt holds a character Windows-1252 does not have");
    std::vector<uint8_t> script;
    std::string why;
    if (!CompileStartScript(scriptCp1252, script, &why))
        return Fail(error, sourceName + "/script.txt, " + why);
    if (!Utf8ToCp1252(infoText, out.fInfo))
        return Fail(error, sourceName + "/info.txt holds a character Windows-1252 does not have");

    // Whatever the process holds (a game, another build's world) is as it was once the scenario is built.
    const TWorldMakingScope keep;
    // Clock and word list are set after `keep` exists and before the world is made, so the
    // process's own state can't influence the result.
    SetSeedClock(&FixedClock);
    SetOffensiveWords({});
    TMapMgr map;
    map.fFlat = 1;
    RandomWorldReport report;
    std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, world.fSeed, &report);
    bool ok = true;
    if (!ocean) {
        // Recorded in `ok` instead of returned, so that the cleanup at the end runs on this path
        // too.
        ok = Fail(error, sourceName + "/world.txt: no world from the seed text \"" + world.fSeed +
                             "\": " + report.fError);
    } else {
        // Capitals are marked first, so the script is checked against the finished map; if marking
        // fails, the script check is skipped and the first reason stands.
        ok = MarkCapitals(map, world, sourceName + "/world.txt", error) &&
             CheckScenarioScript(ReadScriptLines(scriptCp1252), map, out.fInfo, setting,
                                 sourceName + "/script.txt", error);
        // Taken after MarkCapitals, so the saved map carries the capital flags.
        out.fMap = MakeScenarioMapBytes(map);
        out.fScript = std::move(script);
    }
    // The ocean is destroyed while `map` is still alive and gMapMgr still set; the global is then
    // cleared because `map` is a local and ends with this function.
    ocean.reset();
    gMapMgr = nullptr;
    return ok;
}

// Stops at the first scenario that fails; files of lower-numbered scenarios written before it stay
// in place.
bool BuildScenarios(const std::string& sources, const std::string& out, std::vector<std::string>* written,
                    std::string* error)
{
    const fs::path folder = fs::path(sources) / "scenarios";
    std::error_code ec;
    // A data set without scenarios is valid and builds nothing. The `ec` overload reports trouble
    // as false instead of throwing.
    if (!fs::is_directory(folder, ec)) return true;
    for (int n = 0; n < kMaxScenarios; ++n) {
        const fs::path dir = folder / ("s" + std::to_string(n));
        // Gaps in the numbering are allowed: s0 and s5 can stand alone.
        if (!fs::is_directory(dir, ec)) continue;
        std::string world, script, info;
        if (!ReadSource(dir / "world.txt", world, error) || !ReadSource(dir / "script.txt", script, error) ||
            !ReadSource(dir / "info.txt", info, error))
            return false;
        ScenarioFiles files;
        if (!BuildScenario(world, script, info, ReadScenarioSetting(sources, n), dir.string(), files, error))
            return false;
        const fs::path target = fs::path(out) / "Scenario" / ("s" + std::to_string(n));
        // Reached only once the whole scenario has passed, so a refused one writes none of its
        // three files. For n = 7 the first is <out>/Scenario/s7.map.
        if (!WriteIfChanged(target.string() + ".map", files.fMap, written, error) ||
            !WriteIfChanged(target.string() + ".scn", files.fScript, written, error) ||
            !WriteIfChanged(target.string() + ".inf", std::vector<uint8_t>(files.fInfo.begin(), files.fInfo.end()),
                       written, error))
            return false;
    }
    return true;
}

} // namespace tools
