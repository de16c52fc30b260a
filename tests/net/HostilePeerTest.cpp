// A peer that asks more than its power may do: slot claims in a running game, deals nobody offered,
// answers to questions nobody asked, a great-power record from a client, diplomatic actions, grants,
// trade policies, bids and unit orders that the person's own screens would refuse, and a stranger's
// claim on a restored game's seat. Each hostile message is a row, refused with the game unchanged; the
// honest forms of the same messages are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/NetBuilders.h"
#include "net/NetGate.h"
#include "net/NetPeerChecks.h"
#include "net/NetPowerState.h"
#include "net/NetSenders.h"
#include "net/NetStreams.h"
#include "net/NetworkedPowers.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Session.h"
#include "support/GameFixture.h"
#include "support/HostedGame.h"
#include "support/Patience.h"
#include "support/NetGameDigest.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/industry/UCity.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "world/savedgame/USavedGame.h"

namespace {

using os::MakeFourCC;

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201; // plays power 1
constexpr uint32_t kClientB = 202; // plays power 2
constexpr uint32_t kStranger = 777; // holds no slot
constexpr int kMoveOrder = 1;

class HostilePeerTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    std::vector<std::string> fShown;

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        NetHooks().fShowMessage = [this](const std::string& text) { fShown.push_back(text); };
        gSimMgr->fPhase = kPhMapEdit; // a proceed posts a step that does nothing
        gSimMgr->fTurn = 3;
        // The session's names of the players.
        gMultiplayerMgr->fPlayerNameOf = [](uint32_t id) -> std::string {
            switch (id) {
            case kClientA: return "Ida";
            case kClientB: return "Bea";
            case kStranger: return "Eve";
            default: return "";
            }
        };
        BeHost();
    }
    void TearDown() override
    {
        NetHooks().fShowMessage = nullptr;
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    // This machine is the host (power 0); client A plays power 1, client B power 2, the rest the computer.
    void BeHost()
    {
        gSimMgr->fNetworkRole = kRoleHost;
        gSimMgr->fCurrentPower = 0;
        gDirectPlay.fOwnPlayerId = kHostId;
        gDirectPlay.fHostPlayerId = kHostId;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {kHostId, kClientA, kClientB, 0, 0, 0, 0};
        mp.fSlotNames[1] = mp.fSlotDisplayNames[1] = "Ida";
        mp.fSlotNames[2] = mp.fSlotDisplayNames[2] = "Bea";
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        mp.fSessionState = kSessionGoing;
        mp.SetPhase(kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy);
        mp.fPlayerMask = 0b0000110;
        fGame.Power(0).fHuman = 1;
        // Power 1 holds some of every good: its machine's city state carries 10 of each.
        if (fGame.Power(1).fCity)
            for (int16_t& stock : fGame.Power(1).fCity->fStocks) stock = std::max<int16_t>(stock, 10);
    }
};

NetMessage From(uint32_t type, uint32_t from, int stampSlot)
{
    NetMessage m = MakeNetMessage(type);
    m.Stamp(stampSlot);
    m.SetFrom(from);
    return m;
}

NetMessage Stream(uint32_t type, uint32_t from, int stampSlot, const std::function<void(TStream&)>& content)
{
    NetMessage m = MakeStreamMessage(type, kDestAll, content);
    m.Stamp(stampSlot);
    m.SetFrom(from);
    return m;
}

NetMessage Claim(uint32_t from, int stamp, int slot)
{
    NetMessage m = From(kMsgClaimSlot, from, stamp);
    m.Set(netf::kClaimSlot, slot);
    m.SetText(netf::kClaimTypedName, "Mallory");
    m.SetText(netf::kClaimConfirmedName, "Mallory");
    return m;
}

// How many messages of a type this machine sent itself.
int CountLoopback(uint32_t type)
{
    return int(std::count_if(gNetLoopback.begin(), gNetLoopback.end(),
                             [type](const std::vector<uint8_t>& b) { return NetMessage(b).Type() == type; }));
}

// Client A's report of a phase of this turn.
NetMessage Report(int32_t phase, int turnsBack = 0)
{
    NetMessage m = From(kMsgPhaseDone, kClientA, 1);
    m.StampPhase(int16_t(phase));
    m.Set(netf::kDoneSlot, 1);
    m.Set(netf::kDoneTurn, gSimMgr->fTurn - turnsBack);
    return m;
}

// The offer the trade round puts to power 1: 40 of commodity 5 from power 0 at 120 each.
DealRec OfferToClient()
{
    DealRec offer;
    offer.fBuyer = 1;
    offer.fSeller = 0;
    offer.fAmountOffered = 40;
    offer.fPrice = 120;
    offer.fCommodity = 5;
    return offer;
}

NetMessage Deal(int buyer, int seller, int amount, int price, int commodity)
{
    NetMessage m = From(kMsgTradeDeal, kClientA, 1);
    m.Set(netf::kDealFirst, buyer);
    m.Set(netf::kDealSecond, seller);
    m.Set(netf::kDealThird, amount);
    m.Set(netf::kDealFourth, price);
    m.Set(netf::kDealFifth, commodity);
    return m;
}

NetMessage Answer(uint8_t kind, int a, int b, int side, bool yes)
{
    NetMessage m = From(kMsgProposalAnswer, kClientA, 1);
    m.Set(netf::kAnswerPower, 1);
    m.Set(netf::kAnswerKind, kind);
    m.Set(netf::kAnswerA, a);
    m.Set(netf::kAnswerB, b);
    m.Set(netf::kAnswerSide, side);
    m.Set(netf::kAnswerYes, yes ? 1 : 0);
    return m;
}

// Power 1's city state as its machine sends it, changed by `change`.
NetMessage CityState(const std::function<void(NetMessage&)>& change = {})
{
    const TGreatPower& p = *gGreatPowers[1];
    NetMessage m = From(kMsgCityState, kClientA, 1);
    m.Set(netf::kCityPower, 1);
    for (size_t c = 0; c < kNumCountries; ++c) {
        m.Set(netf::kCityBank0, p.fDiplomaticAction[c], c);
        m.Set(netf::kCityBank1, p.fGrant[c], c);
        m.Set(netf::kCityWar, p.fTradePolicy[c], c);
    }
    for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kCityStock, 10, c);
    if (change) change(m);
    return m;
}

// Power 1's country state as its machine sends it in the wait of the turn's end (every field as the host's copy
// holds it), changed by `change`.
NetMessage CountryState(const std::function<void(NetMessage&)>& change = {})
{
    NetMessage m = gametest::StateFromMachine(SendCountryState, 1, kClientA, kPhWaitingToEndTurn);
    if (change) change(m);
    return m;
}

// A units message of power 1 with one unit in its own province 1 whose order is set as given; the game's
// own unit keeps its idle order.
NetMessage UnitsWithOrder(int order, int target)
{
    auto* unit = new TMilitaryUnit;
    unit->Init(0, 1, gCountries[1], 0);
    unit->SetOrder(order, target);
    NetMessage m = Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) { WriteUnitsStream(s, 1); });
    unit->SetOrder(0, -1);
    return m;
}

// A civilians message of power 1 with one civilian on tile `at` whose order is set as given.
NetMessage CiviliansWithOrder(int at, int order, int target)
{
    auto* unit = new TCivUnit;
    unit->Init(kCivEngineer, at, gGreatPowers[1]);
    unit->SetOrder(order, target);
    NetMessage m = Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, 1); });
    unit->SetOrder(kCivIdle, -1);
    return m;
}

// Power 1's units as its machine sends them, each written as `change` leaves it for the message; the game's own
// units stay as they were.
NetMessage UnitsWritten(const std::function<void(TMilitaryUnit&, TStream&)>& write)
{
    return Stream(kMsgUnitsStream, kClientA, 1, [&write](TStream& s) {
        const std::vector<TMilitaryUnit*>& units = gCountries[1]->fUnits;
        s.WriteChar('a' + 1);
        s.WriteShort(int32_t(units.size()));
        for (TMilitaryUnit* unit : units) write(*unit, s);
        s.WriteChar('.');
    });
}

// Writes the unit with a field changed for the message only.
template <class Unit, class Owner, class Field, class Value>
void WriteWith(Unit& unit, Field Owner::*field, Value value, TStream& s)
{
    const Field kept = unit.*field;
    unit.*field = Field(value);
    unit.Write(s);
    unit.*field = kept;
}

// Power 1's civilians as its machine sends them, its first written with a field changed for the message.
template <class Owner, class Field, class Value> NetMessage CiviliansWith(Field Owner::*field, Value value)
{
    TCivUnit& first = *gGreatPowers[1]->fCivilians.front();
    const Field kept = first.*field;
    first.*field = Field(value);
    NetMessage m = Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, 1); });
    first.*field = kept;
    return m;
}

// Power 1's civilians as its machine sends them, its first (the engineer) given the order and standing on `at` in
// the message only; the game's own engineer keeps its order.
NetMessage EngineerOrdered(int at, int order, int target)
{
    TCivUnit& engineer = *gGreatPowers[1]->fCivilians.front();
    const int32_t heldOrder = engineer.fOrder;
    const int16_t heldTarget = engineer.fTarget;
    const int16_t heldTurns = engineer.fJobTurns;
    engineer.SetOrder(order, target);
    NetMessage m = CiviliansWith(&TUnit::fLocation, int16_t(at));
    engineer.SetOrder(heldOrder, heldTarget);
    engineer.fJobTurns = heldTurns;
    return m;
}

// The tile `steps` to the east of power 1's capital, on the row of its own province; that land is made land a
// civilian may stand on.
int EastOfCapital(int steps)
{
    int tile = gGreatPowers[1]->fCapitalTile;
    for (int i = 0; i < steps; ++i) tile = GetNeighborTile(tile, kDirEast);
    for (const int16_t own : gMapMgr->fProvinces[1].fTiles)
        if (own >= 0) gMapMgr->fTiles[size_t(own)].fTerrainClass = 1;
    return tile;
}

struct HostileRow {
    const char* name;
    std::function<NetMessage()> make;
    bool atGate = true; // refused (counted, not taken); else taken and answered with a refusal
};

