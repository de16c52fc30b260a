// Resource-only modules in the Windows PE format: the reader (bounds-checked) and the writer.
#include "oslayer/ResMod.h"

#include <algorithm>
#include <array>
#include <map>

#include "oslayer/Bytes.h"
#include "oslayer/CodePage.h"
#include "oslayer/Fs.h"

namespace os {

namespace {

// Only a to z change. Bytes above 0x7F, such as accented CP1252 letters, pass through, so two
// names that differ in the case of an accented letter count as different names in Matches and sort
// apart in KeyLess.
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = ToUpperAscii(c);
    return out;
}

// Returns false so that a caller can report and leave in one statement. The error pointer may be
// null, and the message is then dropped.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// PE layout constants.
constexpr uint32_t kDosHeaderSize = 64;
// The four bytes read here end at 0x3C + 4 = 64, so the check against kDosHeaderSize in Parse
// covers them.
constexpr uint32_t kPeOffsetField = 0x3C;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kDirHeaderSize = 16;
constexpr uint32_t kDirEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
// The bit has two uses in a directory entry. In the first field it marks an offset to a name
// instead of a number; in the second it marks an offset to a sub-directory instead of a data
// entry.
constexpr uint32_t kHighBit = 0x80000000u;

// Walks the headers to the resource directory, then the three directory levels, and appends one
// ResEntry for each language found. It keeps references, so both vectors must outlive it. After a
// failure the output may hold the entries read so far, which is why Load passes a local vector.
class ModuleParser {
public:
    ModuleParser(const std::vector<uint8_t>& bytes, std::vector<ResEntry>& out) : fBytes(bytes), fOut(out) {}

