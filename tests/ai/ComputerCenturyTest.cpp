// Six computer-only games on six seeds, watched turn by turn: every power has its sea missions from its
// first turn with a home port, the game has warships by turn 60, every power lays rails by turn 100, no
// province ever has two defence missions, and no pair of powers makes peace and goes back to war within
// two turns more than once. The missions finish what they start: no invasion holding units has a target
// that borders its owner's land, no attack or invasion outlives its target's change of owner, and none
// that the power set aside without forces lives on into the next turn, nor is one given up made again at
// the next objective choice; and no province stays marked as having a mission when none names it (an attack's
// follow-on target is no longer marked for good once the attack has ended). Every ship ordered is of a class
// the power can build (unless it can build none), and at turn 100 fewer than half the civilians have stood
// idle 40 turns. No damaged unit is sent from
// a province its power defends to defend another (it rests and recovers), and the purchase list waiting
// below the money floor stays short. Over a century the rails grow after turn 200, warships are built in the
// last hundred turns, the powers open most of the mineral tiles they own by turn 300, and at turns 300 and
// 400 few powers in play have no warship (at most one in three in a game). Each run prints its figures: wars
// begun and ended, the unit-turns the missions' units spent away from their provinces, warships built late,
// rail tiles at turns 100, 200 and 400, the civilians idle at its end, and the report's figures of the
// computer powers. The sanitizer build plays the first 102 turns of each (enough for turn 100);
// TV_AI_CENTURIES=1 plays the century, 400.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "ai/ArmyMissions.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/NavyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "support/ComputerWorldHooks.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"

namespace {

constexpr int kWarshipTurn = 60;
constexpr int kRailTurn = 100;
constexpr int kLongestPurchaseList = 60; // a staffing's orders and those of the kinds already waiting

int TurnsToPlay()
{
    const char* full = std::getenv("TV_AI_CENTURIES");
    return full && std::string(full) == "1" ? 400 : kRailTurn + 2;
}

class ComputerCenturyTest : public ::testing::TestWithParam<const char*> {
protected:
    gametest::ComputerWorldHooks fHooks;
};

// What the watch finds over a game.
struct Watch {
    std::array<int, kNumGreatPowers> fFirstPortTurn{}; // -1 until the power has a home port
    std::array<bool, kNumGreatPowers> fSeaMissionsAtFirstPort{};
    std::array<int, kNumGreatPowers> fWarshipsAtTurn60{};
    std::array<bool, kNumGreatPowers> fInPlayAtTurn60{};
    int fDoubleDefences = 0;
    std::string fDoubleDefenceFirst;
    // Per pair of powers: the turn peace was last made, and how often war came back within two turns.
    std::map<std::pair<int, int>, int> fPeaceTurn;
    std::map<std::pair<int, int>, int> fQuickReturns;
    std::map<std::pair<int, int>, bool> fWasAtWar;
    // The missions: the first of each fault found, as "power P turn T target T".
    std::string fInvasionNextDoor;
    std::string fTargetChangedHands;
    std::string fIdleLivedOn;
    std::set<const TMission*> fIdle; // attacks and invasions set aside without forces, before the staffing
    std::set<std::pair<int, int>> fIdleTargets;   // their (power, target)
    std::set<std::pair<int, int>> fGivenUp;       // (power, target) given up at the last staffing
    std::set<std::pair<int, int>> fTargetsBefore; // (power, target) of the offensives after the last staffing
    std::string fRemadeAtOnce;
    std::map<std::pair<int, int>, int> fOffensivesMade; // by (power, target)
    std::array<bool, kNumGreatPowers> fRailsAtTurn100{};
    std::array<bool, kNumGreatPowers> fInPlayAtTurn100{};
    // The figures of the run, printed at its end.
    int fWarsStarted = 0, fEndedByTreaty = 0, fEndedByConquest = 0, fFirstWarTurn = -1;
    int64_t fAttackUnitTurns = 0, fAttackUnitTurnsAway = 0, fDefenceUnitTurns = 0, fDefenceUnitTurnsAway = 0;
    std::array<int, kNumGreatPowers> fWarshipsBuiltAt300{};
    int fShipsBuiltLate = 0;       // warships built in turns 301-400
    std::map<int, int> fRailTiles; // by turn 100, 200, 400
    std::map<int32_t, int>
        fIdleSince; // civilian serial -> turn it was first seen idle in this run of idleness
    std::map<int32_t, int> fFirstSeen;
    int fCivilians = 0, fIdle40 = 0, fIdleAllGame = 0; // at the last turn watched
    int fCiviliansAtTurn100 = 0, fIdle40AtTurn100 = 0;
    int fLastTurn = 0;
    std::string
        fDamagedSentAway; // the first damaged unit sent from its own defended province, as "power P turn T"
};

TAutoGreatPower* ComputerPower(int p)
{
    auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]);
    return power && power->fCity ? power : nullptr;
}