TEST_F(HostilePeerTest, EachHostileMessageIsRefusedWithTheGameUnchanged)
{
    const int capital = gGreatPowers[1]->fCapitalTile;
    const std::vector<HostileRow> table = {
        // Seats of a running game.
        {"a player claims another seat while the game runs", [] { return Claim(kClientA, 1, 3); }},
        {"a stranger claims a free seat while the game runs", [] { return Claim(kStranger, -1, 4); }},
        {"a player gives up its seat while the game runs", [] { return Claim(kClientA, 1, -1); }},
        // Deals.
        {"a deal with no offer made", [] { return Deal(1, 0, 30000, 0, 5); }},
        {"a deal of more than was offered",
         [] {
             gTradeMgr->AwaitAnswer(OfferToClient());
             return Deal(1, 0, 41, 120, 5);
         }},
        {"a deal below the offered price",
         [] {
             gTradeMgr->AwaitAnswer(OfferToClient());
             return Deal(1, 0, 40, 1, 5);
         }},
        {"a deal with another seller",
         [] {
             gTradeMgr->AwaitAnswer(OfferToClient());
             return Deal(1, 3, 40, 120, 5);
         }},
        {"a deal in another commodity",
         [] {
             gTradeMgr->AwaitAnswer(OfferToClient());
             return Deal(1, 0, 40, 120, 6);
         }},
        {"a second answer to one offer",
         [] {
             gTradeMgr->AwaitAnswer(OfferToClient());
             EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Deal(1, 0, 0, 120, 5)));
             return Deal(1, 0, 40, 120, 5);
         }},
        {"an offer to the host's own power answered by a client",
         [] {
             DealRec offer = OfferToClient();
             offer.fBuyer = 0;
             offer.fSeller = 3;
             gTradeMgr->AwaitAnswer(offer);
             return Deal(1, 3, 40, 120, 5);
         }},
        // Proposal answers.
        {"a war joined that nobody proposed", [] { return Answer('a', 3, 4, 0, true); }},
        {"an answer to another question",
         [] {
             gMultiplayerMgr->NoteQuestionAsked(1, {'i', 3, 4, 0});
             return Answer('a', 3, 4, 0, true);
         }},
        {"an answer for the other side",
         [] {
             gMultiplayerMgr->NoteQuestionAsked(1, {'a', 3, 4, 0});
             return Answer('a', 3, 4, 1, true);
         }},
        {"a second answer to one question",
         [] {
             gMultiplayerMgr->NoteQuestionAsked(1, {'a', 3, 4, 0});
             EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Answer('a', 3, 4, 0, false)));
             return Answer('a', 3, 4, 0, true);
         }},
        {"a question put to another power answered",
         [] {
             gMultiplayerMgr->NoteQuestionAsked(2, {'a', 3, 4, 0});
             return Answer('a', 3, 4, 0, true);
         }},
        // The great-power record.
        {"a client's own great-power record",
         [] {
             NetMessage m = From(kMsgGreatPowerRecord, kClientA, 1);
             m.Set(netf::kGpPower, 1);
             m.Set(netf::kGpTreasury, 2000000000);
             return m;
         }},
        // Diplomacy in the city state.
        {"an action no screen sets", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBank0, 306, 3); }); }},
        {"an action code of 0", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBank0, 0, 3); }); }},
        {"an alliance without an embassy",
         [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBank0, kActAlliance, 3); }); }},
        {"a consulate without the money",
         [] {
             gGreatPowers[1]->fTreasury = 100;
             return CityState([](NetMessage& m) { m.Set(netf::kCityBank0, kActConsulate, 3); });
         }},
        {"a grant of an amount no screen offers",
         [] {
             gDiplomacyMgr->SetEmbassyLevel(2, 1, 3);
             return CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 7777, 3); });
         }},
        {"a grant without an embassy", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 1000, 3); }); }},
        {"grants beyond the treasury",
         [] {
             gDiplomacyMgr->SetEmbassyLevel(2, 1, 3);
             gDiplomacyMgr->SetEmbassyLevel(2, 1, 4);
             gGreatPowers[1]->fTreasury = 1500;
             gGreatPowers[1]->fCreditLimit = 0;
             return CityState([](NetMessage& m) {
                 m.Set(netf::kCityBank1, 1000, 3);
                 m.Set(netf::kCityBank1, 1000 + kGrantRenewed, 4);
             });
         }},
        {"a trade policy without a consulate", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityWar, 50, 3); }); }},
        {"an embargo on an ally",
         [] {
             gDiplomacyMgr->SetTreatyStateFully(1, 3, kTreatyAlliance);
             return CityState([](NetMessage& m) { m.Set(netf::kCityWar, 300, 3); });
         }},
        {"a diplomatic action toward itself",
         [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBank0, kActWar, 1); }); }},
        // Bids.
        {"a bid to buy 30000", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBids, -30000, 4); }); }},
        {"a sale of more than the stock", [] { return CityState([](NetMessage& m) { m.Set(netf::kCityBids, 11, 4); }); }},
        // Unit orders.
        {"a march across the world", [] { return UnitsWithOrder(kMoveOrder, 20); }},
        {"an order no screen gives", [] { return UnitsWithOrder(77, -1); }},
        {"a target off the map", [] { return UnitsWithOrder(0, 9999); }},
        {"a civilian order no screen gives", [capital] { return CiviliansWithOrder(capital, 9, -1); }},
        {"a rail begun far from the engineer",
         [capital] { return CiviliansWithOrder(capital, kCivBuildRail, MakeTileIndex(40, 50)); }},
        {"a civilian's target off the map", [capital] { return CiviliansWithOrder(capital, kCivIdle, 30000); }},
        {"a fort begun on another power's land",
         [] {
             const int foreign = gGreatPowers[4]->fCapitalTile;
             return EngineerOrdered(foreign, kCivBuildFort, foreign);
         }},
        // Civilian orders held to where the civilian stood: its own land two tiles on is no place it may work.
        {"a rail to a tile two from the engineer",
         [capital] { return EngineerOrdered(EastOfCapital(2), kCivBuildRail, capital); }},
        {"a rail to the neighbour with the engineer left where it stood",
         [capital] { return EngineerOrdered(capital, kCivBuildRail, EastOfCapital(1)); }},
        {"a depot on the capital, which holds one already",
         [capital] { return EngineerOrdered(capital, kCivBuildDepot, capital); }},
        {"a fort begun two tiles from the engineer",
         [] { return EngineerOrdered(EastOfCapital(2), kCivBuildFort, EastOfCapital(2)); }},
        {"an engineer sent two tiles on to develop the land",
         [capital] { return EngineerOrdered(EastOfCapital(2), kCivDevelop, capital); }},
        {"a civilian moved two tiles onto another power's land",
         [capital] { return EngineerOrdered(gMapMgr->fProvinces[2].fTiles[1], kCivMoved, capital); }},
        {"a civilian moved and noting another tile as the one it left",
         [] { return EngineerOrdered(EastOfCapital(2), kCivMoved, EastOfCapital(1)); }},
        {"an engineer sent to the neighbour to prospect it",
         [capital] { return EngineerOrdered(EastOfCapital(1), kCivProspect, capital); }},
        // Phase reports: each counts once, for the wait of the phase it names.
        {"a phase report sent again",
         [] {
             EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Report(kPhWaitingToEndTurn)));
             return Report(kPhWaitingToEndTurn);
         }},
        {"a phase report while no wait is open",
         [] {
             gMultiplayerMgr->fPhaseCode = -1;
             return Report(kPhWaitingToEndTurn);
         }},
        {"a city state after the power's report",
         [] {
             EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Report(kPhWaitingToEndTurn)));
             return CityState([](NetMessage& m) { m.Set(netf::kCityWar, 300, 9); });
         }},
        {"a city state of another phase",
         [] { return CityState([](NetMessage& m) { m.StampPhase(kPhCombat); }); }},
        // Units, civilians and ships that are not the host's.
        {"4096 copies of one unit",
         [] {
             return Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) {
                 s.WriteChar('a' + 1);
                 s.WriteShort(4096);
                 for (int i = 0; i < 4096; ++i) gCountries[1]->fUnits.front()->Write(s);
                 s.WriteChar('.');
             });
         }},
        {"a unit moved to another province by its location",
         [] {
             return UnitsWritten([](TMilitaryUnit& u, TStream& s) { WriteWith(u, &TUnit::fLocation, int16_t(3), s); });
         }},
        {"a unit the host does not hold, beside its own",
         [] {
             return Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) {
                 const std::vector<TMilitaryUnit*>& units = gCountries[1]->fUnits;
                 s.WriteChar('a' + 1);
                 s.WriteShort(int32_t(units.size() + 1));
                 for (const TMilitaryUnit* u : units) u->Write(s);
                 WriteWith(*units.front(), &TUnit::fSerial, units.front()->fSerial + 1000, s);
                 s.WriteChar('.');
             });
         },
         false},
        {"a unit turned into another kind",
         [] { return UnitsWritten([](TMilitaryUnit& u, TStream& s) { WriteWith(u, &TUnit::fKind, int16_t(20), s); }); }},
        {"a civilian the host does not hold, beside its own",
         [] {
             return Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) {
                 const std::vector<TCivUnit*>& civilians = gGreatPowers[1]->fCivilians;
                 for (int p = 0; p < kNumGreatPowers; ++p) {
                     s.WriteShort(p == 1 ? int32_t(civilians.size() + 1) : 0);
                     if (p != 1) continue;
                     for (const TCivUnit* c : civilians) c->Write(s);
                     WriteWith(*civilians.front(), &TUnit::fSerial, 99999, s);
                 }
             });
         },
         false},
        {"a civilian of another kind", [] { return CiviliansWith(&TUnit::fKind, int16_t(kCivProspector)); }},
        {"a civilian moved far away without an order",
         [] { return CiviliansWith(&TUnit::fLocation, int16_t(gGreatPowers[4]->fCapitalTile)); }},
        {"two copies of one civilian",
         [] {
             return Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) {
                 for (int p = 0; p < kNumGreatPowers; ++p) {
                     s.WriteShort(p == 1 ? 2 : 0);
                     if (p == 1)
                         for (int i = 0; i < 2; ++i) gGreatPowers[1]->fCivilians.front()->Write(s);
                 }
             });
         }},
        // A restored game's seat.
        {"a stranger takes a restored game's seat",
         [] {
             gMultiplayerMgr->fPlayerIds[1] = kPlayerGone;
             NetMessage m = From(kMsgGameControl, kStranger, -1);
             m.Set(netf::kControlKind, MakeFourCC("repo"));
             m.Set(netf::kControlValue, 1 + 8 * 3);
             return m;
         },
         false},
        {"a player takes another's restored seat",
         [] {
             gMultiplayerMgr->fPlayerIds[2] = kPlayerGone;
             NetMessage m = From(kMsgGameControl, kClientA, 1);
             m.Set(netf::kControlKind, MakeFourCC("repo"));
             m.Set(netf::kControlValue, 2 + 8 * 3);
             return m;
         }},
    };
    for (const HostileRow& row : table) {
        SCOPED_TRACE(row.name);
        BeHost();
        // Each row starts from the same diplomacy: no missions, no treaties, nothing asked.
        for (int c : {3, 4}) {
            gDiplomacyMgr->SetEmbassyLevel(0, 1, c);
            gDiplomacyMgr->SetTreatyStateFully(1, c, kTreatyNormal);
        }
        gMultiplayerMgr->fAskedQuestions = {};
        // Power 1 holds one unit and one engineer.
        if (gCountries[1]->fUnits.empty()) (new TMilitaryUnit)->Init(0, 1, gCountries[1], 0);
        if (gGreatPowers[1]->fCivilians.empty())
            (new TCivUnit)->Init(kCivEngineer, gGreatPowers[1]->fCapitalTile, gGreatPowers[1]);
        gGreatPowers[1]->fCivilians.front()->SetLocation(capital);
        gGreatPowers[1]->fCivilians.front()->SetOrder(kCivIdle, -1);
        NetMessage m = row.make();
        fShown.clear(); // (what making the row showed is not the hostile message's)
        const os::Sha256Digest before = gametest::NetGameDigest();
        const int32_t refused = gMultiplayerMgr->fRefusedMessages;
        const bool taken = gMultiplayerMgr->DispatchMessage(m);
        EXPECT_EQ(gametest::NetGameDigest(), before);
        EXPECT_EQ(gMultiplayerMgr->fRefusedMessages, refused + (row.atGate ? 1 : 0));
        EXPECT_EQ(taken, !row.atGate);
        // (A refusal sent back finds no session here; its error box is the only thing shown.)
        if (row.atGate) {
            EXPECT_TRUE(fShown.empty());
        }
        fShown.clear();
        fGame.Power(1).fTreasury = 0;
    }
}

