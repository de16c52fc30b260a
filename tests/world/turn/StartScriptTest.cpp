// The start-state script of a scenario: every record kind on a small world, the council's decades, the
// fibre that stands in for cotton, the records before an unknown tag, the arguments that stop a script,
// its text form, and the developer's dump of a world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "oslayer/Fs.h"
#include "tests/support/GameFixture.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/StartScript.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// The land tile i (0-2) of country c on the small map.
int TileOf(int country, int i)
{
    // Country 4's tile 1 is MakeTileIndex(21, 10). The second coordinates of two neighbouring
    // countries differ by two, so no two countries share a tile.
    return MakeTileIndex(20 + i, 2 + 2 * country);
}

// Turns a script's text into the bytes PlayStartScript takes. A text without a TERM line gets the
// tag added at its end, which is why some tests below cut the last four bytes off again.
std::vector<uint8_t> Compile(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A text that fails to compile is reported here and the test then
    // runs on with whatever bytes there are.
    EXPECT_TRUE(CompileStartScript(text, bytes, &error)) << error;
    return bytes;
}

// One call of the ship hook. The fields stand in the order of RecordShip's arguments, since the
// braces there fill them by position.
struct ShipMade {
    int fClass, fZone, fOwner;
};
// Points at the running test's fShips. The hook is a plain function with no object of its own, so
// it reaches the fixture through this pointer, which is null outside SetUp and TearDown.
std::vector<ShipMade>* sShips = nullptr;
// Stands in gCreateShip while a test runs. It only notes the call, so a test can count the ships a
// script makes, one call for each ship.
void RecordShip(int shipClass, int zone, int owner)
{
    if (sShips) sShips->push_back({shipClass, zone, owner});
}

// A great power whose territory yields a fixed supply, so the collection the script asks for is known.
class TFixedSupplyPower : public TGreatPower {
public:
    // What the territory yields of each commodity. Changing it has no effect on fSupply until the
    // next collection.
    std::array<int16_t, kNumCountries> fYield{};
    // How often the supply was collected, so a test can tell a fresh collection from the use of a
    // supply already there.
    int fCollections = 0;
    int16_t CollectTerritoryProduction() override
    {
        ++fCollections;
        // The whole supply is replaced, not added to, so collecting twice gives the same amounts
        // as collecting once.
        fSupply = fYield;
        return 0;
    }
};

// A small world with three sea zones numbered 0 to 2, a recorder in place of the ship maker, and
// power 2 swapped for one of known yields. Tests change the world through Play and then read the
// game's globals.
class StartScriptTest : public ::testing::Test {
protected:
    // Built before SetUp runs, which already uses the countries of the world it holds.
    gametest::TGame fGame;
    std::vector<ShipMade> fShips;
    TFixedSupplyPower* fFixed = nullptr;

    void SetUp() override
    {
        // The count has to start again before the zones are made, or they would not be numbers 0,
        // 1 and 2, by which the tests look them up.
        ResetZoneNumbering();
        // The zones are not kept here because gZoneList reaches them, and TearDown frees them
        // through it. The old names let a test see that a zone was renamed.
        for (int z = 0; z < 3; ++z) (new TZone)->fName = "Old name " + std::to_string(z);
        sShips = &fShips;
        gCreateShip = &RecordShip;
        // Power 2 is played by the computer on a territory of fixed yields.
        gCountries[2]->Free();
        fFixed = new TFixedSupplyPower;
        // Both tables must hold the new object: the one that stood here has just been freed, and
        // the code under test may come to the power through either.
        gCountries[2] = fFixed;
        gGreatPowers[2] = fFixed;
        fFixed->Init(2, 0);
        fFixed->SetInitialStocks(*fFixed->fCity);
    }
    void TearDown() override
    {
        while (gZoneList) gZoneList->Free();
        gCreateShip = nullptr;
        // fShips goes away with the fixture after this, so the pointer to it must not outlive the
        // test.
        sShips = nullptr;
    }
    // Compiles and plays in one go. Tests that need bytes the compiler would not produce build
    // them by hand and call PlayStartScript themselves.
    StartScriptOutcome Play(const std::string& text) { return PlayStartScript(Compile(text)); }
};

