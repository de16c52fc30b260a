// The battle screens' pictures drawn by the builder: the battlefields, the fort, the wall and trench sheets,
// the toolbar's buttons and the fire and blast animations; the sea, its ships and the wind.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

// The hex grid of the field: 50 x 30 hexes, odd rows half a hex right, as the battle screen's pointer
// counts them. Each edge is a dark line with a light one beside it, so that it shows on every ground.
void HexGrid(RgbaImage& img)
{
    for (int y = 0; y < img.fHeight; ++y) {
        const int row = y / 30;
        const int shift = (row & 1) ? 25 : 0;
        for (int x = 0; x < img.fWidth; ++x) {
            const int across = (x + 50 - shift) % 50;
            if (y % 30 == 0 || across == 0)
                img.At(x, y) = Shade(img.At(x, y), 45);
            else if (y % 30 == 1 || across == 1)
                img.At(x, y) = Lighter(img.At(x, y), 60);
        }
    }
}

// A two-pixel bevel just inside the rectangle: light above and left when raised, below and right when sunk.
void Bevel(RgbaImage& img, int left, int top, int right, int bottom, bool sunk)
{
    const Rgba light = Lighter(kButton, 110), dark = Shade(kButton, 55);
    const Rgba above = sunk ? dark : light, below = sunk ? light : dark;
    for (int k = 0; k < 2; ++k) {
        FillRectangle(img, left + k, top + k, right - k, top + k + 1, above);
        FillRectangle(img, left + k, top + k, left + k + 1, bottom - k, above);
        FillRectangle(img, left + k, bottom - k - 1, right - k, bottom - k, below);
        FillRectangle(img, right - k - 1, top + k, right - k, bottom - k, below);
    }
}

void Cross(RgbaImage& img, double cx, double cy, double r, double width, Rgba colour)
{
    StrokeLine(img, cx - r, cy - r, cx + r, cy + r, width, colour);
    StrokeLine(img, cx - r, cy + r, cx + r, cy - r, width, colour);
}

} // namespace

RgbaImage ArtBook::BattleGround(int type, int32_t width, int32_t height)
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
    return img;
}

RgbaImage ArtBook::BattleField(int type, int32_t width, int32_t height)
{
    RgbaImage img = BattleGround(type, width, height);
    HexGrid(img);
    return img;
}

RgbaImage ArtBook::BattleFort(int32_t width, int32_t height)
{
    RgbaImage img = BattleField(0, width, height);
    // From the field inward: the glacis, the ditch, the rampart's stone face laid in courses, the rampart's
    // earthen top where the garrison stands, then the fort's yard with its barracks' roofs.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double wave = 12 * std::sin(y * std::numbers::pi / 60.0);
            const double at = x - wave;
            if (at > 60) img.At(x, y) = Mix(img.At(x, y), kDarkStone, 140);
            if (at > 104) img.At(x, y) = Mix(kDarkStone, {40, 52, 60, 255}, 160); // the ditch
            if (at > 118) {
                // Courses of stone six pixels high, the joints of alternate courses half a block apart.
                const int course = y / 6;
                const bool joint = y % 6 == 0 || (int(at) + (course & 1) * 7) % 14 == 0;
                img.At(x, y) = joint ? kDarkStone : Mix(kStone, kDarkStone, int(Noise(x, y, 3854u, 8) * 90));
            }
            if (at > 142) img.At(x, y) = Mix(kEarth, kStone, int(Noise(x, y, 3855u, 16) * 100));
            if (x > 206) img.At(x, y) = Mix(kStone, kEarth, 60 + int(Noise(x, y, 3856u, 16) * 60));
        }
    // The barracks: long roofs with a ridge and a chimney, one every 60 pixels down the yard.
    for (int y = 14; y + 40 < height; y += 60) {
        FillRectangle(img, 218, y, 276, y + 36, {150, 70, 50, 255});
        FillRectangle(img, 218, y + 17, 276, y + 19, {96, 40, 30, 255});
        for (int k = 222; k < 276; k += 6) StrokeLine(img, k, y + 1, k, y + 16, 1, {130, 60, 44, 255});
        FillRectangle(img, 262, y + 4, 267, y + 12, kDarkStone);
        FrameRectangle(img, 218, y, 276, y + 36, kBlackInk);
    }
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