// A stream message from the host that is cut short or damaged inside its content is refused on a client,
// and the game stays as it was: the whole content is read and checked before anything of the game's is
// replaced (once, a units message cut inside its count put the units back with new serial numbers).
TEST_F(HostilePeerTest, ADamagedStreamFromTheHostChangesNothing)
{
    for (int kind : {0, 2}) (new TMilitaryUnit)->Init(kind, 1, gCountries[0], 0);
    (new TCivUnit)->Init(kCivEngineer, gGreatPowers[0]->fCapitalTile, gGreatPowers[0]);
    const auto content = [](uint32_t type) {
        std::vector<uint8_t> block;
        THandleStream s;
        s.Init(&block, 1024);
        if (type == kMsgUnitsStream)
            WriteUnitsStream(s, 0);
        else
            WriteCiviliansStream(s, -1);
        block.resize(size_t(s.GetPosition()));
        return block;
    };
    using Bytes = std::vector<uint8_t>;
    struct Row {
        const char* name;
        uint32_t type;
        std::function<void(Bytes&)> damage;
    };
    const std::vector<Row> table = {
        {"units cut inside their count", kMsgUnitsStream, [](Bytes& b) { b = {b[0], b[1], 0xFF, 0x7F}; }},
        {"units cut inside the second unit", kMsgUnitsStream, [](Bytes& b) { b.resize(b.size() - 10); }},
        {"units of another country", kMsgUnitsStream, [](Bytes& b) { b[0] = 'b'; }},
        {"units with a byte over", kMsgUnitsStream, [](Bytes& b) { b.push_back('.'); }},
        {"civilians cut inside a unit", kMsgCiviliansStream, [](Bytes& b) { b.resize(b.size() - 3); }},
        {"civilians with a count of -1", kMsgCiviliansStream, [](Bytes& b) { b[0] = b[1] = 0xFF; }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        Bytes bytes = content(row.type);
        row.damage(bytes);
        const NetMessage m = Stream(row.type, kHostId, 0, [&bytes](TStream& s) {
            s.WriteBytes(bytes.data(), int32_t(bytes.size()));
        });
        const os::Sha256Digest before = gametest::NetGameDigest();
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        EXPECT_FALSE(ReadStreamMessage(m, -1, true));
        EXPECT_EQ(gametest::NetGameDigest(), before);
        EXPECT_TRUE(MakeSavedGameBytes() == saved);
    }
}

TEST_F(HostilePeerTest, TheHonestFormsAreTaken)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // The answer to the offer put to the power, for part of it.
    gTradeMgr->AwaitAnswer(OfferToClient());
    EXPECT_TRUE(mp.DispatchMessage(Deal(1, 0, 25, 120, 5)));
    EXPECT_FALSE(gTradeMgr->IsWaitingForAnswer());
    // The answer to the question put to the power: peace with the other side.
    mp.NoteQuestionAsked(1, {'a', 3, 4, 1});
    EXPECT_TRUE(mp.DispatchMessage(Answer('a', 3, 4, 1, false)));
    EXPECT_TRUE(mp.fAskedQuestions[1].empty());
    // A city state with what the screens allow: an alliance and a grant where there is an embassy, a
    // consulate that can be paid for, a trade policy, a purchase and a sale of the stock.
    gDiplomacyMgr->SetEmbassyLevel(2, 1, 3);
    gDiplomacyMgr->SetEmbassyLevel(0, 1, 4);
    gDiplomacyMgr->SetEmbassyLevel(1, 1, 5);
    fGame.Power(1).fTreasury = 20000;
    const int32_t refused = mp.fRefusedMessages;
    EXPECT_TRUE(mp.DispatchMessage(CityState([](NetMessage& m) {
        m.Set(netf::kCityBank0, kActAlliance, 3);
        m.Set(netf::kCityBank1, 5000 + kGrantRenewed, 3);
        m.Set(netf::kCityBank0, kActConsulate, 4);
        m.Set(netf::kCityWar, 50, 5);
        m.Set(netf::kCityBids, -1, 2);
        m.Set(netf::kCityBids, 10, 4);
    })));
    EXPECT_EQ(mp.fRefusedMessages, refused);
    const TGreatPower& p = *gGreatPowers[1];
    EXPECT_EQ(p.fDiplomaticAction[3], kActAlliance);
    EXPECT_EQ(p.fGrant[3], 5000 + kGrantRenewed);
    EXPECT_EQ(p.fDiplomaticAction[4], kActConsulate);
    EXPECT_EQ(p.fTradePolicy[5], 50);
    // A march to the neighbouring province.
    EXPECT_TRUE(mp.DispatchMessage(UnitsWithOrder(kMoveOrder, 2)));
    ASSERT_FALSE(gCountries[1]->fUnits.empty());
    EXPECT_EQ(gCountries[1]->fUnits.back()->fTarget, 2);
    // A unit disbanded: the message lacks it, and the host's copy lets it go.
    (new TMilitaryUnit)->Init(0, 1, gCountries[1], 0);
    const size_t units = gCountries[1]->fUnits.size();
    ASSERT_GE(units, 2u);
    const int32_t disbanded = gCountries[1]->fUnits.back()->fSerial;
    EXPECT_TRUE(mp.DispatchMessage(Stream(kMsgUnitsStream, kClientA, 1, [units](TStream& s) {
        s.WriteChar('a' + 1);
        s.WriteShort(int32_t(units - 1));
        for (size_t i = 0; i + 1 < units; ++i) gCountries[1]->fUnits[i]->Write(s);
        s.WriteChar('.');
    })));
    EXPECT_EQ(gCountries[1]->fUnits.size(), units - 1);
    EXPECT_EQ(FindMilitaryUnitBySerial(disbanded), nullptr);
    // An engineer the player moved on the power's own land.
    const int from = gMapMgr->fProvinces[1].fTiles[0];
    const int to = gMapMgr->fProvinces[1].fTiles[1];
    gMapMgr->fTiles[size_t(to)].fTerrainClass = 1;
    auto* engineer = new TCivUnit;
    engineer->Init(kCivEngineer, from, gGreatPowers[1]);
    engineer->SetLocation(to);
    engineer->SetOrder(kCivMoved, from);
    NetMessage moved = Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, 1); });
    engineer->SetLocation(from);
    engineer->SetOrder(kCivIdle, -1);
    EXPECT_TRUE(mp.DispatchMessage(moved));
    EXPECT_EQ(engineer->fLocation, to);
    EXPECT_EQ(engineer->fOrder, kCivMoved);
    EXPECT_EQ(mp.fRefusedMessages, refused);
    // A seat in the lounge is still claimed as before.
    mp.fSessionState = kSessionInit;
    EXPECT_TRUE(mp.DispatchMessage(Claim(kStranger, -1, 4)));
    EXPECT_EQ(mp.fRefusedMessages, refused);
}

