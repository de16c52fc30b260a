// The map manager: empty state, record layouts, the saved form and the land-group queries.
#include "world/map/UMap.h"

#include <algorithm>
#include <set>

#include "oslayer/Bytes.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/hooks/MapViewHooks.h"
#include "world/map/TOcean.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

// Holds the map's state, packs its records to bytes and back, and answers questions about land and
// ownership. The pack and unpack functions fix the byte layout that the saved game and the
// scenario file share, so a change to an offset touches both. Write sends a header, tiles,
// provinces and then records that later versions added; Read takes them in the same order, asks
// the file's version before each added record, and replaces the map only at the end. The service
// numbers are split: a low byte in each tile and a high byte in fServiceHigh.
const os::RuntimeClass TMapMgr::kRuntimeClass = os::DeclareClass<TMapMgr, TObject>("TMapMgr");
static const os::ClassRegistrar sRegisterTMapMgr(TMapMgr::kRuntimeClass);

TMapMgr* gMapMgr = nullptr;

// --- Record layouts -------------------------------------------------------------------------

void PackTile(const TileRec& t, uint8_t* p)
{
    p[0] = t.fTerrain;
    p[1] = t.fArtVariant;
    p[2] = t.fPiece;
    p[3] = uint8_t(t.fFirstOwner);
    p[4] = uint8_t(t.fOwner);
    p[5] = uint8_t(t.fServedBy);
    p[6] = t.fRails;
    p[7] = t.fCountryEdges;
    p[8] = t.fProvinceEdges;
    p[9] = t.fCoastSides;
    p[10] = t.fSameClassLinks;
    p[11] = t.fReliefMask;
    p[12] = t.fResourceLevels;
    p[13] = t.fProspected;
    p[14] = t.fHighlight;
    p[15] = t.fMoveArrow;
    p[16] = uint8_t(t.fSiteMarker);
    p[17] = uint8_t(t.fResource[0]);
    p[18] = uint8_t(t.fResource[1]);
    p[19] = uint8_t(t.fTerrainClass);
    os::StoreU16LE(p + 20, uint16_t(t.fProvince));
    p[22] = uint8_t(t.fZoneMarker);
    p[23] = t.fRailsBuilding;
    p[24] = uint8_t(t.fLandBuyer);
    p[25] = t.fPad25;
    os::StoreU16LE(p + 26, uint16_t(t.fZonePresence));
    os::StoreU16LE(p + 28, t.fFlags);
    p[30] = t.fPad30[0];
    p[31] = t.fPad30[1];
    // The last four bytes are written although they carry nothing: Write packs into a stack buffer
    // it never clears, and stray bytes would otherwise reach the saved game.
    os::StoreU32LE(p + 32, 0);
}

// Puts the fields that belong to one machine's view at their neutral values. Of the zone markers
// only those in the fleet range go, from kMarkerFirstFleet up to but not including
// kMarkerFirstFleet + kNumGreatPowers; any other marker stays.
void SetAsideMachineOwnBytes(TileRec& t)
{
    t.fHighlight = 0;
    t.fMoveArrow = 0;
    t.fSiteMarker = -1;
    // A fleet's marker shows what this machine's power sees of the sea zone's fleets, and the task force an
    // invasion marker off this power's own coast names (its ordinal) is this machine's alone.
    if (t.fZoneMarker >= kMarkerFirstFleet && t.fZoneMarker < kMarkerFirstFleet + kNumGreatPowers)
        t.fZoneMarker = kMarkerNone;
    t.fZonePresence = -1;
}

