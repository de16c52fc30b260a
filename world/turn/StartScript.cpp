// The start-state script: its records played on a new scenario world, its text form compiled, and the
// world dumped as script lines.
#include "world/turn/StartScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "world/countries/Ministers.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/ScenarioMap.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

// The index of an entry here is also the index of its handler in kHandlers, so a tag added,
// removed or moved must change in both tables at the same place. The argument count and text flag
// fix a record's length: after its tag, labo takes 4 x 4 = 16 bytes and zone takes 4 + 64 = 68.
const StartScriptTag kStartScriptTags[kNumStartScriptTags] = {
    {"labo", 4, false}, {"capa", 3, false}, {"ware", 3, false}, {"army", 3, false}, {"civi", 2, false},
    {"ship", 4, false}, {"tran", 2, false}, {"deve", 2, false}, {"rail", 1, false}, {"port", 1, false},
    {"tech", 2, false}, {"pric", 2, false}, {"emba", 3, false}, {"subs", 3, false}, {"trea", 3, false},
    {"year", 1, false}, {"prov", 2, false}, {"zone", 1, true},  {"cnam", 1, true},  {"rela", 3, false},
    {"pnam", 1, true},  {"cash", 2, false}, {"flag", 1, false}, {"tyer", 2, false}, {"tbar", 3, false},
    {"tclr", 1, false}, {"coun", 2, false},
};

namespace {

constexpr int kListSetupTexts = 10083;
constexpr int kItemScenarioStopped = 29; // entry 30: "The scenario cannot be started: [1]. ..."
constexpr int kFirstYear = 1815;
constexpr int kTurnsPerYear = 4;
constexpr int kDepotPrice = 2000; // what the depot and port operations charge a computer power
constexpr int kPortPrice = 3000;
constexpr int kVoteElection = 2; // a council vote that ends the game
constexpr int kCotton = 0;
constexpr int kWool = 1;
constexpr int kFish = 19;
constexpr int kLivestock = 20;
constexpr int kArmyOrder = 2;
constexpr int kNumShipClassesHere = 14;
constexpr int kMaxUnitsPerRecord = 1000; // a record asking for more units or ships makes this many

// One record being played: its tag, arguments and text, and the reason it was refused.
struct Record {
    std::string fTag;
    std::vector<int32_t> fArgs;
    std::string fText;
    std::string fWhy;

