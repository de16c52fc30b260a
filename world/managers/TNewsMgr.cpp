// The newspaper: the turn's events as they are posted, and the front pages the newspaper phase makes of
// them, with filler stories drawn from the story table, the least recently read first.
#include "world/managers/TNewsMgr.h"

#include <algorithm>
#include <bit>

#include "oslayer/Bytes.h"
#include "platform/RunTimeRandom.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TNewsMgr::kRuntimeClass = os::DeclareClass<TNewsMgr, TObject>("TNewsMgr");
static const os::ClassRegistrar sRegisterTNewsMgr(TNewsMgr::kRuntimeClass);

TNewsMgr* gNewsMgr = nullptr;
void (*gNewsEventPosted)(int kind, int a, int b) = nullptr;

namespace {

constexpr int kFirstMergedKind = 5; // kinds 5-21 keep one event per country and collect the others
constexpr int kLastMergedKind = 21;
constexpr int kFirstOthersKind = 25; // kinds 25-29 are shown on the other powers' pages
constexpr int kLastOthersKind = 29;
constexpr int kFillerAnyTime = 1;
constexpr int kOtherPowerDraws = 64;             // draws for the second power a filler names
constexpr int kFailedFillerDraws = 4;            // draws in a row of a story read this turn end the fillers
constexpr int kMostFillerDraws = 4096;           // bounds a table with few or no fillers of the time
constexpr uint32_t kPageSeedTurn = 2654435761u; // spread the turns and the powers over the page's seeds
constexpr uint32_t kPageSeedPower = 40503u;
constexpr int kStoryKeyBase = -1000;  // posted story n asks for key -(1000 + n)
constexpr int kTradeWishKey = -20;
constexpr int kLandBattleSide1Won = -25;
constexpr int kLandBattleSide0Won = -26;
constexpr int kSeaBattleKind1 = -27;
constexpr int kSeaBattleOther = -28;
constexpr const char* kSourceName = "UNewspaper";
constexpr const char* kNewsTableFile = "news.tab"; // the names without a language manager
constexpr const char* kNewsTextFile = "news.tex";

int32_t Bit(int country)
{
    return country >= 0 && country < 31 ? int32_t(uint32_t(1) << country) : 0;
}

bool Plural(int32_t mask)
{
    return std::popcount(uint32_t(mask)) > 1;
}

bool NoNews()
{
    return gSimMgr && gSimMgr->fNoNews;
}

int NetworkRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

// Kinds whose second country keeps no event of its own: the answers to offers, consulates and embassies.
bool OnlyFirstCountryWanted(int kind)
{
    return (kind >= 7 && kind <= 13) || kind == 18 || kind == 20;
}

int32_t LoadI32BE(const uint8_t* p)
{
    return os::LoadI32BE(p);
}

} // namespace

void TNewsMgr::Setup()
{
    fStoryTable.clear();
    fStoryCount = 0;
    fPages = {};
    for (auto& list : fNotices) list.clear();
    fEvents.clear();
    for (auto& use : fStoryUse) use.clear();
    fHasStoryUse = false;
    fPagesMade = false;
}

// --- Posting -------------------------------------------------------------------------------------------

void TNewsMgr::PostEvent(int kind, int a, int b, bool fromNetwork)
{
    if (NoNews()) return;
    // In a network game the host hands every event to all machines, itself included; a client's own go.
    if (NetworkRole() != 0 && !fromNetwork) {
        if (NetworkRole() == 1 && gSendNewsEvent) gSendNewsEvent(kind, a, b);
        return;
    }
    if (gNewsEventPosted) gNewsEventPosted(kind, a, b);
    if (kind == kNewsCouncilVote) {
        // Everybody's news: the candidates in the order they stood, the first in the mask.
        const NewsEventRec vote{kind, kNewsForEverybody, Bit(a), Bit(b)};
        if (std::find(fEvents.begin(), fEvents.end(), vote) == fEvents.end()) fEvents.push_back(vote);
        return;
    }
    if (kind >= kFirstMergedKind && kind <= kLastMergedKind) {
        bool doneA = !IsGreatPowerId(a);
        bool doneB = !IsGreatPowerId(b) || OnlyFirstCountryWanted(kind);
        for (NewsEventRec& e : fEvents) {
            if (doneA && doneB) break;
            if (e.fKind != kind) continue;
            if (!doneA && e.fCountry == a) {
                e.fMask |= Bit(b);
                doneA = true;
            } else if (!doneB && e.fCountry == b) {
                e.fMask |= Bit(a);
                doneB = true;
            }
        }
        if (!doneA) fEvents.push_back({kind, a, Bit(b), 0});
        if (!doneB) fEvents.push_back({kind, b, Bit(a), 0});
        return;
    }
    for (const NewsEventRec& e : fEvents)
        if (e.fKind == kind &&
            ((e.fCountry == a && (e.fMask & Bit(b))) || (e.fCountry == b && (e.fMask & Bit(a)))))
            return;
    if (IsGreatPowerId(a)) fEvents.push_back({kind, a, Bit(b), 0});
    if (IsGreatPowerId(b) && kind > 1 && kind < kFirstOthersKind) fEvents.push_back({kind, b, Bit(a), 0});
}

