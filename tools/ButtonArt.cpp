// The screens' buttons: a face of wood, brass or paper with a bevelled edge, carrying either a label in the
// data set's bold book face or a symbol drawn in ink. One recipe a picture keeps the picture lists readable:
//
//     button STYLE STATE FACE...
//
// STYLE is wood, brass or paper; STATE is up (released), down (pressed: sunk edge, darker face, the face's
// content one pixel down and right), on (a selected radio member: pressed, with a gilt rim) or off
// (disabled: greyed); FACE is "@symbol" or the label's words.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "oslayer/GfxText.h"
#include "tools/ArtDraw.h"
#include "tools/DataSet.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

struct ButtonLook {
    Rgba fFace;   // tint of the face's texture
    Rgba fLight;  // the raised edge's lit side
    Rgba fDark;   // its shadowed side
    Rgba fInk;    // label and symbols
    Rgba fShadow; // the label's cut-in shadow
};

ButtonLook LookOf(const std::string& style)
{
    if (style == "brass")
        return {{206, 164, 78, 255}, {250, 224, 150, 255}, {110, 76, 26, 255}, {52, 34, 14, 255},
                {246, 220, 150, 255}};
    if (style == "paper")
        return {{222, 200, 150, 255}, {250, 240, 210, 255}, {120, 94, 60, 255}, {48, 34, 22, 255},
                {255, 248, 230, 255}};
    // wood: gilt letters cut into dark wood
    return {{150, 100, 58, 255}, {212, 168, 112, 255}, {64, 40, 20, 255}, {244, 214, 128, 255},
            {40, 24, 12, 255}};
}

// The file of the data set's bold book face: the face the data set copies (the nineteenth-century one
// when it is installed, else the serif it falls back to); for a small label its small cut, as the game sets
// its own small text (the nineteenth-century letters lose their hairlines there: "Fabric" read "Fabrie").
std::string ButtonFontFile(bool small)
{
    const std::filesystem::path root = "/usr/share/fonts/truetype";
    std::error_code ec;
    for (const FontSource& font : kFontSources) {
        if (std::string(font.fGameName) != (small ? "AntquaSB.ttf" : "AntquaB.ttf")) continue;
        if (font.fPreferredPath && std::filesystem::is_regular_file(root / font.fPreferredPath, ec))
            return (root / font.fPreferredPath).string();
        return (root / font.fSystemPath).string();
    }
    return {};
}

constexpr int kTextScale = 4; // text is set four times larger and averaged down: smooth edges
// The label cells set in the small cut: smoothed, the book face keeps its letters down to 13 pixels.
constexpr int32_t kSmallCutHeight = 12;

// The coverage (0-255) of a line of text set with a cell height of `height` pixels, as wide as it draws.
struct TextMask {
    int32_t fWidth = 0, fHeight = 0;
    std::vector<uint8_t> fCover;
};

TextMask SetText(const std::string& text, int32_t height)
{
    os::FontSpec wanted;
    wanted.fHeight = height * kTextScale;
    wanted.fWeight = 700;
    const bool small = height <= kSmallCutHeight;
    wanted.fFaceName = small ? "Button Art Small Face" : "Button Art Face";
    os::Font font(wanted);
    if (!font.HasFace()) {
        // Mapped on first use, and again after the program's face mapping was reset.
        os::MapFace(wanted.fFaceName, ButtonFontFile(small));
        font = os::Font(wanted);
    }
    const int32_t wide = font.MeasureWidth(text) + 2 * kTextScale;
    os::Image canvas(wide, font.Height(), true);
    os::DrawTextLine(canvas, font, kTextScale, font.Ascent(), text, 1);
    TextMask mask;
    mask.fWidth = (wide + kTextScale - 1) / kTextScale;
    mask.fHeight = (font.Height() + kTextScale - 1) / kTextScale;
    mask.fCover.assign(size_t(mask.fWidth) * size_t(mask.fHeight), 0);
    for (int32_t y = 0; y < mask.fHeight; ++y)
        for (int32_t x = 0; x < mask.fWidth; ++x) {
            int inked = 0;
            for (int j = 0; j < kTextScale; ++j)
                for (int i = 0; i < kTextScale; ++i)
                    inked += canvas.GetPixel(x * kTextScale + i, y * kTextScale + j) != 0;
            mask.fCover[size_t(y) * size_t(mask.fWidth) + size_t(x)] =
                uint8_t(inked * 255 / (kTextScale * kTextScale));
        }
    // Trim empty columns and rows so that centring centres the ink.
    int32_t left = mask.fWidth, right = -1, top = mask.fHeight, bottom = -1;
    for (int32_t y = 0; y < mask.fHeight; ++y)
        for (int32_t x = 0; x < mask.fWidth; ++x)
            if (mask.fCover[size_t(y) * size_t(mask.fWidth) + size_t(x)] > 40) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    TextMask trimmed;
    trimmed.fWidth = right - left + 1;
    trimmed.fHeight = bottom - top + 1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            trimmed.fCover.push_back(mask.fCover[size_t(y) * size_t(mask.fWidth) + size_t(x)]);
    return trimmed;
}

