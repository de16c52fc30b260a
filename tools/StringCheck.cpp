// The string check: the register against a string module, and the code's list numbers against the register.
#include "tools/StringCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/StringLists.h"
#include "tools/DataSet.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// The folders the game is built from.
constexpr const char* kCodeFolders[] = {"app",     "framework", "platform", "world", "worldgen",
                                        "screens", "ai",        "military", "net"};

// Both ranges include their ends, so 8099 and 10099 count and 8100 does not. This test decides
// which matches in FindListNumbersInCode are kept: a 5000 handed to a text routine is dropped as
// some other kind of number. A list in the register but outside these ranges would go unnoticed by
// the code scan.
bool IsListNumber(long n)
{
    return n == 7351 || (n >= 8000 && n <= 8099) || (n >= 10000 && n <= 10099);
}

} // namespace

std::vector<MissingString> FindMissingStrings(const os::ResModule& strings)
{
    std::vector<MissingString> missing;
    for (const StringListUse& use : StringListUses()) {
        // The last entry is included, so a use with equal first and last entries checks one
        // string.
        for (int32_t entry = use.fFirstEntry; entry <= use.fLastEntry; ++entry) {
            std::string text;
            // A string's id is its list number times 100 plus the entry: list 10057, entry 3 is
            // 1005703. An entry above 99 would run into the next list's ids.
            const uint32_t id = uint32_t(use.fList) * 100u + uint32_t(entry);
            if (!strings.GetString(id, text) || text.empty())
                missing.push_back({use.fList, entry, use.fWhat});
        }
    }
    return missing;
}

bool FindStringModules(const std::string& gameFolder, std::vector<std::string>& modules, std::string* error)
{
    modules.clear();
    const fs::path data = fs::path(gameFolder) / "Data";
    // With an error code passed in, a Data folder that can't be opened gives an end iterator
    // instead of an exception. The loop then runs zero times and the failure is reported after it.
    std::error_code ec;
    std::vector<fs::path> languages;
    for (const fs::directory_entry& e : fs::directory_iterator(data, ec))
        if (e.is_regular_file() && e.path().extension() == ".irg") languages.push_back(e.path());
    if (ec) {
        if (error) *error = data.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting fixes the order of the modules and which bad
    // language module is reported first.
    std::sort(languages.begin(), languages.end());
    for (const fs::path& path : languages) {
        os::ResModule language;
        std::string why;
        if (!language.LoadFile(path.string(), &why)) {
            if (error) *error = path.string() + ": " + why;
            return false;
        }
        std::string name;
        if (!language.GetString(kLangStringModule, name) || name.empty()) {
            if (error) *error = path.string() + ": names no string module";
            return false;
        }
        // Backslashes in the stored name become slashes, because only Windows takes a backslash as
        // a path separator.
        std::replace(name.begin(), name.end(), '\\', '/');
        // Modules found before a later language module fails stay in the list, so it is complete
        // only when the function returns true. Two languages naming the same module list it twice.
        modules.push_back((fs::path(gameFolder) / name).string());
    }
    if (modules.empty()) {
        if (error) *error = data.string() + ": no language module";
        return false;
    }
    return true;
}

// Collects the files first, then matches both patterns against one line at a time, so a name and
// its number must share a line. The call pattern lets one plain argument stand before the number:
// in GetIndString(text, 10057, 3) the optional part takes "text, " and the number found is 10057.
std::vector<CodeListUse> FindListNumbersInCode(const std::string& root)
{
    // A list constant: a name with "List", "Strings" or "Texts" in it given a number.
    static const std::regex kConstant(R"(\bk\w*(List|Strings|Texts)\w*\s*=\s*(\d+)\b)");
    // A number handed to a text routine as its first argument.
    static const std::regex kCall(
        R"(\b(GetIndString|GetListString|ListString|ListItem|ListText|ShowMessageFromList|SetTextFromResource|FormatListText)\s*\((?:[^,()]*,\s*)?(\d+)\s*,)");
    std::vector<fs::path> files;
    for (const char* folder : kCodeFolders) {
        std::error_code ec;
        // A folder that is missing under the root sets the error code, which ends its loop at
        // once; the scan goes on with the next folder.
        for (fs::recursive_directory_iterator it(fs::path(root) / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& p = it->path();
            if (it->is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h"))
                files.push_back(p);
        }
    }
    // Sorting after all folders are gathered orders the uses by path, then by line, whatever order
    // the file system gave.
    std::sort(files.begin(), files.end());
    std::vector<CodeListUse> uses;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            for (const std::regex* re : {&kConstant, &kCall}) {
                for (std::sregex_iterator m(line.begin(), line.end(), *re), end; m != end; ++m) {
                    // Group 2 is the number in both patterns, which is why one loop serves them; a
                    // new group placed before it in either would break this.
                    const long n = std::stol((*m)[2].str());
                    if (IsListNumber(n))
                        uses.push_back(
                            {int32_t(n), fs::relative(file, root).string() + ":" + std::to_string(lineNo)});
                }
            }
        }
    }
    return uses;
}

std::vector<CodeListUse> UnregisteredLists(const std::vector<CodeListUse>& uses)
{
    std::vector<CodeListUse> out;
    // Each use is kept separately and in order, so a list named in three places is reported at all
    // three.
    for (const CodeListUse& use : uses)
        if (!IsRegisteredStringList(use.fList)) out.push_back(use);
    return out;
}

} // namespace tools
