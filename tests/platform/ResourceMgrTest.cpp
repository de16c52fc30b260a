// The resource manager: picture lookup across the four slots, the reference-counted cache, the game palette
// from picture 950, string lists, and modules that are missing or damaged.
#include "platform/ResourceMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "oslayer/BoxQuote.h"
#include "oslayer/Bytes.h"
#include "oslayer/ResMod.h"
#include "platform/QuickDraw.h"

namespace {

namespace fs = std::filesystem;

// A packed 8-bit picture, 4 x 2, every pixel `mark`, colour-table entry i = (i, mark, 255 - i).
std::vector<uint8_t> Picture(uint8_t mark, int32_t width = 4, int32_t height = 2)
{
    BitmapInfoHeader h;
    h.fWidth = width;
    h.fHeight = height;
    h.fBitCount = 8;
    const size_t image = size_t(DibComputedImageSize(h));
    std::vector<uint8_t> out(40 + 1024 + image, mark);
    h.Store(out.data());
    for (int i = 0; i < 256; ++i) {
        out[40 + i * 4 + 0] = uint8_t(255 - i);
        out[40 + i * 4 + 1] = mark;
        out[40 + i * 4 + 2] = uint8_t(i);
        out[40 + i * 4 + 3] = 0;
    }
    return out;
}

class ResourceMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tv_resmgr_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    std::string Write(const std::string& name, const os::ResModWriter& w)
    {
        const std::string path = (fFolder / name).string();
        EXPECT_TRUE(w.WriteFile(path));
        return path;
    }

    static void AddNamed(os::ResModWriter& w, int id, uint8_t mark)
    {
        w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name(std::to_string(id) + ".BMP"), Picture(mark));
    }
    static void AddNumbered(os::ResModWriter& w, int id, uint8_t mark)
    {
        w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Id(uint16_t(id)), Picture(mark));  // ids are 16-bit
    }

    fs::path fFolder;
};

TEST_F(ResourceMgrTest, PictureLookupFollowsSlotOrderAndNamesFirst)
{
    // Marks: slot * 10 + 1 for a named picture, slot * 10 + 2 for a numbered one.
    struct Placed { int slot; bool named; };
    struct Case { const char* what; std::vector<Placed> places; uint8_t expected; };
    const Case kCases[] = {
        {"named in slot 3 beats numbered in slot 0", {{0, false}, {3, true}}, 31},
        {"slot 0 beats slot 1", {{1, true}, {0, true}}, 1},
        {"slot 1 beats the wave slot", {{2, true}, {1, true}}, 11},
        {"the wave slot beats slot 3", {{3, true}, {2, true}}, 21},
        {"numbered only: first slot wins", {{3, false}, {1, false}}, 12},
        {"named anywhere beats numbered everywhere", {{0, false}, {1, false}, {2, false}, {3, true}}, 31},
    };
    for (const Case& c : kCases) {
        CResourceMgr mgr;
        for (int slot = 0; slot < kNumPictureSlots; ++slot) {
            os::ResModWriter w;
            for (const Placed& p : c.places) {
                if (p.slot != slot) continue;
                if (p.named) AddNamed(w, 950, uint8_t(slot * 10 + 1));
                else AddNumbered(w, 950, uint8_t(slot * 10 + 2));
            }
            ASSERT_TRUE(mgr.OpenPictureModule(Write("slot" + std::to_string(slot) + ".gob", w), slot));
        }
        CDib* dib = mgr.GetDib(950);
        ASSERT_NE(dib, nullptr) << c.what;
        EXPECT_EQ(dib->Bits()[0], c.expected) << c.what;
        mgr.ReleaseDib(dib);
    }
}

TEST_F(ResourceMgrTest, CacheCountsReferences)
{
    CResourceMgr mgr;
    os::ResModWriter w;
    AddNamed(w, 1003, 7);
    AddNumbered(w, -2, 8);  // a negative number is looked up as its 16-bit value
    ASSERT_TRUE(mgr.OpenPictureModule(Write("p.gob", w), kSlotUniversalPictures));
    CDib* a = mgr.GetDib(1003);
    CDib* b = mgr.GetDib(1003);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(mgr.RefCount(1003), 2);
    mgr.RetainDibById(1003);
    mgr.ReleaseDibById(1003);
    mgr.ReleaseDib(a);
    EXPECT_EQ(mgr.RefCount(1003), 1);
    mgr.ReleaseDibById(1003);
    EXPECT_EQ(mgr.RefCount(1003), 0);
    EXPECT_EQ(mgr.CachedCount(), 0u);
    mgr.ReleaseDibById(1003);  // not cached: ignored
    mgr.RetainDibById(1003);
    EXPECT_EQ(mgr.CachedCount(), 0u);
    EXPECT_EQ(mgr.GetDib(1004), nullptr);
    CDib* negative = mgr.GetDib(-2);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->Bits()[0], 8);
    // Pictures still cached when the manager goes are freed with it (the leak checker watches).
}

