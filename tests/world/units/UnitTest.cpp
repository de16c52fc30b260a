// Units: the province chains in class order through moves, upgrades and disbanding, the tile chains
// of civilians, orders and job countdowns, upgrades and their costs, serials, and the saved forms.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/MapTestSupport.h"
#include "world/industry/UCity.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/TUnit.h"
#include "world/units/UnitTables.h"

using maptest::ReadBytes;
using maptest::TestWorld;
using maptest::WriteBytes;

namespace {

// Enters the power in both gCountries and gGreatPowers under the same id, after Init has given it
// that id. The upgrade tests below treat playerKind 2 as a computer power and 1 as a person's.
TGreatPower* MakePower(int id, int playerKind = 0)
{
    auto* p = new TGreatPower;
    p->Init(id, playerKind);
    gCountries[id] = p;
    gGreatPowers[id] = p;
    return p;
}

// Fills only the gCountries slot, so a plain country made here is not to be looked up through
// gGreatPowers. Tests that need a city, stocks or civilians take MakePower instead.
TCountry* MakeNation(int id)
{
    auto* c = new TCountry;
    c->Init(id);
    gCountries[id] = c;
    return c;
}

// Init also puts the unit into the owner's fUnits, in order of placing, and the tests index that
// list. A province of -1 makes a unit that stands nowhere.
TMilitaryUnit* Place(TCountry* owner, int kind, int province)
{
    auto* unit = new TMilitaryUnit;
    unit->Init(kind, province, owner, 0);
    return unit;
}

// The province's chain, checked link by link in both directions.
std::vector<TMilitaryUnit*> Chain(const TMapMgr& map, int province)
{
    std::vector<TMilitaryUnit*> units;
    // Holds the unit just passed, so the head must have a null fPrevious and every later unit must
    // point back at the one before it.
    const TUnit* previous = nullptr;
    for (TMilitaryUnit* u = map.GetFirstUnit(province); u; u = u->NextInProvince()) {
        EXPECT_EQ(u->fPrevious, previous);
        EXPECT_EQ(u->fLocation, province);
        previous = u;
        units.push_back(u);
    }
    return units;
}

std::vector<int> KindsOf(const std::vector<TMilitaryUnit*>& units)
{
    std::vector<int> kinds;
    for (const TMilitaryUnit* u : units) kinds.push_back(u->fKind);
    return kinds;
}

TEST(UnitChains, ProvinceChainsKeepClassOrderThroughMovesUpgradesAndDisbanding)
{
    TestWorld world;
    TGreatPower* nation = MakePower(3);
    // Kinds 2 and 10 are class 2, 0 class 0, 5 class 5, 24 class 8, 1 class 1.
    for (int kind : {2, 0, 5, 10, 24, 1}) Place(nation, kind, 5);
    // The classes read 0, 1, 2, 2, 5, 8. Kind 10 was placed after kind 2 and stands before it,
    // because a newcomer goes in front of the units of its own class.
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{0, 1, 10, 2, 5, 24}));

    // Moving away and back puts a unit in front of its own class again.
    TMilitaryUnit* infantry = nation->fUnits[0]; // kind 2
    infantry->SetLocation(6);
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{0, 1, 10, 5, 24}));
    EXPECT_EQ(KindsOf(Chain(world.fMap, 6)), std::vector<int>{2});
    infantry->SetLocation(5);
    // Kinds 2 and 10 have changed places since the first check: both are class 2, and the one that
    // arrived last now leads.
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{0, 1, 2, 10, 5, 24}));
    EXPECT_EQ(world.fMap.GetFirstUnit(6), nullptr);

    // An upgrade keeps the class, and so the chain.
    nation->fCity->fStocks[kArms] = 50;
    // Asserted, not merely expected, since the kinds checked from here on depend on the upgrade
    // having happened. Kind 2 becomes 10, and both leave 2 when divided by 8, so the class stays
    // 2.
    ASSERT_TRUE(infantry->Upgrade());
    EXPECT_EQ(infantry->fKind, 10);
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{0, 1, 10, 10, 5, 24}));

    // Disbanding one from the middle and the head leaves the rest linked in order.
    TMilitaryUnit* cavalry = nation->fUnits[2]; // kind 5
    cavalry->Detach();
    cavalry->Free();
    // Kind 0 now heads the chain. Removing it must make the kind 1 unit the new head with no
    // previous link, which Chain checks.
    TMilitaryUnit* head = world.fMap.GetFirstUnit(5);
    head->Detach();
    head->Free();
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{1, 10, 10, 24}));
    // Six were placed and two are gone. The last one left in the list is kind 1, the last placed,
    // and it also heads the chain.
    EXPECT_EQ(nation->fUnits.size(), 4u);
    // A unit freed while still standing leaves its chain too.
    nation->fUnits.back()->Free(); // kind 1, the head
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), (std::vector<int>{10, 10, 24}));
}

