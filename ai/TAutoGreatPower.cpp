// The computer great power: set-up with its ministers, its turn hooks and its saved form.
#include "ai/TAutoGreatPower.h"

#include <algorithm>

#include "ai/DefenseMinister.h"
#include "ai/ForeignPersonalities.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/StrengthEvaluation.h"
#include "military/UArmyMgr.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TAutoGreatPower::kRuntimeClass =
    os::DeclareClass<TAutoGreatPower, TGreatPower>("TAutoGreatPower");
static const os::ClassRegistrar sRegisterTAutoGreatPower(TAutoGreatPower::kRuntimeClass);

namespace {

constexpr int kComputerTreasury = 10000;
constexpr int kOfferJoinEmpire = 301;
constexpr int kOfferAlliance = 302;
constexpr int kOfferNonAggression = 303;
constexpr int kOfferOtherEmpire = 306;
constexpr int kFirstReserved = kCannedFood; // Food .. Fuel carry a reserved supply
constexpr int kReservedStep = 4;
constexpr int kOfferNotAsked = 1;
constexpr int kMaxRelation = 255;
constexpr int kMaxRunTimeRand = 32767;
constexpr int kExcludedBid = -1;
constexpr int kSupplyAnswer = 10; // the most a computer power offers another one that asks

bool IsReserved(int c)
{
    return c >= kFirstReserved && c < kFirstReserved + kNumReservedSupply;
}

template <class T> void Replace(T*& field, T* minister)
{
    TObject::Free(field);
    field = minister;
}

TGreatPower* MakeComputerPower(int power, int interior, int foreign, int defence)
{
    // A new game starts the shared caches and counters afresh; a load does once the whole file was read
    // (AfterGameLoaded), so that a file refused half-way leaves the running game's as they were.
    if (!gLoadingSavedGame) ResetComputerPlayerCaches();
    auto* gp = new TAutoGreatPower;
    gp->Init(power, kPlayerComputerKind, interior, foreign, defence);
    if (!gLoadingSavedGame) gp->CreateInitialMissions();
    return gp;
}

// A loaded game plays on as the game that was saved: the shared caches start afresh (they are remade as the
// game that was never saved remakes them), the counters the records carry are put back, and every mission takes
// back its ships, units and task force.
void AfterGameLoaded()
{
    ResetComputerPlayerCaches();
    int32_t allowances = 0;
    for (TGreatPower* power : gGreatPowers)
        if (auto* computer = dynamic_cast<TAutoGreatPower*>(power)) {
            allowances = std::max(allowances, computer->fArmsAllowancesRead);
            computer->fArmsAllowancesRead = -1;
        }
    SetArmsAllowancesSet(allowances);
    ResolveAllMissionForces();
}

// The map knows no province a power cannot reach yet: every province counts as reachable.
bool Unreachable(int province, int power)
{
    return false;
}

bool IsProvince(int province)
{
    return province >= 0 && province < kNumProvinceSlots;
}

// The first zone next to the country's home port zone (the first port zone laid out for it); -1 when it has
// none or the zone has no neighbour.
int FirstNeighbourOfHomePort(int country)
{
    const TPortZone* home = FindPortZoneByOwnerTile(country);
    if (!home || home->fNeighbours.empty()) return -1;
    return GetZoneNumber(home->fNeighbours.front());
}

} // namespace

bool IsWarOneSided(int a, int b)
{
    if (!gDiplomacyMgr || !gDiplomacyMgr->AtWarWithAnyone(a)) return false;
    for (int i = 0; i < kNumGreatPowers; ++i)
        if (gDiplomacyMgr->AreAtWar(i, a) && !gDiplomacyMgr->AreAtWar(b, i)) return true;
    return false;
}

void InstallComputerPlayers(bool install)
{
    gMakeComputerPower = install ? &MakeComputerPower : nullptr;
    InstallStrengthMeasures(install);
    InstallMissionLinks(install);
    gAfterGameLoaded = install ? &AfterGameLoaded : nullptr;
    gGatherComputerPlayerFacts = install ? &GatherComputerPlayerFacts : nullptr;
}