TEST_F(ResourceMgrTest, PaletteComesFromPicture950AndLeavesItUncached)
{
    CResourceMgr mgr;
    os::ResModWriter w;
    AddNamed(w, kPalettePicture, 44);
    ASSERT_TRUE(mgr.OpenPictureModule(Write("univ.gob", w), kSlotUniversalPictures));
    CGamePalette* palette = mgr.GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->HasPalette());
    EXPECT_EQ(mgr.RefCount(kPalettePicture), 0);
    EXPECT_EQ(mgr.CachedCount(), 0u);
    const LogPalette& entries = mgr.GetPaletteEntries();
    EXPECT_EQ(entries.fVersion, 0x300);
    ASSERT_EQ(entries.fEntries.size(), 256u);
    EXPECT_EQ(entries.fEntries[16], (PaletteEntry{16, 44, 239, 0}));
    EXPECT_EQ(palette->Realize(false), 256);
    EXPECT_EQ(mgr.GetPalette(), palette);  // made once

    // A picture that is held stays cached after the palette is made.
    CResourceMgr held;
    ASSERT_TRUE(held.OpenPictureModule(Write("univ2.gob", w), kSlotUniversalPictures));
    CDib* dib = held.GetDib(kPalettePicture);
    held.GetPalette();
    EXPECT_EQ(held.RefCount(kPalettePicture), 1);
    held.ReleaseDib(dib);
}

TEST_F(ResourceMgrTest, ToPaletteRgbConvertsPaletteIndices)
{
    CResourceMgr mgr;
    EXPECT_EQ(mgr.ToPaletteRGB(0x01000010), 0x01000010u);  // no palette yet: unchanged
    os::ResModWriter w;
    AddNamed(w, kPalettePicture, 44);
    ASSERT_TRUE(mgr.OpenPictureModule(Write("univ.gob", w), kSlotUniversalPictures));
    mgr.GetPalette();
    struct Case { uint32_t in, out; };
    const Case kCases[] = {
        {0x01000010, 0x02EF2C10},  // index 16: red 16, green 44, blue 239
        {0x010000FF, 0x02002CFF},
        {0x00123456, 0x00123456},  // plain RGB unchanged
        {0x02123456, 0x02123456},
        {0x01000100, 0x01000100},  // an index beyond the palette is left alone
    };
    for (const Case& c : kCases) EXPECT_EQ(mgr.ToPaletteRGB(c.in), c.out) << std::hex << c.in;
}

