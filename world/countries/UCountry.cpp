// Countries: set-up, names, trade policy, garrisons, unit names, surrender and the saved form.
#include "world/countries/UCountry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/countries/ForcesFigureScope.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

// Holds the state that great powers and minor nations have in common, and moves it to and from
// saved games and the network's sync state. Init comes first in the set-up: it fixes the id by
// which names and trade policies are kept and gathers the provinces from the map.
// CreateStartingForces later walks those provinces; the units it makes enter fUnits by themselves,
// and NameNewUnits names them in that order. Surrender starts a change of status and hands over to
// BeConquered, JoinEmpire or RestoreIndependence; the first two also make the other countries
// reset their trade policies.
const os::RuntimeClass TCountry::kRuntimeClass = os::DeclareClass<TCountry, TObject>("TCountry");
static const os::ClassRegistrar sRegisterTCountry(TCountry::kRuntimeClass);

TCountry* gCountries[kNumCountries] = {};

bool IsCountryInPlay(int country)
{
    // The range is tested before the array is indexed, so an id such as -1 may be passed straight
    // in.
    if (country < 0 || country >= kNumCountries || !gCountries[country]) return false;
    // The conquest test applies to ids 0-6 alone. A great power with status 103 is out of play,
    // while one with status 203 (in an empire) still counts as in play.
    return country >= kNumGreatPowers || !IsConqueredStatus(gCountries[country]->fStatus);
}

namespace {

constexpr int kMaxUnitsPerCountry = 32767; // the unit loops of the saved form count in 16 bits

bool IsActive(int country)
{
    return IsCountryInPlay(country);
}

} // namespace

// --- Arrays written high byte first -----------------------------------------------------------

void WriteShortsBE(TStream& s, const int16_t* values, int count)
{
    // The whole array is packed first and goes out in one write: 300 becomes the bytes 01 2C, and
    // -1 becomes FF FF. A negative count would turn into a huge size here, so callers must pass 0
    // or more.
    std::vector<uint8_t> bytes(size_t(count) * 2);
    for (int i = 0; i < count; ++i) os::StoreU16BE(bytes.data() + 2 * i, uint16_t(values[i]));
    s.WriteBytes(bytes.data(), int32_t(bytes.size()));
}

// Reads into a buffer first and stores nothing until the stream has delivered it, so after a
// failed read the caller's array still holds its former values.
void ReadShortsBE(TStream& s, int16_t* values, int count)
{
    std::vector<uint8_t> bytes(size_t(count) * 2);
    s.ReadBytes(bytes.data(), int32_t(bytes.size()));
    if (s.Failed()) return;
    for (int i = 0; i < count; ++i) values[i] = os::LoadI16BE(bytes.data() + 2 * i);
}

// The 32-bit twin of WriteShortsBE: 5000 goes out as 00 00 13 88.
void WriteLongsBE(TStream& s, const int32_t* values, int count)
{
    std::vector<uint8_t> bytes(size_t(count) * 4);
    for (int i = 0; i < count; ++i) os::StoreU32BE(bytes.data() + 4 * i, uint32_t(values[i]));
    s.WriteBytes(bytes.data(), int32_t(bytes.size()));
}

// As with ReadShortsBE, a failed read leaves the caller's array as it was.
void ReadLongsBE(TStream& s, int32_t* values, int count)
{
    std::vector<uint8_t> bytes(size_t(count) * 4);
    s.ReadBytes(bytes.data(), int32_t(bytes.size()));
    if (s.Failed()) return;
    for (int i = 0; i < count; ++i) values[i] = os::LoadI32BE(bytes.data() + 4 * i);
}

void WriteFloatsBE(TStream& s, const float* values, int count)
{
    std::vector<uint8_t> bytes(size_t(count) * 4);
    for (int i = 0; i < count; ++i) os::StoreU32BE(bytes.data() + 4 * i, std::bit_cast<uint32_t>(values[i]));
    s.WriteBytes(bytes.data(), int32_t(bytes.size()));
}

