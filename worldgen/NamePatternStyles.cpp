// The pattern name styles: their generator and their tables (patterns and pieces, in table order).
#include "worldgen/NamePatternStyles.h"

namespace {

// Pieces of styles 16 and 17 hold the Windows-1252 letters O-umlaut, U-umlaut, sharp s, a-, o- and u-umlaut.
// Style 5
constexpr WeightedText kStyle5Patterns[] = {
    {"Kvkw", 42}, {"Kvkvl", 40}, {"Kvkvkw", 8}, {"Kvkvkvl", 14}, {"Kvkvkvkvl", 1},
};
// Pins the sum of the rows above: 42 + 40 + 8 + 14 + 1 = 105. Changing a weight or dropping a row
// stops the build until this number is changed too. A weight is a share of the total, so "Kvkw"
// has 42 parts in 105 and "Kvkvkvkvl" has 1. Every pattern and piece table below is followed by
// the same kind of check.
static_assert(SumWeights(kStyle5Patterns) == 105);
// Every style 5 pattern uses 'K' once, as its first letter, so this table supplies the capital
// that opens each name. That is also why its total equals the pattern total, 105.
constexpr WeightedText kStyle5LetterK[] = {
    {"J", 10}, {"X", 13}, {"L", 9}, {"Zh", 7}, {"M", 4}, {"B", 4}, {"H", 6}, {"W", 5}, {"T", 8}, {"G", 6},
    {"Ch", 3}, {"Sh", 6}, {"S", 5}, {"K", 2}, {"Q", 3}, {"F", 4}, {"N", 6}, {"Y", 4},
};
static_assert(SumWeights(kStyle5LetterK) == 105);
// Pattern letters are case-sensitive: 'k' has its own lower-case pieces, apart from 'K'. The total
// follows from the patterns: count the 'k's in each pattern, multiply by its weight and add,
// giving 42 * 1 + 40 * 1 + 8 * 2 + 14 * 2 + 1 * 3 = 129. The piece tables of the other styles are
// tied to their patterns in the same way, but a total check looks at one table alone and does not
// notice when this link is lost.
constexpr WeightedText kStyle5Letterk[] = {
    {"z", 1}, {"nx", 4}, {"nzh", 5}, {"ngzh", 5}, {"x", 4}, {"j", 6}, {"ngm", 1}, {"h", 5}, {"ny", 6}, {"ch", 1},
    {"sh", 6}, {"ngx", 3}, {"l", 6}, {"ngsh", 4}, {"ngl", 5}, {"nqzh", 1}, {"zh", 7}, {"ngy", 2}, {"d", 4},
    {"nd", 1}, {"nq", 2}, {"ns", 1}, {"w", 2}, {"t", 2}, {"f", 2}, {"ng", 2}, {"y", 2}, {"nt", 1}, {"ngb", 3},
    {"b", 3}, {"ngh", 4}, {"nj", 2}, {"ngw", 1}, {"c", 1}, {"nz", 1}, {"ngg", 1}, {"ngd", 1}, {"nsh", 4}, {"nw", 1},
    {"nm", 1}, {"nh", 1}, {"ngt", 4}, {"nch", 1}, {"nc", 1}, {"ngj", 2}, {"m", 2}, {"ngp", 1}, {"s", 1}, {"k", 2},
};
static_assert(SumWeights(kStyle5Letterk) == 129);
// The total again counts uses in the patterns: 42 * 1 + 40 * 2 + 8 * 2 + 14 * 3 + 1 * 4 = 184.
constexpr WeightedText kStyle5Letterv[] = {
    {"iao", 2}, {"i", 32}, {"ia", 21}, {"a", 52}, {"e", 21}, {"ei", 6}, {"uo", 2}, {"u", 19}, {"ie", 1}, {"ua", 4},
    {"o", 9}, {"ao", 3}, {"ai", 6}, {"ui", 3}, {"iou", 1}, {"ou", 1}, {"io", 1},
};
static_assert(SumWeights(kStyle5Letterv) == 184);
// 'w' closes a name on a vowel and 'l', below, closes it on a consonant. Each style 5 pattern ends
// in exactly one of them, so the two totals split the pattern total: 50 ("Kvkw" 42, "Kvkvkw" 8) +
// 55 = 105.
constexpr WeightedText kStyle5Letterw[] = {
    {"uo", 2}, {"ou", 14}, {"iao", 3}, {"e", 2}, {"u", 7}, {"i", 9}, {"a", 1}, {"ao", 1}, {"ui", 1}, {"ai", 3},
    {"ei", 3}, {"o", 1}, {"ua", 2}, {"ia", 1},
};
static_assert(SumWeights(kStyle5Letterw) == 50);
constexpr WeightedText kStyle5Letterl[] = {
    {"ng", 33}, {"n", 22},
};
static_assert(SumWeights(kStyle5Letterl) == 55);
// Ties each pattern letter to its source of text. The fields are the letter, its piece table, a
// constant text and a flag for a generator step taken with the constant. A row with pieces can
// leave the constant null because BuildPatternName reads it only when the table is empty. A row
// with an empty table needs a real text, since appending a null char pointer to a std::string is
// undefined.
constexpr PatternLetter kStyle5Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle5LetterK}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle5Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle5Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle5Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle5Letterl}, nullptr, false},
};
// Has static storage like the tables it refers to, so FindPatternStyle can hand out its address
// for the whole run of the program.
constexpr PatternStyle kPatternStyle5{WeightedTable<WeightedText>{kStyle5Patterns}, kStyle5Letters};
// BuildPatternName skips a pattern letter that has no row without reporting it. This check moves
// that mistake to compile time, so a new letter in a pattern needs a row in the letter table
// first.
static_assert(IsComplete(kPatternStyle5));