void Blend(RgbaImage& img, int32_t x, int32_t y, Rgba colour, int cover)
{
    if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight || cover <= 0) return;
    Rgba& p = img.At(x, y);
    p = Mix(p, {colour.r, colour.g, colour.b, p.a}, std::min(256, cover * 256 / 255));
}

void DrawMask(RgbaImage& img, const TextMask& mask, int32_t left, int32_t top, Rgba colour)
{
    for (int32_t y = 0; y < mask.fHeight; ++y)
        for (int32_t x = 0; x < mask.fWidth; ++x)
            Blend(img, left + x, top + y, colour, mask.fCover[size_t(y) * size_t(mask.fWidth) + size_t(x)]);
}

// The label's lines at the largest size that fits the box (one line if it can, else broken at spaces
// into two), centred, with a one-pixel cut-in shadow.
void DrawLabel(RgbaImage& img, const std::string& label, int32_t left, int32_t top, int32_t width,
               int32_t height, const ButtonLook& look)
{
    std::vector<std::vector<std::string>> layouts{{label}};
    for (size_t space = label.find(' '); space != std::string::npos; space = label.find(' ', space + 1))
        layouts.push_back({label.substr(0, space), label.substr(space + 1)});
    std::vector<TextMask> best;
    int bestSize = 0;
    for (const auto& lines : layouts) {
        for (int32_t size = std::min<int32_t>(height * 3 / 4 / int32_t(lines.size()) + 4, 40); size >= 7; --size) {
            std::vector<TextMask> masks;
            int32_t total = 0, widest = 0;
            for (const std::string& line : lines) {
                masks.push_back(SetText(line, size));
                total += masks.back().fHeight;
                widest = std::max(widest, masks.back().fWidth);
            }
            total += int32_t(lines.size() - 1) * std::max(2, size / 4);
            if (widest <= width && total <= height) {
                // One line is preferred over two unless two give a clearly larger face.
                if (size > bestSize + (lines.size() > 1 ? 2 : 0)) best = std::move(masks), bestSize = size;
                break;
            }
        }
    }
    if (best.empty()) best.push_back(SetText(label, 7));
    const int32_t gap = std::max(2, bestSize / 4);
    int32_t total = gap * int32_t(best.size() - 1);
    for (const TextMask& m : best) total += m.fHeight;
    int32_t y = top + (height - total) / 2;
    for (const TextMask& m : best) {
        const int32_t x = left + (width - m.fWidth) / 2;
        DrawMask(img, m, x + 1, y + 1, look.fShadow);
        DrawMask(img, m, x, y, look.fInk);
        y += m.fHeight + gap;
    }
}

using Points = std::vector<std::pair<double, double>>;

