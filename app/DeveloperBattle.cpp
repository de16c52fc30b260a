// The --battle and --sea-battle developer switches: see DeveloperBattle.h.
#include "app/DeveloperBattle.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/BattleScreenHooks.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "military/UNavyTacBattle.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int kOptionBattlesOnScreen = 0;
// The army the person leads when the border holds too few units: foot, horse and guns of the first era,
// so the field shows each kind of sprite.
constexpr std::array<int, 3> kRaisedAttackers = {2, 4, 7}; // Regulars, Hussars, Field Artillery
constexpr std::array<int, 2> kRaisedDefenders = {0, 2};    // Militia, Regulars

// The fleets of the sea battle: the person's two ships of the line under sail and an ironclad against a
// frigate and a raider, so the field shows sail and steam and both aims matter.
constexpr std::array<int, 3> kPersonFleet = {3, 4, 8}; // frigate, ship of the line, ironclad
constexpr std::array<int, 2> kEnemyFleet = {3, 7};     // frigate, raider

// kAtSea: the sea battle is fought, the turn's next step held; kSeaOver: it has ended, and is freed after
// the step that follows.
enum class Stage { kOff, kOpening, kFirstTurn, kMilitary, kAtSea, kSeaOver };

Stage sStage = Stage::kOff;
DeveloperBattlePlan sPlan;
TNavyBattle* sSeaBattle = nullptr;
std::unique_ptr<TScreenHold> sTurnHold; // the turn waits while the sea battle is fought
BattleReportRec sSeaReport;

bool Active(int country)
{
    return gSimMgr && country >= 0 && country < kNumCountries && gCountries[country] &&
           gSimMgr->IsCountryActive(country);
}

// Units of the owner in the province that can be ordered to march (garrison and commander classes stay).
std::vector<TMilitaryUnit*> MarchingUnits(int province, int owner)
{
    std::vector<TMilitaryUnit*> units;
    for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) {
        const int unitClass = unit->GetUnitClass();
        if (unit->fOwner == owner && unitClass >= 1 && unitClass <= 7) units.push_back(unit);
    }
    return units;
}

int DefendersIn(int province)
{
    return int(gMapMgr->ListProvinceUnits(province).size());
}

// The first great power with a province that borders a province of another country; 0 when none does.
int PowerWithBorder()
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return 0;
    for (int power = 0; power < kNumGreatPowers; ++power)
        for (int p = 0; p < kNumProvinces; ++p) {
            if (gMapMgr->GetProvinceRuler(p) != power) continue;
            const ProvinceRec* record = gMapMgr->GetProvince(p);
            for (int i = 0; record && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i) {
                const int n = record->fNeighbours[size_t(i)];
                const int ruler = IsValidProvince(n) ? gMapMgr->GetProvinceRuler(n) : -1;
                if (ruler >= 0 && ruler != power) return power;
            }
        }
    return 0;
}

// The person's border province and the neighbour to attack: a great power's province with defenders is
// preferred, then any defended province, then any province of another country in play.
bool ChooseFront(int power, DeveloperBattlePlan& plan)
{
    int best = -1;
    for (int p = 0; p < kNumProvinces; ++p) {
        if (gMapMgr->GetProvinceRuler(p) != power) continue;
        const ProvinceRec* record = gMapMgr->GetProvince(p);
        for (int i = 0; record && i < kMaxProvinceNeighbours && record->fNeighbours[size_t(i)] >= 0; ++i) {
            const int n = record->fNeighbours[size_t(i)];
            if (!IsValidProvince(n)) continue;
            const int ruler = gMapMgr->GetProvinceRuler(n);
            if (ruler == power || !Active(ruler)) continue;
            const int score = (ruler < kNumGreatPowers ? 2 : 0) + (DefendersIn(n) > 0 ? 1 : 0);
            if (score > best) {
                best = score;
                plan.fEnemy = ruler;
                plan.fFromProvince = p;
                plan.fTargetProvince = n;
            }
        }
    }
    return best >= 0;
}

// The open sea where the person's fleet meets the enemy: off the power's home port, else off one of its
// coastal provinces, else the first open sea; -1 when the world has none.
int SeaOffTheCoast(int power)
{
    if (const TPortZone* port = GetHomePortZone(power))
        for (const TZone* sea : port->fNeighbours)
            if (sea && !sea->IsPortZone()) return sea->fNumber;
    int first = -1;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        if (zone->IsPortZone()) continue;
        first = zone->fNumber;
        for (const int16_t province : zone->fCoastalProvinces)
            if (gMapMgr && gMapMgr->GetProvinceRuler(province) == power) return zone->fNumber;
    }
    return first;
}

