// The host bounds what a joining machine reports of its power by what the host reckons itself: goods orders
// by the mills and workforce the host knows, the goods by what the host's own orders make and what the
// power's towns bring in once a turn, the treasury by what the host settled, charged and can account for, and
// the missions and grants a city state gives by what they cost together, paid from the host's copy. Each
// rewritten message is refused or taken at the host's figure; the honest forms are taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/HostLedger.h"
#include "net/NetBuilders.h"
#include "net/NetPowerState.h"
#include "net/NetworkedPowers.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "support/GameFixture.h"
#include "support/HostedGame.h"
#include "support/NetGameDigest.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/managers/TTradeMgr.h"

namespace {

constexpr uint32_t kHostId = 100;
constexpr uint32_t kClientA = 201; // plays power 1 at its machine

class HostLedgerTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    TProxyGreatPower* fProxy = nullptr;

    void SetUp() override
    {
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gametest::BeNetworkHost({kHostId, kClientA, 0, 0, 0, 0, 0});
        // The host's stand-in of the power, with the power's land, towns and industry.
        TGreatPower* held = gGreatPowers[1];
        fProxy = new TProxyGreatPower;
        fProxy->Init(1, 0);
        fProxy->TakeOverFrom(*held);
        held->Free();
        gCountries[1] = gGreatPowers[1] = fProxy;
        fProxy->fCreditLimit = 0;
        OpenWait(kPhWaitingToEndTurn);
    }
    void TearDown() override
    {
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
    }

    TMultiplayerMgr& Mp() { return *gMultiplayerMgr; }
    TCity& City() { return *fProxy->fCity; }

    // The wait of the phase, open for power 1.
    void OpenWait(int32_t phase)
    {
        Mp().SetPhase(phase, kPhMapEdit);
        Mp().fPlayerMask = 0b10;
    }

    // Power 1's country state or city state as its machine sends it in the open wait (every field as the host
    // holds it), changed.
    NetMessage CountryState(const std::function<void(NetMessage&)>& change = {})
    {
        NetMessage m = gametest::StateFromMachine(SendCountryState, 1, kClientA, Mp().fPhaseCode);
        if (change) change(m);
        return m;
    }
    NetMessage CityState(const std::function<void(NetMessage&)>& change = {})
    {
        NetMessage m = gametest::StateFromMachine(SendCityState, 1, kClientA, Mp().fPhaseCode);
        if (change) change(m);
        return m;
    }

    // Takes the message as the host does; a refusal must leave the game as it was.
    bool Take(const NetMessage& m)
    {
        const os::Sha256Digest before = gametest::NetGameDigest();
        const int32_t treasury = fProxy->fTreasury;
        const int32_t refused = Mp().fRefusedMessages;
        const bool taken = Mp().DispatchMessage(m);
        EXPECT_EQ(Mp().fRefusedMessages, refused + (taken ? 0 : 1));
        if (!taken) {
            EXPECT_EQ(gametest::NetGameDigest(), before);
            EXPECT_EQ(fProxy->fTreasury, treasury);
        }
        return taken;
    }

    // The host's copy of the power's workforce, mills and stocks for the industry cases: seven workers (28
    // labour at most), a lumber mill of 5, a textile mill of 4, a steel mill of 4; 3 lumber and 3 steel,
    // nothing that may come back.
    void SetIndustry()
    {
        City().fPopulation->SetWorkers(4, 2, 1);
        for (int b = 0; b < kNumBuildings; ++b)
            City().fCapacity[size_t(b)] = City().fSpareCapacity[size_t(b)] = 0;
        City().ChangeCapacity(kLumberMill, 5);
        City().ChangeCapacity(kTextileMill, 4);
        City().ChangeCapacity(kSteelMill, 4);
        for (int slot = kSlotFoodProcessing; slot <= kSlotLastGoods; ++slot)
            if (City().fOrders[size_t(slot)]) City().fOrders[size_t(slot)]->fQuantity = 0;
        City().fStocks[kLumber] = 3;
        City().fStocks[kSteel] = 3;
        City().fStocks[kTimber] = 20;
        for (const int c : {kWool, kCotton, kIron, kCoal, kGrain, kProduce, kLivestock}) City().fStocks[size_t(c)] = 10;
        MeetLedger(Mp().fLedgers[1], *fProxy);
        Mp().fLedgers[1].returnable.fill(0);
    }
};

