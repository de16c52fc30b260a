// Sea zones, port zones and the ocean: the zone list, zone set-up and queries, markers, reach and
// distances, the ocean's zones and segments, river walks, port zones and the saved form.
#include "world/map/UOcean.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "platform/SeededRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Models the sea as a graph of zones and answers which zone a tile lies in, which zones and
// provinces touch, and how many steps separate two zones. A zone links itself into gZoneList when
// made and out when destroyed; the ocean object owns the open-sea zones, while port zones are held
// by that list alone. BuildZones makes open-sea zones from the codes in the tiles, CreatePortZone
// attaches ports, and RebuildZoneLinks derives neighbours and coasts from the map. The field
// fReach is shared scratch: MarkReachable, SpreadDistance and ZoneDistance overwrite one another's
// results. Labels live in the tiles' fZoneMarker, with centre and port markers negated while
// hidden. Ships and task forces are seen through gNavalHooks, whose entries may be unset.
const os::RuntimeClass TZone::kRuntimeClass = os::DeclareClass<TZone, TObject>("TZone");
static const os::ClassRegistrar sRegisterTZone(TZone::kRuntimeClass);
const os::RuntimeClass TPortZone::kRuntimeClass = os::DeclareClass<TPortZone, TZone>("TPortZone");
static const os::ClassRegistrar sRegisterTPortZone(TPortZone::kRuntimeClass);
const os::RuntimeClass TOcean::kRuntimeClass = os::DeclareClass<TOcean, TObject>("TOcean");
static const os::ClassRegistrar sRegisterTOcean(TOcean::kRuntimeClass);

TOcean* gOcean = nullptr;
TZone* gZoneList = nullptr;
// The number the next zone takes, and also the side length of the distance matrix. Freeing a
// single zone does not lower it, so gaps in the numbers are normal and code must not assume that
// the count of zones equals this value.
int16_t gZoneCounter = 0;
TNavalHooks gNavalHooks;
TSeaNamingHooks gSeaNamingHooks;
// While this is false SetFleetMarker returns without touching a tile, so fleet markers stay as
// they are until the map picture is up.
bool gMapPictureShown = false;

namespace {

// The distance cache: a byte per pair of zone numbers, 255 unknown.
std::vector<uint8_t> sZoneDistanceMatrix;
// Side of the square matrix, -1 when there is none. The entry for zones a and b sits at a * size +
// b, so a changed size makes the old offsets meaningless and ZoneDistance starts a new matrix.
int32_t sZoneDistanceSize = -1;

// Historical sea names: the current entry (-1 not started this naming) and the step between uses.
int sHistoricalIndex = -1;
int sHistoricalStep = 1;

// Stands in for the name generator when the place names are not installed.
SeededRandom sFallbackNameSeed;

// Bounds a river walk, so joining pieces that form a closed loop end it with -1 instead of running
// for ever.
constexpr int kMaxRiverSteps = 100;
// Rings 1 to n of the spiral hold 3n(n + 1) positions: 9 rings cover 270 around a harbour, and the
// 11 of the coast search cover 396.
constexpr int kPortLabelRings = 9;
constexpr int kCoastFacingRings = 11;
constexpr int kTopRowsOfCentre = 2 * kMapColumns;   // a centre in rows 0-1 gives way to any tile
constexpr int kCentreRowLimit = 58 * kMapColumns;   // centres lie in rows 0-57
constexpr int kMaxCachedZoneNumbers = 2048;          // the distance cache holds at most 4 MB

// The size of -1 makes the next cacheable ZoneDistance call allocate and refill the matrix. This
// has to happen whenever numbers are handed out or reset, as an entry is known by zone numbers
// alone.
void DiscardDistanceCache()
{
    sZoneDistanceMatrix.clear();
    sZoneDistanceSize = -1;
}

// Null also while a map manager exists without its tile storage, so the functions here have one
// test for "no map to work on".
TMapMgr* Map()
{
    return gMapMgr && gMapMgr->IsAllocated() ? gMapMgr : nullptr;
}

bool FlatMap()
{
    return gMapMgr && gMapMgr->fFlat != 0;
}

TileRec* Tile(int tile)
{
    TMapMgr* map = Map();
    return map ? map->GetTile(tile) : nullptr;
}

// The owner byte is read unsigned because countries and sea zones share it: a stored -1 compares
// as 255 here, above the country numbers, instead of below zero.
int CountryByte(const TileRec& t) { return uint8_t(t.fOwner); }
// Codes from kFirstZoneCode up to, but not including, kNoZoneCode stand for open-sea zones; the
// zone's index in the ocean is the code less kFirstZoneCode.
bool HasZoneCode(const TileRec& t) { return CountryByte(t) >= kFirstZoneCode && CountryByte(t) < kNoZoneCode; }

// Each call advances a sequence, so the names of a whole map depend on how many draws are made and
// in what order. An extra or a dropped draw changes the patterns and names chosen after it.
int NameDraw()
{
    return gSeaNamingHooks.fNameDraw ? gSeaNamingHooks.fNameDraw() : sFallbackNameSeed.Next();
}

// At war now, a war declared this turn included (the fleets' choice of a busy neighbour).
bool AtWar(int a, int b)
{
    return gDiplomacyMgr && IsCountryId(a) && IsCountryId(b) && gDiplomacyMgr->AreAtWar(a, b);
}

// Hostility at sea: a war declared this turn does not count yet.
bool AtWarBeforeThisTurn(int a, int b)
{
    return gDiplomacyMgr && IsCountryId(a) && IsCountryId(b) && gDiplomacyMgr->AtWarBeforeThisTurn(a, b);
}

int LocalPower()
{
    return gSimMgr ? gSimMgr->GetCurrentPower() : -1;
}

// The text is cleared first, so a caller that tests for an empty result gets a definite answer
// even without a simulation manager, and never a leftover from an earlier lookup.
void ListString(int list, int index, std::string& out)
{
    out.clear();
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
}

// Pattern `namePattern` of the zone-name list with the base name in it; the base name alone when
// the language gives no pattern.
std::string PatternName(int namePattern, const std::string& base)
{
    std::string pattern;
    ListString(kListZoneNamePatterns, namePattern, pattern);
    // Both ways out cut the name to kMaxZoneNameLength bytes, the same limit TZone::Read applies,
    // so a name does not change length by being saved and read.
    if (pattern.empty()) return base.substr(0, kMaxZoneNameLength);
    std::string out;
    FormatText(out, pattern, {base});
    return out.substr(0, kMaxZoneNameLength);
}

// The base name a pattern's name was made from: the name less the pattern's text before and after "[1]";
// false when the name is not of that pattern.
bool BaseOfPatternName(const std::string& pattern, const std::string& name, std::string& base)
{
    // With the pattern "Gulf of [1]" the text before is "Gulf of " and the text after is empty, so
    // the name "Gulf of Ember" gives the base "Ember". A pattern without the mark cannot be undone
    // and answers false.
    const size_t at = pattern.find("[1]");
    if (at == std::string::npos) return false;
    const std::string before = pattern.substr(0, at), after = pattern.substr(at + 3);
    // The name must be strictly longer than the two fixed parts together. That rules out an empty
    // base and keeps the unsigned subtraction below from wrapping when the name is shorter than
    // the pattern's own text.
    if (name.size() <= before.size() + after.size() || name.compare(0, before.size(), before) != 0 ||
        name.compare(name.size() - after.size(), after.size(), after) != 0)
        return false;
    base = name.substr(before.size(), name.size() - before.size() - after.size());
    return true;
}

// A tile that is not on the map is passed over, so callers can hand in the result of a neighbour
// step or an unset marker tile without testing it first.
void SetMarker(int tile, int value)
{
    if (TileRec* t = Tile(tile)) t->fZoneMarker = int8_t(value);
}

// The spiral walk: rings 1..rings around the centre, each entered by a step west from the last
// position and walked along its six sides; positions off the map are skipped. Stops when `visit`
// answers true and gives that tile, else -1.
template <typename Visit>
int SpiralWalk(int centre, int rings, Visit visit)
{
    // The centre itself is not offered to `visit`; the walk starts with ring 1. Tiles come nearest
    // ring first, so a visitor that accepts the first fit gets one of the closest.
    if (!IsValidTile(centre)) return -1;
    const bool flat = FlatMap();
    // Row and column are followed instead of a tile number so the walk can pass beyond the map's
    // edge and come back onto the right tiles. A tile number could not express the positions
    // outside.
    int row = centre / kMapColumns;
    int column = centre % kMapColumns;
    for (int radius = 1; radius <= rings; ++radius) {
        StepHexRowCol(row, column, kHexWest, flat);
        for (int side = 0; side < kHexDirections; ++side) {
            for (int k = 0; k < radius; ++k) {
                StepHexRowCol(row, column, side, flat);
                if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) continue;
                const int tile = row * kMapColumns + column;
                if (visit(tile)) return tile;
            }
        }
    }
    return -1;
}

// Label search in tile index order from t0: t0, t0 + 1, t0 - 1, t0 + 2, ... the first free tile
// carrying a zone code.
int FindFreeZoneTileFrom(int t0)
{
    if (!Map()) return -1;
    for (int k = 0;; ++k) {
        const int up = t0 + k;
        const int down = t0 - k;
        const bool upIn = IsValidTile(up);
        const bool downIn = IsValidTile(down);
        // One side running off the map does not end the search, the other goes on alone. Only when
        // both are outside is there nothing left, which also means that a start off the map
        // answers -1 at once.
        if (!upIn && !downIn) return -1;
        for (int candidate : {up, down}) {
            if (k == 0 && candidate == down) continue;
            const TileRec* t = Tile(candidate);
            if (t && t->fZoneMarker == kMarkerNone && HasZoneCode(*t)) return candidate;
        }
    }
}

// A river tile's piece: the two sides a joining piece links, or false for none and end pieces.
constexpr int kJoiningPiecePair[16] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 8};
// Sides are numbered 0 to 5 around the tile. Of the 15 possible pairs the six of adjacent sides
// are absent, leaving these nine, lower side first.
constexpr int kPieceSides[9][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {3, 5}};

