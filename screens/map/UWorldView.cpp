// The world view: pointer to tile, cursors, clicks by map mode, the map screen's keys and the selection
// marker.
#include "screens/map/UWorldView.h"

#include <string>

#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

const os::RuntimeClass TWorldView::kRuntimeClass = os::DeclareClass<TWorldView, TView>("TWorldView");
static const os::ClassRegistrar sRegisterTWorldView(TWorldView::kRuntimeClass);

std::function<bool(int32_t modifier)> TWorldView::sModifierHeld = [](int32_t modifier) {
    return os::IsKeyDownNow(modifier == kModCtrl ? os::VK_CONTROL : os::VK_SHIFT);
};
std::function<int32_t()> TWorldView::sApplicationMode = [] { return 0; };

namespace {

constexpr int32_t kWorldWidth = kMapColumns * 64; // 6,912 pixels
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyF5 = 116;
constexpr int32_t kKeyF6 = 117;
constexpr int32_t kKeyF7 = 118;
constexpr int32_t kZoneSearchPrompt = 12;
constexpr int32_t kZoneNotFound = 14;
constexpr int32_t kProvinceSearchPrompt = 11;
constexpr int32_t kProvinceNotFound = 13;
constexpr int32_t kProvinceFieldHelp = 60; // then the OK's help; the sea's two follow
constexpr int32_t kZoneFieldHelp = 62;
constexpr int32_t kBringIntoViewTicks = 30;

MilitaryMapHooks& Military()
{
    static MilitaryMapHooks hooks;
    return hooks;
}

bool Ask(const std::function<bool(int32_t, int32_t)>& f, int32_t tile, int32_t quadrant)
{
    return f && f(tile, quadrant);
}

int32_t Cursor(const std::function<int32_t(int32_t, int32_t)>& f, int32_t tile, int32_t quadrant)
{
    return f ? f(tile, quadrant) : 0;
}

int32_t LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

std::string ListText(int32_t list, int32_t item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, item, text);
    return text;
}

} // namespace

void InstallMilitaryMapHooks(MilitaryMapHooks hooks)
{
    Military() = std::move(hooks);
}

const MilitaryMapHooks& GetMilitaryMapHooks()
{
    return Military();
}

void TileToViewPoint(int32_t tile, Point origin, int32_t& y, int32_t& x, int32_t scale)
{
    const int32_t row = tile / kMapColumns;
    const int32_t column = tile % kMapColumns;
    y = row * 64 - origin.v;
    x = column * 64 - origin.h + (row % 2 == 1 ? 32 : 0);
    // Past the world's east end the tile is the one west of the view's left edge (the half tile of an odd
    // row's last column shows at -32).
    if (x > kWorldWidth - 33) x -= kWorldWidth;
    while (x < -64) x += kWorldWidth;
    if (scale > 1) {
        y /= scale;
        x /= scale;
    }
}

TMapFrame* TWorldView::Frame() const
{
    return dynamic_cast<TMapFrame*>(fSuperView);
}

int32_t TWorldView::FrameMode() const
{
    const TMapFrame* frame = Frame();
    return frame ? frame->GetMapMode() : kMapModeNone;
}

// ---- Pointer and clicks ----

bool TWorldView::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)b, (void)c;
    int32_t column = 0;
    int32_t row = 0;
    int32_t quadrant = 0;
    PointToTile(where, column, row, quadrant);
    WrapColumnClampRow(column, row);
    const int32_t tile = MakeTileIndex(column, row);
    const InfoBarMark bar = MarkInfoBar();
    if (event && event->fButton == 1)
        RequestTileInfo(tile, quadrant);
    else if (sModifierHeld(kModCtrl))
        CenterOnClickedTile(tile, quadrant);
    else if (sModifierHeld(kModShift))
        RequestTileInfo(tile, quadrant);
    else if (sApplicationMode() > 1)
        InspectTile(tile, quadrant);
    else
        HandleMapClick(tile, quadrant);
    // What the click ran (a report posed, the turn engine's step run meanwhile) may have left the screen and
    // freed this view with it: nothing more is done here.
    if (IsFreed()) return true;
    // The click may have changed what a click on the same tile and quadrant does: the cursor and the bar's
    // words are chosen anew.
    fLastHoverQuadrant = 0;
    ShowPointerTextAfterClick(where, bar);
    return true;
}

