// The interior minister's order machinery on a fixture's computer power: goods targets by the money
// bands, supply brought in by transport, gold and gems, purchases held until turn 16, expansions, ships on
// turn 0, and labour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/InteriorMinister.h"
#include "ai/StrengthEvaluation.h"
#include "ai/TAutoGreatPower.h"
#include "military/UNavy.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/industry/UCity.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/units/TCivUnit.h"
#include "world/units/UnitTables.h"

using gametest::TGame;

namespace {

class InteriorMinisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPower = gametest::PutComputerPowerAt(kId, 0, 0, 0);
        fMinister = fPower->Interior();
        SetRunTimeRandState(99);
    }
    TCity& City() { return *fPower->fCity; }

    static constexpr int kId = 2;
    TGame fGame;
    TAutoGreatPower* fPower = nullptr;
    TPlanningInteriorMinister* fMinister = nullptr;
};

TEST_F(InteriorMinisterTest, GoodsTargetsKeepTheBandsReserveBackFromSteel)
{
    gSimMgr->fTurn = 5;
    fPower->fTreasury = -5000; // the second band only: reserve 2
    City().Stock(kSteel) = 5;
    fMinister->fProduction[kFactory] = 60; // industry scale 3
    fMinister->fWant[kArms] = 0;
    fMinister->SetGoodsTargets();
    EXPECT_EQ(fMinister->fWant[kArms], 3);
    EXPECT_EQ(fMinister->fWant[kHardware], -2); // a negative want sets nothing
    EXPECT_EQ(fMinister->fWant[kSteel], City().GetBuildingCapacity(kSteelMill) + 1);
    // With Arms already wanted, g goes to Arms alone.
    fMinister->fWant[kArms] = 5;
    fMinister->fWant[kHardware] = 0;
    fMinister->SetGoodsTargets();
    EXPECT_EQ(fMinister->fWant[kArms], 1);
    EXPECT_EQ(fMinister->fWant[kHardware], 0);
}

TEST_F(InteriorMinisterTest, GoldAndGemsBroughtInArePaidNotStocked)
{
    fPower->fTransportCapacity = 20;
    fPower->fTransportUsed = 0;
    fPower->fTransport.fill(0);
    fPower->fSupply[kGold] = 3;
    fPower->fSupply[kGems] = 2;
    const int32_t treasury = fPower->fTreasury;
    EXPECT_EQ(fMinister->BringSupply(kGold, 3, 1), 3);
    EXPECT_EQ(fMinister->BringSupply(kGems, 2, 1), 2);
    EXPECT_EQ(fPower->fTreasury, treasury + 3 * 200 + 2 * 500);
    EXPECT_EQ(City().fStocks[kGold], 0);
    EXPECT_EQ(City().fStocks[kGems], 0);
    EXPECT_EQ(fPower->fTransport[kGold], 3);
}

TEST_F(InteriorMinisterTest, WithNoTransportFreeTheWholeNeedBecomesATransportWant)
{
    fPower->fTransportUsed = fPower->fTransportCapacity;
    fPower->fSupply[kCoal] = 5;
    City().Stock(kCoal) = 0;
    fMinister->fWant[51] = 0;
    EXPECT_EQ(fMinister->BringSupply(kCoal, 5, 1), 0);
    EXPECT_EQ(fMinister->fWant[51], 5);
    // Flag 2 records what neither transport nor supply could cover as a want of the commodity.
    fPower->fTransportUsed = 0;
    fPower->fTransport.fill(0);
    fMinister->fWant[kIron] = 0;
    fPower->fSupply[kIron] = 1;
    City().Stock(kIron) = 0;
    EXPECT_EQ(fMinister->BringSupply(kIron, 4, 2), 1);
    EXPECT_EQ(fMinister->fWant[kIron], 3);
    EXPECT_EQ(City().fStocks[kIron], 1);
}

TEST_F(InteriorMinisterTest, PurchasesWaitUntilTurnSixteen)
{
    fMinister->OrderUnit(1);
    fMinister->OrderShip(1);
    for (int turn : {1, 8, 15}) {
        gSimMgr->fTurn = int16_t(turn);
        fMinister->PlaceMilitaryOrders();
        EXPECT_EQ(fMinister->fPurchases.size(), 2u) << turn;
    }
    gSimMgr->fTurn = 16;
    fMinister->PlaceMilitaryOrders();
    EXPECT_TRUE(fMinister->fPurchases.empty());
}

// Below the money floor no civilian, unit or warship is ordered, but the merchant ship wished is: it costs no
// money, and the merchant fleet is the power's only way to sell and so to recover.
TEST_F(InteriorMinisterTest, BelowTheMoneyFloorOnlyTheMerchantShipWishedIsOrdered)
{
    gSimMgr->fTurn = 20;
    City().Stock(kLumber) = City().Stock(kFabric) = City().Stock(kArms) = 20;
    const int merchant = fMinister->MerchantOrderFor(2);
    ASSERT_GE(merchant, 0);
    TProductionOrder& merchantOrder = *City().GetOrder(merchant);
    fMinister->SetUnitRequest(4);
    fMinister->fShipClassWanted = 2;
    fMinister->OrderUnit(City().GetOrder(25)->fKind);
    fPower->fTreasury = -60001; // below the floor at difficulty 2
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(fMinister->fCivilianKindToBuild, 4);
    EXPECT_EQ(fMinister->fPurchases.size(), 1u);
    EXPECT_EQ(City().GetOrder(25)->fQuantity, 0);
    EXPECT_EQ(fMinister->fShipClassWanted, 0);
    EXPECT_EQ(merchantOrder.fQuantity, 1);
    fPower->fTreasury = 10000;
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(fMinister->fCivilianKindToBuild, -1);
    EXPECT_TRUE(fMinister->fPurchases.empty());
}

