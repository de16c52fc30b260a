// The land battle screen's pictures drawn by the builder: the battlefields, the fort, the wall and trench
// sheets, the toolbar's buttons and the fire and blast animations.
#include <cmath>
#include <numbers>

#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kStone{150, 140, 120, 255};
constexpr Rgba kDarkStone{96, 88, 76, 255};
constexpr Rgba kEarth{110, 80, 50, 255};
constexpr Rgba kButton{196, 150, 90, 255};
constexpr Rgba kBlackInk{20, 16, 12, 255};

// A faint hex grid of the field: 50 x 30 hexes, odd rows half a hex right.
void HexGrid(RgbaImage& img)
{
    for (int y = 0; y < img.fHeight; ++y) {
        const int row = y / 30;
        const int shift = (row & 1) ? 25 : 0;
        for (int x = 0; x < img.fWidth; ++x) {
            const bool edge = y % 30 == 0 || (x + 50 - shift) % 50 == 0;
            if (edge) img.At(x, y) = Shade(img.At(x, y), 88);
        }
    }
}

void Cross(RgbaImage& img, double cx, double cy, double r, double width, Rgba colour)
{
    StrokeLine(img, cx - r, cy - r, cx + r, cy + r, width, colour);
    StrokeLine(img, cx - r, cy + r, cx + r, cy - r, width, colour);
}

} // namespace

RgbaImage ArtBook::BattleField(int type, int32_t width, int32_t height)
{
    static const char* const kTextures[4] = {"grass/green", "grass/semi-dry", "grass/dry", "hills/regular"};
    const RgbaImage& texture = Texture(kTextures[type & 3]);
    RgbaImage img(width, height, {104, 130, 70, 255});
    if (!texture.Empty()) img = Tiled(texture, width, height);
    // Light and shade of the ground, the same for every build.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double n = Noise(x, y, 3800u + uint32_t(type), 32);
            img.At(x, y) = Shade(img.At(x, y), 88 + int(n * 20));
        }
    HexGrid(img);
    return img;
}

RgbaImage ArtBook::BattleFort(int32_t width, int32_t height)
{
    RgbaImage img = BattleField(0, width, height);
    // The glacis and the bastion's face from top to bottom, the town behind.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double wave = 12 * std::sin(y * std::numbers::pi / 60.0);
            if (x > 60 + wave) img.At(x, y) = Mix(img.At(x, y), kDarkStone, 140);
            if (x > 140 + wave) img.At(x, y) = Mix(kStone, kEarth, int(Noise(x, y, 3854u, 16) * 120));
        }
    for (int y = 10; y < height; y += 60) FillRectangle(img, 170, y, 230, y + 36, Shade(kStone, 70));
    return img;
}

RgbaImage ArtBook::BattleWalls(int level, int32_t width, int32_t height)
{
    // Cells of 50: kind (odd row, even row, joining) x state (standing, broken, open gate, held gate), then
    // the seven fort poses' back pieces (row 0) and front pieces (row 1) from x 600.
    RgbaImage img(width, height, kClear);
    const Rgba stone = Shade(kStone, 80 + 10 * level);
    for (int kind = 0; kind < 3; ++kind)
        for (int state = 0; state < 4; ++state) {
            const int x = (kind * 4 + state) * 50;
            if (x + 50 > width) continue;
            const int left = kind == 2 ? x + 20 : x + 15;
            const int right = kind == 2 ? x + 30 : x + 35;
            const int top = state == 1 ? 32 : 12;
            if (state >= 2) {
                FillRectangle(img, left, 12, left + 4, 50, stone);
                FillRectangle(img, right - 4, 12, right, 50, stone);
                if (state == 3) FillRectangle(img, left + 4, 40, right - 4, 46, kEarth);
            } else {
                FillRectangle(img, left, top, right, 50, stone);
                FrameRectangle(img, left, top, right, 50, kBlackInk);
                for (int y = top + 6; y < 50; y += 8) StrokeLine(img, left, y, right, y, 1, kDarkStone);
            }
        }
    // A fort hex's works: behind the unit a low rampart at the hex's back edge (the cell stands 20 pixels
    // above the hex), in front of it a parapet of earth-filled baskets over the hex's lower edge that hides
    // the garrison's legs, not its body.
    for (int pose = 0; pose < 7; ++pose) {
        const int x = 600 + pose * 50;
        if (x + 50 > width) continue;
        FillRectangle(img, x + 3, 22, x + 47, 30, Shade(kEarth, 80));
        FillRectangle(img, x + 3, 22, x + 47, 24, Shade(kEarth, 120));
        if (height < 100) continue;
        for (int k = 0; k < 5; ++k) {
            const double cx = x + 7 + k * 9;
            FillCircle(img, cx, 50 + 41, 5, kBlackInk);
            FillCircle(img, cx, 50 + 41, 4, Shade(kEarth, 110));
            StrokeLine(img, cx - 3, 50 + 40, cx + 3, 50 + 40, 1, Shade(kEarth, 140));
        }
        FillRectangle(img, x + 2, 50 + 44, x + 48, 50 + 50, Shade(kEarth, 75));
    }
    return img;
}