// The first other great power in play.
int EnemyPower(int power)
{
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != power && Active(p)) return p;
    return -1;
}

void DeclareTheWar()
{
    if (sPlan.fKind == DeveloperBattleKind::kSea) {
        sPlan.fEnemy = EnemyPower(sPlan.fPower);
        sPlan.fSeaZone = SeaOffTheCoast(sPlan.fPower);
    }
    const bool chosen = sPlan.fKind == DeveloperBattleKind::kSea
                            ? sPlan.fEnemy >= 0 && sPlan.fSeaZone >= 0
                            : gMapMgr && ChooseFront(sPlan.fPower, sPlan);
    if (!gDiplomacyMgr || !chosen) {
        sStage = Stage::kOff;
        return;
    }
    // Declared before the first turn starts, the war counts in that turn's combat.
    gDiplomacyMgr->SetTreatyStateFully(sPlan.fPower, sPlan.fEnemy, kTreatyWar);
}

void MarchOnTheEnemy()
{
    if (!gMapMgr || !Active(sPlan.fPower) || !Active(sPlan.fEnemy)) return;
    std::vector<TMilitaryUnit*> army = MarchingUnits(sPlan.fFromProvince, sPlan.fPower);
    for (size_t i = army.size(); i < kRaisedAttackers.size(); ++i) {
        auto* unit = new TMilitaryUnit;
        unit->Init(kRaisedAttackers[i], sPlan.fFromProvince, gCountries[sPlan.fPower], 0);
        army.push_back(unit);
    }
    if (DefendersIn(sPlan.fTargetProvince) == 0)
        for (const int kind : kRaisedDefenders) {
            auto* unit = new TMilitaryUnit;
            unit->Init(kind, sPlan.fTargetProvince, gCountries[sPlan.fEnemy], 0);
        }
    for (TMilitaryUnit* unit : army) unit->SetOrder(kOrderMove, sPlan.fTargetProvince);
    // Raised units are named as every new unit is: the battle's report lists them by name.
    for (const int country : {sPlan.fPower, sPlan.fEnemy})
        if (TCountry* owner = gCountries[size_t(country)]) owner->NameNewUnits();
}

// A task force of new ships of the classes, staying in the zone.
TTaskForce* RaiseFleet(int owner, TZone* zone, const int* classes, size_t count)
{
    auto* force = new TTaskForce(zone, owner);
    for (size_t i = 0; i < count; ++i) force->AddShip(CreateShip(classes[i], zone, owner, nullptr));
    force->fMission = kMissionStay;
    gNavyMgr->AddTaskForce(force);
    return force;
}

void SeaBattleOver(TNavyBattle& battle)
{
    // Reported as the navy reports its battles; then the turn goes on.
    const TNavyPlayer* sides[2] = {AsNavyPlayer(battle.fSides[0]), AsNavyPlayer(battle.fSides[1])};
    for (int side = 0; side < 2; ++side)
        UpdateFleetReport(sSeaReport, side, sides[side] ? sides[side]->fTaskForce : nullptr);
    sSeaReport.fWinner = int8_t(battle.fOutcome == kTacAttackerWon ? 0 : 1);
    if (gAddNavalReport) gAddNavalReport(sSeaReport);
    sSeaReport = BattleReportRec{};
    sStage = Stage::kSeaOver;
    sTurnHold.reset();
}

void OpenTheSeaBattle()
{
    TZone* zone = FindZoneByNumber(sPlan.fSeaZone);
    if (!zone || !gNavyMgr || !Active(sPlan.fPower) || !Active(sPlan.fEnemy)) {
        sStage = Stage::kOff;
        return;
    }
    TNavyBattle* battle = SetUpSeaBattle(sPlan.fPower, sPlan.fEnemy, zone);
    sSeaReport = BattleReportRec{};
    sSeaReport.fKind = kReportNaval;
    sSeaReport.fAttackingSide = 0;
    sSeaReport.fPlace = zone->fNumber;
    for (int side = 0; side < 2; ++side)
        if (const TNavyPlayer* fleet = AsNavyPlayer(battle->fSides[size_t(side)]))
            AddFleetToReport(sSeaReport, side, fleet->fTaskForce);
    battle->fAfterEnd = &SeaBattleOver;
    sSeaBattle = battle;
    sStage = Stage::kAtSea;
    sTurnHold = std::make_unique<TScreenHold>();
    battle->Start();
}

