// The default data set: built from the project's sources it opens as the game opens it, and the same
// sources give the same bytes; its source parsers refuse bad lines; packed pictures read back as bitmaps.
#include "tools/DataSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>

#include "oslayer/ResMod.h"
#include "platform/GamePalette.h"
#include "platform/ResourceMgr.h"
#include "tools/ModuleListing.h"
#include "tools/DataSetStamp.h"
#include "tools/Pictures.h"
#include "platform/RunTimeRandom.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/PlaceNames.h"
#include "world/turn/SeedClock.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"
#include "worldgen/URandomWorld.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& p)
{
    std::error_code ec;
    std::vector<uint8_t> bytes(size_t(fs::file_size(p, ec)));
    std::ifstream(p, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tv_dataset_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    // Fonts come from a folder of stand-in files so the test does not depend on the system's fonts.
    tools::BuildOptions Options(const std::string& out)
    {
        tools::BuildOptions o;
        o.fSources = std::string(TV_SOURCE_DIR) + "/data";
        o.fOut = (fFolder / out).string();
        o.fFontFolder = (fFolder / "fonts").string();
        for (const tools::FontSource& f : tools::kFontSources) {
            fs::create_directories((fFolder / "fonts" / f.fSystemPath).parent_path());
            // Named by its own path: two game fonts may be one system font (a face and its small cut).
            std::ofstream(fFolder / "fonts" / f.fSystemPath) << "font " << f.fSystemPath;
        }
        return o;
    }

    fs::path fFolder;
};

TEST_F(DataSetTest, BuildsWhatTheGameOpens)
{
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(tools::BuildDataSet(Options("game"), &written, &error)) << error;
    const fs::path game = fFolder / "game";
    EXPECT_TRUE(fs::is_directory(game / "Save"));
    EXPECT_TRUE(fs::is_directory(game / "Scenario"));

    // The language module names the other modules, each at most 31 characters.
    os::ResModule language;
    ASSERT_TRUE(language.LoadFile((game / "Data" / "English.irg").string(), &error)) << error;
    std::string name, pictures, tables, strings, sounds, code;
    ASSERT_TRUE(language.GetString(tools::kLangName, name));
    ASSERT_TRUE(language.GetString(tools::kLangPictureModule, pictures));
    ASSERT_TRUE(language.GetString(tools::kLangTableModule, tables));
    ASSERT_TRUE(language.GetString(tools::kLangStringModule, strings));
    ASSERT_TRUE(language.GetString(tools::kLangSoundModule, sounds));
    ASSERT_TRUE(language.GetString(tools::kLangCode, code));
    EXPECT_EQ(name, "English");
    EXPECT_GE(code.size(), 3u);
    for (const std::string& module : {pictures, tables, strings, sounds}) {
        EXPECT_LE(module.size(), tools::kLangStringMax);
        os::ResModule m;
        EXPECT_TRUE(m.LoadFile((game / module).string(), &error)) << module << ": " << error;
    }

    // The game's own opening: string module, the three picture modules, picture 950 and the palette.
    CResourceMgr mgr;
    ASSERT_TRUE(mgr.OpenStringModule((game / strings).string())) << mgr.LastErrorDetail();
    ASSERT_TRUE(mgr.OpenPictureModule((game / pictures).string(), kSlotLanguagePictures));
    ASSERT_TRUE(mgr.OpenPictureModule((game / "Data/PictPaid.gob").string(), kSlotPaidPictures));
    ASSERT_TRUE(mgr.OpenPictureModule((game / "Data/PictUniv.gob").string(), kSlotUniversalPictures));
    std::string text;
    mgr.GetIndString(text, 10083, 19);
    EXPECT_EQ(text, "Talvorensia Setup");
    mgr.GetIndString(text, 10076, 1);
    EXPECT_EQ(text, "Talvorensia");
    CDib* splash = mgr.GetDib(kPalettePicture);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetSize(), (DibSize{640, 480}));
    EXPECT_EQ(splash->Header().fBitCount, 8);
    mgr.ReleaseDib(splash);
    const CGamePalette* palette = mgr.GetPalette();
    ASSERT_TRUE(palette->HasPalette());
    const auto& entries = palette->GetLogPalette()->fEntries;
    ASSERT_EQ(entries.size(), 256u);
    // The indices other code gives a role.
    EXPECT_EQ(entries[kPaletteIndexWhite], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(entries[kPaletteIndexBlack], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(entries[kPaletteIndexBackColor], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(entries[kPaletteIndexTransparent], (PaletteEntry{255, 0, 255, 0}));
    // The placeholders of the paid and the language picture modules open too.
    for (int16_t id : {int16_t(1003), int16_t(9421)}) {
        CDib* dib = mgr.GetDib(id);
        ASSERT_NE(dib, nullptr) << id;
        mgr.ReleaseDib(dib);
    }

    // The sound module holds the synthesised effects, the click among them.
    os::ResModule soundModule;
    ASSERT_TRUE(soundModule.LoadFile((game / sounds).string(), &error)) << error;
    EXPECT_FALSE(soundModule.FindData(os::ResKey::Name("WAVE"), os::ResKey::Id(7000)).empty());

    // The fonts under the names the game asks for.
    for (const tools::FontSource& f : tools::kFontSources) {
        const std::vector<uint8_t> bytes = ReadFile(game / "Data" / f.fGameName);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "font " + std::string(f.fSystemPath)) << f.fGameName;
    }
}

TEST_F(DataSetTest, SameSourcesGiveSameBytes)
{
    std::string error;
    std::vector<std::string> first, second;
    ASSERT_TRUE(tools::BuildDataSet(Options("a"), &first, &error)) << error;
    ASSERT_TRUE(tools::BuildDataSet(Options("b"), &second, &error)) << error;
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        const fs::path a(first[i]), b(second[i]);
        EXPECT_EQ(fs::relative(a, fFolder / "a"), fs::relative(b, fFolder / "b"));
        EXPECT_EQ(ReadFile(a), ReadFile(b)) << a;
    }
}

TEST_F(DataSetTest, RebuildLeavesUnchangedFilesAlone)
{
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(Options("game"), nullptr, &error)) << error;
    const fs::path irg = fFolder / "game" / "Data" / "English.irg";
    const fs::path gob = fFolder / "game" / "Data" / "PictUniv.gob";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(irg, old);
    std::ofstream(gob, std::ios::binary | std::ios::trunc) << "damaged";
    ASSERT_TRUE(tools::BuildDataSet(Options("game"), nullptr, &error)) << error;
    EXPECT_EQ(fs::last_write_time(irg), old);
    os::ResModule m;
    EXPECT_TRUE(m.LoadFile(gob.string(), &error)) << error;  // a changed file is written anew
}

