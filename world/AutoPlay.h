// The headless game: a new computer-only game from a seed text, run off for a number of turns with
// nobody at the controls, the way tests, the benchmark and the --autoplay switch check a whole game.
// The driver stands in for the message loop (each posted step runs in turn) and for an absent
// player at every screen the machine waits on (the screen is closed at once).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AutoPlayOptions {
    int32_t fTurns = 0; // turns to run off
    int16_t fDifficulty = 2;
    bool fLogPhases = false; // keep the phase each step ran
    // Called after each step with the phase it ran; return false to stop the run there.
    std::function<bool(int32_t phaseRun)> fAfterStep;
};

struct AutoPlayResult {
    bool fOk = false;
    std::string fError;       // why the game could not be made or run
    int32_t fTurnsPlayed = 0; // completed turns (passes through the turn start)
    int32_t fFinalTurn = 0;   // the game state's turn counter at the end
    bool fGameOver = false;   // the council chose a winner, or no power was left
    uint64_t fStateHash = 0;  // FNV-1a of the saved-game bytes at the end
    int64_t fSteps = 0;
    std::vector<int32_t> fPhases;  // with fLogPhases: the phase of every step, in order
    std::vector<int32_t> fScreens; // every screen the machine asked for, in order
};

// The headless game's state between calls: the turn engine's hooks point at the driver while it
// lives. Only one exists at a time.
class THeadlessGame {
public:
    THeadlessGame();
    ~THeadlessGame();
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;

    // Makes the game state, the managers, the world of the seed text and the seven computer powers,
    // and runs the opening phases until the first turn starts. False when the world was not made.
    bool NewGame(const std::string& seedText, int16_t difficulty, std::string* error = nullptr);
    // Runs until `turns` more turns have been run off (stopping at the next turn start), the game
    // ends, or fAfterStep says stop.
    void RunTurns(int32_t turns, AutoPlayResult& result, const AutoPlayOptions& options);
    // Runs posted steps, closing every waiting screen as an absent player, until the machine is
    // about to start a turn with no turns left to run off, or the game is over.
    bool RunUntilTurnStart(AutoPlayResult* result, const AutoPlayOptions* options);

    int32_t PendingSteps() const;
};

// A whole run: new game, `options.fTurns` turns, the state hash. Frees the game at the end.
AutoPlayResult RunComputerOnlyGame(const std::string& seedText, const AutoPlayOptions& options);

// FNV-1a over bytes.
uint64_t HashBytes(const std::vector<uint8_t>& bytes);
// The hash of the running game's saved-game bytes.
uint64_t HashGameState();
// Frees the running game: every manager and country, and the game state.
void FreeRunningGame();