    // A well-formed module without resources gives true and no entries; false is kept for bytes
    // that are no module or are damaged. The section table and fBase and fLimit must be set before
    // ReadDirectory, since its range checks depend on them.
    bool Parse(std::string* error)
    {
        const uint64_t n = fBytes.size();
        if (n < kDosHeaderSize || fBytes[0] != 'M' || fBytes[1] != 'Z')
            return Fail(error, "not a module: no MZ header");
        // Held in 64 bits so that adding the header sizes to an offset near 0xFFFFFFFF cannot wrap
        // round and pass the range check.
        const uint64_t pe = LoadU32LE(&fBytes[kPeOffsetField]);
        if (pe + 4 + kCoffHeaderSize > n) return Fail(error, "damaged module: PE header outside the file");
        if (fBytes[pe] != 'P' || fBytes[pe + 1] != 'E' || fBytes[pe + 2] != 0 || fBytes[pe + 3] != 0)
            return Fail(error, "not a module: no PE signature");
        const uint64_t coff = pe + 4;
        const uint32_t sectionCount = LoadU16LE(&fBytes[coff + 2]);
        const uint32_t optionalSize = LoadU16LE(&fBytes[coff + 16]);
        const uint64_t optional = coff + kCoffHeaderSize;
        if (optional + optionalSize > n || optionalSize < 2)
            return Fail(error, "damaged module: optional header outside the file");
        const uint16_t magic = LoadU16LE(&fBytes[optional]);
        uint32_t countField = 0;
        uint32_t directories = 0;
        // The 64-bit form has wider fields before the directory count, so the count moves from 92
        // to 108. In both forms the directory table follows the four-byte count directly: 92 + 4 =
        // 96 and 108 + 4 = 112.
        if (magic == kMagicPe32) {
            countField = 92;
            directories = 96;
        } else if (magic == kMagicPe32Plus) {
            countField = 108;
            directories = 112;
        } else {
            return Fail(error, "damaged module: unknown optional header");
        }
        const uint64_t sections = optional + optionalSize;
        if (sections + uint64_t(sectionCount) * kSectionHeaderSize > n)
            return Fail(error, "damaged module: section table outside the file");
        fSections = sections;
        fSectionCount = sectionCount;

        if (optionalSize < countField + 4) return true;  // no data directories: no resources
        const uint32_t dirCount = LoadU32LE(&fBytes[optional + countField]);
        const uint64_t resourceDir = optional + directories + kResourceDirectoryIndex * 8;
        // The resource slot must be both announced by the count and inside the optional header, or
        // the bytes read would belong to the section table. Each slot is 8 bytes, so slot 2 starts
        // 16 bytes into the table.
        if (dirCount <= kResourceDirectoryIndex || resourceDir + 8 > sections) return true;
        const uint32_t rva = LoadU32LE(&fBytes[resourceDir]);
        if (rva == 0) return true;
        uint64_t available = 0;
        // The limit taken is the rest of the section, not the size stated in the directory slot.
        // Offsets inside the tree are relative to fBase and are checked against it.
        if (!RvaToOffset(rva, kDirHeaderSize, fBase, &available))
            return Fail(error, "damaged module: resource directory outside the file");
        fLimit = available;
        ResKey path[2];
        return ReadDirectory(0, 0, path, error);
    }

private:
    // File offset of rva when size bytes from there lie inside one section's raw data and the file;
    // *available receives how many bytes of that section follow.
    bool RvaToOffset(uint32_t rva, uint64_t size, uint64_t& offset, uint64_t* available = nullptr) const
    {
        const uint64_t n = fBytes.size();
        for (uint32_t i = 0; i < fSectionCount; ++i) {
            const uint8_t* s = &fBytes[fSections + uint64_t(i) * kSectionHeaderSize];
            const uint64_t va = LoadU32LE(s + 12);
            const uint64_t rawSize = LoadU32LE(s + 16);
            const uint64_t rawPtr = LoadU32LE(s + 20);
            // Measured against the raw size, because an address past it has no bytes in the file.
            // For a section at address 0x1000 with 0x200 raw bytes at file offset 0x200, rva
            // 0x1010 gives start 0x210 with 0x1F0 bytes following.
            if (rva < va || rva - va >= rawSize) continue;
            const uint64_t start = rawPtr + (rva - va);
            if (start > n) return false;
            // A section table may claim more raw data than the file has, so the smaller of the two
            // remainders counts. The check of start against n above keeps n - start from wrapping.
            const uint64_t inSection = std::min<uint64_t>(rawSize - (rva - va), n - start);
            if (size > inSection) return false;
            offset = start;
            if (available) *available = inSection;
            return true;
        }
        return false;
    }

    // Subtracts instead of adding relative and size, so no sum can overflow. The first comparison
    // must come first, as it keeps the subtraction from going below zero.
    bool InResource(uint64_t relative, uint64_t size) const
    {
        return relative <= fLimit && size <= fLimit - relative;
    }

    bool ReadKey(uint32_t field, ResKey& key, std::string* error) const
    {
        if (!(field & kHighBit)) {
            key = ResKey::Id(field);
            return true;
        }
        const uint64_t at = field & ~kHighBit;
        // Two checks are needed: the length word itself must lie inside before it can be read, and
        // only then is it known how many bytes the text takes.
        if (!InResource(at, 2)) return Fail(error, "damaged module: resource name outside the directory");
        const uint32_t length = LoadU16LE(&fBytes[fBase + at]);
        if (!InResource(at + 2, uint64_t(length) * 2))
            return Fail(error, "damaged module: resource name outside the directory");
        std::vector<uint16_t> units(length);
        for (uint32_t i = 0; i < length; ++i) units[i] = LoadU16LE(&fBytes[fBase + at + 2 + i * 2]);
        key = ResKey::Name(Utf16ToCp1252(units));
        return true;
    }