    // Returns false so that a check or handler can store its reason and leave in one statement;
    // PlayStartScript then puts fWhy into the outcome's message.
    bool Refuse(const std::string& why)
    {
        fWhy = why;
        return false;
    }
    std::string Arg(int i) const { return std::to_string(fArgs[size_t(i)]); }
};

// Gives null both for a number outside the table and for an empty slot, so an owner such as -1 can
// be passed in without a check first.
TGreatPower* ExistingGreatPower(int id)
{
    return id >= 0 && id < kNumGreatPowers ? gGreatPowers[id] : nullptr;
}

TCountry* ExistingCountry(int id)
{
    return id >= 0 && id < kNumCountries ? gCountries[id] : nullptr;
}

// These checks share one pattern: argument i is tested, the object found goes to `out`, and a
// failure leaves its reason in the record. Handlers join them with ||, so the first failure stops
// the rest and its reason is the one reported.
bool NeedGreatPower(Record& r, int i, TGreatPower*& out)
{
    out = ExistingGreatPower(r.fArgs[size_t(i)]);
    return out ? true : r.Refuse("country " + r.Arg(i) + " is no great power in the game");
}

// Handlers that use gp->fCity without a test of their own rely on this check having passed.
bool NeedCity(Record& r, int i, TGreatPower*& out)
{
    if (!NeedGreatPower(r, i, out)) return false;
    return out->fCity ? true : r.Refuse("great power " + r.Arg(i) + " has no industry");
}

bool NeedCountry(Record& r, int i, TCountry*& out)
{
    out = ExistingCountry(r.fArgs[size_t(i)]);
    return out ? true : r.Refuse("country " + r.Arg(i) + " is not in the game");
}

// Both bounds are allowed values. Handlers cast or index with the argument afterwards, so the
// limits given here must fit the array or the narrower type that follows.
bool NeedRange(Record& r, int i, int low, int high, const char* what)
{
    const int32_t v = r.fArgs[size_t(i)];
    if (v >= low && v <= high) return true;
    return r.Refuse(std::string(what) + " " + r.Arg(i) + " is outside " + std::to_string(low) + "-" +
                    std::to_string(high));
}

bool NeedMap(Record& r)
{
    return gMapMgr && gMapMgr->IsAllocated() ? true : r.Refuse("there is no map");
}

// The map is checked before the number, because the callers go on to index gMapMgr's arrays.
bool NeedProvince(Record& r, int i)
{
    return NeedMap(r) && NeedRange(r, i, 0, kNumProvinces - 1, "province");
}

bool NeedTile(Record& r, int i)
{
    return NeedMap(r) && NeedRange(r, i, 0, kNumTiles - 1, "tile");
}

bool NeedCommodity(Record& r, int i)
{
    return NeedRange(r, i, 0, kNumCommodities - 1, "commodity");
}

bool NeedTechnology(Record& r, int i)
{
    if (!gTechMgr) return r.Refuse("there is no technology manager");
    return NeedRange(r, i, 0, kNumTechnologies - 1, "technology");
}

// The great power that owns a tile (for civi, rail and port).
bool NeedTileOfGreatPower(Record& r, int i, TGreatPower*& out)
{
    // The owner may be read only after this check, which shows that the map exists and that the
    // index lies inside fTiles.
    if (!NeedTile(r, i)) return false;
    const int owner = gMapMgr->fTiles[size_t(r.fArgs[size_t(i)])].fOwner;
    out = ExistingGreatPower(owner);
    return out ? true
               : r.Refuse("tile " + r.Arg(i) + " belongs to no great power in the game (owner " +
                          std::to_string(owner) + ")");
}

// --- The handlers -------------------------------------------------------------------------------

bool Labo(Record& r)
{
    // Worker counts are held to 0-32767 so that the int16_t casts lose nothing. The minister
    // reviews the workforce last, when the new workers are set and the territory's production has
    // been collected.
    TGreatPower* gp = nullptr;
    if (!NeedCity(r, 0, gp)) return false;
    for (int i = 1; i <= 3; ++i)
        if (!NeedRange(r, i, 0, INT16_MAX, "worker count")) return false;
    if (gp->fCity->fPopulation)
        gp->fCity->fPopulation->SetWorkers(int16_t(r.fArgs[1]), int16_t(r.fArgs[2]), int16_t(r.fArgs[3]));
    gp->CollectTerritoryProduction();
    if (gp->fInteriorMinister) gp->fInteriorMinister->ReviewWorkforce();
    return true;
}

bool Capa(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedCity(r, 0, gp) || !NeedRange(r, 1, 0, kNumBuildings - 1, "building")) return false;
    TCity& city = *gp->fCity;
    const int building = r.fArgs[1];
    // The record states the wanted total, but ChangeCapacity takes a difference: a building at 4
    // with a record asking for 10 is changed by 6, and one at 10 with a record asking for 4 is
    // changed by -6.
    const int16_t capacity = int16_t(r.fArgs[2]);
    // The building's spare capacity changes by the same difference.
    city.ChangeCapacity(int16_t(building), int32_t(capacity) - city.fCapacity[size_t(building)]);
    return true;
}

bool Ware(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedCity(r, 0, gp) || !NeedCommodity(r, 1)) return false;
    // The stock is replaced, not added to, so of two ware records for one commodity the later one
    // counts.
    gp->fCity->Stock(r.fArgs[1]) = int16_t(r.fArgs[2]);
    gp->fCity->CheckStocks();
    return true;
}

bool Army(Record& r)
{
    if (!NeedProvince(r, 0) || !NeedRange(r, 1, 0, kNumUnitKinds - 1, "unit kind")) return false;
    // The army belongs to whoever owns the province at this moment. A prov record that hands the
    // province over must therefore come earlier in the script than its army records.
    const int owner = gMapMgr->fProvinces[size_t(r.fArgs[0])].fOwner;
    TCountry* country = ExistingCountry(owner);
    if (!country) return r.Refuse("province " + r.Arg(0) + " belongs to no country in the game");
    // A count of zero or less makes no unit and still counts as an applied record; a count of 5000
    // makes 1000.
    for (int32_t n = 0; n < std::min(r.fArgs[2], kMaxUnitsPerRecord); ++n) {
        auto* unit = new TMilitaryUnit;
        unit->Init(r.fArgs[1], r.fArgs[0], country, 0);
        unit->SetOrder(kArmyOrder, -1);
    }
    return true;
}