void ReadFloatsBE(TStream& s, float* values, int count)
{
    std::vector<uint8_t> bytes(size_t(count) * 4);
    s.ReadBytes(bytes.data(), int32_t(bytes.size()));
    if (s.Failed()) return;
    for (int i = 0; i < count; ++i) {
        const float v = std::bit_cast<float>(os::LoadU32BE(bytes.data() + 4 * i));
        // A NaN or an infinity stops the loop after the figures before it have been stored, so
        // here a failure can leave the array partly replaced; a short read, caught above, changes
        // nothing.
        if (!std::isfinite(v)) {
            s.SetFailed();
            return;
        }
        values[i] = v;
    }
}

// --- Construction and set-up ------------------------------------------------------------------

TCountry::TCountry()
{
    // Neither array has an initial value in the class, so both are filled here for a country that
    // is read from a stream without a call of Init.
    fTradePolicy.fill(kTradePolicyNormal);
    fUnitOrdinals.fill(1);
}

TCountry::~TCountry() = default;

// May be called again on a used country: units and provinces are dropped and the counters start
// over. The id is stored first because the name, its copy in gSimMgr and the search for provinces
// depend on it.
void TCountry::Init(int id)
{
    fID = int16_t(id);
    fCapitalTile = -1;
    fCentreTile = -1;
    fStatus = kStatusIndependent;
    fTradePolicy.fill(kTradePolicyNormal);
    MakeCountryName(fName, id);
    if (gSimMgr) gSimMgr->SetStoredCountryName(fID, fName);
    fOriginalName = fName;
    fTreasury = kStartingCountryTreasury;
    FreeUnits();
    fUnitOrdinals.fill(1);
    fNextUnitSerial = 1;
    fProvinces.clear();
    // Ownership is taken from the map, so the owners must be set there before this runs. The list
    // starts in rising province number; without a map it stays empty.
    if (gMapMgr)
        for (int p = 0; p < int(gMapMgr->fProvinces.size()); ++p)
            if (gMapMgr->fProvinces[size_t(p)].fOwner == fID) fProvinces.push_back(p);
}

// A null country gives an empty string. With gSimMgr present the name is looked up there by id and
// fName is not consulted, which is why Init, SetName and ReadCountryPart copy the name to it.
std::string& TCountry::GetDisplayName(const TCountry* country, std::string& out)
{
    out.clear();
    if (!country) return out;
    if (gSimMgr) return gSimMgr->GetCountryName(out, country->fID);
    out = DisplayFormOfName(country->fName);
    return out;
}

// The string passed as out must not be the country's own fName, since it is cleared before the
// name is fetched.
std::string& TCountry::GetStoredName(const TCountry* country, std::string& out)
{
    out.clear();
    if (!country) return out;
    if (gSimMgr) return gSimMgr->CopyStoredCountryName(out, country->fID);
    out = country->fName;
    return out;
}

void TCountry::SetName(const std::string& name)
{
    fName = name;
    if (gSimMgr) gSimMgr->SetStoredCountryName(fID, fName);
}

std::string& TCountry::GetOriginalDisplayName(std::string& out) const
{
    out = DisplayFormOfName(fOriginalName);
    return out;
}

// Works the centre out on the first request and keeps it. The value -1 doubles as "not worked
// out", so a country for which the map answers -1 is asked about again at the next call.
int TCountry::GetCenterTile()
{
    if (fCentreTile == -1 && gMapMgr) fCentreTile = gMapMgr->GetCountryCenterTile(fID, true);
    return fCentreTile;
}

std::string& TCountry::MakePlaceName(std::string& out) const
{
    MakeNameForCountry(out, fID);
    return out;
}

int GetProvinceGarrisonValue(int province)
{
    return GetProvinceArmyValue(province);
}

int TCountry::GetTotalGarrisonValue() const
{
    int total = 0;
    for (int32_t province : fProvinces) total += GetProvinceGarrisonValue(province);
    return total;
}

