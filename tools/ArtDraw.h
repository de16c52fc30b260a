// Drawing helpers the data set's art shares: colours, noise, outlines, shapes and the recipe words.
// Everything is integer arithmetic or double arithmetic on the same inputs, so the same art gives the
// same bytes on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ArtImage.h"

namespace tools::draw {

// Where the art packages keep the files the recipes take.
constexpr const char* kWesnoth = "wesnoth-*-data";
constexpr const char* kFreeciv = "freeciv-data";
constexpr const char* kFreecol = "freecol";
constexpr const char* kWesnothTerrain = "usr/share/games/wesnoth/*/data/core/images/terrain/";
constexpr const char* kFreecolImages = "usr/share/games/freecol/default/resources/images/";
constexpr const char* kFreecolUi = "usr/share/games/freecol/base/resources/images/ui/";
constexpr const char* kAmplio = "usr/share/games/freeciv/amplio2/";

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kInk{40, 30, 22, 255};
constexpr Rgba kSand{214, 196, 140, 255};
constexpr Rgba kRiverBlue{52, 92, 150, 255};
constexpr Rgba kRiverLight{96, 140, 190, 255};
constexpr Rgba kHighlight{255, 226, 64, 255};
constexpr Rgba kParchment{236, 226, 200, 255};
constexpr Rgba kGold{224, 182, 48, 255};

// A number from a position and a seed that repeats on every machine: the noise of drawn edges.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);
// Smooth noise in [0, 1) of a period of 64 pixels (a map tile), so a drawn edge repeats across tiles. The
// cell (a divisor of 64) is the size of the noise's features.
double Noise(double x, double y, uint32_t seed, int cell);

Rgba Mix(Rgba a, Rgba b, int t); // t 0..256: 0 gives a, 256 gives b
Rgba Shade(Rgba p, int percent);
Rgba Lighter(Rgba c, int t); // toward white by t / 256
// The brightness of p in the colour tint, percent saying how much of the tint's own colour shows.
Rgba Tint(Rgba p, Rgba tint, int percent);

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by);

// A one-pixel outline around the opaque part of a sprite (the highlighted form of a unit).
RgbaImage Outlined(const RgbaImage& src, Rgba colour);
// The grey, faded form of a picture (a unit that is not available).
RgbaImage Greyed(const RgbaImage& src);

void DrawStar(RgbaImage& img, double cx, double cy, double r, Rgba colour);
// Fills the polygon of the points (even-odd rule, pixel centres).
void FillPolygon(RgbaImage& img, const std::vector<std::pair<double, double>>& points, Rgba colour);
// Writes a number in a 3 x 5 pixel figure face, one pixel between figures; returns the width drawn.
int DrawDigits(RgbaImage& img, int x, int y, const std::string& digits, Rgba colour);
int DigitsWidth(const std::string& digits);
// A frame one pixel wide just inside the rectangle.
void FrameRectangle(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba colour);
// A picture covered with a texture repeated from its top-left corner.
RgbaImage Tiled(const RgbaImage& texture, int32_t width, int32_t height);

// The words of a recipe, and the number at position i (fallback when it is not a number).
std::vector<std::string> Words(const std::string& recipe);
int Number(const std::vector<std::string>& words, size_t i, int fallback = -1);

} // namespace tools::draw