// Makes one unit per record, owned by the great power that holds the tile when the record is
// played, so changes of province owner belong before it.
bool Civi(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedRange(r, 0, 0, kNumCivilianUnitKinds - 1, "civilian kind") || !NeedTileOfGreatPower(r, 1, gp))
        return false;
    auto* unit = new TCivUnit;
    unit->Init(r.fArgs[0], r.fArgs[1], gp);
    return true;
}

bool Ship(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedCity(r, 0, gp) || !NeedRange(r, 1, 0, kNumShipClassesHere - 1, "ship class")) return false;
    // The zone is looked up before anything changes, so a refused record leaves the ship count as
    // it was.
    if (!FindZoneByNumber(r.fArgs[2])) return r.Refuse("there is no sea zone " + r.Arg(2));
    const int count = std::min(r.fArgs[3], kMaxUnitsPerRecord);
    if (count <= 0) return true;
    // The city's count for the class rises by the whole number at once, held within 16 bits: 32760
    // and 10 more gives 32767. The ships themselves are then made one at a time through the hook,
    // and the count rises even when no hook is set.
    int16_t& ships = gp->fCity->fShipCounts[size_t(r.fArgs[1])];
    ships = int16_t(std::clamp<int32_t>(ships + count, INT16_MIN, INT16_MAX));
    for (int n = 0; n < count; ++n)
        if (gCreateShip) gCreateShip(r.fArgs[1], r.fArgs[2], gp->fID);
    return true;
}

bool Tran(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedGreatPower(r, 0, gp)) return false;
    gp->fTransportCapacity = int16_t(r.fArgs[1]);
    return true;
}

bool Deve(Record& r)
{
    if (!NeedTile(r, 0)) return false;
    const int tile = r.fArgs[0];
    // Only the tile's first resource decides between the high and the ordinary level. The level
    // itself is the low byte of the argument.
    const int8_t resource = gMapMgr->fTiles[size_t(tile)].fResource[0];
    // The minerals and the two other resources of the mines take the high level.
    const bool high = resource == 3 || resource == 4 || resource == 6 || resource == 21 || resource == 22;
    gMapMgr->SetResourceLevel(tile, high, r.fArgs[1] & 0xFF, true);
    return true;
}

// Plays both rail and port: a rail record builds a depot, a port record a port, in either case for
// the great power that owns the tile.
bool TransportPoint(Record& r, bool port)
{
    TGreatPower* gp = nullptr;
    if (!NeedTileOfGreatPower(r, 0, gp)) return false;
    // A computer power is paid back what the operation charges it.
    if (!gp->PlayedByPerson()) gp->AdjustTreasury(port ? kPortPrice : kDepotPrice);
    // The payment above comes before the building, so the money is in the treasury when the
    // operation takes its price: a port adds 3000 and then costs 3000.
    if (port)
        gMapMgr->BuildPort(r.fArgs[0], gp->fID);
    else
        gMapMgr->BuildDepot(r.fArgs[0], gp->fID);
    return true;
}

bool Rail(Record& r)
{
    return TransportPoint(r, false);
}

bool Port(Record& r)
{
    return TransportPoint(r, true);
}

bool Tech(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedGreatPower(r, 0, gp) || !NeedTechnology(r, 1)) return false;
    // The record names the power first and the technology second, while GiveTechnology takes them
    // the other way round.
    gTechMgr->GiveTechnology(r.fArgs[1], r.fArgs[0]);
    return true;
}

bool Pric(Record& r)
{
    if (!NeedCommodity(r, 0)) return false;
    if (!gTradeMgr) return r.Refuse("there is no world market");
    gTradeMgr->SetPrice(r.fArgs[0], r.fArgs[1]);
    return true;
}

