// The data set's palette source, placeholder pictures and packed bitmaps.
#include "tools/Pictures.h"
#include "tools/PaletteMaker.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <sstream>

#include "oslayer/Bytes.h"

namespace tools {

namespace {

// A 5 x 7 type face: seven rows of five columns, '#' set.
struct Glyph {
    char fChar;
    // Each row must be exactly five characters, because DrawText reads columns 0 to 4 without
    // checking the length.
    const char* fRows[7];
};

constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'x', {"     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"}},
};
// Drawn for any character the table lacks, '?' itself included, so an unsupported letter shows as
// a box instead of vanishing.
constexpr Glyph kUnknown = {'?', {"#####", "#   #", "#   #", "#   #", "#   #", "#   #", "#####"}};

const Glyph& GlyphFor(char c)
{
    // Small letters use the capitals' shapes, except 'x', which these two tests leave alone
    // because it has its own lower glyph, as in "640x480".
    if (c >= 'a' && c <= 'w') c = char(c - 'a' + 'A');
    if (c == 'y' || c == 'z') c = char(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.fChar == c) return g;
    return kUnknown;
}

// Five columns of glyph and one empty column between characters, before scaling.
constexpr int32_t kCellWidth = 6;

// Colours of the data set's palette source (see data/palette.txt): black, the parchments, and the
// nearest entries to the colours the placeholders want.
constexpr uint8_t kBlack = 255;
constexpr uint8_t kParchment = 17;
constexpr uint8_t kDarkParchment = 18;


// A colour of the old 6 x 6 x 6 cube (steps of 51), as the nearest palette entry.
uint8_t CubeColour(const LogPalette& palette, int r, int g, int b)
{
    // Each part runs from 0 to 5, so 5 gives the full 255.
    return Nearest(palette, r * 51, g * 51, b * 51);
}

} // namespace

// Compares squared distances in red, green and blue over at most 256 entries. Entry 16 must be
// passed by, or an ordinary colour would turn into a hole wherever the picture is drawn with
// transparency.
uint8_t Nearest(const LogPalette& palette, int r, int g, int b)
{
    int64_t best = INT64_MAX;
    // This is the answer when the palette has no entry that may be used.
    uint8_t index = kBlack;
    for (size_t i = 0; i < palette.fEntries.size() && i < 256; ++i) {
        if (i == 16 || IsNoArtEntry(int(i))) continue; // the transparent colour, the game's own colours
        const PaletteEntry& e = palette.fEntries[i];
        const int64_t d = int64_t(r - e.fRed) * (r - e.fRed) + int64_t(g - e.fGreen) * (g - e.fGreen) +
                          int64_t(b - e.fBlue) * (b - e.fBlue);
        // The strict comparison keeps the lowest index among equally near entries, so the same
        // palette gives the same choice each time.
        if (d < best) {
            best = d;
            index = uint8_t(i);
        }
    }
    return index;
}

// Pixels are one byte each, top row first, with no padding between rows; PackDib adds the padding.
// Neither size may be negative, since both are converted to size_t for the allocation.
Canvas::Canvas(int32_t width, int32_t height, uint8_t fill)
    : fWidth(width), fHeight(height), fPixels(size_t(width) * size_t(height), fill)
{
}

// Points outside the canvas are ignored, so callers can draw over the edges without clipping
// first.
void Canvas::Set(int32_t x, int32_t y, uint8_t index)
{
    if (x >= 0 && y >= 0 && x < fWidth && y < fHeight)
        fPixels[size_t(y) * size_t(fWidth) + size_t(x)] = index;
}

// Right and bottom are exclusive: 0 to 10 fills ten columns. The rectangle is cut to the canvas,
// and an empty or reversed one draws nothing.
void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t index)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, fHeight); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, fWidth); ++x)
            fPixels[size_t(y) * size_t(fWidth) + size_t(x)] = index;
}

// The frame lies inside the rectangle, as four bands that overlap at the corners. What it encloses
// is left untouched.
void Canvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t thickness,
                       uint8_t index)
{
    FillRect(left, top, right, top + thickness, index);
    FillRect(left, bottom - thickness, right, bottom, index);
    FillRect(left, top, left + thickness, bottom, index);
    FillRect(right - thickness, top, right, bottom, index);
}

