// The icons and sheets of the map, military and trade screens that the map view manager keeps: goods
// icons of every size, the resource icons of the map, flags, plates, the detail worlds (bars, the
// armies' marks, diplomacy icons, battle markers, report scales, arrows, small icons, move arrows), the
// country pictures of the fleet map and the diplomacy map's fills.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

// A cell of one of the tile set's sheets: cells of w x h with a one-pixel border around each.
struct AmplioCell {
    const char* fFile;
    int fRow, fColumn;
};
constexpr int kTerrainCellW = 96, kTerrainCellH = 48;
constexpr AmplioCell kWheat{"terrain1.png", 1, 4}, kFruit{"terrain1.png", 8, 4}, kGems{"terrain1.png", 8, 2},
    kGoldNuggets{"terrain1.png", 4, 2}, kIronIngot{"terrain1.png", 4, 4}, kCoal{"terrain1.png", 3, 2},
    kOilPool{"terrain1.png", 0, 4}, kFish{"terrain1.png", 9, 2}, kHorses{"terrain1.png", 11, 2},
    kCattle{"terrain1.png", 1, 2}, kMine{"terrain1.png", 3, 6}, kDerrick{"terrain1.png", 0, 6},
    kFarmland{"terrain1.png", 2, 6};

// The unit sheet's ships (64 x 48 cells) by era: sail, ironclads, steel.
constexpr int kEraShipCell[3][2] = {{0, 13}, {0, 14}, {0, 2}};

// A round medallion: a disc with an ink rim, the field in the colour given.
void Medallion(RgbaImage& img, double cx, double cy, double r, Rgba field)
{
    FillCircle(img, cx, cy, r, kInk);
    FillCircle(img, cx, cy, r - std::max(1.0, r / 10), field);
}

// The symbols of the sea orders and markers, drawn in a box of size s at (x, y).
enum class Sign { kBuoy, kBlockade, kAnchor, kSail, kPatrol, kInvade, kSwords, kShip };

void DrawSign(RgbaImage& img, Sign sign, double x, double y, double s, Rgba ink)
{
    const double cx = x + s / 2, cy = y + s / 2, w = std::max(1.0, s / 10);
    switch (sign) {
    case Sign::kBuoy:
        FillPolygon(img, {{cx - s * 0.22, cy + s * 0.3}, {cx, cy - s * 0.35}, {cx + s * 0.22, cy + s * 0.3}},
                    {200, 40, 40, 255});
        FillRectangle(img, int(cx - s * 0.15), int(cy - s * 0.02), int(cx + s * 0.15 + 1), int(cy + s * 0.1),
                      {244, 240, 230, 255});
        StrokeLine(img, cx - s * 0.35, cy + s * 0.33, cx + s * 0.35, cy + s * 0.33, w, ink);
        break;
    case Sign::kBlockade: // a chain of three links across
        for (int k = -1; k <= 1; ++k) {
            const double lx = cx + k * s * 0.26;
            for (double a = 0; a < 2 * std::numbers::pi; a += 0.2)
                FillCircle(img, lx + std::cos(a) * s * 0.16, cy + std::sin(a) * s * (k == 0 ? 0.06 : 0.11),
                           w * 0.7, ink);
        }
        break;
    case Sign::kAnchor:
        StrokeLine(img, cx, cy - s * 0.32, cx, cy + s * 0.32, w * 1.3, ink);
        StrokeLine(img, cx - s * 0.18, cy - s * 0.18, cx + s * 0.18, cy - s * 0.18, w * 1.2, ink);
        FillCircle(img, cx, cy - s * 0.36, s * 0.07, ink);
        for (double a = 0.15; a <= std::numbers::pi - 0.15; a += 0.08)
            FillCircle(img, cx + std::cos(a) * s * 0.3, cy + s * 0.05 + std::sin(a) * s * 0.27, w * 0.6, ink);
        break;
    case Sign::kSail: // an arrow to the right
        StrokeLine(img, cx - s * 0.34, cy, cx + s * 0.1, cy, w * 1.6, ink);
        FillPolygon(
            img, {{cx + s * 0.36, cy}, {cx + s * 0.04, cy - s * 0.22}, {cx + s * 0.04, cy + s * 0.22}}, ink);
        break;
    case Sign::kPatrol: // two arrows chasing each other round a ring
        for (int h : {0, 1}) {
            const double a0 = h * std::numbers::pi;
            for (double a = a0 + 0.35; a < a0 + std::numbers::pi - 0.45; a += 0.04)
                FillCircle(img, cx + std::cos(a) * s * 0.28, cy + std::sin(a) * s * 0.28, w * 0.75, ink);
            const double a = a0 + std::numbers::pi - 0.45;
            const double px = cx + std::cos(a) * s * 0.28, py = cy + std::sin(a) * s * 0.28;
            const double tx = -std::sin(a), ty = std::cos(a); // the way the arrow runs
            const double nx = std::cos(a), ny = std::sin(a);
            FillPolygon(img,
                        {{px + tx * s * 0.22, py + ty * s * 0.22},
                         {px + nx * s * 0.14, py + ny * s * 0.14},
                         {px - nx * s * 0.14, py - ny * s * 0.14}},
                        ink);
        }
        break;
    case Sign::kInvade: // an arrow onto a shore
        StrokeLine(img, cx - s * 0.34, cy + s * 0.3, cx + s * 0.34, cy + s * 0.3, w * 1.4, ink);
        StrokeLine(img, cx - s * 0.3, cy - s * 0.25, cx + s * 0.02, cy + s * 0.07, w * 1.6, ink);
        FillPolygon(
            img,
            {{cx + s * 0.22, cy + s * 0.24}, {cx - s * 0.1, cy + s * 0.15}, {cx + s * 0.14, cy - s * 0.08}},
            ink);
        break;
    case Sign::kSwords:
        for (int k : {-1, 1}) {
            StrokeLine(img, cx - k * s * 0.32, cy - s * 0.32, cx + k * s * 0.26, cy + s * 0.26, w * 1.3, ink);
            StrokeLine(img, cx + k * s * 0.1, cy + s * 0.3, cx + k * s * 0.3, cy + s * 0.1, w * 1.2, ink);
        }
        break;
    case Sign::kShip:
        FillPolygon(img,
                    {{cx - s * 0.4, cy + s * 0.12},
                     {cx + s * 0.4, cy + s * 0.12},
                     {cx + s * 0.28, cy + s * 0.3},
                     {cx - s * 0.28, cy + s * 0.3}},
                    ink);
        StrokeLine(img, cx, cy - s * 0.36, cx, cy + s * 0.12, w, ink);
        FillPolygon(img, {{cx + w, cy - s * 0.32}, {cx + w, cy + s * 0.06}, {cx + s * 0.3, cy + s * 0.06}},
                    ink);
        FillPolygon(img, {{cx - w, cy - s * 0.24}, {cx - w, cy + s * 0.06}, {cx - s * 0.26, cy + s * 0.06}},
                    ink);
        break;
    }
}