// Codes 27 to 42 share the sides of 11 to 26. Code 33, for example, becomes 17, entry 6 of the
// pair table, which is pair 4: sides 1 and 4. When the answer is false, a and b are left as they
// were.
bool JoiningPieceSides(int code, int& a, int& b)
{
    if (code >= 27 && code <= 42) code -= 16;
    if (code < 11 || code > 26) return false;
    const int pair = kJoiningPiecePair[code - 11];
    a = kPieceSides[pair][0];
    b = kPieceSides[pair][1];
    return true;
}

// A river walk from `start` leaving by `side`. `onLand` is called for each land tile the walk
// passes through and may end the walk (answering true). Returns the sea tile reached, -1 when the
// walk ends elsewhere, -2 when it leaves the map.
template <typename OnLand>
int RiverWalk(int start, int side, OnLand onLand)
{
    const bool flat = FlatMap();
    int tile = start;
    int direction = side;
    for (int step = 0; step < kMaxRiverSteps; ++step) {
        const int next = HexNeighbourTile(tile, direction, flat);
        // Leaving the map gets its own answer because IsRiverRouteBlocked counts it as a way out,
        // whereas RiverMouth, which needs a sea tile, treats it like any other failure.
        if (next < 0) return -2;
        const TileRec* t = Tile(next);
        if (!t) return -1;
        if (IsSeaTile(*t)) return next;
        int a = 0;
        int b = 0;
        if (!JoiningPieceSides(t->fPiece, a, b)) return -1;
        // A step taken in direction 1 enters the next tile through its side 4, so that tile's
        // piece must have 4 as one of its two sides; the walk then leaves by the other. A piece
        // that does not meet the entry side breaks the river and ends the walk.
        const int entry = OppositeHexDirection(direction);
        if (a == entry) {
            direction = b;
        } else if (b == entry) {
            direction = a;
        } else {
            return -1;
        }
        // A walk stopped by `onLand` gives the same -1 as a river that simply ends. A caller that
        // needs to tell them apart has to keep its own note, as IsRiverRouteBlocked does with
        // `crossed`.
        if (onLand(*t)) return -1;
        tile = next;
    }
    return -1;
}

// Without the hook there are no ships to see and the visit function is not called. It is a plain
// function pointer, so the lambdas passed here cannot capture anything and take their data through
// `context`.
void VisitShips(void (*visit)(const ZoneShipView&, void*), void* context)
{
    if (gNavalHooks.fForEachShip) gNavalHooks.fForEachShip(visit, context);
}

} // namespace

// --- The zone list -----------------------------------------------------------------------------

void ResetZoneNumbering()
{
    // Zones already in the list keep their numbers. Call this with the list empty, or new zones
    // will repeat numbers that are still in use.
    gZoneCounter = 0;
    DiscardDistanceCache();
}

int GetZoneNumber(const TZone* zone)
{
    return zone ? zone->fNumber : -1;
}

namespace {

// The zones by number, made again after a zone is made, freed or read (the changes counted by
// sZoneListChanges); asked for many times a turn by the missions and the fleets.
std::vector<TZone*> sZoneByNumber;
// Starting one ahead of sZoneIndexMadeAt makes the very first lookup build the index. Anything
// that makes, frees or renumbers a zone has to raise this count, otherwise FindZoneByNumber may
// follow a pointer to a zone that is gone.
uint32_t sZoneListChanges = 1;
uint32_t sZoneIndexMadeAt = 0;
// Numbers past this (from a damaged save) are looked for in the list.
constexpr int kMaxIndexedZoneNumber = 4096;

void IndexZones()
{
    sZoneByNumber.clear();
    for (TZone* z = gZoneList; z; z = z->fNext) {
        // Numbers outside the range are left out, so one very high number cannot blow up the
        // vector; FindZoneByNumber still reaches such zones by walking the list. Unused numbers in
        // between remain null.
        if (z->fNumber < 0 || z->fNumber >= kMaxIndexedZoneNumber) continue;
        if (size_t(z->fNumber) >= sZoneByNumber.size()) sZoneByNumber.resize(size_t(z->fNumber) + 1, nullptr);
        if (!sZoneByNumber[size_t(z->fNumber)])
            sZoneByNumber[size_t(z->fNumber)] = z; // the first in the list
    }
    sZoneIndexMadeAt = sZoneListChanges;
}

} // namespace

// Rebuilds the index if the list changed, then checks that the indexed zone still has the number
// before trusting it. A number that no zone has costs a walk of the whole list before null is
// returned.
TZone* FindZoneByNumber(int number)
{
    if (number < 0) return nullptr;
    if (sZoneIndexMadeAt != sZoneListChanges) IndexZones();
    // A zone whose number was changed in place since is looked for in the list.
    if (size_t(number) < sZoneByNumber.size())
        if (TZone* z = sZoneByNumber[size_t(number)]; z && z->fNumber == number) return z;
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->fNumber == number) return z;
    return nullptr;
}

TPortZone* NextPortZone(const TZone* zone)
{
    // The walk reads fNext from the zone it is given, so that zone must still be alive. A loop
    // that frees ports has to fetch the next one beforehand or start over from FirstPortZone, as
    // DropAllZones does.
    for (TZone* z = zone ? zone->fNext : nullptr; z; z = z->fNext)
        if (z->IsPortZone()) return static_cast<TPortZone*>(z);
    return nullptr;
}

TPortZone* FirstPortZone()
{
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->IsPortZone()) return static_cast<TPortZone*>(z);
    return nullptr;
}

// A port answers for its harbour or label tile, its marker tile and its city tile. Negative tiles
// are refused first because an unset field holds a negative value and would match. Where two ports
// share a harbour, the one nearer the head of the list is given.
TPortZone* FindPortZoneByTile(int tile)
{
    if (tile < 0) return nullptr;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        if (p->fLabelOrigin == tile || p->fMarkerTile == tile || p->fPortTile == tile) return p;
    return nullptr;
}

// --- TZone ---------------------------------------------------------------------------------------

TZone::TZone()
{
    // New zones go to the head, so the list runs from newest to oldest. TOcean::Write counts on
    // this when it writes the ports in reverse, and lookups that take the first match favour the
    // later zone.
    ++sZoneListChanges;
    fNumber = gZoneCounter++;
    fNext = gZoneList;
    if (gZoneList) gZoneList->fPrevious = this;
    gZoneList = this;
    DiscardDistanceCache();
}

TZone::~TZone()
{
    // Deleting a zone never leaves the list (or the index by number) pointing at it.
    ++sZoneListChanges;
    if (fPrevious) fPrevious->fNext = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    if (gZoneList == this) gZoneList = fNext;
    fNext = fPrevious = nullptr;
}

// Suits only zones made with plain new, which are the ports. An open-sea zone belongs to a
// unique_ptr in TOcean::fZones and would be deleted twice. The object is gone on return, so
// nothing may touch its fields afterwards.
void TZone::Free()
{
    delete this;
}

void TZone::SetCentre(int code, int tile)
{
    fCode = int16_t(code);
    // A negative tile asks for the mean position of the code's tiles instead. If that finds none
    // either, label origin and marker tile stay negative and no marker is written.
    if (tile < 0) tile = GetCodeCentreTile(code, false);
    fLabelOrigin = tile;
    fMarkerTile = int16_t(tile);
    if (tile < 0) return;
    if (IsPortZone()) {
        SetMarker(tile, -kMarkerPortZone);
        return;
    }
    const bool flat = FlatMap();
    // An open-sea marker covers three tiles, the centre and its north-west and north-east
    // neighbours, with values two apart. They are written negative, meaning hidden, until
    // SetFleetMarker turns them positive.
    SetMarker(tile, -kMarkerOpenSea);
    SetMarker(HexNeighbourTile(tile, kHexNorthWest, flat), -(kMarkerOpenSea + 2));
    SetMarker(HexNeighbourTile(tile, kHexNorthEast, flat), -(kMarkerOpenSea + 4));
}

void TZone::ChooseNamePattern(bool openSeaNeighboursOnly)
{
    // A zone that has its pattern keeps it and takes no draw, which is what lets NameAllZones pass
    // over ports without changing them. To draw anew, the pattern has to be set to -1 first.
    if (fNamePattern >= 0) return;
    // The shape picks a group of four patterns and the low two bits of the draw pick one of them.
    // Ports use shape 5, patterns 20 to 23. An open-sea zone with a coast and four neighbours gets
    // shape 3, so a draw of 6 gives 3 * 4 + 2 = 14.
    int shape = 5;
    if (!IsPortZone()) {
        std::vector<const TZone*> neighbours(fNeighbours.begin(), fNeighbours.end());
        if (openSeaNeighboursOnly) std::erase_if(neighbours, [](const TZone* n) { return n->IsPortZone(); });
        shape = int(neighbours.size());
        // Two neighbours that also touch each other are treated like a single one, shape 1; two
        // that do not leave this zone as a link between them and keep shape 2.
        if (shape == 2) {
            const auto& first = neighbours[0]->fNeighbours;
            if (std::find(first.begin(), first.end(), neighbours[1]) != first.end()) shape = 1;
        }
        if (shape > 5) {
            shape = 4;
        } else if (shape == 4 || shape == 5) {
            shape = 3;
        }
        // The coast overrides the neighbour count: a zone without one gets shape 4 whatever its
        // neighbours, and a zone with one cannot keep 4, so six or more neighbours end at shape 3.
        if (fCoastalProvinces.empty()) {
            shape = 4;
        } else if (shape == 4) {
            shape = 3;
        }
    }
    int draw = 0;
    // With the hook in place a port's pattern depends on its tile and takes nothing from the
    // shared sequence. Founding ports in another order then changes neither their patterns nor the
    // draws left for the seas.
    if (IsPortZone() && gSeaNamingHooks.fPortNameDraw)
        draw = gSeaNamingHooks.fPortNameDraw(static_cast<const TPortZone*>(this)->fPortTile);
    else
        draw = NameDraw();
    fNamePattern = int16_t(shape * 4 + (draw & 3));
}

// Links one way only, so a caller that wants a mutual link makes two calls. The order of adding
// matters: a port searches for its marker tile in the zone at the front of its list, and
// FindBestNeighbour settles ties by position. Links should be complete before distances are asked
// for, as this does not discard the distance cache.
void TZone::AddNeighbourZone(TZone* zone)
{
    if (!zone || zone == this) return;
    if (std::find(fNeighbours.begin(), fNeighbours.end(), zone) == fNeighbours.end()) fNeighbours.push_back(zone);
}

