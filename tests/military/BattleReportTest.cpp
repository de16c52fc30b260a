// Battle reports: the unit summary, the copy the manager keeps, the saved form (same bytes back, old files
// of each version, damage refused), invading units lost at sea, and what the newspaper reads of them.
#include <gtest/gtest.h>

#include "tests/military/ArmyTestSupport.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/savedgame/USavedGame.h"

using namespace armytest;

namespace {

std::string Summary(const std::array<char, kArmySummarySize>& field)
{
    return FieldText(field);
}

TEST(BattleReport, TheSummaryCountsSurvivorsAndLossesAndStopsAtItsBound)
{
    ArmyWorld w;
    std::array<char, kArmySummarySize> summary{};
    AppendUnitCountText(summary, 0, 0, 3);
    EXPECT_EQ(Summary(summary), "");
    AppendUnitCountText(summary, 3, 3, 2);
    EXPECT_EQ(Summary(summary), "Kind2: 3");
    AppendUnitCountText(summary, 4, 1, 5);
    EXPECT_EQ(Summary(summary), "Kind2: 3, Kind5: 4 (3 lost)");
    // One unit of a kind: the count after the kind's (collective) name.
    AppendUnitCountText(summary, 1, 1, 7);
    EXPECT_EQ(Summary(summary), "Kind2: 3, Kind5: 4 (3 lost), Kind7: 1");

    std::array<char, kArmySummarySize> full{};
    for (int i = 0; i < 40; ++i) AppendUnitCountText(full, 12, 5, 20);
    const std::string text = Summary(full);
    EXPECT_EQ(text.size(), size_t(kArmySummarySize - 1));
    EXPECT_EQ(text.substr(0, 20), "Kind20: 12 (7 lost),");
}

TEST(BattleReport, AnAddedReportTakesTheLinesOverAndTitlesAreCut)
{
    ArmyWorld w;
    BattleReportRec report;
    report.fKind = kReportNaval;
    report.fLines[0].resize(2);
    w.fManager->AddBattleReport(report);
    EXPECT_TRUE(report.fLines[0].empty());
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(w.fManager->fReports[0].fLines[0].size(), 2u);
    EXPECT_TRUE(w.fManager->HasBattleReports());
    EXPECT_TRUE(CountryHasBattleReport(-1));
    EXPECT_FALSE(CountryHasBattleReport(kC));
    w.fManager->ClearBattleReports();
    EXPECT_FALSE(w.fManager->HasBattleReports());

    // A long country name is cut to the title's 31 characters.
    gCountries[kA]->SetName(std::string(60, 'x'));
    w.War(kA, kB);
    w.Order(w.Place(kA, kCavalry, 1), 3);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    EXPECT_EQ(FieldText(w.fManager->fReports[0].fTitle[0]).size(), 31u);
}

// A manager holding one land report with lines on both sides.
void FillReports(ArmyWorld& w)
{
    FixedBattles attackerWins(true);
    w.War(kA, kB);
    w.Order(w.Place(kA, kCavalry, 1), 3);
    w.Order(w.Place(kA, kInfantry, 1), 3);
    w.Place(kB, kInfantry, 3);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);
    BattleReportRec naval;
    naval.fKind = kReportNaval;
    naval.fPlace = 12;
    naval.fWinner = -1;
    BattleUnitLineRec ship;
    ship.fTag = os::MakeFourCC("navy");
    CopyToField(ship.fName, "Resolute");
    naval.fLines[1].push_back(ship);
    w.fManager->AddBattleReport(naval);
}

