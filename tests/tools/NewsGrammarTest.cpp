// The newspaper's stories read right with a country of every grammatical class: each placeholder with a
// form letter comes out in that form ("in the Free Cities", "of Norland"), and every country name of the
// data set carries a class the grammar table knows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/NewsTables.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TV_SOURCE_DIR) / "data";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The placeholders of a text that name a form: argument number and form letter ("[2d]" gives 2, 'd').
std::vector<std::pair<int, char>> FormPlaceholders(const std::string& text)
{
    std::vector<std::pair<int, char>> found;
    for (size_t i = 0; i + 3 < text.size(); ++i)
        if (text[i] == '[' && text[i + 1] >= '1' && text[i + 1] <= '4' && text[i + 2] >= 'a' &&
            text[i + 2] <= 'z' && text[i + 3] == ']')
            found.emplace_back(text[i + 1] - '0', text[i + 2]);
    return found;
}

class NewsGrammar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fGrammar.Load("preplut.eng", (kData / "grammar" / "").string()));
        ASSERT_GE(fGrammar.NumRows(), 2);
        gLanguageMgr = &fGrammar;
    }
    void TearDown() override { gLanguageMgr = nullptr; }

    TLanguageMgr fGrammar;
};

TEST_F(NewsGrammar, EveryStoryTakesACountryOfEachClassInItsForms)
{
    std::vector<tools::NewsStorySource> stories;
    std::string error;
    ASSERT_TRUE(tools::ParseNewsStories(ReadAll(kData / "news" / "stories.txt"), "stories.txt", stories, &error))
        << error;
    ASSERT_FALSE(stories.empty());
    for (int row = 0; row < fGrammar.NumRows(); ++row) {
        // A stored name: the class letter, then the name.
        const std::string stored = std::string(1, char(fGrammar.ClassOfRow(row))) + "Norland";
        int formsSeen = 0;
        for (const tools::NewsStorySource& story : stories) {
            // The arguments a story gives a form are countries; the others (goods, a province) a plain word.
            std::string arguments[4] = {"Elsewhere", "Elsewhere", "Elsewhere", "Elsewhere"};
            for (const std::string* text : {&story.fHeadline, &story.fBody})
                for (const auto& [argument, form] : FormPlaceholders(*text)) arguments[argument - 1] = stored;
            for (const std::string* text : {&story.fHeadline, &story.fBody}) {
                const std::unique_ptr<char[]> out = FormatGrammarText(
                    *text, {arguments[0], arguments[1], arguments[2], arguments[3]}, LanguageWordForms());
                ASSERT_TRUE(out) << story.fKey;
                const std::string written(out.get());
                const std::string where = "story " + std::to_string(story.fKey) + " class " + stored[0];
                EXPECT_EQ(written.find('['), std::string::npos) << where << ": " << written;
                EXPECT_EQ(written.find(stored), std::string::npos) << where << ": the stored form shows";
                for (const auto& [argument, form] : FormPlaceholders(*text)) {
                    const std::string expected = fGrammar.GetWordForm(stored, form);
                    EXPECT_NE(expected, stored) << where << ": the table has no form " << form;
                    EXPECT_NE(written.find(expected), std::string::npos)
                        << where << ": [" << argument << form << "] should read \"" << expected << "\" in "
                        << written;
                    ++formsSeen;
                }
            }
        }
        EXPECT_GT(formsSeen, 0);
    }
}

// The historical names are stored with their class letters; what follows the letter is the name shown.
TEST_F(NewsGrammar, EveryHistoricalCountryNameCarriesAClassTheTableKnows)
{
    std::ifstream in(kData / "strings" / "10005.txt");
    ASSERT_TRUE(in);
    int names = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        const std::string stored = line.substr(space + 1);
        ASSERT_GE(stored.size(), 2u) << line;
        EXPECT_GE(fGrammar.RowOfClass(uint8_t(stored[0])), 0) << line;
        EXPECT_LE(fGrammar.GetDisplayForm(stored).size(), 12u) << line;
        EXPECT_TRUE(stored[1] >= 'A' && stored[1] <= 'Z') << line;
        ++names;
    }
    EXPECT_EQ(names, 23);
}

} // namespace
