// The newspaper: how posted events are recorded and merged, the story table and its bounds, and the
// front pages made of the events and of filler stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/GameFixture.h"
#include "world/hooks/NetworkHooks.h"

namespace {

using gametest::TGame;

constexpr int kTextLength = 10000;

// A story table's bytes: each record's six values high byte first.
std::vector<uint8_t> TableBytes(const std::vector<NewsStoryRec>& stories)
{
    std::vector<uint8_t> bytes;
    for (const NewsStoryRec& s : stories)
        for (int32_t v :
             {s.fKey, s.fHeadlineOffset, s.fHeadlineLength, s.fBodyOffset, s.fBodyLength, s.fUnused})
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(uint32_t(v) >> shift));
    return bytes;
}

// A story of the key whose text lies at its own place (its headline offset tells the stories apart).
NewsStoryRec Story(int32_t key, int32_t at)
{
    return {key, at, 10, at + 10, 40, 0};
}

std::vector<NewsStoryRec> Fillers(int32_t key, int count, int32_t firstAt)
{
    std::vector<NewsStoryRec> out;
    for (int i = 0; i < count; ++i) out.push_back(Story(key, firstAt + 100 * i));
    return out;
}

// The keys of the page in the order the stories were placed (row by row, left to right).
std::vector<int32_t> PlacedKeys(const NewsPage& page)
{
    std::vector<int32_t> keys;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) keys.push_back(page[size_t(3 * column + row)].fStory.fKey);
    return keys;
}

// --- Posting
// -----------------------------------------------------------------------------------------------------

TEST(NewsPosting, EventsAreMergedOrKeptOnceAsTheirKindSays)
{
    TGame game;
    TNewsMgr& news = *gNewsMgr;
    // Peace (24) between 1 and 2, told twice in either order: one event each.
    news.PostEvent(24, 1, 2);
    news.PostEvent(24, 2, 1);
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{24, 1, 1 << 2, 0}, {24, 2, 1 << 1, 0}}));
    news.fEvents.clear();
    // A refused empire (9): only the first power's event; a non-aggression pact (5): both.
    news.PostEvent(9, 3, 4);
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{9, 3, 1 << 4, 0}}));
    news.PostEvent(5, 3, 4);
    news.PostEvent(5, 3, 6);
    EXPECT_EQ(news.fEvents,
              (std::vector<NewsEventRec>{
                  {9, 3, 1 << 4, 0}, {5, 3, (1 << 4) | (1 << 6), 0}, {5, 4, 1 << 3, 0}, {5, 6, 1 << 3, 0}}));
    news.fEvents.clear();
    // A treaty between two powers (26) and a war declared (0): only the first country's.
    news.PostEvent(26, 1, 5);
    news.PostEvent(0, 2, 6);
    news.PostEvent(1, 6, 2);
    EXPECT_EQ(news.fEvents,
              (std::vector<NewsEventRec>{{26, 1, 1 << 5, 0}, {0, 2, 1 << 6, 0}, {1, 6, 1 << 2, 0}}));
    news.fEvents.clear();
    // A nation keeps no event of its own; a nation's part reaches the power's event.
    news.PostEvent(3, 11, 0);
    news.PostEvent(22, 2, 15);
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{3, 0, 1 << 11, 0}, {22, 2, 1 << 15, 0}}));
    news.fEvents.clear();
    // The council's vote is everybody's news, its candidates in the order they stood; told twice, once.
    news.PostEvent(kNewsCouncilVote, 4, 1);
    news.PostEvent(kNewsCouncilVote, 4, 1);
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{kNewsCouncilVote, kNewsForEverybody, 1 << 4, 1 << 1}}));
}

TEST(NewsPosting, TradeWishesCollectTheBuyersOfOneGood)
{
    TGame game;
    TNewsMgr& news = *gNewsMgr;
    news.PostCountEvent(2, 0, kSteel);
    news.PostCountEvent(2, 4, kSteel);
    news.PostCountEvent(2, 4, kFabric);
    EXPECT_EQ(news.fEvents, (std::vector<NewsEventRec>{{kNewsTradeWish, 2, (1 << 0) | (1 << 4), kSteel},
                                                       {kNewsTradeWish, 2, 1 << 4, kFabric}}));
    news.PostStory(3, 107);
    EXPECT_EQ(news.fEvents.back(), (NewsEventRec{kNewsStoryEvent, 3, 107, 0}));
}

