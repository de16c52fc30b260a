// The battle report screen's map view and its idle animation.
#include "screens/trade/BattleReportView.h"

#include <algorithm>

#include "framework/TWindow.h"
#include "framework/TextFit.h"
#include "framework/USoundPlayer.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "military/UArmyMgr.h"
#include "platform/QuickDraw.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/map/UMacViewMgr.h"
#include "world/countries/UCountry.h"
#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// PostCreate numbers the reports in the army manager's shared list, places their markers and shows
// report 1. After that a marker click and the previous and next buttons all pass through
// ShowReport, which moves the selection, refills the panes and invalidates the old and new
// markers. TIdleMeAnimation hands each animator step to DoIdle, which blinks the selected marker.
// A report is known by its 1-based place in the list, so placing has to come before selecting.
// Okay and its keys end in Leave, which posts the next game step.
const os::RuntimeClass TBattleReportView::kRuntimeClass =
    os::DeclareClass<TBattleReportView, TDiplomacyMapView>("TBattleReportView");
const os::RuntimeClass TIdleMeAnimation::kRuntimeClass =
    os::DeclareClass<TIdleMeAnimation, TAnimation>("TIdleMeAnimation");

BattleMarkerBlink gBattleMarkerBlink;

namespace {

constexpr int32_t kMarkerSheetWorld = 3; // the map view manager's detail world of picture 803
constexpr int16_t kSmallFlagPicture = 4400; // + country
constexpr int32_t kBattleMusicTrack = 5;
constexpr int32_t kReportTextColor = 11111;
// The idle animations' keys count up from this code.
AnimationKey gNextIdleKey = AnimationKey(MakeFourCC("AUT0"));

// For these kinds fPlace is a province number, for the others a sea zone's number, so this test
// decides how the place is looked up.
bool IsLandReport(int32_t kind)
{
    return kind == kReportLandBattle || kind == kReportNotAtWar || kind == kReportTakenUnopposed;
}

// Has to hold before a row and column become a tile index: column -1 of row 5 would otherwise land
// on the last tile of row 4.
bool OnMap(int32_t row, int32_t column)
{
    return row >= 0 && row < kMapRows && column >= 0 && column < kMapColumns;
}

// Walks rings 1 .. rings around (row, column): each ring starts one step west (direction 4)
// from the last ring's start and walks its six sides of r steps; `visit` sees every position after its
// step and stops the walk by returning true. The centre itself is never visited.
template <class Visit> bool WalkRings(int32_t row, int32_t column, int32_t rings, Visit visit)
{
    // Ring r has six sides of r steps, so it visits 6r positions and ends where it began: 6 for
    // ring 1, 270 in all for nine rings. Positions off the map are visited too, so `visit` has to
    // check for them.
    int startRow = row, startColumn = column;
    for (int32_t r = 1; r <= rings; ++r) {
        StepHexRowCol(startRow, startColumn, 4, false);
        int atRow = startRow, atColumn = startColumn;
        for (int direction = 0; direction < kHexDirections; ++direction)
            for (int32_t step = 0; step < r; ++step) {
                StepHexRowCol(atRow, atColumn, direction, false);
                if (visit(atRow, atColumn)) return true;
            }
    }
    return false;
}

std::string FieldString(const std::array<char, kArmyTitleSize>& field)
{
    return FieldText(field);
}

// A null parent gives null, and the dynamic_casts in the callers turn a null or a pane of another
// class into a skipped step.
TView* Pane(TView* in, const char* id)
{
    return in ? in->FindSubView(PaneId(id)) : nullptr;
}

constexpr int16_t kPlaceSize = 14;       // the battle's place, in points
constexpr int16_t kResultSize = 14; // the result line, in points
constexpr int32_t kItemShortBattleName = 89; // the battle's place where its whole name does not fit
constexpr int16_t kPlaceMargin = 5;          // the place ends this far inside its box

void SetPaneText(TView* root, const char* id, const std::string& text)
{
    if (auto* view = dynamic_cast<TStaticText*>(Pane(root, id))) view->SetText(text, true);
}

void ShowButton(TView* root, const char* id, bool shown)
{
    if (TView* button = Pane(root, id)) {
        button->SetEnabledRedraw(shown, false);
        button->SetShown(shown, true);
    }
}

// The battle's place in few words: the province and its owner ("[1], [2]"), or with no owner (-1) the
// province alone.
std::string ShortBattleName(int32_t province, int32_t owner)
{
    std::string provinceName;
    if (gMapMgr && gMapMgr->IsAllocated()) gMapMgr->GetProvinceName(province, provinceName);
    if (owner < 0) return provinceName;
    std::string ownerName;
    // The range test keeps the index inside gCountries; a number past the last country leaves the
    // owner's name empty.
    if (owner < kNumCountries) TCountry::GetDisplayName(gCountries[owner], ownerName);
    std::string name;
    FormatText(name, DipText(kListBattleReports, kItemShortBattleName), {provinceName, ownerName});
    return name;
}

// Gives -1 for a number out of range or an empty country slot, so that ResultLineFor can ask about
// either side without checking first.
int32_t CapitalProvinceOf(int32_t country)
{
    const TCountry* c = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
    return c ? c->GetCapitalProvince() : -1;
}

} // namespace

