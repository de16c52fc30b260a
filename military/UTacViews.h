// The land battle screen a person commands a side from: the battlefield view ('DLOG' of screen 3800) that
// draws the field, walls, trenches, fort hexes, units and move marks, turns clicks and keys into engine
// calls, scrolls the field and plays the battle's animations; the battle toolbar ('tool') with its buttons
// and the current and pointed-at units; the start picture of dialog 3865 and the end picture of dialog 3821.
// The engine reaches the screen only through TTacBattleView. The field view's base and the toolbar serve the
// sea battle screen too (military/UTacNavyViews.h), which lays its own field out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/USmallViews.h"
#include "military/UTacBattle.h"
#include "oslayer/Gfx.h"
#include "platform/QuickDraw.h"

class TTacticalToolbar;
class TArmyPlayer;
class TAnimation;

// Geometry of the field.
constexpr int32_t kTacHexWidth = 50;
constexpr int32_t kTacRowHeight = 30;
constexpr int32_t kTacSpriteSize = 50;
constexpr int32_t kTacFieldWorldWidth = 1500;
constexpr int32_t kTacFieldWorldHeight = 450;
constexpr int32_t kTacSpriteRise = 20;   // a sprite stands this far above its hex
constexpr int32_t kTacUnitRectRise = 24; // a unit's redraw rectangle
constexpr int32_t kTacNoHex = -1;

// Pictures of the battle screen.
constexpr int16_t kTacCoatPicture = 3750;  // + country
constexpr int16_t kTacSpriteSheet = 3810;  // 50 x 50 cells: column kind, row 0 facing right, 1 left
constexpr int16_t kTacWallSheet = 3814;    // + fort level (3816-3818); 3815 without a fort
constexpr int16_t kTacTrenchSheet = 3819;  // one hex wide pieces
constexpr int16_t kTacFieldPicture = 3850; // + battlefield type
constexpr int16_t kTacFortPicture = 3854;  // 286 x 450, over the field's right edge
constexpr int16_t kTacUnitPicture = 3870;  // + 2 x kind + side
constexpr int16_t kTacFlagSheet = 580;     // the small flags, 9 x 6
constexpr int16_t kTacExperienceSheet = 800; // the map screens' first sheet: merit stars 11 wide, rows 0-9
constexpr int16_t kTacDoneFighting = 3790, kTacRetreatFighting = 3792;
constexpr int16_t kTacDoneDeploying = 3796, kTacRetreatDeploying = 3794;
constexpr int32_t kTacBlinkTag = 10001;
constexpr int32_t kTacBlinkTicks = 10; // animator steps a blink frame lasts
// How long a sight of the computer's play is held on a display: 20 ticks, a third of a second.
constexpr int32_t kTacFollowTicks = 20;

// Pure geometry, shared by the views and their tests.
// The hex under a point of the view: row and column limited to the field (width W played columns).
int TacPointToHex(Point point, int scroll, int fieldWidth, int rows = kTacLandRows);
// The hex's rectangle in the view for the scroll.
Rect TacHexRect(int hex, int scroll);
// The scroll that brings the hex into a view of the width, or the scroll unchanged when it is in view.
int TacScrollForHex(int hex, int scroll, int viewWidth, int fieldPixelWidth);
// The largest scroll of the field: a multiple of the hex width that keeps every hex of the last column in
// the view (field pixel width = hex width x (played columns + 1)).
int TacLastScroll(int viewWidth, int fieldPixelWidth);
// The fort pose (0-6) of a fort hex from its neighbours being fort hexes.
int TacFortPose(const TTacticalBattle& battle, int hex);
// Pixels of the experience strip of a unit: 11 a level, 5 more for a half level.
int TacExperienceStripWidth(int level, int experience);

// ---- The battlefield views ----

