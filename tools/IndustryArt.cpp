// The industry screen's pictures: the town's ground and frame, every building at each level (and while
// it is being enlarged), their hit masks taken from the pictures' transparency, the two extra pictures
// and the placards around the town. Where each picture stands is IndustryArt.h.
#include "tools/IndustryArt.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <numbers>
#include <vector>

#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

// The freecol buildings each of ours is made of, by level 1-3, and the smaller building that stands
// beside the highest level (null: none). Null levels are drawn by the builder.
struct BuildingSources {
    const char* fLevel[3];
    const char* fAnnex;
};
constexpr BuildingSources kBuildingArt[kIndustryBuildings] = {
    {{"weavers_house", "weavers_shop", "textile_mill"}, "weavers_shop"},
    {{"fur_traders_house", "fur_traders_shop", "fur_factory"}, "fur_traders_shop"},
    {{"blacksmiths_shop", "ironworks", "ironworks"}, "blacksmiths_shop"},
    {{"tobacconists_house", "tobacconists_shop", "cigar_factory"}, "tobacconists_shop"},
    {{"carpenters_house", "lumber_mill", "lumber_mill"}, "carpenters_house"},
    {{"blacksmiths_house", "printing_press", "printing_press"}, "blacksmiths_house"},
    {{nullptr, nullptr, nullptr}, nullptr}, // the oil refinery: tanks and a still, drawn
    {{"docks", "drydock", "shipyard"}, "docks"},
    {{"armory", "magazine", "magazine"}, "armory"},
    {{"schoolhouse", "college", "college"}, "schoolhouse"},
    {{"university", "university", "university"}, "college"},
    {{"arsenal", "arsenal", "arsenal"}, nullptr}, // the power plant: chimneys added by level
    {{"distillers_house", "rum_distillery", "rum_factory"}, "distillers_house"},
    {{"warehouse", "warehouse_expansion", "warehouse_expansion"}, "warehouse"},
    {{nullptr, nullptr, nullptr}, nullptr}, // the railway station, drawn around the town hall's tower
    {{nullptr, nullptr, nullptr}, nullptr}, // the town's houses and church
};

constexpr Rgba kTimber{150, 108, 62, 255};
constexpr Rgba kDarkTimber{96, 66, 38, 255};
constexpr Rgba kBrick{150, 70, 50, 255};
constexpr Rgba kStone{168, 160, 146, 255};
constexpr Rgba kIron{70, 72, 78, 255};

// A vertical cylinder (a tank or a chimney seen from the side): centre x, top and bottom, radius;
// shaded from a light left side to a dark right one, with an ink outline and a lighter top.
void Cylinder(RgbaImage& img, double cx, double top, double bottom, double r, Rgba colour, bool roundTop)
{
    const double er = std::max(1.0, r * 0.35); // the half height of the ends' ellipses
    for (int y = int(top - er) - 1; y <= int(bottom + er) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight) continue;
            const double dx = (x + 0.5 - cx) / r, py = y + 0.5;
            if (std::abs(dx) > 1) continue;
            const double e = er * std::sqrt(std::max(0.0, 1 - dx * dx));
            if (py < top - (roundTop ? e : 0) || py > bottom + e) continue;
            const bool edge = std::abs(dx) > 1 - 1.2 / r || py > bottom + e - 1 ||
                              (roundTop && py < top - e + 1) || (!roundTop && py < top + 1);
            const bool cap = roundTop && py < top + e;
            Rgba c = Shade(colour, int(118 - 48 * (dx + 1) / 2 * 1.4));
            if (cap) c = Lighter(colour, 70);
            img.At(x, y) = edge ? kInk : c;
        }
}

// A brick chimney with a dark cap.
void Chimney(RgbaImage& img, double cx, double top, double bottom, double w)
{
    for (int y = int(top); y < int(bottom); ++y)
        for (int x = int(cx - w / 2); x < int(cx + w / 2); ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight) continue;
            const bool mortar = y % 3 == 0 || (x + (y / 3) * 2) % 5 == 0;
            const bool edge = x == int(cx - w / 2) || x == int(cx + w / 2) - 1;
            img.At(x, y) = edge ? kInk : mortar ? Shade(kBrick, 75) : Shade(kBrick, x < cx ? 115 : 90);
        }
    FillRectangle(img, int(cx - w / 2 - 1), int(top) - 2, int(cx + w / 2 + 1), int(top) + 1, kInk);
}

// Scaffolding of poles, planks and braces over the rectangle.
void Scaffold(RgbaImage& img, int left, int top, int right, int bottom)
{
    for (int x = left; x <= right; x += 7) StrokeLine(img, x + 0.5, top, x + 0.5, bottom, 1.2, kDarkTimber);
    for (int y = bottom - 2; y >= top; y -= 9) {
        StrokeLine(img, left, y + 0.5, right, y + 0.5, 1.6, kTimber);
        StrokeLine(img, left, y + 1.5, right, y + 1.5, 0.8, kDarkTimber);
    }
    for (int x = left; x + 7 <= right; x += 14)
        for (int y = bottom - 2; y - 9 >= top; y -= 9) StrokeLine(img, x, y, x + 7, y - 9, 0.9, kDarkTimber);
}