// A move sets the target to -1 but leaves the order alone. Reading also changes the location, from
// 6 back to 5, yet must end with the saved target 7, so a reader may not let the move's clearing
// have the last word.
TEST(UnitChains, MovingLosesTheTargetAndReadingKeepsIt)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    TMilitaryUnit* unit = Place(nation, 3, 5);
    unit->SetOrder(1, 7);
    // Taken before the move, so the bytes hold location 5 and target 7 while the unit itself goes
    // on to 6 and -1.
    const std::vector<uint8_t> bytes = WriteBytes(*unit);
    unit->SetLocation(6);
    EXPECT_EQ(unit->fTarget, -1);
    EXPECT_EQ(unit->fOrder, 1);
    ASSERT_TRUE(ReadBytes(*unit, bytes, kSavedGameVersion));
    EXPECT_EQ(unit->fLocation, 5);
    EXPECT_EQ(unit->fTarget, 7);
    EXPECT_EQ(KindsOf(Chain(world.fMap, 5)), std::vector<int>{3});
    // Reading into a unit that already stands somewhere must take it out of its old chain as well
    // as put it into the new one.
    EXPECT_EQ(world.fMap.GetFirstUnit(6), nullptr);
}

TEST(UnitChains, CiviliansStandNewestFirstOnTheirTiles)
{
    TestWorld world;
    TGreatPower* power = MakePower(1);
    TGreatPower* other = MakePower(2);
    auto* miner = new TCivUnit;
    miner->Init(0, 300, power);
    auto* farmer = new TCivUnit;
    farmer->Init(2, 300, other);
    farmer->SetOrder(10, 300);
    EXPECT_EQ(world.fMap.GetFirstCivilian(300), farmer);
    EXPECT_EQ(farmer->NextOnTile(), miner);
    // The second argument is the owner's id: 1 finds the miner behind the farmer at the head, and
    // 3 owns nothing on this tile.
    EXPECT_EQ(world.fMap.FindUnitOnTile(300, 1), miner);
    EXPECT_EQ(world.fMap.FindUnitOnTile(300, 3), nullptr);
    EXPECT_TRUE(world.fMap.HasObjectOfKind(300, 2));
    EXPECT_FALSE(world.fMap.HasObjectOfKind(300, 4));
    EXPECT_TRUE(world.fMap.HasObjectOfKindAndOrder(300, 2, 10));
    // Kind and order must belong to the same unit. Kind 0 is here and so is order 10, but on
    // different civilians.
    EXPECT_FALSE(world.fMap.HasObjectOfKindAndOrder(300, 0, 10));
    // The order and target stay when a civilian moves.
    farmer->SetLocation(301);
    EXPECT_EQ(farmer->fOrder, 10);
    EXPECT_EQ(farmer->fTarget, 300);
    EXPECT_EQ(world.fMap.GetFirstCivilian(300), miner);
    // The farmer was the head, so its leaving must also clear the miner's back link.
    EXPECT_EQ(miner->fPrevious, nullptr);
    // Disbanding returns an expert worker, except for the developer.
    const int experts = power->fCity->fPopulation->fAll.fExpert;
    miner->Disband();
    EXPECT_EQ(world.fMap.GetFirstCivilian(300), nullptr);
    EXPECT_TRUE(power->fCivilians.empty());
    EXPECT_EQ(power->fCity->fPopulation->fAll.fExpert, experts + 1);
    auto* developer = new TCivUnit;
    developer->Init(7, 302, power);
    developer->Disband();
    // Still one more than at the start: that one came from the miner, and the developer, kind 7,
    // added none.
    EXPECT_EQ(power->fCity->fPopulation->fAll.fExpert, experts + 1);
}

// --- Orders -------------------------------------------------------------------------------------