int32_t Canvas::TextWidth(std::string_view text, int32_t scale)
{
    // The empty column after the last character is not counted, which keeps centred text centred.
    // Four characters at scale 2 take 4 * 6 * 2 - 2 = 46 pixels.
    return int32_t(text.size()) * kCellWidth * scale - (text.empty() ? 0 : scale);
}

// The point (x, y) is the top left of the first character. Only set dots are painted, each as a
// square of scale x scale, so the background shows through; FillRect cuts off whatever leaves the
// canvas. There is no line breaking.
void Canvas::DrawText(int32_t x, int32_t y, std::string_view text, int32_t scale, uint8_t index)
{
    for (char c : text) {
        const Glyph& g = GlyphFor(c);
        for (int32_t row = 0; row < 7; ++row)
            for (int32_t col = 0; col < 5; ++col)
                if (g.fRows[row][col] == '#')
                    FillRect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale,
                             index);
        x += kCellWidth * scale;
    }
}

// Accepts the text only if each index from 0 to 255 is given exactly once, in any order. The
// output is reset first and filled line by line, so after a failure it holds a partial palette and
// must not be used.
bool ParsePalette(std::string_view text, LogPalette& out, std::string* error)
{
    out.fVersion = LogPalette::kVersion;
    out.fEntries.assign(256, PaletteEntry{});
    std::array<bool, 256> seen{};
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "palette line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' marks a comment only in the first column. The '\r' lets blank lines with Windows
        // line ends pass as blank.
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream fields(line);
        // Read as long so that a value such as 300 reaches the range checks instead of being cut
        // to a byte. Anything after the four numbers is ignored.
        long index = -1, r = -1, g = -1, b = -1;
        if (!(fields >> index >> r >> g >> b)) return fail("expected index, red, green, blue");
        if (index < 0 || index > 255) return fail("index out of range");
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return fail("colour out of range");
        if (seen[size_t(index)]) return fail("index given twice");
        seen[size_t(index)] = true;
        out.fEntries[size_t(index)] = {uint8_t(r), uint8_t(g), uint8_t(b), 0};
    }
    // The lowest index not given is the one reported.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) {
            if (error) *error = "palette: index " + std::to_string(i) + " missing";
            return false;
        }
    return true;
}

// Lays out the header, the colour table and the pixels one after another, without the file header
// that WriteBmp puts in front. The table is as long as the palette, and 8-bit pixels can address
// no more than 256 entries.
std::vector<uint8_t> PackDib(const Canvas& canvas, const LogPalette& palette)
{
    BitmapInfoHeader header;
    header.fWidth = canvas.fWidth;
    header.fHeight = canvas.fHeight;
    header.fBitCount = 8;
    header.fClrUsed = uint32_t(palette.fEntries.size());
    // Rounds the row length up to a multiple of four, as the bitmap format requires: 35 becomes
    // 36, and 36 stays.
    const int32_t stride = (canvas.fWidth + 3) & ~3;
    header.fSizeImage = uint32_t(stride * canvas.fHeight);
    const size_t tableAt = BitmapInfoHeader::kSize;
    const size_t pixelsAt = tableAt + palette.fEntries.size() * 4;
    // Filling with zero settles the bytes not written below: the fourth byte of each colour and
    // the padding at the row ends.
    std::vector<uint8_t> out(pixelsAt + header.fSizeImage, 0);
    header.Store(out.data());
    for (size_t i = 0; i < palette.fEntries.size(); ++i) {
        out[tableAt + i * 4 + 0] = palette.fEntries[i].fBlue;
        out[tableAt + i * 4 + 1] = palette.fEntries[i].fGreen;
        out[tableAt + i * 4 + 2] = palette.fEntries[i].fRed;
    }
    for (int32_t y = 0; y < canvas.fHeight; ++y) { // bottom-up: the last image row is stored first
        const uint8_t* src = canvas.fPixels.data() + size_t(canvas.fHeight - 1 - y) * size_t(canvas.fWidth);
        std::memcpy(&out[pixelsAt + size_t(y) * size_t(stride)], src, size_t(canvas.fWidth));
    }
    return out;
}

