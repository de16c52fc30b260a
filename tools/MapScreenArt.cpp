// The strategic map screen's pictures: the frame around the map (wood, with the sunken bars of the season,
// treasury and information texts and the toolbar's panel) and the toolbar's buttons, each a bevelled plate
// with a symbol drawn in ink.
#include <cmath>
#include <numbers>

#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kButtonFace{196, 150, 90, 255};
constexpr Rgba kButtonLight{236, 200, 140, 255};
constexpr Rgba kButtonDark{120, 80, 40, 255};

void Bevel(RgbaImage& img, int left, int top, int right, int bottom, bool sunk)
{
    const Rgba light = sunk ? kButtonDark : kButtonLight;
    const Rgba dark = sunk ? kButtonLight : kButtonDark;
    FillRectangle(img, left, top, right, top + 1, light);
    FillRectangle(img, left, top, left + 1, bottom, light);
    FillRectangle(img, left, bottom - 1, right, bottom, dark);
    FillRectangle(img, right - 1, top, right, bottom, dark);
}

// A compass rose in ink: the eight points, the north one filled red, and a ring.
void CompassRose(RgbaImage& img, double cx, double cy, double r)
{
    const Rgba ink = kParchment;
    for (double a = 0; a < 2 * std::numbers::pi; a += 0.02)
        FillCircle(img, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62, 0.7, ink);
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4 - std::numbers::pi / 2;
        const double len = k % 2 ? r * 0.55 : r;
        const double side = r * (k % 2 ? 0.1 : 0.16);
        const double tx = cx + std::cos(a) * len, ty = cy + std::sin(a) * len;
        const double px = -std::sin(a) * side, py = std::cos(a) * side;
        const Rgba fill = k == 0 ? Rgba{190, 50, 36, 255} : ink;
        FillPolygon(img, {{cx + px, cy + py}, {tx, ty}, {cx - px, cy - py}}, fill);
    }
    FillCircle(img, cx, cy, 2, kInk);
}

} // namespace

RgbaImage ArtBook::MapFrame(int32_t width, int32_t height, bool editor)
{
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (wood.Empty() || paper.Empty()) return RgbaImage();
    RgbaImage img(width, height, kInk);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.At(x, y) = wood.Wrapped(x, y);
    auto panel = [&](int left, int top, int right, int bottom, bool sunk, Rgba tint, int amount) {
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = left; x < right && x < width; ++x)
                img.At(x, y) = Mix(paper.Wrapped(x, y), tint, amount);
        Bevel(img, left, top, right, bottom, sunk);
    };
    // The map's well (the map covers it), the season and treasury bar, the information bar. The toolbar's
    // readouts and the unit panel's texts are light, so the places they stand on are dark.
    FillRectangle(img, 4, 26, 518, 476, kInk);
    panel(3, 6, 182, 25, true, {40, 26, 14, 255}, 210);
    FrameRectangle(img, 98, 6, 101, 25, kButtonDark);
    panel(240, 5, 515, 26, true, {40, 26, 14, 255}, 210);
    // The toolbar: the buttons' row at the top, the compass's place (where the map editor shows its
    // overview of the world), the screen buttons, the unit panel.
    panel(519, 4, 638, 48, false, {0, 0, 0, 255}, 0);
    panel(521, 52, 636, 116, true, {40, 26, 14, 255}, 160);
    CompassRose(img, 578.5, 84, 27);
    panel(519, 117, 638, 146, false, {0, 0, 0, 255}, 0);
    panel(519, 148, 638, 450, false, {52, 36, 22, 255}, 200);
    panel(519, 451, 638, 476, false, {0, 0, 0, 255}, 0);
    // The buttons of the top row that the screen keeps hidden until pressed show here: the zoom, the game
    // menu's flag and the help query (the technology button draws itself between them). The map editor has
    // only the flag (it has no fleets' map and no help topics).
    for (const auto& [symbol, left] : {std::pair{"zoom", 521}, std::pair{"menu", 579}, std::pair{"query", 608}})
        if (!editor || std::string_view(symbol) == "menu")
            Over(img, MapButton(symbol, false, 25, 35), left, 8);
    // The editor's number of the country the next province goes to is typed in dark ink: on paper.
    if (editor) panel(537, 437, 603, 463, true, {250, 240, 215, 255}, 120);
    return img;
}

