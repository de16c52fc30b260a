// The trade screens' pictures that are more than a screen plan: the transport ledger's lines, the commodity
// tab strips of the offer desk and the deal book, and the Board of Trade's slider groove.
//
//     ledgerline COMMODITY LEFT TOP LABEL   a line of the ledger at (LEFT, TOP) on the screen; COMMODITY -1
//                                           is the total line
//     dealtabs oil|nooil selected|plain
//     tradeslider
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "screens/trade/DealTabControl.h"
#include "tools/ArtDraw.h"
#include "tools/MapArt.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kLedgerInk{52, 36, 22, 255};
constexpr Rgba kTabEdge{92, 58, 30, 255};

// Where the ledger's line view paints over its picture (the line's own coordinates): the gauge from
// x0 for 113 pixels at rows 13-16, the limit mark below it, the steppers 11 x 12 at row 8.
constexpr int32_t kGaugeLength = 113;
constexpr int32_t kGaugeTop = 13, kGaugeBottom = 17;
// The transport ledger's bands (the stripes of its screen, picture 1021): the first line's top and the pitch.
constexpr int32_t kLedgerBandsTop = 118, kLedgerBandHeight = 31;
constexpr int32_t kStepperTop = 8, kStepperWidth = 11, kStepperHeight = 12;
constexpr int kSansFace = 2; // ScreenText's bold sans

struct LedgerColumn {
    int32_t fGaugeLeft;   // where the line view starts its gauge
    int32_t fLeftArrow;   // the steppers' places
    int32_t fRightArrow;
};
// The view puts lines right of x 200 on the screen in the right column.
LedgerColumn ColumnAt(int32_t screenLeft)
{
    return screenLeft > 200 ? LedgerColumn{93, 81, 207} : LedgerColumn{97, 85, 211};
}

void Blend(RgbaImage& img, int32_t x, int32_t y, Rgba ink, int amount)
{
    if (x >= 0 && y >= 0 && x < img.fWidth && y < img.fHeight) img.At(x, y) = Mix(img.At(x, y), ink, amount);
}

// A stepper's look: a small wooden plate with a gilt arrow pointing left or right.
void StepperPlate(RgbaImage& img, int32_t left, bool pointsLeft)
{
    const int32_t top = kStepperTop, right = left + kStepperWidth, bottom = top + kStepperHeight;
    FillRectangle(img, left, top, right, bottom, {120, 78, 40, 255});
    FillRectangle(img, left + 1, top + 1, right - 1, top + 2, {212, 168, 112, 255});
    FrameRectangle(img, left, top, right, bottom, kInk);
    const double cy = top + kStepperHeight / 2.0, tip = pointsLeft ? left + 2.0 : right - 2.0,
                 back = pointsLeft ? right - 3.0 : left + 3.0;
    FillPolygon(img, {{tip, cy}, {back, cy - 3.5}, {back, cy + 3.5}}, kGold);
}

} // namespace

// The goods of a commodity at the size given; none when their art is missing: a line or a tab without its
// goods still reads by its name or its place.
std::optional<RgbaImage> ArtBook::Goods(int commodity, int32_t width, int32_t height)
{
    std::string why;
    std::optional<RgbaImage> goods = Make("commodity " + std::to_string(commodity), width, height, &why);
    fError.clear();
    return goods;
}

// A line of the transport ledger: the ledger's paper (taken at the line's place on the screen, so it joins
// the sheet under it, on its band), the commodity's goods at the left, its name over the gauge's groove and the two
// stepper arrows either side of it (the line's steppers are invisible click zones). The total line has no
// steppers; its label stands where the goods would.
RgbaImage ArtBook::LedgerLine(int commodity, int32_t left, int32_t top, const std::string& label, int32_t width,
                              int32_t height)
{
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (paper.Empty()) return RgbaImage();
    RgbaImage img(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) img.At(x, y) = Mix(paper.Wrapped(x + left, y + top), kParchment, 30);
    // The ledger's bands as the screen rules them (every other band tinted, a hairline under each), so the
    // line lies on its band; and a rule between the goods and the gauge.
    const int32_t gridTop = kLedgerBandsTop - top;
    ScreenElement(img, "stripes 0 " + std::to_string(gridTop) + " " + std::to_string(width) + " " +
                           std::to_string(height - gridTop) + " " + std::to_string(kLedgerBandHeight));
    const LedgerColumn column = ColumnAt(left);
    const int32_t gaugeLeft = column.fGaugeLeft;
    if (commodity >= 0) {
        for (int32_t y = 2; y < height - 3; ++y) Blend(img, column.fLeftArrow - 4, y, kLedgerInk, 70);
        if (const std::optional<RgbaImage> goods = Goods(commodity, 32, 24)) Over(img, *goods, 8, 3);
        // The name in the bold sans, in a 12-pixel cell over the gauge (small letters of 6 pixels; the book
        // face's of 4 read "Fish and Livestock" as specks).
        ScreenText(img, kSansFace, gaugeLeft, 0, kGaugeLength, kGaugeTop - 1, label, kLedgerInk,
                   kGaugeTop - 1, false, false);
        StepperPlate(img, column.fLeftArrow, true);
        StepperPlate(img, column.fRightArrow, false);
    } else {
        ScreenText(img, 1, 4, 3, gaugeLeft - 10, height - 6, label, kLedgerInk, 16, false, true);
    }
    // The gauge's groove: the view paints the gauge inside it, so only its sunk edge shows.
    ScreenElement(img, "track " + std::to_string(gaugeLeft) + " " + std::to_string(kGaugeTop) + " " +
                           std::to_string(kGaugeLength) + " " + std::to_string(kGaugeBottom - kGaugeTop));
    return fError.empty() ? img : RgbaImage();
}

