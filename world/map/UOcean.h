// The seas: sea zones and port zones (TZone, TPortZone) on the global zone list, the ocean that owns
// the open-sea zones and their border segments, and the free operations every other part reaches the
// seas through (zone of a tile, port zones, distances in zone steps, naval markers, zone names).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/TObject.h"

class TStream;
class TTaskForce;
class TAdmiral;

constexpr int kFirstZoneCode = 23;          // a sea tile's country byte holds zone index + 23
constexpr int kNoZoneCode = 255;            // sea without zone
constexpr int kMaxOpenSeaZones = kNoZoneCode - kFirstZoneCode;   // codes 23..254
constexpr int kMaxPortZones = 256;          // a saved count above this is damage
constexpr int kMaxZoneSegments = 32767;
constexpr int kMaxZoneNameLength = 32;
constexpr int16_t kReachUnreachable = 666;  // reach mark of a zone no search got to
// What ZoneDistance answers for a zone that cannot be reached: larger than any real step count, so
// every "within n steps" test reads it as out of range.
constexpr int16_t kZoneUnreachable = 666;

// Marker bytes (tile byte 22) the seas write.
constexpr int8_t kMarkerNone = -1;
constexpr int8_t kMarkerHarbour = 3;
constexpr int8_t kMarkerFirstFleet = 7;     // 7 + great power: a fleet of that power
constexpr int8_t kMarkerPortZone = 14;
constexpr int8_t kMarkerOpenSea = 16;       // and 18 north-west, 20 north-east of it

// String lists of the language module the zone names come from.
constexpr int kListZoneNamePatterns = 10074;    // 24 patterns, numbered by name pattern; then their in-text forms
constexpr int kZoneNamePatterns = 24;
constexpr int kListHistoricalSeaNames = 10075;  // 37 names
constexpr int kListAdmiralReport = 10082;       // items 14-16 (counting from 1)
constexpr int kHistoricalSeaNameCount = 37;

// One sea zone. Fleets move from zone to zone, meet in zones and blockade ports from them.
class TZone : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fNamePattern = -1;          // shape code * 4 + variant, 0-23; -1 until chosen
    std::string fName;
    int32_t fLabelOrigin = -1;          // tile the label and marker searches start from; -1 none
    uint16_t fPresence = 0;             // bit k: great power k has ships here (run time only)
    int16_t fCode = -1;                 // open sea: zone index + 23; port zone: the owner country
    int16_t fNumber = -1;               // serial number, unique among live zones
    TZone* fNext = nullptr;             // global zone list, newest first
    TZone* fPrevious = nullptr;
    int16_t fMarkerTile = -1;           // tile of the fleet marker; -1 none
    std::vector<TZone*> fNeighbours;    // zones bordering this one, each once
    std::vector<int16_t> fCoastalProvinces;   // provinces with a tile next to this zone, each once
    int16_t fReach = 0;                 // scratch mark of reach and distance searches

    // Takes the next zone number, goes to the head of the zone list, discards the distance cache.
    TZone();
    ~TZone() override;
    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // Unlinks the zone from the zone list and deletes it.
    void Free() override;

    // Naming.
    virtual void NameZone(std::vector<uint8_t>* usedProvinces, const std::string* givenName);
    virtual void GetName(std::string& out) const { out = fName; }
    virtual void GetNameCopy(std::string& out) const { out = fName; }
    // The name as it reads inside a sentence: with its article where its pattern takes one ("the Sea of
    // Azov", but "Lake Riga"), through the in-text form of the pattern (list 10074, pattern + 25). A name
    // its pattern did not make (a scenario's own) reads as it is.
    void GetNameInText(std::string& out) const;

    virtual bool CanBeCrossed() const { return true; }
    virtual bool IsPortZone() const { return false; }
    virtual bool IsOwnedBy(int country) const { return false; }
    virtual bool IsHostileTo(int country) const { return false; }
    virtual bool CanEnter(const TTaskForce* taskForce) const;
    virtual int GetLabelTile() const;
    virtual int GetNearLabelTile() const;
    virtual int FindCoastTileFacing(int province) const;   // province -1: none given
    virtual void SetFleetMarker(bool show);

    // Map set-up.
    void SetCentre(int code, int tile);
    // The name pattern, shape x 4 + a draw, unless the zone has one. With `openSeaNeighboursOnly` the shape
    // counts the open-sea neighbours alone, as when the world was made, before any capital had its port.
    void ChooseNamePattern(bool openSeaNeighboursOnly = false);
    void AddNeighbourZone(TZone* zone);
    void AddCoastalProvince(int province);

    // Queries.
    bool HasAdjacentProvince(int province) const;
    bool FindAdjacentProvinceOf(int country, int& index) const;
    bool IsVisibleTo(int country) const;
    int GetStrategicValue() const;
    bool HasFreeShipsOf(int country, bool includeHeld) const;
    TAdmiral* FindAdmiral(int country) const;
    void ReportAdmiral(std::string& out, int country) const;
    TTaskForce* FormTaskForce(int country);
    TZone* FindBestNeighbour(int country) const;

    // Markers and reach.
    void MarkPresenceOf(int country);
    void MarkReachable(int range, bool markProvinces);
    void SpreadDistance(int distance);

