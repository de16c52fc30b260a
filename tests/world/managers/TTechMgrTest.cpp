// The technology manager: its starting state, the invention turns of a seeded game, the technology phase
// with its grants, purchases, what each technology changes for a power, and the saved form with its old
// layouts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/McAppStream.h"
#include "platform/SeededRandom.h"
#include "tests/support/GameFixture.h"
#include "world/hooks/TechHooks.h"
#include "world/industry/UCity.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"

namespace {

// Writes the manager through a stream laid over an empty vector, then cuts the vector to the
// stream's position, so that the length and offsets the saved-form tests check count written bytes
// and no slack.
std::vector<uint8_t> WriteBytes(const TTechMgr& tech)
{
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 0);
    tech.Write(out);
    bytes.resize(size_t(out.GetPosition()));
    return bytes;
}

// Reads the bytes as a file of the version; false when the stream failed or bytes were left over.
bool ReadBytes(TTechMgr& tech, std::vector<uint8_t> bytes, int32_t version)
{
    // The version has to be in force while Read runs, because the layouts differ by version, so
    // the scope object is created before the read and lives until the function returns.
    TReadVersionScope scope(version);
    const size_t size = bytes.size();
    // One byte is added past the record so that a reader which takes too much still finds data
    // there. Its position then ends at size + 1 and the comparison below fails, instead of the
    // result depending on how the stream treats its end.
    bytes.resize(size + 1, 0xEE);
    THandleStream in;
    in.Init(&bytes, 0);
    tech.Read(in);
    // Both halves are needed: Failed catches a read the stream or the manager refused, and the
    // position catches a layout that is too short or too long while reading without complaint.
    return !in.Failed() && in.GetPosition() == int32_t(size);
}

// --- The starting state and the constant tables -------------------------------------------------------

TEST(TechMgr, AFreshManagerGivesEveryPowerTheFirstTechnologiesKindsAndClasses)
{
    const TTechMgr tech;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        SCOPED_TRACE(p);
        for (int t = 0; t < kNumTechnologies; ++t) EXPECT_EQ(tech.Owns(p, t), t <= 2) << t;
        for (int c = 0; c < kNumShipClasses; ++c) EXPECT_EQ(tech.IsShipClassAvailable(p, c), c <= 4) << c;
        for (int k = 0; k < kNumUnitKinds; ++k)
            EXPECT_EQ(tech.IsUnitKindAvailable(p, k), k <= 7 || k == 24 || k == 27) << k;
        for (int k = 0; k < kNumCivilianKinds; ++k)
            EXPECT_EQ(tech.IsCivilianKindAvailable(p, k), k == 0 || k == 1 || k == 2 || k == 4 || k == 7)
                << k;
        for (int c = 0; c < kNumCommodities; ++c) {
            const bool first =
                c == kCoal || c == kIron || c == kGrain || c == kProduce || c == kGems || c == kGold;
            EXPECT_EQ(tech.GetResourceLevelCap(p, c), first ? 1 : 0) << c;
        }
        // The index is the unit class and the value its newest kind. Classes 0 to 7 begin with the
        // kind of the same number, while classes 8 and 9 begin with kinds 24 and 27, which is why
        // those two are also available above.
        const std::array<int16_t, kNumUnitClasses> newest = {0, 1, 2, 3, 4, 5, 6, 7, 24, 27};
        EXPECT_EQ(tech.fNewestUnitKind[size_t(p)], newest);
        EXPECT_EQ(tech.GetTechStage(p), 1);
    }
    for (int c = 0; c < kNumShipClasses; ++c) EXPECT_EQ(tech.IsShipClassInWorld(c), c <= 4) << c;
    EXPECT_EQ(tech.fNewestLightWarship, 3);
    EXPECT_EQ(tech.fNewestHeavyWarship, 4);
    EXPECT_EQ(tech.fLatestTech, 2);
    EXPECT_EQ(tech.fUpkeepRate, 25);
}

TEST(TechMgr, PricesSpansAndPrerequisites)
{
    // One expected row of the constant tables: the price, the first and last year of the invention
    // span, and the two prerequisites, where 0 stands for none. Their order counts: technology 8
    // must give 7 and then 3.
    struct Row {
        int tech;
        int32_t price;
        int first, last;
        int16_t a, b;
    };
    // Technology 29 is one past the last, since the numbers run from 0 to 28. It must answer zeros
    // for everything, like a technology that costs nothing and needs nothing.
    const Row kRows[] = {
        {0, 0, 0, 0, 0, 0},         {2, 1000, 0, 0, 0, 0},       {3, 1000, 1, 5, 0, 0},
        {8, 3000, 11, 15, 7, 3},    {19, 25000, 41, 45, 0, 0},   {23, 40000, 56, 60, 5, 12},
        {24, 40000, 56, 60, 9, 10}, {28, 150000, 66, 70, 26, 0}, {29, 0, 0, 0, 0, 0},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.tech);
        EXPECT_EQ(TTechMgr::GetPrice(r.tech), r.price);
        // The results start at -1, a value no row expects, so a getter that leaves them untouched
        // fails even in the rows whose answer is 0.
        int first = -1, last = -1;
        TTechMgr::GetInventionSpan(r.tech, first, last);
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(last, r.last);
        int16_t a = -1, b = -1;
        TTechMgr::GetPrerequisites(r.tech, a, b);
        EXPECT_EQ(a, r.a);
        EXPECT_EQ(b, r.b);
    }
}

// Technology 23 needs 5 and 12. The missing ones are packed to the front: with 5 owned the answer
// is 12 and 0, not 0 and 12, so a caller can take a first result of 0 as nothing missing.
TEST(TechMgr, MissingPrerequisitesComeFirstOneFirst)
{
    TTechMgr tech;
    int16_t first = -1, second = -1;
    tech.GetMissingPrerequisites(23, 2, first, second);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 12);
    EXPECT_FALSE(tech.HasPrerequisites(23, 2));
    tech.fStatus[2][5] = kTechOwned;
    tech.GetMissingPrerequisites(23, 2, first, second);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 0);
    tech.fStatus[2][5] = kTechNotOwned;
    tech.fStatus[2][12] = kTechOwned;
    tech.GetMissingPrerequisites(23, 2, first, second);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 0);
    tech.fStatus[2][5] = kTechOwned;
    EXPECT_TRUE(tech.HasPrerequisites(23, 2));
    EXPECT_TRUE(tech.HasPrerequisites(3, 2)); // no prerequisite: technology 0 is always owned
}

