// The diplomacy screen's political map: its preparation, colourings, labels, icons and vote markers, the
// panel switching, the orders a click on a country records and the cursor.
#include "screens/trade/DiplomacyMapView.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "framework/DisplayMgr.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/CDib.h"
#include "platform/ResourceMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/trade/DiplomacyOrderText.h"
#include "screens/trade/DiplomacyPanels.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Composes the political map into a shared off-screen world, copies the asked part to the port,
// then draws the selection's outline and either icons or vote markers over it. PrepareMap comes
// first: it builds the masks, outlines, label boxes and icon spots that drawing relies on. fMode
// picks the colouring, while fDrawnColouring names the one the shared world holds, so a change to
// what a colouring shows has to reset it to kNoColouringDrawn. SelectPanel sets fMode; clicks pass
// from DoMouseDown through ClickAt and HitTestCountry into the local power's orders, and the
// cursor uses the same hit test.
const os::RuntimeClass TDiplomacyMapView::kRuntimeClass =
    os::DeclareClass<TDiplomacyMapView, TPicture>("TDiplomacyMapView");

// Can be assigned anew. ClickAt tests it for being empty before the call, because calling an empty
// std::function throws.
std::function<bool()> TDiplomacyMapView::sCtrlHeld = [] { return IsKeyDown(0x11); };

namespace {

constexpr const char* kSource = "UDiplomacyMapView";
constexpr int32_t kOutlineCode = 63;
// The relation band is added to this base, so band 3 is looked up in the palette as code 203.
constexpr int32_t kRelationCodeBase = 200;
// Indexed by treaty state, 0 to 6. DrawTreatyMap checks the range before it reads, and gives any
// other state kOwnTreatyCode.
constexpr std::array<int32_t, 7> kTreatyCodes = {64, 64, 65, 66, 67, 64, 68};
constexpr int32_t kOwnTreatyCode = 64;
// The hatch over the chosen nation on the treaties map: white lines four pixels apart.
constexpr int32_t kSelectionHatchCode = 11111;
constexpr int32_t kSelectionHatch = 4;
constexpr int32_t kNewMarkerCode = 6;
constexpr int16_t kTransparentIndex = 16;
constexpr int32_t kPlainCursor = 1051;
// Indexed by tool code, clamped to 0-15 in CursorAt. The two grant tools and kToolTradePolicy add
// fToolIndex to their entry, so the ids that follow those entries are in use too.
constexpr std::array<int32_t, 16> kToolCursors = {1051, 1051, 1032, 1031, 1030, 1028, 1029, 1041,
                                                  1045, 1033, 1051, 1039, 1040, 1011, 1049, 1050};
// This table, kTabIds and kPanelColourings are read with the same panel index; an entry moved in
// one has to move in the others.
constexpr std::array<FourCC, kDipPanelCount> kPanelIds = {MakeFourCC("info"), MakeFourCC("trty"),
                                                          MakeFourCC("gran"), MakeFourCC("trad"),
                                                          MakeFourCC("coun"), MakeFourCC("offr")};
constexpr std::array<FourCC, kDipPanelCount> kTabIds = {MakeFourCC("inft"), MakeFourCC("trtt"),
                                                        MakeFourCC("grat"), MakeFourCC("trat"),
                                                        MakeFourCC("cout"), MakeFourCC("offr")};
// SelectPanel puts the entry into fMode, so it decides which map is drawn and which icons lie over
// it. The information and offers panels share 0.
constexpr std::array<int32_t, kDipPanelCount> kPanelColourings = {0, 4, 1, 2, 5, 0};
constexpr Rect kGrantTotalLine{50, 380, 230, 400};
constexpr int32_t kEventTab = 20;
// DrawProvinceVotes leaves out markers whose step is above fTickCount; a count this high lets
// through every step up to 10000.
constexpr int16_t kAllVoteSteps = 10000;
constexpr int16_t kRefusedOrder = 4; // "That order cannot be given."

// Out of range and an empty slot both give null, so callers need one test for either case,
// including the -1 used for no country.
TCountry* CountryAt(int32_t i)
{
    return i >= 0 && i < kDipMapCountries ? gCountries[i] : nullptr;
}

TGreatPower* PowerAt(int32_t p)
{
    return p >= 0 && p < kDipMapGreatPowers ? gGreatPowers[p] : nullptr;
}

// An absent country counts as independent, so it matches no power's empire or conquest status.
int32_t StatusOf(int32_t i)
{
    const TCountry* c = CountryAt(i);
    return c ? c->fStatus : kStatusIndependent;
}

uint8_t PaletteCode(int32_t code)
{
    return uint8_t(TViewMgr::GetPaletteIndex(code));
}

// Tiles are numbered row by row: tile kMapColumns + 2 lies in column 2 of row 1. The tile must not
// be negative; PrepareMap tests that before calling.
Point TilePixel(int32_t tile)
{
    return Point{(tile % kMapColumns) * kDipTilePixels + kDiplomacyMapFrame.left,
                 (tile / kMapColumns) * kDipTilePixels + kDiplomacyMapFrame.top};
}

// Left and top edges belong to the rectangle, right and bottom do not, so a point on the border of
// two adjoining rectangles falls in just one.
bool InRect(Point p, const Rect& r)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

bool Meets(const Rect& a, const Rect& b)
{
    Rect out;
    return SectRect(a, b, out) != 0;
}

// A missing world, a missing image and an empty image all come back as null. The pointer stays
// owned by the world.
os::Image* ImageOf(GWorldPtr world)
{
    return world && world->fImage && !world->fImage->IsEmpty() ? world->fImage.get() : nullptr;
}

// The cell of a strip as an image of its own (image rows from the top).
os::Image Cell(const os::Image& strip, const Rect& source)
{
    const int32_t w = source.right - source.left, h = source.bottom - source.top;
    os::Image cell(w, h, true);
    // The copied pixels are palette indices, so without the strip's palette they would lose their
    // colours.
    cell.fPalette = strip.fPalette;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) cell.SetPixel(x, y, strip.GetPixel(source.left + x, source.top + y));
    return cell;
}

// Copies a strip's cell onto the current port at the frame rectangle, index 16 transparent. Both the cell and
// the destination are taken in image rows, whatever order the world stores its rows in.
void DrawStripCell(const os::Image& strip, const Rect& source, const Rect& destination)
{
    if (!strip.IsEmpty()) DrawImageInFrame(Cell(strip, source), destination, kTransparentIndex);
}

// The diplomacy icons: the map view manager's picture strip 2 (16 x 16 icons side by side).
const os::Image* DiplomacyIcons()
{
    const GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fDetailWorlds[kDiplomacyIconStrip] : nullptr;
    return strip && strip->fImage ? strip->fImage.get() : nullptr;
}

// The port's world while drawing goes into another.
class WorldTarget {
public:
    // Saves the current world and device, then switches; the destructor switches back at the end
    // of the scope. The braces around DrawCountryLabels end that scope before CopyComposed, which
    // would otherwise find the shared world as the port and copy nothing.
    explicit WorldTarget(GWorldPtr world)
    {
        GetGWorld(&fWorld, &fDevice);
        SetGWorld(world, nullptr);
    }
    ~WorldTarget() { SetGWorld(fWorld, fDevice); }
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

private:
    GWorldPtr fWorld = nullptr;
    GDHandle fDevice = nullptr;
};

} // namespace

// ---- Shared helpers ----

int32_t DiplomacyRunningPhase()
{
    return gSimMgr ? gSimMgr->fRunningPhase : -1;
}

// Gives -1 without a simulation manager, which CountryAt and PowerAt turn into null.
int32_t DiplomacyLocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// Carries over only the offset within a run, so tools and actions must keep the same order:
// kToolEmpire + 2 becomes kActEmpire + 2. Tools that record no diplomatic action give -1.
int32_t ToolAction(int32_t tool)
{
    if (tool >= kToolEmpire && tool <= kToolWar) return kActEmpire + (tool - kToolEmpire);
    if (tool == kToolConsulate || tool == kToolEmbassy) return kActConsulate + (tool - kToolConsulate);
    return -1;
}