TEST(NewsPosting, NothingIsRecordedWhileTheNewsIsHeldBack)
{
    TGame game;
    TNewsMgr& news = *gNewsMgr;
    gSimMgr->fNoNews = 1;
    const uint8_t notice[kNoticeRecSize] = {1};
    news.PostEvent(24, 1, 2);
    news.PostCountEvent(2, 0, kSteel);
    news.PostStory(kNewsForEverybody, 1);
    news.PostNotice(2, notice, true);
    EXPECT_TRUE(news.fEvents.empty());
    EXPECT_TRUE(news.fNotices[2].empty());
    gSimMgr->fNoNews = 0;
    news.PostNotice(2, notice, true);
    EXPECT_EQ(news.fNotices[2].size(), 1u);
}

TEST(NewsPosting, InANetworkGameTheHostTellsEveryMachine)
{
    TGame game;
    TNewsMgr& news = *gNewsMgr;
    static int sent = 0;
    sent = 0;
    gSendNewsEvent = [](int, int, int) { ++sent; };
    gSendNewsEvent15 = [](int, int, int) { ++sent; };
    gSendNewsEvent17 = [](int, int) { ++sent; };
    gSimMgr->fNetworkRole = 2;
    news.PostEvent(24, 1, 2); // a client drops its own
    EXPECT_EQ(sent, 0);
    news.PostStory(1, 5); // stories and wishes go out from any machine
    news.PostCountEvent(1, 2, kCoal);
    EXPECT_EQ(sent, 2);
    EXPECT_TRUE(news.fEvents.empty());
    gSimMgr->fNetworkRole = 1;
    news.PostEvent(24, 1, 2);
    EXPECT_EQ(sent, 3);
    EXPECT_TRUE(news.fEvents.empty()); // recorded when it comes back
    news.PostEvent(24, 1, 2, true);
    EXPECT_EQ(news.fEvents.size(), 2u);
    gSimMgr->fNetworkRole = 0;
    gSendNewsEvent = nullptr;
    gSendNewsEvent15 = nullptr;
    gSendNewsEvent17 = nullptr;
}

TEST(NewsPosting, FindEventWalksTheListByKindAndCountry)
{
    TNewsMgr news;
    news.fEvents = {{24, 1, 4, 0}, {24, 2, 2, 0}, {5, 1, 8, 0}, {24, 1, 16, 0}};
    int position = 0;
    NewsEventRec e;
    ASSERT_TRUE(news.FindEvent(24, 1, position, true, e));
    EXPECT_EQ(position, 1);
    ASSERT_TRUE(news.FindEvent(24, 1, position, true, e));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(e.fMask, 16);
    EXPECT_FALSE(news.FindEvent(24, 1, position, true, e));
    EXPECT_EQ(position, 0);
    ASSERT_TRUE(news.FindEvent(24, 1, position, false, e));
    EXPECT_EQ(position, 2);
}

// --- The story table
// -----------------------------------------------------------------------------------------------

TEST(NewsTable, RecordsAreReadHighByteFirstAndBoundedByTheText)
{
    TNewsMgr news;
    std::vector<uint8_t> bytes = TableBytes({{-103, 10, 20, 30, 40, 99},
                                             {1, 90, 50, 95, 10, 0},
                                             {1, -5, 20, 2000000000, 2000000000, 0},
                                             {1, 100, -3, 0, 200, 0}});
    bytes.insert(bytes.end(), {1, 2, 3}); // a partial last record is not read
    news.UseStoryTable(bytes, 100);
    ASSERT_EQ(news.fStoryCount, 4);
    EXPECT_EQ(news.fStoryTable[0], (NewsStoryRec{-103, 10, 20, 30, 40, 99}));
    EXPECT_EQ(news.fStoryTable[1], (NewsStoryRec{1, 90, 10, 95, 5, 0}));
    EXPECT_EQ(news.fStoryTable[2], (NewsStoryRec{1, 0, 20, 100, 0, 0}));
    EXPECT_EQ(news.fStoryTable[3], (NewsStoryRec{1, 100, 0, 0, 100, 0}));
    ASSERT_NE(news.FindStory(1), nullptr);
    EXPECT_EQ(news.FindStory(1)->fHeadlineOffset, 90);
    EXPECT_EQ(news.FindStory(-7), nullptr);
    // Without an article text every story is empty.
    news.UseStoryTable(bytes, 0);
    EXPECT_EQ(news.fStoryTable[0], (NewsStoryRec{-103, 0, 0, 0, 0, 99}));
}

