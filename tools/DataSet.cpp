// The default data set builder: language modules, the string module, picture modules, table and sound
// modules, fonts and the game folder's sub-folders.
#include "tools/DataSet.h"
#include "tools/Sounds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "oslayer/ResMod.h"
#include "tools/ArtSources.h"
#include "tools/DataSetStamp.h"
#include "tools/MapArt.h"
#include "tools/MediaSet.h"
#include "tools/NewsTables.h"
#include "tools/Pictures.h"
#include "tools/ScenarioSources.h"

namespace fs = std::filesystem;

namespace tools {

// Each entry gives the name the game opens, the fallback under the system's font folder and, for
// some, a preferred face with the package that holds it. BuildFiles takes the preferred face only
// when that package and the file itself are found. Entries without one come from DejaVu in every
// build.
const std::vector<FontSource> kFontSources = {
    {"WeBeBd__.ttf", "dejavu/DejaVuSans-Bold.ttf"}, // the bold sans of headings and buttons
    // The book face of the texts: a nineteenth-century face when fonts-oldstandard is there.
    {"Antqua.ttf", "dejavu/DejaVuSerif.ttf", "fonts-oldstandard/OldStandard-Regular.ttf",
     "fonts-oldstandard"},
    {"AntquaB.ttf", "dejavu/DejaVuSerif-Bold.ttf", "fonts-oldstandard/OldStandard-Bold.ttf",
     "fonts-oldstandard"},
    // The book face's small cut (cells up to 15 pixels, 11 points): a face drawn for the screen's small
    // sizes, whose letters keep their strokes there.
    {"AntquaS.ttf", "dejavu/DejaVuSerif.ttf"},
    {"AntquaSB.ttf", "dejavu/DejaVuSerif-Bold.ttf"},
};

namespace {

// Returns false in every case, so a caller can report and leave in one statement. A null error
// pointer is allowed and drops the message.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// Reads in binary because tables, sounds and fonts pass through here as well as texts, and their
// bytes must not be altered. The previous content of out is replaced, which lets BuildFiles use
// one string for many sources.
bool ReadText(const fs::path& path, std::string& out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + path.string());
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The sources of a folder, sorted by name so the build does not depend on the order the disk lists them.
std::vector<fs::path> SortedFiles(const fs::path& folder, std::string_view extension)
{
    // A folder that does not exist gives an empty list, so optional sources need no test by the
    // caller; only the languages are insisted on. An empty extension accepts every regular file,
    // as the tables need. Sub-folders are not entered.
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A module path of a language module ("Data/PictEngl.gob") inside the game folder.
fs::path InGameFolder(const std::string& out, const std::string& modulePath)
{
    // A module path may be written with backslashes, which outside Windows are ordinary characters
    // of a file name. Turned round, "Data\PictEngl.gob" lands in the Data folder instead of
    // becoming one oddly named file.
    std::string p = modulePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return fs::path(out) / p;
}

std::string Stem(const fs::path& p)
{
    return p.stem().string();
}

// The plan of a screen recipe ("screen BACKGROUND|KIND L T W H [NAME] TEXT|..."): its buttons, cards, seals,
// fields and wells as (labelled) plates and its first heading as the title, in the layout picture's form.
std::string ScreenPlan(const std::string& recipe)
{
    // For example "screen sea|heading 10 5 200 20 Trade|button 10 40 80 20 ok" becomes "TRADE|10
    // 40 80 20 OK": the title first, then one part for each plate.
    std::string title, plates;
    std::istringstream parts(recipe.substr(recipe.find(' ') + 1));
    std::string part;
    std::getline(parts, part, '|'); // the background
    while (std::getline(parts, part, '|')) {
        std::istringstream f(part);
        std::string kind, name, text;
        int32_t l = 0, t = 0, w = 0, h = 0;
        // A part that does not start with a kind and four numbers has no place on the plan and is
        // passed over without an error.
        if (!(f >> kind >> l >> t >> w >> h)) continue;
        // A card carries a name before its text. It is read off here so that it does not turn up
        // in the label.
        if (kind == "card") f >> name;
        std::getline(f, text);
        // When nothing but blanks is left, the search finds no position and the erase empties the
        // string, so the element still becomes a plate, without a label.
        text.erase(0, text.find_first_not_of(' '));
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // may hold for letters beyond ASCII.
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
        // Only the first heading with a text becomes the title. Later ones match neither branch
        // and are dropped.
        if ((kind == "heading" || kind == "title") && title.empty())
            title = text;
        else if (kind == "button" || kind == "card" || kind == "seal" || kind == "field" || kind == "well")
            plates += "|" + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(w) + " " +
                      std::to_string(h) + " " + text;
    }
    return title + plates;
}

} // namespace

// A file that already holds these bytes is not touched, so it keeps its modification time. The
// path is added to written either way: the list names the files of the data set, not just those
// that changed. A failure to make the folder is not reported here but shows when the file cannot
// be written.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes, std::vector<std::string>* written,
                    std::string* error)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    bool same = false;
    // Comparing the sizes first saves reading a file that must differ, and ensures that a buffer
    // of bytes.size() holds the whole old file.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> old(bytes.size());
        same = in.read(reinterpret_cast<char*>(old.data()), std::streamsize(old.size())) && old == bytes;
    }
    if (!same) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return Fail(error, "cannot write " + path.string());
    }
    if (written) written->push_back(path.string());
    return true;
}

