// The great-power status screen: ranking, scaling, the tabs and the drawing of the rows.
#include "screens/domestic/UStatusPicture.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/GfxText.h"
#include "oslayer/WindowKeys.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"

// Turns one measure of the great powers into ranked rows. For a chosen measure the figures are
// gathered in country order, sorted into rank order and, outside mode 0, scaled to fit; Draw then
// works from the finished arrays. Bar values and countries are parallel arrays indexed by rank
// position, so they must be reset, swapped and read together. PostCreate builds the portraits and
// shows mode 0, and a click on a tab sends DoEvent down the same path for another mode.
const os::RuntimeClass TStatusPicture::kRuntimeClass =
    os::DeclareClass<TStatusPicture, TPicture>("TStatusPicture");

namespace {

constexpr int32_t kListButtonHelp = 10032;
constexpr int32_t kEndButtonHelp = 13;
constexpr int32_t kQueryButtonHelp = 3;
constexpr int32_t kFirstStatusText = 9; // + mode
constexpr int32_t kPortraitHelp = 20;    // the help of the powers' portraits
constexpr int32_t kTitleColor = 11114;
constexpr Point kFirstPortrait{113, 80};
constexpr Point kPortraitSize{35, 52};
constexpr int32_t kRowSpacing = 55;
constexpr int32_t kFirstRowY = 100;
constexpr int32_t kBarLeft = 152;
constexpr int32_t kNameLeft = 154;
constexpr int32_t kTitleCentre = 320;
constexpr int32_t kTitleBaseline = 60;

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// The view of the identifier "xxx0" + n.
FourCC Numbered(const char (&id)[5], int32_t n)
{
    // The digit is the lowest byte of the code, so adding to it steps through the digits: "tab0" +
    // 3 gives "tab3". n must stay within 0-9.
    return Id(id) + FourCC(n);
}

bool IsPowerThere(int32_t country)
{
    return country >= 0 && country < kNumGreatPowers && gGreatPowers[country] && IsCountryInPlay(country);
}

// Whether a line of text in the port's type, its baseline starting at (left, baseline) in the picture,
// meets the rectangle being repainted (the picture's own co-ordinates).
bool LineMeetsRect(const Rect& rect, int32_t left, int32_t baseline, int32_t width)
{
    // Measures with the port's current style, so the caller must set that first. The extra pixel
    // is there because a rectangle excludes its bottom edge.
    const os::Font& font = GetFontForStyle(GetTextStyle());
    const Rect line{left, baseline - font.Ascent(), left + width, baseline + font.Descent() + 1};
    Rect common;
    return SectRect(line, rect, common) != 0;
}

int32_t Clamp32(int64_t value)
{
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string StatusText(int32_t mode)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListStatusTexts, kFirstStatusText + mode);
    return text;
}

} // namespace

// ---- The ranking ----

void RankStatusPositions(StatusValues& values, StatusCountries& countries)
{
    // Position p is compared with the later ones and takes over a better entry on the spot. With
    // countries 0, -1, 2 and values 10, 0, 30, the first round gives 2, -1, 0 and the second moves
    // the gap to the end: 2, 0, -1.
    for (int32_t p = 0; p < kStatusRanks - 1; ++p)
        for (int32_t q = p + 1; q < kStatusRanks; ++q)
            if (countries[size_t(q)] != -1 &&
                (countries[size_t(p)] == -1 || values[size_t(q)] > values[size_t(p)])) {
                std::swap(countries[size_t(p)], countries[size_t(q)]);
                std::swap(values[size_t(p)], values[size_t(q)]);
            }
}

void ScaleStatusBars(StatusValues& values, const StatusCountries& countries)
{
    // Relies on the ranking having run: position 0 then holds the largest value, or -1 when no
    // power is there. Bars of 400 or less are left unscaled.
    if (countries[0] == -1 || values[0] <= kLongestStatusBar) return;
    // The divisor is saved before position 0 is overwritten. With a largest value of 800, a value
    // of 300 becomes 300 * 400 / 800 = 150; the product is formed in 64 bits because it can exceed
    // 32.
    const int64_t largest = values[0];
    values[0] = kLongestStatusBar;
    for (int32_t i = 1; i < kStatusRanks; ++i)
        if (countries[size_t(i)] != -1)
            values[size_t(i)] = Clamp32(int64_t(values[size_t(i)]) * kLongestStatusBar / largest);
}

