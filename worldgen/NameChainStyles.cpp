// The part-chain name styles: their generator, tail rules and tables (in table order).
#include "worldgen/NameChainStyles.h"

namespace {

// Style 0
constexpr WeightedCount kStyle0ConsonantCounts[] = {{3, 356}, {4, 328}, {5, 80}, {6, 135}, {7, 40}, {8, 20}, {9, 4}};
// Each pair is a number of parts and its weight. The total equals the consonant starts of
// kChainStyle0, the names this table serves. After a consonant start an even count ends the name
// in a vowel part, an odd one in a consonant part.
static_assert(SumWeights(kStyle0ConsonantCounts) == 963);
// After a vowel start the parity turns round: 3, 5 and 7 parts end in a vowel, 4, 6 and 8 in a
// consonant.
constexpr WeightedCount kStyle0VowelCounts[] = {{3, 92}, {4, 133}, {5, 145}, {6, 14}, {7, 14}, {8, 9}};
static_assert(SumWeights(kStyle0VowelCounts) == 407);
// Opening parts carry the capital letter; BuildChainName joins the texts as they are and changes
// no case.
constexpr WeightedText kStyle0InitialConsonants[] = {
    {"L", 128}, {"M", 115}, {"R", 108}, {"H", 91}, {"S", 81}, {"V", 79}, {"C", 50}, {"G", 48}, {"Ch", 42},
    {"P", 37}, {"D", 29}, {"B", 28}, {"T", 26}, {"N", 15}, {"Pr", 14}, {"Rh", 13}, {"Fr", 12}, {"Cr", 8},
};
// 924 differs from the 963 consonant starts, and may: an opening is drawn by this table's own
// weights, apart from the choice of the start.
static_assert(SumWeights(kStyle0InitialConsonants) == 924);
constexpr WeightedText kStyle0InitialVowels[] = {
    {"A", 98}, {"O", 85}, {"E", 66}, {"Ea", 66}, {"I", 31}, {"Au", 19}, {"Eu", 18}, {"Oi", 7},
};
static_assert(SumWeights(kStyle0InitialVowels) == 390);
// Used after each consonant part inside a name. A draw does not remove the entry, so the same
// vowel can come twice in one name.
constexpr WeightedText kStyle0MiddleVowels[] = {
    {"a", 369}, {"e", 354}, {"i", 223}, {"o", 219}, {"oi", 108}, {"au", 105}, {"u", 100}, {"ai", 44}, {"ou", 40},
    {"ei", 31}, {"ie", 11},
};
static_assert(SumWeights(kStyle0MiddleVowels) == 1604);
// A cluster such as "ndr" fills one place in the chain. What makes a text a consonant part is this
// table and not its letters: "y" and "yr" stand here too.
constexpr WeightedText kStyle0MiddleConsonants[] = {
    {"t", 180}, {"r", 179}, {"c", 153}, {"v", 97}, {"n", 81}, {"nn", 73}, {"gr", 58}, {"s", 52}, {"nt", 45},
    {"rn", 43}, {"lp", 33}, {"ll", 31}, {"d", 29}, {"l", 28}, {"gn", 25}, {"rd", 23}, {"q", 21}, {"nc", 20},
    {"m", 20}, {"nd", 19}, {"ss", 18}, {"ndr", 16}, {"rth", 14}, {"tl", 13}, {"rm", 12}, {"rr", 12}, {"nch", 11},
    {"rs", 10}, {"y", 9}, {"yr", 9}, {"cl", 8}, {"sn", 8}, {"sg", 8}, {"b", 7}, {"ntr", 7}, {"z", 7}, {"mm", 5},
};
static_assert(SumWeights(kStyle0MiddleConsonants) == 1384);
constexpr WeightedText kStyle0FinalVowels[] = {
    {"e", 677}, {"i", 14}, {"ie", 11}, {"oie", 2},
};
static_assert(SumWeights(kStyle0FinalVowels) == 704);
// The counts start at 3, so a middle part comes before the ending: "P", "a", "rc" makes "Parc".
constexpr WeightedText kStyle0FinalConsonants[] = {
    {"s", 160}, {"f", 96}, {"rc", 80}, {"r", 72}, {"n", 41}, {"t", 31}, {"l", 22}, {"rd", 16}, {"rn", 15},
    {"ts", 9}, {"nt", 8}, {"y", 8}, {"rr", 8}, {"rs", 8}, {"x", 8}, {"z", 7}, {"lt", 6}, {"ys", 6}, {"c", 6},
    {"rt", 3},
};
static_assert(SumWeights(kStyle0FinalConsonants) == 610);
// The two numbers are all starts and consonant starts: 963 of 1370, about 70 in 100. The tables
// follow by position, consonant before vowel for counts and openings, but vowel before consonant
// for middles and endings. Counts share one type and texts another, so a swapped pair would still
// compile.
constexpr ChainStyle kChainStyle0{
    1370, 963,
    WeightedTable<WeightedCount>{kStyle0ConsonantCounts}, WeightedTable<WeightedCount>{kStyle0VowelCounts},
    WeightedTable<WeightedText>{kStyle0InitialConsonants}, WeightedTable<WeightedText>{kStyle0InitialVowels},
    WeightedTable<WeightedText>{kStyle0MiddleVowels}, WeightedTable<WeightedText>{kStyle0MiddleConsonants},
    WeightedTable<WeightedText>{kStyle0FinalVowels}, WeightedTable<WeightedText>{kStyle0FinalConsonants},
    ChainTail::kHyphenatedDouble};

// Style 1
constexpr WeightedCount kStyle1ConsonantCounts[] = {{4, 53}, {6, 137}, {8, 7}};
// All counts are even, so a name that starts with a consonant ends in a vowel part: 4 parts give
// consonant, vowel, consonant, vowel.
static_assert(SumWeights(kStyle1ConsonantCounts) == 197);
// All counts are odd, so vowel starts end in a vowel as well: 3 parts give vowel, consonant,
// vowel. An even count here would ask for a final consonant, which this style does not have.
constexpr WeightedCount kStyle1VowelCounts[] = {{3, 8}, {5, 26}, {7, 4}};
static_assert(SumWeights(kStyle1VowelCounts) == 38);
constexpr WeightedText kStyle1InitialConsonants[] = {
    {"L", 26}, {"P", 25}, {"C", 22}, {"V", 21}, {"S", 19}, {"R", 18}, {"T", 15}, {"M", 13}, {"B", 9}, {"Tr", 6},
    {"G", 6}, {"Fr", 5}, {"F", 4}, {"N", 3},
};
static_assert(SumWeights(kStyle1InitialConsonants) == 192);
constexpr WeightedText kStyle1InitialVowels[] = {
    {"A", 16}, {"E", 12}, {"U", 4}, {"O", 2}, {"Ao", 2},
};
static_assert(SumWeights(kStyle1InitialVowels) == 36);
constexpr WeightedText kStyle1MiddleVowels[] = {
    {"a", 122}, {"e", 83}, {"o", 76}, {"i", 70}, {"u", 18}, {"ie", 9},
};
static_assert(SumWeights(kStyle1MiddleVowels) == 378);
constexpr WeightedText kStyle1MiddleConsonants[] = {
    {"n", 60}, {"l", 48}, {"m", 35}, {"r", 28}, {"t", 21}, {"s", 16}, {"rd", 16}, {"c", 16}, {"nt", 16}, {"gn", 15},
    {"sc", 13}, {"z", 12}, {"v", 12}, {"mb", 11}, {"br", 10}, {"g", 10}, {"ss", 8}, {"mp", 7}, {"d", 6}, {"st", 6},
    {"nz", 6}, {"gl", 5}, {"zz", 5}, {"ll", 5}, {"rch", 4}, {"rn", 4}, {"lt", 3}, {"gg", 3}, {"rb", 3}, {"cc", 3},
    {"b", 2}, {"rr", 2}, {"nn", 2}, {"mbr", 1},
};
static_assert(SumWeights(kStyle1MiddleConsonants) == 414);
// The parity of both count tables brings every name of this style here for its ending.
constexpr WeightedText kStyle1FinalVowels[] = {
    {"ia", 72}, {"a", 62}, {"o", 46}, {"e", 26}, {"i", 19},
};
static_assert(SumWeights(kStyle1FinalVowels) == 225);
// 197 of 235 names, about 84 in 100, start with a consonant. The final consonants can stay empty
// because both count tables lead to a vowel ending; a count of the other parity added there would
// make names that lack their last part.
constexpr ChainStyle kChainStyle1{
    235, 197,
    WeightedTable<WeightedCount>{kStyle1ConsonantCounts}, WeightedTable<WeightedCount>{kStyle1VowelCounts},
    WeightedTable<WeightedText>{kStyle1InitialConsonants}, WeightedTable<WeightedText>{kStyle1InitialVowels},
    WeightedTable<WeightedText>{kStyle1MiddleVowels}, WeightedTable<WeightedText>{kStyle1MiddleConsonants},
    WeightedTable<WeightedText>{kStyle1FinalVowels}, WeightedTable<WeightedText>{},
    ChainTail::kNone};

// Style 2
constexpr WeightedCount kStyle2ConsonantCounts[] = {{3, 51}, {4, 10}, {5, 85}, {6, 14}, {7, 30}, {8, 5}, {9, 1}};
// Odd counts hold 167 of the 196, so about 85 in 100 consonant starts end in a consonant part as
// well.
static_assert(SumWeights(kStyle2ConsonantCounts) == 196);
// No vowel start has 3 parts here; the shortest is vowel, consonant, vowel, final consonant.
constexpr WeightedCount kStyle2VowelCounts[] = {{4, 8}, {5, 2}, {6, 5}};
static_assert(SumWeights(kStyle2VowelCounts) == 15);
constexpr WeightedText kStyle2InitialConsonants[] = {
    {"H", 24}, {"W", 22}, {"N", 16}, {"B", 11}, {"K", 10}, {"S", 10}, {"M", 10}, {"P", 10}, {"C", 9}, {"F", 8},
    {"Gr", 6}, {"L", 6}, {"D", 5}, {"R", 5}, {"Br", 4}, {"Ch", 4}, {"T", 4}, {"V", 3}, {"G", 3}, {"Cl", 3},
    {"Str", 3}, {"St", 3}, {"Sh", 2}, {"Wh", 2}, {"Cr", 2}, {"Sm", 1}, {"Pl", 1}, {"Bl", 1},
};
static_assert(SumWeights(kStyle2InitialConsonants) == 188);
constexpr WeightedText kStyle2InitialVowels[] = {
    {"A", 5}, {"E", 3}, {"Ea", 2}, {"U", 2}, {"Eu", 2},
};
static_assert(SumWeights(kStyle2InitialVowels) == 14);
constexpr WeightedText kStyle2MiddleVowels[] = {
    {"o", 97}, {"e", 90}, {"a", 83}, {"i", 62}, {"oo", 12}, {"u", 12}, {"ou", 11}, {"ea", 5},
};
static_assert(SumWeights(kStyle2MiddleVowels) == 372);
// An entry of weight 1 comes up about once in 214 draws, so long clusters such as "ghtsbr" stay
// rare. Adding an entry changes the total, and with it the names a given seed makes in this style.
constexpr WeightedText kStyle2MiddleConsonants[] = {
    {"t", 12}, {"r", 8}, {"ngt", 8}, {"w", 6}, {"n", 6}, {"ns", 5}, {"lw", 5}, {"tt", 5}, {"th", 4}, {"rw", 4},
    {"d", 4}, {"ll", 4}, {"lb", 3}, {"l", 3}, {"nw", 3}, {"mb", 3}, {"ct", 3}, {"st", 3}, {"nst", 3}, {"pp", 3},
    {"nh", 3}, {"nt", 3}, {"nchl", 3}, {"mm", 2}, {"ndsw", 2}, {"lh", 2}, {"ph", 2}, {"xt", 2}, {"v", 2}, {"rn", 2},
    {"sh", 2}, {"nn", 2}, {"ckl", 2}, {"ckh", 2}, {"rl", 2}, {"lth", 2}, {"tf", 2}, {"mpst", 2}, {"g", 2},
    {"yt", 2}, {"rt", 2}, {"m", 2}, {"ldg", 2}, {"k", 2}, {"thg", 2}, {"sw", 2}, {"dm", 2}, {"sd", 2}, {"ng", 2},
    {"sm", 1}, {"yf", 1}, {"rh", 1}, {"thf", 1}, {"wcr", 1}, {"b", 1}, {"rb", 1}, {"ngsb", 1}, {"ptf", 1},
    {"rlt", 1}, {"rk", 1}, {"mpt", 1}, {"h", 1}, {"yw", 1}, {"bb", 1}, {"tn", 1}, {"s", 1}, {"nds", 1}, {"rm", 1},
    {"lf", 1}, {"df", 1}, {"mst", 1}, {"rtl", 1}, {"nd", 1}, {"rg", 1}, {"rs", 1}, {"pl", 1}, {"mt", 1}, {"ckw", 1},
    {"ngsg", 1}, {"ryl", 1}, {"rbl", 1}, {"ckn", 1}, {"lst", 1}, {"pt", 1}, {"ngf", 1}, {"thn", 1}, {"p", 1},
    {"ch", 1}, {"pn", 1}, {"ld", 1}, {"ls", 1}, {"nchm", 1}, {"tst", 1}, {"md", 1}, {"yn", 1}, {"rsm", 1},
    {"psg", 1}, {"lm", 1}, {"stm", 1}, {"dg", 1}, {"rls", 1}, {"ghtsbr", 1}, {"rns", 1}, {"ngd", 1}, {"mbl", 1},
    {"lg", 1}, {"ghg", 1},
};
static_assert(SumWeights(kStyle2MiddleConsonants) == 214);
constexpr WeightedText kStyle2FinalVowels[] = {
    {"e", 24}, {"ia", 3}, {"ea", 2},
};
static_assert(SumWeights(kStyle2FinalVowels) == 29);
// "y" stands among the consonants, so it closes a name after a vowel: "H", "a", "y" makes "Hay".
constexpr WeightedText kStyle2FinalConsonants[] = {
    {"n", 38}, {"y", 13}, {"m", 12}, {"th", 12}, {"ll", 12}, {"d", 11}, {"rth", 10}, {"r", 8}, {"st", 7}, {"rd", 6},
    {"ch", 5}, {"ng", 5}, {"ry", 5}, {"w", 4}, {"rk", 4}, {"l", 3}, {"rn", 3}, {"ss", 3}, {"sh", 2}, {"rs", 2},
    {"s", 2}, {"tch", 1}, {"hns", 1}, {"t", 1}, {"nk", 1}, {"cks", 1},
};
static_assert(SumWeights(kStyle2FinalConsonants) == 172);
// 196 of 211 starts, about 93 in 100, are consonants. Both final tables are filled, so a name gets
// as many parts as its count says.
constexpr ChainStyle kChainStyle2{
    211, 196,
    WeightedTable<WeightedCount>{kStyle2ConsonantCounts}, WeightedTable<WeightedCount>{kStyle2VowelCounts},
    WeightedTable<WeightedText>{kStyle2InitialConsonants}, WeightedTable<WeightedText>{kStyle2InitialVowels},
    WeightedTable<WeightedText>{kStyle2MiddleVowels}, WeightedTable<WeightedText>{kStyle2MiddleConsonants},
    WeightedTable<WeightedText>{kStyle2FinalVowels}, WeightedTable<WeightedText>{kStyle2FinalConsonants},
    ChainTail::kNone};

// Style 3
constexpr WeightedCount kStyle3ConsonantCounts[] = {{3, 143}, {4, 73}, {5, 224}, {6, 56}, {7, 63}, {8, 23}, {9, 4}};
// A count of 9 means seven middle parts, beginning and ending with a vowel, and then a final
// consonant.
static_assert(SumWeights(kStyle3ConsonantCounts) == 586);
constexpr WeightedCount kStyle3VowelCounts[] = {{3, 7}, {4, 31}, {5, 8}, {6, 21}, {7, 15}, {8, 7}, {9, 3}};
static_assert(SumWeights(kStyle3VowelCounts) == 92);
constexpr WeightedText kStyle3InitialConsonants[] = {
    {"C", 46}, {"B", 43}, {"M", 40}, {"S", 38}, {"H", 34}, {"P", 33}, {"R", 31}, {"J", 26}, {"G", 26}, {"L", 25},
    {"D", 21}, {"T", 20}, {"K", 20}, {"N", 19}, {"W", 19}, {"F", 16}, {"Ch", 12}, {"Gr", 11}, {"V", 11}, {"St", 10},
    {"Br", 6}, {"Tr", 6}, {"Fr", 6}, {"Fl", 5}, {"Y", 5}, {"Th", 5}, {"Ph", 4}, {"Cl", 4}, {"Sh", 4}, {"Sp", 4},
    {"Wh", 4}, {"Pr", 3}, {"Sc", 3}, {"Spr", 3}, {"Pl", 2}, {"Lyk", 2},
};
static_assert(SumWeights(kStyle3InitialConsonants) == 567);
constexpr WeightedText kStyle3InitialVowels[] = {
    {"A", 44}, {"O", 15}, {"E", 12}, {"I", 11}, {"U", 4}, {"Au", 3},
};
static_assert(SumWeights(kStyle3InitialVowels) == 89);
constexpr WeightedText kStyle3MiddleVowels[] = {
    {"a", 335}, {"e", 260}, {"o", 215}, {"i", 199}, {"u", 63}, {"ou", 18}, {"ea", 15}, {"oo", 14}, {"ia", 13},
    {"ie", 10}, {"ua", 9}, {"ai", 9}, {"io", 7},
};
static_assert(SumWeights(kStyle3MiddleVowels) == 1167);
// Nothing checks how parts meet: "q" may be followed by "a" or "o" as well as by "u".
constexpr WeightedText kStyle3MiddleConsonants[] = {
    {"l", 49}, {"n", 44}, {"m", 39}, {"r", 35}, {"ll", 33}, {"v", 25}, {"t", 25}, {"c", 22}, {"nc", 21}, {"s", 20},
    {"nt", 20}, {"g", 19}, {"d", 18}, {"p", 17}, {"nd", 17}, {"b", 14}, {"h", 12}, {"rr", 11}, {"rg", 11},
    {"ss", 11}, {"k", 9}, {"w", 9}, {"f", 9}, {"st", 9}, {"nn", 9}, {"rn", 8}, {"ng", 7}, {"sh", 7}, {"rt", 7},
    {"ns", 6}, {"ch", 6}, {"bl", 6}, {"yl", 5}, {"mp", 5}, {"tt", 5}, {"rm", 5}, {"dg", 5}, {"rl", 5}, {"lt", 5},
    {"x", 5}, {"rs", 4}, {"rv", 4}, {"y", 4}, {"rd", 4}, {"sk", 4}, {"br", 4}, {"ls", 3}, {"tr", 3}, {"nv", 3},
    {"ff", 3}, {"sc", 3}, {"dd", 3}, {"tl", 3}, {"lb", 3}, {"pp", 3}, {"nth", 2}, {"nr", 2}, {"rwh", 2}, {"mpl", 2},
    {"cks", 2}, {"ms", 2}, {"dl", 2}, {"nh", 2}, {"lph", 2}, {"mm", 2}, {"wp", 2}, {"nst", 2}, {"mpt", 2},
    {"ct", 2}, {"ld", 2}, {"nj", 2}, {"tf", 2}, {"rb", 2}, {"sl", 2}, {"spr", 2}, {"rk", 2}, {"rf", 2}, {"rch", 2},
    {"gg", 2}, {"ndr", 2}, {"j", 2}, {"q", 2}, {"ttl", 2}, {"ncr", 1}, {"ngt", 1}, {"sn", 1}, {"lv", 1}, {"tch", 1},
    {"nb", 1}, {"hr", 1}, {"xc", 1}, {"rpr", 1}, {"ngl", 1}, {"lr", 1}, {"gl", 1}, {"cr", 1}, {"yt", 1}, {"rh", 1},
    {"thf", 1}, {"cs", 1}, {"xtr", 1}, {"mph", 1}, {"ryl", 1}, {"lh", 1}, {"ftw", 1}, {"ngr", 1}, {"tn", 1},
    {"nq", 1}, {"mst", 1}, {"kr", 1}, {"mf", 1}, {"rp", 1}, {"yw", 1}, {"rsv", 1}, {"lymp", 1}, {"sbr", 1},
    {"wb", 1}, {"bb", 1}, {"mpb", 1}, {"md", 1}, {"gh", 1}, {"cl", 1}, {"kl", 1}, {"nk", 1}, {"ck", 1}, {"rj", 1},
    {"nsw", 1}, {"sd", 1}, {"tw", 1}, {"wst", 1}, {"lst", 1}, {"rw", 1}, {"ngh", 1}, {"gd", 1}, {"llf", 1},
    {"ssfr", 1}, {"hl", 1}, {"nkl", 1}, {"ffm", 1}, {"shm", 1}, {"z", 1}, {"ssw", 1}, {"wkb", 1}, {"rtf", 1},
    {"nbr", 1}, {"th", 1}, {"dn", 1}, {"sv", 1}, {"yb", 1}, {"lyb", 1}, {"shl", 1}, {"pl", 1}, {"db", 1}, {"wh", 1},
    {"df", 1}, {"rth", 1}, {"rtl", 1}, {"rc", 1}, {"ntp", 1}, {"rct", 1}, {"rdf", 1}, {"mphr", 1},
};
static_assert(SumWeights(kStyle3MiddleConsonants) == 781);
constexpr WeightedText kStyle3FinalVowels[] = {
    {"e", 86}, {"a", 43}, {"o", 24}, {"ia", 9}, {"i", 5}, {"ue", 3}, {"oe", 2}, {"eau", 2}, {"au", 2}, {"io", 1},
};
static_assert(SumWeights(kStyle3FinalVowels) == 177);
// Endings such as "sky" and "pply" take the consonant place although "y" closes them, and so
// follow a middle vowel.
constexpr WeightedText kStyle3FinalConsonants[] = {
    {"n", 91}, {"r", 48}, {"s", 45}, {"y", 19}, {"ll", 16}, {"l", 16}, {"ng", 12}, {"sh", 12}, {"nd", 11},
    {"rt", 11}, {"m", 11}, {"t", 10}, {"d", 10}, {"nt", 10}, {"hn", 9}, {"tt", 9}, {"ck", 9}, {"rd", 8}, {"st", 6},
    {"ty", 6}, {"x", 6}, {"rs", 5}, {"ry", 5}, {"rk", 5}, {"rn", 5}, {"w", 5}, {"nry", 4}, {"h", 4}, {"c", 4},
    {"ns", 4}, {"wn", 3}, {"ft", 3}, {"lt", 3}, {"th", 3}, {"ch", 3}, {"sp", 2}, {"wk", 2}, {"rg", 2}, {"rts", 2},
    {"lf", 2}, {"v", 2}, {"nty", 2}, {"ld", 2}, {"g", 2}, {"lk", 2}, {"rry", 2}, {"gh", 2}, {"dy", 2}, {"tty", 1},
    {"sky", 1}, {"tch", 1}, {"k", 1}, {"rgh", 1}, {"ss", 1}, {"p", 1}, {"rr", 1}, {"rl", 1}, {"ws", 1}, {"ms", 1},
    {"lls", 1}, {"dd", 1}, {"ght", 1}, {"pply", 1}, {"nk", 1},
};
static_assert(SumWeights(kStyle3FinalConsonants) == 473);
// 586 of 678 starts, about 86 in 100, take the consonant tables; the remaining 92 match the total
// of the vowel counts.
constexpr ChainStyle kChainStyle3{
    678, 586,
    WeightedTable<WeightedCount>{kStyle3ConsonantCounts}, WeightedTable<WeightedCount>{kStyle3VowelCounts},
    WeightedTable<WeightedText>{kStyle3InitialConsonants}, WeightedTable<WeightedText>{kStyle3InitialVowels},
    WeightedTable<WeightedText>{kStyle3MiddleVowels}, WeightedTable<WeightedText>{kStyle3MiddleConsonants},
    WeightedTable<WeightedText>{kStyle3FinalVowels}, WeightedTable<WeightedText>{kStyle3FinalConsonants},
    ChainTail::kNone};

// Style 4
constexpr WeightedCount kStyle4ConsonantCounts[] = {{3, 394}, {4, 745}, {5, 575}, {6, 925}, {7, 273}, {8, 313}, {9, 19}};
// Even counts hold 745 + 925 + 313 = 1983 of 3244, so about 61 in 100 consonant starts end in a
// vowel part.
static_assert(SumWeights(kStyle4ConsonantCounts) == 3244);
constexpr WeightedCount kStyle4VowelCounts[] = {{3, 10}, {4, 39}, {5, 59}, {6, 15}, {7, 31}, {8, 2}};
static_assert(SumWeights(kStyle4VowelCounts) == 156);
constexpr WeightedText kStyle4InitialConsonants[] = {
    {"N", 218}, {"L", 215}, {"P", 195}, {"V", 190}, {"M", 187}, {"B", 186}, {"K", 183}, {"H", 160}, {"S", 157},
    {"D", 146}, {"R", 141}, {"T", 116}, {"C", 108}, {"Z", 103}, {"J", 71}, {"Br", 70}, {"Hr", 67}, {"Kr", 59},
    {"Pr", 58}, {"St", 53}, {"Sl", 40}, {"Tr", 33}, {"Str", 32}, {"Kl", 31}, {"G", 26}, {"Trn", 22}, {"Bystr", 22},
    {"Sv", 21}, {"Sp", 20}, {"Dr", 18}, {"Pl", 17}, {"Zl", 13}, {"Vr", 12}, {"Sm", 11}, {"F", 9}, {"Zv", 9},
    {"Hn", 8}, {"Dv", 8}, {"Ch", 8}, {"Sk", 8}, {"Vrb", 8}, {"Bl", 8}, {"Trst", 7}, {"Hl", 7}, {"Zb", 7},
    {"Kys", 6}, {"Kv", 5}, {"Hrnc", 5}, {"Gr", 5}, {"Krt", 5}, {"Vys", 5}, {"Skl", 4}, {"Mn", 4}, {"Zd", 4},
    {"Chr", 3},
};
static_assert(SumWeights(kStyle4InitialConsonants) == 3134);
constexpr WeightedText kStyle4InitialVowels[] = {
    {"O", 93}, {"U", 28}, {"I", 26}, {"A", 2},
};
static_assert(SumWeights(kStyle4InitialVowels) == 149);
// Single letters throughout: the one vowel pair of this style is the ending "ou" in the final
// vowels.
constexpr WeightedText kStyle4MiddleVowels[] = {
    {"o", 1916}, {"a", 1638}, {"i", 1038}, {"e", 987}, {"u", 423},
};
static_assert(SumWeights(kStyle4MiddleVowels) == 6002);
constexpr WeightedText kStyle4MiddleConsonants[] = {
    {"v", 552}, {"c", 376}, {"n", 341}, {"l", 317}, {"vc", 274}, {"r", 253}, {"s", 194}, {"t", 174}, {"k", 157},
    {"d", 142}, {"b", 136}, {"m", 106}, {"z", 103}, {"st", 97}, {"rn", 91}, {"nsk", 88}, {"p", 87}, {"h", 83},
    {"lk", 66}, {"ch", 55}, {"vsk", 54}, {"sk", 53}, {"ck", 53}, {"ln", 52}, {"nc", 49}, {"zn", 45}, {"j", 43},
    {"sl", 35}, {"nk", 35}, {"tr", 34}, {"vn", 33}, {"br", 30}, {"lc", 29}, {"dn", 29}, {"pl", 28}, {"sn", 26},
    {"dz", 26}, {"rt", 23}, {"jn", 21}, {"ssk", 20}, {"tn", 20}, {"cn", 19}, {"rc", 19}, {"rsk", 18}, {"pt", 17},
    {"nn", 17}, {"bl", 16}, {"str", 16}, {"nt", 16}, {"vk", 16}, {"dv", 14}, {"hr", 14}, {"dr", 14}, {"dhr", 13},
    {"dl", 13}, {"rk", 13}, {"nd", 13}, {"rv", 12}, {"rd", 12}, {"mn", 11}, {"pr", 10}, {"bn", 10}, {"tk", 10},
    {"ls", 8}, {"rl", 8}, {"lt", 8}, {"f", 8}, {"dk", 8}, {"dc", 8}, {"mb", 8}, {"g", 7}, {"zm", 6}, {"mr", 6},
    {"zsk", 6}, {"rm", 6}, {"dm", 6}, {"kr", 6}, {"tl", 6}, {"pc", 6}, {"ndr", 6}, {"mpl", 6}, {"mc", 5}, {"kl", 5},
    {"cht", 5}, {"hl", 5}, {"pn", 2},
};
static_assert(SumWeights(kStyle4MiddleConsonants) == 4888);
constexpr WeightedText kStyle4FinalVowels[] = {
    {"a", 1060}, {"e", 818}, {"o", 104}, {"ou", 17},
};
static_assert(SumWeights(kStyle4FinalVowels) == 1999);
// Many of these texts end in "y", and "ny" shares the top weight with "v". They follow a middle
// vowel, as in "N", "o", "vy".
constexpr WeightedText kStyle4FinalConsonants[] = {
    {"ny", 188}, {"v", 188}, {"d", 121}, {"n", 112}, {"c", 109}, {"k", 99}, {"s", 67}, {"m", 66}, {"r", 43},
    {"ky", 26}, {"l", 24}, {"lny", 18}, {"lky", 16}, {"j", 15}, {"vsky", 13}, {"ly", 12}, {"rny", 11}, {"ry", 11},
    {"dy", 10}, {"nky", 9}, {"chy", 9}, {"cky", 9}, {"z", 9}, {"hy", 8}, {"zny", 8}, {"t", 8}, {"ty", 8}, {"vy", 6},
    {"nsky", 6}, {"ch", 6}, {"b", 6}, {"by", 5}, {"st", 4}, {"ssky", 4}, {"rsky", 4}, {"mky", 4}, {"h", 2},
};
static_assert(SumWeights(kStyle4FinalConsonants) == 1264);
// 3244 of 3400 starts, about 95 in 100, are consonants, the highest share among the styles here.
constexpr ChainStyle kChainStyle4{
    3400, 3244,
    WeightedTable<WeightedCount>{kStyle4ConsonantCounts}, WeightedTable<WeightedCount>{kStyle4VowelCounts},
    WeightedTable<WeightedText>{kStyle4InitialConsonants}, WeightedTable<WeightedText>{kStyle4InitialVowels},
    WeightedTable<WeightedText>{kStyle4MiddleVowels}, WeightedTable<WeightedText>{kStyle4MiddleConsonants},
    WeightedTable<WeightedText>{kStyle4FinalVowels}, WeightedTable<WeightedText>{kStyle4FinalConsonants},
    ChainTail::kNone};

// Style 8
constexpr WeightedCount kStyle8ConsonantCounts[] = {{4, 55}, {5, 18}, {6, 106}, {7, 36}, {8, 30}, {9, 8}};
// The odd counts, 62 of 253, call for a final consonant, and this style has none. Such a name
// stops one part early: a count of 5 gives consonant, vowel, consonant, vowel and no fifth part.
static_assert(SumWeights(kStyle8ConsonantCounts) == 253);
// After a vowel start it is the counts 4 and 6 that stop early, 7 of 33.
constexpr WeightedCount kStyle8VowelCounts[] = {{3, 4}, {4, 4}, {5, 18}, {6, 3}, {7, 4}};
static_assert(SumWeights(kStyle8VowelCounts) == 33);
constexpr WeightedText kStyle8InitialConsonants[] = {
    {"M", 29}, {"C", 27}, {"L", 24}, {"P", 20}, {"V", 19}, {"F", 18}, {"R", 18}, {"B", 17}, {"S", 13}, {"G", 12},
    {"T", 10}, {"N", 9}, {"Tr", 8}, {"D", 6}, {"Br", 4}, {"Ch", 4}, {"Gr", 3}, {"Pr", 3}, {"Sp", 3}, {"St", 1},
};
static_assert(SumWeights(kStyle8InitialConsonants) == 248);
constexpr WeightedText kStyle8InitialVowels[] = {
    {"A", 16}, {"O", 10}, {"I", 4}, {"E", 1}, {"Ao", 1},
};
static_assert(SumWeights(kStyle8InitialVowels) == 32);
// A name that stops early takes its last letters from this table, so it can end in "u", which the
// final vowels do not offer.
constexpr WeightedText kStyle8MiddleVowels[] = {
    {"a", 161}, {"o", 137}, {"e", 136}, {"i", 95}, {"ia", 24}, {"u", 13}, {"io", 9},
};
static_assert(SumWeights(kStyle8MiddleVowels) == 575);
constexpr WeightedText kStyle8MiddleConsonants[] = {
    {"n", 86}, {"r", 67}, {"v", 34}, {"l", 30}, {"s", 27}, {"t", 22}, {"c", 18}, {"m", 15}, {"ss", 13}, {"nt", 13},
    {"gn", 13}, {"g", 13}, {"d", 12}, {"nz", 11}, {"ll", 11}, {"tt", 9}, {"st", 9}, {"rm", 8}, {"gl", 8}, {"rt", 8},
    {"nd", 7}, {"zz", 7}, {"cc", 6}, {"gg", 6}, {"nc", 6}, {"b", 5}, {"rn", 5}, {"nn", 5}, {"p", 5}, {"z", 4},
    {"rv", 4}, {"mp", 4}, {"f", 4}, {"sc", 4}, {"rr", 4}, {"rd", 3}, {"rl", 3}, {"rc", 3}, {"gr", 3}, {"dr", 3},
    {"lb", 3}, {"bb", 2}, {"str", 2}, {"rs", 2}, {"lv", 2}, {"lm", 2}, {"ng", 2}, {"lc", 2}, {"rg", 2}, {"rb", 1},
};
static_assert(SumWeights(kStyle8MiddleConsonants) == 538);
// The ending decides the later prefix: "o" and "io" can lead to "San ", "a" and "ia" to "Santa ",
// while "e" and "i" take none.
constexpr WeightedText kStyle8FinalVowels[] = {
    {"o", 72}, {"a", 65}, {"e", 30}, {"i", 20}, {"ia", 19}, {"io", 2},
};
static_assert(SumWeights(kStyle8FinalVowels) == 208);
// 253 of 286 starts, about 88 in 100, are consonants. With the final consonants empty,
// BuildChainName skips the draw as well as the text, so filling that table would also shift the
// random numbers used for the names that follow.
constexpr ChainStyle kChainStyle8{
    286, 253,
    WeightedTable<WeightedCount>{kStyle8ConsonantCounts}, WeightedTable<WeightedCount>{kStyle8VowelCounts},
    WeightedTable<WeightedText>{kStyle8InitialConsonants}, WeightedTable<WeightedText>{kStyle8InitialVowels},
    WeightedTable<WeightedText>{kStyle8MiddleVowels}, WeightedTable<WeightedText>{kStyle8MiddleConsonants},
    WeightedTable<WeightedText>{kStyle8FinalVowels}, WeightedTable<WeightedText>{},
    ChainTail::kSaintPrefix};

constexpr size_t kHyphenMaxBaseLength = 8;  // a longer style-0 name never gets a second one
constexpr size_t kSaintMaxLength = 9;       // a longer style-8 name is never prefixed

// The second half comes from MakeStyle0BaseName, which adds no tail of its own, so a name gets at
// most one hyphen here. The second half may have any length, since the test looks at the first
// half alone.
void AppendHyphenatedDouble(std::string& out, SeededRandom& rng)
{
    // Eight characters still pass. The test stands before the draw: a base of nine takes no random
    // number, and swapping the two lines would change the later names made from the same
    // generator.
    if (out.size() > kHyphenMaxBaseLength) return;  // no draw then
    // One draw in ten goes on, for instance from "Parc" to "Parc-Lis".
    if (rng.Below(10) != 0) return;
    out += '-';
    out += MakeStyle0BaseName(rng);
}

// Unlike the hyphen tail, this takes a random number for each name whatever its length, so the
// length limit can change without moving the later draws.
void ApplySaintPrefix(std::string& out, SeededRandom& rng)
{
    // The draw is always made, before the length is looked at.
    if (rng.Below(10) != 0) return;
    // Nine characters still pass, giving at most 15 with "Santa ". The empty test protects back()
    // below.
    if (out.size() > kSaintMaxLength || out.empty()) return;
    // "Lano" becomes "San Lano" and "Tera" becomes "Santa Tera"; another last letter leaves the
    // name as it is, even though the draw succeeded.
    if (out.back() == 'o')
        out.insert(0, "San ");
    else if (out.back() == 'a')
        out.insert(0, "Santa ");
}

}  // namespace