// Each line reads "id width height kind label", with blank lines and lines starting with #
// skipped. Pictures are appended to out, and the first bad line ends the reading with its number
// in the message, leaving the pictures before it in out.
bool ParsePictureList(std::string_view text, const std::string& name, std::vector<PictureLine>& out,
                      std::string* error)
{
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline takes off only the line feed, so the carriage return of a Windows line would
        // otherwise end up in the label.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
        std::istringstream f(line);
        PictureLine p;
        if (!(f >> p.fId >> p.fWidth >> p.fHeight >> p.fKind))
            return Fail(error, name + ":" + std::to_string(lineNo) + ": expected id, width, height, kind");
        std::getline(f, p.fLabel);
        p.fLabel.erase(0, p.fLabel.find_first_not_of(" \t"));
        // The number has to fit a signed 16-bit value, and each side must be from 1 to 4096
        // pixels. Later steps allocate and draw by these sizes without testing them again.
        if (p.fId < -32768 || p.fId > 32767 || p.fWidth <= 0 || p.fHeight <= 0 || p.fWidth > 4096 ||
            p.fHeight > 4096)
            return Fail(error, name + ":" + std::to_string(lineNo) + ": picture number or size out of range");
        if (p.fKind != "placeholder" && p.fKind != "art" && p.fKind != "layout")
            return Fail(error, name + ":" + std::to_string(lineNo) +
                                   ": kind must be placeholder, layout or art");
        // Only the recipe's first word is checked, and without any art package, so a misspelt
        // recipe stops every build. Trouble with its arguments shows later, when ArtBook::Make
        // returns no picture and a substitute is used.
        if (p.fKind == "art") {
            const std::string word = p.fLabel.substr(0, p.fLabel.find(' '));
            const auto& words = ArtBook::RecipeWords();
            if (std::find(words.begin(), words.end(), word) == words.end())
                return Fail(error, name + ":" + std::to_string(lineNo) + ": unknown art recipe \"" +
                                       p.fLabel + "\"");
        }
        out.push_back(p);
    }
    return true;
}

namespace {

// The notice file: every package the data set took files from, its version, its copyright holders and
// its licence; each package's own copyright file is copied beside it in Data/licences/.
bool WriteNotice(const fs::path& data, const ArtSources* sources,
                 const std::vector<std::string>& fontPackages, bool artUsed, const MediaNotice& media,
                 std::vector<std::string>* written, std::string* error)
{
    // The whole text is gathered in memory first, so the notice goes through WriteIfChanged like
    // the other files and stays untouched when nothing in it has changed.
    std::ostringstream out;
    out << "Talvorensia: default data set\n"
           "=============================\n\n"
           "The game is free software under the GNU General Public License, version 2 or (at your option)\n"
           "any later version (see LICENSE). The data set's texts, palette and drawn pictures are part of "
           "it.\n\n";
    if (!artUsed)
        out << "This data set was built without the art packages: its pictures are numbered "
               "placeholders.\n\n";
    out << "Files taken from these Debian packages, with their versions, copyright holders and licences\n"
           "(each package's full copyright file is in licences/):\n";
    std::error_code ec;
    fs::create_directories(data / "licences", ec);
    if (sources) {
        for (const ArtPackage& p : sources->Packages()) {
            // A package may have been found and still not used: a font package counts when
            // BuildFiles took a font from it, any other package when the art was drawn. Only those
            // that count are named, so the notice matches the contents of the data set.
            const bool isFont =
                std::find(fontPackages.begin(), fontPackages.end(), p.fName) != fontPackages.end();
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix "fonts-".
            const bool isArt = p.fName.rfind("fonts-", 0) != 0;
            if (!(isFont || (isArt && artUsed))) continue;
            out << "\n"
                << p.fName << " " << p.fVersion << "\n  used for: " << p.fKind->fUse
                << "\n  licence: " << p.fKind->fLicence << "\n  copyright:\n";
            std::string copyright;
            if (ReadText(p.CopyrightFile(), copyright, nullptr)) {
                for (const std::string& holder : CopyrightHolders(copyright)) out << "    " << holder << "\n";
                if (!WriteIfChanged(data / "licences" / (p.fName + ".txt"),
                                std::vector<uint8_t>(copyright.begin(), copyright.end()), written, error))
                    return false;
            } else {
                out << "    (no copyright file found at " << p.CopyrightFile().string() << ")\n";
            }
        }
    }
    out << "\nMusic (" << media.fTracks.size() << " tracks"
        << (media.fTracks.empty() ? "; this data set was built without the music packages, the game plays "
                                    "silently"
                                  : ", each a separate work under its own licence, copied unchanged")
        << "):\n";
    for (const std::string& track : media.fTracks) out << "\n" << track << "\n";
    out << "\nMovies (" << media.fMovies.size() << "; made by the builder, Ogg Theora with Vorbis sound"
        << (media.fMovies.empty() ? "; none in this data set, the game goes on without them" : "") << "):\n";
    for (const std::string& movie : media.fMovies) out << "\n" << movie << "\n";
    if (!media.fMovies.empty())
        out << "\nEach movie pans and fades over pictures the builder draws from the packages above; a movie "
               "with sound\nholds a cut of the track it names, faded, and is shared under that track's "
               "licence.\n";
    if (!sources)
        for (const std::string& font : fontPackages)
            out << "\n"
                << font << "\n  used for: the fonts\n  licence and copyright: see /usr/share/doc/" << font
                << "/copyright\n";
    const std::string text = out.str();
    return WriteIfChanged(data / kNoticeFile, std::vector<uint8_t>(text.begin(), text.end()), written, error);
}

} // namespace

