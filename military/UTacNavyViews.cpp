// The sea battle screen's field view and toolbar.
#include "military/UTacNavyViews.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "military/UNavy.h"
#include "military/UNavyTacBattle.h"
#include "framework/UTextWidgets.h"
#include "world/countries/UCountry.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TTacNavyView::kRuntimeClass =
    os::DeclareClass<TTacNavyView, TTacticalBattleView>("TTacNavyView");
const os::RuntimeClass TTacNavyToolbar::kRuntimeClass =
    os::DeclareClass<TTacNavyToolbar, TTacticalToolbar>("TTacNavyToolbar");

namespace {

constexpr uint8_t kInkBlack = 255;
constexpr uint8_t kInkWhite = 0;
// The bars under a ship: hull, crew and sails, 24 pixels at full.
constexpr int kBarWidth = 24;
// Help entries of the battle strings (counted from 1) for the aiming items and the wind.
constexpr int kHelpCrew = 64, kHelpHull = 65, kHelpSails = 66, kHelpWind = 67;
// The bits of a hex's mark (MarkOf).
constexpr int kMarkDeploy = 1, kMarkSail = 2;

uint8_t Code(int colourCode)
{
    return uint8_t(TViewMgr::GetPaletteIndex(colourCode));
}

// The aiming mode of each radio item.
struct AimItem {
    const char (&fId)[5];
    int fMode;
    int fHelp;
};
constexpr AimItem kAimItems[] = {
    {"crew", kAimCrew, kHelpCrew}, {"hull", kAimHull, kHelpHull}, {"sail", kAimSails, kHelpSails}};

int BarLength(int value, int full)
{
    return full > 0 ? std::clamp((value * kBarWidth + full - 1) / full, 0, kBarWidth) : 0;
}

std::string ShipName(const TTacticalUnit* unit)
{
    const TNavyTacUnit* ship = unit && unit->IsKindOf(&TNavyTacUnit::kRuntimeClass)
                                   ? static_cast<const TNavyTacUnit*>(unit)
                                   : nullptr;
    if (!ship || !ship->fShip) return {};
    std::string name;
    FormatShipClassName(name, ship->fShip->fClass, false);
    if (!ship->fShip->fName.empty()) name += " " + ship->fShip->fName;
    return name;
}

} // namespace

// ---- Geometry ----

int TacSeaPointToHex(Point point, int scroll, int fieldWidth)
{
    const int x = scroll + point.h;
    const int row =
        std::clamp(x < 0 ? 0 : x / kSeaRowStep, 0, std::max(0, std::min(fieldWidth, kSeaRows) - 1));
    const int y = point.v - kSeaFieldTop - ((row & 1) ? kSeaHexHeight / 2 : 0);
    const int column = std::clamp(y < 0 ? 0 : y / kSeaHexHeight, 0, kSeaRowLength - 1);
    return row * kSeaRowLength + column;
}

Rect TacSeaHexRect(int hex, int scroll)
{
    const int row = hex / kSeaRowLength;
    const int column = hex % kSeaRowLength;
    const int left = row * kSeaRowStep - scroll;
    const int top = kSeaFieldTop + column * kSeaHexHeight + ((row & 1) ? kSeaHexHeight / 2 : 0);
    return Rect{left, top, left + kSeaRowStep, top + kSeaHexHeight};
}

int TacSeaScrollForHex(int hex, int scroll, int viewWidth, int fieldPixelWidth)
{
    // Only as far as brings the row two rows inside the view's edge: the rest of the field stays in sight
    // (the fleets open at about the longest gun range, so both stand in view while one of them deploys).
    constexpr int kMargin = 2;
    const int row = hex / kSeaRowLength;
    const int first = scroll / kSeaRowStep + kMargin;
    const int last = (scroll + viewWidth) / kSeaRowStep - kMargin;
    if (row >= first && row < last) return scroll;
    int wanted = (row - kMargin) * kSeaRowStep;
    if (row >= last)
        wanted =
            ((row + kMargin + 1) * kSeaRowStep - viewWidth + kSeaRowStep - 1) / kSeaRowStep * kSeaRowStep;
    return std::clamp(wanted, 0, TacLastScroll(viewWidth, fieldPixelWidth)) / kSeaRowStep * kSeaRowStep;
}

int TacSeaEndPicture(bool won, int power)
{
    return (won ? kSeaEndWonPicture : kSeaEndLostPicture) + std::clamp(power, 0, kNumGreatPowers - 1);
}

// ---- TTacNavyView ----

