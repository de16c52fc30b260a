// Great powers: construction by difficulty, set-up at the start of a game, capitals, and the saved
// form with its version gates, presence byte and refusals.
#include <gtest/gtest.h>

#include "oslayer/Bytes.h"
#include "tests/world/MapTestSupport.h"
#include "world/countries/Ministers.h"
#include "world/hooks/MessageHooks.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using maptest::ReadBytes;
using maptest::TestWorld;
using maptest::WriteBytes;

namespace {

// Init runs before the power is put in the tables. It goes into both gCountries and gGreatPowers,
// so a lookup by either finds the same object. A playerKind of 1 makes a person's power and 0 a
// computer's.
TGreatPower* MakePower(int id, int playerKind)
{
    auto* p = new TGreatPower;
    p->Init(id, playerKind);
    gCountries[id] = p;
    gGreatPowers[id] = p;
    return p;
}

// The bytes of the country part that the great power's own fields follow.
size_t CountryPartSize(const TGreatPower& power)
{
    // The qualified call TCountry::Write bypasses the great power's own override, so just the base
    // record is written. Its size varies with the names, units and provinces, which is why the
    // tests below measure it instead of using a constant.
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 256);
    power.TCountry::Write(s);
    // The position is the number of bytes written; the block may be longer because the stream
    // grows it ahead of need.
    return size_t(s.GetPosition());
}

TEST(GreatPower, ConstructionFollowsTheDifficulty)
{
    const int32_t credit[5] = {100000, 50000, 20000, 10000, 1000};
    const int8_t rate[5] = {8, 10, 12, 15, 19};
    for (int d = 0; d < 5; ++d) {
        TestWorld world;
        // The difficulty has to be set before MakePower, since the credit limit, interest rate and
        // treasury are settled while the power is made. The power here is a computer's, and these
        // three still follow the difficulty itself, unlike the stocks tested further down.
        world.fSim.fDifficulty = int16_t(d);
        TGreatPower* p = MakePower(3, 0);
        EXPECT_EQ(p->fCreditLimit, credit[d]) << d;
        EXPECT_EQ(p->fInterestRate, rate[d]) << d;
        EXPECT_EQ(p->fTreasury, kStartingTreasury[d]) << d;
        EXPECT_EQ(p->fNoticeArg[12], -1);
    }
}

TEST(GreatPower, InitGivesEveryPowerPlainMinistersAndACity)
{
    TestWorld world;
    TGreatPower* person = MakePower(0, 1);
    TGreatPower* computer = MakePower(1, 0);
    EXPECT_EQ(person->fHuman, 1);
    EXPECT_NE(person->fForeignMinister, nullptr);
    EXPECT_NE(person->fInteriorMinister, nullptr);
    EXPECT_NE(person->fDefenceMinister, nullptr);
    EXPECT_EQ(computer->fHuman, 0);
    // The computer players put their personalities in the place of a computer power's plain ministers.
    ASSERT_NE(computer->fForeignMinister, nullptr);
    EXPECT_EQ(computer->fForeignMinister->fPersonality, 0);
    EXPECT_NE(computer->fInteriorMinister, nullptr);
    EXPECT_NE(computer->fDefenceMinister, nullptr);
    for (TGreatPower* p : {person, computer}) {
        ASSERT_NE(p->fCity, nullptr);
        EXPECT_EQ(p->fTransportCapacity, 15);
        EXPECT_EQ(p->fMilitaryTransport, 15);
        EXPECT_EQ(p->fReady, 1);
        // Unset entries hold -1, not 0. Index 22 is the last of the 23 countries, so it also shows
        // that the fill reaches the end of the array.
        EXPECT_EQ(p->fDiplomaticAction[5], -1);
        EXPECT_EQ(p->fGrant[22], -1);
        EXPECT_TRUE(p->fTowns.empty());
    }
}

// One expected row of kStartingStocks for a difficulty and a kind of player. A person's row equals
// the difficulty, while a computer power gets row 2 at both ends of the scale, 0 and 4.
struct StockCase {
    int difficulty;
    int playerKind;
    int row;
};

const StockCase kStockCases[] = {
    {0, 1, 0}, {1, 1, 1},
    {4, 1, 4}, {0, 0, 2}, // a computer power at difficulty 0 starts with row 2, not row 0
    {4, 0, 2},
};

