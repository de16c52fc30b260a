// Resource modules: what the writer writes the reader reads back, lookups by name and number, string
// tables, and damaged modules refused without a crash.
#include "oslayer/ResMod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oslayer/Bytes.h"

namespace {

// Copies the characters alone, with no closing zero byte, so the sizes in the module are those of
// the visible text.
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Ids run sixteen to a block, block number id / 16 + 1 and entry id % 16: 15 is the last entry of
// block 1, 16 the first of block 2, and 1008399 gives 63024 + 1 = 63025, entry 15.
os::ResModWriter SampleWriter()
{
    os::ResModWriter w;
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("950.BMP"), Bytes("named picture"));
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Id(950), Bytes("numbered picture"));
    w.Add(os::ResKey::Name("WAVE"), os::ResKey::Id(3027), Bytes("RIFF sound"));
    w.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("news.tab"), Bytes("table bytes"));
    w.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("empty"), {});
    w.SetString(0, "first");
    w.SetString(15, "end of block one");
    w.SetString(16, "start of block two");
    w.SetString(10083 * 100 + 19, "setup caption");
    w.SetString(10083 * 100 + 99, "last of the last list");
    w.SetString(os::kMaxStringId, "largest id");
    // A hex escape swallows every hex digit after it, so the character behind each one here must
    // not be 0-9 or a-f; a space and a "q" end them.
    w.SetString(7, "caf\xe9 \x97 \x93quoted\x94");  // Windows-1252 bytes survive the UTF-16 round trip
    return w;
}

// A failed load is recorded but does not stop the caller, since a function that returns a value
// cannot use ASSERT; the tests then go on with whatever module came back.
os::ResModule Load(const std::vector<uint8_t>& bytes)
{
    os::ResModule m;
    std::string error;
    EXPECT_TRUE(m.Load(bytes, &error)) << error;
    return m;
}

std::string AsText(std::span<uint8_t> data) { return std::string(data.begin(), data.end()); }

TEST(ResModTest, WrittenModuleReadsBackEveryResource)
{
    const os::ResModule m = Load(SampleWriter().Build());
    // The types are spelled as plain 2 here while the writer was given kResTypeBitmap, so the
    // constant's value is checked along the way.
    struct Case { os::ResKey type, name; const char* expected; };
    const Case kCases[] = {
        {os::ResKey::Id(2), os::ResKey::Name("950.BMP"), "named picture"},
        {os::ResKey::Id(2), os::ResKey::Name("950.bmp"), "named picture"},  // names ignore case
        {os::ResKey::Id(2), os::ResKey::Id(950), "numbered picture"},
        {os::ResKey::Name("wave"), os::ResKey::Id(3027), "RIFF sound"},
        {os::ResKey::Name("Table"), os::ResKey::Name("NEWS.TAB"), "table bytes"},
        {os::ResKey::Name("TABLE"), os::ResKey::Name("empty"), ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type.ToString() + "/" + c.name.ToString());
        // The empty resource needs this check: its text is "", which by itself would not tell a
        // found resource from a missing one.
        ASSERT_NE(m.Find(c.type, c.name), nullptr);
        EXPECT_EQ(AsText(m.FindData(c.type, c.name)), c.expected);
    }
    // Near misses: a number not stored, the name "950" against the number 950, and "WAV" as a mere
    // beginning of "WAVE".
    EXPECT_EQ(m.Find(os::ResKey::Id(2), os::ResKey::Id(951)), nullptr);
    EXPECT_EQ(m.Find(os::ResKey::Id(2), os::ResKey::Name("950")), nullptr);
    EXPECT_EQ(m.Find(os::ResKey::Name("WAV"), os::ResKey::Id(3027)), nullptr);
    // The five resources and the string blocks 1, 2, 63018 (string 1008319), 63025 and 65535.
    EXPECT_EQ(m.Entries().size(), 5u + 5u);
}

