// Object lists and record lists: 1-based positions, the random-pivot quicksort against the algorithm
// written out plainly, sorted insertion, the record stream layout and its bounds, and the iterators.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "framework/TList.h"
#include "framework/TPtrList.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"

namespace {

// An item with a sort key and a mark that tells equal keys apart.
class TKeyed : public TObject {
public:
    TKeyed(int key = 0, int mark = 0) : fKey(key), fMark(mark) {}
    // Counts releases through Free only; items deleted by a unique_ptr don't touch sFreed. The
    // counter is shared by all tests, so a test that reads it sets it to zero first.
    void Free() override
    {
        ++sFreed;
        TObject::Free();
    }
    int fKey;
    int fMark;
    static inline int sFreed = 0;
};

// Shared by every call of CompareKeys, so it means something only when reset just before the sort
// being measured.
int sComparisons = 0;

// Both items must be TKeyed, as the casts are unchecked. Marks are left out on purpose of the
// result: items with equal keys compare 0, and their order then shows which swaps took place.
int16_t CompareKeys(TObject* a, TObject* b, void* context)
{
    ++sComparisons;
    const int x = static_cast<TKeyed*>(a)->fKey;
    const int y = static_cast<TKeyed*>(b)->fKey;
    return static_cast<int16_t>(x > y ? 1 : (x < y ? -1 : 0));
}

// Owns the items of a test list.
struct Items {
    // The vector may move its unique_ptrs as it grows, but the items stay where they are, so
    // pointers given out by Make remain valid. Declare Items before the list, so that the items
    // outlive it, and don't call FreeAll on a list filled from here, as the items already have an
    // owner.
    std::vector<std::unique_ptr<TKeyed>> fOwned;
    TKeyed* Make(int key, int mark = 0)
    {
        fOwned.push_back(std::make_unique<TKeyed>(key, mark));
        return fOwned.back().get();
    }
};

std::vector<int> Keys(TSortedList& list)
{
    std::vector<int> keys;
    for (int32_t p = 1; p <= list.GetCount(); ++p) keys.push_back(static_cast<TKeyed*>(list.At(p))->fKey);
    return keys;
}

std::vector<int> Marks(TSortedList& list)
{
    std::vector<int> marks;
    for (int32_t p = 1; p <= list.GetCount(); ++p) marks.push_back(static_cast<TKeyed*>(list.At(p))->fMark);
    return marks;
}

// The sort as the algorithm reads, on a plain array with positions 1..n and its own generator.
struct ReferenceSort {
    std::vector<TKeyed*> a; // a[0] unused
    RunTimeRandom rng;

    int Cmp(TKeyed* x, TKeyed* y) { return x->fKey > y->fKey ? 1 : (x->fKey < y->fKey ? -1 : 0); }
    // Returns a split p with low <= p < high, where nothing in low..p sorts after anything in
    // p+1..high. The pivot itself may end up on either side.
    int Partition(int low, int high)
    {
        // The pointer keeps the pivot at hand although the item itself may be swapped away from
        // position low.
        TKeyed* x = a[low];
        int i = low - 1, j = high;
        for (;;) {
            while (Cmp(x, a[j]) < 0) --j;
            do {
                ++i;
            } while (Cmp(x, a[i]) > 0);
            if (i >= j) return j;
            std::swap(a[i], a[j]);
            // Needed for the recursion to end. With keys {3, 3} the first round swaps 1 and 2;
            // without the step j would stay 2 and be returned as high, and QuickSort would call
            // itself on the same range again. With it j is 1 and the range splits.
            --j;
        }
    }
    void QuickSort(int low, int high)
    {
        // Returns before drawing, so ranges of one item or none use no random number.
        if (low >= high) return;
        // The remainder is less than high - low, so the item at high is never drawn: for 1..5 the
        // offset is at most 3 and r at most 4. Changing this range would change the pivots and the
        // order of equal items.
        const int r = low + rng.Next() % (high - low);
        std::swap(a[low], a[r]);
        const int p = Partition(low, high);
        // The left part must come first, because both parts draw from one generator and the order
        // decides which draw each gets. Position p belongs to the left part, since it isn't
        // necessarily the pivot's final place.
        QuickSort(low, p);
        QuickSort(p + 1, high);
    }
};

// ---- object lists ----

TEST(ListTest, PositionsAreOneBased)
{
    Items items;
    TList list;
    TKeyed* a = items.Make(1);
    TKeyed* b = items.Make(2);
    TKeyed* c = items.Make(3);
    TKeyed* d = items.Make(4);
    TKeyed* e = items.Make(5);
    // AddTail, Append, Push and InsertLast all add at the tail and AddHead at the front. The two
    // extra numbers given to InsertLast have no bearing on the position.
    list.AddTail(b);
    list.AddHead(a);
    list.Append(c);
    list.Push(d);
    list.InsertLast(e, 7, 8);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.At(1), a);
    EXPECT_EQ(list.At(5), e);
    // The same item may be in the list twice. The keys are now 5, 1, 2, 3, 4, 5, and removing head
    // and tail takes both entries of e away again.
    list.InsertFirst(e, 0, 0);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.RemoveHead(), e);
    EXPECT_EQ(list.RemoveTail(), e);
    // Later items move up: 1, 2, 3, 4 becomes 1, 3, 4. SetAt below replaces the item at position 3
    // without changing the count.
    list.RemoveAt(2);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 4}));
    list.SetAt(3, b);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 2}));

    // With three items left, positions 0, 4 and 9 are all outside 1..3. Each access reports one
    // assertion and otherwise does nothing, hence three more in total.
    const int32_t before = ReportedAssertionCount();
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(4), nullptr);
    list.RemoveAt(9);
    EXPECT_EQ(ReportedAssertionCount(), before + 3);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    // Taking from an empty list is allowed and gives null.
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
}