// The text is decoded to 16-bit units and then converted as a whole. False means that it is
// malformed or holds a character Windows-1252 lacks; out must not be used then, as it may be empty
// or hold question marks.
bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    std::vector<uint16_t> units;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = uint8_t(utf8[i]);
        uint32_t cp = 0;
        size_t len = 0;
        // The first byte gives the length and the upper bits, and each following byte adds six
        // more. The euro sign E2 82 AC starts with 2, becomes 0x82 and then 0x20AC. Lead bytes of
        // four-byte sequences are refused, since their characters lie above U+FFFF, where
        // Windows-1252 has none.
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else
            return false;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (i + len > utf8.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const uint8_t c = uint8_t(utf8[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += len;
        // At most 4 + 6 + 6 = 16 bits have been gathered, so the cast loses nothing.
        units.push_back(uint16_t(cp));
    }
    // The check below compares position by position and so depends on getting one character for
    // each unit. A question mark that stood in the source is told from a substituted one by
    // looking at the unit.
    out = os::Utf16ToCp1252(units);
    // A character the code page lacks became '?': refuse it rather than change a text silently.
    for (size_t k = 0; k < units.size(); ++k)
        if (out[k] == '?' && units[k] != '?') return false;
    return true;
}

// Each line holds a number, one blank and a text, in any order of numbers. The string lists use
// this with a limit of 99 and the languages with os::kMaxStringId. Results are added to out
// without clearing it, so a number it already holds counts as given twice.
bool ParseNumberedTexts(std::string_view source, std::string_view sourceName, uint32_t maxNumber,
                        std::map<uint32_t, std::string>& out, std::string* error)
{
    std::istringstream in{std::string(source)};
    std::string line;
    int lineNo = 0;
    auto where = [&]() { return std::string(sourceName) + ":" + std::to_string(lineNo) + ": "; };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a truly empty line or one starting with # is skipped. A line of blanks goes on and
        // fails for want of a number.
        if (line.empty() || line[0] == '#') continue;
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        // Nine digits at most keep the value below 1,000,000,000, so stoul cannot fail and the
        // cast to 32 bits keeps the number whole.
        if (digits == 0 || digits > 9)
            return Fail(error, where() + "expected a number at the start of the line");
        const uint32_t number = uint32_t(std::stoul(line.substr(0, digits)));
        if (number > maxNumber)
            return Fail(error, where() + "number " + std::to_string(number) + " out of range");
        std::string raw;
        // A number alone is allowed and stands for an empty text. Exactly one blank is taken as
        // separator; further ones belong to the text, so "5", two blanks and "x" give " x".
        if (digits < line.size()) {
            if (line[digits] != ' ' && line[digits] != '\t')
                return Fail(error, where() + "expected a blank after the number");
            raw = line.substr(digits + 1);
        }
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Escapes are resolved while the text is still UTF-8. That cannot split a character,
            // because the bytes of a longer sequence all have the top bit set and never equal a
            // backslash.
            if (raw[i] != '\\') {
                text.push_back(raw[i]);
                continue;
            }
            // The increment moves on to the letter of the escape, and the loop's own increment
            // then steps past it.
            if (++i >= raw.size()) return Fail(error, where() + "a lone backslash ends the line");
            if (raw[i] == 'n')
                text.push_back('\n');
            else if (raw[i] == 't')
                text.push_back('\t');
            else if (raw[i] == '\\')
                text.push_back('\\');
            else
                return Fail(error, where() + "unknown escape \\" + std::string(1, raw[i]));
        }
        std::string cp;
        if (!Utf8ToCp1252(text, cp))
            return Fail(error, where() + "text is not UTF-8 of Windows-1252 characters");
        // A repeated number is an error rather than an overwrite, so a slip in a long list does
        // not silently lose a text.
        if (out.count(number))
            return Fail(error, where() + "number " + std::to_string(number) + " given twice");
        out[number] = cp;
    }
    return true;
}