// An arrow in a w x h box pointing toward one of the six directions (0 north-east ... 5 north-west), in
// a colour with an ink outline. The slanting ones are drawn at 45 degrees, which reads better at this
// size than the hexes' 60.
RgbaImage DirectionArrow(int direction, int32_t w, int32_t h, Rgba colour)
{
    RgbaImage img(w, h);
    const double m = std::min(w, h), cy = h / 2.0;
    if (direction == 1 || direction == 4) {
        StrokeLine(img, m * 0.12, cy, m * 0.55, cy, m * 0.16, colour);
        FillPolygon(img, {{m * 0.9, cy}, {m * 0.5, cy - m * 0.34}, {m * 0.5, cy + m * 0.34}}, colour);
    } else {
        StrokeLine(img, m * 0.2, m * 0.8, m * 0.62, m * 0.38, m * 0.16, colour);
        FillPolygon(img, {{m * 0.88, m * 0.12}, {m * 0.88, m * 0.62}, {m * 0.38, m * 0.12}}, colour);
    }
    const bool flipX = direction == 3 || direction == 4 || direction == 5,
               flipY = direction == 2 || direction == 3;
    if (flipX) img = MirrorX(img);
    if (flipY) {
        const RgbaImage up = img;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.At(x, y) = up.At(x, h - 1 - y);
    }
    return Outlined(img, kInk);
}

// A small flag on a staff in a w x h box.
void DrawPennant(RgbaImage& img, int country, int32_t x, int32_t y, int32_t w, int32_t h)
{
    StrokeLine(img, x + 1.5, y + 0.5, x + 1.5, y + h - 0.5, 1.2, kInk);
    const int fw = w - 3, fh = std::max(4, h * 5 / 8);
    DrawArms(img, country, x + 2, y + 1, fw, fh, true);
    FrameRectangle(img, x + 2, y + 1, x + 2 + fw, y + 1 + fh, kInk);
}

} // namespace

// --- Goods and resources ------------------------------------------------------------------------------

RgbaImage ArtBook::AmplioSprite(const std::string& file, int row, int column, int32_t cellW, int32_t cellH,
                                int32_t width, int32_t height, bool bottom)
{
    const RgbaImage& sheet = Art(kFreeciv, std::string(kAmplio) + file);
    if (sheet.Empty()) return RgbaImage();
    const RgbaImage cell = Crop(sheet, 1 + (cellW + 1) * column, 1 + (cellH + 1) * row, cellW, cellH);
    return Fit(TrimTransparent(ReplaceTeamColour(cell, {40, 60, 150, 255})), width, height, bottom);
}