protected:
    void ReadOldLists(TStream& s);
};

// The small zone of a national capital on the coast, where its fleets are built and repaired.
class TPortZone : public TZone {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPortTile = -1;             // the land tile of the port (a national capital)

    TPortZone() = default;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // Clears the map markers on its marker tile and label origin, then frees the zone.
    void Free() override;

    void NameZone(std::vector<uint8_t>* usedProvinces, const std::string* givenName) override;
    bool IsPortZone() const override { return true; }
    bool IsOwnedBy(int country) const override;
    bool IsHostileTo(int country) const override;
    bool CanEnter(const TTaskForce* taskForce) const override;
    int GetLabelTile() const override;

    // The country byte of the port tile: the owner of the port's town.
    int GetOwner() const;
};

// A border between two zones in the corner lattice (x 0-215 in half tiles, y 0-60 in rows).
struct ZoneSegment {
    int32_t fLeft = 0;    // x1
    int32_t fTop = 0;     // y1
    int32_t fRight = 0;   // x2
    int32_t fBottom = 0;  // y2
    bool operator==(const ZoneSegment&) const = default;
};

// The ocean: the open-sea zones by index and the border segments the map draws.
class TOcean : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::vector<std::unique_ptr<TZone>> fZones;   // zone index i carries map code i + 23
    std::vector<ZoneSegment> fSegments;
    TTaskForce* fSelectedTaskForce = nullptr;     // the local power's task force given orders to

    TOcean() = default;
    ~TOcean() override;
    TOcean(const TOcean&) = delete;
    TOcean& operator=(const TOcean&) = delete;

    int32_t GetZoneCount() const { return int32_t(fZones.size()); }
    int32_t GetSegmentCount() const { return int32_t(fSegments.size()); }

    // Makes count open-sea zones and gives each its centre from the depth of its tiles.
    void BuildZones(int count);
    void SetSegmentCount(int count);

    TZone* GetZone(int index) const;
    TZone* GetZoneByCode(int code) const;
    int GetAverageZoneValue() const;

    // Fleet orders of the local player.
    TTaskForce* SelectZone(TZone* zone);
    void DeselectTaskForce(TTaskForce* taskForce);
    void ReleaseTaskForce(TTaskForce* taskForce);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

private:
    void DropAllZones(bool clearPortMarkers = true);
};

extern TOcean* gOcean;
extern TZone* gZoneList;
extern int16_t gZoneCounter;