// One number holds both the amount and whether the grant is renewed, so entries can be compared
// directly with fGrant. The index is clamped to the four amounts on offer.
int32_t ToolGrantEntry(int32_t tool, int16_t index)
{
    return kGrantAmountsOnOffer[size_t(std::clamp<int16_t>(index, 0, 3))] +
           (tool == kToolRecurringGrant ? kGrantRenewed : 0);
}

// The index is clamped to the table's first seven entries, so one left over from another tool
// still reads inside it.
int16_t ToolPolicyValue(int16_t index)
{
    return kTradePolicyValues[size_t(std::clamp<int16_t>(index, 0, 6))];
}

std::string DipText(int32_t list, int32_t item)
{
    return ListItemText(list, item);
}

std::string CountryName(int32_t country)
{
    std::string name;
    if (const TCountry* c = CountryAt(country)) TCountry::GetDisplayName(c, name);
    return name;
}

std::string CountryStartingName(int32_t country)
{
    std::string name;
    if (const TCountry* c = CountryAt(country)) c->GetOriginalDisplayName(name);
    return name;
}

// DrawCountryLabels shows the starting name of a conquered country and the present name otherwise,
// so room is kept for the wider. StringWidth depends on the port's text style, which PrepareMap
// sets beforehand.
int32_t LabelWidth(int32_t country)
{
    return std::max(StringWidth(CountryStartingName(country)), StringWidth(CountryName(country)));
}

// ---- CountryMask ----

void CountryMask::Make(RgnHandle region)
{
    // Cleared before the tests, so a null or empty region leaves empty bounds and IsSet answers
    // false everywhere.
    fRows.clear();
    fBounds = Rect{};
    if (!region || !*region) return;
    (*region)->UpdateBounds();
    fBounds = (*region)->fBounds;
    const int32_t width = fBounds.right - fBounds.left;
    if (width <= 0 || fBounds.bottom <= fBounds.top) {
        fBounds = Rect{};
        return;
    }
    // The width is rounded up to whole bytes: 13 pixels become (13 + 7) / 8 * 8 = 16, two bytes a
    // row.
    fBounds.right = fBounds.left + (width + 7) / 8 * 8;
    const int32_t stride = RowBytes();
    fRows.assign(size_t(stride) * size_t(fBounds.bottom - fBounds.top), 0);
    // The loop also runs over the columns added by the rounding; they lie outside the region, so
    // their bits stay 0.
    for (int32_t y = fBounds.top; y < fBounds.bottom; ++y)
        for (int32_t x = fBounds.left; x < fBounds.right; ++x)
            if (PtInRgn(Point{x, y}, region)) {
                const int32_t dx = x - fBounds.left;
                // The leftmost pixel of a byte is its lowest bit: dx 10 sets bit 2 of byte 1.
                // IsSet reads the bits in the same order, so the two must change together.
                fRows[size_t((y - fBounds.top) * stride + dx / 8)] |= uint8_t(1u << (dx % 8));
            }
}

// The bounds test guards the index into fRows and lets callers ask about any point; outside the
// mask the answer is false.
bool CountryMask::IsSet(int32_t x, int32_t y) const
{
    if (x < fBounds.left || x >= fBounds.right || y < fBounds.top || y >= fBounds.bottom) return false;
    const int32_t dx = x - fBounds.left;
    return (fRows[size_t((y - fBounds.top) * RowBytes() + dx / 8)] >> (dx % 8)) & 1u;
}

// Rows and columns are cut to the image first, because the pixels are written straight through the
// line pointer without a further check.
void CountryMask::Fill(os::Image& world, uint8_t index) const
{
    for (int32_t y = std::max(fBounds.top, 0); y < std::min(fBounds.bottom, world.Height()); ++y) {
        uint8_t* line = world.Line(y);
        for (int32_t x = std::max(fBounds.left, 0); x < std::min(fBounds.right, world.Width()); ++x)
            if (IsSet(x, y)) line[x] = index;
    }
}

// Pixels whose x + y is a multiple of the spacing form diagonals: at spacing 4, (3,1), (2,2) and
// (1,3) lie on one line. The sum uses map coordinates, so the pattern does not depend on where the
// country begins.
void CountryMask::Hatch(os::Image& world, uint8_t index, int32_t spacing) const
{
    if (spacing <= 0) return;
    for (int32_t y = std::max(fBounds.top, 0); y < std::min(fBounds.bottom, world.Height()); ++y) {
        uint8_t* line = world.Line(y);
        for (int32_t x = std::max(fBounds.left, 0); x < std::min(fBounds.right, world.Width()); ++x)
            if ((x + y) % spacing == 0 && IsSet(x, y)) line[x] = index;
    }
}

BlitShape CountryMask::Shape() const
{
    BlitShape shape;
    shape.fBounds = fBounds;
    shape.fMask = fRows;
    return shape;
}

// Eight cells of 9 x 6 pixels stand side by side, 72 in all. The cell number is the power voted
// for; DrawProvinceVotes takes the last cell, at 63, for a vote outside the great powers.
os::Image MakeVoteMarkerStrip()
{
    os::Image strip(72, 6, true);
    strip.fPalette = GetGamePalette();
    const uint8_t rim = os::ColorToIndex(os::MakeRGB(40, 30, 22), strip.fPalette);
    const uint8_t grey = os::ColorToIndex(os::MakeRGB(160, 160, 150), strip.fPalette);
    for (int32_t cell = 0; cell < 8; ++cell) {
        const uint8_t fill = cell < kDipMapGreatPowers ? PaletteCode(cell) : grey;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 9; ++x)
                strip.SetPixel(9 * cell + x, y, x == 0 || y == 0 || x == 8 || y == 5 ? rim : fill);
    }
    return strip;
}

// How far a marker or an icon moves off a country's name, at most, in each direction.
constexpr int32_t kMostLabelDodge = 24;

namespace {

// A country's name stands on a plate of its second colour (the rule's shadow colour), so that its letters read
// on the plate whatever the map shows under the name; the plate reaches this far beyond the letters.
constexpr int32_t kPlateMargin = 2;
constexpr double kPlateContrast = 3.0; // the least contrast of a name's face with its plate
constexpr int32_t kWhiteTextId = 11112;
constexpr int32_t kNavyTextId = 11115;

// The colour of a name's plate: the rule's shadow colour, or where the name's face does not read on that (the
// off-white of great power 0's empire over white) the one of white and navy it reads best on.
int32_t PlateColour(const os::Palette& palette, int32_t text, int32_t shadow)
{
    // Both ids go through the palette to the entry really shown, so the ratio is that of the
    // colours on screen and not of the ones asked for.
    const auto contrast = [&](int32_t a, int32_t b) {
        return os::ContrastRatio(palette.fEntries[os::ColorToIndex(ColorIdToColorRef(a), palette)],
                                 palette.fEntries[os::ColorToIndex(ColorIdToColorRef(b), palette)]);
    };
    if (contrast(text, shadow) >= kPlateContrast) return shadow;
    // On a tie white wins.
    return contrast(text, kWhiteTextId) >= contrast(text, kNavyTextId) ? kWhiteTextId : kNavyTextId;
}

} // namespace

// A label of 100, 50, 160, 62 (left, top, right, bottom) gives a plate of 98, 50, 162, 66. The
// painting and the tests for covered names both use this box, so a changed margin moves icons and
// markers as well.
Rect LabelInk(const Rect& label)
{
    // The name's plate: the name is drawn on the label's bottom line, its descenders reach a few pixels below.
    return Rect{label.left - kPlateMargin, label.top, label.right + kPlateMargin, label.bottom + 4};
}

// Empty labels must be left out before LabelInk: it would widen an all-zero rectangle to -2, 0, 2,
// 4, and icons would then avoid a name that is not there.
bool CoversLabel(const Rect& spot, const std::array<Rect, kDipMapCountries>& labels)
{
    return std::any_of(labels.begin(), labels.end(),
                       [&](const Rect& label) { return !EmptyRect(label) && Meets(spot, LabelInk(label)); });
}