// The inverse of PackTile. It checks nothing: callers run IsTileSound before they trust the
// province number as an index.
TileRec UnpackTile(const uint8_t* p)
{
    TileRec t;
    t.fTerrain = p[0];
    t.fArtVariant = p[1];
    t.fPiece = p[2];
    t.fFirstOwner = int8_t(p[3]);
    t.fOwner = int8_t(p[4]);
    t.fServedBy = int8_t(p[5]);
    t.fRails = p[6];
    t.fCountryEdges = p[7];
    t.fProvinceEdges = p[8];
    t.fCoastSides = p[9];
    t.fSameClassLinks = p[10];
    t.fReliefMask = p[11];
    t.fResourceLevels = p[12];
    t.fProspected = p[13];
    t.fHighlight = p[14];
    t.fMoveArrow = p[15];
    t.fSiteMarker = int8_t(p[16]);
    t.fResource[0] = int8_t(p[17]);
    t.fResource[1] = int8_t(p[18]);
    t.fTerrainClass = int8_t(p[19]);
    t.fProvince = os::LoadI16LE(p + 20);
    t.fZoneMarker = int8_t(p[22]);
    t.fRailsBuilding = p[23];
    t.fLandBuyer = int8_t(p[24]);
    t.fPad25 = p[25];
    t.fZonePresence = os::LoadI16LE(p + 26);
    t.fFlags = os::LoadU16LE(p + 28);
    t.fPad30[0] = p[30];
    t.fPad30[1] = p[31];
    return t; // bytes 32-35 held a run-time pointer: ignored
}

// Fills 164 bytes. The name is not among them; the saved game and the scenario file each write it
// after the block in a form of their own.
void PackProvinceBlock(const ProvinceRec& r, uint8_t* p)
{
    p[0] = uint8_t(r.fOwner);
    p[1] = uint8_t(r.fFirstOwner);
    p[2] = r.fStatus;
    p[3] = r.fFortLevel;
    os::StoreU16LE(p + 4, uint16_t(r.fCapitalTile));
    os::StoreU16LE(p + 6, uint16_t(r.fTurnReached));
    p[8] = uint8_t(r.fNeighbourCount);
    p[9] = r.fPad9;
    // The two arrays run side by side, the border tile of a neighbour 24 bytes after it: slot 3
    // lies at 16 and 40. All 12 slots are written, whatever the count says.
    for (int i = 0; i < kMaxProvinceNeighbours; ++i) {
        os::StoreU16LE(p + 10 + 2 * i, uint16_t(r.fNeighbours[i]));
        os::StoreU16LE(p + 34 + 2 * i, uint16_t(r.fBorderTiles[i]));
    }
    p[58] = uint8_t(r.fTileCount);
    p[59] = r.fCleared59;
    p[60] = r.fCleared60;
    p[61] = r.fPad61;
    os::StoreU16LE(p + 62, uint16_t(r.fSecondSite));
    os::StoreU16LE(p + 64, uint16_t(r.fFirstSite));
    // The 32 tiles fill bytes 66-129, so the ten goods figures start right after them at 130.
    for (int i = 0; i < kMaxProvinceTiles; ++i) os::StoreU16LE(p + 66 + 2 * i, uint16_t(r.fTiles[i]));
    for (int i = 0; i < 10; ++i) os::StoreU16LE(p + 130 + 2 * i, uint16_t(r.fDevelopment[i]));
    p[150] = r.fPad150[0];
    p[151] = r.fPad150[1];
    os::StoreU32LE(p + 152, 0);
    os::StoreU32LE(p + 156, uint32_t(r.fEvaluation));
    p[160] = r.fReachable;
    p[161] = r.fChanged;
    p[162] = r.fResourceKinds;
    p[163] = uint8_t(r.fLandGroup);
}

