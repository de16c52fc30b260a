// The program's start: our own command-line flags, the window back end, the application's start-up, the
// main loop and shut-down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class LoadResult; // world/savedgame/USavedGame.h

struct StartOptions {
    bool fHeadless = false;        // --headless: no window on screen, virtual time
    std::string fGameDir;          // --game-dir DIR: the game folder; empty keeps the working folder
    int32_t fQuitAfterMs = -1;     // --quit-after MS: close the window after MS milliseconds; -1 never
    std::string fFrameBmpPath;     // --frame-bmp PATH: the frame as a BMP, at exit or at --frame-bmp-after
    int32_t fFrameBmpAfterMs = -1; // --frame-bmp-after MS: write it after MS milliseconds; -1 at exit
    std::string fPlayLogPath;      // --play-log FILE: the windowed game's play log (app/PlayLog.h)
    std::string fAutoPlaySeed;     // --autoplay SEED: a computer-only game of that seed text, no window
    bool fAutoPlay = false;
    int32_t fAutoPlayScenario = -1;     // --scenario N: the computer-only game plays scenario N instead
    int32_t fAutoPlayTurns = 400;       // --turns N: turns the --autoplay game runs off
    std::string fReportPath;            // --report FILE: the --autoplay game's summary as JSON
    int16_t fDifficulty = 2;            // --difficulty N: the --autoplay or --host game's difficulty 0-4
    bool fDifficultyGiven = false;
    bool fWars = false;                 // --wars: the --autoplay game's great powers fight each other
    std::string fBattleSeed;            // --battle SEED: a new game whose first turn opens a person's battle
    bool fBattleAtSea = false;          // --sea-battle SEED: that battle is a sea battle
    std::string fCouncilSeed;           // --council SEED: a new game whose first turn ends with the council's
                                        // final vote, won by the person
    std::string fDumpScriptOf;          // --write-start-script SAVE: the saved game's world as a script
    std::string fDumpScriptName;        // SAVE as written (the path above is made the working folder's)
    std::vector<std::string> fCompareSaves; // --compare-saves SAVE SAVE...: the saved games whose worlds are compared
    std::string fHostName;              // --host NAME: host a network game of that name without the screens
    bool fHostNameCut = false;          // the NAME given was longer than a game's name holds
    std::string fJoinAddress;           // --join ADDRESS: join the network game hosted there
    int32_t fNetPlayers = 2;            // --players N: the people the --host game waits for, its own included
    std::string fNetLoadPath;           // --load FILE: the --host game restores that saved network game
    std::string fNetLoadName;           // FILE as written (the path above is made the working folder's)
    int32_t fNetSaveSlot = -1;          // --save-slot N: the --host game is saved into slot N at its end
    int32_t fNetFallPower = -1;         // --fall POWER@TURN: the --host game's great power POWER loses every
    int32_t fNetFallTurn = -1;          // province in game turn TURN's military phase
    std::string fNetNote;               // --note TEXT: the --host or --join machine writes TEXT to the others
                                        // (the game's single-byte text)
    bool fTurnsGiven = false;
    bool fShowHelp = false;             // --help: our options and the game's switches, then end
    bool fShowVersion = false;          // --version: the version, then end
    std::vector<std::string> fGameArgs; // everything else, left for the game's own command line
    std::string fError;                 // a flag given wrongly; empty when all is well
};

// Takes our own flags out of the command line and keeps the rest, in order, for the game.
StartOptions ParseStartOptions(int argc, char** argv);

// The options with every path a switch names (--game-dir, --load, --report, --write-start-script,
// --frame-bmp, --play-log) made absolute from the working folder, so that each names the same file once the game
// folder is set. The game's own FILE switch keeps its meaning: a relative saved game is the game folder's.
StartOptions WithPathsFromWorkingFolder(StartOptions options);