// What a build left: each file's bytes and time.
std::map<std::string, std::pair<std::vector<uint8_t>, fs::file_time_type>> Contents(const std::vector<std::string>& files)
{
    std::map<std::string, std::pair<std::vector<uint8_t>, fs::file_time_type>> out;
    for (const std::string& f : files) out[f] = {ReadFile(f), fs::last_write_time(f)};
    return out;
}

// A folder stamped by a build is left as it is by the next build of the same builder from the same inputs,
// which gives the same files and notes; a change to any input, or to a file the build made, makes the next
// build build again (and mend what was changed), and the one after that leaves the folder alone once more.
TEST_F(DataSetTest, AStampedFolderIsLeftAsItIsUntilSomethingChanges)
{
    fs::copy(fs::path(TV_SOURCE_DIR) / "data", fFolder / "data", fs::copy_options::recursive);
    tools::BuildOptions o = Options("game");
    o.fSources = (fFolder / "data").string();
    o.fBuilder = "make-dataset 1";
    bool left = true;
    o.fLeftAsItWas = &left;
    std::vector<std::string> notes;
    o.fNotes = &notes;
    const fs::path game = fFolder / "game";
    const auto build = [&](std::vector<std::string>& written) {
        std::string error;
        written.clear();
        notes.clear();
        EXPECT_TRUE(tools::BuildDataSet(o, &written, &error)) << error;
    };
    std::vector<std::string> first, again;
    build(first);
    EXPECT_FALSE(left);
    ASSERT_TRUE(fs::is_regular_file(game / tools::kStampFile));
    const auto made = Contents(first);
    const std::vector<std::string> firstNotes = notes;

    build(again);
    EXPECT_TRUE(left);
    EXPECT_EQ(again, first);
    EXPECT_EQ(notes, firstNotes);
    EXPECT_EQ(Contents(again), made); // every byte and every time

    struct ChangeCase {
        const char* what;
        std::function<void()> change;
    };
    const ChangeCase kCases[] = {
        {"another builder", [&] { o.fBuilder = "make-dataset 2"; }},
        {"a source", [&] { std::ofstream(fFolder / "data" / "strings" / "10097.txt", std::ios::app) << "9 More\n"; }},
        {"a font", [&] { std::ofstream(fFolder / "fonts" / tools::kFontSources[0].fSystemPath) << "another font"; }},
        {"a file of the data set changed", [&] { std::ofstream(game / "Data" / "PictUniv.gob") << "damaged"; }},
        {"a file of the data set removed", [&] { fs::remove(game / "Scenario" / "s0.map"); }},
        {"the stamp cut short", [&] { fs::resize_file(game / tools::kStampFile, 40); }},
        {"art asked for", [&] { o.fUseArt = true; o.fDpkgStatus = (fFolder / "no-status").string(); }},
    };
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        c.change();
        build(again);
        EXPECT_FALSE(left);
        std::string error;
        os::ResModule m;
        EXPECT_TRUE(m.LoadFile((game / "Data" / "PictUniv.gob").string(), &error)) << error;
        EXPECT_TRUE(fs::is_regular_file(game / "Scenario" / "s0.map"));
        const auto rebuilt = Contents(again);
        build(again);
        EXPECT_TRUE(left);
        EXPECT_EQ(Contents(again), rebuilt);
    }
}

