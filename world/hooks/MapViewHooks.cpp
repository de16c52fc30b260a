// The map views' hooks, empty until the map screens install them.
#include "world/hooks/MapViewHooks.h"

MapViewHooks gMapViewHooks;
