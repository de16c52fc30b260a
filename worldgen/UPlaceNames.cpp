// The place-name generator: the dispatcher over the styles, the refused-word filter and the entry points.
#include "worldgen/UPlaceNames.h"

#include "oslayer/Fs.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/NameChainStyles.h"
#include "worldgen/NamePatternStyles.h"
#include "worldgen/SeedText.h"

// Makes place names: a country or language is mapped to a style number, the style's pattern or
// chain builder draws a name from gNameSeed, and the name is drawn again while it holds a refused
// word. With historical names switched on, country and province names of valid country ids come
// from string lists instead and pass neither the builders nor the filter. The refused words sit in
// one shared list, filled by a load, a direct set or the first name check. Names depend on the
// order of calls, since the draws share one seed and the historical province names advance a
// counter per country.
PlaceNameContext gPlaceNameContext;
uint16_t gProvinceNameCounters[kNumNamedCountries] = {};

namespace {

// A refused-word file bigger than this is not a word list.
constexpr size_t kMaxOffensiveWordsFileBytes = 64 * 1024;
// With a sound word list a refused name is rare; a list that refuses nearly everything must still let the
// game go on, so the filter gives up after this many attempts and keeps the last name.
constexpr int kMaxNameAttempts = 10000;

OffensiveWordList& WordList()
{
    static OffensiveWordList list;
    return list;
}

constexpr bool IsUpperAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// `word` must not be empty, because its first character is read unchecked; the parser skips blank
// lines before calling.
bool CheckWord(std::string_view word, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error) *error = std::string("refused word \"") + std::string(word) + "\": " + why;
        return false;
    };
    if (word.size() > kMaxOffensiveWordLength) return fail("longer than 31 characters");
    if (!IsUpperAscii(static_cast<unsigned char>(word[0])))
        return fail("must start with an upper-case letter");
    for (size_t i = 1; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (IsUpperAscii(c)) return fail("only the first letter may be upper-case");
        // The unsigned value matters here: bytes from 0x80 up pass instead of comparing as
        // negative.
        if (c < 0x21) return fail("holds a blank or a control character");
    }
    return true;
}

// The id is checked before it indexes the table: country 7 gives style 5, while -1 or 23 gives the
// default style 2.
int StyleOfCountry(int country)
{
    return IsCountryId(country) ? kNameStyleByCountry[country] : kDefaultNameStyle;
}

// Without a source of its own the generator reads the game's lists.
std::string ListItem(int list, int index)
{
    if (gPlaceNameContext.fListString) return gPlaceNameContext.fListString(list, index);
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
    return out;
}

// A style found in neither table leaves `out` as it was.
void BuildStyleName(std::string& out, int style)
{
    if (const PatternStyle* pattern = FindPatternStyle(style)) {
        BuildPatternName(out, *pattern, gNameSeed);
    } else if (const ChainStyle* chain = FindChainStyle(style)) {
        BuildChainStyleName(out, *chain, gNameSeed);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The refused words

bool ParseOffensiveWords(std::string_view text, std::vector<std::string>& words, std::string* error)
{
    std::vector<std::string> parsed;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline ends at the text's end; `pos` then lands one past it and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        // Blanks are stripped by now, so an indented '#' also starts a comment line.
        if (line.empty() || line.front() == '#') continue;
        if (!CheckWord(line, error)) return false;
        // Checked before adding: the 33rd word is still taken, the 34th fails the whole text.
        if (parsed.size() >= static_cast<size_t>(kMaxOffensiveWords)) {
            if (error) *error = "more than 33 refused words";
            return false;
        }
        parsed.emplace_back(line);
    }
    // Handed over only once every line has passed, so a failed parse leaves the caller's words
    // untouched.
    words = std::move(parsed);
    return true;
}

bool LoadOffensiveWords(std::string_view path, std::string* error)
{
    std::vector<uint8_t> bytes;
    os::ReadFailure why = os::ReadFailure::kNone;
    if (!os::ReadWholeFile(path, bytes, error, kMaxOffensiveWordsFileBytes, &why)) {
        if (why == os::ReadFailure::kTooLarge && error)
            *error = std::string(path) + " is too large for a word list";
        return false;
    }
    std::vector<std::string> words;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParseOffensiveWords(text, words, error)) return false;
    SetOffensiveWords(std::move(words));
    return true;
}