bool TWorldView::IsFleetsSea(int32_t tile) const
{
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return fScale > 1 && record && IsSeaTile(*record);
}

void TWorldView::HandleMapClick(int32_t tile, int32_t quadrant)
{
    const MilitaryMapHooks& m = Military();
    TMapFrame* frame = Frame();
    // Each hook may pose a window (a report, a roster, a question) under which the turn engine may leave the
    // screen and free this view: a click whose hook freed the view counts as taken, and nothing more is done
    // for it here.
    auto ask = [&](const std::function<bool(int32_t, int32_t)>& f) { return Ask(f, tile, quadrant) || IsFreed(); };
    auto selectCivilian = [&] { return (gCivMgr && gCivMgr->SelectUnitOnTile(tile, quadrant)) || IsFreed(); };
    auto orderCivilian = [&] { return (gCivMgr && gCivMgr->HandleMapClick(tile, quadrant)) || IsFreed(); };
    auto redraw = [&] {
        if (!IsFreed()) ForceRedraw();
    };
    auto nextUnit = [&] {
        if (frame && !IsFreed()) frame->SelectNextUnit();
    };
    const uint32_t textsBefore = gInfoBarTextsGiven;
    switch (FrameMode()) {
    case kMapModeCivilians:
        if (ask(m.fArmyClickNoSelection) || ask(m.fNavyMapClick))
            redraw();
        else if (IsFleetsSea(tile)) {
            // The fleets' map's seas are the fleets': no civilian works there.
            if (gInfoBar && m.fNoFleetChosenText) gInfoBar->ShowText(m.fNoFleetChosenText(tile));
        } else if (orderCivilian())
            nextUnit();
        break;
    case kMapModeArmies:
        if (ask(m.fArmyClickNoSelection) || selectCivilian() || ask(m.fNavyMapClick)) {
            redraw();
        } else if (IsFleetsSea(tile)) {
            // The fleets' map's seas are the fleets': no army marches there. The panel of the fleets takes
            // the army's place, and the bar says why no fleet answers (none chosen here, or none built).
            if (frame) {
                frame->SetMapMode(kMapModeNavies);
                frame->ShowTaskForce(nullptr);
            }
            if (gInfoBar && m.fNoFleetChosenText) gInfoBar->ShowText(m.fNoFleetChosenText(tile));
            redraw();
        } else if (ask(m.fArmyClickWithSelection)) {
            nextUnit();
        }
        break;
    case kMapModeNavies:
        if (ask(m.fArmyClickNoSelection) || selectCivilian())
            redraw();
        else if (ask(m.fNavyOrderSelected))
            nextUnit();
        break;
    case kMapModeNone:
        if (!ask(m.fArmyClickNoSelection) && !selectCivilian()) ask(m.fNavyMapClick);
        break;
    default:
        break;
    }
    if (IsFreed()) return;
    // What a click did or why it was refused, when it said so, stays on the bar until the pointer finds
    // other words.
    if (gInfoBarTextsGiven != textsBefore) fHoverTextShown = false;
    // The next pointer movement recomputes the cursor even on the same tile and quadrant (no quadrant is 0).
    fLastHoverQuadrant = 0;
}