TEST(ListTest, IndexOfAndRemoveByPointer)
{
    Items items;
    TList list;
    TKeyed* a = items.Make(1);
    TKeyed* b = items.Make(2);
    TKeyed* absent = items.Make(9);
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(a);
    struct IndexCase {
        TObject* item;
        int32_t position;
    };
    // Position 0 stands for not found, which is unambiguous because positions begin at 1. For an
    // item held twice the lowest position is given.
    const IndexCase kCases[] = {{a, 1}, {b, 2}, {absent, 0}, {nullptr, 0}};
    for (const auto& c : kCases) EXPECT_EQ(list.IndexOf(c.item), c.position);
    EXPECT_TRUE(list.Remove(a)); // the first node holding it
    // The list was a, b, a; with its first node gone it is b, a.
    EXPECT_EQ(list.IndexOf(a), 2);
    EXPECT_FALSE(list.Remove(absent));
}

TEST(ListTest, SortOfEmptyAndSingleListsCompareNothing)
{
    Items items;
    for (int n : {0, 1}) {
        TList list;
        for (int i = 0; i < n; ++i) list.AddTail(items.Make(i));
        sComparisons = 0;
        // The generator's state changes with a draw, so an equal state afterwards proves that the
        // sort picked no pivot.
        const uint32_t state = GetRunTimeRandState();
        list.Sort(CompareKeys, nullptr);
        EXPECT_EQ(sComparisons, 0) << n;
        EXPECT_EQ(GetRunTimeRandState(), state) << n; // no pivot drawn
        EXPECT_EQ(list.GetCount(), n);
    }
}

TEST(ListTest, PartitionIsHoaresAroundTheFirstItem)
{
    Items items;
    TList list;
    for (int k : {5, 3, 8, 1, 9}) list.AddTail(items.Make(k));
    // The pivot is 5. From the right, 9 is skipped and 1 stops the scan; from the left, 5 itself
    // stops it, and the two are swapped to give 1, 3, 8, 5, 9. Then j passes 8 and stops at 3 in
    // position 2, while i stops at 8 in position 3. They have crossed, so 2 is returned.
    EXPECT_EQ(list.Partition(1, 5, CompareKeys, nullptr), 2);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 8, 5, 9}));
}

