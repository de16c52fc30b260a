// The game's text formatters.
#include "world/text/TextFormat.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

// ---------------------------------------------------------------------------------------------------------
// CharBuffer

bool CharBuffer::Grow()
{
    // Capacity is held to a 32-bit count; once that many characters are in use growth is refused
    // and Append drops the character.
    constexpr size_t kMaxCapacity = std::numeric_limits<uint32_t>::max();
    if (fCount >= kMaxCapacity) return false;
    // Starting from an empty buffer the sizes run 2, 6, 14 and so on, each taken from the count at
    // the moment the storage is full.
    size_t wanted = 2 * (fCount + 1);
    if (wanted > kMaxCapacity) wanted = kMaxCapacity;
    // The nothrow allocation returns null instead of throwing, so the loop can fall back from the
    // doubled size to room for just one more character.
    for (size_t size : {wanted, fCount + 1}) {
        std::unique_ptr<char[]> bigger(new (std::nothrow) char[size]);
        if (!bigger) continue;
        for (size_t i = 0; i < fCount; ++i) bigger[i] = fData[i];
        // The old array is freed only here, after its text has been copied, so a failed growth
        // leaves the buffer as it was.
        fData = std::move(bigger);
        fCapacity = size;
        return true;
    }
    return false;
}

void CharBuffer::Append(char c)
{
    if (fCount >= fCapacity && !Grow()) {
        // The flag stays set from here on; Release empties the buffer but does not clear it.
        fTruncated = true;
        return;
    }
    fData[fCount++] = c;
}

void CharBuffer::Append(std::string_view text)
{
    for (char c : text) Append(c);
}

