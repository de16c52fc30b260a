// Drawing helpers the data set's art shares; see ArtDraw.h.
#include "tools/ArtDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace tools::draw {

// A number from a position and a seed that repeats on every machine: the noise of drawn edges.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps modulo 2^32 by definition, so large products lose their high bits
    // the same way everywhere. Signed integers here would make the overflow undefined.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth noise in [0, 1) of a period of 64 pixels, so a drawn edge repeats across tiles.
double Noise(double x, double y, uint32_t seed, int cell)
{
    cell = std::max(1, cell);
    // The number of noise cells before the pattern repeats: a cell of 16 gives 4. The cell must
    // divide 64 for the repeat to fall on 64 pixels; 24 would give 2 cells and repeat after 48.
    const int period = std::max(1, 64 / cell); // a cell wider than the period makes one flat cell
    const double fx = x / cell, fy = y / cell;
    // floor rather than a plain cast, which would round toward zero: x = -1 with a cell of 16 must
    // land in cell -1 at 0.9375, not in cell 0.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int i, int j) {
        // The second modulo brings negative cells into range: with a period of 4, cell -1 becomes
        // 3, the same value its neighbour across the seam uses.
        return double(Hash(uint32_t(((i % period) + period) % period),
                           uint32_t(((j % period) + period) % period), seed) &
                      0xFFFF) /
               65536.0;
    };
    // Eases the position within the cell so the slope is zero at its borders and no crease shows
    // there; 0.25 becomes 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