TAutoGreatPower* HandPowerToComputer(int power)
{
    if (power < 0 || power >= kNumGreatPowers) return nullptr;
    TGreatPower* old = gGreatPowers[power];
    if (!old || !old->fHuman || old->IsKindOf(&TAutoGreatPower::kRuntimeClass)) return nullptr;
    const int defence = RunTimeRand() % 5;
    const int foreign = RunTimeRand() % 6;
    const int interior = RunTimeRand() % 4;
    // The set-up below names the country afresh; the game's stored name is the old power's.
    std::string storedName;
    if (gSimMgr) storedName = gSimMgr->fCountryNames[size_t(power)];
    auto* gp = new TAutoGreatPower;
    gp->Init(power, kPlayerComputerKind, interior, foreign, defence);
    gp->TakeOverFrom(*old);
    if (gSimMgr) {
        gSimMgr->SetStoredCountryName(power, storedName);
        StartBlockRec& block = gSimMgr->fStartBlock;
        block.fPlayerKind[size_t(power)] = kPlayerComputer;
        // A loaded game makes the power again with these kinds before it reads the ministers' records.
        block.fInterior[size_t(power)] = int16_t(interior);
        block.fForeign[size_t(power)] = int16_t(foreign);
        block.fDefence[size_t(power)] = int16_t(defence);
    }
    gGreatPowers[power] = gp;
    gCountries[power] = gp;
    gp->CreateInitialMissions();
    if (gDiplomacyMgr)
        for (int c = 0; c < kNumCountries; ++c)
            if (c != power && gDiplomacyMgr->AreAtWar(power, c)) gp->fAIFlags[size_t(c)] = 1;
    old->Free();
    return gp;
}

void TAutoGreatPower::Init(int country, int playerKind, int interiorKind, int foreignKind, int defenceKind)
{
    TGreatPower::Init(country, playerKind == kPlayerComputerKind ? 0 : playerKind);
    fTreasury = kComputerTreasury;
    fReservedSupply.fill(0);

    TPersonalityDefenseMinister* defence = MakeDefenseMinister(defenceKind);
    if (defence) defence->InitPersonality(country);
    Replace<TDefenseMinister>(fDefenceMinister, defence);

    TForeignMinister* foreign = MakeForeignMinister(foreignKind);
    if (foreign) foreign->Init(country);
    Replace(fForeignMinister, foreign);

    TPlanningInteriorMinister* interior = MakeInteriorMinister(interiorKind);
    if (interior) {
        interior->Init(country);
        interior->SetPlanningMode(1, 2);
    }
    Replace<TCityInteriorMinister>(fInteriorMinister, interior);

    fProvinceMarks.fill(0);
    fZoneMarks.fill(0);
    FreeAllMissions();
}

void TAutoGreatPower::AddMission(int type, int province, int zone, int target)
{
    if (IsProvince(province) && fProvinceMarks[size_t(province)] != 1) return;
    if (province >= 0 && !IsProvince(province)) return;
    const bool zoneGiven = zone >= 0 && zone < kNumZoneMarks;
    if (zoneGiven && target < 0 && fZoneMarks[size_t(zone)] != 1) return;
    TMission* mission = nullptr;
    if (zoneGiven && province < 0 && target < 0)
        mission =
            MakeMission(fID, type == kMissionTypeBlockade ? kMissionTypeBlockade : kMissionTypeDefend, -1, zone, -1);
    else
        mission = MakeMission(fID, type, province, zoneGiven ? zone : -1, target);
    if (!mission) {
        WorldPromptHooks().ShowMessageBox("Nil Pointer", 0);
        return;
    }
    fMissions.push_back(mission);
    if (IsProvince(province)) fProvinceMarks[size_t(province)] = 2;
    if (zoneGiven && target < 0) fZoneMarks[size_t(zone)] = 2;
    if (IsProvince(target)) fProvinceMarks[size_t(target)] = 2;
}

void TAutoGreatPower::CreateInitialMissions()
{
    for (int32_t province : fProvinces) {
        if (!IsProvince(province)) continue;
        SetProvinceCandidate(province, 1);
        AddMission(kMissionTypeDefend, province, -1, -1);
    }
    CreateHomeSeaMissions();
    AddMission(kMissionTypeScattered, -1, -1, -1);
}

void TAutoGreatPower::CreateHomeSeaMissions()
{
    // The home port is founded with the capital, after the power is made: the missions come with the
    // first port, once (the home zone's mark stays 2 from then on, and is saved).
    const TPortZone* home = FindPortZoneByOwnerTile(fID);
    const int own = home ? GetZoneNumber(home) : -1;
    if (own < 0 || own >= kNumZoneMarks || fZoneMarks[size_t(own)] == 2) return;
    // Sea control next to the home port, when the port zone has a neighbour; then the escort at home.
    const int neighbour = FirstNeighbourOfHomePort(fID);
    if (neighbour >= 0) {
        SetZoneMark(neighbour, 1);
        AddMission(kMissionTypeDefend, -1, neighbour, -1);
    }
    SetZoneMark(own, 1);
    AddMission(kMissionTypeDefend, -1, own, -1);
}