int gNaviesReset = 0; // how often the process's navy was reset

// A build makes the scenarios' worlds in the process it runs in; what the process held before (a world with
// its ocean and zones, as a game holds one, the generators part way, a clock, refused words and a navy of
// its own) is all there after it, so that what follows draws and names as it would have.
TEST_F(DataSetTest, ABuildLeavesTheProcessAsItFoundIt)
{
    const OffensiveWordList wordsBefore = CurrentOffensiveWords();
    const SeedClockState clockBefore = CurrentSeedClock();
    FixSeedClock(777);
    SetOffensiveWords({"Darn"});
    TMapMgr map;
    RandomWorldReport report;
    std::unique_ptr<TOcean> ocean = MakeRandomWorld(map, "Kept", &report);
    ASSERT_TRUE(ocean) << report.fError;
    gNavalHooks.fResetNavy = [] { ++gNaviesReset; };
    gNaviesReset = 0;
    gMapSeed.SetState(0x12345678u);
    gNameSeed.SetState(0x9ABCDEF0u);
    SetRunTimeRandState(4711u);
    gProvinceNameCounters[3] = 5;
    gPlaceNameContext.fHistoricalNames = true;
    const TZone* zones = gZoneList;
    const int16_t zoneCounter = gZoneCounter;
    const TPlaceNameHooks names = InstalledPlaceNameHooks();
    const TSeaNamingHooks seaNames = gSeaNamingHooks;
    const SeaNamingPosition seaPosition = CurrentSeaNamingPosition();
    ASSERT_NE(zones, nullptr);

    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(Options("game"), nullptr, &error)) << error;
    ASSERT_TRUE(fs::is_regular_file(fFolder / "game" / "Scenario" / "s0.map")); // worlds were made

    EXPECT_EQ(gMapMgr, &map);
    EXPECT_EQ(gOcean, ocean.get());
    EXPECT_EQ(gZoneList, zones);
    EXPECT_EQ(gZoneCounter, zoneCounter);
    EXPECT_EQ(gNaviesReset, 0);
    EXPECT_EQ(gMapSeed.GetState(), 0x12345678u);
    EXPECT_EQ(gNameSeed.GetState(), 0x9ABCDEF0u);
    EXPECT_EQ(GetRunTimeRandState(), 4711u);
    EXPECT_EQ(SeedClockNow(), 777u);
    EXPECT_EQ(OffensiveWords(), std::vector<std::string>{"Darn"});
    EXPECT_EQ(gProvinceNameCounters[3], 5);
    EXPECT_TRUE(gPlaceNameContext.fHistoricalNames);
    EXPECT_EQ(InstalledPlaceNameHooks().fMakeCountryName, names.fMakeCountryName);
    EXPECT_EQ(gSeaNamingHooks.fNameDraw, seaNames.fNameDraw);
    EXPECT_EQ(CurrentSeaNamingPosition().fHistoricalIndex, seaPosition.fHistoricalIndex);
    EXPECT_EQ(CurrentSeaNamingPosition().fHistoricalStep, seaPosition.fHistoricalStep);

    gNavalHooks.fResetNavy = nullptr;
    ocean.reset();
    gOcean = nullptr;
    gMapMgr = nullptr;
    gProvinceNameCounters[3] = 0;
    gPlaceNameContext = PlaceNameContext{};
    RestoreSeedClock(clockBefore);
    RestoreOffensiveWords(wordsBefore);
}