TEST_F(StartScriptTest, ATermOnlyScriptNamesEveryZoneByItsNumberAndChangesNothingElse)
{
    const int16_t turn = gSimMgr->fTurn;
    const int32_t treasury = fGame.Power(1).fTreasury;
    // The cash record stands after TERM, so it must be neither played nor counted. TERM itself is
    // not counted as a record either, which gives 0.
    const StartScriptOutcome outcome = Play("TERM\ncash 1 5\n");
    EXPECT_FALSE(outcome.fError);
    EXPECT_EQ(outcome.fRecords, 0);
    // No zone record is needed for this: playing a script at all turns "Old name 1" into "1".
    for (int z = 0; z < 3; ++z) EXPECT_EQ(FindZoneByNumber(z)->fName, std::to_string(z));
    EXPECT_EQ(gSimMgr->fTurn, turn);
    EXPECT_EQ(fGame.Power(1).fTreasury, treasury);
}

TEST_F(StartScriptTest, EveryRecordKindDoesItsWork)
{
    TGreatPower& one = fGame.Power(1);
    // Read before the script runs, because its rail and port records build on tiles of power 2,
    // whose treasury must come out unchanged.
    const int32_t treasuryTwo = fFixed->fTreasury;
    const int16_t spareBefore = one.fCity->fSpareCapacity[2];
    const int16_t capacityBefore = one.fCity->fCapacity[2];
    // Coal and iron are developed at the mineral's level, grain at the surface's.
    const int coalTile = TileOf(3, 0);
    const int grainTile = TileOf(4, 0);
    const int surfaceTile = TileOf(1, 0);
    // The checks below read the level of resources 3 and 4 from the high four bits of
    // fResourceLevels and that of resource 17 from the low four. One byte holds both levels.
    gMapMgr->fTiles[size_t(coalTile)].fResource[0] = 3;
    gMapMgr->fTiles[size_t(grainTile)].fResource[0] = 4;
    gMapMgr->fTiles[size_t(surfaceTile)].fResource[0] = 17;
    // More than the 4 that the tbar record asks for, so the amount is met in full from the
    // commodity itself.
    fFixed->fYield[2] = 40;
    const std::string script = "labo 1 10 5 2\n"
                               "capa 1 2 40\n"
                               "ware 1 9 -5\n"
                               "ware 1 11 77\n"
                               "army 3 1 2\n"
                               "civi 4 " +
                               std::to_string(TileOf(2, 1)) +
                               "\n"
                               "ship 1 4 1 3\n"
                               "tran 1 33\n"
                               "deve " +
                               std::to_string(coalTile) +
                               " 258\n"
                               "deve " +
                               std::to_string(grainTile) +
                               " 1\n"
                               "deve " +
                               std::to_string(surfaceTile) +
                               " 3\n"
                               "rail " +
                               std::to_string(TileOf(2, 1)) +
                               "\n"
                               "port " +
                               std::to_string(TileOf(2, 2)) +
                               "\n"
                               "tech 1 5\n"
                               "pric 9 222\n"
                               "emba 1 9 2\n"
                               "subs 1 9 90\n"
                               "trea 2 10 5\n"
                               "year 12\n"
                               "prov 4 5\n"
                               "zone 1 Northern Sea\n"
                               "cnam 3 Ruritania\n"
                               "rela 1 3 77\n"
                               "pnam 6 Home Counties\n"
                               "cash 1 12345\n"
                               "flag 2\n"
                               "tyer 4 10\n"
                               "tbar 2 2 4\n"
                               "tclr 3\n"
                               "coun 8 2\n"
                               "TERM\n";
    // Gives the tclr record something to clear. Without it the zeros checked for power 3 could
    // have been there from the start.
    fGame.Power(3).SetTransport(2, 1);
    const StartScriptOutcome outcome = Play(script);
    ASSERT_FALSE(outcome.fError) << outcome.fMessage;
    // Thirty lines before TERM: ware comes twice and deve three times, and each line counts.
    EXPECT_EQ(outcome.fRecords, 30);

    EXPECT_EQ(one.fCity->fPopulation->fAll.fUntrained, 10);
    EXPECT_EQ(one.fCity->fPopulation->fAll.fTrained, 5);
    EXPECT_EQ(one.fCity->fPopulation->fAll.fExpert, 2);
    EXPECT_EQ(one.fCity->fCapacity[2], 40);
    // Spare capacity moves by as much as the capacity does and is not set to it. With a capacity
    // of 10 and 4 to spare, a new capacity of 40 would leave 34 to spare.
    EXPECT_EQ(one.fCity->fSpareCapacity[2], spareBefore + 40 - capacityBefore);
    EXPECT_EQ(one.fCity->Stock(9), 0); // a negative stock is settled
    EXPECT_EQ(one.fCity->Stock(11), 77);
    int units = 0;
    for (const TMilitaryUnit* u : gCountries[3]->fUnits)
        if (u->fKind == 1 && u->fLocation == 3) ++units;
    EXPECT_EQ(units, 2);
    // The civi record names only a kind and a tile. The civilian goes to the power that owns the
    // tile, here power 2.
    ASSERT_FALSE(fFixed->fCivilians.empty());
    EXPECT_EQ(fFixed->fCivilians.back()->fKind, 4);
    EXPECT_EQ(fFixed->fCivilians.back()->fLocation, TileOf(2, 1));
    EXPECT_EQ(one.fCity->fShipCounts[4], 3);
    // The record's last number is the count, so one ship record calls the hook three times with
    // the same class, zone and owner.
    ASSERT_EQ(fShips.size(), 3u);
    for (const ShipMade& s : fShips) {
        EXPECT_EQ(s.fClass, 4);
        EXPECT_EQ(s.fZone, 1);
        EXPECT_EQ(s.fOwner, 1);
    }
    EXPECT_EQ(one.fTransportCapacity, 33);
    EXPECT_EQ(gMapMgr->fTiles[size_t(coalTile)].fResourceLevels >> 4, 2); // 258: its low 8 bits
    EXPECT_EQ(gMapMgr->fTiles[size_t(grainTile)].fResourceLevels >> 4, 1);
    EXPECT_EQ(gMapMgr->fTiles[size_t(surfaceTile)].fResourceLevels & 0x0F, 3);
    EXPECT_TRUE(gMapMgr->fTiles[size_t(TileOf(2, 1))].fFlags & kTileDepot);
    EXPECT_TRUE(gMapMgr->fTiles[size_t(TileOf(2, 2))].fFlags & kTilePort);
    EXPECT_EQ(fFixed->fTreasury, treasuryTwo); // the operations' charge is paid back
    EXPECT_TRUE(gTechMgr->Owns(1, 5));
    EXPECT_EQ(gTradeMgr->fMarket[9].fPrice, 222);
    EXPECT_EQ(gDiplomacyMgr->GetEmbassyLevel(1, 9), 2);
    EXPECT_EQ(gDiplomacyMgr->GetEmbassyLevel(9, 1), 2);
    EXPECT_EQ(one.fTradePolicy[9], 90);
    EXPECT_EQ(gDiplomacyMgr->GetTreatyState(2, 10), 5);
    // No emba record names this pair. Treaty state 5 brings the embassies in both directions and,
    // as checked next, puts country 10 in the empire of power 2.
    EXPECT_EQ(gDiplomacyMgr->GetEmbassyLevel(2, 10), 2);
    EXPECT_EQ(gDiplomacyMgr->GetEmbassyLevel(10, 2), 2);
    EXPECT_TRUE(gCountries[10]->IsInEmpireOf(2));
    // Twelve years of four turns each make turn 48.
    EXPECT_EQ(gSimMgr->fTurn, 48); // the first season of 1827
    EXPECT_EQ(gMapMgr->fProvinces[4].fOwner, 5);
    EXPECT_EQ(FindZoneByNumber(1)->fName, "Northern Sea");
    // Zone 0 has no record of its own in the script, so it keeps the number every zone is named by
    // at the start.
    EXPECT_EQ(FindZoneByNumber(0)->fName, "0");
    EXPECT_EQ(gCountries[3]->fName, "Ruritania");
    // One cnam record sets both the current and the original name.
    EXPECT_EQ(gCountries[3]->fOriginalName, "Ruritania");
    EXPECT_EQ(gDiplomacyMgr->GetRelation(1, 3), 77);
    EXPECT_EQ(gMapMgr->fProvinces[6].fName, "Home Counties");
    EXPECT_EQ(one.fTreasury, 12345);
    EXPECT_EQ(gSimMgr->fWorldPictureSet, 2);
    EXPECT_EQ(gTechMgr->fInventionTurn[4], 44); // 4 x (10 + 1)
    EXPECT_EQ(fFixed->GetTransport(2), 4);
    for (int c = 0; c < kNumCommodities; ++c) EXPECT_EQ(fGame.Power(3).GetTransport(c), 0) << c;
    EXPECT_EQ(gSimMgr->fDecadeVotes[8], 2);
    // Decade 8 with kind 2 ends the game at 1815 + 8 x 10 = 1895.
    EXPECT_EQ(gSimMgr->fEndYear, 1895);
}