    // Levels: 0 types, 1 names, 2 languages; the third level points at data entries.
    bool ReadDirectory(uint64_t at, int level, ResKey* path, std::string* error)
    {
        if (!InResource(at, kDirHeaderSize)) return Fail(error, "damaged module: resource directory outside the file");
        // The header counts named and numbered entries separately, but they lie in one run, so the
        // sum is walked and ReadKey tells them apart. The sum can exceed 16 bits, hence the wider
        // type.
        const uint64_t count = uint64_t(LoadU16LE(&fBytes[fBase + at + 12])) + LoadU16LE(&fBytes[fBase + at + 14]);
        if (!InResource(at + kDirHeaderSize, count * kDirEntrySize))
            return Fail(error, "damaged module: resource directory entries outside the file");
        for (uint64_t i = 0; i < count; ++i) {
            // Several entries may point at the same sub-directory, so a small file can describe a
            // very large walk. The level check bounds the depth and this count bounds the total
            // work, even where no resource is ever reached.
            if (++fVisited > ResModule::kMaxEntries * 4)
                return Fail(error, "damaged module: too many resource directory entries");
            const uint8_t* e = &fBytes[fBase + at + kDirHeaderSize + i * kDirEntrySize];
            const uint32_t nameField = LoadU32LE(e);
            const uint32_t dataField = LoadU32LE(e + 4);
            ResKey key;
            if (!ReadKey(nameField, key, error)) return false;
            const bool isDirectory = (dataField & kHighBit) != 0;
            if (level < 2) {
                if (!isDirectory) return Fail(error, "damaged module: resource directory ends too early");
                // Each level has its own slot, overwritten by the next sibling. The deeper call
                // sees the keys of the branch it is in.
                path[level] = std::move(key);
                if (!ReadDirectory(dataField & ~kHighBit, level + 1, path, error)) return false;
                continue;
            }
            if (isDirectory) return Fail(error, "damaged module: resource directory nested too deep");
            if (key.fIsName) return Fail(error, "damaged module: resource language given by name");
            if (!InResource(dataField, kDataEntrySize)) return Fail(error, "damaged module: resource entry outside the file");
            const uint8_t* d = &fBytes[fBase + dataField];
            // Unlike the other offsets in the tree, this one is an address in the loaded image, so
            // it goes through the section table and may lie in another section than the directory.
            const uint32_t rva = LoadU32LE(d);
            const uint32_t size = LoadU32LE(d + 4);
            uint64_t offset = 0;
            // An empty resource is accepted whatever its address. Its offset stays 0, and Data
            // returns an empty span without using it.
            if (size != 0 && !RvaToOffset(rva, size, offset))
                return Fail(error, "damaged module: resource " + path[1].ToString() + " of type " +
                                       path[0].ToString() + " lies outside the file");
            if (fOut.size() >= ResModule::kMaxEntries) return Fail(error, "damaged module: too many resources");
            // The path keys are copied, not moved, because further languages of the same name need
            // them again. Entries are kept in the order of the tree, which decides which language
            // Find returns.
            fOut.push_back(ResEntry{path[0], path[1], key.fId, uint32_t(offset), size});
        }
        return true;
    }

    const std::vector<uint8_t>& fBytes;
    std::vector<ResEntry>& fOut;
    uint64_t fSections = 0;
    uint32_t fSectionCount = 0;
    uint64_t fBase = 0;    // file offset of the resource directory
    uint64_t fLimit = 0;   // bytes of the resource section from fBase
    size_t fVisited = 0;   // directory entries seen, shared sub-directories counted each time
};

}  // namespace

// A number and a name do not match even when they print alike: id 5 and a name spelled "#5" are
// different keys. Names are compared without regard to ASCII case.
bool ResKey::Matches(const ResKey& other) const
{
    if (fIsName != other.fIsName) return false;
    if (!fIsName) return fId == other.fId;
    if (fName.size() != other.fName.size()) return false;
    for (size_t i = 0; i < fName.size(); ++i)
        if (ToUpperAscii(fName[i]) != ToUpperAscii(other.fName[i])) return false;
    return true;
}

