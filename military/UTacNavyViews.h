// The sea battle screen (screen 3900): the sea field view ('DLOG') that draws the water, the ships with
// their hull, crew and sails, the marks of the current ship's sailing range or of the free deployment hexes,
// and turns clicks into engine calls; and the sea toolbar ('tool'), the land toolbar with the aiming of the
// guns (at the crew, the hull or the sails) and the wind.
//
// The sea field's rows run along the battle, so the view lays them side by side across the screen, 50 pixels
// apart, and the six hexes of a row one below the other, 64 pixels apart, an odd row's half a hex lower:
// the fleets face each other from the left and the right, as the armies do on land, and the field scrolls
// sideways. The field's top edge is 17 pixels down the view.
#pragma once

#include <cstdint>
#include <string>

#include "military/UTacViews.h"

class TNavyBattle;

constexpr int32_t kSeaRowStep = 50;
constexpr int32_t kSeaHexHeight = 64;
constexpr int32_t kSeaFieldTop = 17;
constexpr int16_t kSeaFieldPicture = 3855; // 1500 x 450: the water with the field's hexes
constexpr int16_t kSeaShipSheet = 3811;    // 50 x 50 cells: column = sea type, row 0 facing right, 1 left
constexpr int16_t kSeaWindPicture = 3842;  // + the direction the wind blows toward (0-5)
// The end of a sea battle: open sea, won (a warship under the standard) or lost, + the power at the controls.
constexpr int16_t kSeaEndWonPicture = 3828;
constexpr int16_t kSeaEndLostPicture = 3856;

// Pure geometry of the sea field, shared by the view and its tests.
// The hex under a point of the view (W rows in play); a point outside the field maps to the nearest hex.
int TacSeaPointToHex(Point point, int scroll, int fieldWidth);
// The hex's rectangle in the view for the scroll.
Rect TacSeaHexRect(int hex, int scroll);
// The scroll that brings the hex's row into a view of the width, or the scroll unchanged when it is in view.
int TacSeaScrollForHex(int hex, int scroll, int viewWidth, int fieldPixelWidth);
// The end picture of a sea battle won or lost by the side of the power at the controls (0-6).
int TacSeaEndPicture(bool won, int power);

class TTacNavyView : public TTacticalBattleView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TObject* Clone() const override { return new TTacNavyView(*this); }

    // The water, the ship sheet, the toolbar (with the wind) and the coat; the battle draws here from now on.
    void Setup(TNavyBattle* battle);

    int PointToHex(Point point) const override;
    Rect GetHexRect(int hex) const override { return TacSeaHexRect(hex, fScroll); }
    int ScrollForHex(int hex) const override;
    Rect SpriteRectAt(int hex) const override;
    Rect GetUnitRect(const TTacticalUnit* unit) const override;
    void DrawHex(int hex, const Rect& clip) override;
    int MarkOf(int hex) const override;
    void ShowWind(int direction) override;
    // The end dialog over the sea's own end picture.
    void ShowEndDialog(const TacEndDialog& dialog) override;

private:
    void DrawShip(const TTacticalUnit* unit, const Rect& r);
};

class TTacNavyToolbar : public TTacticalToolbar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TObject* Clone() const override { return new TTacNavyToolbar(*this); }

    // No unit pictures: the current ship is named in the info bar while the pointer is over the field; a
    // ship the computer commands is told in the bar as it sails and fires.
    void SetUnit(TTacticalUnit* unit) override;
    // What the bar says while the ship, of a side the computer commands, acts; empty for a person's ship or
    // outside the fight.
    std::string ComputerMoveText(const TTacticalUnit* unit) const;
    void SetSecondUnit(TTacticalUnit* unit) override { (void)unit; }
    // 'wind' shows picture 3842 + the direction.
    void SetWind(int direction);
    // Selects the radio item of the aiming mode (0 hull, 1 crew, 2 sails).
    void ShowAim(int mode);

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;

private:
    std::string fShownMoveText; // the computer's move the bar was given last, empty none
};

// Registers the sea battle screen's view classes once.
void RegisterTacNavyViewClasses();