// A technology that is bought but not yet granted already counts for the stage. Power 4 goes from
// 1 to 2 with technology 11 and to 3 with 22, while power 3 stays at 1.
TEST(TechMgr, TheStageFollowsTechnologiesElevenAndTwentyTwoOnceBought)
{
    TTechMgr tech;
    tech.fStatus[4][11] = kTechBought;
    EXPECT_EQ(tech.GetTechStage(4), 2);
    tech.fStatus[4][22] = kTechBought;
    EXPECT_EQ(tech.GetTechStage(4), 3);
    EXPECT_EQ(tech.GetTechStage(3), 1);
}

// --- Invention turns -----------------------------------------------------------------------------------

void ExpectInSpansAndPairwiseDifferent(const TTechMgr& tech)
{
    std::set<int16_t> seen;
    for (int t = 0; t < kNumTechnologies; ++t) {
        const int16_t turn = tech.fInventionTurn[size_t(t)];
        // The first three technologies exist from the start and share turn 0. They are left out of
        // the set, where the second zero would count as a duplicate.
        if (t < 3) {
            EXPECT_EQ(turn, 0) << t;
            continue;
        }
        int first = 0, last = 0;
        TTechMgr::GetInventionSpan(t, first, last);
        EXPECT_GE(turn, 4 * first) << t;
        EXPECT_LE(turn, 4 * last) << t;
        // Spans can coincide, as those of technologies 23 and 24 do (years 56 to 60, turns 224 to
        // 240), so being inside its span does not by itself keep a turn from being taken twice.
        EXPECT_TRUE(seen.insert(turn).second) << t;
    }
}

// A clock that stands still, so that a draw seeded by the clock can be repeated from the same
// number with RandomizeInventionYearsFrom.
uint32_t FixedClock()
{
    return 0x51DEu;
}

int32_t sSavedGameId = 0;

// Compares the draw that picks its own seed with one made from a known seed, first outside a
// network game and then inside one. The simulation manager is made by hand because no game fixture
// is up, and the globals are put back at the end for the tests that follow.
TEST(TechMgr, InventionTurnsAreSeededByTheClockOrByTheNetworkGame)
{
    SetSeedClock(&FixedClock);
    gSimMgr = new TSimMgr;
    sSavedGameId = gMultiplayerGameId;
    TTechMgr byClock, expected;
    byClock.RandomizeInventionYears();
    expected.RandomizeInventionYearsFrom(FixedClock());
    EXPECT_EQ(byClock.fInventionTurn, expected.fInventionTurn);
    ExpectInSpansAndPairwiseDifferent(byClock);

    // Every machine of a network game draws from the identifier they share; 0 falls back on the clock.
    gSimMgr->fNetworkRole = 2;
    gMultiplayerGameId = 0x7A11;
    TTechMgr shared;
    shared.RandomizeInventionYears();
    // The same object is drawn again from another seed. A draw replaces the earlier turns
    // completely, so nothing of the clock's draw is left to disturb the comparison.
    expected.RandomizeInventionYearsFrom(0x7A11);
    EXPECT_EQ(shared.fInventionTurn, expected.fInventionTurn);
    gMultiplayerGameId = 0;
    shared.RandomizeInventionYears();
    EXPECT_EQ(shared.fInventionTurn, byClock.fInventionTurn);

    // Technology 3 comes within turns 4 to 20: its turn is the first draw of the seed.
    SeededRandom draw(0x7A11);
    TTechMgr first;
    first.RandomizeInventionYearsFrom(0x7A11);
    // Turns 4 to 20 are 17 values, so the remainder of 17 is added to 4: a remainder of 0 gives
    // turn 4 and 16 gives turn 20. Technology 3 is drawn first, so there is no earlier turn it
    // could collide with and be moved away from.
    EXPECT_EQ(first.fInventionTurn[3], 4 + draw.Next() % 17);

    gMultiplayerGameId = sSavedGameId;
    delete gSimMgr;
    gSimMgr = nullptr;
    SetSeedClock(nullptr);
}

// The second argument is in years and is stored as turns, four to a year, so year 12 becomes turn
// 48. Numbers just outside the table on either side, 29 and -1, must be ignored and not written
// past its ends.
TEST(TechMgr, SetInventionTurnTakesAYearCount)
{
    TTechMgr tech;
    tech.SetInventionTurn(9, 12);
    EXPECT_EQ(tech.fInventionTurn[9], 48);
    tech.SetInventionTurn(29, 3); // no such technology: nothing
    tech.SetInventionTurn(-1, 3);
    EXPECT_EQ(tech.fInventionTurn[0], 0);
}

// --- Seeded games through the turn engine --------------------------------------------------------------

class TechGameTest : public ::testing::Test {
protected:
    void SetUp() override { InstallGameMapMaker(true); }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        SetSeedClock(nullptr);
    }
};

TEST_F(TechGameTest, TheSameSeedTextGivesTheSameYearsWithinTheirSpans)
{
    std::array<int16_t, kNumTechnologies> first{};
    // The game object is destroyed at the end of each pass, so the second pass builds its world
    // anew from the text and does not find the first one's turns still in place.
    for (int run = 0; run < 2; ++run) {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
        ASSERT_NE(gTechMgr, nullptr);
        ExpectInSpansAndPairwiseDifferent(*gTechMgr);
        if (run == 0)
            first = gTechMgr->fInventionTurn;
        else
            EXPECT_EQ(gTechMgr->fInventionTurn, first);
    }
    // The headless clock is the seed text's own: another text draws other years.
    THeadlessGame other;
    std::string error;
    ASSERT_TRUE(other.NewGame("Another world", 2, &error)) << error;
    ExpectInSpansAndPairwiseDifferent(*gTechMgr);
    EXPECT_NE(gTechMgr->fInventionTurn, first);
}

