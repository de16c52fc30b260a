// The dispatcher behind its gate: a table of crafted messages of each type gives each its effect on a
// small game; a table of hostile variants (another power's slot, a host-only type from a client, a bad
// length, values out of range, streams that speak for other powers or read short) leaves the game as it
// was, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "net/NetBuilders.h"
#include "net/NetDelta.h"
#include "net/NetGate.h"
#include "net/NetSenders.h"
#include "net/NetStreams.h"
#include "net/StateDigest.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Sha256.h"
#include "platform/McAppStream.h"
#include "support/GameFixture.h"
#include "support/NetGameDigest.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCommodity.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/map/TTown.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

using os::MakeFourCC;

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201; // plays power 1
constexpr uint32_t kClientB = 202; // plays power 2

using gametest::NetGameDigest;

class DispatchTest : public ::testing::Test {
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
    }
    void TearDown() override
    {
        NetHooks().fShowMessage = nullptr;
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    // This machine as the host (power 0) or as client A (power 1); B plays power 2, the rest the computer.
    void BeHost() { Be(kRoleHost, kHostId, 0); }
    void BeClient() { Be(kRoleClient, kClientA, 1); }
    void Be(int16_t role, uint32_t own, int16_t power)
    {
        gSimMgr->fNetworkRole = role;
        gSimMgr->fCurrentPower = power;
        gDirectPlay.fOwnPlayerId = own;
        gDirectPlay.fHostPlayerId = kHostId;
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fPlayerIds = {kHostId, kClientA, kClientB, 0, 0, 0, 0};
        for (int s = 0; s < 3; ++s) mp.fSlotStatus[size_t(s)] = kSlotBusy;
        mp.fSessionState = kSessionGoing;
        mp.SetPhase(kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy);
        mp.fPlayerMask = 0b0000110; // the two clients owe the phase
        fGame.Power(1).fHuman = role == kRoleClient ? 1 : 0;
        fGame.Power(0).fHuman = role == kRoleHost ? 1 : 0;
    }
};

// A message of a type as a sender makes it, arriving from a machine.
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

void GiveUnits(int country, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* unit = new TMilitaryUnit;
        unit->Init(0, country, gCountries[country], 0);
    }
}

void GiveCivilians(int power, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* unit = new TCivUnit;
        unit->Init(1, -1, gGreatPowers[power]);
    }
}

// A town as the host's map sends it ('town'), made on the tile for the owner and changed by `change`.
NetMessage TownStream(uint32_t from, int stampSlot, int tile, bool coastal, int owner,
                      const std::function<void(TTown&)>& change = {})
{
    auto* town = new TTown;
    town->Init("", tile, coastal, owner);
    if (change) change(*town);
    NetMessage m = Stream(kMsgTaggedEvent, from, stampSlot, [town](TStream& s) {
        s.WriteLong(int32_t(MakeFourCC("town")));
        town->Write(s);
    });
    TObject::Free(town);
    return m;
}

// The host's traded goods of every power ('trad') as its writer makes them, with power 3's coal and power 1's
// canned food changed by a raid; this machine's own quantities are then put back, as a client holds them.
NetMessage TradedGoods(uint32_t from, int stampSlot)
{
    const auto kept = std::make_pair(gGreatPowers[3]->fTraded, gGreatPowers[1]->fTraded);
    gGreatPowers[3]->fTraded[kCoal] = 5;
    gGreatPowers[1]->fTraded[kCannedFood] = -2;
    NetMessage m = MakeTradedGoodsMessage(kDestAll);
    std::tie(gGreatPowers[3]->fTraded, gGreatPowers[1]->fTraded) = kept;
    m.Stamp(stampSlot);
    m.SetFrom(from);
    return m;
}

std::vector<int> gForwarded; // what the offer desk was told

std::vector<int16_t>& SavedValues()
{
    static std::vector<int16_t> values;
    return values;
}

struct Crafted {
    const char* name;
    bool onHost;
    std::function<NetMessage()> make;
    std::function<bool()> effect;
};

