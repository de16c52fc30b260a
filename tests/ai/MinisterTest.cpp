// The ministers: the rank list of the minister base, the defence minister's score and personalities, and
// the computer power's ministers made by personality kind, saved and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/DefenseMinister.h"
#include "ai/InteriorMinister.h"
#include "ai/Missions.h"
#include "ai/NavyMissions.h"
#include "ai/TAutoGreatPower.h"
#include "oslayer/Bytes.h"
#include "tests/support/GameFixture.h"
#include "tests/world/MapTestSupport.h"
#include "world/hooks/NetworkHooks.h"
#include "world/industry/UCity.h"
#include "world/map/UOcean.h"
#include "world/units/TMilitaryUnit.h"

using gametest::TGame;
using maptest::ReadBytes;
using maptest::WriteBytes;

namespace {

// Only the listed great powers keep their slots; their Arms stocks are the scores.
void KeepPowersWithArms(std::initializer_list<std::pair<int, int>> powers)
{
    // The listed powers keep their object and only get a new Arms stock. The others are removed,
    // so a ranking made afterwards finds just the listed ones.
    for (int p = 0; p < kNumGreatPowers; ++p) {
        bool keep = false;
        for (auto [id, arms] : powers)
            if (id == p) {
                keep = true;
                gGreatPowers[p]->SetStock(kArms, arms);
            }
        if (keep) continue;
        // gCountries and gGreatPowers hold the same power under one number, so both entries are
        // cleared once it is freed. Clearing only one would leave the other pointing at a freed
        // object.
        gCountries[p]->Free();
        gCountries[p] = nullptr;
        gGreatPowers[p] = nullptr;
    }
}

// With Arms of 40, 10 and 40 for powers 1, 3 and 5, the list runs 1, 5, 3 and the ranks 1, 1, 2. A
// tie is listed by ascending country number, and the next lower score takes the next rank, 2
// rather than 3. List positions count from 1.
TEST(MinisterRanks, EqualScoresShareARankInCountryOrder)
{
    TGame game;
    KeepPowersWithArms({{1, 40}, {3, 10}, {5, 40}});
    TMinister minister;
    minister.Init(1);
    minister.RankPowers();
    ASSERT_EQ(minister.fRanks.GetCount(), 3);
    EXPECT_EQ(minister.GetIndexAt(1), 1);
    EXPECT_EQ(minister.GetIndexAt(2), 5);
    EXPECT_EQ(minister.GetIndexAt(3), 3);
    EXPECT_EQ(minister.GetRankAt(1), 1);
    EXPECT_EQ(minister.GetRankAt(2), 1);
    EXPECT_EQ(minister.GetRankAt(3), 2);
    EXPECT_EQ(minister.GetScoreAt(3), 10);
    EXPECT_EQ(minister.GetRankOf(3), 2);
    // Powers 1 and 5 both hold rank 1; the lookup answers with the one that stands first in the
    // list.
    EXPECT_EQ(minister.GetCountryAtRank(1), 1);
    // Not in the list: the country's own number, the rank itself.
    EXPECT_EQ(minister.GetRankOf(6), 6);
    EXPECT_EQ(minister.GetCountryAtRank(5), 5);
}

// A list of one is a special case: its only entry has rank 0, while the best of several powers has
// rank 1.
TEST(MinisterRanks, ASinglePowerKeepsRankZero)
{
    TGame game;
    KeepPowersWithArms({{2, 7}});
    TMinister minister;
    minister.Init(2);
    minister.RankPowers();
    ASSERT_EQ(minister.fRanks.GetCount(), 1);
    EXPECT_EQ(minister.GetRankAt(1), 0);
}

// The strengths 150, 99 and 500 give 1 + 0 + 5 = 6, because each unit's strength is cut to whole
// hundreds before adding. Dividing the total of 749 would give 7.
TEST(DefenceMinister, ScoreIsTheUnitsStrengthInHundreds)
{
    TGame game;
    TCountry& power = *gCountries[4];
    // The loop walks a copy of the list, so it stays valid even if freeing a unit changes fUnits.
    for (TMilitaryUnit* unit : std::vector<TMilitaryUnit*>(power.fUnits)) unit->Free();
    power.fUnits.clear();
    for (int strength : {150, 99, 500}) {
        auto* unit = new TMilitaryUnit;
        // The test puts nothing into fUnits itself; the units reach the power through Init, which
        // is given the owner.
        unit->Init(1, -1, &power, 0);
        unit->fStrength = int16_t(strength);
    }
    TDefenseMinister minister;
    // The minister is started with 0 but asked about country 4: the score follows the argument,
    // not the minister's own number.
    minister.Init(0);
    EXPECT_EQ(minister.GetCountryScore(4), 6);
}

TEST(DefenceMinister, PersonalitiesSetTheirFiguresAndThreatFactors)
{
    // One row for each personality kind: the whole of fPersonalityFigures, then entries 2, 4 and 7
    // of fKindFigures, then the ally threat factor asked for with true (army) and with false
    // (navy).
    struct Case {
        int kind;
        std::array<int16_t, 4> figures;
        int16_t kind2, kind4, kind7;
        float army, navy;
    };
    // Kinds 2 and 3 share the kind figures 75, 110 and 100, the other three share 35, 90 and 55.
    // The threat factors do not follow that split: kinds 0 and 2 have the same pair.
    const Case cases[] = {
        {0, {50, 0, 10, 50}, 35, 90, 55, 0.5f, 1.0f},    {1, {10, 10, 10, 50}, 35, 90, 55, 0.9f, 0.6f},
        {2, {15, 20, 50, 75}, 75, 110, 100, 0.5f, 1.0f}, {3, {20, 10, 10, 50}, 75, 110, 100, 0.75f, 0.75f},
        {4, {25, 10, 20, 50}, 35, 90, 55, 0.7f, 0.8f},
    };
    for (const Case& c : cases) {
        TPersonalityDefenseMinister* minister = MakeDefenseMinister(c.kind);
        ASSERT_NE(minister, nullptr);
        // The personality's figures are checked only after InitPersonality. The minister belongs
        // to the test, which frees it at the end of the pass.
        minister->InitPersonality(3);
        EXPECT_EQ(minister->fPersonality, c.kind);
        EXPECT_EQ(minister->fPersonalityFigures, c.figures) << c.kind;
        EXPECT_EQ(minister->fKindFigures[2], c.kind2);
        EXPECT_EQ(minister->fKindFigures[4], c.kind4);
        EXPECT_EQ(minister->fKindFigures[7], c.kind7);
        EXPECT_FLOAT_EQ(minister->GetAllyThreatFactor(true), c.army);
        EXPECT_FLOAT_EQ(minister->GetAllyThreatFactor(false), c.navy);
        TObject::Free(minister);
    }
    // Kinds run from 0 to 4; the first number past them gives null instead of a default minister.
    EXPECT_EQ(MakeDefenseMinister(5), nullptr);
    // The plain minister counts a friend's forces as no threat.
    TDefenseMinister plain;
    plain.Init(0);
    EXPECT_EQ(plain.GetAllyThreatFactor(true), 0.0f);
    EXPECT_EQ(plain.GetAllyThreatFactor(false), 0.0f);
}

TEST(DefenceMinister, SavedFormReadsBackAndOlderFilesKeepTheFigures)
{
    TPersonalityDefenseMinister* minister = MakeDefenseMinister(2);
    minister->InitPersonality(1);
    minister->fCounters = {3, -4};
    minister->fUnitsGiven[29] = 7;
    const std::vector<uint8_t> bytes = WriteBytes(*minister);
    // The parts add up to 134 bytes. Adding, dropping or resizing a saved field changes this sum.
    EXPECT_EQ(bytes.size(), size_t(2 + 4 + 60 + 60 + 8));
    // The copy starts as kind 0, so the record has to replace its personality and figures: 50, 0,
    // 10, 50 must become kind 2's 15, 20, 50, 75. A copy of the same kind would hide figures that
    // were not read.
    TPersonalityDefenseMinister* copy = MakeDefenseMinister(0);
    copy->InitPersonality(1);
    bool all = false;
    ASSERT_TRUE(ReadBytes(*copy, bytes, kSavedGameVersion, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(copy->fPersonality, 2);
    EXPECT_EQ(copy->fCounters, minister->fCounters);
    EXPECT_EQ(copy->fUnitsGiven, minister->fUnitsGiven);
    EXPECT_EQ(copy->fKindFigures, minister->fKindFigures);
    EXPECT_EQ(copy->fPersonalityFigures, minister->fPersonalityFigures);
    // A file from before the ministers' records holds nothing of them.
    TPersonalityDefenseMinister* old = MakeDefenseMinister(4);
    // One version below kVersionMinisterRecords, an empty record is a successful read, and the
    // minister keeps the kind it was made with.
    old->InitPersonality(1);
    ASSERT_TRUE(ReadBytes(*old, {}, kVersionMinisterRecords - 1, &all));
    EXPECT_EQ(old->fPersonality, 4);
    for (TObject* o :
         {static_cast<TObject*>(minister), static_cast<TObject*>(copy), static_cast<TObject*>(old)})
        TObject::Free(o);
}

// A computer power in the place of a fixture's power.
TAutoGreatPower& MakeComputerPower(int id, int interior, int foreign, int defence)
{
    // The old power is freed and the new one entered in both tables before Init runs, so a lookup
    // by this number during Init finds the new power. A second call with the same id frees the
    // power of the first, and references to that one must not be used any more.
    gCountries[id]->Free();
    auto* power = new TAutoGreatPower;
    gCountries[id] = power;
    gGreatPowers[id] = power;
    power->Init(id, kPlayerComputerKind, interior, foreign, defence);
    return *power;
}

// There are four interior kinds but five foreign and defence kinds, so the interior kind is k % 4
// and the last pass uses interior kind 0 again. The treasury and the two planning figures are the
// same whatever the kinds.
TEST(ComputerPower, MinistersAreMadeByPersonalityKind)
{
    TGame game;
    const char* interiorClasses[] = {"TSteelCityMinister", "TRailCityMinister", "TShipBuilderCityMinister",
                                     "TEvenCityMinister"};
    const char* defenceClasses[] = {"TDravekMinister", "THolvardMinister", "TPirateMinister",
                                    "TDefenderMinister", "TBullyMinister"};
    for (int k = 0; k < 5; ++k) {
        TAutoGreatPower& power = MakeComputerPower(3, k % 4, k, k);
        ASSERT_NE(power.fInteriorMinister, nullptr);
        EXPECT_STREQ(power.fInteriorMinister->GetRuntimeClass()->fClassName, interiorClasses[k % 4]);
        EXPECT_EQ(power.fInteriorMinister->fPersonality, k % 4);
        EXPECT_STREQ(power.fDefenceMinister->GetRuntimeClass()->fClassName, defenceClasses[k]);
        EXPECT_EQ(power.fForeignMinister->fPersonality, k);
        EXPECT_EQ(power.fTreasury, 10000);
        EXPECT_EQ(power.Interior()->fPlanning2, 1);
        EXPECT_EQ(power.Interior()->fPlanning1, 2);
    }
    // Kinds outside their ranges make no minister.
    TAutoGreatPower& none = MakeComputerPower(3, 4, 6, 5);
    // Interior kinds end at 3 and defence kinds at 4, so 4 and 5 are the first numbers past them.
    // For the foreign minister 4 is accepted above and 6 refused here; 5 is not tried.
    EXPECT_EQ(none.fInteriorMinister, nullptr);
    EXPECT_EQ(none.fForeignMinister, nullptr);
    EXPECT_EQ(none.fDefenceMinister, nullptr);
}

// Even with a treasury of -1000000 and nine debt turns, PayMoneyLenders returns false and leaves
// the money alone. Offers are sorted out as they come in: codes 301 and 303 from country 4 never
// enter the list, while 304 from the same country does, so the code decides and not the sender.
TEST(ComputerPower, NeverPaysTheMoneyLendersAndDropsEmpireAndPactOffers)
{
    TGame game;
    TAutoGreatPower& power = MakeComputerPower(2, 0, 0, 0);
    power.fTreasury = -1000000;
    power.fDebtTurns = 9;
    const int32_t treasury = power.fTreasury;
    EXPECT_FALSE(power.PayMoneyLenders());
    EXPECT_EQ(power.fTreasury, treasury);
    power.AddIncomingOffer(4, 301);
    power.AddIncomingOffer(4, 303);
    EXPECT_TRUE(power.fIncomingOffers.empty());
    power.AddIncomingOffer(4, 304);
    ASSERT_EQ(power.fIncomingOffers.size(), 1u);
    EXPECT_EQ(power.fIncomingOffers[0].fCode, 304);
}

// NoteGameControl stands in for the network hook and leaves its last arguments here for the test
// to read. gSent counts the calls, which also shows when none was made.
unsigned gSentKind = 0;
int gSentValue = 0, gSentTo = 0, gSent = 0;
void NoteGameControl(unsigned kind, int value, int to)
{
    gSentKind = kind;
    gSentValue = value;
    gSentTo = to;
    ++gSent;
}

// The same call is made under both network roles: with role 0 the count stays 0, with role 1
// exactly one message goes out, carrying the lost country's number, 6, as its value.
TEST(ComputerPower, ALostPowerTellsEveryMachineOnlyInANetworkGame)
{
    TGame game;
    TAutoGreatPower& power = MakeComputerPower(6, 0, 0, 0);
    gSendGameControl = &NoteGameControl;
    gSimMgr->fNetworkRole = 0;
    power.ShowGameOver();
    EXPECT_EQ(gSent, 0);
    gSimMgr->fNetworkRole = 1;
    power.ShowGameOver();
    EXPECT_EQ(gSent, 1);
    EXPECT_EQ(gSentKind, os::MakeFourCC("lost"));
    EXPECT_EQ(gSentValue, 6);
    EXPECT_EQ(gSentTo, -3);
    // The hook is global, so it is taken out again; otherwise later tests would go on calling
    // NoteGameControl.
    gSendGameControl = nullptr;
}

TEST(ComputerPower, SavedFormReadsBackToTheSameBytes)
{
    TGame game;
    TAutoGreatPower& power = MakeComputerPower(5, 1, 2, 3);
    // The fields get values a new power would not be expected to have. One that was written but
    // not read back would then differ in the copy.
    power.fReservedSupply = {1, 2, 3, 4, 5, 6};
    power.fProvinceMarks[17] = 2;
    power.fZoneMarks[3] = 1;
    TPlanningInteriorMinister& interior = *power.Interior();
    interior.fWant[60] = 3;
    interior.fExpansionDemand[4] = 9;
    interior.fPurchases = {4, 31};
    interior.fTownTarget = 1234;
    interior.fResourceShortage[kCoal] = 5;
    // These three values have exact binary forms, so the checks further down can compare with ==
    // and need no tolerance.
    power.fExposedArmyNeed = 52.75f;
    power.fGarrisonFigure = -3.5f;
    power.fNavyReserveNeed = 2414.0f;
    const std::vector<uint8_t> bytes = WriteBytes(power);
    const auto reserved = power.fReservedSupply; // the power is freed when the copy takes its place

    TAutoGreatPower& copy = MakeComputerPower(5, 1, 2, 3);
    bool all = false;
    ASSERT_TRUE(ReadBytes(copy, bytes, kSavedGameVersion, &all));
    EXPECT_TRUE(all);
    // Writing the copy again compares the whole record at once; the checks that follow name single
    // fields, so a failure is easier to place.
    EXPECT_EQ(WriteBytes(copy), bytes);
    EXPECT_EQ(copy.fReservedSupply, reserved);
    EXPECT_EQ(copy.Interior()->fPurchases, (std::vector<int32_t>{4, 31}));
    EXPECT_EQ(copy.Interior()->fTownTarget, 1234);
    EXPECT_EQ(copy.Interior()->fResourceShortage[kCoal], 5);
    EXPECT_STREQ(copy.fDefenceMinister->GetRuntimeClass()->fClassName, "TDefenderMinister");
    // The force figures of the last military phase: the next turn's civilian work reads them before they are
    // worked out again.
    EXPECT_EQ(copy.fExposedArmyNeed, 52.75f);
    EXPECT_EQ(copy.fGarrisonFigure, -3.5f);
    EXPECT_EQ(copy.fNavyReserveNeed, 2414.0f);

    // A record of the version before the figures (twelve bytes shorter) is read whole, without them.
    TAutoGreatPower& older = MakeComputerPower(5, 1, 2, 3);
    // The twelve bytes are three four-byte floats at the record's end. Cutting them off and
    // reading one version below kVersionMilitaryCarryOver gives a complete record, and the figures
    // stay at a new power's 0.
    ASSERT_TRUE(ReadBytes(older, std::vector<uint8_t>(bytes.begin(), bytes.end() - 12),
                          kVersionMilitaryCarryOver - 1, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(older.fExposedArmyNeed, 0.0f);
    EXPECT_EQ(older.fGarrisonFigure, 0.0f);
    EXPECT_EQ(older.fNavyReserveNeed, 0.0f);

    // A figure that is no number, or an endless one, is damage.
    for (const uint32_t damage : {0x7FC00000u, 0x7F800000u, 0xFF800000u}) {
        std::vector<uint8_t> damaged = bytes;
        // Eight bytes from the end is the start of the middle one of the three closing floats. The
        // patterns are a NaN, plus infinity and minus infinity, stored high byte first.
        os::StoreU32BE(damaged.data() + damaged.size() - 8, damage);
        TAutoGreatPower& target = MakeComputerPower(5, 1, 2, 3);
        EXPECT_FALSE(ReadBytes(target, damaged, kSavedGameVersion)) << std::hex << damage;
    }

    // Every cut of the record short of its end is refused.
    for (size_t cut = bytes.size() - 600; cut < bytes.size(); cut += 37) {
        // The cuts are samples: from 600 bytes short of the end in steps of 37 down to 8 bytes
        // short, 17 in all. The record must be at least 600 bytes long, or the unsigned start
        // value would wrap round.
        TAutoGreatPower& cutCopy = MakeComputerPower(5, 1, 2, 3);
        EXPECT_FALSE(ReadBytes(cutCopy, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)),
                               kSavedGameVersion))
            << cut;
    }
}

} // namespace

namespace {

// The first missions of a new power at a home port zone with and without a neighbouring zone: the
// sea-control mission next door only when there is a neighbour.
TEST(ComputerPower, FirstMissionsReadTheHomePortsNeighbourOnlyWhenThereIsOne)
{
    for (bool withNeighbour : {false, true}) {
        TGame game;
        constexpr int kId = 3;
        constexpr int kPortTile = 200;
        // The port zone below lies on this tile, so owning the tile is what makes it power 3's
        // home port.
        gMapMgr->fTiles[size_t(kPortTile)].fFirstOwner = kId;
        auto* home = new TPortZone;
        home->fPortTile = kPortTile;
        TZone* next = nullptr;
        if (withNeighbour) {
            next = new TZone;
            home->fNeighbours.push_back(next);
        }
        TAutoGreatPower& power = MakeComputerPower(kId, 0, 0, 0);
        // A copy of the list from before the missions are made, to hold their number against: one
        // for each province, plus the sea missions, plus the ship reserve.
        const std::vector<int32_t> provinces = power.fProvinces;
        power.CreateInitialMissions();
        // Escort (1) or sea control (0), the zone, and whether the zone is home.
        std::vector<std::array<int16_t, 3>> seaMissions;
        // The ship reserve is a naval mission too, so it is left out here and checked on its own
        // as the last in the list.
        for (TMission* m : power.fMissions)
            if (const TNavyMission* navy = m->AsNavyMission(); navy && !m->IsShipReserve())
                seaMissions.push_back({int16_t(m->IsKindOf(&TEscortMission::kRuntimeClass)), navy->fTargetZone,
                                       int16_t(navy->fTargetZone == home->fNumber)});
        if (withNeighbour) {
            // The neighbour's sea-control mission comes before the home port's escort, and the
            // neighbouring zone is marked 2.
            ASSERT_EQ(seaMissions.size(), 2u);
            EXPECT_EQ(seaMissions[0], (std::array<int16_t, 3>{0, next->fNumber, 0}));
            EXPECT_EQ(seaMissions[1], (std::array<int16_t, 3>{1, home->fNumber, 1}));
            EXPECT_EQ(power.fZoneMarks[size_t(next->fNumber)], 2);
        } else {
            ASSERT_EQ(seaMissions.size(), 1u);
            EXPECT_EQ(seaMissions[0], (std::array<int16_t, 3>{1, home->fNumber, 1}));
        }
        EXPECT_TRUE(power.fMissions.back()->IsShipReserve());
        EXPECT_EQ(power.fMissions.size(), provinces.size() + seaMissions.size() + 1);
        // A zone with neither province nor target asked for as type 0 becomes a type-3 mission.
        power.SetZoneMark(home->fNumber, 1);
        // Type 0 on a bare zone would make a sea-control mission. Turned into type 3 at the
        // owner's home port, it makes an escort, which is how the change can be seen.
        power.AddMission(0, -1, home->fNumber, -1);
        EXPECT_TRUE(power.fMissions.back()->IsKindOf(&TEscortMission::kRuntimeClass));
        if (next) next->Free();
        home->Free();
    }
}

// A province lost drops its defend mission; regained, it gets a new one each time.
TEST(ComputerPower, AProvinceLostAndRegainedGetsANewDefendMission)
{
    TGame game;
    TAutoGreatPower& power = MakeComputerPower(4, 0, 0, 0);
    constexpr int kProvince = 77;
    // Counts by type and province, so two defend missions for province 77 would show as 2.
    auto count = [&] {
        return std::count_if(power.fMissions.begin(), power.fMissions.end(), [](const TMission* m) {
            return m->Matches(kMissionTypeDefend, kProvince, -1);
        });
    };
    // The second round starts from what the first left behind: a mission or mark that outlived the
    // loss would give a wrong count or mark here.
    for (int round = 0; round < 2; ++round) {
        power.AddProvince(kProvince);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(power.fProvinceMarks[kProvince], 2);
        power.RemoveProvince(kProvince);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(power.fProvinceMarks[kProvince], 0);
    }
}

} // namespace
