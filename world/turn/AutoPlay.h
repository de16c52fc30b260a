// The headless game: a new computer-only game from a seed text, run off for a number of turns with
// nobody at the controls, the way tests, the benchmark and the --autoplay switch check a whole game.
// The driver stands in for the message loop (each posted step runs in turn) and for an absent
// player at every screen the machine waits on (the screen is closed at once).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AutoPlayOptions {
    int32_t fTurns = 0; // turns to run off
    int16_t fDifficulty = 2;
    bool fLogPhases = false; // keep the phase each step ran
    int16_t fScenario = -1;  // 0 and above: play that scenario of the game folder instead of a random world
    // Called after each step with the phase it ran; return false to stop the run there.
    std::function<bool(int32_t phaseRun)> fAfterStep;
    // Called while a network game waits for the other machines; false stops the run there.
    std::function<bool()> fWhileWaiting;
};

// What a run counts over all its turns, through the game's own events.
struct GameTotals {
    int64_t fDeals = 0;           // deals of the trade rounds that moved goods
    int64_t fBattles = 0;         // battles the army and navy report at the end of each turn's combat
    int64_t fSeaBattles = 0;      // of those, the battles of fleets at sea
    int64_t fRaids = 0;           // of those, the raids on merchant shipping
    int64_t fRallies = 0;         // commanders' rallies in the land battles
    int64_t fEngineerWorks = 0;   // trenches dug and walls mined by engineers in the land battles
    int64_t fProvinceChanges = 0; // provinces handed to another owner
    int64_t fWarsDeclared = 0;    // declarations of war, as the newspaper hears of them
    int64_t fEmbassies = 0;       // consulates and embassies opened, as the newspaper hears of them
    int32_t fFirstEmbassyTurn = -1;
    std::vector<int32_t> fDealsByTurn; // deals that moved goods, by the game turn they fell in

    bool operator==(const GameTotals&) const = default;
};

// What the computer players report of a run: their purchases by turn, and at each turn's staffing of
// their missions the owned provinces without exactly one defence mission and the free forces a mission
// still wanted (both summed over the run).
struct ComputerPlayerFacts {
    std::vector<int32_t> fPurchasesByTurn;
    int64_t fProvincesWithoutOneDefence = 0;
    int64_t fFreeForcesWanted = 0;
    // Ship classes put on the purchase lists, and of them those the power's industry could not build while
    // it could build a class of another kind.
    int64_t fShipsOrdered = 0;
    int64_t fShipsOrderedUnbuildable = 0;
    int64_t fMissionsStaffed = 0; // finish-military steps of computer powers counted
    // The world at each hundredth turn (100-400), as the turn's finish-military phase finds it.
    struct Checkpoint {
        int32_t fTurn = -1;        // -1 not reached
        int32_t fPowersInPlay = 0; // computer powers with an industry
        int32_t fTowns = 0;        // their towns
        int32_t fRailTiles = 0;    // tiles of the world with rails
        int32_t fGoods = 0;        // goods their industries make this turn (fabric to arms, as ordered)
        int32_t fWarships = 0;     // their warships
        int32_t fPowersWithoutWarship = 0;
        int32_t fMineralTiles = 0;     // their tiles holding coal, iron, oil, gems or gold
        int32_t fMineralTilesOpen = 0; // of those, the ones whose mine is open (level above 0)
        int32_t fPowersBuildingNoWarship = 0; // in play, whose industry can build no warship class
        int32_t fArmyUnits = 0;               // their military units
        bool operator==(const Checkpoint&) const = default;
    };
    static constexpr int kCheckpointEvery = 100;
    std::array<Checkpoint, 4> fCheckpoints{};
    // City phases of computer powers that found the treasury below the money floor.
    int64_t fTurnsBelowMoneyFloor = 0;
    int32_t fLongestPurchaseList = 0; // the most entries a power's purchase list held
    // The mobile units of defence missions (garrisons never move), counted once a turn as the staffing leaves
    // them: all of them, those standing neither in the mission's province nor next to it (they march there at
    // the next combat), and the longest run of turns one unit was so.
    int64_t fDefenceUnitTurns = 0;
    int64_t fDefenceUnitTurnsFar = 0;
    int32_t fLongestFarRun = 0;
    // Provinces a power's table marks as having a mission (mark 2) while none of its missions names them,
    // counted once a turn as the staffing leaves them: the province-turns, and the longest run of one.
    int64_t fMarkTurnsWithoutMission = 0;
    int32_t fLongestMarkWithoutMission = 0;
    // The longest run of city phases in which a power with 100,000 or more in its treasury held arms back for
    // a warship and had no warship on its slips.
    int32_t fLongestRichArmsHold = 0;
    // The longest run of turns a great power held a single province while at war with a great power whose
    // land borders its own.
    int32_t fLongestLastProvinceHold = 0;
    // By civilian kind (0-8), the longest run of civilian phases one civilian of the kind ended without an
    // order.
    std::array<int32_t, 9> fLongestIdleByKind{};
    // The civilians a computer power sent to develop a tile: all of them, those sent to a tile that is neither
    // the power's own nor land it bought, and of those the ones sent onto another great power's tile.
    int64_t fCivilianJobs = 0;
    int64_t fJobsOffOwnLand = 0;
    int64_t fJobsOnRivalLand = 0;
    // The civilians of computer powers that ended a civilian phase on another great power's tile, counted once a
    // phase (civilian-turns), and the longest run of phases one civilian so stood.
    int64_t fCivilianTurnsOnRivalLand = 0;
    int32_t fLongestStandOnRivalLand = 0;
};
// Filled by the computer players when they are installed; null leaves the facts empty.
extern void (*gGatherComputerPlayerFacts)(ComputerPlayerFacts& out);