int32_t StatusFigure(int32_t mode, int32_t country, const StandingsTable& standings)
{
    if (!IsPowerThere(country)) return 0;
    const TGreatPower& power = *gGreatPowers[country];
    auto standing = [&](int32_t figure) -> int64_t { return standings[size_t(country)][size_t(figure)]; };
    switch (mode) {
    case 0: {
        int64_t sum = 0;
        for (int32_t figure = 0; figure < kNumStandings; ++figure) sum += standing(figure);
        // Keeps the low 16 bits, read as signed: a sum of 30000 stays, while 40000 becomes -25536,
        // which ranks low and draws no bar.
        return int16_t(uint16_t(uint64_t(sum))); // the sum is kept as a 16-bit number
    }
    case 1:
        return Clamp32(3 * standing(3)); // materials output
    case 2:
        return Clamp32(3 * standing(1)); // relations
    case 3:
        return Clamp32(3 * standing(0)); // military strength
    case 4:
        return Clamp32(4 * int64_t(power.fMerchantCapacity));
    case 5:
        return Clamp32(4 * int64_t(power.fFinishedGoodsSold));
    case 6:
        return power.fCity ? power.fCity->fOutputIndex : 0;
    case 7:
        return Clamp32(4 * int64_t(power.GetLaborValue()));
    case 8:
        return power.fMinorTradeTotal / 10;
    case 9:
        return Clamp32(2 * int64_t(power.fTransportCapacity));
    default:
        return 0;
    }
}

// ---- TStatusPicture ----

void TStatusPicture::ComputeStandingValues()
{
    // Fresh standings are taken on each pass through mode 0 and kept for modes 1-3. The caller has
    // to run RankPowers afterwards, since the positions filled here are still in country order.
    fStandings = gDiplomacyMgr ? gDiplomacyMgr->StandingsNow() : StandingsTable{};
    for (int32_t i = 0; i < kStatusRanks; ++i) {
        const bool there = IsPowerThere(i);
        fRankCountries[size_t(i)] = there ? int16_t(i) : int16_t(-1);
        if (there) fBarValues[size_t(i)] = StatusFigure(0, i, fStandings);
    }
}

void TStatusPicture::ComputeModeValues()
{
    for (int32_t i = 0; i < kStatusRanks; ++i) {
        const bool there = IsPowerThere(i);
        // Starts again from country order, so ties do not depend on the mode shown before. An
        // absent power keeps an old bar value, but its -1 hides that from ranking, scaling and
        // drawing.
        fRankCountries[size_t(i)] = there ? int16_t(i) : int16_t(-1);
        if (there) fBarValues[size_t(i)] = StatusFigure(fMode, i, fStandings);
    }
    RankPowers();
    ScaleStatusBars(fBarValues, fRankCountries);
}

void TStatusPicture::RankPowers()
{
    RankStatusPositions(fBarValues, fRankCountries);
    for (int32_t j = 0; j < kStatusRanks; ++j) {
        if (fRankCountries[size_t(j)] == -1) continue;
        // Portrait j belongs to row j, not to a country, so a new ranking changes its picture and
        // leaves the view in place.
        if (auto* portrait = dynamic_cast<TPicture*>(FindSubView(Numbered("pic0", j))))
            portrait->SetPicture(int16_t(kStatusPortraitBase + fRankCountries[size_t(j)]), true);
    }
}

void TStatusPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    // Counts the powers found, so absent ones leave no gap: if country 1 is out, country 2 gets
    // "pic1" at a height of 80 + 55 = 135.
    int32_t k = 0;
    for (int32_t country = 0; country < kStatusRanks; ++country) {
        if (!IsPowerThere(country)) continue;
        auto* portrait = new TPicture;
        portrait->Init(this, Point{kFirstPortrait.h, kFirstPortrait.v + kRowSpacing * k}, kPortraitSize, 0, 0,
                       int16_t(kStatusPortraitBase + country));
        portrait->fIdentifier = Numbered("pic0", k);
        // The portraits stand in the order of the measure shown.
        SetHelpString(kListStatusTexts, kPortraitHelp, portrait);
        ++k;
    }
    for (int32_t n = 0; n < kStatusModes; ++n)
        if (TView* tab = FindSubView(Numbered("tab0", n)))
            SetHelpString(kListStatusTexts, kFirstStatusText + n, tab);
    SetViewHelpText(std::string(), this);
    if (TView* end = FindSubView(Id("end "))) SetHelpString(kListButtonHelp, kEndButtonHelp, end);
    if (TView* query = FindSubView(Id("quer"))) SetHelpString(kListButtonHelp, kQueryButtonHelp, query);
    fMode = 0;
    ForceRedraw();
    ComputeStandingValues();
    // The portraits must exist by now, since the ranking finds them by identifier to give them
    // their pictures.
    RankPowers();
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(Id("curs")))) {
        gInfoBar = bar;
        bar->SetColors(kColorIdInfoText, kColorIdInfoShadow);
    }
}

