// Making the game palette from the art once; see PaletteMaker.h.
#include "tools/PaletteMaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace tools {

// Each row is an index, red, green, blue and a meaning; a final true keeps art off the entry. An
// index must lie in 0 to 255 and appear once: MakePaletteText uses it unchecked as an array
// position, and a later row would replace an earlier one.
const std::vector<FixedColour>& FixedColours()
{
    static const std::vector<FixedColour> kFixed = {
        {0, 255, 255, 255, "white; text colour 11111"},
        {1, 236, 230, 214, "off-white; text colours 11117, 11118"},
        {10, 140, 122, 100, "country 7 and every minor nation on the map (colour codes 7, 53)"},
        {11, 196, 160, 120, "country 8 (colour codes 8, 61)"},
        {12, 64, 64, 64, "colour code 82"},
        {13, 150, 170, 120, "country 9"},
        {16, 255, 0, 255, "transparent: the back colour of sprite copies, never a picture's colour"},
        {17, 244, 236, 216, "parchment"},
        {18, 222, 206, 170, "dark parchment"},
        {19, 255, 255, 255, "back colour; text colour 11112"},
        {20, 60, 40, 20, "colour code 86 (a pressed bar under light text)"},
        {21, 214, 122, 112, "country 0 on the overview map (colour code 62)"},
        {22, 176, 36, 44, "great power 0 (colour code 0)"},
        {23, 30, 50, 140, "colour code 68 (the treaties map's war)"},
        {24, 108, 84, 56, "colour code 52"},
        {26, 110, 150, 186, "the sea of the overview and fleet maps (colour code 50)"},
        {27, 96, 64, 34, "colour code 65; text colour 11121"},
        {28, 222, 176, 40, "great power 3; sea-zone boundaries (colour codes 3, 60, 78)"},
        {30, 222, 118, 34, "great power 5 (colour code 5)"},
        {32, 255, 224, 64, "the pointer frame (colour codes 37, 63)"},
        {33, 216, 183, 137, "colour code 66"},
        {34, 46, 128, 60, "great power 2 (colour codes 2, 64)"},
        {39, 0, 0, 153, "colour code 59"},
        {40, 250, 230, 170, "the info bar's text (text colour 11116)"},
        {41, 180, 140, 170, "country 10 (colour codes 10, 67)"},
        {42, 44, 76, 168, "great power 1 (colour code 1); text colour 11119"},
        {43, 118, 56, 146, "great power 4 (colour code 4)"},
        {44, 130, 150, 130, "country 14 (colour codes 14, 56)"},
        {45, 0, 51, 153, "colour code 51"},
        {46, 30, 140, 150, "great power 6 (colour code 6)"},
        {48, 110, 90, 60, "colour code 85 (a chosen bar under light text); text colour 11122"},
        {49, 190, 170, 150, "country 15 (colour codes 15, 74)"},
        {51, 160, 130, 110, "country 16"},
        {59, 60, 44, 30, "the info bar's back colour"},
        {65, 170, 180, 150, "country 17"},
        {72, 200, 160, 160, "country 18"},
        {92, 48, 36, 24, "texts (text colour 11114)"},
        {95, 74, 52, 32, "the frame's tiled background (colour code 69)"},
        {100, 51, 204, 204, "colour code 72"},
        {102, 51, 255, 0, "colour code 75"},
        {137, 102, 204, 255, "colour code 76"},
        {173, 153, 204, 255, "colour code 77"},
        {189, 84, 172, 108, "colour code 55 (the Board of Trade's quantity bars: green, far from the key colour)"},
        {190, 204, 51, 204, "colour code 70"},
        {198, 204, 153, 0, "colour code 58"},
        {200, 140, 30, 30, "text colour 11123"},
        {201, 30, 90, 40, "text colour 11120"},
        {203, 180, 30, 30, "figures not covered (text colour 11113)"},
        {205, 190, 190, 140, "country 20"},
        {206, 170, 150, 190, "country 21"},
        {207, 200, 170, 130, "country 22"},
        {208, 160, 180, 190, "country 19"},
        {210, 24, 40, 80, "normal figures (text colour 11115)"},
        {222, 200, 180, 110, "country 11"},
        {223, 150, 160, 190, "country 12 (colour codes 12, 71)"},
        {227, 70, 70, 110, "text colour 11124"},
        {230, 255, 102, 102, "colour code 80"},
        {231, 255, 102, 153, "colour code 79"},
        {239, 255, 153, 255, "colour code 83"},
        {246, 255, 255, 0, "colour code 81"},
        {249, 255, 255, 153, "colour code 84"},
        {250, 210, 150, 120, "country 13 (colour codes 13, 73)"},
        // The relations colouring's bands, on entries the art leaves alone (it is never set in them, and they
        // held colours no picture of the art used, or one another entry holds within 5 units): the art's
        // pictures never show them, and text on the art keeps the contrast it had.
        {2, 114, 19, 13, "relation band 0, hostile (colour code 200)", true},
        {57, 162, 92, 73, "relation band 1 (colour code 201)", true},
        {60, 204, 160, 140, "relation band 2 (colour code 202)", true},
        {79, 244, 236, 226, "relation band 3, neutral (colour code 203)", true},
        {135, 199, 195, 197, "relation band 4 (colour code 204)", true},
        {146, 158, 160, 181, "relation band 5 (colour code 205)", true},
        {169, 116, 127, 164, "relation band 6 (colour code 206)", true},
        {177, 71, 95, 148, "relation band 7 (colour code 207)", true},
        {240, 0, 66, 131, "relation band 8, friendly (colour code 208)", true},
        {255, 0, 0, 0, "black"},
    };
    return kFixed;
}

