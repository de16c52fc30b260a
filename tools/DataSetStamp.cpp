// The data set's stamp: what a build was made from and what it made, written last and compared first.
#include "tools/DataSetStamp.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "oslayer/Fs.h"
#include "oslayer/Sha256.h"
#include "tools/ArtSources.h"
#include "tools/DataSet.h"

namespace fs = std::filesystem;

namespace tools {

namespace {

// Opens the inputs text, and so every stamp. StampMatches compares that text byte for byte, so
// changing this line makes existing stamps stop matching.
constexpr std::string_view kStampHead = "talvorensia data set stamp 1\n";

// Every file under the sources, by its path there and its bytes, in the order of the paths.
std::string SourcesDigest(const fs::path& sources)
{
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(sources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.emplace_back(it->path().lexically_relative(sources).generic_string(), it->path());
    // Directory iteration has no specified order, so sorting by relative name keeps the digest the
    // same for the same files.
    std::sort(files.begin(), files.end());
    os::Sha256 hash;
    std::vector<uint8_t> bytes;
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The name and size, each closed by a zero byte, mark where one file ends and the next
        // begins: "a" holding "bc" is hashed as a, 0, 2, 0, bc. Without them, bytes moving between
        // a name and its contents could give the same digest.
        const std::string head = name + '\0' + std::to_string(bytes.size()) + '\0';
        hash.Add(std::span(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
        hash.Add(bytes);
    }
    return std::to_string(files.size()) + " " + os::HexOf(hash.Finish());
}

// "SIZE TIME" of a file as it is now (its time in the file system's own units), or "" when it is not there.
std::string SizeAndTime(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const uintmax_t size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec);
    if (ec) return {};
    return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

// Stamp records are one line each, so a newline inside a value would start a false record; "a\nb"
// is stored as "a b".
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

// Gives the inputs as plain text, one per line in a fixed order. Anything new that affects the
// built files must get a line here, or a changed value would still match the old stamp. A null
// sources adds no package lines.
std::string DataSetInputs(const BuildOptions& options, const ArtSources* sources)
{
    std::ostringstream out;
    out << kStampHead << "builder " << OneLine(options.fBuilder) << "\n";
    out << "sources " << SourcesDigest(options.fSources) << "\n";
    out << "art " << (options.fUseArt ? 1 : 0) << "\n";
    if (sources)
        for (const ArtPackage& p : sources->Packages())
            out << "package " << p.fName << " " << p.fVersion << " " << OneLine(p.fRoot.string()) << "\n";
    out << "fonts " << (options.fCopyFonts ? 1 : 0) << " " << OneLine(options.fFontFolder) << "\n";
    // A font that is not there still gets its line, with an empty size and time, so installing it
    // later changes the text and the stamp no longer matches.
    if (options.fCopyFonts)
        for (const FontSource& font : kFontSources)
            for (const char* path : {font.fSystemPath, font.fPreferredPath})
                if (path) out << "font " << path << " " << SizeAndTime(fs::path(options.fFontFolder) / path) << "\n";
    return out.str();
}

// Checks the inputs first, then each recorded file against the disk. out is assigned only on
// success; on false it is left untouched.
bool StampMatches(const fs::path& gameFolder, const std::string& inputs, StampedBuild& out)
{
    std::ifstream in(gameFolder / kStampFile, std::ios::binary);
    if (!in) return false;
    const std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The inputs must be an exact prefix of the stamp; a stamp shorter than them fails too.
    if (stamp.compare(0, inputs.size(), inputs) != 0) return false;
    StampedBuild build;
    std::istringstream lines(stamp.substr(inputs.size()));
    std::string line;
    bool ended = false;
    while (std::getline(lines, line)) {
        if (line.rfind("note ", 0) == 0) {
            build.fNotes.push_back(line.substr(5));
        } else if (line.rfind("file ", 0) == 0) {
            // "file SIZE TIME PATH": the file must still be as it was written.
            const size_t afterSize = line.find(' ', 5);
            // For "file 12 345 Data/a b.txt" the spaces are found at 7 and 11, giving "12 345" and
            // "Data/a b.txt". The path comes last so that it may contain spaces.
            const size_t afterTime = afterSize == std::string::npos ? afterSize : line.find(' ', afterSize + 1);
            if (afterTime == std::string::npos) return false;
            const fs::path file = gameFolder / line.substr(afterTime + 1);
            if (SizeAndTime(file) != line.substr(5, afterTime - 5)) return false;
            build.fFiles.push_back(file.string());
        } else if (line == "end") {
            ended = true;
        } else {
            return false;
        }
    }
    if (!ended) return false; // a stamp cut short
    out = std::move(build);
    return true;
}

// Call this once the files are final: sizes and times are read from disk here, so a later write to
// a listed file makes StampMatches fail.
bool WriteStamp(const fs::path& gameFolder, const std::string& inputs, const StampedBuild& build,
                std::string* error)
{
    std::string stamp = inputs;
    for (const std::string& note : build.fNotes) stamp += "note " + OneLine(note) + "\n";
    std::set<std::string> listed;
    for (const std::string& made : build.fFiles) {
        const std::string relative = fs::path(made).lexically_relative(gameFolder).generic_string();
        // A file reported twice gets one line.
        if (!listed.insert(relative).second) continue;
        const std::string sizeAndTime = SizeAndTime(gameFolder / relative);
        if (sizeAndTime.empty()) {
            if (error) *error = "the data set's file " + made + " is missing after the build";
            return false;
        }
        stamp += "file " + sizeAndTime + " " + relative + "\n";
    }
    stamp += "end\n";
    return os::WriteWholeFile((gameFolder / kStampFile).string(),
                              std::span(reinterpret_cast<const uint8_t*>(stamp.data()), stamp.size()), error);
}

// With no stamp, StampMatches returns false. A failed removal is not reported.
void RemoveStamp(const fs::path& gameFolder)
{
    std::error_code ec;
    fs::remove(gameFolder / kStampFile, ec);
}

} // namespace tools