RgbaImage ArtBook::BattleButton(const std::string& symbol, bool pressed, int32_t width, int32_t height)
{
    // Raised, or pressed: darker, the light from below and the symbol a pixel down and right.
    RgbaImage img(width, height, kBlackInk);
    const Rgba face = pressed ? Shade(kButton, 78) : kButton;
    FillRectangle(img, 1, 1, width - 1, height - 1, face);
    Bevel(img, 1, 1, width - 1, height - 1, pressed);
    const double cx = width / 2.0 + (pressed ? 1 : 0), cy = height / 2.0 + (pressed ? 1 : 0);
    const double r = std::min(width, height) * 0.3;
    if (symbol == "help") {
        // The question mark of every other screen's help button, in ink with a light cut-in shadow.
        if (!DrawQueryMark(img, cx, cy, r, kBlackInk, Lighter(face, 120))) {
            fError = "the bold book face is missing for the help button's question mark";
            return RgbaImage();
        }
    } else if (symbol == "target") {
        FillCircle(img, cx, cy, r, kBlackInk);
        FillCircle(img, cx, cy, r * 0.7, face);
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
    } else if (symbol == "crew") { // a sailor: head, shoulders and arms
        FillCircle(img, cx, cy - r * 0.75, r * 0.38, kBlackInk);
        FillPolygon(img,
                    {{cx - r * 0.8, cy + r * 1.1},
                     {cx - r * 0.55, cy - r * 0.2},
                     {cx + r * 0.55, cy - r * 0.2},
                     {cx + r * 0.8, cy + r * 1.1}},
                    kBlackInk);
        StrokeLine(img, cx - r * 0.55, cy - r * 0.1, cx - r * 1.3, cy + r * 0.6, 2, kBlackInk);
        StrokeLine(img, cx + r * 0.55, cy - r * 0.1, cx + r * 1.3, cy + r * 0.6, 2, kBlackInk);
    } else if (symbol == "hull") { // a hull seen from the side, holed by a shot
        FillPolygon(img,
                    {{cx - r * 1.9, cy - r * 0.5},
                     {cx + r * 1.9, cy - r * 0.5},
                     {cx + r * 1.3, cy + r * 0.9},
                     {cx - r * 1.3, cy + r * 0.9}},
                    kBlackInk);
        FillCircle(img, cx + r * 0.3, cy + r * 0.15, r * 0.32, face);
        StrokeLine(img, cx - r * 1.9, cy - r * 0.85, cx + r * 1.9, cy - r * 0.85, 1, kBlackInk);
    } else if (symbol == "sails") { // a mast with two square sails, bellied
        StrokeLine(img, cx, cy - r * 1.3, cx, cy + r * 1.3, 2, kBlackInk);
        for (int k = 0; k < 2; ++k) {
            const double top = cy - r * 1.1 + k * r * 1.2, bottom = top + r * 0.95;
            FillPolygon(
                img,
                {{cx - r * 1.3, top}, {cx + r * 1.3, top}, {cx + r * 1.1, bottom}, {cx - r * 1.1, bottom}},
                kBlackInk);
            FillPolygon(img,
                        {{cx - r * 1.0, top + 1.5},
                         {cx + r * 1.0, top + 1.5},
                         {cx + r * 0.85, bottom - 1.5},
                         {cx - r * 0.85, bottom - 1.5}},
                        Lighter(face, 120));
        }
    } else { // the computer's play: a gear
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            StrokeLine(img, cx, cy, cx + r * 1.1 * std::cos(a), cy + r * 1.1 * std::sin(a), 4, kBlackInk);
        }
        FillCircle(img, cx, cy, r * 0.8, kBlackInk);
        FillCircle(img, cx, cy, r * 0.35, face);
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
    } else if (what == "broadside") {
        // Gun smoke along the ship's side with the flashes of its guns: more guns on the larger types.
        const int guns = 3 + std::clamp(frame, 0, 7) / 2;
        for (int i = 0; i < guns; ++i) {
            const double x = 8 + i * (width - 16) / double(std::max(guns - 1, 1));
            const double y = 30 + (i & 1) * 4;
            FillCircle(img, x, y, 7, {214, 212, 206, 255});
            FillCircle(img, x - 2, y - 2, 4, {238, 236, 232, 255});
            FillCircle(img, x + 2, y + 2, 2.5, {250, 190, 60, 255});
        }
    } else if (what == "sinking") {
        // The ship goes down by the stern in its own foam: a tilted mast and hull sinking frame by frame, the
        // foam widening and thinning away.
        const double t = std::clamp(frame, 0, 11) / 11.0;
        const double waterline = 36 + 20 * t;
        if (t < 0.9) {
            const double lean = 0.5 + 0.6 * t;
            StrokeLine(img, cx, waterline, cx + 22 * std::sin(lean),
                       waterline - 30 * std::cos(lean) * (1 - t), 2, {70, 50, 32, 255});
            FillPolygon(img,
                        {{cx - 14 * (1 - t), waterline - 6 * (1 - t)},
                         {cx + 12, waterline - 2},
                         {cx + 10, waterline + 2},
                         {cx - 10 * (1 - t), waterline + 2}},
                        {88, 62, 38, 255});
        }
        const double rx = 10 + 14 * t, ry = 4 + 6 * t;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot((x - cx) / rx, (y - 48) / ry);
                if (d < 1 && d > 0.55 + 0.3 * t)
                    img.At(x, y) = Mix({236, 244, 250, 255}, kClear, int(200 * t));
            }
    } else if (what == "splash") {
        // A shot falls short: a column of spray that rises and falls back into a ring of foam.
        const int f = std::clamp(frame, 0, 5);
        const double rise = f < 3 ? (f + 1) * 12.0 : (6 - f) * 10.0;
        FillPolygon(img, {{cx - 4, 48}, {cx - 1.5, 48 - rise}, {cx + 1.5, 48 - rise}, {cx + 4, 48}},
                    {226, 238, 246, 255});
        FillCircle(img, cx, 48 - rise, 3, {244, 250, 252, 255});
        for (int k = -1; k <= 1; k += 2)
            FillCircle(img, cx + k * (5 + 2 * f), 46, 2 + f * 0.5, {210, 228, 240, 255});
    } else if (what == "taken") {
        Cross(img, cx, cy, std::min(width, height) * 0.35, 2 + frame % 3, {180, 20, 20, 255});
    } else {
        const double r = std::min(width, height) * 0.45 * grow;
        FillCircle(img, cx, cy, r, frame < 3 ? Rgba{250, 160, 40, 255} : Rgba{120, 110, 100, 255});
        FillCircle(img, cx, cy, r * 0.5, frame < 3 ? Rgba{255, 240, 120, 255} : Rgba{90, 84, 76, 255});
    }
    return img;
}