TEST_F(DispatchTest, EachCraftedMessageHasItsEffect)
{
    const std::vector<Crafted> table = {
        {"phase done clears the sender's bit", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 1);
             m.Set(netf::kDoneSlot, 1);
             m.Set(netf::kDoneTurn, gSimMgr->fTurn);
             return m;
         },
         [] { return gMultiplayerMgr->fPlayerMask == 0b100; }},
        {"capital site clears the sender's bit", true,
         [] {
             NetMessage m = From(kMsgCapitalSite, kClientB, 2);
             m.Set(netf::kCapitalSlot, 2);
             m.Set(netf::kCapitalTile, gMapMgr->fProvinces[2].fTiles[0]);
             gMultiplayerMgr->fPhaseCode = kPhKickOff;
             m.StampPhase(kPhKickOff);
             gSimMgr->fStartBlock.fScenario = 1; // the capital itself is the map's business
             return m;
         },
         [] { return gMultiplayerMgr->fPlayerMask == 0b010; }},
        {"slot status of the sender's own slot", true,
         [] {
             NetMessage m = From(kMsgSlotStatus, kClientA, 1);
             for (size_t s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == 1 ? kSlotReady : kSlotUnchanged, s);
             return m;
         },
         [] { return gMultiplayerMgr->fSlotStatus[1] == kSlotReady && gMultiplayerMgr->fSlotStatus[2] == kSlotBusy; }},
        {"a client's city state of its own power", true,
         [] {
             NetMessage m = From(kMsgCityState, kClientA, 1);
             m.Set(netf::kCityPower, 1);
             for (size_t c = 0; c < kNumCountries; ++c) {
                 m.Set(netf::kCityBank0, -1, c); // no diplomatic action
                 m.Set(netf::kCityBank1, -1, c); // no grant
                 m.Set(netf::kCityWar, 100, c);
             }
             m.Set(netf::kCityWar, 300, 9);
             return m;
         },
         [] { return gGreatPowers[1]->fTradePolicy[9] == 300; }},
        {"accepting an incoming alliance", true,
         [] {
             gGreatPowers[1]->fIncomingOffers.clear();
             gGreatPowers[1]->AddIncomingOffer(3, 302);
             gDiplomacyMgr->GatherSyncValues(SavedValues());
             NetMessage m = From(kMsgPowerListApply, kClientA, 1);
             m.Set(netf::kListApplyPower, 1);
             m.Set(netf::kListApplyAccept, 1);
             m.Set(netf::kListApplyIndex, 0);
             return m;
         },
         [] {
             std::vector<int16_t> values;
             gDiplomacyMgr->GatherSyncValues(values);
             return values != SavedValues();
         }},
        {"a client's country state of its own power", true,
         [] {
             // (The host held more of the good: the machine's orders used some. A unit of lumber and one of
             // steel raised the steel mill, and a recruit joined the thirteen workers.)
             TCity& held = *gGreatPowers[1]->fCity;
             held.fStocks[4] = 400;
             held.fStocks[kLumber] = held.fStocks[kSteel] = 1;
             held.ChangeCapacity(kSteelMill, 5 - held.fCapacity[kSteelMill]);
             held.fPopulation->SetWorkers(9, 3, 1);
             NetMessage m = From(kMsgCountryState, kClientA, 1);
             m.Set(netf::kStatePower, 1);
             m.Set(netf::kStateStock, 321, 4);
             m.Set(netf::kStateCapacities, 6, 2);
             m.Set(netf::kStatePopulation, 14);
             m.Set(netf::kStateTrained, 5, 0);
             return m;
         },
         [] {
             const TCity& city = *gGreatPowers[1]->fCity;
             return city.fStocks[4] == 321 && city.fCapacity[2] == 6 && city.fPopulation->fHeadCount == 14 &&
                    city.fPopulation->fAll.fTrained == 5;
         }},
        {"a client gives up: the computer takes its power", true,
         [] {
             NetMessage m = From(kMsgGameControl, kClientA, 1);
             m.Set(netf::kControlKind, MakeFourCC("abdi"));
             m.Set(netf::kControlValue, 1);
             return m;
         },
         [] {
             return gMultiplayerMgr->fPlayerIds[1] == 0 && gMultiplayerMgr->fSlotStatus[1] == kSlotUnassigned &&
                    (gMultiplayerMgr->fPlayerMask & 0b10) == 0;
         }},
        {"a client's units replace its own country's", true,
         [] {
             GiveUnits(1, 3);
             return Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) {
                 s.WriteChar('a' + 1);
                 s.WriteShort(0);
                 s.WriteChar('.');
             });
         },
         [] { return gCountries[1]->fUnits.empty(); }},
        {"a client's civilians replace its own power's only", true,
         [] {
             GiveCivilians(1, 2);
             GiveCivilians(2, 2);
             return Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, 1); });
         },
         [] { return gGreatPowers[1]->fCivilians.size() == 2 && gGreatPowers[2]->fCivilians.size() == 2; }},
        {"a client's engineer building a rail marks the construction on the host", true,
         [] {
             // Two neighbouring tiles: the engineer went from the first to the second.
             const int from = gMapMgr->fProvinces[3].fTiles[0];
             int16_t around[kNumDirections];
             gMapMgr->GetTileNeighbors(from, around);
             gMapMgr->fTiles[size_t(from)].fRailsBuilding = 0;
             gMapMgr->fTiles[size_t(around[2])].fRailsBuilding = 0;
             SavedValues() = {int16_t(from), around[2]};
             auto* engineer = new TCivUnit;
             engineer->Init(1, around[2], gGreatPowers[1]);
             engineer->SetOrder(kCivBuildRail, from);
             NetMessage m = Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, 1); });
             return m;
         },
         [] {
             return gMapMgr->fTiles[size_t(SavedValues()[0])].fRailsBuilding != 0 &&
                    gMapMgr->fTiles[size_t(SavedValues()[1])].fRailsBuilding != 0;
         }},
        {"the player mask", false,
         [] {
             NetMessage m = From(kMsgPlayerMask, kHostId, 0);
             m.Set(netf::kPlayerMask, 0b1000001);
             return m;
         },
         [] { return gMultiplayerMgr->fPlayerMask == 0b1000001; }},
        {"a whole diplomacy delta", false,
         [] {
             std::vector<int16_t> values;
             gDiplomacyMgr->GatherSyncValues(values);
             values[5] = 77;
             NetMessage m = BuildDeltaMessage16(values, {}, 8);
             m.SetFrom(kHostId);
             return m;
         },
         [] {
             std::vector<int16_t> values;
             gDiplomacyMgr->GatherSyncValues(values);
             return values[5] == 77;
         }},
        {"proceed ends the synchronisation", false, [] { return From(kMsgProceed, kHostId, 0); },
         [] {
             return gMultiplayerMgr->fPhaseCode == -1 && gMultiplayerMgr->fSessionState == kSessionGoing &&
                    gMultiplayerMgr->fSlotStatus[1] == kSlotBusy;
         }},
        {"a province changes owner", false,
         [] {
             NetMessage m = From(kMsgProvinceOwner, kHostId, 0);
             m.Set(netf::kOwnerProvince, 12);
             m.Set(netf::kOwnerCountry, 3);
             return m;
         },
         [] { return gMapMgr->fProvinces[12].fOwner == 3; }},
        {"cash for the local power", false,
         [] {
             gGreatPowers[1]->fTreasury = 1000;
             NetMessage m = From(kMsgAddCash, kHostId, 0);
             m.Set(netf::kCashCountry, 1);
             m.Set(netf::kCashAmount, -250);
             return m;
         },
         [] { return gGreatPowers[1]->fTreasury == 750; }},
        {"an incoming offer is added", false,
         [] {
             gGreatPowers[1]->fIncomingOffers.clear();
             NetMessage m = From(kMsgPowerListAdd, kHostId, 0);
             m.Set(netf::kListAddPower, 1);
             m.Set(netf::kListAddCountry, 4);
             m.Set(netf::kListAddCode, 302);
             return m;
         },
         [] { return gGreatPowers[1]->fIncomingOffers.size() == 1; }},
        {"the policy tables (this machine's power keeps its own missions and grants)", false,
         [] {
             gGreatPowers[1]->fGrant[8] = 3000;
             gGreatPowers[1]->fDiplomaticAction[8] = kActConsulate;
             NetMessage m = From(kMsgPolicyTables, kHostId, 0);
             for (size_t i = 0; i < 7 * 23; ++i) {
                 m.Set(netf::kPolicyWar, 100, i);
                 m.Set(netf::kPolicyBank0, -1, i);
                 m.Set(netf::kPolicyBank1, -1, i);
             }
             m.Set(netf::kPolicyWar, 50, 3 * 23 + 5);
             m.Set(netf::kPolicyBank1, 1000, 3 * 23 + 8);
             return m;
         },
         [] {
             return gGreatPowers[3]->fTradePolicy[5] == 50 && gGreatPowers[3]->fGrant[8] == 1000 &&
                    gGreatPowers[1]->fGrant[8] == 3000 &&
                    gGreatPowers[1]->fDiplomaticAction[8] == kActConsulate;
         }},
        {"a minor nation's policy", false,
         [] {
             NetMessage m = From(kMsgMinorPolicy, kHostId, 0);
             m.Set(netf::kMinorNation, 9);
             for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kMinorWar, 100, c);
             m.Set(netf::kMinorWar, 300, 2);
             return m;
         },
         [] { return gCountries[9]->fTradePolicy[2] == 300; }},
        {"a trade policy set by the host", false,
         [] {
             NetMessage m = From(kMsgGameControl, kHostId, 0);
             m.Set(netf::kControlKind, MakeFourCC("trad"));
             m.Set(netf::kControlValue, (12 << 16) | 300);
             return m;
         },
         [] { return gGreatPowers[1]->fTradePolicy[12] == 300; }},
        {"the save flag", false,
         [] {
             NetMessage m = From(kMsgGameControl, kHostId, 0);
             m.Set(netf::kControlKind, MakeFourCC("save"));
             m.Set(netf::kControlValue, 1);
             return m;
         },
         [] { return gMultiplayerMgr->fSaveFlag == 1; }},
        {"a power handed to the computer", false,
         [] {
             gGreatPowers[2]->fHuman = 1;
             NetMessage m = From(kMsgGameControl, kHostId, 0);
             m.Set(netf::kControlKind, MakeFourCC("dehu"));
             m.Set(netf::kControlValue, 2);
             return m;
         },
         [] { return gGreatPowers[2]->fHuman == 0 && gMultiplayerMgr->fPlayerIds[2] == 0; }},
        {"a slot record", false,
         [] {
             NetMessage m = From(kMsgSlotRecord, kHostId, 0);
             m.Set(netf::kSlotRecordSlot, 4);
             m.Set(netf::kSlotRecordPlayer, 303);
             m.SetText(netf::kSlotRecordName, "Ida");
             m.SetText(netf::kSlotRecordShownName, "Ida");
             return m;
         },
         [] { return gMultiplayerMgr->fPlayerIds[4] == 303 && gMultiplayerMgr->fSlotNames[4] == "Ida"; }},
        {"the game information", false,
         [] {
             NetMessage m = From(kMsgGameInfo, kHostId, 0);
             m.SetText(netf::kInfoGameName, "Evening");
             m.Set(netf::kInfoGameId, 99);
             m.Set(netf::kInfoDifficulty, 4); // the hardest level
             m.Set(netf::kInfoSetting, 1);    // historical names
             gSimMgr->fHistoricalNames = 0;
             return m;
         },
         [] {
             return gMultiplayerMgr->fGameName == "Evening" && gMultiplayerMgr->fGameIdentifier == 99 &&
                    gMultiplayerMgr->fSessionState == kSessionInit && gSimMgr->fDifficulty == 4 &&
                    gSimMgr->fHistoricalNames == 1;
         }},
        {"a text for this player", false,
         [] {
             NetMessage m = From(kMsgText, kHostId, 0);
             m.SetText(netf::kTextText, "Hello");
             m.Set(netf::kTextRecipients, 0b10);
             m.Set(netf::kTextSenderSlot, 0);
             return m;
         },
         [] { return true; }},
        {"a surrender", false,
         [] {
             NetMessage m = From(kMsgCountryEvent, kHostId, 0);
             m.Set(netf::kEventCountry, 10);
             m.Set(netf::kEventA, 3);
             m.Set(netf::kEventB, 0);
             return m;
         },
         [] { return gCountries[10]->fStatus != kStatusIndependent; }},
        {"a conquest of a nation that had fallen to another", false,
         [] {
             gCountries[11]->fStatus = int16_t(kStatusConqueredBase + 2);
             NetMessage m = From(kMsgCountryEvent, kHostId, 0);
             m.Set(netf::kEventCountry, 11);
             m.Set(netf::kEventA, 4);
             m.Set(netf::kEventB, kCountryEventConquered);
             return m;
         },
         [] { return gCountries[11]->fStatus == kStatusConqueredBase + 4; }},
        {"the market from the host", false,
         [] {
             gTradeMgr->SetPrice(2, 333);
             NetMessage m = Stream(kMsgTradeMgrStream, kHostId, 0, [](TStream& s) { gTradeMgr->Write(s); });
             gTradeMgr->SetPrice(2, 111);
             return m;
         },
         [] { return gTradeMgr->GetPrice(2) == 333; }},
        {"a tile record takes the host's rails, rails under construction, buyer and prospecting", false,
         [] {
             gMapMgr->fTiles[500].fProspected = 0b1;
             NetMessage m = From(kMsgTileRecord, kHostId, 0);
             m.Set(netf::kTileIndex, 500);
             const size_t at = netf::kTileRecord.offset;
             m.SetU8At(at + 0, 3); // the terrain is not taken
             m.SetU8At(at + 6, 0b101);
             m.SetU8At(at + 23, 0b10);
             m.SetU8At(at + 13, 0b100);
             m.SetU8At(at + 24, 2);
             return m;
         },
         [] {
             const TileRec& t = gMapMgr->fTiles[500];
             return t.fRails == 0b101 && t.fRailsBuilding == 0b10 && t.fProspected == 0b101 && t.fLandBuyer == 2 &&
                    t.fTerrain != 3;
         }},
        {"a province record takes the host's owner, forts, works and resource kinds, not the name", false,
         [] {
             gMapMgr->fProvinces[40].fName = "Keep";
             NetMessage m = From(kMsgProvinceRecord, kHostId, 0);
             m.Set(netf::kProvinceIndex, 40);
             const size_t at = netf::kProvinceRecord.offset;
             m.SetU8At(at + 0, 5);
             m.SetU8At(at + 3, 2);
             m.SetI16At(at + 6, 7);
             m.SetI16At(at + 130 + 2 * 4, 3);
             m.SetU8At(at + 58, 31); // the tile list is not taken
             m.SetU8At(at + 162, 0b1001);
             return m;
         },
         [] {
             const ProvinceRec& p = gMapMgr->fProvinces[40];
             return p.fOwner == 5 && p.fFortLevel == 2 && p.fTurnReached == 7 && p.fDevelopment[4] == 3 &&
                    p.fResourceKinds == 0b1001 && p.fTileCount != 31 && p.fName == "Keep";
         }},
        {"the council tables", false,
         [] {
             NetMessage m = From(kMsgDiplomacyTables, kHostId, 0);
             for (size_t i = 0; i < size_t(kDipProvinces); ++i) m.Set(netf::kDipBytes, 255, i);
             m.Set(netf::kDipFirst, 61, 30);
             m.Set(netf::kDipBytes, 4, 30);
             m.Set(netf::kDipSecond, 12, 30);
             m.Set(netf::kDipValueA, netf::CouncilPair(4, 2));
             m.Set(netf::kDipValueB, netf::CouncilPair(120, 80));
             m.Set(netf::kDipValueC, 9);
             m.Set(netf::kDipWinner, 4);
             m.Set(netf::kDipCouncilTurn, 10);
             return m;
         },
         [] {
             const TDiplomacyMgr& d = *gDiplomacyMgr;
             return d.fProvinceThreshold[30] == 61 && d.fProvinceVote[30] == 4 && d.fProvinceVote[31] == 255 &&
                    d.fProvinceVoteFigure[30] == 12 && d.fCandidate1 == 4 && d.fCandidate2 == 2 && d.fVotes1 == 120 &&
                    d.fVotes2 == 80 && d.fAbstentions == 9 && d.fWinner == 4 && d.fCouncilTurn == 10;
         }},
        {"the country table names every country, this machine's own too", false,
         [] {
             NetMessage m = From(kMsgCountryTable, kHostId, 0);
             for (size_t c = 0; c < kNumCountries; ++c) {
                 m.Set(netf::kTableCapitals, -1, c);
                 m.Set(netf::kTablePortZones, -1, c);
             }
             m.SetText(netf::TableName(netf::kTableCountryNames, 1), "Ostmark");
             m.SetText(netf::TableName(netf::kTableCountryNames, 12), "Varnia");
             return m;
         },
         [] { return gCountries[1]->fName == "Ostmark" && gCountries[12]->fName == "Varnia"; }},
        {"a trade offer to another power: the desk names the commodity, the capacities follow", false,
         [] {
             gForwarded.clear();
             gTurnEngineHooks.fForwardToMainView = [](int a, int b, int c, int d, int e) {
                 gForwarded = {a, b, c, d, e};
             };
             NetMessage m = From(kMsgPowerNotice, kHostId, 0);
             m.Set(netf::kNoticeBuyer, 3);
             m.Set(netf::kNoticeSeller, 11);
             m.Set(netf::kNoticeQuantity, 4);
             m.Set(netf::kNoticePrice, 90);
             m.Set(netf::kNoticeCommodity, 6);
             for (size_t p = 0; p < kNumGreatPowers; ++p) m.Set(netf::kNoticeCapacity, 10 + int(p), p);
             return m;
         },
         [] {
             gTurnEngineHooks.fForwardToMainView = nullptr;
             return gForwarded == std::vector<int>{3, 11, 0, 0, 6} && gGreatPowers[5]->fFreeMerchantCapacity == 15;
         }},
        {"a trade offer to this client's power is presented whole", false,
         [] {
             gForwarded.clear();
             gTurnEngineHooks.fForwardToMainView = [](int a, int b, int c, int d, int e) {
                 gForwarded = {a, b, c, d, e};
             };
             NetMessage m = From(kMsgPowerNotice, kHostId, 0);
             m.Set(netf::kNoticeBuyer, 1);
             m.Set(netf::kNoticeSeller, 11);
             m.Set(netf::kNoticeQuantity, 4);
             m.Set(netf::kNoticePrice, 90);
             m.Set(netf::kNoticeCommodity, 6);
             return m;
         },
         [] {
             gTurnEngineHooks.fForwardToMainView = nullptr;
             return gForwarded == std::vector<int>{1, 11, 4, 90, 6};
         }},
        {"the host's units of a country replace the client's copy", false,
         [] {
             GiveUnits(4, 2);
             NetMessage m = Stream(kMsgUnitsStream, kHostId, 0, [](TStream& s) { WriteUnitsStream(s, 4); });
             GiveUnits(4, 3);
             return m;
         },
         [] { return gCountries[4]->fUnits.size() == 2 && gCountries[4]->fUnits[0]->fOwner == 4; }},
        {"a town the host built joins its owner's towns", false,
         [] {
             // A tile of power 3's land without a town.
             int tile = 0;
             while (gMapMgr->fTiles[size_t(tile)].fOwner != 3 || gMapMgr->FindTownOnTile(tile)) ++tile;
             SavedValues() = {int16_t(tile)};
             return TownStream(kHostId, 0, tile, false, 3);
         },
         [] {
             const TTown* town = gMapMgr->FindTownOnTile(SavedValues()[0]);
             return town && town->fOwner == 3 && town->fHasDepot == 1 && town->fHasPort == 0 &&
                    std::find(gGreatPowers[3]->fTowns.begin(), gGreatPowers[3]->fTowns.end(), town) !=
                        gGreatPowers[3]->fTowns.end();
         }},
        {"a town on a town's tile gives it the host's values", false,
         [] {
             TTown* own = gGreatPowers[3]->fTowns.front();
             own->fHasPort = 0;
             SavedValues() = {int16_t(gGreatPowers[3]->fTowns.size())};
             return TownStream(kHostId, 0, own->fTile, true, 3, [](TTown& town) { town.fTallies[5] = 44; });
         },
         [] {
             const TTown* own = gGreatPowers[3]->fTowns.front();
             return own->fHasPort == 1 && own->fTallies[5] == 44 &&
                    int16_t(gGreatPowers[3]->fTowns.size()) == SavedValues()[0];
         }},
        {"a land sale is queued for this machine's power", false,
         [] {
             for (TTurnStartEvent* event : gGreatPowers[1]->fTurnStartEvents) TObject::Free(event);
             gGreatPowers[1]->fTurnStartEvents.clear();
             auto* sale = new TLandSaleEvent;
             sale->Init(812, 4);
             NetMessage m = Stream(kMsgTaggedEvent, kHostId, 0, [sale](TStream& s) {
                 s.WriteLong(int32_t(MakeFourCC("star")));
                 s.WriteLong(int32_t(sale->fKind));
                 s.WriteShort(sale->fTile);
                 s.WriteShort(sale->fBuyer);
             });
             TObject::Free(sale);
             return m;
         },
         [] {
             const auto& events = gGreatPowers[1]->fTurnStartEvents;
             const auto* sale = events.size() == 1 ? dynamic_cast<const TLandSaleEvent*>(events[0]) : nullptr;
             return sale && sale->fTile == 812 && sale->fBuyer == 4;
         }},
        {"the host's traded goods after the raids replace every power's", false,
         [] { return TradedGoods(kHostId, 0); },
         [] { return gGreatPowers[3]->fTraded[kCoal] == 5 && gGreatPowers[1]->fTraded[kCannedFood] == -2; }},
        {"keep-alive is taken", false, [] { return From(kMsgKeepAlive, kHostId, 0); }, [] { return true; }},
    };
    for (const Crafted& row : table) {
        SCOPED_TRACE(row.name);
        if (row.onHost)
            BeHost();
        else
            BeClient();
        const int32_t refused = gMultiplayerMgr->fRefusedMessages;
        NetMessage m = row.make();
        EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(m));
        EXPECT_EQ(gMultiplayerMgr->fRefusedMessages, refused);
        EXPECT_TRUE(row.effect());
    }
}

