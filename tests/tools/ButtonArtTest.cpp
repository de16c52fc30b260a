// The screens' buttons drawn from a fixture texture package (every button of the picture lists at its size,
// released and pressed looks that differ as a pressed button does, labels kept inside the bevel) and the
// program's cursors (transparent background, the point at the hot spot, a sign on every cursor the map's
// orders name), and the volume sliders' empty and filled pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CommittedPalette.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "screens/map/UWorldView.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/DataSet.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace {

namespace fs = std::filesystem;
using tools::RgbaImage;

// An unpacked freecol package whose three interface textures are noisy brown squares.
fs::path TexturePackage()
{
    const fs::path folder = fs::temp_directory_path() /
                            ("tv_buttons_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(folder);
    fs::create_directories(folder / "DEBIAN");
    std::ofstream(folder / "DEBIAN/control") << "Package: freecol\nVersion: 1.0-1\n";
    const fs::path ui = folder / "usr/share/games/freecol/base/resources/images/ui";
    fs::create_directories(ui);
    RgbaImage texture(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const uint8_t v = uint8_t(120 + (x * 7 + y * 13) % 40);
            texture.At(x, y) = {v, uint8_t(v * 3 / 4), uint8_t(v / 2), 255};
        }
    for (const char* name : {"bg_brown.png", "bg_paper.png", "bg_button.png"}) {
        std::string error;
        EXPECT_TRUE(tools::SavePng((ui / name).string(), texture, &error)) << error;
    }
    return folder;
}

// The art book over the fixture package (removed again with the book).
struct FixtureBook {
    fs::path fFolder = TexturePackage();
    tools::ArtSources fSources;
    tools::PaletteMapper fMapper{ReadCommittedPalette()};
    tools::ArtBook fBook{fSources, fMapper};

    FixtureBook() { fSources.Discover({fFolder.string()}, (fFolder / "no-status").string(), "/nonexistent"); }
    ~FixtureBook() { fs::remove_all(fFolder); }
};

struct ButtonLine {
    int fNumber, fWidth, fHeight;
    std::string fRecipe; // "button STYLE STATE FACE..."
};

// The art lines of the picture lists whose recipe begins with the prefix.
std::vector<ButtonLine> ArtLines(const std::string& prefix)
{
    std::vector<ButtonLine> lines;
    for (const auto& entry : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "data" / "pictures")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            ButtonLine b;
            std::string kind;
            if (!(fields >> b.fNumber >> b.fWidth >> b.fHeight >> kind) || kind != "art") continue;
            std::getline(fields >> std::ws, b.fRecipe);
            if (b.fRecipe.rfind(prefix, 0) == 0) lines.push_back(b);
        }
    }
    return lines;
}

std::vector<ButtonLine> ButtonLines()
{
    return ArtLines("button ");
}

std::vector<std::string> Words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

std::string FaceOf(const std::vector<std::string>& w)
{
    std::string face;
    for (size_t i = 3; i < w.size(); ++i) face += w[i] + " ";
    return w[1] + " " + face;
}

// The brightness of the top edge just inside the outline: lit on a raised button, in shadow on a pressed one.
int TopEdgeBrightness(const RgbaImage& img)
{
    int sum = 0;
    for (int x = 2; x < img.fWidth - 2; ++x) sum += img.At(x, 1).r + img.At(x, 1).g + img.At(x, 1).b;
    return sum / std::max(1, img.fWidth - 4);
}

TEST(ButtonArtTest, EveryButtonIsDrawnAtItsSizeAndPressedLooksAreSunk)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    FixtureBook fixture;
    ASSERT_TRUE(fixture.fSources.Has("freecol"));
    tools::ArtBook& book = fixture.fBook;

    const std::vector<ButtonLine> lines = ButtonLines();
    ASSERT_FALSE(lines.empty());
    std::map<int, std::pair<ButtonLine, RgbaImage>> drawn;
    for (const ButtonLine& b : lines) {
        std::string error;
        const auto img = book.Make(b.fRecipe, b.fWidth, b.fHeight, &error);
        if (!img && error.find("book face") != std::string::npos) continue; // no font file on this machine
        ASSERT_TRUE(img) << b.fNumber << ": " << error;
        EXPECT_EQ(img->fWidth, b.fWidth) << b.fNumber;
        EXPECT_EQ(img->fHeight, b.fHeight) << b.fNumber;
        drawn[b.fNumber] = {b, *img};
    }
    // A released picture followed by its pressed or selected one (n, n + 1, same face): they differ, and
    // the pressed one's top edge is in shadow.
    int pairs = 0;
    for (const auto& [n, up] : drawn) {
        const auto next = drawn.find(n + 1);
        if (next == drawn.end()) continue;
        const auto a = Words(up.first.fRecipe), b = Words(next->second.first.fRecipe);
        if (a[2] != "up" || (b[2] != "down" && b[2] != "on") || FaceOf(a) != FaceOf(b)) continue;
        ++pairs;
        EXPECT_NE(up.second.fPixels, next->second.second.fPixels) << n;
        EXPECT_LT(TopEdgeBrightness(next->second.second) + 100, TopEdgeBrightness(up.second)) << n;
    }
    EXPECT_GT(pairs, 0);
}