void SetOrder(NetMessage& m, int slot, int quantity)
{
    m.Set(netf::kStateOrders, quantity, size_t(slot));
}

// A goods order raised to the quantity in the state, its materials taken from the state's stocks as the
// order takes them when its player sets it (from the quantity the host holds).
void RaiseOrder(NetMessage& m, int slot, int quantity)
{
    const TProductionOrder& order = *gGreatPowers[1]->fCity->fOrders[size_t(slot)];
    RequirementRec need{};
    order.GetRequirements(need, quantity - order.fQuantity);
    for (size_t c = 0; c < size_t(kNumCommodities); ++c)
        m.Set(netf::kStateStock, m.Get(netf::kStateStock, c) - need[c], c);
    SetOrder(m, slot, quantity);
}

// A country state whose goods orders ask more than the mills and the workforce the host knows could give is
// refused, and so are mills and workers from nowhere and the goods of an order the host does not hold; orders
// within them are taken, and the goods the host's own orders made come into stock.
TEST_F(HostLedgerTest, OrderAmountsAreBoundedByTheMillsAndWorkforceTheHostKnows)
{
    struct Row {
        const char* name;
        std::function<void(NetMessage&)> change;
        bool taken;
    };
    const std::vector<Row> table = {
        {"the mills' orders and the stocks of ten goods at 20,000",
         [](NetMessage& m) {
             for (int slot = kSlotFoodProcessing; slot <= kSlotLastGoods; ++slot) {
                 SetOrder(m, slot, 20000);
                 m.Set(netf::kStateStock, 20000, size_t(slot));
             }
         },
         false},
        {"a lumber order past the lumber mill", [](NetMessage& m) { RaiseOrder(m, kLumber, 6); }, false},
        {"lumber and paper past the mill they share",
         [](NetMessage& m) {
             RaiseOrder(m, kLumber, 3);
             RaiseOrder(m, kPaper, 3);
         },
         false},
        {"orders within the mills past the workforce's labour",
         [](NetMessage& m) {
             RaiseOrder(m, kLumber, 5);
             RaiseOrder(m, kFabric, 4);
             RaiseOrder(m, kSteel, 4);
             RaiseOrder(m, kSlotFoodProcessing, 4); // 10 + 8 + 8 + 4 > 28
         },
         false},
        {"a mill raised past the lumber and steel it could have",
         [](NetMessage& m) { m.Set(netf::kStateCapacities, 5 + 4, kLumberMill); }, false},
        {"fifty workers from nowhere",
         [](NetMessage& m) {
             m.Set(netf::kStatePopulation, 57);
             m.Set(netf::kStateUntrained, 54, 0);
             RaiseOrder(m, kLumber, 5);
             RaiseOrder(m, kFabric, 4);
             RaiseOrder(m, kSteel, 4);
             RaiseOrder(m, kSlotFoodProcessing, 2);
         },
         false},
        {"the lumber of an order the host does not hold",
         [](NetMessage& m) {
             RaiseOrder(m, kLumber, 5);
             m.Set(netf::kStateStock, 3 + 5, kLumber);
         },
         false},
        {"orders within the mills and the labour",
         [](NetMessage& m) {
             RaiseOrder(m, kLumber, 4);
             RaiseOrder(m, kPaper, 1);
             RaiseOrder(m, kFabric, 4);
         },
         true},
        {"a mill raised by the lumber and steel it holds",
         [](NetMessage& m) { m.Set(netf::kStateCapacities, 5 + 3, kLumberMill); }, true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        SetIndustry();
        EXPECT_EQ(Take(CountryState(row.change)), row.taken);
    }

    // The lumber order the host took makes its lumber at the city phase, where it is renewed and takes its
    // timber again; the order the message names does not.
    SetIndustry();
    ASSERT_TRUE(Take(CountryState([](NetMessage& m) { RaiseOrder(m, kLumber, 5); })));
    EXPECT_EQ(City().fOrders[kLumber]->fQuantity, 5);
    EXPECT_EQ(City().fStocks[kTimber], 20 - 10);
    OpenWait(kPhEverybodyDoCity);
    const auto fedWorkers = [](NetMessage& m) {
        // The workforce's meal, of grain first.
        m.Set(netf::kStateStock, m.Get(netf::kStateStock, kGrain) - MealOf(7), kGrain);
    };
    EXPECT_FALSE(Take(CountryState([&](NetMessage& m) {
        fedWorkers(m);
        SetOrder(m, kLumber, 20000);
        m.Set(netf::kStateStock, 3 + 6, kLumber);
    })));
    EXPECT_TRUE(Take(CountryState([&](NetMessage& m) {
        fedWorkers(m);
        m.Set(netf::kStateStock, 3 + 5, kLumber);
        m.Set(netf::kStateStock, 20 - 10 - 10, kTimber);
    })));
    EXPECT_EQ(City().fStocks[kLumber], 8);
}

// The stocks' rise is bounded by what the power's towns bring in (a port's fish, the tiles around its linked
// towns), once a turn however many states its machine sends; what came back is beside it.
TEST_F(HostLedgerTest, TheLandBoundIsTheTownsIntakeOnceATurn)
{
    const StockLedger towns = TownIntakeBound(*fProxy);
    const int32_t fish = City().fStocks[kFish];
    const auto fishAt = [](int32_t value) {
        return [value](NetMessage& m) { m.Set(netf::kStateStock, value, kFish); };
    };
    SetIndustry();
    // Every tile within reach of its land is more than its towns reach.
    EXPECT_FALSE(Take(CountryState(fishAt(fish + towns[kFish] + 1))));
    EXPECT_TRUE(Take(CountryState(fishAt(fish + towns[kFish]))));
    // The same turn's city phase brings no more fish: the turn's catch is in.
    OpenWait(kPhEverybodyDoCity);
    EXPECT_FALSE(Take(CountryState(fishAt(fish + 2 * towns[kFish]))));
    // The next turn's is taken.
    ++gSimMgr->fTurn;
    OpenWait(kPhWaitingToEndTurn);
    EXPECT_TRUE(Take(CountryState(fishAt(fish + 2 * towns[kFish]))));
    EXPECT_EQ(City().fStocks[kFish], fish + 2 * towns[kFish]);
    ASSERT_GT(towns[kFish], 0);
}

// A machine whose reported stocks never fall (each rise added, each fall ignored) keeps what its goods orders
// took for their materials and what its workers ate. The host knows the orders it holds and the workforce: a
// stock that did not fall by what they used is taken as risen by as much, which, with every rise the land
// could have brought, passes what the turn may bring in. The same states with the stocks fallen as the orders
// and the meal took them are taken; so are an order cut (its materials back) and a meal that ate all there was.
TEST_F(HostLedgerTest, StocksThatNeverFallAreHeldToWhatTheOrdersAndTheWorkersUsed)
{
    const StockLedger towns = TownIntakeBound(*fProxy);
    const auto add = [](NetMessage& m, int c, int32_t amount) {
        m.Set(netf::kStateStock, m.Get(netf::kStateStock, size_t(c)) + amount, size_t(c));
    };
    const int32_t meal = MealOf(7);
    ASSERT_EQ(meal, 7);
    struct Row {
        const char* name;
        int32_t phase;
        bool cityUnshown; // a city phase passed that no state showed
        int lumberHeld;   // the lumber order the host holds
        std::function<void(NetMessage&)> state; // the state's orders and what they made
        std::function<void(NetMessage&)> used;  // the falls of the honest state
    };
    const std::vector<Row> table = {
        {"a lumber order set on the map", kPhWaitingToEndTurn, false, 0,
         [](NetMessage& m) { SetOrder(m, kLumber, 4); }, [&](NetMessage& m) { add(m, kTimber, -8); }},
        {"a fabric order's fibres, of wool or cotton", kPhWaitingToEndTurn, false, 0,
         [](NetMessage& m) { SetOrder(m, kFabric, 3); },
         [&](NetMessage& m) {
             add(m, kWool, -5);
             add(m, kCotton, -1);
         }},
        {"canned food's grain, produce and meat", kPhWaitingToEndTurn, false, 0,
         [](NetMessage& m) { SetOrder(m, kSlotFoodProcessing, 4); },
         [&](NetMessage& m) {
             add(m, kGrain, -4);
             add(m, kProduce, -2);
             add(m, kLivestock, -2);
         }},
        {"the city phase: the lumber made, the order renewed, the workers fed", kPhEverybodyDoCity, false, 4,
         [&](NetMessage& m) { add(m, kLumber, 4); },
         [&](NetMessage& m) {
             add(m, kTimber, -8);
             add(m, kGrain, -4);
             add(m, kProduce, -3);
         }},
        {"a city phase no state showed, owed by the next", kPhWaitingToEndTurn, true, 4,
         [&](NetMessage& m) { add(m, kLumber, 4); },
         [&](NetMessage& m) {
             add(m, kTimber, -8);
             add(m, kLivestock, -meal);
         }},
    };
    for (const Row& row : table) {
        for (const bool honest : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (honest ? ", the stocks fallen" : ", the stocks never falling"));
            SetIndustry();
            City().fOrders[kLumber]->fQuantity = int16_t(row.lumberHeld);
            const int32_t turn = gSimMgr->fTurn;
            if (row.cityUnshown) {
                NoteCityPhase(Mp().fLedgers[1], turn);
                ++gSimMgr->fTurn;
            }
            OpenWait(row.phase);
            EXPECT_EQ(Take(CountryState([&](NetMessage& m) {
                          row.state(m);
                          // Every rise the land could have brought this turn.
                          for (size_t c = 0; c < size_t(kNumCommodities); ++c) add(m, int(c), towns[c]);
                          if (honest) row.used(m);
                      })),
                      honest);
            gSimMgr->fTurn = turn;
        }
    }

    // Honest as well: an order cut gives its materials back, and no more; workers who ate all the food there
    // was ate less than their meal.
    SetIndustry();
    City().fOrders[kLumber]->fQuantity = 4;
    OpenWait(kPhWaitingToEndTurn);
    EXPECT_FALSE(Take(CountryState([&](NetMessage& m) {
        SetOrder(m, kLumber, 0);
        add(m, kTimber, 8 + towns[kTimber] + 1);
    })));
    EXPECT_TRUE(Take(CountryState([&](NetMessage& m) {
        SetOrder(m, kLumber, 0);
        add(m, kTimber, 8 + towns[kTimber]);
    })));
    SetIndustry();
    OpenWait(kPhEverybodyDoCity);
    EXPECT_TRUE(Take(CountryState([](NetMessage& m) {
        for (const int c : {kGrain, kProduce, kFish, kLivestock, kCannedFood}) m.Set(netf::kStateStock, 0, size_t(c));
    })));
}