RgbaImage ArtBook::CommoditySprite(int i, int32_t width, int32_t height)
{
    // Each commodity: a goods picture of freecol's, or a special of the tile set's, and its colouring.
    struct Goods {
        const char* fArt; // a freecol goods picture, or null for the tile set's special
        AmplioCell fSpecial;
        Rgba fTint;
        int fTintPercent; // 0 keeps the art's colours
    };
    static const Goods kGoods[23] = {
        {"cotton", {}, {}, 0},
        {"cotton", {}, {232, 224, 196, 255}, 60},
        {"lumber", {}, {}, 0},
        {"ore", {}, {40, 40, 44, 255}, 90},
        {"ore", {}, {120, 126, 140, 255}, 70},
        {"horses", {}, {}, 0},
        {"rum", {}, {30, 30, 30, 255}, 80},
        {"food", {}, {}, 0},
        {"cloth", {}, {}, 0},
        {"lumber", {}, {200, 160, 100, 255}, 60},
        {"", {}, {}, 0},
        {"silver", {}, {150, 160, 175, 255}, 60},
        {"rum", {}, {120, 80, 40, 255}, 60},
        {"coats", {}, {}, 0},
        {"tradeGoods", {}, {}, 0},
        {"tools", {}, {}, 0},
        {"muskets", {}, {}, 0},
        {"grain", {}, {}, 0},
        {nullptr, kFruit, {}, 0},
        {"fish", {}, {}, 0},
        {nullptr, kCattle, {}, 0},
        {nullptr, kGems, {}, 0},
        {nullptr, kGoldNuggets, {}, 0},
    };
    const Goods& g = kGoods[std::clamp(i, 0, 22)];
    RgbaImage goods;
    if (!g.fArt) {
        goods = AmplioSprite(g.fSpecial.fFile, g.fSpecial.fRow, g.fSpecial.fColumn, kTerrainCellW,
                             kTerrainCellH, width, height, false);
    } else if (i == 7) { // canned food: a tin with its label, drawn at the commodity icons' size
        // (freecol's food is a sheaf of grain, which grain itself shows).
        RgbaImage tin(32, 24);
        const Rgba metal{176, 180, 188, 255}, label{178, 40, 36, 255};
        FillRectangle(tin, 9, 4, 23, 21, kInk);
        FillRectangle(tin, 10, 5, 22, 20, metal);
        FillRectangle(tin, 10, 5, 12, 20, Lighter(metal, 140));
        FillRectangle(tin, 10, 9, 22, 17, label);
        FillRectangle(tin, 10, 9, 22, 10, Shade(label, 70));
        FillCircle(tin, 16, 13, 2.2, {236, 200, 70, 255});
        FillRectangle(tin, 9, 3, 23, 5, Shade(metal, 80));
        FillRectangle(tin, 9, 20, 23, 22, Shade(metal, 70));
        return width == 32 && height == 24 ? tin : Fit(TrimTransparent(tin), width, height);
    } else if (g.fArt[0] == '\0') { // paper: a stack of sheets, drawn at the commodity icons' size
        RgbaImage paper(32, 24);
        for (int k = 0; k < 3; ++k) {
            FillRectangle(paper, 6 + k * 3, 4 + k * 3, 24 + k * 3, 20 + k * 1, kInk);
            FillRectangle(paper, 7 + k * 3, 5 + k * 3, 23 + k * 3, 19 + k * 1, {246, 240, 222, 255});
        }
        for (int y = 13; y < 19; y += 2) StrokeLine(paper, 15, y, 25, y, 0.8, {120, 110, 100, 255});
        return width == 32 && height == 24 ? paper : Fit(TrimTransparent(paper), width, height);
    } else {
        goods =
            Sprite(kFreecol, std::string(kFreecolImages) + "goods/" + g.fArt + ".png", width, height, false);
    }
    if (goods.Empty()) return RgbaImage();
    if (g.fTintPercent) goods = Recolour(goods, [&](Rgba p) { return Tint(p, g.fTint, g.fTintPercent); });
    return goods;
}

RgbaImage ArtBook::WorkerSprite(int grade, int32_t width, int32_t height)
{
    static constexpr const char* kWorkers[3] = {"indenturedServant", "freeColonist", "masterBlacksmith"};
    return Sprite(kFreecol,
                  std::string(kFreecolImages) + "units/civilian/" + kWorkers[std::clamp(grade, 1, 3) - 1] + ".png",
                  width, height);
}

RgbaImage ArtBook::Commodity(int i)
{
    RgbaImage goods = CommoditySprite(i, 30, 23);
    if (goods.Empty()) return RgbaImage();
    if (goods.fWidth == 32) return goods; // drawn at the icon's size
    RgbaImage img(32, 24);
    Over(img, goods, 1, 0);
    return img;
}

RgbaImage ArtBook::SmallIcons(int32_t width, int32_t height)
{
    // Cell c (20 pixels wide) is commodity c.
    RgbaImage img(width, height);
    for (int c = 0; c < 23 && c * 20 < width; ++c) {
        const RgbaImage g = CommoditySprite(c, 20, std::min(height, 22));
        if (g.Empty()) return RgbaImage();
        Over(img, Fit(g, 20, height), c * 20, 0);
    }
    return img;
}

RgbaImage ArtBook::Sheep(int32_t size)
{
    // A sheep seen from the side: a woolly body, a dark head and legs.
    RgbaImage img(size, size);
    const double s = size / 16.0;
    for (double lx : {4.5, 6.5, 10.0, 12.0}) StrokeLine(img, lx * s, 10 * s, lx * s, 14.5 * s, 1.1 * s, kInk);
    for (int k = 0; k < 7; ++k)
        FillCircle(img, (4.5 + k * 1.3) * s, (k % 2 ? 7.2 : 8.4) * s, 2.6 * s, {120, 112, 100, 255});
    for (int k = 0; k < 7; ++k)
        FillCircle(img, (4.5 + k * 1.3) * s, (k % 2 ? 7.0 : 8.1) * s, 2.2 * s, {242, 238, 226, 255});
    FillCircle(img, 13.4 * s, 6.2 * s, 1.9 * s, {50, 44, 40, 255});
    FillCircle(img, 14.6 * s, 7.0 * s, 1.3 * s, {50, 44, 40, 255});
    return img;
}