TEST(NewsTable, ATableTooLargeToHoldIsRefusedWithTheFailedCheckWarning)
{
    TNewsMgr news;
    os::ClearShownMessageBoxes();
    news.UseStoryTable(TableBytes(Fillers(1, kMaxNewsStories + 1, 0)), kTextLength);
    EXPECT_EQ(news.fStoryCount, 0);
    EXPECT_TRUE(news.fStoryTable.empty());
    ASSERT_FALSE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(os::ShownMessageBoxes().back().fText, "Nil Pointer");
    news.UseStoryTable(TableBytes(Fillers(1, kMaxNewsStories, 0)), kTextLength);
    EXPECT_EQ(news.fStoryCount, kMaxNewsStories);
}

// --- The pages
// -----------------------------------------------------------------------------------------------------

class NewsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunTimeSrand(77);
        gSimMgr->fTurn = 12; // 1818
    }
    void TearDown() override
    {
        gCountBattleReports = nullptr;
        gGetBattleReport = nullptr;
    }
    void Compose(const std::vector<NewsStoryRec>& stories)
    {
        gNewsMgr->UseStoryTable(TableBytes(stories), kTextLength);
        gNewsMgr->ComposePages();
    }
    const NewsPage& Page(int p) const { return gNewsMgr->fPages[size_t(p)]; }

    TGame fGame;
};

TEST_F(NewsPageTest, APageWithoutEventsIsFilledWithNineDifferentFillersOfItsTime)
{
    // Key 1 fits any time, 10 the years 1815-1824, 20 the next decade; 3 and -5 are never drawn.
    std::vector<NewsStoryRec> stories = Fillers(1, 20, 0);
    for (const NewsStoryRec& s : Fillers(10, 20, 2000)) stories.push_back(s);
    for (const NewsStoryRec& s : Fillers(20, 6, 4000)) stories.push_back(s);
    stories.push_back(Story(3, 6000));
    stories.push_back(Story(-5, 6100));
    Compose(stories);
    const NewsPage& page = Page(0);
    std::set<int32_t> offsets;
    for (const NewsSlotRec& slot : page) {
        EXPECT_TRUE(slot.fStory.fKey == 1 || slot.fStory.fKey == 10) << slot.fStory.fKey;
        EXPECT_EQ(slot.fFiller, 1);
        EXPECT_EQ(slot.fArgumentType[0], kNewsArgCountries);
        EXPECT_EQ(slot.fArgument[0], 1 << 0);
        // The second power named is another power of the game.
        EXPECT_EQ(slot.fArgumentType[1], kNewsArgCountries);
        EXPECT_NE(slot.fArgument[1], 1 << 0);
        EXPECT_EQ(std::popcount(uint32_t(slot.fArgument[1])), 1);
        offsets.insert(slot.fStory.fHeadlineOffset);
    }
    EXPECT_EQ(offsets.size(), 9u);
    // Only the person's power has a page; the story use marks what it read this turn.
    for (int p = 1; p < kNumGreatPowers; ++p) EXPECT_TRUE(Page(p)[0].IsEmpty()) << p;
    EXPECT_TRUE(gNewsMgr->fHasStoryUse);
    EXPECT_EQ(std::count(gNewsMgr->fStoryUse[0].begin(), gNewsMgr->fStoryUse[0].end(), int16_t(12)), 9);
    EXPECT_TRUE(gNewsMgr->fStoryTable.empty()); // held only while the pages are made
}

TEST_F(NewsPageTest, FillersOfTheDecadeFollowTheYear)
{
    // In 1834 (year 19) a key-20 story may appear and a key-30 story may not.
    gSimMgr->fTurn = 4 * 19;
    std::vector<NewsStoryRec> stories = Fillers(20, 20, 0);
    for (const NewsStoryRec& s : Fillers(30, 20, 5000)) stories.push_back(s);
    Compose(stories);
    int filled = 0;
    for (const NewsSlotRec& slot : Page(0)) {
        if (slot.IsEmpty()) continue;
        ++filled;
        EXPECT_EQ(slot.fStory.fKey, 20);
    }
    EXPECT_GT(filled, 0);
}

TEST_F(NewsPageTest, AShortOrUselessTableDrawsWhatItCanAndStops)
{
    struct Case {
        std::vector<NewsStoryRec> stories;
        int most; // fillers it can give; the draws may stop before
        const char* why;
    };
    const Case cases[] = {
        {{}, 0, "no stories"},
        {{Story(-103, 0), Story(-20, 100)}, 0, "only event stories"},
        {{Story(50, 0), Story(7, 100)}, 0, "no story of this time"},
        {Fillers(1, 3, 0), 3, "three fillers for nine slots"},
        {{Story(-5, 0), Story(-6, 100), Story(-7, 200), Story(1, 300)}, 1, "one filler among event stories"},
    };
    for (const Case& c : cases) {
        Compose(c.stories);
        std::set<int32_t> offsets;
        for (const NewsSlotRec& slot : Page(0))
            if (!slot.IsEmpty()) offsets.insert(slot.fStory.fHeadlineOffset);
        const int filled = int(offsets.size());
        EXPECT_LE(filled, c.most) << c.why;
        if (c.most > 0) {
            EXPECT_GE(filled, 1) << c.why;
        }
        // Each story once, in the slots' order: row by row, left to right.
        const std::vector<int32_t> placed = PlacedKeys(Page(0));
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i] != 0, i < size_t(filled)) << c.why;
    }
}

TEST_F(NewsPageTest, EventsComeFirstInTheirOrderThenTheBattleThenTheStories)
{
    TNewsMgr& news = *gNewsMgr;
    news.PostStory(kNewsForEverybody, 1);
    news.PostStory(0, 0);
    news.PostEvent(24, 0, 3); // peace, the person's own
    news.PostEvent(5, 0, 2);  // a pact with two powers: the plural story
    news.PostEvent(5, 0, 4);
    news.PostEvent(26, 5, 6);          // an alliance between others
    news.PostCountEvent(0, 2, kSteel); // power 2 wants the person's steel
    news.PostEvent(2, 0, 9);           // a story the table lacks: its slot is used by the next one
    gCountBattleReports = [] { return 1; };
    gGetBattleReport = [](int index, NewsBattleRec& out) {
        out = {0, 77, 3, 0, 1};
        return index == 0;
    };
    std::vector<NewsStoryRec> stories = {Story(-124, 0),   Story(-106, 100), Story(-126, 200),
                                         Story(-20, 300),  Story(-25, 400),  Story(-1000, 500),
                                         Story(-1001, 600)};
    for (const NewsStoryRec& s : Fillers(1, 9, 1000)) stories.push_back(s);
    Compose(stories);
    EXPECT_EQ(PlacedKeys(Page(0)), (std::vector<int32_t>{-106, -124, -126, -20, -25, -1000, -1001, 1, 1}));
    const NewsSlotRec& pact = Page(0)[0];
    EXPECT_EQ(pact.fArgument[1], (1 << 2) | (1 << 4));
    EXPECT_EQ(pact.fFiller, 0);
    const NewsSlotRec& alliance = Page(0)[3 * 2 + 0];
    EXPECT_EQ(alliance.fArgument[0], 1 << 5);
    EXPECT_EQ(alliance.fArgument[1], 1 << 6);
    const NewsSlotRec& wish = Page(0)[3 * 0 + 1];
    EXPECT_EQ(wish.fArgument[0], 1 << kSteel);
    EXPECT_EQ(wish.fArgumentType[0], kNewsArgCommodities);
    const NewsSlotRec& battle = Page(0)[3 * 1 + 1];
    EXPECT_EQ(battle.fArgument, (std::array<int32_t, 4>{77, 1 << 3, 1 << 0, 0}));
    EXPECT_EQ(battle.fArgumentType[0], kNewsArgProvince);
    EXPECT_EQ(battle.fFiller, 1);
    EXPECT_EQ(Page(0)[3 * 2 + 1].fArgumentType[0], kNewsArgCountries); // story 0 is the person's
    EXPECT_EQ(Page(0)[3 * 0 + 2].fArgumentType[0], kNewsArgNone);      // story 1 is everybody's
    // The events are gone once the pages are made.
    EXPECT_TRUE(news.fEvents.empty());
}

