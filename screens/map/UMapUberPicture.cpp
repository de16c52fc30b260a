// The strategic map screen's frame: zoom, map modes and their toolbars, the next unit that needs orders,
// the navy panel of a task force, the overview map and the forwarding of map operations.
#include "screens/map/UMapUberPicture.h"

#include <string>

#include "framework/TControl.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/UWidgetClasses.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/WindowKeys.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UArmyViews.h"
#include "screens/map/UCitySiteView.h"
#include "screens/map/UEngineerDialog.h"
#include "screens/map/UMapEditView.h"
#include "screens/map/UPlaceCityDialog.h"
#include "screens/map/UTownNameDialog.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMiniMapView.h"
#include "screens/map/UOceanDialog.h"
#include "screens/map/UOceanViews.h"
#include "screens/shell/LoungeViews.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

const os::RuntimeClass TMapUberUberPicture::kRuntimeClass =
    os::DeclareClass<TMapUberUberPicture, TOffLimitsPicture>("TMapUberUberPicture");
const os::RuntimeClass TMapUberPicture::kRuntimeClass =
    os::DeclareClass<TMapUberPicture, TMapUberUberPicture>("TMapUberPicture");

// May be empty. It is called with the frame once the base set-up is done and with null when the
// frame is freed.
std::function<void(TMapUberUberPicture* frame)> TMapUberUberPicture::sSetMapFrameLink;

