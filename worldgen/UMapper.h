// The map maker: a new random world from a seed text. Options and the continent layout on a grid of
// blocks, borders, terrain, rivers and the seam, then the sea zones and their hand-over to the ocean.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TObject.h"

class TMapMgr;
struct TileRec;
struct ProvinceRec;

// Generation options; one set, reset by every GenerateMap from the letters after the marker "@^>".
struct MapMakerOptions {
    int32_t fDesert = 200;       // share of the total in the scaling only (D 300, d 100)
    int32_t fMountains = 150;    // tiles of mountain ranges (M 300, m 100)
    int32_t fHills = 250;        // hill tiles (H 500, h 100)
    int32_t fForest = 250;       // forest tiles (F 500, f 100)
    int32_t fSwamp = 150;        // swamp tiles (S 300, s 100)
    int32_t fRivers = 10;        // rivers to make (R 20, r 5)
    int32_t fZoneColumns = 14;   // sea-zone seed grid (C 10 x 6, c 18 x 10)
    int32_t fZoneRows = 8;
    int32_t fTotal = 1000;       // the five shares are scaled to this sum (P 750, p 1500)

    bool operator==(const MapMakerOptions&) const = default;
};

// The options a seed text gives, the five shares already scaled to the total.
MapMakerOptions ParseMapMakerOptions(std::string_view seedText);

// Special themes named by the seed text's first word; they recast the land after the sea zones.
enum MapTheme : int32_t {
    kThemeNone = 0,
    kThemeDune,
    kThemeCongo,
    kThemeMirkwood,
    kThemeYucatan,      // also "Siberia"
    kThemeAntarctica,
    kThemeKansas,
    kThemeEden,
    kThemeEverglades,
    kThemeNepal,
    kThemeScotland,
    kThemeEclectia,
};
MapTheme FindMapTheme(std::string_view seedText);

// Terrain codes and terrain classes the map maker writes into the tiles.
constexpr int kLandTerrain = 0;
constexpr int kForest = 1;
constexpr int kHills = 2;
constexpr int kMountains = 3;
constexpr int kSwamp = 4;
constexpr int kDesert = 6;
constexpr int kSecondLand = 7;
constexpr int kClassDesert = 11;
constexpr int kClassPolar = 12;
constexpr int kClassForest = 13;
constexpr int kClassSecondForest = 15;

// Block grid: 27 columns by 15 rows of 4 x 4 tiles; odd block rows sit two tiles further west.
constexpr int kBlockColumns = 27;
constexpr int kBlockRows = 15;
constexpr int kBlockCount = kBlockColumns * kBlockRows;   // 405
constexpr uint8_t kBlockSea = 255;
constexpr uint8_t kBlockReachedSea = 247;
constexpr uint8_t kBlockEnclosedSea = 100;
constexpr int kMakerCountries = 23;
constexpr int kMakerGreatPowers = 7;
constexpr int kGreatPowersPerContinent = 3;
constexpr int kGreatPowerBlocks = 8;
constexpr int kMinorBlocks = 4;
// Every random world has 7 x 8 + 16 x 4 land blocks, one province each.
constexpr int kRandomWorldProvinces = kMakerGreatPowers * kGreatPowerBlocks + 16 * kMinorBlocks;   // 120

// Working river codes in the tile's river byte while the maker runs.
constexpr int kRiverFirstSpring = 10;   // 10 + outlet side
constexpr int kRiverFirstMouth = 16;    // 16 + direction of the last step
constexpr int kMinRiverLandTiles = 5;

// Bounds on the loops that try again, so a seed that cannot be laid out is reported instead of hanging.
constexpr int kMaxLayoutAttempts = 20000;     // whole layouts per world
constexpr int kMaxCountryAttempts = 4000;     // placements of one country within a layout
constexpr int kMaxWorldAttempts = 64;         // worlds thrown away for want of ports
constexpr int kMaxTileDraws = 200000;         // draws looking for one tile of a kind
constexpr int kMaxBudgetRounds = 400000;      // rounds of one terrain budget loop
constexpr int kMaxRiverTries = 5000000;
constexpr int kMaxRiverLength = 600;          // steps of one river before the course is given up
constexpr int kMaxOutletDraws = 64;

