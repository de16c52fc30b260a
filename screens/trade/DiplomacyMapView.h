// The political map of the diplomacy screen (2008): the whole world at five pixels a tile, coloured by the
// countries' textures, by relations or by treaties against the selected country, with the countries' names,
// the icons of the selected country's missions, grants, trade policies and pending treaties, and the
// council's vote markers. It is also the base of the council view and the battle-report map. The side panels
// choose what it shows and what a click on a country orders; the orders are recorded as the player's pending
// diplomacy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/UScreenSetups.h"
#include "framework/USmallViews.h"
#include "platform/BlitCode.h"
#include "platform/QuickDraw.h"

class TPanelView;
class TInfoPanelView;
class TOffersPanelView;

constexpr int32_t kDipMapCountries = 23;
constexpr int32_t kDipMapGreatPowers = 7;
constexpr int32_t kDipMapProvinces = 384;
constexpr int32_t kDipPanelCount = 6;
constexpr Rect kDiplomacyMapFrame{49, 45, 589, 345}; // 108 x 60 tiles of 5 pixels
constexpr int32_t kDipTilePixels = 5;

// The map's colourings (the mode) and the composed image's cache key.
constexpr int32_t kColouringTextured = 0;
constexpr int32_t kColouringRelations = 1;
constexpr int32_t kColouringTrade = 2;
constexpr int32_t kColouringTreaties = 4;
constexpr int32_t kColouringCouncil = 5;
constexpr int32_t kNoColouringDrawn = 6;

// The panels by index.
constexpr int32_t kPanelInfo = 0;
constexpr int32_t kPanelTreaties = 1;
constexpr int32_t kPanelGrants = 2;
constexpr int32_t kPanelTrade = 3;
constexpr int32_t kPanelCouncil = 4;
constexpr int32_t kPanelOffers = 5;

// The tools: what a click on a country does (and what HitTestCountry answers).
enum DiplomacyTool : int32_t {
    kToolNone = 0,          // off the map, off every country, or the council colouring
    kToolOwnCountry = 1,    // the own country hit with a tool other than selecting
    kToolEmpire = 2,        // action 301
    kToolAlliance = 3,      // 302
    kToolNonAggression = 4, // 303
    kToolPeace = 5,         // 304
    kToolWar = 6,           // 305
    kToolGrant = 7,         // a one-time grant
    kToolRecurringGrant = 8,
    kToolTradePolicy = 9,
    kToolTradePolicyPlain = 10, // no control sets it; treated as 9 with the plain cursor
    kToolEmbargo = 11,          // trade-policy value 300
    kToolEmpireEmbargo = 12,
    kToolSelect = 13,
    kToolConsulate = 14, // action 307, a mission of level 1
    kToolEmbassy = 15,   // 308, a mission of level 2
};

constexpr std::array<int16_t, 7> kTradePolicyValues = {95, 90, 75, 50, 25, 0, 300};

// The diplomatic action a treaty or mission tool orders (301-305, 307, 308); -1 for the other tools.
int32_t ToolAction(int32_t tool);
// The grant entry of a grant tool with its amount index 0-3 (a renewed grant carries bit 14).
int32_t ToolGrantEntry(int32_t tool, int16_t index);
// The trade-policy value of a trade tool's index 0-6.
int16_t ToolPolicyValue(int16_t index);

// Screen pictures and sounds.
constexpr int16_t kDiplomacyBackground = 5000;
constexpr int16_t kDiplomacyPhaseBackground = 8400;
constexpr int16_t kPowerFillPicture = 600; // + great power
constexpr int16_t kMinorFillPicture = 699;
constexpr size_t kDiplomacyIconStrip =
    2; // the map view manager's strip of 16 x 16 icons (icon n at x offset n)
constexpr int32_t kMapClickSound = 4000;

// A country's region as a 1-bit image: rows from the top, each (width / 8) bytes, the least significant bit
// the leftmost pixel; the bounds' right edge is moved out so that the width is a multiple of 8.
struct CountryMask {
    Rect fBounds;
    std::vector<uint8_t> fRows;

    int32_t RowBytes() const { return (fBounds.right - fBounds.left) / 8; }
    // Rebuilt from the region: a bit for every pixel of the bounds that lies in it.
    void Make(RgnHandle region);
    // Whether the screen point lies under a set bit.
    bool IsSet(int32_t x, int32_t y) const;
    // Writes the palette index into every pixel of the image under a set bit (image coordinates are the
    // screen's).
    void Fill(os::Image& world, uint8_t index) const;
    // Draws diagonal lines of the palette index, `spacing` pixels apart, over the set pixels.
    void Hatch(os::Image& world, uint8_t index, int32_t spacing) const;
    BlitShape Shape() const;
};

// The council's vote markers, 9 x 6 side by side in the game palette: great power p's at 9 p in its colour,
// the minor nations' at 63 in grey, each with a dark rim.
os::Image MakeVoteMarkerStrip();