// A builder's crane: a mast, a jib and a hook.
void Crane(RgbaImage& img, double x, double top, double bottom, double jib)
{
    StrokeLine(img, x, bottom, x, top, 2, kDarkTimber);
    StrokeLine(img, x - 4, bottom, x, bottom - 8, 1.2, kDarkTimber);
    StrokeLine(img, x - jib * 0.3, top + 2, x + jib, top + 2, 1.6, kDarkTimber);
    StrokeLine(img, x, top - 3, x + jib * 0.7, top + 2, 0.8, kInk);
    StrokeLine(img, x + jib * 0.8, top + 2, x + jib * 0.8, top + (bottom - top) * 0.45, 0.7, kInk);
    FillRectangle(img, int(x + jib * 0.8) - 2, int(top + (bottom - top) * 0.45), int(x + jib * 0.8) + 2,
                  int(top + (bottom - top) * 0.45) + 3, kIron);
}

// A plot of the ground seen at an angle, as the buildings are: a lozenge between the four points.
void Plot(RgbaImage& img, double cx, double cy, double halfW, double halfH, Rgba ground)
{
    FillPolygon(img, {{cx - halfW, cy}, {cx, cy - halfH}, {cx + halfW, cy}, {cx, cy + halfH}}, kInk);
    FillPolygon(img, {{cx - halfW + 2, cy}, {cx, cy - halfH + 1}, {cx + halfW - 2, cy}, {cx, cy + halfH - 1}},
                ground);
}

} // namespace

// --- Buildings ---------------------------------------------------------------------------------------

RgbaImage ArtBook::FreecolBuilding(const std::string& name, int32_t width, int32_t height)
{
    return Sprite(kFreecol, std::string(kFreecolImages) + "buildings/" + name + ".png", width, height, true);
}

RgbaImage ArtBook::ConstructionSite(int32_t width, int32_t height)
{
    // A fenced plot with foundations, a scaffold going up, timber and bricks waiting.
    RgbaImage img(width, height);
    const double cx = width / 2.0, cy = height * 0.74, hw = width * 0.42,
                 hh = std::min(height * 0.22, hw * 0.5);
    Plot(img, cx, cy, hw, hh, {150, 120, 84, 255});
    Plot(img, cx, cy - 1, hw * 0.55, hh * 0.55, {180, 172, 156, 255}); // the foundations
    Scaffold(img, int(cx - hw * 0.42), int(cy - height * 0.5), int(cx + hw * 0.42), int(cy - 2));
    for (int k = 0; k <= 8; ++k) { // fence posts along the front edges
        const double t = k / 8.0;
        for (int side : {-1, 1}) {
            const double x = cx + side * hw * (1 - t), y = cy + hh * t;
            StrokeLine(img, x, y, x, y - 4, 1, kDarkTimber);
        }
    }
    const RgbaImage lumber = Sprite(kFreecol, std::string(kFreecolImages) + "goods/lumber.png",
                                    int(width * 0.25), int(height * 0.22), true);
    if (!lumber.Empty()) Over(img, lumber, int(cx - hw * 0.85), int(cy + hh * 0.1 - lumber.fHeight));
    for (int k = 0; k < 6; ++k) // a stack of bricks
        FillRectangle(img, int(cx + hw * 0.45) + (k % 3) * 4, int(cy + hh * 0.2) - (k / 3) * 3,
                      int(cx + hw * 0.45) + (k % 3) * 4 + 3, int(cy + hh * 0.2) - (k / 3) * 3 + 2, kBrick);
    Crane(img, cx + hw * 0.2, cy - height * 0.62, cy - 1, hw * 0.6);
    return img;
}

RgbaImage ArtBook::Refinery(int level, int32_t width, int32_t height)
{
    // Storage tanks (one more a level), a still's column, a flare stack with its flame, pipes.
    RgbaImage img(width, height);
    const double base = height - 6;
    Plot(img, width / 2.0, base, width * 0.48, 8, {120, 112, 100, 255});
    const Rgba tank{196, 194, 186, 255}, rust{164, 84, 56, 255};
    Cylinder(img, width * 0.88, height * 0.28, base - 4, 2.5, kIron, false); // the flare stack
    FillPolygon(img,
                {{width * 0.88 - 2.5, height * 0.28},
                 {width * 0.88, height * 0.08},
                 {width * 0.88 + 2.5, height * 0.28}},
                {240, 150, 40, 255});
    FillPolygon(img,
                {{width * 0.88 - 1.2, height * 0.27},
                 {width * 0.88, height * 0.16},
                 {width * 0.88 + 1.2, height * 0.27}},
                {255, 230, 120, 255});
    Cylinder(img, width * 0.62, height * 0.12, base - 2, 4.5, kStone, false); // the column
    for (double y = height * 0.2; y < base - 6; y += 7)
        StrokeLine(img, width * 0.62 - 4.5, y, width * 0.62 + 4.5, y, 1, kInk);
    StrokeLine(img, width * 0.62 + 4, height * 0.35, width * 0.86, height * 0.35, 1.5, kIron);
    const int tanks = 1 + std::clamp(level, 1, 3);
    for (int k = tanks - 1; k >= 0; --k) {
        const double x = width * (0.16 + 0.19 * (k % 2)) + (k / 2) * width * 0.09, r = width * 0.1;
        const double bottom = base - 2 - (k % 2) * 6 + (k / 2) * 4;
        Cylinder(img, x, bottom - r * 1.5, bottom, r, k % 2 ? rust : tank, true);
        StrokeLine(img, x + r, bottom - r * 0.8, width * 0.62 - 4, bottom - r * 0.8, 1.4, kIron);
    }
    return img;
}