void TNewsMgr::PostCountEvent(int country, int other, int value, bool fromNetwork)
{
    if (NoNews()) return;
    if (NetworkRole() != 0 && !fromNetwork) {
        if (gSendNewsEvent15) gSendNewsEvent15(country, other, value);
        return;
    }
    for (NewsEventRec& e : fEvents)
        if (e.fKind == kNewsTradeWish && e.fCountry == country && e.fValue == value) {
            e.fMask |= Bit(other);
            return;
        }
    fEvents.push_back({kNewsTradeWish, country, Bit(other), value});
}

void TNewsMgr::PostStory(int country, int story, bool fromNetwork)
{
    if (NoNews()) return;
    if (NetworkRole() != 0 && !fromNetwork) {
        if (gSendNewsEvent17) gSendNewsEvent17(country, story);
        return;
    }
    fEvents.push_back({kNewsStoryEvent, country, story, 0});
}

void TNewsMgr::PostNotice(int power, const uint8_t record[kNoticeRecSize], bool local)
{
    if (NoNews() || !IsGreatPowerId(power) || !record) return;
    if (NetworkRole() != 0 && !local) {
        if (gSendNewsItem) gSendNewsItem(power, record);
        return;
    }
    NoticeBytes notice;
    std::copy(record, record + kNoticeRecSize, notice.begin());
    fNotices[size_t(power)].push_back(notice);
}

void PostNewsEvent(int kind, int a, int b)
{
    if (gNewsMgr) gNewsMgr->PostEvent(kind, a, b);
}

// --- The story table -------------------------------------------------------------------------------------

void TNewsMgr::UseStoryTable(std::span<const uint8_t> table, int64_t textLength)
{
    fStoryTable.clear();
    const size_t count = table.size() / kStoryRecSize;
    if (count > size_t(kMaxNewsStories)) {
        ReportNilPointer(kSourceName);
        fStoryCount = 0;
        return;
    }
    // Every story must lie within the article text, whatever the table says.
    const int32_t length = int32_t(std::clamp<int64_t>(textLength, 0, INT32_MAX));
    auto bound = [length](int32_t& offset, int32_t& size) {
        offset = std::clamp(offset, 0, length);
        size = std::clamp(size, 0, length - offset);
    };
    fStoryTable.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = table.data() + i * kStoryRecSize;
        NewsStoryRec story{LoadI32BE(r),      LoadI32BE(r + 4),  LoadI32BE(r + 8),
                           LoadI32BE(r + 12), LoadI32BE(r + 16), LoadI32BE(r + 20)};
        bound(story.fHeadlineOffset, story.fHeadlineLength);
        bound(story.fBodyOffset, story.fBodyLength);
        fStoryTable.push_back(story);
    }
    fStoryCount = int32_t(count);
}

bool TNewsMgr::LoadStoryTable()
{
    fStoryTable.clear();
    fStoryCount = 0;
    if (!gAssetMgr) return false;
    const std::string tableName = gLanguageMgr ? gLanguageMgr->GetNewsTableFileName() : kNewsTableFile;
    const std::string textName = gLanguageMgr ? gLanguageMgr->GetNewsTextFileName() : kNewsTextFile;
    int64_t textLength = 0;
    {
        std::unique_ptr<TDataTable> text = gAssetMgr->OpenDataTable(textName);
        if (text && text->IsOpen()) textLength = gAssetMgr->GetDataTableLength(text.get());
        gAssetMgr->CloseDataTable(text);
    }
    std::unique_ptr<TDataTable> table = gAssetMgr->OpenDataTable(tableName);
    if (!table || !table->IsOpen()) return false;
    const int64_t length = gAssetMgr->GetDataTableLength(table.get());
    if (length > int64_t(kMaxNewsStories + 1) * kStoryRecSize) {
        gAssetMgr->CloseDataTable(table);
        ReportNilPointer(kSourceName);
        return false;
    }
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(0, length)));
    int32_t got = int32_t(bytes.size());
    if (got > 0) gAssetMgr->ReadDataTable(table.get(), bytes.data(), got);
    gAssetMgr->CloseDataTable(table);
    bytes.resize(size_t(std::max(0, got)));
    UseStoryTable(bytes, textLength);
    return true;
}

const NewsStoryRec* TNewsMgr::FindStory(int key) const
{
    for (const NewsStoryRec& story : fStoryTable)
        if (story.fKey == key) return &story;
    return nullptr;
}

