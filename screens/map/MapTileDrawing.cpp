// The strategic map view's drawing of a tile's picture above its terrain: rivers, borders, rails, towns,
// resources, bought land, labels, markers, units and fleets; the blinking selection on the screen; and the
// sea-zone boundaries over the composed map.
#include <algorithm>
#include <string>

#include "framework/DisplayMgr.h"
#include "framework/UAnimator.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "world/WorldHelpers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

// Blit skips this index and RenderLabels clears its scratch world with it, so both must go on
// using the same value or the labels would get an opaque background.
constexpr int32_t kTransparent = 16;
constexpr uint8_t kWhiteIndex = 0;
constexpr uint8_t kShadeIndex = 255; // black
constexpr int32_t kLabelColour = 19;
constexpr int32_t kMinorColourCode = 53;
constexpr int32_t kZoneBoundaryCode = 60;
constexpr int32_t kSpecialDotCode = 3;
constexpr int32_t kHighlightedSprite = 576;
constexpr int32_t kArmyWidth = 18;
constexpr int32_t kArmyHeight = 38;
constexpr int32_t kFlagWidth = 9;
constexpr int32_t kFlagHeight = 6;
constexpr int32_t kWorkingOrder = 4; // orders above this are jobs under way
constexpr int32_t kLabelWorldWidth = 192;
constexpr int32_t kLabelWorldHeight = 16;
constexpr int16_t kLabelFont = 1; // the bold sans
constexpr int16_t kLabelSize = 11;
constexpr int16_t kLabelBaseline = 11; // in the label world; its row 1 lands on the tile's top row

// Shades a tile's square by darkening every other pixel, as a screen of ink laid over it.
void ShadeSquare(os::Image& strip, int32_t x, int32_t y)
{
    // Odd rows start one pixel further right, which makes a checkerboard: 32 pixels in a row, 2048
    // in the square, with the picture showing through between them.
    for (int32_t dy = 0; dy < 64; ++dy)
        for (int32_t dx = (dy & 1); dx < 64; dx += 2) strip.SetPixel(x + dx, y + dy, kShadeIndex);
}

uint8_t PaletteOf(int32_t code)
{
    return uint8_t(TViewMgr::GetPaletteIndex(code));
}

// The result is -1 without a simulation manager. Code that uses it as a shift or looks up a unit
// by it tests for that first.
int32_t LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// The civilian a land tile shows: the local power's, else the first on the tile, on the local power's land or
// a minor nation's; none elsewhere.
TCivUnit* ShownCivilian(int32_t tile, const TileRec& t)
{
    const int32_t local = LocalPower();
    TCivUnit* unit = local >= 0 ? gMapMgr->FindUnitOnTile(tile, local) : nullptr;
    // The cast turns a negative tile into a huge number, so the one comparison rejects both ends
    // of the range. The function reads gMapMgr unchecked; RenderOverlays calls it only after
    // TileAt has found the tile.
    if (!unit && size_t(tile) < gMapMgr->fTileCivilians.size())
        unit = static_cast<TCivUnit*>(gMapMgr->fTileCivilians[size_t(tile)]);
    return unit && (t.fOwner == local || t.fOwner >= kFirstMinor) ? unit : nullptr;
}

// A rectangle of a world's picture copied into an image, both in image rows; transparent skips index 16.
void Blit(GWorldPtr from, int32_t sx, int32_t sy, int32_t w, int32_t h, os::Image& to, int32_t dx, int32_t dy,
          bool transparent)
{
    if (!from || !from->fImage) return;
    const os::Image& src = *from->fImage;
    // Clip to both pictures.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    // What is cut off on one side moves the start on the other side too, so the remaining pixels
    // keep their places. With dx = -10 and w = 64, the copy starts 10 pixels further into the
    // source and is 54 wide.
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    // The width and height come out zero or negative when the rectangle lies wholly outside either
    // picture, and the next test then ends the copy.
    w = std::min({w, src.Width() - sx, to.Width() - dx});
    h = std::min({h, src.Height() - sy, to.Height() - dy});
    if (w <= 0 || h <= 0) return;
    // Rows are copied one by one because picture rows count from the top, and each image
    // translates them to its own buffer rows.
    for (int32_t r = 0; r < h; ++r)
        os::CopyBlock(src, sx, src.BufferRowOf(sy + r), to, dx, to.BufferRowOf(dy + r), w, 1,
                      transparent ? kTransparent : -1);
}

// A great power's id is its own colour code. Every other country shares one code, so two minor
// nations cannot be told apart by their border colour.
int32_t CountryColourCode(int32_t country)
{
    return IsGreatPowerId(country) ? country : kMinorColourCode;
}

// A non-null result also proves that gMapMgr exists, which is why callers use the manager directly
// after testing the tile.
const TileRec* TileAt(int32_t tile)
{
    return gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
}

bool IsCapitalTile(const TileRec& t)
{
    // The flag alone is not enough: a tile of terrain class 0 is not treated as a capital,
    // whichever capital flag it carries.
    return (t.fFlags & (kTileNationalCapital | kTileProvinceCapital)) && t.fTerrainClass != 0;
}