TEST_F(TechGameTest, AComputerPowerOwnsATechnologyTheTurnAfterItsInventionAndAPersonBuysNothing)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error, 0)) << error; // a person plays power 0
    const int invented = gTechMgr->fInventionTurn[3];
    // What is noted about technology 3 in one turn's technology phase: whether the world has it,
    // its status for a computer power and for the person, and what each treasury lost since the
    // turn began.
    struct Seen {
        bool exists = false;
        uint8_t computer = 0, person = 0;
        int32_t computerPaid = 0, personPaid = 0;
    };
    std::map<int, Seen> seen;
    int32_t computerBefore = 0, personBefore = 0;
    AutoPlayOptions options;
    // The treasuries are noted after the start phase and compared after the technology phase of
    // the same turn. The difference is before minus after, so a purchase shows as a positive
    // amount: technology 3 gives 1000.
    options.fAfterStep = [&](int32_t phase) {
        if (phase == kPhStartTurn) {
            computerBefore = gGreatPowers[1]->fTreasury;
            personBefore = gGreatPowers[0]->fTreasury;
        } else if (phase == kPhTechnology) {
            Seen& s = seen[gSimMgr->GetTurn()];
            s.exists = gTechMgr->ExistsInWorld(3);
            s.computer = gTechMgr->GetStatus(1, 3);
            s.person = gTechMgr->GetStatus(0, 3);
            s.computerPaid = computerBefore - gGreatPowers[1]->fTreasury;
            s.personPaid = personBefore - gGreatPowers[0]->fTreasury;
        }
        return true;
    };
    AutoPlayResult result;
    // The length of the run depends on the draw, since technology 3 may come anywhere from turn 4
    // to 20. Two turns more leave room for the purchase on the turn after the invention.
    game.RunTurns(invented + 2, result, options);
    ASSERT_TRUE(seen.count(invented - 1) && seen.count(invented) && seen.count(invented + 1));
    EXPECT_FALSE(seen[invented - 1].exists);
    // Invented this turn: nobody buys it yet.
    EXPECT_TRUE(seen[invented].exists);
    EXPECT_EQ(seen[invented].computer, kTechNotOwned);
    EXPECT_EQ(seen[invented].computerPaid, 0);
    // The next turn the computer power pays its price once and owns it after the phase's grants.
    EXPECT_EQ(seen[invented + 1].computer, kTechOwned);
    EXPECT_EQ(seen[invented + 1].computerPaid, 1000);
    // The year acquired is the turn of the purchase divided by four and rounded down: an invention
    // on turn 10 is bought on turn 11 and noted as year 2.
    EXPECT_EQ(gTechMgr->GetYearAcquired(1, 3), (invented + 1) / 4);
    EXPECT_EQ(seen[invented + 2].computerPaid, 0);
    // The person's power pays only when it buys.
    for (const auto& [turn, s] : seen) {
        EXPECT_EQ(s.person, kTechNotOwned) << turn;
        EXPECT_EQ(s.personPaid, 0) << turn;
    }
    EXPECT_EQ(gTechMgr->fLatestTech, 3);
}

// Plays 120 turns in one go, then 60, a save and load, and 60 more from the same seed text. Equal
// hashes mean that whatever steers later play, the drawn invention turns among it, survives the
// saved form.
TEST_F(TechGameTest, ASaveAndLoadMidwayPlaysOnToTheSameState)
{
    uint64_t straight = 0;
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
        AutoPlayResult result;
        game.RunTurns(120, result, AutoPlayOptions{});
        straight = HashGameState();
    }
    FreeRunningGame();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.NewGame("Talvorensia", 2, &error)) << error;
    AutoPlayResult result;
    game.RunTurns(60, result, AutoPlayOptions{});
    // The game is loaded over itself: the bytes are made from the state at turn 60 and read
    // straight back, so the second half starts from what the saved form holds.
    ASSERT_EQ(LoadGameFromBytes(MakeSavedGameBytes()), LoadResult::kLoaded);
    game.RunTurns(60, result, AutoPlayOptions{});
    EXPECT_EQ(HashGameState(), straight);
    // By then every computer power owns what was invented before the last turn.
    for (int t = 3; t < kNumTechnologies; ++t) {
        // The comparison is strict because a computer power buys a technology on the turn after
        // its invention. One invented on the current turn may rightly still be missing.
        if (gTechMgr->fInventionTurn[size_t(t)] < gSimMgr->GetTurn()) {
            EXPECT_TRUE(gTechMgr->Owns(1, t)) << t;
        }
    }
}

// --- The technology phase at a person's machine --------------------------------------------------------

struct ShownScreens {
    static std::vector<std::pair<int, int>>* sShown;
    static int* sPosts;
    static void Show(int screen, int argument) { sShown->push_back({screen, argument}); }
    static void Post() { ++*sPosts; }
};
std::vector<std::pair<int, int>>* ShownScreens::sShown = nullptr;
int* ShownScreens::sPosts = nullptr;

class TechPhaseTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    std::vector<std::pair<int, int>> fShown;
    int fPosts = 0;
    // Members are initialised in the order they are declared, so the hooks are copied after the
    // game above them is built and hold whatever it installed. TearDown puts them back while that
    // game still exists.
    TurnEngineHooks fSavedHooks = gTurnEngineHooks;
    void (*fSavedPost)() = gPostNextPhase;

    void SetUp() override
    {
        ShownScreens::sShown = &fShown;
        ShownScreens::sPosts = &fPosts;
        gTurnEngineHooks.fShowScreen = &ShownScreens::Show;
        gPostNextPhase = &ShownScreens::Post;
        gSimMgr->fTurn = 30;
        gSimMgr->fPhase = kPhTechnology;
        // The inventions are moved to turns 103 to 128, far from turn 30, so that a step of the
        // phase invents nothing unless a test sets a turn itself.
        for (int t = 3; t < kNumTechnologies; ++t) gTechMgr->fInventionTurn[size_t(t)] = int16_t(100 + t);
    }
    void TearDown() override
    {
        gTurnEngineHooks = fSavedHooks;
        gPostNextPhase = fSavedPost;
    }
};

