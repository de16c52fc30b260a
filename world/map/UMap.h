// The map manager: the 108 x 60 hex grid of tile records, the 384 province records, the grid
// geometry every subsystem steps with, and the map's saved form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TObject.h"

class TStream;
class TUnit;
class TCivUnit;
class TMilitaryUnit;
class TTown;

constexpr int kMapColumns = 108;
constexpr int kMapRows = 60;
constexpr int kNumTiles = kMapColumns * kMapRows; // 6480
constexpr int kNumProvinces = 384;
constexpr int kMaxDevelopmentMarker = 2; // a province's development marker: 0 none, 1 first stage, 2 second stage
constexpr int kDoubledWidth = 2 * kMapColumns; // 216 doubled-x positions per row
constexpr int kMaxProvinceTiles = 32;
constexpr int kMaxProvinceNeighbours = 12;
constexpr int kMaxMapNameLength = 32;
constexpr int kTileRecSize = 36;
constexpr int kProvinceRecSize = 168;
constexpr int kProvinceBlockSize = 164; // the saved part of a province record
constexpr int kMaxFortLevel = 3;        // a province's forts are built up to this level
constexpr int kSeaTerrain = 5;
constexpr int kFirstSeaZoneOwner = 23; // owner byte of sea zone z is z + 23
constexpr int16_t kNeverReached = 999;

// Directions around a hex, in the game's numbering; the opposite of d is (d + 3) % 6.
enum Direction : int32_t {
    kDirNorthEast = 0,
    kDirEast = 1,
    kDirSouthEast = 2,
    kDirSouthWest = 3,
    kDirWest = 4,
    kDirNorthWest = 5,
};
constexpr int kNumDirections = 6;
constexpr int OppositeDirection(int d)
{
    return (d + 3) % kNumDirections;
}
constexpr uint8_t DirectionBit(int d)
{
    return static_cast<uint8_t>(1u << d);
}

// Tile flag bits (tile record offset 28).
enum TileFlag : uint16_t {
    kTileNationalCapital = 1,
    kTileProvinceCapital = 2,
    kTilePort = 4,
    kTileFort = 8,
    kTileDepot = 16,
    kTileSettlementDrawn = 32, // set whenever bit 0 or bit 1 is set
};

// One hex of the map; 36 bytes on disk, fields at the offsets given in the comments.
struct TileRec {
    uint8_t fTerrain = 255;         //  0 0-7, 5 sea, 255 not set
    uint8_t fArtVariant = 0;        //  1 picture variant (land), wave variant or coast mask (sea)
    uint8_t fPiece = 0;             //  2 river or coast piece code, 0 none
    int8_t fFirstOwner = -1;        //  3 country when the world was made, or sea zone + 23
    int8_t fOwner = -1;             //  4 country id 0-22, or sea zone + 23
    int8_t fServedBy = -1;          //  5 low byte of the serving depot's, port's or capital's number, -1 none
    uint8_t fRails = 0;             //  6 direction mask of built rails
    uint8_t fCountryEdges = 0;      //  7 direction mask (bits 6, 7 corner refinements)
    uint8_t fProvinceEdges = 0;     //  8 direction mask (bits 6, 7 corner refinements)
    uint8_t fCoastSides = 0;        //  9 land: direction mask of sea neighbours
    uint8_t fSameClassLinks = 0;    // 10 direction mask
    uint8_t fReliefMask = 0;        // 11 land: hill-mountain contacts; sea: land neighbours
    uint8_t fResourceLevels = 0;    // 12 low nibble the surface level, high nibble the mineral level
    uint8_t fProspected = 0;        // 13 bit c: great power c knows the mineral; 127 all
    uint8_t fHighlight = 0;         // 14 selection mask: 0 the order may be given here, 1 not
    uint8_t fMoveArrow = 0;         // 15 0 none, 1-6 first kind, 7-12 second kind
    int8_t fSiteMarker = -1;        // 16 the map screen's view byte, -1 none
    int8_t fResource[2] = {-1, -1}; // 17, 18 commodity index or -1
    int8_t fTerrainClass = -1;      // 19 -1 not set
    int16_t fProvince = -1;         // 20 0-383 land, -1 sea
    int8_t fZoneMarker = -1;        // 22 -1 none
    uint8_t fRailsBuilding = 0;     // 23 direction mask of rails under construction
    int8_t fLandBuyer = -1;         // 24 great power that bought the land, -1 none
    uint8_t fPad25 = 0;             // 25 padding, kept as stored
    int16_t fZonePresence = -1;     // 26 -1 none
    uint16_t fFlags = 0;            // 28 TileFlag bits
    uint8_t fPad30[2] = {0, 0};     // 30 padding, kept as stored
    // 32: four bytes where the run-time head of the tile's civilians was; always written as zero.
    // The heads live in TMapMgr::fTileCivilians.

