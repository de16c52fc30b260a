// A whole random world from a seed text, as a new game gets it: the map set-up of the world (the map
// maker's tiles, resources, province records, coal and iron, the ocean, tile art), then the province
// and zone names the making of the countries gives it. Also the verifier that checks a world against
// the rules every random world keeps, and its text form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/map/MapSetup.h"
#include "worldgen/UMapper.h"

class TMapMgr;
class TOcean;

// The map maker as the map set-up runs it, for one world. The run-time generator is seeded from the
// world's name before the map is made, so the ties it settles (the zone centres) repeat too.
class TRandomWorldMaker : public TWorldMapMaker {
public:
    TMapMaker fMaker;

    void MakeName(std::string& out) override;
    bool GenerateMap(TMapMgr& map, const std::string& name, std::string* error) override;
    void BuildOceanZones() override;
};

// The side pairs of river pictures as the tile art leaves them: a joining piece (11-26) joins two
// sides; a spring (43-50) has its outlet side; a mouth (51-58) was reached by a step in its direction.
// False / -1 for any other code.
bool RiverPictureSides(int code, int& first, int& second);
int RiverSpringSide(int code);
int RiverMouthDirection(int code);

// Points the world's name entry points (world/text/PlaceNames.h) and the sea-zone naming at the place-name
// generator. While a game exists the generator follows it: its historical-names choice, whether a
// saved game is being opened, and its string lists.
void InstallWorldNaming();

struct RandomWorldReport {
    bool fOk = false;
    std::string fError; // why the world could not be made
    MapMakerOptions fOptions;
    int32_t fLayoutAttempts = 0;
    int32_t fWorldAttempts = 0;
    int32_t fRiversMade = 0;
};

// Builds the world of `seedText` into `map` (an empty text: a generated name) and a new ocean, and
// names its provinces and zones as the making of a new game's countries does. Sets gMapMgr to `map`
// and gOcean to the new ocean (the caller owns both). Null, with the reason in the report, when the
// map maker gives up or when zones of an earlier ocean are still alive.
std::unique_ptr<TOcean> MakeRandomWorld(TMapMgr& map, std::string_view seedText,
                                        RandomWorldReport* report = nullptr);

// --- The verifier --------------------------------------------------------------------------------

struct WorldFindings {
    int32_t fProvinces = 0;     // provinces holding tiles
    int32_t fZones = 0;         // open-sea zones of the ocean
    int32_t fZoneLimit = 0;     // the most zones the options' seed grid can make
    int32_t fRivers = 0;        // rivers traced from spring to mouth
    int32_t fShortestRiver = 0; // land tiles of the shortest, 0 when none
    int32_t fContinents = 0;
    int32_t fPorts = 0; // countries whose port site got a port zone
    std::vector<std::string> fProblems;

    bool Ok() const { return fProblems.empty(); }
};

// Checks the world in gMapMgr and gOcean: the province count, sea in the top and bottom rows, no
// touching continents, at most three great powers a continent, rivers of at least five land tiles,
// zone indices without gaps within the seed grid's limit, and a port for every country from which
// the ocean reaches every other country's port. A special theme recasts the land after the rivers
// are made, so under one the rivers' terrain is not checked. The port check adds port zones and
// frees them again, leaving the tiles as they were.
WorldFindings VerifyWorld(const MapMakerOptions& options, MapTheme theme = kThemeNone);

// A 64-bit FNV-1a hash of the world's saved bytes: every tile record, every province record with its
// name, and the ocean's saved form.
uint64_t HashWorldBytes(const TMapMgr& map, const TOcean& ocean);

// The world as text: terrain, countries, provinces and zones as maps, then zones and findings.
std::string DescribeWorld(const TMapMgr& map, const TOcean& ocean, const WorldFindings* findings);
