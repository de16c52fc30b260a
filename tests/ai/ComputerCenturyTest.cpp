// Six computer-only games on six seeds, watched turn by turn: every power has its sea missions from its
// first turn with a home port, the game has warships by turn 60, every power lays rails by turn 100, no
// province ever has two defence missions, and no pair of powers makes peace and goes back to war within
// two turns more than once. The missions finish what they start: no invasion holding units has a target
// that borders its owner's land, no attack or invasion outlives its target's change of owner, and none
// that the power set aside without forces lives on into the next turn.
// The sanitizer build plays the first 102 turns of each (enough for turn 100); TV_AI_CENTURIES=1 plays the
// century, 400.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "ai/ArmyMissions.h"
#include "ai/Missions.h"
#include "ai/NavyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "support/ComputerWorldHooks.h"

namespace {

constexpr int kWarshipTurn = 60;
constexpr int kRailTurn = 100;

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
    std::array<bool, kNumGreatPowers> fRailsAtTurn100{};
    std::array<bool, kNumGreatPowers> fInPlayAtTurn100{};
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
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TAutoGreatPower* power = ComputerPower(p))
            for (TMission* m : power->fMissions)
                if (auto* attack = dynamic_cast<TAttackProvinceMission*>(m); attack && m->fSuspended && HoldsNoForces(*attack))
                    w.fIdle.insert(m);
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
                w.fWarshipsAtTurn60[size_t(p)] += s->fOwner == p;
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
            if (was && !atWar) w.fPeaceTurn[pair] = turn;
            if (!was && atWar && w.fPeaceTurn.count(pair) && turn - w.fPeaceTurn[pair] <= 2)
                ++w.fQuickReturns[pair];
            w.fWasAtWar[pair] = atWar;
        }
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
        if (phase == kPhCombat) NoteIdleMissions(*sWatch);
        if (phase == kPhFinishMilitary) CheckMissions(*sWatch, turn);
        if (phase == kPhEverybodyDoDiplomacy) CheckTreaties(*sWatch, turn);
        return true;
    };
    AutoPlayResult result;
    game.RunTurns(TurnsToPlay(), result, options);
    sWatch = nullptr;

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
    if (result.fFinalTurn > kRailTurn)
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (watch.fInPlayAtTurn100[size_t(p)]) EXPECT_TRUE(watch.fRailsAtTurn100[size_t(p)]) << "power " << p;
}

INSTANTIATE_TEST_SUITE_P(SixSeeds, ComputerCenturyTest,
                         ::testing::Values("Talvorensia", "Brumwald", "Corvane", "Dunmere", "Estmark",
                                           "Falhaven"));

} // namespace