int32_t TStatusPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    if (number == kEvtPictureDefault && id >= Id("tab0") && id <= Id("tab9")) {
        const int32_t mode = int32_t(id - Id("tab0"));
        if (mode != fMode) {
            // The old tab is looked up while fMode still names it, so this has to come before the
            // assignment below.
            if (TView* old = FindSubView(Numbered("tab0", fMode))) old->SetShown(false, true);
            if (auto* clicked = dynamic_cast<TView*>(source)) clicked->SetShown(true, true);
            PlayWidgetSound(kStatusTabSound);
            fMode = mode;
            ForceRedraw();
            // Mode 0 is ranked without scaling, so its bars may run past 400 pixels; the other
            // branch ranks and scales in one call.
            if (fMode == 0) {
                ComputeStandingValues();
                RankPowers();
            } else {
                ComputeModeValues();
            }
        }
        // Shift-click on the tabs of materials, relations and military strength explains them.
        constexpr int16_t kTabTopics[kStatusModes] = {-1, 2, 0, 1, -1, -1, -1, -1, -1, -1};
        // Tested outside the change of mode, so a shift-click on the tab already showing still
        // opens its topic.
        if (IsKeyDown(os::VK_SHIFT) && kTabTopics[mode] >= 0 && gHelpMgr)
            gHelpMgr->ShowTabHelp(kTabTopics[mode]);
    }
    return TPicture::DoEvent(number, source, event);
}

void TStatusPicture::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    if (fMode < 0 || fMode >= kStatusModes) return;
    // The repaint rectangle is in the picture's co-ordinates, so the frame's origin is added for
    // drawing but not for the tests against rect.
    const Rect frame = GetGlobalFrame();
    SetPortTextStyle(0, 14, kTitleColor);
    const std::string title = StatusText(fMode);
    const int32_t titleLeft = kTitleCentre - StringWidth(title) / 2;
    // A text is drawn only where the repaint reaches it: a repaint of another pane over the picture (the
    // info bar's) is clipped to that pane and would print the text there cut.
    if (LineMeetsRect(rect, titleLeft, kTitleBaseline, StringWidth(title))) {
        MoveTo(int16_t(frame.left + titleLeft), int16_t(frame.top + kTitleBaseline));
        DrawString(title);
    }
    // Moves on for filled positions alone. The third row has y = 100 + 2 * 55 = 210, with its name
    // on baseline 202 beside a portrait that starts at 190.
    int32_t y = kFirstRowY;
    for (int32_t j = 0; j < kStatusRanks; ++j) {
        const int16_t country = fRankCountries[size_t(j)];
        if (country == -1) continue;
        SetPortTextStyle(0, 12, kTitleColor);
        std::string name;
        TCountry::GetDisplayName(country < kNumGreatPowers ? gGreatPowers[country] : nullptr, name);
        if (LineMeetsRect(rect, kNameLeft, y - 8, StringWidth(name))) {
            MoveTo(int16_t(frame.left + kNameLeft), int16_t(frame.top + y - 8));
            DrawString(name);
        }
        const int32_t value = fBarValues[size_t(j)];
        if (value > 0) {
            const Rect bar{frame.left + kBarLeft, frame.top + y + 1, frame.left + kBarLeft + value,
                           frame.top + y + 13};
            SetForeColor(kBlack);
            PaintRect(bar);
            if (gViewMgr) gViewMgr->SetForeColorCode(country);
            // The coloured bar lies one pixel up and left of the black one, which leaves a black
            // edge at the right and bottom.
            PaintRect(Rect{bar.left - 1, bar.top - 1, bar.right - 1, bar.bottom - 1});
        }
        y += kRowSpacing;
    }
}

void RegisterStatusScreenClasses()
{
    static const bool registered = [] {
        os::detail::RegisterClass(&TStatusPicture::kRuntimeClass);
        return true;
    }();
    (void)registered;
}