// The commodity tabs at the right of the offer desk, the trade book and the deal book: one 25-pixel tab a
// commodity (15, or 17 once oil is known), each a paper tab with the commodity's goods; the strip of
// selected tabs is lighter and reaches out further, the plain one recedes. The strip lies on the paper
// sheet the screens put at its place (taken at that place, so it joins), framed as the sheet is.
RgbaImage ArtBook::DealTabs(bool oil, bool selected, int32_t width, int32_t height)
{
    constexpr int32_t kStripLeft = 558, kStripTop = 45, kTabHeight = 25;
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (paper.Empty()) return RgbaImage();
    RgbaImage img(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            img.At(x, y) = Mix(paper.Wrapped(x + kStripLeft, y + kStripTop), kParchment, 30);
    FrameRectangle(img, 0, 0, width, height, kTabEdge);
    const int32_t count = oil ? kDealTabCount : kDealTabCountWithoutOil;
    const int32_t reach = selected ? width : width - 4;
    for (int32_t tab = 0; tab < count; ++tab) {
        const int16_t commodity = kDealTabCommodities[oil ? 1 : 0][size_t(tab)];
        if (commodity < 0) continue;
        const int32_t top = tab * kTabHeight, bottom = std::min(height, top + kTabHeight - 1);
        // A tab rounded at its outer (right) corners, its shadow on the ground below and right of it.
        auto inside = [&](int32_t x, int32_t y) {
            if (x < 0 || x >= reach || y < top || y >= bottom) return false;
            const int32_t cx = reach - 5, dy = y < top + 5 ? top + 5 - y : y > bottom - 6 ? y - (bottom - 6) : 0;
            return x <= cx || (x - cx) * (x - cx) + dy * dy <= 25;
        };
        for (int32_t y = top; y < std::min(height, bottom + 2); ++y)
            for (int32_t x = 0; x < width; ++x)
                if (!inside(x, y) && inside(x - 2, y - 2)) img.At(x, y) = Mix(img.At(x, y), kInk, 120);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < reach; ++x) {
                if (!inside(x, y)) continue;
                const bool edge = !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                const Rgba face = Mix(paper.Wrapped(x + kStripLeft, y + kStripTop), kParchment, selected ? 90 : 20);
                img.At(x, y) = edge ? kTabEdge : selected ? face : Mix(face, kInk, 50);
            }
        if (const std::optional<RgbaImage> goods = Goods(commodity, 24, 18))
            Over(img, selected ? *goods : Recolour(*goods, [](Rgba p) {
                                    Rgba faded = Mix(p, kParchment, 60);
                                    faded.a = p.a;
                                    return faded;
                                }),
                 (reach - 24) / 2, top + 3);
        if (selected) FillRectangle(img, 0, top + 2, 2, bottom - 2, kGold);
    }
    return fError.empty() ? img : RgbaImage();
}

// The Board of Trade's slider: a sunk groove with a tick every tenth of its length; the row's amount bar is
// drawn over it.
RgbaImage ArtBook::TradeSlider(int32_t width, int32_t height)
{
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    if (wood.Empty()) return RgbaImage();
    RgbaImage img(width, height, {34, 26, 20, 255});
    for (int32_t x = 0; x < width; ++x) {
        img.At(x, 0) = kInk;
        img.At(x, height - 1) = Lighter(wood.Wrapped(x, 0), 60);
    }
    for (int32_t y = 0; y < height; ++y) {
        img.At(0, y) = kInk;
        img.At(width - 1, y) = Lighter(wood.Wrapped(0, y), 60);
    }
    for (int32_t k = 1; k < 10; ++k) {
        const int32_t x = k * width / 10;
        for (int32_t y = 1; y < height - 1; ++y) img.At(x, y) = Mix(img.At(x, y), kGold, k == 5 ? 150 : 80);
    }
    return img;
}

} // namespace tools