TEST_F(StartScriptTest, OnlyAnElectionDecadeMovesTheEndYear)
{
    const int16_t endYear = gSimMgr->fEndYear;
    // Kind 1 is stored but leaves the end year alone. Kind 256 is stored as 0, since 256 has
    // nothing in its low 8 bits.
    ASSERT_FALSE(Play("coun 3 1\ncoun 0 256\n").fError);
    EXPECT_EQ(gSimMgr->fDecadeVotes[3], 1);
    EXPECT_EQ(gSimMgr->fDecadeVotes[0], 0); // the low 8 bits of the kind
    EXPECT_EQ(gSimMgr->fEndYear, endYear);
    // 258 is 256 + 2, so it acts as kind 2 and moves the end year to 1815 + 11 x 10 = 1925.
    ASSERT_FALSE(Play("coun 11 258\n").fError);
    EXPECT_EQ(gSimMgr->fDecadeVotes[11], 2);
    EXPECT_EQ(gSimMgr->fEndYear, 1925);
}

// Cotton (and livestock) the territory cannot supply comes as wool (and fish).
TEST_F(StartScriptTest, ShortCottonIsMadeUpWithWoolAndShortLivestockWithFish)
{
    // Every amount starts from zero, so that the total of fTransportUsed checked below comes from
    // these two records alone.
    for (int c = 0; c < kNumCommodities; ++c) fFixed->SetTransport(c, 0);
    fFixed->fYield[0] = 30;
    fFixed->fYield[20] = 8;
    // Of the 50 asked of commodity 0 the territory yields 30, and the missing 20 go to commodity
    // 1. Of the 10 asked of commodity 20 it yields 8, and 2 go to commodity 19. Together that is
    // 60 transported.
    ASSERT_FALSE(Play("tbar 2 0 50\ntbar 2 20 10\n").fError);
    EXPECT_EQ(fFixed->GetTransport(0), 30);
    EXPECT_EQ(fFixed->GetTransport(1), 20);
    EXPECT_EQ(fFixed->GetTransport(20), 8);
    EXPECT_EQ(fFixed->GetTransport(19), 2);
    EXPECT_EQ(fFixed->fTransportUsed, 60);
    // Enough supply: collected once, no stand-in.
    fFixed->fCollections = 0;
    // The supply last collected still holds 30 of this commodity. Asking for 50 therefore forces a
    // new collection, which finds 60 and covers it.
    fFixed->fYield[0] = 60;
    // Clears the 20 left by the first script, so that the zero below shows nothing was made up
    // this time.
    fFixed->SetTransport(1, 0);
    ASSERT_FALSE(Play("tbar 2 0 50\n").fError);
    EXPECT_EQ(fFixed->GetTransport(0), 50);
    EXPECT_EQ(fFixed->GetTransport(1), 0);
    EXPECT_EQ(fFixed->fCollections, 1);
    // The 60 collected before cover 40, so the count of collections stays at 1.
    ASSERT_FALSE(Play("tbar 2 0 40\n").fError);
    EXPECT_EQ(fFixed->fCollections, 1); // the supply already covers it
    // A negative amount transports nothing.
    fFixed->SetTransport(5, 3);
    // The amount was set to 3 just before, so the zero shows that the record overwrites it and
    // does not merely leave it.
    ASSERT_FALSE(Play("tbar 2 5 -7\n").fError);
    EXPECT_EQ(fFixed->GetTransport(5), 0);
}