// Gives -1 when there is no tile in that direction; CountryColourCode then decides the colour as
// for another country id. gMapMgr must exist.
int32_t NeighbourCountry(int32_t tile, int32_t direction)
{
    int16_t n[kNumDirections];
    gMapMgr->GetTileNeighbors(tile, n);
    const TileRec* t = TileAt(n[direction]);
    return t ? t->fOwner : -1;
}

int32_t NeighbourTile(int32_t tile, int32_t direction)
{
    int16_t n[kNumDirections];
    gMapMgr->GetTileNeighbors(tile, n);
    return n[direction];
}

// Offsets from the tile's top-left corner. Some lie outside the square, as -3 or 66 in y, so that
// a slanting line runs on across the tile's edge.
struct BorderPoint {
    int8_t fX, fY;
};
// Only the first fCount points are used; a count of 0 draws nothing.
struct BorderLine {
    int8_t fCount;
    BorderPoint fPoints[5];
};

// Pieces 0-9, three variants each; pieces 4 and 8 are drawn as two others.
constexpr BorderLine kBorderPieces[10][3] = {
    {{4, {{24, 0}, {32, 9}, {38, 6}, {44, 8}}},
     {4, {{22, 0}, {30, 10}, {38, 8}, {44, 10}}},
     {4, {{26, 0}, {34, 6}, {38, 4}, {44, 6}}}},
    {{5, {{44, 8}, {54, 13}, {52, 20}, {58, 25}, {56, 32}}},
     {5, {{44, 10}, {52, 15}, {49, 20}, {56, 25}, {54, 32}}},
     {5, {{44, 6}, {55, 11}, {54, 19}, {60, 25}, {58, 32}}}},
    {{5, {{56, 0}, {54, 9}, {58, 18}, {54, 25}, {56, 32}}},
     {5, {{54, 0}, {52, 9}, {56, 18}, {52, 25}, {54, 32}}},
     {5, {{58, 0}, {56, 9}, {60, 18}, {56, 25}, {58, 32}}}},
    {{2, {{44, 8}, {56, 0}}}, {2, {{44, 10}, {57, 0}}}, {2, {{44, 5}, {55, -3}}}},
    {{0, {}}, {0, {}}, {0, {}}},
    {{2, {{44, 56}, {57, 64}}}, {2, {{44, 54}, {57, 62}}}, {2, {{44, 58}, {58, 66}}}},
    {{5, {{56, 32}, {54, 41}, {58, 50}, {54, 57}, {56, 64}}},
     {5, {{54, 32}, {52, 41}, {56, 50}, {52, 57}, {54, 64}}},
     {5, {{58, 32}, {56, 41}, {60, 50}, {56, 57}, {58, 64}}}},
    {{5, {{44, 56}, {54, 51}, {52, 44}, {58, 39}, {56, 32}}},
     {5, {{44, 54}, {52, 49}, {48, 44}, {55, 39}, {54, 32}}},
     {5, {{44, 58}, {55, 53}, {54, 45}, {60, 39}, {58, 32}}}},
    {{0, {}}, {0, {}}, {0, {}}},
    {{5, {{24, 64}, {26, 59}, {36, 54}, {42, 56}, {44, 56}}},
     {5, {{22, 63}, {24, 57}, {36, 51}, {42, 54}, {44, 54}}},
     {5, {{26, 64}, {28, 59}, {36, 56}, {42, 58}, {44, 58}}}},
};

// The border of two land neighbours carried a short way into the sea tile that touches both: a
// line in each owner's colour and a thin white one between them. For the south-west and south-east
// pair these stand at x = 22, 26 and 24.
struct CoastalPair {
    int8_t fFirst, fSecond;
    BorderLine fFirstLine, fSecondLine, fWhiteLine;
};
constexpr CoastalPair kCoastalPairs[6] = {
    {kDirSouthWest,
     kDirSouthEast,
     {2, {{22, 64}, {22, 56}}},
     {2, {{26, 64}, {26, 56}}},
     {2, {{24, 64}, {24, 56}}}},
    {kDirSouthEast,
     kDirEast,
     {3, {{54, 64}, {54, 54}, {49, 46}}},
     {3, {{57, 64}, {57, 54}, {52, 42}}},
     {3, {{56, 64}, {56, 54}, {51, 44}}}},
    {kDirWest,
     kDirSouthWest,
     {2, {{22, 64}, {22, 56}}},
     {2, {{25, 64}, {25, 56}}},
     {2, {{24, 64}, {24, 56}}}},
    {kDirNorthWest, kDirNorthEast, {2, {{22, 0}, {22, 8}}}, {2, {{26, 0}, {26, 8}}}, {2, {{24, 0}, {24, 8}}}},
    {kDirNorthEast, kDirEast, {2, {{54, 0}, {54, 8}}}, {2, {{58, 0}, {58, 8}}}, {2, {{56, 0}, {56, 8}}}},
    {kDirWest, kDirNorthWest, {2, {{22, 0}, {22, 8}}}, {2, {{26, 0}, {26, 8}}}, {2, {{24, 0}, {24, 8}}}},
};

