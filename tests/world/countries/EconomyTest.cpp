// Great powers' turn economy: the money lenders, territory linked by rail and ports, what the
// territory yields, provinces that develop, transport and the other steps of the turn.
#include <gtest/gtest.h>

#include "tests/world/DiplomacyTestSupport.h"
#include "world/hooks/StrengthHooks.h"
#include "world/map/TTown.h"
#include "world/text/TextFormat.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using diptest::DipWorld;

namespace {

// --- Money lenders -------------------------------------------------------------------------------

TEST(MoneyLenders, DebtAboveTheCreditLineRuinsThePowerInItsFourthTurn)
{
    // Each difficulty starts a fresh world, so the debt count begins anew. The treasury is not
    // reset between the four turns, which keeps the power above its credit line throughout, and
    // the message changes with each turn until the last one reports ruin.
    for (int d = 0; d < 5; ++d) {
        DipWorld world;
        world.fSim.fDifficulty = int16_t(d);
        TGreatPower* p = world.MakePower(0);
        // The line is kept in hundredths and moves a tenth of the way towards income each turn.
        // With base credit B, (90 x 100B + 1000 x B) / 100 is 100B again, so the expectation after
        // each turn can use the same figure.
        p->fCreditLimit = kBaseCredit[d] * 100; // the line the lenders keep when income is the base
        p->fTreasury = -1000000;
        const bool ruined[4] = {false, false, false, true};
        const char* items[4] = {"lenders2", "lenders3", "lenders1", "lenders4"};
        for (int turn = 0; turn < 4; ++turn) {
            world.fPrompts.fMessages.clear();
            EXPECT_EQ(p->PayMoneyLenders(), ruined[turn]) << "difficulty " << d << " turn " << turn;
            // The assertion ends the test before front() is called on an empty list.
            ASSERT_FALSE(world.fPrompts.fMessages.empty()) << d << " " << turn;
            EXPECT_EQ(world.fPrompts.fMessages.front(), items[turn]) << d << " " << turn;
            EXPECT_EQ(p->fCreditLimit, kBaseCredit[d] * 100) << d;
        }
        // The first turn above the line sets the count straight to 3, and each further turn adds
        // one: 3, 4, 5, 6. Ruin comes with the 6.
        EXPECT_EQ(p->fDebtTurns, 6);
    }
}

TEST(MoneyLenders, InterestOnADebtOf1000AtRate8Is40)
{
    DipWorld world;
    world.fSim.fDifficulty = 0;
    TGreatPower* p = world.MakePower(0);
    p->fCreditLimit = 100000; // credit 1000
    p->fInterestRate = 8;
    p->fTreasury = -1000;
    EXPECT_FALSE(p->PayMoneyLenders());
    // The interest is debt x rate / 200, so 1000 x 8 / 200 = 40. It is taken from the treasury at
    // once and deepens the debt to 1040.
    EXPECT_EQ(p->fInterestPaid, 40);
    EXPECT_EQ(p->fTreasury, -1040);
    EXPECT_EQ(p->fInterestRate, 8);
    // A debt exactly equal to the credit still counts as within the line: state 2, not 3, and no
    // rise of the rate on this first turn.
    EXPECT_EQ(p->fDebtTurns, 2);
}

// One turn of the lenders, before and after. The debt count doubles as a state: 0 solvent, 1 a
// small debt, 2 a larger one within the line, 3 and up a debt above it. What the rate does depends
// on the count before the turn as well as on the treasury.
struct LenderCase {
    int32_t treasury;
    int8_t debtTurnsBefore;
    int8_t rateBefore;
    int8_t debtTurnsAfter;
    int8_t rateAfter;
    int32_t interest;
};

// A treasury of exactly 0 is solvent. Coming from a debt, its rate of 3 would fall by 2 to 1 and
// is held at 2.
TEST(MoneyLenders, DebtStatesAndRates)
{
    // Difficulty 0: credit 1000, rate falls by 2 to at least 2, rises by 1 to at most 20.
    const LenderCase cases[] = {
        {500, 3, 8, 0, 6, 0},     // solvent again: the rate falls
        {500, 0, 8, 0, 8, 0},     // solvent all along: no change
        {0, 1, 3, 0, 2, 0},       // the fall stops at the minimum
        {-500, 0, 8, 1, 8, 20},   // a small debt: no rate change
        {-900, 0, 8, 2, 8, 36},   // within the line, first turn: no rise
        {-900, 2, 8, 2, 9, 41},   // within the line again: the rate rises
        {-900, 2, 20, 2, 20, 90}, // ... but not above the maximum
        {-1001, 0, 8, 3, 9, 46},  // above the line: a rise at once
    };
    // Interest is charged at the rate already changed in the same turn and is rounded up. A debt
    // of 900 going from 8 to 9 costs 900 x 9 / 200 = 40.5, so 41, and 1001 at 9 costs 45.045, so
    // 46.
    for (const LenderCase& c : cases) {
        DipWorld world;
        world.fSim.fDifficulty = 0;
        TGreatPower* p = world.MakePower(0);
        p->fCreditLimit = 100000;
        p->fTreasury = c.treasury;
        p->fDebtTurns = c.debtTurnsBefore;
        p->fInterestRate = c.rateBefore;
        EXPECT_FALSE(p->PayMoneyLenders());
        EXPECT_EQ(p->fDebtTurns, c.debtTurnsAfter) << c.treasury << " " << int(c.debtTurnsBefore);
        EXPECT_EQ(p->fInterestRate, c.rateAfter) << c.treasury << " " << int(c.debtTurnsBefore);
        EXPECT_EQ(p->fInterestPaid, c.interest) << c.treasury;
        EXPECT_EQ(p->fTreasury, c.treasury - c.interest);
    }
}

TEST(MoneyLenders, ADebtOf900TwiceRaisesTheRateOnTheSecondTurnOnly)
{
    DipWorld world;
    world.fSim.fDifficulty = 0;
    TGreatPower* p = world.MakePower(0);
    p->fCreditLimit = 100000;
    p->fInterestRate = 8;
    p->fTreasury = -900;
    p->PayMoneyLenders();
    EXPECT_EQ(p->fInterestRate, 8);
    // The first turn's interest of 36 left the treasury at -936. Setting it back gives both turns
    // the same debt, so the earlier debt state alone accounts for the rise.
    p->fTreasury = -900;
    p->PayMoneyLenders();
    EXPECT_EQ(p->fInterestRate, 9);
}

TEST(MoneyLenders, TheCreditLineFollowsIncome)
{
    DipWorld world;
    world.fSim.fDifficulty = 2;
    TGreatPower* p = world.MakePower(0);
    p->fCreditLimit = 50000;
    // Income here is the sales of 3000, gold for 400, gems for 500 and 100 of minor trade: 4000
    // together.
    p->fSalesTotal = 3000;
    p->fTransport[kGold] = 2; // 400
    p->fTransport[kGems] = 1; // 500
    p->fMinorTrade[0][3] = 100;
    p->fTreasury = 10;
    p->PayMoneyLenders();
    // The old line weighs 90 parts and income 10, scaled by 100: (4500000 + 4000000) / 100 =
    // 85000, a credit of 850.
    EXPECT_EQ(p->fCreditLimit, (90 * 50000 + 1000 * 4000) / 100);
    // Income below the base credit counts as the base credit.
    p->fSalesTotal = 0;
    // Gold and gems count as income too, so they must go along with the sales and the minor trade
    // to bring income down to zero.
    p->fTransport.fill(0);
    p->fMinorTrade[0][3] = 0;
    const int32_t before = p->fCreditLimit;
    p->PayMoneyLenders();
    EXPECT_EQ(p->fCreditLimit, (90 * before + 1000 * kBaseCredit[2]) / 100);
}

TEST(MoneyLenders, ForcedSaleSellsTheDearestGoodsUntilTheDebtIsCovered)
{
    DipWorld world;
    world.fSim.fDifficulty = 2;
    // The sale reads in running text: the names inside a sentence, not the labels.
    world.fSim.fStringLists[kListCommodityNames] = std::vector<std::string>(23, "Goods");
    // Both lists are filled with different words, so a message built from the labels would show
    // "Goods" and fail the comparison below.
    world.fSim.fStringLists[kListCommodityNamesInText] = std::vector<std::string>(23, "goods");
    world.fSim.fStringLists[kListCommodityNamesInText][15] = "hardware";
    world.fSim.fStringLists[kListCommodityNamesInText][14] = "furniture";
    TGreatPower* p = world.MakePower(0);
    // The stocks are emptied first so that the sale finds just the three goods set here.
    p->fCity->fStocks.fill(0);
    p->SetStock(15, 10); // first in the lenders' order
    p->SetStock(14, 4);
    p->SetStock(7, 50);             // last: not reached
    world.fTrade.SetPrice(15, 100); // 10 x 100 / 4 = 250
    // The amount is multiplied before the division by 4. Dividing the price first, in whole
    // numbers, would give 4 x 25 = 100 and lose one.
    world.fTrade.SetPrice(14, 101); // 4 x 101 / 4 = 101
    p->fTreasury = -300;
    p->fDebtTurns = 4; // below the forced-sale count: nothing happens
    p->SellStocksToLenders();
    EXPECT_EQ(p->GetStock(15), 10);
    p->fDebtTurns = 5;
    p->SellStocksToLenders();
    // The hardware brings 250 and leaves a debt of 50, so the furniture goes as well. A good is
    // sold whole: two pieces of furniture would have covered the 50, yet all four go and the
    // treasury ends at 51. With the debt covered, the sale stops before commodity 7.
    EXPECT_EQ(p->GetStock(15), 0);
    EXPECT_EQ(p->GetStock(14), 0);
    EXPECT_EQ(p->GetStock(7), 50);
    EXPECT_EQ(p->fTreasury, -300 + 351);
    ASSERT_EQ(world.fPrompts.fMessages.size(), 1u);
    // The message joins the lenders' first list item, the total raised and the goods in the order
    // they were sold.
    EXPECT_EQ(world.fPrompts.fMessages[0], "lenders0$351: \n10 hardware, 4 furniture");
}

TEST(Economy, UpkeepIsPaidStraightFromTheTreasury)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    world.fTech.fUpkeepRate = 3;
    // Init is given the power as owner, which is the unit's one link to it here; the test does not
    // add it to a list by hand.
    auto* unit = new TMilitaryUnit; // kind 15 costs 4 Arms: an army size of 4
    unit->Init(15, -1, p, 0);
    // One ship of the line: a fleet figure of 5 troops.
    gListShipsOf = [](int, std::vector<ShipFigureRec>& out) { out.assign(1, ShipFigureRec{4, 0, -1, 0}); };
    p->fTreasury = 1000;
    // Army 4 and fleet 5 make 9, times the rate of 3 gives 27.
    EXPECT_EQ(p->PayUpkeep(), 27);
    EXPECT_EQ(p->fUpkeep, 27);
    EXPECT_EQ(p->fTreasury, 973);
}

