// A scenario's map file, "Scenario/s<n>.map": the tile and province records of a whole world, numbers
// of two and four bytes high byte first. It is read when a scenario game is made, and written by the
// data-set tool from a world the game made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/map/UMap.h"

constexpr int kScenarioTileRecSize = 36;
constexpr int kScenarioProvinceNameSize = 32; // a NUL-terminated name
constexpr int kScenarioProvinceEntrySize = kProvinceBlockSize + 2 + kScenarioProvinceNameSize;    // 198
constexpr int kScenarioTilesSize = kNumTiles * kScenarioTileRecSize;                              // 233280
constexpr int kScenarioMapSize = kScenarioTilesSize + kNumProvinces * kScenarioProvinceEntrySize; // 309312
// The scenario files a game folder may hold are read whole; none is near this size.
constexpr int64_t kMaxScenarioFileSize = 16 * 1024 * 1024;

// Tile records as they stand in a map file turned to the order the game keeps them in (and back: the
// conversion is its own inverse): the 16-bit fields at 20, 26 and 28 swap their bytes, and the four
// bytes of the civilians' place (32) become zero. `tiles` holds whole 36-byte records.
void ByteSwapTiles(std::span<uint8_t> tiles);
// The same for 164-byte province records: the 16-bit fields at 4, 6, the 12 neighbours, the 12 border
// tiles, 62, 64, the 32 tiles and the 10 goods figures swap, the value at 156 reverses its four bytes
// and the units' place (152) becomes zero.
void ByteSwapProvinces(std::span<uint8_t> provinces);

// The records of a map file. Refused, with the reason in `error`, when the file is shorter than a map
// or a record holds a count, tile, province, terrain or resource outside its range; a longer file is
// read up to the map's size. Province names keep at most 31 characters, up to their NUL.
bool ParseScenarioMap(std::span<const uint8_t> bytes, std::vector<TileRec>& tiles,
                      std::vector<ProvinceRec>& provinces, std::string* error = nullptr);
// The map file of the map's world: its tiles and provinces as they stand (the 2 bytes before each
// name are zero, names cut to 31 characters).
std::vector<uint8_t> MakeScenarioMapBytes(const TMapMgr& map);

// A scenario file of the game folder, whole: the table module's "TABLE" resource of that name when the
// asset manager has one, else the file. False, with the reason, when it is missing, unreadable or
// larger than kMaxScenarioFileSize.
bool ReadScenarioFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);

// Reads scenario n's map into the map (which is Reset first): tiles and provinces with their names, no
// civilians or units, and the sea tiles of column 0 without coast bytes (9, 11) and variant. False, the
// map untouched, when the file does not exist or is refused.
bool LoadScenarioMap(TMapMgr& map, int scenario, std::string* error = nullptr);