RgbaImage ArtBook::Station(int level, int32_t width, int32_t height, int32_t originX, int32_t originY)
{
    // The town hall's tower, turned about, becomes the station's clock tower: its face stands where the
    // screen draws the clock's hands. A glass-roofed shed runs to the left, the tracks along the front.
    RgbaImage img(width, height);
    const int* clock = kClockCentre[level == 2 ? 1 : 0];
    const double cx = clock[0] - originX, cy = clock[1] - originY;
    const RgbaImage& art = Art(kFreecol, std::string(kFreecolImages) + "buildings/townhall.png");
    if (art.Empty()) return RgbaImage();
    const RgbaImage hall = MirrorX(TrimTransparent(art));
    // Where the tower's face lies in the turned picture.
    constexpr double kFaceX = 51.5, kFaceY = 33;
    const int hx = int(std::lround(cx - kFaceX)), hy = int(std::lround(cy - kFaceY));
    const double track = hy + hall.fHeight - 4;
    // Tracks along the whole front, a second pair at the highest level.
    for (int pair = 0; pair < (level >= 3 ? 2 : 1); ++pair) {
        const double ty = track + 2 + pair * 9;
        for (int x = 0; x < width; x += 4)
            FillRectangle(img, x, int(ty) - 1, x + 2, int(ty) + 6, kDarkTimber);
        StrokeLine(img, 0, ty, width, ty, 1.2, kIron);
        StrokeLine(img, 0, ty + 4, width, ty + 4, 1.2, kIron);
    }
    // The platform, then the shed: a brick wall with arches under an arched glass roof.
    FillRectangle(img, 4, int(track) - 4, hx + 8, int(track), kStone);
    auto shed = [&](double left, double right, double roofTop, double wallTop) {
        FillRectangle(img, int(left), int(wallTop), int(right), int(track) - 3, kBrick);
        for (double x = left + 4; x + 8 < right; x += 12) {
            FillRectangle(img, int(x), int(wallTop) + 6, int(x) + 8, int(track) - 3, {40, 34, 30, 255});
            FillCircle(img, x + 4, wallTop + 6, 4, {40, 34, 30, 255});
        }
        FrameRectangle(img, int(left), int(wallTop), int(right), int(track) - 2, kInk);
        const double mid = (left + right) / 2, half = (right - left) / 2;
        for (int y = int(roofTop); y < int(wallTop); ++y)
            for (int x = int(left) - 2; x < int(right) + 2; ++x) {
                if (x < 0 || x >= img.fWidth || y < 0 || y >= img.fHeight) continue;
                const double u = (x + 0.5 - mid) / (half + 2), v = (wallTop - y - 0.5) / (wallTop - roofTop);
                if (u * u + v * v > 1) continue;
                const bool rib = (x - int(left)) % 8 == 0 || u * u + v * v > 0.86;
                img.At(x, y) = rib ? Rgba{60, 64, 70, 255} : Rgba{170, 196, 206, 255};
            }
    };
    shed(6, hx + 12, track - 46, track - 24);
    if (level == 2)
        shed(hx + hall.fWidth - 6, std::min<double>(width - 2, hx + hall.fWidth + 52), track - 40,
             track - 22);
    if (level >= 3) shed(hx + hall.fWidth - 8, width - 3, track - 34, track - 18);
    Over(img, hall, hx, hy);
    // The clock face: a white dial with an ink ring and four marks; the screen draws the hands.
    FillCircle(img, cx, cy, 5.6, kInk);
    FillCircle(img, cx, cy, 4.6, {250, 248, 240, 255});
    for (int k = 0; k < 4; ++k) {
        const double a = k * std::numbers::pi / 2;
        img.At(int(std::lround(cx - 0.5 + std::cos(a) * 4)), int(std::lround(cy - 0.5 + std::sin(a) * 4))) =
            kInk;
    }
    return img;
}

