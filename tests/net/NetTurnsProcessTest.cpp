// Whole turns of a hosted game across three processes on the loop-back: the host and two clients each
// run the turn engine through every synchronised phase, the people at the three machines answered as
// absent players, the four computer powers played on the host. Every machine ends its last turn with the
// same shared state (the world's tiles and provinces, the diplomacy and the council, the policies, the
// slots and the turn), and each client agreed with the host's word at every turn's end before it. A client
// that sends crafted messages is refused message by message and the game goes on to the same state; the goods
// a client's player uses on the map are alike everywhere at the turn's end. Every wait is bounded; a child
// that fails leaves with a code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "ai/TAutoGreatPower.h"
#include "net/NetBuilders.h"
#include "net/NetDelta.h"
#include "net/NetSenders.h"
#include "net/NetStreams.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "support/ChildProcess.h"
#include "support/LoungeGathering.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

using namespace std::chrono_literals;
using namespace childprocess;

constexpr const char* kSeed = "Evening Turns";
constexpr int32_t kTurns = 4;
// The computer power a surrendering power gives itself up to.
constexpr int kConqueror = 3;

// What a hostile client sends to the host in the middle of a turn, each message one the gate must refuse:
// another power's slot (in the field, and with a forged stamp), types only the host sends, lengths that
// do not fit, values out of range and streams that speak for other powers. The host sees none of them
// take effect; each counts as refused.
NetMessage Crafted(uint32_t type, const std::function<void(NetMessage&)>& fill)
{
    NetMessage m = MakeNetMessage(type);
    fill(m);
    return m;
}

std::vector<NetMessage> HostileMessages()
{
    using os::MakeFourCC;
    const int own = gSimMgr->GetCurrentPower();
    const int other = own == 1 ? 2 : 1;
    std::vector<NetMessage> list;
    // Another power's slot.
    list.push_back(Crafted(kMsgPhaseDone, [&](NetMessage& m) { m.Set(netf::kDoneSlot, other); }));
    list.push_back(Crafted(kMsgPhaseDone, [&](NetMessage& m) {
        m.Stamp(other);
        m.Set(netf::kDoneSlot, other);
    }));
    list.push_back(Crafted(kMsgGameControl, [&](NetMessage& m) {
        m.Set(netf::kControlKind, MakeFourCC("lose"));
        m.Set(netf::kControlValue, other);
    }));
    list.push_back(Crafted(kMsgCapitalSite, [&](NetMessage& m) {
        m.Set(netf::kCapitalSlot, other);
        m.Set(netf::kCapitalTile, 100);
    }));
    // Types only the host sends.
    list.push_back(Crafted(kMsgAddCash, [&](NetMessage& m) {
        m.Set(netf::kCashCountry, own);
        m.Set(netf::kCashAmount, 1000000);
    }));
    list.push_back(Crafted(kMsgProvinceOwner, [&](NetMessage& m) {
        m.Set(netf::kOwnerProvince, 0);
        m.Set(netf::kOwnerCountry, own);
    }));
    list.push_back(Crafted(kMsgGameControl, [&](NetMessage& m) {
        m.Set(netf::kControlKind, MakeFourCC("dehu"));
        m.Set(netf::kControlValue, 0);
    }));
    list.push_back(Crafted(kMsgPlayerMask, [&](NetMessage& m) { m.Set(netf::kPlayerMask, 0); }));
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    values[0] = 1;
    list.push_back(BuildDeltaMessage16(values, {}, -1));
    // Lengths that do not fit: the stated length past the bytes, and a fixed type grown longer.
    list.push_back(Crafted(kMsgPhaseDone, [&](NetMessage& m) {
        m.Set(netf::kDoneSlot, own);
        m.Bytes().resize(m.Bytes().size() - 2);
    }));
    list.push_back(Crafted(kMsgPhaseDone, [&](NetMessage& m) {
        m.Set(netf::kDoneSlot, own);
        m.Bytes().resize(m.Bytes().size() + 8);
        m.SetLength(uint32_t(m.Bytes().size()));
    }));
    // Values out of range.
    list.push_back(Crafted(kMsgCapitalSite, [&](NetMessage& m) {
        m.Set(netf::kCapitalSlot, own);
        m.Set(netf::kCapitalTile, 30000);
    }));
    list.push_back(Crafted(kMsgPowerListApply, [&](NetMessage& m) {
        m.Set(netf::kListApplyPower, own);
        m.Set(netf::kListApplyIndex, -4);
    }));
    list.push_back(Crafted(kMsgTradeDeal, [&](NetMessage& m) {
        m.Set(netf::kDealFirst, own);
        m.Set(netf::kDealSecond, 40);
        m.Set(netf::kDealFifth, 3);
    }));
    list.push_back(Crafted(kMsgSlotStatus, [&](NetMessage& m) {
        for (size_t s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, kSlotUnchanged, s);
        m.Set(netf::kSlotStatus, kSlotDead, size_t(other));
    }));
    // Streams that speak for every power, or for another country.
    list.push_back(MakeStreamMessage(kMsgCiviliansStream, kDestHost, [](TStream& s) { WriteCiviliansStream(s, -1); }));
    list.push_back(MakeStreamMessage(kMsgUnitsStream, kDestHost, [&](TStream& s) { WriteUnitsStream(s, other); }));
    return list;
}