bool Emba(Record& r)
{
    TCountry* a = nullptr;
    TCountry* b = nullptr;
    if (!NeedCountry(r, 0, a) || !NeedCountry(r, 1, b)) return false;
    if (!gDiplomacyMgr) return r.Refuse("there is no diplomacy");
    // Both directions are written so that the two countries hold the same level towards each
    // other. The country checks above also keep both indexes inside the table.
    gDiplomacyMgr->fEmbassy[size_t(r.fArgs[0])][size_t(r.fArgs[1])] = int16_t(r.fArgs[2]);
    gDiplomacyMgr->fEmbassy[size_t(r.fArgs[1])][size_t(r.fArgs[0])] = int16_t(r.fArgs[2]);
    return true;
}

bool Subs(Record& r)
{
    TGreatPower* gp = nullptr;
    TCountry* b = nullptr;
    // The first country must be a great power, since the policy is set on it; the second may be
    // any country in the game.
    if (!NeedGreatPower(r, 0, gp) || !NeedCountry(r, 1, b)) return false;
    gp->SetTradePolicy(r.fArgs[1], r.fArgs[2]);
    return true;
}

bool Trea(Record& r)
{
    TCountry* a = nullptr;
    TCountry* b = nullptr;
    if (!NeedCountry(r, 0, a) || !NeedCountry(r, 1, b)) return false;
    if (!gDiplomacyMgr) return r.Refuse("there is no diplomacy");
    constexpr int kEmpire = 5;
    // Tested before SetTreatyState, so a refused empire leaves the treaty, the embassies and the
    // other country untouched.
    if (r.fArgs[2] == kEmpire && !ExistingGreatPower(r.fArgs[0]))
        return r.Refuse("country " + r.Arg(0) + " is no great power to hold an empire");
    gDiplomacyMgr->SetTreatyState(r.fArgs[0], r.fArgs[1], r.fArgs[2], 1);
    // An empire needs more than the treaty: both embassy entries are set to 2 and the second
    // country joins the first one's empire. The order of the arguments matters here, the ruling
    // power coming first.
    if (r.fArgs[2] == kEmpire) {
        gDiplomacyMgr->fEmbassy[size_t(r.fArgs[0])][size_t(r.fArgs[1])] = 2;
        gDiplomacyMgr->fEmbassy[size_t(r.fArgs[1])][size_t(r.fArgs[0])] = 2;
        b->JoinEmpire(r.fArgs[0]);
    }
    return true;
}

bool Year(Record& r)
{
    // The limit is 32767 / 4 = 8191, whose turn 4 x 8191 = 32764 still fits the 16-bit fTurn. Year
    // 5 becomes turn 20.
    if (!NeedRange(r, 0, 0, INT16_MAX / kTurnsPerYear, "year")) return false;
    if (gSimMgr) gSimMgr->fTurn = int16_t(kTurnsPerYear * r.fArgs[0]);
    return true;
}

bool Prov(Record& r)
{
    TCountry* owner = nullptr;
    if (!NeedProvince(r, 0) || !NeedCountry(r, 1, owner)) return false;
    // Army, civi, rail and port records look up the owner when they are played, so they see this
    // change only if they come after it.
    gMapMgr->SetProvinceOwner(r.fArgs[0], r.fArgs[1]);
    return true;
}

bool Zone(Record& r)
{
    // A zone that does not exist is passed over.
    if (TZone* zone = FindZoneByNumber(r.fArgs[0])) zone->fName = r.fText;
    return true;
}

bool Cnam(Record& r)
{
    TCountry* c = nullptr;
    if (!NeedCountry(r, 0, c)) return false;
    // The current and the original name are set together, so the two agree after the record.
    c->SetName(r.fText);
    c->fOriginalName = r.fText;
    return true;
}

bool Rela(Record& r)
{
    TCountry* a = nullptr;
    TCountry* b = nullptr;
    if (!NeedCountry(r, 0, a) || !NeedCountry(r, 1, b)) return false;
    if (!gDiplomacyMgr) return r.Refuse("there is no diplomacy");
    gDiplomacyMgr->SetRelation(r.fArgs[0], r.fArgs[1], r.fArgs[2]);
    return true;
}

