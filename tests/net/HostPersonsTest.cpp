// On the host, a power whose person plays at another machine is that person's: the host holds a stand-in of
// it (a proxy) and its person's machine decides for it. The host's computer buys no technology for it, makes
// no supply requests in its name and charges it nothing its person paid already; a computer supplier holds
// goods in reserve for its bid as for the host's own person's; and a person's bid never asks it to supply as
// if it were the computer's.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "net/NetStreams.h"
#include "net/NetworkedPowers.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "platform/RunTimeRandom.h"
#include "support/ComputerPowers.h"
#include "support/GameFixture.h"
#include "support/HostedGame.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201;
constexpr uint32_t kClientB = 202;

constexpr int kHostPerson = 0; // the host's own person
constexpr int kElsewhere = 1;  // client A's person: the host holds a proxy
constexpr int kComputer = 3;

class HostPersonsTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TProxyGreatPower* fProxy = nullptr;

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gametest::BeNetworkHost({kHostId, kClientA, kClientB, 0, 0, 0, 0});
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        // The stand-in as world creation makes it for a seat another machine holds.
        gCountries[kElsewhere]->Free();
        fProxy = new TProxyGreatPower;
        fProxy->Init(kElsewhere, 0);
        gCountries[kElsewhere] = fProxy;
        gGreatPowers[kElsewhere] = fProxy;
        ASSERT_TRUE(fProxy->PlayedByPerson());
        ASSERT_TRUE(mp.IsOtherPlayer(mp.fPlayerIds[kElsewhere]));
    }
    void TearDown() override
    {
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }
};

