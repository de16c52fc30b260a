// The framework's record lists: owned record copies, sorted insertion and the raw stream layout.
#include "framework/TPtrList.h"

#include <cstring>

#include "platform/McAppStream.h"

const os::RuntimeClass TSortedPtrList::kRuntimeClass =
    os::DeclareClass<TSortedPtrList, TObject>("TSortedPtrList");
const os::RuntimeClass TPtrList::kRuntimeClass = os::DeclareClass<TPtrList, TSortedPtrList>("TPtrList");

static const os::ClassRegistrar sRegisterTSortedPtrList(TSortedPtrList::kRuntimeClass);
static const os::ClassRegistrar sRegisterTPtrList(TPtrList::kRuntimeClass);

namespace {
constexpr const char* kSourceName = "McAppList";

// The game makes and empties its deal and ranking lists many times a turn: record blocks and the lists'
// own pointer arrays go back to a pool when let go and are handed out again, so a list made afresh each
// turn allocates nothing once the game is under way. Blocks are kept by their size.
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    uint8_t* Take(size_t size)
    {
        if (Bin* bin = Find(size); bin && !bin->fBlocks.empty()) {
            uint8_t* block = bin->fBlocks.back();
            bin->fBlocks.pop_back();
            return block;
        }
        return new uint8_t[size];
    }

    void Give(uint8_t* block, size_t size)
    {
        Bin* bin = Find(size);
        if (!bin) {
            fBins.push_back(Bin{size, {}});
            bin = &fBins.back();
        }
        bin->fBlocks.push_back(block);
    }

    // An empty pointer array with room, or a new one.
    std::vector<uint8_t*> TakeArray()
    {
        if (fArrays.empty()) return {};
        std::vector<uint8_t*> array = std::move(fArrays.back());
        fArrays.pop_back();
        return array;
    }

    void GiveArray(std::vector<uint8_t*>&& array)
    {
        if (array.capacity() == 0) return;
        array.clear();
        fArrays.push_back(std::move(array));
    }

private:
    struct Bin {
        size_t fSize = 0;
        std::vector<uint8_t*> fBlocks;
    };

    Bin* Find(size_t size)
    {
        for (Bin& bin : fBins)
            if (bin.fSize == size) return &bin;
        return nullptr;
    }

    std::vector<Bin> fBins;
    std::vector<std::vector<uint8_t*>> fArrays;
};

// Made once and never destroyed: a list that is itself a static object may let its records go after
// every other static is gone. The game's lists live on its one thread.
RecordPool& Pool()
{
    static RecordPool& pool = *new RecordPool;
    return pool;
}

// At least one byte, so that every record has its own address for the default comparison.
size_t BlockSize(int32_t elementSize)
{
    return elementSize > 0 ? static_cast<size_t>(elementSize) : 1;
}

} // namespace

TSortedPtrList::TSortedPtrList(const TSortedPtrList& other) : TObject(other), fElementSize(other.fElementSize)
{
    for (const uint8_t* r : other.fRecords) InsertCopyAt(fRecords.size(), r);
}

TSortedPtrList& TSortedPtrList::operator=(const TSortedPtrList& other)
{
    if (this != &other) {
        ReleaseAll();
        fElementSize = other.fElementSize;
        for (const uint8_t* r : other.fRecords) InsertCopyAt(fRecords.size(), r);
    }
    return *this;
}

TSortedPtrList::~TSortedPtrList()
{
    ReleaseAll();
    Pool().GiveArray(std::move(fRecords));
}

uint8_t* TSortedPtrList::NewRecord(const void* record)
{
    uint8_t* copy = Pool().Take(BlockSize(fElementSize));
    if (record && fElementSize > 0)
        std::memcpy(copy, record, static_cast<size_t>(fElementSize));
    else
        std::memset(copy, 0, BlockSize(fElementSize));
    return copy;
}

void TSortedPtrList::ReleaseRecord(uint8_t* record)
{
    Pool().Give(record, BlockSize(fElementSize));
}

void TSortedPtrList::ReleaseAll()
{
    for (uint8_t* r : fRecords) ReleaseRecord(r);
    fRecords.clear();
}

