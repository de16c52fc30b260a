// The framework's object lists: linking, the random-pivot quicksort and the iterator.
#include "framework/TList.h"

#include <cstdint>

#include "platform/RunTimeRandom.h"

// Keeps an ordered list of object pointers in two structures: linked nodes that hold the items,
// and an index of iterators that finds a node by position. Each change has to update both, because
// At, SetAt and RemoveAt go through the index while IndexOf and the iterator walk the nodes.
// Positions count from 1. Sorting exchanges items through At and SetAt and leaves nodes and index
// in place.
const os::RuntimeClass TSortedList::kRuntimeClass = os::DeclareClass<TSortedList, TObject>("TSortedList");
const os::RuntimeClass TList::kRuntimeClass = os::DeclareClass<TList, TSortedList>("TList");

static const os::ClassRegistrar sRegisterTSortedList(TSortedList::kRuntimeClass);
static const os::ClassRegistrar sRegisterTList(TList::kRuntimeClass);

namespace {
constexpr const char* kSourceName = "McAppList";
}

TSortedList::TSortedList(const TSortedList& other) : TObject(other)
{
    // Added one by one because copied iterators would point into the other list's nodes. The items
    // themselves are shared, so only one of the lists may free them.
    for (TObject* item : other.fNodes) AddTail(item);
}

TSortedList& TSortedList::operator=(const TSortedList& other)
{
    // Without this check, assigning a list to itself would empty it before the copy.
    if (this != &other) {
        RemoveAll();
        for (TObject* item : other.fNodes) AddTail(item);
    }
    return *this;
}

void TSortedList::AddHead(TObject* item)
{
    fNodes.push_front(item);
    // Shifts every index slot, so adding at the head costs more the longer the list is.
    fIndex.insert(fIndex.begin(), fNodes.begin());
}

void TSortedList::AddTail(TObject* item)
{
    fNodes.push_back(item);
    fIndex.push_back(std::prev(fNodes.end()));
}

TObject* TSortedList::RemoveTail()
{
    if (fIndex.empty()) {
        ReportAssertion(kSourceName);
        return nullptr;
    }
    TObject* item = fNodes.back();
    fNodes.pop_back();
    fIndex.pop_back();
    return item;
}

TObject* TSortedList::RemoveHead()
{
    if (fIndex.empty()) {
        ReportAssertion(kSourceName);
        return nullptr;
    }
    TObject* item = fNodes.front();
    fNodes.pop_front();
    fIndex.erase(fIndex.begin());
    return item;
}

TObject* TSortedList::At(int32_t position) const
{
    // With three items, positions 1 to 3 pass; 0 and 4 are reported and give null.
    if (position < 1 || position > GetCount()) {
        ReportAssertion(kSourceName);
        return nullptr;
    }
    return *fIndex[static_cast<size_t>(position - 1)];
}

void TSortedList::RemoveAt(int32_t position)
{
    if (position < 1 || position > GetCount()) {
        ReportAssertion(kSourceName);
        return;
    }
    const auto slot = fIndex.begin() + (position - 1);
    // The node goes first, while the slot still names it; erasing the slot first would invalidate
    // it.
    fNodes.erase(*slot);
    fIndex.erase(slot);
}

// The item replaced is neither freed nor returned; a caller that still needs it must fetch it with
// At first.
void TSortedList::SetAt(int32_t position, TObject* item)
{
    if (position < 1 || position > GetCount()) {
        ReportAssertion(kSourceName);
        return;
    }
    *fIndex[static_cast<size_t>(position - 1)] = item;
}

void TSortedList::FreeAll()
{
    // One at a time from the head, so an item's Free never sees itself still in the list.
    while (!fIndex.empty()) TObject::Free(RemoveHead());
}

void TSortedList::FreeAllAndSelf()
{
    FreeAll();
    Free();
}

// Forgets the items without freeing them.
void TSortedList::RemoveAll()
{
    fNodes.clear();
    fIndex.clear();
}