// Counts and indexes come out just as the bytes have them, so a count can be negative or too
// large. IsProvinceSound has to pass before anything loops or indexes by them.
ProvinceRec UnpackProvinceBlock(const uint8_t* p)
{
    ProvinceRec r;
    r.fOwner = int8_t(p[0]);
    r.fFirstOwner = int8_t(p[1]);
    r.fStatus = p[2];
    r.fFortLevel = p[3];
    r.fCapitalTile = os::LoadI16LE(p + 4);
    r.fTurnReached = os::LoadI16LE(p + 6);
    r.fNeighbourCount = int8_t(p[8]);
    r.fPad9 = p[9];
    for (int i = 0; i < kMaxProvinceNeighbours; ++i) {
        r.fNeighbours[i] = os::LoadI16LE(p + 10 + 2 * i);
        r.fBorderTiles[i] = os::LoadI16LE(p + 34 + 2 * i);
    }
    r.fTileCount = int8_t(p[58]);
    r.fCleared59 = p[59];
    r.fCleared60 = p[60];
    r.fPad61 = p[61];
    r.fSecondSite = os::LoadI16LE(p + 62);
    r.fFirstSite = os::LoadI16LE(p + 64);
    for (int i = 0; i < kMaxProvinceTiles; ++i) r.fTiles[i] = os::LoadI16LE(p + 66 + 2 * i);
    for (int i = 0; i < 10; ++i) r.fDevelopment[i] = os::LoadI16LE(p + 130 + 2 * i);
    r.fPad150[0] = p[150];
    r.fPad150[1] = p[151];
    r.fEvaluation = os::LoadI32LE(p + 156); // bytes 152-155 held a run-time pointer: ignored
    r.fReachable = p[160];
    r.fChanged = p[161];
    r.fResourceKinds = p[162];
    r.fLandGroup = int8_t(p[163]);
    return r;
}

namespace {

bool IsTileOrNone(int tile)
{
    return tile == -1 || IsValidTile(tile);
}
bool IsProvinceOrNone(int province)
{
    return province == -1 || IsValidProvince(province);
}

} // namespace

// Looks at the province number alone; ParseScenarioMap adds tests of its own for terrain and
// resources.
bool IsTileSound(const TileRec& t)
{
    return IsProvinceOrNone(t.fProvince);
}

// Every slot of the arrays is tested, also those beyond the counts, so an unused slot must hold -1
// or a valid index for the record to pass.
bool IsProvinceSound(const ProvinceRec& r)
{
    if (r.fNeighbourCount < 0 || r.fNeighbourCount > kMaxProvinceNeighbours) return false;
    if (r.fTileCount < 0 || r.fTileCount > kMaxProvinceTiles) return false;
    if (!IsTileOrNone(r.fCapitalTile) || !IsTileOrNone(r.fFirstSite) || !IsTileOrNone(r.fSecondSite))
        return false;
    for (int i = 0; i < kMaxProvinceNeighbours; ++i)
        if (!IsProvinceOrNone(r.fNeighbours[i]) || !IsTileOrNone(r.fBorderTiles[i])) return false;
    for (int16_t tile : r.fTiles)
        if (!IsTileOrNone(tile)) return false;
    return true;
}

// --- Terrain classes -----------------------------------------------------------------------

namespace {
constexpr int8_t kCotton = 0;
constexpr int8_t kWool = 1;
constexpr int8_t kHorses = 5;
constexpr int8_t kGrain = 17;
constexpr int8_t kLivestock = 20;
} // namespace

// Looks at the terrain, the first resource slot and, for some terrains, the flags, the class
// already set or the row. The second resource slot has no say. An unknown terrain gives -1.
int ComputeTerrainClass(const TileRec& t, int row)
{
    const int8_t resource = t.fResource[0];
    switch (t.fTerrain) {
    case 0:
        // The resource is asked before the capital flag: a province capital on cotton is class 2,
        // and 14 is left for a capital with none of these three resources.
        if (resource == kCotton) return 2;
        if (resource == kLivestock) return 3;
        if (resource == kHorses) return 4;
        return (t.fFlags & kTileProvinceCapital) ? 14 : 1;
    case 1:
        // A class already set is kept, here and for terrain 6, so computing it again does not
        // change such a tile.
        return t.fTerrainClass != -1 ? t.fTerrainClass : 13;
    case 2:
        return resource == kWool ? 7 : 8;
    case 3:
        return 9;
    case 4:
        return 10;
    case kSeaTerrain:
        return 0;
    case 6:
        if (t.fTerrainClass != -1) return t.fTerrainClass;
        // Rows 0-14 and those from 46 on give 12; rows 15-45 between them give 11.
        return (row <= 14 || row >= 46) ? 12 : 11;
    case 7:
        return resource == kGrain ? 5 : 6;
    default:
        return -1;
    }
}

