// The turn-phase machine and the game state: the phase order of whole turns of a computer-only game,
// the council's vote at turn 40, the optional screens, saved game state that loads to the same bytes,
// the old record forms, and a start block with an unknown player kind.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/MapSetup.h"
#include "world/turn/AutoPlay.h"
#include "world/units/TCivMgr.h"

namespace {

// A small world for the turn engine: country c owns one row of land (the fixture's map).
constexpr auto MakeSmallWorld = &gametest::MakeSmallWorldMaker;

class PhaseMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTurnEngineHooks.fMakeRandomMap = MakeSmallWorld;
        ASSERT_TRUE(fGame.NewGame("small", 2, &fError)) << fError;
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gReadVersion = -1;
    }

    THeadlessGame fGame;
    std::string fError;
};

// Great power p falls to `by`: its provinces pass to the conqueror and it surrenders.
void Conquer(int p, int by)
{
    const std::vector<int32_t> provinces = gCountries[p]->fProvinces;
    for (int32_t province : provinces) gTransferProvince(province, by);
    gCountries[p]->fProvinces.clear();
    gCountries[p]->Surrender(by, 0);
}

// One turn of the state table, from the turn start to the council.
const std::vector<int32_t> kTurnOrder = {16, 17, 15, 18, 5, 6, 7, 9, 10, 20, 21, 13, 25, 8, 11, 12, 14};

TEST_F(PhaseMachineTest, TwelveTurnsRunThePhasesInTheTableOrder)
{
    AutoPlayOptions options;
    options.fLogPhases = true;
    AutoPlayResult result;
    fGame.RunTurns(12, result, options);
    ASSERT_TRUE(result.fOk);
    EXPECT_EQ(result.fTurnsPlayed, 12);
    EXPECT_EQ(gSimMgr->GetTurn(), 12);
    std::vector<int32_t> expected;
    for (int t = 0; t < 12; ++t) expected.insert(expected.end(), kTurnOrder.begin(), kTurnOrder.end());
    EXPECT_EQ(result.fPhases, expected);
    // The machine stops at the next turn start, which it has not run.
    EXPECT_EQ(gSimMgr->fPhase, kPhStartTurn);
    // Each turn shows the trade round, the newspaper and the main map; no council before turn 40.
    EXPECT_EQ(std::count(result.fScreens.begin(), result.fScreens.end(), kScreenNewspaper), 12);
    EXPECT_EQ(std::count(result.fScreens.begin(), result.fScreens.end(), kScreenTradeRound), 12);
    EXPECT_EQ(std::count(result.fScreens.begin(), result.fScreens.end(), kScreenMovie), 0);
}

TEST_F(PhaseMachineTest, TurnFortyPreparesTheCouncilVote)
{
    int candidateBefore = -2;
    int candidateAfter = -2;
    int councilTurn = -1;
    AutoPlayOptions options;
    options.fAfterStep = [&](int32_t phase) {
        if (phase == kPhFinishMilitary && gSimMgr->GetTurn() == 39)
            candidateBefore = gDiplomacyMgr->fCandidate1;
        if (phase == kPhFinishMilitary && gSimMgr->GetTurn() == 40) {
            candidateAfter = gDiplomacyMgr->fCandidate1;
            councilTurn = gSimMgr->GetTurn();
        }
        return true;
    };
    AutoPlayResult result;
    fGame.RunTurns(40, result, options);
    EXPECT_EQ(candidateBefore, -1);
    EXPECT_EQ(councilTurn, 40);
    EXPECT_GE(candidateAfter, 0);
    EXPECT_LT(candidateAfter, kNumGreatPowers);
    // Phase 14 of turn 40 shows the vote's movie and waits for it.
    EXPECT_EQ(std::count(result.fScreens.begin(), result.fScreens.end(), kScreenMovie), 1);
    EXPECT_EQ(result.fScreens.back(), kScreenMovie);
}