RgbaImage ArtBook::TownHouses(int level, int32_t width, int32_t height)
{
    // A church (a chapel, a church, a cathedral as the town grows) behind houses.
    static const char* kChurch[3] = {"chapel", "church", "cathedral"};
    RgbaImage img(width, height);
    const RgbaImage church = FreecolBuilding(kChurch[level - 1], width * 6 / 10, height * (7 + level) / 11);
    const RgbaImage house = FreecolBuilding("depot", width * 45 / 100, height * 6 / 10);
    const RgbaImage hall = FreecolBuilding("townhall", width * 3 / 10, height * 7 / 10);
    if (church.Empty() || house.Empty() || hall.Empty()) return RgbaImage();
    Over(img, church, (width - church.fWidth) / 2, 0);
    if (level >= 3) Over(img, hall, width - hall.fWidth, 0);
    Over(img, house, 0, height - house.fHeight);
    if (level >= 2) Over(img, MirrorX(house), width - house.fWidth, height - house.fHeight);
    return img;
}

RgbaImage ArtBook::BuildingArt(int building, int level)
{
    // The building's art at a level, the size of its box.
    const IndustryPlot& p = kIndustryPlots[building];
    const int32_t w = p.fRight - p.fLeft, h = p.fBottom - p.fTop;
    // The trade school, the cannery and the warehouse stand from the start at level 0 and never grow.
    const bool alwaysStanding = building == 9 || building == 12 || building == 13;
    if (level == 0 && !alwaysStanding) return ConstructionSite(w, h);
    if (level == 0) level = 1;
    if (building == 6) return Refinery(level, w, h);
    if (building == 14) return Station(level, w, h, p.fLeft, p.fTop);
    if (building == 15) return TownHouses(level, w, h);
    const BuildingSources& a = kBuildingArt[building];
    RgbaImage img(w, h);
    static constexpr int kScale[3] = {76, 88, 100}; // percent of the box by level
    if (level == 3 && a.fAnnex) {
        const RgbaImage annex = FreecolBuilding(a.fAnnex, w * 55 / 100, h * 70 / 100);
        const RgbaImage main = FreecolBuilding(a.fLevel[2], w * 80 / 100, h);
        if (annex.Empty() || main.Empty()) return RgbaImage();
        Over(img, annex, 0, h - annex.fHeight);
        Over(img, main, w - main.fWidth, h - main.fHeight);
    } else {
        const RgbaImage main =
            FreecolBuilding(a.fLevel[level - 1], w * kScale[level - 1] / 100, h * kScale[level - 1] / 100);
        if (main.Empty()) return RgbaImage();
        Over(img, main, (w - main.fWidth) / 2, h - main.fHeight);
    }
    if (building == 11) // the power plant: a tall chimney a level
        for (int k = 0; k < level; ++k)
            Chimney(img, w * (0.22 + 0.18 * k), h * (0.02 + 0.06 * k), h * 0.55, 5);
    return img;
}

RgbaImage ArtBook::Building(int building, int level, int form)
{
    // form 0: the picture; 1: the picture while an expansion goes up; 2: the hit mask, the building's
    // shape in black on white (at level 0 the shape of the building that will stand there as well).
    const IndustryPlot& p = kIndustryPlots[building];
    const PictureSize size = BuildingPictureSize(building, level);
    RgbaImage art = BuildingArt(building, level);
    if (art.Empty()) return RgbaImage();
    if (form == 1 && level > 0) {
        // A new wing going up against the building's right side.
        int left = art.fWidth, top = art.fHeight, right = 0, bottom = 0;
        for (int y = 0; y < art.fHeight; ++y)
            for (int x = 0; x < art.fWidth; ++x)
                if (art.At(x, y).a >= 128)
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                    bottom = std::max(bottom, y);
        const int w = right - left, wingRight = std::min(art.fWidth - 2, right + w / 6);
        Scaffold(art, right - w / 3, top + (bottom - top) / 4, wingRight, bottom - 2);
        Crane(art, right - w / 3 - 4, std::max(1, top - 4), bottom - 2, w * 0.45);
    }
    RgbaImage img(size.fWidth, size.fHeight);
    Over(img, art, p.fLeft - p.fSiteX, p.fTop - p.fSiteY);
    if (form != 2) return img;
    RgbaImage shape = img;
    if (level == 0) {
        const RgbaImage built = BuildingArt(building, 1);
        if (built.Empty()) return RgbaImage();
        Over(shape, built, p.fLeft - p.fSiteX, p.fTop - p.fSiteY);
    }
    RgbaImage mask(size.fWidth, size.fHeight, {255, 255, 255, 255});
    for (int y = 0; y < size.fHeight; ++y)
        for (int x = 0; x < size.fWidth; ++x)
            if (shape.At(x, y).a >= 128) mask.At(x, y) = {0, 0, 0, 255};
    // The outline is traced from the picture's first pixel's colour: keep the corners background.
    mask.At(0, 0) = mask.At(0, size.fHeight - 1) = {255, 255, 255, 255};
    return mask;
}