// Takes the first candidate that is clear of names and has its middle inside the country. Failing
// that, the first clear one outside it serves, and if none is clear the usual place is used in
// spite of the names. For a centre of 200, 100 the usual place below is 192, 108, 208, 124.
Rect FlagSpotClearOfLabels(Point centre, RgnHandle region, const Rect& ownLabel,
                           const std::array<Rect, kDipMapCountries>& labels, const Rect& frame)
{
    const int32_t cx = centre.h, cy = centre.v;
    const Rect ink = LabelInk(ownLabel);
    const bool below = PtInRgn(Point{cx, cy + 8}, region);
    // The flag's usual place (below the centre, or above it where the country does not reach below), then
    // under and over its own name, then beside it.
    const Rect candidates[] = {
        below ? Rect{cx - 8, cy + 8, cx + 8, cy + 24} : Rect{cx - 8, cy - 24, cx + 8, cy - 8},
        Rect{cx - 8, ink.bottom + 1, cx + 8, ink.bottom + 17},
        Rect{cx - 8, ink.top - 17, cx + 8, ink.top - 1},
        Rect{ink.right + 2, cy - 8, ink.right + 18, cy + 8},
        Rect{ink.left - 34, cy - 8, ink.left - 18, cy + 8},
    };
    auto clear = [&](const Rect& spot) {
        // A second icon may stand right of the flag (an embargo beside a trade policy).
        return !CoversLabel(Rect{spot.left, spot.top, spot.right + 16, spot.bottom}, labels);
    };
    Rect fallback{};
    bool haveFallback = false;
    for (Rect spot : candidates) {
        // Clamped before the tests, since the shift into the frame can itself push the spot onto a
        // name.
        ClampRectInto(spot, frame);
        if (!clear(spot)) continue;
        if (PtInRgn(Point{(spot.left + spot.right) / 2, (spot.top + spot.bottom) / 2}, region)) return spot;
        if (!haveFallback) fallback = spot, haveFallback = true;
    }
    if (haveFallback) return fallback;
    Rect spot = candidates[0];
    ClampRectInto(spot, frame);
    return spot;
}

// Works in three stages: straight up or down by at most kMostLabelDodge pixels, then sideways and
// diagonally over the same distance, then the place that hides the least of the names. An empty
// flag rectangle means there is no flag to avoid.
Rect NearestClearOfLabels(const Rect& spot, const std::array<Rect, kDipMapCountries>& labels,
                          const Rect& frame, const Rect& flag, const std::vector<Rect>& taken)
{
    const Rect flags{flag.left, flag.top, flag.right + 16, flag.bottom};
    const auto apart = [&](const Rect& r) {
        return (EmptyRect(flag) || !Meets(r, flags)) &&
               std::none_of(taken.begin(), taken.end(), [&](const Rect& other) { return Meets(r, other); });
    };
    // Fills moved even when it answers false; the wider search below measures that rejected place
    // with covered().
    const auto clearAt = [&](int32_t dx, int32_t dy, Rect& moved) {
        moved = Rect{spot.left + dx, spot.top + dy, spot.right + dx, spot.bottom + dy};
        ClampRectInto(moved, frame);
        return !CoversLabel(moved, labels) && apart(moved);
    };
    // Up or down first; where names stand above and below, aside as well, the nearest place first (a
    // marker left on a name covered its letters: "lngnapuik").
    Rect moved;
    // Step 0 tries the spot itself, so one that is already clear stays put unless the frame moves
    // it. At equal distance up comes before down.
    for (int32_t step = 0; step <= kMostLabelDodge; ++step)
        for (const int32_t dy : {-step, step})
            if (clearAt(0, dy, moved)) return moved;
    // Where no place is clear, the one that covers the least of the names (and no marker) is taken; the spot
    // itself only where it covers no marker.
    const auto covered = [&](const Rect& r) {
        // Adds up the overlap with each plate in pixels: 5 wide and 4 high counts 20. Where two
        // plates lie over each other, the shared part counts twice.
        int32_t area = 0;
        for (const Rect& label : labels) {
            Rect common;
            if (!EmptyRect(label) && SectRect(r, LabelInk(label), common))
                area += (common.right - common.left) * (common.bottom - common.top);
        }
        return area;
    };
    Rect least = spot;
    // If the spot itself meets the flag or a placed marker it starts at the largest number, so any
    // place apart from them beats it. If no such place turns up, the spot is returned unchanged.
    int32_t leastCovered = apart(spot) ? covered(spot) : std::numeric_limits<int32_t>::max();
    // Walks square rings outward, each side from its middle to its corners. Step 3 with other 1
    // tries 3 across and 1 up or down, and 1 across and 3 up or down, on either side.
    for (int32_t step = 1; step <= kMostLabelDodge; ++step)
        for (int32_t other = 0; other <= step; ++other)
            for (const auto& [dx, dy] :
                 {std::pair{-step, -other}, std::pair{step, -other}, std::pair{-step, other},
                  std::pair{step, other}, std::pair{-other, -step}, std::pair{other, -step},
                  std::pair{-other, step}, std::pair{other, step}}) {
                if (clearAt(dx, dy, moved)) return moved;
                const int32_t area = covered(moved);
                // The strict comparison keeps the earlier place on equal areas, and that is the
                // one on the nearer ring.
                if (area < leastCovered && apart(moved)) least = moved, leastCovered = area;
            }
    return least;
}

// Each label is compared only with those before it, which are settled by then, so lower country
// numbers keep their places. A label in conflict moves by up to 40 pixels, down before up at each
// distance, and stays where it was if nothing is clear.
void SeparateLabels(std::array<Rect, kDipMapCountries>& labels, const Rect& frame)
{
    for (size_t i = 0; i < labels.size(); ++i) {
        if (EmptyRect(labels[i])) continue;
        const auto clearOfOthers = [&](const Rect& label) {
            for (size_t j = 0; j < i; ++j)
                if (!EmptyRect(labels[j]) && Meets(LabelInk(label), LabelInk(labels[j]))) return false;
            return true;
        };
        if (clearOfOthers(labels[i])) continue;
        const auto nearestClear = [&]() -> std::optional<Rect> {
            for (int32_t step = 1; step <= 40; ++step)
                for (const int32_t dy : {step, -step}) {
                    Rect moved{labels[i].left, labels[i].top + dy, labels[i].right, labels[i].bottom + dy};
                    ClampRectInto(moved, frame);
                    if (clearOfOthers(moved)) return moved;
                }
            return std::nullopt;
        };
        if (const std::optional<Rect> moved = nearestClear()) labels[i] = *moved;
    }
}

// Starts centred on the country: centre 300, 200 and width 60 give x 270, y 194. Then only y is
// shifted, a pixel at a time, away from other labels. SeparateLabels runs afterwards on the
// overlaps that remain.
Point PlaceLabel(LabelPlacement& placed, int32_t country, int32_t cx, int32_t cy, int32_t width)
{
    placed.fWidth[size_t(country)] = width;
    int32_t x = cx - width / 2;
    int32_t y = cy - 6;
    int32_t tries = 0;
    for (int32_t j = 0; j < kDipMapCountries;) {
        const Point at = placed.fAt[size_t(j)];
        const int32_t wj = placed.fWidth[size_t(j)] == 0 ? 90 : placed.fWidth[size_t(j)];
        bool moved = false;
        // A label that starts level with or below another, within its width, is pushed down. One
        // that starts to the left and level or above, and reaches the other, is pushed up.
        if (at.v <= y && y <= at.v + 10 && at.h <= x && x <= at.h + wj) {
            ++y;
            moved = true;
        } else if (at.v - 10 <= y && y <= at.v && at.h - width <= x && x <= at.h) {
            --y;
            moved = true;
        }
        if (moved) ++tries;
        // A shift may bring the label onto a country already passed, so the comparison starts
        // again at 0. From the twentieth shift on it only goes forward, which makes the loop end.
        j = moved && tries < 20 ? 0 : j + 1;
    }
    placed.fAt[size_t(country)] = Point{x, y};
    return Point{x, y};
}

// ---- TDiplomacyMapView: preparation ----

TDiplomacyMapView::~TDiplomacyMapView()
{
    fUnion = DisposeRgn(fUnion);
    // Holds a world only if SharedWorld had to make one. The display manager's screen world is not
    // owned here.
    TDisplayMgr::DisposeWorld(&fOwnWorld);
}

void TDiplomacyMapView::Free()
{
    fUnion = DisposeRgn(fUnion);
    TPicture::Free();
}