// Style 6
constexpr WeightedText kStyle6Patterns[] = {
    {"Kvkvl", 11}, {"Vkvl", 10}, {"Kvkvkvl", 14}, {"Kvkw", 3}, {"Vkvkvkvl", 3}, {"Vkvkw", 6}, {"Vkvkvkw", 2},
    {"Vkvkvl", 9}, {"Vkvkvkvkw", 1}, {"Kvkvkvkvl", 5}, {"Kvkvkw", 3}, {"Kvkvkvkw", 2}, {"Kvl", 3},
    {"Kvkvkvl/Kvkvl", 1}, {"Vkw", 1},
};
// "Kvkvkvl/Kvkvl" is the one two-word pattern here. It uses 'K' twice, so the opening tables add
// up to 43 + 32 = 75, one more than the pattern total of 74. The endings do the same: 18 + 57 =
// 75.
static_assert(SumWeights(kStyle6Patterns) == 74);
constexpr WeightedText kStyle6LetterK[] = {
    {"N", 13}, {"K", 7}, {"S", 3}, {"T", 2}, {"Q", 8}, {"Y", 1}, {"Ch", 1}, {"Kh", 1}, {"P", 3}, {"M", 4},
};
static_assert(SumWeights(kStyle6LetterK) == 43);
constexpr WeightedText kStyle6LetterV[] = {
    {"I", 9}, {"Ai", 2}, {"A", 13}, {"Ui", 1}, {"E", 1}, {"U", 6},
};
static_assert(SumWeights(kStyle6LetterV) == 32);
constexpr WeightedText kStyle6Letterk[] = {
    {"ng", 6}, {"n", 16}, {"k", 10}, {"rt", 2}, {"dn", 1}, {"v", 9}, {"l", 13}, {"j", 7}, {"g", 10}, {"rn", 2},
    {"t", 12}, {"h", 1}, {"lm", 1}, {"p", 3}, {"r", 5}, {"s", 2}, {"ks", 1}, {"sh", 2}, {"ll", 2}, {"rm", 2},
    {"kch", 1}, {"dl", 2}, {"kj", 1}, {"q", 2}, {"kn", 1}, {"jj", 2}, {"ngn", 1}, {"dj", 1}, {"kt", 3}, {"ts", 1},
    {"kp", 1}, {"ksh", 1}, {"m", 5}, {"w", 1}, {"tt", 1}, {"rr", 1},
};
static_assert(SumWeights(kStyle6Letterk) == 132);
constexpr WeightedText kStyle6Letterv[] = {
    {"u", 41}, {"a", 48}, {"i", 22}, {"e", 5}, {"ia", 7}, {"o", 8}, {"aa", 7}, {"iu", 4}, {"ui", 3}, {"ai", 2},
    {"i'", 1}, {"ua", 3}, {"uu", 1}, {"au", 3}, {"ii", 2},
};
static_assert(SumWeights(kStyle6Letterv) == 157);
constexpr WeightedText kStyle6Letterw[] = {
    {"a", 11}, {"i", 5}, {"o", 1}, {"u", 1},
};
static_assert(SumWeights(kStyle6Letterw) == 18);
constexpr WeightedText kStyle6Letterl[] = {
    {"q", 8}, {"k", 30}, {"t", 14}, {"ny", 1}, {"nty", 1}, {"ntsy", 1}, {"tsy", 1}, {"n", 1},
};
static_assert(SumWeights(kStyle6Letterl) == 57);
// The '/' row has an empty table, which sends it to the constant branch: it adds a space and takes
// no generator step. "Kvkvkvl/Kvkvl" has 13 letters and so costs 12 piece draws after the pattern
// draw. The second word gets its capital from a fresh draw of 'K', not from any case conversion.
constexpr PatternLetter kStyle6Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle6LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle6LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle6Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle6Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle6Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle6Letterl}, nullptr, false},
    {'/', {}, " ", false},
};
constexpr PatternStyle kPatternStyle6{WeightedTable<WeightedText>{kStyle6Patterns}, kStyle6Letters};
static_assert(IsComplete(kPatternStyle6));

// Style 7
constexpr WeightedText kStyle7Patterns[] = {
    {"Kvkvkvkw", 3}, {"Kvkvl", 12}, {"Kvl", 1}, {"Kvkw", 5}, {"Kvkvkvl", 6}, {"Vkvkw", 2}, {"Vkvkvl", 1},
    {"Vkvl", 2}, {"Kvkvkw", 2}, {"Vkvkvkvl", 1},
};
// The patterns divide by opening into 29 with 'K' and 6 with 'V', and by ending into 12 with 'w'
// and 23 with 'l'. Both pairs add up to 35, so moving a pattern from one kind to another affects
// two tables.
static_assert(SumWeights(kStyle7Patterns) == 35);
constexpr WeightedText kStyle7LetterK[] = {
    {"S", 3}, {"Th", 3}, {"Kh", 2}, {"Sp", 2}, {"M", 2}, {"K", 7}, {"P", 3}, {"R", 1}, {"Tr", 1}, {"Z", 1},
    {"V", 1}, {"L", 1}, {"N", 1}, {"T", 1},
};
static_assert(SumWeights(kStyle7LetterK) == 29);
constexpr WeightedText kStyle7LetterV[] = {
    {"A", 4}, {"Ioa", 1}, {"I", 1},
};
static_assert(SumWeights(kStyle7LetterV) == 6);
// Consonant groups such as "nth" or "str" are single pieces, so one 'k' costs one draw however
// many characters it adds. "Vkvkw" can give "A" + "th" + "o" + "n" + "ia" = "Athonia", seven
// characters from five piece draws.
constexpr WeightedText kStyle7Letterk[] = {
    {"l", 5}, {"n", 7}, {"k", 3}, {"s", 1}, {"rt", 2}, {"th", 4}, {"r", 9}, {"nth", 2}, {"nn", 1}, {"kl", 1},
    {"mn", 1}, {"str", 1}, {"st", 2}, {"p", 1}, {"rg", 3}, {"sp", 1}, {"rk", 1}, {"f", 1}, {"ll", 1}, {"sv", 1},
    {"fn", 1}, {"x", 1}, {"m", 1}, {"thr", 1}, {"ndr", 1},
};
static_assert(SumWeights(kStyle7Letterk) == 53);
constexpr WeightedText kStyle7Letterv[] = {
    {"a", 14}, {"o", 25}, {"i", 22}, {"io", 3}, {"eio", 1}, {"aiu", 1}, {"e", 4},
};
static_assert(SumWeights(kStyle7Letterv) == 70);
constexpr WeightedText kStyle7Letterw[] = {
    {"a", 6}, {"ia", 2}, {"i", 3}, {"ai", 1},
};
static_assert(SumWeights(kStyle7Letterw) == 12);
constexpr WeightedText kStyle7Letterl[] = {
    {"s", 17}, {"n", 5}, {"l", 1},
};
static_assert(SumWeights(kStyle7Letterl) == 23);
constexpr PatternLetter kStyle7Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle7LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle7LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle7Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle7Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle7Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle7Letterl}, nullptr, false},
};
constexpr PatternStyle kPatternStyle7{WeightedTable<WeightedText>{kStyle7Patterns}, kStyle7Letters};
static_assert(IsComplete(kPatternStyle7));

