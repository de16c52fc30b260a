// A computer-only game of seven computer powers with varied personalities on a fixed seed: what their
// ministers make them do over 40 turns, and a save at turn 20 that continues as the unsaved game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ai/InteriorMinister.h"
#include "ai/ArmyMissions.h"
#include "ai/Missions.h"
#include "ai/TAutoGreatPower.h"
#include "platform/RunTimeRandom.h"
#include "platform/SeededRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/map/MapSetup.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"

namespace {

constexpr const char* kSeed = "Talvorensia";

class ComputerGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallComputerPlayers();
    }
    void TearDown() override
    {
        FreeRunningGame();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

struct PowerFigures {
    int32_t fCapacity = 0; // buildings 0-6
    int32_t fLabour = 0;
    int32_t fLevels = 0; // development levels of the resources on its own land
    int32_t fTransport = 0;
};

PowerFigures FiguresOf(const TGreatPower& power)
{
    PowerFigures f;
    for (int b = 0; b <= 6; ++b) f.fCapacity += power.fCity->GetBuildingCapacity(int16_t(b));
    f.fLabour = power.GetLaborValue();
    f.fTransport = power.fTransportCapacity;
    for (int t = 0; t < kNumTiles; ++t)
        if (gMapMgr->fTiles[size_t(t)].fOwner == power.fID)
            f.fLevels += gMapMgr->GetResourceLevel(t, false) + gMapMgr->GetResourceLevel(t, true);
    return f;
}

// The mineral tiles of the power next to its towns: each town's tile and its neighbours of the power's own
// in the same town's area.
std::vector<int> MineSitesNearTowns(const TGreatPower& power)
{
    std::vector<int> sites;
    auto add = [&](int t) {
        if (gMapMgr->HasMineralResource(t) && std::find(sites.begin(), sites.end(), t) == sites.end())
            sites.push_back(t);
    };
    for (const TTown* town : power.fTowns) {
        if (!IsValidTile(town->fTile)) continue;
        add(town->fTile);
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(town->fTile, around);
        for (int16_t n : around) {
            const TileRec* rec = gMapMgr->GetTile(n);
            if (rec && rec->fOwner == power.fID &&
                gMapMgr->GetServiceNumber(n) == gMapMgr->GetServiceNumber(town->fTile))
                add(n);
        }
    }
    return sites;
}

TEST_F(ComputerGameTest, FortyTurnsOfSevenComputerPowersBuildTheirLands)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
    std::array<PowerFigures, kNumGreatPowers> start;
    std::set<int> interiorKinds, defenceKinds;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        auto* power = dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]);
        ASSERT_NE(power, nullptr) << p;
        ASSERT_NE(power->Interior(), nullptr) << p;
        interiorKinds.insert(power->fInteriorMinister->fPersonality);
        defenceKinds.insert(power->fDefenceMinister->fPersonality);
        start[size_t(p)] = FiguresOf(*power);
        // Its first missions: one to defend each province, the home waters, and the scattered ships last.
        ASSERT_FALSE(power->fMissions.empty()) << p;
        EXPECT_TRUE(power->fMissions.back()->IsShipReserve()) << p;
        size_t defended = 0;
        for (const TMission* m : power->fMissions)
            defended += m->IsKindOf(&TDefendProvinceMission::kRuntimeClass);
        EXPECT_EQ(defended, power->fProvinces.size()) << p;
    }
    EXPECT_GE(interiorKinds.size(), 3u);
    EXPECT_GE(defenceKinds.size(), 3u);
    std::vector<int> mineLevels(static_cast<size_t>(kNumTiles), 0);
    for (int t = 0; t < kNumTiles; ++t) mineLevels[size_t(t)] = gMapMgr->GetResourceLevel(t, true);
    std::array<bool, kNumGreatPowers> targeted{};
    std::array<bool, kNumGreatPowers> hadMiner{};
    int minerTurnsNearTowns = 0;
    for (int turn = 0; turn < 40; ++turn) {
        AutoPlayResult result;
        game.RunTurns(1, result, {});
        ASSERT_FALSE(result.fGameOver);
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower& power = *gGreatPowers[p];
            for (int c = 0; c < kNumCommodities; ++c)
                ASSERT_GE(power.fCity->fStocks[size_t(c)], 0)
                    << "power " << p << " commodity " << c << " turn " << turn;
            EXPECT_EQ(power.fInterestPaid, 0) << p;
            EXPECT_EQ(power.fDebtTurns, 0) << p;
            if (static_cast<const TAutoGreatPower&>(power).Interior()->fTownTarget != -1)
                targeted[size_t(p)] = true;
            const std::vector<int> sites = MineSitesNearTowns(power);
            for (const TCivUnit* unit : power.fCivilians) {
                if (unit->fKind != 0) continue;
                hadMiner[size_t(p)] = true;
                if (unit->fOrder == 10 && std::find(sites.begin(), sites.end(), unit->fTarget) != sites.end())
                    ++minerTurnsNearTowns;
            }
        }
    }
    // The missions ran: every power's idle garrison units joined the defence of the province they stand in.
    for (int p = 0; p < kNumGreatPowers; ++p) {
        int held = 0;
        for (const TMilitaryUnit* unit : gGreatPowers[p]->fUnits)
            held += unit->GetUnitClass() == 0 && unit->fMission &&
                    static_cast<const TMission*>(unit->fMission)->Matches(kMissionTypeDefend, unit->fLocation, -1);
        EXPECT_GT(held, 0) << p;
    }
    int powersWithMiner = 0;
    for (bool b : hadMiner) powersWithMiner += b;
    // Every power that had no miner asked for one, and miners worked the mineral tiles next to the towns.
    EXPECT_EQ(powersWithMiner, kNumGreatPowers);
    EXPECT_GE(minerTurnsNearTowns, 1);
    // Mines were opened next to the towns: miners sent to the mineral tiles there raised their levels.
    int minesRaised = 0, powersMining = 0;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        int raised = 0;
        for (int t : MineSitesNearTowns(*gGreatPowers[p]))
            raised += std::max(0, gMapMgr->GetResourceLevel(t, true) - mineLevels[size_t(t)]);
        minesRaised += raised;
        powersMining += raised > 0;
    }
    EXPECT_GE(minesRaised, 2);
    EXPECT_GE(powersMining, 2);
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower& power = *gGreatPowers[p];
        const PowerFigures end = FiguresOf(power);
        EXPECT_GT(end.fCapacity, start[size_t(p)].fCapacity) << p;
        EXPECT_GT(end.fLabour, start[size_t(p)].fLabour) << p;
        EXPECT_GT(end.fLevels, start[size_t(p)].fLevels) << p << ": resources developed";
        EXPECT_TRUE(targeted[size_t(p)]) << p;
        int connected = 0;
        for (size_t i = 1; i < power.fTowns.size(); ++i) connected += power.fTowns[i]->fConnected;
        EXPECT_GE(power.fTowns.size(), 3u) << p;
        EXPECT_GE(connected, 1) << p << ": a new town joined the capital's network";
    }
}