// Turns the drawn map into one byte a tile, row after row with nothing between the rows: A to W
// become 0 to 22, a to z 23 to 48 and the digits 49 to 58. The capitals X, Y and Z are refused. On
// failure out may hold the rows read so far.
bool ConvertPoliticalMap(std::string_view text, std::string_view sourceName, std::vector<uint8_t>& out,
                         std::string* error)
{
    out.clear();
    int row = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last row may lack its line feed; the end then lies at the text's size, and the next
        // start is past it and stops the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = std::string(sourceName) + ":" + std::to_string(row + 1);
        // Blank lines are accepted only after the last row. An empty line among the rows fails the
        // length test below instead of shifting the map.
        if (row >= kPoliticalMapRows) {
            if (line.empty()) continue;
            return Fail(error, where + ": more than " + std::to_string(kPoliticalMapRows) + " rows");
        }
        // Equal rows are what makes the result usable without separators: the tile in row r and
        // column c is at r * kPoliticalMapColumns + c.
        if (line.size() != size_t(kPoliticalMapColumns))
            return Fail(error, where + ": a row holds " + std::to_string(kPoliticalMapColumns) + " tiles");
        for (char c : line) {
            if (c >= 'A' && c <= 'W')
                out.push_back(uint8_t(c - 'A'));
            else if (c >= 'a' && c <= 'z')
                out.push_back(uint8_t(23 + c - 'a'));
            else if (c >= '0' && c <= '9')
                out.push_back(uint8_t(49 + c - '0'));
            else
                return Fail(error, where + ": '" + std::string(1, c) + "' is no country or sea zone");
        }
        ++row;
    }
    // Too many rows have already failed inside the loop, so this catches a map that ends too soon.
    if (row != kPoliticalMapRows)
        return Fail(error, std::string(sourceName) + ": " + std::to_string(row) + " rows, not 60");
    return true;
}

// Works like ConvertPoliticalMap, but allows comment lines and puts one more byte after each row.
// A row therefore takes kBattlefieldSourceColumns + 1 bytes, and the hex in row r and column c is
// at r * (kBattlefieldSourceColumns + 1) + c.
bool ConvertBattlefield(std::string_view text, std::string_view sourceName, std::vector<uint8_t>& out,
                        std::string* error)
{
    out.clear();
    int row = 0;
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Lines and rows are counted apart: comments move the line number on, which the messages
        // need, but not the row.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // This comes before the test for surplus rows, so comments may also follow the last row.
        if (!line.empty() && line.front() == '#') continue;
        const std::string where = std::string(sourceName) + ":" + std::to_string(lineNumber);
        if (row >= kBattlefieldSourceRows) {
            if (line.empty()) continue;
            return Fail(error, where + ": more than " + std::to_string(kBattlefieldSourceRows) + " rows");
        }
        if (line.size() != size_t(kBattlefieldSourceColumns))
            return Fail(error,
                        where + ": a row holds " + std::to_string(kBattlefieldSourceColumns) + " hexes");
        for (char c : line) {
            if (c < '0' || c > '4')
                return Fail(error, where + ": '" + std::string(1, c) + "' is no terrain 0-4");
            out.push_back(uint8_t(c - '0'));
        }
        // The byte has the same value as terrain 0, so only its position marks it as a separator.
        out.push_back(0); // the separator
        ++row;
    }
    if (row != kBattlefieldSourceRows)
        return Fail(error, std::string(sourceName) + ": " + std::to_string(row) + " rows, not " +
                               std::to_string(kBattlefieldSourceRows));
    return true;
}