// The civilian orders the civilians' screen gives, each from where the engineer stood ready: the host takes them as
// they come.
TEST_F(HostilePeerTest, TheCivilianOrdersOfTheScreensAreTaken)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    fGame.Power(1).fTreasury = 100000; // the work is paid for
    auto* engineer = new TCivUnit;
    engineer->Init(kCivEngineer, gGreatPowers[1]->fCapitalTile, gGreatPowers[1]);
    const int capital = gGreatPowers[1]->fCapitalTile;
    const int next = EastOfCapital(1);
    const int far = EastOfCapital(2);
    struct Row {
        const char* name;
        std::function<void(TCivUnit&)> held; // the host's copy as the turn began, beyond idle at the capital
        int at, order, target;
    };
    const std::vector<Row> table = {
        {"a move two tiles along its own land", {}, far, kCivMoved, capital},
        {"a rail to the neighbour", {}, next, kCivBuildRail, capital},
        {"standing by", {}, capital, kCivStandBy, 0},
        {"a rail called back through its report, then a move from the capital",
         [capital, next](TCivUnit& u) {
             u.SetLocation(next);
             u.SetOrder(kCivBuildRail, capital);
         },
         far, kCivMoved, capital},
        {"a move of an engineer that was done for the turn and woken",
         [](TCivUnit& u) { u.SetOrder(kCivDoneForTurn, 0); }, next, kCivMoved, capital},
        {"a depot where the engineer stands, away from the capital's",
         [far](TCivUnit& u) { u.SetLocation(far); }, far, kCivBuildDepot, far},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(gGreatPowers[1]->fCivilians.front(), engineer);
        engineer->SetLocation(capital);
        engineer->SetOrder(kCivIdle, -1);
        if (row.held) row.held(*engineer);
        const int32_t refused = mp.fRefusedMessages;
        EXPECT_TRUE(mp.DispatchMessage(EngineerOrdered(row.at, row.order, row.target)));
        EXPECT_EQ(mp.fRefusedMessages, refused);
        EXPECT_EQ(engineer->fLocation, row.at);
        EXPECT_EQ(engineer->fOrder, row.order);
        EXPECT_EQ(engineer->fTarget, row.target);
    }
}

// A client's report sent again and again, as fast as it can: it counts once, for the wait of the phase it
// names, and the host sends the phase's results and the order to proceed once, however many come after.
TEST_F(HostilePeerTest, APhaseReportSentAgainEndsOneWaitOnce)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds[2] = 0; // client A alone plays on another machine
    mp.SetPhase(kPhCombat, kPhFinishMilitary);
    mp.fPlayerMask = 0b0000010;
    gNetLoopback.clear();
    EXPECT_TRUE(mp.DispatchMessage(Report(kPhCombat)));
    EXPECT_EQ(CountLoopback(kMsgProceed), 1);
    for (int32_t phase : {kPhCombat, kPhWaitingToEndTurn, kPhFinishMilitary})
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(mp.DispatchMessage(Report(phase)));
    // A hand-over after the results went out sends them no second time either.
    mp.MakeComputerPlayer(1);
    EXPECT_EQ(CountLoopback(kMsgProceed), 1);
}

// A war on a power with two allies: power 1, played on client A, whose answer comes later, and power 4,
// which the computer plays and which answers at once. The queue of wars goes on, and the diplomacy phase
// ends with one order to proceed, once the late answer is in: from the player, or from the computer when
// the player leaves first, or when the player leaves the question unanswered as long as a silent machine may
// keep a wait. (Going on at each answer sent a second order that ended the next wait early.)
TEST_F(HostilePeerTest, AWarsLateAnswerEndsTheDiplomacyOnce)
{
    struct Row {
        const char* name;
        std::function<void()> answer;
    };
    const std::vector<Row> table = {
        {"the player answers", [] { EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Answer('a', 3, 5, 0, false))); }},
        {"the player leaves unanswered", [] { gMultiplayerMgr->MakeComputerPlayer(1); }},
        {"the player never answers, its machine alive",
         [] {
             // The machine answers every ask for a sign of life; the question stays unanswered. After the wait
             // a silent player is given, and not before, the computer takes the power and answers.
             TMultiplayerMgr& mp = *gMultiplayerMgr;
             ASSERT_FALSE(mp.fAskedQuestions[1].empty());
             const int64_t since = mp.fQuestionSince[1];
             for (int64_t now : {since + 1, since + mp.fHungPeerSeconds - 1}) {
                 mp.fLastHeard.fill(now);
                 mp.CheckHungPeers(now);
                 EXPECT_EQ(mp.fPlayerIds[1], kClientA);
                 EXPECT_EQ(CountLoopback(kMsgProceed), 0);
             }
             const int64_t late = since + mp.fHungPeerSeconds;
             mp.fLastHeard.fill(late);
             mp.CheckHungPeers(late);
             EXPECT_EQ(mp.fPlayerIds[1], 0u);
             EXPECT_EQ(mp.fPlayerIds[2], kClientB); // the other player plays on
             EXPECT_TRUE(mp.fAskedQuestions[1].empty());
         }},
        {"no wait is open while the question waits",
         [] {
             TMultiplayerMgr& mp = *gMultiplayerMgr;
             mp.fPhaseCode = -1;
             const int64_t late = mp.fQuestionSince[1] + mp.fHungPeerSeconds;
             mp.CheckHungPeers(late);
             EXPECT_EQ(mp.fPlayerIds[1], 0u);
         }},
    };
    InstallNetSenders(); // the diplomacy's order to proceed
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        BeHost();
        gCountries[1]->Free();
        auto* proxy = new TProxyGreatPower;
        proxy->Init(1, 0);
        gCountries[1] = gGreatPowers[1] = proxy;
        for (int ally : {1, 4}) gDiplomacyMgr->SetTreatyStateFully(ally, 3, kTreatyAlliance);
        gDiplomacyMgr->SetTreatyStateFully(5, 3, kTreatyNormal);
        gNetLoopback.clear();
        gDiplomacyMgr->DeclareWar(5, 3);
        TNextDiplomationCommand::InitAndPost();
        EXPECT_EQ(CountLoopback(kMsgProceed), 0);
        row.answer();
        EXPECT_EQ(CountLoopback(kMsgProceed), 1);
        // An answer nobody waits for any more changes nothing.
        gDiplomacyMgr->TakeLateAnswer();
        EXPECT_EQ(CountLoopback(kMsgProceed), 1);
    }
    RemoveNetSenders();
}

// While a wait is open for a power, its machine reports another phase or turn, or a capital site outside the
// opening phase: it no longer follows the game. The host hands the power to the computer and tells everybody;
// the wait goes on for the honest player, and nothing is sent twice.
TEST_F(HostilePeerTest, AMachineThatReportsAnotherWaitIsHandedToTheComputer)
{
    struct Row {
        const char* name;
        std::function<NetMessage()> make;
    };
    const std::vector<Row> table = {
        {"a report of another phase", [] { return Report(kPhFinishMilitary); }},
        {"a report of this phase a turn ago", [] { return Report(kPhWaitingToEndTurn, 1); }},
        {"a report in the trade round",
         [] {
             gMultiplayerMgr->SetPhase(kPhEverybodyDoTrade, kPhEverybodyDoCivilians);
             return Report(kPhEverybodyDoTrade);
         }},
        {"a capital site after the opening phase",
         [] {
             NetMessage m = From(kMsgCapitalSite, kClientA, 1);
             m.StampPhase(kPhKickOff);
             m.Set(netf::kCapitalSlot, 1);
             m.Set(netf::kCapitalTile, gGreatPowers[1]->fCapitalTile);
             return m;
         }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        BeHost();
        gGreatPowers[1]->fHuman = 1;
        gNetLoopback.clear();
        const NetMessage m = row.make();
        EXPECT_FALSE(gMultiplayerMgr->DispatchMessage(m));
        EXPECT_EQ(gMultiplayerMgr->fPlayerIds[1], 0u);
        EXPECT_NE(gMultiplayerMgr->fPlayerIds[2], 0u);
        EXPECT_NE(gMultiplayerMgr->fPlayerMask & 0b100, 0u); // the honest player is still waited for
        EXPECT_EQ(CountLoopback(kMsgProceed), 0);
    }
}

// A client writes goods from nothing into its stocks: in its city state or its country state, 9000 of every good,
// or of one, or more of a good than its land and its orders could bring. Each is refused with the game as it was;
// the stocks its land, its goods orders and what it took out of stock before could make are taken.
TEST_F(HostilePeerTest, StocksFromNothingAreRefusedAndWhatTheOrdersMadeIsTaken)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const StockLedger land = TownIntakeBound(fGame.Power(1));
    const TCity& city = *fGame.Power(1).fCity;
    const StockLedger held = [&] {
        StockLedger h{};
        for (size_t c = 0; c < h.size(); ++c) h[c] = city.fStocks[c];
        return h;
    }();
    const auto city9000 = [](NetMessage& m) {
        m.StampPhase(kPhWaitingToEndTurn);
        for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kCityStock, 9000, c);
    };
    const std::vector<HostileRow> table = {
        {"a city state with 9000 of every good", [&] { return CityState(city9000); }},
        {"a country state with 9000 of every good",
         [] { return CountryState([](NetMessage& m) { for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kStateStock, 9000, c); }); }},
        {"a country state with 9000 of one good", [] { return CountryState([](NetMessage& m) { m.Set(netf::kStateStock, 9000, 4); }); }},
        {"a good one past what the land brings",
         [&] {
             return CountryState([&](NetMessage& m) {
                 m.Set(netf::kStateStock, 2 * held[kFish] + land[kFish] + 1, kFish);
             });
         }},
        {"the same in the city phase's country state",
         [] {
             gMultiplayerMgr->SetPhase(kPhEverybodyDoCity, kPhEverybodyDoCivilians);
             gMultiplayerMgr->fPlayerMask = 0b110;
             return CountryState([](NetMessage& m) {
                 m.StampPhase(kPhEverybodyDoCity);
                 for (size_t c = 0; c < kNumCommodities; ++c) m.Set(netf::kStateStock, 9000, c);
             });
         }},
    };
    for (const HostileRow& row : table) {
        SCOPED_TRACE(row.name);
        BeHost();
        mp.fLedgers = {};
        const NetMessage m = row.make();
        const os::Sha256Digest before = gametest::NetGameDigest();
        const int32_t refused = mp.fRefusedMessages;
        EXPECT_FALSE(mp.DispatchMessage(m));
        EXPECT_EQ(mp.fRefusedMessages, refused + 1);
        EXPECT_EQ(gametest::NetGameDigest(), before);
    }

    // Honest: what the land brings in a turn, on what it held (and may give back, the first time it is heard of).
    BeHost();
    mp.fLedgers = {};
    const int32_t refused = mp.fRefusedMessages;
    EXPECT_TRUE(mp.DispatchMessage(CountryState([&](NetMessage& m) {
        m.Set(netf::kStateStock, 2 * held[kFish] + land[kFish], kFish);
    })));
    EXPECT_EQ(city.fStocks[kFish], 2 * held[kFish] + land[kFish]);
    // Goods used by an order, then given back when the order is cut.
    BeHost();
    mp.fLedgers[1].returnable.fill(0);
    fGame.Power(1).fCity->fStocks[4] = 100;
    const int16_t lumber = city.fStocks[4];
    EXPECT_TRUE(mp.DispatchMessage(CountryState([&](NetMessage& m) { m.Set(netf::kStateStock, lumber - 8, 4); })));
    EXPECT_EQ(mp.fLedgers[1].returnable[4], 8);
    BeHost();
    EXPECT_TRUE(mp.DispatchMessage(CountryState([&](NetMessage& m) { m.Set(netf::kStateStock, lumber + land[4], 4); })));
    EXPECT_EQ(city.fStocks[4], lumber + land[4]);
    EXPECT_EQ(mp.fRefusedMessages, refused);
}

