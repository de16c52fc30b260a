// The game-state manager: the calendar, the turn-phase machine, the game settings and options, the
// council's decade votes, the set-up choices of the great powers, the stored country names and the
// string lists; the making of a game's world and countries; the saved form of the game state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ScreenNumbers.h"
#include "world/savedgame/NetworkGameRecord.h"

class TStream;
class TMapMgr;
class TWorldMapMaker;

constexpr int kNumStoredCountryNames = 23;
constexpr int kNumOptionWords = 14;
constexpr int kNumDecades = 12;
constexpr int kTurnsPerDecade = 40;
constexpr int kStartBlockSize = 62;

// The phases of a turn (saved as 16 bits).
enum TurnPhase : int32_t {
    kPhNoPhase = -1,
    kPhInitializeGame = 1,
    kPhKickOff = 2,
    kPhCitySiteSelection = 3,
    kPhMap = 4,
    kPhWaitingToEndTurn = 5,
    kPhEverybodyDoDiplomacy = 6,
    kPhEverybodyDoTrade = 7,
    kPhEverybodyDoCity = 8,
    kPhEverybodyDoCivilians = 9,
    kPhEverybodyDoMilitary = 10,
    kPhMoneyLenders = 11,
    kPhDealBook = 12,
    kPhStratBatReport = 13,
    kPhCouncilVoting = 14,
    kPhNewspaper = 15,
    kPhStartTurn = 16,
    kPhTechnology = 17,
    kPhStartMap = 18,
    kPhMultiSync = 19,
    kPhCombat = 20,
    kPhFinishMilitary = 21,
    kPhCouncilVictory = 22,
    kPhCouncilDefeat = 23,
    kPhMapEdit = 24,
    kPhCheckForLosses = 25,
    kOptPhDealBook = 100,
    kOptPhStratBatReport = 101,
    kOptPhNewspaper = 102,
    kOptPhTrade = 103,
    kOptPhDiplomacy = 104,
    kOptPhTransport = 105,
    kOptPhCity = 106,
    kOptPhGameOptions = 107,
    kOptPhShowUnitHistory = 108,
    kOptPhTechStore = 109,
    kOptPhGameStatus = 110,
    kOptPhSaveGame = 111,
    kOptPhLoadGame = 112,
    kOptPhCredits = 113,
    kOptPhMultiplayerLounge = 114,
};

// The optional screens (100-114), which interrupt a step of the turn and come back to it.
constexpr bool IsOptionalScreenPhase(int32_t phase)
{
    return phase >= kOptPhDealBook && phase <= kOptPhMultiplayerLounge;
}

constexpr int kAutosaveSlot = 161;

// Notice flags of a turn.
constexpr uint32_t kTurnFlagNothingInvented = 0x40;

// Player kinds of the start block.
constexpr int16_t kPlayerPerson = 1;
constexpr int16_t kPlayerComputer = 2;
constexpr int16_t kPlayerProxy = 3;
constexpr int16_t kPlayerRemote = 4;

// The set-up choices of the great powers; 62 bytes on file.
struct StartBlockRec {
    uint8_t fNetworkGame = 0;             // 1 when made in a network session
    std::array<int16_t, 7> fPlayerKind{}; // 1 person here, 2 computer, 3 proxy, 4 remote
    std::array<int16_t, 7> fInterior{};   // computer interior minister kind 0-3
    std::array<int16_t, 7> fForeign{};    // 0-5
    std::array<int16_t, 7> fDefence{};    // 0-4
    uint8_t fNewMap = 0;                  // phase 3 makes the world from "Chunk"
    int16_t fScenario = 0;                // scenario number + 1, 0 none

    bool operator==(const StartBlockRec&) const = default;
};
StartBlockRec DefaultStartBlock();
void PackStartBlock(const StartBlockRec& block, uint8_t out[kStartBlockSize]);
void UnpackStartBlock(const uint8_t in[kStartBlockSize], StartBlockRec& block, bool withScenario);

// The decade-vote table of a new game.
constexpr std::array<uint8_t, kNumDecades> kDefaultDecadeVotes = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1};

