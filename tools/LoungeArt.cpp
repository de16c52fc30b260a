// The network lounge's pictures.
#include "tools/LoungeArt.h"

#include "tools/ArtDraw.h"

#include <algorithm>
#include <cmath>

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kWood{92, 58, 34, 255};
constexpr Rgba kDarkWood{58, 36, 22, 255};
constexpr Rgba kBrass{196, 160, 82, 255};
constexpr Rgba kPaper{226, 208, 164, 255};
constexpr Rgba kGreen{46, 96, 58, 255};

// The great powers' colours, in power order, as the maps colour them (power 2 green, power 3 yellow).
constexpr Rgba kPowerColours[7] = {{176, 40, 36, 255},  {36, 64, 150, 255},  {44, 120, 60, 255},
                                   {214, 182, 44, 255}, {120, 48, 130, 255}, {220, 120, 40, 255},
                                   {90, 160, 190, 255}};

void Fill(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba colour)
{
    for (int32_t y = std::max(0, top); y < std::min(img.fHeight, bottom); ++y)
        for (int32_t x = std::max(0, left); x < std::min(img.fWidth, right); ++x) img.At(x, y) = colour;
}

// Grained wood over the whole picture.
void Panel(RgbaImage& img, Rgba base, uint32_t seed)
{
    for (int32_t y = 0; y < img.fHeight; ++y)
        for (int32_t x = 0; x < img.fWidth; ++x) {
            const double grain = Noise(x * 0.02, y * 0.35, seed, 24);
            img.At(x, y) = Shade(base, int(85 + 30 * grain));
        }
}

// A sunk field: dark edge above and left, light below and right.
void Sunk(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height, Rgba inside)
{
    Fill(img, left, top, left + width, top + height, inside);
    FrameRectangle(img, left - 1, top - 1, left + width, top + height, Shade(kDarkWood, 60));
    FrameRectangle(img, left - 2, top - 2, left + width + 1, top + height + 1, kBrass);
}

void Disc(RgbaImage& img, double cx, double cy, double r, Rgba colour, bool glow)
{
    for (int32_t y = 0; y < img.fHeight; ++y)
        for (int32_t x = 0; x < img.fWidth; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r) img.At(x, y) = glow ? Lighter(colour, int(std::max(0.0, 160 - 160 * d / r))) : colour;
            else if (d <= r + 1.2) img.At(x, y) = kInk;
        }
}

// A door in its frame: the architrave, the leaf's four raised panels, the knob and its keyhole plate, and
// the step before it (the click zone that leaves the lounge is the whole door).
void Door(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const int32_t right = left + width, bottom = top + height;
    Fill(img, left, top, right, bottom, Shade(kDarkWood, 70));
    FrameRectangle(img, left, top, right - 1, bottom - 1, kInk);
    for (int32_t k = 1; k < 5; ++k)
        FrameRectangle(img, left + k, top + k, right - 1 - k, bottom - 1, k < 3 ? Lighter(kWood, 50) : kWood);
    const int32_t leafLeft = left + 6, leafTop = top + 6, leafRight = right - 6, leafBottom = bottom - 5;
    for (int32_t y = leafTop; y < leafBottom; ++y)
        for (int32_t x = leafLeft; x < leafRight; ++x) {
            const double grain = Noise(x * 0.35, y * 0.02, 4602, 24);
            img.At(x, y) = Shade(Lighter(kWood, 20), int(80 + 30 * grain));
        }
    // Two columns of panels, the upper ones taller.
    const int32_t gap = std::max<int32_t>(4, (leafRight - leafLeft) / 10);
    const int32_t panelWidth = (leafRight - leafLeft - 3 * gap) / 2;
    const int32_t upper = (leafBottom - leafTop - 3 * gap) * 3 / 5;
    const int32_t lower = leafBottom - leafTop - 3 * gap - upper;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row) {
            const int32_t x = leafLeft + gap + column * (panelWidth + gap);
            const int32_t y = leafTop + gap + row * (upper + gap);
            const int32_t h = row == 0 ? upper : lower;
            Fill(img, x, y, x + panelWidth, y + h, Shade(kWood, 92));
            Fill(img, x, y, x + panelWidth, y + 1, Shade(kDarkWood, 60));
            Fill(img, x, y, x + 1, y + h, Shade(kDarkWood, 60));
            Fill(img, x, y + h - 1, x + panelWidth, y + h, Lighter(kWood, 70));
            Fill(img, x + panelWidth - 1, y, x + panelWidth, y + h, Lighter(kWood, 70));
        }
    // The knob on the plate, at the leaf's right, a little below the middle.
    const int32_t knobX = leafRight - gap - std::max<int32_t>(3, width / 24);
    const int32_t knobY = leafTop + (leafBottom - leafTop) * 11 / 20;
    const int32_t plate = std::max<int32_t>(3, width / 30);
    Fill(img, knobX - plate, knobY - 3 * plate, knobX + plate + 1, knobY + 3 * plate, Shade(kBrass, 80));
    FrameRectangle(img, knobX - plate, knobY - 3 * plate, knobX + plate, knobY + 3 * plate - 1, kInk);
    Disc(img, knobX + 0.5, knobY - plate + 0.5, plate + 1.5, kBrass, true);
    Fill(img, knobX, knobY + plate, knobX + 1, knobY + 2 * plate + 1, kInk);
    // The step.
    Fill(img, left - 3, bottom - 4, right + 3, bottom, Shade(kPaper, 70));
    FrameRectangle(img, left - 3, bottom - 4, right + 2, bottom - 1, kInk);
}