int TMapMgr::ComputeTerrainClass(int tile) const
{
    const TileRec* t = GetTile(tile);
    // The leading :: is needed, since inside the class the plain name finds this method and not
    // the function above. Tiles are numbered row by row, so the division gives the row.
    return t ? ::ComputeTerrainClass(*t, tile / kMapColumns) : -1;
}

// --- Set-up ---------------------------------------------------------------------------------

void TMapMgr::InitNew()
{
    fViewOrigin = 1;
    // The map's picture strips are made the first time a map is.
    if (gMapViewHooks.fHasMapStrips && gMapViewHooks.fBuildMapStrips && !gMapViewHooks.fHasMapStrips())
        gMapViewHooks.fBuildMapStrips();
}

// Gives each array its full length, which the bounds tests in the accessors below rely on. The
// unit lists are only emptied: no unit is deleted here. The view origin, map name and evaluation
// total are left alone.
void TMapMgr::Reset()
{
    fTiles.assign(kNumTiles, TileRec{});
    fProvinces.assign(kNumProvinces, ProvinceRec{});
    fTileCivilians.assign(kNumTiles, nullptr);
    fProvinceUnits.assign(kNumProvinces, nullptr);
    fServiceHigh.assign(kNumTiles, 0);
    fNextServiceNumber = 1;
    fDevelopmentMarkers.assign(kNumProvinces, 0);
}

// Gives 0 for a province off the map and also before the first Reset or Read, while the array is
// still empty.
int TMapMgr::GetDevelopmentMarker(int province) const
{
    return IsValidProvince(province) && province < int(fDevelopmentMarkers.size())
               ? fDevelopmentMarkers[size_t(province)]
               : 0;
}

// A level out of range is ignored, not clamped. Read refuses a whole map for one marker above
// kMaxDevelopmentMarker, so no such value may get in here.
void TMapMgr::SetDevelopmentMarker(int province, int level)
{
    if (IsValidProvince(province) && province < int(fDevelopmentMarkers.size()) && level >= 0 &&
        level <= kMaxDevelopmentMarker)
        fDevelopmentMarkers[size_t(province)] = uint8_t(level);
}

// Gives the address of the list's head, so a caller can link or unlink the first unit through it.
// The address must not be kept across Reset or Read, which refill the array.
TUnit** TMapMgr::TileCivilianHead(int tile)
{
    return IsValidTile(tile) && tile < int(fTileCivilians.size()) ? &fTileCivilians[size_t(tile)] : nullptr;
}

TUnit** TMapMgr::ProvinceUnitHead(int province)
{
    return IsValidProvince(province) && province < int(fProvinceUnits.size())
               ? &fProvinceUnits[size_t(province)]
               : nullptr;
}

// The cast is unchecked: it holds only as long as whatever is linked in through TileCivilianHead
// is a TCivUnit.
TCivUnit* TMapMgr::GetFirstCivilian(int tile) const
{
    return IsValidTile(tile) && tile < int(fTileCivilians.size())
               ? static_cast<TCivUnit*>(fTileCivilians[size_t(tile)])
               : nullptr;
}

TMilitaryUnit* TMapMgr::GetFirstUnit(int province) const
{
    return IsValidProvince(province) && province < int(fProvinceUnits.size())
               ? static_cast<TMilitaryUnit*>(fProvinceUnits[size_t(province)])
               : nullptr;
}

std::vector<TMilitaryUnit*> TMapMgr::ListProvinceUnits(int province) const
{
    std::vector<TMilitaryUnit*> units;
    ListProvinceUnits(province, units);
    return units;
}

// Collects the chain into a vector, so a caller can go on through the list even if a unit's link
// to the next changes meanwhile. Old contents are dropped first.
void TMapMgr::ListProvinceUnits(int province, std::vector<TMilitaryUnit*>& units) const
{
    units.clear();
    for (TMilitaryUnit* unit = GetFirstUnit(province); unit; unit = unit->NextInProvince())
        units.push_back(unit);
}

