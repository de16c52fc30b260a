// Finding the art packages, their versions and their files.
#include "tools/ArtSources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace tools {

const std::vector<ArtPackageKind> kArtPackages = {
    {"wesnoth-*-data", "GPL-2.0-or-later",
     "terrain textures, forests, hills, mountains, villages and castles", "Battle for Wesnoth"},
    {"freeciv-data", "GPL-2.0-or-later", "military units and steam and steel ships of the amplio2 tile set",
     "Freeciv"},
    {"freecol",
     "GPL-2.0-or-later; its music CC-BY-4.0 (its goods/meat.png, under CC-BY-SA-3.0, is not used)",
     "civilians, soldiers, towns, forts, docks and depots, goods icons, sailing ships, engravings, music",
     "FreeCol"},
    {"wesnoth-*-music", "GPL-2.0-or-later", "music tracks", "Battle for Wesnoth"},
    {"fonts-oldstandard", "OFL-1.1", "the book face of the texts (Antqua.ttf, AntquaB.ttf)", "Old Standard"},
    {"fonts-dejavu-core", "Bitstream Vera Fonts licence and public domain", "the bold sans (WeBeBd__.ttf)",
     "DejaVu"},
};

// Only the latest '*' needs a retry point, as letting an earlier one take more text cannot help.
// With "a*bc" and "abbc", the first 'b' matches, 'c' then fails against the second 'b', and the
// star takes one more character before "bc" fits.
bool WildcardMatch(std::string_view pattern, std::string_view text)
{
    // Iterative matching with one backtrack point, enough for '*' alone.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Goes through the pattern element by element, keeping the paths that exist so far. Empty elements
// are skipped, so a leading or doubled slash changes nothing, and an empty pattern gives root
// itself, unchecked.
std::vector<fs::path> GlobPaths(const fs::path& root, const std::string& pattern)
{
    std::vector<fs::path> current = {root};
    std::istringstream parts(pattern);
    std::string part;
    std::error_code ec;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        std::vector<fs::path> next;
        for (const fs::path& dir : current) {
            if (part.find('*') == std::string::npos) {
                if (fs::exists(dir / part, ec)) next.push_back(dir / part);
                continue;
            }
            if (!fs::is_directory(dir, ec)) continue;
            for (const auto& e : fs::directory_iterator(dir, ec))
                if (WildcardMatch(part, e.path().filename().string())) next.push_back(e.path());
        }
        // Directory listings come in no fixed order; sorting makes the result repeatable, and Find
        // depends on that for its first match.
        std::sort(next.begin(), next.end());
        current = std::move(next);
        if (current.empty()) break;
    }
    return current;
}