// Keeps first-seen order without duplicates. NameZone picks an entry by position, so another order
// can give the same draw another name.
void TZone::AddCoastalProvince(int province)
{
    if (!IsValidProvince(province)) return;
    if (std::find(fCoastalProvinces.begin(), fCoastalProvinces.end(), province) == fCoastalProvinces.end())
        fCoastalProvinces.push_back(int16_t(province));
}

void TZone::GetNameInText(std::string& out) const
{
    out = fName;
    std::string pattern, inText, base;
    if (fNamePattern >= 0 && fNamePattern < kZoneNamePatterns) {
        // The text list holds kZoneNamePatterns patterns for names, followed by as many for use
        // inside a sentence. Pattern 14 thus has its counterpart at 14 + kZoneNamePatterns. The
        // base is taken out of the finished name because the base itself is not stored.
        ListString(kListZoneNamePatterns, fNamePattern, pattern);
        ListString(kListZoneNamePatterns, fNamePattern + kZoneNamePatterns, inText);
        if (!inText.empty() && BaseOfPatternName(pattern, fName, base)) {
            FormatText(out, inText, {base});
            return;
        }
    }
    // A name given whole (a scenario's "The Northern Reach") takes its article in lower case inside a
    // sentence; a text that opens with it gets its capital back.
    if (out.size() > 4 && out.compare(0, 4, "The ") == 0) out[0] = 't';
}

// Tries the sources in turn: the given name, a coastal province, the historical names, then the
// language generator. The pattern has to be chosen before this is called, since the last line puts
// the base name into it.
void TZone::NameZone(std::vector<uint8_t>* usedProvinces, const std::string* givenName)
{
    std::string base;
    bool named = false;
    if (givenName) {
        base = *givenName;
        named = true;
    }
    TMapMgr* map = Map();
    if (!named && usedProvinces && !fCoastalProvinces.empty() && map) {
        const int pick = NameDraw() % int(fCoastalProvinces.size());
        const ProvinceRec* record = map->GetProvince(fCoastalProvinces[size_t(pick)]);
        const TileRec* first = record ? map->GetTile(record->fTiles[0]) : nullptr;
        const int province = first ? first->fProvince : -1;
        // The shared table keeps two seas from taking the same province's name in one naming. If
        // the drawn province is taken, no second one is drawn; the zone goes on to the next
        // source.
        if (IsValidProvince(province) && size_t(province) < usedProvinces->size() &&
            (*usedProvinces)[size_t(province)] == 0) {
            (*usedProvinces)[size_t(province)] = 1;
            map->GetProvinceName(province, base);
            named = true;
        }
    }
    if (!named && gSeaNamingHooks.fUseHistoricalNames && gSeaNamingHooks.fUseHistoricalNames()) {
        // The first use in a naming takes two draws, a start and a step. Later zones just move on
        // by the step: from entry 5 with step 7 come 5, 12, 19 and so on, wrapping at the end of
        // the list.
        if (sHistoricalIndex < 0) {
            static constexpr int kSteps[4] = {1, 7, 11, 23};
            sHistoricalIndex = NameDraw() % kHistoricalSeaNameCount;
            sHistoricalStep = kSteps[NameDraw() & 3];
        }
        ListString(kListHistoricalSeaNames, sHistoricalIndex, base);
        sHistoricalIndex = (sHistoricalIndex + sHistoricalStep) % kHistoricalSeaNameCount;
        named = true;
    }
    if (!named) {
        if (gSeaNamingHooks.fMakeNameForLanguage) gSeaNamingHooks.fMakeNameForLanguage(base);
    }
    fName = PatternName(fNamePattern, base);
}

// Reads the mark left by MarkReachable, where anything above 0 is within range. ZoneDistance and
// SpreadDistance reuse the same field, so the answer holds only until one of them has run.
bool TZone::CanEnter(const TTaskForce* taskForce) const
{
    return fReach > 0;
}

int TZone::GetLabelTile() const
{
    if (fLabelOrigin < 0) return -1;
    // The search starts two rows below the label origin. For an origin in the last two rows that
    // start is off the map, and the answer is -1.
    return FindFreeZoneTileFrom(fLabelOrigin + 2 * kMapColumns);
}

int TZone::GetNearLabelTile() const
{
    if (fLabelOrigin < 0) return -1;
    return FindFreeZoneTileFrom(fLabelOrigin);
}

int TZone::FindCoastTileFacing(int province) const
{
    TMapMgr* map = Map();
    if (!map) return -1;
    const bool flat = FlatMap();
    // A negative province asks for a shore that belongs to no province, and then land tiles
    // without one count as facing.
    auto facesProvince = [&](const TileRec& t) {
        return IsLandTile(t) && (province >= 0 ? t.fProvince == province : t.fProvince < 0);
    };
    int start = -1;
    // Takes the first tile of this zone, in index order, that touches the wanted shore. The spiral
    // search runs around this tile, so of a long coast only the stretch within its rings is
    // considered.
    for (int i = 0; i < kNumTiles && start < 0; ++i) {
        if (GetZoneOfTile(i) != this) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const TileRec* n = map->GetTile(HexNeighbourTile(i, d, flat));
            if (n && facesProvince(*n)) {
                start = i;
                break;
            }
        }
    }
    if (start < 0) start = fLabelOrigin + kMapColumns;
    if (!IsValidTile(start)) return -1;
    // Scores a free sea tile. In this zone, two wanted shore tiles, one other land tile and one
    // tile of a different zone give 5000 + 200 - 10 - 1 = 5189. The lowest possible here is 4940,
    // so a tile of another zone, at 1000, wins only when this zone has none free.
    auto score = [&](int tile) {
        const TileRec* t = map->GetTile(tile);
        if (!t || !IsSeaTile(*t) || t->fZoneMarker != kMarkerNone) return 0;
        if (GetZoneOfTile(tile) != this) return 1000;
        int value = 5000;
        for (int d = 0; d < kHexDirections; ++d) {
            const int nt = HexNeighbourTile(tile, d, flat);
            const TileRec* n = map->GetTile(nt);
            if (!n) continue;
            if (IsSeaTile(*n)) {
                if (GetZoneOfTile(nt) != this) value -= 1;
            } else if (facesProvince(*n)) {
                value += 100;
            } else if (IsLandTile(*n)) {
                value -= 10;
            }
        }
        return value;
    };
    int best = start;
    int bestScore = score(start);
    SpiralWalk(start, kCoastFacingRings, [&](int tile) {
        const int s = score(tile);
        if (s > bestScore) {
            best = tile;
            bestScore = s;
        }
        // Answering false keeps the spiral going through all its rings. As only a strictly higher
        // score replaces the best, the earlier tile wins a tie, which is the one closer in.
        return false;
    });
    // A coast with no free sea tile around it has nothing to mark.
    return bestScore > 0 ? best : -1;
}

void TZone::SetFleetMarker(bool show)
{
    const TileRec* marker = Tile(fMarkerTile);
    if (!gMapPictureShown || !marker) return;
    // The sign carries the state: negative is hidden. Returning when the state already fits avoids
    // needless writes, and the values below are rebuilt from the constants and not flipped in
    // place.
    const bool visible = marker->fZoneMarker >= 0;
    if (visible == show) return;
    const int v = show ? 1 : -1;
    if (IsPortZone()) {
        SetMarker(fMarkerTile, kMarkerPortZone * v);
        return;
    }
    const bool flat = FlatMap();
    SetMarker(fMarkerTile, kMarkerOpenSea * v);
    SetMarker(HexNeighbourTile(fMarkerTile, kHexNorthWest, flat), (kMarkerOpenSea + 2) * v);
    SetMarker(HexNeighbourTile(fMarkerTile, kHexNorthEast, flat), (kMarkerOpenSea + 4) * v);
}

bool TZone::HasAdjacentProvince(int province) const
{
    return std::find(fCoastalProvinces.begin(), fCoastalProvinces.end(), province) != fCoastalProvinces.end();
}

// On success `index` is a position in fCoastalProvinces, not a province number; otherwise it is
// -1. The first match in the list's order is taken.
bool TZone::FindAdjacentProvinceOf(int country, int& index) const
{
    TMapMgr* map = Map();
    index = -1;
    if (!map) return false;
    for (size_t i = 0; i < fCoastalProvinces.size(); ++i) {
        const ProvinceRec* r = map->GetProvince(fCoastalProvinces[i]);
        if (r && r->fOwner == country) {
            index = int(i);
            return true;
        }
    }
    return false;
}

// A country sees a zone when it has ships there or owns a province on its coast. Presence is kept
// in 16 bits, hence the limit on the shift.
bool TZone::IsVisibleTo(int country) const
{
    if (country >= 0 && country < 16 && (fPresence & (1u << country))) return true;
    int index = -1;
    return country >= 0 && FindAdjacentProvinceOf(country, index);
}

int TZone::GetStrategicValue() const
{
    TMapMgr* map = Map();
    if (!map) return 0;
    if (IsPortZone()) {
        // A port is worth the evaluation of its owner's capital province, not of the province it
        // lies in. The activity test comes before gCountries is indexed, because the owner is a
        // raw tile byte and need not be a country.
        const int owner = static_cast<const TPortZone*>(this)->GetOwner();
        if (!gSimMgr || !gSimMgr->IsCountryActive(owner)) return 0;
        const ProvinceRec* r = map->GetProvince(gCountries[owner]->GetCapitalProvince());
        return r ? r->fEvaluation : 0;
    }
    if (fCoastalProvinces.empty()) return 0;
    int64_t sum = 0;
    for (int16_t p : fCoastalProvinces)
        if (const ProvinceRec* r = map->GetProvince(p)) sum += r->fEvaluation;
    // Truncated mean over the coast: evaluations 10 and 15 give 12. A province without a record
    // adds nothing but still counts in the divisor.
    return int(sum / int64_t(fCoastalProvinces.size()));
}

namespace {
struct FreeShipQuery {
    const TZone* zone;
    int country;
    bool includeHeld;
    bool found = false;
};
} // namespace

