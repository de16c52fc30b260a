// The scenario description files read bounded: line ends and the '^' line break, sections cut at their
// limits, difficulties and the first power checked against their ranges; the title line; the list of
// titles; the map art sets; the random-map set-up's checks of a typed name and a stored difficulty.
#include "screens/shell/ScenarioChooser.h"

#include "screens/shell/RandomMapSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the description parser, the title reader, the text list and two small range checks on
// literal input, without opening a file. Bytes turns a literal into the byte vector the parsers
// take, so a test controls the exact line ends and '#' marks. The parser tests compare fields of
// the returned ScenarioDescription, and the list test appends rows until the list takes no more.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ScenarioDescriptionTest, TextsKeepTheirWordsWithLineBreaksAndBlanks)
{
    // The text up to the first '#' is dropped. '^' turns into '\r', while '\r' and '\n' each turn
    // into a blank, hence the two blanks before "three". The eighth number names the first power:
    // 3, whose own level 4 may be chosen.
    const ScenarioDescription d = ParseScenarioDescription(
        Bytes("Title line\nmore before the mark#One^Two\r\nthree#p0#p1#p2#p3#p4#p5#p6#\n2 -1 0 4 3 1 2 3\n"));
    EXPECT_EQ(d.fGeneral, "One\rTwo  three");
    EXPECT_EQ(d.fPowers[0], "p0");
    EXPECT_EQ(d.fPowers[6], "p6");
    EXPECT_EQ(d.fDifficulty, (std::array<int32_t, 7>{2, -1, 0, 4, 3, 1, 2}));
    EXPECT_EQ(d.fFirstPower, 3);
}

TEST(ScenarioDescriptionTest, ASectionAtItsLimitIsCutAndTheRestBeginsTheNext)
{
    const std::string general(kScenarioGeneralChars + 5, 'g');
    const std::string power(kScenarioPowerChars, 'p');
    // The overflow and the empty section each use up one power, so b lands in fPowers[3] where an
    // uncut text would put it in fPowers[1].
    const ScenarioDescription d =
        ParseScenarioDescription(Bytes("T#" + general + "#" + power + "#b#c#d#e#f#g#\n0 0 0 0 0 0 0 0"));
    EXPECT_EQ(d.fGeneral.size(), size_t(kScenarioGeneralChars));
    // The five characters over the limit open the first power's section.
    EXPECT_EQ(d.fPowers[0], "ggggg");
    // A section exactly at its limit leaves its '#' to end an empty next section.
    EXPECT_EQ(d.fPowers[1], power);
    EXPECT_EQ(d.fPowers[2], "");
    EXPECT_EQ(d.fPowers[3], "b");
}

TEST(ScenarioDescriptionTest, DifficultiesAndTheFirstPowerAreCheckedAgainstTheirRanges)
{
    struct Case {
        const char* what;
        std::string numbers;
        std::array<int32_t, 7> difficulty;
        int32_t first;
    };
    // Levels outside -1 to 4 become -1. A first power that is out of range or barred gives way to
    // the lowest one that may be chosen: "5 -2 9 1 ..." bars 0 to 2, so 0 becomes 3.
    const Case kCases[] = {
        {"in range", "1 1 1 1 1 1 1 6", {1, 1, 1, 1, 1, 1, 1}, 6},
        {"levels out of range may not be chosen", "5 -2 9 1 1 1 1 0", {-1, -1, -1, 1, 1, 1, 1}, 3},
        {"a first power that may not be chosen", "-1 2 2 2 2 2 2 0", {-1, 2, 2, 2, 2, 2, 2}, 1},
        {"a first power out of range", "2 2 2 2 2 2 2 7", {2, 2, 2, 2, 2, 2, 2}, 0},
        {"no power may be chosen", "-1 -1 -1 -1 -1 -1 -1 0", {-1, -1, -1, -1, -1, -1, -1}, -1},
        {"missing numbers read as normal", "3 3", {3, 3, 2, 2, 2, 2, 2}, 0},
        {"no numbers at all", "", {2, 2, 2, 2, 2, 2, 2}, 0},
        {"a huge number", "99999999999999 1 1 1 1 1 1 1", {-1, 1, 1, 1, 1, 1, 1}, 1},
    };
    for (const Case& c : kCases) {
        const ScenarioDescription d = ParseScenarioDescription(Bytes("T#g#a#b#c#d#e#f#h#" + c.numbers));
        EXPECT_EQ(d.fDifficulty, c.difficulty) << c.what;
        EXPECT_EQ(d.fFirstPower, c.first) << c.what;
    }
}

TEST(ScenarioDescriptionTest, AFileWithoutSectionsReadsAsEmptyTexts)
{
    // Without numbers the levels default to 2, so power 0 may be chosen and is the first.
    for (const std::string text : {"", "Only a title", "T#general only"}) {
        const ScenarioDescription d = ParseScenarioDescription(Bytes(text));
        for (const std::string& p : d.fPowers) EXPECT_EQ(p, "") << text;
        EXPECT_EQ(d.fFirstPower, 0) << text;
    }
}

TEST(ScenarioDescriptionTest, TheTitleIsTheFirstLineKeptToSixtyThreeCharacters)
{
    EXPECT_EQ(ScenarioTitle(Bytes("The Concert\r\nrest")), "The Concert");
    EXPECT_EQ(ScenarioTitle(Bytes(std::string(100, 'x'))), std::string(kScenarioTitleChars, 'x'));
    EXPECT_EQ(ScenarioTitle(Bytes("")), "");
}

TEST(TextListTest, RowsHoldAtMostSixtyThreeCharactersUpToTheLineEndAndSixtyFourRows)
{
    TTextList list;
    list.AppendLine("First\nsecond line");
    list.AppendLine(std::string(80, 'y'));
    EXPECT_EQ(list.Title(0), "First");
    EXPECT_EQ(list.Title(1), std::string(63, 'y'));
    EXPECT_EQ(list.fTitles[1][63], '\0');
    // Two rows are in already, so n equals the row index; 64 to 69 find the list full and are
    // dropped.
    for (int n = 2; n < 70; ++n) list.AppendLine("row " + std::to_string(n));
    EXPECT_EQ(list.fCount, kMaxScenarios);
    EXPECT_EQ(list.Title(63), "row 63");
    EXPECT_EQ(list.Title(64), "");
}

TEST(ScenarioDescriptionTest, MapArtSetsByScenarioNumber)
{
    const int32_t expected[] = {1, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (int32_t n = 0; n < 16; ++n) EXPECT_EQ(ScenarioPictureSet(n), expected[n]) << n;
    // -1 marks a number without a set, since 0 is a real set.
    EXPECT_EQ(ScenarioPictureSet(16), -1);
    EXPECT_EQ(ScenarioPictureSet(63), -1);
}

TEST(RandomMapSetupTest, AStoredDifficultyOutOfRangeTakesTheDefault)
{
    for (int32_t v : {0, 1, 2, 3, 4}) EXPECT_EQ(CheckedDifficulty(v), v);
    // 257 has the low byte 1, so a check made after narrowing to a byte would let it through.
    for (int32_t v : {-1, 5, 257, -32768}) EXPECT_EQ(CheckedDifficulty(v), kDefaultDifficulty) << v;
}

} // namespace