RgbaImage ArtBook::ResourceArt(int group, bool improvement, int32_t width, int32_t height)
{
    // The nine resource groups of the levelled icons: farms, timber, coal, iron, gold, gems, oil,
    // flocks and fisheries, each a worked site and the resource itself.
    const std::string buildings = std::string(kFreecolImages) + "buildings/";
    auto cell = [&](const AmplioCell& c) {
        return AmplioSprite(c.fFile, c.fRow, c.fColumn, kTerrainCellW, kTerrainCellH, width, height, true);
    };
    switch (group) {
    case 0:
        return improvement ? cell(kFarmland) : cell(kWheat);
    case 1:
        return improvement ? Sprite(kFreecol, std::string(kFreecolImages) + "bonus/lumber.png", width, height)
                           : Sprite(kWesnoth, std::string(kWesnothTerrain) + "forest/deciduous-summer.png",
                                    width, height);
    case 2:
        return improvement ? cell(kMine) : cell(kCoal);
    case 3:
        return improvement ? cell(kMine) : cell(kIronIngot);
    case 4:
        return improvement ? cell(kMine) : cell(kGoldNuggets);
    case 5:
        return improvement ? cell(kMine) : cell(kGems);
    case 6:
        return improvement ? cell(kDerrick) : cell(kOilPool);
    case 7:
        return improvement ? Sprite(kFreecol, buildings + "pasture.png", width, height)
                           : Fit(Sheep(std::min(width, height)), width, height, true);
    case 8:
        return improvement ? Sprite(kFreecol, buildings + "docks.png", width, height) : cell(kFish);
    default:
        return RgbaImage();
    }
}

RgbaImage ArtBook::ResourceStrip(int32_t width, int32_t height)
{
    // Cells of 38 x 26. From column 0, three cells a resource group, one a development level (1-3): the
    // worked site, the resource before it and a pip a level. From x = 1026 one cell a commodity: the
    // resource alone, as the map shows it where it is known but not worked; the commodity 1 cell shows
    // the developer's deed of purchase instead, for the civilians' panel.
    constexpr int kCellW = 38;
    RgbaImage img(width, height);
    for (int group = 0; group < 9; ++group) {
        const RgbaImage site = ResourceArt(group, true, 26, 22);
        const RgbaImage thing = ResourceArt(group, false, 17, 15);
        if (site.Empty() || thing.Empty()) return RgbaImage();
        for (int level = 1; level <= 3; ++level) {
            const int left = (group * 3 + level - 1) * kCellW;
            if (left + kCellW > width) break;
            Over(img, site, left, height - 23);
            Over(img, Outlined(thing, {250, 244, 224, 160}), left + 16, height - 16);
            for (int k = 0; k < level; ++k) {
                const int py = height - 7 - k * 7;
                FillRectangle(img, left + 32, py, left + 37, py + 5, kInk);
                FillRectangle(img, left + 33, py + 1, left + 36, py + 4, kGold);
            }
        }
    }
    for (int k = 0; k < 23; ++k) {
        const int left = 1026 + k * kCellW;
        if (left + kCellW > width) break;
        RgbaImage thing;
        switch (k) {
        case 0:
            thing = Sprite(kFreecol, std::string(kFreecolImages) + "bonus/cotton.png", 32, height - 2);
            break;
        case 1: { // the developer's deed: a sealed scroll before a surveyor's staff
            thing = RgbaImage(32, height - 2);
            StrokeLine(thing, 26, 1, 26, height - 3, 1.5, kInk);
            FillPolygon(thing, {{27, 2}, {32, 4}, {27, 7}}, {200, 40, 40, 255});
            FillRectangle(thing, 4, 7, 23, 19, kInk);
            FillRectangle(thing, 5, 8, 22, 18, {244, 236, 210, 255});
            for (int y = 10; y < 17; y += 2) StrokeLine(thing, 7, y, 19, y, 0.8, {120, 104, 80, 255});
            FillCircle(thing, 19, 17, 3, {176, 30, 36, 255});
            break;
        }
        case 2:
            thing = ResourceArt(1, false, 32, height - 2);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 21:
        case 22: {
            static const std::map<int, AmplioCell> kSpecials = {
                {3, kCoal}, {4, kIronIngot}, {5, kHorses}, {6, kOilPool}, {21, kGems}, {22, kGoldNuggets}};
            const AmplioCell& c = kSpecials.at(k);
            thing =
                AmplioSprite(c.fFile, c.fRow, c.fColumn, kTerrainCellW, kTerrainCellH, 32, height - 2, true);
            break;
        }
        case 17:
            thing = ResourceArt(0, false, 32, height - 2);
            break;
        case 19:
            thing = ResourceArt(8, false, 32, height - 2);
            break;
        default:
            thing = CommoditySprite(k, 32, height - 2);
            break;
        }
        if (thing.Empty()) return RgbaImage();
        Over(img, Fit(thing, kCellW - 4, height - 2, true), left + 2, 1);
    }
    return img;
}

RgbaImage ArtBook::WorldIcons(int32_t width, int32_t height)
{
    // One 32 x 24 flag a country, at x = 32 x country.
    RgbaImage img(width, height);
    for (int c = 0; c < 23 && c * 32 < width; ++c) {
        DrawArms(img, c, c * 32 + 1, 1, 30, height - 2, true);
        FrameRectangle(img, c * 32, 0, c * 32 + 32, height, kInk);
    }
    return img;
}

RgbaImage ArtBook::Plate(int commodity, int32_t width, int32_t height)
{
    // A brass-edged plate with the commodity's goods on it. Square to its corners: the Board of Trade's
    // shortage warnings show it as it is, and corners left transparent showed the transparency colour.
    RgbaImage img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool brass = !rim && (x == 1 || y == 1 || x == width - 2 || y == height - 2);
            img.At(x, y) = rim     ? kInk
                           : brass ? Rgba{196, 156, 70, 255}
                                   : Mix({244, 234, 208, 255}, {214, 196, 160, 255}, y * 256 / height);
        }
    const RgbaImage goods = CommoditySprite(commodity, width - 10, height - 5);
    if (goods.Empty()) return RgbaImage();
    Over(img, Fit(goods, width - 10, height - 5), 5, 2);
    return img;
}

