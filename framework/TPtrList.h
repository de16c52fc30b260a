// The framework's record lists: copies of fixed-size records at 1-based indices, kept in the order of
// a comparison when asked, written to a stream as raw records (the game's deal and order lists).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/TObject.h"

class TStream;

class TSortedPtrList : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // On a stream: element size (2 bytes, the low 16 bits), count (4 bytes), then count records.
    static constexpr int32_t kMaxStreamRecords = 32767;  // the stream loops count in 16 bits
    static constexpr int32_t kMaxElementSize = 0xFFFF;

    explicit TSortedPtrList(int32_t elementSize = 0) { SetElementSize(elementSize); }
    TSortedPtrList(const TSortedPtrList& other);  // copies every record
    TSortedPtrList& operator=(const TSortedPtrList& other);
    ~TSortedPtrList() override;

    void SetElementSize(int32_t size);  // 0..65535; set by the owner before the first record (fixed after)
    int32_t GetElementSize() const { return fElementSize; }
    int32_t GetCount() const { return static_cast<int32_t>(fRecords.size()); }

    // Records already in the list stay; records read are sorted in among them by Compare. A stream
    // whose element size differs from the list's, or whose count is negative, above 32767 or beyond
    // the bytes the stream holds, marks the stream failed and adds nothing.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void Serialize(os::Archive& ar) override {}

    virtual void DeleteAll();
    virtual void Clear() { DeleteAll(); }
    virtual void DeleteAllAndSelf();
    void Free() override { delete this; }

    // 1-based; null past the end (or below 1).
    virtual void* At(int32_t index) const;
    virtual void DeleteAt(int32_t index);
    virtual void* First() const { return At(1); }
    // A copy goes before the first record for which Compare(record, element) is not exactly 1; at the
    // end when there is none. Equal records therefore go before the first equal one.
    virtual void InsertSorted(const void* record);
    virtual void Append(const void* record);
    virtual void InsertFirst(const void* record);
    // Greater than 0 when a belongs after b. The default compares the record addresses.
    virtual int16_t Compare(const void* a, const void* b);

protected:
    void ReadRecords(TStream& s);
    void InsertCopyAt(size_t slot, const void* record);

    int32_t fElementSize = 0;      // bytes of every record
    std::vector<uint8_t*> fRecords; // owned copies, in list order (blocks of the record pool)

private:
    uint8_t* NewRecord(const void* record);
    void ReleaseRecord(uint8_t* record);
    void ReleaseAll();
};

class TPtrList : public TSortedPtrList {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    explicit TPtrList(int32_t elementSize = 0) : TSortedPtrList(elementSize) {}
};

// for (auto* r = it.First(); it.More(); r = it.Next()): visits records 1 to count.
class TRecordListIterator {
public:
    TRecordListIterator() = default;
    explicit TRecordListIterator(const TSortedPtrList* list) : fList(list) {}
    void Init(const TSortedPtrList* list) { fList = list; }

    void* First();
    bool More() const { return fList && fNext <= fList->GetCount() + 1; }
    void* Next();

private:
    int32_t fNext = 1;                       // index of the next record
    const TSortedPtrList* fList = nullptr;
};