// --- Territory ----------------------------------------------------------------------------------

// A strip of land of power 0 along row 10, with rails as asked, and towns placed on it.
class Territory {
public:
    // The world owns the power and frees it in its destructor through gCountries, so this class
    // holds a plain pointer and needs no destructor of its own.
    DipWorld world;
    TGreatPower* power;
    static constexpr int kRow = 10;
    static int Tile(int column) { return MakeTileIndex(column, kRow); }

    Territory()
    {
        // Towns the new power may already have are freed and the list is cleared, so that the
        // network consists of what a test adds and no freed pointer stays behind.
        power = world.MakePower(0);
        for (TTown* t : power->fTowns) TObject::Free(t);
        power->fTowns.clear();
        for (int column = 0; column < 20; ++column) {
            TileRec& t = world.fMap.fTiles[size_t(Tile(column))];
            t.fTerrain = 0;
            t.fTerrainClass = 1;
            t.fOwner = 0;
            t.fProvince = 0;
        }
    }

    TTown* AddTown(int column, bool coastal, bool capital = false)
    {
        auto* town = new TTown;
        town->Init("Town", Tile(column), coastal, 0);
        power->fTowns.push_back(town);
        // The capital tile is where the rail walk starts, so a test of connections needs one town
        // added with this flag.
        if (capital) power->fCapitalTile = Tile(column);
        return town;
    }