// ---- Classification ----

int32_t ReportOutcomeFor(const BattleReportRec& report, int32_t country)
{
    // A sea battle without a winner was won and lost by nobody.
    if (country < 0 || report.fWinner < 0 || report.fWinner > 1) return 0;
    // fWinner is a side, 0 or 1, not a country, and 1 - fWinner is the other side. With sides 2
    // and 5 and winner 1, country 5 gets 1, country 2 gets -1 and country 3 gets 0.
    if (report.fSideCountry[size_t(report.fWinner)] == country) return 1;
    if (report.fSideCountry[size_t(1 - report.fWinner)] == country) return -1;
    return 0;
}

int32_t MarkerCellFor(const BattleReportRec& report, int32_t me)
{
    const int32_t outcome = ReportOutcomeFor(report, me);
    const int32_t base = outcome > 0 ? kMarkerWon : outcome < 0 ? kMarkerLost : kMarkerNotInvolved;
    // Raids use the pair of cells after the ordinary pair: a lost raid is 4 + 2 = 6, and its lit
    // cell 7 is reached by adding one when it is drawn.
    return base + (report.fKind == kReportRaid ? kMarkerRaidOffset : 0);
}

std::pair<int32_t, int32_t> ResultLineFor(const BattleReportRec& report, int32_t me,
                                          const std::function<int32_t(int32_t)>& capitalOf)
{
    // For raids, naval battles and the two bloodless land kinds the texts lie side by side as
    // lost, neither, won, so r picks one by addition: a lost raid gives item 4, a won one item 6.
    // Those list entries have to keep their order.
    const int32_t r = ReportOutcomeFor(report, me);
    switch (report.fKind) {
    case kReportRaid:
        return {kListNavalReports, 5 + r};
    case kReportNaval:
        return {kListNavalReports, 8 + r};
    case kReportNotAtWar:
        return {kListBattleReports, 40 + r};
    case kReportTakenUnopposed:
        return {kListBattleReports, 43 + r};
    default:
        break;
    }
    // Clamped because it is used as an index into the two sides.
    const int32_t shown = std::clamp<int32_t>(report.fAttackingSide, 0, 1);
    const bool meFirst = me >= 0 && report.fSideCountry[size_t(shown)] == me;
    // True when the attacker won. Together with r it also tells which role the local power had: r
    // of 1 with `same` false is a successful defence.
    const bool same = report.fAttackingSide == report.fWinner;
    // Holds the other side only when the local power is one of the two; it is read only where r is
    // 1, which makes sure of that.
    const int32_t opponent = me >= 0 && report.fSideCountry[0] == me ? report.fSideCountry[1]
                                                                      : report.fSideCountry[0];
    const bool myCapital = me >= 0 && capitalOf(me) == report.fPlace;
    // The capital lines come before the ordinary ones, which would otherwise answer first. At the
    // local power's own capital, being the attacking side gives 47 whatever the outcome, and
    // losing there as the other side gives 48. Winning an attack on the opponent's capital gives
    // 47 as well.
    if (myCapital && meFirst) return {kListBattleReports, 47};
    if (myCapital && r == -1) return {kListBattleReports, 48};
    if (r == 1 && same && opponent >= 0 && capitalOf(opponent) == report.fPlace) return {kListBattleReports, 47};
    // A winner reads 3 as attacker and 6 as defender; a loser reads 4 when the attacker won and 1
    // when its own attack failed. An onlooker gets 2 or 5.
    if (r == 1) return {kListBattleReports, same ? 3 : 6};
    if (r == -1) return {kListBattleReports, same ? 4 : 1};
    return {kListBattleReports, same ? 2 : 5};
}