TEST_F(NewsPageTest, TheCouncilsVoteStandsOnEveryPageNamingItsCandidates)
{
    for (int p : {0, 2, 5}) gGreatPowers[size_t(p)]->fHuman = 1;
    gNewsMgr->PostEvent(kNewsCouncilVote, 2, 5);
    Compose({Story(kNewsCouncilKey, 0), Story(-124, 100)});
    for (int p : {0, 2, 5}) {
        const NewsSlotRec& vote = Page(p)[0];
        EXPECT_EQ(vote.fStory.fKey, kNewsCouncilKey) << p;
        EXPECT_EQ(vote.fArgument, (std::array<int32_t, 4>{1 << 2, 1 << 5, 0, 0})) << p;
        EXPECT_EQ(vote.fArgumentType[0], kNewsArgCountries) << p;
        EXPECT_EQ(vote.fArgumentType[1], kNewsArgCountries) << p;
        EXPECT_EQ(vote.fFiller, 0) << p;
    }
}

TEST_F(NewsPageTest, FillersComeLongestUnreadFirstAndMayComeBackOnAnyLaterTurn)
{
    // Pages without events, turn after turn: each draw takes the smaller of two draws over the stories
    // ordered by their last reading, so the longest unread come most often and every filler is read, while
    // a story of the last turn may come back on the next (only one read this turn may not).
    struct Case {
        int fillers;
        int turns;
    };
    const Case cases[] = {{30, 40}, {72, 40}};
    for (const Case& c : cases) {
        std::vector<int> lastRead(size_t(c.fillers), -100);
        std::set<int> read;
        int backNextTurn = 0;
        for (int turn = 1; turn <= c.turns; ++turn) {
            gSimMgr->fTurn = int16_t(turn);
            Compose(Fillers(1, c.fillers, 0));
            std::set<int> page;
            for (const NewsSlotRec& slot : Page(0)) {
                if (slot.IsEmpty()) continue;
                const int story = slot.fStory.fHeadlineOffset / 100;
                EXPECT_TRUE(page.insert(story).second) << "story " << story << " twice on turn " << turn;
                if (lastRead[size_t(story)] == turn - 1) ++backNextTurn;
                lastRead[size_t(story)] = turn;
                read.insert(story);
            }
            EXPECT_FALSE(page.empty()) << c.fillers << " fillers, turn " << turn;
        }
        EXPECT_EQ(int(read.size()), c.fillers) << c.fillers << " fillers";
        EXPECT_GT(backNextTurn, 0) << c.fillers << " fillers";
    }
}

TEST_F(NewsPageTest, AnOthersEventThatConcernsOnlyThisPowerEndsItsKind)
{
    TNewsMgr& news = *gNewsMgr;
    news.fEvents = {{26, 3, 1 << 4, 0}, {26, 5, 1 << 0, 0}, {26, 6, 1 << 2, 0}, {27, 6, 1 << 12, 0}};
    Compose({Story(-126, 0), Story(-127, 100)});
    EXPECT_EQ(PlacedKeys(Page(0)), (std::vector<int32_t>{-126, -127, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NewsPageTest, SeaBattlesAndAMissingStoryAtTheEnd)
{
    gCountBattleReports = [] { return 1; };
    gGetBattleReport = [](int, NewsBattleRec& out) {
        out = {2, 4, 1, 2, 0};
        return true;
    };
    gNewsMgr->PostEvent(24, 0, 3); // the table has no peace story: the battle takes its slot
    gNewsMgr->PostStory(0, 5);     // nor story 5, which nothing follows: its slot is emptied
    Compose({Story(-28, 0)});
    EXPECT_EQ(PlacedKeys(Page(0)), (std::vector<int32_t>{-28, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Page(0)[0].fArgumentType[0], kNewsArgSeaZone);
    EXPECT_EQ(Page(0)[0].fArgument[0], 4);
}

TEST_F(NewsPageTest, PagesAreMadeForThePersonsAndTheLocalPowerAndEmptyTheirNotices)
{
    const uint8_t notice[kNoticeRecSize] = {7};
    for (int p : {0, 2, 3}) gNewsMgr->PostNotice(p, notice, true);
    gSimMgr->SetCurrentPower(3);
    Compose(Fillers(1, 30, 0));
    for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_EQ(Page(p)[0].IsEmpty(), p != 0 && p != 3) << p;
    EXPECT_TRUE(gNewsMgr->fNotices[0].empty());
    EXPECT_EQ(gNewsMgr->fNotices[2].size(), 1u);
    EXPECT_TRUE(gNewsMgr->fNotices[3].empty());
}

} // namespace