RgbaImage ArtBook::IndustryExtra(int n)
{
    RgbaImage img(kIndustryExtraSize[n][0], kIndustryExtraSize[n][1]);
    const int w = img.fWidth, h = img.fHeight;
    if (n == 0) {
        // A little park below the houses: a lawn, trees and a statue on its plinth.
        FillCircle(img, w * 0.5, h * 0.7, h * 0.3, kInk);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5 - w * 0.5) / (w * 0.48), dy = (y + 0.5 - h * 0.7) / (h * 0.3);
                if (dx * dx + dy * dy <= 1)
                    img.At(x, y) = dx * dx + dy * dy > 0.9 ? kInk : Rgba{96, 150, 60, 255};
            }
        const RgbaImage tree =
            Sprite(kWesnoth, std::string(kWesnothTerrain) + "forest/deciduous-summer.png", w / 3, h * 2 / 3);
        if (tree.Empty()) return RgbaImage();
        Over(img, tree, 0, h - tree.fHeight - 4);
        Over(img, MirrorX(tree), w - tree.fWidth, h - tree.fHeight - 6);
        const RgbaImage figure = Sprite(
            kFreecol, std::string(kFreecolImages) + "units/civilian/elderStatesman.png", w / 4, h * 6 / 10);
        if (figure.Empty()) return RgbaImage();
        const RgbaImage statue = Recolour(figure, [](Rgba p) { return Tint(p, {176, 170, 160, 255}, 20); });
        FillRectangle(img, w / 2 - 6, h - 14, w / 2 + 6, h - 6, kInk);
        FillRectangle(img, w / 2 - 5, h - 13, w / 2 + 5, h - 7, kStone);
        Over(img, statue, (w - statue.fWidth) / 2, h - 13 - statue.fHeight);
        return img;
    }
    // A bandstand by the station, hung with pennants: a striped roof on slender posts.
    const double cx = w / 2.0;
    Plot(img, cx, h - 7, w * 0.44, 6, kStone);
    for (int k = -2; k <= 2; ++k) StrokeLine(img, cx + k * 8, h * 0.38, cx + k * 8, h - 8, 1.2, kIron);
    FillPolygon(img, {{cx - w * 0.44, h * 0.4}, {cx, h * 0.1}, {cx + w * 0.44, h * 0.4}}, kInk);
    for (int y = int(h * 0.12); y < int(h * 0.38); ++y)
        for (int x = 0; x < w; ++x)
            if (img.At(x, y) == kInk) {
                const double u = (x + 0.5 - cx) / (w * 0.44) * (h * 0.4 - h * 0.1) / (h * 0.4 - y);
                const bool inner = std::abs(u) < 0.92 && y > h * 0.13;
                if (inner)
                    img.At(x, y) = int((u + 1) * 4) % 2 ? Rgba{196, 40, 40, 255} : Rgba{244, 240, 228, 255};
            }
    StrokeLine(img, cx, 0, cx, h * 0.12, 1, kInk);
    FillPolygon(img, {{cx, 0}, {cx + 7, 2}, {cx, 4}}, {196, 40, 40, 255});
    for (int k = 0; k < 7; ++k) { // bunting along the eaves
        const double x = cx - w * 0.4 + k * w * 0.8 / 6;
        FillPolygon(img, {{x - 2, h * 0.41}, {x + 2, h * 0.41}, {x, h * 0.41 + 4}},
                    k % 2 ? Rgba{40, 70, 160, 255} : Rgba{232, 190, 48, 255});
    }
    return img;
}

RgbaImage ArtBook::IndustryAnimation(int row, int slot)
{
    // Smoke and steam that rise and drift from the working buildings: puffs that grow as they climb,
    // one cycle over the frames so the loop has no seam.
    const tools::IndustryAnimation& a = kIndustryAnimations[row][slot];
    const int w = a.fRight - a.fLeft, h = a.fBottom - a.fTop, frames = a.fFrames;
    RgbaImage img(w * frames, h);
    const bool tall = h * 3 >= w * 2;
    const int puffs = tall ? 3 : 4;
    for (int f = 0; f < frames; ++f)
        for (int k = 0; k < puffs; ++k) {
            const double t = std::fmod(double(f) / frames + double(k) / puffs, 1.0); // 0 rising from the foot
            const double r = std::clamp(std::min(w, h) * (0.1 + 0.18 * t), 1.5, 3.0 + 6.0 * t);
            const double cx =
                tall ? w * (0.35 + 0.3 * t) + std::sin((t + k) * 6) * w * 0.08 : w * (0.1 + 0.8 * t);
            const double cy = tall ? h - r - t * (h - 2 * r) : h * 0.65 - t * h * 0.3;
            const Rgba smoke = Mix({236, 234, 228, 255}, {150, 146, 140, 255}, int(t * 160));
            // Thinning as it rises: the puff's pixels in a checker pattern, denser at its heart.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
                    if (d > r || img.At(f * w + x, y).a) continue;
                    const bool heart = d < r * (0.7 - 0.4 * t);
                    if (heart || (x + y + f) % 2 == 0) img.At(f * w + x, y) = Shade(smoke, heart ? 100 : 88);
                }
        }
    return img;
}

// --- The screen's ground and frame, placards --------------------------------------------------------------

