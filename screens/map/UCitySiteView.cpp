/*
 * Lets the player pick the tile where the capital will stand and records the pick in the town, the
 * power and the map. PostCreate puts the map frame into start-site mode and limits scrolling;
 * SetUpDialog takes the town and centres the view, or moves the turn on when there is nothing to
 * choose. Hovering explains a tile on the info bar, while a click checks it, asks for confirmation
 * and only then founds the capital. The methods share fChoice, whose power decides which tiles
 * count as own, and the limits that ScrollTo applies.
 */
#include "screens/map/UCitySiteView.h"

#include <algorithm>
#include <climits>

#include "framework/DisplayMgr.h"
#include "framework/PaneBuilder.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "platform/Toolbox.h"
#include "world/countries/UGreatPower.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TCitySiteView::kRuntimeClass = os::DeclareClass<TCitySiteView, TMapDialog>("TCitySiteView");

namespace {

using templates::Id;

constexpr int32_t kListSiteRefusals = 10043;
constexpr int32_t kListCitySite = 10047;
constexpr int32_t kCancelHelpItem = 9;
constexpr int32_t kListButtons = 10032;
constexpr int32_t kQueryHelpEntry = 3;
constexpr int32_t kInfoText = 11116;
constexpr int32_t kInfoShadow = 11111;

// Gives -1 without a simulation manager, so code that indexes gGreatPowers with the result checks
// the range first.
int32_t LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

} // namespace

std::function<void()> TCitySiteView::sBeep = [] { SysBeep(1); };
// The enum values double as item positions in the refusal list, so kForeignWaters shows item 2;
// reordering the enum would show the wrong message.
std::function<void(SiteRefusal refusal)> TCitySiteView::sShowMessage = [](SiteRefusal refusal) {
    if (gDisplayMgr) gDisplayMgr->ShowMessage(ListItemText(kListSiteRefusals, int32_t(refusal)), 0);
};
// The dialog receives a pointer to the caller's choice, not a copy, so the choice must outlive the
// dialog. The any holds a const CitySiteChoice*, which a cast to the non-const pointer type would
// not match. Without a view manager the answer is false, the same as declining.
std::function<bool(const CitySiteChoice& choice)> TCitySiteView::sConfirmSite = [](const CitySiteChoice& choice) {
    return gViewMgr && gViewMgr->RunPlaceCityDialog(std::any(&choice));
};

bool IsCapitalTerrain(int32_t terrain)
{
    return terrain == 0 || terrain == 1 || terrain == 6 || terrain == 7;
}

void TCitySiteView::ComputeScrollLimits(int32_t power)
{
    // The least values start past the map's end and the greatest at -1, so the first owned tile
    // replaces all four. A greatest column still at -1 afterwards means no tile was owned.
    int32_t leastColumn = kMapColumns;
    int32_t leastRow = kMapRows;
    int32_t greatestColumn = -1;
    int32_t greatestRow = -1;
    if (gMapMgr)
        for (int32_t tile = 0; tile < int32_t(gMapMgr->fTiles.size()); ++tile) {
            if (gMapMgr->fTiles[size_t(tile)].fOwner != power) continue;
            const int32_t column = tile % kMapColumns;
            const int32_t row = tile / kMapColumns;
            leastColumn = std::min(leastColumn, column);
            greatestColumn = std::max(greatestColumn, column);
            leastRow = std::min(leastRow, row);
            greatestRow = std::max(greatestRow, row);
        }
    if (greatestColumn < 0) {
        // A power without land: the whole map stays open.
        fMinLeftColumn = 0;
        fMaxLeftColumn = kMapColumns - 1;
        fMinTopRow = 0;
        fMaxTopRow = kLastTopRow;
        return;
    }
    // Land in columns 10 to 30 gives limits of 9 and 33 - kVisibleColumns. Land at the map's first
    // column or row gives a lower limit of -1, and narrow land can put the upper limit below the
    // lower one; ScrollTo settles that case.
    fMinLeftColumn = leastColumn - 1;
    fMinTopRow = leastRow - 1;
    fMaxLeftColumn = greatestColumn + 3 - kVisibleColumns;
    fMaxTopRow = greatestRow - 5;
}