TEST_F(HostPersonsTest, TheHostsComputerBuysNoTechnologyForAnotherMachinesPerson)
{
    struct Case {
        const char* what;
        int tech;
        void (*act)(int tech);
    };
    const Case cases[] = {
        {"the year's purchases of what exists", kFirstInventedTech + 4,
         [](int tech) {
             gTechMgr->fWorldHasTech[size_t(tech)] = 1;
             gTechMgr->AdvanceYear();
         }},
        {"a technology the opening gives a computer power", 3,
         [](int tech) { gTechMgr->GiveTechnology(tech, kComputer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t hostPersonMoney = gGreatPowers[kHostPerson]->fTreasury;
        const int32_t elsewhereMoney = fProxy->fTreasury;
        c.act(c.tech);
        EXPECT_NE(gTechMgr->GetStatus(kComputer, c.tech), kTechNotOwned) << "the computer's power has it";
        EXPECT_EQ(gTechMgr->GetStatus(kHostPerson, c.tech), kTechNotOwned);
        EXPECT_EQ(gTechMgr->GetStatus(kElsewhere, c.tech), kTechNotOwned)
            << "its person buys it, at its machine";
        EXPECT_EQ(gGreatPowers[kHostPerson]->fTreasury, hostPersonMoney);
        EXPECT_EQ(fProxy->fTreasury, elsewhereMoney) << "nor is that person charged for it";
    }
}

// A joining machine holds every other power as the host's: it tells another person's power from the
// computer's by the seats. It buys technologies for the computer's powers only, as the host does.
TEST_F(HostPersonsTest, AJoiningMachineBuysTechnologyForTheComputersPowersOnly)
{
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = kElsewhere;
    gDirectPlay.fOwnPlayerId = kClientA;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        gCountries[p]->Free();
        auto* power = new TGreatPower;
        power->Init(p, p == kElsewhere ? 1 : 0);
        gCountries[p] = power;
        gGreatPowers[p] = power;
    }
    const int tech = kFirstInventedTech + 4;
    gTechMgr->fWorldHasTech[size_t(tech)] = 1;
    gTechMgr->AdvanceYear();
    for (int p = 0; p < kNumGreatPowers; ++p) {
        SCOPED_TRACE(p);
        const bool person = p <= 2; // the host's, this machine's and client B's
        EXPECT_EQ(gTechMgr->GetStatus(p, tech), person ? kTechNotOwned : kTechBought);
    }
}

// The run-time generator set so that its next draw is at least the value.
void NextDrawAtLeast(int value)
{
    for (uint32_t seed = 1;; ++seed) {
        SetRunTimeRandState(seed);
        if (RunTimeRand() >= value) {
            SetRunTimeRandState(seed);
            return;
        }
    }
}

TEST_F(HostPersonsTest, AComputerSuppliersReserveAnswersAPersonsBidAtAnyMachine)
{
    TAutoGreatPower* supplier = gametest::PutComputerPowerAt(kComputer, 0, 0, 0);
    supplier->fMerchantCapacity = 30;
    for (const int asker : {kHostPerson, kElsewhere}) {
        SCOPED_TRACE(asker == kHostPerson ? "the host's person asks" : "another machine's person asks");
        supplier->fReservedSupply.fill(0);
        supplier->fCity->Stock(kSteel) = 3;
        supplier->fTradeBid[kSteel] = 0;
        gDiplomacyMgr->SetRelation(kComputer, asker, 0);
        const int relation = gDiplomacyMgr->GetRelation(kComputer, asker);
        ASSERT_LT(relation, 255);
        NextDrawAtLeast(relation * 32767 / 255 + 1);
        supplier->PostSupplyRequest(kSteel, asker);
        EXPECT_EQ(supplier->GetReservedSupply(kSteel), 4) << "goods held in reserve for the person's bid";
        EXPECT_EQ(supplier->GetStock(kSteel), 7);
        EXPECT_EQ(supplier->GetTradeBid(kSteel), 4);
    }
}

// The supply requests the powers post: supplier, asker, commodity.
std::vector<std::tuple<int, int, int>> gRequests;

TEST_F(HostPersonsTest, APersonsBidAsksAComputerSupplierWhereverThePersonSits)
{
    struct Case {
        const char* what;
        int asker;
        int otherPerson; // the best-related power: the other person
    };
    const Case cases[] = {
        {"another machine's person bids", kElsewhere, kHostPerson},
        {"the host's person bids", kHostPerson, kElsewhere},
    };
    const auto savedSender = gSendNewsEvent15;
    gSendNewsEvent15 = [](int supplier, int asker, int commodity) {
        gRequests.emplace_back(supplier, asker, commodity);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gRequests.clear();
        for (int p = 0; p < kNumGreatPowers; ++p) {
            gGreatPowers[p]->fTradeBid.fill(0);
            if (p != c.asker) gDiplomacyMgr->SetRelation(c.asker, p, 100);
        }
        // The other person stands best with the asker, the computer's power next.
        gDiplomacyMgr->SetRelation(c.asker, c.otherPerson, 220);
        gDiplomacyMgr->SetRelation(c.asker, kComputer, 180);
        gGreatPowers[c.asker]->fTradeBid[kSteel] = -1;
        gGreatPowers[c.asker]->AnnounceSuppliers();
        EXPECT_EQ(gRequests, (std::vector<std::tuple<int, int, int>>{{kComputer, c.asker, kSteel}}));
    }
    gSendNewsEvent15 = savedSender;
}

TEST_F(HostPersonsTest, AFinishedDepotChargesOnlyTheComputersPower)
{
    // A person paid for the depot when the work was ordered, at its own machine; the computer pays now.
    struct Case {
        int power;
        int32_t charged;
    };
    const Case cases[] = {{kHostPerson, 0}, {kElsewhere, 0}, {kComputer, 2000}};
    int tile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        while (gMapMgr->fTiles[size_t(tile)].fFlags & (kTileDepot | kTilePort)) ++tile;
        const int32_t before = gGreatPowers[c.power]->fTreasury;
        gMapMgr->BuildDepot(tile, c.power);
        ASSERT_TRUE(gMapMgr->fTiles[size_t(tile)].fFlags & kTileDepot);
        EXPECT_EQ(before - gGreatPowers[c.power]->fTreasury, c.charged);
    }
}

TEST_F(HostPersonsTest, APersonWhoseLandBuyerIsOutbidHearsOfItAtItsMachine)
{
    // What goes to that person's machine comes back here, to be seen.
    gMultiplayerMgr->fPlayerIds[kElsewhere] = kHostId;
    gNetLoopback.clear();
    // A tile of a country neither buyer's power is.
    int tile = -1;
    for (int t = 0; t < int(gMapMgr->fTiles.size()) && tile < 0; ++t) {
        const int o = gMapMgr->fTiles[size_t(t)].fOwner;
        if (IsValidTile(t) && o >= 0 && o < kNumCountries && gCountries[o] && o != kElsewhere &&
            o != kComputer)
            tile = t;
    }
    ASSERT_GE(tile, 0);
    const int owner = gMapMgr->fTiles[size_t(tile)].fOwner;
    gDiplomacyMgr->SetRelation(kElsewhere, owner, 40);
    gDiplomacyMgr->SetRelation(kComputer, owner, 90);
    auto* civilians = new TCivMgr;
    auto* outbid = new TCivUnit;
    outbid->Init(kCivLandBuyer, tile, fProxy);
    outbid->SetOrder(kCivBuyLand, tile);
    auto* buyer = new TCivUnit;
    buyer->Init(kCivLandBuyer, tile, gGreatPowers[kComputer]);
    buyer->SetOrder(kCivBuyLand, tile);
    civilians->SettleLandSales();
    ASSERT_EQ(outbid->fOrder, kCivIdle);
    ASSERT_EQ(buyer->fOrder, kCivBuyLand);
    std::vector<NetMessage> sent;
    for (auto& bytes : gNetLoopback) sent.emplace_back(bytes);
    gNetLoopback.clear();
    int events = 0;
    for (NetMessage& m : sent) {
        if (m.Type() != kMsgTaggedEvent) continue;
        ++events;
        // Read as its machine reads it, for the power at the controls (here the host's person's).
        m.SetFrom(kHostId);
        TGreatPower& reader = *gGreatPowers[kHostPerson];
        ASSERT_TRUE(ReadStreamMessage(m, -1, true));
        ASSERT_EQ(reader.fTurnStartEvents.size(), 1u);
        const auto* sale = dynamic_cast<const TLandSaleEvent*>(reader.fTurnStartEvents[0]);
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->fTile, tile);
        EXPECT_EQ(sale->fBuyer, kComputer);
    }
    EXPECT_EQ(events, 1) << "the land-sale event goes to the outbid person's machine";
    outbid->Disband();
    buyer->Disband();
    civilians->Free();
}

} // namespace