int32_t BattleTileOf(const BattleReportRec& report)
{
    if (IsLandReport(report.fKind)) {
        const ProvinceRec* province = gMapMgr && gMapMgr->IsAllocated() && report.fPlace >= 0 &&
                                              report.fPlace < kNumProvinces
                                          ? gMapMgr->GetProvince(report.fPlace)
                                          : nullptr;
        // A bad place, a missing map and an invalid tile all come out as -1, which
        // PlaceBattleMarkers takes to mean no marker.
        return province && IsValidTile(province->fCapitalTile) ? province->fCapitalTile : -1;
    }
    const TZone* zone = FindZoneByNumber(report.fPlace);
    return zone && IsValidTile(zone->fLabelOrigin) ? zone->fLabelOrigin : -1;
}

void PlaceBattleMarkers(std::vector<BattleReportRec>& reports, int32_t me,
                        const std::function<int32_t(const BattleReportRec&)>& tileOf,
                        const std::function<bool(const Rect&)>& blocked)
{
    // Counts for every tile how many markers keep it; 0 is free. It lasts for one call, so a new
    // call places all the markers afresh.
    std::vector<uint8_t> taken(size_t(kNumTiles), 0);
    const auto counter = [&taken](int32_t row, int32_t column) -> uint8_t& {
        return taken[size_t(row * kMapColumns + column)];
    };
    const auto markerAt = [](int32_t row, int32_t column) {
        int32_t x2 = 0, hexRow = 0;
        TileToHexCoords(row * kMapColumns + column, x2, hexRow);
        // x2 counts half tiles, so the product is halved last to keep the half: on the 5-pixel map
        // an x2 of 3 gives 15 / 2 = 7, where halving first would give 5. Taking off half the
        // marker's size centres it on the point.
        const int32_t left = (kDipTilePixels * x2) / 2 + kDiplomacyMapFrame.left - kBattleMarkerSize / 2;
        const int32_t top = kDipTilePixels * hexRow + kDiplomacyMapFrame.top - kBattleMarkerSize / 2;
        return Rect{left, top, left + kBattleMarkerSize, top + kBattleMarkerSize};
    };
    // Going from the last report down gives later reports the first choice of tiles when several
    // battles share a place.
    for (int32_t n = int32_t(reports.size()); n >= 1; --n) {
        BattleReportRec& report = reports[size_t(n) - 1];
        report.fNumber = int16_t(n);
        report.fMarkerCell = int16_t(MarkerCellFor(report, me));
        const int32_t tile = tileOf(report);
        // A report whose place is unknown gets no marker (it is still listed).
        report.fMarkerPlaced = IsValidTile(tile) ? 1 : 0;
        // The number and cell are already set by now, so an unplaced report can still be reached
        // with the previous and next buttons.
        if (!report.fMarkerPlaced) continue;
        int32_t row = tile / kMapColumns, column = tile % kMapColumns;
        WalkRings(tile / kMapColumns, tile % kMapColumns, kMarkerSearchRings, [&](int r, int c) {
            // OnMap has to be tested first, since counter() indexes with no check of its own. The
            // walk does not try the battle's own tile, so row and column keep it only when all the
            // ring positions fail.
            if (!OnMap(r, c) || counter(r, c) != 0 || (blocked && blocked(markerAt(r, c)))) return false;
            row = r, column = c;
            return true;
        });
        // Marks the 18 positions of two rings, and the marker's own tile after them, so the search
        // for a later marker takes only tiles at least three steps away. The count stops at 255
        // because wrapping to 0 would make a kept tile look free.
        WalkRings(row, column, kMarkerKeptRings, [&](int r, int c) {
            if (OnMap(r, c) && counter(r, c) < 255) ++counter(r, c);
            return false;
        });
        if (counter(row, column) < 255) ++counter(row, column);
        const Rect marker = markerAt(row, column);
        report.fMarkerLeft = marker.left;
        report.fMarkerTop = marker.top;
    }
}