// The number alone picks the background, so a picture keeps its colour from run to run. For 4500
// the cube parts are 3, 3 and 5, which asks Nearest for (153, 153, 255).
Canvas DrawPlaceholder(int32_t id, int32_t width, int32_t height, std::string_view label,
                       const LogPalette& palette)
{
    // A background from the colour cube picked by the number, light enough for black text.
    const int r = 3 + id % 3, g = 3 + (id / 3) % 3, b = 3 + (id / 9) % 3;
    Canvas c(width, height, CubeColour(palette, r, g, b));
    c.FrameRect(0, 0, width, height, std::max(1, std::min(width, height) / 32), kBlack);
    const std::string number = std::to_string(id);
    // The largest scale that leaves the number a margin is taken, but never less than 1. In a 50 x
    // 50 picture "3870" is 69 wide at scale 3, over the limit of 46, and exactly 46 at scale 2.
    int32_t scale = 4;
    while (scale > 1 && (Canvas::TextWidth(number, scale) > width - 4 || 7 * scale > height - 4)) --scale;
    const int32_t nx = (width - Canvas::TextWidth(number, scale)) / 2;
    // Alone, the number is centred; with a label it ends just above the middle and the label
    // starts just below it.
    const int32_t ny = label.empty() ? (height - 7 * scale) / 2 : height / 2 - 7 * scale - 1;
    c.DrawText(nx, ny, number, scale, kBlack);
    // A label that does not fit is left out, not cut short.
    if (!label.empty() && Canvas::TextWidth(label, 1) <= width - 4 && height >= 7 * scale + 12)
        c.DrawText((width - Canvas::TextWidth(label, 1)) / 2, height / 2 + 2, label, 1, kBlack);
    return c;
}

// There is always at least one part, even for empty text, so DrawLayout can take the front as its
// title. Two bars in a row give an empty part between them.
std::vector<std::string> SplitAtBars(std::string_view text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '|')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The label holds a title and then, after each bar, one plate as "left top width height text", in
// canvas pixels. Plates are drawn in the order given, so a later one covers an earlier one.
Canvas DrawLayout(int32_t width, int32_t height, std::string_view label, const LogPalette& palette)
{
    Canvas c(width, height, kParchment);
    for (int32_t y = height * 2 / 3; y < height; ++y) {
        // Splits the lower third into eight bands, 0 to 7, each a little darker. At height 480 it
        // starts at row 320 and each band is 20 rows, ending at the colour (158, 138, 98).
        const int32_t band = (y - height * 2 / 3) * 8 / std::max(1, height - height * 2 / 3);
        c.FillRect(0, y, width, y + 1, Nearest(palette, 200 - 6 * band, 180 - 6 * band, 140 - 6 * band));
    }
    c.FrameRect(0, 0, width, height, std::max(1, std::min(width, height) / 80), kBlack);
    const std::vector<std::string> parts = SplitAtBars(label);
    const std::string& title = parts.front();
    int32_t scale = 3;
    while (scale > 1 && Canvas::TextWidth(title, scale) > width - 8) --scale;
    // Keeps the title near the top edge on low pictures: 8 pixels down at height 480, but 5 at
    // height 40.
    const int32_t titleTop = std::min<int32_t>(8, height / 8);
    c.DrawText((width - Canvas::TextWidth(title, scale)) / 2, titleTop, title, scale, kDarkParchment);
    const uint8_t plate = Nearest(palette, 236, 222, 180);
    const uint8_t edge = Nearest(palette, 110, 70, 30);
    for (size_t k = 1; k < parts.size(); ++k) {
        std::istringstream fields(parts[k]);
        int32_t left = 0, top = 0, w = 0, h = 0;
        // A part without four numbers, or with an empty size, is skipped and the remaining plates
        // are still drawn.
        if (!(fields >> left >> top >> w >> h) || w <= 0 || h <= 0) continue;
        std::string text;
        // Takes the rest of the part, so the text may contain spaces. With no text the string ends
        // up empty and the plate is drawn bare.
        std::getline(fields, text);
        text.erase(0, text.find_first_not_of(' '));
        c.FillRect(left, top, left + w, top + h, plate);
        c.FrameRect(left, top, left + w, top + h, 2, edge);
        int32_t s = 2;
        while (s > 1 && (Canvas::TextWidth(text, s) > w - 6 || 7 * s > h - 4)) --s;
        // Text still too wide at the smallest scale is dropped, leaving the plate and its frame.
        if (Canvas::TextWidth(text, s) <= w - 2)
            c.DrawText(left + (w - Canvas::TextWidth(text, s)) / 2, top + (h - 7 * s) / 2, text, s, kBlack);
    }
    return c;
}

} // namespace tools