// The writing desk where the players' letters are written: the desk's top, a sheet with lines of writing,
// the inkwell and its quill.
void Desk(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const int32_t right = left + width, bottom = top + height;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            const double grain = Noise(x * 0.03, y * 0.4, 4603, 24);
            img.At(x, y) = Shade(kWood, int(90 + 25 * grain));
        }
    FrameRectangle(img, left, top, right - 1, bottom - 1, kInk);
    FrameRectangle(img, left + 1, top + 1, right - 2, bottom - 2, Lighter(kWood, 60));
    // The sheet, its lines of writing and the signature's flourish.
    const int32_t sheetLeft = left + 5, sheetTop = top + 5, sheetRight = right - 12, sheetBottom = bottom - 5;
    Fill(img, sheetLeft + 2, sheetTop + 2, sheetRight + 2, sheetBottom + 2, Shade(kDarkWood, 60));
    Fill(img, sheetLeft, sheetTop, sheetRight, sheetBottom, Lighter(kPaper, 90));
    FrameRectangle(img, sheetLeft, sheetTop, sheetRight - 1, sheetBottom - 1, Shade(kPaper, 70));
    for (int32_t y = sheetTop + 6, k = 0; y < sheetBottom - 8; y += 6, ++k)
        for (int32_t x = sheetLeft + 4; x < sheetRight - 4 - (k % 3) * 5; ++x)
            if (Hash(uint32_t(x), uint32_t(y), 4603) % 7 != 0) img.At(x, y) = Shade(kInk, 140);
    for (double t = 0; t < 1; t += 0.02)
        img.At(int32_t(sheetLeft + 6 + 14 * t), int32_t(sheetBottom - 5 - 3 * std::sin(t * 9))) = kInk;
    // The inkwell at the upper right, the quill standing in it.
    const double wellX = right - 8, wellY = top + 14;
    Disc(img, wellX, wellY, 4, kInk, false);
    FillPolygon(img, {{wellX, wellY - 2}, {wellX + 8, top + 1.0}, {wellX + 5, top + 1.0}, {wellX - 1, wellY - 3}},
                Lighter(kPaper, 120));
}