std::unique_ptr<char[]> CharBuffer::Release()
{
    // The extra character holds the terminator. When this allocation fails the result is null, and
    // the text is lost all the same because the buffer is emptied below either way.
    std::unique_ptr<char[]> result(new (std::nothrow) char[fCount + 1]);
    if (result) {
        for (size_t i = 0; i < fCount; ++i) result[i] = fData[i];
        result[fCount] = '\0';
    }
    fData.reset();
    fCapacity = 0;
    fCount = 0;
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Placeholders

namespace {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsFormLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

// The one placeholder walk behind every formatter. `arg` (d) gives argument d, 0 the template's own text;
// `emit` receives the output piece by piece.
template <class ArgFn, class EmitFn>
void ReplacePlaceholders(std::string_view templ, ArgFn&& arg, const WordFormSource& forms, EmitFn&& emit)
{
    // Index of the next unread character; each branch moves it forward, so the walk ends even on a
    // malformed template.
    size_t i = 0;
    const size_t n = templ.size();
    while (i < n) {
        char c = templ[i++];
        if (c != '[') {
            emit(std::string_view(&templ[i - 1], 1));
            continue;
        }
        // Skips to the first digit inside the bracket, so "[x1]" reads as "[1]". Only that one
        // digit counts: "[12]" inserts argument 1 and the 2 is passed over with the rest.
        while (i < n) {
            char p = templ[i++];
            if (p == ']') break; // closed before any digit: nothing
            if (!IsDigit(p)) continue;
            const int d = p - '0';
            // The form letter must follow the digit directly and be lower case. "[1a]" asks for
            // form a, while "[1 a]" and "[1A]" insert the argument uninflected.
            if (i < n && IsFormLetter(templ[i])) {
                const char form = templ[i++];
                std::string word(arg(d));
                if (forms)
                    emit(std::string_view(forms(word, form)));
                else
                    emit(std::string_view(word));
            } else {
                // The inserted text is not scanned again, so brackets within an argument come out
                // as they are and "[0]" cannot recurse.
                emit(arg(d));
            }
            // Whatever follows up to the closing bracket is not read.
            while (i < n && templ[i] != ']') ++i;
            // Steps over the closing bracket; without one, i already equals n and the outer loop
            // ends too.
            if (i < n) ++i;
            break;
        }
    }
}

std::string_view UpToZero(std::string_view text)
{
    size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Argument d of a FormatText call: 0 is the template, 1..9 the arguments passed, empty past them.
struct TextArgs {
    // Both members only refer to the caller's data, so this object must not outlive the formatting
    // call that builds it.
    std::string_view fTemplate;
    std::initializer_list<std::string_view> fArgs;
    std::string_view operator()(int d) const
    {
        if (d == 0) return fTemplate;
        if (static_cast<size_t>(d) > fArgs.size()) return {};
        return fArgs.begin()[d - 1];
    }
};

// Takes a magnitude; the callers write the sign themselves.
void AppendSeparated(uint64_t n, std::string& out)
{
    std::string digits = std::to_string(n);
    const size_t k = digits.size();
    // Only the millions and the thousands get a separator.
    if (k > 6) digits.insert(k - 6, 1, ',');
    // The length is read again because the first comma has changed it: 1234567 becomes "1,234567",
    // then a comma at 8 - 3 = 5 gives "1,234,567".
    if (k > 3) digits.insert(digits.size() - 3, 1, ',');
    out += digits;
}

} // namespace

void FormatText(std::string& out, std::string_view templ, std::initializer_list<std::string_view> args,
                const WordFormSource& forms)
{
    // The cut comes before the walk, so "[0]" also yields the template only up to its first zero
    // byte.
    const std::string_view text = UpToZero(templ);
    std::string result;
    ReplacePlaceholders(text, TextArgs{text, args}, forms, [&](std::string_view piece) { result += piece; });
    // Assigned last, so the template or an argument may be a view of `out` itself.
    out = std::move(result);
}

void FormatListText(std::string& out, const ListStringSource& lists, int list, int index,
                    std::initializer_list<std::pair<int, int>> argItems, const WordFormSource& forms)
{
    auto item = [&](int l, int i) { return lists ? lists(l, i) : std::string(); };
    const std::string templ = item(list, index);
    // The items arrive as strings by value and are kept here, because `arg` hands out views that
    // must stay valid through the whole walk.
    std::vector<std::string> args;
    args.reserve(argItems.size());
    for (const auto& [l, i] : argItems) args.push_back(item(l, i));
    auto arg = [&](int d) -> std::string_view {
        if (d == 0) return templ;
        if (static_cast<size_t>(d) > args.size()) return {};
        return args[d - 1];
    };
    std::string result;
    ReplacePlaceholders(std::string_view(templ), arg, forms,
                        [&](std::string_view piece) { result += piece; });
    out = std::move(result);
}

std::unique_ptr<char[]> FormatGrammarText(std::string_view templ,
                                          std::initializer_list<std::string_view> args,
                                          const WordFormSource& forms)
{
    const std::string_view text = UpToZero(templ);
    CharBuffer buffer;
    ReplacePlaceholders(text, TextArgs{text, args}, forms,
                        [&](std::string_view piece) { buffer.Append(piece); });
    // Null when the final allocation fails; an empty text still gives an array holding just the
    // terminator.
    return buffer.Release();
}

void GetList10001Text(const ListStringSource& lists, int index, std::string& out)
{
    out = lists ? lists(kListCommodityNames, index) : std::string();
}

void GetCommodityNameInText(const ListStringSource& lists, int index, std::string& out)
{
    out = lists ? lists(kListCommodityNamesInText, index) : std::string();
}

void GetSeasonText(const ListStringSource& lists, int32_t turn, std::string& out)
{
    // Turn 5 gives item 1. A negative turn leaves a negative remainder, which is passed to the
    // source as it is.
    out = lists ? lists(kListSeasonNames, turn % 4) : std::string();
}

// ---------------------------------------------------------------------------------------------------------
// Numbers

void FormatMoney(int32_t amount, std::string& out)
{
    std::string result;
    if (amount < 0) result += '-';
    result += '$';
    // Widened to 64 bits first, since the magnitude of -2147483648 does not fit in 32; it reads
    // "-$2147,483,648".
    AppendSeparated(static_cast<uint64_t>(std::llabs(static_cast<int64_t>(amount))), result);
    out = std::move(result);
}

void FormatDecimal(float value, std::string& out)
{
    // The whole part was a 32-bit integer; a value outside that range (or not a number) is held to it.
    double v = std::isnan(value) ? 0.0 : static_cast<double>(value);
    const bool negative = v < 0;
    double magnitude = std::fabs(v);
    constexpr double kLargest = 2147483647.0;
    // Infinity is held to the limit here as well, which keeps the conversion to an integer
    // defined.
    if (magnitude > kLargest) magnitude = kLargest;

    // Two decimals, rounded to the nearest: a float such as 2.05 is stored as 2.0499999..., and the
    // player must read "2.05", not "2.04".
    uint64_t whole = static_cast<uint64_t>(magnitude);
    uint64_t hundredths =
        static_cast<uint64_t>(std::llround((magnitude - static_cast<double>(whole)) * 100.0));
    // Rounding can reach a full unit: 1.999 gives whole 1 and hundredths 100, which carries to 2
    // and prints "2".
    if (hundredths >= 100) {
        whole += 1;
        hundredths -= 100;
    }

    std::string result;
    // The sign is decided after rounding, so -0.001 prints "0" and not "-0".
    if (negative && (whole != 0 || hundredths != 0)) result += '-';
    AppendSeparated(whole, result);
    if (hundredths > 0) {
        result += '.';
        // 50 hundredths print as ".5"; 5 hundredths take the other branch, which keeps the leading
        // zero of ".05".
        if (hundredths % 10 == 0) {
            result += static_cast<char>('0' + hundredths / 10);
        } else {
            result += static_cast<char>('0' + hundredths / 10);
            result += static_cast<char>('0' + hundredths % 10);
        }
    }
    out = std::move(result);
}

void FormatOrdinal(const ListStringSource& lists, int n, std::string& out)
{
    // Suffix templates: 0 "st", 1 "nd", 2 "rd", 3 "th". Only 11, 12 and 13 themselves take "th".
    int k = 3;
    switch (n % 10) { // a negative n gives a negative remainder and so "th"
    case 1:
        k = (n == 11) ? 3 : 0;
        break;
    case 2:
        k = (n == 12) ? 3 : 1;
        break;
    case 3:
        k = (n == 13) ? 3 : 2;
        break;
    default:
        break;
    }
    const std::string number = std::to_string(n);
    const std::string templ = lists ? lists(kListOrdinalSuffixes, k) : std::string();
    // With no list source the template is empty, and so is the result: the bare number is not
    // shown.
    FormatText(out, templ, {number});
}

// ---------------------------------------------------------------------------------------------------------
// Diplomatic notices

void ShowDiplomacyNotices(std::string& out, const DiplomacyNotice& notice, std::string_view storedName,
                          const ListStringSource& lists, const WordFormSource& forms)
{
    // Only codes 301 to 304 word a rejection differently; the other cases go by the magnitude
    // alone.
    const bool rejected = notice.fCode < 0;
    const int c = std::abs(static_cast<int>(notice.fCode));
    // [1] is the country, in the form its place needs; [2] the commodity, the money or the code.
    const auto say = [&](std::string_view templ, std::string_view second = {}) {
        // When no second text is given, it is empty and a "[2]" would vanish from the sentence.
        FormatText(out, templ, {storedName, second}, forms);
    };
    switch (c) {
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        std::string commodity;
        // For these codes the magnitude is itself the commodity's index in the list.
        GetCommodityNameInText(lists, c, commodity);
        say("Shortage of [2] in [1a].", commodity);
        break;
    }
    case 301:
        say(rejected ? "[1b] has rejected our invitation to join our Empire!"
                     : "Our power grows! [1b] has accepted our invitation to join our Empire!");
        break;
    case 302:
        say(rejected ? "[1b] has rejected our offer of an alliance" : "[1b] has accepted our offer of an alliance");
        break;
    case 303:
        say(rejected ? "[1b] has rejected our offer of a non-aggression pact"
                     : "[1b] has accepted our offer of a non-aggression pact");
        break;
    case 304:
        say(rejected ? "[1b] has rejected our offer of a peace treaty."
                     : "[1b] has accepted our offer of a peace treaty.");
        break;
    case 305:
        say("War! [1b] declares war on us!");
        break;
    case 1000:
    case 3000:
    case 5000:
    case 10000: {
        std::string money;
        // The code is itself the sum, so 1000 reads "$1,000".
        FormatMoney(c, money);
        say("[1b] grants us [2].", money);
        break;
    }
    default:
        // An unlisted code still produces a text, showing its magnitude without the sign. The
        // temporary string lives until the call returns, so the view passed on stays valid.
        say("TViewMgr::ShowDiplomacyNotices: [1b] policy Num = [2]", std::to_string(c));
        break;
    }
}