// The purchase list's ships are ordered before its army: a ship order cut short holds back the arms it found
// until the next turn, and an upgrade or a new unit ahead of it in the list would take them every turn.
TEST_F(InteriorMinisterTest, TheListsShipsAreOrderedBeforeItsArmy)
{
    gSimMgr->fTurn = 20;
    fPower->fTreasury = 10000;
    constexpr int kFrigate = 3; // lumber 5, fabric 2, arms 2
    int yard = -1;
    for (int n = 43; n <= 50; ++n)
        if (City().GetOrder(n)->fKind == kFrigate) yard = n;
    ASSERT_GE(yard, 0);
    const int unitKind = City().GetOrder(25)->fKind;
    ASSERT_EQ(kUnitOrderCosts[unitKind][kCostFirstCommodity], kArms);
    City().Stock(kLumber) = City().Stock(kFabric) = 20;
    City().Stock(kArms) = 2; // the frigate's arms, or the unit's
    fMinister->OrderUnit(unitKind);
    fMinister->OrderShip(kFrigate);
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(City().GetOrder(yard)->fQuantity, 1);
    EXPECT_EQ(City().Stock(kArms), 0);
}

// Below the money floor the purchase list waits. An order already waiting from an earlier turn is not put on
// it again, so the list stops growing; a staffing's own orders all go on (two of one kind build one unit, an
// order's quantity being set, not added), and so does an order new to the list.
TEST_F(InteriorMinisterTest, AnOrderAlreadyWaitingIsNotPutOnTheListAgain)
{
    gSimMgr->fTurn = 20;
    fPower->fTreasury = -60001; // below the floor at difficulty 2
    fMinister->fPurchases.clear();
    for (int turn = 0; turn < 5; ++turn) {
        fMinister->MarkPurchasesWaiting();
        EXPECT_EQ(fMinister->OrderUnit(3), turn == 0) << turn;
        EXPECT_EQ(fMinister->OrderUnit(3), turn == 0) << turn;
        EXPECT_EQ(fMinister->OrderShip(2), turn == 0) << turn;
        fMinister->PlaceMilitaryOrders();
    }
    EXPECT_EQ(fMinister->fPurchases, (std::vector<int32_t>{3, 3, 32}));
    fMinister->MarkPurchasesWaiting();
    EXPECT_TRUE(fMinister->OrderUnit(5));
    EXPECT_FALSE(fMinister->OrderShip(2));
    EXPECT_EQ(fMinister->fPurchases, (std::vector<int32_t>{3, 3, 32, 5}));
    fPower->fTreasury = 10000;
    fMinister->PlaceMilitaryOrders();
    EXPECT_TRUE(fMinister->fPurchases.empty());
    // Once the list was carried out nothing waits: the next staffing orders afresh.
    fMinister->MarkPurchasesWaiting();
    EXPECT_TRUE(fMinister->OrderUnit(3));
}

TEST_F(InteriorMinisterTest, TurnZeroAsksForAShipOfClassTwo)
{
    gSimMgr->fTurn = 0;
    bool built = false;
    for (int n = 43; n <= 50; ++n)
        if (City().GetOrder(n) && City().GetOrder(n)->fKind == 2) built = true;
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(fMinister->fShipClassWanted, built ? 0 : 2);
}

// A ship class can be built when the power's shipyard builds it and each of its materials but the arms (held
// back from turn to turn) is within reach: the stock, the raw supply and a turn's making at the mill, the steel
// mill's only as far as the iron ore and the coal within reach (a steel of one of each), less the coal the
// class burns itself.
TEST_F(InteriorMinisterTest, AShipClassCanBeBuiltWhenItsMaterialsAreWithinReach)
{
    constexpr int kDreadnought = 12;  // lumber 0, fabric 0, arms 24, steel 30, coal 0, fuel 20
    constexpr int kShipOfTheLine = 4; // lumber 8, fabric 3, arms 5
    constexpr int kCruiser = 9;       // lumber 8, arms 15, steel 10, coal 20
    City().GetOrder(43 + 7)->fKind = kDreadnought;
    City().GetOrder(43 + 6)->fKind = kCruiser;
    ASSERT_EQ(City().GetOrder(43 + 5)->fKind, kShipOfTheLine);
    fPower->fSupply.fill(0);
    struct Case {
        const char* what;
        int cls, lumber, fabric, steel, fuel, steelSupply, arms, coal, iron, coalSupply, ironSupply;
        bool built;
    };
    City().fCapacity[kSteelMill] = 18;
    const int mill = City().GetBuildingCapacity(kSteelMill);
    const int lumberMill = City().GetBuildingCapacity(kLumberMill);
    const Case cases[] = {
        {"steel and fuel at hand", kDreadnought, 0, 0, 30, 20, 0, 0, 0, 0, 0, 0, true},
        {"steel short", kDreadnought, 0, 0, 29 - mill, 20, 0, 24, 99, 99, 0, 0, false},
        {"steel a turn's making away", kDreadnought, 0, 0, 30 - mill, 20, 0, 0, 99, 99, 0, 0, true},
        {"the mill's coal and iron ore in the raw supply", kDreadnought, 0, 0, 30 - mill, 20, 0, 0, 0, 0, mill, mill,
         true},
        {"the mill without coal", kDreadnought, 0, 0, 30 - mill, 20, 0, 0, 0, 99, 0, 0, false},
        {"the mill without iron ore", kDreadnought, 0, 0, 30 - mill, 20, 0, 0, 99, 0, 0, 0, false},
        {"the mill with one coal too few", kDreadnought, 0, 0, 30 - mill, 20, 0, 0, mill - 1, 99, 0, 0, false},
        {"steel in the raw supply", kDreadnought, 0, 0, 30 - mill - 5, 20, 5, 0, 99, 99, 0, 0, true},
        {"fuel short", kDreadnought, 0, 0, 30, 19, 0, 24, 99, 99, 0, 0, false},
        {"the cruiser's coal and the mill's", kCruiser, 8, 0, 0, 0, 0, 0, 20 + 10, 99, 0, 0, true},
        {"the cruiser's coal leaves the mill too little", kCruiser, 8, 0, 0, 0, 0, 0, 20 + 9, 99, 0, 0, false},
        {"lumber short", kShipOfTheLine, 7 - lumberMill, 3, 0, 0, 0, 5, 0, 0, 0, 0, false},
        {"lumber at hand", kShipOfTheLine, 8, 3, 0, 0, 0, 0, 0, 0, 0, 0, true},
        {"not built by the shipyard", 11, 99, 99, 99, 99, 0, 99, 99, 99, 0, 0, false},
    };
    for (const Case& c : cases) {
        City().Stock(kLumber) = int16_t(std::max(c.lumber, 0));
        City().Stock(kFabric) = int16_t(c.fabric);
        City().Stock(kSteel) = int16_t(std::max(c.steel, 0));
        City().Stock(kFuel) = int16_t(c.fuel);
        City().Stock(kCoal) = int16_t(c.coal);
        City().Stock(kIron) = int16_t(c.iron);
        City().Stock(kArms) = int16_t(c.arms);
        fPower->fSupply[kSteel] = int16_t(c.steelSupply);
        fPower->fSupply[kCoal] = int16_t(c.coalSupply);
        fPower->fSupply[kIron] = int16_t(c.ironSupply);
        EXPECT_EQ(fMinister->CanBuildShipClass(c.cls), c.built) << c.what;
    }
}