TEST(UnitOrders, CivilianJobsCountDownAndOtherOrdersClear)
{
    struct Case {
        int order;
        int ticksToIdle; // ticks after which the order is 0; -1 never
    };
    // Order 12 stays through three ticks and clears on the fourth. Order 2 never clears, and the
    // orders without a job clear on the first tick.
    const Case cases[] = {{5, 1}, {6, 3}, {7, 3}, {8, 1}, {10, 3}, {11, 3}, {12, 4}, {13, 1},
                          {0, 1}, {1, 1}, {3, 1}, {4, 1}, {9, 1},  {20, 1}, {2, -1}};
    for (const Case& c : cases) {
        TestWorld world;
        TGreatPower* power = MakePower(1);
        auto* unit = new TCivUnit;
        unit->Init(1, 400, power);
        unit->SetOrder(c.order, 401);
        // The range check keeps the index inside the table: order 20 lies beyond it and must give
        // 0 turns.
        EXPECT_EQ(unit->fJobTurns, c.order >= 0 && c.order <= 13 ? kCivilianJobTurns[c.order] : 0);
        int idleAfter = -1;
        // Six ticks go past the longest job, which takes 4, so an order still set at the end
        // counts as never clearing and idleAfter stays -1.
        for (int tick = 1; tick <= 6 && idleAfter == -1; ++tick) {
            unit->TickOrder();
            if (unit->fOrder == 0)
                idleAfter = tick;
            else
                EXPECT_EQ(unit->fOrder, c.order);
        }
        EXPECT_EQ(idleAfter, c.ticksToIdle) << "order " << c.order;
    }
}

// Order 2 is the garrison, which a tick leaves standing; the others fall to 0 after one tick. The
// second half asks which units count as idle and mobile: kind 4 does without an order, but not
// while it holds order 2, and class 0 does not even when idle.
TEST(UnitOrders, MilitaryOrdersClearExceptTheGarrison)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    for (int order : {0, 1, 2, 3, 4}) {
        TMilitaryUnit* unit = Place(nation, 0, 5);
        unit->SetOrder(order, 6);
        unit->TickOrder();
        EXPECT_EQ(unit->fOrder, order == 2 ? 2 : 0) << order;
    }
    // Province -1 answers true, unlike province 5 on the next line, though the units are the same.
    EXPECT_TRUE(world.fMap.ProvinceHasIdleMobileUnit(-1));
    EXPECT_FALSE(world.fMap.ProvinceHasIdleMobileUnit(5)); // the idle ones are all of class 0
    Place(nation, 4, 5)->SetOrder(2, -1);
    EXPECT_FALSE(world.fMap.ProvinceHasIdleMobileUnit(5));
    Place(nation, 4, 5);
    EXPECT_TRUE(world.fMap.ProvinceHasIdleMobileUnit(5));
}

// Settling does three things: units with no strength or no province leave their owner's list, the
// remaining ones get their order ticked, and the move arrows on the tiles are cleared. The pointer
// to the beaten unit is not used afterwards.
TEST(UnitOrders, AfterCombatUnitsTickAndTheLostLeave)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    TMilitaryUnit* standing = Place(nation, 3, 5);
    standing->SetOrder(4, -1);
    TMilitaryUnit* beaten = Place(nation, 3, 5);
    beaten->fStrength = 0;
    Place(nation, 3, -1); // nowhere
    world.fMap.fTiles[100].fMoveArrow = 3;
    SettleUnitsAfterCombat();
    EXPECT_EQ(nation->fUnits, std::vector<TMilitaryUnit*>{standing});
    EXPECT_EQ(standing->fOrder, 0);
    EXPECT_EQ(Chain(world.fMap, 5), std::vector<TMilitaryUnit*>{standing});
    EXPECT_EQ(world.fMap.fTiles[100].fMoveArrow, 0);
}

// --- Kinds, upgrades and costs ------------------------------------------------------------------

TEST(UnitKinds, TablesAnswerAsTheKindsAre)
{
    EXPECT_EQ(GetKindAttributePercent(21, 0), 466);
    // Integer division, so 7000 / 75 gives 93 and the fraction is dropped.
    EXPECT_EQ(GetKindAttributePercent(7, 3), 70 * 100 / 75);
    EXPECT_EQ(GetKindAttributePercent(7, 6), 0);
    EXPECT_EQ(GetKindArmsCost(27), 0);
    EXPECT_EQ(GetKindArmsCost(21), 10);
    EXPECT_EQ(GetKindArmsCost(0), 0);
    for (int kind = 0; kind < kNumUnitKinds; ++kind) {
        // Kinds 0 to 23 are three runs of the same eight classes, so 5, 13 and 21 are all class 5.
        // The remainder would be wrong from 24 on: 24 to 26 are class 8 and 27 to 29 class 9.
        const int expected = kind < 24 ? kind % 8 : (kind < 27 ? 8 : 9);
        EXPECT_EQ(GetKindUnitClass(kind), expected) << kind;
        // Each row repeats its own kind, so a row added or moved out of place in the table fails
        // here.
        EXPECT_EQ(kUnitOrderCosts[kind][kCostKind], kind);
    }
    TestWorld world;
    TCountry* nation = MakeNation(9);
    EXPECT_EQ(Place(nation, 28, 5)->GetArmsCost(), 1);
    EXPECT_EQ(Place(nation, 6, 5)->GetArmsCost(), 2);
}

