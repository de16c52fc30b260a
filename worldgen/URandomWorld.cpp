// A whole random world from a seed text: the map maker's world, the tile and province set-up the map
// keeps, province names and the ocean; the verifier of random worlds, their hash and text form.
#include "worldgen/URandomWorld.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

namespace {

// Spreads the capital tiles over the port draw's seeds (the golden ratio's 32-bit fraction).
constexpr uint32_t kPortDrawSpread = 0x9E3779B9u;

// The game's string lists for the place-name generator.
std::string GameListString(int list, int index)
{
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
    return out;
}

// In a game the generator reads the game's choices at the moment it names something.
void FollowTheGame()
{
    if (!gSimMgr) return;
    gPlaceNameContext.fHistoricalNames = gSimMgr->fHistoricalNames != 0;
    gPlaceNameContext.fLoadingSavedGame = gLoadingSavedGame != 0;
    gPlaceNameContext.fListString = &GameListString;
}

void CountryName(std::string& out, int country)
{
    FollowTheGame();
    GenerateCountryName(out, country);
}
void NameForCountry(std::string& out, int country)
{
    FollowTheGame();
    GenerateNameForCountry(out, country);
}
void ProvinceName(std::string& out, int country)
{
    FollowTheGame();
    MakeProvinceName(out, int16_t(country));
}
void SeedFromMapName(const std::string& name)
{
    SeedNamesFromMapName(name);
}
void SeedFromClock()
{
    // Every machine of a network game names on from the identifier they share, as their run-time generators and
    // inventions start from it: a machine in a window reads the real clock, a headless one a fixed clock.
    if (gSimMgr && gSimMgr->fNetworkRole != 0 && gMultiplayerGameId != 0) {
        gNameSeed.SetState(uint32_t(gMultiplayerGameId));
        return;
    }
    SeedNamesFromClock();
}
bool UseHistoricalNames()
{
    FollowTheGame();
    return gPlaceNameContext.fHistoricalNames;
}
int NameDraw()
{
    return gNameSeed.Next();
}
// The pattern of a capital's port: in a network game a draw of its own, from the identifier every machine shares
// and the capital's tile, so that every machine names the port alike whatever order it founds the capitals in;
// alone, the running draw.
int PortNameDraw(int tile)
{
    if (gSimMgr && gSimMgr->fNetworkRole != 0 && gMultiplayerGameId != 0) {
        SeededRandom draw(uint32_t(gMultiplayerGameId) ^ (uint32_t(tile) * kPortDrawSpread));
        draw.Next();
        return draw.Next();
    }
    return gNameSeed.Next();
}
uint32_t NameState()
{
    return gNameSeed.GetState();
}
void SetNameState(uint32_t state)
{
    gNameSeed.SetState(state);
}

// The side pair of each joining piece picture 11-26, and the pairs as sides.
constexpr int kJoiningPair[16] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 8};
constexpr int kPairSides[9][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {3, 5}};
// The outlet side of each spring picture 43-50, and the direction of each mouth picture 51-58.
constexpr int kSpringSide[8] = {0, 1, 1, 2, 3, 4, 4, 5};
constexpr int kMouthDirection[8] = {3, 4, 4, 5, 0, 1, 1, 2};

} // namespace

bool RiverPictureSides(int code, int& first, int& second)
{
    if (code < 11 || code > 26) return false;
    first = kPairSides[kJoiningPair[code - 11]][0];
    second = kPairSides[kJoiningPair[code - 11]][1];
    return true;
}

int RiverSpringSide(int code)
{
    return code >= 43 && code <= 50 ? kSpringSide[code - 43] : -1;
}

int RiverMouthDirection(int code)
{
    return code >= 51 && code <= 58 ? kMouthDirection[code - 51] : -1;
}

void TRandomWorldMaker::MakeName(std::string& out)
{
    MakeNameForLanguage(out);
}