TEST_F(TechPhaseTest, ThePlayerSeesEachTechnologyGainedOnItsOwnPage)
{
    for (int t : {3, 4}) {
        // The technology is marked as existing without going through Invent, as if it came on an
        // earlier turn. The computer powers can therefore buy it in this very step.
        gTechMgr->fWorldHasTech[size_t(t)] = 1;
        gTechMgr->BuyTechnology(t, 0);
    }
    gSimMgr->Step();
    // The computer powers bought and own both; the player at the controls gains one at a time.
    EXPECT_TRUE(gTechMgr->Owns(3, 3));
    EXPECT_TRUE(gTechMgr->Owns(3, 4));
    EXPECT_EQ(fShown, (std::vector<std::pair<int, int>>{{kScreenTextPage, 3}}));
    // While a page is open the next phase is not posted, so the turn waits for the player. Closing
    // the page grants the next bought technology and shows its page, and the close that finds none
    // left posts the phase once.
    EXPECT_EQ(fPosts, 0);
    EXPECT_TRUE(gTechMgr->Owns(0, 3));
    EXPECT_EQ(gTechMgr->GetStatus(0, 4), kTechBought);
    // The flag speaks of inventions, not of purchases: it is set although the player gained a
    // technology, because no invention falls on turn 30.
    EXPECT_TRUE(gSimMgr->IsTurnFlagSet(kTurnFlagNothingInvented));
    gSimMgr->CloseTechnologyPage();
    EXPECT_EQ(fShown.back(), std::make_pair(kScreenTextPage, 4));
    EXPECT_TRUE(gTechMgr->Owns(0, 4));
    EXPECT_EQ(fPosts, 0);
    gSimMgr->CloseTechnologyPage();
    EXPECT_EQ(fShown.size(), 2u);
    EXPECT_EQ(fPosts, 1);
}

TEST_F(TechPhaseTest, WhileTurnsAreRunOffThePlayersTechnologiesAreGrantedSilently)
{
    gTechMgr->fWorldHasTech[3] = 1;
    gTechMgr->BuyTechnology(3, 0);
    // With turns left to run off there is nobody to close a page, so the phase must grant and go
    // on in one step. The counter is global and is set back at once, or later tests would skip
    // their pages too.
    gAutoPlayTurns = 2;
    gSimMgr->Step();
    gAutoPlayTurns = 0;
    EXPECT_TRUE(fShown.empty());
    EXPECT_EQ(fPosts, 1);
    EXPECT_TRUE(gTechMgr->Owns(0, 3));
}

TEST_F(TechPhaseTest, AnInventionIsNewsForEverybody)
{
    // Puts one invention on the turn being played. The step then makes technology 7 exist and
    // posts story 107 to everybody, but the computer powers have already had their chance to buy
    // this turn.
    gTechMgr->fInventionTurn[7] = 30;
    gSimMgr->Step();
    EXPECT_TRUE(gTechMgr->ExistsInWorld(7));
    EXPECT_EQ(gTechMgr->fLatestTech, 7);
    EXPECT_FALSE(gSimMgr->IsTurnFlagSet(kTurnFlagNothingInvented));
    ASSERT_FALSE(gNewsMgr->fEvents.empty());
    EXPECT_EQ(gNewsMgr->fEvents.back(), (NewsEventRec{kNewsStoryEvent, kNewsForEverybody, 107}));
    EXPECT_EQ(gTechMgr->GetStatus(1, 7), kTechNotOwned); // bought only from the next turn
    // The player bought nothing, so no page holds up the phase and it is posted from within the
    // step.
    EXPECT_EQ(fPosts, 1);
}

// --- Purchases and grants --------------------------------------------------------------------------------

TEST(TechGrants, BuyingAndCancellingLeavesThePowerAsBefore)
{
    gametest::TGame game;
    TGreatPower& power = game.Power(0);
    gSimMgr->fTurn = 41;
    const int32_t treasury = power.fTreasury;
    gTechMgr->BuyTechnology(12, 0);
    EXPECT_EQ(power.fTreasury, treasury - 7000);
    EXPECT_EQ(gTechMgr->GetStatus(0, 12), kTechBought);
    EXPECT_EQ(gTechMgr->GetYearAcquired(0, 12), 10);
    gTechMgr->CancelTechnology(12, 0);
    EXPECT_EQ(power.fTreasury, treasury);
    EXPECT_EQ(gTechMgr->GetStatus(0, 12), kTechNotOwned);
    EXPECT_EQ(gTechMgr->GetYearAcquired(0, 12), 0);
}

// Each call grants one bought technology and returns its number, or -1 when none is left. The
// order is that of the numbers, not of the purchases: 17 is marked first, yet 8 comes first. Power
// 7 is one past the last power and gets -1.
TEST(TechGrants, TheNextAvailableTechnologyIsTheFirstBoughtOne)
{
    TTechMgr tech;
    EXPECT_EQ(tech.GrantNextAvailableTech(5), -1);
    tech.fStatus[5][17] = kTechBought;
    tech.fStatus[5][8] = kTechBought;
    EXPECT_EQ(tech.GrantNextAvailableTech(5), 8);
    EXPECT_EQ(tech.GrantNextAvailableTech(5), 17);
    EXPECT_EQ(tech.GrantNextAvailableTech(5), -1);
    EXPECT_TRUE(tech.Owns(5, 8));
    EXPECT_EQ(tech.GrantNextAvailableTech(7), -1);
}