// --- What the seas ask of the navy -------------------------------------------------------------
// Ships, admirals and task forces belong to the military layer; it installs these so the zones can
// answer questions about fleets. Without them the seas see no ships.
struct ZoneShipView {
    int owner = -1;                     // great power 0-6
    TZone* zone = nullptr;
    const TTaskForce* taskForce = nullptr;
    int holdState = 0;                  // 0 free to sail
    bool taskForceDone = false;         // the task force is marked done this turn
    int taskForceMission = 0;           // mission of the task force, 0 when none
    int shipClass = -1;                 // 0-13
};
struct TNavalHooks {
    // Calls `visit` for each ship of the global ship list, in list order.
    void (*fForEachShip)(void (*visit)(const ZoneShipView& ship, void* context), void* context) = nullptr;
    // Whether the country has a ship in the zone outside every task force (held ones only with
    // `includeHeld`): the walk stops at the first. Without it the zones walk fForEachShip.
    bool (*fHasFreeShips)(const TZone* zone, int country, bool includeHeld) = nullptr;
    // The admiral of the country's best ship in the zone (admirals and ships may be none).
    TAdmiral* (*fFindAdmiral)(const TZone* zone, int country) = nullptr;
    // The best ship's name and, when it has one, its admiral's name; false when the country has no ship.
    bool (*fDescribeBestShip)(const TZone* zone, int country, std::string& ship, std::string& admiral) = nullptr;
    // A new task force of the country in the zone, gathering its free ships, posture set.
    TTaskForce* (*fFormTaskForce)(TZone* zone, int country) = nullptr;
    TZone* (*fTaskForceZone)(const TTaskForce* taskForce) = nullptr;
    int (*fTaskForceOwner)(const TTaskForce* taskForce) = nullptr;
    void (*fMoveTaskForce)(TTaskForce* taskForce, TZone* zone, int country) = nullptr;
    void (*fGatherShips)(TTaskForce* taskForce, TZone* zone) = nullptr;
    void (*fFreeTaskForce)(TTaskForce* taskForce) = nullptr;
    void (*fUpdateTaskForceMarker)(TTaskForce* taskForce) = nullptr;
    void (*fClearTaskForceMarker)(TTaskForce* taskForce) = nullptr;
    // Every task force: invasions of the local power's provinces are marked on the coast they face.
    void (*fMarkInvasions)(int localPower) = nullptr;
    // The navy drops every task force when the ocean goes.
    void (*fResetNavy)() = nullptr;
};
extern TNavalHooks gNavalHooks;

// What the zone names ask of the game: the historical-names setting and a generated name in the
// installed language's style. The place-name generator installs these.
struct TSeaNamingHooks {
    bool (*fUseHistoricalNames)() = nullptr;
    void (*fMakeNameForLanguage)(std::string& out) = nullptr;
    // One draw of the name generator (0-32767), and its seeding around the naming of a world.
    int (*fNameDraw)() = nullptr;
    // The draw that picks the name pattern of the port zone made at a capital on the tile (0-32767). Every
    // machine of a network game founds the capitals in its own order, so there it must not depend on the
    // running draw; without it the port takes the running draw, as in a game played alone.
    int (*fPortNameDraw)(int tile) = nullptr;
    void (*fSeedFromMapName)(const std::string& mapName) = nullptr;
    void (*fSeedFromClock)() = nullptr;
};
extern TSeaNamingHooks gSeaNamingHooks;
// Where the naming of seas stands between zones (the historical names' next entry, -1 before the first,
// and their step; the stand-in generator's state): a program that names a world of its own puts it back.
struct SeaNamingPosition {
    int fHistoricalIndex = -1;
    int fHistoricalStep = 1;
    uint32_t fFallbackState = 0;
};
SeaNamingPosition CurrentSeaNamingPosition();
void RestoreSeaNamingPosition(const SeaNamingPosition& position);

// Whether the map picture is up; the fleet markers change only then. The map screen sets it.
extern bool gMapPictureShown;

// --- Free operations ---------------------------------------------------------------------------