TEST(GreatPower, InitialStocksByRow)
{
    for (const StockCase& c : kStockCases) {
        TestWorld world;
        world.fSim.fDifficulty = int16_t(c.difficulty);
        world.fSim.fScenario = true; // places the capital from the map, without a minister
        TGreatPower* p = MakePower(2, c.playerKind);
        p->SetInitialStocks(*p->fCity);
        for (int commodity = 0; commodity < kNumCommodities; ++commodity)
            EXPECT_EQ(p->fCity->fStocks[size_t(commodity)], kStartingStocks[c.row][commodity])
                << "difficulty " << c.difficulty << " commodity " << commodity;
        for (int building : {7, 8, 9, 10, 13, 14}) EXPECT_EQ(p->fCity->fCapacity[size_t(building)], 999);
        ASSERT_TRUE(p->fCity->fPopulation);
        const TLaborPool& all = p->fCity->fPopulation->fAll;
        // The three labour counts are packed into one decimal number so that a single comparison
        // covers them: 232 reads as 2 untrained, 3 trained and 2 expert, and 421 as 4, 2 and 1.
        // Row 0 alone has the first mix.
        EXPECT_EQ(all.fUntrained * 100 + all.fTrained * 10 + all.fExpert, c.row == 0 ? 232 : 421);
    }
    // The loop above compares the stocks with the same table they are filled from, so a wrong
    // table entry would pass it. These three cells are pinned to plain numbers for that reason.
    EXPECT_EQ(kStartingStocks[0][2], 40);  // timber
    EXPECT_EQ(kStartingStocks[2][9], 24);  // lumber
    EXPECT_EQ(kStartingStocks[3][11], 12); // steel
}

TEST(GreatPower, PlaceholderCapitalForAPersonInARandomWorld)
{
    TestWorld world;
    world.fSim.fDifficulty = 2;
    TGreatPower* p = MakePower(4, 1);
    p->SetInitialStocks(*p->fCity);
    ASSERT_EQ(p->fTowns.size(), 1u);
    EXPECT_EQ(p->fTowns[0]->fTile, 0);
    EXPECT_EQ(p->fTowns[0]->fHasPort, 1);
    EXPECT_EQ(p->fTowns[0]->fHasDepot, 1);
    EXPECT_EQ(p->fCity->fCapitalTown, p->fTowns[0]);
    EXPECT_EQ(p->fCapitalTile, -1);
}

TEST(GreatPower, ScenarioCapitalIsTheLastMarkedTile)
{
    TestWorld world;
    world.fSim.fScenario = true;
    // Two provinces of power 5 carry the capital mark, on tiles 800 and 900, and the later one
    // wins. Province 12 comes later still but has no mark, so tile 950 must not be taken.
    world.MakeProvince(10, 5, 800, kTileNationalCapital);
    world.MakeProvince(11, 5, 900, kTileNationalCapital);
    world.MakeProvince(12, 5, 950, 0);
    TGreatPower* p = MakePower(5, 0);
    p->SetInitialStocks(*p->fCity);
    EXPECT_EQ(p->fCapitalTile, 900);
    ASSERT_EQ(p->fTowns.size(), 1u);
    EXPECT_EQ(p->fTowns[0]->fTile, 900);
}

// Held at namespace scope so that the message hook, a lambda without captures, can write to it.
std::string gLastMessage;

TEST(GreatPower, AScenarioWithoutACapitalSaysSoAndGoesOn)
{
    TestWorld world;
    world.fSim.fScenario = true;
    gLastMessage.clear();
    // The hook must be in place before SetInitialStocks, which is where the missing capital is
    // reported, and it is reset afterwards so that it does not outlive this test.
    gShowMessageBox = [](const std::string& text) { gLastMessage = text; };
    TGreatPower* p = MakePower(3, 0);
    p->SetInitialStocks(*p->fCity);
    gShowMessageBox = nullptr;
    EXPECT_EQ(gLastMessage, "GP#3 is missing capitol site");
    EXPECT_EQ(p->fCapitalTile, -1);
}