// Pixels in this world are in screen coordinates, so CopyComposed subtracts the view's frame on
// the way to the port. Without a display manager a 640 x 480 world is made on the first call and
// kept.
GWorldPtr TDiplomacyMapView::SharedWorld()
{
    if (gDisplayMgr) return gDisplayMgr->GetScreenWorld();
    if (!fOwnWorld) NewGWorld(&fOwnWorld, 8, Rect{0, 0, 640, 480});
    return fOwnWorld;
}

bool TDiplomacyMapView::InDiplomacyPhase() const
{
    return DiplomacyRunningPhase() == kPhEverybodyDoDiplomacy;
}

void TDiplomacyMapView::PrepareMap()
{
    // The old region goes first, so preparing again neither leaks it nor adds to the previous
    // union.
    fUnion = DisposeRgn(fUnion);
    fUnion = NewRgn();
    for (int32_t i = 0; i < kDipMapCountries; ++i)
        if (CountryAt(i) && gMacViewMgr) UnionRgn(fUnion, gMacViewMgr->GetRegion(i), fUnion);
    fMapFrame = kDiplomacyMapFrame;
    fVoteMarkerStrip = MakeVoteMarkerStrip();
    // Widths are measured in the face the names are drawn in, and for the wider of a country's starting and
    // present names, so that the labels kept apart are the names as drawn.
    SetPortTextStyleEx(0, 10, 11112, 1);

    GWorldPtr world = SharedWorld();
    LabelPlacement placed;
    for (int32_t i = 0; i < kDipMapCountries; ++i) {
        RgnHandle region = gMacViewMgr ? gMacViewMgr->GetRegion(i) : nullptr;
        fMasks[size_t(i)].Make(region);
        fOutlines[size_t(i)].CompileShapeForWorld(fMasks[size_t(i)].Shape(), world, true);
        // Emptied before the test that may skip the country: the drawing code takes an empty
        // rectangle to mean that there is nothing to draw here.
        fFlagSpots[size_t(i)] = Rect{};
        fLabels[size_t(i)] = Rect{};
        fCapitalSpots[size_t(i)] = Rect{};
        TCountry* country = CountryAt(i);
        if (!country || !region || EmptyRgn(region)) continue;

        const int32_t centre = country->GetCenterTile();
        const Point c = centre >= 0 ? TilePixel(centre) : Point{};
        const int32_t width = LabelWidth(i);
        const Point at = PlaceLabel(placed, i, c.h, c.v, width);
        fLabels[size_t(i)] = Rect{at.h, at.v, at.h + width, at.v + 12};

        // The range test keeps a country without a valid capital tile out of TilePixel. Its
        // capital spot stays empty, and no embassy flag is drawn for it.
        if (country->fCapitalTile >= 0 && country->fCapitalTile < kNumTiles) {
            const Point capital = TilePixel(country->fCapitalTile);
            fCapitalSpots[size_t(i)] = Rect{capital.h - 8, capital.v - 8, capital.h + 8, capital.v + 8};
        }
    }

    SeparateLabels(fLabels, fMapFrame);

    // The flags once every label stands: each clear of every name.
    for (int32_t i = 0; i < kDipMapCountries; ++i) {
        RgnHandle region = gMacViewMgr ? gMacViewMgr->GetRegion(i) : nullptr;
        TCountry* country = CountryAt(i);
        if (!country || !region || EmptyRgn(region)) continue;
        const int32_t centre = country->GetCenterTile();
        const Point c = centre >= 0 ? TilePixel(centre) : Point{};
        fFlagSpots[size_t(i)] = FlagSpotClearOfLabels(c, region, fLabels[size_t(i)], fLabels, fMapFrame);
        // The embassy's flags stand at the capital, moved up or down off a name they would cover.
        if (!EmptyRect(fCapitalSpots[size_t(i)]))
            fCapitalSpots[size_t(i)] = NearestClearOfLabels(fCapitalSpots[size_t(i)], fLabels, fMapFrame,
                                                            fFlagSpots[size_t(i)]);
    }

    std::vector<Rect> markers; // the markers placed so far, with their frames and shadows
    for (int32_t p = 0; p < kDipMapProvinces; ++p) {
        // Taken once, at preparation. A province that abstained then shows no marker later, even
        // if its vote changes, until PrepareMap runs again.
        fVoteFlags[size_t(p)] = gDiplomacyMgr && gDiplomacyMgr->fProvinceVote[size_t(p)] != kAbstained;
        fVoteMarkers[size_t(p)] = Rect{};
        const ProvinceRec* province = gMapMgr && gMapMgr->IsAllocated() ? gMapMgr->GetProvince(p) : nullptr;
        if (!province || province->fCapitalTile < 0 || province->fCapitalTile >= kNumTiles) continue;
        int32_t x2 = 0, row = 0;
        TileToHexCoords(province->fCapitalTile, x2, row);
        // x2 counts half tiles, so the halving comes after the multiplication: with tiles of 5
        // pixels, 21 * 5 / 2 is 52, while halving first would give 50 and lose the shift of the
        // half tile.
        const int32_t left = x2 * kDipTilePixels / 2 - 4 + kDiplomacyMapFrame.left;
        const int32_t top = row * kDipTilePixels - 3 + kDiplomacyMapFrame.top;
        // The marker with its frame and the frame's shadow, moved up or down off a country's name.
        const Rect drawn{left - 1, top - 1, left + 11, top + 8};
        // A moved marker keeps off the markers placed before it, up or down as well as aside: capitals a row or
        // two apart stand only 5 or 10 pixels apart, one above the other.
        const Rect clear = NearestClearOfLabels(drawn, fLabels, fMapFrame, Rect{}, markers);
        markers.push_back(clear);
        // Takes the margins off again: the outer box is 12 x 9, with 1 pixel at the left and top
        // and 2 at the right and bottom, which leaves the 9 x 6 of a strip cell.
        fVoteMarkers[size_t(p)] = Rect{clear.left + 1, clear.top + 1, clear.left + 10, clear.top + 7};
    }

    const int32_t local = DiplomacyLocalPower();
    // Without a simulation manager all three are -1; FrameSelected then draws no outline, and
    // ClickAt finds no power to give orders to.
    fOwnCountry = fSelected = fPointed = int16_t(local);
    fTool = kToolSelect;
}

void TDiplomacyMapView::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    // Has to run before SetUpPanels, which hands the information panel the country that PrepareMap
    // stores in fPointed.
    PrepareMap();
    // The council tab of this screen shows every marker of the last vote.
    fTickCount = kAllVoteSteps;
    SetUpPanels();
    SetHelpText(std::string());
    if (InDiplomacyPhase()) UsePhaseLayout();
}

// Called from PostCreate, ShowOffer and AskOffer, so it has to bear repeating: panes no longer
// found are passed over, and the picture is changed only if it is not yet the phase's own.
void TDiplomacyMapView::UsePhaseLayout()
{
    // The screen answers proposals: no end of turn, no help button, no other screens.
    for (const char* id : {"end ", "quer", "topB"})
        if (TView* pane = FindSubView(PaneId(id))) {
            pane->ForceRedraw();
            pane->Free();
        }
    if (fPictureId != kDiplomacyPhaseBackground) {
        SetPicture(kDiplomacyPhaseBackground, false);
        // The background is painted into the composed map, so a map made with the former picture
        // no longer fits.
        fDrawnColouring = kNoColouringDrawn;
    }
}

// ---- Drawing ----

void TDiplomacyMapView::InvalidateCountries()
{
    // Asks for a redraw of the countries' shapes only. fDrawnColouring is left alone, so the next
    // Draw copies the map already composed unless something else has reset it.
    if (fUnion && !EmptyRgn(fUnion)) InvalidateRgn(fUnion);
}

