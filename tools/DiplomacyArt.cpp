// The diplomacy screen's pictures that are more than a screen plan: the panel tabs, the map keys under the
// captions the key view writes, and the grants panel's legend.
//
//     diptabs left|right CHOSEN [phase]   the tabs left of the panel (CHOSEN info, council or none) or
//                                         right of it (treaties, grants, trade, offers or none); in the
//                                         diplomacy phase the grants and trade tabs are out of use
//     mapkey N                            the key picture 5011 + N of the map's colouring: 0 the great
//                                         powers, 1 plain (no button picks its colouring), 2 treaties,
//                                         3 relations, 4 trade
//     grantsplate                         the grants panel's legend of the map's grant signs
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "framework/UViewMgr.h"
#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kPanel{34, 26, 20, 255}; // the panels' dark well
constexpr Rgba kGilt{236, 200, 120, 255};
constexpr Rgba kGiltDark{150, 110, 50, 255};
constexpr Rgba kSeal{160, 36, 28, 255};
constexpr Rgba kLabelPaper{236, 226, 200, 255}; // the labels the key's names are written on
// The diplomacy icons' strip holds a mission of level n (the pennants the map sets on a capital) at x
// kMissionIcon + 16 n.
constexpr int32_t kMissionIcon = 352;

// The tabs' click zones in the picture's own coordinates (the template's zones less the picture's place).
struct TabPlace {
    const char* fName;
    int32_t fTop, fBottom;
};
constexpr std::array<TabPlace, 2> kLeftTabs = {{{"info", 17, 59}, {"council", 61, 103}}};
constexpr std::array<TabPlace, 3> kRightTabs = {{{"treaties", 4, 41}, {"grants", 41, 78}, {"trade", 78, 115}}};

void Disc(RgbaImage& img, double cx, double cy, double r, Rgba fill)
{
    FillCircle(img, cx, cy, r + 1, kInk);
    FillCircle(img, cx, cy, r, fill);
}

// A tab's sign, drawn about (cx, cy) within the radius r: a nation's facts (a lettered medallion), the
// council (a hall of columns), treaties (a sealed scroll), grants (a stack of coins), trade (a balance),
// offers (a sealed letter).
// (The medallion's letter is the caller's: it is set in the data set's face.)
void DrawTabSign(RgbaImage& img, const std::string& sign, double cx, double cy, double r, Rgba ink)
{
    if (sign == "info") {
        Disc(img, cx, cy, r, kGilt);
    } else if (sign == "council") {
        FillPolygon(img, {{cx - r, cy - r * 0.45}, {cx, cy - r}, {cx + r, cy - r * 0.45}}, ink);
        FillRectangle(img, int32_t(cx - r), int32_t(cy + r * 0.75), int32_t(cx + r + 1), int32_t(cy + r + 1), ink);
        for (int k = 0; k < 4; ++k) {
            const double x = cx - r * 0.75 + k * r * 0.5;
            FillRectangle(img, int32_t(x - 1), int32_t(cy - r * 0.4), int32_t(x + 2), int32_t(cy + r * 0.75), ink);
        }
    } else if (sign == "treaties" || sign == "offers") {
        const bool letter = sign == "offers";
        const int32_t l = int32_t(cx - r), t = int32_t(cy - r * 0.7), rr = int32_t(cx + r), b = int32_t(cy + r * 0.7);
        FillRectangle(img, l, t, rr, b, {236, 226, 200, 255});
        FrameRectangle(img, l, t, rr, b, kInk);
        if (letter) {
            StrokeLine(img, l, t, cx, cy + 1, 1.2, kInk);
            StrokeLine(img, rr - 1, t, cx, cy + 1, 1.2, kInk);
        } else {
            for (int32_t y = t + 3; y < b - 2; y += 3) StrokeLine(img, l + 2, y, rr - 4, y, 0.8, Mix(kInk, kGilt, 90));
        }
        Disc(img, letter ? cx : rr - 3, letter ? cy + 1 : b - 2, std::max(2.0, r * 0.3), kSeal);
    } else if (sign == "grants") {
        for (int k = 0; k < 3; ++k) {
            const double y = cy + r * 0.6 - k * r * 0.45;
            FillRectangle(img, int32_t(cx - r * 0.8), int32_t(y - r * 0.2), int32_t(cx + r * 0.8), int32_t(y + r * 0.2),
                          kGiltDark);
            FrameRectangle(img, int32_t(cx - r * 0.8), int32_t(y - r * 0.2), int32_t(cx + r * 0.8),
                           int32_t(y + r * 0.2), kInk);
        }
        Disc(img, cx + r * 0.2, cy - r * 0.55, r * 0.45, kGilt);
    } else if (sign == "trade") {
        StrokeLine(img, cx, cy - r, cx, cy + r * 0.8, 1.5, ink);
        StrokeLine(img, cx - r * 0.6, cy + r * 0.8, cx + r * 0.6, cy + r * 0.8, 1.5, ink);
        StrokeLine(img, cx - r, cy - r * 0.6, cx + r, cy - r * 0.6, 1.5, ink);
        for (const double side : {-1.0, 1.0}) {
            const double px = cx + side * r * 0.8;
            StrokeLine(img, cx + side * r, cy - r * 0.6, px - r * 0.3, cy + r * 0.1, 0.8, ink);
            StrokeLine(img, cx + side * r * 0.6, cy - r * 0.6, px + r * 0.3, cy + r * 0.1, 0.8, ink);
            FillPolygon(img, {{px - r * 0.35, cy + r * 0.1}, {px + r * 0.35, cy + r * 0.1}, {px, cy + r * 0.35}}, ink);
        }
    }
}

} // namespace

