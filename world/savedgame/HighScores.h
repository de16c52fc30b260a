// The high-score table "Data/scores.dat": the ten best winning scores with the winners' names, best first.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int kNumHighScores = 10;
constexpr int kHighScoreNameBytes = 32;                                  // name with its terminating zero
constexpr int kHighScoreNameMax = kHighScoreNameBytes - 1;               // 31 characters
constexpr int kHighScoreRecBytes = 4 + kHighScoreNameBytes;              // 36
constexpr int kHighScoreFileBytes = kNumHighScores * kHighScoreRecBytes; // 360, no header
constexpr std::string_view kScoresPath = "Data/scores.dat";

// The string list item whose text names a table place nobody has won yet.
constexpr int kListHighScoreTexts = 10039;
constexpr int kHighScoreDefaultNameItem = 13;

// One record; 36 bytes on disk, in this order.
struct HighScoreRec {
    int32_t fScore = 0; // signed, little-endian
    std::string fName;  // up to 31 characters; on disk 32 bytes, zero-terminated, zero-filled after
};

// Records in descending order of score; among equal scores the earlier entry comes first.
using HighScoreTable = std::array<HighScoreRec, kNumHighScores>;

// The table from the file's bytes. Record i is taken when its 4-byte score is present; its name is read as
// far as the bytes go (up to 32) and ends at its first zero, or after 31 characters. Records the bytes do
// not reach become score 0 with `defaultName`. Bytes past the tenth record are ignored.
HighScoreTable ParseHighScores(std::span<const uint8_t> bytes, std::string_view defaultName);
// The records the high-score screen shows: those before the first whose score is not above 0.
int ShownHighScores(const HighScoreTable& table);
// Exactly 360 bytes.
std::vector<uint8_t> SerialiseHighScores(const HighScoreTable& table);

// The file at `path`, the one reader of it (the high-score screen's and the winner's entry): its first 360
// bytes, whatever its size; a missing or unreadable file (a pipe, a folder) reads as ten default records.
HighScoreTable ReadHighScores(std::string_view path, std::string_view defaultName);
// Replaces the file; false (and nothing written) when it cannot be written.
bool WriteHighScores(std::string_view path, const HighScoreTable& table);

// Enters {score, name} in front of the first record with a lower score (behind equal ones); record 9 drops
// out. Returns the place taken, or -1 when the score is not among the ten best (the table is unchanged).
int EnterHighScore(HighScoreTable& table, int32_t score, std::string_view name);

// The end-of-game entry: reads the table, enters the score when it belongs there and writes the table back.
// Returns the place taken, or -1 when the score did not enter (the file is not written then).
int RecordHighScore(std::string_view path, int32_t score, std::string_view name,
                    std::string_view defaultName);
