// print-world: makes the random world of a seed text and prints it as text with the verifier's
// findings. Usage: print-world [--check-only] [--hash] [--flat] [--game-dir DIR] SEED-TEXT...
#include <cstdio>
#include <cstring>
#include <string>

#include "oslayer/Fs.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace {

// A fixed clock, so a world and its names print the same on every run.
uint32_t FixedClock()
{
    return 1;
}

// Returns 2 so that main can print the help and leave with the bad-use status in one statement.
int Usage()
{
    std::fprintf(stderr,
                 "usage: print-world [--check-only] [--hash] [--flat] [--game-dir DIR] SEED-TEXT...\n"
                 "  Prints the random world of each seed text (map, zones, the verifier's findings).\n"
                 "  --check-only    prints one line of findings per seed text\n"
                 "  --hash          also prints the hash of the world's bytes\n"
                 "  --flat          makes flat worlds (columns do not wrap east to west)\n"
                 "  --game-dir DIR  names are filtered by the refused words of that game folder\n"
                 "                  (without it no file is read: a world is the same from any folder)\n"
                 "  Exit status 1 when any world fails a check or cannot be made.\n");
    return 2;
}

// The refused words of the game folder, or none without one.
bool UseRefusedWordsOf(const char* gameDir)
{
    // The list is set even when it is empty, so the names depend on the seed text alone and no
    // file is touched.
    if (!gameDir) {
        SetOffensiveWords({});
        return true;
    }
    // A mistyped folder has to be refused here. Further down it would look like a folder that
    // merely has no word list, which passes without a message.
    if (!os::DirectoryExists(gameDir)) {
        std::fprintf(stderr, "print-world: no game folder \"%s\"\n", gameDir);
        return false;
    }
    // Must come before the load and the existence check, since both are given only
    // kOffensiveWordsPath and no folder.
    os::SetGameFolder(os::AbsolutePath(gameDir));
    std::string error;
    // A list that fails to load does not stop the run: names go unfiltered, with a warning only
    // when the file is there.
    if (!LoadOffensiveWords(kOffensiveWordsPath, &error)) {
        SetOffensiveWords({});
        if (os::FileExists(kOffensiveWordsPath))
            std::fprintf(stderr, "print-world: %s; names are not filtered\n", error.c_str());
    }
    return true;
}

} // namespace

// Each seed text gets a map and an ocean of its own, and a failure moves on to the next seed.
// Status 2 is kept for bad use and a missing game folder.
int main(int argc, char** argv)
{
    bool checkOnly = false;
    bool hash = false;
    const char* gameDir = nullptr;
    bool flat = false;
    int first = 1;
    // Options end at the first word without "--", and everything after it is a seed text. With
    // "--hash A --flat B" the seeds are "A", "--flat" and "B", and the world is not flat.
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--check-only") == 0) {
            checkOnly = true;
        } else if (std::strcmp(argv[first], "--hash") == 0) {
            hash = true;
        } else if (std::strcmp(argv[first], "--game-dir") == 0 && first + 1 < argc) {
            gameDir = argv[++first];
        } else if (std::strcmp(argv[first], "--flat") == 0) {
            flat = true;
        } else {
            return Usage();
        }
    }
    if (first >= argc) return Usage();
    if (!UseRefusedWordsOf(gameDir)) return 2;
    SetSeedClock(&FixedClock);
    int failures = 0;
    for (int a = first; a < argc; ++a) {
        const std::string seed = argv[a];
        TMapMgr map;
        map.fFlat = flat ? 1 : 0;
        RandomWorldReport report;
        std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, seed, &report);
        if (!ocean) {
            std::printf("\"%s\": cannot be made: %s\n", seed.c_str(), report.fError.c_str());
            ++failures;
            // The map dies at the end of this pass, so the global is cleared before going on to
            // the next seed.
            gMapMgr = nullptr;
            continue;
        }
        const uint64_t worldHash = HashWorldBytes(map, *ocean);
        // VerifyWorld is handed neither the map nor the ocean, so this has to run before the world
        // is taken down at the end of the pass.
        const WorldFindings findings = VerifyWorld(report.fOptions, FindMapTheme(seed));
        if (!findings.Ok()) ++failures;
        if (checkOnly) {
            std::printf("\"%s\": %s, %d zones, %d rivers, %d layouts, %d worlds", seed.c_str(),
                        findings.Ok() ? "ok" : "PROBLEMS", findings.fZones, findings.fRivers,
                        report.fLayoutAttempts, report.fWorldAttempts);
            // Padded to 16 digits, so 0xab prints as 00000000000000ab and hashes line up between
            // runs. The cast makes the argument match %llx where uint64_t is another type.
            if (hash) std::printf(", hash %016llx", static_cast<unsigned long long>(worldHash));
            std::printf("\n");
            for (const std::string& p : findings.fProblems) std::printf("  PROBLEM: %s\n", p.c_str());
        } else {
            std::printf("World \"%s\" (%d layouts, %d worlds tried)\n\n", seed.c_str(),
                        report.fLayoutAttempts, report.fWorldAttempts);
            std::fputs(DescribeWorld(map, *ocean, &findings).c_str(), stdout);
            if (hash) std::printf("Hash %016llx\n", static_cast<unsigned long long>(worldHash));
            std::printf("\n");
        }
        // The ocean is released while its map still exists, and the globals are cleared before the
        // next seed builds a new pair.
        ocean.reset();
        gOcean = nullptr;
        gMapMgr = nullptr;
    }
    // The count is reduced to 0 or 1 because an exit status may keep only its low eight bits,
    // where 256 failures would read as success.
    return failures ? 1 : 0;
}