std::string ResKey::ToString() const { return fIsName ? fName : "#" + std::to_string(fId); }

// Works unit by unit, so the result has one byte for each UTF-16 unit. A character outside the
// code page becomes '?', and converting back does not restore it.
std::string Utf16ToCp1252(std::span<const uint16_t> text)
{
    std::string out;
    out.reserve(text.size());
    for (uint16_t c : text) {
        const int32_t byte = Cp1252ByteOf(c);
        out.push_back(byte < 0 ? '?' : char(byte));
    }
    return out;
}

// Gives one unit for each byte. SetString relies on this when it checks the byte count against a
// 16-bit length.
std::vector<uint16_t> Cp1252ToUtf16(std::string_view text)
{
    std::vector<uint16_t> out;
    out.reserve(text.size());
    for (char ch : text) out.push_back(uint16_t(Cp1252CodePoint(uint8_t(ch))));
    return out;
}

// ---- Reader ----

void ResModule::Clear()
{
    // Drops this module's hold on the shared bytes. Spans from Data stay usable only while another
    // owner still keeps the same bytes.
    fBytes.reset();
    fEntries.clear();
    fPath.clear();
}

// Clears first, so a failed load leaves an empty module rather than the previous one. The entries
// hold offsets, not pointers, so moving the bytes after parsing does not upset them.
bool ResModule::Load(std::vector<uint8_t> bytes, std::string* error)
{
    Clear();
    if (bytes.size() > kMaxFileSize) return Fail(error, "module too large");
    std::vector<ResEntry> entries;
    ModuleParser parser(bytes, entries);
    if (!parser.Parse(error)) return false;
    fEntries = std::move(entries);
    fBytes = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    return true;
}

bool ResModule::LoadFile(std::string_view path, std::string* error)
{
    Clear();
    std::vector<uint8_t> bytes;
    std::string why;
    // Refused by its size before anything is read: a sparse file can claim any size.
    if (!ReadWholeFile(path, bytes, &why, kMaxFileSize))
        return Fail(error, "cannot read '" + std::string(path) + "': " + why);
    // The path is set only after Load, because Load clears it, and only when the module was
    // accepted.
    if (!Load(std::move(bytes), error)) return false;
    fPath = std::string(path);
    return true;
}

// Language is not considered: the first match in directory order wins. The pointer leads into
// fEntries and ends with the next Load or Clear.
const ResEntry* ResModule::Find(const ResKey& type, const ResKey& name) const
{
    for (const ResEntry& e : fEntries)
        if (e.fType.Matches(type) && e.fName.Matches(name)) return &e;
    return nullptr;
}

// The range was checked when the module was parsed and is not checked again, so the entry must
// come from this module as loaded now. The span is writable although the method is const, and a
// write changes the bytes for each holder of them.
std::span<uint8_t> ResModule::Data(const ResEntry& entry) const
{
    if (!fBytes || entry.fSize == 0) return {};
    return std::span<uint8_t>(fBytes->data() + entry.fOffset, entry.fSize);
}

std::span<uint8_t> ResModule::FindData(const ResKey& type, const ResKey& name) const
{
    const ResEntry* e = Find(type, name);
    return e ? Data(*e) : std::span<uint8_t>();
}

// Blocks are numbered from 1 and hold 16 strings: id 37 lies in block (37 >> 4) + 1 = 3 at index
// 5. Strings have no offsets of their own, so the ones before it are stepped over by their
// lengths.
bool ResModule::GetString(uint32_t id, std::string& out) const
{
    out.clear();
    if (id > kMaxStringId) return false;
    const std::span<uint8_t> block = FindData(ResKey::Id(kResTypeString), ResKey::Id((id >> 4) + 1));
    const size_t index = id & (kStringsPerBlock - 1);
    size_t pos = 0;
    for (size_t i = 0;; ++i) {
        // The size is tested first because size - 2 would wrap for a shorter block. A missing
        // block gives an empty span and ends here too.
        if (block.size() < 2 || pos > block.size() - 2) return false;
        const size_t length = LoadU16LE(&block[pos]);
        pos += 2;
        if (length * 2 > block.size() - pos) return false;
        if (i == index) {
            std::vector<uint16_t> units(length);
            for (size_t k = 0; k < length; ++k) units[k] = LoadU16LE(&block[pos + k * 2]);
            out = Utf16ToCp1252(units);
            // An unused slot is stored as length 0, so an empty string cannot be told from a
            // missing one and both give false.
            return length != 0;
        }
        pos += length * 2;
    }
}

