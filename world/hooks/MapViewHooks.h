// What the game state asks of the map views, which draw the political map: the province and country regions
// rebuilt once a new world's countries exist, the map's picture strips made when a new map is set up, and
// the map's art taken again from the world picture set once another set is open.
// The map screens install these; with nothing installed there are no regions or strips to rebuild.
#pragma once

struct MapViewHooks {
    void (*fRebuildProvinceRegions)() = nullptr; // also the country regions and the overview picture
    bool (*fHasMapStrips)() = nullptr;
    void (*fBuildMapStrips)() = nullptr;
    void (*fReloadWorldPictures)() = nullptr;
};
extern MapViewHooks gMapViewHooks;
