// The game's text formatters: numbered placeholders "[1]".."[9]" (optionally inflected through the grammar
// tables), money with thousands separators, decimals, ordinals, the season's name and diplomatic notices.
// Texts are 8-bit Windows-1252 strings held in std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// String lists used by the formatters (item numbers are 0-based, as GetListString counts them).
constexpr int kListSeasonNames = 10000;     // items 0-3: the season names
constexpr int kListCommodityNames = 10001;  // commodity names by commodity id, as labels
constexpr int kListCommodityNamesInText = 10011; // the same names as they read inside a sentence
constexpr int kListOrdinalSuffixes = 10079; // items 0-3: "[1]st", "[1]nd", "[1]rd", "[1]th"

// Item `index` (0-based) of string list `list`; empty when there is none. The game-state manager answers
// this from the language module.
using ListStringSource = std::function<std::string(int list, int index)>;
// Form `form` ('a'..'z') of a word from the grammar tables; the language manager answers it.
using WordFormSource = std::function<std::string(std::string_view word, char form)>;

// A growable character buffer that never writes past its storage: when full it grows to 2 x (count + 1)
// characters, and when that allocation fails, by one character; when even that fails the character is
// dropped and Truncated() says so.
class CharBuffer {
public:
    CharBuffer() = default;
    void Append(char c);
    void Append(std::string_view text);
    size_t Count() const { return fCount; }
    size_t Capacity() const { return fCapacity; }
    bool Truncated() const { return fTruncated; }
    // The text as a new zero-terminated array; the buffer is left empty.
    std::unique_ptr<char[]> Release();

private:
    bool Grow();

    std::unique_ptr<char[]> fData; // fCapacity characters
    size_t fCapacity = 0;          // characters allocated, at most the largest 32-bit value
    size_t fCount = 0;             // characters in use
    bool fTruncated = false;       // a character had to be dropped
};

// out = `templ` with its placeholders replaced by `args` (argument d is args[d - 1]; "[0]" is the template
// itself). A placeholder is "[", possibly other characters, a digit, an optional lower-case form letter,
// anything, and the next "]"; with a form letter the argument is inflected through `forms` (copied unchanged
// when there is no grammar). "[" closed before any digit yields nothing; an unclosed "[" ends the text.
// The template ends at its first zero byte. An argument the caller did not pass counts as empty.
void FormatText(std::string& out, std::string_view templ, std::initializer_list<std::string_view> args,
                const WordFormSource& forms = {});

// The template is item `index` of list `list`; placeholder d takes the d-th (list, index) pair's item, and
// pair 0 is the template's own item. The whole item is used, zero bytes included.
void FormatListText(std::string& out, const ListStringSource& lists, int list, int index,
                    std::initializer_list<std::pair<int, int>> argItems, const WordFormSource& forms = {});

// The same replacement as FormatText, built in a CharBuffer and handed back as a zero-terminated array.
std::unique_ptr<char[]> FormatGrammarText(std::string_view templ,
                                          std::initializer_list<std::string_view> args,
                                          const WordFormSource& forms = {});

void GetList10001Text(const ListStringSource& lists, int index, std::string& out);
// Commodity `index`'s name as it reads inside a sentence (list 10011).
void GetCommodityNameInText(const ListStringSource& lists, int index, std::string& out);
// The season of `turn`: item (turn % 4) of list 10000.
void GetSeasonText(const ListStringSource& lists, int32_t turn, std::string& out);

// "$1,234,567", "-$500"; only two separators, so the largest amounts read "$2147,483,647".
void FormatMoney(int32_t amount, std::string& out);
// "1,234.5", "2.05", "-2.5", "7": the separators of FormatMoney, at most two decimals, no trailing zero.
void FormatDecimal(float value, std::string& out);
// The number through the suffix templates of list 10079: 1st, 2nd, 3rd, 11th, 12th, 13th, 21st, 111st ...
void FormatOrdinal(const ListStringSource& lists, int n, std::string& out);

// A diplomatic notice as the diplomacy screen reports it.
struct DiplomacyNotice {
    int16_t fCode;    // the notice's kind; negative when the offer was rejected
    int16_t fCountry; // country id 0-22 the notice concerns
};
// The notice's text; `storedName` is the stored name of the notice's country (its grammar class letter
// first), put in the form each place in the sentence needs through `forms`.
void ShowDiplomacyNotices(std::string& out, const DiplomacyNotice& notice, std::string_view storedName,
                          const ListStringSource& lists, const WordFormSource& forms = {});
