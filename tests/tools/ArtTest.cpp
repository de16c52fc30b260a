// The data set's art: full-colour picture work in integers, the mapping onto the palette, PNG files, the
// art packages found by pattern, the drawn map pieces meeting at the tiles' sides, the copy regions and
// corner pieces and cells the map renderer follows, the committed palette keeping its fixed entries, and a
// data set asked for art without the packages falling back to placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CommittedPalette.h"
#include "oslayer/ResMod.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/DataSet.h"
#include "tools/IndustryArt.h"
#include "tools/IndustryRender.h"
#include "tools/MapArt.h"
#include "tools/MapRender.h"
#include "tools/MediaSet.h"
#include "tools/PaletteMaker.h"
#include "world/industry/UCommodity.h"
#include "world/map/UMap.h"

namespace {

namespace fs = std::filesystem;
using tools::Rgba;
using tools::RgbaImage;

fs::path TempFolder(const std::string& name)
{
    const fs::path p =
        fs::temp_directory_path() /
        ("tv_art_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(ArtImageTest, ScalingAveragesByAreaAndAlpha)
{
    RgbaImage src(2, 2);
    src.At(0, 0) = {0, 0, 0, 255};
    src.At(1, 0) = {200, 100, 0, 255};
    src.At(0, 1) = {255, 255, 255, 0}; // transparent: its colour must not lighten the mean
    src.At(1, 1) = {100, 100, 100, 255};
    const RgbaImage one = tools::Scale(src, 1, 1);
    EXPECT_EQ(one.At(0, 0), (Rgba{100, 67, 33, 191}));
    // Three source columns into two: the middle one is shared half and half.
    RgbaImage row(3, 1);
    row.At(0, 0) = {0, 0, 0, 255};
    row.At(1, 0) = {90, 90, 90, 255};
    row.At(2, 0) = {180, 180, 180, 255};
    const RgbaImage two = tools::Scale(row, 2, 1);
    EXPECT_EQ(two.At(0, 0), (Rgba{30, 30, 30, 255}));
    EXPECT_EQ(two.At(1, 0), (Rgba{150, 150, 150, 255}));
    // Enlarging repeats pixels exactly.
    const RgbaImage big = tools::Scale(row, 6, 2);
    EXPECT_EQ(big.At(3, 1), (Rgba{90, 90, 90, 255}));
}

TEST(ArtImageTest, LayeringTrimmingAndFitting)
{
    RgbaImage dst(4, 4, {0, 0, 200, 255});
    RgbaImage src(2, 2, {200, 0, 0, 128});
    tools::Over(dst, src, 3, 3); // only one pixel lands inside
    EXPECT_EQ(dst.At(3, 3), (Rgba{100, 0, 100, 255}));
    EXPECT_EQ(dst.At(2, 2), (Rgba{0, 0, 200, 255}));

    RgbaImage sprite(10, 8);
    sprite.At(3, 2) = {1, 2, 3, 255};
    sprite.At(6, 5) = {4, 5, 6, 200};
    sprite.At(8, 7) = {7, 8, 9, 100}; // below one half: not part of the picture
    const RgbaImage trimmed = tools::TrimTransparent(sprite);
    EXPECT_EQ(trimmed.fWidth, 4);
    EXPECT_EQ(trimmed.fHeight, 4);
    EXPECT_EQ(trimmed.At(0, 0), (Rgba{1, 2, 3, 255}));

    const RgbaImage fitted = tools::Fit(RgbaImage(20, 10, {9, 9, 9, 255}), 8, 8, true);
    EXPECT_EQ(fitted.fWidth, 8);
    EXPECT_EQ(fitted.At(4, 7).a, 255); // rests on the bottom edge
    EXPECT_EQ(fitted.At(4, 0).a, 0);
}

TEST(ArtImageTest, TeamColourIsRecolouredAndOtherColoursKept)
{
    RgbaImage img(3, 1);
    img.At(0, 0) = {255, 0, 255, 255};
    img.At(1, 0) = {128, 10, 128, 255};
    img.At(2, 0) = {40, 120, 30, 255};
    const RgbaImage out = tools::ReplaceTeamColour(img, {0, 0, 200, 255});
    EXPECT_EQ(out.At(0, 0).r, 0);
    EXPECT_GT(out.At(0, 0).b, out.At(1, 0).b); // the shading stays
    EXPECT_EQ(out.At(2, 0), img.At(2, 0));
}

TEST(ArtImageTest, PaletteMappingKeepsTheTransparentIndexForTransparency)
{
    const LogPalette palette = ReadCommittedPalette();
    const tools::PaletteMapper mapper(palette);
    for (int i : {0, 22, 42, 92, 255}) {
        const PaletteEntry& e = palette.fEntries[size_t(i)];
        const uint8_t got = mapper.Nearest(e.fRed, e.fGreen, e.fBlue);
        EXPECT_EQ(palette.fEntries[got].fRed, e.fRed) << i;
        EXPECT_EQ(palette.fEntries[got].fGreen, e.fGreen) << i;
        EXPECT_EQ(palette.fEntries[got].fBlue, e.fBlue) << i;
    }
    EXPECT_NE(mapper.Nearest(255, 0, 255), 16) << "magenta art must not become transparent";
    EXPECT_EQ(mapper.Map({10, 200, 10, 127}), 16);
    EXPECT_NE(mapper.Map({10, 200, 10, 128}), 16);
    EXPECT_EQ(mapper.Nearest(255, 255, 255), 0) << "ties go to the lower index (0 and 19 are both white)";
}

TEST(ArtImageTest, PngFilesRoundTripAndBadFilesAreRefused)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    const fs::path folder = TempFolder("png");
    RgbaImage img(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.At(x, y) = {uint8_t(x * 50), uint8_t(y * 100), 7, uint8_t(x == 2 ? 0 : 255)};
    std::string error;
    ASSERT_TRUE(tools::SavePng((folder / "a.png").string(), img, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(tools::LoadPng((folder / "a.png").string(), back, &error)) << error;
    EXPECT_EQ(back.fWidth, 5);
    EXPECT_EQ(back.fPixels, img.fPixels);

    std::ofstream(folder / "b.png") << "not a picture";
    EXPECT_FALSE(tools::LoadPng((folder / "b.png").string(), back, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    // A PNG cut short: the decoder's complaint comes back as a failure, not a crash.
    std::ifstream in(folder / "a.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder / "c.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(tools::LoadPng((folder / "c.png").string(), back, &error));
    EXPECT_FALSE(tools::LoadPng((folder / "missing.png").string(), back, &error));
    // Nothing to write, or nowhere to write it: refused with the reason.
    EXPECT_FALSE(tools::SavePng((folder / "d.png").string(), RgbaImage(), &error));
    EXPECT_NE(error.find("empty picture"), std::string::npos) << error;
    EXPECT_FALSE(tools::SavePng((folder / "no-folder" / "e.png").string(), img, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    fs::remove_all(folder);
}

TEST(ArtSourcesTest, WildcardsMatchWithinAName)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case kCases[] = {
        {"wesnoth-*-data", "wesnoth-1.16-data", true},
        {"wesnoth-*-data", "wesnoth-data", false},
        {"wesnoth-*-data", "wesnoth-1.16-music", false},
        {"freecol", "freecol", true},
        {"freecol", "freecol-data", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(tools::WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(ArtSourcesTest, PackagesAreFoundInstalledOrUnpackedAndFilesByPattern)
{
    const fs::path root = TempFolder("sources");
    // An installed package (per the status file) under a system root, one the status file lists as
    // removed, and one unpacked into a folder of its own.
    fs::create_directories(root / "sys/usr/share/games/wesnoth/1.16/data/core/images/terrain/grass");
    std::ofstream(root / "sys/usr/share/games/wesnoth/1.16/data/core/images/terrain/grass/green.png") << "x";
    std::ofstream(root / "status")
        << "Package: wesnoth-1.16-data\nStatus: install ok installed\nVersion: 1:1.16.8-1\n\n"
           "Package: freeciv-data\nStatus: deinstall ok config-files\nVersion: 3.0.6-1\n\n";
    fs::create_directories(root / "unpacked/DEBIAN");
    std::ofstream(root / "unpacked/DEBIAN/control")
        << "Package: freecol\nVersion: 1.0.0-1\nArchitecture: all\n";
    fs::create_directories(root / "unpacked/usr/share/doc/freecol");
    std::ofstream(root / "unpacked/usr/share/doc/freecol/copyright")
        << "Files: *\nCopyright: 2002-2022 The FreeCol Team\n           2004 Someone Else\nLicense: "
           "GPL-2+\n\n"
           "Files: data/x\nCopyright: The FreeCol Team\nLicense: GPL-2+\n";

    tools::ArtSources sources;
    sources.Discover({(root / "unpacked").string()}, (root / "status").string(), (root / "sys").string());
    ASSERT_TRUE(sources.Has("wesnoth-*-data"));
    EXPECT_EQ(sources.Package("wesnoth-*-data")->fVersion, "1:1.16.8-1");
    EXPECT_FALSE(sources.Has("freeciv-data")) << "a removed package is not used";
    ASSERT_TRUE(sources.Has("freecol"));
    EXPECT_EQ(sources.Package("freecol")->fRoot, root / "unpacked");

    const auto found =
        sources.Find("wesnoth-*-data", "usr/share/games/wesnoth/*/data/core/images/terrain/grass/green.png");
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(fs::is_regular_file(*found));
    EXPECT_FALSE(
        sources.Find("wesnoth-*-data", "usr/share/games/wesnoth/*/data/core/images/terrain/grass/dry.png"));
    RgbaImage img;
    std::string error;
    EXPECT_FALSE(sources.LoadPng("freeciv-data", "anything.png", img, &error));
    EXPECT_NE(error.find("freeciv-data"), std::string::npos) << error;

    std::ifstream in(sources.Package("freecol")->CopyrightFile());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(
        tools::CopyrightHolders(text.str()),
        (std::vector<std::string>{"2002-2022 The FreeCol Team", "2004 Someone Else", "The FreeCol Team"}));
    // A free-form copyright file: the statements, not the licence's talk of "the Copyright Holder".
    EXPECT_EQ(
        tools::CopyrightHolders("Upstream Author: A\nCopyright (C) 2003 - 2009 by David White\n\nLicense:\n"
                                "  This Font Software is Copyright (c) 2006 by Alexey Kryukov\n"
                                "granted by the Copyright Holder.\n"),
        (std::vector<std::string>{"Copyright (C) 2003 - 2009 by David White",
                                  "Copyright (c) 2006 by Alexey Kryukov"}));
    fs::remove_all(root);
}

// Rivers and rails cross a side at its middle, and the middles of two neighbours' shared side meet.
TEST(MapArtTest, RiversAndRailsMeetAtTheSidesTheyJoin)
{
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(none, mapper);
    std::string error;
    for (int piece = 0; piece < 24; ++piece) {
        const auto img = book.Make("river " + std::to_string(piece), 64, 64, &error);
        ASSERT_TRUE(img.has_value()) << error;
        for (int side = 0; side < 6; ++side) {
            const bool joined = piece < 16 ? (tools::kRiverJoinSides[piece][0] == side ||
                                              tools::kRiverJoinSides[piece][1] == side)
                                           : tools::kRiverSpringSide[piece - 16] == side;
            const tools::SidePoint m = tools::kSideMiddle[side];
            EXPECT_EQ(img->At(m.fX, m.fY).a >= 128, joined) << "river " << piece << " side " << side;
        }
    }
    for (int d = 0; d < 6; ++d)
        for (const char* kind : {"", " building"}) {
            const auto img = book.Make("rail " + std::to_string(d) + kind, 64, 64, &error);
            ASSERT_TRUE(img.has_value()) << error;
            const tools::SidePoint m = tools::kSideMiddle[d];
            bool reaches = false;
            for (int k = -3; k <= 3; ++k)
                for (int j = -3; j <= 3; ++j)
                    reaches = reaches || (m.fX + k >= 0 && m.fX + k < 64 && m.fY + j >= 0 && m.fY + j < 64 &&
                                          img->At(m.fX + k, m.fY + j).a >= 128);
            EXPECT_TRUE(reaches) << "rail " << d << kind;
        }
    // A tile at (0, 0) on an even row and its neighbours: the middle of each side lies one pixel from the
    // middle of the neighbour's opposite side (odd rows are 32 pixels further right).
    const int kNeighbourOrigin[6][2] = {{32, -64}, {64, 0}, {32, 64}, {-32, 64}, {-64, 0}, {-32, -64}};
    for (int d = 0; d < 6; ++d) {
        const tools::SidePoint a = tools::kSideMiddle[d], b = tools::kSideMiddle[(d + 3) % 6];
        const int dx = kNeighbourOrigin[d][0] + b.fX - a.fX, dy = kNeighbourOrigin[d][1] + b.fY - a.fY;
        EXPECT_LE(std::abs(dx) + std::abs(dy), 1) << "side " << d;
    }
}

TEST(MapArtTest, DrawnPicturesNeedNoPackageAndConvertedOnesSayWhatIsMissing)
{
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    std::vector<uint8_t> political(108 * 60, 30);
    political[5 * 108 + 7] = 4;
    tools::ArtBook book(none, mapper, political);
    std::string error;
    for (const char* recipe : {"flags", "badges 0", "badges 1", "coat 22"})
        EXPECT_TRUE(book.Make(recipe, 72, 16, &error)) << error;
    const auto mask = book.Make("region 4", 600, 352, &error);
    ASSERT_TRUE(mask.has_value()) << error;
    int set = 0;
    for (const Rgba& p : mask->fPixels) set += p.r == 0 ? 1 : 0;
    EXPECT_EQ(set, 21) << "one tile is a 5 x 5 block less the four corners between two sea neighbours";
    EXPECT_EQ(mask->At(49 + 7 * 5 + 2, 45 + 5 * 5 + 2).r, 0) << "odd rows lie half a tile further right";

    EXPECT_FALSE(book.Make("terrain 0", 64, 64, &error));
    EXPECT_NE(error.find("wesnoth"), std::string::npos) << error;
    EXPECT_FALSE(book.Make("terrain 51", 64, 64, &error));
    EXPECT_FALSE(book.Make("dragons 1", 64, 64, &error));
    EXPECT_NE(error.find("unknown"), std::string::npos) << error;
}

TEST(PaletteTest, TheCommittedPaletteKeepsEveryFixedEntry)
{
    const LogPalette palette = ReadCommittedPalette();
    for (const tools::FixedColour& f : tools::FixedColours()) {
        const PaletteEntry& e = palette.fEntries[size_t(f.fIndex)];
        EXPECT_EQ((std::array{e.fRed, e.fGreen, e.fBlue}), (std::array{f.fRed, f.fGreen, f.fBlue}))
            << f.fIndex << " " << f.fMeaning;
    }
    // No art colour repeats the transparent magenta.
    for (size_t i = 0; i < 256; ++i) {
        if (i == 16) continue;
        EXPECT_FALSE(palette.fEntries[i].fRed == 255 && palette.fEntries[i].fGreen == 0 &&
                     palette.fEntries[i].fBlue == 255)
            << i;
    }
}

TEST(PaletteTest, MedianCutFindsTheColoursOfFewColouredArt)
{
    RgbaImage a(4, 1, {200, 10, 10, 255});
    a.At(3, 0) = {10, 10, 200, 255};
    RgbaImage b(2, 1, {10, 10, 200, 0}); // transparent pixels count for nothing
    const std::vector<Rgba> colours = tools::MedianCut({a, b}, 8);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], (Rgba{10, 10, 200, 255})) << "dark to light";
    EXPECT_EQ(colours[1], (Rgba{200, 10, 10, 255}));
    const std::string text = tools::MakePaletteText({a});
    LogPalette p;
    std::string error;
    ASSERT_TRUE(tools::ParsePalette(text, p, &error)) << error;
    EXPECT_EQ(p.fEntries[16].fGreen, 0);
}

TEST(ArtDataSetTest, AskedForArtWithoutThePackagesItSaysSoAndKeepsPlaceholders)
{
    const fs::path folder = TempFolder("dataset");
    std::ofstream(folder / "status") << "Package: cmake\nStatus: install ok installed\nVersion: 3.25\n";
    tools::BuildOptions o;
    o.fSources = std::string(TV_SOURCE_DIR) + "/data";
    o.fOut = (folder / "game").string();
    o.fCopyFonts = false;
    o.fUseArt = true;
    o.fDpkgStatus = (folder / "status").string();
    std::vector<std::string> notes;
    o.fNotes = &notes;
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(o, nullptr, &error)) << error;
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].find("placeholders"), std::string::npos) << notes[0];
    std::ifstream in(folder / "game" / "Data" / tools::kNoticeFile);
    std::stringstream notice;
    notice << in.rdbuf();
    EXPECT_NE(notice.str().find("GNU General Public License"), std::string::npos);
    EXPECT_NE(notice.str().find("placeholders"), std::string::npos);

    // Without art asked for, the same sources give the same bytes as before.
    tools::BuildOptions plain = o;
    plain.fUseArt = false;
    plain.fOut = (folder / "plain").string();
    ASSERT_TRUE(tools::BuildDataSet(plain, nullptr, &error)) << error;
    auto bytes = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes(folder / "game/Data/PictUniv.gob"), bytes(folder / "plain/Data/PictUniv.gob"));
    fs::remove_all(folder);
}

// A track whose package is not installed and a movie none of whose pictures can be drawn are left out, each
// with a note saying why; the build goes on.
TEST(MediaSetTest, AMissingTrackOrMoviePictureIsLeftOutWithANote)
{
    const fs::path folder = TempFolder("media");
    std::ofstream(folder / "music.txt") << "2 freecol music/founders.ogg | Founders | A. Composer | CC-BY-4.0 | the turn\n";
    std::ofstream(folder / "movies.txt") << "open 284 232 4 2 ; nosuchrecipe 1 2\n";
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(none, mapper);
    tools::MediaNotice notice;
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(tools::BuildMedia(folder.string(), (folder / "game").string(), none, book, notice, nullptr, &notes,
                                  &error))
        << error;
    const std::vector<std::string> starts = {"music track 2 (music/founders.ogg) not found: freecol is not installed",
                                             "movie open: picture \"nosuchrecipe 1 2\" left out",
                                             "movie open not made"};
    ASSERT_EQ(notes.size(), starts.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(notes[i].rfind(starts[i], 0), 0u) << notes[i];
    EXPECT_TRUE(notice.fTracks.empty());
    EXPECT_TRUE(notice.fMovies.empty());
    EXPECT_FALSE(fs::exists(folder / "game" / "Movies" / "open.ogv"));
    fs::remove_all(folder);
}

TEST(ArtDataSetTest, AnUnknownArtRecipeIsRefusedWithItsLine)
{
    const fs::path folder = TempFolder("recipe");
    fs::copy(std::string(TV_SOURCE_DIR) + "/data", folder / "data", fs::copy_options::recursive);
    std::ofstream(folder / "data/pictures/PictPaid.txt", std::ios::app) << "1234 10 10 art unicorns 3\n";
    tools::BuildOptions o;
    o.fSources = (folder / "data").string();
    o.fOut = (folder / "game").string();
    o.fCopyFonts = false;
    std::string error;
    EXPECT_FALSE(tools::BuildDataSet(o, nullptr, &error));
    EXPECT_NE(error.find("PictPaid.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find("unicorns"), std::string::npos) << error;
    fs::remove_all(folder);
}

} // namespace

namespace {

// A picture module whose terrain cells are each one flat colour (the cell number + 100), written with the
// project's own writer, so a rendered pixel tells which cell it came from.
std::string FlatTerrainModule(const fs::path& folder)
{
    LogPalette palette;
    palette.fEntries.assign(256, PaletteEntry{});
    os::ResModWriter w;
    for (int cell = 0; cell < 51; ++cell) {
        const tools::Canvas c(64, 64, uint8_t(100 + cell));
        w.Add(os::ResKey::Id(os::kResTypeBitmap),
              os::ResKey::Name(std::to_string(tools::kTerrainPictures[cell]) + ".BMP"),
              tools::PackDib(c, palette));
    }
    // The resources' strip: every mark of one colour.
    w.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("751.BMP"),
          tools::PackDib(tools::Canvas(1026 + 23 * 38, 26, uint8_t(90)), palette));
    const std::string path = (folder / "PictUniv.gob").string();
    EXPECT_TRUE(w.WriteFile(path));
    return path;
}

} // namespace

TEST(MapRenderTest, TilesTakeTheirBaseEdgeAndCoastCells)
{
    const fs::path folder = TempFolder("render");
    tools::MapRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Load(FlatTerrainModule(folder), &error)) << error;
    // Open sea everywhere, one hill tile at column 2 of row 2 with a hill neighbour to the east.
    TMapMgr map;
    map.Reset();
    for (TileRec& t : map.fTiles) t = TileRec{}, t.fTerrain = kSeaTerrain, t.fTerrainClass = 0, t.fOwner = 30;
    const int hill = 2 * kMapColumns + 2;
    for (int tile : {hill, hill + 1}) {
        TileRec& t = map.fTiles[size_t(tile)];
        t.fTerrain = 2;
        t.fTerrainClass = 8;
        t.fOwner = 3;
    }
    map.fTiles[size_t(hill)].fSameClassLinks = DirectionBit(kDirEast);
    // The sea tile west of the hill has land to its east only: corners 2 and 3 are coast corners.
    map.fTiles[size_t(hill - 1)].fReliefMask = DirectionBit(kDirEast);
    map.fTiles[size_t(4 * kMapColumns + 6)].fArtVariant = 3; // a wave variant in open sea
    // Iron under the eastern hill, found by the first power and not yet worked: its plain mark.
    map.fTiles[size_t(hill + 1)].fResource[0] = kIron;
    map.fTiles[size_t(hill + 1)].fProspected = 1;

    const tools::Canvas c = renderer.Render(map, 0, 0, 8, 6);
    // Even rows start a quarter tile to the left, odd rows a quarter to the right.
    auto at = [&](int col, int row, int x, int y) {
        return c.fPixels[size_t(row * 64 + y) * size_t(c.fWidth) +
                         size_t(col * 64 + (row % 2 ? 32 : 0) - 16 + x)];
    };
    EXPECT_EQ(at(2, 2, 10, 32), 100 + 2) << "hill base (cell 2) in the west part";
    EXPECT_EQ(at(2, 2, 60, 32), 100 + 17) << "hill edge picture (cell 17) toward the hill to the east";
    EXPECT_EQ(at(1, 2, 32, 32), 100 + 5) << "the middle of a coast tile stays sea";
    // Land on the east (an odd side) alone: both corners beside it take the third corner shape, cell 24.
    EXPECT_EQ(at(1, 2, 60, 10), 100 + 24) << "corner 2";
    EXPECT_EQ(at(1, 2, 60, 54), 100 + 24) << "corner 3";
    EXPECT_EQ(at(1, 2, 4, 10), 100 + 5) << "corner 6 has no land beside it";
    EXPECT_EQ(at(6, 4, 32, 32), 100 + 40) << "wave variant 3";
    EXPECT_EQ(at(3, 2, 10, 10), 90) << "the mark of a mineral found and not worked";
    EXPECT_NE(at(3, 2, 50, 50), 90) << "the mark stands in the tile's corner";
    fs::remove_all(folder);
}

// A country's region mask is made as the game makes a region from tiles: squares and one-pixel bridges
// added by exclusive-or.
TEST(MapArtTest, RegionMasksBridgeRowsAndLoseCornersBetweenSeas)
{
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    const int tile = 5 * kMapColumns + 7; // an odd row: its square starts at x 84, y 70
    int16_t n[kNumDirections];
    GetTileNeighbors(tile, n, false);
    struct Case {
        const char* what;
        int around;        // the political value of every other tile (30: sea)
        bool southEastToo; // the south-east neighbour belongs to the country as well
        int expectedPixels;
        int probeX, probeY; // a pixel to look at
        bool probeSet;
    };
    const Case kCases[] = {
        {"a tile alone in the sea loses its four corners", 30, false, 21, 84, 70, false},
        {"a tile among foreign land keeps its square", 9, false, 25, 84, 70, true},
        {"a neighbour in the next row gets a bridge pixel", 9, true, 52, 89, 74, true},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> political(size_t(kNumTiles), uint8_t(c.around));
        political[size_t(tile)] = 4;
        if (c.southEastToo) political[size_t(n[kDirSouthEast])] = 4;
        tools::ArtBook book(none, mapper, political);
        std::string error;
        const auto mask = book.Make("region 4", 600, 352, &error);
        ASSERT_TRUE(mask.has_value()) << error;
        int set = 0;
        for (const Rgba& p : mask->fPixels) set += p.r == 0 ? 1 : 0;
        EXPECT_EQ(set, c.expectedPixels) << c.what;
        EXPECT_EQ(mask->At(c.probeX, c.probeY).r == 0, c.probeSet) << c.what;
    }
}

// The small sheets the map view manager keeps that the builder draws alone: bars, diplomacy icons,
// battle markers, report scales, arrow buttons, move arrows, flags and the diplomacy map's fills.
TEST(MapArtTest, DrawnSheetsHoldTheirCellsWhereTheScreensReadThem)
{
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(none, mapper);
    std::string error;
    auto make = [&](const std::string& recipe, int w, int h) {
        auto img = book.Make(recipe, w, h, &error);
        EXPECT_TRUE(img.has_value()) << recipe << ": " << error;
        return img.value_or(RgbaImage(w, h));
    };
    // Bars: green from row 10, amber from 18, red from 26, in steps of four pixels with a clear gap.
    const RgbaImage bars = make("detail 0", 80, 34);
    const Rgba green = bars.At(1, 12), amber = bars.At(1, 20), red = bars.At(1, 28);
    EXPECT_TRUE(green.g > green.r && green.g > green.b);
    EXPECT_TRUE(amber.r > amber.b && amber.g > amber.b && amber.r > 150);
    EXPECT_TRUE(red.r > red.g && red.r > red.b);
    EXPECT_LT(bars.At(3, 12).a, 128) << "a gap after each three-pixel step";
    EXPECT_GE(bars.At(5, 5).a, 128) << "a merit star in the top rows";
    // Move arrows 16 x 16: arrow k points in direction k % 6 (its head, the wider end, lies that way).
    const RgbaImage arrows = make("detail 7", 192, 16);
    const double kDir[6][2] = {{0.5, -0.87}, {1, 0}, {0.5, 0.87}, {-0.5, 0.87}, {-1, 0}, {-0.5, -0.87}};
    for (int k = 0; k < 12; ++k) {
        double pull = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (arrows.At(k * 16 + x, y).a >= 128)
                    pull += (x + 0.5 - 8) * kDir[k % 6][0] + (y + 0.5 - 8) * kDir[k % 6][1];
        EXPECT_GT(pull, 0) << "arrow " << k;
    }
    EXPECT_GT(arrows.At(8, 8).b, arrows.At(8, 8).r) << "a peaceful move is blue";
    EXPECT_GT(arrows.At(6 * 16 + 8, 8).r, arrows.At(6 * 16 + 8, 8).b) << "a hostile one red";
    // The armies' marks of the detailed map, 64 x 64: mark m in cell m - 1 points along the hex grid toward
    // direction (m - 1) % 6 (a neighbour on another row lies half a tile across and a whole tile up or
    // down); the wider end, the head, lies that way: across the arrow the head is wider than the shaft. A
    // march is blue, an attack red and of another shape.
    const RgbaImage marks = make("detail 1", 768, 64);
    const double kSlant[6][2] = {{0.45, -0.89}, {1, 0}, {0.45, 0.89}, {-0.45, 0.89}, {-1, 0}, {-0.45, -0.89}};
    auto markPixel = [&](int m, int x, int y) { return marks.At((m - 1) * 64 + x, y).a >= 128; };
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("mark " + std::to_string(m));
        const double ux = kSlant[(m - 1) % 6][0], uy = kSlant[(m - 1) % 6][1];
        double pull = 0;
        int pixels = 0, headWidth = 0, tailWidth = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (!markPixel(m, x, y)) continue;
                const double u = (x + 0.5 - 32) * ux + (y + 0.5 - 32) * uy;
                const double v = std::abs(-(x + 0.5 - 32) * uy + (y + 0.5 - 32) * ux);
                pull += u;
                ++pixels;
                // The widest across the arrow in its front half, and near its tail.
                if (u > 0) headWidth = std::max(headWidth, int(v));
                if (u < -10) tailWidth = std::max(tailWidth, int(v));
            }
        EXPECT_GT(pixels, 300) << "a mark reads at the map's scale";
        EXPECT_GT(pull, 0) << "the head lies toward the direction";
        EXPECT_GT(headWidth * 2, tailWidth * 3) << "the head is wider than the shaft";
        EXPECT_FALSE(markPixel(m, 1, 1) || markPixel(m, 62, 62)) << "the mark leaves the tile's corners free";
    }
    const Rgba march = marks.At(32, 32), attack = marks.At(6 * 64 + 32, 32);
    EXPECT_GT(march.b, march.r + 60) << "a march is blue";
    EXPECT_GT(attack.r, attack.b + 60) << "an attack is red";
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differ += markPixel(2, x, y) != markPixel(8, x, y);
    EXPECT_GT(differ, 100) << "a march and an attack the same way differ in shape";
    // Diplomacy icons at x = n; battle markers in pairs; the report scale; the arrow buttons.
    const RgbaImage icons = make("detail 2", 416, 16);
    for (int x : {0, 16, 32, 48, 64, 80, 176, 192, 208, 272, 336, 352, 368, 384, 400}) {
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int i = 0; i < 16; ++i) opaque += icons.At(x + i, y).a >= 128 ? 1 : 0;
        EXPECT_GT(opaque, 20) << "diplomacy icon at " << x;
    }
    const RgbaImage markers = make("detail 3", 216, 18);
    EXPECT_NE(markers.At(9, 0), markers.At(18 + 9, 0)) << "the lit marker has a bright rim";
    make("detail 4", 217, 24);
    make("detail 5", 44, 16);
    // Flags of all twenty-three nations, 32 x 24, and the diplomacy map's fills in the nations' colours.
    const RgbaImage flags = make("worldicons", 736, 24);
    EXPECT_EQ(flags.At(22 * 32, 0), (Rgba{40, 30, 22, 255})) << "every flag has its frame";
    const RgbaImage fill = make("fill 2", 600, 352);
    const Rgba nation = tools::NationColour(2, mapper);
    const Rgba p = fill.At(10, 11);
    EXPECT_LT(std::abs(p.r - nation.r) + std::abs(p.g - nation.g) + std::abs(p.b - nation.b), 300);
    make("fill minor", 600, 352);
    // The working buildings' smoke: twelve frames of 15 x 14, each a different moment of the rising puffs.
    const RgbaImage smoke = make("smoke 0 0", 180, 14);
    EXPECT_NE(tools::Crop(smoke, 0, 0, 15, 14).fPixels, tools::Crop(smoke, 15, 0, 15, 14).fPixels);
    EXPECT_FALSE(book.Make("smoke 19 0", 10, 10, &error)) << "an empty slot has no picture";
    EXPECT_FALSE(book.Make("fill 7", 600, 352, &error)) << "fills are for the great powers and the minors";
}

// The detailed map's fleet pictures (1380 + 7 era + power): the tile's marker f takes cell f, so the order
// markers 1-6 are their signs, not ships, and the fleets of other powers (7-13) are theirs, not the power's.
TEST(MapArtTest, FleetPicturesDrawTheOrderMarkersAsSignsAndEachPowersFleetInItsColours)
{
    const fs::path root = TempFolder("fleets");
    const fs::path package = root / "freeciv";
    fs::create_directories(package / "DEBIAN");
    std::ofstream(package / "DEBIAN/control") << "Package: freeciv-data\nVersion: 3.0.6-1\n";
    const fs::path amplio = package / "usr/share/games/freeciv/amplio2";
    fs::create_directories(amplio);
    // A unit sheet of 64 x 48 cells whose every cell holds a grey hull.
    RgbaImage sheet(1 + 65 * 16, 1 + 49 * 16);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            tools::FillRectangle(sheet, 1 + 65 * column + 8, 1 + 49 * row + 20, 1 + 65 * column + 56,
                                 1 + 49 * row + 40, Rgba{120, 120, 120, 255});
    std::string error;
    ASSERT_TRUE(tools::SavePng((amplio / "units.png").string(), sheet, &error)) << error;
    tools::ArtSources sources;
    sources.Discover({package.string()}, (root / "no-status").string(), (root / "no-system").string());
    ASSERT_TRUE(sources.Has("freeciv-data"));
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(sources, mapper);
    constexpr int kPower = 2;
    const auto made = book.Make("fleets 0 " + std::to_string(kPower), 1216, 64, &error);
    ASSERT_TRUE(made.has_value()) << error;
    const RgbaImage& fleets = *made;
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        tools::SavePng(std::string(keep) + "/fleet-markers.png", fleets, &error);
    auto cell = [&](int f) { return tools::Crop(fleets, 64 * f, 0, 64, 64); };
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE("order marker " + std::to_string(f));
        EXPECT_EQ(tools::Crop(fleets, 64 * f + 12, 12, 40, 40).fPixels, book.OrderMarker(f, kPower, 40).fPixels)
            << "the sign of the order, as the fleet map draws it";
        EXPECT_EQ(fleets.At(64 * f + 4, 58).a, 0) << "no ship under the sign";
        for (int g = 1; g < f; ++g) EXPECT_NE(cell(f).fPixels, cell(g).fPixels) << "marker " << g;
    }
    // Each other power's fleet wears its own colour: the hull takes it (the team colour is the grey's place
    // only in the real sheet, so the flags tell them apart here).
    for (int f = 7; f <= 13; ++f) {
        SCOPED_TRACE("fleet marker " + std::to_string(f));
        int opaque = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) opaque += fleets.At(64 * f + x, y).a >= 128;
        EXPECT_GT(opaque, 300) << "a ship";
        for (int g = 7; g < f; ++g) EXPECT_NE(cell(f).fPixels, cell(g).fPixels) << "the fleet of marker " << g;
    }
    EXPECT_NE(cell(14).fPixels, cell(15).fPixels) << "the fleet in port and its lit form";
    EXPECT_NE(cell(16).fPixels, cell(17).fPixels) << "the fleet at sea and its lit form";
    // The fleet map's 16 x 16 cells show the same signs, small.
    const auto small = book.Make("markers 0 " + std::to_string(kPower), 352, 16, &error);
    ASSERT_TRUE(small.has_value()) << error;
    for (int m = 1; m <= 6; ++m)
        EXPECT_EQ(tools::Crop(*small, 16 * m, 0, 16, 16).fPixels, book.OrderMarker(m, kPower, 16).fPixels) << m;
}

// The industry screen's pictures: each building's pictures take the size of its site's box, the first
// building's site picture holds every other, and the picture lists give those sizes.
TEST(IndustryArtTest, PicturesFitTheirSitesAndThePictureListsAgree)
{
    const tools::PictureSize largest = tools::BuildingPictureSize(0, 0);
    for (int b = 0; b < tools::kIndustryBuildings; ++b) {
        const tools::IndustryPlot& p = tools::kIndustryPlots[b];
        EXPECT_LE(p.fSiteX, p.fLeft) << b;
        EXPECT_LE(p.fSiteY, p.fTop) << b;
        EXPECT_LE(p.fRight, 590) << "building " << b << " stays inside the town";
        const tools::PictureSize s = tools::BuildingPictureSize(b, 1);
        EXPECT_LE(s.fWidth, largest.fWidth) << b;
        EXPECT_LE(s.fHeight, largest.fHeight) << b;
    }
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/pictures/PictUniv.txt");
    std::string line;
    std::map<int, std::pair<int, int>> sizes;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int id = 0, w = 0, h = 0;
        std::string kind, what;
        if (words >> id >> w >> h >> kind >> what && kind == "art" && (what == "building" || what == "smoke"))
            sizes[id] = {w, h};
    }
    for (int b = 0; b < tools::kIndustryBuildings; ++b)
        for (int l = 0; l < tools::kIndustryLevels; ++l) {
            const tools::PictureSize s = tools::BuildingPictureSize(b, l);
            for (int id : {tools::BuildingPictureId(b, l), tools::BuildingMaskId(b, l)}) {
                ASSERT_TRUE(sizes.count(id)) << "picture " << id;
                EXPECT_EQ(sizes[id], std::make_pair(s.fWidth, s.fHeight)) << "picture " << id;
            }
            if (b < 6 && l > 0) {
                const int id = tools::BuildingExpansionId(b, l);
                ASSERT_TRUE(sizes.count(id)) << "picture " << id;
                EXPECT_EQ(sizes[id], std::make_pair(s.fWidth, s.fHeight)) << "picture " << id;
            }
        }
    // An animation's picture holds its frames side by side, each the size of its rectangle.
    for (int row = 0; row < 24; ++row)
        for (int slot = 0; slot < 3; ++slot) {
            const tools::IndustryAnimation& a = tools::kIndustryAnimations[row][slot];
            const int id = tools::AnimationPictureId(row / 3, row % 3 + 1, slot);
            if (a.fFrames == 0) {
                EXPECT_FALSE(sizes.count(id)) << "picture " << id;
                continue;
            }
            ASSERT_TRUE(sizes.count(id)) << "picture " << id;
            EXPECT_EQ(sizes[id], std::make_pair((a.fRight - a.fLeft) * a.fFrames, a.fBottom - a.fTop))
                << "picture " << id;
        }
}

namespace {

// An unpacked package of the given name holding, at each path, a PNG of an opaque oval on clear ground.
void FixturePackage(const fs::path& folder, const std::string& name, const std::vector<std::string>& files)
{
    fs::create_directories(folder / "DEBIAN");
    std::ofstream(folder / "DEBIAN/control") << "Package: " << name << "\nVersion: 1.0-1\n";
    RgbaImage oval(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const double dx = (x + 0.5 - 20) / 18, dy = (y + 0.5 - 15) / 13;
            if (dx * dx + dy * dy <= 1) oval.At(x, y) = {150, 90, 50, 255};
        }
    for (const std::string& f : files) {
        fs::create_directories((folder / f).parent_path());
        std::string error;
        ASSERT_TRUE(tools::SavePng((folder / f).string(), oval, &error)) << error;
    }
}

} // namespace

TEST(IndustryArtTest, HitMasksAreTheBuildingsShapesTakenFromTheirTransparency)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    const fs::path folder = TempFolder("industry");
    const std::string images = "usr/share/games/freecol/default/resources/images/";
    FixturePackage(folder / "freecol", "freecol",
                   {images + "buildings/weavers_house.png", images + "buildings/weavers_shop.png",
                    images + "buildings/textile_mill.png", images + "goods/lumber.png"});
    tools::ArtSources sources;
    sources.Discover({(folder / "freecol").string()}, (folder / "no-status").string(), "/nonexistent");
    ASSERT_TRUE(sources.Has("freecol"));
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(sources, mapper);
    std::string error;
    for (int level = 0; level < 4; ++level) {
        const tools::PictureSize s = tools::BuildingPictureSize(0, level);
        const std::string recipe = "building 0 " + std::to_string(level);
        const auto picture = book.Make(recipe, s.fWidth, s.fHeight, &error);
        const auto mask = book.Make(recipe + " mask", s.fWidth, s.fHeight, &error);
        ASSERT_TRUE(picture && mask) << recipe << ": " << error;
        const tools::PictureSize b = tools::BuildingPictureSize(0, 1);
        const auto built = book.Make("building 0 1", b.fWidth, b.fHeight, &error);
        ASSERT_TRUE(built) << error;
        int shape = 0;
        for (int y = 0; y < s.fHeight; ++y)
            for (int x = 0; x < s.fWidth; ++x) {
                if ((x == 0 && (y == 0 || y == s.fHeight - 1))) continue;
                bool inside = picture->At(x, y).a >= 128;
                // An empty site answers clicks where its building will stand.
                if (level == 0 && x < built->fWidth && y < built->fHeight)
                    inside = inside || built->At(x, y).a >= 128;
                EXPECT_EQ(mask->At(x, y).r == 0, inside) << recipe << " at " << x << "," << y;
                shape += inside ? 1 : 0;
                if (::testing::Test::HasFailure()) return;
            }
        EXPECT_GT(shape, 100) << recipe;
        EXPECT_EQ(mask->At(0, 0).r, 255) << "the traced outline takes the first pixel as background";
        EXPECT_EQ(mask->At(0, s.fHeight - 1).r, 255);
        if (level > 0) {
            const auto expanding = book.Make(recipe + " expanding", s.fWidth, s.fHeight, &error);
            ASSERT_TRUE(expanding) << error;
            EXPECT_NE(expanding->fPixels, picture->fPixels) << "scaffolding goes up beside the building";
        }
    }
    fs::remove_all(folder);
}

