// The full screens and dialog backgrounds, composed from the art packages' textures (paper, wood, leather),
// freecol's engravings and text in the data set's faces; the set-up screen's globe ("globe FRAME FRAMES
// [LEFT TOP]", on the sheet it lies on),
// the status screen's tabs ("tab N") and the event notices' engravings ("notice N"). A picture list names a
// screen by a recipe that reads as the screen's template does: the places of its panes and click zones,
// each with what the picture shows there:
//   screen BACKGROUND|ELEMENT|ELEMENT|...
// BACKGROUND: "paper", "wood", "leather", "sea" (an engraved map's) or "engraving NAME" (the whole
// picture, toned to sepia).
// ELEMENT: "KIND LEFT TOP WIDTH HEIGHT [NAME] [TEXT]" with KIND one of
//   button    a raised wooden plate with its label (what a click zone or a button pane sits on)
//   pressed   the same plate pressed in
//   card      an engraving NAME framed on paper, its caption TEXT on a plate below (a large click zone);
//             NAME "laurels" draws a laurel wreath over a ruled ledger page instead of an engraving
//   seal      a round seal with TEXT (a round click zone)
//   well      a sunken dark well (a list, a map or a picture is drawn over it)
//   field     a sunken paper field (text panes drawn over it)
//   sheet     a raised paper sheet
//   engraving the engraving NAME in a double frame
//   heading   TEXT in the bold book face, as large as fits; title the same in light letters
//   text      TEXT in the book face, centred; label the same left aligned; caption light bold letters,
//             left aligned (on wood)
//   rule      an inked double rule; frame an inked double frame; border a light band between dark lines
//             at the rectangle's edge (a dialog's, so it stands out on any screen)
//   wood      a plain wooden band (a toolbar's)
//   shade     the rectangle darkened (a tab not chosen)
//   stripes   ruled ledger rows, TEXT the row height; track a thin sunken groove (a slider's)
//   gauge     a sunken glass column with a scale beside it (a volume slider's); TEXT "filled" fills it
//   art       "art LEFT TOP WIDTH HEIGHT RECIPE": another picture's recipe drawn there (a button's
//             released look on the screen, a coat of arms)

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "oslayer/GfxText.h"
#include "tools/ArtDraw.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kWoodLight{222, 184, 128, 255};
constexpr Rgba kWoodDark{92, 58, 30, 255};
constexpr Rgba kPlate{186, 140, 84, 255};
constexpr Rgba kWell{34, 26, 20, 255};
constexpr Rgba kLabel{250, 236, 200, 255};
constexpr Rgba kShadow{20, 12, 6, 255};
constexpr Rgba kSepia{112, 74, 40, 255};
constexpr Rgba kGilt{226, 190, 112, 255}; // a dialog's border band
constexpr int32_t kBorderBand = 2;
constexpr int32_t kTabNumeralHeight = 22; // a status tab's roman figure, and its label's letters below
constexpr int32_t kTabLabelHeight = 14;

constexpr Rgba kLeather{96, 40, 30, 255}; // a book's binding
constexpr int32_t kScreenWidth = 640; // a full screen picture's size
constexpr int32_t kScreenHeight = 480;

// The engravings of freecol's interface, by the short names the recipes use.
std::string EngravingFile(const std::string& name)
{
    return std::string(kFreecolImages) + "ui/" + name + ".png";
}

// One element of a screen recipe.
struct Element {
    std::string fKind;
    int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    std::string fName; // the engraving of a card or an engraving
    std::string fText;
};

bool ParseElement(const std::string& text, Element& out)
{
    std::istringstream in(text);
    if (!(in >> out.fKind >> out.fLeft >> out.fTop >> out.fWidth >> out.fHeight)) return false;
    if (out.fWidth <= 0 || out.fHeight <= 0) return false;
    if (out.fKind == "card" || out.fKind == "engraving") in >> out.fName;
    if (out.fKind == "art") {
        // The rest is another picture's recipe.
        std::getline(in, out.fName);
        out.fName.erase(0, out.fName.find_first_not_of(' '));
        return !out.fName.empty();
    }
    std::getline(in, out.fText);
    out.fText.erase(0, out.fText.find_first_not_of(' '));
    return true;
}