// ---- TBattleReportView ----

std::vector<BattleReportRec>* TBattleReportView::Reports()
{
    return gArmyMgr ? &gArmyMgr->fReports : nullptr;
}

int32_t TBattleReportView::ReportCount() const
{
    const std::vector<BattleReportRec>* reports = Reports();
    return reports ? int32_t(reports->size()) : 0;
}

// Number 0 and numbers past the end give null. The pointer leads into the vector itself, so it
// holds only until the list grows or shrinks.
BattleReportRec* TBattleReportView::ReportAt(int32_t number) const
{
    std::vector<BattleReportRec>* reports = Reports();
    if (!reports || number < 1 || size_t(number) > reports->size()) return nullptr;
    return &(*reports)[size_t(number) - 1];
}

void TBattleReportView::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    PrepareMap();

    for (const auto& [id, size] : {std::pair{"resu", int(kResultSize)}, {"loca", int(kPlaceSize)}, {"fadm", 12}, {"eadm", 12},
                                   {"fshp", 10}, {"eshp", 10}})
        if (auto* text = dynamic_cast<TControl*>(Pane(this, id)))
            text->SetTextStyle(MakeTextStyle(0, int16_t(size), kReportTextColor), false);
    // The place, set to the right of its box, stops short of the box's edge.
    if (auto* place = dynamic_cast<TControl*>(Pane(this, "loca"))) {
        place->fInset.left = kPlaceMargin;
        place->fInset.right = kPlaceMargin;
    }

    const int32_t me = DiplomacyLocalPower();
    // Has to run before ShowReport, which tells reports apart by the fNumber assigned here.
    if (std::vector<BattleReportRec>* reports = Reports())
        PlaceBattleMarkers(*reports, me, BattleTileOf,
                           [this](const Rect& marker) { return CoversLabel(marker, fLabels); });

    // With nothing to show, the next game step is posted at once; the rest of the setup still
    // runs, as the view exists until that step comes.
    if (ReportCount() == 0) {
        TSimMgr::PostStep();
    } else {
        // The field starts at 1, which ShowReport would take to mean that report 1 is already
        // selected, leaving the panes unfilled.
        fSelectedNumber = 0;
        ShowReport(*ReportAt(1));
    }

    // Each screen's blink starts unlit from its first step: the phase an earlier screen (or game) left would
    // make the first blink come at any step.
    gBattleMarkerBlink = {};
    SetIdleFrequency(kAnimatorFrequency);
    // The key is kept so that Free or the destructor can take the animation off the animator.
    // Without an animator Attach fails, and the object is released here.
    auto* idle = new TIdleMeAnimation();
    if (idle->Attach(this))
        fIdleKey = idle->fKey;
    else
        idle->Free();

    if (auto* bar = dynamic_cast<TInfoBarText*>(Pane(this, "curs"))) {
        gInfoBar = bar;
        bar->SetTextStyleRec(MakeTextStyle(0, 14, 11115), true);
        bar->SetJustification(1, true);
        bar->SetColors(kReportTextColor, 11116);
    }

    SetViewHelpText(std::string(), this);
    TView* root = this;
    // Entry 22 goes to the panes of the attacking side and 23 to those of the other side, matching
    // the way ShowReport fills them.
    for (const auto& [id, entry] :
         {std::pair{"fadm", 22}, {"fshp", 22}, {"fflg", 22}, {"eadm", 23}, {"eshp", 23}, {"eflg", 23},
          {"loca", 24}, {"resu", 25}, {"prev", 26}, {"next", 27}, {"info", 28}, {"okay", 29}, {"quer", 30}})
        if (TView* pane = Pane(root, id)) SetHelpString(kListBattleReports, entry, pane);

    if (gSoundPlayer) {
        // Clearing the list first leaves the random choice just this one track to pick from.
        gSoundPlayer->ClearPlaylist();
        gSoundPlayer->AddTrack(kBattleMusicTrack);
        gSoundPlayer->PlayRandomTrack();
    }
}