namespace {

// The Arms of the units, worked out afresh.
int CountArmySize(const std::vector<TMilitaryUnit*>& units)
{
    // Only the Arms of each unit's cost count: a kind whose cost names no Arms adds nothing. The strength
    // measures ask for the size many times a turn: each kind's Arms come from a table made once, its last
    // entry (0) standing for a kind outside the tables.
    static const auto kArms = [] {
        // Filled at the first call and kept for the rest of the run, so a cost changed after that
        // would not show in the sizes.
        std::array<int, kNumUnitKinds + 1> arms{};
        for (int kind = 0; kind < kNumUnitKinds; ++kind) arms[size_t(kind)] = GetKindArmsCost(kind);
        return arms;
    }();
    int size = 0;
    for (const TMilitaryUnit* unit : units) {
        const int kind = unit->fKind;
        size += kArms[size_t(kind >= 0 && kind < kNumUnitKinds ? kind : kNumUnitKinds)];
    }
    return size;
}

} // namespace

// One memo for the whole program, made at first use. An entry counts only while its stamp equals
// that of the open scope, so nothing has to be cleared between scopes.
ForcesFigureMemo& ForcesFigures()
{
    static ForcesFigureMemo memo;
    return memo;
}

TForcesFigureScope::TForcesFigureScope()
{
    // A scope opened inside another keeps the outer stamp and so shares the figures already
    // counted.
    if (sDepth++ > 0) return;
    if (++sLastStamp == 0) { // the stamps wrapped: the old ones must not count again
        ForcesFigures() = ForcesFigureMemo{};
        sLastStamp = 1;
    }
    sStamp = sLastStamp;
}

// Stamp 0 means that no scope is open, which sends GetArmySize back to counting afresh. The last
// stamp given out is kept, so the next outermost scope gets a different one and the old entries
// lapse.
TForcesFigureScope::~TForcesFigureScope()
{
    if (--sDepth == 0) sStamp = 0;
}

// Inside a scope the units are counted at the first request and the figure is reused until the
// outermost scope closes. Units gained or lost in between do not show, so code that changes fUnits
// and needs the new size must ask outside the scope.
int TCountry::GetArmySize() const
{
    if (const uint32_t stamp = TForcesFigureScope::Stamp(); stamp != 0 && fID >= 0 && fID < kNumCountries) {
        ForcesFigureMemo& memo = ForcesFigures();
        const size_t i = size_t(fID);
        if (memo.fArmyStamp[i] != stamp) {
            memo.fArmy[i] = CountArmySize(fUnits);
            memo.fArmyStamp[i] = stamp;
        }
        return memo.fArmy[i];
    }
    return CountArmySize(fUnits);
}

// --- Persistence ------------------------------------------------------------------------------

void TCountry::Write(TStream& s) const
{
    // The order of these writes is the file format: ReadCountryPart takes the fields back in the
    // same order, and a great power's own fields follow the provinces.
    TObject::Write(s);
    s.WriteString(fName);
    s.WriteString(fOriginalName);
    s.WriteShort(fID);
    s.WriteShort(fStatus);
    WriteShortsBE(s, fUnitOrdinals.data(), int(fUnitOrdinals.size()));
    s.WriteShort(fNextUnitSerial);
    s.WriteLong(fTreasury);
    s.WriteLong(fCapitalTile);
    // The centre is each machine's drawing cache, filled when a screen first asks: the file holds "work it
    // out again", so that a save is the same whether or not a screen looked.
    s.WriteLong(kNoCentreTile);
    WriteShortsBE(s, fTradePolicy.data(), kNumCountries);
    // The unit list's own part of the saved form is empty; the count and the units follow.
    s.WriteLong(int32_t(fUnits.size()));
    for (const TMilitaryUnit* unit : fUnits) unit->Write(s);
    s.WriteLong(int32_t(fProvinces.size()));
    for (int32_t province : fProvinces) s.WriteLong(province);
}

void TCountry::Read(TStream& s)
{
    ReadCountryPart(s);
}

