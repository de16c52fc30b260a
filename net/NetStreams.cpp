// Writing and reading the stream messages.
#include "net/NetStreams.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "net/NetBuilders.h"
#include "net/NetPeerChecks.h"
#include "net/TMultiplayerMgr.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int32_t kReadingNetwork = int32_t(os::MakeFourCC("netX"));
constexpr int16_t kMaxStreamObjects = 4096;

TGreatPower* PowerAt(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr; }

// A read over exactly the content's bytes, with the version set for the newest layouts.
struct ContentReader {
    std::vector<uint8_t> block;
    THandleStream stream;
    explicit ContentReader(const NetMessage& m)
        : block(m.Bytes().begin() + kStreamMsgHeaderBytes, m.Bytes().end())
    {
        stream.Init(&block, 1);
        gReadVersion = kReadingNetwork;
    }
    ~ContentReader() { gReadVersion = -1; }
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;
    int32_t Left() const { return stream.GetSize() - stream.GetPosition(); }
};

// Writes what a stream would replace, so that a refused message can be undone.
std::vector<uint8_t> Snapshot(const std::function<void(TStream&)>& write)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 1024);
    write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

void Restore(std::vector<uint8_t> block, const std::function<void(TStream&)>& read)
{
    THandleStream s;
    s.Init(&block, 1);
    const int32_t version = gReadVersion;
    gReadVersion = kReadingNetwork;
    read(s);
    gReadVersion = version;
}

// Units read from a message before any of them reaches the game: each stands in no owner's list, only in
// its location's chain; whatever is still held here when the reading is given up is taken off the map and
// freed, so a refused message leaves the game as it was.
template <class Unit>
class StagedUnits {
public:
    StagedUnits() = default;
    ~StagedUnits()
    {
        for (Unit* unit : fUnits) unit->Free();
    }
    StagedUnits(const StagedUnits&) = delete;
    StagedUnits& operator=(const StagedUnits&) = delete;

    // Reads a count and that many units, each owned by `owner`; false at the first fault.
    bool Read(TStream& s, int owner)
    {
        const int16_t n = s.ReadShort();
        if (s.Failed() || n < 0 || n > kMaxStreamObjects) return false;
        for (int i = 0; i < n; ++i) {
            auto* unit = new Unit;
            fUnits.push_back(unit);
            unit->Read(s);
            if (s.Failed() || unit->fOwner != owner) return false;
        }
        return true;
    }
    std::span<Unit* const> Units() const { return fUnits; }
    // The units leave this hold for `owner`'s list, in the order they were read.
    void JoinOwner(TCountry& owner)
    {
        for (Unit* unit : fUnits) unit->JoinOwnerForReading(&owner);
        fUnits.clear();
    }

private:
    std::vector<Unit*> fUnits;
};

void FreeMilitaryUnits(TCountry& c)
{
    std::vector<TMilitaryUnit*> units;
    units.swap(c.fUnits);
    for (TMilitaryUnit* unit : units) {
        unit->Detach();
        unit->Free();
    }
}

// A unit of the host's copy that a client's stream no longer holds: its player disbanded it.
template <class Unit> void FreeUnlisted(std::vector<Unit*>& held, const std::unordered_set<int32_t>& listed)
{
    std::vector<Unit*> gone;
    for (Unit* unit : held)
        if (!listed.contains(unit->fSerial)) gone.push_back(unit);
    for (Unit* unit : gone) {
        unit->Detach();
        unit->Free();
    }
}

template <class Unit> std::unordered_map<int32_t, const Unit*> ReadBySerial(std::span<Unit* const> read)
{
    std::unordered_map<int32_t, const Unit*> bySerial;
    for (const Unit* unit : read) bySerial.emplace(unit->fSerial, unit);
    return bySerial;
}

template <class Unit> std::unordered_set<int32_t> SerialsOf(std::span<Unit* const> read)
{
    std::unordered_set<int32_t> serials;
    for (const Unit* unit : read) serials.insert(unit->fSerial);
    return serials;
}

// The host takes from a client's units only what its player's orders change: for each unit it holds and the
// stream names, `take` carries those over; the units the stream lacks were disbanded. Everything else stays
// the host's.
template <class Unit, class Take> void TakeOrders(std::span<Unit* const> read, std::vector<Unit*>& held, Take take)
{
    const auto bySerial = ReadBySerial(read);
    for (Unit* unit : held)
        if (const auto it = bySerial.find(unit->fSerial); it != bySerial.end()) take(*unit, *it->second);
    FreeUnlisted(held, SerialsOf(read));
}

