// The fleet orders map: geometry, scrolling, drawing and the selection markers.
#include "screens/map/UOceanDialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"

const os::RuntimeClass TOceanDialog::kRuntimeClass =
    os::DeclareClass<TOceanDialog, TWorldView>("TOceanDialog");
static const os::ClassRegistrar sRegisterTOceanDialog(TOceanDialog::kRuntimeClass);

namespace {

constexpr int32_t kSeaCode = 50;
constexpr int32_t kLaneCode = 60;
// Black, the palette's last entry (colour code 0 is great power 0's colour).
constexpr int16_t kBlackIndex = 255;
// A country's name stands on a dark plate (the information bar's back colour) edged in black: white reads
// on it over every country's fill, the pale ones of the minor nations too.
constexpr int16_t kNamePlateIndex = 59;
constexpr int32_t kNamePlateMargin = 2;
// A sea's name stands on a plate too, pale blue edged in dark blue, its letters black: they read on it
// wherever the name lies, across a coast, a navy's line or a zone's boundary, and the plate says "sea" where
// the countries' are dark.
constexpr int16_t kSeaPlateIndex = 173;
constexpr int16_t kSeaPlateEdgeIndex = 45;
constexpr int32_t kPortMarker = 14;
constexpr int32_t kLastFleetMarker = 20;
constexpr int32_t kCivilianShownCell = 240;
constexpr int32_t kCivilianHiddenCell = 224;
constexpr int32_t kSeaCountryByte = 23;
constexpr int32_t kOceanGreatPowers = 7;

constexpr int16_t kFill[23] = {243, 42,  37, 29, 246, 140, 189, 10,  11,  13,  41, 222,
                               223, 250, 44, 49, 51,  65,  72,  208, 205, 206, 207};
constexpr int16_t kBorder[23] = {21,  45,  30,  28, 48, 174, 202, 125, 125, 125, 125, 226,
                                 226, 226, 226, 81, 81, 81,  81,  240, 240, 240, 240};

int32_t FloorMod(int32_t a, int32_t b)
{
    const int32_t m = a % b;
    return m < 0 ? m + b : m;
}

int32_t Clamp23(int32_t countryByte)
{
    return countryByte < 0 || countryByte > kSeaCountryByte ? kSeaCountryByte : countryByte;
}

int32_t CountryByteOf(const TileRec* t)
{
    if (!t) return kSeaCountryByte;
    return t->fTerrain == kSeaTerrain ? kSeaCountryByte : Clamp23(t->fOwner);
}

void PaintIndex(const Rect& r, int32_t index)
{
    ForeColorIndex(int16_t(index));
    PaintRect(r);
}

// A 16 x 16 cell of a strip copied transparently to the port; clipped to `clip` when given.
void CopyCell(GWorldPtr strip, int32_t sourceX, const Rect& to)
{
    if (!strip || !strip->fImage) return;
    CopyWorldToPort(strip, Rect{sourceX, 0, sourceX + kOceanCell, kOceanCell}, to, true);
}

// The sides of a 16 x 16 cell by direction (0 north-east ... 5 north-west), as the hex's outline.
struct Side {
    int16_t fX1, fY1, fX2, fY2;
};
constexpr Side kSides[kNumDirections] = {{8, 0, 15, 3},  {15, 3, 15, 12}, {15, 12, 8, 15},
                                         {8, 15, 0, 12}, {0, 12, 0, 3},   {0, 3, 8, 0}};

} // namespace

int32_t OceanFillIndex(int32_t countryByte)
{
    const int32_t c = Clamp23(countryByte);
    if (c == kSeaCountryByte) return TViewMgr::GetPaletteIndex(kSeaCode);
    // A great power in the colour the diplomacy and status screens give it (its country's colour code).
    return c < kOceanGreatPowers ? TViewMgr::GetPaletteIndex(c) : kFill[c];
}

int32_t OceanBorderIndex(int32_t countryByte)
{
    const int32_t c = Clamp23(countryByte);
    return c == kSeaCountryByte ? TViewMgr::GetPaletteIndex(kLaneCode) : kBorder[c];
}

TOceanDialog::TOceanDialog()
{
    fScale = 4;
    fTileSize = kOceanCell;
}

