// Fuzz target: the high-score table from arbitrary file bytes (the one reader of the file, for the
// high-score screen and a winner's entry alike), written back and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "oslayer/MessageBox.h"
#include "world/savedgame/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    const HighScoreTable table = ParseHighScores(std::span<const uint8_t>(data, size), "Nobody");
    for (const HighScoreRec& rec : table)
        if (rec.fName.size() > static_cast<size_t>(kHighScoreNameMax)) std::abort();
    // The screen shows the leading records above 0, never more than the table holds.
    const int shown = ShownHighScores(table);
    if (shown < 0 || shown > kNumHighScores) std::abort();
    for (int i = 0; i < shown; ++i)
        if (table[i].fScore <= 0) std::abort();
    if (shown < kNumHighScores && table[shown].fScore > 0) std::abort();
    // A file whose records stand best first (the only ones a win enters into) parses to records best first,
    // as far as its bytes reach; the records it lacks are 0 and come after.
    const std::span<const uint8_t> bytesIn(data, size);
    if (HighScoresInOrder(bytesIn)) {
        const size_t present =
            std::min<size_t>((size + kHighScoreRecBytes - 4) / kHighScoreRecBytes, kNumHighScores);
        for (size_t i = 1; i < present; ++i)
            if (table[i].fScore > table[i - 1].fScore) std::abort();
    }
    // What was read writes back to exactly the file's size and reads back the same.
    const std::vector<uint8_t> bytes = SerialiseHighScores(table);
    if (bytes.size() != static_cast<size_t>(kHighScoreFileBytes)) std::abort();
    const HighScoreTable again = ParseHighScores(bytes, "Nobody");
    for (int i = 0; i < kNumHighScores; ++i)
        if (again[i].fScore != table[i].fScore || again[i].fName != table[i].fName) std::abort();
    return 0;
}