TEST_F(PhaseMachineTest, SavedStateLoadsToTheSameBytesAtAnyTurn)
{
    for (int turns : {0, 1, 4, 9}) {
        AutoPlayResult result;
        fGame.RunTurns(turns, result, AutoPlayOptions{});
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded) << "turn " << gSimMgr->GetTurn();
        EXPECT_EQ(MakeSavedGameBytes(), saved) << "turn " << gSimMgr->GetTurn();
    }
}

// Within a turn too: after every phase of the third turn the state saves, loads and saves again to
// the same bytes, and the game goes on from the loaded objects.
TEST_F(PhaseMachineTest, SavedStateLoadsToTheSameBytesAfterEveryPhase)
{
    AutoPlayResult first;
    fGame.RunTurns(2, first, AutoPlayOptions{});
    int checked = 0;
    AutoPlayOptions options;
    options.fAfterStep = [&](int32_t phase) {
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        EXPECT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded) << "after phase " << phase;
        EXPECT_EQ(MakeSavedGameBytes(), saved) << "after phase " << phase;
        ++checked;
        return true;
    };
    AutoPlayResult result;
    fGame.RunTurns(1, result, options);
    EXPECT_EQ(checked, int(kTurnOrder.size()));
    EXPECT_EQ(gSimMgr->GetTurn(), 3);
    EXPECT_EQ(gSimMgr->fPhase, kPhStartTurn);
}

// The new game stands after its kick-off, its first turn's start pending: loaded, it goes on there, through
// the load screen's return, and starts that turn.
TEST_F(PhaseMachineTest, ALoadedGameGoesOnAtTheStepItWasSavedIn)
{
    const int pending = fGame.PendingSteps();
    ASSERT_EQ(gSimMgr->fRunningPhase, kPhKickOff);
    gSimMgr->ResumeAfterLoad();
    EXPECT_EQ(gSimMgr->fPhase, kPhMap);
    EXPECT_EQ(gSimMgr->fRunningPhase, kOptPhLoadGame);
    EXPECT_EQ(fGame.PendingSteps(), pending + 1);
    gSimMgr->Step();
    EXPECT_EQ(gSimMgr->fPhase, kPhStartTurn);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhKickOff);
    EXPECT_EQ(fGame.PendingSteps(), pending + 2);
}

TEST_F(PhaseMachineTest, OptionalScreensComeBackToTheStepTheyInterrupted)
{
    TSimMgr& sim = *gSimMgr;
    const int pending = fGame.PendingSteps();
    // With nobody at the controls the screens that act for the local power are refused.
    for (int id : {100, 103, 104, 105, 106, 109}) {
        sim.RequestScreen(id);
        EXPECT_EQ(sim.fPhase, kPhStartTurn) << id;
    }
    EXPECT_EQ(fGame.PendingSteps(), pending);
    sim.RequestScreen(kOptPhNewspaper);
    EXPECT_EQ(sim.fPhase, kOptPhNewspaper);
    EXPECT_EQ(sim.fInterruptedPhase, kPhStartTurn);
    EXPECT_EQ(sim.fInterruptedPreviousPhase, kPhKickOff);
    EXPECT_EQ(fGame.PendingSteps(), pending + 1);
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhMap);
    // A second screen asked for over the first comes back where the first would.
    sim.RequestScreen(kOptPhGameStatus);
    sim.Step();
    EXPECT_EQ(sim.fInterruptedPhase, kPhStartTurn);
    EXPECT_EQ(sim.fInterruptedPreviousPhase, kPhKickOff);
    // The turn's start was only pending (nobody waited on a screen; its post is on its way): it runs next.
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhStartTurn);
    EXPECT_EQ(sim.fRunningPhase, kPhKickOff);
    EXPECT_EQ(sim.fInterruptedPhase, kPhInitializeGame);
    EXPECT_EQ(fGame.PendingSteps(), pending + 2);
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhTechnology);
}

// What the newspaper phase shows the player at the controls.
class TRecordedPrompts : public TWorldPromptHooks {
public:
    std::vector<std::pair<int, int>> fNotices; // kind, argument
    std::vector<std::string> fMessages;
    std::vector<int> fSounds;
    void ShowEventNotice(int, int kind, int argument) override { fNotices.push_back({kind, argument}); }
    void ShowMessageBox(const std::string& text, int) override { fMessages.push_back(text); }
    void PlaySound(int sound) override { fSounds.push_back(sound); }
};