    // Rails both ways between neighbouring columns from..to.
    void Rail(int from, int to)
    {
        // Each tile keeps its own rail directions, so a link has to be written on both tiles.
        // Rail(2, 8) makes six links and touches columns 2 to 8, both ends included.
        for (int c = from; c < to; ++c) {
            world.fMap.fTiles[size_t(Tile(c))].fRails |= DirectionBit(kDirEast);
            world.fMap.fTiles[size_t(Tile(c + 1))].fRails |= DirectionBit(kDirWest);
        }
    }
};

// The sea access hook is handed just a tile, so the blockades sit in a table outside the function.
// The table outlives a test case and must be cleared before each one.
bool sBlockaded[kNumTiles];
bool OpenUnlessBlockaded(int tile)
{
    // The tile is checked before it indexes the table; an invalid tile counts as open.
    return !(IsValidTile(tile) && sBlockaded[tile]);
}

// A layout of one capital and three towns with the connections it should give. The depot at column
// 8 can be reached by rail alone, the far port at column 16 by sea alone, since no case lays rails
// that far.
struct ConnectionCase {
    const char* what;
    bool capitalCoastal;
    int railTo;         // rails from the capital (column 2) to this column; -1 none
    bool blockadeTown;  // the coastal town at column 12 is blockaded
    bool expectPort;    // the coastal town at column 12
    bool expectDepot;   // the inland town at column 8
    bool expectFarPort; // a second coastal town at column 16 (no depot)
    bool portHasDepot;  // the coastal town at column 12 also has a depot
};