// A military unit's order and target, and the kind its player upgraded it to.
void TakeUnitOrders(std::span<TMilitaryUnit* const> read, TCountry& country)
{
    TakeOrders(read, country.fUnits, [](TMilitaryUnit& unit, const TMilitaryUnit& from) {
        if (from.fKind == unit.GetUpgradeKind()) unit.fKind = from.fKind;
        if (unit.fOrder != from.fOrder || unit.fTarget != from.fTarget) unit.SetOrder(from.fOrder, from.fTarget);
    });
}

// A civilian's order and target, and where its player moved it on the map; the job's turns run on from the
// host's copy unless the order is new.
void TakeCivilianOrders(std::span<TCivUnit* const> read, TGreatPower& power)
{
    TakeOrders(read, power.fCivilians, [](TCivUnit& unit, const TCivUnit& from) {
        if (unit.fLocation != from.fLocation) unit.SetLocation(from.fLocation);
        if (unit.fOrder != from.fOrder || unit.fTarget != from.fTarget) unit.SetOrder(from.fOrder, from.fTarget);
    });
}

// A units message replaces one country's units: the whole content is read and checked before the
// country's own units are touched. From a client (a filter), it changes only what its player's orders change.
bool ReadUnitsMessage(const NetMessage& m, int filter)
{
    if (m.Bytes().size() < kStreamMsgHeaderBytes + 1) return false;
    const int c = int(m.U8At(kStreamMsgHeaderBytes)) - 'a';
    if (c < 0 || c >= kNumCountries || (filter != -1 && c != filter)) return false;
    TCountry* country = gCountries[size_t(c)];
    ContentReader r(m);
    r.stream.ReadChar();
    StagedUnits<TMilitaryUnit> read;
    if (!read.Read(r.stream, c) || r.Left() != 1 || r.stream.ReadChar() != '.' || r.stream.Failed()) return false;
    if (!country) return read.Units().empty();
    if (filter != -1) {
        // A client's units carry only the orders its army screen gives, on the host's own units.
        if (!UnitOrdersAllowed(read.Units()) || !UnitsMatchHostCopy(read.Units(), *country)) return false;
        TakeUnitOrders(read.Units(), *country);
        return true;
    }
    FreeMilitaryUnits(*country);
    read.JoinOwner(*country);
    KeepUnitSerialsAhead(); // the serials are the sender's: this machine's next one stays above them
    return true;
}

bool ReadCiviliansMessage(const NetMessage& m, int filter)
{
    ContentReader r(m);
    std::array<StagedUnits<TCivUnit>, kNumGreatPowers> read;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        // Another power's part of a client's stream must be empty: a client speaks for its own only.
        if (!read[size_t(p)].Read(r.stream, p)) return false;
        const bool ownPart = filter == -1 || p == filter;
        if (!read[size_t(p)].Units().empty() && (!ownPart || !PowerAt(p))) return false;
    }
    if (r.stream.Failed() || r.Left() != 0) return false;
    if (filter != -1) {
        // A client's civilians carry only the orders its civilians' screen gives, on the host's own civilians.
        TGreatPower* power = PowerAt(filter);
        if (!power) return false;
        const auto units = read[size_t(filter)].Units();
        if (!CivilianOrdersAllowed(units) || !CiviliansMatchHostCopy(units, *power)) return false;
        // Work nobody paid for is not done: the host's copy of the treasury pays for it.
        if (gMultiplayerMgr && !gMultiplayerMgr->PayForCivilianWork(units, *power)) return false;
        TakeCivilianOrders(units, *power);
        // The rails its engineers began are under construction on the host's map too (and so on every
        // machine's).
        if (gMapMgr && gMapMgr->IsAllocated())
            for (const TCivUnit* unit : power->fCivilians)
                if (unit->fOrder == kCivBuildRail && IsValidTile(unit->fLocation) && IsValidTile(unit->fTarget))
                    gMapMgr->AddRailUnderConstruction(unit->fLocation, unit->fTarget);
        return true;
    }
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = PowerAt(p);
        if (!power) continue;
        power->FreeCivilians();
        read[size_t(p)].JoinOwner(*power);
    }
    KeepUnitSerialsAhead();
    return true;
}

int CountShipsOf(int owner)
{
    int n = 0;
    for (const TShip* x = gFirstShip; x; x = x->fNext) n += owner == -1 || x->fOwner == owner;
    return n;
}

// What a client's navy message may not change of its power's fleet: its ships (class, sea zone, name,
// condition, experience) and its admirals (name, skill). Only how they are grouped into task forces and
// what those are ordered to do is the player's.
struct Fleet {
    std::vector<std::tuple<int16_t, const void*, std::string, int16_t, int16_t>> ships;
    std::vector<std::pair<std::string, int16_t>> admirals;
    bool operator==(const Fleet&) const = default;
};