// Needed for both the old and the new selection: whether a marker is lit is not stored in the
// report but worked out from fSelectedNumber when it is drawn.
void TBattleReportView::InvalidateMarker(const BattleReportRec& report)
{
    const Rect marker{report.fMarkerLeft, report.fMarkerTop, report.fMarkerLeft + kBattleMarkerSize,
                      report.fMarkerTop + kBattleMarkerSize};
    InvalidateRect(&marker);
}

void TBattleReportView::ShowReport(BattleReportRec& report)
{
    if (report.fNumber == fSelectedNumber) return;
    // With no selection the number is 0, ReportAt gives null and there is no old marker to redraw.
    // This has to come before fSelectedNumber changes.
    if (const BattleReportRec* old = ReportAt(fSelectedNumber)) InvalidateMarker(*old);
    fSelectedNumber = report.fNumber;
    if (fSelectedNumber != 0) InvalidateMarker(report);

    // The panes are the screen's, beside the map view.
    TView* root = this;
    const int32_t me = DiplomacyLocalPower();
    // The panes whose ids begin with f show the attacking side, those with e the other one. A
    // value other than 1 counts as side 0.
    const size_t s = report.fAttackingSide == 1 ? 1 : 0;
    const size_t e = 1 - s;

    if (IsLandReport(report.fKind)) {
        // The name the end picture gave the battle: the province's owner then, not the one it has now.
        SetPaneText(root, "loca", BattleName(report.fPlace, ReportPlaceOwner(report)) + " ");
    } else if (report.fKind == kReportNaval || report.fKind == kReportRaid) {
        std::string name;
        if (const TZone* zone = FindZoneByNumber(report.fPlace)) zone->GetName(name);
        SetPaneText(root, "loca", name);
    }
    // A long province and owner's name is set smaller to stay on the pane's one line, clear of the side
    // names below it; where even the body type cannot hold the battle's whole name, the headline names the
    // province and its owner alone, and where that is still too long, the province.
    if (auto* place = dynamic_cast<TStaticText*>(Pane(root, "loca"))) {
        bool whole = FitTextLegibly(*place, kPlaceSize);
        // At most two shorter tries follow: the province with its owner, then the province alone.
        // A sea zone's name has no shorter form here, so sea reports leave the loop at once.
        for (const bool withOwner : {true, false}) {
            if (!IsLandReport(report.fKind) || whole) break;
            place->SetText(ShortBattleName(report.fPlace, withOwner ? ReportPlaceOwner(report) : -1) + " ", false);
            whole = FitTextLegibly(*place, kPlaceSize);
        }
        place->ForceRedraw();
    }

    // Flag pictures are numbered by country, so country 3 shows picture 4403. A side that is no
    // valid country has its flag hidden, or the flag of the report shown before would stay up.
    const auto flag = [&](const char* id, int32_t country) {
        if (auto* picture = dynamic_cast<TPicture*>(Pane(root, id))) {
            const bool known = country >= 0 && country < kNumCountries;
            if (known) picture->SetPicture(int16_t(kSmallFlagPicture + country), true);
            picture->SetShown(known, true);
        }
    };
    flag("fflg", report.fSideCountry[s]);
    flag("eflg", report.fSideCountry[e]);

    const auto [list, item] = ResultLineFor(report, me, CapitalProvinceOf);
    SetPaneText(root, "resu", DipText(list, item));
    // A long result is set smaller, as far as it stays legible, to keep to the pane's one line.
    if (auto* result = dynamic_cast<TStaticText*>(Pane(root, "resu"))) {
        FitTextLegibly(*result, kResultSize);
        result->ForceRedraw();
    }
    SetPaneText(root, "fadm", FieldString(report.fTitle[s]));
    SetPaneText(root, "fshp", FieldText(report.fSummary[s]));
    SetPaneText(root, "eadm", FieldString(report.fTitle[e]));
    SetPaneText(root, "eshp", FieldText(report.fSummary[e]));

    // Hides a button whose step would leave 1 to ReportCount(); with a single report both are
    // gone.
    ShowButton(root, "prev", fSelectedNumber > 1);
    ShowButton(root, "next", fSelectedNumber < ReportCount());
    // The test of `me` keeps a local power of -1 from matching a side that is also stored as -1.
    ShowButton(root, "info", me >= 0 && (report.fSideCountry[0] == me || report.fSideCountry[1] == me));
}