TEST(Territory, TownsConnectedToTheCapital)
{
    // A town joins by rail from the capital or by sea from an open port already in the network.
    // With rails from 2 to 12 and port 12 open, the walk passes the depot at 8, reaches the port
    // and so links the far port at 16. With port 12 blockaded the sea link is lost: the far port
    // stays cut off, and port 12 itself joins just when it has a depot to receive the rails.
    const ConnectionCase cases[] = {
        {"a port capital links every open port, even without rails", true, -1, false, true, false, true,
         false},
        {"a depot on the capital's rails is connected", false, 8, false, false, true, false, false},
        {"rails reaching an open port link every open port", false, 12, false, true, true, true, false},
        {"a blockaded port with a depot is connected by rail only", false, 12, true, true, true, false, true},
        {"a blockaded port without a depot links nothing", false, 12, true, false, true, false, false},
        {"a blockaded port off the rails is cut off", true, -1, true, false, false, true, false},
    };
    for (const ConnectionCase& c : cases) {
        Territory t;
        std::fill(std::begin(sBlockaded), std::end(sBlockaded), false);
        // This must follow the making of the Territory. Its world saves the hook it finds and puts
        // it back at the end of the case, so a hook installed earlier would be saved as the
        // original and remain after the test.
        gHasOpenSeaAccess = OpenUnlessBlockaded;
        TTown* capital = t.AddTown(2, c.capitalCoastal, true);
        TTown* depot = t.AddTown(8, false);
        TTown* port = t.AddTown(12, true);
        TTown* farPort = t.AddTown(16, true);
        port->fHasDepot = c.portHasDepot ? 1 : 0;
        if (c.railTo >= 0) t.Rail(2, c.railTo);
        if (c.blockadeTown) sBlockaded[Territory::Tile(12)] = true;
        t.power->MarkConnectedTowns(nullptr);
        EXPECT_EQ(port->fConnected, c.expectPort) << c.what;
        EXPECT_EQ(depot->fConnected, c.expectDepot) << c.what;
        EXPECT_EQ(farPort->fConnected, c.expectFarPort) << c.what;
        EXPECT_TRUE(capital->fConnected) << c.what;
    }
}

