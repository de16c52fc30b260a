// The turn-phase machine with a person at the controls of one power: the kick-off's trade orders and
// capital, the autosave, the turn warnings that hold the player's turn, and the screens the machine
// waits on while the person is in play.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/UViewMgr.h"
#include "tests/support/GameFixture.h"
#include "world/hooks/NetworkHooks.h"
#include "world/map/TTown.h"
#include "world/savedgame/USavedGame.h"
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

// While turns are run off, the screens the machine waits on for the person go by: the newspaper and the map
// are shown and the turn goes on, the deal book and a council vote without a winner are not shown. A vote
// that chooses a power stops the run-off and shows its movie.
TEST_F(PersonAtTheControlsTest, WhileTurnsAreRunOffNothingWaitsForThePersonUntilTheGameEnds)
{
    Start(2);
    TSimMgr& sim = *gSimMgr;
    struct Pass {
        int32_t phase;
        int screen;
        bool shown;
    };
    const Pass kPasses[] = {
        {kPhNewspaper, kScreenNewspaper, true},
        {kPhStartMap, kScreenMainMap, true},
        {kPhDealBook, kScreenDealBook, false},
        {kPhCouncilVoting, kScreenMovie, false},
    };
    gAutoPlayTurns = 5;
    for (const Pass& p : kPasses) {
        RunTo(p.phase);
        if (p.phase == kPhCouncilVoting) {
            sim.fTurn = kTurnsPerDecade;
            sim.fDecadeVotes[1] = 1;
            gDiplomacyMgr->fWinner = -1;
        }
        sShown.clear();
        const int pending = fGame.PendingSteps();
        sim.Step();
        EXPECT_EQ(fGame.PendingSteps(), pending + 1) << p.phase;
        EXPECT_EQ(Shown(p.screen), p.shown) << p.phase;
        EXPECT_GT(gAutoPlayTurns, 0) << p.phase;
    }
    // A vote won ends the game or asks the person who won it: the turns stop running off.
    RunTo(kPhCouncilVoting);
    sim.fTurn = kTurnsPerDecade;
    sim.fDecadeVotes[1] = 1;
    gDiplomacyMgr->fWinner = kPerson;
    sShown.clear();
    const int pending = fGame.PendingSteps();
    sim.Step();
    EXPECT_EQ(fGame.PendingSteps(), pending);
    EXPECT_TRUE(Shown(kScreenMovie));
    EXPECT_EQ(gAutoPlayTurns, 0);
    EXPECT_EQ(sim.fPhase, kPhCouncilVictory);
}

// The person saves from the map of a turn, loads that save and saves again at once: the same file. The map is
// shown again through phase 4 after the load, as after any screen, and the second save's screen is asked for
// from there; the phase the turn was interrupted from stays the first save's.
TEST_F(PersonAtTheControlsTest, ASaveLoadedAndSavedAgainFromTheMapIsTheSameFile)
{
    Start(2);
    RunTo(kPhStartMap);
    gSimMgr->Step(); // the turn's map: the person's turn
    ASSERT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
    // The save screen asked for from the map, the game saved there, and the map shown again.
    const auto saveFromTheMap = [] {
        gSimMgr->RequestScreen(kOptPhSaveGame);
        gSimMgr->Step();
        std::vector<uint8_t> bytes = MakeSavedGameBytes();
        gSimMgr->Step();
        EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
        return bytes;
    };
    // The first byte at which two files differ; their size when none does.
    const auto firstDifference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        return at == a.size() && at == b.size() ? a.size() : at;
    };
    const std::vector<uint8_t> first = saveFromTheMap();
    // A second save in the same turn, after the map was shown again, says the same.
    const std::vector<uint8_t> again = saveFromTheMap();
    EXPECT_EQ(firstDifference(first, again), first.size()) << "saved twice in one turn";
    // Loaded, the game comes back to the map through phase 4, and is saved again.
    ASSERT_EQ(LoadGameFromBytes(first), LoadResult::kLoaded);
    gSimMgr->ResumeAfterLoad();
    gSimMgr->Step();
    ASSERT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
    const std::vector<uint8_t> second = saveFromTheMap();
    EXPECT_EQ(firstDifference(first, second), first.size()) << "loaded and saved again";
}

// The offer desk of the person: keeps the offers put to it; the round waits for each answer.
class TOfferDesk : public gametest::TKeptPrompts {
public:
    struct Offer {
        int seller, quantity, price, commodity;
    };
    std::vector<Offer> fOffers;
    bool PutTradeOffer(int power, int seller, int quantity, int price, int commodity) override
    {
        EXPECT_EQ(power, kPerson);
        fOffers.push_back({seller, quantity, price, commodity});
        return true;
    }
};