// Three states of the owner's technology are tried in turn. With neither kind available the next
// kind is offered, with only the present kind there is none, and with both the next is offered
// again. The last kind of a line gives -1 in any case.
TEST(UnitKinds, UpgradesLeadToTheNextEraWhenTheOwnerMayHaveIt)
{
    struct Case {
        int kind, next;
    };
    const Case cases[] = {{0, 8},   {7, 15},  {15, 23}, {16, -1}, {23, -1}, {24, 25},
                          {25, 26}, {26, -1}, {27, 28}, {28, 29}, {29, -1}};
    for (const Case& c : cases) {
        TestWorld world;
        TGreatPower* power = MakePower(3);
        TMilitaryUnit* unit = Place(power, c.kind, -1);
        // Neither kind available: the next kind all the same.
        EXPECT_EQ(unit->GetUpgradeKind(), c.next) << c.kind;
        if (c.next == -1) {
            EXPECT_FALSE(unit->CanUpgrade());
            continue;
        }
        // The row is the owner's id, 3, as given to MakePower.
        world.fTech.fUnitKindAvail[3][size_t(c.kind)] = 1; // only the present kind: none
        EXPECT_EQ(unit->GetUpgradeKind(), -1) << c.kind;
        world.fTech.fUnitKindAvail[3][size_t(c.next)] = 1;
        EXPECT_EQ(unit->GetUpgradeKind(), c.next) << c.kind;
        int kind = 0, arms = 0, money = 0, fuel = 0;
        unit->GetUpgradeCosts(kind, arms, money, fuel);
        EXPECT_EQ(kind, c.next);
        // The upgrade costs what ordering the new kind costs: its arms and money come from the row
        // of c.next, not from the row of the present kind.
        EXPECT_EQ(arms, kUnitOrderCosts[c.next][kCostFirstAmount]);
        EXPECT_EQ(money, kUnitOrderCosts[c.next][kCostMoney]);
    }
}

TEST(UnitKinds, UpgradesAreBoughtWithArmsFuelAndMoney)
{
    TestWorld world;
    TGreatPower* computer = MakePower(3, 2);
    TGreatPower* person = MakePower(4, 1);
    // Kind 12 becomes 20: 4 Arms, 4 Fuel and 5000.
    TMilitaryUnit* tank = Place(computer, 12, 7);
    tank->fExperience = 150;
    computer->fCity->fStocks[kArms] = 4;
    computer->fCity->fStocks[kFuel] = 3;
    // The refusal must take nothing. The 4 Arms are not refilled before the second attempt, which
    // needs all of them.
    EXPECT_FALSE(tank->Upgrade()); // one Fuel short
    computer->fCity->fStocks[kFuel] = 4;
    computer->fTreasury = 0;
    ASSERT_TRUE(tank->Upgrade()); // a computer power pays even without money
    EXPECT_EQ(tank->fKind, 20);
    EXPECT_EQ(tank->fEra, 1); // the era of its placing
    EXPECT_EQ(tank->fExperience, 150);
    // The treasury starts at 0, so the whole price of 5000 shows as debt.
    EXPECT_EQ(computer->fTreasury, -5000);
    EXPECT_EQ(computer->GetStock(kArms), 0);
    EXPECT_EQ(computer->GetStock(kFuel), 0);

    // A person's power needs the money within its spending room: treasury + a hundredth of credit.
    TMilitaryUnit* guards = Place(person, 1, 8); // becomes 9: 2 Arms, 3000
    person->fCity->fStocks[kArms] = 2;
    person->fTreasury = 2000;
    person->fCreditLimit = 99900;
    // 2000 + 99900 / 100 = 2999, one short of 3000. With a credit limit of 100000 the room is
    // exactly 3000, and that is enough.
    EXPECT_FALSE(guards->Upgrade());
    person->fCreditLimit = 100000;
    EXPECT_TRUE(guards->Upgrade());
    EXPECT_EQ(person->fTreasury, -1000);
    EXPECT_EQ(guards->fKind, 9);
    // Kind 16 ends its line, so there is nothing to upgrade to.
    EXPECT_FALSE(Place(person, 16, 8)->Upgrade());
}

