// The place-name generator: the example names, the draw counts, the dispatcher's range rules, the refused
// words, historical names and the length limit of country names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "worldgen/NameChainStyles.h"
#include "worldgen/NamePatternStyles.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

namespace {

// The state `draws` steps after `seed`.
uint32_t StateAfter(uint32_t seed, int draws)
{
    SeededRandom rng(seed);
    for (int i = 0; i < draws; ++i) rng.Next();
    return rng.GetState();
}

std::string NameFrom(uint32_t seed, int16_t style)
{
    gNameSeed.SetState(seed);
    return MakePlaceName(style);
}

// Every test starts from the default data set's word list and no historical names.
class PlaceNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadOffensiveWords(std::string(TV_SOURCE_DIR) + "/data/names/refused.txt", &error))
            << error;
        gPlaceNameContext = PlaceNameContext{};
    }
    void TearDown() override { gPlaceNameContext = PlaceNameContext{}; }
};

struct ExampleCase {
    uint32_t seed;
    int16_t style;
    const char* name;
    int draws; // steps of gNameSeed the name takes
};

const ExampleCase kExampleCases[] = {
    {1, 17, "Ausbopparg", 7},  {1, 2, "Woopnist", 7},
    {1, 13, "Hia Ding", 6}, // pattern "Ku/Gvl": the break takes no draw
    {1, 8, "Dona", 7},      // six for the chain, one for the saint prefix
    {1, 0, "Dus", 6},       // five for a three-part chain, one hyphen draw that is not 0
    {1, 1, "Trambassia", 8},   {2, 0, "Here-Chave", 13}, // six for "Here", the hyphen draw, six for "Chave"
    {13, 8, "San Centano", 9},
};

TEST_F(PlaceNamesTest, ExampleNames)
{
    for (const ExampleCase& c : kExampleCases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " style " << c.style);
        EXPECT_EQ(NameFrom(c.seed, c.style), c.name);
        EXPECT_EQ(gNameSeed.GetState(), StateAfter(c.seed, c.draws));
    }
    EXPECT_EQ(StateAfter(1, 7), 1153135800u);
}

TEST_F(PlaceNamesTest, StyleIsTakenModulo18)
{
    EXPECT_EQ(NameFrom(1, 18), NameFrom(1, 0));
    EXPECT_EQ(NameFrom(1, 35), NameFrom(1, 17));
    EXPECT_EQ(NameFrom(1, 35), "Ausbopparg");
    for (int16_t style = 0; style < kNumNameStyles; ++style) {
        EXPECT_EQ(NameFrom(99, style), NameFrom(99, int16_t(style + 18 * 7))) << style;
        EXPECT_FALSE(NameFrom(99, style).empty()) << style;
    }
}

TEST_F(PlaceNamesTest, NegativeStyleFallsBackToTheDefaultStyle)
{
    // With the default word list "Woopnist" passes; with "Woop" refused, a negative style must still end.
    EXPECT_EQ(NameFrom(1, -1), "Woopnist");
    EXPECT_EQ(NameFrom(1, -32768), "Woopnist");
    SetOffensiveWords({"Woop"});
    std::string out = "Woop";
    gNameSeed.SetState(1);
    MakePlaceName(out, -5);
    EXPECT_NE(out.find_first_not_of(' '), std::string::npos);
    EXPECT_FALSE(IsOffensiveName(out));
}

TEST_F(PlaceNamesTest, SameSeedSameName)
{
    for (int16_t style = 0; style < kNumNameStyles; ++style) {
        for (uint32_t seed : {3u, 1000u, 0xDEADBEEFu}) {
            const std::string first = NameFrom(seed, style);
            const uint32_t after = gNameSeed.GetState();
            EXPECT_EQ(NameFrom(seed, style), first);
            EXPECT_EQ(gNameSeed.GetState(), after);
        }
    }
}