// The symbols a face can carry, drawn in ink about the centre (cx, cy) within the radius r.
void DrawSymbol(RgbaImage& img, const std::string& symbol, double cx, double cy, double r, const ButtonLook& look)
{
    const Rgba ink = look.fInk;
    const double line = std::max(1.5, r / 5);
    if (symbol == "end") {
        // An hourglass: the turn runs out.
        const double w = r * 0.62;
        FillRectangle(img, int(cx - w - 1), int(cy - r), int(cx + w + 2), int(cy - r + line + 0.5), ink);
        FillRectangle(img, int(cx - w - 1), int(cy + r - line), int(cx + w + 2), int(cy + r + 0.5), ink);
        FillPolygon(img, {{cx - w, cy - r + line}, {cx + w, cy - r + line}, {cx + 1, cy}, {cx - 1, cy}}, ink);
        FillPolygon(img, {{cx - w, cy + r - line}, {cx + w, cy + r - line}, {cx + 1, cy}, {cx - 1, cy}}, ink);
        const Rgba sand{222, 190, 110, 255};
        FillPolygon(img, {{cx - w * 0.45, cy - r * 0.35}, {cx + w * 0.45, cy - r * 0.35}, {cx, cy - 1}}, sand);
        FillPolygon(img, {{cx - w * 0.8, cy + r - line}, {cx + w * 0.8, cy + r - line}, {cx, cy + r * 0.45}}, sand);
    } else if (symbol == "ok" || symbol == "accept") {
        StrokeLine(img, cx - r * 0.8, cy, cx - r * 0.2, cy + r * 0.65, line * 1.3, ink);
        StrokeLine(img, cx - r * 0.2, cy + r * 0.65, cx + r * 0.85, cy - r * 0.7, line * 1.3, ink);
    } else if (symbol == "close" || symbol == "reject") {
        StrokeLine(img, cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7, line * 1.3, ink);
        StrokeLine(img, cx + r * 0.7, cy - r * 0.7, cx - r * 0.7, cy + r * 0.7, line * 1.3, ink);
    } else if (symbol == "prev" || symbol == "next") {
        const double s = symbol == "next" ? 1 : -1;
        FillPolygon(img, {{cx - s * r * 0.6, cy - r * 0.8}, {cx + s * r * 0.8, cy}, {cx - s * r * 0.6, cy + r * 0.8}},
                    ink);
    } else if (symbol == "back") {
        // A hand-drawn arrow back: a shaft with a head to the left.
        StrokeLine(img, cx - r * 0.3, cy, cx + r * 0.8, cy, line * 1.2, ink);
        FillPolygon(img, {{cx - r * 0.9, cy}, {cx - r * 0.2, cy - r * 0.6}, {cx - r * 0.2, cy + r * 0.6}}, ink);
    } else if (symbol == "query") {
        DrawQueryMark(img, cx, cy, r, ink, look.fShadow);
    } else if (symbol == "book") {
        // An open ledger: two pages and the ruled lines.
        const Rgba page = kParchment;
        FillPolygon(img, {{cx - r, cy - r * 0.6}, {cx, cy - r * 0.4}, {cx, cy + r * 0.8}, {cx - r, cy + r * 0.6}}, page);
        FillPolygon(img, {{cx + r, cy - r * 0.6}, {cx, cy - r * 0.4}, {cx, cy + r * 0.8}, {cx + r, cy + r * 0.6}}, page);
        StrokeLine(img, cx, cy - r * 0.4, cx, cy + r * 0.8, 1.2, kInk);
        for (int i = 0; i < 4; ++i) {
            const double y = cy - r * 0.25 + i * r * 0.25;
            StrokeLine(img, cx - r * 0.8, y, cx - r * 0.15, y + r * 0.1, 1, kInk);
            StrokeLine(img, cx + r * 0.15, y + r * 0.1, cx + r * 0.8, y, 1, kInk);
        }
        StrokeLine(img, cx - r, cy - r * 0.6, cx - r, cy + r * 0.6, 1.2, ink);
        StrokeLine(img, cx + r, cy - r * 0.6, cx + r, cy + r * 0.6, 1.2, ink);
    } else if (symbol == "map") {
        // A folded map with a route.
        const Points panels[3] = {{{cx - r, cy - r * 0.8}, {cx - r * 0.33, cy - r}, {cx - r * 0.33, cy + r * 0.8}, {cx - r, cy + r}},
                                  {{cx - r * 0.33, cy - r}, {cx + r * 0.33, cy - r * 0.8}, {cx + r * 0.33, cy + r}, {cx - r * 0.33, cy + r * 0.8}},
                                  {{cx + r * 0.33, cy - r * 0.8}, {cx + r, cy - r}, {cx + r, cy + r * 0.8}, {cx + r * 0.33, cy + r}}};
        FillPolygon(img, panels[0], {214, 200, 160, 255});
        FillPolygon(img, panels[1], {236, 226, 196, 255});
        FillPolygon(img, panels[2], {214, 200, 160, 255});
        StrokeLine(img, cx - r * 0.7, cy + r * 0.5, cx, cy - r * 0.1, 1, {160, 40, 30, 255});
        StrokeLine(img, cx, cy - r * 0.1, cx + r * 0.6, cy - r * 0.5, 1, {160, 40, 30, 255});
    } else if (symbol == "treaty") {
        // A scroll with a red seal.
        FillRectangle(img, int(cx - r * 0.6), int(cy - r * 0.8), int(cx + r * 0.6), int(cy + r * 0.8), kParchment);
        StrokeLine(img, cx - r * 0.75, cy - r * 0.8, cx + r * 0.75, cy - r * 0.8, line, ink);
        StrokeLine(img, cx - r * 0.75, cy + r * 0.8, cx + r * 0.75, cy + r * 0.8, line, ink);
        for (int i = 0; i < 3; ++i)
            StrokeLine(img, cx - r * 0.4, cy - r * 0.45 + i * r * 0.3, cx + r * 0.4, cy - r * 0.45 + i * r * 0.3, 1, ink);
        FillCircle(img, cx + r * 0.25, cy + r * 0.45, r * 0.25, {170, 30, 30, 255});
    } else if (symbol == "relations") {
        // Two linked rings.
        for (double dx : {-0.35, 0.35}) {
            FillCircle(img, cx + dx * r, cy, r * 0.6, ink);
            FillCircle(img, cx + dx * r, cy, r * 0.6 - line, look.fFace);
        }
        StrokeLine(img, cx + 0.35 * r - r * 0.6 + line / 2, cy - r * 0.2, cx + 0.35 * r - r * 0.6 + line / 2, cy + r * 0.2,
                   line, ink);
    } else if (symbol == "trade") {
        // Scales: a post, a beam, two pans.
        StrokeLine(img, cx, cy - r, cx, cy + r * 0.8, line, ink);
        StrokeLine(img, cx - r, cy - r * 0.6, cx + r, cy - r * 0.6, line, ink);
        StrokeLine(img, cx - r * 0.5, cy + r * 0.8, cx + r * 0.5, cy + r * 0.8, line, ink);
        for (double s : {-1.0, 1.0})
            FillPolygon(img, {{cx + s * r - r * 0.35, cy + r * 0.1}, {cx + s * r + r * 0.35, cy + r * 0.1}, {cx + s * r, cy - r * 0.6}},
                        ink);
    } else if (symbol == "city") {
        // A factory: saw-tooth roof and a chimney.
        FillRectangle(img, int(cx - r), int(cy), int(cx + r + 1), int(cy + r + 1), ink);
        FillPolygon(img, {{cx - r, cy}, {cx - r, cy - r * 0.55}, {cx, cy}}, ink);
        FillPolygon(img, {{cx, cy}, {cx, cy - r * 0.55}, {cx + r * 0.6, cy}}, ink);
        FillRectangle(img, int(cx + r * 0.55), int(cy - r), int(cx + r + 1), int(cy + 1), ink);
    } else if (symbol == "transport") {
        // A railway seen from above.
        StrokeLine(img, cx - r * 0.45, cy - r, cx - r * 0.45, cy + r, std::max(1.0, line * 0.7), ink);
        StrokeLine(img, cx + r * 0.45, cy - r, cx + r * 0.45, cy + r, std::max(1.0, line * 0.7), ink);
        for (double t = -0.8; t <= 0.81; t += 0.53) StrokeLine(img, cx - r * 0.8, cy + t * r, cx + r * 0.8, cy + t * r, 1, ink);
    } else if (symbol == "diplomacy") {
        // A letter with a seal.
        FrameRectangle(img, int(cx - r), int(cy - r * 0.65), int(cx + r + 1), int(cy + r * 0.7), ink);
        StrokeLine(img, cx - r, cy - r * 0.65, cx, cy + r * 0.1, 1.2, ink);
        StrokeLine(img, cx + r, cy - r * 0.65, cx, cy + r * 0.1, 1.2, ink);
        FillCircle(img, cx, cy + r * 0.15, std::max(1.5, r * 0.25), {170, 30, 30, 255});
    } else if (symbol == "ban") {
        // A ring struck through: trade forbidden.
        FillCircle(img, cx, cy, r, {170, 30, 30, 255});
        FillCircle(img, cx, cy, r - line * 1.2, look.fFace);
        StrokeLine(img, cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7, line * 1.2, {170, 30, 30, 255});
    } else if (symbol == "crown") {
        const Rgba gold = kGold;
        FillPolygon(img, {{cx - r, cy + r * 0.5}, {cx - r, cy - r * 0.6}, {cx - r * 0.5, cy}, {cx, cy - r * 0.8},
                          {cx + r * 0.5, cy}, {cx + r, cy - r * 0.6}, {cx + r, cy + r * 0.5}},
                    gold);
        FillRectangle(img, int(cx - r), int(cy + r * 0.5), int(cx + r + 1), int(cy + r * 0.8), ink);
        for (double dx : {-1.0, 0.0, 1.0}) FillCircle(img, cx + dx * r, cy - r * (dx == 0 ? 0.8 : 0.6), line * 0.8, ink);
    } else if (symbol == "nosabres") {
        // The sabres sheathed behind a bar: the land battles left to be resolved.
        DrawSymbol(img, "sabres", cx, cy, r, look);
        StrokeLine(img, cx - r * 0.9, cy + r * 0.9, cx + r * 0.9, cy - r * 0.9, line * 1.4, {170, 30, 30, 255});
    } else if (symbol == "sabres") {
        // Two crossed sabres, hilts down: curved steel blades, gilt guards and dark grips.
        const Rgba steel{206, 210, 218, 255}, edgeDark{96, 100, 110, 255};
        for (double s : {-1.0, 1.0}) {
            const double hx = cx - s * r * 0.62, hy = cy + r * 0.62; // where blade meets guard
            const double tx = cx + s * r * 0.8, ty = cy - r * 0.85;  // the point
            const double dx = tx - hx, dy = ty - hy, len = std::hypot(dx, dy);
            const double nx = -dy / len * s, ny = dx / len * s;      // the curve bows outward
            double px = hx, py = hy;
            for (int i = 1; i <= 24; ++i) {
                const double t = i / 24.0;
                const double bow = std::sin(t * std::numbers::pi * 0.9) * r * 0.12;
                const double x = hx + dx * t + nx * bow, y = hy + dy * t + ny * bow;
                const double width = std::max(1.0, line * (1.3 - t));
                StrokeLine(img, px, py, x, y, width + 1, edgeDark);
                StrokeLine(img, px, py, x, y, width, steel);
                px = x, py = y;
            }
            const double ux = dx / len, uy = dy / len;
            StrokeLine(img, hx - nx * r * 0.2, hy - ny * r * 0.2, hx + nx * r * 0.2, hy + ny * r * 0.2, line, kGold);
            StrokeLine(img, hx, hy, hx - ux * r * 0.3, hy - uy * r * 0.3, line * 1.1, {70, 40, 20, 255});
            FillCircle(img, hx - ux * r * 0.33, hy - uy * r * 0.33, line * 0.7, kGold);
        }
    } else if (symbol == "checked" || symbol == "unchecked") {
        // A check box, ticked or empty.
        FillRectangle(img, int(cx - r * 0.7), int(cy - r * 0.7), int(cx + r * 0.7), int(cy + r * 0.7), kInk);
        FillRectangle(img, int(cx - r * 0.7 + line), int(cy - r * 0.7 + line), int(cx + r * 0.7 - line),
                      int(cy + r * 0.7 - line), kParchment);
        if (symbol == "checked") {
            StrokeLine(img, cx - r * 0.45, cy, cx - r * 0.1, cy + r * 0.4, line * 1.2, {150, 28, 20, 255});
            StrokeLine(img, cx - r * 0.1, cy + r * 0.4, cx + r * 0.9, cy - r * 0.9, line * 1.2, {150, 28, 20, 255});
        }
    } else if (symbol == "mark") {
        // An x in a box: the toggle set.
        StrokeLine(img, cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7, std::max(1.2, line), ink);
        StrokeLine(img, cx + r * 0.7, cy - r * 0.7, cx - r * 0.7, cy + r * 0.7, std::max(1.2, line), ink);
    }
}

} // namespace