std::string Fault(int power, int turn, int target)
{
    return "power " + std::to_string(power) + " turn " + std::to_string(turn) + " target " + std::to_string(target);
}

bool BordersLandOf(int province, int power)
{
    const ProvinceRec* p = gMapMgr->GetProvince(province);
    for (int i = 0; p && i < p->fNeighbourCount && i < kMaxProvinceNeighbours; ++i)
        if (gMapMgr->GetProvinceRuler(p->fNeighbours[size_t(i)]) == power) return true;
    return false;
}

bool HoldsNoForces(TAttackProvinceMission& m)
{
    if (!m.fUnits.empty()) return false;
    const TNavyMission* navy = m.AsNavyMission();
    return !navy || navy->fShips.empty();
}

// Before the staffing: the attacks and invasions the last staffing set aside and left without forces.
void NoteIdleMissions(Watch& w)
{
    w.fIdle.clear();
    w.fIdleTargets.clear();
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TAutoGreatPower* power = ComputerPower(p))
            for (TMission* m : power->fMissions)
                if (auto* attack = dynamic_cast<TAttackProvinceMission*>(m);
                    attack && m->fSuspended && HoldsNoForces(*attack)) {
                    w.fIdle.insert(m);
                    w.fIdleTargets.insert({p, attack->fTargetProvince});
                }
}

std::set<std::pair<int, int>> OffensiveTargets()
{
    std::set<std::pair<int, int>> targets;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TAutoGreatPower* power = ComputerPower(p))
            for (TMission* m : power->fMissions)
                if (auto* attack = dynamic_cast<TAttackProvinceMission*>(m))
                    targets.insert({p, attack->fTargetProvince});
    return targets;
}

// After the staffing: what was given up and what stands.
void AfterStaffing(Watch& w)
{
    w.fGivenUp = w.fIdleTargets;
    w.fTargetsBefore = OffensiveTargets();
}

// After the objective choice: the offensives made this turn, none for a target given up at the last staffing.
void AfterObjectiveChoice(Watch& w, int turn)
{
    for (const auto& target : OffensiveTargets()) {
        if (w.fTargetsBefore.count(target)) continue;
        ++w.fOffensivesMade[target];
        if (w.fGivenUp.count(target) && w.fRemadeAtOnce.empty())
            w.fRemadeAtOnce = Fault(target.first, turn, target.second);
    }
}

void CheckOffensives(Watch& w, int turn, int p, const TAutoGreatPower& power)
{
    for (TMission* m : power.fMissions) {
        auto* attack = dynamic_cast<TAttackProvinceMission*>(m);
        if (!attack) continue;
        const int target = attack->fTargetProvince;
        if (w.fIdle.count(m) && w.fIdleLivedOn.empty()) w.fIdleLivedOn = Fault(p, turn, target);
        if (gMapMgr->GetProvince(target)->fOwner != attack->fOpponent && w.fTargetChangedHands.empty())
            w.fTargetChangedHands = Fault(p, turn, target);
        if (dynamic_cast<TInvadeMission*>(m) && !attack->fUnits.empty() && BordersLandOf(target, p) &&
            w.fInvasionNextDoor.empty())
            w.fInvasionNextDoor = Fault(p, turn, target);
    }
}