TEST_F(DispatchTest, ATextForOthersIsNotShown)
{
    BeClient();
    NetMessage m = From(kMsgText, kHostId, 0);
    m.SetText(netf::kTextText, "For power 2");
    m.Set(netf::kTextRecipients, 0b100);
    m.Set(netf::kTextSenderSlot, 0);
    gMultiplayerMgr->DispatchMessage(m);
    EXPECT_TRUE(fShown.empty());
    m.Set(netf::kTextRecipients, 0xFF);
    gMultiplayerMgr->DispatchMessage(m);
    EXPECT_EQ(fShown, std::vector<std::string>{"For power 2"});
}

// While the players gather, a joining machine's note goes out stamped with the seat its player took, whatever
// power is at its controls (one left from an earlier game, or none): the host takes it as that seat's, and
// the note comes to the person there with the seat that wrote it.
TEST_F(DispatchTest, ANoteFromTheLoungeIsStampedWithTheSeatItsPlayerHolds)
{
    for (const int16_t atTheControls : {int16_t(-1), int16_t(3)}) {
        BeClient();
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fSessionState = kSessionInit;
        gSimMgr->fCurrentPower = atTheControls;
        gNetLoopback.clear();
        // (No session here: only the local copy is made.)
        SendText("Who plays the blue power?", 0b1, mp.FindOwnSlot());
        ASSERT_FALSE(gNetLoopback.empty());
        NetMessage note(gNetLoopback.back());
        gNetLoopback.clear();
        EXPECT_EQ(note.SenderSlot(), 1) << "at the controls " << atTheControls;
        note.SetFrom(kClientA);

        BeHost();
        mp.fSessionState = kSessionInit;
        gSimMgr->fCurrentPower = -1;
        std::vector<std::pair<std::string, int>> notes;
        mp.fShowNote = [&notes](const std::string& text, int sender) { notes.emplace_back(text, sender); };
        const int32_t refused = mp.fRefusedMessages;
        EXPECT_TRUE(mp.DispatchMessage(note));
        mp.fShowNote = nullptr;
        EXPECT_EQ(mp.fRefusedMessages, refused);
        EXPECT_EQ(notes, (std::vector<std::pair<std::string, int>>{{"Who plays the blue power?", 1}}));
    }
}

struct Hostile {
    const char* name;
    bool onHost;
    std::function<NetMessage()> make;
    bool atGate = true; // refused by the gate; else taken and found to name nothing
};

NetMessage Control(uint32_t from, int stamp, const char (&kind)[5], int32_t value)
{
    NetMessage m = From(kMsgGameControl, from, stamp);
    m.Set(netf::kControlKind, MakeFourCC(kind));
    m.Set(netf::kControlValue, value);
    return m;
}