void DrawPolyline(os::Image& image, const BorderLine& line, int32_t x, int32_t y, int32_t width,
                  uint8_t colour)
{
    // Starting at the second point makes a line of no points or one point draw nothing, so the
    // empty table entries need no test of their own.
    for (int32_t i = 1; i < line.fCount; ++i) {
        const os::IntPoint from{x + line.fPoints[i - 1].fX, y + line.fPoints[i - 1].fY};
        const os::IntPoint to{x + line.fPoints[i].fX, y + line.fPoints[i].fY};
        os::DrawLine(image, from, to, width, colour);
    }
    // The end point itself, as a pen drawing the line would leave it.
    if (line.fCount > 1) {
        const BorderPoint& p = line.fPoints[line.fCount - 1];
        os::DrawLine(image, {x + p.fX, y + p.fY}, {x + p.fX + 1, y + p.fY}, width, colour);
    }
}

// The words of the province labels, drawn into a scratch world and copied clipped to a tile.
GWorldPtr LabelWorld()
{
    // Made on first use and kept for later labels. Its contents last only until the next label is
    // drawn, so they must be copied out at once.
    static GWorldPtr world = nullptr;
    if (!world) NewGWorld(&world, 8, Rect{0, 0, kLabelWorldWidth, kLabelWorldHeight});
    return world;
}

} // namespace

// ---- Borders ----

void TMapDialog::DrawBorderPiece(int32_t piece, int32_t x, int32_t y, int32_t countryA, int32_t countryB)
{
    // Variant 1 lies on one side of the border and variant 2 on the other: piece 0 starts at x =
    // 22 in the first country's colour and at x = 26 in the second's. The pen is left with the
    // second colour and width 2.
    fPen.fColour = PaletteOf(CountryColourCode(countryA));
    fPen.fWidth = 2;
    DrawBorderPieceVariant(piece, x, y, 1);
    fPen.fColour = PaletteOf(CountryColourCode(countryB));
    DrawBorderPieceVariant(piece, x, y, 2);
}

// Draws with whatever colour and width fPen holds, so the caller sets both first. The variant
// indexes the table unchecked and must be 0, 1 or 2.
void TMapDialog::DrawBorderPieceVariant(int32_t piece, int32_t x, int32_t y, int32_t variant)
{
    if (!fTileStrip || !fTileStrip->fImage || piece < 0 || piece > 9) return;
    // Pieces 4 and 8 have no points of their own. The pieces they call are plain ones, so the
    // recursion goes one level deep.
    if (piece == 4) {
        DrawBorderPieceVariant(1, x, y, variant);
        DrawBorderPieceVariant(3, x, y, variant);
        return;
    }
    if (piece == 8) {
        DrawBorderPieceVariant(7, x, y, variant);
        DrawBorderPieceVariant(5, x, y, variant);
        return;
    }
    DrawPolyline(*fTileStrip->fImage, kBorderPieces[piece][variant], x, y, fPen.fWidth, fPen.fColour);
}

// Turns an edge mask into pieces and hands each to the callback with the direction of the
// neighbour it borders on. Bits 1, 2 and 4 stand for the north-east, east and south-east edges; 64
// and 128 only add an arm where the east edge meets another. Mask 3 gives pieces 1, 6, 0; mask 1
// gives 0 and 3; mask 7 gives 1, 7, 0, 9.
void TMapDialog::ChooseBorderPieces(int32_t mask, int32_t tile, const PieceDrawer& draw)
{
    const TileRec* t = TileAt(tile);
    if (!t) return;
    if (mask & 2) {
        if (mask & 1) {
            draw(1, kDirEast);
            // Pieces 0, 1 and 3 meet at (44, 8) in variant 0. Piece 1 bends from there down the
            // east side, and piece 3 adds the arm up to the tile's top edge.
            if (mask & 64) draw(3, kDirNorthEast);
        } else {
            // With no north-east border to join, the upper half of the east side runs straight
            // down from the top edge. Piece 6 does the same for the lower half.
            draw(2, kDirEast);
        }
        if (mask & 4) {
            draw(7, kDirSouthEast);
            if (mask & 128) draw(5, kDirSouthEast);
        } else {
            draw(6, kDirEast);
        }
    }
    if (mask & 1) {
        draw(0, kDirNorthEast);
        // With no east border to bend into, the line goes on from (44, 8) to the top edge, where
        // it leaves the tile.
        if (!(mask & 2)) draw(3, kDirNorthEast);
    }
    if (mask & 4) {
        draw(9, kDirSouthEast);
        if (!(mask & 2)) draw(5, kDirSouthEast);
    }
}