TEST(GreatPower, FoundingTheCapital)
{
    for (int difficulty : {0, 2}) {
        TestWorld world;
        world.fSim.fDifficulty = int16_t(difficulty);
        world.MakeProvince(40, 1, 1500, kTileNationalCapital);
        TGreatPower* p = MakePower(1, 1);
        // The placeholder comes first because FoundCapital turns that same town into the real one:
        // fTowns[0] takes the new name, and so does province 40, which holds tile 1500.
        p->MakePlaceholderCapital(*p->fCity);
        p->FoundCapital(1500, "Kelvenburg");
        EXPECT_EQ(p->fCapitalTile, 1500);
        EXPECT_EQ(p->fTowns[0]->fName, "Kelvenburg");
        EXPECT_EQ(world.fMap.fProvinces[40].fName, "Kelvenburg");
        EXPECT_EQ(world.fDiplomacy.fRelation[1][1], 256);
        // Difficulty 0 gives a richer start: 5 civilians and 8 ships of kind 1, against 2 and 2 at
        // difficulty 2. The second civilian is of kind 4 in both cases.
        const bool easiest = difficulty == 0;
        EXPECT_EQ(p->fCivilians.size(), easiest ? 5u : 2u);
        EXPECT_EQ(p->fCivilians[1]->fKind, 4);
        EXPECT_EQ(p->fCity->fShipCounts[1], easiest ? 8 : 2);
        EXPECT_FALSE(p->fUnits.empty()); // the starting forces
        EXPECT_EQ(world.fMap.fProvinces[40].fFortLevel, 1);
    }
}

TEST(GreatPower, FreeOfAConqueredPower)
{
    TestWorld world;
    // This power is not put in gCountries, because the test frees it itself and the world frees
    // what the table holds.
    auto* p = new TGreatPower;
    p->Init(6, 1);
    // 102 is the status of a power conquered by power 2, the conqueror's id being added to 100.
    p->fStatus = 102;
    TObject::Free(p->fCity);
    // Clearing the pointer matters: Free would otherwise reach a city that is already gone.
    p->fCity = nullptr;
    p->Free(); // null city and ministers are fine
    SUCCEED();
}

// --- Saved form ---------------------------------------------------------------------------------

TGreatPower* MakeSavedPower(TestWorld& world, int playerKind = 1)
{
    // Builds a power whose fields hold distinct, often negative or last-index values, so that a
    // lost, swapped or wrongly sized field shows up. Values such as 0x0304 have unlike bytes and
    // so reveal the byte order too.
    world.MakeProvince(40, 2, 1500, kTileNationalCapital);
    TGreatPower* p = MakePower(2, playerKind);
    p->fFreeMerchantCapacity = 3;
    p->fMerchantCapacity = 12;
    p->fTransportUsed = 9;
    p->fCommittedGrants = 70000;
    p->fBuyBidCount = 2;
    p->fGrant[7] = 16384 + 500;
    p->fSupply[4] = 0x0304;
    p->fIdleTurns[3] = 6;
    p->fStandingBid[16] = -1;
    // The last cell of a table of 16 rows by 23 countries, 368 numbers in all, at flat index 15 *
    // 23 + 22 = 367.
    p->fMinorTrade[15][22] = -0x01020304;
    p->fSalesTotal = 900;
    p->fPurchasesTotal = -800;
    p->fNoticeState[12] = 51;
    p->fNoticeArg[0] = 0x0506;
    // The lengths of these lists are built into the offsets of the version tests: two notices, one
    // incoming offer and two commodity offers. Adding an entry here moves the presence byte, and
    // the sums there must change with it.
    p->fNotices = {{301, 7}, {305, 9}};
    p->fIncomingOffers = {{302, 4}};
    p->fCommodityOffers[16] = {{1, 3, 10, 0, 12345}, {2, 9, 4, 1, -5}};
    p->fAIFlags[22] = 0x80;
    p->fCreditLimit = 20000;
    p->fInterestRate = -3;
    p->fInterestPaid = 77;
    p->fDebtTurns = 2;
    p->fMilitaryTransport = 4;
    p->fReady = 0;
    p->fFinishedGoodsSold = 31;
    p->fMinorTradeTotal = -41;
    p->fEmbargo[11] = 1;
    p->fUpkeep = 606;
    p->fCity->fStocks[3] = 17;
    // The placeholder goes in before the depot so that the capital is fTowns[0]; the round-trip
    // test checks the city's link against that index.
    p->MakePlaceholderCapital(*p->fCity);
    auto* depot = new TTown;
    depot->Init("Depot", 1501, false, 2);
    p->fTowns.push_back(depot);
    // Init attaches the civilian to its owner, so nothing is pushed onto fCivilians here. The
    // military unit below joins fUnits in the same way.
    auto* civ = new TCivUnit;
    civ->Init(3, 1501, p);
    civ->fOrder = 6;
    auto* unit = new TMilitaryUnit;
    unit->Init(5, 40, p, 0);
    return p;
}

