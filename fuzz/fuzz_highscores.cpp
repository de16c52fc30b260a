// Fuzz target: the high-score table from arbitrary file bytes (the one reader of the file, for the
// high-score screen and a winner's entry alike), written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "oslayer/Bytes.h"
#include "oslayer/MessageBox.h"
#include "world/savedgame/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    const HighScoreTable table = ParseHighScores(std::span<const uint8_t>(data, size), "Nobody");
    for (const HighScoreRec& rec : table)
        if (rec.fName.size() > static_cast<size_t>(kHighScoreNameBytes)) std::abort();
    // The screen shows the leading records above 0, never more than the table holds.
    const int shown = ShownHighScores(table);
    if (shown < 0 || shown > kNumHighScores) std::abort();
    for (int i = 0; i < shown; ++i)
        if (table[i].fScore <= 0) std::abort();
    if (shown < kNumHighScores && table[shown].fScore > 0) std::abort();
    // Every record whose score the bytes hold has that score, in the file's order, whatever it is.
    for (size_t i = 0; i < size_t(kNumHighScores); ++i) {
        const size_t at = i * kHighScoreRecBytes;
        const int32_t expected = at + 4 <= size ? os::LoadI32LE(data + at) : 0;
        if (table[i].fScore != expected) std::abort();
    }
    // What was read writes back to exactly the file's size and reads back the same, each name cut to the 31
    // characters a table the game writes holds.
    const std::vector<uint8_t> bytes = SerialiseHighScores(table);
    if (bytes.size() != static_cast<size_t>(kHighScoreFileBytes)) std::abort();
    const HighScoreTable again = ParseHighScores(bytes, "Nobody");
    for (int i = 0; i < kNumHighScores; ++i)
        if (again[i].fScore != table[i].fScore || again[i].fName != table[i].fName.substr(0, kHighScoreNameMax))
            std::abort();
    return 0;
}