void TMapDialog::DrawCountryBorders(int32_t mask, int32_t x, int32_t y, int32_t tile)
{
    const TileRec* t = TileAt(tile);
    if (!t) return;
    const int32_t own = t->fOwner;
    // The tile's own country takes the first colour and the neighbour in the piece's direction the
    // second, so the two lines lie on their owners' sides.
    ChooseBorderPieces(mask, tile, [&](int32_t piece, int32_t direction) {
        DrawBorderPiece(piece, x, y, own, NeighbourCountry(tile, direction));
    });
    // The two cases below are for land tiles whose right-hand neighbour is sea.
    if (t->fTerrain == kSeaTerrain) return;
    const TileRec* ne = TileAt(NeighbourTile(tile, kDirNorthEast));
    // Bit 32 is the north-west edge. When the north-east neighbour is sea and there is no east
    // border, the north-east edge is drawn with the north-west neighbour's owner as the other
    // country, not the sea tile's. It comes after the chosen pieces and so covers them.
    if (ne && ne->fTerrain == kSeaTerrain && (mask & 32) && !(mask & 2)) {
        const int32_t other = NeighbourCountry(tile, kDirNorthWest);
        DrawBorderPiece(0, x, y, own, other);
        DrawBorderPiece(3, x, y, own, other);
    }
    // The same rule mirrored downwards: bit 8 is the south-west edge, and the other country is the
    // south-west neighbour's.
    const TileRec* se = TileAt(NeighbourTile(tile, kDirSouthEast));
    if (se && se->fTerrain == kSeaTerrain && (mask & 8) && !(mask & 2)) {
        const int32_t other = NeighbourCountry(tile, kDirSouthWest);
        DrawBorderPiece(5, x, y, own, other);
        DrawBorderPiece(9, x, y, own, other);
    }
}

void TMapDialog::DrawProvinceBorders(int32_t mask, int32_t x, int32_t y, int32_t tile)
{
    // Only the width is set here; the colour is the caller's to choose. Variant 0 is the middle
    // line, and the direction is not needed because one colour serves both sides.
    fPen.fWidth = 1;
    ChooseBorderPieces(mask, tile, [&](int32_t piece, int32_t) { DrawBorderPieceVariant(piece, x, y, 0); });
}

void TMapDialog::DrawCoastalBorders(int32_t x, int32_t y, int32_t tile)
{
    if (!fTileStrip || !fTileStrip->fImage) return;
    os::Image& image = *fTileStrip->fImage;
    // A sea tile can match several pairs, and each match is drawn. A pair counts only when both
    // neighbours are land and their owners differ.
    for (const CoastalPair& pair : kCoastalPairs) {
        const TileRec* a = TileAt(NeighbourTile(tile, pair.fFirst));
        const TileRec* b = TileAt(NeighbourTile(tile, pair.fSecond));
        if (!a || !b || a->fTerrain == kSeaTerrain || b->fTerrain == kSeaTerrain || a->fOwner == b->fOwner)
            continue;
        DrawPolyline(image, pair.fFirstLine, x, y, 2, PaletteOf(CountryColourCode(a->fOwner)));
        DrawPolyline(image, pair.fSecondLine, x, y, 2, PaletteOf(CountryColourCode(b->fOwner)));
        DrawPolyline(image, pair.fWhiteLine, x, y, 1, kWhiteIndex);
    }
}

void TMapDialog::DrawCoastBorderTicks(int32_t, int32_t, int32_t, int32_t) {}
void TMapDialog::DrawCoastOutline(int32_t, int32_t, int32_t, int32_t) {}
void TMapDialog::RenderTileNow(int32_t, int32_t, int32_t) {}

// ---- A tile's layers above the terrain ----

