// Six computer-only games on six seeds, watched turn by turn: every power has its sea missions from its
// first turn with a home port, the game has warships by turn 60, no province ever has two defence
// missions, and no pair of powers makes peace and goes back to war within two turns more than once.
// The sanitizer build plays 80 turns of each (enough for turn 60); TV_AI_CENTURIES=1 plays 200.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "ai/ArmyMissions.h"
#include "ai/Missions.h"
#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UOcean.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "support/ComputerWorldHooks.h"

namespace {

constexpr int kWarshipTurn = 60;

int TurnsToPlay()
{
    const char* full = std::getenv("TV_AI_CENTURIES");
    return full && std::string(full) == "1" ? 200 : 80;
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
};

TAutoGreatPower* ComputerPower(int p)
{
    auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]);
    return power && power->fCity ? power : nullptr;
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

TEST_P(ComputerCenturyTest, NaviesFromTheFirstPortOneDefenceAProvinceAndNoFlappingWars)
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
}

INSTANTIATE_TEST_SUITE_P(SixSeeds, ComputerCenturyTest,
                         ::testing::Values("Talvorensia", "Brumwald", "Corvane", "Dunmere", "Estmark",
                                           "Falhaven"));

} // namespace