void TDiplomacyMapView::CopyComposed(const Rect& rect)
{
    GWorldPtr world = SharedWorld();
    // When the port is the shared world itself, the composed pixels are already in place.
    if (!world || gCurrentPort == world) return;
    if (os::Image* target = GetCurrentWorldImage()) {
        // Into another world: image rows on both sides.
        const os::Image* from = ImageOf(world);
        if (!from) return;
        for (int32_t y = std::max(rect.top, 0); y < std::min({rect.bottom, from->Height(), target->Height()});
             ++y)
            for (int32_t x = std::max(rect.left, 0);
                 x < std::min({rect.right, from->Width(), target->Width()}); ++x)
                target->SetPixel(x, y, from->GetPixel(x, y));
        return;
    }
    // On the screen the source rectangle stays in screen coordinates and the target becomes local
    // to the view: with a frame left of 10, a rect left of 60 lands at 50.
    const Rect global = GetGlobalFrame();
    Rect local = rect;
    local.left -= global.left, local.right -= global.left, local.top -= global.top,
        local.bottom -= global.top;
    CopyWorldToPort(world, rect, local, false);
}

void TDiplomacyMapView::FrameSelected()
{
    // Also covers the case without a chosen country, where fSelected is -1 and there is no region
    // to ask for.
    if (!gMacViewMgr || fSelected < 0 || fSelected >= kDipMapCountries) return;
    SetForeColor(kWhite);
    FrameRgn(gMacViewMgr->GetRegion(fSelected));
    SetForeColor(kBlack);
    // The outline stops at the names it crosses: their boxes come back from the composed map.
    for (const Rect& label : fLabels)
        if (!EmptyRect(label)) CopyComposed(LabelInk(label));
}

void TDiplomacyMapView::FillCountryWithPicture(int32_t country, int16_t pictureId)
{
    os::Image* world = ImageOf(SharedWorld());
    if (!world || country < 0 || country >= kDipMapCountries) return;
    const CountryMask& mask = fMasks[size_t(country)];
    // Each GetDib is matched by a ReleaseDib below. The picture is read at the map's own
    // coordinates, so its pattern runs on across countries and does not start afresh in each.
    // Without the picture only the outline is drawn.
    if (CDib* dib = gResourceMgr ? gResourceMgr->GetDib(pictureId) : nullptr) {
        const os::Image picture = dib->WrapImage();
        for (int32_t y = std::max(mask.fBounds.top, 0); y < std::min(mask.fBounds.bottom, world->Height());
             ++y)
            for (int32_t x = std::max(mask.fBounds.left, 0); x < std::min(mask.fBounds.right, world->Width());
                 ++x)
                if (mask.IsSet(x, y) && x < picture.Width() && y < picture.Height())
                    world->SetPixel(x, y, picture.GetPixel(x, y));
        gResourceMgr->ReleaseDib(dib);
    }
    fOutlines[size_t(country)].DrawInColor(*world, 0, 0, PaletteCode(kOutlineCode));
}

void TDiplomacyMapView::DrawTexturedMap(const Rect& rect)
{
    GWorldPtr shared = SharedWorld();
    os::Image* world = ImageOf(shared);
    // Composing is the costly part, so it is done only when the shared world holds a different
    // colouring; other updates go straight to the copy below. fCompositions counts how often it
    // happens.
    if (world && fDrawnColouring != kColouringTextured) {
        ++fCompositions;
        if (fDib) {
            const os::Image background = fDib->WrapImage();
            const Rect g = GetGlobalFrame();
            // The picture starts at the view's corner in the world, and the loop limits subtract
            // that corner so that no pixel is written past the right or bottom edge.
            for (int32_t y = 0; y < std::min(background.Height(), world->Height() - g.top); ++y)
                for (int32_t x = 0; x < std::min(background.Width(), world->Width() - g.left); ++x)
                    world->SetPixel(g.left + x, g.top + y, background.GetPixel(x, y));
        }
        for (int32_t i = 0; i < kDipMapGreatPowers; ++i)
            if (CountryAt(i)) FillCountryWithPicture(i, int16_t(kPowerFillPicture + i));
        SetForeColor(PaletteIndex(PaletteCode(kOutlineCode)));
        for (int32_t i = kDipMapGreatPowers; i < kDipMapCountries; ++i)
            if (CountryAt(i)) FillCountryWithPicture(i, kMinorFillPicture);
        {
            WorldTarget target(shared);
            DrawCountryLabels();
        }
        fDrawnColouring = kColouringTextured;
    }
    CopyComposed(rect);
    FrameSelected();
}

void TDiplomacyMapView::DrawRelationMap(int32_t country, const Rect& rect)
{
    fSelected = int16_t(country);
    GWorldPtr shared = SharedWorld();
    os::Image* world = ImageOf(shared);
    // The test compares colourings, not countries. Whoever changes the chosen country has to reset
    // fDrawnColouring, as ClickAt and SelectPanel do, or the former country's relations stay on
    // the map.
    if (world && fDrawnColouring != kColouringRelations) {
        ++fCompositions;
        for (int32_t i = 0; i < kDipMapCountries; ++i) {
            if (!CountryAt(i)) continue;
            const int32_t band = gDiplomacyMgr ? gDiplomacyMgr->GetRelationBand(country, i) : 0;
            // Without a diplomacy manager each country is filled with the colour of band 0.
            fMasks[size_t(i)].Fill(*world, PaletteCode(kRelationCodeBase + band));
            fOutlines[size_t(i)].DrawInColor(*world, 0, 0, PaletteCode(kOutlineCode));
        }
        {
            WorldTarget target(shared);
            DrawCountryLabels();
        }
        fDrawnColouring = kColouringRelations;
    }
    CopyComposed(rect);
}

void TDiplomacyMapView::DrawTreatyMap(int32_t country, const Rect& rect)
{
    GWorldPtr shared = SharedWorld();
    os::Image* world = ImageOf(shared);
    if (world && fDrawnColouring != kColouringTreaties) {
        ++fCompositions;
        for (int32_t i = 0; i < kDipMapCountries; ++i) {
            if (!CountryAt(i)) continue;
            int32_t code = kOwnTreatyCode;
            if (i != country) {
                const int32_t state =
                    gDiplomacyMgr ? gDiplomacyMgr->GetTreatyState(country, i) : kTreatyNormal;
                // State 3 gives code 66. A state outside the table falls back to the colour used
                // for the country itself.
                code = state >= 0 && state < 7 ? kTreatyCodes[size_t(state)] : kOwnTreatyCode;
            }
            fMasks[size_t(i)].Fill(*world, PaletteCode(code));
            // The nation whose treaties are shown has the empire's colour (the rule's), hatched: a free
            // nation chosen does not read as a member of an empire.
            if (i == country)
                fMasks[size_t(i)].Hatch(*world, PaletteCode(kSelectionHatchCode), kSelectionHatch);
            // Drawn after the fill and the hatch, which would otherwise paint over the border
            // pixels.
            fOutlines[size_t(i)].DrawInColor(*world, 0, 0, PaletteCode(kOutlineCode));
        }
        {
            WorldTarget target(shared);
            DrawCountryLabels();
        }
        fDrawnColouring = kColouringTreaties;
    }
    CopyComposed(rect);
}

void TDiplomacyMapView::DrawCountryLabels()
{
    SetPortTextStyleEx(0, 10, 11112, 1);
    [[maybe_unused]] PaletteSelector palette; // minor nations' colours are the game palette's
    const os::Image* world = ImageOf(SharedWorld());
    for (int32_t i = 0; i < kDipMapCountries; ++i) {
        const Rect& label = fLabels[size_t(i)];
        const TCountry* country = CountryAt(i);
        if (!country || EmptyRect(label)) continue;
        const int32_t status = country->fStatus;
        std::string name = CountryName(i);
        // These two hold for unconquered great powers: white on navy. Independent minor nations
        // have the pair reversed, and conquered countries get a pair of their own along with their
        // starting name.
        int32_t text = 11112, shadow = 11115;
        if (IsConqueredStatus(status)) {
            name = CountryStartingName(i);
            text = 11111;
            shadow = 11119;
        } else if (i >= kDipMapGreatPowers && status == kStatusIndependent) {
            text = 11115;
            shadow = 11112;
        } else if (i >= kDipMapGreatPowers && IsEmpireStatus(status)) {
            static constexpr std::array<int32_t, 7> kEmpireText = {11118, 11113, 11120, 11121,
                                                                   11122, 11123, 11124};
            // The status minus its base is the number of the power that holds the empire: power 2
            // gives 11120.
            text = kEmpireText[size_t(status - kStatusEmpireBase)];
            shadow = 11112;
        }
        // The plate, then the name on it: the rule draws the name over a shadow of the second colour, through
        // which alone a name read where its face met a ground of its own lightness.
        const int32_t plate = world ? PlateColour(world->fPalette, text, shadow) : shadow;
        SetForeColor(ColorIdToColorRef(plate));
        // The label box has room for the wider of the two names, so the plate is cut to the name
        // really drawn and hides no more of the map than it needs.
        PaintRect(LabelInk(Rect{label.left, label.top, label.left + StringWidth(name), label.bottom}));
        SetPortTextStyleEx(0, 10, text, 1);
        MoveTo(int16_t(label.left), int16_t(label.bottom));
        DrawString(name);
    }
    SetForeColor(kBlack);
}

