// The pictures of the armory, shipyard, university and warehouse windows: the parchment backgrounds with
// the engraved boxes under the windows' panes, the counters, the minus and plus buttons, and the row
// buttons with their unit, specialist or ship cell. Recipe "orderwindow WHAT [N] [on|pressed]".
#include <algorithm>
#include <array>
#include <cmath>

#include "framework/PaneBuilder.h"
#include "framework/UAmountBars.h"
#include "screens/domestic/IndustryTemplates.h"
#include "tools/ArtDraw.h"
#include "tools/MapArt.h"
#include "world/industry/UCommodity.h"

namespace tools {

using namespace tools::draw;

namespace {

constexpr Rgba kPaper{232, 220, 188, 255};
constexpr Rgba kPaperDark{206, 190, 150, 255};
constexpr Rgba kBoxFill{244, 236, 214, 255};
constexpr Rgba kFrame{96, 70, 44, 255};
constexpr Rgba kBand{122, 40, 36, 255};
constexpr Rgba kRibbon{240, 222, 160, 255};
constexpr Rgba kStockBox{58, 46, 36, 255};
constexpr Rgba kButtonFace{188, 170, 128, 255};
constexpr Rgba kSelected{224, 182, 48, 255};

// Parchment with a faint grain and a double border.
RgbaImage Parchment(int32_t width, int32_t height, uint32_t seed)
{
    RgbaImage img(width, height, kPaper);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int grain = int(Noise(x * 1.0, y * 1.0, seed, 16) * 48.0) - 24;
            img.At(x, y) = Shade(kPaper, 100 + grain / 4);
        }
    FrameRectangle(img, 0, 0, width, height, kFrame);
    FrameRectangle(img, 1, 1, width - 1, height - 1, kFrame);
    FrameRectangle(img, 4, 4, width - 4, height - 4, kPaperDark);
    return img;
}

// An engraved box: a lighter field with a dark upper-left edge and a light lower-right one.
void Box(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height)
{
    FillRectangle(img, left, top, left + width, top + height, kBoxFill);
    const Rgba dark = Shade(kPaperDark, 70);
    for (int32_t x = left; x < left + width; ++x) {
        if (x >= 0 && x < img.fWidth && top >= 0 && top < img.fHeight) img.At(x, top) = dark;
        const int32_t y = top + height - 1;
        if (x >= 0 && x < img.fWidth && y >= 0 && y < img.fHeight) img.At(x, y) = Lighter(kPaper, 160);
    }
    for (int32_t y = top; y < top + height; ++y) {
        if (left >= 0 && left < img.fWidth && y >= 0 && y < img.fHeight) img.At(left, y) = dark;
        const int32_t x = left + width - 1;
        if (x >= 0 && x < img.fWidth && y >= 0 && y < img.fHeight) img.At(x, y) = Lighter(kPaper, 160);
    }
}

// A dark plate under a warehouse figure (the figures are white).
void StockBox(RgbaImage& img, int32_t left, int32_t top)
{
    FillRectangle(img, left, top, left + 36, top + 17, kStockBox);
    FrameRectangle(img, left, top, left + 36, top + 17, kGold);
}

// The title band: a dark red ribbon behind the window's title.
void TitleBand(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height)
{
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? left : left + width;
        const double dir = side == 0 ? -1 : 1;
        FillPolygon(img,
                    {{x, top + 4.0},
                     {x + dir * 14, top + 4.0},
                     {x + dir * 8, top + height / 2.0},
                     {x + dir * 14, top + height - 4.0},
                     {x, top + height - 4.0}},
                    Shade(kRibbon, 80));
    }
    FillRectangle(img, left, top, left + width, top + height, kRibbon);
    FrameRectangle(img, left, top, left + width, top + height, kBand);
    FrameRectangle(img, left + 2, top + 2, left + width - 2, top + height - 2, kGold);
}

// A thin rule under a label row.
void Rule(RgbaImage& img, int32_t left, int32_t right, int32_t y)
{
    FillRectangle(img, left, y, right, y + 1, Shade(kPaperDark, 80));
}