void Bevel(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, bool sunk, int width = 2)
{
    for (int k = 0; k < width; ++k) {
        const Rgba light = sunk ? kWoodDark : Lighter(kWoodLight, 40 - 16 * k);
        const Rgba dark = sunk ? Lighter(kWoodLight, 40 - 16 * k) : kWoodDark;
        FillRectangle(img, left + k, top + k, right - k, top + k + 1, light);
        FillRectangle(img, left + k, top + k, left + k + 1, bottom - k, light);
        FillRectangle(img, left + k, bottom - k - 1, right - k, bottom - k, dark);
        FillRectangle(img, right - k - 1, top + k, right - k, bottom - k, dark);
    }
}

// A picture scaled to cover the rectangle (cropped to its middle), clipped to the image.
void Cover(RgbaImage& img, const RgbaImage& art, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (art.Empty() || width <= 0 || height <= 0) return;
    // Scale so both sides cover, then crop the middle.
    const int64_t sw = art.fWidth, sh = art.fHeight;
    int32_t w = width, h = int32_t(int64_t(width) * sh / sw);
    if (h < height) {
        h = height;
        w = int32_t(int64_t(height) * sw / sh);
    }
    const RgbaImage scaled = Scale(art, w, h);
    const RgbaImage part = Crop(scaled, (w - width) / 2, (h - height) / 2, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t ix = left + x, iy = top + y;
            if (ix < 0 || iy < 0 || ix >= img.fWidth || iy >= img.fHeight) continue;
            // Transparent parts of the art show what lies under it.
            const Rgba p = part.At(x, y);
            img.At(ix, iy) = Mix(img.At(ix, iy), Rgba{p.r, p.g, p.b, 255}, p.a * 256 / 255);
        }
}

// Toned toward an old print's brown ink on paper.
Rgba Sepia(Rgba p)
{
    const int lum = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
    return Mix(Tint({uint8_t(lum), uint8_t(lum), uint8_t(lum), 255}, {255, 226, 180, 255}, 100), p, 64);
}

void Darken(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba tint, int amount)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, img.fWidth); ++x)
            img.At(x, y) = Mix(img.At(x, y), tint, amount);
}

// A laurel wreath around a gold star over a ruled ledger page (the high scores' card): two branches of
// leaves rising from a red bow to either side of the star.
void Laurels(RgbaImage& img)
{
    const int32_t w = img.fWidth, h = img.fHeight;
    for (int32_t y = 5; y < h; y += 6) {
        Darken(img, 0, y, w, y + 1, kInk, 50);
        // Written rows: a name at the left, a score at the right.
        const int32_t name = 14 + int32_t(Hash(uint32_t(y), 1, 9) % 18),
                      score = 8 + int32_t(Hash(uint32_t(y), 2, 9) % 6);
        Darken(img, 6, y - 2, 6 + name, y - 1, kSepia, 120);
        Darken(img, w - 6 - score, y - 2, w - 6, y - 1, kSepia, 120);
    }
    const double cx = w / 2.0, cy = h / 2.0 + 1, r = std::min(w, h) * 0.42;
    constexpr Rgba kLeaf{58, 96, 40, 255}, kLeafLight{104, 146, 64, 255};
    for (int side = -1; side <= 1; side += 2) {
        for (double a = 0.35; a < 2.7; a += 0.03) {
            const double x = cx + side * r * std::sin(a), y = cy + r * std::cos(a);
            FillCircle(img, x, y, 0.9, kWoodDark);
        }
        for (double a = 0.45; a < 2.6; a += 0.32) {
            const double x = cx + side * r * std::sin(a), y = cy + r * std::cos(a);
            const double tx = side * std::cos(a), ty = -std::sin(a); // along the branch, upward
            const double nx = side * std::sin(a), ny = std::cos(a);  // away from the middle
            const double len = r * 0.38;
            for (int k = -1; k <= 1; k += 2) {
                const double dx = 0.75 * tx + 0.65 * k * nx, dy = 0.75 * ty + 0.65 * k * ny;
                const double px = -dy * len * 0.28, py = dx * len * 0.28;
                const double mx = x + dx * len * 0.5, my = y + dy * len * 0.5;
                FillPolygon(img,
                            {{x, y}, {mx + px, my + py}, {x + dx * len, y + dy * len}, {mx - px, my - py}},
                            k > 0 ? kLeaf : kLeafLight);
            }
        }
    }
    FillCircle(img, cx - 3, cy + r, 2.2, Rgba{170, 36, 30, 255});
    FillCircle(img, cx + 3, cy + r, 2.2, Rgba{170, 36, 30, 255});
    DrawStar(img, cx, cy - 1, r * 0.45, kGold);
}