// A client's machine reckons its power's money alone and tells the host with its country state, but the host
// pays civilian work from its own copy of the treasury: a rail is taken when the host's copy (with credit)
// can pay it and charged there, whatever the machine reports; a report that shows the money fallen pays for
// nothing. At the end of the wait the host's copy takes the report, at most its own figure.
TEST_F(HostilePeerTest, CivilianWorkIsPaidFromTheHostsCopy)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    auto* engineer = new TCivUnit;
    engineer->Init(kCivEngineer, gGreatPowers[1]->fCapitalTile, gGreatPowers[1]);
    const int capital = gGreatPowers[1]->fCapitalTile;
    const int next = EastOfCapital(1);
    const int cost = TCivMgr::RailCost(next);
    ASSERT_GT(cost, 0);
    struct Row {
        const char* name;
        int32_t held;     // the host's copy of the treasury (no credit)
        int32_t reported; // the money the machine reports before the stream
        bool taken;
        int32_t settled; // the host's copy once the wait ends
    };
    const std::vector<Row> table = {
        {"a rail the host's copy cannot pay, after a report that fell by its cost", cost - 1, -1, false, -1},
        {"a rail the host's copy cannot pay, with no report", cost - 1, INT32_MIN, false, cost - 1},
        {"a rail paid from the host's copy, the report showing it paid", 10000, 10000 - cost, true,
         10000 - cost},
        {"a rail paid from the host's copy, the report showing no fall", 10000, 10000, true, 10000 - cost},
        {"a rail paid, the report lower still", 10000, 10000 - cost - 2500, true, 10000 - cost - 2500},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        BeHost();
        mp.fLedgers = {};
        if (engineer->fOrder == kCivBuildRail) gMapMgr->RemoveRailUnderConstruction(next, capital);
        engineer->SetLocation(capital);
        engineer->SetOrder(kCivIdle, -1);
        fGame.Power(1).fTreasury = row.held;
        fGame.Power(1).fCreditLimit = 0;
        if (row.reported != INT32_MIN)
            EXPECT_TRUE(mp.DispatchMessage(
                CountryState([&](NetMessage& m) { m.Set(netf::kStateTreasury, row.reported); })));
        const int32_t refused = mp.fRefusedMessages;
        EXPECT_EQ(mp.DispatchMessage(EngineerOrdered(next, kCivBuildRail, capital)), row.taken);
        EXPECT_EQ(mp.fRefusedMessages, refused + (row.taken ? 0 : 1));
        EXPECT_EQ(engineer->fOrder, row.taken ? kCivBuildRail : kCivIdle);
        EXPECT_EQ(engineer->fLocation, row.taken ? next : capital);
        EXPECT_EQ(fGame.Power(1).fTreasury, row.held - (row.taken ? cost : 0));
        mp.SettleLedgers(kPhWaitingToEndTurn);
        EXPECT_EQ(fGame.Power(1).fTreasury, row.settled);
    }

    // The host's copy knows of no money and the machine reports 20000 it never came by: the report is
    // refused, and a grant the host's copy cannot pay stays refused.
    BeHost();
    mp.fLedgers = {};
    gDiplomacyMgr->SetEmbassyLevel(2, 1, 3);
    fGame.Power(1).fTreasury = 0;
    fGame.Power(1).fCreditLimit = 0;
    EXPECT_FALSE(mp.DispatchMessage(CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 5000, 3); })));
    EXPECT_FALSE(mp.DispatchMessage(CountryState([](NetMessage& m) { m.Set(netf::kStateTreasury, 20000); })));
    EXPECT_FALSE(mp.DispatchMessage(CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 5000, 3); })));
    EXPECT_EQ(fGame.Power(1).fGrant[3], -1);
    EXPECT_EQ(fGame.Power(1).fTreasury, 0);
}

// A network player who has answered the proposals put to the own power is told that the others are still
// answering theirs: the host's own power and a client's own power end their answers with the offers panel's note.
TEST_F(HostilePeerTest, AnsweredProposalsEndWithTheWaitingNote)
{
    struct Prompts : TWorldPromptHooks {
        std::vector<std::array<int, 3>> shown;
        bool ShowDiplomacyFor(int power, int country, int code) override
        {
            shown.push_back({power, country, code});
            return false;
        }
    } prompts;
    InstallWorldPromptHooks(&prompts);
    struct Row {
        const char* name;
        int power;
        int16_t role;
        std::function<TGreatPower*()> make;
    };
    const std::vector<Row> table = {
        {"the host's own power", 0, kRoleHost, [] { return new THostGreatPower; }},
        {"a client's own power", 1, kRoleClient, [] { return new TClientGreatPower; }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        gSimMgr->fNetworkRole = row.role;
        gSimMgr->fCurrentPower = int16_t(row.power);
        gCountries[size_t(row.power)]->Free();
        TGreatPower* power = row.make();
        power->Init(row.power, 0);
        gCountries[size_t(row.power)] = gGreatPowers[size_t(row.power)] = power;
        prompts.shown.clear();
        power->AnswerIncomingOffers();
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_EQ(prompts.shown.back(), (std::array<int, 3>{row.power, row.power, kOfferWaitingForOthers}));
    }
    InstallWorldPromptHooks(nullptr);
    BeHost();
}

// A client's power is lost while its machine is still sending the turn's results: what comes late is dropped,
// changing nothing and counted as no refusal; the same from a machine whose power was never lost still counts.
TEST_F(HostilePeerTest, TheLateResultsOfALostPowerAreDroppedUncounted)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gCountries[1]->Free();
    auto* proxy = new TProxyGreatPower;
    proxy->Init(1, 0);
    gCountries[1] = gGreatPowers[1] = proxy;
    proxy->ShowGameOver();
    ASSERT_EQ(mp.fPlayerIds[1], 0u);
    const std::vector<NetMessage> late = {
        Report(kPhWaitingToEndTurn),
        CityState([](NetMessage& m) { m.StampPhase(kPhWaitingToEndTurn); }),
        UnitsWithOrder(0, -1),
        Answer('a', 3, 5, 0, true),
        [] {
            NetMessage m = From(kMsgSlotStatus, kClientA, -1);
            for (int s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == 1 ? kSlotReady : kSlotUnchanged, size_t(s));
            return m;
        }(),
    };
    const os::Sha256Digest before = gametest::NetGameDigest();
    const int32_t refused = mp.fRefusedMessages;
    for (const NetMessage& m : late) EXPECT_TRUE(mp.DispatchMessage(m)) << m.Type();
    EXPECT_EQ(mp.fRefusedMessages, refused);
    EXPECT_EQ(gametest::NetGameDigest(), before);
    // A stranger's, or the same machine's once it holds a seat again and speaks for another power, count.
    NetMessage stranger = Report(kPhWaitingToEndTurn);
    stranger.SetFrom(kStranger);
    EXPECT_FALSE(mp.DispatchMessage(stranger));
    EXPECT_EQ(mp.fRefusedMessages, refused + 1);
    mp.fPlayerIds[3] = kClientA;
    EXPECT_FALSE(mp.DispatchMessage(Report(kPhWaitingToEndTurn)));
    EXPECT_EQ(mp.fRefusedMessages, refused + 2);
}

// On a joining machine, another machine's power is lost: the session relays the slot status that machine sent
// before it heard the news, and it may come after the host's 'dehu' has freed the seat here. It is dropped
// uncounted, changing nothing; a seatless machine whose power was never lost here still counts, and so does the
// fallen machine once it holds a seat again and speaks for another.
TEST_F(HostilePeerTest, AFallenMachinesLastSlotStatusIsNoRefusalOnAnotherClient)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = 2;
    gDirectPlay.fOwnPlayerId = kClientB;
    mp.fOwnSlot = 2;
    const auto status = [](uint32_t from, int slot) {
        NetMessage m = From(kMsgSlotStatus, from, slot);
        for (int s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == slot ? kSlotReady : kSlotUnchanged, size_t(s));
        return m;
    };
    const auto control = [](uint32_t kind, int value) {
        NetMessage m = From(kMsgGameControl, kHostId, 0);
        m.Set(netf::kControlKind, kind);
        m.Set(netf::kControlValue, value);
        return m;
    };
    const int32_t refused = mp.fRefusedMessages;
    // Before the news: its machine's word, as always.
    ASSERT_TRUE(mp.DispatchMessage(status(kClientA, 1)));
    ASSERT_TRUE(mp.DispatchMessage(control(MakeFourCC("lost"), 1)));
    ASSERT_TRUE(mp.DispatchMessage(control(MakeFourCC("dehu"), 1)));
    ASSERT_EQ(mp.fPlayerIds[1], 0u);
    const uint32_t freed = mp.fSlotStatus[1];
    EXPECT_TRUE(mp.DispatchMessage(status(kClientA, 1)));
    EXPECT_EQ(mp.fRefusedMessages, refused);
    EXPECT_EQ(mp.fSlotStatus[1], freed);
    // A stranger without a seat, and the fallen machine seated again speaking for a seat not its own.
    EXPECT_FALSE(mp.DispatchMessage(status(kStranger, 3)));
    EXPECT_EQ(mp.fRefusedMessages, refused + 1);
    mp.fPlayerIds[3] = kClientA;
    EXPECT_FALSE(mp.DispatchMessage(status(kClientA, 1)));
    EXPECT_EQ(mp.fRefusedMessages, refused + 2);
}