TEST(ResModTest, StringTablesAddressBlockAndIndex)
{
    const os::ResModule m = Load(SampleWriter().Build());
    struct Case { uint32_t id; bool present; const char* text; };
    const Case kCases[] = {
        {0, true, "first"},
        {15, true, "end of block one"},
        {16, true, "start of block two"},
        {7, true, "caf\xe9 \x97 \x93quoted\x94"},
        {1, false, ""},                    // an empty entry of an existing block
        {32, false, ""},                   // a block that does not exist
        {1008319, true, "setup caption"},  // list 10083, entry 19
        {1008399, true, "last of the last list"},
        {os::kMaxStringId, true, "largest id"},
        {os::kMaxStringId + 1, false, ""},
    };
    for (const Case& c : kCases) {
        // The old content shows that a miss empties the output string as well as returning false.
        std::string s = "stale";
        EXPECT_EQ(m.GetString(c.id, s), c.present) << c.id;
        EXPECT_EQ(s, c.text) << c.id;
    }
}

TEST(ResModTest, WriterRefusesStringsItCannotStore)
{
    os::ResModWriter w;
    EXPECT_FALSE(w.SetString(os::kMaxStringId + 1, "x"));
    // A string's length is stored in 16 bits, so 65535 characters are the most that fit. The final
    // count shows that the refused strings left nothing behind.
    EXPECT_FALSE(w.SetString(1, std::string(70000, 'x')));
    EXPECT_TRUE(w.SetString(1, std::string(65535, 'x')));
    EXPECT_EQ(w.Count(), 1u);
}

TEST(ResModTest, SameResourcesGiveSameBytesWhateverTheOrder)
{
    os::ResModWriter a, b;
    a.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("b"), Bytes("2"));
    a.Add(os::ResKey::Id(2), os::ResKey::Id(5), Bytes("1"));
    // Strings 40 and 3 fall in blocks 3 and 1, so the two writers also create their blocks in
    // opposite orders.
    a.SetString(40, "y");
    a.SetString(3, "x");
    b.SetString(3, "x");
    b.Add(os::ResKey::Id(2), os::ResKey::Id(5), Bytes("1"));
    b.SetString(40, "y");
    b.Add(os::ResKey::Name("TABLE"), os::ResKey::Name("b"), Bytes("2"));
    EXPECT_EQ(a.Build(), b.Build());
    // Building twice shows that Build leaves the writer's content as it was.
    EXPECT_EQ(a.Build(), a.Build());
}

TEST(ResModTest, AddingTheSameResourceAgainReplacesIt)
{
    os::ResModWriter w;
    w.Add(os::ResKey::Id(2), os::ResKey::Name("1.BMP"), Bytes("old"));
    w.Add(os::ResKey::Id(2), os::ResKey::Name("1.bmp"), Bytes("new"));
    const os::ResModule m = Load(w.Build());
    ASSERT_EQ(m.Entries().size(), 1u);
    EXPECT_EQ(AsText(m.FindData(os::ResKey::Id(2), os::ResKey::Name("1.BMP"))), "new");
}

TEST(ResModTest, EmptyModuleIsValid)
{
    const os::ResModule m = Load(os::ResModWriter().Build());
    // An empty module has no entries, as a refused one might, so IsLoaded is what tells them
    // apart.
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_TRUE(m.Entries().empty());
}

