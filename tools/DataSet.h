// The default data set: built from the text sources in data/ into a game folder, deterministically (the same
// sources give the same bytes). See data/README.md for the source formats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// String ids of a language module.
constexpr uint32_t kLangName = 7734;
constexpr uint32_t kLangPictureModule = 710;
constexpr uint32_t kLangTableModule = 2112;
constexpr uint32_t kLangStringModule = 663;
constexpr uint32_t kLangSoundModule = 128;
constexpr uint32_t kLangCode = 803;
constexpr size_t kLangStringMax = 31; // the game reads these through 32-character buffers

// Parses "number text" lines (entries of a string list, or strings of a language module). Text is UTF-8
// and comes back as Windows-1252; "\n", "\t" and "\\" are escapes. Lines starting with '#' and empty lines
// are skipped. maxNumber bounds the numbers.
bool ParseNumberedTexts(std::string_view source, std::string_view sourceName, uint32_t maxNumber,
                        std::map<uint32_t, std::string>& out, std::string* error);

// UTF-8 to Windows-1252; false for bad UTF-8 or a character the code page lacks.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// The built-in political map: data/maps/political.txt, 60 lines of 108 characters, one a tile, becomes
// "political.map" (a file in Data/ and a "TABLE" resource of the table module), one byte a tile: 'A'-'W'
// the countries 0-22 (A-G the great powers), 'a'-'z' and then '0'-'9' the sea zones 0-35 as bytes 23-58.
constexpr int kPoliticalMapColumns = 108;
constexpr int kPoliticalMapRows = 60;
bool ConvertPoliticalMap(std::string_view text, std::string_view sourceName, std::vector<uint8_t>& out,
                         std::string* error);

// A battlefield of the land battles: data/battlefields/<n>.txt (n = 1-4), '#' comment lines and 15 rows of
// 29 digits 0-4 (the terrain of each hex), becomes "data/00<n>.tab" (a "TABLE" resource of the table
// module, and Data/00<n>.tab): 15 rows of 30 bytes, the 29 terrain bytes and a separator 0.
constexpr int kBattlefieldSourceRows = 15;
constexpr int kBattlefieldSourceColumns = 29;
bool ConvertBattlefield(std::string_view text, std::string_view sourceName, std::vector<uint8_t>& out,
                        std::string* error);

// A font file the game asks for, and the system font the data set copies under that name. With the art
// packages in use, the preferred font (when one is named and installed) is taken instead.
struct FontSource {
    const char* fGameName; // in Data/
    const char* fSystemPath;
    const char* fPreferredPath = nullptr;
    const char* fPreferredPackage = nullptr;
};
extern const std::vector<FontSource> kFontSources;

// A line of a picture list (data/pictures/<module>.txt): "NUMBER WIDTH HEIGHT KIND [LABEL OR RECIPE]", kind
// splash, placeholder, layout or art; '#' lines are comments.
struct PictureLine {
    int32_t fId, fWidth, fHeight;
    std::string fKind, fLabel;
};
// Reads a picture list; false with the file name and line of the first bad line.
bool ParsePictureList(std::string_view text, const std::string& name, std::vector<PictureLine>& out,
                      std::string* error);

struct BuildOptions {
    std::string fSources; // the data/ folder
    std::string fOut;     // the game folder; Data/, Save/ and Scenario/ are made in it
    std::string fFontFolder = "/usr/share/fonts/truetype"; // where kFontSources' paths start
    bool fCopyFonts = true;
    // The free art packages: off, every picture of kind "art" is a placeholder. On, they are taken from
    // the packages installed (per the dpkg status file) or unpacked into fArtFolders; a missing package
    // or file leaves that picture a placeholder, and fNotes says so.
    bool fUseArt = false;
    std::vector<std::string> fArtFolders;
    std::string fDpkgStatus = "/var/lib/dpkg/status";
    std::string fSystemRoot = "/";
    std::vector<std::string>* fNotes = nullptr;
    // The builder's identity (make-dataset: its program file, by path, size and time). With one, the build
    // is stamped (tools/DataSetStamp.h), and a game folder stamped by the same builder from the same inputs,
    // whose files are as the build left them, is left as it is: its files, and the notes of the build that
    // made them, are given as a build gives them. Empty: the data set is built every time, with no stamp.
    std::string fBuilder;
    bool* fLeftAsItWas = nullptr; // set when the folder was left as it was
};

// Writes the bytes to the file (its folder made first) unless the file holds them already, so that a rebuild
// leaves an unchanged file as it was; the path joins `written`. False with the reason when it cannot be
// written.
bool WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::vector<std::string>* written, std::string* error);

// The notice file of the game folder's Data/: what the data set was made from, with versions,
// copyright holders and licences.
constexpr const char* kNoticeFile = "NOTICE.txt";

// Builds the data set; on failure error says what and where. written receives the files made.
bool BuildDataSet(const BuildOptions& options, std::vector<std::string>* written, std::string* error);

} // namespace tools
