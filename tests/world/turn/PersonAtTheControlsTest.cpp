// The turn-phase machine with a person at the controls of one power: the kick-off's trade orders and
// capital, the autosave, the turn warnings that hold the player's turn, and the screens the machine
// waits on while the person is in play.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/UViewMgr.h"
#include "tests/support/GameFixture.h"
#include "world/map/TTown.h"
#include "world/turn/AutoPlay.h"

namespace {

constexpr int kPerson = 0;

std::vector<int> sShown;
std::vector<int> sAutosaves;
bool sWarn = false;

void KeepScreen(int screen, int)
{
    sShown.push_back(screen);
}
void KeepAutosave()
{
    sAutosaves.push_back(gSimMgr->GetTurn());
}
bool ShowWarnings()
{
    return sWarn;
}

bool Shown(int screen)
{
    return std::find(sShown.begin(), sShown.end(), screen) != sShown.end();
}

class PersonAtTheControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTurnEngineHooks.fMakeRandomMap = &gametest::MakeSmallWorldMaker;
        sShown.clear();
        sAutosaves.clear();
        sWarn = false;
    }
    void TearDown() override
    {
        FreeRunningGame();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gReadVersion = -1;
    }

    // A new game with the person at power 0; the screens are kept from here on.
    void Start(int16_t difficulty)
    {
        ASSERT_TRUE(fGame.NewGame("small", difficulty, &fError, kPerson)) << fError;
        ASSERT_EQ(gSimMgr->GetCurrentPower(), kPerson);
        gTurnEngineHooks.fShowScreen = &KeepScreen;
        gTurnEngineHooks.fAutosave = &KeepAutosave;
        gTurnEngineHooks.fShowTurnWarnings = &ShowWarnings;
    }
    // Steps the machine as the message loop and the closed screens would, until `phase` is next.
    void RunTo(int32_t phase)
    {
        for (int i = 0; i < 64 && gSimMgr->fPhase != phase; ++i) gSimMgr->Step();
        ASSERT_EQ(gSimMgr->fPhase, phase);
    }

    THeadlessGame fGame;
    std::string fError;
};

TEST_F(PersonAtTheControlsTest, TheKickOffPresetsThePersonsFirstBidsAtTheEasiestLevel)
{
    const Commodity kPreset[] = {kCannedFood, kCotton, kWool, kTimber};
    for (int16_t difficulty : {0, 2}) {
        Start(difficulty);
        for (int p = 0; p < kNumGreatPowers; ++p)
            for (Commodity c : kPreset) {
                const int16_t expected = p == kPerson && difficulty == 0 ? -1 : 0;
                EXPECT_EQ(gGreatPowers[p]->fTradeBid[c], expected) << p << " " << c << " " << difficulty;
                EXPECT_EQ(gGreatPowers[p]->fStandingBid[c], expected) << p << " " << c << " " << difficulty;
            }
    }
}

// From difficulty 2 the person chooses the capital's site on its own screen; a game that starts
// with none chosen has its capital placed by the rule the computer uses.
TEST_F(PersonAtTheControlsTest, AnUnchosenCapitalIsPlacedAtTheKickOff)
{
    sShown.clear();
    gTurnEngineHooks.fShowScreen = &KeepScreen;
    ASSERT_TRUE(fGame.NewGame("small", 2, &fError, kPerson)) << fError;
    TGreatPower& person = *gGreatPowers[kPerson];
    const int site = MakeTileIndex(20, 2); // the country's tile on its own sea
    EXPECT_EQ(person.fCapitalTile, site);
    EXPECT_EQ(person.fTowns.front()->fTile, site);
    EXPECT_FALSE(person.IsCapitalUnplaced());
    EXPECT_TRUE(Shown(kScreenCitySite)); // closed without a choice
    for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_FALSE(gGreatPowers[p]->IsCapitalUnplaced()) << p;
}

TEST_F(PersonAtTheControlsTest, AutosavesFollowTheRunOff)
{
    Start(2);
    // While turns are run off, the game saves on turns 10 and 26 (modulo 16 is 10), and on the last
    // turn, whose count has run out by its newspaper.
    AutoPlayResult result;
    fGame.RunTurns(30, result, AutoPlayOptions{});
    EXPECT_EQ(sAutosaves, (std::vector<int>{10, 26, 30}));
    // Played by the person, every turn saves.
    sAutosaves.clear();
    ASSERT_EQ(gAutoPlayTurns, 0);
    for (int turn = 31; turn <= 33; ++turn) {
        RunTo(kPhStartMap);
        RunTo(kPhStartTurn);
    }
    EXPECT_EQ(sAutosaves, (std::vector<int>{31, 32, 33}));
}

TEST_F(PersonAtTheControlsTest, TurnWarningsHoldThePlayersTurn)
{
    Start(2);
    RunTo(kPhWaitingToEndTurn);
    TSimMgr& sim = *gSimMgr;
    const int pending = fGame.PendingSteps();
    sWarn = true;
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhWaitingToEndTurn);
    EXPECT_EQ(sim.fTurnWarningResult, 1);
    EXPECT_EQ(fGame.PendingSteps(), pending); // waits for the player
    sWarn = false;
    sim.Step();
    EXPECT_EQ(sim.fPhase, kPhEverybodyDoDiplomacy);
    EXPECT_EQ(sim.fTurnWarningResult, 0);
    EXPECT_EQ(fGame.PendingSteps(), pending + 1);
}

TEST_F(PersonAtTheControlsTest, TheNewspaperMapAndDealBookWaitForThePerson)
{
    Start(2);
    TSimMgr& sim = *gSimMgr;
    struct Wait {
        int32_t phase;
        int screen;
        bool waitsInPlay;
        bool waitsOutOfPlay;
    };
    const Wait kWaits[] = {
        {kPhNewspaper, kScreenNewspaper, true, true}, // a single-player newspaper always waits
        {kPhStartMap, kScreenMainMap, true, false},
        {kPhDealBook, kScreenDealBook, true, false},
    };
    for (bool inPlay : {true, false}) {
        // Out of play: the person's power was conquered by power 3 and watches the others play.
        if (!inPlay) gGreatPowers[kPerson]->fStatus = 103;
        for (const Wait& w : kWaits) {
            RunTo(w.phase);
            sShown.clear();
            const int pending = fGame.PendingSteps();
            sim.Step();
            const bool waits = inPlay ? w.waitsInPlay : w.waitsOutOfPlay;
            EXPECT_EQ(fGame.PendingSteps(), waits ? pending : pending + 1)
                << w.phase << " in play " << inPlay;
            EXPECT_EQ(Shown(w.screen), w.screen != kScreenDealBook || inPlay)
                << w.phase << " in play " << inPlay;
        }
    }
}

} // namespace