// A player's machine keeps the secret the host gave its seat, in its own copy of the saved game too, and
// knows no other seat's.
TEST_F(HostilePeerTest, APlayersMachineKeepsItsSeatsSecret)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = 1;
    gDirectPlay.fOwnPlayerId = kClientA;
    mp.fOwnSlot = 1;
    NetMessage seat = From(kMsgGameControl, kHostId, 0);
    seat.Set(netf::kControlKind, MakeFourCC("seat"));
    seat.Set(netf::kControlValue, int32_t(0x0BADF00Du));
    ASSERT_TRUE(mp.DispatchMessage(seat));
    std::array<uint32_t, kNumSlots> want{};
    want[1] = 0x0BADF00Du;
    EXPECT_EQ(mp.MakeRecord().fSeatSecrets, want);
    // Another machine than the host cannot set it.
    seat.SetFrom(kClientB);
    seat.Stamp(2);
    seat.Set(netf::kControlValue, 5);
    mp.DispatchMessage(seat);
    EXPECT_EQ(mp.fSeatSecrets, want);
}

// A seat of a game saved before seats had secrets goes back by the name it keeps, as it always did.
TEST_F(HostilePeerTest, ASeatWithoutASecretGoesBackByName)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds[1] = kPlayerGone;
    mp.fSeatSecrets[1] = 0;
    constexpr uint32_t kIdaAgain = 301;
    mp.fPlayerNameOf = [](uint32_t id) { return std::string(id == kIdaAgain ? "Ida" : "Eve"); };
    EXPECT_TRUE(mp.IsSeatHolder(1, kIdaAgain));
    EXPECT_FALSE(mp.IsSeatHolder(1, kStranger));
    mp.fSeatSecrets[1] = 77;
    EXPECT_FALSE(mp.IsSeatHolder(1, kIdaAgain));
}

// --- Over a session: this machine hosts, two machines join ---------------------------------------------

using namespace std::chrono_literals;

class HostilePeerSessionTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    std::vector<std::string> fShown;
    struct Peer {
        std::unique_ptr<os::Session> session;
        os::SessionPlayerId id = 0;
    };
    Peer fBea, fEve; // Bea plays power 2; Eve holds no slot

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        NetHooks().fShowMessage = [this](const std::string& text) { fShown.push_back(text); };
        NetHooks().fShowListMessage = [](int32_t, int32_t) {};
        gDirectPlay.fListenAddress = "";
        gDirectPlay.fSearchAddresses = "";
        gNetProviders.clear();
        gNetMgr->NetFillProtocolList(nullptr);
        gSimMgr->fPhase = kPhMapEdit;
        gSimMgr->fTurn = 3;
        int index = -1;
        for (size_t i = 0; i < gNetProviders.size(); ++i)
            if (gNetProviders[i].fGuid == os::kSessProviderInProcess) index = int(i);
        ASSERT_TRUE(gNetMgr->NetOpenProvider(index, 0, "game"));
        ASSERT_TRUE(gNetMgr->NetHostSession("game", "Host", ""));
        gSimMgr->fNetworkRole = kRoleHost;
        gSimMgr->fCurrentPower = 0;
        Join(fBea, "Bea");
        Join(fEve, "Eve");
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {gDirectPlay.fOwnPlayerId, 0, fBea.id, 0, 0, 0, 0};
        mp.fSlotNames[2] = mp.fSlotDisplayNames[2] = "Bea";
        mp.fSlotStatus[0] = mp.fSlotStatus[2] = kSlotBusy;
        mp.fSessionState = kSessionGoing;
        fGame.Power(0).fHuman = 1;
    }
    void TearDown() override
    {
        NetHooks().fShowMessage = nullptr;
        NetHooks().fShowListMessage = nullptr;
        fBea.session.reset();
        fEve.session.reset();
        if (gNetMgr) gNetMgr->NetCloseSession();
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }
    void Join(Peer& peer, const std::string& name)
    {
        ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, peer.session), os::kSessOk);
        std::vector<os::SessionDesc> found;
        os::SessionDesc query;
        query.application = kTalvorensiaApplicationGuid;
        ASSERT_EQ(peer.session->EnumSessions(query, "", 200, found), os::kSessOk);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(peer.session->Join(found[0]), os::kSessOk);
        ASSERT_EQ(peer.session->CreatePlayer(name, peer.id), os::kSessOk);
        peer.session->Flush(200);
    }
    // The game messages a peer received while the host pumped for a short while.
    std::vector<NetMessage> Messages(Peer& peer)
    {
        std::vector<NetMessage> messages;
        for (int i = 0; i < 200; ++i) {
            gMultiplayerMgr->PumpMessages();
            uint32_t from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (peer.session->Receive(from, to, bytes) == os::kSessOk)
                if (from != 0 && bytes.size() >= kNetMsgHeaderBytes) messages.emplace_back(bytes);
            std::this_thread::sleep_for(1ms);
        }
        return messages;
    }
    // Their types.
    std::vector<uint32_t> Received(Peer& peer)
    {
        std::vector<uint32_t> types;
        for (const NetMessage& m : Messages(peer)) types.push_back(m.Type());
        return types;
    }
    void Send(Peer& peer, NetMessage m, int stamp)
    {
        m.Stamp(stamp);
        ASSERT_EQ(peer.session->Send(peer.id, gDirectPlay.fOwnPlayerId, m.Bytes().data(), m.Length()), os::kSessOk);
    }
    static NetMessage Control(uint32_t kind, uint32_t value)
    {
        NetMessage m = MakeNetMessage(kMsgGameControl);
        m.Set(netf::kControlKind, kind);
        m.Set(netf::kControlValue, int32_t(value));
        return m;
    }
    // The peer asks for the seat of the slot; the host's question to it (0 when none came).
    uint32_t AskForSeat(Peer& peer, int slot)
    {
        Send(peer, Control(MakeFourCC("repo"), uint32_t(slot + 8 * 3)), -1);
        for (const NetMessage& m : Messages(peer))
            if (m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("chal"))
                return uint32_t(m.Get(netf::kControlValue));
        return 0u;
    }
};

// Asking for the game's information, even as a stranger, is answered to the asker alone: nobody else is
// told of the game (and taken out of it).
TEST_F(HostilePeerSessionTest, TheGamesInformationGoesToTheAskerAlone)
{
    const os::Sha256Digest before = gametest::NetGameDigest();
    Send(fEve, MakeNetMessage(kMsgAskGameInfo), -1);
    const std::vector<uint32_t> eve = Received(fEve);
    const std::vector<uint32_t> bea = Received(fBea);
    EXPECT_EQ(std::count(eve.begin(), eve.end(), kMsgGameInfo), 1);
    EXPECT_EQ(std::count(eve.begin(), eve.end(), kMsgSlotRecord), kNumSlots);
    EXPECT_EQ(std::count(bea.begin(), bea.end(), kMsgGameInfo), 0);
    EXPECT_EQ(std::count(bea.begin(), bea.end(), kMsgSlotRecord), 0);
    EXPECT_EQ(gametest::NetGameDigest(), before);
}

// A player who takes a seat hears the seat's secret, and nobody else does.
TEST_F(HostilePeerSessionTest, ASeatsSecretGoesToItsPlayerAlone)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fSessionState = kSessionInit; // the lounge
    NetMessage claim = MakeNetMessage(kMsgClaimSlot);
    claim.Set(netf::kClaimSlot, 4);
    claim.SetText(netf::kClaimTypedName, "Eve");
    claim.SetText(netf::kClaimConfirmedName, "Eve");
    Send(fEve, claim, -1);
    const auto secretsOf = [](Peer& peer) {
        std::vector<uint32_t> secrets;
        for (int i = 0; i < 200; ++i) {
            gMultiplayerMgr->PumpMessages();
            uint32_t from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (peer.session->Receive(from, to, bytes) == os::kSessOk) {
                if (from == 0 || bytes.size() < kNetMsgHeaderBytes) continue;
                const NetMessage m(bytes);
                if (m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("seat"))
                    secrets.push_back(uint32_t(m.Get(netf::kControlValue)));
            }
            std::this_thread::sleep_for(1ms);
        }
        return secrets;
    };
    const std::vector<uint32_t> eve = secretsOf(fEve);
    const std::vector<uint32_t> bea = secretsOf(fBea);
    EXPECT_EQ(mp.fPlayerIds[4], fEve.id);
    ASSERT_EQ(eve.size(), 1u);
    EXPECT_NE(eve[0], 0u);
    EXPECT_EQ(eve[0], mp.fSeatSecrets[4]);
    EXPECT_TRUE(bea.empty());
}

// A seat claimed under a name that every machine would show as it came (empty or blank, with a line break, a
// carriage return, a tab, an escape or another control character, or a byte the game's code page gives no
// character) is refused: the seat stays free, and the claimant alone hears why. A name of letters beyond ASCII,
// typed as the game's single bytes, takes its seat.
TEST_F(HostilePeerSessionTest, ASeatClaimedUnderANameNoMachineCouldShowIsRefusedAndItsClaimantIsTold)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fSessionState = kSessionInit; // the lounge
    struct Row {
        const char* what;
        std::string name;
        int entry; // the text the claimant hears (string list 10073), 0 when the seat is given
    };
    const Row rows[] = {
        {"empty", "", 12},
        {"blanks alone", "   ", 12},
        {"a line break", "Eve\nThe host has ended the game", 13},
        {"a carriage return", "Eve\r", 13},
        {"a tab", "Eve\tEve", 13},
        {"an escape", "Eve\x1b[2J", 13},
        {"a delete", "Eve\x7f", 13},
        {"a no-break space alone", "\xa0", 12},
        {"a byte the code page leaves undefined", "Eve\x81", 14},
        {"another such byte", "E\x9d" "ve", 14},
        {"letters beyond ASCII", "Jos\xe9 M\xfcller", 0},
        {"signs of the code page's upper half", "\x80 \x8c\x9c \xc6\xd8", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        mp.fPlayerIds[4] = 0;
        const int refusedBefore = mp.fRefusedMessages;
        NetMessage claim = MakeNetMessage(kMsgClaimSlot);
        claim.Set(netf::kClaimSlot, 4);
        claim.SetText(netf::kClaimTypedName, row.name);
        claim.SetText(netf::kClaimConfirmedName, row.name);
        Send(fEve, claim, -1);
        std::vector<std::string> told;
        for (const NetMessage& m : Messages(fEve))
            if (m.Type() == kMsgText) told.push_back(m.GetText(netf::kTextText));
        int beaTold = 0;
        for (const NetMessage& m : Messages(fBea)) beaTold += m.Type() == kMsgText ? 1 : 0;
        EXPECT_EQ(beaTold, 0);
        if (row.entry == 0) {
            EXPECT_EQ(mp.fPlayerIds[4], fEve.id);
            EXPECT_EQ(mp.fRefusedMessages, refusedBefore);
            EXPECT_TRUE(told.empty());
            continue;
        }
        EXPECT_EQ(mp.fPlayerIds[4], 0u);
        EXPECT_EQ(mp.fRefusedMessages, refusedBefore + 1);
        std::string expected;
        gSimMgr->GetListString(10073, row.entry - 1, expected);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], expected);
    }
}