TEST_F(DispatchTest, HostileVariantsLeaveTheGameUnchanged)
{
    const std::vector<Hostile> table = {
        // Another power's slot.
        {"phase done for another power", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 1);
             m.Set(netf::kDoneSlot, 2);
             return m;
         }},
        {"phase done stamped as another power", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 2);
             m.Set(netf::kDoneSlot, 2);
             return m;
         }},
        {"capital site for another power", true,
         [] {
             NetMessage m = From(kMsgCapitalSite, kClientA, 1);
             m.Set(netf::kCapitalSlot, 2);
             m.Set(netf::kCapitalTile, 100);
             return m;
         }},
        {"great-power record of another power", true,
         [] {
             NetMessage m = From(kMsgGreatPowerRecord, kClientA, 1);
             m.Set(netf::kGpPower, 2);
             m.Set(netf::kGpTreasury, 999999);
             return m;
         }},
        {"city state of another power", true,
         [] {
             NetMessage m = From(kMsgCityState, kClientA, 1);
             m.Set(netf::kCityPower, 2);
             for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kCityWar, 300, c);
             return m;
         }},
        {"an offer answered for another power", true,
         [] {
             gGreatPowers[2]->AddIncomingOffer(8, 303);
             NetMessage m = From(kMsgPowerListApply, kClientA, 1);
             m.Set(netf::kListApplyPower, 2);
             return m;
         }},
        {"a trade deal with another buyer", true,
         [] {
             NetMessage m = From(kMsgTradeDeal, kClientA, 1);
             m.Set(netf::kDealFirst, 2);
             m.Set(netf::kDealSecond, 8);
             m.Set(netf::kDealThird, 1);
             m.Set(netf::kDealFourth, 10);
             return m;
         }},
        {"a proposal answered for another power", true,
         [] {
             NetMessage m = From(kMsgProposalAnswer, kClientA, 1);
             m.Set(netf::kAnswerPower, 2);
             m.Set(netf::kAnswerKind, 'a');
             m.Set(netf::kAnswerA, 3);
             m.Set(netf::kAnswerB, 4);
             m.Set(netf::kAnswerYes, 1);
             return m;
         }},
        {"another slot's status word", true,
         [] {
             NetMessage m = From(kMsgSlotStatus, kClientA, 1);
             for (size_t s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == 2 ? kSlotAwol : kSlotUnchanged, s);
             return m;
         }},
        {"a text in another player's name", true,
         [] {
             NetMessage m = From(kMsgText, kClientA, 1);
             m.SetText(netf::kTextText, "I give up");
             m.Set(netf::kTextRecipients, 0xFF);
             m.Set(netf::kTextSenderSlot, 2);
             return m;
         }},
        {"another power's defeat", true, [] { return Control(kClientA, 1, "lose", 2); }},
        {"another power abdicates", true, [] { return Control(kClientA, 1, "abdi", 2); }},
        {"units of another country", true,
         [] {
             GiveUnits(2, 2);
             return Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) {
                 s.WriteChar('a' + 2);
                 s.WriteShort(0);
                 s.WriteChar('.');
             });
         }},
        {"a civilians stream naming all powers", true,
         [] {
             GiveCivilians(1, 1);
             GiveCivilians(3, 2);
             return Stream(kMsgCiviliansStream, kClientA, 1, [](TStream& s) { WriteCiviliansStream(s, -1); });
         }},
        {"a units stream that reads short", true,
         [] {
             GiveUnits(1, 2);
             NetMessage m = Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) { WriteUnitsStream(s, 1); });
             std::vector<uint8_t> cut(m.Bytes().begin(), m.Bytes().end() - 6);
             NetMessage shorter(cut);
             shorter.SetLength(uint32_t(cut.size()));
             return shorter;
         }},
        {"a units stream with a negative count", true,
         [] {
             GiveUnits(1, 1);
             return Stream(kMsgUnitsStream, kClientA, 1, [](TStream& s) {
                 s.WriteChar('a' + 1);
                 s.WriteShort(-4);
                 s.WriteChar('.');
             });
         }},
        {"a stream from an unknown machine", true,
         [] { return Stream(kMsgCiviliansStream, 777, -1, [](TStream& s) { WriteCiviliansStream(s, -1); }); }},
        // Host-only types from a client, and client-to-host types on a client.
        {"player mask from a client", true,
         [] {
             NetMessage m = From(kMsgPlayerMask, kClientA, 1);
             m.Set(netf::kPlayerMask, 0);
             return m;
         }},
        {"proceed from a client", true, [] { return From(kMsgProceed, kClientA, 1); }},
        {"cash from a client", true,
         [] {
             NetMessage m = From(kMsgAddCash, kClientA, 1);
             m.Set(netf::kCashCountry, 1);
             m.Set(netf::kCashAmount, 50000);
             return m;
         }},
        {"province owner from a client", true,
         [] {
             NetMessage m = From(kMsgProvinceOwner, kClientA, 1);
             m.Set(netf::kOwnerProvince, 2);
             m.Set(netf::kOwnerCountry, 1);
             return m;
         }},
        {"a hand-over ordered by a client", true, [] { return Control(kClientA, 1, "dehu", 2); }},
        {"the market from a client", true,
         [] { return Stream(kMsgTradeMgrStream, kClientA, 1, [](TStream& s) { gTradeMgr->Write(s); }); }},
        {"cash from the other client", false,
         [] {
             NetMessage m = From(kMsgAddCash, kClientB, 2);
             m.Set(netf::kCashCountry, 1);
             m.Set(netf::kCashAmount, 50000);
             return m;
         }},
        {"phase done on a client", false,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientB, 2);
             m.Set(netf::kDoneSlot, 2);
             return m;
         }},
        {"a claim on a client", false, [] { return From(kMsgClaimSlot, kClientB, 2); }},
        // Lengths.
        {"a fixed type one byte long", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 1);
             m.Set(netf::kDoneSlot, 1);
             m.Bytes().push_back(0);
             m.SetLength(uint32_t(m.Bytes().size()));
             return m;
         }},
        {"a length field that is not what arrived", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 1);
             m.Set(netf::kDoneSlot, 1);
             m.SetLength(24);
             return m;
         }},
        {"a reserved type", true,
         [] {
             NetMessage m = From(kMsgPhaseDone, kClientA, 1);
             m.SetU32At(kNetHeaderType, 16);
             return m;
         }},
        // Values out of range.
        {"province 384", false,
         [] {
             NetMessage m = From(kMsgProvinceOwner, kHostId, 0);
             m.Set(netf::kOwnerProvince, 384);
             m.Set(netf::kOwnerCountry, 1);
             return m;
         }},
        {"owner country 23", false,
         [] {
             NetMessage m = From(kMsgProvinceOwner, kHostId, 0);
             m.Set(netf::kOwnerProvince, 3);
             m.Set(netf::kOwnerCountry, 23);
             return m;
         }},
        {"cash for country -1", false,
         [] {
             NetMessage m = From(kMsgAddCash, kHostId, 0);
             m.Set(netf::kCashCountry, -1);
             m.Set(netf::kCashAmount, 5);
             return m;
         }},
        {"an offer code that is no offer", false,
         [] {
             NetMessage m = From(kMsgPowerListAdd, kHostId, 0);
             m.Set(netf::kListAddPower, 1);
             m.Set(netf::kListAddCountry, 4);
             m.Set(netf::kListAddCode, 999);
             return m;
         }},
        {"a treaty state that is none of the states", false,
         [] {
             NetMessage m = From(kMsgPolicyTables, kHostId, 0);
             for (size_t i = 0; i < 7 * 23; ++i) m.Set(netf::kPolicyWar, 100, i);
             m.Set(netf::kPolicyWar, 7, 40);
             return m;
         }},
        {"a minor-nation policy for a great power", false,
         [] {
             NetMessage m = From(kMsgMinorPolicy, kHostId, 0);
             m.Set(netf::kMinorNation, 3);
             for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kMinorWar, 300, c);
             return m;
         }},
        {"a country event of no mode", false,
         [] {
             NetMessage m = From(kMsgCountryEvent, kHostId, 0);
             m.Set(netf::kEventCountry, 11);
             m.Set(netf::kEventA, 4);
             m.Set(netf::kEventB, kCountryEventConquered + 1);
             return m;
         }},
        {"a conquest told by a client", true,
         [] {
             NetMessage m = From(kMsgCountryEvent, kClientA, 1);
             m.Set(netf::kEventCountry, 11);
             m.Set(netf::kEventA, 1);
             m.Set(netf::kEventB, kCountryEventConquered);
             return m;
         }},
        {"a trade policy toward country 40", false, [] { return Control(kHostId, 0, "trad", (40 << 16) | 300); }},
        {"a slot status word that is none", false,
         [] {
             NetMessage m = From(kMsgSlotStatus, kHostId, 0);
             for (size_t s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == 3 ? MakeFourCC("zzzz") : kSlotUnchanged, s);
             return m;
         }},
        {"a player mask with bit 7", false,
         [] {
             NetMessage m = From(kMsgPlayerMask, kHostId, 0);
             m.Set(netf::kPlayerMask, 0x80);
             return m;
         }},
        {"tile 6480", false,
         [] {
             NetMessage m = From(kMsgTileRecord, kHostId, 0);
             m.Set(netf::kTileIndex, kNumTiles);
             return m;
         }},
        {"a land buyer that is no great power", false,
         [] {
             NetMessage m = From(kMsgTileRecord, kHostId, 0);
             m.Set(netf::kTileIndex, 20);
             m.SetU8At(netf::kTileRecord.offset + 24, 9);
             return m;
         }},
        {"a tile record from a client", true,
         [] {
             NetMessage m = From(kMsgTileRecord, kClientA, 1);
             m.Set(netf::kTileIndex, 20);
             m.SetU8At(netf::kTileRecord.offset + 6, 0xFF);
             return m;
         }},
        {"a negative free merchant capacity", false,
         [] {
             NetMessage m = From(kMsgPowerNotice, kHostId, 0);
             m.Set(netf::kNoticeBuyer, 3);
             m.Set(netf::kNoticeSeller, 11);
             m.Set(netf::kNoticeCommodity, 6);
             m.Set(netf::kNoticeCapacity, -5, 2);
             return m;
         }},
        {"a hand-over of power 9", false, [] { return Control(kHostId, 0, "dehu", 9); }},
        {"a delta record beyond the block", false,
         [] {
             std::vector<int16_t> values(kSyncValueCount, 0), copy(kSyncValueCount, 0);
             values[3] = 1;
             NetMessage m = BuildDeltaMessage16(values, copy, 8);
             m.SetI16At(kStateDeltaHeaderBytes, int16_t(kSyncValueCount));
             m.SetFrom(kHostId);
             return m;
         }},
        {"a delta of another encoding", false,
         [] {
             std::vector<int16_t> values;
             gDiplomacyMgr->GatherSyncValues(values);
             values[0] = 9;
             NetMessage m = BuildDeltaMessage16(values, {}, 8);
             m.SetU8At(kStateDeltaEncoding, 1);
             m.SetFrom(kHostId);
             return m;
         }},
        {"a whole delta longer than the block", false,
         [] {
             std::vector<int16_t> values(kSyncValueCount + 4, 5);
             NetMessage m = BuildDeltaMessage16(values, {}, 8);
             m.SetFrom(kHostId);
             return m;
         }},
        {"a province record from a client", true,
         [] {
             NetMessage m = From(kMsgProvinceRecord, kClientA, 1);
             m.Set(netf::kProvinceIndex, 3);
             m.SetU8At(netf::kProvinceRecord.offset, 1);
             return m;
         }},
        {"a province with fort level 9", false,
         [] {
             NetMessage m = From(kMsgProvinceRecord, kHostId, 0);
             m.Set(netf::kProvinceIndex, 3);
             m.SetU8At(netf::kProvinceRecord.offset + 3, 9);
             return m;
         }},
        {"a province owned by country 40", false,
         [] {
             NetMessage m = From(kMsgProvinceRecord, kHostId, 0);
             m.Set(netf::kProvinceIndex, 3);
             m.SetU8At(netf::kProvinceRecord.offset, 40);
             return m;
         }},
        {"a council vote for country 12", false,
         [] {
             NetMessage m = From(kMsgDiplomacyTables, kHostId, 0);
             for (size_t i = 0; i < size_t(kDipProvinces); ++i) m.Set(netf::kDipBytes, 255, i);
             m.Set(netf::kDipBytes, 12, 7);
             return m;
         }},
        {"council tables from a client", true,
         [] {
             NetMessage m = From(kMsgDiplomacyTables, kClientA, 1);
             for (size_t i = 0; i < size_t(kDipProvinces); ++i) m.Set(netf::kDipBytes, 255, i);
             m.Set(netf::kDipWinner, 1);
             return m;
         }},
        {"a country table from a client", true,
         [] {
             NetMessage m = From(kMsgCountryTable, kClientA, 1);
             for (size_t c = 0; c < kNumCountries; ++c) m.Set(netf::kTableCapitals, -1, c);
             m.SetText(netf::TableName(netf::kTableCountryNames, 0), "Mine");
             return m;
         }},
        {"another power's country state", true,
         [] {
             NetMessage m = From(kMsgCountryState, kClientA, 1);
             m.Set(netf::kStatePower, 2);
             m.Set(netf::kStateStock, 999, 0);
             return m;
         }},
        {"a country state with a negative stock", true,
         [] {
             NetMessage m = From(kMsgCountryState, kClientA, 1);
             m.Set(netf::kStatePower, 1);
             m.Set(netf::kStateStock, -30, 2);
             return m;
         }},
        {"a town of a minor nation", false,
         [] { return TownStream(kHostId, 0, 700, false, 3, [](TTown& town) { town.fOwner = 15; }); }},
        {"a town from a client", true,
         [] { return TownStream(kClientA, 1, 700, false, 1); }},
        {"a land sale of tile 7000", false,
         [] {
             return Stream(kMsgTaggedEvent, kHostId, 0, [](TStream& s) {
                 s.WriteLong(int32_t(MakeFourCC("star")));
                 s.WriteLong(int32_t(kTurnStartEventLandSale));
                 s.WriteShort(7000);
                 s.WriteShort(4);
             });
         }},
        {"traded goods from a client", true, [] { return TradedGoods(kClientA, 1); }},
        {"traded goods cut short", false,
         [] {
             return Stream(kMsgTaggedEvent, kHostId, 0, [](TStream& s) {
                 s.WriteLong(int32_t(MakeFourCC("trad")));
                 s.WriteChar(1);
                 s.WriteShort(5);
             });
         }},
        {"an offer index beyond the list", true,
         [] {
             NetMessage m = From(kMsgPowerListApply, kClientA, 1);
             m.Set(netf::kListApplyPower, 1);
             m.Set(netf::kListApplyAccept, 1);
             m.Set(netf::kListApplyIndex, 5);
             return m;
         },
         false},
    };
    for (const Hostile& row : table) {
        SCOPED_TRACE(row.name);
        if (row.onHost)
            BeHost();
        else
            BeClient();
        NetMessage m = row.make();
        const os::Sha256Digest before = NetGameDigest();
        const int32_t refused = gMultiplayerMgr->fRefusedMessages;
        const bool taken = gMultiplayerMgr->DispatchMessage(m);
        EXPECT_EQ(NetGameDigest(), before);
        EXPECT_EQ(gMultiplayerMgr->fRefusedMessages, refused + (row.atGate ? 1 : 0));
        EXPECT_EQ(taken, !row.atGate);
        EXPECT_TRUE(fShown.empty());
    }
}

TEST_F(DispatchTest, PhaseResultsWaitWhileTheMachineIsInsideItsPhase)
{
    BeHost();
    gMultiplayerMgr->fPhaseCode = -1;
    EXPECT_TRUE(IsHeldPhaseResult(kMsgPhaseDone));
    EXPECT_FALSE(IsHeldPhaseResult(kMsgText));
    // The host's own finish, with every client reported, clears its own and the computer powers' bits
    // and empties the mask at once.
    gMultiplayerMgr->SetPhase(kPhCombat, kPhFinishMilitary);
    NetMessage a = From(kMsgPhaseDone, kClientA, 1);
    a.Set(netf::kDoneSlot, 1);
    a.Set(netf::kDoneTurn, gSimMgr->fTurn);
    NetMessage b = From(kMsgPhaseDone, kClientB, 2);
    b.Set(netf::kDoneSlot, 2);
    b.Set(netf::kDoneTurn, gSimMgr->fTurn);
    gMultiplayerMgr->DispatchMessage(a);
    gMultiplayerMgr->DispatchMessage(b);
    EXPECT_EQ(gMultiplayerMgr->fPlayerMask, 0b1111001u);
    gMultiplayerMgr->FinishPhase();
    EXPECT_EQ(gMultiplayerMgr->fPlayerMask, 0u);
}