TEST(TechGrants, ComputerPowersGetArmsWithMilitaryTechnologiesOnTheHarderLevels)
{
    struct Case {
        int difficulty, power, tech, arms;
    };
    // The amount depends on both the technology and the level: 13 brings 20 arms on level 4, 10 on
    // level 3 and none on level 2. Technology 12 brings none even on level 4, so it is not every
    // grant that counts.
    const Case kCases[] = {
        {4, 1, 13, 20}, {3, 1, 13, 10}, {2, 1, 13, 0},  {4, 0, 13, 0}, // power 0 is a person's
        {4, 2, 14, 20}, {4, 3, 22, 40}, {3, 4, 25, 20}, {4, 5, 12, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.power << " " << c.tech);
        gametest::TGame game;
        gSimMgr->fDifficulty = int16_t(c.difficulty);
        TCity& city = *game.Power(c.power).fCity;
        const int16_t arms = city.Stock(kArms);
        gTechMgr->GrantTechnology(c.tech, c.power);
        EXPECT_EQ(city.Stock(kArms), arms + c.arms);
        EXPECT_TRUE(gTechMgr->Owns(c.power, c.tech));
        // Granting an owned technology must change nothing. Otherwise the arms would be added
        // again each time the grant was repeated.
        gTechMgr->GrantTechnology(c.tech, c.power); // owned: nothing more
        EXPECT_EQ(city.Stock(kArms), arms + c.arms);
    }
}

TEST(TechGrants, EachTechnologyRaisesItsResourceLevelsAndCivilianKinds)
{
    struct Case {
        int tech;
        std::vector<std::pair<int, int>> levels;
        int civilian;
    };
    // For each technology, the resource levels it sets and the civilian kind it opens, with -1 for
    // no kind. The levels are the new values, not increases: grain goes to 1, 2 and 3 with
    // technologies 2, 10 and 17.
    const Case kCases[] = {
        {2, {{kGrain, 1}}, -1},
        {3, {{kCotton, 1}}, -1},
        {5, {{kCoal, 2}, {kIron, 2}, {kGold, 2}, {kGems, 2}}, -1},
        {6, {{kTimber, 1}}, 3},
        {7, {{kLivestock, 1}, {kWool, 1}}, 5},
        {8, {{kCotton, 2}, {kWool, 2}}, -1},
        {10, {{kProduce, 2}, {kGrain, 2}}, -1},
        {12, {{kTimber, 2}}, -1},
        {16, {{kCotton, 3}, {kWool, 3}}, -1},
        {17, {{kGrain, 3}}, -1},
        {18, {{kProduce, 3}}, -1},
        {19, {{kOil, 1}}, 8},
        {20, {{kLivestock, 2}}, -1},
        {23, {{kCoal, 3}, {kIron, 3}, {kGold, 3}, {kGems, 3}, {kTimber, 3}}, -1},
        {26, {{kOil, 2}, {kLivestock, 3}}, -1},
        {28, {{kOil, 3}}, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tech);
        TTechMgr tech;
        // Technology 2 is owned from the start, and a grant of an owned technology does nothing.
        // Taking it away first lets the grant run for every row.
        tech.fStatus[3][size_t(c.tech)] = kTechNotOwned;
        auto before = tech.fResourceLevel[3];
        const auto civilians = tech.fCivilianKindAvail[3];
        tech.GrantTechnology(c.tech, 3);
        // The copy taken before the grant is turned into the expected table by changing the listed
        // goods alone, so the comparison also catches a level raised for a good the row does not
        // name.
        for (auto [commodity, level] : c.levels) before[size_t(commodity)] = int16_t(level);
        EXPECT_EQ(tech.fResourceLevel[3], before);
        for (int k = 0; k < kNumCivilianKinds; ++k)
            EXPECT_EQ(tech.IsCivilianKindAvailable(3, k), civilians[size_t(k)] != 0 || k == c.civilian) << k;
        EXPECT_EQ(tech.fResourceLevel[2], TTechMgr().fResourceLevel[2]); // no other power's
    }
}

TEST(TechGrants, TheCapitalsSurfaceResourceIsWorkedToTheNewLevelAtOnce)
{
    gametest::TGame game;
    const int capital = MakeTileIndex(20, 2 + 2 * 2); // power 2's first tile
    TileRec& t = gMapMgr->fTiles[size_t(capital)];
    t.fFlags |= kTileNationalCapital;
    t.fResource[0] = kGrain;
    t.fResource[1] = kCoal;
    // Both levels share one byte, the first resource in the low four bits and the second in the
    // high four. Grain at 2 beside coal at 1 is therefore 0x12, and grain at 3 is 0x13.
    t.fResourceLevels = 0x10;         // grain 0, coal 1
    gTechMgr->GrantTechnology(10, 2); // grain level 2
    EXPECT_EQ(t.fResourceLevels, 0x12);
    gTechMgr->GrantTechnology(5, 2); // coal 2: a mineral, not raised here
    EXPECT_EQ(t.fResourceLevels, 0x12);
    // Only the national capital of the power itself.
    const int other = MakeTileIndex(21, 2 + 2 * 2);
    gMapMgr->fTiles[size_t(other)].fResource[0] = kGrain;
    gMapMgr->fTiles[size_t(other)].fResourceLevels = 0;
    gTechMgr->GrantTechnology(17, 2);
    EXPECT_EQ(t.fResourceLevels, 0x13);
    EXPECT_EQ(gMapMgr->fTiles[size_t(other)].fResourceLevels, 0);
}

TEST(TechGrants, InventionsBringShipClassesAndTheNewestWarships)
{
    struct Case {
        int tech;
        std::vector<int> classes;
        int light, heavy;
    };
    // Each row starts from a fresh manager with classes 0 to 4, light warship 3 and heavy warship
    // 4. A technology replaces only the kind of warship it brings: 24 makes 11 the newest light
    // one and leaves 4 as the heavy one.
    const Case kCases[] = {
        {4, {6}, 3, 4},        {9, {5, 7}, 7, 4},      {15, {8}, 3, 8}, {21, {9}, 3, 9},
        {24, {10, 11}, 11, 4}, {27, {12, 13}, 13, 12}, {19, {}, 3, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tech);
        TTechMgr tech;
        // A rate of 3 is a mark that no technology sets, so it shows whether Invent touched the
        // upkeep. Of the technologies tried here, 11 alone puts it back to 25.
        tech.fUpkeepRate = 3;
        tech.Invent(c.tech);
        EXPECT_TRUE(tech.ExistsInWorld(c.tech));
        EXPECT_EQ(tech.fLatestTech, c.tech);
        for (int s = 0; s < kNumShipClasses; ++s)
            EXPECT_EQ(tech.IsShipClassInWorld(s),
                      s <= 4 || std::count(c.classes.begin(), c.classes.end(), s) > 0)
                << s;
        EXPECT_EQ(tech.fNewestLightWarship, c.light);
        EXPECT_EQ(tech.fNewestHeavyWarship, c.heavy);
        EXPECT_EQ(tech.fUpkeepRate, 3);
    }
    TTechMgr tech;
    tech.fUpkeepRate = 3;
    tech.Invent(11);
    EXPECT_EQ(tech.fUpkeepRate, 25);
}

