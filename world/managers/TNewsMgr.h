// The newspaper as the countries and the diplomacy manager feed it: general events, count events
// and notices for a power. The newspaper's own work replaces this stand-in; until then every item
// is kept in order so that the turn's news can be read back (news is not saved).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int kNoticeRecSize = 36;
constexpr int kNewsStoryEvent = 17;
constexpr int kNewsForEverybody = 999;

struct NewsEventRec {
    int16_t fKind;
    int16_t fA;
    int16_t fB;
    bool operator==(const NewsEventRec&) const = default;
};

struct NewsCountRec {
    int16_t fCountry;
    int16_t fOther;
    int16_t fValue;
    bool operator==(const NewsCountRec&) const = default;
};

struct NewsNoticeRec {
    int16_t fPower;
    std::array<uint8_t, kNoticeRecSize> fBytes;
};

class TNewsMgr {
public:
    std::vector<NewsEventRec> fEvents;
    std::vector<NewsCountRec> fCountEvents;
    std::vector<NewsNoticeRec> fNotices;

    void PostEvent(int kind, int a, int b, bool fromNetwork = false);
    void PostCountEvent(int country, int other, int value, bool fromNetwork = false);
    void PostNotice(int power, const uint8_t record[kNoticeRecSize], bool fromNetwork = false);
    // A story for a country's page, or for everybody's (country 999): an event of kind 17 with the
    // story number. Nothing while the game state holds its news back.
    void PostStory(int country, int story, bool fromNetwork = false);
};

extern TNewsMgr* gNewsMgr;

// Posts to gNewsMgr when there is one.
void PostNewsEvent(int kind, int a, int b);