Fleet FleetOf(int owner)
{
    Fleet fleet;
    for (const TShip* x = gFirstShip; x; x = x->fNext)
        if (x->fOwner == owner) fleet.ships.emplace_back(x->fClass, x->fZone, x->fName, x->fCondition, x->fExperience);
    for (const TAdmiral* a = gFirstAdmiral; a; a = a->fNext)
        if (a->fOwner == owner) fleet.admirals.emplace_back(a->fName, a->fSkill);
    std::sort(fleet.ships.begin(), fleet.ships.end());
    std::sort(fleet.admirals.begin(), fleet.admirals.end());
    return fleet;
}

bool ReadNavyMessage(const NetMessage& m, int filter)
{
    if (!gNavyMgr) return false;
    const std::vector<uint8_t> before = Snapshot([](TStream& s) { gNavyMgr->WriteNavy(s, -1); });
    const Fleet held = filter != -1 ? FleetOf(filter) : Fleet{};
    ContentReader r(m);
    const int16_t ships = m.Bytes().size() >= kStreamMsgHeaderBytes + 2
                              ? os::LoadI16LE(m.Bytes().data() + kStreamMsgHeaderBytes)
                              : int16_t(-1);
    gNavyMgr->ReadNavy(r.stream, filter);
    // Every ship read must have stayed: one of another owner in a client's stream refuses it; and a client's
    // fleet is the one the host holds.
    const bool ok = !r.stream.Failed() && r.Left() == 0 && ships >= 0 && CountShipsOf(filter) == ships &&
                    (filter == -1 || FleetOf(filter) == held);
    if (!ok) Restore(before, [](TStream& s) { gNavyMgr->ReadNavy(s, -1); });
    return ok;
}

constexpr uint32_t kStarTag = os::MakeFourCC("star");
constexpr uint32_t kTownTag = os::MakeFourCC("town");
constexpr uint32_t kTradedTag = os::MakeFourCC("trad");

// Every great power's goods traded this round, read whole before any is taken: a power this machine does
// not have is passed over.
bool ReadTradedGoods(ContentReader& r)
{
    std::array<std::optional<CommodityBank>, kNumGreatPowers> traded;
    for (auto& bank : traded) {
        if (r.stream.ReadChar() == 0) continue;
        bank.emplace();
        for (int16_t& quantity : *bank) quantity = r.stream.ReadShort();
    }
    if (r.stream.Failed() || r.Left() != 0) return false;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TGreatPower* power = PowerAt(p); power && traded[size_t(p)]) power->fTraded = *traded[size_t(p)];
    return true;
}

// A land sale for this machine's power: queued to be told at the next turn's start. Another kind carries
// nothing more and queues nothing.
bool ReadTurnStartEvent(ContentReader& r)
{
    const uint32_t kind = uint32_t(r.stream.ReadLong());
    if (r.stream.Failed()) return false;
    if (kind != kTurnStartEventLandSale) return r.Left() == 0;
    const int16_t tile = r.stream.ReadShort();
    const int16_t buyer = r.stream.ReadShort();
    if (r.stream.Failed() || r.Left() != 0 || !IsValidTile(tile) || buyer < 0 || buyer >= kNumCountries) return false;
    TGreatPower* local = gSimMgr ? PowerAt(gSimMgr->GetCurrentPower()) : nullptr;
    if (!local) return true;
    auto* sale = new TLandSaleEvent;
    sale->Init(tile, buyer);
    local->QueueTurnStartEvent(sale);
    return true;
}

// A town the host built or changed: read whole into a fresh town first; it then replaces the values of the
// town on its tile, or joins its owner's towns. A town on another owner's tile or of no great power is
// refused.
bool ReadTown(ContentReader& r)
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return false;
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    std::unique_ptr<TTown, void (*)(TTown*)> town(new TTown, [](TTown* t) { TObject::Free(t); });
    town->Init("", 0, false, local);
    town->Read(r.stream);
    if (r.stream.Failed() || r.Left() != 0 || !IsValidTile(town->fTile)) return false;
    TGreatPower* owner = PowerAt(town->fOwner);
    if (!owner) return false;
    if (TTown* existing = gMapMgr->FindTownOnTile(town->fTile)) {
        if (existing->fOwner != town->fOwner) return false;
        existing->fName = town->fName;
        existing->fSpareA = town->fSpareA;
        existing->fSpareB = town->fSpareB;
        existing->fFoundedTurn = town->fFoundedTurn;
        existing->fTallies = town->fTallies;
        existing->fConnected = town->fConnected;
        existing->fHasPort = town->fHasPort;
        existing->fNearCity = town->fNearCity;
        existing->fHasDepot = town->fHasDepot;
        return true;
    }
    owner->fTowns.push_back(town.release());
    return true;
}