// A volume gauge: a sunken glass column with a scale on either side, empty or filled with gold from the
// foot up (the slider shows the filled picture below its level and the empty one above it).
void Gauge(RgbaImage& img, int32_t l, int32_t t, int32_t r, int32_t b, bool filled)
{
    FillRectangle(img, l, t, r, b, kWell);
    for (int32_t x = l; x < r; ++x) {
        // Rounded glass: light down the left third, darker at the sides.
        const double u = (x + 0.5 - l) / std::max(1, r - l);
        const int shine = int(std::max(0.0, 1 - std::fabs(u - 0.35) * 3) * 90);
        for (int32_t y = t; y < b; ++y) {
            Rgba p = filled ? Shade(kGold, 55 + int(45 * std::sin(u * std::numbers::pi))) : kWell;
            img.At(x, y) = Mix(p, Rgba{255, 250, 230, 255}, shine / (filled ? 2 : 3));
        }
    }
    Bevel(img, l - 2, t - 2, r + 2, b + 2, true, 2);
    for (int32_t k = 0; k <= 8; ++k) {
        const int32_t y = b - 1 - (b - t - 1) * k / 8, len = k % 4 == 0 ? 8 : 4;
        FillRectangle(img, l - 4 - len, y, l - 4, y + 1, kInk);
        FillRectangle(img, r + 4, y, r + 4 + len, y + 1, kInk);
    }
}

} // namespace