bool TZone::HasFreeShipsOf(int country, bool includeHeld) const
{
    if (country < 0) country = LocalPower();
    // An unset presence bit answers false without looking at a single ship, so fPresence must be
    // up to date, through UpdateNavalMarkers or MarkPresenceOf, before this is asked.
    if (country < 0 || country >= 16 || !(fPresence & (1u << country))) return false;
    if (gNavalHooks.fHasFreeShips) return gNavalHooks.fHasFreeShips(this, country, includeHeld);
    FreeShipQuery q{this, country, includeHeld};
    VisitShips(
        [](const ZoneShipView& ship, void* context) {
            auto* q = static_cast<FreeShipQuery*>(context);
            // A ship is free when it belongs to no task force. Ships with a nonzero hold state
            // count only if the caller asks for held ones.
            if (ship.zone == q->zone && ship.owner == q->country && !ship.taskForce &&
                (q->includeHeld || ship.holdState == 0))
                q->found = true;
        },
        &q);
    return q.found;
}

TAdmiral* TZone::FindAdmiral(int country) const
{
    return gNavalHooks.fFindAdmiral ? gNavalHooks.fFindAdmiral(this, country) : nullptr;
}

void TZone::ReportAdmiral(std::string& out, int country) const
{
    std::string ship;
    std::string admiral;
    const bool any = gNavalHooks.fDescribeBestShip && gNavalHooks.fDescribeBestShip(this, country, ship, admiral);
    std::string templ;
    if (!any) {
        ListString(kListAdmiralReport, 16 - 1, out);
        return;
    }
    if (!admiral.empty()) {
        ListString(kListAdmiralReport, 14 - 1, templ);
        FormatText(out, templ, {"Adm. " + admiral, ship});
    } else {
        ListString(kListAdmiralReport, 15 - 1, templ);
        FormatText(out, templ, {ship});
    }
}

TTaskForce* TZone::FormTaskForce(int country)
{
    if (country < 0) country = LocalPower();
    // Held ships are enough to form a task force. The result is null when the country has no ship
    // here outside a task force, or when no hook can build one.
    if (!HasFreeShipsOf(country, true) || !gNavalHooks.fFormTaskForce) return nullptr;
    return gNavalHooks.fFormTaskForce(this, country);
}

// Picks the neighbour where the most great powers at war with the country have ships, including
// wars declared this turn. Foreign ports are passed over. With counts 0, 2, 2 the second is taken,
// as a tie does not replace; with no enemy about, the first eligible neighbour is given, and null
// if there is none.
TZone* TZone::FindBestNeighbour(int country) const
{
    TZone* best = nullptr;
    int bestCount = 0;
    TZone* firstEligible = nullptr;
    for (TZone* n : fNeighbours) {
        if (n->IsPortZone() && !n->IsOwnedBy(country)) continue;
        if (!firstEligible) firstEligible = n;
        int count = 0;
        for (int k = 0; k < kNumGreatPowers; ++k)
            if ((n->fPresence & (1u << k)) && gCountries[k] && AtWar(k, country)) ++count;
        if (count > bestCount) {
            best = n;
            bestCount = count;
        }
    }
    return best ? best : firstEligible;
}

void TZone::MarkPresenceOf(int country)
{
    if (country < 0 || country >= kNumGreatPowers) return;
    const int local = LocalPower();
    // Markers are placed only when the country is new to the zone. On a repeated call for the same
    // country just the fleet marker at the end is brought up to date.
    if (!(fPresence & (1u << country))) {
        fPresence = uint16_t(fPresence | (1u << country));
        if (local >= 0 && IsVisibleTo(local)) {
            // Each call looks for a free tile again. The marker just written occupies its tile, so
            // the next power's marker lands on another one.
            auto markPower = [&](int k) {
                const int tile = GetNearLabelTile();
                if (TileRec* t = Tile(tile)) {
                    t->fZoneMarker = int8_t(kMarkerFirstFleet + k);
                    t->fZonePresence = -1;
                }
            };
            // The local player's arrival may be what makes the zone visible, so the markers of the
            // powers already there are placed now. For any other power only its own marker is
            // added.
            if (country == local) {
                SetFleetMarker(true);
                for (int i = 1; i < kNumGreatPowers; ++i) {
                    const int k = (local + i) % kNumGreatPowers;
                    if (fPresence & (1u << k)) markPower(k);
                }
            } else {
                markPower(country);
            }
        }
    }
    // The last word on the fleet marker: it shows only while the local power has ships here
    // outside a task force, even if it was switched on above.
    SetFleetMarker(local >= 0 && HasFreeShipsOf(local, true));
}

void TZone::MarkReachable(int range, bool markProvinces)
{
    // The mark is the range left plus one, so 0 means not reached. From a start with range 2 the
    // zones get 3, then 2, then 1. A higher mark shows that the zone was passed with at least this
    // much range, and it need not be spread again. ClearZoneMarks has to run first, or old marks
    // cut the spread short.
    if (fReach > range) return;
    fReach = int16_t(range + 1);
    if (range <= 0) return;
    for (size_t i = fNeighbours.size(); i-- > 0;)
        if (fNeighbours[i]->CanBeCrossed()) fNeighbours[i]->MarkReachable(range - 1, false);
    // The recursion passes false, so only provinces on the coast of the starting zone become
    // reachable, and with a range of 0 or less none do.
    if (!markProvinces) return;
    if (TMapMgr* map = Map())
        for (int16_t p : fCoastalProvinces)
            if (ProvinceRec* r = map->GetProvince(p)) r->fReachable = 1;
}

void ClearZoneMarks()
{
    for (TZone* z = gZoneList; z; z = z->fNext) z->fReach = 0;
    if (TMapMgr* map = Map())
        for (ProvinceRec& r : map->fProvinces) r.fReachable = 0;
}

void TZone::SpreadDistance(int distance)
{
    // A negative distance wipes the marks of all zones and starts at 0. A call with 0 or more
    // keeps them and only lowers, so after one negative call, further calls with 0 from other
    // zones leave each zone with the steps to the nearest of them.
    if (distance < 0) {
        for (TZone* z = gZoneList; z; z = z->fNext) z->fReach = kReachUnreachable;
        distance = 0;
    }
    if (distance >= fReach) return;
    // Breadth first: each zone is marked once with its fewest steps (a zone already marked lower stays
    // and passes nothing on). The queue is kept between calls.
    static std::vector<TZone*> queue;
    // The queue is static and therefore shared by every zone; this function must not be entered
    // again while a spread is running.
    queue.clear();
    fReach = int16_t(distance);
    queue.push_back(this);
    for (size_t head = 0; head < queue.size(); ++head) {
        const TZone* zone = queue[head];
        const int next = zone->fReach + 1;
        for (size_t i = zone->fNeighbours.size(); i-- > 0;) {
            TZone* n = zone->fNeighbours[i];
            if (next >= n->fReach) continue;
            n->fReach = int16_t(next);
            queue.push_back(n);
        }
    }
}

// Saved form: name, name pattern, label origin, code, marker tile, number.
void TZone::Write(TStream& s) const
{
    // Neighbours, coasts, presence and reach are not written. The first two are derived from the
    // map after reading, the others belong to the current turn. Read takes the fields in exactly
    // this order.
    TObject::Write(s);
    s.WriteString(fName);
    s.WriteShort(fNamePattern);
    s.WriteLong(fLabelOrigin);
    s.WriteShort(fCode);
    s.WriteShort(fMarkerTile);
    s.WriteShort(fNumber);
}

void TZone::Read(TStream& s)
{
    TObject::Read(s);
    s.ReadString(fName);
    if (fName.size() > size_t(kMaxZoneNameLength)) fName.resize(size_t(kMaxZoneNameLength));   // cut, as stored names were
    fNamePattern = s.ReadShort();
    fLabelOrigin = s.ReadLong();
    fCode = s.ReadShort();
    fMarkerTile = s.ReadShort();
    fPresence = 0;
    fReach = 0;
    fNeighbours.clear();
    fCoastalProvinces.clear();
    const int32_t version = EffectiveReadVersion();
    constexpr int32_t kVersionZoneLists = 12;      // up to here the zone carried its lists
    constexpr int32_t kVersionZoneNumbers = 18;    // from here the zone carries its number
    // Versions up to 12 carry the two lists, versions from 18 carry the number, and those between,
    // such as 15, have neither.
    if (version <= kVersionZoneLists) ReadOldLists(s);
    ++sZoneListChanges;
    if (version >= kVersionZoneNumbers) {
        fNumber = s.ReadShort();
    } else {
        // The constructor has already taken a number, so this takes a second one. Starting from a
        // counter of 0, zones read this way are numbered 1, 3, 5 and so on: unique, with gaps.
        fNumber = gZoneCounter++;
    }
    // Six shapes of four patterns give 0 to 23, and -1 stands for not chosen yet. Anything else
    // fails the stream.
    if (fNamePattern < -1 || fNamePattern > 23) s.SetFailed();
}

void TZone::ReadOldLists(TStream& s)
{
    // Two lists of int32 values whose contents are rebuilt after reading; only their length matters.
    for (int list = 0; list < 2 && !s.Failed(); ++list) {
        const int16_t count = s.ReadShort();
        if (count < 0 || count > 1024) {
            s.SetFailed();
            return;
        }
        for (int i = 0; i < count && !s.Failed(); ++i) (void)s.ReadLong();
    }
}

// --- TPortZone -----------------------------------------------------------------------------------

void TPortZone::Free()
{
    // The markers go first because TZone::Free deletes the object and its tile fields with it.
    // Once the port has a harbour, the label origin is the harbour tile, so its harbour marker is
    // cleared too.
    SetMarker(fMarkerTile, kMarkerNone);
    SetMarker(fLabelOrigin, kMarkerNone);
    TZone::Free();
}

// Read from the city tile on each call, so a port changes hands together with its tile and no
// owner is stored here.
int TPortZone::GetOwner() const
{
    const TileRec* t = Tile(fPortTile);
    return t ? CountryByte(*t) : -1;
}

bool TPortZone::IsOwnedBy(int country) const
{
    // Without the first test, a port whose tile is missing, with owner -1, would count as owned by
    // country -1.
    return country >= 0 && GetOwner() == country;
}

bool TPortZone::IsHostileTo(int country) const
{
    return AtWarBeforeThisTurn(GetOwner(), country);
}

// Stricter than the open sea: besides being in range, the port must be the task force's own or
// belong to a country it was at war with before this turn. The port it already lies in is refused,
// and so is a null task force.
bool TPortZone::CanEnter(const TTaskForce* taskForce) const
{
    if (fReach <= 0 || !taskForce) return false;
    if (gNavalHooks.fTaskForceZone && gNavalHooks.fTaskForceZone(taskForce) == this) return false;
    const int owner = gNavalHooks.fTaskForceOwner ? gNavalHooks.fTaskForceOwner(taskForce) : -1;
    return IsOwnedBy(owner) || AtWarBeforeThisTurn(GetOwner(), owner);
}