// Style 9
constexpr WeightedText kStyle9Patterns[] = {
    {"Kvkvkw", 12}, {"Vkvkw", 6}, {"Vkvkvkw", 6}, {"Kvkw", 13}, {"Kvkvkvkw", 7}, {"Vkw", 2}, {"Kw", 1},
};
// All style 9 patterns end in 'w', so there is no 'l' table and the 'w' total equals the pattern
// total, 47. Since each 'w' piece ends in a vowel, so does each name. The shortest pattern, "Kw",
// makes a name from two pieces, such as "K" + "i" = "Ki".
static_assert(SumWeights(kStyle9Patterns) == 47);
constexpr WeightedText kStyle9LetterK[] = {
    {"H", 3}, {"M", 3}, {"N", 4}, {"F", 3}, {"S", 2}, {"Ch", 1}, {"T", 5}, {"G", 2}, {"K", 6}, {"Sh", 3}, {"W", 1},
};
static_assert(SumWeights(kStyle9LetterK) == 33);
constexpr WeightedText kStyle9LetterV[] = {
    {"Ao", 1}, {"A", 1}, {"I", 3}, {"Ya", 3}, {"Ai", 1}, {"O", 3}, {"E", 1}, {"Oi", 1},
};
static_assert(SumWeights(kStyle9LetterV) == 14);
constexpr WeightedText kStyle9Letterk[] = {
    {"kk", 1}, {"d", 1}, {"m", 16}, {"r", 5}, {"k", 16}, {"t", 8}, {"w", 5}, {"g", 13}, {"sh", 6}, {"b", 2},
    {"ch", 4}, {"nm", 1}, {"n", 5}, {"z", 2}, {"f", 1}, {"s", 2}, {"tt", 1}, {"h", 1},
};
static_assert(SumWeights(kStyle9Letterk) == 90);
constexpr WeightedText kStyle9Letterv[] = {
    {"o", 11}, {"ai", 2}, {"i", 15}, {"a", 30}, {"iya", 2}, {"ii", 1}, {"u", 8}, {"oya", 1}, {"uo", 2}, {"yo", 2},
    {"aya", 2},
};
static_assert(SumWeights(kStyle9Letterv) == 76);
constexpr WeightedText kStyle9Letterw[] = {
    {"o", 5}, {"i", 11}, {"a", 24}, {"e", 3}, {"yo", 1}, {"u", 1}, {"ui", 1}, {"ie", 1},
};
static_assert(SumWeights(kStyle9Letterw) == 47);
// The rows cover just the letters used by this style's own patterns. Borrowing a pattern such as
// "Kvl" from another style would also need an 'l' row and its table here.
constexpr PatternLetter kStyle9Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle9LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle9LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle9Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle9Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle9Letterw}, nullptr, false},
};
constexpr PatternStyle kPatternStyle9{WeightedTable<WeightedText>{kStyle9Patterns}, kStyle9Letters};
static_assert(IsComplete(kPatternStyle9));

