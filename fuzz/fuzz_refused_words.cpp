// Fuzz target: the refused-word list from arbitrary text, and the filter with the list it gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/MessageBox.h"
#include "worldgen/UPlaceNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    if (!ParseOffensiveWords(text, words)) return 0;
    if (words.size() > static_cast<size_t>(kMaxOffensiveWords)) std::abort();
    for (const std::string& word : words)
        if (word.empty() || word.size() > kMaxOffensiveWordLength) std::abort();
    SetOffensiveWords(words);
    IsOffensiveName(text);
    return 0;
}