bool TRandomWorldMaker::GenerateMap(TMapMgr& map, const std::string& name, std::string* error)
{
    // The one run-time generator is set here, before the map is made, so the ties it settles repeat.
    RunTimeSrand(static_cast<uint32_t>(HashSeedText(name)));
    const bool ok = fMaker.GenerateMap(map, name);
    if (!ok && error) *error = fMaker.fError;
    return ok;
}

void TRandomWorldMaker::BuildOceanZones()
{
    fMaker.BuildOceanZones();
}

void InstallWorldNaming()
{
    TPlaceNameHooks generator;
    generator.fMakeCountryName = &CountryName;
    generator.fMakeNameForCountry = &NameForCountry;
    generator.fMakeProvinceName = &ProvinceName;
    generator.fSeedFromMapName = &SeedFromMapName;
    generator.fSeedFromClock = &SeedFromClock;
    generator.fNameState = &NameState;
    generator.fSetNameState = &SetNameState;
    InstallPlaceNameHooks(generator);
    gSeaNamingHooks.fUseHistoricalNames = &UseHistoricalNames;
    gSeaNamingHooks.fMakeNameForLanguage = &MakeNameForLanguage;
    gSeaNamingHooks.fNameDraw = &NameDraw;
    gSeaNamingHooks.fPortNameDraw = &PortNameDraw;
    gSeaNamingHooks.fSeedFromMapName = &SeedFromMapName;
    gSeaNamingHooks.fSeedFromClock = &SeedFromClock;
}

std::unique_ptr<TOcean> MakeRandomWorld(TMapMgr& map, std::string_view seedText, RandomWorldReport* report)
{
    if (report) *report = RandomWorldReport{};
    // Zones left from an earlier ocean would be named with the new ones and change the world's bytes.
    if (gZoneList) {
        if (report) report->fError = "the zones of an earlier ocean are still alive";
        return nullptr;
    }
    InstallWorldNaming();
    gMapMgr = &map;
    map.fSpecialSeaTile = -1; // a map made anew: its wave art starts again
    ResetZoneNumbering();
    auto ocean = std::make_unique<TOcean>();
    gOcean = ocean.get();
    TRandomWorldMaker maker;
    std::string error;
    const bool ok =
        MakeMap(map, MapSource::kRandom, std::string(seedText), {}, MapSetupDraws(), &error, &maker);
    if (report) {
        report->fOk = ok;
        report->fError = error;
        report->fOptions = maker.fMaker.fOptions;
        report->fLayoutAttempts = maker.fMaker.fLayoutAttempts;
        report->fWorldAttempts = maker.fMaker.fWorldAttempts;
        report->fRiversMade = maker.fMaker.fRiversMade;
    }
    if (!ok) {
        gOcean = nullptr;
        return nullptr;
    }
    // The names the making of a new game's countries gives the world: its provinces, then its zones
    // named a second time, now that the provinces they take their names from have names.
    NameAllProvinces(map);
    NameAllZones();
    return ocean;
}

// --- The verifier --------------------------------------------------------------------------------