TEST_F(StartScriptTest, DepotsAndPortsLeaveEveryTreasuryAsItWas)
{
    // Power 0 is the person's: its operations charge nothing and nothing is added.
    const int32_t person = fGame.Power(0).fTreasury;
    const int32_t computer = fGame.Power(1).fTreasury;
    // The same pair of works on a tile of the person's power and on one of the computer's, each on
    // its own tile, because the two powers are charged differently.
    ASSERT_FALSE(Play("rail " + std::to_string(TileOf(0, 1)) + "\nport " + std::to_string(TileOf(0, 2)) +
                      "\nrail " + std::to_string(TileOf(1, 1)) + "\nport " + std::to_string(TileOf(1, 2)) +
                      "\n")
                     .fError);
    EXPECT_EQ(fGame.Power(0).fTreasury, person);
    EXPECT_EQ(fGame.Power(1).fTreasury, computer);
    // Shows the port was really built, so the unchanged treasury does not come from a record that
    // did nothing.
    EXPECT_TRUE(gMapMgr->fTiles[size_t(TileOf(1, 2))].fFlags & kTilePort);
}

TEST_F(StartScriptTest, CountsOfNoneOrLessMakeNoShipsAndNoUnits)
{
    const size_t units = gCountries[3]->fUnits.size();
    // A count of zero or less is a valid record: all four are counted as played and none is an
    // error.
    const StartScriptOutcome outcome = Play("ship 1 4 1 0\nship 1 4 1 -3\narmy 3 1 0\narmy 3 1 -2\n");
    EXPECT_FALSE(outcome.fError);
    EXPECT_EQ(outcome.fRecords, 4);
    EXPECT_TRUE(fShips.empty());
    // The count of -3 must not be taken off the number of ships, just as the -2 must not remove
    // units.
    EXPECT_EQ(fGame.Power(1).fCity->fShipCounts[4], 0);
    EXPECT_EQ(gCountries[3]->fUnits.size(), units);
}