bool Pnam(Record& r)
{
    if (!NeedProvince(r, 0)) return false;
    gMapMgr->SetProvinceName(r.fArgs[0], r.fText);
    return true;
}

bool Cash(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedGreatPower(r, 0, gp)) return false;
    // Sets the treasury outright, so a cash record also replaces whatever earlier records left
    // there.
    gp->fTreasury = r.fArgs[1];
    return true;
}

bool Flag(Record& r)
{
    // Without a simulation manager the record is passed over and counts as applied; year and coun
    // do the same, whereas a missing map, market or diplomacy manager refuses the record.
    if (gSimMgr) gSimMgr->SetWorldPictureSet(int16_t(r.fArgs[0]));
    return true;
}

bool Tyer(Record& r)
{
    // The argument is raised by one before it is handed on, so -1 is the lowest allowed and
    // arrives as 0, and the highest, 8190, arrives as 8191.
    if (!NeedTechnology(r, 0) || !NeedRange(r, 1, -1, INT16_MAX / kTurnsPerYear - 1, "year")) return false;
    gTechMgr->SetInventionTurn(r.fArgs[0], r.fArgs[1] + 1);
    return true;
}

bool Tbar(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedGreatPower(r, 0, gp) || !NeedCommodity(r, 1)) return false;
    const int c = r.fArgs[1];
    // A transported amount is never negative.
    int amount = std::clamp<int32_t>(r.fArgs[2], 0, INT16_MAX);
    // Production is collected again only when the known supply falls short, and the supply is read
    // afresh below because the collection may change it.
    if (gp->fSupply[size_t(c)] < amount) gp->CollectTerritoryProduction();
    const int supply = gp->fSupply[size_t(c)];
    // With 6 cotton in supply and 10 asked for, wool is set to 4 and cotton to 6. Other
    // commodities are passed on with the full amount, whatever the supply.
    if ((c == kCotton || c == kLivestock) && supply < amount) {
        // What the territory lacks comes as the other fibre (or food).
        const int other = c == kCotton ? kWool : kFish;
        gp->SetTransport(other, amount - supply);
        amount = supply;
    }
    gp->SetTransport(c, amount);
    return true;
}

bool Tclr(Record& r)
{
    TGreatPower* gp = nullptr;
    if (!NeedGreatPower(r, 0, gp)) return false;
    // Every commodity's transport for this power goes to zero, so tbar records for the same power
    // must follow its tclr record or they are wiped out.
    gp->CollectTerritoryProduction();
    for (int c = 0; c < kNumCommodities; ++c) gp->SetTransport(c, 0);
    return true;
}

bool Coun(Record& r)
{
    if (!NeedRange(r, 0, 0, kNumDecades - 1, "decade")) return false;
    if (!gSimMgr) return true;
    // Only the low byte is kept, as the votes are stored in bytes. Kind 2 also sets the end year
    // from the decade, counted from 0: decade 2 gives 1815 + 20 = 1835. A record of another kind
    // leaves fEndYear alone.
    const int kind = r.fArgs[1] & 0xFF;
    gSimMgr->fDecadeVotes[size_t(r.fArgs[0])] = uint8_t(kind);
    if (kind == kVoteElection) gSimMgr->fEndYear = int16_t(kFirstYear + 10 * r.fArgs[0]);
    return true;
}

using Handler = bool (*)(Record&);
// Runs parallel to kStartScriptTags. The array's size is fixed, so a handler left out would still
// compile and leave a null pointer in the last place.
constexpr Handler kHandlers[kNumStartScriptTags] = {
    Labo, Capa, Ware, Army, Civi, Ship, Tran, Deve, Rail, Port, Tech, Pric, Emba, Subs,
    Trea, Year, Prov, Zone, Cnam, Rela, Pnam, Cash, Flag, Tyer, Tbar, Tclr, Coun,
};

// Compares exactly four bytes, case included, because a tag read from a script has no NUL after
// it. TERM is not in the table, so both callers test for it before they search.
int FindTag(const char tag[4])
{
    for (int i = 0; i < kNumStartScriptTags; ++i)
        if (std::memcmp(kStartScriptTags[i].fName, tag, 4) == 0) return i;
    return -1;
}