TEST_F(ResourceMgrTest, MissingPalettePictureGivesGreyEntries)
{
    CResourceMgr mgr;
    EXPECT_FALSE(mgr.GetPalette()->HasPalette());
    const LogPalette& entries = mgr.GetPaletteEntries();
    ASSERT_EQ(entries.fEntries.size(), 256u);
    EXPECT_EQ(entries.fEntries[0], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(entries.fEntries[255], (PaletteEntry{0, 0, 0, 0}));
}

TEST_F(ResourceMgrTest, StringListsAndTheirBuffers)
{
    os::ResModWriter w;
    w.SetString(10083 * 100 + 19, "Talvorensia Setup");
    w.SetString(10083 * 100 + 20, std::string(300, 'L'));
    w.SetString(1234, std::string(5000, 'S'));
    w.SetString(10001 * 100 + 0, "entry zero");
    CResourceMgr mgr;
    std::string s = "stale";
    mgr.GetIndString(s, 10083, 19);
    EXPECT_EQ(s, "");  // no string module yet
    ASSERT_TRUE(mgr.OpenStringModule(Write("strings.gob", w)));
    struct Case { int32_t list, index; std::string expected; };
    const Case kCases[] = {
        {10083, 19, "Talvorensia Setup"},
        {10083, 20, std::string(255, 'L')},  // cut to the 256-character buffer
        {10083, 21, ""},
        {10001, 0, "entry zero"},
        {-5, 0, ""},
        {99999, 0, ""},
    };
    for (const Case& c : kCases) {
        mgr.GetIndString(s, c.list, c.index);
        EXPECT_EQ(s, c.expected) << c.list << "/" << c.index;
    }
    mgr.GetString(s, 1234);
    EXPECT_EQ(s.size(), 4095u);
    mgr.GetString(s, 1008319);
    EXPECT_EQ(s, "Talvorensia Setup");
    mgr.GetString(s, 77);
    EXPECT_EQ(s, "");
}

TEST_F(ResourceMgrTest, MissingModulesAreMissingAndDamagedOnesRefused)
{
    const std::string garbage = (fFolder / "garbage.gob").string();
    std::ofstream(garbage) << "this is no module";
    os::ResModWriter w;
    AddNamed(w, 5, 1);
    std::vector<uint8_t> cut = w.Build();
    cut.resize(0x210);
    const std::string truncated = (fFolder / "cut.gob").string();
    std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));

    const std::string absent = (fFolder / "absent.gob").string();
    // The path as a box quotes it: a long one cut in its middle to fit a line.
    const std::pair<std::string, std::string> kCases[] = {
        // The comma stands outside the quotes: it is no part of the name.
        {absent, "A file required by the program, '" + os::ShortenForBox(absent) + "', is missing."},
        {garbage, "A file required by the program, '" + os::ShortenForBox(garbage) +
                      "', is there but cannot be read: it is damaged, too large or not a plain file."},
        {truncated, RefusedFileMessage(truncated)},
    };
    for (const auto& [path, message] : kCases) {
        CResourceMgr mgr;
        EXPECT_FALSE(mgr.OpenPictureModule(path, kSlotPaidPictures));
        EXPECT_EQ(mgr.LastError(), message);
        EXPECT_FALSE(mgr.LastErrorDetail().empty());
        EXPECT_EQ(mgr.PictureModule(kSlotPaidPictures), nullptr);
        EXPECT_FALSE(mgr.OpenStringModule(path));
        EXPECT_EQ(mgr.LastError(), message);
        EXPECT_EQ(mgr.StringModule(), nullptr);
    }
    CResourceMgr mgr;
    EXPECT_FALSE(mgr.OpenPictureModule(Write("ok.gob", w), 4));
}

TEST_F(ResourceMgrTest, ReopeningASlotReplacesItsModule)
{
    os::ResModWriter first, second;
    AddNamed(first, 5, 1);
    AddNamed(second, 5, 2);
    CResourceMgr mgr;
    ASSERT_TRUE(mgr.OpenPictureModule(Write("a.gob", first), kSlotWavePictures));
    CDib* held = mgr.GetDib(5);
    ASSERT_TRUE(mgr.OpenPictureModule(Write("b.gob", second), kSlotWavePictures));
    EXPECT_EQ(held->Bits()[0], 1);  // a cached picture keeps its module's memory alive
    mgr.ReleaseDib(held);
    CDib* fresh = mgr.GetDib(5);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Bits()[0], 2);
    mgr.ReleaseDib(fresh);
}

TEST_F(ResourceMgrTest, DamagedPictureIsRefusedWithAReason)
{
    std::vector<uint8_t> bad = Picture(3);
    os::StoreU32LE(&bad[4], 100000);  // rows far beyond the bytes
    os::ResModWriter w;
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("77.BMP"), bad);
    CResourceMgr mgr;
    ASSERT_TRUE(mgr.OpenPictureModule(Write("bad.gob", w), kSlotUniversalPictures));
    EXPECT_EQ(mgr.GetDib(77), nullptr);
    EXPECT_NE(mgr.LastErrorDetail().find("77"), std::string::npos);
    EXPECT_EQ(mgr.CachedCount(), 0u);
}

TEST_F(ResourceMgrTest, BlankPicturesFillAndCache)
{
    CResourceMgr mgr;
    CDib* plain = mgr.MakeBlankDib(-100, 300, 2, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ImageSize(), 600u);
    for (size_t i = 0; i < 600; ++i) ASSERT_EQ(plain->Bits()[i], uint8_t(i % 256)) << i;
    EXPECT_EQ(mgr.RefCount(-100), 1);
    EXPECT_EQ(mgr.MakeBlankDib(-100, 10, 10, false), plain);  // already cached: one more reference
    EXPECT_EQ(mgr.RefCount(-100), 2);

    CDib* pattern = mgr.MakeBlankDib(-101, 16, 1, true);
    ASSERT_NE(pattern, nullptr);
    // r = bytes after the byte: counted when bit 2 and (bit 1 or bit 3) are set.
    const uint8_t expected[16] = {0, 1, 2, 3, 16, 16, 16, 16, 4, 5, 16, 16, 16, 16, 16, 16};
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(pattern->Bits()[i], expected[i]) << i;
    EXPECT_EQ(pattern->ColorAt(0), (PaletteEntry{255, 255, 255, 0}));  // the grey stand-in palette
}

