// Fonts and text: face mapping, metrics by cell height, drawing and measuring that agree, line layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "oslayer/FontFiles.h"
#include "oslayer/Gfx.h"
#include "oslayer/GfxText.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

// The font folder and the face map are set through free functions and outlive a test, so each test
// starts from the mapping made here and TearDown puts the defaults back. Tests that need other
// files change both again in their own body.
class GfxText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and the test body does not run; TearDown still
        // does, and only resets the defaults.
        if (!std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core missing";
        os::SetFontFolder(kDejaVu);
        os::MapFace("System", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
        // Mapped without a bold file on purpose: StylesChangeTheGlyphs relies on this face to see
        // the regular glyphs thickened.
        os::MapFace("Belwe Bd BT", "DejaVuSerif-Bold.ttf");
        os::MapFace("Book Antiqua", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf");
        os::MapFace("Small Fonts", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf");
        os::MapFace("MS Sans Serif", "dejavusans.TTF");  // found whatever the case of the name
    }
    void TearDown() override
    {
        os::SetFontFolder("Data");
        os::MapDefaultFaces();
    }
};

int32_t CountInk(const os::Image& image, uint8_t value)
{
    int32_t n = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) n += image.GetPixel(x, y) == value;
    return n;
}

struct HeightCase {
    const char* face;
    // The cell height in pixels; 0 asks for kDefaultFontHeight.
    int32_t height;
};
// The unknown face must still end up with a usable font file, so a face name that is not in the
// map does not cost the text its glyphs.
const HeightCase kHeightCases[] = {
    {"System", 15}, {"Belwe Bd BT", 20}, {"Book Antiqua", 16}, {"Small Fonts", 11}, {"MS Sans Serif", 13},
    {"Unknown Face", 15}, {"System", 0},
};

TEST_F(GfxText, CellHeightIsAscentPlusDescent)
{
    for (const HeightCase& c : kHeightCases) {
        os::Font font(os::FontSpec{c.height, 400, false, false, c.face});
        EXPECT_TRUE(font.HasFace()) << c.face;
        EXPECT_EQ(font.Height(), c.height > 0 ? c.height : os::kDefaultFontHeight) << c.face;
        EXPECT_GT(font.Ascent(), font.Descent()) << c.face;
    }
}

TEST_F(GfxText, DrawingAndMeasuringAgree)
{
    os::Font font(os::FontSpec{16, 400, false, false, "Book Antiqua"});
    os::Image img(200, 40, false);
    // The last coordinates are the pen's start and the baseline, not the top of the text: ink
    // rises from y = 20 by at most the ascent.
    int32_t drawn = os::DrawTextLine(img, font, 5, 20, "Talvorensia 1815", 7);
    EXPECT_EQ(drawn, font.MeasureWidth("Talvorensia 1815"));
    // The width of a text is the sum of its parts wherever it is cut, with no adjustment between
    // neighbouring letters. TheSmallBookFaceKeepsItsWordSpaces depends on this when it locates
    // spaces by measuring prefixes.
    EXPECT_EQ(font.MeasureWidth("Talvo") + font.MeasureWidth("rensia"), font.MeasureWidth("Talvorensia"));
    EXPECT_GT(CountInk(img, 7), 50);
    // Ink stays in the line's box: nothing above the ascent or left of the start.
    for (int32_t x = 0; x < 200; ++x) EXPECT_EQ(img.GetPixel(x, 20 - font.Ascent() - 1), 0);
    // The pen starts at x = 5, and column 3 is tested rather than 4, which leaves a glyph one
    // pixel of overhang to the left.
    for (int32_t y = 0; y < 40; ++y) EXPECT_EQ(img.GetPixel(3, y), 0);
}

TEST_F(GfxText, StylesChangeTheGlyphs)
{
    // Draws the same word with the requested style and returns the number of inked pixels, so that
    // a heavier style shows as a larger number.
    auto ink = [](const os::FontSpec& request) {
        os::Image img(200, 40, false);
        os::DrawTextLine(img, os::Font(request), 2, 25, "Empire", 1);
        return CountInk(img, 1);
    };
    int32_t plain = ink({20, 400, false, false, "Book Antiqua"});
    EXPECT_GT(ink({20, 700, false, false, "Book Antiqua"}), plain) << "bold from the bold file";
    EXPECT_GT(ink({20, 700, false, false, "Belwe Bd BT"}), ink({20, 400, false, false, "Belwe Bd BT"}))
        << "bold without a bold file is emboldened";
    // An italic and an upright request must not share one implementation, or one of them would be
    // drawn with the other's glyphs.
    EXPECT_NE(os::Font({20, 400, true, false, "Book Antiqua"}).Impl(), os::Font({20, 400, false, false, "Book Antiqua"}).Impl());
    os::Font underlined({20, 400, false, true, "Book Antiqua"});
    os::Image img(200, 40, false);
    int32_t w = os::DrawTextLine(img, underlined, 2, 25, "Empire", 1);
    int32_t row = 25 + 1;
    bool found = false;
    // Looks from the baseline down to the descent for a row inked over the whole advance, columns
    // 2 to 2 + w - 1. The feet of the letters leave gaps between them, so only an underline fills
    // such a row.
    for (int32_t y = 25; y <= 25 + underlined.Descent(); ++y) {
        bool full = true;
        for (int32_t x = 2; x < 2 + w; ++x) full = full && img.GetPixel(x, y) == 1;
        if (full) {
            found = true;
            row = y;
        }
    }
    EXPECT_TRUE(found) << "an underline runs the whole advance below the baseline (row " << row << ")";
}

TEST_F(GfxText, CodePageCharactersAndControls)
{
    os::Font font({16, 400, false, false, "System"});
    EXPECT_GT(font.MeasureWidth("\x80"), 0) << "0x80 is the euro sign in the game's code page";
    // A carriage return has no width when a single line is measured; breaking lines at it is left
    // to the text box functions, as kLayoutCases shows.
    EXPECT_EQ(font.MeasureWidth("a\rb"), font.MeasureWidth("ab"));
}

struct LayoutCase {
    const char* text;
    int32_t width;
    uint32_t flags;
    int32_t lines;
};
// A carriage return and line feed together make one break, and either alone makes one too. So
// "a\r\n\rb\r" gives "a", an empty line, "b" and a last empty line: 4. A word wider than the box
// is not split and stays on one line, and an empty text still takes up one line.
const LayoutCase kLayoutCases[] = {
    {"one two three four five six", 60, os::kTextWordBreak, 4},
    {"one two three four five six", 60, os::kTextSingleLine, 1},
    {"first\nsecond", 1000, 0, 2},
    {"first\r\nsecond\nthird", 1000, os::kTextWordBreak, 3},
    {"The Minister of War Asks\r\rLand Purchase", 1000, os::kTextWordBreak, 3}, // carriage returns break lines
    {"a\r\n\rb\r", 1000, 0, 4},
    {"Unbreakablewordthatistoolong", 20, os::kTextWordBreak, 1},
    {"", 100, os::kTextWordBreak, 1},
};

TEST_F(GfxText, LayoutByFlags)
{
    os::Font font({15, 400, false, false, "System"});
    for (const LayoutCase& c : kLayoutCases) {
        os::IntPoint size = os::MeasureTextBox(font, c.width, c.text, c.flags);
        EXPECT_EQ(size.y, c.lines * font.Height()) << c.text;
        os::Image img(300, 200, true);
        // Drawing returns the height it used, which must match the measured one, or text placed
        // below a box would overlap it. Boxes 1000 wide reach far past the 300 pixel image, so the
        // layout must follow the box and not the image.
        EXPECT_EQ(os::DrawTextBox(img, font, {0, 0, c.width, 200}, c.text, c.flags, 1), size.y) << c.text;
    }
    os::IntPoint wrapped = os::MeasureTextBox(font, 60, "one two three four five six", os::kTextWordBreak);
    EXPECT_LE(wrapped.x, 60);
}

TEST_F(GfxText, JustificationPlacesTheLine)
{
    os::Font font({15, 400, false, false, "System"});
    int32_t w = font.MeasureWidth("Hi");
    // Scans column by column and returns the first one with ink, or -1 if nothing was drawn.
    auto leftmost = [&](uint32_t flags) {
        os::Image img(100, 20, true);
        os::DrawTextBox(img, font, {0, 0, 100, 20}, "Hi", flags | os::kTextSingleLine, 1);
        for (int32_t x = 0; x < 100; ++x)
            for (int32_t y = 0; y < 20; ++y)
                if (img.GetPixel(x, y) == 1) return x;
        return -1;
    };
    int32_t left = leftmost(os::kTextLeft);
    // Only differences from the left-aligned position are compared, so the blank columns in front
    // of the letter H cancel out. The division drops a half pixel when 100 - w is odd.
    EXPECT_EQ(leftmost(os::kTextCenter) - left, (100 - w) / 2);
    EXPECT_EQ(leftmost(os::kTextRight) - left, 100 - w);
}

TEST_F(GfxText, GameFacesMapToTheDataSetFiles)
{
    // A data folder with the three files the game installs, under their own names (any case).
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_gfxtext_fonts";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, const char*> files[] = {
        {"DejaVuSerif-Bold.ttf", "WeBeBd__.ttf"}, {"DejaVuSerif.ttf", "antqua.ttf"}, {"DejaVuSans-Bold.ttf", "AntquaB.ttf"}};
    for (auto [from, to] : files)
        std::filesystem::copy_file(std::string(kDejaVu) + "/" + from, folder / to,
                                   std::filesystem::copy_options::overwrite_existing);
    // Replaces the fixture's mapping to DejaVu names with the default one, whose file names are
    // those just created in the folder.
    os::MapDefaultFaces();
    os::SetFontFolder(folder.string());
    for (const char* face : {"System", "Belwe Bd BT", "Book Antiqua", "Small Fonts", "MS Sans Serif"})
        EXPECT_TRUE(os::Font(os::FontSpec{15, 400, false, false, face}).HasFace()) << face;
    // Bold Book Antiqua comes from its own file: its glyphs differ from the emboldened regular ones.
    os::Font bold({20, 700, false, false, "Book Antiqua"});
    os::Font belwe({20, 700, false, false, "Belwe Bd BT"});
    EXPECT_NE(bold.MeasureWidth("Antiqua bold"), os::Font({20, 400, false, false, "Book Antiqua"}).MeasureWidth("Antiqua bold"));
    EXPECT_TRUE(belwe.HasFace());
    std::filesystem::remove_all(folder);
}