namespace {

constexpr Rgba kDeepInk{28, 22, 18, 255};
constexpr Rgba kBrass{200, 160, 70, 255};

// Paper (or wood) with a tint over the rectangle; falls back to the plain colour without the art.
void Panel(RgbaImage& img, const RgbaImage& texture, int left, int top, int right, int bottom, Rgba tint, int amount)
{
    for (int y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(right, img.fWidth); ++x)
            img.At(x, y) = texture.Empty() ? tint : Mix(texture.Wrapped(x, y), tint, amount);
}

// A brass frame of two pixels just outside the rectangle (where a picture or a text is drawn over).
void BrassFrame(RgbaImage& img, int left, int top, int right, int bottom)
{
    FrameRectangle(img, left - 2, top - 2, right + 2, bottom + 2, Shade(kBrass, 60));
    FrameRectangle(img, left - 1, top - 1, right + 1, bottom + 1, kBrass);
}

// Two sabres crossed over the point (cx, cy), blades up.
void CrossedSabres(RgbaImage& img, double cx, double cy, double r, Rgba blade, Rgba hilt)
{
    for (int side : {-1, 1}) {
        const double bx = cx - side * r, by = cy + r; // the hilt's end
        const double tx = cx + side * r, ty = cy - r; // the point
        StrokeLine(img, bx, by, tx, ty, 2.2, blade);
        StrokeLine(img, bx + side * r * 0.15, by - r * 0.15 - 4, bx + side * r * 0.15 + 8 * side, by - r * 0.15 + 4, 2.5,
                   hilt);
        FillCircle(img, bx, by, 2.5, hilt);
    }
}

} // namespace

