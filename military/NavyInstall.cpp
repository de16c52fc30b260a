// The navy joins the game: ships made by the cities and at game start, the zones' questions about fleets,
// the navy turn of the military phase, the economy's ship figures, technology's ship hooks, the army's
// invasion capacity, the navy's battle reports and the navy record of the saved game.
#include <algorithm>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NavyHooks.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/TechHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

namespace {

TNavyMgr& Navy()
{
    if (!gNavyMgr) gNavyMgr = new TNavyMgr;
    return *gNavyMgr;
}

// A navy read from a file, kept apart until the whole file has read.
struct StagedNavy {
    TShip* fShips = nullptr;
    TAdmiral* fAdmirals = nullptr;
    TNavyMgr* fManager = nullptr;
    bool fHeld = false;
};
StagedNavy sStaged;

// Swaps the global lists with the staged ones.
void SwapWithStaged()
{
    std::swap(gFirstShip, sStaged.fShips);
    std::swap(gFirstAdmiral, sStaged.fAdmirals);
    std::swap(gNavyMgr, sStaged.fManager);
}

void FreeCurrentNavy()
{
    DeleteNavyQuietly();
}

void DiscardPart()
{
    if (!sStaged.fHeld) return;
    SwapWithStaged();
    FreeCurrentNavy();
    SwapWithStaged();
    sStaged = StagedNavy{};
}

constexpr int kMaxZonesWithPresence = kMaxOpenSeaZones + kMaxPortZones;

// The great powers with ships in each sea zone (the zones' presence bits), which the port pass and the
// computer players read: a bit stays from a ship's arrival until the fleets' markers are next updated, so it
// cannot be told from the ships alone. A count, then each zone with any bit: its number and its bits.
void WriteZonePresence(TStream& s)
{
    int16_t count = 0;
    for (const TZone* z = gZoneList; z; z = z->fNext) count += z->fPresence != 0;
    s.WriteShort(count);
    for (const TZone* z = gZoneList; z; z = z->fNext)
        if (z->fPresence != 0) {
            s.WriteShort(z->fNumber);
            s.WriteShort(int16_t(z->fPresence));
        }
}

// Read into the zones of the file being read; a number no zone has is damage.
void ReadZonePresence(TStream& s)
{
    for (TZone* z = gZoneList; z; z = z->fNext) z->fPresence = 0;
    const int16_t count = s.ReadShort();
    if (s.Failed() || count < 0 || count > kMaxZonesWithPresence) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < count && !s.Failed(); ++i) {
        const int16_t number = s.ReadShort();
        const uint16_t presence = uint16_t(s.ReadShort());
        TZone* zone = s.Failed() ? nullptr : FindZoneByNumber(number);
        if (!zone) {
            s.SetFailed();
            return;
        }
        zone->fPresence = presence;
    }
}

// The invasions carried out at sea in the last military phase (TNavyMgr::fInvasionMask): they stay until the
// next one begins, and the computer's invasions give their landing orders by them before it. A count, then
// each province with any bit: its number and its bits.
void WriteInvasionMask(TStream& s)
{
    const auto& mask = Navy().fInvasionMask;
    s.WriteShort(int16_t(std::count_if(mask.begin(), mask.end(), [](uint8_t bits) { return bits != 0; })));
    for (size_t p = 0; p < mask.size(); ++p)
        if (mask[p] != 0) {
            s.WriteShort(int16_t(p));
            s.WriteChar(mask[p]);
        }
}

// Read into the navy manager being read; a province outside the list, one named twice or one without bits is
// damage.
void ReadInvasionMask(TStream& s)
{
    auto& mask = Navy().fInvasionMask;
    mask.fill(0);
    const int16_t count = s.ReadShort();
    if (s.Failed() || count < 0 || count > kNumProvinceSlots) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < count && !s.Failed(); ++i) {
        const int16_t province = s.ReadShort();
        const uint8_t bits = uint8_t(s.ReadChar());
        if (s.Failed() || province < 0 || province >= kNumProvinceSlots || bits == 0 ||
            mask[size_t(province)] != 0) {
            s.SetFailed();
            return;
        }
        mask[size_t(province)] = bits;
    }
}

void WritePart(TStream& s)
{
    Navy().Write(s);
    WriteZonePresence(s);
    WriteInvasionMask(s);
}

// Holds the staged navy in the globals while it is read, and swaps back however the read ends (a cut
// file ends it by an exception).
class StagedScope {
public:
    StagedScope() { SwapWithStaged(); }
    ~StagedScope() { SwapWithStaged(); }
    StagedScope(const StagedScope&) = delete;
    StagedScope& operator=(const StagedScope&) = delete;
};