// Text in one of the data set's faces (0 the book face, 1 its bold, 2 the bold sans), drawn three times as
// large and averaged down so its edges are smooth before the palette takes them. The size is the largest
// up to maxHeight whose lines fit the rectangle; flags as the game's text boxes (centred by default).
bool ArtBook::ScreenText(RgbaImage& img, int face, int32_t left, int32_t top, int32_t width, int32_t height,
                         const std::string& text, Rgba colour, int32_t maxHeight, bool shadow, bool leftAligned)
{
    if (text.empty()) return true;
    static const char* const kFiles[3][2] = {
        {"usr/share/fonts/*/fonts-oldstandard/OldStandard-Regular.ttf", "usr/share/fonts/*/dejavu/DejaVuSerif.ttf"},
        {"usr/share/fonts/*/fonts-oldstandard/OldStandard-Bold.ttf", "usr/share/fonts/*/dejavu/DejaVuSerif-Bold.ttf"},
        {"usr/share/fonts/*/dejavu/DejaVuSans-Bold.ttf", "usr/share/fonts/*/dejavu/DejaVuSans-Bold.ttf"},
    };
    // Text set at 12 pixels or less takes the book face's small cut, as the game's own small text does: the
    // nineteenth-century letters lose their hairlines there ("Fabric" read "Fabrie").
    constexpr int32_t kSmallCutHeight = 12;
    constexpr int32_t kScale = 3;
    const std::string folder = os::FontFolder();
    const uint32_t flags = (leftAligned ? os::kTextLeft : os::kTextCenter) | os::kTextWordBreak;
    int32_t size = std::max<int32_t>(8, maxHeight);
    os::Font font;
    os::IntPoint extent{};
    for (bool small : {false, true}) {
        std::optional<std::filesystem::path> file;
        if (!small) file = fSources.Find("fonts-oldstandard", kFiles[face][0]);
        if (!file) file = fSources.Find("fonts-dejavu-core", kFiles[face][1]);
        if (!file) {
            fError = "no font for the screens' text";
            return false;
        }
        os::SetFontFolder(file->parent_path().string());
        const std::string faceName = "screen art " + file->filename().string();
        os::MapFace(faceName, file->filename().string());
        for (;; --size) {
            font = os::Font(os::FontSpec{size * kScale, 400, false, false, faceName});
            extent = os::MeasureTextBox(font, width * kScale, text, flags);
            if ((extent.x <= width * kScale && extent.y <= height * kScale) || size <= 8) break;
        }
        if (size > kSmallCutHeight || face == 2) break;
    }
    os::Image mask(width * kScale, std::max(height, extent.y / kScale + 1) * kScale, true);
    const int32_t y0 = std::max(0, (height * kScale - extent.y) / 2);
    os::DrawTextBox(mask, font, os::IntRect{0, y0, width * kScale, y0 + extent.y + kScale}, text, flags, 1);
    os::SetFontFolder(folder);
    auto put = [&](int32_t dx, int32_t dy, Rgba ink) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                int cover = 0;
                for (int32_t sy = 0; sy < kScale; ++sy)
                    for (int32_t sx = 0; sx < kScale; ++sx)
                        cover += mask.GetPixel(x * kScale + sx, y * kScale + sy) ? 1 : 0;
                const int32_t ix = left + x + dx, iy = top + y + dy;
                if (!cover || ix < 0 || iy < 0 || ix >= img.fWidth || iy >= img.fHeight) continue;
                img.At(ix, iy) = Mix(img.At(ix, iy), ink, cover * 256 / (kScale * kScale));
            }
    };
    if (shadow) put(1, 1, kShadow);
    put(0, 0, colour);
    return true;
}

RgbaImage ArtBook::ScreenBackground(const std::string& plan, int32_t width, int32_t height)
{
    const std::vector<std::string> w = Words(plan);
    const std::string what = w.empty() ? "paper" : w[0];
    RgbaImage img(width, height, kParchment);
    if (what == "engraving" && w.size() > 1) {
        const RgbaImage& art = Art(kFreecol, EngravingFile(w[1]));
        if (art.Empty()) return RgbaImage();
        Cover(img, art, 0, 0, width, height);
        for (Rgba& p : img.fPixels) p = Sepia(p);
        return img;
    }
    if (what == "sea") {
        // The sea of an engraved map: pale blue-green paper with ruled wave lines.
        const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
        if (paper.Empty()) return RgbaImage();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                Rgba p = Mix(paper.Wrapped(x, y), {104, 146, 160, 255}, 150);
                const double wave = std::sin(x * 0.08 + Noise(x, y, 5, 32) * 6) * 1.5;
                if (int32_t(y + wave + 64) % 9 == 0) p = Mix(p, {40, 70, 90, 255}, 60);
                img.At(x, y) = p;
            }
        return img;
    }
    if (what == "leather") {
        // A book's binding: the grain of the paper texture in a dark red-brown, pebbled and worn lighter
        // where hands rub it.
        const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
        if (paper.Empty()) return RgbaImage();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const Rgba p = paper.Wrapped(x, y);
                const int grain = (p.r + p.g + p.b) / 3 - 200 + int(Noise(x, y, 11, 4) * 24) - 12;
                const int worn = int(Noise(x, y, 13, 32) * 40);
                img.At(x, y) = Shade(kLeather, std::clamp(100 + grain / 2 + worn / 4, 70, 130));
            }
        return img;
    }
    const char* file = what == "wood" ? "bg_brown.png" : "bg_paper.png";
    const RgbaImage& texture = Art(kFreecol, std::string(kFreecolUi) + file);
    if (texture.Empty()) return RgbaImage();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) img.At(x, y) = texture.Wrapped(x, y);
    if (what == "paper") {
        // Foxing toward the edges, as an old sheet.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const int32_t edge = std::min({x, y, width - 1 - x, height - 1 - y});
                const int k = edge < 24 ? (24 - edge) * 3 : 0;
                img.At(x, y) = Mix(img.At(x, y), kSepia, std::min(96, k + int(Noise(x, y, 7, 16) * 24)));
            }
    }
    return img;
}

