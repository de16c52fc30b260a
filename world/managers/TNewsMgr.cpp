// The newspaper's record of the turn's items.
#include "world/managers/TNewsMgr.h"

#include <algorithm>

#include "world/turn/TSimMgr.h"

TNewsMgr* gNewsMgr = nullptr;

void TNewsMgr::PostEvent(int kind, int a, int b, bool)
{
    fEvents.push_back({int16_t(kind), int16_t(a), int16_t(b)});
}

void TNewsMgr::PostCountEvent(int country, int other, int value, bool)
{
    fCountEvents.push_back({int16_t(country), int16_t(other), int16_t(value)});
}

void TNewsMgr::PostNotice(int power, const uint8_t record[kNoticeRecSize], bool)
{
    NewsNoticeRec notice{int16_t(power), {}};
    std::copy(record, record + kNoticeRecSize, notice.fBytes.begin());
    fNotices.push_back(notice);
}

void TNewsMgr::PostStory(int country, int story, bool)
{
    if (gSimMgr && gSimMgr->fNoNews) return;
    fEvents.push_back({int16_t(kNewsStoryEvent), int16_t(country), int16_t(story)});
}

void PostNewsEvent(int kind, int a, int b)
{
    if (gNewsMgr) gNewsMgr->PostEvent(kind, a, b);
}
