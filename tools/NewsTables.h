// The newspaper's tables of the default data set: data/news/stories.txt becomes the story table
// "news.tab" (24-byte records of six 32-bit values, high byte first: key, headline offset and length,
// body offset and length, 0) and the article text "news.tex" (the headlines and bodies in Windows-1252,
// each followed by a line break that no length counts). See data/README.md for the source format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

constexpr const char* kNewsTableName = "news.tab";
constexpr const char* kNewsTextName = "news.tex";
constexpr int kNewsRecordSize = 24;
constexpr int kNewsLastArgument = 4; // a story has four arguments, [1] to [4]

struct NewsStorySource {
    int32_t fKey = 0;
    std::string fHeadline; // Windows-1252
    std::string fBody;
    int fLine = 0; // where it starts in the source
};

// Parses the source: "= KEY" starts a story, its next line is the headline and the lines up to the next
// story its body (joined with single spaces). '#' lines and empty lines are skipped. A story without a
// headline or body, a key that is no number, a text that is not UTF-8 of Windows-1252 characters, or a
// placeholder outside [1] to [4] is refused with the line it is on.
bool ParseNewsStories(std::string_view source, std::string_view sourceName, std::vector<NewsStorySource>& out,
                      std::string* error);

// The story table and the article text of the stories, in their order.
void BuildNewsTables(const std::vector<NewsStorySource>& stories, std::vector<uint8_t>& table,
                     std::vector<uint8_t>& text);

// The argument numbers a text's placeholders name ("[", optional characters, a digit, ..., "]").
std::vector<int> NewsPlaceholders(std::string_view text);

} // namespace tools
