// check-strings: lists every text the game asks for that a game folder's string modules lack, and, with
// --code, every string list the sources name that the register of string lists does not.
#include <cstdio>
#include <string>
#include <vector>

#include "oslayer/ResMod.h"
#include "tools/StringCheck.h"

namespace {

constexpr const char* kUsage = "usage: check-strings [--code SOURCE_ROOT] GAME_FOLDER\n";

} // namespace

// The exit status is 0 when nothing is missing or help was asked for, 1 when there are problems or
// the string modules can't be determined, and 2 for a wrong command line.
int main(int argc, char** argv)
{
    std::string game, code;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::printf("%s", kUsage);
            return 0;
        }
        // A --code with no value after it fails this test, and the next one because of its dashes,
        // so it ends at the usage text. So does a second game folder.
        if (arg == "--code" && i + 1 < argc) {
            code = argv[++i];
        } else if (game.empty() && arg.rfind("--", 0) != 0) {
            game = arg;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (game.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    int problems = 0;
    std::vector<std::string> modules;
    std::string error;
    if (!tools::FindStringModules(game, modules, &error)) {
        std::fprintf(stderr, "check-strings: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& path : modules) {
        os::ResModule strings;
        // A module that fails to load counts as one problem, and the remaining modules are still
        // checked.
        if (!strings.LoadFile(path, &error)) {
            std::fprintf(stderr, "check-strings: %s: %s\n", path.c_str(), error.c_str());
            ++problems;
            continue;
        }
        for (const tools::MissingString& m : tools::FindMissingStrings(strings)) {
            std::printf("%s: list %d entry %d missing (%s)\n", path.c_str(), int(m.fList), int(m.fEntry),
                        m.fWhat.c_str());
            ++problems;
        }
    }
    // The code check needs no string module, so it runs even when some of them failed to load.
    if (!code.empty()) {
        for (const tools::CodeListUse& use : tools::UnregisteredLists(tools::FindListNumbersInCode(code))) {
            std::printf("%s: string list %d is not in the register (platform/StringLists.cpp)\n",
                        use.fWhere.c_str(), int(use.fList));
            ++problems;
        }
    }
    if (problems == 0) std::printf("no string missing\n");
    // The count itself is not returned, because POSIX systems keep only the low 8 bits of an exit
    // status: 256 problems would look like 0.
    return problems == 0 ? 0 : 1;
}