// The newspaper phase shows the player's pending notices, granting their rewards, and the last
// turn's report before the notices count as shown; a computer power's notices are only settled.
TEST_F(PhaseMachineTest, TheNewspaperShowsThePlayersNoticesBeforeSettlingThem)
{
    TRecordedPrompts prompts;
    InstallWorldPromptHooks(&prompts);
    TSimMgr& sim = *gSimMgr;
    sim.fStringLists[10057] = std::vector<std::string>(10, "");
    sim.fStringLists[10057][9] = "Last turn:";
    sim.fStringLists[10010] = {"Cotton", "Wool"}; // plural names
    sim.SetCurrentPower(0);
    sim.fTurn = 6;
    TGreatPower& player = *gGreatPowers[0];
    TGreatPower& other = *gGreatPowers[3];
    for (TGreatPower* power : {&player, &other}) {
        power->SetAlert(7, 2);
        power->RecordHistory(0, 1, 4);
        power->fHistory.back().fTurn = 5;
    }
    const int16_t playerPaper = player.GetStock(10);
    const int16_t otherPaper = other.GetStock(10);
    sim.fPhase = kPhNewspaper;
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhStartMap);
    EXPECT_EQ(prompts.fNotices, (std::vector<std::pair<int, int>>{{7, 2}}));
    EXPECT_EQ(player.GetStock(10), playerPaper + 10);
    EXPECT_EQ(player.GetNoticeState(7), 51);
    ASSERT_EQ(prompts.fMessages.size(), 1u);
    EXPECT_EQ(prompts.fMessages[0], "Last turn:\r      4 Wool");
    EXPECT_EQ(prompts.fSounds, std::vector<int>{3019});
    EXPECT_EQ(other.GetStock(10), otherPaper);
    EXPECT_EQ(other.GetNoticeState(7), 51);
    InstallWorldPromptHooks(nullptr);
}

TEST_F(PhaseMachineTest, StepsOutsideTheTableDoNothing)
{
    TSimMgr& sim = *gSimMgr;
    for (int32_t phase : {24, 99, 26, 115}) {
        sim.fPhase = phase;
        const int pending = fGame.PendingSteps();
        sim.Step();
        EXPECT_EQ(sim.fPhase, phase);
        EXPECT_EQ(fGame.PendingSteps(), pending);
    }
}

TEST_F(PhaseMachineTest, RunOffCountsDownAtTheTurnStart)
{
    gAutoPlayTurns = 3;
    gSimMgr->Step();
    EXPECT_EQ(gAutoPlayTurns, 2);
    EXPECT_TRUE(IsAutoPlayRunning());
    gAutoPlayTurns = -2;
    EXPECT_FALSE(IsAutoPlayRunning());
    EXPECT_EQ(gAutoPlayTurns, 0);
}

// A run's options under which the council of turn 40 elects power 3.
AutoPlayOptions CouncilElectsPower3AtTurn40()
{
    AutoPlayOptions options;
    options.fAfterStep = [](int32_t phase) {
        if (phase == kPhDealBook && gSimMgr->GetTurn() == 40) gDiplomacyMgr->fWinner = 3;
        return true;
    };
    return options;
}

TEST_F(PhaseMachineTest, ACouncilWinnerEndsTheGame)
{
    AutoPlayResult result;
    fGame.RunTurns(39, result, AutoPlayOptions{});
    // Run to the council of turn 40 and let the council elect power 3 (not the local one: defeat).
    AutoPlayResult rest;
    fGame.RunTurns(1, rest, CouncilElectsPower3AtTurn40());
    EXPECT_TRUE(rest.fGameOver);
    EXPECT_EQ(gSimMgr->fPhase, kPhCouncilDefeat);
    gSimMgr->Step();
    EXPECT_EQ(gSimMgr->fPhase, kPhCouncilDefeat);
}

