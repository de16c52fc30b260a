// A joining machine's world from the host's game information: it comes with fresh game managers, as the
// host's set-up screen makes them, whatever the machine held before (none at all, or an earlier game's), so
// that the first newspaper of the game has the world's stories and its fillers as the host's has; the host's
// country table gives the powers played elsewhere their capital towns.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "tests/support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TTown.h"
#include "world/turn/AutoPlay.h"

namespace {

using os::MakeFourCC;

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientId = 201;
constexpr int kLocalPower = 1;

// A story table: the two stories world creation posts for everybody (keys -1001 and -1002), then fillers
// for any time (key 1); every story one byte of a ten-byte article text.
std::vector<uint8_t> StoryTable()
{
    // The world's two stories and forty fillers: enough that the draws, which end after four in a row find a
    // story already on the page, fill the page.
    std::vector<int32_t> keys = {-1001, -1002};
    keys.resize(42, 1);
    std::vector<uint8_t> bytes;
    for (const int32_t key : keys)
        for (const int32_t value : std::array<int32_t, 6>{key, 0, 1, 1, 1, 0})
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(uint32_t(value) >> shift));
    return bytes;
}

NetMessage RandomWorldInfo(const char* seed)
{
    NetMessage m = MakeNetMessage(kMsgGameInfo);
    m.Stamp(0);
    m.SetFrom(kHostId);
    m.SetText(netf::kInfoSeed, seed);
    m.SetText(netf::kInfoGameName, "Evening");
    m.Set(netf::kInfoKind, MakeFourCC("rand"));
    m.Set(netf::kInfoDifficulty, 2);
    return m;
}

// The joined game freed and the machine's network state as before it joined.
void EndJoinedGame()
{
    FreeRunningGame();
    gMultiplayerMgr->Free();
    gMultiplayerMgr = nullptr;
    gDirectPlay.fOwnPlayerId = 0;
    gDirectPlay.fHostPlayerId = 0;
    gNetLoopback.clear();
}

TEST(ClientWorldTest, ARandomWorldFromTheGameInformationComesWithFreshManagersAndItsFirstNewspaper)
{
    struct Row {
        const char* what;
        bool earlierGame; // the machine played a game before joining (else it holds no managers at all)
    };
    const Row rows[] = {{"a machine with no game managers", false},
                        {"a machine after an earlier game", true}};
    gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->fNetworkRole = kRoleClient;
        if (row.earlierGame) {
            gSimMgr->CreateWorldManagers(true);
            gNewsMgr->fPagesMade = true;
            gNewsMgr->PostStory(kNewsForEverybody, 7, true);
        }
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gDirectPlay.fOwnPlayerId = kClientId;
        gDirectPlay.fHostPlayerId = kHostId;
        gMultiplayerMgr->fSessionState = kSessionPrep;

        ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(RandomWorldInfo("Evening")));
        ASSERT_TRUE(gMapMgr && gMapMgr->fMapMade);
        ASSERT_NE(gNewsMgr, nullptr);
        EXPECT_NE(gTradeMgr, nullptr);
        EXPECT_NE(gTechMgr, nullptr);
        EXPECT_NE(gDiplomacyMgr, nullptr);
        EXPECT_FALSE(gNewsMgr->fPagesMade);
        EXPECT_TRUE(gNewsMgr->fEvents.empty());

        // The host's start gives this machine its power (the others are played elsewhere); the machine makes
        // the countries itself, then the first turn's newspaper.
        gMultiplayerMgr->fPlayerIds[size_t(kLocalPower)] = kClientId;
        gMultiplayerMgr->fPhaseCode = -1;
        NetMessage proceed = MakeNetMessage(kMsgProceed);
        proceed.Stamp(0);
        proceed.SetFrom(kHostId);
        ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(proceed));
        ASSERT_EQ(gSimMgr->GetCurrentPower(), kLocalPower);
        gSimMgr->CreateCountries(true);
        gSimMgr->fTurn = 1; // the first turn's start
        const std::vector<uint8_t> table = StoryTable();
        gNewsMgr->UseStoryTable(table, 10);
        gNewsMgr->ComposePages();
        std::vector<int32_t> keys;
        for (int slot = 0; slot < kNewsPageSlots; ++slot)
            keys.push_back(gNewsMgr->GetSlot(kLocalPower, slot)->fStory.fKey);
        // Slot = 3 x column + row: the world's two stories lead the first two columns, fillers fill the rest.
        EXPECT_EQ(keys, (std::vector<int32_t>{-1001, 1, 1, -1002, 1, 1, 1, 1, 1}));

        EndJoinedGame();
    }
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// The host's country table on a joining machine: each great power played elsewhere takes its capital town on
// the capital the host founded, as the host holds it (a conquest of that capital hands the town to the
// conqueror on every machine alike); the machine's own power keeps its own, and a second table adds none.
// (A joining machine held no town for the others' capitals, and the powers that took them parted.)
TEST(ClientWorldTest, TheCountryTableGivesThePowersPlayedElsewhereTheirCapitalTowns)
{
    gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
    gSimMgr = new TSimMgr;
    gSimMgr->ResetGameFields();
    gSimMgr->fNetworkRole = kRoleClient;
    gMultiplayerMgr = new TMultiplayerMgr();
    gMultiplayerMgr->Init(0);
    gDirectPlay.fOwnPlayerId = kClientId;
    gDirectPlay.fHostPlayerId = kHostId;
    gMultiplayerMgr->fSessionState = kSessionPrep;
    ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(RandomWorldInfo("Evening")));
    gMultiplayerMgr->fPlayerIds[size_t(kLocalPower)] = kClientId;
    gMultiplayerMgr->fPhaseCode = -1;
    NetMessage proceed = MakeNetMessage(kMsgProceed);
    proceed.Stamp(0);
    proceed.SetFrom(kHostId);
    ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(proceed));
    gSimMgr->CreateCountries(true);
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != kLocalPower) ASSERT_TRUE(gGreatPowers[p]->fTowns.empty()) << p;
    const size_t ownTowns = gGreatPowers[kLocalPower]->fTowns.size();

    // Each country's capital on the first tile of its province, as the host founded them.
    NetMessage table = MakeNetMessage(kMsgCountryTable);
    table.Stamp(0);
    table.SetFrom(kHostId);
    for (int c = 0; c < kNumCountries; ++c) {
        table.Set(netf::kTableCapitals, gMapMgr->fProvinces[size_t(c)].fTiles[0], size_t(c));
        table.Set(netf::kTablePortZones, -1, size_t(c));
    }
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(gMultiplayerMgr->DispatchMessage(table));
        for (int p = 0; p < kNumGreatPowers; ++p) {
            SCOPED_TRACE("power " + std::to_string(p) + ", table " + std::to_string(round + 1));
            const TGreatPower& power = *gGreatPowers[p];
            if (p == kLocalPower) {
                EXPECT_EQ(power.fTowns.size(), ownTowns);
                continue;
            }
            ASSERT_EQ(power.fTowns.size(), 1u);
            const TTown& town = *power.fTowns.front();
            EXPECT_EQ(town.fTile, gMapMgr->fProvinces[size_t(p)].fTiles[0]);
            EXPECT_EQ(town.fName, kPlaceholderCapitalName);
            EXPECT_EQ(town.fOwner, p);
            EXPECT_EQ(town.fHasPort, 1);
            EXPECT_EQ(town.fHasDepot, 1);
            EXPECT_EQ(power.fCity->fCapitalTown, &town);
        }
    }

    EndJoinedGame();
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

} // namespace
