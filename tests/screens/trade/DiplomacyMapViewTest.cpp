// The diplomacy map on the small world of the game fixture (country c owns province c, three tiles in row
// 2 + 2c): the masks and outlines made once per screen, the label walk, the flag and capital spots, the
// colourings' palette indices and their cache, the vote markers in worlds of either row order, the panel
// switching, and the table of tools and clicks with the orders, refusals and withdrawals they give.
#include "screens/trade/DiplomacyMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/GfxTextObserver.h"
#include "platform/CDib.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/trade/DiplomacyPanels.h"
#include "screens/trade/DiplomacyTemplates.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TemplateTree.h"

namespace {

using namespace templatetest;

uint8_t Code(int32_t code)
{
    return uint8_t(TViewMgr::GetPaletteIndex(code));
}

class DiplomacyMapViewTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TMacViewMgr* fViews = nullptr;
    Tree fRoot;
    TDiplomacyMapView* fMap = nullptr;
    GWorldPtr fTarget = nullptr;

    void SetUp() override
    {
        fViews = new TMacViewMgr();
        gMacViewMgr = fViews;
        fViews->BuildProvinceRegions();
        fRoot.reset(BuildDiplomacyTemplates(nullptr, 2008));
        ASSERT_NE(fRoot, nullptr);
        fRoot->DoPostCreate(0);
        fMap = dynamic_cast<TDiplomacyMapView*>(fRoot->FindSubView(MakeFourCC("main")));
        ASSERT_NE(fMap, nullptr);
        TDiplomacyMapView::sCtrlHeld = [this] { return fCtrl; };
        gGreatPowers[0]->fTreasury = 100000;
    }
    void TearDown() override
    {
        SetGWorld(&gScreenPort, nullptr);
        if (fTarget) DisposeGWorld(fTarget);
        fRoot.reset();
        fViews->Free();
        gMacViewMgr = nullptr;
        TDiplomacyMapView::sCtrlHeld = [] { return false; };
    }
    // A pixel inside country c whose four neighbours are inside too (not on its outline), and one on it.
    Point Inner(int32_t c) const
    {
        const CountryMask& m = fMap->fMasks[size_t(c)];
        for (int32_t y = m.fBounds.top; y < m.fBounds.bottom; ++y)
            for (int32_t x = m.fBounds.left; x < m.fBounds.right; ++x)
                if (m.IsSet(x, y) && m.IsSet(x - 1, y) && m.IsSet(x + 1, y) && m.IsSet(x, y - 1) &&
                    m.IsSet(x, y + 1))
                    return Point{x, y};
        return Point{-1, -1};
    }
    Point Edge(int32_t c) const
    {
        const CountryMask& m = fMap->fMasks[size_t(c)];
        for (int32_t x = m.fBounds.left; x < m.fBounds.right; ++x)
            if (m.IsSet(x, m.fBounds.top)) return Point{x, m.fBounds.top};
        return Point{-1, -1};
    }
    // Draws the map's current colouring into a world of its own, as the screen's update would.
    os::Image& DrawIntoTarget()
    {
        if (!fTarget) NewGWorld(&fTarget, 8, Rect{0, 0, 640, 480});
        SetGWorld(fTarget, nullptr);
        fMap->Draw(kDiplomacyMapFrame);
        SetGWorld(&gScreenPort, nullptr);
        return *fTarget->fImage;
    }
    void Click(int32_t tool, int16_t index, int32_t country)
    {
        fMap->fTool = tool;
        fMap->fToolIndex = index;
        fMap->ClickAt(Inner(country));
    }
    // Every ballot marker, with its frame and the frame's shadow, stands near its capital, covers no more of the
    // names than where it stood, and covers no other marker.
    void ExpectMarkersNearTheirCapitalsOffTheNamesAndApart() const
    {
        std::vector<std::pair<int32_t, Rect>> drawnMarkers; // province, marker with frame and shadow
        for (int32_t p = 0; p < kDipMapProvinces; ++p) {
            const Rect& marker = fMap->fVoteMarkers[size_t(p)];
            if (EmptyRect(marker)) continue;
            int32_t x2 = 0, row = 0;
            TileToHexCoords(gMapMgr->GetProvince(p)->fCapitalTile, x2, row);
            const int32_t left = x2 * kDipTilePixels / 2 - 4 + kDiplomacyMapFrame.left;
            const int32_t top = row * kDipTilePixels - 3 + kDiplomacyMapFrame.top;
            const Rect drawn{marker.left - 1, marker.top - 1, marker.right + 1, marker.bottom + 1};
            const auto covered = [&](const Rect& r) {
                int32_t area = 0;
                for (const Rect& label : fMap->fLabels) {
                    Rect common;
                    if (!EmptyRect(label) && SectRect(r, LabelInk(label), common))
                        area += (common.right - common.left) * (common.bottom - common.top);
                }
                return area;
            };
            EXPECT_LE(covered(Rect{drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1}),
                      covered(Rect{left - 1, top - 1, left + 11, top + 8}))
                << p;
            EXPECT_LE(std::abs(marker.left - 1 - (left - 1)), 24) << p;
            EXPECT_LE(std::abs(marker.top - 1 - (top - 1)), 24) << p;
            for (const auto& [q, other] : drawnMarkers)
                EXPECT_FALSE(drawn.left < other.right && other.left < drawn.right && drawn.top < other.bottom &&
                             other.top < drawn.bottom)
                    << "province " << p << "'s marker covers province " << q << "'s";
            drawnMarkers.emplace_back(p, drawn);
        }
    }
    TGreatPower& Own() { return *gGreatPowers[0]; }
    bool fCtrl = false;
};