bool ReadTaggedEvent(const NetMessage& m)
{
    ContentReader r(m);
    const uint32_t tag = uint32_t(r.stream.ReadLong());
    if (r.stream.Failed()) return false;
    if (tag == os::MakeFourCC("army")) {
        if (!gArmyMgr) return false;
        // The reports are read into a scratch manager first; only a whole, clean read reaches the game's.
        {
            std::unique_ptr<TArmyMgr, void (*)(TArmyMgr*)> scratch(new TArmyMgr, [](TArmyMgr* a) { TObject::Free(a); });
            scratch->Read(r.stream);
            if (r.stream.Failed() || r.Left() != 0) return false;
        }
        ContentReader again(m);
        again.stream.ReadLong();
        gArmyMgr->Read(again.stream);
        return !again.stream.Failed();
    }
    if (tag == kStarTag) return ReadTurnStartEvent(r);
    if (tag == kTownTag) return ReadTown(r);
    if (tag == kTradedTag) return ReadTradedGoods(r);
    return true; // a tag this game does not know changes nothing
}

bool ReadTradeMessage(const NetMessage& m)
{
    if (!gTradeMgr) return false;
    // The market is read into a scratch manager first; only a whole, clean read reaches the game's.
    {
        ContentReader r(m);
        auto scratch = std::make_unique<TTradeMgr>();
        scratch->Init();
        scratch->Read(r.stream);
        if (r.stream.Failed() || r.Left() != 0) return false;
    }
    ContentReader r(m);
    gTradeMgr->Read(r.stream);
    if (r.stream.Failed()) return false;
    // The round starts afresh here: what was offered to this machine's power before is gone.
    if (gSimMgr && gSimMgr->GetCurrentPower() >= 0 && gSimMgr->GetCurrentPower() < kNumGreatPowers)
        if (TGreatPower* local = gGreatPowers[size_t(gSimMgr->GetCurrentPower())]) local->ClearCommodityOffers();
    return true;
}

} // namespace

NetMessage MakeTradedGoodsMessage(int32_t code)
{
    return MakeStreamMessage(kMsgTaggedEvent, code, [](TStream& s) {
        s.WriteLong(int32_t(kTradedTag));
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower* power = PowerAt(p);
            s.WriteChar(power ? 1 : 0);
            if (power)
                for (int16_t quantity : power->fTraded) s.WriteShort(quantity);
        }
    });
}

bool SendTradedGoods(int32_t code)
{
    NetMessage m = MakeTradedGoodsMessage(code);
    return !m.Bytes().empty() && SendNetMessage(m, code, code == kDestAllAndLocal);
}

bool SendTurnStartEvent(const TTurnStartEvent& event, int power)
{
    return SendStreamMessage(kMsgTaggedEvent, power, [&event](TStream& s) {
        s.WriteLong(int32_t(kStarTag));
        s.WriteLong(int32_t(event.fKind));
        if (const auto* sale = dynamic_cast<const TLandSaleEvent*>(&event); sale && event.fKind == kTurnStartEventLandSale) {
            s.WriteShort(sale->fTile);
            s.WriteShort(sale->fBuyer);
        }
    });
}

void WriteUnitsStream(TStream& s, int country)
{
    s.WriteChar('a' + country);
    const TCountry* c = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
    if (c) {
        s.WriteShort(int32_t(c->fUnits.size()));
        for (const TMilitaryUnit* unit : c->fUnits) unit->Write(s);
    } else {
        s.WriteShort(0);
    }
    s.WriteChar('.');
}

void WriteCiviliansStream(TStream& s, int power)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower* gp = PowerAt(p);
        if (gp && (power == -1 || power == p)) {
            s.WriteShort(int32_t(gp->fCivilians.size()));
            for (const TCivUnit* unit : gp->fCivilians) unit->Write(s);
        } else {
            s.WriteShort(0);
        }
    }
}

bool ReadStreamMessage(const NetMessage& m, int filter, bool fromHost)
{
    if (m.Bytes().size() < kStreamMsgHeaderBytes || m.Length() != m.Bytes().size()) return false;
    switch (m.Type()) {
    case kMsgNavyStream: return ReadNavyMessage(m, filter);
    case kMsgUnitsStream: return ReadUnitsMessage(m, filter);
    case kMsgCiviliansStream: return ReadCiviliansMessage(m, filter);
    case kMsgTaggedEvent: return fromHost && ReadTaggedEvent(m);
    case kMsgTradeMgrStream: return fromHost && ReadTradeMessage(m);
    default: return false;
    }
}