// The run says how the game ended and why: the council's vote (ordinary, or the final one of the decade
// table), or the turns asked for played.
TEST_F(PhaseMachineTest, TheRunSaysWhichVoteEndedTheGame)
{
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final);
        ASSERT_TRUE(fGame.NewGame("small", 2, &fError)) << fError;
        AutoPlayResult before;
        fGame.RunTurns(39, before, AutoPlayOptions{});
        EXPECT_FALSE(before.fGameOver);
        EXPECT_EQ(before.fEnd, GameEnd::kTurnsRunOut);
        EXPECT_EQ(before.fEndReason, "the 39 turns asked for were played, to turn 39");
        if (final) gSimMgr->fDecadeVotes[1] = uint8_t(kCouncilFinal);
        AutoPlayResult rest;
        fGame.RunTurns(1, rest, CouncilElectsPower3AtTurn40());
        EXPECT_TRUE(rest.fGameOver);
        EXPECT_EQ(rest.fEnd, final ? GameEnd::kFinalVote : GameEnd::kOrdinaryVote);
        std::string name;
        gSimMgr->GetCountryName(name, 3);
        EXPECT_EQ(rest.fEndReason, "the council of nations elected " + name + " (3) at the " +
                                       (final ? "final" : "ordinary") + " vote of turn 40");
        EXPECT_NE(FormatAutoPlayReport(rest).find(std::string("\"end\": {\"how\": \"") +
                                                  (final ? "final vote" : "ordinary vote") + "\""),
                  std::string::npos);
    }
    // A run its caller stops says so.
    AutoPlayOptions stop;
    stop.fAfterStep = [](int32_t) { return false; };
    ASSERT_TRUE(fGame.NewGame("small", 2, &fError)) << fError;
    AutoPlayResult stopped;
    fGame.RunTurns(5, stopped, stop);
    EXPECT_FALSE(stopped.fGameOver);
    EXPECT_EQ(stopped.fEnd, GameEnd::kStopped);
}

// Four powers fall: each lowers the game's count of powers twice (when it surrenders and when it is removed),
// so the count is spent while three powers still play. The run goes on; it ends when no power is in play.
TEST_F(PhaseMachineTest, TheRunGoesOnWhilePowersPlayThoughTheirCountIsSpent)
{
    for (int p = 3; p < kNumGreatPowers; ++p) Conquer(p, 0);
    AutoPlayResult result;
    fGame.RunTurns(2, result, AutoPlayOptions{});
    EXPECT_LE(gSimMgr->GetGreatPowerCount(), 0);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(gSimMgr->IsCountryActive(p)) << p;
    EXPECT_FALSE(result.fGameOver);
    EXPECT_EQ(result.fTurnsPlayed, 2);
    EXPECT_EQ(result.fEnd, GameEnd::kTurnsRunOut);
    for (int p = 0; p < 3; ++p) gCountries[p]->Surrender(kFirstMinor, 0);
    AutoPlayResult none;
    fGame.RunTurns(2, none, AutoPlayOptions{});
    EXPECT_TRUE(none.fGameOver);
    EXPECT_EQ(none.fTurnsPlayed, 0);
    EXPECT_EQ(none.fEnd, GameEnd::kNoPowerLeft);
}