// --- Serials ------------------------------------------------------------------------------------

TEST(UnitSerials, EveryPlacedUnitTakesTheGamesNextSerial)
{
    TestWorld world;
    // One counter serves all countries and both military units and civilians. It is raised before
    // it is handed out, so the first unit placed gets 41 and the fourth 44.
    world.fSim.fUnitSerial = 40;
    TCountry* first = MakeNation(8);
    TGreatPower* power = MakePower(2);
    TMilitaryUnit* a = Place(first, 0, 5);
    auto* civilian = new TCivUnit;
    civilian->Init(1, 10, power);
    TMilitaryUnit* b = Place(power, 0, 5);
    TMilitaryUnit* c = Place(first, 0, 5);
    EXPECT_EQ(a->fSerial, 41);
    EXPECT_EQ(civilian->fSerial, 42);
    EXPECT_EQ(b->fSerial, 43);
    EXPECT_EQ(c->fSerial, 44);
    EXPECT_EQ(FindMilitaryUnitBySerial(43), b);
    EXPECT_EQ(FindMilitaryUnitBySerial(42), nullptr); // a civilian is no military unit
    EXPECT_EQ(FindMilitaryUnitBySerial(0), nullptr);
    // Now b of country 2 and c of country 8 share serial 43, and the search meets country 2 first.
    c->fSerial = 43; // the first in country order wins
    EXPECT_EQ(FindMilitaryUnitBySerial(43), b);
    // A game read with units beyond its counter goes on after them.
    a->fSerial = 90;
    // Raises the counter to the highest serial in use, here 90 on unit a, so the next unit gets 91
    // and no number is given out twice.
    KeepUnitSerialsAhead();
    EXPECT_EQ(world.fSim.fUnitSerial, 90);
    EXPECT_EQ(Place(first, 0, 5)->fSerial, 91);
}

// --- Saved forms --------------------------------------------------------------------------------

TEST(UnitSavedForm, MilitaryUnitFieldByField)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    // Placing raises the counter by one, so the unit's serial is 0x01020304. Its four bytes all
    // differ, which makes a wrong byte order visible.
    world.fSim.fUnitSerial = 0x01020304 - 1;
    TMilitaryUnit* unit = Place(nation, 27, 0x0105); // a commander in province 261
    unit->fName = "Vel";
    // The order is saved in four bytes and the target in two, so the order has a value in its
    // upper half that a 16-bit field would lose.
    unit->SetOrder(0x00070008, 0x0203);
    unit->fCreationValue = -2;
    unit->fTrail = {1, 2, 3, 0x0405, -1, 6};
    unit->fStrength = 0x0123;
    unit->fEra = 3;
    unit->fExperience = 400;
    unit->fBattleFlags = 6;
    unit->fBattleStartStrength = 77;
    const std::vector<uint8_t> bytes = WriteBytes(*unit);
    const std::vector<uint8_t> expected = {
        27,   0,                // kind
        0x05, 0x01,             // location
        0x03, 0x02,             // target
        9,    0,                // owner
        0xFE, 0xFF,             // creation value
        1,                      // military
        0x08, 0x00, 0x07, 0x00, // order
        0x04, 0x03, 0x02, 0x01, // serial
    };
    // Guards the range built on the next line, which would run past the end of a shorter form.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expected.size())), expected);
    // The name, the trail high byte first, then four 16-bit numbers low byte first.
    const std::vector<uint8_t> tail = {0, 1, 0,    2,    0, 3, 4,    5,    0xFF, 0xFF,
                                       0, 6, 0x23, 0x01, 3, 0, 0x90, 0x01, 6,    0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.size()), bytes.end()), tail);

    auto* copy = new TMilitaryUnit;
    // The reader has to know its owner before it reads: the saved owner id is checked against the
    // list the unit has joined, as the damage test below shows.
    copy->JoinOwnerForReading(nation);
    bool consumedAll = false;
    ASSERT_TRUE(ReadBytes(*copy, bytes, kSavedGameVersion, &consumedAll));
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(WriteBytes(*copy), bytes);
    EXPECT_EQ(copy->fName, "Vel");
    EXPECT_EQ(copy->fTarget, 0x0203);
    EXPECT_EQ(copy->fBattleStartStrength, 0); // not saved
    // Reading links the copy into the province beside the original, and Chain checks the links of
    // both.
    EXPECT_EQ(Chain(world.fMap, 0x0105).size(), 2u);
}