class TSimMgr {
public:
    int32_t fPhase = kPhInitializeGame;
    int16_t fRunningPhase = kPhInitializeGame; // the previous phase: the one the latest step ran
    // While an optional screen is up: the phase the step it interrupted was to run next, and that step;
    // kPhInitializeGame otherwise.
    int32_t fInterruptedPhase = kPhInitializeGame;
    int32_t fInterruptedPreviousPhase = kPhInitializeGame;
    uint8_t fReservedFlag = 0;                                    // always 0
    std::array<uint8_t, kNumStoredCountryNames> fActiveCountries; // 1 = the country takes part
    int16_t fTurn = 0;              // 0 = first season of 1815; year = turn / 4 + 1815
    int16_t fCurrentPower = -1;     // great power at the controls on this machine, -1 none
    int16_t fActiveGreatPowers = 7; // great powers in play
    int32_t fMinorCount = 16;       // minor nations in the game
    int32_t fTurnWarningResult = 0; // phase 5's warnings; cleared at turn start
    uint32_t fNoticeFlags = 0;      // advice given this turn; cleared at turn start
    int16_t fDifficulty = 2;        // 0-4, 0 the easiest
    int16_t fNetworkRole = 0;       // 0 single game, 1 host, 2 network client
    std::array<int16_t, kNumOptionWords> fOptions{};
    int32_t fUnitSerial = 0;      // last serial number given to a unit
    uint8_t fHistoricalNames = 0; // not saved
    int16_t fWorldPictureSet = 0;
    int16_t fEndYear = 1914;
    std::array<uint8_t, kNumDecades> fDecadeVotes = kDefaultDecadeVotes;
    uint8_t fNoNews = 0;
    bool fScenario = false; // mirror of fStartBlock.fScenario != 0 for the countries' tests
    StartBlockRec fStartBlock = DefaultStartBlock();
    std::array<std::string, kNumStoredCountryNames> fCountryNames; // stored form, with class letter
    // The whole game's run-time generator as a saved game holds it, taken over when the load succeeds;
    // none for a file older than the field.
    std::optional<uint32_t> fSavedRandomState;
    // The name generator's state (world/text/PlaceNames.h) as a saved game holds it, taken over in the same
    // way; none for a file older than the field, whose game names on from wherever the generator stands.
    std::optional<uint32_t> fSavedNameState;
    // The multiplayer manager's record read with a saved network game, until the loaded game re-attaches.
    std::optional<NetworkGameRecord> fNetworkRecord;
    // Why the last scenario world or start-state script failed; empty when it did not (not saved).
    std::string fScenarioError;
    // A loaded game is to come back to the step it was saved in (not saved).
    bool fResumingLoad = false;
    // A step's screen is being shown again on coming back to the step: what its first showing told (the
    // turn's notices over the newspaper) is not told again (not saved).
    bool fShowingAgain = false;

    // Lists given here answer instead of the language's string module (item n is element n); tests and
    // tools hand texts to the game this way.
    std::map<int, std::vector<std::string>> fStringLists;

    TSimMgr();

    // --- The turn-phase machine ---
    // One phase step; run only from the message loop (one posted kCmdNextPhase each).
    void Step();
    // Asks for the next step; returns at once.
    static void PostStep();
    void RequestScreen(int id);
    // The technology page (screen 2200) was closed: after the technology phase the local power is
    // granted its next bought technology, shown on the page again; when none is left the turn goes on.
    void CloseTechnologyPage();
    bool IsOutsideMapPhase() const { return !(fPhase == kPhMap || fPhase == kPhWaitingToEndTurn); }
    // A loaded game goes on at the step where it was saved (the step the save screen interrupted, or the
    // newspaper's step for an autosave), as the game that saved it would have: called once the load is
    // complete. The step then runs from the message loop.
    void ResumeAfterLoad();

    // --- Phase work of the powers ---
    void DoCityPhase();
    void DoCiviliansPhase();
    void DoMilitaryPhase();
    void DoTradeRound();
    void EliminateGreatPower(int16_t power);