// A rich power with a coast and a large steel mill, but no coal or iron ore within reach, can gather no
// warship class of its yard. The class its navy's needs rate best is ordered all the same, as the rules choose,
// but no arms are held back for it: the army's orders after it on the purchase list are carried out. A class
// that can be gathered still has its arms held back when its order is cut short.
TEST_F(InteriorMinisterTest, ArmsAreHeldOnlyForAWarshipThatCanBeGathered)
{
    constexpr int kCruiser = 9, kDreadnought = 12; // arms 15 and 24; steel 10 and 30; coal 20, fuel 20
    gTechMgr->fWorldShipClass.fill(1);
    ComputeShipRatingNorms();
    // The yard late in the century: merchant ships, then warships that need coal, or steel and fuel.
    const int yard[8] = {5, 6, 10, 0, 11, kCruiser, 13, kDreadnought};
    for (int i = 0; i < 8; ++i) City().GetOrder(43 + i)->fKind = int16_t(yard[i]);
    City().fCapacity[kSteelMill] = 40;
    const int unitKind = City().GetOrder(25)->fKind;
    ASSERT_EQ(kUnitOrderCosts[unitKind][kCostFirstCommodity], kArms);
    gSimMgr->fTurn = 300;
    struct Case {
        const char* what;
        int coal, iron, fuel; // stocks; the raw supply is none
        bool gathered;        // whether the class chosen can be gathered
    };
    const Case cases[] = {
        {"no coal or iron ore: nothing can be gathered", 0, 0, 28, false},
        {"coal and iron ore for a cruiser's steel", 40, 40, 0, true},
    };
    for (const Case& c : cases) {
        fPower->fTreasury = 875000;
        fPower->fSupply.fill(0);
        City().Stock(kCoal) = int16_t(c.coal);
        City().Stock(kIron) = int16_t(c.iron);
        City().Stock(kFuel) = int16_t(c.fuel);
        City().Stock(kSteel) = 1;
        City().Stock(kLumber) = 8;
        City().Stock(kFabric) = 0;
        fMinister->fArmsHeldBack = 0;
        fMinister->fPurchases.clear();
        for (int n = 43; n <= 50; ++n) City().GetOrder(n)->SetQuantity(0);
        City().GetOrder(25)->SetQuantity(0);
        EXPECT_EQ(AnyShipClassBuildable(kId), c.gathered) << c.what;
        // The navy's needs choose the class; the army's a unit after it.
        ForceNeeds needs{};
        for (int k = 0; k < 4; ++k) needs[size_t(kNavyNeedBase + k)] = 500;
        BuildChoice choice;
        ASSERT_TRUE(ChooseUnitToBuild(kId, needs, nullptr, choice)) << c.what;
        ASSERT_TRUE(choice.fIsShip) << c.what;
        EXPECT_EQ(fMinister->CanBuildShipClass(choice.fKind), c.gathered) << c.what;
        const int16_t arms = TShipOrder::GetNeed(int16_t(choice.fKind), 2);
        ASSERT_GT(arms, 0) << c.what;
        fMinister->OrderShip(choice.fKind);
        fMinister->OrderUnit(unitKind);
        City().Stock(kArms) = arms; // the ship's arms, or the unit's
        fMinister->PlaceMilitaryOrders();
        EXPECT_EQ(fMinister->fArmsHeldBack, c.gathered ? arms : 0) << c.what;
        EXPECT_EQ(City().GetOrder(25)->fQuantity, c.gathered ? 0 : 1) << c.what;
    }
}

// The arms held back for a ship come back to the stock every turn, before the purchase list is carried out:
// a ship that is no longer on the list leaves them to the army, and below the money floor, where nothing is
// ordered, they are the stock's again (they waited there for good while the treasury stayed low).
TEST_F(InteriorMinisterTest, ArmsHeldBackComeBackEveryTurn)
{
    const int unitKind = City().GetOrder(25)->fKind;
    gSimMgr->fTurn = 40;
    struct Case {
        const char* what;
        int32_t treasury;
        int arms;  // the stock after the city phase's orders
        int units; // the unit order's quantity
    };
    const int unitArms = kUnitOrderCosts[unitKind][kCostFirstAmount];
    const Case cases[] = {
        {"above the money floor: the army takes them", 50000, 15 - unitArms, 1},
        {"below the money floor: back in stock", -60001, 15, 0},
    };
    for (const Case& c : cases) {
        City().GetOrder(25)->SetQuantity(0);
        fPower->fTreasury = c.treasury;
        City().Stock(kArms) = 0;
        fMinister->fArmsHeldBack = 15;
        fMinister->fPurchases.clear();
        fMinister->OrderUnit(unitKind);
        fMinister->PlaceMilitaryOrders();
        EXPECT_EQ(fMinister->fArmsHeldBack, 0) << c.what;
        EXPECT_EQ(City().Stock(kArms), c.arms) << c.what;
        EXPECT_EQ(City().GetOrder(25)->fQuantity, c.units) << c.what;
    }
}