void SetOffensiveWords(std::vector<std::string> words)
{
    OffensiveWordList& list = WordList();
    list.fWords = std::move(words);
    list.fInstalled = true;
}

// The reference is to the shared list itself, so a later set or restore changes what the holder
// sees.
const std::vector<std::string>& OffensiveWords()
{
    OffensiveWordList& list = WordList();
    if (!list.fInstalled) {
        // Set before the load, because a failed load does not set it and each later name check
        // would read the file again.
        list.fInstalled = true; // one attempt only
        LoadOffensiveWords(kOffensiveWordsPath);
    }
    return list.fWords;
}

OffensiveWordList CurrentOffensiveWords()
{
    return WordList();
}

void RestoreOffensiveWords(OffensiveWordList list)
{
    // Putting back a state with fInstalled false also brings back the first-use read.
    WordList() = std::move(list);
}

bool IsOffensiveName(std::string_view name)
{
    // An empty word would be found in every name and refuse them all; SetOffensiveWords does not
    // keep such words out. Case counts: "Mor" refuses "Morton" but not "Armor".
    for (const std::string& word : OffensiveWords())
        if (!word.empty() && name.find(word) != std::string_view::npos) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Names

void MakePlaceName(std::string& out, int16_t style)
{
    // The remainder keeps the sign: 20 gives style 2, while -5 stays negative and takes the
    // default.
    int s = style % kNumNameStyles; // remainder of a signed division
    if (s < 0) s = kDefaultNameStyle;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        BuildStyleName(out, s);
        if (!IsOffensiveName(out)) return;
    }
}

std::string MakePlaceName(int16_t style)
{
    std::string name;
    MakePlaceName(name, style);
    return name;
}

void GenerateCountryName(std::string& out, int country)
{
    if (gPlaceNameContext.fHistoricalNames && IsCountryId(country)) {
        out = ListItem(kListHistoricalCountryNames, country);
        return;
    }
    const int16_t style = static_cast<int16_t>(StyleOfCountry(country));
    MakePlaceName(out, style);
    // The first draw is made even while loading; only the redraws for length are skipped.
    // Otherwise 12 characters pass and 13 are drawn again, each redraw going through the word
    // filter.
    if (gPlaceNameContext.fLoadingSavedGame) return;
    while (out.size() > kMaxCountryNameLength) MakePlaceName(out, style);
}

void MakeProvinceName(std::string& out, int16_t country)
{
    if (country == -1) {
        for (uint16_t& counter : gProvinceNameCounters) counter = 0;
        return;
    }
    if (gPlaceNameContext.fHistoricalNames && IsCountryId(country)) {
        // Raised before use, so the first province after a reset gets item 1: country 7 reads list
        // 8007, items 1, 2 and so on.
        const uint16_t item = ++gProvinceNameCounters[country];
        out = ListItem(kListHistoricalProvinceNames + country, item);
        return;
    }
    MakePlaceName(out, static_cast<int16_t>(StyleOfCountry(country)));
}

void GenerateNameForCountry(std::string& out, int country)
{
    MakePlaceName(out, static_cast<int16_t>(StyleOfCountry(country)));
}

void MakeNameForLanguage(std::string& out)
{
    // No naming index at all gives country 2 and so style 16; an index that is no country id gives
    // country 6 and style 2.
    int index = gPlaceNameContext.fNamingIndex.value_or(kNoLanguageNamingIndex);
    // A naming index from a grammar table that names no country falls back to the default language's.
    if (!IsCountryId(index)) index = kDefaultNamingIndex;
    MakePlaceName(out, kNameStyleByCountry[index]);
}