void TMapDialog::RenderOverlays(int32_t tile, int32_t x)
{
    // x is the tile's left edge in the strip, and the row is always 0. The layers are painted from
    // the bottom up, each over the ones before, so changing their order changes what hides what.
    const TileRec* found = TileAt(tile);
    if (!found || !fTileStrip || !fTileStrip->fImage) return;
    const TileRec& t = *found;
    os::Image& strip = *fTileStrip->fImage;
    const bool sea = t.fTerrain == kSeaTerrain;
    const int32_t y = 0;
    TMacViewMgr* art = gMacViewMgr;
    const bool startSite = FrameMode() == kMapModeStartSite;
    const bool offMap = IsOffMapTile(tile);

    if (!offMap) {
        // Rivers; they and the rails are compiled pictures drawn into the tile strip's world.
        if (!sea && t.fPiece != 0 && art) {
            // Pieces above 26 are moved down by 16 and the drawers start at piece 11, so piece 51
            // becomes 35 and asks for drawer 24. The range test below keeps other pieces from
            // indexing outside the array.
            int32_t p = t.fPiece > 26 ? t.fPiece - 16 : t.fPiece;
            if (p >= 11 && p < 11 + kSpriteDrawerCount) art->fSpriteDrawers[size_t(p - 11)].Draw(fTileStrip, x, 0);
        }
        // Country and province borders.
        if (t.fCountryEdges != 0) {
            if (!sea) {
                DrawCountryBorders(t.fCountryEdges, x, y, tile);
            } else if (t.fReliefMask != 0) {
                DrawCoastalBorders(x, y, tile);
            }
        }
        if (!sea && t.fProvinceEdges != 0) {
            // DrawCountryBorders leaves a country's colour in the pen, and DrawProvinceBorders
            // does not set one, so it must be set between the two.
            fPen.fColour = kWhiteIndex;
            DrawProvinceBorders(t.fProvinceEdges, x, y, tile);
        }
        // Rails, built and under construction.
        if (art && (t.fRails | t.fRailsBuilding) != 0)
            for (int32_t d = 0; d < kNumDirections; ++d) {
                // A direction with a finished rail shows that, even if its bit is also set among
                // those being built.
                if (t.fRails & DirectionBit(d))
                    art->fRailDrawers[size_t(d)].Draw(fTileStrip, x, 0);
                else if (t.fRailsBuilding & DirectionBit(d))
                    art->fRailWorkDrawers[size_t(d)].Draw(fTileStrip, x, 0);
            }
        const bool capital = IsCapitalTile(t);
        if (art && capital && !startSite) {
            // The picture is a pixel column in the overlay strip; zero or less means that there is
            // nothing to draw. The same holds for the port or depot below.
            const int32_t picture = gMapMgr->GetCityPicture(tile, t.fFirstOwner);
            if (picture > 0) Blit(art->fOverlayStrip, picture, 0, 64, 64, strip, x, y, true);
        }
        if (art && (t.fFlags & (kTilePort | kTileDepot)) && !(t.fFlags & kTileNationalCapital) &&
            !startSite) {
            const int32_t picture = gMapMgr->GetTransportPicture(tile, 0);
            if (picture > 0) Blit(art->fOverlayStrip, picture, 0, 64, 64, strip, x, y, true);
        }
        if (capital) {
            // Passing false draws into the strip and not on the screen. The fort comes after the
            // army, so its opaque pixels cover the army's marker.
            DrawArmySelection(tile, Rect{x, y, x + 64, y + 64}, false);
            const ProvinceRec* province = gMapMgr->GetProvince(t.fProvince);
            if (art && province && province->fFortLevel != 0) {
                // Levels above 3 reuse the third picture; level 5 is drawn as block 2, counted
                // from 0.
                const int32_t level = std::min<int32_t>(province->fFortLevel, 3);
                Blit(art->fOverlayStrip, TMapMgr::GetPictureBlock(level - 1), 0, 64, 64, strip, x, y, true);
            }
        } else if (art) {
            RenderResources(tile, t, x, y);
        }
        // Land a great power bought from a minor nation.
        const bool greatPowerLand =
            gDiplomacyMgr ? gDiplomacyMgr->IsGreatPower(t.fOwner) : IsGreatPowerId(t.fOwner);
        if (art && !greatPowerLand && t.fLandBuyer != -1)
            Blit(art->fWorldBar, TMapMgr::GetFlagColumn(t.fLandBuyer), 0, kFlagWidth, kFlagHeight, strip,
                 x + 30, y + 20, false);
    }
    // The tile's marker (the armies' move arrows): its special picture; else the special sea tile's dot.
    if (t.fMoveArrow != 0) {
        // Arrow values count from 1, so value 3 takes the cell at column 128. A tile with an arrow
        // does not get the special sea dot.
        if (art) Blit(art->fDetailWorlds[1], 64 * (t.fMoveArrow - 1), 0, 64, 64, strip, x, y, true);
    } else if (sea && gMapMgr->fSpecialSeaTile == tile) {
        strip.SetPixel(x + 32, y + 32, PaletteOf(kSpecialDotCode));
    }
    if (sea && art && t.fZoneMarker >= 0 && t.fZoneMarker <= 17)
        Blit(art->fCountryPictureB, 64 * t.fZoneMarker, 0, 64, 64, strip, x, y, true);
    // Choosing the capital's site, or a civilian's work: every tile the mask refuses is shaded, so the places
    // that can hold the capital, or the civilian's job, stand out. The land is shaded, not the names over it
    // nor the civilians on it, which stay as legible as on the land around.
    const bool civilianRange = FrameMode() == kMapModeCivilians && CivilianRange() != 0;
    if ((startSite || civilianRange) && t.fHighlight != 0) ShadeSquare(strip, x, y);
    if (!sea)
        if (TCivUnit* unit = ShownCivilian(tile, t)) DrawCivilianSelection(unit, x, y, false, tile);
    // The names last: a civilian standing below a capital would cover the first letters of its name.
    if (!startSite) RenderLabels(tile, x, y);
}

