// What the game state asks of the map views, which draw the political map: the province and country regions
// rebuilt once a new world's countries exist, and the map's picture strips made when a new map is set up.
// The map screens install these; with nothing installed there are no regions or strips to rebuild.
#pragma once

struct MapViewHooks {
    void (*fRebuildProvinceRegions)() = nullptr; // also the country regions and the overview picture
    bool (*fHasMapStrips)() = nullptr;
    void (*fBuildMapStrips)() = nullptr;
};
extern MapViewHooks gMapViewHooks;