// The picture sets after the first draw the terrain in another season: autumn turns the grass to ochre and
// takes the art's autumn trees, winter frosts it and takes the snowy trees; the sea keeps its colours.
TEST(MapArtTest, TheSeasonsOfThePictureSetsRecolourTheLandAndKeepTheSea)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    const fs::path folder = TempFolder("seasons");
    const fs::path package = folder / "wesnoth";
    fs::create_directories(package / "DEBIAN");
    std::ofstream(package / "DEBIAN/control") << "Package: wesnoth-1.16-data\nVersion: 1.0-1\n";
    const std::string terrain = "usr/share/games/wesnoth/1.16/data/core/images/terrain/";
    auto save = [&](const std::string& file, Rgba colour) {
        RgbaImage img(72, 72, colour);
        fs::create_directories((package / (terrain + file)).parent_path());
        std::string error;
        ASSERT_TRUE(tools::SavePng((package / (terrain + file)).string(), img, &error)) << error;
    };
    save("grass/green.png", {70, 150, 50, 255});
    save("forest/deciduous-summer.png", {20, 110, 20, 255});
    save("forest/deciduous-fall.png", {200, 60, 20, 255});
    save("forest/deciduous-winter-snow.png", {235, 235, 245, 255});
    save("water/ocean-A01.png", {40, 80, 160, 255});
    tools::ArtSources sources;
    sources.Discover({package.string()}, (folder / "no-status").string(), "/nonexistent");
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(sources, mapper);
    std::string error;
    const auto summer = book.Make("terrain 0", 64, 64, &error);
    const auto autumn = book.Make("terrain 0 autumn", 64, 64, &error);
    const auto winter = book.Make("terrain 0 winter", 64, 64, &error);
    ASSERT_TRUE(summer && autumn && winter) << error;
    const Rgba s = summer->At(32, 32), a = autumn->At(32, 32), w = winter->At(32, 32);
    EXPECT_GT(s.g, s.r);
    EXPECT_GT(a.r, a.g) << "ochre";
    EXPECT_GT(a.g, a.b);
    EXPECT_LT(std::max({w.r, w.g, w.b}) - std::min({w.r, w.g, w.b}), 40) << "frost is nearly grey";
    EXPECT_GT(w.r + w.g + w.b, s.r + s.g + s.b) << "and lighter";
    // The forest takes each season's trees: the autumn forest's reddest pixel is the fall art's.
    const auto forest = book.Make("terrain 1 autumn", 64, 64, &error);
    ASSERT_TRUE(forest) << error;
    int reddest = 0;
    for (const Rgba& p : forest->fPixels) reddest = std::max(reddest, int(p.r) - int(p.g));
    EXPECT_GT(reddest, 100);
    // The sea is the same in every set.
    const auto sea = book.Make("terrain 5", 64, 64, &error);
    const auto autumnSea = book.Make("terrain 5 autumn", 64, 64, &error);
    ASSERT_TRUE(sea && autumnSea) << error;
    EXPECT_EQ(sea->fPixels, autumnSea->fPixels);
    EXPECT_FALSE(book.Make("terrain 0 spring", 64, 64, &error)) << "an unknown season is refused";
    fs::remove_all(folder);
}