// A game with a person's seat ends for the person when the seat's power is conquered or ruined, or when it
// alone is left (the game-over screens of the person's game): the run ends there and says why. A surrender
// is seen by the turn's own check for losses; the money lenders' ruin and the last rival's removal come at
// the next turn's.
TEST_F(PhaseMachineTest, TheRunEndsWhenThePersonsPowerFallsOrStandsAlone)
{
    constexpr int kSeat = 1;
    enum class Fate { kConquered, kRuined, kAlone };
    for (const Fate fate : {Fate::kConquered, Fate::kRuined, Fate::kAlone}) {
        SCOPED_TRACE(int(fate));
        ASSERT_TRUE(fGame.NewGame("small", 2, &fError, kSeat)) << fError;
        TGreatPower& seat = *gGreatPowers[kSeat];
        std::string seatName, conqueror;
        gSimMgr->GetCountryName(seatName, kSeat);
        gSimMgr->GetCountryName(conqueror, 2);
        std::string why;
        if (fate == Fate::kConquered) {
            seat.Surrender(2, 0);
            why = seatName + " (1), the power in the person's seat, was conquered by " + conqueror + " (2) at turn 1";
        } else if (fate == Fate::kRuined) {
            seat.fTreasury = -100000000;
            seat.fDebtTurns = 10;
            why = seatName + " (1), the power in the person's seat, was ruined by the money lenders at turn 2";
        } else {
            for (int p = 0; p < kNumGreatPowers; ++p)
                if (p != kSeat) Conquer(p, kSeat);
            why = seatName + " (1), the power in the person's seat, is the last great power in play at turn 2";
        }
        AutoPlayResult result;
        fGame.RunTurns(3, result, AutoPlayOptions{});
        EXPECT_TRUE(result.fGameOver);
        EXPECT_EQ(result.fTurnsPlayed, 1);
        EXPECT_EQ(result.fEnd, fate == Fate::kAlone ? GameEnd::kSeatAlone : GameEnd::kSeatFallen);
        EXPECT_EQ(result.fEndReason, why);
        // The game stays over for the seat.
        AutoPlayResult again;
        fGame.RunTurns(1, again, AutoPlayOptions{});
        EXPECT_TRUE(again.fGameOver);
        EXPECT_EQ(again.fTurnsPlayed, 0);
    }
}

TEST_F(PhaseMachineTest, EliminatingAPowerEmptiesItsSlot)
{
    TSimMgr& sim = *gSimMgr;
    ASSERT_EQ(sim.GetGreatPowerCount(), 7);
    sim.EliminateGreatPower(4);
    EXPECT_EQ(sim.GetGreatPowerCount(), 6);
    EXPECT_EQ(gCountries[4], nullptr);
    EXPECT_EQ(gGreatPowers[4], nullptr);
    EXPECT_FALSE(sim.IsCountryActive(4));
    for (int p : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(sim.IsCountryActive(p)) << p;
}

TEST_F(PhaseMachineTest, PowersWithoutProvincesAreEliminated)
{
    // Power 2 loses its only province to power 1 before the eliminations run.
    gGreatPowers[2]->fProvinces.clear();
    const int pending = fGame.PendingSteps();
    gSimMgr->fPhase = kPhCheckForLosses;
    gSimMgr->Step();
    EXPECT_EQ(gGreatPowers[2], nullptr);
    EXPECT_EQ(gSimMgr->GetGreatPowerCount(), 6);
    EXPECT_EQ(gSimMgr->fPhase, kPhEverybodyDoCity);
    EXPECT_EQ(fGame.PendingSteps(), pending + 1);
}

// The run counts the game's own events as they pass: the market's deals that moved goods, provinces
// that change owner, the newspaper's declarations of war, and the battles the army and navy report.
TEST_F(PhaseMachineTest, TheRunCountsTheGamesEvents)
{
    gTradeMgr->ExecuteDeal(1, kFirstMinor, 2, 10, kCotton, false, false);
    gTradeMgr->ExecuteDeal(1, 99, 2, 10, kCotton, false, false);          // no such seller: no deal
    gTradeMgr->ExecuteDeal(1, kFirstMinor, 0, 10, kCotton, false, false); // turned down: no deal
    gTransferProvince(9, 1);
    gTransferProvince(9, 1); // already its owner: no change
    EXPECT_EQ(gMapMgr->fProvinces[9].fOwner, 1);
    gGreatPowers[1]->DeclareWar(2, 4, -1);
    gCountBattleReports = [] { return 2; };
    AutoPlayResult result;
    fGame.RunTurns(3, result, AutoPlayOptions{});
    gCountBattleReports = nullptr;
    const GameTotals& t = result.fTotals;
    EXPECT_EQ(t.fDeals, 1);
    EXPECT_EQ(t.fBattles, 6);
    EXPECT_EQ(t.fProvinceChanges, 1);
    EXPECT_EQ(t.fWarsDeclared, 1);
    // The deal is counted in the turn it fell in.
    int64_t byTurn = 0;
    for (int32_t n : t.fDealsByTurn) byTurn += n;
    EXPECT_EQ(byTurn, 1);
    EXPECT_EQ(fGame.Totals(), result.fTotals);
}

TEST(GameStateTest, UnknownPlayerKindStillFillsTheSlot)
{
    gTurnEngineHooks.fMakeRandomMap = MakeSmallWorld;
    gSimMgr = new TSimMgr;
    gSimMgr->ResetGameFields();
    gSimMgr->CreateWorldManagers(true);
    gSimMgr->fStartBlock.fPlayerKind = {2, 2, 2, 2, 2, 9, 0};
    ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, "small", false));
    gSimMgr->CreateCountries(true);
    for (int p = 0; p < kNumGreatPowers; ++p) ASSERT_NE(gGreatPowers[p], nullptr) << p;
    EXPECT_FALSE(gGreatPowers[5]->fHuman);
    // The kick-off founds every capital without tripping over an empty slot.
    gSimMgr->fPhase = kPhKickOff;
    gSimMgr->Step();
    EXPECT_EQ(gSimMgr->fPhase, kPhStartTurn);
    FreeRunningGame();
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