// Where the countries' name labels go: the label's top-left at the country's centre less half its width and
// 6 pixels, walked away from the labels placed before (at most 20 moves restart the walk).
struct LabelPlacement {
    std::array<Point, kDipMapCountries> fAt{};      // left, top
    std::array<int32_t, kDipMapCountries> fWidth{}; // 0 until placed
};
// Places country i's label of the width centred on (cx, cy), against those placed before it.
Point PlaceLabel(LabelPlacement& placed, int32_t country, int32_t cx, int32_t cy, int32_t width);
// The plate a name drawn on the label's bottom line stands on: its letters, descenders included, and a margin.
Rect LabelInk(const Rect& label);
// Whether the rectangle meets the ink of any of the names.
bool CoversLabel(const Rect& spot, const std::array<Rect, kDipMapCountries>& labels);
// The walk tests only a label's corner and gives up after 20 moves, so names can still be drawn over each
// other: in the order placed, each label whose ink meets an earlier one's moves up or down by the fewest
// pixels (down first) to a place clear of the earlier names inside the frame; it stays where it is when
// none within 40 pixels is clear.
void SeparateLabels(std::array<Rect, kDipMapCountries>& labels, const Rect& frame);
// The icon's rectangle moved up or down by the fewest pixels (up first) so that it covers no name and not
// the country's flag (with the icon right of it); where no place within 24 pixels up or down is clear (names
// above and below), aside or aslant by the fewest pixels; where none within 24 pixels is clear, the place
// there that covers the least of the names. Every place taken, its own as well, keeps off the country's flag
// and the rectangles taken (markers placed before it): a marker may cover part of a name, never another
// marker.
Rect NearestClearOfLabels(const Rect& spot, const std::array<Rect, kDipMapCountries>& labels,
                          const Rect& frame, const Rect& flag, const std::vector<Rect>& taken = {});
// A country's treaty or policy flag (with room for a second icon right of it) clear of every name: its usual
// place under (or over) the country's centre, else under, over or beside its own name, inside the country
// where one of those is, always inside the frame.
Rect FlagSpotClearOfLabels(Point centre, RgnHandle region, const Rect& ownLabel,
                           const std::array<Rect, kDipMapCountries>& labels, const Rect& frame);

class TDiplomacyMapView : public TPicture, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fOwnCountry = 0;
    int32_t fMode = kColouringTextured;
    int16_t fSelected = 0;
    RgnHandle fUnion = nullptr; // owned
    std::array<TView*, kDipPanelCount> fPanels{};
    int32_t fCurrentPanel = kPanelInfo;
    int32_t fTool = kToolSelect;
    int16_t fToolIndex = 0;
    int16_t fPointed = -1;
    std::array<Rect, kDipMapCountries> fFlagSpots{};
    std::array<Rect, kDipMapCountries> fLabels{};
    std::array<Rect, kDipMapCountries> fCapitalSpots{};
    Rect fMapFrame = kDiplomacyMapFrame;
    int32_t fDrawnColouring = kNoColouringDrawn;
    int16_t fTickCount = 0;
    int16_t fCursor = 1051;
    std::array<uint8_t, kDipMapProvinces> fVoteFlags{};
    std::array<Rect, kDipMapProvinces> fVoteMarkers{};
    std::array<CountryMask, kDipMapCountries> fMasks;
    std::array<CompiledBlit, kDipMapCountries> fOutlines;
    os::Image fVoteMarkerStrip; // made with the map
    int32_t fCompositions = 0;  // how often the composed image was made again (tests)

    // Whether the Ctrl key is held now (tests put their own answer).
    static std::function<bool()> sCtrlHeld;

    TDiplomacyMapView() = default;
    TDiplomacyMapView(const TDiplomacyMapView&) = delete;
    TDiplomacyMapView& operator=(const TDiplomacyMapView&) = delete;
    ~TDiplomacyMapView() override;

    // The colourings and their helpers.
    virtual void DrawTexturedMap(const Rect& rect);
    virtual void InvalidateCountries();
    virtual void DrawTreatyMap(int32_t country, const Rect& rect);
    virtual void VisitCountries() {}
    virtual void DrawRelationMap(int32_t country, const Rect& rect);
    virtual void FillCountryWithPicture(int32_t country, int16_t pictureId);

    void PrepareMap();
    void DrawCountryLabels();
    void DrawCountryIcons(const Rect& rect);
    void DrawProvinceVotes();

    // Panels and orders.
    void SetUpPanels();
    void SelectPanel(int32_t index);
    int32_t HitTestCountry(Point where);
    bool ConfirmWithBelligerents(int32_t target, int32_t code);
    void ReportRefusal();
    // What a click on the point does (the map's mouse press, without the press itself).
    void ClickAt(Point where);
    // The cursor id over the point (1051 the plain one).
    int32_t CursorAt(Point where);
    // What a click at the point orders, for the information bar; empty off every country.
    std::string OrderTextAt(Point where);

    // The composed image: the display manager's shared world, or a world of the view's own without one.
    GWorldPtr SharedWorld();
    TInfoPanelView* InfoPanel() const;
    TOffersPanelView* OffersPanel() const;

    // TScreenContent: the power shown; a proposal of the proposer (code) put to the player, and a question
    // of kind about the nation and the power; both answer true when the player accepts.
    void SetShownCountry(int16_t country) override { fOwnCountry = country; }
    bool ShowOffer(int32_t player, int32_t proposer, int32_t code) override;
    bool AskOffer(int32_t player, int32_t nation, int32_t kind, int32_t power) override;

    // The framework's operations.
    void Free() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return nullptr; }

protected:
    // Copies the update rectangle of the composed image to the current port.
    void CopyComposed(const Rect& rect);
    void FrameSelected();
    bool InDiplomacyPhase() const;
    // The layout of the diplomacy phase: the end, help and screen-switch buttons freed, its background.
    void UsePhaseLayout();

private:
    GWorldPtr fOwnWorld = nullptr; // owned; only without a display manager
};

// The pane identifier of a four-character text.
constexpr FourCC PaneId(const char* id)
{
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

// The phase the turn engine's latest step ran, and the great power at the controls (-1 none).
int32_t DiplomacyRunningPhase();
int32_t DiplomacyLocalPower();
// The texts of the screen: item n of a string list, and a country's display and starting names.
std::string DipText(int32_t list, int32_t item);
std::string CountryName(int32_t country);
std::string CountryStartingName(int32_t country);
// The room a country's label takes: the wider of its starting and present names in the label's face.
int32_t LabelWidth(int32_t country);