TEST(ListTest, SortMatchesTheAlgorithmIncludingTies)
{
    const std::vector<std::vector<int>> kLists = {
        {2, 1},
        {3, 3, 3},
        {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
        {1, 2, 3, 4, 5, 6},
        {4, 4, 1, 1, 4, 1, 4, 2, 2, 4, 1, 3, 3, 0, 0, 4, 4, 4, 2, 1, 0, 3},
    };
    // The sort draws from the global generator, which is reseeded below. Its state is put back at
    // the end so that other tests don't depend on this one.
    const uint32_t saved = GetRunTimeRandState();
    for (uint32_t seed : {1u, 7u, 12345u}) {
        for (const auto& keys : kLists) {
            Items items;
            TList list;
            ReferenceSort ref;
            ref.a.push_back(nullptr);
            for (size_t i = 0; i < keys.size(); ++i) {
                // The mark is the item's original index, so the marks after sorting spell out the
                // exact permutation, equal keys included.
                TKeyed* item = items.Make(keys[i], static_cast<int>(i));
                list.AddTail(item);
                ref.a.push_back(item);
            }
            // Both generators start from the same seed for each list, so the list and the
            // reference draw the same pivots as long as they draw equally often and in the same
            // order.
            RunTimeSrand(seed);
            ref.rng.Seed(seed);
            list.Sort(CompareKeys, nullptr);
            ref.QuickSort(1, static_cast<int>(keys.size()));

            std::vector<int> sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(Keys(list), sorted);
            std::vector<int> refMarks;
            for (size_t i = 1; i < ref.a.size(); ++i) refMarks.push_back(ref.a[i]->fMark);
            EXPECT_EQ(Marks(list), refMarks) << "seed " << seed;          // the same order of equal items
            EXPECT_EQ(GetRunTimeRandState(), ref.rng.GetState()) << seed; // the same number of draws
        }
    }
    SetRunTimeRandState(saved);
}

TEST(ListTest, ContradictoryComparisonStillEnds)
{
    Items items;
    TList list;
    for (int i = 0; i < 40; ++i) list.AddTail(items.Make(i % 5));
    // With these answers the scans of the plain reference would run past the ends of the range,
    // since no item ever stops them. The list's sort has to stop by itself; the order it leaves is
    // not checked, only that no item is lost.
    auto alwaysBefore = [](TObject*, TObject*, void*) -> int16_t { return -1; };
    auto alwaysAfter = [](TObject*, TObject*, void*) -> int16_t { return 1; };
    list.Sort(alwaysBefore, nullptr);
    list.Sort(alwaysAfter, nullptr);
    EXPECT_EQ(list.GetCount(), 40);
}

TEST(ListTest, SortDefaultOrdersByAddress)
{
    Items items;
    TList list;
    std::vector<TObject*> pointers;
    for (int i = 0; i < 8; ++i) pointers.push_back(items.Make(i));
    // Added in reverse order of creation, while the expected order comes from sorting the
    // pointers, as nothing guarantees that later allocations have higher addresses.
    for (auto it = pointers.rbegin(); it != pointers.rend(); ++it) list.AddTail(*it);
    list.SortDefault();
    std::sort(pointers.begin(), pointers.end());
    for (int32_t p = 1; p <= list.GetCount(); ++p)
        EXPECT_EQ(list.At(p), pointers[static_cast<size_t>(p - 1)]);
    EXPECT_EQ(list.CompareDefault(pointers[0], pointers[1]), -1);
    EXPECT_EQ(list.CompareDefault(pointers[1], pointers[0]), 1);
    EXPECT_EQ(list.CompareDefault(pointers[1], pointers[1]), 0);
}

TEST(ListTest, FreeAllFreesEveryItem)
{
    TKeyed::sFreed = 0;
    auto* list = new TList;
    // These items come from plain new and not from Items, because the list is to free them and
    // they must have no second owner.
    for (int i = 0; i < 4; ++i) list->AddTail(new TKeyed(i));
    list->FreeAll();
    EXPECT_EQ(TKeyed::sFreed, 4);
    EXPECT_EQ(list->GetCount(), 0);
    // FreeAll leaves an empty list that can be filled again, whereas FreeAllAndSelf ends the list
    // too. The counter runs on, so 4 and 3 make 7.
    for (int i = 0; i < 3; ++i) list->AddTail(new TKeyed(i));
    list->FreeAllAndSelf();
    EXPECT_EQ(TKeyed::sFreed, 7);
}

TEST(ListTest, CloneSharesItemsNotTheList)
{
    Items items;
    TList list;
    list.AddTail(items.Make(1));
    list.AddTail(items.Make(2));
    auto* copy = static_cast<TList*>(list.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->At(1), list.At(1));
    // Taking an item from the copy leaves the original's two nodes alone. Both lists point at the
    // same items, so freeing the copy must not free what Items owns.
    copy->RemoveHead();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(copy->GetCount(), 1);
    copy->Free();
    EXPECT_EQ(os::RuntimeClass::FromName("TList"), &TList::kRuntimeClass);
    EXPECT_EQ(os::RuntimeClass::FromName("TSortedList"), &TSortedList::kRuntimeClass);
}

TEST(ListTest, IteratorVisitsHeadToTail)
{
    Items items;
    for (int n : {0, 1, 3}) {
        TList list;
        for (int i = 0; i < n; ++i) list.AddTail(items.Make(i));
        TListIterator it(&list);
        std::vector<int> seen;
        // More is asked after the fetch and tells whether p is an item. It must therefore still be
        // true while the last item is visited, and false straight after First on an empty list.
        for (TObject* p = it.First(); it.More(); p = it.Next()) seen.push_back(static_cast<TKeyed*>(p)->fKey);
        std::vector<int> expected;
        for (int i = 0; i < n; ++i) expected.push_back(i);
        EXPECT_EQ(seen, expected) << n;
        EXPECT_EQ(it.Next(), nullptr);
    }
}

TEST(ListTest, IteratorSurvivesRemovingTheCurrentItem)
{
    Items items;
    TList list;
    for (int i = 0; i < 6; ++i) list.AddTail(items.Make(i));
    TListIterator it(&list);
    std::vector<int> seen;
    for (TObject* p = it.First(); it.More(); p = it.Next()) {
        seen.push_back(static_cast<TKeyed*>(p)->fKey);
        // Removing the item being visited must not lose the iterator's place: all six keys are
        // seen although 0, 2 and 4 leave the list on the way. Each item is in the list once, so
        // Remove by pointer takes the right node.
        if (static_cast<TKeyed*>(p)->fKey % 2 == 0) list.Remove(p);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5}));
}