// --- Detail worlds ------------------------------------------------------------------------------------

RgbaImage ArtBook::DetailWorld(int n, int32_t width, int32_t height)
{
    RgbaImage img(width, height);
    switch (n) {
    case 0: { // bars: merit stars in rows 0-9, then green, amber and red bars of 4-pixel steps
        for (int k = 0; k * 11 < width; ++k) {
            DrawStar(img, k * 11 + 5.5, 5.5, 5.4, kInk);
            DrawStar(img, k * 11 + 5.5, 5.5, 4.2, kGold);
        }
        static constexpr Rgba kBars[3] = {{60, 150, 60, 255}, {224, 170, 40, 255}, {196, 44, 36, 255}};
        for (int b = 0; b < 3; ++b)
            for (int s = 0; s * 4 < width; ++s) {
                const int top = 10 + 8 * b, left = s * 4;
                FillRectangle(img, left, top, left + 3, top + 7, Shade(kBars[b], 60));
                FillRectangle(img, left, top, left + 3, top + 1, Lighter(kBars[b], 110));
                FillRectangle(img, left, top + 1, left + 3, top + 6, kBars[b]);
            }
        return img;
    }
    case 1: // the armies' move and attack marks of the detailed map, 64 x 64, mark m in cell m - 1
        return MoveArrows(width, height);
    case 2: // the diplomacy screens' 16 x 16 icons, icon n at x = n
        return DiplomacyIcons(width, height);
    case 3: { // battle markers 18 x 18 in pairs, plain then lit: won, lost, not involved; battle or raid
        static constexpr Rgba kFields[3] = {{232, 196, 72, 255}, {190, 56, 44, 255}, {170, 164, 150, 255}};
        for (int c = 0; c < 12 && c * 18 < width; ++c) {
            RgbaImage m(18, 18);
            Medallion(m, 9, 9, 8.4, kFields[c / 4]);
            DrawSign(m, (c / 2) % 2 ? Sign::kShip : Sign::kSwords, 2, 2, 14, kInk);
            if (c % 2) {
                FillCircle(m, 9, 9, 9, kHighlight);
                Medallion(m, 9, 9, 7.6, Lighter(kFields[c / 4], 60));
                DrawSign(m, (c / 2) % 2 ? Sign::kShip : Sign::kSwords, 2.5, 2.5, 13, kInk);
            }
            Over(img, m, c * 18, 0);
        }
        return img;
    }
    case 4: { // the combat report's scale: background (rows 0-5), marks (rows 6-15), level marks (rows 18-22)
        FillRectangle(img, 0, 0, width, 6, kInk);
        FillRectangle(img, 1, 1, width - 1, 5, {236, 226, 200, 255});
        for (int k = 0; k <= 8; ++k) {
            const int x = std::min(171, k * 150 / 7);
            FillRectangle(img, x, 6, x + 1, k % 2 ? 9 : 11, kInk);
            if (k % 2 == 0 && k > 0) {
                const std::string d = std::to_string(k / 2 * 100);
                DrawDigits(img, std::min(x - DigitsWidth(d) / 2, 171 - DigitsWidth(d)), 11, d, kInk);
            }
        }
        for (int x = 0; x < width; ++x) {
            const bool tick = x % 10 == 9;
            for (int y = 18; y < 23; ++y)
                img.At(x, y) = tick ? kInk : (y == 18 ? Lighter(kGold, 120) : kGold);
        }
        return img;
    }
    case 5: { // the numbered arrow buttons: up, up pressed, down, down pressed (11 x 16 each)
        for (int k = 0; k < 4; ++k) {
            const bool pressed = k % 2, up = k < 2;
            const int left = k * 11;
            FillRectangle(img, left, 0, left + 11, 16, kInk);
            FillRectangle(img, left + 1, 1, left + 10, 15, pressed ? Rgba{190, 170, 130, 255} : kParchment);
            const double d = pressed ? 0.5 : 0, cx = left + 5.5 + d, cy = 8 + d;
            if (up)
                FillPolygon(img, {{cx, cy - 4}, {cx + 3.5, cy + 3}, {cx - 3.5, cy + 3}}, kInk);
            else
                FillPolygon(img, {{cx, cy + 4}, {cx + 3.5, cy - 3}, {cx - 3.5, cy - 3}}, kInk);
        }
        return img;
    }
    case 6: { // 20 x 20 icons: a terrain class c at x = 20 c; the prospected mark at x = 400; then the
              // engineer's works (depot, port, fort) in 27 x 20 cells from x = 420
        static constexpr int kClassCell[16] = {5, 0, 8, 9, 12, 7, 15, 28, 2, 3, 4, 6, 46, 1, 0, 48};
        for (int c = 0; c < 16; ++c) {
            const RgbaImage t = Terrain(kClassCell[c]);
            if (t.Empty()) return RgbaImage();
            FillRectangle(img, c * 20, 0, c * 20 + 20, 20, kInk);
            Over(img, Scale(Crop(t, 4, 4, 56, 56), 18, 18), c * 20 + 1, 1);
        }
        RgbaImage mark(20, 20);
        Medallion(mark, 10, 10, 9.4, {250, 240, 200, 255});
        StrokeLine(mark, 5, 15, 15, 5, 1.8, {110, 76, 40, 255}); // a pick and a hammer crossed
        StrokeLine(mark, 5, 5, 15, 15, 1.8, {110, 76, 40, 255});
        StrokeLine(mark, 11.5, 3.5, 17, 8.5, 2.2, {70, 70, 76, 255});
        FillRectangle(mark, 2, 3, 8, 7, {70, 70, 76, 255});
        Over(img, mark, 400, 0);
        static const char* kWorks[3] = {"depot", "port", "fort 1"};
        for (int k = 0; k < 3; ++k) {
            const RgbaImage t = Town(kWorks[k]);
            if (t.Empty()) return RgbaImage();
            Over(img, Fit(TrimTransparent(t), 27, 20, true), 420 + 27 * k, 0);
        }
        return img;
    }
    case 7: // move arrows 16 x 16: six directions of a peaceful move, then six of a hostile one
        for (int k = 0; k < 12 && k * 16 < width; ++k)
            Over(img, DirectionArrow(k % 6, 16, 16, k < 6 ? Rgba{60, 120, 200, 255} : Rgba{200, 40, 36, 255}),
                 k * 16, 0);
        return img;
    default:
        return RgbaImage();
    }
}