// While the power can build a warship of some kind, it orders only classes it can build: never the newest
// class of a kind whose materials it cannot gather, though that class rates best for the need. When it can
// build none, each kind offers its newest class as before.
TEST_F(InteriorMinisterTest, ShipsAreChosenOfClassesThePowerCanBuild)
{
    constexpr int kDreadnought = 12;
    gTechMgr->fWorldShipClass.fill(1);
    ComputeShipRatingNorms();
    City().GetOrder(43 + 7)->fKind = kDreadnought;
    fPower->fSupply.fill(0);
    City().Stock(kSteel) = 0;
    City().Stock(kFuel) = 0;
    City().Stock(kCoal) = 0;
    auto choices = [&]() {
        ForceNeeds needs{};
        for (int k = 0; k < 4; ++k) needs[size_t(kNavyNeedBase + k)] = 500;
        std::vector<int> classes;
        BuildChoice choice;
        while (classes.size() < 50 && ChooseUnitToBuild(kId, needs, nullptr, choice))
            classes.push_back(choice.fKind);
        return classes;
    };
    auto has = [](const std::vector<int>& v, int c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    City().Stock(kLumber) = 20;
    City().Stock(kFabric) = 20;
    ASSERT_FALSE(fMinister->CanBuildShipClass(kDreadnought));
    EXPECT_EQ(BuildableShipClassOfCategory(kId, GetShipClassCategory(kDreadnought)), 0);
    std::vector<int> made = choices();
    ASSERT_FALSE(made.empty());
    for (int c : made) EXPECT_TRUE(fMinister->CanBuildShipClass(c)) << c;
    // With the dreadnought's steel and fuel at hand it is built, and chosen as the rules choose.
    City().Stock(kSteel) = 30;
    City().Stock(kFuel) = 20;
    EXPECT_EQ(BuildableShipClassOfCategory(kId, GetShipClassCategory(kDreadnought)), kDreadnought);
    EXPECT_TRUE(has(choices(), kDreadnought));
    // Nothing can be built (no lumber, steel or fuel): the newest classes are offered as before.
    City().Stock(kLumber) = City().Stock(kFabric) = City().Stock(kSteel) = City().Stock(kFuel) = 0;
    for (int b : {kLumberMill, kTextileMill, kSteelMill}) City().fCapacity[size_t(b)] = 0;
    ASSERT_FALSE(AnyShipClassBuildable(kId));
    EXPECT_TRUE(has(choices(), kDreadnought));
}

// A merchant ship wished and cut short keeps the lumber, fabric and steel its class needs from the goods
// targets, while the class can be gathered: its want stands from turn to turn, the mill's making gathers in
// stock, and the ship is built. Turned into furniture and clothing at once, they never reached it: a power whose
// merchant ships were sunk (in debt, its reserve of materials nothing) built none again, could neither sell its
// goods nor import, and its debt only grew.
TEST_F(InteriorMinisterTest, AMerchantShipWishedKeepsItsMaterialsFromTheGoods)
{
    constexpr int kPaddleSteamer = 5, kClipper = 6; // lumber 6, steel 2, coal 10; lumber 6, fabric 2
    const int yard[8] = {kPaddleSteamer, kClipper, 10, 0, 11, 9, 13, 12};
    for (int i = 0; i < 8; ++i) City().GetOrder(43 + i)->fKind = int16_t(yard[i]);
    const int clipper = 44, steamer = 43;
    for (int b : {kLumberMill, kTextileMill, kFurnitureFactory, kClothingFactory})
        City().ChangeCapacity(int16_t(b), 10 - City().GetBuildingCapacity(int16_t(b)));
    gSimMgr->fTurn = 200;
    fPower->fSupply.fill(0);
    struct Case {
        const char* what;
        int wished; // the ship order wanted, or -1
        int furniture, clothing;
    };
    // 9 lumber and 5 fabric in debt (no reserve): 4 furniture and 2 clothing, less what the ship keeps.
    const Case cases[] = {
        {"no ship wished", -1, 4, 2},
        {"a clipper wished", clipper, 1, 1},
        {"a paddle steamer wished, but no coal within reach", steamer, 4, 2},
    };
    for (const Case& c : cases) {
        fPower->fTreasury = -70000;
        City().Stock(kLumber) = 9;
        City().Stock(kFabric) = 5;
        City().Stock(kCoal) = 0;
        fMinister->fWant.fill(0);
        if (c.wished >= 0) fMinister->fWant[size_t(c.wished)] = 1;
        fMinister->SetGoodsTargets();
        EXPECT_EQ(fMinister->fWant[kFurniture], c.furniture) << c.what;
        EXPECT_EQ(fMinister->fWant[kClothing], c.clothing) << c.what;
    }
    // Kept in stock, the clipper's lumber gathers from turn to turn, and the ship is built.
    City().fPopulation->SetWorkers(60, 60, 0); // labour for the furniture
    fMinister->fWant.fill(0);
    fMinister->fShipClassWanted = 2; // an indiaman: out of use, the clipper meets the wish
    City().Stock(kLumber) = 4;
    City().Stock(kFabric) = 2;
    for (int turn = 0; turn < 2; ++turn) {
        fMinister->PlaceMilitaryOrders();
        EXPECT_EQ(City().GetOrder(clipper)->fQuantity, turn) << turn;
        fMinister->SetGoodsTargets();
        fMinister->PlaceGoodsOrders();
        City().AddToStock(kLumber, 2); // the lumber mill's making
        City().GetOrder(clipper)->SetQuantity(0);
    }
}

// A wish for a merchant ship is met by the shipyard's order for the class wished, a trader or an indiaman.
// Once the freighter's technology has put the paddle steamer, the clipper and the freighter in the yard, no
// order builds either: the wish is met by the merchant order of most cargo the power can build, or of most
// cargo when it can build none (before, the wish stayed unmet for good and no merchant ship was built again).
TEST_F(InteriorMinisterTest, AMerchantShipIsOrderedAlsoOnceTradersAndIndiamenAreOutOfUse)
{
    constexpr int kIndiaman = 2, kPaddleSteamer = 5, kClipper = 6, kFreighter = 10;
    auto yard = [&](std::vector<int> classes) {
        for (int i = 0; i < 8; ++i) City().GetOrder(43 + i)->fKind = int16_t(classes[size_t(i)]);
    };
    auto orderOf = [&](int shipClass) {
        for (int n = 50; n >= 43; --n)
            if (City().GetOrder(n)->fKind == shipClass) return n;
        return -1;
    };
    fPower->fSupply.fill(0);
    auto stocks = [&](int lumber, int fabric, int steel, int coal) {
        City().Stock(kLumber) = int16_t(lumber);
        City().Stock(kFabric) = int16_t(fabric);
        City().Stock(kSteel) = int16_t(steel);
        City().Stock(kCoal) = int16_t(coal);
    };
    yard({1, 2, 5, 6, 3, 4, 7, 8});
    stocks(0, 0, 0, 0);
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), orderOf(kIndiaman))
        << "the class wished, buildable or not";
    yard({5, 6, 10, 0, 7, 8, 11, 9});
    stocks(20, 20, 0, 0);
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), orderOf(kClipper)) << "no coal: the clipper";
    stocks(20, 20, 2, 10);
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), orderOf(kPaddleSteamer)) << "coal for a steamer";
    stocks(20, 20, 8, 20);
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), orderOf(kFreighter))
        << "steel and coal for a freighter";
    stocks(0, 0, 0, 0);
    for (int b : {kLumberMill, kTextileMill, kSteelMill}) City().fCapacity[size_t(b)] = 0;
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), orderOf(kFreighter)) << "none buildable: most cargo";
    // The city phase places the order and the wish is met.
    gSimMgr->fTurn = 20;
    fPower->fTreasury = 10000;
    fMinister->fShipClassWanted = kIndiaman;
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(fMinister->fShipClassWanted, 0);
    yard({0, 0, 0, 0, 7, 8, 11, 9});
    EXPECT_EQ(fMinister->MerchantOrderFor(kIndiaman), -1) << "no merchant ship in the yard";
}