std::string TagText(const char tag[4])
{
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // The byte is made unsigned first, or values from 128 up could turn negative and print as
        // a long run of f digits. A zero byte shows as \x00.
        const unsigned char c = static_cast<unsigned char>(tag[i]);
        if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

// Records take effect one by one and nothing is undone: after an error the world keeps what the
// earlier records did, and fRecords tells how many there were.
StartScriptOutcome PlayStartScript(std::span<const uint8_t> script)
{
    StartScriptOutcome outcome;
    // Every sea zone answers to its number until a zone record names it.
    for (TZone* zone = gZoneList; zone; zone = zone->fNext) zone->fName = std::to_string(GetZoneNumber(zone));
    size_t at = 0;
    int index = 0;
    // A script may end without TERM: when fewer than four bytes are left the loop simply stops,
    // with no error.
    while (at + 4 <= script.size()) {
        char tag[4];
        std::memcpy(tag, script.data() + at, 4);
        at += 4;
        if (std::memcmp(tag, "TERM", 4) == 0) break;
        const int which = FindTag(tag);
        if (which < 0) {
            outcome.fError = true;
            outcome.fMessage =
                "record " + std::to_string(index + 1) + ": unknown tag \"" + TagText(tag) + "\"";
            break;
        }
        const StartScriptTag& kind = kStartScriptTags[which];
        // `at` already stands behind the tag, so this is the length of the arguments and text
        // alone. It must be checked as a whole before any is read, as the loads below do not test
        // the end.
        const size_t size = size_t(kind.fArguments) * 4 + (kind.fText ? kStartScriptTextSize : 0);
        if (at + size > script.size()) break; // a last record cut short is not played
        Record record;
        record.fTag = kind.fName;
        for (int i = 0; i < kind.fArguments; ++i, at += 4)
            record.fArgs.push_back(os::LoadI32BE(script.data() + at));
        if (kind.fText) {
            const char* text = reinterpret_cast<const char*>(script.data() + at);
            // At most 63 bytes are taken, so a field without a NUL cannot run into the next
            // record. The position still moves on by the full 64.
            record.fText.assign(text, strnlen(text, kStartScriptTextSize - 1));
            at += kStartScriptTextSize;
        }
        // Raised before the handler runs, so that messages count records from 1; the unknown-tag
        // message above adds the 1 itself.
        ++index;
        if (!kHandlers[which](record)) {
            outcome.fError = true;
            outcome.fMessage = "record " + std::to_string(index) + " (" + record.fTag + "): " + record.fWhy;
            break;
        }
        ++outcome.fRecords;
    }
    return outcome;
}

// Works line by line and appends each record in the layout PlayStartScript reads. Only the form is
// checked here; whether a country or tile exists is found out when the script is played.
bool CompileStartScript(const std::string& text, std::vector<uint8_t>& out, std::string* error)
{
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Emptying `out` discards the records already compiled, including one half written, so a
    // caller never gets part of a script along with false.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        out.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Files with CR LF line ends leave the CR on the line, where it would otherwise become
        // part of a name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        std::string tag;
        words >> tag;
        // The length must be tested before FindTag, which reads four characters without looking
        // for an end.
        if (tag.size() != 4) return fail("\"" + tag + "\" is no tag of four characters");
        if (tag == "TERM") break;
        const int which = FindTag(tag.c_str());
        if (which < 0) return fail("unknown tag \"" + tag + "\"");
        const StartScriptTag& kind = kStartScriptTags[which];
        out.insert(out.end(), tag.begin(), tag.end());
        for (int i = 0; i < kind.fArguments; ++i) {
            std::string word;
            if (!(words >> word)) return fail(tag + " needs " + std::to_string(kind.fArguments) + " numbers");
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old value
            // would refuse a good number. The test of *end refuses words such as "12x", and the
            // range test narrows the 64-bit result to 32 bits.
            errno = 0;
            const long long value = std::strtoll(word.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
                return fail("\"" + word + "\" is no 32-bit number");
            uint8_t bytes[4];
            os::StoreU32BE(bytes, uint32_t(int32_t(value)));
            out.insert(out.end(), bytes, bytes + 4);
        }
        if (kind.fText) {
            // The text is the whole rest of the line, so names may hold spaces; blanks before it
            // are dropped, and a missing text gives an empty name.
            std::string rest;
            std::getline(words, rest);
            const size_t start = rest.find_first_not_of(" \t");
            rest = start == std::string::npos ? std::string() : rest.substr(start);
            if (rest.size() > size_t(kStartScriptTextSize - 1))
                return fail("the text is longer than " + std::to_string(kStartScriptTextSize - 1) +
                            " characters");
            // The field starts as zeros and the text has at most 63 bytes, so at least one NUL
            // always follows it.
            uint8_t field[kStartScriptTextSize] = {};
            std::memcpy(field, rest.data(), rest.size());
            out.insert(out.end(), field, field + kStartScriptTextSize);
        } else {
            // Anything after the last number is refused, even a remark starting with '#', which is
            // accepted only on a line of its own.
            std::string extra;
            if (words >> extra) return fail(tag + " takes " + std::to_string(kind.fArguments) + " numbers");
        }
    }
    // A TERM line in the text stops the loop without being written, so the result ends in exactly
    // one TERM either way.
    out.insert(out.end(), {'T', 'E', 'R', 'M'});
    return true;
}

bool WriteStartScript(TMapMgr& map, const std::string& path, std::string* error)
{
    // The dump strips the map before the file is opened, so the map stays changed even if the
    // write fails.
    const std::string text = DumpStartScript(map);
    return os::WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              error);
}

