// A conquest the land battles make on the host is made on every joining machine. Only the host resolves the
// battles: its army manager hands the provinces over and makes the countries whose capitals fell surrender or
// fall, and tells the other machines. Each case plays the same conquest of a small game twice in this process:
// once as the host, keeping what it sends, then on a fresh copy of the game as a joining machine that takes
// those messages through its gate. Both must hold the same countries' statuses, the same province owners and
// the same state digest.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "military/UArmyMgr.h"
#include "net/NetMsg.h"
#include "net/NetSenders.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "platform/RunTimeRandom.h"
#include "support/GameFixture.h"
#include "world/hooks/ArmyHooks.h"
#include "world/map/UOcean.h"

namespace {

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201; // plays power 1
constexpr uint32_t kClientB = 202; // plays power 2

// What the machines must hold alike after the conquest.
struct Held {
    std::vector<int> fStatuses;
    std::vector<int> fOwners;
    std::string fDigest;
};

Held HeldNow()
{
    Held held;
    for (const TCountry* c : gCountries) held.fStatuses.push_back(c ? c->fStatus : -1);
    for (const ProvinceRec& p : gMapMgr->fProvinces) held.fOwners.push_back(p.fOwner);
    held.fDigest = NetworkStateDigest();
    return held;
}

// The conquest: what the world held before it (made alike on every machine, outside the network) and the
// province the battles leave to the conqueror.
struct ConquestCase {
    const char* what;
    std::function<void()> before;
    int province;
    int conqueror;
    int fallen; // the country whose capital falls
};

// The zones a game left behind (the small map's ports are made without an ocean, which would free them).
void FreeZones()
{
    while (gZoneList) gZoneList->Free();
    ResetZoneNumbering();
}

// Every machine's copy of the game is made from the same draws of the run-time generator (the small game names
// its countries from a seed of its own), with no zone of another game about.
struct SameDraws {
    SameDraws()
    {
        FreeZones();
        RunTimeSrand(1887);
    }
};

// One machine of the session on a fresh small game: the host (power 0) or client A (power 1); client B plays
// power 2, the computer the rest. Every machine is at the end of the turn, taking the host's messages at once.
class Machine : private SameDraws {
public:
    gametest::TGame fGame;

    Machine(const ConquestCase& c, bool host)
    {
        InstallArmyManager();
        gArmyHooks.fNewGame();
        c.before();
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        InstallNetSenders();
        gSimMgr->fPhase = kPhMapEdit;
        gSimMgr->fTurn = 40;
        gSimMgr->fNetworkRole = host ? kRoleHost : kRoleClient;
        gSimMgr->fCurrentPower = host ? 0 : 1;
        gDirectPlay.fOwnPlayerId = host ? kHostId : kClientA;
        gDirectPlay.fHostPlayerId = kHostId;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {kHostId, kClientA, kClientB, 0, 0, 0, 0};
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        mp.fSessionState = kSessionGoing;
        mp.SetPhase(kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy);
        // What the host sends to everybody is kept here instead of going to a session.
        NetHooks().fAudience = [this](const NetMessage& m) -> std::optional<std::vector<uint32_t>> {
            fSent.push_back(m);
            return std::vector<uint32_t>{};
        };
    }
    ~Machine()
    {
        RemoveNetSenders();
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
        RemoveArmyManager();
        FreeZones();
    }