// Checks the record as it goes and returns false with the stream failed at the first bad value.
// Fields after the id go straight into the object, so a country whose read failed may be a mixture
// of old and new and must not be played on.
bool TCountry::ReadCountryPart(TStream& s)
{
    if (!IsReadableVersion(gReadVersion)) {
        s.SetFailed();
        return false;
    }
    TObject::Read(s);
    std::string name;
    std::string originalName;
    s.ReadString(name);
    s.ReadString(originalName);
    const int16_t id = s.ReadShort();
    const int16_t status = s.ReadShort();
    // The id is checked before the object or gSimMgr is touched, because the name is stored there
    // under that id.
    if (s.Failed() || !IsCountryId(id)) {
        s.SetFailed();
        return false;
    }
    fName = std::move(name);
    fOriginalName = std::move(originalName);
    fID = id;
    if (gSimMgr) gSimMgr->SetStoredCountryName(fID, fName);
    fStatus = status;
    ReadShortsBE(s, fUnitOrdinals.data(), int(fUnitOrdinals.size()));
    fNextUnitSerial = s.ReadShort();
    fTreasury = s.ReadLong();
    fCapitalTile = s.ReadLong();
    // Read to keep the stream in step with Write and checked below, but then dropped.
    const int32_t centre = s.ReadLong();
    ReadShortsBE(s, fTradePolicy.data(), kNumCountries);
    if (s.Failed()) return false;
    // A bad capital tile is replaced by -1 as well as failing the stream, so the object does not
    // keep a tile outside the map. The test of the stream a few lines down then ends the read.
    if (fCapitalTile != -1 && !IsValidTile(fCapitalTile)) fCapitalTile = -1, s.SetFailed();
    if (centre != kNoCentreTile && !IsValidTile(centre)) s.SetFailed();
    // An older file's centre (a screen's cache when it was saved) is not taken: this machine works it out.
    fCentreTile = kNoCentreTile;
    if (s.Failed()) return false;

    FreeUnits();
    const int32_t unitCount = s.ReadLong();
    // The count is checked before the loop, so a damaged number cannot start a long run of
    // allocations.
    if (s.Failed() || unitCount < 0 || unitCount > kMaxUnitsPerCountry) {
        s.SetFailed();
        return false;
    }
    for (int32_t i = 0; i < unitCount; ++i) {
        auto* unit = new TMilitaryUnit;
        // Joining ties the unit to this country, as nothing is pushed onto fUnits here. It comes
        // before the read so that a unit whose read fails already has an owner to free it.
        unit->JoinOwnerForReading(this);
        unit->Read(s);
        if (s.Failed()) return false;
    }

    fProvinces.clear();
    const int32_t provinceCount = s.ReadLong();
    if (s.Failed() || provinceCount < 0 || provinceCount > kNumProvinceSlots) {
        s.SetFailed();
        return false;
    }
    for (int32_t i = 0; i < provinceCount; ++i) {
        const int32_t province = s.ReadLong();
        if (s.Failed() || !IsValidProvince(province)) {
            s.SetFailed();
            return false;
        }
        fProvinces.push_back(province);
    }
    return true;
}

// The list is emptied into a local one before the first unit is let go, so a unit that takes
// itself out of its owner's list cannot disturb the loop.
void TCountry::FreeUnits()
{
    std::vector<TMilitaryUnit*> units;
    units.swap(fUnits);
    for (TMilitaryUnit* unit : units) {
        unit->Detach();
        unit->Free();
    }
}

void TCountry::Free()
{
    // The units and provinces are let go while the object still stands; the base class's Free has
    // to come last.
    FreeUnits();
    fProvinces.clear();
    TObject::Free();
}

// Carries the status, treasury and capital plus a fixed -1 for the centre, 14 bytes in all. Names,
// units and provinces are not part of it. TGreatPower puts its civilians after these fields.
void TCountry::WriteSyncState(TStream& s) const
{
    s.WriteShort(fStatus);
    s.WriteLong(fTreasury);
    s.WriteLong(fCapitalTile);
    s.WriteLong(kNoCentreTile); // each machine's drawing cache (see Write)
}

// All four values are read and checked before the first is stored, so a bad record leaves the
// country unchanged.
void TCountry::ReadSyncState(TStream& s)
{
    const int16_t status = s.ReadShort();
    const int32_t treasury = s.ReadLong();
    const int32_t capital = s.ReadLong();
    const int32_t centre = s.ReadLong();
    if (s.Failed() || (capital != -1 && !IsValidTile(capital)) || (centre != -1 && !IsValidTile(centre))) {
        s.SetFailed();
        return;
    }
    fStatus = status;
    fTreasury = treasury;
    fCapitalTile = capital;
    fCentreTile = kNoCentreTile; // worked out again from this machine's map when a screen asks
}