// Places up to two resources. The level read with true serves the mineral kinds and a first
// resource of kind 6, the level read with false the others. fTileStrip and its image are used
// unchecked, so the caller must have tested them.
void TMapDialog::RenderResources(int32_t tile, const TileRec& t, int32_t x, int32_t y)
{
    TMacViewMgr* art = gMacViewMgr;
    os::Image& strip = *fTileStrip->fImage;
    const int32_t level0 = gMapMgr->GetResourceLevel(tile, false);
    const int32_t level1 = gMapMgr->GetResourceLevel(tile, true);
    const int32_t k1 = t.fResource[0];
    const int32_t k2 = t.fResource[1];
    const int32_t local = LocalPower();
    // Each power has one bit: power 3 tests the value 8. The range test also keeps a missing local
    // power, -1, out of the shift.
    const bool prospected = local >= 0 && local < 8 && ((t.fProspected >> local) & 1);
    // The surface resources of open terrain show to everybody where the map shows surface resources.
    const bool surface =
        sShowSurfaceResources && (t.fTerrain == 2 || t.fTerrain == 3 || t.fTerrain == 4 || t.fTerrain == 6);
    const bool known = prospected || surface;
    auto mineral = [](int32_t k) { return k == 3 || k == 4 || k == 21 || k == 22; };
    if (mineral(k1) || k1 == 6) {
        // A developed deposit shows its icon with the level to everybody. An undeveloped one shows
        // the special icon only where it is known, and otherwise the tile gives no hint of it.
        if (level1 > 0)
            art->DrawResourceIcon(strip, k1, level1, x + 2, y + 2);
        else if (known)
            art->DrawSpecialResourceIcon(strip, k1, x, y);
    } else {
        if (level0 > 0) art->DrawResourceIcon(strip, k1, level0, x + 27, y + 2);
        // The extra mark depends on the civilian now selected, so the same tile can look different
        // after the selection moves to a unit of another kind.
        TCivUnit* current = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
        const int32_t kind = current ? current->fKind : -1;
        if (known && (kind == 0 || kind == 1 || kind == 7))
            Blit(art->fDetailWorlds[6], 400, 0, 20, 20, strip, x + 5, y + 12, true);
    }
    if (mineral(k2)) {
        if (level1 > 0)
            art->DrawResourceIcon(strip, k2, level1, x + 2, y + 28);
        else if (known)
            art->DrawSpecialResourceIcon(strip, k2, x, y + 28);
    } else if (k2 == 20 && (k1 == 3 || k1 == 4) && level0 > 0) {
        // Kind 20 as the second resource is drawn only beside a first resource of kind 3 or 4, and
        // it goes by the other level than those two do.
        art->DrawResourceIcon(strip, 20, level0, x + 27, y + 28);
    }
}

void TMapDialog::RenderLabels(int32_t tile, int32_t x, int32_t y, bool onScreen)
{
    if (!fTileStrip || !fTileStrip->fImage) return;
    // A capital's name is written on the row of tiles below it and straddles two of them. Each
    // tile therefore looks up to its north-west and north-east for a capital and draws its own
    // part of the name.
    for (const int32_t direction : {kDirNorthWest, kDirNorthEast}) {
        const int32_t capitalTile = NeighbourTile(tile, direction);
        const TileRec* c = TileAt(capitalTile);
        if (!c || !IsCapitalTile(*c)) continue;
        std::string name;
        gMapMgr->GetProvinceName(c->fProvince, name);
        if (name.empty()) continue;
        GWorldPtr words = LabelWorld();
        if (!words || !words->fImage) return;
        GWorldPtr keptWorld = nullptr;
        GDHandle keptDevice = nullptr;
        // Text goes to the current port, so the port is kept here and put back after the last
        // string. Nothing between the two may return early, or later drawing would land in the
        // label world.
        GetGWorld(&keptWorld, &keptDevice);
        SetGWorld(words, nullptr);
        words->fImage->Fill(kTransparent);
        // The name in the bold sans at 11 points, so that a town's name reads at a glance (in the small book
        // face at 9 points its letters were some 7 pixels high and ran together); its shadow a pixel down and
        // right.
        TextFont(kLabelFont);
        TextSize(kLabelSize);
        TextFace(0);
        const int32_t width = StringWidth(name);
        // Puts the middle of the name at column 96 of the scratch world: a name 60 pixels wide
        // starts at 66.
        const int32_t left = kLabelWorldWidth / 2 - width / 2;
        SetForeColor(kBlack);
        MoveTo(int16_t(left + 1), kLabelBaseline + 1);
        DrawString(name);
        ForeColorIndex(kLabelColour);
        MoveTo(int16_t(left), kLabelBaseline);
        DrawString(name);
        SetForeColor(kBlack);
        SetGWorld(keptWorld, keptDevice);
        // Centred on this tile's left edge (north-west capital) or right edge (north-east capital), 10 pixels
        // further left under a province capital; each tile draws the part over its own square.
        int32_t centre = direction == kDirNorthWest ? 0 : 64;
        if (!(c->fFlags & kTileNationalCapital)) centre -= 10;
        // The column of the scratch world that falls on the tile's left edge. For a national
        // capital the tile to its lower left copies columns 32 to 95 and the one to its lower
        // right 96 to 159, so the halves meet without a gap. A province capital's start at 42 and
        // 106. Together they show 128 columns, and a wider name loses its ends.
        const int32_t sourceLeft = kLabelWorldWidth / 2 - centre;
        if (onScreen)
            CopyWorldToPort(words, Rect{sourceLeft, 1, sourceLeft + 64, kLabelWorldHeight},
                            Rect{x, y, x + 64, y + kLabelWorldHeight - 1}, true);
        else
            Blit(words, sourceLeft, 1, 64, kLabelWorldHeight - 1, *fTileStrip->fImage, x, y, true);
    }
}