// The game's font files that are there but cannot serve (overwritten, a folder in a file's place) are named,
// each once, by the name the folder has; missing ones and files no face maps are not.
TEST_F(GfxText, UnusableFontFilesAreTheDamagedOnesThatAreThere)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_gfxtext_damaged_fonts";
    // Clears what an interrupted run may have left, since the test compares the exact list of
    // files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    os::MapDefaultFaces();
    os::SetFontFolder(folder.string());
    const auto write = [&folder](const char* name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the next check reads them.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    std::filesystem::copy_file(std::string(kDejaVu) + "/DejaVuSerif-Bold.ttf", folder / "WeBeBd__.ttf");
    EXPECT_TRUE(os::UnusableFontFiles().empty()) << "good and missing files are not named";
    write("antqua.ttf", std::string(4096, 'x'));         // overwritten, under another case of its name
    write("Other.ttf", "not a font, and no face's file"); // not the game's
    EXPECT_EQ(os::UnusableFontFiles(), std::vector<std::string>{"antqua.ttf"});
    std::filesystem::create_directories(folder / "AntquaB.ttf");
    // The length is passed because a C string would end at the first zero byte. This overwrites
    // the font that was good a moment ago, so the list must come from a fresh look at the files.
    write("WeBeBd__.ttf", std::string("\0\1\0\0", 4) + std::string(200, '\0')); // a font's tag, no tables
    // Sorted by byte value, which puts capital letters before small ones: A, W, then a.
    EXPECT_EQ(os::UnusableFontFiles(), (std::vector<std::string>{"AntquaB.ttf", "WeBeBd__.ttf", "antqua.ttf"}));
    // The texts of such a file are the box glyphs the named file would have given.
    EXPECT_FALSE(os::Font(os::FontSpec{15, 400, false, false, "Book Antiqua"}).HasFace());
    std::filesystem::remove_all(folder);
}