    bool operator==(const TileRec&) const = default;
};

// One province; 168 bytes in memory, of which the first 164 are saved, then the name.
struct ProvinceRec {
    int8_t fOwner = -1;                                       //   0 country id 0-22, -1 none
    int8_t fFirstOwner = -1;                                  //   1
    uint8_t fStatus = 0;                                      //   2 2 = capital province of a great power
    uint8_t fFortLevel = 0;                                   //   3
    int16_t fCapitalTile = -1;                                //   4
    int16_t fTurnReached = kNeverReached;                     //   6 999 never
    int8_t fNeighbourCount = 0;                               //   8 0-12
    uint8_t fPad9 = 0;                                        //   9 padding, kept as stored
    std::array<int16_t, kMaxProvinceNeighbours> fNeighbours;  //  10 -1 after the last
    std::array<int16_t, kMaxProvinceNeighbours> fBorderTiles; //  34
    int8_t fTileCount = 0;                                    //  58 0-32
    uint8_t fCleared59 = 0;                                   //  59 written by start-state tools only
    uint8_t fCleared60 = 0;                                   //  60
    uint8_t fPad61 = 0;                                       //  61 padding, kept as stored
    int16_t fSecondSite = -1;                                 //  62
    int16_t fFirstSite = -1;                                  //  64
    std::array<int16_t, kMaxProvinceTiles> fTiles;            //  66 tile-index order, -1 after the last
    std::array<int16_t, 10> fDevelopment;                     // 130 local works per commodity group
    uint8_t fPad150[2] = {0, 0};                              // 150 padding, kept as stored
    // 152: four bytes where the run-time head of the province's units was; always written as
    // zero. The heads live in TMapMgr::fProvinceUnits.
    int32_t fEvaluation = 0;    // 156 computer players' figure
    uint8_t fReachable = 0;     // 160 sea-reachability mark
    uint8_t fChanged = 0;       // 161 to be sent to the other machines
    uint8_t fResourceKinds = 0; // 162 bit r for resource r 0-7
    int8_t fLandGroup = -1;     // 163 -1 not assigned
    std::string fName;          // 164 saved separately, at most 32 characters

    ProvinceRec()
    {
        fNeighbours.fill(-1);
        fBorderTiles.fill(-1);
        fTiles.fill(-1);
        fDevelopment.fill(0);
    }
    bool operator==(const ProvinceRec&) const = default;
};

// Record layouts on disk (native little-endian numbers at the offsets above).
void PackTile(const TileRec& tile, uint8_t* out); // writes kTileRecSize bytes
TileRec UnpackTile(const uint8_t* in);
// Sets to fixed values the tile bytes each machine of a network game keeps for itself: its map screen's
// selection mask (which the search for a free tile beside a capital also marks), move arrow and site marker,
// the fleet markers drawn for its own power and the zone presence; what is left is the world every machine
// holds alike.
void SetAsideMachineOwnBytes(TileRec& tile);
void PackProvinceBlock(const ProvinceRec& province, uint8_t* out); // writes kProvinceBlockSize
ProvinceRec UnpackProvinceBlock(const uint8_t* in);                // the name stays empty
// False when a record read from outside holds a count or index that would overrun.
bool IsTileSound(const TileRec& tile);
bool IsProvinceSound(const ProvinceRec& province);

// --- Grid geometry (free functions; tiles are 16-bit, -1 none) -------------------------------