TEST(UnitSavedForm, CivilianIsTheUnitAndItsTurns)
{
    TestWorld world;
    TGreatPower* power = MakePower(2);
    auto* unit = new TCivUnit;
    unit->Init(6, 1234, power);
    unit->SetOrder(12, 1235);
    unit->fPendingSound = 9003;
    const std::vector<uint8_t> bytes = WriteBytes(*unit);
    // 19 bytes common to all units, up to and including the serial, then the job turns as a 16-bit
    // number. Order 12 takes 4 turns.
    ASSERT_EQ(bytes.size(), 19u + 2u);
    EXPECT_EQ(os::LoadI16LE(bytes.data() + 19), 4);
    auto* copy = new TCivUnit;
    copy->JoinOwnerForReading(power);
    ASSERT_TRUE(ReadBytes(*copy, bytes, kSavedGameVersion));
    EXPECT_EQ(WriteBytes(*copy), bytes);
    EXPECT_EQ(copy->fPendingSound, -1); // the sound is not saved
    // A civilian that is read goes to the front of its tile like a newly placed one.
    EXPECT_EQ(world.fMap.GetFirstCivilian(1234), copy);
    EXPECT_EQ(copy->NextOnTile(), unit);
}

TEST(UnitSavedForm, FilesBeforeSerialsReadWithSerialZero)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    TMilitaryUnit* unit = Place(nation, 4, 12);
    std::vector<uint8_t> bytes = WriteBytes(*unit);
    // Five 16-bit fields, the military byte and the four-byte order make 15 bytes, so the serial
    // fills 15 to 18.
    bytes.erase(bytes.begin() + 15, bytes.begin() + 19); // an older file has no serial
    auto* copy = new TMilitaryUnit;
    copy->JoinOwnerForReading(nation);
    bool consumedAll = false;
    ASSERT_TRUE(ReadBytes(*copy, bytes, kVersionUnitSerial - 1, &consumedAll));
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(copy->fSerial, 0);
    EXPECT_EQ(copy->fKind, 4);
    // The copy has serial 0, so the search by the original's own serial still leads to the
    // original.
    EXPECT_EQ(FindMilitaryUnitBySerial(unit->fSerial), unit);
    // Told that the file is newer, the reader takes four bytes for a serial that is not there, and
    // the form is too short for the rest.
    EXPECT_FALSE(ReadBytes(*copy, bytes, kVersionUnitSerial)); // the same bytes as a newer file
}

TEST(UnitSavedForm, DamagedUnitsAreRefused)
{
    TestWorld world;
    TCountry* nation = MakeNation(9);
    // Country 10 exists, so a saved owner of 10 is refused because the unit joined the list of 9,
    // not because the id is unknown.
    MakeNation(10);
    const std::vector<uint8_t> good = WriteBytes(*Place(nation, 4, 12));
    // Each entry gives a label, the byte offset in the saved form and the value put there: 0 is
    // the kind, 2 the location, 6 the owner and 10 the military byte. Kind 30 and province 384 are
    // just past the last valid ones.
    maptest::ExpectDamageRefused(good,
                                 {
                                     {"kind 30", 0, 30, false},
                                     {"kind -1", 0, -1, false},
                                     {"province 384", 2, 384, false},
                                     {"owner of another list", 6, 10, false},
                                     {"a civilian's byte", 10, 0x0100, false},
                                 },
                                 [nation] {
                                     // The target joins country 9, the true owner of the good
                                     // bytes, so that only the damage can cause a refusal.
                                     auto* target = new TMilitaryUnit;
                                     target->JoinOwnerForReading(nation);
                                     return target;
                                 });
    maptest::ExpectEveryCutRefused(good, [nation] {
        auto* target = new TMilitaryUnit;
        target->JoinOwnerForReading(nation);
        return target;
    });
    // The one unit is the original placed for the good bytes. A reader must not leave a unit
    // linked into the province when it fails partway.
    EXPECT_EQ(Chain(world.fMap, 12).size(), 1u); // no refused unit stands in the province
}

} // namespace
