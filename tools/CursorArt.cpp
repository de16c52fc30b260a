// The program's cursors "~C1000" to "~C1053": an arrow whose point is the hot spot (0, 0), and beside it the
// sign of what a click does. The screens name a cursor by an id counted from 995 (picture = id + 5); the
// table below is by picture. Drawn in full colour, then set in the palette's nearest entries with the
// transparent entry as background (the cursor loader takes the top-left pixel's entry as transparent).
#include <cmath>
#include <numbers>

#include "tools/ArtDraw.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace tools {

using namespace draw;

namespace {

// The shapes a cursor can carry. SignOf picks one from the picture number, DrawSign draws it over
// the arrow, and DrawCursor joins the two. Pictures may share a shape, as 1005 and 1014 do, so
// this list is shorter than the list of cursors. A new value needs a case in both functions.
enum class Sign {
    kNone,
    kSelect,      // choose a province or a sea zone
    kLook,        // the units concerned: a move arrow's (to cancel), one's own garrison, a busy unit
    kReport,      // intelligence: a foreign capital, a foreign fleet
    kConstruct,   // build, develop, choose the start site
    kProspect,    // prospect for minerals
    kRail,        // lay a railway, in one of three directions
    kRailUp,
    kRailDown,
    kMoveAll,     // move a civilian, deploy a unit
    kMarch,       // march into a neighbouring province, move a unit on the field
    kMarchFar,    // move to a distant province by transport
    kAttack,      // attack, declare war
    kNotPossible, // nothing can be done here
    kBlockade,
    kSail,
    kPatrol,
    kInvade,
    kPort,        // sail into a port
    kFree,        // a unit free to act
    kFire,
    kFireNear,
    kBlast,       // blow up a wall
    kDig,
    kOutOfRange,
    kBuyLand,
    kWait,
    kPeace,
    kNonAggression,
    kAlliance,
    kEmpire,
    kTradePolicy, // with the policy's step
    kEmpireEmbargo,
    kGrant,       // with the amount's step
    kRecurringGrant,
};

// What SignOf hands to DrawSign. The step counts from 0 and is read for kTradePolicy, kGrant and
// kRecurringGrant; the other signs carry 0 and ignore it.
struct CursorSign {
    Sign fSign;
    int fStep; // the tool's step for the policy and grant cursors
};

// Single pictures are looked up in the switch; the runs that differ only by a step follow it as
// ranges. Picture 1041 falls in the first range and gives kTradePolicy with step 3, 1048 gives
// kGrant with step 2. A number in neither, such as 1000, gives kNone and so a bare arrow.
CursorSign SignOf(int32_t picture)
{
    switch (picture) {
    case 1005: case 1014: return {Sign::kSelect, 0};
    case 1006: return {Sign::kProspect, 0};
    case 1007: return {Sign::kRail, 0};
    case 1008: return {Sign::kConstruct, 0};
    case 1009: return {Sign::kMoveAll, 0};
    case 1010: return {Sign::kMarch, 0};
    case 1011: return {Sign::kMarchFar, 0};
    case 1012: case 1034: return {Sign::kAttack, 0};
    case 1013: return {Sign::kNotPossible, 0};
    case 1015: return {Sign::kReport, 0};
    case 1016: return {Sign::kLook, 0};
    case 1017: return {Sign::kBlockade, 0};
    case 1018: return {Sign::kSail, 0};
    case 1019: return {Sign::kPatrol, 0};
    case 1020: return {Sign::kInvade, 0};
    case 1021: return {Sign::kPort, 0};
    case 1022: return {Sign::kFree, 0};
    case 1023: return {Sign::kRailUp, 0};
    case 1024: return {Sign::kRailDown, 0};
    case 1025: return {Sign::kFire, 0};
    case 1026: return {Sign::kFireNear, 0};
    case 1027: return {Sign::kBlast, 0};
    case 1028: return {Sign::kDig, 0};
    case 1029: return {Sign::kOutOfRange, 0};
    case 1032: return {Sign::kFire, 0}; // the battle's target
    case 1030: return {Sign::kBuyLand, 0};
    case 1031: return {Sign::kWait, 0};
    case 1033: return {Sign::kPeace, 0};
    case 1035: return {Sign::kNonAggression, 0};
    case 1036: return {Sign::kAlliance, 0};
    case 1037: return {Sign::kEmpire, 0};
    case 1045: return {Sign::kEmpireEmbargo, 0};
    default: break;
    }
    // The step is the distance from the first picture of the run, so the runs must stay
    // contiguous. Picture 1045 lies between two of them and is answered by the switch above.
    if (picture >= 1038 && picture <= 1044) return {Sign::kTradePolicy, picture - 1038};
    if (picture >= 1046 && picture <= 1049) return {Sign::kGrant, picture - 1046};
    if (picture >= 1050 && picture <= 1053) return {Sign::kRecurringGrant, picture - 1050};
    return {Sign::kNone, 0};
}

// These are the colours aimed at. DrawCursor replaces each pixel by the nearest palette entry, so
// two close shades may end up the same on the screen.
constexpr Rgba kBrown{110, 70, 34, 255};
constexpr Rgba kSteel{170, 174, 184, 255};
constexpr Rgba kRed{196, 30, 30, 255};
constexpr Rgba kGreen{40, 140, 50, 255};
constexpr Rgba kBlue{40, 80, 170, 255};
constexpr Rgba kWhite{250, 248, 240, 255};
constexpr Rgba kBlackInk{0, 0, 0, 255};

// The point (x, y) is the middle of the head's base, not its tip: the tip lies size further along
// the direction and the base corners 0.8 * size to either side. The march arrow's head at (26, 23)
// with size 5 has its tip at (31, 23) and its corners at (26, 27) and (26, 19). The direction may
// have any length, since it is normalised here, but must not be (0, 0), which would divide by
// zero.
void Arrowhead(RgbaImage& img, double x, double y, double dx, double dy, double size, Rgba colour)
{
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    FillPolygon(img,
                {{x + ux * size, y + uy * size},
                 {x - uy * size * 0.8, y + ux * size * 0.8},
                 {x + uy * size * 0.8, y - ux * size * 0.8}},
                colour);
}

// The centre lies on the shank, with the ring above it and the arms reaching 6 to each side below.
// Callers that add a second shape rely on this: the invasion sign shifts the anchor 3 to the left,
// the blockade sign strikes it through.
void Anchor(RgbaImage& img, double cx, double cy, Rgba colour)
{
    StrokeLine(img, cx, cy - 6, cx, cy + 6, 2, colour);
    StrokeLine(img, cx - 4, cy - 3, cx + 4, cy - 3, 1.5, colour);
    FillCircle(img, cx, cy - 7, 1.8, colour);
    StrokeLine(img, cx - 6, cy + 2, cx - 3, cy + 6, 1.5, colour);
    StrokeLine(img, cx - 3, cy + 6, cx + 3, cy + 6, 1.5, colour);
    StrokeLine(img, cx + 3, cy + 6, cx + 6, cy + 2, 1.5, colour);
}

void Sabres(RgbaImage& img, double cx, double cy, Rgba blade)
{
    // The factor s mirrors one sabre into the other. Each is finished, hilt included, before the
    // next begins, so the second lies wholly over the first. The black stroke of width 3 goes
    // under the blade of 1.5 and leaves a rim of 0.75 on each side.
    for (double s : {-1.0, 1.0}) {
        StrokeLine(img, cx - s * 6, cy + 6, cx + s * 6, cy - 6, 3, kBlackInk);
        StrokeLine(img, cx - s * 6, cy + 6, cx + s * 6, cy - 6, 1.5, blade);
        StrokeLine(img, cx - s * 7.5, cy + 3, cx - s * 3, cy + 7.5, 1.5, kBrown);
    }
}

// The pile grows upwards by 3 a coin, and each new coin covers the upper part of the one below,
// leaving its lower rim in sight. Four coins at cy = 23 have their centres at y = 28, 25, 22 and
// 19. A count of 0 draws nothing.
void Coins(RgbaImage& img, double cx, double cy, int count)
{
    for (int i = 0; i < count; ++i) {
        const double y = cy + 5 - i * 3;
        FillCircle(img, cx, y, 5.5, kBlackInk);
        FillCircle(img, cx, y, 4.5, kGold);
    }
}

// The ring is made of filled discs laid over one another, so the largest must come first: black to
// r + 1, the colour to r, then white to r - 1.6, which leaves a coloured band 1.6 wide. The radius
// must therefore be more than 1.6. The hairs come last and stand out 2 beyond the band.
void Crosshair(RgbaImage& img, double cx, double cy, double r, Rgba colour)
{
    FillCircle(img, cx, cy, r + 1, kBlackInk);
    FillCircle(img, cx, cy, r, colour);
    FillCircle(img, cx, cy, r - 1.6, kWhite);
    StrokeLine(img, cx - r - 2, cy, cx + r + 2, cy, 1.2, kBlackInk);
    StrokeLine(img, cx, cy - r - 2, cx, cy + r + 2, 1.2, kBlackInk);
}

// The sign in the cursor's lower right, centred at (cx, cy) = (23, 23), on a small parchment plate where
// a sign would be hard to see on the map.
void DrawSign(RgbaImage& img, CursorSign sign)
{
    // The signs are built from offsets to this point. An offset of 8 to the right or downwards
    // reaches 31, the last column or row of the 32-pixel picture, so there is little room to
    // enlarge or move a sign.
    const double cx = 23, cy = 23;
    switch (sign.fSign) {
    case Sign::kNone: return;
    case Sign::kSelect:
        // A standard in the corners of a selection frame: take this army (or fleet) in hand.
        for (const auto& [width, colour] : {std::pair{3.2, kBlackInk}, std::pair{1.6, kHighlight}})
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0}) {
                    // The outermost loop draws the whole frame in black and then again, thinner,
                    // in the highlight colour, so no black stroke lands on a coloured one. sx and
                    // sy choose the corner: for (-1, -1) the two strokes start at (15, 15) and run
                    // to (19, 15) and (15, 19).
                    StrokeLine(img, cx + sx * 8, cy + sy * 8, cx + sx * 4, cy + sy * 8, width, colour);
                    StrokeLine(img, cx + sx * 8, cy + sy * 8, cx + sx * 8, cy + sy * 4, width, colour);
                }
        StrokeLine(img, cx - 3, cy - 5, cx - 3, cy + 6, 1.5, kBrown);
        // The black pennant is slightly larger than the red one drawn over it, which gives the red
        // an outline.
        FillPolygon(img, {{cx - 2.5, cy - 5.5}, {cx + 5, cy - 3}, {cx - 2.5, cy - 0.5}}, kBlackInk);
        FillPolygon(img, {{cx - 2, cy - 4.5}, {cx + 3.5, cy - 3}, {cx - 2, cy - 1.5}}, kRed);
        return;
    case Sign::kLook:
        // The list of the units concerned, looked at: a garrison, the units under an arrow, a busy unit.
        FillRectangle(img, int(cx - 8), int(cy - 8), int(cx + 3), int(cy + 6), kBlackInk);
        FillRectangle(img, int(cx - 7), int(cy - 7), int(cx + 2), int(cy + 5), kParchment);
        // Four lines of writing at y = 18.5, 21.5, 24.5 and 27.5. The lens is drawn after them and
        // hides the ends of the lower ones.
        for (int k = 0; k < 4; ++k) StrokeLine(img, cx - 5.5, cy - 4.5 + 3 * k, cx + 0.5, cy - 4.5 + 3 * k, 1, kBlackInk);
        FillCircle(img, cx + 2, cy + 2, 4.8, kBlackInk);
        FillCircle(img, cx + 2, cy + 2, 3.4, {200, 220, 236, 255});
        StrokeLine(img, cx + 5, cy + 5, cx + 8.5, cy + 8.5, 3, kBrown);
        return;
    case Sign::kReport:
        // A spyglass: what our scouts and captains see of a foreign army or fleet.
        StrokeLine(img, cx - 8, cy + 6, cx + 6, cy - 5, 6.5, kBlackInk);
        StrokeLine(img, cx - 8, cy + 6, cx - 1, cy + 0.5, 3.5, kBrown);
        StrokeLine(img, cx - 1, cy + 0.5, cx + 6, cy - 5, 5, kGold);
        // The dark band at the joint comes after both tubes, as it has to lie over the place where
        // they meet.
        StrokeLine(img, cx - 1, cy + 0.5, cx - 2, cy + 1.3, 5, kBlackInk);
        FillCircle(img, cx + 7, cy - 6, 3.2, kBlackInk);
        FillCircle(img, cx + 7, cy - 6, 2.2, {200, 220, 236, 255});
        return;
    case Sign::kConstruct:
        StrokeLine(img, cx - 6, cy + 7, cx + 2, cy - 1, 2.5, kBrown);
        // The head follows the handle so that it covers the handle's upper end.
        StrokeLine(img, cx - 1, cy - 6, cx + 6, cy + 1, 5, kBlackInk);
        StrokeLine(img, cx - 1, cy - 6, cx + 6, cy + 1, 3, kSteel);
        return;
    case Sign::kProspect:
        StrokeLine(img, cx - 6, cy + 7, cx + 3, cy - 2, 2.5, kBrown);
        // The head is longer and thinner than the one of kConstruct, and this difference is what
        // tells the two tools apart at so small a size.
        StrokeLine(img, cx - 3, cy - 7, cx + 7, cy + 3, 3.5, kBlackInk);
        StrokeLine(img, cx - 3, cy - 7, cx + 7, cy + 3, 2, kSteel);
        return;
    case Sign::kRail:
    case Sign::kRailUp:
    case Sign::kRailDown: {
        // The slope of the track to the right. The picture's y grows downwards, so the negative
        // value climbs and the positive one falls.
        const double dy = sign.fSign == Sign::kRail ? 0 : sign.fSign == Sign::kRailUp ? -0.7 : 0.7;
        // (ux, uy) is the unit vector along the track and (px, py) the one across it, so one set
        // of strokes serves all three directions. For kRailUp the length is about 1.22, which
        // gives (0.82, -0.57) along and (0.57, 0.82) across.
        const double len = std::hypot(1.0, dy), ux = 1 / len, uy = dy / len, px = -uy, py = ux;
        // Five sleepers at -6, -3, 0, 3 and 6 along the track, each reaching 4 to either side.
        for (int k = -6; k <= 6; k += 3)
            StrokeLine(img, cx + k * ux - 4 * px, cy + k * uy - 4 * py, cx + k * ux + 4 * px, cy + k * uy + 4 * py, 1.5,
                       kBrown);
        // The rails are laid after the sleepers so that they run over them unbroken, 5 apart and
        // 16 long.
        for (double side : {-2.5, 2.5})
            StrokeLine(img, cx - 8 * ux + side * px, cy - 8 * uy + side * py, cx + 8 * ux + side * px,
                       cy + 8 * uy + side * py, 1.2, kBlackInk);
        return;
    }
    case Sign::kMoveAll:
        StrokeLine(img, cx - 6, cy, cx + 6, cy, 1.5, kBlackInk);
        StrokeLine(img, cx, cy - 6, cx, cy + 6, 1.5, kBlackInk);
        // Each shaft runs 1 past the base of its head, so no gap can open between the two.
        Arrowhead(img, cx + 5, cy, 1, 0, 3.5, kBlackInk);
        Arrowhead(img, cx - 5, cy, -1, 0, 3.5, kBlackInk);
        Arrowhead(img, cx, cy + 5, 0, 1, 3.5, kBlackInk);
        Arrowhead(img, cx, cy - 5, 0, -1, 3.5, kBlackInk);
        return;
    case Sign::kMarch:
        StrokeLine(img, cx - 7, cy, cx + 3, cy, 3.5, kBlackInk);
        StrokeLine(img, cx - 7, cy, cx + 3, cy, 1.8, kHighlight);
        Arrowhead(img, cx + 3, cy, 1, 0, 5, kBlackInk);
        return;
    case Sign::kMarchFar:
        // By transport: a railway wagon under the march's arrow.
        StrokeLine(img, cx - 7, cy - 5, cx + 3, cy - 5, 3, kBlackInk);
        StrokeLine(img, cx - 7, cy - 5, cx + 3, cy - 5, 1.4, kHighlight);
        Arrowhead(img, cx + 3, cy - 5, 1, 0, 4, kBlackInk);
        FillRectangle(img, int(cx - 8), int(cy - 1), int(cx + 8), int(cy + 6), kBlackInk);
        FillRectangle(img, int(cx - 7), int(cy), int(cx + 7), int(cy + 5), {150, 60, 40, 255});
        for (double x : {cx - 4, cx + 4}) {
            FillCircle(img, x, cy + 7, 2.4, kBlackInk);
            FillCircle(img, x, cy + 7, 1.2, kSteel);
        }
        StrokeLine(img, cx - 9, cy + 9.5, cx + 9, cy + 9.5, 1, kBlackInk);
        return;
    case Sign::kAttack: Sabres(img, cx, cy, kSteel); return;
    case Sign::kInvade:
        Anchor(img, cx - 3, cy, kBlue);
        StrokeLine(img, cx + 1, cy + 7, cx + 8, cy - 7, 3, kBlackInk);
        StrokeLine(img, cx + 1, cy + 7, cx + 8, cy - 7, 1.5, kSteel);
        return;
    case Sign::kNotPossible:
        // Discs of radius 8, 7 and 5 leave a black rim of 1 and a red ring of 2 around a white
        // field; the bar has to come after the white.
        FillCircle(img, cx, cy, 8, kBlackInk);
        FillCircle(img, cx, cy, 7, kRed);
        FillCircle(img, cx, cy, 5, kWhite);
        StrokeLine(img, cx - 5, cy + 5, cx + 5, cy - 5, 2.5, kRed);
        return;
    case Sign::kBlockade:
        Anchor(img, cx, cy, kBlue);
        StrokeLine(img, cx - 8, cy - 8, cx + 8, cy + 8, 2.5, kRed);
        return;
    case Sign::kSail:
        FillPolygon(img, {{cx - 1, cy - 8}, {cx - 1, cy + 3}, {cx - 8, cy + 3}}, kWhite);
        FillPolygon(img, {{cx + 1, cy - 8}, {cx + 1, cy + 3}, {cx + 7, cy + 3}}, kWhite);
        StrokeLine(img, cx, cy - 8, cx, cy + 4, 1.2, kBlackInk);
        FillPolygon(img, {{cx - 8, cy + 5}, {cx + 8, cy + 5}, {cx + 5, cy + 8}, {cx - 5, cy + 8}}, kBrown);
        StrokeLine(img, cx - 8, cy + 3, cx + 7, cy + 3, 1, kBlackInk);
        return;
    case Sign::kPatrol:
        // Twenty chords of 0.28 radians cover 5.6 of the full 6.28, so the circle stays open by
        // about 0.68. With y growing downwards the angle runs clockwise on the screen.
        for (int k = 0; k < 20; ++k) {
            const double a0 = k * 0.28, a1 = (k + 1) * 0.28;
            StrokeLine(img, cx + 6 * std::cos(a0), cy + 6 * std::sin(a0), cx + 6 * std::cos(a1),
                       cy + 6 * std::sin(a1), 2, kBlue);
        }
        // The head sits where the last chord ends. The direction of travel there is about (0.63,
        // 0.78), which (1, 0.9) follows closely enough at this size.
        Arrowhead(img, cx + 6 * std::cos(5.6), cy + 6 * std::sin(5.6), 1, 0.9, 4, kBlue);
        return;
    case Sign::kPort: Anchor(img, cx, cy, kBlue); return;
    case Sign::kFree:
        StrokeLine(img, cx - 7, cy, cx - 2, cy + 6, 3, kGreen);
        StrokeLine(img, cx - 2, cy + 6, cx + 7, cy - 6, 3, kGreen);
        return;
    case Sign::kFire: Crosshair(img, cx, cy, 6, kRed); return;
    case Sign::kFireNear:
        Crosshair(img, cx, cy, 6, kRed);
        // The filled centre is the only difference from kFire, and it has to be drawn over the
        // hairs.
        FillCircle(img, cx, cy, 2.2, kRed);
        return;
    case Sign::kOutOfRange:
        Crosshair(img, cx, cy, 6, {150, 150, 150, 255});
        StrokeLine(img, cx - 7, cy + 7, cx + 7, cy - 7, 2.5, kRed);
        return;
    case Sign::kBlast:
        FillCircle(img, cx - 1, cy + 1, 6, kBlackInk);
        FillCircle(img, cx - 2, cy, 2, {90, 90, 96, 255});
        StrokeLine(img, cx + 3, cy - 4, cx + 6, cy - 7, 1.5, kBrown);
        DrawStar(img, cx + 7, cy - 8, 3, {255, 190, 40, 255});
        return;
    case Sign::kDig:
        StrokeLine(img, cx - 6, cy - 7, cx + 2, cy + 1, 2, kBrown);
        FillPolygon(img, {{cx, cy + 1}, {cx + 3, cy - 2}, {cx + 8, cy + 3}, {cx + 5, cy + 8}}, kSteel);
        StrokeLine(img, cx - 8, cy - 7, cx - 4, cy - 7, 2, kBrown);
        return;
    case Sign::kBuyLand:
        Coins(img, cx, cy, 1);
        StrokeLine(img, cx, cy + 1, cx, cy + 9, 1, kBrown);
        return;
    case Sign::kWait:
        FillRectangle(img, int(cx - 6), int(cy - 8), int(cx + 7), int(cy - 6), kBrown);
        FillRectangle(img, int(cx - 6), int(cy + 7), int(cx + 7), int(cy + 9), kBrown);
        // The two black funnels meet in a neck 2 wide at the centre; the sand is laid over them,
        // more of it below than above.
        FillPolygon(img, {{cx - 5, cy - 6}, {cx + 5, cy - 6}, {cx + 1, cy}, {cx - 1, cy}}, kBlackInk);
        FillPolygon(img, {{cx - 5, cy + 7}, {cx + 5, cy + 7}, {cx + 1, cy}, {cx - 1, cy}}, kBlackInk);
        FillPolygon(img, {{cx - 3, cy + 7}, {cx + 3, cy + 7}, {cx, cy + 3}}, kSand);
        FillPolygon(img, {{cx - 2, cy - 4}, {cx + 2, cy - 4}, {cx, cy - 1}}, kSand);
        return;
    case Sign::kPeace:
        StrokeLine(img, cx - 6, cy - 8, cx - 6, cy + 8, 1.5, kBrown);
        FillRectangle(img, int(cx - 5), int(cy - 8), int(cx + 6), int(cy - 1), kBlackInk);
        // The white starts at the same x as the black, so the flag has a border on three sides and
        // none along the staff.
        FillRectangle(img, int(cx - 5), int(cy - 7), int(cx + 5), int(cy - 2), kWhite);
        return;
    case Sign::kNonAggression:
        FillPolygon(img, {{cx - 7, cy - 7}, {cx + 7, cy - 7}, {cx + 7, cy}, {cx, cy + 8}, {cx - 7, cy}}, kBlackInk);
        FillPolygon(img, {{cx - 5.5, cy - 5.5}, {cx + 5.5, cy - 5.5}, {cx + 5.5, cy - 0.5}, {cx, cy + 6}, {cx - 5.5, cy - 0.5}},
                    kBlue);
        return;
    case Sign::kAlliance:
        for (const auto& [width, colour] : {std::pair{3.0, kBlackInk}, std::pair{1.4, kGold}})
            for (double dx : {-3.0, 3.0})
                for (int k = 0; k < 24; ++k) {
                    // 0.2618 is a twenty-fourth of a full turn in radians, so 24 chords close the
                    // ring. The rings have radius 4.5 and centres 6 apart, so they overlap by 3.
                    // Both are drawn in black before either is drawn in gold, which makes them
                    // look linked.
                    const double a0 = k * 0.2618, a1 = (k + 1) * 0.2618;
                    StrokeLine(img, cx + dx + 4.5 * std::cos(a0), cy + 4.5 * std::sin(a0),
                               cx + dx + 4.5 * std::cos(a1), cy + 4.5 * std::sin(a1), width, colour);
                }
        return;
    case Sign::kEmpire:
    case Sign::kEmpireEmbargo:
        FillPolygon(img, {{cx - 7, cy + 4}, {cx - 7, cy - 5}, {cx - 3.5, cy - 1}, {cx, cy - 7}, {cx + 3.5, cy - 1},
                          {cx + 7, cy - 5}, {cx + 7, cy + 4}},
                    kBlackInk);
        FillPolygon(img, {{cx - 6, cy + 3}, {cx - 6, cy - 3}, {cx - 3.5, cy}, {cx, cy - 5}, {cx + 3.5, cy},
                          {cx + 6, cy - 3}, {cx + 6, cy + 3}},
                    kGold);
        // The embargo shares the crown and only adds the bar, which must follow the gold.
        if (sign.fSign == Sign::kEmpireEmbargo) StrokeLine(img, cx - 8, cy + 8, cx + 8, cy - 8, 2.5, kRed);
        return;
    case Sign::kTradePolicy:
        StrokeLine(img, cx, cy - 7, cx, cy + 6, 1.5, kBlackInk);
        StrokeLine(img, cx - 7, cy - 5, cx + 7, cy - 5, 1.5, kBlackInk);
        FillPolygon(img, {{cx - 9, cy + 1}, {cx - 3, cy + 1}, {cx - 6, cy - 5}}, kBrown);
        FillPolygon(img, {{cx + 3, cy + 1}, {cx + 9, cy + 1}, {cx + 6, cy - 5}}, kBrown);
        FillRectangle(img, int(cx - 4), int(cy + 6), int(cx + 5), int(cy + 8), kBlackInk);
        // The step of the policy in small pips under the scales.
        for (int k = 0; k <= sign.fStep; ++k) FillRectangle(img, 16 + 2 * k, 31 - 1, 17 + 2 * k, 31, kRed);
        return;
    case Sign::kGrant: Coins(img, cx, cy, 1 + sign.fStep); return;
    case Sign::kRecurringGrant:
        // The pile holds one coin for step 0 and four for step 3, as for kGrant, but stands 2
        // further left to leave room for the arc.
        Coins(img, cx - 2, cy, 1 + sign.fStep);
        // Twelve chords from -1.2 to 1.2 radians bend round the right side of the pile, on a
        // circle of radius 7.
        for (int k = 0; k < 12; ++k) {
            const double a0 = -1.2 + k * 0.2, a1 = -1.2 + (k + 1) * 0.2;
            StrokeLine(img, cx + 2 + 7 * std::cos(a0), cy + 7 * std::sin(a0), cx + 2 + 7 * std::cos(a1),
                       cy + 7 * std::sin(a1), 1.5, kGreen);
        }
        return;
    }
}

} // namespace