TEST(Territory, TheRailWalkFollowsBranchesAndStopsAtForeignLand)
{
    Territory t;
    t.AddTown(2, false, true);
    TTown* east = t.AddTown(9, false);
    TTown* beyond = t.AddTown(14, false);
    // The rails run on through the foreign column 12 to column 14, so ownership alone can stop the
    // walk.
    t.Rail(2, 14);
    // A branch north-east from column 5.
    const int branch = GetNeighborTile(Territory::Tile(5), kDirNorthEast);
    t.world.fMap.fTiles[size_t(Territory::Tile(5))].fRails |= DirectionBit(kDirNorthEast);
    t.world.fMap.fTiles[size_t(branch)].fRails |= DirectionBit(kDirSouthWest);
    // The branch tile lies outside row 10, where the constructor gave no land to power 0. Without
    // this owner the walk would treat it as foreign.
    t.world.fMap.fTiles[size_t(branch)].fOwner = 0;
    // AddTown places towns on row 10 only, so this one is made and listed by hand.
    TTown* north = new TTown;
    north->Init("North", branch, false, 0);
    t.power->fTowns.push_back(north);
    // Column 12 belongs to another country: the walk stops there.
    t.world.fMap.fTiles[size_t(Territory::Tile(12))].fOwner = 3;
    std::vector<uint8_t> marks;
    t.power->MarkConnectedTowns(&marks);
    // The walk sizes the empty vector to one mark per tile; the assertion protects the indexing
    // further down.
    ASSERT_EQ(marks.size(), size_t(kNumTiles));
    EXPECT_TRUE(east->fConnected);
    EXPECT_TRUE(north->fConnected);
    EXPECT_FALSE(beyond->fConnected);
    EXPECT_EQ(marks[size_t(Territory::Tile(11))], 1);
    EXPECT_EQ(marks[size_t(Territory::Tile(12))], 0);
}

// A constant yield, whatever is asked, makes the expected supply a matter of which resource slots
// are covered.
int FixedOutput(int, int)
{
    return 3;
}

TEST(Territory, CollectedProductionFromCoveredTiles)
{
    Territory t;
    gGetResourceOutput = FixedOutput;
    TileRec* tiles = t.world.fMap.fTiles.data();
    t.AddTown(2, true, true); // a port capital covers with value 2
    const int capital = Territory::Tile(2);
    // East neighbour: land with two resources and a coast piece.
    TileRec& land = tiles[capital + 1];
    land.fResource[0] = kCotton;
    land.fResource[1] = kCoal;
    land.fPiece = 3;
    // North-east neighbour: water of the port.
    const int water = GetNeighborTile(capital, kDirNorthEast);
    tiles[water].fTerrain = kSeaTerrain;
    tiles[water].fTerrainClass = 0;
    tiles[water].fOwner = 30;
    tiles[water].fProvince = -1;
    // A tile out of reach with a resource adds nothing.
    tiles[Territory::Tile(15)].fResource[0] = kIron;
    // The province's capital tile adds its developed figures.
    t.world.fMap.fProvinces[0].fCapitalTile = int16_t(capital);
    t.world.fMap.fProvinces[0].fDevelopment[1] = 2; // fabric
    // An allotment left from before, for a good that will have no supply. The collection must cut
    // it to 0 and give the 5 units of transport back.
    t.power->fTransport[kIron] = 5;                 // more than will be supplied
    t.power->fTransportUsed = 5;
    t.power->CollectTerritoryProduction();
    // Both resource slots of the tile count, each with one yield of 3. The coverage value of 2
    // does not double them; it matters for fish, which come one from the coast piece and one from
    // the water tile.
    EXPECT_EQ(t.power->fSupply[kCotton], 3);
    EXPECT_EQ(t.power->fSupply[kCoal], 3);
    EXPECT_EQ(t.power->fSupply[kIron], 0);
    EXPECT_EQ(t.power->fSupply[kFish], 2); // the coast piece and the water tile
    EXPECT_EQ(t.power->fSupply[kFabric], 2);
    EXPECT_EQ(t.power->fTransport[kIron], 0);
    EXPECT_EQ(t.power->fTransportUsed, 0);
    for (int c = 0; c < kNumCommodities; ++c) EXPECT_LE(t.power->fTransport[c], t.power->fSupply[c]);
}

TEST(Territory, WaterCoveredByAnInlandTownYieldsNoFish)
{
    Territory t;
    t.AddTown(2, false, true);
    const int capital = Territory::Tile(2);
    TileRec& water = t.world.fMap.fTiles[size_t(GetNeighborTile(capital, kDirNorthEast))];
    water.fTerrainClass = 0;
    water.fOwner = 30;
    t.world.fMap.fTiles[size_t(capital + 1)].fPiece = 3;
    const std::vector<uint8_t> coverage = t.power->MakeTownCoverageMap();
    EXPECT_EQ(coverage[size_t(capital)], 1);
    // The water is covered, but with value 1, as an inland town gives, where a port gives 2. Fish
    // need the 2, so neither this tile nor the coast piece on the land tile yields one.
    EXPECT_EQ(coverage[size_t(GetNeighborTile(capital, kDirNorthEast))], 1);
    t.power->CollectTerritoryProduction();
    EXPECT_EQ(t.power->fSupply[kFish], 0);
}