RgbaImage ArtBook::BattleTrenches(int32_t width, int32_t height)
{
    // Pieces of 50 x 30: a trench from the hex centre toward direction 0-5, then the fresh pit.
    static constexpr double kDx[6] = {12, 25, 12, -12, -25, -12};
    static constexpr double kDy[6] = {-15, 0, 15, 15, 0, -15};
    RgbaImage img(width, height, kClear);
    for (int d = 0; d < 6; ++d) {
        const double cx = d * 50 + 25, cy = 15;
        if (cx + 25 > width) continue;
        StrokeLine(img, cx, cy, cx + kDx[d], cy + kDy[d], 5, kEarth);
    }
    if (width >= 350) FillCircle(img, 325, 15, 6, Shade(kEarth, 70));
    return img;
}

RgbaImage ArtBook::BattleButton(const std::string& symbol, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kBlackInk);
    FillRectangle(img, 1, 1, width - 1, height - 1, kButton);
    FrameRectangle(img, 2, 2, width - 2, height - 2, Shade(kButton, 70));
    const double cx = width / 2.0, cy = height / 2.0;
    const double r = std::min(width, height) * 0.3;
    if (symbol == "help") {
        FillCircle(img, cx, cy - r * 0.3, r * 0.7, kBlackInk);
        FillCircle(img, cx, cy - r * 0.3, r * 0.4, kButton);
        FillCircle(img, cx, cy + r * 0.9, r * 0.18, kBlackInk);
    } else if (symbol == "target") {
        FillCircle(img, cx, cy, r, kBlackInk);
        FillCircle(img, cx, cy, r * 0.7, kButton);
        StrokeLine(img, cx - r * 1.2, cy, cx + r * 1.2, cy, 2, kBlackInk);
        StrokeLine(img, cx, cy - r * 1.2, cx, cy + r * 1.2, 2, kBlackInk);
    } else if (symbol == "done") {
        StrokeLine(img, cx - r, cy, cx - r * 0.2, cy + r * 0.8, 3, kBlackInk);
        StrokeLine(img, cx - r * 0.2, cy + r * 0.8, cx + r, cy - r * 0.8, 3, kBlackInk);
    } else if (symbol == "retreat") {
        StrokeLine(img, cx - r, cy, cx + r, cy, 3, kBlackInk);
        StrokeLine(img, cx - r, cy, cx - r * 0.3, cy - r * 0.7, 3, kBlackInk);
        StrokeLine(img, cx - r, cy, cx - r * 0.3, cy + r * 0.7, 3, kBlackInk);
    } else if (symbol == "placed") {
        StrokeLine(img, cx, cy - r, cx, cy + r, 3, kBlackInk);
        StrokeLine(img, cx, cy + r, cx - r * 0.7, cy + r * 0.3, 3, kBlackInk);
        StrokeLine(img, cx, cy + r, cx + r * 0.7, cy + r * 0.3, 3, kBlackInk);
    } else if (symbol == "swap") {
        StrokeLine(img, cx - r, cy - r * 0.4, cx + r, cy - r * 0.4, 2, kBlackInk);
        StrokeLine(img, cx + r, cy - r * 0.4, cx + r * 0.5, cy - r, 2, kBlackInk);
        StrokeLine(img, cx - r, cy + r * 0.4, cx + r, cy + r * 0.4, 2, kBlackInk);
        StrokeLine(img, cx - r, cy + r * 0.4, cx - r * 0.5, cy + r, 2, kBlackInk);
    } else { // the computer's play: a gear
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            StrokeLine(img, cx, cy, cx + r * 1.1 * std::cos(a), cy + r * 1.1 * std::sin(a), 4, kBlackInk);
        }
        FillCircle(img, cx, cy, r * 0.8, kBlackInk);
        FillCircle(img, cx, cy, r * 0.35, kButton);
    }
    return img;
}

RgbaImage ArtBook::BattleBlast(const std::string& what, int frame, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kClear);
    const double cx = width / 2.0, cy = height / 2.0;
    const double grow = (frame + 1) / 6.0;
    if (what == "musket") {
        // Puffs of smoke along the line of muskets.
        for (int i = 0; i < 4; ++i)
            FillCircle(img, 8 + i * (width - 16) / 3.0, cy + 6, 3 + 3 * (frame + 1), Mix({230, 230, 225, 255}, kClear, 0));
        if (frame == 0)
            for (int i = 0; i < 4; ++i) FillCircle(img, 8 + i * (width - 16) / 3.0, cy + 6, 3, {250, 200, 60, 255});
    } else if (what == "taken") {
        Cross(img, cx, cy, std::min(width, height) * 0.35, 2 + frame % 3, {180, 20, 20, 255});
    } else {
        const double r = std::min(width, height) * 0.45 * grow;
        FillCircle(img, cx, cy, r, frame < 3 ? Rgba{250, 160, 40, 255} : Rgba{120, 110, 100, 255});
        FillCircle(img, cx, cy, r * 0.5, frame < 3 ? Rgba{255, 240, 120, 255} : Rgba{90, 84, 76, 255});
    }
    return img;
}

} // namespace tools