bool IsNoArtEntry(int index)
{
    // Built from the table on the first call and reused, so a lookup per pixel costs no search.
    static const std::array<bool, 256> kNoArt = [] {
        std::array<bool, 256> noArt{};
        for (const FixedColour& f : FixedColours())
            if (f.fNoArt && f.fIndex >= 0 && f.fIndex < 256) noArt[size_t(f.fIndex)] = true;
        return noArt;
    }();
    // The range is tested before the cast, which would turn a negative index into a huge one; an
    // index outside the palette gives false.
    return index >= 0 && index < 256 && kNoArt[size_t(index)];
}

namespace {

struct Counted {
    uint32_t fColour; // 0xRRGGBB
    uint64_t fCount;
};

// Channel 0 is red, 1 green, 2 blue: for 0x2C4CA8, channel 1 shifts by 8 and gives 0x4C, 76.
int Channel(uint32_t colour, int c)
{
    return int((colour >> (16 - 8 * c)) & 0xFF);
}

} // namespace

// Reduces the pictures to representative colours, ordered dark to light. The result is shorter
// than count when the pictures hold fewer distinct colours, so a caller has to fill the rest
// itself.
std::vector<Rgba> MedianCut(const std::vector<RgbaImage>& pictures, size_t count)
{
    // Pixels with alpha below 128 and pure magenta, the transparent colour of entry 16, are not
    // counted, so they take up no entry. The map hands its colours out in ascending order, which
    // makes the result independent of the order of the pictures.
    std::map<uint32_t, uint64_t> histogram;
    for (const RgbaImage& p : pictures)
        for (const Rgba& px : p.fPixels)
            if (px.a >= 128 && !(px.r == 255 && px.g == 0 && px.b == 255))
                ++histogram[uint32_t(px.r) << 16 | uint32_t(px.g) << 8 | px.b];
    std::vector<Counted> colours;
    for (const auto& [c, n] : histogram) colours.push_back({c, n});
    if (colours.empty()) return {};
    // Boxes are ranges of the colour list; the box with the widest spread times its weight is split at the
    // weighted median of its widest channel, until there are enough boxes or none can be split.
    struct Box {
        // Half-open: fEnd is one past the last colour. The boxes together cover the whole list
        // without overlap, so sorting inside one box leaves the others' contents alone.
        size_t fBegin, fEnd;
    };
    std::vector<Box> boxes = {{0, colours.size()}};
    auto spread = [&](const Box& b, int& channel) {
        // Starting at -1 lets even a spread of 0 set the channel. On a tie the earlier channel
        // stays, red before green before blue.
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = b.fBegin; i < b.fEnd; ++i) {
                lo = std::min(lo, Channel(colours[i].fColour, c));
                hi = std::max(hi, Channel(colours[i].fColour, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };
    while (boxes.size() < count) {
        // One past the last box stands for "none found" and is tested after the search.
        size_t pick = boxes.size();
        double pickScore = 0;
        int pickChannel = 0;
        for (size_t k = 0; k < boxes.size(); ++k) {
            // A box of a single colour cannot be divided.
            if (boxes[k].fEnd - boxes[k].fBegin < 2) continue;
            int channel = 0;
            const int s = spread(boxes[k], channel);
            uint64_t weight = 0;
            for (size_t i = boxes[k].fBegin; i < boxes[k].fEnd; ++i) weight += colours[i].fCount;
            // Square root of the weight: frequent colours get more entries, rare ones are not starved.
            const double score = double(s) * std::sqrt(double(weight));
            if (score > pickScore) {
                pickScore = score;
                pick = k;
                pickChannel = channel;
            }
        }
        // Two distinct colours differ in some channel and each has a count of at least 1, so a box
        // that can be split scores above 0. Getting here means every box is down to one colour.
        if (pick == boxes.size()) break;
        // A copy, because the box's place in the list is overwritten below while its old end is
        // still needed for the second half.
        Box b = boxes[pick];
        // Only this box's range is sorted. Equal channel values fall back to the whole colour, so
        // the order, and with it the palette, does not depend on how std::sort treats ties.
        std::sort(colours.begin() + long(b.fBegin), colours.begin() + long(b.fEnd),
                  [&](const Counted& x, const Counted& y) {
                      const int cx = Channel(x.fColour, pickChannel), cy = Channel(y.fColour, pickChannel);
                      return cx != cy ? cx < cy : x.fColour < y.fColour;
                  });
        uint64_t total = 0, run = 0;
        for (size_t i = b.fBegin; i < b.fEnd; ++i) total += colours[i].fCount;
        // Both halves keep at least one colour: mid starts one past the beginning and the loop
        // stops before the last colour. Counts 5, 1, 2 (total 8) split after the first, as 5 * 2
        // >= 8; counts 1, 1, 6 never reach half in the loop and split before the last.
        size_t mid = b.fBegin + 1;
        for (size_t i = b.fBegin; i < b.fEnd - 1; ++i) {
            run += colours[i].fCount;
            mid = i + 1;
            if (run * 2 >= total) break;
        }
        boxes[pick] = {b.fBegin, mid};
        boxes.push_back({mid, b.fEnd});
    }
    std::vector<Rgba> out;
    for (const Box& b : boxes) {
        // The sums are 64-bit because they add up channel values over all the pixels of a box.
        uint64_t n = 0, r = 0, g = 0, bl = 0;
        for (size_t i = b.fBegin; i < b.fEnd; ++i) {
            n += colours[i].fCount;
            r += colours[i].fCount * uint64_t(Channel(colours[i].fColour, 0));
            g += colours[i].fCount * uint64_t(Channel(colours[i].fColour, 1));
            bl += colours[i].fCount * uint64_t(Channel(colours[i].fColour, 2));
        }
        // The mean weighted by pixel count, rounded to nearest by adding n / 2: three pixels of 10
        // and one of 20 give (50 + 2) / 4 = 13. No box is empty, so n is never 0.
        out.push_back({uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((bl + n / 2) / n), 255});
    }
    // Sorts by brightness in integers, with weights that add up to 100; colours of equal
    // brightness are ordered by red, green, blue to keep the output repeatable.
    std::sort(out.begin(), out.end(), [](const Rgba& a, const Rgba& b) {
        const int la = a.r * 30 + a.g * 59 + a.b * 11, lb = b.r * 30 + b.g * 59 + b.b * 11;
        if (la != lb) return la < lb;
        return std::array{a.r, a.g, a.b} < std::array{b.r, b.g, b.b};
    });
    return out;
}

// Lays the fixed colours at their own indices, then deals the art's colours into the gaps in
// ascending order, so the art entries run from dark to light across the palette.
std::string MakePaletteText(const std::vector<RgbaImage>& pictures)
{
    // A null pointer marks an entry free for the art. The pointers stay valid because the table
    // they point into is static.
    std::array<const FixedColour*, 256> fixed{};
    for (const FixedColour& f : FixedColours()) fixed[size_t(f.fIndex)] = &f;
    size_t free = 0;
    for (const FixedColour* f : fixed)
        if (!f) ++free;
    std::vector<Rgba> art = MedianCut(pictures, free);
    // Too few art colours (no art at all): the rest is a grey ramp.
    for (size_t i = art.size(); i < free; ++i) {
        // The ramp is placed by i, not from 0, so it begins part of the way up when some art
        // colours exist. With five free entries and no art it gives 0, 63, 127, 191, 255. The max
        // avoids dividing by zero when a single entry is free.
        const uint8_t g = uint8_t(i * 255 / std::max<size_t>(free - 1, 1));
        art.push_back({g, g, g, 255});
    }
    std::ostringstream out;
    out << "# The game palette: 256 entries, one a line: index, red, green, blue (0-255), then a comment.\n"
           "# Made once by tools/make-palette from the free art the data set converts (data/README.md): the\n"
           "# entries the code gives a meaning keep the colours chosen for them, the others hold the art's\n"
           "# colours. The data set is built from this file; changing it changes every picture.\n";
    // Moves on only at free entries. The art list was filled up to the number of these, so the
    // index cannot run past its end.
    size_t next = 0;
    for (int i = 0; i < 256; ++i) {
        if (const FixedColour* f = fixed[size_t(i)]) {
            out << i << ' ' << int(f->fRed) << ' ' << int(f->fGreen) << ' ' << int(f->fBlue) << ' '
                << f->fMeaning << '\n';
        } else {
            const Rgba& c = art[next++];
            // The casts print numbers: a stream writes an 8-bit value as a character.
            out << i << ' ' << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << " art\n";
        }
    }
    return out.str();
}

} // namespace tools