// Style 10
constexpr WeightedText kStyle10Patterns[] = {
    {"Vj/Gvkw", 4}, {"Vj/Gvl", 3}, {"Vj/Gvkvl", 11}, {"Vkvj/Gvkvl", 1}, {"Kvl", 5}, {"Vkvl", 3}, {"Kvkvl", 9},
    {"Kvkvkw", 1}, {"Vj/Rkw", 1}, {"Vj/Gvkvkvl", 6}, {"Vj/Rkvkvl", 1}, {"Kvkvkvl", 1}, {"Kvkw", 3},
    {"Vku/Gvkvkvl", 1}, {"Kvkvj/Gvkvl", 1}, {"Vkw", 1}, {"Vkvkvl", 1}, {"Vj/Gvkvkvkvl", 1},
};
// The patterns with '/' make two-word names and hold 30 of the 54 parts. Their second word opens
// with 'G' (28) or 'R' (2), while 'K' and 'V' open the first word, so the two words draw their
// capitals from different tables.
static_assert(SumWeights(kStyle10Patterns) == 54);
constexpr WeightedText kStyle10LetterK[] = {
    {"M", 4}, {"J", 3}, {"S", 2}, {"D", 1}, {"R", 2}, {"L", 2}, {"Dh", 1}, {"Q", 1}, {"Y", 1}, {"F", 1}, {"H", 1},
    {"T", 1},
};
static_assert(SumWeights(kStyle10LetterK) == 20);
constexpr WeightedText kStyle10LetterV[] = {
    {"A", 31}, {"I", 1}, {"'U", 2},
};
static_assert(SumWeights(kStyle10LetterV) == 34);
constexpr WeightedText kStyle10LetterG[] = {
    {"R", 1}, {"H", 4}, {"M", 7}, {"Z", 1}, {"S", 4}, {"Y", 1}, {"K", 1}, {"T", 1}, {"Sh", 1}, {"J", 1}, {"D", 2},
    {"L", 1}, {"B", 1}, {"Q", 2},
};
static_assert(SumWeights(kStyle10LetterG) == 28);
// Opens a second word on a vowel, in "Vj/Rkw" and "Vj/Rkvkvl" only, each with weight 1. One of the
// two pieces starts with an apostrophe, as does "'U" in the 'V' table, so neither a name nor its
// second word is sure to begin with a letter.
constexpr WeightedText kStyle10LetterR[] = {
    {"A", 1}, {"'A", 1},
};
static_assert(SumWeights(kStyle10LetterR) == 2);
constexpr WeightedText kStyle10Letterk[] = {
    {"mth", 1}, {"fr", 1}, {"rq", 1}, {"shd", 1}, {"q", 2}, {"rb", 1}, {"r", 4}, {"mm", 2}, {"h", 2}, {"d", 3},
    {"b", 6}, {"zr", 1}, {"z", 1}, {"f", 3}, {"yn", 1}, {"l", 4}, {"wb", 1}, {"k", 2}, {"fh", 1}, {"n", 3},
    {"dr", 1}, {"y", 1}, {"rr", 2}, {"lw", 1}, {"yy", 1}, {"sh", 2}, {"bh", 1}, {"nf", 1}, {"dh", 1}, {"kk", 1},
    {"yr", 1}, {"sf", 1}, {"dm", 1}, {"dd", 2}, {"nb", 1}, {"bb", 1}, {"st", 1}, {"j", 1},
};
static_assert(SumWeights(kStyle10Letterk) == 62);
// Closes the first word of a two-word name on a consonant. Its total, 29, and the single part of
// "Vku/Gvkvkvl", which closes its first word with 'u' instead, make up the 30 parts of the
// two-word patterns.
constexpr WeightedText kStyle10Letterj[] = {
    {"r", 1}, {"l", 15}, {"s", 5}, {"t", 3}, {"sh", 1}, {"d", 4},
};
static_assert(SumWeights(kStyle10Letterj) == 29);
constexpr WeightedText kStyle10Letterv[] = {
    {"a", 63}, {"i", 14}, {"o", 2}, {"a'a", 4}, {"a'", 1}, {"'a", 2}, {"u", 10}, {"a'i", 2}, {"ua", 1},
};
static_assert(SumWeights(kStyle10Letterv) == 99);
constexpr WeightedText kStyle10Letterw[] = {
    {"a", 7}, {"ua", 1}, {"i", 1}, {"u'", 1},
};
static_assert(SumWeights(kStyle10Letterw) == 10);
constexpr WeightedText kStyle10Letterl[] = {
    {"sn", 1}, {"q", 3}, {"lt", 1}, {"v", 1}, {"d", 2}, {"sh", 1}, {"n", 5}, {"b", 1}, {"h", 17}, {"k", 2},
    {"r", 1}, {"wf", 1}, {"f", 1}, {"m", 2}, {"z", 1}, {"l", 2}, {"s", 1}, {"yd", 1},
};
static_assert(SumWeights(kStyle10Letterl) == 44);
// The 'u' row is the only one in this file with the last flag set: it adds a fixed "u" and still
// advances the generator once. It is used in "Vku/Gvkvkvl" alone. With the flag cleared, the seven
// pieces after the space would be drawn from one step earlier, changing the rest of that name and
// whatever is drawn next from the same generator.
constexpr PatternLetter kStyle10Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle10LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle10LetterV}, nullptr, false},
    {'G', WeightedTable<WeightedText>{kStyle10LetterG}, nullptr, false},
    {'R', WeightedTable<WeightedText>{kStyle10LetterR}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle10Letterk}, nullptr, false},
    {'j', WeightedTable<WeightedText>{kStyle10Letterj}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle10Letterv}, nullptr, false},
    {'u', {}, "u", true},
    {'w', WeightedTable<WeightedText>{kStyle10Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle10Letterl}, nullptr, false},
    {'/', {}, " ", false},
};
constexpr PatternStyle kPatternStyle10{WeightedTable<WeightedText>{kStyle10Patterns}, kStyle10Letters};
static_assert(IsComplete(kPatternStyle10));

// Style 11
constexpr WeightedText kStyle11Patterns[] = {
    {"Vcvcvcu", 1}, {"Vcu", 2}, {"Vcvcu", 1}, {"Cvcu", 22}, {"Cvcvcvcu", 5}, {"Cvcvcu", 16}, {"Cu", 4},
};
// A letter has meaning only within its own style. Here 'C' and 'c' take the place of 'K' and 'k',
// and 'u' is a drawn ending, not the constant it is in style 10. Every pattern ends in 'u', so
// that table's total is also 51, and its pieces are all vowels, so names end in a vowel.
static_assert(SumWeights(kStyle11Patterns) == 51);
constexpr WeightedText kStyle11LetterV[] = {
    {"Oa", 1}, {"A", 2}, {"Oo", 1},
};
static_assert(SumWeights(kStyle11LetterV) == 4);
constexpr WeightedText kStyle11LetterC[] = {
    {"L", 2}, {"W", 3}, {"N", 3}, {"P", 10}, {"M", 5}, {"K", 14}, {"H", 10},
};
static_assert(SumWeights(kStyle11LetterC) == 47);
// Weighted uses of 'c' in the patterns: 1 * 3 + 2 * 1 + 1 * 2 + 22 * 1 + 5 * 3 + 16 * 2 = 76. "Cu"
// adds nothing, having no 'c'.
constexpr WeightedText kStyle11Letterc[] = {
    {"w", 1}, {"m", 2}, {"n", 10}, {"p", 14}, {"k", 9}, {"l", 27}, {"h", 13},
};
static_assert(SumWeights(kStyle11Letterc) == 76);
constexpr WeightedText kStyle11Letterv[] = {
    {"aia", 1}, {"ea", 1}, {"ae", 1}, {"oo", 1}, {"ua", 2}, {"u", 3}, {"ue", 1}, {"oe", 1}, {"oau", 1}, {"ee", 1},
    {"e", 4}, {"i", 3}, {"aa", 2}, {"aaui", 1}, {"aau", 1}, {"ai", 5}, {"au", 2}, {"a", 29}, {"o", 12},
};
static_assert(SumWeights(kStyle11Letterv) == 72);
constexpr WeightedText kStyle11Letteru[] = {
    {"i", 1}, {"ia", 1}, {"auea", 1}, {"ai", 2}, {"auai", 1}, {"aui", 1}, {"aii", 1}, {"oo", 1}, {"io", 1},
    {"oe", 1}, {"ua", 3}, {"u", 4}, {"eaau", 1}, {"ou", 1}, {"eo", 1}, {"ea", 1}, {"e", 1}, {"oa", 4}, {"o", 5},
    {"au", 2}, {"aa", 2}, {"a", 14}, {"oea", 1},
};
static_assert(SumWeights(kStyle11Letteru) == 51);
constexpr PatternLetter kStyle11Letters[] = {
    {'V', WeightedTable<WeightedText>{kStyle11LetterV}, nullptr, false},
    {'C', WeightedTable<WeightedText>{kStyle11LetterC}, nullptr, false},
    {'c', WeightedTable<WeightedText>{kStyle11Letterc}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle11Letterv}, nullptr, false},
    {'u', WeightedTable<WeightedText>{kStyle11Letteru}, nullptr, false},
};
constexpr PatternStyle kPatternStyle11{WeightedTable<WeightedText>{kStyle11Patterns}, kStyle11Letters};
static_assert(IsComplete(kPatternStyle11));