// Expects the picture number, not the id by which the screens name a cursor. The layers go on in
// order: black arrow, light inside, sign; only then is the result turned into palette entries. A
// number without a sign still gives a usable arrow.
Canvas DrawCursor(int32_t id, const LogPalette& palette)
{
    RgbaImage img(32, 32, kClear);
    // The arrow: its point at the hot spot, parchment with a black outline.
    const std::vector<std::pair<double, double>> outline = {{0, 0}, {0, 20}, {5, 15.5}, {9, 24}, {13, 22}, {9, 14}, {15, 14}};
    // The inside lies within the outline on every side, so filling it second leaves the black
    // showing as a border.
    const std::vector<std::pair<double, double>> inner = {{1.5, 3.5}, {1.5, 16.5}, {5.5, 12.8}, {9.6, 21.8}, {11, 21.1}, {7, 12.5}, {11.5, 12.5}};
    FillPolygon(img, outline, kBlackInk);
    FillPolygon(img, inner, {244, 236, 216, 255});
    DrawSign(img, SignOf(id));

    // The canvas starts out filled with this entry, and each pixel that is not set below keeps it
    // as background.
    constexpr uint8_t kTransparentEntry = 16;
    Canvas c(32, 32, kTransparentEntry);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const Rgba p = img.At(x, y);
            // A palette picture knows no half transparency, so soft edges are cut at half: alpha
            // 128 and above becomes solid, less stays background. Pixel (0, 0) is left out
            // although the arrow's point covers it, because the loader reads the transparent entry
            // there; painting it would make the outline's colour transparent and the background
            // solid.
            if (p.a >= 128 && (x > 0 || y > 0)) c.Set(x, y, Nearest(palette, p.r, p.g, p.b));
        }
    return c;
}

} // namespace tools