TEST_F(StartScriptTest, AZoneRecordForAZoneThatDoesNotExistIsPassedOver)
{
    const StartScriptOutcome outcome = Play("zone 77 Nowhere\ncash 1 4242\n");
    EXPECT_FALSE(outcome.fError);
    // The record for zone 77 is counted although it renames nothing, and the script goes on to the
    // cash record. A ship record for a missing zone is an error instead, as the table of bad
    // arguments shows.
    EXPECT_EQ(outcome.fRecords, 2);
    EXPECT_EQ(fGame.Power(1).fTreasury, 4242);
}

TEST_F(StartScriptTest, AnUnknownTagStopsTheScriptAfterTheRecordsBeforeIt)
{
    std::vector<uint8_t> bytes = Compile("cash 1 777\nyear 3\n");
    bytes.resize(bytes.size() - 4); // no TERM
    // The tag is followed by a whole, well-formed cash record, to show that the script does not
    // pick up again after a tag it cannot read.
    for (const char* tail : {"abcd", "cash"}) bytes.insert(bytes.end(), tail, tail + 4);
    // Two big-endian numbers, 1 and 9. Were this record played, the treasury of power 1 would be 9
    // and not 777.
    const uint8_t amount[8] = {0, 0, 0, 1, 0, 0, 0, 9};
    bytes.insert(bytes.end(), amount, amount + 8);
    const StartScriptOutcome outcome = PlayStartScript(bytes);
    EXPECT_TRUE(outcome.fError);
    EXPECT_EQ(outcome.fRecords, 2);
    EXPECT_NE(outcome.fMessage.find("abcd"), std::string::npos) << outcome.fMessage;
    EXPECT_EQ(fGame.Power(1).fTreasury, 777);
    // Year 3 is turn 3 x 4 = 12. The records before the bad tag keep their effect; nothing is
    // rolled back.
    EXPECT_EQ(gSimMgr->fTurn, 12);
}

TEST_F(StartScriptTest, ALastRecordCutShortIsNotPlayedAndTheEndOfTheFileEndsTheScript)
{
    std::vector<uint8_t> bytes = Compile("cash 1 777\ncash 1 888\n");
    // Two cash records of 12 bytes and TERM make 28 bytes. Cutting 6 leaves 22, so the second
    // record has 10 of its 12 bytes.
    bytes.resize(bytes.size() - 4 - 2); // no TERM, and the last amount cut
    const StartScriptOutcome outcome = PlayStartScript(bytes);
    // Running out of bytes, even in the middle of a record, ends the script as TERM does and is
    // not an error.
    EXPECT_FALSE(outcome.fError);
    EXPECT_EQ(outcome.fRecords, 1);
    EXPECT_EQ(fGame.Power(1).fTreasury, 777);
}