TEST(ButtonArtTest, LabelsAndSymbolsStayInsideTheBevel)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    FixtureBook fixture;
    tools::ArtBook& book = fixture.fBook;
    struct Case {
        const char* face;
        int width, height;
    };
    // The longest labels of the lists at the smallest sizes they are drawn at, and symbols small and large.
    const Case cases[] = {{"PREFERENCES", 65, 27}, {"SAVE GAME", 97, 37}, {"EMBASSY", 75, 36},
                          {"EACH TURN", 42, 55},   {"@query", 22, 37},     {"@end", 31, 51},
                          {"@trade", 14, 18},      {"@sabres", 160, 160}};
    for (const Case& c : cases)
        for (const char* state : {"up", "down"}) {
            std::string error;
            const std::string plain = std::string("button wood ") + state + " @none";
            const auto bare = book.Make(plain, c.width, c.height, &error);
            const auto face = book.Make(std::string("button wood ") + state + " " + c.face, c.width, c.height, &error);
            if (!face && error.find("book face") != std::string::npos) GTEST_SKIP() << error;
            ASSERT_TRUE(bare && face) << c.face << ": " << error;
            const int inset = std::min(c.width, c.height) >= 24 ? 4 : 3;
            int inked = 0, outside = 0, left = c.width, top = c.height;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    if (face->At(x, y) == bare->At(x, y)) continue;
                    ++inked;
                    left = std::min(left, x), top = std::min(top, y);
                    if (x < inset || y < inset || x >= c.width - inset + 1 || y >= c.height - inset + 1) ++outside;
                }
            EXPECT_GT(inked, 0) << c.face << " " << state;
            EXPECT_EQ(outside, 0) << c.face << " " << state << ": ink on the bevel";
        }
}