// The host's copy of the treasury moves by what the host accounts for; a report above it and what the power's
// industry may have earned is refused, one within it is taken when the wait ends, at most the host's figure
// with those earnings: the money lenders' sale while in debt, the gold and gems of the towns at the city
// phase. The lenders' money is the price of goods sold: the goods must have fallen in the state (a power in
// debt that reported their money with its stocks standing was topped up from nowhere, turn after turn).
TEST_F(HostLedgerTest, ATreasuryReportIsTakenWithinWhatTheHostAccountsFor)
{
    const int price = gTradeMgr->GetPrice(kHardware);
    ASSERT_GT(price, 0);
    struct Row {
        const char* name;
        int32_t held; // the host's copy
        int32_t phase;
        int32_t reported;
        int32_t hardware; // the hardware the state shows left of 40
        bool taken;
        int32_t settled; // the host's copy once the wait ends
    };
    const int32_t saleTop = (40 * price + 3) / 4; // the lenders' quarter of 40 hardware
    const int32_t allSold = 40 * price / 4;        // what they pay for the 40
    const int32_t tenSold = 10 * price / 4;        // ... for 10
    const std::vector<Row> table = {
        {"a million from nowhere", 10000, kPhWaitingToEndTurn, 1000000, 40, false, 10000},
        {"a report of money spent at the machine", 10000, kPhWaitingToEndTurn, 5000, 40, true, 5000},
        {"a report of the same money", 10000, kPhWaitingToEndTurn, 10000, 40, true, 10000},
        {"the lenders' sale lifts a power in debt", -400, kPhWaitingToEndTurn, -400 + allSold, 0, true,
         -400 + allSold},
        {"the lenders' sale at the city phase", -400, kPhEverybodyDoCity, -400 + allSold, 0, true, -400 + allSold},
        {"the lenders' money without the goods' fall", -400, kPhWaitingToEndTurn, -400 + allSold, 40, false, -400},
        {"more than the goods that fell bring", -400, kPhWaitingToEndTurn, -400 + allSold + 1, 0, false, -400},
        {"the lenders' money beyond the goods that fell", -400, kPhWaitingToEndTurn, -400 + tenSold + 1, 30, false,
         -400},
        {"the lenders' money for the goods that fell", -400, kPhWaitingToEndTurn, -400 + tenSold, 30, true,
         -400 + tenSold},
        {"more than the lenders' sale could bring", -400, kPhWaitingToEndTurn, saleTop + 1, 0, false, -400},
        {"a sale's money while not in debt, taken at the host's figure", 100, kPhWaitingToEndTurn, saleTop - 1, 0,
         true, 100},
        {"a million at the city phase", 10000, kPhEverybodyDoCity, 1000000, 40, false, 10000},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        Mp().fLedgers = {};
        for (int c = 0; c < kNumCommodities; ++c) City().fStocks[size_t(c)] = 0;
        City().fStocks[kHardware] = 40;
        // The host met the power before: nothing it holds has fallen that could come back.
        MeetLedger(Mp().fLedgers[1], *fProxy);
        Mp().fLedgers[1].returnable.fill(0);
        fProxy->fTreasury = row.held;
        OpenWait(row.phase);
        EXPECT_EQ(Take(CountryState([&row](NetMessage& m) {
                      m.Set(netf::kStateTreasury, row.reported);
                      m.Set(netf::kStateStock, row.hardware, size_t(kHardware));
                  })),
                  row.taken);
        Mp().SettleLedgers(row.phase);
        EXPECT_EQ(fProxy->fTreasury, row.settled);
    }

    // The lenders' money of a report is reckoned when the wait ends: the report already shows what the city
    // state of its wait costs (a grant of 1,000 given at the machine), which the host charges itself after the
    // report, and the goods that fell pay for all of it (the host took 1,000 too little in a long game).
    const auto meet = [&](int32_t hardware, int32_t treasury) {
        Mp().fLedgers = {};
        for (int c = 0; c < kNumCommodities; ++c) City().fStocks[size_t(c)] = 0;
        City().fStocks[kHardware] = int16_t(hardware);
        MeetLedger(Mp().fLedgers[1], *fProxy);
        Mp().fLedgers[1].returnable.fill(0);
        fProxy->fTreasury = treasury;
    };
    meet(40, -400);
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->SetEmbassyLevel(2, 1, m);
    OpenWait(kPhWaitingToEndTurn);
    ASSERT_TRUE(Take(CountryState([&](NetMessage& m) {
        m.Set(netf::kStateTreasury, -400 + allSold - 1000);
        m.Set(netf::kStateStock, 0, size_t(kHardware));
    })));
    ASSERT_TRUE(Take(CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 1000, kFirstMinor); })));
    EXPECT_EQ(fProxy->fTreasury, -1400);
    Mp().SettleLedgers(kPhWaitingToEndTurn);
    EXPECT_EQ(fProxy->fTreasury, -400 + allSold - 1000);
    fProxy->fGrant.fill(-1);
    fProxy->fCommittedGrants = 0;

    // The goods the lenders sold fell for good: the same 10 hardware back in the next state is more than the
    // turn may bring in, once their money was taken.
    const StockLedger towns = TownIntakeBound(*fProxy);
    const StockLedger made = OrdersOutput(*fProxy);
    ASSERT_EQ(towns[kHardware] + made[kHardware], 0) << "no hardware comes in this turn";
    for (const bool sold : {false, true}) {
        SCOPED_TRACE(sold ? "their money taken" : "no money taken for them");
        meet(40, -400);
        OpenWait(kPhWaitingToEndTurn);
        ASSERT_TRUE(Take(CountryState([&](NetMessage& m) {
            m.Set(netf::kStateTreasury, -400 + (sold ? tenSold : 0));
            m.Set(netf::kStateStock, 30, size_t(kHardware));
        })));
        Mp().SettleLedgers(kPhWaitingToEndTurn);
        EXPECT_EQ(fProxy->fTreasury, -400 + (sold ? tenSold : 0));
        City().fStocks[kHardware] = 30; // as the host holds the state's stocks
        OpenWait(kPhWaitingToEndTurn);
        EXPECT_EQ(Take(CountryState([&](NetMessage& m) {
                      m.Set(netf::kStateTreasury, -400 + (sold ? tenSold : 0));
                      m.Set(netf::kStateStock, 40, size_t(kHardware));
                  })),
                  !sold);
    }

    const auto report = [](int32_t treasury) {
        return [treasury](NetMessage& m) { m.Set(netf::kStateTreasury, treasury); };
    };
    // Refused at a million, the machine's grants of 10,000 to every minor nation are judged by the host's
    // copy.
    Mp().fLedgers = {};
    fProxy->fTreasury = 10000;
    OpenWait(kPhWaitingToEndTurn);
    EXPECT_FALSE(Take(CountryState(report(1000000))));
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->SetEmbassyLevel(2, 1, m);
    EXPECT_FALSE(Take(CityState([](NetMessage& m) {
        for (int c = kFirstMinor; c < kNumCountries; ++c)
            m.Set(netf::kCityBank1, 10000 + kGrantRenewed, size_t(c));
    })));
    EXPECT_TRUE(Take(CityState([](NetMessage& m) { m.Set(netf::kCityBank1, 10000, kFirstMinor); })));
    EXPECT_EQ(fProxy->fTreasury, 0);
}