RgbaImage ArtBook::BattleFrame(int32_t width, int32_t height, bool sea)
{
    // The battle screen: the field's well (the field view covers 5-580 x 25-475), the info bar's sunken paper
    // strip at 221-581 x 4-24, and the toolbar's column from x 583 with a slot under each of its panes: the help
    // button, the coat of arms, the three command buttons, the current and the pointed-at unit with their
    // experience strips, the computer's button.
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    RgbaImage img(width, height, {120, 84, 50, 255});
    Panel(img, wood, 0, 0, width, height, {120, 84, 50, 255}, 0);
    FillRectangle(img, 4, 24, 581, 476, kDeepInk);
    Panel(img, paper, 3, 3, 218, 23, {255, 255, 255, 255}, 50);
    Bevel(img, 3, 3, 218, 23, true);
    // The info bar writes in the screen's dark text colour: a pale strip of paper under it.
    Panel(img, paper, 220, 3, 582, 25, {255, 255, 255, 255}, 110);
    Bevel(img, 220, 3, 582, 25, true);
    Panel(img, paper, 582, 1, 639, 479, {255, 255, 255, 255}, 30);
    Bevel(img, 582, 1, 639, 479, false);
    auto slot = [&](int left, int top, int right, int bottom) {
        Panel(img, wood, left, top, right, bottom, {40, 26, 14, 255}, 150);
        Bevel(img, left, top, right, bottom, true);
    };
    slot(589, 5, 630, 55);    // help 592-627 x 8-52
    slot(586, 148, 633, 258); // targ, done, retr 592-627 x 151-255
    if (sea) {
        slot(584, 261, 637, 317); // the wind 585-635 x 264-314
        slot(584, 319, 637, 407); // the aim at the crew, hull and sails 585-635 x 322-404
    } else {
        slot(584, 278, 637, 344); // the current unit: its strip 281-291 and picture 291-341
        slot(584, 343, 637, 409); // the pointed-at unit: 345-355 and 356-406
    }
    slot(584, 409, 637, 477); // the computer's button 585-635 x 412-474
    BrassFrame(img, 583, 63, 635, 135); // the coat of arms
    return img;
}

namespace {

// The sea field as the sea battle view lays it out: rows 50 pixels apart across, the six hexes of a row 64
// pixels apart down, an odd row's half a hex lower, from 17 pixels below the top.
constexpr int kSeaRowStep = 50;
constexpr int kSeaHexHeight = 64;
constexpr int kSeaFieldTop = 17;
// Open water where the map's sea art is missing.
constexpr Rgba kSeaWater{72, 112, 150, 255};
constexpr int kSeaRowLength = 6;
// The ship class of each sea type (the two sailing ships, then steam and steel).
constexpr int kSeaTypeClass[8] = {3, 4, 7, 8, 9, 11, 12, 13};
// Where a step in each direction (0-5) takes a ship on the field, in pixels.
constexpr double kSeaStep[6][2] = {{-50, 32}, {0, 64}, {50, 32}, {50, -32}, {0, -64}, {-50, -32}};

} // namespace

RgbaImage ArtBook::OpenWater(int32_t width, int32_t height)
{
    // The map's sea, a shade deeper, with crests of waves here and there.
    const RgbaImage water = Sea(0);
    RgbaImage img(width, height, kSeaWater);
    if (!water.Empty()) img = Tiled(Recolour(water, [](Rgba p) { return Shade(p, 88); }), width, height);
    for (int k = 0; k < width * height / 4200; ++k) {
        const double cx = Hash(uint32_t(k), 1, 3856u) % uint32_t(width),
                     cy = Hash(uint32_t(k), 2, 3856u) % uint32_t(height);
        for (double t = -6; t <= 6; t += 0.5) {
            const int x = int(cx + t), y = int(cy - 1.5 * std::sin((t + 6) / 12 * std::numbers::pi));
            if (x >= 0 && y >= 0 && x < width && y < height)
                img.At(x, y) = Mix(img.At(x, y), {200, 222, 236, 255}, 150);
        }
    }
    return img;
}

