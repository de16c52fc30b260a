// The battlefield views of the land battle screen: geometry, drawing, the pointer, clicks, keys, scrolling
// and animations.
#include "military/UTacViews.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/USoundPlayer.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "military/UArmyPlayer.h"
#include "military/UTacPlayer.h"
#include "oslayer/Window.h"
#include "platform/Toolbox.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TTacticalBattleView::kRuntimeClass =
    os::DeclareClass<TTacticalBattleView, TView>("TTacticalBattleView");
const os::RuntimeClass TTacArmyView::kRuntimeClass =
    os::DeclareClass<TTacArmyView, TTacticalBattleView>("TTacArmyView");

TacScreenHooks gTacScreenHooks;

namespace {

constexpr uint8_t kInkBlack = 255;
constexpr uint8_t kInkWhite = 0;
constexpr uint8_t kBracketColour = 19;
constexpr uint8_t kTransparent = 16;
constexpr int kOptionAnimatedMoves = 5;
constexpr int kMoveSteps = 4;
constexpr int kHelpKeyCode = 'h';
constexpr int kCrossArm = 4; // a field mark's arms reach this far from the hex centre
// The bits of a hex's mark (MarkOf).
constexpr int kMarkDeploy = 1, kMarkMove = 2, kMarkThreat = 4, kMarkLeave = 8;

uint8_t Code(int colourCode)
{
    return uint8_t(TViewMgr::GetPaletteIndex(colourCode));
}

// Copies a rectangle of the source image to the destination at (x, y), clipped to the destination and the
// clip rectangle; pixels of the transparent index are left out when transparent.
void Blit(os::Image& to, const os::Image& from, const Rect& source, int x, int y, const Rect& clip,
          bool transparent)
{
    for (int sy = source.top; sy < source.bottom; ++sy) {
        const int dy = y + sy - source.top;
        if (dy < clip.top || dy >= clip.bottom || dy < 0 || dy >= to.Height()) continue;
        if (sy < 0 || sy >= from.Height()) continue;
        const uint8_t* in = from.Line(sy);
        uint8_t* out = to.Line(dy);
        for (int sx = source.left; sx < source.right; ++sx) {
            const int dx = x + sx - source.left;
            if (dx < clip.left || dx >= clip.right || dx < 0 || dx >= to.Width()) continue;
            if (sx < 0 || sx >= from.Width()) continue;
            const uint8_t p = in[sx];
            if (transparent && p == kTransparent) continue;
            out[dx] = p;
        }
    }
}

void BlitWorld(os::Image& to, GWorldPtr world, const Rect& source, int x, int y, const Rect& clip,
               bool transparent)
{
    if (world && world->fImage) Blit(to, *world->fImage, source, x, y, clip, transparent);
}

void FillRect(os::Image& to, const Rect& r, const Rect& clip, uint8_t colour)
{
    for (int y = std::max({r.top, clip.top, 0}); y < std::min({r.bottom, clip.bottom, to.Height()}); ++y) {
        uint8_t* line = to.Line(y);
        for (int x = std::max({r.left, clip.left, 0}); x < std::min({r.right, clip.right, to.Width()}); ++x)
            line[x] = colour;
    }
}

void FrameInImage(os::Image& to, const Rect& r, const Rect& clip, uint8_t colour)
{
    FillRect(to, Rect{r.left, r.top, r.right, r.top + 1}, clip, colour);
    FillRect(to, Rect{r.left, r.bottom - 1, r.right, r.bottom}, clip, colour);
    FillRect(to, Rect{r.left, r.top, r.left + 1, r.bottom}, clip, colour);
    FillRect(to, Rect{r.right - 1, r.top, r.right, r.bottom}, clip, colour);
}

bool Meets(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int CountryOfSide(const TTacticalBattle* battle, int side)
{
    if (!battle || side < 0 || side > 1 || !battle->fSides[size_t(side)]) return 0;
    return std::max(0, battle->fSides[size_t(side)]->fCountry);
}

// The kind's table row, clamped: damaged values draw as kind 0.
int KindOf(const TTacticalUnit* unit)
{
    return unit && IsTacKind(unit->fKind) ? unit->fKind : 0;
}

} // namespace

// ---- Geometry ----

int TacPointToHex(Point point, int scroll, int fieldWidth, int rows)
{
    const int row = std::clamp(int(point.v) / kTacRowHeight, 0, std::max(0, rows - 1));
    int x = scroll + point.h;
    if (row & 1) x -= kTacHexWidth / 2;
    const int column = std::clamp(x < 0 ? -1 : x / kTacHexWidth, 0, std::max(0, fieldWidth - 1));
    return row * kTacLandRowLength + column;
}

Rect TacHexRect(int hex, int scroll)
{
    const int row = hex / kTacLandRowLength;
    const int column = hex % kTacLandRowLength;
    const int left = column * kTacHexWidth - scroll + ((row & 1) ? kTacHexWidth / 2 : 0);
    const int top = row * kTacRowHeight;
    return Rect{left, top, left + kTacHexWidth, top + kTacRowHeight};
}

int TacScrollForHex(int hex, int scroll, int viewWidth, int fieldPixelWidth)
{
    int row = 0, x2 = 0;
    HexToDoubledCoords(hex, row, x2);
    const int column = x2 / 2;
    const int first = scroll / kTacHexWidth + 2;
    const int last = (scroll + viewWidth) / kTacHexWidth - 2;
    if (column >= first && column < last) return scroll;
    const int wanted = column * kTacHexWidth - viewWidth / 2;
    return std::clamp(wanted, 0, TacLastScroll(viewWidth, fieldPixelWidth)) / kTacHexWidth * kTacHexWidth;
}

int TacLastScroll(int viewWidth, int fieldPixelWidth)
{
    // The field is a hex wider than its columns (the odd rows stand half a hex right, and half a hex of
    // ground beyond them): the last scroll shows the right edge of the odd rows' last hex.
    return std::max(0, fieldPixelWidth - viewWidth) / kTacHexWidth * kTacHexWidth;
}

int TacFortPose(const TTacticalBattle& battle, int hex)
{
    auto fort = [&](int h) {
        return battle.IsHex(h) && battle.fHexes.size() == size_t(battle.fHexCount) &&
               battle.fHexes[size_t(h)].fFort == 1;
    };
    const int row = battle.RowOf(hex);
    const int n = battle.fRowLength;
    int index = 0;
    // Odd rows sit half a hex right, so the neighbours above and below in the same column are an odd row's
    // left ones and an even row's right ones.
    if (row & 1)
        index = 2 * int(fort(hex - n)) + int(fort(hex + n));
    else
        index = 4 + 2 * int(fort(hex - n)) + int(fort(hex + n));
    static constexpr int kPose[8] = {6, 3, 5, 1, 6, 0, 2, 4};
    return kPose[index];
}

int TacExperienceStripWidth(int level, int experience)
{
    return std::max(0, 11 * level + (experience % 100 >= 50 ? 5 : 0));
}

// ---- TTacticalBattleView ----

TTacticalBattleView::~TTacticalBattleView()
{
    DisposeWorlds();
}

void TTacticalBattleView::DisposeWorlds()
{
    TDisplayMgr::DisposeWorld(&fFieldWorld);
    TDisplayMgr::DisposeWorld(&fSpriteSheet);
    TDisplayMgr::DisposeWorld(&fWallSheet);
    TDisplayMgr::DisposeWorld(&fTrenchSheet);
    TDisplayMgr::DisposeWorld(&fFlagSheet);
    TDisplayMgr::DisposeWorld(&fExperienceSheet);
}

void TTacticalBattleView::Free()
{
    RemoveBlink();
    if (fBattle && fBattle->fView == this) fBattle->fView = nullptr;
    fBattle = nullptr;
    fToolbar = nullptr;
    DisposeWorlds();
    TView::Free();
}

int TTacticalBattleView::PointToHex(Point point) const
{
    const int rows = fBattle ? fBattle->fHexCount / std::max(1, fBattle->fRowLength) : kTacLandRows;
    return TacPointToHex(point, fScroll, FieldWidth(), std::min(rows, fSize.v / kTacRowHeight + 1));
}

Rect TTacticalBattleView::GetUnitRect(const TTacticalUnit* unit) const
{
    if (!unit || !fBattle || !fBattle->IsHex(unit->fHex)) return Rect{};
    Rect r = GetHexRect(unit->fHex);
    r.top -= kTacUnitRectRise;
    r.bottom -= 4;
    return r;
}

void TTacticalBattleView::InvalidateHex(int hex)
{
    if (!fBattle || !fBattle->IsHex(hex)) return;
    Rect r = GetHexRect(hex);
    r.top -= kTacUnitRectRise;
    r.bottom += kTacSpriteRise; // the strength bar and the unit below
    InvalidateRect(&r);
}

void TTacticalBattleView::InvalidateUnit(TTacticalUnit* unit)
{
    if (!unit) return;
    const Rect r = GetUnitRect(unit);
    if (r.right > r.left) InvalidateHex(unit->fHex);
}

int TTacticalBattleView::ScrollForHex(int hex) const
{
    return TacScrollForHex(hex, fScroll, fSize.h, fFieldPixelWidth);
}

Rect TTacticalBattleView::SpriteRectAt(int hex) const
{
    const Rect r = GetHexRect(hex);
    return Rect{r.left, r.top - kTacSpriteRise, r.left + kTacSpriteSize,
                r.top - kTacSpriteRise + kTacSpriteSize};
}

void TTacticalBattleView::ScrollToHex(int hex)
{
    if (!fBattle || !fBattle->IsHex(hex)) return;
    const int wanted = ScrollForHex(hex);
    if (wanted == fScroll) return;
    fScroll = int16_t(wanted);
    ForceRedraw();
}

void TTacticalBattleView::ScrollToFront(int ownBackHex, int ownFrontHex, int enemyHex, bool fighting)
{
    if (!fBattle || !fBattle->IsHex(ownBackHex) || !fBattle->IsHex(ownFrontHex)) return;
    const int last = TacLastScroll(fSize.h, fFieldPixelWidth);
    // The hexes on the field, whatever the scroll.
    auto onField = [this](int hex) {
        Rect r = GetHexRect(hex);
        r.left += fScroll;
        r.right += fScroll;
        return r;
    };
    const Rect back = onField(ownBackHex);
    const Rect front = onField(ownFrontHex);
    const int frontMiddle = (front.left + front.right) / 2;
    // Behind the front the view shows this much of the own side (a zone is three columns deep).
    constexpr int kDepth = 4 * kTacHexWidth;
    int scroll = frontMiddle - fSize.h / 2;
    if (fBattle->IsHex(enemyHex)) {
        const Rect enemy = onField(enemyHex);
        // All whole in view: a scroll, a multiple of the hex width, between these; the one nearest the
        // middle of them.
        const int left = std::min({back.left, front.left, enemy.left});
        const int right = std::max({back.right, front.right, enemy.right});
        const int lo = std::max(right - fSize.h, 0), hi = std::min(left, last);
        int wanted = std::clamp((left + right - fSize.h) / 2, lo, std::max(lo, hi)) / kTacHexWidth * kTacHexWidth;
        if (wanted < lo) wanted += kTacHexWidth;
        // While fighting, both fronts whole when they fit, else the enemy's front whole at the view's far
        // edge: the person sees whom the side faces, and its own units come into sight as they act.
        const int frontsLo = std::max(std::max(front.right, enemy.right) - fSize.h, 0);
        const int frontsHi = std::min(std::min(front.left, enemy.left), last);
        const bool ownOnLeft = frontMiddle < (enemy.left + enemy.right) / 2;
        auto roundUp = [](int x) { return (x + kTacHexWidth - 1) / kTacHexWidth * kTacHexWidth; };
        if (lo <= hi && wanted <= hi) {
            scroll = wanted;
        } else if (fighting && roundUp(frontsLo) <= frontsHi) {
            scroll = ownOnLeft ? roundUp(frontsLo) : frontsHi / kTacHexWidth * kTacHexWidth;
        } else if (fighting) {
            scroll = ownOnLeft ? roundUp(std::max(enemy.right + kTacHexWidth / 2 - fSize.h, 0))
                               : std::max(enemy.left - kTacHexWidth / 2, 0) / kTacHexWidth * kTacHexWidth;
        } else if (ownOnLeft) // the own side on the left
            scroll = std::min(back.left - kTacHexWidth, frontMiddle - kDepth);
        else
            scroll = std::max(back.right + kTacHexWidth, frontMiddle + kDepth) - fSize.h;
    }
    scroll = std::clamp(scroll, 0, last) / kTacHexWidth * kTacHexWidth;
    if (scroll == fScroll) return;
    fScroll = int16_t(scroll);
    ForceRedraw();
}

void TTacticalBattleView::HoldFrame()
{
    if (!gTacScreenHooks.fPresentFrame) return;
    Update();
    gTacScreenHooks.fPresentFrame();
    // Only a display is waited for: a headless run goes on at once.
    if (os::IsHeadless()) return;
    const uint8_t input = fInputEnabled;
    fInputEnabled = 0; // clicks meanwhile are ignored, as during an animation
    Delay(kTacFollowTicks, nullptr);
    fInputEnabled = input;
}

void TTacticalBattleView::FollowAction(int fromHex, int toHex)
{
    if (!fBattle || !fBattle->IsHex(fromHex)) return;
    const bool withTarget = fBattle->IsHex(toHex) && toHex != fromHex;
    // A scroll that holds both hexes whole, the nearest to the present one; none when they cannot both fit.
    int both = -1;
    if (withTarget) {
        const Rect a = GetHexRect(fromHex), b = GetHexRect(toHex);
        const int left = std::min(a.left, b.left) + fScroll, right = std::max(a.right, b.right) + fScroll;
        const int last = TacLastScroll(fSize.h, fFieldPixelWidth);
        const int lo = (std::max(right - fSize.h, 0) + kTacHexWidth - 1) / kTacHexWidth * kTacHexWidth;
        const int hi = std::min(left, last) / kTacHexWidth * kTacHexWidth;
        if (lo <= hi) both = std::clamp(int(fScroll), lo, hi);
    }
    auto show = [this](int scroll) {
        if (scroll != fScroll) {
            fScroll = int16_t(scroll);
            ForceRedraw();
        }
        HoldFrame();
    };
    if (both >= 0) {
        show(both);
        return;
    }
    show(ScrollForHex(fromHex));
    if (withTarget) show(ScrollForHex(toHex));
}

void TTacticalBattleView::ScrollByKey(int code)
{
    if (!fInputEnabled) return;
    if (code == 8 && fScroll > 0) {
        fScroll = int16_t(fScroll - kTacHexWidth);
    } else if (code == 4 && fScroll + kTacHexWidth <= TacLastScroll(fSize.h, fFieldPixelWidth)) {
        fScroll = int16_t(fScroll + kTacHexWidth);
    } else {
        return;
    }
    ForceRedraw();
    BlinkCurrentUnit();
}

void TTacticalBattleView::PlayAnimation(const Rect& rect, int picture, int frames, int tag, int ticksPerFrame)
{
    (void)tag;
    fInputEnabled = 0;
    ToolboxNoOp1();
    for (int frame = 0; frame < frames; ++frame) {
        fAnimRect = rect;
        fAnimPicture = picture + frame;
        InvalidateRect(&rect);
        Update();
        if (gTacScreenHooks.fPresentFrame) gTacScreenHooks.fPresentFrame();
        Delay(ticksPerFrame, nullptr);
    }
    ToolboxNoOp2();
    fAnimPicture = -1;
    fInputEnabled = 1;
    InvalidateRect(&rect);
}

void TTacticalBattleView::PlayHexAnimation(int hex, int picture, int frames)
{
    if (!fBattle || !fBattle->IsHex(hex)) return;
    const TTacticalUnit* unit = fBattle->fHexes[size_t(hex)].fUnit;
    Rect r = unit ? GetUnitRect(unit) : GetHexRect(hex);
    if (r.right <= r.left) r = GetHexRect(hex);
    PlayAnimation(r, picture, frames, hex, 2);
}

void TTacticalBattleView::PlayRaisedHexAnimation(int hex, int picture, int frames)
{
    if (!fBattle || !fBattle->IsHex(hex)) return;
    Rect r = GetHexRect(hex);
    r.top -= kTacSpriteRise;
    r.bottom -= kTacSpriteRise;
    PlayAnimation(r, picture, frames, hex, 2);
}

void TTacticalBattleView::AnimateMove(TTacticalUnit* unit, int from, int to)
{
    if (!unit || !fBattle || !fBattle->IsHex(from) || !fBattle->IsHex(to)) return;
    if (!gSimMgr || gSimMgr->fOptions[kOptionAnimatedMoves] == 0) {
        InvalidateHex(from);
        InvalidateHex(to);
        return;
    }
    const Rect a = SpriteRectAt(from);
    const Rect b = SpriteRectAt(to);
    fMoveKind = KindOf(unit);
    fMoveRow = b.left > a.left ? 0 : 1; // facing the way it goes
    // The unit is drawn by the animation alone while it moves; both hexes get back what they held, so the
    // caller's record of where the unit stands is the only one (the caller has already left the source hex:
    // putting the unit back there would leave a second record of it behind).
    TTacticalUnit* const atFrom = fBattle->fHexes[size_t(from)].fUnit;
    TTacticalUnit* const atTo = fBattle->fHexes[size_t(to)].fUnit;
    if (atFrom == unit) fBattle->fHexes[size_t(from)].fUnit = nullptr;
    if (atTo == unit) fBattle->fHexes[size_t(to)].fUnit = nullptr;
    fInputEnabled = 0;
    for (int step = 1; step <= kMoveSteps; ++step) {
        const int left = a.left + (b.left - a.left) * step / kMoveSteps;
        const int top = a.top + (b.top - a.top) * step / kMoveSteps;
        const Rect old = fMoveRect;
        fMoveRect = Rect{left, top, left + kTacSpriteSize, top + kTacSpriteSize};
        InvalidateRect(&old);
        InvalidateRect(&fMoveRect);
        Update();
        if (gTacScreenHooks.fPresentFrame) gTacScreenHooks.fPresentFrame();
        Delay(2, nullptr);
    }
    fInputEnabled = 1;
    InvalidateRect(&fMoveRect);
    fMoveKind = -1;
    fBattle->fHexes[size_t(from)].fUnit = atFrom;
    fBattle->fHexes[size_t(to)].fUnit = atTo;
    InvalidateHex(from);
    InvalidateHex(to);
    Update();
}

void TTacticalBattleView::ShowSideCoat(int side)
{
    TView* root = this;
    while (root->fSuperView) root = root->fSuperView;
    if (auto* coat = dynamic_cast<TPicture*>(root->FindSubView(MakeFourCC("coat"))))
        coat->SetPicture(int16_t(kTacCoatPicture + CountryOfSide(fBattle, side)), true);
}

TAnimation* TTacticalBattleView::FindBlink() const
{
    TAnimation* blink = gAnimator ? gAnimator->FindAnimationFor(kTacBlinkTag) : nullptr;
    return blink && blink->fView == this ? blink : nullptr;
}

void TTacticalBattleView::RemoveBlink()
{
    // The animator steps its animations through their view: none may outlive this one.
    while (FindBlink()) gAnimator->RemoveAnimationFor(kTacBlinkTag);
}

void TTacticalBattleView::BlinkCurrentUnit()
{
    RemoveBlink();
    const TTacticalUnit* unit = fBattle ? fBattle->fCurrentUnit : nullptr;
    if (!unit || !fBattle->IsHex(unit->fHex)) return;
    if (gAnimator) {
        // Two frames without pictures, 10 animator steps each: the bracket drawn by DrawHex takes the
        // frame's colour. The bracket and its shadow reach one pixel past the hex.
        const Rect hex = GetHexRect(unit->fHex);
        auto* blink = new TAnimation;
        blink->Init(this, Rect{hex.left, hex.top, hex.right + 1, hex.bottom + 1}, 2, 0, kTacBlinkTicks, kTacBlinkTag);
        gAnimator->AddAnimation(blink);
    }
    InvalidateHex(unit->fHex);
}

void TTacticalBattleView::RefreshMarks()
{
    if (!fBattle) {
        fMarks.clear();
        return;
    }
    const size_t count = size_t(std::max(0, fBattle->fHexCount));
    // A view that has not looked yet has just drawn the whole field.
    if (fMarks.size() != count) {
        fMarks.resize(count);
        for (size_t hex = 0; hex < count; ++hex) fMarks[hex] = MarkOf(int(hex));
        return;
    }
    for (size_t hex = 0; hex < count; ++hex) {
        const int mark = MarkOf(int(hex));
        if (mark == fMarks[hex]) continue;
        fMarks[hex] = mark;
        InvalidateHex(int(hex));
    }
}

void TTacticalBattleView::StopBlinking()
{
    RemoveBlink();
    if (fBattle && fBattle->fCurrentUnit) InvalidateUnit(fBattle->fCurrentUnit);
}

uint8_t TTacticalBattleView::BracketColour() const
{
    const TAnimation* blink = FindBlink();
    return blink && blink->fCurrentFrame == 1 ? kInkBlack : kBracketColour;
}

void TTacticalBattleView::PlaySound(int sound)
{
    PlayWidgetSound(sound);
}

void TTacticalBattleView::SetToolbarUnit(TTacticalUnit* unit)
{
    if (fToolbar) fToolbar->SetUnit(unit);
}

void TTacticalBattleView::SetToolbarSecondUnit(TTacticalUnit* unit)
{
    if (fToolbar) fToolbar->SetSecondUnit(unit);
}

void TTacticalBattleView::SetToolbarMode(bool fighting)
{
    if (fToolbar) fToolbar->SetMode(fighting);
}

bool TTacticalBattleView::ConfirmRetreat()
{
    constexpr int kEntryRetreat = 50;
    if (!gViewMgr) return true;
    return gViewMgr->ShowMessageFromList(kTacBattleStrings, kEntryRetreat, 1, true);
}

void TTacticalBattleView::ShowEndDialog(const TacEndDialog& dialog)
{
    constexpr int32_t kEndTemplate = 3821;
    constexpr int16_t kEndFont = 11111;
    // The battle is over: no unit's turn is shown any more, nor told in the bar (a computer's last move).
    RemoveBlink();
    if (fToolbar) fToolbar->SetUnit(nullptr);
    if (gSoundPlayer) gSoundPlayer->PlayOnlyTrack(int16_t(dialog.fMusicTrack), false);
    TView* made = gViewFactory ? gViewFactory->MakeView(kEndTemplate, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(made);
    if (!window) {
        if (made) made->Free();
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG"))))
        picture->SetPicture(int16_t(dialog.fPicture), false);
    auto setText = [window](const char (&id)[5], const std::string& text, int16_t size) {
        TView* view = window->FindSubView(MakeFourCC(id));
        if (auto* deluxe = dynamic_cast<TDeluxeText*>(view)) {
            deluxe->SetTextStyleRec(MakeTextStyle(0, size, kEndFont), false);
            deluxe->SetText(text, false);
        } else if (auto* stat = dynamic_cast<TStaticText*>(view)) {
            stat->SetTextStyle(MakeTextStyle(0, size, kEndFont), false);
            stat->SetText(text, false);
        }
    };
    setText("titl", dialog.fTitle, 12);
    setText("loca", dialog.fLocation, 10);
    setText("info", dialog.fInfo, 10);
    // A battle of many units that left the field names more of them than the picture holds: they are counted.
    if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")));
        info && !dialog.fInfoCounted.empty() && info->GetTextHeight() > info->fSize.v)
        setText("info", dialog.fInfoCounted, 10);
    window->SetModal(true);
    window->SetDefaultAndCancel(MakeFourCC("okay"), kNoIdentifier);
    window->Open();
    // This view may be freed while the dialog is posed (its screen taken down): nothing of it is touched
    // after the pose; the battle redraws the field through its view when that still stands.
    PoseThenCloseAndFree(window);
}

void TTacticalBattleView::ForgetBattle()
{
    RemoveBlink();
    fBattle = nullptr;
    fMarks.clear();
    fHoveredHex = kTacNoHex;
    if (fToolbar) {
        fToolbar->SetUnit(nullptr);
        fToolbar->SetSecondUnit(nullptr);
        fToolbar->fBattle = nullptr;
    }
    ForceRedraw();
}

void TTacticalBattleView::Compose()
{
    if (fBuffer.Width() != fSize.h || fBuffer.Height() != fSize.v) fBuffer = os::Image(fSize.h, fSize.v, true);
    if (fBuffer.IsEmpty()) return;
    fBuffer.Fill(kInkBlack);
    const Rect all{0, 0, fSize.h, fSize.v};
    BlitWorld(fBuffer, fFieldWorld, Rect{fFieldOffset + fScroll, 0, fFieldOffset + fScroll + fSize.h, fSize.v},
              0, 0, all, false);
    if (fBattle) {
        auto shown = [&](int hex) {
            Rect r = GetHexRect(hex);
            r.top -= kTacSpriteRise + 4;
            return Meets(r, all);
        };
        for (int hex = 0; hex < fBattle->fHexCount; ++hex)
            if (shown(hex)) DrawHexGround(hex);
        for (int hex = 0; hex < fBattle->fHexCount; ++hex)
            if (shown(hex)) DrawHex(hex, all);
        for (int hex = 0; hex < fBattle->fHexCount; ++hex)
            if (shown(hex)) DrawHexTop(hex);
    }
    if (fMoveKind >= 0)
        BlitWorld(fBuffer, fSpriteSheet,
                  Rect{fMoveKind * kTacSpriteSize, fMoveRow * kTacSpriteSize, (fMoveKind + 1) * kTacSpriteSize,
                       (fMoveRow + 1) * kTacSpriteSize},
                  fMoveRect.left, fMoveRect.top, all, true);
}

void TTacticalBattleView::Draw(const Rect& rect)
{
    (void)rect;
    Compose();
    if (!fBuffer.IsEmpty()) DrawImageInFrame(fBuffer, GetGlobalFrame(), -1);
}

void TTacticalBattleView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    if (!fInputEnabled || !fBattle) return;
    fBattle->HandleFieldClick(PointToHex(where));
    // The click changed what a click on the hex under the pointer does (a unit placed, moved or fired): the
    // cursor and the info bar say so at once, before the pointer moves.
    if (fBattle && fShown) RefreshPointerHelp();
}

void TTacticalBattleView::RefreshPointerHelp()
{
    if (!fBattle || !fBattle->IsHex(fHoveredHex) || !gInfoBar || !(gInfoBar->fSourceRect == GetGlobalFrame()))
        return;
    const int cursor = fBattle->GetCursorForHex(fHoveredHex);
    fCursorId = int16_t(cursor == 0 || cursor == 999 ? -1 : cursor);
    const PointerPass pass; // what the pointer rests on, not words of the click's own
    ShowHelpAndCursor(Point{}, nullptr);
}

int32_t TTacticalBattleView::DoKeyEvent(KeyEventRec& key)
{
    if (!fBattle) return 0;
    switch (key.fCode) {
    case ' ':
        fBattle->CycleTarget();
        return 1;
    case 'D':
    case 'd':
        fBattle->HandleToolbarCommand(MakeFourCC("done"));
        return 1;
    case 'S':
    case 's':
        fBattle->HandleToolbarCommand(MakeFourCC("skip"));
        return 1;
    case 'H':
    case kHelpKeyCode:
        if (gTacScreenHooks.fShowScreenHelp) gTacScreenHooks.fShowScreenHelp();
        return 1;
    default:
        return 0;
    }
}

bool TTacticalBattleView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    if (!fBattle) return ShowHelpAndCursor(where, cursorRgn);
    // The pointer comes in the view's own coordinates, as it does to DoMouseDown: the hex framed and the
    // cursor shown are the hex a click there acts on.
    const int hex = PointToHex(where);
    const int cursor = fBattle->GetCursorForHex(hex);
    fCursorId = int16_t(cursor == 0 || cursor == 999 ? -1 : cursor);
    TTacticalUnit* there = fBattle->IsHex(hex) ? fBattle->fHexes[size_t(hex)].fUnit : nullptr;
    if (hex != fHoveredHex) {
        const int old = fHoveredHex;
        fHoveredHex = hex;
        InvalidateHex(old);
        InvalidateHex(hex);
        if (fBattle->fOutcome == kTacUndecided) SetToolbarSecondUnit(there);
    } else if (fToolbar && fBattle->fOutcome == kTacUndecided && fToolbar->fSecondUnit != there) {
        SetToolbarSecondUnit(there); // a unit placed or gone under the pointer since
    }
    // The cursor tells what a click on the hex would do, from the first move over it on.
    return ShowHelpAndCursor(where, cursorRgn);
}