TEST_F(DispatchTest, AHungPeerIsHandedToTheComputerButAThinkingPlayerIsNot)
{
    BeHost();
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const int64_t now = NetNowSeconds();
    // Both clients have been silent for the whole time-out; client B's machine then answers the host's
    // request for a sign of life (its player may still be thinking), client A's does not.
    mp.fLastHeard.fill(now - mp.fHungPeerSeconds);
    NetMessage answer = From(kMsgKeepAlive, kClientB, 2);
    answer.Set(netf::kKeepAliveRequest, 0);
    answer.Set(netf::kKeepAliveSlot, 2);
    EXPECT_TRUE(mp.DispatchMessage(answer));
    mp.CheckHungPeers(now);
    EXPECT_EQ(mp.fPlayerIds[1], 0u);
    EXPECT_EQ(mp.fSlotStatus[1], kSlotUnassigned);
    EXPECT_EQ(gGreatPowers[1]->fHuman, 0);
    EXPECT_EQ(mp.fPlayerIds[2], kClientB);
    EXPECT_EQ(mp.fPlayerMask, 0b100u);
    // Nothing happens before the time-out.
    mp.fLastHeard[2] = now - mp.fHungPeerSeconds + 1;
    mp.CheckHungPeers(now);
    EXPECT_EQ(mp.fPlayerIds[2], kClientB);
    // A keep-alive answer in another machine's name is refused.
    answer.Set(netf::kKeepAliveSlot, 1);
    EXPECT_FALSE(mp.DispatchMessage(answer));
}

// A machine that answers the host's ask for a sign of life by saying it waits at a meeting (it sent its part,
// and awaits the host's word) while the host still waits on it for that part: the two wait on each other, so
// the answer is no sign of life, and after the hung-peer time its power goes to the computer as a silent one's
// does. An answer from a machine whose player still plays keeps it, whatever meeting is open.
TEST_F(DispatchTest, AMachineThatWaitsOnTheHostWhileTheHostWaitsOnItIsHandedToTheComputer)
{
    struct Row {
        const char* what;
        int meeting; // the answer's meeting, 0 still playing
        bool kept;
    };
    const Row rows[] = {
        {"its player still plays", 0, true},
        {"it waits at the meeting the host has open", kPhWaitingToEndTurn, false},
        {"it waits at another meeting", kPhCombat, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BeHost();
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        gGreatPowers[2]->fHuman = 1;
        const int64_t now = NetNowSeconds();
        mp.fLastHeard.fill(now - mp.fHungPeerSeconds);
        // Client A has just been heard from; client B answers as the row says.
        mp.fLastHeard[1] = now;
        NetMessage answer = From(kMsgKeepAlive, kClientB, 2);
        answer.Set(netf::kKeepAliveRequest, 0);
        answer.Set(netf::kKeepAliveSlot, 2);
        answer.Set(netf::kKeepAliveMeeting, row.meeting);
        EXPECT_TRUE(mp.DispatchMessage(answer));
        mp.CheckHungPeers(now);
        EXPECT_EQ(mp.fPlayerIds[2], row.kept ? kClientB : 0u);
        EXPECT_EQ(mp.fPlayerMask & 0b100u, row.kept ? 0b100u : 0u);
        EXPECT_EQ(mp.fPlayerIds[1], kClientA);
    }
    // A meeting past the phases is refused at the gate.
    BeHost();
    NetMessage odd = From(kMsgKeepAlive, kClientB, 2);
    odd.Set(netf::kKeepAliveSlot, 2);
    odd.Set(netf::kKeepAliveMeeting, kPhCheckForLosses + 1);
    EXPECT_FALSE(gMultiplayerMgr->DispatchMessage(odd));
}

// A joining machine that has asked for the game's information takes another machine's words that the session
// passes on (a status word, a text) only once the host's records have said who holds which seat: until the last
// seat's record they wait, then each is taken in order against the seats as the host gave them, and nothing is
// refused. A word from a machine that holds no seat by then is refused as before.
TEST_F(DispatchTest, AJoiningMachineTakesTheOthersWordsOnceItKnowsTheSeats)
{
    BeClient();
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    // Asked, as the lounge asks: the seats are not known here yet.
    mp.fPlayerIds = {};
    mp.fSlotStatus = {};
    mp.fSeatsKnown = false;
    const auto status = [](uint32_t from, int slot) {
        NetMessage m = From(kMsgSlotStatus, from, slot);
        for (int s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == slot ? kSlotReady : kSlotUnchanged, size_t(s));
        return m;
    };
    constexpr uint32_t kStranger = 303;
    NetMessage text = From(kMsgText, kClientB, 2);
    text.SetText(netf::kTextText, "Evening, all");
    text.Set(netf::kTextRecipients, 0x7F);
    text.Set(netf::kTextSenderSlot, 2);
    const int32_t refused = mp.fRefusedMessages;
    EXPECT_TRUE(mp.DispatchMessage(status(kClientB, 2)));
    EXPECT_TRUE(mp.DispatchMessage(text));
    EXPECT_TRUE(mp.DispatchMessage(status(kStranger, 3)));
    EXPECT_EQ(mp.fSlotStatus[2], 0u);
    EXPECT_TRUE(fShown.empty());
    EXPECT_EQ(mp.fRefusedMessages, refused);
    // The host's records, the last seat's last.
    const uint32_t seats[kNumSlots] = {kHostId, kClientA, kClientB, 0, 0, 0, 0};
    for (int s = 0; s < kNumSlots; ++s) {
        NetMessage record = From(kMsgSlotRecord, kHostId, 0);
        record.Set(netf::kSlotRecordSlot, s);
        record.Set(netf::kSlotRecordPlayer, int32_t(seats[s]));
        record.SetText(netf::kSlotRecordName, seats[s] ? "Eve" : "");
        record.SetText(netf::kSlotRecordShownName, seats[s] ? "Eve" : "");
        EXPECT_TRUE(mp.DispatchMessage(record));
        if (s < kNumSlots - 1) EXPECT_EQ(mp.fKeptUntilSeatsKnown.size(), 3u);
    }
    EXPECT_TRUE(mp.fSeatsKnown);
    EXPECT_TRUE(mp.fKeptUntilSeatsKnown.empty());
    EXPECT_EQ(mp.fSlotStatus[2], kSlotReady);
    EXPECT_EQ(fShown, std::vector<std::string>{"Evening, all"});
    // The stranger holds no seat: its word is refused, now that that is known.
    EXPECT_EQ(mp.fRefusedMessages, refused + 1);
    EXPECT_EQ(mp.fSlotStatus[3], kSlotUnassigned);
    // Known, another's word is taken at once.
    EXPECT_TRUE(mp.DispatchMessage(status(kClientB, 2)));
}

TEST_F(DispatchTest, AKilledClientIsHandedToTheComputerAndTheOthersGoOn)
{
    BeHost();
    gSimMgr->fStringLists[kSessionNoticesList] = {"Open", "Taken", "", "[1] has left the game."};
    // The seat keeps the player's name in its stored form, with its class letter: the notice names the player
    // as the lounge shows it.
    gMultiplayerMgr->fSlotNames[2] = "mBea";
    gMultiplayerMgr->fSlotDisplayNames[2] = "mBea";
    gMultiplayerMgr->DropPlayer(kClientB);
    ASSERT_FALSE(fShown.empty()); // the transport's own notices may come first (no session is open here)
    EXPECT_EQ(fShown.back(), "Bea has left the game.");
    EXPECT_EQ(gMultiplayerMgr->fPumpEnabled, 1);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[2], 0u);
    EXPECT_EQ(gMultiplayerMgr->fPlayerMask & 0b100u, 0u);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[1], kClientA);
    // An id no slot holds changes nothing.
    const os::Sha256Digest before = NetGameDigest();
    gMultiplayerMgr->DropPlayer(4242);
    EXPECT_EQ(NetGameDigest(), before);
}

TEST_F(DispatchTest, ARejoinedPlayerGetsAWholeDeltaNext)
{
    BeHost();
    std::vector<int16_t> values;
    gDiplomacyMgr->GatherSyncValues(values);
    gDiplomacyMgr->fSyncCopy = values;
    gMultiplayerMgr->fPlayerIds[1] = kPlayerGone;
    gMultiplayerMgr->fSlotNames[1] = "Ada"; // the seat's player, as the session names it
    gMultiplayerMgr->fPlayerNameOf = [](uint32_t) { return std::string("Ada"); };
    gMultiplayerMgr->DispatchMessage(Control(kClientA, 1, "repo", 1 + 8 * 3));
    EXPECT_TRUE(gDiplomacyMgr->fSyncCopy.empty());
    const NetMessage next = BuildDeltaMessage16(values, gDiplomacyMgr->fSyncCopy, 21);
    EXPECT_EQ(next.U8At(kStateDeltaEncoding), kDeltaWhole);
}

TEST_F(DispatchTest, ASavedNetworkGameReattachesItsPlayers)
{
    BeHost();
    std::vector<uint8_t> block;
    THandleStream out;
    out.Init(&block, 256);
    gMultiplayerMgr->fGameIdentifier = 4711;
    gMultiplayerMgr->fSlotNames[1] = "Ada"; // the seat's player, as the session names it
    gMultiplayerMgr->fPlayerNameOf = [](uint32_t) { return std::string("Ada"); };
    gMultiplayerMgr->Write(out);
    block.resize(size_t(out.GetPosition()));
    gMultiplayerMgr->ResetSlots();
    THandleStream in;
    in.Init(&block, 1);
    gMultiplayerMgr->Read(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(gMultiplayerMgr->fGameIdentifier, 4711u);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[0], kHostId); // the local slot gets the local id
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[1], kPlayerGone);
    EXPECT_EQ(gMultiplayerMgr->fSlotStatus[2], kSlotAwol);
    EXPECT_EQ(gMultiplayerMgr->fSlotStatus[3], kSlotUnassigned);
    EXPECT_EQ(gMultiplayerMgr->fSessionState, kSessionGoing);
    // The client's 'repo' gives its slot back.
    gMultiplayerMgr->DispatchMessage(Control(kClientA, 1, "repo", 1 + 8 * 3));
    EXPECT_TRUE(gNetLoopback.size() >= 1);
}

} // namespace

namespace {

int gStepsPosted = 0;

TEST_F(DispatchTest, TheTurnEngineWaitsAtTheEndOfASynchronisedPhaseUntilTheHostProceeds)
{
    // A host whose opponents are all computer powers: its own report empties the mask, its own proceed
    // comes back through the local copy, and only that runs the next phase.
    Be(kRoleHost, kHostId, 0);
    gMultiplayerMgr->fPlayerIds = {kHostId, 0, 0, 0, 0, 0, 0};
    gMultiplayerMgr->fPhaseCode = -1;
    gStepsPosted = 0;
    const auto saved = gPostNextPhase;
    gPostNextPhase = [] { ++gStepsPosted; };
    gSimMgr->fRunningPhase = kPhCombat;
    gSimMgr->fPhase = kPhFinishMilitary;
    gSimMgr->Step();
    EXPECT_EQ(gSimMgr->fPhase, kPhFinishMilitary);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhMultiSync);
    EXPECT_EQ(gMultiplayerMgr->fPhaseCode, kPhCombat);
    EXPECT_EQ(gMultiplayerMgr->fPlayerMask, 0u);
    EXPECT_EQ(gStepsPosted, 0);
    // The proceed waits in the local copies until the pump takes it.
    ASSERT_FALSE(gNetLoopback.empty());
    NetMessage proceed(gNetLoopback.back());
    EXPECT_EQ(proceed.Type(), uint32_t(kMsgProceed));
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(proceed));
    EXPECT_EQ(gMultiplayerMgr->fPhaseCode, -1);
    EXPECT_EQ(gStepsPosted, 1);
    gPostNextPhase = saved;
}

