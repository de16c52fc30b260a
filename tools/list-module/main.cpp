// list-module: shows what resource modules hold (types, names, sizes; with --strings the texts too).
#include <cstdio>
#include <string>

#include "oslayer/ResMod.h"
#include "tools/ModuleListing.h"

// Arguments are handled strictly from left to right, each module being listed as it is reached. So
// --strings affects only the modules after it: "a --strings b" shows texts for b alone.
int main(int argc, char** argv)
{
    bool strings = false;
    int files = 0, failures = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--strings") {
            strings = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::printf("usage: list-module [--strings] MODULE...\n");
            return 0;
        }
        // Counted before loading, so a module that fails gives its own error and status 1, not the
        // usage text.
        ++files;
        os::ResModule module;
        std::string error;
        if (!module.LoadFile(arg, &error)) {
            std::fprintf(stderr, "%s: %s\n", arg.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %s", arg.c_str(), tools::ListModule(module, strings).c_str());
    }
    if (files == 0) {
        std::fprintf(stderr, "usage: list-module [--strings] MODULE...\n");
        return 2;
    }
    return failures ? 1 : 0;
}