bool HasRails(int power)
{
    for (int t = 0; t < kNumTiles; ++t)
        if (gMapMgr->fTiles[size_t(t)].fOwner == power && gMapMgr->fTiles[size_t(t)].fRails != 0) return true;
    return false;
}

void CheckMissions(Watch& w, int turn)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TAutoGreatPower* power = ComputerPower(p);
        if (!power) continue;
        std::map<int, int> defences;
        for (const TMission* m : power->fMissions)
            if (m->IsKindOf(&TDefendProvinceMission::kRuntimeClass) && ++defences[m->MarkedProvince()] == 2) {
                if (w.fDoubleDefences++ == 0)
                    w.fDoubleDefenceFirst = "power " + std::to_string(p) + " province " +
                                            std::to_string(m->MarkedProvince()) + " turn " +
                                            std::to_string(turn);
            }
        const TPortZone* home = FindPortZoneByOwnerTile(p);
        if (home && w.fFirstPortTurn[size_t(p)] < 0) {
            w.fFirstPortTurn[size_t(p)] = turn;
            w.fSeaMissionsAtFirstPort[size_t(p)] =
                power->HasMission(kMissionTypeDefend, -1, GetZoneNumber(home));
        }
        if (turn == kWarshipTurn) {
            w.fInPlayAtTurn60[size_t(p)] = home != nullptr;
            for (const TShip* s = gFirstShip; s; s = s->fNext)
                w.fWarshipsAtTurn60[size_t(p)] += s->fOwner == p && GetShipClassAttack(s->fClass) > 0;
        }
        if (turn == kRailTurn) {
            w.fInPlayAtTurn100[size_t(p)] = true;
            w.fRailsAtTurn100[size_t(p)] = HasRails(p);
        }
        CheckOffensives(w, turn, p, *power);
    }
}

void CheckTreaties(Watch& w, int turn)
{
    for (int a = 0; a < kNumGreatPowers; ++a)
        for (int b = a + 1; b < kNumGreatPowers; ++b) {
            const std::pair<int, int> pair{a, b};
            const bool atWar = gDiplomacyMgr->AreAtWar(a, b);
            const bool was = w.fWasAtWar[pair];
            if (!was && atWar && w.fWarsStarted++ == 0) w.fFirstWarTurn = turn;
            if (was && !atWar) {
                if (IsCountryInPlay(a) && IsCountryInPlay(b))
                    ++w.fEndedByTreaty;
                else
                    ++w.fEndedByConquest;
            }
            if (was && !atWar) w.fPeaceTurn[pair] = turn;
            if (!was && atWar && w.fPeaceTurn.count(pair) && turn - w.fPeaceTurn[pair] <= 2)
                ++w.fQuickReturns[pair];
            w.fWasAtWar[pair] = atWar;
        }
}

int WarshipsBuilt(int p)
{
    const TGreatPower* power = gGreatPowers[p];
    if (!power || !power->fCity) return 0;
    int built = 0;
    for (int c = 1; c < kNumShipClasses; ++c)
        if (GetShipClassAttack(c) > 0) built += std::max<int16_t>(power->fCity->fShipCounts[size_t(c)], 0);
    return built;
}

int RailTiles()
{
    int rails = 0;
    for (int t = 0; t < kNumTiles; ++t) rails += gMapMgr->fTiles[size_t(t)].fRails != 0;
    return rails;
}