TEST(GreatPowerSavedForm, WriteReadWriteGivesTheSameBytes)
{
    for (int playerKind : {0, 1}) {
        TestWorld world;
        TGreatPower* p = MakeSavedPower(world, playerKind);
        const std::vector<uint8_t> bytes = WriteBytes(*p);
        auto* copy = new TGreatPower;
        copy->Init(2, playerKind);
        // Slot 20 hands the copy to the world for freeing without displacing the original in slot
        // 2, which is still needed for the comparisons.
        gCountries[20] = copy; // freed with the world
        bool consumedAll = false;
        ASSERT_TRUE(ReadBytes(*copy, bytes, kSavedGameVersion, &consumedAll));
        EXPECT_TRUE(consumedAll);
        EXPECT_EQ(WriteBytes(*copy), bytes);
        EXPECT_EQ(copy->fNotices, p->fNotices);
        EXPECT_EQ(copy->fCommodityOffers[16], p->fCommodityOffers[16]);
        EXPECT_EQ(copy->fMinorTrade[15][22], -0x01020304);
        ASSERT_EQ(copy->fTowns.size(), 2u);
        // The link must lead to the copy's own town object, not to the original's, so the pointers
        // are compared rather than the names.
        EXPECT_EQ(copy->fCity->fCapitalTown, copy->fTowns[0]);
        ASSERT_EQ(copy->fCivilians.size(), 1u);
        EXPECT_EQ(copy->fCivilians[0]->fOrder, 6);
        EXPECT_EQ(copy->fUpkeep, 606);
        EXPECT_EQ(copy->fCity->fStocks[3], 17);
    }
}

TEST(GreatPowerSavedForm, ArraysAreHighByteFirst)
{
    TestWorld world;
    TGreatPower* p = MakeSavedPower(world);
    const std::vector<uint8_t> bytes = WriteBytes(*p);
    // The offsets below count from the end of the country part: 15 bytes of leading fields, 460
    // bytes of 16-bit arrays, two 4-byte totals, then the minor trade table.
    const size_t own = CountryPartSize(*p);
    EXPECT_EQ(bytes[own], 1);                                // fHuman
    EXPECT_EQ(os::LoadI32LE(bytes.data() + own + 9), 70000); // committed grants, LE
    const size_t banks = own + 15;
    // Each array over the 23 countries takes 46 bytes, so fGrant is the second and entry 7 lies 14
    // bytes into it. fSupply follows at 92, with entry 4 at 8.
    EXPECT_EQ(os::LoadI16BE(bytes.data() + banks + 46 + 14), 16384 + 500); // fGrant[7]
    EXPECT_EQ(os::LoadI16BE(bytes.data() + banks + 92 + 8), 0x0304);       // fSupply[4]
    const size_t minorTrade = banks + 460 + 8;
    EXPECT_EQ(os::LoadI32LE(bytes.data() + banks + 460), 900);
    EXPECT_EQ(os::LoadI32BE(bytes.data() + minorTrade + (15 * 23 + 22) * 4), -0x01020304);
    // After the 368 * 4 bytes of trade come 13 one-byte notice states and 13 two-byte notice
    // arguments, hence 13 + 26.
    const size_t notices = minorTrade + 368 * 4 + 13 + 26;
    EXPECT_EQ(os::LoadI16BE(bytes.data() + minorTrade + 368 * 4 + 13), 0x0506);
    // A list starts with a 6-byte header, a 16-bit element size and a 32-bit count, both
    // little-endian unlike the arrays. The first notice's kind, 301, follows at once.
    EXPECT_EQ(os::LoadI16LE(bytes.data() + notices), 4);     // element size
    EXPECT_EQ(os::LoadI32LE(bytes.data() + notices + 2), 2); // count
    EXPECT_EQ(os::LoadI16LE(bytes.data() + notices + 6), 301);
    EXPECT_EQ(os::LoadI32LE(bytes.data() + bytes.size() - 4), 606); // upkeep last
}