RgbaImage ArtBook::BattleSea(int32_t width, int32_t height)
{
    // The open water the fleets meet on.
    RgbaImage img = OpenWater(width, height);
    // The hexes: each row's column of six, every edge a dark line with a lighter one beside it.
    std::vector<uint8_t> edges(size_t(width) * size_t(height), 0); // 1 dark, 2 light
    const auto mark = [&](int x, int y, uint8_t kind) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            uint8_t& e = edges[size_t(y) * size_t(width) + size_t(x)];
            if (e != 1) e = kind;
        }
    };
    for (int row = 0; row * kSeaRowStep < width; ++row) {
        const int left = row * kSeaRowStep;
        const int top = kSeaFieldTop + ((row & 1) ? kSeaHexHeight / 2 : 0);
        for (int c = 0; c <= kSeaRowLength; ++c)
            for (int x = left; x <= left + kSeaRowStep; ++x) {
                mark(x, top + c * kSeaHexHeight, 1);
                mark(x, top + c * kSeaHexHeight + 1, 2);
            }
        for (int y = top; y <= top + kSeaRowLength * kSeaHexHeight; ++y)
            for (const int x : {left, left + kSeaRowStep}) {
                mark(x, y, 1);
                mark(x + 1, y, 2);
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t e = edges[size_t(y) * size_t(width) + size_t(x)];
            if (e == 1) img.At(x, y) = Shade(img.At(x, y), 70);
            if (e == 2) img.At(x, y) = Lighter(img.At(x, y), 30);
        }
    return img;
}

RgbaImage ArtBook::BattleShips(int32_t width, int32_t height)
{
    // Cells of 50 x 50: column = sea type; row 0 the ship facing right, row 1 facing left. The art's ships
    // sail to the left.
    RgbaImage img(width, height, kClear);
    for (int type = 0; type < 8 && type * 50 < width; ++type) {
        const RgbaImage ship = Ship(kSeaTypeClass[type], 48, 44);
        if (ship.Empty()) return RgbaImage();
        for (int row = 0; row < 2 && row * 50 < height; ++row)
            Over(img, row == 0 ? MirrorX(ship) : ship, type * 50 + 1, row * 50 + 3);
    }
    return img;
}

RgbaImage ArtBook::BattleWind(int direction, int32_t width, int32_t height)
{
    // A compass card: the arrow flies the way the wind blows, its feathers upwind, on the field's own
    // directions (a step toward direction d).
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    RgbaImage img(width, height, kParchment);
    Panel(img, paper, 0, 0, width, height, kParchment, 40);
    const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) / 2.0 - 3;
    FillCircle(img, cx, cy, r + 2, Shade(kBrass, 60));
    FillCircle(img, cx, cy, r, {224, 214, 186, 255});
    for (int k = 0; k < 6; ++k) { // a tick toward each direction
        const double len = std::hypot(kSeaStep[k][0], kSeaStep[k][1]);
        const double ux = kSeaStep[k][0] / len, uy = kSeaStep[k][1] / len;
        StrokeLine(img, cx + ux * (r - 5), cy + uy * (r - 5), cx + ux * r, cy + uy * r, 1.5,
                   Shade(kBrass, 50));
    }
    const double len = std::hypot(kSeaStep[direction][0], kSeaStep[direction][1]);
    const double ux = kSeaStep[direction][0] / len, uy = kSeaStep[direction][1] / len;
    const double tipX = cx + ux * (r - 3), tipY = cy + uy * (r - 3);
    const double tailX = cx - ux * (r - 4), tailY = cy - uy * (r - 4);
    StrokeLine(img, tailX, tailY, tipX - ux * 6, tipY - uy * 6, 3, kDeepInk);
    FillPolygon(img,
                {{tipX, tipY},
                 {tipX - ux * 11 - uy * 6, tipY - uy * 11 + ux * 6},
                 {tipX - ux * 11 + uy * 6, tipY - uy * 11 - ux * 6}},
                kDeepInk);
    for (int k = 0; k < 2; ++k) { // the feathers
        const double fx = tailX + ux * (3 + 5 * k), fy = tailY + uy * (3 + 5 * k);
        for (int s = -1; s <= 1; s += 2)
            StrokeLine(img, fx, fy, fx - ux * 5 + s * uy * 5, fy - uy * 5 - s * ux * 5, 1.5, kDeepInk);
    }
    FrameRectangle(img, 0, 0, width, height, kDeepInk);
    return img;
}

