// The settings key as a text file: loaded on first use, written through at every change.
#include "oslayer/Settings.h"

#include "oslayer/File.h"
#include "oslayer/Fs.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace os {

namespace {

std::string gSettingsRoot; // empty: from the environment

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A name may hold neither '=' nor a line break; such characters become '_' so a line can always be read
// back as the same name.
std::string CleanName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c == '=' || c == '\n' || c == '\r') c = '_';
    return out;
}

std::string FoldName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

constexpr size_t kReadChunk = 64 * 1024;

} // namespace

void SetSettingsRoot(std::string folder)
{
    gSettingsRoot = std::move(folder);
}

std::string SettingsRoot()
{
    if (!gSettingsRoot.empty()) return gSettingsRoot;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.config";
    return ".config";
}

std::string EscapeSettingValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string UnescapeSettingValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

SettingsKey::SettingsKey(std::string company, std::string application)
    : fCompany(std::move(company)), fApplication(std::move(application))
{
}

std::string SettingsKey::FilePath() const
{
    return SettingsRoot() + "/" + fCompany + "/" + fApplication + "/Settings";
}

void SettingsParser::Feed(std::string_view text)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        if (!fSkipping) {
            if (fLine.size() + piece.size() > kMaxLine) {
                fSkipping = true;
                fLine.clear();
            } else {
                fLine.append(piece);
            }
        }
        if (end == std::string_view::npos) return;
        if (!fSkipping) TakeLine(fLine);
        fLine.clear();
        fSkipping = false;
        text.remove_prefix(end + 1);
    }
}

std::map<std::string, std::string> SettingsParser::Finish()
{
    if (!fSkipping && !fLine.empty()) TakeLine(fLine);
    fLine.clear();
    fSkipping = false;
    fByFold.clear();
    return std::move(fValues);
}

void SettingsParser::TakeLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || line[0] == '#') return;
    const std::string name(line.substr(0, eq));
    std::string fold = FoldName(name);
    if (auto known = fByFold.find(fold); known != fByFold.end()) {
        fValues.erase(known->second); // the later line wins, with its own case
        known->second = name;
    } else {
        if (fByFold.size() >= kMaxNames) return;
        fByFold.emplace(std::move(fold), name);
    }
    fValues[name] = UnescapeSettingValue(line.substr(eq + 1));
}

void SettingsKey::Load()
{
    if (fLoaded) return;
    fLoaded = true;
    fValues.clear();
    fKeepFile = false;
    const std::string path = FilePath();
    File file;
    if (!file.Open(path, FileMode::kRead)) {
        // Missing: the defaults. There but not readable (no permission, not a plain file): what it holds is
        // not known, so it must not be replaced by a file without it.
        fKeepFile = PathExists(path);
        return;
    }
    // Too large to be a settings file: the defaults at once, and the file stays as it is (a file that
    // grows while it is read is caught by the count below).
    if (file.Size() > kMaxFileBytes) {
        fKeepFile = true;
        return;
    }
    SettingsParser parser;
    std::vector<char> chunk(kReadChunk);
    int64_t total = 0;
    for (;;) {
        const int64_t n = file.Read(chunk.data(), chunk.size());
        if (n < 0) fKeepFile = true; // cut off by a read error: keep what was read, never write over it
        if (n <= 0) break;
        total += n;
        if (total > kMaxFileBytes) {
            fKeepFile = true;
            return;
        }
        parser.Feed(std::string_view(chunk.data(), size_t(n)));
    }
    fValues = parser.Finish();
}

bool SettingsKey::Save() const
{
    if (fKeepFile) return false;
    const std::string path = FilePath();
    const size_t slash = path.rfind('/');
    if (!MakeDirectories(path.substr(0, slash))) return false;
    std::string text = "# " + fCompany + " " + fApplication + " settings\n";
    for (const auto& [name, value] : fValues) text += name + "=" + EscapeSettingValue(value) + "\n";
    // Written beside and renamed, so a crash never leaves half a file.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return WriteWholeFile(path, bytes);
}

std::map<std::string, std::string>::iterator SettingsKey::Find(std::string_view name)
{
    for (auto it = fValues.begin(); it != fValues.end(); ++it)
        if (SameName(it->first, name)) return it;
    return fValues.end();
}

int32_t SettingsKey::GetInt(std::string_view name, int32_t defaultValue)
{
    Load();
    const auto it = Find(name);
    if (it == fValues.end()) return defaultValue;
    // The registry's profile reading: a number at the start of the text, 0 when there is none.
    const char* text = it->second.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    return int32_t(uint32_t(uint64_t(value)));
}

std::string SettingsKey::GetString(std::string_view name, std::string_view defaultValue)
{
    Load();
    const auto it = Find(name);
    return it == fValues.end() ? std::string(defaultValue) : it->second;
}

bool SettingsKey::SetInt(std::string_view name, int32_t value)
{
    return SetString(name, std::to_string(value));
}

bool SettingsKey::SetString(std::string_view name, std::string_view value)
{
    Load();
    const std::string clean = CleanName(name);
    if (clean.empty()) return false;
    if (auto it = Find(clean); it != fValues.end())
        it->second.assign(value);
    else
        fValues.emplace(clean, std::string(value));
    return Save();
}

void SettingsKey::DeleteSettings()
{
    fValues.clear();
    fLoaded = true;
    const std::string company = SettingsRoot() + "/" + fCompany;
    const std::string application = company + "/" + fApplication;
    if (!DirectoryExists(company) || !DirectoryExists(application)) return;
    if (RemoveFile(application + "/Settings")) fKeepFile = false;
}

} // namespace os
