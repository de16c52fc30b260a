// What the view manager forwards to the map view manager (which lives with the map screens, above this
// layer): the city view's refresh and building-window table, the map's worlds, overview picture, regions and
// the strategic map's full refresh. The map screens install the hooks; with none installed each does nothing.
#pragma once

#include <cstdint>
#include <functional>

class TView;

struct MapViewMgrHooks {
    std::function<void()> fRedrawCityView;
    std::function<void(int32_t index)> fClearCityViewEntry;
    std::function<void(int32_t a)> fReleaseCityView; // closes the city view's building windows, forgets it
    std::function<void(TView* view)> fSetCityView;   // the industry screen's 'main' view, stored
    std::function<void()> fRebuildMapWorlds;
    std::function<void()> fRebuildMiniMap;
    std::function<void()> fRebuildProvinceRegions;
    std::function<void()> fRefreshMapDialog;
};
void InstallMapViewMgrForwarders(MapViewMgrHooks hooks);
MapViewMgrHooks& GetMapViewMgrForwarders();
