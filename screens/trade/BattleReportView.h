// The battle report screen (1351): the political map with a marker for every battle of the turn. One report
// at a time is selected and its marker blinks; the panes under the map tell the place, the two sides'
// flags, commanders and forces, and the result as the great power at the controls sees it. The previous and
// next buttons or a click on a marker choose another report; the info button opens the detail book of a
// battle the power took part in; okay lets the turn go on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/UAnimator.h"
#include "screens/trade/DiplomacyMapView.h"

struct BattleReportRec;

// The marker sheet: twelve 18 x 18 cells in a row, each plain cell followed by its lit one.
constexpr int32_t kBattleMarkerSize = 18;
constexpr int32_t kMarkerWon = 0;
constexpr int32_t kMarkerLost = 4;
constexpr int32_t kMarkerNotInvolved = 8;
constexpr int32_t kMarkerRaidOffset = 2;
// Rings of the free-tile search around a battle, and the rings a placed marker keeps free.
constexpr int32_t kMarkerSearchRings = 9;
constexpr int32_t kMarkerKeptRings = 2;
// Animator steps between two blinks of the selected marker.
constexpr int32_t kMarkerBlinkSteps = 15;

// The string lists of the screen's texts.
constexpr int32_t kListNavalReports = 10044;
constexpr int32_t kListBattleReports = 10045;

// How the report turned out for a country: +1 it won, -1 it lost, 0 it was not a side or nobody won.
int32_t ReportOutcomeFor(const BattleReportRec& report, int32_t country);
// The report's plain marker cell for the country at the controls.
int32_t MarkerCellFor(const BattleReportRec& report, int32_t me);
// The result line's (list, item) for the country at the controls; capital provinces of the land battle
// rules come from `capitalOf` (country -> province, -1 none).
std::pair<int32_t, int32_t> ResultLineFor(const BattleReportRec& report, int32_t me,
                                          const std::function<int32_t(int32_t)>& capitalOf);

// The tile a report's battle took place on: the capital tile of its province, or the centre tile of its
// sea zone; -1 when the place is unknown.
int32_t BattleTileOf(const BattleReportRec& report);

// Places every report's marker from the last to the first: each goes to the first tile of a spiral around
// its battle's tile that is on the map, not within two hexes of a marker placed before and where the marker
// is not `blocked` (it would cover a country's name; the battle tile itself when none is free), and gets
// its number, cell and top-left on the 5-pixel map. `tileOf` gives a report's battle tile (-1 none: the
// report gets no marker).
void PlaceBattleMarkers(std::vector<BattleReportRec>& reports, int32_t me,
                        const std::function<int32_t(const BattleReportRec&)>& tileOf,
                        const std::function<bool(const Rect&)>& blocked = {});

class TBattleReportView : public TDiplomacyMapView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fSelectedNumber = 1; // 1-based in the army manager's report list; 0 none
    AnimationKey fIdleKey = 0;   // the idle animation's key in the game's animator; 0 none
    bool fLeaving = false;       // okay (or its key) has let the turn go on: a second press does nothing

    TBattleReportView() = default;
    // The idle animation never outlives its view.
    ~TBattleReportView() override;

    // Selects the report and fills the panes; nothing when it is already selected.
    void ShowReport(BattleReportRec& report);
    // The markers, the selected one last and lit.
    void DrawMarkers(const Rect& rect);
    // The report list the screen shows (the army manager's; empty without one).
    static std::vector<BattleReportRec>* Reports();
    int32_t ReportCount() const;
    BattleReportRec* ReportAt(int32_t number) const;
    // The detail book of the selected report, posed modally.
    void ShowDetailBook();

    void Free() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    // The screen shown (again): okay may let the turn go on once more.
    void SetShownCountry(int16_t country) override;
    // Return, Enter, Space and Escape answer as okay does.
    int32_t DoKeyEvent(KeyEventRec& key) override;
    bool DoIdle(int32_t phase) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return nullptr; }

private:
    // Lets the turn go on, once.
    void Leave();
    void DrawMarkerCell(const BattleReportRec& report, int32_t cell);
    void InvalidateMarker(const BattleReportRec& report);
};

// Gives its view idle time from the animator: each step calls the view's idle with phase 1, and the
// animation leaves the animator when the view answers true.
class TIdleMeAnimation : public TAnimation {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Starts on the game's animator with the next key; false without an animator.
    bool Attach(TView* view);
    void Detach();
    void Step() override;
};

// The blink state shared by every battle report view.
struct BattleMarkerBlink {
    int32_t fTicks = 0;
    bool fLit = false;
};
extern BattleMarkerBlink gBattleMarkerBlink;

void RegisterBattleReportClasses();