// The person's purchase pauses the trade round on the offer desk; the answer and one command go on
// with the next deal, and the round's end moves the turn on.
TEST_F(PersonAtTheControlsTest, APersonsPurchasePausesTheTradeRound)
{
    Start(0); // the easiest level presets the person's bids for food, cotton, wool and timber
    TOfferDesk desk;
    InstallWorldPromptHooks(&desk);
    TGreatPower& person = *gGreatPowers[kPerson];
    person.fCity->fShipCounts[2] = int16_t(person.fCity->fShipCounts[2] + 10); // a merchant fleet
    RunTo(kPhEverybodyDoTrade);
    const int pending = fGame.PendingSteps();
    gSimMgr->Step();
    ASSERT_EQ(desk.fOffers.size(), 1u);
    EXPECT_TRUE(gTradeMgr->IsWaitingForAnswer());
    EXPECT_EQ(fGame.PendingSteps(), pending); // the turn waits for the person
    EXPECT_TRUE(Shown(kScreenTradeRound));

    // The person buys one unit of the first offer.
    const TOfferDesk::Offer first = desk.fOffers[0];
    const int32_t money = person.fTreasury;
    const int16_t traded = person.fTraded[size_t(first.commodity)];
    gTradeMgr->ExecuteDeal(kPerson, first.seller, 1, first.price, first.commodity, false, false);
    EXPECT_EQ(person.fTreasury, money - first.price);
    EXPECT_EQ(person.fTraded[size_t(first.commodity)], traded + 1);
    TNextTradeCommand::InitAndPost();
    // Each later offer is another deal; the person turns them down until the round ends.
    for (size_t answered = 1; gTradeMgr->IsWaitingForAnswer(); ++answered) {
        ASSERT_EQ(desk.fOffers.size(), answered + 1);
        const TOfferDesk::Offer& o = desk.fOffers.back();
        EXPECT_FALSE(o.seller == first.seller && o.commodity == first.commodity);
        EXPECT_EQ(fGame.PendingSteps(), pending);
        gTradeMgr->ExecuteDeal(kPerson, o.seller, 0, o.price, o.commodity, false, false);
        TNextTradeCommand::InitAndPost();
    }
    EXPECT_EQ(fGame.PendingSteps(), pending + 1);
    EXPECT_EQ(gSimMgr->fPhase, kPhEverybodyDoCivilians);
    EXPECT_EQ(person.fTreasury, money - first.price);
    EXPECT_EQ(person.fTradeBid[size_t(first.commodity)], 0); // the round's end clears the bids
    InstallWorldPromptHooks(nullptr);
}

// Headless, nobody sits at the desk: the driver turns the offer down for the absent person and the
// round goes on.
TEST_F(PersonAtTheControlsTest, TheAbsentPersonTurnsOffersDownAndTheRoundGoesOn)
{
    Start(0);
    TOfferDesk desk;
    InstallWorldPromptHooks(&desk);
    TGreatPower& person = *gGreatPowers[kPerson];
    person.fCity->fShipCounts[2] = int16_t(person.fCity->fShipCounts[2] + 10);
    // The turns are run off one at a time, so the person is asked (the counter runs out at each start).
    for (int turn = 0; turn < 2; ++turn) {
        AutoPlayResult result;
        fGame.RunTurns(1, result, AutoPlayOptions{});
        EXPECT_EQ(result.fTurnsPlayed, 1);
    }
    ASSERT_FALSE(desk.fOffers.empty());
    EXPECT_EQ(fGame.Totals().fDeals, 0);
    // The last round's offers stand in the person's deal book, every one turned down.
    int noted = 0;
    for (int c = 0; c < kNumTradedCommodities; ++c)
        for (const CommodityOfferRec& r : person.fCommodityOffers[size_t(c)]) {
            EXPECT_EQ(r.fQuantity, 0);
            ++noted;
        }
    EXPECT_GT(noted, 0);
    InstallWorldPromptHooks(nullptr);
}


// In a network game the turn's end is a meeting of the machines: a warning that holds the person's turn is
// no end, so the machines meet once, when the person ends the turn after the warnings (the other machines,
// which show none, would otherwise go on to diplomacy while this one waits at the turn's end again).
std::vector<std::pair<int, int>> sSyncs;
void OpenSync(int finished, int next)
{
    sSyncs.emplace_back(finished, next);
}
int FinishSync()
{
    return sSyncs.empty() ? kPhNoPhase : sSyncs.back().second;
}

TEST_F(PersonAtTheControlsTest, InANetworkGameTheTurnsEndMeetsTheOtherMachinesOnceAfterTheWarnings)
{
    Start(2);
    RunTo(kPhWaitingToEndTurn);
    TSimMgr& sim = *gSimMgr;
    sSyncs.clear();
    const auto open = gOpenPhaseSync;
    const auto finish = gFinishPhaseSync;
    gOpenPhaseSync = &OpenSync;
    gFinishPhaseSync = &FinishSync;
    sim.fNetworkRole = 1;
    sWarn = true;
    sim.Step(); // the end-turn button: a warning, the turn held
    EXPECT_EQ(sim.fPhase, kPhWaitingToEndTurn);
    EXPECT_TRUE(sSyncs.empty()) << "the held turn meets nobody";
    sWarn = false;
    sim.Step(); // the button again: the turn ends
    EXPECT_EQ(sim.fPhase, kPhEverybodyDoDiplomacy);
    EXPECT_TRUE(sSyncs.empty()) << "not before the warnings have let the turn go";
    sim.Step(); // the posted step: the turn's end is met
    EXPECT_EQ(sSyncs, (std::vector<std::pair<int, int>>{{kPhWaitingToEndTurn, kPhEverybodyDoDiplomacy}}));
    sim.fNetworkRole = 0;
    gOpenPhaseSync = open;
    gFinishPhaseSync = finish;
}

} // namespace