RgbaImage ArtBook::BattleEnd(int power, bool won, bool sea, int32_t width, int32_t height)
{
    // The end of a battle: a scene above (a power's standard raised over the field, or fallen in the smoke;
    // at sea over a warship, or over one going down), dark ground below for the dialog's white title, place
    // and result texts (from y 163) and its button. The scene is open country or open sea, without the
    // battlefield's hexes.
    RgbaImage img = sea ? OpenWater(width, height) : BattleGround(won ? 0 : 2, width, height);
    const int horizon = 104, ground = 160;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba top = won ? Rgba{112, 150, 200, 255} : Rgba{88, 84, 86, 255};
            const Rgba low = won ? Rgba{226, 214, 170, 255} : Rgba{150, 120, 96, 255};
            img.At(x, y) = Mix(top, low, y * 256 / horizon);
        }
    if (sea) {
        // The water darkens toward the horizon; a far coast on its left.
        for (int y = horizon; y < ground; ++y)
            for (int x = 0; x < width; ++x)
                img.At(x, y) = Mix(img.At(x, y), {30, 52, 78, 255}, std::max(0, 150 - 3 * (y - horizon)));
        for (int x = 0; x < width / 3; ++x) {
            const int coast = horizon - 2 - int(5 * Noise(x, 0, 3828u, 24)) - (width / 3 - x) / 12;
            for (int y = coast; y < horizon; ++y) img.At(x, y) = Mix(img.At(x, y), {86, 96, 84, 255}, 190);
        }
    } else {
        // Distant hills along the horizon.
        for (int x = 0; x < width; ++x) {
            const int hill = horizon - 8 - int(10 * Noise(x, 0, 3821u, 32));
            for (int y = hill; y < horizon; ++y) img.At(x, y) = Mix(img.At(x, y), {70, 84, 60, 255}, 170);
        }
    }
    if (sea) {
        // The victor's ship of the line under way, or the loser's ironclad low in the water.
        RgbaImage ship = Ship(won ? 4 : 8, 150, 84);
        if (ship.Empty()) ship = RgbaImage(150, 84, kClear);
        if (!won) ship = Recolour(ship, [](Rgba p) { return Shade(p, 70); });
        const int left = won ? 36 : 56, top = won ? 70 : 92;
        Over(img, won ? ship : MirrorX(ship), left, top);
        if (!won) // the sea washing over its lower part
            for (int y = top + 48; y < std::min(ground, top + ship.fHeight); ++y)
                for (int x = left; x < left + ship.fWidth && x < width; ++x)
                    img.At(x, y) = Mix(img.At(x, y), {46, 74, 104, 255}, std::min(230, 120 + 6 * (y - top - 48)));
    }
    if (!won)
        for (int k = 0; k < 14; ++k) { // smoke drifting over the lost field, thinner toward each puff's edge
            const int cx = 10 + int(Hash(uint32_t(k), 1, 3835u) % 215), cy = 40 + int(Hash(uint32_t(k), 2, 3835u) % 100);
            const int r = 12 + int(Hash(uint32_t(k), 3, 3835u) % 14);
            for (int y = std::max(cy - r, 0); y < std::min(cy + r, height); ++y)
                for (int x = std::max(cx - r, 0); x < std::min(cx + r, width); ++x) {
                    const double d = std::hypot(x - cx, y - cy) / r;
                    if (d < 1) img.At(x, y) = Mix(img.At(x, y), {132, 128, 124, 255}, int(200 * (1 - d * d)));
                }
        }
    // The standard: a pole with the power's flag.
    const double baseX = won ? 118 : 96, baseY = 150;
    const double tipX = won ? 118 : 170, tipY = won ? 24 : 118;
    StrokeLine(img, baseX, baseY, tipX, tipY, 3, {90, 62, 36, 255});
    FillCircle(img, tipX, tipY, 3, kBrass);
    const int flagW = 56, flagH = 38;
    if (won) {
        DrawArms(img, power, int(tipX) + 2, int(tipY) + 4, flagW, flagH, true);
        FrameRectangle(img, int(tipX) + 1, int(tipY) + 3, int(tipX) + flagW + 3, int(tipY) + flagH + 5, kDeepInk);
    } else {
        // The flag torn and trailing on the ground.
        RgbaImage flag(flagW, flagH / 2, kClear);
        DrawArms(flag, power, 0, 0, flagW, flagH / 2, true);
        for (int y = 0; y < flag.fHeight; ++y)
            for (int x = 0; x < flag.fWidth; ++x)
                if ((x + 3 * y) % 17 == 0 || Hash(uint32_t(x), uint32_t(y), 3836u) % 9 == 0) flag.At(x, y) = kClear;
        Over(img, flag, int(tipX) - 6, int(tipY) + 6);
    }
    // The texts' ground.
    for (int y = ground; y < height; ++y)
        for (int x = 0; x < width; ++x) img.At(x, y) = Mix(img.At(x, y), won ? Rgba{24, 36, 22, 255} : Rgba{30, 22, 22, 255}, 210);
    FrameRectangle(img, 0, 0, width, height, kDeepInk);
    FrameRectangle(img, 3, ground + 1, width - 3, height - 3, kBrass);
    return img;
}