void IndustryToolButton(RgbaImage& img, int left, int top, int width, int height, bool end, bool pressed)
{
    // A plate (drawn for 27 x 37, scaled to the size asked): the end of the turn shows an hourglass, the
    // query button a question mark; pressed, the plate darkens, its bevel turns in and the sign moves a
    // pixel down and right.
    FillRectangle(img, left, top, left + width, top + height, kInk);
    const Rgba face{196, 150, 90, 255}, light{236, 200, 140, 255}, dark{120, 80, 40, 255};
    FillRectangle(img, left + 1, top + 1, left + width - 1, top + height - 1, pressed ? Shade(face, 80) : face);
    FillRectangle(img, left + 1, top + 1, left + width - 1, top + 3, pressed ? dark : light);
    FillRectangle(img, left + 1, top + height - 3, left + width - 1, top + height - 1, pressed ? light : dark);
    const double sx = width / 27.0, sy = height / 37.0, s = std::min(sx, sy);
    const double x0 = left + (pressed ? 1 : 0), y0 = top + (pressed ? 1 : 0);
    auto at = [&](double x, double y) { return std::pair<double, double>{x0 + x * sx, y0 + y * sy}; };
    if (end) {
        FillPolygon(img, {at(5, 7), at(22, 7), at(13.5, 18)}, kInk);
        FillPolygon(img, {at(5, 30), at(22, 30), at(13.5, 19)}, kInk);
        FillPolygon(img, {at(7, 8), at(20, 8), at(13.5, 16)}, {240, 220, 160, 255});
        FillPolygon(img, {at(9, 29), at(18, 29), at(13.5, 23)}, {240, 220, 160, 255});
    } else {
        for (double a = -std::numbers::pi; a < 0.6; a += 0.05) {
            const auto [x, y] = at(13.5 + std::cos(a) * 6, 13 + std::sin(a) * 6);
            FillCircle(img, x, y, 1.5 * s, kInk);
        }
        const auto [x1, y1] = at(13.5, 19);
        const auto [x2, y2] = at(13.5, 25);
        StrokeLine(img, x1, y1, x2, y2, 3 * s, kInk);
        const auto [dx, dy] = at(13.5, 30.5);
        FillCircle(img, dx, dy, 2 * s, kInk);
    }
}

void ArtBook::SiteMarker(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height, int goods)
{
    // A plot staked out with a rope between four stakes, and a sign on a post with the goods on it.
    const double cx = left + width * 0.42, cy = top + height * 0.7, hw = width * 0.4, hh = height * 0.26;
    const std::pair<double, double> corners[4] = {{cx - hw, cy}, {cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}};
    FillPolygon(img, {corners[0], corners[1], corners[2], corners[3]}, Mix(img.At(int(cx), int(cy)), kSand, 120));
    for (int k = 0; k < 4; ++k) {
        const auto [x0, y0] = corners[k];
        const auto [x1, y1] = corners[(k + 1) % 4];
        StrokeLine(img, x0, y0 - 3, x1, y1 - 3, 0.8, {236, 226, 200, 255});
    }
    for (const auto& [x, y] : corners) StrokeLine(img, x, y, x, y - 5, 1.4, kDarkTimber);
    const double postX = left + width - 9;
    StrokeLine(img, postX, top + height - 2, postX, top + 9, 1.6, kDarkTimber);
    FillRectangle(img, int(postX) - 9, top, int(postX) + 9, top + 14, kInk);
    FillRectangle(img, int(postX) - 8, top + 1, int(postX) + 8, top + 13, {226, 208, 164, 255});
    const RgbaImage sign = CommoditySprite(goods, 15, 11);
    if (!sign.Empty()) Over(img, sign, int(postX) - sign.fWidth / 2, top + 7 - sign.fHeight / 2);
}

