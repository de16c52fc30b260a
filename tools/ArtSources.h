// The free art packages the data set takes its pictures and fonts from: found among the installed Debian
// packages (the dpkg status file) or in folders where a package was unpacked (dpkg-deb -x, with its
// control file from dpkg-deb -e in DEBIAN/), and their files found by pattern.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ArtImage.h"

namespace tools {

// One package the data set may use.
struct ArtPackageKind {
    const char* fPattern; // package name; '*' matches any run of characters ("wesnoth-*-data")
    const char* fLicence; // the licence of the files the data set takes from it
    const char* fUse;     // what the data set takes from it
    const char* fCredit;  // the name the game's credits give the work it comes from
};
extern const std::vector<ArtPackageKind> kArtPackages;

struct ArtPackage {
    std::string fName;
    std::string fVersion;
    std::filesystem::path fRoot; // "/" for an installed package, else the folder it was unpacked into
    const ArtPackageKind* fKind = nullptr;

    std::filesystem::path CopyrightFile() const { return fRoot / "usr/share/doc" / fName / "copyright"; }
};

class ArtSources {
public:
    // Looks for every package of kArtPackages: first in each unpack folder (whose DEBIAN/control names
    // the package and its version), then among the packages the status file lists as installed, whose
    // files lie under systemRoot.
    void Discover(const std::vector<std::string>& unpackFolders, const std::string& dpkgStatus,
                  const std::string& systemRoot = "/");

    const ArtPackage* Package(const std::string& pattern) const;
    const std::vector<ArtPackage>& Packages() const { return fPackages; }
    bool Has(const std::string& pattern) const { return Package(pattern) != nullptr; }

    // The first file (in name order) of the package that matches the path pattern, relative to the
    // package's root; '*' matches any run of characters within one path element.
    std::optional<std::filesystem::path> Find(const std::string& package, const std::string& pattern) const;
    // Finds and reads a PNG; false with the reason when the package or the file is missing or damaged.
    bool LoadPng(const std::string& package, const std::string& pattern, RgbaImage& out,
                 std::string* error) const;

private:
    std::vector<ArtPackage> fPackages;
    mutable std::map<std::string, RgbaImage> fLoaded; // by resolved path
};

// '*' matches any run of characters (none included); every other character matches itself.
bool WildcardMatch(std::string_view pattern, std::string_view text);
// Files (and folders) under root matching a relative path pattern, sorted by path.
std::vector<std::filesystem::path> GlobPaths(const std::filesystem::path& root, const std::string& pattern);

// The copyright holders a Debian copyright file names (its "Copyright:" fields, continuation lines
// included, and in a free-form file the lines' "Copyright (C) ..." statements), each once, in order.
std::vector<std::string> CopyrightHolders(const std::string& copyrightText);

} // namespace tools