// The nearest free tile of the open sea the port leads to. It needs the first neighbour and the
// harbour as label origin to be set, so CreatePortZone calls it only after both.
int TPortZone::GetLabelTile() const
{
    if (fNeighbours.empty()) return -1;
    const TZone* first = fNeighbours.front();
    return SpiralWalk(fLabelOrigin, kPortLabelRings, [&](int tile) {
        const TileRec* t = Tile(tile);
        return t && t->fZoneMarker == kMarkerNone && GetZoneOfTile(tile) == first;
    });
}

// Ignores both arguments: a port takes the name of the province its city stands in, so fPortTile
// must be set before this is called.
void TPortZone::NameZone(std::vector<uint8_t>*, const std::string*)
{
    std::string province;
    const TileRec* t = Tile(fPortTile);
    if (t && gMapMgr) gMapMgr->GetProvinceName(t->fProvince, province);
    fName = PatternName(fNamePattern, province);
}

void TPortZone::Write(TStream& s) const
{
    TZone::Write(s);
    s.WriteShort(fPortTile);
}

void TPortZone::Read(TStream& s)
{
    TZone::Read(s);
    fPortTile = s.ReadShort();
}

// --- Tile and province lookups -------------------------------------------------------------------

TZone* GetZoneOfTile(int tile)
{
    const TileRec* t = Tile(tile);
    if (!t) return nullptr;
    // The markers are tested before the zone code because a harbour still carries the code of the
    // sea around it. A hidden port marker is negative and does not match, so such a tile counts as
    // open sea.
    if (t->fZoneMarker == kMarkerHarbour || t->fZoneMarker == kMarkerPortZone) return FindPortZoneByTile(tile);
    if (HasZoneCode(*t) && gOcean) return gOcean->GetZoneByCode(CountryByte(*t));
    return nullptr;
}

int GetTileProvince(int tile)
{
    const TileRec* t = Tile(tile);
    return t && IsValidProvince(t->fProvince) ? t->fProvince : -1;
}

ProvinceRec* GetTileProvinceRecord(int tile)
{
    const int province = GetTileProvince(tile);
    return province >= 0 && Map() ? Map()->GetProvince(province) : nullptr;
}

TZone* FindZoneOfProvince(int province)
{
    if (!IsValidProvince(province)) return nullptr;
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->HasAdjacentProvince(province)) return z;
    return nullptr;
}

TPortZone* FindPortZoneByOwnerTile(int code)
{
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p)) {
        const TileRec* t = Tile(p->fPortTile);
        // Compares fFirstOwner and not the current owner byte that GetOwner reads, so the two
        // lookups can differ for one and the same port.
        if (t && uint8_t(t->fFirstOwner) == code) return p;
    }
    return nullptr;
}

TPortZone* GetHomePortZone(int greatPower)
{
    if (greatPower < 0 || greatPower >= kNumGreatPowers || !gCountries[greatPower]) return nullptr;
    const int capital = gCountries[greatPower]->fCapitalTile;
    if (capital < 0) return nullptr;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        if (p->fPortTile == capital) return p;
    return nullptr;
}

// The mean row and mean column of the tiles carrying a code, which may be a country or a sea zone.
// The result need not carry the code itself, as the middle of a bent shape can lie outside it.
int GetCodeCentreTile(int code, bool seamShift)
{
    TMapMgr* map = Map();
    if (!map || code < 0) return -1;
    // A country with a capital counts only the continent of its capital, so islands do not pull.
    int continent = -2;
    const bool country = code < kNumCountries;
    if (country && gCountries[code]) {
        const TileRec* capital = map->GetTile(gCountries[code]->fCapitalTile);
        const ProvinceRec* r = capital ? map->GetProvince(capital->fProvince) : nullptr;
        if (r) continent = r->fLandGroup;
    }
    int64_t columnSum = 0;
    int64_t rowSum = 0;
    int count = 0;
    int west = 0;
    int east = 0;
    for (int i = 0; i < kNumTiles; ++i) {
        const TileRec& t = map->fTiles[size_t(i)];
        if (CountryByte(t) != code) continue;
        if (continent != -2) {
            const ProvinceRec* r = map->GetProvince(t.fProvince);
            if (!r || r->fLandGroup != continent) continue;
        }
        const int column = i % kMapColumns;
        columnSum += column;
        rowSum += i / kMapColumns;
        ++count;
        if (column < 25) ++west;
        if (column > 83) ++east;
    }
    // Tiles near both side edges are taken as an area that crosses the seam. Plain averaging would
    // put tiles in columns 3 and 85 at column 44, far from both.
    if (west > 0 && east > 0) {
        // Without the shift the smaller side is moved to the larger one's edge: if more tiles lie
        // in the east, every column below 54 counts as the last column. This keeps the mean on the
        // larger side.
        if (!seamShift) {
            columnSum = rowSum = 0;
            count = 0;
            for (int i = 0; i < kNumTiles; ++i) {
                if (CountryByte(map->fTiles[size_t(i)]) != code) continue;
                int column = i % kMapColumns;
                if (column < 54 && east > west) column = kMapColumns - 1;
                if (column > 54 && west > east) column = 0;
                columnSum += column;
                rowSum += i / kMapColumns;
                ++count;
            }
        } else {
            // Moves the western tiles one map width to the right, so column 3 counts as
            // kMapColumns + 3 and joins the eastern tiles. The remainder taken at the end brings
            // the mean back onto the map.
            columnSum += int64_t(kMapColumns) * west;
        }
    }
    // Reached when no tile was counted, for example when a country holds nothing on its capital's
    // continent. A country that still owns a province gets its first tile in index order; a sea
    // zone gets -1.
    if (count == 0) {
        if (!country || !gCountries[code]) return -1;
        bool ownsProvince = false;
        for (const ProvinceRec& r : map->fProvinces) ownsProvince = ownsProvince || r.fOwner == code;
        if (!ownsProvince) return -1;
        for (int i = 0; i < kNumTiles; ++i)
            if (CountryByte(map->fTiles[size_t(i)]) == code) return i;
        return -1;
    }
    return int((columnSum / count) % kMapColumns + (rowSum / count) * kMapColumns);
}

// --- Rivers and ports ----------------------------------------------------------------------------

int RiverMouth(int tile)
{
    const TileRec* t = Tile(tile);
    int a = 0;
    int b = 0;
    if (!t || !JoiningPieceSides(t->fPiece, a, b)) return -1;
    // Follows the river both ways from the tile and takes the first sea reached, side a before
    // side b. Tiles without a joining piece answer -1 before any walk.
    for (int side : {a, b}) {
        const int sea = RiverWalk(tile, side, [](const TileRec&) { return false; });
        if (sea >= 0) return sea;
    }
    return -1;
}

// Answers 0 for an open way out, 1 for one that passes through another country's tiles, and 0xFF
// when the river gives no way out or the tile has no joining piece. Reaching the sea and running
// off the map both count as a way out.
uint8_t IsRiverRouteBlocked(int tile)
{
    const TileRec* t = Tile(tile);
    int a = 0;
    int b = 0;
    if (!t || !JoiningPieceSides(t->fPiece, a, b)) return 0xFF;
    const int own = CountryByte(*t);
    bool foreign = false;
    const int first = RiverWalk(tile, a, [&](const TileRec& passed) {
        if (CountryByte(passed) != own) foreign = true;
        return false;
    });
    // Once side a leads out it decides alone, and side b is not walked. The first walk runs to its
    // end even past foreign tiles, because they matter only if that side leads anywhere.
    if (first >= 0 || first == -2) return foreign ? 1 : 0;
    bool crossed = false;
    const int second = RiverWalk(tile, b, [&](const TileRec& passed) {
        crossed = CountryByte(passed) != own;
        return crossed;
    });
    // Has to come before the test of `second`: a walk stopped at a foreign tile also returns -1
    // and would otherwise be taken for a river without a way out.
    if (crossed) return 1;
    if (second >= 0 || second == -2) return 0;
    return 0xFF;
}

void CreatePortZone(int tile)
{
    TMapMgr* map = Map();
    const TileRec* t = Tile(tile);
    // Only a national capital's tile gets a port, and a tile that already belongs to one is left
    // alone, so a repeated call does nothing.
    if (!map || !t || !(t->fFlags & kTileNationalCapital) || FindPortZoneByTile(tile)) return;
    const int country = CountryByte(*t);
    // No pointer needs keeping here: the constructor puts the port in gZoneList, and it lives
    // until its Free is called or DropAllZones runs.
    auto* port = new TPortZone;
    port->fPortTile = int16_t(tile);
    // The centre only serves to place the hidden marker; the port itself is the label origin. What the centre
    // tile held before is put back once the port has a harbour.
    const int centre = GetCodeCentreTile(country, false);
    const TileRec* centreTile = map->GetTile(centre);
    const int8_t underCentre = centreTile ? centreTile->fZoneMarker : kMarkerNone;
    port->SetCentre(country, centre);
    port->fLabelOrigin = tile;
    port->ChooseNamePattern();
    port->NameZone(nullptr, nullptr);
    const bool flat = FlatMap();
    int harbour = -1;
    for (int i = 0; i < kHexDirections && harbour < 0; ++i) {
        // The first direction tried depends on the tile number: tile 100 starts at 100 % 6 = 4 and
        // goes on with 5, 0, 1, 2, 3. The choice is spread over the sides yet is the same on each
        // run.
        const int n = HexNeighbourTile(tile, (tile + i) % kHexDirections, flat);
        const TileRec* nt = map->GetTile(n);
        if (!nt || !IsSeaTile(*nt)) continue;
        bool foreignCoast = false;
        for (int d = 0; d < kHexDirections; ++d) {
            const TileRec* around = map->GetTile(GetNeighborTile(n, d));
            // A sea tile that also touches another country's land is refused as a harbour. Sea
            // codes lie at kFirstZoneCode and above, so only country numbers can trigger this.
            if (around && CountryByte(*around) < kFirstZoneCode && CountryByte(*around) != country)
                foreignCoast = true;
        }
        if (!foreignCoast) harbour = n;
    }
    if (harbour < 0) harbour = RiverMouth(tile);
    // A capital without coast or river mouth keeps its named port zone in the list, but with no
    // neighbour, so it leads to no sea.
    if (harbour < 0) return;
    // The hidden marker written at the centre belongs to no tile of the port: the centre's own marker
    // (another port's harbour or an open sea's marker, when it lies at sea) is back before the port's marker
    // tile is sought, so that the search sees the markers every port leaves, and only them.
    SetMarker(centre, underCentre);
    // The port opens onto the open sea of its harbour, also where the harbour is another port's already
    // (the mouth of a river two capitals share): the port made later opened onto the first one, so which of
    // the two had no marker tile followed the order they were made in.
    const TileRec* harbourTile = map->GetTile(harbour);
    if (TZone* sea = gOcean && HasZoneCode(*harbourTile) ? gOcean->GetZoneByCode(CountryByte(*harbourTile))
                                                         : nullptr) {
        port->AddNeighbourZone(sea);
        sea->AddNeighbourZone(port);
    }
    // A port made before may have found its marker tile where this harbour now lies, free then: it seeks its
    // marker tile again. A marker tile is so the first free tile of the spiral around its harbour among the
    // harbours of all the ports there are, whatever order the capitals were founded in (every machine of a
    // network game founds them in its own), and never another port's harbour.
    const int8_t underHarbour = harbourTile->fZoneMarker;
    SetMarker(harbour, kMarkerHarbour);
    // The neighbour, the harbour marker and the label origin must all be set before the marker
    // tile is sought, since GetLabelTile spirals around the origin for free tiles of the first
    // neighbour.
    port->fLabelOrigin = harbour;
    port->fMarkerTile = int16_t(port->GetLabelTile());
    for (TPortZone* other = FirstPortZone(); other; other = NextPortZone(other)) {
        if (other == port || other->fMarkerTile != harbour) continue;
        other->fMarkerTile = int16_t(other->GetLabelTile());
        // A fleet marker shown (or hidden again) there goes along.
        if (underHarbour == kMarkerPortZone || underHarbour == -kMarkerPortZone)
            SetMarker(other->fMarkerTile, underHarbour);
    }
}