RgbaImage ArtBook::BattleStart(int32_t width, int32_t height)
{
    // The start of a battle: paper, the map preview's frame (59-383 x 5-185), the two coats of arms (3-55 and
    // 385-437 x 18-90) with crossed sabres under each, the text's panel (12-429 x 197-256) and a plain strip
    // between the two buttons (12-73 and 369-430 x 261-285).
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    RgbaImage img(width, height, kParchment);
    Panel(img, paper, 0, 0, width, height, kParchment, 40);
    FrameRectangle(img, 0, 0, width, height, kDeepInk);
    FrameRectangle(img, 1, 1, width - 1, height - 1, Shade(kBrass, 70));
    BrassFrame(img, 59, 5, 383, 185);
    BrassFrame(img, 3, 18, 55, 90);
    BrassFrame(img, 385, 18, 437, 90);
    CrossedSabres(img, 29, 118, 12, Shade(kStone, 60), kDeepInk);
    CrossedSabres(img, 411, 118, 12, Shade(kStone, 60), kDeepInk);
    Panel(img, paper, 12, 197, 429, 256, {255, 250, 236, 255}, 120);
    FrameRectangle(img, 11, 196, 430, 257, Shade(kBrass, 60));
    for (int x = 90; x < 352; x += 6) FillCircle(img, x, 273, 1.2, Shade(kBrass, 70));
    return img;
}

RgbaImage ArtBook::BriefingPage(int32_t width, int32_t height)
{
    // The minister of war's help page; every text on it is written in white. A dark band behind the title
    // (105-286 x 14-76) and subject (105-286 x 81-112), the coat of arms' frame (295-379 x 12-137), an emblem
    // left of the title; below, a dark slate panel for the topic links, the page links and the body text
    // (21-384 x 146-309).
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    RgbaImage img(width, height, {44, 30, 18, 255});
    Panel(img, wood, 0, 0, width, height, {44, 30, 18, 255}, 150);
    Panel(img, wood, 100, 10, 290, 115, {20, 14, 8, 255}, 120);
    FrameRectangle(img, 100, 10, 290, 115, Shade(kBrass, 60));
    Panel(img, paper, 8, 120, width - 8, height - 6, {30, 34, 40, 255}, 220);
    BrassFrame(img, 8, 120, width - 8, height - 6);
    Panel(img, paper, 295, 12, 379, 137, kParchment, 40);
    BrassFrame(img, 295, 12, 379, 137);
    // The emblem: crossed sabres over a cannon's barrel and two balls.
    FillCircle(img, 50, 60, 36, Shade(kBrass, 45));
    FillCircle(img, 50, 60, 33, {62, 44, 28, 255});
    CrossedSabres(img, 50, 54, 20, {220, 220, 210, 255}, kBrass);
    StrokeLine(img, 30, 80, 70, 72, 7, kDeepInk);
    FillCircle(img, 38, 90, 4, kDeepInk);
    FillCircle(img, 62, 90, 4, kDeepInk);
    FrameRectangle(img, 0, 0, width, height, kDeepInk);
    return img;
}

} // namespace tools