void TCitySiteView::PostCreate(int32_t context)
{
    TMapDialog::PostCreate(context);
    if (TMapFrame* frame = Frame()) frame->SetMapMode(kMapModeStartSite);
    const int32_t power = LocalPower();
    fChoice.fPower = int16_t(power);
    ComputeScrollLimits(power);
    // The view starts inside the limits.
    ScrollTo(fOriginX / 64, fOriginY / 64, 0);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindMainSubview(Id("curs")))) {
        gInfoBar = bar;
        bar->SetColors(kInfoText, kInfoShadow);
    }
    if (TView* cancel = FindMainSubview(Id("canc")))
        SetViewHelpText2(ListItemText(kListCitySite, kCancelHelpItem), cancel);
    if (TView* query = FindMainSubview(Id("quer"))) SetHelpString2(kListButtons, kQueryHelpEntry, query);
    SetHelpTextById("", Id("main"));
    SetHelpTextById("", Id("DLOG"));
}

// Whether the turn engine waits on this screen for the capital's site (the developer may show the screen
// at other times, when a choice must not move the turn on).
static bool ChoosingAtTheStart()
{
    return gSimMgr && gSimMgr->fRunningPhase == kPhCitySiteSelection;
}

void TCitySiteView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    // The pointer form of any_cast yields null for another type, and fTown then keeps its value.
    // If that is null, FoundCapital falls back to the power's first town.
    if (const auto* town = std::any_cast<TTown*>(&record)) fTown = *town;
    fChoice.fPower = int16_t(LocalPower());
    fChoice.fChosenTile = 0;
    // A power whose capital already stands (one the computer placed) has nothing to choose.
    const int32_t power = fChoice.fPower;
    const TGreatPower* owner = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
    // In the site phase a missing great power counts as nothing to choose as well. Outside that
    // phase the view opens normally and the turn is left alone.
    if (ChoosingAtTheStart() && (!owner || !owner->IsCapitalUnplaced())) {
        TSimMgr::PostStep();
        return;
    }
    // The sites are marked now: the view opens on the power's land, on the site nearest its middle.
    ComputeScrollLimits(power);
    const int32_t site = SiteNearestTheMiddle(power);
    if (site >= 0) CenterOnTile(site);
}

// Averages the columns and rows of the power's tiles, then takes the allowed tile with the least
// squared distance from that average. Equal distances keep the lower tile index, because only a
// strictly smaller one replaces the best.
int32_t TCitySiteView::SiteNearestTheMiddle(int32_t power) const
{
    if (!gMapMgr) return -1;
    // A land across the east-west seam counts its western columns after the eastern ones.
    const bool straddles = gMapMgr->StraddlesSeam(power);
    // Across the seam, columns kMapColumns - 2 and 1 count as kMapColumns - 2 and kMapColumns + 1,
    // whose whole-number mean is kMapColumns - 1, beside the seam. Unshifted, the mean would fall
    // near the middle of the map.
    auto columnOf = [straddles](int32_t tile) {
        const int32_t column = tile % kMapColumns;
        return straddles && column < kMapColumns / 2 ? column + kMapColumns : column;
    };
    int64_t sumColumns = 0, sumRows = 0, count = 0;
    for (int32_t tile = 0; tile < int32_t(gMapMgr->fTiles.size()); ++tile)
        if (gMapMgr->fTiles[size_t(tile)].fOwner == power) {
            sumColumns += columnOf(tile);
            sumRows += tile / kMapColumns;
            ++count;
        }
    if (count == 0) return -1;
    const int64_t middleColumn = sumColumns / count, middleRow = sumRows / count;
    int32_t best = -1, anyOwn = -1;
    int64_t bestDistance = INT64_MAX;
    for (int32_t tile = 0; tile < int32_t(gMapMgr->fTiles.size()); ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fOwner != power) continue;
        if (anyOwn < 0) anyOwn = tile;
        // A nonzero fHighlight rules the tile out as a site, but anyOwn has already kept the first
        // own tile as the fallback.
        if (t.fHighlight != 0) continue;
        const int64_t dc = columnOf(tile) - middleColumn, dr = tile / kMapColumns - middleRow;
        const int64_t distance = dc * dc + dr * dr;
        if (distance < bestDistance) bestDistance = distance, best = tile;
    }
    return best >= 0 ? best : anyOwn;
}