TEST(ResModTest, DamagedModulesAreRefused)
{
    const std::vector<uint8_t> good = SampleWriter().Build();
    constexpr size_t kRsrc = 0x200;  // the writer's resource section starts here
    struct Case { const char* what; size_t at; uint32_t value; int width; };
    // Each case overwrites one little-endian field of a good module. 0x5A4E stores the bytes 4E
    // 5A, "NZ" in place of "MZ". In a directory entry of two 32-bit words, the top bit of the
    // first marks a name string and that of the second a subdirectory; the rest is an offset from
    // the section's start. So 0x80FFFFF0 points far outside, and 0x10 lacks the directory bit.
    const Case kCases[] = {
        {"no MZ", 0, 0x5A4E, 2},
        {"PE header beyond the end", 0x3C, 0x7FFFFFF0, 4},
        {"no PE signature", 0x40, 0x4550 + 1, 4},
        {"unknown optional header", 0x58, 0x999, 2},
        {"section table beyond the end", 0x42 + 4, 0xFFFF, 2},
        {"resource directory outside every section", 0x58 + 96 + 16, 0x900000, 4},
        {"root directory counts too many entries", kRsrc + 14, 0xFFFF, 2},
        {"type entry points outside the section", kRsrc + 16 + 4, 0x80FFFFF0, 4},
        {"type entry is no directory", kRsrc + 16 + 4, 0x10, 4},
        {"name string outside the section", kRsrc + 16, 0x80FFFFF0, 4},
        {"section data beyond the file", 0x138 + 20, 0x7FFFFFF0, 4},
    };
    for (const Case& c : kCases) {
        // A fresh copy for each case keeps one damage from hiding another.
        std::vector<uint8_t> bad = good;
        if (c.width == 2) os::StoreU16LE(&bad[c.at], uint16_t(c.value));
        else os::StoreU32LE(&bad[c.at], c.value);
        os::ResModule m;
        std::string error;
        EXPECT_FALSE(m.Load(bad, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(m.IsLoaded()) << c.what;
    }
}

TEST(ResModTest, DataEntryOutsideTheFileIsRefused)
{
    std::vector<uint8_t> bytes = SampleWriter().Build();
    // Point the sound's data entry far away.
    os::ResModule m = Load(bytes);
    const uint32_t first = m.Find(os::ResKey::Name("WAVE"), os::ResKey::Id(3027))->fOffset;
    // Keeps first - 0x200 below from wrapping around.
    ASSERT_GT(first, 0x200u);
    for (size_t at = 0x200; at + 16 <= first; at += 4) {
        // A data entry holds a virtual address, not a file offset: the section lies at 0x200 in
        // the file and at 0x1000 in memory, so data at file offset 0x400 would be listed as
        // 0x1200. Were no entry to match, the bytes would stay good and the last check would fail.
        if (os::LoadU32LE(&bytes[at]) == 0x1000 + (first - 0x200)) {
            os::StoreU32LE(&bytes[at], 0x00FFFF00);
            break;
        }
    }
    os::ResModule bad;
    EXPECT_FALSE(bad.Load(bytes));
}

TEST(ResModTest, EveryTruncationEitherLoadsOrIsRefused)
{
    const std::vector<uint8_t> good = SampleWriter().Build();
    size_t refused = 0;
    // Steps of 7 share no factor with the format's 2- and 4-byte fields, so the cuts fall at every
    // alignment.
    for (size_t n = 0; n < good.size(); n += 7) {
        os::ResModule m;
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        if (!m.Load(cut)) {
            ++refused;
            continue;
        }
        // The sum is taken in 64 bits so that a huge offset and size cannot wrap to a small number
        // and pass.
        for (const os::ResEntry& e : m.Entries()) ASSERT_LE(uint64_t(e.fOffset) + e.fSize, n);
    }
    // Guards against a reader that accepts everything, which the loop alone would let through if
    // the entries stayed in range.
    EXPECT_GT(refused, 0u);
}

TEST(ResModTest, DirectoryLoopIsRefused)
{
    // The root's only type entry points back at the root: the reader descends three levels at most.
    os::ResModWriter w;
    w.Add(os::ResKey::Id(2), os::ResKey::Id(1), Bytes("x"));
    std::vector<uint8_t> bytes = w.Build();
    // The top bit says "subdirectory" and the remaining offset 0 is the root directory itself.
    os::StoreU32LE(&bytes[0x200 + 16 + 4], 0x80000000u);
    os::ResModule m;
    EXPECT_FALSE(m.Load(bytes));
}

TEST(ResModTest, Cp1252RoundTrip)
{
    std::string all;
    // Zero is left out; the other 255 values include the few that Windows-1252 leaves undefined,
    // and these must survive too.
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    EXPECT_EQ(os::Utf16ToCp1252(os::Cp1252ToUtf16(all)), all);
    const std::vector<uint16_t> unknown = {0x4E2D};  // a character the code page lacks
    EXPECT_EQ(os::Utf16ToCp1252(unknown), "?");
}

TEST(ResModTest, MissingFileIsRefused)
{
    os::ResModule m;
    std::string error;
    EXPECT_FALSE(m.LoadFile("/nonexistent/folder/PictUniv.gob", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
