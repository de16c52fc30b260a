/*
 * Turns the strategic map view into an editor that hands whole provinces to countries. Setting up
 * the view puts the frame into editor mode, resets the resources of the land tiles and opens the
 * overview map. A request for a tile's information then reads the country number from the frame
 * and passes it on to the assignment, which writes the owners, recomputes the borders and rebuilds
 * the mini map. Choosing a sea tile resets the derived map data instead. The resource switch is
 * shared with the other maps, so closing the view has to give it back.
 */
#include "screens/map/UMapEditView.h"

#include "framework/PaneBuilder.h"
#include "framework/ScreenNumbers.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/WindowKeys.h"
#include "platform/MainFrm.h"
#include "platform/Toolbox.h"
#include "screens/map/UMapUberPicture.h"
#include "world/map/MapSetup.h"
#include "world/map/UMap.h"

const os::RuntimeClass TMapEditView::kRuntimeClass = os::DeclareClass<TMapEditView, TMapDialog>("TMapEditView");

namespace {

using templates::Id;

constexpr int32_t kStepSound = 7000;
constexpr int32_t kLargestNumber = 383;
constexpr int32_t kBorderKind = 2; // the edge computation that recomputes the country-border bits only
constexpr int kFirstSeaZoneCode = 23;
constexpr int32_t kListEditorHelp = 10032; // items 38 the map, 39 the country's number (0-based)
constexpr int32_t kMapHelpItem = 38;
constexpr int32_t kNumberHelpItem = 39;
constexpr int32_t kEscapeKey = 27;

} // namespace

std::function<void()> TMapEditView::sBeep = [] { SysBeep(1); };

int8_t DefaultResourceOfClass(int32_t terrainClass)
{
    switch (terrainClass) {
    case 2: return 0;
    case 3: return 20;
    case 4: return 5;
    case 5: return 17;
    case 6: return 18;
    case 7: return 1;
    case 13: return 2;
    default: return -1; // classes 0, 1, 8-12, 14 and 15 hold nothing by default
    }
}

// Overwrites both resource slots of the land tiles whenever an editor view is set up, so what the
// map held there is lost; sea tiles keep theirs.
void TMapEditView::SetDefaultResources()
{
    if (!gMapMgr) return;
    for (TileRec& t : gMapMgr->fTiles) {
        if (t.fTerrain == kSeaTerrain) continue;
        t.fResource[0] = DefaultResourceOfClass(t.fTerrainClass);
        t.fResource[1] = -1;
    }
}

void TMapEditView::PostCreate(int32_t context)
{
    TMapDialog::PostCreate(context);
    if (TMapFrame* frame = Frame()) frame->SetMapMode(kMapModeEditor);
    // Saved on the first set-up only: a second one would save the true that the editor itself put
    // there.
    if (!fShowsEveryResource) fEveryResourceShownBefore = sShowSurfaceResources;
    fShowsEveryResource = true;
    sShowSurfaceResources = true;
    if (gMapMgr) gMapMgr->fEditor = 1;
    if (gViewMgr) gViewMgr->RebuildMiniMap();
    if (auto* frame = dynamic_cast<TMapUberPicture*>(fSuperView)) frame->ShowOverviewMap();
    SetDefaultResources();
    if (TNumberText* number = CountryControl()) {
        // The control goes far beyond the countries; AssignProvince answers 23 to 383 with a beep.
        number->fMaximum = kLargestNumber;
        // The step keys step the number also while the field has the keyboard (its number just typed).
        number->PassKeys({os::VK_OEM_COMMA, os::VK_OEM_PERIOD});
        SetViewHelpText(ListItemText(kListEditorHelp, kNumberHelpItem), number);
    }
    SetViewHelpText(ListItemText(kListEditorHelp, kMapHelpItem), this);
}

void TMapEditView::Free()
{
    // A view that never ran PostCreate has saved nothing and must leave the switch alone.
    if (fShowsEveryResource) sShowSurfaceResources = fEveryResourceShownBefore;
    TMapDialog::Free();
}

TNumberText* TMapEditView::CountryControl() const
{
    TView* frame = fSuperView;
    return frame ? dynamic_cast<TNumberText*>(frame->FindSubView(Id("prnu"))) : nullptr;
}