// --- Forces -----------------------------------------------------------------------------------

namespace {

// Callers may ignore the result: the unit enters the country's list in its own Init.
TMilitaryUnit* CreateUnit(TCountry* country, int kind, int province, bool giveOrder)
{
    auto* unit = new TMilitaryUnit;
    unit->Init(kind, province, country, 0);
    if (giveOrder) unit->SetOrder(2, -1);
    return unit;
}

} // namespace

// Needs the capital tile and the province list to be set. In a scenario it adds a fort level at
// the capital and stops. Otherwise each province gets three garrison units, or four at difficulty
// 3 and 4, and the national capital's province gets more. A computer great power at difficulty 4
// has nine units there: kinds 2, 2, 7, 6 and 5 and four garrison units.
void TCountry::CreateStartingForces()
{
    if (!gMapMgr) return;
    if (gSimMgr && gSimMgr->fScenario) {
        gMapMgr->AddFortLevel(GetCapitalProvince());
        return;
    }
    const int difficulty = GameDifficulty();
    const bool earlyOrders = difficulty < 2;
    // Stays null for a minor nation, which shuts it out of both ship branches below.
    const auto* power = IsGreatPower() ? dynamic_cast<const TGreatPower*>(this) : nullptr;
    const std::vector<int32_t> provinces = fProvinces; // garrisons do not change the list
    for (int32_t province : provinces) {
        const ProvinceRec* record = gMapMgr->GetProvince(province);
        if (!record) continue;
        const TileRec* capital = gMapMgr->GetTile(record->fCapitalTile);
        if (capital && (capital->fFlags & kTileNationalCapital)) {
            CreateUnit(this, 2, province, earlyOrders);
            CreateUnit(this, 2, province, earlyOrders);
            CreateUnit(this, 7, province, earlyOrders);
            gMapMgr->AddFortLevel(province);
            // A capital without a port zone gets no starting ship.
            const int portZone = power ? FindCapitalPortZone(fID) : -1;
            if (power && !power->PlayedByPerson() && difficulty == 4) {
                CreateUnit(this, 6, province, earlyOrders);
                CreateUnit(this, 5, province, earlyOrders);
                if (portZone >= 0 && gCreateShip) gCreateShip(3, portZone, fID);
            } else if (power && power->PlayedByPerson() && difficulty == 0) {
                // The person's ship starts in the first zone beside the port, while the computer's
                // starts in the port zone itself. Both zones must exist, so the answer for a
                // missing port is not used.
                const int seaZone = GetFirstNeighbourZone(portZone);
                if (portZone >= 0 && seaZone >= 0 && gCreateShip) gCreateShip(3, seaZone, fID);
            }
        }
        AddGarrisonUnit(province);
        AddGarrisonUnit(province);
        AddGarrisonUnit(province);
        if (difficulty > 2) {
            AddGarrisonUnit(province);
            if (!IsGreatPower()) CreateUnit(this, 7, province, false);
        }
        // A map name that starts with '+' gives each province one more unit of kind 2, with its
        // order whatever the difficulty.
        if (!gMapMgr->fMapName.empty() && gMapMgr->fMapName[0] == '+') CreateUnit(this, 2, province, true);
    }
    // Naming waits until all the units exist, so the ordinals follow the order in which they were
    // made.
    NameNewUnits();
}

// Kind 16 is tried before kind 8, so the higher one wins when both are available. Minor nations,
// and great powers without a tech manager, get kind 0.
void TCountry::AddGarrisonUnit(int province)
{
    int kind = 0;
    if (IsGreatPower() && gTechMgr) {
        if (gTechMgr->IsUnitKindAvailable(fID, 16))
            kind = 16;
        else if (gTechMgr->IsUnitKindAvailable(fID, 8))
            kind = 8;
    }
    CreateUnit(this, kind, province, true);
}

// Returns the change and not the balance, and sets no floor: 5000 with a delta of -6000 leaves
// -1000 and returns -6000.
int32_t TCountry::AdjustTreasury(int32_t delta)
{
    fTreasury += delta;
    return delta;
}

