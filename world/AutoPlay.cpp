// The headless driver: posted steps run in turn; waiting screens are closed as an absent player.
#include "world/AutoPlay.h"

#include "platform/RunTimeRandom.h"

#include "world/TDiplomacyMgr.h"
#include "world/TNewsMgr.h"
#include "world/TSimMgr.h"
#include "world/UCountry.h"
#include "world/UGreatPower.h"
#include "world/UMap.h"
#include "world/UMinor.h"
#include "world/USavedGame.h"
#include "world/WorldServices.h"

namespace {

int32_t sPending = 0; // steps posted and not yet run
// Borrowed pointer to the caller's result list, set only while RunTurns is running. While it is
// null, as during NewGame, screens are not recorded.
std::vector<int32_t>* sScreens = nullptr;
THeadlessGame* sActive = nullptr;

void CountPost()
{
    ++sPending;
}
void NoteScreen(int screen, int)
{
    if (sScreens) sScreens->push_back(screen);
}
void NotePostedScreen(int screen)
{
    NoteScreen(screen, -1);
}

bool GameOver(const TSimMgr& sim)
{
    return sim.fPhase == kPhCouncilVictory || sim.fPhase == kPhCouncilDefeat || sim.GetGreatPowerCount() <= 0;
}

int RunTimeDraw()
{
    return RunTimeRand();
}
int (*sSavedMinorRandom)() = nullptr;
void (*sSavedPostNextPhase)() = nullptr;
TurnEngineHooks sSavedHooks;
uint8_t sSavedSkipOpeningMovie = 0;

} // namespace

THeadlessGame::THeadlessGame()
{
    // The nations draw from the run-time generator, which the world's seed text seeds: the game repeats.
    sSavedMinorRandom = gMinorRandom;
    gMinorRandom = &RunTimeDraw;
    // Everything the driver points elsewhere is put back when it ends.
    sSavedPostNextPhase = gPostNextPhase;
    // The whole hook table is copied before the fields below change, so the destructor can restore
    // it with one assignment.
    sSavedHooks = gTurnEngineHooks;
    sSavedSkipOpeningMovie = gSkipOpeningMovie;
    sActive = this;
    sPending = 0;
    gPostNextPhase = &CountPost;
    gTurnEngineHooks.fShowScreen = &NoteScreen;
    gTurnEngineHooks.fPostShowScreen = &NotePostedScreen;
    gTurnEngineHooks.fAutosave = nullptr;
    gTurnEngineHooks.fShowTurnWarnings = nullptr;
}

THeadlessGame::~THeadlessGame()
{
    gMinorRandom = sSavedMinorRandom;
    gPostNextPhase = sSavedPostNextPhase;
    // The map maker hook is carried across the restore, so one installed while the driver was
    // alive stays in place. Every other hook returns to its saved value.
    const auto maker = gTurnEngineHooks.fMakeRandomMap;
    gTurnEngineHooks = sSavedHooks;
    gTurnEngineHooks.fMakeRandomMap = maker;
    gSkipOpeningMovie = sSavedSkipOpeningMovie;
    sScreens = nullptr;
    sPending = 0;
    sActive = nullptr;
    gAutoPlayTurns = 0;
}

int32_t THeadlessGame::PendingSteps() const
{
    return sPending;
}

bool THeadlessGame::NewGame(const std::string& seedText, int16_t difficulty, std::string* error)
{
    FreeRunningGame();
    gSimMgr = new TSimMgr;
    TSimMgr& sim = *gSimMgr;
    sim.ResetGameFields();
    sim.SetDifficulty(difficulty);
    gSkipOpeningMovie = 1;
    // Phase 1 shows the start menu; the set-up screens then make the world and post.
    sPending = 0;
    // This step is called directly, not through the run loop, because the world must exist before
    // any posted step runs.
    sim.Step();
    sim.CreateWorldManagers(true);
    for (int16_t& kind : sim.fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim.fStartBlock.fScenario = 0;
    sim.fScenario = false;
    if (!sim.CreateRandomWorld(true, seedText, false)) {
        if (error) *error = "no world could be made from the seed text \"" + seedText + "\"";
        return false;
    }
    sim.SetCurrentPower(-1);
    TSimMgr::PostStep();
    return RunUntilTurnStart(nullptr, nullptr);
}

// Returns false only when there is no game state. Reaching a turn start, a finished game and a
// stop from fAfterStep all return true, so a caller tells them apart through the result or its own
// callback.
bool THeadlessGame::RunUntilTurnStart(AutoPlayResult* result, const AutoPlayOptions* options)
{
    if (!gSimMgr) return false;
    for (;;) {
        TSimMgr& sim = *gSimMgr;
        if (GameOver(sim)) {
            if (result) result->fGameOver = true;
            return true;
        }
        // With turns left the loop runs straight through the turn start. With none left it returns
        // before stepping, so the turn is still unplayed.
        if (sim.fPhase == kPhStartTurn && gAutoPlayTurns <= 0) return true;
        if (sPending == 0) {
            // The machine waits on a screen: the absent player closes it. After a vote's movie the
            // council screen shows the vote and posts; every other screen posts when closed.
            TSimMgr::PostStep();
        }
        // The count drops before Step runs, so a post made inside Step is kept for the next pass:
        // 1 falls to 0, and a new post makes it 1 again.
        --sPending;
        // Step can move the machine to another phase, so the phase that ran is saved first for the
        // counts, the log and the callback.
        const int32_t before = sim.fPhase;
        sim.Step();
        if (result) {
            ++result->fSteps;
            if (before == kPhStartTurn) ++result->fTurnsPlayed;
            if (options && options->fLogPhases) result->fPhases.push_back(before);
        }
        if (options && options->fAfterStep && !options->fAfterStep(before)) return true;
    }
}

void THeadlessGame::RunTurns(int32_t turns, AutoPlayResult& result, const AutoPlayOptions& options)
{
    sScreens = &result.fScreens;
    gAutoPlayTurns = int16_t(turns);
    RunUntilTurnStart(&result, &options);
    // The list belongs to the caller's result, so the pointer must not outlive this call.
    sScreens = nullptr;
    result.fOk = true;
    result.fFinalTurn = gSimMgr ? gSimMgr->GetTurn() : 0;
}

AutoPlayResult RunComputerOnlyGame(const std::string& seedText, const AutoPlayOptions& options)
{
    AutoPlayResult result;
    {
        // The inner block ends the driver, and so restores the hooks, before the final
        // FreeRunningGame. The hash is taken inside it, while the game still exists; after the
        // free it would be 0.
        THeadlessGame game;
        if (!game.NewGame(seedText, options.fDifficulty, &result.fError)) {
            FreeRunningGame();
            return result;
        }
        game.RunTurns(options.fTurns, result, options);
        result.fStateHash = HashGameState();
    }
    FreeRunningGame();
    return result;
}

uint64_t HashBytes(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        // Unsigned multiplication wraps modulo 2^64, so the result is well defined for input of
        // any length. An empty vector returns the starting value.
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t HashGameState()
{
    return gSimMgr ? HashBytes(MakeSavedGameBytes()) : 0;
}

void FreeRunningGame()
{
    if (gSimMgr) {
        gSimMgr->DestroyWorld();
    } else {
        for (TCountry*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        // Countries are freed through gCountries alone. These two tables are only cleared, so
        // nothing is freed a second time through them.
        for (auto*& p : gGreatPowers) p = nullptr;
        for (auto*& m : gMinors) m = nullptr;
    }
    delete gNewsMgr;
    gNewsMgr = nullptr;
}