// After the combat: where the units the missions hold stand, once they have moved.
void CountUnitsAway(Watch& w)
{
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TAutoGreatPower* power = ComputerPower(p))
            for (TMission* m : power->fMissions) {
                const TArmyMission* army = m->AsArmyMission();
                if (!army) continue;
                const bool attack = dynamic_cast<const TAttackProvinceMission*>(army) != nullptr;
                for (const TMilitaryUnit* u : army->fUnits) {
                    const bool away = u->IsAwayFrom(army->fProvince);
                    (attack ? w.fAttackUnitTurns : w.fDefenceUnitTurns) += 1;
                    (attack ? w.fAttackUnitTurnsAway : w.fDefenceUnitTurnsAway) += away;
                }
            }
}

// After the staffing: a mobile unit below full strength that stands in a province its power defends is not
// sent to defend another (it rests where it stands; an attack may keep the units it holds).
void CheckDamagedUnitsRest(Watch& w, int turn)
{
    for (int p = 0; p < kNumGreatPowers && w.fDamagedSentAway.empty(); ++p)
        if (TAutoGreatPower* power = ComputerPower(p))
            for (const TMilitaryUnit* u : power->fUnits) {
                if (u->GetUnitClass() == 0 || u->fStrength >= kNewUnitStrength || !u->fMission) continue;
                const auto* held =
                    dynamic_cast<const TDefendProvinceMission*>(static_cast<const TMission*>(u->fMission));
                if (!held || !FindMission(power->fMissions, kMissionTypeDefend, u->fLocation, -1)) continue;
                if (held->fProvince != u->fLocation) {
                    w.fDamagedSentAway = "power " + std::to_string(p) + " turn " + std::to_string(turn);
                    break;
                }
            }
}

void WatchCivilians(Watch& w, int turn)
{
    w.fCivilians = w.fIdle40 = w.fIdleAllGame = 0;
    w.fLastTurn = turn;
    std::set<int32_t> present;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TAutoGreatPower* power = ComputerPower(p);
        if (!power) continue;
        for (const TCivUnit* c : power->fCivilians) {
            present.insert(c->fSerial);
            w.fFirstSeen.emplace(c->fSerial, turn);
            ++w.fCivilians;
            if (c->fOrder != 0) {
                w.fIdleSince.erase(c->fSerial);
                continue;
            }
            const int since = w.fIdleSince.emplace(c->fSerial, turn).first->second;
            if (turn - since >= 40) ++w.fIdle40;
            if (since == w.fFirstSeen[c->fSerial] && turn - since >= 40) ++w.fIdleAllGame;
        }
    }
    std::erase_if(w.fIdleSince, [&](const auto& e) { return !present.count(e.first); });
    if (turn == kRailTurn) {
        w.fCiviliansAtTurn100 = w.fCivilians;
        w.fIdle40AtTurn100 = w.fIdle40;
    }
}

void WatchFigures(Watch& w, int turn)
{
    if (turn == 100 || turn == 200 || turn == 400) w.fRailTiles[turn] = RailTiles();
    if (turn == 300)
        for (int p = 0; p < kNumGreatPowers; ++p) w.fWarshipsBuiltAt300[size_t(p)] = WarshipsBuilt(p);
    if (turn == 400)
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (gGreatPowers[p] && gGreatPowers[p]->fCity)
                w.fShipsBuiltLate += WarshipsBuilt(p) - w.fWarshipsBuiltAt300[size_t(p)];
}