bool DrawQueryMark(RgbaImage& img, double cx, double cy, double r, Rgba ink, Rgba shadow)
{
    // The question mark in the book face, as large as the face allows.
    const TextMask mask = SetText("?", int32_t(r * 3.4));
    if (mask.fCover.empty()) return false;
    DrawMask(img, mask, int32_t(cx - mask.fWidth / 2.0 + 1), int32_t(cy - mask.fHeight / 2.0 + 1), shadow);
    DrawMask(img, mask, int32_t(cx - mask.fWidth / 2.0), int32_t(cy - mask.fHeight / 2.0), ink);
    return true;
}

RgbaImage ArtBook::Button(const std::vector<std::string>& words, int32_t width, int32_t height)
{
    // words: "button" STYLE STATE FACE...
    const std::string style = words.size() > 1 ? words[1] : "wood";
    const std::string state = words.size() > 2 ? words[2] : "up";
    std::string face;
    for (size_t i = 3; i < words.size(); ++i) face += (face.empty() ? "" : " ") + words[i];
    if (!face.empty() && face[0] != '@' && !std::filesystem::is_regular_file(ButtonFontFile(false))) {
        fError = "the bold book face " + ButtonFontFile(false) + " is missing for the label";
        return RgbaImage();
    }
    const bool pressed = state == "down" || state == "on";
    ButtonLook look = LookOf(style);

    const RgbaImage& texture =
        Art(kFreecol, std::string(kFreecolUi) + (style == "paper" ? "bg_paper.png" : style == "brass" ? "bg_button.png" : "bg_brown.png"));
    if (texture.Empty()) return RgbaImage();
    RgbaImage img(width, height, look.fDark);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            Rgba p = Tint(texture.Wrapped(x + 7, y + 5), look.fFace, 70);
            // Brass shines toward the top; every face is a shade darker pressed in.
            if (style == "brass") p = Lighter(p, std::max(0, 60 - 120 * y / std::max(1, height)));
            p.a = 255;
            img.At(x, y) = pressed ? Shade(p, 80) : p;
        }
    if (pressed) look.fFace = Shade(look.fFace, 80);
    // A selected radio member's label or symbol turns red, so the choice reads at a glance.
    if (state == "on" && style != "wood") look.fInk = {150, 28, 20, 255};
    // The edge: two pixels wide on larger buttons, lit from the top left (the reverse when pressed), with
    // a dark outline around all.
    const int edge = std::min(width, height) >= 24 ? 2 : 1;
    const Rgba lit = pressed ? look.fDark : look.fLight;
    const Rgba shaded = pressed ? look.fLight : look.fDark;
    for (int i = 0; i < edge; ++i) {
        FillRectangle(img, 1 + i, 1 + i, width - 1 - i, 2 + i, lit);
        FillRectangle(img, 1 + i, 1 + i, 2 + i, height - 1 - i, lit);
        FillRectangle(img, 1 + i, height - 2 - i, width - 1 - i, height - 1 - i, shaded);
        FillRectangle(img, width - 2 - i, 1 + i, width - 1 - i, height - 1 - i, shaded);
    }
    FrameRectangle(img, 0, 0, width, height, kInk);
    if (state == "on") FrameRectangle(img, edge + 1, edge + 1, width - edge - 1, height - edge - 1, kGold);

    const int32_t inset = edge + 2;
    const int32_t shift = pressed ? 1 : 0;
    const size_t space = face.find(' ');
    if (face.size() > 1 && face[0] == '@' && space != std::string::npos) {
        // A symbol over a label: the symbol in the upper part, the label in the lower third.
        const int32_t labelTop = height * 2 / 3;
        const double r = std::max(2.0, std::min<double>(width, labelTop) / 2.0 - inset);
        DrawSymbol(img, face.substr(1, space - 1), width / 2.0 + shift, labelTop / 2.0 + inset / 2.0 + shift, r, look);
        DrawLabel(img, face.substr(space + 1), inset + shift, labelTop + shift, width - 2 * inset - 1,
                  height - labelTop - inset - 1, look);
    } else if (face.size() > 1 && face[0] == '@') {
        const double r = std::max(2.0, std::min(width, height) / 2.0 - inset - 1);
        DrawSymbol(img, face.substr(1), width / 2.0 + shift, height / 2.0 + shift, r, look);
    } else if (!face.empty()) {
        // One pixel less each way leaves room for the label's shadow.
        DrawLabel(img, face, inset + shift, inset + shift, width - 2 * inset - 1, height - 2 * inset - 1, look);
    }
    return state == "off" ? Greyed(img) : img;
}

} // namespace tools
