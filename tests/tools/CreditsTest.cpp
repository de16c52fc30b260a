// The credits (string list 40, entries 16-19: the two pages of two columns) name every library the game is
// built with, every package the data set takes its art, music and fonts from, and every music track with
// its authors and licence, as the licences ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ArtSources.h"
#include "tools/DataSet.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The four columns of the credits, one after the other.
std::string CreditsText()
{
    const std::string source = ReadFile(fs::path(TV_SOURCE_DIR) / "data" / "strings" / "40.txt");
    std::map<uint32_t, std::string> entries;
    std::string error;
    EXPECT_TRUE(tools::ParseNumberedTexts(source, "40", 99, entries, &error)) << error;
    std::string all;
    for (uint32_t entry = 16; entry <= 19; ++entry) {
        EXPECT_TRUE(entries.contains(entry)) << "credits column " << entry;
        if (entries.contains(entry)) all += entries.at(entry) + "\n";
    }
    return all;
}

std::string Trim(std::string text)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Every library package the build installs (tools/debian-packages.txt) is credited by the names of the
// libraries it brings; a library package the table does not know fails, so that a new one is credited.
TEST(Credits, NameEveryLibraryTheGameIsBuiltWith)
{
    const std::map<std::string, std::vector<std::string>> kCredited = {
        {"libgtest-dev", {"GoogleTest"}},
        {"libgmock-dev", {"GoogleTest"}},
        {"libbenchmark-dev", {"Google Benchmark"}},
        {"libsdl2-dev", {"SDL2"}},
        {"libvorbis-dev", {"libvorbis", "libogg"}},
        {"libtheora-dev", {"libtheora"}},
        {"libfreetype-dev", {"FreeType"}},
        {"libpng-dev", {"libpng"}},
    };
    const std::string credits = CreditsText();
    std::istringstream packages(ReadFile(fs::path(TV_SOURCE_DIR) / "tools" / "debian-packages.txt"));
    std::string line;
    int libraries = 0;
    while (std::getline(packages, line)) {
        const std::string name = Trim(line.substr(0, line.find('#')));
        if (name.rfind("lib", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != "-dev") continue;
        ++libraries;
        const auto known = kCredited.find(name);
        if (known == kCredited.end()) {
            ADD_FAILURE() << name << ": a library the credits do not name yet";
            continue;
        }
        for (const std::string& credit : known->second)
            EXPECT_NE(credits.find(credit), std::string::npos) << name << ": the credits do not name " << credit;
    }
    EXPECT_GE(libraries, 6) << "tools/debian-packages.txt was not read";
}

// Every package the data set takes art, music or fonts from is credited by the work it comes from.
TEST(Credits, NameEveryWorkTheArtMusicAndFontsComeFrom)
{
    const std::string credits = CreditsText();
    for (const tools::ArtPackageKind& kind : tools::kArtPackages)
        EXPECT_NE(credits.find(kind.fCredit), std::string::npos)
            << kind.fPattern << " (" << kind.fUse << "): the credits do not name " << kind.fCredit;
}

// Every music track the data set ships (data/music.txt) is credited with its title, its authors and its
// licence.
TEST(Credits, NameEveryMusicTrackItsAuthorsAndLicence)
{
    const std::map<std::string, std::string> kLicenceWords = {
        {"CC-BY-4.0", "Creative Commons Attribution 4.0"},
        {"GPL-2.0-or-later", "GPL 2 or later"},
    };
    const std::string credits = CreditsText();
    std::istringstream music(ReadFile(fs::path(TV_SOURCE_DIR) / "data" / "music.txt"));
    std::string line;
    int tracks = 0;
    while (std::getline(music, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '|');) fields.push_back(Trim(field));
        ASSERT_GE(fields.size(), 4u) << line;
        ++tracks;
        const std::string& title = fields[1];
        const std::string& authors = fields[2];
        const std::string& licence = fields[3];
        EXPECT_NE(credits.find("\"" + title + "\""), std::string::npos) << "the credits do not name " << title;
        EXPECT_NE(credits.find(authors), std::string::npos) << title << ": the credits do not name " << authors;
        ASSERT_TRUE(kLicenceWords.contains(licence)) << title << ": a licence the test does not know: " << licence;
        EXPECT_NE(credits.find(kLicenceWords.at(licence)), std::string::npos)
            << title << ": the credits do not name its licence " << licence;
    }
    EXPECT_GE(tracks, 10) << "data/music.txt was not read";
}

} // namespace