// ---- Writer ----

namespace {

// Windows looks resources up by binary search: names first in upper-case order, then ids ascending.
bool KeyLess(const ResKey& a, const ResKey& b)
{
    if (a.fIsName != b.fIsName) return a.fIsName;
    if (!a.fIsName) return a.fId < b.fId;
    const std::string ua = UpperAscii(a.fName), ub = UpperAscii(b.fName);
    if (ua != ub) return ua < ub;
    return a.fName < b.fName;
}

// Rounds up to a multiple of a, which must not be 0: AlignUp(0x201, 0x200) is 0x400, and a value
// already aligned stays as it is.
uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreU16LE(&b[at], uint16_t(v)); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreU32LE(&b[at], v); }

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kSectionRva = 0x1000;
// The 96 fixed bytes of a PE32 optional header and 16 directory slots of 8 bytes: 96 + 128 = 224.
constexpr uint32_t kOptionalHeaderSize = 224;
constexpr uint32_t kImageBase = 0x10000000;

}  // namespace

// The same type, name and language replaces the data in place; the spelling of the first call
// stays. The data is copied, so the caller's buffer may go afterwards.
void ResModWriter::Add(const ResKey& type, const ResKey& name, std::span<const uint8_t> data, uint32_t language)
{
    for (Item& item : fItems) {
        if (item.fType.Matches(type) && item.fName.Matches(name) && item.fLanguage == language) {
            item.fData.assign(data.begin(), data.end());
            return;
        }
    }
    fItems.push_back(Item{type, name, language, std::vector<uint8_t>(data.begin(), data.end())});
}

// A string's length is stored in 16 bits, hence the limit. A second call for an id replaces the
// text. Empty text is accepted, though GetString then answers false for it.
bool ResModWriter::SetString(uint32_t id, std::string_view cp1252Text)
{
    if (id > kMaxStringId || cp1252Text.size() > 0xFFFF) return false;
    for (auto& s : fStrings) {
        if (s.first == id) {
            s.second = std::string(cp1252Text);
            return true;
        }
    }
    fStrings.emplace_back(id, std::string(cp1252Text));
    return true;
}

// Stage 1: the items to write, the string tables made into type-6 blocks of 16 (each string a length and
// its UTF-16 units), in the order the loader's binary search expects.
std::vector<ResModWriter::Item> ResModWriter::ItemsWithStringTables() const
{
    std::vector<Item> items = fItems;
    std::map<uint32_t, std::array<std::vector<uint16_t>, kStringsPerBlock>> blocks;
    // Slots nobody set stay empty and are written as a zero length, which keeps the later ones in
    // their places. Ids 16 and 18 both go to block 2, slots 0 and 2, with slot 1 empty.
    for (const auto& [id, text] : fStrings) blocks[(id >> 4) + 1][id & 15] = Cp1252ToUtf16(text);
    for (const auto& [block, strings] : blocks) {
        std::vector<uint8_t> data;
        for (const auto& units : strings) {
            data.push_back(uint8_t(units.size()));
            data.push_back(uint8_t(units.size() >> 8));
            for (uint16_t u : units) {
                data.push_back(uint8_t(u));
                data.push_back(uint8_t(u >> 8));
            }
        }
        const ResKey type = ResKey::Id(kResTypeString), name = ResKey::Id(block);
        // A block built from SetString takes the place of one given to Add under the same number
        // in the default language; blocks in other languages stay.
        auto same = [&](const Item& it) {
            return it.fType.Matches(type) && it.fName.Matches(name) && it.fLanguage == kDefaultLanguage;
        };
        items.erase(std::remove_if(items.begin(), items.end(), same), items.end());
        items.push_back(Item{type, name, kDefaultLanguage, std::move(data)});
    }
    // Equality is decided by Matches, so spellings that differ only in ASCII case fall together
    // and are ordered by language. GroupByTypeAndName needs equal keys side by side.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (!a.fType.Matches(b.fType)) return KeyLess(a.fType, b.fType);
        if (!a.fName.Matches(b.fName)) return KeyLess(a.fName, b.fName);
        return a.fLanguage < b.fLanguage;
    });
    return items;
}