    std::vector<NetMessage> fSent;
};

// Country c's capital is in province c; provinces of neighbouring ids border each other.
const ConquestCase kCases[] = {
    {"a minor nation's capital", [] {}, 12, 1, 12},
    {"a great power's capital", [] {}, 4, 3, 4},
    {"the capital of a nation that had fallen to another, taken from that power",
     [] {
         // Minor nation 10 fell to power 2 earlier: its capital province is power 2's.
         gCountries[10]->Surrender(2, 0);
         gMapMgr->SetProvinceOwner(10, 2);
     },
     10, 3, 10},
};

TEST(ConquestTest, TheHostsConquestIsMadeOnTheJoiningMachine)
{
    for (const ConquestCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Held hostBefore, hostAfter;
        std::vector<NetMessage> sent;
        {
            Machine host(c, true);
            ASSERT_EQ(gCountries[c.fallen]->GetCapitalProvince(), c.province);
            ASSERT_NE(gCountries[c.fallen]->fStatus, kStatusConqueredBase + c.conqueror);
            hostBefore = HeldNow();
            // The combat phase ends with the conqueror's army in the capital.
            for (int p = 0; p < kNumProvinces; ++p) gArmyMgr->fCombatOwner[size_t(p)] = int16_t(gMapMgr->GetProvinceRuler(p));
            gArmyMgr->fCombatOwner[size_t(c.province)] = int16_t(c.conqueror);
            gArmyMgr->UpdateProvinceOwners();
            ASSERT_EQ(gCountries[c.fallen]->fStatus, kStatusConqueredBase + c.conqueror);
            ASSERT_EQ(gMapMgr->fProvinces[size_t(c.province)].fOwner, c.conqueror);
            hostAfter = HeldNow();
            sent = host.fSent;
        }
        Machine client(c, false);
        ASSERT_EQ(HeldNow().fDigest, hostBefore.fDigest) << "both machines start from the same game";
        const int32_t refused = gMultiplayerMgr->fRefusedMessages;
        for (NetMessage& m : sent) {
            m.SetFrom(kHostId); // as the session reports the sender
            EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(m)) << "type " << m.Type();
        }
        EXPECT_EQ(gMultiplayerMgr->fRefusedMessages, refused);
        const Held clientAfter = HeldNow();
        EXPECT_EQ(clientAfter.fStatuses, hostAfter.fStatuses);
        EXPECT_EQ(clientAfter.fOwners, hostAfter.fOwners);
        EXPECT_EQ(clientAfter.fDigest, hostAfter.fDigest);
    }
}

// The host's own power that fell stays in the host's game, and the money lenders' phase still meets it there
// (a joining machine leaves that power's money to the host): the debt it carried into its fall is settled on
// the host alone. The turn's end brings the host's figures to every machine before they are compared.
TEST(ConquestTest, TheHostsFallenPowerIsReckonedAlikeOnTheJoiningMachine)
{
    const ConquestCase fallenInDebt{"the host's power fallen in debt",
                                    [] {
                                        // What the last turn's end left of its debt, alike everywhere.
                                        TGreatPower& own = *gGreatPowers[0];
                                        own.fTreasury = -3000;
                                        own.fInterestRate = 14;
                                        own.fInterestPaid = 21;
                                        own.fDebtTurns = 3;
                                        own.Surrender(3, 0);
                                    },
                                    0, 3, 0};
    std::vector<NetMessage> sent;
    std::string hostDigest;
    {
        Machine host(fallenInDebt, true);
        TGreatPower& own = *gGreatPowers[0];
        ASSERT_FALSE(gSimMgr->IsCountryActive(0));
        // The money lenders' phase on the host, which alone reckons its own power's money: the fallen power
        // owes nothing now, and its debt's counter and rate come down.
        const int8_t debtTurns = own.fDebtTurns;
        EXPECT_FALSE(own.PayMoneyLenders());
        ASSERT_NE(own.fDebtTurns, debtTurns);
        host.fSent.clear();
        // The next turn's end.
        gMultiplayerMgr->SetPhase(kPhFinishMilitary, kPhStratBatReport);
        gMultiplayerMgr->SyncPhase();
        hostDigest = NetworkStateDigest();
        sent = host.fSent;
    }
    Machine client(fallenInDebt, false);
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.SetPhase(kPhFinishMilitary, kPhStratBatReport);
    const int32_t refused = mp.fRefusedMessages;
    for (NetMessage& m : sent) {
        m.SetFrom(kHostId);
        EXPECT_TRUE(mp.DispatchMessage(m)) << "type " << m.Type();
    }
    EXPECT_EQ(mp.fRefusedMessages, refused);
    EXPECT_EQ(mp.fTurnsChecked, 1) << "the turn's end was compared with the host's word";
    EXPECT_EQ(mp.fTurnsOutOfStep, 0);
    EXPECT_EQ(NetworkStateDigest(), hostDigest);
}

// The machines compare each country's status at every turn's end: a nation that stands otherwise on one
// machine parts it from the host even while its policies and relations still agree.
TEST(ConquestTest, TheComparedDigestHoldsEachCountrysStatus)
{
    gametest::TGame game;
    const std::string before = NetworkStateDigest();
    gCountries[15]->fStatus = int16_t(kStatusConqueredBase + 2);
    EXPECT_NE(NetworkStateDigest(), before);
}

} // namespace
