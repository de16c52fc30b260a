// Why a civilian's work cannot go on a tile: the map's masks shade a tile for one of these reasons, and the
// civilian manager adds the money an order costs. The texts are items of string list 10093.
#pragma once

enum CivWorkRefusal : int {
    kCivWorkAllowed = 0,
    kRefusedMoney = 1,          // the order costs more than we can spend
    kRefusedComplete = 2,       // developed or fortified as far as it goes
    kRefusedTerrain = 3,        // the terrain takes no such work
    kRefusedTechnology = 4,     // a technology we lack opens it
    kRefusedNotAdjacent = 5,    // a railway is laid only to a tile beside the engineer
    kRefusedNotOurs = 6,        // neither our land nor land we may work
    kRefusedRailExists = 7,     // a railway already joins the two tiles
    kRefusedNothingToBuild = 8, // a depot or port serves the tile, and it is no province capital to fortify
    kRefusedProspected = 9,     // our prospectors have been here
    kRefusedNoResource = 10,    // nothing here for this kind of civilian
    kRefusedUnexplored = 11,    // a prospector must find the minerals first
    kRefusedSold = 12,          // the land has been bought already
};
constexpr int kNumCivWorkRefusals = 13;
