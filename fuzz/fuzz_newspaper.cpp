// Fuzz target: the newspaper's story table and the pages made of it. The input's first two bytes give the
// article text's length, the third the turn (its decade picks the fillers), the fourth how many events of
// four bytes each follow (kind, two countries, and which power's page or a battle report); the rest is
// the story table. Whatever the bytes, the pages are made without a hang, every story on them lies
// within the article text, the slots fill in order and the turn's events are gone afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oslayer/MessageBox.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kEventSize = 4;

NewsBattleRec sBattle;
int sBattles = 0;

// Seven powers and a game state that live for the whole run; the page is the local power's.
void MakeWorld()
{
    static bool made = false;
    if (made) return;
    made = true;
    gSimMgr = new TSimMgr;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        auto* power = new TGreatPower;
        power->fID = int16_t(p);
        gGreatPowers[p] = power;
        gCountries[p] = power;
    }
    gCountBattleReports = [] { return sBattles; };
    gGetBattleReport = [](int index, NewsBattleRec& out) {
        out = sBattle;
        return index >= 0 && index < sBattles;
    };
}

bool Within(int32_t offset, int32_t length, int32_t text)
{
    return offset >= 0 && length >= 0 && int64_t(offset) + length <= text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // the warning of a table too large to hold
    if (size < kHeaderSize) return 0;
    MakeWorld();
    const int32_t textLength = int32_t(data[0] | (data[1] << 8));
    gSimMgr->fTurn = int16_t(data[2] * 2);
    gSimMgr->SetCurrentPower(int16_t(data[2] % kNumGreatPowers));
    const size_t events = data[3] % 32;
    size_t at = kHeaderSize;
    RunTimeSrand(data[2]);

    TNewsMgr news;
    gNewsMgr = &news;
    sBattles = 0;
    for (size_t e = 0; e < events && at + kEventSize <= size; ++e, at += kEventSize) {
        const int kind = data[at] % 32;
        const int a = data[at + 1] % 24 == 23 ? kNewsForEverybody : data[at + 1] % 24;
        const int b = data[at + 2] % 23;
        switch (data[at + 3] % 4) {
        case 0:
            news.PostEvent(kind, a, b);
            break;
        case 1:
            news.PostCountEvent(a % kNumGreatPowers, b, kind % 23);
            break;
        case 2:
            news.PostStory(a, kind + 100 * (b % 3));
            break;
        default:
            sBattles = 1 + b % 3;
            sBattle = {int16_t(kind % 5), int16_t(a), int16_t(b % kNumGreatPowers),
                       int16_t(a % kNumGreatPowers), int16_t(data[at + 3] & 1)};
            break;
        }
    }
    const std::vector<uint8_t> table(data + at, data + size);
    news.UseStoryTable(table, textLength);
    const size_t count = news.fStoryTable.size();
    if (count != (table.size() / 24 > size_t(kMaxNewsStories) ? 0 : table.size() / 24)) std::abort();
    for (const NewsStoryRec& s : news.fStoryTable)
        if (!Within(s.fHeadlineOffset, s.fHeadlineLength, textLength) ||
            !Within(s.fBodyOffset, s.fBodyLength, textLength))
            std::abort();
    news.ComposePages();

    const int local = gSimMgr->GetCurrentPower();
    for (int p = 0; p < kNumGreatPowers; ++p) {
        bool emptySeen = false;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const NewsSlotRec& slot = news.fPages[size_t(p)][size_t(3 * column + row)];
                if (slot.IsEmpty()) {
                    emptySeen = true;
                    continue;
                }
                // Only the local power has a page; its slots fill row by row without gaps.
                if (p != local || emptySeen) std::abort();
                if (!Within(slot.fStory.fHeadlineOffset, slot.fStory.fHeadlineLength, textLength) ||
                    !Within(slot.fStory.fBodyOffset, slot.fStory.fBodyLength, textLength))
                    std::abort();
            }
    }
    if (!news.fEvents.empty() || !news.fStoryTable.empty() || !news.fHasStoryUse) std::abort();
    for (const auto& use : news.fStoryUse)
        if (use.size() != count) std::abort();
    gNewsMgr = nullptr;
    return 0;
}