TEST(IndustryRenderTest, MaskOutlinesTakeEverySecondRowsEnds)
{
    // Eight rows holding one pixel at column 3: four rows counted, their left ends then their right ends.
    tools::ModulePicture mask;
    mask.fWidth = mask.fHeight = 8;
    mask.fPixels.assign(64, 0);
    for (int y = 0; y < 8; ++y) mask.fPixels[size_t(y * 8 + 3)] = 255;
    const auto polygon = tools::TraceMaskOutline(mask);
    ASSERT_EQ(polygon.size(), 8u);
    for (const auto& [x, y] : polygon) {
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y % 2, 0);
    }
    EXPECT_EQ(polygon.front().second, 0);
    EXPECT_EQ(polygon.back().second, 0) << "the right ends come back up";
}

namespace {

// Every art recipe the data set names, drawn without the packages: a drawn one gives its picture, one that
// converts a package's art says what is missing; none may fail otherwise (a recipe once divided by zero,
// which stopped the data set's build with art).
TEST(ArtDataSetTest, EveryRecipeOfTheDataSetIsDrawnOrSaysWhatIsMissing)
{
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(ReadCommittedPalette());
    tools::ArtBook book(none, mapper);
    int drawn = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "data" / "pictures")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string number, kind, recipe;
            int w = 0, h = 0;
            if (!(fields >> number >> w >> h >> kind) || kind != "art") continue;
            std::getline(fields >> std::ws, recipe);
            std::string error;
            const auto img = book.Make(recipe, w, h, &error);
            if (img) {
                ++drawn;
                EXPECT_FALSE(img->Empty()) << number << " " << recipe;
            } else {
                EXPECT_FALSE(error.empty()) << number << " " << recipe;
            }
        }
    }
    EXPECT_GT(drawn, 0) << "some recipes are drawn without any package";
}

} // namespace