namespace {

void Problem(WorldFindings& f, std::string text)
{
    // A broken rule tends to repeat on many tiles; a handful of reports says enough.
    if (f.fProblems.size() < 40) f.fProblems.push_back(std::move(text));
}

std::string TileName(int tile)
{
    return "tile " + std::to_string(tile) + " (row " + std::to_string(tile / kMapColumns) + ", column " +
           std::to_string(tile % kMapColumns) + ")";
}

int ZoneLimit(const MapMakerOptions& o)
{
    // Grid rows whose points lie low enough for the two rings around them to reach a map row.
    int rows = 0;
    for (int gy = 0; gy < o.fZoneRows; ++gy)
        if (gy * kMapColumns / std::max(1, o.fZoneRows) + 2 <= kMapRows + 1) ++rows;
    return rows * o.fZoneColumns;
}

void CheckRivers(const TMapMgr& map, bool checkTerrain, WorldFindings& f)
{
    const bool flat = map.fFlat != 0;
    for (int i = 0; i < kNumTiles; ++i) {
        const int code = map.fTiles[size_t(i)].fPiece;
        int direction = RiverSpringSide(code);
        if (direction < 0 || !IsLandTile(map.fTiles[size_t(i)])) continue;
        // A province's capital is made open land after the rivers run, so a spring may be one.
        const TileRec& spring = map.fTiles[size_t(i)];
        if (checkTerrain && spring.fTerrain != 3 && !(spring.fFlags & kTileProvinceCapital))
            Problem(f, "a river springs from a tile that is no mountain at " + TileName(i));
        int tile = i;
        int land = 1;
        bool reached = false;
        for (int step = 0; step < kNumTiles && !reached; ++step) {
            const int next = HexNeighbourTile(tile, direction, flat);
            const TileRec* t = map.GetTile(next);
            if (!t) break;
            if (t->fTerrain == kSeaTerrain) {
                reached = RiverMouthDirection(t->fPiece) == direction;
                break;
            }
            if (checkTerrain && t->fTerrain == 2 && map.fTiles[size_t(tile)].fTerrain != 2)
                Problem(f, "a river runs into hills at " + TileName(next));
            const int entry = OppositeHexDirection(direction);
            int a = -1, b = -1;
            int out = -1;
            if (RiverPictureSides(t->fPiece, a, b)) out = a == entry ? b : (b == entry ? a : -1);
            if (out < 0) break;
            ++land;
            direction = out;
            tile = next;
        }
        if (!reached) {
            Problem(f, "a river from " + TileName(i) + " does not reach its mouth");
            continue;
        }
        ++f.fRivers;
        if (land < kMinRiverLandTiles)
            Problem(f, "a river from " + TileName(i) + " has only " + std::to_string(land) + " land tiles");
        f.fShortestRiver = f.fShortestRiver == 0 ? land : std::min(f.fShortestRiver, land);
    }
}

void CheckPorts(WorldFindings& f)
{
    TMapMgr& map = *gMapMgr;
    TMapMaker maker;
    maker.fMap = &map;
    struct Placed {
        int country;
        int tile;
        uint16_t flags;
        TPortZone* zone;
    };
    std::vector<Placed> placed;
    for (int c = 0; c < kMakerCountries; ++c) {
        const int site = maker.FindPortSite(c);
        if (site < 0) {
            Problem(f, "country " + std::to_string(c) + " has no port site");
            continue;
        }
        TileRec& t = map.fTiles[size_t(site)];
        const uint16_t flags = t.fFlags;
        t.fFlags = uint16_t(t.fFlags | kTileNationalCapital);
        CreatePortZone(site);
        TPortZone* zone = FindPortZoneByTile(site);
        if (!zone || zone->fNeighbours.empty()) {
            Problem(f, "the port of country " + std::to_string(c) + " at " + TileName(site) +
                           " opens onto no sea zone");
        } else {
            ++f.fPorts;
        }
        placed.push_back({c, site, flags, zone});
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            if (!placed[a].zone || !placed[b].zone) continue;
            if (!IsZoneReachable(ZoneDistance(placed[a].zone, placed[b].zone)))
                Problem(f, "the ocean finds no way from the port of country " +
                               std::to_string(placed[a].country) + " to the port of country " +
                               std::to_string(placed[b].country));
        }
    }
    for (const Placed& p : placed) {
        if (p.zone) {
            for (TZone* n : p.zone->fNeighbours) {
                auto& list = n->fNeighbours;
                list.erase(std::remove(list.begin(), list.end(), p.zone), list.end());
            }
            p.zone->Free();
        }
        map.fTiles[size_t(p.tile)].fFlags = p.flags;
    }
}

} // namespace