TEST(TechGrants, GivingATechnologyGrantsItToComputerPowersAndTheGivenOne)
{
    gametest::TGame game;
    // A second person's power, which was not the one given the technology. It must stay without
    // it, while power 0, also a person's, gets it by being named in the call.
    game.Power(3).fHuman = 1;
    gSimMgr->fTurn = 22;
    gTechMgr->GiveTechnology(7, 0);
    EXPECT_TRUE(gTechMgr->ExistsInWorld(7));
    for (int p = 0; p < kNumGreatPowers; ++p) {
        EXPECT_EQ(gTechMgr->Owns(p, 7), p != 3) << p;
        // Turn 22 divided by four is year 5 for those who got the technology. A power that did not
        // keeps year 0.
        EXPECT_EQ(gTechMgr->GetYearAcquired(p, 7), p != 3 ? 5 : 0) << p;
    }
}

// --- Unit kinds, training orders and upgrades --------------------------------------------------------------

TEST(TechUnits, ASecondEraRetargetsTheTrainingOrdersAndUpgradesTheCommanders)
{
    gametest::TGame game;
    TGreatPower& power = game.Power(2);
    TCity& city = *power.fCity;
    auto* commander = new TMilitaryUnit;
    commander->Init(27, 2, &power, 0);
    auto* garrison = new TMilitaryUnit;
    garrison->Init(0, 2, &power, 0);
    gTechMgr->GrantTechnology(11, 2); // kinds 12, 9, 25 and 28
    EXPECT_EQ(commander->fKind, 28);
    EXPECT_EQ(garrison->fKind, 0);
    struct Order {
        int unitClass, kind, old;
    };
    for (const Order& o : {Order{4, 12, 4}, Order{1, 9, 1}, Order{8, 25, 24}}) {
        SCOPED_TRACE(o.unitClass);
        // The training order of a class has the number 24 plus the class, so class 4 is order 28
        // and class 8 is order 32.
        const auto* order = dynamic_cast<const TUnitOrder*>(city.GetOrder(24 + o.unitClass));
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->fKind, o.kind);
        // The costs are copied into the order when the kind changes, so they have to be compared
        // with the new kind's row. An order that changed its kind alone would still charge the old
        // price.
        const int16_t* row = kUnitOrderCosts[o.kind];
        EXPECT_EQ(order->fInput1, row[1]);
        EXPECT_EQ(order->fInput1Amount, row[2]);
        EXPECT_EQ(order->fInput2, row[3]);
        EXPECT_EQ(order->fInput2Amount, row[4]);
        EXPECT_EQ(order->fCost, row[5]);
        EXPECT_EQ(order->fLabourLevel, row[6]);
        EXPECT_TRUE(gTechMgr->IsUnitKindAvailable(2, o.kind));
        EXPECT_FALSE(gTechMgr->IsUnitKindAvailable(2, o.old));
        EXPECT_EQ(gTechMgr->GetNewestUnitKind(2, o.unitClass), o.kind);
    }
    EXPECT_TRUE(gTechMgr->IsUnitKindAvailable(2, 27)); // commanders keep their kinds
    EXPECT_EQ(gTechMgr->GetNewestUnitKind(2, 9), 28);
    EXPECT_EQ(gTechMgr->GetTechStage(2), 2);
    // The garrisons follow with technology 14; a unit of another class does not change.
    auto* infantry = new TMilitaryUnit;
    // By now the newest kind of class 1 is 9, but this unit is made as kind 1. It stays so through
    // the next grant, while the garrison of class 0 turns into kind 8.
    infantry->Init(1, 2, &power, 0);
    gTechMgr->GrantTechnology(14, 2);
    EXPECT_EQ(garrison->fKind, 8);
    EXPECT_EQ(infantry->fKind, 1);
    EXPECT_EQ(gTechMgr->GetNewestUnitKind(2, 0), 8);
}

// --- Ship classes and the shipyard
// ---------------------------------------------------------------------------

struct ScrapLog {
    static std::vector<int> sScrapCalls;
    static std::vector<std::pair<int, int>> sExperience;
    static int sNorms;
    static ShipScrapRec sResult;
    static void Scrap(int power, ShipScrapRec& out)
    {
        sScrapCalls.push_back(power);
        out = sResult;
    }
    static void Experience(int power, int points) { sExperience.push_back({power, points}); }
    static void Norms() { ++sNorms; }
};
std::vector<int> ScrapLog::sScrapCalls;
std::vector<std::pair<int, int>> ScrapLog::sExperience;
int ScrapLog::sNorms = 0;
ShipScrapRec ScrapLog::sResult;

class TechShipsTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    void SetUp() override
    {
        ScrapLog::sScrapCalls.clear();
        ScrapLog::sExperience.clear();
        ScrapLog::sNorms = 0;
        ScrapLog::sResult = {};
        gTechnologyHooks.fScrapUnavailableShips = &ScrapLog::Scrap;
        gTechnologyHooks.fAddShipExperience = &ScrapLog::Experience;
        gTechnologyHooks.fComputeShipRatingNorms = &ScrapLog::Norms;
        // The grant takes its message from this list by position: entry 2 when ships of the kind
        // remain and entry 3 when none do. The mark [1] is replaced by the number scrapped, so 3
        // gives "3 ships scrapped, some remain".
        gSimMgr->fStringLists[10041] = {"", "", "[1] ships scrapped, some remain",
                                        "[1] ships scrapped, none remain"};
    }
    void TearDown() override { gTechnologyHooks = TechnologyHooks{}; }
    // Reads the ship class offered at each of the yard's eight places, orders 43 to 50. The cast
    // is used without a check, so all eight orders have to be ship orders.
    std::array<int16_t, 8> Shipyard(int power)
    {
        std::array<int16_t, 8> classes{};
        for (int place = 0; place < 8; ++place)
            classes[size_t(place)] =
                dynamic_cast<TShipOrder*>(gGreatPowers[power]->fCity->GetOrder(43 + place))->fKind;
        return classes;
    }
};

TEST_F(TechShipsTest, BattleshipsRetireTheShipsOfTheLineAndShareTheirExperience)
{
    EXPECT_EQ(Shipyard(0), (std::array<int16_t, 8>{1, 2, 0, 0, 3, 4, 0, 0}));
    gTechMgr->GrantTechnology(15, 0); // ironclads: the top place
    EXPECT_EQ(Shipyard(0), (std::array<int16_t, 8>{1, 2, 0, 0, 3, 4, 0, 8}));
    EXPECT_TRUE(fGame.fPrompts.fMessages.empty());

    // The experience is divided among the ships that remain: 7 over 2, rounded down, is the 3
    // points expected below.
    ScrapLog::sResult = {3, 7, 2}; // three ships of the line went, with 7 hundreds of experience; 2 remain
    gTechMgr->GrantTechnology(21, 0);
    EXPECT_FALSE(gTechMgr->IsShipClassAvailable(0, 4));
    EXPECT_TRUE(gTechMgr->IsShipClassAvailable(0, 9));
    EXPECT_TRUE(gTechMgr->IsShipClassAvailable(0, 8));
    // The new class takes the top place and the ironclads move down to the place of the retired
    // ships of the line, so that place 5 goes from 4 to 8 and place 7 from 8 to 9.
    EXPECT_EQ(Shipyard(0), (std::array<int16_t, 8>{1, 2, 0, 0, 3, 8, 0, 9}));
    EXPECT_EQ(ScrapLog::sScrapCalls, (std::vector<int>{0, 0}));
    EXPECT_EQ(ScrapLog::sExperience, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(fGame.fPrompts.fMessages, (std::vector<std::string>{"3 ships scrapped, some remain"}));

    // A computer power's scrapped ships bring no message; the last ones leave nobody to share with.
    ScrapLog::sResult = {2, 4, 0};
    gTechMgr->GrantTechnology(21, 1);
    EXPECT_EQ(fGame.fPrompts.fMessages.size(), 1u);
    EXPECT_EQ(ScrapLog::sExperience.size(), 1u);
    EXPECT_GE(ScrapLog::sNorms, 2);
}

TEST_F(TechShipsTest, TheShipyardsPlacesFollowEachNewClass)
{
    struct Step {
        int tech;
        std::array<int16_t, 8> shipyard;
        std::vector<int> unavailable;
    };
    // The steps build on one another for power 4. The last column holds retired classes together
    // with ones that have not come yet, such as 10 in the first step. A place may still name a
    // retired class: after the first step, places 0 and 1 hold 1 and 2, both unavailable.
    const Step kSteps[] = {
        {4, {1, 2, 0, 6, 3, 4, 0, 0}, {0, 1, 2, 5, 10}}, // clippers: the other merchant classes go
        {9, {1, 2, 5, 6, 3, 4, 7, 0}, {6, 13}},          // raiders, then paddle steamers
        {24, {5, 6, 10, 0, 7, 4, 11, 0}, {3, 5, 6}},     // cruisers push the raiders down; freighters
        {27, {5, 6, 10, 0, 11, 4, 13, 12}, {8, 7}},      // dreadnoughts and battlecruisers
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.tech);
        gTechMgr->GrantTechnology(s.tech, 4);
        EXPECT_EQ(Shipyard(4), s.shipyard);
        for (int c : s.unavailable) EXPECT_FALSE(gTechMgr->IsShipClassAvailable(4, c)) << c;
    }
    EXPECT_TRUE(gTechMgr->IsShipClassAvailable(4, 12));
    EXPECT_TRUE(gTechMgr->IsShipClassAvailable(4, 13));
    EXPECT_TRUE(gTechMgr->IsShipClassAvailable(4, 10));
}

TEST_F(TechShipsTest, TheLocalPowersPicturesFollowItsWarships)
{
    // The counter is static so that a lambda without captures can reach it, as the hook's plain
    // function pointer requires. It is set to 0 again in case the test runs more than once in a
    // process.
    static int reloads = 0;
    reloads = 0;
    gTechnologyHooks.fLoadCountryPictures = [] { ++reloads; };
    gTechMgr->GrantTechnology(15, 1); // not the power at the controls
    EXPECT_EQ(reloads, 0);
    gTechMgr->GrantTechnology(15, 0);
    gTechMgr->GrantTechnology(24, 0);
    gTechMgr->GrantTechnology(21, 0);
    // Three grants to the local power bring two reloads, so a grant that leaves the pictures as
    // they are must not load them again.
    EXPECT_EQ(reloads, 2);
}

// --- The saved form
// -----------------------------------------------------------------------------------------

// A manager whose every table holds values of its own, as a long game leaves it.
TTechMgr MakeWorkedManager()
{
    TTechMgr tech;
    tech.RandomizeInventionYearsFrom(1234);
    for (int t : {3, 4, 9, 11, 15, 19}) tech.Invent(t);
    for (int p = 0; p < kNumGreatPowers; ++p) {
        // Power p is granted p technologies from 3 on: power 0 none, power 6 those from 3 to 8.
        // The rows differ, so powers swapped or shifted in the saved form would show.
        for (int t = 3; t < 3 + p; ++t) tech.GrantTechnology(t, p);
        tech.fStatus[size_t(p)][20] = kTechBought;
        // Years of 300 and more need both bytes of a 16-bit value, so a swapped or lost byte
        // cannot go unnoticed.
        tech.fYearAcquired[size_t(p)][20] = int16_t(300 + p);
    }
    // The rate is too large for 16 bits, which proves that all of its four bytes are kept. It is
    // set last because inventing technology 11 above puts the rate to 25.
    tech.fUpkeepRate = 70000;
    return tech;
}