void TOceanDialog::PostCreate(int32_t context)
{
    TWorldView::PostCreate(context);
    fScale = 4;
    fTileSize = kOceanCell;
}

// ---- Geometry ----

Point TOceanDialog::CellOf(int32_t tile) const
{
    const int32_t row = tile / kMapColumns;
    const int32_t column = tile % kMapColumns;
    const int32_t x = kOceanCell * FloorMod(column - fLeftColumn, kMapColumns) - (row % 2 == 0 ? 8 : 0);
    return Point{x, kOceanCell * (row - fTopRow)};
}

void TOceanDialog::TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale)
{
    (void)origin, (void)scale;
    const Point cell = CellOf(tile);
    x = cell.h;
    y = cell.v;
}

void TOceanDialog::PointToTile(Point point, int32_t& column, int32_t& row, int32_t& quadrant)
{
    row = fTopRow + point.v / kOceanCell;
    column = fLeftColumn + (row % 2 == 0 ? point.h + 8 : point.h) / kOceanCell;
    WrapColumnClampRow(column, row);
    quadrant = kQuadrantUpperLeft;
    if (FrameMode() == kMapModeCivilians && gMapMgr) {
        const TileRec* t = gMapMgr->GetTile(MakeTileIndex(column, row));
        const int32_t local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        if (t && (t->fFlags & 1) && (t->fOwner == local || t->fOwner >= kNumGreatPowers))
            quadrant = kQuadrantLowerLeft;
    }
}

void TOceanDialog::ScrollToColumnRow(int32_t column, int32_t row)
{
    if (gMapMgr && gMapMgr->fFlat) column = std::clamp(column, 0, kOceanFlatLastColumn);
    fLeftColumn = int16_t(FloorMod(column, kMapColumns));
    fTopRow = int16_t(std::clamp(row, 0, kOceanLastTopRow));
    fOriginX = kOceanCell * fLeftColumn;
    fOriginY = kOceanCell * fTopRow;

    const Rect all{0, 0, kOceanWidth, kOceanHeight};
    if (fSuperView) {
        InvalidateRect(&all);
        fSuperView->ForceRedraw();
    }
}

void TOceanDialog::CenterOnTile(int32_t tile)
{
    if (!IsValidTile(tile)) return;
    ScrollToColumnRow(tile % kMapColumns - kOceanColumns / 2, tile / kMapColumns - kOceanRows / 2);
}

int32_t TOceanDialog::GetCenterTile()
{
    int32_t column = fLeftColumn + kOceanColumns / 2;
    int32_t row = fTopRow + kOceanRows / 2;
    WrapColumnClampRow(column, row);
    return MakeTileIndex(column, row);
}

bool TOceanDialog::IsTileVisible(int32_t tile)
{
    if (!IsValidTile(tile)) return false;
    const int32_t row = tile / kMapColumns;
    int32_t column = tile % kMapColumns;
    if (column < fLeftColumn) column += kMapColumns;
    return row >= fTopRow && row < fTopRow + kOceanRows && column >= fLeftColumn &&
           column < fLeftColumn + kOceanColumns;
}

void TOceanDialog::RefreshTile(int32_t tile)
{
    if (tile < 0) return;
    const Point cell = CellOf(tile);
    const Rect r{cell.h, cell.v, cell.h + kOceanCell, cell.v + kOceanCell};
    InvalidateRect(&r);
}

void TOceanDialog::ScrollStep(int32_t edges)
{
    int32_t column = fLeftColumn;
    int32_t row = fTopRow;
    if (edges & 4)
        column += kOceanScrollStep;
    else if (edges & 8)
        column -= kOceanScrollStep;
    if (edges & 1)
        row -= kOceanScrollStep;
    else if (edges & 2)
        row += kOceanScrollStep;
    ScrollToColumnRow(column, row);
    if (gDisplayMgr && gDisplayMgr->GetMainView()) gDisplayMgr->GetMainView()->Update();
}