bool TWorldView::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    (void)cursorRgn;
    int32_t column = 0;
    int32_t row = 0;
    int32_t quadrant = 0;
    // The framework hands the pointer in the view's own coordinates (each view on the way takes off its
    // place in its superview), as the geometry works.
    PointToTile(where, column, row, quadrant);
    WrapColumnClampRow(column, row);
    fHoverQuadrant = int16_t(quadrant);
    fHoverTile = int16_t(MakeTileIndex(column, row));
    if (fHoverTile == fLastHoverTile && fHoverQuadrant == fLastHoverQuadrant) return true;
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(fHoverTile) : nullptr;
    fHoverProvince = record ? record->fProvince : int16_t(-1);

    const MilitaryMapHooks& m = Military();
    const int32_t t = fHoverTile;
    const int32_t q = fHoverQuadrant;
    auto hover = [&] { return gCivMgr ? gCivMgr->GetHoverCursor(t, q) : 0; };
    int32_t id = 0;
    // Whether the armies or the fleets chose the cursor: their words then go to the information bar.
    bool army = false;
    bool navy = false;
    auto armyCursor = [&](const std::function<int32_t(int32_t, int32_t)>& f) {
        id = Cursor(f, t, q);
        army = id != 0;
    };
    auto navyCursor = [&](const std::function<int32_t(int32_t, int32_t)>& f) {
        id = Cursor(f, t, q);
        navy = id != 0;
    };
    std::string tileText;
    bool tileSpeaks = false;
    switch (FrameMode()) {
    case kMapModeCivilians: {
        const uint32_t textsBefore = gInfoBarTextsGiven;
        armyCursor(m.fArmyCursor);
        if (id == 0) navyCursor(m.fNavyCursor);
        // What a click on the tile will do for the civilian, or why its work cannot go there; a tile where
        // the army or the fleet answers the click first keeps no civilian's text, nor does a sea of the
        // fleets' map, which the fleets speak for.
        if (id == 0 && IsFleetsSea(t)) {
            if (m.fNoFleetChosenText) tileText = m.fNoFleetChosenText(t);
            tileSpeaks = true;
        } else if (id == 0 && gCivMgr) {
            tileText = gCivMgr->ClickText(t, q);
            tileSpeaks = gInfoBarTextsGiven == textsBefore;
            id = gCivMgr->GetClickCursor(t, q);
        }
        break;
    }
    case kMapModeArmies:
        armyCursor(m.fArmyCursor);
        if (id == 0) id = hover();
        if (id == 0) navyCursor(m.fNavyCursor);
        if (id == 0 && IsFleetsSea(t)) {
            // A sea of the fleets' map that no fleet answers for: the fleets say why, not the army.
            if (m.fNoFleetChosenText) tileText = m.fNoFleetChosenText(t);
            tileSpeaks = true;
            break;
        }
        // The selected province's orders; a tile nobody answers for is the armies' to explain too.
        if (id == 0) armyCursor(m.fArmyOrderCursor);
        if (id == 0) army = true;
        break;
    case kMapModeNavies:
        armyCursor(m.fArmyCursor);
        if (id == 0) id = hover();
        // The chosen fleet's order for the tile, or why it is refused; a tile nobody answers for is the
        // fleets' to explain too (no fleet chosen).
        if (id == 0) navyCursor(m.fTaskForceOrderCursor);
        if (id == 0) navy = true;
        break;
    case kMapModeStartSite:
        id = (record && record->fHighlight == 0) ? kCursorStartSite : 0; // the site mask
        break;
    case kMapModeEditor:
        // The editor's map does the same wherever the pointer rests: its own help says what.
        tileText = fHelpText;
        tileSpeaks = true;
        break;
    default:
        armyCursor(m.fArmyCursor);
        if (id == 0) id = hover();
        if (id == 0) navyCursor(m.fNavyCursor);
        break;
    }
    std::string text = tileText;
    if (army && m.fArmyClickText)
        text = m.fArmyClickText(t, q);
    else if (navy && m.fNavyClickText)
        text = m.fNavyClickText(t, q);
    ShowHoverText(text, tileSpeaks);
    fCursorId = int16_t((id == 0 || id == kCursorArrowAnswer) ? -1 : id);
    if (gViewMgr) {
        if (fCursorId == -1)
            os::SetWindowCursor(0);
        else
            gViewMgr->SetCursor(fCursorId - kFirstMapCursor + kFirstCursorId);
    }
    if (fHoverTile != fLastHoverTile) {
        // Drawn at once and handed to the window, so the frame shows before the next repaint.
        DrawContext* dc = fHostWindow ? fHostWindow->GetDC() : nullptr;
        {
            PortFocus focus(this);
            UpdateHoverFeedback();
        }
        if (dc) fHostWindow->ReleaseDC(dc);
    }
    fLastHoverTile = fHoverTile;
    fLastHoverProvince = fHoverProvince;
    fLastHoverQuadrant = fHoverQuadrant;
    return true;
}

void TWorldView::ShowHoverText(const std::string& text, bool civilian)
{
    // Without words for the tile the bar is left alone unless the civilians speak or the pointer showed words
    // before: what a click did or why it was refused stays until the pointer finds other words.
    if (!gInfoBar || (text.empty() && !civilian && !fHoverTextShown)) return;
    gInfoBar->ShowText(text);
    fHoverTextShown = !text.empty();
}

