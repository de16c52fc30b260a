// The newspaper's story table and article text, built from their text source.
#include "tools/NewsTables.h"

#include <charconv>

#include "oslayer/Bytes.h"
#include "tools/DataSet.h"

namespace tools {

namespace {

// Also serves CheckPlaceholders, whose reason the parser then passes on with the source name and
// line number in front.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Runs on one line at a time, so a placeholder can't continue on the next line. A "]" without a
// "[" before it is ordinary text.
bool CheckPlaceholders(std::string_view text, std::string* why)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        const size_t close = text.find(']', i);
        if (close == std::string_view::npos) return Fail(why, "a \"[\" is never closed");
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const size_t digit = inside.find_first_of("0123456789");
        if (digit == std::string_view::npos) return Fail(why, "a placeholder without its number");
        // The first digit inside the brackets is the argument number, whatever letters stand
        // around it.
        const int n = inside[digit] - '0';
        if (n < 1 || n > kNewsLastArgument)
            return Fail(why, "placeholder [" + std::to_string(n) + "] names no argument");
        i = close;
    }
    return true;
}

} // namespace

// Gives the numbers in order of appearance with repeats kept: "[2] and [1]" gives 2, 1. It reports
// no errors: brackets without a digit are passed over and an unclosed one ends the search.
std::vector<int> NewsPlaceholders(std::string_view text)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        const size_t close = text.find(']', i);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const size_t digit = inside.find_first_of("0123456789");
        if (digit != std::string_view::npos) numbers.push_back(inside[digit] - '0');
        i = close;
    }
    return numbers;
}

bool ParseNewsStories(std::string_view source, std::string_view sourceName, std::vector<NewsStorySource>& out,
                      std::string* error)
{
    out.clear();
    int lineNumber = 0;
    bool wantHeadline = false;
    auto where = [&](int line) { return std::string(sourceName) + ":" + std::to_string(line) + ": "; };
    // A story can be judged complete only when the next one begins or the source ends, so this
    // runs at both places. With no story yet it succeeds, which makes an empty source valid.
    auto finish = [&]() {
        if (out.empty()) return true;
        const NewsStorySource& s = out.back();
        if (s.fHeadline.empty()) return Fail(error, where(s.fLine) + "the story has no headline");
        if (s.fBody.empty()) return Fail(error, where(s.fLine) + "the story has no text");
        return true;
    };
    while (!source.empty()) {
        const size_t end = source.find('\n');
        const std::string_view raw = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        ++lineNumber;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '=') {
            if (!finish()) return false;
            const std::string_view number = Trim(line.substr(1));
            int32_t key = 0;
            const auto [rest, ec] = std::from_chars(number.data(), number.data() + number.size(), key);
            // The whole rest of the line must be the number, so "12x" is refused. A minus sign is
            // accepted.
            if (ec != std::errc() || rest != number.data() + number.size() || number.empty())
                return Fail(error, where(lineNumber) + "a story's key is a number");
            // The line of the "=" is kept so that a missing headline or text is reported where the
            // story starts.
            out.push_back({key, {}, {}, lineNumber});
            wantHeadline = true;
            continue;
        }
        if (out.empty()) return Fail(error, where(lineNumber) + "text before the first story");
        std::string text;
        // Converted before it is stored, so the sizes written by BuildNewsTables count
        // Windows-1252 bytes, one to a character.
        if (!Utf8ToCp1252(line, text))
            return Fail(error, where(lineNumber) + "text is not UTF-8 of Windows-1252 characters");
        std::string why;
        if (!CheckPlaceholders(text, &why)) return Fail(error, where(lineNumber) + why);
        NewsStorySource& story = out.back();
        if (wantHeadline) {
            story.fHeadline = text;
            wantHeadline = false;
        } else {
            // The lines were trimmed, so one space joins them. Blank lines were skipped earlier
            // and do not start a paragraph.
            if (!story.fBody.empty()) story.fBody += ' ';
            story.fBody += text;
        }
    }
    return finish();
}

// Each story becomes one record of six big-endian 32-bit values, 24 bytes, pointing into the text
// by byte offset. Records follow the order of the stories given.
void BuildNewsTables(const std::vector<NewsStorySource>& stories, std::vector<uint8_t>& table,
                     std::vector<uint8_t>& text)
{
    table.clear();
    text.clear();
    auto put = [&table](int32_t v) {
        uint8_t bytes[4];
        os::StoreU32BE(bytes, uint32_t(v));
        table.insert(table.end(), bytes, bytes + 4);
    };
    auto add = [&text](const std::string& s) {
        // The offset must be taken before the text grows. The line end added after it is not
        // counted in the sizes stored below.
        const int32_t offset = int32_t(text.size());
        text.insert(text.end(), s.begin(), s.end());
        text.push_back('\r');
        text.push_back('\n');
        return offset;
    };
    for (const NewsStorySource& s : stories) {
        // For a first story with headline "WAR" and an 8-byte body, the headline is at 0 with size
        // 3, the body at 5 with size 8, and the next story's headline at 15.
        const int32_t headline = add(s.fHeadline);
        const int32_t body = add(s.fBody);
        put(s.fKey);
        put(headline);
        put(int32_t(s.fHeadline.size()));
        put(body);
        put(int32_t(s.fBody.size()));
        put(0);
    }
}

} // namespace tools