// A great power as the run leaves it.
struct PowerSummary {
    int fId = -1;
    std::string fName;
    int fCapitalTile = -1;
    int fProvinces = 0;
    int32_t fTreasury = 0;
    int fArmyUnits = 0;
    int fShips = 0;
    std::vector<int> fAtWarWith; // countries, in id order
    int32_t fScore = 0;
};

// How a run ended.
enum class GameEnd : int8_t {
    kTurnsRunOut,  // the turns asked for were played
    kFinalVote,    // the council of nations elected a power at the game's final vote
    kOrdinaryVote, // the council elected a power at an earlier decade's vote
    kSeatFallen,   // the power in the person's seat was conquered or ruined (a game on one machine)
    kSeatAlone,    // the power in the person's seat is the last great power in play (a game on one machine)
    kNoPowerLeft,  // no great power is left in play
    kStopped,      // the caller stopped the run before its turns were played
};
// The words a report gives for an ending: "turns run out", "final vote", ...
const char* GameEndName(GameEnd end);

struct AutoPlayResult {
    bool fOk = false;
    std::string fError;       // why the game could not be made or run
    int32_t fTurnsPlayed = 0; // completed turns (passes through the turn start)
    int32_t fFinalTurn = 0;   // the game state's turn counter at the end
    bool fGameOver = false;   // the council chose a winner, no power was left, or the person's seat fell
    GameEnd fEnd = GameEnd::kTurnsRunOut;
    std::string fEndReason; // why, in words: who was elected at which vote, who fell to whom, ...
    uint64_t fStateHash = 0;  // FNV-1a of the saved-game bytes at the end
    int64_t fSteps = 0;
    std::vector<int32_t> fPhases;      // with fLogPhases: the phase of every step, in order
    std::vector<int32_t> fScreens;     // every screen the machine asked for, in order
    GameTotals fTotals;                // over the whole run
    ComputerPlayerFacts fComputer;     // over the whole run
    std::vector<PowerSummary> fPowers; // the great powers still in the game at the end, in id order
};

// In a network game: lets the network run once and answers true while this machine still waits on the
// other machines (a synchronisation is open and the host's proceed has not come), so the driver waits
// rather than closing that wait as an absent player. The multiplayer manager installs it.
extern bool (*gNetworkWaitPump)();

// Sleeps between two looks of a machine that waits on other machines, `waitedMs` into the wait: a millisecond
// while the wait is young (the messages of a phase's exchange follow each other closely), then a tick, so that
// a machine waiting for people to join or for another machine's turn costs next to nothing.
void SleepInNetworkWait(int64_t waitedMs);

// The headless game's state between calls: the turn engine's hooks point at the driver while it
// lives. Only one exists at a time.
class THeadlessGame {
public:
    THeadlessGame();
    ~THeadlessGame();
    // Whether a headless game drives the turn now: the commands that chain work through the message loop
    // then run at once, as the driver pumps no loop.
    static bool Running();
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;

    // Makes the game state, the managers, the world of the seed text (its places named from the historical
    // lists when asked, as the set-up's "historical names" does) and the seven great powers, all played by
    // the computer unless `personPower` names one a person plays (the driver then ends that person's turns at
    // once), and runs the opening phases until the first turn starts. False when the world was not made.
    bool NewGame(const std::string& seedText, int16_t difficulty, std::string* error = nullptr,
                 int personPower = -1, bool historicalNames = false);
    // A new game of scenario n (from 0) of the game folder, every power played by the computer (or
    // personPower by a person), run to the start of its first turn: its world from the scenario's map
    // and its start-state script played. False, with the reason, when the map or the script is refused.
    bool NewScenarioGame(int16_t scenario, int16_t difficulty, std::string* error = nullptr,
                         int personPower = -1);
    // Runs until `turns` more turns have been run off (stopping at the next turn start), the game
    // ends, or fAfterStep says stop.
    void RunTurns(int32_t turns, AutoPlayResult& result, const AutoPlayOptions& options);
    // Runs posted steps, closing every waiting screen as an absent player, until the machine is
    // about to start a turn with no turns left to run off, or the game is over.
    bool RunUntilTurnStart(AutoPlayResult* result, const AutoPlayOptions* options);

    int32_t PendingSteps() const;
    // The totals counted since the game was made.
    const GameTotals& Totals() const;

private:
    // The game is over for the person's seat (it fell, or it alone is left): the run ends there, as the
    // game does for the person, and stays ended.
    bool SeatGameOver(int32_t phaseRun);

    GameTotals fTotals;
    GameEnd fSeatEnd = GameEnd::kTurnsRunOut;
    std::string fSeatEndReason;
};

// A whole run: new game, `options.fTurns` turns, the state hash, then the powers' summary. Frees the
// game at the end.
AutoPlayResult RunComputerOnlyGame(const std::string& seedText, const AutoPlayOptions& options);

// The great powers of the running game as a report shows them; computes their scores.
std::vector<PowerSummary> SummarisePowers();
// The report of a run as JSON: {"turn", "hash", "game_over", "end": {"how", "why"}, "powers": [...],
// "totals": {...}, "computer": {...}}; texts in UTF-8.
std::string FormatAutoPlayReport(const AutoPlayResult& result);

// FNV-1a over bytes.
uint64_t HashBytes(const std::vector<uint8_t>& bytes);
// The hash of the running game's saved-game bytes.
uint64_t HashGameState();
// Frees the running game: every manager and country, and the game state.
void FreeRunningGame();
