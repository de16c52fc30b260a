// What a run reports of the computer players (see RunFacts.h).
#include "ai/RunFacts.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "ai/ArmyMissions.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/StrengthEvaluation.h"
#include "ai/TAutoGreatPower.h"
#include "military/UNavy.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

ComputerPlayerFacts sFacts;
// The defence units standing far from their province: {serial, the turn their run began}, by serial. Room is
// made when the count starts, so the count allocates nothing while a game runs.
std::vector<std::pair<int32_t, int32_t>> sFarSince;
std::vector<std::pair<int32_t, int32_t>> sFarNow;
constexpr size_t kFarRoom = 4096;
int sLastTurn = -1; // the turn whose finish-military steps are being counted
// By power and province: the turn since which the province has been marked 2 with no mission naming it; -1
// when it is not so.
using ProvinceTurns = std::array<std::array<int16_t, kNumProvinceSlots>, kNumGreatPowers>;
ProvinceTurns NoneSince()
{
    ProvinceTurns none;
    for (auto& since : none) since.fill(-1);
    return none;
}
ProvinceTurns sUnnamedSince = NoneSince();
// By power: the turn since which it has held a single province at war with a bordering great power, and the
// turn since which it has been rich and held arms for a warship not on its slips; -1 when it is not so.
std::array<int32_t, kNumGreatPowers> sLastProvinceSince{};
std::array<int32_t, kNumGreatPowers> sArmsHoldSince{};
// By power: its idle civilians after its last civilian phase, {serial, the turn their idleness began}, by
// serial, and the list being made this phase (room made when the count starts).
std::array<std::vector<std::pair<int32_t, int32_t>>, kNumGreatPowers> sIdleSince;
std::vector<std::pair<int32_t, int32_t>> sIdleNow;
constexpr size_t kIdleRoom = 512;
// By power: its civilians that ended its last civilian phase on another great power's tile, {serial, the turn
// their stand began}, by serial.
std::array<std::vector<std::pair<int32_t, int32_t>>, kNumGreatPowers> sAbroadSince;

int Turn()
{
    return gSimMgr ? gSimMgr->fTurn : 0;
}

bool HoldsMineral(const TileRec& t)
{
    return std::any_of(std::begin(t.fResource), std::end(t.fResource),
                       [](int8_t r) { return r >= 0 && IsMineralResource(r); });
}

void TakeCheckpoint(ComputerPlayerFacts::Checkpoint& cp, int turn)
{
    cp = ComputerPlayerFacts::Checkpoint{};
    cp.fTurn = turn;
    std::array<bool, kNumGreatPowers> inPlay{};
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const auto* power = dynamic_cast<const TAutoGreatPower*>(gGreatPowers[p]);
        if (!power || !power->fCity || !IsCountryInPlay(p)) continue;
        inPlay[size_t(p)] = true;
        ++cp.fPowersInPlay;
        cp.fTowns += int32_t(power->fTowns.size());
        if (const TPlanningInteriorMinister* interior = power->Interior())
            for (int16_t v : interior->fProduction) cp.fGoods += v;
        int warships = 0;
        for (const TShip* s = gFirstShip; s; s = s->fNext)
            warships += s->fOwner == p && GetShipClassAttack(s->fClass) > 0;
        cp.fWarships += warships;
        cp.fPowersWithoutWarship += warships == 0;
        cp.fPowersBuildingNoWarship += !AnyShipClassBuildable(p);
        cp.fArmyUnits += int32_t(power->fUnits.size());
    }
    if (!gMapMgr) return;
    for (int t = 0; t < kNumTiles; ++t) {
        const TileRec& rec = gMapMgr->fTiles[size_t(t)];
        cp.fRailTiles += rec.fRails != 0;
        if (rec.fOwner < 0 || rec.fOwner >= kNumGreatPowers || !inPlay[size_t(rec.fOwner)] ||
            !HoldsMineral(rec))
            continue;
        ++cp.fMineralTiles;
        cp.fMineralTilesOpen += gMapMgr->GetResourceLevel(t, true) > 0;
    }
}

