// Setting up a new world's map: the built-in political map, natural resources, province records
// with neighbours, capitals and sites, land groups, the coal and iron every power needs, the
// province names, the tile art and the edge masks the map art draws; and the map's choice of the
// computer powers' personalities.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SeededRandom.h"

class TMapMgr;
struct TileRec;

// The map generator: every stage of the map maker and the per-tile set-up of a new world draw from
// it, one sequence from the seed text to the last tile's art.
extern SeededRandom gMapSeed;

// The map maker as the map set-up runs it (the world generator makes it, through the turn engine's
// hook gTurnEngineHooks.fMakeRandomMap). One maker serves one world.
class TWorldMapMaker {
public:
    virtual ~TWorldMapMaker() = default;
    // A name in the language's style, for a world whose seed text is empty.
    virtual void MakeName(std::string& out) = 0;
    // Tiles and provinces of a new world from its name: terrain, owners, provinces with their owners
    // and land groups, the rivers' working piece codes (1-21 in tile byte 2) and the sea tiles coded
    // by zone. False, with the reason in `error`, when the maker gives up.
    virtual bool GenerateMap(TMapMgr& map, const std::string& name, std::string* error) = 0;
    // Hands the zones to the ocean (gOcean): segments, neighbours, coastal provinces and names.
    virtual void BuildOceanZones() = 0;
};

constexpr int kPoliticalMapSize = 6480; // one byte per tile: country id, or sea zone + 23
constexpr int kLastPoliticalCode = 127; // the owner byte is signed: sea zones 0-104 at most
constexpr const char* kPoliticalMapName = "political.map";
constexpr int kPoliticalMapZones = 36; // the built-in map's sea zones 0-35: bytes 23-58
constexpr const char* kMapReportName = "maperr.txt";

// Where a new world's tiles come from.
enum class MapSource { kRandom, kPoliticalMap };

// Builds the world into `map`. For the political map the bytes are imported, then the province
// records, land groups, tile art and edge masks, drawing from `draws`. For a random world, in this
// order: the map's name (the seed text's first kMaxMapNameLength letters without blanks at the end, or a
// generated name when that is empty), the map maker's tiles and provinces made from that name, resources, province records with
// their capitals, coal and iron, the maker's ocean step into gOcean (when there is one), the name
// generator seeded from the clock, the tile art and the edge masks; every draw comes from the maker's generator (pass MapSetupDraws()). The maker is the
// one given, else a new one from the turn engine's hook. False, with the reason in `error`, when no
// world was made.
bool MakeMap(TMapMgr& map, MapSource source, const std::string& seedText,
             const std::vector<uint8_t>& political, SeededRandom& draws, std::string* error = nullptr,
             TWorldMapMaker* maker = nullptr);

// A scenario's world from its map file "Scenario/s<n>.map" (n counted from 0): the tiles and provinces
// as the file holds them, the provinces' tile lists, neighbours and land groups rebuilt from the tiles,
// and the sea zones from the tiles' zone codes through the map maker's hand-over (when one is
// installed). False, with the reason in `error`, when the file is missing or refused.
bool MakeScenarioMap(TMapMgr& map, int scenario, SeededRandom& draws, std::string* error = nullptr);

// The map generator the map set-up shares with the map maker: gMapSeed.
SeededRandom& MapSetupDraws();

// The built-in map: the data table "political.map" (a resource of the language's table module, or a file),
// checked whole: 6480 bytes, each a country 0-22 or a sea zone 0-35. False with the reason in `error`.
bool ReadPoliticalMapTable(std::vector<uint8_t>& bytes, std::string* error = nullptr);

// When no world has been made into the map: a flat world from the built-in political map (its sea zones
// from the map maker's hand-over when one is installed), then its verification report. True when the map
// holds a world afterwards.
bool LoadBuiltInMap(TMapMgr& map, std::string* error = nullptr);

// LoadBuiltInMap, then the strategic map for the player at the controls.
void OpenMapScreen(TMapMgr& map);

// The developer's verification report of the map's tiles and provinces, written to `path` (the game's
// "maperr.txt"). False after the "Nil Pointer" warning when the file cannot be written.
bool VerifyMap(const TMapMgr& map, const std::string& path = kMapReportName);
// The report's text.
std::string MakeMapReport(const TMapMgr& map);

// The political map's bytes into the tiles (the map must be Reset); false, with the tiles untouched, when
// the table is not 6480 bytes or holds a byte above kLastPoliticalCode.
bool ImportPoliticalMap(TMapMgr& map, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Names every province that has a tile, in province order, in the style of its owner: the name
// generator is seeded from the map name's hash first and from the clock after, so the same map name
// always gives the same names.
void NameAllProvinces(TMapMgr& map);

// For each great power, the column of the default start table whose personalities it takes: people's
// powers (player kinds other than 2) take 3; the computer powers are handed the columns 1, 5, 4, 6,
// 2, 3, 3 in turn, each to the first power (in id order) without one whose isolation is the column's
// first, second or third preference (0 a great power shares its continent, 1 only a minor nation does,
// 2 alone).
std::array<int16_t, 7> ChoosePersonalityRows(const TMapMgr& map, const std::array<int16_t, 7>& playerKinds);

void PlaceResources(TMapMgr& map, int tile, SeededRandom& draws);
void EnsureCoalAndIron(TMapMgr& map, SeededRandom& draws);
void BuildProvinceRecords(TMapMgr& map, SeededRandom& draws);
void PrepareCapitalTile(TMapMgr& map, int tile);
void ChooseProvinceSites(TMapMgr& map, int province);
void SpreadProvinceGroup(TMapMgr& map, int province, int group);
// The picture choice of a tile: wave and terrain variants, coast and same-class links, and the piece
// picture (tiles in index order: the west neighbour is final). A piece with bit 7 set is final already.
void ChooseTileArt(TMapMgr& map, int tile, SeededRandom& draws);
// The picture code of the tile's stored piece (1-15 on land, 16-21 at sea), matched to its west neighbour
// (and across the seam in the last column).
int ChoosePieceArt(TMapMgr& map, int tile, SeededRandom& draws);
// Mode 0 at set-up; mode 2 recomputes only the country edges after a tile changed owner.
void ComputeEdgeMasks(TMapMgr& map, int tile, int mode);
// The river or mouth picture code of an 8-bit side mask; 0 for none, -1 for a mask with no picture.
int GetRiverPieceCode(int mask, bool isSea);