TEST_F(DispatchTest, AClientReportsItsPhaseAndWaits)
{
    BeClient();
    gMultiplayerMgr->fPhaseCode = -1;
    gStepsPosted = 0;
    const auto saved = gPostNextPhase;
    gPostNextPhase = [] { ++gStepsPosted; };
    gSimMgr->fRunningPhase = kPhWaitingToEndTurn;
    gSimMgr->fPhase = kPhEverybodyDoDiplomacy;
    gSimMgr->Step();
    EXPECT_EQ(gSimMgr->fPhase, kPhEverybodyDoDiplomacy);
    EXPECT_EQ(gMultiplayerMgr->fPhaseCode, kPhWaitingToEndTurn);
    EXPECT_EQ(gMultiplayerMgr->fSlotStatus[1], kSlotReady);
    EXPECT_EQ(gStepsPosted, 0);
    gPostNextPhase = saved;
}

} // namespace

#include "net/NetworkedPowers.h"

namespace {

// The messages this machine sent to itself (slots held by its own id are delivered locally).
std::vector<NetMessage> TakeLocalCopies()
{
    std::vector<NetMessage> out;
    for (auto& bytes : gNetLoopback) out.emplace_back(bytes);
    gNetLoopback.clear();
    return out;
}

// Replaces power p by a fresh object of a networked class, set up as the turn engine sets it up.
template <class T> T* Install(int p, int human)
{
    gCountries[p]->Free();
    auto* power = new T;
    power->Init(p, human);
    gCountries[p] = power;
    gGreatPowers[p] = power;
    return power;
}

TEST_F(DispatchTest, AProxyAsksTheRemotePlayerAndChangesNothingMeanwhile)
{
    BeHost();
    TProxyGreatPower* proxy = Install<TProxyGreatPower>(1, 0);
    gMultiplayerMgr->fPlayerIds[1] = kHostId; // its messages come back here, to be seen
    const os::Sha256Digest before = NetGameDigest();
    EXPECT_EQ(proxy->AskPlayerOnNationAttacked(9, 3), 2);
    EXPECT_EQ(proxy->AskPlayerToJoinWar(3, 4, 1), 2);
    EXPECT_EQ(NetGameDigest(), before);
    const std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Type(), uint32_t(kMsgProposal));
    EXPECT_EQ(sent[0].Get(netf::kProposalKind), 'i');
    EXPECT_EQ(sent[1].Get(netf::kProposalC), 1);
    EXPECT_FALSE(proxy->PayMoneyLenders());
}

TEST_F(DispatchTest, AProxysTradePolicyGoesToItsMachineWhichSetsItOnItsOwnPower)
{
    BeHost();
    TProxyGreatPower* proxy = Install<TProxyGreatPower>(1, 0);
    gMultiplayerMgr->fPlayerIds[1] = kHostId;
    proxy->SetTradePolicy(12, 300);
    std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uint32_t(sent[0].Get(netf::kControlKind)), MakeFourCC("trad"));
    EXPECT_EQ(sent[0].Get(netf::kControlValue), (12 << 16) | 300);
    // On the client that plays power 1 the same message sets it.
    BeClient();
    sent[0].SetFrom(kHostId);
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(sent[0]));
    EXPECT_EQ(gGreatPowers[1]->fTradePolicy[12], 300);
}

// The trade round waits for the answer of a person who plays at another machine (the offer its stand-in put),
// and that machine leaves or is handed over before it answers: the computer now playing the power answers the
// offer, and the round goes on to its end. (Before, the round waited for that answer for good, and every
// machine with it: the hung-peer watch looks only at the machines still seated.)
TEST_F(DispatchTest, AnOfferLeftUnansweredByAMachineHandedOverIsAnsweredAndTheRoundGoesOn)
{
    struct Row {
        const char* what;
        std::function<void()> handOver;
    };
    const Row rows[] = {
        {"its machine left the session", [] { gMultiplayerMgr->DropPlayer(kClientB); }},
        {"its machine went silent", [] { gMultiplayerMgr->DismissPlayer(2, kHandedOverSilent); }},
    };
    // The round's end sends the host's order to proceed, as in the game.
    struct Senders {
        Senders() { InstallNetSenders(); }
        ~Senders() { RemoveNetSenders(); }
    } senders;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BeHost();
        Install<TProxyGreatPower>(2, 1);
        for (int a = 0; a < kNumCountries; ++a)
            for (int b = 0; b < kNumCountries; ++b) {
                if (a == b) continue;
                gDiplomacyMgr->fTreatyState[size_t(a)][size_t(b)] = kTreatyNormal;
                gDiplomacyMgr->fRelation[size_t(a)][size_t(b)] = 100;
                gCountries[a]->fTradePolicy[size_t(b)] = kTradePolicyNormal;
            }
        for (int p = 0; p < kNumGreatPowers; ++p) {
            gGreatPowers[p]->fTradeBid.fill(0);
            gGreatPowers[p]->fMerchantCapacity = gGreatPowers[p]->fFreeMerchantCapacity = 40;
        }
        // Each row starts a trade turn afresh: what the row before sold (the computer that took power 2 may
        // have bought the wool, as its foreign minister drawn from the run-time generator decides) is gone.
        for (int m = kFirstMinor; m < kNumCountries; ++m) {
            fGame.Minor(m).fOrders.fill(0);
            fGame.Minor(m).fStock.fill(0);
            fGame.Minor(m).fSold.fill(0);
        }
        // A nation sells wool, and only power 2 bids for it.
        fGame.Minor(8).fOrders[kWool] = 5;
        fGame.Minor(8).fStock[kWool] = 5;
        gGreatPowers[2]->fTradeBid[kWool] = -1;
        gTradeMgr->ResetRound();
        gTradeMgr->TallyMinors();
        gTradeMgr->TallyGreatPowers();
        gTradeMgr->CollectBids();
        gTradeMgr->StartDeals();
        ASSERT_TRUE(gTradeMgr->IsWaitingForAnswer());
        ASSERT_EQ(gTradeMgr->WaitingOffer().fBuyer, 2);
        gNetLoopback.clear();
        row.handOver();
        EXPECT_EQ(gMultiplayerMgr->fPlayerIds[2], 0u);
        EXPECT_FALSE(gGreatPowers[2]->IsNetworkProxy());
        EXPECT_FALSE(gTradeMgr->IsWaitingForAnswer());
        EXPECT_FALSE(gTradeMgr->IsRoundOpen());
        // The round's end: the order to proceed, once.
        std::vector<uint32_t> types;
        for (const NetMessage& m : TakeLocalCopies()) types.push_back(m.Type());
        EXPECT_EQ(std::count(types.begin(), types.end(), uint32_t(kMsgProceed)), 1);
    }
}

TEST_F(DispatchTest, TheHostsGameOverIsAnnouncedOnce)
{
    BeHost();
    THostGreatPower* own = Install<THostGreatPower>(0, 1);
    own->ShowGameOver();
    own->ShowGameOver();
    int lost = 0;
    for (const NetMessage& m : TakeLocalCopies())
        lost += m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("lost");
    EXPECT_EQ(lost, 1);
}

// The host's own power out of play, lost to another (its country still there) or gone from the map: the
// diplomacy's wait opens, the host's part in it is done at once, and the wars are worked off and the order to
// proceed sent once, only when both clients have answered their offers. (Posting the diplomacy at once as
// well went on before the clients had answered; their late reports then ended in their dismissal.)
TEST_F(DispatchTest, AHostWhosePowerIsOutOfPlayWaitsForTheOthersDiplomacyAndProceedsOnce)
{
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone from the map" : "lost to another power");
        BeHost();
        THostGreatPower* own = Install<THostGreatPower>(0, 1);
        Install<TProxyGreatPower>(1, 1); // the stand-ins of the clients' powers
        Install<TProxyGreatPower>(2, 1);
        own->fStatus = int16_t(kStatusConqueredBase + 3);
        if (gone) gSimMgr->EliminateGreatPower(0);
        ASSERT_FALSE(gSimMgr->IsCountryActive(0));
        gMultiplayerMgr->fPhaseCode = -1;
        gNetLoopback.clear();
        // The diplomacy's commands posted (each works off the queue of wars, the last sends the proceed).
        static int posted = 0;
        posted = 0;
        const auto savedPoster = gPostDiplomacyCommand;
        gPostDiplomacyCommand = [](TNextDiplomationCommand* command) {
            ++posted;
            command->Free();
        };
        const auto proceeds = [] { return posted; };
        gSimMgr->fRunningPhase = kPhEverybodyDoMilitary;
        gSimMgr->fPhase = kPhEverybodyDoDiplomacy;
        gSimMgr->Step();
        EXPECT_EQ(gMultiplayerMgr->fPhaseCode, kPhEverybodyDoDiplomacy);
        EXPECT_EQ(gMultiplayerMgr->fPlayerMask, 0b110u); // the clients owe their answers, nobody else
        EXPECT_EQ(proceeds(), 0);
        for (const auto& [id, slot] : {std::pair{kClientA, 1}, std::pair{kClientB, 2}}) {
            NetMessage done = From(kMsgPhaseDone, id, slot);
            done.Set(netf::kDoneSlot, slot);
            done.Set(netf::kDoneTurn, gSimMgr->fTurn);
            EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(done));
        }
        EXPECT_EQ(proceeds(), 1);
        EXPECT_EQ(gMultiplayerMgr->fRefusedMessages, 0);
        EXPECT_EQ(gMultiplayerMgr->fPlayerIds[1], kClientA);
        EXPECT_EQ(gMultiplayerMgr->fPlayerIds[2], kClientB);
        if (gone) {
            // (The fixture's world frees what it holds: the power goes back in its place.)
            auto* back = new THostGreatPower;
            back->Init(0, 1);
            gCountries[0] = gGreatPowers[0] = back;
        }
        gPostDiplomacyCommand = savedPoster;
        gMultiplayerMgr->fPhaseCode = -1;
        gSimMgr->fPhase = kPhMapEdit;
    }
}