TEST(BattleReport, TheManagerSavesAndLoadsToTheSameBytes)
{
    ArmyWorld w;
    FillReports(w);
    const std::vector<uint8_t> bytes = maptest::WriteBytes(*w.fManager);
    // count, then per report 9 bytes and per side 1 + 32 + 255 + 2 and 43 a line.
    EXPECT_EQ(bytes.size(), 2u + 2 * (9 + 2 * 290) + 43 * (2 + 1 + 1));
    TArmyMgr loaded;
    bool all = false;
    ASSERT_TRUE(maptest::ReadBytes(loaded, bytes, kSavedGameVersion, &all));
    EXPECT_TRUE(all);
    ASSERT_EQ(loaded.fReports.size(), 2u);
    EXPECT_TRUE(loaded.fReports[0].SameRecord(w.fManager->fReports[0]));
    EXPECT_TRUE(loaded.HasBattleReports());
    EXPECT_EQ(maptest::WriteBytes(loaded), bytes);
}

TEST(BattleReport, OldFilesReadAsTheirVersionsHoldThem)
{
    ArmyWorld w;
    // Version 36 holds no reports at all: nothing is read.
    TArmyMgr v36;
    bool all = false;
    ASSERT_TRUE(maptest::ReadBytes(v36, {}, 36, &all));
    EXPECT_TRUE(v36.fReports.empty());

    // Version 43 holds counted strings; one longer than its field is bounded to it.
    std::vector<uint8_t> old;
    auto put16 = [&](int v) {
        old.push_back(uint8_t(v & 0xFF));
        old.push_back(uint8_t((v >> 8) & 0xFF));
    };
    auto putText = [&](const std::string& t) {
        put16(int(t.size()));
        old.insert(old.end(), t.begin(), t.end());
    };
    put16(1);                                        // one report
    old.push_back(1);                                // winner
    old.push_back(0);                                // attacking side
    for (uint8_t b : {4, 0, 0, 0}) old.push_back(b); // kind 4
    put16(3);                                        // province 3
    for (int side = 0; side < 2; ++side) {
        old.push_back(uint8_t(side));
        putText(side == 0 ? std::string(40, 'T') : "Short");
        putText("2 Hussars");
        put16(side == 0 ? 1 : 0);
        if (side == 0) {
            put16(4);
            put16(500);
            putText(std::string(50, 'N'));
            put16(2);
            for (uint8_t b : {'y', 'm', 'r', 'a'}) old.push_back(b);
        }
    }
    TArmyMgr v43;
    ASSERT_TRUE(maptest::ReadBytes(v43, old, 43, &all));
    EXPECT_TRUE(all);
    ASSERT_EQ(v43.fReports.size(), 1u);
    const BattleReportRec& r = v43.fReports[0];
    EXPECT_EQ(FieldText(r.fTitle[0]), std::string(31, 'T'));
    EXPECT_EQ(FieldText(r.fTitle[1]), "Short");
    EXPECT_EQ(FieldText(r.fSummary[0]), "2 Hussars");
    ASSERT_EQ(r.fLines[0].size(), 1u);
    EXPECT_EQ(FieldText(r.fLines[0][0].fName), std::string(31, 'N'));
    EXPECT_EQ(r.fLines[0][0].fTag, os::MakeFourCC("army"));
    // Version 44 and later read fixed fields: the counted form is refused there.
    TArmyMgr v44;
    EXPECT_FALSE(maptest::ReadBytes(v44, old, 44));
}