void ArtBook::ScreenElement(RgbaImage& img, const std::string& text)
{
    Element e;
    if (!ParseElement(text, e)) return;
    const int32_t l = e.fLeft, t = e.fTop, r = e.fLeft + e.fWidth, b = e.fTop + e.fHeight;
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    auto fill = [&](const RgbaImage& tex, int32_t fl, int32_t ft, int32_t fr, int32_t fb, Rgba tint, int amount) {
        for (int32_t y = std::max(ft, 0); y < std::min(fb, img.fHeight); ++y)
            for (int32_t x = std::max(fl, 0); x < std::min(fr, img.fWidth); ++x)
                img.At(x, y) = Mix(tex.Empty() ? kParchment : tex.Wrapped(x, y), tint, amount);
    };
    auto shadowBox = [&](int32_t sl, int32_t st, int32_t sr, int32_t sb) {
        Darken(img, sl + 3, sb, sr + 3, sb + 3, kShadow, 110);
        Darken(img, sr, st + 3, sr + 3, sb, kShadow, 110);
    };
    if (e.fKind == "button" || e.fKind == "pressed") {
        const bool pressed = e.fKind == "pressed";
        if (!pressed) shadowBox(l, t, r, b);
        fill(wood, l, t, r, b, kPlate, pressed ? 120 : 90);
        Bevel(img, l, t, r, b, pressed, e.fHeight >= 30 ? 3 : 2);
        const int32_t inset = e.fHeight >= 30 ? 5 : 3, off = pressed ? 1 : 0;
        ScreenText(img, 1, l + inset + off, t + inset + off, e.fWidth - 2 * inset, e.fHeight - 2 * inset, e.fText,
                   kLabel, std::min<int32_t>(26, e.fHeight * 6 / 10), true, false);
    } else if (e.fKind == "card") {
        shadowBox(l, t, r, b);
        fill(paper, l, t, r, b, kParchment, 40);
        FrameRectangle(img, l, t, r, b, kWoodDark);
        FrameRectangle(img, l + 1, t + 1, r - 1, b - 1, kWoodLight);
        const int32_t captionH = e.fText.empty() ? 0 : std::clamp<int32_t>(e.fHeight / 4, 22, 30);
        const bool laurels = e.fName == "laurels";
        const RgbaImage& art = laurels ? paper : Art(kFreecol, EngravingFile(e.fName));
        if (!art.Empty()) {
            RgbaImage inner(e.fWidth - 8, e.fHeight - 8 - captionH, kParchment);
            if (laurels) {
                for (int32_t y = 0; y < inner.fHeight; ++y)
                    for (int32_t x = 0; x < inner.fWidth; ++x)
                        inner.At(x, y) = Mix(paper.Wrapped(l + 4 + x, t + 4 + y), kParchment, 80);
                Laurels(inner);
            } else {
                Cover(inner, art, 0, 0, inner.fWidth, inner.fHeight);
                for (Rgba& p : inner.fPixels) p = Sepia(p);
            }
            Over(img, inner, l + 4, t + 4);
            FrameRectangle(img, l + 3, t + 3, r - 3, b - 4 - captionH, kInk);
        }
        if (captionH) {
            fill(wood, l + 3, b - 3 - captionH, r - 3, b - 3, kPlate, 90);
            Bevel(img, l + 3, b - 3 - captionH, r - 3, b - 3, false, 2);
            ScreenText(img, 1, l + 6, b - captionH - 1, e.fWidth - 12, captionH - 4, e.fText, kLabel,
                       captionH * 7 / 10, true, false);
        }
    } else if (e.fKind == "seal") {
        const double cx = l + e.fWidth / 2.0, cy = t + e.fHeight / 2.0, radius = std::min(e.fWidth, e.fHeight) / 2.0;
        FillCircle(img, cx + 3, cy + 3, radius - 1, Mix(img.At(int(cx), int(cy)), kShadow, 140));
        FillCircle(img, cx, cy, radius - 1, kWoodDark);
        FillCircle(img, cx, cy, radius - 4, Rgba{150, 40, 30, 255});
        for (int32_t y = t; y < b; ++y)
            for (int32_t x = l; x < r; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d < radius - 4 && x >= 0 && y >= 0 && x < img.fWidth && y < img.fHeight) {
                    const double rim = std::fabs(d - (radius - 12));
                    Rgba p = img.At(x, y);
                    if (rim < 1.5) p = Rgba{230, 190, 120, 255};
                    img.At(x, y) = Mix(p, kShadow, int((d / radius) * 60 + Noise(x, y, 3, 8) * 30));
                }
            }
        const int32_t inner = int32_t(radius * 1.2);
        ScreenText(img, 1, int32_t(cx) - inner / 2, int32_t(cy) - inner / 2, inner, inner, e.fText, kLabel,
                   std::min<int32_t>(30, inner / 3), true, false);
    } else if (e.fKind == "well") {
        FillRectangle(img, l, t, r, b, kWell);
        Bevel(img, l - 2, t - 2, r + 2, b + 2, true, 2);
    } else if (e.fKind == "field") {
        fill(paper, l, t, r, b, {255, 255, 255, 255}, 60);
        Bevel(img, l - 2, t - 2, r + 2, b + 2, true, 2);
    } else if (e.fKind == "sheet") {
        shadowBox(l, t, r, b);
        fill(paper, l, t, r, b, kParchment, 30);
        FrameRectangle(img, l, t, r, b, kWoodDark);
    } else if (e.fKind == "engraving") {
        const RgbaImage& art = Art(kFreecol, EngravingFile(e.fName));
        if (art.Empty()) return;
        RgbaImage inner(e.fWidth, e.fHeight, kParchment);
        Cover(inner, art, 0, 0, e.fWidth, e.fHeight);
        for (Rgba& p : inner.fPixels) p = Sepia(p);
        Over(img, inner, l, t);
        FrameRectangle(img, l - 1, t - 1, r + 1, b + 1, kInk);
        FrameRectangle(img, l - 4, t - 4, r + 4, b + 4, kInk);
    } else if (e.fKind == "heading") {
        ScreenText(img, 1, l, t, e.fWidth, e.fHeight, e.fText, kInk, std::min<int32_t>(40, e.fHeight * 8 / 10),
                   false, false);
    } else if (e.fKind == "title") {
        ScreenText(img, 1, l, t, e.fWidth, e.fHeight, e.fText, kLabel, std::min<int32_t>(48, e.fHeight * 8 / 10),
                   true, false);
    } else if (e.fKind == "caption") {
        ScreenText(img, 1, l, t, e.fWidth, e.fHeight, e.fText, kLabel, std::min<int32_t>(18, e.fHeight * 8 / 10),
                   true, true);
    } else if (e.fKind == "text" || e.fKind == "label") {
        ScreenText(img, 0, l, t, e.fWidth, e.fHeight, e.fText, kInk, std::min<int32_t>(18, e.fHeight * 8 / 10),
                   false, e.fKind == "label");
    } else if (e.fKind == "art") {
        std::string why;
        if (const std::optional<RgbaImage> art = Make(e.fName, e.fWidth, e.fHeight, &why)) Over(img, *art, l, t);
    } else if (e.fKind == "stripes") {
        // Ruled rows of a ledger, TEXT the row height: every other row tinted, a hairline under each.
        const int32_t row = std::max(4, std::atoi(e.fText.c_str()));
        for (int32_t y = t, k = 0; y < b; y += row, ++k) {
            if (k % 2) Darken(img, l, y, r, std::min(b, y + row), kSepia, 40);
            Darken(img, l, std::min(b, y + row) - 1, r, std::min(b, y + row), kInk, 90);
        }
    } else if (e.fKind == "wood") {
        fill(wood, l, t, r, b, kPlate, 0);
        Bevel(img, l, t, r, b, false, 2);
    } else if (e.fKind == "shade") {
        Darken(img, l, t, r, b, kShadow, 110);
    } else if (e.fKind == "gauge") {
        Gauge(img, l, t, r, b, e.fText == "filled");
    } else if (e.fKind == "track") {
        FillRectangle(img, l, t, r, b, kWell);
        Bevel(img, l - 1, t - 1, r + 1, b + 1, true, 1);
    } else if (e.fKind == "rule") {
        FillRectangle(img, l, t, r, t + 2, kInk);
        FillRectangle(img, l, t + 4, r, t + 5, kInk);
    } else if (e.fKind == "border") {
        FrameRectangle(img, l, t, r, b, kShadow);
        for (int32_t k = 1; k <= kBorderBand; ++k) FrameRectangle(img, l + k, t + k, r - k, b - k, kGilt);
        FrameRectangle(img, l + kBorderBand + 1, t + kBorderBand + 1, r - kBorderBand - 1, b - kBorderBand - 1,
                       kShadow);
    } else if (e.fKind == "frame") {
        FrameRectangle(img, l, t, r, b, kInk);
        FrameRectangle(img, l + 1, t + 1, r - 1, b - 1, kInk);
        FrameRectangle(img, l + 4, t + 4, r - 4, b - 4, kInk);
    }
}