void TTacNavyView::Setup(TNavyBattle* battle)
{
    fBattle = battle;
    DisposeWorlds();
    fColumns = kSeaRowLength;
    const int rows = battle ? battle->fFieldWidth : kSeaRows;
    // Half a row of water beyond the last row, so that the last scroll shows the last row whole.
    fFieldPixelWidth = int16_t(kSeaRowStep * rows + kSeaRowStep / 2);
    fFieldOffset = 0;
    fScroll = 0;
    fHoveredHex = kTacNoHex;
    fFieldWorld = NewWidgetWorld(Rect{0, 0, kTacFieldWorldWidth, kTacFieldWorldHeight});
    if (fFieldWorld && fFieldWorld->fImage) {
        os::Image& field = *fFieldWorld->fImage;
        field.Fill(Code(52));
        if (GWorldPtr picture = MakeGWorldFromPicture(kSeaFieldPicture)) {
            if (picture->fImage)
                for (int y = 0; y < std::min(field.Height(), picture->fImage->Height()); ++y)
                    std::copy_n(picture->fImage->Line(y), std::min(field.Width(), picture->fImage->Width()),
                                field.Line(y));
            TDisplayMgr::DisposeWorld(&picture);
        }
        // The rows out of play are dark water no ship may sail into.
        for (int y = 0; y < field.Height(); ++y)
            std::fill(field.Line(y) + std::min(field.Width(), kSeaRowStep * rows),
                      field.Line(y) + field.Width(), kInkBlack);
    }
    fSpriteSheet = MakeGWorldFromPicture(kSeaShipSheet);
    fFlagSheet = MakeGWorldFromPicture(kTacFlagSheet);
    AttachToolbar(battle);
    if (battle) {
        battle->fView = this;
        ShowWind(battle->fWind);
        if (auto* toolbar = dynamic_cast<TTacNavyToolbar*>(fToolbar))
            toolbar->ShowAim(battle->TargetingMode());
        ShowSideCoat(battle->fSideToMove);
    }
    fMarks.clear();
    RefreshMarks();
    ForceRedraw();
    if (TWindow* window = GetWindow()) window->Update();
}

int TTacNavyView::PointToHex(Point point) const
{
    return TacSeaPointToHex(point, fScroll, FieldWidth());
}

int TTacNavyView::ScrollForHex(int hex) const
{
    return TacSeaScrollForHex(hex, fScroll, fSize.h, fFieldPixelWidth);
}

Rect TTacNavyView::SpriteRectAt(int hex) const
{
    // The ship stands in the top of its hex, its bars under it.
    const Rect r = GetHexRect(hex);
    return Rect{r.left, r.top + 2, r.left + kTacSpriteSize, r.top + 2 + kTacSpriteSize};
}

Rect TTacNavyView::GetUnitRect(const TTacticalUnit* unit) const
{
    if (!unit || !fBattle || !fBattle->IsHex(unit->fHex)) return Rect{};
    return GetHexRect(unit->fHex);
}

void TTacNavyView::ShowWind(int direction)
{
    if (auto* toolbar = dynamic_cast<TTacNavyToolbar*>(fToolbar)) toolbar->SetWind(direction);
}

void TTacNavyView::ShowEndDialog(const TacEndDialog& dialog)
{
    // The engine names the land battle's pictures, whose scene is a field: the sea has its own.
    TacEndDialog atSea = dialog;
    atSea.fPicture = TacSeaEndPicture(dialog.fWon, gSimMgr ? gSimMgr->GetCurrentPower() : 0);
    TTacticalBattleView::ShowEndDialog(atSea);
}

void TTacNavyView::DrawShip(const TTacticalUnit* unit, const Rect& r)
{
    if (!unit->IsKindOf(&TNavyTacUnit::kRuntimeClass)) return; // only ships sail this field
    if (unit == fBattle->fCurrentUnit) {
        DrawBracket(r, BracketColour());
        DrawBracket(Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, kInkBlack);
    }
    // The attacker's fleet comes from the far rows and faces left, the defender's faces right.
    const int type = std::clamp(unit->fKind, 0, kSeaTypeCount - 1);
    const int facing = (unit->fSide & 1) ? 0 : 1;
    const Rect sprite = SpriteRectAt(unit->fHex);
    BlitToBuffer(fSpriteSheet,
                 Rect{type * kTacSpriteSize, facing * kTacSpriteSize, (type + 1) * kTacSpriteSize,
                      (facing + 1) * kTacSpriteSize},
                 sprite.left, sprite.top, true);
    if (unit->fMayFire) FrameBox(sprite, kInkBlack);
    // Hull, crew and sails under the ship, the owner's flag left of them.
    const auto* ship = static_cast<const TNavyTacUnit*>(unit);
    const int hullMaximum = ship->GetHullMaximum();
    const int fullSail = ship->fShip ? 10 * ship->fShip->GetEffectiveTacticalSpeed() : ship->fSail;
    const int left = r.left + 20;
    const int top = sprite.bottom + 2;
    FillBox(Rect{left, top, left + kBarWidth, top + 6}, Code(51));
    FillBox(Rect{left, top, left + BarLength(ship->fHull, hullMaximum), top + 2}, Code(6));
    FillBox(Rect{left, top + 2, left + BarLength(ship->fStrength, hullMaximum), top + 4}, Code(52));
    FillBox(Rect{left, top + 4, left + BarLength(ship->fSail, fullSail), top + 6}, kInkWhite);
    FrameBox(Rect{left - 1, top - 1, left + kBarWidth + 1, top + 7}, kInkBlack);
    DrawFlag(unit->fOwner, left - 12, top, unit->fMayFire ? kInkWhite : kInkBlack);
}