Rect TOceanDialog::ZoneArea(const TZone* zone) const
{
    if (!zone || !gMapMgr || !gMapMgr->IsAllocated()) return Rect{};
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int32_t t = 0; t < kNumTiles; ++t) {
        if (gMapMgr->GetTile(t)->fOwner != zone->fCode) continue;
        const int32_t row = t / kMapColumns;
        const int32_t x = 2 * (t % kMapColumns) + (row & 1) + 1;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    if (left == INT32_MAX) return Rect{};
    left -= 2 * fLeftColumn;
    right -= 2 * fLeftColumn;
    top -= fTopRow;
    bottom -= fTopRow;
    return Rect{8 * left, 16 * top, 8 * right, 16 * bottom};
}

void TOceanDialog::InvalidateZone(const TZone* zone)
{
    const Rect area = ZoneArea(zone);
    if (area.right <= area.left && area.bottom <= area.top) return;
    InvalidateRect(&area);
}

// ---- Drawing ----

void TOceanDialog::DrawCell(int32_t tile, Point cell)
{
    const TileRec* t = gMapMgr->GetTile(tile);
    if (!t) return;
    const Rect r{cell.h, cell.v, cell.h + kOceanCell, cell.v + kOceanCell};
    const int32_t own = CountryByteOf(t);
    if (t->fTerrain != kSeaTerrain) PaintIndex(r, OceanFillIndex(own));
    if (cell.h >= 0) {
        int16_t n[kNumDirections];
        gMapMgr->GetTileNeighbors(tile, n);
        for (int32_t d = 0; d < kNumDirections; ++d) {
            const TileRec* o = gMapMgr->GetTile(n[d]);
            if (!o) continue;
            const int32_t other = CountryByteOf(o);
            const Side& s = kSides[d];
            const bool sameCountry = other == own;
            if (sameCountry && (own == kSeaCountryByte || o->fProvince == t->fProvince)) continue;
            // One colour between provinces; a two-colour seam between countries (the coast included).
            ForeColorIndex(int16_t(OceanBorderIndex(own)));
            MoveTo(int16_t(cell.h + s.fX1), int16_t(cell.v + s.fY1));
            LineTo(int16_t(cell.h + s.fX2), int16_t(cell.v + s.fY2));
            if (sameCountry) continue;
            const int32_t inX = d == 1 ? -1 : d == 4 ? 1 : 0;
            const int32_t inY = (d == 0 || d == 5) ? 1 : (d == 2 || d == 3) ? -1 : 0;
            ForeColorIndex(int16_t(OceanBorderIndex(other)));
            if (own == kSeaCountryByte) PenSize(2, 2);
            MoveTo(int16_t(cell.h + s.fX1 + inX), int16_t(cell.v + s.fY1 + inY));
            LineTo(int16_t(cell.h + s.fX2 + inX), int16_t(cell.v + s.fY2 + inY));
            PenNormal();
        }
    }
    // The badge: a fleet or port marker, a move arrow, a capital or a port.
    const bool marker = t->fZoneMarker >= 0;
    const bool arrow = t->fMoveArrow > 0;
    const bool town = ((t->fFlags & 3) && t->fTerrainClass != 0) || (t->fFlags & 4);
    if (!gMacViewMgr || !(marker || arrow || town)) return;
    if (marker && t->fZoneMarker >= 2) {
        CopyCell(gMacViewMgr->fCountryPictureA, kOceanCell * t->fZoneMarker, r);
    } else if (arrow) {
        CopyCell(gMacViewMgr->fDetailWorlds[7], kOceanCell * (t->fMoveArrow - 1), r);
    } else if (town) {
        CopyCell(gMacViewMgr->fBannerStrip, gMapMgr->GetMarkerPicture(tile), r);
    }
}

void TOceanDialog::DrawLanes()
{
    if (!gOcean) return;
    ForeColorIndex(int16_t(TViewMgr::GetPaletteIndex(kLaneCode)));
    for (const ZoneSegment& s : gOcean->fSegments) {
        int32_t x1 = FloorMod(s.fLeft - (2 * fLeftColumn + 1) + 216, 216);
        int32_t x2 = FloorMod(s.fRight - (2 * fLeftColumn + 1) + 216, 216);
        if (std::abs(x1 - x2) > 108) (x1 > 108 ? x1 : x2) -= 216;
        MoveTo(int16_t(8 * x1), int16_t(16 * (s.fTop - fTopRow)));
        LineTo(int16_t(8 * x2), int16_t(16 * (s.fBottom - fTopRow)));
    }
}