    // --- World and country creation ---
    void CreateWorldManagers(bool fresh);
    bool CreateRandomWorld(bool fresh, const std::string& seedText, bool flat);
    bool CreateScenarioWorld(int16_t scenarioIndex);
    // Plays the start-state script of the current scenario (phase 2 of a new scenario game). A script
    // error stops it, is kept in fStartScriptError, shown, and closes the main window.
    void RunStartScript();
    void CreateCountries(bool fresh);
    virtual void CreateGreatPower(int16_t power, bool fresh);
    virtual void CreateMinor(int16_t country);
    void NameCapitals();
    virtual ~TSimMgr() = default;

    // --- State ---
    void ResetGameFields();
    // store: option words 0-13 go to the settings "Pref0".."Pref13"; otherwise they are read from there
    // over their defaults (words 2 and 3 clamped). Words 1 and 12 end as 0 either way.
    void SyncOptions(bool store);
    // The local power won: its score enters the high-score file when it is among the ten best.
    void RecordHighScore();
    void SetDifficulty(int level);
    void SetStartBlock(const StartBlockRec& block);
    int16_t GetTurn() const { return fTurn; }
    void NextTurn() { ++fTurn; }
    int16_t GetCurrentPower() const { return fCurrentPower; }
    // Makes another great power the one at the controls and loads its flag pictures.
    void SetCurrentPower(int16_t power);
    // False for -1, an empty country slot and a great power out of play (status 100-199).
    bool IsCountryActive(int country) const;
    int32_t GetGreatPowerCount() const { return fActiveGreatPowers; }
    void DecrementGreatPowerCount() { --fActiveGreatPowers; }
    int32_t GetCountryCount() const { return fActiveGreatPowers + fMinorCount; }
    void SetTurnFlag(uint32_t bits) { fNoticeFlags |= bits; }
    bool IsTurnFlagSet(uint32_t bits) const { return (fNoticeFlags & bits) != 0; }
    void SetWorldPictureSet(int16_t n);
    void SeedRandom();
    void Noop() {}
    int ReturnZero() const { return 0; }

    // Item index (from 0) of a string list: entry index + 1 of the language's string module; empty when
    // missing.
    void GetListString(int list, int index, std::string& out) const;
    // n through the ordinal templates of string list 10079 ("[1]st" ...).
    void FormatOrdinal(int n, std::string& out) const;
    // The stored name without its grammatical class letter; empty for an id outside 0-22.
    std::string& GetCountryName(std::string& out, int country) const;
    std::string& CopyStoredCountryName(std::string& out, int country) const;
    void SetStoredCountryName(int country, const std::string& name);

    // The saved record of the game state (the network role is this machine's own and is not applied).
    void Write(TStream& s) const;
    void Read(TStream& s);
    // Frees every manager and country of the game and then this object.
    void DestroyWorld();

private:
    // The steps of the turn-phase machine (world/turn/TurnPhases.cpp), one a phase: each sets the phase
    // that follows and then either posts the next step or leaves a screen waiting for the player.
    struct PhaseStep {
        int32_t fPhase;
        void (TSimMgr::*fRun)();
    };
    static const PhaseStep kPhaseSteps[];
    void StepInitializeGame();
    void StepCitySiteSelection();
    void StepKickOff();
    void StepStartTurn();
    void StepTechnology();
    void StepNewspaper();
    void StepStartMap();
    void StepMap();
    void StepWaitingToEndTurn();
    void StepEverybodyDoDiplomacy();
    void StepEverybodyDoTrade();
    void StepEverybodyDoCivilians();
    void StepEverybodyDoMilitary();
    void StepCombat();
    void StepFinishMilitary();
    void StepStratBatReport();
    void StepCheckForLosses();
    // The waiting step of a network game (phase 19): the next phase is set, this machine's part of the
    // finished phase goes to the host, and the lounge shows who is still busy; nothing is posted.
    void StepMultiSync();
    void StepEverybodyDoCity();
    void StepMoneyLenders();
    void StepDealBook();
    void StepCouncilVoting();
    void StepCouncilVictory();
    void StepCouncilDefeat();
    // The optional screens (100-114), asked for from the map or the game menu.
    void StepOptionalScreen(int32_t phase);
    // The step after an optional screen (or a load): the interrupted step's screen shown again, or the
    // phase it left pending posted, nothing of the step's work done twice.
    void ComeBackToInterruptedStep();
};