void TTacNavyView::DrawHex(int hex, const Rect& clip)
{
    (void)clip;
    if (!fBattle || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return;
    if (fBattle->RowOf(hex) >= fBattle->fFieldWidth) return;
    const Rect r = GetHexRect(hex);
    const BattleHexRec& rec = fBattle->fHexes[size_t(hex)];
    const int mark = MarkOf(hex);
    // The free deployment hexes of the side to move.
    if (mark & kMarkDeploy) {
        DrawCross(r, Code(53), true);
        DrawCross(Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, Code(52), false);
    }
    if (rec.fUnit) DrawShip(rec.fUnit, r);
    DrawRunningAnimation(r);
    // Where the current ship can still sail.
    if (mark & kMarkSail) DrawCross(r, Code(52), true);
    if (hex == fHoveredHex) DrawBracket(r, kInkBlack);
}

int TTacNavyView::MarkOf(int hex) const
{
    if (!fBattle || !fBattle->IsHex(hex) || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return 0;
    if (fBattle->RowOf(hex) >= fBattle->fFieldWidth) return 0;
    int mark = 0;
    if (fBattle->fFighting == 0 && !fBattle->fHexes[size_t(hex)].fUnit && fBattle->IsDeployHex(hex))
        mark |= kMarkDeploy;
    if (fBattle->fMoveCost.size() == size_t(fBattle->fHexCount) && fBattle->fMoveCost[size_t(hex)] > 0)
        mark |= kMarkSail;
    return mark;
}

// ---- TTacNavyToolbar ----

void TTacNavyToolbar::PostCreate(int32_t context)
{
    TTacticalToolbar::PostCreate(context);
    for (const AimItem& item : kAimItems)
        if (TView* view = FindSubView(MakeFourCC(item.fId)))
            SetHelpString(kTacBattleStrings, item.fHelp, view);
    if (TView* wind = FindSubView(MakeFourCC("wind"))) SetHelpString(kTacBattleStrings, kHelpWind, wind);
    ShowAim(kAimHull);
}

std::string TTacNavyToolbar::ComputerMoveText(const TTacticalUnit* unit) const
{
    if (!unit || !fBattle || !fBattle->fFighting || fBattle->fOutcome != kTacUndecided) return {};
    const TTacticalPlayer* side = fBattle->fSides[size_t(unit->fSide & 1)];
    if (!side || !side->fAutomatic) return {};
    std::string pattern, country, text;
    if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, kItemComputerShipMoves, pattern);
    if (side->fCountry >= 0 && side->fCountry < kNumCountries)
        TCountry::GetDisplayName(gCountries[size_t(side->fCountry)], country);
    FormatText(text, pattern, {ShipName(unit), country});
    return text;
}

void TTacNavyToolbar::SetUnit(TTacticalUnit* unit)
{
    // While a ship the computer commands acts, the bar says so wherever the pointer rests (a button's help
    // under the pointer may be out of date: the deployment's buttons change theirs when the fight begins).
    // On a person's ship the field names the ship, and the bar does when it told the computer's move.
    const std::string computer = ComputerMoveText(unit);
    const std::string text = computer.empty() ? ShipName(unit) : computer;
    if (fBattleView) SetViewHelpText(text, fBattleView);
    if (gInfoBar) {
        if (!computer.empty())
            gInfoBar->ShowText(computer);
        else if (!fShownMoveText.empty() && gInfoBar->GetText() == fShownMoveText)
            gInfoBar->ShowText(text);
    }
    fShownMoveText = computer;
}

void TTacNavyToolbar::SetWind(int direction)
{
    if (auto* wind = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("wind"))))
        wind->SetPicture(int16_t(kSeaWindPicture + std::clamp(direction, 0, 5)), true);
}

void TTacNavyToolbar::ShowAim(int mode)
{
    for (const AimItem& item : kAimItems)
        if (item.fMode == mode && FindSubView(MakeFourCC(item.fId))) SetSelection(MakeFourCC(item.fId));
}

int32_t TTacNavyToolbar::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtRadioSelect) {
        const auto* view = dynamic_cast<TView*>(source);
        auto* battle = AsNavyBattle(fBattle);
        for (const AimItem& item : kAimItems)
            if (view && battle && view->fIdentifier == MakeFourCC(item.fId))
                battle->SetTargetingMode(item.fMode);
    }
    return TTacticalToolbar::DoEvent(number, source, event);
}

// ---- Registration ----

void RegisterTacNavyViewClasses()
{
    static const bool registered = [] {
        RegisterTacViewClasses();
        os::detail::RegisterClass(&TTacNavyView::kRuntimeClass);
        os::detail::RegisterClass(&TTacNavyToolbar::kRuntimeClass);
        return true;
    }();
    (void)registered;
}