// A report read back from a saved game names the province's owner it named before the save (the owner at the
// battle, not the side that defended nor the owner when it is read), and marks the same units as fled in
// rout and as withdrawn; a file of the version before keeps neither and names the defender.
TEST(BattleReport, AReportReadBackNamesTheSameOwnerAndTheSameRoutedUnits)
{
    ArmyWorld w;
    FillReports(w);
    BattleReportRec& land = w.fManager->fReports[0];
    ASSERT_EQ(land.fKind, kReportLandBattle);
    land.fPlaceOwner = int8_t(kC); // the province was kC's when fought; kB defended it
    ASSERT_NE(ReportPlaceOwner(land), land.fSideCountry[1]);
    ASSERT_GE(land.fLines[0].size(), 2u);
    while (land.fLines[0].size() < 3) land.fLines[0].push_back(land.fLines[0].front());
    land.fLines[0][1].fLeftField = kLineFled;
    land.fLines[0][2].fLeftField = kLineWithdrew;
    const std::string named = BattleName(land.fPlace, ReportPlaceOwner(land));
    const std::vector<uint8_t> bytes = maptest::WriteBytes(*w.fManager);
    TArmyMgr loaded;
    ASSERT_TRUE(maptest::ReadBytes(loaded, bytes, kSavedGameVersion));
    ASSERT_EQ(loaded.fReports.size(), 2u);
    EXPECT_EQ(ReportPlaceOwner(loaded.fReports[0]), kC);
    EXPECT_EQ(BattleName(loaded.fReports[0].fPlace, ReportPlaceOwner(loaded.fReports[0])), named);
    EXPECT_EQ(loaded.fReports[0].fLines[0][0].fLeftField, kLineStood);
    EXPECT_EQ(loaded.fReports[0].fLines[0][1].fLeftField, kLineFled);
    EXPECT_EQ(loaded.fReports[0].fLines[0][2].fLeftField, kLineWithdrew);
    EXPECT_TRUE(loaded.fReports[0].SameRecord(land));

    // The form of version 78: no owner after the province, no mark after a line's tag.
    BattleReportRec plain;
    plain.fKind = kReportLandBattle;
    plain.fPlace = land.fPlace;
    plain.fSideCountry = {int8_t(kA), int8_t(kB)};
    plain.fPlaceOwner = int8_t(kC);
    plain.fLines[1].push_back(land.fLines[0][0]);
    TArmyMgr one;
    one.AddBattleReport(plain);
    std::vector<uint8_t> old = maptest::WriteBytes(one);
    old.erase(old.end() - 1);       // the line's mark, last of all
    old.erase(old.begin() + 2 + 8); // the owner, after the count and 8 bytes of the report
    TArmyMgr v78;
    bool all = false;
    ASSERT_TRUE(maptest::ReadBytes(v78, old, 78, &all));
    EXPECT_TRUE(all);
    ASSERT_EQ(v78.fReports.size(), 1u);
    EXPECT_EQ(v78.fReports[0].fPlaceOwner, -1);
    EXPECT_EQ(ReportPlaceOwner(v78.fReports[0]), kB) << "an older file's report names the defender";
    ASSERT_EQ(v78.fReports[0].fLines[1].size(), 1u);
    EXPECT_EQ(v78.fReports[0].fLines[1][0].fLeftField, kLineStood);

    // A file of version 79 marks no unit withdrawn: a line that says so there is damaged.
    TArmyMgr withdrew;
    plain.fLines[1] = {land.fLines[0][2]}; // the report's lines went to the manager that took it
    withdrew.AddBattleReport(plain);
    const std::vector<uint8_t> marked = maptest::WriteBytes(withdrew);
    TArmyMgr v79, v80;
    EXPECT_FALSE(maptest::ReadBytes(v79, marked, 79));
    ASSERT_TRUE(maptest::ReadBytes(v80, marked, 80));
    EXPECT_EQ(v80.fReports[0].fLines[1][0].fLeftField, kLineWithdrew);
}

