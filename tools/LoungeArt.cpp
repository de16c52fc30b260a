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

// The great powers' colours, in power order.
constexpr Rgba kPowerColours[7] = {{176, 40, 36, 255},  {36, 64, 150, 255},  {214, 182, 44, 255},
                                   {44, 120, 60, 255},  {120, 48, 130, 255}, {220, 120, 40, 255},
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

RgbaImage Screen(int32_t width, int32_t height)
{
    RgbaImage img(width, height, kWood);
    Panel(img, kWood, 4601);
    // The map's frame, the game name's plate and the two columns of slot rows.
    Sunk(img, 302, 14, 324, 180, kDarkWood);
    Sunk(img, 304, 202, 319, 17, Shade(kDarkWood, 80));
    for (int i = 0; i < 7; ++i) {
        const bool left = i < 4;
        const int row = left ? i : i - 4;
        const int32_t x = left ? 104 : 325;
        const int32_t y = 300 + 39 * row;
        Sunk(img, x, y, 212, 30, Shade(kDarkWood, 90));
    }
    // The door that leaves the lounge, the message desk and the coat's niche.
    Sunk(img, 44, 60, 144, 215, Shade(kDarkWood, 70));
    for (int32_t y = 70; y + 40 < 270; y += 48) FrameRectangle(img, 54, y, 178, y + 40, Shade(kWood, 120));
    Disc(img, 170, 170, 6, kBrass, true);
    Sunk(img, 232, 206, 51, 56, kPaper);
    for (int32_t y = 216; y < 256; y += 8) Fill(img, 238, y, 276, y + 1, Shade(kInk, 150));
    Sunk(img, 225, 71, 59, 90, Shade(kDarkWood, 80));
    Sunk(img, 42, 280, 51, 82, Shade(kDarkWood, 70));
    // The waiting lounge's message plate stays dark (no start).
    Sunk(img, 325, 417, 209, 32, Shade(kDarkWood, 80));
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
    if (what == "start") return StartButton(n == 1, width, height);
    if (what == "light" && n >= 0 && n < 5) return Light(n, width, height);
    if (what == "chip" && n >= 0 && n < 7) return Chip(n, width, height);
    if (what == "join") return Dialog(width, height, true);
    if (what == "message") return Dialog(width, height, false);
    if (what == "box" && n >= 0 && n < 35) return Box(n / 5, n % 5, width, height);
    return RgbaImage();
}

} // namespace tools