RgbaImage ArtBook::MoveArrows(int32_t width, int32_t height)
{
    // The armies' marks on the detailed map, 64 x 64, mark m in cell m - 1: 1-6 a march in direction
    // m - 1 (0 north-east ... 5 north-west), 7-12 an attack the same way. Each lies on the tile beside the
    // province's capital and points at the neighbour it heads for, along the hex grid's true slant (a
    // neighbour on the row above lies half a tile across and a whole tile up). A march is a slender blue
    // arrow; an attack a broader red one with a doubled head, so the two differ in shape as well as colour.
    RgbaImage img(width, height);
    constexpr int kDirections = 6;
    static constexpr double kToward[kDirections][2] = {{32, -64}, {64, 0},  {32, 64},
                                                       {-32, 64}, {-64, 0}, {-32, -64}};
    for (int m = 1; m <= 2 * kDirections && (m - 1) * kTileSize < width; ++m) {
        const int d = (m - 1) % kDirections;
        const bool attack = m > kDirections;
        const double length = std::hypot(kToward[d][0], kToward[d][1]);
        const double ux = kToward[d][0] / length, uy = kToward[d][1] / length;
        // A point u along the arrow and v across it, from the tile's middle.
        auto at = [&](double u, double v) {
            return std::pair<double, double>{32 + u * ux - v * uy, 32 + u * uy + v * ux};
        };
        RgbaImage c(kTileSize, kTileSize);
        const Rgba fill = attack ? Rgba{208, 34, 28, 255} : Rgba{56, 118, 206, 255};
        const double shaft = attack ? 5 : 3.5, head = attack ? 12.5 : 11;
        FillPolygon(c,
                    {at(-23, -shaft), at(attack ? 2 : 6, -shaft), at(attack ? 2 : 6, shaft), at(-23, shaft)},
                    fill);
        FillPolygon(c, {at(24, 0), at(8, -head), at(8, head)}, fill);
        if (attack) FillPolygon(c, {at(12, 0), at(-3, -head), at(-3, head)}, fill);
        // A lighter stripe along the shaft gives the arrow body on any ground.
        StrokeLine(c, at(-20, 0).first, at(-20, 0).second, at(attack ? -2 : 6, 0).first,
                   at(attack ? -2 : 6, 0).second, attack ? 1.6 : 1.2, Lighter(fill, 110));
        Over(img, Outlined(Outlined(c, kInk), kInk), (m - 1) * kTileSize, 0);
    }
    return img;
}