bool TWorldView::ShowHelpAndCursor(Point where, RgnHandle cursorRgn)
{
    const bool inside = cursorRgn == nullptr || PtInRgn(where, cursorRgn);
    if (fCursorId != -1 && inside && gViewMgr)
        gViewMgr->SetCursor(fCursorId - kFirstMapCursor + kFirstCursorId);
    else
        os::SetWindowCursor(0);
    return true;
}

int32_t TWorldView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEventTileInfo && fPendingInfoTile != -1 && gViewMgr)
        gViewMgr->ShowTileInfo(fPendingInfoTile);
    return TEventHandler::DoEvent(number, source, event);
}

void TWorldView::RequestTileInfo(int32_t tile, int32_t quadrant)
{
    (void)quadrant;
    fPendingInfoTile = int16_t(tile);
    // Dispatched at once: the information window runs from inside the click.
    PostViewEvent(this, kEventTileInfo, this);
}

void TWorldView::InspectTile(int32_t tile, int32_t quadrant)
{
    RequestTileInfo(tile, quadrant);
}

void TWorldView::CenterOnClickedTile(int32_t tile, int32_t quadrant)
{
    (void)quadrant;
    CenterOnTile(tile);
    ForceRedraw();
}

void TWorldView::SelectSeaTile(int32_t tile, int32_t quadrant)
{
    (void)quadrant;
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record || record->fTerrain != kSeaTerrain) return;
    const TZone* found = GetZoneOfTile(tile);
    const int32_t zone = found ? found->fNumber : -1;
    TMapFrame* frame = Frame();
    if (!frame) return;
    frame->SetMapMode(kMapModeNavies);
    if (!frame->ShowsDetailedMap()) frame->MoveZoneHighlight(frame->GetSelectedZone(), zone);
    frame->SetSelectedZone(zone);
    frame->ShowTaskForce(zone >= 0 ? frame->SelectTaskForceOfZone(zone) : nullptr);
}

void TWorldView::SetSelectionShown(bool shown)
{
    fSelectionShown = shown ? 1 : 0;
    // The blink comes from the idle loop, outside any paint: it is drawn at once and handed to the window,
    // or the window would never show it.
    DrawContext* dc = fHostWindow ? fHostWindow->GetDC() : nullptr;
    DrawSelection();
    if (dc) fHostWindow->ReleaseDC(dc);
}

void TWorldView::DrawSelection()
{
    const int32_t mode = FrameMode();
    int32_t tile = -1;
    TCivUnit* unit = nullptr;
    if (mode == kMapModeCivilians) {
        unit = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
        if (unit) tile = unit->fLocation;
    } else if (mode == kMapModeArmies) {
        const auto& selected = Military().fSelectedArmyProvince;
        const int32_t province = selected ? selected() : -1;
        const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
        if (record) tile = record->fCapitalTile;
    } else if (mode == kMapModeNavies) {
        if (const TMapFrame* frame = Frame()) tile = frame->SelectedZoneMarkerTile();
    }
    if (!IsValidTile(tile)) return;
    int32_t x = 0;
    int32_t y = 0;
    TileToViewPoint(tile, Point{fOriginX, fOriginY}, y, x, fScale);
    Rect marker{x, y, x + fTileSize, y + fTileSize};
    const Rect extent = GetExtent();
    if (!SectRect(marker, extent, marker)) return;
    const Rect global{marker.left + fGlobalOrigin.h, marker.top + fGlobalOrigin.v,
                      marker.right + fGlobalOrigin.h, marker.bottom + fGlobalOrigin.v};
    PortFocus focus(this, global);
    if (mode == kMapModeCivilians)
        DrawCivilianSelection(unit, x, y, true, tile);
    else if (mode == kMapModeArmies)
        DrawArmySelection(tile, marker, true);
    else
        DrawFleetSelection(tile, marker, true);
}

void TWorldView::BringTileIntoView(int32_t tile)
{
    if (!IsTileVisible(tile)) CenterOnTile(tile);
    if (TMapFrame* frame = Frame()) frame->RedrawTile(tile);
    Update();
    WaitTicks(kBringIntoViewTicks);
}

// ---- Keys ----

