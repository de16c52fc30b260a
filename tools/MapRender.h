// A look at the map art before the map screen exists: renders a region of a world from the pictures of a
// game folder's picture module into one 8-bit picture. It follows the least of the tile-drawing rule that
// shows the art (terrain, same-class edges, coast corners, rivers, rails, borders, towns, units); the map
// screen proper owns the full rule, its cache and its order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/CDib.h"
#include "screens/map/HexEdgeCopies.h"
#include "tools/PictureModule.h"
#include "tools/Pictures.h"

class TMapMgr;

namespace tools {

// The picture numbers of the map's strips that the renderer reads.
constexpr int kTerrainPictures[51] = {
    10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012,
    10013, 10014, 10015, 10016, 10017, 10018, 10019, 10020, 10021, 10022, 10023, 10024, 10025,
    10026, 10027, 10028, 10029, 10030, 10031, 10032, 10033, 10034, 10035, 10036, 10037, 10038,
    10039, 10040, 10041, 10094, 10095, 10096, 10097, 10100, 10101, 10102, 10103, 10110};

class MapRenderer {
public:
    // Reads the map pictures of the module; false with the reason when it cannot.
    bool Load(const std::string& pictureModule, std::string* error);

    // Draws columns [left, left + columns) and rows [top, top + rows) of the map; odd rows lie half a
    // tile further right. Marks the sample units (see Decorate) on top.
    Canvas Render(const TMapMgr& map, int left, int top, int columns, int rows) const;
    const LogPalette& Palette() const { return fModule.Palette(); }

    // Puts a few things of a game under way onto a newly made world, so that the picture shows them:
    // railways around every great power's capital, civilians on their land, armies in their capitals,
    // fleets off their coasts.
    void Decorate(TMapMgr& map);

private:
    PictureModule fModule;
    // Sample units: tile -> civilian strip cell, army marker, fleet (power, marker).
    std::map<int, int> fCivilians;
    std::map<int, int> fArmies;
    std::map<int, std::pair<int, int>> fFleets;

    void Copy(Canvas& out, int id, HexRegion region, int ox, int oy) const;
    void CopyTransparent(Canvas& out, int id, int sx, int sy, int w, int h, int ox, int oy) const;
};

} // namespace tools