// Stage 2: the sorted items grouped as the directory tree holds them: types, then names, then languages.
std::vector<ResModWriter::TypeGroup> ResModWriter::GroupByTypeAndName(const std::vector<Item>& items)
{
    std::vector<TypeGroup> types;
    for (size_t i = 0; i < items.size(); ++i) {
        // Groups store indices into items, and only the last group is compared, so unsorted items
        // would give the same type twice. A new type starts with no names, so its first item opens
        // a name group even if the previous type ended with the same name.
        if (types.empty() || !items[types.back().first].fType.Matches(items[i].fType)) types.push_back({i, {}});
        auto& names = types.back().names;
        if (names.empty() || !items[names.back().first].fName.Matches(items[i].fName))
            names.push_back({i, 0});
        ++names.back().count;
    }
    return types;
}

// Stage 3: the resource section: the directories, then the names, then the data entries, then the data.
std::vector<uint8_t> ResModWriter::BuildResourceSection(const std::vector<Item>& items,
                                                        const std::vector<TypeGroup>& types)
{
    // Sizes the whole tree first, since names and data entries follow it and their offsets are
    // needed while it is written. One type with one name and one language takes three directories
    // of 16 + 8 bytes, 72 in all.
    uint32_t dirBytes = kDirHeaderSize + uint32_t(types.size()) * kDirEntrySize;
    for (const auto& t : types) {
        dirBytes += kDirHeaderSize + uint32_t(t.names.size()) * kDirEntrySize;
        for (const auto& n : t.names) dirBytes += kDirHeaderSize + uint32_t(n.count) * kDirEntrySize;
    }
    std::vector<std::pair<std::string, uint32_t>> nameOffsets;  // upper-cased? no: as given
    uint32_t stringBytes = 0;
    // Each spelling is stored once and shared. The comparison is exact, as in nameField below, so
    // every name looked up there has been noted here.
    auto noteName = [&](const ResKey& key) {
        if (!key.fIsName) return;
        for (const auto& n : nameOffsets)
            if (n.first == key.fName) return;
        nameOffsets.emplace_back(key.fName, dirBytes + stringBytes);
        stringBytes += 2 + uint32_t(Cp1252ToUtf16(key.fName).size()) * 2;
    };
    for (const auto& t : types) {
        noteName(items[t.first].fType);
        for (const auto& n : t.names) noteName(items[n.first].fName);
    }
    // Going on from the 72 bytes with no names: the data entry is at 72 and the data at 88. With 5
    // bytes of data the section ends at AlignUp(93, 8) = 96.
    const uint32_t entriesAt = AlignUp(dirBytes + stringBytes, 4);
    uint32_t dataAt = AlignUp(entriesAt + uint32_t(items.size()) * kDataEntrySize, 8);
    std::vector<uint32_t> itemData(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        itemData[i] = dataAt;
        dataAt = AlignUp(dataAt + uint32_t(items[i].fData.size()), 8);
    }
    const uint32_t rsrcSize = dataAt;

    std::vector<uint8_t> r(rsrcSize, 0);
    auto nameField = [&](const ResKey& key) -> uint32_t {
        if (!key.fIsName) return key.fId & ~kHighBit;
        for (const auto& n : nameOffsets)
            if (n.first == key.fName) return n.second | kHighBit;
        return 0;
    };
    // Writes only the two counts; the other header fields stay zero from the fill. The reader of
    // the tree expects named entries before numbered ones, which the sort by KeyLess has arranged.
    auto putDirHeader = [&](uint32_t at, const std::vector<ResKey>& keys) {
        uint32_t named = 0;
        for (const auto& k : keys) named += k.fIsName ? 1 : 0;
        Put16(r, at + 12, named);
        Put16(r, at + 14, uint32_t(keys.size()) - named);
    };
    // The next free directory offset. It must advance by the same amounts as were added up in
    // dirBytes, or directories would run into the names. Each type's directory is followed by its
    // language directories: 24 and 48 in the single-item case.
    uint32_t next = kDirHeaderSize + uint32_t(types.size()) * kDirEntrySize;
    {
        std::vector<ResKey> keys;
        for (const auto& t : types) keys.push_back(items[t.first].fType);
        putDirHeader(0, keys);
    }
    for (size_t ti = 0; ti < types.size(); ++ti) {
        const auto& t = types[ti];
        const uint32_t typeDir = next;
        Put32(r, kDirHeaderSize + ti * kDirEntrySize, nameField(items[t.first].fType));
        Put32(r, kDirHeaderSize + ti * kDirEntrySize + 4, typeDir | kHighBit);
        next += kDirHeaderSize + uint32_t(t.names.size()) * kDirEntrySize;
        std::vector<ResKey> nameKeys;
        for (const auto& n : t.names) nameKeys.push_back(items[n.first].fName);
        putDirHeader(typeDir, nameKeys);
        for (size_t ni = 0; ni < t.names.size(); ++ni) {
            const auto& n = t.names[ni];
            const uint32_t langDir = next;
            Put32(r, typeDir + kDirHeaderSize + ni * kDirEntrySize, nameField(items[n.first].fName));
            Put32(r, typeDir + kDirHeaderSize + ni * kDirEntrySize + 4, langDir | kHighBit);
            next += kDirHeaderSize + uint32_t(n.count) * kDirEntrySize;
            Put16(r, langDir + 14, uint32_t(n.count));
            for (size_t li = 0; li < n.count; ++li) {
                // Data entries lie in item order, so the item's index gives its entry's place. The
                // offset goes in without the high bit, which marks it as a leaf.
                const size_t item = n.first + li;
                Put32(r, langDir + kDirHeaderSize + li * kDirEntrySize, items[item].fLanguage & 0xFFFF);
                Put32(r, langDir + kDirHeaderSize + li * kDirEntrySize + 4, entriesAt + uint32_t(item) * kDataEntrySize);
            }
        }
    }
    for (const auto& [name, at] : nameOffsets) {
        const std::vector<uint16_t> units = Cp1252ToUtf16(name);
        Put16(r, at, uint32_t(units.size()));
        for (size_t k = 0; k < units.size(); ++k) Put16(r, at + 2 + k * 2, units[k]);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const uint32_t e = entriesAt + uint32_t(i) * kDataEntrySize;
        // An image address, not an offset in the section, so it holds only while BuildImage places
        // the section at kSectionRva. Data at 88 becomes 0x1058.
        Put32(r, e, kSectionRva + itemData[i]);
        Put32(r, e + 4, uint32_t(items[i].fData.size()));
        std::copy(items[i].fData.begin(), items[i].fData.end(), r.begin() + itemData[i]);
    }
    return r;
}