// ---- record lists ----

constexpr int32_t kRecSize = 12;
using Rec = std::array<uint8_t, kRecSize>;

// The layout is three little-endian 32-bit fields: key at byte 0, mark at byte 4 and extra at byte
// 8. KeyOf and MarkOf rely on these offsets.
Rec MakeRec(int32_t key, int32_t mark, int32_t extra = 0)
{
    Rec r{};
    os::StoreU32LE(r.data(), static_cast<uint32_t>(key));
    os::StoreU32LE(r.data() + 4, static_cast<uint32_t>(mark));
    os::StoreU32LE(r.data() + 8, static_cast<uint32_t>(extra));
    return r;
}
// The record must not be null and needs no alignment of its own, as it is read as bytes.
int32_t KeyOf(const void* r)
{
    return os::LoadI32LE(static_cast<const uint8_t*>(r));
}
int32_t MarkOf(const void* r)
{
    return os::LoadI32LE(static_cast<const uint8_t*>(r) + 4);
}

// Orders records by key; equal keys compare 0.
class TKeyList : public TPtrList {
public:
    TKeyList() : TPtrList(kRecSize) {}
    // Answers fAfter when a belongs after b, -1 when before and 0 for equal keys. Being able to
    // change the first answer lets a test see whether the list looks for exactly 1 or for any
    // positive value.
    int16_t Compare(const void* a, const void* b) override
    {
        const int32_t x = KeyOf(a), y = KeyOf(b);
        return static_cast<int16_t>(x > y ? fAfter : (x < y ? -1 : 0));
    }
    int16_t fAfter = 1; // what "belongs after" returns
};

std::vector<std::pair<int32_t, int32_t>> Contents(const TSortedPtrList& list)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 1; i <= list.GetCount(); ++i) out.push_back({KeyOf(list.At(i)), MarkOf(list.At(i))});
    return out;
}