void CountFarDefenceUnits(const TAutoGreatPower& power, int turn)
{
    for (const TMission* m : power.fMissions) {
        const auto* defence = dynamic_cast<const TDefendProvinceMission*>(m);
        if (!defence) continue;
        for (const TMilitaryUnit* u : defence->fUnits) {
            // Garrison units never leave their province.
            if (u->GetUnitClass() == 0) continue;
            ++sFacts.fDefenceUnitTurns;
            const int at = u->fLocation;
            if (at == defence->fProvince ||
                (gMapMgr && gMapMgr->AreProvincesAdjacent(at, defence->fProvince)))
                continue;
            ++sFacts.fDefenceUnitTurnsFar;
            const auto since = std::lower_bound(sFarSince.begin(), sFarSince.end(),
                                                std::pair<int32_t, int32_t>{u->fSerial, -1});
            const int32_t began =
                since != sFarSince.end() && since->first == u->fSerial ? since->second : turn;
            if (sFarNow.size() < kFarRoom) sFarNow.push_back({u->fSerial, began});
            sFacts.fLongestFarRun = std::max(sFacts.fLongestFarRun, turn - began + 1);
        }
    }
}

void CountMarksWithoutMission(const TAutoGreatPower& power, int turn)
{
    if (power.fID < 0 || power.fID >= kNumGreatPowers) return;
    std::array<bool, kNumProvinceSlots> named{};
    for (const TMission* m : power.fMissions)
        for (int p : {m->MarkedProvince(), m->FollowOnProvince()})
            if (p >= 0 && p < kNumProvinceSlots) named[size_t(p)] = true;
    auto& since = sUnnamedSince[size_t(power.fID)];
    for (size_t p = 0; p < kNumProvinceSlots; ++p) {
        if (power.fProvinceMarks[p] != 2 || named[p]) {
            since[p] = -1;
            continue;
        }
        if (since[p] < 0) since[p] = int16_t(turn);
        ++sFacts.fMarkTurnsWithoutMission;
        sFacts.fLongestMarkWithoutMission = std::max(sFacts.fLongestMarkWithoutMission, turn - since[p] + 1);
    }
}

// Runs as a new turn's first staffing begins: every great power in play, whoever plays it.
void CountLastProvinceHolds(int turn)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TCountry* power = gCountries[p];
        bool holds = power && IsCountryInPlay(p) && power->fProvinces.size() == 1 && gMapMgr;
        if (holds) {
            holds = false;
            for (int enemy = 0; enemy < kNumGreatPowers && !holds; ++enemy)
                holds = enemy != p && IsCountryInPlay(enemy) && gDiplomacyMgr &&
                        gDiplomacyMgr->AreAtWar(p, enemy) && gMapMgr->DoCountriesBorder(p, enemy);
        }
        int32_t& since = sLastProvinceSince[size_t(p)];
        if (!holds) {
            since = -1;
            continue;
        }
        if (since < 0) since = turn;
        sFacts.fLongestLastProvinceHold = std::max(sFacts.fLongestLastProvinceHold, turn - since + 1);
    }
}

} // namespace

ComputerPlayerFacts& RunFacts()
{
    return sFacts;
}

void ResetRunFacts()
{
    sFacts = ComputerPlayerFacts{};
    sFarSince.clear();
    sFarNow.clear();
    sLastTurn = -1;
    sUnnamedSince = NoneSince();
    sFarSince.reserve(kFarRoom);
    sFarNow.reserve(kFarRoom);
    sLastProvinceSince.fill(-1);
    sArmsHoldSince.fill(-1);
    for (auto& idle : sIdleSince) {
        idle.clear();
        idle.reserve(kIdleRoom);
    }
    sIdleNow.clear();
    sIdleNow.reserve(kIdleRoom);
    for (auto& abroad : sAbroadSince) {
        abroad.clear();
        abroad.reserve(kIdleRoom);
    }
}

void GatherComputerPlayerFacts(ComputerPlayerFacts& out)
{
    out = sFacts;
}

void CountPurchase()
{
    const size_t turn = size_t(std::max(0, Turn()));
    if (sFacts.fPurchasesByTurn.size() <= turn) sFacts.fPurchasesByTurn.resize(turn + 1, 0);
    ++sFacts.fPurchasesByTurn[turn];
}