bool TMapDialog::IsOffMapTile(int32_t tile)
{
    // Only a flat map has tiles off its edge. The first column is hidden when the view's centre is
    // far to the right and the last when it is to the left: centre column 60 hides column 0, 10
    // hides the last one, and 54 hides neither.
    if (!gMapMgr || !gMapMgr->fFlat) return false;
    const int32_t column = tile % kMapColumns;
    const int32_t centre = GetCenterTile() % kMapColumns;
    return (column == 0 && centre >= 55) || (column == kMapColumns - 1 && centre < 54);
}

// ---- The selection on the screen and in the tile ----

void TMapDialog::DrawCivilianSelection(void* unitPointer, int32_t x, int32_t y, bool drawNow, int32_t tile)
{
    auto* unit = static_cast<TCivUnit*>(unitPointer);
    if (!unit || !gMacViewMgr) return;
    TMacViewMgr* art = gMacViewMgr;
    const int32_t local = LocalPower();
    // The local power's civilian at work is shown by an animation and gets no still picture,
    // neither in the strip nor on the screen.
    if (unit->fOrder > kWorkingOrder && unit->fOwner == local) {
        StartWorkAnimation(unit, tile);
        return;
    }
    const int32_t sprite = TMapMgr::GetUnitPictureOf(*unit);
    // Into the strip goes the plain picture, which becomes part of the cached tile. The drawing on
    // the screen further down makes the blink by switching between that cached tile and the lit
    // picture.
    if (!drawNow) {
        Blit(art->fOverlayStrip, sprite, 0, 64, 64, *fTileStrip->fImage, x, y, true);
        if (unit->fOwner != local) {
            // The frame is 11 by 8 pixels and starts one pixel up and left of the 9 by 6 flag,
            // which leaves a border of one pixel round it.
            os::FrameRect(*fTileStrip->fImage, {x + 27, y + 55, x + 38, y + 63}, kLabelColour);
            Blit(art->fWorldBar, TMapMgr::GetFlagColumn(unit->fOwner), 0, kFlagWidth, kFlagHeight,
                 *fTileStrip->fImage, x + 28, y + 56, false);
        }
        return;
    }
    const int32_t slot = TileCacheSlot(tile);
    // In the unlit phase the cached tile is copied back over the lit picture. A tile without a
    // valid cache slot is left as it is.
    if (!fSelectionShown) {
        if (slot >= 0 && slot < kTileCacheSlots)
            CopyWorldToPort(fTileStrip, Rect{64 * slot, 0, 64 * slot + 64, 64}, Rect{x, y, x + 64, y + 64},
                            false);
        // The copy has just wiped the frame round the tile under the pointer, so it is drawn
        // again; without this it would vanish with the blink.
        if (fCursorId != -1 && fCursorId != kCursorNoFrame && fHoverTile == tile) {
            if (gViewMgr) gViewMgr->SetForeColorCode(63);
            FrameRect(Rect{x, y, x + 64, y + 64});
            SetForeColor(kBlack);
        }
    } else {
        // The lit pictures lie 576 pixels, nine cells, to the right of the plain ones in the same
        // strip.
        CopyWorldToPort(art->fOverlayStrip,
                        Rect{sprite + kHighlightedSprite, 0, sprite + kHighlightedSprite + 64, 64},
                        Rect{x, y, x + 64, y + 64}, true);
        // A capital's name over the tile stays over the lit civilian, as over the civilian in the strip.
        if (FrameMode() != kMapModeStartSite) RenderLabels(tile, x, y, true);
    }
}

void TMapDialog::DrawArmySelection(int32_t tile, const Rect& rect, bool drawNow)
{
    const TileRec* t = TileAt(tile);
    // The province number comes from the tile and is checked against the constant and then the
    // list's real size before it is used as an index.
    if (!t || t->fProvince < 0 || t->fProvince >= kNumProvinces || !gMacViewMgr) return;
    if (size_t(t->fProvince) >= gMapMgr->fProvinceUnits.size()) return;
    // The flag is that of the first unit in the province's list; a province without units gets no
    // marker.
    const TUnit* first = gMapMgr->fProvinceUnits[size_t(t->fProvince)];
    if (!first) return;
    TMacViewMgr* art = gMacViewMgr;
    const int32_t owner = first->fOwner;
    if (!drawNow) {
        Blit(art->fMarkerStrip, 0, 0, kArmyWidth, kArmyHeight, *fTileStrip->fImage, rect.left, rect.top,
             true);
        Blit(art->fWorldBar, TMapMgr::GetFlagColumn(owner), 0, kFlagWidth, kFlagHeight, *fTileStrip->fImage,
             rect.left + 7, rect.top + 2, false);
        return;
    }
    const int32_t slot = TileCacheSlot(tile);
    // The plain marker is already in the cached tile, so copying the tile back is enough to put
    // out the lit one.
    if (!fSelectionShown) {
        if (slot >= 0 && slot < kTileCacheSlots)
            CopyWorldToPort(fTileStrip, Rect{64 * slot, 0, 64 * slot + 64, 64},
                            Rect{rect.left, rect.top, rect.left + 64, rect.top + 64}, false);
        return;
    }
    // The marker strip holds the plain marker in columns 0 to 17 and the lit one in 18 to 35. The
    // flag must be drawn after it, since the marker lies underneath.
    CopyWorldToPort(art->fMarkerStrip, Rect{kArmyWidth, 0, 2 * kArmyWidth, kArmyHeight},
                    Rect{rect.left, rect.top, rect.left + kArmyWidth, rect.top + kArmyHeight}, true);
    const int32_t flag = TMapMgr::GetFlagColumn(owner);
    CopyWorldToPort(art->fWorldBar, Rect{flag, 0, flag + kFlagWidth, kFlagHeight},
                    Rect{rect.left + 7, rect.top + 2, rect.left + 7 + kFlagWidth, rect.top + 2 + kFlagHeight},
                    false);
}