RgbaImage ArtBook::IndustryBackground(int32_t width, int32_t height)
{
    const RgbaImage& grass = Texture("grass/green");
    const RgbaImage& cobbles = Texture("flat/road");
    const RgbaImage& dirt = Texture("flat/stone-path");
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    const RgbaImage sea = Sea(0);
    if (grass.Empty() || cobbles.Empty() || dirt.Empty() || wood.Empty() || paper.Empty() || sea.Empty())
        return RgbaImage();
    RgbaImage img = Tiled(grass, width, height);
    // The town: paved where the buildings stand and along the streets between them.
    auto pave = [&](int left, int top, int right, int bottom, const RgbaImage& tex) {
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                const double n = Noise(x, y, 5, 8);
                const int inset = std::min({x - left, right - 1 - x, y - top, bottom - 1 - y});
                if (inset < 3 && n * 3 > inset) continue; // ragged edges
                img.At(x, y) = tex.Wrapped(x, y);
            }
    };
    for (const IndustryPlot& p : kIndustryPlots)
        pave(p.fLeft - 8, p.fTop + 6, p.fRight + 8, p.fBottom + 8, dirt);
    pave(50, 186, 590, 200, cobbles);  // the high street
    pave(170, 186, 186, 483, cobbles); // the lane down to the river
    pave(290, 140, 304, 483, cobbles); // the market street
    pave(50, 312, 300, 324, cobbles);  // the mill road
    pave(396, 226, 410, 300, cobbles);
    // The harbour basin under the shipyard, with its quay.
    for (int y = 35; y < 64; ++y)
        for (int x = 232; x < 346; ++x) img.At(x, y) = sea.Wrapped(x, y);
    FillRectangle(img, 232, 64, 346, 68, kStone);
    FillRectangle(img, 232, 68, 346, 69, kInk);
    // The railway: the line comes in from the east to the station.
    for (int x = 330; x < 590; x += 4) FillRectangle(img, x, 167, x + 2, 174, kDarkTimber);
    for (int y : {168, 172}) FillRectangle(img, 330, y, 590, y + 1, kIron);
    // The river in the south-west, past the lumber mill.
    for (int y = 300; y < height; ++y)
        for (int x = 50; x < 200; ++x) {
            const double t = (y - 300) / double(height - 300);
            const double centre = 56 + t * t * 110 + std::sin(t * 5) * 8, half = 9 + t * 4;
            const double d = std::abs(x + 0.5 - centre);
            if (d < half)
                img.At(x, y) = d > half - 1.2 ? kInk : Mix(sea.Wrapped(x, y), kRiverBlue, 60);
            else if (d < half + 3)
                img.At(x, y) = Mix(img.At(x, y), kSand, 140);
        }
    // Fields beyond the town in the south-east.
    for (int y = 404; y < height; ++y)
        for (int x = 420; x < 590; ++x)
            if ((y + x / 3) % 6 < 2) img.At(x, y) = Mix(img.At(x, y), {190, 160, 70, 255}, 120);
    // The empty sites of the buildings a person may build from the start (0-5): a staked plot with a sign
    // that shows the goods the building will make, where every level of the building covers it, so it
    // shows only while the site is empty.
    static constexpr int kSiteGoods[6] = {8, 13, 11, 15, 9, 14};
    for (int b = 0; b < 6; ++b) {
        const IndustryPlot& p = kIndustryPlots[b];
        const int32_t w = p.fRight - p.fLeft, h = p.fBottom - p.fTop;
        std::vector<uint8_t> covered(size_t(w) * size_t(h), 1);
        for (int level = 1; level <= 3; ++level) {
            const RgbaImage art = BuildingArt(b, level);
            if (art.Empty()) return RgbaImage();
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (art.At(x, y).a < 128) covered[size_t(y) * size_t(w) + size_t(x)] = 0;
        }
        // The marker's box nearest the bottom middle of the plot that every level covers (a smaller one
        // where a building's picture leaves no room for the larger).
        int32_t bestLeft = -1, bestTop = -1, markW = 0, markH = 0;
        for (const auto& [markWidth, markHeight] : {std::pair{34, 24}, std::pair{26, 20}}) {
            const int32_t mw = markWidth, mh = markHeight;
            auto fits = [&](int32_t left, int32_t top) {
                for (int32_t y = top; y < top + mh; ++y)
                    for (int32_t x = left; x < left + mw; ++x)
                        if (!covered[size_t(y) * size_t(w) + size_t(x)]) return false;
                return true;
            };
            int64_t best = INT64_MAX;
            for (int32_t top = 0; top + mh <= h; top += 2)
                for (int32_t left = 0; left + mw <= w; left += 2) {
                    const int64_t dx = left + mw / 2 - w / 2, dy = top + mh - h * 9 / 10;
                    const int64_t d = dx * dx + 4 * dy * dy;
                    if (d < best && fits(left, top)) best = d, bestLeft = left, bestTop = top;
                }
            markW = mw, markH = mh;
            if (bestLeft >= 0) break;
        }
        if (bestLeft < 0) continue;
        SiteMarker(img, p.fLeft + bestLeft, p.fTop + bestTop, markW, markH, kSiteGoods[b]);
    }
    // The frame: wood around the town, the toolbar's panel, the info bar, the slots of the placards.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool town = x >= 50 && x < 590 && y >= 35;
            if (!town)
                img.At(x, y) = wood.Wrapped(x, y);
            else if (x == 50 || x == 589 || y == 35)
                img.At(x, y) = kInk;
        }
    auto panel = [&](int left, int top, int right, int bottom, bool sunk, Rgba tint, int amount) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) img.At(x, y) = Mix(paper.Wrapped(x, y), tint, amount);
        const Rgba light = sunk ? Shade(wood.Wrapped(left, top), 50) : Rgba{250, 236, 200, 255};
        const Rgba dark = sunk ? Rgba{250, 236, 200, 255} : kInk;
        FillRectangle(img, left, top, right, top + 1, light);
        FillRectangle(img, left, top, left + 1, bottom, light);
        FillRectangle(img, left, bottom - 1, right, bottom, dark);
        FillRectangle(img, right - 1, top, right, bottom, dark);
    };
    panel(7, 6, 235, 73, false, {0, 0, 0, 255}, 0);
    // The season and the treasury: dark slots, since their text is drawn light with a shadow.
    panel(49, 9, 144, 28, true, {40, 26, 14, 255}, 190);
    panel(146, 9, 224, 28, true, {40, 26, 14, 255}, 190);
    panel(267, 5, 372, 31, false, {0, 0, 0, 255}, 0);
    // The info bar: a pixel or two beyond its text's pane, so no line of the text sits on its edge.
    panel(385, 3, 590, 37, true, {40, 26, 14, 255}, 210);
    panel(600, 31, 630, 75, false, {0, 0, 0, 255}, 0);
    for (int y : {110, 149, 189, 229, 269, 349, 389})
        panel(5, y - 1, 46, y + 36, true, {40, 26, 14, 255}, 120);
    for (int y : {110, 149, 318, 357, 395}) panel(594, y - 1, 635, y + 36, true, {40, 26, 14, 255}, 120);
    panel(594, 188, 635, 270, true, {40, 26, 14, 255}, 120);
    // The end-of-turn and query buttons as the toolbar shows them when they are not pressed.
    IndustryToolButton(img, 12, 33, 27, 37, true, false);
    IndustryToolButton(img, 600, 33, 27, 37, false, false);
    return img;
}