TEST_F(InteriorMinisterTest, AnEvenTurnNeverMakesARandomExpansion)
{
    for (int turn : {2, 4, 6, 8, 10, 12}) {
        gSimMgr->fTurn = int16_t(turn);
        fMinister->fExpansionDemand.fill(0);
        fMinister->fWant.fill(0);
        fMinister->PlanExpansions();
        for (int n = 53; n <= 59; ++n)
            EXPECT_EQ(City().GetOrder(n) ? City().GetOrder(n)->fQuantity : 0, 0) << turn << " " << n;
    }
}

TEST_F(InteriorMinisterTest, ASmallPopulationAsksForGrowthAndOrdersNoUnits)
{
    City().fPopulation->SetWorkers(3, 1, 0);
    gSimMgr->fTurn = 20;
    fMinister->fWant[60] = 0;
    fMinister->SetUnitRequest(0);
    fMinister->PlaceMilitaryOrders();
    EXPECT_EQ(fMinister->fWant[60], 2);
    EXPECT_EQ(fMinister->fCivilianKindToBuild, 0); // waits until the population is able
}

TEST(InsertTopN, KeepsTheBestScoresInDescendingOrder)
{
    std::vector<float> scores;
    std::vector<int> ids;
    SetRunTimeRandState(5);
    for (int i = 0; i < 6; ++i) InsertTopN(float(i % 4), i, scores, ids, 3);
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores, (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(ids[0], 3);
    InsertTopN(9, 42, scores, ids, 0);
    EXPECT_EQ(scores.size(), 3u);
}

} // namespace