TEST(GameStateTest, CreationIsRefusedInTheWrongLoadState)
{
    gSimMgr = new TSimMgr;
    gSimMgr->CreateWorldManagers(false); // outside a load: nothing
    EXPECT_EQ(gDiplomacyMgr, nullptr);
    gLoadingSavedGame = 1;
    gSimMgr->CreateWorldManagers(true); // a new game while loading: nothing
    EXPECT_EQ(gDiplomacyMgr, nullptr);
    gLoadingSavedGame = 0;
    gSimMgr->fActiveCountries[3] = 0;
    gSimMgr->fActiveCountries[20] = 0;
    gSimMgr->CreateWorldManagers(true);
    EXPECT_NE(gDiplomacyMgr, nullptr);
    EXPECT_NE(gCivMgr, nullptr);
    EXPECT_EQ(gSimMgr->GetGreatPowerCount(), 6);
    EXPECT_EQ(gSimMgr->fMinorCount, 15);
    EXPECT_EQ(gSimMgr->fStartBlock, DefaultStartBlock());
    FreeRunningGame();
    EXPECT_EQ(gCivMgr, nullptr);
}

TEST(GameStateTest, DifficultyAndOptions)
{
    TSimMgr sim;
    sim.SetDifficulty(0);
    EXPECT_EQ(sim.fOptions[10], 1);
    sim.SetDifficulty(3);
    EXPECT_EQ(sim.fOptions[10], 0);
    EXPECT_EQ(sim.fDifficulty, 3);
    sim.fOptions[1] = 5;
    sim.fOptions[12] = 5;
    sim.SyncOptions(false);
    EXPECT_EQ(sim.fOptions[1], 0);
    EXPECT_EQ(sim.fOptions[12], 0);
    EXPECT_EQ(sim.fOptions[2], 100);
    EXPECT_EQ(sim.fOptions[3], 255);
    EXPECT_EQ(sim.fOptions[8], 257);
    EXPECT_FALSE(sim.IsCountryActive(-1));
    // The player is in the middle of the turn only on the map and while the turn waits to end.
    const std::pair<int32_t, bool> phases[] = {
        {kPhMap, false},      {kPhWaitingToEndTurn, false},    {kPhStartMap, true},    {kPhNewspaper, true},
        {kPhStartTurn, true}, {kPhEverybodyDoDiplomacy, true}, {kOptPhDealBook, true}, {kPhNoPhase, true},
    };
    for (const auto& [phase, outside] : phases) {
        sim.fPhase = phase;
        EXPECT_EQ(sim.IsOutsideMapPhase(), outside) << phase;
    }
}