TEST(ListTest, RecordListKeepsCopiesAtOneBasedIndices)
{
    TKeyList list;
    Rec a = MakeRec(1, 10);
    list.Append(a.data());
    a = MakeRec(99, 99); // the list holds its own copy
    const Rec b = MakeRec(2, 20);
    // InsertFirst goes by position and never compares, so key 2 ends up in front of key 1.
    list.InsertFirst(b.data());
    EXPECT_EQ(Contents(list), (std::vector<std::pair<int32_t, int32_t>>{{2, 20}, {1, 10}}));
    EXPECT_EQ(list.First(), list.At(1));
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(3), nullptr);
    list.DeleteAt(1);
    EXPECT_EQ(Contents(list), (std::vector<std::pair<int32_t, int32_t>>{{1, 10}}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ListTest, InsertSortedPutsEqualRecordsBeforeTheFirstEqual)
{
    struct InsertCase {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> inserts;
        int16_t after;
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    // The new record is compared with each one from the front and goes in before the first that
    // doesn't answer 1. In "equal goes before", 5/3 passes 3/2, gets 0 from 5/1 and goes in front
    // of it; 5/4 then goes in front of 5/3. Equal records therefore stand newest first.
    const InsertCase kCases[] = {
        {"into empty appends", {{5, 1}}, 1, {{5, 1}}},
        {"ascending", {{5, 1}, {3, 2}, {8, 3}}, 1, {{3, 2}, {5, 1}, {8, 3}}},
        {"equal goes before", {{5, 1}, {3, 2}, {5, 3}, {5, 4}}, 1, {{3, 2}, {5, 4}, {5, 3}, {5, 1}}},
        {"largest goes at the end", {{1, 1}, {2, 2}, {3, 3}}, 1, {{1, 1}, {2, 2}, {3, 3}}},
        // Only exactly 1 walks on: a comparison answering 2 for "after" inserts at the front.
        {"only exactly 1 walks on", {{1, 1}, {2, 2}, {3, 3}}, 2, {{3, 3}, {2, 2}, {1, 1}}},
    };
    for (const auto& c : kCases) {
        TKeyList list;
        list.fAfter = c.after;
        for (const auto& [key, mark] : c.inserts) {
            const Rec r = MakeRec(key, mark);
            list.InsertSorted(r.data());
        }
        EXPECT_EQ(Contents(list), c.expected) << c.name;
    }
}

TEST(ListTest, RecordListStreamLayout)
{
    TKeyList list;
    for (int k : {3, 1}) {
        // The extra field of -1 fills the last four bytes with 0xFF, so a record cut short or
        // written field by field wrongly would show.
        const Rec r = MakeRec(k, k * 10, -1);
        list.Append(r.data());
    }
    std::vector<uint8_t> block;
    THandleStream w;
    w.Init(&block, 64);
    list.Write(w);
    // The block can be longer than what was written, so it is cut at the stream's position before
    // the comparison.
    block.resize(static_cast<size_t>(w.GetPosition()));
    // Two bytes of record size, 12, then four bytes of count, 2, both little-endian. The records
    // follow in list order, 3 before 1, as writing doesn't sort.
    std::vector<uint8_t> expected = {12, 0, 2, 0, 0, 0};
    for (int k : {3, 1}) {
        const Rec r = MakeRec(k, k * 10, -1);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    EXPECT_EQ(block, expected);
}

TEST(ListTest, RecordListReadConsumesExactlyItsRecordsAndSortsThemIn)
{
    std::vector<uint8_t> block = {12, 0, 3, 0, 0, 0};
    for (int k : {7, 2, 5}) {
        const Rec r = MakeRec(k, 100 + k);
        block.insert(block.end(), r.begin(), r.end());
    }
    block.push_back(0xEE); // the next field of the file
    TKeyList list;
    const Rec existing = MakeRec(5, 1);
    list.Append(existing.data());
    THandleStream s;
    s.Init(&block, 1);
    list.Read(s);
    // 2 bytes of size, 4 of count and 3 records of 12 bytes make 42, so the 0xEE byte is left for
    // the next reader.
    EXPECT_EQ(s.GetPosition(), 2 + 4 + 36);
    EXPECT_FALSE(s.Failed());
    // Reading adds to what is there instead of replacing it. Starting from 5/1, 7 goes to the end,
    // 2 to the front, and 5/105 before its equal 5/1.
    EXPECT_EQ(Contents(list),
              (std::vector<std::pair<int32_t, int32_t>>{{2, 102}, {5, 105}, {5, 1}, {7, 107}}));
}

TEST(ListTest, RecordListReadRefusesBadSizesAndCounts)
{
    struct BadRead {
        const char* name;
        std::vector<uint8_t> header;
        int32_t recordBytes; // bytes of records after the header
        int32_t added;
    };
    // All of these are refused before any record is added. A count of 0x8000 is 32768, one too
    // many; 0x1000 asks for 4096 records where there are bytes for two. In the cut-short case 30
    // bytes hold two whole records of the three, yet not even those are kept.
    const BadRead kCases[] = {
        {"element size differs", {8, 0, 1, 0, 0, 0}, 12, 0},
        {"negative count", {12, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 12, 0},
        {"count above 32767", {12, 0, 0x00, 0x80, 0, 0}, 12, 0},
        {"count beyond the bytes there", {12, 0, 0x00, 0x10, 0, 0}, 24, 0},
        {"last record cut short", {12, 0, 3, 0, 0, 0}, 30, 0},
        {"header cut short", {12, 0, 3}, 0, 0},
    };
    for (const auto& c : kCases) {
        std::vector<uint8_t> block = c.header;
        for (int32_t i = 0; i < c.recordBytes; ++i) block.push_back(static_cast<uint8_t>(i));
        TKeyList list;
        THandleStream s;
        s.Init(&block, 1);
        list.Read(s);
        EXPECT_TRUE(s.Failed()) << c.name;
        EXPECT_EQ(list.GetCount(), c.added) << c.name;
    }
}

TEST(ListTest, RecordListReadOnAFailedStreamStillReadsAndStaysFailed)
{
    std::vector<uint8_t> block = {12, 0, 1, 0, 0, 0};
    const Rec r = MakeRec(4, 4);
    block.insert(block.end(), r.begin(), r.end());
    TKeyList list;
    THandleStream s;
    s.Init(&block, 1);
    // An earlier failure neither stops the read nor is cleared by a good one, so a caller can
    // check the stream once after several reads.
    s.SetFailed();
    list.Read(s);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(s.Failed());
}

TEST(ListTest, RecordListWritesAtMostWhatAReaderTakes)
{
    // Records of 2 bytes keep the block small. Three more than the limit are appended, since the
    // limit applies to writing and not to the list itself.
    TSortedPtrList list(2);
    const uint8_t rec[2] = {1, 2};
    for (int i = 0; i < TSortedPtrList::kMaxStreamRecords + 3; ++i) list.Append(rec);
    std::vector<uint8_t> block;
    THandleStream w;
    w.Init(&block, 4096);
    list.Write(w);
    EXPECT_EQ(w.GetPosition(), 6 + 2 * TSortedPtrList::kMaxStreamRecords);
    // The count starts at byte 2, behind the record size. It must match the records really
    // written, or a reader would run on into whatever comes next.
    EXPECT_EQ(os::LoadI32LE(block.data() + 2), TSortedPtrList::kMaxStreamRecords); // the count says so too
}

TEST(ListTest, RecordIteratorVisitsEachRecordOnce)
{
    for (int n : {0, 1, 3}) {
        TKeyList list;
        for (int i = 0; i < n; ++i) {
            const Rec r = MakeRec(i, i);
            list.Append(r.data());
        }
        TRecordListIterator it(&list);
        std::vector<int32_t> seen;
        // KeyOf can't take null, so a null record while More is true is noted as -1, a key that
        // isn't in the list, and makes the comparison fail.
        for (void* p = it.First(); it.More(); p = it.Next()) seen.push_back(p ? KeyOf(p) : -1);
        std::vector<int32_t> expected;
        for (int i = 0; i < n; ++i) expected.push_back(i);
        EXPECT_EQ(seen, expected) << n;
    }
}

TEST(ListTest, RecordListCloneCopiesTheRecords)
{
    TKeyList list;
    const Rec r = MakeRec(3, 3);
    list.Append(r.data());
    auto* copy = static_cast<TSortedPtrList*>(list.ShallowClone());
    ASSERT_NE(copy, nullptr);
    // Unlike the clone of an object list, this one has its own records: other addresses with the
    // same contents. The record size is carried over with them.
    EXPECT_NE(copy->At(1), list.At(1));
    EXPECT_EQ(KeyOf(copy->At(1)), 3);
    EXPECT_EQ(copy->GetElementSize(), kRecSize);
    copy->DeleteAllAndSelf();
    EXPECT_EQ(os::RuntimeClass::FromName("TPtrList"), &TPtrList::kRuntimeClass);
}

} // namespace