void TDiplomacyMapView::DrawCountryIcons(const Rect& rect)
{
    if (fMode != kColouringRelations && fMode != kColouringTrade && fMode != kColouringTreaties) return;
    const int32_t s = fSelected;
    const TGreatPower* power = PowerAt(s);
    const TCountry* selected = CountryAt(s);
    // Each icon is drawn where the update meets its own square: an icon the composed map was copied over
    // comes back whole, wherever its country's other icons stand.
    auto icon = [&rect](int32_t offset, const Rect& at) {
        if (!Meets(at, rect)) return;
        if (const os::Image* icons = DiplomacyIcons())
            DrawStripCell(*icons, Rect{offset, 0, offset + 16, 16}, at);
    };
    for (int32_t i = 0; i < kDipMapCountries; ++i) {
        const Rect& spot = fFlagSpots[size_t(i)];
        if (!CountryAt(i)) continue;
        // Drawn in all three colourings, and before the test of the flag spot, because the capital
        // has a spot of its own. Level 1 takes the icon at 23 * 16 = 368, level 2 the one at 384.
        const int32_t level = gDiplomacyMgr ? gDiplomacyMgr->GetEmbassyLevel(s, i) : 0;
        if ((level == 1 || level == 2) && !EmptyRect(fCapitalSpots[size_t(i)]))
            icon((22 + level) * 16, fCapitalSpots[size_t(i)]);
        if (EmptyRect(spot)) continue;
        if (fMode == kColouringRelations && power) {
            int32_t offset = -1;
            // The last four values are the first four plus 16384, the mark of a renewed grant:
            // 1000 + 16384 = 17384. Any other entry, such as -1 for no grant, shows no icon.
            switch (power->fGrant[size_t(i)]) {
            case 1000:
                offset = 208;
                break;
            case 3000:
                offset = 224;
                break;
            case 5000:
                offset = 240;
                break;
            case 10000:
                offset = 256;
                break;
            case 17384:
                offset = 272;
                break;
            case 19384:
                offset = 288;
                break;
            case 21384:
                offset = 304;
                break;
            case 26384:
                offset = 320;
                break;
            default:
                break;
            }
            if (offset >= 0) icon(offset, spot);
        } else if (fMode == kColouringTrade && selected) {
            // The policy comes from the selected country's record, so it is shown for a minor
            // nation too, while the embargo below needs a great power. Values not listed here have
            // no icon.
            const int32_t value = selected->fTradePolicy[size_t(i)];
            int32_t offset = -1;
            switch (value) {
            case 95:
                offset = 80;
                break;
            case 90:
                offset = 96;
                break;
            case 75:
                offset = 112;
                break;
            case 50:
                offset = 128;
                break;
            case 25:
                offset = 144;
                break;
            case 0:
                offset = 160;
                break;
            case 300:
                offset = 176;
                break;
            default:
                break;
            }
            const bool embargo = power && power->fEmbargo[size_t(i)] != 0;
            // An embargo together with the embargo policy is one combined icon, at 400. Otherwise
            // the embargo icon at 192 is drawn by itself, 16 pixels to the right if a policy icon
            // already fills the spot.
            if (embargo && value == kTradePolicyEmbargo) offset = 400;
            if (offset >= 0) icon(offset, spot);
            if (embargo && value != kTradePolicyEmbargo) {
                Rect at = spot;
                if (offset >= 0) at.left += 16, at.right += 16;
                icon(192, at);
            }
        } else if (fMode == kColouringTreaties && power) {
            int32_t offset = -1;
            // These are the orders recorded by clicks, not the treaties in force, which the
            // colours of the map show. No order, -1, falls to the default and draws nothing.
            switch (power->fDiplomaticAction[size_t(i)]) {
            case kActEmpire:
                offset = 64;
                break;
            case kActAlliance:
                offset = 48;
                break;
            case kActNonAggression:
                offset = 32;
                break;
            case kActPeace:
                offset = 0;
                break;
            case kActWar:
                offset = 16;
                break;
            case kActConsulate:
                offset = 336;
                break;
            case kActEmbassy:
                offset = 352;
                break;
            default:
                break;
            }
            if (offset >= 0) icon(offset, spot);
        }
    }
    BackColorIndex(19);
}

void TDiplomacyMapView::DrawProvinceVotes()
{
    if (!gDiplomacyMgr) return;
    PenNormal();
    for (int32_t p = 0; p < kDipMapProvinces; ++p) {
        const uint8_t vote = gDiplomacyMgr->fProvinceVote[size_t(p)];
        const int16_t step = gDiplomacyMgr->fProvinceVoteFigure[size_t(p)];
        const Rect& marker = fVoteMarkers[size_t(p)];
        // The flag is the state at preparation and the vote is the present one; both must show a
        // vote cast. Raising fTickCount step by step makes further markers appear.
        if (!fVoteFlags[size_t(p)] || vote == kAbstained || step > fTickCount || EmptyRect(marker)) continue;
        // A vote for power 2 takes the cell at 18; a value beyond the great powers takes the grey
        // one at 63.
        const int32_t offset = vote < kDipMapGreatPowers ? 9 * vote : 63;
        // The marker lands on the capital in image rows, whatever order the port's world keeps its rows in.
        DrawStripCell(fVoteMarkerStrip, Rect{offset, 0, offset + 9, 6}, marker);
        const Rect framed{marker.left - 1, marker.top - 1, marker.right + 1, marker.bottom + 1};
        // Only markers of the step just reached get the special frame colour; earlier ones turn
        // white as fTickCount moves on.
        if (step == fTickCount)
            SetForeColor(PaletteIndex(TViewMgr::GetPaletteIndex(kNewMarkerCode)));
        else
            SetForeColor(kWhite);
        FrameRect(framed);
        SetForeColor(kBlack);
        // The shadow lies one pixel outside the frame, at the right and below. PrepareMap counts
        // it in when it looks for free places, so a wider shadow needs a larger box there.
        MoveTo(int16_t(framed.right), int16_t(framed.top));
        LineTo(int16_t(framed.right), int16_t(framed.bottom));
        LineTo(int16_t(framed.left), int16_t(framed.bottom));
    }
    BackColorIndex(19);
}

void TDiplomacyMapView::Draw(const Rect& rect)
{
    GWorldPtr world = SharedWorld();
    // Drawn into the shared world itself (the display manager keeps a copy of the screen there): the
    // overlays land in the composed image, so it is made again next time.
    const bool intoShared = world && gCurrentPort == world;
    if (intoShared) fDrawnColouring = kNoColouringDrawn;
    const Rect update = rect;
    // The remaining modes, the trade policies and the council among them, share the textured map
    // and differ only in what is laid over it.
    if (fMode == kColouringRelations)
        DrawRelationMap(fSelected, update);
    else if (fMode == kColouringTreaties)
        DrawTreatyMap(fSelected, update);
    else
        DrawTexturedMap(update);
    FrameSelected();
    if (fMode == kColouringCouncil)
        DrawProvinceVotes();
    else
        DrawCountryIcons(update);
    // Composing has set fDrawnColouring again, and since then the outline and the overlays have
    // been drawn into the same world. Without this second reset they would be taken for part of
    // the map.
    if (intoShared) fDrawnColouring = kNoColouringDrawn;
}

// ---- Panels ----

TInfoPanelView* TDiplomacyMapView::InfoPanel() const
{
    // Null when the pane is missing or of another class, so callers test the result.
    return dynamic_cast<TInfoPanelView*>(fPanels[kPanelInfo]);
}