WorldFindings VerifyWorld(const MapMakerOptions& options, MapTheme theme)
{
    WorldFindings f;
    if (!gMapMgr || !gMapMgr->IsAllocated() || !gOcean) {
        Problem(f, "no world to check");
        return f;
    }
    const TMapMgr& map = *gMapMgr;
    const bool flat = map.fFlat != 0;

    std::set<int> provinces;
    for (const TileRec& t : map.fTiles)
        if (t.fProvince >= 0) provinces.insert(t.fProvince);
    f.fProvinces = int(provinces.size());
    if (f.fProvinces != kRandomWorldProvinces)
        Problem(f, std::to_string(f.fProvinces) + " provinces where the options give " +
                       std::to_string(kRandomWorldProvinces));
    if (!provinces.empty() && (*provinces.begin() != 0 || *provinces.rbegin() != f.fProvinces - 1))
        Problem(f, "province numbers have gaps");

    for (int row : {0, kMapRows - 1})
        for (int c = 0; c < kMapColumns; ++c)
            if (map.fTiles[size_t(row * kMapColumns + c)].fTerrain != kSeaTerrain)
                Problem(f, "land in the edge row at " + TileName(row * kMapColumns + c));

    // Continents: land tiles of different continents never touch; at most three great powers each.
    std::map<int, std::set<int>> powersOf;
    std::set<int> continents;
    for (int i = 0; i < kNumTiles; ++i) {
        const TileRec& t = map.fTiles[size_t(i)];
        if (!IsLandTile(t)) continue;
        const ProvinceRec* p = map.GetProvince(t.fProvince);
        if (!p) {
            Problem(f, "land without province at " + TileName(i));
            continue;
        }
        continents.insert(p->fLandGroup);
        if (p->fOwner >= 0 && p->fOwner < kMakerGreatPowers) powersOf[p->fLandGroup].insert(p->fOwner);
        for (int d = 0; d < kHexDirections; ++d) {
            const TileRec* n = map.GetTile(HexNeighbourTile(i, d, flat));
            if (!n || !IsLandTile(*n)) continue;
            const ProvinceRec* q = map.GetProvince(n->fProvince);
            if (q && q->fLandGroup != p->fLandGroup)
                Problem(f, "continents " + std::to_string(p->fLandGroup) + " and " +
                               std::to_string(q->fLandGroup) + " touch at " + TileName(i));
        }
    }
    f.fContinents = int(continents.size());
    for (const auto& [continent, powers] : powersOf)
        if (powers.size() > kGreatPowersPerContinent)
            Problem(f, "continent " + std::to_string(continent) + " holds " + std::to_string(powers.size()) +
                           " great powers");

    CheckRivers(map, theme == kThemeNone, f);

    // Zones: the codes on the sea run from 23 without gaps and match the ocean.
    f.fZones = gOcean->GetZoneCount();
    f.fZoneLimit = ZoneLimit(options);
    std::set<int> codes;
    for (const TileRec& t : map.fTiles) {
        const int code = uint8_t(t.fOwner);
        if (t.fTerrain == kSeaTerrain && code >= kFirstZoneCode && code < kNoZoneCode)
            codes.insert(code - kFirstZoneCode);
    }
    if (int(codes.size()) != f.fZones ||
        (!codes.empty() && (*codes.begin() != 0 || *codes.rbegin() != f.fZones - 1)))
        Problem(f, "the sea's zone indices are not 0 to " + std::to_string(f.fZones - 1) + " without gaps");
    if (f.fZones > f.fZoneLimit)
        Problem(f, std::to_string(f.fZones) + " zones, more than the " + std::to_string(f.fZoneLimit) +
                       " the grid can seed");
    for (int z = 0; z < f.fZones; ++z) {
        const TZone* zone = gOcean->GetZone(z);
        const TileRec* centre = map.GetTile(zone->fLabelOrigin);
        if (!centre || uint8_t(centre->fOwner) != z + kFirstZoneCode)
            Problem(f, "zone " + std::to_string(z) + " has no centre among its tiles");
        if (zone->fName.empty()) Problem(f, "zone " + std::to_string(z) + " has no name");
    }

    // Every zone can be reached from every other over the borders the ocean links.
    if (f.fZones > 1) {
        TZone* first = gOcean->GetZone(0);
        for (int z = 1; z < f.fZones; ++z)
            if (!IsZoneReachable(ZoneDistance(first, gOcean->GetZone(z))))
                Problem(f, "the ocean finds no way from zone 0 to zone " + std::to_string(z));
    }

    CheckPorts(f);
    return f;
}