void NoteMilitaryFacts(const TAutoGreatPower& power)
{
    const int turn = Turn();
    if (turn != sLastTurn) {
        sLastTurn = turn;
        // Last turn's runs become the ones looked up; the units not far last turn have none.
        std::sort(sFarNow.begin(), sFarNow.end());
        sFarSince.swap(sFarNow);
        sFarNow.clear();
        const int index = turn / ComputerPlayerFacts::kCheckpointEvery - 1;
        if (turn % ComputerPlayerFacts::kCheckpointEvery == 0 && index >= 0 &&
            index < int(sFacts.fCheckpoints.size()))
            TakeCheckpoint(sFacts.fCheckpoints[size_t(index)], turn);
        CountLastProvinceHolds(turn);
    }
    CountFarDefenceUnits(power, turn);
    CountMarksWithoutMission(power, turn);
}

void NoteCityFacts(bool belowMoneyFloor, size_t purchaseListLength)
{
    sFacts.fTurnsBelowMoneyFloor += belowMoneyFloor;
    sFacts.fLongestPurchaseList = std::max(sFacts.fLongestPurchaseList, int32_t(purchaseListLength));
}

void NoteArmsHold(int power, int32_t treasury, bool armsHeld, bool warshipOnSlips)
{
    constexpr int32_t kRich = 100000;
    if (power < 0 || power >= kNumGreatPowers) return;
    int32_t& since = sArmsHoldSince[size_t(power)];
    if (treasury < kRich || !armsHeld || warshipOnSlips) {
        since = -1;
        return;
    }
    const int turn = Turn();
    if (since < 0) since = turn;
    sFacts.fLongestRichArmsHold = std::max(sFacts.fLongestRichArmsHold, turn - since + 1);
}

void NoteIdleCivilians(const TGreatPower& power)
{
    if (power.fID < 0 || power.fID >= kNumGreatPowers) return;
    const int turn = Turn();
    auto& before = sIdleSince[size_t(power.fID)];
    sIdleNow.clear();
    for (const TCivUnit* unit : power.fCivilians) {
        if (unit->fOrder != 0 || unit->fKind < 0 || unit->fKind >= int(sFacts.fLongestIdleByKind.size())) continue;
        const auto was = std::lower_bound(before.begin(), before.end(), std::pair<int32_t, int32_t>{unit->fSerial, -1});
        const int32_t began = was != before.end() && was->first == unit->fSerial ? was->second : turn;
        sIdleNow.push_back({unit->fSerial, began});
        int32_t& longest = sFacts.fLongestIdleByKind[size_t(unit->fKind)];
        longest = std::max(longest, turn - began + 1);
    }
    std::sort(sIdleNow.begin(), sIdleNow.end());
    before.swap(sIdleNow);
    // The civilians standing on another great power's tile.
    auto& abroadBefore = sAbroadSince[size_t(power.fID)];
    sIdleNow.clear();
    for (const TCivUnit* unit : power.fCivilians) {
        const TileRec* tile = gMapMgr ? gMapMgr->GetTile(unit->fLocation) : nullptr;
        if (!tile || tile->fOwner < 0 || tile->fOwner >= kNumGreatPowers || tile->fOwner == power.fID) continue;
        const auto was = std::lower_bound(abroadBefore.begin(), abroadBefore.end(),
                                          std::pair<int32_t, int32_t>{unit->fSerial, -1});
        const int32_t began = was != abroadBefore.end() && was->first == unit->fSerial ? was->second : turn;
        sIdleNow.push_back({unit->fSerial, began});
        ++sFacts.fCivilianTurnsOnRivalLand;
        sFacts.fLongestStandOnRivalLand = std::max(sFacts.fLongestStandOnRivalLand, turn - began + 1);
    }
    std::sort(sIdleNow.begin(), sIdleNow.end());
    abroadBefore.swap(sIdleNow);
}

void NoteCivilianJob(const TGreatPower& power, int tile)
{
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!rec) return;
    ++sFacts.fCivilianJobs;
    if (rec->fOwner == power.fID || rec->fLandBuyer == power.fID) return;
    ++sFacts.fJobsOffOwnLand;
    if (rec->fOwner >= 0 && rec->fOwner < kNumGreatPowers) ++sFacts.fJobsOnRivalLand;
}