// Units of the highest kinds carry a prefix and a place name that must fit in 15 characters
// together. The draws are bounded: a prefix that leaves little room would otherwise draw forever,
// so after a number of draws the last place name is cut to the room there is.
void TCountry::NameNewUnits()
{
    for (TMilitaryUnit* unit : fUnits) {
        // Units that have a name are passed over, so the method can be called after each batch of
        // new units.
        if (!unit->fName.empty()) continue;
        std::string name;
        if (unit->fKind > 26) {
            std::string prefix;
            if (gSimMgr) gSimMgr->GetListString(kListUnitNamePrefix, 0, prefix);
            // A prefix of 6 characters leaves 9 for the place. The space put between them is not
            // counted, so the finished name can be 16 long. A prefix of 15 or more leaves no room,
            // and the name is then the prefix alone.
            const int room = std::max(0, kUnitNameRoom - int(prefix.size()));
            std::string place;
            for (int draw = 0; draw < kUnitNameDraws; ++draw) {
                MakePlaceName(place);
                if (int(place.size()) <= room) break;
            }
            if (int(place.size()) > room) place.resize(size_t(room));
            name = place.empty() ? prefix : prefix + " " + place;
        } else {
            // The clamp keeps the kind usable as an index: a negative kind is named and counted as
            // kind 0.
            const int kind = std::clamp<int>(unit->fKind, 0, kNumUnitKinds - 1);
            std::string ordinal;
            std::string kindName;
            if (gSimMgr) {
                gSimMgr->FormatOrdinal(fUnitOrdinals[size_t(kind)], ordinal);
                gSimMgr->GetListString(kListUnitKinds, kind, kindName);
            } else {
                ordinal = std::to_string(fUnitOrdinals[size_t(kind)]);
            }
            name = ordinal + " " + kindName;
            ++fUnitOrdinals[size_t(kind)];
        }
        unit->fName = name;
        ++fNextUnitSerial;
    }
}

// Answers -1 when there is no map or the map has no record for the capital tile.
int TCountry::GetCapitalProvince() const
{
    const TileRec* tile = gMapMgr ? gMapMgr->GetTile(fCapitalTile) : nullptr;
    return tile ? tile->fProvince : -1;
}

void TCountry::ReinforceGarrisons()
{
    const int turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    // True once in eight turns: turn 6 passes (6 / 4 is 1, remainder 2) and so does 14, while turn
    // 10 fails because 10 / 4 is even. Without gSimMgr the turn is 0 and nothing happens.
    if ((turn / 4) % 2 != 1 || turn % 4 != 2 || !gMapMgr) return;
    const int wanted = IsGreatPower() ? 4 : 3;
    const std::vector<int32_t> provinces = fProvinces;
    for (int32_t province : provinces) {
        int garrison = 0;
        for (const TMilitaryUnit* unit = gMapMgr->GetFirstUnit(province); unit; unit = unit->NextInProvince())
            if (unit->GetUnitClass() == 0) ++garrison;
        // At most one unit per province is added at a time, so a province two short on turn 6
        // waits until turn 14 at the earliest for the second.
        if (garrison < wanted) AddGarrisonUnit(province);
    }
}

// --- Trade policy and status ------------------------------------------------------------------

void TCountry::SetTradePolicy(int country, int value)
{
    if (country == fID || !IsCountryId(country)) return;
    fTradePolicy[size_t(country)] = int16_t(value);
}

// Mode 0 is conquest, mode 1 entry into an empire, and other values restore independence. The
// event is sent before anything changes here.
void TCountry::Surrender(int to, int mode)
{
    if (gSimMgr && gSimMgr->fNetworkRole == 1 && gSendCountryEvent) gSendCountryEvent(fID, to, mode);
    // Must stay a named object: it lasts to the end of the call and so covers the treaty and
    // status changes below, where an unnamed one would end at once.
    const CountryEventScope everyMachine;
    if (mode == 1 && gDiplomacyMgr) {
        gDiplomacyMgr->SetTreatyStateFully(fID, to, 5);
        gDiplomacyMgr->SetTreatyStateFully(to, fID, 5);
    }
    if (IsGreatPower() && gSimMgr) gSimMgr->DecrementGreatPowerCount();
    if (mode == 0)
        BeConquered(to);
    else if (mode == 1)
        JoinEmpire(to);
    else
        RestoreIndependence();
}