namespace {

constexpr int32_t kListToolbarHelp = 10032; // entry 45 the compass (counted from 1)
constexpr int32_t kHelpCompass = 45;
constexpr int32_t kListMapFrameTexts = 10050; // 14 "send" help, 36 network game, 37 no new game in a network
constexpr int32_t kListMapInfo = 10047;       // 1 the map's seed text
constexpr int32_t kMultiplayerLoungeScreen = 114;

// The detailed map and the fleets' map change places: what the bar said of the one (a fleet's order, a
// refusal) is not of the map now in front. The pointer is asked again what it rests on as the maps move.
void ForgetWordsOfTheOtherMap()
{
    // Text that the bar does not flag as its own words stays.
    if (gInfoBar && gInfoBar->fOwnWords) gInfoBar->ClearText();
}
constexpr int32_t kNewGameFromMap = 1501;

// Both tables and fToolbars share one index, the map mode: DoPostCreate finds the toolbars by
// these ids and MoveToolbar takes the place by mode. A change of order has to be made in both
// tables.
const Point kToolbarPlaces[3] = {{0, 143}, {0, 146}, {0, 144}};
const char* const kToolbarIds[3] = {"uciv", "uarm", "unav"};

// Packs the first four characters with the first in the highest byte: "ZmIn" gives 0x5A6D496E. The
// casts to uint8_t keep a negative char from spreading its sign bits over the other bytes. The
// string must hold at least four characters.
FourCC Id(const char* id)
{
    return FourCC(uint8_t(id[0])) << 24 | FourCC(uint8_t(id[1])) << 16 | FourCC(uint8_t(id[2])) << 8 |
           FourCC(uint8_t(id[3]));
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

bool NetworkGame()
{
    return gSimMgr && gSimMgr->fNetworkRole != 0;
}

TGreatPower* LocalGreatPower()
{
    // The range check covers both the -1 of a missing game manager and powers beyond the great
    // powers, which have no entry in the array.
    const int32_t power = LocalPower();
    return power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
}

// Prefers the zone's marker tile and falls back on its label origin. The fallback is returned
// unchecked, so the result can still be no valid tile; DoCommand tests it before centring.
int32_t ZoneCentreTile(const TZone* zone)
{
    if (!zone) return -1;
    if (IsValidTile(zone->fMarkerTile)) return zone->fMarkerTile;
    return zone->fLabelOrigin;
}

} // namespace

void RegisterMapScreenClasses()
{
    // The static's initialiser runs on the first call only, so further calls register nothing
    // again.
    static const bool done = [] {
        for (const os::RuntimeClass* cls :
             {&TMapUberUberPicture::kRuntimeClass, &TMapUberPicture::kRuntimeClass,
              &TWorldView::kRuntimeClass, &TMapDialog::kRuntimeClass, &TOceanDialog::kRuntimeClass,
              &TMiniMapView::kRuntimeClass,
              // The military books and the navy toolbar.
              &TMilitaryPageView::kRuntimeClass, &TArmyCheckBox::kRuntimeClass, &TGarrisonView::kRuntimeClass,
              &TArmyUnitLine::kRuntimeClass, &TArmyUnitView::kRuntimeClass, &TSuperArmyRoster::kRuntimeClass,
              &TMiniArmyLine::kRuntimeClass, &TMiniArmyView::kRuntimeClass, &TSuperCivRoster::kRuntimeClass,
              &TMiniCivLine::kRuntimeClass, &TMiniCivView::kRuntimeClass, &TNavyRoster::kRuntimeClass,
              &TShipLine::kRuntimeClass, &TShipView::kRuntimeClass, &TNavyToolbarCluster::kRuntimeClass,
              &TShipFractionCluster::kRuntimeClass, &TShipPlacard::kRuntimeClass,
              &TDisappearingButton::kRuntimeClass, &TSuperNavyRoster::kRuntimeClass,
              &TMiniShipLine::kRuntimeClass, &TMiniShipView::kRuntimeClass,
              // The start-site choice, the map editor and the map screens' small dialogs.
              &TCitySiteView::kRuntimeClass, &TMapEditView::kRuntimeClass, &TPlaceCityDialog::kRuntimeClass,
              &TEngineerDialog::kRuntimeClass, &TTownNameDialog::kRuntimeClass,
              &TTerrainInfoDialog::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)done;
}

// ---- TMapUberUberPicture ----

void TMapUberUberPicture::DoPostCreate(int32_t context)
{
    TOffLimitsPicture::DoPostCreate(context);
    if (sSetMapFrameLink) sSetMapFrameLink(this);
}

void TMapUberUberPicture::Free()
{
    // The link is cleared before the base class tears the frame down, so that nobody reaches a
    // half-freed frame through it.
    if (sSetMapFrameLink) sSetMapFrameLink(nullptr);
    TOffLimitsPicture::Free();
}

// ---- TMapUberPicture: set-up and teardown ----

void TMapUberPicture::DoPostCreate(int32_t context)
{
    // This also calls the frame link, so a linked function runs before the views and toolbars
    // below have been looked up.
    TMapUberUberPicture::DoPostCreate(context);
    fMapView = dynamic_cast<TMapDialog*>(FindSubView(Id("DLOG")));
    fOceanView = dynamic_cast<TOceanDialog*>(FindSubView(Id("DOOG")));
    fCurrentView = fMapView;
    for (int32_t i = 0; i < 3; ++i) fToolbars[i] = FindSubView(Id(kToolbarIds[i]));
    // Reads the frame of fCurrentView, so it has to follow that assignment.
    ResetOffLimitsToMap();
    if (gViewMgr) gViewMgr->fMapPicture = this;
    if (gAnimator) gAnimator->fBlinkTarget = this;
    gMapPictureShown = true;
    if (gOcean) gOcean->SelectZone(nullptr);
    UpdateNavalMarkers();
    if (NetworkGame()) {
        if (TView* send = FindSubView(Id("send"))) {
            send->SetEnabledRedraw(true, false);
            send->SetShown(true, false);
            SetViewHelpText(ListText(kListMapFrameTexts, 14), send);
        }
    }
    // The compass under the top row of buttons (where the map editor shows the overview map over it) says
    // what it shows: a pane of its own, drawn by the frame's picture.
    if (TView* tool = FindSubView(Id("tool")); tool && !tool->FindSubView(Id("cmps"))) {
        auto* compass = new TView();
        compass->Init(0, tool, kMiniMapPlace, kMiniMapSize);
        // ShowOverviewMap and HideOverviewMap find the pane by this identifier, and the test above
        // uses it to avoid adding a second pane when one is there.
        compass->fIdentifier = Id("cmps");
        SetHelpString(kListToolbarHelp, kHelpCompass, compass);
        if (fOverviewMap) compass->SetShown(false, false); // the editor's overview came up first
    }
    // The turn ends from the map: the next-phase button shows while the player at the controls is in play.
    if (TView* done = FindSubView(Id("DONE")); done && gSimMgr && gSimMgr->IsCountryActive(LocalPower()))
        done->SetShown(true, false);
}

void TMapUberPicture::BuildPanels()
{
    if (gViewMgr) gViewMgr->fMapPicture = this;
    if (gAnimator) gAnimator->fBlinkTarget = this;
}

void TMapUberPicture::Free()
{
    // The pointer is nulled at once because RedrawOverviewMap and the zoom methods take a non-null
    // fOverviewMap for a living view.
    if (fOverviewMap) {
        fOverviewMap->Free();
        fOverviewMap = nullptr;
    }
    // Cleared only while they still point here: another frame may have put itself in these links
    // since, and must not lose them.
    if (gViewMgr && gViewMgr->fMapPicture == this) gViewMgr->fMapPicture = nullptr;
    if (gAnimator && gAnimator->fBlinkTarget == this) gAnimator->fBlinkTarget = nullptr;
    gMapPictureShown = false;
    // Nulled before the base class frees the subviews, so that a forwarded call during the
    // teardown finds no view and does nothing.
    fMapView = nullptr;
    fOceanView = nullptr;
    fCurrentView = nullptr;
    TMapUberUberPicture::Free();
}

void TMapUberPicture::ResetOffLimitsToMap()
{
    RgnHandle region = NewRgn();
    // Without a current view the region stays empty, as NewRgn makes it.
    if (fCurrentView) RectRgn(region, fCurrentView->GetFrame());
    SetOffLimits(region);
    DisposeRgn(region);
}

// ---- Forwarding ----

void TMapUberPicture::EdgeScroll(int32_t edges)
{
    if (fDetailedShown) {
        if (fMapView) fMapView->ScrollStep(edges);
    } else if (fOceanView) {
        fOceanView->ScrollStep(edges);
    }
    // Drawn after the scroll, so that the overview map sees the new position.
    RedrawOverviewMap();
}

void TMapUberPicture::ForceRedrawMap()
{
    if (fCurrentView) fCurrentView->ForceRedraw();
}

void TMapUberPicture::RedrawTile(int32_t tile)
{
    // Touches just the map in front; RefreshTile is the one that also looks after the hidden
    // detailed map.
    if (fDetailedShown) {
        if (fMapView) fMapView->InvalidateTile(tile);
    } else if (fOceanView) {
        fOceanView->RefreshTile(tile);
    }
}

void TMapUberPicture::RefreshTile(int32_t tile)
{
    if (fCurrentView) fCurrentView->RefreshTile(tile);
    // With the fleets' map in front, the detailed map still holds the tile's old picture in its
    // cache. Dropping it here makes the tile render anew after the next zoom in.
    if (!fDetailedShown && fMapView) fMapView->UncacheTile(tile);
}

void TMapUberPicture::CenterOnTile(int32_t tile)
{
    if (fCurrentView) fCurrentView->CenterOnTile(tile);
    RedrawOverviewMap();
}

void TMapUberPicture::ScrollToColumnRow(int32_t column, int32_t row)
{
    if (fCurrentView) fCurrentView->ScrollToColumnRow(column, row);
    RedrawOverviewMap();
}

void TMapUberPicture::BringTileIntoView(int32_t tile)
{
    if (fCurrentView) fCurrentView->BringTileIntoView(tile);
}

void TMapUberPicture::SetSelectionShown(bool shown)
{
    // The animator holds this frame as its blink target, so the call can come outside a normal
    // draw and the origin has to be set first.
    SetDrawingOrigin();
    if (fCurrentView) fCurrentView->SetSelectionShown(shown);
}

bool TMapUberPicture::HasSelection()
{
    // Each mode asks the manager that owns its selection. For navies the task force counts, not
    // the zone: a selected sea zone without a task force is no selection.
    switch (fMode) {
    case kMapModeCivilians:
        return gCivMgr && gCivMgr->CurrentUnit();
    case kMapModeArmies:
        return gArmyMgr && gArmyMgr->fSelectedProvince != -1;
    case kMapModeNavies:
        return gOcean && gOcean->fSelectedTaskForce;
    default:
        return false;
    }
}

int32_t TMapUberPicture::DoKeyEvent(KeyEventRec& key)
{
    if (fCurrentView) return PassKey(fCurrentView, key);
    return 0;
}

// ---- Events and commands ----

int32_t TMapUberPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* view = dynamic_cast<TView*>(source);
    const FourCC id = view ? view->fIdentifier : kNoIdentifier;
    if (number == kEvtPictureDefault && view) {
        const bool ctrl = TWorldView::sModifierHeld(kModCtrl);
        // Tested before the plain zoom cases below, which would otherwise take the same two
        // identifiers.
        if ((id == Id("ZmIn") || id == Id("ZmOt")) && ctrl) {
            ShowMapInfo();
            return 1;
        }
        // One button serves both directions: ZoomIn and ZoomOut rename it, so its next click
        // arrives under the other identifier.
        if (id == Id("ZmIn")) {
            ZoomIn(view);
            return 1;
        }
        if (id == Id("ZmOt")) {
            ZoomOut(view);
            return 1;
        }
        if (id == Id("canc")) {
            if (NetworkGame()) {
                if (gViewMgr)
                    gViewMgr->ShowMessageBox(ListText(kListMapFrameTexts, 37), MessagePictureSpec{}, 0,
                                             false);
            } else if (GetViewMgrGameHooks().fStartGame) {
                GetViewMgrGameHooks().fStartGame(kNewGameFromMap);
            }
            return 1;
        }
        if (id == Id("send")) {
            // The button shows only in a network game: a note to every other player, or with Ctrl the lounge,
            // where a player's row writes to that player alone.
            if (!NetworkGame()) return 1;
            if (ctrl) {
                if (gSimMgr) gSimMgr->RequestScreen(kMultiplayerLoungeScreen);
            } else {
                OpenMessageComposer(-1);
            }
            return 1;
        }
    } else if (number == kEvtRadioSelect && view) {
        // The identifiers are those ShowTaskForce selects by: "agr2" gives posture 2, and any
        // other radio button gives -1 and changes nothing. Unlike the buttons above, the event
        // still goes on to the base class.
        const int32_t posture = id == Id("agr0") ? 0 : id == Id("agr1") ? 1 : id == Id("agr2") ? 2 : -1;
        if (posture >= 0)
            if (TTaskForce* taskForce = GetCurrentTaskForce()) taskForce->SetPosture(posture);
    }
    return TMapUberUberPicture::DoEvent(number, source, event);
}

int32_t TMapUberPicture::DoCommand(int32_t command)
{
    if (command != kCommandCenterOnSelection) return 0;
    // Stays -1 when the mode has nothing to centre on. The command then counts as handled all the
    // same, without moving the map.
    int32_t tile = -1;
    switch (fMode) {
    case kMapModeCivilians:
        if (TCivUnit* unit = gCivMgr ? gCivMgr->CurrentUnit() : nullptr) tile = unit->fLocation;
        break;
    case kMapModeArmies:
        if (gArmyMgr && gMapMgr)
            if (const ProvinceRec* p = gMapMgr->GetProvince(gArmyMgr->fSelectedProvince))
                tile = p->fCapitalTile;
        break;
    case kMapModeNavies:
        tile = ZoneCentreTile(fSelectedZone);
        break;
    case kMapModeNone:
        if (gMapMgr && LocalPower() >= 0) tile = gMapMgr->GetCountryCenterTile(LocalPower(), false);
        break;
    default:
        break;
    }
    if (IsValidTile(tile)) CenterOnTile(tile);
    return 1;
}

// ---- Modes and zoom ----

void TMapUberPicture::MoveToolbar(int32_t mode, bool shown)
{
    // SetMode passes both the old and the new mode, and either may be one without a toolbar; those
    // fall out here. A toolbar is put away by moving it to the hidden place, not by hiding the
    // view.
    if (mode < 0 || mode > 2 || !fToolbars[mode]) return;
    fToolbars[mode]->SetLocation(shown ? kToolbarPlaces[mode] : kHiddenPlace, true);
}

void TMapUberPicture::SetMode(int32_t mode)
{
    // Returning early lets callers ask for a mode freely, as ShowTaskForce does right after
    // SelectSeaZone has set it.
    if (mode == fMode) return;
    // Leaving civilians or armies drops their selection. Leaving navies keeps fSelectedZone, from
    // which SearchNavies later goes on.
    if (fMode == kMapModeCivilians && gCivMgr) gCivMgr->SelectUnit(nullptr, false);
    if (fMode == kMapModeArmies && gArmyMgr) gArmyMgr->SelectProvince(-1);
    // The season readout keeps the date in every mode; with an army selected its help adds the transport
    // the army needs (the toolbar's readouts).
    TWindow* window = GetOwningWindow();
    // The toolbar may lie outside this frame, so the whole window is searched if there is one.
    TView* bar = window ? window->FindSubView(Id("tbr1")) : FindSubView(Id("tbr1"));
    if (auto* toolbar = dynamic_cast<TToolBarCluster*>(bar)) toolbar->ShowReadouts(LocalPower());
    // Civilians are handled on the detailed map; ZoomIn returns at once when it is already in
    // front.
    if (mode == kMapModeCivilians) ZoomIn(nullptr);
    // The old toolbar goes while fMode still names it, and the new one comes once fMode has
    // changed.
    MoveToolbar(fMode, false);
    fMode = int16_t(mode);
    MoveToolbar(fMode, true);
}

void TMapUberPicture::ZoomIn(TView* button)
{
    if (fDetailedShown) return;
    // While the fleets' map is in front the button is called "ZmIn", so a caller without the
    // button finds it by that name.
    if (!button) button = FindSubView(Id("ZmIn"));
    if (button) button->fIdentifier = Id("ZmOt");
    fDetailedShown = 1;
    // Takes over the centre of the fleets' map, so that the player stays at the same part of the
    // world.
    if (fMapView && fOceanView) fMapView->CenterOnTile(fOceanView->GetCenterTile());
    if (fOceanView) fOceanView->SetLocation(kHiddenPlace, false);
    if (fMapView) fMapView->SetLocation(kMapViewPlace, true);
    fCurrentView = fMapView;
    ForgetWordsOfTheOtherMap();
    // Needs both steps above: it takes the frame of fCurrentView, which must already be the
    // detailed map lying in the map's place.
    ResetOffLimitsToMap();
    if (fOverviewMap) {
        fOverviewMap->SetMarker(kVisibleColumns, kMiniMapDetailedRows, true);
        fOverviewMap->ForceRedraw();
    }
}

void TMapUberPicture::ZoomOut(TView* button)
{
    if (!fDetailedShown || !fOceanView) return;
    // Animations run on the detailed map; left alive, they would go on over the fleets' map.
    if (gAnimator) gAnimator->FreeAllAnimations();
    if (!button) button = FindSubView(Id("ZmOt"));
    if (button) button->fIdentifier = Id("ZmIn");
    fDetailedShown = 0;
    // The centre is handed over in the other direction here, before the detailed map is moved
    // away.
    if (fMapView) fOceanView->CenterOnTile(fMapView->GetCenterTile());
    if (fMapView) fMapView->SetLocation(kHiddenPlace, false);
    fOceanView->SetLocation(kMapViewPlace, true);
    fCurrentView = fOceanView;
    ForgetWordsOfTheOtherMap();
    ResetOffLimitsToMap();
    if (fOverviewMap) {
        fOverviewMap->SetMarker(kOceanColumns, kOceanRows, true);
        fOverviewMap->ForceRedraw();
    }
}

// ---- Navies ----

TTaskForce* TMapUberPicture::GetCurrentTaskForce() const
{
    return gOcean ? gOcean->fSelectedTaskForce : nullptr;
}

void TMapUberPicture::ShowTaskForce(TTaskForce* taskForce)
{
    SetMode(kMapModeNavies);
    // Clears the previous fleet's marks before MarkReachable sets new ones. With no task force
    // this leaves the map without marks.
    ClearZoneMarks();
    TView* navy = fToolbars[kMapModeNavies];
    if (taskForce) {
        if (taskForce->fZone) {
            taskForce->fZone->MarkReachable(taskForce->GetSelectedSpeed(), true);
            CenterOnTile(ZoneCentreTile(taskForce->fZone));
        }
        // The navy toolbar's choice lights the posture's button, the others go out.
        if (auto* choice = dynamic_cast<TCluster*>(navy)) {
            const char* agr[3] = {"agr0", "agr1", "agr2"};
            // A posture outside 0 to 2 lights the middle button: -1 or 3 both select "agr1". With
            // no task force the buttons stay as they were.
            const int32_t posture =
                taskForce->fPosture >= 0 && taskForce->fPosture <= 2 ? taskForce->fPosture : 1;
            choice->SetSelection(Id(agr[posture]));
            choice->ForceRedraw();
        }
    }
    // Also called with null, so that the counts do not go on showing the previous fleet.
    ShowTaskForceCounts(navy, taskForce);
    if (fMapView) fMapView->ForceRedraw();
}

void TMapUberPicture::SelectSeaZone(TZone* zone)
{
    SetMode(kMapModeNavies);
    // Has to come before the assignment below, since it needs the old zone to invalidate it. The
    // highlight concerns the fleets' map only.
    if (!fDetailedShown) MoveZoneHighlight(GetZoneNumber(fSelectedZone), GetZoneNumber(zone));
    fSelectedZone = zone;
    ShowTaskForce(zone && gOcean ? gOcean->SelectZone(zone) : nullptr);
}

int32_t TMapUberPicture::GetSelectedZone() const
{
    return fSelectedZone ? GetZoneNumber(fSelectedZone) : -1;
}

void TMapUberPicture::SetSelectedZone(int32_t zone)
{
    // Just stores the zone: unlike SelectSeaZone, it changes no mode, moves no highlight and shows
    // no task force. A negative number means none.
    fSelectedZone = zone >= 0 ? FindZoneByNumber(zone) : nullptr;
}

void TMapUberPicture::MoveZoneHighlight(int32_t from, int32_t to)
{
    if (!fOceanView) return;
    // A negative number is handed on as null, so InvalidateZone has to accept null.
    fOceanView->InvalidateZone(from >= 0 ? FindZoneByNumber(from) : nullptr);
    fOceanView->InvalidateZone(to >= 0 ? FindZoneByNumber(to) : nullptr);
}

void* TMapUberPicture::SelectTaskForceOfZone(int32_t zone)
{
    TZone* found = FindZoneByNumber(zone);
    return found && gOcean ? gOcean->SelectZone(found) : nullptr;
}

int32_t TMapUberPicture::SelectedZoneMarkerTile() const
{
    // Unlike ZoneCentreTile, this does not fall back on the label origin.
    return fSelectedZone ? fSelectedZone->fMarkerTile : -1;
}

// ---- The next unit that needs orders ----

bool TMapUberPicture::SearchCivilians(int32_t power)
{
    TGreatPower* gp = LocalGreatPower();
    TCivUnit* unit = gCivMgr && gp ? gCivMgr->SelectNextIdleUnit(gp) : nullptr;
    (void)power;
    // A unit can only have come from gCivMgr, so the manager is not null below.
    if (!unit) return false;
    if (fMode != kMapModeCivilians) {
        ZoomIn(nullptr);
        SetMode(kMapModeCivilians);
    }
    gCivMgr->SelectUnit(unit, true);
    CenterOnTile(unit->fLocation);
    // Draws the selection and the new position now instead of at the next update.
    Update();
    return true;
}

bool TMapUberPicture::SearchArmies(int32_t power)
{
    const int32_t province = gArmyMgr ? gArmyMgr->FindNextProvinceWithIdleUnits(power) : -1;
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    // Without an army manager the province is -1. GetProvince must give no record for that, which
    // also keeps the null manager from being used below.
    if (!record) return false;
    if (fMode != kMapModeArmies) SetMode(kMapModeArmies);
    gArmyMgr->SelectProvince(province);
    CenterOnTile(record->fCapitalTile);
    return true;
}

bool TMapUberPicture::SearchNavies()
{
    if (!gOcean) return false;
    gOcean->SelectZone(nullptr);
    // Goes on behind the zone shown last, or begins at the head of the list if there is none or it
    // was the last one.
    TZone* start = fSelectedZone && fSelectedZone->fNext ? fSelectedZone->fNext : gZoneList;
    TZone* found = nullptr;
    // Runs to the end of the list without wrapping. With zones A, B, C, D and B shown last, it
    // looks at C and D only.
    for (TZone* z = start; z && !found; z = z->fNext)
        if (z->HasFreeShipsOf(-1, false)) found = z;
    if (!found) {
        // Forgetting the zone makes the next search begin at the head of the list, so a second
        // call covers the zones skipped by the first.
        fSelectedZone = nullptr;
        return false;
    }
    SetMode(kMapModeNavies);
    if (!fDetailedShown) MoveZoneHighlight(GetSelectedZone(), GetZoneNumber(found));
    fSelectedZone = found;
    ShowTaskForce(gOcean->SelectZone(found));
    return true;
}

void TMapUberPicture::SelectNextUnit()
{
    const int32_t power = LocalPower();
    TGreatPower* gp = LocalGreatPower();
    bool found = false;
    if (gSimMgr && gSimMgr->IsCountryActive(power)) {
        // Civilians, armies, navies in turn, from the kind of the current mode.
        int32_t kind = fMode == kMapModeArmies ? 1 : fMode == kMapModeNavies ? 2 : 0;
        const int32_t first = kind;
        bool done[3] = {false, false, false};
        bool firstSearch = true;
        while (!found && !(done[0] && done[1] && done[2])) {
            // The starting kind is first searched as it stands and not marked done, so it gets a
            // second turn after its later orders or selection are cleared. From civilians the
            // order is civilians, armies, navies, civilians: four searches at most.
            const bool plain = firstSearch && kind == first;
            if (!plain) {
                if (kind == 0 && gCivMgr && gp) gCivMgr->ClearLaterOrders(gp);
                if (kind == 1 && gArmyMgr) gArmyMgr->ClearSelection(power);
                done[kind] = true;
            }
            // Navies have nothing to clear and are done after one search, so a start from navies
            // makes three searches at most.
            if (kind == 2) done[kind] = true;
            firstSearch = false;
            if (kind == 0)
                found = SearchCivilians(power);
            else if (kind == 1)
                found = SearchArmies(power);
            else
                found = SearchNavies();
            kind = (kind + 1) % 3;
        }
    }
    // Gives the fleets their second turn: a failed search in the loop has reset fSelectedZone, so
    // this one covers the list from its head. It also runs when the local power is not active and
    // the loop was skipped.
    if (!found) found = SearchNavies();
    if (found) return;
    switch (fMode) {
    case kMapModeCivilians:
        if (gCivMgr) gCivMgr->SelectUnit(nullptr, false);
        break;
    case kMapModeArmies:
        if (gArmyMgr) gArmyMgr->SelectProvince(-1);
        break;
    case kMapModeNavies:
        MoveZoneHighlight(GetSelectedZone(), -1);
        fSelectedZone = nullptr;
        // SetMode drops nothing on leaving navies, so the marks and counts are cleared here. It
        // must come before the SetMode below, because ShowTaskForce itself switches to the navies
        // mode.
        ShowTaskForce(static_cast<TTaskForce*>(nullptr));
        break;
    default:
        break;
    }
    SetMode(kMapModeNone);
}

// ---- The overview map ----

void TMapUberPicture::ShowOverviewMap()
{
    // The map editor's view calls this during its own set-up, possibly before this frame's
    // DoPostCreate has found its views; fCurrentView can therefore still be null below.
    if (fOverviewMap) return;
    TView* tool = FindSubView(Id("tool"));
    if (!tool) return;
    // The overview map lies where the compass is: the compass's pane steps aside so that the map takes the clicks.
    if (TView* compass = tool->FindSubView(Id("cmps"))) compass->SetShown(false, false);
    auto* overview = new TMiniMapView();
    overview->InitIn(tool, this, fDetailedShown != 0);
    fOverviewMap = overview;
    overview->ForceRedraw();
    RgnHandle region = NewRgn();
    RgnHandle part = NewRgn();
    if (fCurrentView) RectRgn(region, fCurrentView->GetFrame());
    const Rect frame = overview->GetFrame();
    // The overview's frame is relative to the "tool" view, so that view's location is added to
    // reach this frame's coordinates: a left edge of 5 in a toolbar at 500 becomes 505.
    RectRgn(part, Rect{frame.left + tool->fLocation.h, frame.top + tool->fLocation.v,
                       frame.right + tool->fLocation.h, frame.bottom + tool->fLocation.v});
    UnionRgn(region, part, region);
    SetOffLimits(region);
    DisposeRgn(part);
    DisposeRgn(region);
    SetToolbarButtonsShown(false);
}

void TMapUberPicture::HideOverviewMap()
{
    // Comes before the invalidation, so that the overview map's place is no longer off limits when
    // it is drawn again.
    ResetOffLimitsToMap();
    TView* tool = FindSubView(Id("tool"));
    if (tool) {
        // An area of 113 by 65 pixels within the toolbar, shifted by the toolbar's location into
        // this frame's coordinates.
        const Rect area{tool->fLocation.h + 5, tool->fLocation.v + 55, tool->fLocation.h + 118,
                        tool->fLocation.v + 120};
        InvalidateRect(&area);
    }
    if (fOverviewMap) {
        fOverviewMap->Free();
        fOverviewMap = nullptr;
    }
    if (tool)
        if (TView* compass = tool->FindSubView(Id("cmps"))) compass->SetShown(true, false);
    if (tool)
        if (auto* info = dynamic_cast<TPicture*>(tool->FindSubView(Id("info")))) {
            // The button is found only while it is called "info"; once renamed, a further call
            // leaves it alone.
            info->SetPicture(1050, true);
            info->fIdentifier = Id("mapp");
        }
    SetToolbarButtonsShown(true);
}

void TMapUberPicture::SetToolbarButtonsShown(bool shown)
{
    TView* tool = FindSubView(Id("tool"));
    if (!tool) return;
    // The toolbar views that give way while the overview map is open; one that the toolbar lacks
    // is skipped.
    for (const char* id : {"seas", "year", "trea", "tree"})
        if (TView* v = tool->FindSubView(Id(id))) v->SetShown(shown, true);
}

void TMapUberPicture::RedrawOverviewMap()
{
    if (fOverviewMap) fOverviewMap->ForceRedraw();
}

void TMapUberPicture::ShowMapInfo()
{
    std::string text;
    if (gMapMgr && !gMapMgr->fMapName.empty())
        FormatText(text, ListText(kListMapInfo, 1), {gMapMgr->fMapName});
    if (NetworkGame()) {
        std::string network;
        FormatText(network, ListText(kListMapFrameTexts, 36), {std::to_string(gMultiplayerGameId)});
        text += network;
    }
    std::string version;
    if (gAssetMgr) gAssetMgr->GetVersionText(version);
    // The blank line only separates two parts: without a map name and outside a network game the
    // version stands alone. If all parts are empty, no box opens.
    if (!text.empty() && !version.empty()) text += "\n\n";
    text += version;
    if (!text.empty() && gViewMgr) gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 0, false);
}