// The gold and gems the power's towns bring in at the city phase may raise the report above the host's copy;
// more than they are worth, with nothing else the power could have come by, is refused.
TEST_F(HostLedgerTest, TheTownsGoldRaisesTheCityPhasesReport)
{
    for (const int16_t tile : gMapMgr->fProvinces[1].fTiles)
        if (tile >= 0) gMapMgr->fTiles[size_t(tile)].fTerrainClass = 1;
    TileRec& goldTile = gMapMgr->fTiles[size_t(gMapMgr->fProvinces[1].fTiles[1])];
    goldTile.fResource[0] = kGold;
    const auto savedOutput = gGetResourceOutput;
    gGetResourceOutput = [](int tile, int slot) {
        return gMapMgr->fTiles[size_t(tile)].fResource[slot] == kGold ? 2 : 0;
    };
    const StockLedger towns = TownIntakeBound(*fProxy);
    const int32_t worth = kGoldValue * towns[kGold] + kGemValue * towns[kGems];
    ASSERT_GT(worth, 0);
    for (int c = 0; c < kNumCommodities; ++c) City().fStocks[size_t(c)] = 0;
    for (const auto& [reported, taken] : {std::pair{1000 + worth, true}, std::pair{1001 + worth, false}}) {
        Mp().fLedgers = {};
        fProxy->fTreasury = 1000;
        OpenWait(kPhEverybodyDoCity);
        EXPECT_EQ(Take(CountryState(
                      [reported = reported](NetMessage& m) { m.Set(netf::kStateTreasury, reported); })),
                  taken);
        Mp().SettleLedgers(kPhEverybodyDoCity);
        EXPECT_EQ(fProxy->fTreasury, taken ? 1000 + worth : 1000);
    }
    gGetResourceOutput = savedOutput;
}