RgbaImage ArtBook::DiplomacyIcons(int32_t width, int32_t height)
{
    // Icon at x = n: 0 peace, 16 war, 32 non-aggression pact, 48 alliance, 64 joining the empire; 80-160
    // trade at 95, 90, 75, 50, 25 and 0 percent, 176 embargo, 192 the empire's embargo; 208-256 grants of
    // 1000, 3000, 5000 and 10000, 272-320 the same every turn; 336 and 352 embassies of levels 1 and 2;
    // 368 and 384 the missions of levels 1 and 2; 400 embargo within the empire.
    RgbaImage img(width, height);
    auto at = [&](int x, const RgbaImage& icon) { Over(img, icon, x, 0); };
    auto icon = [] { return RgbaImage(16, 16); };
    const Rgba white{248, 246, 240, 255}, red{196, 36, 36, 255}, coin{230, 188, 60, 255};
    {
        RgbaImage i = icon(); // peace: a white flag
        StrokeLine(i, 3.5, 1, 3.5, 15, 1.4, kInk);
        FillRectangle(i, 4, 2, 14, 9, kInk);
        FillRectangle(i, 5, 3, 13, 8, white);
        at(0, i);
    }
    {
        RgbaImage i = icon(); // war: crossed swords
        for (int k : {-1, 1}) {
            StrokeLine(i, 8 - k * 6, 2, 8 + k * 5, 13, 1.3, {220, 224, 232, 255});
            StrokeLine(i, 8 + k * 2, 14.5, 8 + k * 5.5, 11, 1.4, red);
        }
        at(16, Outlined(i, kInk));
    }
    {
        RgbaImage i = icon(); // non-aggression: a sealed treaty
        FillRectangle(i, 2, 2, 14, 14, kInk);
        FillRectangle(i, 3, 3, 13, 13, {244, 236, 210, 255});
        for (int y = 5; y < 11; y += 2) StrokeLine(i, 4, y, 11, y, 0.8, {120, 104, 80, 255});
        FillCircle(i, 11, 12, 2.6, red);
        at(32, i);
    }
    {
        RgbaImage i = icon(); // alliance: two rings joined
        for (int k : {-1, 1})
            for (double a = 0; a < 2 * std::numbers::pi; a += 0.15)
                FillCircle(i, 8 + k * 2.6 + std::cos(a) * 4, 8 + std::sin(a) * 4, 0.9, coin);
        at(48, Outlined(i, kInk));
    }
    {
        RgbaImage i = icon(); // joining the empire: a crown
        FillRectangle(i, 3, 9, 13, 13, coin);
        FillPolygon(i, {{3, 9}, {3, 4}, {6, 7}, {8, 3}, {10, 7}, {13, 4}, {13, 9}}, coin);
        at(64, Outlined(i, kInk));
    }
    static const char* kPercent[6] = {"95", "90", "75", "50", "25", "0"};
    for (int k = 0; k < 6; ++k) { // trade terms: a coin with the percentage
        RgbaImage i = icon();
        Medallion(i, 8, 8, 7.6, coin);
        const std::string d = kPercent[k];
        DrawDigits(i, 8 - DigitsWidth(d) / 2, 6, d, kInk);
        at(80 + 16 * k, i);
    }
    auto bar = [&](RgbaImage& i) { // the sign of a ban over an icon
        for (double a = 0; a < 2 * std::numbers::pi; a += 0.1)
            FillCircle(i, 8 + std::cos(a) * 6, 8 + std::sin(a) * 6, 1, red);
        StrokeLine(i, 4, 4, 12, 12, 2, red);
    };
    {
        RgbaImage i = icon(); // embargo: a crate under a ban
        FillRectangle(i, 4, 5, 12, 12, {150, 110, 60, 255});
        FrameRectangle(i, 4, 5, 12, 12, kInk);
        bar(i);
        at(176, i);
    }
    for (int x : {192, 400}) { // the empire's embargo: a crown under a ban
        RgbaImage i = icon();
        FillPolygon(i, {{4, 11}, {4, 6}, {6, 8}, {8, 5}, {10, 8}, {12, 6}, {12, 11}}, coin);
        bar(i);
        at(x, i);
    }
    static const char* kGrants[4] = {"1", "3", "5", "10"};
    for (int k = 0; k < 8; ++k) { // grants: a money bag with the thousands; every turn: with a ring
        RgbaImage i = icon();
        FillCircle(i, 8, 10, 5.5, kInk);
        FillCircle(i, 8, 10, 4.6, {196, 160, 96, 255});
        FillPolygon(i, {{5.5, 2}, {10.5, 2}, {9, 5}, {7, 5}}, {196, 160, 96, 255});
        const std::string d = kGrants[k % 4];
        DrawDigits(i, 8 - DigitsWidth(d) / 2, 8, d, kInk);
        if (k >= 4)
            for (double a = -0.5; a < 4.2; a += 0.12)
                FillCircle(i, 8 + std::cos(a) * 7.2, 8 + std::sin(a) * 7.2, 0.6, coin);
        at(208 + 16 * k, i);
    }
    for (int level = 1; level <= 2; ++level) {
        RgbaImage i = icon(); // embassies: a house with one or two flags
        FillPolygon(i, {{2, 8}, {8, 3}, {14, 8}}, {170, 60, 50, 255});
        FillRectangle(i, 3, 8, 13, 15, {236, 226, 200, 255});
        FrameRectangle(i, 3, 8, 13, 15, kInk);
        FillRectangle(i, 7, 11, 9, 15, kInk);
        for (int f = 0; f < level; ++f) {
            StrokeLine(i, 12.5 - f * 9, 0, 12.5 - f * 9, 5, 1, kInk);
            FillRectangle(i, 13 - f * 9, 0, 16 - f * 9, 3, {60, 90, 180, 255});
        }
        at(320 + 16 * level, i);
        RgbaImage m = icon(); // missions: one or two pennants
        for (int f = 0; f < level; ++f) {
            const int x = level == 1 ? 5 : 2 + f * 7;
            StrokeLine(m, x + 0.5, 1, x + 0.5, 15, 1.2, kInk);
            FillPolygon(m, {{x + 1.0, 2}, {x + 7.0, 4.5}, {x + 1.0, 7}}, {60, 90, 180, 255});
        }
        at(352 + 16 * level, m);
    }
    return img;
}

// --- Country pictures and the diplomacy map ------------------------------------------------------------

RgbaImage ArtBook::OrderMarker(int m, int country, int size)
{
    static constexpr Sign kOrders[6] = {Sign::kBuoy, Sign::kBlockade, Sign::kAnchor,
                                        Sign::kSail, Sign::kPatrol,   Sign::kInvade};
    RgbaImage c(size, size);
    if (m < 1 || m > 6) return c;
    const double half = size / 2.0;
    if (m > 1) Medallion(c, half, half, half - 0.4 * size / 16.0, Lighter(NationColour(country, fPalette), 150));
    DrawSign(c, kOrders[m - 1], size / 16.0, size / 16.0, size * 14 / 16.0, kInk);
    return c;
}