bool TTacticalBattleView::ShowHelpAndCursor(Point where, RgnHandle cursorRgn)
{
    (void)where, (void)cursorRgn;
    if (fHelpFlag && gInfoBar) {
        // Over a hex the bar tells what a click there does, else it names the current unit. The text of the
        // same view changes from hex to hex (and under the pointer when a click changed the hex): the bar
        // takes it when it differs from the one shown.
        const std::string hover = HoverText(fHoveredHex);
        const std::string& text = hover.empty() ? fHelpText : hover;
        const Rect source = GetGlobalFrame();
        if (gInfoBar->fSourceRect == source && gInfoBar->GetText() != text) gInfoBar->fSourceRect = Rect{};
        gInfoBar->ShowTextFor(text, source);
    }
    // Cursor ids count from 995: id n is the view manager's cursor n - 995 + 1000, as on the map.
    constexpr int32_t kFirstTacCursor = 995;
    if (fCursorId != -1 && gViewMgr)
        gViewMgr->SetCursor(fCursorId - kFirstTacCursor + kFirstCursorId);
    else
        os::SetWindowCursor(0);
    return true;
}

void TTacticalBattleView::DrawCross(const Rect& r, int color, bool edged)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const Rect all{0, 0, fSize.h, fSize.v};
    // Arms two pixels thick, nine long, edged in black: a mark that shows on every ground of the field.
    auto cross = [&](int grow, uint8_t ink) {
        FillRect(fBuffer,
                 Rect{cx - kCrossArm - grow, cy - 1 - grow, cx + kCrossArm + 1 + grow, cy + 1 + grow}, all,
                 ink);
        FillRect(fBuffer,
                 Rect{cx - 1 - grow, cy - kCrossArm - grow, cx + 1 + grow, cy + kCrossArm + 1 + grow}, all,
                 ink);
    };
    if (edged) cross(1, kInkBlack);
    cross(0, uint8_t(color));
}

