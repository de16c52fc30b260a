// make-dataset: builds the default data set from its text sources into a game folder.
//   make-dataset --sources data --out GAME_FOLDER [--art] [--art-folder DIR]... [--fonts FOLDER] [--no-fonts]
//                [--rebuild]
#include <cstdio>
#include <string>
#include <vector>

#include "oslayer/Fs.h"
#include "tools/DataSet.h"
#include "tools/DataSetStamp.h"

namespace {

// Returns the exit status for a wrong command line, so main can print the text and leave in one
// statement.
int Usage()
{
    std::fprintf(stderr,
                 "usage: make-dataset --sources DATA --out GAME_FOLDER [--art] [--art-folder DIR]...\n"
                 "                    [--fonts FOLDER] [--no-fonts] [--rebuild]\n"
                 "  --art             converts the pictures of kind \"art\" from the free art packages\n"
                 "                    installed (wesnoth-*-data, freeciv-data, freecol, fonts-oldstandard);\n"
                 "                    without it, or when a package is missing, they are placeholders\n"
                 "  --art-folder DIR  also looks for a package unpacked into DIR (dpkg-deb -x, with its\n"
                 "                    control file from dpkg-deb -e in DIR/DEBIAN); implies --art\n"
                 "  --rebuild         builds every file again, even when GAME_FOLDER/Data/dataset.stamp says\n"
                 "                    that this program built the folder from the same sources, packages and\n"
                 "                    fonts and nothing has changed it since (then the folder is left as it is)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    tools::BuildOptions options;
    std::vector<std::string> notes;
    // The options hold only a pointer to the notes, so the vector must outlive the BuildDataSet
    // call.
    options.fNotes = &notes;
    bool rebuild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value matches only when another argument follows. A trailing
        // --out therefore falls through every branch to the usage text.
        if (arg == "--sources" && i + 1 < argc)
            options.fSources = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            options.fOut = argv[++i];
        else if (arg == "--fonts" && i + 1 < argc)
            options.fFontFolder = argv[++i];
        else if (arg == "--no-fonts")
            options.fCopyFonts = false;
        else if (arg == "--rebuild")
            rebuild = true;
        else if (arg == "--art")
            options.fUseArt = true;
        else if (arg == "--art-folder" && i + 1 < argc) {
            // Naming a folder turns art on by itself, so --art need not be given too. The option
            // may be repeated, and the folders keep the order of the command line.
            options.fUseArt = true;
            options.fArtFolders.push_back(argv[++i]);
        } else
            return Usage();
    }
    // Checked after the whole command line is read, so the options can come in any order.
    if (options.fSources.empty() || options.fOut.empty()) return Usage();
    // A folder this very program built from the same inputs is left as it is.
    options.fBuilder = os::ProgramFileIdentity();
    // The stamp is what lets a build leave an unchanged folder alone, so it has to be gone before
    // BuildDataSet runs. Parsing only sets a flag, since --rebuild may stand before the --out that
    // names the folder.
    if (rebuild) tools::RemoveStamp(options.fOut);
    std::string error;
    const bool ok = tools::BuildDataSet(options, nullptr, &error);
    // Notes are printed before the result is looked at, so those gathered by a failed build are
    // shown too, ahead of its error.
    for (const std::string& n : notes) std::fprintf(stderr, "make-dataset: %s\n", n.c_str());
    if (!ok) {
        std::fprintf(stderr, "make-dataset: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