constexpr bool IsValidTile(int tile)
{
    return tile >= 0 && tile < kNumTiles;
}
constexpr bool IsValidProvince(int province)
{
    return province >= 0 && province < kNumProvinces;
}
constexpr int MakeTileIndex(int column, int row)
{
    return column + row * kMapColumns;
}
void SplitTileIndex(int tile, int& row, int& column);
void TileToHexCoords(int tile, int& x2, int& row);
constexpr int HexCoordsToTile(int x2, int row)
{
    return x2 / 2 + row * kMapColumns;
}

// The step of a direction in doubled coordinates; any direction -6 to 11 is taken modulo 6.
int DirectionDX2(int direction);
int DirectionDY(int direction);

// Every tile's neighbours, worked out once: the map's walks ask for them many times a turn.
struct TileNeighbourTables {
    using Row = std::array<int16_t, kNumDirections>;
    std::array<Row, kNumTiles> fWrapped{}; // GetTileNeighbors, columns wrapping
    std::array<Row, kNumTiles> fFlat{};    // GetTileNeighbors on a flat map
    std::array<Row, kNumTiles> fStep{};    // GetNeighborTile
    TileNeighbourTables();
};
inline const TileNeighbourTables& TileNeighbours()
{
    static const TileNeighbourTables tables;
    return tables;
}
// The six neighbours in direction order, -1 where the map ends. Columns wrap unless flat.
inline void GetTileNeighbors(int tile, int16_t out[kNumDirections], bool flat)
{
    if (!IsValidTile(tile)) {
        for (int d = 0; d < kNumDirections; ++d) out[d] = -1;
        return;
    }
    const TileNeighbourTables& tables = TileNeighbours();
    const TileNeighbourTables::Row& row = (flat ? tables.fFlat : tables.fWrapped)[size_t(tile)];
    for (int d = 0; d < kNumDirections; ++d) out[d] = row[size_t(d)];
}
// The neighbour in one direction, always wrapping east-west; at the top or bottom row the row is
// held, so the answer is a tile of the same row. -1 for a tile outside the map.
inline int GetNeighborTile(int tile, int direction)
{
    if (!IsValidTile(tile)) return -1;
    direction %= kNumDirections;
    if (direction < 0) direction += kNumDirections;
    return TileNeighbours().fStep[size_t(tile)][size_t(direction)];
}
// A rough direction 0-5 from one tile toward another (rail links, move arrows).
int GetDirectionToward(int from, int to);
// The tiles at exactly radius steps, walked as 6 x radius steps around the ring (for radius 1 the six
// neighbours in direction order). Columns wrap across the seam unless the map is flat; only tiles on
// the map are returned, so near the top and bottom rows (and the sides of a flat map) the ring is
// shorter. Empty for a tile outside the map or a radius below 1.
std::vector<int> GetHexRing(int tile, int radius, bool flat = false);
void WrapColumnClampRow(int& column, int& row);
void WrapX2ClampRow(int& x2, int& row);

// Site priority by terrain 0-7, used to pick the display sites of a province.
constexpr int kSitePriority[8] = {10, 4, 7, 6, 8, 0, 9, 5};

// The picture and production class of a tile from its terrain, first resource and flags; a class
// already set on forest and the northern terrain is kept. -1 for a tile without terrain.
int ComputeTerrainClass(const TileRec& tile, int row);

// Terrain classes whose resources can be developed: 2, 3 and 5-13.
constexpr bool IsDevelopableTerrainClass(int terrainClass)
{
    return terrainClass == 2 || terrainClass == 3 || (terrainClass >= 5 && terrainClass <= 13);
}
// Coal, iron, oil, gems and gold: developed in the mineral (high) half of the levels byte.
bool IsMineralResource(int commodity);
// The output of a resource at a development level (levels above 3 yield as 3); 0 for no commodity.
int ResourceOutputAtLevel(int commodity, int level);
// The civilian kind that develops the resource, -1 for none.
int ResourceWorker(int commodity);
// Terrain the power's engineers can lay rails on: open land, forest, desert and farmland always;
// swamp, hills and mountains with the technologies that open them.
bool IsRailTerrain(int terrain, int greatPower);
// Swamp, hills and mountains: rails reach them only with a technology.
constexpr bool IsRailTerrainWithTechnology(int terrain)
{
    return terrain == 2 || terrain == 3 || terrain == 4;
}
// Civilians develop a resource slot up to this level at most.
constexpr int kTopDevelopmentLevel = 3;