class TTacticalBattleView : public TView, public TTacBattleView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTacticalBattle* fBattle = nullptr;
    GWorldPtr fFieldWorld = nullptr;  // the whole field, 1500 x 450
    GWorldPtr fSpriteSheet = nullptr; // 3810
    GWorldPtr fWallSheet = nullptr;   // 3814 + fort level or 3815
    GWorldPtr fTrenchSheet = nullptr; // 3819
    GWorldPtr fFlagSheet = nullptr;   // the small flags
    GWorldPtr fExperienceSheet = nullptr; // 800, lent to the toolbar
    int16_t fScroll = 0;
    int16_t fFieldPixelWidth = 0;
    int32_t fColumns = kTacLandRowLength;
    int32_t fHoveredHex = kTacNoHex;
    uint8_t fInputEnabled = 1;
    // The running one-time animation: its rectangle, picture and tag (-1 none).
    Rect fAnimRect{};
    int32_t fAnimPicture = -1;
    // The move animation: the sprite's rectangle and cell, -1 when none runs.
    Rect fMoveRect{};
    int32_t fMoveKind = -1;
    int32_t fMoveRow = 0;
    TTacticalToolbar* fToolbar = nullptr;
    int16_t fFieldOffset = 0;
    os::Image fBuffer; // what the view shows, top-down
    std::vector<int> fMarks; // MarkOf of every hex when the view last looked (RefreshMarks)

    TTacticalBattleView() = default;
    TTacticalBattleView(const TTacticalBattleView& other) : TView(other) {}
    ~TTacticalBattleView() override;
    TObject* Clone() const override { return new TTacticalBattleView(*this); }

    // Engine operations (TTacBattleView).
    void InvalidateHex(int hex) override;
    void InvalidateUnit(TTacticalUnit* unit) override;
    void ScrollToHex(int hex) override;
    void ScrollToFront(int ownBackHex, int ownFrontHex, int enemyHex, bool fighting) override;
    void FollowAction(int fromHex, int toHex) override;
    void HoldFrame() override;
    void PlayHexAnimation(int hex, int picture, int frames) override;
    void PlayRaisedHexAnimation(int hex, int picture, int frames) override;
    void AnimateMove(TTacticalUnit* unit, int from, int to) override;
    void ShowSideCoat(int side) override;
    void BlinkCurrentUnit() override;
    void StopBlinking() override;
    void ForceRedraw() override { TView::ForceRedraw(); }
    // Any hex whose mark changed since the view last looked is redrawn first: the engine changes the marks
    // of hexes far from the units it redraws.
    void Update() override
    {
        RefreshMarks();
        TView::Update();
    }
    void RefreshMarks() override;
    void PlaySound(int sound) override;
    void SetToolbarUnit(TTacticalUnit* unit) override;
    void SetToolbarSecondUnit(TTacticalUnit* unit) override;
    void SetToolbarMode(bool fighting) override;
    bool ConfirmRetreat() override;
    void ShowEndDialog(const TacEndDialog& dialog) override;
    void ForgetBattle() override;

    // Plays the pictures picture .. picture + frames - 1 over the rectangle, ticks per frame each; clicks
    // are ignored meanwhile.
    virtual void PlayAnimation(const Rect& rect, int picture, int frames, int tag, int ticksPerFrame);
    virtual void ScrollByKey(int code);
    virtual void DrawHex(int hex, const Rect& clip) { (void)hex, (void)clip; }
    // What lies flat on the ground of a hex (its trenches): drawn for every hex before any hex's unit, so
    // that a neighbour's works never cover a unit's flag and bars.
    virtual void DrawHexGround(int hex) { (void)hex; }
    // What stands over every hex's figures and works (a unit's strength bar and flag): drawn for every hex
    // after all of them, so that no neighbour's figure or a garrison's parapet covers them.
    virtual void DrawHexTop(int hex) { (void)hex; }
    // The mark the hex shows (0 none): a free deployment hex, or a hex of the current unit's move range by
    // the colour of its cross. Two different values draw differently.
    virtual int MarkOf(int hex) const
    {
        (void)hex;
        return 0;
    }
    virtual Rect GetUnitRect(const TTacticalUnit* unit) const;
    // The field's geometry: the hex under a point of the view, a hex's rectangle for the scroll, the scroll
    // that brings a hex into sight, and where a unit's sprite stands on a hex (the move animation draws it
    // there). The land field's rows run across the view.
    virtual int PointToHex(Point point) const;
    virtual Rect GetHexRect(int hex) const { return TacHexRect(hex, fScroll); }
    virtual int ScrollForHex(int hex) const;
    virtual Rect SpriteRectAt(int hex) const;
    // What the info bar says while the pointer is over the hex: what a click there does; empty where the
    // view's own help text (the current unit's name) stands.
    virtual std::string HoverText(int hex) const
    {
        (void)hex;
        return {};
    }

    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn) override;
    void Free() override;

    // While the info bar shows this view's text (the pointer last rested over the field): the cursor and the
    // bar brought up to date for the framed hex, after a click or a change of the current unit.
    void RefreshPointerHelp();
    // The whole view composed into the buffer (what Draw shows); tests read it.
    void Compose();
    // The colour of the current unit's bracket: the blink animation's frame (19, then black).
    uint8_t BracketColour() const;

