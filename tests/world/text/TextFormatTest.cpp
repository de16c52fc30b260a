// Text formatting: placeholders with and without word forms, money, decimals, ordinals, seasons and the
// diplomatic notices.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "world/text/TextFormat.h"

namespace {

// A small language module: the lists the formatters read.
std::string TestLists(int list, int index)
{
    // Built once, on the first call. Item 3 of list 500 needs its explicit length of 6, because a
    // plain literal would stop at the zero byte after "a" and lose "b[1]".
    static const std::map<std::pair<int, int>, std::string> kItems = {
        {{kListSeasonNames, 0}, "Spring"},
        {{kListSeasonNames, 1}, "Summer"},
        {{kListSeasonNames, 2}, "Fall"},
        {{kListSeasonNames, 3}, "Winter"},
        {{kListCommodityNames, 5}, "Coal"},
        {{kListCommodityNames, 9}, "Lumber"},
        {{kListCommodityNamesInText, 5}, "coal"},
        {{kListCommodityNamesInText, 9}, "lumber"},
        {{kListOrdinalSuffixes, 0}, "[1]st"},
        {{kListOrdinalSuffixes, 1}, "[1]nd"},
        {{kListOrdinalSuffixes, 2}, "[1]rd"},
        {{kListOrdinalSuffixes, 3}, "[1]th"},
        {{500, 0}, "The [1] of [2] ([0])"},
        {{500, 1}, "army"},
        {{500, 2}, "Xandria"},
        {{500, 3}, std::string("a\0b[1]", 6)},
    };
    // A missing entry reads as an empty string, which the missing-item checks in ListTexts rely
    // on.
    auto it = kItems.find({list, index});
    return it == kItems.end() ? std::string() : it->second;
}

// A grammar that shows which form was asked for.
std::string TestForms(std::string_view word, char form)
{
    // The form letter stays visible in the output: "A" asked for in form 'b' gives "A<b>", so a
    // placeholder that skipped the grammar shows up as a bare "A".
    return std::string(word) + "<" + form + ">";
}

struct PlaceholderCase {
    const char* templ;
    const char* expected;
};

// Each row is formatted with the arguments A, B, C and D, so [1] is A and [9] has none. The text
// put in for [0] is not expanded again: "x[0]y" gives "x", then "x[0]y" as it stands, then "y".
const PlaceholderCase kPlaceholderCases[] = {
    {"[1] [2]", "A B"},
    {"[1] [2] ([3] [4])", "A B (C D)"},
    {"[1b]", "A<b>"}, // lower-case letter: a word form
    {"[1B]", "A"},    // upper-case letter: ignored
    {"[x]", ""},      // closed before any digit
    {"[]", ""},
    {"[x1]", "A"},        // characters before the digit are skipped
    {"[2zzz]!", "B<z>!"}, // everything after the form letter up to "]" is ignored
    {"[3 and more]", "C"},
    {"x[0]y", "xx[0]yy"}, // [0] is the template itself
    {"[9]", ""},          // an argument not passed counts as empty
    {"a[1", "aA"},        // an unclosed placeholder ends the text
    {"a[", "a"},
    {"no placeholders", "no placeholders"},
    {"[1][2]", "AB"},
    {"]", "]"},
};

TEST(TextFormatTest, Placeholders)
{
    for (const PlaceholderCase& c : kPlaceholderCases) {
        // The old content proves that the formatter replaces the string instead of appending to
        // it.
        std::string out = "old";
        FormatText(out, c.templ, {"A", "B", "C", "D"}, TestForms);
        EXPECT_EQ(out, c.expected) << "template " << c.templ;

        // The same table runs through the variant that returns an owned character array, so both
        // must read placeholders alike.
        std::unique_ptr<char[]> grammar = FormatGrammarText(c.templ, {"A", "B", "C", "D"}, TestForms);
        ASSERT_TRUE(grammar);
        EXPECT_STREQ(grammar.get(), c.expected) << "template " << c.templ;
    }
}

TEST(TextFormatTest, WordFormWithoutGrammarCopiesTheArgument)
{
    std::string out;
    FormatText(out, "[1a] and [2]", {"Xandria", "Yl"});
    EXPECT_EQ(out, "Xandria and Yl");
}

TEST(TextFormatTest, TemplateEndsAtItsFirstZero)
{
    std::string out;
    // The length of 7 carries the view past the zero byte; without it the view itself would end
    // there and the formatter's own stop would go untested.
    FormatText(out, std::string_view("[1]\0[2]", 7), {"A", "B"});
    EXPECT_EQ(out, "A");
}

TEST(TextFormatTest, ListTexts)
{
    std::string out;
    // Each argument is a list and index pair: [1] becomes "army", [2] becomes "Xandria", and [0]
    // repeats the raw template.
    FormatListText(out, TestLists, 500, 0, {{500, 1}, {500, 2}});
    EXPECT_EQ(out, "The army of Xandria (The [1] of [2] ([0]))");

    // A list item is taken whole, zero bytes included.
    FormatListText(out, TestLists, 500, 3, {{500, 1}});
    // Unlike the view given to FormatText above, the text goes on after the zero: three bytes "a",
    // zero, "b", then the four of "army", make 7.
    EXPECT_EQ(out, std::string("a\0barmy", 7));

    // A missing item gives an empty template or argument.
    FormatListText(out, TestLists, 500, 0, {{500, 99}, {501, 0}});
    // Both arguments are empty but the spaces around them stay, hence the double spaces.
    EXPECT_EQ(out, "The  of  (The [1] of [2] ([0]))");
    FormatListText(out, TestLists, 777, 0, {});
    EXPECT_EQ(out, "");
}

TEST(TextFormatTest, CharBufferGrowsAndReleases)
{
    // Growth happens only when the buffer is full: the first character makes room for 2, the
    // second fits, and the third finds 2 of 2 used and grows it to 6.
    CharBuffer buffer;
    buffer.Append('a');
    EXPECT_EQ(buffer.Capacity(), 2u); // 2 x (0 + 1)
    buffer.Append('b');
    buffer.Append('c');
    EXPECT_EQ(buffer.Capacity(), 6u); // 2 x (2 + 1)
    buffer.Append(std::string(1000, 'x'));
    EXPECT_EQ(buffer.Count(), 1003u);
    EXPECT_GE(buffer.Capacity(), buffer.Count());
    EXPECT_FALSE(buffer.Truncated());
    // Release hands the array to the caller with a closing zero, which strlen needs, and leaves
    // the buffer counting from 0.
    std::unique_ptr<char[]> text = buffer.Release();
    EXPECT_EQ(std::strlen(text.get()), 1003u);
    EXPECT_EQ(std::string(text.get(), 3), "abc");
    EXPECT_EQ(buffer.Count(), 0u);
}

struct MoneyCase {
    int32_t amount;
    const char* expected;
};

// The minus sign goes before the dollar sign. The lowest value is written as a subtraction because
// 2147483648 does not fit an int; its magnitude does not fit int32_t either, so the row covers
// negating it.
const MoneyCase kMoneyCases[] = {
    {0, "$0"},
    {999, "$999"},
    {1000, "$1,000"},
    {-500, "-$500"},
    {123456, "$123,456"},
    {1234567, "$1,234,567"},
    {-1000000, "-$1,000,000"},
    {2147483647, "$2147,483,647"}, // only two separators
    {-2147483647 - 1, "-$2147,483,648"},
};

TEST(TextFormatTest, Money)
{
    for (const MoneyCase& c : kMoneyCases) {
        std::string out;
        FormatMoney(c.amount, out);
        EXPECT_EQ(out, c.expected) << c.amount;
    }
}

struct DecimalCase {
    float value;
    const char* expected;
};

// Values are rounded to two decimals and trailing zeros are dropped: 9.999 becomes 10.00 and
// prints "10". The sign survives a zero whole part, as in -0.25, but not a value that rounds to
// zero, as in -0.001.
const DecimalCase kDecimalCases[] = {
    {12.3f, "12.3"},      {2.05f, "2.05"}, // stored as 2.0499999...; the player reads 2.05
    {1234.5f, "1,234.5"}, {-2.5f, "-2.5"},   {7.0f, "7"},
    {0.5f, "0.5"},        {100.1f, "100.1"}, // stored as 100.0999985...
    {0.0f, "0"},          {3.01f, "3.01"},   {1234567.0f, "1,234,567"},
    {-0.25f, "-0.25"},    {9.999f, "10"}, // rounds up into the whole part
    {-0.001f, "0"},
};

TEST(TextFormatTest, Decimals)
{
    for (const DecimalCase& c : kDecimalCases) {
        std::string out;
        FormatDecimal(c.value, out);
        EXPECT_EQ(out, c.expected) << c.value;
    }
}

// Values too large are held at 2147483647 in either direction, so the negative end is one above
// the lowest int32_t. Not-a-number prints as zero.
TEST(TextFormatTest, DecimalsOutsideTheIntegerRangeAreHeld)
{
    std::string out;
    FormatDecimal(1e30f, out);
    EXPECT_EQ(out, "2147,483,647");
    FormatDecimal(std::numeric_limits<float>::quiet_NaN(), out);
    EXPECT_EQ(out, "0");
    FormatDecimal(-std::numeric_limits<float>::infinity(), out);
    EXPECT_EQ(out, "-2147,483,647");
}

struct OrdinalCase {
    int n;
    const char* expected;
};

// The last digit picks the suffix, except that 11, 12 and 13 themselves take "th"; 111 therefore
// expects "111st". Zero and negative numbers take "th" whatever their last digit.
const OrdinalCase kOrdinalCases[] = {
    {1, "1st"},     {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},   {12, "12th"},
    {13, "13th"},   {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {111, "111st"}, {112, "112nd"},
    {113, "113rd"}, {0, "0th"},   {-1, "-1th"}, {-3, "-3th"},
};

TEST(TextFormatTest, Ordinals)
{
    for (const OrdinalCase& c : kOrdinalCases) {
        std::string out;
        // The list's suffix items are templates: 21 selects item 0, "[1]st", and the number fills
        // [1].
        FormatOrdinal(TestLists, c.n, out);
        EXPECT_EQ(out, c.expected) << c.n;
    }
}

TEST(TextFormatTest, SeasonAndCommodityTexts)
{
    std::string out;
    // The list has only items 0 to 3, so 7 must wrap to 7 modulo 4, which is 3.
    GetSeasonText(TestLists, 7, out);
    EXPECT_EQ(out, "Winter");
    GetSeasonText(TestLists, 0, out);
    EXPECT_EQ(out, "Spring");
    GetList10001Text(TestLists, 9, out);
    EXPECT_EQ(out, "Lumber");
    GetCommodityNameInText(TestLists, 9, out);
    EXPECT_EQ(out, "lumber");
}

struct NoticeCase {
    int16_t code;
    const char* expected;
};

// For codes 301 to 304 the sign tells acceptance from rejection; the shortage, war and money rows
// read the same without it. Codes that match no notice print their magnitude, and 32768 does not
// fit int16_t, so it must be widened before it is negated.
const NoticeCase kNoticeCases[] = {
    {5, "Shortage of coal in Xandria."},
    {-9, "Shortage of lumber in Xandria."},
    {301, "Our power grows! Xandria has accepted our invitation to join our Empire!"},
    {-301, "Xandria has rejected our invitation to join our Empire!"},
    {302, "Xandria has accepted our offer of an alliance"},
    {-302, "Xandria has rejected our offer of an alliance"},
    {303, "Xandria has accepted our offer of a non-aggression pact"},
    {-303, "Xandria has rejected our offer of a non-aggression pact"},
    {304, "Xandria has accepted our offer of a peace treaty."},
    {-304, "Xandria has rejected our offer of a peace treaty."},
    {305, "War! Xandria declares war on us!"},
    {-305, "War! Xandria declares war on us!"},
    {1000, "Xandria grants us $1,000."},
    {-10000, "Xandria grants us $10,000."},
    {6, "TViewMgr::ShowDiplomacyNotices: Xandria policy Num = 6"},
    {-32768, "TViewMgr::ShowDiplomacyNotices: Xandria policy Num = 32768"},
};

TEST(TextFormatTest, DiplomacyNotices)
{
    for (const NoticeCase& c : kNoticeCases) {
        std::string out;
        // The 9 is the same for each row and must not leak into the text: code 5 expects "coal",
        // while item 9 is "lumber".
        ShowDiplomacyNotices(out, DiplomacyNotice{c.code, 9}, "Xandria", TestLists);
        EXPECT_EQ(out, c.expected) << c.code;
    }
}

} // namespace