// Before a new ocean is made or read: zone numbers start again at 0, the distance cache is dropped.
void ResetZoneNumbering();
int GetZoneNumber(const TZone* zone);
TZone* FindZoneByNumber(int number);
TPortZone* FirstPortZone();
TPortZone* NextPortZone(const TZone* zone);
TPortZone* FindPortZoneByTile(int tile);

// The zone a tile belongs to: a harbour or port-zone marker names its port zone, a zone code its
// open-sea zone; land and sea without zone have none.
TZone* GetZoneOfTile(int tile);
// The province record index of the tile's province, -1 for none; and the record itself, null for none.
int GetTileProvince(int tile);
struct ProvinceRec;
ProvinceRec* GetTileProvinceRecord(int tile);
// The first zone on the zone list whose coast holds the province; null for an inland province.
TZone* FindZoneOfProvince(int province);
TPortZone* FindPortZoneByOwnerTile(int code);
// The port zone at the great power's capital; null when it has none.
TPortZone* GetHomePortZone(int greatPower);

void CreatePortZone(int tile);
void FreePortZoneAt(int tile);
// The zones in the order of their numbers, as the machine that made them all made them: the zone list from the
// newest (the highest number) to the oldest, and each zone's port-zone neighbours in rising numbers (its other
// neighbours keep their places). A joining machine of a network game founds the capitals in another order than
// the host, and then takes the host's numbers for their port zones; this gives it the host's order too. The
// distance cache, which the numbers index, is dropped, and the zone counter passes the highest number.
void OrderZonesByNumber();
// The sea tile a river running through the tile reaches, -1 none.
int RiverMouth(int tile);
// 0 when the river through the tile is a route to the sea within its own country; 1 when the way
// crosses foreign land; 0xFF when it reaches no sea.
uint8_t IsRiverRouteBlocked(int tile);

bool IsZoneBlockadedAgainst(const TZone* zone, int country);
// While one lives, IsZoneBlockadedAgainst finds the blockading ships in a list gathered by one walk over the
// ships when the outermost began, instead of walking them on each question: for a run of questions (a
// power's port distances, its connected towns) during which no ship moves or changes task force.
class TBlockadeScope {
public:
    TBlockadeScope();
    ~TBlockadeScope();
    TBlockadeScope(const TBlockadeScope&) = delete;
    TBlockadeScope& operator=(const TBlockadeScope&) = delete;
};
void ClearZoneMarks();

void AssignCoastalProvinces();
void RebuildZoneLinks();
// Every zone's neighbours and coastal provinces in their order, kept by the saved game after the ocean: the
// world maker links the zones in its own order (a port to the sea of its harbour), a read rebuilds them from
// the tiles in another, and a fleet sails by the first neighbour nearer its goal. Each zone by number, its
// neighbours' numbers and its provinces, with their counts. Reading takes the written lists in place of the
// rebuilt ones; an unknown zone or province, or one named twice in a list, marks the stream failed.
void WriteZoneLinkOrder(TStream& s);
void ReadZoneLinkOrder(TStream& s);
// Names every zone, the draws seeded from the map's name: each zone takes a name pattern unless it has one, then
// its name. With `drawPatternsAgain` the open-sea zones draw their patterns again: the draws that came between
// them followed the naming settings the world was made under, which a network game's host may have changed
// since on its set-up screen (the historical names), while the joining machines made the world under the ones
// it chose; drawn again, every machine's patterns follow the game's settings, their shapes counting the
// open-sea neighbours alone, as when the world was made (the host has founded some capitals by then, a joining
// machine none). A port keeps its own.
void NameAllZones(bool drawPatternsAgain = false);
void UpdateNavalMarkers();

// Steps between two zones over their borders: 0 for the same zone, kZoneUnreachable when no way
// joins them (or a zone is missing).
int16_t ZoneDistance(TZone* a, TZone* b);
inline bool IsZoneReachable(int16_t distance) { return distance >= 0 && distance < kZoneUnreachable; }

// The centre tile of the tiles holding a country or zone code (country byte), -1 when none hold it.
int GetCodeCentreTile(int code, bool seamShift);