TEST_F(ResourceMgrTest, DrawingLayerTakesPicturesAndPaletteFromHere)
{
    const os::Palette saved = GetGamePalette();
    {
        os::ResModWriter w;
        AddNamed(w, kPalettePicture, 44);
        CResourceMgr mgr;
        ASSERT_TRUE(mgr.OpenPictureModule(Write("univ.gob", w), kSlotUniversalPictures));
        mgr.ConnectDrawingLayer();
        PicHandle pic = GetPicture(kPalettePicture);
        ASSERT_NE((*pic)->fImage, nullptr);
        EXPECT_EQ((*pic)->fImage->Width(), 4);
        EXPECT_EQ((*pic)->fImage->Height(), 2);
        EXPECT_EQ((*pic)->fImage->GetPixel(1, 1), 44);
        EXPECT_EQ((*pic)->fImage->fPalette.fEntries[16], (os::PaletteEntry{16, 44, 239, 0}));
        EXPECT_EQ(mgr.RefCount(kPalettePicture), 1);  // the picture holds one reference
        mgr.GetPalette();
        EXPECT_EQ(GetGamePalette().fEntries[16], (os::PaletteEntry{16, 44, 239, 0}));
        DisposePicture(pic);
        EXPECT_EQ(mgr.RefCount(kPalettePicture), 0);
    }
    // The manager is gone: pictures fall back to blanks and nothing calls into it.
    PicHandle blank = GetPicture(kPalettePicture);
    EXPECT_EQ((*blank)->fImage->Width(), 66);
    DisposePicture(blank);
    SetGamePalette(saved);
}

TEST_F(ResourceMgrTest, AMissingPictureIsTheBlankCachedUnderItsNumber)
{
    const os::Palette saved = GetGamePalette();
    {
        CResourceMgr mgr;
        mgr.ConnectDrawingLayer();
        PicHandle first = GetPicture(4321);
        ASSERT_NE((*first)->fImage, nullptr);
        EXPECT_EQ((*first)->fFrame, (Rect{0, 0, 66, 66}));
        EXPECT_EQ(mgr.RefCount(4321), 1); // the manager's blank, one reference held by the picture
        // Its bytes are the blank's: byte i of the buffer, whose first row is the picture's bottom, holds i
        // modulo 256 (rows of 68 bytes).
        EXPECT_EQ((*first)->fImage->GetPixel(5, 65), 5);
        EXPECT_EQ((*first)->fImage->GetPixel(0, 64), 68);
        // Shared: a second picture and a later GetDib of the number find the same cached blank.
        PicHandle second = GetPicture(4321);
        EXPECT_EQ(mgr.RefCount(4321), 2);
        CDib* dib = mgr.GetDib(4321);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->GetSize(), (DibSize{66, 66}));
        EXPECT_EQ(mgr.RefCount(4321), 3);
        mgr.ReleaseDib(dib);
        DisposePicture(first);
        DisposePicture(second);
        EXPECT_EQ(mgr.RefCount(4321), 0); // the last release frees it
        EXPECT_EQ(mgr.CachedCount(), 0u);
    }
    SetGamePalette(saved);
}

TEST(GamePaletteTest, InitTakesTheColourTable)
{
    CGamePalette palette;
    EXPECT_FALSE(palette.HasPalette());
    EXPECT_EQ(palette.Realize(false), 0);
    CDib deep(4, 4, 24);
    EXPECT_FALSE(palette.Init(deep));
    EXPECT_FALSE(palette.HasPalette());
    EXPECT_EQ(palette.GetLogPalette(), nullptr);

    CDib first(2, 2, 8);
    LogPalette colours;
    colours.fEntries.assign(256, PaletteEntry{1, 2, 3, 9});
    first.SetColorTable(colours);
    ASSERT_TRUE(palette.Init(first));
    EXPECT_EQ(palette.GetLogPalette()->fEntries[5], (PaletteEntry{1, 2, 3, 0}));  // flags 0

    CDib second(2, 2, 4);
    colours.fEntries.assign(16, PaletteEntry{7, 8, 9, 0});
    second.SetColorTable(colours);
    ASSERT_TRUE(palette.Init(second));
    EXPECT_EQ(palette.GetLogPalette()->fEntries.size(), 16u);
    EXPECT_EQ(palette.GetLogPalette()->fEntries[5], (PaletteEntry{7, 8, 9, 0}));
    EXPECT_FALSE(palette.Init(deep));  // a failed init keeps the palette it had
    EXPECT_EQ(palette.GetLogPalette()->fEntries.size(), 16u);
}

}  // namespace