// The words on the buttons drawn into the screens' pictures ("|button X Y W H Word"), each at its size: the
// word's ink (its shadow's pixel besides) stands at least 10 pixels tall, as the dialogs' Back and Close do
// at 640 x 480. The final score's Done, four letters in a 31-pixel button, stood 7 pixels tall (8 with the
// shadow). A one-sign face (the query button's ?) is a symbol, drawn as large as its small button allows.
TEST(ButtonArtTest, TheWordsOnTheScreensButtonsStandLegiblyTall)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    FixtureBook fixture;
    tools::ArtBook& book = fixture.fBook;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "data" / "pictures")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            for (size_t at = line.find("|button "); at != std::string::npos; at = line.find("|button ", at + 1)) {
                const std::string element = line.substr(at + 1, line.find('|', at + 1) - at - 1);
                const std::vector<std::string> w = Words(element);
                if (w.size() < 6 || w[5][0] == '@' || (w.size() == 6 && w[5].size() == 1)) continue;
                const int width = std::stoi(w[3]), height = std::stoi(w[4]);
                std::string label;
                for (size_t i = 5; i < w.size(); ++i) label += (label.empty() ? "" : " ") + w[i];
                std::string error;
                const auto bare = book.Make("button wood up @none", width, height, &error);
                const auto face = book.Make("button wood up " + label, width, height, &error);
                if (!face && error.find("book face") != std::string::npos) GTEST_SKIP() << error;
                ASSERT_TRUE(bare && face) << element << ": " << error;
                int top = height, bottom = -1;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        if (!(face->At(x, y) == bare->At(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
                ++checked;
                EXPECT_GE(bottom - top + 1, 10) << entry.path().filename().string() << ": " << element;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

// The land battle's help button carries the question mark of every other screen's help button, released and
// pressed: its ink is a hook open to the left and a dot below it, two pieces with no ring that closes round
// the face (the button showed a ring with a dot under it).
TEST(ButtonArtTest, TheBattleHelpButtonShowsTheQuestionMarkOfTheOtherScreens)
{
    FixtureBook fixture;
    for (const char* recipe : {"battlebutton help", "battlebutton help down"}) {
        SCOPED_TRACE(recipe);
        std::string error;
        const auto img = fixture.fBook.Make(recipe, 35, 44, &error);
        if (!img && error.find("book face") != std::string::npos) GTEST_SKIP() << error;
        ASSERT_TRUE(img) << error;
        // The ink inside the bevel.
        constexpr int kInset = 3;
        const int w = img->fWidth - 2 * kInset, h = img->fHeight - 2 * kInset;
        // The face is the commonest brightness inside; a pixel a quarter darker than it is ink (the mark's
        // thin strokes are set soft, at part of the ink's cover).
        std::map<int, int> brightness;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const tools::Rgba p = img->At(x + kInset, y + kInset);
                ++brightness[p.r + p.g + p.b];
            }
        const int face =
            std::max_element(brightness.begin(), brightness.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        std::vector<uint8_t> ink(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const tools::Rgba p = img->At(x + kInset, y + kInset);
                ink[size_t(y) * size_t(w) + size_t(x)] = (p.r + p.g + p.b) * 4 < face * 3;
            }
        // Pieces of ink (their pixels joined at edges and corners), and of the face round them (at edges
        // only); the face reached from the bevel is all the face there is when no ink closes round any of it.
        std::vector<int> label(ink.size(), -1);
        const auto flood = [&](int sx, int sy, int id) {
            const uint8_t kind = ink[size_t(sy) * size_t(w) + size_t(sx)];
            std::vector<std::pair<int, int>> stack{{sx, sy}};
            label[size_t(sy) * size_t(w) + size_t(sx)] = id;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (const auto& [dx, dy] :
                     {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
                    if (!kind && dx != 0 && dy != 0) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t at = size_t(ny) * size_t(w) + size_t(nx);
                    if (label[at] != -1 || ink[at] != kind) continue;
                    label[at] = id;
                    stack.push_back({nx, ny});
                }
            }
        };
        int pieces = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink[size_t(y) * size_t(w) + size_t(x)] && label[size_t(y) * size_t(w) + size_t(x)] == -1)
                    flood(x, y, pieces++);
        for (int x = 0; x < w; ++x)
            for (const int y : {0, h - 1})
                if (!ink[size_t(y) * size_t(w) + size_t(x)] && label[size_t(y) * size_t(w) + size_t(x)] == -1)
                    flood(x, y, 1000);
        int enclosed = 0;
        std::vector<int> top(size_t(std::max(pieces, 1)), h), bottom(size_t(std::max(pieces, 1)), -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int id = label[size_t(y) * size_t(w) + size_t(x)];
                if (id == -1) ++enclosed;
                if (id >= 0 && id < pieces)
                    top[size_t(id)] = std::min(top[size_t(id)], y), bottom[size_t(id)] = y;
            }
        std::string drawn; // the ink as a person would sketch it, for a failure's message
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) drawn += ink[size_t(y) * size_t(w) + size_t(x)] ? '#' : '.';
            drawn += '\n';
        }
        EXPECT_EQ(pieces, 2) << "a hook and a dot:\n" << drawn;
        EXPECT_EQ(enclosed, 0) << "no ring closes round the face:\n" << drawn;
        if (pieces == 2) {
            const size_t hook = bottom[0] - top[0] > bottom[1] - top[1] ? 0 : 1;
            EXPECT_GT(top[1 - hook], bottom[hook]) << "the dot stands below the hook";
            EXPECT_GT(bottom[hook] - top[hook], 3 * (bottom[1 - hook] - top[1 - hook])) << "the hook is tall";
        }
    }
}

TEST(CursorArtTest, CursorsPointAtTheHotSpotOverATransparentGroundAndTheMapsOrdersShowASign)
{
    const LogPalette palette = ReadCommittedPalette();
    std::map<int32_t, tools::Canvas> cursors;
    for (int32_t n = 0; n < tools::kCursorCount; ++n) {
        const int32_t id = tools::kFirstCursor + n;
        const tools::Canvas c = tools::DrawCursor(id, palette);
        ASSERT_EQ(c.fWidth, 32);
        ASSERT_EQ(c.fHeight, 32);
        // The loader takes the top-left pixel's entry as transparent: it is the transparent entry 16, and the
        // arrow's outline, which points at the hot spot (0, 0), is drawn around it.
        const uint8_t transparent = c.fPixels[0];
        EXPECT_EQ(transparent, 16) << id;
        for (int y = 1; y < 20; ++y) EXPECT_NE(c.fPixels[size_t(y) * 32], transparent) << id << " outline at row " << y;
        EXPECT_NE(c.fPixels[33], transparent) << id;
        cursors.emplace(id, c);
    }
    const auto plain = cursors.at(tools::kFirstCursor).fPixels;
    // The map screen shows the cursor of id n as picture n - 995 + 1000: every id its orders name has a sign.
    auto picture = [](int id) { return id - kFirstMapCursor + kFirstCursorId; };
    std::vector<int> ids(kArmyOrderCursorTable.begin(), kArmyOrderCursorTable.end());
    ids.insert(ids.end(), kNavyCursorTable.begin(), kNavyCursorTable.end());
    for (int id : ids) {
        if (id == 0) continue;
        ASSERT_TRUE(cursors.count(picture(id))) << id;
        EXPECT_NE(cursors.at(picture(id)).fPixels, plain) << "cursor id " << id << " shows no sign";
    }
    // Each meaning of an army click has a picture of its own: select, march, move by transport, attack,
    // not possible, the units concerned (an arrow's, the garrison), intelligence.
    std::set<std::vector<uint8_t>> armySigns;
    for (int id : {1000, 1005, 1006, 1007, 1008, 1011, 1010}) armySigns.insert(cursors.at(picture(id)).fPixels);
    EXPECT_EQ(armySigns.size(), 7u);
}

// The preferences screen's volume sliders show their filled picture below the level and the empty one above
// it: each pair must agree everywhere but inside the gauge's column, or the slider would show a seam, and the
// filled column must read as filled (brighter than the empty glass).
TEST(ScreenArtTest, VolumeSliderPicturesDifferOnlyInsideTheirColumn)
{
    if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
    FixtureBook fixture;
    tools::ArtBook& book = fixture.fBook;
    std::map<int, std::pair<ButtonLine, std::string>> gauges; // picture: line, its gauge element
    for (const ButtonLine& b : ArtLines("screen "))
        if (const size_t at = b.fRecipe.find("|gauge "); at != std::string::npos)
            gauges[b.fNumber] = {b, b.fRecipe.substr(at + 1)};
    int pairs = 0;
    for (const auto& [n, empty] : gauges) {
        const auto filled = gauges.find(n + 1);
        if (filled == gauges.end() || filled->second.first.fRecipe != empty.first.fRecipe + " filled") continue;
        ++pairs;
        // The recipes differ in the one word, so their texts are the same; drawn without them (the fixture
        // has no fonts), the pictures are compared.
        std::string plain;
        std::istringstream parts(empty.first.fRecipe);
        for (std::string part; std::getline(parts, part, '|');)
            if (part.rfind("heading ", 0) != 0) plain += (plain.empty() ? "" : "|") + part;
        std::string error;
        const auto a = book.Make(plain, empty.first.fWidth, empty.first.fHeight, &error);
        const auto b = book.Make(plain + " filled", empty.first.fWidth, empty.first.fHeight, &error);
        ASSERT_TRUE(a && b) << n << ": " << error;
        const std::vector<std::string> g = Words(empty.second); // gauge LEFT TOP WIDTH HEIGHT
        ASSERT_EQ(g.size(), 5u) << n;
        const int left = std::stoi(g[1]), top = std::stoi(g[2]), right = left + std::stoi(g[3]),
                  bottom = top + std::stoi(g[4]);
        int64_t inA = 0, inB = 0, differOutside = 0;
        for (int y = 0; y < a->fHeight; ++y)
            for (int x = 0; x < a->fWidth; ++x) {
                const tools::Rgba pa = a->At(x, y), pb = b->At(x, y);
                if (x >= left && x < right && y >= top && y < bottom) {
                    inA += pa.r + pa.g + pa.b;
                    inB += pb.r + pb.g + pb.b;
                } else if (!(pa == pb)) {
                    ++differOutside;
                }
            }
        EXPECT_EQ(differOutside, 0) << n;
        EXPECT_GT(inB, inA * 2) << n << ": the filled column does not read as filled";
    }
    EXPECT_EQ(pairs, 2) << "the music and sound sliders";
}

} // namespace
