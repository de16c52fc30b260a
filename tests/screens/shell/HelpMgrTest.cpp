// The help manager's table: its saved bytes, the versions that lack fields, the bounds a read keeps, and its
// part of the saved game; the turn-start resets and the offer desk's mode.
#include "screens/shell/HelpMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

namespace {

// Checks the help manager's topic table mostly through its saved bytes: Written turns a manager
// into a byte block trimmed to the stream's position, and ReadFrom feeds a block back under a
// chosen saved-game version. Comparing two Written results stands in for comparing managers field
// by field, both after a good read and after a refused one. The last test takes the same table
// through the whole saved game, using global state that it must put back itself.
std::vector<uint8_t> Written(const THelpMgr& manager)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 64);
    manager.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

// The bytes come in by value, so the caller's block stays intact for later comparison. The version
// scope has to be alive while Read runs, since Read is not passed the version.
void ReadFrom(THelpMgr& manager, std::vector<uint8_t> bytes, int32_t version, bool* failed = nullptr,
              int32_t* position = nullptr)
{
    TReadVersionScope scope(version);
    THandleStream s;
    s.Init(&bytes, 1);
    manager.Read(s);
    if (failed) *failed = s.Failed();
    if (position) *position = s.GetPosition();
}

THelpMgr& Built(THelpMgr& manager)
{
    manager.BuildTopics();
    return manager;
}

TEST(HelpMgrTest, TheBuiltTableIsTheThirtyTopicsInOrder)
{
    // The mode is checked on both sides of BuildTopics because the build moves it from 0 to 1.
    // TopicAt counts from 1, hence the i + 1 below.
    THelpMgr manager;
    EXPECT_EQ(manager.fOfferTextMode, 0);
    Built(manager);
    EXPECT_EQ(manager.fOfferTextMode, 1);
    ASSERT_EQ(manager.TopicCount(), 30);
    const int16_t ids[] = {3010, 3020, 3030, 3050, 3060, 3070, 3080, 3090, 3100, 3110,
                           3120, 3130, 3140, 3150, 3170, 3180, 3190, 3210, 3220, 3230,
                           3240, 3250, 3260, 3270, 3280, 3290, 3310, 3340, 3350, 0};
    for (int i = 0; i < 30; ++i) EXPECT_EQ(manager.TopicAt(i + 1)->fId, ids[i]) << i;
    // The main map's chain and the last row.
    EXPECT_EQ(manager.FindTopic(3220)->fPrevId, 3020);
    EXPECT_EQ(manager.FindTopic(3220)->fNextId, 3230);
    EXPECT_EQ(manager.FindTopic(3220)->fTurnMark, 3);
    EXPECT_EQ(manager.TopicAt(30)->fNextId, 3001);
    // A link that names no topic ends on the last topic.
    EXPECT_EQ(manager.FindTopic(3001), manager.TopicAt(30));
}

TEST(HelpMgrTest, OpeningASavedGameBuildsNoTopicsUntilTheRead)
{
    gLoadingSavedGame = 1;
    THelpMgr manager;
    manager.BuildTopics();
    // Cleared before source is built; with the flag still set, source would get no topics either
    // and there would be nothing to read back.
    gLoadingSavedGame = 0;
    EXPECT_EQ(manager.TopicCount(), 0);
    EXPECT_EQ(manager.fOfferTextMode, 1);
    THelpMgr source;
    Built(source);
    ReadFrom(manager, Written(source), kSavedGameVersion);
    EXPECT_EQ(manager.TopicCount(), 30);
}