int32_t TWorldView::DoKeyEvent(KeyEventRec& key)
{
    const int32_t power = LocalPower();
    TGreatPower* greatPower = (power >= 0 && power < kNumGreatPowers) ? gGreatPowers[power] : nullptr;
    const MilitaryMapHooks& m = Military();
    switch (key.fCode) {
    case kKeyEscape:
        if (gViewMgr) gViewMgr->ShowGameMenu();
        break;
    case 'A':
    case 'a':
        if (m.fClearStandingOrders) m.fClearStandingOrders(power);
        break;
    case 'C':
    case 'c':
        if (auto* frame = dynamic_cast<TEventHandler*>(fSuperView); frame && Frame())
            frame->DoCommand(kCommandCenterOnSelection);
        break;
    case 'N':
    case 'n':
        if (m.fDissolveTaskForces) m.fDissolveTaskForces(power);
        break;
    case 'O':
    case 'o':
        SearchZoneByName();
        break;
    case 'P':
    case 'p':
        SearchProvinceByName();
        break;
    case 'W':
    case 'w':
        if (gCivMgr && greatPower) gCivMgr->WakeAllUnits(greatPower);
        break;
    case 'X':
    case 'x':
        if (gMapMgr && power >= 0) {
            const int32_t centre = gMapMgr->GetCountryCenterTile(power, false);
            if (IsValidTile(centre)) CenterOnTile(centre);
        }
        break;
    case 'Z':
    case 'z':
        if (TMapFrame* frame = Frame()) {
            if (frame->ShowsDetailedMap())
                frame->ZoomOut();
            else
                frame->ZoomIn();
        }
        break;
    case kKeyF5:
        if (gViewMgr) gViewMgr->ShowCivRoster();
        break;
    case kKeyF6:
        if (gViewMgr) gViewMgr->ShowArmyRoster();
        break;
    case kKeyF7:
        if (gViewMgr) gViewMgr->ShowNavyRoster();
        break;
    default:
        break;
    }
    return 1;
}

void TWorldView::SearchProvinceByName()
{
    if (!gViewMgr || !gMapMgr || !gMapMgr->IsAllocated()) return;
    std::string text;
    TextEntryHelp help;
    help.fField = ListText(kMapSearchList, kProvinceFieldHelp);
    help.fOkay = ListText(kMapSearchList, kProvinceFieldHelp + 1);
    gViewMgr->RunTextEntryDialog(ListText(kMapSearchList, kProvinceSearchPrompt), text, nullptr,
                                 std::string(), false, false, -1, help);
    // The turn engine may have left the screen while the field stood, this view freed with it. An empty
    // field (or Escape) asks for nothing: the map stays, and no province record without a name is found.
    if (IsFreed() || text.empty()) return;
    for (int32_t p = 0; p < kNumProvinces; ++p) {
        std::string name;
        gMapMgr->GetProvinceName(p, name);
        const auto* province = gMapMgr->GetProvince(p);
        const int32_t tile = province ? province->fCapitalTile : -1;
        if (name == text && IsValidTile(tile)) {
            CenterOnTile(tile);
            return;
        }
    }
    std::string message;
    FormatText(message, ListText(kMapSearchList, kProvinceNotFound), {text});
    gViewMgr->ShowMessageOfKind(kKindGameNote, std::string(), message, MessagePictureSpec{}, 2, false);
}

void TWorldView::SearchZoneByName()
{
    if (!gViewMgr) return;
    std::string text;
    TextEntryHelp help;
    help.fField = ListText(kMapSearchList, kZoneFieldHelp);
    help.fOkay = ListText(kMapSearchList, kZoneFieldHelp + 1);
    gViewMgr->RunTextEntryDialog(ListText(kMapSearchList, kZoneSearchPrompt), text, nullptr, std::string(),
                                 false, false, -1, help);
    if (IsFreed() || text.empty()) return;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string name;
        zone->GetName(name);
        if (name == text && IsValidTile(zone->fLabelOrigin)) {
            CenterOnTile(zone->fLabelOrigin);
            return;
        }
    }
    std::string message;
    FormatText(message, ListText(kMapSearchList, kZoneNotFound), {text});
    gViewMgr->ShowMessageOfKind(kKindGameNote, std::string(), message, MessagePictureSpec{}, 2, false);
}