bool TAutoGreatPower::HasMission(int type, int province, int zone) const
{
    return std::any_of(fMissions.begin(), fMissions.end(),
                       [&](const TMission* m) { return m->Matches(type, province, zone); });
}

void TAutoGreatPower::MadePeaceWith(int country)
{
    // The attacks and invasions aimed at the former enemy end with the war; left alive they would
    // declare it again at once.
    for (auto it = fMissions.begin(); it != fMissions.end();) {
        TMission* mission = *it;
        if (mission->fOpponent != country || !mission->AsArmyMission()) {
            ++it;
            continue;
        }
        it = fMissions.erase(it);
        ClearMissionMarks(*mission, false);
        TObject::Free(mission);
    }
}

void TAutoGreatPower::FreeAllMissions()
{
    std::vector<TMission*> missions;
    missions.swap(fMissions);
    for (TMission* mission : missions) TObject::Free(mission);
}

void TAutoGreatPower::AdmitToEmpire(int nation)
{
    TGreatPower::AdmitToEmpire(nation);
    const TCountry* country = nation >= 0 && nation < kNumCountries ? gCountries[nation] : nullptr;
    if (!country) return;
    for (int32_t province : country->fProvinces) {
        if (!IsProvince(province)) continue;
        fProvinceMarks[size_t(province)] = 1;
        AddMission(kMissionTypeDefend, province, -1, -1);
    }
    const int neighbour = FirstNeighbourOfHomePort(nation);
    if (neighbour >= 0) {
        SetZoneMark(neighbour, 1);
        AddMission(kMissionTypeDefend, -1, neighbour, -1);
    }
}

void TAutoGreatPower::Free()
{
    FreeAllMissions();
    TGreatPower::Free();
}

TPlanningInteriorMinister* TAutoGreatPower::Interior() const
{
    return dynamic_cast<TPlanningInteriorMinister*>(fInteriorMinister);
}

void TAutoGreatPower::RunInteriorMinister()
{
    if (fCity && fInteriorMinister) fInteriorMinister->RunTurn();
}

void TAutoGreatPower::RunIndustryTurn()
{
    if (!fCity) return;
    CollectTerritoryProduction();
    DevelopProvinces();
}

int16_t TAutoGreatPower::CollectTerritoryProduction()
{
    TGreatPower::CollectTerritoryProduction();
    const int16_t fish = fSupply[kFish];
    fSupply[kLivestock] = Clamp16(fSupply[kLivestock] + fish);
    fSupply[kFish] = 0;
    return fish;
}

void TAutoGreatPower::RunCivilianTurn()
{
    if (!fCity || !fInteriorMinister) {
        TGreatPower::RunCivilianTurn();
        return;
    }
    fInteriorMinister->RunCivilians();
}

void TAutoGreatPower::RunMilitaryTurn()
{
    TGreatPower::RunMilitaryTurn();
    if (fCity) CreateHomeSeaMissions();
    if (fCity && fDefenceMinister) fDefenceMinister->RunMilitaryTurn();
}

void TAutoGreatPower::RemakeLegacyMissions()
{
    for (TMission*& mission : fMissions) {
        if (!mission->fLegacy.fPresent) continue;
        // An older file's mission is made again from its factory arguments, in the installed game.
        const TMission::LegacyRecord legacy = mission->fLegacy;
        TMission* made = MakeMission(fID, legacy.fType, legacy.fProvince, legacy.fZone, legacy.fTarget);
        if (!made) continue; // the plain record stays and does nothing
        TObject::Free(mission);
        mission = made;
    }
}

void TAutoGreatPower::AnswerIncomingOffers()
{
    if (fCity && fForeignMinister)
        for (size_t i = 0; i < fIncomingOffers.size(); ++i) fForeignMinister->AnswerProposal(int(i + 1));
    EndDiplomacyTurn();
}

void TAutoGreatPower::RunForeignPolicy()
{
    if (fCity && fForeignMinister) fForeignMinister->RunDiplomacyTurn();
}

bool TAutoGreatPower::PayMoneyLenders()
{
    return false;
}

void TAutoGreatPower::ShowGameOver()
{
    constexpr int kEveryMachine = -3;
    if (gSimMgr && gSimMgr->fNetworkRole != 0 && gSendGameControl)
        gSendGameControl(os::MakeFourCC("lost"), fID, kEveryMachine);
}