RgbaImage ArtBook::IndustryPlacard(int n, int32_t width, int32_t height)
{
    // The placards around the town (6001 + n - 1): a plate with its sign above and a dark band below for
    // the count. 1 untrained, 2 trained, 3 expert workers; 4 hardware, 5 clothing, 6 furniture; 7 power;
    // 8 the sick, 9 the dead; 10 grain, 11 produce, 12 livestock and fish (twice as tall); 13 labour.
    RgbaImage img(width, height, kInk);
    FillRectangle(img, 1, 1, width - 1, height - 1, {232, 218, 186, 255});
    FillRectangle(img, 1, 1, width - 1, 2, {250, 240, 214, 255});
    FillRectangle(img, 1, height - 13, width - 1, height - 1, {70, 46, 26, 255});
    const int32_t iw = width - 6, ih = height - 16;
    auto put = [&](const RgbaImage& sign, int top, int h) {
        if (sign.Empty()) return false;
        const RgbaImage s = Fit(sign, iw, h, true);
        Over(img, s, (width - s.fWidth) / 2, top + h - s.fHeight);
        return true;
    };
    RgbaImage sign;
    switch (n) {
    case 1:
    case 2:
    case 3:
        sign = WorkerSprite(n, iw, ih);
        break;
    case 4:
        sign = CommoditySprite(15, iw, ih);
        break;
    case 5:
        sign = CommoditySprite(13, iw, ih);
        break;
    case 6:
        sign = CommoditySprite(14, iw, ih);
        break;
    case 7: { // power: a bolt of lightning
        sign = RgbaImage(iw, ih);
        const double s = std::min(iw, ih);
        FillPolygon(sign,
                    {{iw * 0.6, 0},
                     {iw * 0.25, s * 0.55},
                     {iw * 0.5, s * 0.55},
                     {iw * 0.35, double(ih)},
                     {iw * 0.78, s * 0.4},
                     {iw * 0.52, s * 0.4},
                     {iw * 0.72, 0}},
                    {250, 210, 60, 255});
        sign = Outlined(sign, kInk);
        break;
    }
    case 8: { // the sick: a physician's bottle
        sign = RgbaImage(iw, ih);
        FillRectangle(sign, iw / 2 - 3, 1, iw / 2 + 3, 5, {120, 80, 50, 255});
        FillCircle(sign, iw / 2.0, ih * 0.62, ih * 0.36, {60, 120, 80, 255});
        FillRectangle(sign, iw / 2 - 2, 4, iw / 2 + 2, int(ih * 0.35), {60, 120, 80, 255});
        FillRectangle(sign, iw / 2 - 5, int(ih * 0.55), iw / 2 + 5, int(ih * 0.75), {244, 236, 214, 255});
        sign = Outlined(sign, kInk);
        break;
    }
    case 9: { // the dead: a headstone
        sign = RgbaImage(iw, ih);
        FillCircle(sign, iw / 2.0, ih * 0.4, iw * 0.3, {150, 150, 146, 255});
        FillRectangle(sign, int(iw * 0.2), int(ih * 0.4), int(iw * 0.8), ih - 2, {150, 150, 146, 255});
        StrokeLine(sign, iw / 2.0, ih * 0.3, iw / 2.0, ih * 0.7, 1.5, kInk);
        StrokeLine(sign, iw * 0.38, ih * 0.44, iw * 0.62, ih * 0.44, 1.5, kInk);
        FillRectangle(sign, 0, ih - 2, iw, ih, {80, 120, 50, 255});
        sign = Outlined(sign, kInk);
        break;
    }
    case 10:
        sign = CommoditySprite(17, iw, ih);
        break;
    case 11:
        sign = CommoditySprite(18, iw, ih);
        break;
    case 12:
        if (!put(CommoditySprite(20, iw, ih / 2), 2, ih / 2) ||
            !put(CommoditySprite(19, iw, ih / 2), 3 + ih / 2, ih / 2))
            return RgbaImage();
        return img;
    case 13:
        sign = Sprite(kFreecol, std::string(kFreecolImages) + "goods/hammers.png", iw, ih);
        break;
    default:
        break;
    }
    if (!put(sign, 2, ih)) return RgbaImage();
    return img;
}

} // namespace tools