// The state of a province before and after one development step at a given age in turns. Fabric is
// the first stage and clothing the second; the marker tells which of them grew, 0 for none.
struct DevelopCase {
    int age;
    int fabricBefore;
    int fabricAfter;
    int clothingAfter;
    int marker;
    int notice; // advisor notice raised, -1 none
};

TEST(Territory, ProvincesDevelopWithAge)
{
    const DevelopCase cases[] = {
        {4, 0, 0, 0, 0, -1},  {5, 0, 0, 0, 0, -1},
        {6, 0, 1, 0, 1, 3},   {9, 2, 2, 0, 0, -1}, // odd but not above 9
        {10, 2, 2, 0, 0, -1},                      // fabric already at half the fibre
        {11, 2, 2, 1, 2, 4},                       // the second stage
    };
    for (const DevelopCase& c : cases) {
        DipWorld world;
        // Cotton and wool on the one tile yield 2 each, so the fibre is 4 and fabric may grow to
        // half of it, 2. That is why a province with 2 fabric gains none at age 10.
        gGetResourceOutput = [](int, int) { return 2; };
        world.fSim.fTurn = 100;
        TGreatPower* p = world.MakePower(0);
        p->fCapitalTile = MakeTileIndex(50, 50);
        p->fCity->fCapacity[kClothingFactory] = 40;
        world.MakeProvince(5, 0, MakeTileIndex(10, 10));
        ProvinceRec& province = world.fMap.fProvinces[5];
        world.fMap.fTiles[size_t(MakeTileIndex(10, 10))].fResource[0] = kCotton; // fibre 2
        world.fMap.fTiles[size_t(MakeTileIndex(10, 10))].fResource[1] = kWool;   // fibre 4
        // Age is the current turn less the turn the province was reached: age 6 means turn 94 of
        // 100.
        province.fTurnReached = int16_t(100 - c.age);
        province.fDevelopment[1] = int16_t(c.fabricBefore);
        p->fProvinces = {5};
        p->DevelopProvinces();
        EXPECT_EQ(province.fDevelopment[1], c.fabricAfter) << "age " << c.age;
        EXPECT_EQ(province.fDevelopment[6], c.clothingAfter) << "age " << c.age;
        // The world clears the markers when it is made, so a marker seen here comes from this
        // case.
        EXPECT_EQ(GetDevelopmentMarker(5), c.marker) << "age " << c.age;
        if (c.notice >= 0) {
            // The notice carries the province number as its argument, so the advisor can point to
            // province 5.
            EXPECT_EQ(p->fNoticeState[size_t(c.notice)], 50) << "age " << c.age;
            EXPECT_EQ(p->fNoticeArg[size_t(c.notice)], 5) << "age " << c.age;
        }
        // The first stage raises a second notice, number 8, together with number 3.
        if (c.notice == 3) {
            EXPECT_EQ(p->fNoticeState[8], 50);
        }
    }
}

// --- Transport and stocks -----------------------------------------------------------------------

TEST(Transport, AllotmentNeverPassesTheSupply)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fTransportUsed = 0;
    p->SetSupply(kCoal, 2);
    // With a supply of 2, two raises succeed and the third is refused without touching the used
    // total. Lowering the allotment to 1 afterwards returns one unit to the capacity.
    EXPECT_TRUE(p->RaiseTransport(kCoal));
    EXPECT_TRUE(p->RaiseTransport(kCoal));
    EXPECT_FALSE(p->RaiseTransport(kCoal));
    EXPECT_TRUE(p->IsFullyTransported(kCoal));
    EXPECT_EQ(p->fTransportUsed, 2);
    p->SetTransport(kCoal, 1);
    EXPECT_EQ(p->fTransportUsed, 1);
    EXPECT_EQ(p->GetTransport(kCoal), 1);
    // Commodity numbers outside the table are refused or read as 0 instead of indexing it.
    EXPECT_FALSE(p->RaiseTransport(-1));
    EXPECT_EQ(p->GetTransport(99), 0);
    // Supplies of 2 coal and 1 iron now stand against a capacity of 1, so not all can be carried.
    p->fTransportCapacity = 1;
    p->SetSupply(kIron, 1);
    EXPECT_TRUE(p->IsTransportShort());
}