// --- The pages
// -----------------------------------------------------------------------------------------------

void TNewsMgr::MakePages()
{
    LoadStoryTable();
    ComposePages();
}

void TNewsMgr::ComposePages()
{
    fStoryCount = int32_t(fStoryTable.size());
    for (auto& use : fStoryUse)
        if (!fHasStoryUse || use.size() != fStoryTable.size()) use.assign(fStoryTable.size(), 0);
    fHasStoryUse = true;
    fPages = {};
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower* power = gGreatPowers[p];
        if (power && (power->fHuman || p == local)) MakeFrontPage(p);
    }
    fStoryTable.clear();
    fEvents.clear();
    fPagesMade = true;
}

void TNewsMgr::Place(int power, int& cursor, int key, std::array<int32_t, 4> arguments,
                     std::array<int32_t, 4> types, uint8_t filler, const NewsStoryRec* story)
{
    if (cursor >= kNewsPageSlots) return;
    NewsSlotRec& slot = fPages[size_t(power)][size_t(3 * (cursor % 3) + cursor / 3)];
    if (!story) story = FindStory(key);
    slot.fArgument = arguments;
    slot.fArgumentType = types;
    slot.fFiller = filler;
    slot.fStory = story ? *story : NewsStoryRec{key};
    // Without the story the slot is left for the next one.
    if (story) ++cursor;
}

void TNewsMgr::MakeFrontPage(int power)
{
    if (!IsGreatPowerId(power)) return;
    fPages[size_t(power)] = {};
    // The page's draws come from a generator of its own, seeded by the turn and the power: the game's
    // generator goes on as if there were no newspaper, and every machine makes a power's page alike.
    const uint32_t turn = uint32_t(gSimMgr ? gSimMgr->GetTurn() : 0);
    fRandom.Seed(turn * kPageSeedTurn + uint32_t(power) * kPageSeedPower + 1);
    int cursor = 0;
    PlaceEventStories(power, cursor);
    fNotices[size_t(power)].clear();
    PlaceFillerStories(power, cursor);
    // An event story the table lacks, left at the cursor with nothing after it, is no story.
    if (cursor < kNewsPageSlots) fPages[size_t(power)][size_t(3 * (cursor % 3) + cursor / 3)] = NewsSlotRec{};
}

void TNewsMgr::PlaceEventStories(int p, int& cursor)
{
    using A = std::array<int32_t, 4>;
    auto full = [&cursor] { return cursor >= kNewsPageSlots; };
    // The power's own events, kind by kind.
    for (int k = 0; k < kFirstOthersKind && !full(); ++k) {
        if (k >= 14 && k <= 17) continue;
        for (const NewsEventRec& e : fEvents) {
            if (full()) break;
            if (e.fKind != k || e.fCountry != p) continue;
            const bool plural = k >= kFirstMergedKind && k <= kLastMergedKind && Plural(e.fMask);
            Place(p, cursor, plural ? -(101 + k) : -(100 + k), A{Bit(p), e.fMask, 0, 0},
                  A{kNewsArgCountries, kNewsArgCountries, kNewsArgNone, kNewsArgNone}, 0);
        }
    }
    // What the others did; an event that concerns only this power ends its kind.
    for (int k = kFirstOthersKind; k <= kLastOthersKind && !full(); ++k) {
        for (const NewsEventRec& e : fEvents) {
            if (full()) break;
            if (e.fKind != k || e.fCountry == p) continue;
            if (e.fMask == Bit(p)) break;
            Place(p, cursor, -(100 + k), A{Bit(e.fCountry), e.fMask, 0, 0},
                  A{kNewsArgCountries, kNewsArgCountries, kNewsArgNone, kNewsArgNone}, 0);
        }
    }
    // The council's vote, on every page.
    for (const NewsEventRec& e : fEvents) {
        if (full()) break;
        if (e.fKind != kNewsCouncilVote) continue;
        Place(p, cursor, kNewsCouncilKey, A{e.fMask, e.fValue, 0, 0},
              A{kNewsArgCountries, kNewsArgCountries, kNewsArgNone, kNewsArgNone}, 0);
    }
    // The goods others want of this power.
    for (const NewsEventRec& e : fEvents) {
        if (full()) break;
        if (e.fKind != kNewsTradeWish || e.fCountry != p) continue;
        Place(p, cursor, Plural(e.fMask) ? kTradeWishKey - 1 : kTradeWishKey, A{Bit(e.fValue), e.fMask, 0, 0},
              A{kNewsArgCommodities, kNewsArgCountries, kNewsArgNone, kNewsArgNone}, 0);
    }
    // One battle of the turn.
    const int battles = gCountBattleReports ? gCountBattleReports() : 0;
    NewsBattleRec battle;
    if (!full() && battles > 0 && gGetBattleReport && gGetBattleReport(fRandom.Next() % battles, battle)) {
        const bool land = battle.fKind == 0 || battle.fKind == 3 || battle.fKind == 4;
        const int key = land ? (battle.fWinner == 1 ? kLandBattleSide1Won : kLandBattleSide0Won)
                             : (battle.fKind == 1 ? kSeaBattleKind1 : kSeaBattleOther);
        Place(
            p, cursor, key, A{battle.fPlace, Bit(battle.fSide0), Bit(battle.fSide1), 0},
            A{land ? kNewsArgProvince : kNewsArgSeaZone, kNewsArgCountries, kNewsArgCountries, kNewsArgNone},
            1);
    }
    // The stories: this power's, then everybody's.
    for (const int whose : {p, kNewsForEverybody})
        for (const NewsEventRec& e : fEvents) {
            if (full()) break;
            if (e.fKind != kNewsStoryEvent || e.fCountry != whose) continue;
            const bool everybody = whose == kNewsForEverybody;
            Place(p, cursor, kStoryKeyBase - e.fMask, A{everybody ? 0 : Bit(p), 0, 0, 0},
                  A{everybody ? kNewsArgNone : kNewsArgCountries, kNewsArgNone, kNewsArgNone, kNewsArgNone},
                  0);
        }
}