TEST_F(DiplomacyMapViewTest, EveryCountryGetsAMaskOfItsRegionWidenedToWholeBytes)
{
    for (int32_t c = 0; c < kDipMapCountries; ++c) {
        const CountryMask& mask = fMap->fMasks[size_t(c)];
        RgnHandle region = gMacViewMgr->GetRegion(c);
        ASSERT_FALSE(EmptyRgn(region)) << c;
        EXPECT_EQ((mask.fBounds.right - mask.fBounds.left) % 8, 0) << c;
        EXPECT_EQ(mask.fBounds.left, (*region)->fBounds.left) << c;
        EXPECT_GE(mask.fBounds.right, (*region)->fBounds.right) << c;
        for (int32_t y = mask.fBounds.top - 1; y <= mask.fBounds.bottom; ++y)
            for (int32_t x = mask.fBounds.left - 1; x <= mask.fBounds.right; ++x)
                ASSERT_EQ(mask.IsSet(x, y), PtInRgn(Point{x, y}, region)) << c << " at " << x << "," << y;
        // The outline's spans are drawn where the shape has a pixel outside it next to one.
        EXPECT_GT(fMap->fOutlines[size_t(c)].PixelCount(), 0) << c;
        EXPECT_LT(fMap->fOutlines[size_t(c)].PixelCount(), int64_t(15 * 5)) << c;
    }
}

TEST_F(DiplomacyMapViewTest, TheFlagAndCapitalSpotsOfTheFixedWorldArePinned)
{
    // The fixture's countries are named alike in every run (Fennorros, Rosgarbelis, ...). Every region is one
    // row of tiles: the point below its centre lies outside, so the flag goes above; where that would cover a
    // name the flag moves beside its own name (the first two countries) or under it (the last), and where no
    // place is clear (the seventh, names above, below and beside) it stays above. The embassy flags at the
    // capitals, with names above and below, move aslant into the nearest gap between the names. The person's
    // power 0 has founded no capital yet: no capital spot.
    const struct {
        int32_t country;
        Rect flag, capital;
    } kPinned[] = {
        {0, {185, 47, 201, 63}, {}},
        {1, {191, 57, 207, 73}, {121, 81, 137, 97}},
        {6, {146, 91, 162, 107}, {118, 113, 134, 129}},
        {22, {146, 322, 162, 338}, {118, 289, 134, 305}},
    };
    for (const auto& pin : kPinned) {
        EXPECT_EQ(fMap->fFlagSpots[size_t(pin.country)], pin.flag) << pin.country;
        EXPECT_EQ(fMap->fCapitalSpots[size_t(pin.country)], pin.capital) << pin.country;
    }
    // The labels are the names' widths as drawn, walked away from those placed before, then kept apart.
    LabelPlacement replay;
    std::array<Rect, kDipMapCountries> labels{};
    SetPortTextStyleEx(0, 10, 11112, 1);
    for (int32_t c = 0; c < kDipMapCountries; ++c) {
        const int32_t centre = gCountries[c]->GetCenterTile();
        const int32_t width = LabelWidth(c);
        EXPECT_GE(width, StringWidth(CountryStartingName(c))) << c;
        const Point at = PlaceLabel(replay, c, (centre % 108) * 5 + 49, (centre / 108) * 5 + 45, width);
        labels[size_t(c)] = Rect{at.h, at.v, at.h + width, at.v + 12};
    }
    SeparateLabels(labels, kDiplomacyMapFrame);
    for (int32_t c = 0; c < kDipMapCountries; ++c) EXPECT_EQ(fMap->fLabels[size_t(c)], labels[size_t(c)]) << c;
    // The province markers at the capitals' doubled-column hex positions, moved off the names (this small
    // world's names stand close, a row apart: many markers move aside). The fourth finds the gap left of its
    // capital taken by the second's and third's markers: it stands right, on the least of the names.
    EXPECT_EQ(fMap->fVoteMarkers[0], (Rect{121, 46, 130, 52}));
    EXPECT_EQ(fMap->fVoteMarkers[3], (Rect{169, 82, 178, 88}));
    EXPECT_EQ(fMap->fVoteMarkers[100], Rect{}); // no such province on the small map
    ExpectMarkersNearTheirCapitalsOffTheNamesAndApart();
}