namespace {

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int64_t OverlapArea(const Rect& box, const std::vector<Rect>& taken)
{
    int64_t area = 0;
    for (const Rect& t : taken)
        if (Overlaps(box, t))
            area += int64_t(std::min(box.right, t.right) - std::max(box.left, t.left)) *
                    (std::min(box.bottom, t.bottom) - std::max(box.top, t.top));
    return area;
}

} // namespace

Rect PlaceNameNearby(const Rect& wanted, const std::vector<Rect>& taken, int32_t lineHeight,
                     const Rect& bounds, bool& free)
{
    // The places tried, nearest first: where wanted, then a line lower and higher, then half the name's width
    // to either side on those lines, then two lines off, then a whole width to either side.
    // Each place is taken off the wanted one moved inside the bounds (a name at the view's edge is moved in,
    // not cut), itself held inside.
    Rect start = wanted;
    ClampRectInto(start, bounds);
    const int32_t half = (wanted.right - wanted.left) / 2;
    const int32_t whole = wanted.right - wanted.left;
    const std::pair<int32_t, int32_t> steps[] = {{0, 0},
                                                 {0, lineHeight},
                                                 {0, -lineHeight},
                                                 {-half, 0},
                                                 {half, 0},
                                                 {-half, lineHeight},
                                                 {half, lineHeight},
                                                 {-half, -lineHeight},
                                                 {half, -lineHeight},
                                                 {0, 2 * lineHeight},
                                                 {0, -2 * lineHeight},
                                                 {-whole, 0},
                                                 {whole, 0},
                                                 {-whole, lineHeight},
                                                 {whole, lineHeight},
                                                 {-whole, -lineHeight},
                                                 {whole, -lineHeight}};
    Rect best{};
    int64_t bestArea = -1;
    for (const auto& [dh, dv] : steps) {
        Rect box{start.left + dh, start.top + dv, start.right + dh, start.bottom + dv};
        ClampRectInto(box, bounds);
        const int64_t area = OverlapArea(box, taken);
        if (area == 0) {
            free = true;
            return box;
        }
        if (bestArea < 0 || area < bestArea) bestArea = area, best = box;
    }
    free = false;
    return best;
}