void TNewsMgr::PlaceFillerStories(int p, int& cursor)
{
    const int count = int(fStoryTable.size());
    std::vector<int16_t>& use = fStoryUse[size_t(p)];
    if (count == 0 || int(use.size()) != count) return;
    const int turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    const int years = turn / 4;
    auto fitsNow = [years](int32_t key) {
        if (key == kFillerAnyTime) return true;
        if (key < 10 || key % 10 != 0) return false;
        const int64_t n = key / 10;
        return 10 * n - 10 <= years && years < 10 * n;
    };
    // Every story of the table, the longest unread first: for each position, every later story read
    // strictly earlier is exchanged into it.
    static std::vector<int> order; // refilled for each page
    order.resize(size_t(count));
    for (int i = 0; i < count; ++i) order[size_t(i)] = i;
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (use[size_t(order[j])] < use[size_t(order[i])]) std::swap(order[i], order[j]);
    // Each draw takes the smaller of two draws over the whole order, so the longest unread come first
    // most often, though any story not yet read this turn may come. Event stories are drawn again, and so
    // are fillers of another time; a story read this turn is a failed draw, and four in a row end the
    // fillers. The draws are bounded, so a table without a filler of the time ends them too.
    int failed = 0;
    for (int draw = 0; draw < kMostFillerDraws && cursor < kNewsPageSlots && failed < kFailedFillerDraws;
         ++draw) {
        const int first = fRandom.Next() % count;
        const int second = fRandom.Next() % count;
        const int s = order[size_t(std::min(first, second))];
        const int32_t key = fStoryTable[size_t(s)].fKey;
        if (key < 0) continue;
        if (use[size_t(s)] == turn) {
            ++failed;
            continue;
        }
        if (!fitsNow(key)) continue;
        failed = 0;
        const NewsStoryRec& story = fStoryTable[size_t(s)];
        // The second power the story names: another power in the game, drawn at random.
        int other = -1;
        for (int pick = 0; pick < kOtherPowerDraws && other < 0; ++pick) {
            const int q = fRandom.Next() % kNumGreatPowers;
            if (q != p && gGreatPowers[q]) other = q;
        }
        for (int k = 1; k < kNumGreatPowers && other < 0; ++k)
            if (gGreatPowers[(p + k) % kNumGreatPowers]) other = (p + k) % kNumGreatPowers;
        Place(p, cursor, story.fKey, {Bit(p), other >= 0 ? Bit(other) : 0, 0, 0},
              {kNewsArgCountries, other >= 0 ? kNewsArgCountries : kNewsArgNone, kNewsArgNone, kNewsArgNone},
              1, &story);
        use[size_t(s)] = int16_t(turn);
    }
}

// --- Queries -----------------------------------------------------------------------------------------------

bool TNewsMgr::FindEvent(int kind, int country, int& position, bool sameCountry, NewsEventRec& out) const
{
    for (size_t i = size_t(std::max(0, position)); i < fEvents.size(); ++i) {
        const NewsEventRec& e = fEvents[i];
        if (e.fKind == kind && (e.fCountry == country) == sameCountry) {
            position = int(i) + 1;
            out = e;
            return true;
        }
    }
    position = 0;
    return false;
}

const NewsSlotRec* TNewsMgr::GetSlot(int power, int slot) const
{
    if (!IsGreatPowerId(power) || slot < 0 || slot >= kNewsPageSlots) return nullptr;
    return &fPages[size_t(power)][size_t(slot)];
}