// Style 12
constexpr WeightedText kStyle12Patterns[] = {
    {"Kvkw", 16}, {"Kvkvl", 17}, {"Vkw", 1}, {"Vkvl", 5}, {"Kvl", 1},
};
// Only "Vkw" and "Vkvl" open on a vowel, with 1 + 5 = 6 parts of 40, which is the 'V' total below.
// The other 34 belong to 'K'.
static_assert(SumWeights(kStyle12Patterns) == 40);
constexpr WeightedText kStyle12LetterK[] = {
    {"W", 2}, {"Ch", 9}, {"P", 3}, {"M", 1}, {"N", 1}, {"Kw", 1}, {"S", 6}, {"K", 8}, {"T", 2}, {"Hw", 1},
};
static_assert(SumWeights(kStyle12LetterK) == 34);
constexpr WeightedText kStyle12LetterV[] = {
    {"Yo", 1}, {"U", 3}, {"A", 1}, {"Ya", 1},
};
static_assert(SumWeights(kStyle12LetterV) == 6);
// "Kvl" has no middle consonant, so the total comes from the other four patterns, with one 'k'
// each: 16 + 17 + 1 + 5 = 39.
constexpr WeightedText kStyle12Letterk[] = {
    {"nd", 3}, {"s", 4}, {"kp", 1}, {"j", 2}, {"nj", 4}, {"nch", 2}, {"n", 2}, {"ns", 1}, {"g", 1}, {"ls", 2},
    {"nh", 1}, {"ngj", 4}, {"h", 1}, {"r", 1}, {"mch", 2}, {"ngs", 1}, {"ngm", 2}, {"lch", 1}, {"ng", 1},
    {"kch", 1}, {"ms", 1}, {"ch", 1},
};
static_assert(SumWeights(kStyle12Letterk) == 39);
constexpr WeightedText kStyle12Letterv[] = {
    {"a", 15}, {"i", 4}, {"o", 20}, {"u", 8}, {"ya", 2}, {"ae", 3}, {"yo", 2}, {"ou", 1}, {"e", 1},
};
static_assert(SumWeights(kStyle12Letterv) == 56);
constexpr WeightedText kStyle12Letterw[] = {
    {"o", 3}, {"u", 13}, {"ae", 1},
};
static_assert(SumWeights(kStyle12Letterw) == 17);
constexpr WeightedText kStyle12Letterl[] = {
    {"ng", 8}, {"n", 13}, {"k", 1}, {"l", 1},
};
static_assert(SumWeights(kStyle12Letterl) == 23);
constexpr PatternLetter kStyle12Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle12LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle12LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle12Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle12Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle12Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle12Letterl}, nullptr, false},
};
constexpr PatternStyle kPatternStyle12{WeightedTable<WeightedText>{kStyle12Patterns}, kStyle12Letters};
static_assert(IsComplete(kPatternStyle12));

// Style 13
constexpr WeightedText kStyle13Patterns[] = {
    {"Kvj/Gw", 7}, {"Kvj/Gvl", 10}, {"Ku/Gvl", 8}, {"Ku/Gw", 1}, {"Vj/Gvl", 1}, {"Ku/Rl", 1}, {"Kvkvl", 2},
    {"Kvkw", 1},
};
// Mostly two-word names: the patterns with '/' hold 28 of the 31 parts, leaving "Kvkvl" with 2 and
// "Kvkw" with 1.
static_assert(SumWeights(kStyle13Patterns) == 31);
constexpr WeightedText kStyle13LetterK[] = {
    {"R", 1}, {"Kh", 1}, {"Q", 4}, {"V", 3}, {"G", 1}, {"D", 4}, {"Ph", 2}, {"Nh", 1}, {"H", 6}, {"S", 2},
    {"Th", 1}, {"N", 2}, {"B", 1}, {"C", 1},
};
static_assert(SumWeights(kStyle13LetterK) == 30);
constexpr WeightedText kStyle13LetterG[] = {
    {"G", 1}, {"H", 3}, {"L", 5}, {"D", 3}, {"R", 1}, {"Th", 1}, {"Tr", 2}, {"Nh", 2}, {"T", 2}, {"Ng", 1},
    {"N", 3}, {"B", 1}, {"Ph", 1}, {"M", 1},
};
static_assert(SumWeights(kStyle13LetterG) == 27);
// Used only by the two one-word patterns, whose weights give the total of 2 + 1 = 3. The two-word
// patterns have no 'k', so these pieces appear in few names.
constexpr WeightedText kStyle13Letterk[] = {
    {"g", 1}, {"n", 1}, {"ph", 1},
};
static_assert(SumWeights(kStyle13Letterk) == 3);
constexpr WeightedText kStyle13Letterj[] = {
    {"ch", 1}, {"nh", 5}, {"n", 5}, {"ng", 3}, {"m", 2}, {"c", 1}, {"t", 1},
};
static_assert(SumWeights(kStyle13Letterj) == 18);
constexpr WeightedText kStyle13Letterv[] = {
    {"a", 14}, {"u", 2}, {"ua", 3}, {"o", 9}, {"i", 9}, {"ie", 2}, {"ai", 2},
};
static_assert(SumWeights(kStyle13Letterv) == 41);
// Closes a first word on a vowel where 'j' closes it on a consonant. Their totals, 10 + 18, cover
// the 28 parts of the two-word patterns.
constexpr WeightedText kStyle13Letteru[] = {
    {"ia", 1}, {"a", 5}, {"ui", 1}, {"oai", 1}, {"oi", 1}, {"o", 1},
};
static_assert(SumWeights(kStyle13Letteru) == 10);
constexpr WeightedText kStyle13Letterw[] = {
    {"ia", 1}, {"oi", 3}, {"ai", 2}, {"i", 1}, {"oa", 1}, {"a", 1},
};
static_assert(SumWeights(kStyle13Letterw) == 9);
constexpr WeightedText kStyle13Letterl[] = {
    {"ng", 8}, {"nh", 6}, {"t", 1}, {"n", 4}, {"c", 1}, {"y", 1}, {"m", 1},
};
static_assert(SumWeights(kStyle13Letterl) == 22);
// 'V' and 'R' each occur in a single pattern of weight 1 ("Vj/Gvl" and "Ku/Rl") and are fixed to
// "A" with no generator step. "Ku/Rl" therefore draws only 'K', 'u' and 'l' after its pattern: "D"
// + "a" + " " + "A" + "nh" = "Da Anh". Giving either letter a table would send it through
// DrawWeighted and could shift the draws that follow.
constexpr PatternLetter kStyle13Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle13LetterK}, nullptr, false},
    {'V', {}, "A", false},
    {'G', WeightedTable<WeightedText>{kStyle13LetterG}, nullptr, false},
    {'R', {}, "A", false},
    {'k', WeightedTable<WeightedText>{kStyle13Letterk}, nullptr, false},
    {'j', WeightedTable<WeightedText>{kStyle13Letterj}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle13Letterv}, nullptr, false},
    {'u', WeightedTable<WeightedText>{kStyle13Letteru}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle13Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle13Letterl}, nullptr, false},
    {'/', {}, " ", false},
};
constexpr PatternStyle kPatternStyle13{WeightedTable<WeightedText>{kStyle13Patterns}, kStyle13Letters};
static_assert(IsComplete(kPatternStyle13));