// --autoplay: makes the seed text's world with seven computer powers, runs off the turns headless and
// prints "turns T final-turn F hash H" (H the state hash, 16 hex digits) on stdout; with --report, writes
// the summary there. The game folder (--game-dir) is the only folder read: without one no data file is,
// so a seed gives the same game from any working folder. 0 when the game ran.
int RunAutoPlay(const StartOptions& options);

// --write-start-script SAVE: loads the saved game (headless) and writes its world as start-state script
// lines to the file "script" in the working folder. SAVE is found as --load's FILE is. 0 when written; a
// SAVE that is not there, cannot be read or is refused is named with the reason.
int RunWriteStartScript(const StartOptions& options);

// The file a saved game named on our command line (--load, --write-start-script) is read from: `asGiven`
// from the working folder (`fromWorkingFolder`, its absolute form) or, where the working folder has nothing
// of a relative name, the game folder's file of that name when there is one (or it may not be read).
std::string SavedGamePathOf(const std::string& asGiven, const std::string& fromWorkingFolder);
// Why the saved game at `path`, named on our command line, was not opened (`result` what the reader said), in
// the words our options' refusals use: not there (where a relative name was looked for, when
// `inGameFolderToo`, is said), not to be read, a folder, or refused and why.
std::string SavedGameNotOpenedReport(const std::string& path, LoadResult result, bool inGameFolderToo);
// --compare-saves SAVE SAVE...: loads each saved game (headless) and compares its world, part by part, with
// the first one's, leaving out what each machine of a network game records for itself (SavedWorldParts);
// prints one line per later game, "agrees with" or the parts that differ. 0 when every world agrees, 1 when
// one differs, 2 when a file cannot be opened as a saved game (named with the reason).
int RunCompareSaves(const StartOptions& options);

// --host or --join: one machine of a network game played off headless (app/NetworkPlay.h); prints the
// host's address ("hosting at ADDRESS"), then "turns T slot S digest D". 0 when the turns were played.
int RunNetworkPlayOptions(const StartOptions& options);

// Whether a --headless run is one no script drives: no --quit-after times it and no input is scripted for it
// (a saved game opened, which ends the run once it is loaded, or once --frame-bmp-after's picture is
// written). Its back end then keeps real time, so that its waits sleep as a window's do, and has no pointer
// (os::headless::SetRunsUnscripted).
bool HeadlessRunIsUnscripted(const StartOptions& options);

// What a run without screens (--autoplay, --scenario, --host, --join) takes from the game folder named with
// --game-dir (already made the game folder): its refused words, which keep place names out that a seed may
// draw, and its texts from the string module (opened when `ownStrings` comes back true; the caller deletes it),
// whose lists name things of the game as well as giving the reports their words: each changes the game and
// the `figure` it prints ("hash", "digest"). What the folder holds but cannot be used, as this user may not
// read it or it is damaged, ends the run with the reason in `error`: played on, it would be another game than
// the folder's (on a network machine, another world than the other machines'), and exit 0 would say all went
// well. What the folder simply lacks is told in `note`, with what that changes, and the run plays on without
// it.
bool ReadRunFolder(const std::string& folder, bool& ownStrings, std::string& error, std::string& note,
                   std::string_view figure);
// The game folder of a run without screens, `folder` (--game-dir, absolute): none named, the run reads no data
// file (its place names are then not filtered by refused words); one named is made the game folder and read
// (ReadRunFolder), and what it lacks is told on standard error. False when it cannot be used: the reason is
// told and the game folder before it put back.
bool TakeRunFolder(const std::string& folder, std::string_view figure, bool& ownStrings);

// A name from the command line (a path, a word) as our messages on standard error quote it: whole up to a
// length a terminal line shows, a longer one (a 5,000-letter --game-dir) with "..." in place of its middle.
std::string QuotedName(std::string_view name);

// The texts of --help and --version.
std::string HelpText();
std::string VersionText();

// Starts the game and runs it until it quits; returns the process's exit code.
int RunTalvorensia(int argc, char** argv);