// Called between stages so a progress animation can turn; nothing when unset.
extern void (*gMapMakerProgress)();

// A corner where a border between two sea zones ends (lattice of half tiles by rows).
struct ZoneCornerRec {
    int32_t fCorner = -1;   // x + 216 y, x 0-215, y 0-60; -1 consumed
    int32_t fLower = -1;    // the two zones, lower index first
    int32_t fHigher = -1;
    int32_t fEdge = 0;      // which tile edge leaves the corner, 0-5
};

// A straight piece of border between two zones; the end points run top to bottom, then west to east.
struct ZoneSegmentRec {
    int16_t fX1 = 0, fY1 = 0, fX2 = 0, fY2 = 0;
    int32_t fCorner1 = -1, fCorner2 = -1;
    int16_t fZoneA = -1, fZoneB = -1;   // -1 when cleared
};

class TMapMaker : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMapMgr* fMap = nullptr;                                 // borrowed: its tile and province arrays
    std::array<uint8_t, kBlockCount> fBlocks{};              // country 0-22, 255 sea, 247/100 sea marks
    std::array<std::array<int32_t, kGreatPowersPerContinent>, kMakerGreatPowers> fGroups{};  // -1 empty
    int32_t fLastContinent = -1;
    std::array<int32_t, kMakerCountries> fContinent{};       // -1 none
    int32_t fZoneCount = 0;                                  // sea zones made

    MapMakerOptions fOptions;
    std::vector<ZoneCornerRec> fCorners;
    std::vector<ZoneSegmentRec> fSegments;

    // What the last GenerateMap went through; fError says why it gave up.
    int32_t fLayoutAttempts = 0;
    int32_t fWorldAttempts = 0;
    int32_t fRiversMade = 0;
    std::string fError;

    TMapMaker();

    // Builds the whole world into the map's records; false (fError set) when the bounds ran out.
    bool GenerateMap(TMapMgr& map, std::string_view seedText);
    // Creates the ocean's zones from the maker's zones: segments, neighbours, coasts and names.
    void BuildOceanZones();

    // Layout.
    virtual bool LayOutCountries();
    virtual int GrowCountry(int block, int budget, int country, int excludedDirection);
    virtual bool CanClaimForGreatPower(int block, int country);
    virtual void RasteriseBlocks();
    // Terrain.
    virtual void PlaceTerrain();
    virtual bool CanClaimForMinor(int block, int country);
    virtual void CleanUpBorders();
    virtual int GrowMountainRange(int tile, int length, int direction);
    virtual void PlaceClimateBands();
    virtual int FreezeRow(int row, int percent);
    virtual int DryRow(int row, int percent);
    virtual int GrowForest(int tile, int budget, int kind);
    virtual void PlaceRivers();
    virtual bool ExtendRiver(int tile, int course, int entrySide, int length, bool fromHill, int depth = 0);
    virtual void BuildSeaZones(bool loadedMap);
    virtual bool HasEnclosedSea();
    virtual void MarkOpenSea(int block);
    virtual int BlockNeighbour(int block, int direction) const;
    virtual void RoughenBorders();
    virtual int BlockOrigin(int block) const;

    bool HasOpenSeaColumn() const;
    bool AreAllCountriesCoastal() const;
    void RoughenBlockEdges(int block, int owner, int eastOwner, int southWestOwner, int southEastOwner);
    void PlaceWrapSeam();
    void ApplyTheme(MapTheme theme);
    bool CheckPorts() const;
    // False when land of two continents touches: rough borders can close a one-block strait.
    bool AreContinentsApart() const;

    // Sea zones.
    void SeedSeaZones();
    void RenumberSeaZones();
    void FindZoneCorners();
    void JoinZoneCorners();
    void MergeSmallZones();

    // The first tile of a country that could take a port (land of terrain 0, 1, 6 or 7 next to a sea
    // tile with no foreign land around it); -1 none.
    int FindPortSite(int country) const;

private:
    TileRec& TileAt(int tile);
    const TileRec& TileAt(int tile) const;
    int Neighbour(int tile, int direction) const;
    bool HasNeighbourTerrain(int tile, int terrain) const;
    void ResetCountry(int country);
    int DrawTileOfTerrain(int terrain);
    int ZoneOfTile(int tile) const;
};