void FreePortZoneAt(int tile)
{
    if (TPortZone* port = FindPortZoneByTile(tile)) port->Free();
}

// Brings the list into the order creation would have left, highest number at the head. Passes that
// go by list order, such as the draws in NameAllZones, then no longer depend on how the list came
// about.
void OrderZonesByNumber()
{
    std::vector<TZone*> zones;
    for (TZone* z = gZoneList; z; z = z->fNext) zones.push_back(z);
    const auto newerFirst = [](const TZone* a, const TZone* b) { return a->fNumber > b->fNumber; };
    std::stable_sort(zones.begin(), zones.end(), newerFirst);
    TZone* previous = nullptr;
    for (TZone* z : zones) {
        z->fPrevious = previous;
        z->fNext = nullptr;
        if (previous)
            previous->fNext = z;
        else
            gZoneList = z;
        previous = z;
    }
    int highest = -1;
    for (TZone* z : zones) {
        highest = std::max<int>(highest, z->fNumber);
        // The port zones in rising numbers, in the places the port zones hold in the list.
        std::vector<TZone*> ports;
        for (TZone* n : z->fNeighbours)
            if (n->IsPortZone()) ports.push_back(n);
        // Only the ports are sorted, within the places ports already hold. Neighbours S1, P9, S2,
        // P7 become S1, P7, S2, P9, so the open seas stay where they were.
        std::stable_sort(ports.begin(), ports.end(), [](const TZone* a, const TZone* b) { return a->fNumber < b->fNumber; });
        auto next = ports.begin();
        for (TZone*& n : z->fNeighbours)
            if (n->IsPortZone()) n = *next++;
    }
    // The counter is only ever raised here, so the next zone made cannot take a number that is in
    // use.
    if (gZoneCounter <= highest) gZoneCounter = int16_t(highest + 1);
    DiscardDistanceCache();
}

// --- Whole-ocean passes ----------------------------------------------------------------------------

void AssignCoastalProvinces()
{
    TMapMgr* map = Map();
    if (!map) return;
    int16_t around[kNumDirections];
    for (int i = 0; i < kNumTiles; ++i) {
        // A harbour tile answers with its port here, so ports collect coastal provinces as well.
        // RebuildZoneLinks differs in giving them to open-sea zones only.
        TZone* zone = GetZoneOfTile(i);
        if (!zone) continue;
        map->GetTileNeighbors(i, around);
        for (int16_t n : around) {
            const int province = GetTileProvince(n);
            if (province >= 0) zone->AddCoastalProvince(province);
        }
    }
}

void RebuildZoneLinks()
{
    TMapMgr* map = Map();
    if (!map) return;
    int16_t around[kNumDirections];
    for (int i = 0; i < kNumTiles; ++i) {
        TZone* zone = GetZoneOfTile(i);
        if (!zone) continue;
        if (zone->IsPortZone()) {
            // A port is linked once, when the first of its tiles is met. The sea comes from the
            // harbour's zone code, because asking GetZoneOfTile about that tile would give the
            // port again.
            if (zone->fNeighbours.empty()) {
                const TileRec* origin = map->GetTile(zone->fLabelOrigin);
                TZone* sea = origin && HasZoneCode(*origin) && gOcean ? gOcean->GetZoneByCode(CountryByte(*origin))
                                                                     : nullptr;
                if (sea) {
                    zone->AddNeighbourZone(sea);
                    sea->AddNeighbourZone(zone);
                }
            }
            continue;
        }
        map->GetTileNeighbors(i, around);
        for (int16_t n : around) {
            const int province = GetTileProvince(n);
            if (province >= 0) {
                zone->AddCoastalProvince(province);
                continue;
            }
            TZone* other = GetZoneOfTile(n);
            // Added from this side only; the scan adds the opposite link when it reaches the other
            // zone's tiles. The lists end up in tile order, which WriteZoneLinkOrder and
            // ReadZoneLinkOrder can replace with a saved one.
            if (other && other != zone && !other->IsPortZone()) zone->AddNeighbourZone(other);
        }
    }
}

// Covers the walk through the historical names and the fallback generator. The state of a
// generator behind the fNameDraw hook is not part of it.
SeaNamingPosition CurrentSeaNamingPosition()
{
    return SeaNamingPosition{sHistoricalIndex, sHistoricalStep, sFallbackNameSeed.GetState()};
}

void RestoreSeaNamingPosition(const SeaNamingPosition& position)
{
    sHistoricalIndex = position.fHistoricalIndex;
    sHistoricalStep = position.fHistoricalStep;
    sFallbackNameSeed.SetState(position.fFallbackState);
}

void NameAllZones(bool drawPatternsAgain)
{
    // Seeding from the map's name makes the draws repeat for the same map, provided the zones come
    // in the same order. The clock seed at the end stops later draws from following that fixed
    // sequence.
    if (gSeaNamingHooks.fSeedFromMapName)
        gSeaNamingHooks.fSeedFromMapName(gMapMgr ? gMapMgr->fMapName : std::string());
    sHistoricalIndex = -1;
    std::vector<uint8_t> used(kNumProvinces, 0);
    for (TZone* z = gZoneList; z; z = z->fNext) {
        if (drawPatternsAgain && !z->IsPortZone()) z->fNamePattern = -1;
        // The pattern has to come before the name that is built from it. The flag also limits the
        // neighbour count to open seas, so ports added since do not alter a sea's shape.
        z->ChooseNamePattern(drawPatternsAgain);
        z->NameZone(&used, nullptr);
    }
    if (gSeaNamingHooks.fSeedFromClock) gSeaNamingHooks.fSeedFromClock();
}

void UpdateNavalMarkers()
{
    // Presence is rebuilt from nothing, and this has to precede the marking below, since both
    // visibility and the free-ship test read these bits.
    for (TZone* z = gZoneList; z; z = z->fNext) z->fPresence = 0;
    VisitShips(
        [](const ZoneShipView& ship, void*) {
            if (ship.zone && ship.owner >= 0 && ship.owner < 16)
                ship.zone->fPresence = uint16_t(ship.zone->fPresence | (1u << ship.owner));
        },
        nullptr);
    if (TMapMgr* map = Map()) {
        for (TileRec& t : map->fTiles) {
            // Wipes the map before marking: the powers' markers are removed and the tiles
            // released, while centre and port markers are only negated, which keeps their places
            // for SetFleetMarker to show again.
            if (t.fZoneMarker >= kMarkerFirstFleet && t.fZoneMarker < kMarkerFirstFleet + kNumGreatPowers) {
                t.fZoneMarker = kMarkerNone;
            } else if (t.fZoneMarker >= kMarkerPortZone && t.fZoneMarker <= kMarkerOpenSea + 5) {
                t.fZoneMarker = int8_t(-t.fZoneMarker);
            }
        }
    }
    const int local = LocalPower();
    if (local < 0) return;
    for (TZone* z = gZoneList; z; z = z->fNext) {
        if (!z->IsVisibleTo(local)) continue;
        // The local fleet's marker is settled first, then the other powers follow from the one
        // after the local power. Each takes a free tile, so this order decides who ends up nearest
        // the label origin.
        z->SetFleetMarker(z->HasFreeShipsOf(local, true));
        for (int i = 1; i < kNumGreatPowers; ++i) {
            const int k = (local + i) % kNumGreatPowers;
            if (!(z->fPresence & (1u << k))) continue;
            if (TileRec* t = Tile(z->GetNearLabelTile())) {
                t->fZoneMarker = int8_t(kMarkerFirstFleet + k);
                t->fZonePresence = -1;
            }
        }
    }
    if (gNavalHooks.fMarkInvasions) gNavalHooks.fMarkInvasions(local);
}