TOffersPanelView* TDiplomacyMapView::OffersPanel() const
{
    return dynamic_cast<TOffersPanelView*>(fPanels[kPanelOffers]);
}

void TDiplomacyMapView::SetUpPanels()
{
    for (int32_t i = 0; i < kDipPanelCount; ++i) {
        fPanels[size_t(i)] = FindSubView(kPanelIds[size_t(i)]);
        // A missing panel is reported but does not stop the setup; later uses test the pointer
        // again.
        if (!fPanels[size_t(i)]) ReportNilPointer(kSource);
    }
    if (TInfoPanelView* info = InfoPanel()) {
        info->SetCountry(fPointed);
        info->Activate();
    }
    // The tabs and the offers panel in the order 'inft', 'trtt', 'grat', 'trat', 'cout', 'offr'.
    for (int32_t i = 0; i < kDipPanelCount; ++i)
        if (TView* tab = FindSubView(kTabIds[size_t(i)]))
            SetViewHelpText(DipText(kListDiplomacyScreen, 82 + i), tab);
    // Has to follow the loop above, since these texts replace the general ones it has just set.
    if (InDiplomacyPhase()) {
        if (TView* tab = FindSubView(MakeFourCC("trtt"))) SetViewHelpText(DipText(kListProposals, 5), tab);
        // The grants' and trade policies' tabs open nothing while proposals are answered: they say so.
        if (TView* tab = FindSubView(MakeFourCC("grat"))) SetViewHelpText(DipText(kListProposals, 10), tab);
        if (TView* tab = FindSubView(MakeFourCC("trat"))) SetViewHelpText(DipText(kListProposals, 11), tab);
    } else if (TView* offers = fPanels[kPanelOffers]) {
        // The loop also gave the offers panel a help text, because 'offr' stands in kTabIds too.
        // Outside the phase the panel is out of use, so the text is cleared and the panel moved
        // away.
        SetViewHelpText(std::string(), offers);
        offers->SetLocation(kPanelAwayAt, false);
    }
}

void TDiplomacyMapView::SelectPanel(int32_t index)
{
    const bool phase = InDiplomacyPhase();
    if (phase) {
        // While proposals are being answered, grants and trade policies cannot be opened, and the
        // treaties tab leads to the offers panel.
        if (index == kPanelGrants || index == kPanelTrade) return;
        if (index == kPanelTreaties) index = kPanelOffers;
    }
    // Choosing the panel already open does nothing: it is not activated again, and the selected
    // country stays.
    if (index < 0 || index >= kDipPanelCount || index == fCurrentPanel) return;
    if (TView* current = fPanels[size_t(fCurrentPanel)]) current->SetLocation(kPanelHiddenAt, true);
    TView* panel = fPanels[size_t(index)];
    if (panel) panel->SetLocation(kPanelShownAt, true);
    auto* left = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("ltab")));
    auto* right = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("rtab")));
    // The first and the fifth tab light up in the left picture, the others in the right one, so
    // one picture is shown and the other hidden.
    if (index == kPanelInfo || index == kPanelCouncil) {
        if (left) {
            left->SetPicture(int16_t(index == kPanelInfo ? 5001 : 5002), false);
            left->SetShown(true, true);
        }
        if (right) right->SetShown(false, true);
    } else {
        if (left) left->SetShown(false, true);
        if (right) {
            // The treaties panel, index 1, shows picture 5003, grants 5004 and trade policies
            // 5005; in the proposal phase it is 8410.
            right->SetPicture(int16_t(phase ? 8410 : 5002 + index), false);
            right->SetShown(true, true);
            right->ForceRedraw();
        }
    }
    Update();
    fCurrentPanel = index;
    if (auto* activated = dynamic_cast<TPanelView*>(panel)) activated->Activate();
    // Draw compares this with fDrawnColouring, so a new colouring is composed at the next update
    // without any reset here.
    fMode = kPanelColourings[size_t(index)];
    // A new panel starts from the player's own country. The reset is needed because the relations
    // and treaties maps depend on the chosen country, which the colouring number does not show.
    if (fSelected != fOwnCountry) {
        fSelected = fOwnCountry;
        fDrawnColouring = kNoColouringDrawn;
    }
    InvalidateRect(&fMapFrame);
}

int32_t TDiplomacyMapView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEventTab) {
        // The sender is known by its identifier alone, and its place in kTabIds is the panel to
        // open. A tab event from an unknown sender is still used up and goes no further.
        if (auto* tab = dynamic_cast<TView*>(source))
            for (int32_t i = 0; i < kDipPanelCount; ++i)
                if (tab->fIdentifier == kTabIds[size_t(i)]) {
                    SelectPanel(i);
                    break;
                }
        return 0;
    }
    return TControl::DoEvent(number, source, event);
}

int32_t TDiplomacyMapView::DoKeyEvent(KeyEventRec& key)
{
    // While the offers panel is open it gets the keys in place of this view; if the panel is
    // missing they take the usual way.
    if (fCurrentPanel == kPanelOffers)
        if (TOffersPanelView* offers = OffersPanel()) return PassKey(offers, key);
    return TPicture::DoKeyEvent(key);
}

bool TDiplomacyMapView::ShowOffer(int32_t player, int32_t proposer, int32_t code)
{
    // The screen may have been built before the phase began (the player ended the turn from it).
    if (InDiplomacyPhase()) UsePhaseLayout();
    // Does nothing when the offers panel is already open, so one proposal after another can use
    // it. Without such a panel the answer is false.
    SelectPanel(kPanelOffers);
    TOffersPanelView* offers = OffersPanel();
    return offers && offers->ShowOffer(player, proposer, code);
}

bool TDiplomacyMapView::AskOffer(int32_t player, int32_t nation, int32_t kind, int32_t power)
{
    if (InDiplomacyPhase()) UsePhaseLayout();
    SelectPanel(kPanelOffers);
    TOffersPanelView* offers = OffersPanel();
    // The last two arguments change places here: the panel takes the power before the kind. Both
    // are integers, so the compiler would not notice a mix-up.
    return offers && offers->AskOffer(player, nation, power, kind);
}

// ---- Orders ----

int32_t TDiplomacyMapView::HitTestCountry(Point where)
{
    // Outside the map and on the council's map fPointed keeps its former value, so callers have to
    // look at the returned code and not at fPointed alone.
    if (!InRect(where, kDiplomacyMapFrame) || fMode == kColouringCouncil) return kToolNone;
    for (int32_t i = 0; i < kDipMapCountries; ++i) {
        if (!CountryAt(i) || !gMacViewMgr || !gMacViewMgr->PointInRegion(where, i)) continue;
        fPointed = int16_t(i);
        // On the player's own country every tool but the selection becomes kToolOwnCountry, so
        // none of the order cases in ClickAt applies there.
        return i == fOwnCountry && fTool != kToolSelect ? kToolOwnCountry : fTool;
    }
    fPointed = -1;
    return kToolNone;
}

bool TDiplomacyMapView::ConfirmWithBelligerents(int32_t target, int32_t code)
{
    // Asks only if the target has a war that the player's country does not share; otherwise the
    // order goes ahead at once. The message lists the great powers at war with the target, and
    // without a view manager the question counts as declined.
    if (!gDiplomacyMgr || !gDiplomacyMgr->HasWarNotSharedBy(target, fOwnCountry)) return true;
    std::string message;
    FormatText(message, DipText(kListDiplomacyMessages, code == kToolEmpire ? 4 : 0), {StoredCountryName(target)},
               LanguageWordForms());
    message += "\n";
    for (int32_t i = 0; i < kDipMapGreatPowers; ++i)
        if (gDiplomacyMgr->AreAtWar(i, target)) message += "   " + CountryName(i) + "\n";
    return gViewMgr && gViewMgr->ShowMessageOfKind(3, message, DipText(kListDiplomacyMessages, 5),
                                                   MessagePictureSpec{}, 0, true);
}

void TDiplomacyMapView::ReportRefusal()
{
    // Reasons count from 1 and the list's items from 0, so reason 23 shows item 22.
    const int32_t reason = gDiplomacyMgr ? gDiplomacyMgr->fRefusal : 0;
    if (gViewMgr)
        gViewMgr->ShowMessageOfKind(3, std::string(), DipText(kListRefusals, reason - 1),
                                    MessagePictureSpec{}, 0, false);
}