void TBattleReportView::DrawMarkerCell(const BattleReportRec& report, int32_t cell)
{
    GWorldPtr sheet = gMacViewMgr ? gMacViewMgr->fDetailWorlds[kMarkerSheetWorld] : nullptr;
    if (!sheet) return;
    // Cells lie side by side, so cell 5 spans x 90 to 108 on the sheet. The target comes from the
    // report's marker fields, so callers check fMarkerPlaced first.
    const int32_t x = kBattleMarkerSize * cell;
    CopyWorldToPort(sheet, Rect{x, 0, x + kBattleMarkerSize, kBattleMarkerSize},
                    Rect{report.fMarkerLeft, report.fMarkerTop, report.fMarkerLeft + kBattleMarkerSize,
                         report.fMarkerTop + kBattleMarkerSize},
                    true);
}

void TBattleReportView::DrawMarkers(const Rect& rect)
{
    (void)rect;
    // Drawn from the last report down, so that where markers overlap the lower number lies on top.
    // The selected one is left out here and drawn after the loop, above the others.
    for (int32_t n = ReportCount(); n >= 1; --n) {
        const BattleReportRec* report = ReportAt(n);
        if (n == fSelectedNumber || !report->fMarkerPlaced) continue;
        DrawMarkerCell(*report, report->fMarkerCell);
    }
    if (const BattleReportRec* selected = ReportAt(fSelectedNumber); selected && selected->fMarkerPlaced)
        DrawMarkerCell(*selected, selected->fMarkerCell + 1);
}

void TBattleReportView::Draw(const Rect& rect)
{
    TDiplomacyMapView::Draw(rect);
    DrawMarkers(rect);
}

bool TBattleReportView::DoIdle(int32_t phase)
{
    if (phase != 1) return false;
    // Counts animator steps and goes on only at the fifteenth; the reset below starts the next
    // fifteen.
    if (++gBattleMarkerBlink.fTicks < kMarkerBlinkSteps) return false;
    if (const BattleReportRec* selected = ReportAt(fSelectedNumber); selected && selected->fMarkerPlaced) {
        // Drawn at once through the window's drawing context, so that the blink reaches the window.
        SetDrawingOrigin();
        if (Focus(nullptr)) {
            // fLit still holds the state before this blink, so false draws the lit cell and true
            // the plain one. For a won battle with cell 0, step 15 draws cell 1 and step 30 draws
            // cell 0.
            DrawMarkerCell(*selected, selected->fMarkerCell + (gBattleMarkerBlink.fLit ? 0 : 1));
            Unfocus(nullptr);
        }
    }
    // Done even when no marker could be drawn; otherwise the counter would stay past the limit and
    // each later step would try again.
    gBattleMarkerBlink.fTicks = 0;
    gBattleMarkerBlink.fLit = !gBattleMarkerBlink.fLit;
    // False keeps the idle animation running; true would make TIdleMeAnimation::Step take it off
    // the animator and end the blinking.
    return false;
}

bool TBattleReportView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    // The plain view's cursor: no country help while the reports are up.
    return TView::AdjustCursor(where, cursorRgn);
}