// Style 14
constexpr WeightedText kStyle14Patterns[] = {
    {"Kvkvkvl", 4}, {"Kvkvl", 8}, {"Vkvkvl", 3}, {"Kvkw", 7}, {"Kvl", 1}, {"Vkw", 1}, {"Kvkvkvkw", 5},
    {"Kvkvkw", 5}, {"Vkvkvkw", 2},
};
static_assert(SumWeights(kStyle14Patterns) == 36);
// Pieces carry their own case, and the generator never changes it. In a group such as "Kr" or "Zl"
// only the first character is a capital, and a lower-case piece put in this table would give names
// that start in lower case.
constexpr WeightedText kStyle14LetterK[] = {
    {"S", 3}, {"P", 3}, {"K", 5}, {"B", 1}, {"Kr", 4}, {"Kl", 1}, {"Sh", 1}, {"N", 2}, {"Zl", 1}, {"G", 2},
    {"Gl", 1}, {"D", 2}, {"R", 2}, {"M", 1}, {"Sv", 1},
};
static_assert(SumWeights(kStyle14LetterK) == 30);
constexpr WeightedText kStyle14LetterV[] = {
    {"A", 2}, {"Ye", 1}, {"I", 3},
};
static_assert(SumWeights(kStyle14LetterV) == 6);
constexpr WeightedText kStyle14Letterk[] = {
    {"r", 3}, {"t", 3}, {"tr", 2}, {"zn", 1}, {"rd", 1}, {"s", 1}, {"m", 6}, {"lkh", 1}, {"tn", 1}, {"stk", 1},
    {"v", 8}, {"nk", 3}, {"ln", 1}, {"rk", 1}, {"ch", 2}, {"l", 3}, {"f", 1}, {"n", 5}, {"kh", 1}, {"rt", 1},
    {"rl", 1}, {"vk", 7}, {"nn", 1}, {"p", 1}, {"sn", 1}, {"d", 2}, {"tch", 1}, {"rdl", 1},
};
static_assert(SumWeights(kStyle14Letterk) == 61);
constexpr WeightedText kStyle14Letterv[] = {
    {"a", 14}, {"o", 30}, {"e", 13}, {"u", 4}, {"i", 6}, {"y", 1}, {"ay", 1}, {"iye", 2},
};
static_assert(SumWeights(kStyle14Letterv) == 71);
constexpr WeightedText kStyle14Letterw[] = {
    {"y", 1}, {"ya", 2}, {"a", 9}, {"yy", 1}, {"i", 2}, {"o", 2}, {"aya", 3},
};
static_assert(SumWeights(kStyle14Letterw) == 20);
// These endings serve the patterns that stop on a consonant: 4 + 8 + 3 + 1 = 16. The remaining 20
// parts of 36 end in 'w'.
constexpr WeightedText kStyle14Letterl[] = {
    {"v", 7}, {"vsk", 3}, {"tsk", 3}, {"rsk", 2}, {"sk", 1},
};
static_assert(SumWeights(kStyle14Letterl) == 16);
constexpr PatternLetter kStyle14Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle14LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle14LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle14Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle14Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle14Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle14Letterl}, nullptr, false},
};
constexpr PatternStyle kPatternStyle14{WeightedTable<WeightedText>{kStyle14Patterns}, kStyle14Letters};
static_assert(IsComplete(kPatternStyle14));

// Style 15
constexpr WeightedText kStyle15Patterns[] = {
    {"Kvkw", 13}, {"Kvkvkw", 21}, {"Kvkvkvkw", 2}, {"Vkw", 1}, {"Vkvkw", 3},
};
// As in style 9, all patterns end in 'w' and there is no 'l' row. The 'w' total is therefore 40 as
// well, and since its pieces are single vowels, each name ends in one.
static_assert(SumWeights(kStyle15Patterns) == 40);
constexpr WeightedText kStyle15LetterK[] = {
    {"M", 8}, {"K", 9}, {"S", 2}, {"P", 1}, {"Ch", 1}, {"Z", 1}, {"L", 2}, {"B", 6}, {"D", 4}, {"W", 2},
};
static_assert(SumWeights(kStyle15LetterK) == 36);
constexpr WeightedText kStyle15LetterV[] = {
    {"O", 1}, {"A", 1}, {"I", 1}, {"U", 1},
};
static_assert(SumWeights(kStyle15LetterV) == 4);
// Weighted uses of 'k': 13 * 1 + 21 * 2 + 2 * 3 + 1 * 1 + 3 * 2 = 68.
constexpr WeightedText kStyle15Letterk[] = {
    {"ng", 12}, {"l", 12}, {"b", 7}, {"n", 1}, {"z", 1}, {"mb", 11}, {"m", 2}, {"s", 6}, {"r", 2}, {"shw", 1},
    {"t", 2}, {"d", 1}, {"k", 3}, {"ts", 1}, {"h", 1}, {"g", 1}, {"kw", 1}, {"nd", 3},
};
static_assert(SumWeights(kStyle15Letterk) == 68);
constexpr WeightedText kStyle15Letterv[] = {
    {"o", 14}, {"a", 25}, {"e", 7}, {"u", 11}, {"i", 7},
};
static_assert(SumWeights(kStyle15Letterv) == 64);
constexpr WeightedText kStyle15Letterw[] = {
    {"u", 5}, {"o", 11}, {"a", 14}, {"i", 5}, {"e", 5},
};
static_assert(SumWeights(kStyle15Letterw) == 40);
constexpr PatternLetter kStyle15Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle15LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle15LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle15Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle15Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle15Letterw}, nullptr, false},
};
constexpr PatternStyle kPatternStyle15{WeightedTable<WeightedText>{kStyle15Patterns}, kStyle15Letters};
static_assert(IsComplete(kPatternStyle15));