// Stage 4: the image around the section: DOS header, PE signature, COFF header, PE32 optional header and
// the one section header, then the section itself.
std::vector<uint8_t> ResModWriter::BuildImage(const std::vector<uint8_t>& r)
{
    const uint32_t rsrcSize = uint32_t(r.size());
    const uint32_t rawSize = AlignUp(rsrcSize, kFileAlignment);
    // The headers take 64 + 4 + 20 + 224 + 40 = 352 bytes and fit into the first 0x200. A section
    // of 96 bytes is padded to 0x200, giving a file of 0x400.
    std::vector<uint8_t> out(kFileAlignment + rawSize, 0);
    out[0] = 'M';
    out[1] = 'Z';
    Put32(out, kPeOffsetField, kDosHeaderSize);
    const uint32_t pe = kDosHeaderSize;
    out[pe] = 'P';
    out[pe + 1] = 'E';
    const uint32_t coff = pe + 4;
    Put16(out, coff + 0, 0x14C);                 // i386
    Put16(out, coff + 2, 1);                     // one section
    Put16(out, coff + 16, kOptionalHeaderSize);
    Put16(out, coff + 18, 0x2102);               // executable image, 32-bit, DLL
    const uint32_t opt = coff + kCoffHeaderSize;
    Put16(out, opt + 0, kMagicPe32);
    Put32(out, opt + 8, rawSize);                // size of initialised data
    Put32(out, opt + 20, kSectionRva);           // base of code
    Put32(out, opt + 24, kSectionRva);           // base of data
    Put32(out, opt + 28, kImageBase);
    Put32(out, opt + 32, kSectionAlignment);
    Put32(out, opt + 36, kFileAlignment);
    Put16(out, opt + 40, 4);                     // operating system version 4.0
    Put16(out, opt + 48, 4);                     // subsystem version 4.0
    // The image size counts whole pages of memory, not file bytes: one page for the headers and,
    // for 96 bytes of resources, one more, so 0x2000.
    Put32(out, opt + 56, kSectionRva + AlignUp(std::max<uint32_t>(rsrcSize, 1), kSectionAlignment));
    Put32(out, opt + 60, kFileAlignment);        // size of headers
    Put16(out, opt + 68, 2);                     // windows GUI
    Put32(out, opt + 72, 0x100000);
    Put32(out, opt + 76, 0x1000);
    Put32(out, opt + 80, 0x100000);
    Put32(out, opt + 84, 0x1000);
    Put32(out, opt + 92, 16);                    // data directories
    // Points at the section's first byte, because the root directory is written at offset 0. Parse
    // finds the tree through this same slot.
    Put32(out, opt + 96 + kResourceDirectoryIndex * 8, kSectionRva);
    Put32(out, opt + 96 + kResourceDirectoryIndex * 8 + 4, rsrcSize);
    const uint32_t sec = opt + kOptionalHeaderSize;
    std::copy_n(".rsrc", 5, out.begin() + sec);
    // The size in memory is the true one, while the size in the file is the padded one. With the
    // address and file offset below, RvaToOffset turns 0x1000 into 0x200.
    Put32(out, sec + 8, rsrcSize);
    Put32(out, sec + 12, kSectionRva);
    Put32(out, sec + 16, rawSize);
    Put32(out, sec + 20, kFileAlignment);
    Put32(out, sec + 36, 0x40000040);            // initialised data, readable
    std::copy(r.begin(), r.end(), out.begin() + kFileAlignment);
    return out;
}

std::vector<uint8_t> ResModWriter::Build() const
{
    // The groups hold indices into this very vector, so both calls must get the same one. With
    // nothing added, the result is still a module, with an empty root directory.
    const std::vector<Item> items = ItemsWithStringTables();
    return BuildImage(BuildResourceSection(items, GroupByTypeAndName(items)));
}

bool ResModWriter::WriteFile(std::string_view path, std::string* error) const
{
    const std::vector<uint8_t> bytes = Build();
    std::string why;
    if (!WriteWholeFile(path, bytes, &why)) return Fail(error, "cannot write '" + std::string(path) + "': " + why);
    return true;
}

}  // namespace os