uint64_t HashWorldBytes(const TMapMgr& map, const TOcean& ocean)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    };
    uint8_t tile[kTileRecSize];
    for (const TileRec& t : map.fTiles) {
        PackTile(t, tile);
        mix(tile, sizeof tile);
    }
    uint8_t province[kProvinceBlockSize];
    for (const ProvinceRec& p : map.fProvinces) {
        PackProvinceBlock(p, province);
        mix(province, sizeof province);
        mix(reinterpret_cast<const uint8_t*>(p.fName.data()), p.fName.size());
        const uint8_t end = 0;
        mix(&end, 1);
    }
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    ocean.Write(s);
    mix(block.data(), size_t(s.GetPosition()));
    return h;
}

std::string DescribeWorld(const TMapMgr& map, const TOcean& ocean, const WorldFindings* findings)
{
    static constexpr char kTerrain[] = ".fhMs~d,";
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string out;
    auto grid = [&](const char* title, auto cell) {
        out += title;
        out += '\n';
        for (int r = 0; r < kMapRows; ++r) {
            if (r % 2 == 1) out += ' '; // odd rows sit half a tile east
            for (int c = 0; c < kMapColumns; ++c) out += cell(map.fTiles[size_t(r * kMapColumns + c)]);
            out += '\n';
        }
        out += '\n';
    };
    grid("Terrain (. land, f forest, h hills, M mountains, s swamp, ~ sea, d desert or ice, , second land; "
         "* river):",
         [&](const TileRec& t) {
             if (t.fTerrain != kSeaTerrain && t.fPiece != 0) return '*';
             return t.fTerrain < 8 ? kTerrain[t.fTerrain] : '?';
         });
    grid("Countries (A-G great powers, H-W minor nations, ~ sea):", [&](const TileRec& t) {
        const int owner = uint8_t(t.fOwner);
        return owner < kMakerCountries ? char('A' + owner) : '~';
    });
    grid("Provinces (number modulo 62):",
         [&](const TileRec& t) { return t.fProvince >= 0 ? kDigits[t.fProvince % 62] : ' '; });
    grid("Sea zones (index modulo 62, . land, ? sea without zone):", [&](const TileRec& t) {
        const int code = uint8_t(t.fOwner);
        if (t.fTerrain != kSeaTerrain) return '.';
        return code >= kFirstZoneCode && code < kNoZoneCode ? kDigits[(code - kFirstZoneCode) % 62] : '?';
    });
    out += "Zones: " + std::to_string(ocean.GetZoneCount()) +
           ", border segments: " + std::to_string(ocean.GetSegmentCount()) + "\n";
    for (int z = 0; z < ocean.GetZoneCount(); ++z) {
        const TZone* zone = ocean.GetZone(z);
        out += "  zone " + std::to_string(z) + " \"" + zone->fName + "\" pattern " +
               std::to_string(zone->fNamePattern) + " centre " + std::to_string(zone->fLabelOrigin) +
               ", neighbours";
        for (const TZone* n : zone->fNeighbours) {
            out += ' ';
            out += std::to_string(n->fCode - kFirstZoneCode);
        }
        out += ", coastal provinces " + std::to_string(zone->fCoastalProvinces.size()) + "\n";
    }
    if (findings) {
        out += "\nProvinces " + std::to_string(findings->fProvinces) + ", continents " +
               std::to_string(findings->fContinents) + ", zones " + std::to_string(findings->fZones) +
               " of at most " + std::to_string(findings->fZoneLimit) + ", rivers " +
               std::to_string(findings->fRivers) + " (shortest " + std::to_string(findings->fShortestRiver) +
               " land tiles), ports " + std::to_string(findings->fPorts) + "\n";
        if (findings->Ok()) {
            out += "Every check passed.\n";
        } else {
            for (const std::string& p : findings->fProblems) out += "PROBLEM: " + p + "\n";
        }
    }
    return out;
}