// Each argument names something of its kind; a record that names nothing stops the script there, as an
// unknown tag does, and the record after it is not played.
TEST_F(StartScriptTest, ABadArgumentIsAScriptErrorThatStopsTheScript)
{
    // Country 9 is not a great power, so records that need one for the tile's owner refuse this
    // tile.
    const std::string minorTile = std::to_string(TileOf(9, 0));
    // A tile with a valid owner, so that the civilian's kind is the only thing wrong in the record
    // that uses it.
    const std::string powerTile = std::to_string(TileOf(1, 0));
    // Each record with a part of the message it must give. Some stand just past a limit: decade 12
    // is refused where decade 11 is played. Province 300 differs from 384: its number is accepted,
    // and it fails only because no country owns it. The record "trea 8 9 5" fails because state 5
    // makes an empire, which country 8 cannot have.
    const struct {
        std::string record;
        const char* reason;
    } kCases[] = {
        {"labo 9 1 1 1", "great power"},
        {"labo 1 -1 1 1", "worker count"},
        {"capa 1 16 5", "building"},
        {"capa -1 1 5", "great power"},
        {"ware 1 23 5", "commodity"},
        {"ware 1 -1 5", "commodity"},
        {"army 384 1 1", "province"},
        {"army 3 30 1", "unit kind"},
        {"army 300 1 1", "no country"},
        {"civi 9 " + powerTile, "civilian kind"},
        {"civi 1 " + minorTile, "no great power"},
        {"civi 1 6480", "tile"},
        {"ship 1 14 0 1", "ship class"},
        {"ship 1 3 7 1", "sea zone 7"},
        {"ship 8 3 0 1", "great power"},
        {"tran 7 5", "great power"},
        {"deve 6480 1", "tile"},
        {"deve -1 1", "tile"},
        {"rail " + minorTile, "no great power"},
        {"port 0", "no great power"},
        {"tech 1 29", "technology"},
        {"tech 9 1", "great power"},
        {"pric 23 100", "commodity"},
        {"emba 1 23 1", "country 23"},
        {"subs 7 1 90", "great power"},
        {"subs 1 40 90", "country 40"},
        {"trea 1 30 2", "country 30"},
        {"trea 8 9 5", "empire"},
        {"year -1", "year"},
        {"prov 2 40", "country 40"},
        {"prov 999 1", "province"},
        {"cnam 23 Nobody", "country 23"},
        {"pnam -1 Nowhere", "province"},
        {"rela -1 2 5", "country -1"},
        {"cash 7 5", "great power"},
        {"tyer 29 3", "technology"},
        {"tbar 1 23 4", "commodity"},
        {"tclr 12", "great power"},
        {"coun 12 1", "decade"},
        {"coun -1 1", "decade"},
    };
    for (const auto& c : kCases) {
        // The world is shared by all the cases, so the treasury is set again for each. Any value
        // other than 4242 would do.
        fGame.Power(2).fTreasury = 100;
        // The bad record stands between two good ones: the first proves the script had started,
        // the last must not be played.
        const StartScriptOutcome outcome = Play("cash 4 1\n" + c.record + "\ncash 2 4242\n");
        EXPECT_TRUE(outcome.fError) << c.record;
        EXPECT_EQ(outcome.fRecords, 1) << c.record;
        EXPECT_NE(outcome.fMessage.find(c.reason), std::string::npos) << c.record << ": " << outcome.fMessage;
        // Records are numbered from 1 in the message, so the bad one is record 2 while the count
        // of those played is 1.
        EXPECT_NE(outcome.fMessage.find("record 2"), std::string::npos) << outcome.fMessage;
        EXPECT_EQ(fGame.Power(2).fTreasury, 100) << c.record;
    }
}

// Needs no world, as compiling only turns text into bytes, so it is a plain test without the
// fixture.
TEST(StartScriptTextTest, TheTextFormCompilesToBigEndianRecordsWithTheirTexts)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // The text also holds a comment, a blank line, a line ending in a carriage return and a name
    // with a space in it, none of which may disturb the records.
    ASSERT_TRUE(CompileStartScript("# a comment\n\ncash 1 -2\r\nzone 3 North Sea\n", bytes, &error)) << error;
    const std::vector<uint8_t> cash = {'c', 'a', 's', 'h', 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE};
    // The cash record has a tag and two numbers, 12 bytes. The zone record has a tag and one
    // number, 8 bytes, and a text field of 64. TERM adds 4, for 88 in all.
    ASSERT_EQ(bytes.size(), 12u + 8u + 64u + 4u);
    EXPECT_TRUE(std::equal(cash.begin(), cash.end(), bytes.begin()));
    // The length 8 is given because the expected bytes hold NULs, at the first of which the string
    // would otherwise end.
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 20), std::string("zone\0\0\0\3", 8));
    // Read as a C string from the start of the field, so it stops at the NUL that follows the
    // name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 20)), "North Sea");
    EXPECT_EQ(bytes[20 + 63], 0);
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "TERM");

    const struct {
        const char* text;
        const char* reason;
    } kRefused[] = {
        {"cash 1\n", "line 1: cash needs 2 numbers"},
        {"cash 1 2 3\n", "takes 2 numbers"},
        {"\nfoo 1\n", "line 2"},
        {"abcd 1\n", "unknown tag"},
        {"cash 1 4294967296\n", "32-bit"},
        {"cash 1 x\n", "32-bit"},
        {"pnam 1 0123456789012345678901234567890123456789012345678901234567890123\n", "63 characters"},
    };
    for (const auto& r : kRefused) {
        EXPECT_FALSE(CompileStartScript(r.text, bytes, &error)) << r.text;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.text << ": " << error;
    }
    // A text of 63 characters fits its field with the NUL.
    EXPECT_TRUE(CompileStartScript("pnam 1 " + std::string(63, 'x') + "\n", bytes, &error)) << error;
}