namespace {
struct BlockadeQuery {
    const TZone* zone = nullptr; // null: every zone
    uint32_t owners = 0;
};

// A zone with blockading ships and their owners, as one walk over the ships finds them.
struct ZoneBlockaders {
    const TZone* fZone = nullptr;
    uint32_t fOwners = 0;
};

// The blockaders gathered when the outermost TBlockadeScope began; its depth, 0 outside every scope.
std::vector<ZoneBlockaders> sBlockaders;
int sBlockadeScopeDepth = 0;

// Adds the ship's owner to the zone's blockaders when it blockades there.
void NoteBlockader(const ZoneShipView& ship, uint32_t& owners)
{
    // Only ships in a task force that is not done and has one of these two missions blockade; a
    // lone ship does not. Owners are gathered as bits, one per country below 32.
    constexpr int kMissionBlockade = 3;
    constexpr int kMissionBlockadeAndRaid = 4;
    if (ship.taskForce && !ship.taskForceDone &&
        (ship.taskForceMission == kMissionBlockade || ship.taskForceMission == kMissionBlockadeAndRaid) &&
        ship.owner >= 0 && ship.owner < 32)
        owners |= 1u << ship.owner;
}

uint32_t BlockadersOf(const TZone* zone)
{
    // Inside a scope the answer comes from the gathered list, so changes to ships or missions made
    // since the scope began are not seen. A zone missing from the list has no blockaders.
    if (sBlockadeScopeDepth > 0) {
        for (const ZoneBlockaders& b : sBlockaders)
            if (b.fZone == zone) return b.fOwners;
        return 0;
    }
    BlockadeQuery q{zone};
    VisitShips(
        [](const ZoneShipView& ship, void* context) {
            auto* q = static_cast<BlockadeQuery*>(context);
            if (ship.zone == q->zone) NoteBlockader(ship, q->owners);
        },
        &q);
    return q.owners;
}
} // namespace

// Saves walking all ships for each zone asked about. Only the outermost scope gathers; nested ones
// just raise the depth and share its list. Keep a scope to a stretch in which no naval orders
// change.
TBlockadeScope::TBlockadeScope()
{
    if (sBlockadeScopeDepth++ > 0) return;
    sBlockaders.clear();
    VisitShips(
        [](const ZoneShipView& ship, void*) {
            uint32_t owners = 0;
            NoteBlockader(ship, owners);
            if (owners == 0) return;
            for (ZoneBlockaders& b : sBlockaders)
                if (b.fZone == ship.zone) {
                    b.fOwners |= owners;
                    return;
                }
            sBlockaders.push_back({ship.zone, owners});
        },
        nullptr);
}

TBlockadeScope::~TBlockadeScope()
{
    // The list may stay filled, as it is ignored at depth 0 and cleared by the next outermost
    // scope.
    --sBlockadeScopeDepth;
}

bool IsZoneBlockadedAgainst(const TZone* zone, int country)
{
    if (!zone) return false;
    const uint32_t owners = BlockadersOf(zone);
    // A country that blockades the zone itself is not shut out of it, whoever else is there.
    // Beyond that only great powers count, and a war declared this turn has no effect yet.
    if (country >= 0 && country < 32 && (owners & (1u << country))) return false;
    for (int k = 0; k < kNumGreatPowers; ++k)
        if ((owners & (1u << k)) && AtWarBeforeThisTurn(k, country)) return true;
    return false;
}

// --- Distances -------------------------------------------------------------------------------------

int16_t ZoneDistance(TZone* a, TZone* b)
{
    if (!a || !b) return kZoneUnreachable;
    if (a == b) return 0;
    const int size = gZoneCounter;
    // Zone numbers from a saved game may run high; past the cap the distances are worked out afresh
    // instead of sizing a matrix by them.
    const bool cacheable = size <= kMaxCachedZoneNumbers && a->fNumber >= 0 && a->fNumber < size &&
                           b->fNumber >= 0 && b->fNumber < size;
    if (cacheable) {
        // A new zone raises the counter and thereby the side of the matrix, so everything is
        // dropped and filled afresh. 0xFF marks an unknown pair.
        if (sZoneDistanceSize != size || sZoneDistanceMatrix.size() != size_t(size) * size_t(size)) {
            sZoneDistanceMatrix.assign(size_t(size) * size_t(size), 0xFF);
            sZoneDistanceSize = size;
        }
        const uint8_t known = sZoneDistanceMatrix[size_t(a->fNumber) * size_t(size) + size_t(b->fNumber)];
        // Only values below 0x80 are step counts. A path of 128 steps or more is not stored and is
        // worked out again at each request.
        if (known < 0x80) return known;
    }
    // The same reach marks the recursive spread leaves (steps from a, 666 where it never gets),
    // found breadth first so a long chain of zones costs no deep recursion.
    for (TZone* z = gZoneList; z; z = z->fNext) z->fReach = kReachUnreachable;
    a->fReach = 0;
    std::vector<TZone*> frontier{a};
    for (size_t next = 0; next < frontier.size(); ++next) {
        TZone* z = frontier[next];
        for (TZone* n : z->fNeighbours) {
            if (n->fReach <= z->fReach + 1) continue;
            n->fReach = int16_t(z->fReach + 1);
            frontier.push_back(n);
        }
    }
    if (cacheable) {
        // Only real step counts are kept; an unreachable zone is asked again, never cached as near.
        for (TZone* z = gZoneList; z; z = z->fNext) {
            if (z->fNumber < 0 || z->fNumber >= size || z->fReach >= 0x80) continue;
            sZoneDistanceMatrix[size_t(a->fNumber) * size_t(size) + size_t(z->fNumber)] = uint8_t(z->fReach);
            // One search fills a whole row and its mirror column. The mirrored value is right
            // because links are made in both directions, so the way back has as many steps.
            sZoneDistanceMatrix[size_t(z->fNumber) * size_t(size) + size_t(a->fNumber)] = uint8_t(z->fReach);
        }
    }
    return b->fReach >= kReachUnreachable ? kZoneUnreachable : b->fReach;
}

// --- TOcean ------------------------------------------------------------------------------------------

TOcean::~TOcean()
{
    // The navy is reset while the zones still exist, since its ships refer to them. Only then do
    // the zones go, and gOcean is cleared last, and only if it still means this object.
    if (gNavalHooks.fResetNavy) gNavalHooks.fResetNavy();
    fSelectedTaskForce = nullptr;
    DropAllZones();
    if (gOcean == this) gOcean = nullptr;
}

void TOcean::DropAllZones(bool clearPortMarkers)
{
    if (sZoneDistanceSize >= 0 || !sZoneDistanceMatrix.empty()) {
        DiscardDistanceCache();
        gZoneCounter = 0;
    }
    fZones.clear();   // each zone unlinks itself as it goes
    // Starts from the head again each time because the port just freed cannot be asked for its
    // successor. The open-sea zones are gone by now, so this empties the list.
    for (TPortZone* p = FirstPortZone(); p; p = FirstPortZone()) {
        if (clearPortMarkers) {
            p->Free();
        } else {
            // The qualified call skips TPortZone::Free and leaves the tiles as they are. It is
            // needed when the map on hand already carries the markers of zones still to be read.
            p->TZone::Free();
        }
    }
    fSegments.clear();
}

void TOcean::SetSegmentCount(int count)
{
    fSegments.assign(size_t(std::clamp(count, 0, kMaxZoneSegments)), ZoneSegment{});
}

TZone* TOcean::GetZone(int index) const
{
    return index >= 0 && index < int(fZones.size()) ? fZones[size_t(index)].get() : nullptr;
}

TZone* TOcean::GetZoneByCode(int code) const
{
    return GetZone(code - kFirstZoneCode);
}

int TOcean::GetAverageZoneValue() const
{
    int64_t sum = 0;
    int count = 0;
    for (TZone* z = gZoneList; z; z = z->fNext) {
        sum += z->GetStrategicValue();
        ++count;
    }
    return count ? int(sum / count) : 0;
}

void TOcean::BuildZones(int count)
{
    // Zone i answers to the code kFirstZoneCode + i. Without a map the zones still exist, but get
    // neither centre nor marker.
    count = std::clamp(count, 0, kMaxOpenSeaZones);
    fZones.clear();
    for (int i = 0; i < count; ++i) fZones.push_back(std::make_unique<TZone>());
    TMapMgr* map = Map();
    if (!map) return;
    const bool flat = FlatMap();
    auto code = [&](int tile) { return CountryByte(map->fTiles[size_t(tile)]); };

    // Depth of every tile: rings inward from the edges of its code, one ring per pass.
    std::vector<int16_t> depth(kNumTiles, 0);
    std::vector<int> neighbours(size_t(kNumTiles) * kHexDirections);
    for (int i = 0; i < kNumTiles; ++i)
        for (int d = 0; d < kHexDirections; ++d) neighbours[size_t(i) * kHexDirections + size_t(d)] = HexNeighbourTile(i, d, flat);
    for (bool assigned = true; assigned;) {
        assigned = false;
        for (int i = 0; i < kNumTiles; ++i) {
            if (depth[size_t(i)] != 0) continue;
            int v = 0;
            for (int d = 0; d < kHexDirections; ++d) {
                const int n = neighbours[size_t(i) * kHexDirections + size_t(d)];
                const int dn = n >= 0 ? depth[size_t(n)] : 0;
                // In the first pass all depths are 0, so just the tiles at the map's edge or
                // beside another code get 1. Pass two gives 2 to the tiles next to those, and so
                // on inward until a pass assigns nothing.
                if (v == 0) {
                    if (n < 0 || code(n) != code(i)) {
                        v = 1;
                    } else if (dn > 0) {
                        v = dn + 1;
                    }
                } else if (n >= 0 && dn > 0 && dn + 1 < v) {
                    v = dn + 1;
                }
            }
            if (v > 0) {
                // Stored negative so that tiles later in the same pass do not take it for a
                // finished ring; the signs are turned once the pass is over.
                depth[size_t(i)] = int16_t(-v);
                assigned = true;
            }
        }
        for (int16_t& d : depth)
            if (d < 0) d = int16_t(-d);
    }

    // The centre of each zone: the deepest tile, widened east-west; ties drawn on the run-time generator.
    std::vector<std::vector<int>> tilesOfZone(static_cast<size_t>(count));
    for (int i = 0; i < kCentreRowLimit; ++i) {
        const int z = code(i) - kFirstZoneCode;
        if (z >= 0 && z < count) tilesOfZone[size_t(z)].push_back(i);
    }
    for (int z = 0; z < count; ++z) {
        int centre = -1;
        int best = 0;
        int ties = 1;
        for (int i : tilesOfZone[size_t(z)]) {
            // A tile of depth 3 with six neighbours of depth 2 scores 36, plus 3 * 2 for each of
            // east and west, plus 2 * 2 for each of the other four: 36 + 12 + 16 = 64.
            int score = 12 * depth[size_t(i)];
            for (int d = 0; d < kHexDirections; ++d) {
                const int n = neighbours[size_t(i) * kHexDirections + size_t(d)];
                if (n < 0 || code(n) != code(i)) continue;
                score += (d == kHexEast || d == kHexWest ? 3 : 2) * depth[size_t(n)];
            }
            bool replace = false;
            if (centre < 0 || score > best) {
                replace = true;
                ties = 1;
            } else if (score == best) {
                ++ties;
                // Among tiles of equal score the k-th replaces the choice with a chance of one in
                // k, which gives each the same chance in the end without collecting them first.
                replace = RunTimeRand() % ties == 0 || centre < kTopRowsOfCentre;
            } else {
                replace = centre < kTopRowsOfCentre;
            }
            if (replace) {
                centre = i;
                best = score;
            }
        }
        // A zone without a tile in the rows searched passes -1, and SetCentre then falls back on
        // the mean position of its tiles over the whole map.
        fZones[size_t(z)]->SetCentre(z + kFirstZoneCode, centre);
    }
}