int32_t TSortedList::IndexOf(const TObject* item) const
{
    int32_t position = 1;
    for (const TObject* p : fNodes) {
        if (p == item) return position;
        ++position;
    }
    return 0;
}

// Takes out only the first occurrence of an item that was added more than once.
bool TSortedList::Remove(const TObject* item)
{
    const int32_t position = IndexOf(item);
    if (position == 0) return false;
    RemoveAt(position);
    return true;
}

// ---- sorting ------------------------------------------------------------------------------------

static int16_t CompareThroughList(TObject* a, TObject* b, void* context)
{
    // The context must be the list itself, as SortDefault passes it.
    return static_cast<TSortedList*>(context)->CompareDefault(a, b);
}

void TSortedList::SortDefault() { Sort(CompareThroughList, this); }

void TSortedList::Sort(ListCompareProc compare, void* context)
{
    if (GetCount() >= 1) QuickSort(1, GetCount(), compare, context);
}

int16_t TSortedList::CompareDefault(TObject* a, TObject* b)
{
    // Compared as integers because ordering unrelated pointers with < is unspecified; the
    // resulting order says nothing about the items' contents.
    const auto x = reinterpret_cast<uintptr_t>(a);
    const auto y = reinterpret_cast<uintptr_t>(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

void TSortedList::QuickSort(int32_t low, int32_t high, ListCompareProc compare, void* context)
{
    if (low >= high) return;
    int32_t split = RandomPartition(low, high, compare, context);
    // A comparison that contradicts itself could return the upper end; keep the halves shrinking.
    if (split < low || split >= high) split = high - 1;
    QuickSort(low, split, compare, context);
    QuickSort(split + 1, high, compare, context);
}

int32_t TSortedList::RandomPartition(int32_t low, int32_t high, ListCompareProc compare, void* context)
{
    int32_t r = low;
    if (low != high) {
        const int32_t span = high > low ? high - low : low - high;
        // For low 3 and high 7 the span is 4, and a draw of 10 gives 3 + 2 = 5.
        r = low + RunTimeRand() % span;  // in [low, high): the pivot never comes from high
    }
    // Moves the chosen pivot to low, where Partition looks for it.
    TObject* atLow = At(low);
    SetAt(low, At(r));
    SetAt(r, atLow);
    return Partition(low, high, compare, context);
}

// With 5 3 8 1 the pivot is 5: the first round exchanges 5 and 1, giving 1 3 8 5, then j stops at
// 2 and i at 3, so 2 is returned and the halves are 1 3 and 8 5.
int32_t TSortedList::Partition(int32_t low, int32_t high, ListCompareProc compare, void* context)
{
    // Hoare's partition around the item at low. The scans stop at the ends of the run, which a
    // consistent comparison never reaches anyway, so a contradictory one cannot run off the list.
    TObject* pivot = At(low);
    int32_t i = low - 1;
    int32_t j = high;
    for (;;) {
        while (j > low && compare(pivot, At(j), context) < 0) --j;
        do {
            ++i;
        } while (i < high && compare(pivot, At(i), context) > 0);
        // Items up to j are now no greater than the pivot and those after it no less. The pivot
        // need not stand at j, so QuickSort keeps j in the lower half.
        if (i >= j) return j;
        TObject* atI = At(i);
        SetAt(i, At(j));
        SetAt(j, atI);
        --j;
    }
}

// ---- TListIterator ------------------------------------------------------------------------------

TObject* TListIterator::First()
{
    fCurrent = nullptr;
    if (!fList || fList->fNodes.empty()) return nullptr;
    fNext = fList->fNodes.begin();
    fCurrent = *fNext;
    // Stepping on before the item is handed out lets the caller remove the current item during the
    // walk, but not the one after it.
    ++fNext;
    return fCurrent;
}

TObject* TListIterator::Next()
{
    // A null fCurrent means not started or finished, so Next gives null until First is called; a
    // null item stored in the list ends the walk as well.
    if (!fList || !fCurrent || fNext == fList->fNodes.end()) {
        fCurrent = nullptr;
        return nullptr;
    }
    fCurrent = *fNext;
    ++fNext;
    return fCurrent;
}