namespace {

TEST_F(InteriorMinisterTest, WantsNoOwnLandCanMeetBecomeSupplyWeightAndShortage)
{
    const std::vector<int> noTiles;
    const std::vector<uint8_t> rail(size_t(kNumTiles), 0);
    for (int phase = 1; phase <= 5; ++phase) {
        fMinister->fWant[kCoal] = 10; // nothing to develop, no land outside the towns: the whole want
        fMinister->fWant[kIron] = 2;  // not more than 2 above the room: nothing
        fMinister->TallyResources(noTiles, rail);
        EXPECT_EQ(fMinister->fSupplyWeight[kCoal], 10);
        EXPECT_EQ(fMinister->fSupplyWeight[kIron], 0);
        EXPECT_EQ(fMinister->fResourceShortage[kCoal], phase);
        EXPECT_EQ(fMinister->fResourceShortage[kIron], 0);
        EXPECT_EQ(fMinister->fWant[kCoal], 0);
        EXPECT_EQ(fMinister->fCivilianWants[kCoal], 0);
        EXPECT_EQ(fMinister->fResourceWeight[kGold], 2);
    }
    fMinister->TallyResources(noTiles, rail);
    EXPECT_EQ(fMinister->fResourceShortage[kCoal], 0);
}

// Room to develop at home counts only on land a civilian may develop (its development class allows it):
// grain land of another class in a town's area is no room, and the want of grain becomes the weight that
// founds a town on the grain land outside the towns (which the rail then reaches).
TEST_F(InteriorMinisterTest, RoomToDevelopCountsOnlyLandACivilianMayDevelop)
{
    constexpr int kInTown = 3000, kOutside = 2000;
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(kOutside, around);
    std::vector<uint8_t> rail(size_t(kNumTiles), 0);
    rail[size_t(around[0])] = 2; // the outlying grain land lies next to the rail network
    const int cap = gTechMgr->GetResourceLevelCap(kId, kGrain);
    ASSERT_GT(cap, 0);
    for (int t : {kInTown, kOutside}) {
        TileRec& rec = gMapMgr->fTiles[size_t(t)];
        rec.fOwner = int8_t(kId);
        rec.fTerrain = 0;
        rec.fResource[0] = int8_t(kGrain);
        rec.fResource[1] = -1;
        rec.fResourceLevels = 0;
    }
    gMapMgr->SetServiceNumber(kInTown, 5);
    struct Case {
        int terrainClass;
        int room; // 4 a level to the cap, where a civilian may develop
    };
    for (const Case& c : {Case{1, 0}, Case{15, 0}, Case{2, 4 * cap}, Case{9, 4 * cap}}) {
        gMapMgr->fTiles[size_t(kInTown)].fTerrainClass = int8_t(c.terrainClass);
        fMinister->fResourceWeight[kGrain] = 0;
        fMinister->fWant[kGrain] = 10;
        fMinister->TallyResources({kInTown, kOutside}, rail);
        EXPECT_EQ(fMinister->fCivilianWants[kGrain], c.room) << "class " << c.terrainClass;
        EXPECT_EQ(fMinister->fResourceWeight[kGrain], 10 - c.room > 2 ? 10 - c.room : 0)
            << "class " << c.terrainClass;
    }
}

// A town's site is rated by what a town there could gather: a deposit of coal nobody has opened (miners open
// mines only near towns) makes the site beside it the town target when coal is wanted, before a bare site
// the rails reach as well; the deposit stays closed.
TEST_F(InteriorMinisterTest, AnUnopenedDepositMakesTheSiteBesideItTheTownTarget)
{
    const int bare = MakeTileIndex(30, 40), site = MakeTileIndex(40, 40);
    const int deposit = GetNeighborTile(site, kDirEast);
    for (int t : {bare, site, deposit}) {
        TileRec& rec = gMapMgr->fTiles[size_t(t)];
        rec.fOwner = int8_t(kId);
        rec.fTerrain = 0;
        rec.fTerrainClass = 2;
        rec.fResource[0] = rec.fResource[1] = -1;
        rec.fResourceLevels = 0;
    }
    gMapMgr->fTiles[size_t(deposit)].fResource[0] = int8_t(kCoal);
    std::vector<uint8_t> rail(size_t(kNumTiles), 0), port(size_t(kNumTiles), 0);
    rail[size_t(bare)] = rail[size_t(site)] = 2; // both within the rails' reach
    std::vector<TPlanningInteriorMinister::TownSite> sites;
    fMinister->FindTownSites({bare, site, deposit}, rail, port, sites);
    fMinister->fTownTarget = -1;
    fMinister->fResourceWeight.fill(0);
    fMinister->fResourceWeight[kCoal] = 10;
    fMinister->ChooseTownSiteFor(kCoal, sites);
    EXPECT_EQ(fMinister->fTownTarget, site);
    EXPECT_EQ(gMapMgr->GetResourceLevel(deposit, true), 0);
}

TEST_F(InteriorMinisterTest, StepTowardNetworkFollowsFallingDistances)
{
    std::vector<uint8_t> map(size_t(kNumTiles), 0);
    const int a = MakeTileIndex(10, 10), b = MakeTileIndex(11, 10), c = MakeTileIndex(12, 10);
    map[size_t(a)] = 1;
    map[size_t(b)] = 2;
    map[size_t(c)] = 3;
    int previous = -1;
    EXPECT_EQ(StepTowardNetwork(c, map, previous), a);
    EXPECT_EQ(previous, b);
    EXPECT_EQ(StepTowardNetwork(a, map, previous), a);
    EXPECT_EQ(previous, a);
}

// A town target beyond the rails and off the coast is reached by a port on the nearest coast of the port
// network: the engineer builds it there, also when its last job left it standing on that tile; only
// another of the power's civilians at work there keeps it back.
TEST_F(InteriorMinisterTest, AnEngineerBuildsThePortTowardATargetAlsoFromTheTileItStandsOn)
{
    struct Case {
        bool standsOnCoast, otherCivilianThere;
        bool builds;
    };
    const Case cases[] = {{false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
    // Three inland tiles in a row: the coast of the port network (distance 1), then the target at 3.
    const int coast = MakeTileIndex(40, 40), between = MakeTileIndex(41, 40), target = MakeTileIndex(42, 40);
    std::vector<uint8_t> rail(size_t(kNumTiles), 0), port(size_t(kNumTiles), 0);
    port[size_t(coast)] = 1;
    port[size_t(between)] = 2;
    port[size_t(target)] = 3;
    ASSERT_FALSE(gMapMgr->CanHavePort(target));
    const int home = fPower->fCapitalTile;
    for (const Case& c : cases) {
        for (TCivUnit* unit : std::vector<TCivUnit*>(fPower->fCivilians)) unit->Free();
        auto* engineer = new TCivUnit;
        const int from = c.standsOnCoast ? coast : home;
        engineer->Init(4, from, fPower);
        if (c.otherCivilianThere) (new TCivUnit)->Init(0, coast, fPower);
        fMinister->fTownTarget = int16_t(target);
        fMinister->SendEngineer(*engineer, rail, port);
        EXPECT_EQ(engineer->fOrder, c.builds ? 7 : 0) << c.standsOnCoast << " " << c.otherCivilianThere;
        EXPECT_EQ(engineer->fLocation, c.builds ? coast : from);
        if (c.builds) EXPECT_EQ(engineer->fTarget, coast);
    }
}

// An unconnected town is the engineer's town target only when the engineer can reach it: by rail within 9 steps
// of the network, by a port on its own tile, or by a port on the coast of the port network 3 or more steps away.
// One it cannot reach was chosen and dropped again every phase, and the engineer stood idle for good (up to
// 143 turns in a game), founding no town and fortifying nothing.
TEST_F(InteriorMinisterTest, AnUnconnectedTownTheEngineerCannotReachIsNotItsTarget)
{
    const int tile = MakeTileIndex(42, 40);
    ASSERT_FALSE(gMapMgr->CanHavePort(tile));
    for (TTown* town : fPower->fTowns) town->fConnected = 1;
    auto* town = new TTown;
    town->Init("Inland", tile, false, kId);
    fPower->fTowns.push_back(town);
    struct Case {
        int rail, port; // distances of the town's tile
        bool chosen;
    };
    const Case cases[] = {{0, 0, false}, {0, 2, false}, {11, 0, false}, {10, 2, false},
                          {5, 0, true},  {9, 0, true},  {0, 3, true},   {11, 7, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> rail(size_t(kNumTiles), 0), port(size_t(kNumTiles), 0);
        rail[size_t(tile)] = uint8_t(c.rail);
        port[size_t(tile)] = uint8_t(c.port);
        fMinister->fTownTarget = -1;
        fMinister->ChooseTownToConnect(rail, port);
        EXPECT_EQ(fMinister->fTownTarget, c.chosen ? tile : -1) << "rail " << c.rail << ", port " << c.port;
    }
}

} // namespace

namespace {

TEST_F(InteriorMinisterTest, WorkersGetUpToTwoClothingAndFurnitureAndLumberIsHeldBackWithoutFurniture)
{
    struct Case {
        int16_t clothing, furniture, lumber;
        int16_t givenClothing, givenFurniture, heldBack;
    };
    const Case cases[] = {
        {5, 5, 10, 2, 2, 0}, {1, 0, 10, 1, 0, 2}, {0, 0, 1, 0, 0, 0}, {0, 3, 0, 0, 2, 0}, {2, 1, 2, 2, 1, 0},
    };
    for (const Case& c : cases) {
        // Enough workers of every grade: the plan trains and grows nothing that would use the goods.
        City().fPopulation->SetWorkers(60, 60, 0);
        fMinister->fLabourShortfall = 0;
        fMinister->fWant[60] = 0;
        fMinister->fLumberHeldBack = 0;
        City().Stock(kClothing) = c.clothing;
        City().Stock(kFurniture) = c.furniture;
        City().Stock(kLumber) = c.lumber;
        fMinister->PlanLabour();
        EXPECT_EQ(City().fGoodsAllotment[0], c.givenClothing) << c.clothing;
        EXPECT_EQ(City().fGoodsAllotment[1], c.givenFurniture) << c.furniture;
        EXPECT_EQ(City().Stock(kClothing), c.clothing - c.givenClothing);
        EXPECT_EQ(City().Stock(kFurniture), c.furniture - c.givenFurniture);
        EXPECT_EQ(fMinister->fLumberHeldBack, c.heldBack);
        EXPECT_EQ(City().Stock(kLumber), c.lumber - c.heldBack);
    }
}

// Power 2 holds its capital province 2 (between the great powers 1 and 3) and province 9, whose neighbours
// are province 8 of a nation and province 10, given to the power too.
class FortifyTest : public InteriorMinisterTest {
protected:
    void SetUp() override
    {
        InteriorMinisterTest::SetUp();
        for (int province : {9, 10}) gMapMgr->fProvinces[size_t(province)].fOwner = int8_t(kId);
        fPower->fProvinces = {2, 9};
    }
    ProvinceRec& Province(int p) { return gMapMgr->fProvinces[size_t(p)]; }
};

TEST_F(FortifyTest, ExposedProvincesBorderAnotherPowerOrNoOne)
{
    EXPECT_TRUE(IsProvinceExposed(2));
    EXPECT_FALSE(IsProvinceExposed(9));
    Province(8).fOwner = -1;
    EXPECT_TRUE(IsProvinceExposed(9));
    Province(8).fOwner = 4;
    EXPECT_TRUE(IsProvinceExposed(9));
    Province(8).fOwner = 8;
    EXPECT_FALSE(IsProvinceExposed(9));
}

TEST_F(FortifyTest, TheProvinceMostWorthFortifyingWeighsExposureValueAndOwnNeighbours)
{
    struct Case {
        int value2, value9;
        float exposedNeed;
        int fortLevel2;
        int expected;
    };
    // Province 2 scores (need + 1) x its value; province 9 its value x 1.5 (one neighbour of two is the
    // power's own).
    const Case cases[] = {
        {100, 100, 3, 0, 2},
        {100, 300, 3, 0, 9},
        {100, 200, 2, 0, 2}, // a tie keeps the first
        {900, 10, 3, 1, 9},  // level 1 is all the technology allows
    };
    for (const Case& c : cases) {
        Province(2).fEvaluation = c.value2;
        Province(9).fEvaluation = c.value9;
        Province(2).fFortLevel = uint8_t(c.fortLevel2);
        fPower->fExposedArmyNeed = c.exposedNeed;
        EXPECT_EQ(ChooseProvinceToFortify(kId), c.expected) << c.value2 << " " << c.value9;
    }
    Province(9).fFortLevel = 1;
    EXPECT_EQ(ChooseProvinceToFortify(kId), -1);
    EXPECT_EQ(ChooseProvinceToFortify(0), -1);  // a person's power
    EXPECT_EQ(ChooseProvinceToFortify(10), -1); // a nation
}

TEST_F(FortifyTest, AnIdleEngineerFortifiesWhenTheTreasuryPaysForTheNextLevel)
{
    struct Case {
        int32_t treasury;
        bool otherUnitThere;
        bool fortifies;
    };
    const Case cases[] = {{5000, false, true}, {4999, false, false}, {100000, true, false}};
    Province(9).fFortLevel = 1; // only province 2 is left
    const int capital = Province(2).fCapitalTile;
    const int away = Province(2).fTiles[2];
    for (const Case& c : cases) {
        for (TCivUnit* unit : std::vector<TCivUnit*>(fPower->fCivilians)) unit->Free();
        auto* engineer = new TCivUnit;
        engineer->Init(4, away, fPower);
        if (c.otherUnitThere) (new TCivUnit)->Init(0, capital, fPower);
        fPower->fTreasury = c.treasury;
        fMinister->FortifyWithIdleEngineer();
        EXPECT_EQ(engineer->fOrder, c.fortifies ? 12 : 0) << c.treasury;
        EXPECT_EQ(engineer->fLocation, c.fortifies ? capital : away);
    }
}

// A civilian given work goes only where a civilian of its power may stand and work: the power's own land, or
// land it bought from a minor nation for the resources that may be developed there. A tile beside the town
// target that another great power owns (even one marked bought by this power), that a nation owns unbought or
// that another power bought, or that no country owns, is no job: nobody is sent there.
TEST_F(InteriorMinisterTest, CiviliansWorkBesideTheTownTargetOnlyOnOwnOrBoughtLand)
{
    constexpr int kRival = 4, kNation = 9;
    constexpr int kMinerKind = 0, kFarmerKind = 2;
    // No town's land offers work: only the town target and its neighbours do.
    const std::vector<TTown*> towns = fPower->fTowns;
    fPower->fTowns.clear();
    for (TCivUnit* unit : std::vector<TCivUnit*>(fPower->fCivilians)) unit->Free();
    const int target = MakeTileIndex(40, 40);
    const int beside = GetNeighborTile(target, kDirEast);
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(target, around);
    for (int t : around) {
        TileRec& rec = gMapMgr->fTiles[size_t(t)];
        rec.fOwner = int8_t(kId);
        rec.fLandBuyer = -1;
        rec.fTerrainClass = 1; // no development here
        rec.fResource[0] = rec.fResource[1] = -1;
    }
    TileRec& site = gMapMgr->fTiles[size_t(target)];
    site.fOwner = int8_t(kId);
    site.fTerrainClass = 2;
    site.fResource[0] = site.fResource[1] = -1;
    fMinister->fTownTarget = int16_t(target);
    struct Case {
        int owner, buyer, resource, kind;
        bool works;
        const char* what;
    };
    const Case cases[] = {
        {kId, -1, kCoal, kMinerKind, true, "coal on own land"},
        {kId, -1, kGrain, kFarmerKind, true, "grain on own land"},
        {kRival, -1, kCoal, kMinerKind, false, "coal on another great power's land"},
        {kRival, kId, kCoal, kMinerKind, false, "another great power's land marked bought by this power"},
        {kNation, -1, kCoal, kMinerKind, false, "coal on a nation's land nobody bought"},
        {kNation, kRival, kCoal, kMinerKind, false, "coal on a nation's land another power bought"},
        {kNation, kId, kCoal, kMinerKind, true, "coal on a nation's land this power bought"},
        {kNation, kId, kGrain, kFarmerKind, false, "grain on a nation's land this power bought"},
        {-1, kId, kCoal, kMinerKind, false, "a tile of no country marked bought by this power"},
    };
    for (const Case& c : cases) {
        TileRec& rec = gMapMgr->fTiles[size_t(beside)];
        rec.fOwner = int8_t(c.owner);
        rec.fLandBuyer = int8_t(c.buyer);
        rec.fTerrainClass = 2;
        rec.fResource[0] = int8_t(c.resource);
        rec.fResource[1] = -1;
        gMapMgr->SetResourceLevel(beside, IsMineralResource(c.resource), 0, false);
        ASSERT_GT(gMapMgr->GetBestAllowedLevel(beside, IsMineralResource(c.resource) ? 1 : 0, kId), 0) << c.what;
        auto* unit = new TCivUnit;
        unit->Init(c.kind, target, fPower);
        fMinister->AssignCivilianJobs({});
        EXPECT_EQ(unit->fOrder, c.works ? 10 : 0) << c.what;
        EXPECT_EQ(unit->fLocation, c.works ? beside : target) << c.what;
        unit->Free();
    }
    fPower->fTowns = towns;
}

TEST_F(InteriorMinisterTest, MinersGoToMineralsAroundTheTownsAndOneIsAskedForWhenThereIsNone)
{
    ASSERT_FALSE(fPower->fTowns.empty());
    for (TCivUnit* unit : std::vector<TCivUnit*>(fPower->fCivilians)) unit->Free();
    const int town = fPower->fTowns.front()->fTile;
    // A coal field next to the town, in its area and undeveloped.
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(town, around);
    const int coal = around[0];
    TileRec& field = gMapMgr->fTiles[size_t(coal)];
    field.fOwner = int8_t(kId);
    field.fServedBy = gMapMgr->fTiles[size_t(town)].fServedBy;
    field.fTerrainClass = 0;
    field.fResource[0] = int8_t(kCoal);
    field.fResource[1] = -1;
    gMapMgr->SetResourceLevel(coal, true, 0, false);
    ASSERT_GT(gMapMgr->GetBestAllowedLevel(coal, 1, kId), 0);
    auto* miner = new TCivUnit;
    miner->Init(0, town, fPower);
    fMinister->SetUnitRequest(-1);
    fMinister->DevelopMinesNearTowns();
    EXPECT_EQ(miner->fOrder, 10);
    EXPECT_EQ(miner->fTarget, coal);
    EXPECT_EQ(miner->fLocation, coal);
    EXPECT_EQ(fMinister->fCivilianKindToBuild, -1); // the power has a miner
    miner->Free();
    // None at all: one is asked for, unless one is already ordered.
    City().GetOrder(34)->fQuantity = 1;
    fMinister->DevelopMinesNearTowns();
    EXPECT_EQ(fMinister->fCivilianKindToBuild, -1);
    City().GetOrder(34)->fQuantity = 0;
    fMinister->DevelopMinesNearTowns();
    EXPECT_EQ(fMinister->fCivilianKindToBuild, 0);
}

} // namespace