TEST_F(GfxText, MissingFileDrawsBoxesWithTheSameLayout)
{
    os::MapFace("Belwe Bd BT", "NoSuchFont.ttf");
    os::Font font({20, 400, false, false, "Belwe Bd BT"});
    EXPECT_FALSE(font.HasFace());
    EXPECT_EQ(font.Height(), 20);
    // Each box advances by half the cell height, here 20 / 2 = 10, so three letters measure 30.
    EXPECT_EQ(font.MeasureWidth("abc"), 3 * 10);
    os::Image img(100, 30, true);
    os::DrawTextLine(img, font, 0, 20, "abc", 1);
    EXPECT_GT(CountInk(img, 1), 0);
}

// The book face (the data set's Old Standard) at the small sizes of the help texts: a word space stands
// wider than any gap between the letters of a word, so that no two words run together ("playit",
// "newlymade") and no word falls apart ("w orld's", "Clic k"); what is drawn is as wide as it is measured.
TEST_F(GfxText, TheSmallBookFaceKeepsItsWordSpaces)
{
    const std::string oldStandard = "/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf";
    if (!std::filesystem::exists(oldStandard)) GTEST_SKIP() << "fonts-oldstandard missing";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_gfxtext_book_face";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(oldStandard, folder / "Antqua.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    os::MapDefaultFaces();
    os::SetFontFolder(folder.string());
    const char* const kTexts[] = {
        "Your world in miniature. Click a great power to play it.",
        "Historical or newly made names for the world's places.",
        "Make another world from a new seed text. Ctrl-click to type a seed text of your own.",
        "How hard the computer's powers play, and how much help you get.",
    };
    for (const int32_t height : {14, 15, 16}) {
        const os::Font font(os::FontSpec{height, 400, false, false, "Book Antiqua"});
        ASSERT_TRUE(font.HasFace());
        for (const std::string text : kTexts) {
            SCOPED_TRACE(std::to_string(height) + ": " + text);
            // The spare 20 columns leave 5 before the text and 15 after it, and the baseline at
            // two of three cell heights leaves room above and below, so no ink is cut off.
            os::Image img(font.MeasureWidth(text) + 20, 3 * height, false);
            const int32_t left = 5;
            EXPECT_EQ(os::DrawTextLine(img, font, left, 2 * height, text, 1), font.MeasureWidth(text));
            // One flag per column, true while no pixel in it is inked.
            std::vector<bool> blank(size_t(img.Width()), true);
            for (int32_t x = 0; x < img.Width(); ++x)
                for (int32_t y = 0; y < img.Height(); ++y)
                    blank[size_t(x)] = blank[size_t(x)] && !img.GetPixel(x, y);
            // The widest blank run that meets a space's own columns is the word space; the others lie
            // between letters.
            std::vector<bool> space(blank.size(), false);
            int32_t narrowestSpace = INT32_MAX;
            for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
                // The space's own columns run from the width of the text before it to the width
                // including it, both shifted by the left margin.
                const int32_t from = left + font.MeasureWidth(text.substr(0, at));
                const int32_t to = left + font.MeasureWidth(text.substr(0, at + 1));
                int32_t best = 0, bestStart = 0;
                for (int32_t x = from; x < to; ++x) {
                    if (!blank[size_t(x)]) continue;
                    // The gap the eye sees also includes the blank edges of the letters on both
                    // sides, so the run is widened beyond the space's own columns. To the right it
                    // stops only at ink, which means a text added to kTexts must not end in a
                    // space.
                    int32_t start = x;
                    while (start > 0 && blank[size_t(start - 1)]) --start;
                    int32_t run = 0;
                    while (blank[size_t(start + run)]) ++run;
                    if (run > best) best = run, bestStart = start;
                }
                // Marks the run as a word space, so that the search below does not take it for a
                // gap between letters. If the space had no blank column, best stays 0 and the
                // final comparison fails.
                for (int32_t x = bestStart; x < bestStart + best; ++x) space[size_t(x)] = true;
                narrowestSpace = std::min(narrowestSpace, best);
            }
            int32_t widestLetterGap = 0;
            const int32_t right = left + font.MeasureWidth(text);
            for (int32_t x = left; x < right;) {
                int32_t run = 0;
                while (x + run < right && blank[size_t(x + run)] && !space[size_t(x + run)]) ++run;
                widestLetterGap = std::max(widestLetterGap, run);
                // Steps over the gap just measured, or by one column on ink and word spaces, where
                // run is 0; without the minimum of 1 the loop would not end.
                x += std::max(run, 1);
            }
            EXPECT_GT(narrowestSpace, widestLetterGap);
        }
    }
    std::filesystem::remove_all(folder);
}

// Pinned pictures name the versions they hold for; the renderer says which it has.
TEST_F(GfxText, TheRendererNamesItsVersions)
{
    const std::string library = os::FontLibraryVersion();
    ASSERT_FALSE(library.empty()) << "built without FreeType";
    // Two dots mean three numbers: major, minor and patch.
    EXPECT_EQ(std::count(library.begin(), library.end(), '.'), 2) << library;
    const std::string revision = os::FontFileRevision(std::string(kDejaVu) + "/DejaVuSans.ttf");
    // Must stop the test here, because the next line indexes three characters back from the end.
    // In a text such as "2.37" that character is the dot.
    ASSERT_GE(revision.size(), 4u);
    EXPECT_EQ(revision[revision.size() - 3], '.') << revision << ": two decimals, as fonts write it";
    EXPECT_EQ(os::FontFileRevision(std::string(kDejaVu) + "/no-such-font.ttf"), "");
}

}  // namespace