RgbaImage ArtBook::Screen(const std::string& plan, int32_t width, int32_t height)
{
    const std::vector<std::string> parts = SplitAtBars(plan);
    RgbaImage img = ScreenBackground(parts.front(), width, height);
    if (img.Empty()) return img;
    for (size_t k = 1; k < parts.size(); ++k) ScreenElement(img, parts[k]);
    return img;
}

// The set-up screen's globe turning: frame f of the turn, the land a noise field in longitude and latitude
// seen on an orthographic sphere, lit from the upper left, on the paper of the screen.
RgbaImage ArtBook::Globe(int frame, int frames, int32_t width, int32_t height, int32_t left, int32_t top)
{
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (paper.Empty()) return RgbaImage();
    RgbaImage img(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) img.At(x, y) = Mix(paper.Wrapped(x + left, y + top), kParchment, 30);
    FrameRectangle(img, 0, 0, width, height, kWoodDark);
    const double cx = width / 2.0, cy = height / 2.0, radius = std::min(width, height) / 2.0 - 2;
    const double turn = 2 * std::numbers::pi * frame / std::max(1, frames);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const double nx = (x + 0.5 - cx) / radius, ny = (y + 0.5 - cy) / radius;
            const double d2 = nx * nx + ny * ny;
            if (d2 > 1) continue;
            const double nz = std::sqrt(1 - d2);
            const double lat = std::asin(-ny), lon = std::atan2(nx, nz) + turn;
            // Land from smooth noise on a 64-pixel period of longitude, so the turn joins up.
            const double u = (lon / (2 * std::numbers::pi)) * 64, v = (lat / std::numbers::pi + 0.5) * 64;
            const double land = Noise(u * 2, v * 2, 11, 16) * 0.7 + Noise(u * 4, v * 4, 12, 8) * 0.3;
            const bool isLand = land > 0.52 && std::fabs(lat) < 1.3;
            Rgba p = isLand ? Rgba{188, 164, 96, 255} : Rgba{96, 136, 168, 255};
            if (std::fabs(lat) > 1.3) p = Rgba{236, 232, 220, 255};
            // Graticule every 30 degrees.
            const double deg = 180 / std::numbers::pi;
            if (std::fmod(std::fabs(lat * deg) + 0.8, 30) < 1.6 || std::fmod(std::fabs(lon * deg) + 0.8, 30) < 1.6)
                p = Mix(p, kSepia, 140);
            const double light = std::clamp(0.35 + 0.65 * (-0.5 * nx - 0.5 * ny + 0.7 * nz), 0.2, 1.0);
            p = Rgba{uint8_t(p.r * light), uint8_t(p.g * light), uint8_t(p.b * light), 255};
            if (d2 > 0.94) p = kInk;
            img.At(x, y) = p;
        }
    return img;
}