RgbaImage ArtBook::MapButton(const std::string& symbol, bool pressed, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kInk);
    FillRectangle(img, 1, 1, width - 1, height - 1, pressed ? Shade(kButtonFace, 80) : kButtonFace);
    Bevel(img, 1, 1, width - 1, height - 1, pressed);
    const double cx = width / 2.0 + (pressed ? 1 : 0);
    const double cy = height / 2.0 + (pressed ? 1 : 0);
    const double r = std::min(width, height) * 0.32;
    const Rgba ink = kInk;
    if (symbol == "trade") {
        // Scales: a beam on a post, two pans.
        StrokeLine(img, cx, cy - r, cx, cy + r, 2, ink);
        StrokeLine(img, cx - r, cy - r * 0.6, cx + r, cy - r * 0.6, 2, ink);
        FillPolygon(img, {{cx - r - 3, cy + 1}, {cx - r + 3, cy + 1}, {cx - r, cy - r * 0.6}}, ink);
        FillPolygon(img, {{cx + r - 3, cy + 1}, {cx + r + 3, cy + 1}, {cx + r, cy - r * 0.6}}, ink);
        StrokeLine(img, cx - r * 0.6, cy + r, cx + r * 0.6, cy + r, 2, ink);
    } else if (symbol == "transport") {
        // A railway: two rails and their sleepers.
        StrokeLine(img, cx - r * 0.5, cy - r, cx - r * 0.5, cy + r, 1.5, ink);
        StrokeLine(img, cx + r * 0.5, cy - r, cx + r * 0.5, cy + r, 1.5, ink);
        for (double y = cy - r; y <= cy + r; y += r * 0.5) StrokeLine(img, cx - r, y, cx + r, y, 1.5, ink);
    } else if (symbol == "city") {
        // A factory: a saw-tooth roof and a chimney.
        FillRectangle(img, int(cx - r), int(cy), int(cx + r), int(cy + r), ink);
        FillPolygon(img, {{cx - r, cy}, {cx - r, cy - r * 0.5}, {cx, cy}}, ink);
        FillPolygon(img, {{cx, cy}, {cx, cy - r * 0.5}, {cx + r * 0.6, cy}}, ink);
        FillRectangle(img, int(cx + r * 0.6), int(cy - r), int(cx + r), int(cy), ink);
    } else if (symbol == "diplomacy") {
        // A sealed letter.
        FrameRectangle(img, int(cx - r), int(cy - r * 0.6), int(cx + r), int(cy + r * 0.7), ink);
        StrokeLine(img, cx - r, cy - r * 0.6, cx, cy + r * 0.1, 1.5, ink);
        StrokeLine(img, cx + r, cy - r * 0.6, cx, cy + r * 0.1, 1.5, ink);
        FillCircle(img, cx, cy + r * 0.2, 2, {170, 30, 30, 255});
    } else if (symbol == "technology") {
        // A lamp's bulb.
        FillCircle(img, cx, cy - r * 0.3, r * 0.7, {250, 230, 120, 255});
        StrokeLine(img, cx - r * 0.3, cy + r * 0.5, cx + r * 0.3, cy + r * 0.5, 2, ink);
        StrokeLine(img, cx - r * 0.2, cy + r * 0.8, cx + r * 0.2, cy + r * 0.8, 2, ink);
    } else if (symbol == "next") {
        // An arrow to the right: the next unit.
        StrokeLine(img, cx - r, cy, cx + r * 0.3, cy, 2.5, ink);
        FillPolygon(img, {{cx + r * 0.2, cy - r * 0.6}, {cx + r, cy}, {cx + r * 0.2, cy + r * 0.6}}, ink);
    } else if (symbol == "later") {
        // A clock: wait until later.
        FillCircle(img, cx, cy, r, ink);
        FillCircle(img, cx, cy, r - 1.5, kParchment);
        StrokeLine(img, cx, cy, cx, cy - r * 0.7, 1.5, ink);
        StrokeLine(img, cx, cy, cx + r * 0.5, cy, 1.5, ink);
    } else if (symbol == "done") {
        // A tick: no orders this turn.
        StrokeLine(img, cx - r, cy, cx - r * 0.2, cy + r * 0.8, 2.5, ink);
        StrokeLine(img, cx - r * 0.2, cy + r * 0.8, cx + r, cy - r * 0.8, 2.5, ink);
    } else if (symbol == "defend") {
        // A shield: stay and defend.
        FillPolygon(img, {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, ink);
        FillPolygon(img,
                    {{cx - r + 2, cy - r + 2},
                     {cx + r - 2, cy - r + 2},
                     {cx + r - 2, cy - 1},
                     {cx, cy + r - 3},
                     {cx - r + 2, cy - 1}},
                    {170, 30, 30, 255});
    } else if (symbol == "disband" || symbol == "garrison") {
        // A cross: disband, or the garrison's tower.
        if (symbol == "disband") {
            StrokeLine(img, cx - r, cy - r, cx + r, cy + r, 2.5, ink);
            StrokeLine(img, cx + r, cy - r, cx - r, cy + r, 2.5, ink);
        } else {
            FillRectangle(img, int(cx - r * 0.6), int(cy - r * 0.6), int(cx + r * 0.6), int(cy + r), ink);
            for (int k = -1; k <= 1; ++k)
                FillRectangle(img, int(cx + k * r * 0.5 - 2), int(cy - r), int(cx + k * r * 0.5 + 2),
                              int(cy - r * 0.5), ink);
        }
    } else if (symbol == "bombard") {
        // A cannon ball and its smoke.
        FillCircle(img, cx - r * 0.3, cy + r * 0.3, r * 0.5, ink);
        FillCircle(img, cx + r * 0.5, cy - r * 0.5, r * 0.3, {150, 150, 150, 255});
    } else if (symbol == "zoom") {
        // A magnifying glass.
        FillCircle(img, cx - r * 0.2, cy - r * 0.2, r * 0.8, ink);
        FillCircle(img, cx - r * 0.2, cy - r * 0.2, r * 0.8 - 2, {200, 220, 240, 255});
        StrokeLine(img, cx + r * 0.3, cy + r * 0.3, cx + r, cy + r, 3, ink);
    } else if (symbol == "endturn") {
        // The end of the turn: an hourglass at the left, then a bar of the plate.
        FillPolygon(img, {{6, 3}, {16, 3}, {11, 9}}, ink);
        FillPolygon(img, {{6, double(height) - 3}, {16, double(height) - 3}, {11, 9}}, ink);
        for (int x = 22; x < width - 8; x += 6)
            FillRectangle(img, x, height / 2 - 1, x + 3, height / 2 + 1, ink);
    } else if (symbol == "posture0" || symbol == "posture1" || symbol == "posture2") {
        // The fleet's posture: one, two or three pennants, from careful to bold.
        const int n = symbol.back() - '0' + 1;
        for (int k = 0; k < n; ++k) {
            const double x = cx - (n - 1) * 4 + k * 8;
            StrokeLine(img, x, cy - r, x, cy + r, 1.5, ink);
            FillPolygon(img, {{x, cy - r}, {x + 6, cy - r * 0.6}, {x, cy - r * 0.2}}, {170, 30, 30, 255});
        }
    } else if (symbol == "menu") {
        // A flag on its staff: the game menu.
        StrokeLine(img, cx - r * 0.8, cy - r * 1.1, cx - r * 0.8, cy + r * 1.2, 1.5, ink);
        FillPolygon(img,
                    {{cx - r * 0.7, cy - r * 1.1},
                     {cx + r * 1.0, cy - r * 0.85},
                     {cx + r * 0.6, cy - r * 0.45},
                     {cx + r * 1.0, cy - r * 0.05},
                     {cx - r * 0.7, cy + r * 0.1}},
                    {170, 30, 30, 255});
    } else if (symbol == "query") {
        for (double a = -std::numbers::pi; a < 0.6; a += 0.05)
            FillCircle(img, cx + std::cos(a) * r * 0.6, cy - r * 0.4 + std::sin(a) * r * 0.6, 1.2, ink);
        StrokeLine(img, cx, cy, cx, cy + r * 0.4, 2, ink);
        FillCircle(img, cx, cy + r * 0.8, 1.5, ink);
    } else if (symbol == "message") {
        FrameRectangle(img, 3, 2, width - 3, height - 2, ink);
    } else if (symbol == "panel") {
        // A plain sunken panel (the navy toolbar's background).
        const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
        if (paper.Empty()) return RgbaImage();
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                img.At(x, y) = Mix(paper.Wrapped(x, y), {40, 26, 14, 255}, 120);
        Bevel(img, 0, 0, width, height, true);
    }
    return img;
}

} // namespace tools
