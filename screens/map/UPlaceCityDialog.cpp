/*
 * Fits a fixed picture to a variable number of goods icons. SetUpDialog unpacks the site and
 * passes it to Setup, which counts the non-zero amounts, grows the picture and its window by whole
 * icon rows, moves the buttons down and then places icons and texts. Draw relies on the resulting
 * height to decide how often to repeat the middle band.
 */
#include "screens/map/UPlaceCityDialog.h"

#include <algorithm>

#include "framework/PaneBuilder.h"
#include "framework/TWindow.h"
#include "framework/UIconBar.h"
#include "framework/UUtilities.h"
#include "screens/map/CitySiteChoice.h"
#include "world/text/TextFormat.h"

const os::RuntimeClass TPlaceCityDialog::kRuntimeClass =
    os::DeclareClass<TPlaceCityDialog, TPicture>("TPlaceCityDialog");

namespace {

using templates::Id;

constexpr int32_t kListCitySite = 10047;
constexpr int32_t kSustainItem = 5;
constexpr int32_t kTitleItem = 7;
constexpr int32_t kTextColour = 11114;
constexpr int32_t kIconWidth = 44;
constexpr int32_t kIconHeight = 32;
constexpr int32_t kFirstRowTop = 112;
constexpr int32_t kRowMargin = 16;
// The rows of the picture: the goods slate's band, repeated as the window grows, and the foot below it,
// which holds the buttons once the window has grown.
constexpr int32_t kBandTop = kFirstRowTop;
constexpr int32_t kBandBottom = 136;
constexpr int32_t kPictureHeight = 175;

void MoveDown(TView* view, int32_t dy)
{
    if (view) view->SetLocation(Point{view->fLocation.h, view->fLocation.v + dy}, false);
}

} // namespace

void TPlaceCityDialog::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    // The fallback site is static because fSite keeps a pointer to it after this call returns.
    static const CitySiteChoice kNoSite;
    const CitySiteChoice* const* site = std::any_cast<const CitySiteChoice*>(&record);
    Setup(site && *site ? **site : kNoSite);
}

void TPlaceCityDialog::Draw(const Rect& rect)
{
    if (fSize.v <= kPictureHeight) {
        TPicture::Draw(rect);
        return;
    }
    DrawRows(0, kBandBottom, 0);
    // The foot is always the last 39 rows. At height 207 it starts at 168, so the 24-row band is
    // drawn at 136 and again at 160, where it is cut to 8 rows.
    const int32_t foot = fSize.v - (kPictureHeight - kBandBottom);
    for (int32_t y = kBandBottom; y < foot; y += kBandBottom - kBandTop)
        DrawRows(kBandTop, std::min(kBandBottom, kBandTop + foot - y), y);
    DrawRows(kBandBottom, kPictureHeight, foot);
}

void TPlaceCityDialog::Setup(const CitySiteChoice& site)
{
    fSite = &site;
    const SiteFigures figures = site.ComputeFigures();
    const int32_t n = int32_t(std::count_if(figures.fAmounts.begin(), figures.fAmounts.end(),
                                            [](int16_t amount) { return amount != 0; }));

    // Icons run in rows from the left margin, wrapping before the right margin.
    const int32_t width = fSize.h;
    const int32_t perRow = std::max<int32_t>(1, (width - 2 * kRowMargin) / kIconWidth);
    // The larger of two row counts is used. At width 290 with 11 icons, this line gives 484 / 258
    // + 1 = 2, but only 5 whole icons fit per row, so 3 rows are needed. With no icons it still
    // gives 1 row.
    const int32_t rowsByWidth = n * kIconWidth / std::max<int32_t>(1, width - 32) + 1;
    const int32_t rowsUsed = (n + perRow - 1) / perRow;
    const int32_t dy = kIconHeight * std::max(rowsByWidth, rowsUsed);
    // The growth is added to the present sizes, so a second Setup on the same dialog would enlarge
    // it again.
    SetSize(Point{fSize.h, fSize.v + dy}, false);
    if (auto* window = dynamic_cast<TWindow*>(fSuperView))
        window->SetSize(Point{window->fSize.h, window->fSize.v + dy}, false);
    MoveDown(FindSubView(Id("cncl")), dy);
    MoveDown(FindSubView(Id("okay")), dy);

    int32_t x = kRowMargin;
    int32_t y = kFirstRowTop;
    for (int32_t c = 0; c < int32_t(figures.fAmounts.size()); ++c) {
        const int16_t amount = figures.fAmounts[size_t(c)];
        if (amount == 0) continue;
        // Wraps by the same margins as perRow, so the icons stay within the rows reserved above.
        if (x + kIconWidth > width - kRowMargin) {
            x = kRowMargin;
            y += kIconHeight;
        }
        auto* icon = new TNumberedItem;
        icon->Init(this, Point{x, y}, Point{kIconWidth, kIconHeight}, int16_t(c), amount);
        x += kIconWidth;
    }

    const SustainedFood food = CountSustainedFood(figures);
    std::string text;
    FormatText(text, ListItemText(kListCitySite, kSustainItem),
               {std::to_string(food.fSustained), std::to_string(food.fTotal)});
    if (TView* sustain = FindSubView(Id("sust"))) SetupTextView(sustain, 0, 12, kTextColour, 1, text.c_str());
    if (TView* title = FindSubView(Id("titl")))
        SetupTextView(title, 0, 14, kTextColour, 1, ListItemText(kListCitySite, kTitleItem).c_str());
}
