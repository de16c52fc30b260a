// Resource-only modules in the Windows PE format, read as data: the resource directory, bitmaps, string
// tables and custom types ("WAVE", "TABLE"), found by number or by case-insensitive name. Pure bytes in:
// every offset and size is checked against the file, and a damaged module is refused, never trusted.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Resource types the game uses by number.
constexpr uint32_t kResTypeBitmap = 2;   // bitmap information header, colour table, pixels (no file header)
constexpr uint32_t kResTypeString = 6;   // string table blocks of 16 strings
constexpr uint32_t kStringsPerBlock = 16;
// String ids go through a 16-bit block number (id >> 4) + 1, so the largest id is 65534 x 16 + 15.
constexpr uint32_t kMaxStringId = 0xFFFEu * kStringsPerBlock + (kStringsPerBlock - 1);

// A resource type or name: an integer identifier or a text (compared without regard to case).
struct ResKey {
    bool fIsName = false;
    uint32_t fId = 0;      // when !fIsName; 31 bits at most
    std::string fName;     // when fIsName; Windows-1252 bytes

    static ResKey Id(uint32_t id) { return ResKey{false, id, {}}; }
    static ResKey Name(std::string_view name) { return ResKey{true, 0, std::string(name)}; }
    bool Matches(const ResKey& other) const;  // same id, or same name ignoring ASCII case
    std::string ToString() const;             // "#6" or the name
};

// One resource of a module as its directory gives it.
struct ResEntry {
    ResKey fType;
    ResKey fName;
    uint32_t fLanguage = 0;  // Windows language id (1033 for US English, 0 neutral)
    uint32_t fOffset = 0;    // file offset of the data, checked to lie inside the file
    uint32_t fSize = 0;      // bytes
};

class ResModule {
public:
    // Limits that keep a hostile directory (entries pointing back at shared sub-directories) from
    // multiplying into millions of resources.
    static constexpr size_t kMaxEntries = 65536;
    static constexpr size_t kMaxFileSize = size_t(1) << 30;

    // Parses a whole module. On failure returns false, says why in error and holds nothing.
    bool Load(std::vector<uint8_t> bytes, std::string* error = nullptr);
    bool LoadFile(std::string_view path, std::string* error = nullptr);
    void Clear();

    bool IsLoaded() const { return fBytes != nullptr; }
    const std::string& Path() const { return fPath; }
    const std::vector<ResEntry>& Entries() const { return fEntries; }

    // The first resource of the type and name (any language), or nullptr.
    const ResEntry* Find(const ResKey& type, const ResKey& name) const;
    // Its bytes, in place in the module's memory; empty when missing. Writable on purpose: a bitmap taken
    // from a module is used in place, as the game's pictures are, and the module's copy is private.
    std::span<uint8_t> Data(const ResEntry& entry) const;
    std::span<uint8_t> FindData(const ResKey& type, const ResKey& name) const;
    // Keeps the module's memory alive for whoever uses resource bytes in place.
    std::shared_ptr<std::vector<uint8_t>> Memory() const { return fBytes; }

    // String resource id (0 to kMaxStringId): false when the table or the entry is missing or damaged,
    // and for an empty entry. The text comes back as Windows-1252 bytes.
    bool GetString(uint32_t id, std::string& out) const;

private:
    std::shared_ptr<std::vector<uint8_t>> fBytes;  // the whole file
    std::vector<ResEntry> fEntries;                // in directory order
    std::string fPath;
};

// Texts of the modules are UTF-16 on disk and Windows-1252 in the game.
std::string Utf16ToCp1252(std::span<const uint16_t> text);
std::vector<uint16_t> Cp1252ToUtf16(std::string_view text);

// Writes modules the reader above reads: a 32-bit resource-only DLL with one ".rsrc" section, entries sorted
// as Windows expects (names, then ids ascending), no time stamps, so the same resources give the same bytes.
class ResModWriter {
public:
    static constexpr uint32_t kDefaultLanguage = 1033;

    // Adds or replaces the resource of that type and name.
    void Add(const ResKey& type, const ResKey& name, std::span<const uint8_t> data,
             uint32_t language = kDefaultLanguage);
    // Sets one string of the string tables; false (and nothing set) for an id above kMaxStringId or a
    // text longer than 65535 UTF-16 units.
    bool SetString(uint32_t id, std::string_view cp1252Text);

    size_t Count() const { return fItems.size() + fStrings.size(); }
    std::vector<uint8_t> Build() const;
    bool WriteFile(std::string_view path, std::string* error = nullptr) const;

private:
    struct Item {
        ResKey fType;
        ResKey fName;
        uint32_t fLanguage;
        std::vector<uint8_t> fData;
    };
    struct NameGroup {
        size_t first, count; // the name's first item and its number of languages
    };
    struct TypeGroup {
        size_t first; // the type's first item
        std::vector<NameGroup> names;
    };
    std::vector<Item> fItems;
    std::vector<std::pair<uint32_t, std::string>> fStrings;  // id, text; sorted by id when built

    // The four stages of Build.
    std::vector<Item> ItemsWithStringTables() const;
    static std::vector<TypeGroup> GroupByTypeAndName(const std::vector<Item>& items);
    static std::vector<uint8_t> BuildResourceSection(const std::vector<Item>& items,
                                                     const std::vector<TypeGroup>& types);
    static std::vector<uint8_t> BuildImage(const std::vector<uint8_t>& section);
};

}  // namespace os