// Works by address, so the record must be the one inside fProvinces; a copy of it gives -1.
int TMapMgr::GetProvinceIndex(const ProvinceRec* record) const
{
    if (!record || fProvinces.empty() || record < fProvinces.data() ||
        record >= fProvinces.data() + fProvinces.size())
        return -1;
    return int(record - fProvinces.data());
}

// --- Persistence ----------------------------------------------------------------------------

void TMapMgr::Write(TStream& s) const
{
    // Read takes these fields in exactly this order, so a field added or moved here needs the same
    // change there and a version test for older files.
    TObject::Write(s);
    s.WriteShort(fViewOrigin);
    s.WriteChar(fMapMade);
    s.WriteChar(fMaskActive);
    s.WriteLong(fEvaluationTotal);
    s.WriteString(fMapName);
    s.WriteChar(fFlat);

    // A manager that was never Reset writes empty records, so the saved form keeps its size. The records
    // go out a row at a time, packed on the stack.
    const TileRec empty;
    uint8_t row[kMapColumns * kTileRecSize];
    for (int first = 0; first < kNumTiles; first += kMapColumns) {
        for (int i = first; i < first + kMapColumns; ++i)
            PackTile(i < int(fTiles.size()) ? fTiles[size_t(i)] : empty, row + size_t(i - first) * kTileRecSize);
        s.WriteBytes(row, int32_t(sizeof row));
    }

    const ProvinceRec emptyProvince;
    uint8_t record[kProvinceBlockSize];
    for (int i = 0; i < kNumProvinces; ++i) {
        const ProvinceRec& r = i < int(fProvinces.size()) ? fProvinces[size_t(i)] : emptyProvince;
        PackProvinceBlock(r, record);
        s.WriteBytes(record, kProvinceBlockSize);
        s.WriteString(r.fName);
    }
    s.WriteShort(fSpecialSeaTile);

    // The service numbers beyond the low bytes the tiles hold: the next number, then the high byte of
    // every served tile whose number has one, in tile order.
    s.WriteShort(int16_t(uint16_t(fNextServiceNumber)));
    std::vector<int16_t> high;
    // A number above 255 has a high byte of at least 1: 308 is 1 * 256 + 52, so 52 stands in the
    // tile and 1 is written here. Going through the tiles in order gives the rising order that
    // ReadServiceNumbers demands.
    for (int i = 0; i < int(fTiles.size()); ++i)
        if (GetServiceNumber(i) > 0xFF) high.push_back(int16_t(i));
    s.WriteShort(int16_t(high.size()));
    for (int16_t tile : high) {
        s.WriteShort(tile);
        s.WriteChar(fServiceHigh[size_t(tile)]);
    }

    // The development markers, one byte a province.
    for (int i = 0; i < kNumProvinces; ++i) s.WriteChar(uint8_t(GetDevelopmentMarker(i)));
}

namespace {

// The service-number record: the next number (usable: 1-65535, low byte not 255), then the high bytes
// of served tiles, in rising tile order, each above 0. False for anything else.
bool ReadServiceNumbers(TStream& s, const std::vector<TileRec>& tiles, std::vector<uint8_t>& high,
                        int32_t& next)
{
    next = uint16_t(s.ReadShort());
    const int16_t count = s.ReadShort();
    // A low byte of 255 would read as -1 in a tile's fServedBy, the mark of an unserved tile, so a
    // next number such as 511 is refused. Zero is refused too, which lets Read use 0 for a counter
    // that was not in the file.
    if (s.Failed() || next == 0 || (next & 0xFF) == 0xFF || count < 0 || count > kNumTiles) return false;
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        const int16_t tile = s.ReadShort();
        const uint8_t value = s.ReadChar();
        // Demanding a rising order also rules out a tile named twice, and starting from -1 lets
        // tile 0 come first. The tile is proved valid before it indexes the vector.
        if (s.Failed() || tile <= previous || !IsValidTile(tile) || value == 0 ||
            tiles[size_t(tile)].fServedBy == -1)
            return false;
        high[size_t(tile)] = value;
        previous = tile;
    }
    return true;
}

} // namespace