// The session's own name of a joining player, which the host tells every machine, is checked as a seat's
// claim is: a name empty or of blanks alone, with a control character or with a byte the code page leaves
// undefined takes no place in the session, and no other machine hears of it; a name every machine can show,
// letters beyond ASCII and all, is taken and told. (Every such name was taken and told to everybody.)
TEST_F(HostilePeerSessionTest, ASessionNameNoMachineCouldShowIsNeitherTakenNorTold)
{
    struct Row {
        const char* what;
        std::string name;
        bool taken;
    };
    const Row rows[] = {
        {"empty", "", false},
        {"blanks alone", " \xa0 ", false},
        {"an escape", "Eve\x1b]0;owned", false},
        {"a line break", "Eve\nThe host", false},
        {"a delete", "Eve\x7f", false},
        {"a byte the code page leaves undefined", "E\x81ve", false},
        {"letters beyond ASCII", "\xc9ve \xe0 Z\xfcrich", true},
    };
    const auto told = [](Peer& to, os::SessionPlayerId id) {
        std::vector<os::SessionPlayer> players;
        EXPECT_EQ(to.session->EnumPlayers(true, players), os::kSessOk);
        return std::any_of(players.begin(), players.end(), [id](const os::SessionPlayer& p) { return p.id == id; });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Peer peer;
        Join(peer, row.name);
        Received(peer);
        Received(fBea);
        EXPECT_EQ(peer.session->InSession(), row.taken);
        EXPECT_EQ(told(fBea, peer.id), row.taken);
        EXPECT_EQ(gDirectPlay.PlayerName(peer.id), row.taken ? row.name : std::string());
    }
}

// The host hands a silent machine's power to the computer, and one whose player leaves a question unanswered,
// and tells every machine why: the player's own machine hears it too. (It heard only that the power was handed
// over, and had no word of why.)
TEST_F(HostilePeerSessionTest, AHandOverTellsThePlayersMachineWhy)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const struct {
        const char* what;
        std::function<void()> wait;
        HandOverReason why;
    } rows[] = {
        {"silent",
         [&mp] {
             mp.SetPhase(kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy);
             mp.fPlayerMask = 1u << 2;
             const int64_t now = NetNowSeconds();
             mp.fLastHeard.fill(now);
             mp.fLastHeard[2] = now - mp.fHungPeerSeconds;
             mp.CheckHungPeers(now);
         },
         kHandedOverSilent},
        {"a question unanswered",
         [&mp] {
             mp.fPhaseCode = -1;
             mp.NoteQuestionAsked(2, {'a', 3, 4, 0});
             const int64_t late = mp.fQuestionSince[2] + mp.fHungPeerSeconds;
             mp.fLastHeard.fill(late);
             mp.CheckHungPeers(late);
         },
         kHandedOverQuestion},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        mp.fPlayerIds[2] = fBea.id;
        mp.fSlotStatus[2] = kSlotBusy;
        Received(fBea);
        row.wait();
        EXPECT_EQ(mp.fPlayerIds[2], 0u);
        std::vector<int32_t> handedOver;
        for (const NetMessage& m : Messages(fBea))
            if (m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("aced"))
                handedOver.push_back(m.Get(netf::kControlValue));
        EXPECT_EQ(handedOver, std::vector<int32_t>{2 | (row.why << 8)});
    }
}

// A restored game's seat with a secret goes back only to the machine that proves the secret to the host's
// fresh question, without sending it: not to one that guesses (it leaves the session), not to one that
// replays an answer seen before; the seat's player then gets a new secret; and a machine that asks for the
// seat once another holds it is told who holds it.
TEST_F(HostilePeerSessionTest, ARestoredSeatGoesBackOnlyToTheMachineThatProvesItsSecret)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fStringLists[kSessionNoticesList] = std::vector<std::string>(11, "");
    gSimMgr->fStringLists[kSessionNoticesList][10] = "[1] holds this great power now.";
    constexpr uint32_t kSecret = 0x5EA7C0DEu;
    mp.SetGameIdentifier(4711);
    mp.fPlayerIds[1] = kPlayerGone;
    mp.fSlotNames[1] = mp.fSlotDisplayNames[1] = "Ida";
    mp.fSeatSecrets[1] = kSecret;
    const auto ask = [this](Peer& peer) { return AskForSeat(peer, 1); };
    const auto seatedAs = [&mp] { return mp.fPlayerIds[1]; };

    // A guess.
    const uint32_t first = ask(fEve);
    ASSERT_NE(first, 0u);
    Send(fEve, Control(MakeFourCC("resp"), SeatAnswer(kSecret + 1, first, 1, 4711)), -1);
    std::vector<NetMessage> told = Messages(fEve);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const NetMessage& m) {
        return m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("foff");
    }));
    EXPECT_EQ(seatedAs(), kPlayerGone);
    EXPECT_FALSE(fEve.session->InSession());

    // The player's machine proves the secret.
    Peer ida;
    Join(ida, "Ida");
    const uint32_t question = ask(ida);
    ASSERT_NE(question, 0u);
    const uint32_t answer = SeatAnswer(kSecret, question, 1, 4711);
    Send(ida, Control(MakeFourCC("resp"), answer), -1);
    told = Messages(ida);
    EXPECT_EQ(seatedAs(), ida.id);
    uint32_t newSecret = 0;
    for (const NetMessage& m : told)
        if (m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("seat"))
            newSecret = uint32_t(m.Get(netf::kControlValue));
    EXPECT_NE(newSecret, 0u);
    EXPECT_NE(newSecret, kSecret);
    EXPECT_EQ(mp.fSeatSecrets[1], newSecret);

    // Another machine asks for the seat now held, and replays the answer it saw: it is told who holds the
    // seat, and refused.
    Peer mallory;
    Join(mallory, "Ida");
    Send(mallory, Control(MakeFourCC("repo"), 1 + 8 * 3), -1);
    Send(mallory, Control(MakeFourCC("resp"), answer), -1);
    told = Messages(mallory);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const NetMessage& m) {
        return m.Type() == kMsgText && m.GetText(netf::kTextText) == "Ida holds this great power now.";
    }));
    EXPECT_EQ(seatedAs(), ida.id);
}

// A player's machine lost its link while the game ran, and the host handed its power to the computer meanwhile;
// the machine joined again and asks for its seat. Proving the seat's secret, it is told that the computer plays
// its power now ('aced' to it alone, with the reason of a machine back from away, whose note says so in words),
// and the seat stays the computer's; a machine that guesses is refused and leaves, as before.
TEST_F(HostilePeerSessionTest, AMachineBackAfterItsPowerWasHandedOverIsToldAndNotSeated)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    constexpr uint32_t kSecret = 0x0B5E55EDu;
    mp.SetGameIdentifier(4712);
    mp.fPlayerIds[1] = 0; // the computer plays power 1 since its machine left
    mp.fSeatSecrets[1] = kSecret;
    const auto tells = [](const std::vector<NetMessage>& told, uint32_t kind, int32_t value) {
        return std::any_of(told.begin(), told.end(), [kind, value](const NetMessage& m) {
            return m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == kind &&
                   (value < 0 || m.Get(netf::kControlValue) == value);
        });
    };

    const uint32_t guessed = AskForSeat(fEve, 1);
    ASSERT_NE(guessed, 0u);
    Send(fEve, Control(MakeFourCC("resp"), SeatAnswer(kSecret + 1, guessed, 1, 4712)), -1);
    std::vector<NetMessage> told = Messages(fEve);
    EXPECT_TRUE(tells(told, MakeFourCC("foff"), -1));
    EXPECT_FALSE(tells(told, MakeFourCC("aced"), -1));
    EXPECT_FALSE(fEve.session->InSession());

    Peer ida;
    Join(ida, "Ida");
    const uint32_t question = AskForSeat(ida, 1);
    ASSERT_NE(question, 0u);
    Send(ida, Control(MakeFourCC("resp"), SeatAnswer(kSecret, question, 1, 4712)), -1);
    told = Messages(ida);
    EXPECT_TRUE(tells(told, MakeFourCC("aced"), 1 | (kHandedOverWhileAway << 8)));
    EXPECT_FALSE(tells(told, MakeFourCC("foff"), -1));
    EXPECT_EQ(mp.fPlayerIds[1], 0u);
    EXPECT_TRUE(ida.session->InSession()) << "it leaves by itself once told";
    EXPECT_EQ(HandOverNote(kHandedOverWhileAway), kWhileAwayNote);
}