// Draws in a fixed order: start, number of parts, opening, middles, ending. They all take from the
// one generator, so a changed order or an extra draw gives other names for the same seed.
// Consonant and vowel parts alternate from beginning to end.
void BuildChainName(std::string& out, const ChainStyle& style, SeededRandom& rng)
{
    // For style 0 the draws 0 to 962 start with a consonant and 963 to 1369 with a vowel.
    const bool consonantStart = rng.Below(style.fStartTotal) < style.fConsonantStarts;
    const int32_t parts =
        DrawWeighted(consonantStart ? style.fConsonantPartCounts : style.fVowelPartCounts, rng).fCount;
    out.clear();
    out += DrawWeighted(consonantStart ? style.fInitialConsonants : style.fInitialVowels, rng).fText;
    bool lastWasConsonant = consonantStart;
    // The opening and the ending are the two parts taken off. With a count of 4 after "L" the loop
    // runs twice, adding perhaps "a" and "n", and a final "ia" makes "Lania". The count tables
    // here start at 3, so the loop runs at least once.
    for (int32_t i = 0; i < parts - 2; ++i) {
        out += DrawWeighted(lastWasConsonant ? style.fMiddleVowels : style.fMiddleConsonants, rng).fText;
        lastWasConsonant = !lastWasConsonant;
    }
    // The flag now tells what the last middle part was. A consonant asks for a vowel ending; a
    // vowel asks for a consonant one, and where the style has no such table the name is finished
    // as it stands.
    if (lastWasConsonant)
        out += DrawWeighted(style.fFinalVowels, rng).fText;
    else if (!style.fFinalConsonants.IsEmpty())
        out += DrawWeighted(style.fFinalConsonants, rng).fText;
}