// A tab of the status screen in its chosen look: a paper tab with its number in roman figures and, under it,
// the label of its measure, open to the page on its inner side (the left tabs open right, the right ones
// left). Given its place on the screen (left, top not negative) the rounded corners show the screen's paper
// there: the tab is drawn as a plain picture, so a corner left clear would show the key colour.
RgbaImage ArtBook::Tab(int n, int32_t width, int32_t height, int32_t placeLeft, int32_t placeTop,
                       const std::string& label)
{
    if (placeLeft >= 0 && placeTop >= 0) {
        RgbaImage under = ScreenBackground("paper", kScreenWidth, kScreenHeight);
        if (under.Empty()) return under;
        under = Crop(under, placeLeft, placeTop, width, height);
        Over(under, Tab(n, width, height, -1, -1, label), 0, 0);
        return under;
    }
    static const char* const kRoman[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (paper.Empty()) return RgbaImage();
    RgbaImage img(width, height, kClear);
    const bool left = n < 5;
    for (int32_t y = 2; y < height - 2; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Rounded on the outer side.
            const int32_t outer = left ? x : width - 1 - x;
            const int32_t edge = std::min(y - 2, height - 3 - y);
            if (outer < 8 && edge < 8 && (8 - outer) * (8 - outer) + (8 - edge) * (8 - edge) > 64) continue;
            img.At(x, y) = Mix(paper.Wrapped(x, y), kParchment, 60);
        }
    for (int32_t y = 2; y < height - 2; ++y) {
        const int32_t x = left ? 0 : width - 1;
        if (img.At(x, y).a) img.At(x, y) = kInk;
    }
    FillRectangle(img, left ? 6 : 0, 2, left ? width : width - 6, 3, kInk);
    FillRectangle(img, left ? 6 : 0, height - 3, left ? width : width - 6, height - 2, kInk);
    if (label.empty()) {
        ScreenText(img, 1, 4, 6, width - 8, height - 12, kRoman[n % 10], kInk, 26, false, false);
    } else {
        ScreenText(img, 1, 4, 5, width - 8, kTabNumeralHeight, kRoman[n % 10], kInk, kTabNumeralHeight, false,
                   false);
        ScreenText(img, 0, 3, 5 + kTabNumeralHeight, width - 6, height - 8 - kTabNumeralHeight, label, kInk,
                   kTabLabelHeight, false, false);
    }
    return img;
}

// An event notice's picture: an engraving of freecol's, a different crop for each notice, in a frame.
RgbaImage ArtBook::Notice(int n, int32_t width, int32_t height)
{
    static const char* const kPictures[] = {"discovery", "landing", "exploration", "military", "political",
                                            "religious", "trade",     "doi",         "meet_natives"};
    const std::string name = kPictures[size_t(n) % std::size(kPictures)];
    const RgbaImage& art = Art(kFreecol, EngravingFile(name));
    if (art.Empty()) return RgbaImage();
    // Later notices take another part of the same engraving.
    const int32_t round = n / int(std::size(kPictures));
    const int32_t cw = std::max<int32_t>(width, art.fWidth * (3 - round % 2) / 3),
                  ch = std::min<int32_t>(art.fHeight, cw * height / width);
    const RgbaImage part =
        Crop(art, round % 2 ? art.fWidth - cw : 0, std::max(0, (art.fHeight - ch) / 2), std::min(cw, art.fWidth), ch);
    RgbaImage img(width, height, kParchment);
    Cover(img, part, 0, 0, width, height);
    for (Rgba& p : img.fPixels) p = Sepia(p);
    FrameRectangle(img, 0, 0, width, height, kInk);
    FrameRectangle(img, 3, 3, width - 3, height - 3, kInk);
    return img;
}

} // namespace tools