void FreeTheSeaBattle()
{
    if (sSeaBattle) sSeaBattle->Free();
    sSeaBattle = nullptr;
}

} // namespace

TNavyBattle* SetUpSeaBattle(int power, int enemy, TZone* zone)
{
    if (!gNavyMgr) return nullptr;
    auto* person = new TNavyHumanPlayer;
    person->Init(RaiseFleet(power, zone, kPersonFleet.data(), kPersonFleet.size()), true, true, power);
    auto* other = new TNavyAutoPlayer;
    other->Init(RaiseFleet(enemy, zone, kEnemyFleet.data(), kEnemyFleet.size()), false, false, enemy);
    auto* battle = new TNavyBattle;
    battle->SetUp(person, other);
    // Without a screen to command from, the computer fights the person's fleet too.
    if (!OpenSeaBattleScreen(*battle)) person->fAutomatic = 1;
    return battle;
}

int StartDeveloperGame(const std::string& seedText, const std::string& switchName, std::string* error,
                       const std::function<int()>& choosePower)
{
    TSimMgr* sim = gSimMgr;
    if (!sim || sim->fPhase != kPhInitializeGame) {
        if (error) *error = switchName + " starts a new game: no saved game may be opened with it";
        return -1;
    }
    // What the random-map set-up does on a fresh start, without its screen.
    sim->CreateWorldManagers(true);
    FixSeedClockForSeedText(seedText);
    if (!sim->CreateRandomWorld(true, seedText, false)) {
        if (error) *error = "no world could be made from the seed text \"" + seedText + "\"";
        return -1;
    }
    const int power = choosePower ? choosePower() : 0;
    sim->SetDifficulty(1); // no start-site choice, no briefings over the field
    sim->SetCurrentPower(int16_t(power));
    for (int16_t& kind : sim->fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim->fStartBlock.fPlayerKind[size_t(power)] = kPlayerPerson;
    gSkipOpeningMovie = 1;
    // The opening's first step, posted by the start-up, makes the countries.
    sim->fPhase = kPhCitySiteSelection;
    return power;
}

bool StartDeveloperBattle(const std::string& seedText, std::string* error, DeveloperBattleKind kind)
{
    const int power = StartDeveloperGame(
        seedText, kind == DeveloperBattleKind::kSea ? "--sea-battle" : "--battle", error, PowerWithBorder);
    if (power < 0) return false;
    sPlan = DeveloperBattlePlan{};
    sPlan.fKind = kind;
    sPlan.fPower = power;
    gSimMgr->fOptions[kOptionBattlesOnScreen] = 1;
    sStage = Stage::kOpening;
    return true;
}

void DeveloperBattleAfterStep(int32_t phaseRun)
{
    if (sStage == Stage::kOff || !gSimMgr) return;
    switch (sStage) {
    case Stage::kOpening:
        if (phaseRun != kPhKickOff) return;
        DeclareTheWar();
        if (sStage != Stage::kOff) sStage = Stage::kFirstTurn;
        return;
    case Stage::kFirstTurn:
        if (phaseRun != kPhStartTurn) return;
        // The step just run has posted the next one: it runs the military phase.
        gSimMgr->fPhase = kPhEverybodyDoMilitary;
        sStage = Stage::kMilitary;
        return;
    case Stage::kMilitary:
        if (phaseRun != kPhEverybodyDoMilitary) return;
        // The fleets have moved and fought: the next step, posted, waits for the sea battle.
        if (sPlan.fKind == DeveloperBattleKind::kSea) {
            OpenTheSeaBattle();
            return;
        }
        MarchOnTheEnemy();
        sStage = Stage::kOff;
        return;
    case Stage::kSeaOver:
        // The battle's last command has long returned: it goes with the step that followed it.
        FreeTheSeaBattle();
        sStage = Stage::kOff;
        return;
    case Stage::kAtSea:
    case Stage::kOff:
        return;
    }
}

TNavyBattle* DeveloperSeaBattle()
{
    return sSeaBattle;
}

const DeveloperBattlePlan& DeveloperBattlePlanNow()
{
    return sPlan;
}

void ResetDeveloperBattle()
{
    sTurnHold.reset();
    FreeTheSeaBattle();
    sSeaReport = BattleReportRec{};
    sStage = Stage::kOff;
    sPlan = DeveloperBattlePlan{};
}