void TMapDialog::DrawFleetSelection(int32_t tile, const Rect& rect, bool drawNow)
{
    const TileRec* t = TileAt(tile);
    if (!t || !gMacViewMgr) return;
    const int32_t f = t->fZoneMarker;
    // The marker number picks the cell, so a number outside the range means that no fleet is
    // drawn.
    if (f < 0 || f > 18) return;
    GWorldPtr fleets = gMacViewMgr->fCountryPictureB;
    if (!drawNow) {
        Blit(fleets, 64 * f, 0, 64, 64, *fTileStrip->fImage, rect.left, rect.top, true);
        return;
    }
    const Rect square{rect.left, rect.top, rect.left + 64, rect.top + 64};
    const int32_t slot = TileCacheSlot(tile);
    if (!fSelectionShown) {
        if (slot >= 0 && slot < kTileCacheSlots)
            CopyWorldToPort(fTileStrip, Rect{64 * slot, 0, 64 * slot + 64, 64}, square, false);
        return;
    }
    // The lit picture is the cell after the plain one: marker 4 is plain at column 256 and lit at
    // 320.
    CopyWorldToPort(fleets, Rect{64 * (f + 1), 0, 64 * (f + 2), 64}, square, true);
}

void TMapDialog::StartWorkAnimation(TCivUnit* unit, int32_t tile)
{
    if (!gAnimator || !unit) return;
    // The unit's address is the key. Drawing the tile again asks for the animation again, and the
    // search by key keeps a second one from being started for the same unit.
    const AnimationKey key = AnimationKey(reinterpret_cast<intptr_t>(unit));
    if (gAnimator->FindAnimationFor(key)) return;
    // The call below fills y before x, so the two must not be swapped there.
    int32_t x = 0;
    int32_t y = 0;
    ::TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, 1);
    // The animation is set up before it is handed to the animator, and nothing here keeps or
    // deletes it afterwards.
    auto* animation = new TCivAnimation2();
    animation->Init(this, Rect{x, y, x + 64, y + 64}, unit->fKind, key);
    gAnimator->AddAnimation(animation);
}

// ---- Sea-zone boundaries over the composed map ----

void TMapDialog::DrawZoneBoundaries()
{
    if (!gOcean || !gScreenWorld || !gScreenWorld->fImage) return;
    // Segments are measured in half columns of 32 pixels and rows of 64, so the view's origin is
    // brought to the same units: an origin of 640 is half column 20.
    const int32_t halfColumn = fOriginX / 32;
    const int32_t topRow = fOriginY / 64;
    for (const ZoneSegment& s : gOcean->fSegments) {
        // The map is 216 half columns round. The remainder is taken twice because % keeps the sign
        // in C++: a left end at 5 seen from 20 gives -15 and then 201.
        int32_t x1 = ((s.fLeft - halfColumn) % 216 + 216) % 216;
        int32_t x2 = ((s.fRight - halfColumn) % 216 + 216) % 216;
        // Ends more than half the map apart lie on either side of the seam. The larger is moved
        // back one turn, so 215 and 1 become -1 and 1 and the line does not cross the whole
        // screen.
        if (std::abs(x1 - x2) > 108) (x1 > 108 ? x1 : x2) -= 216;
        DrawZoneBoundaryLine(x1, s.fTop - topRow, x2, s.fBottom - topRow);
    }
}

void TMapDialog::DrawZoneBoundaryLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // One end within the columns and one within the rows are enough, and they need not be the same
    // end. A line that reaches into the view from outside is thus still drawn, while one with both
    // ends beyond the columns or both beyond the rows is dropped.
    const bool columnIn = (x1 >= 0 && x1 < 19) || (x2 >= 0 && x2 < 19);
    const bool rowIn = (y1 >= 0 && y1 < 9) || (y2 >= 0 && y2 < 9);
    if (!columnIn || !rowIn || !gScreenWorld || !gScreenWorld->fImage) return;
    os::DrawLine(*gScreenWorld->fImage, {32 * x1 + kDrawingWorldOffset, 64 * y1 + kDrawingWorldOffset},
                 {32 * x2 + kDrawingWorldOffset, 64 * y2 + kDrawingWorldOffset}, 1,
                 PaletteOf(kZoneBoundaryCode));
}