// A text is taken up to its NUL and never from beyond its 64 bytes.
TEST_F(StartScriptTest, ATextFieldIsReadUpToItsNulAndNoFurther)
{
    // Built by hand, because the compiler refuses a text that would fill its field and leave no
    // room for the NUL.
    std::vector<uint8_t> bytes = {'z', 'o', 'n', 'e', 0, 0, 0, 1};
    std::vector<uint8_t> text(64, 'y');
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The second record's field: 7 bytes are written here, with an 'x' after the NUL that must not
    // show up in the name.
    bytes.insert(bytes.end(), {'z', 'o', 'n', 'e', 0, 0, 0, 2, 'S', 'h', 'o', 'r', 't', 0, 'x'});
    // Pads the field to its 64 bytes with 57 more, none of them a NUL. A wrong length here would
    // shift TERM out of its place.
    bytes.resize(bytes.size() + 64 - 7, 'z');
    bytes.insert(bytes.end(), {'T', 'E', 'R', 'M'});
    ASSERT_FALSE(PlayStartScript(bytes).fError);
    // With no NUL in the field the last byte is dropped, leaving 63 of the 64. Reading on would
    // have brought in the tag of the next record.
    EXPECT_EQ(FindZoneByNumber(1)->fName, std::string(63, 'y'));
    EXPECT_EQ(FindZoneByNumber(2)->fName, "Short");
}