// Bea's machine lost its link and joined again before the host found the old link lost: the seat still holds
// Bea's old player id. The machine that proves the seat's secret is Bea's: the host drops the old link, hands
// the power to the computer as at any leaving (its player hears who left), and tells the machine why in the
// words of a machine back from away. (It was told that Bea held the power now and could not have it back: its
// own name, and no word of the hand-over.) A machine that cannot prove the secret hears who holds the seat,
// and leaves.
TEST_F(HostilePeerSessionTest, AMachineBackBeforeTheHostFoundItsOldLinkLostIsToldTheTrueReason)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    gSimMgr->fStringLists[kSessionNoticesList] = std::vector<std::string>(11, "");
    gSimMgr->fStringLists[kSessionNoticesList][3] = "[1] has left the game.";
    gSimMgr->fStringLists[kSessionNoticesList][10] = "[1] holds this great power now.";
    constexpr uint32_t kSecret = 0x0B5E55EDu;
    mp.SetGameIdentifier(4712);
    mp.fSeatSecrets[2] = kSecret;
    const auto tells = [](const std::vector<NetMessage>& told, uint32_t kind, int32_t value) {
        return std::any_of(told.begin(), told.end(), [kind, value](const NetMessage& m) {
            return m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == kind &&
                   (value < 0 || m.Get(netf::kControlValue) == value);
        });
    };
    const auto heldNotice = [](const std::vector<NetMessage>& told) {
        return std::any_of(told.begin(), told.end(), [](const NetMessage& m) {
            return m.Type() == kMsgText && m.GetText(netf::kTextText) == "Bea holds this great power now.";
        });
    };

    // A stranger's try: not proven, it hears who holds the seat, is refused and leaves; Bea keeps her seat.
    const uint32_t guessed = AskForSeat(fEve, 2);
    ASSERT_NE(guessed, 0u);
    Send(fEve, Control(MakeFourCC("resp"), SeatAnswer(kSecret + 1, guessed, 2, 4712)), -1);
    std::vector<NetMessage> told = Messages(fEve);
    EXPECT_TRUE(heldNotice(told));
    EXPECT_TRUE(tells(told, MakeFourCC("foff"), -1));
    EXPECT_FALSE(tells(told, MakeFourCC("aced"), -1));
    EXPECT_FALSE(fEve.session->InSession());
    EXPECT_EQ(mp.fPlayerIds[2], fBea.id);

    // Bea's machine again, under a new id.
    Peer back;
    Join(back, "Bea");
    const uint32_t question = AskForSeat(back, 2);
    ASSERT_NE(question, 0u);
    Send(back, Control(MakeFourCC("resp"), SeatAnswer(kSecret, question, 2, 4712)), -1);
    told = Messages(back);
    EXPECT_TRUE(tells(told, MakeFourCC("aced"), 2 | (kHandedOverWhileAway << 8)));
    EXPECT_FALSE(tells(told, MakeFourCC("foff"), -1));
    EXPECT_FALSE(heldNotice(told));
    EXPECT_EQ(mp.fPlayerIds[2], 0u) << "the computer plays the power";
    EXPECT_EQ(mp.SlotOfPlayer(back.id), -1);
    EXPECT_NE(std::find(fShown.begin(), fShown.end(), "Bea has left the game."), fShown.end())
        << ::testing::PrintToString(fShown);
    // The old link is gone from the session.
    Messages(fBea);
    EXPECT_FALSE(fBea.session->InSession());
}

// While the game runs, a machine without a seat hears nothing of the game's state: the host's messages to
// everybody go to the machines that hold a seat, but for the slot records.
TEST_F(HostilePeerSessionTest, AMachineWithoutASeatGetsNoneOfTheGamesState)
{
    SendCityState(0, kDestAll);
    SendGreatPowerRecord(0, kDestAll);
    SendStreamMessage(kMsgUnitsStream, kDestAll, [](TStream& s) { WriteUnitsStream(s, 0); });
    SendTradeDeal(false, 1, 0, 5, 100, 3, false);
    gMultiplayerMgr->SendSlotRecord(2, fBea.id, "Bea", "Bea", kDestAll);
    const std::vector<uint32_t> bea = Received(fBea);
    const std::vector<uint32_t> eve = Received(fEve);
    for (uint32_t type : {kMsgCityState, kMsgGreatPowerRecord, kMsgUnitsStream, kMsgTradeDeal, kMsgSlotRecord})
        EXPECT_EQ(std::count(bea.begin(), bea.end(), type), 1) << type;
    EXPECT_EQ(eve, std::vector<uint32_t>{kMsgSlotRecord});
}

// A crowd of machines without a seat keeps no player of a restored game out: the session's places beside
// the host's are kept for the seats held or awaited, and the machine longest without a seat gives way to a
// newcomer, who may be a seat's player coming back.
TEST_F(HostilePeerSessionTest, MachinesWithoutASeatLeaveRoomForThePlayers)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPlayerIds[1] = kPlayerGone; // Ida's seat waits for her
    std::vector<Peer> crowd(4);
    for (size_t i = 0; i < crowd.size(); ++i) {
        Join(crowd[i], "Stranger " + std::to_string(i));
        Received(crowd[i]);
    }
    // Four places are left beside the host, Bea and Ida's seat: Eve, longest without a seat, gave way.
    Received(fEve);
    EXPECT_FALSE(fEve.session->InSession());
    Peer ida;
    Join(ida, "Ida");
    Received(ida);
    EXPECT_TRUE(ida.session->InSession());
    for (Peer& peer : crowd) Received(peer);
    EXPECT_FALSE(crowd[0].session->InSession());
    for (size_t i = 1; i < crowd.size(); ++i) EXPECT_TRUE(crowd[i].session->InSession()) << i;
    EXPECT_TRUE(fBea.session->InSession());
}

// Nor does such a crowd keep a player out of a gathering game: with every place of the session taken by
// machines that hold no seat, a joiner takes the place of the machine longest without one, and takes its
// seat. (The joiner was refused as the session was full, and the host waited for its players in vain.)
TEST_F(HostilePeerSessionTest, AJoinerFindsAPlaceInAGatheringGameFullOfMachinesWithoutASeat)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fSessionState = kSessionInit; // the players gather; only the host holds a seat
    mp.fPlayerIds = {gDirectPlay.fOwnPlayerId, 0, 0, 0, 0, 0, 0};
    Received(fBea);
    Received(fEve);
    std::vector<Peer> crowd(4);
    for (size_t i = 0; i < crowd.size(); ++i) {
        Join(crowd[i], "Stranger " + std::to_string(i));
        Received(crowd[i]);
    }
    // Every place beside the host's is taken, and nobody gave way yet.
    EXPECT_TRUE(fBea.session->InSession());
    Peer ida;
    ASSERT_NO_FATAL_FAILURE(Join(ida, "Ida"));
    Received(ida);
    EXPECT_TRUE(ida.session->InSession());
    // Bea, the longest without a seat, gave way; the others stay.
    Received(fBea);
    EXPECT_FALSE(fBea.session->InSession());
    EXPECT_TRUE(fEve.session->InSession());
    for (Peer& peer : crowd) {
        Received(peer);
        EXPECT_TRUE(peer.session->InSession());
    }
    NetMessage claim = MakeNetMessage(kMsgClaimSlot);
    claim.Set(netf::kClaimSlot, 1);
    claim.SetText(netf::kClaimTypedName, "Ida");
    claim.SetText(netf::kClaimConfirmedName, "Ida");
    Send(ida, claim, -1);
    Received(ida);
    EXPECT_EQ(mp.fPlayerIds[1], ida.id);
}

// Phase results wait while the host is inside its phase, within a bound of bytes as well as of messages:
// a player whose streams pass it is dropped (and the computer takes its power), and a stranger's are not
// kept at all.
TEST_F(HostilePeerSessionTest, AFloodOfStreamsIsBoundedAndItsSenderDropped)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    mp.fPhaseCode = -1; // inside the phase: phase results are held
    const auto big = [](int country) {
        std::vector<uint8_t> filler(os::kSessMaxMessageBytes - 200, 0);
        return MakeStreamMessage(kMsgUnitsStream, kDestHost, [country, &filler](TStream& s) {
            s.WriteChar(char('a' + country));
            s.WriteBytes(filler.data(), int32_t(filler.size()));
        });
    };
    for (int i = 0; i < 4; ++i) Send(fEve, big(2), 2);
    Received(fEve);
    EXPECT_EQ(mp.fHeldMessages.size(), 0u);
    const int32_t refusedBefore = mp.fRefusedMessages;
    const size_t count = kMaxHeldBytes / os::kSessMaxMessageBytes + 4;
    for (size_t i = 0; i < count && fBea.session->InSession(); ++i) {
        NetMessage m = big(2);
        m.Stamp(2);
        fBea.session->Send(fBea.id, gDirectPlay.fOwnPlayerId, m.Bytes().data(), m.Length());
        fBea.session->Flush(2000);
        Received(fEve);
    }
    const auto start = std::chrono::steady_clock::now();
    while (mp.fPlayerIds[2] != 0 && std::chrono::steady_clock::now() - start < testpatience::kPatience) {
        mp.PumpMessages();
        fBea.session->Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_LE(mp.fHeldBytes, kMaxHeldBytes);
    EXPECT_GT(mp.fRefusedMessages, refusedBefore);
    EXPECT_EQ(mp.fPlayerIds[2], 0u); // dropped, and the computer plays the power
    EXPECT_FALSE(fBea.session->InSession());
}

// A machine that asks again for a seat with a secret gets a fresh question, and its answer to that one gives
// the seat back, while another machine's question is open beside it. A seat without a secret (a game saved
// before seats had them) goes back to the machine the session knows by the seat's name.
TEST_F(HostilePeerSessionTest, ASeatGoesBackToTheLatestQuestionsAnswerOrWithoutASecretByName)
{
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    constexpr uint32_t kSecret = 0x5EA7C0DEu;
    mp.SetGameIdentifier(4711);
    mp.fPlayerIds[1] = kPlayerGone;
    mp.fSlotNames[1] = mp.fSlotDisplayNames[1] = "Ida";
    mp.fSeatSecrets[1] = kSecret;
    Peer ida;
    Join(ida, "Ida");
    const uint32_t first = AskForSeat(ida, 1);
    const uint32_t second = AskForSeat(ida, 1);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(first, second);
    EXPECT_NE(AskForSeat(fEve, 1), 0u) << "Eve's question stays open beside Ida's";
    Send(ida, Control(MakeFourCC("resp"), SeatAnswer(kSecret, second, 1, 4711)), -1);
    Messages(ida);
    EXPECT_EQ(mp.fPlayerIds[1], ida.id);

    // Seat 3, kept from a game saved before seats had secrets, by the name "Ida" of the session.
    mp.fPlayerIds[3] = kPlayerGone;
    mp.fSlotNames[3] = mp.fSlotDisplayNames[3] = "Ida";
    mp.fSeatSecrets[3] = 0;
    Peer again;
    Join(again, "Ida");
    EXPECT_EQ(AskForSeat(again, 3), 0u) << "no question: the name answers";
    EXPECT_EQ(mp.fPlayerIds[3], again.id);
}

} // namespace