TEST_F(DataSetTest, MissingFontSaysWhichPackage)
{
    tools::BuildOptions o = Options("game");
    o.fFontFolder = (fFolder / "no-fonts").string();
    std::string error;
    EXPECT_FALSE(tools::BuildDataSet(o, nullptr, &error));
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

TEST(DataSetSources, NumberedTextsParse)
{
    std::map<uint32_t, std::string> out;
    std::string error;
    ASSERT_TRUE(tools::ParseNumberedTexts("# comment\n\n1 one\n2\ttab\n3 a\\nb \\\\ c\r\n4\n5 caf\xc3\xa9 \xe2\x80\x94\n",
                                          "t", 99, out, &error))
        << error;
    EXPECT_EQ(out.at(1), "one");
    EXPECT_EQ(out.at(2), "tab");
    EXPECT_EQ(out.at(3), "a\nb \\ c");
    EXPECT_EQ(out.at(4), "");
    EXPECT_EQ(out.at(5), "caf\xe9 \x97");  // UTF-8 source, Windows-1252 in the module

    struct Case { const char* source; const char* why; };
    const Case kCases[] = {
        {"x text\n", "no number"},
        {"100 text\n", "beyond the entries of a list"},
        {"1 a\n1 b\n", "given twice"},
        {"1x text\n", "no blank after the number"},
        {"1 bad \\q escape\n", "unknown escape"},
        {"1 ends with \\\n", "lone backslash"},
        {"1 \xff\xfe\n", "not UTF-8"},
        {"1 \xe4\xb8\xad\n", "a character Windows-1252 lacks"},
        {"1234567890 text\n", "too many digits"},
    };
    for (const Case& c : kCases) {
        std::map<uint32_t, std::string> m;
        std::string why;
        EXPECT_FALSE(tools::ParseNumberedTexts(c.source, "t", 99, m, &why)) << c.why;
        EXPECT_EQ(why.rfind("t:", 0), 0u) << c.why << ": " << why;  // names the source and line
    }
}

TEST(DataSetSources, PaletteNeedsEveryIndexOnce)
{
    std::string all;
    for (int i = 0; i < 256; ++i) all += std::to_string(i) + " 1 2 3 c\n";
    LogPalette palette;
    std::string error;
    ASSERT_TRUE(tools::ParsePalette(all, palette, &error)) << error;
    EXPECT_EQ(palette.fEntries[200], (PaletteEntry{1, 2, 3, 0}));
    struct Case { std::string source; const char* why; };
    const Case kCases[] = {
        {all.substr(0, all.rfind("255 ")), "index 255 missing"},
        {all + "7 1 1 1\n", "index twice"},
        {"256 1 1 1\n" + all, "index out of range"},
        {all + "#\n0 300 0 0\n", "colour out of range"},
        {"0 1 2\n", "too few numbers"},
    };
    for (const Case& c : kCases) {
        LogPalette p;
        std::string why;
        EXPECT_FALSE(tools::ParsePalette(c.source, p, &why)) << c.why;
        EXPECT_FALSE(why.empty()) << c.why;
    }
}

TEST(DataSetPictures, PackedPictureReadsBackThroughTheModule)
{
    tools::Canvas canvas(5, 3, 16);
    canvas.Set(0, 0, 200);  // top-left
    canvas.Set(4, 2, 9);    // bottom-right
    LogPalette palette;
    palette.fEntries.assign(256, PaletteEntry{});
    palette.fEntries[200] = {10, 20, 30, 0};
    os::ResModWriter w;
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("12.BMP"), tools::PackDib(canvas, palette));
    os::ResModule m;
    ASSERT_TRUE(m.Load(w.Build()));
    CDib dib;
    ASSERT_TRUE(dib.LoadFromResource(os::ResKey::Name("12.bmp"), m));
    EXPECT_EQ(dib.GetSize(), (DibSize{5, 3}));
    EXPECT_EQ(*dib.PixelAddress(0, 0), 200);
    EXPECT_EQ(*dib.PixelAddress(4, 2), 9);
    EXPECT_EQ(*dib.PixelAddress(2, 1), 16);
    EXPECT_EQ(dib.ColorAt(200), (PaletteEntry{10, 20, 30, 0}));
    const std::string listing = tools::ListModule(m, false);
    EXPECT_NE(listing.find("12.BMP"), std::string::npos);
    EXPECT_NE(listing.find("5 x 3, 8 bits"), std::string::npos);
}

}  // namespace