// Older files lose fields from the end and hold the committed grants in 16 bits.
struct PowerVersionCase {
    int32_t version;
    bool accepted;
};

// The versions come in pairs around the gates: 34 and 35 for acceptance, 37 and 38 for the trade
// totals, 47 and 48 for the embargo, 52 and 53 for the upkeep.
const PowerVersionCase kPowerVersionCases[] = {
    {62, true}, {61, true}, {53, true},  {52, true},  {48, true}, {47, true}, {38, true},
    {37, true}, {35, true}, {34, false}, {28, false}, {64, true}, {63, true}, {kSavedGameVersion, true},
    {kSavedGameVersion + 1, false},
};

// The ministers' records of a power saved with its three plain ministers and without a city: the kind of
// each (2 bytes) and the defence minister's counters and figures (132 bytes), after the presence byte.
constexpr size_t kPlainMinisterBytes = 2 + 2 + 2 + 132;
// The foreign minister's record after its kind: seven figures, 17 needs, four imports, the trade-style
// byte, seven first-offer flags and 23 aid totals.
constexpr size_t kForeignMinisterRecordBytes = 7 * 2 + 17 * 2 + 4 * 2 + 1 + 7 + 23 * 2;

// Makes an older file by cutting from a current one what that version lacked. The cuts run from
// back to front where offsets matter: the ministers lie after the grants, so the grants must be
// shortened last or ministersAt would point to the wrong byte. A ministersAt of 0 leaves the
// ministers' records alone.
std::vector<uint8_t> BytesOfVersion(const std::vector<uint8_t>& current, size_t grantsAt, int32_t version,
                                    size_t ministersAt = 0)
{
    // Of the two minister cuts, the second counts on the first: with the foreign minister's 110
    // bytes gone, what is left of the ministers is exactly kPlainMinisterBytes, 138.
    std::vector<uint8_t> bytes = current;
    // Files before the foreign minister's record hold its kind only.
    if (ministersAt != 0 && version < kVersionForeignMinister)
        bytes.erase(bytes.begin() + long(ministersAt + 2),
                    bytes.begin() + long(ministersAt + 2 + kForeignMinisterRecordBytes));
    // Files before the ministers' records hold none of them.
    if (ministersAt != 0 && version < kVersionMinisterRecords)
        bytes.erase(bytes.begin() + long(ministersAt),
                    bytes.begin() + long(ministersAt + kPlainMinisterBytes));
    // These fields are the last in the record, the newest at the very end, so the sizes simply add
    // up. Version 47 loses 4 + 23 = 27 bytes and version 37 loses 35.
    size_t drop = 0;
    if (version < kVersionUpkeep) drop += 4;
    if (version < kVersionEmbargo) drop += 23;
    if (version < kVersionTradeTotals) drop += 8;
    const size_t tail = bytes.size() - drop;
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + long(tail));
    // The grants are little-endian, so removing the upper two of the four bytes leaves the same
    // number in 16 bits, provided it fits.
    if (version < kVersionGrantsAre32Bit)
        out.erase(out.begin() + long(grantsAt + 2), out.begin() + long(grantsAt + 4));
    return out;
}