void ReadPart(TStream& s)
{
    DiscardPart();
    sStaged.fHeld = true;
    sStaged.fManager = new TNavyMgr;
    StagedScope scope; // the globals hold the staged (empty) navy now
    // Files before the navy record was kept hold none.
    if (EffectiveReadVersion() >= kVersionNavyRecord) gNavyMgr->Read(s);
    // Older files hold no presence: their zones show none until the fleets' markers are next updated.
    if (EffectiveReadVersion() >= kVersionTurnCarryOver && !s.Failed()) ReadZonePresence(s);
    // Older files hold no invasions carried out: the next military phase's orders land no troops by them.
    if (EffectiveReadVersion() >= kVersionMilitaryCarryOver && !s.Failed()) ReadInvasionMask(s);
}

void CommitPart()
{
    if (!sStaged.fHeld) return;
    FreeCurrentNavy();
    SwapWithStaged();
    sStaged = StagedNavy{};
}

TShip* BestShipIn(const TZone* zone, int country)
{
    TShip* best = nullptr;
    for (TShip* s = GetFirstShip(); s; s = s->fNext)
        if (s->fZone == zone && s->fOwner == country) best = BetterFlagship(s, best, false);
    return best;
}

void InstallNavalHooks()
{
    gNavalHooks.fForEachShip = [](void (*visit)(const ZoneShipView&, void*), void* context) {
        for (const TShip* s = GetFirstShip(); s; s = s->fNext) {
            ZoneShipView view;
            view.owner = s->fOwner;
            view.shipClass = s->fClass;
            view.zone = s->fZone;
            view.taskForce = s->fTaskForce;
            view.holdState = s->fHoldState;
            view.taskForceDone = s->fTaskForce && s->fTaskForce->fDone;
            view.taskForceMission = s->fTaskForce ? s->fTaskForce->fMission : 0;
            visit(view, context);
        }
    };
    gNavalHooks.fHasFreeShips = [](const TZone* zone, int country, bool includeHeld) {
        for (const TShip* s = GetFirstShip(); s; s = s->fNext)
            if (s->fZone == zone && s->fOwner == country && !s->fTaskForce &&
                (includeHeld || s->fHoldState == 0))
                return true;
        return false;
    };
    gNavalHooks.fFindAdmiral = [](const TZone* zone, int country) -> TAdmiral* {
        const TShip* best = BestShipIn(zone, country);
        return best ? best->fAdmiral : nullptr;
    };
    gNavalHooks.fDescribeBestShip = [](const TZone* zone, int country, std::string& ship,
                                       std::string& admiral) {
        const TShip* best = BestShipIn(zone, country);
        if (!best) return false;
        ship = best->fName;
        admiral = best->fAdmiral ? best->fAdmiral->fName : std::string();
        return true;
    };
    gNavalHooks.fFormTaskForce = [](TZone* zone, int country) -> TTaskForce* {
        auto* t = new TTaskForce(zone, country);
        t->GatherShipsInZone(false);
        if (t->fShips.empty()) {
            t->Free();
            return nullptr;
        }
        t->UpdatePosture();
        return t;
    };
    gNavalHooks.fTaskForceZone = [](const TTaskForce* t) { return t ? t->fZone : nullptr; };
    gNavalHooks.fTaskForceOwner = [](const TTaskForce* t) { return t ? int(t->fOwner) : -1; };
    gNavalHooks.fMoveTaskForce = [](TTaskForce* t, TZone* zone, int country) {
        t->MoveToZone(country, zone);
    };
    gNavalHooks.fGatherShips = [](TTaskForce* t, TZone* zone) {
        t->fZone = zone;
        t->GatherShipsInZone(false);
    };
    gNavalHooks.fFreeTaskForce = [](TTaskForce* t) { t->Free(); };
    gNavalHooks.fUpdateTaskForceMarker = [](TTaskForce* t) { t->UpdateMapMarker(); };
    gNavalHooks.fClearTaskForceMarker = [](TTaskForce* t) { t->ClearMapMarker(); };
    gNavalHooks.fMarkInvasions = [](int localPower) {
        if (!gNavyMgr || !gMapMgr) return;
        for (TTaskForce* t = gNavyMgr->fFirstTaskForce; t; t = t->fNext)
            if (t->fMission == kMissionInvade && t->fTargetProvince &&
                t->fTargetProvince->fOwner == localPower && t->fZone) {
                // The invader's fleet marker off the threatened coast, naming the task force by its
                // ordinal, so a click there reports that fleet.
                const int tile = t->fZone->FindCoastTileFacing(t->GetTargetProvinceIndex());
                if (TileRec* rec = gMapMgr->GetTile(tile)) {
                    rec->fZoneMarker = int8_t(kMarkerFirstFleet + t->fOwner);
                    rec->fZonePresence = int16_t(GetTaskForceOrdinal(t));
                }
            }
    };
    gNavalHooks.fResetNavy = [] {
        if (gNavyMgr) gNavyMgr->Reset();
    };
}

} // namespace