// A city state's consulates and embassies are paid from the host's copy of the treasury, together: sixteen
// consulates are refused when the host's copy cannot pay them all, taken and charged when it can; an embassy
// is charged, a mission withdrawn gives its money back.
TEST_F(HostLedgerTest, ConsulatesAndEmbassiesArePaidOnTheHost)
{
    const auto everyNation = [](int16_t action) {
        return [action](NetMessage& m) {
            for (int c = kFirstMinor; c < kNumCountries; ++c) m.Set(netf::kCityBank0, action, size_t(c));
        };
    };
    fProxy->fTreasury = 5000;
    EXPECT_FALSE(Take(CityState(everyNation(kActConsulate))));
    fProxy->fTreasury = 10000;
    EXPECT_TRUE(Take(CityState(everyNation(kActConsulate))));
    EXPECT_EQ(fProxy->fTreasury, 10000 - 16 * kConsulateCost);
    // Withdrawn, they give their money back.
    EXPECT_TRUE(Take(CityState(everyNation(-1))));
    EXPECT_EQ(fProxy->fTreasury, 10000);

    // Sixteen embassies where there are consulates: 80,000 the host's copy does not hold; one is paid.
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->SetEmbassyLevel(1, 1, m);
    EXPECT_FALSE(Take(CityState(everyNation(kActEmbassy))));
    EXPECT_TRUE(Take(CityState([](NetMessage& m) { m.Set(netf::kCityBank0, kActEmbassy, kFirstMinor); })));
    EXPECT_EQ(fProxy->fTreasury, 10000 - kEmbassyCost);
}