TEST(GreatPowerSavedForm, VersionGates)
{
    for (const PowerVersionCase& c : kPowerVersionCases) {
        TestWorld world;
        TGreatPower* p = MakeSavedPower(world);
        p->fCommittedGrants = 700; // fits in 16 bits
        // The city's own record has version gates of its own; this test follows the power's.
        TObject::Free(p->fCity);
        p->fCity = nullptr;
        // So have the units (their serial): they are left out here.
        for (TMilitaryUnit* u : std::vector<TMilitaryUnit*>(p->fUnits)) {
            // The loop walks a copy of the list, because detaching a unit takes it out of the
            // power's own list and would upset an iteration over that.
            u->Detach();
            u->Free();
        }
        for (TCivUnit* u : std::vector<TCivUnit*>(p->fCivilians)) {
            u->Detach();
            u->Free();
        }
        const std::vector<uint8_t> current = WriteBytes(*p);
        // The presence byte follows the notices (2), the incoming offers (1) and the offer lists (2 offers).
        const size_t notices = CountryPartSize(*p) + 15 + 460 + 8 + 368 * 4 + 13 + 26;
        // The three terms are 14 bytes of notices, 10 of incoming offers and 126 for the 17 offer
        // lists: a 6-byte header each, plus two offers of 12 bytes.
        const size_t presence = notices + (6 + 2 * 4) + (6 + 4) + (17 * 6 + 2 * 12);
        // An ASSERT, since every later cut is counted from this offset. The value is 7 with three
        // ministers present and the city removed.
        ASSERT_EQ(current[presence], 1 | 2 | 4) << "presence byte";
        const std::vector<uint8_t> bytes =
            BytesOfVersion(current, CountryPartSize(*p) + 9, c.version, presence + 1);
        auto* copy = new TGreatPower;
        copy->Init(2, 1);
        gCountries[20] = copy;
        // These differ from the saved 606, 1 and 31, so that a field the file does not hold can be
        // seen to keep the value the power had before reading.
        copy->fUpkeep = 5;
        copy->fEmbargo[11] = 0;
        copy->fFinishedGoodsSold = 8;
        bool consumedAll = false;
        const bool ok = ReadBytes(*copy, bytes, c.version, &consumedAll);
        EXPECT_EQ(ok, c.accepted) << "version " << c.version;
        if (!ok) continue;
        EXPECT_TRUE(consumedAll) << c.version;
        EXPECT_EQ(copy->fCommittedGrants, 700) << c.version;
        EXPECT_EQ(copy->fUpkeep, c.version >= 53 ? 606 : 5) << c.version;
        EXPECT_EQ(copy->fEmbargo[11], c.version >= 48 ? 1 : 0) << c.version;
        EXPECT_EQ(copy->fFinishedGoodsSold, c.version >= 38 ? 31 : 8) << c.version;
        EXPECT_EQ(copy->fReady, 0);
        EXPECT_EQ(copy->fIdleTurns[3], 6);
        // Init gave the copy a city; reading a record without one takes it away.
        EXPECT_EQ(copy->fCity, nullptr);
    }
}

TEST(GreatPowerSavedForm, CommittedGrantsOf16BitFilesAreSigned)
{
    TestWorld world;
    TGreatPower* p = MakeSavedPower(world);
    // In 16 bits this is FE FF, which must be widened with its sign; read as unsigned it would
    // come back as 65534.
    p->fCommittedGrants = -2;
    TObject::Free(p->fCity); // the city's record has version gates of its own
    p->fCity = nullptr;
    const size_t notices = CountryPartSize(*p) + 15 + 460 + 8 + 368 * 4 + 13 + 26;
    const size_t presence = notices + (6 + 2 * 4) + (6 + 4) + (17 * 6 + 2 * 12);
    const std::vector<uint8_t> bytes =
        BytesOfVersion(WriteBytes(*p), CountryPartSize(*p) + 9, 61, presence + 1);
    auto* copy = new TGreatPower;
    copy->Init(2, 1);
    gCountries[20] = copy;
    ASSERT_TRUE(ReadBytes(*copy, bytes, 61));
    EXPECT_EQ(copy->fCommittedGrants, -2);
}

TEST(GreatPowerSavedForm, PresenceByteDecidesMinistersAndCity)
{
    TestWorld world;
    // A record without ministers read into a person's power deletes its ministers.
    TGreatPower* computer = MakeSavedPower(world, 0);
    // Computer powers get plain ministers from Init as well, so they are removed by hand to obtain
    // a record without them.
    TObject::Free(computer->fForeignMinister);
    TObject::Free(computer->fInteriorMinister);
    TObject::Free(computer->fDefenceMinister);
    computer->fForeignMinister = nullptr;
    computer->fInteriorMinister = nullptr;
    computer->fDefenceMinister = nullptr;
    const std::vector<uint8_t> noMinisters = WriteBytes(*computer);
    auto* person = new TGreatPower;
    person->Init(3, 1);
    gCountries[21] = person;
    ASSERT_TRUE(ReadBytes(*person, noMinisters, kSavedGameVersion));
    EXPECT_EQ(person->fForeignMinister, nullptr);
    EXPECT_EQ(person->fDefenceMinister, nullptr);
    // That record does hold a city, so the person's power still has one after reading.
    EXPECT_NE(person->fCity, nullptr);

    // A person's record read into a computer power makes the ministers.
    auto* human = new TGreatPower;
    human->Init(4, 1);
    gCountries[22] = human;
    // Written while the city still exists; the same bytes serve at the end as the record with a
    // city.
    const std::vector<uint8_t> withMinisters = WriteBytes(*human);
    ASSERT_TRUE(ReadBytes(*computer, withMinisters, kSavedGameVersion));
    EXPECT_NE(computer->fForeignMinister, nullptr);
    EXPECT_NE(computer->fInteriorMinister, nullptr);

    // A conquered power's record without a city deletes the city.
    TObject::Free(human->fCity);
    human->fCity = nullptr;
    human->fStatus = 101;
    const std::vector<uint8_t> noCity = WriteBytes(*human);
    ASSERT_TRUE(ReadBytes(*person, noCity, kSavedGameVersion));
    EXPECT_EQ(person->fCity, nullptr);
    EXPECT_TRUE(person->fTowns.empty());

    // ... and a record with a city cannot be read into a power without one.
    EXPECT_FALSE(ReadBytes(*person, withMinisters, kSavedGameVersion));
}