// A war asks the allies of both sides: here the client's power (allied with the nation attacked) first, its
// answer to come later, then the host's own person (allied with the attacker), on the screen. The client's answer
// arrives while the person still reads the question (the screen's wait runs the loop: messages and posted
// commands). The wars go on once, after the person's answer: nothing more of them is resolved meanwhile, the war
// that answer declares is resolved with the rest, and the order to proceed goes out once, at the end. (The
// answer from the other machine once set the queue going inside the person's wait: the proceed went out before
// the person had answered, and again after, and the second ended the joining machines' trade round early.)
TEST_F(DispatchTest, AnAnswerFromAnotherMachineWhileTheHostsPersonIsAskedLeavesTheWarsUntilThePersonAnswers)
{
    constexpr int kAttacker = 3, kAttacked = 4;
    BeHost();
    Install<THostGreatPower>(0, 1);
    Install<TProxyGreatPower>(1, 1);
    InstallNetSenders();
    gMultiplayerMgr->SetPhase(kPhEverybodyDoDiplomacy, kPhEverybodyDoTrade);
    gMultiplayerMgr->fPlayerMask = 0;
    gDiplomacyMgr->SetTreatyState(1, kAttacked, kTreatyAlliance, 0);
    gDiplomacyMgr->SetTreatyState(0, kAttacker, kTreatyAlliance, 0);
    gNetLoopback.clear();

    static std::vector<TNextDiplomationCommand*> posted;
    posted.clear();
    const auto savedPoster = gPostDiplomacyCommand;
    gPostDiplomacyCommand = [](TNextDiplomationCommand* command) { posted.push_back(command); };
    // The loop's turn at the posted commands.
    const auto runPosted = [] {
        while (!posted.empty()) {
            TNextDiplomationCommand* command = posted.front();
            posted.erase(posted.begin());
            command->Execute();
            command->Free();
        }
    };
    const auto proceeds = [] {
        int count = 0;
        for (const std::vector<uint8_t>& bytes : gNetLoopback) count += NetMessage(bytes).Type() == kMsgProceed;
        return count;
    };
    struct TPerson : TWorldPromptHooks {
        std::function<void()> fWhileReading;
        int fAsked = 0;
        uint8_t ShowDiplomacyOffer(int power, int, int, int) override
        {
            if (power != 0) return 0; // a computer power of the small game says no
            if (++fAsked == 1 && fWhileReading) fWhileReading();
            return 1;
        }
    } person;
    int proceedsWhileReading = -1;
    bool answerTaken = false;
    person.fWhileReading = [&] {
        NetMessage answer = From(kMsgProposalAnswer, kClientA, 1);
        answer.Set(netf::kAnswerPower, 1);
        answer.Set(netf::kAnswerA, kAttacked);
        answer.Set(netf::kAnswerB, kAttacker);
        answer.Set(netf::kAnswerKind, 'a');
        answer.Set(netf::kAnswerSide, 0);
        answer.Set(netf::kAnswerYes, 1);
        answerTaken = gMultiplayerMgr->DispatchMessage(answer);
        runPosted();
        proceedsWhileReading = proceeds();
    };
    InstallWorldPromptHooks(&person);

    gDiplomacyMgr->DeclareWar(kAttacker, kAttacked);
    TNextDiplomationCommand::InitAndPost();
    runPosted();

    InstallWorldPromptHooks(nullptr);
    gPostDiplomacyCommand = savedPoster;
    RemoveNetSenders();
    EXPECT_TRUE(answerTaken);
    EXPECT_EQ(proceedsWhileReading, 0) << "nothing goes on while the person reads the question";
    EXPECT_EQ(proceeds(), 1);
    EXPECT_TRUE(gDiplomacyMgr->fPendingWars.empty());
    EXPECT_EQ(gDiplomacyMgr->fAnswersAwaited, 0);
    EXPECT_TRUE(gDiplomacyMgr->AreAtWar(1, kAttacker)) << "the client's answer";
    EXPECT_TRUE(gDiplomacyMgr->AreAtWar(0, kAttacked)) << "the person's answer";
    gNetLoopback.clear();
    gMultiplayerMgr->fPhaseCode = -1;
}

// A person's lost game is the host's to decide: the client's own power sends 'lose' to the host; there the
// power's stand-in tells every machine ('lost') and the computer takes the power; on a client a power
// played elsewhere that is lost leaves the local game.
TEST_F(DispatchTest, APersonsLostGameIsDecidedByTheHostWhichTellsEveryMachine)
{
    BeClient();
    TClientGreatPower* own = Install<TClientGreatPower>(1, 1);
    gDirectPlay.fHostPlayerId = kClientA; // what goes to the host comes back here, to be seen
    own->ShowGameOver();
    std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uint32_t(sent[0].Get(netf::kControlKind)), MakeFourCC("lose"));
    EXPECT_EQ(sent[0].Get(netf::kControlValue), 1);

    BeHost();
    Install<TProxyGreatPower>(1, 0);
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(Control(kClientA, 1, "lose", 1)));
    int lost = 0;
    for (const NetMessage& m : TakeLocalCopies())
        lost += m.Type() == kMsgGameControl && uint32_t(m.Get(netf::kControlKind)) == MakeFourCC("lost") &&
                m.Get(netf::kControlValue) == 1;
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gMultiplayerMgr->fPlayerIds[1], 0u) << "the seat is free: the computer plays the power";

    BeClient();
    TRemoteGreatPower* elsewhere = Install<TRemoteGreatPower>(2, 0);
    ASSERT_TRUE(gSimMgr->IsCountryActive(2));
    elsewhere->ShowGameOver();
    EXPECT_FALSE(gSimMgr->IsCountryActive(2));
}

// Goods offered to the host's own person go on the person's offer desk, and every machine hears of the offer.
TEST_F(DispatchTest, AnOfferToTheHostsPersonGoesOnItsDeskAndEveryMachineHearsOfIt)
{
    BeHost();
    THostGreatPower* own = Install<THostGreatPower>(0, 1);
    struct TDesk : TWorldPromptHooks {
        int fPut = 0;
        bool PutTradeOffer(int, int, int, int, int) override
        {
            ++fPut;
            return true;
        }
    } desk;
    InstallWorldPromptHooks(&desk);
    own->fFreeMerchantCapacity = 5;
    own->fTradeBid[size_t(kCoal)] = -3; // a bid to buy three
    const bool asked = own->HandleTradeOffer(4, 2, 100, kCoal);
    InstallWorldPromptHooks(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(desk.fPut, 1);
    const std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), uint32_t(kMsgPowerNotice));
    EXPECT_EQ(sent[0].Get(netf::kNoticeBuyer), 0);
    EXPECT_EQ(sent[0].Get(netf::kNoticeCommodity), kCoal);
}

// The client's player answers a question about a nation attacked on the own machine, and the answer goes to
// the host.
TEST_F(DispatchTest, TheClientsAnswerOnAnAttackedNationGoesToTheHost)
{
    BeClient();
    TClientGreatPower* own = Install<TClientGreatPower>(1, 1);
    gDirectPlay.fHostPlayerId = kClientA; // what goes to the host comes back here, to be seen
    const uint8_t answer = own->AskPlayerOnNationAttacked(9, 3);
    const std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), uint32_t(kMsgProposalAnswer));
    EXPECT_EQ(sent[0].Get(netf::kAnswerPower), 1);
    EXPECT_EQ(sent[0].Get(netf::kAnswerKind), 'i');
    EXPECT_EQ(sent[0].Get(netf::kAnswerA), 9);
    EXPECT_EQ(sent[0].Get(netf::kAnswerB), 3);
    EXPECT_EQ(sent[0].Get(netf::kAnswerYes), answer == 1 ? 1 : 0);
}

// A land sale told at the next turn's start, queued on the host for a power played elsewhere, goes to that
// machine, where the power's own queue keeps it with its tile and buyer.
TEST_F(DispatchTest, ATurnStartEventOfAPowerPlayedElsewhereReachesItsMachine)
{
    BeHost();
    TProxyGreatPower* proxy = Install<TProxyGreatPower>(1, 0);
    gMultiplayerMgr->fPlayerIds[1] = kHostId; // its messages come back here, to be seen
    auto* sale = new TLandSaleEvent;
    sale->Init(321, 4);
    proxy->QueueTurnStartEvent(sale);
    EXPECT_TRUE(proxy->fTurnStartEvents.empty()) << "the host keeps none of it";
    std::vector<NetMessage> sent = TakeLocalCopies();
    ASSERT_EQ(sent.size(), 1u);

    BeClient();
    Install<TClientGreatPower>(1, 1); // on its machine, power 1 is the person's own
    sent[0].SetFrom(kHostId);
    EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(sent[0]));
    const std::vector<TTurnStartEvent*>& kept = gGreatPowers[1]->fTurnStartEvents;
    ASSERT_EQ(kept.size(), 1u);
    const auto* told = dynamic_cast<const TLandSaleEvent*>(kept.front());
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->fTile, 321);
    EXPECT_EQ(told->fBuyer, 4);
}

TEST_F(DispatchTest, TheTurnEngineMakesEachMachinesClasses)
{
    struct Row {
        int16_t role, kind;
        const os::RuntimeClass* made; // null: the ordinary class
    };
    const std::vector<Row> table = {
        {kRoleHost, kPlayerPerson, &THostGreatPower::kRuntimeClass},
        {kRoleHost, kPlayerProxy, &TProxyGreatPower::kRuntimeClass},
        {kRoleClient, kPlayerPerson, &TClientGreatPower::kRuntimeClass},
        {kRoleClient, kPlayerRemote, &TRemoteGreatPower::kRuntimeClass},
        {kRoleClient, kPlayerComputer, &TRemoteGreatPower::kRuntimeClass},
        {kRoleSingle, kPlayerPerson, nullptr},
    };
    for (const Row& row : table) {
        gSimMgr->fNetworkRole = row.role;
        gSimMgr->fStartBlock.fPlayerKind[4] = row.kind;
        gSimMgr->CreateGreatPower(4, false);
        const TGreatPower* made = gGreatPowers[4];
        ASSERT_NE(made, nullptr);
        if (row.made)
            EXPECT_EQ(made->GetRuntimeClass(), row.made) << row.role << " " << row.kind;
        else
            EXPECT_EQ(made->GetRuntimeClass(), &TGreatPower::kRuntimeClass);
    }
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fMinorCount = kNumMinorNations;
    gSimMgr->CreateMinor(12);
    EXPECT_TRUE(gCountries[12]->IsRemote());
}

// The trade round runs on the host alone, and it moves stocks that no deal shows: a computer power holds goods
// in reserve for a person's bid (and withdraws what it did not sell). The host's results of the combat wait
// carry the stocks of the powers it plays, so that a client settles the round's deals from the same figures
// and ends the turn with the host's digest; a power played on a client keeps its own machine's figures.
TEST_F(DispatchTest, TheCombatWaitCarriesTheStocksTheTradeRoundMovedOnTheHost)
{
    std::vector<NetMessage> sent;
    NetHooks().fAudience = [&sent](const NetMessage& m) {
        sent.push_back(m);
        return std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{});
    };
    BeHost();
    for (int p : {0, 1, 3}) gGreatPowers[size_t(p)]->SetStock(kCoal, 10);
    const std::array<int16_t, kNumCommodities> before = gGreatPowers[3]->fCity->fStocks;
    const std::array<int16_t, kNumCommodities> clientsOwn = gGreatPowers[1]->fCity->fStocks;
    // The round on the host: power 3 holds two coal in reserve for the host's person, who buys four of it.
    gGreatPowers[3]->AddStock(kCoal, 2);
    gGreatPowers[3]->fTraded[kCoal] = -4;
    gGreatPowers[0]->fTraded[kCoal] = 4;
    gGreatPowers[1]->AddStock(kCoal, 5); // the host's copy of a client's power, which its machine reckons
    gMultiplayerMgr->SetPhase(kPhCombat, kPhFinishMilitary);
    gMultiplayerMgr->fPlayerMask = 0;
    gMultiplayerMgr->FinishPhase();
    NetHooks().fAudience = nullptr;
    gNetLoopback.clear();
    for (TGreatPower* power : gGreatPowers)
        if (power) power->SettleTradeBids();
    const std::array<int16_t, kNumCommodities> onHost = gGreatPowers[3]->fCity->fStocks;
    ASSERT_EQ(onHost[kCoal], 8);

    // The client held power 3's stocks from before the round, and its own power's as its player left them.
    BeClient();
    gGreatPowers[3]->fCity->fStocks = before;
    gGreatPowers[1]->fCity->fStocks = clientsOwn;
    for (NetMessage& m : sent) EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(m)) << m.Type();
    for (TGreatPower* power : gGreatPowers)
        if (power) power->SettleTradeBids();
    EXPECT_EQ(gGreatPowers[3]->fCity->fStocks, onHost);
    EXPECT_EQ(gGreatPowers[1]->fCity->fStocks, clientsOwn);
}