// The host pays a power's grants at the turn's diplomacy and then does as its machine does: a grant given
// once is done, a renewed one is given again and charged. A renewal the machine dropped (its next city state
// shows none) gives the money back; one it kept is not charged twice.
TEST_F(HostLedgerTest, GrantsAreRenewedAndChargedAsTheMachineRenewsThem)
{
    const int once = kFirstMinor;
    const int renewed = kFirstMinor + 1;
    for (int c : {once, renewed}) gDiplomacyMgr->SetEmbassyLevel(2, 1, c);
    fProxy->fTreasury = 10000;
    ASSERT_TRUE(Take(CityState([&](NetMessage& m) {
        m.Set(netf::kCityBank1, 1000, size_t(once));
        m.Set(netf::kCityBank1, 3000 + kGrantRenewed, size_t(renewed));
    })));
    EXPECT_EQ(fProxy->fTreasury, 10000 - 4000);
    const int32_t nationMoney = gCountries[renewed]->fTreasury;
    gDiplomacyMgr->ResolveDiplomacyPhase();
    Mp().RenewGrantsElsewhere();
    EXPECT_EQ(gCountries[renewed]->fTreasury, nationMoney + 3000);
    EXPECT_EQ(fProxy->fGrant[size_t(once)], -1);
    EXPECT_EQ(fProxy->fGrant[size_t(renewed)], 3000 + kGrantRenewed);
    EXPECT_EQ(fProxy->fTreasury, 10000 - 7000);

    // The next turn's city state keeps the renewed grant: nothing more is charged; and the grant given once
    // is not paid again.
    ++gSimMgr->fTurn;
    OpenWait(kPhWaitingToEndTurn);
    EXPECT_TRUE(Take(CityState()));
    EXPECT_EQ(fProxy->fTreasury, 10000 - 7000);
    const int32_t onceMoney = gCountries[once]->fTreasury;
    gDiplomacyMgr->ResolveDiplomacyPhase();
    Mp().RenewGrantsElsewhere();
    EXPECT_EQ(gCountries[once]->fTreasury, onceMoney);
    EXPECT_EQ(fProxy->fTreasury, 10000 - 10000);

    // The machine dropped the renewal for want of money: the host gives it back.
    ++gSimMgr->fTurn;
    OpenWait(kPhWaitingToEndTurn);
    EXPECT_TRUE(Take(CityState([&](NetMessage& m) { m.Set(netf::kCityBank1, -1, size_t(renewed)); })));
    EXPECT_EQ(fProxy->fTreasury, 3000);
}