void TAutoGreatPower::AddIncomingOffer(int country, int code)
{
    if (code == kOfferJoinEmpire || code == kOfferNonAggression) return;
    if ((code == kOfferAlliance || code == kOfferOtherEmpire) && IsWarOneSided(country, fID)) return;
    TGreatPower::AddIncomingOffer(country, code);
}

void TAutoGreatPower::AddProvince(int province)
{
    TGreatPower::AddProvince(province);
    // A nation's province that passes to its great power keeps the defence it had in the empire.
    if (!IsProvince(province) || HasMission(kMissionTypeDefend, province, -1)) return;
    SetProvinceCandidate(province, 1);
    AddMission(kMissionTypeDefend, province, -1, -1);
}

void TAutoGreatPower::RemoveProvince(int province)
{
    for (auto it = fMissions.begin(); it != fMissions.end(); ++it)
        if ((*it)->Matches(kMissionTypeDefend, province, -1)) {
            TMission* mission = *it;
            fMissions.erase(it);
            TObject::Free(mission);
            break;
        }
    if (IsProvince(province)) fProvinceMarks[size_t(province)] = 0;
    TGreatPower::RemoveProvince(province);
}

void TAutoGreatPower::BeConquered(int conqueror)
{
    TGreatPower::BeConquered(conqueror);
    fReservedSupply.fill(0);
    fProvinceMarks.fill(0);
    fZoneMarks.fill(0);
    FreeAllMissions();
}

void TAutoGreatPower::StartTradeRound()
{
    ComputeMerchantCapacity();
    fBuyBidCount = 0;
    fPurchasesTotal = 0;
    fSalesTotal = 0;
    fTradeBid.fill(0);
    for (auto& row : fMinorTrade) row.fill(0);
}

void TAutoGreatPower::PlaceTradeOrders()
{
    if (!fForeignMinister) return;
    fForeignMinister->PlanImports();
    fForeignMinister->OfferRawMaterials();
}

bool TAutoGreatPower::HandleTradeOffer(int seller, int quantity, int price, int commodity)
{
    if (IsBidding(commodity)) {
        if (fForeignMinister) fForeignMinister->AnswerTradeOffer(*this, seller, quantity, price, commodity);
    } else {
        AddCommodityOffer(kOfferNotAsked, seller, 0, commodity, 0);
    }
    return false;
}

void TAutoGreatPower::PostSupplyRequest(int commodity, int asker)
{
    TGreatPower::PostSupplyRequest(commodity, asker);
    if (!IsCommodity(commodity)) return;
    const TGreatPower* asking = asker >= 0 && asker < kNumGreatPowers ? gGreatPowers[asker] : nullptr;
    const int16_t bid = GetTradeBid(commodity);
    if (commodity != kHorses && asking) {
        if (asking->PlayedByPerson()) {
            // A person's bid, at whatever machine: the worse the relation, the likelier the extra supply.
            const int relation = gDiplomacyMgr ? gDiplomacyMgr->GetRelation(fID, asker) : 0;
            const int r = RunTimeRand();
            if (IsReserved(commodity) && double(r) > double(relation) / kMaxRelation * kMaxRunTimeRand)
                AddReservedSupply(commodity);
        } else if (bid != kExcludedBid) {
            SetTradeBid(commodity,
                        std::min({int(GetStock(commodity)), kSupplyAnswer, int(fMerchantCapacity)}));
        }
    }
    if (commodity == kHorses && GetStock(kHorses) != 0 && bid != kExcludedBid)
        SetTradeBid(kHorses, GetStock(kHorses) == 1 ? 1 : 2);
}

void TAutoGreatPower::AddReservedSupply(int commodity)
{
    if (!IsReserved(commodity)) return;
    int16_t& reserved = fReservedSupply[size_t(commodity - kFirstReserved)];
    reserved = Clamp16(reserved + kReservedStep);
    SetStock(commodity, GetStock(commodity) + kReservedStep);
    SetTradeBid(commodity, GetTradeBid(commodity) + kReservedStep);
}

int16_t TAutoGreatPower::GetReservedSupply(int commodity) const
{
    return IsReserved(commodity) ? fReservedSupply[size_t(commodity - kFirstReserved)] : 0;
}

void TAutoGreatPower::RecordTrade(int commodity, int quantity, int price)
{
    if (quantity < 0 && IsReserved(commodity)) {
        int16_t& reserved = fReservedSupply[size_t(commodity - kFirstReserved)];
        reserved = Clamp16(reserved + quantity);
    }
    TGreatPower::RecordTrade(commodity, quantity, price);
}