void TSimMgr::RunStartScript()
{
    // fNoNews and gReadVersion mark that a script is being played for the code called below. Both
    // are put back at the end, so a return added in between would leave them set.
    fNoNews = 1;
    gReadVersion = kReadingStartScript;
    fScenarioError.clear();
    std::string path;
    TAssetMgr::BuildScenarioPath(path, fStartBlock.fScenario - 1, 2);
    std::vector<uint8_t> bytes;
    std::string why;
    StartScriptOutcome outcome;
    if (!ReadScenarioFile(path, bytes, &why)) {
        outcome.fError = true;
        outcome.fMessage = why;
    } else {
        // A missing file and a stopped script end in the same outcome, so both are reported by the
        // one block below. Here the path is put in front, as PlayStartScript knows only the
        // record.
        outcome = PlayStartScript(bytes);
        if (outcome.fError) outcome.fMessage = path + ", " + outcome.fMessage;
    }
    if (outcome.fError) {
        fScenarioError = "The scenario's start-state script stopped: " + outcome.fMessage;
        std::string pattern;
        GetListString(kListSetupTexts, kItemScenarioStopped, pattern);
        // The fixed sentence is the fallback. If the text list has an entry, it replaces the
        // sentence and takes only the reason, while fScenarioError keeps the full sentence.
        std::string shown = fScenarioError;
        if (!pattern.empty()) FormatText(shown, pattern, {outcome.fMessage});
        WorldPromptHooks().ShowMessageBox(shown, 0);
        if (gTurnEngineHooks.fCloseMainWindow) gTurnEngineHooks.fCloseMainWindow();
    }
    // Runs after a failed script too, since the records before the error may have added units and
    // technologies. It comes before fNoNews is cleared.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TGreatPower* gp = gGreatPowers[p]) {
            gp->NameNewUnits();
            gp->SettleTechnologyNotice();
        }
    fNoNews = 0;
    gReadVersion = -1;
}

namespace {

// Carries the output string through the void* context of the ship hook.
struct ShipLines {
    std::string* fOut;
};

// Writes one line per ship with a count of 1, so three ships of a class in one zone give three
// lines, which add up again when played.
void AddShipLine(const ZoneShipView& ship, void* context)
{
    auto* lines = static_cast<ShipLines*>(context);
    *lines->fOut += "ship " + std::to_string(ship.owner) + " " + std::to_string(ship.shipClass) + " " +
                    std::to_string(GetZoneNumber(ship.zone)) + " 1\n";
}

// The dump covers buildings 0-5, while a capa record may name any building below kNumBuildings.
constexpr int kDumpedBuildings = 6;

} // namespace