TEST_F(PlaceNamesTest, ARefusedNameIsDrawnAgainFromTheAdvancedState)
{
    SetOffensiveWords({"Woop"});
    // The rejected attempt took seven draws; the second attempt starts where it ended.
    SetOffensiveWords({});
    const std::string second = NameFrom(1153135800u, 2);
    const uint32_t afterSecond = gNameSeed.GetState();
    SetOffensiveWords({"Woop"});
    EXPECT_EQ(NameFrom(1, 2), second);
    EXPECT_EQ(gNameSeed.GetState(), afterSecond);
}

TEST_F(PlaceNamesTest, AListThatRefusesEverythingStillEnds)
{
    std::vector<std::string> capitals;
    for (char c = 'A'; c <= 'Z'; ++c) capitals.push_back(std::string(1, c));
    SetOffensiveWords(capitals);
    gNameSeed.SetState(1);
    std::string out;
    MakePlaceName(out, 2); // returns after its last attempt instead of hanging
    EXPECT_FALSE(out.empty());
}

struct FilterCase {
    const char* name;
    bool refused;
};

const FilterCase kFilterCases[] = {
    {"Shitland", true},    {"Great Turdia", true}, // after the blank of a two-word name
    {"Dona-Wanker", true},                         // after a hyphen
    {"Pashit", false},                             // lower case inside a word passes
    {"Scunthorpe", false}, {"SHIT", false},        // bytes compared exactly
    {"Woopnist", false},   {"", false},
};

TEST_F(PlaceNamesTest, OffensiveWordFilter)
{
    ASSERT_EQ(OffensiveWords().size(), size_t(kMaxOffensiveWords));
    for (const FilterCase& c : kFilterCases) EXPECT_EQ(IsOffensiveName(c.name), c.refused) << c.name;
    for (const std::string& word : OffensiveWords()) EXPECT_TRUE(IsOffensiveName(word)) << word;
}

struct WordFileCase {
    const char* what;
    const char* text;
    bool ok;
    size_t words;
};

const WordFileCase kWordFileCases[] = {
    {"plain", "Foo\nBar\n", true, 2},
    {"comments, blanks and carriage returns", "# note\r\n\r\n  Foo \r\nBar", true, 2},
    {"empty", "", true, 0},
    {"lower-case start", "foo\n", false, 0},
    {"capital inside", "FoO\n", false, 0},
    {"blank inside", "Foo bar\n", false, 0},
    {"control character", "Fo\x01o\n", false, 0},
    {"too long", "Abcdefghijklmnopqrstuvwxyzabcdef\n", false, 0}, // 32 characters
};

TEST_F(PlaceNamesTest, WordFileParsing)
{
    for (const WordFileCase& c : kWordFileCases) {
        std::vector<std::string> words = {"Keep"};
        std::string error;
        EXPECT_EQ(ParseOffensiveWords(c.text, words, &error), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(words.size(), c.words) << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(words, std::vector<std::string>{"Keep"}) << c.what; // untouched on failure
        }
    }

    std::string many;
    for (int i = 0; i < kMaxOffensiveWords; ++i)
        many += std::string{'W', char('a' + i % 26), char('a' + i / 26), '\n'};
    std::vector<std::string> words;
    EXPECT_TRUE(ParseOffensiveWords(many, words));
    EXPECT_EQ(words.size(), size_t(kMaxOffensiveWords));
    EXPECT_FALSE(ParseOffensiveWords(many + "Wone\n", words));
}

TEST_F(PlaceNamesTest, WordFileLoading)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tv_refused_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "refused.txt").string();
    {
        std::ofstream(path) << "Woop\n";
    }
    std::string error;
    ASSERT_TRUE(LoadOffensiveWords(path, &error)) << error;
    EXPECT_TRUE(IsOffensiveName("Woopnist"));

    // A missing or malformed file keeps the list that was there.
    EXPECT_FALSE(LoadOffensiveWords((folder / "missing.txt").string(), &error));
    {
        std::ofstream(path) << "bad\n";
    }
    EXPECT_FALSE(LoadOffensiveWords(path, &error));
    EXPECT_TRUE(IsOffensiveName("Woopnist"));
    {
        std::ofstream(path) << std::string(100000, '#');
    }
    EXPECT_FALSE(LoadOffensiveWords(path, &error));
    std::filesystem::remove_all(folder);
}

// --- Countries, provinces and the language