void InstallNavy()
{
    SortShipClassOrders();
    gCreateShip = [](int shipClass, int zone, int owner) {
        CreateShip(shipClass, zone >= 0 ? FindZoneByNumber(zone) : nullptr, owner, nullptr);
    };
    gCreateFlagship = [](int shipClass, int zone, int owner) {
        TShip* ship = CreateShip(shipClass, zone >= 0 ? FindZoneByNumber(zone) : nullptr, owner, nullptr);
        if (!ship) return;
        if (TAdmiral* admiral = NewAdmiral(owner)) admiral->SetFlagship(ship);
    };
    InstallNavalHooks();
    gNavyHooks.fNewGame = [] {
        FreeCurrentNavy();
        gNavyMgr = new TNavyMgr;
    };
    gNavyHooks.fMilitaryPhase = [] {
        Navy().BeginMilitaryPhase(1);
        Navy().ResolveMovesAndBattles();
    };
    gNavyHooks.fFinishMilitaryPhase = [] { Navy().FinishMilitaryPhase(); };
    gAddNavalReport = [](BattleReportRec& report) {
        if (gArmyMgr) gArmyMgr->AddBattleReport(report);
    };
    gRemoveNavyOf = [](int country) { Navy().RemoveCountry(country); };
    gListShipsOf = [](int power, std::vector<ShipFigureRec>& out) {
        out.clear();
        for (const TShip* s = GetFirstShip(); s; s = s->fNext)
            if (s->fOwner == power)
                out.push_back({s->fClass, s->fExperience, int16_t(s->fZone ? GetZoneNumber(s->fZone) : -1),
                               s->GetValue()});
    };
    gCountFleetTroopsOf = [](int power) {
        int troops = 0;
        for (const TShip* s = GetFirstShip(); s; s = s->fNext)
            if (s->fOwner == power) troops += GetShipClassTroopCapacity(s->fClass);
        return troops;
    };
    gTechnologyHooks.fComputeShipRatingNorms = &ComputeShipRatingNorms;
    gTechnologyHooks.fScrapUnavailableShips = [](int power, ShipScrapRec& out) {
        out = ShipScrapRec{};
        std::vector<TAdmiral*> seatless;
        for (TShip* s = GetFirstShip(); s;) {
            TShip* next = s->fNext;
            if (s->fOwner == power && gTechMgr && !gTechMgr->IsShipClassAvailable(power, s->fClass)) {
                ++out.fScrapped;
                out.fExperienceHundreds += s->fExperience / 100;
                // The admiral goes ashore and boards another ship once the scrapping is done.
                if (TAdmiral* admiral = s->fAdmiral) {
                    admiral->SetFlagship(nullptr);
                    seatless.push_back(admiral);
                }
                s->Sink();
            }
            s = next;
        }
        for (TAdmiral* admiral : seatless) admiral->ChooseFlagship();
        for (const TShip* s = GetFirstShip(); s; s = s->fNext) out.fRemaining += s->fOwner == power;
    };
    gTechnologyHooks.fAddShipExperience = [](int power, int points) {
        for (TShip* s = GetFirstShip(); s; s = s->fNext)
            if (s->fOwner == power) s->AddExperience(points);
    };
    gGetInvasionCapacity = [](int power, int province) {
        return gNavyMgr ? gNavyMgr->GetInvasionCapacity(power, province, nullptr) : 0;
    };
    gInvasionCarriedOut = [](int power, int province) {
        return gNavyMgr && gNavyMgr->InvasionCarriedOut(power, province);
    };
    gBestShipOffProvince = [](int power, int province, ShipSighting& sighting) {
        TShip* best = nullptr;
        for (TShip* s = GetFirstShip(); s; s = s->fNext)
            if (s->fOwner == power && s->fZone && s->fZone->HasAdjacentProvince(province))
                best = BetterFlagship(s, best, false);
        if (!best) return false;
        sighting.fShip = best->fName;
        sighting.fHasAdmiral = best->fAdmiral != nullptr;
        sighting.fAdmiral = best->fAdmiral ? best->fAdmiral->fName : std::string();
        sighting.fAdmiralSkill = best->fAdmiral ? best->fAdmiral->fSkill : 0;
        return true;
    };
    gSavedGameParts[kPartNavy] = {&WritePart, &ReadPart, &CommitPart, &DiscardPart};
    Navy();
}

void RemoveNavy()
{
    gCreateShip = nullptr;
    gCreateFlagship = nullptr;
    gNavalHooks = TNavalHooks{};
    gNavyHooks = NavyHooks{};
    gAddNavalReport = nullptr;
    gRemoveNavyOf = nullptr;
    gListShipsOf = nullptr;
    gCountFleetTroopsOf = nullptr;
    gTechnologyHooks.fComputeShipRatingNorms = nullptr;
    gTechnologyHooks.fScrapUnavailableShips = nullptr;
    gTechnologyHooks.fAddShipExperience = nullptr;
    gGetInvasionCapacity = nullptr;
    gInvasionCarriedOut = nullptr;
    gBestShipOffProvince = nullptr;
    gSavedGameParts[kPartNavy] = {};
    DiscardPart();
    FreeCurrentNavy();
}