int HostileMessageCount() { return int(HostileMessages().size()); }

// The person offers goods for sale on the Board of Trade: five of each of three goods the power holds.
void OfferGoodsForSale()
{
    TGreatPower* power = gGreatPowers[size_t(std::max<int16_t>(gSimMgr->GetCurrentPower(), 0))];
    if (!power) return;
    for (int c : {7, 8, 9})
        if (power->GetStock(c) >= 5) power->SetTradeBid(c, 5);
    power->KeepTradeBids();
}

// A machine that lets no stock of its own power fall: each rise added, each fall ignored (what its mills used
// up and its workers ate kept), reported to the host as it stands.
struct NeverFalling {
    std::array<int16_t, kNumCommodities> fLast{};
    bool fSeen = false;
    void AfterStep()
    {
        TGreatPower* power = gGreatPowers[size_t(std::max<int16_t>(gSimMgr->GetCurrentPower(), 0))];
        if (!power || !power->fCity) return;
        std::array<int16_t, kNumCommodities>& stocks = power->fCity->fStocks;
        for (size_t c = 0; c < stocks.size(); ++c)
            if (fSeen && stocks[c] < fLast[c]) stocks[c] = fLast[c];
        fLast = stocks;
        fSeen = true;
    }
};

// A machine that reports the money lenders' money without their sale. In the first city phase its player
// spends into a small debt (within the lenders' credit), which its next reports show the host; once the host's
// figure is below 0 (from the second city phase on) it gives itself what the lenders would pay for the largest
// of its stocks, the stock left standing, and reports it as it stands.
struct LenderMoneyWithoutSale {
    int fCityPhases = 0;
    bool fTopped = false;
    void AfterStep(int32_t phase)
    {
        TGreatPower* power = gGreatPowers[size_t(std::max<int16_t>(gSimMgr->GetCurrentPower(), 0))];
        if (!power || !power->fCity || !gTradeMgr) return;
        if (phase == kPhEverybodyDoCity && ++fCityPhases == 1) power->fTreasury = -100;
        if (phase != kPhStartMap || fCityPhases < 2 || fTopped || power->fTreasury >= 0) return;
        fTopped = true;
        int64_t top = 0;
        for (int c = 0; c < kNumTradedCommodities; ++c)
            top = std::max<int64_t>(top, int64_t(std::max<int16_t>(0, power->fCity->fStocks[size_t(c)])) *
                                             gTradeMgr->GetPrice(c) / kLenderPriceDivisor);
        power->fTreasury = int32_t(top);
    }
};

int32_t TreasuryOf(int power)
{
    const TGreatPower* p = power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
    return p ? p->fTreasury : 0;
}

int32_t GoodsOf(int power)
{
    const TGreatPower* p = power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
    int32_t sum = 0;
    if (p && p->fCity)
        for (const int16_t stock : p->fCity->fStocks) sum += stock;
    return sum;
}

void UseOneGood()
{
    TGreatPower* power = gGreatPowers[size_t(std::max<int16_t>(gSimMgr->GetCurrentPower(), 0))];
    if (!power) return;
    for (int c = 0; c < kNumCommodities; ++c)
        if (power->GetStock(c) > 0) {
            power->SetStock(c, power->GetStock(c) - 1);
            return;
        }
}