void TSortedPtrList::SetElementSize(int32_t size)
{
    if (!fRecords.empty() && size != fElementSize) {
        ReportAssertion(kSourceName);  // the copies already made have the old size
        return;
    }
    if (size < 0 || size > kMaxElementSize) {
        ReportAssertion(kSourceName);
        size = size < 0 ? 0 : kMaxElementSize;
    }
    fElementSize = size;
}

void TSortedPtrList::InsertCopyAt(size_t slot, const void* record)
{
    if (fRecords.capacity() == 0) fRecords = Pool().TakeArray();
    uint8_t* copy = NewRecord(record);
    fRecords.insert(fRecords.begin() + static_cast<std::ptrdiff_t>(slot), copy);
}

void* TSortedPtrList::At(int32_t index) const
{
    if (index < 1 || index > GetCount()) return nullptr;
    return fRecords[static_cast<size_t>(index - 1)];
}

void TSortedPtrList::DeleteAt(int32_t index)
{
    if (index < 1 || index > GetCount()) {
        ReportAssertion(kSourceName);
        return;
    }
    ReleaseRecord(fRecords[static_cast<size_t>(index - 1)]);
    fRecords.erase(fRecords.begin() + (index - 1));
}

void TSortedPtrList::DeleteAll() { ReleaseAll(); }

void TSortedPtrList::DeleteAllAndSelf()
{
    DeleteAll();
    Free();
}

void TSortedPtrList::Append(const void* record) { InsertCopyAt(fRecords.size(), record); }

void TSortedPtrList::InsertFirst(const void* record) { InsertCopyAt(0, record); }

void TSortedPtrList::InsertSorted(const void* record)
{
    int32_t index = 1;
    while (index <= GetCount() && Compare(record, At(index)) == 1) ++index;
    InsertCopyAt(static_cast<size_t>(index - 1), record);
}

int16_t TSortedPtrList::Compare(const void* a, const void* b)
{
    const auto x = reinterpret_cast<uintptr_t>(a);
    const auto y = reinterpret_cast<uintptr_t>(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

void TSortedPtrList::Write(TStream& s) const
{
    int32_t count = GetCount();
    if (count > kMaxStreamRecords) {
        // A reader takes at most 32767; write a list it can read back rather than one it must refuse.
        ReportAssertion(kSourceName);
        count = kMaxStreamRecords;
    }
    uint8_t size[2] = {static_cast<uint8_t>(fElementSize), static_cast<uint8_t>(fElementSize >> 8)};
    s.WriteBytes(size, 2);
    s.WriteLong(count);
    for (int32_t i = 0; i < count; ++i) s.WriteBytes(fRecords[static_cast<size_t>(i)], fElementSize);
}

void TSortedPtrList::Read(TStream& s)
{
    // The failed flag is sticky; look only at what this list's own reads do to it.
    const bool failedBefore = s.Failed();
    s.ClearFailed();
    ReadRecords(s);
    if (failedBefore) s.SetFailed();
}

void TSortedPtrList::ReadRecords(TStream& s)
{
    uint8_t sizeBytes[2] = {};
    s.ReadBytes(sizeBytes, 2);
    const int32_t elementSize = sizeBytes[0] | (sizeBytes[1] << 8);
    const int32_t count = s.ReadLong();
    if (s.Failed()) return;
    if (elementSize != (fElementSize & 0xFFFF) || count < 0 || count > kMaxStreamRecords) {
        s.SetFailed();
        return;
    }
    const int32_t left = s.BytesLeft();
    if (left >= 0 && static_cast<int64_t>(count) * elementSize > left) {
        s.SetFailed();
        return;
    }
    std::vector<uint8_t> scratch(static_cast<size_t>(elementSize > 0 ? elementSize : 1));
    for (int32_t i = 0; i < count; ++i) {
        s.ReadBytes(scratch.data(), elementSize);
        if (s.Failed()) return;  // a short record is not added
        InsertSorted(scratch.data());
    }
}

// ---- TRecordListIterator ------------------------------------------------------------------------

void* TRecordListIterator::First()
{
    fNext = 2;
    return fList ? fList->At(1) : nullptr;
}

void* TRecordListIterator::Next()
{
    if (!fList) return nullptr;
    return fList->At(fNext++);
}