std::map<std::pair<int, int>, std::string> gListItems;
std::string TestLists(int list, int index)
{
    auto it = gListItems.find({list, index});
    return it == gListItems.end() ? std::string() : it->second;
}

TEST_F(PlaceNamesTest, HistoricalNamesMakeNoDraw)
{
    gListItems = {{{10005, 0}, "Albion"}, {{8003, 1}, "First"}, {{8003, 2}, "Second"}, {{8003, 3}, "Third"}};
    gPlaceNameContext.fHistoricalNames = true;
    gPlaceNameContext.fListString = TestLists;
    gNameSeed.SetState(42);

    std::string out;
    GenerateCountryName(out, 0);
    EXPECT_EQ(out, "Albion");
    MakeProvinceName(out, -1);
    for (const char* expected : {"First", "Second", "Third", ""}) {
        MakeProvinceName(out, 3);
        EXPECT_EQ(out, expected);
    }
    EXPECT_EQ(gProvinceNameCounters[3], 4);
    EXPECT_EQ(gNameSeed.GetState(), 42u);

    out = "untouched";
    MakeProvinceName(out, -1); // a reset leaves the text alone
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(gProvinceNameCounters[3], 0);
    MakeProvinceName(out, 3);
    EXPECT_EQ(out, "First");
}

TEST_F(PlaceNamesTest, GeneratedCountryAndProvinceNames)
{
    for (int country = 0; country < kNumNamedCountries; ++country) {
        // A province takes a plain name of the country's style; so does MakeNameForCountry.
        gNameSeed.SetState(7 + country);
        std::string province;
        MakeProvinceName(province, int16_t(country));
        EXPECT_EQ(province, NameFrom(7 + country, kNameStyleByCountry[country])) << country;
        std::string other;
        gNameSeed.SetState(7 + country);
        GenerateNameForCountry(other, country);
        EXPECT_EQ(other, province) << country;
    }

    // Country names of a new world are at most 12 characters; while a saved game is opened, the first
    // name stands.
    bool sawLong = false;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        std::string first;
        gNameSeed.SetState(seed);
        MakePlaceName(first, kNameStyleByCountry[4]);
        std::string out;
        gNameSeed.SetState(seed);
        GenerateCountryName(out, 4);
        EXPECT_LE(out.size(), kMaxCountryNameLength) << seed;
        gPlaceNameContext.fLoadingSavedGame = true;
        gNameSeed.SetState(seed);
        GenerateCountryName(out, 4);
        gPlaceNameContext.fLoadingSavedGame = false;
        EXPECT_EQ(out, first) << seed;
        sawLong = sawLong || first.size() > kMaxCountryNameLength;
    }
    EXPECT_TRUE(sawLong); // the limit was put to work
}

TEST_F(PlaceNamesTest, CountryOutOfRangeUsesTheDefaultStyle)
{
    std::string out;
    gNameSeed.SetState(1);
    GenerateNameForCountry(out, 23);
    EXPECT_EQ(out, "Woopnist");
    gNameSeed.SetState(1);
    MakeProvinceName(out, -2);
    EXPECT_EQ(out, "Woopnist");
    gPlaceNameContext.fHistoricalNames = true;
    gNameSeed.SetState(1);
    MakeProvinceName(out, 99); // no historical list, no counter past the table
    EXPECT_EQ(out, "Woopnist");
}

struct LanguageCase {
    const char* what;
    std::optional<int> index;
    int16_t style;
};

const LanguageCase kLanguageCases[] = {
    {"no language manager: entry 2", std::nullopt, 16},
    {"no naming line in the grammar: entry 6", 6, 2},
    {"a naming line for country 4", 4, 17},
    {"an index past the table", 23, 2},
    {"a negative index", -1, 2},
};

TEST_F(PlaceNamesTest, NameForLanguage)
{
    for (const LanguageCase& c : kLanguageCases) {
        gPlaceNameContext.fNamingIndex = c.index;
        gNameSeed.SetState(1);
        std::string out;
        MakeNameForLanguage(out);
        EXPECT_EQ(out, NameFrom(1, c.style)) << c.what;
    }
}