TEST(Transport, BuildingCapacityTakesItsMaterials)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fStocks.fill(0);
    const int16_t capacity = p->fTransportCapacity;
    EXPECT_FALSE(p->BuildTransportCapacity());
    p->SetStock(kLumber, 3);
    p->SetStock(kSteel, 1);
    // One step of transport costs 1 lumber and 1 steel. The capacity is compared with its saved
    // value because a new power does not start at zero.
    EXPECT_TRUE(p->BuildTransportCapacity());
    EXPECT_EQ(p->fTransportCapacity, capacity + 1);
    EXPECT_EQ(p->GetStock(kLumber), 2);
    EXPECT_EQ(p->GetStock(kSteel), 0);
    // The fabric is not set again after the refusal below, so the second attempt depends on the
    // refused one leaving it in stock. A merchant step takes 3 lumber and 1 fabric.
    p->SetStock(kFabric, 1);
    EXPECT_FALSE(p->BuildMerchantCapacity()); // needs more than 2 lumber
    p->SetStock(kLumber, 3);
    EXPECT_TRUE(p->BuildMerchantCapacity());
    EXPECT_EQ(p->GetStock(kLumber), 0);
    EXPECT_EQ(p->GetStock(kFabric), 0);
    EXPECT_EQ(p->fMerchantCapacity, 1);
}

TEST(Transport, DeliveredGoodsAndGemsAndGold)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fStocks.fill(0);
    p->fTreasury = 0;
    p->fTransport[kGems] = 2;
    p->fTransport[kGold] = 3;
    p->fTransport[kCoal] = 4;
    p->DeliverTransportedGoods();
    // Gems and gold turn into money when they arrive, at 500 and 200 each, so 1600 here; coal goes
    // to the stocks.
    EXPECT_EQ(p->fTreasury, 2 * 500 + 3 * 200);
    EXPECT_EQ(p->GetStock(kCoal), 4);
    p->fDelivery[kSteel] = 6;
    p->DeliverPurchases();
    EXPECT_EQ(p->GetStock(kSteel), 6);
    // The delivery is cleared once it is in stock, or the same purchase would arrive again next
    // turn.
    EXPECT_EQ(p->fDelivery[kSteel], 0);
    p->AddStock(kSteel, -10);
    EXPECT_EQ(p->GetStock(kSteel), 0); // stocks never stay negative
}

TEST(Transport, ConsumptionCapacityFromBuildings)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    auto& capacity = p->fCity->fCapacity;
    // Clearing all buildings first ties each expected figure to one entry set below. Cotton, steel
    // and fuel are used at twice the capacity of their building, coal at the steel mill's plain
    // figure, and horses and arms by none of these.
    capacity.fill(0);
    capacity[kTextileMill] = 3;
    capacity[kSteelMill] = 5;
    capacity[kFactory] = 7;
    capacity[kPowerPlant] = 2;
    EXPECT_EQ(p->GetConsumptionCapacity(kCotton), 6);
    EXPECT_EQ(p->GetConsumptionCapacity(kCoal), 5);
    EXPECT_EQ(p->GetConsumptionCapacity(kSteel), 14);
    EXPECT_EQ(p->GetConsumptionCapacity(kFuel), 4);
    EXPECT_EQ(p->GetConsumptionCapacity(kHorses), 0);
    EXPECT_EQ(p->GetConsumptionCapacity(kArms), 0);
}