void PrintFigures(const Watch& w, const char* seed)
{
    auto share = [](int64_t part, int64_t whole) {
        return whole ? 100.0 * double(part) / double(whole) : 0.0;
    };
    auto rails = [&](int turn) { return w.fRailTiles.count(turn) ? w.fRailTiles.at(turn) : -1; };
    std::printf(
        "figures %s: wars %d (the first on turn %d), ended by treaty %d, by conquest %d; unit-turns away: "
        "attacks %.0f%% of %lld, "
        "defences %.0f%% of %lld; warships built in turns 301-400 %d; rail tiles %d, %d, %d; civilians at "
        "turn %d %d, idle 40 turns or more %d, idle since first seen %d\n",
        seed, w.fWarsStarted, w.fFirstWarTurn, w.fEndedByTreaty, w.fEndedByConquest,
        share(w.fAttackUnitTurnsAway, w.fAttackUnitTurns), static_cast<long long>(w.fAttackUnitTurns),
        share(w.fDefenceUnitTurnsAway, w.fDefenceUnitTurns), static_cast<long long>(w.fDefenceUnitTurns),
        w.fShipsBuiltLate, rails(100), rails(200), rails(400), w.fLastTurn, w.fCivilians, w.fIdle40,
        w.fIdleAllGame);
    int armed = 0, inPlay = 0;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        inPlay += w.fInPlayAtTurn60[size_t(p)];
        armed += w.fInPlayAtTurn60[size_t(p)] && w.fWarshipsAtTurn60[size_t(p)] > 0;
    }
    std::printf("figures %s: powers with warships at turn 60: %d of %d\n", seed, armed, inPlay);
    int most = 0;
    for (const auto& [target, made] : w.fOffensivesMade) most = std::max(most, made);
    std::printf("figures %s: offensives made %zu targets, at most %d for one\n", seed,
                w.fOffensivesMade.size(), most);
}

void PrintReportFigures(const ComputerPlayerFacts& c, const char* seed)
{
    std::printf(
        "figures %s: turns below the money floor %lld, longest purchase list %d, mobile defence unit-turns "
        "%lld of which sent far %lld, longest far run %d; province-turns marked without a mission %lld, "
        "longest %d\n",
        seed, static_cast<long long>(c.fTurnsBelowMoneyFloor), c.fLongestPurchaseList,
        static_cast<long long>(c.fDefenceUnitTurns), static_cast<long long>(c.fDefenceUnitTurnsFar),
        c.fLongestFarRun, static_cast<long long>(c.fMarkTurnsWithoutMission), c.fLongestMarkWithoutMission);
    for (const ComputerPlayerFacts::Checkpoint& cp : c.fCheckpoints)
        if (cp.fTurn >= 0)
            std::printf("figures %s: turn %d: towns %d, rail tiles %d, goods %d, warships %d, powers without "
                        "one %d of %d (that can build none %d), mineral tiles opened %d of %d\n",
                        seed, cp.fTurn, cp.fTowns, cp.fRailTiles, cp.fGoods, cp.fWarships,
                        cp.fPowersWithoutWarship, cp.fPowersInPlay, cp.fPowersBuildingNoWarship,
                        cp.fMineralTilesOpen, cp.fMineralTiles);
}