// --- The styles' shapes

bool IsVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

TEST_F(PlaceNamesTest, CapitalsOnlyStartWords)
{
    SetOffensiveWords({});
    for (int16_t style = 0; style < kNumNameStyles; ++style) {
        gNameSeed.SetState(2024);
        for (int i = 0; i < 2000; ++i) {
            const std::string name = MakePlaceName(style);
            ASSERT_FALSE(name.empty());
            for (size_t k = 0; k < name.size(); ++k) {
                const char c = name[k];
                if (c < 'A' || c > 'Z') continue;
                const bool wordStart = k == 0 || name[k - 1] == ' ' || name[k - 1] == '-' ||
                                       (name[k - 1] == '\'' && (k == 1 || name[k - 2] == ' '));
                ASSERT_TRUE(wordStart) << "style " << style << ": " << name;
            }
        }
    }
}

TEST_F(PlaceNamesTest, ChainStyleShapes)
{
    SetOffensiveWords({});
    for (int16_t style : {1, 8}) {
        gNameSeed.SetState(5);
        for (int i = 0; i < 3000; ++i) {
            const std::string name = MakePlaceName(style);
            EXPECT_TRUE(IsVowel(name.back())) << "style " << style << ": " << name; // always a vowel ending
        }
    }
}

TEST_F(PlaceNamesTest, TailRuleDraws)
{
    SetOffensiveWords({});
    int longBases = 0, shortBases = 0;
    for (uint32_t seed = 1; seed < 2000; ++seed) {
        // Style 0: a base of 9 or more characters takes no hyphen draw; a shorter one takes exactly one.
        SeededRandom base(seed);
        const std::string baseName = MakeStyle0BaseName(base);
        const std::string name = NameFrom(seed, 0);
        if (baseName.size() > 8) {
            ++longBases;
            EXPECT_EQ(name, baseName);
            EXPECT_EQ(gNameSeed.GetState(), base.GetState());
        } else {
            ++shortBases;
            EXPECT_EQ(name.substr(0, baseName.size()), baseName);
            if (name == baseName)
                EXPECT_EQ(gNameSeed.GetState(), StateAfter(base.GetState(), 1));
            else
                EXPECT_EQ(name[baseName.size()], '-');
        }

        // Style 8: the prefix draw is always made; only names of at most 9 characters ending in o or a
        // are prefixed.
        SeededRandom chain(seed);
        std::string plain;
        BuildChainName(plain, *FindChainStyle(8), chain);
        const std::string saint = NameFrom(seed, 8);
        EXPECT_EQ(gNameSeed.GetState(), StateAfter(chain.GetState(), 1));
        if (saint != plain) {
            EXPECT_LE(plain.size(), 9u);
            if (plain.back() == 'o')
                EXPECT_EQ(saint, "San " + plain);
            else
                EXPECT_EQ(saint, "Santa " + plain);
        }
    }
    EXPECT_GT(longBases, 0);
    EXPECT_GT(shortBases, 0);
}

// A tiny style whose every table has one entry, to watch the draws of the pattern generator.
constexpr WeightedText kOnePattern[] = {{"Vku/w", 1}};
constexpr WeightedText kPieceV[] = {{"A", 1}};
constexpr WeightedText kPiecek[] = {{"k", 1}};
constexpr PatternLetter kTestLetters[] = {
    {'V', WeightedTable<WeightedText>{kPieceV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kPiecek}, nullptr, false},
    {'u', {}, "u", true},
    {'/', {}, " ", false},
    {'w', {}, "au", false},
};
constexpr PatternStyle kTestStyle{WeightedTable<WeightedText>{kOnePattern}, kTestLetters};
static_assert(IsComplete(kTestStyle));

TEST_F(PlaceNamesTest, PatternDrawCounting)
{
    SeededRandom rng(1);
    std::string out = "old";
    BuildPatternName(out, kTestStyle, rng);
    EXPECT_EQ(out, "Aku au");
    // The pattern, V, k and the drawing u: four steps; the break and the constant w take none.
    EXPECT_EQ(rng.GetState(), StateAfter(1, 4));
}

} // namespace