// The panel's tabs: wooden tabs on the screen's wood (taken at the picture's place, 17 355 for the left
// ones and 578 355 for the right), the chosen one in the panel's dark joined to the panel, the others raised;
// tabs out of use are shaded and their signs greyed.
RgbaImage ArtBook::DiplomacyTabs(bool right, const std::string& chosen, bool phase, int32_t width, int32_t height)
{
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    if (wood.Empty()) return RgbaImage();
    const int32_t left = right ? 578 : 17, top = 355;
    RgbaImage img(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) img.At(x, y) = wood.Wrapped(x + left, y + top);
    std::vector<TabPlace> tabs;
    if (right)
        tabs.assign(kRightTabs.begin(), kRightTabs.end());
    else
        tabs.assign(kLeftTabs.begin(), kLeftTabs.end());
    for (const TabPlace& tab : tabs) {
        const bool isChosen = tab.fName == chosen || (right && chosen == "offers" && std::string(tab.fName) == "treaties");
        const bool unused = phase && right && std::string(tab.fName) != "treaties";
        // The tab reaches from the panel's side to 2 pixels short of the far edge; the chosen one reaches on.
        const int32_t inner = right ? 0 : width, outer = right ? width - (isChosen ? 1 : 3) : (isChosen ? 1 : 3);
        const int32_t l = std::min(inner, outer), r = std::max(inner, outer);
        const int32_t t = tab.fTop + 1, b = tab.fBottom - 1;
        auto inside = [&](int32_t x, int32_t y) {
            if (x < l || x >= r || y < t || y >= b) return false;
            const int32_t fromOuter = right ? r - 1 - x : x - l;
            const int32_t dy = y < t + 6 ? t + 6 - y : y > b - 7 ? y - (b - 7) : 0;
            return fromOuter >= 6 || (6 - fromOuter) * (6 - fromOuter) + dy * dy <= 36;
        };
        for (int32_t y = t; y < b; ++y)
            for (int32_t x = l; x < r; ++x) {
                if (!inside(x, y)) continue;
                const bool edge = !inside(x, y - 1) || !inside(x, y + 1) || (right ? !inside(x + 1, y) : !inside(x - 1, y));
                Rgba p = isChosen ? kPanel : Lighter(wood.Wrapped(x + left, y + top), 36);
                if (!isChosen && !edge && (y == t + 1 || (right ? x == r - 2 : x == l + 1))) p = Lighter(p, 70);
                if (unused) p = Mix(p, kInk, 110);
                img.At(x, y) = edge ? kInk : p;
            }
        // A tab not chosen is parted from the panel by a dark seam.
        if (!isChosen) FillRectangle(img, right ? 0 : width - 1, t, right ? 1 : width, b, kInk);
        const double cx = (l + r) / 2.0 + (right ? -1 : 1), cy = (t + b) / 2.0;
        const double radius = std::min(r - l, b - t) / 2.0 - 5;
        const Rgba ink = unused ? Mix(kGiltDark, kInk, 120) : isChosen ? kGilt : Rgba{60, 34, 14, 255};
        const bool offers = phase || chosen == "offers";
        const std::string sign = right && offers && std::string(tab.fName) == "treaties" ? "offers" : tab.fName;
        RgbaImage sketch(width, height, kClear);
        DrawTabSign(sketch, sign, cx, cy, radius, ink);
        if (sign == "info")
            ScreenText(sketch, 1, int32_t(cx - radius), int32_t(cy - radius), int32_t(2 * radius),
                       int32_t(2 * radius), "i", kInk, int32_t(radius * 1.6), false, false);
        Over(img, unused ? Greyed(sketch) : sketch, 0, 0);
    }
    return fError.empty() ? img : RgbaImage();
}