namespace {

// The fields of one control stanza ("Package", "Version", "Status"...), values trimmed.
using Stanza = std::map<std::string, std::string>;

// A file that cannot be opened gives no stanzas, the same as an empty one. A field that occurs
// twice in a stanza keeps its last value.
std::vector<Stanza> ReadStanzas(const fs::path& file)
{
    std::vector<Stanza> out;
    std::ifstream in(file);
    if (!in) return out;
    Stanza current;
    std::string line;
    while (std::getline(in, line)) {
        // Without this, a blank line ending in CR LF would not count as empty and two stanzas
        // would run together.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') continue; // continuation lines are not needed here
        // Only the first colon divides, so "Version: 1:2.0" keeps the value "1:2.0".
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        current[line.substr(0, colon)] = value;
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

} // namespace

// An unpacked folder beats an installed package, and among folders the caller's order decides.
// Each call starts afresh, so pointers obtained earlier from Package are no longer valid.
void ArtSources::Discover(const std::vector<std::string>& unpackFolders, const std::string& dpkgStatus,
                          const std::string& systemRoot)
{
    fPackages.clear();
    fLoaded.clear();
    const std::vector<Stanza> installed = ReadStanzas(dpkgStatus);
    for (const ArtPackageKind& kind : kArtPackages) {
        std::optional<ArtPackage> found;
        for (const std::string& folder : unpackFolders) {
            for (const Stanza& s : ReadStanzas(fs::path(folder) / "DEBIAN" / "control")) {
                auto name = s.find("Package");
                auto version = s.find("Version");
                if (name == s.end() || version == s.end() || !WildcardMatch(kind.fPattern, name->second))
                    continue;
                found = ArtPackage{name->second, version->second, fs::path(folder), &kind};
                break;
            }
            if (found) break;
        }
        // Among installed packages the highest name wins, so two versions of a package give one answer.
        if (!found) {
            for (const Stanza& s : installed) {
                auto name = s.find("Package");
                auto version = s.find("Version");
                auto status = s.find("Status");
                if (name == s.end() || version == s.end() || status == s.end()) continue;
                // The status file can still list a removed package whose settings remain, with
                // another status; its art files are gone.
                if (status->second.find("install ok installed") == std::string::npos) continue;
                if (!WildcardMatch(kind.fPattern, name->second)) continue;
                // Names compare as text, character by character: "wesnoth-1.18-data" beats
                // "wesnoth-1.16-data".
                if (!found || name->second > found->fName)
                    found = ArtPackage{name->second, version->second, fs::path(systemRoot), &kind};
            }
        }
        if (found) fPackages.push_back(*found);
    }
}

// Tries the argument first as the exact pattern of a table entry, then as a wildcard over the real
// names, so both "wesnoth-*-data" and a full package name work.
const ArtPackage* ArtSources::Package(const std::string& pattern) const
{
    for (const ArtPackage& p : fPackages)
        if (p.fKind && p.fKind->fPattern == pattern) return &p;
    for (const ArtPackage& p : fPackages)
        if (WildcardMatch(pattern, p.fName)) return &p;
    return nullptr;
}

std::optional<fs::path> ArtSources::Find(const std::string& package, const std::string& pattern) const
{
    const ArtPackage* p = Package(package);
    if (!p) return std::nullopt;
    const std::vector<fs::path> found = GlobPaths(p->fRoot, pattern);
    std::error_code ec;
    for (const fs::path& f : found)
        if (fs::is_regular_file(f, ec)) return f;
    return std::nullopt;
}

bool ArtSources::LoadPng(const std::string& package, const std::string& pattern, RgbaImage& out,
                         std::string* error) const
{
    const std::optional<fs::path> file = Find(package, pattern);
    if (!file) {
        if (error) *error = "no file " + pattern + " in the package " + package;
        return false;
    }
    const std::string key = file->string();
    // The key is the resolved path, so different patterns leading to one file share a picture.
    // Failed reads are not stored and are tried again on the next call.
    if (auto it = fLoaded.find(key); it != fLoaded.end()) {
        out = it->second;
        return true;
    }
    if (!tools::LoadPng(key, out, error)) return false;
    fLoaded[key] = out;
    return true;
}

std::vector<std::string> CopyrightHolders(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inCopyright = false;
    auto add = [&](std::string s) {
        s.erase(0, s.find_first_not_of(" \t"));
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
        if (s.empty() || s == ".") return;
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    while (std::getline(in, line)) {
        if (line.rfind("Copyright:", 0) == 0) { // the machine-readable form's field
            inCopyright = true;
            add(line.substr(10));
            continue;
        }
        if (inCopyright && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            add(line);
            continue;
        }
        // Any line that is not indented, a blank one included, ends the field.
        inCopyright = false;
        // Free-form files: "Copyright (C) 2003 - 2009 by ...", "... is Copyright (c) 2006 by ...".
        for (const char* mark : {"Copyright (", "Copyright \xC2\xA9", "Copyright 1", "Copyright 2"}) {
            const size_t at = line.find(mark);
            if (at != std::string::npos) {
                add(line.substr(at));
                break;
            }
        }
    }
    return out;
}

} // namespace tools