// On the joining machine a renewed grant is given again, and paid for, once a turn, as the host charges it
// once: its own power's diplomacy ends with its answers to the offers, not a second time with the others'.
TEST_F(HostLedgerTest, ARenewedGrantCostsTheJoiningMachineOnceATurn)
{
    gSimMgr->fNetworkRole = kRoleClient;
    gSimMgr->fCurrentPower = 1;
    gDirectPlay.fOwnPlayerId = kClientA;
    TGreatPower* held = gGreatPowers[1];
    auto* own = new TClientGreatPower;
    own->Init(1, 1);
    own->TakeOverFrom(*held);
    held->Free();
    gCountries[1] = gGreatPowers[1] = own;
    gDiplomacyMgr->SetEmbassyLevel(2, 1, kFirstMinor);
    own->fTreasury = 10000;
    ASSERT_TRUE(own->SetGrant(kFirstMinor, 1000 + kGrantRenewed));
    EXPECT_EQ(own->fTreasury, 9000);
    // The machine's diplomacy phase: the diplomacy's close, then every power's answers.
    gDiplomacyMgr->ResolveDiplomacyPhase();
    for (TGreatPower* power : gGreatPowers)
        if (power) power->AnswerIncomingOffers();
    EXPECT_EQ(own->fGrant[kFirstMinor], 1000 + kGrantRenewed);
    EXPECT_EQ(own->fTreasury, 8000);
}