namespace {

// Every file of the data set, made from the sources (and the art packages found, when there are any); the
// game folder's sub-folders are there.
bool BuildFiles(const BuildOptions& options, const ArtSources* sources, std::vector<std::string>* written,
                std::string* error)
{
    // The order of the steps matters: the palette is needed by every picture, the political map by
    // the art book, the picture modules by the check of the languages, and the notice lists what
    // the others used. The first failure returns false and leaves the files written until then.
    const fs::path src(options.fSources);
    const fs::path out(options.fOut);
    std::error_code ec;
    std::string text;
    if (!ReadText(src / "palette.txt", text, error)) return false;
    LogPalette palette;
    if (!ParsePalette(text, palette, error)) return false;

    // The string module: one file per list, data/strings/<list>.txt, entries 0 to 99.
    os::ResModWriter strings;
    for (const fs::path& file : SortedFiles(src / "strings", ".txt")) {
        const std::string stem = Stem(file);
        // Only digits may reach stoul, which would throw on a name without a number at its start.
        if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
            return Fail(error, file.string() + ": a string list file is named by its list number");
        const uint32_t list = uint32_t(std::stoul(stem));
        // The product is taken in 64 bits, so that a large list number cannot wrap round and pass
        // the test.
        if (uint64_t(list) * 100 + 99 > os::kMaxStringId)
            return Fail(error, file.string() + ": list number too large");
        std::map<uint32_t, std::string> entries;
        if (!ReadText(file, text, error) || !ParseNumberedTexts(text, file.string(), 99, entries, error))
            return false;
        // Lists share one module by taking a hundred numbers each: entry 5 of list 12 becomes
        // string 1205.
        for (const auto& [entry, s] : entries) strings.SetString(list * 100 + entry, s);
    }

    // The built-in political map, when the sources have one: a file in Data/ and a table of each table
    // module.
    std::vector<uint8_t> politicalMap;
    const fs::path politicalSource = src / "maps" / "political.txt";
    // Without this source the vector stays empty. The art book is then given an empty map, and the
    // table modules leave the entry out.
    if (fs::is_regular_file(politicalSource, ec)) {
        if (!ReadText(politicalSource, text, error) ||
            !ConvertPoliticalMap(text, politicalSource.string(), politicalMap, error) ||
            !WriteIfChanged(out / "Data" / "political.map", politicalMap, written, error))
            return false;
    }

    // The battlefields of the land battles: files in Data/ and tables of each table module.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> battlefields;
    for (int n = 1; n <= 4; ++n) {
        const fs::path source = src / "battlefields" / (std::to_string(n) + ".txt");
        // A missing number is passed over, so a data set may have fewer battlefields and the
        // others keep their own numbers.
        if (!fs::is_regular_file(source, ec)) continue;
        std::vector<uint8_t> bytes;
        const std::string file = "00" + std::to_string(n) + ".tab";
        if (!ReadText(source, text, error) || !ConvertBattlefield(text, source.string(), bytes, error) ||
            !WriteIfChanged(out / "Data" / file, bytes, written, error))
            return false;
        // The table's name includes the folder, as in "data/001.tab", while the file itself is
        // 001.tab in Data. The bytes are moved only now because the write above still needed them.
        battlefields.emplace_back("data/" + file, std::move(bytes));
    }

    // The newspaper's story table and article text, tables of each table module.
    std::vector<uint8_t> newsTable, newsText;
    const fs::path newsSource = src / "news" / "stories.txt";
    // Unlike the maps, the stories are not written as files of their own; they reach the game only
    // through the table modules.
    if (fs::is_regular_file(newsSource, ec)) {
        std::vector<NewsStorySource> stories;
        if (!ReadText(newsSource, text, error) ||
            !ParseNewsStories(text, newsSource.string(), stories, error))
            return false;
        BuildNewsTables(stories, newsTable, newsText);
    }

    // The art packages, when asked for and found.
    auto note = [&](const std::string& n) {
        if (options.fNotes) options.fNotes->push_back(n);
    };
    const PaletteMapper mapper(palette);
    std::unique_ptr<ArtBook> book;
    if (sources) {
        std::string missing;
        // The book is made only if all three are found. A null book is what later steps test: art
        // pictures get substitutes, the media step is skipped and the notice says that no art was
        // used.
        for (const char* needed : {"wesnoth-*-data", "freeciv-data", "freecol"})
            if (!sources->Has(needed)) missing += std::string(missing.empty() ? "" : ", ") + needed;
        // This is asked before the packages, since installing them would not help a build that
        // cannot read their pictures.
        if (!PngSupported())
            note("this build reads no PNG files (libpng was missing): the pictures stay placeholders");
        else if (!missing.empty())
            note("art packages not found (" + missing +
                 "): the pictures stay placeholders; ./play installs them");
        else
            book = std::make_unique<ArtBook>(*sources, mapper, politicalMap);
    }
    int artFallbacks = 0;

    // Picture modules: data/pictures/<name>.txt becomes Data/<name>.gob.
    std::set<std::string> pictureModules;
    for (const fs::path& file : SortedFiles(src / "pictures", ".txt")) {
        std::vector<PictureLine> lines;
        if (!ReadText(file, text, error) || !ParsePictureList(text, file.string(), lines, error))
            return false;
        os::ResModWriter module;
        for (const PictureLine& p : lines) {
            // The canvas is filled by the first way that works: a layout, the drawn art, the plan
            // of a screen recipe, and at last a placeholder, which needs nothing from outside. So
            // each line of the list yields a bitmap.
            std::optional<Canvas> canvas;
            if (p.fKind == "layout") canvas = DrawLayout(p.fWidth, p.fHeight, p.fLabel, palette);
            if (p.fKind == "art" && book) {
                std::string why;
                if (std::optional<RgbaImage> art = book->Make(p.fLabel, p.fWidth, p.fHeight, &why)) {
                    canvas = mapper.Quantise(*art);
                } else {
                    // Only the first five failures are described, so that a broken package does
                    // not flood the user. The rest are counted and summed up in one note: twelve
                    // failures give five notes and "7 more".
                    if (artFallbacks++ < 5)
                        note("picture " + std::to_string(p.fId) + ": " + why + "; a placeholder instead");
                }
            }
            // A screen drawn to its template keeps its plan without the art: its labelled elements as plates.
            if (!canvas && p.fKind == "art" && p.fLabel.rfind("screen ", 0) == 0)
                canvas = DrawLayout(p.fWidth, p.fHeight, ScreenPlan(p.fLabel), palette);
            // The label of an art line is a recipe and would mean nothing on the picture, so it is
            // left blank. Lines of other kinds pass theirs on.
            if (!canvas)
                canvas =
                    DrawPlaceholder(p.fId, p.fWidth, p.fHeight, p.fKind == "art" ? "" : p.fLabel, palette);
            const std::vector<uint8_t> dib = PackDib(*canvas, palette);
            module.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name(std::to_string(p.fId) + ".BMP"),
                       dib);
        }
        const std::string name = Stem(file) + ".gob";
        // Remembered for the languages further down, each of which must name a module made here.
        pictureModules.insert(name);
        if (!WriteIfChanged(out / "Data" / name, module.Build(), written, error)) return false;
    }