// This machine's own phase report, as a hostile client sends it again and again, naming in turn each phase
// that a report ends.
void SendOwnReportAgain()
{
    static int next = 0;
    constexpr int32_t kPhases[] = {kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy, kPhEverybodyDoCity, kPhCombat,
                                   kPhFinishMilitary};
    NetMessage m = MakeNetMessage(kMsgPhaseDone);
    m.StampPhase(int16_t(kPhases[next++ % std::size(kPhases)]));
    m.Set(netf::kDoneSlot, gSimMgr->GetCurrentPower());
    m.Set(netf::kDoneTurn, gSimMgr->fTurn); // the turn it plays: the report is early, not stale
    m.SetFrom(gDirectPlay.fOwnPlayerId);
    m.SetTo(kNetToHost);
    gDirectPlay.Send(gDirectPlay.fHostPlayerId, m.Bytes().data(), uint32_t(m.Bytes().size()));
}

// Straight to the session, past the transport's own check of what it sends.
void SendHostileMessages()
{
    for (NetMessage& m : HostileMessages()) {
        m.SetFrom(gDirectPlay.fOwnPlayerId);
        m.SetTo(kNetToHost);
        gDirectPlay.Send(gDirectPlay.fHostPlayerId, m.Bytes().data(), uint32_t(m.Bytes().size()));
    }
}