// Whatever the countries are called, a ballot marker moved off a name lands on no marker placed before it: on
// this small world the capitals stand two rows (ten pixels) apart, one above the other. The second set of
// names put province 1's marker on province 0's; where every name is as long as the longest, no place
// near some capitals is clear, and the marker took the one covering the least of the names even where that
// was on another marker.
TEST_F(DiplomacyMapViewTest, VoteMarkersMovedOffTheNamesKeepOffEachOtherWhateverTheNames)
{
    const std::vector<std::vector<std::string>> kNames = {
        {"Mardanis", "Wenulhal", "Garwenlunros", "Varseltorgar", "Iselhalia", "Jordan", "Orkel", "Marbel",
         "Cormarbel", "Iapraul", "Corcorjorkel", "Halnorwenar", "Kelianorkel", "Cordan", "Varhal", "Wenorjor",
         "Corlun", "Corisbeljor", "Marpra", "Danialun", "Marisfenhal", "Belkelar", "Ialunbel"},
        {"Halkelhaljor", "Fenvarbelia", "Garhallun", "Isarfen", "Ulis", "Elul", "Iagarzan", "Iamar",
         "Ardanfen", "Orprahal", "Norprator", "Pranor", "Wencoris", "Elcorbel", "Fenzan", "Zanrosis", "Orsel",
         "Marselprawen", "Kelhalcor", "Kelaris", "Gargar", "Ispraselgar", "Torluniaros"},
        {"Al", "Bo", "Cy", "Do", "Ed", "Fa", "Gu", "Ha", "Io", "Ju", "Ka", "Lo", "Mu", "Ne", "Ot", "Pi", "Qu",
         "Ra", "Su", "Ti", "Uv", "Vo", "Wy"},
        std::vector<std::string>(kDipMapCountries, "Marselprawen"),
    };
    for (size_t set = 0; set < kNames.size(); ++set) {
        SCOPED_TRACE("names " + std::to_string(set));
        for (int32_t c = 0; c < kDipMapCountries; ++c) {
            gCountries[c]->SetName(" " + kNames[set][size_t(c)]);
            gCountries[c]->fOriginalName = gCountries[c]->fName;
        }
        fMap->PrepareMap();
        ExpectMarkersNearTheirCapitalsOffTheNamesAndApart();
    }
}

TEST(LabelPlacementTest, AnOverlappingLabelWalksAwayOnePixelAtATime)
{
    LabelPlacement placed;
    EXPECT_EQ(PlaceLabel(placed, 3, 200, 106, 40), (Point{180, 100}));
    // Starting inside the first label's band, it moves down below it.
    EXPECT_EQ(PlaceLabel(placed, 4, 210, 110, 40), (Point{190, 111}));
    // A start just above a label (and left of it by no more than its own width) moves up.
    EXPECT_EQ(PlaceLabel(placed, 5, 185, 101, 30), (Point{170, 89}));
    // A start above a label but right of its left edge is not moved, though the two overlap.
    LabelPlacement two;
    PlaceLabel(two, 3, 200, 106, 40);
    EXPECT_EQ(PlaceLabel(two, 6, 200, 100, 30), (Point{185, 94}));
    // Against a country not yet placed (at 0, 0) the width taken is 90.
    LabelPlacement corner;
    EXPECT_EQ(PlaceLabel(corner, 7, 60, 10, 20), (Point{50, 11}));
}

TEST(LabelPlacementTest, AfterTwentyMovesTheWalkNoLongerRestarts)
{
    LabelPlacement placed;
    // A stack of labels one pixel apart: each move restarts the walk until the 20th, which happens at the
    // label placed at 119 (y 120); from there the walk goes on and each later label moves it once more.
    for (int32_t c = 0; c < 22; ++c)
        placed.fAt[size_t(c)] = Point{100, 100 + c}, placed.fWidth[size_t(c)] = 50;
    EXPECT_EQ(PlaceLabel(placed, 22, 125, 106, 50), (Point{100, 132}));
}

// What the walk leaves overlapping (a start above a label and right of its left edge) is moved apart by the
// fewest pixels; labels clear of each other stay where they are.
TEST(LabelPlacementTest, NamesTheWalkLeavesOverlappingMoveApart)
{
    const Rect frame{49, 45, 589, 345};
    std::array<Rect, kDipMapCountries> labels{};
    labels[3] = Rect{180, 100, 220, 112};
    labels[6] = Rect{185, 94, 215, 106};  // the walk's overlap: drawn over country 3's name
    labels[9] = Rect{400, 200, 450, 212}; // far from both
    labels[10] = Rect{49, 45, 90, 57};    // at the frame's corner, clear
    SeparateLabels(labels, frame);
    EXPECT_EQ(labels[3], (Rect{180, 100, 220, 112}));
    EXPECT_EQ(labels[6], (Rect{185, 84, 215, 96})); // up: its ink ends above country 3's top line
    EXPECT_EQ(labels[9], (Rect{400, 200, 450, 212}));
    EXPECT_EQ(labels[10], (Rect{49, 45, 90, 57}));
}

// A ballot marker on a capital between names stacked above and below it moves aside, off every name's ink,
// rather than staying on a name ("lngnapuik").
TEST(LabelPlacementTest, AMarkerBetweenNamesAboveAndBelowMovesAside)
{
    const Rect frame{49, 45, 589, 345};
    std::array<Rect, kDipMapCountries> labels{};
    // Names every 13 pixels from 100 to 165, 40 pixels wide round the marker's place.
    for (int32_t row = 0; row < 6; ++row)
        labels[size_t(row)] = Rect{180, 100 + 13 * row, 220, 112 + 13 * row};
    const Rect marker{190, 126, 202, 135};
    ASSERT_TRUE(CoversLabel(marker, labels));
    const Rect moved = NearestClearOfLabels(marker, labels, frame, Rect{});
    EXPECT_FALSE(CoversLabel(moved, labels)) << moved.left << "," << moved.top;
    EXPECT_EQ(moved.bottom - moved.top, marker.bottom - marker.top);
    EXPECT_EQ(moved.right - moved.left, marker.right - marker.left);
    EXPECT_LE(std::abs(moved.left - marker.left), 24);
    EXPECT_LE(std::abs(moved.top - marker.top), 24);
}