void TOceanDialog::DrawLabels()
{
    auto labelPoint = [&](int32_t tile) {
        const int32_t row = tile / kMapColumns;
        const int32_t x =
            kOceanCell * FloorMod(tile % kMapColumns - fLeftColumn, kMapColumns) + (row % 2 ? 8 : 0);
        return Point{x, kOceanCell * (row - fTopRow)};
    };
    // Every label of the view is placed as a whole redraw places it, and drawn clipped to the update: a part
    // of the view drawn again (under a closed window, say) shows the names crossing its edge whole.
    // Neighbouring names would print over each other: each label takes the box its text covers in the font
    // it is drawn in (from the ascent above the base line to the descent below it, a pixel of shadow right
    // and below included) and moves off the boxes taken, inside the view.
    std::vector<Rect> taken = BadgeCells();
    const Rect view{0, 0, fSize.h, fSize.v};
    struct Placed {
        std::string fText;
        Rect fBox;     // the box taken, `margin` wider than the text on each side
        Point fPen;    // the start of the text's base line
        int16_t fSize; // the type's size
        int16_t fFace;
    };
    auto wantedBox = [&](const std::string& text, int32_t x, int32_t baseline, int32_t margin) {
        const os::Font& font = GetFontForStyle(GetTextStyle());
        const int32_t width = StringWidth(text);
        return Rect{x - width / 2 - margin, baseline - font.Ascent(), x - width / 2 + width + 1 + margin,
                    baseline + font.Descent() + 1};
    };
    TextFont(3);
    // The countries' names first, the person's own before the others: each is placed, in a smaller type or
    // a box nearby when its own place is taken (over the least of the badges and names when every place
    // near it is).
    std::vector<Placed> countries;
    {
        const int32_t own = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        std::vector<int32_t> order;
        if (own >= 0 && own < kNumCountries) order.push_back(own);
        for (int32_t c = 0; c < kNumCountries; ++c) {
            TCountry* country = gCountries[size_t(c)];
            if (!country) continue;
            // The first country without a centre ends the layer.
            if (country->GetCenterTile() == -1) break;
            if (c != own) order.push_back(c);
        }
        constexpr int16_t kCountryFace = 1;
        constexpr int16_t kSizes[] = {12, 10};
        const std::array<int32_t, kNumCountries> nameTiles = NameTiles();
        for (const int32_t c : order) {
            TCountry* country = gCountries[size_t(c)];
            const int32_t tile = nameTiles[size_t(c)];
            if (!country || !IsValidTile(tile)) continue;
            const Point p = labelPoint(tile);
            std::string name;
            TCountry::GetDisplayName(country, name);
            TextFace(kCountryFace);
            Placed placed{name, {}, {}, 0, kCountryFace};
            for (const int16_t size : kSizes) {
                TextSize(size);
                bool free = false;
                const Rect box = PlaceNameNearby(wantedBox(name, p.h, p.v + 8, kNamePlateMargin), taken,
                                                 GetFontForStyle(GetTextStyle()).Height(), view, free);
                // A box over others is kept only in the smallest type, when no place near it is free.
                if (!free && size != kSizes[std::size(kSizes) - 1]) continue;
                placed.fBox = box;
                placed.fSize = size;
                placed.fPen =
                    Point{box.left + kNamePlateMargin, box.top + GetFontForStyle(GetTextStyle()).Ascent()};
                break;
            }
            taken.push_back(placed.fBox);
            countries.push_back(placed);
        }
    }
    // The seas' names on their plates, where a box is free.
    std::vector<Placed> seas;
    TextSize(12);
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        const int32_t tile = zone->GetLabelTile();
        if (!IsValidTile(tile)) continue;
        const Point p = labelPoint(tile);
        if (!ShowsLabelPoint(p)) continue;
        std::string name;
        zone->GetName(name);
        const int16_t face = zone->IsPortZone() ? 0 : 2;
        TextFace(face);
        // A sea's name lies on its water: on the label tile's own row when the row below is land there.
        int32_t baseline = p.v + 24;
        int32_t column = 0, row = 0, quadrant = 0;
        PointToTile(Point{p.h, baseline - 4}, column, row, quadrant);
        const TileRec* under = gMapMgr ? gMapMgr->GetTile(MakeTileIndex(column, row)) : nullptr;
        if (!zone->IsPortZone() && under && under->fTerrain != kSeaTerrain) baseline = p.v + 12;
        // The plate reaches a pixel above the letters' tops and below their descenders, so that its edge
        // stands off them; the name takes the nearest free place, or is left out.
        Rect wanted = wantedBox(name, p.h, baseline, kNamePlateMargin);
        wanted.top -= 1;
        wanted.bottom += 1;
        bool free = false;
        const Rect box = PlaceNameNearby(wanted, taken, GetFontForStyle(GetTextStyle()).Height(), view, free);
        if (!free) continue;
        taken.push_back(box);
        seas.push_back(Placed{
            name, box, Point{box.left + kNamePlateMargin, box.top + 1 + GetFontForStyle(GetTextStyle()).Ascent()},
            12, face});
    }
    auto drawAt = [](const std::string& text, Point at) {
        MoveTo(int16_t(at.h), int16_t(at.v));
        DrawString(text);
    };
    for (const Placed& sea : seas) {
        TextFace(sea.fFace);
        TextSize(sea.fSize);
        PaintIndex(sea.fBox, kSeaPlateIndex);
        ForeColorIndex(kSeaPlateEdgeIndex);
        FrameRect(sea.fBox);
        ForeColorIndex(kBlackIndex);
        drawAt(sea.fText, sea.fPen);
    }
    for (const Placed& at : countries) {
        TextFace(at.fFace);
        TextSize(at.fSize);
        PaintIndex(at.fBox, kNamePlateIndex);
        ForeColorIndex(kBlackIndex);
        FrameRect(at.fBox);
        drawAt(at.fText, Point{at.fPen.h + 1, at.fPen.v + 1});
        SetForeColor(kWhite);
        drawAt(at.fText, at.fPen);
    }
    TextFace(0);
    TextSize(12);
    SetForeColor(kBlack);
}