// Everything is read into locals first and taken over only when the whole map read cleanly, so
// a damaged file leaves the map as it was.
void TMapMgr::Read(TStream& s)
{
    // A version that cannot be read fails the stream before a single byte is taken.
    if (!IsReadableVersion(gReadVersion)) {
        s.SetFailed();
        return;
    }
    const int32_t version = EffectiveReadVersion();
    TObject::Read(s);
    const int16_t viewOrigin = s.ReadShort();
    const uint8_t mapMade = s.ReadChar();
    const uint8_t highlightChanged = s.ReadChar();
    const int32_t evaluationTotal = s.ReadLong();
    std::string mapName;
    s.ReadString(mapName);
    const uint8_t flat = s.ReadChar();
    if (s.Failed() || mapName.size() > size_t(kMaxMapNameLength)) {
        s.SetFailed();
        return;
    }

    // The tile records come in a row at a time, each made once, as it is unpacked.
    std::vector<TileRec> tiles;
    tiles.reserve(kNumTiles);
    uint8_t row[kMapColumns * kTileRecSize];
    for (int first = 0; first < kNumTiles; first += kMapColumns) {
        s.ReadBytes(row, int32_t(sizeof row));
        if (s.Failed()) return;
        for (int i = first; i < first + kMapColumns; ++i) {
            // A reference into the vector, so clearing the move arrow of an older file below
            // changes the stored record and not a copy.
            TileRec& tile = tiles.emplace_back(UnpackTile(row + size_t(i - first) * kTileRecSize));
            if (!IsTileSound(tile)) {
                s.SetFailed();
                return;
            }
            if (version < kVersionMoveArrowsKept) tile.fMoveArrow = 0;
        }
    }

    std::vector<ProvinceRec> provinces;
    provinces.reserve(kNumProvinces);
    uint8_t record[kProvinceBlockSize];
    for (int i = 0; i < kNumProvinces; ++i) {
        s.ReadBytes(record, kProvinceBlockSize);
        if (s.Failed()) return;
        ProvinceRec r = UnpackProvinceBlock(record);
        s.ReadString(r.fName);
        // The block is checked together with the name that follows it; one unsound province
        // refuses the whole map.
        if (s.Failed() || r.fName.size() > size_t(kMaxMapNameLength) || !IsProvinceSound(r)) {
            s.SetFailed();
            return;
        }
        provinces.push_back(std::move(r));
    }

    // Stays -1, no tile, for files older than this field.
    int16_t specialSeaTile = -1;
    if (version >= kVersionSpecialSeaTile) {
        specialSeaTile = s.ReadShort();
        if (s.Failed()) return;
        if (specialSeaTile != -1 && !IsValidTile(specialSeaTile)) {
            s.SetFailed();
            return;
        }
    }

    // Files before the service numbers' own record keep only their low bytes; the counter then goes on
    // after the highest in use.
    std::vector<uint8_t> serviceHigh(kNumTiles, 0);
    // Zero stands for not read; the last line of this method then works the counter out.
    int32_t nextServiceNumber = 0;
    if (version >= kVersionServiceNumbers && !ReadServiceNumbers(s, tiles, serviceHigh, nextServiceNumber)) {
        s.SetFailed();
        return;
    }

    // Files before the markers' record start with none: a development stage already reached is noticed
    // once more.
    std::vector<uint8_t> developmentMarkers(kNumProvinces, 0);
    if (version >= kVersionDevelopmentMarkers) {
        s.ReadBytes(developmentMarkers.data(), kNumProvinces);
        if (s.Failed()) return;
        // The bytes are taken in one go, so the range is tested afterwards, one marker at a time.
        for (uint8_t marker : developmentMarkers) {
            if (marker > kMaxDevelopmentMarker) {
                s.SetFailed();
                return;
            }
        }
    }

    // Nothing is read from the stream from here on, so the map changes as a whole or not at all.
    fViewOrigin = viewOrigin;
    fMapMade = mapMade;
    fMaskActive = highlightChanged;
    fEvaluationTotal = evaluationTotal;
    fMapName = std::move(mapName);
    fFlat = flat;
    fTiles = std::move(tiles);
    fProvinces = std::move(provinces);
    fSpecialSeaTile = specialSeaTile;
    fServiceHigh = std::move(serviceHigh);
    fDevelopmentMarkers = std::move(developmentMarkers);
    // The records carry no unit pointers, so all lists start empty, and units of the replaced map
    // are no longer reached through them.
    fTileCivilians.assign(kNumTiles, nullptr);
    fProvinceUnits.assign(kNumProvinces, nullptr);
    fMinimapReady = 0;
    // Has to come after the moves above, since it looks for the numbers in use in the map just
    // taken over.
    fNextServiceNumber = nextServiceNumber > 0 ? nextServiceNumber : NextServiceNumberInUse();
}