TEST(Economy, TheCityStepCollectsDeliversAndProduces)
{
    Territory t;
    gGetResourceOutput = [](int, int) { return 2; };
    t.AddTown(2, false, true);
    t.world.fMap.fTiles[size_t(Territory::Tile(3))].fResource[0] = kCoal;
    TGreatPower* p = t.power;
    p->fCity->fStocks.fill(0);
    p->fTransport[kCoal] = 0;
    p->fTransportUsed = 0;
    p->SetTransport(kCoal, 0);
    // The step delivers what was allotted before it collects the new supply, so goods take two
    // turns to arrive. This first run is needed because RaiseTransport refuses a good without
    // supply.
    p->RunIndustryTurn(); // this turn's supply is known after the collection
    EXPECT_EQ(p->fSupply[kCoal], 2);
    EXPECT_TRUE(p->RaiseTransport(kCoal));
    p->RunIndustryTurn(); // the allotted coal reaches the stocks
    EXPECT_GE(p->GetStock(kCoal), 1);
    // Nothing is checked about the report; it just has to run on a power in this state.
    p->MakeIndustryReport();
}

TEST(Economy, LabourAndOrderFigures)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    p->fCity->fPopulation->SetWorkers(3, 2, 1);
    p->fCity->fPopulation->fPowerLabour = 5;
    // The three grades of worker count 1, 2 and 4 each, and power labour is added as it is: 16 in
    // all.
    EXPECT_EQ(p->GetLaborValue(), 3 + 4 + 4 + 5);
    // Slots 7 and 13 get figures too, although the sum covers 8 to 12, so a range one slot too
    // wide would show. A slot may hold no order, hence the test for null.
    for (int slot = 7; slot <= 13; ++slot)
        if (TProductionOrder* order = p->fCity->GetOrder(slot)) order->fTotalProduced = 10 * slot;
    int expected = 0;
    for (int slot = 8; slot <= 12; ++slot)
        if (p->fCity->GetOrder(slot)) expected += 10 * slot;
    EXPECT_EQ(p->GetOrderSum(), expected);
    // This keeps the comparison above from passing merely because no order exists.
    EXPECT_GT(expected, 0);
    TObject::Free(p->fCity);
    // The pointer is cleared after the city is freed, since the figures below treat a null city as
    // having no labour, orders or stocks and refuse to build.
    p->fCity = nullptr;
    EXPECT_EQ(p->GetLaborValue(), 0);
    EXPECT_EQ(p->GetOrderSum(), 0);
    EXPECT_EQ(p->GetStock(kCoal), 0);
    EXPECT_FALSE(p->BuildTransportCapacity());
}

TEST(Civilians, SortedByKindPriorityKeepingEqualOnesInOrder)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    const int kinds[] = {5, 1, 0, 7, 4, 1, 2, 3};
    for (int k : kinds) {
        auto* unit = new TCivUnit;
        unit->Init(k, -1, p);
        // Init has already put the unit in the power's list, so the size less one is its own
        // index, counted from 0.
        unit->fTarget = int16_t(p->fCivilians.size() - 1); // marks the arrival order
    }
    p->SortCivilians();
    // Priorities: kind 1 -> 0, kind 7 -> 0, kind 4 -> 1, kind 0 -> 2, kind 3 -> 3, kind 2 -> 4, kind 5 -> 5.
    const int expectedKinds[] = {1, 7, 1, 4, 0, 3, 2, 5};
    // Kinds 1 and 7 share a priority, so arrivals 1, 3 and 5 keep their order and the 7 stays
    // between the two of kind 1. A sort that is not stable could swap them.
    const int expectedOrder[] = {1, 3, 5, 4, 2, 7, 6, 0};
    ASSERT_EQ(p->fCivilians.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(p->fCivilians[i]->fKind, expectedKinds[i]) << i;
        EXPECT_EQ(p->fCivilians[i]->fTarget, expectedOrder[i]) << i;
    }
}

TEST(Civilians, TheirJobsCountDownOnceATurn)
{
    DipWorld world;
    TGreatPower* p = world.MakePower(0);
    auto* unit = new TCivUnit;
    unit->Init(1, -1, p);
    unit->SetOrder(10, -1); // a job of three turns
    p->RunCivilianTurn();
    // One turn is counted off and the order stays in place until the job is done.
    EXPECT_EQ(unit->fJobTurns, 2);
    EXPECT_EQ(unit->fOrder, 10);
    p->RunMilitaryTurn();
    // A fifth of the transport capacity, in whole numbers, goes to the military: a capacity of 15
    // gives 3.
    EXPECT_EQ(p->fMilitaryTransport, p->fTransportCapacity / 5);
}

} // namespace