TEST(TechSaved, TheManagerWritesItsWholeStateAndReadsItBackToTheSameBytes)
{
    const TTechMgr tech = MakeWorkedManager();
    const std::vector<uint8_t> bytes = WriteBytes(tech);
    ASSERT_EQ(bytes.size(), size_t(kTechSavedSize));
    // 16-bit arrays high byte first; single numbers low byte first.
    EXPECT_EQ(bytes[6], uint8_t(tech.fInventionTurn[3] >> 8));
    EXPECT_EQ(bytes[7], uint8_t(tech.fInventionTurn[3] & 0xFF));
    EXPECT_EQ(bytes[380], 7); // newest light warship, low byte
    EXPECT_EQ(bytes[466], uint8_t(70000 & 0xFF));
    EXPECT_EQ(bytes[1913], 0);
    EXPECT_EQ(bytes[1912], uint8_t(tech.fLatestTech));

    TTechMgr read;
    // The reading manager is first given other turns and technologies. Whatever Read failed to
    // replace would then differ from the bytes written before.
    read.RandomizeInventionYearsFrom(99);
    read.GrantTechnology(28, 6);
    ASSERT_TRUE(ReadBytes(read, bytes, kSavedGameVersion));
    EXPECT_EQ(WriteBytes(read), bytes);
    EXPECT_EQ(read.fInventionTurn, tech.fInventionTurn);
    EXPECT_EQ(read.fStatus, tech.fStatus);
    EXPECT_EQ(read.fYearAcquired, tech.fYearAcquired);
    EXPECT_EQ(read.fUpkeepRate, 70000);
}

// The old record: invention turns and the first power's levels little-endian, no upkeep rate.
std::vector<uint8_t> OldRecord(const TTechMgr& tech, bool withUpkeep, bool bigEndianHead)
{
    const std::vector<uint8_t> now = WriteBytes(tech);
    std::vector<uint8_t> old;
    auto put16 = [&](int16_t v) {
        old.push_back(uint8_t(v & 0xFF));
        old.push_back(uint8_t(uint16_t(v) >> 8));
    };
    if (bigEndianHead) {
        old.insert(old.end(), now.begin(), now.begin() + 380);
    } else {
        for (int16_t v : tech.fInventionTurn) put16(v);
        // The short block holds one power's levels, filled with 6 to 9, which the worked manager
        // does not use. If Read kept them instead of taking the later full copy, the comparison of
        // the levels would fail.
        for (int c = 0; c < kNumCommodities; ++c) put16(int16_t(9 - c % 4)); // soon replaced
    }
    old.insert(old.end(), now.begin() + 380, now.begin() + 466);
    if (withUpkeep) old.insert(old.end(), now.begin() + 466, now.begin() + 470);
    old.insert(old.end(), now.begin() + 470, now.end());
    return old;
}

TEST(TechSaved, OlderFilesReadTheirOwnLayouts)
{
    const TTechMgr tech = MakeWorkedManager();
    struct Case {
        int32_t version;
        bool upkeep, bigEndian;
        int32_t rate;
    };
    // The versions stand on both sides of each change: 38 and 39 for the head, 52 and 53 for the
    // upkeep rate. Files without the rate must leave it at the 25 of a fresh manager.
    const Case kCases[] = {
        {35, false, false, 25}, {38, false, false, 25},  {39, false, true, 25},
        {52, false, true, 25},  {53, true, true, 70000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> old = OldRecord(tech, c.upkeep, c.bigEndian);
        if (c.version < 39) {
            // The parts are 29 turns, one power's 23 levels, and the two unchanged stretches, 1634
            // bytes in all. That is 280 less than today: six powers' levels of 46 bytes and the 4
            // bytes of the rate.
            EXPECT_EQ(old.size(), size_t(58 + 46 + 86 + 1444));
        }
        TTechMgr read;
        ASSERT_TRUE(ReadBytes(read, old, c.version));
        EXPECT_EQ(read.fInventionTurn, tech.fInventionTurn);
        EXPECT_EQ(read.fResourceLevel, tech.fResourceLevel); // the second copy replaces the short block
        EXPECT_EQ(read.fUpkeepRate, c.rate);
        EXPECT_EQ(read.fStatus, tech.fStatus);
        EXPECT_EQ(read.fNewestHeavyWarship, tech.fNewestHeavyWarship);
        EXPECT_EQ(read.fLatestTech, tech.fLatestTech);
    }
}

TEST(TechSaved, DamagedRecordsAreRefused)
{
    const std::vector<uint8_t> good = WriteBytes(MakeWorkedManager());
    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each row spoils one byte of a good record with a value just outside what its field allows.
    // In the 16-bit arrays the high byte comes first, so 0xFF at 1590 makes the first level
    // negative, while offset 471 is the low byte of the first unit kind.
    const Damage kDamage[] = {
        {"status 3", 470 + 140 + 5, 3},       {"second resource level copy negative", 1590, 0xFF},
        {"newest heavy warship 14", 382, 14}, {"newest unit kind 30", 470 + 1, 30},
        {"latest technology 29", 1912, 29},
    };
    for (const Damage& d : kDamage) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        bytes[d.offset] = d.value;
        TTechMgr read;
        EXPECT_FALSE(ReadBytes(read, bytes, kSavedGameVersion));
    }
    TTechMgr read;
    // A record one byte short. The byte ReadBytes adds takes the place of the missing one, so the
    // stream itself need not run out, but the read would end at 1914 and not at the 1913 bytes
    // given.
    EXPECT_FALSE(ReadBytes(read, std::vector<uint8_t>(good.begin(), good.end() - 1), kSavedGameVersion));
}

} // namespace