void TTacticalBattleView::DrawBracket(const Rect& r, int color)
{
    const Rect all{0, 0, fSize.h, fSize.v};
    const uint8_t c = uint8_t(color);
    constexpr int k = 6;
    // The four corners, 6-pixel lines each.
    FillRect(fBuffer, Rect{r.left, r.top, r.left + k, r.top + 1}, all, c);
    FillRect(fBuffer, Rect{r.left, r.top, r.left + 1, r.top + k}, all, c);
    FillRect(fBuffer, Rect{r.right - k, r.top, r.right, r.top + 1}, all, c);
    FillRect(fBuffer, Rect{r.right - 1, r.top, r.right, r.top + k}, all, c);
    FillRect(fBuffer, Rect{r.left, r.bottom - 1, r.left + k, r.bottom}, all, c);
    FillRect(fBuffer, Rect{r.left, r.bottom - k, r.left + 1, r.bottom}, all, c);
    FillRect(fBuffer, Rect{r.right - k, r.bottom - 1, r.right, r.bottom}, all, c);
    FillRect(fBuffer, Rect{r.right - 1, r.bottom - k, r.right, r.bottom}, all, c);
}

void TTacticalBattleView::BlitToBuffer(GWorldPtr sheet, const Rect& source, int x, int y, bool transparent)
{
    BlitWorld(fBuffer, sheet, source, x, y, Rect{0, 0, fSize.h, fSize.v}, transparent);
}