protected:
    void DisposeWorlds();
    // The current unit's blink animation when it runs over this view, null otherwise.
    TAnimation* FindBlink() const;
    void RemoveBlink();
    int FieldWidth() const { return fBattle ? fBattle->fFieldWidth : kTacLandRowLength; }
    // The marks both fields share, drawn into the buffer: a cross at the hex's centre (edged: first a black
    // rim one pixel wide), the corner bracket of a hex, the running animation where it meets the hex, and the
    // toolbar found in the view's window, given the battle and the view's sheets.
    void DrawCross(const Rect& r, int color, bool edged);
    void DrawBracket(const Rect& r, int color);
    void DrawRunningAnimation(const Rect& r);
    void AttachToolbar(TTacticalBattle* battle);
    // Drawing into the buffer, clipped to the view: a piece of a sheet (its key colour left out when
    // transparent), a filled and a framed box, and the flag of a country (9 x 6) framed in the colour.
    void BlitToBuffer(GWorldPtr sheet, const Rect& source, int x, int y, bool transparent);
    void FillBox(const Rect& r, uint8_t colour);
    void FrameBox(const Rect& r, uint8_t colour);
    void DrawFlag(int country, int left, int top, uint8_t frame);
};

class TTacArmyView : public TTacticalBattleView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fFieldWidth = 0;

    TObject* Clone() const override { return new TTacArmyView(*this); }

    // The pictures of the battlefield type, the toolbar and the coat; the battle draws here from now on.
    void Setup(int battlefield, TTacticalBattle* battle);
    void DrawHex(int hex, const Rect& clip) override;
    void DrawHexGround(int hex) override;
    void DrawHexTop(int hex) override;
    Rect GetSpriteRect(const TTacticalUnit* unit) const;
    Rect GetUnitRect(const TTacticalUnit* unit) const override;
    int MarkOf(int hex) const override;
    int GetFortPose(int hex) const { return fBattle ? TacFortPose(*fBattle, hex) : 6; }
    std::string HoverText(int hex) const override;

private:
    void DrawWall(int hex, const Rect& r);
    // The unit's figure (with the current unit's bracket and the frame of one that may still fire), and its
    // strength and morale bar with its owner's flag, which DrawHexTop draws over every figure and work (a
    // garrison in its entrenchments shows them as every unit does).
    void DrawUnit(const TTacticalUnit* unit, const Rect& r);
    void DrawUnitBar(const TTacticalUnit* unit, const Rect& r);
    // A routed unit: its sprite paled by a white chequer and a white flag on a pole over its corner.
    void DrawRoutMark(const Rect& sprite, int kind, int side);
};

// ---- The toolbar and the two pictures ----

class TTacticalToolbar : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTacticalBattle* fBattle = nullptr;
    TTacticalUnit* fCurrentUnit = nullptr;
    TTacticalUnit* fSecondUnit = nullptr;
    GWorldPtr fSpriteSheet = nullptr; // the view's, not owned
    GWorldPtr fExperienceSheet = nullptr; // the view's, not owned
    TTacticalBattleView* fBattleView = nullptr;
    uint8_t fFighting = 0;

    TObject* Clone() const override { return new TTacticalToolbar(*this); }

    virtual void SetUnit(TTacticalUnit* unit);
    virtual void SetSecondUnit(TTacticalUnit* unit);
    void SetMode(bool fighting);

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
};

class TTacticalHolaPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TObject* Clone() const override { return new TTacticalHolaPicture(*this); }
    void Setup(int attackerCountry, int defenderCountry, bool localSideAttacks, int province);
};

class TTacticalAdiosPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TObject* Clone() const override { return new TTacticalAdiosPicture(*this); }
    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
};

// What the views ask of screens above them. Nothing installed: the start picture shows no map and the
// help key does nothing.
struct TacScreenHooks {
    // Renders the map preview view and marks the province on it.
    void (*fShowProvinceOnPreview)(TView* preview, int province) = nullptr;
    void (*fShowScreenHelp)() = nullptr;
    // Shows the drawn frame on the display now: the computer's moves and their animations run inside one
    // call, without the message loop that would present the frame when idle.
    void (*fPresentFrame)() = nullptr;
};
extern TacScreenHooks gTacScreenHooks;

// The start picture of a person's side: dialog 3865, posed until closed. True when closed with 'okay'
// (the computer plays the side).
bool PoseBattleStartPicture(TArmyPlayer& side);

// Registers the battle screen's view classes once.
void RegisterTacViewClasses();