void TDiplomacyMapView::ClickAt(Point where)
{
    const int32_t code = HitTestCountry(where);
    const int32_t from = fOwnCountry;
    // Read after HitTestCountry, which has just set it.
    const int32_t c = fPointed;
    TGreatPower* power = PowerAt(from);
    // Runs only where it is called, so taking back an order, or a grant already given, needs no
    // permission.
    auto allowed = [&] { return gDiplomacyMgr && gDiplomacyMgr->CheckAction(from, c, code); };
    auto refreshToolbar = [this] {
        if (auto* tool = dynamic_cast<TToolBarCluster*>(FindSubView(MakeFourCC("tool"))))
            tool->ShowReadouts(DiplomacyLocalPower());
    };
    // Refused leads to a message with the reason; declined means the player said no to the
    // question. Either one leaves out the sound and the redraw at the end.
    bool refused = false, declined = false;
    if (c >= 0 && power) {
        switch (code) {
        case kToolEmpire:
        case kToolAlliance:
        case kToolNonAggression:
        case kToolPeace:
        case kToolWar:
        case kToolConsulate:
        case kToolEmbassy: {
            const int32_t action = ToolAction(code);
            bool taken = false;
            // A second click with the same tool takes the order back, with -1 standing for no
            // order.
            if (power->fDiplomaticAction[size_t(c)] == action) {
                taken = power->SetDiplomaticAction(c, -1);
            } else if (!allowed()) {
                refused = true;
            } else if ((code == kToolEmpire || code == kToolAlliance) && !ConfirmWithBelligerents(c, code)) {
                declined = true;
            } else {
                taken = power->SetDiplomaticAction(c, action);
                // The check above asks what the order asks; should the order still refuse, the person is
                // told so, not left with a click that sounded and did nothing.
                if (!taken) {
                    if (gDiplomacyMgr) gDiplomacyMgr->fRefusal = kRefusedOrder;
                    refused = true;
                }
            }
            // The readouts are renewed both when a consulate or embassy is ordered and when it is
            // taken back.
            if (taken && code >= kToolConsulate) refreshToolbar();
            break;
        }
        case kToolGrant:
        case kToolRecurringGrant: {
            const int32_t entry = ToolGrantEntry(code, fToolIndex);
            bool granted = false;
            // The entry includes the renewal mark, so a single grant of 1000 over a renewed one of
            // 1000 (17384) replaces it and does not cancel it.
            if (power->fGrant[size_t(c)] == entry) {
                granted = power->SetGrant(c, -1);
            } else if (!allowed()) {
                refused = true;
                break;
            } else {
                granted = power->SetGrant(c, entry);
            }
            if (!granted) {
                // Sets the reason by hand, so that ReportRefusal does not show one left from an
                // earlier check.
                if (gDiplomacyMgr) gDiplomacyMgr->fRefusal = 23;
                refused = true;
                break;
            }
            InvalidateRect(&kGrantTotalLine);
            refreshToolbar();
            break;
        }
        case kToolTradePolicy:
        case kToolTradePolicyPlain:
        case kToolEmbargo: {
            if (!allowed()) {
                refused = true;
                break;
            }
            const int16_t value = ToolPolicyValue(fToolIndex);
            // The step-by-step form is kept to minor nations; with a great power the key makes no
            // difference.
            if (sCtrlHeld && sCtrlHeld() && c >= kDipMapGreatPowers) {
                // Lowered step by step until the nation favours the power, at most to 0.
                power->SetTradePolicy(c, kTradePolicyNormal);
                // The test comes before each lowering, so the policy stops at the first value that
                // wins the nation's favour. If the normal policy, set just above, is already
                // enough, nothing is lowered.
                for (int32_t k = 0; k < 6; ++k) {
                    if (gDiplomacyMgr && gDiplomacyMgr->ChooseTradeFavourite(c) == from) break;
                    power->SetTradePolicy(c, kTradePolicyValues[size_t(k)]);
                }
            } else {
                // Choosing the value already in force returns the nation to the normal policy.
                power->SetTradePolicy(c,
                                      power->fTradePolicy[size_t(c)] == value ? kTradePolicyNormal : value);
            }
            break;
        }
        case kToolEmpireEmbargo: {
            const int32_t status = StatusOf(c);
            // A country in the power's own empire or conquered by it is left alone: for power 2
            // these are the two bases plus 2. Elsewhere each click turns the embargo on or off.
            if (status != kStatusEmpireBase + from && status != kStatusConqueredBase + from)
                power->SetEmbargo(c, power->fEmbargo[size_t(c)] == 0);
            break;
        }
        case kToolSelect:
            // The relations and treaties maps are coloured from the chosen country's side, so a
            // new choice needs a fresh composition and a redraw of the whole map.
            if (c != fSelected) {
                fSelected = int16_t(c);
                if (TInfoPanelView* info = InfoPanel()) {
                    info->SetCountry(c);
                    info->ForceRedraw();
                }
                fDrawnColouring = kNoColouringDrawn;
                InvalidateRect(&fMapFrame);
            }
            break;
        default:
            break;
        }
    }
    if (refused) ReportRefusal();
    // Only the icon squares of the clicked country are redrawn, as an order changes its icons and
    // not the composed map.
    if (code != kToolNone && !refused && !declined && c >= 0) {
        PlayWidgetSound(kMapClickSound);
        // The flag and the icon beside it, and the embassy's flags at the capital.
        Rect spot = fFlagSpots[size_t(c)];
        spot.right += 16;
        InvalidateRect(&spot);
        if (!EmptyRect(fCapitalSpots[size_t(c)])) InvalidateRect(&fCapitalSpots[size_t(c)]);
    }
}

void TDiplomacyMapView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    const Rect g = GetGlobalFrame();
    // The click comes in the view's own coordinates, while the map frame, the regions and the icon
    // spots use the screen's: h 30 in a view whose left is 20 becomes 50.
    ClickAt(Point{where.h + g.left, where.v + g.top});
    // The pointer still rests on the country: the bar now tells what the next click there does. A click here
    // tells a refusal in a message, never on the bar, so the bar's words are always chosen anew.
    ShowPointerText(where);
}

int32_t TDiplomacyMapView::CursorAt(Point where)
{
    const int32_t code = HitTestCountry(where);
    if (fPointed < 0 || code == kToolNone) return kPlainCursor;
    // A tool's own cursor appears only where the order would pass the check; a forbidden target
    // looks the same as open sea.
    if (!gDiplomacyMgr || !gDiplomacyMgr->CheckAction(fOwnCountry, fPointed, code)) return kPlainCursor;
    int32_t id = kToolCursors[size_t(std::clamp(code, 0, 15))];
    // These tools have one cursor for each amount or policy, with consecutive ids, so the chosen
    // index is added to the first.
    if (code == kToolGrant || code == kToolRecurringGrant || code == kToolTradePolicy) id += fToolIndex;
    return id;
}

std::string TDiplomacyMapView::OrderTextAt(Point where)
{
    const int32_t code = HitTestCountry(where);
    // An empty text tells AdjustCursor that there is no order to describe and that the ordinary
    // help text should show.
    return fPointed < 0 ? std::string() : DiplomacyOrderText(fOwnCountry, fPointed, code, fToolIndex);
}

bool TDiplomacyMapView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    const Rect g = GetGlobalFrame();
    const Point global{where.h + g.left, where.v + g.top};
    // Over a country the information bar tells what a click there orders and what it costs; elsewhere the
    // views' own help texts show as on every screen.
    const std::string order = OrderTextAt(global);
    if (order.empty())
        TPicture::AdjustCursor(where, cursorRgn);
    else if (gInfoBar && gInfoBar->GetText() != order)
        gInfoBar->ShowText(order);
    const int32_t id = CursorAt(global);
    // The call is skipped only when the plain cursor is already set; a tool's cursor is set again
    // at each move.
    if (id == fCursor && id == kPlainCursor) return true;
    fCursor = int16_t(id);
    // The table's numbers are moved into the view manager's range: 1051 becomes kFirstCursorId +
    // 56.
    if (gViewMgr) gViewMgr->SetCursor(id - 995 + kFirstCursorId);
    return true;
}