TEST_P(ComputerCenturyTest, NaviesRailsOneDefenceAProvinceNoFlappingWarsAndMissionsThatFinish)
{
    static Watch* sWatch = nullptr;
    Watch watch;
    watch.fFirstPortTurn.fill(-1);
    sWatch = &watch;
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(GetParam(), 2, &error)) << error;
    AutoPlayOptions options;
    options.fAfterStep = [](int32_t phase) {
        const int turn = gSimMgr->GetTurn();
        if (phase == kPhCombat) {
            NoteIdleMissions(*sWatch);
            CountUnitsAway(*sWatch);
        }
        if (phase == kPhEverybodyDoCivilians) WatchCivilians(*sWatch, turn);
        if (phase == kPhEverybodyDoMilitary) AfterObjectiveChoice(*sWatch, turn);
        if (phase == kPhFinishMilitary) {
            CheckMissions(*sWatch, turn);
            CheckDamagedUnitsRest(*sWatch, turn);
            AfterStaffing(*sWatch);
            WatchFigures(*sWatch, turn);
        }
        if (phase == kPhEverybodyDoDiplomacy) CheckTreaties(*sWatch, turn);
        return true;
    };
    AutoPlayResult result;
    game.RunTurns(TurnsToPlay(), result, options);
    sWatch = nullptr;
    PrintFigures(watch, GetParam());
    PrintReportFigures(result.fComputer, GetParam());

    EXPECT_EQ(watch.fDoubleDefences, 0) << "first: " << watch.fDoubleDefenceFirst;
    int warships = 0;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (watch.fFirstPortTurn[size_t(p)] < 0) continue;
        EXPECT_TRUE(watch.fSeaMissionsAtFirstPort[size_t(p)])
            << "power " << p << " first had a port on turn " << watch.fFirstPortTurn[size_t(p)];
        if (watch.fInPlayAtTurn60[size_t(p)]) warships += watch.fWarshipsAtTurn60[size_t(p)];
    }
    // The navies are built by turn 60, though not every power's: a power's yards wait for lumber, fabric and
    // arms at hand together, and the goods planning holds back only a cut-short ship order's arms.
    if (result.fFinalTurn >= kWarshipTurn) EXPECT_GT(warships, 0) << "warships at turn " << kWarshipTurn;
    for (const auto& [pair, returns] : watch.fQuickReturns)
        EXPECT_LE(returns, 1) << "powers " << pair.first << " and " << pair.second;
    EXPECT_EQ(watch.fInvasionNextDoor, "") << "an invasion holding units with a target next door";
    EXPECT_EQ(watch.fTargetChangedHands, "") << "an attack or invasion whose target changed hands";
    EXPECT_EQ(watch.fIdleLivedOn, "") << "an attack or invasion set aside without forces lived on";
    EXPECT_EQ(watch.fRemadeAtOnce, "") << "an offensive given up made again at the next objective choice";
    // A province marked as having a mission is named by one of the power's missions, at every staffing.
    EXPECT_EQ(result.fComputer.fLongestMarkWithoutMission, 0)
        << result.fComputer.fMarkTurnsWithoutMission << " province-turns marked without a mission";
    // Every ship ordered is of a class the power can build, unless it can build none.
    EXPECT_EQ(result.fComputer.fShipsOrderedUnbuildable, 0) << "of " << result.fComputer.fShipsOrdered;
    if (result.fFinalTurn > kRailTurn) {
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (watch.fInPlayAtTurn100[size_t(p)]) EXPECT_TRUE(watch.fRailsAtTurn100[size_t(p)]) << "power " << p;
        // The civilians have work: at turn 100 fewer than half have stood idle for 40 turns or more.
        EXPECT_LT(2 * watch.fIdle40AtTurn100, watch.fCiviliansAtTurn100)
            << watch.fIdle40AtTurn100 << " of " << watch.fCiviliansAtTurn100;
    }
    EXPECT_EQ(watch.fDamagedSentAway, "") << "a damaged unit was sent from its own defended province";
    // An order already waiting below the money floor is not put on the purchase list again.
    EXPECT_LE(result.fComputer.fLongestPurchaseList, kLongestPurchaseList);
    // Over the century the land is developed and the navies rebuilt: rails grow after turn 200 and warships
    // are built in the last hundred turns.
    if (result.fFinalTurn >= 400) {
        EXPECT_GT(watch.fRailTiles[400], watch.fRailTiles[200]);
        EXPECT_GT(watch.fShipsBuiltLate, 0);
    }
    // Towns are founded for the minerals as for every raw material, so the mines the powers own are opened;
    // and the fleets last: at turns 300 and 400 (when the council's vote has not ended the game) few powers
    // in play lack a warship, at most one in three in a game (over the six games, one in five or fewer).
    for (const ComputerPlayerFacts::Checkpoint& cp : result.fComputer.fCheckpoints) {
        if (cp.fTurn < 300) continue;
        if (cp.fTurn == 300) EXPECT_GT(2 * cp.fMineralTilesOpen, cp.fMineralTiles) << "turn " << cp.fTurn;
        EXPECT_LE(3 * cp.fPowersWithoutWarship, std::max(3, cp.fPowersInPlay)) << "turn " << cp.fTurn;
    }
}

INSTANTIATE_TEST_SUITE_P(SixSeeds, ComputerCenturyTest,
                         ::testing::Values("Talvorensia", "Brumwald", "Corvane", "Dunmere", "Estmark",
                                           "Falhaven"));

} // namespace
