// The high-score table "Data/scores.dat": the ten best winning scores with the winners' names, best first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/Fs.h"

constexpr int kNumHighScores = 10;
constexpr int kHighScoreNameBytes = 32;                                  // name with its terminating zero
constexpr int kHighScoreNameMax = kHighScoreNameBytes - 1;               // 31 characters
constexpr int kHighScoreRecBytes = 4 + kHighScoreNameBytes;              // 36
constexpr int kHighScoreFileBytes = kNumHighScores * kHighScoreRecBytes; // 360, no header
constexpr std::string_view kScoresPath = "Data/scores.dat";

// The string list item whose text names a table place nobody has won yet.
constexpr int kListHighScoreTexts = 10039;
constexpr int kHighScoreDefaultNameItem = 13;
// Entries of that list (read as entry n, GetListString's item n - 1) that tell of a file kept unread or
// not written: the high-score screen's two lines, the end of a won game's two messages and the reasons a
// write gives.
constexpr int kHighScoresUnreadableEntry = 65;    // "The high-score file [1] could not be read."
constexpr int kHighScoresKeptEntry = 66;          // "It is kept as it is ..."
constexpr int kHighScoreNotEnteredUnread = 67;    // the score [1], the file [2]
constexpr int kHighScoreNotEnteredUnwritten = 68; // the score [1], the file [2], the reason [3]
constexpr int kHighScoreWriteDiskFull = 69;
constexpr int kHighScoreWriteNotWritable = 70;
constexpr int kHighScoreWriteNoFolder = 71;
constexpr int kHighScoreWriteTooLarge = 72;
constexpr int kHighScoreWriteOther = 73;

// One record; 36 bytes on disk, in this order.
struct HighScoreRec {
    int32_t fScore = 0; // signed, little-endian
    std::string fName;  // on disk 32 bytes, zero-filled after the name; a win writes at most 31 characters
                        // and the zero, a name read has up to 32 (a file's name without its zero)
};

// Records in descending order of score; among equal scores the earlier entry comes first.
using HighScoreTable = std::array<HighScoreRec, kNumHighScores>;

// The table from the file's bytes. Record i is taken when its 4-byte score is present; its name is read as
// far as the bytes go (up to 32) and ends at its first zero: a name of 32 characters without a zero keeps
// all 32. Records the bytes do not reach become score 0 with `defaultName` (cut to 31 characters). Bytes
// past the tenth record are ignored. The records are taken as they stand, in whatever order.
HighScoreTable ParseHighScores(std::span<const uint8_t> bytes, std::string_view defaultName);
// The records the high-score screen shows: those before the first whose score is not above 0.
int ShownHighScores(const HighScoreTable& table);
// Exactly 360 bytes; each name cut to 31 characters and its zero, as every table the game writes.
std::vector<uint8_t> SerialiseHighScores(const HighScoreTable& table);

// What reading the file found. A file that is there but cannot be read as the table holds what a person
// kept, or something that is not ours: it is never written over.
enum class HighScoreFileState : int32_t {
    kRead = 0,       // read (a short file too: the records it lacks are default ones; records in any order)
    kNoFile = 1,     // nothing there: ten default records, and a win makes the file
    kUnreadable = 2, // there, but not readable (permission, not a plain file, larger than the table, a
                     // read error): kept as it is
};

// The file at `path`, the one reader of it (the high-score screen's and the winner's entry). A missing file
// and an unreadable one both read as ten default records; `state` (may be null) tells them apart.
HighScoreTable ReadHighScores(std::string_view path, std::string_view defaultName,
                              HighScoreFileState* state = nullptr);
// Replaces the file; false (and nothing written) when it cannot be written, `why` (may be null) saying why.
bool WriteHighScores(std::string_view path, const HighScoreTable& table, os::WriteFailure* why = nullptr);

// Enters {score, name} in front of the first record with a lower score (behind equal ones); record 9 drops
// out. Returns the place taken, or -1 when the score is not among the ten best (the table is unchanged).
int EnterHighScore(HighScoreTable& table, int32_t score, std::string_view name);

// How the end-of-game entry went.
enum class HighScoreEntry : int32_t {
    kEntered = 0,      // the score took a place and the file was written
    kNotAmongBest = 1, // the score is below the ten best: the file is not written
    kFileKept = 2,     // the file could not be read: it is kept as it is and nothing is entered
    kWriteFailed = 3,  // the score took a place but the file could not be written
};
struct HighScoreRecording {
    HighScoreEntry fEntry = HighScoreEntry::kNotAmongBest;
    os::WriteFailure fWhy = os::WriteFailure::kNone; // of kWriteFailed
};

// The end-of-game entry: reads the table, enters the score when it belongs there and writes the table back.
// Returns the place taken, or -1 when the score did not enter (the file is not written then); `outcome`
// (may be null) says how it went, a failure to tell the person.
int RecordHighScore(std::string_view path, int32_t score, std::string_view name, std::string_view defaultName,
                    HighScoreRecording* outcome = nullptr);
// What the person is told of an entry that failed (kFileKept, kWriteFailed), in the texts of list 10039
// read through `entry` (entry n of the list); empty for one that did not fail.
std::string HighScoreFailureText(const HighScoreRecording& outcome, int32_t score, std::string_view path,
                                 const std::function<std::string(int)>& entry);