// --- The manager ----------------------------------------------------------------------------

class TMapMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fMinimapReady = 0;           // clear: the overview map must be rebuilt
    int16_t fViewOrigin = 0;             // tile at the top-left of the strategic map view
    uint8_t fMapMade = 0;                // 1 once a world has been built into the records
    uint8_t fMaskActive = 1;             // 1 while a selection mask is in force (saved)
    uint32_t fMaskGeneration = 0;        // counts the civilians' masks made, for the views to redraw
    std::vector<TileRec> fTiles;         // kNumTiles records once Reset, empty before
    std::vector<ProvinceRec> fProvinces; // kNumProvinces records once Reset, empty before
    int32_t fEvaluationTotal = 0;        // computer players' province evaluation, saved only
    std::string fMapName;                // seed text or name of the world, at most 32 characters
    uint8_t fFlat = 0;                   // 1 when columns do not wrap
    int16_t fSpecialSeaTile = -1;        // first open-sea tile of the wave art run, -1 none
    uint8_t fEditor = 0;                 // set by the map editor
    // The number the next depot, port or capital serves its tiles with: 1-65535, never one whose low
    // byte is 255 (that reads as unserved). A tile keeps the low byte in its record (byte 5) and the
    // high byte here; both, and the next number, are saved from version kVersionServiceNumbers on.
    int32_t fNextServiceNumber = 1;
    std::vector<uint8_t> fServiceHigh; // kNumTiles high bytes once Reset
    // Each province's development marker (0 none, 1 first stage, 2 second stage reached by its owner's
    // territory development): a notice is raised only when the marker rises. kNumProvinces once Reset;
    // saved from version kVersionDevelopmentMarkers on.
    std::vector<uint8_t> fDevelopmentMarkers;

    // Run-time heads of the location chains beside the records: the first civilian on each tile and
    // the first military unit in each province (the units link the rest). Neither is saved; both
    // are empty after loading, and the units read with the countries link themselves in again; the
    // chains' order follows the countries (WriteChainOrder, ReadChainOrder).
    std::vector<TUnit*> fTileCivilians;
    std::vector<TUnit*> fProvinceUnits;

    TMapMgr() = default;

    // Set-up.
    void InitNew();
    virtual void Reset();
    bool IsAllocated() const { return fTiles.size() == kNumTiles && fProvinces.size() == kNumProvinces; }

    // Persistence.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // The order of every chain of two units or more, after the countries (the units it names by their owner
    // and their place in the owner's list): battles and the civilians' work take the units in chain order, and
    // the units read link themselves in another. A chain whose units the record does not name exactly, or a
    // unit named twice, marks the stream failed.
    void WriteChainOrder(TStream& s) const;
    void ReadChainOrder(TStream& s);

    // Records by index; null for an index outside the map or before Reset.
    TileRec* GetTile(int tile)
    {
        return IsValidTile(tile) && tile < int(fTiles.size()) ? &fTiles[size_t(tile)] : nullptr;
    }
    const TileRec* GetTile(int tile) const
    {
        return IsValidTile(tile) && tile < int(fTiles.size()) ? &fTiles[size_t(tile)] : nullptr;
    }
    // Inline, as GetTile: the computer powers ask for provinces many times a turn.
    ProvinceRec* GetProvince(int province)
    {
        return IsValidProvince(province) && province < int(fProvinces.size()) ? &fProvinces[size_t(province)]
                                                                              : nullptr;
    }
    const ProvinceRec* GetProvince(int province) const
    {
        return IsValidProvince(province) && province < int(fProvinces.size()) ? &fProvinces[size_t(province)]
                                                                              : nullptr;
    }
    int GetProvinceIndex(const ProvinceRec* record) const;
    void GetTileNeighbors(int tile, int16_t out[kNumDirections]) const
    {
        ::GetTileNeighbors(tile, out, fFlat != 0);
    }

    int ComputeTerrainClass(int tile) const;

    // The heads of the location chains; null for a location outside the map or before Reset.
    TUnit** TileCivilianHead(int tile);
    TUnit** ProvinceUnitHead(int province);
    TCivUnit* GetFirstCivilian(int tile) const;
    TMilitaryUnit* GetFirstUnit(int province) const;
    // The units of a province's chain, in chain order.
    std::vector<TMilitaryUnit*> ListProvinceUnits(int province) const;
    // The same into a list the caller keeps (emptied first), so a pass over every province allocates nothing.
    void ListProvinceUnits(int province, std::vector<TMilitaryUnit*>& units) const;

    // Province land-group queries.
    bool CanReachOverland(int country, int other) const;
    // True only when no neighbour of the province is owned by the country, no neighbour has a
    // neighbour of the country (ListSecondRingProvinces) and the province touches no sea zone.
    bool IsUnreachableFrom(int province, int country) const;
    // Whether the tiles of a country (or of a sea zone, id above 22) lie both in columns 0-24 and 84-107.
    bool StraddlesSeam(int id) const;

    // The keyboard as the map screens ask it: whether Shift or Alt is held right now.
    static bool IsShiftHeld();
    static bool IsAltHeld();

    // Map operations the countries rely on.
    void GetProvinceName(int province, std::string& out) const;
    void SetProvinceName(int province, const std::string& name);

    // --- Ownership, cities and capitals (UMapQueries.cpp) ---
    // The tile passes to the country: its own and its neighbours' border edges are rebuilt, and a
    // depot or port town of the great power that held it passes to the new owner's list.
    void SetTileCountry(int tile, int country);
    // The province passes to the country with all its tiles and moves between the countries'
    // province lists; a great power that gains it is told whom it was taken from.
    void SetProvinceOwner(int province, int country);
    // The owner, or the great power whose empire the owner has joined; -1 for no owner.
    int GetProvinceRuler(int province) const;
    // Stores the flags; a port that goes frees its port zone and a new port asks for one; a city
    // or capital gains the flag mark.
    void SetTileFlags(int tile, uint16_t flags);
    // Unless its terrain class is 1, the tile becomes plain grain land, and its neighbours' drawing
    // links back to it are cut.
    void ClearTileTerrain(int tile);
    // The tile becomes a minor nation's capital: its province's city, no port, plain land.
    void MakeNationalCapital(int tile);
    // A great power's capital province gets city size 2; other countries are left alone.
    void SetCapitalCitySize(int country, int ignored);
    void SetProvinceCitySize(int province, int size);
    // The land a great power bought from minor nations is free again.
    void ReleaseBoughtLand(int greatPower);

    // --- Civilians on tiles ---
    // The first civilian on the tile owned by the country; null when none.
    TCivUnit* FindUnitOnTile(int tile, int country) const;
    bool HasObjectOfKind(int tile, int kind) const;
    bool HasObjectOfKindAndOrder(int tile, int kind, int order) const;

    // --- Provinces and countries ---
    bool AreProvincesAdjacent(int province, int other) const;
    // Some province of the country's list has a neighbour owned by the other.
    bool DoCountriesBorder(int country, int other) const;
    // Some neighbour of the province is owned by the country (or, with includeEmpire, for a great
    // power, by a minor nation of its empire).
    bool ProvinceBordersCountry(int province, int country, bool includeEmpire) const;
    // The neighbours of the province that have a neighbour owned by the country, each once, in
    // list order (at most 12); the count is returned and the list appended to `out` when given.
    int ListSecondRingProvinces(int province, int country, std::vector<int>* out) const;
    // ListSecondRingProvinces; with none found and includeEmpire, for a great power, the same for
    // each minor nation of its empire in order until one gives a result.
    int FindBorderProvincesOf(int province, int country, std::vector<int>* out, bool includeEmpire) const;
    // The neighbour entry at the position of the neighbour in the province's list; -1 when absent.
    int16_t GetNeighbourEntry(int province, int neighbour) const;
    // Some unit of the province is idle and of a mobile class (any class but 0); true for -1.
    bool ProvinceHasIdleMobileUnit(int province) const;
    int16_t GetProvinceWeight(int province) const { return 33; }
    // The battlefield of a province: 3 at a national capital, else 0 open, 1 rough or 2 desert by
    // the terrain classes of its tiles.
    int GetBattlefieldType(int province) const;
    // The centre tile of a country's land (on its capital's continent) or of a sea zone (code 23
    // and above); -1 when nothing holds the code. A country across the seam is centred across it.
    int GetCountryCenterTile(int code, bool seamShift) const;

    // --- Move arrows and markers ---
    // An arrow on the tile next to the target's city, on the side facing the origin's city,
    // pointing toward the target; codes 7-12 for a hostile move.
    void SetMoveArrow(int origin, int target, bool hostile);
    // The arrows of the local power's units with a target, drawn anew.
    void RebuildMoveArrows();
    void ClearMoveArrows();
    void SetTileMarker(int tile, int value);

    // --- Town sites (UMapTowns.cpp) ---
    // The tile becomes the province's city; an earlier city tile turns into plain grain land.
    void SetProvinceCapital(int province, int tile);
    // A great power's capital city on the tile: province city, port and depot, the tiles it serves,
    // its farms opened, and its port zone.
    void PlaceCapitalCity(int tile, int country);
    // A tile of the same country near `tile` with no civilian of that country on it, found depth
    // first in direction order; a province city only with `allowCity`. -1 when there is none. The
    // tiles' mask bytes serve as the visited marks (they are cleared first).
    int FindFreeTileNear(int tile, bool allowCity);

    // --- Service numbers, depots, ports, forts and rails (UMapEconomy.cpp) ---
    // The number of the depot, port or capital that serves the tile; -1 for none.
    // Inline: the civilian phase asks for every tile's.
    int32_t GetServiceNumber(int tile) const
    {
        const TileRec* t = GetTile(tile);
        if (!t || t->fServedBy == -1) return -1;
        const int32_t high = fServiceHigh.size() == size_t(kNumTiles) ? fServiceHigh[size_t(tile)] : 0;
        return high << 8 | uint8_t(t->fServedBy);
    }
    int GetDevelopmentMarker(int province) const;
    void SetDevelopmentMarker(int province, int level);
    // -1 makes the tile unserved.
    void SetServiceNumber(int tile, int32_t number);
    // Gives the tile, and its unserved neighbours of the same country, the next service number.
    void MarkServedTiles(int tile, int country);
    // The service number after the highest in use (for a map whose counter was not saved).
    int32_t NextServiceNumberInUse() const;
    // A depot on the tile for the great power: the port's town gains it, or a new town serves the tiles
    // around; a computer power pays 2000. Always true.
    bool BuildDepot(int tile, int greatPower);
    // The same for a port (a computer power pays 3000); the port gets its port zone.
    void BuildPort(int tile, int greatPower);
    // One fort level more (at most 3) in the province, shown on its city tile.
    void AddFortLevel(int province);
    // The town of the tile's great power standing on the tile; null when none.
    TTown* FindTownOnTile(int tile) const;
    // A finished rail, and a rail under construction, between a tile and its neighbour (both ends).
    void SetRailLink(int tile, int neighbour);
    void AddRailUnderConstruction(int tile, int neighbour);
    void RemoveRailUnderConstruction(int tile, int neighbour);

    // --- Resources (UMapEconomy.cpp) ---
    // The mineral (high) or surface (low) development level 0-15.
    int GetResourceLevel(int tile, bool high) const;
    // Stores the level in its half; a mineral level above 0 with reveal makes the tile known to all.
    void SetResourceLevel(int tile, bool high, int level, bool reveal);
    // The output of the resource in slot 0 or 1 at its level; 0 for an empty slot.
    int GetResourceOutput(int tile, int slot) const;
    // The output of the first slot holding the commodity; 0 when neither does.
    int GetOutputOfResource(int tile, int commodity) const;
    // The highest level the power may develop among the tile's resources of the category (0 surface,
    // 1 mineral); 0 when it has none of that category.
    int16_t GetBestAllowedLevel(int tile, int category, int greatPower) const;
    // Coal, iron, gems or gold in a slot, or oil once oil exists in the world; never when the first slot
    // holds cotton.
    bool HasMineralResource(int tile) const;
    // The price of the tile's land: 20 x the world price of each traded resource, 10000 a gem field and
    // 4000 a gold field.
    int32_t GetTileResourceValue(int tile) const;

    // --- Sea access (UMapEconomy.cpp) ---
    // A port may stand here: a sea neighbour (not for hills and mountains), or a river open to the sea.
    bool CanHavePort(int tile) const;
    // The same with a sea neighbour that touches only the tile's own country and carries no marker.
    bool CanHaveOwnWatersPort(int tile) const;
    // The first sea neighbour's zone (or the river mouth's) is not blockaded against the tile's country.
    bool HasOpenSeaAccess(int tile) const;
    bool ProvinceHasPort(int province) const;
    bool ProvinceHasOpenPort(int province) const;

    // --- Selection masks (UMapMasks.cpp): 0 where the order may be given, 1 where not ---
    void ClearSelectionMask();
    void MaskOtherCountries(int country);
    // Only the civilian manager's current unit's tile, and only while it holds no depot.
    void MaskDepotSite(int ignored);
    // The capital sites of the country: its land, neither hills, mountains nor terrain 4, where a port on its
    // own waters can stand.
    void MaskPortSites(int country);
    bool IsCapitalSite(int tile, int country) const;
    void MaskCivilianTransport(const TCivUnit& unit);
    // The lead unit is the last of the six that is given; step 0 moves from its location, step n from
    // its trail entry n - 1.
    void MaskGroupMove(TMilitaryUnit* const units[kNumDirections], int step);
    // The civilians' work: each rule shades every tile it refuses (CivilianWorkRefusal) and puts the mask in
    // force, but the fishing rule leaves the mask-active flag as it is.
    enum class CivWorkRule { kProspecting, kLandPurchase, kMining, kFarming, kFishing, kEngineering };
    void MaskByRule(const TCivUnit& unit, CivWorkRule rule);
    void MaskProspecting(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kProspecting); }
    void MaskLandPurchase(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kLandPurchase); }
    void MaskMining(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kMining); }
    void MaskFishing(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kFishing); }
    void MaskFarming(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kFarming); }
    void MaskEngineering(const TCivUnit& unit) { MaskByRule(unit, CivWorkRule::kEngineering); }
    // Railways from the engineer's tile only, not its own tile.
    void MaskRailBuilding(const TCivUnit& unit);
    // The mask for a civilian's work by its kind; no unit or an unknown kind clears it.
    void MaskForCivilian(const TCivUnit* unit);
    // Why the civilian's work cannot go on the tile (CivWorkRefusal), kCivWorkAllowed where its mask
    // makes the tile selectable; money is not asked here.
    int CivilianWorkRefusal(const TCivUnit& unit, int tile);
    // Whether its mask would make any tile of the map selectable: somewhere its work may go.
    bool HasCivilianWork(const TCivUnit& unit);

    // --- Tile pictures (UMapMasks.cpp): picture numbers of the picture module, 0 nothing ---
    int16_t GetTerrainPicture(int tile) const;
    int16_t GetAlternateTerrainPicture(int tile) const;
    int16_t GetEdgePicture(int tile) const;
    int16_t GetSecondEdgePicture(int tile) const;
    static int16_t GetCornerPiece(int code, int corner);
    static int16_t GetCornerPicture(int code, int corner, bool alternate);
    static int16_t GetCornerPictureAlt(int code, int corner, int fullCode);
    static int16_t GetOverlayBase() { return 3200; }
    int16_t GetCityPicture(int tile, int view) const;
    int16_t GetTransportPicture(int tile, int ignored) const;
    static int16_t GetPictureBlock(int n) { return int16_t((n + 35) * 64); }
    static int16_t GetTileOffset(int n) { return int16_t(n * 36); }
    static int16_t GetFlagColumn(int country);
    static int16_t GetUnitPicture(int kind, bool military, bool available);
    static int16_t GetUnitPictureOf(const TUnit& unit);
    static int16_t GetSmallPictureOffset(uint8_t n) { return int16_t(n * 16); }
    int16_t GetMarkerPicture(int tile) const;
    // The map screen's view byte of every tile back to 255.
    void ResetViewBytes();

private:
    // Every tile's mask byte set to `value`, and the mask in force.
    void FillMask(uint8_t value);
};

extern TMapMgr* gMapMgr;
