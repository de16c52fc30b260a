// The place-name generator: names of countries, provinces, seas, worlds, ships and admirals in 18 styles,
// each country with its own sound, and the filter that refuses names holding an offensive word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/WorldHelpers.h"
#include "world/text/TextFormat.h"

constexpr int kNumNameStyles = 18;
constexpr int kNumNamedCountries = kNumCountries;

// The naming style of each country id (0-6 great powers, 7-22 minor nations). Style 3 belongs to nobody.
constexpr int16_t kNameStyleByCountry[kNumNamedCountries] = {
    0, 9, 16, 14, 17, 8, 2, 5, 12, 11, 13, 6, 6, 6, 6, 4, 7, 1, 1, 10, 15, 10, 10,
};

// The language manager's naming index when its grammar table sets none, and the index used when there is no
// language manager at all.
constexpr int kDefaultNamingIndex = 6;
constexpr int kNoLanguageNamingIndex = 2;
// The style a style number or naming index that is out of range falls back to.
constexpr int kDefaultNameStyle = kNameStyleByCountry[kDefaultNamingIndex]; // 2

constexpr int kListHistoricalCountryNames = 10005; // item = country id
constexpr int kListHistoricalProvinceNames = 8000; // + country id; items from 1
constexpr size_t kMaxCountryNameLength = 12;       // a new world's country names are drawn again when longer

// The refused words: at most 33, each an upper-case letter and lower-case letters. The default data set
// ships them as a text file, one word a line.
constexpr int kMaxOffensiveWords = 33;
constexpr size_t kMaxOffensiveWordLength = 31;
constexpr std::string_view kOffensiveWordsPath = "Data/refused.txt";

// What the generator asks of the game. The game-state manager sets the flags and the list source, the
// language manager its naming index (none while there is no language manager).
struct PlaceNameContext {
    bool fHistoricalNames = false;   // countries and provinces take the historical lists' names
    bool fLoadingSavedGame = false;  // country names keep their first draw whatever its length
    std::optional<int> fNamingIndex; // country id standing for the installed language
    ListStringSource fListString;    // item (0-based) of a string list
};
extern PlaceNameContext gPlaceNameContext;

// Per country, the list index of the last historical province name handed out; 0 at start and after a reset.
extern uint16_t gProvinceNameCounters[kNumNamedCountries];

// --- The refused words

// Parses the text of the refused-word file: one word a line; blank lines and lines starting with '#' are
// skipped; a trailing carriage return and surrounding blanks are dropped. False with `error` set when a word
// is malformed or there are more than 33.
bool ParseOffensiveWords(std::string_view text, std::vector<std::string>& words,
                         std::string* error = nullptr);
// Reads and installs the file (kOffensiveWordsPath by default). On failure the list installed before stays.
// The game's start-up reads it as it opens its modules: a missing, damaged or oversized list stops the start
// with the missing- or refused-file message, as a module does.
bool LoadOffensiveWords(std::string_view path = kOffensiveWordsPath, std::string* error = nullptr);
// Installs `words` as given (the tests feed lists directly).
void SetOffensiveWords(std::vector<std::string> words);
// The list in use. Programs that make names without the game's start-up (the headless computer-only game,
// the tools) have the file read once on first use; when there is none, their names go unfiltered.
const std::vector<std::string>& OffensiveWords();

// The list as it stands, without the first-use read (fInstalled false: nothing read or set yet), and that
// state put back: for a program that installs a list of its own for a while.
struct OffensiveWordList {
    std::vector<std::string> fWords;
    bool fInstalled = false; // set by a load, a SetOffensiveWords or the first-use read
};
OffensiveWordList CurrentOffensiveWords();
void RestoreOffensiveWords(OffensiveWordList list);

// True when any refused word occurs in `name` as a substring, bytes compared exactly.
bool IsOffensiveName(std::string_view name);

// --- Names

// A new name of style `style` modulo 18 in `out`, drawn from gNameSeed; drawn again while it is refused.
// A negative style is refused and the default style used instead.
void MakePlaceName(std::string& out, int16_t style);
std::string MakePlaceName(int16_t style);

// A country's name for a new world: the historical list's item, or a drawn name of its style of at most 12
// characters (any length while a saved game is opened). The world's MakeCountryName answers with this once
// InstallWorldNaming (worldgen/URandomWorld.h) has run.
void GenerateCountryName(std::string& out, int country);
// Country -1 resets the historical counters and leaves `out` alone; otherwise a name for a province owned by
// `country`: the next item of its historical list, or a drawn name of its style.
void MakeProvinceName(std::string& out, int16_t country);
// A drawn name in the style of `country`, without length limit or historical lists (ships, admirals, units).
// The world's MakeNameForCountry answers with this once InstallWorldNaming has run.
void GenerateNameForCountry(std::string& out, int country);
// A drawn name in the style of the installed language.
void MakeNameForLanguage(std::string& out);