// The map key: the panel's dark with a gilt frame and, under the captions the key view writes (at the
// places it gives in screen coordinates, less the key's place 325 357), the colours and icons the map
// uses: the great powers' fills, the relation bands from hostile to friendly, the treaties' colours and
// signs, the trade terms' signs and the well the nation's goods are drawn in.
RgbaImage ArtBook::MapKey(int key, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kPanel);
    FrameRectangle(img, 0, 0, width, height, kInk);
    FrameRectangle(img, 2, 2, width - 2, height - 2, kGiltDark);
    const RgbaImage icons = DiplomacyIcons(416, 16);
    auto code = [&](int32_t c) { return fPalette.Colour(uint8_t(TViewMgr::GetPaletteIndex(c))); };
    auto swatch = [&](int32_t l, int32_t t, int32_t w, int32_t h, Rgba colour) {
        FillRectangle(img, l, t, l + w, t + h, colour);
        FrameRectangle(img, l - 1, t - 1, l + w + 1, t + h + 1, kGilt);
    };
    auto icon = [&](int32_t offset, int32_t l, int32_t t) {
        if (!icons.Empty()) Over(img, Crop(icons, offset, 0, 16, 16), l, t);
    };
    switch (key) {
    case 0: {
        // The names stand at (44 or 153, 19 + 25 n) in boxes 25 high, each on a paper label (the key view
        // writes them in dark ink); "Minor nations" from (153, 108).
        constexpr std::array<std::pair<int32_t, int32_t>, 7> kNames = {
            {{44, 19}, {44, 44}, {44, 68}, {44, 93}, {153, 19}, {153, 44}, {153, 68}}};
        for (const auto& [x, y] : kNames) {
            FillRectangle(img, x - 2, y, x + 70, y + 17, kLabelPaper);
            FrameRectangle(img, x - 2, y, x + 70, y + 17, kGiltDark);
        }
        for (int32_t p = 0; p < 7; ++p) {
            std::string why;
            const std::optional<RgbaImage> fill = Make("fill " + std::to_string(p), 600, 352, &why);
            const auto [x, y] = kNames[size_t(p)];
            if (fill) Over(img, Crop(*fill, 200, 100, 18, 12), x - 22, y + 3);
            FrameRectangle(img, x - 23, y + 2, x - 3, y + 16, kGilt);
        }
        std::string why;
        if (const std::optional<RgbaImage> minor = Make("fill minor", 600, 352, &why))
            Over(img, Crop(*minor, 200, 100, 18, 12), 131, 97);
        FrameRectangle(img, 130, 96, 150, 110, kGilt);
        break;
    }
    case 2: {
        // The captions' baselines: Peace, War, Consulate at x 36; Pact, Alliance, Empire, Embassy at x 160.
        // Each state as the map shows it (a treaty's colour; a mission's pennants, one or two, which the map
        // sets on the nation's capital) and, next to the caption, the sign the map puts by a nation's flag
        // while that order is given (a treaty's sign; the house with one or two flags of a mission ordered).
        struct Entry {
            int32_t fX, fY, fCode, fState, fIcon;
        };
        constexpr std::array<Entry, 7> kEntries = {{{36, 43, 67, -1, 0},
                                                    {36, 62, 68, -1, 16},
                                                    {36, 102, -1, kMissionIcon + 16, 336},
                                                    {160, 34, 66, -1, 32},
                                                    {160, 51, 65, -1, 48},
                                                    {160, 68, 64, -1, 64},
                                                    {160, 102, -1, kMissionIcon + 32, 352}}};
        for (const Entry& e : kEntries) {
            if (e.fCode >= 0) swatch(e.fX - 33, e.fY - 10, 12, 10, code(e.fCode));
            if (e.fState >= 0 && !icons.Empty()) {
                // The pennants stand on a light tile, as on the map's land, with the swatches' gilt rim; the
                // tile holds the pennants' columns and a pixel more each side, and ends two pixels left of
                // the order's sign.
                const RgbaImage pennants = Crop(icons, e.fState, 0, 16, 16);
                int32_t first = 16, last = -1;
                for (int32_t x = 0; x < 16; ++x)
                    for (int32_t y = 0; y < 16; ++y)
                        if (pennants.At(x, y).a != 0) first = std::min(first, x), last = std::max(last, x);
                const int32_t right = e.fX - 20, left = right - (last - first) - 2;
                FillRectangle(img, left, e.fY - 14, right + 1, e.fY + 3, kLabelPaper);
                FrameRectangle(img, left - 1, e.fY - 15, right + 2, e.fY + 4, kGilt);
                Over(img, pennants, left + 1 - first, e.fY - 13);
            }
            icon(e.fIcon, e.fX - 18, e.fY - 13);
        }
        break;
    }
    case 3:
        // Nine relation bands under "Hostile" (38, 68) to "Friendly" (173, 68); the grant sign by "Grants".
        for (int32_t band = 0; band < 9; ++band) swatch(38 + 20 * band, 38, 20, 14, code(200 + band));
        for (int32_t band = 1; band < 9; ++band) FillRectangle(img, 38 + 20 * band, 38, 39 + 20 * band, 52, kInk);
        icon(208, 18, 89);
        break;
    case 4:
        // The nation's goods are drawn at (111 + 32 k, 36); the signs by Subsidy, Embargo and Empire embargo
        // (the right column's captions start at x 166).
        ScreenElement(img, "well 111 36 128 24");
        icon(80, 14, 63);
        icon(176, 148, 63);
        icon(192, 14, 91);
        break;
    default:
        break;
    }
    return fError.empty() ? img : RgbaImage();
}

// The grants panel's legend strip: the signs the map puts on a nation granted money, the four grants once
// (1000, 3000, 5000, 10000) from the left, above the panel's caption "Once", then the four every turn,
// toward its caption "Every turn".
RgbaImage ArtBook::GrantsPlate(int32_t width, int32_t height)
{
    RgbaImage img(width, height, kPanel);
    const RgbaImage icons = DiplomacyIcons(416, 16);
    if (icons.Empty()) return RgbaImage();
    for (int32_t k = 0; k < 8; ++k)
        Over(img, Crop(icons, 208 + 16 * k, 0, 16, std::min(16, height)), 3 + 16 * k + (k >= 4 ? 2 : 0), 0);
    return fError.empty() ? img : RgbaImage();
}

} // namespace tools