// A treaty flag, and the icon that may stand right of it, keeps off every name: at its usual place when that
// is clear, else under, over or beside its own name, inside the country where it can.
TEST(FlagSpotTest, AFlagKeepsOffTheNames)
{
    const Rect frame{0, 0, 640, 480};
    const Rect country{100, 100, 300, 200};
    RgnHandle region = NewRgn();
    RectRgn(region, country);
    const Point centre{200, 150};
    struct Case {
        const char* fWhat;
        Rect fOwnLabel, fOtherLabel, fSpot;
    };
    const Case kCases[] = {
        {"the usual place below the centre", {180, 138, 220, 150}, {}, {192, 158, 208, 174}},
        {"the name walked down over it: under the name", {180, 160, 220, 172}, {}, {192, 177, 208, 193}},
        {"a neighbour's name under it as well: over the name", {180, 160, 220, 172}, {150, 176, 250, 188},
         {192, 143, 208, 159}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        std::array<Rect, kDipMapCountries> labels{};
        labels[0] = c.fOwnLabel;
        labels[1] = c.fOtherLabel;
        const Rect spot = FlagSpotClearOfLabels(centre, region, c.fOwnLabel, labels, frame);
        EXPECT_EQ(spot, c.fSpot);
        const Rect both{spot.left, spot.top, spot.right + 16, spot.bottom};
        for (const Rect& label : labels) {
            if (EmptyRect(label)) continue;
            const Rect ink = LabelInk(label);
            EXPECT_FALSE(both.left < ink.right && ink.left < both.right && both.top < ink.bottom &&
                         ink.top < both.bottom);
        }
    }
    DisposeRgn(region);
    // The embassy's flags at a capital just over a name move up off it, by the fewest pixels.
    std::array<Rect, kDipMapCountries> labels{};
    labels[0] = Rect{180, 144, 220, 156};
    EXPECT_EQ(NearestClearOfLabels(Rect{190, 140, 206, 156}, labels, frame, Rect{}), (Rect{190, 128, 206, 144}));
    EXPECT_EQ(NearestClearOfLabels(Rect{190, 100, 206, 116}, labels, frame, Rect{}), (Rect{190, 100, 206, 116}));
}

TEST(ClampRectIntoTest, ASpotNearTheEdgeMovesInsideKeepingItsSize)
{
    const struct {
        Rect in, out;
    } kCases[] = {
        {{146, 31, 162, 47}, {146, 45, 162, 61}},     // above: down
        {{146, 340, 162, 356}, {146, 329, 162, 345}}, // below: up
        {{40, 100, 56, 116}, {49, 100, 65, 116}},     // left: right
        {{580, 100, 596, 116}, {573, 100, 589, 116}}, // right: left
        {{40, 30, 56, 46}, {49, 45, 65, 61}},         // a corner
        {{100, 100, 116, 116}, {100, 100, 116, 116}}, // inside
    };
    for (const auto& c : kCases) {
        Rect r = c.in;
        ClampRectInto(r, kDiplomacyMapFrame);
        EXPECT_EQ(r, c.out);
    }
}

// The names drawn into the map's world, in the order drawn: text, palette index and box.
struct DrawnName {
    std::string fText;
    uint8_t fValue;
    os::IntRect fBox;
};
std::vector<DrawnName> sDrawnNames;
void NoteName(const os::TextDrawn& text)
{
    sDrawnNames.push_back(DrawnName{std::string(text.fText), text.fValue, text.fBox});
}

// Each name stands on a plate of its second colour, which hides the map under its letters: on a dark, a light
// and a middling ground alike a great power's name is white on navy and an independent nation's navy on white,
// as the rule draws them; an empire's nation of great power 0, whose off-white face would not read on white,
// stands on navy. Every pixel of a name's box is its face or its plate.
TEST_F(DiplomacyMapViewTest, EachNameStandsOnAPlateOfItsSecondColourWhateverTheMapUnderIt)
{
    os::Image* world = fMap->SharedWorld() ? fMap->SharedWorld()->fImage.get() : nullptr;
    ASSERT_TRUE(world && !world->IsEmpty());
    const auto index = [&](int32_t id) { return uint8_t(os::ColorToIndex(ColorIdToColorRef(id), world->fPalette)); };
    const uint8_t white = index(11112), navy = index(11115), offWhite = index(11118);
    // The game's white, navy and off-white (the fixture's palette is its own).
    world->fPalette.fEntries[white] = os::PaletteEntry{255, 255, 255, 0};
    world->fPalette.fEntries[navy] = os::PaletteEntry{24, 40, 80, 0};
    world->fPalette.fEntries[offWhite] = os::PaletteEntry{236, 230, 214, 0};
    const auto lum = [&](uint8_t i) { return os::RelativeLuminance(world->fPalette.fEntries[i]); };
    const auto contrast = [&](uint8_t a, uint8_t b) { return os::LuminanceContrast(lum(a), lum(b)); };
    uint8_t lightest = 0, darkest = 0, between = 0;
    const double even = std::sqrt((lum(white) + 0.05) * (lum(navy) + 0.05)) - 0.05;
    for (int32_t i = 0; i < 256; ++i) {
        const auto at = uint8_t(i);
        if (lum(at) > lum(lightest)) lightest = at;
        if (lum(at) < lum(darkest)) darkest = at;
        if (std::abs(lum(at) - even) < std::abs(lum(between) - even)) between = at;
    }
    gCountries[8]->fStatus = int16_t(kStatusEmpireBase + 0);
    std::string powerName, nationName, empireName;
    TCountry::GetDisplayName(gCountries[0], powerName);
    TCountry::GetDisplayName(gCountries[7], nationName);
    TCountry::GetDisplayName(gCountries[8], empireName);
    const struct {
        const std::string& fName;
        uint8_t fFace, fPlate;
    } kExpected[] = {{powerName, white, navy}, {nationName, navy, white}, {empireName, offWhite, navy}};
    for (const uint8_t ground : {darkest, lightest, between}) {
        SCOPED_TRACE(int(ground));
        world->Fill(ground);
        sDrawnNames.clear();
        const os::TextDrawObserver before = os::SetTextDrawObserver(&NoteName);
        SetGWorld(fMap->SharedWorld(), nullptr); // as the colourings draw the names, into the map's world
        fMap->DrawCountryLabels();
        SetGWorld(&gScreenPort, nullptr);
        os::SetTextDrawObserver(before);
        ASSERT_GE(sDrawnNames.size(), 16u);
        for (size_t n = 0; n < sDrawnNames.size(); ++n) {
            const DrawnName& name = sDrawnNames[n];
            // The plate: the name's box a pixel wider (its first letter may start left of the pen), in the
            // colour of the box's pixels that are not the face. A later name's plate, a few pixels round its
            // box, may stand over it.
            const os::IntRect box = os::Intersect(
                os::IntRect{name.fBox.left - 1, name.fBox.top, name.fBox.right + 1, name.fBox.bottom}, world->Bounds());
            const bool overlapped = std::any_of(
                sDrawnNames.begin() + std::ptrdiff_t(n) + 1, sDrawnNames.end(), [&](const DrawnName& later) {
                    const os::IntRect plate{later.fBox.left - 3, later.fBox.top - 4, later.fBox.right + 3,
                                            later.fBox.bottom + 4};
                    return !os::Intersect(box, plate).IsEmpty();
                });
            if (overlapped) continue;
            int32_t plate = -1, stray = 0;
            for (int32_t y = box.top; y < box.bottom; ++y)
                for (int32_t x = box.left; x < box.right; ++x) {
                    const uint8_t p = world->GetPixel(x, y);
                    if (p == name.fValue) continue;
                    if (plate < 0) plate = p;
                    if (p != plate) ++stray;
                }
            ASSERT_GE(plate, 0) << name.fText;
            EXPECT_EQ(stray, 0) << name.fText << ": the map shows through its plate";
            EXPECT_GE(contrast(name.fValue, uint8_t(plate)), 3.0) << name.fText;
            for (const auto& e : kExpected)
                if (name.fText == e.fName) {
                    EXPECT_EQ(name.fValue, e.fFace) << name.fText;
                    EXPECT_EQ(plate, e.fPlate) << name.fText;
                }
        }
    }
}

TEST_F(DiplomacyMapViewTest, TheColouringsWriteTheirPaletteIndices)
{
    // Relations against power 0: each country filled with code 200 + its relation band, outlined in 63.
    // The labels lie over these one-row countries: they are left out to see the fills.
    fMap->fLabels.fill(Rect{});
    gDiplomacyMgr->SetRelation(0, 3, 250);
    gDiplomacyMgr->SetRelation(0, 12, 60);
    fMap->fMode = kColouringRelations;
    os::Image& image = DrawIntoTarget();
    for (int32_t c : {3, 12}) {
        const Point in = Inner(c);
        EXPECT_EQ(image.GetPixel(in.h, in.v), Code(200 + gDiplomacyMgr->GetRelationBand(0, c))) << c;
        const Point edge = Edge(c);
        EXPECT_EQ(image.GetPixel(edge.h, edge.v), Code(63)) << c;
    }
    // Treaties against power 0: an ally 65, a nation at war 68, a pact 66, normal 67; itself the empire's
    // 64, hatched in white: the chosen nation does not read as an empire's member.
    gDiplomacyMgr->SetTreatyStateFully(0, 1, kTreatyAlliance);
    gDiplomacyMgr->SetTreatyStateFully(0, 2, kTreatyWar);
    gDiplomacyMgr->SetTreatyStateFully(0, 9, kTreatyNonAggression);
    fMap->fMode = kColouringTreaties;
    DrawIntoTarget();
    const struct {
        int32_t country, code;
    } kTreaties[] = {{1, 65}, {2, 68}, {9, 66}, {10, 67}};
    for (const auto& t : kTreaties) {
        const Point in = Inner(t.country);
        EXPECT_EQ(image.GetPixel(in.h, in.v), Code(t.code)) << t.country;
    }
    for (const int32_t c : {0, 1, 2, 9, 10}) {
        const CountryMask& mask = fMap->fMasks[size_t(c)];
        int32_t fill = 0, hatch = 0;
        const int32_t bottom = std::min(mask.fBounds.bottom, image.Height());
        const int32_t right = std::min(mask.fBounds.right, image.Width());
        for (int32_t y = std::max(mask.fBounds.top, 0); y < bottom; ++y)
            for (int32_t x = std::max(mask.fBounds.left, 0); x < right; ++x) {
                if (!mask.IsSet(x, y)) continue;
                fill += image.GetPixel(x, y) == Code(64);
                hatch += image.GetPixel(x, y) == Code(11111);
            }
        EXPECT_EQ(fill > 0, c == 0) << c;
        EXPECT_EQ(hatch > 0, c == 0) << c;
    }
}

TEST_F(DiplomacyMapViewTest, ModesThatShareAnImageDoNotComposeItAgain)
{
    const struct {
        int32_t mode;
        int32_t compositions; // after drawing in that mode
    } kSteps[] = {{kColouringTextured, 1}, {kColouringTrade, 1},     {kColouringCouncil, 1},
                  {kColouringTextured, 1}, {kColouringRelations, 2}, {kColouringRelations, 2},
                  {kColouringTreaties, 3}, {kColouringTrade, 4}};
    for (const auto& step : kSteps) {
        fMap->fMode = step.mode;
        DrawIntoTarget();
        EXPECT_EQ(fMap->fCompositions, step.compositions) << "mode " << step.mode;
    }
    // Selecting another country makes the image again.
    Click(kToolSelect, 0, 5);
    EXPECT_EQ(fMap->fSelected, 5);
    EXPECT_EQ(fMap->fDrawnColouring, kNoColouringDrawn);
    DrawIntoTarget();
    EXPECT_EQ(fMap->fCompositions, 5);
}

TEST_F(DiplomacyMapViewTest, VoteMarkersLandOnTheCapitalWhateverTheWorldsRowOrder)
{
    gDiplomacyMgr->fProvinceVote.fill(kAbstained);
    gDiplomacyMgr->fProvinceVoteFigure.fill(-1);
    gDiplomacyMgr->fProvinceVote[4] = 1;
    gDiplomacyMgr->fProvinceVoteFigure[4] = 3;
    gDiplomacyMgr->fProvinceVote[5] = 2;
    gDiplomacyMgr->fProvinceVoteFigure[5] = 7;
    fMap->PrepareMap();
    const int saved = gDibTopDown;
    for (int topDown : {0, 1}) {
        gDibTopDown = topDown;
        GWorldPtr world = nullptr;
        NewGWorld(&world, 8, Rect{0, 0, 640, 480});
        ASSERT_EQ(world->fImage->IsTopDown(), topDown == 1);
        SetGWorld(world, nullptr);
        fMap->fTickCount = 3;
        fMap->DrawProvinceVotes();
        SetGWorld(&gScreenPort, nullptr);
        const os::Image& image = *world->fImage;
        const uint8_t white = os::ColorToIndex(kWhite, image.fPalette);
        const Rect& shown = fMap->fVoteMarkers[4];
        // The marker of power 1 lies on the capital, in the power's colour inside its rim.
        EXPECT_EQ(image.GetPixel(shown.left + 4, shown.top + 3), Code(1)) << topDown;
        EXPECT_NE(image.GetPixel(shown.left + 4, shown.bottom + 3), Code(1)) << topDown;
        // Step 3 is the newest: framed in colour code 6, with the black shadow at the bottom right.
        EXPECT_EQ(image.GetPixel(shown.left - 1, shown.top - 1), Code(6)) << topDown;
        EXPECT_EQ(image.GetPixel(shown.right + 1, shown.bottom + 1), os::ColorToIndex(kBlack, image.fPalette))
            << topDown;
        // Step 7 is not reached yet.
        const Rect& hidden = fMap->fVoteMarkers[5];
        EXPECT_EQ(image.GetPixel(hidden.left - 1, hidden.top - 1), 0) << topDown;
        // One tick later the step-3 marker is framed in white.
        SetGWorld(world, nullptr);
        fMap->fTickCount = 4;
        fMap->DrawProvinceVotes();
        SetGWorld(&gScreenPort, nullptr);
        EXPECT_EQ(image.GetPixel(shown.left - 1, shown.top - 1), white) << topDown;
        DisposeGWorld(world);
    }
    gDibTopDown = saved;
}

TEST_F(DiplomacyMapViewTest, PanelsSwitchWithTheirToolsAndColourings)
{
    EXPECT_EQ(fMap->fCurrentPanel, kPanelInfo);
    EXPECT_EQ(fMap->fTool, kToolSelect);
    // Outside the diplomacy phase the offers panel stands away from the screen.
    EXPECT_EQ(fMap->fPanels[kPanelOffers]->fLocation, kPanelAwayAt);
    const struct {
        int32_t panel, mode, tool;
    } kPanels[] = {{kPanelTreaties, 4, kToolConsulate},
                   {kPanelGrants, 1, kToolGrant},
                   {kPanelTrade, 2, kToolTradePolicy},
                   {kPanelCouncil, 5, kToolTradePolicy},
                   {kPanelInfo, 0, kToolSelect}};
    for (const auto& p : kPanels) {
        fMap->SelectPanel(p.panel);
        EXPECT_EQ(fMap->fCurrentPanel, p.panel);
        EXPECT_EQ(fMap->fMode, p.mode) << p.panel;
        EXPECT_EQ(fMap->fTool, p.tool) << p.panel;
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(fMap->fPanels[size_t(i)]->fLocation, i == p.panel ? kPanelShownAt : kPanelHiddenAt)
                << i;
    }
    // The panels' controls set the tool.
    fMap->SelectPanel(kPanelTreaties);
    TView* scr1 = fMap->FindSubView(MakeFourCC("scr1"));
    scr1->HandleEvent(12, scr1, nullptr);
    EXPECT_EQ(fMap->fTool, kToolAlliance);
    fMap->SelectPanel(kPanelGrants);
    TView* doc5 = fMap->FindSubView(MakeFourCC("doc5"));
    doc5->HandleEvent(12, doc5, nullptr);
    EXPECT_EQ(fMap->fTool, kToolRecurringGrant);
    EXPECT_EQ(fMap->fToolIndex, 2);
    fMap->SelectPanel(kPanelTrade);
    TView* trade = fMap->fPanels[kPanelTrade];
    for (TView* member : trade->FindSubView(MakeFourCC("clus"))->fSubViews) {
        member->HandleEvent(12, member, nullptr);
        if (member->fIdentifier == MakeFourCC("trag")) {
            EXPECT_EQ(fMap->fTool, kToolEmbargo);
        }
        if (member->fIdentifier == MakeFourCC("trac")) {
            EXPECT_EQ(fMap->fTool, kToolTradePolicy);
            EXPECT_EQ(fMap->fToolIndex, 2);
        }
        if (member->fIdentifier == MakeFourCC("link")) {
            EXPECT_EQ(fMap->fTool, kToolEmpireEmbargo);
        }
    }
    // A tab zone's event selects its panel.
    TView* tab = fMap->FindSubView(MakeFourCC("cout"));
    fMap->DoEvent(20, tab, nullptr);
    EXPECT_EQ(fMap->fCurrentPanel, kPanelCouncil);
}

TEST_F(DiplomacyMapViewTest, DuringTheDiplomacyPhaseTheTreatiesTabOpensTheOffersPanel)
{
    gSimMgr->fRunningPhase = kPhEverybodyDoDiplomacy;
    fMap->SelectPanel(kPanelGrants);
    fMap->SelectPanel(kPanelTrade);
    EXPECT_EQ(fMap->fCurrentPanel, kPanelInfo);
    fMap->SelectPanel(kPanelTreaties);
    EXPECT_EQ(fMap->fCurrentPanel, kPanelOffers);
    EXPECT_EQ(dynamic_cast<TPicture*>(fMap->FindSubView(MakeFourCC("rtab")))->fPictureId, 8410);
}

// The orders a click gives: the tool, its index and the country clicked; what the power then records, or the
// refusal reason the diplomacy manager leaves; a second click withdraws.
TEST_F(DiplomacyMapViewTest, ClicksGiveTheToolsOrdersOrRefusalsAndASecondClickWithdraws)
{
    gDiplomacyMgr->SetEmbassyLevel(2, 0, 11);
    gDiplomacyMgr->SetEmbassyLevel(1, 0, 13);
    const int32_t treasury = Own().fTreasury;

    // A consulate: paid at once, refunded when withdrawn.
    Click(kToolConsulate, 0, 10);
    EXPECT_EQ(Own().fDiplomaticAction[10], kActConsulate);
    EXPECT_EQ(Own().fTreasury, treasury - 500);
    Click(kToolConsulate, 0, 10);
    EXPECT_EQ(Own().fDiplomaticAction[10], -1);
    EXPECT_EQ(Own().fTreasury, treasury);

    // An alliance with a great power at peace with everybody: no question, recorded; then withdrawn.
    Click(kToolAlliance, 0, 1);
    EXPECT_EQ(Own().fDiplomaticAction[1], kActAlliance);
    Click(kToolAlliance, 0, 1);
    EXPECT_EQ(Own().fDiplomaticAction[1], -1);

    // Grants need an embassy; the same grant again withdraws it.
    Click(kToolGrant, 1, 11);
    EXPECT_EQ(Own().fGrant[11], 3000);
    Click(kToolRecurringGrant, 0, 11);
    EXPECT_EQ(Own().fGrant[11], 1000 + kGrantRenewed);
    Click(kToolRecurringGrant, 0, 11);
    EXPECT_EQ(Own().fGrant[11], -1);

    // A trade-policy value toward a nation with a consulate; the same value again returns it to 100.
    Click(kToolTradePolicy, 2, 13);
    EXPECT_EQ(Own().fTradePolicy[13], 75);
    Click(kToolTradePolicy, 2, 13);
    EXPECT_EQ(Own().fTradePolicy[13], kTradePolicyNormal);

    // The empire embargo toggles without any permission.
    Click(kToolEmpireEmbargo, 0, 14);
    EXPECT_EQ(Own().fEmbargo[14], 1);
    Click(kToolEmpireEmbargo, 0, 14);
    EXPECT_EQ(Own().fEmbargo[14], 0);

    // Refusals: nothing recorded, the reason left in the manager.
    const struct {
        int32_t tool;
        int16_t index;
        int32_t country;
        int16_t reason;
    } kRefused[] = {
        {kToolEmbassy, 0, 10, 10},    // no consulate yet
        {kToolAlliance, 0, 10, 3},    // alliances with great powers only
        {kToolGrant, 0, 12, 1},       // no embassy
        {kToolTradePolicy, 0, 12, 7}, // no mission at all
        {kToolPeace, 0, 2, 5},        // not at war
        {kToolEmpire, 0, 16, 1},      // no embassy
    };
    for (const auto& r : kRefused) {
        gDiplomacyMgr->fRefusal = 0;
        Click(r.tool, r.index, r.country);
        EXPECT_EQ(gDiplomacyMgr->fRefusal, r.reason) << "tool " << r.tool << " on " << r.country;
        EXPECT_EQ(Own().fDiplomaticAction[size_t(r.country)], -1);
        EXPECT_EQ(Own().fGrant[size_t(r.country)], -1);
        EXPECT_EQ(Own().fTradePolicy[size_t(r.country)], kTradePolicyNormal);
    }
    // A grant the treasury cannot pay for is refused with reason 23.
    Own().fTreasury = 100;
    Click(kToolGrant, 3, 11);
    EXPECT_EQ(gDiplomacyMgr->fRefusal, 23);
    EXPECT_EQ(Own().fGrant[11], -1);
}

TEST_F(DiplomacyMapViewTest, TheOwnCountryEmpireNationsAndTheCouncilColouringTakeNoOrders)
{
    // The own country with any tool but selecting: nothing.
    Click(kToolConsulate, 0, 0);
    EXPECT_EQ(fMap->HitTestCountry(Inner(0)), kToolOwnCountry);
    EXPECT_EQ(Own().fDiplomaticAction[0], -1);
    // A nation of the power's own empire is not embargoed.
    gCountries[15]->fStatus = int16_t(kStatusEmpireBase + 0);
    Click(kToolEmpireEmbargo, 0, 15);
    EXPECT_EQ(Own().fEmbargo[15], 0);
    // In the council colouring clicks do nothing and the cursor stays plain.
    fMap->fMode = kColouringCouncil;
    gDiplomacyMgr->SetEmbassyLevel(2, 0, 11);
    Click(kToolGrant, 0, 11);
    EXPECT_EQ(Own().fGrant[11], -1);
    EXPECT_EQ(fMap->CursorAt(Inner(11)), 1051);
    // Off the map nothing is hit; over the sea the pointed country is forgotten.
    fMap->fMode = kColouringTextured;
    EXPECT_EQ(fMap->HitTestCountry(Point{10, 10}), kToolNone);
    EXPECT_EQ(fMap->HitTestCountry(Point{400, 200}), kToolNone);
    EXPECT_EQ(fMap->fPointed, -1);
}

TEST_F(DiplomacyMapViewTest, TheCursorFollowsTheToolAndItsIndexWhereTheOrderIsAllowed)
{
    gDiplomacyMgr->SetEmbassyLevel(2, 0, 11);
    const struct {
        int32_t tool;
        int16_t index;
        int32_t country;
        int32_t cursor;
    } kCases[] = {
        {kToolGrant, 2, 11, 1043},
        {kToolRecurringGrant, 3, 11, 1048},
        {kToolTradePolicy, 3, 11, 1036},
        {kToolEmbargo, 6, 11, 1039},
        {kToolSelect, 0, 11, 1011},
        {kToolGrant, 0, 12, 1051},
        {kToolTradePolicyPlain, 0, 11, 1051},
        {kToolAlliance, 0, 1, 1031},
        {kToolConsulate, 0, 0, 1051},
    };
    for (const auto& c : kCases) {
        fMap->fTool = c.tool;
        fMap->fToolIndex = c.index;
        EXPECT_EQ(fMap->CursorAt(Inner(c.country)), c.cursor) << "tool " << c.tool << " on " << c.country;
    }
}

TEST_F(DiplomacyMapViewTest, CtrlClickLowersTheTradePolicyUntilTheNationFavoursThePower)
{
    gDiplomacyMgr->SetEmbassyLevel(1, 0, 16);
    for (int32_t p = 1; p < 7; ++p) gDiplomacyMgr->SetRelation(16, p, 200);
    gDiplomacyMgr->SetRelation(16, 0, 150);
    fCtrl = true;
    Click(kToolTradePolicy, 0, 16);
    const int16_t value = Own().fTradePolicy[16];
    EXPECT_LT(value, kTradePolicyNormal);
    EXPECT_TRUE(gDiplomacyMgr->ChooseTradeFavourite(16) == 0 || value == 0);
    // Each step higher would not have been enough.
    if (value > 0) {
        const std::array<int16_t, 6> steps = {95, 90, 75, 50, 25, 0};
        const auto at = std::find(steps.begin(), steps.end(), value);
        ASSERT_NE(at, steps.end());
        if (at != steps.begin()) {
            Own().SetTradePolicy(16, *(at - 1));
            EXPECT_NE(gDiplomacyMgr->ChooseTradeFavourite(16), 0);
        }
    }
}

} // namespace