TEST(HelpMgrTest, TheSavedFormIsTheListThenTheCountersHighByteFirstThenTheMode)
{
    THelpMgr manager;
    Built(manager);
    // 0x0102 has two different bytes, so it shows the byte order, and -1 shows that the sign
    // survives.
    manager.fTipCounts = {1, 2, 0x0102, 0, -1};
    manager.fOfferTextMode = 2;
    manager.TopicAt(1)->fShown = 1;
    manager.TopicAt(1)->fPad = 0xAB;
    const std::vector<uint8_t> bytes = Written(manager);
    // Element size (2), topic count (4), thirty 14-byte records, five 2-byte counters and the mode
    // (2): 438 bytes.
    ASSERT_EQ(bytes.size(), 2u + 4u + 30u * 14u + 10u + 2u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
              (std::vector<uint8_t>{14, 0, 30, 0, 0, 0}));
    // 3010, previous 0, next 3020, screen 2013, mark 1, shown, padding, 5 items: little-endian.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 20),
              (std::vector<uint8_t>{0xC2, 0x0B, 0, 0, 0xCC, 0x0B, 0xDD, 0x07, 1, 0, 1, 0xAB, 5, 0}));
    // The counters are stored high byte first, so 0x0102 appears as 1, 2, while the mode after
    // them is low byte first, so 2 appears as 2, 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()),
              (std::vector<uint8_t>{0, 1, 0, 2, 1, 2, 0, 0, 0xFF, 0xFF, 2, 0}));

    THelpMgr copy;
    Built(copy);
    bool failed = true;
    ReadFrom(copy, bytes, kSavedGameVersion, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Written(copy), bytes);
}

TEST(HelpMgrTest, OlderSavedGamesLackTheCountersAndTheMode)
{
    struct Case {
        int32_t version;
        bool counters, mode;
    };
    // Each pair straddles a change of format: the counters are present from version 43, the mode
    // from version 55.
    const Case kCases[] = {{42, false, false}, {43, true, false}, {54, true, false}, {55, true, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.version);
        THelpMgr source;
        Built(source);
        source.TopicAt(2)->fShown = 1;
        source.fTipCounts = {5, 6, 7, 8, 9};
        source.fOfferTextMode = 2;
        std::vector<uint8_t> bytes = Written(source);
        // Cuts the current form down to what each version held: 426 bytes for 42, 436 for 43 and
        // 54, 438 for 55.
        bytes.resize(6 + 30 * 14 + (c.counters ? 10 : 0) + (c.mode ? 2 : 0));
        bytes.push_back(0xEE); // what follows in the file
        THelpMgr reader;
        Built(reader);
        // Values unlike the source's, so counters missing from the file can be seen to keep what
        // the reader had. The mode likewise stays at the 1 set by BuildTopics.
        reader.fTipCounts = {1, 1, 1, 1, 1};
        bool failed = true;
        int32_t position = 0;
        ReadFrom(reader, bytes, c.version, &failed, &position);
        EXPECT_FALSE(failed);
        // The read must stop just before the 0xEE byte; taking a field that the version lacks
        // would consume it.
        EXPECT_EQ(position, int32_t(bytes.size()) - 1);
        EXPECT_EQ(reader.TopicAt(2)->fShown, 1);
        EXPECT_EQ(reader.fTipCounts,
                  c.counters ? source.fTipCounts : (std::array<int16_t, 5>{1, 1, 1, 1, 1}));
        EXPECT_EQ(reader.fOfferTextMode, c.mode ? 2 : 1);
    }
}