// With a task force selected, choosing another zone moves it there and gathers ships into it;
// choosing null gives it up. With none selected, one is formed from the zone's free ships, which
// may give null.
TTaskForce* TOcean::SelectZone(TZone* zone)
{
    const int local = LocalPower();
    if (fSelectedTaskForce) {
        TZone* at = gNavalHooks.fTaskForceZone ? gNavalHooks.fTaskForceZone(fSelectedTaskForce) : nullptr;
        if (at != zone && zone && gNavalHooks.fMoveTaskForce) gNavalHooks.fMoveTaskForce(fSelectedTaskForce, zone, local);
        if (!zone) {
            TTaskForce* dropped = fSelectedTaskForce;
            // Cleared before the hook frees the task force, so whatever runs inside the hook does
            // not find a selection that is about to vanish.
            fSelectedTaskForce = nullptr;
            if (gNavalHooks.fFreeTaskForce) gNavalHooks.fFreeTaskForce(dropped);
        }
    }
    if (fSelectedTaskForce && zone) {
        if (gNavalHooks.fGatherShips) gNavalHooks.fGatherShips(fSelectedTaskForce, zone);
    } else if (!fSelectedTaskForce && zone) {
        fSelectedTaskForce = zone->FormTaskForce(local);
    }
    return fSelectedTaskForce;
}

void TOcean::DeselectTaskForce(TTaskForce* taskForce)
{
    if (!taskForce) return;
    const int local = LocalPower();
    const int owner = gNavalHooks.fTaskForceOwner ? gNavalHooks.fTaskForceOwner(taskForce) : -1;
    // Another country's task force is left entirely alone here, while ReleaseTaskForce first drops
    // it from the selection whoever owns it.
    if (owner != local) return;
    if (gNavalHooks.fUpdateTaskForceMarker) gNavalHooks.fUpdateTaskForceMarker(taskForce);
    if (TZone* at = gNavalHooks.fTaskForceZone ? gNavalHooks.fTaskForceZone(taskForce) : nullptr)
        at->SetFleetMarker(at->HasFreeShipsOf(local, true));
    if (fSelectedTaskForce == taskForce) fSelectedTaskForce = nullptr;
}

void TOcean::ReleaseTaskForce(TTaskForce* taskForce)
{
    if (fSelectedTaskForce == taskForce) fSelectedTaskForce = nullptr;
    if (!taskForce) return;
    const int local = LocalPower();
    const int owner = gNavalHooks.fTaskForceOwner ? gNavalHooks.fTaskForceOwner(taskForce) : -1;
    if (owner != local) return;
    if (gNavalHooks.fClearTaskForceMarker) gNavalHooks.fClearTaskForceMarker(taskForce);
    if (TZone* at = gNavalHooks.fTaskForceZone ? gNavalHooks.fTaskForceZone(taskForce) : nullptr)
        at->SetFleetMarker(at->HasFreeShipsOf(local, true));
}

// Saved form: the open-sea zones in index order, the port zones oldest first, the segments.
void TOcean::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(int16_t(fZones.size()));
    for (const auto& z : fZones) z->Write(s);
    std::vector<const TPortZone*> ports;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p)) ports.push_back(p);
    s.WriteShort(int16_t(ports.size()));
    // The list is newest first and a zone being made goes to its head, so writing the oldest first
    // lets reading restore the same order.
    for (size_t i = ports.size(); i-- > 0;) ports[i]->Write(s);
    s.WriteShort(int16_t(fSegments.size()));
    for (const ZoneSegment& seg : fSegments) {
        s.WriteLong(seg.fTop);
        s.WriteLong(seg.fLeft);
        s.WriteLong(seg.fBottom);
        s.WriteLong(seg.fRight);
    }
}

void TOcean::Read(TStream& s)
{
    TObject::Read(s);
    DiscardDistanceCache();
    gZoneCounter = 0;
    // The selected task force is given up while its zone still exists; the hooks it goes through
    // may ask for that zone.
    SelectZone(nullptr);
    fSelectedTaskForce = nullptr;
    // The map read before the ocean carries the harbour markers of the zones about to be read.
    DropAllZones(false);
    const int16_t zoneCount = s.ReadShort();
    if (s.Failed() || zoneCount < 0 || zoneCount > kMaxOpenSeaZones) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < zoneCount && !s.Failed(); ++i) {
        fZones.push_back(std::make_unique<TZone>());
        fZones.back()->Read(s);
    }
    const int16_t portCount = s.ReadShort();
    if (s.Failed() || portCount < 0 || portCount > kMaxPortZones) {
        s.SetFailed();
        DropAllZones(false);
        return;
    }
    for (int i = 0; i < portCount && !s.Failed(); ++i) {
        // The port joins the zone list at once, so a failure later on needs no separate clean-up:
        // DropAllZones frees it with the rest.
        auto* port = new TPortZone;
        port->Read(s);
    }
    const int16_t segmentCount = s.ReadShort();
    if (s.Failed() || segmentCount < 0) {
        s.SetFailed();
        DropAllZones(false);
        return;
    }
    fSegments.reserve(size_t(segmentCount));
    for (int i = 0; i < segmentCount && !s.Failed(); ++i) {
        ZoneSegment seg;
        seg.fTop = s.ReadLong();
        seg.fLeft = s.ReadLong();
        seg.fBottom = s.ReadLong();
        seg.fRight = s.ReadLong();
        fSegments.push_back(seg);
    }
    if (s.Failed()) {
        DropAllZones(false);
        return;
    }
    // Zone numbers are references in the saved game: two zones with one number is damage.
    int largest = -1;
    // One entry for each nonnegative int16 value, so any number that passes the test below 0 is a
    // valid index.
    std::vector<uint8_t> seen(32768, 0);
    for (TZone* z = gZoneList; z; z = z->fNext) {
        if (z->fNumber < 0 || seen[size_t(z->fNumber)]) {
            s.SetFailed();
            DropAllZones();
            return;
        }
        seen[size_t(z->fNumber)] = 1;
        largest = std::max<int>(largest, z->fNumber);
    }
    for (TZone* z = gZoneList; z; z = z->fNext) {
        z->fNeighbours.clear();
        z->fCoastalProvinces.clear();
    }
    // Needs the map already read and gOcean set to this ocean, because the tile lookups find zones
    // by code through that global.
    RebuildZoneLinks();
    // Keeps room for the 16-bit counter, which must end up above every number in use and still be
    // able to go on.
    if (largest >= 0x7FFE) {
        s.SetFailed();
        DropAllZones(false);
        return;
    }
    gZoneCounter = int16_t(std::max<int>(gZoneCounter, largest + 1));
}

// --- The order of the zones' links ----------------------------------------------------------------------

void WriteZoneLinkOrder(TStream& s)
{
    // Link order matters to later results, such as tie-breaking among neighbours and the choice of
    // a coastal name, but rebuilding from the map yields tile order. This records the actual order
    // for ReadZoneLinkOrder to put back.
    int16_t count = 0;
    for (const TZone* z = gZoneList; z; z = z->fNext) ++count;
    s.WriteShort(count);
    for (const TZone* z = gZoneList; z; z = z->fNext) {
        s.WriteShort(z->fNumber);
        s.WriteShort(int16_t(z->fNeighbours.size()));
        for (const TZone* n : z->fNeighbours) s.WriteShort(n->fNumber);
        s.WriteShort(int16_t(z->fCoastalProvinces.size()));
        for (int16_t p : z->fCoastalProvinces) s.WriteShort(p);
    }
}

namespace {

constexpr int kMaxZoneLinks = kMaxOpenSeaZones + kMaxPortZones + kNumProvinces;

// A zone's list as written, each item once, in place of the rebuilt one.
template <class T, class ReadItem> bool ReadListOrder(TStream& s, std::vector<T>& list, ReadItem readItem)
{
    const int16_t count = s.ReadShort();
    if (s.Failed() || count < 0 || count > kMaxZoneLinks) return false;
    // Filled apart and swapped in only when complete, so a bad list leaves the zone with the
    // rebuilt one. A repeated item fails the read.
    std::vector<T> ordered;
    ordered.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        T item{};
        if (!readItem(item) || s.Failed()) return false;
        if (std::find(ordered.begin(), ordered.end(), item) != ordered.end()) return false;
        ordered.push_back(item);
    }
    list.swap(ordered);
    return true;
}

} // namespace

void ReadZoneLinkOrder(TStream& s)
{
    int16_t zones = 0;
    for (const TZone* z = gZoneList; z; z = z->fNext) ++zones;
    const int16_t count = s.ReadShort();
    // The zones must already have been read, since the entries refer to them by number; a
    // differing count means the two parts do not belong together.
    if (s.Failed() || count != zones) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < count; ++i) {
        TZone* zone = FindZoneByNumber(s.ReadShort());
        // The chain fixes the order of reading: neighbours first, then provinces, as written. A
        // zone may not be its own neighbour. After a failure, zones handled earlier keep their new
        // lists, and the failed stream tells the caller to discard the result.
        const bool read = zone && !s.Failed() &&
                          ReadListOrder(s, zone->fNeighbours, [&s, zone](TZone*& n) {
                              n = FindZoneByNumber(s.ReadShort());
                              return n != nullptr && n != zone;
                          }) &&
                          ReadListOrder(s, zone->fCoastalProvinces, [&s](int16_t& p) {
                              p = s.ReadShort();
                              return IsValidProvince(p);
                          });
        if (!read) {
            s.SetFailed();
            return;
        }
    }
}