void TCitySiteView::ScrollTo(int32_t column, int32_t row, int32_t flag)
{
    // The upper limits are applied last and so win when narrow land puts them below the lower
    // ones: limits of 9 and 6 give 6. std::clamp would be undefined for such a pair.
    column = std::max(column, fMinLeftColumn);
    row = std::max(row, fMinTopRow);
    column = std::min(column, fMaxLeftColumn);
    row = std::min(row, fMaxTopRow);
    TMapDialog::ScrollTo(column, row, flag);
}

void TCitySiteView::ScrollToTile(int32_t tile)
{
    TMapDialog::ScrollToTile(tile);
}

void TCitySiteView::ScrollToColumnRow(int32_t column, int32_t row)
{
    TMapDialog::ScrollToColumnRow(column, row);
}

void TCitySiteView::UpdateHoverFeedback()
{
    // The map view draws the site's frame and area in the start-site mode.
    TMapDialog::UpdateHoverFeedback();
    if (gInfoBar) gInfoBar->ShowText(HoverText(fHoverTile));
}

std::string TCitySiteView::HoverText(int32_t tile) const
{
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t) return {};
    if (t->fOwner != fChoice.fPower || t->fTerrain == kSeaTerrain) return {};
    std::string province;
    gMapMgr->GetProvinceName(t->fProvince, province);
    // A site the capital may take names its province; another tile of the power says why it may not (the
    // reason alone: after a long province's name it would not stand whole on the bar).
    if (t->fHighlight == 0) return province;
    const bool capitalTerrain = IsCapitalTerrain(t->fTerrain);
    // Unsuitable terrain is reported as having no sea access even where a port is possible;
    // foreign waters are named only when the terrain fits.
    const SiteRefusal why =
        capitalTerrain && gMapMgr->CanHavePort(tile) ? SiteRefusal::kForeignWaters : SiteRefusal::kNoSeaAccess;
    return ListItemText(kListSiteRefusals, int32_t(why));
}

void TCitySiteView::Refuse(SiteRefusal refusal)
{
    if (sBeep) sBeep();
    if (sShowMessage) sShowMessage(refusal);
}

// Writes the same tile to the town, the power and the map, which must agree on where the capital
// is. Without a town the other two are still updated.
void TCitySiteView::FoundCapital(int32_t tile)
{
    const int32_t power = fChoice.fPower;
    TGreatPower* owner = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
    TTown* town = fTown ? fTown : (owner && !owner->fTowns.empty() ? owner->fTowns.front() : nullptr);
    if (town) town->SetTile(tile);
    if (owner) owner->fCapitalTile = tile;
    if (gMapMgr) gMapMgr->PlaceCapitalCity(tile, power);
}

void TCitySiteView::HandleMapClick(int32_t tile, int32_t quadrant)
{
    (void)quadrant;
    const TileRec* t = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!t) return;
    if (t->fOwner != fChoice.fPower) {
        Refuse(t->fTerrain == kSeaTerrain ? SiteRefusal::kForeignSea : SiteRefusal::kForeignLand);
        return;
    }
    const bool capitalTerrain = IsCapitalTerrain(t->fTerrain);
    // The click asks gMapMgr about the port directly instead of reading fHighlight, as the hover
    // text does.
    if (!capitalTerrain || !gMapMgr->CanHaveOwnWatersPort(tile)) {
        Refuse(capitalTerrain && gMapMgr->CanHavePort(tile) ? SiteRefusal::kForeignWaters
                                                             : SiteRefusal::kNoSeaAccess);
        return;
    }
    // The tile and name go in before the question because the dialog is handed fChoice itself;
    // declining puts the tile back to 0.
    fChoice.fChosenTile = tile;
    fChoice.fName.clear();
    gMapMgr->GetProvinceName(t->fProvince, fChoice.fName);
    if (sConfirmSite && sConfirmSite(fChoice)) {
        FoundCapital(tile);
        // Posted after the founding, so the turn does not move on with the capital still unplaced.
        if (ChoosingAtTheStart()) TSimMgr::PostStep();
    } else {
        fChoice.fChosenTile = 0;
    }
}