// The save is loaded as a program started afresh would load it (its generators in their start-up states)
// or as one that has drawn from them since.
class ComputerGameSaveTest : public ComputerGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ComputerGameSaveTest, ASaveAtTurnTwentyContinuesAsTheUnsavedGame)
{
    const bool freshProgram = GetParam();
    uint64_t straight = 0;
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
        AutoPlayResult result;
        game.RunTurns(40, result, {});
        ASSERT_EQ(gSimMgr->GetTurn(), 40);
        straight = HashGameState();
    }
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame(kSeed, 2, &error)) << error;
    AutoPlayResult result;
    game.RunTurns(20, result, {});
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    if (freshProgram) {
        SetRunTimeRandState(RunTimeRandom::kDefaultSeed);
        gMapSeed = SeededRandom();
        gNameSeed = SeededRandom();
    }
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    EXPECT_EQ(MakeSavedGameBytes(), saved);
    for (int p = 0; p < kNumGreatPowers; ++p)
        ASSERT_NE(dynamic_cast<TAutoGreatPower*>(gGreatPowers[p]), nullptr);
    game.RunTurns(20, result, {});
    ASSERT_EQ(gSimMgr->GetTurn(), 40);
    EXPECT_EQ(HashGameState(), straight);
}

INSTANTIATE_TEST_SUITE_P(Programs, ComputerGameSaveTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "LoadedAfresh" : "LoadedInTheSameProgram";
                         });

} // namespace