bool TOceanDialog::ShowsLabelPoint(Point p) const
{
    return p.h >= 0 && p.h < fSize.h && p.v + 8 >= 0 && p.v + 8 < fSize.v;
}

std::array<int32_t, kNumCountries> TOceanDialog::NameTiles() const
{
    std::array<int32_t, kNumCountries> tiles;
    tiles.fill(-1);
    if (!gMapMgr || !gMapMgr->IsAllocated()) return tiles;
    const bool flat = gMapMgr->fFlat != 0;
    // A tile's point (the middle of its cell's top) with its column taken on the view's side of the world
    // nearer the view: a centre to the left of the view stands left of it, not a world's width to the right.
    const auto pointOf = [&](int32_t tile) {
        const int32_t row = tile / kMapColumns;
        int32_t column = tile % kMapColumns - fLeftColumn;
        if (!flat) column = FloorMod(column + kMapColumns / 2 - kOceanColumns / 2, kMapColumns) -
                            (kMapColumns / 2 - kOceanColumns / 2);
        return Point{kOceanCell * column + (row % 2 ? 8 : 0), kOceanCell * (row - fTopRow)};
    };
    const auto shown = [this](Point p) { return ShowsLabelPoint(p); };
    std::array<Point, kNumCountries> centres{};
    std::array<int64_t, kNumCountries> nearest;
    nearest.fill(INT64_MAX);
    for (int32_t c = 0; c < kNumCountries; ++c) {
        TCountry* country = gCountries[size_t(c)];
        const int32_t centre = country ? country->GetCenterTile() : -1;
        if (!IsValidTile(centre)) continue;
        centres[size_t(c)] = pointOf(centre);
        if (shown(centres[size_t(c)])) tiles[size_t(c)] = centre;
    }
    for (int32_t i = 0; i < kOceanRows && fTopRow + i < kMapRows; ++i)
        for (int32_t j = 0; j <= kOceanColumns; ++j) {
            if (flat && fLeftColumn + j >= kMapColumns) break;
            const int32_t tile = MakeTileIndex(FloorMod(fLeftColumn + j, kMapColumns), fTopRow + i);
            const TileRec* t = gMapMgr->GetTile(tile);
            if (!t || t->fTerrain == kSeaTerrain || t->fOwner < 0 || t->fOwner >= kNumCountries) continue;
            const auto c = size_t(t->fOwner);
            const Point p = pointOf(tile);
            if (!gCountries[c] || !IsValidTile(gCountries[c]->GetCenterTile()) || !shown(p) ||
                shown(centres[c]))
                continue;
            const int64_t dh = p.h - centres[c].h, dv = p.v - centres[c].v;
            if (dh * dh + dv * dv < nearest[c]) nearest[c] = dh * dh + dv * dv, tiles[c] = tile;
        }
    return tiles;
}

std::vector<Rect> TOceanDialog::BadgeCells()
{
    // The cells that show a port, a town, a fleet (with the two cells above a fleet's marker) or a move
    // arrow: no name is written over them.
    std::vector<Rect> cells;
    if (!gMapMgr || !gMapMgr->IsAllocated()) return cells;
    for (int32_t i = 0; i < kOceanRows && fTopRow + i < kMapRows; ++i)
        for (int32_t j = 0; j <= kOceanColumns; ++j) {
            const int32_t tile = MakeTileIndex(FloorMod(fLeftColumn + j, kMapColumns), fTopRow + i);
            const TileRec* t = gMapMgr->GetTile(tile);
            if (!t) continue;
            const bool marker = t->fZoneMarker >= 0;
            const bool town = ((t->fFlags & 3) && t->fTerrainClass != 0) || (t->fFlags & 4);
            if (!marker && t->fMoveArrow <= 0 && !town) continue;
            const Point cell = CellOf(tile);
            cells.push_back(Rect{cell.h, cell.v, cell.h + kOceanCell, cell.v + kOceanCell});
            if (marker && t->fZoneMarker != kPortMarker)
                cells.push_back(Rect{cell.h - 8, cell.v - kOceanCell, cell.h + 24, cell.v});
        }
    return cells;
}