RgbaImage StepButton(bool plus, bool pressed, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kFrame);
    const Rgba face = pressed ? Shade(kButtonFace, 80) : kButtonFace;
    FillRectangle(img, 1, 1, width - 1, height - 1, face);
    if (!pressed) {
        FillRectangle(img, 1, 1, width - 1, 2, Lighter(face, 120));
        FillRectangle(img, 1, 1, 2, height - 1, Lighter(face, 120));
    }
    const int shift = pressed ? 1 : 0;
    const double cx = width / 2.0 + shift, cy = height / 2.0 + shift;
    const double r = std::min(width, height) * 0.3;
    StrokeLine(img, cx - r, cy, cx + r, cy, 3, kInk);
    if (plus) StrokeLine(img, cx, cy - r, cx, cy + r, 3, kInk);
    return img;
}

RgbaImage Counter(int32_t width, int32_t height)
{
    RgbaImage img(width, height, kFrame);
    FillRectangle(img, 1, 1, width - 1, height - 1, {252, 248, 232, 255});
    return img;
}

// The frame of a row button, gold when the row is selected.
void ButtonFrame(RgbaImage& img, bool on)
{
    const Rgba edge = on ? kSelected : kFrame;
    FrameRectangle(img, 0, 0, img.fWidth, img.fHeight, edge);
    FrameRectangle(img, 1, 1, img.fWidth - 1, img.fHeight - 1, on ? Shade(kSelected, 80) : kPaperDark);
}

// The counter row of a cell (minus, number, plus) drawn into a background at a cluster's place.
void CounterRow(RgbaImage& img, int32_t left, int32_t top, int32_t minusLeft, int32_t numberLeft,
                int32_t numberWidth, int32_t plusLeft, int32_t rowHeight)
{
    Over(img, StepButton(false, false, 20, 20), left + minusLeft, top);
    Over(img, Counter(numberWidth, rowHeight), left + numberLeft, top);
    Over(img, StepButton(true, false, 20, 20), left + plusLeft, top);
}

constexpr std::array<int, 9> kCivilianCell = {2, 3, 1, 6, 0, 7, 5, 4, 8};

} // namespace

