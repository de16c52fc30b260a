// The view manager's forwarders to the map view manager.
#include "framework/MapViewForwarders.h"

#include "framework/UViewMgr.h"

namespace {
MapViewMgrHooks& Hooks()
{
    static MapViewMgrHooks hooks;
    return hooks;
}
} // namespace

void InstallMapViewMgrForwarders(MapViewMgrHooks hooks)
{
    Hooks() = std::move(hooks);
}

MapViewMgrHooks& GetMapViewMgrForwarders()
{
    return Hooks();
}

void TViewMgr::RedrawCityScreen()
{
    if (Hooks().fRedrawCityView) Hooks().fRedrawCityView();
}

void TViewMgr::ClearBuildingWindowEntry(int32_t index)
{
    if (Hooks().fClearCityViewEntry) Hooks().fClearCityViewEntry(index);
}

void TViewMgr::RebuildMapWorlds()
{
    if (Hooks().fRebuildMapWorlds) Hooks().fRebuildMapWorlds();
}

void TViewMgr::RebuildMiniMap()
{
    if (Hooks().fRebuildMiniMap) Hooks().fRebuildMiniMap();
}

void TViewMgr::RebuildProvinceRegions()
{
    if (Hooks().fRebuildProvinceRegions) Hooks().fRebuildProvinceRegions();
}

void TViewMgr::RefreshMapDialog()
{
    if (Hooks().fRefreshMapDialog) Hooks().fRefreshMapDialog();
}

void TViewMgr::ReleaseCityScreen()
{
    // The building windows close with the industry screen; their places are kept for the next time.
    if (Hooks().fReleaseCityView) Hooks().fReleaseCityView(0);
}