void TOceanDialog::Draw(const Rect& rect)
{
    PaintIndex(rect, TViewMgr::GetPaletteIndex(kSeaCode));
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    const bool flat = gMapMgr->fFlat != 0;
    for (int32_t i = 0; i < kOceanRows; ++i) {
        const int32_t row = fTopRow + i;
        if (row >= kMapRows) break;
        for (int32_t j = 0; j <= kOceanColumns; ++j) {
            const int32_t unwrapped = fLeftColumn + j;
            const int32_t tile = MakeTileIndex(FloorMod(unwrapped, kMapColumns), row);
            const Point cell = CellOf(tile);
            const Rect r{cell.h, cell.v, cell.h + kOceanCell, cell.v + kOceanCell};
            Rect meet;
            if (!SectRect(r, rect, meet)) continue;
            // A flat world's far edge is not shown beside its near edge.
            if (flat && unwrapped >= kMapColumns) {
                PaintIndex(r, kBlackIndex);
                continue;
            }
            DrawCell(tile, cell);
        }
    }
    DrawLanes();
    DrawLabels();
    SetForeColor(kBlack);
}

// ---- Selection markers ----

void TOceanDialog::DrawCivilianSelection(void* unit, int32_t x, int32_t y, bool drawNow, int32_t tile)
{
    (void)drawNow;
    const Rect r{x, y, x + kOceanCell, y + kOceanCell};
    if (!gMacViewMgr) return;
    if (!fSelectionShown) {
        const TCivUnit* civilian = static_cast<const TCivUnit*>(unit);
        const TileRec* t = gMapMgr ? gMapMgr->GetTile(civilian ? civilian->fLocation : tile) : nullptr;
        PaintIndex(r, OceanFillIndex(CountryByteOf(t)));
    }
    CopyCell(gMacViewMgr->fBannerStrip, fSelectionShown ? kCivilianShownCell : kCivilianHiddenCell, r);
    SetForeColor(kBlack);
}

void TOceanDialog::DrawArmySelection(int32_t tile, const Rect& rect, bool drawNow)
{
    (void)drawNow;
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t || t->fProvince < 0 || t->fProvince >= kNumProvinces || !gMacViewMgr) return;
    if (size_t(t->fProvince) >= gMapMgr->fProvinceUnits.size() ||
        !gMapMgr->fProvinceUnits[size_t(t->fProvince)])
        return;
    const int32_t badge = gMapMgr->GetMarkerPicture(tile);
    if (!fSelectionShown) PaintIndex(rect, OceanFillIndex(CountryByteOf(t)));
    CopyCell(gMacViewMgr->fBannerStrip, fSelectionShown ? badge + 16 : badge, rect);
    SetForeColor(kBlack);
}

void TOceanDialog::DrawFleetSelection(int32_t tile, const Rect& rect, bool drawNow)
{
    (void)drawNow;
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t || !gMacViewMgr) return;
    // Markers up to 20: the sea fleets' markers 16, 18 and 20 all draw the three-cell fleet sprite.
    const int32_t m = t->fZoneMarker;
    if (m < 0 || m > kLastFleetMarker) return;
    const int32_t b = kOceanCell * m + (fSelectionShown ? kOceanCell : 0);
    if (!fSelectionShown) PaintIndex(rect, TViewMgr::GetPaletteIndex(kSeaCode));
    GWorldPtr picture = gMacViewMgr->fCountryPictureA;
    CopyCell(picture, b, rect);
    if (m != kPortMarker) {
        const int32_t x = rect.left;
        const int32_t y = rect.top;
        CopyCell(picture, b + 32, Rect{x - 8, y - 16, x + 8, y});
        CopyCell(picture, b + 64, Rect{x + 8, y - 16, x + 24, y});
    }
    SetForeColor(kBlack);
}

void TOceanDialog::UpdateHoverFeedback()
{
    if (FrameMode() != kMapModeCivilians) return;
    if (fLastHover >= 0) RefreshTile(fLastHover);
    fLastHover = -1;
    if (fCursorId == -1 || fCursorId == kCursorNoFrame) return;
    const Point cell = CellOf(fHoverTile);
    SetForeColor(kBlack);
    FrameRect(Rect{cell.h, cell.v, cell.h + kOceanCell, cell.v + kOceanCell});
    fLastHover = fHoverTile;
}