TEST_F(StartScriptTest, TheDumpWritesTheWorldAsScriptLinesThatPlayBack)
{
    // Two units of the same kind in the same province, which the dump must join into one army line
    // with a count of 2.
    auto* unit = new TMilitaryUnit;
    unit->Init(1, 3, gCountries[3], 0);
    auto* second = new TMilitaryUnit;
    second->Init(1, 3, gCountries[3], 0);
    // Two civilians on one tile. The kinds add up to 7, so 7 minus the kind that is dumped gives
    // the one that must be missing.
    for (int kind : {2, 5}) {
        auto* civilian = new TCivUnit;
        civilian->Init(kind, TileOf(1, 1), &fGame.Power(1));
    }
    gMapMgr->BuildPort(TileOf(1, 2), 1);
    // The depot flag alone would call for a rail line. The capital flag beside it must keep that
    // line out, though the depot is still cleared from the map.
    gMapMgr->fTiles[size_t(TileOf(1, 0))].fFlags |= kTileNationalCapital | kTileDepot;
    // Turn 22 is in the third season of its year: 22 / 4 is 5 with the rest dropped, so the dump
    // gives year 5, which played back is turn 20.
    gSimMgr->fTurn = 22;
    FindZoneByNumber(2)->fName = "Bay";
    // The call changes the map it is given, so anything the test needs from the flags or provinces
    // as they were must be set or read before it.
    const std::string dump = DumpStartScript(*gMapMgr);
    EXPECT_NE(dump.find("zone 2 Bay\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("army 3 1 2\n"), std::string::npos) << dump;
    // The first civilian of the chain only.
    const int firstKind = gMapMgr->GetFirstCivilian(TileOf(1, 1))->fKind;
    EXPECT_NE(dump.find("civi " + std::to_string(firstKind) + " " + std::to_string(TileOf(1, 1)) + "\n"),
              std::string::npos);
    // If the first civilian is kind 2, no line for kind 5 may appear, and the other way round.
    EXPECT_EQ(dump.find("civi " + std::to_string(7 - firstKind) + " "), std::string::npos);
    EXPECT_NE(dump.find("port " + std::to_string(TileOf(1, 2)) + "\n"), std::string::npos);
    EXPECT_EQ(dump.find("rail " + std::to_string(TileOf(1, 0))), std::string::npos); // a national capital
    EXPECT_NE(dump.find("labo 1 "), std::string::npos);
    // The newline in front ties the match to the start of a line.
    EXPECT_NE(dump.find("\nyear 5\n"), std::string::npos); // years since 1815, not the calendar year
    // The map is stripped as it goes.
    EXPECT_EQ(gMapMgr->fProvinces[3].fTileCount, 0);
    EXPECT_EQ(gMapMgr->fProvinces[3].fLandGroup, -1);
    EXPECT_EQ(gMapMgr->fTiles[size_t(TileOf(1, 2))].fFlags & kTilePort, 0);
    EXPECT_EQ(gMapMgr->fTiles[size_t(TileOf(1, 0))].fFlags & kTileDepot, 0);
    EXPECT_EQ(gMapMgr->fTiles[size_t(TileOf(1, 2))].fServedBy, -1);
    // And its lines are a script.
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(CompileStartScript(dump, bytes, &error)) << error;
}

// The game's own run of the scenario's script: the file of the game folder, the script's flags restored
// after it, and a script error shown and the main window closed.
TEST_F(StartScriptTest, TheGameRunsTheScenariosScriptFromItsFileAndClosesOnAnError)
{
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char pattern[] = "/tmp/tv_startscript_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The game folder is global to the process, so the old one is kept and put back at the end.
    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder(folder);
    ASSERT_TRUE(os::MakeDirectories(folder + "/Scenario"));
    // Static, so that the lambda below can use it without capturing and still serve as a plain
    // function. It keeps its value if the test is run again in the same process, hence the reset
    // on the next line.
    static int closes = 0;
    closes = 0;
    gTurnEngineHooks.fCloseMainWindow = [] { ++closes; };
    std::vector<std::string>& boxes = fGame.fPrompts.fMessages;
    boxes.clear();

    const std::vector<uint8_t> good = Compile("cash 1 321\nzone 2 Bay\n");
    // The file's number is one less than the scenario's: scenario 5 reads s4.scn.
    ASSERT_TRUE(os::WriteWholeFile(folder + "/Scenario/s4.scn", good));
    gSimMgr->fStartBlock.fScenario = 5;
    gSimMgr->RunStartScript();
    EXPECT_EQ(fGame.Power(1).fTreasury, 321);
    EXPECT_EQ(FindZoneByNumber(2)->fName, "Bay");
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(gSimMgr->fScenarioError.empty());
    // This and gReadVersion must be back at their resting values after a run, whether the script
    // succeeds or fails; the same pair is checked after the bad script.
    EXPECT_EQ(gSimMgr->fNoNews, 0);
    EXPECT_EQ(gReadVersion, -1);

    std::vector<uint8_t> bad = Compile("cash 1 654\n");
    bad.resize(bad.size() - 4);
    // An unknown tag in place of the TERM cut off above, as the script's second record. The TERM
    // after it is never reached.
    bad.insert(bad.end(), {'l', 'a', 'n', 'd', 0, 0, 0, 1, 'T', 'E', 'R', 'M'});
    ASSERT_TRUE(os::WriteWholeFile(folder + "/Scenario/s4.scn", bad));
    gSimMgr->RunStartScript();
    // The record before the error has been played, although the game then closes.
    EXPECT_EQ(fGame.Power(1).fTreasury, 654);
    EXPECT_EQ(closes, 1);
    // An ASSERT, because the next lines read the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("s4.scn"), std::string::npos) << boxes[0];
    EXPECT_EQ(gSimMgr->fScenarioError, boxes[0]);
    EXPECT_EQ(gSimMgr->fNoNews, 0);
    EXPECT_EQ(gReadVersion, -1);

    // The box's text is the data set's, with the reason in it.
    gSimMgr->fStringLists[10083] = std::vector<std::string>(30, "");
    // Item 29 of the list is the box's text, and the reason goes where [1] stands. The list was
    // made 30 long so that this index exists.
    gSimMgr->fStringLists[10083][29] = "Cannot start: [1].";
    // The bad file is still in place, so the same error comes again, now worded by the list.
    gSimMgr->RunStartScript();
    ASSERT_EQ(boxes.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the text.
    EXPECT_EQ(boxes[1].rfind("Cannot start: Scenario/s4.scn, record 2: unknown tag \"land\"", 0), 0u)
        << boxes[1];
    EXPECT_EQ(closes, 2);

    // No script at all is an error too.
    gSimMgr->fStartBlock.fScenario = 9;
    // Scenario 9 would be s8.scn, which was not written to the folder.
    gSimMgr->RunStartScript();
    EXPECT_EQ(closes, 3);

    // The hook is global and would otherwise go on counting closes for tests that run later.
    gTurnEngineHooks.fCloseMainWindow = nullptr;
    os::SetGameFolder(oldFolder);
    std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace
