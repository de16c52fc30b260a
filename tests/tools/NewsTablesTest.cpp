// The newspaper's tables of the default data set: the story source and the tables built from it, the
// stories every event of the game asks for, and a front page the game makes from the data set's tables.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "platform/RunTimeRandom.h"
#include "platform/WAssetMgr.h"
#include "tests/support/GameFixture.h"
#include "tools/DataSet.h"
#include "tools/NewsTables.h"
#include "world/text/TextFormat.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<tools::NewsStorySource> DefaultStories()
{
    std::vector<tools::NewsStorySource> stories;
    std::string error;
    EXPECT_TRUE(tools::ParseNewsStories(ReadAll(fs::path(TV_SOURCE_DIR) / "data" / "news" / "stories.txt"),
                                        "stories.txt", stories, &error))
        << error;
    return stories;
}

TEST(NewsTables, StoriesBecomeRecordsAndText)
{
    std::vector<tools::NewsStorySource> stories;
    std::string error;
    ASSERT_TRUE(
        tools::ParseNewsStories("# a comment\n\n= -124\nPEACE\nThe war is over.\n  Bells ring.\r\n= 10\n"
                                "Caf\xC3\xA9 news\n[1b] and [2a] drink coffee.\n",
                                "s.txt", stories, &error))
        << error;
    ASSERT_EQ(stories.size(), 2u);
    EXPECT_EQ(stories[0].fKey, -124);
    EXPECT_EQ(stories[0].fBody, "The war is over. Bells ring.");
    EXPECT_EQ(stories[1].fHeadline, "Caf\xE9 news"); // Windows-1252
    EXPECT_EQ(tools::NewsPlaceholders(stories[1].fBody), (std::vector<int>{1, 2}));

    std::vector<uint8_t> table, text;
    tools::BuildNewsTables(stories, table, text);
    ASSERT_EQ(table.size(), 2u * tools::kNewsRecordSize);
    auto value = [&](int record, int field) {
        return os::LoadI32BE(table.data() + record * tools::kNewsRecordSize + 4 * field);
    };
    EXPECT_EQ(value(0, 0), -124);
    EXPECT_EQ(value(1, 0), 10);
    EXPECT_EQ(value(1, 5), 0);
    for (int r = 0; r < 2; ++r) {
        const std::string headline(text.begin() + value(r, 1), text.begin() + value(r, 1) + value(r, 2));
        const std::string body(text.begin() + value(r, 3), text.begin() + value(r, 3) + value(r, 4));
        EXPECT_EQ(headline, stories[size_t(r)].fHeadline);
        EXPECT_EQ(body, stories[size_t(r)].fBody);
    }
}

TEST(NewsTables, BadSourcesAreRefusedWithTheirLine)
{
    struct Case {
        const char* source;
        const char* mention;
    };
    const Case cases[] = {
        {"= 1x\nHead\nBody\n", "s.txt:1:"},
        {"=\nHead\nBody\n", "key is a number"},
        {"Head\n", "before the first story"},
        {"= 1\n\n= 2\nHead\nBody\n", "no headline"},
        {"= 1\nHead\n= 2\nHead\nBody\n", "s.txt:1: the story has no text"},
        {"= 1\nHead\nBody [5]\n", "s.txt:3: placeholder [5]"},
        {"= 1\nHead [1\nBody\n", "never closed"},
        {"= 1\nHead []\nBody\n", "without its number"},
        {"= 1\nHead\nBody \xE2\x82\xAC\xF0\x9F\x98\x80\n", "not UTF-8 of Windows-1252"},
    };
    for (const Case& c : cases) {
        std::vector<tools::NewsStorySource> stories;
        std::string error;
        EXPECT_FALSE(tools::ParseNewsStories(c.source, "s.txt", stories, &error)) << c.source;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

// Every story the game's events ask for is there, with the arguments its kind fills; the fillers cover
// every decade of the century.
TEST(NewsTables, TheDefaultStoriesCoverEveryKindTheGameTellsOf)
{
    const std::vector<tools::NewsStorySource> stories = DefaultStories();
    ASSERT_FALSE(stories.empty());
    std::map<int32_t, int> count;
    for (const auto& s : stories) ++count[s.fKey];

    // Kinds 0-5, 7, 9, 11, 13, 18, 20 and 22-29, with the plural of the merged ones; trade wishes;
    // battles; the stories posted (land buyer, the two of a new world, technologies 3-28).
    std::vector<int32_t> wanted = {-20, -21, -25, -26, -27, -28, -30, -1000, -1001, -1002};
    for (int k : {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29})
        wanted.push_back(-(100 + k));
    for (int k : {5, 7, 9, 11, 13, 18, 20}) wanted.push_back(-(101 + k));
    for (int t = 3; t <= 28; ++t) wanted.push_back(-(1100 + t));
    for (int32_t key : wanted) EXPECT_EQ(count[key], 1) << key;
    // Enough fillers that, nine a page, none comes back within a year; and none tied to a season, since
    // the table gives a filler no season to be drawn in.
    EXPECT_GE(count[1], 72);
    for (int decade = 1; decade <= 10; ++decade) EXPECT_GE(count[10 * decade], 2) << 10 * decade;
    for (const auto& s : stories) {
        if (s.fKey <= 0) continue;
        std::string words = s.fHeadline + " " + s.fBody;
        for (char& c : words) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* season : {"spring", "summer", "autumn", "winter"})
            EXPECT_EQ(words.find(season), std::string::npos) << s.fKey << ": " << s.fHeadline;
    }

    for (const auto& s : stories) {
        // The arguments each kind of story has.
        int arguments = 2;
        if (s.fKey >= -28 && s.fKey <= -25) arguments = 3;
        if (s.fKey == -1000) arguments = 1;
        if (s.fKey <= -1001) arguments = 0; // for everybody: nobody is named
        for (const std::string* text : {&s.fHeadline, &s.fBody}) {
            for (int n : tools::NewsPlaceholders(*text)) EXPECT_LE(n, arguments) << s.fKey << ": " << *text;
            std::string filled;
            FormatText(filled, *text, {"One", "Two", "Three", "Four"});
            EXPECT_EQ(filled.find('['), std::string::npos) << filled;
        }
    }
    // The stories every machine tells from the same events read the same on every page: the text
    // of an event story names its countries only through its arguments.
    std::vector<uint8_t> table, text;
    tools::BuildNewsTables(stories, table, text);
    TNewsMgr news;
    news.UseStoryTable(table, int64_t(text.size()));
    ASSERT_EQ(news.fStoryCount, int32_t(stories.size()));
    for (size_t i = 0; i < stories.size(); ++i) {
        const NewsStoryRec& r = news.fStoryTable[i];
        EXPECT_EQ(std::string(text.begin() + r.fBodyOffset, text.begin() + r.fBodyOffset + r.fBodyLength),
                  stories[i].fBody);
    }
}

// A peace leaves the war's embargoes standing where a minor nation made it (only two great powers reopen
// their trade) and its missions closed: the stories of a peace (events 2 and 24) tell of neither trade nor
// envoys resumed. The peace story said "Merchants on both sides welcome the calmer waters".
TEST(NewsTables, ThePeaceStoriesPromiseNoTradeTheEmbargoStillBars)
{
    int told = 0;
    for (const auto& s : DefaultStories()) {
        if (s.fKey != -102 && s.fKey != -124) continue;
        ++told;
        std::string words = s.fHeadline + " " + s.fBody;
        for (char& c : words) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* promise : {"merchant", "trade", "commerce", "market", "waters", "envoy", "embass"})
            EXPECT_EQ(words.find(promise), std::string::npos) << s.fKey << ": " << s.fBody;
    }
    EXPECT_EQ(told, 2);
}

// The game reads the tables from the data set's table module and makes its page of them.
TEST(NewsTables, AFrontPageIsMadeFromTheDataSetsTables)
{
    const fs::path folder =
        fs::temp_directory_path() /
        ("tv_news_dataset_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(folder);
    tools::BuildOptions o;
    o.fSources = std::string(TV_SOURCE_DIR) + "/data";
    o.fOut = (folder / "game").string();
    o.fCopyFonts = false;
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(o, nullptr, &error)) << error;

    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder((folder / "game").string());
    const AssetMgrHooks oldHooks = GetAssetMgrHooks();
    AssetMgrHooks hooks = oldHooks;
    hooks.fTableModulePath = [] { return std::string("Data/TablEngl.gob"); };
    InstallAssetMgrHooks(hooks);
    TAssetMgr* oldAssets = gAssetMgr;
    auto* assets = new TAssetMgr;
    gAssetMgr = assets;
    {
        gametest::TGame game;
        RunTimeSrand(1815);
        gSimMgr->fTurn = 1;
        gNewsMgr->PostEvent(24, 0, 2);
        gNewsMgr->PostStory(kNewsForEverybody, 1);
        gNewsMgr->MakePages();
        const NewsPage& page = gNewsMgr->fPages[0];
        // The person's peace first, then the story of a new world, then fillers of any time or of the decade.
        EXPECT_EQ(page[0].fStory.fKey, -124);
        EXPECT_EQ(page[3].fStory.fKey, -1001);
        for (const NewsSlotRec& slot : page) {
            EXPECT_FALSE(slot.IsEmpty());
            if (slot.fFiller)
                EXPECT_TRUE(slot.fStory.fKey == 1 || slot.fStory.fKey == 10) << slot.fStory.fKey;
        }
        // The headline lies in the article text where the table says.
        std::unique_ptr<TDataTable> article = assets->OpenDataTable("news.tex");
        ASSERT_TRUE(article && article->IsOpen());
        std::vector<uint8_t> bytes(size_t(page[0].fStory.fHeadlineLength));
        int32_t got = int32_t(bytes.size());
        assets->SeekDataTable(article.get(), page[0].fStory.fHeadlineOffset);
        assets->ReadDataTable(article.get(), bytes.data(), got);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PEACE CONCLUDED");
    }
    gAssetMgr = oldAssets;
    delete assets;
    InstallAssetMgrHooks(oldHooks);
    os::SetGameFolder(oldFolder);
    fs::remove_all(folder);
}

} // namespace