RgbaImage ArtBook::CountryMarkers(int era, int country, int32_t width, int32_t height)
{
    // Country picture A: 16 x 16 cells, cell m at x = 16 m, drawn in the power's colours and ships of
    // its era: 1 a buoy, 2-6 the orders (blockade, in harbour, sail, patrol, invade), 7-13 the flags of
    // powers 0-6 (also the admiral's mark), 14 the fleet in port, 16 / 18 / 20 the fleet at sea (bottom,
    // upper left and upper right of a 32 x 32 picture), each followed by its lit form.
    RgbaImage img(width, height);
    const Rgba colour = NationColour(country, fPalette);
    for (int m = 1; m <= 6; ++m) Over(img, OrderMarker(m, country, 16), 16 * m, 0);
    for (int p = 0; p < 7; ++p) {
        RgbaImage c(16, 16);
        DrawPennant(c, p, 1, 1, 15, 14);
        Over(img, c, 16 * (7 + p), 0);
    }
    const RgbaImage& sheet = Art(kFreeciv, std::string(kAmplio) + "units.png");
    if (sheet.Empty()) return RgbaImage();
    const int* e = kEraShipCell[std::clamp(era, 0, 2)];
    const RgbaImage ship =
        ReplaceTeamColour(TrimTransparent(Crop(sheet, 1 + 65 * e[1], 1 + 49 * e[0], 64, 48)), colour);
    // In port: the ship at anchor.
    RgbaImage port(16, 16);
    Over(port, Fit(ship, 16, 12, true), 0, 4);
    DrawSign(port, Sign::kAnchor, 0, 0, 8, kInk);
    Over(img, port, 16 * 14, 0);
    Over(img, Outlined(port, kHighlight), 16 * 15, 0);
    // At sea: the power's flag above, the ship below.
    RgbaImage sea(32, 32);
    StrokeLine(sea, 15.5, 1, 15.5, 20, 1.2, kInk);
    DrawArms(sea, country, 4, 2, 24, 13, true);
    FrameRectangle(sea, 4, 2, 28, 15, kInk);
    Over(sea, Fit(ship, 16, 15, true), 8, 17);
    const RgbaImage lit = Outlined(sea, kHighlight);
    for (int form = 0; form < 2; ++form) {
        const RgbaImage& s = form ? lit : sea;
        Over(img, Crop(s, 8, 16, 16, 16), 16 * (16 + form), 0);
        Over(img, Crop(s, 0, 0, 16, 16), 16 * (18 + form), 0);
        Over(img, Crop(s, 16, 0, 16, 16), 16 * (20 + form), 0);
    }
    return img;
}

// The paper in a great power's fill, of 256.
constexpr int kPowerFillPaper = 40;

RgbaImage ArtBook::MapFill(int country, int32_t width, int32_t height)
{
    // The diplomacy map's fill of a great power (or, for -1, of every minor nation): the nation's colour
    // on paper, hatched like an engraved map. A power's fill keeps most of its colour: with more paper in it
    // the palette's pale entries made two powers' fills alike (blue and teal, 11 units of CIE76 apart).
    const Rgba base = country >= 0 ? NationColour(country, fPalette) : Rgba{200, 186, 150, 255};
    const Rgba paper = Mix(base, {244, 236, 214, 255}, country >= 0 ? kPowerFillPaper : 150);
    const Rgba hatch = Shade(base, 70);
    RgbaImage img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = int(Hash(uint32_t(x), uint32_t(y), 91) % 21) - 10;
            Rgba p = Shade(paper, 100 + grain / 3);
            const bool line = country >= 0 ? (x + y) % 5 == 0 : (x % 4 == 0 && y % 4 == 0);
            if (line) p = Mix(p, hatch, country >= 0 ? 150 : 200);
            img.At(x, y) = p;
        }
    return img;
}

// --- Army placards -----------------------------------------------------------------------------------

RgbaImage ArtBook::ArmyPlacard(int kind, bool greyed, int32_t width, int32_t height)
{
    // A unit of the kind on a plate, a dark corner below on the right for the count; the greyed form
    // when none of the class is at hand.
    RgbaImage img(width, height, kInk);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            img.At(x, y) = Mix({240, 230, 204, 255}, {206, 188, 150, 255}, y * 256 / height);
    FillRectangle(img, 1, 1, width - 1, 2, {250, 242, 220, 255});
    FillRectangle(img, width - 22, height - 13, width - 1, height - 1, {70, 46, 26, 255});
    const RgbaImage unit = Unit(kind, width - 4, height - 12, false);
    if (unit.Empty()) return RgbaImage();
    Over(img, unit, 2, 2);
    return greyed ? Greyed(img) : img;
}

RgbaImage ArtBook::UpgradeButton(int32_t width, int32_t height)
{
    // Two cells, released then pressed: a gold arrow up on a small plate.
    RgbaImage img(width, height);
    const int cell = width / 2;
    for (int k = 0; k < 2; ++k) {
        const int left = k * cell;
        FillRectangle(img, left, 0, left + cell, height, kInk);
        FillRectangle(img, left + 1, 1, left + cell - 1, height - 1,
                      k ? Rgba{170, 140, 96, 255} : kParchment);
        const double cx = left + cell / 2.0 + k * 0.5, top = 3 + k * 0.5;
        FillPolygon(img,
                    {{cx, top},
                     {cx + 6, top + 7},
                     {cx + 2.5, top + 7},
                     {cx + 2.5, height - 3.0 + k * 0.5},
                     {cx - 2.5, height - 3.0 + k * 0.5},
                     {cx - 2.5, top + 7},
                     {cx - 6, top + 7}},
                    kInk);
        FillPolygon(img,
                    {{cx, top + 1.5},
                     {cx + 4, top + 6},
                     {cx + 1.5, top + 6},
                     {cx + 1.5, height - 4.0 + k * 0.5},
                     {cx - 1.5, height - 4.0 + k * 0.5},
                     {cx - 1.5, top + 6},
                     {cx - 4, top + 6}},
                    kGold);
    }
    return img;
}

} // namespace tools