// A report marks the units that fled its battle in rout and those that withdrew, and the marks are the
// battle's: the units' own marks are cleared once the report has them, so a later report of them does not tell
// them again.
TEST(BattleReport, TheReportMarksTheUnitsThatFledInRoutOrWithdrewOnce)
{
    ArmyWorld w;
    w.War(kA, kB);
    TMilitaryUnit* fled = w.Place(kA, kInfantry, 1);
    TMilitaryUnit* stood = w.Place(kA, kCavalry, 1);
    TMilitaryUnit* withdrew = w.Place(kA, kMilitia, 1);
    TMilitaryUnit* defender = w.Place(kB, kInfantry, 3);
    fled->fBattleFlags = kBattleFlagRouted;
    withdrew->fBattleFlags = kBattleFlagWithdrew;
    auto report = [&](std::vector<TMilitaryUnit*> attackers) {
        auto* a = new TArmyStack;
        a->Init(kA, 3, 1);
        for (TMilitaryUnit* unit : attackers) a->AddUnit(unit);
        auto* d = new TArmyStack;
        d->Init(kB, 3, 3);
        d->AddUnit(defender);
        w.fManager->RecordBattleReport(a, d, false, 3);
        a->Free();
        d->Free();
        return w.fManager->fReports.back();
    };
    const BattleReportRec first = report({fled, stood, withdrew});
    ASSERT_EQ(first.fLines[0].size(), 3u);
    for (const BattleUnitLineRec& line : first.fLines[0])
        EXPECT_EQ(line.fLeftField, line.fKind == kInfantry    ? kLineFled
                                   : line.fKind == kMilitia ? kLineWithdrew
                                                              : kLineStood)
            << line.fKind;
    EXPECT_EQ(first.fLines[1][0].fLeftField, kLineStood);
    EXPECT_EQ(fled->fBattleFlags & kBattleFlagRouted, 0);
    EXPECT_EQ(withdrew->fBattleFlags & kBattleFlagWithdrew, 0);
    const BattleReportRec second = report({fled, withdrew});
    EXPECT_EQ(second.fLines[0][0].fLeftField, kLineStood);
    EXPECT_EQ(second.fLines[0][1].fLeftField, kLineStood);
}

TEST(BattleReport, DamagedRecordsAreRefused)
{
    ArmyWorld w;
    FillReports(w);
    const std::vector<uint8_t> good = maptest::WriteBytes(*w.fManager);
    maptest::ExpectEveryCutRefused(good, [] { return new TArmyMgr; });
    maptest::ExpectDamageRefused(good,
                                 {
                                     {"a negative report count", 0, -1, false},
                                     {"a winner beyond the sides", 2, 0x0505, false},
                                     {"an unknown kind", 4, 9, true},
                                     {"a province beyond the map", 8, 900, false},
                                     {"an owner beyond the countries", 10, 0x3030, false},
                                     {"a country beyond the slots", 11, 0x3030, false},
                                     {"a negative line count", 2 + 9 + 1 + 32 + 255, -3, false},
                                 },
                                 [] { return new TArmyMgr; });
    // A title without its terminator.
    std::vector<uint8_t> unterminated = good;
    std::fill(unterminated.begin() + 12, unterminated.begin() + 12 + kArmyTitleSize, uint8_t('x'));
    TArmyMgr refused;
    EXPECT_FALSE(maptest::ReadBytes(refused, unterminated, kSavedGameVersion));
    EXPECT_TRUE(refused.fReports.empty());
}

TEST(BattleReport, InvadersTheFleetCannotCarryAreLostAtSea)
{
    ArmyWorld w;
    // Province 6 of A lies far from B's 3: its units would sail.
    std::vector<TMilitaryUnit*> sailors;
    for (int i = 0; i < 4; ++i) sailors.push_back(w.Order(w.Place(kA, kInfantry, 6), 3));
    const int each = sailors[0]->GetArmsCost();
    ASSERT_GT(each, 0);
    static int capacity = 0;
    gGetInvasionCapacity = [](int, int) { return capacity; };

    BattleReportRec enough;
    enough.fSideCountry = {kA, kB};
    capacity = 4 * each;
    LoseInvasionUnitsAtSea(kA, 3, enough);
    EXPECT_TRUE(enough.fLines[0].empty());
    EXPECT_EQ(gCountries[kA]->fUnits.size(), 4u);

    BattleReportRec short2;
    short2.fSideCountry = {kB, kA};
    capacity = 2 * each;
    LoseInvasionUnitsAtSea(kA, 3, short2);
    EXPECT_EQ(gCountries[kA]->fUnits.size(), 2u);
    ASSERT_EQ(short2.fLines[1].size(), 2u);
    EXPECT_TRUE(short2.fLines[0].empty());
    for (const BattleUnitLineRec& line : short2.fLines[1]) EXPECT_EQ(line.fStrength, kLostAtSeaStrength);
    gGetInvasionCapacity = nullptr;
}