    // The program's cursors: bitmaps "~C1000" to "~C1053" in Data/Cursors.gob.
    {
        os::ResModWriter cursors;
        // The cursors need no art packages, so they are the same with and without them. The same
        // number goes to the drawing and into the resource's name, which keeps the two in step.
        for (int32_t n = 0; n < kCursorCount; ++n) {
            const std::vector<uint8_t> dib = PackDib(DrawCursor(kFirstCursor + n, palette), palette);
            cursors.Add(os::ResKey::Id(os::kResTypeBitmap),
                        os::ResKey::Name("~C" + std::to_string(kFirstCursor + n)), dib);
        }
        if (!WriteIfChanged(out / "Data" / "Cursors.gob", cursors.Build(), written, error)) return false;
    }

    if (artFallbacks > 5) note(std::to_string(artFallbacks - 5) + " more pictures are placeholders");

    // The music and the movies come with the art packages; without them the game plays silently.
    MediaNotice media;
    // A book exists only when sources does, so following both pointers after this test is sound.
    if (book && !BuildMedia(src.string(), options.fOut, *sources, *book, media, written, options.fNotes, error))
        return false;

    // Language modules: data/languages/<name>.txt becomes Data/<name>.irg; the modules it names are made.
    const auto languages = SortedFiles(src / "languages", ".txt");
    if (languages.empty()) return Fail(error, (src / "languages").string() + ": no language source");
    // The module paths already made. Several languages may name the same string, table or sound
    // module, and it is then built for the first of them only.
    std::set<std::string> made;
    for (const fs::path& file : languages) {
        std::map<uint32_t, std::string> texts;
        if (!ReadText(file, text, error) ||
            !ParseNumberedTexts(text, file.string(), os::kMaxStringId, texts, error))
            return false;
        // A language lacking any of these texts could not be chosen or could not find its modules,
        // so an empty one counts as missing. The length is measured after conversion, when each
        // character is one byte.
        for (uint32_t id : {kLangName, kLangPictureModule, kLangTableModule, kLangStringModule,
                            kLangSoundModule, kLangCode}) {
            if (!texts.count(id) || texts[id].empty())
                return Fail(error, file.string() + ": string " + std::to_string(id) + " missing");
            if (texts[id].size() > kLangStringMax)
                return Fail(error,
                            file.string() + ": string " + std::to_string(id) + " longer than 31 characters");
        }
        // Only the file name is compared, with its case, so the folder written in the language's
        // text does not matter here.
        const std::string pictures = fs::path(texts[kLangPictureModule]).filename().string();
        if (!pictureModules.count(pictures))
            return Fail(error, file.string() + ": picture module " + texts[kLangPictureModule] +
                                   " has no source in pictures/");
        os::ResModWriter language;
        for (const auto& [id, s] : texts) language.SetString(id, s);
        if (!WriteIfChanged(out / "Data" / (Stem(file) + ".irg"), language.Build(), written, error)) return false;
        // The language's grammar table: data/grammar/preplut.<code in lower case> becomes
        // Data/preplut.<code>.
        std::string codeLower = texts[kLangCode];
        for (char& ch : codeLower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        const fs::path grammar = src / "grammar" / ("preplut." + codeLower);
        if (fs::is_regular_file(grammar, ec)) {
            std::string table;
            if (!ReadText(grammar, table, error) ||
                !WriteIfChanged(out / "Data" / ("preplut." + texts[kLangCode]),
                            std::vector<uint8_t>(table.begin(), table.end()), written, error))
                return false;
        }

        // Returns true for a path made before, so the caller sees success without a second write.
        // The path is compared as spelt in the language's text. It is noted before the write,
        // which does no harm because a failed write ends the build.
        auto makeOnce = [&](const std::string& path, const os::ResModWriter& module) {
            if (made.count(path)) return true;
            made.insert(path);
            return WriteIfChanged(InGameFolder(options.fOut, path), module.Build(), written, error);
        };
        // Tables: data/tables/<name> becomes the "TABLE" resource <name>; sounds: the synthesised effects
        // (tools/Sounds.cpp), each replaced by data/sounds/<n>.wav where that file exists.
        os::ResModWriter tables, sounds;
        // The synthesised effects go in before the sound files, which are added later under the
        // same type and number. Turning the two steps round would let an effect come after the
        // file meant to take its place.
        for (const SynthesisedSound& sound : SynthesiseSounds())
            sounds.Add(os::ResKey::Name("WAVE"), os::ResKey::Id(sound.fNumber), sound.fWave);
        for (const fs::path& t : SortedFiles(src / "tables", "")) {
            std::string bytes;
            if (!ReadText(t, bytes, error)) return false;
            tables.Add(
                os::ResKey::Name("TABLE"), os::ResKey::Name(t.filename().string()),
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
        // The same bytes as Data/political.map, so the file and the table cannot differ.
        if (!politicalMap.empty())
            tables.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("political.map"), politicalMap);
        for (const auto& [name, bytes] : battlefields)
            tables.Add(os::ResKey::Name("TABLE"), os::ResKey::Name(name), bytes);
        if (!newsTable.empty()) {
            tables.Add(os::ResKey::Name("TABLE"), os::ResKey::Name(kNewsTableName), newsTable);
            tables.Add(os::ResKey::Name("TABLE"), os::ResKey::Name(kNewsTextName), newsText);
        }
        for (const fs::path& w : SortedFiles(src / "sounds", ".wav")) {
            std::string bytes;
            if (!ReadText(w, bytes, error)) return false;
            const std::string stem = Stem(w);
            // The same rule as for the string lists: the file's name is its number, and stoul must
            // get nothing but digits.
            if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
                return Fail(error, w.string() + ": a sound file is named by its number");
            sounds.Add(
                os::ResKey::Name("WAVE"), os::ResKey::Id(uint32_t(std::stoul(stem))),
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
        // The strings were gathered once, before the loop, and are the same for every language;
        // the tables and sounds are filled anew each time, though a path already made is not
        // written again.
        if (!makeOnce(texts[kLangStringModule], strings) || !makeOnce(texts[kLangTableModule], tables) ||
            !makeOnce(texts[kLangSoundModule], sounds))
            return false;
    }

    // The scenarios: data/scenarios/s<n>/ becomes Scenario/s<n>.map, .scn and .inf.
    if (!BuildScenarios(src.string(), out.string(), written, error)) return false;

    // Word lists of the name generator: data/names/<name>.txt is read by the game as Data/<name>.txt.
    for (const fs::path& file : SortedFiles(src / "names", ".txt")) {
        std::string bytes;
        if (!ReadText(file, bytes, error)) return false;
        // The lists are copied byte for byte under their own names. A source without this folder
        // simply adds none.
        if (!WriteIfChanged(out / "Data" / file.filename(), std::vector<uint8_t>(bytes.begin(), bytes.end()),
                        written, error))
            return false;
    }

    std::vector<std::string> fontPackages;
    if (options.fCopyFonts) {
        // Named without a test, since entries of kFontSources that have no preferred face are
        // taken from this package whenever fonts are copied.
        fontPackages.push_back("fonts-dejavu-core");
        for (const FontSource& font : kFontSources) {
            fs::path from = fs::path(options.fFontFolder) / font.fSystemPath;
            // All of these must hold before the preferred face is taken: the art was asked for,
            // the entry names such a face, its package was found and, below, the file is there.
            // Otherwise the fallback set above stands.
            if (sources && font.fPreferredPath && sources->Has(font.fPreferredPackage)) {
                const fs::path preferred = fs::path(options.fFontFolder) / font.fPreferredPath;
                if (fs::is_regular_file(preferred, ec)) {
                    from = preferred;
                    // Two entries name the same package, and the notice should list it once.
                    if (std::find(fontPackages.begin(), fontPackages.end(), font.fPreferredPackage) ==
                        fontPackages.end())
                        fontPackages.push_back(font.fPreferredPackage);
                }
            }
            // Here even the fallback is missing. A font has no substitute the builder could draw,
            // so the build stops and names the package to install.
            if (!fs::is_regular_file(from, ec))
                return Fail(error, "font " + from.string() +
                                       " is missing: install the Debian package fonts-dejavu-core "
                                       "(tools/install-deps does)");
            std::string bytes;
            if (!ReadText(from, bytes, error)) return false;
            if (!WriteIfChanged(out / "Data" / font.fGameName, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                            written, error))
                return false;
        }
    }
    // The notice comes last because only now is it known which fonts, art, music and movies went
    // in.
    return WriteNotice(out / "Data", sources, fontPackages, book != nullptr, media, written, error);
}

} // namespace

// Makes the game's folders, finds the art packages and then either leaves a folder whose stamp
// matches or builds all of it. Both outcomes return true; the caller tells them apart by
// fLeftAsItWas.
bool BuildDataSet(const BuildOptions& options, std::vector<std::string>* written, std::string* error)
{
    const fs::path out(options.fOut);
    // Cleared at the start, so that the caller's flag is right on every way out, including the
    // failures.
    if (options.fLeftAsItWas) *options.fLeftAsItWas = false;
    std::error_code ec;
    for (const char* sub : {"Data", "Save", "Scenario"}) {
        fs::create_directories(out / sub, ec);
        if (ec) return Fail(error, "cannot make " + (out / sub).string() + ": " + ec.message());
    }
    std::unique_ptr<ArtSources> sources;
    if (options.fUseArt) {
        // The object exists whenever art was asked for, even if no package is found. BuildFiles
        // can thus tell "not wanted" (null) from "not there", and writes a note only for the
        // second.
        sources = std::make_unique<ArtSources>();
        sources->Discover(options.fArtFolders, options.fDpkgStatus, options.fSystemRoot);
    }

    // A folder stamped by this builder with these inputs holds this build's bytes already.
    const std::string inputs = options.fBuilder.empty() ? std::string() : DataSetInputs(options, sources.get());
    StampedBuild build;
    // Passes the notes and files gathered in build to the caller's lists, adding to what they
    // hold. It serves both ways out, so a caller gets its lists even when nothing had to be built.
    const auto handOver = [&] {
        if (options.fNotes) options.fNotes->insert(options.fNotes->end(), build.fNotes.begin(), build.fNotes.end());
        if (written) written->insert(written->end(), build.fFiles.begin(), build.fFiles.end());
    };
    if (!inputs.empty() && StampMatches(out, inputs, build)) {
        handOver();
        if (options.fLeftAsItWas) *options.fLeftAsItWas = true;
        return true;
    }
    // The old stamp goes before the first file is written. If the build breaks off halfway, the
    // mixed folder carries no stamp and the next call builds it again.
    RemoveStamp(out);
    // A copy of the options sends the notes into build, next to the file list, so that the stamp
    // can keep both. The caller's list gets them from handOver.
    BuildOptions noted = options;
    noted.fNotes = &build.fNotes;
    const bool built = BuildFiles(noted, sources.get(), &build.fFiles, error);
    // Called before the result is looked at, so that the caller also learns the notes and files of
    // a build that failed.
    handOver();
    // The stamp is written only after a complete build. A failure to write it makes the whole call
    // fail, although the files are there.
    return built && (inputs.empty() || WriteStamp(out, inputs, build, error));
}

} // namespace tools
