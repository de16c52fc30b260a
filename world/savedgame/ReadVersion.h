// The version of the saved game being read, and the versions at which the saved form changed.
#pragma once

#include <cstdint>

// The version of the saved game whose objects are being read; -1 at all other times (network
// streams and memory copies carry the current form).
extern int32_t gReadVersion;
// gReadVersion while a scenario's start-state script plays (alerts and network messages hold back then).
constexpr int32_t kReadingStartScript = -3;

constexpr int32_t kSavedGameVersion = 80;      // the version this program writes
constexpr int32_t kOldestReadableVersion = 35; // older saved games are refused

// Version gates, named after what changed. A file of at least this version holds the field.
constexpr int32_t kVersionTurnStartEvents = 15;
constexpr int32_t kVersionIdleTurns = 23;
constexpr int32_t kVersionPresenceByte = 29;
constexpr int32_t kVersionTradeTotals = 38;
constexpr int32_t kVersionTechBigEndian = 39;   // older files hold a shorter technology record
constexpr int32_t kVersionMarketBigEndian = 39; // older files hold the market's arrays low byte first
constexpr int32_t kVersionUnitSerial = 46;      // units carry their serial numbers
constexpr int32_t kVersionEmbargo = 48;
constexpr int32_t kVersionMoveArrowsKept = 50; // older files hold stale arrows, cleared on reading
constexpr int32_t kVersionSpecialSeaTile = 51;
constexpr int32_t kVersionUpkeep = 53;
constexpr int32_t kVersionGrantsAre32Bit = 62;
constexpr int32_t kVersionServiceNumbers = 63;  // the map holds whole service numbers and the next one
constexpr int32_t kVersionArmyRecord = 64;      // the army manager's record (the turn's battle reports)
constexpr int32_t kVersionMinisterRecords = 65; // the ministers' and the computer powers' own records
constexpr int32_t kVersionRunTimeRandom = 66;   // the game state holds the run-time generator's state
constexpr int32_t kVersionNavyRecord = 67;      // the navy: ships, admirals and task forces
constexpr int32_t kVersionGoodsAllotment = 68;  // a city's consumer goods set aside for its workers
constexpr int32_t kVersionDevelopmentMarkers = 69; // the map holds the provinces' development markers
constexpr int32_t kVersionMissionRecords = 70;     // each kind of computer mission writes its own record
constexpr int32_t kVersionForeignMinister = 71;    // the foreign minister's trade and aid record
constexpr int32_t kVersionNetworkRecord = 73;      // a network game's save holds the multiplayer manager's record
constexpr int32_t kVersionSeatSecrets = 74;        // that record holds the seats' secrets
constexpr int32_t kVersionCouncilStandings = 75;   // the diplomacy holds the standings, vote figures and winner
constexpr int32_t kVersionNameGenerator = 76;      // the game state holds the name generator's state
// What carries from one turn to the next that a load lost: a naval mission's lead ship and task force, the
// computer interior minister's production per building, the arms allowances set in the game, the great powers
// with ships in each sea zone, the order of each sea zone's neighbours and coastal provinces, and the order of
// the units standing together in a province or on a tile.
constexpr int32_t kVersionTurnCarryOver = 77;
// What the military phase leaves for the next turn: a computer power's force figures (its garrison per province,
// the army an exposed province needs, the navy a reserve needs), read by the next turn's civilian phase (the
// province an engineer fortifies), and the invasions carried out at sea (a computer invasion's troops land by
// them when the next military phase gives its orders).
constexpr int32_t kVersionMilitaryCarryOver = 78;
// A battle report names the owner its province had at the battle (the report is named after it) and marks the
// units that fled the field in rout.
constexpr int32_t kVersionReportOwners = 79;
// A battle report's line marks a unit that withdrew from the field in good order, as it marks one that fled.
constexpr int32_t kVersionReportWithdrawals = 80;

// The version a reader should assume: the file's while one is read, the current form otherwise.
inline int32_t EffectiveReadVersion()
{
    return gReadVersion < 0 ? kSavedGameVersion : gReadVersion;
}

// False for a file this program cannot read: older than the oldest readable or newer than its own.
inline bool IsReadableVersion(int32_t version)
{
    return version < 0 || (version >= kOldestReadableVersion && version <= kSavedGameVersion);
}

// Sets gReadVersion for the lifetime of a read and puts -1 back afterwards, also on early returns.
class TReadVersionScope {
public:
    explicit TReadVersionScope(int32_t version) { gReadVersion = version; }
    ~TReadVersionScope() { gReadVersion = -1; }
    TReadVersionScope(const TReadVersionScope&) = delete;
    TReadVersionScope& operator=(const TReadVersionScope&) = delete;
};