// The coat stand beside the door, in its alcove (the lounge's second way out): a turned pole on its feet, a top hat and a
// greatcoat on its pegs.
void CoatStand(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const double cx = left + width / 2.0;
    const int32_t bottom = top + height;
    Fill(img, int32_t(cx) - 2, top + 8, int32_t(cx) + 2, bottom - 6, kDarkWood);
    Fill(img, int32_t(cx) - 1, top + 8, int32_t(cx), bottom - 6, Lighter(kWood, 40));
    FillPolygon(img, {{cx - 2, bottom - 8.0}, {cx - 16, bottom - 1.0}, {cx - 13, bottom - 1.0}, {cx, bottom - 6.0}},
                kDarkWood);
    FillPolygon(img, {{cx + 2, bottom - 8.0}, {cx + 16, bottom - 1.0}, {cx + 13, bottom - 1.0}, {cx, bottom - 6.0}},
                kDarkWood);
    Disc(img, cx, top + 7, 3, kBrass, true);
    // The greatcoat hangs from the left peg, the hat sits on the right one.
    FillPolygon(img, {{cx - 3, top + 14.0}, {cx - 17, top + 22.0}, {cx - 20, top + 62.0}, {cx - 2, top + 64.0}},
                Shade(kGreen, 70));
    FillPolygon(img, {{cx - 3, top + 14.0}, {cx - 9, top + 20.0}, {cx - 6, top + 40.0}}, Shade(kGreen, 45));
    Fill(img, int32_t(cx) + 4, top + 16, int32_t(cx) + 16, top + 18, kInk);
    Fill(img, int32_t(cx) + 6, top + 4, int32_t(cx) + 14, top + 16, kInk);
    Fill(img, int32_t(cx) + 6, top + 13, int32_t(cx) + 14, top + 14, Shade(kPowerColours[0], 80));
}

// The lounge's furniture, where the template's panes and click zones lie: the information bar, the door
// out ('cncl') and the coat stand beside it ('canc'), the niche of the coat of arms, the writing desk
// ('send'), the well of the world's map and the game's name plate, the seven slot rows and the plate of the
// message line and start button. Every text the lounge writes light stands on dark wood; the information
// bar writes dark, on paper.
void Furniture(RgbaImage& img)
{
    Sunk(img, 33, 26, 234, 18, kPaper);
    Sunk(img, 302, 14, 324, 180, kDarkWood);
    Sunk(img, 304, 202, 319, 17, Shade(kDarkWood, 80));
    for (int i = 0; i < 7; ++i) {
        const bool left = i < 4;
        const int row = left ? i : i - 4;
        const int32_t x = left ? 104 : 325;
        const int32_t y = 300 + 39 * row;
        Sunk(img, x, y, 212, 30, Shade(kDarkWood, 90));
    }
    Door(img, 40, 55, 152, 225);
    Sunk(img, 40, 280, 55, 84, Shade(kPaper, 62));
    CoatStand(img, 40, 282, 55, 82);
    Sunk(img, 225, 71, 59, 90, Shade(kDarkWood, 80));
    Desk(img, 230, 204, 55, 60);
    Sunk(img, 325, 417, 209, 32, Shade(kDarkWood, 80));
}

// The lounge while this machine waits for the others: wood panelling under the furniture.
RgbaImage Screen(int32_t width, int32_t height)
{
    RgbaImage img(width, height, kWood);
    Panel(img, kWood, 4601);
    Furniture(img);
    return img;
}

// The furniture alone, to stand on another picture (the gathering lounge's engraving).
RgbaImage FurnitureOnly(int32_t width, int32_t height)
{
    RgbaImage img(width, height, kClear);
    Furniture(img);
    return img;
}

// Pressed, the face darkens, the bevel turns and the arrow moves a pixel down and right.
RgbaImage StartButton(bool pressed, int32_t width, int32_t height)
{
    const Rgba face = pressed ? Shade(kGreen, 75) : kGreen;
    RgbaImage img(width, height, face);
    Panel(img, face, 4604);
    FrameRectangle(img, 0, 0, width - 1, height - 1, pressed ? Shade(kBrass, 60) : kBrass);
    FrameRectangle(img, 2, 2, width - 3, height - 3, pressed ? kBrass : Shade(kBrass, 70));
    // An arrow pointing on.
    const int32_t shift = pressed ? 1 : 0;
    const double cy = height / 2.0 + shift;
    FillPolygon(img, {{width - 26.0 + shift, cy - 10}, {width - 10.0 + shift, cy}, {width - 26.0 + shift, cy + 10}},
                kBrass);
    Fill(img, 12 + shift, int32_t(cy) - 3, width - 26 + shift, int32_t(cy) + 3, kBrass);
    return img;
}