// A deal's money is reckoned by every machine as it carries the deal out: the host does not send it to the
// buyer's machine as well (it counted twice there); what the host settles alone (a land sale's refund) it
// still sends.
TEST_F(HostLedgerTest, ADealsMoneyIsNotSentToTheMachineThatCarriesItOut)
{
    // Power 1's messages come back here, so that what is sent to its machine can be counted.
    Mp().fPlayerIds[1] = kHostId;
    const auto cashSent = [] {
        int sent = 0;
        for (const std::vector<uint8_t>& bytes : gNetLoopback)
            sent += NetMessage(bytes).Type() == kMsgAddCash;
        return sent;
    };
    fProxy->fTreasury = 10000;
    gNetLoopback.clear();
    gTradeMgr->ExecuteDeal(1, 3, 5, 100, kTimber, false, true);
    EXPECT_EQ(fProxy->fTreasury, 10000 - 500);
    EXPECT_EQ(cashSent(), 0);
    fProxy->AdjustTreasury(250);
    EXPECT_EQ(cashSent(), 1);
}

// A great power falls while a power played elsewhere gives it a grant: the war with the fallen power embargoes it
// and the grant comes back. Every machine applies the fall from the host's country event, so the host gives the
// grant back in its own figure and sends no money for it (the machine, giving it back itself too, had it twice
// and reported a treasury the host then refused); the figures agree.
TEST_F(HostLedgerTest, AGrantGivenBackByAFallIsReckonedByEveryMachineOnce)
{
    Mp().fPlayerIds[1] = kHostId; // power 1's messages come back here
    const auto cashSent = [] {
        int sent = 0;
        for (const std::vector<uint8_t>& bytes : gNetLoopback)
            sent += NetMessage(bytes).Type() == kMsgAddCash;
        return sent;
    };
    struct Row {
        const char* what;
        int fallen;
        int conqueror;
        int32_t after; // the grant given back, or (a third power's conquest) dropped unpaid, as on every machine
    };
    const Row rows[] = {{"conquered by the grant's giver", 2, 1, 10000}, {"conquered by another", 3, 4, 9000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fProxy->fTreasury = 10000;
        ASSERT_TRUE(fProxy->SetGrant(row.fallen, 1000));
        ASSERT_EQ(fProxy->fTreasury, 9000);
        gNetLoopback.clear();
        gGreatPowers[row.fallen]->Surrender(row.conqueror, 0);
        EXPECT_EQ(fProxy->fGrant[size_t(row.fallen)], -1);
        EXPECT_EQ(fProxy->fTreasury, row.after);
        EXPECT_EQ(cashSent(), 0);
    }
    // Outside a fall, what the host moves is sent as before.
    gNetLoopback.clear();
    fProxy->AdjustTreasury(250);
    EXPECT_EQ(cashSent(), 1);
}

} // namespace