void TTacticalBattleView::FillBox(const Rect& r, uint8_t colour)
{
    FillRect(fBuffer, r, Rect{0, 0, fSize.h, fSize.v}, colour);
}

void TTacticalBattleView::FrameBox(const Rect& r, uint8_t colour)
{
    FrameInImage(fBuffer, r, Rect{0, 0, fSize.h, fSize.v}, colour);
}

void TTacticalBattleView::DrawFlag(int country, int left, int top, uint8_t frame)
{
    const int column = TMapMgr::GetFlagColumn(country);
    BlitToBuffer(fFlagSheet, Rect{column, 0, column + 9, 6}, left, top, false);
    FrameBox(Rect{left - 1, top - 1, left + 10, top + 7}, frame);
}

void TTacticalBattleView::DrawRunningAnimation(const Rect& r)
{
    if (fAnimPicture < 0 || !Meets(fAnimRect, r)) return;
    if (GWorldPtr frame = MakeGWorldFromPicture(int16_t(fAnimPicture))) {
        BlitWorld(fBuffer, frame,
                  Rect{0, 0, fAnimRect.right - fAnimRect.left, fAnimRect.bottom - fAnimRect.top},
                  fAnimRect.left, fAnimRect.top, fAnimRect, true);
        TDisplayMgr::DisposeWorld(&frame);
    }
}