TEST(BattleReport, TheNewspaperReadsTheTurnsBattles)
{
    ArmyWorld w;
    InstallArmyManager();
    FillReports(w);
    ASSERT_NE(gCountBattleReports, nullptr);
    EXPECT_EQ(gCountBattleReports(), 2);
    NewsBattleRec news;
    ASSERT_TRUE(gGetBattleReport(0, news));
    EXPECT_EQ(news.fKind, kReportLandBattle);
    EXPECT_EQ(news.fPlace, 3);
    EXPECT_EQ(news.fSide0, kA);
    EXPECT_EQ(news.fSide1, kB);
    EXPECT_EQ(news.fWinner, 0);
    ASSERT_TRUE(gGetBattleReport(1, news));
    EXPECT_EQ(news.fKind, kReportNaval);
    EXPECT_EQ(news.fWinner, -1);
    EXPECT_FALSE(gGetBattleReport(2, news));
    RemoveArmyManager();
    EXPECT_EQ(gArmyMgr, nullptr);
    EXPECT_EQ(gCountBattleReports, nullptr);
}

} // namespace

namespace {

// The newspaper's front page tells of a land battle the combat phase fought, with its province and sides.
TEST(BattleReport, TheFrontPageTellsOfTheTurnsLandBattle)
{
    ArmyWorld w;
    InstallArmyManager();
    gArmyMgr = w.fManager;
    FixedBattles defenderHolds(false);
    w.War(kA, kB);
    w.Order(w.Place(kA, kInfantry, 1), 3);
    w.Place(kB, kInfantry, 3);
    w.fManager->RunCombatPhase();
    ASSERT_EQ(w.fManager->fReports.size(), 1u);

    w.fWorld.fSim.SetCurrentPower(kA); // the front page of the power at the controls
    TNewsMgr news;
    gNewsMgr = &news;
    std::vector<uint8_t> table;
    // Stories -25 (side 1 won a land battle) and -26 (side 0 won), six 32-bit values each, high byte first.
    for (int32_t key : {-25, -26})
        for (int32_t v : {key, 0, 10, 10, 40, 0})
            for (int shift = 24; shift >= 0; shift -= 8) table.push_back(uint8_t(uint32_t(v) >> shift));
    news.UseStoryTable(table, 1000);
    news.ComposePages();
    bool told = false;
    for (const NewsSlotRec& slot : news.fPages[0])
        if (slot.fStory.fKey == -25) {
            told = true;
            EXPECT_EQ(slot.fArgument[0], 3) << "the province";
            EXPECT_EQ(slot.fArgument[1], 1 << kA);
            EXPECT_EQ(slot.fArgument[2], 1 << kB);
        }
    EXPECT_TRUE(told) << "the defender's win is on the front page";
    gNewsMgr = nullptr;
    gArmyMgr = w.fManager;
    gSavedGameParts[kPartArmy] = {};
    gArmyHooks = {};
    gCountBattleReports = nullptr;
    gGetBattleReport = nullptr;
}

} // namespace

// A land battle is named after its province's owner when it was fought, as the end picture names it: the
// owner the report recorded, or for a report of a file older than the owner's (which keeps none) the side
// that held the province, the defender.
TEST(BattleReportNames, TheBattleIsNamedAfterTheOwnerWhenItWasFought)
{
    struct Case {
        int8_t placeOwner;
        std::array<int8_t, 2> sides;
        int8_t attackingSide;
        int owner;
    };
    const Case cases[] = {
        {9, {1, 9}, 0, 9},  // recorded: the minor nation that held it
        {9, {1, 4}, 0, 9},  // recorded, though another country defended
        {-1, {1, 9}, 0, 9}, // an older file's: the defender
        {-1, {9, 1}, 1, 9}, // an older file's, the sides the other way round
    };
    for (const Case& c : cases) {
        BattleReportRec report;
        report.fPlaceOwner = c.placeOwner;
        report.fSideCountry = c.sides;
        report.fAttackingSide = c.attackingSide;
        EXPECT_EQ(ReportPlaceOwner(report), c.owner);
    }
}
