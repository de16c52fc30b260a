// The page view of the military books (garrison, task force, battle units) and the picture check box their
// rows choose units with. The page draws its rows' pictures from a background world: the strategic map
// view's tile strip, borrowed while the page is open, or a world of its own when no map screen is up.
#pragma once

#include <cstdint>
#include <string>

#include "framework/TControl.h"
#include "framework/UBook.h"
#include "framework/UViewMgr.h"

class TMapDialog;
class TMapUberPicture;

class TMilitaryPageView : public TPageView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fBackground = nullptr; // borrowed from the map view, or owned when fOwnsBackground
    bool fOwnsBackground = false;
    TMapDialog* fBorrowedFrom = nullptr; // the map view whose strip is borrowed; none when owned

    TMilitaryPageView() = default;
    TMilitaryPageView(const TMilitaryPageView& other) : TPageView(other) {}
    ~TMilitaryPageView() override;

    // The picture goes into the background world at (0, 0).
    virtual void DrawBackground(int16_t pictureId);
    // Two pages side by side, paginated, page 1 shown, the book's corners updated.
    virtual void Relayout();

    void DoPostCreate(int32_t context) override;
    void Close() override;
    void Free() override;
    TObject* Clone() const override { return new TMilitaryPageView(*this); }

protected:
    void GiveBackBackground();
};

// A control showing one of two adjacent cells of a source world: the unchecked cell at the column, the
// checked (or highlighted) one a box width to its right.
class TArmyCheckBox : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fChecked = 0;
    int32_t fColumn = 0;
    uint8_t fShifted = 0;
    GWorldPtr fSource = nullptr; // not owned; none draws nothing

    TArmyCheckBox() { fEventNumber = 4; }

    void Init(TView* superView, Point location, Point size, GWorldPtr source, int32_t column);
    virtual bool IsChecked() const { return fChecked != 0; }
    virtual void SetChecked(bool checked, bool redraw);
    virtual void UpdateLook(bool redraw);
    virtual void Toggle(bool redraw) { SetChecked(!IsChecked(), redraw); }
    virtual void FlipIf(bool state, bool redraw);
    virtual void UpdateWindow();

    void SetHilite(bool on, bool redraw) override;
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TArmyCheckBox(*this); }
};

// ---- Shared by the military rows ----

// The strategic map screen's frame and its map view while the map screen is up; none otherwise.
TMapUberPicture* CurrentMapFrame();
// The great power at the controls, -1 none.
int32_t LocalGreatPowerId();
// Item n of a string list the way the game's text routine reads it (entry n + 1).
std::string RosterListText(int32_t list, int32_t item);
// Entry n of a string list, as the help-text and message-box routines read it.
std::string RosterEntryText(int32_t list, int32_t entry);
// The segments of a condition or strength bar: 1-20.
int32_t BarSegments(int32_t value, int32_t maximum);
// The colour row of the bar in detail world 0 by its segment count.
int32_t BarColorRow(int32_t segments);
// The bar of that many segments with its frame: the segments' top-left at `at`, the frame's lines through
// the three corners given.
void DrawSegmentBar(int32_t segments, Point at, Point frameTopLeft, Point frameBottomRight);
// Places the window where the view manager puts dialogs and runs it modally with OK as its default
// button; answers the button that closed it (the window stays for the caller to read and free).
FourCC PoseAtDialogPosition(TWindow* window);
// The view manager's rename dialog: true and the new name when it was closed with 'okay' (`cancelOnly`:
// anything but 'cncl' accepts).
bool RunRenameDialog(const std::string& title, std::string& name, int16_t maxChars, bool cancelOnly);
// The season and treasury bar of the screen shown redrawn for the great power at the controls.
void RedrawTreasuryBar();
// The info-bar text of a unit's upgrade: its arms, fuel and money.
std::string UpgradeHelpText(int32_t arms, int32_t money, int32_t fuel);

constexpr int32_t kListRosterTexts = 10054;
constexpr int32_t kRenameDialogTemplate = 3508;