void TTacticalBattleView::AttachToolbar(TTacticalBattle* battle)
{
    TView* root = this;
    while (root->fSuperView) root = root->fSuperView;
    fToolbar = dynamic_cast<TTacticalToolbar*>(root->FindSubView(MakeFourCC("tool")));
    if (!fToolbar) {
        ReportNilPointer("UTacViews");
        return;
    }
    fToolbar->fBattle = battle;
    fToolbar->fSpriteSheet = fSpriteSheet;
    fToolbar->fExperienceSheet = fExperienceSheet;
    fToolbar->fBattleView = this;
    fToolbar->SetUnit(battle ? battle->fCurrentUnit : nullptr);
    fToolbar->SetMode(false);
}

// ---- TTacArmyView ----

void TTacArmyView::Setup(int battlefield, TTacticalBattle* battle)
{
    fBattle = battle;
    DisposeWorlds();
    fColumns = kTacLandRowLength;
    fFieldWidth = battle ? battle->fFieldWidth : kTacLandRowLength;
    fFieldWorld = NewWidgetWorld(Rect{0, 0, kTacFieldWorldWidth, kTacFieldWorldHeight});
    if (fFieldWorld && fFieldWorld->fImage) {
        os::Image& field = *fFieldWorld->fImage;
        field.Fill(Code(52));
        const Rect all{0, 0, kTacFieldWorldWidth, kTacFieldWorldHeight};
        if (GWorldPtr picture = MakeGWorldFromPicture(int16_t(kTacFieldPicture + std::clamp(battlefield, 0, 3)))) {
            BlitWorld(field, picture, all, 0, 0, all, false);
            TDisplayMgr::DisposeWorld(&picture);
        }
        if (battle && battle->fFortLevel > 0) {
            if (GWorldPtr fort = MakeGWorldFromPicture(kTacFortPicture)) {
                BlitWorld(field, fort, Rect{0, 0, 286, kTacFieldWorldHeight}, kTacFieldWorldWidth - 286, 0, all,
                          false);
                TDisplayMgr::DisposeWorld(&fort);
            }
        }
    }
    fSpriteSheet = MakeGWorldFromPicture(kTacSpriteSheet);
    const int fort = battle ? battle->fFortLevel : 0;
    fWallSheet = MakeGWorldFromPicture(int16_t(fort >= 2 ? kTacWallSheet + fort : kTacWallSheet + 1));
    fTrenchSheet = MakeGWorldFromPicture(kTacTrenchSheet);
    fFlagSheet = MakeGWorldFromPicture(kTacFlagSheet);
    fExperienceSheet = MakeGWorldFromPicture(kTacExperienceSheet);
    fHoveredHex = kTacNoHex;
    fScroll = 0;
    fFieldPixelWidth = int16_t(kTacHexWidth * (fFieldWidth + 1));
    fFieldOffset = int16_t((kTacLandRowLength - fFieldWidth) * kTacHexWidth);
    AttachToolbar(battle);
    if (battle) {
        battle->fView = this;
        ShowSideCoat(battle->fSideToMove);
    }
    fMarks.clear();
    RefreshMarks();
    ForceRedraw();
    if (TWindow* window = GetWindow()) window->Update();
}

