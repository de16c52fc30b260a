// The framework's object lists: pointers to objects at 1-based positions, a quicksort with a random
// pivot from the run-time generator, and the head-to-tail iterator.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "platform/TObject.h"

// A comparison of two items: greater than 0 when a belongs after b, less than 0 before, 0 equal.
using ListCompareProc = int16_t (*)(TObject* a, TObject* b, void* context);

class TSortedList : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TSortedList() = default;
    TSortedList(const TSortedList& other);  // the same item pointers, in the same order
    TSortedList& operator=(const TSortedList& other);

    // Adding. The extra arguments of InsertFirst and InsertLast are ignored.
    virtual void AddHead(TObject* item);
    virtual void InsertFirst(TObject* item, int32_t unused1 = 0, int32_t unused2 = 0) { AddHead(item); }
    virtual void AddTail(TObject* item);
    virtual void InsertLast(TObject* item, int32_t unused1 = 0, int32_t unused2 = 0) { AddTail(item); }
    virtual void Append(TObject* item) { AddTail(item); }
    virtual TObject* RemoveTail();  // null (and an assertion) on an empty list
    virtual void Push(TObject* item) { AddTail(item); }
    virtual TObject* RemoveHead();  // null (and an assertion) on an empty list

    // Positions are 1-based: 1 is the head, GetCount the tail. Out of range: null or nothing, and an
    // assertion.
    virtual int32_t GetCount() const { return static_cast<int32_t>(fIndex.size()); }
    virtual TObject* At(int32_t position) const;
    virtual void RemoveAt(int32_t position);
    virtual void SetAt(int32_t position, TObject* item);

    // FreeAll unlinks every item from the head and frees it; RemoveAll only unlinks.
    virtual void FreeAll();
    virtual void FreeAllAndSelf();
    virtual void RemoveAll();

    // Ascending by the comparison; equal items may change their order.
    virtual void SortDefault();
    virtual void Sort(ListCompareProc compare, void* context);
    virtual int16_t CompareDefault(TObject* a, TObject* b);  // the pointers as unsigned numbers
    virtual void QuickSort(int32_t low, int32_t high, ListCompareProc compare, void* context);
    virtual int32_t Partition(int32_t low, int32_t high, ListCompareProc compare, void* context);
    virtual int32_t RandomPartition(int32_t low, int32_t high, ListCompareProc compare, void* context);

    // The position of the first node holding exactly this pointer, 0 when absent.
    int32_t IndexOf(const TObject* item) const;
    // Unlinks the first node holding exactly this pointer; false when absent.
    bool Remove(const TObject* item);

private:
    friend class TListIterator;
    using Node = std::list<TObject*>::iterator;

    std::list<TObject*> fNodes;  // the items, head first
    std::vector<Node> fIndex;    // fIndex[p - 1] is the node at position p
};

// The class that game code makes and iterates; the same storage and operations.
class TList : public TSortedList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// Head to tail: for (T* p = it.First(); it.More(); p = it.Next()). The iterator holds the node after
// the current item, so a loop may unlink the current item; unlinking any other item that the loop
// has not reached yet, or emptying the list, ends the iteration's validity.
class TListIterator {
public:
    TListIterator() = default;
    explicit TListIterator(TSortedList* list) : fList(list) {}
    void Init(TSortedList* list)
    {
        fList = list;
        fCurrent = nullptr;
    }

    TObject* First();
    bool More() const { return fCurrent != nullptr; }
    TObject* Next();
    TObject* Current() const { return fCurrent; }

private:
    TSortedList* fList = nullptr;
    TSortedList::Node fNext{};     // the node after the current item
    TObject* fCurrent = nullptr;   // null before First and after the tail
};