void TAutoGreatPower::ClearTradeBids()
{
    if (fCity && fForeignMinister) fForeignMinister->EndTradeRound();
    // Only what was not sold is withdrawn; a stock never goes below 0.
    for (int i = 0; i < kNumReservedSupply; ++i) {
        const int c = kFirstReserved + i;
        const int16_t reserved = fReservedSupply[size_t(i)];
        if (reserved > 0) SetStock(c, std::max(0, GetStock(c) - reserved));
    }
    fReservedSupply.fill(0);
    TGreatPower::ClearTradeBids();
}

void TAutoGreatPower::SetProvinceCandidate(int province, int value)
{
    if (province < 0 || province >= kNumProvinceSlots) return;
    if (value == 1 && Unreachable(province, fID)) value = 0;
    fProvinceMarks[size_t(province)] = uint8_t(value);
}

void TAutoGreatPower::MarkGivenUp(int province)
{
    if (province < 0 || province >= kNumProvinceSlots) return;
    fProvinceMarks[size_t(province)] = uint8_t(kGivenUpMark + kGivenUpRest);
}

void TAutoGreatPower::ClearMissionMarks(const TMission& mission, bool givenUp)
{
    const int marked = mission.MarkedProvince();
    if (marked >= 0) {
        if (givenUp)
            MarkGivenUp(marked);
        else
            SetProvinceCandidate(marked, 0);
    }
    // The follow-on was marked with the attack; left at 2 it would never be a candidate again.
    const int followOn = mission.FollowOnProvince();
    if (followOn >= 0 && followOn < kNumProvinceSlots && followOn != marked &&
        fProvinceMarks[size_t(followOn)] == 2 && !MissionNames(followOn))
        SetProvinceCandidate(followOn, 0);
}

bool TAutoGreatPower::MissionNames(int province) const
{
    return std::any_of(fMissions.begin(), fMissions.end(), [province](const TMission* m) {
        return m->MarkedProvince() == province || m->FollowOnProvince() == province;
    });
}

void TAutoGreatPower::SetZoneMark(int zone, int value)
{
    if (zone >= 0 && zone < kNumZoneMarks) fZoneMarks[size_t(zone)] = uint8_t(value);
}

void TAutoGreatPower::Write(TStream& s) const
{
    TGreatPower::Write(s);
    WriteShortsBE(s, fReservedSupply.data(), kNumReservedSupply);
    s.WriteBytes(fProvinceMarks.data(), kNumProvinceSlots);
    s.WriteBytes(fZoneMarks.data(), kNumZoneMarks);
    s.WriteLong(int32_t(fMissions.size()));
    for (const TMission* mission : fMissions) s.WriteObject(mission);
    s.WriteLong(ArmsAllowancesSet());
    const float figures[3] = {fExposedArmyNeed, fGarrisonFigure, fNavyReserveNeed};
    WriteFloatsBE(s, figures, 3);
}

void TAutoGreatPower::Read(TStream& s)
{
    TGreatPower::Read(s);
    if (s.Failed() || EffectiveReadVersion() < kVersionMinisterRecords) return;
    ReadShortsBE(s, fReservedSupply.data(), kNumReservedSupply);
    s.ReadBytes(fProvinceMarks.data(), kNumProvinceSlots);
    s.ReadBytes(fZoneMarks.data(), kNumZoneMarks);
    const int32_t count = s.ReadLong();
    if (s.Failed() || count < 0 || count > kMaxMissions) {
        s.SetFailed();
        return;
    }
    FreeAllMissions();
    for (int32_t i = 0; i < count && !s.Failed(); ++i) {
        TObject* object = nullptr;
        if (!s.ReadObject(object) || !object) continue; // a mission the stream cannot read is skipped
        if (!object->IsKindOf(&TMission::kRuntimeClass)) {
            TObject::Free(object);
            continue;
        }
        auto* mission = static_cast<TMission*>(object);
        mission->fOwner = int16_t(fID);
        fMissions.push_back(mission);
    }
    fArmsAllowancesRead = -1;
    if (EffectiveReadVersion() >= kVersionTurnCarryOver) {
        fArmsAllowancesRead = s.ReadLong();
        if (!s.Failed() && fArmsAllowancesRead < 0) s.SetFailed();
    }
    // An older file holds no figures: they stay 0 until the first military phase works them out.
    float figures[3] = {};
    if (EffectiveReadVersion() >= kVersionMilitaryCarryOver) ReadFloatsBE(s, figures, 3);
    fExposedArmyNeed = figures[0];
    fGarrisonFigure = figures[1];
    fNavyReserveNeed = figures[2];
}