// The display form of a stored name, as the language manager gives it. Without one, a leading class
// letter (a lower-case letter, or a blank for a class not yet known) is dropped; names without a
// class begin with an upper-case letter or "(".
std::string DisplayFormOfName(const std::string& stored);
// The stored name of country 0-22 (its class letter first), as a text's word forms "[1a]", "[1b]" take it:
// empty outside 0-22 or without a simulation manager.
std::string StoredCountryName(int country);

// The new-game entry: a fresh game state in phase 1 that posts its first step (or, for 1501, the
// existing state reset in place, in phase 3, with the set-up screen posted).
void StartNewGame(int nextScreen);

constexpr int kListSeasons = 10000;
constexpr int kListCountryNames = 10005;
constexpr int kListUnitKinds = 10007;
constexpr int kListCapitalNames = 10026;
constexpr int kListUnitNamePrefix = 10052;
constexpr int kListOrdinals = 10079;

extern TSimMgr* gSimMgr;

// What the turn engine asks of the shell and the screens. Each is a hook with a plain default
// (nothing shown); the application installs the real ones, the headless driver its own.
struct TurnEngineHooks {
    void (*fShowScreen)(int screen, int country) = nullptr; // the view manager's ShowScreen
    void (*fPostShowScreen)(int screen) = nullptr;          // deferred to the message loop
    void (*fAutosave)() = nullptr;                          // save into the autosave slot
    bool (*fShowTurnWarnings)() = nullptr;                  // advisor warnings; true when shown
    // What the warnings remember of the game's turns (the turn last warned, the threat last told) is
    // forgotten: every game's kick-off, new or loaded.
    void (*fResetTurnWarnings)() = nullptr;
    // Turns run off in a person's game, at each turn's newspaper: whether what it reports ends the run (a war
    // declared on the person's power), the warning then shown over it.
    bool (*fNewsEndsRunOff)() = nullptr;
    void (*fCloseMainWindow)() = nullptr;
    // The help topics become unseen again: every new game's kick-off (not a loaded game's).
    void (*fResetHelpTopics)() = nullptr;
    // A new map maker for one random world (world/map/MapSetup.h); the map set-up runs it between its own
    // stages. Installed by the world generator; without it no random world can be made.
    std::unique_ptr<TWorldMapMaker> (*fMakeRandomMap)() = nullptr;
    // The map maker's hand-over for a world whose tiles came from a file: its sea zones from the tiles'
    // zone codes and a new ocean (gOcean). Installed by the world generator.
    bool (*fMakeSeaZones)(TMapMgr& map) = nullptr;
    // Records the current power's high score.
    void (*fRecordHighScore)() = nullptr;
    // A message to the 'main' view of the screen shown (the offer desk's, when the trade round shows it).
    void (*fForwardToMainView)(int a, int b, int c, int d, int e) = nullptr;
    // An industry's order or figures changed: the industry screen, when it is up, shows them again.
    void (*fRedrawCityScreen)() = nullptr;
};
extern TurnEngineHooks gTurnEngineHooks;

// Where the option words are kept between runs: the application's "Pref%d" settings. Without hooks the
// words keep their defaults and are not stored.
struct OptionSettingsHooks {
    int (*fGetPref)(int word, int fallback) = nullptr;
    void (*fSetPref)(int word, int value) = nullptr;
};
void InstallOptionSettingsHooks(const OptionSettingsHooks& hooks);

// Set by StartNewGame: phase 1 shows the start menu instead of the opening movie.
extern uint8_t gSkipOpeningMovie;
// The country name the player entered on the set-up screen.
extern std::string gPlayerCountryName;
// True while a saved game is being opened.
extern uint8_t gLoadingSavedGame;