TEST(GameStateTest, StartBlockKeepsItsNewMapFlag)
{
    TSimMgr sim;
    StartBlockRec block = DefaultStartBlock();
    block.fNewMap = 1;
    block.fPlayerKind[3] = 1;
    sim.SetStartBlock(block);
    EXPECT_EQ(sim.fStartBlock.fNewMap, 1);
    EXPECT_EQ(sim.fStartBlock.fPlayerKind[3], 1);
    block.fNewMap = 0;
    sim.SetStartBlock(block);
    EXPECT_EQ(sim.fStartBlock.fNewMap, 1); // never cleared here
    uint8_t bytes[kStartBlockSize];
    PackStartBlock(sim.fStartBlock, bytes);
    EXPECT_EQ(bytes[58], 1);
    EXPECT_EQ(bytes[2 + 2 * 3], 1);
    StartBlockRec back;
    UnpackStartBlock(bytes, back, true);
    EXPECT_EQ(back, sim.fStartBlock);
}

// The record as an older file holds it, built field by field.
std::vector<uint8_t> OldRecord(int32_t version, int16_t season, int16_t year, int16_t endYear)
{
    std::vector<uint8_t> bytes;
    THandleStream s;
    s.Init(&bytes, 256);
    if (version >= 56) {
        s.WriteShort(int16_t(season + 4 * year));
    } else {
        s.WriteShort(season);
        s.WriteShort(year);
    }
    s.WriteShort(-1);
    for (int i = 0; i < 4; ++i) s.WriteShort(5);
    s.WriteChar(0);
    s.WriteLong(7);
    s.WriteLong(16);
    s.WriteLong(0);
    if (version >= 32) s.WriteChar(2);
    uint8_t block[kStartBlockSize];
    PackStartBlock(DefaultStartBlock(), block);
    s.WriteBytes(block, version >= 45 ? kStartBlockSize : kStartBlockSize - 2);
    if (version >= 46) s.WriteLong(77);
    uint8_t active[23];
    std::fill(active, active + 23, uint8_t(1));
    s.WriteBytes(active, 23);
    s.WriteLong(0);
    if (version >= 36) s.WriteShort(1);
    if (version >= 52) s.WriteShort(0);
    if (version >= 54) s.WriteShort(endYear);
    bytes.resize(size_t(s.GetPosition()));
    return bytes;
}

TEST(GameStateTest, OlderRecordsReadByTheirVersion)
{
    struct Case {
        int32_t version;
        int16_t season, year, endYear;
        int16_t turn;
        int32_t serial;
        int finalDecade;
    };
    const Case cases[] = {
        {55, 3, 12, 1914, 51, 77, 9},
        {58, 0, 2, 1914, 8, 77, 9},
        {44, 1, 1, 1914, 5, 10001, 9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = OldRecord(c.version, c.season, c.year, c.endYear);
        THandleStream s;
        s.Init(&bytes, 256);
        gReadVersion = c.version;
        TSimMgr sim;
        sim.Read(s);
        gReadVersion = -1;
        ASSERT_FALSE(s.Failed()) << c.version;
        EXPECT_EQ(sim.fTurn, c.turn) << c.version;
        EXPECT_EQ(sim.fUnitSerial, c.serial) << c.version;
        EXPECT_EQ(sim.fDecadeVotes[size_t(c.finalDecade)], 2) << c.version;
        EXPECT_EQ(sim.fDecadeVotes[10], 1) << c.version;
        EXPECT_EQ(sim.fStartBlock.fScenario, 0) << c.version;
        EXPECT_EQ(sim.fWorldPictureSet, 0) << c.version;
    }
}

TEST(GameStateTest, DamagedRecordsLeaveTheStateAlone)
{
    TSimMgr sim;
    sim.fTurn = 33;
    std::vector<uint8_t> saved;
    {
        THandleStream w;
        w.Init(&saved, 256);
        sim.Write(w);
        saved.resize(size_t(w.GetPosition()));
    }
    // A phase far outside the table, and a record cut short.
    std::vector<uint8_t> badPhase = saved;
    badPhase[4] = 0xFF;
    badPhase[5] = 0x7F;
    for (std::vector<uint8_t> bytes : {badPhase, std::vector<uint8_t>(saved.begin(), saved.begin() + 40)}) {
        TSimMgr target;
        target.fTurn = 9;
        THandleStream r;
        r.Init(&bytes, 256);
        target.Read(r);
        EXPECT_TRUE(r.Failed());
        EXPECT_EQ(target.fTurn, 9);
    }
    TSimMgr back;
    THandleStream r;
    r.Init(&saved, 256);
    back.Read(r);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(back.fTurn, 33);
}

} // namespace