// Style 16
constexpr WeightedText kStyle16Patterns[] = {
    {"Vkvkvl", 5}, {"Vkvl", 6}, {"Kvkvkw", 4}, {"Kvkw", 6}, {"Kvkvl", 6}, {"Vkvkw", 3}, {"Kvkvkvl", 3},
    {"Vkvkvkvl", 2}, {"Vkvkvkw", 2}, {"Kvkvkvkw", 1}, {"Kvkvkvkvl", 1}, {"Vkw", 1},
};
// Openings are split almost evenly, 21 parts for 'K' and 19 for 'V'. The longest pattern,
// "Kvkvkvkvl", takes nine pieces, so a caller should not assume a short name.
static_assert(SumWeights(kStyle16Patterns) == 40);
constexpr WeightedText kStyle16LetterK[] = {
    {"K", 2}, {"B", 3}, {"G", 4}, {"Z", 1}, {"C", 1}, {"M", 2}, {"S", 4}, {"R", 1}, {"F", 1}, {"V", 1}, {"T", 1},
};
static_assert(SumWeights(kStyle16LetterK) == 21);
// The escaped letters are one byte each in Windows-1252 and are not valid UTF-8 in these names.
// They pass into the result unchanged, so code that shows or stores a name has to read it in that
// code page or convert it first.
constexpr WeightedText kStyle16LetterV[] = {
    {"\xDC", 1}, {"I", 4}, {"Yo", 1}, {"A", 6}, {"E", 1}, {"Ya", 1}, {"U", 3}, {"Ay", 1}, {"\xD6", 1},
};
static_assert(SumWeights(kStyle16LetterV) == 19);
constexpr WeightedText kStyle16Letterk[] = {
    {"sk", 3}, {"d", 4}, {"zm", 2}, {"nd", 1}, {"r", 5}, {"rs", 1}, {"zn", 1}, {"zg", 2}, {"nk", 2}, {"rz", 1},
    {"m", 3}, {"sr", 1}, {"ng", 1}, {"ld", 1}, {"v", 2}, {"s", 4}, {"h", 3}, {"ks", 1}, {"lv", 1}, {"lg", 1},
    {"z", 1}, {"pr", 2}, {"n", 1}, {"kk", 1}, {"l", 6}, {"kh", 1}, {"ll", 1}, {"dr", 1}, {"gl", 1}, {"k", 3},
    {"rd", 1}, {"th", 1}, {"nt", 1}, {"sl", 1}, {"kf", 1}, {"b", 1}, {"ms", 1}, {"rk", 1}, {"rf", 1},
};
static_assert(SumWeights(kStyle16Letterk) == 67);
constexpr WeightedText kStyle16Letterv[] = {
    {"\xFC", 5}, {"a", 25}, {"i", 17}, {"u", 9}, {"e", 9}, {"o", 2}, {"ey", 1}, {"\xF6", 2}, {"ay", 1},
};
static_assert(SumWeights(kStyle16Letterv) == 71);
// A hex escape takes in every hex digit that follows it. "\xF6y" works because 'y' is not one, but
// a piece with a to f straight after the escape, such as o-umlaut then "b", has to be split into
// two adjacent literals.
constexpr WeightedText kStyle16Letterw[] = {
    {"a", 7}, {"e", 3}, {"\xFC", 2}, {"\xF6y", 2}, {"iye", 2}, {"ya", 1},
};
static_assert(SumWeights(kStyle16Letterw) == 17);
constexpr WeightedText kStyle16Letterl[] = {
    {"r", 8}, {"t", 2}, {"k", 4}, {"z", 1}, {"c", 2}, {"n", 3}, {"m", 1}, {"rt", 1}, {"s", 1},
};
static_assert(SumWeights(kStyle16Letterl) == 23);
constexpr PatternLetter kStyle16Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle16LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle16LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle16Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle16Letterv}, nullptr, false},
    {'w', WeightedTable<WeightedText>{kStyle16Letterw}, nullptr, false},
    {'l', WeightedTable<WeightedText>{kStyle16Letterl}, nullptr, false},
};
constexpr PatternStyle kPatternStyle16{WeightedTable<WeightedText>{kStyle16Patterns}, kStyle16Letters};
static_assert(IsComplete(kPatternStyle16));