TEST(HelpMgrTest, ADamagedTableIsRefusedAndTheManagerKept)
{
    THelpMgr source;
    Built(source);
    const std::vector<uint8_t> good = Written(source);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Overwrites bytes in place and keeps the length, so each patched case differs from a good
    // block only in the named field. Offsets start from the 6-byte header: 6 + 14 * 5 + 12 is the
    // item count of the sixth topic.
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < patch.size(); ++i) b[at + i] = patch[i];
        return b;
    };
    // The count patched to 0x01, 0x01 reads as 257. A count of 31 needs 440 bytes for header and
    // records alone, but the block has 438. The cut in the counters leaves all 30 records whole,
    // so it shows that good topics are not kept when a later field fails.
    const Case kCases[] = {
        {"element size 15", with(0, {15, 0})},
        {"element size 0", with(0, {0, 0})},
        {"a negative count", with(2, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"more topics than a table holds", with(2, {0x01, 0x01, 0, 0})},
        {"more topics than the bytes", with(2, {31, 0, 0, 0})},
        {"six items", with(6 + 12, {6, 0})},
        {"a negative item count", with(6 + 14 * 5 + 12, {0xFF, 0xFF})},
        {"cut in the counters", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"cut in a record", std::vector<uint8_t>(good.begin(), good.begin() + 6 + 14 * 3 + 4)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        THelpMgr reader;
        Built(reader);
        // These values differ from the source's, so a read that stored anything before failing
        // would change the bytes compared below.
        reader.TopicAt(1)->fShown = 1;
        reader.fTipCounts = {3, 3, 3, 3, 3};
        reader.fOfferTextMode = 2;
        const std::vector<uint8_t> before = Written(reader);
        bool failed = false;
        ReadFrom(reader, c.bytes, kSavedGameVersion, &failed);
        EXPECT_TRUE(failed);
        EXPECT_EQ(Written(reader), before);
    }
}

TEST(HelpMgrTest, ResetMakesEveryTopicUnseenAndTheModeCycles)
{
    THelpMgr manager;
    Built(manager);
    manager.TopicAt(3)->fShown = 1;
    manager.ResetTopics();
    for (int i = 1; i <= manager.TopicCount(); ++i) {
        EXPECT_EQ(manager.TopicAt(i)->fShown, 0);
        EXPECT_EQ(manager.TopicAt(i)->fTurnMark, 0);
    }
    // BuildTopics left the mode at 1, so the first step gives 2, then it wraps through 0 and back
    // to 1.
    const int16_t modes[] = {2, 0, 1, 2};
    for (int16_t expected : modes) {
        manager.CycleOfferTextMode();
        EXPECT_EQ(manager.fOfferTextMode, expected);
    }
}

// The help manager's part of the saved game: written after the map views, read and swapped in only with the
// whole game; a damaged part refuses the file and keeps the running table.
TEST(HelpMgrTest, TheSavedGameCarriesTheTableAndADamagedOneIsRefused)
{
    gametest::TGame game;
    THelpMgr* manager = MakeHelpMgr();
    gHelpMgr = manager;
    InstallHelpSavedGamePart();
    manager->FindTopic(3020)->fShown = 1;
    manager->FindTopic(3020)->fTurnMark = 7;
    manager->fTipCounts[1] = 2;
    std::vector<uint8_t> saved = MakeSavedGameBytes();

    // Wipes the values just saved, so the checks after the load can pass only if the file brought
    // them back.
    manager->ResetTopics();
    manager->fTipCounts[1] = 0;
    EXPECT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    // The load refills the existing manager instead of replacing it, so pointers to it stay valid.
    EXPECT_EQ(gHelpMgr, manager);
    EXPECT_EQ(manager->FindTopic(3020)->fShown, 1);
    EXPECT_EQ(manager->FindTopic(3020)->fTurnMark, 7);
    EXPECT_EQ(manager->fTipCounts[1], 2);

    // A file whose help table says seven items for a topic is damaged: the running table stays.
    gSavedGameParts[kPartHelp].fWrite = [](TStream& s) {
        THelpMgr bad;
        bad.BuildTopics();
        bad.TopicAt(4)->fItemCount = 7;
        bad.Write(s);
    };
    const std::vector<uint8_t> damaged = MakeSavedGameBytes();
    // Puts the real writer back before loading, so the damage lies only in the bytes.
    InstallHelpSavedGamePart();
    // The reset marks differ from the built ones in the damaged file, so even a partly applied
    // table would show in the comparison.
    manager->ResetTopics();
    const std::vector<uint8_t> before = Written(*manager);
    EXPECT_EQ(LoadGameFromBytes(damaged), LoadResult::kDamaged);
    EXPECT_EQ(Written(*manager), before);
    // The saved-game part and the global outlast this test, so both are detached before the
    // manager they serve is freed.
    RemoveHelpSavedGamePart();
    gHelpMgr = nullptr;
    manager->Free();
}

} // namespace