namespace {

int sPosts = 0;
std::vector<int> sShown;
void CountPost()
{
    ++sPosts;
}
void KeepScreen(int screen, int)
{
    sShown.push_back(screen);
}

// The opening of a program and of a new game: 1 shows the movie, 3 makes the default world and the
// countries and waits on the capital-site screen, 2 founds the capitals and enters the first turn.
TEST(GameStateTest, TheOpeningRunsOneThreeTwo)
{
    gTurnEngineHooks.fMakeRandomMap = MakeSmallWorld;
    gTurnEngineHooks.fShowScreen = &KeepScreen;
    gPostNextPhase = &CountPost;
    sPosts = 0;
    sShown.clear();
    gSkipOpeningMovie = 0;
    gSimMgr = new TSimMgr;
    gSimMgr->ResetGameFields();
    gSimMgr->SetDifficulty(2);
    StartBlockRec block = DefaultStartBlock();
    block.fNewMap = 1;
    gSimMgr->SetStartBlock(block);
    TSimMgr& sim = *gSimMgr;

    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhCitySiteSelection);
    EXPECT_EQ(sShown, std::vector<int>{kScreenMovie});
    EXPECT_EQ(sPosts, 0);

    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhKickOff);
    ASSERT_NE(gMapMgr, nullptr);
    EXPECT_EQ(gMapMgr->fMapName, "Chunk"); // the new-map flag's world
    for (int c = 0; c < kNumCountries; ++c) EXPECT_NE(gCountries[c], nullptr) << c;
    EXPECT_EQ(sim.GetCurrentPower(), 0); // the default block's person plays power 0
    EXPECT_EQ(sShown.back(), kScreenCitySite);
    EXPECT_EQ(sPosts, 0);

    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhStartTurn);
    EXPECT_EQ(sPosts, 1);
    EXPECT_EQ(sim.fRunningPhase, kPhKickOff);

    gPostNextPhase = nullptr;
    gTurnEngineHooks.fShowScreen = nullptr;
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    FreeRunningGame();
    gSkipOpeningMovie = 0;
}

TEST(GameStateTest, ANewGameStartsInPhaseOneAndPosts)
{
    gPostNextPhase = &CountPost;
    sPosts = 0;
    gSimMgr = new TSimMgr;
    gSimMgr->fTurn = 77;
    gSimMgr->SetDifficulty(3);
    StartNewGame(0);
    ASSERT_NE(gSimMgr, nullptr);
    EXPECT_EQ(gSimMgr->fTurn, 0);
    EXPECT_EQ(gSimMgr->fPhase, kPhInitializeGame);
    EXPECT_EQ(gSimMgr->fDifficulty, 0);
    EXPECT_EQ(sPosts, 1);
    EXPECT_EQ(gSkipOpeningMovie, 1);
    // The network set-up keeps the state and its difficulty, without posting a step.
    gSimMgr->SetDifficulty(3);
    gSimMgr->fTurn = 5;
    TSimMgr* kept = gSimMgr;
    StartNewGame(kScreenNewGameSetup);
    EXPECT_EQ(gSimMgr, kept);
    EXPECT_EQ(gSimMgr->fTurn, 0);
    EXPECT_EQ(gSimMgr->fDifficulty, 3);
    EXPECT_EQ(gSimMgr->fPhase, kPhCitySiteSelection);
    EXPECT_EQ(sPosts, 1);
    gPostNextPhase = nullptr;
    FreeRunningGame();
    gSkipOpeningMovie = 0;
}

} // namespace