RgbaImage ArtBook::OrderWindow(const std::vector<std::string>& w, int32_t width, int32_t height)
{
    const std::string what = w.size() > 1 ? w[1] : "";
    const int n = Number(w, 2);
    const bool on = !w.empty() && (w.back() == "on" || w.back() == "pressed");
    if (what == "minus" || what == "plus") return StepButton(what == "plus", on, width, height);
    if (what == "counter") return Counter(width, height);
    // A row button: the unit's or the specialist's figure on the button's face.
    auto rowButton = [&](const RgbaImage& figure) {
        if (figure.Empty()) return RgbaImage();
        RgbaImage img(width, height, on ? Lighter(kButtonFace, 90) : kButtonFace);
        Over(img, Fit(TrimTransparent(figure), width - 8, height - 6, true), 4, 3);
        ButtonFrame(img, on);
        return img;
    };
    if (what == "unit" && n >= 0 && n < 30) return rowButton(Unit(n, width - 8, height - 8, false));
    if (what == "civilian" && n >= 0 && n < 9)
        return rowButton(Civilian(kCivilianCell[size_t(n)], on ? 1 : 0));
    if (what == "shippicture" && n >= 0 && n < 14) {
        // The picked class on the shipyard's plate: sky, sea and the ship (class 0 an empty sea).
        RgbaImage img(width, height, {176, 200, 214, 255});
        FillRectangle(img, 0, height * 3 / 4, width, height, {120, 150, 176, 255});
        if (n > 0) {
            const RgbaImage ship = Ship(n, width - 6, height - 4);
            if (ship.Empty()) return RgbaImage();
            Over(img, Fit(ship, width - 6, height - 4, true), 3, 2);
        }
        FrameRectangle(img, 0, 0, width, height, kFrame);
        return img;
    }
    if (what == "shipcell" && n >= 0 && n < 8) {
        // The ship sprite is laid over the upper part; the cluster's counter row covers the lower 20.
        static constexpr int32_t kClusterShift[8] = {4, 4, 3, 1, 4, 4, 3, 1};
        RgbaImage img(width, height, on ? Lighter(kButtonFace, 90) : kButtonFace);
        FillRectangle(img, 3, 10, width - 3, 59, {176, 200, 214, 255}); // the sea behind the ship
        FillRectangle(img, 3, 46, width - 3, 59, {120, 150, 176, 255});
        ButtonFrame(img, on);
        CounterRow(img, kClusterShift[n], 58, 0, 30, 20, 60, 18);
        return img;
    }
    if (what == "plaque" && n >= 0 && n < 30) {
        // A unit kind's plaque in the armory: its figures' labels and values on the left (four rows of 19),
        // the unit's figure at the top right, then the cost and the available rows, each a label and a
        // band of numbers.
        const RgbaImage figure = Unit(n, 60, 72, false);
        if (figure.Empty()) return RgbaImage();
        RgbaImage img = Parchment(width, height, 20 + uint32_t(n));
        for (int row = 0; row < 4; ++row) Rule(img, 4, 111, 23 + 19 * row);
        Box(img, 113, 5, 62, 74);
        Over(img, Fit(TrimTransparent(figure), 58, 70, true), 115, 7);
        // Each number of the cost and the available rows stands right in its cell; the goods it counts
        // stand at the cell's left: a worker, arms and, for the mounted kinds, horses. The money follows a
        // coin on the label's row.
        const std::string civilians = std::string(kFreecolImages) + "units/civilian/";
        const RgbaImage worker = Sprite(kFreecol, civilians + "freeColonist.png", 14, 18);
        const RgbaImage arms = CommoditySprite(16, 18, 17);
        const RgbaImage horses = CommoditySprite(5, 18, 17);
        const RgbaImage coin = Sprite(kFreecol, std::string(kFreecolImages) + "misc/coin.png", 16, 16);
        if (worker.Empty() || arms.Empty() || horses.Empty() || coin.Empty()) return RgbaImage();
        // Kinds 4-6 of each era (8 kinds an era, the specials from 24 on) ride: their order takes horses.
        const bool mounted = n < 24 && n % 8 >= 4 && n % 8 <= 6;
        for (const int32_t top : {84, 133}) {
            Rule(img, 4, width - 4, top - 2);
            Box(img, 3, top + 28, width - 6, 20); // the numbers' band
            Over(img, Fit(TrimTransparent(worker), 14, 18, true), 6, top + 29);
            Over(img, Fit(TrimTransparent(arms), 18, 17, true), 50, top + 30);
            if (mounted) Over(img, Fit(TrimTransparent(horses), 18, 17, true), 94, top + 30);
            Over(img, Fit(TrimTransparent(coin), 16, 16, true), 106, top + 12);
        }
        return img;
    }
    if (what == "armory") {
        RgbaImage img = Parchment(width, height, 8);
        TitleBand(img, 92, 8, 178, 36);
        Box(img, 24, 57, 158, 23);   // the unit's name
        Box(img, 12, 78, 183, 187);  // the plaque
        Box(img, 14, 270, 178, 112); // the description
        Box(img, 198, 48, 169, 350); // the cells
        return img;
    }
    if (what == "shipyard") {
        RgbaImage img = Parchment(width, height, 7);
        TitleBand(img, 78, 8, 212, 36);
        Box(img, 100, 52, 176, 24);   // the class's name
        Box(img, 22, 78, 178, 52);    // the figures
        Box(img, 228, 72, 92, 50);    // the class's picture
        Box(img, 203, 122, 145, 110); // the description
        Rule(img, 22, 196, 149);
        Rule(img, 22, 196, 201);
        Box(img, 4, 234, 362, 172); // the ship cells
        return img;
    }
    if (what == "university") {
        RgbaImage img = Parchment(width, height, 10);
        TitleBand(img, 98, 10, 176, 34);
        Box(img, 24, 57, 161, 22); // the specialist's name
        Box(img, 12, 80, 116, 81); // the description
        Box(img, 124, 92, 64, 64); // the specialist's picture
        Rule(img, 14, 190, 178);
        Rule(img, 14, 190, 221);
        Box(img, 12, 252, 180, 140); // the levels and resources
        Box(img, 202, 47, 166, 359); // the cells
        // Beside the cost and the available figures: an expert, paper and a coin.
        for (const int32_t top : {184, 227}) {
            FillCircle(img, 26, top + 5, 4, kInk);
            FillRectangle(img, 22, top + 9, 31, top + 20, kInk);
            const RgbaImage paper = CommoditySprite(10, 20, 18);
            if (!paper.Empty()) Over(img, paper, 72, top + 1);
            FillCircle(img, 134, top + 8, 6, kGold);
            FillCircle(img, 134, top + 8, 3, Shade(kGold, 80));
        }
        return img;
    }
    if (what == "warehouse" || what == "warehouseoil") {
        const bool oil = what == "warehouseoil";
        RgbaImage img = Parchment(width, height, oil ? 14 : 13);
        // The title's band right of the first column (the cotton figure stands beside it).
        FillRectangle(img, 60, 5, width - 5, 26, kBand);
        FrameRectangle(img, 60, 5, width - 5, 26, kGold);
        // Every figure of the window's template (the oil row's only in the oil layout, the rows below it
        // moved down as the view moves them), each under its goods: a dark plate for its white number.
        const ViewTemplate* t = BuildingTemplates().Find(9213);
        if (!t) return RgbaImage();
        const int32_t gained = oil ? height - 300 : 0;
        for (const PaneSpec& p : t->fPanes) {
            if (p.fTag != templates::Id("nmbr")) continue;
            const bool oilRow = p.fIdentifier == templates::Id("oil ") || p.fIdentifier == templates::Id("fuel") ||
                                p.fIdentifier == templates::Id("powe");
            if (oilRow && !oil) continue;
            bool lower = false;
            for (const FourCC id : {templates::Id("hors"), templates::Id("food"), templates::Id("labo"),
                                    templates::Id("grai"), templates::Id("prod"), templates::Id("live")})
                lower = lower || p.fIdentifier == id;
            const int32_t left = p.fLeft, top = p.fTop + (lower ? gained : 0);
            if (top + p.fHeight > height - 4) continue;
            StockBox(img, left, top);
            // The goods in the 32 x 20 spot up and left of the figure, where its help answers.
            const int32_t spotLeft = left - 15, spotTop = top - 20;
            const int32_t c = CommodityOfTag(p.fIdentifier);
            if (c == kLivestock) {
                // Livestock and fish share the figure: both, side by side.
                for (const auto& [goods, dx] : {std::pair{kLivestock, 0}, std::pair{kFish, 17}}) {
                    const RgbaImage icon = CommoditySprite(goods, 16, 18);
                    if (!icon.Empty()) Over(img, icon, spotLeft + dx + (16 - icon.fWidth) / 2, spotTop + 19 - icon.fHeight);
                }
            } else if (c >= 0) {
                const RgbaImage icon = CommoditySprite(c, 28, 18);
                if (!icon.Empty()) Over(img, icon, spotLeft + (32 - icon.fWidth) / 2, spotTop + 19 - icon.fHeight);
            } else if (p.fIdentifier == templates::Id("labo")) {
                // Labour: a worker.
                const RgbaImage worker = WorkerSprite(2, 28, 19);
                if (!worker.Empty()) Over(img, worker, spotLeft + (32 - worker.fWidth) / 2, spotTop + 19 - worker.fHeight);
            } else if (p.fIdentifier == templates::Id("powe")) {
                // Power: a bolt of lightning.
                const double x = spotLeft + 12, y = spotTop + 1;
                FillPolygon(img, {{x + 8, y}, {x, y + 10}, {x + 5, y + 10}, {x - 1, y + 18}, {x + 10, y + 7},
                                  {x + 5, y + 7}, {x + 11, y}},
                            kGold);
            }
        }
        return img;
    }
    return RgbaImage();
}

} // namespace tools