Rgba Mix(Rgba a, Rgba b, int t) // t 0..256: 0 gives a, 256 gives b
{
    // Dividing by 256 lets t = 256 reach b exactly. A t outside 0..256 can leave the byte range
    // and wrap in the cast.
    auto m = [&](uint8_t x, uint8_t y) { return uint8_t((x * (256 - t) + y * t) / 256); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba Shade(Rgba p, int percent)
{
    auto s = [&](uint8_t v) { return uint8_t(std::clamp(v * percent / 100, 0, 255)); };
    return {s(p.r), s(p.g), s(p.b), p.a};
}

Rgba Lighter(Rgba c, int t)
{
    // White borrows the alpha of c, so the mix leaves the transparency unchanged.
    return Mix(c, {255, 255, 255, c.a}, t);
}

Rgba Tint(Rgba p, Rgba tint, int percent)
{
    const int grey = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
    auto t = [&](uint8_t c) {
        // Half of grey times tint over 100, plus half of a blend from grey to tint by percent.
        // Grey 200, tint 100 and 50 percent give 100 + 50 + 25 = 175. Bright inputs pass 255,
        // hence the clamp.
        return uint8_t(std::clamp(grey * c / 200 + grey * (100 - percent) / 200 + c * percent / 200, 0, 255));
    };
    return {t(tint.r), t(tint.g), t(tint.b), p.a};
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len = dx * dx + dy * dy;
    // Where the point projects onto the line, 0 at a and 1 at b. A segment of no length takes t =
    // 0 and measures to a.
    double t = len > 0 ? ((x - ax) * dx + (y - ay) * dy) / len : 0;
    // Past either end the nearest point is the end itself: (5, 3) against (0, 0)-(4, 0) gives t =
    // 1.25, cut to 1.
    t = std::clamp(t, 0.0, 1.0);
    const double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// A bright outline around the opaque part of a sprite (the highlighted form of a unit).
RgbaImage Outlined(const RgbaImage& src, Rgba colour)
{
    RgbaImage out(src.fWidth, src.fHeight);
    for (int y = 0; y < src.fHeight; ++y)
        for (int x = 0; x < src.fWidth; ++x) {
            if (src.At(x, y).a >= 128) continue;
            bool edge = false;
            for (int j = -1; j <= 1 && !edge; ++j)
                for (int i = -1; i <= 1 && !edge; ++i) {
                    const int sx = x + i, sy = y + j;
                    // Neighbours beyond the border count as transparent. The picture does not
                    // grow, so a sprite touching its border gets no outline on that side.
                    edge =
                        sx >= 0 && sy >= 0 && sx < src.fWidth && sy < src.fHeight && src.At(sx, sy).a >= 128;
                }
            if (edge) out.At(x, y) = colour;
        }
    Over(out, src, 0, 0);
    return out;
}

RgbaImage Greyed(const RgbaImage& src)
{
    return Recolour(src, [](Rgba p) {
        // Squeezes the brightness into 40..231: black becomes 40, and white 255 becomes 191 + 40.
        const uint8_t g = uint8_t((p.r * 30 + p.g * 59 + p.b * 11) / 100 * 3 / 4 + 40);
        return Rgba{g, g, g, p.a};
    });
}

std::vector<std::string> Words(const std::string& recipe)
{
    std::istringstream in(recipe);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

int Number(const std::vector<std::string>& words, size_t i, int fallback)
{
    // Only plain digits count as a number, so "-5" and "3.5" give the fallback.
    if (i >= words.size() || words[i].empty() ||
        words[i].find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::stoi(words[i]);
}

void DrawStar(RgbaImage& img, double cx, double cy, double r, Rgba colour)
{
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight) continue;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double a = std::atan2(dy, dx) + std::numbers::pi / 2, d = std::sqrt(dx * dx + dy * dy);
            // Five points: the radius swings between r and r / 2.5 around the circle.
            const double k = std::fmod(a * 5 / (2 * std::numbers::pi) + 100.5, 1.0);
            // With r = 10 the edge runs from 4 at k = 0.5 to 10 at k = 0. The 100.5 added above
            // keeps fmod's argument positive, since a can be negative.
            const double edge = r / 2.5 + (r - r / 2.5) * std::abs(k - 0.5) * 2;
            if (d <= edge) img.At(x, y) = colour;
        }
}

void FillPolygon(RgbaImage& img, const std::vector<std::pair<double, double>>& points, Rgba colour)
{
    if (points.size() < 3) return;
    double top = points[0].second, bottom = top;
    for (const auto& p : points) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(img.fHeight - 1, int(std::ceil(bottom)));
         ++y) {
        const double cy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // Counting an end on the scan line as above it makes an outline passing through a
            // corner cross once, not twice. It also skips level edges, which would divide by zero
            // below.
            if ((a.second <= cy) == (b.second <= cy)) continue;
            xs.push_back(a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit. Crossings at 2.5 and 5.5 fill pixels 2, 3
        // and 4, so shapes sharing an edge neither overlap nor leave a gap.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = std::max(0, int(std::ceil(xs[k] - 0.5)));
                 x < std::min(img.fWidth, int(std::ceil(xs[k + 1] - 0.5))); ++x)
                img.At(x, y) = colour;
    }
}

namespace {

// The figures 0-9 of a 3 x 5 face, a row a number of three bits (the left pixel the highest bit).
constexpr uint8_t kFigures[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

} // namespace

int DigitsWidth(const std::string& digits)
{
    // Four pixels a figure less the gap after the last: "12" is 7 wide.
    return digits.empty() ? 0 : int(digits.size()) * 4 - 1;
}

int DrawDigits(RgbaImage& img, int x, int y, const std::string& digits, Rgba colour)
{
    for (size_t i = 0; i < digits.size(); ++i) {
        // A character that is no digit still keeps its four-pixel place, because the position
        // comes from i.
        if (digits[i] < '0' || digits[i] > '9') continue;
        const uint8_t* f = kFigures[digits[i] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                const int px = x + int(i) * 4 + col, py = y + row;
                if ((f[row] >> (2 - col)) & 1 && px >= 0 && py >= 0 && px < img.fWidth && py < img.fHeight)
                    img.At(px, py) = colour;
            }
    }
    return DigitsWidth(digits);
}

void FrameRectangle(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba colour)
{
    // right and bottom are exclusive: left 2 and right 6 cover columns 2 to 5. A side outside the
    // picture is left out, not moved to the border.
    for (int32_t x = std::max(left, 0); x < std::min(right, img.fWidth); ++x) {
        if (top >= 0 && top < img.fHeight) img.At(x, top) = colour;
        if (bottom - 1 >= 0 && bottom - 1 < img.fHeight) img.At(x, bottom - 1) = colour;
    }
    for (int32_t y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y) {
        if (left >= 0 && left < img.fWidth) img.At(left, y) = colour;
        if (right - 1 >= 0 && right - 1 < img.fWidth) img.At(right - 1, y) = colour;
    }
}

RgbaImage Tiled(const RgbaImage& texture, int32_t width, int32_t height)
{
    RgbaImage out(width, height);
    if (texture.Empty()) return out;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) out.At(x, y) = texture.Wrapped(x, y);
    return out;
}

} // namespace tools::draw
