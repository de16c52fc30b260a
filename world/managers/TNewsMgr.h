// The newspaper: during a turn the rest of the game reports its events here (diplomatic changes, trade
// wishes, conquests, new technologies, stories and notices); the newspaper phase of the next turn turns
// them into a front page of nine stories for each power a person plays and for the power at this
// machine, filled up with stories drawn from the story table. Nothing of it is saved.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "platform/TObject.h"
#include "world/WorldHelpers.h"

class TStream;

constexpr int kNoticeRecSize = 36;
constexpr int kNewsTradeWish = 15;
constexpr int kNewsStoryEvent = 17;
// The council of nations voted and elected nobody: one event for every page, naming the two candidates
// (a kind no other event uses).
constexpr int kNewsCouncilVote = 19;
constexpr int kNewsCouncilKey = -30; // its story
constexpr int kNewsForEverybody = 999;
constexpr int kNewsPageSlots = 9;     // three columns of three rows, slot = 3 x column + row
constexpr int kStoryRecSize = 24;     // a story table record: six big-endian 32-bit values
constexpr int kMaxNewsStories = 4096; // a larger story table is more than the newspaper holds

// One event of the turn. For most kinds the mask holds a bit per country; a story event (17) holds
// the story number there, and a trade wish (15) the commodity in the value.
struct NewsEventRec {
    int32_t fKind = 0;    // 0-29
    int32_t fCountry = 0; // whose page it is for; 999 for everybody's (stories)
    int32_t fMask = 0;
    int32_t fValue = 0;
    bool operator==(const NewsEventRec&) const = default;
};

// A record of the story table. Key 1: a filler for any time; 10 x n: a filler for the years
// 10 x (n - 1) to 10 x n - 1 after 1815; a negative key: a story the events ask for.
struct NewsStoryRec {
    int32_t fKey = 0;
    int32_t fHeadlineOffset = 0; // bytes into the article text
    int32_t fHeadlineLength = 0;
    int32_t fBodyOffset = 0;
    int32_t fBodyLength = 0;
    int32_t fUnused = 0;
    bool operator==(const NewsStoryRec&) const = default;
};

// What a story's argument holds.
enum NewsArgumentType : int32_t {
    kNewsArgNone = 0,
    kNewsArgCountries = 1,   // a bit per country
    kNewsArgCommodities = 2, // a bit per commodity
    kNewsArgProvince = 3,
    kNewsArgSeaZone = 4, // the zone's number
};

// One story on a page; a slot whose story key is 0 is empty.
struct NewsSlotRec {
    std::array<int32_t, 4> fArgument{};
    std::array<int32_t, 4> fArgumentType{}; // NewsArgumentType
    NewsStoryRec fStory;
    uint8_t fFiller = 0; // 1 for filler and battle stories (the plain headline style)
    bool IsEmpty() const { return fStory.fKey == 0; }
    bool operator==(const NewsSlotRec&) const = default;
};

using NewsPage = std::array<NewsSlotRec, kNewsPageSlots>;
using NoticeBytes = std::array<uint8_t, kNoticeRecSize>;

class TNewsMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::vector<NewsStoryRec> fStoryTable; // held only while pages are made
    int32_t fStoryCount = 0;
    std::array<NewsPage, kNumGreatPowers> fPages{};
    std::array<std::vector<NoticeBytes>, kNumGreatPowers> fNotices; // per great power
    std::vector<NewsEventRec> fEvents;                              // in posting order
    // Per great power and story: the turn the story last stood on its page. Made at the first newspaper
    // of a game (a loaded game has none until its next one).
    std::array<std::vector<int16_t>, kNumGreatPowers> fStoryUse;
    bool fHasStoryUse = false;
    bool fPagesMade = false; // this game has had a newspaper
    RunTimeRandom fRandom;   // the draws of the page being made (battle, fillers, the powers they name)

    TNewsMgr() { Setup(); }
    // Empty notice lists and event list, no stories, no story use.
    void Setup();
    void Free() override { delete this; }

    // --- Posting (nothing while the game state holds its news back) ---
    // A and B took part in an event of the kind. For the council's vote (kNewsCouncilVote) A and B are
    // the two candidates, and the event stands on every page.
    void PostEvent(int kind, int a, int b, bool fromNetwork = false);
    // A trade wish: `other` wants the commodity `value`, shown on `country`'s page.
    void PostCountEvent(int country, int other, int value, bool fromNetwork = false);
    // A story for a country's page, or for everybody's (999).
    void PostStory(int country, int story, bool fromNetwork = false);
    // A notice of the power's (0-6); in a network game one that is not local goes to its machine.
    void PostNotice(int power, const uint8_t record[kNoticeRecSize], bool local);

    // --- The newspaper phase ---
    // Loads the story table, makes the pages, lets the table and the turn's events go.
    void MakePages();
    // The story table from its bytes (a partial last record is ignored); offsets and lengths are
    // bounded by the article text's length. A table of more than kMaxNewsStories records is not held:
    // the game's failed-check warning is shown and the table stays empty.
    void UseStoryTable(std::span<const uint8_t> table, int64_t textLength);
    // The pages from the table in hand (MakePages' work after loading it).
    void ComposePages();
    void MakeFrontPage(int power);

    // --- Queries ---
    // The next event after `position` (1-based; 0 from the start) of the kind whose country is (or, with
    // sameCountry false, is not) the given one; position becomes its place, 0 and false when none is left.
    bool FindEvent(int kind, int country, int& position, bool sameCountry, NewsEventRec& out) const;
    // The first story of the table with the key; null when none.
    const NewsStoryRec* FindStory(int key) const;
    const NewsSlotRec* GetSlot(int power, int slot) const;

    // Nothing of the newspaper is saved.
    void Write(TStream&) const override {}
    void Read(TStream&) override {}

private:
    bool LoadStoryTable();
    void PlaceEventStories(int power, int& cursor);
    void PlaceFillerStories(int power, int& cursor);
    // Fills the slot at the cursor with the story (the table's first of the key when none is given);
    // moves on when the table has it.
    void Place(int power, int& cursor, int key, std::array<int32_t, 4> arguments,
               std::array<int32_t, 4> types, uint8_t filler, const NewsStoryRec* story = nullptr);
};

// Told of every general event the newspaper records, as it was posted. The headless game counts the
// declarations of war through it; the running game installs none.
extern void (*gNewsEventPosted)(int kind, int a, int b);

extern TNewsMgr* gNewsMgr;

// Posts to gNewsMgr when there is one.
void PostNewsEvent(int kind, int a, int b);
