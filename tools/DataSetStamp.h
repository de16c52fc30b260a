// The stamp of a built data set: what it was built from (the sources, the art packages and their versions,
// the fonts, the options and the builder itself) and the files it made, each with its size and time, and the
// notes the build gave. It is written last, once every file is in place, and compared first: a game folder
// whose stamp matches is left as it is, in a fraction of the time a build takes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class ArtSources;
struct BuildOptions;

// The stamp's file in the game folder.
constexpr const char* kStampFile = "Data/dataset.stamp";

// The stamp's first part: the builder, the options, a digest of every source file (its path under the
// sources and its bytes), the art packages found with their versions and where they lie, and the fonts the
// build may copy with their sizes and times. Two builds with the same first part make the same bytes.
std::string DataSetInputs(const BuildOptions& options, const ArtSources* sources);

// What a folder's stamp recorded when it matched.
struct StampedBuild {
    std::vector<std::string> fFiles; // the files made, as paths in the game folder
    std::vector<std::string> fNotes; // the notes the build gave
};
// True when the folder's stamp was written for these inputs and every file it lists is there with the size
// and time it had when the stamp was written (a file changed or removed since makes it false).
bool StampMatches(const std::filesystem::path& gameFolder, const std::string& inputs, StampedBuild& out);
// Writes the stamp (the files as written by the build, under the game folder). False with the reason when it
// cannot be written or a file is missing.
bool WriteStamp(const std::filesystem::path& gameFolder, const std::string& inputs, const StampedBuild& build,
                std::string* error);
// Removes it: a build that begins makes the folder's stamp void until it ends.
void RemoveStamp(const std::filesystem::path& gameFolder);

} // namespace tools