// Builds the chain first and the tail second, because the tail needs the finished text for its
// length and last letter. Both draw from the same generator.
void BuildChainStyleName(std::string& out, const ChainStyle& style, SeededRandom& rng)
{
    BuildChainName(out, style, rng);
    switch (style.fTail) {
        case ChainTail::kNone: break;
        case ChainTail::kHyphenatedDouble: AppendHyphenatedDouble(out, rng); break;
        case ChainTail::kSaintPrefix: ApplySaintPrefix(out, rng); break;
    }
}

// Bypasses BuildChainStyleName, so the hyphen tail is not applied to the result; going through it
// could chain further halves onto a doubled name.
std::string MakeStyle0BaseName(SeededRandom& rng)
{
    std::string name;
    BuildChainName(name, kChainStyle0, rng);
    return name;
}

// The styles live for the whole program, so the returned pointer stays valid and must not be
// freed.
const ChainStyle* FindChainStyle(int style)
{
    switch (style) {
        case 0: return &kChainStyle0;
        case 1: return &kChainStyle1;
        case 2: return &kChainStyle2;
        case 3: return &kChainStyle3;
        case 4: return &kChainStyle4;
        case 8: return &kChainStyle8;
        // Styles 5, 6 and 7, like any other unlisted number, have no chain here; the caller must
        // test for null.
        default: return nullptr;
    }
}