void TBattleReportView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    // Searching upward from 1 gives an overlapped spot to the lowest number, the one drawn on top
    // among the unselected markers.
    for (int32_t n = 1; n <= ReportCount(); ++n) {
        BattleReportRec& report = *ReportAt(n);
        if (!report.fMarkerPlaced) continue;
        // The right and bottom edges lie outside: a marker with its left at 100 answers from 100
        // to 117.
        if (where.h >= report.fMarkerLeft && where.h < report.fMarkerLeft + kBattleMarkerSize &&
            where.v >= report.fMarkerTop && where.v < report.fMarkerTop + kBattleMarkerSize) {
            ShowReport(report);
            return;
        }
    }
}

int32_t TBattleReportView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* view = dynamic_cast<TView*>(source);
    if (number == 10 && view) {
        const FourCC id = view->fIdentifier;
        if (id == PaneId("next")) {
            // The limit is tested here as well as in ShowReport's buttons, because ReportAt gives
            // null past the end and the result is dereferenced.
            if (fSelectedNumber < ReportCount()) ShowReport(*ReportAt(fSelectedNumber + 1));
            return 0;
        }
        if (id == PaneId("prev")) {
            if (fSelectedNumber > 1) ShowReport(*ReportAt(fSelectedNumber - 1));
            return 0;
        }
        if (id == PaneId("okay")) {
            Leave();
            return 0;
        }
        if (id == PaneId("info")) {
            ShowDetailBook();
            return 0;
        }
    }
    return TPicture::DoEvent(number, source, event);
}

void TBattleReportView::SetShownCountry(int16_t country)
{
    fLeaving = false;
    TDiplomacyMapView::SetShownCountry(country);
}

int32_t TBattleReportView::DoKeyEvent(KeyEventRec& key)
{
    // 3 is Enter, 13 Return, 27 Escape and 32 Space. They count as handled even when Leave ignores
    // a second press, so the repeat does not reach the map view.
    if (key.fCode == 3 || key.fCode == 13 || key.fCode == 27 || key.fCode == 32) {
        Leave();
        return 1;
    }
    return TDiplomacyMapView::DoKeyEvent(key);
}

void TBattleReportView::Leave()
{
    // The step is posted: the screen stands until it runs, and a second press would post a second step.
    if (fLeaving) return;
    fLeaving = true;
    TSimMgr::PostStep();
}

void TBattleReportView::ShowDetailBook()
{
    // With no report selected ReportAt gives null and no book opens.
    if (BattleReportRec* report = ReportAt(fSelectedNumber)) PoseBattleDetailBook(*report);
}

TBattleReportView::~TBattleReportView()
{
    // Covers a view destroyed without Free; after Free the key is 0 and nothing is left to remove.
    if (fIdleKey != 0) RemoveAnimationFor(gAnimator, fIdleKey);
}

void TBattleReportView::Free()
{
    // The animation holds a pointer to this view and calls it at each step, so it has to go before
    // the view does. Zeroing the key keeps the destructor from asking for the same removal again.
    if (fIdleKey != 0) RemoveAnimationFor(gAnimator, fIdleKey);
    fIdleKey = 0;
    TDiplomacyMapView::Free();
}

// ---- TIdleMeAnimation ----

bool TIdleMeAnimation::Attach(TView* view)
{
    // On failure nothing has been handed over, so the caller still has to free the object. On
    // success each start takes a fresh key, by which Detach and the view can later name this one
    // animation.
    if (!gAnimator) return false;
    Init(view, Rect{}, 0, 0, 0, gNextIdleKey++);
    gAnimator->AddAnimation(this);
    return true;
}

void TIdleMeAnimation::Detach()
{
    RemoveAnimationFor(gAnimator, fKey);
}

void TIdleMeAnimation::Step()
{
    // The animation may be freed by the removal: nothing of it is used afterwards.
    if (fView && fView->DoIdle(1)) Detach();
}

void RegisterBattleReportClasses()
{
    // A function's static is initialised once, so later calls register nothing again.
    static const bool registered = [] {
        for (const os::RuntimeClass* cls : {&TBattleReportView::kRuntimeClass, &TIdleMeAnimation::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}
