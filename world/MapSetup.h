// Setting up a new world's map: the built-in political map, natural resources, province records
// with neighbours, capitals and sites, land groups, the coal and iron every power needs, and the
// edge masks the map art draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SeededRandom;
class TMapMgr;
struct TileRec;

constexpr int kPoliticalMapSize = 6480; // one byte per tile: country id, or sea zone + 23
constexpr int kLastPoliticalCode = 127; // the owner byte is signed: sea zones 0-104 at most
constexpr const char* kPoliticalMapName = "political.map";
constexpr int kPoliticalMapZones = 36; // the built-in map's sea zones 0-35: bytes 23-58
constexpr const char* kMapReportName = "maperr.txt";

// Where a new world's tiles come from.
enum class MapSource { kRandom, kPoliticalMap };

// Builds the world into `map`: for a random world the map maker (through the turn engine's hook)
// makes the tiles, provinces and ocean from `seedText`; for the political map the bytes are
// imported. Then resources, province records, coal and iron and the edge masks. `draws` is the
// map generator the map maker shares. False, with the reason in `error`, when no world was made.
bool MakeMap(TMapMgr& map, MapSource source, const std::string& seedText,
             const std::vector<uint8_t>& political, SeededRandom& draws, std::string* error = nullptr);

// The draws the map set-up shares with the map maker (the maker hands its generator's state over).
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
void PlaceResources(TMapMgr& map, int tile, SeededRandom& draws);
void EnsureCoalAndIron(TMapMgr& map, SeededRandom& draws);
void BuildProvinceRecords(TMapMgr& map, SeededRandom& draws);
void PrepareCapitalTile(TMapMgr& map, int tile);
void ChooseProvinceSites(TMapMgr& map, int province);
void SpreadProvinceGroup(TMapMgr& map, int province, int group);
// The picture choice of a tile: wave and terrain variants, coast and same-class links, and the piece
// picture (tiles in index order: the west neighbour is final). With `piecesFinal` the pieces are already
// picture codes (the map maker's hand-over converts them) and are kept.
void ChooseTileArt(TMapMgr& map, int tile, SeededRandom& draws, bool piecesFinal = false);
// The picture code of the tile's stored piece (1-15 on land, 16-21 at sea), matched to its west neighbour
// (and across the seam in the last column).
int ChoosePieceArt(TMapMgr& map, int tile, SeededRandom& draws);
// Mode 0 at set-up; mode 2 recomputes only the country edges after a tile changed owner.
void ComputeEdgeMasks(TMapMgr& map, int tile, int mode);
// The river or mouth picture code of an 8-bit side mask; 0 for none, -1 for a mask with no picture.
int GetRiverPieceCode(int mask, bool isSea);