// A great power that fell in the battles is out of play, but the money lenders still reckon its debt every turn
// on every machine. The turn's end carries its record as well as the others': the host alone held the figures it
// fell with (here its own person's power, whose money only the host reckons), and the joining machines parted
// from the host for the rest of the game.
TEST_F(DispatchTest, TheTurnsEndCarriesTheRecordOfAPowerThatFell)
{
    constexpr int kFallen = 3;
    std::vector<NetMessage> sent;
    NetHooks().fAudience = [&sent](const NetMessage& m) {
        sent.push_back(m);
        return std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{});
    };
    BeHost();
    TGreatPower& fallen = fGame.Power(kFallen);
    fallen.fStatus = int16_t(kStatusConqueredBase + 4);
    ASSERT_FALSE(gSimMgr->IsCountryActive(kFallen));
    fallen.fTreasury = 0;
    fallen.fInterestRate = 15;
    fallen.fInterestPaid = 178;
    fallen.fDebtTurns = 4;
    gMultiplayerMgr->SetPhase(kPhFinishMilitary, kPhStratBatReport);
    gMultiplayerMgr->fPlayerMask = 0;
    gMultiplayerMgr->FinishPhase();
    NetHooks().fAudience = nullptr;
    gNetLoopback.clear();

    // The client's copy: the figures of the turn before, when the power still played.
    BeClient();
    fallen.fTreasury = 2500;
    fallen.fInterestRate = 14;
    fallen.fInterestPaid = 149;
    fallen.fDebtTurns = 3;
    for (NetMessage& m : sent) {
        m.SetFrom(kHostId);
        EXPECT_TRUE(gMultiplayerMgr->DispatchMessage(m)) << m.Type();
    }
    EXPECT_EQ(fallen.fTreasury, 0);
    EXPECT_EQ(fallen.fInterestRate, 15);
    EXPECT_EQ(fallen.fInterestPaid, 178);
    EXPECT_EQ(fallen.fDebtTurns, 4);
    gMultiplayerMgr->fPhaseCode = -1;
}

// A person's power is set up alike on the host, where a proxy stands for it, and on the person's own machine,
// at every level: the level's starting stocks and mills go to a person's power wherever the person sits (the
// host once gave the proxy the computer's share, and the machines parted from the first turn at the easier
// levels).
TEST_F(DispatchTest, APersonsPowerStartsAlikeOnTheHostAndOnItsOwnMachineAtEveryLevel)
{
    struct Start {
        std::array<int16_t, kNumCommodities> stocks{};
        std::array<int16_t, kNumBuildings> capacity{};
    };
    const auto madeAs = [](int16_t role, int16_t kind) {
        gSimMgr->fNetworkRole = role;
        gSimMgr->fStartBlock.fPlayerKind[4] = kind;
        gSimMgr->CreateGreatPower(4, true);
        const TGreatPower* power = gGreatPowers[4];
        Start start;
        if (power && power->fCity) start = {power->fCity->fStocks, power->fCity->fCapacity};
        return start;
    };
    const int16_t current = gSimMgr->fCurrentPower;
    const int16_t difficulty = gSimMgr->fDifficulty;
    for (int16_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        gSimMgr->fDifficulty = level;
        const Start onHost = madeAs(kRoleHost, kPlayerProxy);
        const Start atHome = madeAs(kRoleClient, kPlayerPerson);
        const Start computer = madeAs(kRoleHost, kPlayerComputer);
        gSimMgr->fCurrentPower = current;
        EXPECT_EQ(onHost.stocks, atHome.stocks);
        EXPECT_EQ(onHost.capacity, atHome.capacity);
        // The easier levels give the person more than the computer has.
        if (level <= 1) EXPECT_NE(atHome.stocks, computer.stocks);
    }
    gSimMgr->fDifficulty = difficulty;
}

} // namespace

namespace {

// The host's start in the lounge: every machine takes the proceed, gives each power its kind from the slots
// (its own the person's, on the host the other people's proxies and the computer's powers, on a client the
// host's remote powers) and takes its own power.
// The host's game information carries its names choice (the game-setting byte), so that a client makes the
// world of the seed text with the same place names.
TEST_F(DispatchTest, TheHostsGameInformationCarriesItsNamesChoice)
{
    BeHost();
    gMultiplayerMgr->fSessionState = kSessionInit; // gathering in the lounge
    gMultiplayerMgr->fGameKind = MakeFourCC("rand");
    for (const uint8_t historical : {uint8_t(1), uint8_t(0)}) {
        gSimMgr->fHistoricalNames = historical;
        gNetLoopback.clear();
        gMultiplayerMgr->SendGameInfo(kHostId); // asked by this machine itself: the answer comes back here
        ASSERT_FALSE(gNetLoopback.empty());
        const NetMessage info(gNetLoopback.front());
        ASSERT_EQ(info.Type(), kMsgGameInfo);
        EXPECT_EQ(info.Get(netf::kInfoSetting), historical);
        EXPECT_EQ(info.Get(netf::kInfoKind), int32_t(MakeFourCC("rand")));
    }
}

// A slot record as the host writes it reaches the machines with its names whole, whatever their length up
// to the field's 32 characters (a longer one is cut there), their first letter included.
// A joining machine shows the names the host sends as they come: a player's name or the game's that it could
// not show (empty, a control character, bytes that are no text) is refused, counted, and changes nothing; the
// game's information so refused is told with why, and the machine goes back to the set-up. A free seat's record
// carries no name to show.
TEST_F(DispatchTest, AJoiningMachineRefusesTheHostsNamesItCouldNotShow)
{
    struct Row {
        const char* what;
        bool gameInfo;
        uint32_t player;
        std::string name;
        bool taken;
        int entry = 0; // the notice (string list 10073) the refused game's information shows
    };
    const Row rows[] = {
        {"a player's name", false, 303, "Ida", true},
        {"a free seat", false, 0, "", true},
        {"a player's empty name", false, 303, "", false},
        {"a player's name of blanks", false, 303, "   ", false},
        {"a player's name with a line break", false, 303, "Ida\nEve", false},
        {"a player's name with an escape", false, 303, "Ida\x1b[2J", false},
        {"the game's name", true, 0, "Evening", true},
        {"the game's empty name", true, 0, "", false, 12},
        {"the game's name with a tab", true, 0, "Eve\tning", false, 13},
    };
    std::vector<std::string>& notices = gSimMgr->fStringLists[kSessionNoticesList];
    for (int entry = 1; entry <= 14; ++entry) notices.push_back("notice " + std::to_string(entry));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BeClient();
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fSessionState = kSessionInit;
        mp.fGameName = "Before";
        mp.fPlayerIds[4] = 0;
        mp.fSlotNames[4] = mp.fSlotDisplayNames[4] = "Free";
        int left = 0;
        mp.fPostCancelGameOptions = [&left] { ++left; };
        fShown.clear();
        NetMessage m = From(row.gameInfo ? kMsgGameInfo : kMsgSlotRecord, kHostId, 0);
        if (row.gameInfo) {
            m.SetText(netf::kInfoGameName, row.name);
            m.Set(netf::kInfoKind, MakeFourCC("load")); // no world is made here
        } else {
            m.Set(netf::kSlotRecordSlot, 4);
            m.Set(netf::kSlotRecordPlayer, int32_t(row.player));
            m.SetText(netf::kSlotRecordName, row.name);
            m.SetText(netf::kSlotRecordShownName, row.name);
        }
        const int32_t refused = mp.fRefusedMessages;
        EXPECT_EQ(mp.DispatchMessage(m), row.taken);
        EXPECT_EQ(mp.fRefusedMessages, refused + (row.taken ? 0 : 1));
        if (row.gameInfo) {
            EXPECT_EQ(mp.fGameName, row.taken ? row.name : "Before");
            if (!row.taken) {
                EXPECT_EQ(left, 1);
                EXPECT_EQ(fShown, std::vector<std::string>{"notice " + std::to_string(row.entry)});
            }
        } else {
            EXPECT_EQ(mp.fPlayerIds[4], row.taken ? row.player : 0u);
            if (!row.taken) EXPECT_EQ(mp.fSlotNames[4], "Free");
        }
        mp.fPostCancelGameOptions = nullptr;
    }
}

TEST_F(DispatchTest, ASlotRecordCarriesItsNamesWholeUpToTheFieldsLength)
{
    BeHost();
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    const std::string letters = "mnetcheckworld of the longest names that are sent";
    for (const size_t length : {1u, 2u, 12u, 13u, 31u, 32u, 33u, 45u}) {
        SCOPED_TRACE(length);
        const std::string name = letters.substr(0, length);
        gNetLoopback.clear();
        mp.SendSlotRecord(4, 303, name, name, kDestAllAndLocal); // the local copy comes back here
        ASSERT_FALSE(gNetLoopback.empty());
        const NetMessage record(gNetLoopback.back());
        ASSERT_EQ(record.Type(), kMsgSlotRecord);
        ASSERT_TRUE(mp.DispatchMessage(record));
        const std::string kept = name.substr(0, 32);
        EXPECT_EQ(mp.fSlotNames[4], kept);
        EXPECT_EQ(mp.fSlotDisplayNames[4], kept);
        EXPECT_EQ(mp.fPlayerIds[4], 303u);
    }
    gNetLoopback.clear();
}

TEST_F(DispatchTest, TheStartFromTheLoungeGivesEachPowerItsKindOnEveryMachine)
{
    struct Row {
        const char* what;
        int16_t role;
        uint32_t own;
        int16_t power;
        std::array<int16_t, kNumSlots> kinds;
    };
    const Row rows[] = {
        {"host", kRoleHost, kHostId, 0,
         {kPlayerPerson, kPlayerProxy, kPlayerProxy, kPlayerComputer, kPlayerComputer, kPlayerComputer,
          kPlayerComputer}},
        {"client", kRoleClient, kClientA, 1,
         {kPlayerRemote, kPlayerPerson, kPlayerRemote, kPlayerRemote, kPlayerRemote, kPlayerRemote,
          kPlayerRemote}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Be(row.role, row.own, row.power);
        TMultiplayerMgr& mp = *gMultiplayerMgr;
        mp.fSessionState = kSessionInit; // still gathering
        mp.fPhaseCode = -1;
        gSimMgr->fCurrentPower = -1;
        int started = 0;
        mp.fGameStarting = [&started] { ++started; };
        EXPECT_TRUE(mp.DispatchMessage(From(kMsgProceed, kHostId, 0)));
        EXPECT_EQ(mp.fSessionState, kSessionGoing);
        EXPECT_EQ(gSimMgr->fCurrentPower, row.power);
        EXPECT_EQ(started, 1);
        for (int p = 0; p < kNumSlots; ++p) EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[size_t(p)], row.kinds[size_t(p)]) << p;
        // A later proceed (a synchronised phase) changes no kind.
        gSimMgr->fStartBlock.fPlayerKind[3] = kPlayerComputer;
        EXPECT_TRUE(mp.DispatchMessage(From(kMsgProceed, kHostId, 0)));
        EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[3], kPlayerComputer);
        EXPECT_EQ(started, 1);
        mp.fGameStarting = nullptr;
        gNetLoopback.clear();
    }
}

} // namespace
