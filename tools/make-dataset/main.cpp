// make-dataset: builds the default data set from its text sources into a game folder.
//   make-dataset --sources data --out GAME_FOLDER [--no-fonts]
#include <cstdio>
#include <string>

#include "tools/DataSet.h"

int main(int argc, char** argv)
{
    tools::BuildOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sources" && i + 1 < argc) options.fSources = argv[++i];
        else if (arg == "--out" && i + 1 < argc) options.fOut = argv[++i];
        else if (arg == "--fonts" && i + 1 < argc) options.fFontFolder = argv[++i];
        else if (arg == "--no-fonts") options.fCopyFonts = false;
        else {
            std::fprintf(stderr, "usage: make-dataset --sources DATA --out GAME_FOLDER [--fonts FOLDER] [--no-fonts]\n");
            return 2;
        }
    }
    if (options.fSources.empty() || options.fOut.empty()) {
        std::fprintf(stderr, "usage: make-dataset --sources DATA --out GAME_FOLDER [--fonts FOLDER] [--no-fonts]\n");
        return 2;
    }
    std::string error;
    if (!tools::BuildDataSet(options, nullptr, &error)) {
        std::fprintf(stderr, "make-dataset: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