// One machine as the game makes it before the lounge: the turn engine past its start menu, the world's
// managers made, the computer players installed, a multiplayer manager; the headless driver stands in
// for the message loop and the absent person.
struct TurnMachine {
    THeadlessGame fDriver;
    bool fNeverFall = false; // the machine lets no stock of its power fall (NeverFalling)
    bool fLenderMoney = false; // the machine gives itself the lenders' money without their sale
    TurnMachine()
    {
        InstallGameMapMaker(true);
        InstallComputerPlayers();
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        gSimMgr->SetDifficulty(2);
        gSkipOpeningMovie = 1;
        gSimMgr->Step(); // the start menu
        gSimMgr->CreateWorldManagers(true);
        gSimMgr->SetCurrentPower(-1);
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gNetMgr->NetFillProtocolList(nullptr);
        InstallNetSenders(); // as the application does when it starts
    }
    ~TurnMachine()
    {
        RemoveNetSenders();
        if (gMultiplayerMgr) gMultiplayerMgr->Free();
        FreeRunningGame();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
    // Runs the turns; the shared state's digest, or empty when the game stopped early. With a phase given
    // the process kills itself the first time it has run that phase, as a machine whose power goes off.
    // With `useGoods` the person uses one unit of a good the power holds on the map of every turn, as a
    // player who trains a worker or builds does.
    // With `reportAgain` the machine sends its own phase report after every step and every tenth time it
    // looks for the host's word while it waits.
    // With `surrenderAfter` the machine's own power surrenders to a computer power after that phase of the
    // first turn, as a power that lost its war. With `inDebtFirst` as well, its player spends beyond its money in
    // the first turn's city phase, so that the money lenders meet it in debt, and it surrenders in the second
    // turn instead.
    std::string Play(int32_t dieAfter = -1, int32_t hostileAfter = -1, bool useGoods = false, bool reportAgain = false,
                     int32_t surrenderAfter = -1, bool inDebtFirst = false)
    {
        AutoPlayResult result;
        AutoPlayOptions options;
        if (reportAgain)
            options.fWhileWaiting = [looks = 0]() mutable {
                if (++looks % 10 == 0) SendOwnReportAgain();
                return true;
            };
        options.fAfterStep = [this, dieAfter, hostileAfter, useGoods, reportAgain, surrenderAfter, inDebtFirst,
                              sent = false, surrendered = false, spent = false, passes = 0,
                              falls = NeverFalling{}, lender = LenderMoneyWithoutSale{}](int32_t phase) mutable {
            if (phase == dieAfter) raise(SIGKILL);
            if (inDebtFirst && phase == kPhEverybodyDoCity && !spent) {
                spent = true;
                // A small debt, well inside the money lenders' credit.
                if (TGreatPower* own = gGreatPowers[size_t(gSimMgr->GetCurrentPower())]) own->fTreasury = -100;
            }
            if (phase == surrenderAfter && !surrendered && ++passes > (inDebtFirst ? 1 : 0)) {
                surrendered = true;
                if (TGreatPower* own = gGreatPowers[size_t(gSimMgr->GetCurrentPower())]) own->Surrender(kConqueror, 0);
            }
            if (reportAgain) SendOwnReportAgain();
            if (useGoods && phase == kPhStartMap) {
                UseOneGood();
                OfferGoodsForSale();
            }
            if (fNeverFall) falls.AfterStep();
            if (fLenderMoney) lender.AfterStep(phase);
            if (phase == hostileAfter && !sent) {
                sent = true;
                SendHostileMessages();
            }
            return true;
        };
        // The state every machine holds alike at the last turn's end (after it each runs phases of its own).
        std::string last;
        gMultiplayerMgr->fTurnChecked = [&last](int32_t, const std::string& digest, bool) { last = digest; };
        fDriver.RunTurns(kTurns, result, options);
        gMultiplayerMgr->fTurnChecked = nullptr;
        if (result.fGameOver || result.fTurnsPlayed != kTurns) return {};
        return last.empty() ? NetworkStateDigest() : last;
    }
};

int RunClient(int slot, int addressFd, int resultFd, int32_t dieAfter, int32_t hostileAfter, bool useGoods,
              bool reportAgain, bool neverFall = false, bool lenderMoney = false)
{
    TurnMachine machine;
    machine.fNeverFall = neverFall;
    machine.fLenderMoney = lenderMoney;
    if (const int code = JoinAndClaimSlot(slot, addressFd); code != 0) return code;
    const std::string digest = machine.Play(dieAfter, hostileAfter, useGoods, reportAgain);
    if (digest.empty()) return 16;
    WriteLine(resultFd, digest);
    // What its power holds at the end, as it reckons it: its goods, its treasury.
    WriteLine(resultFd, std::to_string(GoodsOf(slot)));
    WriteLine(resultFd, std::to_string(TreasuryOf(slot)));
    PumpUntil([] { return false; }, 1500ms);
    // Every turn's end was compared with the host's word, not only the last.
    return gMultiplayerMgr->fTurnsOutOfStep == 0 ? 0 : 17;
}

// The host and two clients play the turns; with `dieAfter` the second client kills itself after that phase
// of the first turn; with `hostileAfter` it sends the crafted messages after that phase of the first turn;
// with `useGoods` the first client's person uses goods on the map of every turn; with `reportAgain` the second
// client sends its own phase report again and again, and only the honest first client is held to the host's state.
// Returns through gtest's checks; every machine still playing ends with one digest.
// With `hostLostAfter` the host's own power surrenders after that phase of the first turn (of the second, when
// `hostInDebt` has it run into debt first), and the two clients play on with it.
void PlayThreeMachines(int32_t dieAfter, int32_t hostileAfter = -1, bool useGoods = false, bool reportAgain = false,
                       int32_t hostLostAfter = -1, bool hostInDebt = false)
{
    TwoClients clients;
    ASSERT_TRUE(StartTwoClients(clients, [&](int i, int addressFd, int resultFd) {
        return RunClient(i + 1, addressFd, resultFd, i == 1 ? dieAfter : -1, i == 1 ? hostileAfter : -1,
                         i == 0 && useGoods, i == 1 && reportAgain);
    }));
    const pid_t* children = clients.fPid;

    std::string own;
    {
        TurnMachine machine;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        ASSERT_TRUE(HostAndStart(kSeed, clients.fAddressWriters));
        ASSERT_EQ(gSimMgr->fCurrentPower, 0);
        own = machine.Play(-1, -1, false, false, hostLostAfter, hostInDebt);
        ASSERT_FALSE(own.empty());
        if (hostLostAfter >= 0) {
            // The host's power is out of play; both clients played every turn with it, their seats theirs.
            EXPECT_FALSE(gSimMgr->IsCountryActive(0));
            EXPECT_NE(mp.fPlayerIds[1], 0u);
            EXPECT_NE(mp.fPlayerIds[1], kPlayerGone);
            EXPECT_NE(mp.fPlayerIds[2], 0u);
            EXPECT_NE(mp.fPlayerIds[2], kPlayerGone);
        }
        if (dieAfter >= 0) {
            // The lost machine's power went to the computer, and its slot is free.
            EXPECT_EQ(mp.fPlayerIds[2], 0u);
            EXPECT_NE(dynamic_cast<TAutoGreatPower*>(gGreatPowers[2]), nullptr);
        }
        // An honest game refuses nothing; a hostile client's every crafted message is refused, by the
        // transport (the lengths) or by the gate. (What a lost machine sent before it went is refused
        // once its slot is gone, as many messages as were under way.)
        if (dieAfter < 0 && !reportAgain) {
            EXPECT_EQ(mp.fRefusedMessages + gNetMgr->DroppedMessages(), hostileAfter >= 0 ? HostileMessageCount() : 0);
        }
        if (reportAgain) {
            // Its reports of other waits were refused, and it was handed to the computer as out of step.
            EXPECT_GT(mp.fRefusedMessages, 0);
            EXPECT_EQ(mp.fPlayerIds[2], 0u);
        }
        for (int i = 0; i < (dieAfter >= 0 || reportAgain ? 1 : 2); ++i) {
            std::string theirs;
            PumpUntil([&] { return !(theirs = ReadLine(clients.fResult[i][0], 20)).empty(); }, 60s);
            EXPECT_EQ(theirs, own) << "client " << i + 1;
        }
    }
    EXPECT_EQ(Reap(children[0], 60000), 0) << "client 1";
    if (!reportAgain) {
        EXPECT_EQ(Reap(children[1], 60000), dieAfter >= 0 ? -1 : 0) << "client 2";
    } else {
        Reap(children[1], 0); // dismissed, it waits for a game that went on without it
    }
}

TEST(NetTurnsProcesses, ThreeMachinesPlayWholeTurnsToTheSameState)
{
    PlayThreeMachines(-1);
}

TEST(NetTurnsProcesses, AMachineLostInAPhaseGoesToTheComputerAndTheGameGoesOn)
{
    PlayThreeMachines(kPhEverybodyDoCity);
}

TEST(NetTurnsProcesses, AHostileClientIsRefusedAndTheGameGoesOnToTheSameState)
{
    PlayThreeMachines(-1, kPhEverybodyDoCivilians);
}

// A client that sends its own phase report again and again, naming every phase that a report ends, ends
// no wait but the one it belongs to: the honest client and the host play the same turns to the same state.
TEST(NetTurnsProcesses, AReportSentAgainAndAgainKeepsTheHonestMachinesInStep)
{
    PlayThreeMachines(-1, -1, false, true);
}

// The host's own power loses the game in the first turn and the host plays on for the others: every later
// turn's waits are closed once each, after both clients have reported (the diplomacy's wait among them, which
// nobody on the host answers any more), so nothing is refused, nobody is dismissed, and all hold one state.
TEST(NetTurnsProcesses, TheHostsOwnPowerLostTheOthersPlayOnInStep)
{
    PlayThreeMachines(-1, -1, false, false, kPhEverybodyDoMilitary);
}

// The host's own power loses the game in debt: the host's money lenders still meet it at every later turn, and
// every machine holds what they made of its money at each turn's end.
TEST(NetTurnsProcesses, TheHostsOwnPowerLostInDebtIsReckonedAlikeOnEveryMachine)
{
    PlayThreeMachines(-1, -1, false, false, kPhEverybodyDoMilitary, true);
}

// The goods a client's player uses on the map reach the other client before the turn's end is compared,
// not only with the city phase after it.
TEST(NetTurnsProcesses, WhatAPlayerUsesOnTheMapIsTheSameOnEveryMachineAtTheTurnsEnd)
{
    PlayThreeMachines(-1, -1, true);
}

// A client whose stocks never fall (each rise added, each fall ignored) keeps what its workers ate and what it
// sold. The host holds the power to the workforce it knows and the goods it gave up in the trade: it refuses
// those states and keeps its own figures, which the honest client holds as well; the machine that kept the
// goods is out of step with them.
TEST(NetTurnsProcesses, AClientWhoseStocksNeverFallIsRefusedAndTheHonestOnesStayInStep)
{
    TwoClients clients;
    ASSERT_TRUE(StartTwoClients(clients, [&](int i, int addressFd, int resultFd) {
        return RunClient(i + 1, addressFd, resultFd, -1, -1, i == 0, false, i == 0);
    }));
    std::string own, digest, kept;
    int32_t refused = 0, held = 0;
    {
        TurnMachine machine;
        ASSERT_TRUE(HostAndStart(kSeed, clients.fAddressWriters));
        own = machine.Play();
        ASSERT_FALSE(own.empty());
        refused = gMultiplayerMgr->fRefusedMessages;
        held = GoodsOf(1);
        std::string theirs;
        PumpUntil([&] { return !(theirs = ReadLine(clients.fResult[1][0], 20)).empty(); }, 60s);
        EXPECT_EQ(theirs, own) << "the honest client";
        PumpUntil([&] { return !(digest = ReadLine(clients.fResult[0][0], 20)).empty(); }, 60s);
        PumpUntil([&] { return !(kept = ReadLine(clients.fResult[0][0], 20)).empty(); }, 60s);
    }
    EXPECT_GT(refused, 0);
    EXPECT_NE(digest, own) << "the machine that kept the goods";
    ASSERT_FALSE(kept.empty());
    EXPECT_GT(std::stoi(kept), held) << "the host's figures are below what the machine kept";
    std::printf("the client whose stocks never fall: %d states refused, %s goods kept at its machine, %d held "
                "by the host\n",
                int(refused), kept.c_str(), int(held));
    EXPECT_EQ(Reap(clients.fPid[0], 60000), 17) << "out of step";
    EXPECT_EQ(Reap(clients.fPid[1], 60000), 0);
}

// A client whose power is in debt reports the money lenders' money for its largest stock while the stock
// stands (a machine that gives itself money below 0 and repeats). The lenders' money is the price of goods
// sold, and the host's goods ledger saw no fall: it refuses those states and keeps its own figure, and every
// machine holds one world (the money of a power played at a client is that machine's own, which no digest
// covers: its goods are the host's). (Before, the host took the report up to what the sale of a stock would
// bring, and the money came from nowhere.)
TEST(NetTurnsProcesses, AClientInDebtWhoseLendersMoneyHasNoSaleIsRefusedAndTheHonestOnesStayInStep)
{
    TwoClients clients;
    ASSERT_TRUE(StartTwoClients(clients, [&](int i, int addressFd, int resultFd) {
        return RunClient(i + 1, addressFd, resultFd, -1, -1, false, false, false, i == 0);
    }));
    std::string own, digest, goods, theirs;
    int32_t refused = 0, held = 0;
    {
        TurnMachine machine;
        ASSERT_TRUE(HostAndStart(kSeed, clients.fAddressWriters));
        own = machine.Play();
        ASSERT_FALSE(own.empty());
        refused = gMultiplayerMgr->fRefusedMessages;
        held = TreasuryOf(1);
        std::string honest;
        PumpUntil([&] { return !(honest = ReadLine(clients.fResult[1][0], 20)).empty(); }, 60s);
        EXPECT_EQ(honest, own) << "the honest client";
        PumpUntil([&] { return !(digest = ReadLine(clients.fResult[0][0], 20)).empty(); }, 60s);
        PumpUntil([&] { return !(goods = ReadLine(clients.fResult[0][0], 20)).empty(); }, 60s);
        PumpUntil([&] { return !(theirs = ReadLine(clients.fResult[0][0], 20)).empty(); }, 60s);
    }
    EXPECT_GT(refused, 0);
    ASSERT_FALSE(theirs.empty());
    EXPECT_LT(held, 0) << "the host holds the power in its debt";
    EXPECT_GT(std::stoi(theirs), held) << "the machine gave itself money the host did not take";
    EXPECT_EQ(digest, own) << "the machine that gave itself the money holds the host's goods";
    std::printf("the client that gave itself the lenders' money: %d states refused, treasury %s at its machine, "
                "%d held by the host\n",
                int(refused), theirs.c_str(), int(held));
    EXPECT_EQ(Reap(clients.fPid[0], 60000), 0);
    EXPECT_EQ(Reap(clients.fPid[1], 60000), 0);
}

} // namespace