TEST(GreatPowerSavedForm, EveryTruncationIsRefused)
{
    TestWorld world;
    TGreatPower* p = MakeSavedPower(world);
    maptest::ExpectEveryCutRefused(WriteBytes(*p), [] {
        auto* target = new TGreatPower;
        // The target needs the city that Init makes. Without one the record would be refused for
        // that reason, and the test would say nothing about the cut.
        target->Init(2, 1);
        return target;
    });
}

TEST(GreatPowerSavedForm, DamagedListsAreRefused)
{
    TestWorld world;
    TGreatPower* p = MakeSavedPower(world);
    const std::vector<uint8_t> good = WriteBytes(*p);
    const size_t own = CountryPartSize(*p);
    const size_t notices = own + 15 + 460 + 8 + 368 * 4 + 13 + 26;
    // The flag at the end of each case is true for a 4-byte field and false for a 2-byte one. A
    // count of 30000 is within 16 bits but calls for 120000 bytes of notices, far more than the
    // record has; 40000 is beyond 16 bits signed.
    maptest::ExpectDamageRefused(good,
                                 {
                                     {"element size 6", notices, 6, false},
                                     {"negative count", notices + 2, -1, true},
                                     {"count past the 16-bit loops", notices + 2, 40000, true},
                                     {"count past the end", notices + 2, 30000, true},
                                 },
                                 [] {
                                     auto* target = new TGreatPower;
                                     target->Init(2, 1);
                                     return target;
                                 });
}

TEST(GreatPowerSavedForm, SyncStateCarriesTheCivilians)
{
    TestWorld world;
    TGreatPower* p = MakeSavedPower(world);
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    p->WriteSyncState(s);
    // Trims the space the stream reserved ahead, so that the reader gets just what was written.
    block.resize(size_t(s.GetPosition()));
    // The country's own sync state takes the first 14 bytes, and the civilians follow it.
    EXPECT_EQ(os::LoadI16LE(block.data() + 14), 1); // a 16-bit civilian count
    // The sync state of a power is read into that power on another machine.
    auto* other = new TGreatPower;
    other->Init(p->fID, 0);
    gCountries[20] = other; // freed with the world
    THandleStream in;
    in.Init(&block, 1);
    other->ReadSyncState(in);
    EXPECT_FALSE(in.Failed());
    // The other power started without civilians, so this one was created from the stream.
    ASSERT_EQ(other->fCivilians.size(), 1u);
    EXPECT_EQ(other->fCivilians[0]->fKind, 3);
    EXPECT_EQ(other->fTreasury, p->fTreasury);
}

} // namespace

namespace {

// Saved games and network streams re-create the world's objects by class name.
TEST(GreatPower, MadeByClassName)
{
    for (const char* name : {"TGreatPower", "TCountry", "TMapMgr"}) {
        const os::RuntimeClass* cls = os::RuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        // The object comes from its default constructor with no Init, so Free has to cope with one
        // in that bare state.
        os::Object* object = cls->CreateObject();
        ASSERT_NE(object, nullptr) << name;
        // Comparing class pointers shows that the name led to the exact class and not to a base of
        // it, such as TCountry for a great power.
        EXPECT_EQ(object->GetRuntimeClass(), cls);
        static_cast<TObject*>(object)->Free();
    }
    EXPECT_TRUE(TGreatPower::kRuntimeClass.IsDerivedFrom(&TCountry::kRuntimeClass));
}

} // namespace