// Conquest by power 3 gives status 103. The other countries in play go back to normal trade with
// this one; the conqueror's own policy toward it is left alone.
void TCountry::BeConquered(int conqueror)
{
    fStatus = int16_t(conqueror + kStatusConqueredBase);
    for (int c = 0; c < kNumCountries; ++c)
        if (c != fID && c != conqueror && IsActive(c)) gCountries[c]->ResetTradePolicyToward(fID, 100);
    if (gDiplomacyMgr) gDiplomacyMgr->ResetEmbassiesOf(fID);
}

void TCountry::JoinEmpire(int greatPower)
{
    // Has to be set before the loop: with 200 as its argument, ResetTradePolicyToward finds the
    // new overlord by reading this status from gCountries. Joining power 3 gives 203.
    fStatus = int16_t(greatPower + kStatusEmpireBase);
    SetTradePolicy(greatPower, kTradePolicyNormal);
    for (int c = 0; c < kNumCountries; ++c)
        if (c != fID && c != greatPower && IsActive(c)) gCountries[c]->ResetTradePolicyToward(fID, 200);
    if (gDiplomacyMgr) gDiplomacyMgr->ResetEmbassiesOf(fID);
}

void TCountry::RestoreIndependence()
{
    fName = fOriginalName;
}

// Takes out the first match and keeps the order of the others; a province not in the list is
// ignored. The map's record of the owner is not changed here.
void TCountry::RemoveProvince(int province)
{
    const auto it = std::find(fProvinces.begin(), fProvinces.end(), province);
    if (it != fProvinces.end()) fProvinces.erase(it);
}

// Does not look for a duplicate, so the caller must not add a province that is already listed:
// RemoveProvince would take out one entry and leave the other.
void TCountry::AddProvince(int province)
{
    fProvinces.push_back(province);
}

void TCountry::ResetTradePolicyToward(int country, int how)
{
    if (country == fID || !IsCountryId(country)) return;
    if (how != 200) {
        fTradePolicy[size_t(country)] = kTradePolicyNormal;
        return;
    }
    // With 200 the policy toward the country's overlord is copied. If country 9 has status 203 and
    // this country holds 300 toward power 3, it now holds 300 toward 9 too. An independent country
    // stands as its own overlord, so its entry keeps its value.
    int overlord = country;
    if (const TCountry* other = gCountries[country]) {
        if (IsEmpireStatus(other->fStatus))
            overlord = other->fStatus - kStatusEmpireBase;
        else if (IsConqueredStatus(other->fStatus))
            overlord = other->fStatus - kStatusConqueredBase;
    }
    // The check is needed because conquered statuses run up to 199: a status of 150 would give 50,
    // which is no country.
    if (IsCountryId(overlord)) fTradePolicy[size_t(country)] = fTradePolicy[size_t(overlord)];
}

// --- Province desirability --------------------------------------------------------------------

int TProvinceDesirabilityList::Compare(const ProvinceDesirabilityRec& a, const ProvinceDesirabilityRec& b)
{
    if (b.fDesirability < a.fDesirability) return 1;
    if (b.fDesirability > a.fDesirability) return -1;
    // Two calls with the same equal records can disagree, so this comparison must not be given to
    // std::sort, which needs a consistent order. Each tie also uses up a draw of the generator.
    return (RunTimeRand() & 1) ? 1 : -1;
}

// Walks from the front: with 10 and 20 in the list, 15 passes 10 and stops at 20, giving 10, 15,
// 20. Among equals a coin is drawn at each one, so the place between them varies.
void TProvinceDesirabilityList::InsertSorted(const ProvinceDesirabilityRec& record)
{
    auto it = fRecords.begin();
    while (it != fRecords.end() && Compare(record, *it) == 1) ++it;
    fRecords.insert(it, record);
}