std::string DumpStartScript(TMapMgr& map)
{
    std::string out;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string name;
        zone->GetName(name);
        out += "zone " + std::to_string(GetZoneNumber(zone)) + " " + name + "\n";
    }
    if (gNavalHooks.fForEachShip) {
        ShipLines lines{&out};
        gNavalHooks.fForEachShip(&AddShipLine, &lines);
    }
    // Without a map only the zone and ship lines come out; the great powers and the year are left
    // off as well.
    if (!map.IsAllocated()) return out;
    for (int p = 0; p < kNumProvinces; ++p) {
        ProvinceRec& r = map.fProvinces[size_t(p)];
        r.fNeighbourCount = 0;
        r.fCleared59 = 0;
        r.fCleared60 = 0;
        r.fFirstSite = -1;
        r.fSecondSite = -1;
        r.fNeighbours.fill(-1);
        r.fBorderTiles.fill(-1);
        r.fTileCount = 0;
        r.fTiles.fill(-1);
        // Units are tallied by kind so that each kind needs one line: three units of kind 2 in
        // province 7 give "army 7 2 3". Kinds outside the table are left out.
        std::array<int, kNumUnitKinds> counts{};
        for (const TUnit* u = map.fProvinceUnits[size_t(p)]; u; u = u->fNext)
            if (u->fKind >= 0 && u->fKind < kNumUnitKinds) ++counts[size_t(u->fKind)];
        for (int k = 0; k < kNumUnitKinds; ++k)
            if (counts[size_t(k)] > 0)
                out += "army " + std::to_string(p) + " " + std::to_string(k) + " " +
                       std::to_string(counts[size_t(k)]) + "\n";
        r.fLandGroup = -1;
    }
    for (int t = 0; t < kNumTiles; ++t) {
        TileRec& tile = map.fTiles[size_t(t)];
        if (const TUnit* first = map.fTileCivilians[size_t(t)])
            out += "civi " + std::to_string(first->fKind) + " " + std::to_string(t) + "\n";
        // The flags are read for the lines first and cleared afterwards, at capitals too, where no
        // line is written. A second dump of the same map would thus find no ports or depots to
        // list.
        const bool capital = (tile.fFlags & kTileNationalCapital) != 0;
        if (tile.fFlags & kTilePort) {
            if (!capital) out += "port " + std::to_string(t) + "\n";
            tile.fFlags = uint16_t(tile.fFlags & ~kTilePort);
        }
        if (tile.fFlags & kTileDepot) {
            if (!capital) out += "rail " + std::to_string(t) + "\n";
            tile.fFlags = uint16_t(tile.fFlags & ~kTileDepot);
        }
        tile.fServedBy = -1;
        tile.fZoneMarker = -1;
    }
    for (int g = 0; g < kNumGreatPowers; ++g) {
        const TGreatPower* gp = gGreatPowers[g];
        if (!gp) continue;
        const std::string power = std::to_string(g);
        if (gp->fCity) {
            for (int b = 0; b < kDumpedBuildings; ++b)
                if (const int16_t capacity = gp->fCity->GetBuildingCapacity(int16_t(b)); capacity > 0)
                    out += "capa " + power + " " + std::to_string(b) + " " + std::to_string(capacity) + "\n";
            // The three numbers stand in the order in which labo hands them to SetWorkers.
            if (const TPopulationMgr* people = gp->fCity->fPopulation.get())
                out += "labo " + power + " " + std::to_string(people->fAll.fUntrained) + " " +
                       std::to_string(people->fAll.fTrained) + " " + std::to_string(people->fAll.fExpert) +
                       "\n";
        }
        // The manager is tested in the loop condition, so without one no embassy is asked for. Two
        // great powers with embassies to each other appear twice, once from each side.
        for (int c = 0; c < kNumCountries && gDiplomacyMgr; ++c)
            if (const int level = gDiplomacyMgr->GetEmbassyLevel(g, c); level > 0)
                out += "emba " + power + " " + std::to_string(c) + " " + std::to_string(level) + "\n";
    }
    // The division drops the turn within the year: turn 23 is written as year 5, which plays back
    // as turn 20.
    out += "year " + std::to_string((gSimMgr ? gSimMgr->fTurn : 0) / kTurnsPerYear) + "\n";
    return out;
}