// Style 17
constexpr WeightedText kStyle17Patterns[] = {
    {"Kvkvl", 19}, {"Vkvl", 2}, {"Kvkw", 4}, {"Kvkvkvl", 13}, {"Vkvkvl", 2}, {"Vkvkvkvl", 1}, {"Kvl", 1},
};
// The 'K' and 'V' totals, 37 + 5, give the 42 parts here. The endings need more care: 'l' has 38,
// and the other 4 belong to "Kvkw", whose 'w' has no table in this style.
static_assert(SumWeights(kStyle17Patterns) == 42);
constexpr WeightedText kStyle17LetterK[] = {
    {"H", 4}, {"B", 3}, {"Fr", 2}, {"St", 1}, {"F", 1}, {"M", 4}, {"P", 1}, {"Pf", 1}, {"R", 3}, {"L", 1},
    {"Schw", 1}, {"W", 4}, {"V", 1}, {"N", 1}, {"Sch", 2}, {"G", 2}, {"Kr", 1}, {"K", 2}, {"S", 1}, {"D", 1},
};
static_assert(SumWeights(kStyle17LetterK) == 37);
constexpr WeightedText kStyle17LetterV[] = {
    {"Au", 1}, {"Ei", 1}, {"I", 1}, {"\xDC", 1}, {"E", 1},
};
static_assert(SumWeights(kStyle17LetterV) == 5);
constexpr WeightedText kStyle17Letterk[] = {
    {"mb", 2}, {"rl", 2}, {"nkf", 1}, {"gsb", 1}, {"ttg", 1}, {"ss", 3}, {"hld", 1}, {"rrk", 1}, {"rch", 1},
    {"s", 2}, {"nh", 2}, {"chst", 1}, {"ng", 7}, {"lst", 1}, {"nd", 2}, {"g", 1}, {"nsb", 1}, {"\xDF", 1},
    {"nb", 2}, {"d", 2}, {"lb", 2}, {"b", 2}, {"ll", 1}, {"ttw", 1}, {"st", 1}, {"ffh", 1}, {"nnh", 1}, {"rb", 1},
    {"pp", 1}, {"ssl", 1}, {"sl", 1}, {"sb", 1}, {"tzl", 1}, {"n", 2}, {"tzn", 1}, {"bl", 1}, {"gb", 1}, {"nch", 1},
    {"tt", 1}, {"rst", 1},
};
static_assert(SumWeights(kStyle17Letterk) == 58);
constexpr WeightedText kStyle17Letterv[] = {
    {"a", 19}, {"u", 7}, {"e", 28}, {"i", 11}, {"\xFC", 3}, {"o", 6}, {"ei", 8}, {"\xE4", 1}, {"eu", 2}, {"au", 1},
    {"\xF6", 3}, {"ie", 2},
};
static_assert(SumWeights(kStyle17Letterv) == 91);
constexpr WeightedText kStyle17Letterl[] = {
    {"rg", 9}, {"n", 12}, {"rt", 2}, {"rf", 2}, {"m", 3}, {"tt", 1}, {"dt", 3}, {"l", 1}, {"r", 1}, {"ch", 1},
    {"nz", 1}, {"ln", 1}, {"ck", 1},
};
static_assert(SumWeights(kStyle17Letterl) == 38);
// 'w' is the fixed text "au" and takes no generator step. "Kvkw" costs four draws here (pattern,
// 'K', 'v', 'k') against five in style 15, where 'w' is drawn. A possible result is "H" + "a" +
// "mb" + "au" = "Hambau".
constexpr PatternLetter kStyle17Letters[] = {
    {'K', WeightedTable<WeightedText>{kStyle17LetterK}, nullptr, false},
    {'V', WeightedTable<WeightedText>{kStyle17LetterV}, nullptr, false},
    {'k', WeightedTable<WeightedText>{kStyle17Letterk}, nullptr, false},
    {'v', WeightedTable<WeightedText>{kStyle17Letterv}, nullptr, false},
    {'w', {}, "au", false},
    {'l', WeightedTable<WeightedText>{kStyle17Letterl}, nullptr, false},
};
constexpr PatternStyle kPatternStyle17{WeightedTable<WeightedText>{kStyle17Patterns}, kStyle17Letters};
static_assert(IsComplete(kPatternStyle17));

// Returns the first row whose letter matches exactly, so a second row for the same letter would
// never be reached. The loop variable has to stay a reference: the address returned must point
// into the style's own static table, not at a copy that dies with the loop.
const PatternLetter* FindLetter(const PatternStyle& style, char c)
{
    for (const PatternLetter& letter : style.fLetters)
        if (letter.fLetter == c) return &letter;
    return nullptr;
}

}  // namespace

// Draws one pattern, then walks it from left to right, replacing each letter with a drawn piece or
// a constant. Any earlier content of out is lost. The result depends on the style and the
// generator's state alone, and the generator is left advanced by a number of steps that varies
// with the pattern, so the order of calls on a shared generator affects later names.
void BuildPatternName(std::string& out, const PatternStyle& style, SeededRandom& rng)
{
    // The rest of the function only appends, so without this a reused string would keep the
    // previous name in front of the new one.
    out.clear();
    // The pattern has to be drawn before any piece, as it decides which tables are used and how
    // many draws follow. Moving this draw would give other names for the same seed.
    const char* pattern = DrawWeighted(style.fPatterns, rng).fText;
    for (const char* p = pattern; *p; ++p) {
        const PatternLetter* letter = FindLetter(style, *p);
        if (!letter) continue;  // every pattern is checked complete at compile time
        // An empty table marks a constant letter. The test also keeps DrawWeighted away from a
        // table with nothing to choose from, and keeps the null constant of a table row from being
        // appended.
        if (!letter->fTable.IsEmpty()) {
            out += DrawWeighted(letter->fTable, rng).fText;
        } else {
            // Covers '/' as a space, style 10's 'u', style 13's 'V' and 'R', and style 17's 'w'.
            // For "Vku/Gvkvkvl" that means ten weighted draws (the pattern, two pieces before 'u',
            // seven after '/') and one bare step at 'u'.
            out += letter->fConstant;
            if (letter->fConstantDraws) rng.Next();  // the step is part of the sequence; its value is not used
        }
    }
}

// Maps a style number to its static tables; the caller does not own the result and must not free
// it. Numbers 0 to 4 and 8 are left out because they belong to the part-chain styles, which
// FindChainStyle looks up.
const PatternStyle* FindPatternStyle(int style)
{
    switch (style) {
        case 5: return &kPatternStyle5;
        case 6: return &kPatternStyle6;
        case 7: return &kPatternStyle7;
        case 9: return &kPatternStyle9;
        case 10: return &kPatternStyle10;
        case 11: return &kPatternStyle11;
        case 12: return &kPatternStyle12;
        case 13: return &kPatternStyle13;
        case 14: return &kPatternStyle14;
        case 15: return &kPatternStyle15;
        case 16: return &kPatternStyle16;
        case 17: return &kPatternStyle17;
        // Reached for the part-chain numbers as well as for negative or unknown ones, so null
        // means "not a pattern style" rather than "no such style". BuildPatternName takes a
        // reference, so the result has to be tested before it is dereferenced.
        default: return nullptr;
    }
}