// --- Land-group queries ---------------------------------------------------------------------

namespace {

// The country itself and the nations in its empire.
bool IsCountryOrEmpireOf(int owner, int country)
{
    if (owner == country) return true;
    if (owner < 0 || owner >= kNumCountries || !gCountries[owner]) return false;
    // Membership of an empire is kept in the status as the ruling country plus 200: a nation with
    // status 203 belongs to country 3.
    return gCountries[owner]->fStatus == country + 200;
}

} // namespace

// Gathers the land groups in which the first country or its empire holds a province, then looks
// for a province of the other side in one of them. Sharing a group is enough; no path is traced,
// and who owns the land between does not matter.
bool TMapMgr::CanReachOverland(int country, int other) const
{
    std::set<int> groups;
    for (const ProvinceRec& r : fProvinces)
        if (IsCountryOrEmpireOf(r.fOwner, country)) groups.insert(r.fLandGroup);
    for (const ProvinceRec& r : fProvinces)
        if (IsCountryOrEmpireOf(r.fOwner, other) && groups.count(r.fLandGroup)) return true;
    return false;
}

// True only when all three ways fail: the province does not border the country, the second ring
// finds nothing, and no zone is found for the province. A province with a zone is therefore never
// unreachable, whichever country asks.
bool TMapMgr::IsUnreachableFrom(int province, int country) const
{
    if (ProvinceBordersCountry(province, country, false)) return false;
    if (ListSecondRingProvinces(province, country, nullptr) != 0) return false;
    return FindZoneOfProvince(province) == nullptr;
}

bool TMapMgr::StraddlesSeam(int id) const
{
    // All the country's land counts here, not only its capital's land group: the capital-site
    // screen asks before there is a capital.
    bool west = false;
    bool east = false;
    for (int i = 0; i < int(fTiles.size()) && !(west && east); ++i) {
        // A negative id matches nothing and gives false. The owner is compared as an unsigned
        // byte, so unowned land, -1, becomes 255 and matches no ordinary country number.
        if (id < 0 || uint8_t(fTiles[size_t(i)].fOwner) != id) continue;
        const int column = i % kMapColumns;
        // Columns 25-83 count for neither side: land in columns 10 and 90 straddles the seam, land
        // in 30 and 90 does not.
        west = west || column <= 24;
        east = east || column >= 84;
    }
    return west && east;
}

// An unknown province gives an empty name, so the caller's old text never stays behind.
void TMapMgr::GetProvinceName(int province, std::string& out) const
{
    const ProvinceRec* r = GetProvince(province);
    out = r ? r->fName : std::string();
}

// Cut to the length Read accepts; one longer name would make it refuse the whole saved map.
void TMapMgr::SetProvinceName(int province, const std::string& name)
{
    if (ProvinceRec* r = GetProvince(province)) r->fName = name.substr(0, kMaxMapNameLength);
}

// Asks for the key's state at the moment of the call, not at the time of some earlier event.
bool TMapMgr::IsShiftHeld()
{
    return os::IsKeyDownNow(os::VK_SHIFT);
}
bool TMapMgr::IsAltHeld()
{
    return os::IsKeyDownNow(os::VK_MENU);
}