int32_t TMapEditView::DoKeyEvent(KeyEventRec& key)
{
    // Escape leaves the editor for the map, as its flag does.
    if (key.fCode == kEscapeKey) {
        PostShowScreen(kScreenMainMap);
        return 1;
    }
    // The keys come as the keyboard's keys, not as the characters they type: the comma key (with Shift "<")
    // lowers the number, the full stop's (">") raises it.
    int32_t step = 0;
    if (key.fCode == os::VK_OEM_COMMA) step = -1;
    if (key.fCode == os::VK_OEM_PERIOD) step = 1;
    // Other keys are reported as not handled; they are not passed on to TMapDialog.
    if (step == 0) return 0;
    if (TNumberText* number = CountryControl()) number->SetValue(number->GetValue() + step, true);
    PlayWidgetSound(kStepSound);
    return 1;
}

void TMapEditView::CenterOnClickedTile(int32_t tile, int32_t quadrant)
{
    TMapDialog::CenterOnClickedTile(tile, quadrant);
}

// The empty body keeps the base class's click, which can change army and fleet markers, out of the
// editor.
void TMapEditView::HandleMapClick(int32_t tile, int32_t quadrant)
{
    (void)tile, (void)quadrant;
}

void TMapEditView::RequestTileInfo(int32_t tile, int32_t quadrant)
{
    (void)quadrant;
    const TNumberText* number = CountryControl();
    // Without the number control the country is -1, which AssignProvince refuses.
    AssignProvince(tile, number ? const_cast<TNumberText*>(number)->GetValue() : -1);
}

void TMapEditView::AssignProvince(int32_t tile, int32_t country)
{
    const TileRec* clicked = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // Numbers from 23 on are sea-zone codes, not countries: a province given one would turn to sea.
    if (!clicked || country < 0 || country >= kFirstSeaZoneCode || clicked->fProvince < 0) {
        if (sBeep) sBeep();
        return;
    }
    const int16_t province = clicked->fProvince;
    std::vector<int32_t> tiles;
    for (int32_t at = 0; at < int32_t(gMapMgr->fTiles.size()); ++at) {
        TileRec& t = gMapMgr->fTiles[size_t(at)];
        if (t.fProvince != province) continue;
        t.fFirstOwner = int8_t(country);
        t.fOwner = int8_t(country);
        tiles.push_back(at);
    }
    // The old bits are cleared first so that none can outlive the change of owner. Neighbour
    // entries without a tile record are skipped.
    auto recompute = [this](int32_t at) {
        TileRec* t = gMapMgr->GetTile(at);
        if (!t) return;
        t->fCountryEdges = 0;
        ComputeEdgeMasks(*gMapMgr, at, kBorderKind);
        InvalidateTile(at);
    };
    // Runs after all owners are written, because a tile's border depends on its neighbours' owners
    // too. Neighbours outside the province are recomputed for the same reason. A tile with six
    // neighbours inside the province is done seven times, with the same result each time.
    for (int32_t at : tiles) {
        recompute(at);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(at, around);
        for (int16_t n : around) recompute(n);
    }
    if (gViewMgr) gViewMgr->RebuildMiniMap();
}

void TMapEditView::SelectSeaTile(int32_t tile, int32_t quadrant)
{
    (void)tile, (void)quadrant;
    ResetDerivedMapData();
}

void TMapEditView::ResetDerivedMapData()
{
    if (!gMapMgr) return;
    for (TileRec& t : gMapMgr->fTiles) t.fZoneMarker = -1;
    // The provinces' unit lists are game state, not derived data: they stay.
    for (ProvinceRec& p : gMapMgr->fProvinces) {
        p.fNeighbourCount = 0;
        p.fTileCount = 0;
        p.fNeighbours.fill(-1);
        p.fBorderTiles.fill(-1);
        p.fTiles.fill(-1);
    }
    for (int32_t at = 0; at < int32_t(gMapMgr->fTiles.size()); ++at) {
        TileRec& t = gMapMgr->fTiles[size_t(at)];
        if (t.fTerrain != kSeaTerrain || t.fOwner >= kFirstSeaZoneCode) continue;
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(at, around);
        for (int16_t n : around) {
            const TileRec* o = gMapMgr->GetTile(n);
            // The loop does not stop at the first match: with neighbours coded 25 and then 30, the
            // tile ends as 30. Owners are written in place, so a tile later in the pass can take a
            // code that was filled in just before.
            if (o && o->fTerrain == kSeaTerrain && o->fOwner >= kFirstSeaZoneCode) t.fOwner = o->fOwner;
        }
    }
}