RgbaImage Light(int state, int32_t width, int32_t height)
{
    static constexpr Rgba kLamps[5] = {
        {230, 170, 40, 255}, {70, 200, 80, 255}, {150, 150, 150, 255}, {200, 40, 40, 255}, {30, 30, 30, 255}};
    RgbaImage img(width, height, kDarkWood);
    Panel(img, kDarkWood, 4606);
    FrameRectangle(img, 0, 0, width - 1, height - 1, kBrass);
    Disc(img, width / 2.0, height / 2.0, std::min(width, height) / 2.0 - 4, kLamps[std::clamp(state, 0, 4)],
         state != 4);
    return img;
}

RgbaImage Chip(int power, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kPowerColours[std::clamp(power, 0, 6)]);
    FrameRectangle(img, 0, 0, width - 1, height - 1, kBrass);
    FrameRectangle(img, 1, 1, width - 2, height - 2, kInk);
    return img;
}

RgbaImage Dialog(int32_t width, int32_t height, bool join)
{
    RgbaImage img(width, height, kPaper);
    Panel(img, kPaper, join ? 4640 : 4650);
    FrameRectangle(img, 0, 0, width - 1, height - 1, kInk);
    FrameRectangle(img, 3, 3, width - 4, height - 4, kBrass);
    if (join) {
        Sunk(img, 18, 39, 270, 21, Lighter(kPaper, 120));
        Sunk(img, 18, 97, 270, 181, Lighter(kPaper, 80));
    } else {
        Sunk(img, 7, 8, 322, 50, Lighter(kPaper, 120));
    }
    return img;
}

// State 0 checked, 1 checked and pressed, 2 unchecked, 3 unchecked and pressed, 4 disabled.
RgbaImage Box(int power, int state, int32_t width, int32_t height)
{
    const bool pressed = state == 1 || state == 3;
    const bool checked = state <= 1;
    const Rgba colour = state == 4 ? Rgba{150, 140, 120, 255} : kPowerColours[std::clamp(power, 0, 6)];
    RgbaImage img(width, height, kPaper);
    Fill(img, 2, 2, width - 2, height - 2, pressed ? Shade(colour, 70) : colour);
    FrameRectangle(img, 0, 0, width - 1, height - 1, kInk);
    FrameRectangle(img, 1, 1, width - 2, height - 2, pressed ? Shade(kBrass, 60) : kBrass);
    if (checked) {
        const Rgba tick = Lighter(kPaper, 200);
        for (double t = 0; t <= 1.0; t += 0.02) {
            const double x1 = 8 + 5 * t, y1 = 11 + 5 * t;
            const double x2 = 13 + 9 * t, y2 = 16 - 11 * t;
            for (int d = -1; d <= 1; ++d) {
                img.At(int32_t(x1), std::clamp(int32_t(y1) + d, 0, height - 1)) = tick;
                img.At(std::min(int32_t(x2), width - 1), std::clamp(int32_t(y2) + d, 0, height - 1)) = tick;
            }
        }
    }
    return img;
}

} // namespace

RgbaImage LoungeArt(const std::string& recipe, int32_t width, int32_t height)
{
    const std::vector<std::string> w = Words(recipe);
    const std::string what = w.size() > 1 ? w[1] : "";
    const int n = Number(w, 2);
    if (width <= 0 || height <= 0) return RgbaImage();
    if (what == "screen") return Screen(width, height);
    if (what == "furniture") return FurnitureOnly(width, height);
    if (what == "start") return StartButton(n == 1, width, height);
    if (what == "light" && n >= 0 && n < 5) return Light(n, width, height);
    if (what == "chip" && n >= 0 && n < 7) return Chip(n, width, height);
    if (what == "join") return Dialog(width, height, true);
    if (what == "message") return Dialog(width, height, false);
    if (what == "box" && n >= 0 && n < 35) return Box(n / 5, n % 5, width, height);
    return RgbaImage();
}

} // namespace tools