Rect TTacArmyView::GetSpriteRect(const TTacticalUnit* unit) const
{
    if (!unit || !fBattle || !fBattle->IsHex(unit->fHex)) return Rect{};
    const int hex = unit->fHex;
    const BattleHexRec& rec = fBattle->fHexes[size_t(hex)];
    if (unit->GetUnitClass() == kTacEngineerClass && (rec.fTrench & 0x3f) != 0) return Rect{};
    // A garrison stands in its own hex as every unit does: the data set's works (the wall sheet's fort
    // pieces) are drawn around a figure in its place, the parapet over its legs.
    Rect r = GetHexRect(hex);
    r.top -= kTacSpriteRise;
    return r;
}

Rect TTacArmyView::GetUnitRect(const TTacticalUnit* unit) const
{
    return TTacticalBattleView::GetUnitRect(unit);
}

void TTacArmyView::DrawWall(int hex, const Rect& r)
{
    // The wall sheet: 50-pixel pieces side by side: odd-row piece, even-row piece, joining piece, each
    // standing, broken and as a gate (open, held); 50 pixels high, standing 20 above the hex.
    const Rect all{0, 0, fSize.h, fSize.v};
    const int row = fBattle->RowOf(hex);
    const BattleHexRec& rec = fBattle->fHexes[size_t(hex)];
    auto piece = [&](int kind, int at) {
        int variant = 0;
        if (!fBattle->IsStandingWall(hex)) variant = 1;
        if (fBattle->IsGateHex(hex)) variant = rec.fUnit ? 3 : 2;
        const int cell = kind * 4 + variant;
        BlitWorld(fBuffer, fWallSheet, Rect{cell * 50, 0, cell * 50 + 50, 50}, at, r.top - kTacSpriteRise, all,
                  true);
    };
    if (rec.fFort >= 2) piece((row & 1) ? 0 : 1, r.left);
    if (!(row & 1) && fBattle->ColumnOf(hex) > 0 && fBattle->fHexes[size_t(hex - 1)].fFort >= 2)
        piece(2, r.left - kTacHexWidth / 2);
}

void TTacArmyView::DrawUnit(const TTacticalUnit* unit, const Rect& r)
{
    const Rect all{0, 0, fSize.h, fSize.v};
    if (unit == fBattle->fCurrentUnit) {
        DrawBracket(r, BracketColour());
        DrawBracket(Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, kInkBlack);
    }
    const Rect sprite = GetSpriteRect(unit);
    const int kind = KindOf(unit);
    const int side = unit->fSide & 1;
    if (sprite.right > sprite.left) {
        BlitWorld(fBuffer, fSpriteSheet,
                  Rect{kind * kTacSpriteSize, side * kTacSpriteSize, (kind + 1) * kTacSpriteSize,
                       (side + 1) * kTacSpriteSize},
                  sprite.left, sprite.top, all, true);
        if (unit->fMayFire) FrameBox(sprite, kInkBlack);
        if (unit->fStatus == kTacRouted) DrawRoutMark(sprite, kind, side);
    }
}

void TTacArmyView::DrawHexTop(int hex)
{
    if (!fBattle || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return;
    if (const TTacticalUnit* unit = fBattle->fHexes[size_t(hex)].fUnit) DrawUnitBar(unit, GetHexRect(hex));
}

void TTacArmyView::DrawUnitBar(const TTacticalUnit* unit, const Rect& r)
{
    const Rect all{0, 0, fSize.h, fSize.v};
    // The strength and morale bar under the sprite, the owner's flag left of it.
    const int barLeft = r.left + 20;
    const int barTop = r.bottom - 4;
    const Rect bar{barLeft, barTop, barLeft + 20, barTop + 3};
    FillRect(fBuffer, bar, all, Code(51));
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    const int morale = army ? army->fMorale : unit->fStrength;
    FillRect(fBuffer, Rect{barLeft, barTop, barLeft + std::clamp((unit->fStrength + 24) / 25, 0, 20), barTop + 2},
             all, Code(6));
    FillRect(fBuffer, Rect{barLeft, barTop + 2, barLeft + std::clamp((morale + 24) / 25, 0, 20), barTop + 3}, all,
             Code(52));
    FrameBox(Rect{bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1}, kInkBlack);
    DrawFlag(unit->fOwner, barLeft - 11, barTop - 2, unit->fMayFire ? kInkWhite : kInkBlack);
}

void TTacArmyView::DrawRoutMark(const Rect& sprite, int kind, int side)
{
    // Every other pixel of the figure turns white: the unit stands pale, its order broken.
    const os::Image* sheet = fSpriteSheet && fSpriteSheet->fImage ? fSpriteSheet->fImage.get() : nullptr;
    for (int y = 0; sheet && y < kTacSpriteSize; ++y) {
        const int sy = side * kTacSpriteSize + y;
        const int dy = sprite.top + y;
        if (sy >= sheet->Height() || dy < 0 || dy >= fBuffer.Height()) continue;
        const uint8_t* in = sheet->Line(sy);
        uint8_t* out = fBuffer.Line(dy);
        for (int x = (y & 1); x < kTacSpriteSize; x += 2) {
            const int sx = kind * kTacSpriteSize + x;
            const int dx = sprite.left + x;
            if (sx >= sheet->Width() || dx < 0 || dx >= fBuffer.Width() || in[sx] == kTransparent) continue;
            out[dx] = kInkWhite;
        }
    }
    // A white flag on a black pole in the sprite's upper corner toward its own edge, flying inward.
    const int poleX = side == 0 ? sprite.left + 4 : sprite.right - 5;
    const int flagLeft = side == 0 ? poleX + 1 : poleX - 11;
    FillBox(Rect{poleX, sprite.top + 2, poleX + 1, sprite.top + 20}, kInkBlack);
    FillBox(Rect{flagLeft, sprite.top + 2, flagLeft + 11, sprite.top + 10}, kInkBlack);
    FillBox(Rect{flagLeft + 1, sprite.top + 3, flagLeft + 10, sprite.top + 9}, kInkWhite);
}

void TTacArmyView::DrawHexGround(int hex)
{
    if (!fBattle || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return;
    const Rect all{0, 0, fSize.h, fSize.v};
    const Rect r = GetHexRect(hex);
    const BattleHexRec& rec = fBattle->fHexes[size_t(hex)];
    // Trenches: one piece of the sheet by the hex's links (pieces 50 wide: direction d at d, a pit at 6).
    if (rec.fTrench & 0x3f) {
        for (int d = 0; d < 6; ++d)
            if (rec.fTrench & (1 << d))
                BlitWorld(fBuffer, fTrenchSheet, Rect{d * 50, 0, d * 50 + 50, 30}, r.left, r.top, all, true);
        if (rec.fTrench & kTrenchFresh)
            BlitWorld(fBuffer, fTrenchSheet, Rect{300, 0, 350, 30}, r.left, r.top, all, true);
    }
}

void TTacArmyView::DrawHex(int hex, const Rect& clip)
{
    (void)clip;
    if (!fBattle || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return;
    const Rect all{0, 0, fSize.h, fSize.v};
    const Rect r = GetHexRect(hex);
    const BattleHexRec& rec = fBattle->fHexes[size_t(hex)];
    // 1. Walls.
    if (fBattle->fFortLevel >= 2) DrawWall(hex, r);
    const int mark = MarkOf(hex);
    // 2. The free deployment hexes of the side to move.
    if (mark & kMarkDeploy) {
        DrawCross(r, Code(53), true);
        DrawCross(Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, Code(52), false);
    }
    // 3. The trenches were drawn with the ground of every hex (DrawHexGround).
    // 4. A fort hex's works: back piece by pose, then the front piece after the unit.
    const int pose = rec.fFort == 1 ? GetFortPose(hex) : -1;
    if (pose >= 0)
        BlitWorld(fBuffer, fWallSheet, Rect{600 + pose * 50, 0, 650 + pose * 50, 50}, r.left,
                  r.top - kTacSpriteRise, all, true);
    // 5. The unit and the works in front of it (its bar and flag come last of all, DrawHexTop).
    if (rec.fUnit) DrawUnit(rec.fUnit, r);
    if (pose >= 0)
        BlitWorld(fBuffer, fWallSheet, Rect{600 + pose * 50, 50, 650 + pose * 50, 100}, r.left,
                  r.top - kTacSpriteRise, all, true);
    // 6. The running animation of the hex.
    DrawRunningAnimation(r);
    // 7. Move marks.
    if (mark & kMarkLeave)
        DrawCross(r, kBracketColour, true);
    else if (mark & kMarkThreat)
        DrawCross(r, Code(51), true);
    else if (mark & kMarkMove)
        DrawCross(r, Code(52), true);
    // The hex under the pointer.
    if (hex == fHoveredHex) DrawBracket(r, kInkBlack);
}

int TTacArmyView::MarkOf(int hex) const
{
    if (!fBattle || !fBattle->IsHex(hex) || fBattle->fHexes.size() != size_t(fBattle->fHexCount)) return 0;
    // An ended battle marks nothing: the field stands as it ended under the end picture.
    if (fBattle->fOutcome != kTacUndecided) return 0;
    int mark = 0;
    if (fBattle->fFighting == 0 && fBattle->RowOf(hex) >= 1 && !fBattle->fHexes[size_t(hex)].fUnit &&
        fBattle->IsDeployHex(hex))
        mark |= kMarkDeploy;
    // The current unit's reach while it does not move: a unit on its way is drawn over bare ground.
    if (!fBattle->fUnitMoving && fBattle->fMoveCost.size() == size_t(fBattle->fHexCount) &&
        fBattle->fMoveCost[size_t(hex)] > 0) {
        // A cross on the home edge (leaving the field), else on a threatened hex, else a plain one.
        const bool homeEdge = fBattle->fSideToMove == 0 ? fBattle->ColumnOf(hex) == 0
                                                        : fBattle->ColumnOf(hex) == fBattle->fFieldWidth - 1;
        const bool threat = fBattle->fThreat.size() == size_t(fBattle->fHexCount) && fBattle->fThreat[size_t(hex)];
        mark |= homeEdge ? kMarkLeave : threat ? kMarkThreat : kMarkMove;
    }
    return mark;
}

std::string TTacArmyView::HoverText(int hex) const
{
    if (!fBattle || !fBattle->IsHex(hex) || fBattle->fOutcome != kTacUndecided) return {};
    const int item = fBattle->GetClickHelpItem(hex);
    if (item == kTacHelpNone) return {};
    std::string pattern;
    if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, item, pattern);
    std::string text;
    FormatText(text, pattern, {TacUnitName(fBattle->fCurrentUnit), TacUnitName(fBattle->fHexes[size_t(hex)].fUnit)});
    return text;
}

// ---- Registration ----

void RegisterTacViewClasses()
{
    static const bool registered = [] {
        os::detail::RegisterClass(&TTacticalBattleView::kRuntimeClass);
        os::detail::RegisterClass(&TTacArmyView::kRuntimeClass);
        os::detail::RegisterClass(&TTacticalToolbar::kRuntimeClass);
        os::detail::RegisterClass(&TTacticalHolaPicture::kRuntimeClass);
        os::detail::RegisterClass(&TTacticalAdiosPicture::kRuntimeClass);
        return true;
    }();
    (void)registered;
}
